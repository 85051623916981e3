/*
 * Supplies the platform the program uses until a real one is installed: a silent one that shows
 * nothing, returns each setting's default, keeps nothing it is given, and reports that no shell or
 * clipboard request was handed over. platform() reads a single global pointer that SetPlatform
 * swaps, and installing null puts the silent one back, so platform() always has an object. It also
 * turns a universal date-time reading into epoch milliseconds and gives each button set's Escape
 * answer.
 */
#include "platform/platform.h"

#include <chrono>
#include <cstdlib>
#include <utility>

namespace orv {
namespace {

// Answers as if the user dismissed everything; used before a real platform is installed.
class SilentPlatform final : public Platform {
public:
    MsgAnswer MessageBox(const MessageRequest& r) override {
        // An explicit default wins; otherwise the answer of the set's first button, as
        // MessageRequest says of an absent default.
        if (r.defaultButton) return *r.defaultButton;
        switch (r.buttons) {
            case MsgButtons::OK: return MsgAnswer::OK;
            case MsgButtons::YesNo:
            case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
            case MsgButtons::RetryCancel: return MsgAnswer::Retry;
        }
        // Reached only by a value outside the four button sets the switch covers.
        return MsgAnswer::OK;
    }
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<int32_t> PickColor(int32_t) override { return std::nullopt; }
    std::optional<SaveAsAnswer> SaveAs(const SaveAsRequest&) override { return std::nullopt; }
    std::string GetSetting(const std::string&, const std::string&, const std::string&,
                           const std::string& d) override {
        return d;
    }
    void SaveSetting(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void DeleteSetting(const std::string&, const std::string&, const std::string&) override {}
    std::vector<std::pair<std::string, std::string>> GetAllSettings(const std::string&,
                                                                   const std::string&) override {
        return {};
    }
    std::string FlushSettings(Retell) override { return {}; }
    SettingsAside SetSettingsFileAside(const std::string&, AsideReason) override { return {}; }
    std::string TakeSettingsWarning() override { return {}; }
    StartCheck BeginStart(const std::string&) override { return {}; }
    bool AloneInStart(const std::string&) override { return true; }
    void EndStart(const std::string&) override {}
    void SetResetAllItem(const std::string&) override {}
    std::string ResetAllItem() override { return {}; }
    // Never ends a wait on its own: true means the user has not chosen to go on without the file.
    bool KeepWaiting(const FileWait&, int) override { return true; }
    void WaitOver() override {}
    void ClearClipboard() override {}
    bool SetClipboardText(const std::string&) override { return false; }
    bool OpenDocument(const std::string&) override { return false; }
    bool ShowInFileManager(const std::string&) override { return false; }
    std::string WorkingFolder() override {
        const char* home = std::getenv("HOME");
        return home ? home : "";
    }
    void Beep() override {}
    LocalDateTime Now() override { return {}; }
    // Converts the default reading that Now gives, so 2001-01-01 00:00 yields 978307200000.
    int64_t InstantNow() override { return InstantOfUniversalReading({}); }
    std::string ProgramFolder() override { return "."; }
    std::string RegionalDateText(int y, int m, int d) override {
        return std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y);
    }
    void PumpEvents(Pump) override {}
};

// g_platform starts at this object, so platform() works before any SetPlatform call.
SilentPlatform g_silent;
Platform* g_platform = &g_silent;

}  // namespace

Platform& platform() { return *g_platform; }

// Returns the pointer it replaced, so a caller can put the earlier platform back.
Platform* SetPlatform(Platform* p) { return std::exchange(g_platform, p ? p : &g_silent); }

int64_t InstantOfUniversalReading(const LocalDateTime& t) {
    using namespace std::chrono;
    const sys_days date{year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)}};
    // Whole days since 1970 times 86400 plus the time of day: 1970-01-02 00:00:01 gives 86401
    // seconds, and with 500 ms the result is 86401500.
    const int64_t seconds = int64_t{date.time_since_epoch().count()} * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
    return seconds * 1000 + t.millisecond;
}

MsgAnswer EscapeAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::OK: return MsgAnswer::OK;
        // YesNo has no Cancel, so Escape answers No.
        case MsgButtons::YesNo: return MsgAnswer::No;
        case MsgButtons::YesNoCancel:
        case MsgButtons::RetryCancel: return MsgAnswer::Cancel;
    }
    return MsgAnswer::OK;
}

}  // namespace orv
