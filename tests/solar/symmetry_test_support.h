// Settings helpers shared by the Symmetry tests: choose a rule, a start weekday, a layout, a
// quarter structure and a leap-week placement the way the window's controls do.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/state.h"
#include "solar/solar_state.h"
#include "solar/symmetry_rules.h"

namespace orv::symmetry_test {

// Every rule key of the full list.
inline const char* const kAllRules[] = {"52/293", "93/524", "LANEY", "69/389", "58/327",   "LANSY",   "ISO",
                                        "ISOalt", "71/400", "41/231", "320/1803", "145/817", "167/941", "115/648",
                                        "63/355", "137/772", "559/3150", "74/417", "159/896", "LASEY",  "11/62",
                                        "LASSY",  "30/169", "BNY",    "LABY",   "MOY",      "RAY"};

// The Experiment box checked and the full list filled, then the rule chosen.
inline void UseRule(const std::string& key) {
    if (!SymControls.SymSoupMix || SymControls.LeapChoice.size() != static_cast<size_t>(kSymLeapItemCount)) {
        SymControls.SymSoupMix = true;
        ++SuspendUpdates;  // filling the list is not the user's choice
        InitLeapChoices(false);
        --SuspendUpdates;
    }
    SetSymLeapChoice(key);
}

inline void UseStartWeekday(int16_t weekday) {
    SymControls.SymStartOnIndex = weekday;
    SetStartWeekday();
}

// Layout (true: weeks per month), quarter structure and whether the leap week stands alone.
inline void UseLayout(bool weeksPerMonth, const std::string& structure, bool standAlone) {
    SymControls.Zur454 = weeksPerMonth;
    SetSymQuarterStructure(structure);
    (weeksPerMonth ? SymControls.UseZeb454 : SymControls.UseZeb010) = standAlone;
    ApplyLeapWeekPlacement();
}

}  // namespace orv::symmetry_test
