// The program under a comma-decimal system locale (a German desktop) shows and writes exactly
// what it shows and writes under the C locale: the time panel's values, its dawn-to-dusk table,
// a typed day number with a fraction, and a twilight report as comma-separated values.
#include <QLabel>
#include <QLineEdit>

#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "almanac/startup_state.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "shell/application.h"
#include "shell/orvendal_mdi.h"
#include "shell/status_panels.h"
#include "shell/time_astro.h"
#include "shell/window_registry.h"
#include "support/comma_locale.h"
#include "ui_test_support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// What one start shows and writes.
struct Seen {
    std::vector<std::string> texts;  // "name=text" of every label of the time panel, the table's panels
    double typedMoment = 0;          // the moment after typing a day number with a fraction
    std::string csv;                 // the twilight report of the displayed month
};

Seen StartAndLook(const fs::path& csvPath) {
    ResetSharedState();
    ScopedScriptedPlatform platform;
    platform->clock = {2024, 6, 21, 12, 0, 0, 0};
    Seen seen;
    {
        Application app;
        app.Start();
        TimeAstro* panel = Windows().timeAstro;
        for (const QLabel* label : panel->findChildren<QLabel*>())
            if (!label->objectName().isEmpty())
                seen.texts.push_back(label->objectName().toStdString() + "=" + label->text().toStdString());
        for (int i = 0; i < panel->dawnDusk()->count(); ++i)
            seen.texts.push_back(panel->dawnDusk()->text(panel->dawnDusk()->key(i)).toStdString());

        platform->saveAsAnswers.push_back(SaveAsAnswer{csvPath.string(), 0});
        {
            const testing::FinishedReports finished;
            Windows().mdi->ReportItem("AstroMonth")->trigger();
        }
        seen.csv = testing::ReadAll(csvPath);
        fs::remove(csvPath);

        panel->fixedDayNum()->setText("739058.75");
        panel->FixedDayNum_LostFocus();
        seen.typedMoment = CurrentMoment;
    }
    ResetSharedState();
    return seen;
}

TEST(AnyLocaleUiTest, ACommaDecimalLocaleShowsAndWritesWhatTheCLocaleDoes) {
    const fs::path csv = fs::temp_directory_path() / ("orv_any_locale_" + std::to_string(::getpid()) + ".csv");
    std::string before = "C";
    if (const char* now = std::setlocale(LC_ALL, nullptr)) before = now;
    std::setlocale(LC_ALL, "C");
    const Seen underC = StartAndLook(csv);
    std::setlocale(LC_ALL, before.c_str());

    testing::CommaDecimalLocale comma;
    ASSERT_TRUE(comma.ok()) << "no comma-decimal locale could be made (are the locale sources installed?)";
    const Seen underComma = StartAndLook(csv);

    EXPECT_EQ(underC.typedMoment, 739058.75);
    EXPECT_EQ(underComma.typedMoment, underC.typedMoment);
    ASSERT_FALSE(underC.texts.empty());
    EXPECT_EQ(underComma.texts, underC.texts);
    ASSERT_NE(underC.csv.find(",2460462.5,"), std::string::npos);  // the Julian Day of 1 June
    EXPECT_EQ(underComma.csv, underC.csv);
}

}  // namespace
}  // namespace orv
