// Fuzz target for the parsers of numbers the user types or the settings files hold: the typed
// number of the jump and option boxes, typed decimal degrees, a year BC, and the typed readers of
// stored flags, integers and numbers. The input is the text. A finding: a crash, a sanitizer
// report, or a value that breaks what its parser promises (a number that is not finite, degrees
// past their limit, a stored value whose own text does not read back as itself, a day number
// shown in exponent form).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "almanac/jumps.h"
#include "foundation/day_numbering.h"
#include "foundation/locale_entry.h"
#include "foundation/numeric.h"
#include "foundation/preferences_store.h"
#include "fuzz_support.h"

namespace {

using namespace orv;

[[noreturn]] void Finding(const char* what, const std::string& text) {
    fuzz::Finding("%s for \"%s\"", what, text.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const TypedNumber typed = ParseTypedNumber(text);
    if (typed.kind == TypedKind::Number) {
        if (!std::isfinite(typed.value)) Finding("a typed number that is not finite", text);
        const std::string shown = DayNumberText(typed.value);
        if (shown.find_first_of("eE") != std::string::npos) Finding("a day number in exponent form", shown);
        const TypedNumber again = ParseTypedNumber(shown);
        if (again.kind != TypedKind::Number) Finding("a shown day number that does not read back", shown);
        const std::string general = NumberText(typed.value);
        if (ParseTypedNumber(general).kind != TypedKind::Number) Finding("a number text that does not read", general);
    }
    for (const double limit : {90.0, 180.0}) {
        const TypedDegrees d = ParseTypedDegrees(text, limit);
        if (d.status == TypedStatus::Accepted && !(std::fabs(d.value) <= limit)) Finding("degrees past the limit", text);
    }
    const BCYearAnswer bc = ReadBCYear(text, 32767, 0);
    if (!bc.refused && bc.year > 0) Finding("a year BC after year 0", text);

    if (const auto flag = ParseFlagSetting(text)) {
        if (ParseFlagSetting(FlagSettingText(*flag)) != flag) Finding("a flag that does not read back", text);
    }
    if (const auto i = ParseIntSetting(text)) {
        if (ParseIntSetting(IntSettingText(*i)) != i) Finding("an integer that does not read back", text);
    }
    if (const auto l = ParseLongSetting(text)) {
        if (ParseLongSetting(IntSettingText(*l)) != l) Finding("a long integer that does not read back", text);
    }
    const double v = ParseDoubleSetting(text);
    if (std::isfinite(v)) {
        const std::string stored = NumberSettingText(v);
        const double back = ParseDoubleSetting(stored);
        if (!(std::fabs(back - v) <= 1e-14 * std::fabs(v))) Finding("a number that does not read back", stored);
    }
    return 0;
}
