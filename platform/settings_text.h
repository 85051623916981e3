// The text of a settings file: "[Section]" lines, "key=value" lines, and the escapes, quotes and
// comments of the desktop's INI form, so that a file written by any build of the program, or by
// hand, reads the same. A save keeps every byte of the file it read that it does not change: a
// comment, a line it cannot read, a value written by hand in another encoding.
#pragma once

#include <map>
#include <string>

namespace orv {

// Section -> key -> value, all UTF-8. A byte of a file that is not part of a UTF-8 character
// reads as U+FFFD; the file keeps it as long as its value is not changed.
using SettingsValues = std::map<std::string, std::map<std::string, std::string>>;

class SettingsText {
public:
    SettingsText() = default;
    explicit SettingsText(std::string bytes);

    // What the file holds; of a key given twice, the last. Keys outside every section, and a
    // section or key whose name holds a slash or is empty, hold nothing the program reads. Read
    // anew at each call: the text is all this keeps.
    SettingsValues values() const;

    // The text of a file that holds Values. Each line of this text stays byte for byte as long as
    // its value does (comments, blank lines and lines that hold no value stay too); a changed value
    // is written in its line's place, a new key after the last line of its section, a new section
    // at the end. Whatever this text holds that would read otherwise beside the change (a quote
    // left open at its end) gives way to a plain new text.
    std::string With(const SettingsValues& values) const;

private:
    std::string WithKept(const SettingsValues& values) const;

    std::string bytes_;
};

}  // namespace orv
