// The window and first-start tests see the fonts a clean machine has after scripts/bootstrap and no
// others (tests/support/fonts.conf), so a font a developer's machine has beyond those cannot change
// a width, a wrap or a result. A caller that names another font configuration keeps it.
#pragma once

#include <cstdlib>

namespace orv::testing {

inline void UseTestFonts() { setenv("FONTCONFIG_FILE", ORV_SOURCE_DIR "/tests/support/fonts.conf", 0); }

}  // namespace orv::testing
