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
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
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

// Where the text of a settings file lies: the file itself, or the file at the end of the link that
// stands in its place. A link is kept (a dotfile manager keeps the settings so): the file it leads
// to is read, and saved over in that file's own folder.
struct SettingsFile {
    QString path;         // the file read and written; empty for a link that leads to no file
    bool link = false;    // reached through a link
    std::string problem;  // why a link leads to no file
};

SettingsFile ResolveSettingsFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) return {info.absoluteFilePath(), false, {}};
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(path.toStdString(), ec);
    if (ec) return {{}, true, "it is a link to " + S(info.symLinkTarget()) + ", which leads to no file"};
    return {Q(real.string()), true, {}};
}

// Parses Text, the contents of the settings file at Path, into Sections; false when the settings
// reader could not read it. Qt keeps every settings file it parsed, by path, for the rest of the
// process, and parses one again only when its size or its modification time (to the millisecond)
// changed. A file rewritten within one tick of the file system's clock with the same size (a save,
// then a new store over the same folder: Reset All, the tests) would read as it was before. So
// the text is parsed from a copy beside the file under a name this process has never used, removed
// once read; its name carries the process's id, so that a start after a kill removes it
// (RemoveSettingsDebris). The copy is made only under the settings lock (MayCopy), which keeps
// another copy of the program from taking it for debris. Only where no copy can be made (a folder
// this process cannot write, and so cannot have rewritten the file in) is the file itself parsed.
bool ParseSettingsText(const QByteArray& text, const QString& path, SettingsSections& sections, bool mayCopy) {
    static std::atomic<unsigned long long> copies{0};
    const QFileInfo target(path);
    QTemporaryFile copy(target.absolutePath() + "/" + Q(StaleSettingsPrefix(S(target.fileName()))) +
                        QString::number(::getpid()) + ".read" + QString::number(++copies) + ".XXXXXX");
    const bool copied = mayCopy && copy.open() && copy.write(text) == text.size() && copy.flush();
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
    // A link that leads to no file holds nothing to read; a save says why it cannot be saved.
    const SettingsFile file = ResolveSettingsFile(path);
    if (file.path.isEmpty()) return stored;
    const QFileInfo info(file.path);
    const std::string folder = S(info.absolutePath()), name = S(info.fileName());
    // What saves of copies killed half-way left beside the file is removed while no copy saves
    // it; while one does, this copy reads under a shared lock once that save is done.
    SettingsLock lock(folder, name, SettingsLock::Kind::Exclusive, 0);
    if (lock.held())
        RemoveSettingsDebris(folder, name);
    else
        lock = SettingsLock(folder, name, SettingsLock::Kind::Shared, kSettingsLockWaitMs);
    if (!info.exists()) return stored;
    // Only a regular file of a sensible size that can be read is read: a pipe would block the
    // start for ever and a huge file would slow it for nothing. The program starts with the
    // defaults of what the file holds, and never saves over it: a file that could not be read may
    // hold the user's settings all the same (a slow disk, a wrong permission).
    std::string why;
    QByteArray text;
    if (info.isDir()) {
        why = "is not a regular file but a folder";
    } else if (!info.isFile()) {
        why = "is not a regular file";
    } else if (info.size() > kMaxSettingsBytes) {
        why = "is larger than 1 MB";
    } else if (QFile f(file.path); !f.open(QIODevice::ReadOnly)) {
        why = "cannot be read";
    } else if (text = f.readAll(); f.error() != QFileDevice::NoError) {
        why = "cannot be read";
    }
    if (why.empty()) {
        if (ParseSettingsText(text, file.path, stored.sections, lock.held())) return stored;
        why = "cannot be read";
    }
    if (!warning_.empty()) warning_ += "\n\n";
    warning_ += "The preferences file\n" + S(path) + "\n" + why +
                ", so it was not read. The program starts with the defaults of what it holds, and the preferences "
                "cannot be saved in its place while it is there, so that nothing in it is lost. File, Quit, but "
                "Reset All Preferences moves it aside and starts again from the defaults.";
    stored.unread = true;
    stored.unreadWhy = why;
    told_.insert(S(path));  // named in the start's warning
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

// Writes Sections as the whole settings file at Path (or the file its link leads to): into a new
// file beside it, which then takes the old file's place. The old file is never opened, so a
// hand-edited file that the settings reader took but could not write back (a broken section line,
// a line without "=") is replaced like any other; a failure leaves it as it was. The save holds
// the settings lock of the file all the while: a second copy of the program saving the same file
// waits for it, and no copy takes its new file for debris. A link whose file this program moved
// aside (MovedTarget) has that file written again. "" when written, else why not.
std::string WriteSettingsFile(const QString& path, const SettingsSections& sections, const std::string& movedTarget) {
    SettingsFile file = ResolveSettingsFile(path);
    if (file.path.isEmpty() && !movedTarget.empty() && QFileInfo(path).symLinkTarget() == Q(movedTarget))
        file.path = Q(movedTarget);
    if (file.path.isEmpty()) return file.problem;
    const QFileInfo target(file.path);
    const std::string link = file.link ? "it is a link to " + S(file.path) + ", and " : "";
    if (!file.link && !QDir().mkpath(target.absolutePath())) return "its folder cannot be made";
    if (target.isDir()) return link + "a folder is in its place";
    if (target.isFile() && !target.isWritable()) return link + "the file is read-only";
    const std::string folder = S(target.absolutePath()), name = S(target.fileName());
    const SettingsLock lock(folder, name, SettingsLock::Kind::Exclusive, QtPlatform::kSettingsLockWaitMs);
    if (!lock.held()) return link + lock.problem();
    // The new file's name carries this process's id, and so do the lock and the temporary file
    // that the settings writer makes beside it.
    QTemporaryFile temp(Q(folder) + "/" + Q(StaleSettingsPrefix(name)) + QString::number(::getpid()) + ".XXXXXX");
    if (!temp.open()) return link + "no file can be written in its folder";
    temp.close();
    {
        QSettings out(temp.fileName(), QSettings::IniFormat);
        for (const auto& [section, keys] : sections)
            for (const auto& [key, value] : keys) out.setValue(Q(section) + "/" + Q(key), Q(value));
        out.sync();
        if (out.status() != QSettings::NoError) return link + "the new file could not be written";
    }
    std::error_code ec;
    std::filesystem::rename(temp.fileName().toStdString(), file.path.toStdString(), ec);
    if (ec) return link + "the new file could not take the old one's place";
    temp.setAutoRemove(false);  // it is the settings file now
    return {};
}

// Renames From to To unless To exists; errno says why not.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot refuse to replace: the name is looked at first.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string QtPlatform::FlushSettings(Retell retell) {
    std::string problems;
    for (auto& [app, stored] : apps_) {
        if (!stored.changed) continue;
        const QString path = Q(SettingsPath(app));
        std::string why;
        if (stored.unread) {
            // A file that could not be read is never saved over.
            why = "it " + stored.unreadWhy +
                  ", so it was not read at the start and is kept as it is; File, Quit, but Reset All Preferences "
                  "moves it aside";
        } else {
            why = WriteSettingsFile(path, stored.sections, stored.movedTarget);
            ++settingsFileWrites_;
        }
        if (why.empty()) {
            stored.changed = false;
            stored.movedTarget.clear();
            told_.erase(S(path));
            continue;
        }
        // The changes are kept for the next try.
        if (!told_.insert(S(path)).second && retell == Retell::No) continue;
        if (!problems.empty()) problems += "\n\n";
        problems += "The preferences could not be saved to\n" + S(path) + "\n(" + why + ").";
    }
    return problems;
}

SettingsAside QtPlatform::SetSettingsFileAside(const std::string& app, AsideReason reason) {
    StoredApp& stored = Stored(app);
    if (stored.unread != (reason == AsideReason::Unreadable)) return {};
    const SettingsFile file = ResolveSettingsFile(Q(SettingsPath(app)));
    struct stat info {};
    if (file.path.isEmpty() || ::lstat(file.path.toLocal8Bit().constData(), &info) != 0) return {};
    const QFileInfo target(file.path);
    SettingsAside aside;
    aside.from = S(file.path);
    const SettingsLock lock(S(target.absolutePath()), S(target.fileName()), SettingsLock::Kind::Exclusive,
                            kSettingsLockWaitMs);
    if (!lock.held()) {
        aside.problem = lock.problem();
        return aside;
    }
    const std::string suffix = reason == AsideReason::Unreadable ? ".unreadable" : ".unfinished-start";
    for (int n = 1; n <= 99; ++n) {
        const std::string to = aside.from + suffix + (n > 1 ? "-" + std::to_string(n) : "");
        if (MoveWithoutReplacing(aside.from, to)) {
            aside.to = to;
            // Nothing stands in the file's place now: the next flush writes the store's values,
            // through the link too.
            if (file.link) stored.movedTarget = aside.from;
            stored.unread = false;
            stored.changed = true;
            told_.erase(SettingsPath(app));
            return aside;
        }
        if (errno != EEXIST) {
            aside.problem = std::strerror(errno);
            return aside;
        }
    }
    aside.problem = "every name for it beside it is taken";
    return aside;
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
