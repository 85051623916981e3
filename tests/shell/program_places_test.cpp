// The text form of what a frame's window asked for ("Content"): what is written reads back the
// same, and text in any other form, or with a value no window could have, reads as nothing.
#include "shell/program_places.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// What a frame's window asked for at Quit ("Content"): read back as written, with the section's
// texts it was written with; any other form, or a size no window could have, reads as nothing.
TEST(ProgramPlacesTest, WhatTheWindowAskedForReadsBackAsWritten) {
    const StoredContent contents[] = {
        {11145, 2115, {"8850", "0", "11745", "2565"}},
        {4650, 3525, {"0", "9510", "", ""}},
    };
    for (const StoredContent& c : contents) {
        const std::string text = ContentText(c, 11745, 2565);
        const auto read = ParseContent(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(std::vector<int32_t>({read->width, read->height}), std::vector<int32_t>({c.width, c.height})) << text;
        EXPECT_EQ(read->written, c.written) << text;
    }
    // The frame's size stays in the text, where earlier builds read it.
    EXPECT_EQ(ContentText(contents[1], 4650, 3525), "4650 3525 4650 3525 for 0 9510 - -");
    for (const char* text : {"", "4650 3525 4650 3525", "4650 3525 4650 3525 at 0 9510 - -", "4650 3525 for 0 9510 - -",
                             "0 3525 4650 3525 for 0 9510 - -", "4650 -1 4650 3525 for 0 9510 - -",
                             "4650 3525 0 3525 for 0 9510 - -", "4650 288001 4650 3525 for 0 9510 - -",
                             "4650 3525 4650 3525 for 0 9510 - - -", "wide 3525 4650 3525 for 0 9510 - -"})
        EXPECT_FALSE(ParseContent(text).has_value()) << text;
}

}  // namespace
}  // namespace orv
