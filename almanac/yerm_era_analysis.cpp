// The computing half of the yerm-era analysis: parameters, month sequence, era search and the
// era file's text. The report itself is in yerm_era_report.cpp.
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "almanac/yerm_era_report.h"
#include "astro/lunations.h"
#include "foundation/checked.h"
#include "foundation/numeric.h"
#include "foundation/presets.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "hebrew/molad.h"

namespace orv {
namespace {

// The end of an era followed by an era with a yerm zero: the last "F" of a subcycle's 17-month
// yerm, its 15-month yerm, the era's final 17-month yerm, the next era's 15-month yerm zero and
// "FD" of its yerm 1. The next era starts 33 months into it.
constexpr const char* kWithYermZero = "FFDFDFDFDFDFDFDFFDFDFDFDFDFDFDFDFFDFDFDFDFDFDFDFFD";
constexpr size_t kWithYermZeroStep = 33;
// The final 17-month yerm of an era and yerms 1 and 2 of the next, which has no yerm zero (the
// third cut after 16 months). The next era starts 17 months into it.
constexpr const char* kWithoutYermZero = "FDFDFDFDFDFDFDFDFFDFDFDFDFDFDFDFDFFDFDFDFDFDFDFDFD";
constexpr size_t kWithoutYermZeroStep = 17;

// 29 days 12 hours 44 minutes.
constexpr double kExcessBase = 29.530555555555555;

}  // namespace

YermEraParams YermEraParamsOf(int16_t& phase, double offset) {
    YermEraParams p;
    // Bit for bit: only the menu's molad value selects the molad analysis.
    p.molad = offset == kYermMoladMonth;
    if (p.molad) {
        phase = 0;
        offset = 0;
        p.locale = Presets[kPresetNileEuphrates];
        p.start = -71512;
        p.end = 59088;
    } else {
        p.locale = CurrentLocation;
        p.start = -130999;
        p.end = 52566;
    }
    p.phase = phase;
    p.offset = offset;
    p.fraction = phase / 90.0 / 4;
    static const char* const kNames[] = {"Conjunction", "First Quadrature", "Opposition", "Last Quadrature"};
    const int index = phase / 90;
    p.phaseName = index >= 0 && index < 4 ? kNames[index] : "";
    p.x = p.locale.Longitude / 360;
    p.dayShift = p.x + offset + 0.5;
    return p;
}

std::string YermEraShortTitle(const YermEraParams& p) {
    if (p.molad) return "Traditional Molad Yerm Eras";
    std::string prefix;
    if (p.locale.Longitude == 0) {
        prefix = "UT";
    } else if (p.locale.ShortName.compare(0, 4, "User") == 0) {
        // A user-defined locale goes by its full name, up to the first comma.
        prefix = p.locale.FullName.substr(0, p.locale.FullName.find(','));
        const size_t first = prefix.find_first_not_of(' ');
        const size_t last = prefix.find_last_not_of(' ');
        prefix = first == std::string::npos ? std::string() : prefix.substr(first, last - first + 1);
    } else {
        prefix = p.locale.ShortName;
    }
    std::string title = prefix + " " + p.phaseName;
    if (p.offset != 0) title += "-plus" + NumberText(p.offset * 24) + "h";
    return title + " Yerm Eras";
}

std::string YermEraLongTitle(const YermEraParams& p, bool web) {
    if (p.molad)
        return std::string("Yerm Era Analysis of Traditional Hebrew ") + (web ? "<i>Molad</i>" : "Molad") + " Days";
    return "Yerm Era Analysis of Progressive Mean Lunar " + p.phaseName + "s";
}

std::string YermEraFilePath(const std::string& reportPath) {
    const size_t dot = reportPath.find_last_of('.');
    const size_t slash = reportPath.find_last_of("/\\");
    // A name without an extension gains one rather than naming a file in another folder.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return reportPath + ".txt";
    // A report itself named ".txt" keeps its name: the era file goes beside it, not over it.
    std::string ext = reportPath.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "txt") return reportPath + ".txt";
    return reportPath.substr(0, dot + 1) + "txt";
}

std::string YermEraFileDescription(const YermEraParams& p) {
    std::string name = p.locale.FullName;
    ReplaceAll(name, ",", "");
    std::string line = name + ", UT";
    if (p.x != 0) line += (p.x < 0 ? "\u2013" : "+") + TimeString(std::abs(p.x), 0, false);
    int16_t deg = 0, min = 0;
    double sec = 0;
    std::string angle = DegreesToDMS(std::abs(p.locale.Longitude), deg, min, sec);
    ReplaceAll(angle, "\"", "''");
    ReplaceAll(angle, " ", "");
    line += " at " + angle;
    if (p.x > 0) line += "E";
    if (p.x < 0) line += "W";
    return line + ", " + p.phaseName + "+" + NumberText(p.offset * 24) + "h";
}

double YermMonthStart(const YermEraParams& p, int32_t lunation) {
    if (p.molad) return MoladDay(false, lunation + kHebrewMonthOfJ2000);
    return ToInt32(Floor(MeanNewMoonUT(lunation + p.fraction) + p.dayShift));
}

MonthSequenceResult BuildMonthSequence(const YermEraParams& p, std::string& sequence,
                                       const std::function<bool(int32_t lunation)>& tick) {
    sequence.clear();
    sequence.reserve(static_cast<size_t>(p.end - p.start + 1));
    double day = YermMonthStart(p, p.start);
    for (int32_t l = p.start; l <= p.end; ++l) {
        if (tick && !tick(l)) return MonthSequenceResult::Stopped;
        const double next = YermMonthStart(p, l + 1);
        const double length = next - day;
        if (length == 30) {
            sequence.push_back('F');
        } else if (length == 29) {
            sequence.push_back('D');
        } else {
            return MonthSequenceResult::BadMonth;
        }
        day = next;
    }
    return MonthSequenceResult::Complete;
}

YermEraSearch FindYermEraZero(const YermEraParams& p, const std::string& sequence) {
    YermEraSearch s;
    size_t first = std::string::npos, last = std::string::npos;
    int32_t count = 0;
    for (size_t at = sequence.find(kWithYermZero); at != std::string::npos;
         at = sequence.find(kWithYermZero, at + kWithYermZeroStep)) {
        if (count == 0) first = at;
        last = at;
        ++count;
    }
    if (count > 0) {
        s.found = true;
        s.yermZero = true;
        s.loopStart = first + kWithYermZeroStep;
        s.eraZeroPosition = last + kWithYermZeroStep;
        s.counterStart = -count;
    } else {
        const size_t at = sequence.find(kWithoutYermZero);
        if (at == std::string::npos) return s;
        s.found = true;
        s.loopStart = s.eraZeroPosition = at + kWithoutYermZeroStep;
        s.counterStart = -1;
    }
    s.eraZeroLunation = static_cast<int32_t>(s.eraZeroPosition) + p.start;
    s.eraZeroDay = YermMonthStart(p, s.eraZeroLunation);
    return s;
}

void WalkYermEras(const YermEraParams& p, const std::string& sequence, const YermEraSearch& s,
                  const std::function<bool(const YermEra& era, size_t position)>& each) {
    if (!s.found) return;
    bool yermZero = s.yermZero;
    const char* pattern = yermZero ? kWithYermZero : kWithoutYermZero;
    size_t step = yermZero ? kWithYermZeroStep : kWithoutYermZeroStep;
    int32_t counter = s.counterStart;
    size_t position = s.loopStart;
    while (position < sequence.size()) {
        size_t match = sequence.find(pattern, position);
        if (match == std::string::npos) {
            if (!yermZero) break;
            // The last era with a yerm zero: from here on no era has one.
            pattern = kWithoutYermZero;
            step = kWithoutYermZeroStep;
            match = sequence.find(pattern, position);
            if (match == std::string::npos) break;
        }
        const size_t next = match + step;
        YermEra e;
        e.months = static_cast<int32_t>(next - position);
        e.yermZero = yermZero;
        e.subcycles = ToInt32(RoundHalfEven((e.months - 17.0 - (yermZero ? 15 : 0)) / 49));
        e.days = e.months * 29 + e.subcycles * 26 + 9 + (yermZero ? 8 : 0);
        e.yerms = 3 * e.subcycles + (yermZero ? 2 : 1);
        e.firstLunation = static_cast<int32_t>(position) + p.start;
        e.firstDay = YermMonthStart(p, e.firstLunation);
        // The molad analysis starts with the first era that ends after the Hebrew epoch.
        const bool skipped = p.molad && e.firstDay + e.days <= HebrewEpoch;
        if (!skipped) {
            e.excess = RoundPlaces((static_cast<double>(e.days) / e.months - kExcessBase) * 86400, 8);
            e.n29 = ToInt32(RoundHalfEven((e.months - e.yerms) / 2.0));
            e.n30 = e.yerms + e.n29;
            ++counter;
            e.number = ToInt16(counter);
            e.monthNumber = static_cast<double>(e.firstLunation) - s.eraZeroLunation;
            e.dayNumber = e.firstDay - s.eraZeroDay;
            if (!each(e, position)) return;
        }
        if (yermZero && pattern == kWithoutYermZero) yermZero = false;
        position = next;
    }
}

std::string EraFileNumber(double x) {
    // NumberText writes plain decimals below 1E+15, which every value of the file is.
    return NumberText(x);
}

YermEraFileText::YermEraFileText(const YermEraParams& p) {
    head_ = YermEraFileDescription(p) + "\r\n";
    head_ += EraFileNumber(RoundHalfEven(p.locale.Longitude * 3600)) + "\r\n";
    head_ += EraFileNumber(GregorianEpoch) + "\r\n";
}

void YermEraFileText::Add(const YermEra& era) {
    if (era.number >= 0 && era.yerms != previousYerms_) {
        if (!started_) body_ += EraFileNumber(era.firstLunation) + "\r\n";
        started_ = true;
        body_ += EraFileNumber(era.firstDay) + "\r\n";
    }
    previousYerms_ = era.yerms;
    end_ = era.firstDay + era.days;
}

std::string YermEraFileText::Text() const { return head_ + body_ + EraFileNumber(end_) + "\r\n"; }

}  // namespace orv
