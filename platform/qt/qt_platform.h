// The platform on Qt: QMessageBox (platform/qt/message_boxes.h), QInputDialog, QColorDialog,
// QFileDialog and the wait for a file, all of them modal windows whose keys are those of
// platform/qt/modal_keys.h; QClipboard, QDesktopServices, QApplication::beep and QDateTime. The
// settings store is the settings files of platform/settings_files.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/focus_on_shown.h"
#include "platform/qt/message_boxes.h"
#include "platform/qt/modal_keys.h"
#include "platform/settings_files.h"

class QProgressDialog;

namespace orv {

// The Save As dialog's filter entries: a description that already shows its pattern, as "Web Page
// (*.htm)" does, is the entry itself; any other gets the pattern added in parentheses.
std::vector<std::string> SaveAsNameFilters(const std::vector<FileFilter>& filters);
// The extension the Save As dialog adds to a name typed without one while Filter is chosen:
// "htm" for "*.htm"; none for a pattern of several or of any extension ("*.*", "*").
std::string SaveAsFilterSuffix(const FileFilter& filter);

class QtPlatform final : public Platform {
public:
    // The settings files live in SettingsFolder; empty: "Orvendal" in the user's configuration folder.
    explicit QtPlatform(std::string settingsFolder = {});
    ~QtPlatform() override;
    // The file that holds an application's settings.
    std::string SettingsPath(const std::string& app) const { return settings_.Path(app); }
    // How many times a settings file was written.
    int settingsFileWrites() const { return settings_.writes(); }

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
    void SetResetAllItem(const std::string& path) override { settings_.SetResetAllItem(path); }
    std::string ResetAllItem() override { return settings_.ResetAllItem(); }
    bool KeepWaiting(const FileWait& wait, int waitedMs) override;
    void WaitOver() override;
    void WatchQuitKey(const std::string& key) override;
    bool QuitAsked() override { return keys_.quitAsked(); }
    void EndQuitWatch() override { keys_.EndWatch(); }

    void ClearClipboard() override;
    bool SetClipboardText(const std::string& text) override;

    // Both tell the user in a message box when nothing on the desktop answers.
    bool OpenDocument(const std::string& pathOrUrl) override;
    bool ShowInFileManager(const std::string& path) override;
    std::string WorkingFolder() override;

    void Beep() override;
    LocalDateTime Now() override;
    int64_t InstantNow() override;
    std::string ProgramFolder() override;
    std::string SettingsFolder() override { return settings_.folder(); }
    std::string RegionalDateText(int year, int month, int day) override;
    void PumpEvents(Pump what) override;

private:
    // Tells the user that What (the file, the address) at Target could not be opened, and Why.
    void TellNotOpened(const std::string& what, const std::string& target, const std::string& why);

    SettingsFiles settings_;
    std::string lastSaveAsFolder_;  // the folder of the last file a Save As dialog named
    std::unique_ptr<QProgressDialog> wait_;  // the wait for a file another holds, until it is over
    ModalKeys keys_;  // the keys at every modal window shown here
    MessageBoxes boxes_{keys_};
    FocusOnShown focus_{keys_};  // never left on a hidden window
};

}  // namespace orv
