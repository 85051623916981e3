// The placement model over a thousand random sessions of what users do (windows opened and closed,
// frames dragged, resized and raised, the main window maximised, restored and moved to other
// screens, Quit and start), every rule of tests/support/placement_checker.h checked after every
// step; and the geometry it rests on against counted pixels.
#include "shell/placement_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "support/placement_checker.h"
#include "support/placement_sessions.h"

namespace orv::placement {
namespace {

namespace sessions = orv::testing::placement;

// The frames of a first start: every one at the rules' place, those the rules show shown.
std::vector<Frame> FirstStartFrames() {
    std::vector<Frame> frames;
    for (const sessions::ProgramFrame& frame : sessions::ProgramFrames()) {
        Frame f;
        f.name = frame.name;
        f.title = sessions::kTitleBar;
        f.size = frame.size;
        f.place = frame.rule;
        f.shown = frame.shownAtFirstStart;
        f.flexible = frame.flexible;
        f.minSize = frame.minSize;
        f.wantedHeight = frame.wanted;
        frames.push_back(f);
    }
    return frames;
}

// The model driven by the steps of a session.
class ModelSession {
public:
    // A start from what a Quit stored, as the first step.
    void StartFrom(const Stored& stored, Size area) {
        model_ = PlacementModel(sessions::kGap);
        model_.Start(stored, area);
    }
    void Take(const sessions::Step& step) {
        switch (step.act) {
            case sessions::Act::Start:
                model_.Start({FirstStartFrames(), {}}, step.area);
                break;
            case sessions::Act::Open: {
                // The content asks for the size it had (the events list: the size it was given).
                const Frame* f = model_.Find(step.name);
                model_.Open(step.name, f->userSized ? f->content : f->size);
                break;
            }
            case sessions::Act::Content:
                model_.ContentResized(step.name, step.rect.size());
                break;
            case sessions::Act::Close:
                model_.Close(step.name);
                break;
            case sessions::Act::Move:
                model_.UserMove(step.name, step.rect.topLeft());
                break;
            case sessions::Act::Resize:
                model_.UserResize(step.name, step.rect);
                break;
            case sessions::Act::Raise:
                model_.Raise(step.name);
                break;
            case sessions::Act::Area:
                model_.AreaResized(step.area);
                break;
            case sessions::Act::Restart: {
                // What a Quit stores is all the next start knows; the start shows the Symmetry
                // window whatever was stored.
                Stored stored = model_.Quit();
                for (Frame& f : stored.frames)
                    if (f.name == "Symmetry") f.shown = true;
                model_ = PlacementModel(sessions::kGap);
                model_.Start(stored, step.area);
                break;
            }
        }
    }
    sessions::Layout Now() const {
        sessions::Layout l;
        l.area = model_.area();
        for (const std::string& name : model_.Stacking()) l.stack.push_back({name, model_.Find(name)->at});
        l.active = model_.Active();
        return l;
    }

    // The model's own account of each frame, for a failure's report.
    std::string State() const {
        std::string out;
        const char* owners[] = {"rules", "program", "user"};
        for (const Frame& f : model_.frames())
            out += "\n    " + f.name + (f.shown ? "" : " (hidden)") + " place " + std::to_string(f.place.x) + "," +
                   std::to_string(f.place.y) + " by " + owners[static_cast<int>(f.owner)] + " in " +
                   std::to_string(f.placedIn.width) + "x" + std::to_string(f.placedIn.height) + " size " +
                   std::to_string(f.size.width) + "x" + std::to_string(f.size.height);
        return out;
    }

private:
    PlacementModel model_{sessions::kGap};
};

TEST(PlacementModelTest, AThousandRandomSessionsKeepEveryRuleAfterEveryStep) {
    const auto [failures, failing] = sessions::CheckedSessions(1, 1000, [](uint64_t seed) {
        ModelSession model;
        return sessions::CheckedSession(
            seed, 45,
            [&](const sessions::Step& step) {
                model.Take(step);
                return true;
            },
            [&] { return model.Now(); }, [&] { return "\nthe model's frames:" + model.State(); });
    });
    EXPECT_EQ(failing, 0) << failures;
}

// A window opening at the user's place buries title bars of frames the program placed; they make
// way, each as little as its title bar needs, and one that then lies over a title bar itself (the
// time panel, over the month grid's) moves again. Every title bar shows at least a quarter after,
// counted on the checker's own raster.
TEST(PlacementModelTest, FramesThatMadeWayForAWindowMoveAgainOffTheTitleBarsTheyBury) {
    struct Placed {
        const char* name;
        Rect at;
        Point place;
        Owner owner;
        int turn;  // 0: hidden
    };
    // Where a session left them in an area of 1024 by 701, bottom first; the events list closed.
    const Placed placed[] = {
        {"TimeAstro", {0, 315, 705, 326}, {0, 0}, Owner::Program, 8},
        {"Monthly", {166, 236, 438, 222}, {634, 0}, Owner::Program, 7},
        {"Symmetry", {0, 97, 701, 242}, {0, 97}, Owner::User, 1},
        {"Julian", {}, {0, 520}, Owner::Rules, 0},
        {"Events", {}, {171, 129}, Owner::User, 0},
        {"Hebrew", {127, 484, 743, 141}, {127, 484}, Owner::User, 3},
        {"User", {}, {0, 73}, Owner::Program, 0},
        {"Gregorian", {346, 508, 374, 163}, {702, 311}, Owner::Program, 6},
        {"Lunar", {234, 212, 400, 281}, {1077, 212}, Owner::Program, 2},
        {"Persian", {704, 363, 320, 121}, {744, 686}, Owner::Program, 5},
        {"Chinese", {604, 339, 420, 233}, {744, 287}, Owner::User, 4},
    };
    const Size area{1024, 701};
    Stored stored;
    AreaLayout layout{area, {}};
    for (const Placed& p : placed) {
        const sessions::ProgramFrame* frame = sessions::ProgramFrameNamed(p.name);
        Frame f;
        f.name = p.name;
        f.title = sessions::kTitleBar;
        f.size = p.turn ? p.at.size() : frame->size;
        f.place = p.place;
        f.owner = p.owner;
        f.placedIn = p.owner == Owner::User ? area : Size{};
        f.placedSize = f.size;
        f.shown = p.turn > 0;
        f.stackTurn = p.turn;
        if (std::string(p.name) == "Events") {
            f.size = f.placedSize = {707, 371};
            f.userSized = true;
            f.placedIn = {1280, 731};
        }
        stored.frames.push_back(f);
        layout.at.push_back(p.at);
    }
    stored.layouts.push_back(layout);
    PlacementModel model(sessions::kGap);
    model.Start(stored, area);
    for (const Placed& p : placed) {
        if (p.turn) {
            ASSERT_EQ(model.Find(p.name)->at, p.at) << p.name << ": the layout given back";
        }
    }
    model.Open("Events", {707, 371});
    ASSERT_EQ(model.Find("Events")->at, (Rect{171, 129, 707, 371}));
    const std::vector<std::string> stack = model.Stacking();
    for (size_t i = 0; i < stack.size(); ++i) {
        const Rect title = sessions::TitleOf(model.Find(stack[i])->at);
        std::vector<Rect> above;
        for (size_t j = i + 1; j < stack.size(); ++j) above.push_back(model.Find(stack[j])->at);
        const int64_t seen = sessions::PixelsSeen(title, area, above);
        EXPECT_TRUE(sessions::AQuarter(seen, int64_t{title.width} * title.height))
            << "the title bar of " << stack[i] << " shows " << seen << " pixels of " << title.width * title.height;
    }
}

// Plays Steps on the model, every rule of the checker checked after each; returns what the user
// saw after each step.
std::vector<sessions::Layout> PlayChecked(const std::vector<sessions::Step>& steps, ModelSession model = {}) {
    sessions::Checker checker;
    std::vector<sessions::Layout> seen;
    sessions::Layout before = model.Now();
    std::string done;
    for (const sessions::Step& step : steps) {
        model.Take(step);
        const sessions::Layout after = model.Now();
        std::vector<std::string> failures;
        checker.Check(step, before, after, failures);
        done += "\n  " + step.Text();
        for (const std::string& f : failures) ADD_FAILURE() << f << "\nsteps:" << done << "\nafter:" << after.Text();
        seen.push_back(after);
        before = after;
    }
    return seen;
}

// How many pixels of the title bar of the frame at Index of Layout's stack show.
std::pair<int64_t, int64_t> TitleBarShown(const sessions::Layout& layout, size_t index) {
    const Rect title = sessions::TitleOf(layout.stack[index].rect);
    std::vector<Rect> above;
    for (size_t j = index + 1; j < layout.stack.size(); ++j) above.push_back(layout.stack[j].rect);
    return {sessions::PixelsSeen(title, layout.area, above), int64_t{title.width} * title.height};
}

// A window opening at the user's place hides the title bar of a frame the program placed long ago
// elsewhere (the oriental window, its place at 206,44), whose title bar the frames above it already
// half cover, and which stands over the Hebrew window's title bar that those frames hide anyway. It
// makes way a few pixels, as far as its own title bar needs; covering less of a title bar that stays
// hidden whatever it does is no reason to move it on across the area toward its old place.
TEST(PlacementModelTest, AFrameThatMadeWayMovesOnlyAsFarAsATitleBarNeeds) {
    struct Placed {
        const char* name;
        Rect at;
        Point place;
        Owner owner;
    };
    // Where a session left them in an area of 1024 by 701, bottom first; the user then puts the
    // Gregorian window where it stands, closes it and opens it again.
    const Size area{1024, 701};
    const Placed placed[] = {
        {"Hebrew", {0, 560, 743, 141}, {0, 870}, Owner::Program},
        {"Julian", {533, 20, 403, 165}, {533, 20}, Owner::Program},
        {"Lunar", {756, 98, 268, 251}, {756, 98}, Owner::Program},
        {"Persian", {0, 252, 304, 97}, {0, 252}, Owner::Program},
        {"Chinese", {609, 349, 415, 233}, {206, 44}, Owner::Program},
        {"Symmetry", {174, 219, 701, 242}, {174, 219}, Owner::User},
        {"Monthly", {523, 0, 305, 240}, {523, 0}, Owner::User},
        {"TimeAstro", {139, 319, 746, 320}, {139, 319}, Owner::User},
        {"Events", {261, 339, 624, 362}, {261, 339}, Owner::Program},
        {"Gregorian", {650, 361, 374, 193}, {650, 361}, Owner::User},
    };
    Stored stored;
    AreaLayout layout{area, {}};
    int turn = 0;
    for (const Placed& p : placed) {
        Frame f;
        f.name = p.name;
        f.title = sessions::kTitleBar;
        f.size = f.content = f.placedSize = p.at.size();
        f.place = p.place;
        f.owner = p.owner;
        f.placedIn = p.at.topLeft() == p.place || p.owner == Owner::User ? area : Size{};
        f.shown = true;
        f.stackTurn = ++turn;
        stored.frames.push_back(f);
        layout.at.push_back(p.at);
    }
    stored.layouts.push_back(layout);
    ModelSession model;
    model.StartFrom(stored, area);
    for (size_t k = 0; k < std::size(placed); ++k) {
        ASSERT_EQ(model.Now().stack.at(k).name, placed[k].name);
        ASSERT_EQ(model.Now().stack.at(k).rect, placed[k].at) << placed[k].name << ": the layout given back";
    }
    using sessions::Act;
    const std::vector<sessions::Step> steps = {
        {Act::Move, "Gregorian", {650, 361, 0, 0}, {}, ""},
        {Act::Close, "Gregorian", {}, {}, ""},
        {Act::Open, "Gregorian", {}, {}, ""},
    };
    const sessions::Layout last = PlayChecked(steps, model).back();
    ASSERT_EQ(last.Find("Gregorian")->rect, (Rect{650, 361, 374, 193})) << "the user's place";
    // A quarter of its title bar shows once it stands 12 px higher, clear of the window that opened.
    const Rect chinese = last.Find("Chinese")->rect;
    EXPECT_LE(std::hypot(chinese.x - 609, chinese.y - 349), 30.0) << last.Text();
}

// How many title bars of Layout show less than a quarter, counted on the checker's raster.
int HiddenTitleBars(const sessions::Layout& layout) {
    int hidden = 0;
    for (size_t i = 0; i < layout.stack.size(); ++i) {
        const auto [shown, whole] = TitleBarShown(layout, i);
        hidden += sessions::AQuarter(shown, whole) ? 0 : 1;
    }
    return hidden;
}

// A large window opening in a crowded area, where every place buries a title bar: frames the
// program placed make way, one round after another, each from where the last left the frames, for
// as long as that leaves fewer title bars hidden. The checker's own search of a place for the
// window and one frame that makes way finds none that hides fewer.
TEST(PlacementModelTest, AWindowOpeningInACrowdedAreaLeavesFewestTitleBarsHidden) {
    using sessions::Act;
    const struct {
        std::vector<sessions::Step> steps;
        int hidden;  // title bars less than a quarter visible after the last step, at most
    } cases[] = {
        {{
             {Act::Start, "", {}, {800, 531}, ""},
             {Act::Move, "Symmetry", {99, 40, 0, 0}, {}, ""},
             {Act::Move, "Hebrew", {54, 218, 0, 0}, {}, ""},
             {Act::Resize, "Lunar", {375, 138, 268, 325}, {}, ""},
             {Act::Open, "Persian", {}, {}, ""},
             {Act::Raise, "Monthly", {}, {}, ""},
             {Act::Open, "Chinese", {}, {}, ""},
             {Act::Open, "User", {}, {}, ""},
         },
         1},
        // Every place the window takes hides a title bar of a frame the user placed; among the
        // places where one frame that makes way clears the rest, the window shifted 8 px down from
        // the corner, where it leaves a quarter of the time panel's title bar in sight.
        {{
             {Act::Start, "", {}, {800, 531}, ""},
             {Act::Open, "Julian", {}, {}, ""},
             {Act::Move, "Gregorian", {206, 293, 0, 0}, {}, ""},
             {Act::Content, "Monthly", {0, 0, 374, 291}, {}, ""},
             {Act::Move, "Hebrew", {0, 358, 0, 0}, {}, ""},
             {Act::Open, "User", {}, {}, ""},
         },
         1},
        // The Symmetry window makes way and then lies over the events list's title bar, which the
        // window opening covers too: a later round clears that title bar as well, though the
        // window alone hides it no more than the frames that made way do.
        {{
             {Act::Start, "", {}, {1920, 1011}, ""},
             {Act::Open, "Julian", {}, {}, ""},
             {Act::Raise, "Lunar", {}, {}, ""},
             {Act::Open, "Chinese", {}, {}, ""},
             {Act::Content, "Chinese", {0, 0, 530, 213}, {}, ""},
             {Act::Area, "", {}, {800, 531}, "moved to the screen 800x600"},
             {Act::Raise, "Symmetry", {}, {}, ""},
             {Act::Open, "User", {}, {}, ""},
         },
         1},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        const sessions::Layout last = PlayChecked(cases[c].steps).back();
        EXPECT_LE(HiddenTitleBars(last), cases[c].hidden) << "case " << c << ":" << last.Text();
    }
}

// The user places the Symmetry window where a frame the program placed lies over its title bar,
// closes it, and quits in a larger area; a start back in the first area gives back the layout the
// user left there, and shows the Symmetry window of its own accord below it. At the user's place
// the frames above would hide its title bar: it stands at the nearest place where a quarter shows,
// and no frame of that layout moves for it.
TEST(PlacementModelTest, AStartShowsAClosedWindowUnderTheLayoutGivenBackWithItsTitleBarInSight) {
    using sessions::Act;
    const Size small{1024, 699}, large{2560, 1371};
    const Rect usersPlace{240, 165, 784, 235};
    const std::vector<sessions::Step> steps = {
        {Act::Start, "", {}, small, ""},
        {Act::Open, "User", {}, {}, ""},
        {Act::Move, "Monthly", {498, 257, 0, 0}, {}, ""},
        {Act::Content, "Symmetry", {0, 0, 784, 235}, {}, ""},
        {Act::Open, "Chinese", {}, {}, ""},
        {Act::Move, "TimeAstro", {248, 417, 0, 0}, {}, ""},
        {Act::Move, "Symmetry", usersPlace, {}, ""},
        {Act::Close, "Symmetry", {}, {}, ""},
        {Act::Restart, "", {}, large, "on a larger screen"},
        {Act::Restart, "", {}, small, "on the first screen"},
    };
    const std::vector<sessions::Layout> seen = PlayChecked(steps);
    sessions::Layout last = seen.back();
    ASSERT_FALSE(last.stack.empty());
    EXPECT_EQ(last.stack.front().name, "Symmetry");
    // At the user's place, under the layout given back, less than a quarter of its title bar shows.
    sessions::Layout atUsersPlace = last;
    atUsersPlace.stack.front().rect = usersPlace;
    const auto [hidden, all] = TitleBarShown(atUsersPlace, 0);
    ASSERT_FALSE(sessions::AQuarter(hidden, all)) << "the sequence no longer buries the title bar it was written for";
    const auto [shown, whole] = TitleBarShown(last, 0);
    EXPECT_TRUE(sessions::AQuarter(shown, whole)) << "the title bar of Symmetry shows " << shown << " pixels of " << whole
                                                  << ":" << last.Text();
    // Not far off: near the user's place, where its title bar clears the frames above it.
    const Rect at = last.stack.front().rect;
    EXPECT_EQ(at.size(), usersPlace.size());
    EXPECT_LE(std::hypot(at.x - usersPlace.x, at.y - usersPlace.y), 80.0) << last.Text();
    last.stack.erase(last.stack.begin());
    EXPECT_EQ(last.Text(), seen[7].Text());
}

// A window opened again at the place the program gave it, where every place among the frames as
// they stand hides a title bar: a frame the program placed makes way for it (in the second case at
// a place that lines up with no other frame), and every title bar shows a quarter after; the
// checker finds such places on its own and holds the model to them.
TEST(PlacementModelTest, AFrameTheProgramPlacedMakesWayForAWindowThatHidesATitleBarEverywhere) {
    using sessions::Act;
    const std::vector<std::vector<sessions::Step>> cases = {
        {
            {Act::Start, "", {}, {1024, 701}, ""},
            {Act::Move, "Events", {241, 147, 0, 0}, {}, ""},
            {Act::Resize, "TimeAstro", {0, 0, 647, 276}, {}, ""},
            {Act::Move, "Hebrew", {653, 608, 0, 0}, {}, ""},
            {Act::Open, "Chinese", {}, {}, ""},
            {Act::Area, "", {}, {1400, 931}, "maximised"},
            {Act::Raise, "Lunar", {}, {}, ""},
            {Act::Content, "Monthly", {0, 0, 288, 271}, {}, ""},
            {Act::Restart, "", {}, {1400, 931}, "on the same screen"},
            {Act::Raise, "TimeAstro", {}, {}, ""},
            {Act::Area, "", {}, {1024, 701}, "restored"},
            {Act::Open, "User", {}, {}, ""},
        },
        {
            {Act::Start, "", {}, {1920, 1011}, ""},
            {Act::Content, "Monthly", {0, 0, 397, 294}, {}, ""},
            {Act::Restart, "", {}, {1280, 731}, "on a smaller screen"},
            {Act::Content, "Monthly", {0, 0, 300, 226}, {}, ""},
            {Act::Move, "Monthly", {178, 260, 0, 0}, {}, ""},
            {Act::Content, "Monthly", {0, 0, 382, 274}, {}, ""},
            {Act::Open, "Chinese", {}, {}, ""},
            {Act::Area, "", {}, {1024, 701}, "restored"},
            {Act::Move, "TimeAstro", {138, 118, 0, 0}, {}, ""},
            {Act::Open, "Persian", {}, {}, ""},
            {Act::Move, "Monthly", {319, 220, 0, 0}, {}, ""},
            {Act::Content, "Monthly", {0, 0, 386, 297}, {}, ""},
            {Act::Resize, "Lunar", {756, 207, 268, 293}, {}, ""},
            {Act::Close, "Events", {}, {}, ""},
            {Act::Area, "", {}, {1280, 731}, "maximised"},
            {Act::Content, "Monthly", {0, 0, 324, 267}, {}, ""},
            {Act::Close, "Monthly", {}, {}, ""},
            {Act::Close, "Chinese", {}, {}, ""},
            {Act::Area, "", {}, {1024, 701}, "restored"},
            {Act::Move, "Symmetry", {0, 408, 0, 0}, {}, ""},
            {Act::Restart, "", {}, {1024, 701}, "on a larger screen, restored"},
            {Act::Move, "Symmetry", {308, 391, 0, 0}, {}, ""},
            {Act::Open, "Julian", {}, {}, ""},
            {Act::Raise, "Lunar", {}, {}, ""},
            {Act::Open, "User", {}, {}, ""},
        },
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        const std::vector<sessions::Layout> seen = PlayChecked(cases[c]);
        const sessions::Layout& before = seen[seen.size() - 2];
        const sessions::Layout& last = seen.back();
        int moved = 0;
        for (const sessions::Seen& s : before.stack) moved += last.Find(s.name)->rect != s.rect ? 1 : 0;
        EXPECT_GE(moved, 1) << "case " << c << ":" << last.Text();
        for (size_t i = 0; i < last.stack.size(); ++i) {
            const auto [shown, whole] = TitleBarShown(last, i);
            EXPECT_TRUE(sessions::AQuarter(shown, whole))
                << "case " << c << ": " << last.stack[i].name << " shows " << shown << " of " << whole << ":" << last.Text();
        }
    }
}

// A start into an area 2 px taller than the Quit's, after the user closed the Symmetry window:
// the frames stand anew, and one the start moved off a hidden title bar (the Hebrew window, from
// under the time panel the user enlarged) must not then lie over the title bar of the Symmetry
// window the start shows below them, where another place keeps every title bar in sight.
TEST(PlacementModelTest, AStartIntoAnotherAreaLeavesTheTitleBarOfTheWindowItShowsInSight) {
    using sessions::Act;
    const std::vector<sessions::Step> steps = {
        {Act::Start, "", {}, {1024, 701}, ""},
        {Act::Content, "Hebrew", {0, 0, 824, 165}, {}, ""},
        {Act::Move, "Lunar", {756, 163, 0, 0}, {}, ""},
        {Act::Area, "", {}, {1024, 699}, "restored"},
        {Act::Resize, "TimeAstro", {0, 0, 633, 339}, {}, ""},
        {Act::Raise, "Events", {}, {}, ""},
        {Act::Close, "Symmetry", {}, {}, ""},
        {Act::Open, "User", {}, {}, ""},
        {Act::Resize, "Monthly", {578, 0, 403, 235}, {}, ""},
        {Act::Restart, "", {}, {1024, 701}, "on another screen"},
    };
    const sessions::Layout last = PlayChecked(steps).back();
    ASSERT_FALSE(last.stack.empty());
    EXPECT_EQ(last.stack.front().name, "Symmetry");
    const auto [shown, whole] = TitleBarShown(last, 0);
    EXPECT_TRUE(sessions::AQuarter(shown, whole)) << "the title bar of Symmetry shows " << shown << " pixels of " << whole
                                                  << ":" << last.Text();
}

// A start shows the Symmetry window of its own accord below the frames the user left; the main
// window then moves to a smaller screen before the user does anything. Wherever Symmetry goes
// there, the frames above bury its title bar, as they stand anew in the smaller area: those the
// program moved into this area make room for it, as they would at a start into that area, and none
// the user placed moves.
TEST(PlacementModelTest, AnAreaChangedAfterAStartKeepsTheTitleBarOfTheWindowItShowedInSight) {
    using sessions::Act;
    const std::vector<sessions::Step> steps = {
        {Act::Start, "", {}, {2560, 1371}, ""},
        {Act::Move, "TimeAstro", {0, 29, 0, 0}, {}, ""},
        {Act::Move, "Symmetry", {30, 79, 0, 0}, {}, ""},
        {Act::Close, "Symmetry", {}, {}, ""},
        {Act::Restart, "", {}, {1024, 701}, "on another screen"},
        {Act::Area, "", {}, {800, 531}, "moved to a smaller screen"},
    };
    const sessions::Layout last = PlayChecked(steps).back();
    ASSERT_FALSE(last.stack.empty());
    EXPECT_EQ(last.stack.front().name, "Symmetry");
    EXPECT_EQ(last.active, "TimeAstro");
    const auto [shown, whole] = TitleBarShown(last, 0);
    EXPECT_TRUE(sessions::AQuarter(shown, whole)) << "the title bar of Symmetry shows " << shown << " pixels of " << whole
                                                  << ":" << last.Text();
    ASSERT_NE(last.Find("TimeAstro"), nullptr);
    EXPECT_EQ(last.Find("TimeAstro")->rect.topLeft(), (Point{0, 29}));
}

// A first start in a small area, the frames stacked as the start shows them (the time panel on
// top): where no frame alone can clear the title bars, the frames are laid out anew together, and
// every title bar shows a quarter, counted on the checker's own raster.
TEST(PlacementModelTest, AFirstStartInASmallAreaShowsEveryTitleBar) {
    // Bottom first, as the start shows the windows and then activates the time panel.
    const char* const stacking[] = {"Lunar", "Gregorian", "Symmetry", "Monthly", "Hebrew", "Events", "TimeAstro"};
    for (const Size area : {Size{640, 461}, Size{660, 480}, Size{700, 520}, Size{711, 699}}) {
        std::vector<Frame> frames = FirstStartFrames();
        for (Frame& f : frames)
            for (size_t k = 0; k < std::size(stacking); ++k)
                if (f.name == stacking[k]) f.stackTurn = static_cast<int>(k) + 1;
        PlacementModel model(sessions::kGap);
        model.Start({frames, {}}, {1280, 731});
        model.AreaResized(area);
        sessions::Layout layout;
        layout.area = area;
        for (const std::string& name : model.Stacking()) layout.stack.push_back({name, model.Find(name)->at});
        ASSERT_EQ(layout.stack.size(), std::size(stacking));
        for (size_t i = 0; i < layout.stack.size(); ++i) {
            EXPECT_TRUE((Rect{0, 0, area.width, area.height}.contains(layout.stack[i].rect)))
                << layout.stack[i].name << " at " << area.width << "x" << area.height << ":" << layout.Text();
            const auto [shown, whole] = TitleBarShown(layout, i);
            EXPECT_TRUE(sessions::AQuarter(shown, whole)) << layout.stack[i].name << " shows " << shown << " of " << whole
                                                          << " at " << area.width << "x" << area.height << ":"
                                                          << layout.Text();
        }
    }
}

// The main window resized to a hundred sizes: a Quit stores the layouts of the last eight only,
// and the next start gives each of those back.
TEST(PlacementModelTest, AQuitKeepsTheLayoutsOfTheLastEightAreas) {
    PlacementModel model(sessions::kGap);
    model.Start({FirstStartFrames(), {}}, {1920, 1011});
    model.Open("Julian", sessions::ProgramFrameNamed("Julian")->size);  // the rules' places are left
    std::vector<std::pair<Size, std::vector<Rect>>> seen;
    for (int k = 0; k < 100; ++k) {
        const Size area{900 + 13 * k, 650 + 5 * (k % 11)};
        model.AreaResized(area);
        std::vector<Rect> at;
        for (const Frame& f : model.frames()) at.push_back(f.shown ? f.at : Rect{});
        seen.emplace_back(area, at);
    }
    const Stored stored = model.Quit();
    ASSERT_EQ(stored.layouts.size(), kKeptLayouts);
    PlacementModel next(sessions::kGap);
    next.Start(stored, {1920, 1011});
    for (size_t k = seen.size() - kKeptLayouts; k < seen.size(); ++k) {
        next.AreaResized(seen[k].first);
        for (size_t i = 0; i < next.frames().size(); ++i) {
            if (next.frames()[i].shown) {
                EXPECT_EQ(next.frames()[i].at, seen[k].second[i]) << next.frames()[i].name << ", area " << k;
            }
        }
    }
}

// A frame the user sized, its content changing: the frame changes by as much as its content did,
// through a Quit and a start too.
TEST(PlacementModelTest, AFrameTheUserSizedChangesByAsMuchAsItsContent) {
    PlacementModel model(sessions::kGap);
    model.Start({FirstStartFrames(), {}}, {1920, 1011});
    model.UserResize("TimeAstro", {0, 0, 673, 306});  // its content asks for 633 x 276
    const struct {
        Size content;
        Size frame;
        bool restart;  // a Quit and a start before the content changes
    } cases[] = {
        {{633, 236}, {673, 266}, false},  // the bars hidden
        {{633, 276}, {673, 306}, false},  // shown again
        {{633, 236}, {673, 266}, true},
        {{700, 236}, {740, 266}, false},  // wider texts
        {{633, 276}, {673, 306}, true},
        {{633, 1}, {673, 31}, false},     // next to nothing
        {{633, 276}, {673, 306}, false},
    };
    for (const auto& c : cases) {
        const std::string when = std::to_string(c.content.width) + "x" + std::to_string(c.content.height) +
                                 (c.restart ? " after a restart" : "");
        if (c.restart) {
            const Stored stored = model.Quit();
            model = PlacementModel(sessions::kGap);
            model.Start(stored, {1920, 1011});
        }
        model.ContentResized("TimeAstro", c.content);
        const Frame* f = model.Find("TimeAstro");
        EXPECT_EQ(f->at, Rect::At({0, 0}, c.frame)) << when;
    }
}

// A frame at its place whose content grows stays there wherever every title bar stays a quarter in
// sight, however much more of a title bar it covers; where the growth hides one, it moves no
// farther than that needs. Below: A at 100,100, 400 x 200; above it B, 300 x 200, at its place,
// the user's or the program's. At 180,50, B leaves exactly a quarter of A's title bar in sight:
// 2 pixels wider it hides it, and the nearest place that shows a quarter again is 20 pixels to the
// right.
TEST(PlacementModelTest, AFrameGrownAtItsPlaceMovesOnlyOffATitleBarItHides) {
    const struct {
        Owner owner;
        Point place;
        Size grown;
        int mostMove;  // 0: stays at its place
    } cases[] = {
        {Owner::User, {300, 50}, {302, 200}, 0},    {Owner::Program, {300, 50}, {302, 200}, 0},
        {Owner::User, {180, 50}, {300, 230}, 0},    {Owner::Program, {180, 50}, {300, 230}, 0},
        {Owner::User, {180, 50}, {302, 200}, 20},   {Owner::Program, {180, 50}, {302, 200}, 20},
        {Owner::User, {180, 50}, {302, 260}, 20},   {Owner::Program, {180, 50}, {360, 200}, 80},
    };
    const Size area{1024, 701};
    for (const auto& c : cases) {
        const std::string when = std::string(c.owner == Owner::User ? "the user's" : "the program's") + " place " +
                                 std::to_string(c.place.x) + "," + std::to_string(c.place.y) + ", grown to " +
                                 std::to_string(c.grown.width) + "x" + std::to_string(c.grown.height);
        Frame a, b;
        a.name = "A";
        b.name = "B";
        a.title = b.title = sessions::kTitleBar;
        a.size = {400, 200};
        b.size = {300, 200};
        a.place = {100, 100};
        b.place = c.place;
        a.owner = Owner::Program;
        b.owner = c.owner;
        a.placedIn = b.placedIn = area;
        a.shown = b.shown = true;
        a.stackTurn = 1;
        b.stackTurn = 2;
        PlacementModel model(sessions::kGap);
        model.Start({{a, b}, {}}, area);
        ASSERT_EQ(model.Find("B")->at.topLeft(), c.place) << when;
        model.ContentResized("B", c.grown);
        const Rect at = model.Find("B")->at;
        EXPECT_EQ(at.size(), c.grown) << when;
        const double moved = std::hypot(at.x - c.place.x, at.y - c.place.y);
        EXPECT_LE(moved, c.mostMove) << when << ": B moved to " << at.x << "," << at.y;
        if (c.mostMove > 0) {
            EXPECT_GT(moved, 0) << when << ": B stays over the title bar it hides";
        }
        sessions::Layout l{area, {{"A", model.Find("A")->at}, {"B", at}}, "B"};
        for (size_t k = 0; k < l.stack.size(); ++k) {
            const auto [shown, whole] = TitleBarShown(l, k);
            EXPECT_TRUE(sessions::AQuarter(shown, whole)) << when << ": " << l.stack[k].name << l.Text();
        }
    }
}

// The visible part of a title bar is what counting its pixels gives.
TEST(PlacementGeometryTest, UncoveredAreaIsWhatThePixelsCount) {
    sessions::Random random(7);
    for (int round = 0; round < 300; ++round) {
        const Rect strip{random.Between(0, 20), random.Between(0, 20), random.Between(1, 40), random.Between(1, 8)};
        std::vector<Rect> covers;
        const int count = random.Between(0, 5);
        for (int c = 0; c < count; ++c)
            covers.push_back({random.Between(-5, 50), random.Between(-5, 30), random.Between(0, 30), random.Between(0, 12)});
        int64_t pixels = 0;
        for (int y = strip.y; y < strip.bottom(); ++y)
            for (int x = strip.x; x < strip.right(); ++x) {
                bool covered = false;
                for (const Rect& c : covers) covered = covered || (x >= c.x && x < c.right() && y >= c.y && y < c.bottom());
                pixels += covered ? 0 : 1;
            }
        const std::vector<Rect> pieces = Uncovered(strip, covers);
        EXPECT_EQ(AreaOf(pieces), pixels) << "round " << round;
        EXPECT_EQ(UncoveredArea(strip, covers), pixels) << "round " << round;
        for (const Rect& p : pieces) EXPECT_TRUE(strip.contains(p)) << "round " << round;
    }
}

// A stored main window partly off the screen comes wholly onto it, no larger than the screen.
TEST(PlacementGeometryTest, TheMainWindowComesOntoTheScreen) {
    struct Case {
        Rect stored;
        Rect screen;
        Rect expected;
    };
    const Case cases[] = {
        {{100, 100, 800, 600}, {0, 0, 1024, 768}, {100, 100, 800, 600}},       // on the screen: unchanged
        {{1400, 800, 1024, 720}, {0, 0, 1024, 768}, {0, 48, 1024, 720}},       // beyond the lower right corner
        {{-300, -50, 800, 600}, {0, 0, 1920, 1080}, {0, 0, 800, 600}},         // beyond the upper left corner
        {{0, 0, 2560, 1400}, {0, 0, 1280, 800}, {0, 0, 1280, 800}},            // larger than the screen
        {{1500, 10, 800, 600}, {1920, 0, 1280, 1024}, {1920, 10, 800, 600}},   // a second screen to the right
        {{900, 700, 400, 300}, {0, 24, 1280, 776}, {880, 500, 400, 300}},      // a panel at the top
    };
    for (const Case& c : cases) {
        const Rect r = OnScreen(c.stored, c.screen);
        EXPECT_EQ(r, c.expected) << c.stored.x << "," << c.stored.y << " on " << c.screen.width << "x" << c.screen.height;
    }
}

}  // namespace
}  // namespace orv::placement
