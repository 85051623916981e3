// What a window's section keeps of its frame beyond "Top", "Left" and "Chk", so that the next start
// shows the windows as the user left them: whose the place is, the frame's size, whether the user
// gave that size, and its turn in the stacking order. Builds that do not know these keys read the
// section as before and leave them as they were.
//
// A window's section keeps "Top" and "Left" for every window, the ones the user never placed too;
// beside them, a key names the place the program chose. The next start shows every window where
// it was left, whoever placed it; the program moves a window it placed out of the way of one being
// opened, never one the user placed.
#pragma once

#include <string>

namespace orv {

// The key, in a window's section, that names the place the program chose for the window.
inline constexpr const char* kProgramPlaceKey = "ProgramPlace";
// The frame's width and height (window coordinates, twips); the events list keeps its size in
// "EW" and "EH" of section "Item" instead.
inline constexpr const char* kFrameWidthKey = "Width";
inline constexpr const char* kFrameHeightKey = "Height";
// Flag: the user gave the frame its size (the program no longer fits it to its content).
inline constexpr const char* kUserSizedKey = "Sized";
// Integer: the frame's turn in the stacking order of the windows shown, 1 the bottom; 0 hidden.
inline constexpr const char* kStackKey = "Stack";
// The highest turn read: more than the windows there are is not a turn this program wrote.
inline constexpr int kMaxStackTurn = 100;

// The key's value: the texts of "Top" and "Left" as stored, when the program chose the place;
// empty when the user did.
std::string ProgramPlaceText(const std::string& top, const std::string& left, bool placedByUser);

// Whether the place stored in "Top" and "Left" is the one the program chose: the key names those
// very texts. A build that does not know the key leaves it as it was, so a window the user moved
// under such a build stands elsewhere than the key says, and its place is the user's.
bool StoredPlaceIsProgram(const std::string& top, const std::string& left, const std::string& programPlace);

}  // namespace orv
