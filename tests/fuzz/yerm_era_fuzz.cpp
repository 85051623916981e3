// Fuzz target for the yerm-era file reader and the Yerm calendar over the eras it reads. The
// input is an era file. It is written to disk and chosen as the calendar's era file; the calendar
// then converts days and lunations across the supported range and around every era boundary the
// file gives (also by the further conversions of lunations and Hebrew month counts), jumps by
// yerms and eras, pages the month grid and builds the information box. A conversion error or any
// other exception escaping, a sanitizer report, or a Yerm date that does not convert back to its
// own day is a finding.
//
// Built with ORV_FUZZ=ON in a clang tree and run by ctest for a short budget (tests/fuzz/CMakeLists.txt);
// a longer run by hand:
//   build/san/tests/fuzz/yerm_era_fuzz -runs=2000000 -dict=tests/fuzz/yerm_era_fuzz.dict CORPUS \
//       tests/fuzz/yerm_era_fuzz_corpus
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "astro/lunations.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "fuzz_support.h"
#include "lunar/lunar_state.h"
#include "lunar/yerm.h"
#include "lunar/yerm_eras.h"

namespace {

using namespace orv;
using namespace orv::lunar;

// A small generator for moments spread over the supported days, seeded from the input so that a
// finding replays.
struct Mix {
    uint64_t state;
    double Next(double low, double high) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return low + (high - low) * static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

void Exercise(YermEraRecord& r, double moment) {
    if (!(moment >= MinFixedDay && moment <= MaxFixedDay)) return;
    FixedToYermRecord(r, moment);
    YermDateString(r);
    YermEventText(r);
    YermInfoText(r);
    YermInfoTitle(r);
    // The Yerm day's start converts back to the same Yerm date.
    const int16_t era = r.EraNumber, yerm = r.Yerm, month = r.Month, day = r.Day;
    const double start = YermDateToFixed(r, era, yerm, month, day);
    if (start >= MinFixedDay && start <= MaxFixedDay) {
        FixedToYermRecord(r, start);
        if (r.EraNumber != era || r.Yerm != yerm || r.Month != month || r.Day != day)
            fuzz::Finding("a Yerm day's start converts to another date at %.17g", moment);
    }
    YermDateToLunation(r, era, yerm, month, day);
    IsValidYermDate(r, era, yerm, month, day);
    IsValidYermLunation(r, era, yerm, month, day);
    FixedHasValidYermDate(r, start);
    const double lunation = MomentToLunation(moment);
    LunationToYermRecord(r, lunation);
    YermDateString(r);
    LunationEraToFixed(r, lunation);
    HebrewLunationEraToFixed(r, lunation + 71233);
    HebrewMonthCountToYermRecord(r, lunation + 71233);
    HCEMtoFixed(r, lunation + 71233);
    TolvarLunationToFixed(r, lunation);
    LunationEraToMoment(r, lunation);
    for (const int16_t direction : {-1, 1}) {
        CurrentMoment = moment;
        JumpYerm(r, direction);
        CurrentMoment = moment;
        JumpYermEra(r, direction);
    }
    CurrentMoment = moment;
    const ViewDate v = YermViewDate(r);
    YermMonthNames(r, v.year - 1);
    FixedToYermRecord(r, moment);
    YermMonthNames(r, v.year + 1);
    FixedToYermRecord(r, moment);
    YermClickMoment(r, YermViewToFixed(r, v.year, v.month, v.day), moment);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;  // the reader's size limit is tested elsewhere
    const std::string path = fuzz::ProcessFolder("yerm_era") + "/eras.txt";
    if (!fuzz::WriteFile(path, {reinterpret_cast<const char*>(data), size})) return 0;
    // A file left alone for a while is read once, not at every era as a file just written is.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), old, 0);
    ResetYermCalendar();
    EraOneMLCoffset = 0;
    YermEraPath = path;
    YermEraRecord& r = YermCalendarRecord();

    // The parts on their own, as the yerm-era report checks a file before it writes it.
    YermEraFile file;
    std::vector<EraInterval> intervals;
    std::string why;
    if (ParseYermEraText(std::string(reinterpret_cast<const char*>(data), size), file, &why) == EraFileStatus::Ok)
        EraIntervalsOf(file, intervals, &why);

    uint64_t seed = 1469598103934665603ULL;
    for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 1099511628211ULL;
    Mix mix{seed};
    std::vector<double> moments = {static_cast<double>(MinFixedDay), MaxFixedDay + 0.99};
    for (int i = 0; i < 3; ++i) moments.push_back(mix.Next(MinFixedDay, MaxFixedDay + 1.0));
    // Around the boundaries the file gives.
    const size_t shown = std::min<size_t>(intervals.size(), 8);
    for (size_t i = 0; i < shown; ++i)
        for (const double d : {intervals[i].start - 0.5, intervals[i].end - 0.25}) moments.push_back(d);
    for (const double m : moments) Exercise(r, m);

    for (const double era : {-32768.0, -1.0, 0.0, 1.0, 32767.0, 40000.0}) {
        ComputeYermEra(r, era, EraBy::Number);
        if (r.EraYerms < 1) fuzz::Finding("an era without yerms at %.17g", era);
    }
    for (const double lunation : {MomentToLunation(MinFixedDay), MomentToLunation(MaxFixedDay)})
        LunationToYermRecord(r, lunation);
    TakeYermEraFileNotice();
    return 0;
}
