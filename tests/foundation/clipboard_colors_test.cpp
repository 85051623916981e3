#include <gtest/gtest.h>

#include "almanac/startup_state.h"
#include "foundation/clipboard.h"
#include "foundation/colors.h"
#include "foundation/shell_hooks.h"
#include "foundation/state.h"
#include "platform/testing/scripted_platform.h"

namespace orv {
namespace {

class FakeLabel : public LabelRef {
public:
    std::string caption, tag, tip, name = "SunLong";
    int32_t back = 0xFFFFFF, fore = 0;
    // When panel is null, the label belongs to no window.
    PanelColors* panel = nullptr;
    std::string Caption() const override { return caption; }
    std::string Tag() const override { return tag; }
    std::string ToolTip() const override { return tip; }
    std::string Name() const override { return name; }
    int32_t BackColor() const override { return back; }
    int32_t ForeColor() const override { return fore; }
    void SetBackColor(int32_t c) override { back = c; }
    void SetForeColor(int32_t c) override { fore = c; }
    PanelColors* Panel() const override { return panel; }
};

// A window whose SetColor also gives a second label the shade of Amount 48.
class FakePanel : public PanelColors {
public:
    FakeLabel sample, secondary;
    // Setting hasSetColor to false models a window that cannot spread a colour to its other
    // labels.
    bool hasSetColor = true;
    void PickBackgroundColor() override {}
    void PickForegroundColor() override {}
    bool HasSetColor() const override { return hasSetColor; }
    void SetColor(int32_t c, bool background) override {
        sample.SetColor(background, c);
        secondary.SetColor(background, SaturateColor(c, 48));
    }
};

class ClipboardColorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hooks are replaced wholesale and then given lambdas that capture this. TearDown
        // clears them again so that no hook outlives the fixture it points into.
        ResetSharedState();
        Hooks() = ShellHooks{};
        Hooks().clipboardStatus = [this](const std::string& s) { status = s; };
        Hooks().takeFocus = [this] { ++focus; };
        Hooks().updateStatus = [this] { ++refreshes; };
        Hooks().monthlyCalendarsClick = [this] { ++gridRedraws; };
        Hooks().colorUndoAvailable = [this] { undoEnabled = true; };
    }
    void TearDown() override {
        Hooks() = ShellHooks{};
        ResetSharedState();
    }
    // For the fixture's lifetime the platform is the scripted one. Through p, tests read the
    // clipboard, beeps and message boxes, and script the answers to dialogs.
    ScopedScriptedPlatform p;
    // The status starts as "old" so a test can tell that no copy reported anything.
    std::string status = "old";
    int focus = 0, refreshes = 0, gridRedraws = 0;
    bool undoEnabled = false;
};

// Red is the low byte: RgbOf(200, 100, 100) = 200 + 25600 + 6553600 = 6579400.
constexpr int32_t RgbOf(int r, int g, int b) { return r + 256 * g + 65536 * b; }

TEST(SaturateColorTest, LowersTheSmallestComponents) {
    // Worked cases: in (200, 100, 100) the largest component stays and the other two drop by 48 to
    // 52. In (30, 30, 200) they drop to 0 rather than below. An amount of 0 changes nothing.
    struct Case {
        int32_t in;
        int16_t amount;
        int32_t out;
    } cases[] = {
        {RgbOf(255, 255, 255), 48, RgbOf(207, 207, 207)},
        {RgbOf(200, 100, 100), 48, RgbOf(200, 52, 52)},
        {RgbOf(30, 30, 200), 48, RgbOf(0, 0, 200)},
        {RgbOf(0, 128, 255), 48, RgbOf(0, 128, 255)},
        {-2147483643, 48, RgbOf(5, 0, 0)},  // a system colour: only its low three bytes count
        {RgbOf(10, 20, 30), 0, RgbOf(10, 20, 30)},
    };
    for (const auto& c : cases) EXPECT_EQ(SaturateColor(c.in, c.amount), c.out) << c.in;
}

TEST_F(ClipboardColorsTest, CopyPutsTextAndLineEndAndEchoesTheText) {
    // The empty text still counts as copied, and it gets no CRLF of its own.
    EXPECT_TRUE(CopyToClipboard("2460000.5"));
    EXPECT_EQ(p->clipboard, "2460000.5\r\n");
    EXPECT_EQ(status, "2460000.5");
    EXPECT_TRUE(CopyToClipboard(""));
    EXPECT_EQ(p->clipboard, "");
    EXPECT_EQ(status, "");
}

TEST_F(ClipboardColorsTest, CopyTriesEightTimesThenGivesUpSilently) {
    struct Case {
        int failures;
        bool copied;
        int attempts;
    } cases[] = {{0, true, 1}, {7, true, 8}, {8, false, 8}, {20, false, 8}};
    for (const auto& c : cases) {
        status = "old";
        p->clipboardAttempts = 0;
        p->clipboardFailuresLeft = c.failures;
        EXPECT_EQ(CopyToClipboard("x"), c.copied) << c.failures;
        EXPECT_EQ(p->clipboardAttempts, c.attempts) << c.failures;
        EXPECT_EQ(status, c.copied ? "x" : "old") << c.failures;
        EXPECT_TRUE(p->messages.empty());
    }
}

TEST_F(ClipboardColorsTest, CopyLabelTextDescribesTheValue) {
    struct Case {
        std::string caption, tag, tip, text, expected;
    } cases[] = {
        {"  123.4 ", "Julian Day", "tip", "", "Julian Day: 123.4\r\n"},
        {"123.4", "", "Day count", "", "Day count: 123.4\r\n"},
        {"123.4", "", "", "", "SunLong: 123.4\r\n"},
        {"123.4", "|", "tip", "", "123.4\r\n"},
        {"ignored", "Sun", "", "45 degrees", "Sun: 45 degrees\r\n"},
    };
    for (const auto& c : cases) {
        FakeLabel l;
        l.caption = c.caption, l.tag = c.tag, l.tip = c.tip;
        p->clipboard.clear();
        CopyLabelText(l, c.text);
        EXPECT_EQ(p->clipboard, c.expected) << c.caption;
    }
    EXPECT_EQ(p->beeps, 0);
    EXPECT_GT(focus, 0);
}

TEST_F(ClipboardColorsTest, EmptyValueOrCaptionBeepsAndCopiesNothing) {
    FakeLabel l;
    // A caption of spaces counts as empty. Each empty copy beeps once and leaves the clipboard as
    // it was.
    l.caption = "   ";
    p->clipboard = "kept";
    CopyLabelText(l);
    CopyFormCaption("", "Locale", "TimeAstro", "x");
    EXPECT_EQ(p->beeps, 2);
    EXPECT_EQ(p->clipboard, "kept");
}

TEST_F(ClipboardColorsTest, CopyFormCaptionUsesTagElseName) {
    // The tag is used, else the name. A tag of "|" drops the prefix, and the last argument is
    // appended without a space.
    CopyFormCaption("Greenwich", "Locale", "TimeAstro", " 51N");
    EXPECT_EQ(p->clipboard, "Locale: Greenwich 51N\r\n");
    CopyFormCaption("Greenwich", "", "TimeAstro", "");
    EXPECT_EQ(p->clipboard, "TimeAstro: Greenwich\r\n");
    CopyFormCaption("Greenwich", "|", "TimeAstro", "!");
    EXPECT_EQ(p->clipboard, "Greenwich!\r\n");
}

TEST_F(ClipboardColorsTest, AskCopyToClipboardOffersTheTextAndCopiesOnYes) {
    // The scripted answers are consumed in order: Yes for the first question, No for the second.
    p->messageAnswers = {MsgAnswer::Yes, MsgAnswer::No};
    AskCopyToClipboard("Line 1\nLine 2", "About");
    ASSERT_EQ(p->messages.size(), 1u);
    EXPECT_EQ(p->messages[0].title, "About");
    EXPECT_EQ(p->messages[0].text, "Line 1\nLine 2\n\n\nCopy to Clipboard?");
    EXPECT_EQ(p->messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(p->messages[0].defaultButton, MsgAnswer::No);
    // The clipboard gets the title line, a blank line, then the text with its own "\n" breaks
    // kept.
    EXPECT_EQ(p->clipboard, "About:\r\n\r\nLine 1\nLine 2\r\n");
    p->clipboard = "kept";
    AskCopyToClipboard("t", "T");
    EXPECT_EQ(p->clipboard, "kept");
    // Focus is taken back after each question, whether it was answered Yes or No.
    EXPECT_EQ(focus, 2);
}

TEST_F(ClipboardColorsTest, CancelledPickChangesNothing) {
    FakeLabel l;
    // nullopt stands for a dialog that was cancelled.
    p->colorAnswers = {std::nullopt};
    PickColor(l, true);
    EXPECT_EQ(l.back, 0xFFFFFF);
    EXPECT_EQ(LastColorObject, nullptr);
    EXPECT_FALSE(undoEnabled);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(gridRedraws, 0);
}

TEST_F(ClipboardColorsTest, PickRecordsUndoAndTwoUndosRestoreThePick) {
    FakePanel w;
    w.sample.panel = &w;
    p->colorAnswers = {RgbOf(200, 100, 100)};
    PickColor(w.sample, true);
    w.SetColor(w.sample.back, true);  // the window spreads its pick
    EXPECT_EQ(w.sample.back, RgbOf(200, 100, 100));
    EXPECT_EQ(w.secondary.back, RgbOf(200, 52, 52));
    EXPECT_EQ(LastColorObject, &w.sample);
    EXPECT_TRUE(LastColorBackground);
    // LastColor keeps the colour the pick replaced, here the label's default white.
    EXPECT_EQ(LastColor, 0xFFFFFF);
    EXPECT_TRUE(undoEnabled);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(gridRedraws, 1);

    // The first undo restores white through the window's SetColor, so the second label becomes
    // SaturateColor of white, (207, 207, 207).
    UndoLastColorChange();
    EXPECT_EQ(w.sample.back, 0xFFFFFF);
    EXPECT_EQ(w.secondary.back, RgbOf(207, 207, 207));
    UndoLastColorChange();
    EXPECT_EQ(w.sample.back, RgbOf(200, 100, 100));
    EXPECT_EQ(w.secondary.back, RgbOf(200, 52, 52));
    // There is one refresh for the pick and one for each undo.
    EXPECT_EQ(refreshes, 3);
}

TEST_F(ClipboardColorsTest, UndoInAWindowWithoutSetColorChangesOnlyTheSampleLabel) {
    FakePanel w;
    w.hasSetColor = false;
    w.sample.panel = &w;
    p->colorAnswers = {RgbOf(1, 2, 3)};
    PickColor(w.sample, false);
    EXPECT_EQ(w.sample.fore, RgbOf(1, 2, 3));
    // Without SetColor only the sample label reverts. LastColor now holds the undone pick, ready
    // for a second undo.
    UndoLastColorChange();
    EXPECT_EQ(w.sample.fore, 0);
    EXPECT_EQ(w.secondary.fore, 0);
    EXPECT_EQ(w.secondary.back, 0xFFFFFF);
    EXPECT_EQ(LastColor, RgbOf(1, 2, 3));
}

TEST_F(ClipboardColorsTest, UndoWithoutAPickDoesNothing) {
    // With nothing recorded, an undo calls no hook.
    UndoLastColorChange();
    EXPECT_EQ(refreshes, 0);
}

}  // namespace
}  // namespace orv
