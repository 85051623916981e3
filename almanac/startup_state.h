// The program's start-up state, composed from the state of each subsystem.
#pragma once

namespace orv {

// Returns every shared variable of the program to its start-up value and empties every cache:
// first installs the core's links (almanac/core_links.h), then the base's reset (foundation/state.h), then the Sun's and the Moon's, the solar calendars',
// the Hebrew calendar's and the lunar calendars' (each in its own state header), then the resets
// the layers above the core registered. The program's start (Application::Start) calls it before
// anything else, and every test reaches the same state through it.
void ResetSharedState();

// Adds the reset of a layer above the core (the shell's), which ResetSharedState calls after the
// core's, in the order of registration. The shell's application object registers its reset when
// it is made, before its start calls ResetSharedState; a program of the core alone has none.
// Registering the same function twice has no effect.
void RegisterStateReset(void (*reset)());

}  // namespace orv
