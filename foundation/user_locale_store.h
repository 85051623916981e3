// One user-defined locale as the settings store keeps it (application "Orvendal-UDLs", section
// "User " and its number): read back whatever the file holds, a hand-edited or damaged one too.
#pragma once

#include "foundation/location.h"

namespace orv {

// User-defined locale N (1 to 30) from the store: its name whole, each number that is not finite
// or lies outside its range read as 0, the flags read as flags. Its short name is "User " and N; it is outside Israel unless its name names Israel.
Location ReadUserLocale(int n);

}  // namespace orv
