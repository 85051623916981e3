// A fixture for report tests: a fresh shared state with the built-in locales, the scripted platform, an empty folder of the
// test's own, and the written file read back as it lies on disk (Windows-1252, CR LF).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/presets.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"

namespace orv::testing {

class ReportFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        BuildPresets();  // the reports borrow built-in locales (Jerusalem, Beijing)
        folder_ = std::filesystem::temp_directory_path() /
                  ("orv_report_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // The report-finished dialog is recorded instead of shown.
        finishedHook_ = Hooks().showReportFinished;
        Hooks().showReportFinished = [this](const std::string& title, const std::string&, const std::string& path,
                                            const std::string&) {
            finishedTitles_.push_back(title);
            finishedPaths_.push_back(path);
        };
    }
    void TearDown() override {
        Hooks().showReportFinished = finishedHook_;
        Hooks().progressValue = nullptr;
        std::filesystem::remove_all(folder_);
        ResetSharedState();
    }

    // The Save As dialog answers with Name in the test's folder.
    std::string Answer(const std::string& name) {
        const std::string path = (folder_ / name).string();
        platform_->saveAsAnswers.push_back(SaveAsAnswer{path, 0});
        return path;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }
    // The files the folder holds (a report leaves no half-written file behind).
    size_t FileCount() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++n;
        return n;
    }
    static std::vector<std::string> LinesOf(const std::string& text) {
        std::vector<std::string> lines;
        std::string line;
        std::istringstream in(text);
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    ScopedScriptedPlatform platform_;
    std::filesystem::path folder_;
    // The titles and paths of the reports the finished dialog was shown for.
    std::vector<std::string> finishedTitles_;
    std::vector<std::string> finishedPaths_;

private:
    decltype(Hooks().showReportFinished) finishedHook_;
};

}  // namespace orv::testing
