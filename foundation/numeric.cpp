#include "foundation/numeric.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace orv {
namespace {

// ---------------------------------------------------------------------------------------------
// Fifteen significant digits.
// ---------------------------------------------------------------------------------------------

// X written with 15 significant digits, d.dddddddddddddde±XX: the exact binary value rounded,
// halves to even. std::to_chars and std::from_chars, unlike printf and strtod, never look at the
// process locale, so a comma-decimal locale cannot change a single digit.
struct Digits15 {
    bool negative = false;
    std::array<char, 15> digits{};  // '0'..'9'
    int exponent = 0;               // X = ±d.dddd... × 10^exponent
};

// X to 15 significant digits in scientific form ("1.23450000000000e+02"). Next to the largest
// double, rounding can give digits beyond it, which would read back as out of range: there the
// digits are cut instead of rounded, so the text always stays a finite number.
std::string Scientific15(double x) {
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    double back = 0;
    if (std::fabs(x) > 1 && std::from_chars(buf, r.ptr, back).ec == std::errc::result_out_of_range) {
        r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 20);
        const std::string longer(buf, r.ptr);
        return longer.substr(0, longer.find('.') + 15) + longer.substr(longer.find('e'));
    }
    return std::string(buf, r.ptr);
}

// The double a decimal text made by this file reads back as.
double ReadBack(const std::string& text) {
    double v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    std::from_chars(first, last, v);
    return v;
}

Digits15 ToDigits15(double x) {
    const std::string text = Scientific15(x);
    const char* buf = text.c_str();
    Digits15 d;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    d.digits[0] = *p++;
    ++p;  // the decimal point
    for (std::size_t i = 1; i < d.digits.size(); ++i) d.digits[i] = *p++;
    ++p;  // 'e'
    d.exponent = std::atoi(p);
    return d;
}

// The double nearest to ±0.<digits> × 10^exponent.
double FromDigits(bool negative, const std::string& digits, int exponent) {
    if (digits.empty()) return 0.0;
    std::string text = negative ? "-0." : "0.";
    text += digits;
    text += 'e';
    text += std::to_string(exponent);
    return ReadBack(text);
}

// X rounded to 15 significant digits: the value its text reads back as.
double RoundTo15(double x) { return ReadBack(Scientific15(x)); }

// The value of D rounded to N significant digits, halves to even on the decimal digits. N may be
// 0 (only a round-up to one unit of the next higher place can survive) or negative (zero).
double RoundDigits(const Digits15& d, int n) {
    const int size = static_cast<int>(d.digits.size());
    if (n >= size) return FromDigits(d.negative, std::string(d.digits.begin(), d.digits.end()), d.exponent + 1);
    if (n < 0) return 0.0;
    std::string kept(d.digits.begin(), d.digits.begin() + n);
    const char next = d.digits[static_cast<std::size_t>(n)];
    bool restNonZero = false;
    for (int i = n + 1; i < size; ++i) restNonZero = restNonZero || d.digits[static_cast<std::size_t>(i)] != '0';
    const bool lastOdd = n > 0 && ((kept.back() - '0') % 2 == 1);
    const bool up = next > '5' || (next == '5' && (restNonZero || lastOdd));
    int exponent = d.exponent + 1;  // value = 0.kept × 10^exponent
    if (up) {
        int i = n - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++kept[static_cast<std::size_t>(i)];
        } else {
            kept.insert(kept.begin(), '1');
            ++exponent;
        }
    }
    if (kept.find_first_not_of('0') == std::string::npos) return 0.0;
    return FromDigits(d.negative, kept, exponent);
}

// Powers of ten, all exact doubles, and the nearest doubles to half a unit in the fifteenth
// significant digit of a number in each decade: kHalfUnit[k + 1] for 10^k <= |x| < 10^(k+1).
constexpr std::array<double, 16> kPow10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr std::array<double, 16> kHalfUnit = {5e-16, 5e-15, 5e-14, 5e-13, 5e-12, 5e-11, 5e-10, 5e-9,
                                              5e-8,  5e-7,  5e-6,  5e-5,  5e-4,  5e-3,  5e-2,  5e-1};

// Floor of X when X lies just below the integer F + 1 (by D = F + 1 - X, computed exactly) and
// |X| < 1E+15. Both F and F + 1 are values with at most 15 significant digits, so the rounded X
// is F + 1 exactly when X is nearer to F + 1 than half a unit of its fifteenth digit, and
// otherwise stays at or above F.
double FloorNearNextInteger(double x, double f, double d) {
    // Between -1 and 0 the next integer is 0, which no rounding to significant digits reaches.
    if (f + 1.0 == 0) return f;
    const double ax = std::fabs(x);
    int k = -1;
    while (k < 14 && ax >= kPow10[static_cast<std::size_t>(k + 1)]) ++k;
    const double half = kHalfUnit[static_cast<std::size_t>(k + 1)];
    // half is the double nearest to the true half unit, so any D on either side of it lies on
    // the same side of the true value; only D equal to it (an exact tie at 1E+14 and above, or
    // within one ulp of the decimal value) needs the decimal conversion itself.
    if (d < half) return f + 1.0;
    if (d > half) return f;
    return std::floor(RoundTo15(x));
}

// ---------------------------------------------------------------------------------------------
// Text.
// ---------------------------------------------------------------------------------------------

std::string TrimmedDigits(const Digits15& d) {
    std::string digits(d.digits.begin(), d.digits.end());
    const auto last = digits.find_last_not_of('0');
    digits.erase(last == std::string::npos ? 1 : last + 1);
    return digits;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Floor and the remainders built on it.
// ---------------------------------------------------------------------------------------------

double Floor(double x) {
    // From 1E+15 up every 15-digit value is a whole number: the rounded value is the result.
    // Infinities and NaN pass through.
    if (!(std::fabs(x) < 1e15)) return std::isfinite(x) ? RoundTo15(x) : x;
    const double f = std::floor(x);
    // Exact wherever it matters: for |X| >= 0.5 F + 1 and X lie within a factor of two of each
    // other (or F + 1 is 0); below that D is far above the bound that follows.
    const double d = (f + 1.0) - x;
    // Rounding to 15 digits moves X by at most half a unit of its fifteenth digit, which is at
    // most |X| × 5E-15; only an X that near to F + 1 can floor to F + 1.
    if (d > std::fabs(x) * 1e-14) return f;
    return FloorNearNextInteger(x, f, d);
}

double Modulo(double x, double y) { return x - y * Floor(x / y); }

double Quotient(double x, double y) { return Floor(x / y); }

double AMod(double x, double y) { return Modulo(x, -y) + y; }

double Ceiling(double x) {
    const double f = Floor(x);
    return f >= x ? f : f + 1;
}

double Mod3(double x, double a, double b) {
    if (a == b) return x;
    return a + Modulo(x - a, b - a);
}

// ---------------------------------------------------------------------------------------------
// Divisors and inverses. The remainders are floored, so negative arguments give results with
// the signs the floored remainders produce (GCD(3, -2) = -1).
// ---------------------------------------------------------------------------------------------

int32_t GCD(int32_t a, int32_t b) {
    while (b != 0) {
        const int32_t r = ToInt32(Modulo(a, b));
        a = b;
        b = r;
    }
    return a;
}

int32_t ExtendedGCD(int32_t a, int32_t b, int32_t& x, int32_t& y) {
    int32_t x0 = 1, x1 = 0, y0 = 0, y1 = 1;
    while (b != 0) {
        const int32_t q = ToInt32(Quotient(a, b));
        const int32_t r = ToInt32(Modulo(a, b));
        a = b;
        b = r;
        // 32-bit products: an overflow throws instead of wrapping.
        const int32_t x2 = ToInt32(static_cast<double>(x0) - static_cast<double>(q) * x1);
        const int32_t y2 = ToInt32(static_cast<double>(y0) - static_cast<double>(q) * y1);
        x0 = x1;
        x1 = x2;
        y0 = y1;
        y1 = y2;
    }
    x = x0;
    y = y0;
    return a;
}

int32_t ModInverse(int32_t a, int32_t m) {
    int32_t x = 0, y = 0;
    if (ExtendedGCD(a, m, x, y) != 1) return 0;
    return ToInt32(Modulo(x, m));
}

// ---------------------------------------------------------------------------------------------
// Fraction text.
// ---------------------------------------------------------------------------------------------

std::string FractionString(int32_t& num, int32_t& den, bool improper, bool html, bool compact) {
    if (num == 0) {
        den = 1;
        return "0";
    }
    const int16_t sign = Sign(static_cast<double>(num) / den);
    int32_t n = ToInt32(std::fabs(static_cast<double>(num)));
    int32_t d = ToInt32(std::fabs(static_cast<double>(den)));
    for (int32_t g = GCD(n, d); g != 1; g = GCD(n, d)) {
        n /= g;
        d /= g;
    }
    const int32_t whole = ToInt32(Floor(static_cast<double>(n) / d));

    const std::string open = html ? "<small><sup>" : "";
    const std::string separator = html ? "</sup></small>/<small><sub>" : (compact ? "/" : " / ");
    const std::string close = html ? "</sub></small>" : "";
    const std::string minus = html ? "&ndash;" : "\u2013";

    std::string text;
    if (improper || whole == 0) {
        text = open + std::to_string(n) + separator + std::to_string(d) + close;
        if (sign < 0) text = minus + text;
    } else {
        const int32_t rest = n - d * whole;
        text = std::to_string(whole);
        if (rest != 0) {
            text += (html || compact) ? "+" : " + ";
            text += open + std::to_string(rest) + separator + std::to_string(d) + close;
        }
        if (sign < 0) text = minus + "(" + text + ")";
    }
    num = sign < 0 ? -n : n;
    den = d;
    return text;
}

// ---------------------------------------------------------------------------------------------
// Inverse trigonometry. The formulas have no value at X = 0 (the tangents) or at |X| >= 1 (the
// sines and cosines); there the results are the limits the formulas approach.
// ---------------------------------------------------------------------------------------------

namespace {
constexpr double kHalfPi = 1.570796326794895;  // half the program's pi
constexpr double kArcCosOffset = 1.5707963267949;
}  // namespace

double ArcTanRadians(double x) { return std::atan(x); }

double ArcTanRadians(double x, double y) {
    if (x > 0) return std::atan(y / x);
    if (x < 0) return std::atan(y / x) + (y >= 0 ? Pi : -Pi);
    return Sign(y) * kHalfPi;
}

double ArcTan2Radians(double y, double x) {
    if (x == 0) return Modulo(ArcTanRadians(x, y), 2 * Pi);
    return Modulo(std::atan(y / x) + (x >= 0 ? 0.0 : Pi), 2 * Pi);
}

double ArcTanDegrees(double y, double x) {
    if (x == 0) return y > 0 ? 90.0 : (y < 0 ? 270.0 : 0.0);
    return RadiansToDegrees(ArcTan2Radians(y, x));
}

double ArcSinRadians(double x) {
    if (x >= 1) return kHalfPi;
    if (x <= -1) return -kHalfPi;
    return ArcTanRadians(x / std::sqrt(1 - x * x));
}

double ArcCosRadians(double x) {
    if (x >= 1) return 0.0;
    if (x <= -1) return Pi;
    return ArcTanRadians(-x / std::sqrt(1 - x * x)) + kArcCosOffset;
}

double ArcSinDegrees(double x) {
    if (x >= 1) return 90.0;
    if (x <= -1) return -90.0;
    return RadiansToDegrees(ArcSinRadians(x));
}

double ArcCosDegrees(double x) {
    if (x >= 1) return 0.0;
    if (x <= -1) return 180.0;
    return RadiansToDegrees(ArcCosRadians(x));
}

// ---------------------------------------------------------------------------------------------
// Decimal rounding. Both work on the 15-significant-digit text of the value, so a value that
// reads as a half (2.5, 0.15) is a half and goes to the even neighbour.
// ---------------------------------------------------------------------------------------------

double RoundSignificant(double value, int16_t digits) {
    if (digits < 1) throw std::invalid_argument("RoundSignificant needs at least one digit");
    if (value == 0 || !std::isfinite(value)) return value == 0 ? 0.0 : value;
    return RoundDigits(ToDigits15(value), digits);
}

double RoundPlaces(double value, int16_t places) {
    if (places < 0) throw std::invalid_argument("RoundPlaces needs places of 0 or more");
    if (value == 0 || !std::isfinite(value)) return value == 0 ? 0.0 : value;
    const Digits15 d = ToDigits15(value);
    // The digit for 10^-places is significant digit number exponent + places + 1.
    return RoundDigits(d, d.exponent + places + 1);
}

double RoundPlacesThenSignificant(double value, int16_t places, int16_t digits) {
    if (places < 0) throw std::invalid_argument("RoundPlacesThenSignificant needs places of 0 or more");
    return RoundSignificant(RoundPlaces(value, places), digits);
}

// ---------------------------------------------------------------------------------------------
// Strings.
// ---------------------------------------------------------------------------------------------

void ReplaceAll(std::string& s, const std::string& find, const std::string& repl) {
    if (find.empty()) return;
    for (auto pos = s.find(find); pos != std::string::npos; pos = s.find(find, pos + repl.size())) {
        s.replace(pos, find.size(), repl);
    }
}

std::string OrdinalNumber(int32_t n) {
    const int32_t lastTwo = n % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
            case 1: suffix = "st"; break;
            case 2: suffix = "nd"; break;
            case 3: suffix = "rd"; break;
            default: break;
        }
    }
    return std::to_string(n) + suffix;
}

// A list of leap-year intervals alternates between two lengths, a (the first one read) and b.
// A subcycle is either one a followed by b's (closed by the next a) or two or more a's closed by
// one b. The subcycle totals, each followed by a blank, are the result; when each of the two
// kinds of total occurs more than once, a total of the second kind followed by one of the first
// kind is set apart by three blanks, and the caller can group the totals again. When one kind
// occurs only once there is no further level, and Intervals is emptied to say so.
std::string SubcyclesFromIntervals(std::string& intervals) {
    ReplaceAll(intervals, "  ", " ");

    // Values are the blank-terminated numbers; text after the last blank is not a value. Runs of
    // blanks (three blanks from an earlier level leave two after the pass above) separate values
    // like one blank.
    std::vector<int16_t> values;
    std::size_t start = 0;
    for (auto blank = intervals.find(' '); blank != std::string::npos; blank = intervals.find(' ', start)) {
        const std::string token = intervals.substr(start, blank - start);
        start = blank + 1;
        if (token.empty()) continue;
        char* end = nullptr;
        const long v = std::strtol(token.c_str(), &end, 10);
        if (*end != '\0') throw std::invalid_argument("Interval \"" + token + "\" is not a whole number");
        values.push_back(ToInt16(static_cast<double>(v)));
    }

    int16_t a = 0, b = 0, na = 0, nb = 0, p = 0, q = 0, cp = 0, cq = 0;
    std::vector<int16_t> totals;
    auto tally = [&](double total) {
        const int16_t t = ToInt16(total);
        if (t == p) {
            ++cp;
        } else if (t == q) {
            ++cq;
        } else if (p == 0) {
            p = t;
            cp = 1;
        } else {
            q = t;
            cq = 1;
        }
        totals.push_back(t);
        nb = 0;
    };
    for (const int16_t v : values) {
        if (v == a) {
            if (nb > 0) {
                tally(static_cast<double>(nb) * b + a);
                na = 1;
            } else {
                ++na;
            }
        } else if (v == b) {
            if (na > 1) {
                tally(static_cast<double>(na) * a + b);
                na = 0;
            } else {
                ++nb;
            }
        } else if (a == 0) {
            a = v;
            na = 1;
        } else {
            b = v;
            if (na > 1) {
                tally(static_cast<double>(na) * a + v);
                na = 0;
            } else {
                nb = 1;
            }
        }
    }
    if (na != 0 || nb != 0) tally(static_cast<double>(na) * a + static_cast<double>(nb) * b);

    const bool lastLevel = cp == 1 || cq == 1;
    if (lastLevel) intervals.clear();
    std::string result;
    for (std::size_t i = 0; i < totals.size(); ++i) {
        // The totals are compared as numbers, not as text: "7 17" inside "17 17" is no break.
        const bool breakBefore =
            !lastLevel && cq > 0 && i > 0 && totals[i - 1] == q && totals[i] == p;
        if (breakBefore) result += "  ";
        result += std::to_string(totals[i]);
        result += ' ';
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Mechanical helpers.
// ---------------------------------------------------------------------------------------------

double Mod360(double angle) { return Modulo(angle, 360); }

double DegreesToRadians(double angle) { return Mod360(angle) * 0.0174532925199433; }

double RadiansToDegrees(double x) { return x * 57.2957795130823; }

double SinDegrees(double angle) { return std::sin(DegreesToRadians(angle)); }

double CosDegrees(double angle) { return std::cos(DegreesToRadians(angle)); }

double TanDegrees(double angle) { return std::tan(DegreesToRadians(angle)); }

double AngleFromDMS(double deg, double min, double sec) {
    if (deg < 0) {
        min = -std::fabs(min);
        sec = -std::fabs(sec);
    }
    return deg + min / 60 + sec / 3600;
}

int16_t Sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

std::string SignedString(double x) {
    std::string text = x > 0 ? "+" : "";
    return text.append(NumberText(x));
}

double MaxValue(std::initializer_list<double> values) {
    double result = -1E+308;
    for (const double v : values) {
        if (v > result) result = v;
    }
    return result;
}

double MinValue(std::initializer_list<double> values) {
    double result = 1E+308;
    for (const double v : values) {
        if (v < result) result = v;
    }
    return result;
}

std::string JoinIfNotEmpty(const std::string& prefix, const std::string& value, const std::string& suffix,
                           const std::string& ifEmpty) {
    return value.empty() ? ifEmpty : prefix + value + suffix;
}

std::string UnderscoreToSpace(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
        if (c == '_') c = ' ';
    }
    return out;
}

std::string StripAmpersands(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        if (c != '&') out += c;
    }
    return out;
}

namespace {
// The plain decimal form of 15-digit D: no exponent, no trailing zeros after the point.
std::string PlainDecimal(const Digits15& d) {
    const std::string digits = TrimmedDigits(d);
    const int e = d.exponent;
    std::string text = d.negative ? "-" : "";
    if (e < 0) return text.append("0.").append(static_cast<std::size_t>(-e - 1), '0').append(digits);
    const auto whole = static_cast<std::size_t>(e + 1);
    if (digits.size() <= whole) return text.append(digits).append(whole - digits.size(), '0');
    return text.append(digits, 0, whole).append(".").append(digits, whole);
}
}  // namespace

std::string NumberText(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    if (x == 0) return "0";
    const Digits15 d = ToDigits15(x);
    const int e = d.exponent;
    if (e >= -4 && e <= 14) return PlainDecimal(d);
    const std::string digits = TrimmedDigits(d);
    std::string text = d.negative ? "-" : "";
    text += digits[0];
    if (digits.size() > 1) text.append(".").append(digits, 1);
    const int magnitude = std::abs(e);
    text.append(e < 0 ? "E-" : "E+");
    if (magnitude < 10) text += '0';
    return text.append(std::to_string(magnitude));
}

std::string RoundedText(double x, int16_t places) {
    const double rounded = RoundPlaces(x, places);
    if (rounded == 0 || !std::isfinite(rounded)) return NumberText(rounded);
    return PlainDecimal(ToDigits15(rounded));
}

std::string PercentText(double fraction) { return FixedText(RoundPlaces(fraction * 100, 1), 1) + "%"; }

std::string FixedText(double x, int places) {
    if (!std::isfinite(x)) return NumberText(x);
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, places);
    return r.ec == std::errc{} ? std::string(buf, r.ptr) : NumberText(x);
}

TypedNumber ParseTypedNumber(std::string_view answer) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!answer.empty() && blank(answer.front())) answer.remove_prefix(1);
    while (!answer.empty() && blank(answer.back())) answer.remove_suffix(1);
    if (answer.empty()) return {TypedKind::Empty, 0};
    // Only plain decimal numbers: no hexadecimal, no "inf" or "nan", no grouping.
    for (const char c : answer)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return {TypedKind::NotNumber, 0};
    const char* first = answer.data();
    const char* last = first + answer.size();
    if (*first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+') ++first;
    double v = 0;
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc{} || r.ptr != last || !std::isfinite(v)) return {TypedKind::NotNumber, 0};
    return {TypedKind::Number, v};
}

}  // namespace orv
