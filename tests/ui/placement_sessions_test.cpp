// Where the windows stand from one session to the next: a window the user moved or resized keeps
// that place (and the events list its size) at every later start and while windows are opened;
// no window lies over a title bar while it has a place that leaves every title bar clear, and every
// title bar shows at least a quarter; and a stored place is saved again as the program's or the
// user's.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sessions_support.h"

namespace orv {
namespace {

using testing::Drag;
using testing::NameOf;
using testing::TitleBar;

// The windows a first start leaves closed, opened as with Ctrl+J, Ctrl+O, Ctrl+P and Ctrl+U.
constexpr const char* kOpenedLater[] = {"JulianCal", "OrientCal", "PersianCal", "SetUserLoc"};

enum class Before { Nothing, QuitAndSave, UserPlacedAndSaved };

struct Case {
    QSize screen;
    Before before;
};

std::string CaseName(const Case& c);
void PrintTo(const Case& c, std::ostream* out) { *out << CaseName(c); }

std::string CaseName(const Case& c) {
    const char* before[] = {"FreshStart", "AfterQuitAndSave", "AfterUserPlaced"};
    return before[static_cast<int>(c.before)] + std::string("At") + std::to_string(c.screen.width()) + "x" +
           std::to_string(c.screen.height());
}

class PlacementSessionsTest : public testing::SessionsFixture, public ::testing::WithParamInterface<Case> {
protected:
    void Start() { SessionsFixture::Start(GetParam().screen); }
    // No title bar lies under a window above it, unless the window above has no place that would
    // leave every title bar clear (or stands where the user put it): the window below does not
    // move for it; where the user placed none, every title bar shows at least a quarter of itself.
    // With Strict, none at all.
    void ExpectTitleBarsClear(const std::string& when, bool strict) const {
        if (userPlaced_.empty()) ExpectEveryTitleBarSeen(when);
        const std::vector<QMdiSubWindow*> stack = Shown();
        for (size_t i = 0; i < stack.size(); ++i)
            for (size_t j = i + 1; j < stack.size(); ++j) {
                const QMdiSubWindow *a = stack[i], *b = stack[j];
                if (!TitleBar(a).intersects(b->geometry())) continue;
                const bool avoidable = strict || (!userPlaced_.count(NameOf(b)) && ClearPlaceExists(b));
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
        std::vector<QRect> stood;
        for (const QMdiSubWindow* e : earlier) stood.push_back(e->geometry());
        mdi_->findChild<QAction*>(item)->trigger();
        QApplication::processEvents();
        const std::string when = std::string("after ") + item;
        ExpectUserPlacesKept(when);
        ExpectTitleBarsClear(when, false);
        // The window opened lies above the others; with room enough, it takes a place among them
        // as they stand: none of them moves.
        QMdiSubWindow* opened = Shown().back();
        EXPECT_EQ(std::find(earlier.begin(), earlier.end(), opened), earlier.end()) << when << Layout();
        if (large) {
            for (size_t k = 0; k < earlier.size(); ++k) {
                EXPECT_EQ(earlier[k]->geometry(), stood[k])
                    << when << ": " << NameOf(earlier[k]) << " moved for " << NameOf(opened) << Layout();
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
// write, names that very place. Either way the Gregorian window stored in the time panel's
// default place stays there, and the time panel, with no place stored, takes one clear of it; the
// key is saved again only where the program chose the place.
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

TEST_P(StoredPlaceTest, AStoredPlaceIsKeptWhoeverChoseIt) {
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
    EXPECT_EQ(frame->pos(), QPoint(0, 0)) << c.what;
    EXPECT_FALSE(frame->geometry().intersects(panel->parentWidget()->geometry())) << c.what;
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

void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.what; }

std::string StoredCaseName(const ::testing::TestParamInfo<StoredCase>& c) {
    const char* names[] = {"WithoutTheKey", "ProgramsPlace", "MovedUnderAnEarlierBuild", "UsersPlace"};
    return names[c.index];
}

INSTANTIATE_TEST_SUITE_P(Stores, StoredPlaceTest, ::testing::ValuesIn(kStoredCases), StoredCaseName);

}  // namespace
}  // namespace orv
