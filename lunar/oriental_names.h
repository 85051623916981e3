// The names of the East-Asian lunisolar calendars: heavenly stems, earthly branches, weekdays,
// minor and major solar terms, months and marriage-augury types, in English or transliterated
// for the Chinese, Japanese, Korean or Vietnamese variant. Texts are UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orv::oriental {

struct OrientNameTables {
    std::array<std::string, 10> Stems;       // stem n of a sexagenary number is entry n - 1
    std::array<std::string, 12> Branches;    // branch n is entry n - 1
    std::array<std::string, 7> Weekdays;     // 0 Sunday to 6 Saturday
    std::array<std::string, 13> MinorTerms;  // 0 the word for a minor term, k minor term k (1 at 315 degrees)
    std::array<std::string, 13> MajorTerms;  // 0 the word for a major term, k major term k (2 at 0 degrees)
    std::array<std::string, 13> Months;      // m - 1 month m, 12 the word marking a leap month
    std::array<std::string, 4> Augury;       // widow, blind, bright, double bright
};

// The tables of a variant (0 Chinese, 1 Japanese, 2 Korean, anything else Vietnamese) in English
// or transliterated.
const OrientNameTables& NameTablesFor(int32_t variant, bool english);

// The tables of the variant shown (OrientVariant) in the language of the window's English box
// (OrientUseEnglish). They are read afresh on every call, so a switch of either takes effect at
// once for the window, the events and the month list together.
const OrientNameTables& OrientNames();

// The variant's entry in the window's list: "Chinese", "Japanese", "Korean", "Vietnamese".
const char* VariantName(int32_t variant);

}  // namespace orv::oriental
