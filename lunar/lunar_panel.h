// What the lunar panel shows and posts for the displayed moment: the Moon's age, longitude,
// latitude, distance, phase, declination and lunation number, the Yerm date, the day's lunar
// events (visible crescents, quarter moons, moonrise and moonset, Yerm first days), the texts its
// labels copy, and the Vedic tithi of a phase. The window only places these texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orv {
class LabelRef;
}

namespace orv::lunar {

// The sixteen tithi names: index 0 "Amavasya (new)", 1 "Prathama" ... 14 "Chaturdasi", 15
// "Purnima (full)".
extern const std::array<const char*, 16> kTithiNames;

// "Vedic Sukla Paksha Tithi 8 = Ashtami" for a phase in degrees (negative phases count from 360).
std::string VedicTithi(double phase);

// A phase as the panel shows it: rounded to one decimal, then to whole degrees (halves to even),
// then reduced by 360 keeping its sign: 0 to 359, or -180 to 180 for a phase given in that range.
double PanelPhaseDegrees(double phase);

// Event types of LunarEvent.
enum LunarEventType : int32_t {
    kFirstNewCrescent = 1,
    kLastOldCrescent = 2,
    kMoonrise = 3,
    kMoonset = 4,
    kMeanApogee = 5,
    kMeanPerigee = 6,
};

// The date column and the event text of a lunar event; EventMoment is universal time when
// UTmoment, else the locale's clock.
struct LunarEventRow {
    std::string date;
    std::string text;
};
LunarEventRow LunarEventTexts(double eventMoment, int32_t eventType, bool utMoment, bool lp180);
// Posts one lunar event as the calendar "Lunar" in the label's colours.
void LunarEvent(double eventMoment, int32_t eventType, bool utMoment, bool lp180, const LabelRef& colors);
// Posts a phase event at a universal-time moment (no time when the moment is 0).
void PhaseEvent(const std::string& text, double moment, const LabelRef& colors);

// "Lunar Phase, relative to Sun, at displayed UT moment (waxing 0-180°, waning 180-360°)", or with
// the -180 to 180 range "(waxing >0°, waning <0°)".
std::string LunarPhaseTooltip(bool lp180);

// The panel's values at a moment.
struct LunarPanelTexts {
    std::string age;                 // "New", or the time since the last new moon
    std::string longitude;           // "123.4°"
    std::string latitude;            // "4.2°S"
    std::string distance;            // whole km
    std::string phase;               // "+45.0°", "270.0°"
    std::string declination;         // "18.3°N"
    std::string lunationConvention;  // "Brown Mean Lunation #"
    std::string lunationNumber;      // two decimals
    std::string yermDate;            // "21-07(05(12"
    bool extrapolatedEra = false;    // the Yerm era lies outside the era file
};

// Update: the values at Moment, with the day's events posted in the label's colours in the
// panel's order: a visible crescent, a quarter moon, the Yerm first day, moonrise and moonset.
LunarPanelTexts LunarPanelUpdate(double moment, bool lp180, const LabelRef& colors);

// What a click on each value copies (the label's description is added by the caller).
std::string MoonAgeCopyText(double moment);
std::string MoonLongitudeCopyText(double moment);
std::string MoonLatitudeCopyText(double moment);
std::string MoonDeclinationCopyText(double moment);
std::string MoonDistanceCopyText(double moment);
std::string MoonPhaseCopyText(double moment, bool lp180);

}  // namespace orv::lunar
