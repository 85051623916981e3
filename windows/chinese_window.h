// The oriental window: the displayed moment as a Chinese, Japanese, Korean or Vietnamese
// lunisolar date (one variant at a time) with its era and Western years, 60-year cycle,
// stem-branch names, leap indications, solar terms and the Sun's longitude at the zone's
// midnight. It posts the day's oriental events, offers the month grid the oriental months (a leap
// month after the month it repeats), keeps its colours per variant, renames the main window's
// variant items, jumps to the previous or next New Year and writes the year-events report.
#pragma once

#include <optional>

#include "lunar/oriental.h"
#include "shell/calendar_window.h"
#include "shell/monthly.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace orv {

class Chinese;

// The month grid's oriental view.
class OrientView : public WindowView<Chinese> {
public:
    using WindowView::WindowView;
    bool MonthNamesTakeYear() const override { return true; }
};

class Chinese : public CalendarWindow {
    Q_OBJECT
public:
    explicit Chinese(OrvendalMDI* mdi);
    ~Chinese() override;

    void Update() override;
    void SetColor(int32_t theColor, bool background) override;
    void LoadPrefs() override;
    void SavePrefs() override;

    // Applies the variant chosen in the list.
    void CalChoice_Click();
    void UseEnglish_Click();
    // Moves CurrentMoment to the next (+1) or previous (-1) New Year.
    void JumpNewYear(int16_t plusOrMinus);
    // The year-events report: 0 without the sexagenary day, 1 with its numbers, -1 with names too.
    void ReportEvents(int16_t with60dayCycle);

    // The record of the day last shown (or last asked for by the month grid).
    oriental::OrientRecord& record() { return record_; }
    ValueLabel* theOrientDate() const { return theOrientDate_; }
    QComboBox* calChoice() const { return calChoice_; }
    QCheckBox* useEnglish() const { return useEnglish_; }

private:
    friend WindowView<Chinese>;

    void SetOrientCaptions();
    void SetLeapBox(QCheckBox* box, bool value);
    void CopyMidnightLongitude();

    oriental::OrientRecord record_;
    double lastZoneShown_ = 0;
    std::string reservedFor_;  // the year and names the date widths were reserved for
    QComboBox* calChoice_;
    QCheckBox* useEnglish_;
    ValueLabel* theOrientDate_;
    ValueLabel* orientalYear_;
    ValueLabel* westYear_;
    QLabel* cycleLabel_;
    ValueLabel* orientalCycle_;
    ValueLabel* sexDayLabel_;
    ValueLabel* sexDay_;
    QCheckBox* leapYear_;
    QCheckBox* leapSui_;
    QCheckBox* leapMonth_;
    ValueLabel* solarTerms_;
    ValueLabel* timeZoneLabel_;
    ValueLabel* sLatMidnight_;
    OrientView view_{*this};
    // The month grid's years last found, for the limits and the variant they were found under:
    // each takes a year's new moons and solar terms.
    YearSpan gridYears_;
    std::optional<std::array<double, 3>> gridYearsKey_;
};

}  // namespace orv
