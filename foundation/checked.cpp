#include "foundation/checked.h"

#include <cmath>
#include <string>

#include "foundation/numeric.h"

namespace orv {
namespace {

std::string Describe(double value, const char* target) {
    return "Overflow: " + NumberText(value) + " does not fit a " + target + " integer";
}

}  // namespace

ConversionError::ConversionError(double value, const char* target)
    : std::range_error(Describe(value, target)), value_(value) {}

double RoundHalfEven(double x) {
    // std::nearbyint follows the current rounding mode, which the program never changes from
    // round-to-nearest-even; do it explicitly so no mode can alter the result.
    double r = std::round(x);  // halves away from zero
    if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
    return r;
}

int64_t ToInt64(double x) {
    if (!std::isfinite(x)) throw ConversionError(x, "64-bit");
    const double r = RoundHalfEven(x);
    // 2^63 is exact as a double; every double below it and from -2^63 up fits.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) throw ConversionError(x, "64-bit");
    return static_cast<int64_t>(r);
}

int32_t ToInt32(double x) {
    if (!std::isfinite(x)) throw ConversionError(x, "32-bit");
    const double r = RoundHalfEven(x);
    if (r < -2147483648.0 || r > 2147483647.0) throw ConversionError(x, "32-bit");
    return static_cast<int32_t>(r);
}

int16_t ToInt16(double x) {
    if (!std::isfinite(x)) throw ConversionError(x, "16-bit");
    const double r = RoundHalfEven(x);
    if (r < -32768.0 || r > 32767.0) throw ConversionError(x, "16-bit");
    return static_cast<int16_t>(r);
}

}  // namespace orv
