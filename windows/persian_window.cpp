/*
 * Builds the Persian calendar window and fills in the month grid's view for it. The window keeps
 * one Persian day record together with the day numbering and Delta T setting it was made under.
 * DayRecord renews that record without events whenever any of these no longer match. Update renews
 * it with events and then refreshes the date label and the leap box. The view reads the record
 * through DayRecord and caches the year span of the grid's limits; the constructor registers the
 * view and the date label, and the destructor clears both registrations.
 */
#include "windows/persian_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <utility>

#include "foundation/clipboard.h"
#include "foundation/colors.h"
#include "foundation/holidays.h"
#include "foundation/numeric.h"
#include "foundation/preferences_store.h"
#include "foundation/state.h"
#include "shell/guarded_slot.h"
#include "shell/orvendal_mdi.h"
#include "shell/qt_text.h"
#include "shell/value_label.h"

namespace orv {

// ---- The month grid's view -------------------------------------------------------------------

template <>
ViewDate WindowView<Persian>::GetDate() {
    const persian::PersianRecord& r = window_.DayRecord();
    // The weekday of the month's first day gives the first column to fill: Fixed - Day + 1 is that
    // day's number, e.g. Day 5 at fixed 1000 gives 996.
    const auto column = static_cast<int16_t>(persian::PersianWeekdayNum(r.Fixed - r.Day + 1));
    return {r.Year, r.Month, r.Day, r.MonthLength, column};
}

template <>
double WindowView<Persian>::ToFixed(int32_t year, int16_t month, int16_t day) {
    return persian::PersianToFixed(year, month, day);
}

template <>
YearSpan WindowView<Persian>::Years(bool) {
    // The span depends on both grid limits and the Delta T switch, so all three are packed as
    // doubles and one comparison tells whether the cached span still holds. The key starts empty,
    // so the first call always computes it.
    const std::array<double, 3> key{static_cast<double>(MinFixedDay), static_cast<double>(MaxFixedDay),
                                    DeltaTDisabled ? 1.0 : 0.0};
    if (window_.gridYearsKey_ != key) {
        window_.gridYears_ = {persian::FixedToPersianYear(MinFixedDay), persian::FixedToPersianYear(MaxFixedDay)};
        window_.gridYearsKey_ = key;
    }
    return window_.gridYears_;
}

template <>
void WindowView<Persian>::SetMonthNames(QComboBox* list, int32_t) {
    {
        // Signals are blocked so that adding items and clearing the selection fire no month
        // change; the real selection is then made with the 0-based index of the record's month.
        const QSignalBlocker block(list);
        for (const std::string& name : persian::PersianMonthNames) list->addItem(Q(name));
        list->setCurrentIndex(-1);
    }
    SelectMonthByProgram(list, window_.DayRecord().Month - 1);
}

template <>
void WindowView<Persian>::SetDayNames(std::array<std::string, 7>& full, std::array<std::string, 7>& abbrev) {
    // Copies the seven names in the order the Persian tables hold them; index i names grid column
    // i.
    for (size_t i = 0; i < 7; ++i) {
        full[i] = persian::PersianWeekdayNames[i];
        abbrev[i] = persian::PersianWeekdayAbbrevs[i];
    }
}

template <>
std::array<int32_t, 2> WindowView<Persian>::Colors(bool) const {
    // The grid takes the date label's colours, so a colour change on the label also reaches the
    // grid's Persian view.
    const ValueLabel* label = window_.thePersianDate();
    return {label->BackColor(), label->ForeColor()};
}

// ---- The window --------------------------------------------------------------------------------

Persian::Persian(OrvendalMDI* mdi) : CalendarWindow(mdi, "Persian", persian::kPersianCaption) {
    thePersianDate_ = AddValueLabel("ThePersianDate", "Persian date");
    SetColorSample(thePersianDate_);
    leapCheckbox_ = new QCheckBox("Leap", this);
    leapCheckbox_->setObjectName("LeapCheckbox");
    leapCheckbox_->setToolTip("If checkmarked, indicates that the displayed year is a leap year (read only)");
    // The box is read only; its handler just puts the kept state back.
    connect(leapCheckbox_, &QCheckBox::clicked, this, Guarded([this] { LeapCheckbox_Click(); }));
    info_ = new QPushButton("info", this);
    info_->setObjectName("Info");
    info_->setToolTip("Click here for Persian Calendar information");
    connect(info_, &QPushButton::clicked, this, Guarded([this] { Info_Click(); }));
    QLineEdit* dummy = AddFocusSink();

    auto* grid = new QGridLayout(this);
    grid->addWidget(thePersianDate_, 0, 0, 1, 2);
    grid->addWidget(leapCheckbox_, 1, 0);
    grid->addWidget(info_, 1, 1);
    grid->addWidget(dummy, 2, 0);

    // The start-up colours until the preferences give theirs.
    SetColor(10220253, true);
    SetColor(0, false);
    SetEventColorLabel(EventColorLabel::ThePersianDate, thePersianDate_);
    // The destructor registers nullptr under the same owner, so the grid is not left pointing at
    // this window's view after it is gone.
    Monthly::RegisterView(Monthly::PersianOwner, &view_);
}

Persian::~Persian() {
    Monthly::RegisterView(Monthly::PersianOwner, nullptr);
    SetEventColorLabel(EventColorLabel::ThePersianDate, nullptr);
}

// The epoch and Delta T flag stored here are what DayRecord compares against later, so they must
// be taken together with the record.
void Persian::Keep(persian::PersianRecord record) {
    record_ = std::move(record);
    recordKept_ = true;
    recordEpoch_ = GregorianEpoch;
    recordDeltaTOff_ = DeltaTDisabled;
}

const persian::PersianRecord& Persian::DayRecord() {
    // A record made under another day numbering or Delta T setting holds another day.
    if (!recordKept_ || record_.Fixed != Floor(CurrentMoment) || recordEpoch_ != GregorianEpoch ||
        recordDeltaTOff_ != DeltaTDisabled)
        Keep(persian::FixedToPersianRecord(CurrentMoment, false));
    return record_;
}

void Persian::Update() {
    if (SuspendUpdates > 0) return;
    // The conversion posts the day's festivals and the equinox.
    Keep(persian::FixedToPersianRecord(CurrentMoment, true));
    // reservedYear_ starts empty, so the first Update always reserves the width; after that, only
    // a change of year builds the captions again.
    if (reservedYear_ != record_.Year) {
        // The widest date of the year, every weekday with every month, so that the window keeps
        // its width from day to day.
        reservedYear_ = record_.Year;
        std::vector<std::string> dates;
        // A copy of the record with day 28, which every month has, run through 7 weekdays by 12
        // months gives 84 captions, and ReserveWidth sizes the label for them.
        persian::PersianRecord r = record_;
        r.Day = 28;
        for (r.Weekday = 0; r.Weekday < 7; ++r.Weekday)
            for (r.Month = 1; r.Month <= 12; ++r.Month) dates.push_back(persian::PersianDateCaption(r));
        ReserveWidth(thePersianDate_, dates);
    }
    thePersianDate_->setText(Q(persian::PersianDateCaption(record_)));
    leapCheckbox_->setChecked(record_.IsLeap);
}

// recordKept_ keeps the box unchecked when it is clicked before any record has been kept.
void Persian::LeapCheckbox_Click() {
    // Read only: the box shows the year, the user cannot change it.
    leapCheckbox_->setChecked(recordKept_ && record_.IsLeap);
}

// Only the date label takes the colour; the grid view reads it back from there.
void Persian::SetColor(int32_t theColor, bool background) { thePersianDate_->SetColor(background, theColor); }

// The keys PBC and PFC under Color are the ones SavePrefs writes.
void Persian::LoadPrefs() {
    SetColor(KeptColor("PBC"), true);
    SetColor(KeptColor("PFC"), false);
}

void Persian::SavePrefs() {
    KeepValue("Color", "PBC", IntSettingText(thePersianDate_->BackColor()));
    KeepValue("Color", "PFC", IntSettingText(thePersianDate_->ForeColor()));
}

void Persian::Info_Click() { AskCopyToClipboard(persian::PersianInfoText(), persian::kPersianInfoTitle); }

}  // namespace orv
