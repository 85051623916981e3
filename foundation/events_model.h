// The list of the displayed day's events. Every refresh pass empties it with EventsClear and the
// windows post their events with EventsAdd; the events window shows it as a grid. Row 0 is the
// header row; the event rows follow in posting order, never sorted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/label_ref.h"

namespace orv {

inline constexpr int kEventsColumns = 3;
// The header texts of the three columns (the calendar column's keeps its trailing blank).
inline constexpr const char* kEventsHeaders[kEventsColumns] = {"Calendar ", "Date and/or Time", "Event"};

struct EventRow {
    std::string cells[kEventsColumns];  // calendar name and one blank, date text, event text
    int32_t backColor = 0;
    int32_t foreColor = 0;
};

class EventsModel {
public:
    // Redraw off and on again, then empty: the grid keeps its header and one blank row.
    void Clear();
    // Posts one event; see EventsAdd.
    void Add(const std::string& calendarName, const std::string& theDate, std::string& eventsSoFar,
             const std::string& newEvent, int32_t backColor, int32_t foreColor);

    // Number of event rows (0 after Clear).
    int16_t Count() const { return static_cast<int16_t>(rows_.size()); }
    // Rows of the grid, the header included: Count() + 1, but 2 when the list is empty.
    int GridRows() const { return rows_.empty() ? 2 : static_cast<int>(rows_.size()) + 1; }
    // Event row i, 1-based as in the grid.
    const EventRow& Row(int i) const { return rows_.at(static_cast<size_t>(i - 1)); }
    // Cell text of the grid (row 0 the header; the blank row after Clear is empty).
    std::string Cell(int row, int column) const;

    // Whether grid cell (row, column) merges with the cell above it: equal text, and in columns
    // 1 and 2 only where the cells to its left merge as well. The header never merges.
    bool MergesWithAbove(int row, int column) const;

    // The one-line description of event row i that a click copies:
    // date, " (", calendar name without its trailing blank, ") = ", event.
    std::string CopyLine(int row) const;

    bool Redraw() const { return redraw_; }
    void SetRedraw(bool on);

    // The view listens: called after Clear, after each Add and when redraw switches.
    std::function<void()> changed;

    void Reset() { rows_.clear(); redraw_ = true; }

private:
    void Notify() const {
        if (changed) changed();
    }
    std::vector<EventRow> rows_;
    bool redraw_ = true;
};

// The program's events list.
EventsModel& EventsList();

// Events.Clear: empties the list, redraw on.
void EventsClear();
// Empties the events list (its rows, not its view).
void ResetEventsList();

// Events.Add: an empty NewEvent changes nothing. Otherwise EventsSoFar becomes NewEvent, or
// EventsSoFar, ", " and NewEvent; while SuspendUpdates is above zero that is all. Else a row is
// added with the calendar name and one blank, the date and the event, in the label's colours.
void EventsAdd(const std::string& calendarName, const std::string& theDate, std::string& eventsSoFar,
               const std::string& newEvent, const LabelRef& colorObj);

}  // namespace orv
