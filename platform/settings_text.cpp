#include "platform/settings_text.h"

#include <algorithm>
#include <string_view>
#include <utility>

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
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const auto cont = [&](size_t k) { return i + k < s.size() && (b(k) & 0xC0) == 0x80; };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) > 0x9F)) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if ((c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) > 0x8F)) return 0;
        return 4;
    }
    return 0;
}

bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8Length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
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

// Bytes as UTF-8 when they are, else each byte as the Latin-1 character of its value. A part of
// UTF-8 text can hold a stray byte of a character an escape cut in two: that byte is Latin-1 too.
void AppendDecoded(std::string& out, std::string_view bytes, bool utf8) {
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = utf8 ? Utf8Length(bytes, i) : 0;
        if (n == 0) {
            AppendUtf8(out, static_cast<unsigned char>(bytes[i++]));
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
}

// The code points of UTF-8 text (text that is not UTF-8 is taken as Latin-1).
std::u32string CodePoints(const std::string& text) {
    const std::string utf8 = SettingsBytesAsUtf8(text);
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
    return SameIgnoringCase(section, "general") ? "[%" + section + "]" : "[" + EscapedName(section) + "]";
}

// A value as the reader takes it: blanks around it dropped, quotes joined, backslash escapes
// ("\n", "\x41", "\101", a backslash at a line's end runs on) read, and "@@" for a leading "@".
std::string UnescapedValue(std::string_view s) {
    const bool utf8 = IsUtf8(s);
    std::string out;
    size_t i = 0, chopLimit = 0;
    bool quoted = false, inQuotes = false;
    const auto skipBlanks = [&] {
        while (i < s.size() && IsBlank(s[i])) ++i;
    };
    skipBlanks();
    while (i < s.size()) {
        const char c = s[i];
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
            while (j < s.size() && s[j] != '\\' && s[j] != '"') ++j;
            AppendDecoded(out, s.substr(i, j - i), utf8);
            i = j;
            continue;
        }
        if (++i >= s.size()) break;
        const char e = s[i++];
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
        } else if (e == 'x' && i < s.size() && IsHex(s[i])) {
            char32_t value = 0;
            for (; i < s.size() && IsHex(s[i]); ++i) value = std::min<char32_t>(value * 16 + HexValue(s[i]), 0x110000);
            AppendUtf8(out, value);
        } else if (e >= '0' && e <= '7') {
            char32_t value = static_cast<char32_t>(e - '0');
            for (; i < s.size() && s[i] >= '0' && s[i] <= '7'; ++i) value = std::min<char32_t>(value * 8 + (s[i] - '0'), 0x110000);
            AppendUtf8(out, value);
        } else if ((e == '\n' || e == '\r') && i < s.size() && (s[i] == '\n' || s[i] == '\r') && s[i] != e) {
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

// Whether a section and key can be written so that they read back as themselves.
bool Addressable(const std::string& section, const std::string& key) {
    return !section.empty() && !key.empty() && section.find('/') == kNone && key.find('/') == kNone;
}

SettingsValues Addressable(const SettingsValues& values) {
    SettingsValues out;
    for (const auto& [section, keys] : values)
        for (const auto& [key, value] : keys)
            if (Addressable(section, key)) out[section][key] = value;
    return out;
}

}  // namespace

std::string SettingsBytesAsUtf8(const std::string& bytes) {
    if (IsUtf8(bytes)) return bytes;
    std::string out;
    AppendDecoded(out, bytes, false);
    return out;
}

SettingsText::SettingsText(std::string bytes) : bytes_(std::move(bytes)) {
    const std::string& d = bytes_;
    const size_t n = d.size();
    if (const size_t e = d.find_first_of("\r\n"); e != kNone && d.compare(e, 2, "\r\n") == 0) lineEnd_ = "\r\n";
    std::string section;
    bool sectionReadable = false;
    // A byte-order mark is passed over, as the reader does: it stays before the first line.
    size_t pos = d.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    size_t begin = 0;
    while (pos < n) {
        Entry e;
        e.begin = begin;
        e.section = section;
        size_t i = pos;
        // Blanks and comment lines before the line.
        for (;;) {
            while (i < n && IsLineSpace(d[i])) ++i;
            if (i >= n || d[i] != ';') break;
            while (i < n && d[i] != '\n' && d[i] != '\r') ++i;
        }
        e.lineBegin = i;
        bool inQuotes = false;
        size_t equals = kNone;
        while (i < n) {
            const char c = d[i];
            if ((c == '\n' || c == '\r' || c == ';') && !inQuotes) break;
            ++i;
            if (c == '=' && !inQuotes && equals == kNone) {
                equals = i - 1;
            } else if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '\\' && i < n) {
                const char c1 = d[i++];
                if (i < n && ((c1 == '\n' && d[i] == '\r') || (c1 == '\r' && d[i] == '\n'))) ++i;
            }
        }
        e.lineEnd = e.blanksBegin = i;
        while (e.blanksBegin > e.lineBegin && IsBlank(d[e.blanksBegin - 1])) --e.blanksBegin;
        // A comment after the line, and its line end.
        if (i < n && d[i] == ';')
            while (i < n && d[i] != '\n' && d[i] != '\r') ++i;
        if (i < n && d[i] == '\r') {
            if (++i < n && d[i] == '\n') ++i;
        } else if (i < n && d[i] == '\n') {
            ++i;
        }
        e.end = i;
        pos = begin = i;

        const std::string_view line(d.data() + e.lineBegin, e.lineEnd - e.lineBegin);
        if (!line.empty() && line[0] == '[') {
            const size_t close = d.find(']', e.lineBegin);
            const size_t nameEnd = close == kNone || close >= e.lineEnd ? e.lineEnd : close;
            section = SectionName(std::string_view(d).substr(e.lineBegin + 1, nameEnd - e.lineBegin - 1));
            sectionReadable = !section.empty() && section.find('/') == kNone;
            e.kind = Kind::Section;
            e.section = section;
            e.readable = sectionReadable;
        } else if (equals != kNone) {
            size_t keyEnd = equals;
            while (keyEnd > e.lineBegin && IsBlank(d[keyEnd - 1])) --keyEnd;
            e.kind = Kind::Key;
            e.key = UnescapedName(std::string_view(d).substr(e.lineBegin, keyEnd - e.lineBegin));
            e.value = UnescapedValue(std::string_view(d).substr(equals + 1, e.lineEnd - equals - 1));
            e.readable = sectionReadable && !e.key.empty() && e.key.find('/') == kNone;
            if (e.readable) values_[section][e.key] = e.value;
        } else {
            e.readable = sectionReadable;
        }
        entries_.push_back(std::move(e));
    }
}

std::string SettingsText::WithKept(const SettingsValues& values) const {
    // Where each key was given last, and the last line that lies in each section.
    std::map<std::pair<std::string, std::string>, size_t> lastOfKey;
    std::map<std::string, size_t> lastInSection;
    for (size_t k = 0; k < entries_.size(); ++k) {
        const Entry& e = entries_[k];
        if (!e.readable) continue;
        lastInSection[e.section] = k;
        if (e.kind == Kind::Key) lastOfKey[{e.section, e.key}] = k;
    }
    std::string out;
    const auto endLine = [&] {
        if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += lineEnd_;
    };
    const auto keyLine = [&](const std::string& key, const std::string& value) {
        return EscapedName(key) + "=" + EscapedValue(value);
    };
    for (size_t k = 0; k < entries_.size(); ++k) {
        const Entry& e = entries_[k];
        const auto section = values.find(e.section);
        const bool sectionKept = section != values.end();
        bool kept = true;
        const std::string* changed = nullptr;
        // A section line goes with the last of its values; one that never held a value stays.
        if (e.readable && e.kind == Kind::Section) kept = sectionKept || values_.count(e.section) == 0;
        if (e.readable && e.kind == Kind::Key) {
            kept = sectionKept && section->second.count(e.key) > 0;
            // An earlier line of a key given twice stays: the last one decides.
            if (kept && section->second.at(e.key) != e.value && lastOfKey[{e.section, e.key}] == k)
                changed = &section->second.at(e.key);
        }
        if (kept) {
            // Blank lines that stood between lines now gone do not open the file.
            size_t from = e.begin;
            if (out.empty() && k > 0)
                while (from < e.lineBegin && IsLineSpace(bytes_[from])) ++from;
            if (changed) {
                out.append(bytes_, from, e.lineBegin - from);
                out += keyLine(e.key, *changed);
                out.append(bytes_, e.blanksBegin, e.end - e.blanksBegin);
            } else {
                out.append(bytes_, from, e.end - from);
            }
        }
        if (!e.readable || !sectionKept || lastInSection[e.section] != k) continue;
        for (const auto& [key, value] : section->second) {
            if (lastOfKey.count({e.section, key})) continue;
            endLine();
            out += keyLine(key, value) + lineEnd_;
        }
    }
    for (const auto& [name, keys] : values) {
        if (lastInSection.count(name)) continue;
        endLine();
        if (!out.empty()) out += lineEnd_;
        out += SectionLine(name) + lineEnd_;
        for (const auto& [key, value] : keys) out += keyLine(key, value) + lineEnd_;
    }
    return out;
}

std::string SettingsText::With(const SettingsValues& values) const {
    const SettingsValues wanted = Addressable(values);
    std::string text = WithKept(wanted);
    if (SettingsText(text).values() == wanted) return text;
    return SettingsText().WithKept(wanted);
}

}  // namespace orv
