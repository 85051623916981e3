// The month grid: one month of a calendar view as 42 day cells under seven weekday headers, with
// a calendar list, a month list, a year box with its spinner, previous/next month buttons and a
// layout button. It knows no calendar: every date comes from the CalendarView of the chosen view.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <array>
#include <map>
#include <utility>
#include <string>

#include "foundation/month_grid.h"
#include "shell/window_registry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace orv {

class OrvendalMDI;

// The first and last year of a calendar view that hold a day the program supports.
struct YearSpan {
    int32_t first = 0;
    int32_t last = 0;
};

// What a calendar window offers the month grid. Views without an alternative keep the default
// Alt operations, which the grid never calls for them.
class CalendarView {
public:
    virtual ~CalendarView() = default;
    // The date of CurrentMoment in the view; month 0 when it has none.
    virtual ViewDate GetDate() = 0;
    // The moment at which that day begins; a day past the end of the month runs on into the next.
    virtual double ToFixed(int32_t year, int16_t month, int16_t day) = 0;
    // Puts the month names of the year into the list; may select the current month through
    // SelectMonthByProgram. Views whose month count depends on the year empty the list themselves.
    virtual void SetMonthNames(QComboBox* list, int32_t year) = 0;
    virtual bool MonthNamesTakeYear() const { return false; }
    virtual void SetDayNames(std::array<std::string, 7>& full, std::array<std::string, 7>& abbrev) = 0;
    // Where a click on a day goes, from ToFixed's moment of that day: the day at Moment's time of
    // day. A view whose days do not begin at midnight keeps that time inside the day clicked.
    virtual double ClickMoment(double dayStart, double moment);
    virtual ViewDate GetDateAlt() { return {}; }
    virtual double ToFixedAlt(int32_t, int16_t, int16_t) { return 0; }
    virtual void SetMonthNamesAlt(QComboBox*) {}
    virtual void SetDayNamesAlt(std::array<std::string, 7>&, std::array<std::string, 7>&) {}
    // The years of the view (of its alternative with Alt) that hold a day from MinFixedDay to
    // MaxFixedDay, in the numbering GetDate gives: the grid's year spinner goes no further, so no
    // page asks the calendar for a year its arithmetic does not reach.
    virtual YearSpan Years(bool alt) = 0;
    // Background and text colour (red + 256 green + 65536 blue) of the view's date label.
    virtual std::array<int32_t, 2> Colors(bool alt) const = 0;
};

// The month grid's view of a calendar window: the window's records give its dates and its date
// label the view's colours. The window's own file defines these members for its Window, as
//     template <>
//     ViewDate WindowView<const Hebrew>::GetDate() { ... }
// and a view with more to it (an alternative, a month list that takes the year) derives from this.
template <class Window>
class WindowView : public CalendarView {
public:
    explicit WindowView(Window& window) : window_(window) {}
    ViewDate GetDate() override;
    double ToFixed(int32_t year, int16_t month, int16_t day) override;
    void SetMonthNames(QComboBox* list, int32_t year) override;
    void SetDayNames(std::array<std::string, 7>& full, std::array<std::string, 7>& abbrev) override;
    YearSpan Years(bool alt) override;
    std::array<int32_t, 2> Colors(bool alt) const override;

protected:
    Window& window_;
};

// A window's view with an alternative view of the same days (the ISO weeks of the Gregorian
// window, the Roman dates of the Julian one); defined like WindowView's members.
template <class Window>
class WindowViewWithAlt : public WindowView<Window> {
public:
    using WindowView<Window>::WindowView;
    ViewDate GetDateAlt() override;
    double ToFixedAlt(int32_t year, int16_t month, int16_t day) override;
    void SetMonthNamesAlt(QComboBox* list) override;
    void SetDayNamesAlt(std::array<std::string, 7>& full, std::array<std::string, 7>& abbrev) override;
};

// Selects entry `index` of a month list as the program, counting the selection in
// IgnoreMonthClicks when it changes the selection (so the list's handler skips it).
void SelectMonthByProgram(QComboBox* list, int index);

class Monthly : public QWidget, public RefreshedWindow {
    Q_OBJECT
public:
    // The nine views of the calendar list, in list order.
    enum Entry { SymmetryEntry, GregorianEntry, ISOEntry, JulianEntry, RomanEntry, PersianEntry, ChineseEntry,
                 HebrewEntry, YermEntry, EntryCount };
    // The calendar windows that own views.
    enum Owner { SymmetryOwner, GregorianOwner, JulianOwner, PersianOwner, ChineseOwner, HebrewOwner,
                 LunarOwner, OwnerCount };

    explicit Monthly(OrvendalMDI* mdi);
    ~Monthly() override;
    // A calendar window hands the grid its view when it is created, before or after the grid
    // (nullptr withdraws it). The calendar list offers only the entries whose view exists.
    static void RegisterView(Owner owner, CalendarView* view);

    void Update() override;
    void UpdateMonth();
    void Calendars_Click();
    void ChangeCalendarName(int32_t item, const std::string& newName);
    void InitCalendars(bool selectFirst = false);
    void Layout_Click();
    void PrevMonth_Click();
    void NextMonth_Click();
    void UnHighlightDay();
    void SetFocusOnActiveCell();
    // The displayed day's cell; nothing before a month is drawn.
    QLineEdit* ActiveCell() const;
    // Navigation handlers.
    void Days_Click(int index);
    void GoToGridDate();
    void MonthNames_Click();
    void ChangeByYear_Change();
    void ThisYear_KeyDown(int keyCode, bool shift, bool ctrl);
    void SetYearIncrement(bool shift, bool ctrl);
    void Days_KeyDown(int index, int keyCode, Qt::KeyboardModifiers modifiers);
    void DummySOM_GotFocus();
    void DummyEOM_GotFocus();

    CalendarView* SelectedCalendar = nullptr;
    bool AltCalendar = false;

    // Controls and state tests read.
    QComboBox* calendars() const { return calendars_; }
    QComboBox* monthNames() const { return monthNames_; }
    QSpinBox* changeByYear() const { return changeByYear_; }
    QLineEdit* thisYear() const { return thisYear_; }
    QPushButton* layoutButton() const { return layout_; }
    QLineEdit* day(int i) const { return days_[i]; }
    QLabel* weekday(int i) const { return weekdays_[i]; }
    bool isBlank(int i) const { return looks_[i] == Look::Blank; }
    bool isHighlighted(int i) const { return looks_[i] == Look::Highlighted; }
    bool isAcross() const;
    int gridHeightTwips() const { return gridHeightTwips_; }
    int cellWrites() const { return cellWrites_; }  // cells rewritten since construction
    // The size the grid's controls take: the frame fits it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    enum class Look { Blank, Day, Highlighted };
    ViewDate ViewGetDate();
    double ViewToFixed(int32_t y, int16_t m, int16_t d);
    void ViewSetMonthNames();
    // Bounds the year spinner by the view's years, widened to hold Shown (the year on display).
    void SetYearRange(int32_t shown);
    // Paging from the first or the last year of the view (Direction -1 or +1): on to the nearer
    // supported limit, where the refresh stops the moment with a beep.
    bool PageBeyondYears(int direction);
    void SetWeekdayHeaders();
    void FitGridHeight();
    // Places the weekday headers, the cells and the lists for the names they show.
    void ArrangeGrid();
    // Text's advance in Font. The grid is arranged again whenever a name it shows may have
    // changed, mostly with the same names in the same fonts; each is measured once.
    int Advance(const QFont& font, const QString& text);
    void SetLook(int i, Look look);
    void SetDayCell(int i, const QString& text, bool iso);
    void SetBlankCell(int i);
    void StepDays(double days);
    void EnableEntries();
    static std::array<CalendarView*, OwnerCount>& Views();

    OrvendalMDI* mdi_;
    std::array<int32_t, 2> colors_{0xFFFFFF, 0};
    QComboBox* calendars_ = nullptr;
    QComboBox* monthNames_ = nullptr;
    QLineEdit* thisYear_ = nullptr;
    QSpinBox* changeByYear_ = nullptr;
    QPushButton* prevMonth_ = nullptr;
    QPushButton* nextMonth_ = nullptr;
    QPushButton* layout_ = nullptr;
    std::array<QLineEdit*, 42> days_{};
    std::array<QLabel*, 7> weekdays_{};
    std::array<Look, 42> looks_{};
    QLineEdit* dummySOM_ = nullptr;
    QLineEdit* dummyEOM_ = nullptr;
    QLineEdit* dummy_ = nullptr;
    std::array<std::string, 7> dayNames_;
    std::array<std::string, 7> dayAbbrevs_;
    int16_t UpdatingMonth = 0;
    int designHeight_ = 0;  // twips
    int gridHeightTwips_ = 0;
    int contentWidth_ = 0;  // pixels
    std::map<std::pair<QFont, QString>, int> advances_;
    int cellWrites_ = 0;
    bool focusing_ = false;  // the grid itself is moving the focus
    bool typedTab_ = false;  // a Tab or Shift+Tab the user typed is moving the focus
};

// Creates the month grid, places it hidden in the main window and enters it in the window registry.
Monthly* CreateMonthGrid(OrvendalMDI* mdi);

}  // namespace orv
