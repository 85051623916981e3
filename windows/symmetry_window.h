// The Symmetry454 / Symmetry010 window: the displayed day as a Symmetry date with its place in
// the year, quarter and month, its leap cycle and the calendar's mean year, and the controls that
// choose the leap rule, the start weekday, the layout, the quarter structure and the experimental
// settings. Its Update posts the day's Symmetry observances; it offers the month grid the
// Symmetry months.
#pragma once

#include <string>

#include "shell/calendar_window.h"
#include "shell/monthly.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace orv {

class Symmetry;

// The month grid's Symmetry view: the start weekday first, twelve months or thirteen when a leap
// year's leap week stands alone.
class SymmetryView : public WindowView<const Symmetry> {
public:
    using WindowView::WindowView;
    bool MonthNamesTakeYear() const override { return true; }
};

class Symmetry : public CalendarWindow {
    Q_OBJECT
public:
    explicit Symmetry(OrvendalMDI* mdi);
    ~Symmetry() override;

    void Update() override;
    void SetColor(int32_t theColor, bool background) override;
    void InfoBox() override { InfoSymCal_Click(); }
    void LoadPrefs() override;
    void SavePrefs() override;

    // Renames the calendar in the title, the menus and the month grid, then refreshes.
    void SetSymTitle();
    void InfoSymCal_Click();
    void InfoLeapRule_Click();
    void SymMonths_Click();
    void SymSoupMix_Click();
    void SymStartOn_Click(int index);
    void LeapChoice_Click(int index);
    void Layout_Click(bool weeksPerMonth);
    void MeanYear_Click();
    void SymCycleInfo_Click();
    void SymStatusGrid_Click(int row);
    // Puts the model's leap-rule list, start weekday, layout and Experiment box into the controls.
    void ShowControls();
    void ShowMeanYear();

    ValueLabel* symmetryDateBox() const { return symmetryDateBox_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A click on the window's own background opens the information box; a double-click is only
    // the click it starts with.
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void QuarterStructureSet(const std::string& oldStructure);
    void RefreshMonthGrid(bool monthCountMayChange);
    void ReportSymLeap();
    // Widens the status grid's columns and rows to their texts and the grid to its cells.
    void FitStatusGrid();

    ValueLabel* symmetryDateBox_;
    ValueLabel* symCycleInfo_;
    QTableWidget* symStatusGrid_;
    ValueLabel* fixedMeanYear_;
    QLabel* meanYearLabel_;
    QCheckBox* leapCheckbox_;
    QComboBox* leapChoice_;
    QPushButton* infoLeapRule_;
    QComboBox* symStartOn_;
    QLabel* startOnLabel_;
    QGroupBox* symMonths_;
    QRadioButton* zur454_;
    QRadioButton* sym010_;
    QPushButton* infoSymCal_;
    QCheckBox* symSoupMix_;
    SymmetryView view_{*this};
    bool showing_ = false;  // the controls are being set by the program
    bool doubleClicked_ = false;  // the next release ends a double-click
    // The leap rule and quarter structure that the kept "SymLeap" and "SymQS" texts stand for: as
    // read at start-up (a text this version does not know stands for the rule or structure it fell
    // back to), then as last saved.
    std::string keptRule_ = "52/293";
    std::string keptStructure_ = "SLS";
};

}  // namespace orv
