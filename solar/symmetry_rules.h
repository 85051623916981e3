// The Symmetry calendar's leap rules and settings: the leap-rule list with its keys, the values
// of the chosen rule (L, C, K, the mean year and its excess), the even-cycle option, the start
// weekday, the quarter structure and the "Experiment" switch.
//
// This is the model behind the Symmetry window's controls. The window fills its list from
// SymControls.LeapChoice, sets SymControls.LeapChoiceIndex or SymStartOnIndex when the user
// chooses, and calls the handler below; what only a window can do (its title, the information
// box, the month grid) it does through SymHooks().
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orv {

// The window's part of the operations below. Each is empty until the window installs it.
struct SymmetryHooks {
    // Symmetry.SetSymTitle: renames the calendar in the window, menus and month grid, and refreshes.
    std::function<void()> setSymTitle;
    // The leap-rule information box (InfoLeapRule_Click); it checks MuteRuleInfo itself.
    std::function<void()> infoLeapRule;
    // After SetSymQuarterStructure has set the structure: the layout captions, the leap-week
    // submenu and, when the number of months of a leap year changed, the month grid.
    std::function<void(const std::string& oldStructure)> quarterStructureSet;
    // After ToggleUseZeb has turned the leap-week placement over: the month grid's month list.
    std::function<void()> useZebToggled;
};
SymmetryHooks& SymHooks();

// Key tests: a cycle rule's key contains "/"; the ISO rules' keys begin with "ISO".
bool isSymCycleRule(const std::string& key);
bool isSymISORule(const std::string& key);

// Number of items of the full leap-rule list, and the text of item i (empty for a separator or
// an index outside the list). Items 0 to 9 form the standard list.
inline constexpr int16_t kSymLeapItemCount = 33;
inline constexpr int16_t kSymStandardLeapItems = 10;
std::string SymLeapItemText(int16_t index);

// Refills the list (items 0 to 9, and 10 to 32 while the Experiment box is checked); with
// selectFirst the first item ("52/293") is chosen.
void InitLeapChoices(bool selectFirst);
// Rewrites the "ISO" and "ISOalt" items for the current start weekday; with nothing selected it
// runs the list's handler, which selects the active rule again.
void SetISOleapChoices();
// Selects item index of the list and runs the handler; nothing for an index outside the list or
// the item already selected. (The window runs the handler itself for a choice by the user.)
void SelectLeapChoice(int16_t index);
// The list's click handler: makes the selected item the active rule (a separator re-selects it).
void LeapChoice_Click();
// Selects the first item whose text begins with key, else item 0 (an unknown saved key falls
// back to the standard rule).
void SetSymLeapChoice(const std::string& key);
// Index of the first item whose text begins with key, or -1.
int16_t FindSymLeapRule(const std::string& key);
// K of the active rule for the start weekday (0 = Sunday); also sets LeapInverse.
int16_t SetKoffset(int16_t startWeekday);
// The even-cycle option: useLeapNonLeap true gives K = C / 2, false K = C / 2 - 1 for an even C.
void SetEvenCycleMode(bool useLeapNonLeap);

// Applies the start weekday chosen in SymControls.SymStartOnIndex (an index outside 0 to 6 gives
// Monday): K, the ISO items, SymEpoch, and outside start-up the title and a refresh.
void SetStartWeekday();

// Quarter structures: "LSS", "SLS" and "SSL".
bool isSymQuarterStructure(const std::string& s);
// The next structure of the cycle LSS, SLS, SSL, LSS; "SLS" for any other text.
std::string NextQuarterStructure(const std::string& s);
// Captions of the layout option buttons for a structure ("4+5+4" and "30+31+30" for "SLS");
// empty for any other text.
std::string Zur454Caption(const std::string& structure);
std::string Sym010Caption(const std::string& structure);
// Makes structToSet the quarter structure; any text but the three structures gives "SLS", so a
// damaged saved value falls back to the default.
void SetSymQuarterStructure(const std::string& structToSet);
// The leap week stands alone as month 13 (structure "SSL", or "Stand-Alone at End-of-Year").
bool SymLeapWeekStandsAlone();

// The "Experiment" check box's handler: checked, it frees the experimental options; cleared, it
// puts back the standard calendar (SLS, Monday, 52/293, the standard leap-week placements).
// Either way the leap rule becomes "52/293".
void SymSoupMix_Click();
// The leap-week check marks follow the placement kept for the selected layout (UseZeb454 while
// Zur454 is selected, else UseZeb010); the title code applies it whenever it renames the calendar.
void ApplyLeapWeekPlacement();
// The main window's leap-week placement toggle: turns the two check marks over, stores the new
// placement for the selected layout, then renames the calendar.
void ToggleUseZeb();

// The standard settings, with the list filled and "52/293" chosen (ResetSolarState calls it).
void ResetSymmetryState();

}  // namespace orv
