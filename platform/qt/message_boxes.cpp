/*
 * Shows one message box at a time on Qt and turns its result into a MsgAnswer, with ModalKeys
 * framing each box: ModalComing before it is made, ModalShown once it exists, ModalAnswered after
 * its loop returns. The box is never deleted here: ModalKeys keeps it hidden, and deletes it at
 * its next ModalComing or in its own destructor.
 */
#include "platform/qt/message_boxes.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include "platform/qt/modal_keys.h"

namespace orv {
namespace {

QMessageBox::StandardButton ToButton(MsgAnswer a) {
    switch (a) {
        case MsgAnswer::OK: return QMessageBox::Ok;
        case MsgAnswer::Yes: return QMessageBox::Yes;
        case MsgAnswer::No: return QMessageBox::No;
        case MsgAnswer::Cancel: return QMessageBox::Cancel;
        case MsgAnswer::Retry: return QMessageBox::Retry;
    }
    // Reached only by a value outside MsgAnswer's named cases.
    return QMessageBox::Ok;
}

}  // namespace

MsgAnswer MessageBoxes::Show(const MessageRequest& r) {
    const MsgAnswer escape = EscapeAnswer(r.buttons);
    // Once the quit key was typed, no box is made and Escape's answer is returned.
    if (keys_.quitAsked()) return escape;
    // Deletes the boxes answered before this one, so each answered box lives until the next box
    // comes.
    keys_.ModalComing();
    // A box shown while another is open stands over that one, so that the keys typed on as it is
    // answered go back to it (a box over another window would leave them to one the open box blocks).
    auto* const box = new QMessageBox(keys_.WindowAbove());
    // Registered before exec, so its quit key and letters act from the box's first frame.
    keys_.ModalShown(*box);
    box->setWindowTitle(QString::fromStdString(r.title));
    box->setText(QString::fromStdString(r.text));
    switch (r.icon) {
        case MsgIcon::None: box->setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Question: box->setIcon(QMessageBox::Question); break;
        case MsgIcon::Exclamation: box->setIcon(QMessageBox::Warning); break;
        case MsgIcon::Critical: box->setIcon(QMessageBox::Critical); break;
        case MsgIcon::Information: box->setIcon(QMessageBox::Information); break;
    }
    switch (r.buttons) {
        case MsgButtons::OK: box->setStandardButtons(QMessageBox::Ok); break;
        case MsgButtons::YesNo: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MsgButtons::YesNoCancel:
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case MsgButtons::RetryCancel: box->setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    }
    if (r.defaultButton) box->setDefaultButton(ToButton(*r.defaultButton));
    const int answer = box->exec();
    keys_.ModalAnswered(*box);
    switch (answer) {
        case QMessageBox::Ok: return MsgAnswer::OK;
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Cancel: return MsgAnswer::Cancel;
        case QMessageBox::Retry: return MsgAnswer::Retry;
        // Any result not among the set's buttons gives Escape's answer.
        default: return escape;
    }
}

}  // namespace orv
