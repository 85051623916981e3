#include "windows/hebrew_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <string_view>

#include "almanac/yerm_era_report.h"
#include "foundation/clipboard.h"
#include "foundation/colors.h"
#include "foundation/holidays.h"
#include "foundation/numeric.h"
#include "foundation/preferences_store.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "hebrew/cycle_info.h"
#include "hebrew/festivals.h"
#include "hebrew/jumps.h"
#include "hebrew/month_grid.h"
#include "hebrew/names.h"
#include "hebrew/possible_weekdays_report.h"
#include "hebrew/window_texts.h"
#include "platform/platform.h"
#include "shell/guarded_slot.h"
#include "shell/frame_placement.h"
#include "shell/orvendal_mdi.h"
#include "shell/qt_text.h"
#include "shell/status_panels.h"
#include "shell/time_astro.h"
#include "shell/twips.h"
#include "shell/value_label.h"
#include "windows/hebrew_report_items.h"

namespace orv {
namespace {

// The zmanim panels: key, description, designed tooltip, legend text.
struct PanelDesign {
    const char* key;
    const char* description;
    const char* toolTip;
    const char* legend;
};
// The date label's colours until the preferences give others: light cyan, black text.
constexpr int32_t kDefaultBackColor = 16777152;
constexpr int32_t kDefaultForeColor = 0;

constexpr PanelDesign kPanels[] = {
    {"Dawn", "Dawn (Maimonides)", "Solar depression 16\u00b02' (Maimonides)", "Dawn"},
    {"Recognition", "", "Solar depression 10.2\u00b0", "Recognition"},
    {"Shma", "Latest Shma (Vilna Gaon)", "Sunrise + 1/4 Day (Vilna Gaon)", "Shma"},
    {"Tefila", "Latest Tefila (Vilna Gaon)", "Sunrise + 1/3 Day (Vilna Gaon)", "Tefila"},
    {"EarlyMinhah", "", "Local Apparent Noon + 1/2 Daytime Temporal Hour", "Early Minhah"},
    {"Plag", "Plag HaMinhah", "Sunset - 5/4 Daytime Temporal Hour", "Plag"},
    {"Candles", "Light Candles", "18 minutes before sunset", "Candles"},
    {"DuskVG", "Dusk (3 bright stars, Vilna Gaon)", "Solar depression 4\u00b040' Vilna Gaon, 3 bright stars",
     "Vilna Gaon"},
    {"DuskRL", "Dusk (Rav Ladi)", "Solar depression 5\u00b055' (Rav of Ladi)", "Rav Ladi"},
    {"Tzait", "", "Solar depression 8\u00b030' (Rabbi YM Tucazinsky)", "Shabbat Ends"},
    {"DuskRT", "Dusk (Rabbeinu Tam)", "Solar depression 19\u00b046' (Rabbenu Tam)", "Dusk Tam"},
};

std::vector<StatusPanels::PanelSpec> TimeSpecs() {
    std::vector<StatusPanels::PanelSpec> specs;
    for (const PanelDesign& p : kPanels) specs.push_back({p.key, "", p.toolTip, p.description});
    return specs;
}

std::vector<StatusPanels::PanelSpec> LegendSpecs() {
    std::vector<StatusPanels::PanelSpec> specs;
    for (const PanelDesign& p : kPanels) specs.push_back({p.key, p.legend, "", ""});
    return specs;
}

// The legends name their panels in words longer than the keys the panels are sized by, and a holy
// day's legend ("Shabbat Ends") is longer still. A panel and the one under it both take the width
// of the wider text, so that nothing is cut and the two bars stay aligned; widths only grow.
void MatchPanelWidths(StatusPanels& values, StatusPanels& legends) {
    for (int i = 0; i < values.count(); ++i) {
        QLabel* value = values.panel(values.key(i));
        QLabel* legend = legends.panel(values.key(i));
        if (!value || !legend) continue;
        const int text = std::max(value->fontMetrics().horizontalAdvance(value->text()),
                                  legend->fontMetrics().horizontalAdvance(legend->text()));
        const int width = std::max({value->minimumWidth(), legend->minimumWidth(), text + 10});
        value->setMinimumWidth(width);
        legend->setMinimumWidth(width);
    }
}

}  // namespace

// ---- The month grid's view ---------------------------------------------------------------------

template <>
ViewDate WindowView<const Hebrew>::GetDate() {
    ViewDate v;
    hebrew::GetDate(v.year, v.month, v.day, v.daysInMonth, v.column);
    return v;
}

template <>
double WindowView<const Hebrew>::ToFixed(int32_t year, int16_t month, int16_t day) {
    return hebrew::ToFixed(year, month, day);
}

template <>
YearSpan WindowView<const Hebrew>::Years(bool) {
    return {FixedToHebrewYear(MinFixedDay), FixedToHebrewYear(MaxFixedDay)};
}

template <>
void WindowView<const Hebrew>::SetMonthNames(QComboBox* list, int32_t year) {
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& name : hebrew::MonthNamesOfYear(year)) list->addItem(Q(name));
    list->setCurrentIndex(-1);
}

template <>
void WindowView<const Hebrew>::SetDayNames(std::array<std::string, 7>& full, std::array<std::string, 7>& abbrev) {
    hebrew::SetDayNames(full, abbrev);
}

template <>
std::array<int32_t, 2> WindowView<const Hebrew>::Colors(bool) const {
    return {window_.hebrewDate()->BackColor(), window_.hebrewDate()->ForeColor()};
}

// ---- The window --------------------------------------------------------------------------------

Hebrew::Hebrew(OrvendalMDI* mdi) : CalendarWindow(mdi, "Hebrew", "Hebrew") {
    LeapMode = 0;
    AstroHebMode = 21;
    InHebrew = false;
    LoadHebrewNames();

    hebrewDate_ = AddValueLabel("HebrewDate", "Hebrew date (sunset to sunset)");
    SetColorSample(hebrewDate_);
    hebrewDate_->SetColor(true, kDefaultBackColor);
    hebrewDate_->SetColor(false, kDefaultForeColor);
    hebrewCycleInfo_ = new QPushButton(this);
    hebrewCycleInfo_->setObjectName("HebrewCycleInfo");
    hebrewCycleInfo_->setToolTip("Click for Hebrew cycle status information");
    connect(hebrewCycleInfo_, &QPushButton::clicked, this, Guarded([this] { HebrewCycleInfo_Click(); }));
    info_ = new QPushButton("?", this);
    info_->setObjectName("Info");
    info_->setToolTip("Click here for Hebrew Calendar information");
    connect(info_, &QPushButton::clicked, this, Guarded([this] { Info_Click(); }));
    QLineEdit* dummy = AddFocusSink();

    dawnDusk_ = new StatusPanels("DawnDusk", TimeSpecs(), this);
    dawnDuskLegends_ = new StatusPanels("DawnDuskLegends", LegendSpecs(), this);
    dawnDusk_->panelClick = [this](const QString& key) { DawnDusk_PanelClick(key); };
    dawnDuskLegends_->panelClick = [this](const QString& key) { DawnDusk_PanelClick(key); };
    MatchPanelWidths(*dawnDusk_, *dawnDuskLegends_);

    auto* grid = new QGridLayout(this);
    grid->addWidget(hebrewDate_, 0, 0, 1, 2);
    grid->addWidget(hebrewCycleInfo_, 1, 0);
    grid->addWidget(info_, 1, 1);
    grid->addWidget(dawnDusk_, 2, 0, 1, 2);
    grid->addWidget(dawnDuskLegends_, 3, 0, 1, 2);
    grid->addWidget(dummy, 4, 0);
    fullHeight_ = sizeHint().height();
    // The bars appear with the first refresh that wants them, at the full height.
    dawnDusk_->hide();
    dawnDuskLegends_->hide();

    SetEventColorLabel(EventColorLabel::HebrewDate, hebrewDate_);
    Monthly::RegisterView(Monthly::HebrewOwner, &view_);
    if (mdi_) {
        mdi_->SetWindowJump("Passover", [](int16_t dir) { JumpYomTov(dir, 1, 15); });
        mdi_->SetWindowJump("Rosh Hashanah", [](int16_t dir) { JumpYomTov(dir, 7, 1); });
        mdi_->SetWindowJump("Molad Moment", [](int16_t dir) { JumpMolad(dir); });
        // The yerm-era reports: the molad one under the Hebrew reports, the mean-phase ones in
        // their own submenu of the Reports menu.
        const std::pair<const char*, std::pair<int16_t, double>> yermReports[] = {
            {"ReportYermMolad", {0, kYermMoladMonth}},   {"ReportYermConjMidnight", {0, 0}},
            {"ReportYermConjPriorSunset", {0, 0.25}},    {"ReportYermConjPriorNoon", {0, 0.5}},
            {"ReportYermConjPriorMidnight", {0, 1.0}},   {"ReportYermQ1", {90, 0}},
            {"ReportYermFull", {180, 0}},                {"ReportYermQ3", {270, 0}},
        };
        for (const auto& [item, args] : yermReports)
            mdi_->ConnectReport(item, [this, a = args] {
                int16_t phase = a.first;
                ReportYermEras(phase, a.second);
            });
        ConnectZmanimMoladotOmerReports(mdi_);
        mdi_->ConnectReport("Hebrew_Possible_Weekdays", [] { ListPossibleWeekdayStats(); });
        ConnectHebrewYearReports(mdi_);
    }
}

Hebrew::~Hebrew() {
    Monthly::RegisterView(Monthly::HebrewOwner, nullptr);
    SetEventColorLabel(EventColorLabel::HebrewDate, nullptr);
}

void Hebrew::Update() {
    if (SuspendUpdates > 0) return;
    LastLocName = CurrentLocation.FullName;
    LastOutsideIsrael = CurrentLocation.OutsideIsrael;
    const double today = Floor(CurrentMoment);
    FixedToHebrewRecord(CurrentMoment, true, CurrentHebrewDay);  // posts the day's events
    HebrewDayRecord tomorrow;
    FixedToHebrewRecord(today + 1, true, tomorrow);  // collected only: not the displayed day
    hebrewDate_->setText(Q(std::string(" ").append(HebrewDateText(CurrentHebrewDay, true, false, true))));

    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QAction* reports = nullptr;
    if (mdi_)
        if (auto* menu = mdi_->menu("HebrewReports")) reports = menu->menuAction();
    if (CurrentHebrewDay.Fixed < HebrewEpoch) {
        CloseFrame(mdi_, frame);
        if (reports) reports->setEnabled(false);
    } else {
        if (frame && frame->isHidden()) {
            frame->show();
            if (reports) reports->setEnabled(true);
        }
        PostHebrewWindowEvents(CurrentHebrewDay, tomorrow);
        hebrewCycleInfo_->setText(Q(HebrewCycleLine(CurrentHebrewDay)));
        if (mdi_)
            for (const auto& [item, caption] : HebrewReportCaptions(CurrentHebrewDay))
                if (QAction* action = ReportAction(Q(item))) action->setText(Q(caption));
    }
    ShowZmanim(tomorrow);
}

QAction* Hebrew::ReportAction(const QString& name) const {
    // A report item with a submenu is the submenu's own action.
    if (QAction* action = mdi_->ReportItem(name)) return action;
    if (auto* menu = mdi_->menu(name)) return menu->menuAction();
    return nullptr;
}

void Hebrew::ShowZmanim(const HebrewDayRecord& tomorrow) {
    TimeAstro* panel = Windows().timeAstro;
    const bool wanted = panel && panel->showDawnDusk() && panel->showDawnDusk()->isChecked();
    // The bars are filled while hidden too: the window measures as wide with them hidden as with
    // them shown, on this day and at the next start alike, so that hiding them changes only its
    // height.
    if (UpdatePending < 2) {
        const ZmanimPanels z = ComputeZmanimPanels(CurrentHebrewDay, tomorrow);
        for (const ZmanimPanel& p : z.panels) {
            dawnDusk_->setText(p.key, Q(p.text));
            // The candle time's tooltip is the rule of that very time, so an evening without
            // candles ("---") has none; the other panels keep their designed tooltip unless the
            // day gives one.
            if (!p.toolTip.empty() || std::string_view(p.key) == "Candles") dawnDusk_->setToolTip(p.key, Q(p.toolTip));
        }
        dawnDuskLegends_->setText("Tzait", Q(z.tzaitLegend));
        MatchPanelWidths(*dawnDusk_, *dawnDuskLegends_);
    }
    if (wanted && dawnDusk_->isHidden()) {
        SetFrameHeight(fullHeight_);
        dawnDuskLegends_->show();
        dawnDusk_->show();
    } else if (!wanted && !dawnDusk_->isHidden()) {
        dawnDusk_->hide();
        dawnDuskLegends_->hide();
        SetFrameHeight(fullHeight_ - TwipsToPixels(600));
    }
}

QSize Hebrew::sizeHint() const {
    QSize size = CalendarWindow::sizeHint();
    if (dawnDusk_ && dawnDusk_->isHidden() && layout()) {
        const QMargins margins = layout()->contentsMargins();
        const int bars = std::max(dawnDusk_->sizeHint().width(), dawnDuskLegends_->sizeHint().width());
        size.setWidth(std::max(size.width(), bars + margins.left() + margins.right()));
    }
    return size;
}

void Hebrew::SetFrameHeight(int height) {
    // The frame's own margins as a normal frame, not its height less the window's: a hidden frame
    // does not lay its window out, and a maximised one shows no title bar nor borders. A frame the
    // user sized changes by as much, keeping the user's change to it.
    auto* frame = mdi_ ? qobject_cast<QMdiSubWindow*>(parentWidget()) : nullptr;
    if (!frame) {
        resize(width(), height);
        return;
    }
    FramePlacement& placement = mdi_->placement();
    const QMargins margins = placement.NormalChrome(frame);
    placement.Fit(frame, QSize(placement.OwnSize(frame).width(), height + margins.top() + margins.bottom()));
}

void Hebrew::DawnDusk_PanelClick(const QString& key) {
    const QString text = dawnDusk_->text(key);
    if (text == "---") {
        platform().Beep();
        return;
    }
    platform().PumpEvents(Platform::Pump::Repaint);
    QString description = dawnDusk_->description(key);
    if (description.isEmpty()) description = key;
    if (description == "Tzait") description = dawnDuskLegends_->text("Tzait");
    CopyToClipboard(ZmanimCopyText(description.toStdString(), text.toStdString()));
}

void Hebrew::ReportYermEras(int16_t& meanLunarPhase, double offset) {
    YermEraReportHooks hooks;
    hooks.refreshLunar = [] {
        if (Windows().lunar) Windows().lunar->Update();
    };
    if (mdi_)
        if (const QAction* item = mdi_->Item("LunarCycleLength"))
            hooks.lunarCycleCaption = StripAmpersands(item->text().toStdString());
    orv::ReportYermEras(meanLunarPhase, offset, hooks);
}

void Hebrew::LoadPrefs() {
    hebrewDate_->SetColor(true, KeptColor("HBC", kDefaultBackColor));
    hebrewDate_->SetColor(false, KeptColor("HFC", kDefaultForeColor));
}

void Hebrew::SavePrefs() {
    KeepValue("Color", "HBC", IntSettingText(hebrewDate_->BackColor()));
    KeepValue("Color", "HFC", IntSettingText(hebrewDate_->ForeColor()));
}

void Hebrew::Info_Click() { AskCopyToClipboard(HebrewCalendarInfoText(), kHebrewInfoTitle); }

void Hebrew::HebrewCycleInfo_Click() {
    EnsureCurrentHebrewDay();
    AskCopyToClipboard(HebrewCycleInfoText(hebrewDate_->text().mid(1).toStdString()), kHebrewCycleInfoTitle);
}

}  // namespace orv
