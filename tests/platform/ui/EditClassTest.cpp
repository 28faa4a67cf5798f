/*
 * Drives an edit control in a dialog with simulated keys and mouse, then checks its text,
 * selection, scroll offset, notices and pixels. The fixture swaps in a fixed-width text measurer
 * before a dialog opens, so that places can be worked out by hand, and OpenEdit then attaches
 * m_edit to the control. Input goes in through m_input, results come back through Text and Sel,
 * and the dialog collects the notices. The steps of a test build on each other, so a changed step
 * shifts the values expected after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/EditClass.h"
#include "tests/platform/ui/ControlTestSupport.h"

namespace {

constexpr UINT kIdEdit = 400;

// Every character 6 pixels wide, so that places and scrolling are plain to see.
int FixedWidth(HWND, const char*, int nLength) {
    // The width depends on the length alone: nine bytes give 54 pixels, just the inner width of
    // the edit.
    return nLength * 6;
}

// An edit of 40 units (60 pixels): inside the border and margins 54 pixels,
// nine characters.
CDialogTemplate EditTemplate(DWORD dwStyle) {
    CDialogTemplate tpl = ControlTemplate(120, 40);
    tpl.m_items.push_back(
        ControlItem(kIdEdit, DlgItemEdit, WS_BORDER | WS_TABSTOP | dwStyle, "", 4, 4, 40, 12));
    return tpl;
}

class EditClassTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The measurer must be in place before OpenEdit, and the one it replaces is kept so that
        // TearDown can put it back.
        m_pfnPrevious = SetTextMeasurer(&FixedWidth);
    }
    void TearDown() override {
        m_edit.UnsubclassWindow();
        ControlTest::TearDown();
        SetTextMeasurer(m_pfnPrevious);
    }
    void OpenEdit(DWORD dwStyle = ES_AUTOHSCROLL) {
        Open(EditTemplate(dwStyle));
        ASSERT_TRUE(m_edit.SubclassDlgItem(kIdEdit, &m_dlg));
        // Typed keys go to the focus window, so without the focus the tests that type at once
        // would reach some other control.
        ASSERT_EQ(GetFocus(), m_edit.GetSafeHwnd());
    }
    CString Text() const {
        CString strText;
        m_edit.GetWindowText(strText);
        return strText;
    }
    // Both ends are byte offsets with the lower one first; equal ends mean a bare caret.
    std::pair<int, int> Sel() const {
        int nStart = 0;
        int nEnd = 0;
        m_edit.GetSel(nStart, nEnd);
        return {nStart, nEnd};
    }

    CEdit m_edit;
    TextMeasureFn m_pfnPrevious = nullptr;
};

TEST_F(EditClassTest, TypingEditingAndMovingTheCaret) {
    OpenEdit();
    m_input.Type("hello");
    EXPECT_STREQ(Text(), "hello");
    struct Case {
        UINT nKey;
        UINT nModifiers;
        const char* pszText;
        int nStart;
        int nEnd;
    };
    // The rows run in order on one control, each starting from the text and caret the row before
    // left. Typing "hello" leaves the caret at 5, so the first VK_LEFT gives 4.
    const Case cases[] = {
        {VK_LEFT, 0, "hello", 4, 4},
        {VK_BACK, 0, "helo", 3, 3},
        {VK_HOME, 0, "helo", 0, 0},
        {VK_DELETE, 0, "elo", 0, 0},
        {VK_BACK, 0, "elo", 0, 0},  // nothing before the caret
        {VK_RIGHT, KEYMOD_SHIFT, "elo", 0, 1},
        {VK_END, KEYMOD_SHIFT, "elo", 0, 3},
        {VK_LEFT, KEYMOD_SHIFT, "elo", 0, 2},
        {VK_RIGHT, 0, "elo", 2, 2},  // a selection collapses to its end
        {VK_HOME, KEYMOD_SHIFT, "elo", 0, 2},
        {VK_DELETE, 0, "o", 0, 0},
        {VK_END, 0, "o", 1, 1},
        {VK_DELETE, 0, "o", 1, 1},  // nothing after the caret
    };
    int nStep = 0;
    for (const Case& c : cases) {
        m_input.Key(c.nKey, c.nModifiers);
        EXPECT_STREQ(Text(), c.pszText) << "step " << nStep;
        EXPECT_EQ(Sel(), std::make_pair(c.nStart, c.nEnd)) << "step " << nStep;
        ++nStep;
    }
    // Typing replaces the selection.
    m_edit.SetSel(0, -1);
    // The one remaining character is selected, so "n" replaces it and "ew" is inserted after.
    m_input.Type("new");
    EXPECT_STREQ(Text(), "new");
    EXPECT_TRUE(m_edit.GetModify());
}

TEST_F(EditClassTest, SetSelAndGetSelTakeTheirEnds) {
    OpenEdit();
    m_edit.SetWindowText("abcdef");
    EXPECT_EQ(Sel(), std::make_pair(0, 0));
    // Text set by the program leaves the modified flag clear, unlike typed text.
    EXPECT_FALSE(m_edit.GetModify());
    struct Case {
        int nStart;
        int nEnd;
        int nGotStart;
        int nGotEnd;
    };
    // Reversed ends are swapped, an end of -1 or past the text becomes 6, and a start of -1 drops
    // the selection. The last row depends on the one before it, whose selection ended at 6, where
    // the caret then stays.
    const Case cases[] = {{1, 3, 1, 3}, {4, 2, 2, 4}, {0, -1, 0, 6}, {2, 99, 2, 6}, {-1, 0, 6, 6}};
    for (const Case& c : cases) {
        m_edit.SetSel(c.nStart, c.nEnd);
        EXPECT_EQ(Sel(), std::make_pair(c.nGotStart, c.nGotEnd)) << c.nStart << "," << c.nEnd;
    }
    // The packed form carries the start in the low word and the end in the high word.
    EXPECT_EQ(m_edit.GetSel(), static_cast<DWORD>(MAKELONG(6, 6)));
}

TEST_F(EditClassTest, TheLimitRefusesWhatWouldPassIt) {
    OpenEdit();
    m_edit.SetLimitText(4);
    m_input.Type("abcdef");
    EXPECT_STREQ(Text(), "abcd");
    std::vector<UINT> codes = m_dlg.CodesOf(kIdEdit);
    // "a" to "d" fit and send one EN_CHANGE each; "e" and "f" are refused and send one EN_MAXTEXT
    // each.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<UINT>(EN_MAXTEXT)), 2);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<UINT>(EN_CHANGE)), 4);
    // The program's own text is not limited; a pasted text is cut to fit.
    m_edit.SetWindowText("longer text");
    EXPECT_STREQ(Text(), "longer text");
    m_edit.SetWindowText("ab");
    m_edit.SetSel(2, 2);
    // Two of the four bytes are taken, so only "xy" of the three characters goes in.
    m_edit.ReplaceSel("xyz");
    EXPECT_STREQ(Text(), "abxy");
    m_edit.SetLimitText(0);
    // A limit of 0 asks for the largest one, which reads back as this number.
    EXPECT_EQ(m_edit.GetLimitText(), 0x7FFFFFFEu);
}

TEST_F(EditClassTest, Utf8CharactersAreTypedMovedAndDeletedWhole) {
    // 65001 is UTF-8. It has to be set before typing, as it decides which bytes make up one
    // character.
    ASSERT_TRUE(SetCodePagePair(65001, 850));
    OpenEdit();
    m_input.Type("M\xC3\xBCller \xE5\xB1\xB1");  // each byte a WM_CHAR, as typed text comes
    EXPECT_STREQ(Text(), "M\xC3\xBCller \xE5\xB1\xB1");
    struct Case {
        UINT nKey;
        UINT nModifiers;
        const char* pszText;
        int nStart;
        int nEnd;
    };
    // Offsets count bytes: the text is 11 long, with the u-umlaut at 1 to 3 and the kanji at 8 to
    // 11. Deleting the umlaut takes two bytes, which leaves 9 for VK_END.
    const Case cases[] = {
        {VK_LEFT, 0, "M\xC3\xBCller \xE5\xB1\xB1", 8, 8},  // over the kanji's three bytes
        {VK_HOME, 0, "M\xC3\xBCller \xE5\xB1\xB1", 0, 0},
        {VK_RIGHT, 0, "M\xC3\xBCller \xE5\xB1\xB1", 1, 1},
        {VK_RIGHT, KEYMOD_SHIFT, "M\xC3\xBCller \xE5\xB1\xB1", 1, 3},
        {VK_RIGHT, 0, "M\xC3\xBCller \xE5\xB1\xB1", 3, 3},
        {VK_BACK, 0, "Mller \xE5\xB1\xB1", 1, 1},
        {VK_END, 0, "Mller \xE5\xB1\xB1", 9, 9},
        {VK_BACK, 0, "Mller ", 6, 6},
    };
    int nStep = 0;
    for (const Case& c : cases) {
        m_input.Key(c.nKey, c.nModifiers);
        EXPECT_STREQ(Text(), c.pszText) << "step " << nStep;
        EXPECT_EQ(Sel(), std::make_pair(c.nStart, c.nEnd)) << "step " << nStep;
        ++nStep;
    }
    // A character that does not fit whole is refused whole, typed or pasted.
    m_edit.SetWindowText("ab");
    m_edit.SetSel(2, 2);
    m_edit.SetLimitText(4);
    // Two bytes of room are left and the character needs three, so none of its bytes may stay
    // behind.
    m_input.Type("\xE5\xB1\xB1");
    EXPECT_STREQ(Text(), "ab");
    // Each character takes two bytes: the first fills the limit of 4 and the second is dropped.
    m_edit.ReplaceSel("\xC3\xA9\xC3\xA9");
    EXPECT_STREQ(Text(), "ab\xC3\xA9");
    // A trail byte without its lead is no character.
    m_edit.SetWindowText("");
    m_edit.SetLimitText(0);
    m_input.Type("\xA9x");
    EXPECT_STREQ(Text(), "x");
    // Puts the code pages back to 1252 and 850, so that later tests do not run under UTF-8.
    SetCodePagePair(1252, 850);
}

TEST_F(EditClassTest, AutoScrollKeepsTheCaretInViewAndWithoutItTheBoxWidthIsTheLimit) {
    OpenEdit(ES_AUTOHSCROLL);
    m_input.Type("0123456789ABC");
    CEditData* pData = dynamic_cast<CEditData*>(GetWindowData(m_edit));
    ASSERT_NE(pData, nullptr);
    // Thirteen characters less the nine that show give a scroll of 4.
    EXPECT_EQ(pData->m_nScroll, 4);  // nine characters show, the caret after the last
    m_input.Key(VK_HOME);
    EXPECT_EQ(pData->m_nScroll, 0);
    m_edit.UnsubclassWindow();

    CRecordingDialog dlg;
    // Without ES_AUTOHSCROLL typing stops at the inner width: 54 / 6 = 9 characters, "0" to "8".
    Open(dlg, EditTemplate(0));
    HWND hEdit = Ctl(kIdEdit);
    m_input.Type("0123456789ABC");
    char szText[32];
    GetWindowText(hEdit, szText, sizeof(szText));
    EXPECT_STREQ(szText, "012345678");
}

TEST_F(EditClassTest, APressPlacesTheCaretAndADragSelects) {
    OpenEdit();
    m_edit.SetWindowText("abcdefgh");
    CRect rcText = GetEditTextRect(m_edit);
    int y = rcText.CenterPoint().y;
    m_input.Press(m_edit, CPoint(rcText.left + 2 * 6 + 2, y));  // nearer the gap after "ab"
    EXPECT_EQ(Sel(), std::make_pair(2, 2));
    // 29 pixels in is nearest the gap at 30, so the drag ends at offset 5.
    m_input.MoveTo(m_edit, CPoint(rcText.left + 5 * 6 - 1, y));
    m_input.Release(m_edit, CPoint(rcText.left + 5 * 6 - 1, y));
    EXPECT_EQ(Sel(), std::make_pair(2, 5));
    EXPECT_EQ(GetCapture(), nullptr);
    AfxPaintPendingWindows();
    // The selected characters show on the highlight colour.
    EXPECT_EQ(AfxGetWindowPixel(m_edit, rcText.left + 3 * 6, rcText.top + 1),
              GetSysColor(COLOR_HIGHLIGHT));
    // 39 pixels in lies within the seventh character, past the selection, which covers pixels 12
    // to 30.
    EXPECT_EQ(AfxGetWindowPixel(m_edit, rcText.left + 6 * 6 + 3, rcText.top + 1),
              GetSysColor(COLOR_WINDOW));
    CString strPath = CString(FERRY_BINARY_DIR) + "/edit-selection.png";
    EXPECT_TRUE(AfxSaveWindowImage(m_dlg.GetSafeHwnd(), strPath));
}

TEST_F(EditClassTest, AReadOnlyEditRefusesTheUsersChanges) {
    OpenEdit(ES_READONLY);
    m_edit.SetWindowText("fixed");
    // Moving the caret is still allowed, so it stands at 5 when the typing and the backspace are
    // refused.
    m_input.Key(VK_END);
    m_input.Type("x");
    m_input.Key(VK_BACK);
    EXPECT_STREQ(Text(), "fixed");
    EXPECT_EQ(Sel(), std::make_pair(5, 5));
}

}  // namespace
