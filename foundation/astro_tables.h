// Constant coefficient series of the solar and time-scale computations. The published tables
// (nutation, Delta T, Meeus' equinox polynomials) are generated from data/astro/*.csv by
// scripts/gen_astro_tables.py into astro_tables_generated.cpp; tests compare every row with the
// CSV files.
#pragma once

#include <array>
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
