// The Hebrew window: the displayed day as a Hebrew date (from sunset to sunset), the cycle line
// of its year, and, while the time panel shows its dawn-to-dusk tables, two status bars with the
// day's zmanim and their names. Its Update rebuilds the displayed day's record with its events,
// posts the Torah portion and the eve texts, and names the Hebrew report items. It offers the
// month grid the Hebrew months from Tishrei and owns the Passover, Rosh Hashanah and molad jumps.
#pragma once

#include "hebrew/arithmetic.h"
#include "shell/calendar_window.h"
#include "shell/monthly.h"

class QAction;
class QPushButton;

namespace orv {

class Hebrew;
class StatusPanels;

// The month grid's Hebrew view: the months of the year from Tishrei.
class HebrewView : public WindowView<const Hebrew> {
public:
    using WindowView::WindowView;
    bool MonthNamesTakeYear() const override { return true; }
};

class Hebrew : public CalendarWindow {
    Q_OBJECT
public:
    explicit Hebrew(OrvendalMDI* mdi);
    ~Hebrew() override;

    // Reads the current locale's full name and outside-Israel flag itself.
    void Update() override;
    bool HasSetColor() const override { return false; }
    void InfoBox() override { Info_Click(); }
    // The date label's colours ("HBC", "HFC"): applied at start, saved as shown.
    void LoadPrefs() override;
    void SavePrefs() override;

    void Info_Click();
    void HebrewCycleInfo_Click();
    void DawnDusk_PanelClick(const QString& key);
    // The yerm-era report of a mean lunar phase (degrees) counted from Offset days, or of the
    // traditional molad when Offset is the molad month (Phase then comes back 0).
    void ReportYermEras(int16_t& meanLunarPhase, double offset);

    ValueLabel* hebrewDate() const { return hebrewDate_; }
    // Its measure with the bars' width whether they show or not: hiding them changes only the
    // window's height.
    QSize sizeHint() const override;
    // Its height with the bars, whether they show yet or not.
    std::optional<int> DesignedHeight() const override { return fullHeight_; }

private:
    void ShowZmanim(const HebrewDayRecord& tomorrow);
    void SetFrameHeight(int height);
    QAction* ReportAction(const QString& name) const;

    ValueLabel* hebrewDate_;
    QPushButton* hebrewCycleInfo_;
    QPushButton* info_;
    StatusPanels* dawnDusk_;
    StatusPanels* dawnDuskLegends_;
    HebrewView view_{*this};
    int fullHeight_ = 0;
};

}  // namespace orv
