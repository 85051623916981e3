/*
 * Runs the user-defined locales dialog. A wrapping number spinner picks a slot of UserLocales; the
 * slot's Location is shown as an entry: a name, latitude and longitude as degrees, minutes and
 * tenths of arcseconds with a hemisphere button, a time zone in half-hours, an elevation in metres
 * or feet, and two flags. The boxes are read-only, so values change only through the UpDown
 * spinners or the keys HandleKey maps onto them. After each change UpdateButtons compares what is
 * shown with the stored slot to enable Apply and Clear. Apply checks the entry, writes the slot
 * and renames its menu item, while changing slot or closing first asks, through isDirty, whether
 * to save. The main window's handlers at the end toggle and size the dialog.
 */
#include "shell/user_locales.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/checked.h"
#include "foundation/numeric.h"
#include "foundation/state.h"
#include "platform/platform.h"
#include "shell/frame_placement.h"
#include "shell/guarded_slot.h"
#include "shell/orvendal_mdi.h"
#include "shell/qt_text.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/value_label.h"
#include "shell/window_registry.h"

namespace orv {
namespace {

std::string S(const QString& s) { return s.toStdString(); }

constexpr const char* kStepTip = "Change using  +/-  or  up/down arrow  or  up/down page  keys";
constexpr const char* kSecondsTip = "Change using  +/-  or up/down arrow/page  keys, Shift for tenths";
constexpr const char* kFlagTip = "Set this if locale doesn't use DST or Orvendal has wrong start/end dates";

// A stored locale name as a menu item or a caption shows it: whole up to the longest name that can
// be typed; a longer one (kept whole in the store) cut a character short of that, ended with "…".
std::string ElidedLocaleName(const std::string& name) {
    // Bounding at the longest typable length leaves a name that fits unchanged, so it is shown
    // whole.
    if (BoundedLocaleName(name) == name) return name;
    // One character short, so the cut name plus the ellipsis is no longer than kMaxLocaleNameChars
    // characters.
    return BoundedLocaleName(name, kMaxLocaleNameChars - 1) + "\xE2\x80\xA6";
}

// The answers of isDirty, as the message box's buttons number them.
constexpr int16_t kNothingEdited = 1;
// The callers here compare the answer only with kAnswerCancel: UDLupDown_Change and
// SetUserLoc_Click then keep the dialog as it is.
constexpr int16_t kAnswerYes = 6;
constexpr int16_t kAnswerNo = 7;
constexpr int16_t kAnswerCancel = 2;

// Sized for widthChars zeros plus 12 pixels. Being read-only, the box changes only through its
// spinner or the key filter.
QLineEdit* ReadOnlyBox(const QString& name, const char* tip, int widthChars, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setToolTip(tip);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(widthChars, '0')) + 12);
    return box;
}

// A box and its spinner side by side.
QWidget* Pair(QLineEdit* box, UpDown* spinner, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(box);
    h->addWidget(spinner);
    return w;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// UpDown
// ---------------------------------------------------------------------------------------------

UpDown::UpDown(const QString& name, int32_t minimum, int32_t maximum, bool wraps, QWidget* parent)
    : QWidget(parent), min_(minimum), max_(maximum), value_(minimum > 0 ? minimum : std::min(0, maximum)),
      wraps_(wraps) {
    // The initial value is 0 when the range holds it, else the end nearest 0: range 1..N starts at
    // 1, and -20..-5 starts at -5. It takes no focus, so keys stay with the box beside it.
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    for (const bool up : {true, false}) {
        auto* arrow = new QToolButton(this);
        arrow->setObjectName(name + (up ? "Up" : "Down"));
        arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFocusPolicy(Qt::NoFocus);
        // Holding an arrow repeats clicks, and each click is one step.
        arrow->setAutoRepeat(true);
        arrow->setFixedSize(16, 11);
        connect(arrow, &QToolButton::clicked, this, Guarded([this, up] { up ? stepUp() : stepDown(); }));
        v->addWidget(arrow);
    }
}

void UpDown::setValue(int32_t v) {
    // Out-of-range values are clamped, and valueChanged fires only on a real change, so setting
    // the current value, or a value that clamps to it, emits nothing.
    v = std::clamp(v, min_, max_);
    if (v == value_) return;
    value_ = v;
    emit valueChanged(value_);
}

void UpDown::setRange(int32_t minimum, int32_t maximum) {
    min_ = minimum;
    max_ = maximum;
    // Re-applying the current value clamps it into the new range, and it emits only if that moved
    // it.
    setValue(value_);
}

// At the maximum a wrapping spinner goes to the minimum; a non-wrapping one stays where it is and
// emits nothing.
void UpDown::stepUp() {
    if (value_ < max_)
        setValue(value_ + 1);
    else if (wraps_)
        setValue(min_);
}

void UpDown::stepDown() {
    if (value_ > min_)
        setValue(value_ - 1);
    else if (wraps_)
        setValue(max_);
}

// ---------------------------------------------------------------------------------------------
// The dialog
// ---------------------------------------------------------------------------------------------

User::User(OrvendalMDI* mdi) : QWidget(nullptr), mdi_(mdi) {
    setObjectName("User");
    setWindowTitle("User-Defined Locales");
    // The dialog can hold the focus itself, none of its boxes chosen: its keys step the day.
    setFocusPolicy(Qt::ClickFocus);
    BuildControls();
    // Without a main window the dialog stays a free top-level widget.
    if (mdi_) {
        // The frame is sized to its contents, then hidden until the menu item opens it through
        // SetUserLoc_Click.
        QMdiSubWindow* frame = mdi_->AddChild(this);
        frame->adjustSize();
        frame->hide();
    }
    // Creation: the elevation range in metres, then the saved locale number, whose change shows
    // that locale.
    elevScroll_->setRange(kElevationMinMetres, kElevationMaxMetres);
    // Clamped, so a saved number outside 1..kUserLocaleCount still picks a slot. A change here
    // already runs UDLupDown_Change through the spinner's handler; the explicit call covers a
    // saved number equal to the spinner's start, which emits nothing.
    udlUpDown_->setValue(std::clamp<int32_t>(SavedUserLocNumber, 1, kUserLocaleCount));
    UDLupDown_Change();
}

// Builds one grid row of degree, minute and tenths boxes, each with its spinner, plus the
// hemisphere button and the decimal label. The lambdas capture c by reference, so c must be lat_
// or long_, which live as long as the dialog.
void User::BuildCoordinate(Coordinate& c, bool latitude, QGridLayout* grid, int row) {
    const QString p = latitude ? "Lat" : "Long";
    c.latitude = latitude;
    c.deg = ReadOnlyBox(p + "Deg", kStepTip, 3, this);
    c.min = ReadOnlyBox(p + "Min", kStepTip, 2, this);
    c.sec = ReadOnlyBox(p + "Sec", kSecondsTip, 4, this);
    c.degUpDown = new UpDown(p + "DegUpDown", 0, latitude ? kLatDegMax : kLongDegMax, false, this);
    c.minUpDown = new UpDown(p + "MinUpDown", 0, kMinutesMax, false, this);
    // The seconds spinner counts tenths of arcseconds; SecondsText formats them for the box.
    c.secUpDown = new UpDown(p + "SecUpDown", 0, kTenthsMax, false, this);
    c.hemi = new QPushButton(latitude ? "N" : "E", this);
    c.hemi->setObjectName(p + "Hemi");
    c.hemi->setAutoDefault(false);
    c.hemi->setFixedWidth(c.hemi->fontMetrics().horizontalAdvance("WW") + 16);
    c.hemi->setToolTip(latitude ? "Click this button to toggle the hemisphere (North or South)"
                                : "Click this button to toggle the hemisphere (East or West)");
    c.label = new QLabel("0", this);
    c.label->setObjectName(p + "Label");
    c.label->setToolTip("Click to enter or paste decimal degrees");
    c.label->setMinimumWidth(c.label->fontMetrics().horizontalAdvance("-180.00000") + 4);

    grid->addWidget(new QLabel(latitude ? "Latitude:" : "Longitude:", this), row, 0);
    grid->addWidget(Pair(c.deg, c.degUpDown, this), row, 1);
    grid->addWidget(Pair(c.min, c.minUpDown, this), row, 2);
    grid->addWidget(Pair(c.sec, c.secUpDown, this), row, 3);
    grid->addWidget(c.hemi, row, 4);
    grid->addWidget(new QLabel("=", this), row, 5);
    grid->addWidget(c.label, row, 6);

    for (UpDown* s : {c.degUpDown, c.minUpDown, c.secUpDown})
        connect(s, &UpDown::valueChanged, this, Guarded([this, &c] { CoordinateChanged(c); }));
    connect(c.hemi, &QPushButton::clicked, this, Guarded([this, &c] { Hemisphere_Click(c.hemi); }));
    // The filter routes these widgets' keys to HandleKey and their focus and clicks to
    // eventFilter; a click on the label opens decimal entry.
    for (QObject* o : {static_cast<QObject*>(c.deg), static_cast<QObject*>(c.min), static_cast<QObject*>(c.sec),
                       static_cast<QObject*>(c.hemi), static_cast<QObject*>(c.label)})
        o->installEventFilter(this);
    // Fills the boxes and the label from the spinners' starting values; UpdateButtons does nothing
    // yet because built_ is still false.
    CoordinateChanged(c);
}

void User::BuildControls() {
    auto* grid = new QGridLayout(this);

    // Locale number and name.
    udlNum_ = ReadOnlyBox("UDLnum", "Change using  +/-  or  up/down arrow", 2, this);
    // The only wrapping spinner here, so stepping past the last locale returns to the first
    // (UDLupDown_Change beeps then).
    udlUpDown_ = new UpDown("UDLupDown", 1, kUserLocaleCount, true, this);
    udlUpDown_->setToolTip("Click up or down arrow to select the desired user-defined locale number");
    udlNum_->setText(QString::number(udlUpDown_->value()));
    locName_ = new QLineEdit(this);
    locName_->setObjectName("LocName");
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Locale #:", this));
    top->addWidget(Pair(udlNum_, udlUpDown_, this));
    top->addWidget(new QLabel("Name:", this));
    top->addWidget(locName_, 1);
    grid->addLayout(top, 0, 0, 1, 7);

    grid->addWidget(new QLabel("Degrees", this), 1, 1);
    grid->addWidget(new QLabel("Minutes", this), 1, 2);
    grid->addWidget(new QLabel("Seconds", this), 1, 3);
    BuildCoordinate(lat_, true, grid, 2);
    BuildCoordinate(long_, false, grid, 3);

    // Time zone.
    timeZoneFrame_ = new QGroupBox("Time Zone:", this);
    timeZoneFrame_->setObjectName("TimeZoneFrame");
    timeZoneFrame_->setToolTip("Click frame to clear Time Zone");
    timeZone_ = ReadOnlyBox("TimeZone", kStepTip, 5, timeZoneFrame_);
    zoneUpDown_ = new UpDown("ZoneUpDown", kZoneHalfHoursMin, kZoneHalfHoursMax, false, timeZoneFrame_);
    guessZone_ = new QPushButton("&Guess", timeZoneFrame_);
    guessZone_->setObjectName("GuessZone");
    guessZone_->setAutoDefault(false);
    guessZone_->setToolTip("Sets Time Zone based on Longitude (each hour = 15\u00B0)");
    auto* zoneRow = new QHBoxLayout(timeZoneFrame_);
    zoneRow->addWidget(Pair(timeZone_, zoneUpDown_, timeZoneFrame_));
    zoneRow->addWidget(guessZone_);
    grid->addWidget(timeZoneFrame_, 4, 0, 1, 4);

    // Elevation.
    elevationFrame_ = new QGroupBox("Elevation:", this);
    elevationFrame_->setObjectName("ElevationFrame");
    elevationFrame_->setToolTip("Click frame to clear Elevation");
    elevation_ = ReadOnlyBox("Elevation", kStepTip, 6, elevationFrame_);
    elevScroll_ = new UpDown("ElevScroll", kElevationMinMetres, kElevationMaxMetres, false, elevationFrame_);
    elevScroll_->setToolTip("Change Elevation by one");
    auto* elevRow = new QHBoxLayout(elevationFrame_);
    elevRow->addWidget(Pair(elevation_, elevScroll_, elevationFrame_));
    const int32_t sizes[3] = {10, 100, 1000};
    for (int i = 0; i < 3; ++i) {
        // A step spinner's value means nothing in itself: StepElevation reads only the direction
        // of a change against elevStepRemembered_ and moves the elevation by the fixed size.
        elevSteps_[static_cast<size_t>(i)] =
            new UpDown(QString("ElevScroll%1").arg(sizes[i]), kElevationStepMin, kElevationStepMax, false, elevationFrame_);
        elevSteps_[static_cast<size_t>(i)]->setToolTip(QString("Change Elevation by %1").arg(sizes[i]));
        elevRow->addWidget(elevSteps_[static_cast<size_t>(i)]);
        connect(elevSteps_[static_cast<size_t>(i)], &UpDown::valueChanged, this,
                Guarded([this, i, size = sizes[i]] { StepElevation(i, size); }));
    }
    elevMeters_ = new QRadioButton("&Meters", elevationFrame_);
    elevMeters_->setObjectName("ElevMeters");
    elevMeters_->setChecked(true);
    elevFeet_ = new QRadioButton("&Feet", elevationFrame_);
    elevFeet_->setObjectName("ElevFeet");
    elevRow->addWidget(elevMeters_);
    elevRow->addWidget(elevFeet_);
    grid->addWidget(elevationFrame_, 5, 0, 1, 7);

    // Flags.
    useLMT_ = new QCheckBox("&Use Local Mean Time", this);
    useLMT_->setObjectName("UseLMT");
    useLMT_->setToolTip(kFlagTip);
    disableDST_ = new QCheckBox("&Disable Daylight Saving Time", this);
    disableDST_->setObjectName("DisableDST");
    disableDST_->setToolTip(kFlagTip);
    grid->addWidget(useLMT_, 6, 0, 1, 3);
    grid->addWidget(disableDST_, 6, 3, 1, 4);

    // Buttons.
    auto button = [this](const char* name, const char* caption, const char* tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        if (tip) b->setToolTip(tip);
        return b;
    };
    ok_ = button("OK", "OK", "Set this user-defined locale");
    applyLoc_ = button("ApplyLoc", "&Apply", "Set this user-defined locale");
    cancelLoc_ = button("CancelLoc", "Cancel", nullptr);
    clearLoc_ = button("ClearLoc", "Clear", "Clear this user-defined locale");
    copyLoc_ = button("CopyLoc", "&Copy", nullptr);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ok_, applyLoc_, cancelLoc_, clearLoc_, copyLoc_}) buttons->addWidget(b);
    grid->addLayout(buttons, 7, 0, 1, 7);

    // Handlers.
    connect(udlUpDown_, &UpDown::valueChanged, this, Guarded([this](int32_t v) {
        udlNum_->setText(QString::number(v));
        UDLupDown_Change();
    }));
    // textChanged also fires when the program sets the name, so the buttons follow loaded names as
    // well.
    connect(locName_, &QLineEdit::textChanged, this, Guarded([this] { UpdateButtons(); }));
    // textEdited fires only for typing, so the length bound applies to what the user types, not to
    // stored names being shown.
    connect(locName_, &QLineEdit::textEdited, this, Guarded([this] { LocName_Edited(); }));
    connect(zoneUpDown_, &UpDown::valueChanged, this, Guarded([this](int32_t v) {
        timeZone_->setText(Q(ZoneText(v)));
        UpdateButtons();
    }));
    connect(elevScroll_, &UpDown::valueChanged, this, Guarded([this] { ElevScroll_Change(); }));
    connect(guessZone_, &QPushButton::clicked, this, Guarded([this] { GuessZone_Click(); }));
    // toggled fires for both radios on a switch; only the one turned on acts, so the unit
    // conversion runs once.
    connect(elevFeet_, &QRadioButton::toggled, this, Guarded([this](bool on) { if (on) ElevFeet_Click(); }));
    connect(elevMeters_, &QRadioButton::toggled, this, Guarded([this](bool on) { if (on) ElevMeters_Click(); }));
    connect(useLMT_, &QCheckBox::clicked, this, Guarded([this] { UpdateButtons(); }));
    connect(disableDST_, &QCheckBox::clicked, this, Guarded([this] { UpdateButtons(); }));
    connect(ok_, &QPushButton::clicked, this, Guarded([this] { OK_Click(); }));
    connect(applyLoc_, &QPushButton::clicked, this, Guarded([this] { ApplyLoc_Click(); }));
    connect(cancelLoc_, &QPushButton::clicked, this, Guarded([this] { CancelLoc_Click(); }));
    connect(clearLoc_, &QPushButton::clicked, this, Guarded([this] { ClearLoc_Click(); }));
    connect(copyLoc_, &QPushButton::clicked, this, Guarded([this] { CopyLoc_Click(); }));
    for (QObject* o : {static_cast<QObject*>(udlNum_), static_cast<QObject*>(locName_),
                       static_cast<QObject*>(timeZone_), static_cast<QObject*>(elevation_),
                       static_cast<QObject*>(timeZoneFrame_), static_cast<QObject*>(elevationFrame_)})
        o->installEventFilter(this);

    // Set directly, since the spinners' starting values emitted no change to fill these boxes.
    timeZone_->setText(Q(ZoneText(zoneUpDown_->value())));
    elevation_->setText(QString::number(elevScroll_->value()));
    // Until now UpdateButtons returns at once, because the controls it reads did not all exist.
    built_ = true;
}

void User::LocName_Edited() {
    // A stored name longer than the longest that can be typed can still be mended: typing may take
    // the name as far as the stored one, never further.
    int32_t most = kMaxLocaleNameChars;
    // The limit is the stored name's length in code points when that is longer, so a long stored
    // name can be edited without being cut.
    if (UserLocNumber >= 1 && UserLocNumber <= kUserLocaleCount)
        most = std::max<int32_t>(most, static_cast<int32_t>(
                                           Q(UserLocales[static_cast<size_t>(UserLocNumber)].FullName).toUcs4().size()));
    const std::string typed = S(locName_->text());
    const std::string bounded = BoundedLocaleName(typed, most);
    if (bounded == typed) return;
    // The cursor keeps its place, pulled back to the end of the shortened text.
    const int cursor = std::min(locName_->cursorPosition(), static_cast<int>(Q(bounded).size()));
    locName_->setText(Q(bounded));
    locName_->setCursorPosition(cursor);
    platform().Beep();
    platform().MessageBox(
        {"Locale Name Too Long", LocaleNameCutText(), MsgIcon::Exclamation, MsgButtons::OK, std::nullopt});
}

// ---- What the controls hold --------------------------------------------------------------------

bool User::FeetChosen() const { return elevFeet_->isChecked(); }

DmsEntry User::DmsOf(const Coordinate& c) {
    // The sign comes from the hemisphere button: S or W is negative.
    return DmsEntry{c.degUpDown->value(), c.minUpDown->value(), c.secUpDown->value(),
                    c.hemi->text() == (c.latitude ? "S" : "W")};
}

// The elevation is read in the unit currently chosen; EntryDiffers and LocationFromEntry are told
// that unit through FeetChosen.
LocaleEntry User::Shown() const {
    LocaleEntry e;
    e.name = S(locName_->text());
    e.latitude = DmsOf(lat_);
    e.longitude = DmsOf(long_);
    e.zoneHalfHours = zoneUpDown_->value();
    e.elevation = elevScroll_->value();
    e.noDST = disableDST_->isChecked();
    e.useLMT = useLMT_->isChecked();
    return e;
}

double User::ReadCoordinate(Coordinate& c) {
    // The label is also refreshed here, so each read of a coordinate keeps the decimal display
    // current.
    const double angle = DegreesFromDms(DmsOf(c));
    c.label->setText(Q(DecimalDegreesText(angle)));
    return angle;
}

double User::ReadLatitude() { return ReadCoordinate(lat_); }
double User::ReadLongitude() { return ReadCoordinate(long_); }
double User::GuessZoneFromLongitude() { return orv::GuessZoneFromLongitude(ReadLongitude()); }

void User::ShowEntry(const LocaleEntry& entry) {
    locName_->setText(Q(entry.name));
    for (auto [c, dms] : {std::pair{&lat_, entry.latitude}, std::pair{&long_, entry.longitude}}) {
        // The hemisphere is set before the spinners because each spinner change runs
        // CoordinateChanged, which reads the hemisphere; the final CoordinateChanged covers the
        // case where no spinner changed.
        SetHemisphere(c->hemi, HemisphereLetter(c->latitude, dms.negative));
        c->degUpDown->setValue(dms.deg);
        c->minUpDown->setValue(dms.min);
        c->secUpDown->setValue(dms.tenths);
        CoordinateChanged(*c);
    }
    zoneUpDown_->setValue(entry.zoneHalfHours);
    // Set directly because setValue emits nothing when the zone is already the one being shown.
    timeZone_->setText(Q(ZoneText(zoneUpDown_->value())));
    // The step spinners go back to 0 with their signals blocked, so no elevation step fires, and
    // the remembered values follow, so the next step's direction is read against 0.
    for (size_t i = 0; i < elevSteps_.size(); ++i) {
        const QSignalBlocker block(elevSteps_[i]);
        elevSteps_[i]->setValue(0);
        elevStepRemembered_[i] = 0;
    }
    elevScroll_->setValue(entry.elevation);
    elevation_->setText(QString::number(elevScroll_->value()));
    disableDST_->setChecked(entry.noDST);
    useLMT_->setChecked(entry.useLMT);
    UpdateButtons();
}

void User::ShowLocale(Location& loc) {
    // Cleared while the entry is loaded, so ElevScroll_Change does not beep when a stored
    // elevation of 0 is shown.
    localeShown_ = false;
    // Named in the record itself, so that a slot never filled compares equal to what is shown.
    if (loc.FullName.empty()) loc.FullName = UserLocaleTitle(UserLocNumber);
    ShowEntry(EntryFromLocation(loc, FeetChosen()));
    localeShown_ = true;
}

bool User::LocaleEdited() {
    // A one-shot set by CancelLoc_Click: the next check reports nothing edited, then checks
    // resume.
    if (skipEditCheck_) {
        skipEditCheck_ = false;
        return false;
    }
    if (UserLocNumber < 1 || UserLocNumber > kUserLocaleCount) return false;
    // Outside 1..kUserLocaleCount there is no slot to compare with, so nothing counts as edited.
    return EntryDiffers(Shown(), UserLocales[static_cast<size_t>(UserLocNumber)], FeetChosen());
}

bool User::isClear() const { return EntryIsClear(Shown(), UserLocNumber); }

void User::UpdateButtons() {
    if (!built_) return;
    // Local Mean Time makes the zone and the DST flag irrelevant, so their controls are disabled
    // while it is checked.
    const bool lmt = useLMT_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(guessZone_), static_cast<QWidget*>(timeZone_),
                       static_cast<QWidget*>(zoneUpDown_), static_cast<QWidget*>(disableDST_)})
        w->setEnabled(!lmt);
    clearLoc_->setEnabled(!isClear());
    applyLoc_->setEnabled(LocaleEdited());
}

void User::SetCopyLocToolText() {
    copyLoc_->setToolTip(Q(CopyLocToolText(CurrentLocation.FullName, UserLocNumber)));
    copyLoc_->setText(Q(CopyLocCaption(ElidedLocaleName(CurrentLocation.FullName), UserLocNumber)));
}

// ---- Storing -----------------------------------------------------------------------------------

void User::ApplyLoc_Click() {
    const int16_t n = UserLocNumber;
    if (n < 1 || n > kUserLocaleCount) return;
    // Both reads refresh the decimal labels; the longitude is kept for the time-zone check.
    const double longitude = ReadLongitude();
    ReadLatitude();
    const bool feet = FeetChosen();
    LocaleEntry entry = Shown();
    // The spinners allow 90° 59' N or 180° 59' E; such a place does not exist, so it is not stored.
    if (!EntryInRange(entry, feet)) {
        platform().Beep();
        return;
    }
    // The zone passes in hours: 11 half-hours is 5.5. Any answer but Yes leaves the slot unstored
    // and the dialog as it is.
    if (const auto question = ZoneCheckMessage(longitude, entry.zoneHalfHours / 2.0)) {
        const MsgAnswer answer = platform().MessageBox(
            {"Check Time Zone", *question, MsgIcon::Question, MsgButtons::YesNoCancel, MsgAnswer::No});
        if (answer != MsgAnswer::Yes) return;
    }
    const Location loc = LocationFromEntry(entry, n, feet);
    // The box takes the name as LocationFromEntry stores it; that setText runs UpdateButtons
    // through textChanged.
    if (S(locName_->text()) != loc.FullName) locName_->setText(Q(loc.FullName));
    UserLocales[static_cast<size_t>(n)] = loc;
    if (mdi_) {
        mdi_->SetUserLocCaption(n, loc.FullName);
        QAction* item = mdi_->UserLocItem(n);
        // A checked menu item means this slot is the locale in use, so it is switched to again
        // with the new values.
        if (item && item->isChecked()) {
            // A changed name makes the switch take the edited record, with its report.
            CurrentLocation.FullName = "Old " + CurrentLocation.FullName;
            mdi_->UserLoc_Click(n);
        }
    }
    applyLoc_->setEnabled(false);
    locName_->setFocus();
}

void User::ClearLoc_Click() {
    // A default Location is shown and gets the slot's default title; the store is untouched until
    // Apply.
    Location empty;
    ShowLocale(empty);
    clearLoc_->setEnabled(false);
    applyLoc_->setEnabled(LocaleEdited());
    locName_->setFocus();
}

void User::CopyLoc_Click() {
    // A copy: naming an unnamed current locale is for the dialog only.
    Location current = CurrentLocation;
    ShowLocale(current);
    UpdateButtons();
    locName_->setFocus();
}

int16_t User::isDirty() {
    // kNothingEdited asks nothing; Yes applies the edit, No reloads the stored slot and drops the
    // edit, and Cancel changes nothing.
    if (!LocaleEdited()) return kNothingEdited;
    const int16_t n = UserLocNumber;
    const MsgAnswer answer = platform().MessageBox({"Save Changes?", SaveChangesText(n, S(locName_->text())),
                                                    MsgIcon::None, MsgButtons::YesNoCancel, MsgAnswer::Yes});
    switch (answer) {
        case MsgAnswer::Yes:
            ApplyLoc_Click();
            return kAnswerYes;
        case MsgAnswer::No:
            ShowLocale(UserLocales[static_cast<size_t>(n)]);
            return kAnswerNo;
        default:
            return kAnswerCancel;
    }
}

void User::OK_Click() {
    // Stores first; the toggle that follows then finds nothing edited when the store succeeded and
    // closes the dialog.
    ApplyLoc_Click();
    if (mdi_) mdi_->SetUserLoc_Click();
}

void User::CancelLoc_Click() {
    if (UserLocNumber >= 1 && UserLocNumber <= kUserLocaleCount)
        ShowLocale(UserLocales[static_cast<size_t>(UserLocNumber)]);
    // The shown values are already the stored ones, and the flag keeps the closing toggle's
    // isDirty from asking anything.
    skipEditCheck_ = true;
    if (mdi_) mdi_->SetUserLoc_Click();
}

// ---- Value changes -----------------------------------------------------------------------------

void User::UDLupDown_Change() {
    const int32_t value = udlUpDown_->value();
    // Also ends the re-entry caused by reverting the spinner below, whose change runs this method
    // again.
    if (value == UserLocNumber) return;
    if (isDirty() == kAnswerCancel) {
        udlUpDown_->setValue(UserLocNumber);
        return;
    }
    // Only a step between the first and the last slot differs by kUserLocaleCount - 1: a wrap of
    // the spinner.
    if (std::abs(value - UserLocNumber) == kUserLocaleCount - 1) platform().Beep();  // wrapped
    UserLocNumber = static_cast<int16_t>(value);
    ShowLocale(UserLocales[static_cast<size_t>(value)]);
    SetCopyLocToolText();
    UpdateButtons();
    // The focus is left alone while updates are held back, as they are while CreateUserDialog
    // builds the dialog.
    if (SuspendUpdates <= 0) locName_->setFocus();
}

void User::CoordinateChanged(Coordinate& c) {
    // The boxes are filled from the spinners, which hold the values; ReadCoordinate then refreshes
    // the decimal label.
    c.deg->setText(QString::number(c.degUpDown->value()));
    c.min->setText(QString::number(c.minUpDown->value()));
    c.sec->setText(Q(SecondsText(c.secUpDown->value())));
    ReadCoordinate(c);
    UpdateButtons();
}

void User::SetHemisphere(QPushButton* button, char letter) {
    button->setText(QString(QChar(letter)));
    button->setToolTip(Q(HemisphereToolTip(letter)));
}

void User::Hemisphere_Click(QPushButton* button) {
    Coordinate& c = button == lat_.hemi ? lat_ : long_;
    const bool negative = button->text() == (c.latitude ? "S" : "W");
    SetHemisphere(button, HemisphereLetter(c.latitude, !negative));
    ReadCoordinate(c);
    UpdateButtons();
}

void User::GuessZone_Click() {
    // The guessed hours are doubled into the spinner's half-hours, and setValue clamps them to the
    // zone range.
    zoneUpDown_->setValue(ToInt32(2 * GuessZoneFromLongitude()));
    timeZone_->setFocus();
}

void User::TimeZoneFrame_Click() { zoneUpDown_->setValue(0); }

void User::ElevationFrame_Click() { elevScroll_->setValue(0); }

void User::ElevScroll_Change() {
    // Beeps when the user brings the elevation to 0, never while a locale is being loaded.
    if (elevScroll_->value() == 0 && localeShown_) platform().Beep();
    elevation_->setText(QString::number(elevScroll_->value()));
    UpdateButtons();
}

void User::StepElevation(int index, int32_t size) {
    UpDown* step = elevSteps_[static_cast<size_t>(index)];
    int32_t& remembered = elevStepRemembered_[static_cast<size_t>(index)];
    // The direction is the only input: going from remembered 0 to 1 is up, so the elevation moves
    // by +size within the spinner's limits.
    const bool up = step->value() > remembered;
    elevScroll_->setValue(orv::StepElevation(elevScroll_->value(), up, size, elevScroll_->minimum(), elevScroll_->maximum()));
    remembered = step->value();
}

void User::ElevFeet_Click() {
    // The range is widened first, so the converted feet value is not clamped by the metre limits
    // before the feet range is set.
    const int32_t widest = static_cast<int32_t>(MetersToFeet(kElevationMaxMetres));  // whole part
    elevScroll_->setRange(-widest, widest);
    elevScroll_->setValue(ConvertElevationUnit(elevScroll_->value(), true));
    elevScroll_->setRange(ElevationMinimum(true), ElevationMaximum(true));
}

void User::ElevMeters_Click() {
    // Converted while the feet range still holds, then the range is narrowed to the metre limits,
    // which clamps only a value outside them.
    elevScroll_->setValue(ConvertElevationUnit(elevScroll_->value(), false));
    elevScroll_->setRange(-kElevationMaxMetres, kElevationMaxMetres);
    elevScroll_->setRange(ElevationMinimum(false), ElevationMaximum(false));
}

void User::EnterDecimalDegrees(QLabel* label) {
    const bool latitude = label == lat_.label;
    Coordinate& c = latitude ? lat_ : long_;
    const double limit = latitude ? kLatDegMax : kLongDegMax;
    const std::string hint = latitude ? "Equator = 0, North Pole = +90, South Pole = -90"
                                      : "Prime Meridian = 0, East >0, West <0, maximum 180";
    const std::string title = std::string("Enter or Paste ") + (latitude ? "Latitude" : "Longitude");
    // The box opens with the current angle in decimal degrees; a dismissed box leaves everything
    // unchanged.
    const auto answer = platform().InputBox(title + " (as degrees with decimal point)\r\n\r\n" + hint, title,
                                            NumberText(ReadCoordinate(c)));
    if (!answer) return;
    const TypedDegrees typed = ParseTypedDegrees(*answer, limit);
    // Ignored input changes nothing silently; a value beyond the limit beeps and also changes
    // nothing.
    if (typed.status == TypedStatus::Ignored) return;
    if (typed.status == TypedStatus::OutOfRange) {
        platform().Beep();
        return;
    }
    const DmsEntry dms = DmsFromDegrees(typed.value);
    // The sign picks the hemisphere, and DmsFromDegrees gives the magnitude split into degrees,
    // minutes and tenths.
    SetHemisphere(c.hemi, HemisphereLetter(latitude, typed.value < 0));
    c.degUpDown->setValue(dms.deg);
    c.minUpDown->setValue(dms.min);
    c.secUpDown->setValue(dms.tenths);
    CoordinateChanged(c);
}

// ---- Keyboard and mouse ------------------------------------------------------------------------

void User::StepBy(UpDown* spinner, int32_t delta) {
    // StepSpinner decides whether the move is allowed; when it reports a beep the spinner keeps
    // its value.
    const SpinnerStep step = StepSpinner(spinner->value(), delta, spinner->minimum(), spinner->maximum());
    if (step.beep)
        platform().Beep();
    else
        spinner->setValue(step.value);
}

void User::HowToMessage(const char* title, const char* text) {
    platform().MessageBox({title, text, MsgIcon::None, MsgButtons::OK, std::nullopt});
}

User::Coordinate* User::CoordinateOf(QObject* box, UpDown** spinner, bool* seconds) {
    for (Coordinate* c : {&lat_, &long_}) {
        // Finds the coordinate owning the box and hands back the spinner beside it and whether it
        // is the seconds box.
        if (box == c->deg) *spinner = c->degUpDown;
        else if (box == c->min) *spinner = c->minUpDown;
        else if (box == c->sec) *spinner = c->secUpDown;
        else continue;
        *seconds = box == c->sec;
        return c;
    }
    return nullptr;
}

bool User::HandleKey(QObject* watched, QKeyEvent* key) {
    const int k = key->key();
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    const bool keypad = key->modifiers() & Qt::KeypadModifier;
    switch (k) {
        // Modifier, lock and navigation keys keep their usual effect and do not raise the how-to
        // message.
        case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
        case Qt::Key_CapsLock: case Qt::Key_NumLock: case Qt::Key_End: case Qt::Key_Home:
        case Qt::Key_Tab: case Qt::Key_Backtab:
            return false;
        default:
            break;
    }
    const bool page = k == Qt::Key_PageUp || k == Qt::Key_PageDown;
    const bool arrow = k == Qt::Key_Up || k == Qt::Key_Down || (keypad && (k == Qt::Key_Plus || k == Qt::Key_Minus));
    // A key held with Ctrl or Alt is a command, not typing: the read-only box does what it does
    // with it (copy), and no message explains how to type.
    if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !page && !arrow)
        return false;
    // Up, Page Up and Plus count +1 and every other key -1; the sign is used only for arrow and
    // page keys.
    const int32_t sign = (k == Qt::Key_PageUp || k == Qt::Key_Up || k == Qt::Key_Plus) ? 1 : -1;

    if (watched == udlNum_) {
        if (arrow) {
            StepBy(udlUpDown_, sign);
            // A repaint shows the new slot before the focus returns to the number box.
            platform().PumpEvents(Platform::Pump::Repaint);
            udlNum_->setFocus();
        } else {
            HowToMessage("User-Defined Locale Number",
                         "Use the \"+\" or \"-\" or up/down arrow to change which user-defined locale is being edited");
            locName_->setFocus();
        }
        return true;
    }
    for (Coordinate* c : {&lat_, &long_}) {
        if (watched != c->hemi) continue;
        const char* letters = c->latitude ? "NS" : "EW";
        const bool negative = c->hemi->text() == QString(QChar(letters[1]));
        if (page || k == Qt::Key_Return || k == Qt::Key_Enter) {
            Hemisphere_Click(c->hemi);
        } else if (k == letters[0] || k == letters[1]) {
            // N or S (E or W) sets that hemisphere and toggles only when it differs; Qt's letter
            // key codes equal the capital letters.
            if (negative != (k == letters[1])) Hemisphere_Click(c->hemi);
        } else if (k == Qt::Key_Space) {
            // Space goes to the button itself, which clicks it.
            return false;
        } else {
            HowToMessage("Hemisphere Selection", c->latitude
                             ? "Press Enter or the space bar or \"N\" or \"S\" to set the North or South hemisphere"
                             : "Press Enter or the space bar or \"E\" or \"W\" to set the East or West hemisphere");
        }
        return true;
    }

    UpDown* spinner = nullptr;
    bool seconds = false;
    int32_t delta = 0;
    if (CoordinateOf(watched, &spinner, &seconds)) {
        if (seconds)
            delta = shift ? sign : sign * (page ? 100 : 10);
        else
            delta = sign * (page ? 10 : 1);
    } else if (watched == timeZone_) {
        spinner = zoneUpDown_;
        // One half-hour per arrow, 10 half-hours (five hours) per page key.
        delta = sign * (page ? 10 : 1);
    } else if (watched == elevation_) {
        if (page) {
            // One step of the 10 (with Shift the 100) step spinner.
            UpDown* step = elevSteps_[shift ? 1 : 0];
            step->setValue(step->value() + sign);
            return true;
        }
        spinner = elevScroll_;
        delta = sign * (shift ? 10 : 1);
    } else {
        // Other watched widgets, such as the name box, keep their keys.
        return false;
    }
    // Any other key typed in a value box is swallowed after an explanation, since the boxes take
    // no typing.
    if (page || arrow) {
        StepBy(spinner, delta);
    } else {
        HowToMessage("How to make changes",
                     "Use the \"+\" or \"-\" or up/down arrow or page up/down keys to change coordinates, time zone, "
                     "elevation.\r\n\r\nHold down \"Shift\" key to change tenths of arcseconds.");
    }
    return true;
}

bool User::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (HandleKey(watched, static_cast<QKeyEvent*>(event))) return true;
            break;
        case QEvent::FocusIn:
            // Selecting all text on entry lets the value be copied at once.
            if (auto* box = qobject_cast<QLineEdit*>(watched)) SelectAllText(box);
            break;
        case QEvent::MouseButtonRelease:
            if (watched == lat_.label || watched == long_.label) {
                EnterDecimalDegrees(static_cast<QLabel*>(watched));
                return true;
            }
            // Frame clicks clear the zone or the elevation and then pass on to the default
            // handling.
            if (watched == timeZoneFrame_) TimeZoneFrame_Click();
            if (watched == elevationFrame_) ElevationFrame_Click();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void User::keyPressEvent(QKeyEvent* event) {
    // Only the keys the dialog gets itself: those its boxes leave are no one's.
    if (hasFocus() && Windows().timeAstro)
        QCoreApplication::sendEvent(Windows().timeAstro, event);
    else
        QWidget::keyPressEvent(event);
}

void User::closeEvent(QCloseEvent* event) {
    // While the program quits the dialog closes; otherwise closing is turned into the menu toggle,
    // which asks about unsaved edits and hides the frame.
    if (Quitting) {
        event->accept();
        return;
    }
    event->ignore();
    if (mdi_) mdi_->SetUserLoc_Click();
}

User* CreateUserDialog(OrvendalMDI* mdi) {
    User* user = nullptr;
    {
        // Updates are held back while the dialog is built, so loading the saved locale in the
        // constructor does not move the focus.
        const SuspendedUpdates building;
        user = new User(mdi);
    }
    Windows().user = user;
    user->SetCopyLocToolText();
    return user;
}

// ---------------------------------------------------------------------------------------------
// The main window's side
// ---------------------------------------------------------------------------------------------

void OrvendalMDI::SetUserLoc_Click() {
    User* user = Windows().user;
    QAction* item = Item("SetUserLoc");
    if (!user || !item) return;
    // A checked item means the dialog is open and about to close; a Cancel answer to the save
    // question keeps it open.
    if (item->isChecked() && user->isDirty() == kAnswerCancel) return;
    auto* frame = qobject_cast<QMdiSubWindow*>(user->parentWidget());
    // At its full size once open.
    if (ToggleWindow(item, user) && frame) FitUserFrame();
}

void OrvendalMDI::FitUserFrame() {
    auto* frame = Windows().user ? qobject_cast<QMdiSubWindow*>(Windows().user->parentWidget()) : nullptr;
    if (!frame) return;
    // Fitted to the larger of the frame's own size and its normal size hint in each direction.
    placement_->Fit(frame, placement_->OwnSize(frame).expandedTo(placement_->NormalSizeHint(frame)));
}

void OrvendalMDI::SetUserLocCaption(int index, const std::string& name) {
    QAction* item = UserLocItem(index);
    // An ampersand is doubled so the menu shows it instead of taking it as a shortcut mark.
    if (item) item->setText(Q(ElidedLocaleName(name)).replace('&', "&&"));
}

}  // namespace orv
