// The placement model over a thousand random sessions of what users do (windows opened and closed,
// frames dragged, resized and raised, the main window maximised, restored and moved to other
// screens, Quit and start), every rule of tests/support/placement_checker.h checked after every
// step; and the geometry it rests on against counted pixels.
#include "shell/placement_model.h"

#include <gtest/gtest.h>

#include <string>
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
    void Take(const sessions::Step& step) {
        switch (step.act) {
            case sessions::Act::Start:
                model_.Start({FirstStartFrames(), {}}, step.area);
                break;
            case sessions::Act::Open:
                // The content asks for the size it had (the events list: the size it was given).
                model_.Open(step.name, model_.Find(step.name)->size);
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
