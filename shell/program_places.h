// Which stored window places are the program's and which the user's. A window's section keeps
// "Top" and "Left" for every window, the ones the user never placed too, so that any build reads
// the store; beside them, a key that only this program reads names the place the program chose.
// A window whose stored place is the program's is placed by the rules again at the next start,
// where the windows shown then leave it room; only a place the user chose is kept as it is.
#pragma once

#include <string>

namespace orv {

// The key, in a window's section, that names the place the program chose for the window.
inline constexpr const char* kProgramPlaceKey = "ProgramPlace";

// The key's value: the texts of "Top" and "Left" as stored, when the program chose the place;
// empty when the user did.
std::string ProgramPlaceText(const std::string& top, const std::string& left, bool placedByUser);

// Whether the place stored in "Top" and "Left" is the one the program chose: the key names those
// very texts. A build that does not know the key leaves it as it was, so a window the user moved
// under such a build stands elsewhere than the key says, and its place is the user's.
bool StoredPlaceIsProgram(const std::string& top, const std::string& left, const std::string& programPlace);

}  // namespace orv
