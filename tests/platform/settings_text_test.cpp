// The text of a settings file: read as the desktop's INI reader reads it (the expected values
// below are what that reader gives for the same bytes), written so that it reads back, and saved
// with every byte the program did not change kept as it was.
#include "platform/settings_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace orv {
namespace {

struct ReadCase {
    const char* what;
    std::string text;
    std::string section, key;
    const char* value;  // nullptr: the key holds nothing the program reads
};

TEST(SettingsText, ReadsWhatTheDesktopsReaderReads) {
    const ReadCase cases[] = {
        {"plain", "[Item]\nStep=3\n", "Item", "Step", "3"},
        {"escaped section", "[User%201]\nName=Home\n", "User 1", "Name", "Home"},
        {"wide character in names", "[%U20ACx]\nk%U20AC=v\n", "\u20acx", "k\u20ac", "v"},
        {"quoted comma", "[S]\nk=\"a,b\"\n", "S", "k", "a,b"},
        {"quoted blank", "[S]\nk=\" lead\"\n", "S", "k", " lead"},
        {"quotes joined", "[S]\nq=\"a\" b \"c\"\n", "S", "q", "ab c"},
        {"escapes", "[S]\nk=q\\\"x\\\\y\\tz\n", "S", "k", "q\"x\\y\tz"},
        {"hex and octal escapes", "[S]\nk=\\x1\\x61\\x62\\101\n", "S", "k", "\x01" "abA"},
        {"comment after a value", "[S]\nk1=a ; c2\n", "S", "k1", "a"},
        {"semicolon in quotes", "[S]\nk2 = \"x ; y\" \n", "S", "k2", "x ; y"},
        {"comment line", "[S]\n  ; k=1\nj=2\n", "S", "k", nullptr},
        {"blanks around", "[S]\n  sp  =  v w  \n", "S", "sp", "v w"},
        {"backslash runs on", "[S]\ncont=a\\\nb\n", "S", "cont", "ab"},
        {"at doubled", "[S]\nat=@@x\n", "S", "at", "@x"},
        {"last of two", "[S]\ndup=1\ndup=2\n", "S", "dup", "2"},
        {"section given twice", "[S]\na=1\n[T]\nb=2\n[S]\nc=3\n", "S", "a", "1"},
        {"outside every section", "[General]\nr=1\n", "General", "r", nullptr},
        {"section named General", "[%General]\ng=1\n", "General", "g", "1"},
        {"key with a slash", "[S]\nk\\x=1\n", "S", "k/x", nullptr},
        {"empty key", "[S]\n=2\n", "S", "", nullptr},
        // A byte that is not part of a UTF-8 character is U+FFFD, one for each byte; the rest of the
        // value is text all the same.
        {"Latin-1 value", "[S]\nlat1=Z\xfcrich Caf\xe9\n", "S", "lat1", "Z\ufffdrich Caf\ufffd"},
        {"UTF-8 beside Latin-1", "[S]\nk=Z\xc3\xbcrich \xe9t\xe9\n", "S", "k", "Z\u00fcrich \ufffdt\ufffd"},
        {"overlong form is not UTF-8", "[S]\nk=\xc0\xaf\n", "S", "k", "\ufffd\ufffd"},
        {"surrogate is not UTF-8", "[S]\nk=\xed\xa0\x80\n", "S", "k", "\ufffd\ufffd\ufffd"},
        {"past U+10FFFF is not UTF-8", "[S]\nk=\xf4\x90\x80\x80!\n", "S", "k", "\ufffd\ufffd\ufffd\ufffd!"},
        {"character cut short", "[S]\nk=\xe2\x82\xc3\xbc\xf0\x9f\x98\n", "S", "k", "\ufffd\ufffd\u00fc\ufffd\ufffd\ufffd"},
        {"character cut by an escape", "[S]\nk=\xc3\\t\xbc\n", "S", "k", "\ufffd\t\ufffd"},
        {"UTF-8 value", "[S]\nk=Z\xc3\xbcrich \xe2\x82\xac \xf0\x9f\x98\x80\n", "S", "k", "Z\u00fcrich \u20ac \U0001F600"},
        {"name not UTF-8", "[Z\xfc]\nk\xfc=1\n", "Z\ufffd", "k\ufffd", "1"},
        {"open quote runs on", "[S]\nk3=\"open\nk4=v\n", "S", "k4", nullptr},
        {"CR LF", "[S]\r\nk=1\r\nj=2\r\n", "S", "j", "2"},
        {"byte-order mark", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "1"},
        {"broken section line", "[Item]\nStep=3\n[Color\nLBC=255\n", "Color", "LBC", "255"},
    };
    for (const ReadCase& c : cases) {
        const SettingsValues values = SettingsText(c.text).values();
        const auto s = values.find(c.section);
        const bool found = s != values.end() && s->second.count(c.key) > 0;
        if (!c.value) {
            EXPECT_FALSE(found) << c.what;
            continue;
        }
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(s->second.at(c.key), c.value) << c.what;
    }
    // The string the NUL-holding form stands for, which a literal cannot hold.
    EXPECT_EQ(SettingsText("[S]\nk=@String(\\0\\x31)\n").values().at("S").at("k"), std::string("\0" "1", 2));
    EXPECT_EQ(SettingsText("[S]\nk3=\"open\nk4=v\n").values().at("S").at("k3"), "open\nk4=v\n");
}

// A new file is written as the desktop's INI writer writes the same values, so that every build of
// the program reads it.
TEST(SettingsText, WritesWhatTheDesktopsWriterWrites) {
    struct Case {
        std::string value;
        const char* line;
    };
    const Case cases[] = {
        {"plain", "k=plain"},          {"", "k="},
        {" lead", "k=\" lead\""},      {"trail ", "k=\"trail \""},
        {"a,b", "k=\"a,b\""},          {"a;b", "k=\"a;b\""},
        {"a=b", "k=\"a=b\""},          {"q\"x", "k=q\\\"x"},
        {"back\\slash", "k=back\\\\slash"}, {"tab\tx", "k=tab\\tx"},
        {"nl\nx", "k=nl\\nx"},         {"@at", "k=@@at"},
        {"\x01" "ab", "k=\\x1\\x61\\x62"}, {"Z\u00fcrich Caf\u00e9", "k=Z\u00fcrich Caf\u00e9"},
        {"#hash", "k=#hash"},          {"%percent", "k=%percent"},
        {std::string("\0" "1", 2), "k=@String(\\0\\x31)"},
    };
    for (const Case& c : cases) {
        const SettingsValues values = {{"User 1", {{"k", c.value}}}};
        const std::string text = SettingsText().With(values);
        EXPECT_EQ(text, std::string("[User%201]\n") + c.line + "\n") << c.line;
        EXPECT_EQ(SettingsText(text).values(), values) << c.line;
    }
    EXPECT_EQ(SettingsText().With({{"\u20acx", {{"k\u20ac", "v"}}}, {"General", {{"g", "1"}}}, {"Item", {{"A", "1"}, {"B", "2"}}}}),
              "[%General]\ng=1\n\n[Item]\nA=1\nB=2\n\n[%U20ACx]\nk%U20AC=v\n");
}

// A save changes the lines of the values that changed and nothing else: a value written by hand in
// Latin-1, a comment, a blank line, the form a user gave a value stay byte for byte.
TEST(SettingsText, ASaveKeepsEveryByteItDoesNotChange) {
    struct Case {
        const char* what;
        std::string before;
        SettingsValues (*change)(SettingsValues);
        std::string after;
    };
    const Case cases[] = {
        {"Latin-1 beside a change", "[User%201]\nName=Z\xfcrich Caf\xe9\nLat=1\n",
         [](SettingsValues v) { v["User 1"]["Lat"] = "2"; return v; }, "[User%201]\nName=Z\xfcrich Caf\xe9\nLat=2\n"},
        {"Latin-1 saved as read", "[User%201]\nName=Z\xc3\xbcrich Caf\xe9\n\xfc=\xfc\n",
         [](SettingsValues v) { v["User 1"]["Name"] = "Z\u00fcrich Caf\ufffd"; return v; },
         "[User%201]\nName=Z\xc3\xbcrich Caf\xe9\n\xfc=\xfc\n"},
        {"Latin-1 changed becomes UTF-8", "[User%201]\nName=Z\xfcrich Caf\xe9\n",
         [](SettingsValues v) { v["User 1"]["Name"] = "Z\u00fcrich"; return v; }, "[User%201]\nName=Z\u00fcrich\n"},
        {"comments and blanks", "; mine\n[Item]\nStep=3 ; my step\n\n[Color]\n  LBC = 1\n",
         [](SettingsValues v) { v["Item"]["Step"] = "4"; return v; },
         "; mine\n[Item]\nStep=4 ; my step\n\n[Color]\n  LBC = 1\n"},
        {"a line the program cannot read", "[Item]\n\x01\x02\x7f\nStep=3\n",
         [](SettingsValues v) { v["Item"]["Step"] = "4"; return v; }, "[Item]\n\x01\x02\x7f\nStep=4\n"},
        {"new key after its section", "[Item]\nA=1\n\n[Prog]\nX=1\n",
         [](SettingsValues v) { v["Item"]["B"] = "2"; return v; }, "[Item]\nA=1\nB=2\n\n[Prog]\nX=1\n"},
        {"new section, no line end at the end", "[Item]\nA=1",
         [](SettingsValues v) { v["Prog"]["Launch"] = "OK"; return v; }, "[Item]\nA=1\n\n[Prog]\nLaunch=OK\n"},
        {"section deleted", "[Item]\nA=1\n\n[Color]\nLBC=1\n\n[Prog]\nL=\n",
         [](SettingsValues v) { v.erase("Color"); return v; }, "[Item]\nA=1\n\n[Prog]\nL=\n"},
        {"first section deleted", "[Prog]\nLaunch=\n\n[Item]\nStep=2\n",
         [](SettingsValues v) { v.erase("Prog"); return v; }, "[Item]\nStep=2\n"},
        {"key deleted", "[Prog]\nLaunch=\nName=x\n",
         [](SettingsValues v) { v["Prog"].erase("Launch"); return v; }, "[Prog]\nName=x\n"},
        {"CR LF", "[Item]\r\nA=1\r\n", [](SettingsValues v) { v["Item"]["B"] = "2"; return v; },
         "[Item]\r\nA=1\r\nB=2\r\n"},
        {"section that holds nothing", "[Item]\nA=1\n[Empty]\n", [](SettingsValues v) { v["Item"]["A"] = "2"; return v; },
         "[Item]\nA=2\n[Empty]\n"},
        {"key given twice", "[S]\nk=1\nk=2\n", [](SettingsValues v) { v["S"]["k"] = "3"; return v; }, "[S]\nk=1\nk=3\n"},
        // A line left open at the end (a quote never closed, a backslash) would take in whatever
        // followed it: it stays last, and what is new goes before it.
        {"open quote at the end stays last", "[Item]\nA=1\nX=\"open",
         [](SettingsValues v) { v["Item"]["B"] = "2"; return v; }, "[Item]\nA=1\nB=2\nX=\"open"},
        {"backslash at the end stays last", "[Item]\nA=1\nX=a\\",
         [](SettingsValues v) { v["Item"]["B"] = "2"; return v; }, "[Item]\nA=1\nB=2\nX=a\\"},
        {"line run on at the end stays last", "[Item]\nA=1\nX=a\\\r\n",
         [](SettingsValues v) { v["Item"]["B"] = "2"; return v; }, "[Item]\nA=1\nB=2\nX=a\\\r\n"},
        {"open quote over lines after it, comments kept", "; mine\n[Item]\nA=1\n; note\n  X=\"a\n; not a comment\n[S]\n",
         [](SettingsValues v) { v["Item"]["B"] = "2"; v["Prog"]["Launch"] = "OK"; return v; },
         "[Prog]\nLaunch=OK\n\n; mine\n[Item]\nA=1\n; note\nB=2\n  X=\"a\n; not a comment\n[S]\n"},
        {"new section before the comment above the open line's section", "[Item]\nA=1\n\n; about it\n[Prog]\nX=\"open",
         [](SettingsValues v) { v["Color"]["LBC"] = "1"; return v; },
         "[Item]\nA=1\n[Color]\nLBC=1\n\n\n; about it\n[Prog]\nX=\"open"},
        {"open line outside every section", "X=\"open",
         [](SettingsValues v) { v["Item"]["A"] = "1"; return v; }, "[Item]\nA=1\n\n[General]\nX=\"open"},
        {"open section line at the end", "[Item]\nA=1\n[Prog]\"x",
         [](SettingsValues v) { v["Item"]["B"] = "2"; v["Prog"]["L"] = "1"; return v; },
         "[Item]\nA=1\nB=2\n[Prog]\nL=1\n\n[Prog]\"x"},
        {"open line the reader cannot make sense of", "[Item]\nA=1\njunk \"x",
         [](SettingsValues v) { v["Item"]["B"] = "2"; return v; }, "[Item]\nA=1\nB=2\njunk \"x"},
        {"open quote at the end stays when nothing follows it", "[Item]\nA=1\nX=\"open\n; x",
         [](SettingsValues v) { v["Item"]["A"] = "2"; return v; }, "[Item]\nA=2\nX=\"open\n; x"},
        // A byte-order mark stays where it is, alone or before the first line, whatever becomes of
        // that line.
        {"byte-order mark alone", "\xEF\xBB\xBF", [](SettingsValues v) { return v; }, "\xEF\xBB\xBF"},
        {"byte-order mark alone, a section added", "\xEF\xBB\xBF",
         [](SettingsValues v) { v["Item"]["A"] = "1"; return v; }, "\xEF\xBB\xBF[Item]\nA=1\n"},
        {"byte-order mark before a section deleted", "\xEF\xBB\xBF[Prog]\nL=1\n\n[Item]\nS=2\n",
         [](SettingsValues v) { v.erase("Prog"); return v; }, "\xEF\xBB\xBF[Item]\nS=2\n"},
        {"byte-order mark before blank lines and a comment", "\xEF\xBB\xBF\n; mine\n[Item]\nS=2\n",
         [](SettingsValues v) { v["Item"]["S"] = "3"; v["Prog"]["L"] = "1"; return v; },
         "\xEF\xBB\xBF\n; mine\n[Item]\nS=3\n\n[Prog]\nL=1\n"},
        {"quote closed before the end", "[Item]\nX=\"a\nb\"\n",
         [](SettingsValues v) { v["Item"]["B"] = "2"; return v; }, "[Item]\nX=\"a\nb\"\nB=2\n"},
    };
    for (const Case& c : cases) {
        const SettingsText read(c.before);
        const SettingsValues wanted = c.change(read.values());
        const std::string written = read.With(wanted);
        EXPECT_EQ(written, c.after) << c.what;
        EXPECT_EQ(SettingsText(written).values(), wanted) << c.what;
    }
}

// Colours reset and saved again, over and over, leave the file as it was.
TEST(SettingsText, ASectionDeletedAndAddedAgainLeavesNothingBehind) {
    const std::string start = "[Item]\nStep=3\n\n[Color]\nLBC=1\n";
    std::string text = start;
    for (int round = 0; round < 5; ++round) {
        SettingsValues v = SettingsText(text).values();
        v.erase("Color");
        text = SettingsText(text).With(v);
        v["Color"] = {{"LBC", "1"}};
        text = SettingsText(text).With(v);
    }
    EXPECT_EQ(text, start);
}

// Values without what no file can hold: a section or a key whose name is empty or holds a slash,
// and a section left without keys.
SettingsValues Addressable(const SettingsValues& values) {
    const auto addressable = [](const std::string& name) { return !name.empty() && name.find('/') == std::string::npos; };
    SettingsValues out;
    for (const auto& [section, keys] : values)
        for (const auto& [key, value] : keys)
            if (addressable(section) && addressable(key)) out[section][key] = value;
    return out;
}

// What the store does with a text (values set, keys erased, saves, each read anew) keeps the values
// a plain map of them keeps, whatever the text: each value reads as the map holds it at every step,
// and a save writes what a save of the map over the same text writes.
TEST(SettingsText, ValuesSetAndErasedReadAsAMapOfThemReads) {
    const std::vector<std::string> lines = {
        "[S]", "[T]", "[S%20x]", "[General]", "[%General]", "[a\\b]", "[Z\xfc]", "[S", " [ T ] ", "k=1", "k = 2 ",
        "j=\"a,b\"", "k%41=x", "kA=y", "\xfc=\xfc", "=empty", "a\\b=s", "q=\"open\nline\"", "c=x\\\ny", "; comment",
        "", "junk line", "k=1 ; c", "x=@@at", "j=\ta b\t", "k=x\x01y", "q=a=b", "k=a,b", "x=caf\xc3\xa9", "j=  spaced  ",
    };
    const std::vector<std::string> ends = {"", "x=\"open", "x=a\\", "y=1", "[S]\"open", "[T\\"};
    const std::vector<std::string> sections = {"S", "T", "S x", "General", "U", "", "a/b", "Z\ufffd"};
    const std::vector<std::string> keys = {"k", "kA", "j", "q", "x", "n\u00fc", "", "a/b"};
    const std::vector<std::string> values = {"1", "v w", " lead", "a,b", "@x", "\ufffd", "", "line\nbreak",
                                             std::string("\0", 1)};
    std::mt19937 random(20260311);
    const auto pick = [&](const std::vector<std::string>& from) -> const std::string& { return from[random() % from.size()]; };
    for (int round = 0; round < 1500; ++round) {
        const std::string lineEnd = random() % 4 == 0 ? "\r\n" : "\n";
        std::string bytes;
        for (uint32_t n = random() % 12; n > 0; --n) bytes += pick(lines) + lineEnd;
        bytes += pick(ends);
        if (random() % 8 == 0) bytes.insert(0, "\xEF\xBB\xBF");
        SettingsText text(bytes);
        EXPECT_EQ(text.Saved(), bytes) << bytes;
        SettingsValues model = text.values();
        std::string base = bytes;  // the text as last saved
        std::string done = bytes;  // what was done, for the message of a failure
        // A key erased on its own keeps the comments above its lines, which a text made anew from the
        // values (With) does not: the two are compared only while no key was erased since the save.
        bool erasedKey = false;
        for (int step = 0; step < 12; ++step) {
            const uint32_t what = random() % 10;
            const std::string& section = pick(sections);
            if (what < 6) {
                const std::string& key = pick(keys);
                const std::string& value = pick(values);
                text.Set(section, key, value);
                model[section][key] = value;
                done += "\n| set " + section + "/" + key + "=" + value;
            } else if (what < 9) {
                // A key erased as the program erases its keys.
                const std::string& key = pick(keys);
                text.Erase(section, key);
                if (const auto it = model.find(section); it != model.end()) {
                    it->second.erase(key);
                    if (it->second.empty()) model.erase(it);
                }
                erasedKey = true;
                done += "\n| erase " + section + "/" + key;
            } else {
                base = random() % 2 ? text.Saved() : text.SavedAnew();
                text.Rebase(base);
                erasedKey = false;
                done += "\n| saved";
            }
            EXPECT_EQ(text.values(), model) << done;
            for (const std::string& s : sections) {
                const auto it = model.find(s);
                const std::vector<std::pair<std::string, std::string>> all =
                    it == model.end() ? std::vector<std::pair<std::string, std::string>>()
                                      : std::vector<std::pair<std::string, std::string>>(it->second.begin(), it->second.end());
                EXPECT_EQ(text.Section(s), all) << s << done;
                for (const std::string& k : keys) {
                    const bool held = it != model.end() && it->second.count(k) > 0;
                    EXPECT_EQ(text.Value(s, k), held ? std::optional<std::string>(it->second.at(k)) : std::nullopt) << done;
                }
            }
            const std::string saved = text.Saved();
            if (!erasedKey) {
                EXPECT_EQ(saved, SettingsText(base).With(model)) << done;
            }
            EXPECT_EQ(text.SavedAnew(), SettingsText().With(model)) << done;
            EXPECT_EQ(SettingsText(saved).values(), Addressable(model)) << done;
        }
    }
}

// A key erased on its own (the first-start reset of the program's keys) takes only the lines that
// give it: every line above them, the section line, the byte-order mark and the user's own keys stay.
TEST(SettingsText, AKeyErasedOnItsOwnTakesOnlyItsLines) {
    struct Case {
        const char* what;
        std::string before;
        std::vector<std::pair<std::string, std::string>> erased;  // section, key
        std::string after;
    };
    const Case cases[] = {
        {"comment above the section", "; my own notes about colours\n[Color]\nABC=255\n[Mine]\nnote=keep this\n",
         {{"Color", "ABC"}}, "; my own notes about colours\n[Color]\n[Mine]\nnote=keep this\n"},
        {"comment above the key", "[Item]\n; why three\nStep=3 ; mine\nmine=1\n", {{"Item", "Step"}},
         "[Item]\n; why three\nmine=1\n"},
        {"key given twice", "[S]\nk=1\nj=2\nk=3\n", {{"S", "k"}}, "[S]\nj=2\n"},
        {"byte-order mark before the first key", "\xEF\xBB\xBF[S]\nk=1\n", {{"S", "k"}}, "\xEF\xBB\xBF[S]\n"},
        {"CR LF and an indented key", "[S]\r\n  k = 1\r\n; c\r\nj=2\r\n", {{"S", "k"}}, "[S]\r\n; c\r\nj=2\r\n"},
        {"open line at the end", "[S]\nk=1\nx=\"open", {{"S", "x"}}, "[S]\nk=1\n"},
        {"a key the text does not hold", "[S]\nk=1\n", {{"S", "q"}, {"T", "k"}}, "[S]\nk=1\n"},
        {"every key of two sections", "[A]\na=1\n\n; about B\n[B]\nb=2\n[C]\nc=3\n", {{"A", "a"}, {"B", "b"}},
         "[A]\n\n; about B\n[B]\n[C]\nc=3\n"},
    };
    for (const Case& c : cases) {
        SettingsText text(c.before);
        for (const auto& [section, key] : c.erased) text.Erase(section, key);
        EXPECT_EQ(text.Saved(), c.after) << c.what;
        for (const auto& [section, key] : c.erased) EXPECT_EQ(text.Value(section, key), std::nullopt) << c.what;
        EXPECT_EQ(SettingsText(c.after).values(), text.values()) << c.what;
    }
    // Set again, the key goes back into its line.
    SettingsText text("; mine\n[Item]\nStep=3 ; my step\nmine=1\n");
    text.Erase("Item", "Step");
    text.Set("Item", "Step", "1");
    EXPECT_EQ(text.Saved(), "; mine\n[Item]\nStep=1 ; my step\nmine=1\n");
    text.Erase("Item", "Step");
    EXPECT_EQ(text.Section("Item"), (std::vector<std::pair<std::string, std::string>>{{"mine", "1"}}));
}

// Keys set and erased one by one, over any text: every value reads as a plain map of them holds it,
// and every line that gives no key erased stays (comments, the byte-order mark).
TEST(SettingsText, KeysErasedOneByOneReadAsAMapOfThemReads) {
    const std::vector<std::string> lines = {"[S]", "[T]", "[S%20x]", "[a\\b]", "k=1", "k = 2 ", "j=\"a,b\"", "kA=y",
                                            "q=\"open\nline\"", "c=x\\\ny", "; comment", "", "junk line", "k=1 ; c",
                                            "x=@@at", "=empty"};
    const std::vector<std::string> ends = {"", "x=\"open", "x=a\\", "y=1", "[S]\"open"};
    const std::vector<std::string> sections = {"S", "T", "S x", "U", "a/b"};
    const std::vector<std::string> keys = {"k", "kA", "j", "q", "x", "c", "a/b"};
    const auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    std::mt19937 random(20261216);
    const auto pick = [&](const std::vector<std::string>& from) -> const std::string& { return from[random() % from.size()]; };
    for (int round = 0; round < 1500; ++round) {
        const std::string lineEnd = random() % 4 == 0 ? "\r\n" : "\n";
        std::string bytes = random() % 4 == 0 ? "\xEF\xBB\xBF" : "";
        for (uint32_t n = random() % 12; n > 0; --n) bytes += pick(lines) + lineEnd;
        bytes += pick(ends);
        SettingsText text(bytes);
        SettingsValues model = text.values();
        std::string done = bytes;
        for (int step = 0; step < 10; ++step) {
            const std::string& section = pick(sections);
            const std::string& key = pick(keys);
            const uint32_t what = random() % 8;
            if (what < 3) {
                text.Set(section, key, "v" + std::to_string(step));
                model[section][key] = "v" + std::to_string(step);
                done += "\n| set " + section + "/" + key;
            } else if (what < 7) {
                text.Erase(section, key);
                if (model.count(section) && model[section].erase(key) && model[section].empty()) model.erase(section);
                done += "\n| erase " + section + "/" + key;
            } else {
                const std::string saved = text.Saved();
                EXPECT_EQ(count(saved, "; comment"), count(bytes, "; comment")) << done;
                EXPECT_EQ(saved.rfind("\xEF\xBB\xBF", 0) == 0, bytes.rfind("\xEF\xBB\xBF", 0) == 0) << done;
                text.Rebase(saved);
                done += "\n| saved";
            }
            EXPECT_EQ(text.values(), model) << done;
            for (const std::string& s : sections)
                for (const std::string& k : keys) {
                    const bool held = model.count(s) && model.at(s).count(k);
                    EXPECT_EQ(text.Value(s, k), held ? std::optional<std::string>(model.at(s).at(k)) : std::nullopt) << done;
                }
            EXPECT_EQ(SettingsText(text.Saved()).values(), Addressable(model)) << done;
        }
    }
}

}  // namespace
}  // namespace orv
