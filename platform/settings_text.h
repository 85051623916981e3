// The text of a settings file: "[Section]" lines, "key=value" lines, and the escapes, quotes and
// comments of the desktop's INI form, so that a file written by any build of the program, or by
// hand, reads the same. A save keeps every byte of the file it read that it does not change: a
// comment, a line it cannot read, a value written by hand in another encoding.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace orv {

// Section -> key -> value, all UTF-8.
using SettingsValues = std::map<std::string, std::map<std::string, std::string>>;

// Text that is not UTF-8 is read as Latin-1, byte for byte: no byte a user wrote is dropped.
std::string SettingsBytesAsUtf8(const std::string& bytes);

class SettingsText {
public:
    SettingsText() = default;
    explicit SettingsText(std::string bytes);

    // What the file holds; of a key given twice, the last. Keys outside every section, and a
    // section or key whose name holds a slash or is empty, hold nothing the program reads.
    const SettingsValues& values() const { return values_; }

    // The text of a file that holds Values. Each line of this text stays byte for byte as long as
    // its value does (comments, blank lines and lines that hold no value stay too); a changed value
    // is written in its line's place, a new key after the last line of its section, a new section
    // at the end. Whatever this text holds that would read otherwise beside the change (a quote
    // left open at its end) gives way to a plain new text.
    std::string With(const SettingsValues& values) const;

private:
    enum class Kind { Other, Section, Key };
    // One line as the reader takes it: [begin, lineBegin) the blank and comment lines before it,
    // [lineBegin, lineEnd) the line itself (several physical lines where a quote or a backslash
    // runs on), [lineEnd, end) a comment after it and its line end. A line written anew keeps the
    // blanks that end it, from BlanksBegin.
    struct Entry {
        Kind kind = Kind::Other;
        size_t begin = 0, lineBegin = 0, lineEnd = 0, blanksBegin = 0, end = 0;
        std::string section;  // the section it lies in (its own name, for a section line)
        std::string key;
        std::string value;
        bool readable = false;  // a section or key the program can address
    };
    std::string WithKept(const SettingsValues& values) const;

    std::string bytes_;
    std::vector<Entry> entries_;
    SettingsValues values_;
    std::string lineEnd_ = "\n";  // the first line end of the file: new lines use the same
};

}  // namespace orv
