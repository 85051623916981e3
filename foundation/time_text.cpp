#include "foundation/time_text.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdio>
#include <string_view>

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

// A fraction of a day in a unit, rounded to two decimals, as whole hundredths; a full day
// becomes 0.
int64_t Hundredths(double fraction, int64_t perDay) {
    const auto x = static_cast<int64_t>(RoundHalfEven(fraction * static_cast<double>(perDay) * 100));
    return x == perDay * 100 ? 0 : x;
}

// Texts are built by appending pieces: strings, whole numbers (plain decimal) and Two{n}, a
// whole number with the pattern "00" (the fields here are never negative).
struct Two {
    int64_t n;
};

void AppendPiece(std::string& s, std::string_view v) { s.append(v); }
void AppendPiece(std::string& s, char c) { s.push_back(c); }
void AppendPiece(std::string& s, Two v) {
    if (v.n >= 0 && v.n < 10) s.push_back('0');
    AppendPiece(s, std::to_string(v.n));
}
template <std::integral T>
    requires(!std::same_as<T, char>)
void AppendPiece(std::string& s, T v) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    s.append(buf, end);
}

template <typename... Pieces>
std::string Cat(const Pieces&... pieces) {
    std::string s;
    (AppendPiece(s, pieces), ...);
    return s;
}

// Hundredths k as the general number text of k / 100 ("3.12", "0.05", "3.1", "1440"): the text
// NumberText gives for these values, without its general digit search.
std::string HundredthsText(int64_t k) {
    std::string s = Cat(k / 100);
    const int64_t cents = k % 100;
    if (cents != 0) {
        s.push_back('.');
        s.push_back(static_cast<char>('0' + cents / 10));
        if (cents % 10 != 0) s.push_back(static_cast<char>('0' + cents % 10));
    }
    return s;
}

// A number with a fixed count of decimals; the decimal point is always ".".
std::string FixedDecimals(double x, int places) { return FixedText(x, places); }

// "1 hour", "2 hours": a count, the unit and "s" unless the count is one.
std::string Counted(int64_t n, std::string_view unit) { return Cat(n, ' ', unit, n != 1 ? "s" : ""); }

// Hebrew hours with minutes, parts and moments, long or compact (the styles counting moments).
std::string HoursMinutesPartsMoments(int64_t h, int64_t m, int64_t p, int64_t r, bool compact) {
    std::string s;
    if (compact) {
        s = Cat(h, 'h');
        if (m > 0) s += Cat(' ', m, 'm');
        if (p > 0) s += Cat(' ', p, 'p');
        if (r > 0) s += Cat(' ', r, 'r');
        return s;
    }
    s = Counted(h, "hour");
    if (m > 0) s += Cat(' ', m, m > 1 ? " minutes" : " minute");
    if (p > 0) s += Cat(' ', Counted(p, "part"));
    if (r > 0) s += Cat(' ', Counted(r, "moment"));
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
            return Cat(Two{n / 3600}, ':', Two{n / 60 % 60}, ':', Two{n % 60});
        }
        case 1: {
            const int64_t n = Units(f, kSeconds);
            const int64_t h = n / 3600, m = n / 60 % 60, s = n % 60;
            std::string text;
            if (h > 0) text += Cat(h, "h ");
            if (m > 0) text += Cat(m, "m ");
            if (!text.empty() && s == 0) {
                text.pop_back();
                return text;
            }
            return Cat(text, s, 's');
        }
        case 2: {
            const int64_t n = Units(f, kMinutes);
            return Cat(Two{n / 60}, ':', Two{n % 60});
        }
        case 3: {
            const int64_t n = Units(f, kMinutes);
            return Cat(Two{n / 60}, "h ", Two{n % 60}, 'm');
        }
        case 4: {
            const int64_t n = Units(f, kMinutes);
            std::string text = Cat(n / 60, "h ");
            if (n % 60 > 0) text += Cat(n % 60, 'm');
            return text;
        }
        case 5: {
            const int64_t n = Units(f, kParts);
            const int64_t h = n / 1080, r = n % 18, m = n / 18 % 60;
            if (compact) {
                std::string text = Cat(h, "h ", m, 'm');
                if (r > 0) text += Cat(' ', r, 'p');
                return text;
            }
            std::string text = Cat(h, h != 1 ? " hours " : " hour ", Counted(m, "minute"));
            if (r > 0) text += Cat(' ', Counted(r, "part"));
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
            std::string text = compact ? Cat(h, 'h') : Counted(h, "hour");
            if (r > 0) text += compact ? Cat(' ', r, 'p') : Cat(' ', Counted(r, "part"));
            return text;
        }
        case 9: {
            const int64_t n = Units(f, kMinutes);
            return Cat(n / 60, ':', Two{n % 60});
        }
        case 10: {
            const int64_t n = Units(f, kParts);
            return compact ? Cat(n, 'p') : Counted(n, "part");
        }
        case 11: {
            const int64_t n = Units(f, kSeconds);
            return compact ? Cat(n, 's') : Counted(n, "second");
        }
        case 12: {
            const int64_t x = Hundredths(f, 1440);
            return Cat(HundredthsText(x), compact ? "m" : (x != 100 ? " minutes" : " minute"));
        }
        case 13: {
            const int64_t x = Hundredths(f, 24);
            return Cat(HundredthsText(x), compact ? "h" : (x != 100 ? " hours" : " hour"));
        }
        case 14: {
            const int64_t n = Units(f, kTenths);
            const int64_t h = n / 36000, m = n / 600 % 60, s = n / 10 % 60, d = n % 10;
            if (compact) return Cat(h, ':', Two{m}, ':', Two{s}, '.', d);
            return Cat(h, "h ", m, "m ", s, '.', d, 's');
        }
        default:
            return "";
    }
}

std::string DurationString(double duration, int32_t style, bool compact) {
    const int32_t days = ToInt32(std::floor(duration));
    std::string text;
    if (days > 0) {
        text = compact ? Cat(days, 'd') : Counted(days, "day");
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
    text += Cat(deg, "\u00B0");
    if (min != 0 || sec != 0) text += Cat(' ', min, '\'');
    if (sec > 0) text += Cat(' ', NumberText(sec), '"');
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
