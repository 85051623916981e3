#include "platform/qt/qt_platform.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <utility>


namespace orv {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

}  // namespace

MsgAnswer QtPlatform::MessageBox(const MessageRequest& r) { return boxes_.Show(r); }

namespace {

// Runs the platform's modal Dialog, made over the window above all others, as Keys has every modal
// window of the platform: shown, answered, then kept hidden until the next one comes. Whether the
// user accepted it.
bool RunModal(ModalKeys& keys, QDialog& dialog) {
    keys.ModalShown(dialog);
    const int answer = dialog.exec();
    keys.ModalAnswered(dialog);
    return answer == QDialog::Accepted;
}

}  // namespace

std::optional<std::string> QtPlatform::InputBox(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText) {
    keys_.ModalComing();
    auto* dialog = new QInputDialog(keys_.WindowAbove());
    dialog->setWindowTitle(Q(title));
    dialog->setLabelText(Q(prompt));
    dialog->setTextValue(Q(defaultText));
    dialog->setInputMode(QInputDialog::TextInput);
    if (!RunModal(keys_, *dialog)) return std::nullopt;
    return S(dialog->textValue());
}

std::optional<int32_t> QtPlatform::PickColor(int32_t initial) {
    const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    keys_.ModalComing();
    auto* dialog = new QColorDialog(start, keys_.WindowAbove());
    if (!RunModal(keys_, *dialog)) return std::nullopt;
    const QColor c = dialog->selectedColor();
    if (!c.isValid()) return std::nullopt;
    return static_cast<int32_t>(c.red() + 256 * c.green() + 65536 * c.blue());
}

std::vector<std::string> SaveAsNameFilters(const std::vector<FileFilter>& filters) {
    std::vector<std::string> out;
    for (const FileFilter& f : filters) {
        const std::string shown = "(" + f.pattern + ")";
        const bool showsPattern = f.description.size() >= shown.size() &&
                                  f.description.compare(f.description.size() - shown.size(), shown.size(), shown) == 0;
        out.push_back(showsPattern ? f.description : f.description + " " + shown);
    }
    return out;
}

std::string SaveAsFilterSuffix(const FileFilter& filter) {
    const std::string& p = filter.pattern;
    if (p.size() < 3 || p.compare(0, 2, "*.") != 0) return {};
    const std::string suffix = p.substr(2);
    if (suffix.find_first_of("*?;. ") != std::string::npos) return {};
    return suffix;
}

namespace {

// The Save As dialog, which takes a name only as it was typed. The dialog reads a double quote in
// its name box as the start of one of several quoted names, so that 'my "best" report.htm' would
// write "best.htm": such a name is refused with a word, and the dialog stays open to mend it.
class SaveAsFileDialog final : public QFileDialog {
public:
    SaveAsFileDialog(QWidget* parent, const QString& title, std::function<void(const QString&)> refuse)
        : QFileDialog(parent, title), refuse_(std::move(refuse)) {}
    void accept() override {
        const auto* box = findChild<QLineEdit*>("fileNameEdit");
        if (box && box->text().contains(QChar('"'))) {
            refuse_(box->text());
            return;
        }
        QFileDialog::accept();
    }

private:
    std::function<void(const QString&)> refuse_;
};

}  // namespace

std::optional<SaveAsAnswer> QtPlatform::SaveAs(const SaveAsRequest& r) {
    QStringList filters;
    for (const std::string& f : SaveAsNameFilters(r.filters)) filters << Q(f);
    keys_.ModalComing();
    auto* const kept = new SaveAsFileDialog(keys_.WindowAbove(), Q(r.title), [this](const QString& typed) {
        MessageBox({"Save As",
                    "A file name cannot hold a double quote (\"):\n\n" + S(typed) +
                        "\n\nPlease type the name without it.",
                    MsgIcon::Exclamation, MsgButtons::OK, std::nullopt});
    });
    SaveAsFileDialog& dialog = *kept;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog asks before it replaces an existing file, as every desktop dialog does; a name
    // typed without an extension takes the chosen kind's.
    dialog.setNameFilters(filters);
    const auto useFilter = [&dialog, &r](int index) {
        if (index >= 0 && index < static_cast<int>(r.filters.size()))
            dialog.setDefaultSuffix(Q(SaveAsFilterSuffix(r.filters[static_cast<size_t>(index)])));
    };
    // Connected for this call only: the dialog is kept, hidden, after it returns.
    const QObject thisCall;
    QObject::connect(&dialog, &QFileDialog::filterSelected, &thisCall,
                     [&filters, &useFilter](const QString& f) { useFilter(static_cast<int>(filters.indexOf(f))); });
    if (r.filterIndex >= 0 && r.filterIndex < filters.size()) dialog.selectNameFilter(filters[r.filterIndex]);
    useFilter(filters.indexOf(dialog.selectedNameFilter()));
    // Reports go where the last one went, the first one of a run to the home folder: never to
    // the folder the program happened to be started from.
    dialog.setDirectory(Q(!r.initialFolder.empty()       ? r.initialFolder
                          : !lastSaveAsFolder_.empty() ? lastSaveAsFolder_
                                                       : WorkingFolder()));
    if (!r.defaultName.empty()) dialog.selectFile(Q(r.defaultName));
    if (!RunModal(keys_, dialog) || dialog.selectedFiles().isEmpty()) return std::nullopt;
    SaveAsAnswer answer;
    answer.path = S(dialog.selectedFiles().first());
    lastSaveAsFolder_ = S(QFileInfo(Q(answer.path)).absolutePath());
    answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    if (answer.filterIndex < 0) answer.filterIndex = 0;
    return answer;
}

namespace {

std::string DefaultSettingsFolder() {
    return S(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Orvendal");
}

}  // namespace

QtPlatform::QtPlatform(std::string settingsFolder)
    : settings_(settingsFolder.empty() ? DefaultSettingsFolder() : std::move(settingsFolder)) {}

QtPlatform::~QtPlatform() = default;

std::string QtPlatform::GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                   const std::string& defaultValue) {
    return settings_.Get(app, section, key, defaultValue);
}

void QtPlatform::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                             const std::string& value) {
    settings_.Save(app, section, key, value);
}

void QtPlatform::DeleteSetting(const std::string& app, const std::string& section, const std::string& key) {
    settings_.Delete(app, section, key);
}

std::vector<std::pair<std::string, std::string>> QtPlatform::GetAllSettings(const std::string& app,
                                                                           const std::string& section) {
    return settings_.All(app, section);
}

std::string QtPlatform::FlushSettings(Retell retell) { return settings_.Flush(retell); }

SettingsAside QtPlatform::SetSettingsFileAside(const std::string& app, AsideReason reason) {
    return settings_.SetAside(app, reason);
}

std::string QtPlatform::TakeSettingsWarning() { return settings_.TakeWarning(); }

StartCheck QtPlatform::BeginStart(const std::string& app) { return settings_.BeginStart(app); }

bool QtPlatform::AloneInStart(const std::string& app) { return settings_.AloneInStart(app); }

void QtPlatform::EndStart(const std::string& app) { settings_.EndStart(app); }

namespace {

// The wait for a file another holds: a box with a busy bar and the one button. Its Go On (the
// button, Return, Escape, the close box) stops the wait and leaves it shown: the platform's keys
// take it away once another window of the program can take the focus from it.
class FileWaitDialog final : public QProgressDialog {
public:
    FileWaitDialog(const FileWait& wait, QWidget* over) : QProgressDialog(Q(wait.text), Q(wait.goOn), 0, 0, over) {
        setWindowTitle(Q(wait.title));
        setWindowModality(Qt::ApplicationModal);
        setMinimumDuration(0);
        setAutoClose(false);
        setAutoReset(false);
        // Qt's own Go On hides the box at once (and made its connection by name).
        disconnect(this, SIGNAL(canceled()), this, SLOT(cancel()));
        connect(this, &QProgressDialog::canceled, this, [this] { goOn_ = true; });
    }
    bool goOn() const { return goOn_; }
    void reject() override { emit canceled(); }

protected:
    void closeEvent(QCloseEvent* event) override {
        emit canceled();
        event->ignore();
    }

private:
    bool goOn_ = false;
};

}  // namespace

bool QtPlatform::KeepWaiting(const FileWait& wait, int) {
    // A quit the user asked for is as the user's Go On: nothing is waited for any more.
    if (keys_.quitAsked()) return false;
    if (!wait_) {
        // Shown over whatever is on the screen (at the start, before any window).
        keys_.ModalComing();
        wait_ = std::make_unique<FileWaitDialog>(wait, keys_.WindowAbove());
        keys_.WaitShown(*wait_);
        wait_->show();
    }
    wait_->setLabelText(Q(wait.text));
    PumpEvents(Pump::Cancel);
    return !static_cast<const FileWaitDialog&>(*wait_).goOn() && !keys_.quitAsked();
}

void QtPlatform::WatchQuitKey(const std::string& key) {
    keys_.WatchQuitKey(QKeySequence(Q(key), QKeySequence::PortableText));
}

void QtPlatform::WaitOver() { keys_.WaitOver(std::move(wait_)); }

void QtPlatform::ClearClipboard() {
    if (QClipboard* c = QGuiApplication::clipboard()) c->clear();
}

bool QtPlatform::SetClipboardText(const std::string& text) {
    QClipboard* c = QGuiApplication::clipboard();
    if (!c) return false;
    c->setText(Q(text));
    return c->text() == Q(text);
}

void QtPlatform::TellNotOpened(const std::string& what, const std::string& target, const std::string& why) {
    MessageRequest m;
    m.title = "Could Not Open";
    m.text = "Could not open the " + what + "\n\n" + target + "\n\n" + why;
    m.icon = MsgIcon::Exclamation;
    MessageBox(m);
}

bool QtPlatform::OpenDocument(const std::string& pathOrUrl) {
    // A local path becomes a file URL; nothing is ever handed to a command line.
    QUrl url(Q(pathOrUrl));
    if (url.scheme().isEmpty() || url.scheme().size() == 1 || QFileInfo::exists(Q(pathOrUrl)))
        url = QUrl::fromLocalFile(QDir(Q(WorkingFolder())).absoluteFilePath(Q(pathOrUrl)));
    if (QDesktopServices::openUrl(url)) return true;
    // Nothing on the desktop took the request: the user is told rather than left waiting.
    if (url.isLocalFile())
        TellNotOpened("file", S(url.toLocalFile()), "No application on this desktop answered the request to open it.");
    else
        TellNotOpened("address", pathOrUrl, "No application on this desktop answered the request to open it.");
    return false;
}

bool QtPlatform::ShowInFileManager(const std::string& path) {
    const QFileInfo info(Q(path));
    if (!info.exists()) {
        TellNotOpened("folder of the file", path, "The file is no longer there.");
        return false;
    }
    // Ask the desktop's file manager to select the file; without one, open its folder.
    QDBusInterface fm("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                      "org.freedesktop.FileManager1");
    if (fm.isValid() &&
        fm.call("ShowItems", QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()}, QString()).type() !=
            QDBusMessage::ErrorMessage)
        return true;
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()))) return true;
    TellNotOpened("folder", S(info.absolutePath()), "No file manager on this desktop answered the request to show it.");
    return false;
}

std::string QtPlatform::WorkingFolder() { return S(QDir::homePath()); }

void QtPlatform::Beep() { QApplication::beep(); }

LocalDateTime QtPlatform::Now() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
}

int64_t QtPlatform::InstantNow() { return QDateTime::currentMSecsSinceEpoch(); }

std::string QtPlatform::ProgramFolder() { return S(QCoreApplication::applicationDirPath()); }

std::string QtPlatform::RegionalDateText(int year, int month, int day) {
    const QDate d(year, month, day);
    if (!d.isValid()) return {};
    return S(QLocale().toString(d, QLocale::ShortFormat));
}

void QtPlatform::PumpEvents(Pump what) {
    if (what == Pump::Idle) {
        QCoreApplication::processEvents();
        return;
    }
    // The window above all others is where a Cancel comes from; without one, the input waits.
    QWidget* above = what == Pump::Cancel ? QApplication::activeModalWidget() : nullptr;
    if (!above) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The input this pass held back stays in the window system's queue, which Qt reads again
        // only once something wakes the event loop: with nothing else to come, a key typed during
        // the pass would wait for the next one. The loop is woken now, so that the held input runs
        // as soon as the handler is over.
        if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance()) loop->wakeUp();
        return;
    }
    const ModalKeys::InputOnlyInto only(above);
    QCoreApplication::processEvents();
}

}  // namespace orv
