// Clipboard services: every copy of the program goes through CopyToClipboard, which echoes the
// copied text in the time panel.
#pragma once

#include <string>

#include "foundation/label_ref.h"

namespace orv {

// The line end added to every copied text, and the line break inside copied texts.
inline constexpr const char* kClipboardLineEnd = "\r\n";

// Empties the clipboard and, when Text is not empty, puts Text and a line end on it; up to eight
// attempts without pause while another program holds the clipboard. On success the time panel's
// clipboard-status label shows Text; after eight failures nothing else happens. Returns whether
// it succeeded.
bool CopyToClipboard(const std::string& text);

// Copies Text (or, when it is empty, the label's trimmed caption) with the label's description:
// its tag, else its tooltip, else its name, then ": "; a tag of "|" copies the bare value. An
// empty value beeps and copies nothing.
void CopyLabelText(const LabelRef& lbl, const std::string& text = {});

// Copies a window's caption and Suffix with the window's description (its tag, else its name);
// a tag of "|" copies the caption and Suffix alone. An empty caption beeps and copies nothing.
void CopyFormCaption(const std::string& caption, const std::string& tag, const std::string& name,
                     const std::string& suffix);

// Shows Text in a Yes/No message box titled Title that ends "Copy to Clipboard?" (No the
// default); Yes copies Title, ":", an empty line and Text. The focus then returns to the time panel.
void AskCopyToClipboard(const std::string& text, const std::string& title);

}  // namespace orv
