// The shared state of the solar calendars: the Gregorian and ISO dates the Gregorian window shows,
// Easter's rule and its caches, the Julian window's settings, the Dominical letters and Persian
// new-year caches, and the Symmetry calendar's rule and controls.
//
// Start-up values: each variable is defined in solar_state.cpp without an initializer and gets
// its start-up value in ResetSolarState (or in a reset it calls, such as ResetSymmetryState),
// which ResetSharedState (almanac/startup_state.h) calls after the Sun's and the Moon's reset.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/gregorian.h"
#include "solar/symmetry_types.h"

namespace orv {

// ---------------------------------------------------------------------------------------------
// Gregorian calendar.
// ---------------------------------------------------------------------------------------------
// The Gregorian and ISO dates of the displayed day, as the Gregorian window last showed them.
extern GregorianRecord CurrentGregorianDate;
extern ISORecord CurrentISODate;



// ---------------------------------------------------------------------------------------------
// Easter, Julian calendar, Persian new years.
// ---------------------------------------------------------------------------------------------
// The check mark of the main window's "Uniform Easter (WCC 1997)": Easter and the movable feasts
// follow the astronomical rule (full moon after the northward equinox, in Jerusalem).
extern bool UniformEaster;
// The Julian window's settings, which the Julian arithmetic reads: its Revise box (the Revised
// Julian leap rule), its UseAUC box (years counted from the founding of Rome), and the year labels
// of the founding of Rome (AUC 1, default -753) and of the first ancient Olympiad (default -776).
extern bool JulianRevise;
extern bool JulianUseAUC;
extern int16_t YearRomeFounded;
extern int16_t OlympiadStart;
// One-entry cache of a paschal full moon: the Gregorian year and the fixed day it gave.
struct PaschalMoonCache {
    bool Filled = false;
    int32_t Year = 0;
    double Fixed = 0;
};
extern PaschalMoonCache GregorianPaschalMoonCache;
extern PaschalMoonCache AstroPaschalMoonCache;
// Empties both paschal-moon caches: they hold fixed days of the numbering in force, and the
// astronomical one also depends on Delta T.
void EmptyPaschalMoonCaches();
// Empties the astronomical one alone: its full moon's day moves with Delta T.
void EmptyAstroPaschalMoonCache();
// The last year asked of DominicalLetters, the rule it was asked under, and its letters (year 0:
// nothing remembered).
extern int32_t DominicalYear;
extern bool DominicalRevised;
extern std::string DominicalMemo;
// The last few Persian new years found (Norouz), each with the day numbering (GregorianEpoch) and
// Delta T setting it was found under: an entry answers only while both are still in force.
struct NorouzCacheEntry {
    bool Filled = false;
    int64_t Year = 0;
    double Epoch = 0;
    bool DeltaTOff = false;
    double Day = 0;
};
extern std::array<NorouzCacheEntry, 4> NorouzCache;
extern size_t NorouzCacheNext;  // the entry the next search overwrites



// ---------------------------------------------------------------------------------------------
// Symmetry calendar.
// ---------------------------------------------------------------------------------------------
// The weekday Symmetry years start on (SymStartWeekday) is kept with the day numbering
// (foundation/state.h), which derives SymEpoch from it.
// The active leap rule's key (the chosen list item up to its first blank, default "52/293"), the
// index of that item, and the quarter structure ("LSS", "SLS" or "SSL", default "SLS").
extern std::string SymLeapRule;
extern int16_t SymLeapIndex;
extern std::string SymQuarterStructure;
// The Symmetry date of the displayed day as the Symmetry window's refresh left it.
extern SymRecord CurrentSymDate;
// The values of the active leap rule and the window's controls (solar/symmetry_rules.h).
extern SymLeapRuleValues SymRule;
extern SymmetryControls SymControls;



// Gives every variable above its start-up value and empties the caches; the Symmetry calendar's state follows the start weekday the base's reset chose.
void ResetSolarState();

}  // namespace orv
