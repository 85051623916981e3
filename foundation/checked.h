// The one way a double becomes a 64-, 32- or 16-bit integer: rounded to the nearest integer,
// halves to even. A value that does not fit (or is not a number) throws ConversionError, which
// callers catch where they have a fallback; it is never undefined behaviour.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace orv {

class ConversionError : public std::range_error {
public:
    explicit ConversionError(double value, const char* target);
    double value() const { return value_; }

private:
    double value_;
};

int64_t ToInt64(double x);
int32_t ToInt32(double x);
int16_t ToInt16(double x);

// Rounds to the nearest integer, halves to even, as a double (no range check).
double RoundHalfEven(double x);

}  // namespace orv
