// The dialog shown when a report file is complete: open it, show it in the file manager, copy
// its path, or delete it again (with every other page of its set).
#pragma once

#include <QDialog>

#include "foundation/report_writer.h"

class QLabel;
class QLineEdit;

namespace orv {

class ReportFinished : public QDialog {
    Q_OBJECT
public:
    explicit ReportFinished(QWidget* parent);

    // Fills the four fields and shows the dialog modally; returns when a button hid it. Pages: the
    // files the report put in place, Path first, which Cancel and Delete File removes.
    void Show(const QString& title, const QString& pathInfo, const QString& path, const QString& webMessage,
              const WrittenPages& pages);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string Path() const;
    void LaunchButton_Click();
    void SelectButton_Click();
    void CopyPathButton_Click();
    void CancelButton_Click();
    QLabel* reportTitle_;
    QLabel* pathInfo_;
    QLineEdit* filePath_;
    QLabel* webMessage_;
    WrittenPages pages_;
};

}  // namespace orv
