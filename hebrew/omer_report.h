// The Omer count report: one row for each day from Passover to Shavuot of the displayed Hebrew
// year, with the civil evening that begins the day, the Hebrew date, the day's special observance
// and the count of the Omer.
#pragma once

namespace orv {

// Asks for the file and writes the report (web page, tab-delimited or comma-separated text by the
// chosen extension). True when the file was written.
bool ReportOmerCount();

}  // namespace orv
