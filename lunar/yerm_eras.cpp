#include "lunar/yerm_eras.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "foundation/checked.h"
#include "foundation/day_numbering.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "platform/platform.h"

namespace orv::lunar {
namespace {

YermEraRecord& TheRecord() {
    static YermEraRecord record;
    return record;
}

std::string Trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// A decimal number that fills the whole token: optional sign, digits with "." as the decimal
// point, optional exponent. Independent of the system's locale.
bool ParseNumber(const std::string& token, double& value) {
    if (token.empty()) return false;
    const char* begin = token.data();
    const char* end = begin + token.size();
    if (*begin == '+') ++begin;
    if (begin == end || *begin == '+') return false;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

bool IsWhole(double x) { return std::floor(x) == x; }

constexpr double kInt16Max = std::numeric_limits<int16_t>::max();
constexpr double kInt16Min = std::numeric_limits<int16_t>::min();

bool FitsInt16(double x) { return x >= kInt16Min && x <= kInt16Max; }

// The located era inside the file's intervals, before it is copied into the record.
struct LocatedEra {
    double number = 0;
    double start = 0;
    double end = 0;
    double startLunation = 0;
    int32_t days = 0;
    EraCounts counts;
    bool extrapolated = false;
    bool inRun = false;
};

// Steps 3 to 7 of the era search over validated intervals.
LocatedEra Locate(const std::vector<EraInterval>& intervals, double value, EraBy mode) {
    LocatedEra e;
    const EraInterval& first = intervals.front();
    const double before = mode == EraBy::Moment     ? first.start - value
                          : mode == EraBy::Lunation ? first.startLunation - value
                                                    : -value;
    if (before > 0) {
        // Before era 0: repeat era 0's length backwards.
        const double k = mode == EraBy::Moment     ? Ceiling(before / first.eraDays)
                         : mode == EraBy::Lunation ? Ceiling(before / first.counts.months)
                                                   : RoundHalfEven(before);
        e.number = -k;
        e.start = first.start - k * first.eraDays;
        e.startLunation = first.startLunation - k * first.counts.months;
        e.days = first.eraDays;
        e.counts = first.counts;
        e.extrapolated = true;
        e.end = e.start + e.days;
        return e;
    }
    for (const EraInterval& in : intervals) {
        const double months = in.counts.months;
        const bool inside = mode == EraBy::Moment     ? value < in.end
                            : mode == EraBy::Lunation ? value < in.startLunation + in.eras * months
                                                      : RoundHalfEven(value) < in.firstEra + in.eras;
        if (!inside) continue;
        double k = 0;
        if (in.eras > 1) {
            k = mode == EraBy::Moment     ? Floor((value - in.start) / in.eraDays)
                : mode == EraBy::Lunation ? Floor((value - in.startLunation) / months)
                                          : RoundHalfEven(value) - in.firstEra;
            e.inRun = true;
        }
        e.number = in.firstEra + k;
        e.start = in.start + k * in.eraDays;
        e.startLunation = in.startLunation + k * months;
        e.days = in.eraDays;
        e.counts = in.counts;
        e.end = e.inRun ? e.start + e.days : in.end;
        return e;
    }
    // After the last boundary: repeat the last era's length forwards.
    const EraInterval& last = intervals.back();
    const double lastNumber = last.firstEra + last.eras - 1.0;
    const double lastStart = last.start + (last.eras - 1.0) * last.eraDays;
    const double lastLunation = last.startLunation + (last.eras - 1.0) * last.counts.months;
    const double k = mode == EraBy::Moment     ? Floor((value - lastStart) / last.eraDays)
                     : mode == EraBy::Lunation ? Floor((value - lastLunation) / last.counts.months)
                                               : RoundHalfEven(value) - lastNumber;
    e.number = lastNumber + k;
    e.start = lastStart + k * last.eraDays;
    e.startLunation = lastLunation + k * last.counts.months;
    e.days = last.eraDays;
    e.counts = last.counts;
    e.extrapolated = true;
    e.end = e.start + e.days;
    return e;
}

void SetEraCounts(YermEraRecord& r, int32_t days, const EraCounts& c) {
    r.EraDays = days;
    r.HasYermZero = c.hasYermZero;
    r.EraYerms = c.yerms;
    r.EraMonths = c.months;
}

// Step 9: the fixed 52-yerm cycle, also the fallback of every failure.
void UseFixedCycle(YermEraRecord& r, double value, EraBy mode) {
    r.Progressive = false;
    YermEraPath.clear();
    r.PathKey.clear();
    r.Description = kFixedCycleDescription;
    r.MeridianArcSeconds = 108000;
    r.EraZeroHasYermZero = false;
    SetEraCounts(r, kFixedEraDays, EraCountsOf(kFixedEraDays));
    r.EpochKey = GregorianEpoch;
    r.EraZeroStart = JDToFixed(kFixedEraZeroJD);
    r.EraZeroLunation = kFixedEraZeroLunation;
    const double e = mode == EraBy::Number     ? RoundHalfEven(value)
                     : mode == EraBy::Lunation ? Floor((value - kFixedEraZeroLunation) / kFixedEraMonths)
                                               : Floor((value - r.EraZeroStart) / kFixedEraDays);
    r.EraNumber = ToInt16(e);
    r.EraStart = r.EraZeroStart + static_cast<double>(kFixedEraDays) * r.EraNumber;
    r.EraStartLunation = kFixedEraZeroLunation + static_cast<double>(kFixedEraMonths) * r.EraNumber;
    r.EraEnd = r.EraStart + kFixedEraDays;
    ApplyYermEra(r);
}

}  // namespace

EraCounts EraCountsOf(int32_t days) {
    EraCounts c;
    c.hasYermZero = days % kSubcycleDays > kLongYermDays;
    c.yerms = static_cast<int16_t>((c.hasYermZero ? 2 : 1) + 3 * (days / kSubcycleDays));
    c.months = ToInt32((2.0 * days - c.yerms) / 59);
    c.shortMonths = ToInt32((static_cast<double>(c.months) - c.yerms) / 2);
    c.fullMonths = c.yerms + c.shortMonths;
    return c;
}

bool IsEraLength(double days) {
    if (!(days >= kLongYermDays) || !IsWhole(days) || days > std::numeric_limits<int32_t>::max()) return false;
    const double r = std::fmod(days, kSubcycleDays);
    return r == kLongYermDays || r == kLongYermDays + kShortYermDays;
}

EraFileStatus ParseYermEraText(const std::string& text, YermEraFile& file) {
    file = YermEraFile{};
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line)) return EraFileStatus::Rejected;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    file.description = line;

    // The values: one per line, a comma also separating. Blank lines at the end are the file's
    // last line end, not missing values.
    std::vector<std::string> tokens;
    while (std::getline(in, line)) {
        std::stringstream parts(line);
        std::string part;
        bool any = false;
        while (std::getline(parts, part, ',')) {
            tokens.push_back(Trim(part));
            any = true;
        }
        if (!any || line.back() == ',') tokens.emplace_back();
    }
    while (!tokens.empty() && tokens.back().empty()) tokens.pop_back();
    if (tokens.size() < 5) return EraFileStatus::Rejected;

    std::vector<double> values;
    values.reserve(tokens.size());
    for (const std::string& token : tokens) {
        double v = 0;
        if (!ParseNumber(token, v)) return EraFileStatus::Rejected;
        values.push_back(v);
    }
    file.meridianArcSeconds = values[0];
    file.epoch = values[1];
    file.eraZeroLunation = values[2];
    if (!IsWhole(file.epoch) || !IsWhole(file.eraZeroLunation)) return EraFileStatus::Rejected;
    file.days.assign(values.begin() + 3, values.end());
    for (size_t i = 1; i < file.days.size(); ++i)
        if (!(file.days[i] > file.days[i - 1])) return EraFileStatus::Rejected;
    return EraFileStatus::Ok;
}

EraFileStatus ReadYermEraFile(const std::string& path, YermEraFile& file) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return EraFileStatus::Unreadable;
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return EraFileStatus::Unreadable;
    return ParseYermEraText(ss.str(), file);
}

bool EraIntervalsOf(const YermEraFile& file, std::vector<EraInterval>& intervals) {
    intervals.clear();
    if (file.days.size() < 2) return false;
    const double offset = file.epoch - GregorianEpoch;
    double s = file.days[0] - offset;
    double l = file.eraZeroLunation;
    double era = 0;
    double p = 0;
    for (size_t k = 1; k < file.days.size(); ++k) {
        const double b = file.days[k] - offset;
        const double g = RoundHalfEven(b - s);
        EraInterval in;
        in.start = s;
        in.end = b;
        in.startLunation = l;
        if (k >= 3 && p > 0 && g - p > 3 * kSubcycleDays) {
            bool found = false;
            for (const double c : {p - kSubcycleDays, p - 2 * kSubcycleDays, p - 3 * kSubcycleDays, p + kSubcycleDays}) {
                if (!IsEraLength(c)) continue;
                const double n = RoundHalfEven(g / c);
                if (n * c == g) {
                    in.eraDays = static_cast<int32_t>(c);
                    in.eras = ToInt32(n);
                    found = true;
                    break;
                }
            }
            if (!found) return false;
        } else {
            if (!IsEraLength(g)) return false;
            in.eraDays = static_cast<int32_t>(g);
        }
        if (!FitsInt16(era + in.eras)) return false;
        in.firstEra = static_cast<int16_t>(era);
        in.counts = EraCountsOf(in.eraDays);
        intervals.push_back(in);
        era += in.eras;
        l += static_cast<double>(in.eras) * in.counts.months;
        p = in.eraDays;
        s = b;
    }
    return true;
}

void ComputeYermEra(YermEraRecord& r, double value, EraBy mode) {
    r.Extrapolated = false;
    r.InRun = false;
    r.EraNumber = -1;
    r.PathKey = YermEraPath;
    if (YermEraPath.empty()) return UseFixedCycle(r, value, mode);

    YermEraFile file;
    const EraFileStatus status = ReadYermEraFile(YermEraPath, file);
    std::vector<EraInterval> intervals;
    bool usable = status == EraFileStatus::Ok && EraIntervalsOf(file, intervals);
    LocatedEra e;
    if (usable) {
        e = Locate(intervals, value, mode);
        usable = FitsInt16(e.number);
    }
    if (!usable) {
        if (status != EraFileStatus::Unreadable) platform().Beep();
        return UseFixedCycle(r, value, mode);
    }
    r.Description = file.description;
    r.MeridianArcSeconds = file.meridianArcSeconds;
    r.EpochKey = GregorianEpoch;
    r.EraZeroStart = intervals.front().start;
    r.EraZeroLunation = intervals.front().startLunation;
    r.EraZeroHasYermZero = intervals.front().counts.hasYermZero;
    r.EraNumber = static_cast<int16_t>(e.number);
    r.EraStart = e.start;
    r.EraEnd = e.end;
    r.EraStartLunation = e.startLunation;
    SetEraCounts(r, e.days, e.counts);
    r.Extrapolated = e.extrapolated;
    r.InRun = e.inRun;
    r.Progressive = true;
    ApplyYermEra(r);
}

void ApplyYermEra(YermEraRecord& r) {
    r.YermDigits = static_cast<int16_t>(std::to_string(r.EraYerms).size());
    r.EraEndLunation = r.EraStartLunation + r.EraMonths;
    const EraCounts c = EraCountsOf(r.EraDays);
    r.ShortMonths = c.shortMonths;
    r.FullMonths = c.fullMonths;
    r.FullMonthFraction = r.EraMonths != 0 ? static_cast<double>(r.FullMonths) / r.EraMonths : 0;
    if (const auto& hook = YermEraAppliedHook()) hook(r);
}

YermTitles YermTitlesOf(const YermEraRecord& r) {
    YermTitles t;
    if (r.Progressive) {
        const std::string y(static_cast<size_t>(std::clamp<int16_t>(r.YermDigits, 1, 5)), 'y');
        t.title = "Progressive Yerm Era";
        t.pattern = "ee+" + y + "(mm(dd where ee=era, " + y;
        t.listName = "Progressive";
    } else {
        t.title = "Yerm Lunar Calendar";
        t.pattern = "cc-yy(mm(dd where cc=cycle, yy";
        t.listName = "52";
    }
    t.toolTip = t.title + " date: " + t.pattern + "=yerm, mm=month, dd=day";
    t.description = t.title + " date as " + t.toolTip.substr(t.toolTip.find(": ") + 2, 11);
    t.eraJumpCaption = t.title;
    ReplaceAll(t.eraJumpCaption, "Calendar", "Cycle");
    t.gridName = t.listName + " Yerm Lunar";
    return t;
}

std::function<void(const YermEraRecord&)>& YermEraAppliedHook() {
    static std::function<void(const YermEraRecord&)> hook;
    return hook;
}

YermEraRecord& YermCalendarRecord() { return TheRecord(); }

void ResetYermCalendar() { TheRecord() = YermEraRecord{}; }

}  // namespace orv::lunar
