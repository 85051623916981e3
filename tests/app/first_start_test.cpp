// First starts of the real program: the executable's own main body (RunOrvendal) with the Qt
// platform, the offscreen window system and an empty home folder, in a process of its own per
// start, as a user starts it. Nothing is prepared before it: no reset, no scripted platform.
//
// The test process starts itself again as the program (a child process that calls RunOrvendal).
// A probe, installed when the application object is constructed, answers the message boxes as a
// user would (the About box with its default No), follows a small script of user actions (menu
// items, a typed day number), writes what the windows show to a file and quits with Quit and Save
// Preferences. The test reads that file and the settings file the program left behind. A command
// of the script may instead be given while the start still loads ("during start ..."); then the
// script does not quit by itself, and a program that runs on without its main window is noted.
// Or the script is the Quit key typed at one instant of the start ("quit key at ..."): the probe
// then answers no box itself (see QuitKeyAtAnInstant). A few starts run on a real X server of the
// tests' own (XStartTest), where the keys come from the server itself.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>  // keys put where the window system puts typed ones

#include <xcb/xcb.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/orvendal_main.h"
#include "foundation/gregorian.h"
#include "support/comma_locale.h"
#include "support/scratch_folder.h"
#include "support/test_fonts.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kChildFlag = "--orvendal-first-start";

// ---------------------------------------------------------------------------------------------
// The probe, in the child process.
// ---------------------------------------------------------------------------------------------

struct Probe {
    std::ofstream out;
    std::vector<std::string> script;  // commands still to run, in order
    bool aboutAnswered = false;
    bool running = false;  // a command is under way (it may be inside a modal box's loop)
    int ticks = 0;
    std::string duringStart;  // a command given while the start loads, before the stored preferences apply
    std::string quitKeyAt;    // the instant of the start the Quit key is typed at
    std::string report;       // how a report written after the start ends, the Quit key typed after it
    bool askedDuringStart = false;
    bool scriptBegun = false;
};

Probe& TheProbe() {
    static Probe probe;
    return probe;
}

std::string Text(const QString& s) { return s.toStdString(); }

std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return s;
}

QWidget* MainWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "OrvendalMDI") return top;
    return nullptr;
}

// Answers a message box as the user would: the About box with its default No, any other box with
// its default button; each box is written to the output.
void AnswerBox(QMessageBox* box) {
    if (!box || !box->isVisible()) return;
    Probe& p = TheProbe();
    const std::string text = Text(box->text());
    p.out << "box\t" << OneLine(Text(box->windowTitle())) << '\t' << OneLine(text) << '\n';
    p.out.flush();
    if (text.find("Copy to Clipboard?") != std::string::npos) p.aboutAnswered = true;
    QAbstractButton* button = box->defaultButton();
    if (!button) button = box->escapeButton();
    if (!button && !box->buttons().isEmpty()) button = box->buttons().first();
    if (button) button->click();
}

void AnswerBoxes() {
    if (TheProbe().quitKeyAt.empty()) AnswerBox(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
}

// Every text the shown windows hold, the events list's rows and the shown windows' names.
void Dump(const std::string& tag) {
    Probe& p = TheProbe();
    QWidget* mdi = MainWindow();
    if (!mdi) {
        p.out << "nomain\t" << tag << '\n';
        return;
    }
    for (auto* frame : mdi->findChildren<QMdiSubWindow*>()) {
        if (!frame->isVisible() || !frame->widget()) continue;
        const std::string window = Text(frame->widget()->objectName());
        p.out << tag << "\tshown\t" << window << '\t' << OneLine(Text(frame->windowTitle())) << '\n';
        for (auto* l : frame->widget()->findChildren<QLabel*>())
            if (!l->objectName().isEmpty())
                p.out << tag << "\ttext\t" << window << '/' << Text(l->objectName()) << '\t' << OneLine(Text(l->text())) << '\n';
        for (auto* e : frame->widget()->findChildren<QLineEdit*>())
            if (!e->objectName().isEmpty())
                p.out << tag << "\ttext\t" << window << '/' << Text(e->objectName()) << '\t' << OneLine(Text(e->text())) << '\n';
    }
    if (auto* grid = mdi->findChild<QTableWidget*>("EventsGrid")) {
        for (int r = 0; r < grid->rowCount(); ++r) {
            std::string row;
            for (int c = 0; c < grid->columnCount(); ++c) {
                const QTableWidgetItem* item = grid->item(r, c);
                row.append(c ? "\t" : "").append(OneLine(item ? Text(item->text()) : std::string()));
            }
            p.out << tag << "\tevent\t" << row << '\n';
        }
    }
    p.out.flush();
}

// Where each shown window's frame stands in the main window's document area, as the area draws
// it, and the area's size: "Tag area W H", then "Tag frame Window X Y W H" for each frame.
void Frames(const std::string& tag) {
    Probe& p = TheProbe();
    QWidget* mdi = MainWindow();
    auto* area = mdi ? mdi->findChild<QMdiArea*>() : nullptr;
    if (!area) {
        p.out << "nomain\t" << tag << '\n';
        return;
    }
    p.out << tag << "\tarea\t" << area->viewport()->width() << '\t' << area->viewport()->height() << '\n';
    for (const QMdiSubWindow* frame : area->subWindowList()) {
        if (!frame->isVisible() || !frame->widget()) continue;
        const QRect r = frame->geometry();  // in the area's viewport, which holds the frames
        p.out << tag << "\tframe\t" << Text(frame->widget()->objectName()) << '\t' << r.x() << '\t' << r.y() << '\t'
              << r.width() << '\t' << r.height() << '\n';
    }
}

void Trigger(const std::string& name) {
    QWidget* mdi = MainWindow();
    auto* action = mdi ? mdi->findChild<QAction*>(QString::fromStdString(name)) : nullptr;
    if (!action) {
        TheProbe().out << "noaction\t" << name << '\n';
        return;
    }
    action->trigger();
}

// Shows a window through its Window-menu item, unless it is shown already (the item toggles).
void Show(const std::string& item) {
    QWidget* mdi = MainWindow();
    auto* action = mdi ? mdi->findChild<QAction*>(QString::fromStdString(item)) : nullptr;
    if (action && action->isCheckable() && action->isChecked()) return;
    Trigger(item);
}

// Types the day number of a Gregorian date (midnight) into the time panel's day-number box and
// presses Enter, as the user does.
void GoTo(const std::string& date) {
    int y = 0, m = 0, d = 0;
    std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d);
    QWidget* mdi = MainWindow();
    auto* box = mdi ? mdi->findChild<QLineEdit*>("FixedDayNum") : nullptr;
    if (!box) {
        TheProbe().out << "nodaybox\t" << date << '\n';
        return;
    }
    const double fixed = orv::GregorianToFixed(y, static_cast<int16_t>(m), static_cast<int16_t>(d));
    box->setFocus();
    box->setText(QString::number(static_cast<long long>(fixed)));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &release);
}

// Presses Up (a step forward) in the time panel's day-number box, as the user does.
void PressUp() {
    QWidget* mdi = MainWindow();
    auto* box = mdi ? mdi->findChild<QLineEdit*>("FixedDayNum") : nullptr;
    if (!box) return;
    box->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(box, &release);
}

void RunCommand(const std::string& command) {
    std::istringstream in(command);
    std::string verb, arg;
    in >> verb >> arg;
    if (verb == "trigger") Trigger(arg);
    else if (verb == "show") Show(arg);
    else if (verb == "goto") GoTo(arg);
    else if (verb == "up") PressUp();
    else if (verb == "dump") Dump(arg);
    else if (verb == "frames") Frames(arg);
    else if (verb == "close" && MainWindow()) MainWindow()->close();
    TheProbe().out.flush();
}

// A start held inside itself, between its two writes of the start-up marker (the empty marker on
// disk), until the test lets it go, however long the test takes on a busy machine: ORV_TEST_HOLD_START
// names the file the test makes then, and the probe makes that name with ".held" added once it
// holds. A test process that ended lets it go too.
void HoldInStart() {
    static bool held = false;
    const char* release = std::getenv("ORV_TEST_HOLD_START");
    const char* home = std::getenv("HOME");
    if (held || !release || !home) return;
    std::ifstream settings(std::string(home) + "/.config/Orvendal/Orvendal.ini");
    const std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    // The empty marker in the file, or beside a file too large to take it.
    if (text.find("\nLaunch=\n") == std::string::npos &&
        !fs::exists(std::string(home) + "/.config/Orvendal/.Orvendal.ini.launch"))
        return;
    held = true;
    const pid_t test = ::getppid();
    std::ofstream(std::string(release) + ".held") << "held";
    while (!fs::exists(release) && ::getppid() == test) ::usleep(20000);
}

// The command given while the start loads: at the first pass of events once the main window is
// shown (the start's own pump, before it applies the stored preferences). Whether the start was
// still under way (the empty start-up marker on disk) and whether the main window stayed shown
// are written to the output.
void AskDuringStart() {
    Probe& p = TheProbe();
    QWidget* mdi = MainWindow();
    if (!mdi || !mdi->isVisible()) {
        QMetaObject::invokeMethod(qApp, &AskDuringStart, Qt::QueuedConnection);
        return;
    }
    const char* home = std::getenv("HOME");
    std::ifstream settings(std::string(home ? home : "") + "/.config/Orvendal/Orvendal.ini");
    const std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    p.out << "asked\t" << (text.find("\nLaunch=\n") != std::string::npos ? "in start" : "not in start") << '\n';
    p.askedDuringStart = true;
    RunCommand(p.duringStart);
    p.out << "shown after asking\t" << (mdi->isVisible() ? "yes" : "no") << '\n';
    p.out.flush();
}

// The X connection of the program's windows (nullptr: another window system).
xcb_connection_t* ProgramsX() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t WindowOf(const QWidget& window) { return static_cast<xcb_window_t>(window.winId()); }

// The window that holds the X server's keyboard focus now (none: XCB_NONE).
xcb_window_t XFocus() {
    xcb_connection_t* x = ProgramsX();
    if (!x) return XCB_NONE;
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
    const xcb_window_t window = focus ? focus->focus : xcb_window_t{XCB_NONE};
    std::free(focus);
    return window;
}

// Keys as the X server sends typed keys, aimed at Target, in their order and all at once: each the
// key whose own symbol is the one named (a letter, Return, Escape), with the modifiers named held
// (Ctrl and q: the Quit key). The server has them on their way before this returns.
void XKeys(xcb_window_t target, std::initializer_list<std::pair<xcb_keysym_t, uint16_t>> keys) {
    xcb_connection_t* x = ProgramsX();
    if (!x) return;
    const xcb_setup_t* setup = xcb_get_setup(x);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        x, xcb_get_keyboard_mapping(x, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    if (!map) return;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map);
    for (const auto& [symbol, state] : keys) {
        uint8_t code = 0;
        for (int c = 0; c < count && !code; ++c)
            if (symbols[c * map->keysyms_per_keycode] == symbol) code = static_cast<uint8_t>(setup->min_keycode + c);
        for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
            xcb_key_press_event_t key{};
            key.response_type = type;
            key.detail = code;
            key.time = XCB_CURRENT_TIME;
            key.root = xcb_setup_roots_iterator(setup).data->root;
            key.event = target;
            key.state = state;
            key.same_screen = 1;
            xcb_send_event(x, false, target,
                           type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char*>(&key));
        }
    }
    std::free(map);
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));  // the server has sent them
}

// The Quit key (Ctrl+Q) typed at one instant of the start, put where the window system puts typed
// keys when that instant comes, aimed at the window the window system would aim it at then:
//   shown        the main window is shown, the start loads (the key waits for the start's end)
//   drawn        the main window is drawn as the start ends, just before the About box
//   notice       a box the start shows as it loads has the focus
//   notice-main  such a box is up, the key was aimed at the main window before it came
//   box-main     the About box is up, the key was aimed at the main window before it came
//   box          the About box has the focus
//   answered     "n" answers the About box, the key in the same breath
//   returned     "n" answers the About box, the key read once the box's call has returned
// and on an X server, the key sent by the server itself (as a typed key comes):
//   x-notice-main  such a box is up, the key aimed at the main window, which the window system has
//                  not said is active (no window of the program is)
//   x-notice-main-q  the same with the letter q alone, which is no Quit key
//   x-focus        no quit key: Return answers such a box, and the probe writes where the X server's
//                  keyboard focus is as the box goes ("xfocus", "main" or "elsewhere")
//   x-letter       Alt+O, the letter of such a box, and the key just after it, sent together at the
//                  box; a menu of the main window that opens is written "menu"
//   x-wait-return, x-wait-escape  the probe holds the preferences' lock from the start on, as another
//                  program would, so that the start waits for them; Return (or Escape) is sent at
//                  the wait, and once it goes on ("went on") the probe lets the lock go and the key
//                  is sent at the wait, still up: read once the start takes input again, at its
//                  end, its watch for the key over. The X server has not yet put the main window on
//                  the screen meanwhile, as on a loaded machine: the probe holds back its exposes.
// The probe answers no box itself: a box still up three passes of its loop after it came is
// written "stayed" and answered with its default button; a program still running five passes of
// its loop after the About box went is written "running" and quit without saving. Passes, not
// time: the key is taken in the pass after the one it was queued in.
class QuitKeyAtAnInstant : public QObject {
public:
    explicit QuitKeyAtAnInstant(std::string instant) : instant_(std::move(instant)) {
        qApp->installEventFilter(this);
        if (instant_.rfind("x-wait-", 0) == 0) HoldThePreferencesLock();
    }
    ~QuitKeyAtAnInstant() override { LetTheLockGo(); }
    // One tick of the probe's timer, at a pass of the program's loop.
    void Tick() {
        if (box_ && box_->isVisible()) {
            if (++boxPasses_ == 3) {
                TheProbe().out << "stayed\t" << Text(box_->windowTitle()) << '\n';
                AnswerBox(box_);
            }
            return;
        }
        QWidget* mdi = MainWindow();
        if (aboutGone_ && mdi && mdi->isVisible() && !QApplication::activeModalWidget() && ++runPasses_ == 5) {
            TheProbe().out << "running\n";
            Trigger("QuitWithoutSavePrefs");
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* mdi = MainWindow();
        const QEvent::Type type = event->type();
        if (type == QEvent::Expose && wait_ && wait_->isVisible() && mdi && watched == mdi->windowHandle())
            return true;  // not yet on the screen
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && type == QEvent::Show) {
            TheProbe().out << "menu\t" << Text(menu->title()) << '\n';
            return false;
        }
        if (auto* wait = qobject_cast<QProgressDialog*>(watched); wait && type == QEvent::Show && !wait_ &&
                                                                  instant_.rfind("x-wait-", 0) == 0) {
            GoOnAt(*wait);
            return false;
        }
        if (watched == mdi && (type == QEvent::Show || type == QEvent::Paint)) {
            if ((instant_ == "shown" && type == QEvent::Show) || (instant_ == "drawn" && type == QEvent::Paint))
                QuitKey(mdi->windowHandle());
            return false;
        }
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || (type != QEvent::Show && type != QEvent::Hide)) return false;
        const bool about = Text(box->text()).find("Copy to Clipboard?") != std::string::npos;
        if (type == QEvent::Hide) {
            if (box == focusAfter_) WriteXFocus();
            if (about && instant_ == "returned")
                QMetaObject::invokeMethod(this, [this, window = QPointer<QWindow>(box->windowHandle())] {
                    if (window) QuitKey(window.data());
                }, Qt::QueuedConnection);
            aboutGone_ = aboutGone_ || about;
            return false;
        }
        TheProbe().out << "shown\t" << Text(box->windowTitle()) << '\n';
        box_ = box;
        boxPasses_ = 0;
        if (!about && instant_ == "x-notice-main" && !std::exchange(quitTyped_, true))
            XKeys(WindowOf(*mdi), {{'q', XCB_MOD_MASK_CONTROL}});
        if (!about && instant_ == "x-notice-main-q" && !std::exchange(quitTyped_, true))
            XKeys(WindowOf(*mdi), {{'q', 0}});
        if (!about && instant_ == "x-letter" && !std::exchange(quitTyped_, true))
            XKeys(WindowOf(*box), {{'o', XCB_MOD_MASK_1}, {'q', XCB_MOD_MASK_CONTROL}});
        if (!about && instant_ == "x-focus" && !std::exchange(quitTyped_, true)) {
            Key(box->windowHandle(), Qt::Key_Return, Qt::NoModifier, "\r");
            focusAfter_ = box;
        }
        if (instant_ == (about ? "box-main" : "notice-main")) QuitKey(mdi->windowHandle());
        if (instant_ == (about ? "box" : "notice")) QuitKey(box->windowHandle());
        if (about && (instant_ == "answered" || instant_ == "returned"))
            Key(box->windowHandle(), Qt::Key_N, Qt::NoModifier, "n");
        if (about && instant_ == "answered") QuitKey(box->windowHandle());
        return false;
    }

private:
    static void Key(QWindow* into, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        for (const QEvent::Type press : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(into, press, key,
                                                                                                modifiers, text);
    }
    // The Quit key, typed once.
    void QuitKey(QWindow* into) {
        if (!std::exchange(quitTyped_, true)) Key(into, Qt::Key_Q, Qt::ControlModifier, QString());
    }
    // The lock of the preferences file, held as another program would hold it.
    void HoldThePreferencesLock() {
        const char* home = std::getenv("HOME");
        const fs::path folder = fs::path(home ? home : "") / ".config" / "Orvendal";
        fs::create_directories(folder);
        lock_ = ::open((folder / ".Orvendal.ini.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lock_ >= 0 && ::flock(lock_, LOCK_EX) != 0) LetTheLockGo();
    }
    void LetTheLockGo() {
        if (lock_ >= 0) ::close(lock_);
        lock_ = -1;
    }
    // The wait has come: once it is on the screen, the X server's focus goes to it, as a window
    // manager gives it to a window that comes, and Return (or Escape) is sent at it. This filter
    // comes first from now on, so that the main window's exposes are held back before the program
    // hears of them.
    void GoOnAt(QProgressDialog& wait) {
        wait_ = &wait;
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
        QObject::connect(&wait, &QProgressDialog::canceled, this, [this] {
            if (std::exchange(quitTyped_, true) || !wait_) return;
            TheProbe().out << "went on\n";
            LetTheLockGo();
            XKeys(WindowOf(*wait_), {{'q', XCB_MOD_MASK_CONTROL}});
        });
        QMetaObject::invokeMethod(this, [this] {
            xcb_connection_t* x = ProgramsX();
            if (!wait_ || !x) return;
            xcb_set_input_focus(x, XCB_INPUT_FOCUS_PARENT, WindowOf(*wait_), XCB_CURRENT_TIME);
            XKeys(WindowOf(*wait_), {{instant_ == "x-wait-escape" ? 0xff1bu : 0xff0du, 0}});
        }, Qt::QueuedConnection);
    }
    // Where the X server's keyboard focus is now: the main window, or elsewhere.
    static void WriteXFocus() {
        QWidget* mdi = MainWindow();
        if (!ProgramsX() || !mdi) return;
        const bool main = XFocus() == WindowOf(*mdi);
        TheProbe().out << "xfocus\t" << (main ? "main" : "elsewhere") << '\n';
        TheProbe().out.flush();
    }

    std::string instant_;
    bool quitTyped_ = false;
    QPointer<QMessageBox> focusAfter_;  // the box whose answer the X server's focus is looked at after
    QPointer<QProgressDialog> wait_;     // the wait for the preferences
    int lock_ = -1;                      // the preferences' lock, while the probe holds it
    QPointer<QMessageBox> box_;  // the box shown last
    int boxPasses_ = 0;
    bool aboutGone_ = false;
    int runPasses_ = 0;
};

QuitKeyAtAnInstant* quitKeyAtAnInstant = nullptr;

// A report written and ended one way ("report <end>", with "maximised": the User-Defined Locales
// dialog maximised in the main window first), then the Quit key typed on the X server:
//   finished  the report runs to its end; its finished dialog is answered with OK
//   escape    Escape typed where the X server has the keyboard focus, once the progress window is
//             on the screen (Qt hands the key to the window it has for the focus window)
//   button    a click on the progress window's Cancel, where the window system puts clicks
// The report is Twilight for Year, one text file, named in the Save As dialog ("report" written
// once its file is chosen, "finished" when its finished dialog comes). Two passes after the report's
// command has returned, the window the X server's focus is on is written ("xfocus": main, other,
// elsewhere), and Ctrl+Q is typed there ("typed"); the window the first key after it is delivered
// to is written ("key", its name, shown or hidden). A program still running ten passes later is
// written "running" and quit without saving. With "elsewhere", the user goes to another program's
// window (another X client's, given the server's focus) once the progress window is on the screen,
// and types nothing more: the program quits with Quit and Save once the X focus is written.
class ReportThenQuitKey : public QObject {
public:
    explicit ReportThenQuitKey(const std::string& how)
        : maximised_(how.find(" maximised") != std::string::npos),
          elsewhere_(how.find(" elsewhere") != std::string::npos) {
        end_ = how.substr(0, how.find(' '));
        qApp->installEventFilter(this);
    }
    // One tick of the probe's stepping timer, at a pass of the program's loop: the report once the
    // start is over, then the Quit key.
    void Tick() {
        Probe& p = TheProbe();
        QWidget* mdi = MainWindow();
        if (!ran_) {
            if (!p.aboutAnswered || QApplication::activeModalWidget() || !mdi || !mdi->isVisible()) return;
            ran_ = true;
            p.running = true;
            Run();
            p.running = false;
            return;
        }
        ++passes_;
        if (passes_ == 2) {
            const xcb_window_t focus = XFocus();
            p.out << "xfocus\t"
                  << (focus == WindowOf(*mdi) ? "main" : other_ && focus == other_ ? "other" : "elsewhere") << '\n';
            if (elsewhere_) {
                Trigger("MenuExit");
                return;
            }
            p.out << "typed\n";
            p.out.flush();
            typed_ = true;
            XKeys(focus > XCB_INPUT_FOCUS_POINTER_ROOT ? focus : WindowOf(*mdi), {{'q', XCB_MOD_MASK_CONTROL}});
        } else if (passes_ == 12) {
            p.out << "running\n";
            Trigger("QuitWithoutSavePrefs");
        }
    }
    // At each pass of the loops the report runs in (its dialogs', its own): the Save As dialog is
    // answered, the report ended as asked, its finished dialog answered.
    void DuringReport() {
        auto* modal = QApplication::activeModalWidget();
        if (auto* saveAs = qobject_cast<QFileDialog*>(modal); saveAs && saveAs->isVisible()) {
            // The name typed into its name box: a name selected would wait for the dialog to read
            // the folder, which may then select the name the dialog proposed in its place.
            const char* home = std::getenv("HOME");
            auto* name = saveAs->findChild<QLineEdit*>("fileNameEdit");
            if (!name) return;
            name->setText(QString::fromStdString(std::string(home ? home : "") + "/twilight.txt"));
            TheProbe().out << "report\n";
            static_cast<QDialog*>(saveAs)->accept();
            return;
        }
        if (auto* finished = qobject_cast<QDialog*>(modal); finished && finished->objectName() == "ReportFinished") {
            TheProbe().out << "finished\n";
            if (auto* ok = finished->findChild<QPushButton*>("OKButton")) ok->click();
            return;
        }
        QWidget* progress = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "Progress" && top->isVisible()) progress = top;
        if (ended_ || !progress || !progress->windowHandle() || !progress->windowHandle()->isExposed()) return;
        ended_ = true;
        if (elsewhere_) GoElsewhere();
        if (end_ == "escape") {
            const xcb_window_t focus = XFocus();
            XKeys(focus > XCB_INPUT_FOCUS_POINTER_ROOT ? focus : WindowOf(*progress), {{0xff1b, 0}});  // Escape
        } else if (end_ == "button") {
            auto* cancel = progress->findChild<QPushButton*>("CancelButton");
            const QPointF at = cancel ? QPointF(cancel->mapTo(progress, cancel->rect().center())) : QPointF();
            const QPointF global = QPointF(progress->mapToGlobal(at.toPoint()));
            for (const auto& [type, held] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                             std::pair{QEvent::MouseButtonRelease, Qt::NoButton}})
                QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    progress->windowHandle(), at, global, held, Qt::LeftButton, type);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (!typed_ || noted_ || (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)) return false;
        noted_ = true;
        QWidget* window = watched->isWidgetType() ? static_cast<QWidget*>(watched)->window() : nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == watched) window = top;
        TheProbe().out << "key\t" << (window ? Text(window->objectName()) : "<no widget>") << '\t'
                       << (window && window->isVisible() ? "shown" : "hidden") << '\n';
        TheProbe().out.flush();
        return false;
    }

private:
    void Run() {
        if (maximised_) {
            Show("SetUserLoc");
            QWidget* user = MainWindow()->findChild<QWidget*>("User");
            if (auto* frame = user ? qobject_cast<QMdiSubWindow*>(user->parentWidget()) : nullptr)
                frame->showMaximized();
            const bool maximised = user && user->isVisible() && user->parentWidget()->isMaximized();
            TheProbe().out << (maximised ? "maximised" : "not maximised") << '\n';
        }
        Trigger("AstroYearLong");
    }
    // Another program's window is shown and takes the X server's focus.
    void GoElsewhere() {
        otherX_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(otherX_)) return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(otherX_)).data->root;
        other_ = xcb_generate_id(otherX_);
        xcb_create_window(otherX_, XCB_COPY_FROM_PARENT, other_, root, 0, 0, 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(otherX_, other_);
        xcb_set_input_focus(otherX_, XCB_INPUT_FOCUS_POINTER_ROOT, other_, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(otherX_, xcb_get_input_focus(otherX_), nullptr));  // done
    }

    std::string end_;
    bool maximised_;
    bool elsewhere_;
    xcb_connection_t* otherX_ = nullptr;  // another program's connection, kept to the end
    xcb_window_t other_ = XCB_NONE;       // its window
    bool ran_ = false;
    bool ended_ = false;
    bool typed_ = false;
    bool noted_ = false;
    int passes_ = 0;
};

ReportThenQuitKey* reportThenQuitKey = nullptr;

// Runs the next command once start-up has finished (the About box was answered) and no box is
// open; a command that opens a modal box runs on inside the box's own loop, where the answering
// timer still ticks.
void Step() {
    HoldInStart();
    if (quitKeyAtAnInstant) quitKeyAtAnInstant->Tick();
    if (reportThenQuitKey) reportThenQuitKey->Tick();
    Probe& p = TheProbe();
    if (++p.ticks > 3000) {  // 60 s without finishing: the start hangs
        p.out << "timeout\n";
        p.out.flush();
        std::_Exit(3);
    }
    // A program whose main window went before the script quit, while no box is open, runs on with
    // nothing for the user to see or close.
    if (p.askedDuringStart && !p.scriptBegun && !QApplication::activeModalWidget())
        if (QWidget* mdi = MainWindow(); mdi && !mdi->isVisible()) {
            p.out << "nowindow\n";
            p.out.flush();
            std::_Exit(4);
        }
    if (p.running || !p.aboutAnswered || QApplication::activeModalWidget()) return;
    if (p.script.empty()) return;
    const std::string command = p.script.front();
    p.script.erase(p.script.begin());
    p.running = true;
    p.scriptBegun = true;
    RunCommand(command);
    p.running = false;
}

// Runs from the application object's constructor, before start-up begins.
void InstallProbe() {
    auto* answering = new QTimer(qApp);
    QObject::connect(answering, &QTimer::timeout, [] {
        AnswerBoxes();
        if (reportThenQuitKey) reportThenQuitKey->DuringReport();
    });
    answering->start(20);
    auto* stepping = new QTimer(qApp);
    QObject::connect(stepping, &QTimer::timeout, [] { Step(); });
    stepping->start(20);
    if (!TheProbe().duringStart.empty()) QMetaObject::invokeMethod(qApp, &AskDuringStart, Qt::QueuedConnection);
    if (!TheProbe().quitKeyAt.empty()) quitKeyAtAnInstant = new QuitKeyAtAnInstant(TheProbe().quitKeyAt);
    if (!TheProbe().report.empty()) reportThenQuitKey = new ReportThenQuitKey(TheProbe().report);
}

int RunChild(int argc, char** argv) {
    if (argc < 4) return 2;
    Probe& p = TheProbe();
    p.out.open(argv[2]);
    std::istringstream script(argv[3]);
    for (std::string line; std::getline(script, line, ';');) {
        if (line.rfind("during start ", 0) == 0)
            p.duringStart = line.substr(13);
        else if (line.rfind("quit key at ", 0) == 0)
            p.quitKeyAt = line.substr(12);
        else if (line.rfind("report ", 0) == 0)
            p.report = line.substr(7);
        else if (!line.empty())
            p.script.push_back(line);
    }
    // A command given while the start loads is left to end the program by itself (or the script
    // to end it).
    if (p.duringStart.empty() && p.quitKeyAt.empty() && p.report.empty()) p.script.push_back("trigger MenuExit");
    qAddPreRoutine(InstallProbe);
    int programArgc = 1;
    char* programArgv[] = {argv[0], nullptr};
    const int rc = orv::RunOrvendal(programArgc, programArgv);
    p.out << "exit\t" << rc << '\n';
    return rc;
}

// ---------------------------------------------------------------------------------------------
// The test side.
// ---------------------------------------------------------------------------------------------

std::string SelfPath() { return fs::read_symlink("/proc/self/exe").string(); }

// One start of the program in a child process with Home as its home folder; the lines the probe
// wrote. Script: commands separated by ';'.
struct StartResult {
    int status = -1;
    std::vector<std::vector<std::string>> lines;

    std::vector<std::string> Boxes() const {
        std::vector<std::string> boxes;
        for (const auto& l : lines)
            if (l.size() >= 3 && l[0] == "box") boxes.push_back(l[1] + ": " + l[2]);
        return boxes;
    }
    // The text of a widget (Window/ObjectName) in the dump Tag; "<none>" when absent.
    std::string TextOf(const std::string& tag, const std::string& widget) const {
        for (const auto& l : lines)
            if (l.size() >= 4 && l[0] == tag && l[1] == "text" && l[2] == widget) return l[3];
        return "<none>";
    }
    std::string TitleOf(const std::string& tag, const std::string& window) const {
        for (const auto& l : lines)
            if (l.size() >= 4 && l[0] == tag && l[1] == "shown" && l[2] == window) return l[3];
        return "<none>";
    }
    bool Shown(const std::string& tag, const std::string& window) const {
        for (const auto& l : lines)
            if (l.size() >= 3 && l[0] == tag && l[1] == "shown" && l[2] == window) return true;
        return false;
    }
    std::vector<std::vector<std::string>> Events(const std::string& tag) const {
        std::vector<std::vector<std::string>> rows;
        for (const auto& l : lines)
            if (l.size() >= 2 && l[0] == tag && l[1] == "event") rows.emplace_back(l.begin() + 2, l.end());
        return rows;
    }
    bool Has(const std::string& first) const {
        for (const auto& l : lines)
            if (!l.empty() && l[0] == first) return true;
        return false;
    }
    // The last line whose first field is First (none: empty).
    std::vector<std::string> Last(const std::string& first) const {
        std::vector<std::string> last;
        for (const auto& l : lines)
            if (!l.empty() && l[0] == first) last = l;
        return last;
    }
};

// Starts the program in a child process with Home as its home folder, the probe writing to
// Output; with Hold, held inside its start until the file Hold is made (HoldInStart).
pid_t Launch(const fs::path& home, const std::string& script, bool commaLocale, const fs::path& output,
             const fs::path& hold = {}, const std::string& xDisplay = {}) {
    const pid_t child = ::fork();
    if (child == 0) {
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        setenv("QT_QPA_PLATFORM", xDisplay.empty() ? "offscreen" : "xcb", 1);
        if (!xDisplay.empty()) setenv("DISPLAY", xDisplay.c_str(), 1);
        setenv("LSAN_OPTIONS", "suppressions=" ORV_SOURCE_DIR "/tests/app/lsan_suppressions.txt", 1);
        if (!hold.empty()) setenv("ORV_TEST_HOLD_START", hold.c_str(), 1);
        if (commaLocale) {
            const std::string folder = orv::testing::CommaLocaleFolder();
            setenv("LOCPATH", folder.c_str(), 1);
            setenv("LC_ALL", orv::testing::kCommaLocale, 1);
        } else {
            setenv("LC_ALL", "C.UTF-8", 1);
        }
        const std::string self = SelfPath();
        ::execl(self.c_str(), self.c_str(), kChildFlag, output.c_str(), script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// Waits for the start Child to end; the lines its probe wrote to Output.
StartResult Collect(pid_t child, const fs::path& output) {
    StartResult result;
    ::waitpid(child, &result.status, 0);
    std::ifstream in(output);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream f(line);
        for (std::string field; std::getline(f, field, '\t');) fields.push_back(field);
        result.lines.push_back(fields);
    }
    return result;
}

StartResult Start(const fs::path& home, const std::string& script, bool commaLocale = false) {
    const fs::path output = home / "probe.txt";
    return Collect(Launch(home, script, commaLocale, output), output);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path SettingsFile(const fs::path& home) { return home / ".config" / "Orvendal" / "Orvendal.ini"; }

bool Exited0(const StartResult& r) { return WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0; }

class FirstStartTest : public ::testing::Test {
protected:
    // The first session leaves preferences behind: Jerusalem. Returns its time panel's title.
    std::string SaveJerusalem() {
        const StartResult first = Start(home_.path(), "trigger SetJerusalem;dump start");
        EXPECT_TRUE(Exited0(first));
        return first.TitleOf("start", "TimeAstro");
    }

    orv::testing::ScratchFolder home_{"orv_first_start_"};
};

// The Julian Day at midnight of the date it is now where the clock is Hours ahead of universal
// time, from the system clock the program reads too. The program starts on its locale's today,
// whatever the computer's own zone.
QDate TodayAt(int hours) { return QDateTime::currentDateTimeUtc().addSecs(hours * 3600).date(); }
double TodaysJulianDay(int hours = 0) { return static_cast<double>(TodayAt(hours).toJulianDay()) - 0.5; }

// The hours from universal time of the locales the starts show: Greenwich, and Jerusalem in
// standard or summer time. Which of the two Jerusalem keeps is the program's rule, not restated
// here: in the hour a day where they give different dates, either date is the locale's today.
const std::vector<int> kGreenwichHours{0};
const std::vector<int> kJerusalemHours{2, 3};

// What a first start must show: the clock's day in the time panel (day number, Julian Day, Delta T),
// the default windows with their texts, the month grid; the only box is the About box.
void ExpectStartShowsTheMoment(const StartResult& r, size_t boxes = 1,
                               const std::vector<int>& localeHours = kGreenwichHours) {
    ASSERT_TRUE(Exited0(r)) << "status " << r.status;
    EXPECT_FALSE(r.Has("timeout"));
    ASSERT_EQ(r.Boxes().size(), boxes) << ::testing::PrintToString(r.Boxes());
    EXPECT_NE(r.Boxes()[0].find("Copy to Clipboard?"), std::string::npos);
    for (const char* widget : {"TimeAstro/FixedDayNum", "TimeAstro/JD_MJD", "TimeAstro/DeltaTdisp",
                               "TimeAstro/DawnDusk_Sunrise", "Gregorian/GregorianDate", "Symmetry/SymmetryDateBox",
                               "Hebrew/HebrewDate", "Lunar/MoonAge"}) {
        const std::string text = r.TextOf("start", widget);
        EXPECT_NE(text, "<none>") << widget;
        EXPECT_FALSE(text.empty()) << widget << " is blank";
    }
    // Numbers are shown with a decimal point whatever the system locale.
    const double shownDay = std::strtod(r.TextOf("start", "TimeAstro/JD_MJD").c_str(), nullptr);
    bool today = false;
    bool yearShown = false;
    for (int hours : localeHours) {
        today = today || shownDay == TodaysJulianDay(hours);
        const std::string year = std::to_string(TodayAt(hours).year());
        yearShown = yearShown || r.TextOf("start", "Gregorian/GregorianDate").find(year) != std::string::npos;
    }
    EXPECT_TRUE(today) << std::fixed << shownDay << " is not today at UT+" << localeHours.front();
    EXPECT_TRUE(yearShown) << r.TextOf("start", "Gregorian/GregorianDate");
    EXPECT_GT(std::strtod(r.TextOf("start", "TimeAstro/DeltaTdisp").c_str(), nullptr), 60.0);
    EXPECT_TRUE(r.Shown("start", "Symmetry"));
    EXPECT_TRUE(r.Shown("start", "Monthly"));
    EXPECT_EQ(r.TextOf("start", "Monthly/Days0"), "1");
    EXPECT_FALSE(r.Events("start").empty());
}

TEST_F(FirstStartTest, AFirstStartShowsTheClocksMomentRefreshesOnKeysAndEndsWithLaunchOK) {
    const StartResult r = Start(home_.path(), "dump start;up;dump stepped;goto 2027-01-01;dump typed");
    ExpectStartShowsTheMoment(r);
    // Up steps one day; a typed day number takes the panel and the windows there.
    EXPECT_DOUBLE_EQ(std::strtod(r.TextOf("stepped", "TimeAstro/JD_MJD").c_str(), nullptr), TodaysJulianDay() + 1);
    EXPECT_NE(r.TextOf("typed", "Gregorian/GregorianDate").find("January 1, 2027"), std::string::npos)
        << r.TextOf("typed", "Gregorian/GregorianDate");
    EXPECT_EQ(r.TextOf("typed", "TimeAstro/JD_MJD"), "2461406.5");
    const std::string settings = ReadFile(SettingsFile(home_.path()));
    EXPECT_NE(settings.find("Launch=OK"), std::string::npos) << settings;
}

TEST_F(FirstStartTest, ASecondStartRestoresWhatTheFirstLeft) {
    // The first start: Jerusalem and the Julian window, then Quit and Save.
    const StartResult first = Start(home_.path(), "trigger SetJerusalem;show JulianCal;dump start");
    ExpectStartShowsTheMoment(first, 2);  // the About box and the locale switch's report
    ASSERT_TRUE(first.Shown("start", "Julian"));
    const std::string locale = first.TitleOf("start", "TimeAstro");
    ASSERT_NE(locale.find("Jerusalem"), std::string::npos) << locale;
    const StartResult second = Start(home_.path(), "dump start");
    ExpectStartShowsTheMoment(second, 1, kJerusalemHours);
    EXPECT_TRUE(second.Shown("start", "Julian"));
    EXPECT_EQ(second.TitleOf("start", "TimeAstro"), locale);
    EXPECT_NE(ReadFile(SettingsFile(home_.path())).find("Launch=OK"), std::string::npos);
}

TEST_F(FirstStartTest, FirstAndSecondStartsUnderACommaDecimalLocaleShowTheMoment) {
    const StartResult r = Start(home_.path(), "dump start", true);
    ExpectStartShowsTheMoment(r);
    EXPECT_NE(ReadFile(SettingsFile(home_.path())).find("Launch=OK"), std::string::npos);
    const StartResult second = Start(home_.path(), "dump start", true);
    ExpectStartShowsTheMoment(second);
}

// The events list of the real program shows each calendar's events on their days, posted by the
// window that owns them (opened from the Window menu when it does not start shown).
struct DayEvent {
    const char* date;
    const char* windowItem;  // Window-menu item of the posting window
    const char* calendar;    // the events list's calendar column starts with this
    const char* event;       // the event's text starts with this
};

const DayEvent kDayEvents[] = {
    {"2026-12-25", "GregCal", "Gregorian", "Christmas"},
    {"2027-03-28", "GregCal", "Gregorian", "Easter"},
    {"2027-05-02", "JulianCal", "Julian", "Orthodox Easter"},
    {"2027-03-21", "PersianCal", "Persian", "Norouz"},
    {"2027-02-06", "OrientCal", "Chinese", "New Year"},
    {"2027-10-11", "HebrewCal", "Hebrew", "Yom Kippur"},
    {"2027-12-25", "HebrewCal", "Hebrew", "Chanukah 1"},
    {"2027-03-23", "HebrewCal", "Hebrew", "Purim"},
    {"2027-06-11", "HebrewCal", "Hebrew", "Shavuot"},
};

TEST_F(FirstStartTest, TheEventsListShowsEachCalendarsEventsOnTheirDays) {
    std::string script = "show ShowEvents";
    for (const char* item : {"GregCal", "JulianCal", "PersianCal", "OrientCal", "HebrewCal"})
        script += std::string(";show ") + item;
    for (const DayEvent& e : kDayEvents) script += std::string(";goto ") + e.date + ";dump " + e.date;
    const StartResult r = Start(home_.path(), script);
    ASSERT_TRUE(Exited0(r));
    for (const DayEvent& e : kDayEvents) {
        const auto rows = r.Events(e.date);
        bool found = false;
        for (const auto& row : rows)
            for (size_t c = 1; c < row.size() && !found; ++c)
                found = row[0].rfind(e.calendar, 0) == 0 && row[c].find(e.event) != std::string::npos;
        std::string listed;
        for (const auto& row : rows) listed += "\n  " + ::testing::PrintToString(row);
        EXPECT_TRUE(found) << e.event << " (" << e.calendar << ") on " << e.date << "; listed:" << listed;
    }
}

// A preferences file grown by hand to near 1 MB, without one of the sections the program writes:
// Quit and Save adds that section, past 1 MB, and the next starts read the file (no word of its
// size, the locale chosen before shown again), every hand-written line kept byte for byte.
TEST_F(FirstStartTest, AFileGrownByHandNearOneMegabyteIsReadSavedAndReadAgain) {
    const std::string jerusalem = SaveJerusalem();
    ASSERT_NE(jerusalem.find("Jerusalem"), std::string::npos) << jerusalem;
    const fs::path file = SettingsFile(home_.path());
    std::string text = ReadFile(file);
    const size_t julian = text.find("[Julian]\n");
    ASSERT_NE(julian, std::string::npos) << text;
    const size_t next = text.find("\n[", julian + 1);
    const std::string section = text.substr(julian, next == std::string::npos ? std::string::npos : next + 1 - julian);
    text.erase(julian, section.size());
    // The user's own lines: comments, keys of a section of their own, a value in Latin-1.
    std::string mine = "\n; kept by hand\n[Mine]\nCity=Z\xfcrich\n";
    for (int i = 0; text.size() + mine.size() < 1048458 - 40; ++i)
        mine += "Note" + std::to_string(i) + "=a line the program does not read ; " + std::to_string(i % 7) + "\n";
    mine += std::string(1048458 - text.size() - mine.size() - 1, 'x') + "\n";
    text += mine;
    ASSERT_EQ(text.size(), 1048458u);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    const StartResult second = Start(home_.path(), "dump start");
    ExpectStartShowsTheMoment(second, 1, kJerusalemHours);  // the About box alone: nothing said of the file
    EXPECT_EQ(second.TitleOf("start", "TimeAstro"), jerusalem);
    const std::string saved = ReadFile(file);
    EXPECT_GT(saved.size(), size_t{1} << 20);
    EXPECT_NE(saved.find(mine), std::string::npos);
    EXPECT_NE(saved.find("[Julian]\n"), std::string::npos);
    const StartResult third = Start(home_.path(), "dump start");
    ExpectStartShowsTheMoment(third, 1, kJerusalemHours);
    EXPECT_EQ(third.TitleOf("start", "TimeAstro"), jerusalem);
    EXPECT_NE(ReadFile(file).find(mine), std::string::npos);
}

// Text without the line of Key.
std::string WithoutKey(std::string text, const std::string& key) {
    const size_t at = text.find("\n" + key + "=");
    if (at != std::string::npos) text.erase(at, text.find('\n', at + 1) - at);
    return text;
}

// A command given while the start still loads (at its pump of events, before it applies the stored
// preferences) waits for the start's end: the preferences file then holds the user's values, never
// the half-loaded start's (its rata die numbering, system colours, windows at 0,0), and a quit ends
// the program, never leaving it running without a window.
TEST_F(FirstStartTest, ACommandGivenWhileTheStartLoadsWaitsForItsEnd) {
    struct Case {
        const char* what;
        const char* script;
        bool saves;  // the file is written again (the version key the test removed is back)
    };
    const Case cases[] = {
        {"Quit and Save Preferences", "during start trigger MenuExit", true},
        {"the main window's close box", "during start close", true},
        {"Save Preferences", "during start trigger SavePreferences;trigger QuitWithoutSavePrefs", true},
        {"Quit without Saving Preferences", "during start trigger QuitWithoutSavePrefs", false},
    };
    // The user's session: a day numbering of their own, Jerusalem, and a colour written by hand.
    const StartResult first = Start(home_.path(), "trigger SetEpochOptMenu_7;trigger SetJerusalem");
    ASSERT_TRUE(Exited0(first));
    const fs::path file = SettingsFile(home_.path());
    std::string users = ReadFile(file);
    const size_t abc = users.find("\nABC=");
    ASSERT_NE(abc, std::string::npos) << users;
    users.replace(abc, users.find('\n', abc + 1) - abc, "\nABC=255");
    ASSERT_NE(users.find("\nVer="), std::string::npos) << users;
    const std::string withoutVer = WithoutKey(users, "Ver");
    for (const char* value : {"\nFixOpt=7\n", "\nLOC=Jerusalem\n", "\nABC=255\n"})
        ASSERT_NE(users.find(value), std::string::npos) << value << users;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << withoutVer;
        const StartResult r = Start(home_.path(), c.script);
        EXPECT_TRUE(Exited0(r)) << "status " << r.status;
        EXPECT_FALSE(r.Has("nowindow"));
        EXPECT_FALSE(r.Has("timeout"));
        EXPECT_TRUE(r.Has("exit"));
        ASSERT_TRUE(r.Has("asked"));
        for (const auto& l : r.lines) {
            if (l.size() == 2 && l[0] == "asked") {
                EXPECT_EQ(l[1], "in start");
            }
            if (l.size() == 2 && l[0] == "shown after asking") {
                EXPECT_EQ(l[1], "yes");
            }
        }
        const std::string saved = ReadFile(file);
        EXPECT_EQ(saved.find("\nVer=") != std::string::npos, c.saves) << saved;
        for (const char* value : {"\nFixOpt=7\n", "\nLOC=Jerusalem\n", "\nABC=255\n", "\nLaunch=OK\n"})
            EXPECT_NE(saved.find(value), std::string::npos) << value;
        EXPECT_EQ(saved.find("\nGE=1\n"), std::string::npos);
        EXPECT_EQ(saved.find("rata die"), std::string::npos);
        // Every byte as the user's session left it but the displayed moment, which a start that
        // always starts with today sets to its own day.
        if (c.saves) {
            EXPECT_EQ(WithoutKey(saved, "RD"), WithoutKey(users, "RD"));
        }
    }
}

// Ctrl+Q typed at any instant of a start ends the program with the Quit that saves the
// preferences, once the start can end: typed while it loads (to the main window, or at a box it
// shows then), the key waits for the start's end and no About box comes; typed at the About box,
// at the main window that box blocks, or as the box is answered, the box goes and so does the
// program. Each instant is a step of the start the key is queued at, not a moment on a clock.
TEST_F(FirstStartTest, CtrlQTypedAtAnyInstantOfTheStartEndsTheProgramOnceTheStartCanEnd) {
    struct Case {
        const char* instant;
        bool unfinishedStart;  // the file says the last start never finished: a notice as it loads
        bool aboutBox;         // the About box comes
    };
    const Case cases[] = {
        {"shown", false, false},       {"drawn", false, false},    {"notice", true, false},
        {"notice-main", true, false},  {"box-main", false, true},  {"box", false, true},
        {"answered", false, true},     {"returned", false, true},
    };
    const fs::path file = SettingsFile(home_.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instant);
        fs::remove_all(file.parent_path());
        if (c.unfinishedStart) {
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << "[Prog]\nLaunch=\n";
        }
        const StartResult r = Start(home_.path(), std::string("quit key at ") + c.instant);
        EXPECT_TRUE(Exited0(r)) << "status " << r.status;
        EXPECT_TRUE(r.Has("exit"));
        EXPECT_FALSE(r.Has("stayed"));
        EXPECT_FALSE(r.Has("running"));
        EXPECT_FALSE(r.Has("timeout"));
        bool about = false;
        for (const auto& l : r.lines)
            about = about || (l.size() >= 2 && l[0] == "shown" && l[1].rfind("About", 0) == 0);
        EXPECT_EQ(about, c.aboutBox);
        EXPECT_NE(ReadFile(file).find("\nVer="), std::string::npos);  // the preferences saved
    }
}

// The first-start reset of a file the user keeps lines of their own in (it holds no place of the
// events window): the program's own keys take their defaults, the user's comment and section stay,
// through the start alone and through the start and Quit and Save Preferences.
TEST_F(FirstStartTest, AFirstStartResetKeepsTheUsersOwnLines) {
    const fs::path file = SettingsFile(home_.path());
    fs::create_directories(file.parent_path());
    const std::string mine = "; my own notes about colours\n[Color]\nABC=255\n[Mine]\nnote=keep this\n";
    for (const char* script : {"dump start;trigger QuitWithoutSavePrefs", "dump start"}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << mine;
        const StartResult r = Start(home_.path(), script);
        ExpectStartShowsTheMoment(r);  // the About box alone
        const std::string saved = ReadFile(file);
        EXPECT_EQ(saved.rfind("; my own notes about colours\n[Color]\n", 0), 0u) << script << "\n" << saved;
        EXPECT_NE(saved.find("[Mine]\nnote=keep this\n"), std::string::npos) << script << "\n" << saved;
        EXPECT_EQ(saved.find("ABC=255"), std::string::npos) << script;
        EXPECT_NE(saved.find("Launch=OK"), std::string::npos) << script;
    }
}

// Quit but Reset All Preferences in the program users run, on a file the user keeps lines of their
// own in: the program's own keys go (the next start is no longer at Jerusalem), the user's comment,
// section and key in a section of the program's stay, through the reset and the next start.
TEST_F(FirstStartTest, ResetAllPreferencesKeepsTheUsersOwnLines) {
    const std::string jerusalem = SaveJerusalem();
    ASSERT_NE(jerusalem.find("Jerusalem"), std::string::npos) << jerusalem;
    const fs::path file = SettingsFile(home_.path());
    std::string text = ReadFile(file);
    const size_t color = text.find("[Color]\n");
    ASSERT_NE(color, std::string::npos) << text;
    text.insert(color + 8, "my own=1\n");
    text = "; my own notes about colours\n" + text + "[Mine]\nnote=keep this\n";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    const StartResult reset = Start(home_.path(), "trigger ResetPrefsAndQuit");
    ASSERT_TRUE(Exited0(reset));
    for (const char* script : {"dump start;trigger QuitWithoutSavePrefs", "dump start"}) {
        const StartResult next = Start(home_.path(), script);
        ExpectStartShowsTheMoment(next);  // the About box alone
        EXPECT_EQ(next.TitleOf("start", "TimeAstro").find("Jerusalem"), std::string::npos) << script;
        const std::string after = ReadFile(file);
        EXPECT_EQ(after.rfind("; my own notes about colours\n", 0), 0u) << script << "\n" << after;
        for (const char* kept : {"[Color]\nmy own=1\n", "[Mine]\nnote=keep this\n"})
            EXPECT_NE(after.find(kept), std::string::npos) << script << ": " << kept << "\n" << after;
        EXPECT_EQ(after.find("LOC=Jerusalem"), std::string::npos) << script;
    }
}

// Two copies of the program started together, the first held inside its start (its empty start-up
// marker on disk). The second reads that marker as a start under way, not one that never finished:
// it runs with the preferences as they are and says nothing of a reset; the first then finishes,
// and the marker ends as "OK". The first killed inside its start instead, the next start finds the
// start unfinished: it resets and keeps the preferences aside, without the marker.
class TwoCopiesTest : public FirstStartTest {
protected:
    // A copy of the program held inside its start; returns once it holds (or once it ended without
    // holding, however long either takes on a busy machine).
    pid_t StartHeld() {
        held_ = Launch(home_.path(), "dump start", false, home_.path() / "held.txt", release_);
        int status = 0;
        while (!fs::exists(release_.string() + ".held") && ::waitpid(held_, &status, WNOHANG) == 0) ::usleep(20000);
        EXPECT_TRUE(fs::exists(release_.string() + ".held"));
        EXPECT_NE(ReadFile(SettingsFile(home_.path())).find("\nLaunch=\n"), std::string::npos);
        return held_;
    }
    // What the settings folder holds besides the two settings files.
    std::vector<std::string> LeftInTheSettingsFolder() const {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(SettingsFile(home_.path()).parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name != "Orvendal.ini" && name != "Orvendal-UDLs.ini") left.push_back(name);
        }
        return left;
    }
    fs::path release_ = home_.path() / "release";
    pid_t held_ = -1;
};

TEST_F(TwoCopiesTest, ACopyStartedWhileAnotherIsInItsStartRunsWithThePreferencesAsTheyAre) {
    const std::string jerusalem = SaveJerusalem();
    ASSERT_NE(jerusalem.find("Jerusalem"), std::string::npos) << jerusalem;
    StartHeld();
    const StartResult second = Start(home_.path(), "dump start");
    ExpectStartShowsTheMoment(second, 1, kJerusalemHours);  // the About box alone: no reset
    EXPECT_EQ(second.TitleOf("start", "TimeAstro"), jerusalem);
    std::ofstream(release_) << "go";
    const StartResult first = Collect(held_, home_.path() / "held.txt");
    ExpectStartShowsTheMoment(first, 1, kJerusalemHours);
    EXPECT_EQ(first.TitleOf("start", "TimeAstro"), jerusalem);
    EXPECT_NE(ReadFile(SettingsFile(home_.path())).find("\nLaunch=OK\n"), std::string::npos);
    EXPECT_EQ(LeftInTheSettingsFolder(), std::vector<std::string>{});  // no lock, no copy aside
    const StartResult third = Start(home_.path(), "dump start");
    ExpectStartShowsTheMoment(third, 1, kJerusalemHours);
    EXPECT_EQ(third.TitleOf("start", "TimeAstro"), jerusalem);
}

TEST_F(TwoCopiesTest, ACopyKilledInsideItsStartIsFoundUnfinishedByTheNextStart) {
    const std::string jerusalem = SaveJerusalem();
    ::kill(StartHeld(), SIGKILL);
    Collect(held_, home_.path() / "held.txt");
    const StartResult next = Start(home_.path(), "dump start");
    ASSERT_TRUE(Exited0(next));
    const auto boxes = next.Boxes();
    ASSERT_EQ(boxes.size(), 2u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0].rfind("Preferences: The last start of Orvendal did not finish", 0), 0u) << boxes[0];
    EXPECT_NE(next.TitleOf("start", "TimeAstro"), jerusalem);
    const fs::path aside = SettingsFile(home_.path()).string() + ".unfinished-start";
    const std::string kept = ReadFile(aside);
    EXPECT_NE(kept.find("LOC=Jerusalem"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("Launch"), std::string::npos) << kept;
    EXPECT_EQ(LeftInTheSettingsFolder(), std::vector<std::string>{"Orvendal.ini.unfinished-start"});
}

// A preferences file at the size the program reads at most, without the start-up marker: start
// after start shows the About box alone, every byte of the file kept; a start killed inside itself
// is found unfinished by the next one all the same.
TEST_F(TwoCopiesTest, AFileAtTheSizeLimitWithoutTheMarkerStartsQuietlyAndAKilledStartIsFound) {
    const std::string jerusalem = SaveJerusalem();
    // A start in Jerusalem first: the session above saved Greenwich's today, and from 22:00 to
    // midnight universal time Jerusalem's today is the next day, which a start there saves.
    ASSERT_TRUE(Exited0(Start(home_.path(), "dump start")));
    const fs::path file = SettingsFile(home_.path());
    std::string text = ReadFile(file);
    const size_t marker = text.find("Launch=OK\n");
    ASSERT_NE(marker, std::string::npos) << text;
    text.erase(marker, 10);
    text += "\n[Mine]\n";
    constexpr size_t kLimit = (size_t{1} << 20) + (size_t{1} << 16);
    for (int i = 0; text.size() < kLimit - 64; ++i) text += "Note" + std::to_string(i) + "=a line of mine\n";
    text += "Last=" + std::string(kLimit - text.size() - 6, 'x') + "\n";
    ASSERT_EQ(text.size(), kLimit);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    for (int start = 1; start <= 2; ++start) {
        const StartResult r = Start(home_.path(), "dump start");
        ExpectStartShowsTheMoment(r, 1, kJerusalemHours);  // the About box alone
        EXPECT_EQ(r.TitleOf("start", "TimeAstro"), jerusalem);
        EXPECT_EQ(ReadFile(file), text) << start;
        EXPECT_EQ(LeftInTheSettingsFolder(), std::vector<std::string>{}) << start;
    }
    held_ = Launch(home_.path(), "dump start", false, home_.path() / "held.txt", release_);
    int status = 0;
    while (!fs::exists(release_.string() + ".held") && ::waitpid(held_, &status, WNOHANG) == 0) ::usleep(20000);
    ASSERT_TRUE(fs::exists(release_.string() + ".held"));
    ::kill(held_, SIGKILL);
    Collect(held_, home_.path() / "held.txt");
    EXPECT_EQ(ReadFile(file), text);
    const StartResult next = Start(home_.path(), "dump start");
    ASSERT_TRUE(Exited0(next));
    const auto boxes = next.Boxes();
    ASSERT_EQ(boxes.size(), 2u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0].rfind("Preferences: The last start of Orvendal did not finish", 0), 0u) << boxes[0];
    EXPECT_EQ(ReadFile(file.string() + ".unfinished-start"), text);
}


// ---------------------------------------------------------------------------------------------
// Starts on a real X server.
// ---------------------------------------------------------------------------------------------

// An X server of the tests' own (Xvfb, on a display no other uses, with a screen of the size Screen
// names) for as long as it lives, with no window manager: the keyboard focus moves only where the
// program moves it. Its root window says that activation requests are taken (_NET_ACTIVE_WINDOW),
// as every desktop's does, so that Qt asks for activation instead of setting the focus itself, and
// no one answers.
class XServer {
public:
    explicit XServer(const std::string& screen = "1280x800x24") {
        const std::string xvfb = OnPath("Xvfb");
        if (xvfb.empty()) return;
        for (int n = 90; n < 190 && display_.empty(); ++n) {
            std::ostringstream display, lock, socket;
            display << ':' << n;
            lock << "/tmp/.X" << n << "-lock";
            socket << "/tmp/.X11-unix/X" << n;
            if (fs::exists(lock.str()) || fs::exists(socket.str())) continue;
            server_ = ::fork();
            if (server_ == 0) {
                const int null = ::open("/dev/null", O_WRONLY);
                ::dup2(null, 1);
                ::dup2(null, 2);
                ::execl(xvfb.c_str(), "Xvfb", display.str().c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
                        static_cast<char*>(nullptr));
                ::_exit(127);
            }
            // Tries, not time: the server is up once a connection is taken, or it ended (the display
            // was another's after all).
            for (int tries = 0; tries < 1000; ++tries) {
                int status = 0;
                if (::waitpid(server_, &status, WNOHANG) != 0) break;
                xcb_connection_t* x = xcb_connect(display.str().c_str(), nullptr);
                const bool up = !xcb_connection_has_error(x);
                if (up) TakesActivationRequests(x);
                xcb_disconnect(x);
                if (up) {
                    display_ = display.str();
                    break;
                }
                ::usleep(10000);
            }
            if (display_.empty() && ::waitpid(server_, nullptr, WNOHANG) == 0) {
                ::kill(server_, SIGTERM);
                ::waitpid(server_, nullptr, 0);
            }
        }
    }
    ~XServer() {
        if (display_.empty()) return;
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& display() const { return display_; }

    static std::string OnPath(const std::string& name) {
        const char* path = std::getenv("PATH");
        std::istringstream folders(path ? path : "");
        for (std::string folder; std::getline(folders, folder, ':');)
            if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0) return folder + "/" + name;
        return {};
    }
    static xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

private:
    static void TakesActivationRequests(xcb_connection_t* x) {
        const xcb_atom_t active = Atom(x, "_NET_ACTIVE_WINDOW");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, root, Atom(x, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 1, &active);
        xcb_flush(x);
        std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));  // the change is made
    }

    pid_t server_ = -1;
    std::string display_;
};

// Starts of the real program on the tests' X server. The X server is a package of scripts/bootstrap
// (xvfb); without it these starts cannot be made here, and the tests say so.
class XStartTest : public FirstStartTest {
protected:
    static void SetUpTestSuite() { server_ = new XServer; }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        if (server_->display().empty()) GTEST_SKIP() << "no X server for the tests (Xvfb, which scripts/bootstrap installs)";
    }
    StartResult StartOnX(const std::string& script) {
        const fs::path output = home_.path() / "probe.txt";
        return Collect(Launch(home_.path(), script, false, output, {}, server_->display()), output);
    }
    // The next start finds the last one unfinished: it tells so in a box as it loads.
    void LastStartUnfinished() {
        fs::create_directories(SettingsFile(home_.path()).parent_path());
        std::ofstream(SettingsFile(home_.path()), std::ios::binary) << "[Prog]\nLaunch=\n";
    }

    static XServer* server_;
};
XServer* XStartTest::server_ = nullptr;

// Ctrl+Q typed at the main window as a box of the start comes, before the window system has said
// any window of the program is active: Qt drops a key aimed at a window a modal window blocks, and
// its shortcuts act only in the window it has for the active one. The key the X server sends ends
// the start all the same: the program ends with the Quit that saves, and no later box comes. The
// letter q alone is no Quit: the box stays until it is answered, and the start goes on.
TEST_F(XStartTest, CtrlQAtTheMainWindowUnderABoxBeforeAnyWindowIsActiveEndsTheStart) {
    for (const bool ctrl : {true, false}) {
        SCOPED_TRACE(ctrl ? "Ctrl+Q" : "q alone");
        fs::remove_all(SettingsFile(home_.path()).parent_path());
        LastStartUnfinished();
        const StartResult r = StartOnX(ctrl ? "quit key at x-notice-main" : "quit key at x-notice-main-q");
        EXPECT_TRUE(Exited0(r)) << "status " << r.status;
        EXPECT_TRUE(r.Has("exit"));
        EXPECT_EQ(r.Has("stayed"), !ctrl);
        EXPECT_EQ(r.Has("running"), !ctrl);
        std::vector<std::string> shown;
        for (const auto& l : r.lines)
            if (l.size() >= 2 && l[0] == "shown") shown.push_back(l[1]);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), "Preferences");
        EXPECT_EQ(shown.size() == 1, ctrl) << ::testing::PrintToString(shown);
        if (ctrl) {
            EXPECT_NE(ReadFile(SettingsFile(home_.path())).find("\nVer="), std::string::npos);  // saved
        }
    }
}

// Alt+O, the letter of the start's first box, and Ctrl+Q just after it, read from the X server in
// one go: the letter acts first, at the box it was typed at (it answers it), and then the quit ends
// the start. The letter never reaches the main window, where it would open the Options menu.
TEST_F(XStartTest, AKeyTypedJustBeforeCtrlQActsFirstWhereItWasTyped) {
    LastStartUnfinished();
    const StartResult r = StartOnX("quit key at x-letter");
    EXPECT_TRUE(Exited0(r)) << "status " << r.status;
    EXPECT_TRUE(r.Has("exit"));
    EXPECT_FALSE(r.Has("menu"));
    EXPECT_FALSE(r.Has("stayed"));
    EXPECT_FALSE(r.Has("running"));
    std::vector<std::string> shown;
    for (const auto& l : r.lines)
        if (l.size() >= 2 && l[0] == "shown") shown.push_back(l[1]);
    EXPECT_EQ(shown, std::vector<std::string>{"Preferences"});
    EXPECT_NE(ReadFile(SettingsFile(home_.path())).find("\nVer="), std::string::npos);  // saved
}

// Go On at the wait for the preferences another program holds, by Return or by Escape, sent by the
// X server; then Ctrl+Q at the wait, which stays up until the main window is on the screen, read
// only once the start's own watch for the key is over. The program ends with the Quit that saves,
// and the About box never comes.
TEST_F(XStartTest, CtrlQAtTheWaitAfterItsGoOnEndsTheStart) {
    for (const char* goOn : {"return", "escape"}) {
        SCOPED_TRACE(goOn);
        fs::remove_all(SettingsFile(home_.path()).parent_path());
        const StartResult r = StartOnX(std::string("quit key at x-wait-") + goOn);
        EXPECT_TRUE(Exited0(r)) << "status " << r.status;
        EXPECT_TRUE(r.Has("exit"));
        EXPECT_TRUE(r.Has("went on"));
        EXPECT_FALSE(r.Has("shown"));  // no box: the About box never came
        EXPECT_FALSE(r.Has("stayed"));
        EXPECT_FALSE(r.Has("running"));
        EXPECT_NE(ReadFile(SettingsFile(home_.path())).find("\nVer="), std::string::npos);  // saved
    }
}

// The X server's keyboard focus goes from an answered box straight to the window below, with no
// window manager to move it: the keys typed on reach the program's window, not the one the focus
// would fall back to.
TEST_F(XStartTest, TheXFocusGoesFromAnAnsweredBoxStraightToTheMainWindow) {
    LastStartUnfinished();
    const StartResult r = StartOnX("quit key at x-focus");
    EXPECT_TRUE(r.Has("exit"));
    bool main = false, told = false;
    for (const auto& l : r.lines)
        if (l.size() >= 2 && l[0] == "xfocus") {
            told = true;
            main = l[1] == "main";
        }
    EXPECT_TRUE(told);
    EXPECT_TRUE(main);
}

// After a report's progress window goes, the next key typed reaches the main window, and Ctrl+Q
// ends the program with the Quit that saves: the report finished (its finished dialog answered),
// or cancelled by Escape or by a click on Cancel, with the User-Defined Locales dialog maximised
// in the main window or not. No window manager answers here, so the X server's focus stays on the
// main window while Qt takes each window it asked to activate for the one the keys go to, as under
// a window manager that declines the request: once that window hides, the server has no change of
// focus to tell.
TEST_F(XStartTest, AfterAReportsProgressWindowGoesTheNextKeyReachesTheMainWindow) {
    struct Case {
        const char* end;
        bool maximised;
    };
    const Case cases[] = {{"finished", false}, {"escape", false}, {"button", false},
                          {"finished", true},  {"escape", true},  {"button", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.end) + (c.maximised ? " maximised" : ""));
        fs::remove_all(SettingsFile(home_.path()).parent_path());
        fs::remove(home_.path() / "twilight.txt");
        const StartResult r = StartOnX(std::string("report ") + c.end + (c.maximised ? " maximised" : ""));
        EXPECT_TRUE(Exited0(r)) << "status " << r.status;
        EXPECT_TRUE(r.Has("report"));
        EXPECT_EQ(r.Has("maximised"), c.maximised);
        const bool finished = std::string(c.end) == "finished";
        EXPECT_EQ(r.Has("finished"), finished);
        EXPECT_EQ(fs::exists(home_.path() / "twilight.txt"), finished);
        EXPECT_TRUE(r.Has("typed"));
        EXPECT_EQ(r.Last("key"), (std::vector<std::string>{"key", "OrvendalMDI", "shown"}));
        EXPECT_FALSE(r.Has("running"));
        EXPECT_NE(ReadFile(SettingsFile(home_.path())).find("\nVer="), std::string::npos);  // saved
    }
}

// The user went to another program's window while the report ran: as the program's progress
// window and finished dialog go, the X server's focus stays on that window (Qt had the windows it
// asked to activate for the focus window, but the focus was never theirs to hand on).
TEST_F(XStartTest, AReportThatEndsWhileTheUserIsInAnotherProgramLeavesTheFocusThere) {
    const StartResult r = StartOnX("report finished elsewhere");
    EXPECT_TRUE(Exited0(r)) << "status " << r.status;
    EXPECT_TRUE(r.Has("finished"));
    EXPECT_EQ(r.Last("xfocus"), (std::vector<std::string>{"xfocus", "other"}));
}

// ---------------------------------------------------------------------------------------------
// Starts under a window manager.
// ---------------------------------------------------------------------------------------------

// A window manager (openbox) on an X server of the tests' own, for as long as it lives: it frames
// the program's main window as a desktop does, and a maximised window has its title bar and no
// side borders. It runs with a home folder of its own, so that only its built-in settings count.
class WindowManager {
public:
    WindowManager(const std::string& display, const fs::path& home) {
        const std::string openbox = XServer::OnPath("openbox");
        if (openbox.empty()) return;
        fs::create_directories(home);
        manager_ = ::fork();
        if (manager_ == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            setenv("DISPLAY", display.c_str(), 1);
            setenv("HOME", home.c_str(), 1);
            unsetenv("XDG_CONFIG_HOME");
            unsetenv("XDG_CACHE_HOME");
            unsetenv("XDG_DATA_HOME");
            ::execl(openbox.c_str(), "openbox", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Tries, not time: it manages the screen once the root window names its check window, or
        // it ended.
        xcb_connection_t* x = xcb_connect(display.c_str(), nullptr);
        const xcb_atom_t check = XServer::Atom(x, "_NET_SUPPORTING_WM_CHECK");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
        for (int tries = 0; tries < 1000 && !up_ && ::waitpid(manager_, nullptr, WNOHANG) == 0; ++tries) {
            xcb_get_property_reply_t* named =
                xcb_get_property_reply(x, xcb_get_property(x, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
            up_ = named && xcb_get_property_value_length(named) == 4;
            std::free(named);
            if (!up_) ::usleep(10000);
        }
        xcb_disconnect(x);
    }
    ~WindowManager() {
        if (manager_ <= 0) return;
        ::kill(manager_, SIGTERM);
        ::waitpid(manager_, nullptr, 0);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool up() const { return up_; }

private:
    pid_t manager_ = -1;
    bool up_ = false;
};

// Text with Key's line in Section set to Value; the line is added where the section lacks it.
std::string WithKey(std::string text, const std::string& section, const std::string& key, const std::string& value) {
    const size_t start = text.find("[" + section + "]\n");
    if (start == std::string::npos) return text + "[" + section + "]\n" + key + "=" + value + "\n";
    const size_t end = std::min(text.find("\n[", start), text.size());
    const size_t at = text.find("\n" + key + "=", start);
    if (at != std::string::npos && at < end)
        return text.replace(at + 1, text.find('\n', at + 1) - at - 1, key + "=" + value);
    return text.insert(text.find('\n', start) + 1, key + "=" + value + "\n");
}

// Starts of the real program under a window manager on X servers of the tests' own. The window
// manager is a package of scripts/bootstrap (openbox); without it these starts cannot be made
// here, and the tests say so.
class WindowManagerStartTest : public FirstStartTest {
protected:
    void SetUp() override {
        if (XServer::OnPath("openbox").empty())
            GTEST_SKIP() << "no window manager for the tests (openbox, which scripts/bootstrap installs)";
    }
};

// What the probe's "frames" wrote under Tag: the document area's size and each shown window's
// frame (x, y, width, height), by the window's name.
struct FramesShown {
    int areaWidth = 0, areaHeight = 0;
    std::map<std::string, std::vector<int>> frames;
};
FramesShown FramesOf(const StartResult& r, const std::string& tag) {
    FramesShown shown;
    for (const auto& l : r.lines) {
        if (l.size() == 4 && l[0] == tag && l[1] == "area") {
            shown.areaWidth = std::stoi(l[2]);
            shown.areaHeight = std::stoi(l[3]);
        }
        if (l.size() == 7 && l[0] == tag && l[1] == "frame")
            shown.frames[l[2]] = {std::stoi(l[3]), std::stoi(l[4]), std::stoi(l[5]), std::stoi(l[6])};
    }
    return shown;
}

// A size edited by hand larger than the main window's document area, the width alone, the height
// alone or both, is cut by the start and its window brought wholly inside the area, on screens
// from 800x600 to 2560x1440 under a window manager, where the main window is maximised with no
// side borders: there the area is as wide as the screen leaves free, and a stored width cut to
// the free screen before the start saw it would seem no larger than the area. The user's file
// is the one a first start left, each window moved to the middle of the screen and given a size
// far larger than any screen; one start per screen, each of its windows larger one way, every
// window larger every way over the screens.
TEST_F(WindowManagerStartTest, AStoredSizeLargerThanTheAreaAloneOrTogetherIsCutAndItsWindowBroughtWhollyInside) {
    enum class Larger { Width, Height, Both };
    const char* const ways[] = {"width", "height", "width and height"};
    const char* const screens[] = {"800x600x24", "1024x768x24", "1280x800x24", "1366x768x24", "2560x1440x24"};
    const char* const windows[] = {"Gregorian", "Monthly", "Hebrew", "Lunar", "Events"};
    const std::string huge = "60000", left = "9855", top = "5745";  // 4000 pixels; at 657,383
    const fs::path output = home_.path() / "probe.txt";
    std::string users;  // the file the first start left
    FramesShown first;  // the windows as the first start showed them
    const auto start = [&](const XServer& server, const std::string& script) {
        return Collect(Launch(home_.path(), script, false, output, {}, server.display()), output);
    };
    for (size_t s = 0; s < std::size(screens); ++s) {
        SCOPED_TRACE(screens[s]);
        XServer server(screens[s]);
        if (server.display().empty()) GTEST_SKIP() << "no X server for the tests (Xvfb, which scripts/bootstrap installs)";
        WindowManager manager(server.display(), home_.path() / "manager");
        ASSERT_TRUE(manager.up());
        if (users.empty()) {
            const StartResult r = start(server, "frames first");
            ASSERT_TRUE(Exited0(r)) << "status " << r.status;
            first = FramesOf(r, "first");
            users = ReadFile(SettingsFile(home_.path()));
        }
        std::string edited = users;
        std::map<std::string, Larger> larger;
        for (size_t w = 0; w < std::size(windows); ++w) {
            const std::string window = windows[w];
            const Larger how = static_cast<Larger>((s + w) % 3);
            larger[window] = how;
            edited = WithKey(WithKey(edited, window, "Left", left), window, "Top", top);
            // The events list keeps its size under [Item].
            const bool events = window == "Events";
            const std::string sizes = events ? "Item" : window;
            if (!events) edited = WithKey(edited, window, "Sized", "True");
            if (how != Larger::Height) edited = WithKey(edited, sizes, events ? "EW" : "Width", huge);
            if (how != Larger::Width) edited = WithKey(edited, sizes, events ? "EH" : "Height", huge);
        }
        std::ofstream(SettingsFile(home_.path()), std::ios::binary | std::ios::trunc) << edited;
        const StartResult r = start(server, "frames start");
        ASSERT_TRUE(Exited0(r)) << "status " << r.status;
        const FramesShown shown = FramesOf(r, "start");
        ASSERT_GT(shown.areaWidth, 0);
        ASSERT_GT(shown.areaHeight, 0);
        for (const auto& [window, how] : larger) {
            SCOPED_TRACE(window + " " + ways[static_cast<size_t>(how)]);
            ASSERT_EQ(shown.frames.count(window), 1u);
            ASSERT_EQ(first.frames.count(window), 1u);
            const std::vector<int>& f = shown.frames.at(window);
            const std::vector<int>& before = first.frames.at(window);
            const std::string where = ::testing::PrintToString(f) + " in " + std::to_string(shown.areaWidth) + "x" +
                                      std::to_string(shown.areaHeight) + ", first " + ::testing::PrintToString(before);
            EXPECT_TRUE(f[0] >= 0 && f[1] >= 0 && f[0] + f[2] <= shown.areaWidth && f[1] + f[3] <= shown.areaHeight)
                << where;
            // The stored size counts, cut: the window is larger that way than the first start made it.
            if (how != Larger::Height) {
                EXPECT_GT(f[2], before[2]) << where;
            }
            if (how != Larger::Width) {
                EXPECT_GT(f[3], before[3]) << where;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], kChildFlag) == 0) return RunChild(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    orv::testing::UseTestFonts();  // the children inherit it
    return RUN_ALL_TESTS();
}
