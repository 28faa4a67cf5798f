// The import dialog worked from the keyboard alone: the field list's keys,
// the mnemonics of every labelled control, a combo box opened by F4 or
// Alt+Down, and the focus back where it was after a popup closes.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/FileTypes.h"
#include "host/RecTable.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/ComboBoxClass.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/WindowApi.h"
#include "resources/ResourceIds.h"
#include "tests/importui/ImpFldsTestSupport.h"
#include "textio/CharSet.h"

namespace {

const char kFile[] =
    "\"Smith\",\"\",\"Anna\",\"\",\"Head of Sales\",\"Northwind\"\r\n"
    "\"Jones\",\"\",\"Bob\",\"\",\"Driver\",\"Fabrikam\"\r\n";

class ImpFldsKeyboardTest : public ImpFldsTest {
protected:
    void SetUp() override {
        ImpFldsTest::SetUp();
        m_strFile = WriteFile("people.csv", kFile);
    }
    // The window with the keyboard focus, by its control id (0: none or not
    // a control).
    static int FocusId() { return ::GetFocus() != nullptr ? ::GetDlgCtrlID(::GetFocus()) : 0; }

    CAddressTable m_table;
    CString m_strFile;
    ImpError m_nLoad = ImpBadFormat;
};

// Two fields moved and one cleared by the keys, the character set chosen
// from its list opened by Alt+Down, the other combo box opened by F4 and
// left by Escape, and Enter for OK: the records are what those choices give.
TEST_F(ImpFldsKeyboardTest, AWholeImportByTheKeysAlone) {
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &m_strFile, &m_table, 16, m_nLoad);
    ASSERT_EQ(m_nLoad, ImpOK);
    HWND hCharSet = nullptr;
    Run(dlg, {[&] {
                  hCharSet = dlg.m_comboCharSet.GetSafeHwnd();
                  EXPECT_EQ(FocusId(), static_cast<int>(IDC_FIELD_LIST)) << "the field list first";
                  // Last Name from row 0 down to row 2, past Last Name Reading.
                  m_input.Key(VK_DOWN, KEYMOD_CONTROL);
                  m_input.Key(VK_DOWN, KEYMOD_ALT);
                  // Title (row 4) left out, then moved up onto row 3.
                  m_input.Key(VK_DOWN);
                  m_input.Key(VK_DOWN);
                  m_input.Key(VK_SPACE);
                  m_input.Key(VK_UP, KEYMOD_CONTROL);
              },
              [&] {
                  EXPECT_EQ(FieldRows(dlg)[2], "Last Name");
                  EXPECT_EQ(FieldRows(dlg)[3], "Title");
                  EXPECT_EQ(dlg.m_fieldList.GetCaretIndex(), 3);
                  m_input.Key('S', KEYMOD_ALT);
              },
              [&] {
                  EXPECT_EQ(::GetFocus(), hCharSet) << "Alt+S: the character set";
                  m_input.Key(VK_DOWN, KEYMOD_ALT);
              },
              [&] {
                  EXPECT_TRUE(::IsWindowVisible(GetComboBoxList(hCharSet))) << "Alt+Down opens it";
                  m_input.Key(VK_DOWN);
                  m_input.Key(VK_RETURN);
              },
              [&] {
                  EXPECT_FALSE(::IsWindowVisible(GetComboBoxList(hCharSet)));
                  EXPECT_EQ(::GetFocus(), hCharSet) << "back on the box after its list";
                  EXPECT_EQ(dlg.m_comboCharSet.GetCurSel(), CharSetDOS);
                  m_input.Key('D', KEYMOD_ALT);
              },
              [&] {
                  EXPECT_EQ(FocusId(), static_cast<int>(IDC_DUPLICATES_COMBO)) << "Alt+D";
                  m_input.Key(VK_F4);
              },
              [&] {
                  HWND hList = GetComboBoxList(dlg.m_comboDuplicates.GetSafeHwnd());
                  EXPECT_TRUE(::IsWindowVisible(hList)) << "F4 opens it";
                  m_input.Key(VK_DOWN);
                  m_input.Key(VK_ESCAPE);
              },
              [&] {
                  EXPECT_EQ(dlg.m_comboDuplicates.GetCurSel(), DupAdd) << "Escape chose nothing";
                  EXPECT_EQ(FocusId(), static_cast<int>(IDC_DUPLICATES_COMBO));
                  m_input.Key('K', KEYMOD_ALT);
              },
              [&] {
                  EXPECT_EQ(FocusId(), static_cast<int>(IDC_FIELD_LIST)) << "Alt+K";
                  EXPECT_EQ(dlg.m_fieldList.GetCaretIndex(), 3) << "where the focus was";
                  m_input.Key(VK_RETURN);
              }});
    ASSERT_EQ(m_table.GetRecordCount(), 2);
    const AddressData& anna = *m_table.GetRecordData(0);
    // Rows now: Last Name Reading, First Name, Last Name, Title (cleared),
    // First Name Reading, Company; the file's columns go to them in order.
    EXPECT_EQ(anna.m_strFirstOnly, "");
    EXPECT_EQ(anna.m_strNameOnly, "Anna");
    EXPECT_EQ(anna.m_strTitle, "") << "cleared";
    EXPECT_EQ(anna.m_strCompanyOnly, "Northwind");
    EXPECT_EQ(dlg.GetCharSet(), CharSetDOS);
}

}  // namespace
