/*
 * Tests the conversions behind the user-defined locale entries. Angles held as degrees, minutes,
 * tenths of a second and a negative flag convert to and from signed degrees, and typed text and
 * spinner steps are checked against their limits. LocationFromEntry turns a LocaleEntry into a
 * stored Location and EntryFromLocation turns it back, while EntryDiffers and EntryIsClear compare
 * the two. Messages, captions and the escaping of a stored name in web and comma-separated output
 * come last.
 */
#include "almanac/startup_state.h"
#include "foundation/locale_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/distance.h"
#include "foundation/report_writer.h"

namespace orv {
namespace {

class LocaleEntryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
};

TEST_F(LocaleEntryTest, SpinnersStandForSignedDegrees) {
    // Tenths are tenths of a second, so {51, 28, 401} is 51 + 28/60 + 40.1/3600 = 51.4778 degrees,
    // and the negative flag marks south or west.
    struct Case { DmsEntry dms; double degrees; };
    const Case cases[] = {
        {{0, 30, 0, true}, -0.5},            // 0° 30' S
        {{0, 7, 0, true}, -7.0 / 60},        // 0° 7' W
        {{12, 30, 0, false}, 12.5},
        {{51, 28, 401, false}, 51 + 28 / 60.0 + 40.1 / 3600},
        {{0, 0, 0, true}, 0},                // S of nothing is still 0
        {{90, 0, 0, true}, -90},
        {{179, 59, 599, false}, 179 + 59 / 60.0 + 59.9 / 3600},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(DegreesFromDms(c.dms), c.degrees, 1e-12) << c.dms.deg << " " << c.dms.min << " " << c.dms.tenths;
        // Zero skips the reverse check because a south or west zero is still 0 degrees, and
        // DmsFromDegrees maps that to the default entry rather than to one with the negative flag
        // set.
        if (c.degrees != 0) {
            EXPECT_EQ(DmsFromDegrees(c.degrees), c.dms) << c.degrees;
        }
    }
    // NaN gives the same default entry as zero.
    EXPECT_EQ(DmsFromDegrees(std::numeric_limits<double>::quiet_NaN()), DmsEntry{});
    EXPECT_EQ(DmsFromDegrees(0), DmsEntry{});
}

TEST_F(LocaleEntryTest, DisplayTexts) {
    struct Case { double angle; const char* label; };
    // Labels round to at most five decimals and drop trailing zeros, so 51.4778058 shows as
    // 51.47781 and -0.000001 becomes a plain 0 with no minus sign.
    const Case labels[] = {{12.5, "12.5"}, {-0.5, "-0.5"}, {0, "0"}, {-0.000001, "0"},
                           {51 + 28 / 60.0 + 40.1 / 3600, "51.47781"}, {-7.0 / 60, "-0.11667"}};
    for (const auto& c : labels) EXPECT_EQ(DecimalDegreesText(c.angle), c.label) << c.angle;

    // SecondsText reads tenths of a second and ZoneText reads half hours, so 599 is 59.9, 11 is
    // +5.5 and -16 is -8; a zero carries no sign.
    EXPECT_EQ(SecondsText(599), "59.9");
    EXPECT_EQ(SecondsText(0), "0");
    EXPECT_EQ(SecondsText(400), "40");
    EXPECT_EQ(ZoneText(11), "+5.5");
    EXPECT_EQ(ZoneText(0), "0");
    EXPECT_EQ(ZoneText(-16), "-8");

    // The first argument picks latitude over longitude and the second picks the negative side, and
    // the tooltip names the hemisphere opposite the letter shown.
    EXPECT_EQ(HemisphereLetter(true, true), 'S');
    EXPECT_EQ(HemisphereLetter(false, true), 'W');
    EXPECT_EQ(HemisphereToolTip('N'), "Click to switch to the South hemisphere");
    EXPECT_EQ(HemisphereToolTip('W'), "Click to switch to the East hemisphere");
}

TEST_F(LocaleEntryTest, ZoneGuessRoundsHalvesToEven) {
    // Each guess is the longitude over 15 degrees per hour, rounded half to even, so 52.5 is 3.5
    // hours and goes to 4, and -7.5 and -0.2 round to zero.
    struct Case { double longitude; double zone; };
    const Case cases[] = {
        {52.5, 4},      // 3.5 hours goes to the even 4
        {7.5, 0},       // 0.5 goes to 0
        {-7.5, 0},
        {-75, -5},
        {22.5, 2},      // 1.5 goes to 2
        {-172.5, -12},  // 11.5 goes to 12
        {180, 12},
        {-0.2, 0},
    };
    for (const auto& c : cases) {
        const double guess = GuessZoneFromLongitude(c.longitude);
        EXPECT_EQ(guess, c.zone) << c.longitude;
        // std::signbit tells -0.0 from 0.0, which compare equal, so this catches a negative zero
        // that EXPECT_EQ lets through.
        EXPECT_FALSE(std::signbit(guess) && guess == 0) << "negative zero for " << c.longitude;
    }
}

TEST_F(LocaleEntryTest, TypedDegreesAreNumbersWithinTheLimit) {
    struct Case { const char* text; double limit; TypedStatus status; double value; };
    // Accepted text is a single finite decimal number with surrounding blanks allowed. A number
    // beyond the limit in magnitude, or one that overflows like 1e999, is OutOfRange. Everything
    // else is Ignored: words, nan, inf, a comma, hex, a second point, a bare exponent or sign, and
    // a degree sign.
    const Case cases[] = {
        {"12.5", 180, TypedStatus::Accepted, 12.5},
        {"  -0.5 ", 90, TypedStatus::Accepted, -0.5},
        {"180", 180, TypedStatus::Accepted, 180},
        {"-90", 90, TypedStatus::Accepted, -90},
        {".5", 90, TypedStatus::Accepted, 0.5},
        {"5.", 90, TypedStatus::Accepted, 5},
        {"1e1", 90, TypedStatus::Accepted, 10},
        {"-200", 180, TypedStatus::OutOfRange, 0},
        {"90.0001", 90, TypedStatus::OutOfRange, 0},
        {"1e999", 180, TypedStatus::OutOfRange, 0},
        {"", 90, TypedStatus::Ignored, 0},
        {"   ", 90, TypedStatus::Ignored, 0},
        {"east", 180, TypedStatus::Ignored, 0},
        {"nan", 180, TypedStatus::Ignored, 0},
        {"inf", 180, TypedStatus::Ignored, 0},
        {"1,5", 180, TypedStatus::Ignored, 0},
        {"0x10", 180, TypedStatus::Ignored, 0},
        {"12.5.1", 180, TypedStatus::Ignored, 0},
        {"1e", 180, TypedStatus::Ignored, 0},
        {"+", 180, TypedStatus::Ignored, 0},
        {"12°", 180, TypedStatus::Ignored, 0},
    };
    for (const auto& c : cases) {
        const TypedDegrees n = ParseTypedDegrees(c.text, c.limit);
        EXPECT_EQ(n.status, c.status) << '"' << c.text << '"';
        if (c.status == TypedStatus::Accepted) {
            EXPECT_EQ(n.value, c.value) << c.text;
        }
    }
}

TEST_F(LocaleEntryTest, SpinnerStepsStopAtTheLimitsAndBeepThere) {
    struct Case { int32_t value, delta, min, max, next; bool beep; };
    // The sum is clamped to [min, max], and a beep comes only when the value already sits at the
    // limit the step pushes against; reaching a limit from inside is silent, and so is a zero
    // delta.
    const Case cases[] = {
        {599, 1, 0, 599, 599, true},     // seconds at 59.9: Up beeps
        {598, 10, 0, 599, 599, false},   // stops at the limit without a beep
        {500, 100, 0, 599, 599, false},
        {0, -1, 0, 59, 0, true},
        {5, -10, 0, 59, 0, false},
        {30, 1, 1, 30, 30, true},        // the locale number does not wrap from the keyboard
        {1, -1, 1, 30, 1, true},
        {-24, -10, -24, 24, -24, true},
        {3, 0, 0, 59, 3, false},
    };
    for (const auto& c : cases) {
        const SpinnerStep s = StepSpinner(c.value, c.delta, c.min, c.max);
        EXPECT_EQ(s.value, c.next) << c.value << " " << c.delta;
        EXPECT_EQ(s.beep, c.beep) << c.value << " " << c.delta;
    }
}

TEST_F(LocaleEntryTest, ElevationStepsStopAtZeroAndAtTheRange) {
    struct Case { int32_t elevation; bool up; int32_t size; int32_t next; };
    // A step that would cross zero stops there, so -50 up by 100 gives 0, and the next step goes
    // the full size. Results are held to -450 and 12500, so -400 down by 100 gives -450.
    const Case cases[] = {
        {50, true, 100, 150},
        {-50, true, 100, 0},        // crossing zero stops there
        {0, true, 100, 100},        // the next step goes on
        {50, false, 100, 0},
        {12450, true, 100, 12500},  // limited to the range
        {-400, false, 100, -450},
        {12500, true, 1000, 12500},
        {-5, false, 10, -15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepElevation(c.elevation, c.up, c.size, -450, 12500), c.next) << c.elevation << " " << c.size;
}

TEST_F(LocaleEntryTest, ElevationUnits) {
    // false selects metres and true selects feet. The feet limits are the metre limits over
    // 0.3048: -450 / 0.3048 = -1476.4, kept as -1476.
    EXPECT_EQ(ElevationMinimum(false), -450);
    EXPECT_EQ(ElevationMaximum(false), 12500);
    EXPECT_EQ(ElevationMinimum(true), -1476);
    EXPECT_EQ(ElevationMaximum(true), 41010);
    EXPECT_EQ(ElevationInUnit(100, true), 328);
    EXPECT_EQ(ElevationInUnit(153.83, false), 154);
    // The flag names the target unit: 100 m is 328.08 ft, shown as 328, and 328 ft is 99.97 m,
    // shown as 100.
    EXPECT_EQ(ConvertElevationUnit(100, true), 328);
    EXPECT_EQ(ConvertElevationUnit(328, false), 100);
    // 328 ft × 0.3048 = 99.9744 m; with false the value is already in metres and passes through.
    EXPECT_NEAR(ElevationMetres(328, true), 99.9744, 1e-9);
    EXPECT_EQ(ElevationMetres(328, false), 328);
    // A stored value beyond the spinner's range shows at its limit, never throws.
    EXPECT_EQ(ElevationInUnit(1e300, false), 12500);
    EXPECT_EQ(ElevationInUnit(-1e300, true), -1476);
    EXPECT_EQ(ElevationInUnit(std::numeric_limits<double>::quiet_NaN(), true), 0);
}

TEST_F(LocaleEntryTest, AppliedRecord) {
    LocaleEntry e;
    e.name = "  Kibbutz Degania, israel  ";
    e.latitude = {0, 30, 0, true};
    e.longitude = {0, 7, 0, true};
    e.zoneHalfHours = 7;
    e.elevation = 328;
    e.noDST = true;
    // The 7 gives the short name "User 7", and true marks the elevation as feet, so 328 is stored
    // as 99.9744 m. The 7 half hours become zone 3.5, and because the trimmed name contains
    // "israel", OutsideIsrael is cleared.
    const Location loc = LocationFromEntry(e, 7, true);
    EXPECT_EQ(loc.ShortName, "User 7");
    EXPECT_EQ(loc.FullName, "Kibbutz Degania, israel");
    EXPECT_FALSE(loc.OutsideIsrael);
    EXPECT_DOUBLE_EQ(loc.Latitude, -0.5);
    EXPECT_NEAR(loc.Longitude, -7.0 / 60, 1e-13);  // the record's normalisation costs a few ulps of 180
    EXPECT_TRUE(loc.South);
    EXPECT_TRUE(loc.West);
    EXPECT_DOUBLE_EQ(loc.Zone, 3.5);
    EXPECT_NEAR(loc.Elevation, 99.9744, 1e-9);
    EXPECT_TRUE(loc.NoDST);
    EXPECT_FALSE(loc.UseLMT);

    struct NameCase { const char* typed; const char* stored; bool outsideIsrael; };
    // Blank names fall back to the slot's short name and count as outside Israel. The Israel match
    // ignores case and also finds the word inside a longer one, as "ISRAELI" shows.
    const NameCase names[] = {
        {"", "User 7", true},
        {"   ", "User 7", true},
        {"ISRAELI Embassy", "ISRAELI Embassy", false},
        {"Paris <Left Bank> & \"Co\"", "Paris <Left Bank> & \"Co\"", true},  // stored as typed
    };
    for (const auto& c : names) {
        e.name = c.typed;
        const Location l = LocationFromEntry(e, 7, false);
        EXPECT_EQ(l.FullName, c.stored);
        EXPECT_EQ(l.OutsideIsrael, c.outsideIsrael) << c.typed;
    }

    // Local mean time takes the zone from the longitude.
    e.useLMT = true;
    e.longitude = {75, 0, 0, true};
    // 75 degrees west × 24 / 360 gives -5, which replaces the 3.5 taken from the zone spinner.
    EXPECT_DOUBLE_EQ(LocationFromEntry(e, 7, false).Zone, -5);
}

TEST_F(LocaleEntryTest, EditedMeansAnyShownFieldDiffers) {
    const Location stored = MakeLocation("User 3", "Quito", -0.2, -78.5, 2850, -5.0, true, true, false);
    for (const bool feet : {false, true}) {
        const LocaleEntry shown = EntryFromLocation(stored, feet);
        EXPECT_FALSE(EntryDiffers(shown, stored, feet));
        // 2850 m / 0.3048 = 9350.4 ft, shown as 9350. The unchanged entry still reports no
        // difference, so this rounding is not taken as an edit.
        EXPECT_EQ(shown.elevation, feet ? 9350 : 2850);

        struct Change { const char* what; void (*apply)(LocaleEntry&); };
        const Change changes[] = {
            {"name", [](LocaleEntry& e) { e.name += " "; }},
            {"tenth of a second", [](LocaleEntry& e) { e.latitude.tenths += 1; }},
            {"hemisphere", [](LocaleEntry& e) { e.longitude.negative = false; }},
            {"zone", [](LocaleEntry& e) { e.zoneHalfHours += 1; }},
            {"elevation", [](LocaleEntry& e) { e.elevation -= 1; }},
            {"no DST", [](LocaleEntry& e) { e.noDST = false; }},
            {"LMT", [](LocaleEntry& e) { e.useLMT = true; }},
        };
        for (const auto& c : changes) {
            LocaleEntry e = shown;
            c.apply(e);
            EXPECT_TRUE(EntryDiffers(e, stored, feet)) << c.what;
        }
    }
    // With local mean time the zone spinner does not count.
    const Location lmt = MakeLocation("User 4", "Olympia", 37.64, 21.63, 0, std::nullopt, false, true, true);
    LocaleEntry e = EntryFromLocation(lmt, false);
    e.zoneHalfHours = -20;
    EXPECT_FALSE(EntryDiffers(e, lmt, false));
}

TEST_F(LocaleEntryTest, ClearMeansEmptyNameZeroAnglesNorthEastAndZeros) {
    LocaleEntry clear;
    // A name of "User-Defined Locale 5" still counts as clear, but only when checked for slot 5.
    // Any hemisphere flag, a single tenth of a second, a zone or an elevation makes the entry not
    // clear.
    EXPECT_TRUE(EntryIsClear(clear, 5));
    clear.name = "User-Defined Locale 5";
    EXPECT_TRUE(EntryIsClear(clear, 5));
    EXPECT_FALSE(EntryIsClear(clear, 6));

    struct Change { const char* what; void (*apply)(LocaleEntry&); };
    const Change changes[] = {
        {"name", [](LocaleEntry& e) { e.name = "Home"; }},
        {"south", [](LocaleEntry& e) { e.latitude.negative = true; }},
        {"west", [](LocaleEntry& e) { e.longitude.negative = true; }},
        {"a tenth of a second (0.00003 in the label)", [](LocaleEntry& e) { e.longitude.tenths = 1; }},
        {"zone", [](LocaleEntry& e) { e.zoneHalfHours = -1; }},
        {"elevation", [](LocaleEntry& e) { e.elevation = 1; }},
    };
    for (const auto& c : changes) {
        LocaleEntry e;
        c.apply(e);
        EXPECT_FALSE(EntryIsClear(e, 5)) << c.what;
    }
}

TEST_F(LocaleEntryTest, OnlyCoordinatesWithinThePolesAndTheDateLineAreStored) {
    struct Case { DmsEntry lat, lon; bool ok; };
    // The limits are inclusive: 90 degrees latitude and 180 degrees longitude pass, while 90° 30'
    // and 180° plus one tenth of a second fail.
    const Case cases[] = {
        {{90, 0, 0, true}, {180, 0, 0, false}, true},
        {{90, 30, 0, false}, {0, 0, 0, false}, false},
        {{89, 59, 599, false}, {179, 59, 599, true}, true},
        {{0, 0, 0, false}, {180, 0, 1, true}, false},
    };
    for (const auto& c : cases) {
        LocaleEntry e;
        e.latitude = c.lat;
        e.longitude = c.lon;
        EXPECT_EQ(EntryInRange(e, false), c.ok) << c.lat.deg << " " << c.lat.min << " / " << c.lon.deg;
    }
}

TEST_F(LocaleEntryTest, Messages) {
    // The ideal zone is longitude / 15, so -75 gives -5. A zone within 3 hours of it passes, while
    // 3.5 is 8.5 hours off and asks before applying.
    EXPECT_FALSE(ZoneCheckMessage(-75, -5).has_value());
    EXPECT_FALSE(ZoneCheckMessage(-75, -2).has_value());  // exactly 3 hours asks nothing
    EXPECT_EQ(ZoneCheckMessage(-75, 3.5).value_or(""),
              "Time Zone differs by 8.5 hours from ideal -5 based on Longitude.\r\n\r\n"
              "Check Longitude, East/West Hemisphere, and Time Zone.\r\n\r\nApply anyway?");

    EXPECT_EQ(SaveChangesText(4, ""), "Save changes to User-Defined Locale 4?");
    EXPECT_EQ(SaveChangesText(4, "Quito"), "Save changes to User-Defined Locale 4?\r\n\r\n(Quito)");

    EXPECT_EQ(CopyLocToolText("Lima, Peru", 2), "Copy locale settings from \"Lima, Peru\" to User-Defined Locale 2");
    const std::string name29(29, 'x'), name30(30, 'x');
    // A name of up to 29 characters puts "to User-Defined Locale" on a second line; from 30
    // characters the caption stays on one line.
    EXPECT_EQ(CopyLocCaption(name29, 2), "&Copy  \"" + name29 + "\"\nto User-Defined Locale 2");
    EXPECT_EQ(CopyLocCaption(name30, 2), "&Copy  \"" + name30 + "\" to User-Defined Locale 2");
    // Characters, not bytes: 29 accented letters still take the line break.
    std::string accented;
    // Each appended two-byte sequence is one UTF-8 character, so the name is 58 bytes but only 29
    // characters.
    for (int i = 0; i < 29; ++i) accented += "\xc3\xb8";
    EXPECT_NE(CopyLocCaption(accented, 1).find("\"\nto"), std::string::npos);
    // The name's & is doubled, while the caption's own &Copy keeps a single one.
    EXPECT_EQ(CopyLocCaption("A & B", 1), "&Copy  \"A && B\"\nto User-Defined Locale 1");
}

// A name is stored as typed; what writes it into a web page or a comma-separated file escapes it.
TEST_F(LocaleEntryTest, TypedNameIsEscapedInWebPagesAndCsv) {
    LocaleEntry e;
    e.name = "<script>alert(\"x\")</script> & Sons";
    const Location loc = LocationFromEntry(e, 1, false);
    ASSERT_EQ(loc.FullName, e.name);

    // MapLink escapes the stored name, so no raw tag or quoted text remains and < appears as &lt;.
    const std::string link = MapLink(loc, "map", true);
    EXPECT_EQ(link.find("<script>"), std::string::npos);
    EXPECT_EQ(link.find("\"x\""), std::string::npos);
    EXPECT_NE(link.find("&lt;script&gt;"), std::string::npos);

    // The file name's extension selects how Field escapes text: .csv wraps the name in quotes and
    // doubles the quotes inside, while .htm writes HTML entities.
    EXPECT_EQ(ReportFile("/tmp/orv-never-opened.csv").Field(loc.FullName),
              "\"<script>alert(\"\"x\"\")</script> & Sons\"");
    EXPECT_EQ(ReportFile("/tmp/orv-never-opened.htm").Field(loc.FullName),
              "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; Sons");
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(LocaleNameBoundTest, NamesAreCutAtTheLongestByCharacters) {
    const std::string e = "\xC3\xA9";  // one character, two bytes
    std::string longE;
    for (int i = 0; i < 150; ++i) longE += e;
    struct Case {
        std::string name;
        size_t bytes;
    };
    // At most 100 characters are kept and none is split. Of 150 two-byte characters, 100 remain in
    // 200 bytes; with a leading "a", 99 of them remain, giving 199 bytes.
    for (const Case& c : {Case{"", 0}, Case{"Paris", 5}, Case{std::string(100, 'a'), 100},
                          Case{std::string(101, 'a'), 100}, Case{std::string(32767, 'a'), 100},
                          Case{longE, 200}, Case{"a" + longE, 199}})
        EXPECT_EQ(BoundedLocaleName(c.name).size(), c.bytes) << c.name.size();
}

}  // namespace
}  // namespace orv
