// The Gregorian and ISO window: the displayed day as a proleptic Gregorian date with its day of
// the year, dominical letters and place in the 400-year cycle, and as an ISO week date. Its Update
// posts the day's holidays, movable feasts and ISO events; it offers the month grid the Gregorian
// months and the ISO weeks in groups of four, and is the colour source of both views.
#pragma once

#include <optional>

#include "shell/calendar_window.h"
#include "shell/monthly.h"

class QPushButton;

namespace orv {

class Gregorian;

// The month grid's Gregorian view and, as the alternative, the ISO view (Monday first).
// Its colours are those of the window's Gregorian date label, or of its ISO date label for the ISO
// view.
using GregorianView = WindowViewWithAlt<const Gregorian>;

class Gregorian : public CalendarWindow {
    Q_OBJECT
public:
    explicit Gregorian(OrvendalMDI* mdi);
    ~Gregorian() override;

    void Update() override;
    void SetColor(int32_t theColor, bool background) override;
    void InfoBox() override { InfoGreg_Click(); }
    void LoadPrefs() override;
    void SavePrefs() override;

    void InfoGreg_Click();
    void isoInfo_Click();
    // Dominical letters of the year, remembered for the last year asked.
    std::string DominicalLetters(int32_t year);

    ValueLabel* gregorianDate() const { return gregorianDate_; }
    ValueLabel* theISOdate() const { return theISOdate_; }

private:
    void GregCycleInfo_Click();
    // Keeps the date labels as wide as the widest date of the year, so that the window keeps its
    // width from day to day.
    void ReserveDateWidths(int32_t year);

    ValueLabel* gregorianDate_;
    ValueLabel* dayNumInGregYear_;
    ValueLabel* dominical_;
    ValueLabel* gregCycleInfo_;
    ValueLabel* theISOdate_;
    ValueLabel* isoOrdinalDay_;
    QPushButton* infoGreg_;
    QPushButton* isoInfo_;
    GregorianView view_{*this};
    int32_t dominicalYear_ = 0;
    bool dominicalKnown_ = false;
    std::optional<int32_t> reservedYear_;
    std::string dominicalLetters_;
};

}  // namespace orv
