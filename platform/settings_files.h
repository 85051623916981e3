// The per-user settings store over files: one file per application in one folder
// ("Orvendal.ini"), read once, the first time it is asked for, and written when the store is
// flushed. No Qt here: the desktop's platform hands its settings calls to it.
//
// A file the program did not write in this process is input: what stands in place of a settings
// file and is not a regular file of a sensible size is never read nor saved over. A link (dotfile
// managers keep the settings so) stays a link: the file it leads to is read and saved. A file
// with several names (hard links) stays one file, written in place, so that every name sees the
// new text. A save keeps the file's mode, and every byte of it that it does not change.
//
// The file is the user's too, even while the program runs: a save takes it as it is at the save,
// not as it was read, and puts onto it only the program's own keys (those it set or erased since it
// last read or wrote the file), each with the program's value; every other line stays as the user
// left it. An editor that saves the file while the save writes its new text is found just before
// that text takes the file's place (platform/settings_save.h): the save reads and merges again, a
// few times at most, and then leaves the file as the editor left it and says so.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/settings_save.h"
#include "platform/settings_text.h"

namespace orv {

class SettingsFiles {
public:
    explicit SettingsFiles(std::string folder);
    const std::string& folder() const { return folder_; }
    // The file that holds an application's settings.
    std::string Path(const std::string& app) const;
    // How long a start, or a save, waits for the locks of the settings files that others hold, all
    // told: one wait, shown to the user with a way to go on without saving.
    static constexpr int kLockWaitMs = 10000;
    // How many times a settings file was written.
    int writes() const { return writes_; }

    // The calls of the platform's settings store (Platform, platform/platform.h).
    std::string Get(const std::string& app, const std::string& section, const std::string& key,
                    const std::string& defaultValue);
    void Save(const std::string& app, const std::string& section, const std::string& key, const std::string& value);
    void Delete(const std::string& app, const std::string& section, const std::string& key);
    std::vector<std::pair<std::string, std::string>> All(const std::string& app, const std::string& section);
    std::string Flush(Retell retell);
    SettingsAside SetAside(const std::string& app, AsideReason reason);
    std::string TakeWarning();
    StartCheck BeginStart(const std::string& app);
    bool AloneInStart(const std::string& app);
    void EndStart(const std::string& app);
    void SetResetAllItem(const std::string& path) { resetAllItem_ = path; }
    const std::string& ResetAllItem() const { return resetAllItem_; }

private:
    // One application's settings as read once from its file, and whether they changed since.
    struct StoredApp {
        SettingsText text;        // the file as read or last written, and the values now
        std::optional<std::string> saved;  // the text last written, read when the store is next asked
        bool changed = false;
        bool fresh = false;       // set aside as a whole: a save writes a new file, nothing of the old
        bool unread = false;      // a file stands there that could not be read: never saved over
        std::string unreadWhy;    // why not, as "is not a regular file but a folder"
        std::string unreadCause;  // of the file itself (of the file a link leads to: what is wrong with it)
        bool toldOnce = false;    // not read for its text: told once a session, not at each save
        bool linkToOther = false; // the file is a link to something that is not a regular file
        std::string movedTarget;  // the file a link leads to, moved aside: written again in its place
        bool markerAside = false; // the file holds no start-up marker, and an empty one lies beside it
    };
    // How a save of one file ended, and what to tell of it.
    struct Written {
        Written(SettingsSave s = {}, bool wentOn = false, std::string more = {})
            : save(std::move(s)), quiet(wentOn), told(std::move(more)) {}
        SettingsSave save;
        bool quiet;        // not saved because the user chose to go on without saving
        std::string told;  // what else became of files beside it
    };
    StoredApp& Stored(const std::string& app);
    // Reads App's file (again).
    StoredApp& Read(const std::string& app);
    // Writes Stored as App's file.
    Written Write(const std::string& app, StoredApp& stored);
    // One try of it, the settings lock of the file Name in the open folder held: the program's
    // changes onto the file as it is now.
    Written WriteOnto(int dirFd, const std::string& folder, const std::string& name, StoredApp& stored);
    SettingsAside KeepCopyAside(const StoredApp& stored, const std::string& file);
    void Warn(const std::string& app, const std::string& text);
    // The way out of a file that cannot be read, as a sentence ("" when the shell named none).
    std::string ResetAllMovesIt() const;

    // The waits of one stage (a start, a save, Reset All setting files aside and saving them) for the
    // settings locks that others hold: one wait at most, of kLockWaitMs all told; once it ran out, or
    // the user chose to go on without saving, the locks are only tried.
    struct Waits {
        int spentMs = 0;  // waited so far
        int lastMs = 0;   // waited by the last try
        bool over = false;
        bool userWentOn = false;
        bool shown = false;
    };
    // A new stage begins, unless one is under way (a launch until its start ends, or Reset All
    // until its save).
    void NewStage();
    // The wait a lock of the file Path may take now (at most CapMs, when not 0), and what happened.
    LockWait WaitFor(const std::string& path, int capMs = 0);
    void Waited(LockState state, bool capped = false);

    std::string folder_;
    std::map<std::string, StoredApp> apps_;
    std::vector<std::pair<std::string, std::string>> warnings_;  // app, why its file was not read
    std::vector<std::string> happened_;  // what the reads did with files beside them, to tell
    std::set<std::string> told_;  // settings files whose failure was already said this session
    std::set<std::string> hiddenTold_;  // hidden files left beside them, named already this session
    std::map<std::string, StartLock> starts_;
    int writes_ = 0;
    std::string resetAllItem_;
    Waits waits_;
    bool settingAside_ = false;  // Reset All's stage, until its save
    bool startEnded_ = false;
};

}  // namespace orv
