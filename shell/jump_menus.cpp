// The File menu's Jump To items and Jump By, the Previous and Next menus and "Again": direct
// moves of the displayed moment, each ending with the program-wide refresh.
#include <QMenu>

#include <stdexcept>
#include <string>
#include <string_view>

#include "almanac/jumps.h"
#include "astro/lunations.h"
#include "astro/new_moons.h"
#include "astro/seasons.h"
#include "foundation/day_numbering.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "lunar/lunar_panel.h"
#include "lunar/lunar_state.h"
#include "platform/platform.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "solar/gregorian_holidays.h"

namespace orv {
namespace {

// The program-wide refresh runs through the time panel's status update; with no time panel open, a
// jump still sets CurrentMoment but nothing is redrawn here.
void Refresh() {
    if (Windows().timeAstro) Windows().timeAstro->UpdateStatus();
}

// The Previous and Next items by index; nullptr marks a separator. Both menus share the captions
// except where the Next menu has its own. A calendar window finds the events of some items: those
// are built unavailable until the window connects its jump (SetWindowJump, by caption).
struct JumpItem {
    // Null marks a separator; it is then never a jump, so RunJump leaves LastJump and the Again
    // captions alone for it.
    const char* caption;
    // The Next menu's own caption where it differs; null means the Next menu shows the Previous
    // caption.
    const char* nextCaption;
    // Set for items whose events a calendar window finds: the item is built disabled and marked
    // needsBuild until that window connects its jump.
    bool byWindow = false;
};
// Entry 0 is unused, so that indices 1 to 38 match prevMenu_, nextMenu_ and windowJumps_, and the
// sign of LastJump (dir times index) can tell Previous from Next; index 0 would read as Next in
// both directions.
constexpr JumpItem kJumpItems[39] = {
    {nullptr, nullptr},
    {"Lunar Event", nullptr},
    {"&New Moon", nullptr},
    {"First New Crescent", nullptr},
    {"&First Quarter Moon", nullptr},
    {"&Full Moon", nullptr},
    {"&Last Quarter Moon", nullptr},
    {"Last Old Crescent", nullptr},
    {"&Vedic Tithi", nullptr},
    {nullptr, nullptr},
    {"&Mean New Moon", nullptr},
    {"Mean &Perigee", "Mean Perigee"},
    {"Mean &Apogee", "Mean Apogee"},
    {"Yerm", nullptr, true},
    {"Yerm Era", nullptr, true},
    {nullptr, nullptr},
    {"&Leap Week", nullptr, true},
    {"Sym New Year Moment", nullptr, true},
    {"Sym Leap Cycle", nullptr, true},
    {"Rotation-Adjusted New Year", nullptr},
    {"&Mean Orbital New Year", nullptr},
    {"&Besselian New Year", nullptr},
    {nullptr, nullptr},
    {"&Solar Event", nullptr},
    {"Northward Equinox", nullptr},
    {"North Solstice", nullptr},
    {"Southward Equinox", nullptr},
    {"South Solstice", nullptr},
    {"Mean Peri&helion", nullptr},
    {"Mean &Aphelion", nullptr},
    {nullptr, nullptr},
    {"&Chinese New Year", nullptr, true},
    {"&Easter", nullptr},
    {"&Uniform Easter", nullptr},
    {"&Orthodox Easter", nullptr, true},
    {"Fi&xed Easter", nullptr, true},
    {"&Passover", nullptr, true},
    {"&Rosh Hashanah", nullptr, true},
    {"Molad Moment", nullptr, true},
};

// A caption as it reads without its access-key '&'.
std::string WithoutAmpersand(const char* caption) {
    // Only the first '&' is removed, e.g. "Mean Peri&helion" becomes "Mean Perihelion".
    std::string text = caption;
    if (const auto amp = text.find('&'); amp != std::string::npos) text.erase(amp, 1);
    return text;
}

}  // namespace

// Searches by the Previous caption without its '&', never by nextCaption, and returns the first
// match; for example "Easter" gives 32. An unknown caption throws logic_error rather than
// returning an index.
int OrvendalMDI::JumpItemIndex(std::string_view item) {
    for (int i = 1; i <= 38; ++i)
        if (kJumpItems[i].caption && WithoutAmpersand(kJumpItems[i].caption) == item) return i;
    throw std::logic_error("No Previous/Next item is named \"" + std::string(item) + "\"");
}

void OrvendalMDI::AddJumpItems() {
    QMenu* file = menu("FileMenu");
    QMenu* jumpTo = file->addMenu("&Jump To...");
    jumpTo->setObjectName("JumpTo");
    AddItem(jumpTo, "JumpToSaved", "&Saved Moment", [this] { JumpToSaved_Click(); }, "Ctrl+R");
    AddItem(jumpTo, "MenuJumpToToday", "&Today (at midnight)", [this] { MenuJumpToToday_Click(); }, "Ctrl+T");
    AddItem(jumpTo, "MenuJumpToNow", "&Now (date and time)", [this] { MenuJumpToNow_Click(); }, "Ctrl+N");
    AddItem(jumpTo, "FixedDayEpoch", "&Fixed Day Number Epoch", [this] { FixedDayEpoch_Click(); });
    AddItem(jumpTo, "LunationAtEpoch", "Lunation Epoch", [this] { LunationAtEpoch_Click(); });
    AddItem(jumpTo, "ArbitraryLunation", "Lunation #...", [this] { ArbitraryLunation_Click(); });
    AddItem(file, "JumpBy", "Jump By...", [this] { JumpBy_Click(); }, "F9");

    QMenu* previous = menu("PreviousMenu");
    QMenu* next = menu("NextMenu");
    previous->setObjectName("GoToPrevious");
    next->setObjectName("GoToNext");
    // Both menus are filled in step, so entry i of prevMenu_ and nextMenu_ always belongs to
    // kJumpItems[i]; separators are stored too, so every index has an action to name.
    for (int i = 1; i <= 38; ++i) {
        const JumpItem& item = kJumpItems[i];
        if (!item.caption) {
            prevMenu_[i] = previous->addSeparator();
            nextMenu_[i] = next->addSeparator();
        } else {
            prevMenu_[i] = AddItem(previous, "", item.caption, [this, i] { PrevMenu_Click(i); });
            nextMenu_[i] = AddItem(next, "", item.nextCaption ? item.nextCaption : item.caption,
                                   [this, i] { NextMenu_Click(i); });
        }
        prevMenu_[i]->setObjectName(QString("PrevMenu_%1").arg(i));
        nextMenu_[i]->setObjectName(QString("NextMenu_%1").arg(i));
        // Items 19, 20 and 38 are built and named but hidden in both menus, which keeps the
        // indices in line; RunJump still has cases for 19 and 20.
        if (i == 19 || i == 20 || i == 38) {
            prevMenu_[i]->setVisible(false);
            nextMenu_[i]->setVisible(false);
        }
        if (item.byWindow) {
            // Available once the window that finds these events connects its jump.
            prevMenu_[i]->setProperty("needsBuild", true);
            nextMenu_[i]->setProperty("needsBuild", true);
            prevMenu_[i]->setEnabled(false);
            nextMenu_[i]->setEnabled(false);
        }
    }
}

void OrvendalMDI::JumpToSaved_Click() {
    CurrentMoment = SavedMoment;
    Refresh();
}

void OrvendalMDI::SaveThisMoment_Click() {
    SavedMoment = CurrentMoment;
    Refresh();
}

void OrvendalMDI::MenuJumpToToday_Click() {
    CurrentMoment = TodayInLocale();
    Refresh();
}

void OrvendalMDI::MenuJumpToNow_Click() {
    CurrentMoment = NowInUniversalTime();
    Refresh();
    // After Now, the keyboard focus goes to the time panel, so the stepping keys act at once.
    if (Windows().timeAstro) Windows().timeAstro->TakeFocus();
}

void OrvendalMDI::FixedDayEpoch_Click() {
    CurrentMoment = FixedDayEpochValue;
    Refresh();
}

void OrvendalMDI::LunationAtEpoch_Click() {
    CurrentMoment = LunationMoment(EpochLunationNumber, LunationOffset);
    Refresh();
}

void OrvendalMDI::ArbitraryLunation_Click() {
    // The box is prefilled with the lunation number of the displayed moment; the range depends on
    // LunationOffset.
    const double d = DefaultLunationNumber(CurrentMoment, LunationOffset);
    const int32_t min = MinLunationNumber(LunationOffset);
    const int32_t max = MaxLunationNumber(LunationOffset);
    const std::string title = LunationName + " Lunation Number";
    const std::string prompt = "Enter or paste " + title + "\n(include decimal fraction for arbitrary phase):\n\n" +
                               "Allowed range " + std::to_string(min) + " to " + std::to_string(max) +
                               "\n(else beep and no effect)";
    const auto answer = platform().InputBox(prompt, title, NumberText(d));
    if (!answer) return;
    const TypedNumber t = ParseTypedNumber(*answer);
    // A cancelled, blank or non-numeric answer returns without a beep; only a number outside
    // min..max beeps. A fractional value inside the range is kept, giving an arbitrary phase.
    if (t.kind != TypedKind::Number) return;
    if (t.value < min || t.value > max) {
        platform().Beep();
        return;
    }
    CurrentMoment = LunationMoment(t.value, LunationOffset);
    Refresh();
}

void OrvendalMDI::JumpBy_Click() {
    // A StepIndex outside 1..6 falls back to item 1; with no Step menu item at all the unit reads
    // "days". The unit is lowercased, so "&Lunar Cycles" reads "lunar cycles".
    const QAction* stepItem = StepMenuItem(StepIndex >= 1 && StepIndex <= 6 ? StepIndex : 1);
    std::string unit = stepItem ? StripAmpersands(stepItem->text().toStdString()) : "days";
    for (char& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "day" when the displayed moment is a whole day (e.g. 730000.0), "moment" when it has a time
    // of day.
    const std::string word = Floor(CurrentMoment) == CurrentMoment ? "day" : "moment";
    const std::string title = "Enter how many " + unit + " to jump";
    const std::string prompt = "Enter or paste the desired offset as the number of " + unit +
                               " relative to the displayed " + word + ", optionally with a decimal fraction:";
    // The last offset is offered again; 0, which a failed or non-numeric answer leaves, shows an
    // empty box.
    const auto answer = platform().InputBox(prompt, title, LastJumpBy != 0 ? NumberText(LastJumpBy) : "");
    if (!answer) return;
    const TypedNumber t = ParseTypedNumber(*answer);
    // A blank answer keeps LastJumpBy; a non-numeric one beeps and clears it.
    if (t.kind == TypedKind::Empty) return;
    if (t.kind == TypedKind::NotNumber) {
        platform().Beep();
        LastJumpBy = 0;
        return;
    }
    LastJumpBy = t.value;
    const double before = CurrentMoment;
    // JumpDate steps by StepSize times the offset and refreshes; if it throws, the moment saved
    // before is restored, so a failed jump leaves the display where it was.
    try {
        if (Windows().timeAstro) Windows().timeAstro->JumpDate(LastJumpBy, false);
    } catch (const std::exception&) {
        CurrentMoment = before;
        platform().Beep();
        LastJumpBy = 0;
    }
}

// The sign of LastJump picks the menu and its size the item: LastJump -2 gives "Previous &New
// Moon", shown as "Again (Previous New Moon)". The time panel's Again button, built disabled,
// becomes usable here.
void OrvendalMDI::SetAgainCaptions() {
    std::string t = LastJump >= 0 ? "Next " + nextMenu_[LastJump]->text().toStdString()
                                  : "Previous " + prevMenu_[-LastJump]->text().toStdString();
    if (const auto amp = t.find('&'); amp != std::string::npos) t.erase(amp, 1);
    if (QAction* again = Item("JumpAgain")) {
        again->setText(QString::fromStdString("Again (" + t + ")"));
        again->setEnabled(true);
    }
    if (Windows().timeAstro)
        if (auto* button = Windows().timeAstro->findChild<QWidget*>("JumpAgainButton")) {
            button->setToolTip(QString::fromStdString("Again invoke the \"" + t + "\" command"));
            button->setEnabled(true);
        }
}

void OrvendalMDI::PrevMenu_Click(int index) { RunJump(index, -1); }
void OrvendalMDI::NextMenu_Click(int index) { RunJump(index, 1); }

// Replays the last jump through the same click path, so the lunar window is opened and the
// captions are kept as for a menu pick.
void OrvendalMDI::JumpAgain_Click() {
    if (LastJump >= 0)
        NextMenu_Click(LastJump);
    else
        PrevMenu_Click(-LastJump);
}

void OrvendalMDI::RunJump(int index, int dir) {
    // Index 0 and the separators pass this check and fall to the default case, where no jump is
    // connected.
    if (index < 0 || index > 38) return;
    // Captions are rebuilt only when the jump or its direction changes; repeating the same jump
    // leaves them as they are.
    if (dir * index != LastJump && kJumpItems[index].caption) {
        LastJump = dir * index;
        SetAgainCaptions();
    }
    // Items 1 to 14 are lunar jumps: the lunar window is opened first if its Window item is
    // unchecked.
    if (index >= 1 && index <= 14 && !WindowItemChecked("LunarWindow")) LunarWindow_Click();
    const double cm = CurrentMoment;
    // A search that finds nothing returns Never: the moment stays and the user hears a beep.
    auto store = [](double m) {
        if (m == Never)
            platform().Beep();
        else
            CurrentMoment = m;
    };
    switch (index) {
        case 1: store(LunarEventJump(cm, dir)); break;
        case 2: store(dir < 0 ? lunar::NewMoonBefore(cm) : lunar::NewMoonAfter(cm)); break;
        case 3: store(CrescentJump(cm, dir, false)); break;
        case 4:
        case 5:
        // The quarter's angle: item 4 gives 90, 5 gives 180, 6 gives 270.
        case 6: store(QuarterJump(cm, dir, 90.0 * (index - 3))); break;
        case 7:
            // The Hebrew calendar is opened and repainted before this crescent search.
            if (!WindowItemChecked("HebrewCal")) {
                HebrewCal_Click();
                platform().PumpEvents(Platform::Pump::Repaint);
            }
            store(CrescentJump(cm, dir, true));
            break;
        case 8: store(lunar::JumpTithi(cm, static_cast<int16_t>(dir))); break;
        case 10: store(lunar::JumpMeanNewMoon(cm, dir)); break;
        case 11:
        case 12:
            // The new moment is refreshed and painted before the lunar window is told of the
            // event, so the event shows against the new moment; the final refresh is skipped for
            // these items.
            store(MeanLunarApsisJump(cm, dir, index == 11));
            Refresh();
            platform().PumpEvents(Platform::Pump::Repaint);
            if (Windows().lunarEvent)
                Windows().lunarEvent(CurrentMoment, index == 11 ? lunar::kMeanPerigee : lunar::kMeanApogee);
            break;
        case 19: store(YearStartJump(cm, dir, YearStart::RotationAdjusted)); break;
        case 20: store(YearStartJump(cm, dir, YearStart::MeanOrbital)); break;
        case 21: store(YearStartJump(cm, dir, YearStart::Besselian)); break;
        case 23: store(SolarEventJump(cm, dir)); break;
        case 24:
        case 25:
        case 26:
        case 27: {
            // The solar longitude sought: item 24 gives 0, 25 gives 90, 26 gives 180, 27 gives
            // 270.
            const double lambda = 90.0 * (index - 24);
            store(dir < 0 ? PreviousSolarEvent(cm, lambda) : NextSolarEvent(cm, lambda));
            break;
        }
        case 28:
        case 29:
            // As for the lunar apsides: refresh and repaint first, then the time panel names the
            // event at the moment reached.
            store(MeanApsisJump(cm, dir, index == 28));
            Refresh();
            platform().PumpEvents(Platform::Pump::Repaint);
            if (Windows().timeAstro)
                Windows().timeAstro->AstronomyEvent(
                    std::string("Mean ") + (index == 28 ? "Peri" : "Ap") + "helion of Earth-Moon Barycenter",
                    CurrentMoment);
            break;
        case 32:
        case 33:
            // The flag is true only for item 33; both items search with EasterSunday.
            store(YearlyEventJump(cm, dir, index == 33, &EasterSunday));
            break;
        default:
            // A calendar window's jump; a separator or a jump whose window does not exist does nothing.
            if (const auto& jump = windowJumps_[static_cast<size_t>(index)]) jump(static_cast<int16_t>(dir));
            break;
    }
    // Items 11, 12, 28 and 29 have already refreshed inside their case.
    if (index != 11 && index != 12 && index != 28 && index != 29) Refresh();
    // The focus ends on the time panel whatever was jumped, so its keys keep stepping from the new
    // moment.
    if (Windows().timeAstro) Windows().timeAstro->TakeFocus();
}

}  // namespace orv
