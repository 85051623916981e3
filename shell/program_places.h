// What a window's section keeps of its frame beyond "Top", "Left" and "Chk", so that the next start
// shows the windows as the user left them. Builds that do not know these keys read the section as
// before and leave them as they were.
//
// "Top" and "Left" hold the frame's place (shell/placement_model.h, rule 1): where it stands
// wherever the area lets it. Beside them: whether that place is the frame's own or only its default
// place ("Placed"), the frame's size ("Width", "Height"), whether the user gave it that size
// ("Sized"), what its window asked for ("Content": the user's size is kept as the difference) and
// its turn in the stacking ("Stack").
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// Flag: the frame has a place of its own (the user's, the first start's, or where it first
// opened); without it, "Top" and "Left" are only its default place.
inline constexpr const char* kPlacedKey = "Placed";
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
// What the frame's window asked for at Quit (StoredContent).
inline constexpr const char* kContentKey = "Content";
// Keys that earlier builds wrote in a window's section and this one neither reads nor writes; a
// reset takes them with the others.
inline constexpr const char* kRetiredFrameKeys[] = {"ProgramPlace", "Place", "Stood"};
// Every key the program writes in a window's section.
inline constexpr const char* kFrameKeys[] = {"Top",         "Left",    "Chk",      kPlacedKey, kFrameWidthKey,
                                             kFrameHeightKey, kUserSizedKey, kStackKey, kContentKey};

// The texts of the section's "Top", "Left", "Width" and "Height" as written with "Content": a build
// that does not know "Content" rewrites them and leaves "Content" as it was, which then no longer
// holds.
struct SectionTexts {
    std::string top, left, width, height;
    friend bool operator==(const SectionTexts&, const SectionTexts&) = default;
};

// What the frame's window asked for (twips), and the section's texts it was written with.
struct StoredContent {
    int32_t width = 0, height = 0;
    SectionTexts written;
};
// "5610 3645 6210 4095 for 900 1500 5610 3645": the width and height, the frame's size (FrameWidth,
// FrameHeight), then the section's texts ("-" for one that is empty). The frame's size is there
// only for earlier builds, which read the text only in this form of nine words; this build reads
// the frame's size from "Width" and "Height" and skips it here.
std::string ContentText(const StoredContent& content, int32_t frameWidth, int32_t frameHeight);
// Nothing when the text is not in that form or holds a size no window could have.
std::optional<StoredContent> ParseContent(const std::string& text);

}  // namespace orv
