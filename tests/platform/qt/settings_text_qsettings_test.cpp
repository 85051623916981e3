// The settings reader and writer beside the desktop's own INI reader and writer: QSettings in its
// INI form, which the program's earlier store was. Files generated from a seed are read by both,
// and what each holds must be the same, but for the differences in kDifferences: each made on
// purpose, each said why, and each met in the generated files, so that the table stays true.
#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/settings_text.h"
#include "tests/support/folder_files.h"
#include "tests/support/scratch_folder.h"

namespace orv {
namespace {

// What QSettings reads of the file at Path, as the earlier store took it: the keys of every
// section, each value as text (its toString()), a key without a name left out.
SettingsValues ReadByQSettings(const std::string& path) {
    QSettings file(QString::fromStdString(path), QSettings::IniFormat);
    SettingsValues out;
    for (const QString& group : file.childGroups()) {
        file.beginGroup(group);
        for (const QString& key : file.childKeys())
            if (!key.isEmpty()) out[group.toStdString()][key.toStdString()] = file.value(key).toString().toStdString();
        file.endGroup();
    }
    return out;
}

// A file of its own for each text: QSettings keeps what it read of a path and reads it again only
// when its size or time changed.
class Files {
public:
    std::string Write(const std::string& bytes) {
        const std::string path = (folder_ / ("f" + std::to_string(++count_) + ".ini")).string();
        testing::WriteBytes(path, bytes);
        return path;
    }
    std::string Read(const std::string& path) const { return testing::ReadBytes(path); }

private:
    testing::ScratchFolder folder_{"orv_settings_beside_qsettings_"};
    int count_ = 0;
};

enum Difference { kNone = -1, kList, kTyped, kWideEscape, kLoneSurrogate, kCutCharacter, kDifferenceCount };

// Where the reader reads a value otherwise than QSettings, on purpose: an example of each (a value
// as a file holds it) and what each reads of it. No file the earlier store wrote holds any of
// these; a file edited by hand may.
struct KnownDifference {
    Difference kind;
    const char* value;
    const char* desktop;  // what QSettings reads
    const char* reader;   // what the reader reads
    const char* why;
};
const KnownDifference kDifferences[] = {
    {kList, "a,b", "", "a,b",
     "an unquoted comma makes QSettings read a list of texts, whose text the earlier store took as empty; the "
     "program stores no list (its writer quotes every comma), and a hand-written comma is kept as written"},
    {kTyped, "@Rect(1 2 3 4)", "", "@Rect(1 2 3 4)",
     "\"@Rect(\", \"@Size(\", \"@Point(\", \"@ByteArray(\" and \"@Variant(\" name QSettings' forms of values "
     "that are not text (and QSettings 6.4 crashes on a \"@Variant(\" it cannot read); the program stores only "
     "text, and keeps such a value as written"},
    {kTyped, "@ByteArray(abc)", "abc", "@ByteArray(abc)", "as above"},
    {kWideEscape, "\\x1F600", "\uF600", "\U0001F600",
     "QSettings keeps the last 16 bits of an escape's number (one UTF-16 unit); the reader takes the character "
     "the number names (U+FFFD past U+10FFFF). An escape's digits also run on into hexadecimal (\"\\x\") or "
     "octal digits written after it"},
    {kLoneSurrogate, "\\xD800", "?", "\uFFFD",
     "an escape of half a UTF-16 pair is no character: QSettings keeps the half, which becomes \"?\" in UTF-8; "
     "the reader reads U+FFFD"},
    {kCutCharacter, "Caf\xe9", "Caf", "Caf\uFFFD",
     "QSettings decodes the pieces of a value (between escapes and quotes) with one decoder: a character cut "
     "short at the value's end is dropped, one cut by an escape or a quote is put together after it. The "
     "reader reads each byte that is no part of a UTF-8 character as U+FFFD where it stands, as QSettings does "
     "inside a piece: no byte vanishes unseen, and none moves"},
    {kCutCharacter, "\xc3\\t\xbc", "\t\u00fc", "\uFFFD\t\uFFFD", "as above"},
};

TEST(SettingsTextBesideQSettings, EachKnownDifferenceIsAsTheTableSays) {
    Files files;
    for (const KnownDifference& d : kDifferences) {
        const std::string text = std::string("[S]\nk=") + d.value + "\n";
        EXPECT_EQ(ReadByQSettings(files.Write(text))["S"]["k"], d.desktop) << d.value;
        EXPECT_EQ(SettingsText(text).values()["S"]["k"], d.reader) << d.value;
    }
}

// Pieces of generated files. A name as a file holds it and as both readers read it.
struct Name {
    const char* raw;
    const char* read;
};
const Name kSections[] = {
    {"[Item]", "Item"},       {"[User%201]", "User 1"}, {"[%U20ACx]", "\u20acx"}, {"[S\xc3\xbc]", "S\u00fc"},
    {"[ Item ]", "Item"},     {"[%49tem]", "Item"},     {"[%General]", "General"}, {"[Color", "Color"},
    {"[Prog] after", "Prog"}, {"[Prog;x]", "Prog"},     {"[Z\xfc]", "Z\uFFFD"},
};
const Name kKeys[] = {
    {"Step", "Step"}, {"k%20x", "k x"},       {"  sp  ", "sp"},    {"k%U20AC", "k\u20ac"}, {"Name", "Name"},
    {"K", "K"},       {"%4B", "K"},           {"k\xc3\xa9", "k\u00e9"}, {"k\xe9", "k\uFFFD"}, {"%zz", "%zz"},
};
// A piece of a value, and the difference it may make.
struct Piece {
    const char* bytes;
    Difference differs;
};
const Piece kPieces[] = {
    {"plain", kNone},
    {"two words", kNone},
    {"3.25", kNone},
    {"-730484", kNone},
    {"\"a,b\"", kNone},
    {"\" lead\"", kNone},
    {"\"x ; y\"", kNone},
    {"\"a=b\"", kNone},
    {"\"\"", kNone},
    {"q\\\"x", kNone},
    {"back\\\\slash", kNone},
    {"\\t\\n\\r\\a\\b\\f\\v\\?\\'", kNone},
    {"\\q", kNone},
    {"a\\\nb", kNone},
    {"a\\\r\nb", kNone},
    {"@@at", kNone},
    {"@String(text)", kNone},
    {"@Invalid()", kNone},
    {"Z\xc3\xbcrich", kNone},
    {"\xe2\x82\xac", kNone},
    {"\xf0\x9f\x98\x80", kNone},
    {"Z\xfcrich", kNone},
    {"a,b", kList},
    {"x, y", kList},
    {"@ByteArray(abc)", kTyped},
    {"@Rect(1 2 3 4)", kTyped},
    {"@Size(3 4)", kTyped},
    {"@Point(5 6)", kTyped},
    {"\\x41\\101", kWideEscape},
    {"\\x20AC", kWideEscape},
    {"\\0", kWideEscape},
    {"\\x1F600", kWideEscape},
    {"\\x110000", kWideEscape},
    {"\\xD800", kLoneSurrogate},
    {"Caf\xe9", kCutCharacter},
    {"\xc3", kCutCharacter},
    {"\xe2\x82", kCutCharacter},
};

// A generated file, and of each key the differences the line that decides its value may make.
struct Generated {
    std::string text;
    std::map<std::pair<std::string, std::string>, std::set<Difference>> differs;
};

Generated Generate(std::mt19937& rng) {
    const auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    const std::string lineEnd = pick(3) == 0 ? "\r\n" : "\n";
    Generated g;
    if (pick(8) == 0) g.text += "\xEF\xBB\xBF";
    std::string section;  // "" before the first section line
    for (size_t lines = 3 + pick(25), n = 0; n < lines; ++n) {
        const size_t kind = pick(10);
        if (kind == 0) {
            const Name& s = kSections[pick(std::size(kSections))];
            g.text += s.raw + lineEnd;
            section = s.read;
        } else if (kind == 1) {
            g.text += (pick(2) ? "; a comment" : "") + lineEnd;
        } else if (kind == 2) {
            g.text += "a line without an equals sign" + lineEnd;
        } else {
            const Name& key = kKeys[pick(std::size(kKeys))];
            std::set<Difference> differs;
            std::string value;
            for (size_t pieces = 1 + pick(3), p = 0; p < pieces; ++p) {
                const Piece& piece = kPieces[pick(std::size(kPieces))];
                value += piece.bytes;
                if (piece.differs != kNone) differs.insert(piece.differs);
            }
            g.text += std::string(key.raw) + (pick(2) ? " = " : "=") + value + (pick(4) ? "" : " ; note") + lineEnd;
            if (!section.empty()) g.differs[{section, key.read}] = differs;
        }
    }
    return g;
}

// Files of every piece above, read by both: the same sections, keys and values, but where the
// line that decides a value holds a piece of a known difference. A value that differs for one
// known difference alone counts as a sighting of it; each must be seen.
TEST(SettingsTextBesideQSettings, GeneratedFilesReadTheSameButForTheKnownDifferences) {
    Files files;
    std::mt19937 rng(20261216);
    int seen[kDifferenceCount] = {};
    int compared = 0;
    for (int file = 0; file < 600; ++file) {
        const Generated g = Generate(rng);
        const SettingsValues desktop = ReadByQSettings(files.Write(g.text)), reader = SettingsText(g.text).values();
        std::set<std::pair<std::string, std::string>> keys;
        for (const SettingsValues* v : {&desktop, &reader})
            for (const auto& [section, sectionKeys] : *v)
                for (const auto& [key, value] : sectionKeys) keys.insert({section, key});
        for (const auto& sectionKey : keys) {
            const std::string &section = sectionKey.first, &key = sectionKey.second;
            const auto value = [&](const SettingsValues& v) -> std::string {
                const auto s = v.find(section);
                if (s == v.end() || !s->second.count(key)) return "<none>";
                return s->second.at(key);
            };
            ++compared;
            if (value(desktop) == value(reader)) continue;
            const auto d = g.differs.find(sectionKey);
            ASSERT_TRUE(d != g.differs.end() && !d->second.empty())
                << "file " << file << ", [" << section << "] " << key << ": QSettings reads \"" << value(desktop)
                << "\", the reader \"" << value(reader) << "\"\n"
                << g.text;
            if (d->second.size() == 1) ++seen[*d->second.begin()];
        }
    }
    EXPECT_GT(compared, 2000);
    for (const KnownDifference& d : kDifferences) EXPECT_GT(seen[d.kind], 0) << d.value << ": never met";
}

// What either store writes, the other reads as it was written: values of every kind of character
// (controls, quotes, backslashes, commas, a leading "@", characters past U+FFFF, NUL), in sections
// and keys of names that need escapes.
TEST(SettingsTextBesideQSettings, WhatEitherWritesTheOtherReads) {
    Files files;
    std::mt19937 rng(16122026);
    // Names hold no slash nor backslash: QSettings takes either for a step into a group.
    const std::vector<std::string> nameCharacters = {"a", "Z", " ", "0", ";", "=", "@", "#", "%", "[", "]", ",", "\"",
                                                     "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80"};
    std::vector<std::string> characters = nameCharacters;
    for (const std::string c : {"\t", "\n", "\r", "\\", "\x01", "\x1f", "\x7f", "f", "x"}) characters.push_back(c);
    characters.push_back(std::string(1, '\0'));
    const std::string names[] = {"Item", "User 1", "\u20acx", "k x", "%4B", "S\u00fc", "General", "a;b", "[x]", "=q"};
    const auto text = [&](const std::vector<std::string>& from, size_t most) {
        std::string out;
        for (size_t n = rng() % (most + 1); n > 0; --n) out += from[rng() % from.size()];
        return out;
    };
    for (int round = 0; round < 150; ++round) {
        SettingsValues values;
        for (int n = 0; n < 8; ++n) {
            const std::string& section = names[rng() % std::size(names)];
            values[section][names[rng() % std::size(names)] + text(nameCharacters, 2)] = text(characters, 6);
        }
        const std::string ours = SettingsText().With(values);
        EXPECT_EQ(ReadByQSettings(files.Write(ours)), values) << ours;
        const std::string path = files.Write("");
        {
            QSettings file(QString::fromStdString(path), QSettings::IniFormat);
            for (const auto& [section, keys] : values)
                for (const auto& [key, value] : keys)
                    file.setValue(QString::fromStdString(section + "/" + key),
                                  QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
        }
        const std::string theirs = files.Read(path);
        EXPECT_EQ(SettingsText(theirs).values(), values) << theirs;
    }
}

}  // namespace
}  // namespace orv
