/*
 * Copies text to the clipboard from value labels, window captions and a confirming message box.
 * The label and caption paths first move focus to the time panel and let pending repaints run,
 * then build "description: value" text and pass it to CopyToClipboard. CopyToClipboard retries,
 * then reports success through the clipboard-status hook. An empty value beeps instead.
 */
#include "foundation/clipboard.h"

#include "foundation/shell_hooks.h"
#include "platform/platform.h"

namespace orv {
namespace {

constexpr int kClipboardAttempts = 8;

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // Only spaces are trimmed: for "  ab " first is 2 and the last non-space is 3, giving
    // substr(2, 2) = "ab".
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The copy with its description; "|" means no description.
std::string Described(const std::string& description, const std::string& value) {
    return description == "|" ? value : description + ": " + value;
}

// Focus to the time panel's day-number box and let pending events run first, as a click does.
void FocusTimePanel() {
    CallHook(Hooks().takeFocus);
    platform().PumpEvents(Platform::Pump::Repaint);
}

}  // namespace

bool CopyToClipboard(const std::string& text) {
    bool copied = false;
    // The loop stops at the first success; each failed attempt clears the clipboard again before
    // retrying.
    for (int attempt = 0; attempt < kClipboardAttempts && !copied; ++attempt) {
        platform().ClearClipboard();
        // Empty text counts as copied once the clipboard is cleared, so the status hook still
        // fires, with empty text.
        copied = text.empty() || platform().SetClipboardText(text + kClipboardLineEnd);
    }
    if (copied) CallHook(Hooks().clipboardStatus, text);
    return copied;
}

void CopyLabelText(const LabelRef& lbl, const std::string& text) {
    FocusTimePanel();
    const std::string value = text.empty() ? Trimmed(lbl.Caption()) : text;
    if (value.empty()) {
        platform().Beep();
        return;
    }
    // Description falls back from tag to tooltip to name, taking the first that is not empty.
    std::string description = lbl.Tag();
    if (description.empty()) description = lbl.ToolTip();
    if (description.empty()) description = lbl.Name();
    CopyToClipboard(Described(description, value));
}

void CopyFormCaption(const std::string& caption, const std::string& tag, const std::string& name,
                     const std::string& suffix) {
    FocusTimePanel();
    if (caption.empty()) {
        platform().Beep();
        return;
    }
    CopyToClipboard(Described(tag.empty() ? name : tag, caption + suffix));
}

void AskCopyToClipboard(const std::string& text, const std::string& title) {
    MessageRequest request;
    request.title = title;
    request.text = text + "\n\n\nCopy to Clipboard?";
    request.icon = MsgIcon::None;
    request.buttons = MsgButtons::YesNo;
    request.defaultButton = MsgAnswer::No;
    if (platform().MessageBox(request) == MsgAnswer::Yes)
        CopyToClipboard(title + ":" + kClipboardLineEnd + kClipboardLineEnd + text);
    // Focus returns to the time panel whether the answer was Yes or No.
    CallHook(Hooks().takeFocus);
}

}  // namespace orv
