// The windows' default places, from the sizes their frames have on a first start: the loader's,
// computed at each window's step from the windows placed before it, and the start's, with every
// window at its own default place. Both come from one table; its values are held here as numbers.
// The events list's first height is the User-Defined Locales dialog's less the Hebrew window's as
// designed, with its dawn-to-dusk bars; on a large screen a first start shows every window at its
// default place, and the Julian window opened then comes at its own.
#include <QMdiSubWindow>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "foundation/preferences_store.h"
#include "sessions_support.h"
#include "shell/preferences.h"
#include "shell/twips.h"
#include "support/first_start_frames.h"

namespace orv {
namespace {

class PlacementDefaultsTest : public testing::SessionsFixture {};

// Each window's default place as the start computes it (pixels, every window at its own default
// place, the windows filled).
struct StartDefault {
    const char* window;
    QPoint start;
};
constexpr StartDefault kStartDefaults[] = {
    {"TimeAstro", {0, 0}},    {"Monthly", {634, 0}},     {"Symmetry", {0, 277}},   {"Julian", {0, 521}},
    {"Events", {0, 687}},     {"Hebrew", {0, 883}},      {"User", {625, 687}},     {"Gregorian", {702, 236}},
    {"Lunar", {1078, 212}},   {"Persian", {625, 687}},   {"Chinese", {625, 784}},
};

QPoint StartDefaultOf(const std::string& window) {
    for (const StartDefault& d : kStartDefaults)
        if (window == d.window) return d.start;
    ADD_FAILURE() << "no default place for " << window;
    return {};
}

// A first start with the suite's fonts: each window's default place as the loader computes it at its
// step (twips, from the windows placed before it, the User dialog at its first use) and as the start
// computes it. The events list's first height is the User dialog's less the Hebrew window's with its
// dawn-to-dusk bars, both measured on the frames here (336 - 141 pixels), though no refresh has
// shown the bars when the list is sized.
TEST_F(PlacementDefaultsTest, TheDefaultPlacesOfAFirstStart) {
    struct LoaderDefault {
        const char* window;
        const char* left;
        const char* top;
    };
    const LoaderDefault defaults[] = {
        {"TimeAstro", "0", "0"},        {"Monthly", "9515", "0"},        {"Symmetry", "0", "4160"},
        {"Julian", "0", "7805"},        {"Events", "1", "10295"},        {"Hebrew", "1", "13235"},
        {"User", "9380", "10290"},      {"Gregorian", "10535", "3545"},  {"Lunar", "13625", "3180"},
        {"Persian", "9375", "10290"},   {"Chinese", "9375", "11745"},
    };
    Start(QSize(1280, 800));
    const std::vector<std::pair<std::string, QPoint>> places = DefaultFramePlaces();
    ASSERT_EQ(places.size(), std::size(defaults));
    ASSERT_EQ(places.size(), std::size(kStartDefaults));
    for (size_t i = 0; i < places.size(); ++i) {
        const LoaderDefault& d = defaults[i];
        EXPECT_EQ(places[i].first, d.window);
        EXPECT_EQ(places[i].second, StartDefaultOf(d.window)) << d.window << " at the start";
        EXPECT_EQ(KeptValue(d.window, "Left", "?"), d.left) << d.window << " at the loader's step";
        EXPECT_EQ(KeptValue(d.window, "Top", "?"), d.top) << d.window << " at the loader's step";
    }
    const QWidget* bars = testing::FindWidget<QWidget>("DawnDusk");
    ASSERT_TRUE(bars && bars->isVisible()) << "the Hebrew window shows its dawn-to-dusk bars";
    const int user = Frame("User")->height(), hebrew = Frame("Hebrew")->height();
    EXPECT_EQ(Frame("Events")->height(), user - hebrew);
    EXPECT_EQ(KeptValue("Item", "EH", "?"), std::to_string(static_cast<int>(PixelsToTwips(user - hebrew))));
    EXPECT_EQ(KeptValue("Item", "EH", "?"), "2925");
}

// The windows a first start shows, as the arranger's tests take them (tests/support): their frames'
// sizes, default places and stacking.
TEST_F(PlacementDefaultsTest, TheFramesOfAFirstStartAreThoseTheArrangersTestsTake) {
    Start(QSize(2560, 1440));
    const std::vector<QMdiSubWindow*> shown = Shown();
    ASSERT_EQ(shown.size(), testing::placement::FirstStartFrames().size()) << Layout();
    for (const testing::placement::FirstStartFrame& f : testing::placement::FirstStartFrames()) {
        const QMdiSubWindow* frame = Frame(f.name);
        ASSERT_TRUE(frame) << f.name;
        EXPECT_EQ(frame->size(), QSize(f.size.width, f.size.height)) << f.name;
        EXPECT_EQ(StartDefaultOf(f.name), QPoint(f.home.x, f.home.y)) << f.name;
        EXPECT_EQ(testing::TitleBar(frame).height(), testing::placement::kFirstStartTitle) << f.name;
        EXPECT_EQ(shown[static_cast<size_t>(f.turn)], frame) << f.name << " in the stacking" << Layout();
    }
}

// On a large screen every window a first start shows stands at its default place, and Ctrl+J then
// opens the Julian window at its own, with nothing else moved.
class LargeScreenDefaultsTest : public PlacementDefaultsTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(LargeScreenDefaultsTest, AFirstStartShowsEveryWindowAtItsDefaultPlaceAndCtrlJTheJulianWindowAtItsOwn) {
    Start(GetParam());
    const std::vector<std::pair<std::string, QRect>> before = Frames();
    ASSERT_EQ(before.size(), 7u) << Layout();
    for (const auto& [name, rect] : before) EXPECT_EQ(rect.topLeft(), StartDefaultOf(name)) << name << Layout();
    Type(Qt::Key_J);
    const QMdiSubWindow* julian = Frame("Julian");
    ASSERT_TRUE(julian && julian->isVisible());
    EXPECT_EQ(julian->pos(), StartDefaultOf("Julian")) << Layout();
    for (const auto& [name, rect] : before) EXPECT_EQ(Frame(name.c_str())->geometry(), rect) << name << " moved";
}

INSTANTIATE_TEST_SUITE_P(Screens, LargeScreenDefaultsTest, ::testing::Values(QSize(1920, 1080), QSize(2560, 1440)),
                         [](const ::testing::TestParamInfo<QSize>& s) { return "At" + testing::SizeText(s.param); });

}  // namespace
}  // namespace orv
