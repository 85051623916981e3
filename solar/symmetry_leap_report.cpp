/*
 * Writes the leap-year report of the active Symmetry rule, or of the Persian calendar, to a web
 * page or a text file. The report has a heading with the rule and, for a cycle rule, its mean
 * year; then the cycle's leap intervals grouped into sub-cycles, or its leap pattern; then the
 * leap years themselves. LeapYears memoises the chosen leap test so the bold and colour rules can
 * ask for the same years again. Lines gathers pieces into lines: End writes a line as collected,
 * and EndText writes it as cells in a text file. SymGroupIntervals and ReduceIntervals turn the
 * gaps between leap years into the printed groupings.
 */
#include "solar/symmetry_leap_report.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/numeric.h"
#include "foundation/report_writer.h"
#include "foundation/time_text.h"
#include "platform/platform.h"
#include "solar/persian.h"
#include "solar/solar_state.h"
#include "solar/symmetry_dates.h"
#include "solar/symmetry_info.h"
#include "solar/symmetry_rules.h"
#include "solar/symmetry_texts.h"

namespace orv {

namespace {

constexpr const char* kCrLf = "\r\n";

// The text of a number as the report prints it.
std::string Num(double x) { return NumberText(x); }

// What the report lists: the leap test of a year, memoised for the run (a new-year rule's test
// asks for two new years, and the bold and colour rules ask for the same years again).
class LeapYears {
public:
    explicit LeapYears(std::function<bool(int32_t)> test) : test_(std::move(test)) {}
    // Each year is tested once; a repeat returns the stored answer.
    bool operator()(int32_t y) {
        const auto it = memo_.find(y);
        if (it != memo_.end()) return it->second;
        const bool leap = test_(y);
        memo_.emplace(y, leap);
        return leap;
    }

private:
    std::function<bool(int32_t)> test_;
    std::unordered_map<int32_t, bool> memo_;
};

// The Symmetry leap test with the new years memoised.
std::function<bool(int32_t)> SymmetryLeapTest() {
    // The map is held by a shared pointer, so every copy of the returned function uses the same
    // memo.
    auto newYears = std::make_shared<std::unordered_map<int32_t, double>>();
    return [newYears](int32_t y) {
        // A cycle rule with a nonzero offset is answered directly. Any other rule counts a year as
        // leap when its new years lie more than 364 days apart.
        if (isSymCycleRule(SymLeapRule) && SymRule.Koffset != 0) return isSymLeapYear(y);
        const auto newYear = [&](int32_t year) {
            const auto it = newYears->find(year);
            if (it != newYears->end()) return it->second;
            const double n = SymNewYear(year, false);
            newYears->emplace(year, n);
            return n;
        };
        return newYear(y + 1) - newYear(y) > 364;
    };
}

// The Persian leap test with the new years (an astronomical search each) memoised.
std::function<bool(int32_t)> PersianLeapTest() {
    auto newYears = std::make_shared<std::unordered_map<int32_t, double>>();
    return [newYears](int32_t y) {
        const auto newYear = [&](int32_t year) {
            const auto it = newYears->find(year);
            if (it != newYears->end()) return it->second;
            const double n = persian::Norouz(year);
            newYears->emplace(year, n);
            return n;
        };
        // A Persian leap year has 366 days, so a gap above 365 days marks it.
        return newYear(y + 1) - newYear(y) > 365;
    };
}

// Collects a report's lines; a line ends where the report writes a line break.
class Lines {
public:
    explicit Lines(ReportFile& file) : file_(file) {}
    Lines& operator<<(const std::string& piece) {
        line_ += piece;
        return *this;
    }
    // Ends a line of markup or a bare number, written as collected.
    void End() {
        file_.WriteLine(line_);
        line_.clear();
    }
    // Ends a line of text. A web page takes it as collected; a text file takes it as one cell (in
    // quotes in a comma-separated file), a cell for each line where the text holds line breaks.
    void EndText() {
        if (file_.IsHtml()) {
            End();
            return;
        }
        size_t from = 0;
        // Each CR LF splits the line, so "a\r\nb" is written as the two cells a and b.
        for (size_t at = line_.find(kCrLf); at != std::string::npos; at = line_.find(kCrLf, from)) {
            WriteCell(line_.substr(from, at - from));
            from = at + 2;
        }
        WriteCell(line_.substr(from));
        line_.clear();
    }
    bool Empty() const { return line_.empty(); }

private:
    // An empty piece is written as an empty line rather than passed through Field.
    void WriteCell(const std::string& text) { file_.WriteLine(text.empty() ? text : file_.Field(text)); }

    ReportFile& file_;
    std::string line_;
};

// Replacements run longest first, so QQKQQ becomes 79 before QKQ or QK can take part of it. A lone
// KQ or QK keeps a parenthesis on its outer side, so "KQ QK" becomes "28)+(28".
std::string ToPlusGroups(std::string s) {
    ReplaceAll(s, "QQKQQ", "79");
    ReplaceAll(s, "QKQ", "45");
    ReplaceAll(s, "KQ", "28)");
    ReplaceAll(s, "QK", "(28");
    ReplaceAll(s, " ", "+");
    return s;
}

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Writes 11 as K and 17 as Q, then repeatedly peels a group off the front and its mirror off the
// back. A front starting QK takes QKQ, one starting KQ takes KQ with QK at the back, and any other
// front takes QQKQQ. For example, QKQQKQ gives QKQ at each end and the result "45+45". A leftover
// of two letters is kept as letters; a longer one is written as the sum of its years.
std::string SymGroupIntervals(std::string& intervals) {
    std::string text = intervals;
    ReplaceAll(text, "11", "K");
    ReplaceAll(text, "17", "Q");
    ReplaceAll(text, " ", "");
    std::string left;
    std::string right;
    while (text.size() >= 3) {
        std::string pattern = "QQKQQ";
        if (text.compare(0, 2, "QK") == 0) pattern = "QKQ";
        if (text.compare(0, 2, "KQ") == 0) pattern = "KQ";
        const std::string mirror = pattern == "KQ" ? "QK" : pattern;
        // Both ends need room for their own group; a text too short for a pair stays as the
        // middle.
        if (text.size() < 2 * pattern.size()) break;
        const bool begins = text.compare(0, pattern.size(), pattern) == 0;
        const bool ends = text.compare(text.size() - mirror.size(), mirror.size(), mirror) == 0;
        // A front or back that does not match beeps and stops the peeling, and the rest is summed
        // as the middle.
        if (!begins || !ends) {
            platform().Beep();
            break;
        }
        // Left groups are appended and right groups are prepended, so the result keeps the order
        // of the cycle.
        left += (left.empty() ? "" : " ") + pattern;
        right = mirror + (right.empty() ? "" : " " + right);
        text = text.substr(pattern.size(), text.size() - pattern.size() - mirror.size());
    }
    std::string grouped;
    if (text.empty()) {
        grouped = left + " " + right;
    } else if (text.size() == 2) {
        grouped = left + " " + text + " " + right;
    } else {
        int32_t total = 0;
        for (const char c : text) total += c == 'K' ? 11 : c == 'Q' ? 17 : 0;
        grouped = left.empty() ? std::to_string(total) : left + " " + std::to_string(total) + " " + right;
    }
    return ToPlusGroups(grouped);
}

// Only the parenthesised groups are kept, and runs of equal neighbours become a count times the
// group. For example, (6+5) + (6+5) + (6+6+5) gives 2*(6+5) + (6+6+5). With no parenthesis the
// text is returned as given.
std::string ReduceIntervals(std::string& s, bool html) {
    std::vector<std::string> groups;
    for (size_t open = s.find('('); open != std::string::npos;) {
        const size_t close = s.find(')', open);
        if (close == std::string::npos) break;
        groups.push_back(s.substr(open, close - open + 1));
        open = s.find('(', close);
    }
    if (groups.empty()) return s;
    const std::string times = html ? "&times;" : "*";
    std::string result;
    for (size_t i = 0; i < groups.size();) {
        size_t j = i + 1;
        while (j < groups.size() && groups[j] == groups[i]) ++j;
        if (!result.empty()) result += " + ";
        result += j - i == 1 ? groups[i] : std::to_string(j - i) + times + groups[i];
        i = j;
    }
    return result;
}

// The window title is cut after its first closing parenthesis, or kept whole if it has none.
std::string LeapReportTitle(int16_t whatType) {
    if (whatType == kLeapReportPersian) return std::string(persian::kPersianCaption) + " Leap Years";
    const std::string title = SymWindowTitle();
    const size_t close = title.find(')');
    return (close == std::string::npos ? title : title.substr(0, close + 1)) + " Leap Years";
}

void ReportLeapYears(int32_t start, int16_t whatType) {
    const bool persian = whatType == kLeapReportPersian;
    const std::string& key = SymLeapRule;
    const bool slash = !persian && isSymCycleRule(key);
    const bool iso = !persian && key.find("ISO") != std::string::npos;
    const bool hasCycle = slash || iso;
    const bool symmetric = slash;
    const SymLeapRuleValues v = SymRule;
    const double l = v.CycleLeapYears;
    const double c = v.CycleYears;
    const double k = v.Koffset;
    const int32_t cycle = ToInt32(c);

    // The range and the leap years per column.
    int32_t first = start;
    int32_t last = start + 3000;
    int32_t perColumn = 44;
    if (persian) {
        last = start + 2966;
        perColumn = 48;
    } else if (hasCycle) {
        // A cycle rule starts at the first year of the cycle holding start and spans 14 cycles (12
        // when C exceeds 1000), one column per cycle. For C=293 and start 2024, first is 1759 and
        // last is 1759+14*293=5861.
        first = ToInt32(start - AMod(start, c) + 1);
        last = first + cycle * (c > 1000 ? 12 : 14);
        perColumn = ToInt32(l);
    }
    // The middle years: an even cycle has two central years (C=62 gives 31 and 32); an odd one has
    // the single year Koffset+1.
    const int32_t m1 = cycle % 2 == 0 ? cycle / 2 : ToInt32(k) + 1;
    const int32_t m2 = cycle % 2 == 0 ? cycle / 2 + 1 : ToInt32(k) + 1;

    // The label of the selected list item is used when SymLeapIndex is in range; otherwise the
    // rule key itself.
    const std::string itemText =
        SymLeapIndex >= 0 && SymLeapIndex < static_cast<int16_t>(SymControls.LeapChoice.size())
            ? SymControls.LeapChoice[static_cast<size_t>(SymLeapIndex)]
            : key;
    const std::string title = LeapReportTitle(whatType);

    const std::string path = SaveAsDialog("", "", title, true, "");
    // A cancelled dialog, or a file that does not open, ends the report with nothing written.
    if (path.empty()) return;
    ReportFile file(path);
    if (!file.Open()) return;
    const bool html = file.IsHtml();
    const std::string br = html ? "<br>" : "";
    const std::string italic = html ? "<i>" : "";
    const std::string italicEnd = html ? "</i>" : "";
    const std::string desc = persian ? "If northward equinox occurs before local apparent noon at 52.5\xC2\xB0" "E that day is " +
                                           italic + "Norouz" + italicEnd + ", otherwise next day is " + italic +
                                           "Norouz" + italicEnd + "."
                                     : "Selected Leap Rule: " + (html ? HtmlEscape(itemText) : itemText);
    LeapYears leap(persian ? PersianLeapTest() : SymmetryLeapTest());

    // The mean year of the cycle.
    std::string meanLine;
    if (hasCycle) {
        const std::string e = html ? "&equiv;" : "==";
        // For an excess of 71/293 the mean year is (365*293+71)/293 = 107016/293 days. The minutes
        // are the excess floored to whole minutes (0.2423208*1440 = 348.9, so 5h 48m). The sign
        // before the decimal is the equivalence sign only when the excess has at most seven
        // decimals.
        int32_t num = ToInt32(365 * v.ExcessDenominator + v.ExcessNumerator);
        int32_t den = ToInt32(v.ExcessDenominator);
        const double rounded = RoundPlaces(v.ExcessFraction, 7);
        meanLine = "Leap Cycle Mean Year " + e + " " + FractionString(num, den, false, html, false) + " days " + e +
                   " 365 days " + TimeString(Floor(v.ExcessFraction * 1440) / 1440, 4, false) + " " +
                   SymExcessSecondsText(html) + "s " + (v.ExcessFraction == rounded ? e : (html ? "&asymp;" : "=~")) +
                   " " + Num(RoundPlaces(365 + v.ExcessFraction, 7)) + " days.";
    }

    Lines out(file);
    if (html) {
        file.WriteHtmlHeader(title, title, true, 0, "");
        out << "<p><b><FONT SIZE=\"+2\">" << HtmlEscape(title) << "</FONT></b><br>";
        out.End();
        // Trailing spaces of the description are dropped before the closing tag.
        out << "<b>" << desc.substr(0, desc.find_last_not_of(' ') + 1) << "</b><br>";
        out.End();
        if (!persian) {
            if (!meanLine.empty()) {
                out << meanLine << "<br>";
                out.End();
            }
            out << "<b>" << LeapRuleMethod(true) << "</b><br>";
            out.End();
        }
        out << "<b>Year shown in boldface if ";
        if (persian)
            out << "5 years after prior leap. Years per 'subcycle': <font color=blue>blue = 37</FONT>, black = 33, "
                   "<font color=red>red = 29</FONT>, <font color=green>green = 24</FONT></b>.";
        else if (slash)
            out << "leap 6 years before <u>and</u> after.</b> <font color=red>Red color indicates even-numbered "
                   "year-within-cycle.</font>";
        else if (iso)
            out << "5 years after prior leap, <font color=red>red if 7 years after prior leap.</FONT></b>";
        else
            out << "5 years after prior leap. Years per 'subcycle': black = 17, <font color=red>red = 11</FONT></b>.";
        out.End();
        out << "</p>";
        out.End();
    } else {
        out << title;
        out.EndText();
        // EndText leaves the line empty, so End here writes a blank line after the title.
        out.End();
        out << desc;
        out.EndText();
        if (slash) {
            out << "(The modular inverse of " << Num(l) << " and " << Num(c) << " is " << std::to_string(v.LeapInverse)
                << ".)";
            out.EndText();
        }
        if (!meanLine.empty()) {
            out << meanLine;
            out.EndText();
        }
        if (!persian) {
            out << LeapRuleMethod(false);
            out.EndText();
        }
    }

    // The cycle: its intervals and their grouping, or its leap pattern.
    if (hasCycle && c > 0) {
        // Symmetric rules shift by Koffset: with l=52 and c=293, year i leaps when (52i+k) mod 293
        // is below 52.
        const auto leapAt = [&](double i) {
            return symmetric ? Modulo(i * l + k, c) < l : Modulo(i * l, c) < l;
        };
        std::string intervals;
        std::string pattern;
        // Long cycles are described by the gaps between their leap years. Counting from i=-10
        // finds the last leap year before year 1, so the first gap is measured from it. After a
        // leap year, i jumps five years ahead.
        if (cycle >= 63) {
            int32_t previous = 0;
            for (int32_t i = -10; i <= cycle;) {
                if (leapAt(i)) {
                    if (i > 0) intervals += std::to_string(i - previous) + " ";
                    previous = i;
                    i += 5;
                } else {
                    ++i;
                }
            }
        } else {
            // Short cycles print one digit per year. A leap before the middle ends its group with
            // a space, and one after the middle starts a group. Years m1 to m2 stand apart, in
            // bold on a web page.
            for (int32_t i = 1; i <= cycle; ++i) {
                if (i == m1) pattern += std::string(" ") + (html ? "<b>" : "");
                if (!leapAt(i))
                    pattern += "0";
                else
                    pattern += i < m1 ? "1 " : (i > m2 ? " 1" : "1");
                if (i == m2) pattern += std::string(html ? "</b>" : "") + " ";
            }
        }
        // Each line of text below ends with EndText, which quotes it in a comma-separated file.
        std::string grouping;
        bool printLength = true;
        if (cycle > 62) {
            if (html) {
                out << "<p>";
            } else {
                // In a text file, End on the empty pending line writes a blank line before the
                // intervals.
                out.End();
            }
            out << "Leap year intervals match sub-cycle patterns of (";
            if (!symmetric) {
                out << "6+6+5) = 17 or (6+5) = 11" << " years, which group to:" << br;
                out.EndText();
            }
        }
        if (symmetric && cycle > 62) {
            // 17 is replaced first, because "5 6 6" begins with "5 6".
            ReplaceAll(intervals, "5 6 6", "17");
            ReplaceAll(intervals, "5 6", "11");
            grouping = SymGroupIntervals(intervals);
            // When the grouping holds 141, the line break falls after "which symmetrically" rather
            // than after "years,".
            const bool h141 = grouping.find("141") != std::string::npos;
            out << "5+6+6) = 17 or (5+6) = 11 years,";
            if (!h141) {
                out << br;
                out.EndText();
            }
            out << (h141 ? " " : "") << "which symmetrically";
            if (h141) {
                out << br;
                out.EndText();
            } else {
                out << " ";
            }
            out << "group to ";
            if (grouping.find("28") != std::string::npos) out << "11+17=28) or 17+11=(28, or ";
            out << "17+11+17 = 45";
            if (grouping.find("79") != std::string::npos) out << ", or 17+17+11+17+17 = 79";
            if (h141) out << ", or 17+17+11 +17+17+17+ 11+17+17 = 141";
            out << " years." << br;
            out.EndText();
            out << "The symmetrical grouping for this cycle is: " << (html && grouping.size() > 60 ? "<br><small>" : "")
                << grouping;
        } else if (symmetric) {
            if (html) out << "<p>";
            out << "Leap pattern: " << pattern << " (0=non-leap, 1=leap).";
            printLength = false;
        } else {
            // Sub-cycles of sub-cycles, level by level, until one kind of total occurs once.
            std::string list = intervals;
            size_t previousLength = 0;
            // Each level turns the list into its sub-cycle totals. A level whose input list is
            // already empty prints its totals bare and ends the loop; at most 20 levels are
            // printed.
            for (int level = 0; level < 20; ++level) {
                std::string r = SubcyclesFromIntervals(list);
                std::string t = Trimmed(r);
                ReplaceAll(t, " ", "+");
                const bool emptied = list.empty();
                if (!emptied) {
                    t = "(" + t + ")";
                    ReplaceAll(t, "+++", ") + (");
                    t = ReduceIntervals(t, html);
                }
                // Levels join on one line while the previous piece is under 51 characters.
                // Otherwise a new line starts; in a text file it is a new cell that begins with an
                // apostrophe before "= ".
                if (level > 0 && previousLength < 51) {
                    out << " " << "= ";
                } else if (level > 0) {
                    if (html) {
                        out << "<br>";
                    } else {
                        out.EndText();
                        out << "'";
                    }
                    out << "= ";
                }
                out << t;
                previousLength = t.size();
                if (emptied) break;
                list = r;
            }
        }
        // The closing small tag matches the one opened for groupings longer than 60 characters.
        if (printLength) out << " = " << Num(c) << " years." << (html && grouping.size() > 60 ? "</small>" : "");
        if (symmetric && cycle % 2 == 0) {
            // The sentence ends the cycle section's text; a web page closes its paragraph below it.
            if (html) {
                out << "<br>";
            } else {
                out.EndText();
            }
            // Whether the first middle year leaps decides the wording; the second is then named
            // the opposite.
            const bool middleLeap = leap(m1);
            out << "This even-length cycle is symmetrical except for its middle two years: the " << OrdinalNumber(m1)
                << " is " << (middleLeap ? "" : "non-") << "leap, but " << OrdinalNumber(m2)
                << (middleLeap ? " non-" : " ") << "leap.";
            if (html) out.End();
        }
        if (html) out << "</p>";
        out.EndText();
    }

    // The leap years.
    const auto boldAndColour = [&](int32_t y, bool& bold, std::string& colour) {
        colour.clear();
        if (persian) {
            bold = leap(y - 5);
            if (bold) {
                if (leap(y - 37))
                    colour = "blue";
                else if (!leap(y - 33))
                    colour = leap(y - 29) ? "red" : "green";
            }
        } else if (iso) {
            // Under ISO rules, a leap seven years after the previous leap is red and also bold.
            if (leap(y - 7)) colour = "red";
            bold = !colour.empty() || leap(y - 5);
        } else if (slash) {
            bold = leap(y - 6) && leap(y + 6);
            // Year-within-cycle comes from AMod, so it runs from 1 to C and the first year of a
            // cycle is odd.
            if (ToInt32(AMod(y, c)) % 2 == 0) colour = "red";
        } else {
            bold = leap(y - 5);
            // Red marks a bold year whose earlier leap years lie 11 years back but not 17.
            if (bold && !leap(y - 17) && leap(y - 11)) colour = "red";
        }
    };
    // After a leap year the next is at least five (Persian: four) years later.
    const int32_t skip = persian ? 4 : 5;
    file.ProgressSetup(first, last, title);
    if (!html) {
        out.End();
        for (int32_t y = first; y <= last;) {
            // A false ProgressStep stops the list; the report is still finished below.
            if (!file.ProgressStep(y - first)) break;
            if (leap(y)) {
                out << std::to_string(y);
                out.End();
                y += skip;
            } else {
                ++y;
            }
        }
    } else {
        out << "<table border=1 cellpadding=6 cellspacing=0 "
               "style=\"border-style:solid;border-collapse:collapse;border-color:silver;\">";
        out.End();
        out << "<tr align=center VALIGN=TOP><td align=right>";
        if (hasCycle) {
            out << "<FONT COLOR=SILVER>";
            out.End();
            // Row numbers count leap years within a cycle. Under a slash rule the middle row is
            // bold, and for an even count the one after it too: l=52 gives rows 26 and 27.
            const int32_t middle = ToInt32(Ceiling(l / 2));
            const bool evenL = ToInt32(l) % 2 == 0;
            for (int32_t j = 1; j <= perColumn; ++j) {
                if (slash && (j == middle || (evenL && j == middle + 1)))
                    out << "<b>" << std::to_string(j) << ":</b>";
                else
                    out << std::to_string(j) << ")";
                if (j < perColumn) {
                    out << "<br>";
                    out.End();
                }
            }
            out << "</FONT></td>";
            out.End();
            // This opening cell stays in the pending line, so the Empty check below keeps the
            // first year from opening another.
            out << "<td align=right>";
        }
        // Years 1 to C first when the range begins later, then the range.
        int32_t y = hasCycle && first > 1 ? 1 : first;
        bool inPrefix = y != first;
        int32_t inColumn = 0;
        bool cancelled = false;
        for (;;) {
            if (inPrefix && y > cycle) {
                y = first;
                inPrefix = false;
            }
            // Past last, the loop goes on only until the current column is complete.
            if (!inPrefix && y > last && inColumn == 0) break;
            if (!inPrefix && y <= last && !file.ProgressStep(y - first)) {
                cancelled = true;
                break;
            }
            if (!leap(y)) {
                ++y;
                continue;
            }
            bool bold = false;
            std::string colour;
            boldAndColour(y, bold, colour);
            // A new column opens only when nothing is pending; this holds after a closed column or
            // at the start of the listing.
            if (inColumn == 0 && out.Empty()) out << "<td align=right>";
            if (!colour.empty()) out << "<font color=" << colour << ">";
            if (bold) out << "<b>";
            out << std::to_string(y);
            if (bold) out << "</b>";
            if (!colour.empty()) out << "</FONT>";
            ++inColumn;
            if (inColumn == perColumn) {
                out << "</td>";
                inColumn = 0;
            } else {
                out << "<br>";
            }
            out.End();
            y += skip;
        }
        // A cancel can leave a partly built cell in the pending line; it is written before the
        // table closes.
        if (cancelled && !out.Empty()) out.End();
        out << "</tr></table>";
        out.End();
    }
    file.FinishReport(title, true, "");
}

}  // namespace orv
