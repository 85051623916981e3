#include "hebrew/report_texts.h"

#include "foundation/distance.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"

namespace orv {

std::string HtmlLocaleCaption() {
    std::string text = HtmlEscape(LocationDescription(CurrentLocation));
    ReplaceAll(text, "\u00B0", "&deg;");
    return text;
}

std::string ShortGregorianText(double fixed) {
    const GregorianRecord g = FixedToGregorian(fixed, false);
    return g.WeekdayName.substr(0, 3) + " " + GregorianMonths[static_cast<size_t>(g.Month)].substr(0, 3) + " " +
           std::to_string(g.Day) + ", " + std::to_string(g.Year);
}

bool DaylightSavingApplies() { return AdjustDSTEnabled && AdjustDSTChecked; }

}  // namespace orv
