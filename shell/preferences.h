// The preferences as the shell knows them: every key of "Orvendal" the program writes, the
// windows' own among them (the reading and writing are shell/preferences.cpp's).
#pragma once

#include "foundation/preferences_store.h"

namespace orv {

// The keys of "Orvendal" that the program itself writes, by section: the ones every reset erases
// (DeleteAllPrefs) and no other. The start-up marker is the start's, not a preference; keys the
// program only reads ("Links") and every key it does not know are the user's.
const PrefKeyNames& ProgramKeys();

}  // namespace orv
