// Settings files of many shapes, each made at any size: what a hand-edited or damaged
// Orvendal.ini can hold, at the sizes up to the largest the store reads. The reader and the save
// must cost time and memory in proportion to the size for every one of them.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace orv::testing {

// Repeats what Line(i) gives after Head until the text has Size bytes (cut off there).
template <typename LineOf>
inline std::string Repeated(size_t size, std::string head, LineOf line) {
    std::string text = std::move(head);
    for (size_t i = 0; text.size() < size; ++i) text += line(i);
    text.resize(size);
    return text;
}

// The pieces one after another (GCC 12 warns falsely of "literal" + std::to_string(i)).
template <typename... Pieces>
inline std::string Cat(const Pieces&... pieces) {
    std::string out;
    (out += ... += pieces);
    return out;
}

// A shape: its name, and the text of Size bytes it makes.
struct SettingsShape {
    const char* name;
    std::string (*make)(size_t size);
};

inline const SettingsShape kSettingsShapes[] = {
    // What the program writes: sections of a few dozen keys with numbers and texts.
    {"WellFormed",
     [](size_t size) {
         return Repeated(size, "", [](size_t i) {
             return Cat(i % 40 == 0 ? Cat("\n[Window", std::to_string(i / 40), "]\n") : "", "Key", std::to_string(i), "=",
                        std::to_string(static_cast<double>(i) * 7.25), "\n");
         });
     }},
    // One section with a name of 100 000 characters, then lines "k=v".
    {"LongSectionName",
     [](size_t size) { return Repeated(size, "[" + std::string(100000, 'n') + "]\n", [](size_t) { return "k=v\n"; }); }},
    // Section lines that never close.
    {"UnclosedSections", [](size_t size) { return Repeated(size, "", [](size_t) { return "[abcdefghij\n"; }); }},
    // Many keys of a few bytes each, each another.
    {"ManyKeys", [](size_t size) { return Repeated(size, "[Item]\n", [](size_t i) { return Cat(std::to_string(i), "=\n"); }); }},
    // Many sections of one key each.
    {"TinySections",
     [](size_t size) { return Repeated(size, "", [](size_t i) { return Cat("[s", std::to_string(i), "]\nk=v\n"); }); }},
    // Comment lines, a key now and then.
    {"Comments",
     [](size_t size) {
         return Repeated(size, "[S]\n", [](size_t i) {
             return i % 100 == 0 ? Cat("k", std::to_string(i), "=v ; after\n") : std::string("; a comment line\n");
         });
     }},
    // Quoted values whose quote stays open for many lines.
    {"OpenQuotes",
     [](size_t size) {
         return Repeated(size, "[S]\n", [](size_t i) {
             return i % 1000 == 0 ? Cat("q", std::to_string(i), "=\"open\n") : std::string("text, ; = \\ [x]\n");
         });
     }},
    // One value run on over many lines by a backslash at each line's end.
    {"Continuations", [](size_t size) { return Repeated(size, "[S]\nk=", [](size_t) { return "abc\\\n"; }); }},
    // A single line: one key whose value fills the file.
    {"OneLine", [](size_t size) { return Repeated(size, "[S]\nk=", [](size_t) { return "0123456789"; }); }},
    // Values full of escapes and bytes that are not UTF-8.
    {"Escapes",
     [](size_t size) {
         return Repeated(size, "[S]\n", [](size_t i) {
             return Cat("e", std::to_string(i), "=\\x41\\t\\\"Z\xc3\xbcrich\xfc%U20AC\\101\n");
         });
     }},
};

}  // namespace orv::testing
