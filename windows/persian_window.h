// The Persian window: the displayed day as a date of the astronomical Persian calendar with its
// weekday and a read-only leap-year box. Its Update posts the day's Persian festivals and the
// moment of the spring equinox; it offers the month grid the Persian months, Shanbeh first.
#pragma once

#include <optional>

#include "shell/calendar_window.h"
#include "shell/monthly.h"
#include "solar/persian.h"

class QCheckBox;
class QPushButton;

namespace orv {

class Persian;

// The month grid's Persian view: twelve months, the columns from Shanbeh (Saturday) on.
// Its colours are those of the window's date label.
using PersianView = WindowView<Persian>;

class Persian : public CalendarWindow {
    Q_OBJECT
public:
    explicit Persian(OrvendalMDI* mdi);
    ~Persian() override;

    void Update() override;
    // Picks change only the date label: the window spreads no colour to others.
    bool HasSetColor() const override { return false; }
    void SetColor(int32_t theColor, bool background) override;
    void LoadPrefs() override;
    void SavePrefs() override;

    void Info_Click();
    void LeapCheckbox_Click();
    // The day record, renewed (without events) when it does not hold the displayed day.
    const persian::PersianRecord& DayRecord();

    ValueLabel* thePersianDate() const { return thePersianDate_; }

private:
    friend WindowView<Persian>;

    // Keeps the record with the day numbering and Delta T setting it was made under.
    void Keep(persian::PersianRecord record);

    ValueLabel* thePersianDate_;
    std::optional<int32_t> reservedYear_;  // the year the date width was reserved for
    QCheckBox* leapCheckbox_;
    QPushButton* info_;
    PersianView view_{*this};
    // The month grid's years last found, for the limits and the Delta T setting they were found
    // under: each takes a search for the astronomical New Year.
    YearSpan gridYears_;
    std::optional<std::array<double, 3>> gridYearsKey_;
    persian::PersianRecord record_;
    bool recordKept_ = false;
    double recordEpoch_ = 0;
    bool recordDeltaTOff_ = false;
};

}  // namespace orv
