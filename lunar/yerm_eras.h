// The era model of the Yerm lunar calendar. Days form lunar months of 30 and 29 days, months form
// yerms of 17 or 15 months, yerms form eras. An era of D days has a leading 15-month yerm 0 when
// D mod 1447 > 502, then Floor(D / 1447) subcycles of 17 + 17 + 15 months (1447 days), then one
// final 17-month yerm; so D mod 1447 is 502 or 945.
//
// Eras come from the fixed 52-yerm cycle (25101 days, 850 months, era 0 at noon UT of Julian Day
// 1923278.0 and J2000 lunation -17889) or from the progressive era file named by YermEraPath (see
// ReadYermEraFile). A file that cannot be read or is rejected gives the fixed cycle, but
// YermEraPath keeps naming it: a file on a disk that is not mounted yet is not forgotten for good.
// The user is told once per file and session why it could not be used (TakeYermEraFileNotice), and
// only reverting to the fixed cycle or choosing another file changes the stored path.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv::lunar {

inline constexpr int32_t kSubcycleDays = 1447;   // 17 + 17 + 15 months
inline constexpr int32_t kLongYermDays = 502;    // 17 months
inline constexpr int32_t kShortYermDays = 443;   // 15 months
inline constexpr int32_t kFixedEraDays = 25101;  // the fixed cycle: 52 yerms, 850 months
inline constexpr int32_t kFixedEraMonths = 850;
inline constexpr int16_t kFixedEraYerms = 52;
inline constexpr double kFixedEraZeroJD = 1923278.0;
inline constexpr double kFixedEraZeroLunation = -17889;
inline constexpr const char* kFixedCycleDescription = "Yerm Lunar Calendar fixed 52-yerm cycle";
// The longest era whose yerms the calendar's 16-bit yerm numbers can count: 10921 subcycles, a
// yerm zero and the final yerm make 32765 yerms.
inline constexpr int32_t kMaxEraDays = 10921 * kSubcycleDays + kShortYermDays + kLongYermDays;
// The largest era file the calendar reads. The yerm-era report writes a boundary only where the
// era length changes, over some 184000 lunations: a few kilobytes, a few hundred kilobytes at
// the very most; anything larger is no era file of this program.
inline constexpr int64_t kMaxEraFileBytes = 1 << 20;

// The lunar window's one era record: the era in use (a cache for every Yerm conversion) and the
// last converted Yerm date.
struct YermEraRecord {
    double EpochKey = 0;        // GregorianEpoch when computed
    std::string PathKey;        // YermEraPath when computed, empty for the fixed cycle
    std::string Description;    // first line of the era file, or the fixed cycle's description
    double MeridianArcSeconds = 0;
    bool Progressive = false;   // the era came from the era file
    double DateMoment = 0;      // moment of the last date converted from a moment, else Never
    double DateLunation = 0;    // lunation of the last date converted from a lunation, else Never
    bool HasYermZero = false;
    bool Extrapolated = false;  // before the first or after the last era the file gives
    bool InRun = false;         // inside a run of equal eras between two boundaries of the file
    double EraZeroStart = 0;    // start moment of era 0, current numbering
    double EraZeroLunation = 0;
    bool EraZeroHasYermZero = false;
    double EraStart = 0;        // start moment of the era (noon UT in the fixed cycle, else midnight)
    double EraEnd = 0;          // start moment of the next era
    double EraStartLunation = 0;
    double EraEndLunation = 0;
    int32_t EraDays = 0;
    int32_t EraMonths = 0;
    int16_t EraYerms = 0;
    int16_t YermDigits = 0;     // decimal digits of EraYerms
    int32_t FullMonths = 0;     // 30-day months
    int32_t ShortMonths = 0;    // 29-day months
    double FullMonthFraction = 0;  // the era's mean month is 29 + this many days
    int16_t EraNumber = 0;
    int16_t Yerm = 0;
    int16_t MonthsInYerm = 0;
    int16_t Month = 0;
    int16_t DaysInMonth = 0;
    int16_t Day = 0;
    std::string EventsText;     // the Yerm events posted by the last conversion
};

// How ComputeYermEra picks its era: by era number, by a moment in it, by a lunation in it.
enum class EraBy : int16_t { Number = 0, Moment = 1, Lunation = 2 };

// The counts of an era of D days (D mod 1447 is 502 or 945).
struct EraCounts {
    bool hasYermZero = false;
    int16_t yerms = 0;
    int32_t months = 0;
    int32_t fullMonths = 0;
    int32_t shortMonths = 0;
};
EraCounts EraCountsOf(int32_t days);
// Whether D days can be an era: 1447 N + 502 or 1447 N + 945 with N >= 0, at most kMaxEraDays.
bool IsEraLength(double days);

// The progressive era file as read. Line 1 is the description; then, one per line (a comma also
// separates), the meridian in arc-seconds, the writer's GregorianEpoch, the J2000 lunation of
// era 0's first month, era 0's first day and the later boundaries, the last being the day after
// the last era. Day values are in the writer's numbering.
struct YermEraFile {
    std::string description;
    double meridianArcSeconds = 0;
    double epoch = 0;
    double eraZeroLunation = 0;
    std::vector<double> days;  // era 0's first day, then the boundaries
    std::vector<int32_t> dayLines;  // the line of the file that holds each of days
};

// One interval between two boundaries of the file: one era, or a run of equal eras.
struct EraInterval {
    double start = 0;           // current numbering
    double end = 0;
    double startLunation = 0;
    int16_t firstEra = 0;
    int32_t eraDays = 0;
    int32_t eras = 1;
    EraCounts counts;
};

enum class EraFileStatus { Ok, Unreadable, Rejected };

// Reads and checks the file. Only a regular file of at most kMaxEraFileBytes is read: a pipe or
// a device would block or never end. The content must hold the description and at least five
// numbers, every number wholly parsed ("." as the decimal point whatever the system's locale),
// finite and in range (a meridian within 180 degrees, a whole epoch and lunation, strictly
// increasing whole days, no more days than the calendar can number eras). A file that cannot be
// opened, is no regular file or is too large is Unreadable; any other flaw Rejected. Why, when
// given, receives the reason as a clause: "it is not a regular file", "line 7 is not a decimal
// number".
EraFileStatus ReadYermEraFile(const std::string& path, YermEraFile& file, std::string* why = nullptr);
EraFileStatus ParseYermEraText(const std::string& text, YermEraFile& file, std::string* why = nullptr);

// The intervals of a file in the current day numbering. The first two each hold one era; a later
// interval more than three subcycles longer than the era before it is a run, whose era length is
// the first of the previous length - 1447, - 2894, - 4341, + 1447 that divides it exactly. Every
// era length must be 1447 N + 502 or 1447 N + 945 of at most kMaxEraDays, and every era that a
// supported day or its lunation lies in, and the era on either side of it, must be numbered in
// 16 bits; false (with Why) when the file breaks a rule. Nothing here throws for any content.
bool EraIntervalsOf(const YermEraFile& file, std::vector<EraInterval>& intervals, std::string* why = nullptr);

// Whether the era file at Path is one the Yerm calendar can use, else why not. Goes through the
// calendar's own read, so a file checked here is not read again for the calendar.
bool YermEraFileUsable(const std::string& path, std::string& why);

// ComputeYermEra: fills the record for the era chosen by Mode (Value an era number, a moment or a
// J2000 lunation) from the era file named by YermEraPath, or from the fixed cycle when the path is
// empty or the file fails. The file is read once per change of path or of the file itself, not per
// era. A failing file leaves YermEraPath as it is; the first failure of a path in a session beeps
// when the content is at fault and leaves a notice for TakeYermEraFileNotice. An era number past
// the 16-bit range is taken as the nearest era number there is. Then ApplyYermEra.
void ComputeYermEra(YermEraRecord& record, double value, EraBy mode);

// The message for an era file that could not be used, once per file and session; empty when there
// is none left to tell. Taking it clears it.
std::string TakeYermEraFileNotice();

// ApplyYermEra: the derived counts of the era, then the retitling hook.
void ApplyYermEra(YermEraRecord& record);

// The captions that follow the kind of calendar in use.
struct YermTitles {
    std::string title;        // "Yerm Lunar Calendar" or "Progressive Yerm Era"
    std::string pattern;      // "cc-yy(mm(dd where cc=cycle, yy" or "ee+yy(mm(dd where ee=era, yy"
    std::string listName;     // "52" or "Progressive"
    std::string toolTip;      // of the Yerm date label
    std::string description;  // put before a copied Yerm date
    std::string eraJumpCaption;  // the Previous and Next menus' era item
    std::string gridName;     // the month grid's calendar entry
};
YermTitles YermTitlesOf(const YermEraRecord& record);

// Called at the end of every ApplyYermEra; the lunar window installs it to retitle its controls
// and the main window's Yerm items.
std::function<void(const YermEraRecord&)>& YermEraAppliedHook();

// The lunar window's record, and its reset to zero (a new window, a newly installed era file, or
// the start): the record, the file read and the files already told of.
YermEraRecord& YermCalendarRecord();
void ResetYermCalendar();

}  // namespace orv::lunar
