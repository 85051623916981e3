#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDBusInterface>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

namespace orv {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

QWidget* ActiveWindow() { return QApplication::activeWindow(); }

// One settings file per application name, in the user's configuration folder.
std::unique_ptr<QSettings> Store(const std::string& app) {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Orvendal", Q(app));
}

// Section and key become one group path; a slash in a key must not open a new group.
QString KeyPath(const std::string& section, const std::string& key) {
    QString s = Q(section), k = Q(key);
    s.replace('/', '_');
    k.replace('/', '_');
    return s + "/" + k;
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

std::optional<SaveAsAnswer> QtPlatform::SaveAs(const SaveAsRequest& r) {
    QStringList filters;
    for (const auto& f : r.filters) filters << Q(f.description) + " (" + Q(f.pattern) + ")";
    QFileDialog dialog(ActiveWindow(), Q(r.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The report frame asks before it replaces a file; the dialog must not ask a second time.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(filters);
    if (r.filterIndex >= 0 && r.filterIndex < filters.size()) dialog.selectNameFilter(filters[r.filterIndex]);
    if (!r.initialFolder.empty()) dialog.setDirectory(Q(r.initialFolder));
    if (!r.defaultName.empty()) dialog.selectFile(Q(r.defaultName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    SaveAsAnswer answer;
    answer.path = S(dialog.selectedFiles().first());
    answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    if (answer.filterIndex < 0) answer.filterIndex = 0;
    return answer;
}

std::string QtPlatform::GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                   const std::string& defaultValue) {
    auto store = Store(app);
    const QVariant v = store->value(KeyPath(section, key));
    if (!v.isValid()) return defaultValue;
    return S(v.toString());
}

void QtPlatform::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                             const std::string& value) {
    auto store = Store(app);
    store->setValue(KeyPath(section, key), Q(value));
}

void QtPlatform::DeleteSection(const std::string& app, const std::string& section) {
    auto store = Store(app);
    QString s = Q(section);
    s.replace('/', '_');
    store->remove(s);
}

void QtPlatform::DeleteApplication(const std::string& app) {
    auto store = Store(app);
    store->clear();
}

std::vector<std::pair<std::string, std::string>> QtPlatform::GetAllSettings(const std::string& app,
                                                                           const std::string& section) {
    auto store = Store(app);
    QString s = Q(section);
    s.replace('/', '_');
    store->beginGroup(s);
    QStringList keys = store->childKeys();
    keys.sort();
    std::vector<std::pair<std::string, std::string>> out;
    for (const QString& k : keys) out.emplace_back(S(k), S(store->value(k).toString()));
    store->endGroup();
    return out;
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

bool QtPlatform::OpenDocument(const std::string& pathOrUrl) {
    // A local path becomes a file URL; nothing is ever handed to a command line.
    QUrl url(Q(pathOrUrl));
    if (url.scheme().isEmpty() || url.scheme().size() == 1 || QFileInfo::exists(Q(pathOrUrl)))
        url = QUrl::fromLocalFile(QDir(Q(WorkingFolder())).absoluteFilePath(Q(pathOrUrl)));
    return QDesktopServices::openUrl(url);
}

bool QtPlatform::ShowInFileManager(const std::string& path) {
    const QFileInfo info(Q(path));
    if (!info.exists()) return false;
    // Ask the desktop's file manager to select the file; without one, open its folder.
    QDBusInterface fm("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                      "org.freedesktop.FileManager1");
    if (fm.isValid()) {
        fm.call("ShowItems", QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()}, QString());
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

std::string QtPlatform::WorkingFolder() { return S(QDir::homePath()); }

void QtPlatform::Beep() { QApplication::beep(); }

LocalDateTime QtPlatform::Now() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
}

std::string QtPlatform::ProgramFolder() { return S(QCoreApplication::applicationDirPath()); }

std::string QtPlatform::RegionalDateText(int year, int month, int day) {
    const QDate d(year, month, day);
    if (!d.isValid()) return {};
    return S(QLocale().toString(d, QLocale::ShortFormat));
}

void QtPlatform::PumpEvents() { QCoreApplication::processEvents(); }

}  // namespace orv
