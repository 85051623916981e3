// Numeric primitives on which every calendar and astronomical computation rests. Floor first
// rounds its argument to 15 significant decimal digits, and Modulo, Quotient, AMod, Ceiling and
// Mod3 inherit that rounding: a value within rounding noise of an integer counts as that integer.
// Calendar code uses these, never std::floor or std::fmod.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/checked.h"

namespace orv {

// Greatest integer not above X rounded to 15 significant digits. Floor(2.9999999999999996) = 3.
double Floor(double x);
// Floored remainder with the sign of Y: X - Y * Floor(X / Y).
double Modulo(double x, double y);
// Floor(X / Y).
double Quotient(double x, double y);
// Adjusted remainder in (0, Y]: 1..Y for integers, for 1-based cycles.
double AMod(double x, double y);
// Least integer not below X (Floor compared with the unrounded X).
double Ceiling(double x);
// X shifted into [A, B) by whole multiples of B - A; X itself when A = B.
double Mod3(double x, double a, double b);

int32_t GCD(int32_t a, int32_t b);
// Extended Euclid: returns g with A*X + B*Y = g.
int32_t ExtendedGCD(int32_t a, int32_t b, int32_t& x, int32_t& y);
// Inverse of A modulo M, or 0 when none exists.
int32_t ModInverse(int32_t a, int32_t m);

// Text of Num / Den, reduced; on return Num and Den hold the reduced fraction (Den > 0).
std::string FractionString(int32_t& num, int32_t& den, bool improper, bool html, bool compact);

// Trigonometry with the program's own constants (pi = 3.14159265358979).
inline constexpr double Pi = 3.14159265358979;
double ArcTanRadians(double x);               // arctangent of X
double ArcTanRadians(double x, double y);     // angle of the point (X, Y) in (-pi, pi]
double ArcTan2Radians(double y, double x);    // direction of (X, Y) in [0, 2 pi); X = 0: pi/2, 3pi/2 or 0
double ArcTanDegrees(double y, double x);     // direction of (X, Y) in [0, 360); X = 0: 90, 270 or 0
double ArcSinRadians(double x);               // limits +-pi/2 at and beyond +-1
double ArcCosRadians(double x);               // limits 0 and pi at and beyond +-1
double ArcSinDegrees(double x);
double ArcCosDegrees(double x);

// Value rounded to Digits significant digits, halves to even on the decimal digits
// (RoundSignificant(2.5, 1) = 2, RoundSignificant(35, 1) = 40). Digits must be at least 1.
double RoundSignificant(double value, int16_t digits);
// Value rounded to Places decimal places (halves to even), then to Digits significant digits.
// Value rounded to Places decimal places, halves to even on its 15-digit decimal text.
double RoundPlaces(double value, int16_t places);
double RoundPlacesThenSignificant(double value, int16_t places, int16_t digits);

// Replaces every occurrence of Find in S by Repl; the search resumes after each insertion.
void ReplaceAll(std::string& s, const std::string& find, const std::string& repl);
// "1st", "2nd", "11th", "123rd".
std::string OrdinalNumber(int32_t n);
// Groups alternating leap-year intervals into subcycle totals (see numeric.cpp).
std::string SubcyclesFromIntervals(std::string& intervals);

// Mechanical helpers.
inline double Hr(double hours) { return hours / 24; }   // hours to a fraction of a day
inline double Secs(double x) { return x / 3600; }       // arc-seconds to degrees
inline double Deg(double x) { return x; }               // marks a constant written in degrees
double Mod360(double angle);                            // in [0, 360)
double DegreesToRadians(double angle);                  // angle reduced to [0, 360) first
double RadiansToDegrees(double x);
double SinDegrees(double angle);
double CosDegrees(double angle);
double TanDegrees(double angle);
inline double MetersToFeet(double m) { return m / 0.3048; }
inline double FeetToMeters(double ft) { return ft * 0.3048; }
double AngleFromDMS(double deg, double min, double sec);
// Hours, minutes and seconds of a clock to hours; no sign handling (a negative hour keeps positive
// minutes and seconds).
inline double ClockToHours(double h, double m, double s) { return h + m / 60 + s / 3600; }
inline double HMSToDegrees(double h, double m, double s) { return 15 * h + m / 4 + s / 240; }
int16_t Sign(double x);
// "+" and the text of X when X > 0, else the text of X.
std::string SignedString(double x);
double MaxValue(std::initializer_list<double> values);  // -1E+308 for an empty list
double MinValue(std::initializer_list<double> values);  // 1E+308 for an empty list
// The same for mixed numeric arguments: MaxValue(moment, tau - 5), MinValue(13, Ceiling(w / 4)).
template <typename... Values>
    requires(std::is_arithmetic_v<Values> && ...)
double MaxValue(Values... values) {
    return MaxValue({static_cast<double>(values)...});
}
template <typename... Values>
    requires(std::is_arithmetic_v<Values> && ...)
double MinValue(Values... values) {
    return MinValue({static_cast<double>(values)...});
}
std::string JoinIfNotEmpty(const std::string& prefix, const std::string& value, const std::string& suffix,
                           const std::string& ifEmpty);
std::string UnderscoreToSpace(const std::string& s);
std::string StripAmpersands(const std::string& s);

// The general text of a double: rounded to 15 significant digits, no trailing zeros, "." as the
// decimal point. Values from 1E-04 up to (not including) 1E+15 in magnitude are written as plain
// decimals ("0.0001", "-0.04", "123.25", "100000000000000"); the others as a mantissa and a
// signed exponent of at least two digits ("1E+15", "1.5E-05", "9E+99"). Zero is "0".
std::string NumberText(double x);
// X rounded to Places decimals (halves to even, RoundPlaces) as the general number text, but never
// in exponent form: a value shown with a fixed count of places reads as a plain decimal however
// near to zero it is. RoundedText(-0.00001, 5) = "-0.00001", RoundedText(2024.123456, 5) = "2024.12346".
std::string RoundedText(double x, int16_t places);
// A fraction as a percentage with one decimal, "0.0%": 0.28033 gives "28.0%".
std::string PercentText(double fraction);
// X with Places decimals, rounded from its exact binary value (halves to even), "." as the
// decimal point whatever the process locale: FixedText(2.25, 1) = "2.2", FixedText(-0.04, 1) = "-0.0".
std::string FixedText(double x, int places);

// An answer typed into an input box: trimmed of blanks; empty; not a finite plain decimal number
// (a word, "1,5", "0x10", "inf", "1e999"); or a number. "." is the decimal point under every
// locale.
enum class TypedKind { Empty, NotNumber, Number };
struct TypedNumber {
    TypedKind kind = TypedKind::Empty;
    double value = 0;
};
TypedNumber ParseTypedNumber(std::string_view answer);

// Filling a table from a list of values: the values are stored from the first element of Target
// upward, converted to text, double, 32-bit or 16-bit integer (doubles to integers through
// ToInt32 / ToInt16); elements beyond the list stay as they were. Target is any range with
// writable elements (a vector, an array, a span over part of one); too small a Target throws
// std::out_of_range before anything is stored.
namespace numeric_detail {

inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(std::string_view s) { return std::string(s); }
inline std::string ToText(const char* s) { return s; }
template <typename T>
    requires std::is_arithmetic_v<T>
std::string ToText(T value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else {
        return NumberText(static_cast<double>(value));
    }
}

template <typename Target, typename Convert, typename... Values>
void Fill(Target&& target, Convert convert, const Values&... values) {
    auto it = std::begin(target);
    const auto room = std::distance(it, std::end(target));
    if (room < static_cast<decltype(room)>(sizeof...(Values))) {
        std::string message = "A table with room for ";
        message.append(std::to_string(room)).append(" values cannot take ");
        throw std::out_of_range(message.append(std::to_string(sizeof...(Values))));
    }
    ((*it++ = convert(values)), ...);
}

}  // namespace numeric_detail

template <typename Target, typename... Values>
void FillStringArray(Target&& target, const Values&... values) {
    numeric_detail::Fill(target, [](const auto& v) { return numeric_detail::ToText(v); }, values...);
}
template <typename Target, typename... Values>
    requires(std::is_arithmetic_v<Values> && ...)
void FillDoubleArray(Target&& target, const Values&... values) {
    numeric_detail::Fill(target, [](const auto& v) { return static_cast<double>(v); }, values...);
}
template <typename Target, typename... Values>
    requires(std::is_arithmetic_v<Values> && ...)
void FillLongArray(Target&& target, const Values&... values) {
    numeric_detail::Fill(target, [](const auto& v) { return ToInt32(static_cast<double>(v)); }, values...);
}
template <typename Target, typename... Values>
    requires(std::is_arithmetic_v<Values> && ...)
void FillIntegerArray(Target&& target, const Values&... values) {
    numeric_detail::Fill(target, [](const auto& v) { return ToInt16(static_cast<double>(v)); }, values...);
}

}  // namespace orv
