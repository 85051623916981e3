// A fixture for the Hebrew reports: shared state reset, the scripted platform and a scratch
// folder; Run answers the Save As dialog with a file of the folder and returns what was written.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "platform/testing/scripted_platform.h"

namespace orv::hebrew_report_test {

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        ResetHebrewArithmeticState();
        folder_ = std::filesystem::temp_directory_path() /
                  ("orv_hebrew_report_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        ResetHebrewArithmeticState();
        ResetSharedState();
    }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    // Answers the Save As dialog with Name and runs the report; the file's text ("" when none).
    std::string Run(const std::string& name, const std::function<void()>& report) {
        platform_->saveAsAnswers.push_back(SaveAsAnswer{PathOf(name), 0});
        report();
        return ReadFile(name);
    }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        if (!in) return {};
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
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
    static std::vector<std::string> Split(const std::string& line, char sep) {
        std::vector<std::string> out(1);
        for (char c : line) {
            if (c == sep)
                out.emplace_back();
            else
                out.back() += c;
        }
        return out;
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    // Makes Fixed the displayed Hebrew day, as the Hebrew window's refresh would.
    static void ShowDay(double fixed) {
        CurrentMoment = fixed + 0.5;
        FixedToHebrewRecord(fixed, false, CurrentHebrewDay);
    }

    ScopedScriptedPlatform platform_;
    std::filesystem::path folder_;
};

}  // namespace orv::hebrew_report_test
