/*
 * Defines the Hebrew options, and resets them together with the arithmetic, festival-locale and
 * year-character state in one call.
 */
#include "hebrew/hebrew_state.h"

#include "hebrew/arithmetic.h"
#include "hebrew/festivals.h"
#include "hebrew/year_character.h"

namespace orv {

int32_t MoladTimeFormat{};
int32_t CandlesBeforeSunset{};

void ResetHebrewState() {
    MoladTimeFormat = 7;
    CandlesBeforeSunset = 18;
    ResetHebrewArithmeticState();
    ResetHebrewDayEvents();
    ResetYearCharacterMemo();
}

}  // namespace orv
