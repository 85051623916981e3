// Reading back what a report wrote: the whole file, its CR LF lines and the fields of a
// comma-separated line with whether each was quoted.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace orv::testing {

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The lines ended by CR LF (text after the last CR LF is not a line).
inline std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
        lines.push_back(text.substr(start, pos - start));
    return lines;
}

// The fields of a comma-separated line, each with whether it was quoted; a doubled quote inside
// quotes is one quote.
inline std::vector<std::pair<std::string, bool>> CsvFields(const std::string& line) {
    std::vector<std::pair<std::string, bool>> fields;
    std::string cur;
    bool quoted = false;
    bool inQuotes = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuotes) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cur += '"';
                ++i;
            } else if (c == '"') {
                inQuotes = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            inQuotes = quoted = true;
        } else if (c == ',') {
            fields.emplace_back(cur, quoted);
            cur.clear();
            quoted = false;
        } else {
            cur += c;
        }
    }
    fields.emplace_back(cur, quoted);
    return fields;
}

}  // namespace orv::testing
