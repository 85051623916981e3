/*
 * Defines the shared shell variables declared in shell_state.h, each value-initialized to zero,
 * false or empty, and ResetShellState, which sets every one back to its start-up value.
 */
#include "shell/shell_state.h"

namespace orv {

bool Quitting{};

int32_t MonthlyYear{};
int16_t MonthlyMonth{};
int16_t MonthlyDay{};
int16_t MonthlyDaysInMonth{};
int16_t MonthlyFirstColumn{};
int16_t MonthlyActiveCell{};
bool MonthlyGridDrawn{};
int16_t IgnoreMonthClicks{};

int32_t LastJump{};
double LastJumpBy{};
int32_t FixedDayOption{};
int32_t LunationOption{};
int32_t EpochLunationNumber{};
double StepSize{};
int32_t StepIndex{};
std::string CalendaristsAddress{};
std::string TimeZonesAddress{};

std::array<Location, 31> UserLocales;
int16_t UserLocNumber{};
std::string SavedLocaleName;
int32_t SavedUserLocNumber{};
int16_t FullHeight{};

void ResetShellState() {
    Quitting = false;

    MonthlyYear = 0;
    MonthlyMonth = 0;
    MonthlyDay = 0;
    MonthlyDaysInMonth = 0;
    MonthlyFirstColumn = 0;
    MonthlyActiveCell = 0;
    MonthlyGridDrawn = false;
    IgnoreMonthClicks = 0;

    LastJump = 0;
    LastJumpBy = 0;
    FixedDayOption = 0;
    LunationOption = 0;
    EpochLunationNumber = 0;
    StepSize = 0;
    StepIndex = 0;
    // The Links addresses go back to the header's default pages, not to empty strings.
    CalendaristsAddress = kDefaultCalendaristsAddress;
    TimeZonesAddress = kDefaultTimeZonesAddress;

    UserLocales.fill(Location{});
    UserLocNumber = 0;
    SavedLocaleName.clear();
    // Unlike the other counters this starts at 1, the first usable index of UserLocales, not 0.
    SavedUserLocNumber = 1;
    FullHeight = 0;
}

}  // namespace orv
