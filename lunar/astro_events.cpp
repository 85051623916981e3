/*
 * Writes the lunar or solar events report as tab- or comma-delimited text. AstroEvents treats a
 * description containing "months" as lunar and anything else as solar, builds a title, asks for a
 * path, opens a ReportFile, and writes a heading and the shared header lines. It then calls
 * WriteLunarTable, with one row per lunation from the current moment's lunation, or
 * WriteSolarTable, with declinations for the first and last years followed by one row of moments
 * per year. Both tables stop adding rows when the file's ProgressStep returns false. Every moment
 * goes through AstroEvent, which writes a day number rounded to the second.
 */
#include "lunar/astro_events.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "astro/crescent.h"
#include "astro/lunations.h"
#include "astro/moon_coordinates.h"
#include "astro/moon_position.h"
#include "astro/new_moons.h"
#include "astro/solar.h"
#include "astro/time_panel_text.h"
#include "foundation/checked.h"
#include "foundation/distance.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "foundation/time_text.h"
#include "foundation/time_zones.h"
#include "lunar/lunar_state.h"
#include "lunar/yerm.h"
#include "solar/julian.h"
#include "solar/solar_state.h"

namespace orv::lunar {
namespace {

const char* const kDegree = "\xc2\xb0";
// Description and pattern pairs separated by '|', passed to SaveAsDialog as its filter.
constexpr const char* kFilter = "Tab-Delimited Text (*.tab)|*.tab|Comma-Separated Values (*.csv)|*.csv";
// Within these distances of a node a new (full) moon can bring a solar (lunar) eclipse.
constexpr double kNewMoonNodeLimit = 17 + 25.0 / 60;
constexpr double kFullMoonNodeLimit = 11 + 38.0 / 60;

// When JDEpoch is 0.5, AstroEvent writes the moment minus JDEpoch instead of the standard-time
// moment, and the header names Julian Day Numbers.
bool JulianDayNumbering() { return JDEpoch == 0.5; }

// A number as the solar title line writes it: a leading blank (or the minus sign) and a trailing
// blank.
std::string SpacedNumber(int32_t n) { return std::string(n < 0 ? "" : " ").append(std::to_string(n)) + " "; }

// Cells made here go through ReportCell::Number; the plain strings passed to emplace_back build
// the other kind of cell.
ReportCell Bare(std::string text) { return ReportCell::Number(std::move(text)); }

// The header lines 2 to 7 both tables share (line 5 only for the platform's date numbering from
// 1900 on, line 6 only for the lunar table).
void WriteCommonHead(ReportFile& file, bool from1900, bool lunar) {
    const std::string caption = LocationDescription(CurrentLocation);
    file.WriteLine(file.Field("Locale: " + caption));
    // The map address itself: a spreadsheet shows an HTML anchor as its markup.
    file.WriteLine(file.Field(MapLink(CurrentLocation, "", true)));
    file.WriteLine("");
    file.WriteLine(file.Field("Fixed Day Numbers are " +
                              (JulianDayNumbering() ? std::string("Julian Day Numbers") : FixedDayNumberDescription()) +
                              ", rounded to the nearest second."));
    // The Excel formatting hint is written only when VBDateOffset is zero and the report starts
    // from 1900 on.
    if (VBDateOffset == 0 && from1900)
        file.WriteLine(
            file.Field("Recommended Excel custom formatting for 20th century and later events = yyyy.mm.dd HH:mm:ss"));
    if (lunar)
        file.WriteLine(file.Field("Lunation = " + LunationName +
                                  " Lunation Number. Lunar orbital nodes: A = Ascending, D = Descending. Azimuth "
                                  "measured clockwise from true north."));
    file.WriteLine(file.Field(std::string("Daylight Savings never applied. Delta T ") + (DeltaTDisabled ? "dis" : "en") +
                              "abled."));
    file.WriteLine("");
}

// The crescent cells: its moment, arc of light and azimuth, or "never" and two empty cells.
void AddCrescent(std::vector<ReportCell>& row, double standard, bool young) {
    // Never still yields three cells, so the following columns stay under their headings.
    if (standard == Never) {
        row.emplace_back("never");
        row.push_back(Bare(""));
        row.push_back(Bare(""));
        return;
    }
    // Visibility and azimuth are computed at the daylight clock time, while the moment cell
    // converts the same standard moment to universal time.
    const double clock = StandardToDaylight(standard);
    const double arc = young ? VisibleCrescent(clock) : VisibleOldCrescent(clock);
    row.push_back(Bare(AstroEvent(StandardToUniversal(standard))));
    row.emplace_back(AngleToDMString(arc));
    // Azimuth is rounded half-even to whole degrees, so 246.5 becomes 246 and 247.5 becomes 248.
    row.emplace_back(NumberText(RoundHalfEven(Azimuth(clock))) + kDegree);
}

// Writes the Yerm titles of the first lunation, a 16-column heading, then one row per lunation;
// returns false once ProgressStep declines.
bool WriteLunarTable(ReportFile& file, double firstLunation, int32_t months, const std::string& title) {
    YermEraRecord& record = YermCalendarRecord();
    // The displayed lunation number minus LunationOffset is the count the Yerm record is filled
    // from.
    LunationToYermRecord(record, firstLunation - LunationOffset);
    file.WriteLine(file.Field(YermTitlesOf(record).toolTip));
    file.WriteLine(file.Field(record.Description));
    file.WriteLine("");
    std::vector<ReportCell> head;
    for (const char* name : {"Month#", "Lunation", "Yerm Date", "New Moon", "Node", "First New Crescent",
                             "After Sunset", "Cres Azimuth", "First Quarter", "Full Moon", "Node", "Last Quarter",
                             "Last Old Crescent", "Before Sunrise", "Cres Azimuth", "Duration >29d"})
        head.emplace_back(name);
    file.WriteRow(head);

    const int32_t l0 = ToInt32(firstLunation);
    // l0 = 1300 and months = 12 give lunations 1300 to 1311; months of zero or less give no rows.
    const int32_t l1 = l0 + months - 1;
    file.ProgressSetup(l0, l1, title);
    // Only the first new moon is looked up by index; each later one is found from the one before.
    double n = NthNewMoon(ToInt32(firstLunation - LunationOffset + 24724));
    int32_t count = 0;
    std::vector<ReportCell> row;
    for (int32_t l = l0; l <= l1; ++l) {
        if (!file.ProgressStep(l - l0)) return false;
        ++count;
        // Searching from 29 days after n passes n itself, so this finds the new moon that ends
        // this row's lunation and starts the next row.
        const double next = NewMoonAfter(n + 29);
        row.clear();
        row.push_back(Bare(std::to_string(count)));
        row.push_back(Bare(std::to_string(l)));
        LunationToYermRecord(record, static_cast<double>(l) - LunationOffset);
        row.emplace_back(YermDateString(record));
        row.push_back(Bare(AstroEvent(n)));
        row.emplace_back(NodeText(Longitude(n), AscendingNode(n, false), kNewMoonNodeLimit));
        // The first crescent after this new moon, and further on the last old crescent before the
        // next one, both fall inside the same lunation.
        AddCrescent(row, FirstCrescentAfterNewMoon(UniversalToStandard(n)), true);
        // The full moon is kept so that its node distance is checked against the smaller
        // lunar-eclipse limit.
        const double full = PhaseAfter(n, 180);
        row.push_back(Bare(AstroEvent(PhaseAfter(n, 90))));
        row.push_back(Bare(AstroEvent(full)));
        row.emplace_back(NodeText(Longitude(full), AscendingNode(full, false), kFullMoonNodeLimit));
        row.push_back(Bare(AstroEvent(PhaseAfter(n, 270))));
        AddCrescent(row, LastOldCrescentBeforeNewMoon(UniversalToStandard(next)), false);
        // The lunation's length beyond 29 days, hh:mm:ss, unquoted so a spreadsheet reads a time.
        row.push_back(Bare(TimeString(next - n, 0, false)));
        file.WriteRow(row);
        // Carrying next forward means each new moon is searched for only once.
        n = next;
    }
    return true;
}

// The order matches the heading columns, from the point after the South Solstice round to the
// South Solstice itself.
constexpr double kSolarLongitudes[8] = {315, 0, 45, 90, 135, 180, 225, 270};

std::string DeclinationText(double moment) {
    // Rounded to the nearest arcminute: 23.4392° is 1406.35', which becomes 1406', written 23°26'
    // N; zero gets no letter.
    const double d = RoundHalfEven(SolarDeclination(moment) * 60) / 60;
    return AngleToDMString(std::fabs(d)) + (d > 0 ? " N" : d < 0 ? " S" : "");
}

void WriteSolarHead(ReportFile& file, bool olympiads) {
    std::vector<ReportCell> head;
    for (const char* name : {"Year", "SS+45\xc2\xb0 = 315\xc2\xb0", "NE = 0\xc2\xb0", "NE+Full Moon",
                             "NE+45\xc2\xb0 = 45\xc2\xb0", "NS = 90\xc2\xb0", "NS+Full Moon"})
        head.emplace_back(name);
    if (olympiads) {
        head.emplace_back("Olympiad");
        head.emplace_back("2nd Full Moon");
    }
    for (const char* name : {"NS+45\xc2\xb0 = 135\xc2\xb0", "SE = 180\xc2\xb0", "SE+Full Moon",
                             "SE+45\xc2\xb0 = 225\xc2\xb0", "SS = 270\xc2\xb0", "SS+Full Moon"})
        head.emplace_back(name);
    file.WriteRow(head);
}

// One year's row: declinations (first pass) or moments with the full moons (second pass).
std::vector<ReportCell> SolarRow(int32_t year, bool moments, bool olympiads) {
    std::vector<ReportCell> row;
    row.push_back(Bare(std::to_string(year)));
    const double jan1 = GregorianToFixed(year, 1, 1);
    for (const double longitude : kSolarLongitudes) {
        const double t = SolarLongitudeAfter(jan1, longitude);
        const bool cardinal = std::fmod(longitude, 90) == 0;
        double fullMoon = 0;
        if (moments) {
            row.push_back(Bare(AstroEvent(t)));
            if (cardinal) {
                fullMoon = PhaseAfter(t, 180);
                row.push_back(Bare(AstroEvent(fullMoon)));
            }
        } else {
            row.emplace_back(DeclinationText(t));
            if (cardinal) row.push_back(Bare(""));
        }
        // The olympiad cells follow the North Solstice full moon, as in the heading.
        if (longitude == 90 && olympiads) {
            row.emplace_back(YearToOlympiadString(year));
            // Searching from one day after the first full moon passes it, so this finds the next
            // full moon; in the declination pass the cell stays empty.
            row.push_back(Bare(moments ? AstroEvent(PhaseAfter(fullMoon + 1, 180)) : ""));
        }
    }
    return row;
}

bool WriteSolarTable(ReportFile& file, int32_t y0, int32_t y1, bool olympiads, const std::string& title) {
    file.WriteLine(file.Field("NE = Northward Equinox, NS = North Solstice, SE = Southward Equinox, SS = South Solstice."));
    file.WriteLine(file.Field(
        "Each equinox and solstice marks the mid-point of its respective season, from a solar insolation perspective."));
    file.WriteLine("");
    std::string note = "Gregorian years";
    // A start year below 1 means the range includes year zero.
    if (y0 < 1) note += ", including year zero";
    if (olympiads && y0 <= 394)
        note += ". Ancient Olympiad start set to Julian year " + std::to_string(std::abs(OlympiadStart)) + " BC";
    file.WriteLine(file.Field(note + ". Solar Declinations for start and end years:"));
    WriteSolarHead(file, olympiads);
    // The first pass writes declinations only for the start and end years, ahead of the per-year
    // table.
    file.WriteRow(SolarRow(y0, false, olympiads));
    file.WriteRow(SolarRow(y1, false, olympiads));
    file.WriteLine("");
    WriteSolarHead(file, olympiads);
    file.ProgressSetup(y0, y1, title);
    for (int32_t y = y0; y <= y1; ++y) {
        if (!file.ProgressStep(y - y0)) return false;
        file.WriteRow(SolarRow(y, true, olympiads));
    }
    return true;
}

}  // namespace

std::string AstroEvent(double moment) {
    const double x = JulianDayNumbering() ? moment - JDEpoch : UniversalToStandard(moment);
    // Rounded to whole seconds half-even: 0.50000579 days is 43200.5 s, which becomes 43200 s,
    // written 0.5.
    return NumberText(RoundHalfEven(x * 86400) / 86400);
}

double NodeSeparation(double moonLongitude, double nodeLongitude) {
    // The result lies in (-180, 180]: with the moon at 10 and the node at 350 it is 20, and with
    // the moon at 350 and the node at 10 it is -20.
    const double d = Modulo(moonLongitude - nodeLongitude, 360);
    return d > 180 ? d - 360 : d;
}

std::string NodeText(double moonLongitude, double ascendingNode, double limit) {
    const double descendingNode = Modulo(ascendingNode + 180, 360);
    // The ascending node is tried first; the first node within the limit gives, for example, "D -
    // 3°12'", and an empty string means neither node is within it.
    for (const auto& [letter, node] : {std::pair{"A", ascendingNode}, std::pair{"D", descendingNode}}) {
        const double s = NodeSeparation(moonLongitude, node);
        if (std::fabs(s) <= limit) return std::string(letter) + (s >= 0 ? " + " : " - ") + AngleToDMString(std::fabs(s));
    }
    return {};
}

bool AstroEvents(const std::string& description, int32_t months) {
    // In the lunar case months counts lunations; in the solar case it counts years.
    const bool lunar = description.find("months") != std::string::npos;
    std::string title;
    double firstLunation = 0;
    int32_t y0 = 0;
    int32_t y1 = 0;
    bool olympiads = false;
    if (lunar) {
        // Starts from the lunation nearest the current moment, shifted by LunationOffset to the
        // displayed numbering.
        firstLunation = RoundHalfEven(MomentToLunation(CurrentMoment)) + LunationOffset;
        title = CurrentLocation.ShortName + " Lunar Events from " + LunationName + " Lunation " +
                NumberText(firstLunation) + " to " + NumberText(firstLunation + months - 1);
    } else {
        y0 = FixedToGregorian(CurrentMoment, false).Year;
        // At least two years: months = 1 gives y0 to y0 + 1.
        y1 = y0 + std::max(months, 2) - 1;
        title = CurrentLocation.ShortName + " Solar Events from Year " + std::to_string(y0) + " to " +
                std::to_string(y1);
        // Olympiad columns appear when the range reaches from OlympiadStart up to 394, or when it
        // reaches 1896.
        olympiads = (y1 >= OlympiadStart && y0 <= 394) || y1 >= 1896;
    }
    const std::string path = SaveAsDialog("", kFilter, title, true, "");
    // An empty path means the dialog gave no file, and nothing is written.
    if (path.empty()) return false;
    ReportFile file(path, true);
    if (!file.Open()) return false;

    std::string heading = description;
    if (lunar) {
        heading = "Lunar Events: " + description;
        file.WriteLine(file.Field(heading));
    } else {
        // SpacedNumber gives no leading blank for a negative year: y0 = -3 and y1 = 5 write "Solar
        // Events from Year-3 to 5 ".
        file.WriteLine(file.Field("Solar Events from Year" + SpacedNumber(y0) + "to" + SpacedNumber(y1)));
    }
    file.WriteLine("");
    // The from-1900 test uses the lunation number for the lunar table and the start year for the
    // solar table.
    WriteCommonHead(file, lunar ? firstLunation >= LunationOffset - 1237 : y0 >= 1900, lunar);
    if (lunar)
        WriteLunarTable(file, firstLunation, months, title);
    else
        WriteSolarTable(file, y0, y1, olympiads, title);
    // FinishReport runs whether or not the table stopped early at a declined ProgressStep.
    return file.FinishReport(heading, true, "");
}

}  // namespace orv::lunar
