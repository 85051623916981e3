// The Julian and Roman window: the displayed day as a Julian or Revised Julian date, as a Roman
// date counted to the Kalends, Nones or Ides, with the dominical letters of its year and its
// Olympiad. Its Update posts the day's Orthodox observances and Roman reference days; it offers
// the month grid a Julian and a Roman view, and its two check boxes switch the Revised Julian
// rule and AUC years for every Julian text of the program.
#pragma once

#include "shell/calendar_window.h"
#include "shell/monthly.h"
#include "solar/julian.h"

class QCheckBox;
class QPushButton;

namespace orv {

class Julian;

// The month grid's Julian view (English month names, the window's rule) and, as the
// alternative, the Roman view (Latin names, the classic rule).
using JulianView = WindowViewWithAlt<Julian>;

class Julian : public CalendarWindow {
    Q_OBJECT
public:
    explicit Julian(OrvendalMDI* mdi);
    ~Julian() override;

    void Update() override;
    void SetColor(int32_t theColor, bool background) override;
    void InfoBox() override { Info_Click(); }
    void LoadPrefs() override;
    void SavePrefs() override;

    // The Olympiad tooltips for the cycles the displayed year belongs to.
    void SetOSY();
    // The AUC box's tooltip for YearRomeFounded.
    void SetAUC();
    void Info_Click();
    void Revise_Click();
    void UseAUC_Click();

    QCheckBox* revise() const { return revise_; }
    QCheckBox* useAUC() const { return useAUC_; }
    ValueLabel* theJulianDate() const { return theJulianDate_; }
    ValueLabel* theRomanDate() const { return theRomanDate_; }

    // The displayed day's records, as the last Update left them (GetDate may renew the first).
    JulianRecord CurrentJulianDate;
    RomanRecord CurrentRomanDate;
    OlympiadRecord CurrentOlympiad;

private:
    void CopyOlympiad(const ValueLabel* cycle, const ValueLabel* year);
    // Keeps the two date labels as wide as the widest dates of the Julian year, so that the window
    // keeps its width from day to day.
    void ReserveDateWidths(int32_t year);

    ValueLabel* theJulianDate_;
    ValueLabel* theRomanDate_;
    ValueLabel* dominical_;
    ValueLabel* olympiadLabel_;
    ValueLabel* olympiadCycleDecimal_;
    ValueLabel* olympiadYearDecimal_;
    ValueLabel* olympiadCycleRoman_;
    ValueLabel* olympiadYearRoman_;
    QCheckBox* revise_;
    QCheckBox* useAUC_;
    QPushButton* info_;
    JulianView view_{*this};
    bool olympiadTipsSet_ = false;
    int32_t olympiadTipStart_ = 0;
    std::string reservedFor_;  // the year and options the date widths were reserved for
};

}  // namespace orv
