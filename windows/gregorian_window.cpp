/*
 * Builds and runs the Gregorian and ISO window and gives the month grid both numberings: the plain
 * view uses Gregorian months with weeks from Sunday, the alternate one uses ISO groups with weeks
 * from Monday. Update converts CurrentMoment into the shared CurrentGregorianDate and
 * CurrentISODate, fills the labels from them, sets the Easter comparison menu and posts the ISO
 * event. The cycle-copy click reads CurrentGregorianDate, so it reflects the last Update. Label
 * widths are reserved from every day of the displayed year whenever the year changes, and the
 * dominical letters are cached for the last year asked. Colours go to the Gregorian labels and,
 * derived, to the ISO date, and both pairs are saved.
 */
#include "windows/gregorian_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "almanac/easter_comparison.h"
#include "foundation/clipboard.h"
#include "foundation/colors.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/holidays.h"
#include "foundation/month_grid.h"
#include "foundation/preferences_store.h"
#include "foundation/state.h"
#include "shell/guarded_slot.h"
#include "shell/orvendal_mdi.h"
#include "shell/qt_text.h"
#include "shell/value_label.h"
#include "solar/gregorian_texts.h"
#include "solar/solar_state.h"
#include "windows/solar_report_items.h"

namespace orv {

// ---- The month grid's views ------------------------------------------------------------------

template <>
ViewDate WindowView<const Gregorian>::GetDate() { return GregorianViewDate(CurrentMoment); }

template <>
double WindowView<const Gregorian>::ToFixed(int32_t year, int16_t month, int16_t day) {
    return GregorianViewToFixed(year, month, day);
}

template <>
void WindowView<const Gregorian>::SetMonthNames(QComboBox* list, int32_t) {
    {
        const QSignalBlocker block(list);
        // Only entries 1 to 12 of GregorianMonths are read. The selection is cleared so that
        // choosing the month below counts as a change.
        for (int m = 1; m <= 12; ++m) list->addItem(Q(GregorianMonths[static_cast<size_t>(m)]));
        list->setCurrentIndex(-1);
    }
    // The displayed month becomes the index: month 3 selects index 2.
    SelectMonthByProgram(list, GetDate().month - 1);
}

template <>
void WindowView<const Gregorian>::SetDayNames(std::array<std::string, 7>& full, std::array<std::string, 7>& abbrev) {
    // The columns start on Sunday.
    for (size_t i = 0; i < 7; ++i) {
        full[i] = WeekdayNames[i];
        abbrev[i] = WeekdayAbbrevs[i];
    }
}

template <>
ViewDate WindowViewWithAlt<const Gregorian>::GetDateAlt() { return ISOViewDate(CurrentMoment); }

template <>
YearSpan WindowView<const Gregorian>::Years(bool alt) {
    // Each limit's year is taken in the numbering the grid shows, because near New Year an ISO
    // year can differ from the Gregorian one: a day in late December may already fall in the next
    // ISO year.
    const auto year = [alt](double day) { return (alt ? ISOViewDate(day) : GregorianViewDate(day)).year; };
    return {year(MinFixedDay), year(MaxFixedDay)};
}

template <>
double WindowViewWithAlt<const Gregorian>::ToFixedAlt(int32_t year, int16_t month, int16_t day) {
    return ISOViewToFixed(year, month, day);
}

template <>
void WindowViewWithAlt<const Gregorian>::SetMonthNamesAlt(QComboBox* list) {
    {
        const QSignalBlocker block(list);
        for (const std::string& name : ISOGroupNames()) list->addItem(Q(name));
        list->setCurrentIndex(-1);
    }
    SelectMonthByProgram(list, ISOViewDate(CurrentMoment).month - 1);
}

template <>
void WindowViewWithAlt<const Gregorian>::SetDayNamesAlt(std::array<std::string, 7>& full,
                                                        std::array<std::string, 7>& abbrev) {
    // The columns run from Monday to Sunday.
    for (size_t i = 0; i < 7; ++i) {
        // Column i takes entry i + 1, so the first column gets the name after the Sunday entry 0.
        full[i] = WeekdayNames[i + 1];
        abbrev[i] = WeekdayAbbrevs[i + 1];
    }
}

template <>
std::array<int32_t, 2> WindowView<const Gregorian>::Colors(bool alt) const {
    // In the ISO numbering, the grid takes the ISO date's colours.
    const ValueLabel* label = alt ? window_.theISOdate() : window_.gregorianDate();
    return {label->BackColor(), label->ForeColor()};
}

// ---- The window --------------------------------------------------------------------------------

Gregorian::Gregorian(OrvendalMDI* mdi) : CalendarWindow(mdi, "Gregorian", "Gregorian and ISO") {
    gregorianDate_ = AddValueLabel("GregorianDate", "Gregorian date");
    SetColorSample(gregorianDate_);
    dayNumInGregYear_ = AddValueLabel("DayNumInGregYear", "Gregorian day + remaining = year length");
    dominical_ = AddValueLabel("Dominical", "Dominical Letter(s) for this Gregorian Year");
    gregCycleInfo_ = AddValueLabel("GregCycleInfo", "Click to copy cycle information to clipboard");
    theISOdate_ = AddValueLabel("TheISOdate", "ISO date (International Organization for Standardization)");
    isoOrdinalDay_ = AddValueLabel("isoOrdinalDay", "ISO day + remaining = year length");
    for (ValueLabel* l : {dayNumInGregYear_, dominical_, isoOrdinalDay_}) l->picksColors = false;
    // Each passes the caption without a fixed number of leading characters: 14 for the Gregorian
    // day, 8 for the ISO day.
    dayNumInGregYear_->onClick = [this] { CopyLabelText(*dayNumInGregYear_, dayNumInGregYear_->Caption().substr(14)); };
    isoOrdinalDay_->onClick = [this] { CopyLabelText(*isoOrdinalDay_, isoOrdinalDay_->Caption().substr(8)); };
    gregCycleInfo_->onClick = [this] { GregCycleInfo_Click(); };

    infoGreg_ = new QPushButton("Gregorian info", this);
    infoGreg_->setObjectName("InfoGreg");
    infoGreg_->setToolTip("Click here for Gregorian Calendar information");
    connect(infoGreg_, &QPushButton::clicked, this, Guarded([this] { InfoGreg_Click(); }));
    isoInfo_ = new QPushButton("ISO info", this);
    isoInfo_->setObjectName("isoInfo");
    isoInfo_->setToolTip("Click here for ISO Calendar information");
    connect(isoInfo_, &QPushButton::clicked, this, Guarded([this] { isoInfo_Click(); }));
    QLineEdit* dummy = AddFocusSink();

    auto* grid = new QGridLayout(this);
    grid->addWidget(gregorianDate_, 0, 0, 1, 2);
    grid->addWidget(dayNumInGregYear_, 1, 0);
    grid->addWidget(dominical_, 1, 1);
    grid->addWidget(gregCycleInfo_, 2, 0, 1, 2);
    grid->addWidget(theISOdate_, 3, 0);
    grid->addWidget(isoOrdinalDay_, 3, 1);
    grid->addWidget(infoGreg_, 4, 0);
    grid->addWidget(isoInfo_, 4, 1);
    grid->addWidget(dummy, 5, 0);

    // The start-up colours until the preferences give theirs.
    SetColor(12642289, true);
    SetColor(0, false);
    SetEventColorLabel(EventColorLabel::GregorianDate, gregorianDate_);
    Monthly::RegisterView(Monthly::GregorianOwner, &view_);
    // The Easter comparison items are connected with the Gregorian choice of comparison.
    ConnectEasterComparison(mdi_, kEasterByGregorian);
}

// Unregisters the view and the colour label so that neither outlives the window.
Gregorian::~Gregorian() {
    Monthly::RegisterView(Monthly::GregorianOwner, nullptr);
    SetEventColorLabel(EventColorLabel::GregorianDate, nullptr);
}

void Gregorian::Update() {
    if (SuspendUpdates > 0) return;
    // The holiday search of the conversion posts the day's holidays and movable feasts.
    CurrentGregorianDate = FixedToGregorian(CurrentMoment, true);
    const GregorianRecord& g = CurrentGregorianDate;
    // The widths are reserved only when the year changes, because reserving walks every day of the
    // year.
    if (reservedYear_ != g.Year) ReserveDateWidths(g.Year);
    gregorianDate_->setText(Q(std::string(" ").append(GregorianDateLongString(g))));
    dayNumInGregYear_->setText(Q(gregorian::DayOfYearText(g)));
    dominical_->setText(Q(DominicalLetters(g.Year)));
    // The Easter comparison menu is captioned and enabled only for years from 1; for earlier years
    // it is disabled and keeps its caption.
    if (g.Year >= 1 && mdi_)
        if (auto* easter = mdi_->menu("EasterCompare")) {
            easter->menuAction()->setText(Q(gregorian::EasterCompareCaption(g.Year)));
            easter->menuAction()->setEnabled(true);
        }
    if (g.Year < 1 && mdi_)
        if (auto* easter = mdi_->menu("EasterCompare")) easter->menuAction()->setEnabled(false);
    gregCycleInfo_->setText(Q(gregorian::CycleText(g.Year)));

    CurrentISODate = FixedToISO(CurrentMoment);
    const std::string isoDate = ISODateString(CurrentISODate);
    theISOdate_->setText(Q(" " + isoDate));
    isoOrdinalDay_->setText(Q(gregorian::ISODayOfYearText(CurrentISODate)));
    std::string running;  // the window keeps no running text across its events
    EventsAdd("ISO", isoDate, running, gregorian::ISOEvent(CurrentISODate), *theISOdate_);
}

void Gregorian::ReserveDateWidths(int32_t year) {
    reservedYear_ = year;
    std::vector<std::string> dates, days, isoDates, isoDays;
    // The walk is clamped to MinFixedDay and MaxFixedDay, so a boundary year reserves only its
    // supported days; next is exclusive, hence MaxFixedDay + 1 to include the last day.
    const double first = std::max<double>(GregorianToFixed(year, 1, 1), MinFixedDay);
    const double next = std::min<double>(GregorianToFixed(year + 1, 1, 1), MaxFixedDay + 1.0);
    // Each day adds four texts, one per label: 365 or 366 of each in a full year.
    for (double d = first; d < next; ++d) {
        const GregorianRecord g = FixedToGregorian(d, false);
        dates.push_back(std::string(" ").append(GregorianDateLongString(g)));
        days.push_back(gregorian::DayOfYearText(g));
        const ISORecord iso = FixedToISO(d);
        isoDates.push_back(std::string(" ").append(ISODateString(iso)));
        isoDays.push_back(gregorian::ISODayOfYearText(iso));
    }
    ReserveWidth(gregorianDate_, dates);
    ReserveWidth(dayNumInGregYear_, days);
    ReserveWidth(theISOdate_, isoDates);
    ReserveWidth(isoOrdinalDay_, isoDays);
}

std::string Gregorian::DominicalLetters(int32_t year) {
    // A flag, not a sentinel year, marks the first call, so any year, year 0 included, can be the
    // cached one.
    if (!dominicalKnown_ || year != dominicalYear_) {
        dominicalLetters_ = gregorian::DominicalLetters(year);
        dominicalYear_ = year;
        dominicalKnown_ = true;
    }
    return dominicalLetters_;
}

// Only the date and cycle labels take the colour; the day-count and dominical labels keep theirs.
void Gregorian::SetColor(int32_t theColor, bool background) {
    gregorianDate_->SetColor(background, theColor);
    gregCycleInfo_->SetColor(background, theColor);
    // The ISO date in a darker shade.
    theISOdate_->SetColor(background, SaturateColor(theColor, 48));
}

void Gregorian::LoadPrefs() {
    // The ISO colours are derived through SetColor, so SavePrefs writes IBC and IFC but they are
    // not read here.
    SetColor(KeptColor("GBC"), true);
    SetColor(KeptColor("GFC"), false);
}

void Gregorian::SavePrefs() {
    KeepValue("Color", "GBC", IntSettingText(gregorianDate_->BackColor()));
    KeepValue("Color", "GFC", IntSettingText(gregorianDate_->ForeColor()));
    KeepValue("Color", "IBC", IntSettingText(theISOdate_->BackColor()));
    KeepValue("Color", "IFC", IntSettingText(theISOdate_->ForeColor()));
}

void Gregorian::GregCycleInfo_Click() {
    // Builds the copy from the window title, the year of the last Update's CurrentGregorianDate
    // and the caption shown.
    CopyToClipboard(gregorian::CycleCopyText(windowTitle().toStdString(), CurrentGregorianDate.Year,
                                             gregCycleInfo_->Caption()));
}

void Gregorian::InfoGreg_Click() { AskCopyToClipboard(gregorian::GregorianInfoText(), gregorian::kGregorianInfoTitle); }

void Gregorian::isoInfo_Click() { AskCopyToClipboard(gregorian::ISOInfoText(), gregorian::kISOInfoTitle); }

}  // namespace orv
