// The random sessions of the placement model's test (tests/support/placement_sessions.h), played on
// the real windows: the Window-menu items, drags of title bars and frame corners, clicks that raise a
// frame, the main window resized, Quit and Save Preferences and a new start; every rule of
// tests/support/placement_checker.h is checked on the frames after every step. A few sessions run
// here (the model's test runs a thousand); ORV_PLACEMENT_SEEDS=first-last runs others.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sessions_support.h"
#include "support/placement_checker.h"
#include "support/placement_sessions.h"

namespace orv {
namespace {

namespace sessions = testing::placement;
using testing::NameOf;
using testing::TitleBar;

class PlacementWindowsTest : public testing::SessionsFixture {
protected:
    // The main window sized so that its document area has Area's size.
    void SizeArea(sessions::Size area) {
        const QSize chrome = mdi_->size() - mdi_->area()->viewport()->size();
        mdi_->resize(QSize(area.width, area.height) + chrome);
        QApplication::processEvents();
    }
    sessions::Layout Now() const {
        sessions::Layout l;
        l.area = {Room().width(), Room().height()};
        for (const QMdiSubWindow* f : Shown()) {
            const QRect g = f->geometry();
            l.stack.push_back({NameOf(f), {g.x(), g.y(), g.width(), g.height()}});
        }
        const QMdiSubWindow* active = mdi_->area()->currentSubWindow();
        l.active = active ? NameOf(active) : std::string("none");
        return l;
    }
    void Trigger(const std::string& window) {
        const sessions::FrameSpec* spec = sessions::SpecOf(window);
        ASSERT_TRUE(spec && spec->item) << window;
        mdi_->findChild<QAction*>(spec->item)->trigger();
        QApplication::processEvents();
    }
    // Plays Step as the user does it; a drag the frame does not follow all the way (a frame keeps
    // part of itself inside the area) ends where the frame went. False when the step changed
    // nothing (a drag the frame did not follow at all).
    bool Take(sessions::Step& step) {
        QMdiSubWindow* f = step.name.empty() ? nullptr : Frame(step.name.c_str());
        switch (step.act) {
            case sessions::Act::Start:
                Start(QSize(1024, 768));
                SizeArea(step.area);
                break;
            case sessions::Act::Open:
            case sessions::Act::Close:
                Trigger(step.name);
                break;
            case sessions::Act::Move:
            case sessions::Act::Resize: {
                EXPECT_NE(f, nullptr);
                if (!f) return false;
                const QRect was = f->geometry();
                if (step.act == sessions::Act::Move)
                    testing::Drag(f, QPoint(f->width() / 2, TitleBar(f).height() / 2),
                                  QPoint(step.rect.x, step.rect.y) - f->pos());
                else
                    testing::Drag(f, QPoint(f->width() - 2, f->height() - 2),
                                  QPoint(step.rect.width - f->width(), step.rect.height - f->height()));
                step.rect = {f->x(), f->y(), f->width(), f->height()};
                return f->geometry() != was;
            }
            case sessions::Act::Raise:
                // What a click on the frame does; the offscreen platform does not activate a frame
                // for a click it did not deliver itself.
                EXPECT_NE(f, nullptr);
                if (!f) return false;
                mdi_->area()->setActiveSubWindow(f);
                QApplication::processEvents();
                break;
            case sessions::Act::Area:
                SizeArea(step.area);
                break;
            case sessions::Act::Restart:
                QuitAndSave();
                Start(QSize(1024, 768));
                SizeArea(step.area);
                break;
        }
        return true;
    }
    // The failures of a session with the steps that led to them; empty when it keeps every rule.
    std::string Session(uint64_t seed, int steps) {
        platform_->settings.clear();
        sessions::SessionMaker maker(seed);
        sessions::Checker checker;
        std::string done;
        sessions::Layout before;
        for (int k = 0; k <= steps; ++k) {
            sessions::Step step = k == 0 ? maker.First() : maker.Next(before);
            const bool taken = Take(step);
            done += "\n  " + std::to_string(k) + ". " + step.Text() + (taken ? "" : " (the frame did not follow)");
            if (!taken) continue;
            if (HasFatalFailure()) return "seed " + std::to_string(seed) + ": a step could not be taken" + done;
            const sessions::Layout after = Now();
            std::vector<std::string> failures;
            checker.Check(step, before, after, failures);
            if (!failures.empty()) {
                std::string text = "seed " + std::to_string(seed) + ", step " + std::to_string(k) + ":";
                for (const std::string& f : failures) text += "\n  " + f;
                return text + "\nbefore:" + before.Text() + "\nafter:" + after.Text() + "\nsteps:" + done;
            }
            before = after;
        }
        return {};
    }
};

TEST_F(PlacementWindowsTest, RandomSessionsOnTheRealWindowsKeepEveryRule) {
    unsigned long long first = 1, last = 6;
    if (const char* seeds = std::getenv("ORV_PLACEMENT_SEEDS"))
        if (std::sscanf(seeds, "%llu-%llu", &first, &last) != 2) first = 1, last = 6;
    int failing = 0;
    for (unsigned long long seed = first; seed <= last; ++seed) {
        const std::string failure = Session(seed, 40);
        app_.reset();
        if (failure.empty()) continue;
        if (++failing <= 3) ADD_FAILURE() << failure;
    }
    EXPECT_EQ(failing, 0) << "of " << (last - first + 1) << " sessions break a rule";
}

}  // namespace
}  // namespace orv
