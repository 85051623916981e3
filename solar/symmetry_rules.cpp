/*
 * Manages the Symmetry leap-rule list and the values of the chosen rule, kept in the shared
 * SymControls, SymRule, SymLeapRule and SymStartWeekday. InitLeapChoices fills the list, and
 * SelectLeapChoice with LeapChoice_Click turns a selection into a rule key and its cycle values.
 * SetKoffset, SetEvenCycleMode and SetStartWeekday keep the K offset in step with the start
 * weekday and the even-cycle option. The quarter structure and the leap-week placement flags are
 * set here too, and changes reach the window through hooks, which are skipped while updates are
 * suspended.
 */
#include "solar/symmetry_rules.h"

#include <array>
#include <charconv>
#include <cmath>

#include "foundation/day_numbering.h"
#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "solar/solar_state.h"

namespace orv {

// One hook table for the program's lifetime, built on first use.
SymmetryHooks& SymHooks() {
    static SymmetryHooks hooks;
    return hooks;
}

namespace {

// The leap-rule list in its order; items 10 to 32 only with the Experiment box checked. The
// "ISO" and "ISOalt" texts are rewritten for the start weekday as soon as they are added.
constexpr std::array<const char*, kSymLeapItemCount> kLeapItems = {
    "52/293 = 52 symmetrically spread leap years per 293 year cycle",
    "93/524 = 93 symmetrically spread leap years per 524 year cycle",
    "LANEY = Linear Approximation to Northward Equinoctial year",
    "",
    "69/389 = 69 symmetrically spread leap years per 389 year cycle",
    "58/327 = 58 symmetrically spread leap years per 327 year cycle",
    "LANSY = Linear Approximation to North Solstitial year",
    "",
    "ISO",
    "ISOalt",
    "71/400 = Gregorian mean year, but leap years uniformly spread",
    "41/231 = Dee mean year, with symmetrically spread leap years",
    "320/1803 = 320 symmetric spread leap years per 1803 year cycle",
    "145/817 = 145 symmetrically spread leap years per 817 year cycle",
    "167/941 = 167 symmetrically spread leap years per 941 year cycle",
    "115/648 = 115 symmetrically spread leap years per 648 year cycle",
    "63/355 = 63 symmetrically spread leap years per 355 year cycle",
    "137/772 = 137 symmetrically spread leap years per 772 year cycle",
    "559/3150 = Revised Julian mean year, uniformly spread leap years",
    "74/417 = 74 symmetrically spread leap years per 417 year cycle",
    "159/896 = symmetrical Bonavian 159 leap years per 896 years",
    "",
    "LASEY = Linear Approximation to Southward Equinoctial year",
    "11/62 = 11 symmetrically spread leap years per 62 year cycle",
    "",
    "LASSY = Linear Approximation to South Solstitial year",
    "30/169 = 30 symmetrically spread leap years per 169 year cycle",
    "",
    "BNY = Besselian New Year at 280\xC2\xB0 solar longitude",
    "LABY = Linear Approximation to Besselian year",
    "",
    "MOY = Mean Orbital Year",
    "RAY = Rotation-Adjusted Year",
};

// The quarter structures with the captions of the two layout buttons.
struct QuarterStructure {
    const char* name;
    const char* zur454;
    const char* sym010;
};
// Each structure's captions in the two layouts; the long month comes first, second or third.
constexpr std::array<QuarterStructure, 3> kStructures = {{
    {"LSS", "5+4+4", "31+30+30"},
    {"SLS", "4+5+4", "30+31+30"},
    {"SSL", "4+4+5", "30+30+31"},
}};

// Only an exact match counts; an unknown name gives nullptr, which the caption functions turn into
// an empty text.
const QuarterStructure* FindStructure(const std::string& s) {
    for (const QuarterStructure& q : kStructures)
        if (s == q.name) return &q;
    return nullptr;
}

// A prefix test, so that FindSymLeapRule matches a bare key such as "52/293" to its full list
// text.
bool BeginsWith(const std::string& text, const std::string& key) { return text.compare(0, key.size(), key) == 0; }

int16_t ItemCount() { return static_cast<int16_t>(SymControls.LeapChoice.size()); }

// The start weekday of the list's selection; an index outside the list gives Monday.
int16_t StartOnIndex() {
    const int16_t w = SymControls.SymStartOnIndex;
    return w >= 0 && w <= 6 ? w : int16_t{1};
}

// K of a cycle of C years with the even-cycle option: (C - 1) / 2 for an odd C, else C / 2, or
// C / 2 - 1 when the option asks for the leap year after the middle.
int16_t MiddleK(double c) {
    // The value is rounded first: 293 gives K = 146, and 400 gives 200, or 199 with the option.
    const double whole = RoundHalfEven(c);
    if (Modulo(whole, 2) != 0) return ToInt16((whole - 1) / 2);
    return ToInt16(SymControls.SymEvenCycleUseAltK ? whole / 2 - 1 : whole / 2);
}

// L and C of a key "L/C"; false when the key is not two positive whole numbers with L < C.
bool ParseCycle(const std::string& key, double& l, double& c) {
    const size_t slash = key.find('/');
    if (slash == std::string::npos) return false;
    int32_t lv = 0;
    int32_t cv = 0;
    const char* begin = key.data();
    const char* end = begin + key.size();
    const auto r1 = std::from_chars(begin, begin + slash, lv);
    const auto r2 = std::from_chars(begin + slash + 1, end, cv);
    // Each number must fill its part exactly, so "52/293x" or " 52/293" fails; from_chars skips no
    // spaces.
    if (r1.ec != std::errc() || r1.ptr != begin + slash || r2.ec != std::errc() || r2.ptr != end) return false;
    // "293/52" fails L < C, and cycles longer than 100000 years are refused.
    if (lv <= 0 || cv <= lv || cv > 100000) return false;
    l = lv;
    c = cv;
    return true;
}

// The derived values of L and C, and the mean-year caption.
void SetCycleValues(double l, double c) {
    SymLeapRuleValues& v = SymRule;
    v.CycleLeapYears = l;
    v.CycleYears = c;
    // Each year has 52 weeks and a leap year a 53rd. For 52/293: 7 × 52 + 364 × 293 = 107016 days,
    // and 107016 - 365 × 293 = 71 excess days.
    v.CycleDays = 7 * l + 364 * c;
    v.MeanYear = v.CycleDays / c;
    v.ExcessDays = v.CycleDays - 365 * c;
    // ExcessDays is 7L - C, which is divisible by 7 only when C is. 159/896 gives 217/896, reduced
    // to 31/128; otherwise the fraction stays over C, as in 71/293 or 97/400.
    if (Modulo(v.ExcessDays, 7) == 0) {
        v.ExcessNumerator = v.ExcessDays / 7;
        v.ExcessDenominator = c / 7;
    } else {
        v.ExcessNumerator = v.ExcessDays;
        v.ExcessDenominator = c;
    }
    v.ExcessFraction = v.ExcessNumerator / v.ExcessDenominator;
}

// The texts of the "ISO" and "ISOalt" items for the current start weekday.
void RewriteISOItems() {
    // Outside 0 to 6 the start weekday falls back to Monday, as in StartOnIndex.
    const int32_t sw = Modulo(SymStartWeekday, 7) == SymStartWeekday ? SymStartWeekday : 1;
    const std::string w = WeekdayNames[static_cast<size_t>(sw)];
    const std::string p = " = Start on " + w + " ";
    // With a Monday start, ISOalt starts with the ISO year; from Tuesday to Thursday it starts
    // after it, and from Friday to Sunday before it.
    const char* r = sw == 1 ? "that starts" : (sw >= 2 && sw <= 4 ? "after" : "before");
    // The first item that begins with "ISO" is the ISO item, listed ahead of ISOalt. Both are
    // rewritten only when another item follows it.
    const int16_t i = FindSymLeapRule("ISO");
    if (i >= 0 && i + 1 < ItemCount()) {
        SymControls.LeapChoice[static_cast<size_t>(i)] = "ISO" + p + "closest to Gregorian" + " new year 71/400";
        SymControls.LeapChoice[static_cast<size_t>(i) + 1] = "ISOalt" + p + r + " ISO" + " new year 71/400";
    }
}

}  // namespace

// Any slash makes a key a cycle rule; ParseCycle decides whether the cycle is usable.
bool isSymCycleRule(const std::string& key) { return key.find('/') != std::string::npos; }

// Also true for "ISOalt".
bool isSymISORule(const std::string& key) { return BeginsWith(key, "ISO"); }

std::string SymLeapItemText(int16_t index) {
    // Out of range gives an empty text, which LeapChoice_Click treats like a separator.
    if (index < 0 || index >= kSymLeapItemCount) return {};
    return kLeapItems[static_cast<size_t>(index)];
}

void InitLeapChoices(bool selectFirst) {
    const bool mix = SymControls.SymSoupMix;
    SymControls.LeapChoice.clear();
    // Index -1 means no selection, so the following SetISOleapChoices or SelectLeapChoice(0) is
    // never taken for a repeat of the same item.
    SymControls.LeapChoiceIndex = -1;
    for (int16_t i = 0; i < kSymStandardLeapItems; ++i) SymControls.LeapChoice.push_back(SymLeapItemText(i));
    // When the first item is to be chosen anyway, the active rule is not chosen again before it:
    // that passing choice would show its own information box ahead of the one for "52/293".
    if (selectFirst)
        RewriteISOItems();
    else
        SetISOleapChoices();
    // The experimental items are appended after the standard ones, and only when SymSoupMix is
    // set.
    if (mix)
        for (int16_t i = kSymStandardLeapItems; i < kSymLeapItemCount; ++i)
            SymControls.LeapChoice.push_back(SymLeapItemText(i));
    if (selectFirst) SelectLeapChoice(0);
}

void SetISOleapChoices() {
    RewriteISOItems();
    if (SymControls.LeapChoiceIndex < 0) LeapChoice_Click();
}

void SelectLeapChoice(int16_t index) {
    // Selecting the item that is already selected is no click.
    if (index < 0 || index >= ItemCount() || index == SymControls.LeapChoiceIndex) return;
    SymControls.LeapChoiceIndex = index;
    LeapChoice_Click();
}

void LeapChoice_Click() {
    const int16_t selected = SymControls.LeapChoiceIndex;
    const bool inList = selected >= 0 && selected < ItemCount();
    // SymLeapIndex follows the list and is -1 when the selection is outside it.
    SymLeapIndex = inList ? selected : int16_t{-1};
    const std::string t = inList ? SymControls.LeapChoice[static_cast<size_t>(selected)] : std::string();
    if (t.empty()) {
        // A separator, or no selection: the active rule's item again (item 0 when it is not listed).
        if (ItemCount() > 0 && !SymControls.LeapChoice[0].empty()) SetSymLeapChoice(SymLeapRule);
        return;
    }
    // The key is the text before the first space: "52/293", "ISO", "LANEY".
    const std::string key = t.substr(0, t.find(' '));
    SymLeapRuleValues& v = SymRule;
    double l = 0;
    double c = 0;
    if (isSymCycleRule(key) && !ParseCycle(key, l, c)) {
        // Not a rule this list offers: the first item instead.
        if (selected != 0) SelectLeapChoice(0);
        return;
    }
    SymLeapRule = key;
    // Both are reset so that a rule without a cycle carries no offset from the previous rule; its
    // other SymRule values stay unchanged.
    v.Koffset = 0;
    v.SymmetricCycle = false;
    if (!isSymCycleRule(key) && !isSymISORule(key)) {
        // Rules such as LANEY have no fixed L/C, so no mean year is shown.
        SymControls.FixedMeanYearCaption = "(varies)";
    } else {
        if (isSymISORule(key)) {
            // The ISO rules use the Gregorian count of 71/400 with an offset for the start
            // weekday, not a symmetric cycle.
            l = 71;
            c = 400;
        } else {
            v.SymmetricCycle = true;
            v.CycleLeapYears = l;
            v.CycleYears = c;
            // Set before SetCycleValues; SetKoffset below returns it unchanged for a symmetric
            // cycle.
            v.Koffset = MiddleK(c);
        }
        SetCycleValues(l, c);
        // ISO with a Monday start: 71 + floor(2 × 400 / 7) = 71 + 114 = 185; with a Thursday
        // start: 71 + floor(-400 / 7) = 71 - 58 = 13.
        v.Koffset = SetKoffset(StartOnIndex());
        // E.g. 52/293 shows "365+71/293 days".
        SymControls.FixedMeanYearCaption =
            "365+" + NumberText(v.ExcessNumerator) + "/" + NumberText(v.ExcessDenominator) + " days";
    }
    // While updates are suspended, as during start-up, the window is not retitled and shows no
    // information box for the rule.
    if (SuspendUpdates <= 0) {
        CallHook(SymHooks().setSymTitle);
        CallHook(SymHooks().infoLeapRule);
        CallHook(Hooks().takeFocus);
    }
}

void SetSymLeapChoice(const std::string& key) {
    // A key that is not listed selects item 0; a key that is already selected changes nothing.
    const int16_t i = FindSymLeapRule(key);
    SelectLeapChoice(i >= 0 ? i : int16_t{0});
}

int16_t FindSymLeapRule(const std::string& key) {
    for (int16_t i = 0; i < ItemCount(); ++i)
        if (BeginsWith(SymControls.LeapChoice[static_cast<size_t>(i)], key)) return i;
    return -1;
}

int16_t SetKoffset(int16_t startWeekday) {
    SymLeapRuleValues& v = SymRule;
    if (v.SymmetricCycle) {
        // For a symmetric cycle only the modular inverse of L modulo C is refreshed, e.g. of 52
        // modulo 293; the offset stays the middle K.
        v.LeapInverse = ToInt16(ModInverse(ToInt32(v.CycleLeapYears), ToInt32(v.CycleYears)));
        return v.Koffset;
    }
    v.LeapInverse = 0;
    // For start weekday w, other rules (the ISO ones) get L + floor(((4 - w) mod 7 - 1) × C / 7).
    return ToInt16(v.CycleLeapYears + Floor((Modulo(4 - startWeekday, 7) - 1) * v.CycleYears / 7));
}

void SetEvenCycleMode(bool useLeapNonLeap) {
    // The option is stored even for an odd cycle, and MiddleK reads it next time; only an even
    // cycle changes the current K at once.
    SymControls.SymEvenCycleUseAltK = !useLeapNonLeap;
    const double c = RoundHalfEven(SymRule.CycleYears);
    if (Modulo(c, 2) != 0) return;
    SymRule.Koffset = ToInt16(SymControls.SymEvenCycleUseAltK ? c / 2 - 1 : c / 2);
    CallHook(Hooks().updateStatus);
}

void SetStartWeekday() {
    SymControls.SymStartOnIndex = StartOnIndex();
    SymStartWeekday = SymControls.SymStartOnIndex;
    // A zero Koffset, as for rules without a cycle, stays zero. A symmetric cycle keeps its K, and
    // an ISO rule gets the offset for the new weekday.
    if (SymRule.Koffset != 0) SymRule.Koffset = SetKoffset(static_cast<int16_t>(SymStartWeekday));
    // Rewrites the ISO texts for the new weekday and, when nothing is selected, selects the active
    // rule.
    SetISOleapChoices();
    SetSymmetryEpoch();
    if (SuspendUpdates < 1) {
        CallHook(SymHooks().setSymTitle);
        CallHook(Hooks().takeFocus);
    }
}

bool isSymQuarterStructure(const std::string& s) { return FindStructure(s) != nullptr; }

std::string NextQuarterStructure(const std::string& s) {
    // Cycles LSS, SLS, SSL and back to LSS; any other text gives SLS.
    if (s == "LSS") return "SLS";
    if (s == "SLS") return "SSL";
    if (s == "SSL") return "LSS";
    return "SLS";
}

std::string Zur454Caption(const std::string& structure) {
    const QuarterStructure* q = FindStructure(structure);
    return q ? q->zur454 : "";
}

std::string Sym010Caption(const std::string& structure) {
    const QuarterStructure* q = FindStructure(structure);
    return q ? q->sym010 : "";
}

void SetSymQuarterStructure(const std::string& structToSet) {
    const std::string old = SymQuarterStructure;
    // An unknown name falls back to SLS; the hook receives the previous structure.
    SymQuarterStructure = isSymQuarterStructure(structToSet) ? structToSet : "SLS";
    CallHook(SymHooks().quarterStructureSet, old);
    CallHook(SymHooks().setSymTitle);
}

// A leap week that stands alone also stops December's New Year Eve row in leap years.
bool SymLeapWeekStandsAlone() { return SymQuarterStructure == "SSL" || SymControls.SymLeapUseZeb; }

void SymSoupMix_Click() {
    SymmetryControls& c = SymControls;
    // MuteRuleInfo is set while the rule is already 52/293, the rule that InitLeapChoices(true)
    // selects, and it is cleared at the end.
    c.MuteRuleInfo = SymLeapRule == "52/293";
    if (c.SymSoupMix) {
        InitLeapChoices(true);
        SetStartWeekday();
    } else {
        // Unchecking restores the standard setup: SLS, the Zeb placement only in the
        // days-per-month layout, a Monday start, and then the standard list.
        SetSymQuarterStructure("SLS");
        c.UseZeb454 = false;
        c.UseZeb010 = true;
        // ToggleUseZeb runs only when the current placement differs from the flag of the current
        // layout, because it also retitles and notifies the window.
        if (c.SymLeapUseZeb != (c.Zur454 ? c.UseZeb454 : c.UseZeb010)) ToggleUseZeb();
        if (c.SymStartOnIndex != 1) {
            // Muting is inverted only around the change to Monday and restored afterwards.
            c.MuteRuleInfo = !c.MuteRuleInfo;
            c.SymStartOnIndex = 1;
            SetStartWeekday();
            c.MuteRuleInfo = !c.MuteRuleInfo;
        }
        InitLeapChoices(true);
    }
    c.MuteRuleInfo = false;
}

void ApplyLeapWeekPlacement() {
    SymmetryControls& c = SymControls;
    // Each layout keeps its own Zeb flag and the current one decides the placement; a long
    // December is used exactly when Zeb is off.
    c.SymLeapUseZeb = c.Zur454 ? c.UseZeb454 : c.UseZeb010;
    c.SymLeapLongDec = !c.SymLeapUseZeb;
}

void ToggleUseZeb() {
    SymmetryControls& c = SymControls;
    c.SymLeapUseZeb = !c.SymLeapUseZeb;
    c.SymLeapLongDec = !c.SymLeapUseZeb;
    (c.Zur454 ? c.UseZeb454 : c.UseZeb010) = c.SymLeapUseZeb;
    CallHook(SymHooks().setSymTitle);
    CallHook(SymHooks().useZebToggled);
}

void ResetSymmetryState() {
    SymLeapRule = "52/293";
    SymLeapIndex = 0;
    SymQuarterStructure = "SLS";
    CurrentSymDate = SymRecord{};
    SymRule = SymLeapRuleValues{};
    SymControls = SymmetryControls{};
    // The start weekday survives the reset and is copied into the fresh controls.
    SymControls.SymStartOnIndex = static_cast<int16_t>(SymStartWeekday);
    // The list's handler calls up into the window only outside start-up.
    const SuspendedUpdates filling;
    InitLeapChoices(true);
}

}  // namespace orv
