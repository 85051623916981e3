#include "foundation/time_text.h"

#include <cmath>
#include <cstdio>

#include "foundation/checked.h"
#include "foundation/numeric.h"
#include "foundation/state.h"

namespace orv {

namespace {

// Units of a day in the resolutions of the styles. The Hebrew reckoning divides the hour into
// 1080 parts (18 to the minute) and the part into 76 moments.
constexpr int64_t kSeconds = 86400;
constexpr int64_t kMinutes = 1440;
constexpr int64_t kParts = 25920;
constexpr int64_t kMoments = 1969920;
constexpr int64_t kTenths = 864000;
constexpr int64_t kMomentsPerHour = 1080 * 76;
constexpr int64_t kMomentsPerMinute = 18 * 76;

bool IsNever(double x) { return std::fabs(x) == Never; }

// Whole units of the day's fraction, to the nearest, halves to even; a full day becomes 0 so a
// time that rounds up to midnight shows as midnight.
int64_t Units(double fraction, int64_t perDay) {
    const auto n = static_cast<int64_t>(RoundHalfEven(fraction * static_cast<double>(perDay)));
    return n == perDay ? 0 : n;
}

// A fraction of a day in a unit, rounded to two decimals; a full day becomes 0.
double TwoDecimals(double fraction, double perDay) {
    const double x = RoundHalfEven(fraction * perDay * 100) / 100;
    return x == perDay ? 0 : x;
}

std::string Num(int64_t v) { return std::to_string(v); }

// The pattern "00": at least two digits (the fields here are never negative).
std::string Pad2(int64_t v) {
    if (v >= 0 && v < 10) return std::string{'0', static_cast<char>('0' + v)};
    return std::to_string(v);
}

// A number with a fixed count of decimals; the decimal point is always ".".
std::string FixedDecimals(double x, int places) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", places, x);
    std::string s = buf;
    for (char& ch : s)
        if (ch == ',') ch = '.';
    return s;
}

// "1 hour", "2 hours": a count, the unit and "s" unless the count is one.
std::string Counted(int64_t n, const char* unit) {
    std::string s = Num(n);
    s += ' ';
    s += unit;
    if (n != 1) s += 's';
    return s;
}

// Hebrew hours with minutes, parts and moments, long or compact (the styles counting moments).
std::string HoursMinutesPartsMoments(int64_t h, int64_t m, int64_t p, int64_t r, bool compact) {
    std::string s;
    if (compact) {
        s = Num(h) + "h";
        if (m > 0) s += " " + Num(m) + "m";
        if (p > 0) s += " " + Num(p) + "p";
        if (r > 0) s += " " + Num(r) + "r";
        return s;
    }
    s = Counted(h, "hour");
    if (m > 0) s += " " + Num(m) + (m > 1 ? " minutes" : " minute");
    if (p > 0) s += " " + Counted(p, "part");
    if (r > 0) s += " " + Counted(r, "moment");
    return s;
}

}  // namespace

double TimeOfDayFraction(double moment) {
    // Round to 12 decimal places on the fraction alone, so large day numbers keep their digits.
    const double whole = std::trunc(moment);
    const double rounded = RoundHalfEven((moment - whole) * 1e12) / 1e12;  // in [-1, 1]
    if (rounded >= 1 || rounded == 0 || rounded <= -1) return 0;
    return rounded > 0 ? rounded : 1 + rounded;
}

std::string TimeString(double moment, int32_t style, bool compact) {
    if (IsNever(moment)) return "never";
    const double f = TimeOfDayFraction(moment);
    switch (style) {
        case 0: {
            const int64_t n = Units(f, kSeconds);
            return Pad2(n / 3600) + ":" + Pad2(n / 60 % 60) + ":" + Pad2(n % 60);
        }
        case 1: {
            const int64_t n = Units(f, kSeconds);
            const int64_t h = n / 3600, m = n / 60 % 60, s = n % 60;
            std::string text;
            if (h > 0) text += Num(h) + "h ";
            if (m > 0) text += Num(m) + "m ";
            if (!text.empty() && s == 0) {
                text.pop_back();
                return text;
            }
            return text + Num(s) + "s";
        }
        case 2: {
            const int64_t n = Units(f, kMinutes);
            return Pad2(n / 60) + ":" + Pad2(n % 60);
        }
        case 3: {
            const int64_t n = Units(f, kMinutes);
            return Pad2(n / 60) + "h " + Pad2(n % 60) + "m";
        }
        case 4: {
            const int64_t n = Units(f, kMinutes);
            std::string text = Num(n / 60) + "h ";
            if (n % 60 > 0) text += Num(n % 60) + "m";
            return text;
        }
        case 5: {
            const int64_t n = Units(f, kParts);
            const int64_t h = n / 1080, r = n % 18, m = n / 18 % 60;
            if (compact) {
                std::string text = Num(h) + "h " + Num(m) + "m";
                if (r > 0) text += " " + Num(r) + "p";
                return text;
            }
            std::string text = Num(h) + (h != 1 ? " hours " : " hour ") + Counted(m, "minute");
            if (r > 0) text += " " + Counted(r, "part");
            return text;
        }
        case 6:
        case 8: {
            const int64_t n = Units(f, kMoments);
            const int64_t h = n / kMomentsPerHour;
            int64_t m = n / kMomentsPerMinute % 60;
            int64_t p = n / 76 % 18;
            const int64_t r = n % 76;
            if (style == 8) {  // the parts of the hour, without minutes
                p = m * 18 + p;
                m = 0;
            }
            return HoursMinutesPartsMoments(h, m, p, r, compact);
        }
        case 7: {
            const int64_t n = Units(f, kParts);
            const int64_t h = n / 1080, r = n % 1080;
            std::string text = compact ? Num(h) + "h" : Counted(h, "hour");
            if (r > 0) text += compact ? " " + Num(r) + "p" : " " + Counted(r, "part");
            return text;
        }
        case 9: {
            const int64_t n = Units(f, kMinutes);
            return Num(n / 60) + ":" + Pad2(n % 60);
        }
        case 10: {
            const int64_t n = Units(f, kParts);
            return compact ? Num(n) + "p" : Counted(n, "part");
        }
        case 11: {
            const int64_t n = Units(f, kSeconds);
            return compact ? Num(n) + "s" : Counted(n, "second");
        }
        case 12: {
            const double x = TwoDecimals(f, 1440);
            return NumberText(x) + (compact ? "m" : (x != 1 ? " minutes" : " minute"));
        }
        case 13: {
            const double x = TwoDecimals(f, 24);
            return NumberText(x) + (compact ? "h" : (x != 1 ? " hours" : " hour"));
        }
        case 14: {
            const int64_t n = Units(f, kTenths);
            const int64_t h = n / 36000, m = n / 600 % 60, s = n / 10 % 60, d = n % 10;
            if (compact) return Num(h) + ":" + Pad2(m) + ":" + Pad2(s) + "." + Num(d);
            return Num(h) + "h " + Num(m) + "m " + Num(s) + "." + Num(d) + "s";
        }
        default:
            return "";
    }
}

std::string DurationString(double duration, int32_t style, bool compact) {
    const int32_t days = ToInt32(std::floor(duration));
    std::string text;
    if (days > 0) {
        text = compact ? Num(days) + "d" : Counted(days, "day");
        text += ' ';
    }
    return text + TimeString(duration, style, compact);
}

std::string DegreesToDMS(double angle, int16_t& deg, int16_t& min, double& sec) {
    std::string text;
    if (angle < 0) {
        text = "-(";
        angle = -angle;
    }
    // Whole tenths of an arc-second, within one circle.
    const double t = Modulo(RoundHalfEven(angle * 36000), 360.0 * 36000);
    const auto tenths = static_cast<int64_t>(ToInt32(t));
    deg = ToInt16(static_cast<double>(tenths / 36000));
    min = static_cast<int16_t>(tenths / 600 % 60);
    sec = static_cast<double>(tenths / 10 % 60) + static_cast<double>(tenths % 10) / 10;
    text += Num(deg) + "\u00B0";
    if (min != 0 || sec != 0) text += " " + Num(min) + "'";
    if (sec > 0) text += " " + NumberText(sec) + "\"";
    if (text[0] == '-') text += ")";
    return text;
}

std::string AngleToDMString(double angle) {
    int16_t deg = 0, min = 0;
    double sec = 0;
    return DegreesToDMS(RoundHalfEven(angle * 60) / 60, deg, min, sec);
}

double DayFractionToDegrees(double moment) { return Modulo(moment, 1) * 360; }

std::string TemporalHourString(double length) {
    if (IsNever(length)) return "never";
    switch (TemporalHourFormat) {
        case 1:
            return TimeString(length, 9, false);
        case 2:
            return FixedDecimals(length * 1440, 1);
        case 3:
            return FixedDecimals(length * 24, 2);
        default:
            return "";
    }
}

}  // namespace orv
