// Where the windows stand from one session to the next: a window the user moved or resized keeps
// that place (and the events list its size) at every later start and while windows are opened;
// a window opened moves no other; every title bar is in reach; and keys of earlier builds beside a
// stored place change nothing.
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

TEST_P(PlacementSessionsTest, EveryTitleBarInReachAndTheUsersPlacesKept) {
    const Case c = GetParam();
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
    ExpectEveryTitleBarReachable("at start");
    std::vector<QMdiSubWindow*> earlier = Shown();
    for (const char* item : kOpenedLater) {
        std::vector<QRect> stood;
        for (const QMdiSubWindow* e : earlier) stood.push_back(e->geometry());
        mdi_->findChild<QAction*>(item)->trigger();
        QApplication::processEvents();
        const std::string when = std::string("after ") + item;
        ExpectUserPlacesKept(when);
        ExpectEveryTitleBarReachable(when);
        // The window opened lies above the others, and none of them moves.
        QMdiSubWindow* opened = Shown().back();
        EXPECT_EQ(std::find(earlier.begin(), earlier.end(), opened), earlier.end()) << when << Layout();
        for (size_t k = 0; k < earlier.size(); ++k) {
            EXPECT_EQ(earlier[k]->geometry(), stood[k])
                << when << ": " << NameOf(earlier[k]) << " moved for " << NameOf(opened) << Layout();
        }
        earlier = Shown();
    }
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

// Keys that earlier builds wrote beside a stored place (whose place it was, where the frame stood
// in other areas) are neither read nor written: the Gregorian window stored in the time panel's
// default place stays there, the time panel, with no place stored, takes one where neither covers
// the other's title bar, and the old keys stay as they were.
struct StoredCase {
    const char* what;
    std::map<std::string, std::string> keys;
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
        for (const auto& [key, value] : GetParam().keys) Setting("Gregorian", key.c_str()) = value;
    }
};

TEST_P(StoredPlaceTest, AStoredPlaceIsKeptWhateverEarlierBuildsWroteBesideIt) {
    const StoredCase c = GetParam();
    StartOn(2026, 9, 21);
    mdi_->setWindowState(Qt::WindowNoState);
    mdi_->resize(1400, 1000);
    QApplication::processEvents();
    auto* greg = testing::FindWidget<QWidget>("Gregorian");
    auto* panel = testing::FindWidget<QWidget>("TimeAstro");
    ASSERT_NE(greg, nullptr);
    ASSERT_NE(panel, nullptr);
    const auto* frame = qobject_cast<const QMdiSubWindow*>(greg->parentWidget());
    const auto* panelFrame = qobject_cast<const QMdiSubWindow*>(panel->parentWidget());
    EXPECT_EQ(frame->pos(), QPoint(0, 0)) << c.what;
    EXPECT_FALSE(TitleBar(frame).intersects(panelFrame->geometry())) << c.what;
    EXPECT_FALSE(TitleBar(panelFrame).intersects(frame->geometry())) << c.what;
    mdi_->MenuExit_Click();
    for (const auto& [key, value] : c.keys) EXPECT_EQ(Setting("Gregorian", key.c_str()), value) << c.what;
    EXPECT_EQ(Setting("Gregorian", "Top"), "0") << c.what;
    EXPECT_EQ(Setting("Gregorian", "Left"), "0") << c.what;
}

const StoredCase kStoredCases[] = {
    {"an earlier build's store, without the keys", {}},
    {"the key names the stored place", {{"ProgramPlace", "0 0"}}},
    {"moved under an earlier build after the program placed it", {{"ProgramPlace", "1500 900"}}},
    {"a place and layouts kept apart",
     {{"Place", "Program 900 1500 5610 2445 28800 15165 for 0 0 5610 2445"},
      {"Stood", "28800 15165 900 1500 5610 2445; 15360 10515 0 0 5610 2445"}}},
};

void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.what; }

std::string StoredCaseName(const ::testing::TestParamInfo<StoredCase>& c) {
    const char* names[] = {"WithoutTheKeys", "ProgramsPlace", "MovedUnderAnEarlierBuild", "PlaceAndLayouts"};
    return names[c.index];
}

INSTANTIATE_TEST_SUITE_P(Stores, StoredPlaceTest, ::testing::ValuesIn(kStoredCases), StoredCaseName);

}  // namespace
}  // namespace orv
