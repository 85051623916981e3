// Where the windows stand from one session to the next: a window the user moved or resized keeps
// that place (and the events list its size) at every later start; every other window the program
// places again, where it is covered least; and no title bar lies under another window while a
// place exists that leaves every title bar clear.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ui_test_support.h"

namespace orv {
namespace {

using testing::Drag;

// The windows a first start leaves closed, opened as with Ctrl+J, Ctrl+O, Ctrl+P and Ctrl+U.
constexpr const char* kOpenedLater[] = {"JulianCal", "OrientCal", "PersianCal", "SetUserLoc"};

enum class Before { Nothing, QuitAndSave, UserPlacedAndSaved };

struct Case {
    QSize screen;
    Before before;
};

std::string CaseName(const Case& c) {
    const char* before[] = {"FreshStart", "AfterQuitAndSave", "AfterUserPlaced"};
    return before[static_cast<int>(c.before)] + std::string("At") + std::to_string(c.screen.width()) + "x" +
           std::to_string(c.screen.height());
}

std::string NameOf(const QMdiSubWindow* frame) {
    return frame->widget() ? frame->widget()->objectName().toStdString() : std::string("?");
}

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The frame's strip above its window: its title bar and its top edge.
QRect TitleBar(const QMdiSubWindow* frame) {
    return QRect(frame->pos(), QSize(frame->width(), frame->widget()->geometry().top()));
}

class PlacementSessionsTest : public testing::UiTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform_->clock = {2026, 9, 21, 12, 0, 0, 0};
    }
    // A start of the program on the store the double keeps, its main window as large as the
    // screen (the window system maximises it once it is shown).
    void Start() {
        app_.emplace();
        app_->Start();
        mdi_ = Windows().mdi;
        mdi_->setWindowState(Qt::WindowNoState);
        mdi_->resize(GetParam().screen);
        QApplication::processEvents();
    }
    // Quit and Save Preferences, and the end of the process.
    void QuitAndSave() {
        mdi_->MenuExit_Click();
        app_.reset();
    }
    QRect Room() const { return mdi_->area()->viewport()->rect(); }
    QMdiSubWindow* Frame(const char* window) const {
        auto* w = testing::FindWidget<QWidget>(window);
        return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    }
    // The shown frames, bottom first.
    std::vector<QMdiSubWindow*> Shown() const {
        std::vector<QMdiSubWindow*> shown;
        for (QMdiSubWindow* f : mdi_->area()->subWindowList(QMdiArea::StackingOrder))
            if (f->isVisible()) shown.push_back(f);
        return shown;
    }
    std::string Layout() const {
        std::ostringstream out;
        for (const QMdiSubWindow* f : Shown()) out << "\n  " << NameOf(f) << " " << Text(f->geometry());
        return out.str();
    }
    // Whether Frame has a place inside the area where it covers no title bar of the windows
    // below it and those above it cover none of its own, the others standing where they are.
    bool ClearPlaceExists(const QMdiSubWindow* frame) const {
        const QSize size = frame->size();
        const int title = frame->widget()->geometry().top();
        const QRect room = Room();
        if (size.width() > room.width() || size.height() > room.height()) return false;
        // The top-left corners that keep the frame inside the area, less those that would bury
        // a title bar.
        QRegion corners(QRect(room.topLeft(), room.size() - size + QSize(1, 1)));
        bool above = false;
        for (const QMdiSubWindow* other : Shown()) {
            if (other == frame) {
                above = true;
                continue;
            }
            if (!above) {
                const QRect t = TitleBar(other);
                corners -= QRegion(t.left() - size.width() + 1, t.top() - size.height() + 1,
                                   t.width() + size.width() - 1, t.height() + size.height() - 1);
            } else {
                const QRect o = other->geometry();
                corners -= QRegion(o.left() - size.width() + 1, o.top() - title + 1, o.width() + size.width() - 1,
                                   o.height() + title - 1);
            }
        }
        return !corners.isEmpty();
    }
    // No title bar lies under a window above it, unless neither window has a place that would
    // leave every title bar clear (or both stand where the user put them); with Strict, none at
    // all.
    void ExpectTitleBarsClear(const std::string& when, bool strict) const {
        const std::vector<QMdiSubWindow*> stack = Shown();
        for (size_t i = 0; i < stack.size(); ++i)
            for (size_t j = i + 1; j < stack.size(); ++j) {
                const QMdiSubWindow *a = stack[i], *b = stack[j];
                if (!TitleBar(a).intersects(b->geometry())) continue;
                const bool avoidable = strict || ((!userPlaced_.count(NameOf(a)) && ClearPlaceExists(a)) ||
                                                  (!userPlaced_.count(NameOf(b)) && ClearPlaceExists(b)));
                EXPECT_FALSE(avoidable) << when << ": " << NameOf(b) << " covers the title bar of " << NameOf(a)
                                        << Layout();
            }
    }
    // Every window the user placed stands where the user put it, with the size the user gave.
    void ExpectUserPlacesKept(const std::string& when) const {
        for (const auto& [name, rect] : userPlaced_) {
            const QMdiSubWindow* f = Frame(name.c_str());
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->pos(), rect.topLeft()) << when << ": " << name << Layout();
            if (name == "Events") {
                EXPECT_EQ(f->size(), rect.size()) << when << ": " << name << Layout();
            }
        }
    }

    std::optional<Application> app_;
    OrvendalMDI* mdi_ = nullptr;
    std::map<std::string, QRect> userPlaced_;
};

TEST_P(PlacementSessionsTest, EveryTitleBarClearAndTheUsersPlacesKept) {
    const Case c = GetParam();
    const bool large = c.screen.width() >= 1400;
    Start();
    if (c.before != Before::Nothing) {
        if (c.before == Before::UserPlacedAndSaved) {
            // The user drags the lunar window by its title bar to the area's bottom-right corner,
            // and makes the events list shorter by its bottom edge.
            QMdiSubWindow* lunar = Frame("Lunar");
            QMdiSubWindow* events = Frame("Events");
            ASSERT_NE(lunar, nullptr);
            ASSERT_NE(events, nullptr);
            const QPoint corner = Room().bottomRight() - QPoint(lunar->width(), lunar->height()) + QPoint(1, 1);
            Drag(lunar, QPoint(lunar->width() / 2, TitleBar(lunar).height() / 2), corner - lunar->pos());
            ASSERT_EQ(lunar->pos(), corner);  // the drag reached the frame
            const QPoint edge(events->width() / 2, events->height() - 2);
            const QSize before = events->size();
            Drag(events, edge, QPoint(0, -30));
            ASSERT_EQ(events->size(), before - QSize(0, 30));
            userPlaced_["Lunar"] = lunar->geometry();
            userPlaced_["Events"] = events->geometry();
        }
        QuitAndSave();
        Start();
    }
    ExpectUserPlacesKept("at start");
    ExpectTitleBarsClear("at start", false);
    std::vector<QMdiSubWindow*> earlier = Shown();
    for (const char* item : kOpenedLater) {
        mdi_->findChild<QAction*>(item)->trigger();
        QApplication::processEvents();
        const std::string when = std::string("after ") + item;
        ExpectUserPlacesKept(when);
        ExpectTitleBarsClear(when, false);
        // The window opened lies above the others; with room enough, it covers no title bar.
        QMdiSubWindow* opened = Shown().back();
        EXPECT_EQ(std::find(earlier.begin(), earlier.end(), opened), earlier.end()) << when << Layout();
        if (large) {
            for (const QMdiSubWindow* e : earlier) {
                EXPECT_FALSE(TitleBar(e).intersects(opened->geometry()))
                    << when << ": " << NameOf(opened) << " covers the title bar of " << NameOf(e) << Layout();
            }
        }
        earlier = Shown();
    }
    for (const QMdiSubWindow* f : Shown()) EXPECT_TRUE(Room().contains(f->geometry())) << NameOf(f) << Layout();
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const QSize screen : {QSize(1280, 800), QSize(1400, 1000), QSize(1920, 1080)})
        for (const Before before : {Before::Nothing, Before::QuitAndSave, Before::UserPlacedAndSaved})
            cases.push_back({screen, before});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sessions, PlacementSessionsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& c) { return CaseName(c.param); });

// A stored place is the user's unless the key beside it, which earlier builds neither read nor
// write, names that very place: the Gregorian window stored under the time panel stays there as
// the user's, or, as the program's, moves to a place that shows it.
struct StoredCase {
    const char* what;
    std::optional<std::string> programPlace;
    bool users;
};

class StoredPlaceTest : public testing::StartedUiTest, public ::testing::WithParamInterface<StoredCase> {
protected:
    std::string& Setting(const char* section, const char* key) { return platform_->settings["Orvendal"][section][key]; }
    void BeforeStart() override {
        Setting("Events", "Top") = "9000";
        Setting("Events", "Left") = "0";
        Setting("Gregorian", "Top") = "0";
        Setting("Gregorian", "Left") = "0";
        Setting("Gregorian", "Chk") = "True";
        if (GetParam().programPlace) Setting("Gregorian", "ProgramPlace") = *GetParam().programPlace;
    }
};

TEST_P(StoredPlaceTest, AStoredPlaceIsKeptOnlyAsTheUsers) {
    const StoredCase c = GetParam();
    StartOn(2026, 9, 21);
    mdi_->setWindowState(Qt::WindowNoState);
    mdi_->resize(1400, 1000);
    QApplication::processEvents();
    auto* greg = testing::FindWidget<QWidget>("Gregorian");
    auto* panel = testing::FindWidget<QWidget>("TimeAstro");
    ASSERT_NE(greg, nullptr);
    ASSERT_NE(panel, nullptr);
    const QWidget* frame = greg->parentWidget();
    if (c.users) {
        EXPECT_EQ(frame->pos(), QPoint(0, 0)) << c.what;
    } else {
        EXPECT_FALSE(frame->geometry().intersects(panel->parentWidget()->geometry())) << c.what;
    }
    // Saved again: the key names the place saved only where the program chose it.
    mdi_->MenuExit_Click();
    const std::string expected = c.users ? "" : Setting("Gregorian", "Top") + " " + Setting("Gregorian", "Left");
    EXPECT_EQ(Setting("Gregorian", "ProgramPlace"), expected) << c.what;
}

const StoredCase kStoredCases[] = {
    {"an earlier build's store, without the key", std::nullopt, true},
    {"the key names the stored place", std::string("0 0"), false},
    {"moved under an earlier build after the program placed it", std::string("1500 900"), true},
    {"placed by the user", std::string(""), true},
};

std::string StoredCaseName(const ::testing::TestParamInfo<StoredCase>& c) {
    const char* names[] = {"WithoutTheKey", "ProgramsPlace", "MovedUnderAnEarlierBuild", "UsersPlace"};
    return names[c.index];
}

INSTANTIATE_TEST_SUITE_P(Stores, StoredPlaceTest, ::testing::ValuesIn(kStoredCases), StoredCaseName);

}  // namespace
}  // namespace orv
