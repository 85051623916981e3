/*
 * Tests the report windows by writing a small report through ReportFile after queuing an answer
 * for the Save As dialog, then reading back the CSV, tab and HTML files and checking the progress
 * window, the report-finished dialog and the platform_ records of messages, beeps, clipboard and
 * opened files. Each test starts the Application in SetUp and works in a temporary folder that
 * TearDown removes. The finished dialog runs modally, so WhenFinishedShows drives it from
 * zero-delay timers owned by waits_. After each run the shared globals SuspendUpdates and
 * ReportCancelled are checked as well.
 */
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QLabel>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/file_calls.h"
#include "platform/file_safety.h"
#include "foundation/report_writer.h"
#include "foundation/state.h"
#include "platform/testing/scoped_seams.h"
#include "shell/application.h"
#include "shell/progress.h"
#include "shell/report_finished.h"
#include "shell/window_registry.h"
#include "support/lock_holder.h"
#include "support/report_text.h"
#include "ui_test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::FindWidget;

using testing::ReadAll;

// A strict RFC 4180 reader: records end in CR LF; a field in double quotes may hold commas, line
// breaks and doubled quotes. Throws on anything malformed.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    // Records collects the finished records, record the fields of the current one, and field the
    // characters of the current field.
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    size_t i = 0;
    // Pushes the field even when it is empty, so "a,,b" gives three fields and a line that is only
    // CR LF gives one empty field, which is what records[5] expects.
    auto endField = [&] {
        record.push_back(field);
        field.clear();
    };
    while (i < text.size()) {
        // In a quoted field a doubled quote stands for one quote, so "a""b" reads as a"b; a lone
        // quote closes the field.
        if (text[i] == '"') {
            ++i;
            for (;;) {
                if (i >= text.size()) throw std::runtime_error("unterminated quoted field");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            // After the closing quote only a comma, a CR or the end of the text may follow, so
            // "a"x throws.
            if (i < text.size() && text[i] != ',' && text[i] != '\r') throw std::runtime_error("text after a quote");
        } else {
            // A bare field stops at a comma, CR or LF; an LF is not consumed here, so the checks
            // below reject it as bare.
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"') throw std::runtime_error("quote inside a bare field");
                field += text[i++];
            }
        }
        if (i < text.size() && text[i] == ',') {
            endField();
            ++i;
        } else if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') {
            endField();
            records.push_back(record);
            record.clear();
            i += 2;
        } else if (i < text.size()) {
            throw std::runtime_error("bare line feed or carriage return");
        }
    }
    // Text that does not end in CR LF leaves a partial record, and so does a trailing comma ("a,"
    // ends with one field pending). Empty text gives no records.
    if (!field.empty() || !record.empty()) throw std::runtime_error("last record without CR LF");
    return records;
}

// The CR LF lines of a text that must end in CR LF.
std::vector<std::string> Lines(const std::string& text) {
    EXPECT_TRUE(text.empty() || text.ends_with("\r\n")) << "text after the last CR LF";
    return testing::CrLfLines(text);
}

class ReportWindowsTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        app_.Start();
        // The pid and the test name keep test processes and tests out of each other's folders;
        // remove_all clears anything left by an earlier run under the same name.
        dir_ = fs::temp_directory_path() /
               ("orv_ui_report_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        UiTest::TearDown();
    }

    // Runs Act on the report-finished dialog as soon as it is shown modally. The wait belongs to
    // this test: should the dialog never show, it ends with the test instead of running into the
    // next one.
    void WhenFinishedShows(std::function<void(ReportFinished*)> act) {
        // The timer's context is waits_, so a pending retry dies with the fixture. Until the
        // dialog is visible, each firing re-arms another zero-delay timer, which runs the next
        // time an event loop turns, such as the modal dialog's own loop.
        QTimer::singleShot(0, &waits_, [this, act] {
            ReportFinished* dlg = Windows().reportFinished;
            if (dlg && dlg->isVisible()) {
                ++finishedShown_;
                act(dlg);
            } else {
                WhenFinishedShows(act);
            }
        });
    }
    // A failed ASSERT here returns only from Click, so the caller carries on after the failure is
    // recorded.
    static void Click(QWidget* parent, const char* name) {
        auto* b = parent->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    // A small report with a title that needs escaping; a user's answer in the Save As dialog.
    bool RunReport(const std::string& chosenPath, int cancelAtStep = 0) {
        // SaveAsDialog takes this queued answer as the user's choice.
        platform_->saveAsAnswers.push_back(SaveAsAnswer{chosenPath, 0});
        // Quotes, an ampersand and angle brackets make the title exercise the default-name rule
        // and HTML escaping; the default name comes back with each space turned into a hyphen.
        const std::string title = "Moladot \"Tom & Jerry\" <2024>";
        const std::string path = SaveAsDialog("", "", title, true, title);
        if (path.empty()) return false;
        ReportFile file(path);
        if (!file.Open()) return false;
        if (file.IsHtml()) {
            file.WriteHtmlHeader("Orvendal Test", title, true, 1, "");
            file.WriteLine("<table>");
        } else {
            file.WriteLine(file.Field(title));
            file.WriteRow({"Year", "Locale", "Note"});
        }
        file.ProgressSetup(1, 3, path);
        for (int step = 1; step <= 3; ++step) {
            // Cancel is clicked before the step's ProgressStep, so that call returns false and the
            // loop stops. With cancelAtStep 2 only the 2024 row has been written.
            if (step == cancelAtStep) Click(Windows().progress, "CancelButton");
            if (!file.ProgressStep(step)) break;
            // The comma, quotes, tab and non-ASCII characters test each format's escaping. Per the
            // tests below, CSV keeps the tab inside quotes, the tab file turns it into a space,
            // and HTML escapes the quotes.
            file.WriteRow({ReportCell::Number(std::to_string(2023 + step)), "Caf\u00E9, \"Le\tCoin\"", "23\u00B0 N"});
        }
        if (file.IsHtml()) file.WriteLine("</table>");
        // A report that is finished shows the modal finished dialog before this returns, so a test
        // must arm WhenFinishedShows first or the call stays waiting.
        return file.FinishReport(title, true, "moladot.htm");
    }

    Application app_;
    fs::path dir_;
    // Counts the times a WhenFinishedShows action ran.
    int finishedShown_ = 0;
    QObject waits_;
};

TEST_F(ReportWindowsTest, EachKindIsWrittenAndReadsBack) {
    const fs::path csv = dir_ / "r.csv", tab = dir_ / "r.tab", htm = dir_ / "REPORT.HTM";
    // The upper-case .HTM name still yields an HTML report, as the checks on htm below show.
    for (const fs::path& p : {csv, tab, htm}) {
        WhenFinishedShows([](ReportFinished* dlg) { Click(dlg, "OKButton"); });
        EXPECT_TRUE(RunReport(p.string())) << p;
    }
    EXPECT_EQ(finishedShown_, 3);
    EXPECT_EQ(platform_->saveAsRequests[0].defaultName, "Moladot-\"Tom-&-Jerry\"-<2024>");

    const auto records = ParseCsv(ReadAll(csv));
    // Seven records: title, header, three rows, an empty line, and the closing generated-by line.
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[0], std::vector<std::string>{"Moladot \"Tom & Jerry\" <2024>"});
    EXPECT_EQ(records[1], (std::vector<std::string>{"Year", "Locale", "Note"}));
    // The expected bytes \xE9 and \xB0 mean the file holds each of those characters as a single
    // byte.
    EXPECT_EQ(records[2], (std::vector<std::string>{"2024", "Caf\xE9, \"Le\tCoin\"", "23\xB0 N"}));
    EXPECT_EQ(records[4][0], "2026");
    EXPECT_EQ(records[5], std::vector<std::string>{""});
    EXPECT_EQ(records[6], std::vector<std::string>{"Generated by 'Orvendal' 11.157(1678) <https://orvendal.org/moladot.htm>"});

    const auto tabLines = Lines(ReadAll(tab));
    ASSERT_EQ(tabLines.size(), 7u);
    EXPECT_EQ(tabLines[1], "Year\tLocale\tNote");
    EXPECT_EQ(tabLines[2], "2024\tCaf\xE9, \"Le Coin\"\t23\xB0 N");
    EXPECT_EQ(tabLines[5], "");
    EXPECT_EQ(tabLines[6], "Generated by 'Orvendal' 11.157(1678) <https://orvendal.org/moladot.htm>");

    const std::string page = ReadAll(htm);
    const auto htmLines = Lines(page);
    EXPECT_EQ(htmLines[4], "<TITLE>Moladot &quot;Tom &amp; Jerry&quot; &lt;2024&gt;</TITLE></HEAD><body>");
    EXPECT_NE(page.find("<tr><td>2024</td><td>Caf\xE9, &quot;Le\tCoin&quot;</td><td>23\xB0 N</td></tr>"),
              std::string::npos);
    EXPECT_EQ(htmLines.back(), "</div></body></html>");

    // The dialog is the one left over from the last run, the HTML report, so its path field shows
    // htm.
    ReportFinished* dlg = Windows().reportFinished;
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->findChild<QLabel*>("PathInfo")->text(), "Path to report  file:");
    EXPECT_EQ(dlg->findChild<QLabel*>("ReportTitle")->text(), "Moladot \"Tom & Jerry\" <2024>");
    EXPECT_EQ(dlg->findChild<QLineEdit*>("FilePath")->text(), QString::fromStdString(htm.string()));
    EXPECT_EQ(dlg->findChild<QLabel*>("WebMessage")->text(),
              "Use web browser to fit report to page by adjusting text size, margins, and page layout.");
    EXPECT_FALSE(Windows().progress->isVisible());
    EXPECT_EQ(SuspendUpdates, 0);
}

TEST_F(ReportWindowsTest, CancelInTheProgressWindowLeavesNoFileAndRestoresSuspendUpdates) {
    // Starting at 1 shows that a cancelled report restores the earlier value instead of zeroing
    // it.
    SuspendUpdates = 1;
    const fs::path path = dir_ / "cancelled.csv";
    EXPECT_FALSE(RunReport(path.string(), 2));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_EQ(SuspendUpdates, 1);
    EXPECT_FALSE(ReportCancelled);
    EXPECT_EQ(platform_->beeps, 1);
    EXPECT_FALSE(Windows().progress->isVisible());
    EXPECT_EQ(Windows().reportFinished, nullptr);
}

TEST_F(ReportWindowsTest, AReportThatCannotBeWrittenSaysSoAndShowsNoFinishedDialog) {
    std::ofstream(dir_ / "plainfile") << "x";
    // One path is under a missing folder and one is under a plain file; each must yield exactly
    // one message.
    for (const fs::path& p : {dir_ / "no-such-folder" / "r.htm", dir_ / "plainfile" / "r.csv"}) {
        platform_->messages.clear();
        EXPECT_FALSE(RunReport(p.string())) << p;
        ASSERT_EQ(platform_->messages.size(), 1u);
        EXPECT_EQ(platform_->messages[0].title, "Report Not Written");
        EXPECT_EQ(SuspendUpdates, 0);
    }
    EXPECT_EQ(Windows().reportFinished, nullptr);
    EXPECT_EQ(finishedShown_, 0);
}

// A folder that another program holds: while the report waits, the progress window says what it
// waits for and offers its Cancel; then the report is refused with a message, or, cancelled, ends
// with a beep. The file there stays as it was.
TEST_F(ReportWindowsTest, AFolderAnotherProgramHoldsIsWaitedForWithCancel) {
    // The program's own limit, on a clock the test moves: the wait is counted, never timed.
    const testing::ScopedWaitClock clock(testing::ScopedWaitClock::Kind::Advancing);
    const fs::path path = dir_ / "held.tab";
    std::ofstream(path) << "old";
    // While holder lives, another holder has dir_, so the report must wait on it.
    const testing::LockHolder holder({dir_});
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "waited for");
        platform_->messages.clear();
        platform_->beeps = 0;
        QString shown;
        // Fires once while the report waits and pumps events; if the progress window is not yet
        // visible it does not retry, and shown stays empty so the title check fails.
        QTimer::singleShot(0, &waits_, [&] {
            Progress* progress = Windows().progress;
            if (!progress || !progress->isVisible()) return;
            shown = progress->windowTitle();
            EXPECT_EQ(progress->bar()->maximum(), 0);  // busy, no steps
            if (cancel) Click(progress, "CancelButton");
        });
        EXPECT_FALSE(RunReport(path.string()));
        EXPECT_EQ(shown, QString::fromStdString("Waiting for \"" + dir_.string() + "\""));
        EXPECT_FALSE(Windows().progress->isVisible());
        EXPECT_EQ(ReadAll(path), "old");
        EXPECT_EQ(SuspendUpdates, 0);
        EXPECT_FALSE(ReportCancelled);
        EXPECT_EQ(platform_->beeps, cancel ? 1 : 0);
        if (cancel) {
            EXPECT_TRUE(platform_->messages.empty());
        } else {
            ASSERT_EQ(platform_->messages.size(), 1u);
            EXPECT_NE(platform_->messages[0].text.find("Another program is using the folder " + dir_.string() + "."),
                      std::string::npos);
        }
    }
    // Only held.tab remains, so neither the refused nor the cancelled run left a file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ReportWindowsTest, FinishedDialogButtons) {
    const fs::path path = dir_ / "b.tab";
    std::vector<std::string> openAfterCopy;
    struct Case {
        const char* button;
        bool fileStays;
    } cases[] = {{"LaunchButton", true}, {"SelectButton", true}, {"CancelButton", false}};
    for (const auto& c : cases) {
        const char* button = c.button;
        WhenFinishedShows([&, button](ReportFinished* dlg) {
            Click(dlg, "CopyPathButton");
            // Copy Path must leave the dialog open so that the case's own button can still be
            // clicked.
            openAfterCopy.push_back(dlg->isVisible() ? "open" : "closed");
            Click(dlg, button);
        });
        EXPECT_TRUE(RunReport(path.string()));
        EXPECT_FALSE(Windows().reportFinished->isVisible());
        EXPECT_EQ(fs::exists(path), c.fileStays) << button;
    }
    EXPECT_EQ(openAfterCopy, (std::vector<std::string>{"open", "open", "open"}));
    // Three copies, each of the same path, leave the clipboard holding it with CR LF appended.
    EXPECT_EQ(platform_->clipboard, path.string() + "\r\n");
    EXPECT_EQ(platform_->opened, std::vector<std::string>{path.string()});
    EXPECT_EQ(platform_->shownInFileManager, std::vector<std::string>{path.string()});
    EXPECT_EQ(platform_->beeps, 0);
}

// Cancel removes the report through the file calls the program keeps safe: an unlink that fails
// (a busy or read-only folder) leaves the report whole and beeps.
int FailUnlink(const FileCallAsked& asked) { return asked.call == FileCall::Unlink ? EACCES : 0; }

TEST_F(ReportWindowsTest, CancelThatCannotRemoveTheReportBeepsAndLeavesIt) {
    const fs::path path = dir_ / "c.tab";
    WhenFinishedShows([](ReportFinished* dlg) {
        // The hook is scoped inside the action, so only unlinks made during the Cancel click fail.
        const testing::ScopedFileCallHook failing(FailUnlink);
        Click(dlg, "CancelButton");
    });
    EXPECT_TRUE(RunReport(path.string()));
    EXPECT_FALSE(Windows().reportFinished->isVisible());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(platform_->beeps, 1);
}

TEST_F(ReportWindowsTest, ProgressSetupCaptionsBarAndCloseBox) {
    ReportCancelled = true;
    // Setup clears ReportCancelled, and the caption uses only the file name of the path.
    ProgressSetup(1, 100, (dir_ / "Omer 5784.htm").string());
    Progress* progress = Windows().progress;
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(ReportCancelled);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->windowTitle(), "Reporting \"Omer 5784.htm\"");
    EXPECT_EQ(progress->bar()->maximum(), 100);
    EXPECT_EQ(progress->bar()->value(), 0);

    // With a range of 0 to 0, the text is the caption as given and the bar's maximum is 1.
    ProgressSetup(0, 0, "Omer");
    EXPECT_EQ(progress->windowTitle(), "Omer");
    EXPECT_EQ(progress->bar()->maximum(), 1);

    // Closing the window counts as a cancel; the next setup reuses the same window and clears the
    // flag.
    progress->close();
    EXPECT_TRUE(ReportCancelled);
    EXPECT_FALSE(progress->isVisible());
    ProgressSetup(0, 0, "Again");
    EXPECT_EQ(Windows().progress, progress);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_FALSE(ReportCancelled);
    auto* cancel = progress->findChild<QPushButton*>("CancelButton");
    EXPECT_TRUE(cancel->isDefault());
    // A Cancel click sets the flag but leaves the window on screen.
    cancel->click();
    EXPECT_TRUE(ReportCancelled);
    EXPECT_TRUE(progress->isVisible());
}

// A report pumps events only between its steps, so a quick click on Cancel arrives as a press and a
// release in one pump: the press alone cancels. The window is on the screen from the report's
// first step.
TEST_F(ReportWindowsTest, TheFirstPressOnCancelCancelsAndTheWindowShowsFromTheStart) {
    ProgressSetup(1, 1000, (dir_ / "Zmanim 5787.htm").string());
    Progress* progress = Windows().progress;
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(progress->windowHandle(), nullptr);
    EXPECT_TRUE(progress->windowHandle()->isExposed());
    EXPECT_FALSE(ReportCancelled);
    auto* cancel = progress->findChild<QPushButton*>("CancelButton");
    ASSERT_NE(cancel, nullptr);
    const QPointF at(cancel->rect().center());
    // The press alone must set ReportCancelled, before any release is sent, since a quick click
    // arrives as both in one pump.
    QMouseEvent press(QEvent::MouseButtonPress, at, cancel->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(cancel, &press);
    EXPECT_TRUE(ReportCancelled);
    QMouseEvent release(QEvent::MouseButtonRelease, at, cancel->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(cancel, &release);
    EXPECT_TRUE(ReportCancelled);
}

}  // namespace
}  // namespace orv
