// The Options menu: day and lunation numberings, phase format, candle lighting, temporal-hour and
// molad formats, the Symmetry leap week and even cycles, the Julian epochs, the Chinese year 1 and
// the fixed yerm cycle, plus the start-up, year-step and Easter-rule items.
#include <QMenu>

#include "almanac/jumps.h"
#include "foundation/day_numbering.h"
#include "foundation/numeric.h"
#include "foundation/preferences_store.h"
#include "foundation/state.h"
#include "hebrew/hebrew_state.h"
#include "lunar/lunar_state.h"
#include "lunar/yerm.h"
#include "lunar/yerm_eras.h"
#include "platform/platform.h"
#include "shell/monthly.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "solar/solar_state.h"
#include "solar/symmetry_rules.h"

namespace orv {
namespace {

// Updates the time panel's status when the window registry holds a time panel; with none it does
// nothing.
void Refresh() {
    if (Windows().timeAstro) Windows().timeAstro->UpdateStatus();
}

// Reads the kept text under section "Item", with the default passed in as text. Text that does not
// parse as a number also gives def, so a damaged entry falls back to the default.
int32_t KeptInteger(const char* key, int32_t def) {
    const auto v = ParseLongSetting(KeptValue("Item", key, std::to_string(def)));
    return v ? *v : def;
}

// A missing key reads as "False", and text that does not parse as a flag also gives false.
bool KeptFlag(const char* key) { return ParseFlagSetting(KeptValue("Item", key, "False")).value_or(false); }

void KeepInteger(const char* key, int32_t value) { KeepValue("Item", key, IntSettingText(value)); }

// While SuspendUpdates is non-zero, as during the start, the setters below change state and check
// marks but leave the refresh to whoever lowers the count.
void RefreshUnlessSuspended() {
    if (SuspendUpdates == 0) Refresh();
}

// One choice in a group of checkable items: the action's object name, its caption, and the value
// its handler passes on and CheckValue compares.
struct ValueItem {
    const char* name;
    const char* caption;
    int32_t value;
};
constexpr ValueItem kCandles[] = {{"SetCandles18", "18 minutes (default)", 18},
                                  {"SetCandles20", "20 minutes (New York)", 20},
                                  {"SetCandles30", "30 minutes (Haifa)", 30},
                                  {"SetCandles40", "40 minutes (Vilna, Jerusalem)", 40}};
constexpr ValueItem kTempHour[] = {{"SetTempHMM", "&Hour and Minutes (H:MM)", 1},
                                   {"SetTempHourMMM", "&Decimal Minutes (MM.M)", 2},
                                   {"SetTempHourHHH", "Decimal Hours (H.HH)", 3}};
constexpr ValueItem kMolad[] = {{"MoladHoursParts", "Hours Parts", 7},
                                {"MoladHoursMinutesParts", "Hours Minutes Parts", 5}};
// Negative values are years BC, matching the captions: "2637 BC" carries -2637.
constexpr ValueItem kCEyears[] = {{"CE2637", "2637 BC", -2637}, {"CE2697", "2697 BC", -2697}, {"CE2698", "2698 BC", -2698}};

// Checks the item whose value equals value and unchecks the rest. An item missing by name is
// skipped, and a value that matches no item leaves the whole group unchecked.
template <size_t N>
void CheckValue(const OrvendalMDI* mdi, const ValueItem (&items)[N], int32_t value) {
    for (const ValueItem& item : items)
        if (QAction* a = mdi->Item(item.name)) a->setChecked(item.value == value);
}

// Asks for a year BC; Year becomes -n for an answer n within min..max, a beep refuses others.
void AskBCYear(const std::string& title, int16_t& year, int16_t max, int16_t recommended, int16_t min) {
    // For the Rome question (max 758, recommended 753, min 728) the prompt reads "Allowed range
    // 758 to 728 BC (753 recommended)".
    const std::string prompt = "Enter or paste '" + title + "':\n\nAllowed range " + std::to_string(max) + " to " +
                               std::to_string(min) + " BC (" + std::to_string(recommended) + " recommended)";
    // The box starts from the current year as a positive count of years BC, so -753 shows as
    // "753".
    const auto answer = platform().InputBox(prompt, title, std::to_string(year < 0 ? -year : year));
    // A cancelled box leaves year untouched.
    if (!answer) return;
    const BCYearAnswer a = ReadBCYear(*answer, max, min);
    // ReadBCYear judges the range. A refused answer only beeps, and an answer that yields year 0
    // also leaves year as it was.
    if (a.refused)
        platform().Beep();
    else if (a.year != 0)
        year = a.year;
}

}  // namespace

// Builds the Options menu with its default check marks. ApplyOptionPreferences later moves the
// marks to the kept values, and the setters find these items by object name, so the menu must
// exist before any setter runs.
void OrvendalMDI::AddOptionItems() {
    QMenu* options = menu("OptionsMenu");
    AddItem(options, "AlwaysToday", "&Always Start With Today", [this] { AlwaysToday_Click(); }, nullptr, true)
        ->setChecked(true);
    QMenu* yearSteps = options->addMenu("&Year Steps by...");
    yearSteps->setObjectName("YearStepsBy");
    AddItem(yearSteps, "StepBySolarYear", "&Solar Year (same solar longitude)", [this] { StepBySolarYear_Click(); },
            nullptr, true)
        ->setChecked(true);
    AddItem(yearSteps, "StepByOrbitalYear", "Mean &Orbital Year", [this] { StepByOrbitalYear_Click(); }, nullptr, true);
    AddItem(options, "UniformEaster", "&Uniform Easter (WCC 1997)", [this] { UniformEaster_Click(); }, nullptr, true);
    options->addSeparator();

    QMenu* numbering = options->addMenu("&Fixed Day Numbering...");
    numbering->setObjectName("FixedDayNumbering");
    // Entries run from 1 to kDayNumberingCount, and slot 0 stays empty. The setters index
    // epochItems_ and lunationItems_ by option number.
    for (int i = 1; i <= kDayNumberingCount; ++i) {
        // The item is added without a name and then named by its index, for example
        // "SetEpochOptMenu_3".
        epochItems_[i] = AddItem(numbering, "", kDayNumberings[i].caption, [this, i] { SetFixedDayNumberingOption(i); },
                                 nullptr, true);
        epochItems_[i]->setObjectName(QString("SetEpochOptMenu_%1").arg(i));
    }
    QMenu* lunations = options->addMenu("Lunation &Numbering...");
    lunations->setObjectName("LunationNumbering");
    for (int i = 1; i <= kLunationNumberingCount; ++i) {
        lunationItems_[i] = AddItem(
            lunations, "", kLunationNumberings[i].caption,
            [this, i] {
                // Choosing the lunation numbering already in use saves nothing and does not
                // refresh.
                if (i != LunationOption) SetLunationOption(i);
            },
            nullptr, true);
        lunationItems_[i]->setObjectName(QString("LunationOptMenu_%1").arg(i));
    }
    QMenu* phase = options->addMenu("&Lunar Phase Format...");
    phase->setObjectName("LPoption");
    AddItem(phase, "LP360", "0-360°", [this] { LP360_Click(); }, nullptr, true)->setChecked(true);
    AddItem(phase, "LP180", "±180°", [this] { LP180_Click(); }, nullptr, true);

    QMenu* candles = options->addMenu("&Candles Before Sunset");
    candles->setObjectName("CandlesOption");
    for (const ValueItem& item : kCandles)
        AddItem(candles, item.name, item.caption, [this, v = item.value] { SetCandles(v); }, nullptr, true);
    QMenu* tempHour = options->addMenu("&Temporal Hour Format...");
    tempHour->setObjectName("TempHourFormat");
    for (const ValueItem& item : kTempHour)
        AddItem(tempHour, item.name, item.caption, [this, v = item.value] { SetTempHourFormat(v); }, nullptr, true);
    QMenu* molad = options->addMenu("Molad Time Format...");
    molad->setObjectName("MoladTimeFormatMenu");
    for (const ValueItem& item : kMolad)
        AddItem(molad, item.name, item.caption, [this, v = item.value] { SetMoladTimeFormat(v); }, nullptr, true);

    QMenu* leapWeek = options->addMenu("Symmetry &Leap Week...");
    leapWeek->setObjectName("SymLeapWeek");
    AddItem(leapWeek, "SymLeapLongDec", "Append to &December", [this] { ToggleUseZeb(); }, nullptr, true)
        ->setChecked(true);
    AddItem(leapWeek, "SymLeapUseZeb", "Stand-Alone at &End-of-Year", [this] { ToggleUseZeb(); }, nullptr, true);
    QMenu* even = options->addMenu("Even-Length Symmetric Cycles...");
    even->setObjectName("EvenSymCycleMenu");
    AddItem(even, "MidLeapNonLeap", "Middle:  Leap, Non-Leap", [this] { MidLeapNonLeap_Click(); }, nullptr, true)
        ->setChecked(true);
    AddItem(even, "MidNonLeapLeap", "Middle:  Non-Leap, Leap", [this] { MidNonLeapLeap_Click(); }, nullptr, true);

    AddItem(options, "JYRF", "&Julian Year Rome Founded...", [this] { JYRF_Click(); });
    AddItem(options, "OSY", "&Olympiad Start Year...", [this] { OSY_Click(); });
    QMenu* chinese = options->addMenu("&Chinese Year 1...");
    chinese->setObjectName("ChineseYear1");
    for (const ValueItem& item : kCEyears)
        AddItem(chinese, item.name, item.caption, [this, v = item.value] { SetCEyear(static_cast<int16_t>(v)); },
                nullptr, true);
    // SetCEyear is not called while the menu is built, so the current CEyear gets its check mark
    // here.
    CheckValue(this, kCEyears, CEyear);
    AddItem(options, "RevertYerm52", "&Revert to Fixed 52-Yerm Cycle", [this] { RevertYerm52_Click(); });
}

void OrvendalMDI::ApplyOptionPreferences() {
    // The numbering itself was restored from its own keys; only its menu check follows here.
    const int32_t fixOpt = KeptInteger("FixOpt", 4);
    // A kept option outside 1..kDayNumberingCount is ignored, leaving FixedDayOption and the check
    // marks as they were.
    if (fixOpt >= 1 && fixOpt <= kDayNumberingCount) {
        FixedDayOption = fixOpt;
        for (int i = 1; i <= kDayNumberingCount; ++i) epochItems_[i]->setChecked(i == fixOpt);
    }
    SetCandles(KeptInteger("Candles", 18));
    // The kept text "True" selects solar-year steps; any other text selects the mean orbital year.
    SetYearStepMode(KeptValue("Item", "Year", "True") == "True");
    // Applies only when the month window exists and is a Monthly grid.
    if (auto* grid = dynamic_cast<Monthly*>(Windows().monthly)) {
        // Layout_Click switches the layout, so it runs only when the kept layout is "&Down" and
        // the button still offers "&Across". Checking the button first keeps the switch from being
        // undone.
        if (KeptValue("Item", "AD", "&Across") == "&Down" && grid->layoutButton()->text() == "&Across")
            grid->Layout_Click();
        int32_t mc = KeptInteger("MC", 0);
        // A kept view index outside the grid's list falls back to the first entry.
        if (mc < 0 || mc >= grid->calendars()->count()) mc = 0;
        grid->calendars()->setCurrentIndex(mc);
        // A view whose window does not exist yet shows nothing: the Gregorian one stands in.
        if (!grid->SelectedCalendar) {
            grid->calendars()->setCurrentIndex(Monthly::GregorianEntry);
            KeepInteger("MC", mc);  // the saved choice stays for when its window exists
        }
    }
    // SetLunationOption returns early on an out-of-range value, so a bad kept value leaves the
    // current numbering in place.
    SetLunationOption(KeptInteger("LunOpt", 1));
    SetTempHourFormat(TemporalHourFormat);
    // Any kept value other than 5 becomes 7.
    SetMoladTimeFormat(KeptInteger("MTF", 7) == 5 ? 5 : 7);
    // The defaults -753 and -776 are years BC. Kept values are narrowed to int16_t.
    YearRomeFounded = static_cast<int16_t>(KeptInteger("YRF", -753));
    OlympiadStart = static_cast<int16_t>(KeptInteger("OSY", -776));
    // Passes the current CEyear back through SetCEyear so that its check mark and the orient
    // epochs follow it.
    SetCEyear(static_cast<int16_t>(CEyear));
    // The flag is true for the ±180° format, and the two items are given opposite marks.
    Item("LP180")->setChecked(KeptFlag("LP"));
    Item("LP360")->setChecked(!KeptFlag("LP"));
    HideShowEasterMenu(KeptFlag("WCC"));
}

// An option outside the valid range is still stored and kept, but no item is checked and no
// numbering is applied.
void OrvendalMDI::SetFixedDayNumberingOption(int32_t option) {
    if (FixedDayOption >= 1 && FixedDayOption <= kDayNumberingCount) epochItems_[FixedDayOption]->setChecked(false);
    FixedDayOption = option;
    KeepInteger("FixOpt", option);
    if (option >= 1 && option <= kDayNumberingCount) {
        epochItems_[option]->setChecked(true);
        const std::string name = StripAmpersands(epochItems_[option]->text().toStdString());
        // Day one comes from DayNumberingDayOne(option, CurrentMoment). The epoch moment comes
        // from the table, and the name is the item's caption without '&'.
        ApplyFixedDayNumbering(DayNumberingDayOne(option, CurrentMoment), kDayNumberings[option].epochMoment, name);
    }
    RefreshUnlessSuspended();
}

void OrvendalMDI::SetLunationOption(int32_t option) {
    // Out-of-range options change nothing at all: the previous numbering and its check mark stay.
    if (option < 1 || option > kLunationNumberingCount) return;
    if (LunationOption >= 1 && LunationOption <= kLunationNumberingCount)
        lunationItems_[LunationOption]->setChecked(false);
    LunationOption = option;
    KeepInteger("LunOpt", option);
    LunationOffset = kLunationNumberings[option].offset;
    EpochLunationNumber = kLunationNumberings[option].epochNumber;
    lunationItems_[option]->setChecked(true);
    LunationName = StripAmpersands(lunationItems_[option]->text().toStdString());
    // Two jump items elsewhere in the menus take their captions from the numbering's name.
    Item("LunationAtEpoch")->setText(QString::fromStdString(LunationName + " Lunation Epoch"));
    Item("ArbitraryLunation")->setText(QString::fromStdString(LunationName + " Lunation Number..."));
    RefreshUnlessSuspended();
}

// Any number of minutes is stored and kept. A value other than 18, 20, 30 or 40 leaves every
// candle item unchecked.
void OrvendalMDI::SetCandles(int32_t minutes) {
    // The Hebrew window reads the interval on its next refresh.
    CandlesBeforeSunset = minutes;
    KeepInteger("Candles", minutes);
    CheckValue(this, kCandles, minutes);
    RefreshUnlessSuspended();
}

// Stores the format and moves the check mark, but writes no kept value; ApplyOptionPreferences
// passes in the current TemporalHourFormat.
void OrvendalMDI::SetTempHourFormat(int32_t format) {
    TemporalHourFormat = format;
    CheckValue(this, kTempHour, format);
    RefreshUnlessSuspended();
}

void OrvendalMDI::SetMoladTimeFormat(int32_t format) {
    MoladTimeFormat = format;
    KeepInteger("MTF", format);
    CheckValue(this, kMolad, format);
    RefreshUnlessSuspended();
}

void OrvendalMDI::SetCEyear(int16_t year) {
    CEyear = year;
    CheckValue(this, kCEyears, year);
    // The orient epochs depend on CEyear, so they are derived again before the refresh.
    SetOrientEpochs();
    RefreshUnlessSuspended();
}

// Both leap-week items run this same toggle. The check marks are then copied from SymControls
// after the model flips, so they show the model's state rather than which item was clicked.
void OrvendalMDI::ToggleUseZeb() {
    // The Symmetry model turns the placement over; the Symmetry window renames the calendar,
    // refreshes and brings the month grid up to date.
    ::orv::ToggleUseZeb();
    Item("SymLeapUseZeb")->setChecked(SymControls.SymLeapUseZeb);
    Item("SymLeapLongDec")->setChecked(SymControls.SymLeapLongDec);
}

void OrvendalMDI::MidLeapNonLeap_Click() {
    Item("MidLeapNonLeap")->setChecked(true);
    Item("MidNonLeapLeap")->setChecked(false);
    // true selects the "Leap, Non-Leap" middle for even-length cycles.
    SetEvenCycleMode(true);
}

void OrvendalMDI::MidNonLeapLeap_Click() {
    Item("MidLeapNonLeap")->setChecked(false);
    Item("MidNonLeapLeap")->setChecked(true);
    SetEvenCycleMode(false);
}

void OrvendalMDI::LP180_Click() {
    QAction* a = Item("LP180");
    a->setChecked(!a->isChecked());
    Item("LP360")->setChecked(!a->isChecked());
    // The kept LP flag is true for the ±180° format. LP360_Click writes the negation of its own
    // mark, so both handlers keep the same meaning.
    KeepValue("Item", "LP", FlagSettingText(a->isChecked()));
    // Refresh runs here even while updates are suspended.
    Refresh();
}

void OrvendalMDI::LP360_Click() {
    QAction* a = Item("LP360");
    a->setChecked(!a->isChecked());
    Item("LP180")->setChecked(!a->isChecked());
    KeepValue("Item", "LP", FlagSettingText(!a->isChecked()));
    Refresh();
}

void OrvendalMDI::JYRF_Click() {
    int16_t y = YearRomeFounded;
    AskBCYear("Year Rome Founded", y, 758, 753, 728);
    // y starts as the current year, so a cancelled box with a non-zero year still saves it and
    // updates the Julian window.
    if (y != 0) {
        YearRomeFounded = y;
        KeepInteger("YRF", y);
        RunWindowUpdate("JulianCal");
    }
}

void OrvendalMDI::OSY_Click() {
    int16_t y = OlympiadStart;
    AskBCYear("Olympiad Start Year (Julian July 1st)", y, 884, 776, 720);
    if (y != 0) {
        OlympiadStart = y;
        KeepInteger("OSY", y);
        RunWindowUpdate("JulianCal");
    }
}

void OrvendalMDI::RevertYerm52_Click() {
    // Clearing the era path leaves only the fixed 52-yerm cycle. The yerm record is then derived
    // again for CurrentMoment before the refresh.
    YermEraPath.clear();
    // The calendar changes now, so its titles and this item follow even while the lunar window is hidden.
    lunar::FixedToYermRecord(lunar::YermCalendarRecord(), CurrentMoment);
    Refresh();
}

}  // namespace orv
