// Stepping through time: the step table, the Step menu, the time panel's stepping buttons and the
// program-wide key handler.
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "astro/new_moons.h"
#include "astro/seasons.h"
#include "foundation/day_numbering.h"
#include "foundation/numeric.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "shell/guarded_slot.h"
#include "shell/orvendal_mdi.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/twips.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"

namespace orv {
namespace {

constexpr double kLunarCycle = 29.530588853;
constexpr double kSolarYear = 365.242189;

struct StepRow {
    const char* caption;
    const char* shortcut;
    double size;
};
// Rows 1 to 6 of the step table.
constexpr StepRow kSteps[] = {
    {"&Days", "F1", 1},
    {"&Weeks", "F2", 7},
    {"&Lunar Cycles", "F3", kLunarCycle},
    {"Solar &Years", "F4", kSolarYear},
    {"Solar Decades", "F5", 3652.42189},
    {"Solar &Centuries", "F6", 36524.2189},
};

// Key codes the handler knows.
enum KeyCode {
    kShiftKey = 16, kPause = 19, kEscape = 27, kSpace = 32, kPageUp = 33, kPageDown = 34, kHome = 36,
    kUp = 38, kDown = 40, kKeypadPlus = 107, kKeypadMinus = 109,
};

int KeyCodeOf(const QKeyEvent* e) {
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    switch (e->key()) {
        case Qt::Key_Shift: return kShiftKey;
        case Qt::Key_Pause: return kPause;
        case Qt::Key_Escape: return kEscape;
        case Qt::Key_Space: return kSpace;
        case Qt::Key_PageUp: return kPageUp;
        case Qt::Key_PageDown: return kPageDown;
        case Qt::Key_Home: return kHome;
        case Qt::Key_Up: return kUp;
        case Qt::Key_Down: return kDown;
        case Qt::Key_Plus: return keypad ? kKeypadPlus : 0;
        case Qt::Key_Minus: return keypad ? kKeypadMinus : 0;
        default: return 0;
    }
}

int ShiftOf(const QKeyEvent* e) {
    int shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    return shift;
}

QPushButton* StepButton(QWidget* parent, const char* name, const char* caption, const char* tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);  // the keys stay with the day-number box
    return b;
}

// The width of a step button that shows any of Captions whole, with the style's margins on both
// sides; never narrower than Design twips.
int StepButtonWidth(const QPushButton* b, std::initializer_list<const char*> captions, double design) {
    const QFontMetrics fm(b->font());
    int text = 0;
    for (const char* c : captions) text = std::max(text, fm.horizontalAdvance(QString::fromLatin1(c)));
    const QStyle* style = b->style();
    const int margins = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                        2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) + fm.averageCharWidth();
    return std::max(TwipsToPixels(design), text + margins);
}

// Lays out the stepping row: the buttons as wide as their longest captions (as designed where
// those fit), the day buttons only for steps other than days, and the step label in the room left
// between the two groups of buttons.
void ArrangeStepRow(QWidget* row, bool notDays) {
    const auto button = [row](const char* name) { return row->findChild<QPushButton*>(name); };
    QPushButton* past = button("JumpToPast");
    QPushButton* nextDown = button("NextDown");
    QPushButton* dayDown = button("DayDown");
    QPushButton* again = button("JumpAgainButton");
    QPushButton* dayUp = button("DayUp");
    QPushButton* nextUp = button("NextUp");
    QPushButton* future = button("JumpToFuture");
    auto* increment = row->findChild<QLabel*>("IncrementDisplay");
    const int pastW = StepButtonWidth(past, {"<<<", "<<"}, 450);
    const int downW = StepButtonWidth(nextDown, {"<<", "<"}, notDays ? 300 : 500);
    const int dayW = notDays ? StepButtonWidth(dayDown, {"-", "+"}, 200) : 0;
    const int againW = StepButtonWidth(again, {"Again"}, 500);
    const int upW = StepButtonWidth(nextUp, {">>", ">"}, notDays ? 300 : 500);
    const int futureW = StepButtonWidth(future, {">>>", ">>"}, 450);
    const int left = pastW + downW + dayW, right = againW + dayW + upW + futureW;
    const int label = std::max(TwipsToPixels(2550), increment->sizeHint().width());
    const int width = std::max(TwipsToPixels(4950), left + label + right);
    const int h = TwipsToPixels(330);
    row->setFixedSize(width, h);
    int x = 0;
    const auto place = [&](QWidget* w, int wide) {
        w->setGeometry(x, 0, wide, h);
        x += wide;
    };
    place(past, pastW);
    place(nextDown, downW);
    if (notDays) place(dayDown, dayW);
    place(increment, width - left - right);
    place(again, againW);
    if (notDays) place(dayUp, dayW);
    place(nextUp, upW);
    place(future, futureW);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The stepping controls.
// ---------------------------------------------------------------------------------------------

void TimeAstro::BuildStepControls() {
    auto* row = new QWidget(this);
    row->setObjectName("StepControls");
    row->setFixedSize(TwipsToPixels(4950), TwipsToPixels(330));
    auto* jumpToPast = StepButton(row, "JumpToPast", "<<<", "same as Page Down key");
    auto* nextDown = StepButton(row, "NextDown", "<<", "same as Down Arrow key");
    auto* dayDown = StepButton(row, "DayDown", "-", "go down by one day, same as numeric keypad minus (-)");
    auto* dayUp = StepButton(row, "DayUp", "+", "go up by one day, same as numeric keypad plus (+)");
    auto* nextUp = StepButton(row, "NextUp", ">>", "same as Up Arrow key");
    auto* jumpToFuture = StepButton(row, "JumpToFuture", ">>>", "same as Page Up key");
    auto* increment = new ValueLabel("IncrementDisplay", row);
    increment->setText("Increment");
    increment->setAutoFillBackground(false);
    increment->picksColors = false;
    increment->onClick = [this] { mdi_->JumpBy_Click(); };
    increment->setToolTip("Past or future increment step size (click to jump)");
    increment->setAlignment(Qt::AlignCenter);
    auto* again = StepButton(row, "JumpAgainButton", "Again", "");
    again->setEnabled(false);
    // The design-time layout: narrow arrows with both day buttons shown.
    ArrangeStepRow(row, true);
    connect(jumpToPast, &QPushButton::clicked, this, Guarded([this] { JumpToPast_Click(); }));
    connect(nextDown, &QPushButton::clicked, this, Guarded([this] { NextDown_Click(); }));
    connect(dayDown, &QPushButton::clicked, this, Guarded([this] { DayDown_Click(); }));
    connect(dayUp, &QPushButton::clicked, this, Guarded([this] { DayUp_Click(); }));
    connect(nextUp, &QPushButton::clicked, this, Guarded([this] { NextUp_Click(); }));
    connect(jumpToFuture, &QPushButton::clicked, this, Guarded([this] { JumpToFuture_Click(); }));
    connect(again, &QPushButton::clicked, this, Guarded([this] { mdi_->JumpAgain_Click(); }));
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) column->insertWidget(1, row);
}

void TimeAstro::ShowStepCaption() {
    QString caption;
    if (const QAction* item = mdi_->StepMenuItem(StepIndex))
        caption = item->text();
    else if (StepIndex >= 1 && StepIndex <= 6)
        caption = kSteps[StepIndex - 1].caption;
    // A label shows the caption without the menu's access-key mark.
    findChild<QLabel*>("IncrementDisplay")
        ->setText("Step by " + QString::fromStdString(StripAmpersands(caption.toStdString())));
    if (QAction* jumpBy = mdi_->Item("JumpBy")) jumpBy->setText("Jump By " + caption + "...");
}

void TimeAstro::SetIncrement(int32_t index, double size) {
    if (size == StepSize) return;
    if (StepIndex > 0)
        if (QAction* old = mdi_->StepMenuItem(StepIndex)) old->setChecked(false);
    StepSize = size;
    StepIndex = index;
    if (QAction* item = mdi_->StepMenuItem(index)) item->setChecked(true);
    ShowStepCaption();
    auto* increment = findChild<QLabel*>("IncrementDisplay");
    const bool notDays = !increment->text().contains("Days");
    auto* nextDown = findChild<QPushButton*>("NextDown");
    auto* nextUp = findChild<QPushButton*>("NextUp");
    findChild<QPushButton*>("DayDown")->setVisible(notDays);
    findChild<QPushButton*>("DayUp")->setVisible(notDays);
    if (QWidget* row = findChild<QWidget*>("StepControls")) ArrangeStepRow(row, notDays);
    nextDown->setText(notDays ? "<<" : "<");
    findChild<QPushButton*>("JumpToPast")->setText(notDays ? "<<<" : "<<");
    nextUp->setText(notDays ? ">>" : ">");
    findChild<QPushButton*>("JumpToFuture")->setText(notDays ? ">>>" : ">>");
}

// ---------------------------------------------------------------------------------------------
// Steps.
// ---------------------------------------------------------------------------------------------

void TimeAstro::JumpDate(double steps, bool wholeDay) { Step(StepSize, steps, wholeDay); }

void TimeAstro::Step(double stepSize, double steps, bool wholeDay) {
    if (steps == 0) return;
    if (!(std::fabs(stepSize * steps) <= MaxFixedDay - MinFixedDay)) {
        // Farther than the whole supported range (or past what a double holds): the target lies
        // beyond the limit on the side the jump goes, where the refresh stops it with a beep.
        CurrentMoment = steps > 0 ? MaxFixedDay + 1.0 : MinFixedDay - 1.0;
    } else if (stepSize == Floor(stepSize)) {
        CurrentMoment = stepSize * steps + CurrentMoment;
        if (wholeDay && Floor(steps) == steps) CurrentMoment = Floor(CurrentMoment);
    } else if (stepSize == kLunarCycle) {
        CurrentMoment = JumpCycles(CurrentMoment, steps);
    } else {
        const double years = stepSize * steps / kSolarYear;
        const QAction* bySolarYear = mdi_->Item("StepBySolarYear");
        const bool solar = bySolarYear ? bySolarYear->isChecked()
                                       : KeptPreferences.count("Item/Year") == 0 ||
                                             KeptPreferences["Item/Year"] == "True";
        CurrentMoment = solar ? AddSolarYears(CurrentMoment, years) : AddProgressiveYears(CurrentMoment, years);
    }
    UpdateStatus();
}

// A day step of its own size. The size is handed to the step, not put in StepSize for the length
// of the call: the refresh pumps events, and a key or a Step-menu choice that arrives meanwhile
// must find the step the user chose, not this one.
void TimeAstro::DayUpDown(int16_t direction, double days) { Step(days, direction, true); }

void TimeAstro::NextUp_Click() { JumpDate(1, true); }
void TimeAstro::NextDown_Click() { JumpDate(-1, true); }
void TimeAstro::DayUp_Click() { DayUpDown(1, 1); }
void TimeAstro::DayDown_Click() { DayUpDown(-1, 1); }

namespace {
// Page Up / Page Down: how far under the current step (in steps; the Days step moves 7 days).
double PageSteps() {
    if (StepSize == 7) return 4;
    if (StepSize == kLunarCycle) return 12;
    return 10;
}
}  // namespace

void TimeAstro::JumpToFuture_Click() {
    if (StepSize == 1)
        DayUpDown(1, 7);
    else
        JumpDate(PageSteps(), true);
}

void TimeAstro::JumpToPast_Click() {
    if (StepSize == 1)
        DayUpDown(-1, 7);
    else
        JumpDate(-PageSteps(), true);
}

// ---------------------------------------------------------------------------------------------
// Keys.
// ---------------------------------------------------------------------------------------------

bool TimeAstro::Form_KeyDown(int keyCode, int shift) {
    switch (keyCode) {
        case kPause:
        case kEscape:
        case kHome:
            CurrentMoment = TodayInLocale();
            UpdateStatus();
            return true;
        case kSpace:
            DayUpDown(shift & 7 ? -1 : 1, 1);
            return true;
        case kPageUp: JumpToFuture_Click(); return true;
        case kPageDown: JumpToPast_Click(); return true;
        case kUp: NextUp_Click(); return true;
        case kDown: NextDown_Click(); return true;
        case kKeypadPlus: DayUpDown(1, 1); return true;
        case kKeypadMinus: DayUpDown(-1, 1); return true;
        default: return false;
    }
}

namespace {

// The filter that has the time panel act first on the keys typed in a control. The panel's handler
// is called, not sent the key: a key sent to the panel and left unaccepted there would travel on to
// the panel's parents (the area takes the arrows to scroll) and never come back to the control.
class TimePanelFirst : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !Windows().timeAstro) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        return Windows().timeAstro->Form_KeyDown(KeyCodeOf(key), ShiftOf(key));
    }
};

}  // namespace

void HandKeysToTimePanelFirst(QWidget* control) { control->installEventFilter(new TimePanelFirst(control)); }

void TimeAstro::EnableKeyPreview() {
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool TimeAstro::PreviewKey(QObject* control, QKeyEvent* event) {
    const int code = KeyCodeOf(event);
    Form_KeyDown(code, ShiftOf(event));
    // The keypad's + and - only step the moment; they are not typed into the box as well. Any
    // other key still reaches the control with the focus, but ends there: a key the control does
    // not use must not travel on to the panel and step a second time. (A refresh inside
    // Form_KeyDown pumps events, so keys can nest; each is handled by exactly one call here.)
    if (code != kKeypadPlus && code != kKeypadMinus) static_cast<QObject*>(control)->event(event);
    event->accept();
    return true;
}

void TimeAstro::keyPressEvent(QKeyEvent* event) {
    // Keys sent to the panel itself: the panel's own, when the focus is on it, and those the other
    // windows hand it (its controls' keys end in PreviewKey). A key it acts on ends here: left
    // unaccepted, Qt would carry it on to the parents of the window that handed it over, which
    // hand it to the panel again. Any other key goes on, to be used where it was typed.
    event->setAccepted(Form_KeyDown(KeyCodeOf(event), ShiftOf(event)));
}

// ---------------------------------------------------------------------------------------------
// The Step menu.
// ---------------------------------------------------------------------------------------------

void OrvendalMDI::AddStepItems() {
    QMenu* steps = menu("StepMenu");
    if (!steps || StepMenuItem(1)) return;
    for (int i = 1; i <= 6; ++i) {
        QAction* a = steps->addAction(kSteps[i - 1].caption, this, [this, i] { StepMenu_Click(i); });
        a->setObjectName(QString("StepMenu_%1").arg(i));
        a->setCheckable(true);
        a->setShortcut(QKeySequence(kSteps[i - 1].shortcut));
    }
}

QAction* OrvendalMDI::StepMenuItem(int index) const {
    return Item(QString("StepMenu_%1").arg(index));
}

void OrvendalMDI::StepMenu_Click(int index) {
    if (index < 1 || index > 6) return;
    if (TimeAstro* panel = Windows().timeAstro) panel->SetIncrement(index, kSteps[index - 1].size);
    // A checkable item toggles itself when picked; the step in force keeps the one check mark.
    for (int i = 1; i <= 6; ++i)
        if (QAction* a = StepMenuItem(i)) a->setChecked(i == StepIndex);
    CallHook(Hooks().takeFocus);
}

}  // namespace orv
