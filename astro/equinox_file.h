// The optional equinox data file "EqSolstDE421.dat" in the program's folder: records of four
// little-endian doubles. Record 1 holds the first year, the last year, the day number of
// Gregorian 1 January AD 1 in the file's numbering and a spare field; record n >= 2 holds the TT
// moments of the March equinox, June solstice, September equinox and December solstice of year
// first + n - 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

inline constexpr const char* EquinoxFileName = "EqSolstDE421.dat";

// Opens the data file in folder and validates its header (first <= last, whole years, a record
// count that matches the file size). Sets EqSolstFile to 1 and EqSolstHeader when the file is
// sound, else to -1 (a file that fails validation counts as absent). Called once per run by
// SolexEquinoxSolstice; does nothing when EqSolstFile is already set.
void OpenEquinoxFile(const std::string& folder);

// Reads the record of year (first year <= year <= last year) into SolexData. Returns false, and
// leaves SolexData as it was, when the file is not open, the record cannot be read whole, or one
// of its moments is not a number inside that year.
bool ReadEquinoxRecord(int32_t year);

// Closes the data file; EqSolstFile goes back to 0 (at shut-down and in ResetSharedState).
void CloseEquinoxFile();

}  // namespace orv
