/*
 * A modal dialog shown once a report file is complete. Show stores the report's pages, fills the
 * title, path-info and message labels and the read-only path field, then blocks in exec. Launch
 * and Select open the path in the field and then accept. Copy Path leaves the dialog open. Cancel
 * and Delete File removes every stored page, names any file it could not remove, and then accepts.
 * The same dialog object is used again for each report.
 */
#include "shell/report_finished.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/clipboard.h"
#include "platform/platform.h"
#include "shell/fonts.h"
#include "shell/guarded_slot.h"

namespace orv {
namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* tip) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    // Without this, whichever button has the focus would become the default and take Enter; this
    // way Enter always goes to Launch.
    b->setAutoDefault(false);
    // A null tip leaves the button with no tool tip, as for Select and Copy Path.
    if (tip) b->setToolTip(QString::fromUtf8(tip));
    return b;
}

}  // namespace

ReportFinished::ReportFinished(QWidget* parent)
    : QDialog(parent),
      reportTitle_(new QLabel("Report Title", this)),
      pathInfo_(new QLabel("Path info:", this)),
      filePath_(new QLineEdit("File Path Goes Here", this)),
      webMessage_(new QLabel(this)) {
    setObjectName("ReportFinished");
    setWindowTitle("Report Finished");
    reportTitle_->setObjectName("ReportTitle");
    pathInfo_->setObjectName("PathInfo");
    filePath_->setObjectName("FilePath");
    // The field is read-only but can still take the focus, so a path too long for the field can be
    // scrolled with the arrow keys, Home and End.
    filePath_->setReadOnly(true);
    filePath_->setFont(ProgramFont("Courier New"));
    filePath_->setToolTip("Read-only, use arrow keys or Home or End  to examine entire path");
    webMessage_->setObjectName("WebMessage");
    webMessage_->setWordWrap(true);

    auto* ok = Button(this, "OKButton", "OK", "OK just dismisses this dialog");
    auto* launch = Button(this, "LaunchButton", "Launch",
                          "Launches the application that you have configured to open this file type, if any");
    auto* select = Button(this, "SelectButton", "Select File in Location", nullptr);
    auto* copy = Button(this, "CopyPathButton", "Copy Path to Clipboard", nullptr);
    auto* cancel = Button(this, "CancelButton", "Cancel and Delete File",
                          "Warning: Clicking this button will delete the report file!");
    launch->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reportTitle_);
    layout->addWidget(pathInfo_);
    layout->addWidget(filePath_);
    layout->addWidget(webMessage_);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {ok, launch, select, copy, cancel}) row->addWidget(b);
    layout->addLayout(row);
    setMinimumWidth(560);

    // Every button but Copy Path ends by hiding the dialog; Escape is OK.
    connect(ok, &QPushButton::clicked, this, Guarded([this] { accept(); }));
    connect(launch, &QPushButton::clicked, this, Guarded([this] { LaunchButton_Click(); }));
    connect(select, &QPushButton::clicked, this, Guarded([this] { SelectButton_Click(); }));
    connect(copy, &QPushButton::clicked, this, Guarded([this] { CopyPathButton_Click(); }));
    connect(cancel, &QPushButton::clicked, this, Guarded([this] { CancelButton_Click(); }));
}

void ReportFinished::Show(const QString& title, const QString& pathInfo, const QString& path,
                          const QString& webMessage, const WrittenPages& pages) {
    // These are the pages the Cancel button deletes; each call to Show replaces the set kept from
    // the previous report.
    pages_ = pages;
    reportTitle_->setText(title);
    pathInfo_->setText(pathInfo);
    filePath_->setText(path);
    webMessage_->setText(webMessage);
    // Returns only after a button or Escape has hidden the dialog, so the report that called Show
    // waits until then.
    exec();
}

void ReportFinished::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the path field after the base class has shown the dialog, so the keys the tool
    // tip names work at once.
    filePath_->setFocus();
}

// Launch, Select and Copy all read the path from the field rather than from the stored pages.
std::string ReportFinished::Path() const { return filePath_->text().toStdString(); }

void ReportFinished::LaunchButton_Click() {
    OpenInShell(Path());
    accept();
}

void ReportFinished::SelectButton_Click() {
    platform().ShowInFileManager(Path());
    accept();
}

void ReportFinished::CopyPathButton_Click() { CopyToClipboard(Path()); }

// The report's file goes, and with it every other page of its set. Whatever cannot be removed is
// named in a message (a beep alone goes unheard on many machines), and the dialog closes all the
// same: the user has the files' paths.
void ReportFinished::CancelButton_Click() {
    const std::vector<PageLeft> left = DeleteWrittenPages(pages_);
    // Clearing the stored pages means a later Cancel cannot try to delete this report's files a
    // second time.
    pages_ = WrittenPages{};
    if (!left.empty()) {
        platform().Beep();
        platform().MessageBox(PagesLeftMessage(left));
    }
    // The dialog closes even if some files are left, because the message has already named them.
    accept();
}

}  // namespace orv
