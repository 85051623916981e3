// The fixture of the Hebrew reports: the report-file fixture without the built-in locales, with the
// Hebrew arithmetic's state reset around each test.
#pragma once

#include "foundation/state.h"
#include "hebrew/arithmetic.h"
#include "support/report_files.h"

namespace orv::hebrew_report_test {

class ReportTest : public testing::ReportFileTest {
protected:
    ReportTest() : ReportFileTest(false) {}
    void SetUp() override {
        ReportFileTest::SetUp();
        ResetHebrewArithmeticState();
    }
    void TearDown() override {
        ResetHebrewArithmeticState();
        ReportFileTest::TearDown();
    }
    // Makes Fixed the displayed Hebrew day, as the Hebrew window's refresh would.
    static void ShowDay(double fixed) {
        CurrentMoment = fixed + 0.5;
        FixedToHebrewRecord(fixed, false, CurrentHebrewDay);
    }
};

}  // namespace orv::hebrew_report_test
