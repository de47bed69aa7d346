// Message boxes and the open dialog through the headless provider.
#include <gtest/gtest.h>

#include "kro/platform/Dialogs.h"

using namespace kro::platform;

// Clearing the scripted provider before and after each test keeps answers queued or dialogs
// recorded in one test from leaking into the next.
class DialogsTest : public testing::Test {
protected:
    void SetUp() override { ScriptedDialogs().Clear(); }
    void TearDown() override { ScriptedDialogs().Clear(); }
};

TEST_F(DialogsTest, RecordsWhatWasShownAndAnswersFromTheScript) {
    ScriptedDialogs().PushAnswer(mrNo);
    // The pushed mrNo is used by this first call, so the calls after it have no scripted answer.
    EXPECT_EQ(MessageDlg("Delete all items?", mtConfirmation, {mbYes, mbNo}), mrNo);
    // Without a scripted answer: the first button in the classic order.
    EXPECT_EQ(MessageDlg("Again?", mtConfirmation, mbYesNoCancel), mrYes);
    EXPECT_EQ(MessageDlg("Go on?", mtWarning, mbOKCancel), mrOk);
    EXPECT_EQ(MessageDlg("Abort?", mtError, {mbCancel, mbRetry}), mrCancel);
    ShowMessage("Done");
    MessageBeep(MB_ICONEXCLAMATION);

    const auto& shown = ScriptedDialogs().Shown();
    // Six records in call order: four MessageDlg calls, then ShowMessage at index 4 and the beep
    // at index 5.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].kind, TDialogRecord::MessageDlg);
    EXPECT_EQ(shown[0].text, "Delete all items?");
    EXPECT_EQ(shown[0].type, mtConfirmation);
    EXPECT_EQ(shown[0].buttons, (TMsgDlgButtons{mbYes, mbNo}));
    EXPECT_EQ(shown[0].result, mrNo);
    EXPECT_EQ(shown[4].kind, TDialogRecord::ShowMessage);
    EXPECT_EQ(shown[4].text, "Done");
    EXPECT_EQ(shown[5].kind, TDialogRecord::Beep);
    EXPECT_EQ(shown[5].beepType, MB_ICONEXCLAMATION);
}

TEST_F(DialogsTest, OpenDialogTakesTheScriptedFileOrCancels) {
    TOpenDialog d;
    d.Title = "Background image";
    d.Filter = "Bitmaps (*.bmp)|*.bmp";
    // A cancelled Execute still leaves a record, which becomes shown[0].
    EXPECT_FALSE(d.Execute());  // nothing scripted: cancelled
    ScriptedDialogs().PushOpenAnswer("/tmp/back.bmp");
    // std::nullopt queues a cancel: the second Execute returns false and keeps the FileName from
    // the first.
    ScriptedDialogs().PushOpenAnswer(std::nullopt);
    EXPECT_TRUE(d.Execute());
    EXPECT_EQ(d.FileName, "/tmp/back.bmp");
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(d.FileName, "/tmp/back.bmp");
    const auto& shown = ScriptedDialogs().Shown();
    // shown[1] is the accepted open with the chosen file, and shown[2] is the cancel, which
    // records mrCancel.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, "Background image");
    EXPECT_EQ(shown[1].fileName, "/tmp/back.bmp");
    EXPECT_EQ(shown[2].result, mrCancel);
}

TEST_F(DialogsTest, AnInstalledProviderTakesOver) {
    // Only MessageDlg is overridden, so every message answers mrIgnore whatever the buttons are.
    struct Always : TScriptedDialogs {
        TModalResult MessageDlg(const std::string&, TMsgDlgType, TMsgDlgButtons) override {
            return mrIgnore;
        }
    };
    SetDialogProvider(std::make_unique<Always>());
    EXPECT_EQ(MessageDlg("x", mtError, mbAbortRetryIgnore), mrIgnore);
    // Passing nullptr goes back to the scripted provider, whose unscripted answer for
    // Abort/Retry/Ignore is mrAbort.
    SetDialogProvider(nullptr);
    EXPECT_EQ(MessageDlg("x", mtError, mbAbortRetryIgnore), mrAbort);
    // The call answered by Always is not in this record; only the call after the reset is.
    EXPECT_EQ(ScriptedDialogs().Shown().size(), 1u);
}
