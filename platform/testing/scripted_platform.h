// The platform double for tests: dialogs take their answers from queues the test fills, every
// call is recorded, beeps are counted, the clock is settable and the settings store lives in
// memory (it survives a simulated restart as long as the double does).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/platform.h"

namespace orv {

// Thrown when a dialog is shown that the test did not script an answer for.
class UnscriptedDialog : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ScriptedPlatform final : public Platform {
public:
    // Queued answers. std::nullopt in a queue means the user cancelled.
    std::deque<MsgAnswer> messageAnswers;
    std::deque<std::optional<std::string>> inputAnswers;
    std::deque<std::optional<int32_t>> colorAnswers;
    std::deque<std::optional<SaveAsAnswer>> saveAsAnswers;
    // With no queued answer: a message box answers its default button (true) or throws (false);
    // the other dialogs throw UnscriptedDialog either way, so a test notices an unexpected one.
    bool messageBoxesAnswerDefault = true;

    // What happened.
    std::vector<MessageRequest> messages;
    std::vector<std::pair<std::string, std::string>> inputs;  // prompt, title
    std::vector<SaveAsRequest> saveAsRequests;
    std::vector<std::string> opened;             // documents and URLs handed to the shell
    std::vector<std::string> shownInFileManager;
    int beeps = 0;
    int pumps = 0;
    int cancelPumps = 0;     // of them, those that let the shown progress window take its input
    Pump lastPump = Pump::Repaint;  // what the latest pump was for
    // What the window system has pending for the program at each of its pumps of pending events
    // (none when unset): a test delivers there what a user did while the program was busy, only
    // what that pump lets through (lastPump tells which) when it models the window system.
    std::function<void()> atPump;
    int clipboardFailuresLeft = 0;  // SetClipboardText fails this many times first
    int clipboardAttempts = 0;
    std::string clipboard;

    // The scripted computer's clock. Without an instant its zone is universal time: Clock is both
    // its local and its universal reading. With an instant (milliseconds since 1970-01-01 00:00
    // universal time), that is the system's instant and Now() is the C library's local reading
    // of it in the zone the environment's TZ names.
    LocalDateTime clock;
    std::optional<int64_t> instant;
    std::string programFolder = ".";
    std::string workingFolder = "/tmp";
    std::string settingsFolder;  // "" keeps no notes on disk (the settings live in memory)
    // Settings: application -> section -> key -> value.
    std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> settings;
    int settingsSaves = 0;       // SaveSetting calls
    int settingsWrites = 0;      // flushes that had changes to write (a file write each, per application)
    bool flushFailureSaid = false;
    std::string flushFailure;    // when set, FlushSettings fails with this text and keeps the changes
                                 // (said again only with Retell::Yes, as the desktop's store does)
    // Applications whose file counts as not read: SetSettingsFileAside(Unreadable) moves it, and
    // says why it was not read as UnreadWhy has it ("" when it has none).
    std::set<std::string> unreadApps;
    std::map<std::string, std::string> unreadWhy;
    // Files moved aside: the name each went to, with the values it held.
    std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> setAside;
    std::string asideProblem;    // when set, SetSettingsFileAside keeps nothing and says this
    std::string settingsWarning; // handed out once by TakeSettingsWarning
    std::set<std::string> unwrittenApps;  // applications changed since the last flush
    // The start-up lock: what BeginStart tells of other copies, whether one is still in its start
    // at the end of this one's, and whether this copy is between BeginStart and EndStart.
    StartCheck startCheck;
    bool otherStillStarting = false;
    bool starting = false;
    int startsBegun = 0;
    std::string resetAllItem;  // as the shell installed it
    // Waits for a file that another holds: each one as it was first shown, how many are over, how
    // long the last one had lasted when it last asked, and after how many milliseconds of a wait the
    // user chooses to go on without the file (-1: never).
    std::vector<FileWait> waits;
    int waitsOver = 0;
    int lastWaitedMs = 0;
    int goOnAfterMs = -1;
    // The quit key the shell watches for ("" while it watches for none), and whether the user typed
    // it: at the box of this index in Messages (the box goes as its Escape does), or at any moment
    // a test sets QuitKeyTyped itself (from AtPump). Once typed, no box is shown and no wait goes on
    // until the watch ends.
    std::string watchedQuitKey;
    int quitKeyAtBox = -1;
    bool quitKeyTyped = false;

    MsgAnswer MessageBox(const MessageRequest& request) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    std::optional<int32_t> PickColor(int32_t initial) override;
    std::optional<SaveAsAnswer> SaveAs(const SaveAsRequest& request) override;

    std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& defaultValue) override;
    void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value) override;
    void DeleteSetting(const std::string& app, const std::string& section, const std::string& key) override;
    std::vector<std::pair<std::string, std::string>> GetAllSettings(const std::string& app,
                                                                   const std::string& section) override;
    std::string FlushSettings(Retell retell) override;
    SettingsAside SetSettingsFileAside(const std::string& app, AsideReason reason) override;
    std::string TakeSettingsWarning() override;
    StartCheck BeginStart(const std::string& app) override;
    bool AloneInStart(const std::string& app) override;
    void EndStart(const std::string& app) override;
    void SetResetAllItem(const std::string& path) override { resetAllItem = path; }
    std::string ResetAllItem() override { return resetAllItem; }
    bool KeepWaiting(const FileWait& wait, int waitedMs) override;
    void WaitOver() override;
    void WatchQuitKey(const std::string& key) override {
        watchedQuitKey = key;
        quitKeyTyped = false;
    }
    bool QuitAsked() override { return !watchedQuitKey.empty() && quitKeyTyped; }
    void EndQuitWatch() override {
        watchedQuitKey.clear();
        quitKeyTyped = false;
    }

    void ClearClipboard() override { clipboard.clear(); }
    bool SetClipboardText(const std::string& text) override;

    bool OpenDocument(const std::string& pathOrUrl) override;
    bool ShowInFileManager(const std::string& path) override;
    std::string WorkingFolder() override { return workingFolder; }

    void Beep() override { ++beeps; }
    LocalDateTime Now() override;
    int64_t InstantNow() override;
    std::string ProgramFolder() override { return programFolder; }
    std::string SettingsFolder() override { return settingsFolder; }
    std::string RegionalDateText(int year, int month, int day) override;
    void PumpEvents(Pump what) override {
        ++pumps;
        if (what == Pump::Cancel) ++cancelPumps;
        lastPump = what;
        if (atPump) atPump();
    }

private:
    bool waitShown_ = false;
};

// Installs a ScriptedPlatform for the lifetime of the guard and restores the previous one after.
class ScopedScriptedPlatform {
public:
    ScopedScriptedPlatform();
    ~ScopedScriptedPlatform();
    ScopedScriptedPlatform(const ScopedScriptedPlatform&) = delete;
    ScopedScriptedPlatform& operator=(const ScopedScriptedPlatform&) = delete;
    ScriptedPlatform& operator*() { return double_; }
    ScriptedPlatform* operator->() { return &double_; }

private:
    ScriptedPlatform double_;
    Platform* previous_;
};

}  // namespace orv
