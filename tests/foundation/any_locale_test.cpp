// Numbers are written and read the same whatever the process locale: the program's own texts,
// report rows and stored preferences always use "." as the decimal point. The desktop toolkit
// sets the C library's locale from the environment, so a German desktop runs the core under a
// comma-decimal locale.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "almanac/startup_state.h"
#include "astro/time_panel_text.h"
#include "foundation/checked.h"
#include "foundation/gregorian.h"
#include "foundation/locale_entry.h"
#include "foundation/numeric.h"
#include "foundation/preferences_store.h"
#include "foundation/time_text.h"
#include "support/comma_locale.h"

namespace orv {
namespace {

class AnyLocale : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }
};

// 20 March 2024 15:30 UT.
double Moment() { return GregorianToFixed(2024, 3, 20) + 15.5 / 24; }

struct TextCase {
    const char* what;
    std::function<std::string()> text;
    const char* expected;  // under the C locale, checked here too
};

const std::vector<TextCase>& TextCases() {
    static const std::vector<TextCase> cases = {
        {"NumberText fraction", [] { return NumberText(-1234.5625); }, "-1234.5625"},
        {"NumberText exponent", [] { return NumberText(1.5e-5); }, "1.5E-05"},
        {"FixedText", [] { return FixedText(16.75, 1); }, "16.8"},
        {"Floor of a noisy whole number", [] { return NumberText(Floor(2.9999999999999996)); }, "3"},
        {"RoundPlaces", [] { return NumberText(RoundPlaces(2.675, 2)); }, "2.68"},
        {"Julian Day", [] { return JulianDayText(Moment(), false); }, "2460390.15"},
        {"Modified Julian Day", [] { return JulianDayText(Moment(), true); }, "60389.65"},
        {"declination", [] { return DeclinationDisplay(-23.44); }, "23.4\xc2\xb0S"},
        {"temporal hour", [] { return TemporalHourString(1.0 / 24 / 60 * 61.25); }, ""},
        {"seconds box", [] { return SecondsText(599); }, "59.9"},
        {"zone box", [] { return ZoneText(11); }, "+5.5"},
        {"decimal degrees", [] { return DecimalDegreesText(-12.345678); }, "-12.34568"},
        {"stored double", [] { return NumberSettingText(0.1); }, "0.1"},
        {"stored double read back", [] { return NumberText(ParseDoubleSetting("-51.5")); }, "-51.5"},
        {"overflow message", [] {
             try {
                 (void)ToInt16(40000.5);
             } catch (const ConversionError& e) {
                 return std::string(e.what());
             }
             return std::string();
         }, "Overflow: 40000.5 does not fit a 16-bit integer"},
    };
    return cases;
}

std::vector<std::string> AllTexts() {
    std::vector<std::string> out;
    for (const TextCase& c : TextCases()) out.push_back(c.text());
    return out;
}

TEST_F(AnyLocale, TextsAreTheSameUnderACommaDecimalLocale) {
    const std::vector<std::string> underC = AllTexts();
    for (size_t i = 0; i < underC.size(); ++i) {
        if (!*TextCases()[i].expected) continue;
        EXPECT_EQ(underC[i], TextCases()[i].expected) << TextCases()[i].what;
    }

    testing::CommaDecimalLocale comma;
    ASSERT_TRUE(comma.ok()) << "no comma-decimal locale could be made (are the locale sources installed?)";
    const std::vector<std::string> underComma = AllTexts();
    for (size_t i = 0; i < underC.size(); ++i) EXPECT_EQ(underComma[i], underC[i]) << TextCases()[i].what;
}

TEST_F(AnyLocale, TypedNumbersReadWithAPointUnderACommaDecimalLocale) {
    testing::CommaDecimalLocale comma;
    ASSERT_TRUE(comma.ok());
    struct Case {
        const char* text;
        TypedKind kind;
        double value;
    };
    for (const Case& c : {Case{"1.5", TypedKind::Number, 1.5}, Case{" -0.25 ", TypedKind::Number, -0.25},
                          Case{"+2.5e1", TypedKind::Number, 25}, Case{"1,5", TypedKind::NotNumber, 0},
                          Case{"1e999", TypedKind::NotNumber, 0}}) {
        const TypedNumber t = ParseTypedNumber(c.text);
        EXPECT_EQ(t.kind, c.kind) << c.text;
        EXPECT_EQ(t.value, c.value) << c.text;
    }
    const TypedDegrees d = ParseTypedDegrees("51.4775", 90);
    EXPECT_EQ(d.status, TypedStatus::Accepted);
    EXPECT_EQ(d.value, 51.4775);
}

}  // namespace
}  // namespace orv
