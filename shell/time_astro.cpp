/*
 * Runs the Time panel: a grid of value labels for the moment, with two dawn-to-dusk bars beneath,
 * all refreshed together by UpdateStatus. The constructor builds the controls, then installs
 * shared hooks through which other code asks for a refresh, a tooltip change or the focus; the
 * destructor clears them. UpdateStatus folds requests that arrive during a pass into extra passes
 * of RefreshPass. Each pass updates the checked calendar windows, the saved difference, the
 * day-number box, the bars and the solar values, and gathers the day's events. A day number typed
 * into the box is taken on Return or when the focus leaves, and clicks on labels copy descriptive
 * texts to the program clipboard.
 */
#include "shell/time_astro.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "astro/astro_state.h"
#include "astro/seasons.h"
#include "astro/solar.h"
#include "astro/sun_events.h"
#include "astro/time_panel_text.h"
#include "astro/time_scales.h"
#include "foundation/clipboard.h"
#include "foundation/colors.h"
#include "foundation/day_numbering.h"
#include "foundation/distance.h"
#include "foundation/events_model.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "foundation/time_zones.h"
#include "platform/platform.h"
#include "shell/frame_placement.h"
#include "shell/guarded_slot.h"
#include "shell/orvendal_mdi.h"
#include "shell/qt_text.h"
#include "shell/status_panels.h"
#include "shell/twips.h"
#include "shell/elided_text.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"

namespace orv {
namespace {

// Converts to std::string for the clipboard and text helpers, which take standard strings.
std::string S(const QString& s) { return s.toStdString(); }

constexpr int32_t kRed = 255;
constexpr int32_t kBlue = 16711680;
constexpr int32_t kBlack = 0;

// Both WindowText and ButtonText are set, so one call colours labels and check boxes alike.
void SetTextColor(QWidget* w, int32_t color) {
    QPalette pal = w->palette();
    SetEnabledColor(pal, QPalette::WindowText, ToQColor(color));
    SetEnabledColor(pal, QPalette::ButtonText, ToQColor(color));
    w->setPalette(pal);
}

// With value true, the label becomes a sunken value box at least 90 pixels wide whose colours can
// be picked. With value false, it is a caption with no filled background. The tag is the name that
// click handlers copy with the label's value.
ValueLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, const QString& tag,
                      const QString& tip, bool value) {
    auto* l = new ValueLabel(name, parent);
    l->setText(caption);
    l->setTag(tag);
    l->setToolTip(tip);
    l->picksColors = value;
    if (value) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(90);
    } else {
        l->setAutoFillBackground(false);
    }
    return l;
}

// The dawn-to-dusk panels: key (and legend), tooltip of the value, description.
const StatusPanels::PanelSpec kDawnDuskPanels[] = {
    {"Prior Sunset", "", "Sunset yesterday evening", ""},
    {"Night Hour", "", "Night Temporal Hour = (Sunrise-Prior Sunset)/12", ""},
    {"Midnight", "", "Local Apparent Midnight", ""},
    {"Night Span", "", "Length of Night (HH:MM)", ""},
    {"Sunrise", "", "", ""},
    {"Day Hour", "", "Day Temporal Hour = (Sunset - Sunrise) / 12", "Day Temporal Hour"},
    {"Mid-Day", "", "Local Apparent Noon", ""},
    {"Day Span", "", "Length of Day (HH:MM) = Sunset - Sunrise", ""},
    {"Sunset", "", "", ""},
};

// Accepts a plain signed decimal number with an optional exponent; nothing else (no "nan",
// "inf", hexadecimal or grouping), so a stray word can never become a moment.
bool ParseMoment(const QString& text, double& value) {
    static const QRegularExpression kNumber(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)");
    if (!kNumber.match(text).hasMatch()) return false;
    bool ok = false;
    value = text.toDouble(&ok);
    // A text the pattern accepts can still overflow, such as "1e999"; the ok and finite checks
    // refuse it, so value is usable only when true is returned.
    return ok && std::isfinite(value);
}

}  // namespace

TimeAstro::TimeAstro(OrvendalMDI* mdi) : QWidget(nullptr), mdi_(mdi) {
    setObjectName("TimeAstro");
    // The title is replaced by the locale description each time UpdateLocaleCaption runs.
    setWindowTitle("Time");
    // A click on the panel copies its caption, the locale, under this description.
    setProperty("tag", "Locale");
    // The built-in locales exist before anything else of the panel.
    mdi_->InitializeLocaleItems();
    BuildControls();
    BuildStepControls();
    // The hooks are installed only after every widget exists, because each hook calls into those
    // widgets.
    InstallHooks();
    mdi_->AddChild(this);
}

TimeAstro::~TimeAstro() {
    // Each hook captured this, so all five are cleared here; a later call through one can never
    // reach a destroyed panel.
    Hooks().updateStatus = nullptr;
    Hooks().setFixedDayNumberToolTip = nullptr;
    Hooks().setSunBelowHorizon = nullptr;
    Hooks().takeFocus = nullptr;
    Hooks().clipboardStatus = nullptr;
}

void TimeAstro::BuildControls() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    fixedDayNumLabel_ = MakeLabel(this, "FixedDayNumLabel", "Fixed Day Number", "", "", false);
    // Copies the box's tag, " = ", the moment as a number and the box's tooltip, e.g. "Fixed Day
    // Number = <moment> <tooltip>".
    fixedDayNumLabel_->onClick = [this] {
        CopyToClipboard(S(fixedDayNum_->property("tag").toString()) + " = " + NumberText(CurrentMoment) + " " +
                        S(fixedDayNum_->toolTip()));
    };
    fixedDayNum_ = new QLineEdit(this);
    fixedDayNum_->setObjectName("FixedDayNum");
    fixedDayNum_->setProperty("tag", "Fixed Day Number");
    fixedDayNum_->installEventFilter(this);
    // Return takes the typed day through the same path as leaving the box, but without passing
    // true for a deferred refresh.
    connect(fixedDayNum_, &QLineEdit::returnPressed, this, Guarded([this] { FixedDayNum_LostFocus(); }));

    const QString utTip = "Universal Time at displayed day fraction, click for local times";
    ut_ = MakeLabel(this, "UT", "Univ Time", "", utTip, false);
    // The tag names the time scale. SetFixedDayNumberToolTip rewrites it to "Universal" or
    // "Terrestrial", and the local-times copy text receives it.
    timeOfDay_ = MakeLabel(this, "TimeOfDay", "", "Universal", utTip, false);
    timeOfDay_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const auto localTimes = [this] {
        CopyToClipboard(LocalTimesCopyText(CurrentMoment, S(timeOfDay_->tag()), S(timeOfDay_->text())));
    };
    ut_->onClick = localTimes;
    timeOfDay_->onClick = localTimes;

    savedToFrom_ = MakeLabel(this, "SavedToFrom", "before or after", "", "", false);
    savedToFrom_->onClick = [] {};
    savedDiffBox_ = MakeLabel(this, "SavedDiffBox", "", "Fixed Day Number - Saved Day Number",
                              "Difference between displayed and saved dates (mean solar days)", false);
    savedDiffBox_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    savedDiffBox_->onClick = [this] {
        CopyToClipboard(SavedDifferenceCopyText(CurrentMoment, SavedMoment, S(fixedDayNum_->property("tag").toString()),
                                                S(savedToFrom_->text())));
    };

    jdMjdToggle_ = new QPushButton("Julian Day", this);
    jdMjdToggle_->setObjectName("JD_MJD_Toggle");
    jdMjdToggle_->setToolTip("Click to toggle between  Julian Day  or  Modified Julian Day");
    connect(jdMjdToggle_, &QPushButton::clicked, this, Guarded([this] { JD_MJD_Toggle_Click(); }));
    jdMjd_ = MakeLabel(this, "JD_MJD", "", "Julian Day", "Julian Day number since Nov 24, -4713 (Gregorian) at Noon",
                       true);
    jdMjd_->onClick = [this] {
        // The mode is read from the toggle's caption: "Mod Jul Day" contains "Mod", while "Julian
        // Day" does not.
        const bool modified = jdMjdToggle_->text().contains("Mod");
        const double j = modified ? FixedToMJD(CurrentMoment) : FixedToJD(CurrentMoment);
        // The day count is rounded to whole seconds, half to even. For example, j =
        // 2451545.0000057 is 0.49 seconds past the day, so it rounds to 2451545.
        CopyLabelText(*jdMjd_, NumberText(RoundHalfEven(j * 86400) / 86400));
    };

    orbitalRayToggle_ = new QPushButton("Orbital Date", this);
    orbitalRayToggle_->setObjectName("Orbital_RAY_Toggle");
    orbitalRayToggle_->setToolTip("Click to toggle between  Mean Orbital Date  or  Rotation-Adjusted Date");
    connect(orbitalRayToggle_, &QPushButton::clicked, this, Guarded([this] { Orbital_RAY_Toggle_Click(); }));
    orbitalRayDate_ = MakeLabel(this, "Orbital_RAY_Date", "", "Mean Orbital Date",
                                "Mean Orbital Years relative to 1.0 = January 1, 1", true);
    orbitalRayDate_->onClick = [this] {
        // "RAY Date" selects the mean solar year and "Orbital Date" the progressive year, the same
        // choice SolarBlock makes for the shown value.
        const bool ray = orbitalRayToggle_->text().contains("RAY");
        CopyLabelText(*orbitalRayDate_, NumberText(ray ? MomentToMeanSolarYear(CurrentMoment)
                                                       : MomentToProgressiveYear(CurrentMoment)));
    };

    sunDeclination_ = MakeLabel(this, "SunDeclination", "", "Solar Declination",
                                "Solar Declination north or south of celestial equator at displayed UT moment", true);
    // The label is framed as a value but left out of colour picking; SetColor still recolours it
    // along with the other value labels.
    sunDeclination_->picksColors = false;
    const auto copyDeclination = [this] { CopyLabelText(*sunDeclination_, DeclinationCopyText(CurrentMoment)); };
    sunDeclination_->onClick = copyDeclination;
    sunDecLabel_ = MakeLabel(this, "SunDecLabel", "Declination", "", "", false);
    sunDecLabel_->onClick = copyDeclination;

    sunLong_ = MakeLabel(this, "SunLong", "", "Solar Longitude",
                         "Solar Longitude along the ecliptic at displayed UT moment, relative to equinox of date",
                         true);
    const auto copyLongitude = [this] { CopyLabelText(*sunLong_, SolarLongitudeCopyText(CurrentMoment)); };
    sunLong_->onClick = copyLongitude;
    sunLongLabel_ = MakeLabel(this, "SunLongLabel", "Sun Longitude", "", "", false);
    sunLongLabel_->onClick = copyLongitude;

    eot_ = MakeLabel(this, "EoT", "", "Equation of Time", "Equation of Time = Apparent minus Mean Solar Time (minutes)",
                     true);
    const auto copyEoT = [this] { CopyLabelText(*eot_, EquationOfTimeCopyText(CurrentMoment)); };
    eot_->onClick = copyEoT;
    eotLabel_ = MakeLabel(this, "EoT_Label", "EoT", "", "", false);
    eotLabel_->onClick = copyEoT;

    deltaTdisp_ = MakeLabel(this, "DeltaTdisp", "", "Delta T",
                            "Approximate Delta T = Terestrial Time (atomic) minus Universal Time, in seconds", true);
    deltaTdisp_->onClick = [this] { CopyLabelText(*deltaTdisp_, DeltaTCopyText(CurrentMoment)); };
    useDeltaT_ = new QCheckBox("DeltaT", this);
    useDeltaT_->setObjectName("UseDeltaT");
    useDeltaT_->setToolTip(
        "If checked (recommended) then astronomy calculations will be adjusted for Earth rotation rate.");
    useDeltaT_->setChecked(true);
    connect(useDeltaT_, &QCheckBox::clicked, this, Guarded([this] { UseDeltaT_Click(); }));

    clipboardLabel_ = MakeLabel(this, "ClipboardLabel", "Clipboard:", "", "Clicking here will clear the Orvendal Clipboard",
                                false);
    clipboardLabel_->onClick = [this] { ClipBoardStatus_Click(); };
    clipBoardStatus_ = MakeLabel(this, "ClipBoardStatus", "", "",
                                 "Text displayed here can be pasted into other applications (click to clear)", false);
    clipBoardStatus_->onClick = [this] { ClipBoardStatus_Click(); };
    clipBoardStatus_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    clipBoardStatus_->setTextFormat(Qt::PlainText);
    clipBoardStatus_->setMinimumWidth(200);

    showDawnDusk_ = new QCheckBox("Display Sunrise, Sunset ...", this);
    showDawnDusk_->setObjectName("ShowDawnDusk");
    showDawnDusk_->setChecked(true);
    connect(showDawnDusk_, &QCheckBox::clicked, this, Guarded([this] { ShowDawnDusk_Click(); }));
    useElevation_ = new QCheckBox("Elevation", this);
    useElevation_->setObjectName("UseElevation");
    useElevation_->setToolTip("If checked (recommended) then Sunrise and Sunset times will be Elevation-adjusted.");
    useElevation_->setChecked(true);
    connect(useElevation_, &QCheckBox::clicked, this, Guarded([this] { UseElevation_Click(); }));
    adjustDST_ = new QCheckBox("Enable Daylight Saving Time", this);
    adjustDST_->setObjectName("AdjustDST");
    connect(adjustDST_, &QCheckBox::clicked, this, Guarded([this] { AdjustDST_Click(); }));

    std::vector<StatusPanels::PanelSpec> values(std::begin(kDawnDuskPanels), std::end(kDawnDuskPanels));
    std::vector<StatusPanels::PanelSpec> legends;
    // Each legend panel shows its own key as its text, with no tooltip or description. Both bars
    // share the same keys, so a click on either one resolves to the same panel.
    for (const auto& p : values) legends.push_back({p.key, p.key, "", ""});
    dawnDusk_ = new StatusPanels("DawnDusk", values, this);
    dawnDuskLegends_ = new StatusPanels("DawnDuskLegends", legends, this);
    dawnDusk_->panelClick = [this](const QString& key) { DawnDusk_PanelClick(key); };
    dawnDuskLegends_->panelClick = [this](const QString& key) { DawnDuskLegends_PanelClick(key); };

    grid->addWidget(fixedDayNumLabel_, 0, 0);
    grid->addWidget(fixedDayNum_, 0, 1);
    grid->addWidget(ut_, 0, 2);
    grid->addWidget(timeOfDay_, 0, 3);
    grid->addWidget(savedDiffBox_, 1, 1);
    grid->addWidget(savedToFrom_, 1, 2, 1, 2);
    grid->addWidget(jdMjdToggle_, 2, 0);
    grid->addWidget(jdMjd_, 2, 1);
    grid->addWidget(orbitalRayToggle_, 2, 2);
    grid->addWidget(orbitalRayDate_, 2, 3);
    grid->addWidget(sunDecLabel_, 3, 0);
    grid->addWidget(sunDeclination_, 3, 1);
    grid->addWidget(sunLongLabel_, 3, 2);
    grid->addWidget(sunLong_, 3, 3);
    grid->addWidget(eotLabel_, 4, 0);
    grid->addWidget(eot_, 4, 1);
    grid->addWidget(useDeltaT_, 4, 2);
    grid->addWidget(deltaTdisp_, 4, 3);
    grid->addWidget(clipboardLabel_, 5, 0);
    grid->addWidget(clipBoardStatus_, 5, 1, 1, 3);
    auto* checks = new QHBoxLayout;
    checks->addWidget(showDawnDusk_);
    checks->addWidget(useElevation_);
    checks->addWidget(adjustDST_);
    checks->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addLayout(checks);
    column->addWidget(dawnDusk_);
    column->addWidget(dawnDuskLegends_);
    column->addStretch(1);

    // The tooltips and the time-scale captions depend on DeltaTDisabled, so they are set once
    // every control exists.
    SetFixedDayNumberToolTip();
}

void TimeAstro::InstallHooks() {
    Hooks().updateStatus = [this] { UpdateStatus(); };
    Hooks().setFixedDayNumberToolTip = [this] { SetFixedDayNumberToolTip(); };
    Hooks().setSunBelowHorizon = [this] { SetSunBelowHorizon(); };
    Hooks().takeFocus = [this] { TakeFocus(); };
    Hooks().clipboardStatus = [this](const std::string& text) {
        // The label shows one line: line breaks of the copied text become blanks.
        QString shown = Q(text).trimmed();
        // "\r\n" is replaced before '\n', so a Windows line break becomes one blank rather than
        // two: "a\r\nb" shows as "a b".
        shown.replace("\r\n", " ").replace('\n', ' ');
        // The text is elided to fit, since the label is only one line.
        SetElidedText(clipBoardStatus_, shown);
    };
}

void TimeAstro::showChild() {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frame->adjustSize();
        // The height is taken after adjustSize, while the bars are still visible. ShowBars sizes
        // the frame from this full height, with or without the bars, and does nothing while it is
        // zero.
        fullHeight_ = frame->height();
        // What the panel asks for, heard before the start: a size the user gave goes with it.
        if (mdi_) mdi_->placement().Fit(frame, frame->size());
        frame->show();
    }
    show();
}

// ---------------------------------------------------------------------------------------------
// The refresh.
// ---------------------------------------------------------------------------------------------

void TimeAstro::UpdateStatus() {
    // The moment is clamped even while updates are suspended, so every reader sees a supported
    // moment.
    CurrentMoment = ClampToSupportedRange(CurrentMoment);
    if (SuspendUpdates > 0) return;
    // A request that arrives during a pass, through a pump inside it, only raises the counter, and
    // the loop below runs one more pass for each such request. Example: one request during the
    // first pass raises the counter from 1 to 2. The loop lowers it to 1 and runs again, then
    // lowers it to 0 and stops.
    if (++UpdatePending > 1) return;
    try {
        do {
            RefreshPass();
        } while (--UpdatePending > 0);
    } catch (...) {
        // A failed pass must not leave the counter raised, or no refresh would ever run again.
        UpdatePending = 0;
        // Redraw of the events list is turned back on here because a pass turns it off and may
        // have thrown before turning it on again.
        EventsList().SetRedraw(true);
        throw;
    }
    // A date text can be longer than any shown before (day 100 after day 99): its window's frame
    // grows to show it whole. The registry is empty while the main window is taken down.
    const WindowRegistry& w = Windows();
    if (w.mdi)
        for (RefreshedWindow* window :
             {w.lunar, w.symmetry, w.gregorian, w.julian, w.persian, w.chinese, w.hebrew, w.monthly})
            w.mdi->FitFrame(dynamic_cast<QWidget*>(window));
    if (SuspendUpdates < 0) SuspendUpdates = 0;
}

void TimeAstro::Pump() {
    platform().PumpEvents(Platform::Pump::Repaint);
    if (onPassPump) onPassPump();
}

bool TimeAstro::WindowChecked(const char* item) const {
    const QAction* a = mdi_->Item(item);
    // A menu item that does not exist counts as unchecked, so the window is not updated.
    return a && a->isChecked();
}

void TimeAstro::RefreshPass() {
    // passCount_ counts every pass, and completePassCount_ only the passes that also filled the
    // solar values.
    ++passCount_;
    WindowRegistry& w = Windows();
    EventsList().SetRedraw(false);
    EventsClear();
    EventsList().SetRedraw(false);
    if (w.lunar && WindowChecked("LunarWindow")) w.lunar->Update();
    if (w.symmetry && WindowChecked("SymCal")) w.symmetry->Update();
    // The DST box is recoloured only where daylight saving is observed; SetDSTinfo covers the
    // other locales.
    if (!CurrentLocation.NoDST) SetDSTcolour();

    const SavedDifference saved = SavedDifferenceText(SavedMoment, CurrentMoment);
    savedToFrom_->setText(Q(saved.toFrom));
    savedDiffBox_->setText(Q(saved.amount));
    // This pump lets repaints and queued input run in the middle of the pass. That is why the
    // day-number box can still show an old day, and why DayNumberBoxHoldsEntry exists.
    Pump();

    ShowMomentInDayNumberBox();
    timeOfDay_->setText(Q(TimeString(CurrentMoment, 0, false)));
    if (showDawnDusk_->isChecked()) {
        // The bars are filled only while no further request is waiting; the pass that the request
        // causes fills them instead.
        if (UpdatePending < 2) {
            FillDawnDusk();
            if (!dawnDusk_->isVisible()) ShowBars(true);
        }
    } else if (dawnDusk_->isVisible()) {
        ShowBars(false);
    }

    if (w.gregorian && WindowChecked("GregCal")) w.gregorian->Update();
    if (w.julian && WindowChecked("JulianCal")) w.julian->Update();
    if (w.persian && WindowChecked("PersianCal")) w.persian->Update();
    if (w.chinese && WindowChecked("OrientCal")) w.chinese->Update();
    if (w.hebrew && WindowChecked("HebrewCal")) w.hebrew->Update();

    // The solar values, and the new-year and solar-term events, are computed only on a pass with
    // no request waiting.
    if (UpdatePending < 2) {
        SolarBlock();
        ++completePassCount_;
    }
    EventsList().SetRedraw(true);
    Pump();
    // The monthly window is updated after redraw is back on and whenever it exists, without a menu
    // check.
    if (w.monthly) w.monthly->Update();
}

void TimeAstro::SolarBlock() {
    const double cm = CurrentMoment;
    const double p = MomentToProgressiveYear(cm);
    const double r = MomentToMeanSolarYear(cm);
    orbitalRayDate_->setText(Q(RoundedText(orbitalRayToggle_->text().contains("RAY") ? r : p, 5)));
    // The start of the nearest whole year is reported only when it falls on the displayed day. For
    // example, p = 2024.9987 rounds to 2025, and that year's moment must have the same floor as
    // cm.
    double m = ProgressiveYearToMoment(RoundHalfEven(p));
    if (Floor(m) == Floor(cm)) AstronomyEvent("Mean Orbital New Year", m);
    m = MeanSolarYearToMoment(RoundHalfEven(r));
    if (Floor(m) == Floor(cm)) AstronomyEvent("Rotation-Adjusted New Year", m);

    sunDeclination_->setText(Q(DeclinationDisplay(SolarDeclination(cm))));
    const double longitude = SolarLongitude(cm, true, false);
    sunLong_->setText(Q(OneDecimalDegrees(longitude)));
    const SolarTerm term = SolarTermOfDay(cm, longitude);
    // An empty name means no solar term falls on this day.
    if (!term.name.empty()) AstronomyEvent(term.name, term.moment);

    jdMjd_->setText(Q(JulianDayText(cm, jdMjdToggle_->text().contains("Mod"))));
    eot_->setText(Q(EquationOfTimeMinutesText(cm)));
    deltaTdisp_->setText(Q(DeltaTSecondsText(cm)));
}

void TimeAstro::AstronomyEvent(const std::string& eventName, double moment) {
    std::string timeText;
    // A moment of 0 gives an empty time text. The scale suffix is "UT" while Delta T is used and
    // "TT" when it is not.
    if (moment != 0) timeText = TimeString(moment, 2, false) + " " + (useDeltaT_->isChecked() ? "UT" : "TT");
    std::string discarded;
    EventsAdd("Astronomy", timeText, discarded, eventName, *sunLong_);
}

// ---------------------------------------------------------------------------------------------
// Dawn to dusk.
// ---------------------------------------------------------------------------------------------

QString TimeAstro::ClockText(double standardMoment) const {
    // Sun-event moments are in standard time and are converted to daylight time, where it applies,
    // for display.
    return Q(TimeString(StandardToDaylight(standardMoment), 2, false));
}

void TimeAstro::FillDawnDusk() {
    const double cm = CurrentMoment;
    // The prior sunset is the previous day's, found with cm - 1, and the night is measured from it
    // to this morning's sunrise.
    const double priorSunset = Sunset(cm - 1), sunrise = Sunrise(cm), sunset = Sunset(cm);
    dawnDusk_->setText("Prior Sunset", ClockText(priorSunset));
    // The night hour belongs to the previous day's night, so it is also computed from cm - 1.
    dawnDusk_->setText("Night Hour", Q(TemporalHourString(NighttimeTemporalHour(cm - 1))));
    dawnDusk_->setText("Midnight", ClockText(Midnight(cm)));
    dawnDusk_->setText("Night Span", Q(TimeString(MomentDiff(sunrise, priorSunset), 2, false)));
    dawnDusk_->setText("Sunrise", ClockText(sunrise));
    dawnDusk_->setText("Day Hour", Q(TemporalHourString(DaytimeTemporalHour(cm))));
    dawnDusk_->setText("Mid-Day", ClockText(Midday(cm)));
    dawnDusk_->setText("Day Span", Q(TimeString(MomentDiff(sunset, sunrise), 2, false)));
    dawnDusk_->setText("Sunset", ClockText(sunset));
}

void TimeAstro::ShowBars(bool show) {
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // The frame takes the height with or without the bars; one the user sized changes by as much,
    // keeping the user's width and extra height.
    const auto fit = [&](int height) {
        // Without a frame, a main window or a recorded full height (before showChild), the frame
        // is left as it is.
        if (!frame || !mdi_ || fullHeight_ <= 0) return;
        FramePlacement& placement = mdi_->placement();
        placement.Fit(frame, QSize(placement.OwnSize(frame).width(), height));
    };
    // The two bars take 600 twips; at 96 dots per inch that is 600 / 1440 × 96 = 40 pixels.
    const int lower = TwipsToPixels(600);
    if (show) {
        // On showing, the frame grows before the bars appear. On hiding, the bars go before it
        // shrinks. Either way the bars are never visible in the smaller frame.
        fit(fullHeight_);
        dawnDusk_->setVisible(true);
        dawnDuskLegends_->setVisible(true);
    } else {
        dawnDuskLegends_->setVisible(false);
        dawnDusk_->setVisible(false);
        fit(fullHeight_ - lower);
    }
}

void TimeAstro::ShowDawnDusk_Click() {
    ShowBars(showDawnDusk_->isChecked());
    // The refresh fills the bars when they have just been shown.
    UpdateStatus();
}

void TimeAstro::SetSunBelowHorizon() {
    const bool elevationInUse = useElevation_->isEnabled() && useElevation_->isChecked();
    UseElevationChecked = useElevation_->isChecked();
    UseElevationEnabled = useElevation_->isEnabled();
    // The base depression is 0°50′29″. The horizon dip is added only when the elevation box is
    // both enabled and checked.
    SunBelowHorizon = AngleFromDMS(0, 50, 29);
    if (elevationInUse) SunBelowHorizon += HorizonDip();
    int16_t d = 0, m = 0;
    double s = 0;
    // For example, "Solar Depression <DMS> (elevation adjusted)". The tooltip is set on the
    // Sunrise and Sunset panels only.
    const QString tip = "Solar Depression " + Q(DegreesToDMS(SunBelowHorizon, d, m, s)) + " (elevation " +
                        (elevationInUse ? "adjusted)" : "ignored)");
    dawnDusk_->setToolTip("Sunset", tip);
    dawnDusk_->setToolTip("Sunrise", tip);
}

void TimeAstro::UseElevation_Click() {
    // Red marks elevation as switched off, black as in use.
    SetTextColor(useElevation_, useElevation_->isChecked() ? kBlack : kRed);
    SetSunBelowHorizon();
    UpdateLocaleCaption();
    UpdateStatus();
}

void TimeAstro::AdjustDST_Click() {
    SetDSTcolour();
    UpdateStatus();
}

void TimeAstro::DawnDusk_PanelClick(const QString& key) {
    platform().PumpEvents(Platform::Pump::Repaint);
    QString description = dawnDusk_->description(key);
    // Only "Day Hour" has a description, so it copies as "Day Temporal Hour = …". Every other
    // panel copies under its key, e.g. "Sunrise = …".
    if (description.isEmpty()) description = key;
    QString value;
    // Mid-Day and Midnight are recomputed with TimeString's second argument 0, where the panel
    // uses 2. The other panels copy their shown text.
    if (key == "Mid-Day")
        value = Q(TimeString(StandardToDaylight(Midday(CurrentMoment)), 0, false));
    else if (key == "Midnight")
        value = Q(TimeString(StandardToDaylight(Midnight(CurrentMoment)), 0, false));
    else
        value = dawnDusk_->text(key);
    CopyToClipboard(S(description + " = " + value));
}

// A legend click copies exactly what a click on the value panel with the same key would copy.
void TimeAstro::DawnDuskLegends_PanelClick(const QString& key) { DawnDusk_PanelClick(key); }

// ---------------------------------------------------------------------------------------------
// Locale caption and daylight saving.
// ---------------------------------------------------------------------------------------------

void TimeAstro::UpdateLocaleCaption() {
    UseElevationChecked = useElevation_->isChecked();
    UseElevationEnabled = useElevation_->isEnabled();
    setWindowTitle(Q(LocationDescription(CurrentLocation)));
}

void TimeAstro::SetDSTinfo() {
    // The box is disabled where the locale keeps no daylight saving.
    adjustDST_->setEnabled(!CurrentLocation.NoDST);
    AdjustDSTEnabled = adjustDST_->isEnabled();
    // The refresh pass recolours the box only where daylight saving is observed, so without this
    // a locale that keeps none would go on showing the colour and tooltip worked out for the one
    // before it (or, at start-up, for no locale at all).
    SetDSTcolour();
}

void TimeAstro::SetDSTcolour() {
    AdjustDSTChecked = adjustDST_->isChecked();
    AdjustDSTEnabled = adjustDST_->isEnabled();
    // Red means daylight time is applied for the displayed moment, blue means standard time, and
    // black means the box is unchecked.
    if (adjustDST_->isChecked()) {
        if (isDaylightSavingTime(CurrentMoment)) {
            SetTextColor(adjustDST_, kRed);
            adjustDST_->setToolTip("Daylight Saving Time applied for the displayed moment");
        } else {
            SetTextColor(adjustDST_, kBlue);
            adjustDST_->setToolTip("Standard Time applied for the displayed moment");
        }
    } else {
        SetTextColor(adjustDST_, kBlack);
        adjustDST_->setToolTip("Daylight Saving Time disabled");
    }
}

void TimeAstro::Form_Click() {
    const Location& loc = CurrentLocation;
    int16_t d = 0, m = 0;
    double s = 0;
    // Latitude and longitude are shown as absolute values, with the hemisphere letter taken from
    // the South and West flags. The suffix starts on a new line.
    const std::string suffix = std::string("\r\n(") + DegreesToDMS(std::fabs(loc.Latitude), d, m, s) + " " +
                               (loc.South ? "S" : "N") + ", " + DegreesToDMS(std::fabs(loc.Longitude), d, m, s) +
                               " " + (loc.West ? "W" : "E") + ")";
    CopyFormCaption(this, Q(suffix));
}

void TimeAstro::mouseReleaseEvent(QMouseEvent* event) {
    // Every release of a click, the second click of a double click included, copies the caption.
    if (event->button() == Qt::LeftButton) Form_Click();
    QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------------
// The panel's own controls.
// ---------------------------------------------------------------------------------------------

void TimeAstro::SetFixedDayNumberToolTip() {
    // With Delta T disabled, the caption becomes "Terr Time" and the tooltip says "(TT)".
    // Otherwise they are "Univ Time" and "(UT)", because left(4) and left(1) cut the scale name.
    const QString b = DeltaTDisabled ? "Terrestrial" : "Universal";
    const QString tip = Q(FixedDayNumberDescription());
    fixedDayNum_->setToolTip(tip);
    fixedDayNumLabel_->setToolTip(tip);
    ut_->setText(b.left(4) + " Time");
    const QString utTip = b + " Time (" + b.left(1) + "T) at displayed day fraction, click for local times";
    ut_->setToolTip(utTip);
    ut_->setTag(b);
    timeOfDay_->setToolTip(utTip);
    timeOfDay_->setTag(b);
}

bool TimeAstro::eventFilter(QObject* watched, QEvent* event) {
    // The focus leaves while Qt moves it (a menu opening, another window chosen): the day is
    // taken at once, its refresh after the move, so that no repaint nor any key waiting in the
    // queue runs in the middle of it.
    if (watched == fixedDayNum_ && event->type() == QEvent::FocusOut) FixedDayNum_LostFocus(true);
    // Key presses of every object filtered here go to PreviewKey, and its result decides whether
    // the press is consumed.
    if (event->type() == QEvent::KeyPress) return PreviewKey(watched, static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

void TimeAstro::ShowMomentInDayNumberBox() {
    fixedDayNum_->setText(Q(DayNumberText(CurrentMoment)));
    // The text the program put in the box is recorded, so that DayNumberBoxHoldsEntry can tell a
    // user's entry from it.
    takenDayNumberText_ = fixedDayNum_->text();
}

bool TimeAstro::DayNumberBoxHoldsEntry() const {
    // A refresh pumps events between moving the moment and showing it, so the box can hold the
    // day the moment left. A focus change at that pump (a menu opened, a click on another window)
    // must not take that text, or the empty text of a start, back as a typed day: only what the
    // user changed since the program filled the box (or last took it) is an entry, even when the
    // user typed the very characters shown; a text the refresh did not put there is one too.
    return fixedDayNum_->isModified() || fixedDayNum_->text() != takenDayNumberText_;
}

void TimeAstro::RefreshSoon() {
    // During a suspension or a running pass, UpdateStatus only returns or counts the request, so
    // it is called directly.
    if (SuspendUpdates > 0 || UpdatePending > 0) {
        UpdateStatus();
        return;
    }
    // The box shows the day taken until the refresh; one refresh serves every leave before it.
    ShowMomentInDayNumberBox();
    // One queued refresh serves every focus loss that happens before it runs.
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        Guarded([this] {
            // The flag is cleared before the refresh, so a focus loss during that refresh queues a
            // new one.
            refreshQueued_ = false;
            UpdateStatus();
        }),
        Qt::QueuedConnection);
}

void TimeAstro::FixedDayNum_LostFocus(bool refreshLater) {
    if (!DayNumberBoxHoldsEntry()) return;
    QString t = fixedDayNum_->text().trimmed();
    // A leading en dash or em dash becomes a hyphen-minus, so "–5.5" is read as -5.5.
    if (t.startsWith(QChar(0x2013)) || t.startsWith(QChar(0x2014))) t.replace(0, 1, "-");
    double v = 0;
    if (ParseMoment(t, v)) {
        // The entry is taken: leaving the box again, or a later step's pump, does not take it twice.
        fixedDayNum_->setModified(false);
        takenDayNumberText_ = fixedDayNum_->text();
        // An entry equal to the current moment is taken but causes no refresh.
        if (v != CurrentMoment) {
            CurrentMoment = v;
            if (refreshLater)
                RefreshSoon();
            else
                UpdateStatus();
        }
        return;
    }
    // A text that is not a number beeps, and the box goes back to showing the current moment.
    platform().Beep();
    ShowMomentInDayNumberBox();
}

void TimeAstro::JD_MJD_Toggle_Click() {
    // The focus goes back to the day-number box, so a click on the toggle does not keep it.
    fixedDayNum_->setFocus();
    // The caption records the mode. Each click switches to the other kind and updates the value,
    // tag and tooltip together.
    if (jdMjdToggle_->text().contains("Mod")) {
        jdMjdToggle_->setText("Julian Day");
        jdMjd_->setText(Q(JulianDayText(CurrentMoment, false)));
        jdMjd_->setTag("Julian Day");
        jdMjd_->setToolTip("Julian Day number since Nov 24, -4713 (Gregorian) at Noon");
    } else {
        jdMjdToggle_->setText("Mod Jul Day");
        jdMjd_->setText(Q(JulianDayText(CurrentMoment, true)));
        jdMjd_->setTag("Modified Julian Day");
        jdMjd_->setToolTip("Modified Julian Day number since Nov 17, 1858 (Gregorian) at Midnight");
    }
}

void TimeAstro::Orbital_RAY_Toggle_Click() {
    fixedDayNum_->setFocus();
    if (orbitalRayToggle_->text().contains("RAY")) {
        orbitalRayToggle_->setText("Orbital Date");
        orbitalRayDate_->setText(Q(OrbitalOrRAYText(CurrentMoment, false)));
        orbitalRayDate_->setTag("Mean Orbital Date");
    } else {
        orbitalRayToggle_->setText("RAY Date");
        orbitalRayDate_->setText(Q(OrbitalOrRAYText(CurrentMoment, true)));
        orbitalRayDate_->setTag("Rotation-Adjusted Date");
    }
    const QString tag = orbitalRayDate_->tag();
    // The tooltip uses the tag up to " D": "Mean Orbital Date" gives "Mean Orbital years relative
    // …", and "Rotation-Adjusted Date" gives "Rotation-Adjusted years relative …".
    const int cut = tag.indexOf(" D");
    orbitalRayDate_->setToolTip((cut >= 0 ? tag.left(cut) : tag) +
                                " years relative to 2000.0 = January 1, 2000 AD at Noon");
}

// The box and its display are set without converting the moment, unlike UseDeltaT_Click, which
// keeps the instant.
void TimeAstro::ApplyUseDeltaT(bool use) {
    useDeltaT_->setChecked(use);
    deltaTdisp_->setVisible(use);
    SetTextColor(useDeltaT_, use ? kBlack : kRed);
    SetDeltaTDisabled(!use);
    SetFixedDayNumberToolTip();
}

void TimeAstro::UseDeltaT_Click() {
    const bool disable = !useDeltaT_->isChecked();
    deltaTdisp_->setVisible(!disable);
    SetTextColor(useDeltaT_, disable ? kRed : kBlack);
    // Keep the instant: the moment is read as terrestrial time from now on, or as universal time
    // again.
    if (disable) {
        // The conversion is done with Delta T switched on, and only afterwards is Delta T
        // disabled.
        SetDeltaTDisabled(false);
        CurrentMoment = UniversalToDynamical(CurrentMoment);
        SetDeltaTDisabled(true);
    } else {
        SetDeltaTDisabled(false);
        CurrentMoment = DynamicalToUniversal(CurrentMoment);
    }
    SetFixedDayNumberToolTip();
    UpdateStatus();
    // The warning appears after the refresh, so the panel already shows terrestrial time behind
    // it.
    if (disable)
        platform().MessageBox({"Delta T Disabled",
                               "WARNING:  Delta T corrections switched OFF.\n\nAstronomy calculations will ignore\n"
                               "tidal slowing of the Earth rotation rate.\n\nCalculations that are supposed to work "
                               "in\nlocal mean time will use atomic time instead.",
                               MsgIcon::Exclamation, MsgButtons::OK, std::nullopt});
}

// The clipboard is cleared by copying an empty text.
void TimeAstro::ClipBoardStatus_Click() { CopyToClipboard(""); }

void TimeAstro::TakeFocus() {
    // The focus would raise the panel over the windows the user keeps above it: it goes to the
    // day-number box only while the panel is the top window.
    if (mdi_ && mdi_->placement().started() && mdi_->placement().Active() != objectName().toStdString()) return;
    // The focus is not moved into a hidden box.
    if (fixedDayNum_ && fixedDayNum_->isVisible()) fixedDayNum_->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Colours.
// ---------------------------------------------------------------------------------------------

void TimeAstro::PickBackgroundColor() { PickAstroColor(true); }
void TimeAstro::PickForegroundColor() { PickAstroColor(false); }

void TimeAstro::PickAstroColor(bool background) {
    // The colour is picked on the solar longitude label, and that label's chosen colour is then
    // applied to all six value labels.
    PickColor(*sunLong_, background);
    SetColor(sunLong_->Color(background), background);
}

void TimeAstro::SetColor(int32_t theColor, bool background) {
    for (ValueLabel* l : {sunLong_, sunDeclination_, orbitalRayDate_, deltaTdisp_, eot_, jdMjd_})
        l->SetColor(background, theColor);
}

}  // namespace orv
