// The shared state of the Hebrew calendar: the main window's options its texts read. The caches
// and memos of the Hebrew code stay in its own files, each emptied by its own reset.
//
// Start-up values: each variable is defined in hebrew_state.cpp without an initializer and gets
// its start-up value in ResetHebrewState (or in a reset it calls), which ResetSharedState
// (almanac/startup_state.h) calls after the solar calendars' reset.
#pragma once

#include <cstdint>

namespace orv {

extern int32_t MoladTimeFormat;      // 7 hours and parts, 5 hours, minutes and parts
extern int32_t CandlesBeforeSunset;  // minutes of the Hebrew candle-lighting time before sunset

// Gives the variables above their start-up values, resets the Hebrew arithmetic's state, the
// festival rules' last locale and the year-character memos.
void ResetHebrewState();

}  // namespace orv
