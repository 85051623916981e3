// The observances of a Symmetry date: the leap week, the mid-quarter days, the Christian feasts
// that hang on Easter (the Gregorian or astronomical one, and the Symmetry calendar's fixed
// Easter) or on Christmas, and civil holidays of several countries placed on Symmetry dates or on
// weekday rules of Symmetry months.
#pragma once

#include <string>

#include "solar/symmetry_types.h"

namespace orv {

// Posts the observances of the date rec to the events list and collects them in rec.EventText;
// sets rec.FeastName (the movable feast, posted but kept out of EventText) and rec.EasterFlag.
void SymHolidays(SymRecord& rec);
// Posts newEvent (nothing when it is empty) under the Symmetry calendar's name with the short
// date of rec, extending eventsSoFar.
void AddSymEvent(const SymRecord& rec, std::string& eventsSoFar, const std::string& newEvent);

}  // namespace orv
