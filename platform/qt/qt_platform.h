// The platform on Qt: QMessageBox, QInputDialog, QColorDialog, QFileDialog, QSettings, QClipboard,
// QDesktopServices, QApplication::beep and QDateTime.
#pragma once

#include "platform/platform.h"

namespace orv {

class QtPlatform final : public Platform {
public:
    MsgAnswer MessageBox(const MessageRequest& request) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    std::optional<int32_t> PickColor(int32_t initial) override;
    std::optional<SaveAsAnswer> SaveAs(const SaveAsRequest& request) override;

    std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& defaultValue) override;
    void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value) override;
    void DeleteSection(const std::string& app, const std::string& section) override;
    void DeleteApplication(const std::string& app) override;
    std::vector<std::pair<std::string, std::string>> GetAllSettings(const std::string& app,
                                                                   const std::string& section) override;

    void ClearClipboard() override;
    bool SetClipboardText(const std::string& text) override;
    std::string ClipboardText() override;

    bool OpenDocument(const std::string& pathOrUrl) override;
    bool ShowInFileManager(const std::string& path) override;
    std::string WorkingFolder() override;

    void Beep() override;
    LocalDateTime Now() override;
    std::string ProgramFolder() override;
    std::string RegionalDateText(int year, int month, int day) override;
    void PumpEvents() override;
};

}  // namespace orv
