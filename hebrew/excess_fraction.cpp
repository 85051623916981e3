/*
 * Multiplies the per-month excess by Months, converts the product with ToInt32, and hands that
 * total over Months to FractionString.
 */
#include "hebrew/excess_fraction.h"

#include "foundation/checked.h"
#include "foundation/numeric.h"

namespace orv {

std::string ExcessFract(double excess, int32_t months, bool web, bool compact) {
    int32_t numerator = ToInt32(static_cast<double>(months) * excess);
    if (numerator == 0) return "0";
    int32_t denominator = months;  // the formatter reduces its own copy
    return FractionString(numerator, denominator, false, web, compact);
}

}  // namespace orv
