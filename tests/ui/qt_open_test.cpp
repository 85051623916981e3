// The desktop services of the Qt platform as the user meets them: a link or a report that nothing
// on the desktop opens is reported in a message, and the Save As dialog opens in the folder of the
// last report (the home folder at first), not in the folder the program was started from.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/report_writer.h"
#include "platform/qt/qt_platform.h"
#include "ui_test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Answers every message box the platform shows with OK, keeping its title and text, and hands
// every Save As dialog, once it has the focus, to Act.
class QtDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("orv_qt_open_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                messages_.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
                box->button(QMessageBox::Ok)->click();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && dialog->isActiveWindow() && act_) {
                auto act = std::move(act_);
                act_ = nullptr;
                act(dialog);
            }
        });
        poll_.start(10);
    }
    void TearDown() override {
        poll_.stop();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // A report's Save As dialog as the report writer asks for it: a bare file name, no folder.
    std::optional<SaveAsAnswer> SaveReport(std::function<void(QFileDialog*)> act) {
        act_ = std::move(act);
        SaveAsRequest r;
        r.title = "Save As (test)";
        r.filters = SaveAsFilters(SaveAsFilterText(""));
        r.defaultName = "Twilight.htm";
        return platform_.SaveAs(r);
    }

    fs::path folder_;
    QTimer poll_;
    QtPlatform platform_{(fs::temp_directory_path() / ("orv_qt_open_settings_" + std::to_string(::getpid()))).string()};
    std::vector<std::string> messages_;
    std::function<void(QFileDialog*)> act_;
};

// The offscreen desktop of the tests has no application for anything, as a desktop without a
// browser or without an application for web pages has none.
TEST_F(QtDesktopTest, ALinkOrAReportThatNothingOpensIsReported) {
    const std::string report = (folder_ / "Twilight.htm").string();
    struct Case {
        std::string target;
        const char* kind;
    };
    for (const Case& c : {Case{"https://example.org/help.htm", "address"}, Case{report, "file"}}) {
        messages_.clear();
        EXPECT_FALSE(platform_.OpenDocument(c.target)) << c.target;
        ASSERT_EQ(messages_.size(), 1u) << c.target;
        EXPECT_NE(messages_[0].find("Could not open the " + std::string(c.kind)), std::string::npos) << messages_[0];
        EXPECT_NE(messages_[0].find(c.target), std::string::npos) << messages_[0];
    }
}

TEST_F(QtDesktopTest, SaveAsOpensInTheHomeFolderThenWhereTheLastReportWent) {
    std::string shown;
    const auto look = [&shown](QFileDialog* d) {
        shown = d->directory().absolutePath().toStdString();
        d->reject();
    };
    EXPECT_FALSE(SaveReport(look).has_value());
    EXPECT_EQ(shown, QDir::homePath().toStdString());

    // A report saved elsewhere: the next dialog opens there.
    const std::string saved = (folder_ / "June.htm").string();
    const auto answer = SaveReport([&saved](QFileDialog* d) {
        d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(saved));
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->path, saved);
    EXPECT_FALSE(SaveReport(look).has_value());
    EXPECT_EQ(fs::path(shown), folder_);
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace orv
