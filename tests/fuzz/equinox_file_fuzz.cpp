// Fuzz target for the equinox data file: the input is the file. It is written to disk and opened
// as the program opens it for the tekufot report; then the equinoxes and solstices of the years it
// claims to hold, of the years around them and of a few years between are asked for, as the
// seasons and the reports ask. A finding: a crash, a sanitizer report, or a moment that is
// neither a finite number nor the never value.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "astro/astro_state.h"
#include "astro/equinox_file.h"
#include "astro/seasons.h"
#include "foundation/state.h"
#include "fuzz_support.h"

namespace {

using namespace orv;

void Ask(int32_t year) {
    for (const double lambda : {0.0, 90.0, 180.0, 270.0, 360.0, -90.0}) {
        const double m = SolexEquinoxSolstice(year, lambda);
        if (!std::isfinite(m)) fuzz::Finding("a moment that is not finite for year %d at %g", year, lambda);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const std::string& folder = fuzz::ProcessFolder("equinox");
    if (!fuzz::WriteFile(folder + "/" + EquinoxFileName, {reinterpret_cast<const char*>(data), size})) return 0;
    CloseEquinoxFile();
    OpenEquinoxFile(folder);
    if (EqSolstFile != 1) return 0;  // counted as absent: the computed series, fuzzed elsewhere
    const double first = EqSolstHeader.field[0], last = EqSolstHeader.field[1];
    const auto clampYear = [](double y) { return static_cast<int32_t>(std::clamp(y, -1e6, 1e6)); };
    for (const double y : {first - 1, first, last, last + 1, std::floor((first + last) / 2)}) Ask(clampYear(y));
    for (int32_t y = clampYear(first), n = 0; y <= clampYear(last) && n < 8; ++y, ++n) {
        ReadEquinoxRecord(y);
        Ask(y);
    }
    return 0;
}
