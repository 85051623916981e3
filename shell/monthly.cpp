#include "shell/monthly.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStandardItemModel>

#include "foundation/checked.h"
#include "foundation/gregorian.h"
#include "foundation/numeric.h"
#include "foundation/preferences_store.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "hebrew/names.h"
#include "platform/platform.h"
#include "shell/fonts.h"
#include "shell/guarded_slot.h"
#include "shell/orvendal_mdi.h"
#include "shell/report_finished.h"
#include "shell/shell_state.h"
#include "shell/time_astro.h"
#include "shell/twips.h"
#include "shell/value_label.h"

namespace orv {
namespace {

constexpr int kDesignHeight = 3500;  // twips: six week rows in the Across layout
constexpr int kYearMin = -100000;
constexpr int kYearMax = 100000;

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// Twips of the grid's design: a weekday name cell in the Down layout, a column in the Across
// layout, the gap between columns, the margins and the gap between two controls of a row.
constexpr int kDownNameWidth = 1040;
constexpr int kAcrossColumnWidth = 476;
constexpr int kAcrossColumnGap = 49;
constexpr int kMargin = 90;
constexpr int kControlGap = 90;
constexpr int kListWidth = 1700;
constexpr int kCellHeight = 255;

template <typename T>
T* MakeControl(QWidget* parent, const char* name, const char* toolTip, int left, int top, int width) {
    auto* control = new T(parent);
    control->setObjectName(name);
    control->setToolTip(toolTip);
    Place(control, left, top, width, 330);
    return control;
}

// The year spinner: each step it takes (an arrow clicked or held, the wheel turned) moves the year
// by one increment, the one the grid set from the modifiers held with that click or turn. A spin
// box of its own accord steps ten increments while Ctrl is held, which it reads from the last key
// or click anywhere in the program.
class YearSpinner : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    void stepBy(int steps) override { QSpinBox::stepBy(steps > 0 ? 1 : steps < 0 ? -1 : 0); }
};

struct EntryInfo {
    const char* name;
    Monthly::Owner owner;
    bool alt;
    const char* toggle;  // the Window-menu item that opens the owner
};
constexpr EntryInfo kEntries[Monthly::EntryCount] = {
    {"Symmetry454", Monthly::SymmetryOwner, false, "SymCal"},
    {"Gregorian", Monthly::GregorianOwner, false, "GregCal"},
    {"ISO", Monthly::GregorianOwner, true, "GregCal"},
    {"Julian", Monthly::JulianOwner, false, "JulianCal"},
    {"Roman", Monthly::JulianOwner, true, "JulianCal"},
    {"Persian", Monthly::PersianOwner, false, "PersianCal"},
    {"Chinese", Monthly::ChineseOwner, false, "OrientCal"},
    {"Hebrew", Monthly::HebrewOwner, false, "HebrewCal"},
    {"Yerm Lunar", Monthly::LunarOwner, false, "LunarWindow"},
};

}  // namespace

void SelectMonthByProgram(QComboBox* list, int index) {
    if (list->currentIndex() == index) return;
    ++IgnoreMonthClicks;
    list->setCurrentIndex(index);
}

// ---- The grid window ------------------------------------------------------------------------

Monthly::Monthly(OrvendalMDI* mdi) : mdi_(mdi) {
    setObjectName("Monthly");
    setWindowTitle("Month");
    // The grid can hold the focus itself, none of its controls chosen: its keys step the day.
    setFocusPolicy(Qt::ClickFocus);
    calendars_ = MakeControl<QComboBox>(this, "Calendars", "Choose the desired calendar", 90, 60, 1700);
    monthNames_ = MakeControl<QComboBox>(this, "MonthNames", "Choose the desired month", 1880, 60, 1700);
    prevMonth_ = MakeControl<QPushButton>(this, "PrevMonth", "Click to go back to the previous month", 90, 480, 400);
    prevMonth_->setText("<");
    thisYear_ = MakeControl<QLineEdit>(
        this, "ThisYear", "Change using  +/-  or up/down arrow  keys, Shift x10, Ctrl x100, both x1000", 580, 480, 900);
    changeByYear_ = MakeControl<YearSpinner>(
        this, "ChangeByYear", "Click to change Year (+Shift=by Decades, +Ctrl=by Centuries, +Ctrl+Shift=by Millennia)",
        1480, 480, 300);
    changeByYear_->setRange(kYearMin, kYearMax);
    nextMonth_ = MakeControl<QPushButton>(this, "NextMonth", "Click to advance to the next month", 1880, 480, 400);
    nextMonth_->setText(">");
    layout_ = MakeControl<QPushButton>(this, "Layout", "Click to change month layout", 2380, 480, 1200);
    // Designed as "Down": the first press, made while loading, sets the Down layout.
    layout_->setText("Down");

    dummySOM_ = new QLineEdit(this);
    dummySOM_->setObjectName("DummySOM");
    Place(dummySOM_, 0, 0, 15, 15);
    QWidget* previous = dummySOM_;
    const QFont cellFont = ProgramFont("Courier New", 10);
    for (int i = 0; i < 42; ++i) {
        auto* cell = new QLineEdit(this);
        cell->setObjectName(QString("Days%1").arg(i));
        cell->setReadOnly(true);
        cell->setAlignment(Qt::AlignCenter);
        cell->setFont(cellFont);
        cell->installEventFilter(this);
        days_[i] = cell;
        looks_[i] = Look::Day;
        SetBlankCell(i);
        setTabOrder(previous, cell);
        previous = cell;
    }
    cellWrites_ = 0;
    dummyEOM_ = new QLineEdit(this);
    dummyEOM_->setObjectName("DummyEOM");
    Place(dummyEOM_, 0, 15, 15, 15);
    setTabOrder(previous, dummyEOM_);
    dummy_ = new QLineEdit(this);
    dummy_->setObjectName("Dummy");
    Place(dummy_, 0, 30, 15, 15);
    for (QLineEdit* sink : {dummySOM_, dummyEOM_, dummy_}) {
        sink->setFrame(false);
        sink->installEventFilter(this);
    }
    for (int i = 0; i < 7; ++i) {
        weekdays_[i] = new QLabel(this);
        weekdays_[i]->setObjectName(QString("Weekdays%1").arg(i));
        weekdays_[i]->installEventFilter(this);
    }
    thisYear_->installEventFilter(this);
    changeByYear_->installEventFilter(this);
    for (QPushButton* button : {prevMonth_, nextMonth_, layout_}) button->installEventFilter(this);

    connect(calendars_, &QComboBox::currentIndexChanged, this, Guarded([this] { Calendars_Click(); }));
    connect(monthNames_, &QComboBox::currentIndexChanged, this, Guarded([this] { MonthNames_Click(); }));
    connect(changeByYear_, &QSpinBox::valueChanged, this, Guarded([this] { ChangeByYear_Change(); }));
    connect(prevMonth_, &QPushButton::clicked, this, Guarded([this] { PrevMonth_Click(); }));
    connect(nextMonth_, &QPushButton::clicked, this, Guarded([this] { NextMonth_Click(); }));
    connect(layout_, &QPushButton::clicked, this, Guarded([this] { Layout_Click(); }));

    designHeight_ = kDesignHeight;
    gridHeightTwips_ = designHeight_ - 400;
    ArrangeGrid();
}

QSize Monthly::sizeHint() const { return {contentWidth_, TwipsToPixels(gridHeightTwips_)}; }

QSize Monthly::minimumSizeHint() const { return sizeHint(); }

void Monthly::ArrangeGrid() {
    // The weekday names are measured in the font they are drawn in: the Down layout's name column
    // is as wide as its longest name, the Across layout's columns as wide as the longest
    // abbreviation, and never narrower than designed.
    int widest = 0;
    for (const QLabel* header : weekdays_)
        widest = std::max(widest, Advance(header->font(), header->text()) + 2 * header->margin() +
                                      QFontMetrics(header->font()).averageCharWidth());
    // A cell is wide enough for the widest text of its view in bold, as the highlighted day shows
    // it, inside the highlight's frame.
    const bool iso = AltCalendar && SelectedCalendar && SelectedCalendar == Views()[GregorianOwner];
    QFont cellFont = iso ? ProgramFont("Microsoft Sans Serif", isAcross() ? 10 : 8) : ProgramFont("Courier New", 10);
    cellFont.setBold(true);
    const int cellText = Advance(cellFont, iso ? "00-0" : "00") +
                         2 * (days_[0]->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, days_[0]) + 2);
    const int cellHeight = TwipsToPixels(kCellHeight);
    int right = 0;
    if (isAcross()) {
        const int column = std::max({TwipsToPixels(kAcrossColumnWidth), widest, cellText});
        const int pitch = column + TwipsToPixels(kAcrossColumnGap);
        const int left = TwipsToPixels(kMargin);
        for (int i = 0; i < 7; ++i) weekdays_[i]->setGeometry(left + pitch * i, TwipsToPixels(920), column, cellHeight);
        for (int i = 0; i < 42; ++i)
            days_[i]->setGeometry(left + pitch * (i % 7), TwipsToPixels(300 * (i / 7) + 1180), column, cellHeight);
        right = left + pitch * 6 + column;
    } else {
        const int nameLeft = TwipsToPixels(10);
        const int nameWidth = std::max(TwipsToPixels(kDownNameWidth), widest);
        // The cells keep their designed distance from the name column.
        const int cellsLeft = nameLeft + nameWidth + TwipsToPixels(1120 - 10 - kDownNameWidth);
        for (int i = 0; i < 7; ++i) weekdays_[i]->setGeometry(nameLeft, TwipsToPixels(300 * i + 960), nameWidth, cellHeight);
        const int cell = std::max(TwipsToPixels(400), cellText);
        const int pitch = cell + TwipsToPixels(50);
        for (int i = 0; i < 42; ++i)
            days_[i]->setGeometry(cellsLeft + pitch * (i / 7), TwipsToPixels(300 * (i % 7) + 920), cell, cellHeight);
        right = cellsLeft + pitch * 5 + cell;
    }

    // The lists side by side on the first row, each as wide as its longest entry.
    const int listTop = TwipsToPixels(60), rowHeight = TwipsToPixels(330);
    int x = TwipsToPixels(kMargin);
    for (QComboBox* list : {calendars_, monthNames_}) {
        // The box the style draws around the longest entry, with a character to spare.
        int longest = 0;
        for (int e = 0; e < list->count(); ++e)
            longest = std::max(longest, Advance(list->font(), list->itemText(e)));
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QSize box = list->style()->sizeFromContents(
            QStyle::CT_ComboBox, &option, QSize(longest + list->fontMetrics().averageCharWidth(), rowHeight), list);
        const int w = std::max(TwipsToPixels(kListWidth), box.width());
        list->setGeometry(x, listTop, w, rowHeight);
        x += w + TwipsToPixels(kControlGap);
    }
    right = std::max({right, x - TwipsToPixels(kControlGap), layout_->geometry().right() + 1});

    const int width = right + TwipsToPixels(kMargin);
    if (width != contentWidth_) {
        contentWidth_ = width;
        updateGeometry();
        FitGridHeight();
    }
}

int Monthly::Advance(const QFont& font, const QString& text) {
    const auto [kept, added] = advances_.try_emplace({font, text}, 0);
    if (added) kept->second = QFontMetrics(font).horizontalAdvance(text);
    return kept->second;
}

Monthly::~Monthly() {
    Hooks().monthlyCalendarsClick = nullptr;
    if (Windows().monthly == this) Windows().monthly = nullptr;
}

std::array<CalendarView*, Monthly::OwnerCount>& Monthly::Views() {
    static std::array<CalendarView*, OwnerCount> views{};
    return views;
}

void Monthly::RegisterView(Owner owner, CalendarView* view) {
    CalendarView* old = Views()[owner];
    Views()[owner] = view;
    auto* grid = dynamic_cast<Monthly*>(Windows().monthly);
    if (!grid) return;
    grid->EnableEntries();
    if (!view) {
        if (grid->SelectedCalendar == old) grid->SelectedCalendar = nullptr;
        return;
    }
    const int entry = grid->calendars_->currentIndex();
    if (entry >= 0 && kEntries[entry].owner == owner) grid->Calendars_Click();
}

void Monthly::EnableEntries() {
    auto* model = qobject_cast<QStandardItemModel*>(calendars_->model());
    if (!model) return;
    for (int i = 0; i < calendars_->count() && i < EntryCount; ++i)
        if (QStandardItem* item = model->item(i)) item->setEnabled(Views()[kEntries[i].owner] != nullptr);
}

bool Monthly::isAcross() const { return layout_->text() == "&Down"; }

ViewDate Monthly::ViewGetDate() {
    if (!SelectedCalendar) return {};
    return AltCalendar ? SelectedCalendar->GetDateAlt() : SelectedCalendar->GetDate();
}

double Monthly::ViewToFixed(int32_t y, int16_t m, int16_t d) {
    return AltCalendar ? SelectedCalendar->ToFixedAlt(y, m, d) : SelectedCalendar->ToFixed(y, m, d);
}

void Monthly::ViewSetMonthNames() {
    if (AltCalendar)
        SelectedCalendar->SetMonthNamesAlt(monthNames_);
    else
        SelectedCalendar->SetMonthNames(monthNames_, MonthlyYear);
}

void Monthly::SetYearRange(int32_t shown) {
    const YearSpan years = SelectedCalendar->Years(AltCalendar);
    const int first = std::min(years.first, shown);
    const int last = std::max(years.last, shown);
    if (first == changeByYear_->minimum() && last == changeByYear_->maximum()) return;
    // A value the new range moves is set again to the year shown right after, which runs the
    // year change handler as the redraw's own change.
    const QSignalBlocker block(changeByYear_);
    changeByYear_->setRange(first, last);
}

void Monthly::Update() {
    if (SuspendUpdates == 0) UpdateMonth();
}

void Monthly::SetLook(int i, Look look) {
    QLineEdit* cell = days_[i];
    QPalette pal = cell->palette();
    QFont font = cell->font();
    switch (look) {
        case Look::Blank:
            pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
            pal.setColor(QPalette::Text, Qt::black);
            font.setBold(false);
            cell->setFrame(false);
            cell->setFocusPolicy(Qt::NoFocus);
            break;
        case Look::Day:
            pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
            pal.setColor(QPalette::Text, Qt::black);
            font.setBold(false);
            cell->setFrame(false);
            cell->setFocusPolicy(Qt::StrongFocus);
            cell->deselect();
            break;
        case Look::Highlighted:
            pal.setColor(QPalette::Base, ToQColor(colors_[0]));
            pal.setColor(QPalette::Text, ToQColor(colors_[1]));
            font.setBold(true);
            cell->setFrame(true);
            cell->setFocusPolicy(Qt::StrongFocus);
            break;
    }
    cell->setPalette(pal);
    cell->setFont(font);
    looks_[i] = look;
}

void Monthly::SetBlankCell(int i) {
    ++cellWrites_;
    days_[i]->setText(QString());
    SetLook(i, Look::Blank);
}

void Monthly::SetDayCell(int i, const QString& text, bool iso) {
    ++cellWrites_;
    if (iso)
        days_[i]->setFont(ProgramFont("Microsoft Sans Serif", isAcross() ? 10 : 8));
    else if (!text.isEmpty())
        days_[i]->setFont(ProgramFont("Courier New", 10));
    days_[i]->setText(text);
    SetLook(i, Look::Day);
}

void Monthly::UnHighlightDay() {
    if (looks_[MonthlyActiveCell] == Look::Highlighted) SetLook(MonthlyActiveCell, Look::Day);
}

void Monthly::Calendars_Click() {
    const int entry = calendars_->currentIndex();
    if (entry < 0 || entry >= EntryCount) return;
    KeepValue("Item", "MC", std::to_string(entry));
    UnHighlightDay();
    AltCalendar = false;
    const EntryInfo& info = kEntries[entry];
    SelectedCalendar = Views()[info.owner];
    AltCalendar = info.alt;
    if (SuspendUpdates == 0 && mdi_ && !mdi_->WindowItemChecked(info.toggle)) mdi_->ClickWindowItem(info.toggle);
    if (SelectedCalendar) colors_ = SelectedCalendar->Colors(AltCalendar);
    QPalette pal = calendars_->palette();
    SetEnabledColor(pal, QPalette::Base, ToQColor(colors_[0]));
    SetEnabledColor(pal, QPalette::Text, ToQColor(colors_[1]));
    for (QWidget* w : std::initializer_list<QWidget*>{calendars_, thisYear_, monthNames_}) w->setPalette(pal);
    {
        const QSignalBlocker block(monthNames_);
        monthNames_->clear();
    }
    MonthlyGridDrawn = false;
    if (!SelectedCalendar) return;  // the owning window has not handed in its view
    const ViewDate d = ViewGetDate();
    MonthlyYear = d.year;
    MonthlyMonth = d.month;
    MonthlyDay = d.day;
    MonthlyDaysInMonth = d.daysInMonth;
    MonthlyFirstColumn = d.column;
    ViewSetMonthNames();
    if (AltCalendar)
        SelectedCalendar->SetDayNamesAlt(dayNames_, dayAbbrevs_);
    else
        SelectedCalendar->SetDayNames(dayNames_, dayAbbrevs_);
    SetWeekdayHeaders();
    UpdateMonth();
}

void Monthly::UpdateMonth() {
    if (SuspendUpdates > 0 || !SelectedCalendar) return;
    // The redraw gives the focus back to the highlighted cell only while the grid is the window
    // the user works in: a window opened meanwhile keeps the focus it took.
    const auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    const auto active = [frame] { return !frame || !frame->mdiArea() || frame->mdiArea()->activeSubWindow() == frame; };
    const bool hadFocus = active() && MonthlyActiveCell >= 0 && days_[MonthlyActiveCell]->hasFocus();
    const ViewDate d = ViewGetDate();
    if (d.month == 0) return;
    ++UpdatingMonth;
    const bool monthChanged = d.month != MonthlyMonth;
    MonthlyMonth = d.month;
    if (d.day > 0) MonthlyDay = d.day;
    thisYear_->setText(QString::number(d.year));
    SetYearRange(d.year);
    changeByYear_->setValue(d.year);
    if (MonthlyYear != d.year) ChangeByYear_Change();  // the new range had already put it there
    UnHighlightDay();
    // The ISO view is always drawn in full.
    const bool iso = AltCalendar && SelectedCalendar == Views()[GregorianOwner];
    if (iso) MonthlyGridDrawn = false;
    if (d.daysInMonth == MonthlyDaysInMonth && !monthChanged && d.column == MonthlyFirstColumn && MonthlyGridDrawn) {
        SelectMonthByProgram(monthNames_, MonthlyMonth - 1);
    } else {
        SelectMonthByProgram(monthNames_, d.month - 1);
        int16_t l0 = MonthlyDaysInMonth;
        MonthlyDaysInMonth = d.daysInMonth;
        if (d.column == MonthlyFirstColumn && MonthlyGridDrawn) {
            if (l0 == 0) l0 = 1;
            for (int day = d.daysInMonth + 1; day <= l0; ++day) SetBlankCell(day - 1 + d.column);
            for (int day = l0 + 1; day <= d.daysInMonth; ++day)
                SetDayCell(day - 1 + d.column, QString::number(day), false);
        } else {
            for (int i = 0; i < d.column; ++i) SetBlankCell(i);
            for (int i = d.column; i < d.column + d.daysInMonth && i < 42; ++i)
                SetDayCell(i,
                           iso ? QString::fromStdString(ISOCellText(i, d.month))
                               : QString::number(i - d.column + 1),
                           iso);
            for (int i = d.column + d.daysInMonth; i < 42; ++i) SetBlankCell(i);
            MonthlyFirstColumn = d.column;
        }
        FitGridHeight();
    }
    MonthlyDay = d.day;
    MonthlyActiveCell = static_cast<int16_t>(std::clamp(d.day - 1 + MonthlyFirstColumn, 0, 41));
    SetLook(MonthlyActiveCell, Look::Highlighted);
    MonthlyGridDrawn = true;
    IgnoreMonthClicks = 0;
    --UpdatingMonth;
    // The month list may have been refilled with other names.
    ArrangeGrid();
    if (hadFocus && active()) SetFocusOnActiveCell();
}

void Monthly::FitGridHeight() {
    std::array<bool, 42> blank{};
    for (int i = 0; i < 42; ++i) blank[i] = looks_[i] == Look::Blank;
    gridHeightTwips_ = FitGridHeightTwips(designHeight_, isAcross(), blank);
    // The frame takes the grid's size (its height follows the weeks shown, its width the names),
    // as the main window fits every frame to its window; one the user sized changes by as much.
    // The frame measures its window through its layout, which keeps the grid's former measure
    // until told that it changed.
    updateGeometry();
    if (mdi_ && qobject_cast<QMdiSubWindow*>(parentWidget()))
        mdi_->FitFrame(this);
    else
        resize(sizeHint());
}

void Monthly::Layout_Click() {
    const bool toDown = layout_->text() != "&Across";
    UnHighlightDay();
    // The headers and cells take their places in SetWeekdayHeaders, once the names they show are
    // known.
    layout_->setText(toDown ? "&Across" : "&Down");
    for (QLabel* header : weekdays_) header->setAlignment(toDown ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignCenter);
    SetWeekdayHeaders();
    KeepValue("Item", "AD", layout_->text().toStdString());
    FitGridHeight();
    if (MonthlyGridDrawn) SetLook(MonthlyActiveCell, Look::Highlighted);
    if (isVisible()) SetFocusOnActiveCell();
}

void Monthly::SetWeekdayHeaders() {
    const bool across = layout_->text() != "&Across";
    for (int i = 0; i < 7; ++i) {
        const QString full = QString::fromStdString(dayNames_[i]);
        const QString abbrev = QString::fromStdString(dayAbbrevs_[i]);
        if (across) {
            weekdays_[i]->setText(abbrev);
            weekdays_[i]->setToolTip(full != abbrev ? full : QString());
        } else {
            weekdays_[i]->setText(full);
            weekdays_[i]->setToolTip(QString());
        }
        // The Hebrew view names each weekday's planet too.
        if (SelectedCalendar && SelectedCalendar == Views()[HebrewOwner]) {
            const QString planet = QString::fromStdString(WeekdayPlanets[static_cast<size_t>(i)]);
            weekdays_[i]->setToolTip(across ? weekdays_[i]->toolTip() + " (" + planet + ")" : planet);
        }
    }
    ArrangeGrid();
}

void Monthly::SetFocusOnActiveCell() {
    const bool reportShown = Windows().reportFinished && Windows().reportFinished->isVisible();
    if (!isVisible() || reportShown) return;
    focusing_ = true;
    days_[MonthlyActiveCell]->setFocus(Qt::OtherFocusReason);
    days_[MonthlyActiveCell]->selectAll();
    focusing_ = false;
}

QLineEdit* Monthly::ActiveCell() const {
    return MonthlyGridDrawn && looks_[MonthlyActiveCell] == Look::Highlighted ? days_[MonthlyActiveCell] : nullptr;
}

void Monthly::ChangeCalendarName(int32_t item, const std::string& newName) {
    if (item < 0 || item >= calendars_->count()) return;
    const QString name = QString::fromStdString(newName);
    if (calendars_->itemText(item).isEmpty() || calendars_->itemText(item) == name) return;
    calendars_->setItemText(item, name);
    ArrangeGrid();
    if (calendars_->currentIndex() == item) Calendars_Click();
}

void Monthly::InitCalendars(bool selectFirst) {
    {
        const QSignalBlocker block(calendars_);
        calendars_->clear();
        for (const EntryInfo& e : kEntries) calendars_->addItem(e.name);
        calendars_->setCurrentIndex(-1);
    }
    EnableEntries();
    if (selectFirst) {
        calendars_->setCurrentIndex(SymmetryEntry);
        SelectedCalendar = Views()[SymmetryOwner];
    }
    Layout_Click();
}

void Monthly::closeEvent(QCloseEvent* event) {
    if (Quitting) {
        event->accept();
        return;
    }
    event->ignore();
    if (mdi_) mdi_->CalendarMonth_Click();
}

}  // namespace orv
