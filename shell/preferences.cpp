// Reading and writing the preferences: the loader applies every stored value in its fixed order
// to the windows that exist and keeps the rest, so the writer can put back what it read.
#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "astro/time_scales.h"
#include "foundation/checked.h"
#include "foundation/day_numbering.h"
#include "foundation/location.h"
#include "foundation/preferences_store.h"
#include "foundation/state.h"
#include "foundation/user_locale_store.h"
#include "lunar/lunar_state.h"
#include "platform/platform.h"
#include "shell/calendar_window.h"
#include "shell/events.h"
#include "shell/frame_placement.h"
#include "shell/orvendal_mdi.h"
#include "shell/preferences.h"
#include "shell/program_places.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/twips.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"

namespace orv {
namespace {

const std::string kApp = kPrefsApp;
const std::string kUdls = kLocalesApp;
constexpr int kUserLocaleCount = 30;

// The window whose preferences a section holds; nullptr when the program does not have it.
QWidget* WindowOf(const std::string& section) {
    WindowRegistry& w = Windows();
    if (section == "TimeAstro") return w.timeAstro;
    if (section == "Events") return w.events;
    if (!w.mdi) return nullptr;
    for (QWidget* child : w.mdi->findChildren<QWidget*>())
        if (child->objectName() == QString::fromStdString(section)) return child;
    return nullptr;
}

QMdiSubWindow* FrameOf(const std::string& section) {
    QWidget* w = WindowOf(section);
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

QAction* MenuItem(const char* name) { return Windows().mdi ? Windows().mdi->Item(name) : nullptr; }

// The frame's height as its window is designed (CalendarWindow::DesignedHeight): the Hebrew window
// is as high as with its dawn-to-dusk bars before a refresh has shown them. The frame's own
// margins, not its height less the window's: a hidden frame does not lay its window out.
int DesignedFrameHeight(const QMdiSubWindow& frame) {
    const auto* window = dynamic_cast<const CalendarWindow*>(frame.widget());
    const std::optional<int> designed = window ? window->DesignedHeight() : std::nullopt;
    if (!designed) return frame.height();
    const QMargins margins = frame.contentsMargins();
    return *designed + margins.top() + margins.bottom();
}

// Twips of a window's position and size (its height as designed): from the window when it exists,
// else the kept values.
struct Placement {
    double top = 0, left = 0, width = 0, height = 0;
};
Placement PlacementOf(const std::string& section) {
    Placement p;
    if (QMdiSubWindow* f = FrameOf(section)) {
        p = {PixelsToTwips(f->y()), PixelsToTwips(f->x()), PixelsToTwips(f->width()),
             PixelsToTwips(DesignedFrameHeight(*f))};
    } else {
        p.top = ParseLongSetting(KeptValue(section, "Top", "0")).value_or(0);
        p.left = ParseLongSetting(KeptValue(section, "Left", "0")).value_or(0);
    }
    return p;
}

int32_t Twips(double v) { return ToInt32(v); }

// The check mark of a Window-menu item; the kept value while the item does not exist.
bool ItemChecked(const std::string& section, const char* item) {
    if (const QAction* a = MenuItem(item)) return a->isChecked();
    return KeptValue(section, "Chk", "False") == "True";
}

void SetItemChecked(const std::string& section, const char* item, bool checked) {
    if (QAction* a = MenuItem(item)) a->setChecked(checked);
    KeepValue(section, "Chk", FlagSettingText(checked));
}

// Sets a check box as a user's click would: its handler runs when the value changes.
template <typename Handler>
void SetCheckBox(QCheckBox* box, bool checked, Handler handler) {
    if (box->isChecked() == checked) return;
    box->setChecked(checked);
    handler();
}

void SaveItem(const std::string& key, const std::string& value) { platform().SaveSetting(kApp, "Item", key, value); }

double KeptNumber(const char* key) { return ParseDoubleSetting(KeptValue("Item", key, "0")); }
double MomentWithinRange(double moment) {
    return moment == 0 ? 0 : std::clamp(moment, static_cast<double>(MinFixedDay), static_cast<double>(MaxFixedDay));
}

int32_t KeptInt(const char* section, const char* key) {
    return ParseLongSetting(KeptValue(section, key, "0")).value_or(0);
}

}  // namespace

namespace {

// What the store says of a window's frame beyond "Top", "Left" and "Chk" (shell/program_places.h);
// each key on its own: one that cannot be read leaves the frame as start-up makes it. Keys of
// earlier builds (kRetiredFrameKeys) are not read: the frame stands at "Top" and "Left".
void LoadFrameKeys(const char* section, const std::string& top, const std::string& left, LoadedFrame& loaded) {
    // A store without the key (an earlier build's) placed every frame it has a position for.
    loaded.placed = ParseFlagSetting(platform().GetSetting(kApp, section, kPlacedKey, "True")).value_or(true);
    // The events list keeps its size in keys of its own.
    const bool sized = std::string(section) != "Events";
    const std::string widthText = platform().GetSetting(kApp, section, kFrameWidthKey, "");
    const std::string heightText = platform().GetSetting(kApp, section, kFrameHeightKey, "");
    const auto width = ParseLongSetting(widthText), height = ParseLongSetting(heightText);
    // Read as written: a size larger than any screen can show (a hand-edited one) is the start's
    // to cut to the area the main window leaves on the largest screen, and to bring inside, as
    // only the start knows that it was larger.
    if (sized && width && height && AcceptableWindowSize(*width) && AcceptableWindowSize(*height))
        loaded.size = QSize(TwipsToPixels(*width), TwipsToPixels(*height));
    loaded.userSized = ParseFlagSetting(platform().GetSetting(kApp, section, kUserSizedKey, "False")).value_or(false);
    const auto stack = ParseLongSetting(platform().GetSetting(kApp, section, kStackKey, "0"));
    loaded.stack = stack && *stack > 0 && *stack <= kMaxStackTurn ? *stack : 0;
    // What the window asked for at Quit, while the section is as a build that knows the key wrote it.
    // Read as written, as the frame's size is: the user's extra is their difference, whatever the
    // screen of this start (the area bounds the frame once the windows are placed).
    const auto content = ParseContent(platform().GetSetting(kApp, section, kContentKey, ""));
    if (content && content->written == SectionTexts{top, left, sized ? widthText : "", sized ? heightText : ""})
        loaded.content = QSize(TwipsToPixels(content->width), TwipsToPixels(content->height));
}

}  // namespace

const PrefKeyNames& ProgramKeys() {
    static const PrefKeyNames keys = [] {
        PrefKeyNames all;
        for (const char* key : {"Name", "Ver", "Rev", "Pub"}) all.emplace_back("Prog", key);
        for (const auto* table : {&NumberingKeys(), &ItemKeys(), &ColorKeys()})
            for (const PrefKey& k : *table) all.emplace_back(k.section, k.key);
        for (const char* key : {"State", "Top", "Left", "Width", "Height"}) all.emplace_back("OrvendalMDI", key);
        for (const PlacedWindow& w : PlacedWindows()) {
            for (const char* key : kFrameKeys) all.emplace_back(w.section, key);
            for (const char* key : kRetiredFrameKeys) all.emplace_back(w.section, key);
        }
        return all;
    }();
    return keys;
}

// ---------------------------------------------------------------------------------------------
// Window placement.
// ---------------------------------------------------------------------------------------------

namespace {

// Where a window's default place is taken from: the windows' places and sizes, by section.
using PlaceOf = std::function<Placement(const char* section)>;

// A window's place at its step of the loader: its Window-menu item, its default check mark, and its
// default top and left in twips, computed from the places and sizes of the windows before it (and
// from sizes alone of those after it).
struct DefaultPlace {
    const char* section;
    const char* menuItem;
    bool check;
    double (*top)(const PlaceOf& at);
    double (*left)(const PlaceOf& at);
};

// The default places, in the loader's order.
constexpr DefaultPlace kDefaultPlaces[] = {
    {"TimeAstro", "AlwaysToday", true, [](const PlaceOf&) { return 0.0; }, [](const PlaceOf&) { return 0.0; }},
    {"Monthly", "CalendarMonth", true, [](const PlaceOf&) { return 0.0; },
     [](const PlaceOf& at) { return at("TimeAstro").width + 20; }},
    {"Symmetry", "SymCal", true, [](const PlaceOf&) { return static_cast<double>(FullHeight + 20); },
     [](const PlaceOf&) { return 0.0; }},
    {"Julian", "JulianCal", false, [](const PlaceOf& at) { return at("Symmetry").top + at("Symmetry").height + 20; },
     [](const PlaceOf&) { return 0.0; }},
    {"Events", "ShowEvents", true, [](const PlaceOf& at) { return at("Julian").top + at("Julian").height + 20; },
     [](const PlaceOf&) { return 1.0; }},
    {"Hebrew", "HebrewCal", true,
     [](const PlaceOf& at) { return at("Events").top + at("User").height - at("Hebrew").height + 20; },
     [](const PlaceOf&) { return 1.0; }},
    {"User", "SetUserLoc", false, [](const PlaceOf& at) { return at("Events").top; },
     [](const PlaceOf& at) { return at("Events").width + 20; }},
    {"Gregorian", "GregCal", true, [](const PlaceOf& at) { return at("Monthly").top + at("Monthly").height + 20; },
     [](const PlaceOf& at) { return at("Symmetry").width + 20; }},
    {"Lunar", "LunarWindow", true, [](const PlaceOf& at) { return at("Gregorian").top - 360; },
     [](const PlaceOf& at) { return at("Gregorian").left + at("Gregorian").width + 20; }},
    {"Persian", "PersianCal", false, [](const PlaceOf& at) { return at("User").top; },
     [](const PlaceOf& at) { return at("User").left; }},
    {"Chinese", "OrientCal", false, [](const PlaceOf& at) { return at("Persian").top + at("Persian").height; },
     [](const PlaceOf& at) { return at("Persian").left; }},
};

const DefaultPlace& DefaultPlaceOf(const char* section) {
    for (const DefaultPlace& d : kDefaultPlaces)
        if (std::string(d.section) == section) return d;
    throw std::logic_error(std::string("no default place for ") + section);
}

}  // namespace

std::vector<std::pair<std::string, QPoint>> DefaultFramePlaces() {
    // Every window at its own default place, with the size its frame has now.
    std::map<std::string, std::pair<double, double>> placed;
    const PlaceOf atDefault = [&placed](const char* section) {
        Placement p = PlacementOf(section);
        const auto it = placed.find(section);
        p.top = it == placed.end() ? 0 : it->second.first;
        p.left = it == placed.end() ? 0 : it->second.second;
        return p;
    };
    std::vector<std::pair<std::string, QPoint>> places;
    for (const DefaultPlace& d : kDefaultPlaces) {
        const int32_t top = Twips(d.top(atDefault)), left = Twips(d.left(atDefault));
        placed[d.section] = {top, left};
        places.emplace_back(d.section, QPoint(TwipsToPixels(left), TwipsToPixels(top)));
    }
    return places;
}

namespace {

// What the loader's step for a window passes to LoadFormPlacement: the default place computed from
// the windows as the loader has placed them so far.
struct StepPlace {
    const char* section;
    const char* menuItem;
    int32_t top, left;
    bool check;
};
StepPlace AtStep(const char* section) {
    const DefaultPlace& d = DefaultPlaceOf(section);
    const PlaceOf asLoaded = [](const char* s) { return PlacementOf(s); };
    return {d.section, d.menuItem, Twips(d.top(asLoaded)), Twips(d.left(asLoaded)), d.check};
}

}  // namespace

void TimeAstro::LoadFormPlacement(const char* section, const char* menuItem, int32_t defTop, int32_t defLeft,
                                  bool defChk) {
    const auto top = ParseLongSetting(platform().GetSetting(kApp, section, "Top", IntSettingText(defTop)));
    const auto left = ParseLongSetting(platform().GetSetting(kApp, section, "Left", IntSettingText(defLeft)));
    const auto chk = ParseFlagSetting(platform().GetSetting(kApp, section, "Chk", FlagSettingText(defChk)));
    // Any unreadable or unplaceable value puts the window at its defaults as a whole.
    const bool sound = top && left && chk && AcceptableWindowPosition(*top) && AcceptableWindowPosition(*left);
    // A default placed after other windows can add up beyond what a position may be; it is kept
    // within, so that what is saved is read back at the next start.
    const auto within = [](int32_t v) {
        return static_cast<int32_t>(std::clamp<double>(v, -kMaxWindowCoord, kMaxWindowCoord));
    };
    const int32_t t = sound ? *top : within(defTop), l = sound ? *left : within(defLeft);
    const bool c = sound ? *chk : defChk;
    KeepValue(section, "Top", IntSettingText(t));
    KeepValue(section, "Left", IntSettingText(l));
    const std::string storedTop = platform().GetSetting(kApp, section, "Top", ""),
                      storedLeft = platform().GetSetting(kApp, section, "Left", "");
    LoadedFrame loaded;
    loaded.place = QPoint(TwipsToPixels(l), TwipsToPixels(t));
    loaded.stored = sound && (!storedTop.empty() || !storedLeft.empty());
    if (sound && !storedTop.empty() && !storedLeft.empty()) LoadFrameKeys(section, storedTop, storedLeft, loaded);
    mdi_->placement().Load(section, loaded);
    SetItemChecked(section, menuItem, c);
}

void TimeAstro::SaveFormPlacement(const char* section, const char* menuItem) {
    // The frame's place, which is where it stands wherever the area lets it; a window the program
    // does not have keeps what was stored.
    const std::optional<SavedFrame> saved = mdi_->placement().Saved(section);
    const Placement p = PlacementOf(section);
    const std::string top = CoordSettingText(saved ? PixelsToTwips(saved->place.y()) : p.top);
    const std::string left = CoordSettingText(saved ? PixelsToTwips(saved->place.x()) : p.left);
    platform().SaveSetting(kApp, section, "Top", top);
    platform().SaveSetting(kApp, section, "Left", left);
    platform().SaveSetting(kApp, section, "Chk", FlagSettingText(ItemChecked(section, menuItem)));
    if (!saved) return;
    platform().SaveSetting(kApp, section, kPlacedKey, FlagSettingText(saved->placed));
    SectionTexts written{top, left, "", ""};
    if (std::string(section) != "Events") {
        written.width = CoordSettingText(PixelsToTwips(saved->size.width()));
        written.height = CoordSettingText(PixelsToTwips(saved->size.height()));
        platform().SaveSetting(kApp, section, kFrameWidthKey, written.width);
        platform().SaveSetting(kApp, section, kFrameHeightKey, written.height);
    }
    platform().SaveSetting(kApp, section, kUserSizedKey, FlagSettingText(saved->userSized));
    platform().SaveSetting(kApp, section, kStackKey, IntSettingText(saved->stack));
    platform().SaveSetting(kApp, section, kContentKey,
                           ContentText({ToInt32(PixelsToTwips(saved->content.width())),
                                        ToInt32(PixelsToTwips(saved->content.height())), written},
                                       ToInt32(PixelsToTwips(saved->size.width())),
                                       ToInt32(PixelsToTwips(saved->size.height()))));
}

// ---------------------------------------------------------------------------------------------
// Loading.
// ---------------------------------------------------------------------------------------------

namespace {

// The day numbering first: it survives the first-start reset.
void LoadDayNumbering() {
    for (const PrefKey& k : NumberingKeys()) KeepValue(k.section, k.key, ReadPrefKey(k));
    GregorianEpoch = KeptNumber("GE");
    SetFixedEpoch(1, KeptNumber("FixEpoch"), KeptValue("Item", "FixNam", ""));
}

// The main window's state, place and size. Its values are checked like every other; one out of
// range gives defaults.
void LoadMainWindow(OrvendalMDI& mdi) {
    const auto state = ParseLongSetting(platform().GetSetting(kApp, "OrvendalMDI", "State", "2"));
    const int32_t st = state && *state >= 0 && *state <= 2 ? *state : 2;
    KeepValue("OrvendalMDI", "State", IntSettingText(st));
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1024, 768);
    const int32_t screenW = Twips(PixelsToTwips(screen.width())), screenH = Twips(PixelsToTwips(screen.height()));
    const auto top = ParseLongSetting(platform().GetSetting(kApp, "OrvendalMDI", "Top", "0"));
    const auto left = ParseLongSetting(platform().GetSetting(kApp, "OrvendalMDI", "Left", "0"));
    const auto width = ParseLongSetting(platform().GetSetting(kApp, "OrvendalMDI", "Width", IntSettingText(screenW)));
    const auto height = ParseLongSetting(platform().GetSetting(kApp, "OrvendalMDI", "Height", IntSettingText(screenH)));
    const bool sound = top && left && width && height && AcceptableWindowPosition(*top) &&
                       AcceptableWindowPosition(*left) && AcceptableWindowSize(*width) && AcceptableWindowSize(*height);
    // No larger than the largest screen: the screen that holds most of it bounds it below.
    QSize largest;
    for (const QScreen* s : QGuiApplication::screens()) largest = largest.expandedTo(s->size());
    if (largest.isEmpty()) largest = screen;
    const QRect stored =
        sound ? QRect(TwipsToPixels(*left), TwipsToPixels(*top),
                      TwipsToPixels(WindowSizeWithin(*width, Twips(PixelsToTwips(largest.width())))),
                      TwipsToPixels(WindowSizeWithin(*height, Twips(PixelsToTwips(largest.height())))))
              : QRect();
    if (st == 0) {
        mdi.setWindowState(Qt::WindowNoState);
        mdi.SetChosenGeometry(OnTheScreen(mdi, sound ? stored : mdi.geometry()));
    } else {
        // Maximised or minimised on the screen it was left on: the window goes there first, with
        // the normal size it comes back to when the user restores it fitting that screen.
        QScreen* there = sound ? ScreenHolding(stored) : nullptr;
        if (!there) there = mdi.screen() ? mdi.screen() : QGuiApplication::primaryScreen();
        if (there) mdi.SetChosenGeometry(OnTheScreen(mdi, QRect(there->availableGeometry().topLeft(), mdi.size())));
        mdi.setWindowState(st == 1 ? Qt::WindowMinimized : Qt::WindowMaximized);
    }
}

// Every other value of "Item" and "Color", read and checked once, to be applied in order. Defaults
// that depend on the windows are filled in at their turn.
void KeepItemsAndColors() {
    for (const PrefKey& k : ItemKeys())
        if (k.defaultText) KeepValue(k.section, k.key, ReadPrefKey(k));
    for (const PrefKey& k : ColorKeys()) KeepValue(k.section, k.key, ReadPrefKey(k));
}

// The user-defined locales and the number the User dialog shows; the locale marked as chosen (the
// last of them), 0 when none is.
int LoadUserLocales(OrvendalMDI& mdi) {
    int chosen = 0;
    for (int n = 1; n <= kUserLocaleCount; ++n) {
        const std::string s = "User " + std::to_string(n);
        UserLocales[static_cast<size_t>(n)] = ReadUserLocale(n);
        mdi.SetUserLocCaption(n, UserLocales[static_cast<size_t>(n)].FullName);
        if (GetBoolSetting(kUdls, s, "Chk", false)) chosen = n;
    }
    const int32_t num = GetLongSetting(kUdls, "UserNum", "Num", 1);
    SavedUserLocNumber = num >= 1 && num <= kUserLocaleCount ? num : 1;
    return chosen;
}

// Each stored moment was accepted on its own; under the stored day numbering it may still lie
// beyond the supported range, where nothing can be shown: it stays at the limit (0 says none).
void LoadMoments() {
    CurrentMoment = MomentWithinRange(KeptNumber("RD"));
    SavedMoment = MomentWithinRange(KeptNumber("SD"));
}

}  // namespace

void TimeAstro::LoadPrefs() {
    SetDeltaTDisabled(false);
    LoadDayNumbering();
    // No events-window position: a first start (or a store without windows); every other key of the
    // program's takes its default.
    if (platform().GetSetting(kApp, "Events", "Top", "-") == "-") DeleteAllPrefs(ProgramKeys());
    LoadMainWindow(*mdi_);
    KeepItemsAndColors();
    PlaceUpperWindows();
    const int chosen = LoadUserLocales(*mdi_);
    PlaceEventsHebrewAndUser();
    LoadPanelOptions();
    PlaceGregorianAndLunar();
    LoadMoments();
    LoadPanelCheckBoxes();
    LoadOptionsAndLocale(chosen);
    PlaceOrientalWindows();
    YermEraPath = GetTextSetting(kUdls, "YLC", "YP", "");
    mdi_->ApplyOptionPreferences();
    // Each calendar window applies its own keys.
    for (CalendarWindow* w : mdi_->findChildren<CalendarWindow*>()) w->LoadPrefs();
}

// The time panel, the month grid, the Symmetry and the Julian windows, each default from those
// placed before.
void TimeAstro::PlaceUpperWindows() {
    for (const char* section : {"TimeAstro", "Monthly", "Symmetry", "Julian"}) {
        const StepPlace p = AtStep(section);
        LoadFormPlacement(p.section, p.menuItem, p.top, p.left, p.check);
    }
}

// The events window below the Julian one, the Hebrew window, the events window's size, and the
// User dialog beside the events window.
void TimeAstro::PlaceEventsHebrewAndUser() {
    {
        const StepPlace p = AtStep("Events");
        LoadFormPlacement(p.section, p.menuItem, p.top, p.left, p.check);
    }
    // The Hebrew window's default place and the events list's default height are taken from the
    // User dialog's height: the dialog is made here, hidden, on the locales and the number just read.
    if (const auto it = WindowCreators().find("User"); it != WindowCreators().end() && !FrameOf("User"))
        it->second(mdi_);
    {
        const StepPlace p = AtStep("Hebrew");
        LoadFormPlacement(p.section, p.menuItem, p.top, p.left, p.check);
    }
    // The events window's size. Its default height comes from the User dialog and the Hebrew
    // window as designed, with the dawn-to-dusk bars that no refresh has shown yet; while the
    // program has neither, the window keeps the height it has.
    {
        const Placement events = PlacementOf("Events"), user = PlacementOf("User"), hebrew = PlacementOf("Hebrew");
        const bool both = FrameOf("User") && FrameOf("Hebrew");
        const double defaultHeight = both ? user.height - hebrew.height : events.height;
        const PrefKey* eh = FindPrefKey("Item", "EH");
        KeepValue("Item", "EH", ReadPrefKeyOr(*eh, IntSettingText(Twips(defaultHeight))));
        // The start cuts it as it cuts any size the user gave a window.
        mdi_->placement().LoadSize("Events", QSize(TwipsToPixels(KeptInt("Item", "EW")), TwipsToPixels(KeptInt("Item", "EH"))));
    }
    const StepPlace p = AtStep("User");
    LoadFormPlacement(p.section, p.menuItem, p.top, p.left, p.check);
}

// The panel's colours (the other windows take theirs when they exist), the step, the year, the two
// toggles and the Symmetry start of the week.
void TimeAstro::LoadPanelOptions() {
    SetColor(KeptInt("Color", "ABC"), true);
    SetColor(KeptInt("Color", "AFC"), false);

    mdi_->StepMenu_Click(KeptInt("Item", "Step"));
    if (QAction* year = MenuItem("StepBySolarYear")) year->setChecked(KeptValue("Item", "Year", "True") == "True");
    if (QAction* orbital = MenuItem("StepByOrbitalYear")) orbital->setChecked(KeptValue("Item", "Year", "True") != "True");

    KeepValue("Item", "OrbRAY", ReadPrefKeyOr(*FindPrefKey("Item", "OrbRAY"), orbitalRayToggle_->text().toStdString()));
    if (KeptValue("Item", "OrbRAY", "").find("RAY") != std::string::npos) Orbital_RAY_Toggle_Click();
    KeepValue("Item", "JDMJD", ReadPrefKeyOr(*FindPrefKey("Item", "JDMJD"), jdMjdToggle_->text().toStdString()));
    if (KeptValue("Item", "JDMJD", "").find("Mod") != std::string::npos) JD_MJD_Toggle_Click();

    SymStartWeekday = KeptInt("Item", "SymStart");
    SetSymmetryEpoch();
}

// The Gregorian window below the month grid, and the lunar window beside it.
void TimeAstro::PlaceGregorianAndLunar() {
    for (const char* section : {"Gregorian", "Lunar"}) {
        const StepPlace p = AtStep(section);
        LoadFormPlacement(p.section, p.menuItem, p.top, p.left, p.check);
    }
}

// The panel's check boxes, each set as a user's click sets it.
void TimeAstro::LoadPanelCheckBoxes() {
    SetCheckBox(adjustDST_, KeptInt("Item", "AdjDST") == 1, [this] { AdjustDST_Click(); });
    SetDSTcolour();
    ApplyUseDeltaT(KeptInt("Item", "dT") == 1);
    SetCheckBox(showDawnDusk_, KeptInt("Item", "ShowDD") == 1, [this] { ShowDawnDusk_Click(); });
    SetCheckBox(useElevation_, KeptInt("Item", "Elev") == 1, [this] { UseElevation_Click(); });
}

// The map service, the locale to select again, the hour and molad formats, the Chinese era, the
// user-defined locale chosen (Chosen, 0 for none) and the oriental variant.
void TimeAstro::LoadOptionsAndLocale(int chosen) {
    mdi_->MapServer_Click(KeptInt("Item", "Map"));
    SavedLocaleName = KeptValue("Item", "LOC", "Greenwich");
    TemporalHourFormat = KeptInt("Item", "THC");
    KeepValue("Item", "MTF", KeptInt("Item", "MTF") == 5 ? "5" : "7");
    CEyear = KeptInt("Item", "JCY1");
    if (CEyear != -2637 && CEyear != -2697 && CEyear != -2698) CEyear = -2697;
    KeepValue("Item", "JCY1", IntSettingText(CEyear));

    if (chosen > 0) mdi_->UserLoc_Click(chosen);

    OrientVariant = KeptInt("Item", "CCM");
    SetOrientEpochs();
}

// The Persian window where the User dialog is, and the Chinese window below it.
void TimeAstro::PlaceOrientalWindows() {
    for (const char* section : {"Persian", "Chinese"}) {
        const StepPlace p = AtStep(section);
        LoadFormPlacement(p.section, p.menuItem, p.top, p.left, p.check);
    }
}

// ---------------------------------------------------------------------------------------------
// Saving.
// ---------------------------------------------------------------------------------------------

void TimeAstro::SavePrefs() {
    Platform& p = platform();
    // Each calendar window hands its live values to the kept ones, which are written below.
    for (CalendarWindow* w : mdi_->findChildren<CalendarWindow*>()) w->SavePrefs();
    SaveItem("GE", NumberSettingText(GregorianEpoch));
    SaveItem("FixOpt", KeptValue("Item", "FixOpt", "4"));
    SaveItem("FixEpoch", NumberSettingText(FixedDayEpochValue));
    SaveItem("FixNam", FixedDayName);

    p.SaveSetting(kApp, "Prog", "Name", "Orvendal (Vuzivede Vorizirade)");
    p.SaveSetting(kApp, "Prog", "Ver", "11.157(1678)");
    p.SaveSetting(kApp, "Prog", "Rev", "Zur454 2020.08.14 = Sym010 2020.08.12");
    p.SaveSetting(kApp, "Prog", "Pub", "The Orvendal developers");

    {
        const QWidget* m = mdi_;
        const int32_t state = m->isMaximized() ? 2 : m->isMinimized() ? 1 : 0;
        const QRect g = m->geometry();
        p.SaveSetting(kApp, "OrvendalMDI", "State", IntSettingText(state));
        p.SaveSetting(kApp, "OrvendalMDI", "Top", CoordSettingText(PixelsToTwips(g.y())));
        p.SaveSetting(kApp, "OrvendalMDI", "Left", CoordSettingText(PixelsToTwips(g.x())));
        p.SaveSetting(kApp, "OrvendalMDI", "Width", CoordSettingText(PixelsToTwips(g.width())));
        p.SaveSetting(kApp, "OrvendalMDI", "Height", CoordSettingText(PixelsToTwips(g.height())));
    }

    for (const PlacedWindow& w : PlacedWindows()) SaveFormPlacement(w.section, w.menuItem);

    // Live values; every other key goes back as it was read. The events list's size is its normal
    // frame's, whatever the list shows as a minimised or maximised frame now.
    std::map<std::string, std::string> live;
    if (QMdiSubWindow* f = FrameOf("Events")) {
        const std::optional<SavedFrame> events = mdi_->placement().Saved("Events");
        const QSize size = events ? events->size : f->size();
        live["EW"] = CoordSettingText(PixelsToTwips(size.width()));
        live["EH"] = CoordSettingText(PixelsToTwips(size.height()));
    }
    if (StepIndex >= 1) live["Step"] = IntSettingText(StepIndex);
    if (const QAction* year = MenuItem("StepBySolarYear")) live["Year"] = FlagSettingText(year->isChecked());
    live["OrbRAY"] = orbitalRayToggle_->text().toStdString();
    live["JDMJD"] = jdMjdToggle_->text().toStdString();
    live["SymStart"] = IntSettingText(SymStartWeekday);
    live["CCM"] = IntSettingText(OrientVariant);
    live["THC"] = IntSettingText(TemporalHourFormat);
    live["RD"] = NumberSettingText(CurrentMoment);
    live["SD"] = NumberSettingText(SavedMoment);
    live["AdjDST"] = IntSettingText(adjustDST_->isChecked() ? 1 : 0);
    live["dT"] = IntSettingText(useDeltaT_->isChecked() ? 1 : 0);
    live["ShowDD"] = IntSettingText(showDawnDusk_->isChecked() ? 1 : 0);
    live["Elev"] = IntSettingText(useElevation_->isChecked() ? 1 : 0);
    live["JCY1"] = IntSettingText(CEyear);
    live["LOC"] = CurrentLocation.ShortName;
    live["Map"] = IntSettingText(MapServerIndex);
    live["LunOff"] = IntSettingText(LunationOffset);
    live["LunCap"] = LunationName;
    for (const PrefKey& k : ItemKeys()) {
        const auto it = live.find(k.key);
        SaveItem(k.key, it != live.end() ? it->second : KeptValue("Item", k.key, k.defaultText ? k.defaultText : ""));
    }

    std::map<std::string, std::string> colors = {{"ABC", IntSettingText(sunLong_->BackColor())},
                                                 {"AFC", IntSettingText(sunLong_->ForeColor())}};
    for (const PrefKey& k : ColorKeys()) {
        const auto it = colors.find(k.key);
        p.SaveSetting(kApp, "Color", k.key,
                      it != colors.end() ? it->second : KeptValue("Color", k.key, k.defaultText ? k.defaultText : ""));
    }

    p.SaveSetting(kUdls, "YLC", "YP", YermEraPath);
    // The number the User dialog shows; the one read at start-up while the dialog never existed.
    p.SaveSetting(kUdls, "UserNum", "Num", IntSettingText(UserLocNumber >= 1 ? UserLocNumber : SavedUserLocNumber));
    for (int n = 1; n <= kUserLocaleCount; ++n) {
        const Location& loc = UserLocales[static_cast<size_t>(n)];
        const std::string s = loc.ShortName.empty() ? "User " + std::to_string(n) : loc.ShortName;
        const QAction* item = mdi_->UserLocItem(n);
        p.SaveSetting(kUdls, s, "Chk", FlagSettingText(item && item->isChecked()));
        p.SaveSetting(kUdls, s, "Name", loc.FullName.empty() ? s : loc.FullName);
        p.SaveSetting(kUdls, s, "Lat", NumberSettingText(loc.Latitude));
        p.SaveSetting(kUdls, s, "Long", NumberSettingText(loc.Longitude));
        p.SaveSetting(kUdls, s, "Elev", NumberSettingText(loc.Elevation));
        p.SaveSetting(kUdls, s, "Zone", NumberSettingText(loc.Zone));
        p.SaveSetting(kUdls, s, "NoDST", FlagSettingText(loc.NoDST));
        p.SaveSetting(kUdls, s, "UseLMT", FlagSettingText(loc.UseLMT));
    }
    WriteSettingsStore();
}

}  // namespace orv
