/*
 * Works out the lunar panel's texts for a displayed universal-time moment and posts that day's
 * lunar events to the "Lunar" events calendar. LunarPanelUpdate fills the values and, while doing
 * so, posts events in a fixed order: a visible crescent, a quarter moon, the Yerm record's events
 * (FixedToYermRecord is handed the colours), then moonrise and moonset. Each post goes through
 * LunarEvent or PhaseEvent, which build a date column and a text and pass them to EventsAdd.
 * Phases run from 0 to 360, or from -180 to 180 when lp180 is set. The copy texts round to two
 * decimals, where the panel rounds to one.
 */
#include "lunar/lunar_panel.h"

#include <cmath>

#include "astro/crescent.h"
#include "astro/lunations.h"
#include "astro/moon_coordinates.h"
#include "astro/moon_position.h"
#include "astro/moonrise.h"
#include "astro/new_moons.h"
#include "astro/time_panel_text.h"
#include "foundation/checked.h"
#include "foundation/events_model.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "foundation/time_zones.h"
#include "hebrew/names.h"
#include "lunar/lunar_state.h"
#include "lunar/yerm.h"

namespace orv::lunar {
namespace {

const char* const kDegree = "\xc2\xb0";
const char* const kEnDash = "\xe2\x80\x93";
constexpr const char* kWindowName = "Lunar";

// X to Places decimals, halves to even on its decimal text, "." as the point.
std::string Decimals(double x, int places) { return FixedText(RoundPlaces(x, static_cast<int16_t>(places)), places); }

std::string WithoutSpaces(std::string s) {
    ReplaceAll(s, " ", "");
    return s;
}

// The clock moment of a standard-time moment; Never stays Never.
double ClockOfStandard(double standard) { return standard == Never ? Never : StandardToDaylight(standard); }

// Step 8: the first visible new crescent or last visible old crescent on the displayed local date.
void PostCrescentEvents(double moment, bool lp180, const LabelRef& colors) {
    const double ph = Phase(moment, false);
    // A crescent can only fall on this date when the Moon is within 60° of new. Below 60 it is
    // waxing, so the young crescent after the last new moon is sought. Above 300 it is waning, so
    // the old crescent before the next new moon is sought.
    if (ph >= 60 && ph <= 300) return;
    // This is the local clock date. A crescent is posted only when its own clock date matches it.
    const double clockDate = Floor(StandardToDaylight(UniversalToStandard(moment)));
    if (ph < 60) {
        const double n = NewMoonBefore(moment + 1);
        // The crescent searches work in standard time, so their result is moved to the clock
        // before the dates are compared. Never means no crescent was found, and then nothing is
        // posted.
        const double w = ClockOfStandard(FirstCrescentAfterNewMoon(UniversalToStandard(n)));
        if (w != Never && Floor(w) == clockDate) LunarEvent(w, kFirstNewCrescent, false, lp180, colors);
    } else {
        const double n = NewMoonAfter(moment - 1);
        const double w = ClockOfStandard(LastOldCrescentBeforeNewMoon(UniversalToStandard(n)));
        if (w != Never && Floor(w) == clockDate) LunarEvent(w, kLastOldCrescent, false, lp180, colors);
    }
}

// Step 9: a quarter moon on the displayed universal date.
void PostPhaseEvent(double moment, double p, const LabelRef& colors) {
    // Only phases within 15° of a quarter go further. For p=350, Modulo(365,90)=5 passes and q=360
    // gives "New". For p=95 the value is 20, and q=90 gives "First Quarter".
    if (Modulo(p + 15, 90) > 30) return;
    // With lp180, negative phases give negative quarters. For p=-170, Floor(-155/90)=-2 gives
    // q=-180, which is "Full". For p=-80, Floor(-65/90)=-1 gives q=-90, which falls through to
    // "Last Quarter".
    const double q = Floor((p + 15) / 90) * 90;
    // The search starts two days early so that a quarter earlier on the same date is found. It is
    // posted only when it lands on the displayed universal date.
    const double t = PhaseAfter(moment - 2, q);
    if (Floor(t) != Floor(moment)) return;
    const double k = MomentToLunation(moment) + LunationOffset;
    std::string name;
    double number = 0;
    if (q == 0 || q == 360) {
        name = "New";
        // Near a new moon the moment can lie just before it, with k such as 12.97. Rounding gives
        // 13, where Floor would give the lunation that is ending.
        number = RoundHalfEven(k);
    } else if (q == 90) {
        name = "First Quarter";
        number = Floor(k) + 0.25;
    } else if (q == 180 || q == -180) {
        name = "Full";
        number = Floor(k) + 0.5;
    } else {
        name = "Last Quarter";
        number = Floor(k) + 0.75;
    }
    PhaseEvent(name + " Moon, " + LunationName + " Lunation Number " + NumberText(number), t, colors);
}

// Step 13: moonrise and moonset of the universal date taken as the local date, in time order.
void PostRiseAndSet(double moment, bool lp180, const LabelRef& colors) {
    const double d = Floor(moment);
    const double r = MoonriseDST(d);
    const double s = MoonsetDST(d);
    const auto post = [&](double when, int32_t type) {
        if (when != Never) LunarEvent(when, type, false, lp180, colors);
    };
    if (r < s) {
        post(r, kMoonrise);
        post(s, kMoonset);
    } else {
        post(s, kMoonset);
        post(r, kMoonrise);
    }
}

// |v| with " S", " N" or nothing, as angle text and as degrees: "5° 9' S or 5.15° S".
std::string HemisphereCopyText(double value) {
    // Rounding happens before the sign test, so -0.004 becomes 0 and gets no hemisphere letter.
    double v = RoundPlaces(value, 2);
    const std::string h = v < 0 ? " S" : v > 0 ? " N" : "";
    v = std::fabs(v);
    return AngleToDMString(v) + h + " or " + NumberText(v) + kDegree + h;
}

}  // namespace

const std::array<const char*, 16> kTithiNames = {
    "Amavasya (new)", "Prathama", "Dvitiya",   "Tritiya", "Chaturthi", "Panchami",  "Shashti",    "Saptami",
    "Ashtami",        "Navami",   "Dasami",    "Ekadasi", "Dvadasi",   "Trayodasi", "Chaturdasi", "Purnima (full)"};

std::string VedicTithi(double phase) {
    // Each tithi covers 12°. Phase 95 gives Floor(7.9)+1=8, which is Sukla 8, "Ashtami".
    const double x = phase < 0 ? phase + 360 : phase;
    int16_t t = ToInt16(Floor(x / 12) + 1);
    std::string fortnight = "Sukla";
    // For phase 200, t=17 becomes -2, which is Krishna 2, "Dvitiya".
    if (t > 15) {
        fortnight = "Krishna";
        t = static_cast<int16_t>(-(t - 15));
    }
    // The last tithi, from 348° up to 360°, gives t=-15. It is printed as 15 but named from index
    // 0, "Amavasya (new)".
    const size_t index = t == -15 ? 0 : static_cast<size_t>(std::abs(t));
    return "Vedic " + fortnight + " Paksha Tithi " + std::to_string(std::abs(t)) + " = " + kTithiNames.at(index);
}

// Adding 0 turns a negative zero into 0, which prints without a sign.
double PanelPhaseDegrees(double phase) { return std::fmod(RoundHalfEven(RoundPlaces(phase, 1)), 360.0) + 0.0; }

LunarEventRow LunarEventTexts(double eventMoment, int32_t eventType, bool utMoment, bool lp180) {
    std::string suffix = " UT";
    if (!utMoment) {
        // o is the clock's offset from UT, daylight saving included. It is written as "+" or an en
        // dash with its size, and a zero offset leaves just " UT".
        const double o = eventMoment - StandardToUniversal(DaylightToStandard(eventMoment));
        if (o != 0) suffix += (o > 0 ? "+" : kEnDash) + TimeString(std::fabs(o), 4, false);
    }
    LunarEventRow row;
    std::string hebrewDate;
    switch (eventType) {
        case kMoonrise:
        case kMoonset: {
            // Phase needs universal time, so a clock moment is converted back to UT. Azimuth is
            // given eventMoment unchanged.
            const double ut = utMoment ? eventMoment : StandardToUniversal(DaylightToStandard(eventMoment));
            const double ph = Phase(ut, lp180);
            row.text = std::string(eventType == kMoonrise ? "Local Moonrise" : "Local Moonset") + ", phase " +
                       (lp180 && ph > 0 ? "+" : "") + Decimals(ph, 1) + kDegree + ", azimuth " +
                       Decimals(Azimuth(eventMoment), 0) + kDegree;
            break;
        }
        case kFirstNewCrescent:
        case kLastOldCrescent: {
            const bool young = eventType == kFirstNewCrescent;
            const double arc = young ? VisibleCrescent(eventMoment) : VisibleOldCrescent(eventMoment);
            // A new crescent is seen at dusk, and the Hebrew day starts at sunset, so it takes the
            // next day's Hebrew date. An old crescent, seen at dawn, keeps its own day.
            hebrewDate = FixedToHebrewShortDate(Floor(eventMoment) + (young ? 1 : 0));
            row.text = std::string(young ? "First new crescent at local dusk" : "Last old crescent at local dawn") +
                       ", azimuth " + Decimals(Azimuth(eventMoment), 0) + kDegree + ", arc " +
                       WithoutSpaces(AngleToDMString(arc));
            break;
        }
        default:
            // Any type that is not kMeanApogee reads "Mean Perigee".
            row.text = std::string("Mean ") + (eventType == kMeanApogee ? "Apo" : "Peri") + "gee";
            break;
    }
    // Only crescents carry a Hebrew date in front of the time.
    row.date = (hebrewDate.empty() ? "" : hebrewDate + " ") + TimeString(eventMoment, 2, false) + suffix;
    return row;
}

void LunarEvent(double eventMoment, int32_t eventType, bool utMoment, bool lp180, const LabelRef& colors) {
    const LunarEventRow row = LunarEventTexts(eventMoment, eventType, utMoment, lp180);
    std::string soFar;
    EventsAdd(kWindowName, row.date, soFar, row.text, colors);
}

void PhaseEvent(const std::string& text, double moment, const LabelRef& colors) {
    std::string soFar;
    // A moment of 0 leaves the date column empty.
    EventsAdd(kWindowName, moment == 0 ? "" : TimeString(moment, 2, false) + " UT", soFar, text, colors);
}

std::string LunarPhaseTooltip(bool lp180) {
    // The "0" is spliced after each range prefix. Without lp180 this gives "waxing 0-180°, waning
    // 180-360°".
    return std::string("Lunar Phase, relative to Sun, at displayed UT moment (waxing ") + (lp180 ? ">" : "0-18") +
           "0" + kDegree + ", waning " + (lp180 ? "<" : "180-36") + "0" + kDegree + ")";
}

LunarPanelTexts LunarPanelUpdate(double moment, bool lp180, const LabelRef& colors) {
    LunarPanelTexts t;
    // A phase of 359.6 rounds to 360, and fmod turns that into 0, so the age reads "New".
    const double p = PanelPhaseDegrees(Phase(moment, lp180));
    t.age = p == 0 ? "New" : DurationString(moment - PhaseBefore(moment, 0), 3, true);
    t.longitude = OneDecimalDegrees(Longitude(moment));
    t.latitude = DeclinationDisplay(Latitude(moment));
    t.distance = Decimals(Distance(moment), 0);
    t.phase = std::string(lp180 && p > 0 ? "+" : "").append(Decimals(p, 1)) + kDegree;
    t.declination = DeclinationDisplay(Declination(moment));
    PostCrescentEvents(moment, lp180, colors);
    // The quarter test gets the rounded whole-degree phase, not the raw one.
    PostPhaseEvent(moment, p, colors);
    t.lunationConvention = LunationName + " Mean Lunation #";
    t.lunationNumber = Decimals(MomentToLunation(moment) + LunationOffset, 2);
    // The shared Yerm record is filled in place before its date text is read.
    YermEraRecord& record = YermCalendarRecord();
    FixedToYermRecord(record, moment, &colors);
    t.yermDate = YermDateString(record);
    t.extrapolatedEra = record.Extrapolated;
    PostRiseAndSet(moment, lp180, colors);
    return t;
}

std::string MoonAgeCopyText(double moment) {
    // The phase is taken in the -180 to 180 range, so a moment just before new, such as -0.003,
    // also rounds to 0 and reads "New".
    if (RoundPlaces(Phase(moment, true), 2) == 0) return "New";
    return DurationString(moment - PhaseBefore(moment, 0), 1, false);
}

std::string MoonLongitudeCopyText(double moment) {
    const double lambda = Longitude(moment);
    return AngleToDMString(lambda) + " or " + NumberText(RoundPlaces(lambda, 2)) + kDegree;
}

std::string MoonLatitudeCopyText(double moment) { return HemisphereCopyText(Latitude(moment)); }

std::string MoonDeclinationCopyText(double moment) { return HemisphereCopyText(Declination(moment)); }

std::string MoonDistanceCopyText(double moment) {
    return NumberText(RoundPlaces(Distance(moment), 1)) + " km, Perigee = " + AngleToDMString(Perigee(moment)) +
           ", Apogee = " + AngleToDMString(Apogee(moment));
}

std::string MoonPhaseCopyText(double moment, bool lp180) {
    // The phase is rounded to two decimals, then to whole degrees with halves to even: 44.5 gives
    // 44 and 45.5 gives 46. The tithi is taken from that whole number.
    const double p = std::fmod(RoundHalfEven(RoundPlaces(Phase(moment, lp180), 2)), 360.0) + 0.0;
    return std::string(lp180 && p > 0 ? "+" : "").append(NumberText(p)) + kDegree + ", " + VedicTithi(p);
}

}  // namespace orv::lunar
