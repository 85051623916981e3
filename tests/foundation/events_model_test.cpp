/*
 * Exercises the events list behind a calendar/date/event grid. Add extends a comma-joined running
 * text and, unless updates are suspended, appends a row below the header. The fixture works on the
 * one shared model, clearing it and the shared state before each test. It resets the state again
 * afterwards so settings such as SuspendUpdates do not carry over.
 */
#include "almanac/startup_state.h"
#include "foundation/events_model.h"

#include <gtest/gtest.h>

#include "foundation/state.h"

namespace orv {
namespace {

class EventsModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        EventsClear();
    }
    void TearDown() override { ResetSharedState(); }
    EventsModel& model = EventsList();

    // Each call starts a fresh running text, so only rows matter here. The colours are the ones
    // checked on row 1 below.
    void Post(const std::string& cal, const std::string& date, const std::string& ev) {
        std::string soFar;
        model.Add(cal, date, soFar, ev, 0x00FFFF, 0x000080);
    }
};

TEST_F(EventsModelTest, RunningTextJoinsEventsAndIgnoresEmptyOnes) {
    struct Case {
        std::string soFar, event, expected;
        int rowsAdded;
    } cases[] = {
        {"", "", "", 0},
        {"Easter", "", "Easter", 0},
        {"", "New Moon", "New Moon", 1},
        {"Purim", "Fast", "Purim, Fast", 1},
    };
    // An empty event neither extends the text nor adds a row. A non-empty one is joined after ", "
    // only when text already exists.
    for (const auto& c : cases) {
        EventsClear();
        std::string soFar = c.soFar;
        model.Add("Hebrew", "14 Adar", soFar, c.event, 1, 2);
        EXPECT_EQ(soFar, c.expected) << c.soFar << " + " << c.event;
        EXPECT_EQ(model.Count(), c.rowsAdded);
    }
}

TEST_F(EventsModelTest, WhileSuspendedOnlyTheRunningTextGrows) {
    SuspendUpdates = 1;
    std::string soFar;
    for (const char* e : {"A", "B", "C"}) model.Add("Gregorian", "1 Jan", soFar, e, 0, 0);
    EXPECT_EQ(soFar, "A, B, C");
    EXPECT_EQ(model.Count(), 0);
    // Two grid rows are the header plus one blank row, the grid's size when it holds no events.
    EXPECT_EQ(model.GridRows(), 2);
}

TEST_F(EventsModelTest, RowsKeepPostingOrderCellsAndColours) {
    Post("Lunar", "12:03", "Full Moon");
    Post("Gregorian", "1 May 2024", "May Day");
    ASSERT_EQ(model.Count(), 2);
    EXPECT_EQ(model.GridRows(), 3);
    EXPECT_EQ(model.Cell(0, 0), "Calendar ");
    EXPECT_EQ(model.Cell(0, 1), "Date and/or Time");
    EXPECT_EQ(model.Cell(0, 2), "Event");
    // Calendar cells carry a trailing space, while CopyLine uses the bare name in the form date
    // (calendar) = event.
    EXPECT_EQ(model.Cell(1, 0), "Lunar ");
    EXPECT_EQ(model.Cell(2, 1), "1 May 2024");
    EXPECT_EQ(model.Cell(2, 2), "May Day");
    EXPECT_EQ(model.Row(1).backColor, 0x00FFFF);
    EXPECT_EQ(model.Row(1).foreColor, 0x000080);
    EXPECT_EQ(model.CopyLine(1), "12:03 (Lunar) = Full Moon");
}

TEST_F(EventsModelTest, ClearLeavesHeaderAndOneBlankRowAndTheNextAddWritesRowOne) {
    Post("Lunar", "d", "x");
    Post("Lunar", "d", "y");
    model.SetRedraw(false);
    EventsClear();
    // Clearing turns redraw back on even after it was switched off.
    EXPECT_TRUE(model.Redraw());
    EXPECT_EQ(model.Count(), 0);
    EXPECT_EQ(model.GridRows(), 2);
    EXPECT_EQ(model.Cell(1, 0), "");
    Post("Julian", "Ides", "Ides of March");
    EXPECT_EQ(model.Count(), 1);
    EXPECT_EQ(model.Cell(1, 2), "Ides of March");
}

TEST_F(EventsModelTest, AddKeepsTheRedrawStateItFound) {
    model.SetRedraw(false);
    Post("Lunar", "d", "x");
    EXPECT_FALSE(model.Redraw());
    model.SetRedraw(true);
    Post("Lunar", "d", "y");
    EXPECT_TRUE(model.Redraw());
}

TEST_F(EventsModelTest, CellsMergeOnlyWhereTheCellsToTheirLeftMerge) {
    Post("Hebrew", "15 Nisan", "Passover");
    Post("Hebrew", "15 Nisan", "Omer begins tonight");
    Post("Hebrew", "16 Nisan", "Omer 1");
    Post("Julian", "16 Nisan", "Omer 1");
    // Row 2: same calendar and date as row 1.
    EXPECT_TRUE(model.MergesWithAbove(2, 0));
    EXPECT_TRUE(model.MergesWithAbove(2, 1));
    EXPECT_FALSE(model.MergesWithAbove(2, 2));
    // Row 3: same calendar, another date.
    EXPECT_TRUE(model.MergesWithAbove(3, 0));
    EXPECT_FALSE(model.MergesWithAbove(3, 1));
    // Row 4: another calendar; equal date and event texts still do not merge.
    EXPECT_FALSE(model.MergesWithAbove(4, 0));
    EXPECT_FALSE(model.MergesWithAbove(4, 1));
    EXPECT_FALSE(model.MergesWithAbove(4, 2));
    EXPECT_FALSE(model.MergesWithAbove(1, 0));
}

}  // namespace
}  // namespace orv
