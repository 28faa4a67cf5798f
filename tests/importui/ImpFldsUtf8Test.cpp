// The Specify Import Fields dialog under UTF-8 (code page 65001): a set found
// in the file is the combo box's fifth item, and every cut the dialog and its
// writers make keeps whole characters.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/FileTypes.h"
#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "importui/ImpFlds.h"
#include "platform/base/CodePage.h"
#include "platform/base/TextConvert.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowApi.h"
#include "resources/ResourceIds.h"
#include "tests/importui/ImpFldsTestSupport.h"
#include "tests/support/TestSupport.h"
#include "textio/CharSet.h"

namespace {

// Runs the fixture's sessions with the process-wide code page pair switched to UTF-8. The switch
// comes after the base SetUp and is undone before the base TearDown, so tests that follow in the
// same process start from 1252.
class ImpFldsUtf8Test : public ImpFldsTest {
protected:
    void SetUp() override {
        ImpFldsTest::SetUp();
        ASSERT_TRUE(SetCodePagePair(65001, 850));
    }
    void TearDown() override {
        SetCodePagePair(1252, 850);
        ImpFldsTest::TearDown();
    }
    static std::string Fixture(const char* pszName) {
        // Binary mode hands over the bytes as they are on disk, which matters for text in a
        // multibyte set. A file that can't be opened gives an empty string.
        std::ifstream in(std::string(FERRY_SOURCE_DIR) + "/tests/data/charsets/" + pszName,
                         std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The CharSet constants serve as item indexes here, so CharSetNamed asks for the fifth item.
    static std::string ComboItem(CTestImpFlds& dlg, int nItem) {
        char szText[128] = "";
        ::SendMessage(dlg.m_comboCharSet.GetSafeHwnd(), CB_GETLBTEXT, nItem,
                      reinterpret_cast<LPARAM>(szText));
        return szText;
    }
    static bool ValidUtf8(const std::string& s) { return IsValidUtf8(s.data(), s.size()); }
};

TEST_F(ImpFldsUtf8Test, ASetFoundInTheFileIsTheFifthItemAndChosen) {
    CAddressTable table;
    CString strFile = WriteFile("shift-jis.csv", Fixture("shift-jis.csv"));
    // The constructor loads the file and reports through nLoad. Starting from ImpBadFormat means a
    // result that was not set can't pass for ImpOK.
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    Run(dlg, {[&] {
                  ASSERT_EQ(dlg.m_comboCharSet.GetCount(), 5);
                  EXPECT_EQ(ComboItem(dlg, CharSetUTF8), "UTF-8");
                  EXPECT_EQ(ComboItem(dlg, CharSetNamed), "Shift_JIS");
                  EXPECT_EQ(dlg.m_comboCharSet.GetCurSel(), CharSetNamed);
                  const std::vector<std::string> rows = DataRows(dlg);
                  ASSERT_FALSE(rows.empty());
                  // The file holds Shift_JIS bytes while the list must hold UTF-8, so these bytes
                  // match only if the text was converted by the set that was found.
                  EXPECT_EQ(rows[0], "\xE5\xA7\x93: \xE4\xBD\x90\xE8\x97\xA4");  // 姓: 佐藤
                  // Outstanding painting is finished first, so that the saved image shows the
                  // dialog as filled in.
                  AfxPaintPendingWindows();
                  CString strReason;
                  EXPECT_TRUE(AfxSaveWindowImage(
                      dlg, ScreenshotPath("import-fields-found-charset.png").c_str(), &strReason))
                      << strReason.GetString();
                  // The user's choice wins: the box's first set, at the next step.
                  ::SendMessage(dlg.m_comboCharSet.GetSafeHwnd(), CB_SETCURSEL, CharSetANSI, 0);
                  // Setting the selection by message queues no input and, by Windows convention,
                  // sends the parent no change notice. Idle keeps the run going until the Next
                  // click, where the new choice takes effect.
                  Idle(dlg);
              },
              [&] { ClickButton(dlg, IDC_NEXT_BUTTON); },
              [&] {
                  // Bytes read under the wrong set still have to be converted, so the rows may be
                  // nonsense but must be well-formed UTF-8.
                  for (const std::string& strRow : DataRows(dlg)) {
                      EXPECT_TRUE(ValidUtf8(strRow));
                  }
                  // find returns 0 only when the row begins with these bytes; a later match or
                  // npos passes.
                  EXPECT_NE(DataRows(dlg)[0].find(": \xE9\x88\xB4"), 0u);
                  ClickButton(dlg, IDOK);
              }});
    EXPECT_EQ(dlg.GetCharSet(), CharSetANSI);
    ASSERT_EQ(table.GetRecordCount(), 6);
}

TEST_F(ImpFldsUtf8Test, NamedSetReplacesTheOneFoundAsTheFifthItem) {
    CAddressTable table;
    CString strFile = WriteFile("shift-jis.csv", Fixture("shift-jis.csv"));
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    // An empty name is refused. Both calls here come before the dialog has a window, so the name
    // accepted next has to be kept until the combo box is filled.
    EXPECT_FALSE(dlg.ChooseNamedCharSet(CString()));
    EXPECT_TRUE(dlg.ChooseNamedCharSet("EUC-JP"));
    Run(dlg, {[&] {
            ASSERT_EQ(dlg.m_comboCharSet.GetCount(), 5);
            EXPECT_EQ(ComboItem(dlg, CharSetNamed), "EUC-JP");
            EXPECT_EQ(dlg.m_comboCharSet.GetCurSel(), CharSetNamed);
            // With the window up, the new name must take over the existing fifth item, so the
            // count stays at 5 instead of growing to 6.
            EXPECT_TRUE(dlg.ChooseNamedCharSet("Shift_JIS"));
            ASSERT_EQ(dlg.m_comboCharSet.GetCount(), 5);
            EXPECT_EQ(ComboItem(dlg, CharSetNamed), "Shift_JIS");
            ClickButton(dlg, IDOK);
        }});
    CString strLast;
    ASSERT_EQ(table.GetRecordCount(), 6);
}

TEST_F(ImpFldsUtf8Test, TheDataListsCutKeepsWholeCharacters) {
    CMemoTable table;
    std::string strLong;
    for (int i = 0; i < 400; ++i) {
        strLong += "\xE5\xB1\xB1";  // three bytes a character
    }
    CString strFile = WriteFile("m.csv", "x," + strLong + "\n");
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
    Run(dlg, {[&] {
            const std::vector<std::string> rows = DataRows(dlg);
            ASSERT_GE(rows.size(), 2u);
            // Proves that a cut took place. Without it the next check would pass on the whole
            // text, since 400 characters of 3 bytes make 1200, also a multiple of 3.
            EXPECT_LT(rows[1].size(), strLong.size());
            EXPECT_EQ(rows[1].size() % 3, 0u) << "cut inside a character";
            // The row must be an exact prefix of the cell, so nothing is added or altered at the
            // cut.
            EXPECT_EQ(rows[1], strLong.substr(0, rows[1].size()));
            EXPECT_EQ(Text(dlg, IDC_FILE_LABEL), "\"m.csv\"");
            ClickButton(dlg, IDCANCEL);
        }});
}

TEST_F(ImpFldsUtf8Test, ALongCustomLabelIsCutBetweenCharacters) {
    CAddressTable table;
    // "Поле номер один": 15 characters, 27 bytes; the label keeps 15 bytes.
    CString strTemplate =
        WriteFile("t.csv",
                  "CSV,Custom\n0,0\n22,1\n23,\xD0\x9F\xD0\xBE\xD0\xBB\xD0\xB5 "
                  "\xD0\xBD\xD0\xBE\xD0\xBC\xD0\xB5\xD1\x80 \xD0\xBE\xD0\xB4\xD0\xB8\xD0\xBD\n");
    CString strFile = WriteFile("p.csv", "Lee,blue\n");
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtCSV, &strTemplate, &strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    EXPECT_EQ(Run(dlg, {[&] { ClickButton(dlg, IDOK); }}), IDOK);
    // A shortened label doesn't stop the import: the dialog still closes with IDOK, and the loss
    // is reported here.
    EXPECT_EQ(dlg.GetWriteResult(), ImpLabelTruncated);
    // The kept text is four two-byte letters, a space and three more letters, 8 + 1 + 6 = 15
    // bytes. One more letter would make it 17.
    const CString strLabel = table.GetCustomLabel(1);
    EXPECT_EQ(std::string(strLabel.GetString()),
              "\xD0\x9F\xD0\xBE\xD0\xBB\xD0\xB5 \xD0\xBD\xD0\xBE\xD0\xBC");  // 14 bytes
}

TEST_F(ImpFldsUtf8Test, AMemoSplitKeepsWholeCharactersAndEveryOne) {
    CMemoTable table;
    std::string strText;
    for (int i = 0; i < 2000; ++i) {
        strText += "\xE5\xB1\xB1\xE7\x94\xB0";  // 6000 characters, 12000 bytes
    }
    CString strFile = WriteFile("long.txt", strText);
    ImpError nLoad = ImpBadFormat;
    CTestImpFlds dlg(nullptr, FmtText, nullptr, &strFile, &table, 16, nLoad);
    ASSERT_EQ(nLoad, ImpOK);
    // Queued ahead of Run because the message box comes up while the OK click is being handled,
    // inside the modal loop.
    m_boxes.PushAnswer(IDOK);
    EXPECT_EQ(Run(dlg, {[&] { ClickButton(dlg, IDOK); }}), IDOK);
    // More than one record shows that the text was split, without which the checks below would
    // prove little.
    ASSERT_GT(table.GetRecordCount(), 1);
    std::string strJoined;
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        const std::string strMemo = table.GetRecordData(i)->m_strMemo.GetString();
        EXPECT_TRUE(ValidUtf8(strMemo)) << "memo " << i;
        // Each piece opens with its heading line, then the text.
        const size_t nBreak = strMemo.find("\r\n");
        ASSERT_NE(nBreak, std::string::npos);
        EXPECT_TRUE(ValidUtf8(strMemo.substr(0, nBreak))) << "the heading of memo " << i;
        // The source text has no line breaks, so the first "\r\n" ends the heading, and skipping
        // its 2 bytes leaves just this piece's share. Joined in record order, the shares must
        // rebuild the source.
        strJoined += strMemo.substr(nBreak + 2);
    }
    EXPECT_TRUE(strJoined == strText) << "no character is lost or split";
}

}  // namespace
