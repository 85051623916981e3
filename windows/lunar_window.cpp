/*
 * Builds the lunar panel and feeds the month grid's Yerm view. Both work on the one shared Yerm
 * record: the view's date, month names and years read it, and clicks, jumps and the Yerm date's
 * copy convert moments into it. The constructor creates value labels and their captions, lays them
 * out, and registers several callbacks that hold this or view_: the grid view, the lunarEvent hook
 * and the era-applied hook. The destructor resets these same three. Update fills every label from
 * a single lunar::LunarPanelUpdate call, and each label's click copies a text recomputed for
 * CurrentMoment.
 */
#include "windows/lunar_window.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

#include "foundation/clipboard.h"
#include "foundation/colors.h"
#include "foundation/preferences_store.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "lunar/astro_events.h"
#include "lunar/lunar_panel.h"
#include "lunar/yerm.h"
#include "lunar/yerm_eras.h"
#include "platform/platform.h"
#include "shell/fonts.h"
#include "shell/guarded_slot.h"
#include "shell/orvendal_mdi.h"
#include "shell/qt_text.h"
#include "shell/value_label.h"

namespace orv {
namespace {

// The shared record returned by lunar::YermCalendarRecord. Every view method, jump and Yerm copy
// below reads or converts into this same object, so a conversion made by one changes what the
// others see next.
lunar::YermEraRecord& Record() { return lunar::YermCalendarRecord(); }

// The Previous and Next items of the Yerm jumps.
constexpr const char* kYermJump = "Yerm";
// The second jump name steps whole eras, and its menu captions are renamed in ApplyYermTitles.
constexpr const char* kYermEraJump = "Yerm Era";

// The Reports-menu items of the events report: item name, the description it passes and its count.
struct EventsReportItem {
    const char* item;
    const char* description;
    int32_t count;
};
// The constructor connects each entry to the Reports item of that name. The five Solar Events
// entries share one description and differ only in their counts (19, 57, 100, 500 and 1000).
constexpr EventsReportItem kEventsReports[] = {
    {"ReportLunarYerm", "Basic Yerm Cycle (17+17+15=49 months)", 49},
    {"ReportLunarSaros", "Saros (223 months)", 223},
    {"ReportLunarMetonic", "Metonic Cycle (19 years = 235 months)", 235},
    {"ReportLunarTripleSaros", "Triple Saros (Exeligmos = 669 months)", 669},
    {"ReportLunarTripleMetonic", "Triple Metonic (3 x 235 = 705 months)", 705},
    {"ReportSolarEvents19", "Solar Events", 19},
    {"ReportSolarEvents57", "Solar Events", 57},
    {"ReportSolarEvents100", "Solar Events", 100},
    {"ReportSolarEvents500", "Solar Events", 500},
    {"ReportSolarEvents1000", "Solar Events", 1000},
};

}  // namespace

// ---- The month grid's view ---------------------------------------------------------------------

template <>
ViewDate WindowView<Lunar>::GetDate() { return lunar::YermViewDate(Record()); }

// Turns a grid year, month and day into a fixed moment, counted in the era the shared record
// currently holds.
template <>
double WindowView<Lunar>::ToFixed(int32_t year, int16_t month, int16_t day) {
    return lunar::YermViewToFixed(Record(), year, month, day);
}

// Computes the yerm years of MinFixedDay and MaxFixedDay, then caches them in the window. They are
// recomputed only when the key or the record's PathKey changes. Because gridYearsKey_ starts
// empty, the first call always computes.
template <>
YearSpan WindowView<Lunar>::Years(bool) {
    const lunar::YermEraRecord& r = Record();
    // The fourth entry folds in the progressive flag: era 3 gives 3.5 when progressive and 3.0
    // otherwise. A change of the flag alone therefore still invalidates the cache.
    const std::array<double, 4> key{static_cast<double>(MinFixedDay), static_cast<double>(MaxFixedDay), r.EpochKey,
                                    r.EraNumber + (r.Progressive ? 0.5 : 0.0)};
    if (window_.gridYearsKey_ != key || r.PathKey != window_.gridYearsPath_) {
        window_.gridYears_ = {lunar::YermViewYearOf(r, MinFixedDay), lunar::YermViewYearOf(r, MaxFixedDay)};
        window_.gridYearsKey_ = key;
        window_.gridYearsPath_ = r.PathKey;
    }
    return window_.gridYears_;
}

// Delegates to the lunar module with the shared record, so the result depends on the kind of
// calendar that record holds.
double YermView::ClickMoment(double dayStart, double moment) {
    return lunar::YermClickMoment(Record(), dayStart, moment);
}

// Fills the month list for the grid year and selects the record's month in it.
template <>
void WindowView<Lunar>::SetMonthNames(QComboBox* list, int32_t year) {
    // The names come from a copy of the record: the grid's year counts from the era of the date
    // shown, and ToFixed, which the year change calls next, must count it from the same era, or a
    // step past the end of an era would move the moment by two eras.
    lunar::YermEraRecord era = Record();
    const std::vector<std::string> names = lunar::YermMonthNames(era, year);
    const int n = static_cast<int>(names.size());
    // The list is rebuilt only when the month count changes, for example from 17 to 15. Signals
    // are blocked during the rebuild, so clearing and refilling does not report a month change.
    // The index is then set to -1, leaving the selection to the line below.
    if (list->count() != n) {
        const QSignalBlocker block(list);
        list->clear();
        for (const std::string& name : names) list->addItem(Q(name));
        list->setCurrentIndex(-1);
    }
    // Clamps the record's month to the new count. For example, month 17 in a 15-month yerm becomes
    // 15, so the selected index is 14 and stays within the list.
    if (Record().Month > n) Record().Month = static_cast<int16_t>(n);
    SelectMonthByProgram(list, Record().Month - 1);
}

template <>
void WindowView<Lunar>::SetDayNames(std::array<std::string, 7>& full, std::array<std::string, 7>& abbrev) {
    lunar::YermDayNames(full, abbrev);
}

// The grid takes the Yerm date label's background and foreground colours, whatever the argument
// is.
template <>
std::array<int32_t, 2> WindowView<Lunar>::Colors(bool) const {
    const ValueLabel* label = window_.ylcDate();
    return {label->BackColor(), label->ForeColor()};
}

// ---- The window --------------------------------------------------------------------------------

Lunar::Lunar(OrvendalMDI* mdi) : CalendarWindow(mdi, "Lunar", "Lunar") {
    infoYLC_ = new QPushButton("Yerm Lunar Calendar", this);
    infoYLC_->setObjectName("InfoYLC");
    infoYLC_->setToolTip("Click here for information about this lunar calendar");
    // The click runs through Guarded, as every slot and deferred call in this file does.
    connect(infoYLC_, &QPushButton::clicked, this, Guarded([this] { InfoYLC_Click(); }));

    lunationNumber_ = AddValueLabel("LunationNumber", "");
    // Update later replaces this caption with the name of the lunation numbering in use.
    lunationConvention_ = AddCaption("LunationConvention", "Lunation Number", "", lunationNumber_);
    moonAge_ = AddValueLabel("MoonAge", "Elapsed time since last ecliptic lunar conjunction");
    SetColorSample(moonAge_);
    moonDeclination_ = AddValueLabel(
        "MoonDeclination", "Lunar Declination north or south of the celestial equator at displayed UT moment");
    moonDistance_ =
        AddValueLabel("MoonDistance", "Lunar Distance (km, between centers of Earth and Moon) at displayed UT moment");
    moonLatitude_ =
        AddValueLabel("MoonLatitude", "Lunar Latitude north or south of the ecliptic at displayed UT moment");
    moonLongitude_ =
        AddValueLabel("MoonLongitude", "Lunar Ecliptic Longitude at displayed UT moment, relative to equinox of date");
    moonPhase_ = AddValueLabel("MoonPhase", "");
    ylcDate_ = AddValueLabel("YLCdate", "");

    // Each value copies a more exact text, recomputed at the click.
    moonAge_->onClick = [this] { CopyLabelText(*moonAge_, lunar::MoonAgeCopyText(CurrentMoment)); };
    moonLongitude_->onClick = [this] {
        CopyLabelText(*moonLongitude_, lunar::MoonLongitudeCopyText(CurrentMoment));
    };
    moonLatitude_->onClick = [this] { CopyLabelText(*moonLatitude_, lunar::MoonLatitudeCopyText(CurrentMoment)); };
    moonDeclination_->onClick = [this] {
        CopyLabelText(*moonDeclination_, lunar::MoonDeclinationCopyText(CurrentMoment));
    };
    moonDistance_->onClick = [this] { CopyLabelText(*moonDistance_, lunar::MoonDistanceCopyText(CurrentMoment)); };
    moonPhase_->onClick = [this] { CopyLabelText(*moonPhase_, lunar::MoonPhaseCopyText(CurrentMoment, Phase180())); };
    // Converts CurrentMoment into the shared record before formatting it. The copied date is then
    // that of the displayed moment, even if the grid or a jump has moved the record since.
    ylcDate_->onClick = [this] {
        lunar::FixedToYermRecord(Record(), CurrentMoment);
        CopyLabelText(*ylcDate_, lunar::YermDateString(Record()));
    };
    lunationNumber_->picksColors = false;
    // Copies both texts as "numbering: number". The numbering caption gets the same handler just
    // below.
    lunationNumber_->onClick = [this] {
        CopyToClipboard(lunationConvention_->Caption() + ": " + lunationNumber_->Caption());
    };
    lunationConvention_->onClick = lunationNumber_->onClick;

    ValueLabel* ageLabel = AddCaption("AgeLabel", "Age", "Elapsed time since last ecliptic lunar conjunction", moonAge_);
    ValueLabel* decLabel = AddCaption(
        "DecLabel", "Declination", "Lunar Declination north or south of the celestial equator at displayed UT moment",
        moonDeclination_);
    ValueLabel* distLabel = AddCaption(
        "DistLabel", "Distance",
        "Click \"Distance\" to copy Lunar Distance and ecliptic longitudes of Perigee and Apogee to clipboard",
        moonDistance_);
    ValueLabel* latLabel = AddCaption(
        "LatLabel", "Latitude", "Lunar Latitude north or south of the ecliptic at displayed UT moment", moonLatitude_);
    ValueLabel* longLabel = AddCaption(
        "LongLabel", "Longitude", "Lunar Ecliptic Longitude at displayed UT moment, relative to equinox of date",
        moonLongitude_);
    ValueLabel* phaseLabel = AddCaption(
        "PhaseLabel", "Phase", "Click \"Phase\" to copy Lunar Phase and Vedic Tithi to clipboard", moonPhase_);
    // The focus sink goes in the last row, below the six caption/value pairs.
    QLineEdit* dummy = AddFocusSink();

    // The values keep the width of their widest text, so that the window keeps its width from day
    // to day.
    const std::string degree = "\u00b0";
    ReserveWidth(moonAge_, {"New", DurationString(29.99, 3, true), DurationString(9.99, 3, true)});
    ReserveWidth(moonLongitude_, {"359.9" + degree});
    ReserveWidth(moonPhase_, {"359.9" + degree, "+179.9" + degree});
    for (ValueLabel* l : {moonLatitude_, moonDeclination_}) ReserveWidth(l, {"29.9" + degree + "N", "29.9" + degree + "S"});
    ReserveWidth(moonDistance_, {"409999"});

    // Rows 0 and 1 span both columns; the lunation pair takes row 2. The six pairs then fill rows
    // 3 to 8, and the focus sink takes row 9.
    auto* grid = new QGridLayout(this);
    grid->addWidget(infoYLC_, 0, 0, 1, 2);
    grid->addWidget(ylcDate_, 1, 0, 1, 2);
    grid->addWidget(lunationConvention_, 2, 0);
    grid->addWidget(lunationNumber_, 2, 1);
    int row = 3;
    for (const auto& [caption, value] : {std::pair{ageLabel, moonAge_}, std::pair{phaseLabel, moonPhase_},
                                         std::pair{longLabel, moonLongitude_}, std::pair{latLabel, moonLatitude_},
                                         std::pair{decLabel, moonDeclination_}, std::pair{distLabel, moonDistance_}}) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    }
    grid->addWidget(dummy, row, 0);

    // These are the starting colours. LoadPrefs sets them again from the kept LBC and LFC values.
    SetColor(6250335, true);
    SetColor(16777215, false);
    SetLunarPhaseTooltip();

    // Whenever an era is applied, the panel's titles follow it. The hook captures this, so the
    // destructor resets it.
    lunar::YermEraAppliedHook() = [this](const lunar::YermEraRecord& r) { ApplyYermTitles(r); };
    // The captions of the calendar in use from the start (the fixed cycle until a file is read).
    lunar::FixedToYermRecord(Record(), CurrentMoment);
    ApplyYermTitles(Record());

    Monthly::RegisterView(Monthly::LunarOwner, &view_);
    // Events posted through this hook always count their moment as universal time.
    Windows().lunarEvent = [this](double utMoment, int32_t eventType) { LunarEvent(utMoment, eventType, true); };
    if (mdi_) {
        mdi_->SetWindowJump(kYermJump, [](int16_t dir) { lunar::JumpYerm(Record(), dir); });
        mdi_->SetWindowJump(kYermEraJump, [](int16_t dir) { lunar::JumpYermEra(Record(), dir); });
        // Each lambda captures its table entry by value. That entry holds the literal description
        // and the count AstroEvents receives.
        for (const EventsReportItem& r : kEventsReports)
            mdi_->ConnectReport(r.item, [r] { lunar::AstroEvents(r.description, r.count); });
    }
}

Lunar::~Lunar() {
    Monthly::RegisterView(Monthly::LunarOwner, nullptr);
    Windows().lunarEvent = nullptr;
    lunar::YermEraAppliedHook() = nullptr;
}

// The forwarding lambda looks up value->onClick at click time, not when the caption is made. A
// handler assigned to the value afterwards is therefore the one that runs.
ValueLabel* Lunar::AddCaption(const char* name, const char* text, const char* toolTip, ValueLabel* value) {
    auto* caption = new ValueLabel(name, this);
    caption->setText(text);
    caption->setToolTip(toolTip);
    caption->picksColors = false;
    // A caption's click does what its value's click does.
    caption->onClick = [value] { value->onClick(); };
    return caption;
}

bool Lunar::event(QEvent* event) {
    // Only window activation skips CalendarWindow::event; every other event still goes through it.
    if (event->type() == QEvent::WindowActivate) return QWidget::event(event);
    return CalendarWindow::event(event);
}

// Returns false when there is no main window or no LP180 item; otherwise it returns that item's
// checked state.
bool Lunar::Phase180() const {
    const QAction* lp180 = mdi_ ? mdi_->Item("LP180") : nullptr;
    return lp180 && lp180->isChecked();
}

void Lunar::Update() {
    // The tooltip is renewed on each update, since the LP180 item may have been toggled since the
    // last one.
    SetLunarPhaseTooltip();
    const lunar::LunarPanelTexts t = lunar::LunarPanelUpdate(CurrentMoment, Phase180(), *moonPhase_);
    moonAge_->setText(Q(t.age));
    moonLongitude_->setText(Q(t.longitude));
    moonLatitude_->setText(Q(t.latitude));
    moonDistance_->setText(Q(t.distance));
    moonPhase_->setText(Q(t.phase));
    moonDeclination_->setText(Q(t.declination));
    lunationConvention_->setText(Q(t.lunationConvention));
    lunationNumber_->setText(Q(t.lunationNumber));
    ylcDate_->setText(Q(t.yermDate));
    // An extrapolated era shows the information button in the serif face.
    QFont font = infoYLC_->font();
    // The family name passes through FontFamily before use.
    font.setFamily(FontFamily(t.extrapolatedEra ? "MS Serif" : "MS Sans Serif"));
    infoYLC_->setFont(font);
}

void Lunar::LunarEvent(double eventMoment, int32_t eventType, bool utMoment) {
    lunar::LunarEvent(eventMoment, eventType, utMoment, Phase180(), *moonPhase_);
}

void Lunar::SetLunarPhaseTooltip() { moonPhase_->setToolTip(Q(lunar::LunarPhaseTooltip(Phase180()))); }

// Colours the eight value labels together, leaving the captions as they are.
void Lunar::SetColor(int32_t theColor, bool background) {
    for (ValueLabel* l : {lunationNumber_, moonAge_, moonLongitude_, moonDistance_, moonLatitude_, moonPhase_,
                          moonDeclination_, ylcDate_})
        l->SetColor(background, theColor);
}

void Lunar::LoadPrefs() {
    SetColor(KeptColor("LBC"), true);
    SetColor(KeptColor("LFC"), false);
    SetLunarPhaseTooltip();
}

// Keeps the phase label's colours on behalf of all eight, since SetColor gives them the same
// colours.
void Lunar::SavePrefs() {
    KeepValue("Color", "LBC", IntSettingText(moonPhase_->BackColor()));
    KeepValue("Color", "LFC", IntSettingText(moonPhase_->ForeColor()));
}

// The text and the title both describe the calendar the shared record currently holds.
void Lunar::InfoYLC_Click() { AskCopyToClipboard(lunar::YermInfoText(Record()), lunar::YermInfoTitle(Record())); }

void Lunar::ApplyYermTitles(const lunar::YermEraRecord& record) {
    const lunar::YermTitles t = lunar::YermTitlesOf(record);
    infoYLC_->setText(Q(t.title));
    ylcDate_->setToolTip(Q(t.toolTip));
    ylcDate_->setTag(Q(t.description));
    // An era file that could not be used is told once, after the conversion that found it out (a
    // refresh or the month grid may be running it).
    if (std::string notice = lunar::TakeYermEraFileNotice(); !notice.empty()) {
        // Posting with a zero delay shows the message only after the running conversion returns to
        // the event loop. The notice is moved into the lambda, so the text survives until then.
        QTimer::singleShot(0, this, Guarded([notice = std::move(notice)] {
            MessageRequest m;
            m.title = "Yerm Eras";
            m.text = notice;
            m.icon = MsgIcon::Exclamation;
            platform().MessageBox(m);
        }));
    }
    // Without a main window, only the panel's own labels are retitled; any notice is still shown.
    if (!mdi_) return;
    // Offered while an era file is chosen, also one that cannot be used now: it stays chosen until
    // the user reverts, so reverting still has something to forget.
    if (QAction* revert = mdi_->Item("RevertYerm52")) revert->setEnabled(!record.PathKey.empty());
    // These two items carry the era jump, so their captions follow the kind of era in use.
    for (const char* item : {"PrevMenu_14", "NextMenu_14"})
        if (QAction* a = mdi_->Item(item)) a->setText(Q(t.eraJumpCaption));
    // gridName_ changes at once, but the grid is renamed later. The deferred lambda reads
    // gridName_ when it runs, so two quick changes both end in the latest name.
    if (t.gridName != gridName_) {
        gridName_ = t.gridName;
        // The grid may be asking this very conversion for its dates: rename it once that is over.
        QTimer::singleShot(0, this, Guarded([this] {
            // Nothing happens when the registered month window is absent or is not a Monthly.
            if (auto* grid = dynamic_cast<Monthly*>(Windows().monthly))
                grid->ChangeCalendarName(Monthly::YermEntry, gridName_);
        }));
    }
}

}  // namespace orv
