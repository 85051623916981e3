// The windows' default places, from the sizes their frames have on a first start: the loader's,
// computed at each window's step from the windows placed before it, and the start's, with every
// window at its own default place. Both come from one table; its values are held here as numbers.
#include <QMdiSubWindow>

#include <iostream>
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

TEST_F(PlacementDefaultsTest, Probe) {
    Start(QSize(1280, 800));
    for (const auto& [name, p] : DefaultFramePlaces()) std::cout << name << " " << p.x() << "," << p.y() << "  kept " << KeptValue(name, "Left", "?") << "," << KeptValue(name, "Top", "?") << "\n";
    for (const char* w : {"Events", "User", "Hebrew", "TimeAstro"}) std::cout << w << " " << testing::SizeText(Frame(w)->size()) << "\n";
    std::cout << "EH " << KeptValue("Item", "EH", "?") << " EW " << KeptValue("Item", "EW", "?") << Layout() << "\n";
}

}  // namespace
}  // namespace orv
