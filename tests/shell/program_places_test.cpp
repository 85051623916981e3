// The text forms of a frame's own place ("Place") and of where it stood in each area ("Stood"): what
// is written reads back the same, and text in any other form, or with a value no window could have,
// reads as nothing, so that the frame falls back to "Top" and "Left".
#include "shell/program_places.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

TEST(ProgramPlacesTest, APlaceReadsBackAsWritten) {
    const StoredPlace places[] = {
        {placement::Owner::User, 23340, 13275, 4560, 1455, 28800, 15915, {"13275", "23340", "4560", "1455"}},
        {placement::Owner::Program, 0, 4155, 10515, 3630, 0, 0, {"4155", "0", "10515", "3630"}},
        {placement::Owner::Rules, -300, 0, 9360, 3135, 15360, 10515, {"10290", "0", "", ""}},
    };
    for (const StoredPlace& p : places) {
        const std::string text = PlaceText(p);
        const auto read = ParsePlace(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(read->owner, p.owner) << text;
        EXPECT_EQ(std::vector<int32_t>({read->left, read->top, read->width, read->height, read->areaWidth, read->areaHeight}),
                  std::vector<int32_t>({p.left, p.top, p.width, p.height, p.areaWidth, p.areaHeight}))
            << text;
        EXPECT_EQ(read->written, p.written) << text;
    }
    EXPECT_EQ(PlaceText(places[0]), "User 23340 13275 4560 1455 28800 15915 for 13275 23340 4560 1455");
}

TEST(ProgramPlacesTest, PlacesInAnotherFormReadAsNothing) {
    const char* texts[] = {
        "",
        "User 1 2 1440 1440 0 0",                                  // no section texts
        "Somebody 1 2 1440 1440 0 0 for 1 2 - -",                  // no such owner
        "User 1 2 1440 1440 0 0 at 1 2 - -",                       // no "for"
        "User 288001 2 1440 1440 0 0 for 1 2 - -",                 // a place no window could have
        "User 1 2 0 1440 0 0 for 1 2 - -",                         // a frame without width
        "User 1 2 1440 1440 -5 0 for 1 2 - -",                     // an area of negative width
        "User 1 2 1440 1440 0 0 for 1 2 - - -",                    // one word too many
        "User left 2 1440 1440 0 0 for 1 2 - -",                   // not a number
        "User nan 2 1440 1440 0 0 for 1 2 - -",
    };
    for (const char* text : texts) EXPECT_FALSE(ParsePlace(text).has_value()) << text;
}

TEST(ProgramPlacesTest, WhereAFrameStoodReadsBackAsWritten) {
    const std::vector<StoodIn> stood = {{28800, 15165, 23340, 13275, 4560, 1455}, {15360, 10515, 0, 0, 0, 0}};
    EXPECT_EQ(StoodText(stood), "28800 15165 23340 13275 4560 1455; 15360 10515 0 0 0 0");
    EXPECT_EQ(ParseStood(StoodText(stood)), stood);
    EXPECT_TRUE(ParseStood("").empty());
    for (const char* text : {"28800 15165 0 0 4560", "28800 15165 0 0 4560 1455 7", "a b c d e f",
                             "28800 15165 0 0 4560 1455; 1 2", "28800 15165 288001 0 4560 1455"})
        EXPECT_TRUE(ParseStood(text).empty()) << text;
}

// What a frame's window asked for at Quit ("Content"): read back as written, with the section's
// texts it was written with; any other form, or a size no window could have, reads as nothing.
TEST(ProgramPlacesTest, WhatTheWindowAskedForReadsBackAsWritten) {
    const StoredContent contents[] = {
        {11145, 2115, 11745, 2565, {"8850", "0", "11745", "2565"}},
        {4650, 3525, 4650, 3525, {"0", "9510", "", ""}},
    };
    for (const StoredContent& c : contents) {
        const std::string text = ContentText(c);
        const auto read = ParseContent(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(std::vector<int32_t>({read->width, read->height, read->placedWidth, read->placedHeight}),
                  std::vector<int32_t>({c.width, c.height, c.placedWidth, c.placedHeight}))
            << text;
        EXPECT_EQ(read->written, c.written) << text;
    }
    EXPECT_EQ(ContentText(contents[1]), "4650 3525 4650 3525 for 0 9510 - -");
    for (const char* text : {"", "4650 3525 4650 3525", "4650 3525 4650 3525 at 0 9510 - -", "4650 3525 for 0 9510 - -",
                             "0 3525 4650 3525 for 0 9510 - -", "4650 -1 4650 3525 for 0 9510 - -",
                             "4650 3525 0 3525 for 0 9510 - -", "4650 288001 4650 3525 for 0 9510 - -",
                             "4650 3525 4650 3525 for 0 9510 - - -", "wide 3525 4650 3525 for 0 9510 - -"})
        EXPECT_FALSE(ParseContent(text).has_value()) << text;
}

}  // namespace
}  // namespace orv
