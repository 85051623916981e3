#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QClipboard>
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
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "platform/settings_debris.h"

namespace orv {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

QWidget* ActiveWindow() { return QApplication::activeWindow(); }

// A section or key name as the settings file holds it: a slash must not open a new group.
std::string Plain(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return name;
}

QMessageBox::StandardButton ToButton(MsgAnswer a) {
    switch (a) {
        case MsgAnswer::OK: return QMessageBox::Ok;
        case MsgAnswer::Yes: return QMessageBox::Yes;
        case MsgAnswer::No: return QMessageBox::No;
        case MsgAnswer::Cancel: return QMessageBox::Cancel;
        case MsgAnswer::Retry: return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

}  // namespace

MsgAnswer QtPlatform::MessageBox(const MessageRequest& r) {
    QMessageBox box(ActiveWindow());
    box.setWindowTitle(Q(r.title));
    box.setText(Q(r.text));
    switch (r.icon) {
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    MsgAnswer escape = MsgAnswer::OK;
    switch (r.buttons) {
        case MsgButtons::OK: box.setStandardButtons(QMessageBox::Ok); escape = MsgAnswer::OK; break;
        case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); escape = MsgAnswer::No; break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            escape = MsgAnswer::Cancel;
            break;
        case MsgButtons::RetryCancel:
            box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
            escape = MsgAnswer::Cancel;
            break;
    }
    if (r.defaultButton) box.setDefaultButton(ToButton(*r.defaultButton));
    switch (box.exec()) {
        case QMessageBox::Ok: return MsgAnswer::OK;
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Cancel: return MsgAnswer::Cancel;
        case QMessageBox::Retry: return MsgAnswer::Retry;
        default: return escape;
    }
}

std::optional<std::string> QtPlatform::InputBox(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText) {
    bool ok = false;
    const QString text = QInputDialog::getText(ActiveWindow(), Q(title), Q(prompt), QLineEdit::Normal,
                                               Q(defaultText), &ok);
    if (!ok) return std::nullopt;
    return S(text);
}

std::optional<int32_t> QtPlatform::PickColor(int32_t initial) {
    const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    const QColor c = QColorDialog::getColor(start, ActiveWindow());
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
    SaveAsFileDialog dialog(ActiveWindow(), Q(r.title), [this](const QString& typed) {
        MessageBox({"Save As",
                    "A file name cannot hold a double quote (\"):\n\n" + S(typed) +
                        "\n\nPlease type the name without it.",
                    MsgIcon::Exclamation, MsgButtons::OK, std::nullopt});
    });
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog asks before it replaces an existing file, as every desktop dialog does; a name
    // typed without an extension takes the chosen kind's.
    dialog.setNameFilters(filters);
    const auto useFilter = [&dialog, &r](int index) {
        if (index >= 0 && index < static_cast<int>(r.filters.size()))
            dialog.setDefaultSuffix(Q(SaveAsFilterSuffix(r.filters[static_cast<size_t>(index)])));
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&filters, &useFilter](const QString& f) { useFilter(static_cast<int>(filters.indexOf(f))); });
    if (r.filterIndex >= 0 && r.filterIndex < filters.size()) dialog.selectNameFilter(filters[r.filterIndex]);
    useFilter(filters.indexOf(dialog.selectedNameFilter()));
    // Reports go where the last one went, the first one of a run to the home folder: never to
    // the folder the program happened to be started from.
    dialog.setDirectory(Q(!r.initialFolder.empty()       ? r.initialFolder
                          : !lastSaveAsFolder_.empty() ? lastSaveAsFolder_
                                                       : WorkingFolder()));
    if (!r.defaultName.empty()) dialog.selectFile(Q(r.defaultName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    SaveAsAnswer answer;
    answer.path = S(dialog.selectedFiles().first());
    lastSaveAsFolder_ = S(QFileInfo(Q(answer.path)).absolutePath());
    answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    if (answer.filterIndex < 0) answer.filterIndex = 0;
    return answer;
}

namespace {

// Sections and keys as a settings file holds them, and their values.
using SettingsSections = std::map<std::string, std::map<std::string, std::string>>;

// Parses Text, the contents of the settings file at Path, into Sections; false when the settings
// reader could not read it. Qt keeps every settings file it parsed, by path, for the rest of the
// process, and parses one again only when its size or its modification time (to the millisecond)
// changed. A file rewritten within one tick of the file system's clock with the same size (a save,
// then a new store over the same folder: Reset All, the tests) would read as it was before. So
// the text is parsed from a copy beside the file under a name this process has never used, removed
// once read; its name carries the process's id, so that a start after a kill removes it
// (RemoveStaleSettingsFiles). Only where no copy can be written (a folder this process cannot
// write, and so cannot have rewritten the file in) is the file itself parsed.
bool ParseSettingsText(const QByteArray& text, const QString& path, SettingsSections& sections) {
    static std::atomic<unsigned long long> copies{0};
    const QFileInfo target(path);
    QTemporaryFile copy(target.absolutePath() + "/" + Q(StaleSettingsPrefix(S(target.fileName()))) +
                        QString::number(::getpid()) + ".read" + QString::number(++copies) + ".XXXXXX");
    const bool copied = copy.open() && copy.write(text) == text.size() && copy.flush();
    copy.close();
    QSettings file(copied ? copy.fileName() : path, QSettings::IniFormat);
    if (file.status() == QSettings::AccessError) return false;
    for (const QString& group : file.childGroups()) {
        file.beginGroup(group);
        // A line with no key (hand-edited) names nothing the program reads, and could not be
        // written back.
        for (const QString& key : file.childKeys())
            if (!key.isEmpty()) sections[S(group)][S(key)] = S(file.value(key).toString());
        file.endGroup();
    }
    return true;
}

}  // namespace

QtPlatform::QtPlatform(std::string settingsFolder) : settingsFolder_(std::move(settingsFolder)) {
    if (settingsFolder_.empty())
        settingsFolder_ = S(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Orvendal");
}

std::string QtPlatform::SettingsPath(const std::string& app) const { return settingsFolder_ + "/" + app + ".ini"; }

QtPlatform::StoredApp& QtPlatform::Stored(const std::string& app) {
    if (const auto it = apps_.find(app); it != apps_.end()) return it->second;
    StoredApp& stored = apps_[app];
    const QString path = Q(SettingsPath(app));
    RemoveStaleSettingsFiles(settingsFolder_, S(QFileInfo(path).fileName()));
    const QFileInfo info(path);
    if (!info.exists()) return stored;
    // Only a regular file of a sensible size that can be read is read: a pipe would block the
    // start for ever and a huge file would slow it for nothing. The program starts with the
    // defaults of what the file holds, and never saves over it: a file that could not be read may
    // hold the user's settings all the same (a slow disk, a wrong permission).
    std::string why;
    QByteArray text;
    if (info.isDir()) {
        why = "is not a regular file but a folder, so it was not read";
    } else if (!info.isFile()) {
        why = "is not a regular file, so it was not read";
    } else if (info.size() > kMaxSettingsBytes) {
        why = "is larger than 1 MB, so it was not read";
    } else if (QFile file(path); !file.open(QIODevice::ReadOnly)) {
        why = "cannot be read, so it was not read";
    } else if (text = file.readAll(); file.error() != QFileDevice::NoError) {
        why = "cannot be read, so it was not read";
    }
    if (why.empty()) {
        if (ParseSettingsText(text, path, stored.sections)) return stored;
        why = "cannot be read, so it was not read";
    }
    if (!warning_.empty()) warning_ += "\n\n";
    warning_ += "The preferences file\n" + S(path) + "\n" + why +
                ". The program starts with the defaults of what it holds, and the preferences cannot be saved "
                "in its place while it is there, so that nothing in it is lost.";
    stored.unread = true;
    return stored;
}

std::string QtPlatform::GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                   const std::string& defaultValue) {
    const StoredApp& stored = Stored(app);
    const auto s = stored.sections.find(Plain(section));
    if (s == stored.sections.end()) return defaultValue;
    const auto k = s->second.find(Plain(key));
    return k == s->second.end() ? defaultValue : k->second;
}

void QtPlatform::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                             const std::string& value) {
    StoredApp& stored = Stored(app);
    auto& keys = stored.sections[Plain(section)];
    const auto k = keys.find(Plain(key));
    if (k != keys.end() && k->second == value) return;
    keys[Plain(key)] = value;
    stored.changed = true;
}

void QtPlatform::DeleteSection(const std::string& app, const std::string& section) {
    StoredApp& stored = Stored(app);
    if (stored.sections.erase(Plain(section)) > 0) stored.changed = true;
}

void QtPlatform::DeleteApplication(const std::string& app) {
    StoredApp& stored = Stored(app);
    stored.sections.clear();
    stored.changed = true;
}

std::vector<std::pair<std::string, std::string>> QtPlatform::GetAllSettings(const std::string& app,
                                                                           const std::string& section) {
    const StoredApp& stored = Stored(app);
    const auto s = stored.sections.find(Plain(section));
    if (s == stored.sections.end()) return {};
    return {s->second.begin(), s->second.end()};
}

namespace {

// Writes Sections as the whole settings file at Path: into a new file beside it, which then takes
// the old file's place. The old file is never opened, so a hand-edited file that the settings
// reader took but could not write back (a broken section line, a line without "=") is replaced
// like any other; a failure leaves it as it was. "" when written, else why not.
std::string WriteSettingsFile(const QString& path,
                              const std::map<std::string, std::map<std::string, std::string>>& sections) {
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath())) return "its folder cannot be made";
    if (target.isDir()) return "a folder is in its place";
    if (target.isFile() && !target.isWritable()) return "the file is read-only";
    // The new file's name carries this process's id, and so do the lock and the temporary file
    // that the settings writer makes beside it: a start after a kill removes them (RemoveStaleSettingsFiles).
    QTemporaryFile temp(target.absolutePath() + "/" + Q(StaleSettingsPrefix(S(target.fileName()))) +
                        QString::number(::getpid()) + ".XXXXXX");
    if (!temp.open()) return "no file can be written in its folder";
    temp.close();
    {
        QSettings file(temp.fileName(), QSettings::IniFormat);
        for (const auto& [section, keys] : sections)
            for (const auto& [key, value] : keys) file.setValue(Q(section) + "/" + Q(key), Q(value));
        file.sync();
        if (file.status() != QSettings::NoError) return "the new file could not be written";
    }
    std::error_code ec;
    std::filesystem::rename(temp.fileName().toStdString(), path.toStdString(), ec);
    if (ec) return "the new file could not take the old one's place";
    temp.setAutoRemove(false);  // it is the settings file now
    return {};
}

}  // namespace

std::string QtPlatform::FlushSettings() {
    std::string problems;
    for (auto& [app, stored] : apps_) {
        // A file that could not be read is never saved over; the start's warning said so.
        if (!stored.changed || stored.unread) continue;
        const QString path = Q(SettingsPath(app));
        const std::string why = WriteSettingsFile(path, stored.sections);
        ++settingsFileWrites_;
        if (why.empty()) {
            stored.changed = false;
            told_.erase(S(path));
            continue;
        }
        // Said once a session: the changes are kept, and a later save tries again quietly.
        if (!told_.insert(S(path)).second) continue;
        if (!problems.empty()) problems += "\n\n";
        problems += "The preferences could not be saved to\n" + S(path) + "\n(" + why + ").";
    }
    return problems;
}

std::string QtPlatform::TakeSettingsWarning() {
    std::string w;
    w.swap(warning_);
    return w;
}

void QtPlatform::ClearClipboard() {
    if (QClipboard* c = QGuiApplication::clipboard()) c->clear();
}

bool QtPlatform::SetClipboardText(const std::string& text) {
    QClipboard* c = QGuiApplication::clipboard();
    if (!c) return false;
    c->setText(Q(text));
    return c->text() == Q(text);
}

std::string QtPlatform::ClipboardText() {
    QClipboard* c = QGuiApplication::clipboard();
    return c ? S(c->text()) : std::string();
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

void QtPlatform::PumpEvents() { QCoreApplication::processEvents(); }

}  // namespace orv
