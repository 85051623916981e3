// The texts the Hebrew window shows and posts for the displayed day: the cycle line, the Torah
// portion event, the eve events, the captions of the Hebrew report items and the zmanim panels.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "hebrew/arithmetic.h"

namespace orv {

// "7D3* leap year 8/19, day 221+162=383, month 71534".
std::string HebrewCycleLine(const HebrewDayRecord& day);
// "Torah portion is Bereishit", "Torah portions are Vayakhel-Pekudei"; empty for an empty portion.
std::string TorahPortionEvent(const std::string& portion);
// Posts the Torah portion of a Monday, Thursday or Shabbat and the eve texts of the coming day
// through AddDayEvent on Today.
void PostHebrewWindowEvents(const HebrewDayRecord& today, const HebrewDayRecord& tomorrow);
// The Hebrew report items and their captions for the displayed day.
std::vector<std::pair<std::string, std::string>> HebrewReportCaptions(const HebrewDayRecord& day);

// One zmanim panel: its key, its text and its tooltip (empty: keep the designed one).
struct ZmanimPanel {
    const char* key;
    std::string text;
    std::string toolTip;
};
// The eleven zmanim of Today (standard time computed, shown on the locale's clock), the candle
// lighting of the evening that begins Tomorrow, and the legend under the "Tzait" panel.
struct ZmanimPanels {
    std::array<ZmanimPanel, 11> panels;
    std::string tzaitLegend;
};
ZmanimPanels ComputeZmanimPanels(const HebrewDayRecord& today, const HebrewDayRecord& tomorrow);

// The copy text of a click on a zmanim panel: Description and the panel text with its mark in
// words (" before ", " after ", " around ", else " = "); empty for "---" (nothing to copy).
std::string ZmanimCopyText(const std::string& description, const std::string& panelText);

}  // namespace orv
