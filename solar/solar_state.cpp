#include "solar/solar_state.h"

#include "solar/symmetry_rules.h"

namespace orv {

// --- Gregorian calendar ---
GregorianRecord CurrentGregorianDate;
ISORecord CurrentISODate;

// --- Easter, Julian calendar, Persian new years ---
bool UniformEaster{};
bool JulianRevise{};
bool JulianUseAUC{};
int16_t YearRomeFounded{};
int16_t OlympiadStart{};
PaschalMoonCache GregorianPaschalMoonCache;
PaschalMoonCache AstroPaschalMoonCache;
int32_t DominicalYear{};
bool DominicalRevised{};
std::string DominicalMemo;
std::array<NorouzCacheEntry, 4> NorouzCache;
size_t NorouzCacheNext{};

void EmptyAstroPaschalMoonCache() { AstroPaschalMoonCache = PaschalMoonCache{}; }

void EmptyPaschalMoonCaches() {
    GregorianPaschalMoonCache = PaschalMoonCache{};
    AstroPaschalMoonCache = PaschalMoonCache{};
}

// --- Symmetry calendar ---
std::string SymLeapRule{};
int16_t SymLeapIndex{};
std::string SymQuarterStructure{};
SymRecord CurrentSymDate;
SymLeapRuleValues SymRule;
SymmetryControls SymControls;

void ResetSolarState() {
    CurrentGregorianDate = GregorianRecord{};
    CurrentISODate = ISORecord{};

    // Holidays, Easter, Julian calendar, Persian new years.
    UniformEaster = false;
    JulianRevise = false;
    JulianUseAUC = false;
    YearRomeFounded = -753;
    OlympiadStart = -776;
    EmptyPaschalMoonCaches();
    DominicalYear = 0;
    DominicalRevised = false;
    DominicalMemo.clear();
    NorouzCache.fill(NorouzCacheEntry{});
    NorouzCacheNext = 0;

    // Symmetry calendar (after the day numbering, which set the start weekday and the epoch).
    ResetSymmetryState();
}

}  // namespace orv
