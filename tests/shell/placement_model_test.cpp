// The placement model: each of its rules on cases worked by hand, and a thousand random sessions
// of what users do (windows opened and closed, frames dragged, resized and raised, the main window
// maximised, restored and moved to other screens, Quit and start, content that asks for another
// size), every rule of tests/support/placement_checker.h checked after every step.
#include "shell/placement_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/placement_checker.h"
#include "support/placement_sessions.h"

namespace orv::placement {
namespace {

namespace sessions = orv::testing::placement;

constexpr int kTitle = sessions::kTitleBar;

// The frames of a first start: every one at its default place, with its first size, those a first
// start shows shown.
std::vector<Frame> FirstStartFrames() {
    std::vector<Frame> frames;
    for (const sessions::ProgramFrame& frame : sessions::ProgramFrames()) {
        Frame f;
        f.name = frame.name;
        f.title = kTitle;
        f.content = frame.size;
        f.defaultPlace = frame.rule;
        f.shown = frame.shownAtFirstStart;
        frames.push_back(f);
    }
    return frames;
}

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

// The model driven by the steps of a session.
class ModelSession {
public:
    void Take(const sessions::Step& step) {
        switch (step.act) {
            case sessions::Act::Start:
                model_.Start(FirstStartFrames(), step.area);
                break;
            case sessions::Act::Open:
                model_.Open(step.name);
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
                model_.Raise(step.name);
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
                    // A window that asks for no size has the size it had (the events list, whose
                    // size the store keeps as it was).
                    if (!sessions::ProgramFrameNamed(f.name)->asksItsSize) {
                        f.content = f.size;
                        f.extra = {};
                    }
                }
                model_ = PlacementModel();
                model_.Start(stored, step.area);
                break;
            }
        }
    }
    sessions::Layout Now() const {
        sessions::Layout l;
        l.area = model_.area();
        for (const std::string& name : model_.Stacking()) l.stack.push_back({name, AtOf(model_, name)});
        l.active = model_.Active();
        return l;
    }
    // The model's own account of each frame, for a failure's report.
    std::string State() const {
        std::string out;
        for (const Frame& f : model_.frames()) {
            const Point p = f.place.value_or(f.defaultPlace);
            out += "\n    " + f.name + (f.shown ? "" : " (hidden)") + " place " + std::to_string(p.x) + "," +
                   std::to_string(p.y) + (f.place ? "" : " (default)") + " content " +
                   std::to_string(f.content.width) + "x" + std::to_string(f.content.height) + " extra " +
                   std::to_string(f.extra.width) + "x" + std::to_string(f.extra.height);
        }
        return out;
    }

private:
    PlacementModel model_;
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

// Rule 5: a first start opens the frames one by one as windows without a place open: at their
// default places in a large area, moved inside it where it is a little too small for them (a
// laptop's screen), and as a cascade where that would leave one partly outside the area; from a
// 640 x 480 main window up, no frame covers any part of a title bar.
TEST(PlacementModelTest, AFirstStartLeavesEveryTitleBarUncoveredAndInReach) {
    enum class Layout { Cascade, Inside, Defaults };
    const struct {
        Size area;
        Layout layout;
    } cases[] = {{{640, 411}, Layout::Cascade},  {{800, 531}, Layout::Inside},   {{1024, 699}, Layout::Inside},
                 {{1280, 731}, Layout::Inside},
                 {{1366, 699}, Layout::Inside},    {{1600, 831}, Layout::Inside},    {{1920, 1011}, Layout::Inside},
                 {{2560, 1371}, Layout::Defaults}};
    for (const auto& c : cases) {
        const std::string area = std::to_string(c.area.width) + "x" + std::to_string(c.area.height);
        PlacementModel model;
        model.Start(FirstStartFrames(), c.area);
        const std::vector<std::string> stack = model.Stacking();
        ASSERT_EQ(stack.size(), 7u) << area;
        const Rect inside{0, 0, c.area.width, c.area.height};
        int cascaded = 0;
        for (size_t k = 0; k < stack.size(); ++k) {
            const Rect r = AtOf(model, stack[k]);
            const Point rule = sessions::ProgramFrameNamed(stack[k])->rule;
            if (c.layout == Layout::Defaults) {
                EXPECT_EQ(r.topLeft(), rule) << area << " " << stack[k];
            }
            if (r.topLeft() == Point{static_cast<int>(k) * kTitle, static_cast<int>(k) * kTitle}) ++cascaded;
            if (c.layout != Layout::Cascade) {
                // A frame that lies inside the area at its default place stays there.
                if (inside.contains(Rect::At(rule, r.size()))) {
                    EXPECT_EQ(r.topLeft(), rule) << area << " " << stack[k];
                }
                EXPECT_TRUE(inside.contains(r)) << area << " " << stack[k] << " lies partly outside";
            }
            std::vector<Rect> above;
            for (size_t j = k + 1; j < stack.size(); ++j) above.push_back(AtOf(model, stack[j]));
            const Rect title{r.x, r.y, r.width, kTitle};
            EXPECT_EQ(sessions::PixelsSeen(title, c.area, above), sessions::PixelsSeen(title, c.area, {}))
                << area << " " << stack[k] << " under the frames above it";
            EXPECT_LE(r.y + kTitle, c.area.height) << area << " " << stack[k];
            EXPECT_GE(r.y, 0) << area << " " << stack[k];
        }
        EXPECT_EQ(cascaded == static_cast<int>(stack.size()), c.layout == Layout::Cascade) << area;
    }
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
