/*
 * Numbers here are judged through their 15-significant-digit decimal text. Floor, Modulo,
 * Quotient, the rounding helpers and NumberText treat a double as its 15-digit rounding, so a
 * value a few ulps below an integer counts as that integer and exact decimal halves go to the even
 * neighbour. FloorThroughText is the reference for Floor, and a large generated sweep checks that
 * Floor matches it. Other tests cover divisors and modular inverses, fraction text, inverse
 * trigonometry with clamped domains, degree and clock conversions, and small array and string
 * helpers.
 */
#include "almanac/startup_state.h"
#include "foundation/numeric.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "foundation/checked.h"

namespace orv {
namespace {

class NumericTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

// Floor by its definition: through the 15-significant-digit text and back.
double FloorThroughText(double x) {
    char buf[40];
    // %.14e writes one digit before the point and 14 after, which is 15 significant digits, so
    // strtod reads back the value already rounded to 15 digits.
    std::snprintf(buf, sizeof buf, "%.14e", x);
    return std::floor(std::strtod(buf, nullptr));
}

struct Case1 {
    double x;
    double expected;
};

struct Case2 {
    double x;
    double y;
    double expected;
};

TEST_F(NumericTest, FloorRoundsToFifteenDigitsFirst) {
    // 730120 - 1e-10 is 730119.9999999999, which rounds to 730120 at 15 digits. 730120 - 1e-9 is
    // 730119.999999999, already 15 digits, so it stays below 730120.
    const Case1 cases[] = {
        {2.9999999999999996, 3},
        {-2.5, -3},
        {-0.5, -1},
        {2.5, 2},
        {730120 - 1e-10, 730120},          // six-digit day number just before midnight
        {730120 - 1e-9, 730119},           // far enough before midnight to stay in the day
        {-730120 - 1e-10, -730120},
        {-730120 + 1e-10, -730120},
        {0.99999999999999994, 1},
        {-1e-17, -1},
        {9E+99, 9E+99},                    // the never value passes through
        {123456789012345.5, 123456789012346},  // exact half: the even fifteenth digit wins
        {123456789012346.5, 123456789012346},
        {999999999999999.5, 1e15},
        {1234567890123456.0, 1234567890123460},  // beyond 15 digits the rounded value itself
        {0, 0},
        {7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x = " << std::to_string(c.x));
        EXPECT_EQ(Floor(c.x), c.expected);
    }
    EXPECT_TRUE(std::isinf(Floor(INFINITY)));
    EXPECT_TRUE(std::isnan(Floor(NAN)));
}

// The fast path must agree with the text round trip everywhere, above all at the edge of the
// rounding: values a few ulps either side of "half a unit of the fifteenth digit" below each
// integer, in every decade, both signs.
TEST_F(NumericTest, FloorAgreesWithTextRoundTripNearEveryBoundary) {
    // A fixed seed makes the generated values the same on every run, so any failure can be
    // repeated.
    std::mt19937_64 rng(20240601);
    std::vector<double> xs;
    for (int k = 0; k <= 15; ++k) {
        std::uniform_real_distribution<double> mantissa(1.0, 10.0);
        for (int i = 0; i < 40; ++i) {
            const double n = std::floor(mantissa(rng) * std::pow(10.0, k));
            // n has k + 1 digits, so a unit of its fifteenth significant digit is 10^(k-14) and
            // half of it is 5 × 10^(k-15), the point where the 15-digit rounding flips.
            const double half = 5 * std::pow(10.0, k - 15);
            for (const double sign : {1.0, -1.0}) {
                const double target = sign * n;
                for (const double offset : {half, half * 0.999, half * 1.001, half * 2, half * 0.5, 1e-3, 0.5}) {
                    double x = target - offset;
                    // From each start, four neighbouring doubles are taken, moving one ulp at a
                    // time toward the target.
                    for (int step = 0; step < 4; ++step) {
                        xs.push_back(x);
                        x = std::nextafter(x, target);
                    }
                }
                xs.push_back(target);
                xs.push_back(std::nextafter(target, 0.0));
                xs.push_back(std::nextafter(target, 2 * target));
            }
        }
    }
    std::uniform_real_distribution<double> moments(-1e6, 1e6);
    for (int i = 0; i < 20000; ++i) xs.push_back(moments(rng));
    std::uniform_real_distribution<double> small(-2.0, 2.0);
    for (int i = 0; i < 20000; ++i) xs.push_back(small(rng));

    int mismatches = 0;
    for (const double x : xs) {
        // Only the first ten mismatches are reported, but the count still covers them all.
        if (Floor(x) != FloorThroughText(x) && ++mismatches <= 10) {
            ADD_FAILURE() << "Floor(" << std::to_string(x) << ") " << Floor(x) << " vs " << FloorThroughText(x);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(NumericTest, RemaindersAndQuotients) {
    // The result takes the divisor's sign, so 10 mod -3 is -2. With the 15-digit Floor, (730121 -
    // 1e-10) / 7 counts as the whole 104303, which leaves -1e-10.
    const Case2 modulo[] = {
        {-1, 7, 6}, {7, 7, 0}, {5.5, 1, 0.5}, {-1E-17, 1, 1}, {10, -3, -2}, {730121 - 1e-10, 7, -1e-10},
    };
    for (const auto& c : modulo) {
        SCOPED_TRACE(testing::Message() << "Modulo(" << c.x << ", " << c.y << ")");
        EXPECT_NEAR(Modulo(c.x, c.y), c.expected, 1e-9);
    }
    // X / Y within 15-digit noise of an integer: the remainder lies a hair below 0.
    EXPECT_LT(Modulo(0.9999999999999999, 1), 0);
    EXPECT_GT(Modulo(0.9999999999999999, 1), -2e-16);

    // AMod returns the divisor where Modulo would give 0, so 0 and 14 both give 7.
    const Case2 amod[] = {{7, 7, 7}, {8, 7, 1}, {0, 7, 7}, {-1, 7, 6}, {14, 7, 7}, {13, 12, 1}};
    for (const auto& c : amod) {
        SCOPED_TRACE(testing::Message() << "AMod(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(AMod(c.x, c.y), c.expected);
    }

    // Quotient is the 15-digit Floor of the division, so 2.9999999999999996 × 7 / 7 gives 3.
    EXPECT_EQ(Quotient(-1, 7), -1);
    EXPECT_EQ(Quotient(2.9999999999999996 * 7, 7), 3);
    EXPECT_EQ(Quotient(730120, 7), 104302);
}

TEST_F(NumericTest, CeilingAndMod3) {
    // These cases show no 15-digit rounding in Ceiling: a value one ulp above 2 still goes up to
    // 3.
    const Case1 ceiling[] = {
        {2.0000000000000004, 3}, {2.9999999999999996, 3}, {-0.5, 0}, {2, 2}, {-2.5, -2}, {2.1, 3},
    };
    for (const auto& c : ceiling) {
        SCOPED_TRACE(testing::Message() << "Ceiling(" << std::to_string(c.x) << ")");
        EXPECT_EQ(Ceiling(c.x), c.expected);
    }

    struct Case3 {
        double x, a, b, expected;
    };
    // Mod3 reduces x into [a, b): 180 in [-180, 180) is -180 and 0 in [1, 13) is 12. When a equals
    // b, x comes back unchanged.
    const Case3 mod3[] = {
        {370, 0, 360, 10}, {5, 3, 3, 5}, {-190, -180, 180, 170}, {180, -180, 180, -180}, {0, 1, 13, 12},
    };
    for (const auto& c : mod3) {
        SCOPED_TRACE(testing::Message() << "Mod3(" << c.x << ", " << c.a << ", " << c.b << ")");
        EXPECT_EQ(Mod3(c.x, c.a, c.b), c.expected);
    }
}

TEST_F(NumericTest, DivisorsAndInverses) {
    // The result can be negative, as GCD(3, -2) = -1 shows, and a zero argument returns the other
    // one.
    EXPECT_EQ(GCD(3, -2), -1);
    EXPECT_EQ(GCD(12, 18), 6);
    EXPECT_EQ(GCD(7, 0), 7);
    EXPECT_EQ(GCD(765433, 25920), 1);

    struct Inverse {
        int32_t a, m, expected;
    };
    // ModInverse returns 0 when no inverse exists, as for 2 mod 4. It reduces a first: 235 mod 19
    // is 7, and 7 × 11 = 77 = 4 × 19 + 1.
    const Inverse inverses[] = {{3, 7, 5}, {2, 4, 0}, {7, 19, 11}, {235, 19, 11}, {1, 1, 0}};
    for (const auto& c : inverses) {
        SCOPED_TRACE(testing::Message() << "ModInverse(" << c.a << ", " << c.m << ")");
        EXPECT_EQ(ModInverse(c.a, c.m), c.expected);
    }

    // Bezout coefficients satisfy A*X + B*Y = g.
    const std::array<std::array<int32_t, 2>, 5> pairs = {{{240, 46}, {46, 240}, {17, 0}, {0, 17}, {-24, 18}}};
    for (const auto& p : pairs) {
        // x and y start at 99, so the check fails unless ExtendedGCD writes both of them.
        int32_t x = 99, y = 99;
        const int32_t g = ExtendedGCD(p[0], p[1], x, y);
        EXPECT_EQ(p[0] * x + p[1] * y, g) << p[0] << ", " << p[1];
    }
    int32_t x = 0, y = 0;
    EXPECT_EQ(ExtendedGCD(17, 0, x, y), 17);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
}

TEST_F(NumericTest, FractionStringForms) {
    // The fraction is reduced and its sign moved to the numerator, and both are written back. A
    // negative starts with an en dash, or &ndash; in HTML, and is put in parentheses when it has a
    // whole part. compact drops the blanks, and improper skips the whole part.
    const std::string dash = "\u2013";
    struct Case {
        int32_t num, den;
        bool improper, html, compact;
        std::string text;
        int32_t numAfter, denAfter;
    };
    const Case cases[] = {
        {6, -4, false, false, false, dash + "(1 + 1 / 2)", -3, 2},
        {6, -4, true, false, false, dash + "3 / 2", -3, 2},
        {3, 2, false, false, true, "1+1/2", 3, 2},
        {3, 2, true, false, true, "3/2", 3, 2},
        {0, 5, false, false, false, "0", 0, 1},
        {8, 4, false, false, false, "2", 2, 1},
        {-8, 4, false, false, false, dash + "(2)", -2, 1},
        {1, -2, false, false, false, dash + "1 / 2", -1, 2},
        {-6, -4, false, false, false, "1 + 1 / 2", 3, 2},
        {1, 18, false, true, true, "<small><sup>1</sup></small>/<small><sub>18</sub></small>", 1, 18},
        {765433, 25920, false, true, true, "29+<small><sup>13753</sup></small>/<small><sub>25920</sub></small>",
         765433, 25920},
        {-3, 2, false, true, false, "&ndash;(1+<small><sup>1</sup></small>/<small><sub>2</sub></small>)", -3, 2},
        {-3, 2, true, true, false, "&ndash;<small><sup>3</sup></small>/<small><sub>2</sub></small>", -3, 2},
        {385, 7, false, true, true, "55", 55, 1},
        {98496, 47, false, false, false, "2095 + 31 / 47", 98496, 47},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.num << "/" << c.den << " improper " << c.improper << " html "
                                        << c.html << " compact " << c.compact);
        // The pair is copied because it is written back: 6 / -4 becomes -3 / 2, and 765433 / 25920
        // stays as it is and gives 29 with 13753 left, since 29 × 25920 = 751680.
        int32_t num = c.num, den = c.den;
        EXPECT_EQ(FractionString(num, den, c.improper, c.html, c.compact), c.text);
        EXPECT_EQ(num, c.numAfter);
        EXPECT_EQ(den, c.denAfter);
    }
}

TEST_F(NumericTest, FractionStringRefusesZeroDenominator) {
    int32_t num = 3, den = 0;
    EXPECT_THROW(FractionString(num, den, false, false, false), ConversionError);
}

TEST_F(NumericTest, InverseTangents) {
    // ArcTanRadians reads x and then y. x = 0 gives exactly half of the 15-digit pi
    // 3.14159265358979. When y is 0 on the negative x side the result is +pi, while a tiny
    // negative y gives -pi.
    EXPECT_EQ(ArcTanRadians(0, -2), -1.570796326794895);
    EXPECT_EQ(ArcTanRadians(0, 2), 1.570796326794895);
    EXPECT_NEAR(ArcTanRadians(-1, 0), 3.14159265358979, 1e-15);      // Y = 0 on the negative side: +pi
    EXPECT_NEAR(ArcTanRadians(-1, -1e-300), -3.14159265358979, 1e-15);
    EXPECT_NEAR(ArcTanRadians(1, 1), 0.7853981633974483, 1e-15);
    EXPECT_NEAR(ArcTanRadians(1.0), 0.7853981633974483, 1e-15);

    // ArcTanDegrees and ArcTan2Radians read y and then x and return a value from 0 up to a full
    // turn, so y = -1, x = 1 is -45 degrees, reported as 315.
    EXPECT_EQ(ArcTanDegrees(-1, 1), 314.99999999999955);  // 315 within the precision of the 15-digit pi
    EXPECT_NEAR(ArcTanDegrees(1, -1), 135, 1e-9);
    EXPECT_NEAR(ArcTanDegrees(-1, -1), 225, 1e-9);
    EXPECT_NEAR(ArcTanDegrees(0, -1), 180, 1e-9);
    EXPECT_EQ(ArcTanDegrees(0, 1), 0);

    // Due north and south: the limits, never a division by zero.
    EXPECT_EQ(ArcTanDegrees(5, 0), 90);
    EXPECT_EQ(ArcTanDegrees(-5, 0), 270);
    EXPECT_EQ(ArcTanDegrees(0, 0), 0);
    EXPECT_EQ(ArcTan2Radians(5, 0), 1.570796326794895);
    EXPECT_NEAR(ArcTan2Radians(-5, 0), 3 * 1.570796326794895, 1e-15);
    EXPECT_EQ(ArcTan2Radians(0, 0), 0);
}

TEST_F(NumericTest, InverseSineAndCosine) {
    EXPECT_EQ(ArcCosDegrees(0), 90.00000000000017);  // 1.5707963267949 * 57.2957795130823
    // ArcCosRadians(0) is the 15-digit 1.5707963267949, unlike the 1.570796326794895 that
    // ArcSinRadians(1) returns below.
    EXPECT_EQ(ArcCosRadians(0), 1.5707963267949);
    EXPECT_NEAR(ArcSinDegrees(0.5), 30, 1e-9);
    EXPECT_NEAR(ArcCosDegrees(0.5), 60, 1e-9);
    EXPECT_NEAR(ArcSinRadians(-0.5), -0.5235987755982988, 1e-13);

    // At and beyond +-1 the limits, never NaN.
    const Case1 degreeLimits[] = {{1, 90}, {1.0000001, 90}, {-1, -90}, {-7, -90}};
    // Arguments outside [-1, 1] are clamped, so 1.0000001 still gives 90 and -7 gives -90.
    for (const auto& c : degreeLimits) {
        EXPECT_EQ(ArcSinDegrees(c.x), c.expected) << c.x;
    }
    EXPECT_EQ(ArcCosDegrees(1), 0);
    EXPECT_EQ(ArcCosDegrees(1.5), 0);
    EXPECT_EQ(ArcCosDegrees(-1), 180);
    EXPECT_EQ(ArcCosDegrees(-1.5), 180);
    EXPECT_EQ(ArcSinRadians(1), 1.570796326794895);
    EXPECT_EQ(ArcSinRadians(-2), -1.570796326794895);
    EXPECT_EQ(ArcCosRadians(1), 0);
    EXPECT_EQ(ArcCosRadians(-1), Pi);
    // Just inside the domain the values approach the limits.
    EXPECT_NEAR(ArcSinDegrees(0.9999999999), 90, 1e-3);
    EXPECT_NEAR(ArcCosDegrees(-0.9999999999), 180, 1e-3);
}

TEST_F(NumericTest, DegreeHelpers) {
    EXPECT_EQ(Mod360(-90), 270);
    EXPECT_EQ(Mod360(720), 0);
    // -90 is first reduced to 270 and then multiplied by the radians-per-degree factor.
    EXPECT_DOUBLE_EQ(DegreesToRadians(-90), 270 * 0.0174532925199433);
    EXPECT_EQ(RadiansToDegrees(-1), -57.2957795130823);
    EXPECT_NEAR(SinDegrees(30), 0.5, 1e-14);
    EXPECT_NEAR(CosDegrees(-60), 0.5, 1e-14);
    EXPECT_NEAR(TanDegrees(405), 1, 1e-13);
    // A minus sign on any component makes the whole angle negative; 10 + 30/60 + 36/3600 = 10.51.
    EXPECT_DOUBLE_EQ(AngleFromDMS(-10, 30, 36), -10.51);
    EXPECT_DOUBLE_EQ(AngleFromDMS(-10, -30, -36), -10.51);
    EXPECT_EQ(AngleFromDMS(0, -30, 0), -0.5);
    EXPECT_DOUBLE_EQ(AngleFromDMS(10, 30, 36), 10.51);
    EXPECT_EQ(HMSToDegrees(6, 30, 0), 97.5);
    // Arc-seconds to degrees: the aberration constant 20.496" and a whole degree.
    EXPECT_DOUBLE_EQ(Secs(20.496), 0.0056933333333333333);
    EXPECT_EQ(Secs(3600), 1);
    EXPECT_EQ(Secs(-1800), -0.5);
    // A clock's time to hours: no sign handling, so -1 h 30 min is -0.5 h, unlike AngleFromDMS.
    EXPECT_DOUBLE_EQ(ClockToHours(13, 45, 36), 13.76);
    EXPECT_EQ(ClockToHours(-1, 30, 0), -0.5);
    EXPECT_DOUBLE_EQ(ClockToHours(0, 0, 86400), 24);
}

TEST_F(NumericTest, RoundingToSignificantDigits) {
    struct Case {
        double value;
        int16_t digits;
        double expected;
    };
    // Halves go to the even neighbour, so 2.5 and 0.25 go down while 3.5 and 0.15 go up. 99.96 at
    // three digits carries to 100, and asking for 20 digits still stops at 15.
    const Case cases[] = {
        {2.5, 1, 2},     {35, 1, 40},          {0, 3, 0},        {3.5, 1, 4},      {-2.5, 1, -2},
        {-35, 1, -40},   {123456, 3, 123000},  {0.0012345, 2, 0.0012}, {0.15, 1, 0.2},  {0.25, 1, 0.2},
        {99.96, 3, 100}, {9.5, 1, 10},         {1.0000000000000002, 20, 1},  {0.3, 1, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "RoundSignificant(" << c.value << ", " << c.digits << ")");
        EXPECT_EQ(RoundSignificant(c.value, c.digits), c.expected);
    }
    EXPECT_THROW(RoundSignificant(1.5, 0), std::invalid_argument);

    struct Case3 {
        double value;
        int16_t places, digits;
        double expected;
    };
    // The value is rounded to places first and then to significant digits: 123456.78 becomes
    // 123456.8, then 123460.
    const Case3 both[] = {
        {69.184, 1, 5, 69.2},   {69.15, 1, 5, 69.2},  {69.25, 1, 5, 69.2},  {123456.78, 1, 5, 123460},
        {0.04, 1, 5, 0},        {0.06, 1, 5, 0.1},    {-0.06, 1, 5, -0.1},  {9.96, 1, 5, 10},
        {0.00012345, 6, 2, 0.00012},
    };
    for (const auto& c : both) {
        SCOPED_TRACE(testing::Message() << "RoundPlacesThenSignificant(" << c.value << ", " << c.places << ", "
                                        << c.digits << ")");
        EXPECT_EQ(RoundPlacesThenSignificant(c.value, c.places, c.digits), c.expected);
    }
    // Places alone: a value whose 15-digit text ends in a 5 is a half (2.675 is one, though its
    // binary value lies below), and halves go to the even neighbour.
    const struct {
        double value;
        int16_t places;
        double expected;
    } places[] = {{2.675, 2, 2.68}, {0.125, 2, 0.12}, {-0.06, 1, -0.1}, {-0.04, 1, 0}, {1e-20, 3, 0},
                  {730120.5, 0, 730120}, {2460370.499999, 2, 2460370.5}};
    // 730120.5 has an even whole part and stays 730120, while 2460370.499999 rounds up to
    // 2460370.50.
    for (const auto& c : places) EXPECT_EQ(RoundPlaces(c.value, c.places), c.expected) << c.value;
    EXPECT_THROW(RoundPlaces(1.5, -1), std::invalid_argument);
}

TEST_F(NumericTest, ReplaceAllResumesAfterEachInsertion) {
    struct Case {
        std::string s, find, repl, expected;
    };
    // The search resumes after each insertion, so "a" to "aa" ends instead of looping. Three
    // blanks become two because the blank left over is not rejoined to the one just inserted.
    const Case cases[] = {
        {"aaaa", "aa", "a", "aa"},
        {"aa", "a", "aa", "aaaa"},
        {"abc", "", "x", "abc"},
        {"Abc abc", "abc", "x", "Abc x"},  // case-sensitive
        {"a  b   c", "  ", " ", "a b  c"},
        {"x", "x", "", ""},
        {"caf\u00e9 caf\u00e9", "\u00e9", "e", "cafe cafe"},
    };
    for (const auto& c : cases) {
        std::string s = c.s;
        ReplaceAll(s, c.find, c.repl);
        EXPECT_EQ(s, c.expected) << "\"" << c.s << "\" \"" << c.find << "\" -> \"" << c.repl << "\"";
    }
}

TEST_F(NumericTest, OrdinalNumbers) {
    // The suffix follows the last two digits, so 11, 12, 13, 111 and 112 all take th.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0th"},     {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {11, "11th"},
        {12, "12th"},   {13, "13th"},   {21, "21st"},   {101, "101st"}, {111, "111th"}, {112, "112th"},
        {123, "123rd"}, {1000, "1000th"}, {2013, "2013th"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(OrdinalNumber(n), text);
}

TEST_F(NumericTest, SubcyclesFromIntervals) {
    struct Case {
        std::string intervals, result, intervalsAfter;
    };
    // Each total sums a run of intervals and ends in a blank. The argument is passed by reference,
    // and each case also gives what it holds afterwards: left as given, cleared, or with its
    // double blanks made single.
    const Case cases[] = {
        {"6 6 5 6 6 5 6 6 5 ", "17 17 17 ", "6 6 5 6 6 5 6 6 5 "},
        {"6 5 6 6 5 6 6 5 ", "11 17 17 ", ""},
        // Two kinds, each more than once: a second-kind total before a first-kind one is set apart.
        {"4 4 5 4 4 5 4 4 4 5 4 4 5 4 4 4 5 ", "13 13 17   13 17 ", "4 4 5 4 4 5 4 4 4 5 4 4 5 4 4 4 5 "},
        // Double blanks are made single; text after the last blank is no value.
        {"6  6 5  6 6 5 6", "17 17 ", "6 6 5 6 6 5 6"},
        // One a with b's closed by the next a; the open run at the end forms the last total.
        {"6 5 5 6 5 5 6 5 ", "16 16 11 ", ""},
        // The next level reads the three blanks of the previous level like one.
        {"13 13 17   13 17 ", "43 30 ", ""},
        // Numbers, not text, decide the breaks: "7 17" inside "17 17" is no break, and with one
        // kind of total only ("20 20 20") there is none at all.
        {"5 5 5 2 5 2 5 2 5 5 5 2 5 5 5 2 ", "17 7 7   17 17 ", "5 5 5 2 5 2 5 2 5 5 5 2 5 5 5 2 "},
        {"9 11 9 11 9 11 ", "20 20 20 ", "9 11 9 11 9 11 "},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.intervals + "\"");
        std::string intervals = c.intervals;
        EXPECT_EQ(SubcyclesFromIntervals(intervals), c.result);
        EXPECT_EQ(intervals, c.intervalsAfter);
    }
    // A token between blanks that is not a number throws std::invalid_argument.
    std::string bad = "6 x 5 ";
    EXPECT_THROW(SubcyclesFromIntervals(bad), std::invalid_argument);
}

TEST_F(NumericTest, NumberText) {
    // Numbers show 15 significant digits with trailing zeros dropped. Exponent form starts below
    // 0.0001 and at 1e15, with a sign and at least two exponent digits, and negative zero prints
    // as 0.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0.000015, "1.5E-05"},
        {123.25, "123.25"},
        {-0.04, "-0.04"},
        {2.5, "2.5"},
        {100000000000000, "100000000000000"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {-1.5e15, "-1.5E+15"},
        {9E+99, "9E+99"},
        {1e100, "1E+100"},
        {0.1 + 0.2, "0.3"},                       // 15 significant digits hide binary noise
        {2.9999999999999996, "3"},
        {1234567.8901234567, "1234567.89012346"},
        {730120, "730120"},
        {-1.0 / 3, "-0.333333333333333"},
    };
    for (const auto& [x, text] : cases) EXPECT_EQ(NumberText(x), text) << std::to_string(x);

    // The largest doubles: their 15-digit text must read back as a number, not as infinity.
    for (const double x : {DBL_MAX, -DBL_MAX, std::nextafter(DBL_MAX, 0.0)}) {
        const std::string text = NumberText(x);
        double back = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(r.ec, std::errc()) << text;
        EXPECT_TRUE(std::isfinite(back)) << text;
        EXPECT_NEAR(back / x, 1, 1e-14) << text;
    }
    EXPECT_EQ(NumberText(DBL_MAX), "1.79769313486231E+308");
    EXPECT_EQ(NumberText(-DBL_MAX), "-1.79769313486231E+308");
    // Floor of a number that large is the number itself, rounded as its text is.
    EXPECT_NEAR(Floor(DBL_MAX) / DBL_MAX, 1, 1e-14);
    EXPECT_NEAR(Floor(-DBL_MAX) / -DBL_MAX, 1, 1e-14);

    EXPECT_EQ(SignedString(2.5), "+2.5");
    EXPECT_EQ(SignedString(-2.5), "-2.5");
    EXPECT_EQ(SignedString(0), "0");
}

// A value shown with a fixed count of places is never written in exponent form, however near to
// zero or far from it; otherwise it reads as the general number text.
TEST_F(NumericTest, RoundedTextNeverUsesExponentForm) {
    struct Case {
        double x;
        int places;
        const char* text;
    };
    // The last place rounds half to even: 0.000015 gives 0.00002 and 0.0000125 gives 0.000012.
    // Trailing zeros go, and a result that rounds to zero prints as 0 with no minus sign.
    for (const Case& c : {Case{-0.00001, 5, "-0.00001"}, Case{0.00009, 5, "0.00009"}, Case{0.000094, 5, "0.00009"},
                          Case{-0.000005, 5, "0"}, Case{0.000015, 5, "0.00002"}, Case{0.0000125, 6, "0.000012"},
                          Case{2024.123456, 5, "2024.12346"}, Case{-3.5, 5, "-3.5"}, Case{0, 5, "0"},
                          Case{0.00000049, 6, "0"}, Case{0.0000005, 7, "0.0000005"}, Case{12.25, 1, "12.2"},
                          Case{1e-10, 10, "0.0000000001"}, Case{2e15, 5, "2000000000000000"},
                          Case{-1.5e20, 2, "-150000000000000000000"}}) {
        EXPECT_EQ(RoundedText(c.x, static_cast<int16_t>(c.places)), c.text) << c.x << " to " << c.places;
        EXPECT_EQ(std::string(RoundedText(c.x, static_cast<int16_t>(c.places))).find('E'), std::string::npos);
    }
}

TEST_F(NumericTest, MaxValueMinValueAndSign) {
    // An empty list returns the starting bound: -1E+308 for the maximum and 1E+308 for the
    // minimum.
    EXPECT_EQ(MaxValue({}), -1E+308);
    EXPECT_EQ(MinValue({}), 1E+308);
    EXPECT_EQ(MaxValue({3.0, -1.0, 7.5}), 7.5);
    EXPECT_EQ(MinValue({3.0, -1.0, 7.5}), -1.0);
    const int w = 53;
    EXPECT_EQ(MinValue(13, Ceiling(w / 4.0)), 13);
    EXPECT_EQ(MaxValue(2, 2.5, -3), 2.5);
    EXPECT_EQ(Sign(-0.1), -1);
    EXPECT_EQ(Sign(0), 0);
    EXPECT_EQ(Sign(1e-300), 1);
}

TEST_F(NumericTest, FillArrays) {
    std::vector<std::string> names(5, "old");
    // Filling starts at the first element and turns numbers into text, leaving later elements as
    // they were.
    FillStringArray(names, "Sun", std::string("Mon"), 3, 2.5);
    EXPECT_EQ(names, (std::vector<std::string>{"Sun", "Mon", "3", "2.5", "old"}));

    std::array<int32_t, 3> longs{9, 9, 9};
    // Doubles stored into integer elements round half to even, so 2.5 gives 2 and 3.5 gives 4.
    FillLongArray(longs, 2.5, 3.5);
    EXPECT_EQ(longs, (std::array<int32_t, 3>{2, 4, 9}));

    std::array<int16_t, 4> shorts{};
    FillIntegerArray(std::span(shorts).subspan(1), 7, 8);  // filling from a later element
    EXPECT_EQ(shorts, (std::array<int16_t, 4>{0, 7, 8, 0}));
    // 40000 is outside the range of int16_t, so FillIntegerArray throws ConversionError.
    EXPECT_THROW(FillIntegerArray(shorts, 40000), ConversionError);

    std::vector<double> doubles(2, 0.0);
    FillDoubleArray(doubles, 1, 0.5);
    EXPECT_EQ(doubles, (std::vector<double>{1, 0.5}));
    EXPECT_THROW(FillDoubleArray(doubles, 1, 2, 3), std::out_of_range);
    EXPECT_EQ(doubles, (std::vector<double>{1, 0.5}));  // nothing stored when it does not fit
}

TEST_F(NumericTest, SmallStringHelpers) {
    EXPECT_EQ(StripAmpersands("&&Word"), "Word");
    EXPECT_EQ(StripAmpersands("&File"), "File");
    EXPECT_EQ(StripAmpersands("Lin&ks"), "Links");
    EXPECT_EQ(UnderscoreToSpace("New_York_City"), "New York City");
    EXPECT_EQ(UnderscoreToSpace("Paris"), "Paris");
    // The value is wrapped in the prefix and suffix; an empty value returns the fallback alone.
    EXPECT_EQ(JoinIfNotEmpty("(", "x", ")", "none"), "(x)");
    EXPECT_EQ(JoinIfNotEmpty("(", "", ")", "none"), "none");
}

}  // namespace
}  // namespace orv
