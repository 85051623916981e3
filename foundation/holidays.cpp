/*
 * Keeps one registered colour label per EventColorLabel slot and sends each day event to EventsAdd
 * with that label, or with a fixed black-on-white label when none is registered. The holiday
 * setters write the kind and name into a GregorianRecord. When posting, they send the name under
 * "Gregorian" with the record's style-0 date text. They post through a throwaway string, so the
 * record's EventText is never extended.
 */
#include "foundation/holidays.h"

#include "foundation/events_model.h"
#include "foundation/numeric.h"

namespace orv {

namespace {

// Black text on white, for events posted while their window's label is not registered.
class PlainColorLabel final : public LabelRef {
public:
    std::string Caption() const override { return ""; }
    std::string Tag() const override { return ""; }
    std::string ToolTip() const override { return ""; }
    std::string Name() const override { return ""; }
    int32_t BackColor() const override { return 0xFFFFFF; }
    int32_t ForeColor() const override { return 0; }
    void SetBackColor(int32_t) override {}
    void SetForeColor(int32_t) override {}
    PanelColors* Panel() const override { return nullptr; }
};

// Global; ForgetEventColorLabels (called by ResetBaseState) empties it.
const LabelRef* gEventColorLabels[static_cast<int>(EventColorLabel::Count)] = {};

}  // namespace

// Count and any value beyond it are ignored, so the table is never written past its end.
void SetEventColorLabel(EventColorLabel which, const LabelRef* label) {
    if (which >= EventColorLabel::Count) return;
    gEventColorLabels[static_cast<int>(which)] = label;
}

void AddDayEvent(const std::string& calendarName, const std::string& dateText, std::string& eventsSoFar,
                 const std::string& newEvent, EventColorLabel colorLabel) {
    // A single function-local instance, built on first use and shared by every call whose label is
    // not registered.
    static const PlainColorLabel plain;
    // An out-of-range colorLabel and an unregistered slot both yield nullptr, which falls back to
    // the plain label.
    const LabelRef* label =
        colorLabel < EventColorLabel::Count ? gEventColorLabels[static_cast<int>(colorLabel)] : nullptr;
    EventsAdd(calendarName, dateText, eventsSoFar, newEvent, label ? *label : plain);
}

void SetHoliday(GregorianRecord& d, int32_t kind, const std::string& name, bool post) {
    d.HolidayKind = kind;
    d.HolidayName = name;
    if (post) {
        // An empty name still sets the kind and name fields, but AddHolidayEvent then posts
        // nothing.
        std::string fresh;  // the holiday is listed but kept out of EventText
        AddHolidayEvent(d, fresh, name);
    }
}

void SetStatutoryHoliday(GregorianRecord& d, const std::string& name) { SetHoliday(d, HolidayStatutory, name, true); }

void SetChristianHoliday(GregorianRecord& d, const std::string& name, bool post) {
    SetHoliday(d, HolidayChristian, name, post);
}

void SetCivicHoliday(GregorianRecord& d, const std::string& qualifier) {
    // An empty qualifier gives "Civic Holiday"; "Ontario" gives "Civic Holiday (Ontario)".
    SetHoliday(d, HolidayCivic, qualifier.empty() ? "Civic Holiday" : "Civic Holiday (" + qualifier + ")", true);
}

void SetRemembranceHoliday(GregorianRecord& d, const std::string& name) {
    SetHoliday(d, HolidayRemembrance, name, true);
}

void AddHolidayEvent(const GregorianRecord& d, std::string& eventsSoFar, const std::string& name) {
    if (name.empty()) return;
    AddDayEvent("Gregorian", GregorianDateText(d, 0), eventsSoFar, name, EventColorLabel::GregorianDate);
}

std::string AnniversaryText(int32_t startYear, int32_t year) {
    // The start year itself is not an anniversary: (2000, 2000) gives "", and (2000, 2001) gives
    // the ordinal of 1 and a blank.
    return year > startYear ? OrdinalNumber(year - startYear) + " " : "";
}

void ForgetEventColorLabels() {
    // The reference binding writes through to each array slot.
    for (const LabelRef*& label : gEventColorLabels) label = nullptr;
}

}  // namespace orv
