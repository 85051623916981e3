// The message boxes on Qt. Their keys (the letters that answer them, the keys typed on as one is
// answered, the quit key during the start) are the modal windows' keys of platform/qt/modal_keys.h.
#pragma once

#include "platform/platform.h"

namespace orv {

class ModalKeys;

class MessageBoxes {
public:
    explicit MessageBoxes(ModalKeys& keys) : keys_(keys) {}

    // Shows the box over the window above all others (ModalKeys::WindowAbove) and returns the
    // user's answer; Escape gives the answer of the set's Cancel or No button (OK in a
    // box with OK alone). Once the user typed the quit key the platform watches for, no box is
    // shown: each answers as its Escape does.
    MsgAnswer Show(const MessageRequest& request);

private:
    ModalKeys& keys_;
};

}  // namespace orv
