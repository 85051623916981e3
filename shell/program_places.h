// What a window's section keeps of its frame beyond "Top", "Left" and "Chk", so that the next start
// shows the windows as the user left them. Builds that do not know these keys read the section as
// before and leave them as they were.
//
// "Top" and "Left" (and "Width" and "Height") say where the frame stood at Quit, as always. Beside
// them: whose that place is ("ProgramPlace", read by earlier builds too), the frame's size as the
// user gave it ("Sized"), its turn in the stacking ("Stack"); and, read by this build only, the
// frame's own place and size, kept apart from where it stood ("Place": a session in a smaller area
// loses nothing of them), and where it stood in each area of the session since the user last
// changed anything ("Stood": an area of one of those sizes gives that layout back).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/placement_model.h"

namespace orv {

// The key, in a window's section, that names the place the program chose for the window.
inline constexpr const char* kProgramPlaceKey = "ProgramPlace";
// The frame's width and height (window coordinates, twips); the events list keeps its size in
// "EW" and "EH" of section "Item" instead.
inline constexpr const char* kFrameWidthKey = "Width";
inline constexpr const char* kFrameHeightKey = "Height";
// Flag: the user gave the frame its size (kept as the user's change to what its content asks for).
inline constexpr const char* kUserSizedKey = "Sized";
// Integer: the frame's turn in the stacking order of the windows shown, 1 the bottom; 0 hidden.
inline constexpr const char* kStackKey = "Stack";
// The highest turn read: more than the windows there are is not a turn this program wrote.
inline constexpr int kMaxStackTurn = 100;
// The frame's own place and size (shell/program_places.h, StoredPlace).
inline constexpr const char* kPlaceKey = "Place";
// Where the frame stood in each area of the session (StoodIn).
inline constexpr const char* kStoodKey = "Stood";
// What the frame's window asked for at Quit, and the frame's size when it took its place
// (StoredContent): a size the user gave is kept as the user's change to what the window asks for.
inline constexpr const char* kContentKey = "Content";
// Every key the program writes in a window's section: a reset takes these and no other.
inline constexpr const char* kFrameKeys[] = {"Top", "Left", "Chk", kProgramPlaceKey, kFrameWidthKey, kFrameHeightKey,
                                             kUserSizedKey, kStackKey, kPlaceKey, kStoodKey, kContentKey};

// The key's value: the texts of "Top" and "Left" as stored, when the program chose the place;
// empty when the user did.
std::string ProgramPlaceText(const std::string& top, const std::string& left, bool placedByUser);

// Whether the place stored in "Top" and "Left" is the one the program chose: the key names those
// very texts. A build that does not know the key leaves it as it was, so a window the user moved
// under such a build stands elsewhere than the key says, and its place is the user's.
bool StoredPlaceIsProgram(const std::string& top, const std::string& left, const std::string& programPlace);

// The texts of the section's "Top", "Left", "Width" and "Height" as written with "Place": a build
// that does not know "Place" rewrites them and leaves "Place" as it was, which then no longer holds.
struct SectionTexts {
    std::string top, left, width, height;
    friend bool operator==(const SectionTexts&, const SectionTexts&) = default;
};

// The frame's own place (twips): who chose it, where it is, the frame's size when it took it (the
// user's size, for a frame the user sized), and the size of the area it was taken in (0 by 0 for
// none).
struct StoredPlace {
    placement::Owner owner = placement::Owner::Rules;
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t areaWidth = 0, areaHeight = 0;
    SectionTexts written;
};
// "Program 1500 900 5610 3645 28800 15165 for 900 1500 5610 3645": owner, left, top, width,
// height, the area's width and height, then the section's texts ("-" for one that is empty).
std::string PlaceText(const StoredPlace& place);
// Nothing when the text is not in that form or holds a value no window could have.
std::optional<StoredPlace> ParsePlace(const std::string& text);

// Where the frame stood in an area (twips).
struct StoodIn {
    int32_t areaWidth = 0, areaHeight = 0;
    int32_t left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const StoodIn&, const StoodIn&) = default;
};
// "28800 15165 0 4155 10515 3630; 15360 10515 0 4155 10515 3630": one group per area.
std::string StoodText(const std::vector<StoodIn>& stood);
// Empty when the text is not in that form.
std::vector<StoodIn> ParseStood(const std::string& text);

// What the frame's window asked for (twips), the frame's size when it took its place (a size the
// user gave changes with its content since), and the section's texts it was written with.
struct StoredContent {
    int32_t width = 0, height = 0;
    int32_t placedWidth = 0, placedHeight = 0;
    SectionTexts written;
};
// "5610 3645 6210 4095 for 900 1500 5610 3645": the width and height, the size at the place, then
// the section's texts ("-" for one that is empty).
std::string ContentText(const StoredContent& content);
// Nothing when the text is not in that form or holds a size no window could have.
std::optional<StoredContent> ParseContent(const std::string& text);

}  // namespace orv
