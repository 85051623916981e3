#include "shell/progress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "shell/guarded_slot.h"
#include "shell/orvendal_mdi.h"
#include "shell/report_finished.h"
#include "shell/window_registry.h"

namespace orv {
namespace {

// The window system shows a new window a little after it is asked to, and a report only lets it
// between its steps: the report waits, a moment at most, until the window is on the screen and
// drawn, so it is seen from the report's start.
void ShowNow(QWidget* window) {
    QElapsedTimer waited;
    waited.start();
    while (window->windowHandle() && !window->windowHandle()->isExposed() && waited.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    window->repaint();
    QCoreApplication::processEvents();
}

}  // namespace

Progress::Progress(QWidget* parent) : QDialog(parent), bar_(new QProgressBar(this)), cancel_(new QPushButton("Cancel", this)) {
    setObjectName("Progress");
    setWindowTitle("Progress");
    // Shown without waiting, so the report goes on writing, yet the only input the program takes
    // while a report runs is this window's Cancel: a locale, option or moment changed mid-report
    // would change the rows still to come.
    setWindowModality(Qt::ApplicationModal);
    bar_->setObjectName("Bar");
    bar_->setMinimum(0);
    cancel_->setObjectName("CancelButton");
    cancel_->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    // A report pumps events only between its steps: the press alone cancels, so a quick click,
    // whose press and release come in the same pump, is never lost.
    connect(cancel_, &QPushButton::pressed, this, Guarded([this] { CancelButton_Click(); }));
    connect(cancel_, &QPushButton::clicked, this, Guarded([this] { CancelButton_Click(); }));
    setMinimumWidth(360);
}

void Progress::Setup(const QString& caption, int maximum) {
    setWindowTitle(caption);
    bar_->setValue(0);
    bar_->setMaximum(maximum);
    show();
    raise();
    activateWindow();
    ShowNow(this);
}

void Progress::SetValue(int value) { bar_->setValue(value); }

void Progress::ShowWait(const QString& caption) {
    if (isVisible()) return;
    Setup(caption, 0);
    shownForWait_ = true;
}

void Progress::EndWait() {
    if (shownForWait_) hide();
    shownForWait_ = false;
}

void Progress::CancelButton_Click() { ReportCancelled = true; }

void Progress::reject() {
    CancelButton_Click();
    hide();
}

void Progress::closeEvent(QCloseEvent* event) {
    CancelButton_Click();
    hide();
    event->ignore();
}

void Progress::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Windows().mdi)
        Windows().mdi->ColorPicking(false);
    QDialog::changeEvent(event);
}

namespace {

Progress* ProgressWindow(QWidget* parent) {
    if (!Windows().progress) Windows().progress = new Progress(parent);
    return Windows().progress;
}

ReportFinished* ReportFinishedWindow(QWidget* parent) {
    if (!Windows().reportFinished) Windows().reportFinished = new ReportFinished(parent);
    return Windows().reportFinished;
}

}  // namespace

void InstallReportWindowHooks(QWidget* parent) {
    ShellHooks& h = Hooks();
    h.progressSetup = [parent](const std::string& caption, int32_t maximum) {
        ProgressWindow(parent)->Setup(QString::fromStdString(caption), maximum);
    };
    h.progressValue = [](int32_t value) {
        if (Windows().progress) Windows().progress->SetValue(value);
    };
    h.progressHide = [] {
        if (Windows().progress && Windows().progress->isVisible()) Windows().progress->hide();
    };
    h.folderWait = [parent](const std::string& caption) {
        ProgressWindow(parent)->ShowWait(QString::fromStdString(caption));
    };
    h.folderWaitOver = [] {
        if (Windows().progress) Windows().progress->EndWait();
    };
    h.showReportFinished = [parent](const std::string& title, const std::string& pathInfo, const std::string& path,
                                    const std::string& webMessage, const WrittenPages& pages) {
        ReportFinishedWindow(parent)->Show(QString::fromStdString(title), QString::fromStdString(pathInfo),
                                           QString::fromStdString(path), QString::fromStdString(webMessage), pages);
    };
}

void RemoveReportWindowHooks() {
    ShellHooks& h = Hooks();
    h.progressSetup = nullptr;
    h.progressValue = nullptr;
    h.progressHide = nullptr;
    h.folderWait = nullptr;
    h.folderWaitOver = nullptr;
    h.showReportFinished = nullptr;
}

}  // namespace orv
