// The windows' default places, from the sizes their frames have on a first start: the loader's,
// computed at each window's step from the windows placed before it, and the start's, with every
// window at its own default place. Both come from one table; its values are held here as numbers.
#include <QMdiSubWindow>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "foundation/preferences_store.h"
#include "sessions_support.h"
#include "shell/preferences.h"
#include "shell/twips.h"

namespace orv {
namespace {

class PlacementDefaultsTest : public testing::SessionsFixture {};

// A first start with the suite's fonts: each window's default place as the loader computes it at its
// step (twips, from the windows placed before it, the User dialog at its first use) and as the start
// computes it (pixels, every window at its own default place, the windows filled). The events list's
// first height is the User dialog's less the Hebrew window's at the loader's step (336 - 97 pixels,
// the Hebrew window's bars not shown yet).
TEST_F(PlacementDefaultsTest, TheDefaultPlacesOfAFirstStart) {
    struct Default {
        const char* window;
        const char* loaderLeft;
        const char* loaderTop;
        QPoint start;
    };
    const Default defaults[] = {
        {"TimeAstro", "0", "0", {0, 0}},          {"Monthly", "9515", "0", {634, 0}},
        {"Symmetry", "0", "4160", {0, 277}},      {"Julian", "0", "7805", {0, 521}},
        {"Events", "1", "10295", {0, 687}},       {"Hebrew", "1", "13895", {0, 883}},
        {"User", "9380", "10290", {625, 687}},    {"Gregorian", "10535", "3545", {702, 236}},
        {"Lunar", "13625", "3180", {1078, 212}},  {"Persian", "9375", "10290", {625, 687}},
        {"Chinese", "9375", "11745", {625, 784}},
    };
    Start(QSize(1280, 800));
    const std::vector<std::pair<std::string, QPoint>> places = DefaultFramePlaces();
    ASSERT_EQ(places.size(), std::size(defaults));
    for (size_t i = 0; i < places.size(); ++i) {
        const Default& d = defaults[i];
        EXPECT_EQ(places[i].first, d.window);
        EXPECT_EQ(places[i].second, d.start) << d.window << " at the start";
        EXPECT_EQ(KeptValue(d.window, "Left", "?"), d.loaderLeft) << d.window << " at the loader's step";
        EXPECT_EQ(KeptValue(d.window, "Top", "?"), d.loaderTop) << d.window << " at the loader's step";
    }
    EXPECT_EQ(KeptValue("Item", "EH", "?"), "3585");
    EXPECT_EQ(Frame("Events")->height(), 239);
}

}  // namespace
}  // namespace orv
