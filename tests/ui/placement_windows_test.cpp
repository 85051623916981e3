// The random sessions of the placement model's test (tests/support/placement_sessions.h), played on
// the real windows: the Window-menu items, drags of title bars and frame corners, clicks that raise a
// frame, the frames' buttons, system menus and double-clicks on their titles, the main window
// resized, Quit and Save Preferences and a new start; every rule of
// tests/support/placement_checker.h is checked on the frames after every step; a content change is
// a choice in the month grid's calendar box or a day step; a start may follow the user's edit of a
// window's stored size ("Width", "Height" or both of 30000 twips, "Sized" True; the events list's
// "EW" and "EH"). A few sessions run
// here (the model's test runs a thousand); ORV_PLACEMENT_SEEDS=first-last runs others.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sessions_support.h"
#include "shell/twips.h"
#include "support/placement_checker.h"
#include "support/placement_sessions.h"

namespace orv {
namespace {

namespace sessions = testing::placement;
using testing::NameOf;
using testing::TitleBar;

class PlacementWindowsTest : public testing::SessionsFixture {
protected:
    // The window whose calendar an entry of the month grid's calendar box shows.
    static const char* CalendarsWindow(const QString& entry) {
        const struct {
            const char* entry;
            const char* window;
        } owners[] = {{"Symmetry454", "Symmetry"}, {"Gregorian", "Gregorian"}, {"ISO", "Gregorian"},
                      {"Julian", "Julian"},        {"Roman", "Julian"},         {"Persian", "Persian"},
                      {"Chinese", "Chinese"},      {"Hebrew", "Hebrew"},        {"Yerm Lunar", "Lunar"}};
        for (const auto& o : owners)
            if (entry == o.entry) return o.window;
        return "";
    }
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
            l.stack.push_back({NameOf(f), {g.x(), g.y(), g.width(), g.height()}, testing::StateOf(f)});
        }
        const QMdiSubWindow* active = mdi_->area()->currentSubWindow();
        l.active = active ? NameOf(active) : std::string("none");
        l.drawn = true;
        return l;
    }
    void Trigger(const std::string& window) {
        const sessions::ProgramFrame* frame = sessions::ProgramFrameNamed(window);
        ASSERT_TRUE(frame && frame->item) << window;
        mdi_->findChild<QAction*>(frame->item)->trigger();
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
            case sessions::Act::Area: {
                SizeArea(step.area);
                // Where a frame is maximised (a closed one too), the area lines the minimised ones
                // up again only once it has kept its size a fifth of a second.
                const auto shown = Shown();
                if (std::any_of(shown.begin(), shown.end(), [](const QMdiSubWindow* w) { return w->isMinimized(); }))
                    QTest::qWait(300);
                break;
            }
            case sessions::Act::State:
                EXPECT_NE(f, nullptr);
                if (!f) return false;
                testing::GiveState(mdi_, f, step.state, step.through);
                break;
            case sessions::Act::Restart: {
                QuitAndSave();
                if (!step.name.empty()) {
                    // The user's edit of the store: the size in twips, as the user made it (the
                    // events list's in keys of its own); a dimension not edited as stored.
                    auto& store = platform_->settings["Orvendal"];
                    const bool events = step.name == "Events";
                    auto& section = store[events ? "Item" : step.name];
                    const auto edit = [&](const char* key, int pixels) {
                        if (pixels > 0) section[key] = std::to_string(std::lround(PixelsToTwips(pixels)));
                    };
                    edit(events ? "EW" : "Width", step.rect.width);
                    edit(events ? "EH" : "Height", step.rect.height);
                    if (!events) section["Sized"] = "True";
                }
                Start(QSize(1024, 768));
                SizeArea(step.area);
                // The largest area the main window leaves its frames: the largest screen's free
                // part less the main window's frame, menus and bars, as measured here.
                QSize largest;
                for (const QScreen* screen : QGuiApplication::screens())
                    largest = largest.expandedTo(screen->availableGeometry().size());
                largest -= mdi_->frameGeometry().size() - mdi_->geometry().size();
                largest -= mdi_->size() - mdi_->area()->viewport()->size();
                step.largest = {largest.width(), largest.height()};
                break;
            }
            case sessions::Act::Content:
                // The month grid's content changes with the calendar chosen in its box; the other
                // windows' with the day.
                // (A calendar whose window is closed would open it: the next one whose window is
                // shown is chosen.)
                QMdiSubWindow* grid = Frame("Monthly");
                auto* calendars = grid ? grid->findChild<QComboBox*>("Calendars") : nullptr;
                std::vector<std::string> shown;
                for (const QMdiSubWindow* frame : Shown()) shown.push_back(NameOf(frame));
                int next = -1;
                for (int k = 1; calendars && step.name == "Monthly" && next < 0 && k < calendars->count(); ++k) {
                    const int entry = (calendars->currentIndex() + k) % calendars->count();
                    if (std::find(shown.begin(), shown.end(), CalendarsWindow(calendars->itemText(entry))) != shown.end())
                        next = entry;
                }
                if (next >= 0)
                    calendars->setCurrentIndex(next);
                else
                    QTest::keyClick(Windows().timeAstro->fixedDayNum(), Qt::Key_Up);
                QApplication::processEvents();
                // What the windows' content asks for now is the windows' own measure.
                step.rect = {};
                break;
        }
        return true;
    }
};

// On a platform whose screen is as large as the largest screen of the sessions: a start gives back
// the sizes of the last Quit no larger than the largest screen leaves free.
TEST_F(PlacementWindowsTest, RandomSessionsOnTheRealWindowsKeepEveryRule) {
    if (!testing::OnScreens(testing::OneScreen(2560, 1440).c_str())) return;
    const auto [failures, failing] = sessions::CheckedSessions(1, 10, [this](uint64_t seed) {
        platform_->settings.clear();
        std::string failure = sessions::CheckedSession(
            seed, 40, [this](sessions::Step& step) { return Take(step) && !HasFatalFailure(); }, [this] { return Now(); },
            [] { return std::string(); });
        app_.reset();
        return failure;
    });
    EXPECT_EQ(failing, 0) << failures;
}

}  // namespace
}  // namespace orv
