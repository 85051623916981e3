/*
 * Tests the scripted platform that ScopedScriptedPlatform makes platform() return for its
 * lifetime. Dialogs answer from queues filled beforehand, where nullopt means cancelled. A dialog
 * with nothing scripted throws UnscriptedDialog. Each call is recorded for inspection. Settings
 * are kept per application, section and key, and leaving the scope brings back the platform that
 * was there before.
 */
#include "platform/testing/scripted_platform.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(ScriptedPlatform, CancelledDialogsAreNotEmptyAnswers) {
    ScopedScriptedPlatform p;
    // Answers are taken in order: the first InputBox gets nullopt (cancelled), the second an empty
    // string, and the two must stay apart.
    p->inputAnswers = {std::nullopt, std::string()};
    p->saveAsAnswers = {std::nullopt};
    p->colorAnswers = {std::nullopt};

    const auto cancelled = platform().InputBox("Amount?", "Jump By", "");
    const auto empty = platform().InputBox("Amount?", "Jump By", "");
    EXPECT_FALSE(cancelled.has_value());
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");
    EXPECT_FALSE(platform().SaveAs({}).has_value());
    EXPECT_FALSE(platform().PickColor(0).has_value());
    // Both InputBox calls are recorded, the cancelled one too; .second holds the title argument.
    ASSERT_EQ(p->inputs.size(), 2u);
    EXPECT_EQ(p->inputs[0].second, "Jump By");
}

TEST(ScriptedPlatform, UnscriptedDialogIsReported) {
    ScopedScriptedPlatform p;
    EXPECT_THROW(platform().InputBox("x", "y", ""), UnscriptedDialog);
    EXPECT_THROW(platform().SaveAs({}), UnscriptedDialog);
    // With default answering turned off, a message box with no queued answer throws as well.
    p->messageBoxesAnswerDefault = false;
    EXPECT_THROW(platform().MessageBox({}), UnscriptedDialog);
}

TEST(ScriptedPlatform, MessageBoxAnswersQueueThenDefault) {
    ScopedScriptedPlatform p;
    p->messageAnswers = {MsgAnswer::No};
    MessageRequest ask{"Title", "Copy to Clipboard?", MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No};
    EXPECT_EQ(platform().MessageBox(ask), MsgAnswer::No);
    // The queue is now empty, so the answer falls back on defaultButton, here Yes.
    ask.defaultButton = MsgAnswer::Yes;
    EXPECT_EQ(platform().MessageBox(ask), MsgAnswer::Yes);
    // With neither a queued answer nor a default, RetryCancel answers Retry.
    EXPECT_EQ(platform().MessageBox({"t", "x", MsgIcon::None, MsgButtons::RetryCancel, std::nullopt}),
              MsgAnswer::Retry);
    ASSERT_EQ(p->messages.size(), 3u);
    EXPECT_EQ(p->messages[0].text, "Copy to Clipboard?");
}

TEST(ScriptedPlatform, SettingsStoreKeysSectionsAndApplications) {
    ScopedScriptedPlatform p;
    Platform& s = platform();
    s.SaveSetting("Orvendal", "Prog", "Launch", "OK");
    s.SaveSetting("Orvendal", "Color", "LBC", "255");
    s.SaveSetting("Orvendal-UDLs", "User 1", "Name", "Home");
    EXPECT_EQ(s.GetSetting("Orvendal", "Prog", "Launch", ""), "OK");
    EXPECT_EQ(s.GetSetting("Orvendal", "Prog", "Missing", "dflt"), "dflt");
    // Deleting a section's only key leaves GetAllSettings of that section empty.
    s.DeleteSetting("Orvendal", "Color", "LBC");
    EXPECT_EQ(s.GetSetting("Orvendal", "Color", "LBC", "none"), "none");
    EXPECT_TRUE(s.GetAllSettings("Orvendal", "Color").empty());
    s.DeleteSetting("Orvendal", "Prog", "Launch");
    EXPECT_EQ(s.GetSetting("Orvendal", "Prog", "Launch", ""), "");
    // Deletes under Orvendal leave the same-named section of Orvendal-UDLs untouched.
    EXPECT_EQ(s.GetSetting("Orvendal-UDLs", "User 1", "Name", ""), "Home");
    ASSERT_EQ(s.GetAllSettings("Orvendal-UDLs", "User 1").size(), 1u);
}

TEST(ScriptedPlatform, RestoresPreviousPlatform) {
    Platform* before = &platform();
    {
        ScopedScriptedPlatform p;
        EXPECT_NE(&platform(), before);
        platform().Beep();
        platform().Beep();
        EXPECT_EQ(p->beeps, 2);
    }
    EXPECT_EQ(&platform(), before);
}

}  // namespace
}  // namespace orv
