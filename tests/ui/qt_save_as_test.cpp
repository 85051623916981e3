// The desktop's Save As dialog as the program shows it: its filter entries, the extension a name
// typed without one takes from the chosen kind, and the question before an existing file is
// replaced. The dialog is driven as a user would, through the widgets it shows.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "foundation/report_writer.h"
#include "platform/qt/qt_platform.h"
#include "ui_test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

TEST(QtSaveAsTest, FilterEntriesShowEachPatternOnce) {
    const auto filters = SaveAsFilters(SaveAsFilterText(""));
    EXPECT_EQ(SaveAsNameFilters(filters), (std::vector<std::string>{"Web Page (*.htm)", "Tab-Delimited Text (*.tab)",
                                                                    "Comma-Separated Values (*.csv)"}));
    EXPECT_EQ(SaveAsNameFilters({FileFilter{"Yerm eras", "*.txt"}}), std::vector<std::string>{"Yerm eras (*.txt)"});
    struct Case {
        const char* pattern;
        const char* suffix;
    };
    for (const Case& c : {Case{"*.htm", "htm"}, Case{"*.csv", "csv"}, Case{"*.*", ""}, Case{"*", ""},
                          Case{"*.htm;*.html", ""}})
        EXPECT_EQ(SaveAsFilterSuffix(FileFilter{"x", c.pattern}), c.suffix) << c.pattern;
}

// Runs Act on the Save As dialog once it is shown; Answer on any message box it shows.
class QtSaveAsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("orv_save_as_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    std::optional<SaveAsAnswer> Run(const std::string& defaultName, int filterIndex,
                                    std::function<void(QFileDialog*)> act) {
        SaveAsRequest r;
        r.title = "Save As (test)";
        r.filters = SaveAsFilters(SaveAsFilterText(""));
        r.filterIndex = filterIndex;
        r.defaultName = defaultName;
        r.initialFolder = folder_.string();
        QTimer poll;
        bool acted = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                questions_.push_back(box->text().toStdString());
                QAbstractButton* answer = box->button(replace_ ? QMessageBox::Yes : QMessageBox::No);
                (answer ? answer : box->button(QMessageBox::Ok))->click();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !acted) {
                // The user types once the dialog is up and has the keyboard focus.
                if (!dialog->isActiveWindow()) return;
                acted = true;
                act(dialog);
            } else if (dialog && acted) {
                dialog->reject();  // still open after a "No": the user gives up
            }
        });
        poll.start(10);
        QtPlatform platform;
        return platform.SaveAs(r);
    }
    // Types Name into the dialog's file-name box and presses Save. QFileDialog::selectFile leaves
    // the box alone while it has the keyboard focus, which it takes when the dialog is activated.
    static void TypeAndSave(QFileDialog* d, const std::string& name) {
        auto* box = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(box, nullptr);
        box->setText(QString::fromStdString(name));
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    }
    fs::path folder_;
    bool replace_ = false;
    std::vector<std::string> questions_;
};

TEST_F(QtSaveAsDialogTest, ANameWithoutExtensionTakesTheChosenKinds) {
    struct Case {
        int filter;
        const char* typed;
        const char* saved;
    };
    for (const Case& c : {Case{0, "Web Page", "Web Page.htm"}, Case{2, "june, 2024", "june, 2024.csv"},
                          Case{1, "notes.tab", "notes.tab"}}) {
        const auto answer = Run("proposal", c.filter, [&](QFileDialog* d) { TypeAndSave(d, c.typed); });
        ASSERT_TRUE(answer.has_value()) << c.typed;
        EXPECT_EQ(answer->path, (folder_ / c.saved).string());
        EXPECT_EQ(answer->filterIndex, c.filter);
    }
    EXPECT_TRUE(questions_.empty());
}

// A report is written under exactly the name typed: odd characters are kept, and a double quote,
// which the dialog would read as quoting one of several names, is refused with a word.
TEST_F(QtSaveAsDialogTest, ANameIsTakenAsTypedOrRefused) {
    for (const char* typed : {"a'b; c [1] (2) {3} & $x.htm", "no.ext.tab"}) {
        const auto answer = Run("proposal", 0, [&](QFileDialog* d) { TypeAndSave(d, typed); });
        ASSERT_TRUE(answer.has_value()) << typed;
        EXPECT_EQ(answer->path, (folder_ / typed).string());
    }
    EXPECT_TRUE(questions_.empty());
    std::ofstream(folder_ / "best.htm") << "old";
    const auto refused = Run("proposal", 0, [&](QFileDialog* d) { TypeAndSave(d, "my \"best\" report.htm"); });
    EXPECT_FALSE(refused.has_value());  // the user gave up after the word
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_NE(questions_[0].find("double quote"), std::string::npos) << questions_[0];
    EXPECT_NE(questions_[0].find("my \"best\" report.htm"), std::string::npos) << questions_[0];
}

TEST_F(QtSaveAsDialogTest, AnExistingFileIsReplacedOnlyAfterTheDialogAsks) {
    std::ofstream(folder_ / "old.htm") << "old";
    const auto pick = [](QFileDialog* d) { TypeAndSave(d, "old.htm"); };
    replace_ = false;
    EXPECT_FALSE(Run("old", 0, pick).has_value());
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_NE(questions_[0].find("old.htm"), std::string::npos);
    replace_ = true;
    const auto answer = Run("old", 0, pick);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->path, (folder_ / "old.htm").string());
    EXPECT_EQ(questions_.size(), 2u);
}

}  // namespace
}  // namespace orv
