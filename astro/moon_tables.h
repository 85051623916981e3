// The constant periodic-term tables of the Moon's position and of the true new moon. The values
// are the published ones (Meeus, Astronomical Algorithms, tables 47.A and 47.B and the new-moon
// corrections of chapter 49); astro/moon_tables.cpp is generated from data/astro/.
#pragma once

#include <array>
#include <cstdint>

namespace orv::lunar::tables {

// A term of the longitude and distance series: multipliers of D, M, M' and F, the longitude
// coefficient in 0.000001 degree (sine) and the distance coefficient in 0.001 km (cosine).
struct LongitudeDistanceTerm {
    int16_t d, m, mPrime, f;
    int32_t longitude;
    int32_t distance;
};

// A term of the latitude series: multipliers and the coefficient in 0.000001 degree (sine).
struct LatitudeTerm {
    int16_t d, m, mPrime, f;
    int32_t latitude;
};

// A periodic correction of the mean new moon: coefficient in days, the power of the
// eccentricity factor E that multiplies it, and the multipliers of M, M' and F.
struct NewMoonTerm {
    double coefficient;
    int16_t ePower, m, mPrime, f;
};

// A planetary correction: amplitude x sin(constant + rate x k), k the lunation count from
// January 2000, constant in degrees, rate in degrees per lunation, amplitude in days.
struct PlanetaryTerm {
    double constant;
    double rate;
    double amplitude;
};

extern const std::array<LongitudeDistanceTerm, 60> LongitudeDistanceTerms;
extern const std::array<LatitudeTerm, 60> LatitudeTerms;
extern const std::array<NewMoonTerm, 24> NewMoonTerms;
// The correction term in the longitude of the node alone: coefficient x sin(Omega).
extern const double NewMoonNodeCoefficient;
// The first planetary term, which also carries a term in the squared centuries.
extern const PlanetaryTerm NewMoonA1;
extern const double NewMoonA1SquaredCenturies;
// The other thirteen planetary terms, A2 to A14.
extern const std::array<PlanetaryTerm, 13> PlanetaryTerms;

}  // namespace orv::lunar::tables
