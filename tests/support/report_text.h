// Reading back what a report wrote: the whole file, its lines, whether a text stands in it and how
// often, and the fields of a comma- or tab-separated line.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/report_writer.h"
#include "support/folder_files.h"

namespace orv::testing {

// The file's bytes as they lie on disk; empty when there is no such file.
inline std::string ReadAll(const std::filesystem::path& path) { return ReadBytes(path); }

// The lines of a text, each without its CR LF (or lone LF) end; text after the last end is a line.
inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The lines of a written report file.
inline std::vector<std::string> ReportLines(const std::filesystem::path& path) { return LinesOf(ReadAll(path)); }

// Only the lines ended by CR LF (text after the last CR LF is not a line), for checking line ends.
inline std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
        lines.push_back(text.substr(start, pos - start));
    return lines;
}

// Whether one of the lines holds a text given in UTF-8 (looked for in the file's Windows-1252).
inline bool ReportHas(const std::vector<std::string>& lines, const std::string& utf8) {
    const std::string text = Utf8ToWindows1252(utf8);
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// How many times Part starts in Text.
inline int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The fields of a comma-separated line as a spreadsheet reads them, each with whether it was
// quoted; a doubled quote inside quotes is one quote, a comma inside quotes is text.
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

// The texts of CsvFields, without whether each was quoted.
inline std::vector<std::string> CsvTexts(const std::string& line) {
    std::vector<std::string> texts;
    for (auto& field : CsvFields(line)) texts.push_back(std::move(field.first));
    return texts;
}

// The fields of a line cut at every Sep, quotes and all (a tab-separated line's cells).
inline std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == sep)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

}  // namespace orv::testing
