#include "astro/equinox_file.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "astro/astro_state.h"
#include "foundation/gregorian.h"
#include "foundation/state.h"

namespace orv {
namespace {

constexpr std::uintmax_t RecordBytes = 32;

// Global: the open equinox data file; CloseEquinoxFile (called by ResetAstroState) closes it.
std::FILE* equinoxFile = nullptr;

// Four little-endian IEEE 754 doubles, whatever the byte order of this machine.
SolexRecord DecodeRecord(const unsigned char* bytes) {
    SolexRecord r;
    for (int f = 0; f < 4; ++f) {
        uint64_t bits = 0;
        for (int b = 7; b >= 0; --b) bits = (bits << 8) | bytes[8 * f + b];
        std::memcpy(&r.field[f], &bits, sizeof bits);
    }
    return r;
}

bool ReadRecordAt(std::uintmax_t index, SolexRecord& out) {
    unsigned char bytes[RecordBytes];
    if (index > static_cast<std::uintmax_t>(LONG_MAX) / RecordBytes) return false;
    if (std::fseek(equinoxFile, static_cast<long>(index * RecordBytes), SEEK_SET) != 0) return false;
    if (std::fread(bytes, 1, RecordBytes, equinoxFile) != RecordBytes) return false;
    out = DecodeRecord(bytes);
    return true;
}

bool IsWholeYear(double y) { return std::isfinite(y) && y == std::trunc(y) && std::fabs(y) <= 2147483647.0; }

// The header describes the file as it is: whole years in order, a finite epoch and exactly one
// record per year after the header.
bool HeaderFits(const SolexRecord& h, std::uintmax_t fileBytes) {
    const double first = h.field[0];
    const double last = h.field[1];
    if (!IsWholeYear(first) || !IsWholeYear(last) || first > last || !std::isfinite(h.field[2])) return false;
    const double records = last - first + 2;
    return static_cast<double>(fileBytes) == records * static_cast<double>(RecordBytes);
}

}  // namespace

void OpenEquinoxFile(const std::string& folder) {
    if (EqSolstFile != 0) return;
    EqSolstFile = -1;
    const std::filesystem::path path = std::filesystem::path(folder) / EquinoxFileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (ec || bytes < RecordBytes || bytes % RecordBytes != 0) return;
    equinoxFile = std::fopen(path.c_str(), "rb");
    if (!equinoxFile) return;
    SolexRecord header;
    if (!ReadRecordAt(0, header) || !HeaderFits(header, bytes)) {
        CloseEquinoxFile();
        EqSolstFile = -1;
        return;
    }
    EqSolstHeader = header;
    EqSolstFile = 1;
}

bool ReadEquinoxRecord(int32_t year) {
    if (EqSolstFile <= 0 || !equinoxFile) return false;
    const double index = static_cast<double>(year) - EqSolstHeader.field[0] + 1;
    if (index < 1 || static_cast<double>(year) > EqSolstHeader.field[1]) return false;
    SolexRecord record;
    if (!ReadRecordAt(static_cast<std::uintmax_t>(index), record)) return false;
    // Every moment must fall inside its own year, counted in the file's day numbering.
    const double shift = EqSolstHeader.field[2] - GregorianEpoch;
    const double first = GregorianToFixed(year, 1, 1) + shift;
    const double next = GregorianToFixed(year, 12, 31) + 1 + shift;
    for (const double moment : record.field)
        if (!(moment >= first && moment < next)) return false;
    SolexData = record;
    return true;
}

void CloseEquinoxFile() {
    if (equinoxFile) std::fclose(equinoxFile);
    equinoxFile = nullptr;
    EqSolstFile = 0;
}

}  // namespace orv
