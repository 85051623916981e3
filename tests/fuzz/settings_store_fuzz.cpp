// Fuzz target for the settings store over real files: the program's own store (the desktop
// platform's settings files, their reader and writer) and its typed readers. The input is the text
// of the two settings files, "Orvendal.ini" and then "Orvendal-UDLs.ini", split at the first two
// NUL bytes. Both are written to disk and read as a start reads them; every preference key and
// every user-defined locale is read through the program's readers; a few values are changed and
// the store saved; then the files are read again by a new store, which must hold exactly what the
// first one saved; a file the save would make larger than the store reads stays as it was, and the
// save says so, and one in an encoding the store does not read stays as it was. The text of the first
// file is also saved unchanged, which must give it back byte for byte. A finding: a crash, a
// sanitizer report, a value a reader lets through that the program does not accept, a saved value
// that reads back as another, or a byte changed that no value asked to change.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/locale_entry.h"
#include "foundation/preferences_store.h"
#include "foundation/user_locale_store.h"
#include "fuzz_qt_support.h"
#include "fuzz_support.h"
#include "platform/qt/qt_platform.h"
#include "platform/settings_files.h"
#include "platform/settings_text.h"

namespace {

using namespace orv;

// The sections the program reads and writes.
std::vector<std::pair<std::string, std::string>> Sections() {
    std::vector<std::pair<std::string, std::string>> s = {
        {kPrefsApp, "Prog"}, {kPrefsApp, "Item"},       {kPrefsApp, "Color"}, {kPrefsApp, "OrvendalMDI"},
        {kPrefsApp, "General"}, {kLocalesApp, "UserNum"}, {kLocalesApp, "YLC"}};
    for (const PlacedWindow& w : PlacedWindows()) s.emplace_back(kPrefsApp, w.section);
    for (int n = 1; n <= kUserLocaleCount; ++n) s.emplace_back(kLocalesApp, "User " + std::to_string(n));
    return s;
}

// The name of the first section line of Text as it is written (up to its "]" or its line's end).
std::string FirstSection(const std::string& text) {
    for (size_t line = 0; line < text.size();) {
        if (text[line] == '[') return text.substr(line + 1, text.find_first_of("]\r\n", line) - line - 1);
        const size_t end = text.find('\n', line);
        if (end == std::string::npos) break;
        line = end + 1;
    }
    return {};
}

}  // namespace

static_assert(ORV_FUZZ_MAX_LEN == 2 * kSettingsFileBytes + 2, "the runs' -max_len is two files of the size the store reads");

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each file up to the size the store reads (the ctest run's -max_len).
    if (size > 2 * kSettingsFileBytes + 2) return 0;
    fuzz::StartApplication();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find(std::string("\0\0", 2));
    const std::string& folder = fuzz::ProcessFolder("settings");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    const std::string settings = input.substr(0, split);
    fuzz::WriteFile(folder + "/Orvendal.ini", settings);
    {
        // As the store keeps a text: a value set, and keys erased one by one as the program erases
        // its own (every key of the first section too). Two sets of values are the same when the
        // plain new texts of them are.
        SettingsText text(settings);
        if (text.Saved() != settings) fuzz::Finding("a save without a change changed the text");
        const std::string step = std::to_string(size % 7);
        text.Set("Item", "Step", step);
        std::vector<std::pair<std::string, std::string>> erased = {{"Prog", "Launch"}, {"Color", "LBC"}};
        if (const std::string first = FirstSection(settings); !first.empty())
            for (const auto& [key, value] : text.Section(first)) erased.emplace_back(first, key);
        for (const auto& [section, key] : erased) text.Erase(section, key);
        if (SettingsText(text.Saved()).SavedAnew() != text.SavedAnew()) fuzz::Finding("a changed text reads otherwise");
        // The same changes put onto another text (the file as another program left it meanwhile; here
        // the second file's text): that text's values, with the keys set and erased as they were.
        const SettingsText onto = text.Onto(split == std::string::npos ? std::string() : input.substr(split + 2));
        if (SettingsText(onto.Saved()).SavedAnew() != onto.SavedAnew())
            fuzz::Finding("changes put onto another text read otherwise");
        SettingsValues expected = SettingsText(split == std::string::npos ? std::string() : input.substr(split + 2)).values();
        expected["Item"]["Step"] = step;
        for (const auto& [section, key] : erased) expected[section].erase(key);
        std::erase_if(expected, [](const auto& section) { return section.second.empty(); });
        if (SettingsText(onto.Saved()).values() != expected) fuzz::Finding("changes put onto another text were not kept");
    }
    const std::map<std::string, std::string> given = {
        {kPrefsApp, settings}, {kLocalesApp, split == std::string::npos ? std::string() : input.substr(split + 2)}};
    if (split != std::string::npos) fuzz::WriteFile(folder + "/Orvendal-UDLs.ini", given.at(kLocalesApp));

    {
        QtPlatform store(folder);
        SetPlatform(&store);
        for (const auto* keys : {&NumberingKeys(), &ItemKeys(), &ColorKeys()})
            for (const PrefKey& k : *keys) {
                if (!k.defaultText) continue;
                const std::string text = ReadPrefKey(k);
                const bool numeric = k.form != PrefForm::Text && k.form != PrefForm::Raw && k.form != PrefForm::Flag;
                if (numeric && text != k.defaultText && !AcceptablePrefValue(k, ParseDoubleSetting(text)))
                    fuzz::Finding("an unacceptable value let through for %s: %s", k.key, text.c_str());
            }
        for (int n = 1; n <= kUserLocaleCount; ++n) {
            const Location loc = ReadUserLocale(n);
            const std::string stored = GetTextSetting(kLocalesApp, "User " + std::to_string(n), "Name", "");
            if (!stored.empty() && loc.FullName != stored) fuzz::Finding("a locale name not read whole");
            if (!std::isfinite(loc.Latitude) || std::fabs(loc.Latitude) > 90 || !std::isfinite(loc.Longitude) ||
                std::fabs(loc.Longitude) > 360 || !std::isfinite(loc.Zone) || !std::isfinite(loc.Elevation))
                fuzz::Finding("a user-defined locale out of range: %d", n);
        }
        GetLongSetting(kLocalesApp, "UserNum", "Num", 1);
        // What the start would tell and the save would report (in message boxes, which need a
        // window system).
        const std::string warned = store.TakeSettingsWarning();

        // Changes as a session makes them, then one save.
        store.SaveSetting(kPrefsApp, "Prog", "Launch", size % 2 ? "OK" : "");
        store.SaveSetting(kPrefsApp, "Item", "RD", NumberSettingText(static_cast<double>(size) / 7));
        // A name as the dialog hands it over: text (valid UTF-8, here plain ASCII), not raw bytes.
        std::string name = input.substr(0, std::min<size_t>(size, 40));
        for (char& c : name)
            if (c != '\t' && (c < 0x20 || c > 0x7e)) c = '?';
        store.SaveSetting(kLocalesApp, "User 3", "Name", name);
        if (size % 3 == 0)
            for (const PrefKey& k : ColorKeys()) store.DeleteSetting(kPrefsApp, k.section, k.key);
        if (size % 5 == 0) store.DeleteSetting(kPrefsApp, "Item", "GE");
        // What the store holds as it saves (after the save it holds what the saved file reads).
        const auto sections = Sections();
        std::vector<std::vector<std::pair<std::string, std::string>>> held;
        for (const auto& [app, section] : sections) held.push_back(store.GetAllSettings(app, section));
        const std::string saving = store.FlushSettings(Retell::Yes);

        // A save never writes a file larger than the store reads: one that would grow so stays as it
        // was, and the save says so. A file that was too large to read stays as it was too.
        QtPlatform again(folder);
        std::set<std::string> kept;
        for (const char* app : {kPrefsApp, kLocalesApp}) {
            const std::string path = folder + "/" + app + ".ini";
            struct stat info {};
            const bool tooLarge = ::stat(path.c_str(), &info) == 0 && static_cast<size_t>(info.st_size) > kSettingsFileBytes;
            const bool refused = saving.find(path + "\n(with the changes it would be larger than") != std::string::npos;
            // A file whose text the program does not read (a NUL in it, a mark of UTF-16 or UTF-32)
            // is never saved over.
            const bool notRead = warned.find("The preferences file\n" + path + "\n") != std::string::npos;
            if (!tooLarge && !refused && !notRead) continue;
            kept.insert(app);
            if (fuzz::ReadFile(path) != given.at(app)) fuzz::Finding("%s.ini, not read or too large, was written", app);
        }
        for (size_t s = 0; s < sections.size(); ++s) {
            const auto& [app, section] = sections[s];
            if (kept.count(app)) continue;
            auto saved = held[s];
            auto read = again.GetAllSettings(app, section);
            // A start-up marker of "OK" reads as none, which is what a file too large to take it holds.
            if (section == "Prog")
                for (auto* keys : {&saved, &read})
                    std::erase(*keys, std::pair<std::string, std::string>("Launch", "OK"));
            if (saved == read) continue;
            std::string diff;
            for (const auto& [key, value] : saved)
                if (again.GetSetting(app, section, key, "<none>") != value)
                    diff += "\n  " + key + ": \"" + value + "\" reads \"" + again.GetSetting(app, section, key, "<none>") + "\"";
            fuzz::Finding("section %s of %s reads back otherwise than it was saved:%s", section.c_str(), app.c_str(),
                          diff.c_str());
        }
        for (const std::string& app : kept) again.GetSetting(app, "Prog", "Launch", "");
        const std::string told = again.TakeSettingsWarning();
        for (const std::string& app : kept)
            if (given.at(app).size() > kSettingsFileBytes &&
                told.find(folder + "/" + app + ".ini\nis larger than") == std::string::npos)
                fuzz::Finding("%s.ini, over the size the store reads, is read without a word", app.c_str());
        SetPlatform(nullptr);
    }
    return 0;
}
