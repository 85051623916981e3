#include "platform/settings_text.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv {
namespace {

constexpr size_t kNone = std::string::npos;

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// The bytes the reader skips before a line.
bool IsLineSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; }
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The length of the well-formed UTF-8 character at S[I] (no overlong form, no surrogate, nothing
// past U+10FFFF); 0 when there is none.
size_t Utf8Length(std::string_view s, size_t i) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s.data()) + i;
    const size_t left = s.size() - i;
    const auto cont = [&](size_t k) { return k < left && (b[k] & 0xC0) == 0x80; };
    const unsigned char c = b[0];
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if ((c == 0xE0 && b[1] < 0xA0) || (c == 0xED && b[1] > 0x9F)) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if ((c == 0xF0 && b[1] < 0x90) || (c == 0xF4 && b[1] > 0x8F)) return 0;
        return 4;
    }
    return 0;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Appends Bytes as text: each well-formed UTF-8 character as it is, and each byte of anything else
// as U+FFFD, one for each byte, as the desktop's reader has always taken them (a byte of a
// character an escape or a quote cuts in two too).
void AppendText(std::string& out, std::string_view bytes) {
    const char* p = bytes.data();
    const size_t n = bytes.size();
    size_t run = 0;  // where the well-formed text not yet appended begins
    for (size_t i = 0; i < n;) {
        if (static_cast<unsigned char>(p[i]) < 0x80) {
            ++i;
        } else if (const size_t length = Utf8Length(bytes, i); length > 0) {
            i += length;
        } else {
            out.append(p + run, i - run).append("\xEF\xBF\xBD");
            run = ++i;
        }
    }
    out.append(p + run, n - run);
}

std::string AsText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    AppendText(out, bytes);
    return out;
}

// The code points of text (bytes that are not UTF-8 taken as AppendText takes them).
std::u32string CodePoints(const std::string& text) {
    const std::string utf8 = AsText(text);
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = Utf8Length(utf8, i);
        const auto b = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i + k])); };
        char32_t cp = b(0);
        if (n == 2) cp = ((cp & 0x1F) << 6) | (b(1) & 0x3F);
        if (n == 3) cp = ((cp & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        if (n == 4) cp = ((cp & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        out += cp;
        i += n;
    }
    return out;
}

std::u16string Utf16Units(const std::string& text) {
    std::u16string out;
    for (const char32_t cp : CodePoints(text)) {
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string FromUtf16Units(const std::u16string& units) {
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::string HexText(unsigned value, int width, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), digits[value % 16]);
        value /= 16;
    } while (value > 0);
    while (static_cast<int>(out.size()) < width) out.insert(out.begin(), '0');
    return out;
}

// A section or key name as written: letters, digits, "_", "-" and "." as they are, a slash as a
// backslash, any other character as "%XX" (up to U+00FF) or "%UXXXX" (each UTF-16 unit).
std::string EscapedName(const std::string& name) {
    std::string out;
    for (const char16_t u : Utf16Units(name)) {
        if (u == '/') {
            out += '\\';
        } else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                   u == '-' || u == '.') {
            out += static_cast<char>(u);
        } else if (u <= 0xFF) {
            out += '%' + HexText(u, 2, true);
        } else {
            out += "%U" + HexText(u, 4, true);
        }
    }
    return out;
}

// The digits of a "%XX" or "%UXXXX" escape as the reader takes them: a hexadecimal number, with
// blanks around it and "0x" before it allowed.
bool HexNumber(std::u16string_view digits, unsigned& value) {
    const auto space = [](char16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!digits.empty() && space(digits.front())) digits.remove_prefix(1);
    while (!digits.empty() && space(digits.back())) digits.remove_suffix(1);
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
    if (digits.empty()) return false;
    value = 0;
    for (const char16_t c : digits) {
        if (c >= 0x80 || !IsHex(static_cast<char>(c))) return false;
        value = value * 16 + static_cast<unsigned>(HexValue(static_cast<char>(c)));
    }
    return true;
}

std::string UnescapedName(std::string_view raw) {
    if (raw.find('%') == kNone && raw.find('\\') == kNone) return AsText(raw);
    const std::u16string in = Utf16Units(std::string(raw));
    std::u16string out;
    for (size_t i = 0; i < in.size();) {
        if (in[i] == '\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (in[i] != '%' || i + 1 == in.size()) {
            out += in[i++];
            continue;
        }
        size_t first = i + 1, digits = 2;
        if (in[first] == 'U') {
            ++first;
            digits = 4;
        }
        unsigned value = 0;
        const bool ok = first + digits <= in.size() && HexNumber(in.substr(first, digits), value);
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += static_cast<char16_t>(value);
        i = first + digits;
    }
    return FromUtf16Units(out);
}

// A section line's name as the reader takes it: "General" is the keys outside every section.
std::string SectionName(std::string_view raw) {
    size_t b = 0, e = raw.size();
    while (b < e && IsTrimmed(raw[b])) ++b;
    while (e > b && IsTrimmed(raw[e - 1])) --e;
    const std::string_view name = raw.substr(b, e - b);
    if (SameIgnoringCase(name, "general")) return {};
    if (SameIgnoringCase(name, "%general")) return std::string(name.substr(1));
    return UnescapedName(name);
}

// "General" (in any letter case) names the keys outside every section, and "%General" the section.
std::string SectionLine(const std::string& section) {
    std::string line = "[";
    line.append(SameIgnoringCase(section, "general") ? "%" + section : EscapedName(section)).append("]");
    return line;
}

// A value as the reader takes it: blanks around it dropped, quotes joined, backslash escapes
// ("\n", "\x41", "\101", a backslash at a line's end runs on) read, and "@@" for a leading "@".
std::string UnescapedValue(std::string_view s) {
    const char* p = s.data();
    const size_t n = s.size();
    std::string out;
    size_t i = 0, chopLimit = 0;
    bool quoted = false, inQuotes = false;
    const auto skipBlanks = [&] {
        while (i < n && (p[i] == ' ' || p[i] == '\t')) ++i;
    };
    skipBlanks();
    while (i < n) {
        const char c = p[i];
        if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = out.size();
            }
            continue;
        }
        if (c != '\\') {
            size_t j = i + 1;
            while (j < n && p[j] != '\\' && p[j] != '"') ++j;
            AppendText(out, s.substr(i, j - i));
            i = j;
            continue;
        }
        if (++i >= n) break;
        const char e = p[i++];
        static constexpr std::pair<char, char> kEscapes[] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                                             {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                                             {'?', '?'}, {'\'', '\''}, {'\\', '\\'}};
        bool simple = false;
        for (const auto& [code, ch] : kEscapes)
            if (e == code) {
                out += ch;
                simple = true;
            }
        if (simple) {
            // nothing more
        } else if (e == 'x' && i < n && IsHex(p[i])) {
            char32_t value = 0;
            for (; i < n && IsHex(p[i]); ++i) value = std::min<char32_t>(value * 16 + HexValue(p[i]), 0x110000);
            AppendUtf8(out, value);
        } else if (e >= '0' && e <= '7') {
            char32_t value = static_cast<char32_t>(e - '0');
            for (; i < n && p[i] >= '0' && p[i] <= '7'; ++i) value = std::min<char32_t>(value * 8 + (p[i] - '0'), 0x110000);
            AppendUtf8(out, value);
        } else if ((e == '\n' || e == '\r') && i < n && (p[i] == '\n' || p[i] == '\r') && p[i] != e) {
            ++i;  // a line end of two bytes runs on too
        }
        chopLimit = out.size();
    }
    if (!quoted)
        while (out.size() > chopLimit && IsBlank(out.back())) out.pop_back();
    if (out.rfind("@@", 0) == 0) return out.substr(1);
    if (out.rfind("@String(", 0) == 0 && out.back() == ')') return out.substr(8, out.size() - 9);
    if (out == "@Invalid()") return {};
    return out;
}

std::string EscapedValue(const std::string& value) {
    std::string text = value;
    if (text.find('\0') != kNone)
        text = "@String(" + text + ")";
    else if (!text.empty() && text[0] == '@')
        text = "@" + text;
    std::string out;
    bool needsQuotes = false, escapeNextIfHex = false;
    for (const char32_t cp : CodePoints(text)) {
        if (cp == ';' || cp == ',' || cp == '=') needsQuotes = true;
        // After a "\x" or "\0" escape a hex digit would be read as part of it.
        if (escapeNextIfHex && cp < 0x80 && IsHex(static_cast<char>(cp))) {
            out += "\\x" + HexText(cp, 0, false);
            continue;
        }
        escapeNextIfHex = false;
        switch (cp) {
            case '\0': out += "\\0"; escapeNextIfHex = true; break;
            case '\a': out += "\\a"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\v': out += "\\v"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (cp <= 0x1F) {
                    out += "\\x" + HexText(cp, 0, false);
                    escapeNextIfHex = true;
                } else {
                    AppendUtf8(out, cp);
                }
        }
    }
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) out = '"' + out + '"';
    return out;
}

// Whether a section or key name can be written so that it reads back as itself.
bool Addressable(const std::string& name) { return !name.empty() && name.find('/') == kNone; }

// Values without the keys that cannot be written so that they read back, and without a section
// left without keys; Values themselves when that is all of them, else a Copy.
const SettingsValues& Addressable(const SettingsValues& values, SettingsValues& copy) {
    const auto whole = [](const auto& section) {
        const auto& keys = section.second;
        return Addressable(section.first) && !keys.empty() &&
               std::all_of(keys.begin(), keys.end(), [](const auto& key) { return Addressable(key.first); });
    };
    if (std::all_of(values.begin(), values.end(), whole)) return values;
    for (const auto& [section, keys] : values) {
        if (!Addressable(section)) continue;
        for (const auto& [key, value] : keys)
            if (Addressable(key)) copy[section][key] = value;
    }
    return copy;
}

// One line as the reader takes it: [begin, lineBegin) the blank and comment lines before it,
// [lineBegin, lineEnd) the line itself (several physical lines where a quote or a backslash runs
// on), [lineEnd, end) a comment after it and its line end. A line written anew keeps the blanks
// that end it, from BlanksBegin. Equals is the "=" of a key line, Close the first "]" of the line.
// A line is open when the text ends inside it, in a quote or after a backslash (alone, or before a
// line end it runs on over): whatever came after it would read as part of it.
enum class LineKind { Other, Section, Key };
struct Line {
    LineKind kind = LineKind::Other;
    bool open = false;
    size_t begin = 0, lineBegin = 0, equals = kNone, close = kNone, lineEnd = 0, blanksBegin = 0, end = 0;
};

// Reads the line that begins at Pos (after the previous one) in one pass over its bytes.
Line NextLine(std::string_view text, size_t pos) {
    const char* d = text.data();
    const size_t n = text.size();
    Line line;
    size_t i = pos;
    // Blanks and comment lines before the line.
    for (;;) {
        while (i < n && (d[i] == ' ' || d[i] == '\t' || d[i] == '\r' || d[i] == '\n')) ++i;
        if (i >= n || d[i] != ';') break;
        while (i < n && d[i] != '\n' && d[i] != '\r') ++i;
    }
    line.lineBegin = i;
    bool inQuotes = false;
    bool runsOn = false;  // the bytes so far end in a backslash, or in a line end one runs on over
    while (i < n) {
        const char c = d[i];
        if ((c == '\n' || c == '\r' || c == ';') && !inQuotes) break;
        ++i;
        runsOn = false;
        if (c == ']' && line.close == kNone) line.close = i - 1;
        if (c == '=' && !inQuotes && line.equals == kNone) {
            line.equals = i - 1;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '\\' && i < n) {
            const char c1 = d[i++];
            if (c1 == ']' && line.close == kNone) line.close = i - 1;
            if (i < n && ((c1 == '\n' && d[i] == '\r') || (c1 == '\r' && d[i] == '\n'))) ++i;
            runsOn = c1 == '\n' || c1 == '\r';
        } else if (c == '\\') {
            runsOn = true;
        }
    }
    line.open = i >= n && (inQuotes || runsOn);
    line.lineEnd = line.blanksBegin = i;
    while (line.blanksBegin > line.lineBegin && IsBlank(d[line.blanksBegin - 1])) --line.blanksBegin;
    // A comment after the line, and its line end.
    if (i < n && d[i] == ';')
        while (i < n && d[i] != '\n' && d[i] != '\r') ++i;
    if (i < n && d[i] == '\r') {
        if (++i < n && d[i] == '\n') ++i;
    } else if (i < n && d[i] == '\n') {
        ++i;
    }
    line.end = i;
    if (line.lineEnd > line.lineBegin && d[line.lineBegin] == '[')
        line.kind = LineKind::Section;
    else if (line.equals != kNone)
        line.kind = LineKind::Key;
    return line;
}

// Calls Visit(line, section, sectionReadable) for each line of D in turn, with the name of the
// section it lies in (its own, for a section line) and whether the program can address that
// section. A byte-order mark is passed over, as the reader does: it stays before the first line.
template <typename Visit>
void ForEachLine(std::string_view d, Visit visit) {
    std::string section;
    bool readable = false;
    for (size_t pos = d.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0, begin = 0; pos < d.size(); begin = pos) {
        Line line = NextLine(d, pos);
        line.begin = begin;
        pos = line.end;
        if (line.kind == LineKind::Section) {
            const size_t nameEnd = line.close == kNone ? line.lineEnd : line.close;
            section = SectionName(d.substr(line.lineBegin + 1, nameEnd - line.lineBegin - 1));
            readable = Addressable(section);
        }
        visit(line, section, readable);
    }
}

// The key and the value of a key line.
std::string KeyOf(std::string_view d, const Line& line) {
    size_t keyEnd = line.equals;
    while (keyEnd > line.lineBegin && IsBlank(d[keyEnd - 1])) --keyEnd;
    return UnescapedName(d.substr(line.lineBegin, keyEnd - line.lineBegin));
}
std::string ValueOf(std::string_view d, const Line& line) {
    return UnescapedValue(d.substr(line.equals + 1, line.lineEnd - line.equals - 1));
}

// The element of Map under Key, made empty when there is none; at once when Key comes after every
// other, as the keys of a file the program wrote come.
template <typename Map>
typename Map::mapped_type& Element(Map& map, std::string key) {
    if (map.empty() || map.rbegin()->first < key)
        return map.emplace_hint(map.end(), std::move(key), typename Map::mapped_type())->second;
    return map.try_emplace(std::move(key)).first->second;
}

// Keys of sections known by their numbers, looked up without a copy of the key.
struct SectionKey {
    size_t section;
    std::string_view key;
};
struct OwnedSectionKey {
    size_t section;
    std::string key;
    operator SectionKey() const { return {section, key}; }
};
struct SectionKeyHash {
    using is_transparent = void;
    size_t operator()(const SectionKey& k) const {
        return std::hash<std::string_view>()(k.key) ^ (k.section * 0x9E3779B97F4A7C15ull);
    }
    size_t operator()(const OwnedSectionKey& k) const { return (*this)(SectionKey(k)); }
};
struct SectionKeyEqual {
    using is_transparent = void;
    bool operator()(const SectionKey& a, const SectionKey& b) const { return a.section == b.section && a.key == b.key; }
};
template <typename Value>
using SectionKeys = std::unordered_map<OwnedSectionKey, Value, SectionKeyHash, SectionKeyEqual>;

}  // namespace

SettingsText::SettingsText(std::string bytes) : bytes_(std::move(bytes)) {}

SettingsValues SettingsText::values() const {
    SettingsValues out;
    std::map<std::string, std::string>* keys = nullptr;  // the current section's, once it holds a key
    ForEachLine(bytes_, [&](const Line& line, const std::string& section, bool sectionReadable) {
        if (line.kind == LineKind::Section) keys = nullptr;
        if (line.kind != LineKind::Key || !sectionReadable) return;
        std::string key = KeyOf(bytes_, line);
        if (!Addressable(key)) return;
        if (!keys) keys = &Element(out, section);
        Element(*keys, std::move(key)) = ValueOf(bytes_, line);
    });
    return out;
}

std::string SettingsText::WithKept(const SettingsValues& values) const {
    using Keys = std::map<std::string, std::string>;
    // What the text holds, read once: of each readable section the last line that lies in it, of
    // each of its keys the line that gives it last (the one that decides); the lines are numbered
    // in the order they come. Beside each, what Values hold for it.
    struct Section {
        size_t last = 0;
        bool holdsKeys = false;
        const Keys* wanted = nullptr;
        std::vector<const Keys::value_type*> added;  // wanted keys the text does not hold
    };
    struct Key {
        size_t last = 0;
        const std::string* wanted = nullptr;
    };
    std::vector<Section> sections;
    std::unordered_map<std::string, size_t> sectionIndex;
    SectionKeys<Key> keys;
    {
        size_t k = 0, current = kNone;
        ForEachLine(bytes_, [&](const Line& line, const std::string& section, bool sectionReadable) {
            const size_t number = k++;
            if (line.kind == LineKind::Section) {
                current = kNone;
                if (!sectionReadable) return;
                current = sectionIndex.try_emplace(section, sections.size()).first->second;
                if (current == sections.size()) sections.emplace_back();
            }
            if (current == kNone) return;
            if (line.kind == LineKind::Key) {
                std::string key = KeyOf(bytes_, line);
                if (!Addressable(key)) return;
                keys[{current, std::move(key)}].last = number;
                sections[current].holdsKeys = true;
            }
            sections[current].last = number;
        });
    }
    std::vector<const SettingsValues::value_type*> addedSections;
    for (const auto& w : values) {
        const auto s = sectionIndex.find(w.first);
        if (s == sectionIndex.end()) {
            addedSections.push_back(&w);
            continue;
        }
        Section& section = sections[s->second];
        section.wanted = &w.second;
        for (const auto& wk : w.second) {
            if (const auto k = keys.find(SectionKey{s->second, wk.first}); k != keys.end())
                k->second.wanted = &wk.second;
            else
                section.added.push_back(&wk);
        }
    }

    // New lines end as the text's first line does.
    const size_t firstEnd =
        std::find_if(bytes_.begin(), bytes_.end(), [](char c) { return c == '\r' || c == '\n'; }) - bytes_.begin();
    const std::string lineEnd = bytes_.compare(firstEnd, 2, "\r\n") == 0 ? "\r\n" : "\n";
    std::string out;
    out.reserve(bytes_.size());
    const auto endLine = [&] {
        if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += lineEnd;
    };
    const auto keyLine = [&](const std::string& key, const std::string& value) {
        out.append(EscapedName(key)).append("=").append(EscapedValue(value));
    };
    size_t k = 0, index = kNone;
    const Section* current = nullptr;
    size_t openEnd = kNone;  // where the text's last line ends in Out, when it is open
    ForEachLine(bytes_, [&](const Line& line, const std::string& section, bool sectionReadable) {
        const size_t number = k++;
        if (line.kind == LineKind::Section) {
            index = sectionReadable ? sectionIndex.at(section) : kNone;
            current = sectionReadable ? &sections[index] : nullptr;
        }
        bool kept = true;
        std::string changedKey;
        const std::string* changed = nullptr;
        // A section line goes with the last of its values; one that never held a value stays.
        if (current && line.kind == LineKind::Section) kept = current->wanted || !current->holdsKeys;
        if (current && line.kind == LineKind::Key) {
            std::string name = KeyOf(bytes_, line);
            if (const auto key = keys.find(SectionKey{index, name}); key != keys.end()) {
                kept = key->second.wanted != nullptr;
                // An earlier line of a key given twice stays: the last one decides.
                if (kept && key->second.last == number && *key->second.wanted != ValueOf(bytes_, line)) {
                    changed = key->second.wanted;
                    changedKey = std::move(name);
                }
            }
        }
        if (kept) {
            // Blank lines that stood between lines now gone do not open the file.
            size_t from = line.begin;
            if (out.empty() && number > 0)
                while (from < line.lineBegin && IsLineSpace(bytes_[from])) ++from;
            if (changed) {
                out.append(bytes_, from, line.lineBegin - from);
                keyLine(changedKey, *changed);
                out.append(bytes_, line.blanksBegin, line.end - line.blanksBegin);
            } else {
                out.append(bytes_, from, line.end - from);
                if (line.open) openEnd = out.size();
            }
        }
        if (!current || !current->wanted || current->last != number) return;
        for (const auto* added : current->added) {
            endLine();
            keyLine(added->first, added->second);
            out += lineEnd;
        }
    });
    for (const auto* added : addedSections) {
        endLine();
        if (!out.empty()) out += lineEnd;
        out.append(SectionLine(added->first)).append(lineEnd);
        for (const auto& [key, value] : added->second) {
            keyLine(key, value);
            out += lineEnd;
        }
    }
    // What follows a line left open would read as part of it: a plain new text instead.
    if (openEnd != kNone && openEnd != out.size()) return SettingsText().WithKept(values);
    return out;
}

std::string SettingsText::With(const SettingsValues& values) const {
    SettingsValues copy;
    return WithKept(Addressable(values, copy));
}

}  // namespace orv
