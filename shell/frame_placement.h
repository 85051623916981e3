// The main window's side of the placement model (shell/placement_model.h): it tells the model
// what happens to the child windows' frames (the preference loader's places, a window shown or
// hidden, the user dragging, resizing or raising a frame, a frame minimised, maximised or restored,
// the document area changing its size, a window's content asking for another size) and moves,
// sizes, stacks and activates the frames as the model answers. It decides nothing of where a frame
// goes, and it alone shows which frame is on top and active and where the keyboard focus goes; what
// a minimised or maximised frame shows is the document area's own. It hears of a window opened or
// closed from its frame's own showing and hiding. It knows the windows only by their names and by
// what they register with it.
// Beside it, where the main window itself stands on the screens (OnTheScreen), for the preference
// loader's start and the main window's first restore alike.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/placement_model.h"

class QEvent;
class QMdiArea;
class QMdiSubWindow;
class QScreen;

namespace orv {

// What the preference loader found for a window's frame, in pixels of the document area.
struct LoadedFrame {
    QPoint place;                  // "Top" and "Left", or the default place
    bool placed = false;           // the place is the frame's own, not only its default place
    bool stored = false;           // "Top" or "Left" was stored: not a default computed at this start
    std::optional<QSize> size;     // the frame's size at the last Quit ("Width", "Height")
    bool userSized = false;
    std::optional<QSize> content;  // what its window asked for at the last Quit, when stored
    int stack = 0;                 // its turn in the stacking at the last Quit, 0 none
};

// What the preference writer stores of a frame.
struct SavedFrame {
    QPoint place;
    bool placed = false;
    QSize size;
    bool userSized = false;
    QSize content;  // what its window asks for; empty where it is not known (a size stored without
                    // it, its window not opened since)
    int stack = 0;
};

// The screen that holds most of Outer (a rectangle of the whole desktop); the primary screen when
// no screen holds any of it.
QScreen* ScreenHolding(const QRect& outer);

// The frame the window system draws around a top-level window. Before it has drawn one (the window
// not yet shown), a title bar and borders as the style draws them around a frame of its own, no
// thinner than a few pixels: counted as none, the borders of a window sized to the screen would
// stand beyond the screen's edges.
QMargins WindowFrameOf(const QWidget& window);

// The main window's rectangle (without its window frame) brought, frame and all, wholly onto the
// screen that holds most of it, no larger than that screen leaves free; the window goes to that
// screen.
QRect OnTheScreen(QWidget& window, const QRect& client);

class FramePlacement : public QObject {
    Q_OBJECT
public:
    FramePlacement(QMdiArea* area, QObject* parent);

    // The loader's place for a window, by its name (its section); the frame, once it exists,
    // stands there so that the default places computed from it are right.
    void Load(const std::string& name, const LoadedFrame& loaded);
    // The loader's size for a window whose content asks for none (the events list): beyond the
    // least its frame shows, all of it is the user's, which a start cuts as any size the user gave.
    void LoadSize(const std::string& name, QSize size);
    // The window's default place, computed again once the windows are filled: a window for which
    // nothing was stored takes it (a first start places every window so).
    void SetDefaultPlace(const std::string& name, QPoint place);
    // A frame made around a child window.
    void Adopt(QMdiSubWindow* frame);
    // Start-up's end, once every window it shows is shown and filled: the model takes over.
    void Start();
    bool started() const { return model_.started(); }
    // The name of the window whose frame is on top and active.
    std::string Active() const { return model_.Active(); }
    // A window's content asks for Size: the frame takes it, plus the user's extra (rule 3).
    void Fit(QMdiSubWindow* frame, QSize size);
    // What the frame's window last asked for: its content's size, whatever the user's change to it
    // and whatever the area holds of it.
    QSize OwnSize(const QMdiSubWindow* frame) const;
    // What the frame asks for as a normal frame (its size hint then), whatever its state: a
    // maximised frame shows no title bar nor borders of its own.
    QSize NormalSizeHint(const QMdiSubWindow* frame);
    // The frame's title bar and borders as a normal frame, whatever its state: a window that sets
    // its frame's height itself counts them also while its frame is maximised.
    QMargins NormalChrome(const QMdiSubWindow* frame);
    // What to store of a window's frame; nothing before the start or for a window not there.
    std::optional<SavedFrame> Saved(const std::string& name);

    // Closes the frame's window: the frame is hidden, normal in the area whatever its state (which
    // the model keeps for its next opening), and no other frame changes. Every closing goes
    // through here.
    void Close(QMdiSubWindow* frame);

    // The main window is going: the frames and the area are no longer followed, while they are
    // taken down.
    void Detach();

    // The window takes the keyboard focus itself when its frame becomes active, rather than the
    // control it last had: it hands its keys on to the time panel.
    void TakesFocusItself(const std::string& name) { takesFocus_.insert(name); }
    // The control of the window that takes the keyboard focus as its frame opens (shown, or shown
    // in another state), and as it becomes active with none of its controls chosen.
    void FocusGoesTo(const std::string& name, QWidget* control) {
        FocusGoesTo(name, [control = QPointer<QWidget>(control)] { return control.data(); });
    }
    // The same for a window whose control changes (the month grid's displayed day): Control names
    // it then, or nothing.
    void FocusGoesTo(const std::string& name, std::function<QWidget*()> control) {
        focusControl_[name] = std::move(control);
    }

    // The height of the frame's strip above its window: its title bar.
    static int TitleBarHeight(const QMdiSubWindow* frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMdiSubWindow* FrameNamed(const std::string& name) const;
    // What the loader found for the window Name; nothing when it found nothing.
    const LoadedFrame* LoadedOf(const std::string& name) const;
    // What the frame's window asks for before the start, without the user's extra.
    QSize AskedBeforeStart(const QMdiSubWindow* frame) const;
    // What the frame's window asks for now as a normal frame, by the window's own hints.
    QSize Measured(const QMdiSubWindow* frame) const;
    static std::string NameOf(const QMdiSubWindow* frame);
    placement::Size AreaSize() const;
    // Moves, sizes, stacks and activates the frames as the model has them; Opened names a window
    // just opened, or one just shown in another state.
    void Apply(const std::string& opened = {});
    // The frame shown or hidden of its own (not with the main window).
    void Shown(QMdiSubWindow* frame);
    // The windows whose frames were shown since, opened in that order.
    void OpenShown();
    void Hidden(QMdiSubWindow* frame);
    // The frame's state is set (its buttons, its system menu, a double-click on its title, or the
    // area as it activates another frame): the model hears of it at once; the area then shows it.
    void StateChanging(QMdiSubWindow* frame);
    // Whether the area is showing the frame in a new state now.
    bool Changing(const QMdiSubWindow* frame) const;
    // The area has shown the frame in its state: once the handler that changed it is over.
    void StateSettled(QMdiSubWindow* frame);
    // A frame moved or resized by the user, or resized by its window.
    void FrameChanged(QMdiSubWindow* frame);
    void Activated(QMdiSubWindow* frame);

    QMdiArea* area_;
    placement::PlacementModel model_;
    struct Pending {
        std::string name;
        LoadedFrame loaded;
    };
    std::vector<Pending> loaded_;  // in the loader's order, which is the rules' order
    std::map<std::string, QSize> asked_;  // what each window asked for before the start, by name
    std::map<std::string, QMargins> chrome_;  // each frame's title bar and borders when normal, by name
    std::set<std::string> takesFocus_;
    std::map<std::string, std::function<QWidget*()>> focusControl_;
    std::vector<QPointer<QMdiSubWindow>> opening_;  // frames shown, their windows not yet opened
    std::vector<QPointer<QMdiSubWindow>> changing_;  // frames the area is showing in a new state
    bool applying_ = false;
    QMdiSubWindow* closing_ = nullptr;  // the frame Close is making normal
    bool detached_ = false;
    QPointer<QMdiSubWindow> held_;   // the frame the mouse holds
    QPointer<QMdiSubWindow> keyed_;  // the frame handling a key: its keyboard move or size
};

}  // namespace orv
