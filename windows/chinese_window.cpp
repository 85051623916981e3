/*
 * Builds and runs the oriental window. The constructor lays out its labels and check boxes, wires
 * the variant list, the English box and the read-only leap boxes, and registers the month grid's
 * view; when there is a main window, it also wires the jump and report items. Update converts
 * CurrentMoment into record_ and fills every label from it, and the month grid's GetDate reads and
 * rewrites that same record. The chosen variant lives in OrientVariant and picks one of four
 * colour pairs in OrientBackColor and OrientForeColor; CalChoice_Click applies it and empties the
 * oriental caches. LoadPrefs reads all four pairs before choosing the saved variant, and SavePrefs
 * writes the pairs and the English choice back.
 */
#include "windows/chinese_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <algorithm>

#include "astro/solar.h"
#include "foundation/clipboard.h"
#include "foundation/colors.h"
#include "foundation/day_numbering.h"
#include "foundation/holidays.h"
#include "foundation/numeric.h"
#include "foundation/preferences_store.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "lunar/lunar_state.h"
#include "lunar/oriental_names.h"
#include "lunar/oriental_report.h"
#include "lunar/oriental_view.h"
#include "shell/guarded_slot.h"
#include "shell/orvendal_mdi.h"
#include "shell/qt_text.h"
#include "shell/shell_state.h"
#include "shell/value_label.h"
#include "solar/symmetry_texts.h"

namespace orv {
namespace {

// The colour preference keys of the variants, background then text.
constexpr const char* kColorKeys[4][2] = {{"ChinBC", "ChinFC"}, {"JapBC", "JapFC"}, {"KorBC", "KorFC"}, {"VietBC", "VietFC"}};

// Clamps OrientVariant to 0..3 so it can index the four colour pairs; an out-of-range value such
// as 5 or -1 gives 0, the Chinese variant.
int32_t VariantIndex() { return OrientVariant >= 0 && OrientVariant <= 3 ? OrientVariant : 0; }

QLabel* Caption(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

// ---- The month grid's view ---------------------------------------------------------------------

template <>
ViewDate WindowView<Chinese>::GetDate() {
    // The record is reused while it is for the displayed day; a record with Month 0 is converted
    // afresh. The grid passes false to the conversion, where Update passes true.
    oriental::OrientRecord& r = window_.record();
    if (Floor(CurrentMoment) != r.FixedDay || r.Month == 0) r = oriental::FixedToOrient(CurrentMoment, false);
    return oriental::GridDate(r);
}

template <>
double WindowView<Chinese>::ToFixed(int32_t year, int16_t month, int16_t day) {
    return oriental::GridToFixed(year, month, day);
}

template <>
YearSpan WindowView<Chinese>::Years(bool) {
    // The key holds the two limits and the variant, so the grid years are found again only when
    // one of them changes: switching from variant 0 to 1 changes the third entry and forces both
    // GridYearOf calls. Before the first call the key is empty, so it never matches.
    const std::array<double, 3> key{static_cast<double>(MinFixedDay), static_cast<double>(MaxFixedDay),
                                    static_cast<double>(OrientVariant)};
    if (window_.gridYearsKey_ != key) {
        window_.gridYears_ = {oriental::GridYearOf(MinFixedDay), oriental::GridYearOf(MaxFixedDay)};
        window_.gridYearsKey_ = key;
    }
    return window_.gridYears_;
}

template <>
void WindowView<Chinese>::SetMonthNames(QComboBox* list, int32_t year) {
    // The blocker holds until the function returns, so clearing and refilling the list emit no
    // index change.
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& name : oriental::GridMonthNames(year)) list->addItem(Q(name));
    // The grid ignores the selection this list change causes.
    ++IgnoreMonthClicks;
}

template <>
void WindowView<Chinese>::SetDayNames(std::array<std::string, 7>& full, std::array<std::string, 7>& abbrev) {
    oriental::GridDayNames(full, abbrev);
}

template <>
std::array<int32_t, 2> WindowView<Chinese>::Colors(bool) const {
    // The grid takes the colours the date label shows, which follow the chosen variant.
    const ValueLabel* label = window_.theOrientDate();
    return {label->BackColor(), label->ForeColor()};
}

// ---- The window --------------------------------------------------------------------------------

Chinese::Chinese(OrvendalMDI* mdi) : CalendarWindow(mdi, "Chinese", "Chinese") {
    calChoice_ = new QComboBox(this);
    calChoice_->setObjectName("CalChoice");
    calChoice_->setToolTip("Choose the desired oriental calendar variant");
    useEnglish_ = new QCheckBox("English", this);
    useEnglish_->setObjectName("UseEnglish");
    useEnglish_->setToolTip("If checkmarked, uses English instead of transliterated oriental names");
    // The box starts from the shared setting; its toggled signal is connected only further down,
    // so this call does not run UseEnglish_Click.
    useEnglish_->setChecked(OrientUseEnglish);

    theOrientDate_ = AddValueLabel("TheOrientDate", "Chinese date");
    SetColorSample(theOrientDate_);
    auto* yearLabel = Caption("OrientalYearLabel", "Year:", this);
    orientalYear_ = AddValueLabel("OrientalYear", "The oriental year number since traditional epoch");
    auto* westLabel = Caption("Label4", "Western Year:", this);
    westYear_ = AddValueLabel("WestYear", "The Gregorian year number at New Year Day");
    cycleLabel_ = Caption("CycleLabel", "Cycle:", this);
    orientalCycle_ = AddValueLabel("OrientalCycle", "The Chinese 60-year cycle number");
    sexDayLabel_ = AddValueLabel("SexDayLabel", "Sexagenary Day / 60 = stem-branch");
    sexDayLabel_->setText("Sexagenary day:");
    sexDay_ = AddValueLabel("SexDay", "Sexagenary Day / 60 = stem-branch");
    auto* leapLabel = Caption("Label1", "Leap", this);
    leapYear_ = new QCheckBox("Year", this);
    leapYear_->setObjectName("LeapYearCheckbox");
    leapYear_->setToolTip("If checkmarked, indicates that the displayed calendar year has a leap month (read only)");
    leapSui_ = new QCheckBox("Suì", this);
    leapSui_->setObjectName("LeapSuiCheckbox");
    leapSui_->setToolTip(
        "If checkmarked, indicates that the suì (south solstitial year) has a leap month (read only)");
    leapMonth_ = new QCheckBox("Month", this);
    leapMonth_->setObjectName("LeapMonthCheckbox");
    leapMonth_->setToolTip("If checkmarked, the displayed month is an intercalary month (read only)");
    auto* majorMinor = Caption("MajorMinor", "Major-Minor Solar Term:", this);
    solarTerms_ = AddValueLabel("SolarTerms", "");
    timeZoneLabel_ = AddValueLabel("TimeZoneLabel", "");
    timeZoneLabel_->setText("Midnight Solar Longitude at Time Zone");
    sLatMidnight_ = AddValueLabel("SLatMidnight", "Click to copy to the clipboard the unrounded solar longitude at midnight");
    for (ValueLabel* l : {orientalYear_, westYear_, orientalCycle_, sexDayLabel_, solarTerms_, timeZoneLabel_, sLatMidnight_})
        l->picksColors = false;
    // Clicking the caption copies the value next to it, not the caption's own text.
    sexDayLabel_->onClick = [this] { CopyLabelText(*sexDay_); };
    timeZoneLabel_->onClick = [this] { CopyMidnightLongitude(); };
    sLatMidnight_->onClick = [this] { CopyMidnightLongitude(); };
    QLineEdit* dummy = AddFocusSink();

    auto* grid = new QGridLayout(this);
    grid->addWidget(calChoice_, 0, 0, 1, 2);
    grid->addWidget(useEnglish_, 0, 2);
    grid->addWidget(theOrientDate_, 1, 0, 1, 4);
    grid->addWidget(yearLabel, 2, 0);
    grid->addWidget(orientalYear_, 2, 1);
    grid->addWidget(westLabel, 2, 2);
    grid->addWidget(westYear_, 2, 3);
    grid->addWidget(cycleLabel_, 3, 0);
    grid->addWidget(orientalCycle_, 3, 1);
    grid->addWidget(sexDayLabel_, 4, 0);
    grid->addWidget(sexDay_, 4, 1, 1, 3);
    grid->addWidget(leapLabel, 5, 0);
    grid->addWidget(leapYear_, 5, 1);
    grid->addWidget(leapSui_, 5, 2);
    grid->addWidget(leapMonth_, 5, 3);
    grid->addWidget(majorMinor, 6, 0, 1, 2);
    grid->addWidget(solarTerms_, 6, 2);
    grid->addWidget(timeZoneLabel_, 7, 0, 1, 3);
    grid->addWidget(sLatMidnight_, 7, 3);
    grid->addWidget(dummy, 8, 0);

    // Read-only boxes: a user's click is undone at once.
    connect(leapYear_, &QCheckBox::clicked, this, Guarded([this] { SetLeapBox(leapYear_, record_.LeapYear); }));
    connect(leapSui_, &QCheckBox::clicked, this, Guarded([this] { SetLeapBox(leapSui_, record_.LeapSui); }));
    connect(leapMonth_, &QCheckBox::clicked, this, Guarded([this] { SetLeapBox(leapMonth_, record_.LeapMonth); }));
    connect(useEnglish_, &QCheckBox::toggled, this, Guarded([this] { UseEnglish_Click(); }));
    connect(calChoice_, &QComboBox::currentIndexChanged, this, Guarded([this] { CalChoice_Click(); }));
    // The values keep the width of their widest text, so that the window keeps its width from day
    // to day (the dates: see Update).
    ReserveWidth(leapMonth_, {"Month", "Month 12"}, true);
    ReserveWidth(solarTerms_, {"12-12"});
    ReserveWidth(sLatMidnight_, {"359.9\u00b0"});

    SetEventColorLabel(EventColorLabel::TheOrientDate, theOrientDate_);
    Monthly::RegisterView(Monthly::ChineseOwner, &view_);
    // mdi may be null, and then no jump or report item is wired.
    if (mdi) {
        mdi->SetWindowJump("Chinese New Year", [this](int16_t dir) { JumpNewYear(dir); });
        mdi->ConnectReport("OrientEventsNo60", [this] { ReportEvents(0); });
        mdi->ConnectReport("OrientEvents60", [this] { ReportEvents(1); });
        mdi->ConnectReport("OrientEvents60sb", [this] { ReportEvents(-1); });
    }

    // Form_Initialize: the variants, the first one chosen (which applies it).
    for (const char* name : {"Chinese", "Japanese", "Korean", "Vietnamese"}) calChoice_->addItem(name);
    calChoice_->setCurrentIndex(0);
}

// Unregisters the view and the colour label, so the grid and the event colouring keep no pointer
// into the destroyed window.
Chinese::~Chinese() {
    Monthly::RegisterView(Monthly::ChineseOwner, nullptr);
    SetEventColorLabel(EventColorLabel::TheOrientDate, nullptr);
}

void Chinese::CalChoice_Click() {
    // currentIndex is -1 on an empty list, so the max keeps OrientVariant at 0 or above.
    OrientVariant = std::max(calChoice_->currentIndex(), 0);
    const size_t v = static_cast<size_t>(VariantIndex());
    // The stored pair of the new variant is shown; SetColor then writes the same values back into
    // that pair.
    SetColor(OrientBackColor[v], true);
    SetColor(OrientForeColor[v], false);
    // The caches hold results for the previous variant, so they are emptied before the epochs and
    // captions are set for the new one.
    oriental::EmptyOrientCaches();
    SetOrientEpochs();
    SetOrientCaptions();
    CallHook(Hooks().updateStatus);
}

void Chinese::SetOrientCaptions() {
    const std::string name = oriental::VariantName(OrientVariant);
    setWindowTitle(Q("Oriental Lunisolar: " + name));
    theOrientDate_->setToolTip(Q(name + " Date"));
    // The cycle label and the year menu are offered only for the variants at list indexes 0 and 3,
    // Chinese and Vietnamese.
    const bool counted = OrientVariant == 0 || OrientVariant == 3;
    cycleLabel_->setVisible(counted);
    orientalCycle_->setVisible(counted);
    if (mdi_) {
        for (const char* item : {"PrevMenu_31", "NextMenu_31"})
            if (auto* a = mdi_->Item(item)) a->setText(Q(name + " New Year"));
        if (auto* events = mdi_->menu("OrientEvents")) events->menuAction()->setText(Q(name + " Events for Year"));
        if (auto* epoch = mdi_->Item("SetEpochOptMenu_11")) epoch->setText(Q(name + " epoch"));
        if (auto* years = mdi_->menu("ChineseYear1")) years->menuAction()->setEnabled(counted);
    }
    // The monthly window's entry is renamed only while that window exists.
    if (Windows().monthly) static_cast<Monthly*>(Windows().monthly)->ChangeCalendarName(Monthly::ChineseEntry, "Oriental: " + name);
}

void Chinese::UseEnglish_Click() {
    OrientUseEnglish = useEnglish_->isChecked();
    auto* monthly = static_cast<Monthly*>(Windows().monthly);
    // The month grid is refreshed only while it shows the oriental entry.
    if (monthly && monthly->calendars()->currentIndex() == Monthly::ChineseEntry) monthly->Calendars_Click();
    CallHook(Hooks().updateStatus);
}

void Chinese::Update() {
    if (SuspendUpdates > 0) return;
    record_ = oriental::FixedToOrient(CurrentMoment, true);
    // The key, for example "100/2E" for year 100 of variant 2 in English, changes with anything
    // that changes the date texts. reservedFor_ starts empty and a key always holds a slash, so
    // the first Update always reserves.
    const std::string reserveKey = std::to_string(record_.Year) + "/" + std::to_string(OrientVariant) +
                                   (OrientUseEnglish ? "E" : "");
    if (reserveKey != reservedFor_) {
        // Every month and leap month of the year, and every day of the sexagenary cycle.
        reservedFor_ = reserveKey;
        std::vector<std::string> dates, days;
        // A copy of the record set to day 28 is stepped through months 1 to 12, each plain and
        // leap, giving 24 date texts.
        oriental::OrientRecord r = record_;
        r.Day = 28;
        for (r.Month = 1; r.Month <= 12; ++r.Month)
            for (const bool leap : {false, true}) {
                r.LeapMonth = leap;
                dates.push_back(oriental::OrientDateText(r));
            }
        // Sixty successive days from the displayed one cover each sexagenary name once.
        for (int d = 0; d < 60; ++d) days.push_back(oriental::SexDayText(Floor(CurrentMoment) + d));
        ReserveWidth(theOrientDate_, dates);
        ReserveWidth(sexDay_, days);
    }
    orientalYear_->setText(QString::number(record_.EraYear));
    westYear_->setText(QString::number(record_.WesternYear));
    theOrientDate_->setText(Q(oriental::OrientDateText(record_)));
    sexDay_->setText(Q(oriental::SexDayText(CurrentMoment)));
    SetLeapBox(leapYear_, record_.LeapYear);
    SetLeapBox(leapSui_, record_.LeapSui);
    SetLeapBox(leapMonth_, record_.LeapMonth);
    leapMonth_->setText(Q(oriental::LeapMonthCaption(record_)));
    orientalCycle_->setText(QString::number(record_.Cycle));
    solarTerms_->setText(Q(oriental::SolarTermsText(record_)));
    sLatMidnight_->setText(Q(oriental::MidnightLongitudeText(CurrentMoment)));
    // The zone caption is rewritten only when the zone differs from the one last shown, and
    // lastZoneShown_ starts at 0.
    const double z = oriental::OrientZone(CurrentMoment);
    if (z != lastZoneShown_) {
        timeZoneLabel_->setText(Q(oriental::ZoneLabelText(z)));
        lastZoneShown_ = z;
    }
}

// Checked boxes are also bolded so a set leap flag stands out; the read-only slots call this to
// undo a user's click.
void Chinese::SetLeapBox(QCheckBox* box, bool value) {
    box->setChecked(value);
    QFont font = box->font();
    font.setBold(value);
    box->setFont(font);
}

// Copies the caption followed by the Sun's longitude at the oriental midnight of the displayed
// day, in degrees, minutes and seconds.
void Chinese::CopyMidnightLongitude() {
    int16_t deg = 0;
    int16_t min = 0;
    double sec = 0;
    CopyToClipboard(timeZoneLabel_->Caption() + " " +
                    DegreesToDMS(SolarLongitude(oriental::OrientMidnight(CurrentMoment)), deg, min, sec));
}

// Uses the record last filled, by Update or by the grid's GetDate, together with the displayed
// moment.
void Chinese::JumpNewYear(int16_t plusOrMinus) { CurrentMoment = oriental::NewYearJump(record_, CurrentMoment, plusOrMinus); }

void Chinese::ReportEvents(int16_t with60dayCycle) {
    oriental::ReportEvents(record_, with60dayCycle, {SymWindowTitle(), &FixedToSymShortDate});
}

void Chinese::SetColor(int32_t theColor, bool background) {
    // Both date labels and the variant list take the colour. It is stored in the current variant's
    // pair, so switching back to that variant later restores it.
    theOrientDate_->SetColor(background, theColor);
    sexDay_->SetColor(background, theColor);
    QPalette palette = calChoice_->palette();
    // Both the button and the base palette roles get the colour, covering the list's box and its
    // text area.
    SetEnabledColor(palette, background ? QPalette::Button : QPalette::ButtonText, ToQColor(theColor));
    SetEnabledColor(palette, background ? QPalette::Base : QPalette::Text, ToQColor(theColor));
    calChoice_->setPalette(palette);
    (background ? OrientBackColor : OrientForeColor)[static_cast<size_t>(VariantIndex())] = theColor;
}

void Chinese::LoadPrefs() {
    // Each variant's colours come from its kColorKeys pair; a value that does not parse keeps the
    // colour held now.
    for (size_t v = 0; v < 4; ++v) {
        OrientBackColor[v] = ParseLongSetting(KeptValue("Color", kColorKeys[v][0], "0")).value_or(OrientBackColor[v]);
        OrientForeColor[v] = ParseLongSetting(KeptValue("Color", kColorKeys[v][1], "0")).value_or(OrientForeColor[v]);
    }
    // Applies the pair of the variant chosen now. If the saved variant chosen below differs, its
    // index change applies its own pair; otherwise this call has already done so.
    CalChoice_Click();
    // A missing or unreadable CEN setting reads as 1, so English is on by default; if the box
    // changes, its signal runs UseEnglish_Click.
    useEnglish_->setChecked(ParseLongSetting(KeptValue("Item", "CEN", "1")).value_or(1) == 1);
    const int variant = static_cast<int>(ParseLongSetting(KeptValue("Item", "CCM", "0")).value_or(0));
    // A saved variant outside 0..3 falls back to 0.
    calChoice_->setCurrentIndex(variant >= 0 && variant <= 3 ? variant : 0);
}

void Chinese::SavePrefs() {
    for (size_t v = 0; v < 4; ++v) {
        // All four pairs are written, not only the current variant's, because each pair is kept on
        // its own.
        KeepValue("Color", kColorKeys[v][0], IntSettingText(OrientBackColor[v]));
        KeepValue("Color", kColorKeys[v][1], IntSettingText(OrientForeColor[v]));
    }
    KeepValue("Item", "CEN", IntSettingText(useEnglish_->isChecked() ? 1 : 0));
    KeepValue("Color", "CFC", IntSettingText(theOrientDate_->ForeColor()));
}

}  // namespace orv
