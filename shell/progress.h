// The progress window of a running report: which file is written, how far the report has come,
// and its Cancel. Cancel and the close box only raise ReportCancelled; the report loop stops at
// its next step and the report frame hides the window.
#pragma once

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace orv {

class Progress : public QDialog {
    Q_OBJECT
public:
    explicit Progress(QWidget* parent);

    // Progress.Setup as the report frame drives it: ReportCancelled is cleared by the frame.
    void Setup(const QString& caption, int maximum);
    void SetValue(int value);
    // A report waiting for a folder another program holds: the window says so with a bar that only
    // shows it is busy, unless a report's progress is on view already (its Cancel serves the wait
    // too); EndWait hides the window again when ShowWait showed it.
    void ShowWait(const QString& caption);
    void EndWait();

    QProgressBar* bar() const { return bar_; }

public slots:
    void reject() override;  // Escape: as the close box

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CancelButton_Click();
    QProgressBar* bar_;
    QPushButton* cancel_;
    bool shownForWait_ = false;
};

// Installs the report frame's progress and report-finished hooks; the windows are created, as
// children of Parent, by the first report.
void InstallReportWindowHooks(QWidget* parent);
void RemoveReportWindowHooks();

}  // namespace orv
