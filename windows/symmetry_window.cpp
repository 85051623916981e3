/*
 * Builds the Symmetry calendar window, with its status grid and controls, and fills in the month
 * grid's view for it. Most of its state lives in shared globals, namely SymControls, SymLeapRule,
 * SymQuarterStructure and CurrentSymDate, which the solar functions also change. Each handler
 * writes the chosen control value into SymControls, calls the matching library function, and then
 * redraws through ShowControls or SetSymTitle. The constructor installs lambdas in SymHooks so the
 * library can call back into the window, and the destructor resets them. Update renews
 * CurrentSymDate and fills the date, the 4 by 5 status grid, the mean year and the cycle line.
 */
#include "windows/symmetry_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

#include "almanac/easter_comparison.h"
#include "astro/seasons.h"
#include "foundation/clipboard.h"
#include "foundation/colors.h"
#include "foundation/holidays.h"
#include "foundation/numeric.h"
#include "foundation/preferences_store.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "platform/platform.h"
#include "shell/guarded_slot.h"
#include "shell/orvendal_mdi.h"
#include "shell/qt_text.h"
#include "shell/time_astro.h"
#include "shell/value_label.h"
#include "solar/persian.h"
#include "solar/solar_state.h"
#include "solar/symmetry_dates.h"
#include "solar/symmetry_info.h"
#include "solar/symmetry_jumps.h"
#include "solar/symmetry_leap_report.h"
#include "solar/symmetry_rules.h"
#include "solar/symmetry_texts.h"
#include "solar/symmetry_view.h"
#include "windows/solar_report_items.h"

namespace orv {
namespace {

// Reads a flag saved under Item: a missing key yields the default's own text, and text that does
// not parse also falls back to def.
bool KeptFlag(const char* key, bool def) {
    return ParseFlagSetting(KeptValue("Item", key, FlagSettingText(def))).value_or(def);
}

// The Previous and Next items of the Symmetry jumps.
constexpr const char* kLeapWeekItem = "Leap Week";
// These names key both SetWindowJump and OrvendalMDI::JumpItemIndex, so the same text has to serve
// both.
constexpr const char* kNewYearItem = "Sym New Year Moment";
constexpr const char* kLeapCycleItem = "Sym Leap Cycle";
constexpr const char* kFixedEasterItem = "Fixed Easter";

// Status-grid column widths in twips (15 twips a pixel at 96 DPI): the least each column gets.
constexpr int kColumnTwips[5] = {860, 720, 640, 820, 1100};

}  // namespace

// ---- The month grid's view ---------------------------------------------------------------------

template <>
ViewDate WindowView<const Symmetry>::GetDate() { return SymmetryViewDate(); }

template <>
double WindowView<const Symmetry>::ToFixed(int32_t year, int16_t month, int16_t day) {
    return SymmetryViewToFixed(year, month, day);
}

// Both grid limits are converted afresh on every call; nothing is cached.
template <>
YearSpan WindowView<const Symmetry>::Years(bool) { return {FixedToSymYear(MinFixedDay), FixedToSymYear(MaxFixedDay)}; }

template <>
void WindowView<const Symmetry>::SetMonthNames(QComboBox* list, int32_t year) {
    // The list is cleared first because its names are rebuilt for the given year; the selection
    // then goes to SymMonthListIndex for that count of names.
    const std::vector<std::string> names = SymMonthNameList(year);
    {
        const QSignalBlocker block(list);
        list->clear();
        for (const std::string& name : names) list->addItem(Q(name));
        list->setCurrentIndex(-1);
    }
    SelectMonthByProgram(list, SymMonthListIndex(names.size()));
}

template <>
void WindowView<const Symmetry>::SetDayNames(std::array<std::string, 7>& full, std::array<std::string, 7>& abbrev) {
    SymDayNames(full, abbrev);
}

template <>
std::array<int32_t, 2> WindowView<const Symmetry>::Colors(bool) const {
    // The grid's Symmetry colours follow the date label.
    const ValueLabel* label = window_.symmetryDateBox();
    return {label->BackColor(), label->ForeColor()};
}

// ---- The window --------------------------------------------------------------------------------

Symmetry::Symmetry(OrvendalMDI* mdi) : CalendarWindow(mdi, "Symmetry", "Symmetry454") {
    symmetryDateBox_ = AddValueLabel("SymmetryDateBox", "Symmetry454 date");
    SetColorSample(symmetryDateBox_);
    symCycleInfo_ = AddValueLabel("SymCycleInfo", "Click to copy cycle information to clipboard");
    symCycleInfo_->onClick = [this] { SymCycleInfo_Click(); };

    // The four rows and five columns are filled by Update from SymStatusGrid; with the headers
    // hidden and editing off, the table reads as a plain block of text.
    symStatusGrid_ = new QTableWidget(4, 5, this);
    symStatusGrid_->setObjectName("SymStatusGrid");
    symStatusGrid_->horizontalHeader()->hide();
    symStatusGrid_->verticalHeader()->hide();
    symStatusGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    symStatusGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    symStatusGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab moves on to the next control, as from any other: a table walking its cells by Tab
    // wraps round and never lets a keyboard user out.
    symStatusGrid_->setTabKeyNavigation(false);
    symStatusGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    symStatusGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < 5; ++c) {
        // Each column starts at its designed width in whole pixels, e.g. 860 / 15 = 57 under
        // integer division.
        symStatusGrid_->setColumnWidth(c, kColumnTwips[c] / 15);
        for (int r = 0; r < 4; ++r) {
            auto* item = new QTableWidgetItem();
            item->setTextAlignment(c == 0 ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignCenter);
            symStatusGrid_->setItem(r, c, item);
        }
    }
    // 260 / 15 gives 17 pixels per row, a floor that FitStatusGrid can only raise.
    for (int r = 0; r < 4; ++r) symStatusGrid_->setRowHeight(r, 260 / 15);
    FitStatusGrid();
    // A single click copies that row's sentence, and a double click picks the background colour.
    connect(symStatusGrid_, &QTableWidget::cellClicked, this, Guarded([this](int row, int) { SymStatusGrid_Click(row); }));
    connect(symStatusGrid_, &QTableWidget::cellDoubleClicked, this, Guarded([this](int, int) { PickBackgroundColor(); }));
    // Mouse events of a scroll area land on its viewport rather than on the table, so the filter
    // goes there; eventFilter turns a right-button release into a foreground-colour pick.
    symStatusGrid_->viewport()->installEventFilter(this);
    // The keys that step the day are the time panel's, as in the other windows; the grid keeps
    // those the panel leaves (Left and Right move along a row).
    HandKeysToTimePanelFirst(symStatusGrid_);

    meanYearLabel_ = new QLabel("Mean Year Length =", this);
    meanYearLabel_->setObjectName("MeanYearLabel");
    fixedMeanYear_ = AddValueLabel("FixedMeanYear", "Calendar Mean Year Length (days)");
    // The value takes no part in colour picks; a click on it goes to MeanYear_Click.
    fixedMeanYear_->picksColors = false;
    fixedMeanYear_->onClick = [this] { MeanYear_Click(); };
    // The caption is a plain QLabel, so its clicks reach MeanYear_Click only through eventFilter.
    meanYearLabel_->installEventFilter(this);

    leapCheckbox_ = new QCheckBox("Leap", this);
    leapCheckbox_->setObjectName("LeapCheckbox");
    leapCheckbox_->setToolTip("If checkmarked, indicates that the displayed year is a leap year (read only)");
    // Any click resets the box to the current record's leap state.
    connect(leapCheckbox_, &QCheckBox::clicked, this, Guarded([this] { leapCheckbox_->setChecked(CurrentSymDate.IsLeap); }));

    leapChoice_ = new QComboBox(this);
    leapChoice_->setObjectName("LeapChoice");
    leapChoice_->setToolTip("Choose the desired Leap Rule");
    // activated fires only on a user's choice, not on setCurrentIndex, so the selection that
    // ShowControls makes does not call back in.
    connect(leapChoice_, &QComboBox::activated, this, Guarded([this](int index) { LeapChoice_Click(index); }));
    infoLeapRule_ = new QPushButton("Leap Rule", this);
    infoLeapRule_->setObjectName("InfoLeapRule");
    connect(infoLeapRule_, &QPushButton::clicked, this, Guarded([this] { InfoLeapRule_Click(); }));

    startOnLabel_ = new QLabel("Start On:", this);
    startOnLabel_->setObjectName("StartOnLabel");
    symStartOn_ = new QComboBox(this);
    symStartOn_->setObjectName("SymStartOn");
    symStartOn_->setToolTip("Choose the Weekday to start every Quarter");
    // The items follow WeekdayNames order, so the index that SymStartOn_Click receives is the
    // weekday number.
    for (size_t w = 0; w < 7; ++w) symStartOn_->addItem(Q(WeekdayNames[w]));
    connect(symStartOn_, &QComboBox::activated, this, Guarded([this](int index) { SymStartOn_Click(index); }));

    symMonths_ = new QGroupBox("Quarters: ", this);
    symMonths_->setObjectName("SymMonths");
    // Clicks on the group's title or frame reach SymMonths_Click through eventFilter.
    symMonths_->installEventFilter(this);
    zur454_ = new QRadioButton("4+5+4", symMonths_);
    zur454_->setObjectName("Zur454");
    sym010_ = new QRadioButton("30+31+30", symMonths_);
    sym010_->setObjectName("Sym010");
    auto* quarters = new QHBoxLayout(symMonths_);
    quarters->addWidget(zur454_);
    quarters->addWidget(sym010_);
    // true stands for weeks per month, false for days; ShowControls replaces both captions with
    // those of the current structure.
    connect(zur454_, &QRadioButton::clicked, this, Guarded([this] { Layout_Click(true); }));
    connect(sym010_, &QRadioButton::clicked, this, Guarded([this] { Layout_Click(false); }));

    infoSymCal_ = new QPushButton("Symmetry454 info", this);
    infoSymCal_->setObjectName("InfoSymCal");
    connect(infoSymCal_, &QPushButton::clicked, this, Guarded([this] { InfoSymCal_Click(); }));
    symSoupMix_ = new QCheckBox("Experiment", this);
    symSoupMix_->setObjectName("SymSoupMix");
    connect(symSoupMix_, &QCheckBox::clicked, this, Guarded([this] { SymSoupMix_Click(); }));
    QLineEdit* dummy = AddFocusSink();

    auto* grid = new QGridLayout(this);
    grid->addWidget(symmetryDateBox_, 0, 0, 1, 3);
    grid->addWidget(symCycleInfo_, 0, 3, 1, 2);
    grid->addWidget(symStatusGrid_, 1, 0, 4, 3);
    grid->addWidget(meanYearLabel_, 1, 3);
    grid->addWidget(fixedMeanYear_, 1, 4);
    grid->addWidget(leapCheckbox_, 2, 3);
    grid->addWidget(infoLeapRule_, 2, 4);
    grid->addWidget(startOnLabel_, 3, 3);
    grid->addWidget(symStartOn_, 3, 4);
    grid->addWidget(symMonths_, 4, 3, 1, 2);
    grid->addWidget(leapChoice_, 5, 0, 1, 3);
    grid->addWidget(infoSymCal_, 5, 3);
    grid->addWidget(symSoupMix_, 5, 4);
    grid->addWidget(dummy, 6, 0);

    // These lambdas capture this; the destructor clears SymHooks so that none of them outlives the
    // window.
    SymmetryHooks& hooks = SymHooks();
    hooks.setSymTitle = [this] { SetSymTitle(); };
    hooks.infoLeapRule = [this] { InfoLeapRule_Click(); };
    hooks.quarterStructureSet = [this](const std::string& old) { QuarterStructureSet(old); };
    hooks.useZebToggled = [this] { RefreshMonthGrid(false); };

    // The start-up colours until the preferences give theirs.
    SetColor(16706033, true);
    SetColor(0, false);
    SetEventColorLabel(EventColorLabel::SymmetryDateBox, symmetryDateBox_);
    Monthly::RegisterView(Monthly::SymmetryOwner, &view_);
    // Without the main window, only the Easter and conversion connections below are tried, and
    // those return at once on null.
    if (mdi) {
        mdi->ConnectReport("ReportSymLeapMenu", [this] { ReportSymLeap(); });
        // The Persian leap years are written by the same report.
        mdi->ConnectReport("ReportPersianLeap", [] {
            // Reports the century that holds the current Persian year: e.g. 1403.6 gives
            // Floor(14.036) * 100 + 1 = 1401.
            const double year = persian::FixedToPersianYear(CurrentMoment);
            ReportLeapYears(ToInt32(Floor(year / 100) * 100 + 1), kLeapReportPersian);
        });
        mdi->SetWindowJump(kLeapWeekItem, [](int16_t dir) { JumpLeapWeek(dir); });
        mdi->SetWindowJump(kNewYearItem, [](int16_t dir) { JumpNYmoment(dir); });
        mdi->SetWindowJump(kLeapCycleItem, [](int16_t dir) { JumpSymCycle(dir); });
        mdi->SetWindowJump(kFixedEasterItem, [](int16_t dir) { JumpFixedEaster(dir); });
    }
    ConnectEasterComparison(mdi, kEasterBySymmetry);
    ConnectDateConvertReport(mdi);
    // The Experiment switch's tooltip for the standard calendar.
    symMonths_->setToolTip("Checkmark \"Experiment\" if you wish to modify the quarter-year structure.");
    // Runs last, once every control it sets exists.
    ShowControls();
}

Symmetry::~Symmetry() {
    // Resetting all hooks at once leaves the library no lambda pointing into the destroyed window.
    SymHooks() = SymmetryHooks{};
    Monthly::RegisterView(Monthly::SymmetryOwner, nullptr);
    SetEventColorLabel(EventColorLabel::SymmetryDateBox, nullptr);
}

// showing_ stays true while controls are set, so any handler reached meanwhile returns without
// acting.
void Symmetry::ShowControls() {
    showing_ = true;
    const SymmetryControls& c = SymControls;
    {
        const QSignalBlocker block(leapChoice_);
        leapChoice_->clear();
        for (const std::string& item : c.LeapChoice) leapChoice_->addItem(Q(item));
        leapChoice_->setCurrentIndex(c.LeapChoiceIndex);
    }
    {
        const QSignalBlocker block(symStartOn_);
        // A saved weekday outside 0..6 shows as index 1.
        symStartOn_->setCurrentIndex(SymStartWeekday >= 0 && SymStartWeekday <= 6 ? SymStartWeekday : 1);
    }
    zur454_->setChecked(c.Zur454);
    sym010_->setChecked(!c.Zur454);
    zur454_->setText(Q(Zur454Caption(SymQuarterStructure)));
    sym010_->setText(Q(Sym010Caption(SymQuarterStructure)));
    zur454_->setToolTip(zur454_->text() + " weeks per quarter");
    sym010_->setToolTip(sym010_->text() + " days per quarter");
    symSoupMix_->setChecked(c.SymSoupMix);
    // The leap-rule list, the start day and its label can be changed only in Experiment mode.
    for (QWidget* w : std::initializer_list<QWidget*>{leapChoice_, symStartOn_, startOnLabel_})
        w->setEnabled(c.SymSoupMix);
    symMonths_->setToolTip(c.SymSoupMix
                               ? "Click \"Quarters:\" or its frame to cycle through choices for quarter-year structure."
                               : "Checkmark \"Experiment\" if you wish to modify the quarter-year structure.");
    if (mdi_) {
        // The two leap-variant items follow the Experiment switch; the two mid-cycle items show
        // SymEvenCycleUseAltK as an either-or pair.
        for (const char* name : {"SymLeapUseZeb", "SymLeapLongDec"})
            if (auto* a = mdi_->Item(name)) a->setEnabled(c.SymSoupMix);
        if (auto* a = mdi_->Item("MidLeapNonLeap")) a->setChecked(!c.SymEvenCycleUseAltK);
        if (auto* a = mdi_->Item("MidNonLeapLeap")) a->setChecked(c.SymEvenCycleUseAltK);
    }
    ShowMeanYear();
    showing_ = false;
}

void Symmetry::ShowMeanYear() {
    // A rule whose year length varies shows the length of the displayed year.
    if (SymLeapRule == "RAY" || SymLeapRule == "MOY")
        fixedMeanYear_->setText(Q(NumberText(ProgressiveYearLength(CurrentMoment))));
    else
        fixedMeanYear_->setText(Q(SymControls.FixedMeanYearCaption));
}

void Symmetry::Update() {
    if (SuspendUpdates > 0) return;
    CurrentSymDate = FixedToSymRecord(CurrentMoment, true);
    const SymRecord& r = CurrentSymDate;
    symmetryDateBox_->setText(Q(SymDateString(r) + " "));
    const SymStatusCells cells = SymStatusGrid(r);
    // Every cell got an item in the constructor, so item() has something to set here.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            symStatusGrid_->item(row, col)->setText(Q(cells[static_cast<size_t>(row)][static_cast<size_t>(col)]));
    // The grid is refitted after each fill because new texts may be wider.
    FitStatusGrid();
    ShowMeanYear();
    const std::string cycle = SymCycleInfoText(r.Year);
    symCycleInfo_->setText(Q(cycle));
    // An empty cycle text hides the label.
    symCycleInfo_->setVisible(!cycle.empty());
    leapCheckbox_->setChecked(r.IsLeap);
}

void Symmetry::FitStatusGrid() {
    // The designed widths are too narrow for the count texts in most fonts. A column or row only
    // grows, so that the grid does not jump about as the user steps through the days.
    for (int c = 0; c < symStatusGrid_->columnCount(); ++c) {
        // Each column is fitted to its contents, then keeps the larger of its old and fitted
        // width: e.g. 57 before and 48 fitted stays 57, while 70 fitted grows to 70.
        const int before = symStatusGrid_->columnWidth(c);
        symStatusGrid_->resizeColumnToContents(c);
        symStatusGrid_->setColumnWidth(c, std::max(before, symStatusGrid_->columnWidth(c)));
    }
    for (int r = 0; r < symStatusGrid_->rowCount(); ++r) {
        const int before = symStatusGrid_->rowHeight(r);
        symStatusGrid_->resizeRowToContents(r);
        symStatusGrid_->setRowHeight(r, std::max(before, symStatusGrid_->rowHeight(r)));
    }
    // The fixed size is the sum of section sizes plus the frame on both sides, so the whole grid
    // shows with its scroll bars off.
    const int frame = 2 * symStatusGrid_->frameWidth();
    symStatusGrid_->setFixedSize(symStatusGrid_->horizontalHeader()->length() + frame,
                                 symStatusGrid_->verticalHeader()->length() + frame);
}

// Renames everything after the current rule and structure: the buttons, the report and jump menu
// items, the window title and the grid's Symmetry entry. It then redraws the controls and asks for
// a status update.
void Symmetry::SetSymTitle() {
    ApplyLeapWeekPlacement();
    const std::string name = SymCalendarName();
    const std::string full = SymFullName();
    // The & before the calendar name makes its first letter the menu mnemonic in every item built
    // from menuName.
    const std::string menuName = SymLeapRule + " &" + name;
    infoSymCal_->setText(Q(name + " info"));
    infoSymCal_->setToolTip(Q("Click here for information about the \"" + name + "\" Calendar"));
    if (mdi_) {
        const auto setText = [this](const char* item, const std::string& text) {
            if (auto* a = mdi_->Item(item)) a->setText(Q(text));
        };
        if (auto* a = mdi_->Item("SymLeapUseZeb")) a->setChecked(SymControls.SymLeapUseZeb);
        if (auto* a = mdi_->Item("SymLeapLongDec")) a->setChecked(SymControls.SymLeapLongDec);
        setText("ReportEasterSymmetry", "by " + menuName + " dates");
        setText("ReportAstroSym", "by " + menuName + " dates");
        setText("ReportSymLeapMenu", menuName + " Leap Years");
        setText("ReportDateConvert", "Convert " + menuName + " List");
        std::string windowItem = full;
        // An & is inserted before the first "Sym", so its S becomes the Window-menu mnemonic; a
        // name without "Sym" gets none.
        const size_t sym = windowItem.find("Sym");
        if (sym != std::string::npos) windowItem.insert(sym, 1, '&');
        setText("SymCal", windowItem);
        const std::string yearItem =
            SymLeapRule + " Sym" + SymSuffix() + " New &Year " + (isSymISORule(SymLeapRule) ? "Day" : "Moment");
        const std::string cycleItem = SymLeapRule + " Sym" + SymSuffix() + " Leap &Cycle";
        // Only ISO rules and cycle rules have a cycle for the jump to step through.
        const bool hasCycle = SymLeapRule.find("ISO") != std::string::npos || isSymCycleRule(SymLeapRule);
        for (const char* menu : {"PrevMenu_", "NextMenu_"}) {
            const std::string prefix = menu;
            // The Previous and Next menus name their items by prefix plus index, so one index
            // finds the matching item in each menu.
            setText((prefix + std::to_string(OrvendalMDI::JumpItemIndex(kNewYearItem))).c_str(), yearItem);
            setText((prefix + std::to_string(OrvendalMDI::JumpItemIndex(kLeapCycleItem))).c_str(), cycleItem);
            // A rule without a cycle offers no cycle jump: the item counts as not built, so the
            // window's menu group keeps it disabled even while the window is shown.
            if (auto* a = mdi_->Item(Q(prefix + std::to_string(OrvendalMDI::JumpItemIndex(kLeapCycleItem)))))
                a->setProperty("built", hasCycle);
        }
        mdi_->ShowHideSymStuff(mdi_->WindowItemChecked("SymCal"));
    }
    setWindowTitle(Q(SymWindowTitle()));
    symmetryDateBox_->setToolTip(Q(full + " date"));
    fixedMeanYear_->setToolTip("Calendar Mean Year Length (days)");
    // Updates stay suspended while the entry is renamed; if the grid is showing this calendar,
    // Calendars_Click rebuilds it under the new name.
    if (Windows().monthly) {
        const SuspendedUpdates renaming;
        auto* monthly = static_cast<Monthly*>(Windows().monthly);
        monthly->ChangeCalendarName(Monthly::SymmetryEntry, full);
        if (monthly->SelectedCalendar == &view_) monthly->Calendars_Click();
    }
    ShowControls();
    CallHook(Hooks().updateStatus);
}

void Symmetry::QuarterStructureSet(const std::string& oldStructure) {
    // The leap-week menu is disabled under SSL, and only a change to or from SSL needs the grid's
    // months rebuilt.
    if (mdi_)
        if (auto* menu = mdi_->menu("SymLeapWeek")) menu->menuAction()->setEnabled(SymQuarterStructure != "SSL");
    if (oldStructure == "SSL" || SymQuarterStructure == "SSL") RefreshMonthGrid(true);
    ShowControls();
}

// Acts only when the grid shows this view. The record is renewed first because SetMonthNames takes
// its year, and the bool argument is ignored.
void Symmetry::RefreshMonthGrid(bool) {
    auto* monthly = static_cast<Monthly*>(Windows().monthly);
    if (!monthly || monthly->SelectedCalendar != &view_) return;
    CurrentSymDate = FixedToSymRecord(CurrentMoment, false);
    view_.SetMonthNames(monthly->monthNames(), CurrentSymDate.Year);
    monthly->Calendars_Click();
}

// The qualified orv::LeapChoice_Click calls the library function, not this member of the same
// name.
void Symmetry::LeapChoice_Click(int index) {
    if (showing_) return;
    SymControls.LeapChoiceIndex = static_cast<int16_t>(index);
    orv::LeapChoice_Click();
    ShowControls();
}

void Symmetry::SymStartOn_Click(int index) {
    if (showing_) return;
    SymControls.SymStartOnIndex = static_cast<int16_t>(index);
    SetStartWeekday();
    ShowControls();
}

// While updates are suspended, as in LoadPrefs, the title is not rebuilt here; LoadPrefs calls
// SetSymTitle itself at its end.
void Symmetry::Layout_Click(bool weeksPerMonth) {
    if (showing_) return;
    SymControls.Zur454 = weeksPerMonth;
    if (SuspendUpdates == 0) SetSymTitle();
}

// In Experiment mode a click moves on to the next quarter structure; otherwise it shows the
// group's tooltip as a message that says how to allow changes.
void Symmetry::SymMonths_Click() {
    if (SymControls.SymSoupMix) {
        SetSymQuarterStructure(NextQuarterStructure(SymQuarterStructure));
        return;
    }
    MessageRequest request;
    request.text = symMonths_->toolTip().toStdString();
    request.title = symMonths_->title().toStdString();
    request.icon = MsgIcon::Information;
    request.buttons = MsgButtons::OK;
    platform().MessageBox(request);
}

// The box's checked state is read rather than toggled, so the stored flag matches what the user
// sees.
void Symmetry::SymSoupMix_Click() {
    if (showing_) return;
    SymControls.SymSoupMix = symSoupMix_->isChecked();
    orv::SymSoupMix_Click();
    SetSymTitle();  // shows the controls again as well
}

void Symmetry::InfoLeapRule_Click() {
    // MuteRuleInfo also silences the text when the library asks for it through the hook.
    if (SymControls.MuteRuleInfo) return;
    AskCopyToClipboard(InfoLeapRuleText(), InfoLeapRuleTitle());
}

void Symmetry::InfoSymCal_Click() {
    AskCopyToClipboard(InfoSymCalText(HomePageAddress + "symmetry.htm"), InfoSymCalTitle());
}

// Cycle and ISO rules copy the label with the mean-year text, RAY and MOY copy the shown length,
// and any other rule shows the leap-rule info instead.
void Symmetry::MeanYear_Click() {
    if (isSymCycleRule(SymLeapRule) || SymLeapRule.find("ISO") != std::string::npos) {
        CopyLabelText(*fixedMeanYear_, SymMeanYearText());
    } else if (SymLeapRule == "RAY" || SymLeapRule == "MOY") {
        CopyLabelText(*fixedMeanYear_);
    } else {
        InfoLeapRule_Click();
    }
}

void Symmetry::SymCycleInfo_Click() { CopyToClipboard(SymCycleSentence(CurrentSymDate)); }

// The cells are read back from the shown items, so the sentence matches the screen; focus then
// returns through the takeFocus hook.
void Symmetry::SymStatusGrid_Click(int row) {
    SymStatusCells cells;
    for (size_t r = 0; r < 4; ++r)
        for (size_t c = 0; c < 5; ++c)
            cells[r][c] = symStatusGrid_->item(static_cast<int>(r), static_cast<int>(c))->text().toStdString();
    const std::string sentence = SymStatusRowSentence(cells, row, CurrentSymDate);
    if (!sentence.empty()) CopyToClipboard(sentence);
    CallHook(Hooks().takeFocus);
}

// The colour goes to the date and cycle labels, to the grid's base or text, and to both combo
// boxes' field and button roles.
void Symmetry::SetColor(int32_t theColor, bool background) {
    symmetryDateBox_->SetColor(background, theColor);
    symCycleInfo_->SetColor(background, theColor);
    const QColor c = ToQColor(theColor);
    QPalette p = symStatusGrid_->palette();
    SetEnabledColor(p, background ? QPalette::Base : QPalette::Text, c);
    symStatusGrid_->setPalette(p);
    for (QComboBox* box : {leapChoice_, symStartOn_}) {
        QPalette bp = box->palette();
        SetEnabledColor(bp, background ? QPalette::Base : QPalette::Text, c);
        SetEnabledColor(bp, background ? QPalette::Button : QPalette::ButtonText, c);
        box->setPalette(bp);
    }
}

// Updates stay suspended for the whole load, so each setter skips its redraw and SetSymTitle at
// the end redraws once. The flags go into SymControls before InitLeapChoices and the library's
// SymSoupMix_Click run.
void Symmetry::LoadPrefs() {
    const SuspendedUpdates loading;
    // The start weekday is taken from SymStartWeekday as it already stands; it is not read here.
    SymControls.SymStartOnIndex = static_cast<int16_t>(SymStartWeekday);
    SymControls.Zur454 = KeptFlag("Zur454", true);
    SymControls.UseZeb010 = KeptFlag("UseZeb010", true);
    SymControls.UseZeb454 = KeptFlag("UseZeb454", false);
    SymControls.SymEvenCycleUseAltK = KeptFlag("Even", false);
    SymControls.SymSoupMix = KeptFlag("Mix", false);
    InitLeapChoices(true);
    orv::SymSoupMix_Click();
    // "52/293" and "SLS" are used when no value is kept.
    SetSymLeapChoice(KeptValue("Item", "SymLeap", "52/293"));
    SetSymQuarterStructure(KeptValue("Item", "SymQS", "SLS"));
    SetColor(KeptColor("SBC", 16706033), true);
    SetColor(KeptColor("SFC", 0), false);
    SetSymTitle();
    // The rule and structure the saved keys stand for (their fallbacks for a damaged value).
    keptRule_ = SymLeapRule;
    keptStructure_ = SymQuarterStructure;
}

void Symmetry::SavePrefs() {
    KeepValue("Item", "SymStart", IntSettingText(SymStartWeekday));
    KeepValue("Item", "Zur454", FlagSettingText(SymControls.Zur454));
    KeepValue("Item", "UseZeb010", FlagSettingText(SymControls.UseZeb010));
    KeepValue("Item", "UseZeb454", FlagSettingText(SymControls.UseZeb454));
    KeepValue("Item", "Even", FlagSettingText(SymControls.SymEvenCycleUseAltK));
    KeepValue("Item", "Mix", FlagSettingText(SymControls.SymSoupMix));
    // What is saved is what is shown. A kept text that already stands for the shown rule or
    // structure goes back as it is, so that a value this version does not know is not lost while
    // the user leaves it; any other is replaced, also after a save earlier in this run.
    if (SymLeapRule != keptRule_) {
        KeepValue("Item", "SymLeap", SymLeapRule);
        keptRule_ = SymLeapRule;
    }
    if (SymQuarterStructure != keptStructure_) {
        KeepValue("Item", "SymQS", SymQuarterStructure);
        keptStructure_ = SymQuarterStructure;
    }
    KeepValue("Color", "SBC", IntSettingText(symmetryDateBox_->BackColor()));
    KeepValue("Color", "SFC", IntSettingText(symmetryDateBox_->ForeColor()));
}

void Symmetry::ReportSymLeap() {
    // The displayed century, also while the window is hidden and has not refreshed its date.
    ReportLeapYears(ToInt32(Floor(RenewCurrentSymDate().Year / 100.0) * 100 + 1), kLeapReportSymmetry);
}

// A release that follows a double click is skipped, so a double click on the background does not
// also open the info.
void Symmetry::mouseReleaseEvent(QMouseEvent* event) {
    const bool second = doubleClicked_;
    doubleClicked_ = false;
    // A release that a control passed on is not a click on the background.
    if (event->button() == Qt::LeftButton && !second && !childAt(event->position().toPoint())) InfoSymCal_Click();
    event->accept();
}

void Symmetry::mouseDoubleClickEvent(QMouseEvent* event) {
    doubleClicked_ = event->button() == Qt::LeftButton;
    event->accept();
}

// Stops three events here: a left release on the Quarters group, a left release on the mean-year
// caption, and a right release on the grid's viewport. Returning true consumes each of them; every
// other event goes to the base class.
bool Symmetry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == symMonths_ && mouse->button() == Qt::LeftButton) {
            SymMonths_Click();
            return true;
        }
        if (watched == meanYearLabel_ && mouse->button() == Qt::LeftButton) {
            MeanYear_Click();
            return true;
        }
        if (watched == symStatusGrid_->viewport() && mouse->button() == Qt::RightButton) {
            PickForegroundColor();
            return true;
        }
    }
    return CalendarWindow::eventFilter(watched, event);
}

}  // namespace orv
