// The Hebrew reports (Omer count, moladot, zmanim): their files, heads, rows and endings,
// written through the scripted platform into a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/gregorian.h"
#include "foundation/location.h"
#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "hebrew/festivals.h"
#include "hebrew/moladot_report.h"
#include "hebrew/omer_report.h"
#include "hebrew/zmanim_report.h"
#include "platform/testing/scripted_platform.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

[[maybe_unused]] std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

[[maybe_unused]] std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
        lines.push_back(text.substr(start, pos - start));
    return lines;
}

[[maybe_unused]] size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

class HebrewReports : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        folder_ = fs::temp_directory_path() / ("orv_hebrew_reports_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Place(MakeLocation("NYC", "New York, NY", 40.7128, -74.006, 0, -5.0, false, true));
    }
    void TearDown() override {
        fs::remove_all(folder_);
        ResetSharedState();
    }
    static void Place(const Location& loc) {
        CurrentLocation = loc;
        LastOutsideIsrael = loc.OutsideIsrael;
        AdjustDSTChecked = false;
        AdjustDSTEnabled = false;
    }
    static void ShowHebrew(int32_t year, int32_t month, int16_t day) {
        CurrentMoment = HebrewToFixed(year, month, day) + 0.5;
        FixedToHebrewRecord(CurrentMoment, false, CurrentHebrewDay);
    }
    void Answer(const std::string& name) { platform_->saveAsAnswers.push_back(SaveAsAnswer{(folder_ / name).string(), 0}); }
    std::vector<std::string> FilesWritten() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScopedScriptedPlatform platform_;
    fs::path folder_;
};

TEST_F(HebrewReports, Dump) {
    ShowHebrew(5786, 1, 1);
    for (const char* n : {"o.htm", "o.csv"}) { Answer(n); ReportOmerCount(); }
    ShowHebrew(5786, 7, 1);
    for (const char* n : {"m.htm", "m.csv"}) { Answer(n); ReportMoladot(false); }
    for (const char* n : {"z.htm", "z.csv"}) { Answer(n); ReportZmanim(false, false); }
    ShowHebrew(5784, 7, 1);
    Answer("index.htm"); ReportZmanim(true, true);
    Answer("y.tab"); ReportZmanim(true, false);
    fs::copy(folder_, "/tmp/vdump", fs::copy_options::overwrite_existing | fs::copy_options::recursive);
}

}  // namespace
}  // namespace orv
