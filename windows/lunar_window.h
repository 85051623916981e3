// The lunar panel: the Moon's age, position, distance, phase and declination, the lunation number
// in the chosen numbering and the Yerm date of the displayed moment; it posts the day's lunar and
// Yerm events, offers the month grid the Yerm calendar, runs the Yerm jumps and writes the lunar
// and solar events reports. The computations live in lunar/lunar_panel, lunar/yerm and
// lunar/astro_events (namespace orv::lunar); this class only shows and copies them.
#pragma once

#include <optional>

#include <string>

#include "shell/calendar_window.h"
#include "shell/monthly.h"

class QPushButton;

namespace orv {

class Lunar;

namespace lunar {
struct YermEraRecord;
}

// The month grid's Yerm view: yerms as years, "Month 1 of 17" as months, Monday first.
// Its colours are those of the window's Yerm date label.
class YermView : public WindowView<Lunar> {
public:
    using WindowView::WindowView;
    // A fixed-cycle Yerm day runs from noon to noon: the click keeps the time inside it.
    double ClickMoment(double dayStart, double moment) override;
    bool MonthNamesTakeYear() const override { return true; }
};

class Lunar : public CalendarWindow {
    Q_OBJECT
public:
    explicit Lunar(OrvendalMDI* mdi);
    ~Lunar() override;

    // Unlike the other windows' Update, it runs while SuspendUpdates is raised too.
    void Update() override;
    // Posts one lunar event (types of lunar::LunarEventType); UTmoment: EventMoment is universal time.
    void LunarEvent(double eventMoment, int32_t eventType, bool utMoment = false);
    void SetLunarPhaseTooltip();
    void SetColor(int32_t theColor, bool background) override;
    void InfoBox() override { InfoYLC_Click(); }
    void LoadPrefs() override;
    void SavePrefs() override;

    void InfoYLC_Click();

    ValueLabel* ylcDate() const { return ylcDate_; }
    ValueLabel* moonPhase() const { return moonPhase_; }

protected:
    // The lunar panel leaves the main window's colour items as they are when it becomes active.
    bool event(QEvent* event) override;

private:
    friend WindowView<Lunar>;

    bool Phase180() const;
    // Retitles the Yerm controls and the main window's Yerm items for the kind of calendar in use.
    void ApplyYermTitles(const lunar::YermEraRecord& record);
    ValueLabel* AddCaption(const char* name, const char* text, const char* toolTip, ValueLabel* value);

    QPushButton* infoYLC_;
    ValueLabel* lunationConvention_;
    ValueLabel* lunationNumber_;
    ValueLabel* moonAge_;
    ValueLabel* moonDeclination_;
    ValueLabel* moonDistance_;
    ValueLabel* moonLatitude_;
    ValueLabel* moonLongitude_;
    ValueLabel* moonPhase_;
    ValueLabel* ylcDate_;
    YermView view_{*this};
    // The month grid's years last found and what they were counted from: the era system, the day
    // numbering and the era whose yerm numbers the grid shows (a progressive era file is walked
    // era by era).
    YearSpan gridYears_;
    std::string gridYearsPath_;
    std::optional<std::array<double, 4>> gridYearsKey_;
    std::string gridName_;
};

}  // namespace orv
