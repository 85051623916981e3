/*
 * Implements the events list behind the events grid. Clear and Add change the rows and then call
 * the changed listener. Cell, MergesWithAbove and CopyLine read the grid, with row 0 as the header
 * and event rows counted from 1. EventsList owns the one model; the free functions EventsClear,
 * EventsAdd and ResetEventsList forward to it.
 */
#include "foundation/events_model.h"

#include "foundation/state.h"

namespace orv {

void EventsModel::Clear() {
    redraw_ = true;
    rows_.clear();
    Notify();
}

void EventsModel::Add(const std::string& calendarName, const std::string& theDate, std::string& eventsSoFar,
                      const std::string& newEvent, int32_t backColor, int32_t foreColor) {
    if (newEvent.empty()) return;
    // The text is joined before the suspension check, so callers get it even when no row is added:
    // "A" followed by "B" gives "A, B".
    eventsSoFar = eventsSoFar.empty() ? newEvent : eventsSoFar + ", " + newEvent;
    if (SuspendUpdates > 0) return;
    // Redraw stays off while the row is written and coloured, then returns to what it was.
    const bool wasRedrawing = redraw_;
    redraw_ = false;
    rows_.push_back(EventRow{{calendarName + " ", theDate, newEvent}, backColor, foreColor});
    redraw_ = wasRedrawing;
    Notify();
}

std::string EventsModel::Cell(int row, int column) const {
    if (column < 0 || column >= kEventsColumns) return {};
    if (row == 0) return kEventsHeaders[column];
    // Row 1 after Clear is the blank row that GridRows counts; no stored row backs it, so it reads
    // empty.
    if (row < 1 || row > static_cast<int>(rows_.size())) return {};
    return Row(row).cells[column];
}

bool EventsModel::MergesWithAbove(int row, int column) const {
    // Row 1 is the first event row and has only the header above it, so merging starts at row 2.
    if (row < 2 || row > static_cast<int>(rows_.size()) || column < 0 || column >= kEventsColumns) return false;
    // Compares every column up to this one, so column 2 merges only when columns 0 and 1 also
    // match.
    for (int c = 0; c <= column; ++c)
        if (Cell(row, c) != Cell(row - 1, c)) return false;
    return true;
}

std::string EventsModel::CopyLine(int row) const {
    std::string name = Cell(row, 0);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return Cell(row, 1) + " (" + name + ") = " + Cell(row, 2);
}

void EventsModel::SetRedraw(bool on) {
    // No notification when nothing changes.
    if (redraw_ == on) return;
    redraw_ = on;
    Notify();
}

// Global: the one events list; ResetEventsList (called by ResetBaseState) empties it.
EventsModel& EventsList() {
    // Built on first use. Reset clears it without calling the listener.
    static EventsModel model;
    return model;
}

void ResetEventsList() { EventsList().Reset(); }

void EventsClear() { EventsList().Clear(); }

void EventsAdd(const std::string& calendarName, const std::string& theDate, std::string& eventsSoFar,
               const std::string& newEvent, const LabelRef& colorObj) {
    // The label's colours are read at posting time, so later colour changes leave existing rows as
    // they were.
    EventsList().Add(calendarName, theDate, eventsSoFar, newEvent, colorObj.BackColor(), colorObj.ForeColor());
}

}  // namespace orv
