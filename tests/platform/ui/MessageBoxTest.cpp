#include <gtest/gtest.h>

#include <string>

#include "platform/base/Resource.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr UINT kTestString = 61001;
// Must stay unregistered, since a test needs a lookup that fails.
constexpr UINT kMissingString = 61002;

TEST(MessageBoxTest, ScriptedAnswersAreGivenInOrderAndEveryBoxIsRecorded) {
    CScriptedMessageBox script;
    script.PushAnswer(IDCANCEL);
    script.PushAnswer(IDOK);

    EXPECT_EQ(AfxMessageBox("Split the memo?", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
    EXPECT_EQ(AfxMessageBox("Again?", MB_OKCANCEL), IDOK);
    // The script has run out: the default button answers, and it is counted.
    EXPECT_EQ(AfxMessageBox("Export complete.", MB_OK | MB_ICONINFORMATION), IDOK);

    ASSERT_EQ(script.GetShownCount(), 3);
    EXPECT_STREQ(script.GetText(0), "Split the memo?");
    EXPECT_EQ(script.GetType(0), MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(script.GetAnswer(0), IDCANCEL);
    EXPECT_STREQ(script.GetText(2), "Export complete.");
    EXPECT_EQ(script.GetType(2), MB_OK | MB_ICONINFORMATION);
    // Three boxes were shown for two queued answers, so one was defaulted and none is left over.
    EXPECT_EQ(script.GetDefaultedCount(), 1);
    EXPECT_EQ(script.GetPendingAnswerCount(), 0);
}

TEST(MessageBoxTest, AScriptRestoresThePreviousHandlerWhenItEnds) {
    // Compared again at the end, so the test does not depend on which handler, if any, was there
    // before.
    CMessageBoxHandler* pBefore = GetMessageBoxHandler();
    {
        CScriptedMessageBox outer;
        {
            CScriptedMessageBox inner;
            // Each script puts back the handler it found, so scripts have to end in the reverse
            // order of their start, as nested scopes do.
            EXPECT_EQ(GetMessageBoxHandler(), &inner);
            AfxMessageBox("to the inner one");
            EXPECT_EQ(inner.GetShownCount(), 1);
            // A box goes to the innermost script alone and is not passed outward.
            EXPECT_EQ(outer.GetShownCount(), 0);
        }
        EXPECT_EQ(GetMessageBoxHandler(), &outer);
    }
    EXPECT_EQ(GetMessageBoxHandler(), pBefore);
}

TEST(MessageBoxTest, StringIdsAreLoadedThroughTheResourceChain) {
    CResourceModule module("message-box-test");
    module.SetString(kTestString, "The table is full.\nNo more records.");
    AfxAddResourceSource(&module);
    CScriptedMessageBox script;
    AfxMessageBox(kTestString, MB_ICONEXCLAMATION);
    AfxMessageBox(kMissingString);
    // The module is a local, so it must leave the chain before the test ends. This stands ahead of
    // the ASSERT below, whose early return would otherwise skip it.
    AfxRemoveResourceSource(&module);

    ASSERT_EQ(script.GetShownCount(), 2);
    EXPECT_STREQ(script.GetText(0), "The table is full.\nNo more records.");
    EXPECT_EQ(script.GetType(0), MB_ICONEXCLAMATION);
    // A missing string still shows a box that says which one it was.
    EXPECT_STREQ(script.GetText(1), "Message 61002");
}

TEST(MessageBoxTest, WithoutAHandlerTheTextGoesToStandardErrorAndTheDefaultAnswers) {
    // The handler is shared by the whole process, so the old one is kept and put back before the
    // checks.
    CMessageBoxHandler* pBefore = SetMessageBoxHandler(nullptr);
    testing::internal::CaptureStderr();
    int nAnswer =
        AfxMessageBox("Export Error: Unable to open file for export.", MB_OK | MB_ICONEXCLAMATION);
    int nQuestion = AfxMessageBox("Proceed?", MB_YESNO | MB_DEFBUTTON2);
    std::string strErr = testing::internal::GetCapturedStderr();
    SetMessageBoxHandler(pBefore);

    EXPECT_EQ(nAnswer, IDOK);
    // The second button of a Yes/No box is No, and MB_DEFBUTTON2 makes it the default.
    EXPECT_EQ(nQuestion, IDNO);
    EXPECT_NE(strErr.find("Export Error: Unable to open file for export."), std::string::npos);
    EXPECT_NE(strErr.find("Proceed?"), std::string::npos);
}

TEST(MessageBoxTest, TheDefaultAnswerIsTheDefaultButtonOfTheBox) {
    struct Case {
        UINT nType;
        int nAnswer;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON2, IDTRYAGAIN},
        {MB_OK | MB_DEFBUTTON3, IDOK},  // no third button: the first
        {0x0000000Fu, IDOK},            // unknown buttons count as OK
    };
    // The default bits pick a position in the box's row of buttons: MB_YESNOCANCEL has Yes, No,
    // Cancel, so MB_DEFBUTTON3 gives IDCANCEL. A position past the end falls back to the first
    // button.
    for (const Case& c : cases) {
        EXPECT_EQ(GetMessageBoxDefaultAnswer(c.nType), c.nAnswer) << std::hex << c.nType;
    }
    // Three is the largest number of buttons that a type in this test has.
    int anButtons[3];
    EXPECT_EQ(GetMessageBoxButtons(MB_YESNOCANCEL, anButtons), 3);
    EXPECT_EQ(anButtons[2], IDCANCEL);
}

}  // namespace
