// A fixture for report tests: a fresh shared state (with the built-in locales unless the test asks
// for none), the scripted platform, an empty folder of the test's own, the Save As dialog answered
// with a file of that folder, and the written file read back as it lies on disk (Windows-1252,
// CR LF).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "almanac/startup_state.h"
#include "foundation/presets.h"
#include "foundation/report_writer.h"
#include "foundation/shell_hooks.h"
#include "platform/testing/scripted_platform.h"
#include "support/report_text.h"
#include "support/scratch_folder.h"

namespace orv::testing {

// Records the report-finished dialog instead of showing it, for the recorder's lifetime (the
// dialog before it after).
class FinishedReports {
public:
    FinishedReports() : before_(Hooks().showReportFinished) {
        Hooks().showReportFinished = [this](const std::string& title, const std::string&, const std::string& path,
                                            const std::string&, const WrittenPages& written) {
            titles.push_back(title);
            paths.push_back(path);
            pages.push_back(written);
        };
    }
    ~FinishedReports() { Hooks().showReportFinished = before_; }
    FinishedReports(const FinishedReports&) = delete;
    FinishedReports& operator=(const FinishedReports&) = delete;
    // The path of the last report the dialog was shown for ("" when none).
    std::string LastPath() const { return paths.empty() ? std::string() : paths.back(); }
    std::string LastTitle() const { return titles.empty() ? std::string() : titles.back(); }

    std::vector<std::string> titles;
    std::vector<std::string> paths;
    // The files each dialog's Cancel and Delete File would remove.
    std::vector<WrittenPages> pages;

private:
    decltype(Hooks().showReportFinished) before_;
};

class ReportFileTest : public ::testing::Test {
protected:
    // Presets: whether the built-in locales are there (some reports borrow Jerusalem, Beijing).
    explicit ReportFileTest(bool presets = true) : presets_(presets) {}

    void SetUp() override {
        ResetSharedState();
        if (presets_) BuildPresets();
        scratch_.emplace("orv_report_");
        folder_ = scratch_->path();
        finished_.emplace();
    }
    void TearDown() override {
        finished_.reset();
        Hooks().progressValue = nullptr;
        scratch_.reset();
        ResetSharedState();
    }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    // The Save As dialog answers with Name in the test's folder.
    std::string Answer(const std::string& name) {
        const std::string path = PathOf(name);
        platform_->saveAsAnswers.push_back(SaveAsAnswer{path, 0});
        return path;
    }
    // Answers the Save As dialog with Name and runs the report; the file's text ("" when none).
    std::string Run(const std::string& name, const std::function<void()>& report) {
        Answer(name);
        report();
        return Read(name);
    }
    // The file's text ("" when there is none).
    std::string Read(const std::string& name) const { return ReadAll(folder_ / name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }
    // The files the folder holds (a report leaves no half-written file behind).
    size_t FileCount() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++n;
        return n;
    }
    static std::vector<std::string> LinesOf(const std::string& text) { return testing::LinesOf(text); }
    static std::vector<std::string> Split(const std::string& line, char sep) { return testing::Split(line, sep); }
    static int Count(const std::string& text, const std::string& part) { return testing::Count(text, part); }
    static bool Has(const std::string& text, const std::string& part) { return testing::Has(text, part); }

    ScopedScriptedPlatform platform_;
    std::filesystem::path folder_;
    // The report-finished dialog, recorded instead of shown.
    std::optional<FinishedReports> finished_;

private:
    bool presets_;
    std::optional<ScratchFolder> scratch_;
};

}  // namespace orv::testing
