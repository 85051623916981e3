#include "lunar/yerm_eras.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <set>
#include <string_view>

#include "astro/lunations.h"
#include "foundation/checked.h"
#include "foundation/day_numbering.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "lunar/lunar_state.h"
#include "platform/platform.h"

namespace orv::lunar {
namespace {

// Global: the lunar window's era record; ResetYermCalendar (called by ResetLunarState) empties it.
YermEraRecord& TheRecord() {
    static YermEraRecord record;
    return record;
}

std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// A decimal number that fills the whole token: optional sign, digits with "." as the decimal
// point, optional exponent. Independent of the system's locale.
bool ParseNumber(std::string_view token, double& value) {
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

// Era numbers a supported day may have: one short of each end of the 16-bit range, so that the
// era before or after it (a jump, the month grid's next yerm) can be numbered too.
constexpr double kFirstUsableEra = kInt16Min + 1;
constexpr double kLastUsableEra = kInt16Max - 1;
// Era 0's first day and one boundary per era at the most.
constexpr size_t kMaxFileDays = static_cast<size_t>(kLastUsableEra) + 2;
// Seconds of arc in half a turn: the meridian of the file lies within 180 degrees of Greenwich.
constexpr double kHalfTurnArcSeconds = 180 * 3600;

// An era number asked for, brought into the 16-bit range.
double SaturatedEra(double era) {
    if (!(era >= kInt16Min)) return kInt16Min;  // also a value that is not a number
    return std::min(RoundHalfEven(era), kInt16Max);
}

EraFileStatus Refuse(EraFileStatus status, std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return status;
}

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

// Step 9: the fixed 52-yerm cycle, also the fallback of every failure. The path stays as it is:
// the record is kept for it, so the next era asked for tries the file again (read only when it
// changed).
void UseFixedCycle(YermEraRecord& r, double value, EraBy mode) {
    r.Progressive = false;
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

// What identifies a file's content without reading it: a replaced, rewritten or newly mounted
// file changes one of these.
struct FileStamp {
    int error = 0;  // errno of a failed stat
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    time_t seconds = 0;  // last modification
    long nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
    FileStamp stamp;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        stamp.error = errno;
        return stamp;
    }
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.seconds = info.st_mtim.tv_sec;
    stamp.nanoseconds = info.st_mtim.tv_nsec;
    return stamp;
}

// A file modified in the last two seconds may change again within the file system's clock tick
// without its stamp changing, so it is read again until it has been left alone for a while.
bool Settled(const FileStamp& stamp) {
    if (stamp.error != 0) return true;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - stamp.seconds > 2;
}

// The era file as last read, its intervals in the numbering they were computed for, and the
// files the user has been told of.
struct EraFileState {
    bool loaded = false;
    std::string path;
    FileStamp stamp;
    bool settled = false;
    EraFileStatus status = EraFileStatus::Unreadable;
    std::string why;
    YermEraFile file;
    bool checked = false;
    double epoch = 0;
    int32_t minDay = 0;
    int32_t maxDay = 0;
    bool usable = false;
    std::vector<EraInterval> intervals;
    std::set<std::string> told;
    std::string notice;
};

// Global; ResetYermCalendar (called by ResetLunarState) empties it.
EraFileState& FileState() {
    static EraFileState state;
    return state;
}

// The era file at Path as the calendar uses it: read again only when the path or the file
// changed, its intervals recomputed only when the day numbering changed.
const EraFileState& EraFileAt(const std::string& path) {
    EraFileState& f = FileState();
    const FileStamp stamp = StampOf(path);
    if (!f.loaded || f.path != path || !f.settled || !(f.stamp == stamp)) {
        f.loaded = true;
        f.path = path;
        f.stamp = stamp;
        f.settled = Settled(stamp);
        f.why.clear();
        f.status = ReadYermEraFile(path, f.file, &f.why);
        f.checked = false;
    }
    if (f.status == EraFileStatus::Ok &&
        (!f.checked || f.epoch != GregorianEpoch || f.minDay != MinFixedDay || f.maxDay != MaxFixedDay)) {
        f.checked = true;
        f.epoch = GregorianEpoch;
        f.minDay = MinFixedDay;
        f.maxDay = MaxFixedDay;
        f.usable = EraIntervalsOf(f.file, f.intervals, &f.why);
    } else if (f.status != EraFileStatus::Ok) {
        f.usable = false;
        f.intervals.clear();
    }
    return f;
}

// The first failure of a path in a session: a beep when the content is at fault, and the notice.
void NoteUnusableFile(const std::string& path, const EraFileState& f) {
    EraFileState& state = FileState();
    if (!state.told.insert(path).second) return;
    if (f.status != EraFileStatus::Unreadable) platform().Beep();
    state.notice = "The progressive yerm era file:\n\n\"" + path + "\"\n\ncould not be used because " + f.why +
                   ".\n\nThe Yerm calendar counts the fixed 52-yerm cycle until the file can be used. The file "
                   "stays chosen; the Options menu item \"Revert to Fixed 52-Yerm Cycle\" forgets it.";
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
    if (!(days >= kLongYermDays) || days > kMaxEraDays || !IsWhole(days)) return false;
    const double r = std::fmod(days, kSubcycleDays);
    return r == kLongYermDays || r == kLongYermDays + kShortYermDays;
}

EraFileStatus ParseYermEraText(const std::string& text, YermEraFile& file, std::string* why) {
    file = YermEraFile{};
    const auto reject = [why](std::string reason) { return Refuse(EraFileStatus::Rejected, why, std::move(reason)); };
    if (text.empty()) return reject("it is empty");
    std::string_view rest(text);
    size_t end = rest.find('\n');
    std::string_view first = rest.substr(0, end);
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    file.description.assign(first);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);

    // The values with their lines: one per line, a comma also separating. Blank lines at the end
    // are the file's last line end, not missing values.
    struct Token {
        std::string_view text;
        int32_t line;
    };
    std::vector<Token> tokens;
    int32_t line = 1;
    while (!rest.empty()) {
        ++line;
        end = rest.find('\n');
        const std::string_view content = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        for (size_t start = 0;;) {
            const size_t comma = content.find(',', start);
            tokens.push_back({Trim(content.substr(start, comma == std::string_view::npos ? comma : comma - start)), line});
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
    }
    while (!tokens.empty() && tokens.back().text.empty()) tokens.pop_back();
    if (tokens.size() < 5) return reject("it holds fewer than the five numbers every era file begins with");
    if (tokens.size() > 3 + kMaxFileDays) return reject("it lists more eras than the Yerm calendar can number");

    std::vector<double> values;
    values.reserve(tokens.size());
    for (const Token& token : tokens) {
        double v = 0;
        if (!ParseNumber(token.text, v)) return reject("line " + std::to_string(token.line) + " is not a decimal number");
        values.push_back(v);
    }
    const auto lineText = [&](size_t k) { return "line " + std::to_string(tokens[k].line); };
    file.meridianArcSeconds = values[0];
    file.epoch = values[1];
    file.eraZeroLunation = values[2];
    if (!(std::fabs(file.meridianArcSeconds) <= kHalfTurnArcSeconds))
        return reject(lineText(0) + " is no meridian within 180 degrees of Greenwich");
    if (!IsWhole(file.epoch)) return reject(lineText(1) + " is not a whole day number");
    if (!IsWhole(file.eraZeroLunation)) return reject(lineText(2) + " is not a whole lunation number");
    // Whole days: a progressive Yerm day begins at midnight, and a day start with a fraction would
    // not even convert back to its own Yerm date far from era 0.
    for (size_t k = 3; k < values.size(); ++k)
        if (!IsWhole(values[k])) return reject(lineText(k) + " is not a whole day number");
    file.days.assign(values.begin() + 3, values.end());
    for (size_t k = 3; k < tokens.size(); ++k) file.dayLines.push_back(tokens[k].line);
    for (size_t i = 1; i < file.days.size(); ++i)
        if (!(file.days[i] > file.days[i - 1])) return reject(lineText(i + 3) + " is not later than the day before it");
    return EraFileStatus::Ok;
}

EraFileStatus ReadYermEraFile(const std::string& path, YermEraFile& file, std::string* why) {
    file = YermEraFile{};
    const auto unreadable = [why](std::string reason) {
        return Refuse(EraFileStatus::Unreadable, why, std::move(reason));
    };
    // Opened without waiting, so that a pipe is refused at once instead of blocking until a writer
    // comes; what is read is the open file, whatever the path names by then.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return unreadable(error == ENOENT ? "it does not exist"
                                          : std::string("it cannot be opened (") + std::strerror(error) + ")");
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return unreadable(std::string("it cannot be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(info.st_mode)) return unreadable("it is not a regular file");
    const std::string tooLarge = "it is larger than " + std::to_string(kMaxEraFileBytes >> 20) + " MB";
    if (info.st_size > kMaxEraFileBytes) return unreadable(tooLarge);
    // The file may grow while it is read: one byte more than the limit is enough to refuse it.
    constexpr size_t kLimit = static_cast<size_t>(kMaxEraFileBytes) + 1;
    std::string text(std::min(static_cast<size_t>(info.st_size) + 1, kLimit), '\0');
    size_t done = 0;
    for (;;) {
        if (done == text.size()) {
            if (done == kLimit) break;
            text.resize(std::min(2 * done, kLimit));
        }
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return unreadable(std::string("it cannot be read (") + std::strerror(errno) + ")");
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    if (done > static_cast<size_t>(kMaxEraFileBytes)) return unreadable(tooLarge);
    text.resize(done);
    return ParseYermEraText(text, file, why);
}

bool EraIntervalsOf(const YermEraFile& file, std::vector<EraInterval>& intervals, std::string* why) {
    intervals.clear();
    const auto fail = [&](std::string reason) {
        intervals.clear();
        if (why) *why = std::move(reason);
        return false;
    };
    const auto lineOf = [&](size_t k) {
        return k < file.dayLines.size() ? "line " + std::to_string(file.dayLines[k])
                                        : "boundary " + std::to_string(k);
    };
    if (file.days.size() < 2) return fail("it gives no boundary after the start of era 0");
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
        double eras = 1;
        if (k >= 3 && p > 0 && g - p > 3 * kSubcycleDays) {
            bool found = false;
            for (const double c : {p - kSubcycleDays, p - 2 * kSubcycleDays, p - 3 * kSubcycleDays, p + kSubcycleDays}) {
                if (!IsEraLength(c)) continue;
                const double n = RoundHalfEven(g / c);
                if (n * c == g) {
                    in.eraDays = static_cast<int32_t>(c);
                    eras = n;
                    found = true;
                    break;
                }
            }
            if (!found) return fail("the eras ending on " + lineOf(k) + " are no whole number of eras of one length");
        } else if (IsEraLength(g)) {
            in.eraDays = static_cast<int32_t>(g);
        } else if (g > kMaxEraDays) {
            return fail("the era ending on " + lineOf(k) + " has more yerms than the Yerm calendar can number");
        } else {
            return fail("the era ending on " + lineOf(k) + " has a length that no yerm era has");
        }
        // Checked before it is converted: the last era number must leave room for the next.
        if (!(era + eras - 1 <= kLastUsableEra)) return fail("it lists more eras than the Yerm calendar can number");
        in.eras = static_cast<int32_t>(eras);
        in.firstEra = static_cast<int16_t>(era);
        in.counts = EraCountsOf(in.eraDays);
        intervals.push_back(in);
        era += in.eras;
        l += static_cast<double>(in.eras) * in.counts.months;
        p = in.eraDays;
        s = b;
    }
    // Every supported day, and the lunation it lies in, must fall in an era the calendar can
    // number, with a numbered era on either side: the eras around the first and the last day.
    const double firstDay = MinFixedDay - 1.0;
    const double lastDay = MaxFixedDay + 1.0;
    const struct {
        double value;
        EraBy mode;
    } ends[] = {{firstDay, EraBy::Moment},
                {lastDay, EraBy::Moment},
                {Floor(MomentToLunation(firstDay)) - 1, EraBy::Lunation},
                {Ceiling(MomentToLunation(lastDay)) + 1, EraBy::Lunation}};
    for (const auto& end : ends) {
        const double number = Locate(intervals, end.value, end.mode).number;
        if (!(number >= kFirstUsableEra && number <= kLastUsableEra))
            return fail("the days the program supports would lie in eras the Yerm calendar cannot number");
    }
    return true;
}

bool YermEraFileUsable(const std::string& path, std::string& why) {
    const EraFileState& f = EraFileAt(path);
    if (!f.usable) why = f.why;
    return f.usable;
}

void ComputeYermEra(YermEraRecord& r, double value, EraBy mode) {
    r.Extrapolated = false;
    r.InRun = false;
    r.EraNumber = -1;
    r.PathKey = YermEraPath;
    if (mode == EraBy::Number) value = SaturatedEra(value);
    if (YermEraPath.empty()) return UseFixedCycle(r, value, mode);

    const EraFileState& f = EraFileAt(YermEraPath);
    if (!f.usable) {
        NoteUnusableFile(YermEraPath, f);
        return UseFixedCycle(r, value, mode);
    }
    const std::vector<EraInterval>& intervals = f.intervals;
    const LocatedEra e = Locate(intervals, value, mode);
    // Every supported day has a numbered era (EraIntervalsOf); a moment or lunation far outside
    // them gets the fixed cycle's era for this once.
    if (!FitsInt16(e.number)) return UseFixedCycle(r, value, mode);
    r.Description = f.file.description;
    r.MeridianArcSeconds = f.file.meridianArcSeconds;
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

std::string TakeYermEraFileNotice() {
    std::string notice;
    notice.swap(FileState().notice);
    return notice;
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

void ResetYermCalendar() {
    TheRecord() = YermEraRecord{};
    FileState() = EraFileState{};
}

}  // namespace orv::lunar
