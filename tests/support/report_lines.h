// Reading a written report back in tests: its lines without their CR LF ends, and whether one of
// them holds a text (given in UTF-8, looked for in the file's Windows-1252).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/report_writer.h"

namespace orv::testing {

inline std::vector<std::string> ReportLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline bool ReportHas(const std::vector<std::string>& lines, const std::string& utf8) {
    const std::string text = Utf8ToWindows1252(utf8);
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace orv::testing
