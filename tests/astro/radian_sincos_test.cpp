// The new moon's own sine and cosine: their accuracy, and the numbered new moons they give, which
// must be those of the library's sine to the last bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "almanac/jumps.h"
#include "almanac/startup_state.h"
#include "astro/harmonics.h"
#include "astro/moon_tables.h"
#include "astro/new_moons.h"
#include "astro/radian_sincos.h"
#include "foundation/day_numbering.h"
#include "foundation/state.h"

namespace orv {
namespace {

// Error of v in units of the last place of the double nearest the exact value ref.
double UlpError(double v, long double ref) {
    int exponent = 0;
    std::frexp(static_cast<double>(ref), &exponent);
    return static_cast<double>((v - ref) / std::ldexp(1.0L, exponent - 53));
}

// Arguments over the whole domain and the awkward places in it: near multiples of pi/2 (where the
// reduced argument is small), near the odd multiples of pi/4 (the ends of the polynomials), tiny
// ones, negative ones and the largest allowed.
std::vector<double> SampleArguments() {
    std::vector<double> xs = {0.0, 1e-300, -1e-20, 1e-9, 0.5, -0.785398, 0.785399, 1.5707963267948966,
                              -3.141592653589793, lunar::kRadianSinCosLimit, -lunar::kRadianSinCosLimit};
    uint64_t state = 0x9e3779b97f4a7c15;
    const auto next = [&state] {
        state = state * 6364136223846793005 + 1442695040888963407;
        return static_cast<double>(state >> 11) * 0x1p-53;  // [0, 1)
    };
    const double halfPi = 1.5707963267948966;
    for (int i = 0; i < 100000; ++i) {
        const double u = next();
        xs.push_back((2 * u - 1) * lunar::kRadianSinCosLimit);
        // Scales from 2^-30 to 2^21, either sign.
        xs.push_back((u < 0.5 ? -1 : 1) * std::ldexp(1 + next(), static_cast<int>(next() * 51) - 30));
        const double quarters = std::floor(next() * 1.3e6) - 0.65e6;
        xs.push_back(quarters * halfPi + (next() - 0.5) * 1e-6);
        xs.push_back((quarters + 0.5) * halfPi + (next() - 0.5) * 1e-6);
    }
    return xs;
}

TEST(RadianSinCos, StaysWithinAFiftiethOfAnUlpOfCorrectRounding) {
    if (std::numeric_limits<long double>::digits < 64) GTEST_SKIP() << "no wider floating type to compare with";
    const std::vector<double> xs = SampleArguments();
    double worstSin = 0;
    double worstCos = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
        const lunar::SinCos2 v = lunar::SinCosRadians2(Double2{xs[i], xs[i + 1]});
        for (int j = 0; j < 2; ++j) {
            const long double x = xs[i + j];
            const double sinError = std::fabs(UlpError(v.sin[j], std::sin(x)));
            const double cosError = std::fabs(UlpError(v.cos[j], std::cos(x)));
            ASSERT_LE(sinError, 0.52) << "sin of " << std::hexfloat << xs[i + j];
            ASSERT_LE(cosError, 0.52) << "cos of " << std::hexfloat << xs[i + j];
            worstSin = std::fmax(worstSin, sinError);
            worstCos = std::fmax(worstCos, cosError);
        }
    }
    RecordProperty("worst_sin_ulp", std::to_string(worstSin));
    RecordProperty("worst_cos_ulp", std::to_string(worstCos));
}

// The series of the true new moon as it stood with the library's sine and cosine, term for term.
double NthNewMoonTTWithLibrarySine(int32_t n) {
    const double k = static_cast<double>(n) - 24724;
    const double c = k / 1236.85;
    const double c2 = c * c;
    const double c3 = c2 * c;
    const double c4 = c3 * c;
    const double approx = GregorianEpoch + 730124.59765 + 36524.908831491 * c + 0.0001536 * c2 -
                          0.00000015 * c3 + 0.00000000073 * c4;
    const double e = 1 - 0.002516 * c - 0.0000074 * c2;
    const lunar::Harmonics m(2.5534 + 35998.960422026496 * c - 0.0000218 * c2 - 0.00000011 * c3);
    const lunar::Harmonics mPrime(201.5643 + 477197.67640106793 * c + 0.0107438 * c2 + 0.00001239 * c3 -
                                  0.000000058 * c4);
    const lunar::Harmonics f(160.7108 + 483200.81131396897 * c - 0.0016341 * c2 - 0.00000227 * c3 +
                             0.000000011 * c4);
    const double node = 124.7746 - 1934.1313612299998 * c + 0.0020691 * c2 + 0.00000215 * c3;
    double correction = lunar::tables::NewMoonNodeCoefficient * lunar::SeriesSin(node);
    for (const auto& t : lunar::tables::NewMoonTerms) {
        double cosArg = m.Cos(t.m);
        double sinArg = m.Sin(t.m);
        lunar::Rotate(cosArg, sinArg, mPrime.Cos(t.mPrime), mPrime.Sin(t.mPrime));
        lunar::Rotate(cosArg, sinArg, f.Cos(t.f), f.Sin(t.f));
        correction += t.coefficient * (t.ePower == 1 ? e : t.ePower == 2 ? e * e : 1.0) * sinArg;
    }
    const auto& a1 = lunar::tables::NewMoonA1;
    const double extra =
        a1.amplitude * lunar::SeriesSin(a1.constant + a1.rate * k + lunar::tables::NewMoonA1SquaredCenturies * c2);
    double additional = 0;
    for (const auto& t : lunar::tables::PlanetaryTerms)
        additional += t.amplitude * lunar::SeriesSin(t.constant + t.rate * k);
    return approx + correction + extra + additional;
}

class NewMoonSines : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

// Every new moon from the lowest to the highest supported day, a lunation beyond each, under each
// day numbering the program offers (the numbering moves the series' constant term, and with it the
// last rounding); one numbering a test, so that they run side by side.
class EveryLunation : public NewMoonSines, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLunation, AsWithTheLibrarySine) {
    const int option = GetParam();
    ApplyFixedDayNumbering(DayNumberingDayOne(option, CurrentMoment), kDayNumberings[option].epochMoment, "");
    const double zero = NthNewMoon(0);
    const auto first = static_cast<int32_t>(std::floor((MinFixedDay - zero) / 29.530588853)) - 2;
    const auto last = static_cast<int32_t>(std::ceil((MaxFixedDay - zero) / 29.530588853)) + 2;
    ASSERT_LT(NthNewMoon(first), MinFixedDay);
    ASSERT_GT(NthNewMoon(last), MaxFixedDay);
    int32_t mismatches = 0;
    for (int32_t n = first; n <= last; ++n) {
        const double expected = NthNewMoonTTWithLibrarySine(n);
        const double actual = NthNewMoonTT(n);
        if (actual != expected && mismatches++ == 0)
            ADD_FAILURE() << "new moon " << n << ": " << std::hexfloat << actual << " instead of " << expected;
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(DayNumberings, EveryLunation, ::testing::Range(2, kDayNumberingCount + 1),
                         [](const ::testing::TestParamInfo<int>& option) {
                             return "Option" + std::to_string(option.param);
                         });

// Far beyond the range the arguments outgrow the reduction and the library's sine is used.
TEST_F(NewMoonSines, BeyondTheRangeTheLibrarySineAnswers) {
    for (const int32_t n : {-2000000000, -1000000, -300000, 400000, 1000000, 2000000000})
        EXPECT_EQ(NthNewMoonTT(n), NthNewMoonTTWithLibrarySine(n)) << n;
}

}  // namespace
}  // namespace orv
