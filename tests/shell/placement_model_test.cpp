// The placement model: each of its rules on cases worked by hand, and a thousand random sessions
// of what users do (windows opened and closed, frames dragged, resized, raised, minimised, maximised
// and restored, the main window maximised, restored and moved to other screens, Quit and start,
// content that asks for another size), every rule of tests/support/placement_checker.h checked after
// every step.
#include "shell/placement_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/placement_checker.h"
#include "support/placement_sessions.h"

namespace orv::placement {
namespace {

namespace sessions = orv::testing::placement;

constexpr int kTitle = sessions::kTitleBar;
// The sessions name the states as the model does, in the same order.
static_assert(static_cast<int>(State::Minimised) == static_cast<int>(sessions::FrameState::Minimised) &&
              static_cast<int>(State::Maximised) == static_cast<int>(sessions::FrameState::Maximised));

// The frames of a first start in the order of their default places: every one at its default
// place, with its first size, those a first start shows shown and stacked as the program's start
// stacks them (the time panel on top).
std::vector<Frame> FirstStartFrames() {
    const std::vector<std::string> stacking = {"Lunar", "Gregorian", "Symmetry", "Monthly", "Hebrew", "Events",
                                               "TimeAstro"};
    std::vector<Frame> frames;
    for (const sessions::ProgramFrame& frame : sessions::ProgramFrames()) {
        Frame f;
        f.name = frame.name;
        f.title = kTitle;
        f.content = frame.size;
        f.defaultPlace = frame.rule;
        f.shown = frame.shownAtFirstStart;
        const auto turn = std::find(stacking.begin(), stacking.end(), f.name);
        if (f.shown && turn != stacking.end()) f.stackTurn = static_cast<int>(turn - stacking.begin()) + 1;
        frames.push_back(f);
    }
    return frames;
}

// The pixels of Frame that show inside an area of Area under the frames Above it, counted row by row.
int64_t PixelsShown(const Rect& frame, Size area, const std::vector<Rect>& above) {
    int64_t shown = 0;
    for (int y = frame.y; y < frame.y + frame.height; ++y)
        shown += sessions::PixelsSeen({frame.x, y, frame.width, 1}, area, above);
    return shown;
}

// Whether R lies wholly inside an area of Area.
bool Inside(const Rect& r, Size area) {
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= area.width && r.y + r.height <= area.height;
}
bool Fits(Size s, Size area) { return s.width <= area.width && s.height <= area.height; }

// What the placement checker leaves to the model's own sessions: a window opened lies wholly inside
// the area where it fits (one never shown in the session, and one whose place lies partly outside),
// and so does every frame of a first start, in each area until the user's first step. Counted on the
// layouts alone.
class InsideChecker {
public:
    void Check(const sessions::Step& step, const sessions::Layout& after, std::vector<std::string>& failures) {
        if (step.act == sessions::Act::Start) untouched_ = true;
        if (step.act != sessions::Act::Start && step.act != sessions::Act::Area && step.act != sessions::Act::Content)
            untouched_ = false;
        for (const sessions::Seen& s : after.stack) {
            const bool opening = step.act == sessions::Act::Open && step.name == s.name;
            const bool firstStart =
                untouched_ && (step.act == sessions::Act::Start || step.act == sessions::Act::Area);
            if ((opening || firstStart) && Fits(s.rect.size(), after.area) && !Inside(s.rect, after.area))
                failures.push_back(s.name + (opening ? " opened" : " at the first start") + " partly outside the area");
        }
    }

private:
    bool untouched_ = false;
};

// A frame of Content at Place, shown, for the hand-worked cases.
Frame Shown(const std::string& name, Point place, Size content, int turn) {
    Frame f;
    f.name = name;
    f.title = kTitle;
    f.content = content;
    f.place = place;
    f.defaultPlace = place;
    f.shown = true;
    f.stackTurn = turn;
    return f;
}

Rect AtOf(const PlacementModel& model, const std::string& name) { return model.At(*model.Find(name)); }

// The model driven by the steps of a session, told of the states as the document area sets them:
// a click on a frame's button activates it first, and while the active frame is maximised, the frame
// that becomes active comes maximised and that one normal again.
class ModelSession {
public:
    void Take(const sessions::Step& step) {
        switch (step.act) {
            case sessions::Act::Start:
                model_.Start(FirstStartFrames(), step.area);
                break;
            case sessions::Act::Open:
                if (const auto asks = asks_.find(step.name); asks != asks_.end()) {
                    if (model_.Find(step.name)->unasked) model_.ContentResized(step.name, asks->second);
                    asks_.erase(asks);
                }
                Activating(step.name);
                model_.Open(step.name);
                Activated(step.name);
                break;
            case sessions::Act::State:
                Activating(step.name);
                model_.Raise(step.name);
                Activated(step.name);
                model_.SetState(step.name, static_cast<placement::State>(step.state));
                break;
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
                Activating(step.name);
                model_.Raise(step.name);
                Activated(step.name);
                break;
            case sessions::Act::Area:
                model_.AreaResized(step.area);
                break;
            case sessions::Act::Restart: {
                // What a Quit stores is all the next start knows; the start shows the Symmetry
                // window whatever was stored.
                std::vector<Frame> stored = model_.Quit();
                for (Frame& f : stored) {
                    if (f.name == "Symmetry") f.shown = true;
                    // A window that asks for no size (the events list): all of the size the store
                    // keeps is the user's.
                    const bool asks = sessions::ProgramFrameNamed(f.name)->asksItsSize;
                    if (!asks) {
                        f.content = {};
                        f.extra = f.size;
                    }
                    if (f.name != step.name) continue;
                    // A size edited into the store: the extra it makes over what the window asks.
                    // Of a window closed at the Quit, the start does not know what it asks (it fills
                    // it only as it opens): it guesses, and the window asks as it opens.
                    const Size edited = sessions::AsEdited(f.size, step.rect.size());
                    if (asks && !f.shown) {
                        const Size asked = asks_.emplace(f.name, f.content).first->second;
                        f.content = {asked.width - 101, asked.height + 2};
                        f.unasked = edited;
                    }
                    f.extra = {std::max(0, edited.width - f.content.width), std::max(0, edited.height - f.content.height)};
                }
                model_ = PlacementModel();
                model_.Start(stored, step.area, step.largest);
                break;
            }
        }
    }
    sessions::Layout Now() const {
        sessions::Layout l;
        l.area = model_.area();
        for (const std::string& name : model_.Stacking())
            l.stack.push_back({name, AtOf(model_, name), static_cast<sessions::FrameState>(model_.Find(name)->state)});
        l.active = model_.Active();
        return l;
    }
    // The model's own account of each frame, for a failure's report.
    std::string State() const {
        std::string out;
        for (const Frame& f : model_.frames()) {
            const Point p = f.place.value_or(f.defaultPlace);
            const char* states[] = {"", " minimised", " maximised"};
            out += "\n    " + f.name + (f.shown ? "" : " (hidden)") + states[static_cast<int>(f.state)] + " place " +
                   std::to_string(p.x) + "," +
                   std::to_string(p.y) + (f.place ? "" : " (default)") + " content " +
                   std::to_string(f.content.width) + "x" + std::to_string(f.content.height) + " extra " +
                   std::to_string(f.extra.width) + "x" + std::to_string(f.extra.height);
        }
        return out;
    }

private:
    // The area restores the maximised active frame as another is about to become active, and
    // maximises that one once it is.
    void Activating(const std::string& name) {
        const Frame* active = model_.Find(model_.Active());
        maximised_ = active && active->name != name && active->state == placement::State::Maximised;
        if (maximised_) model_.SetState(active->name, placement::State::Normal);
    }
    void Activated(const std::string& name) {
        if (maximised_) model_.SetState(name, placement::State::Maximised);
        maximised_ = false;
    }

    PlacementModel model_;
    bool maximised_ = false;
    std::map<std::string, Size> asks_;  // what a window the start only guessed asks for as it opens
};

TEST(PlacementModelTest, AThousandRandomSessionsKeepEveryRuleAfterEveryStep) {
    const auto [failures, failing] = sessions::CheckedSessions(1, 1000, [](uint64_t seed) {
        ModelSession model;
        InsideChecker inside;
        std::vector<std::string> outside;
        std::string steps;
        const std::string failure = sessions::CheckedSession(
            seed, 45,
            [&](const sessions::Step& step) {
                model.Take(step);
                steps += "\n  " + step.Text();
                if (outside.empty()) {
                    inside.Check(step, model.Now(), outside);
                    if (!outside.empty()) outside.push_back("after:" + model.Now().Text() + "\nsteps:" + steps);
                }
                return true;
            },
            [&] { return model.Now(); }, [&] { return "\nthe model's frames:" + model.State(); });
        if (!failure.empty() || outside.empty()) return failure;
        std::string text = "seed " + std::to_string(seed) + ":";
        for (const std::string& line : outside) text += "\n  " + line;
        return text;
    });
    EXPECT_EQ(failing, 0) << failures;
}

// The sessions the tests run by default each minimise a window, maximise another and close the
// minimised one while the other is maximised (the real windows' ten, and the model's thousand), and
// mostly maximise a window and close it so: a close of a frame in either state is played whatever
// the seed draws.
TEST(PlacementModelTest, TheDefaultSessionsCloseAMinimisedWindowUnderAMaximisedOne) {
    const struct {
        uint64_t last;
        int steps;
    } runs[] = {{10, 40}, {1000, 45}};
    for (const auto& run : runs) {
        int maximisedClosed = 0;
        for (uint64_t seed = 1; seed <= run.last; ++seed) {
            ModelSession model;
            sessions::Layout before;
            bool minimisedClosed = false;
            sessions::CheckedSession(
                seed, run.steps,
                [&](const sessions::Step& step) {
                    if (step.act == sessions::Act::Close && !before.stack.empty()) {
                        const sessions::Seen* closing = before.Find(step.name);
                        const sessions::Seen& top = before.stack.back();
                        if (closing && closing->state == sessions::FrameState::Minimised &&
                            top.state == sessions::FrameState::Maximised)
                            minimisedClosed = true;
                        if (closing && closing->state == sessions::FrameState::Maximised) ++maximisedClosed;
                    }
                    model.Take(step);
                    return true;
                },
                [&] { return before = model.Now(); }, [] { return std::string(); });
            EXPECT_TRUE(minimisedClosed) << "seed " << seed << " of " << run.last;
        }
        EXPECT_GE(maximisedClosed, static_cast<int>(run.last / 2)) << "of " << run.last;
    }
}

// Rule 1: a frame stands at its place while its title bar (24 high) has its full height and a
// quarter of its width inside the area; else at the nearest position where it does.
TEST(PlacementModelTest, AFrameStandsAtItsPlaceOrTheNearestPositionWithItsTitleBarInReach) {
    const struct {
        const char* what;
        Point place;
        Size size;
        Size area;
        Point stands;
    } cases[] = {
        {"inside", {100, 50}, {400, 200}, {1000, 700}, {100, 50}},
        {"partly out to the right, a quarter in", {900, 50}, {400, 200}, {1000, 700}, {900, 50}},
        {"out to the right", {950, 50}, {400, 200}, {1000, 700}, {900, 50}},
        {"width not a multiple of four", {990, 50}, {401, 200}, {1000, 700}, {899, 50}},
        {"out to the left", {-350, 50}, {400, 200}, {1000, 700}, {-300, 50}},
        {"its title bar below the area", {100, 690}, {400, 200}, {1000, 700}, {100, 676}},
        {"the lower part below, the title bar in", {100, 676}, {400, 200}, {1000, 700}, {100, 676}},
        {"above the area", {100, -5}, {400, 200}, {1000, 700}, {100, 0}},
        {"out at a corner", {2000, 2000}, {400, 200}, {1000, 700}, {900, 676}},
        {"larger than the area", {0, 0}, {1200, 900}, {1000, 700}, {0, 0}},
        {"larger than the area, far out", {-1100, 800}, {1200, 900}, {1000, 700}, {-900, 676}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Standing(c.place, c.size, kTitle, c.area), c.stands) << c.what;
        PlacementModel model;
        model.Start({Shown("A", c.place, c.size, 1)}, c.area);
        EXPECT_EQ(AtOf(model, "A"), Rect::At(c.stands, c.size)) << c.what;
    }
}

// Rule 1: where a frame stands depends on its place, its size and the area alone: an area that
// shrinks and grows back, and a Quit and a start in the Quit's area, give back every frame.
TEST(PlacementModelTest, AnAreaRoundTripAndAStartInTheQuitsAreaGiveBackEveryFrame) {
    PlacementModel model;
    model.Start(FirstStartFrames(), {1920, 1011});
    model.UserMove("Lunar", {1700, 600});
    model.UserMove("Hebrew", {200, 880});
    model.Open("Julian");
    model.UserResize("Gregorian", {900, 500, 500, 200});
    std::vector<Rect> before;
    for (const std::string& name : model.Stacking()) before.push_back(AtOf(model, name));
    for (const Size small : {Size{640, 411}, Size{1024, 699}, Size{300, 200}}) {
        model.AreaResized(small);
        for (const std::string& name : model.Stacking()) {
            const Rect r = AtOf(model, name);
            EXPECT_TRUE(r.y >= 0 && r.y + kTitle <= small.height) << name;
        }
        model.AreaResized({1920, 1011});
        std::vector<Rect> after;
        for (const std::string& name : model.Stacking()) after.push_back(AtOf(model, name));
        EXPECT_EQ(after, before) << "after " << small.width << "x" << small.height;
    }
    // Quit in a small area, start in it and then in the large one.
    const std::vector<std::string> stacking = model.Stacking();
    model.AreaResized({800, 531});
    std::vector<Rect> small;
    for (const std::string& name : stacking) small.push_back(AtOf(model, name));
    PlacementModel next;
    next.Start(model.Quit(), {800, 531});
    EXPECT_EQ(next.Stacking(), stacking);
    std::vector<Rect> started;
    for (const std::string& name : stacking) started.push_back(AtOf(next, name));
    EXPECT_EQ(started, small);
    next.AreaResized({1920, 1011});
    std::vector<Rect> grown;
    for (const std::string& name : stacking) grown.push_back(AtOf(next, name));
    EXPECT_EQ(grown, before);
}

// Rule 2: nothing but the area moves a frame: not a window opened, closed or raised over it, nor
// another frame growing over its title bar, nor its own content growing.
TEST(PlacementModelTest, NoFrameMovesForAnotherWindowOrForContent) {
    PlacementModel model;
    Frame c = Shown("C", {0, 0}, {300, 200}, 0);
    c.shown = false;
    c.place.reset();
    model.Start({Shown("A", {0, 0}, {300, 200}, 1), Shown("B", {0, 210}, {300, 200}, 2), c}, {800, 600});
    const Rect a = AtOf(model, "A"), b = AtOf(model, "B");
    const auto still = [&](const char* after) {
        EXPECT_EQ(AtOf(model, "A").topLeft(), a.topLeft()) << after;
        if (model.Find("B")->shown) {
            EXPECT_EQ(AtOf(model, "B").topLeft(), b.topLeft()) << after;
        }
    };
    model.ContentResized("A", {350, 400});  // over B's title bar
    still("A grew over B's title bar");
    EXPECT_EQ(AtOf(model, "A"), (Rect{0, 0, 350, 400}));
    model.Raise("B");
    still("B raised");
    model.Open("C");
    still("C opened");
    model.Close("B");
    still("B closed");
    model.Open("B");
    still("B opened again");
    model.ContentResized("B", {500, 100});
    still("B narrowed");
    model.UserMove("C", {500, 500});
    still("C moved by the user");
    EXPECT_EQ(AtOf(model, "C").topLeft(), (Point{500, 500}));
}

// Rule 3: a frame is its content's size plus the user's extra, kept across content changes and a
// start; made smaller than its content by the user, it shows its content whole again once the
// content changes (the dawn-to-dusk bars shown again) or at the next start.
TEST(PlacementModelTest, AFrameIsItsContentsSizePlusTheUsersExtraAndNeverCutsItsContent) {
    const struct {
        const char* what;
        Size content;
        Size resized;   // by the user
        Size content2;  // asked for afterwards
        Size after;     // its size then
        Size started;   // its size at the next start
    } cases[] = {
        {"made larger", {400, 200}, {450, 260}, {400, 240}, {450, 300}, {450, 300}},
        {"made larger, content narrower", {400, 200}, {450, 260}, {300, 200}, {350, 260}, {350, 260}},
        {"made shorter than the content, bars shown again", {400, 113}, {400, 97}, {400, 153}, {400, 153}, {400, 153}},
        {"made narrower and taller", {400, 200}, {300, 250}, {420, 200}, {420, 250}, {420, 250}},
        {"made smaller, the same content asked again", {400, 200}, {300, 150}, {400, 200}, {300, 150}, {400, 200}},
    };
    for (const auto& c : cases) {
        PlacementModel model;
        model.Start({Shown("A", {10, 10}, c.content, 1)}, {1000, 700});
        EXPECT_EQ(AtOf(model, "A").size(), c.content) << c.what;
        model.UserResize("A", Rect::At({10, 10}, c.resized));
        EXPECT_EQ(AtOf(model, "A").size(), c.resized) << c.what;
        model.ContentResized("A", c.content2);
        EXPECT_EQ(AtOf(model, "A"), Rect::At({10, 10}, c.after)) << c.what;
        PlacementModel next;
        next.Start(model.Quit(), {1000, 700});
        EXPECT_EQ(AtOf(next, "A").size(), c.started) << c.what;
    }
    // The user's smaller size holds until the content changes, and a start shows the content whole.
    PlacementModel model;
    model.Start({Shown("A", {10, 10}, {400, 200}, 1)}, {1000, 700});
    model.UserResize("A", {10, 10, 300, 150});
    model.Raise("A");
    model.AreaResized({900, 700});
    EXPECT_EQ(AtOf(model, "A").size(), (Size{300, 150}));
    PlacementModel next;
    next.Start(model.Quit(), {1000, 700});
    EXPECT_EQ(AtOf(next, "A").size(), (Size{400, 200}));
}

// Rule 3 at a start: a size larger than the largest area (edited into the store) comes no larger
// than that area where its content is not, the extra giving way, and the frame so cut wholly
// inside the area where it fits; a frame not cut stands where it was, partly outside or not.
TEST(PlacementModelTest, AStartCutsAStoredSizeLargerThanTheLargestAreaAndBringsItInside) {
    const struct {
        const char* what;
        Point place;
        Size content, extra;
        Size area, largest;
        Rect at;  // where it stands after the start
    } cases[] = {
        {"larger both ways", {300, 200}, {400, 200}, {1600, 1800}, {1000, 700}, {1000, 700}, {0, 0, 1000, 700}},
        {"taller only", {300, 200}, {400, 200}, {100, 1800}, {1000, 700}, {1000, 700}, {300, 0, 500, 700}},
        {"wider only", {650, 380}, {370, 160}, {1630, 0}, {1000, 700}, {1000, 700}, {0, 380, 1000, 160}},
        {"larger than a smaller area the start has", {300, 200}, {400, 200}, {1600, 1800}, {800, 500}, {1000, 700},
         {0, 0, 1000, 700}},
        {"its content wider than the largest area", {300, 200}, {1200, 200}, {100, 900}, {1000, 700}, {1000, 700},
         {0, 0, 1200, 700}},
        {"within the largest area, partly outside", {700, 600}, {400, 200}, {100, 100}, {1000, 700}, {1000, 700},
         {700, 600, 500, 300}},
        {"no largest area known", {300, 200}, {400, 200}, {1600, 1800}, {1000, 700}, PlacementModel::kNoLargest,
         {300, 200, 2000, 2000}},
    };
    for (const auto& c : cases) {
        Frame f = Shown("A", c.place, c.content, 1);
        f.extra = c.extra;
        PlacementModel model;
        model.Start({f}, c.area, c.largest);
        EXPECT_EQ(AtOf(model, "A"), c.at) << c.what;
        // The place the cut brought it to is its own from then on: the next start in the same area
        // shows it there.
        PlacementModel next;
        next.Start(model.Quit(), c.area, c.largest);
        EXPECT_EQ(AtOf(next, "A"), c.at) << c.what << ", the next start";
    }
}

// Rule 3 where the store did not say what a closed window asked for (a size edited by hand): the
// start only guesses its content, and the frame keeps the stored size, no larger than the largest
// area, until its window first asks; then the extra is that size's over what it asks, and the frame
// no smaller than its content. A Quit before it asks keeps the stored size, still unasked.
TEST(PlacementModelTest, AStoredSizeWithoutItsContentIsKeptUntilTheWindowAsks) {
    const struct {
        const char* what;
        Size guess, stored, asked, largest;
        Size size;  // once the window has asked
    } cases[] = {
        {"larger than the largest area, the guess narrower", {302, 165}, {2000, 2000}, {403, 163}, {1276, 777}, {1276, 777}},
        {"within the area", {302, 165}, {600, 300}, {403, 163}, {1276, 777}, {600, 300}},
        {"lower than the content", {302, 165}, {2000, 133}, {403, 163}, {1276, 777}, {1276, 163}},
        {"lower than the guess, higher than the content", {302, 165}, {600, 140}, {403, 130}, {1276, 777}, {600, 140}},
        {"no largest area known", {302, 165}, {2000, 2000}, {403, 163}, PlacementModel::kNoLargest, {2000, 2000}},
    };
    for (const auto& c : cases) {
        Frame f = Shown("A", {300, 200}, c.guess, 0);
        f.shown = false;
        f.unasked = c.stored;
        f.extra = {std::max(0, c.stored.width - c.guess.width), std::max(0, c.stored.height - c.guess.height)};
        PlacementModel model;
        model.Start({Shown("B", {0, 0}, {100, 100}, 1), f}, {1000, 700}, c.largest);
        // Quit and start again before the window asks: as the first start.
        PlacementModel next;
        next.Start(model.Quit(), {1000, 700}, c.largest);
        for (PlacementModel* m : {&model, &next}) {
            const std::string when = std::string(c.what) + (m == &model ? "" : ", the next start");
            m->ContentResized("A", c.asked);
            m->Open("A");
            EXPECT_EQ(AtOf(*m, "A").size(), c.size) << when;
            // Its content changes after as any frame's does: the extra kept.
            m->ContentResized("A", {c.asked.width + 10, c.asked.height + 20});
            EXPECT_EQ(AtOf(*m, "A").size(), (Size{c.size.width + 10, c.size.height + 20})) << when << ", content changed";
        }
    }
}

// Rule 4: a window with a place opens there, whatever it covers; one with only its default place
// comes where it covers least of the shown frames' title bars, nearest that place, on top; a start
// shows a window of its own accord below the others.
TEST(PlacementModelTest, AWindowOpensAtItsPlaceOrWhereItCoversLeastNearItsDefault) {
    // A at the top left, B beside it; C's default place lies over A's title bar.
    const auto start = [](PlacementModel& model, std::optional<Point> cPlace) {
        Frame c = Shown("C", {100, 10}, {200, 100}, 0);
        c.shown = false;
        c.place = cPlace;
        model.Start({Shown("A", {0, 0}, {300, 200}, 1), Shown("B", {310, 0}, {300, 200}, 2), c}, {1000, 700});
    };
    {
        PlacementModel model;
        start(model, Point{100, 10});
        model.Open("C");
        EXPECT_EQ(AtOf(model, "C").topLeft(), (Point{100, 10}));
        EXPECT_EQ(model.Active(), "C");
    }
    {
        // Below A's title bar (y 24), as near as that is to (100, 10); no other frame moves.
        PlacementModel model;
        start(model, std::nullopt);
        model.Open("C");
        EXPECT_EQ(AtOf(model, "C").topLeft(), (Point{100, 24}));
        EXPECT_EQ(AtOf(model, "A").topLeft(), (Point{0, 0}));
        EXPECT_EQ(AtOf(model, "B").topLeft(), (Point{310, 0}));
        EXPECT_EQ(model.Stacking(), (std::vector<std::string>{"A", "B", "C"}));
        // That is its place from now on: closed and opened again, it comes back there.
        model.UserMove("A", {100, 24});
        model.Close("C");
        model.Open("C");
        EXPECT_EQ(AtOf(model, "C").topLeft(), (Point{100, 24}));
    }
    {
        // A start shows C of its own accord: below the others.
        Frame c = Shown("C", {100, 10}, {200, 100}, 0);
        PlacementModel model;
        model.Start({Shown("A", {0, 0}, {300, 200}, 2), Shown("B", {310, 0}, {300, 200}, 1), c}, {1000, 700});
        EXPECT_EQ(model.Stacking(), (std::vector<std::string>{"C", "B", "A"}));
        EXPECT_EQ(model.Active(), "A");
    }
}

// Rule 4: a window without a place opens wholly inside the area wherever it fits, even where every
// position inside covers some title bar; there, where it covers least, nearest its default place.
// One larger than the area comes at its left or top edge. No shown frame moves for it.
TEST(PlacementModelTest, AWindowWithoutAPlaceOpensWhollyInsideWhereItFits) {
    // Three bands, 600 wide, with their title bars at y 0, 150 and 300: a 200-high frame inside
    // the area covers 24 rows of some title bar wherever it stands; below y 324 it would cover
    // none, but stick out below the area.
    const std::vector<Frame> bands = {Shown("A", {0, 0}, {600, 150}, 1), Shown("B", {0, 150}, {600, 150}, 2),
                                      Shown("D", {0, 300}, {600, 100}, 3)};
    const struct {
        const char* what;
        Size size;
        Point defaultPlace;
        Point opens;
    } cases[] = {
        {"fits: inside, over 24 rows of D's title bar, nearest its default", {300, 200}, {300, 250}, {300, 200}},
        {"fits, its default far out", {300, 200}, {900, 900}, {300, 200}},
        {"fits exactly", {600, 400}, {50, 50}, {0, 0}},
        {"wider than the area: at its left edge, between two title bars", {700, 100}, {300, 250}, {0, 200}},
        {"taller than the area: at its top", {200, 500}, {300, 250}, {300, 0}},
        {"larger than the area: at its top left", {700, 500}, {300, 250}, {0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<Frame> frames = bands;
        Frame f = Shown("C", c.defaultPlace, c.size, 0);
        f.shown = false;
        f.place.reset();
        frames.push_back(f);
        PlacementModel model;
        model.Start(frames, {600, 400});
        model.Open("C");
        EXPECT_EQ(AtOf(model, "C").topLeft(), c.opens) << c.what;
        EXPECT_EQ(AtOf(model, "C").size(), c.size) << c.what;
        for (const Frame& band : bands) {
            EXPECT_EQ(AtOf(model, band.name).topLeft(), *band.place) << c.what << ": " << band.name;
        }
    }
}

// Rule 4: a window opened at a place where part of it would lie outside the area comes at the
// nearest position wholly inside where it fits; in a dimension where it does not, at the nearest
// where the area shows as much of it as it can. That is its place from then on; no other frame
// moves for it.
TEST(PlacementModelTest, AWindowOpenedPartlyOutsideTheAreaComesInside) {
    const struct {
        const char* what;
        Point place;
        Size size;
        Point opens;
    } cases[] = {
        {"inside", {100, 50}, {300, 200}, {100, 50}},
        {"out to the right (a larger screen's place)", {697, 236}, {374, 163}, {266, 236}},
        {"out below", {100, 300}, {300, 200}, {100, 200}},
        {"out to the left and above", {-120, -30}, {300, 200}, {0, 0}},
        {"wider than the area, out to the right", {500, 100}, {743, 141}, {0, 100}},
        {"wider than the area, out to the left", {-200, 100}, {743, 141}, {-103, 100}},
        {"taller than the area", {10, 300}, {200, 500}, {10, 0}},
    };
    const Size area{640, 400};
    for (const auto& c : cases) {
        EXPECT_EQ(Inside(c.place, c.size, area), c.opens) << c.what;
        Frame f = Shown("C", c.place, c.size, 0);
        f.shown = false;
        PlacementModel model;
        model.Start({Shown("A", {400, 300}, {300, 200}, 1), f}, area);
        const Rect a = AtOf(model, "A");
        model.Open("C");
        EXPECT_EQ(AtOf(model, "C").topLeft(), c.opens) << c.what;
        EXPECT_EQ(AtOf(model, "A"), a) << c.what;
        model.AreaResized({2000, 1500});
        EXPECT_EQ(AtOf(model, "C").topLeft(), c.opens) << c.what << ": its place in a larger area";
    }
}

// Rule 7: a frame keeps its normal place and size through its states; what the area does to its
// minimised bar is not its place nor its size, its content still sizes it, rule 1 puts it back where it belongs once restored;
// minimised, it goes below the others once another comes on top; a window opened weighs the title
// bars of normal frames only; a Quit keeps the normal places and sizes, and a start shows every
// frame normal; a window closed minimised opens normal.
TEST(PlacementModelTest, AFrameKeepsItsNormalPlaceAndSizeThroughItsStates) {
    Frame c = Shown("C", {0, 0}, {200, 100}, 0);
    c.shown = false;
    c.place.reset();
    PlacementModel model;
    model.Start({Shown("A", {0, 0}, {300, 200}, 1), Shown("B", {350, 0}, {300, 200}, 2), c}, {1000, 700});
    model.Raise("A");
    model.SetState("A", State::Minimised);
    model.UserMove("A", {0, 676});
    model.UserResize("A", {0, 676, 196, 24});
    model.ContentResized("A", {320, 210});
    EXPECT_EQ(AtOf(model, "A"), (Rect{0, 0, 320, 210})) << "minimised, moved and grown";
    EXPECT_EQ(model.Stacking(), (std::vector<std::string>{"B", "A"}));
    model.Raise("B");
    EXPECT_EQ(model.Stacking(), (std::vector<std::string>{"A", "B"})) << "another on top: the minimised one below";
    model.SetState("B", State::Maximised);
    // C opens where it covers no normal frame's title bar: B's, maximised, is no title bar a user sees
    // over A's normal place, which A does not show either.
    model.Open("C");
    EXPECT_EQ(AtOf(model, "C").topLeft(), (Point{0, 0}));
    EXPECT_EQ(model.Stacking(), (std::vector<std::string>{"A", "B", "C"}));
    model.AreaResized({200, 150});
    model.SetState("A", State::Normal);
    EXPECT_EQ(AtOf(model, "A"), (Rect{0, 0, 320, 210})) << "restored in a small area";
    model.AreaResized({1000, 700});
    model.SetState("A", State::Minimised);
    model.Close("A");
    std::vector<Frame> stored = model.Quit();
    for (const Frame& f : stored) {
        if (f.name == "B") {
            EXPECT_EQ(f.place, (Point{350, 0}));
            EXPECT_EQ(f.size, (Size{300, 200}));
        }
    }
    model.Open("A");
    EXPECT_EQ(model.Find("A")->state, State::Normal) << "closed minimised, opened";
    PlacementModel next;
    next.Start(stored, {1000, 700});
    for (const Frame& f : next.frames()) EXPECT_EQ(f.state, State::Normal) << f.name;
    EXPECT_EQ(AtOf(next, "B"), (Rect{350, 0, 300, 200}));
}

// Rule 4 for a window a start shows of its own accord, which goes below the frames the last Quit
// left: where those above it leave its own title bar whole, nearest its default place.
TEST(PlacementModelTest, AWindowAStartShowsGoesWhereTheFramesAboveLeaveItsTitleBar) {
    Frame c = Shown("C", {50, 50}, {200, 100}, 0);
    c.place.reset();
    PlacementModel model;
    model.Start({Shown("A", {0, 0}, {300, 200}, 1), c}, {1000, 700});
    EXPECT_EQ(model.Stacking(), (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(AtOf(model, "C").topLeft(), (Point{50, 200}));
}

// A window a start shows without a place is placed again as the area changes (the window system
// maximises the main window after the start) until the user's first step, as a first start's
// frames are: it goes below A and B, which in the small area cover part of its title bar wherever
// it lies inside, and in the large one none. After the user's step it keeps its place; frames with
// places of their own never move.
TEST(PlacementModelTest, AWindowAStartPlacedIsPlacedAgainInTheAreaUntilTheUsersFirstStep) {
    Frame c = Shown("C", {0, 0}, {300, 250}, 0);
    c.place.reset();
    PlacementModel model;
    model.Start({Shown("A", {0, 0}, {300, 200}, 1), Shown("B", {0, 300}, {300, 200}, 2), c}, {400, 400});
    const auto covered = [&](const Rect& r) {
        const Rect bar{r.x, r.y, r.width, kTitle};
        return bar.intersects(AtOf(model, "A")) || bar.intersects(AtOf(model, "B"));
    };
    const Rect small = AtOf(model, "C");
    EXPECT_TRUE(Inside(small, {400, 400}));
    EXPECT_TRUE(covered(small));
    model.AreaResized({1000, 800});
    const Rect large = AtOf(model, "C");
    EXPECT_TRUE(Inside(large, {1000, 800}));
    EXPECT_FALSE(covered(large));
    EXPECT_EQ(AtOf(model, "A").topLeft(), (Point{0, 0}));
    EXPECT_EQ(AtOf(model, "B").topLeft(), (Point{0, 300}));
    model.Raise("A");
    model.AreaResized({900, 700});
    EXPECT_EQ(AtOf(model, "C"), large);
}

// Rule 5: a first start lays the frames out wholly inside the area with every title bar whole (on an
// 800 x 600 screen too), most of each frame showing from a 1024 x 768 screen up, at their default
// places where the area holds them all; a cascade only in an area where no such layout exists (one
// narrower than the widest frame), with every frame that fits the area inside it.
TEST(PlacementModelTest, AFirstStartShowsEveryFrameInsideWithItsTitleBarWhole) {
    enum class Layout { Cascade, Inside, Readable, Defaults };
    const struct {
        Size area;
        Layout layout;
    } cases[] = {{{640, 411}, Layout::Cascade},    {{720, 491}, Layout::Cascade},   {{800, 531}, Layout::Inside},
                 {{1024, 699}, Layout::Readable},  {{1280, 731}, Layout::Readable},
                 {{1366, 699}, Layout::Readable},  {{1600, 831}, Layout::Readable},
                 {{1920, 1011}, Layout::Readable}, {{2560, 1371}, Layout::Defaults}};
    for (const auto& c : cases) {
        const std::string area = std::to_string(c.area.width) + "x" + std::to_string(c.area.height);
        PlacementModel model;
        model.Start(FirstStartFrames(), c.area);
        const std::vector<std::string> stack = model.Stacking();
        ASSERT_EQ(stack.size(), 7u) << area;
        int cascaded = 0;
        for (size_t k = 0; k < stack.size(); ++k) {
            const Rect r = AtOf(model, stack[k]);
            const Point rule = sessions::ProgramFrameNamed(stack[k])->rule;
            if (c.layout == Layout::Defaults) {
                EXPECT_EQ(r.topLeft(), rule) << area << " " << stack[k];
            }
            const int offset = static_cast<int>(k) * kTitle;
            if (r.topLeft() == Point{std::min(offset, std::max(0, c.area.width - r.width)),
                                     std::min(offset, std::max(0, c.area.height - r.height))})
                ++cascaded;
            // Inside wherever it fits, in a cascade too.
            if (Fits(r.size(), c.area)) {
                EXPECT_TRUE(Inside(r, c.area)) << area << " " << stack[k] << " lies partly outside";
            }
            std::vector<Rect> above;
            for (size_t j = k + 1; j < stack.size(); ++j) above.push_back(AtOf(model, stack[j]));
            if (c.layout != Layout::Cascade) {
                const Rect title{r.x, r.y, r.width, kTitle};
                EXPECT_EQ(sessions::PixelsSeen(title, c.area, above), title.area())
                    << area << " " << stack[k] << " under the frames above it";
            }
            if (c.layout == Layout::Readable || c.layout == Layout::Defaults) {
                EXPECT_GT(2 * PixelsShown(r, c.area, above), r.area()) << area << " " << stack[k] << " mostly hidden";
            }
            EXPECT_LE(r.y + kTitle, c.area.height) << area << " " << stack[k];
            EXPECT_GE(r.y, 0) << area << " " << stack[k];
        }
        EXPECT_EQ(cascaded == static_cast<int>(stack.size()), c.layout == Layout::Cascade) << area;
    }
}

// Rule 5: the frames are placed in the order of their default places, not in their stacking: of
// two frames that want the same place, the one given first has it. The events list, given before
// the Hebrew window, stands at its default place in an area that holds it (1920 x 1080), and the
// Hebrew window, whose default place lies below the area, goes where it covers neither it nor its
// title bar.
TEST(PlacementModelTest, AFirstStartPlacesTheFramesInTheOrderOfTheirDefaultPlaces) {
    {
        Frame a = Shown("A", {0, 0}, {200, 100}, 2), b = Shown("B", {0, 50}, {200, 100}, 1);
        a.place.reset();
        b.place.reset();
        PlacementModel model;
        model.Start({a, b}, {400, 300});
        EXPECT_EQ(model.Stacking(), (std::vector<std::string>{"B", "A"}));
        EXPECT_EQ(AtOf(model, "A").topLeft(), (Point{0, 0}));
        EXPECT_NE(AtOf(model, "B").topLeft(), (Point{0, 50}));
    }
    PlacementModel model;
    model.Start(FirstStartFrames(), {1920, 1011});
    const Rect events = AtOf(model, "Events"), hebrew = AtOf(model, "Hebrew");
    EXPECT_EQ(events.topLeft(), sessions::ProgramFrameNamed("Events")->rule);
    EXPECT_FALSE(hebrew.intersects(events));
}

// Rule 6: the main window's stored rectangle comes wholly onto the screen's available area, no
// larger than it.
TEST(PlacementModelTest, TheMainWindowComesOntoTheScreen) {
    const struct {
        Rect stored, screen, expected;
    } cases[] = {
        {{100, 100, 800, 600}, {0, 0, 1920, 1050}, {100, 100, 800, 600}},
        {{-1, 4, 1026, 745}, {0, 0, 1024, 740}, {0, 0, 1024, 740}},
        {{1500, 900, 800, 600}, {0, 0, 1920, 1050}, {1120, 450, 800, 600}},
        {{2000, 100, 800, 600}, {1920, 0, 1280, 1024}, {2000, 100, 800, 600}},
        {{-500, -20, 800, 600}, {1920, 0, 1280, 1024}, {1920, 0, 800, 600}},
    };
    for (const auto& c : cases) EXPECT_EQ(OnScreen(c.stored, c.screen), c.expected);
}

}  // namespace
}  // namespace orv::placement
