// The only door to desktop services: dialogs, the settings store, the clipboard, the shell,
// the beep and the clock. No Qt here, so the core and the tests can use it without a window system.
// The running program installs the Qt implementation (platform/qt); tests install the scripted
// double (platform/testing).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv {

enum class MsgIcon { None, Question, Exclamation, Critical, Information };
enum class MsgButtons { OK, YesNo, YesNoCancel, RetryCancel };
enum class MsgAnswer { OK, Yes, No, Cancel, Retry };

// A message box. DefaultButton is the answer that Enter gives; an absent default means the
// first button of the set.
struct MessageRequest {
    std::string title;
    std::string text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    std::optional<MsgAnswer> defaultButton;
};
// The answer Escape gives in a box of Buttons: its Cancel or No, or OK where OK is alone.
MsgAnswer EscapeAnswer(MsgButtons buttons);

// One entry of a Save As filter list, e.g. {"Web Page (*.htm)", "*.htm"}.
struct FileFilter {
    std::string description;
    std::string pattern;
};

struct SaveAsRequest {
    std::string title;
    std::vector<FileFilter> filters;
    int filterIndex = 0;          // 0-based index of the filter shown first
    std::string defaultName;      // file name, or a full path
    std::string initialFolder;    // empty: the platform's choice
};

// What the user chose in a Save As dialog: the path and the 0-based index of the filter in use.
struct SaveAsAnswer {
    std::string path;
    int filterIndex = 0;
};

// Whether a flush of the settings names again a file it could not write that was already named
// this session (at the start, or by an earlier flush): every save the user asks for does; the
// program's own marks in the store (the start-up marker) do not.
enum class Retell { No, Yes };

// Why a settings file is moved aside; its new name says so.
enum class AsideReason { Unreadable, UnfinishedStart };

// What became of a settings file set aside: From, the file, is now To (a file that could not be
// read), or To holds a copy of it (the preferences of a start that did not finish). Both empty when
// there was nothing to set aside; Problem says why a file that was there could not be. LeadsTo: the
// file was a link to something that is not a settings file (a folder), and the link itself was moved
// aside; what it leads to is left as it is. Why: why From was not read, as the start said it of From
// itself ("is written in UTF-16, not in the UTF-8 text Orvendal reads").
struct SettingsAside {
    std::string from;
    std::string to;
    std::string problem;
    std::string leadsTo;
    std::string why;
};

// How a message of FlushSettings begins for a file that could not be saved (its other messages tell
// of a file that was).
inline constexpr const char* kNotSavedOpening = "The preferences could not be saved to\n";

// A wait for a file that another holds: what is waited for and who holds it, and the caption of the
// button that stops the wait (the work then goes on without the file).
struct FileWait {
    std::string title;
    std::string text;
    std::string goOn;
};

// Whether another copy of the program is in its start, between its two writes of the start-up
// marker: each copy holds a lock from before the first to after the second. Unknown: that lock
// cannot be had here (Problem says why), so nobody can tell.
enum class OtherStart { No, Yes, Unknown };
struct StartCheck {
    OtherStart other = OtherStart::No;
    std::string problem;
};

// Local date and time of the system clock.
struct LocalDateTime {
    int year = 2001, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Dialogs. A cancelled dialog answers std::nullopt, never an empty value.
    virtual MsgAnswer MessageBox(const MessageRequest& request) = 0;
    virtual std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText) = 0;
    // Colours are 32-bit values red + 256 * green + 65536 * blue, as the preferences store them.
    virtual std::optional<int32_t> PickColor(int32_t initial) = 0;
    virtual std::optional<SaveAsAnswer> SaveAs(const SaveAsRequest& request) = 0;

    // Per-user settings store, addressed by application name, section and key.
    virtual std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                   const std::string& defaultValue) = 0;
    virtual void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    // Deletes one key; the other keys of its section, and every line of the file that holds no key
    // of the program's, stay.
    virtual void DeleteSetting(const std::string& app, const std::string& section, const std::string& key) = 0;
    // Every key and value of one section, in key order. The program reads its keys one by one; this
    // stays for the checks that a store holds a whole section as it was saved (the settings fuzz
    // target, and the tests that the desktop's store and the scripted one read alike), which no
    // call of single keys can make: a key the checker does not know of would go unseen.
    virtual std::vector<std::pair<std::string, std::string>> GetAllSettings(const std::string& app,
                                                                           const std::string& section) = 0;
    // The calls above work on the store as read once; this writes what changed since the last
    // call, each application's file once. Returns what could not be written ("" when all was),
    // each file named with why; its changes are kept for the next try. A file that was not read
    // (the start's warning said why) is never saved over. With Retell::No a file already named
    // this session is not named again.
    virtual std::string FlushSettings(Retell retell) = 0;
    // Moves the file of App aside in its folder, under its name with the reason added
    // ("Orvendal.ini.unreadable"), never over another file; the next flush writes the store's
    // values in its place. Unreadable moves only a file that was not read (Reset All Preferences
    // is the way out of it); UnfinishedStart a file that was read (the preferences of a start
    // that did not finish are reset, and kept aside).
    virtual SettingsAside SetSettingsFileAside(const std::string& app, AsideReason reason) = 0;
    // Once after the store was first read: why a stored file was not used ("" when all were).
    virtual std::string TakeSettingsWarning() = 0;
    // Called first at start-up, before the start-up marker of App is read: reads App's settings
    // again, now, and tells whether another copy of the program is in its start. This copy counts
    // as starting until EndStart.
    virtual StartCheck BeginStart(const std::string& app) = 0;
    // At the end of this copy's start: true when no other copy is in its start, and none begins
    // one until EndStart (the marker may say now that starts finished); false while another is
    // (that copy's marker must stay on disk until it finishes or is found unfinished).
    virtual bool AloneInStart(const std::string& app) = 0;
    // This copy's start is over (also when it did not finish); a second call does nothing.
    virtual void EndStart(const std::string& app) = 0;
    // How the program's menus name the item that resets every preference, as the path of its
    // captions ("File, Quit, but Reset All Preferences"), installed by the shell: the messages of the
    // layers below it name the way out of a preferences file that cannot be read so. "" until then.
    virtual void SetResetAllItem(const std::string& path) = 0;
    virtual std::string ResetAllItem() = 0;

    // Asked again and again (every few milliseconds) while the program waits for a file that another
    // holds, with the milliseconds waited: shows the wait from the first call on, lets pending events
    // run, and answers false once the user chose to go on without the file.
    virtual bool KeepWaiting(const FileWait& wait, int waitedMs) = 0;
    // The wait is over, whichever way: what showed it goes.
    virtual void WaitOver() = 0;

    // The start: from WatchQuitKey on, the quit key (as the menus write it, "Ctrl+Q") typed at any
    // window of the program (a box or notice the platform shows, the window one blocks, a box just
    // answered) is the user's quit: the platform's boxes and notices still shown go as their Escape
    // does, a wait for a file stops (KeepWaiting answers false, as the user's Go On would), and no
    // further box is shown (MessageBox answers as its Escape would). QuitAsked tells whether the
    // user typed it; EndQuitWatch ends the watch and forgets it. The watch answers only the boxes
    // shown while it is on: what the user asked for (the quit itself among it) runs after it ends.
    virtual void WatchQuitKey(const std::string& key) { (void)key; }
    virtual bool QuitAsked() { return false; }
    virtual void EndQuitWatch() {}

    // Clipboard. SetClipboardText reports whether the clipboard took the text.
    virtual void ClearClipboard() = 0;
    virtual bool SetClipboardText(const std::string& text) = 0;

    // Shell: open a document (a local path) or a URL with its associated application, show a
    // file selected in the file manager. Both report whether the request was handed over.
    virtual bool OpenDocument(const std::string& pathOrUrl) = 0;
    virtual bool ShowInFileManager(const std::string& path) = 0;
    // The folder documents are opened from (the user's home folder).
    virtual std::string WorkingFolder() = 0;

    virtual void Beep() = 0;
    // The computer's clock in its own time zone.
    virtual LocalDateTime Now() = 0;
    // The system clock's instant, in milliseconds since 1970-01-01 00:00 universal time: the
    // same whatever time zone the computer is set to.
    virtual int64_t InstantNow() = 0;
    // The folder of the program itself, where optional data files are looked for.
    virtual std::string ProgramFolder() = 0;
    // The folder of the per-user settings files, where the program also keeps its own notes of
    // work in flight (a report set being put in place); "" for a store that has no folder.
    virtual std::string SettingsFolder() { return {}; }
    // The regional short text of a Gregorian date (month 1-12).
    virtual std::string RegionalDateText(int year, int month, int day) = 0;
    // Lets pending window events run, never in the middle of a focus change, a popup or a show.
    // Repaint: the windows draw what changed; the user's keys and clicks wait, in their order,
    // until the program is idle again. Cancel: as Repaint, and the window the program shows
    // above all others while it works (a report's progress, with its Cancel) takes its input;
    // input aimed at any other window is dropped, as a window above all others has it. Idle:
    // the program's work is done, and the user's input that waited runs, in its order.
    enum class Pump { Repaint, Cancel, Idle };
    virtual void PumpEvents(Pump what) = 0;
};

// The instant (milliseconds since 1970-01-01 00:00 universal time) of a reading of a clock that
// keeps universal time.
int64_t InstantOfUniversalReading(const LocalDateTime& t);

// The platform in use. Installing nullptr restores a silent default that beeps nowhere and
// answers every dialog as cancelled, so the core never dereferences nothing. Returns the platform
// it replaced, so that a test's scoped setter (platform/testing/scoped_seams.h) gives it back.
Platform& platform();
Platform* SetPlatform(Platform* p);

}  // namespace orv
