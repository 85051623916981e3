/*
 * Builds the Julian and Roman window and supplies the month grid's Julian view, whose alternate
 * converts dates with the rectifying argument off and uses Latin month and weekday names. Update
 * converts the current moment into CurrentJulianDate and CurrentRomanDate, then fills the date
 * labels, the dominical letters and the Olympiad fields from them. GetDate reuses
 * CurrentJulianDate and recomputes it only when the day has changed. The Revise and AUC boxes
 * write the shared JulianRevise and JulianUseAUC flags, which the labels and the view's year
 * numbering both read, and then ask the shell to refresh.
 */
#include "windows/julian_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdint>
#include <set>

#include "almanac/easter_comparison.h"
#include "foundation/clipboard.h"
#include "foundation/colors.h"
#include "foundation/day_numbering.h"
#include "foundation/gregorian.h"
#include "foundation/holidays.h"
#include "foundation/numeric.h"
#include "foundation/preferences_store.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "shell/fonts.h"
#include "shell/guarded_slot.h"
#include "shell/orvendal_mdi.h"
#include "shell/qt_text.h"
#include "shell/value_label.h"
#include "solar/julian_texts.h"
#include "solar/orthodox.h"
#include "solar/solar_state.h"
#include "windows/solar_report_items.h"

namespace orv {
namespace {

// Reads a kept setting as an integer. A stored value that does not parse yields 0, not the
// default.
int32_t Kept(const char* section, const char* key, const char* def) {
    return ParseLongSetting(KeptValue(section, key, def)).value_or(0);
}

// A Julian date as the month grid's views count it: AUC years while the AUC box is checked.
ViewDate ViewDateOf(const JulianRecord& r, bool allowRectify) {
    ViewDate d;
    // The rest of the view is fed AUC years while the AUC box is checked. ViewYear turns such a
    // year back into a Julian year.
    d.year = JulianUseAUC ? JulianYearToAUC(r.Year) : r.Year;
    d.month = r.Month;
    d.day = r.Day;
    // The month length uses the same allowRectify choice that the record's caller used.
    d.daysInMonth = julian::MonthLength(r.Month, isJulianLeapYear(r.Year, allowRectify, true));
    // The column is the weekday of the month's first day, because Fixed - Day + 1 steps back to
    // day 1. For example, the 10th on fixed day 100 gives the weekday of day 91.
    d.column = static_cast<int16_t>(DayOfWeek(r.Fixed - r.Day + 1));
    return d;
}

int32_t ViewYear(int32_t year) { return JulianUseAUC ? AUCToJulianYear(year) : year; }

void FillMonths(QComboBox* list, const std::string* names, int16_t month) {
    {
        // Adding the twelve names and resetting the list to no selection emit no change signals.
        // The blocker's scope ends before SelectMonthByProgram picks the month, which is 1-based,
        // while the list index is 0-based.
        const QSignalBlocker block(list);
        for (int m = 0; m < 12; ++m) list->addItem(Q(names[m]));
        list->setCurrentIndex(-1);
    }
    SelectMonthByProgram(list, month - 1);
}

// Asks the shell, through its updateStatus hook, to refresh. The click handlers call it after they
// change a shared flag.
void Refresh() { CallHook(Hooks().updateStatus); }

// The Easter-comparison item by Julian dates names the rule in force.
void CaptionEasterReport(const OrvendalMDI* mdi) {
    // With no shell, or no such item, nothing is renamed.
    if (QAction* item = mdi ? mdi->ReportItem("ReportEasterJulian") : nullptr)
        item->setText(QString("by ") + (JulianRevise ? "Revised " : "") + "&Julian dates");
}

}  // namespace

// ---- The month grid's views ------------------------------------------------------------------

template <>
ViewDate WindowView<Julian>::GetDate() {
    // r refers to the window's own record, so a recomputed date is kept for later calls. It is
    // recomputed only when the stored record is for another day.
    JulianRecord& r = window_.CurrentJulianDate;
    if (r.Fixed != Floor(CurrentMoment)) r = FixedToJulian(CurrentMoment, false, true);
    return ViewDateOf(r, true);
}

template <>
ViewDate WindowViewWithAlt<Julian>::GetDateAlt() {
    return ViewDateOf(FixedToJulian(CurrentMoment, false, false), false);
}

template <>
YearSpan WindowView<Julian>::Years(bool alt) {
    // The years as GetDate and GetDateAlt give them, AUC years while the AUC box is checked.
    const auto year = [alt](double day) { return ViewDateOf(FixedToJulian(day, false, !alt), !alt).year; };
    return {year(MinFixedDay), year(MaxFixedDay)};
}

template <>
double WindowView<Julian>::ToFixed(int32_t year, int16_t month, int16_t day) {
    // The fourth argument is true here and false in ToFixedAlt, matching the rectifying argument
    // of FixedToJulian in GetDate and GetDateAlt.
    return JulianToFixed(ViewYear(year), month, day, true, true);
}

template <>
double WindowViewWithAlt<Julian>::ToFixedAlt(int32_t year, int16_t month, int16_t day) {
    return JulianToFixed(ViewYear(year), month, day, false, true);
}

template <>
void WindowView<Julian>::SetMonthNames(QComboBox* list, int32_t) {
    // &GregorianMonths[1] hands FillMonths the twelve names starting at index 1, while LatinMonths
    // is passed from index 0.
    FillMonths(list, &GregorianMonths[1], window_.CurrentJulianDate.Month);
}

template <>
void WindowViewWithAlt<Julian>::SetMonthNamesAlt(QComboBox* list) {
    FillMonths(list, LatinMonths.data(), window_.CurrentJulianDate.Month);
}

template <>
void WindowView<Julian>::SetDayNames(std::array<std::string, 7>& full, std::array<std::string, 7>& abbrev) {
    // English names, the columns from Sunday, as in the Gregorian view.
    for (size_t i = 0; i < 7; ++i) {
        full[i] = WeekdayNames[i];
        abbrev[i] = WeekdayAbbrevs[i];
    }
}

template <>
void WindowViewWithAlt<Julian>::SetDayNamesAlt(std::array<std::string, 7>& full, std::array<std::string, 7>& abbrev) {
    for (size_t i = 0; i < 7; ++i) {
        full[i] = LatinWeekdays[i];
        abbrev[i] = LatinWeekdays[i].substr(0, 3);
    }
}

template <>
std::array<int32_t, 2> WindowView<Julian>::Colors(bool alt) const {
    // alt selects the Roman date label's colours; otherwise the Julian date label's colours are
    // used.
    const ValueLabel* label = alt ? window_.theRomanDate() : window_.theJulianDate();
    return {label->BackColor(), label->ForeColor()};
}

// ---- The window --------------------------------------------------------------------------------

Julian::Julian(OrvendalMDI* mdi) : CalendarWindow(mdi, "Julian", "Julian and Roman") {
    theJulianDate_ = AddValueLabel("TheJulianDate", "");
    SetColorSample(theJulianDate_);
    // Placeholder text, replaced by the first Update.
    theJulianDate_->setText("set by code");
    theRomanDate_ = AddValueLabel("TheRomanDate", "Roman date");
    dominical_ = AddValueLabel("Dominical", "Dominical Letter(s) for this Julian Year");
    dominical_->setTag("Julian Dominical Letter(s)");
    olympiadLabel_ = AddValueLabel("OlympiadLabel", "");
    olympiadLabel_->setText("Olympiad");
    olympiadCycleDecimal_ = AddValueLabel("OlympiadCycleDecimal", "Olympiad Cycle Number");
    olympiadYearDecimal_ = AddValueLabel("OlympiadYearDecimal", "Year# in Olympiad Cycle");
    olympiadCycleRoman_ = AddValueLabel("OlympiadCycleRoman", "Olympiad Cycle (Roman numerals)");
    olympiadYearRoman_ = AddValueLabel("OlympiadYearRoman", "Year# in Olympiad Cycle (Roman numerals)");
    // ReserveDateWidths measures the Roman date with this label font.
    const QFont roman = ProgramFont("Times New Roman");
    for (ValueLabel* l : {theRomanDate_, olympiadCycleRoman_, olympiadYearRoman_}) l->setFont(roman);
    // Only the two date labels pick colours.
    for (ValueLabel* l : {dominical_, olympiadLabel_, olympiadCycleDecimal_, olympiadYearDecimal_, olympiadCycleRoman_,
                          olympiadYearRoman_})
        l->picksColors = false;
    // Clicking the Olympiad caption copies its tooltip. Clicking either number of a pair copies
    // that pair's tooltips and captions through CopyOlympiad.
    olympiadLabel_->onClick = [this] { CopyToClipboard(olympiadLabel_->ToolTip()); };
    olympiadCycleDecimal_->onClick = [this] { CopyOlympiad(olympiadCycleDecimal_, olympiadYearDecimal_); };
    olympiadYearDecimal_->onClick = [this] { CopyOlympiad(olympiadCycleDecimal_, olympiadYearDecimal_); };
    olympiadCycleRoman_->onClick = [this] { CopyOlympiad(olympiadCycleRoman_, olympiadYearRoman_); };
    olympiadYearRoman_->onClick = [this] { CopyOlympiad(olympiadCycleRoman_, olympiadYearRoman_); };

    revise_ = new QCheckBox("Revise", this);
    revise_->setObjectName("Revise");
    revise_->setToolTip("Use Revised Julian leap rule (leap 2nd and 6th century years per 900 years)");
    // Both boxes start from the shared flags, and LoadPrefs later sets them from the preferences.
    revise_->setChecked(JulianRevise);
    connect(revise_, &QCheckBox::clicked, this, Guarded([this] { Revise_Click(); }));
    useAUC_ = new QCheckBox("AUC", this);
    useAUC_->setObjectName("UseAUC");
    useAUC_->setChecked(JulianUseAUC);
    connect(useAUC_, &QCheckBox::clicked, this, Guarded([this] { UseAUC_Click(); }));
    info_ = new QPushButton("info", this);
    info_->setObjectName("Info");
    info_->setToolTip("Click here for Julian and Roman calendar information");
    connect(info_, &QPushButton::clicked, this, Guarded([this] { Info_Click(); }));
    QLineEdit* dummy = AddFocusSink();

    auto* grid = new QGridLayout(this);
    grid->addWidget(theJulianDate_, 0, 0, 1, 4);
    grid->addWidget(theRomanDate_, 1, 0, 1, 4);
    grid->addWidget(dominical_, 2, 0);
    grid->addWidget(revise_, 2, 1);
    grid->addWidget(useAUC_, 2, 2);
    grid->addWidget(info_, 2, 3);
    grid->addWidget(olympiadLabel_, 3, 0);
    grid->addWidget(olympiadCycleDecimal_, 3, 1);
    grid->addWidget(olympiadYearDecimal_, 3, 2);
    grid->addWidget(olympiadCycleRoman_, 4, 1);
    grid->addWidget(olympiadYearRoman_, 4, 2);
    grid->addWidget(dummy, 5, 0);

    // These default colours are the same values LoadPrefs falls back to (JBC 14671871, JFC 0).
    SetColor(14671871, true);
    SetColor(0, false);
    SetAUC();
    SetEventColorLabel(EventColorLabel::TheJulianDate, theJulianDate_);
    SetEventColorLabel(EventColorLabel::TheRomanDate, theRomanDate_);
    Monthly::RegisterView(Monthly::JulianOwner, &view_);
    // The Orthodox Easter jump is registered only when there is a shell.
    if (mdi_) mdi_->SetWindowJump("Orthodox Easter", [](int16_t dir) { JumpOrthoEaster(dir); });
    ConnectEasterComparison(mdi_, kEasterByJulian);
}

Julian::~Julian() {
    // The view and both event-colour labels are unregistered so that nothing keeps pointers to
    // this window's widgets.
    Monthly::RegisterView(Monthly::JulianOwner, nullptr);
    SetEventColorLabel(EventColorLabel::TheJulianDate, nullptr);
    SetEventColorLabel(EventColorLabel::TheRomanDate, nullptr);
}

void Julian::Update() {
    if (SuspendUpdates > 0) return;
    const std::string title = JulianCalendarTitle();
    theJulianDate_->setToolTip(Q(title + " date"));
    // The caption gets JulianGregDiff only while AUC is off; with AUC on it gets 0.
    setWindowTitle(Q(julian::WindowCaption(title, JulianUseAUC, JulianUseAUC ? 0 : JulianGregDiff(CurrentMoment))));
    // The conversions post the day's Orthodox observances and Roman reference day.
    CurrentJulianDate = FixedToJulian(CurrentMoment, true, true);
    CurrentRomanDate = FixedToRoman(CurrentMoment, true);
    // Widths are reserved before the new text is set, and they are recomputed only when the year,
    // Revise or AUC changes.
    ReserveDateWidths(CurrentJulianDate.Year);
    theJulianDate_->setText(Q(std::string(" ").append(JulianDateString(CurrentJulianDate))));
    dominical_->setText(Q(DominicalLetters(CurrentJulianDate.Year)));
    CurrentOlympiad = JulianToOlympiad(CurrentJulianDate);
    // SetOSY reads CurrentJulianDate.Year, so it must follow the conversion above.
    SetOSY();
    SetAUC();
    const int32_t year = CurrentJulianDate.Year;
    // Olympiad numbers show only for a positive cycle in years up to 394 or from 1896 onward. A
    // year such as 1000, or a cycle of 0 or less, clears all four fields.
    if (CurrentOlympiad.Cycle > 0 && (year <= 394 || year >= 1896)) {
        olympiadCycleDecimal_->setText(QString::number(CurrentOlympiad.Cycle));
        olympiadYearDecimal_->setText(QString::number(CurrentOlympiad.YearInCycle));
        olympiadCycleRoman_->setText(Q(DecimalToRoman(CurrentOlympiad.Cycle, " BC", "")));
        olympiadYearRoman_->setText(Q(DecimalToRoman(CurrentOlympiad.YearInCycle, " BC", "")));
    } else {
        for (ValueLabel* l : {olympiadCycleDecimal_, olympiadYearDecimal_, olympiadCycleRoman_, olympiadYearRoman_})
            l->clear();
    }
    // The month grid's Julian entry takes the current title, but only when a Monthly window
    // exists.
    if (auto* grid = dynamic_cast<Monthly*>(Windows().monthly)) grid->ChangeCalendarName(Monthly::JulianEntry, title);
    theRomanDate_->setText(Q(std::string(" ").append(RomanDateString(CurrentRomanDate))));
}

void Julian::ReserveDateWidths(int32_t year) {
    // For example, year 2024 with Revise on and AUC off gives the key "2024R". A key equal to the
    // last one returns at once.
    const std::string key = std::to_string(year) + (JulianRevise ? "R" : "") + (JulianUseAUC ? "A" : "");
    if (key == reservedFor_) return;
    reservedFor_ = key;
    // A Roman date is its weekday, its day and month, and its year's numeral; which weekday falls
    // on the longest day text changes with the year, and the numeral's width from one year to the
    // next by more than the days of a year do. The date label is held at the widest weekday, the
    // widest day and month of four years (a leap year among them) and the widest numeral of the
    // century around the year, so that the frame keeps its width as the moment moves through the
    // years.
    const QFontMetrics roman(theRomanDate_->font());
    const auto widest = [&roman](const auto& texts) {
        std::string best;
        int bestWidth = -1;
        for (const std::string& t : texts)
            if (const int w = roman.horizontalAdvance(QString::fromStdString(t)); w > bestWidth) {
                bestWidth = w;
                best = t;
            }
        return best;
    };
    std::vector<std::string> numerals;
    // century is the year rounded down to a multiple of 100 with a non-negative remainder: 2024
    // gives 2000 and -44 gives -100. The loop then takes 101 numerals, from century to
    // century+100, computed in 64 bits and clamped to the int32 range.
    const int64_t century = year - ((year % 100) + 100) % 100;
    for (int64_t y = std::max<int64_t>(century, INT32_MIN); y <= std::min<int64_t>(century + 100, INT32_MAX); ++y)
        numerals.push_back(JulianYearString(static_cast<int32_t>(y), true));
    const std::string weekday = widest(LatinWeekdays);
    const std::string numeral = widest(numerals);
    std::vector<std::string> dates;
    std::set<std::string> romanDays;
    // The year's first day is clamped to MinFixedDay. The 367 days from it include a leap year's
    // last day, and last is clamped to MaxFixedDay.
    const double first = std::max<double>(JulianToFixed(year, 1, 1, true, true), MinFixedDay);
    const double last = std::min<double>(first + 366, MaxFixedDay);
    for (double d = first; d <= last; ++d) dates.push_back(std::string(" ").append(JulianDateString(FixedToJulian(d, false, true))));
    for (double d = first; d <= std::min<double>(first + 4 * 366, MaxFixedDay); ++d) {
        const RomanRecord r = FixedToRoman(d, false);
        const std::string text = RomanDateString(r);
        // Each Roman text is cut by the lengths of its weekday and its year numeral, and only the
        // day-and-month middle is kept. A text shorter than the two together is skipped, and the
        // set drops duplicates.
        const size_t head = LatinWeekdays[DayOfWeek(r.Fixed)].size();
        const size_t tail = JulianYearString(r.Year, true).size();
        if (text.size() >= head + tail) romanDays.insert(text.substr(head, text.size() - head - tail));
    }
    std::vector<std::string> romanDates;
    // Each candidate joins the widest weekday and the widest numeral to one day-and-month text,
    // and ReserveWidth receives all of them.
    for (const std::string& day : romanDays) romanDates.push_back(" " + weekday + day + numeral);
    ReserveWidth(theJulianDate_, dates);
    ReserveWidth(theRomanDate_, romanDates);
}

void Julian::SetOSY() {
    // From 1896 the tooltips count from 1896; earlier years count from OlympiadStart. They are
    // rebuilt only on the first call or when that start changes.
    const int32_t start = CurrentJulianDate.Year >= 1896 ? 1896 : OlympiadStart;
    if (olympiadTipsSet_ && start == olympiadTipStart_) return;
    const julian::OlympiadTips tips = julian::OlympiadToolTips(start);
    olympiadLabel_->setToolTip(Q(tips.label));
    olympiadCycleDecimal_->setToolTip(Q(tips.cycleDecimal));
    olympiadCycleRoman_->setToolTip(Q(tips.cycleRoman));
    olympiadTipStart_ = start;
    olympiadTipsSet_ = true;
}

void Julian::SetAUC() { useAUC_->setToolTip(Q(julian::AUCToolTip(YearRomeFounded))); }

void Julian::CopyOlympiad(const ValueLabel* cycle, const ValueLabel* year) {
    // The copied text is the two tooltips, then the two captions, in the form "cycle tip, year
    // tip: cycle, year".
    CopyToClipboard(cycle->ToolTip() + ", " + year->ToolTip() + ": " + cycle->Caption() + ", " + year->Caption());
}

void Julian::Revise_Click() {
    JulianRevise = revise_->isChecked();
    // The Easter comparison item is renamed before the refresh so that the menu names the rule now
    // in force.
    CaptionEasterReport(mdi_);
    Refresh();
}

void Julian::UseAUC_Click() {
    JulianUseAUC = useAUC_->isChecked();
    CallHook(Hooks().takeFocus);
    Refresh();
}

void Julian::Info_Click() {
    AskCopyToClipboard(julian::InfoText(JulianRevise, Floor(CurrentMoment), FixedToday(), JulianGregDiff(CurrentMoment)),
                       julian::InfoTitle(JulianRevise));
}

void Julian::SetColor(int32_t theColor, bool background) {
    for (ValueLabel* l : {theJulianDate_, olympiadCycleDecimal_, olympiadYearDecimal_}) l->SetColor(background, theColor);
    // The Roman date and its numerals in a darker shade.
    const int32_t darker = SaturateColor(theColor, 48);
    for (ValueLabel* l : {theRomanDate_, olympiadCycleRoman_, olympiadYearRoman_}) l->SetColor(background, darker);
}

void Julian::LoadPrefs() {
    // A stored 1 checks a box; any other value, or one that does not parse, leaves it unchecked.
    // The flags are copied from the boxes because setChecked does not emit clicked.
    revise_->setChecked(Kept("Item", "Rectify", "0") == 1);
    useAUC_->setChecked(Kept("Item", "UseAUC", "0") == 1);
    JulianRevise = revise_->isChecked();
    JulianUseAUC = useAUC_->isChecked();
    CaptionEasterReport(mdi_);
    // RBC and RFC, which SavePrefs writes, are not read here. The Roman colours come from
    // SetColor's darker shade of JBC and JFC.
    SetColor(Kept("Color", "JBC", "14671871"), true);
    SetColor(Kept("Color", "JFC", "0"), false);
    SetAUC();
    // SetOSY does nothing when the tooltips already match the current start.
    SetOSY();
}

void Julian::SavePrefs() {
    KeepValue("Item", "Rectify", IntSettingText(revise_->isChecked() ? 1 : 0));
    KeepValue("Item", "UseAUC", IntSettingText(useAUC_->isChecked() ? 1 : 0));
    KeepValue("Color", "JBC", IntSettingText(theJulianDate_->BackColor()));
    KeepValue("Color", "JFC", IntSettingText(theJulianDate_->ForeColor()));
    KeepValue("Color", "RBC", IntSettingText(theRomanDate_->BackColor()));
    KeepValue("Color", "RFC", IntSettingText(theRomanDate_->ForeColor()));
}

}  // namespace orv
