#include "platform/settings_text.h"

#include <algorithm>
#include <array>
#include <stdexcept>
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

// Calls Visit(code point) for each character of Text in turn (a byte that is not part of a UTF-8
// character taken as AppendText takes it).
template <typename Visit>
void ForEachCodePoint(std::string_view text, Visit visit) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8Length(text, i);
        const auto b = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[i + k])); };
        char32_t cp = b(0);
        if (n == 0) cp = 0xFFFD;
        if (n == 2) cp = ((cp & 0x1F) << 6) | (b(1) & 0x3F);
        if (n == 3) cp = ((cp & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        if (n == 4) cp = ((cp & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        visit(cp);
        i += n == 0 ? 1 : n;
    }
}

std::u16string Utf16Units(std::string_view text) {
    std::u16string out;
    ForEachCodePoint(text, [&](char32_t cp) {
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    });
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

bool WrittenAsItIs(char16_t u) {
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-' || u == '.';
}

// A section or key name as written: letters, digits, "_", "-" and "." as they are, a slash as a
// backslash, any other character as "%XX" (up to U+00FF) or "%UXXXX" (each UTF-16 unit).
void AppendName(std::string& out, std::string_view name) {
    if (std::all_of(name.begin(), name.end(), [](char c) { return WrittenAsItIs(static_cast<unsigned char>(c)); })) {
        out.append(name);
        return;
    }
    for (const char16_t u : Utf16Units(name)) {
        if (u == '/')
            out += '\\';
        else if (WrittenAsItIs(u))
            out += static_cast<char>(u);
        else if (u <= 0xFF)
            out.append("%").append(HexText(u, 2, true));
        else
            out.append("%U").append(HexText(u, 4, true));
    }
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
    const std::u16string in = Utf16Units(raw);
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

// "General" (in any letter case) names the keys outside every section, and "%General" the section.
void AppendSectionLine(std::string& out, std::string_view section) {
    out += '[';
    if (SameIgnoringCase(section, "general")) out.append("%").append(section);
    else AppendName(out, section);
    out += ']';
}

// A value as the reader takes it: blanks around it dropped, quotes joined, backslash escapes
// ("\n", "\x41", "\101", a backslash at a line's end runs on) read, and "@@" for a leading "@".
std::string UnescapedValue(std::string_view s) {
    const char* p = s.data();
    const size_t n = s.size();
    std::string out;
    out.reserve(n);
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
    if (out.starts_with("@@")) {
        out.erase(0, 1);
    } else if (out.starts_with("@String(") && out.back() == ')') {
        out.pop_back();
        out.erase(0, 8);
    } else if (out == "@Invalid()") {
        out.clear();
    }
    return out;
}

std::string EscapedValue(const std::string& value) {
    // A value that holds a NUL is written in the form that can hold it, and a leading "@" doubled.
    const bool nul = value.find('\0') != kNone;
    const std::string_view before = nul ? "@String(" : !value.empty() && value[0] == '@' ? "@" : "";
    std::string out;
    out.reserve(value.size() + 16);
    out += '"';  // taken off again unless the value needs quotes
    bool needsQuotes = false, escapeNextIfHex = false;
    const auto append = [&](char32_t cp) {
        if (cp == ';' || cp == ',' || cp == '=') needsQuotes = true;
        // After a "\x" or "\0" escape a hex digit would be read as part of it.
        if (escapeNextIfHex && cp < 0x80 && IsHex(static_cast<char>(cp))) {
            out += "\\x" + HexText(cp, 0, false);
            return;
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
    };
    ForEachCodePoint(before, append);
    ForEachCodePoint(value, append);
    if (nul) append(')');
    if (needsQuotes || (out.size() > 1 && (out[1] == ' ' || out.back() == ' ')))
        out += '"';
    else
        out.erase(0, 1);
    return out;
}

// Whether a section or key name can be written so that it reads back as itself.
bool Addressable(std::string_view name) { return !name.empty() && name.find('/') == kNone; }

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

// Reads a line on from I, where no quote is open, to its end (before a comment or its line end),
// and gives where that is. Notes in Line the first "=" outside quotes and the first "]" when it
// has none yet, and whether the line is open.
size_t ScanLine(std::string_view text, size_t i, Line& line) {
    const char* d = text.data();
    const size_t n = text.size();
    // The bytes that end a line or tell something of it: a run of others is passed over at once.
    static constexpr auto kTold = [] {
        std::array<bool, 256> told{};
        for (const char c : std::string_view("\n\r;]=\"\\")) told[static_cast<unsigned char>(c)] = true;
        return told;
    }();
    bool inQuotes = false;
    bool runsOn = false;  // the bytes so far end in a backslash, or in a line end one runs on over
    while (i < n) {
        if (!kTold[static_cast<unsigned char>(d[i])]) {
            while (++i < n && !kTold[static_cast<unsigned char>(d[i])]) {
            }
            runsOn = false;
            continue;
        }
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
    return i;
}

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
    i = line.lineEnd = line.blanksBegin = ScanLine(text, i, line);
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

// The length of the byte-order mark that opens D (0 when none).
size_t MarkLength(std::string_view d) { return d.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; }

// Calls Visit(line) for each line of D in turn. A byte-order mark is passed over, as the reader
// does: it belongs to no line.
template <typename Visit>
void ForEachLine(std::string_view d, Visit visit) {
    for (size_t pos = MarkLength(d), begin = pos; pos < d.size(); begin = pos) {
        Line line = NextLine(d, pos);
        line.begin = begin;
        pos = line.end;
        visit(line);
    }
}

// The value of the key line whose "=" is at Equals as it is written: the line read on from there,
// as no quote is open at its "=".
std::string_view RawValue(std::string_view d, size_t equals) {
    Line line;
    line.equals = line.close = equals;
    return d.substr(equals + 1, ScanLine(d, equals + 1, line) - equals - 1);
}

// Appends a value written as Raw as a new line writes it (EscapedValue of what it reads): Raw
// itself, but for the blanks around it, where that is what it gives (no quote, escape,
// separator, control character, leading "@", or byte that is not UTF-8), as for most values.
void AppendValueOfLine(std::string& out, std::string_view raw) {
    size_t b = 0, e = raw.size();
    while (b < e && IsBlank(raw[b])) ++b;
    while (e > b && IsBlank(raw[e - 1])) --e;
    const std::string_view value = raw.substr(b, e - b);
    bool asItIs = value.empty() || value[0] != '@';
    for (size_t i = 0; asItIs && i < value.size();) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c < 0x20 || c == '"' || c == '\\' || c == ',' || c == '=' || c == ';') {
            asItIs = false;
        } else if (c < 0x80) {
            ++i;
        } else {
            const size_t length = Utf8Length(value, i);
            asItIs = length > 0;
            i += length;
        }
    }
    if (asItIs)
        out.append(value);
    else
        out.append(EscapedValue(UnescapedValue(raw)));
}

std::string ValueOfLine(std::string_view d, const Line& line) {
    return UnescapedValue(d.substr(line.equals + 1, line.lineEnd - line.equals - 1));
}

// A name as the text writes it read: Raw itself when it reads as it is written (the name of
// nearly every file), else a copy in Buffer.
struct NameRead {
    std::string_view text;
    bool copied = false;
};

NameRead ReadName(std::string_view raw, std::string& buffer) {
    bool asWritten = true;
    for (size_t i = 0; i < raw.size() && asWritten;) {
        const char c = raw[i];
        if (c == '%' || c == '\\') {
            asWritten = false;
        } else if (static_cast<unsigned char>(c) < 0x80) {
            ++i;
        } else {
            const size_t length = Utf8Length(raw, i);
            asWritten = length > 0;
            i += length;
        }
    }
    if (asWritten) return {raw};
    buffer = UnescapedName(raw);
    if (buffer == raw) return {raw};
    return {buffer, true};
}

// A section line's name as the reader takes it: "General" is the keys outside every section.
NameRead SectionNameOf(std::string_view d, const Line& line, std::string& buffer) {
    size_t b = line.lineBegin + 1, e = line.close == kNone ? line.lineEnd : line.close;
    while (b < e && IsTrimmed(d[b])) ++b;
    while (e > b && IsTrimmed(d[e - 1])) --e;
    const std::string_view name = d.substr(b, e - b);
    if (SameIgnoringCase(name, "general")) return {};
    if (SameIgnoringCase(name, "%general")) return {name.substr(1)};
    return ReadName(name, buffer);
}

NameRead KeyNameOf(std::string_view d, const Line& line, std::string& buffer) {
    size_t keyEnd = line.equals;
    while (keyEnd > line.lineBegin && IsBlank(d[keyEnd - 1])) --keyEnd;
    return ReadName(d.substr(line.lineBegin, keyEnd - line.lineBegin), buffer);
}

size_t Mixed(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<size_t>(h);
}
size_t SectionHash(std::string_view name) { return Mixed(std::hash<std::string_view>()(name)); }
size_t EntryHash(uint32_t section, std::string_view key) {
    return Mixed(std::hash<std::string_view>()(key) + section * 0x9E3779B97F4A7C15ull);
}

// A slot of a table holds an index plus one, in its low bits, and the top bits of the hash of what
// is there, which tell most of what is not from what is without a look at it.
constexpr int kIndexBits = 23;
constexpr uint32_t kIndexMask = (uint32_t{1} << kIndexBits) - 1;
// The largest text read: it has fewer lines of any kind than an index counts.
constexpr size_t kLargestText = size_t{1} << 24;

uint32_t SlotOf(size_t hash, size_t index) {
    return static_cast<uint32_t>(static_cast<uint64_t>(hash) >> (64 - (32 - kIndexBits)) << kIndexBits) |
           static_cast<uint32_t>(index + 1);
}
uint32_t IndexIn(uint32_t slot) { return (slot & kIndexMask) - 1; }

// The slot of Slots that holds an index for which Same holds, or the empty slot where it goes;
// nullptr when the table has no slots.
template <typename Slots, typename Same>
auto* FindSlot(Slots& slots, size_t hash, Same same) {
    if (slots.empty()) return static_cast<decltype(&slots[0])>(nullptr);
    const uint32_t bits = SlotOf(hash, 0) & ~kIndexMask;
    size_t i = static_cast<size_t>((static_cast<uint64_t>(static_cast<uint32_t>(hash)) * slots.size()) >> 32);
    while (slots[i] != 0 && ((slots[i] & ~kIndexMask) != bits || !same(IndexIn(slots[i]))))
        if (++i == slots.size()) i = 0;
    return &slots[i];
}

// Slots for up to Most indexes, at most two in three of them used.
std::vector<uint32_t> SlotsFor(size_t most) { return std::vector<uint32_t>(most == 0 ? 0 : most + most / 2 + 1, 0); }

constexpr uint32_t kNoIndex = 0xFFFFFFFF;

// The first eight bytes of S (0 past its end) as a number: of two names whose numbers differ, the
// one with the smaller comes first, as std::string_view orders them. Most names differ in them.
uint64_t FirstEight(std::string_view s) {
    uint64_t bytes = 0;
    for (size_t i = 0; i < 8; ++i) bytes = bytes << 8 | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
    return bytes;
}

// Whether A comes before B, as std::string_view orders them.
bool Before(std::string_view a, std::string_view b) {
    const uint64_t x = FirstEight(a), y = FirstEight(b);
    return x != y ? x < y : a < b;
}

// Items, numbers of names, in the order of the names NameOf(item) gives them.
template <typename NameOf>
void SortByName(std::vector<uint32_t>& items, NameOf nameOf) {
    std::vector<std::pair<uint64_t, uint32_t>> keyed(items.size());
    for (size_t i = 0; i < items.size(); ++i) keyed[i] = {FirstEight(nameOf(items[i])), items[i]};
    std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : nameOf(a.second) < nameOf(b.second);
    });
    for (size_t i = 0; i < items.size(); ++i) items[i] = keyed[i].second;
}

}  // namespace

SettingsText::SettingsText(std::string bytes) : bytes_(std::move(bytes)) { Index(); }

void SettingsText::Index() {
    if (bytes_.size() > kLargestText) throw std::length_error("a settings text larger than 16 MB");
    const std::string_view d = bytes_;
    // As many lines of each kind as there can be: a section line begins with its "[", a key line
    // has its "=", and every line but the last ends in a line end of its own.
    std::array<size_t, 256> counts{};
    for (const char c : d) ++counts[static_cast<unsigned char>(c)];
    const size_t lines = counts['\n'] + counts['\r'] + 1;
    sectionSlots_ = SlotsFor(std::min(counts['['], lines));
    entrySlots_ = SlotsFor(std::min(counts['='], lines));
    const auto nameIn = [&](const NameRead& read) {
        Name name;
        if (read.copied) {
            name.at = static_cast<uint32_t>(names_.size());
            name.decoded = 1;
            names_.append(read.text);
        } else {
            name.at = static_cast<uint32_t>(read.text.data() - d.data());
        }
        name.size = static_cast<uint32_t>(read.text.size()) & 0x3FFFFFFF;
        return name;
    };
    std::string buffer;
    uint32_t current = kNoIndex;
    ForEachLine(d, [&](const Line& line) {
        if (line.kind == LineKind::Section) {
            current = kNoIndex;
            const NameRead name = SectionNameOf(d, line, buffer);
            if (!Addressable(name.text)) return;
            const size_t hash = SectionHash(name.text);
            uint32_t* slot =
                FindSlot(sectionSlots_, hash, [&](uint32_t s) { return NameOf(sections_[s].name) == name.text; });
            if (*slot == 0) {
                *slot = SlotOf(hash, sections_.size());
                sections_.push_back({nameIn(name), 0});
            }
            current = IndexIn(*slot);
        }
        if (current == kNoIndex) return;
        IndexedSection& section = sections_[current];
        if (line.kind == LineKind::Key) {
            const NameRead key = KeyNameOf(d, line, buffer);
            if (!Addressable(key.text)) return;
            const size_t hash = EntryHash(current, key.text);
            uint32_t* slot = FindSlot(entrySlots_, hash, [&](uint32_t e) {
                return entries_[e].section == current && KeyOf(entries_[e]) == key.text;
            });
            if (*slot == 0) {
                *slot = SlotOf(hash, entries_.size());
                entries_.push_back({current, nameIn(key), 0});
            }
            entries_[IndexIn(*slot)].equals = static_cast<uint32_t>(line.equals);
            section.name.holdsKeys = 1;
        }
        section.last = static_cast<uint32_t>(line.end);
    });
}

std::string_view SettingsText::NameOf(const Name& name) const {
    return std::string_view(name.decoded ? names_ : bytes_).substr(name.at, name.size);
}

std::string SettingsText::ValueOf(const Entry& entry) const { return UnescapedValue(RawValue(bytes_, entry.equals)); }

uint32_t SettingsText::FindSection(std::string_view name) const {
    const uint32_t* slot =
        FindSlot(sectionSlots_, SectionHash(name), [&](uint32_t s) { return NameOf(sections_[s].name) == name; });
    return slot && *slot != 0 ? IndexIn(*slot) : kNoIndex;
}

uint32_t SettingsText::FindEntry(uint32_t section, std::string_view key) const {
    const uint32_t* slot = FindSlot(entrySlots_, EntryHash(section, key), [&](uint32_t e) {
        return entries_[e].section == section && KeyOf(entries_[e]) == key;
    });
    return slot && *slot != 0 ? IndexIn(*slot) : kNoIndex;
}

SettingsText::Given SettingsText::GivenBy(const SectionChanges* changes, bool replaced, std::string_view key) {
    if (changes) {
        if (const auto k = changes->keys.find(key); k != changes->keys.end()) return {true, &k->second};
        if (changes->dropped.find(key) != changes->dropped.end()) return {true, nullptr};
    }
    return {replaced, nullptr};
}

std::unordered_map<uint32_t, const SettingsText::SectionChanges*> SettingsText::ChangedSections(
    const Changes& changes) const {
    std::unordered_map<uint32_t, const SectionChanges*> out;
    for (const auto& [name, section] : changes)
        if (const uint32_t s = FindSection(name); s != kNoIndex) out.emplace(s, &section);
    return out;
}

std::optional<std::string> SettingsText::Value(const std::string& section, const std::string& key) const {
    const auto changes = changes_.find(section);
    if (const Given given = GivenBy(changes == changes_.end() ? nullptr : &changes->second, false, key);
        given.decided) {
        if (!given.value) return std::nullopt;
        return *given.value;
    }
    const uint32_t s = FindSection(section);
    const uint32_t e = s == kNoIndex ? kNoIndex : FindEntry(s, key);
    if (e == kNoIndex) return std::nullopt;
    return ValueOf(entries_[e]);
}

std::vector<std::pair<std::string, std::string>> SettingsText::Section(const std::string& section) const {
    const auto found = changes_.find(section);
    const SectionChanges* changes = found == changes_.end() ? nullptr : &found->second;
    // The keys the text gives it, by name, and those set, by name: the two lists merged.
    std::vector<uint32_t> given;
    if (const uint32_t s = FindSection(section); s != kNoIndex)
        for (uint32_t e = 0; e < entries_.size(); ++e)
            if (entries_[e].section == s) given.push_back(e);
    SortByName(given, [&](uint32_t e) { return KeyOf(entries_[e]); });
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(given.size() + (changes ? changes->keys.size() : 0));
    auto set = changes ? changes->keys.begin() : decltype(changes->keys.begin())();
    const auto setEnd = changes ? changes->keys.end() : set;
    for (const uint32_t e : given) {
        const std::string_view key = KeyOf(entries_[e]);
        for (; set != setEnd && std::string_view(set->first) <= key; ++set) out.emplace_back(set->first, set->second);
        if (changes && changes->dropped.find(key) != changes->dropped.end()) continue;
        if (out.empty() || out.back().first != key) out.emplace_back(key, ValueOf(entries_[e]));
    }
    out.insert(out.end(), set, setEnd);
    return out;
}

SettingsValues SettingsText::values() const {
    SettingsValues out;
    const auto changed = ChangedSections(changes_);
    std::vector<std::map<std::string, std::string>*> keysOf(sections_.size());  // each section named once
    for (size_t e = 0; e < entries_.size(); ++e) {
        const Entry& entry = entries_[e];
        const auto c = changed.find(entry.section);
        if (GivenBy(c == changed.end() ? nullptr : c->second, false, KeyOf(entry)).decided) continue;
        auto*& keys = keysOf[entry.section];
        if (!keys) keys = &out[std::string(NameOf(sections_[entry.section].name))];
        keys->emplace(KeyOf(entry), ValueOf(entry));
    }
    for (const auto& [section, changes] : changes_)
        for (const auto& [key, value] : changes.keys) out[section][key] = value;
    return out;
}

void SettingsText::Set(const std::string& section, const std::string& key, std::string value) {
    SectionChanges& changes = changes_[section];
    changes.keys.insert_or_assign(key, std::move(value));
    changes.dropped.erase(key);
}

void SettingsText::Erase(const std::string& section, const std::string& key) { EraseIn(changes_, section, key); }

void SettingsText::EraseIn(Changes& changes, const std::string& section, const std::string& key) const {
    const auto found = changes.find(section);
    if (found != changes.end()) found->second.keys.erase(key);
    // Dropped, whether this text gives the key or not: the same changes put onto another text (the
    // file as it is now, Onto) take the key out of that one too.
    if (Addressable(section) && Addressable(key)) changes[section].dropped.insert(key);
}

std::string SettingsText::SavedWithout(const std::string& section, const std::string& key, bool anew) const {
    Changes changes = changes_;
    EraseIn(changes, section, key);
    return anew ? WriteAnew(changes) : Write(changes, false);
}

// One save of the text with changes: each line of the text is kept, changed or dropped in turn,
// the keys new to a section follow its last line, and the sections new to the text come last. With
// Replaced, the changes replace all the text holds: a key stays only where it is set.
class SettingsText::Writer {
public:
    Writer(const SettingsText& text, const Changes& changes, bool replaced)
        : text_(text), changes_(changes), replaced_(replaced), d_(text.bytes_) {}

    std::string Text() {
        NoteChangedSections();
        NoteSetLines();
        Begin();
        bool open = false;
        ForEachLine(d_, [&](const Line& line) {
            if (!open) open = !WriteLine(line);
        });
        return WithAddedSections();
    }

private:
    // Of a section of the text that the changes name: its changes and whether it still holds a key.
    struct Changed {
        const SectionChanges* changes;
        bool holds;
    };
    // What becomes of a line: Kept (with Value, its new value, when that changes), or dropped with
    // the comments above it kept (KeepAbove).
    struct Fate {
        bool kept = true;
        bool keepAbove = false;
        const std::string* value = nullptr;
        std::string_view key;
    };

    static bool AnyKey(const SectionChanges& section) {
        return std::any_of(section.keys.begin(), section.keys.end(),
                           [](const auto& k) { return Addressable(k.first); });
    }

    // The sections of the text that the changes name, and the sections they add, with a key.
    void NoteChangedSections() {
        for (const auto& [s, c] : text_.ChangedSections(changes_))
            changed_.emplace(s, Changed{c, (text_.sections_[s].name.holdsKeys && !replaced_) || AnyKey(*c)});
        for (const auto& section : changes_)
            if (Addressable(section.first) && text_.FindSection(section.first) == kNoIndex && AnyKey(section.second))
                added_.push_back(&section);
    }

    // Where the values set in sections of the text are written now (unless the changes replace the
    // text), in the order of the text: the lines that decide their keys (by where their "=" is).
    void NoteSetLines() {
        for (const auto& [s, c] : changed_) {
            if (replaced_) continue;
            for (const auto& [key, value] : c.changes->keys)
                if (const uint32_t e = Addressable(key) ? text_.FindEntry(s, key) : kNoIndex; e != kNoIndex)
                    setLines_.emplace_back(text_.entries_[e].equals, &value);
        }
        std::sort(setLines_.begin(), setLines_.end());
    }

    // New lines end as the text's first line does. A byte-order mark stays where it is, whatever
    // becomes of the lines after it.
    void Begin() {
        const size_t firstEnd =
            std::find_if(d_.begin(), d_.end(), [](char c) { return c == '\r' || c == '\n'; }) - d_.begin();
        lineEnd_ = d_.substr(firstEnd, 2) == "\r\n" ? "\r\n" : "\n";
        mark_ = MarkLength(d_);
        out_.assign(d_.substr(0, mark_));
        out_.reserve(d_.size() + d_.size() / 8 + 4096);
    }

    bool AtLineStart() const { return out_.size() == mark_ || out_.back() == '\n' || out_.back() == '\r'; }
    void EndLine() {
        if (!AtLineStart()) out_ += lineEnd_;
    }
    static void AppendKeyLine(std::string& to, std::string_view key, const std::string& value) {
        AppendName(to, key);
        to.append("=").append(EscapedValue(value));
    }

    // The keys set in Section that the text does not hold, a line each.
    std::string NewKeys(uint32_t section, const SectionChanges& sectionChanges) const {
        std::string keys;
        for (const auto& [k, v] : sectionChanges.keys) {
            if (!Addressable(k) || text_.FindEntry(section, k) != kNoIndex) continue;
            AppendKeyLine(keys, k, v);
            keys += lineEnd_;
        }
        return keys;
    }

    // A section line: the section that the lines after it lie in.
    void EnterSection(const Line& line) {
        sectionAt_ = out_.size();
        const NameRead name = SectionNameOf(d_, line, buffer_);
        current_ = Addressable(name.text) ? text_.FindSection(name.text) : kNoIndex;
        const auto c = current_ == kNoIndex ? changed_.end() : changed_.find(current_);
        currentChanges_ = c == changed_.end() ? nullptr : &c->second;
        holds_ = currentChanges_ ? currentChanges_->holds
                                 : current_ != kNoIndex && text_.sections_[current_].name.holdsKeys && !replaced_;
    }

    bool KeyDropped(const Line& line) {
        return currentChanges_ && !currentChanges_->changes->dropped.empty() &&
               currentChanges_->changes->dropped.count(KeyNameOf(d_, line, buffer_).text) > 0;
    }

    Fate FateOf(const Line& line) {
        Fate fate;
        if (current_ == kNoIndex) return fate;
        // A section line goes with the last of its values; one that never held a value stays.
        if (line.kind == LineKind::Section) fate.kept = holds_ || !text_.sections_[current_].name.holdsKeys;
        if (line.kind != LineKind::Key) return fate;
        if (replaced_) {
            // Of a text replaced, a key stays only where it is set again.
            fate.key = KeyNameOf(d_, line, buffer_).text;
            const Given given = GivenBy(currentChanges_ ? currentChanges_->changes : nullptr, true, fate.key);
            if (Addressable(fate.key)) {
                fate.kept = given.value != nullptr;
                // An earlier line of a key given twice stays: the last one decides.
                if (fate.kept && text_.entries_[text_.FindEntry(current_, fate.key)].equals == line.equals &&
                    *given.value != ValueOfLine(d_, line))
                    fate.value = given.value;
            }
        } else if (KeyDropped(line)) {
            // A key erased on its own: every line that gives it goes, what stands above it stays.
            fate.kept = false;
            fate.keepAbove = true;
        } else {
            // Else only the line that decides a key set changes, when its value does.
            while (nextSet_ < setLines_.size() && setLines_[nextSet_].first < line.equals) ++nextSet_;
            if (nextSet_ < setLines_.size() && setLines_[nextSet_].first == line.equals &&
                *setLines_[nextSet_].second != ValueOfLine(d_, line)) {
                fate.value = setLines_[nextSet_].second;
                fate.key = KeyNameOf(d_, line, buffer_).text;
            }
        }
        return fate;
    }

    // Where what is kept of a line begins: blank lines that stood between lines now gone do not open
    // the file.
    size_t KeptFrom(const Line& line) const {
        size_t from = line.begin;
        if (out_.size() == mark_ && line.begin > mark_)
            while (from < line.lineBegin && IsLineSpace(d_[from])) ++from;
        return from;
    }
    // Where the physical line that the line begins on begins (after From).
    size_t PhysicalStart(const Line& line, size_t from) const {
        size_t at = line.lineBegin;
        while (at > from && d_[at - 1] != '\n' && d_[at - 1] != '\r') --at;
        return at;
    }

    // A line the text leaves open (a quote never closed) is its last, and whatever followed it would
    // read as part of it: the new keys of its section go before it, after the comments above it;
    // before an open section line, under a section line of their own (else they would fall into the
    // section above).
    void WriteOpenLine(const Line& line, size_t from, bool lastOfSection) {
        const size_t at = PhysicalStart(line, from);
        out_.append(d_, from, at - from);
        if (std::string keys = lastOfSection ? NewKeys(current_, *currentChanges_->changes) : ""; !keys.empty()) {
            EndLine();
            if (line.kind == LineKind::Section) {
                AppendSectionLine(out_, text_.NameOf(text_.sections_[current_].name));
                out_.append(lineEnd_);
                keys += lineEnd_;
            }
            out_ += keys;
        }
        openAt_ = out_.size();
        openUnderSection_ = sectionAt_ != kNone;
        out_.append(d_, at, line.end - at);
    }

    // Writes a line as its fate says; false when it is an open line, the last written.
    bool WriteLine(const Line& line) {
        if (line.kind == LineKind::Section) EnterSection(line);
        const Fate fate = FateOf(line);
        const bool lastOfSection = currentChanges_ && holds_ && text_.sections_[current_].last == line.end;
        if (fate.kept) {
            const size_t from = KeptFrom(line);
            if (fate.value) {
                out_.append(d_, from, line.lineBegin - from);
                AppendKeyLine(out_, fate.key, *fate.value);
                out_.append(d_, line.blanksBegin, line.end - line.blanksBegin);
            } else if (line.open) {
                WriteOpenLine(line, from, lastOfSection);
                return false;
            } else {
                out_.append(d_, from, line.end - from);
            }
        } else if (fate.keepAbove) {
            // The comments and blank lines above the line, up to where the line itself begins.
            const size_t from = KeptFrom(line);
            out_.append(d_, from, PhysicalStart(line, from) - from);
        }
        // The keys set in the section that the text does not hold, after its last line.
        if (std::string keys = lastOfSection ? NewKeys(current_, *currentChanges_->changes) : ""; !keys.empty()) {
            EndLine();
            out_ += keys;
        }
        return true;
    }

    // The sections the changes add, a blank line between two: at the end, or before the section line
    // above an open line; above one outside every section, with a line that leads back out of the
    // sections added.
    std::string WithAddedSections() {
        std::string sections;
        for (const auto* section : added_) {
            if (!sections.empty()) sections += lineEnd_;
            AppendSectionLine(sections, section->first);
            sections.append(lineEnd_);
            for (const auto& [key, value] : section->second.keys) {
                if (!Addressable(key)) continue;
                AppendKeyLine(sections, key, value);
                sections += lineEnd_;
            }
        }
        if (sections.empty()) return std::move(out_);
        if (openAt_ == kNone) {
            EndLine();
            if (out_.size() > mark_) out_ += lineEnd_;
            return std::move(out_.append(sections));
        }
        sections += lineEnd_;
        if (!openUnderSection_) sections.append("[General]").append(lineEnd_);
        out_.insert(openUnderSection_ ? sectionAt_ : openAt_, sections);
        return std::move(out_);
    }

    const SettingsText& text_;
    const Changes& changes_;
    const bool replaced_;
    const std::string_view d_;
    std::unordered_map<uint32_t, Changed> changed_;
    std::vector<const Changes::value_type*> added_;
    std::vector<std::pair<uint32_t, const std::string*>> setLines_;
    size_t nextSet_ = 0;
    std::string_view lineEnd_;
    size_t mark_ = 0;
    std::string out_;
    std::string buffer_;
    // The section the line lies in, its changes, and whether it holds a key after them.
    uint32_t current_ = kNoIndex;
    const Changed* currentChanges_ = nullptr;
    bool holds_ = false;
    // Where the section line above an open line begins in the text written (kNone while none came),
    // and where the open line does.
    size_t sectionAt_ = kNone, openAt_ = kNone;
    bool openUnderSection_ = false;
};

std::string SettingsText::Write(const Changes& changes, bool replaced) const {
    return Writer(*this, changes, replaced).Text();
}

std::string SettingsText::WriteAnew(const Changes& changes) const {
    // Every value the text and the changes give, by a number: below entries_.size() an entry of
    // the text, from there on one of Set. Each lies in a section: one of the text, or from
    // sections_.size() on one that only the changes name.
    struct SetValue {
        uint32_t section;
        const std::string* key;
        const std::string* value;
    };
    std::vector<SetValue> set;
    std::vector<std::string_view> setSections;
    const auto changed = ChangedSections(changes);
    for (const auto& [name, section] : changes) {
        if (!Addressable(name)) continue;
        uint32_t s = FindSection(name);
        if (s == kNoIndex) {
            s = static_cast<uint32_t>(sections_.size() + setSections.size());
            setSections.push_back(name);
        }
        for (const auto& [key, value] : section.keys)
            if (Addressable(key)) set.push_back({s, &key, &value});
    }
    const auto sectionName = [&](uint32_t s) {
        return s < sections_.size() ? NameOf(sections_[s].name) : setSections[s - sections_.size()];
    };
    // The sections by name.
    std::vector<uint32_t> rank(sections_.size() + setSections.size());
    {
        std::vector<uint32_t> order(rank.size());
        for (uint32_t s = 0; s < order.size(); ++s) order[s] = s;
        SortByName(order, sectionName);
        for (uint32_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
    }
    // Each value by the rank of its section, in the high half, and its own number.
    std::vector<uint64_t> values;
    values.reserve(entries_.size() + set.size());
    const auto add = [&](uint32_t section, size_t v) { values.push_back(uint64_t{rank[section]} << 32 | v); };
    for (uint32_t e = 0; e < entries_.size(); ++e) {
        const auto c = changed.find(entries_[e].section);
        if (!GivenBy(c == changed.end() ? nullptr : c->second, false, KeyOf(entries_[e])).decided)
            add(entries_[e].section, e);
    }
    for (size_t i = 0; i < set.size(); ++i) add(set[i].section, entries_.size() + i);
    const auto sectionOf = [&](uint32_t v) { return v < entries_.size() ? entries_[v].section : set[v - entries_.size()].section; };
    const auto keyOf = [&](uint32_t v) -> std::string_view {
        return v < entries_.size() ? KeyOf(entries_[v]) : *set[v - entries_.size()].key;
    };
    std::sort(values.begin(), values.end(), [&](uint64_t a, uint64_t b) {
        if (a >> 32 != b >> 32) return a < b;
        return Before(keyOf(static_cast<uint32_t>(a)), keyOf(static_cast<uint32_t>(b)));
    });
    std::string out;
    out.reserve(bytes_.size() + bytes_.size() / 8 + 4096);
    uint32_t section = kNoIndex;
    for (const uint64_t ranked : values) {
        const auto v = static_cast<uint32_t>(ranked);
        if (sectionOf(v) != section) {
            section = sectionOf(v);
            if (!out.empty()) out += '\n';
            AppendSectionLine(out, sectionName(section));
            out += '\n';
        }
        AppendName(out, keyOf(v));
        out += '=';
        if (v < entries_.size())
            AppendValueOfLine(out, RawValue(bytes_, entries_[v].equals));
        else
            out.append(EscapedValue(*set[v - entries_.size()].value));
        out += '\n';
    }
    return out;
}

std::string SettingsText::Saved() const { return Write(changes_, false); }

SettingsText SettingsText::Onto(std::string bytes) const {
    SettingsText text(std::move(bytes));
    text.changes_ = changes_;
    return text;
}

std::string SettingsText::SavedAnew() const { return WriteAnew(changes_); }

std::string SettingsText::With(const SettingsValues& values) const {
    Changes changes;
    for (const auto& [section, keys] : values) changes[section].keys.insert(keys.begin(), keys.end());
    return Write(changes, true);
}

void SettingsText::Rebase(std::string bytes) {
    // A text too large to read (no save of the program's comes near it) leaves the values as set.
    if (bytes.size() > kLargestText) return;
    // What no text holds stays as it was set.
    Changes kept;
    for (const auto& [section, changes] : changes_)
        for (const auto& [key, value] : changes.keys)
            if (!Addressable(section) || !Addressable(key)) kept[section].keys.emplace(key, value);
    *this = SettingsText();
    *this = SettingsText(std::move(bytes));
    changes_ = std::move(kept);
}

}  // namespace orv
