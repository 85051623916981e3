// Sine and cosine of two angles in radians at once, without a library call. The true new moon takes
// eighteen sines of arguments of up to a million radians, which the library's routine works through
// one at a time in most of the new moon's time; these are two to a vector register, and at least
// as close to the correctly rounded values as the library's.
#pragma once

#include <bit>
#include <cmath>

#include "astro/astro_tables.h"

namespace orv::lunar {

// Arguments up to this size in radians are reduced exactly enough (below); larger ones are left to
// the caller.
inline constexpr double kRadianSinCosLimit = 0x1p21;

namespace radian_detail {

// pi/2 = kHalfPi1 + kHalfPi2 + kHalfPi3 + kHalfPi4 to within 2.1E-43, computed with 400-bit
// arithmetic (Python's mpmath): kHalfPi1 is pi/2 rounded to 32 bits (31 significant), kHalfPi2 the
// rest rounded to a multiple of 2^-53 (20 significant bits), kHalfPi3 the rest of that rounded to
// 32 bits and kHalfPi4 the last rest rounded to 53. Times a whole number of quarter turns below 2^21
// the first three products are exact.
inline constexpr double kHalfPi1 = 0x1.921fb544p0;
inline constexpr double kHalfPi2 = 0x1.0b462p-34;
inline constexpr double kHalfPi3 = -0x1.cb3b399ep-55;
inline constexpr double kHalfPi4 = 0x1.1701b839a252p-88;
inline constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// -1/6 = kSin3High + kSin3Low with kSin3High of 14 bits, and 1/24 = kCos4High + kCos4Low with
// kCos4High of 5 bits: times the cube or the fourth power of a 12-bit number they are exact.
inline constexpr double kSin3High = -0x1.5558p-3;
inline constexpr double kSin3Low = 0x1.5555555555555p-18;
inline constexpr double kCos4High = 0x1.5p-5;
inline constexpr double kCos4Low = 0x1.5555555555555p-11;

// (sin r - r + r^3/6) / r^5 and (cos r - 1 + r^2/2 - r^4/24) / r^6 as polynomials in r^2, fitted
// on 0 <= r^2 <= 0.62 by Chebyshev interpolation at 200 bits (mpmath's chebyfit) and rounded to
// doubles: on |r| <= pi/4 they are off by less than 2^-64 of sin r and 2^-65 of cos r, where the
// Taylor polynomials of the same length would be off by 2^-53.7 and 2^-58.2.
inline constexpr double kSinTail[6] = {0x1.1111111111111p-7,   -0x1.a01a01a019ecep-13, 0x1.71de3a550abe6p-19,
                                       -0x1.ae64552f0b66fp-26, 0x1.612255ef727cep-33,  -0x1.ab902d44edd21p-41};
inline constexpr double kCosTail[6] = {-0x1.6c16c16c16c17p-10, 0x1.a01a01a019f86p-16,  -0x1.27e4fb775e831p-22,
                                       0x1.1eed8e6a049d6p-29,  -0x1.939579302bc85p-37, 0x1.abe366e664744p-45};

inline Double2 Select(Bits2 mask, Double2 ifSet, Double2 ifClear) {
    const Bits2 a = std::bit_cast<Bits2>(ifSet);
    const Bits2 b = std::bit_cast<Bits2>(ifClear);
    return std::bit_cast<Double2>(b ^ ((a ^ b) & mask));
}

}  // namespace radian_detail

struct SinCos2 {
    Double2 sin;
    Double2 cos;
};

// sin x and cos x for |x| <= kRadianSinCosLimit (larger or not-a-number arguments give a
// meaningless value). x = q pi/2 + r, |r| <= pi/4, with r carried as a double plus its rounding
// error; then sin r and cos r as a leading part summed exactly (r plus an exact product near
// -r^3/6, and 1 - r^2/2 + an exact product near r^4/24) and a small rest in plain arithmetic.
//
// Measured with 160-bit arithmetic (mpmath) at every argument of the new moons from -6937 to 12000
// (4.2 million, up to 8.4E5 radians): before the last rounding the error stays below 0.0135 units
// in the last place of sin x and of cos x, and 0.034% of the values are not the correctly rounded
// ones (the library's std::sin and std::cos miss 0.14%).
inline SinCos2 SinCosRadians2(Double2 x) {
    using namespace radian_detail;
    // q, the nearest whole number of quarter turns, sits in the low bits of the shifted value's
    // mantissa (two's complement).
    constexpr double kToInteger = 0x1.8p52;
    const Double2 shifted = x * kTwoOverPi + kToInteger;
    const Double2 q = shifted - kToInteger;

    // r = rh + rl. x - q kHalfPi1 and its difference with q kHalfPi2 are exact: q is 0 below pi/4,
    // and above it both exact values are multiples of 2^-53 below 1 in size. Their sum with
    // q kHalfPi3 (below 2^-33 in size) rounds, and its error is kept exactly while the reduced
    // argument is the larger of the two; the new moons' reduced arguments are all above 3E-7.
    const Double2 s = (x - q * kHalfPi1) - q * kHalfPi2;
    const Double2 s3 = q * -kHalfPi3;
    const Double2 rh = s + s3;
    const Double2 rl = (s3 - (rh - s)) - q * kHalfPi4;

    // rh = h + t with h of 12 bits (h^2, h^3 and h^4 exact in the products below) and |t| below
    // 2^-12 |h|.
    constexpr double kSplit = 0x1p41 + 1;
    const Double2 p = rh * kSplit;
    const Double2 h = p - (p - rh);
    const Double2 t = rh - h;
    const Double2 h2 = h * h;
    const Double2 h3 = h * h2;
    const Double2 h4 = h2 * h2;
    const Double2 z = rh * rh;

    // sin r = rh + kSin3High h^3, summed exactly, then the rest: kSin3Low h^3 - (rh^3 - h^3)/6, the
    // fifth and higher powers, and rl cos rh.
    const Double2 sin3 = kSin3High * h3;
    const Double2 sinLead = rh + sin3;
    const Double2 sinLeadError = sin3 - (sinLead - rh);
    // cos r = 1 - h^2/2 + kCos4High h^4, summed exactly, then the rest: kCos4Low h^4 + (rh^4 - h^4)/24
    // - (rh^2 - h^2)/2, the sixth and higher powers, and -rl sin rh.
    const Double2 minusHalfH2 = -0.5 * h2;
    const Double2 cos2 = 1 + minusHalfH2;
    const Double2 cos2Error = minusHalfH2 - (cos2 - 1);
    const Double2 cos4 = kCos4High * h4;
    const Double2 cosLead = cos2 + cos4;
    const Double2 cosLeadError = cos4 - (cosLead - cos2);

    const Double2 rhCubeMinusH3 = t * (z + rh * h + h2);
    const Double2 rhSquareMinusH2 = t * (rh + h);
    const Double2 sinRest = (kSin3Low * h3 + (-1.0 / 6) * rhCubeMinusH3) +
                            rh * (z * z) * series_detail::Horner(z, kSinTail) + rl * cosLead;
    const Double2 cosRest = (kCos4Low * h4 + rhSquareMinusH2 * ((1.0 / 24) * (z + h2) - 0.5)) +
                            z * (z * z) * series_detail::Horner(z, kCosTail) - rl * sinLead;
    const Double2 sinR = sinLead + (sinLeadError + sinRest);
    const Double2 cosR = cosLead + ((cos2Error + cosLeadError) + cosRest);

    // sin(q pi/2 + r) and cos(q pi/2 + r) by q mod 4: odd q swaps them, and the sine is negative for
    // q = 2 and 3, the cosine for q = 1 and 2.
    const Bits2 quarter = std::bit_cast<Bits2>(shifted);
    const Bits2 odd = Bits2{} - (quarter & 1);
    const Bits2 sinSign = (quarter & 2) << 62;
    const Bits2 cosSign = ((quarter + 1) & 2) << 62;
    return {series_detail::WithSign(Select(odd, cosR, sinR), sinSign),
            series_detail::WithSign(Select(odd, sinR, cosR), cosSign)};
}

}  // namespace orv::lunar
