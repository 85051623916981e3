// The text of a settings file: "[Section]" lines, "key=value" lines, and the escapes, quotes and
// comments of the desktop's INI form, so that a file written by any build of the program, or by
// hand, reads the same. A save keeps every byte of the file it read that it does not change: a
// comment, a line it cannot read, a value written by hand in another encoding.
//
// The text is read once, into an index that costs a few times the text's size at most: each
// section once, each key once (where the text gives it last), each by where it lies in the text.
// A name is copied only when the text writes it otherwise than it reads (escaped, or not UTF-8),
// and a value is read from its line when it is asked for. What the program sets is kept beside the
// index until the next save.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orv {

// Section -> key -> value, all UTF-8. A byte of a file that is not part of a UTF-8 character
// reads as U+FFFD; the file keeps it as long as its value is not changed.
using SettingsValues = std::map<std::string, std::map<std::string, std::string>>;

class SettingsText {
public:
    SettingsText() = default;
    // Reads Bytes: up to 16 MB (std::length_error beyond; the store reads kSettingsFileBytes at most,
    // platform/settings_save.h).
    explicit SettingsText(std::string bytes);

    // What the file holds, with what was set since it was read: of a key given twice, the last.
    // Keys outside every section, and a section or key whose name holds a slash or is empty, hold
    // nothing the program reads; a value set under such a name is held, but never saved.
    std::optional<std::string> Value(const std::string& section, const std::string& key) const;
    // The keys and values of Section, by key.
    std::vector<std::pair<std::string, std::string>> Section(const std::string& section) const;
    // All of them.
    SettingsValues values() const;

    void Set(const std::string& section, const std::string& key, std::string value);
    // Erases one key: its lines go at the next save (every line that gives it, so that no earlier one
    // decides it instead); the comments above them and the section line stay. A key this text does
    // not give is erased all the same from a text it is put onto (Onto).
    void Erase(const std::string& section, const std::string& key);

    // The text of a file that holds the values now. Each line of this text stays byte for byte as
    // long as its value does (comments, blank lines and lines that hold no value stay too); a changed
    // value is written in its line's place, a new key after the last line of its section, a new
    // section at the end. The text's byte-order mark stays, and a line left open at the text's end
    // (a quote never closed) stays last: what would follow it, and read as part of it, goes before it
    // (new keys of its section before it, new sections before its section's line).
    std::string Saved() const;
    // A plain new text of the values now: nothing of this text but them, by section and key.
    std::string SavedAnew() const;
    // What Saved (or, with Anew, SavedAnew) would give with one key erased, the key left as it is set.
    std::string SavedWithout(const std::string& section, const std::string& key, bool anew) const;
    // This text with Values in place of all it holds, saved as Saved saves.
    std::string With(const SettingsValues& values) const;
    // Bytes (the file as it is now, which another program may have changed since this text was read)
    // with what was set and erased since this text was read put onto them: every key set or erased is
    // decided as it was set, whatever Bytes give it; every other line of Bytes stays as it is.
    SettingsText Onto(std::string bytes) const;
    // Whether Bytes are the text as it was read (or last rebased).
    bool Holds(std::string_view bytes) const { return bytes_ == bytes; }
    // The text is now Bytes, which Saved or SavedAnew gave: read anew, it holds the values.
    void Rebase(std::string bytes);

private:
    // What was set since the text was read: of each section named, the keys set, and the keys of the
    // text erased since (none set again).
    struct SectionChanges {
        std::map<std::string, std::string, std::less<>> keys;
        std::set<std::string, std::less<>> dropped;
    };
    using Changes = std::map<std::string, SectionChanges, std::less<>>;

    // A name in the text (Decoded: in names_, as it reads).
    struct Name {
        uint32_t at = 0;
        uint32_t size : 30 = 0;
        uint32_t decoded : 1 = 0;
        uint32_t holdsKeys : 1 = 0;  // of a section: a key of the program's lies in it
    };
    struct IndexedSection {
        Name name;
        uint32_t last = 0;  // where the last line that lies in it ends
    };
    // The line that gives a key last: Equals is where its "=" is.
    struct Entry {
        uint32_t section = 0;
        Name key;
        uint32_t equals = 0;
    };

    // A list that grows without moving what it holds (a copy of all of it, as a vector makes, would
    // hold it twice for a moment).
    template <typename T>
    class Chunks {
    public:
        T& operator[](size_t i) { return chunks_[i >> kShift][i & kMask]; }
        const T& operator[](size_t i) const { return chunks_[i >> kShift][i & kMask]; }
        size_t size() const { return size_; }
        void push_back(const T& item) {
            if ((size_ & kMask) == 0) chunks_.push_back(std::make_unique<T[]>(kMask + 1));
            (*this)[size_++] = item;
        }

    private:
        static constexpr size_t kShift = 8, kMask = (size_t{1} << kShift) - 1;
        std::vector<std::unique_ptr<T[]>> chunks_;
        size_t size_ = 0;
    };

    void Index();
    std::string_view NameOf(const Name& name) const;
    std::string_view KeyOf(const Entry& entry) const { return NameOf(entry.key); }
    std::string ValueOf(const Entry& entry) const;
    // The section and the entry of a name; 0xFFFFFFFF when the text holds none.
    uint32_t FindSection(std::string_view name) const;
    uint32_t FindEntry(uint32_t section, std::string_view key) const;
    // What the changes make of a key: Decided false when they leave it as the text has it.
    struct Given {
        bool decided = false;
        const std::string* value = nullptr;  // when decided: nullptr where it holds nothing
    };
    // (Replaced: the changes replace all the text holds, as With's do.)
    static Given GivenBy(const SectionChanges* changes, bool replaced, std::string_view key);
    // Erase in Changes.
    void EraseIn(Changes& changes, const std::string& section, const std::string& key) const;
    // The sections of the text that the changes name, with their changes.
    std::unordered_map<uint32_t, const SectionChanges*> ChangedSections(const Changes& changes) const;

    class Writer;
    std::string Write(const Changes& changes, bool replaced) const;
    std::string WriteAnew(const Changes& changes) const;

    std::string bytes_;
    std::string names_;  // names as they read, where the text writes them otherwise
    Chunks<IndexedSection> sections_;
    Chunks<Entry> entries_;
    // Open-addressed tables of the sections and the entries by name: each slot an index plus one
    // and bits of the hash, or 0 where it is empty; sized once, for as many as the text can have
    // lines of each kind.
    std::vector<uint32_t> sectionSlots_, entrySlots_;
    Changes changes_;
};

}  // namespace orv
