// Constant coefficient series of the solar and time-scale computations. The published tables
// (nutation, Delta T, Meeus' equinox polynomials) are generated from data/astro/*.csv by
// scripts/gen_astro_tables.py into astro_tables_generated.cpp; tests compare every row with the
// CSV files.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace orv {

// Sine and cosine of an angle in degrees for the long series: the angle reduced to [0, 360) and
// turned to radians with the program's constant, as SinDegrees and CosDegrees do. The plain floor
// replaces Floor's 15-digit rounding here; the two differ only where the angle is within rounding
// noise of a whole revolution, and there by exactly one revolution, which leaves the sine as it is.
inline double SeriesSinDegrees(double angle) {
    return std::sin((angle - 360 * std::floor(angle * (1.0 / 360))) * 0.0174532925199433);
}
inline double SeriesCosDegrees(double angle) {
    return std::cos((angle - 360 * std::floor(angle * (1.0 / 360))) * 0.0174532925199433);
}

// Sines and cosines of two angles in degrees at once, without a library call, for the series that
// are summed many times over (the Sun's longitude in every step of a search). Each angle is split
// into the nearest multiple k of 180 degrees and a remainder within +-90 degrees; the remainder is
// exact (the difference of two doubles within a factor of two of each other), so only its turn
// into radians rounds. Taylor polynomials to the 19th and 20th power leave a truncation error
// below 3E-16 there, and the parity of k gives the sign. The values lie within a few units in the
// last place of SeriesSinDegrees and SeriesCosDegrees of the same angles while the angles stay
// below 2^50 degrees in size; callers keep them far below.
using Double2 = double __attribute__((vector_size(16)));
using Bits2 = uint64_t __attribute__((vector_size(16)));

namespace series_detail {

// The remainder in radians and the sign bit of (-1)^k.
struct HalfTurns {
    Double2 x;
    Bits2 sign;
};
inline HalfTurns SplitHalfTurns(Double2 angle) {
    constexpr double kToInteger = 6755399441055744.0;  // 1.5 * 2^52: adding it rounds to an integer
    const Double2 shifted = angle * (1.0 / 180) + kToInteger;
    const Double2 k = shifted - kToInteger;
    // The integer sits in the low bits of the shifted value's mantissa, two's complement.
    return {(angle - 180 * k) * 0.0174532925199433, std::bit_cast<Bits2>(shifted) << 63};
}

inline Double2 WithSign(Double2 v, Bits2 sign) {
    return std::bit_cast<Double2>(std::bit_cast<Bits2>(v) ^ sign);
}

constexpr double InverseFactorial(int n) { return n <= 1 ? 1.0 : InverseFactorial(n - 1) / n; }

// Taylor coefficients of (sin x - x) / x^3 and (cos x - 1) / x^2 as polynomials in x^2.
constexpr double kSinTaylor[9] = {-InverseFactorial(3),  InverseFactorial(5),  -InverseFactorial(7),
                                  InverseFactorial(9),   -InverseFactorial(11), InverseFactorial(13),
                                  -InverseFactorial(15), InverseFactorial(17),  -InverseFactorial(19)};
constexpr double kCosTaylor[10] = {-InverseFactorial(2),  InverseFactorial(4),  -InverseFactorial(6),
                                   InverseFactorial(8),   -InverseFactorial(10), InverseFactorial(12),
                                   -InverseFactorial(14), InverseFactorial(16),  -InverseFactorial(18),
                                   InverseFactorial(20)};

// c[0] + c[1] y + c[2] y^2 + ... by Horner's rule.
template <int N>
inline Double2 Horner(Double2 y, const double (&c)[N]) {
    Double2 p = y * c[N - 1] + c[N - 2];
    for (int i = N - 3; i >= 0; --i) p = p * y + c[i];
    return p;
}

}  // namespace series_detail

inline Double2 SeriesSinDegrees2(Double2 angle) {
    const series_detail::HalfTurns h = series_detail::SplitHalfTurns(angle);
    const Double2 x2 = h.x * h.x;
    return series_detail::WithSign(h.x + h.x * x2 * series_detail::Horner(x2, series_detail::kSinTaylor), h.sign);
}

inline Double2 SeriesCosDegrees2(Double2 angle) {
    const series_detail::HalfTurns h = series_detail::SplitHalfTurns(angle);
    const Double2 x2 = h.x * h.x;
    return series_detail::WithSign(x2 * series_detail::Horner(x2, series_detail::kCosTaylor) + 1, h.sign);
}

// The same for one angle.
inline double SeriesCosDegreesFast(double angle) { return SeriesCosDegrees2(Double2{angle, angle})[0]; }

// One term of the Sun's longitude: amplitude * sin(phase + rate * c), amplitude in 1e-7 radian,
// phase in degrees, rate in degrees per Julian century.
struct SolarLongitudeTerm {
    int32_t amplitude;
    double phase;
    double rate;
};
extern const std::array<SolarLongitudeTerm, 49> SolarLongitudeTerms;

// One term of the nutation in longitude (IAU 1980): (coefficient + rate * c) * sin(d D + m M +
// m' M' + f F + omega Omega), coefficient in 0.0001 arc-second, rate in 0.0001" per century.
struct NutationTerm {
    int16_t d, m, mprime, f, omega;
    int32_t coefficient;
    double rate;
};
extern const std::array<NutationTerm, 63> NutationTerms;

// One era of the Delta T polynomials: for start <= y < end, with x = (y - origin) / scale,
// Delta T = c[0] + c[1] x + ... + c[7] x^7 seconds (y the decimal year).
struct DeltaTEra {
    double start, end;
    double origin, scale;
    std::array<double, 8> c;
};
// The outside formula below -500, the thirteen eras from -500 to 2150, the outside formula from
// 2150 on, in that order.
extern const std::array<DeltaTEra, 15> DeltaTEras;

// Mean equinox or solstice: JDE0 = c[0] + c[1] Y + ... + c[4] Y^4, rows March equinox, June
// solstice, September equinox, December solstice. Table A: years -1000..1000, Y = year / 1000;
// table B: years 1000..3000, Y = (year - 2000) / 1000.
using MeanEquinoxPolynomial = std::array<double, 5>;
extern const std::array<MeanEquinoxPolynomial, 4> MeanEquinoxTableA;
extern const std::array<MeanEquinoxPolynomial, 4> MeanEquinoxTableB;

// Periodic terms of the equinoxes: A cos(B + C T), B in degrees, C in degrees per century.
struct EquinoxPeriodicTerm {
    double a, b, c;
};
extern const std::array<EquinoxPeriodicTerm, 24> EquinoxPeriodicTerms;

}  // namespace orv
