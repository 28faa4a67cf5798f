// A saved field order that is corrupt (hand-edited, written for another field
// set, or plain garbage) still leaves the dialog's list with every field
// exactly once, imports every record, and is replaced by a sound order.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "catalogue/FileTypes.h"
#include "host/CurrentUser.h"
#include "host/RecTable.h"
#include "host/Settings.h"
#include "import/DeviceMaps.h"
#include "import/GetImportFields.h"
#include "importui/FieldOrder.h"
#include "importui/FieldPlacement.h"
#include "importui/ImpFlds.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "platform/ui/WindowApi.h"
#include "tests/faults/FaultTestSupport.h"

namespace {

// Appends whole copies until at least nBytes are there, so the result can run over by less than
// one piece. Repeat("0,0|", 96) gives 24 items. strPiece must not be empty, or the loop would not
// end.
std::string Repeat(const std::string& strPiece, size_t nBytes) {
    std::string out;
    while (out.size() < nBytes) {
        out += strPiece;
    }
    return out;
}

struct COrderCase {
    const char* pszName;
    std::string strOrder;
};

// Each case pairs a trace name with an order to be applied as it stands. They range from lists of
// nothing but separators, through numbers beyond int, to strings of about a megabyte.
std::vector<COrderCase> CorruptOrders() {
    std::string strMany;
    // Builds "40,0|39,0|" and so on down to "1,0|": 40 items in falling order, more than the 24
    // address fields.
    for (int i = 40; i > 0; --i) {
        strMany += std::to_string(i) + ",0|";
    }
    // In the case with control bytes the literal is split after \x01, because a hex escape takes
    // every hex digit that follows and would swallow the 3.
    return {
        {"separators only", "||||"},
        {"empty items", "|1,0||0,0|"},
        {"letters", "a,b|c,d|x|,|1,x|y,1"},
        {"one number", "5|6,|,7|8 , 1"},
        {"huge numbers", "99999999999999999999,0|0,99999999999999|4294967296,1"},
        {"limits of int", "2147483647,0|-2147483648,1|2147483646,2147483647"},
        {"negative", "-1,0|-2,1|-3,-1|-24,0"},
        {"all in one column", Repeat("0,0|", 24 * 4)},
        {"duplicates", "3,0|3,1|1,0|1,0|0,0|0,1"},
        {"far away rows", "100000,0|5000,0|4095,0|4096,1|23,0"},
        {"more items than fields", strMany},
        {"fewer items than fields", "23,0|22,1"},
        {"trailing junk", "3,1junk|4,0 tail|5,0,7|6,1|7,0|"},
        {"blanks and controls",
         " \t 2,\n1|\x01"
         "3,0|\x7f|\xff\xfe"},
        {"1 MB of items", Repeat("7,1|", 1 << 20)},
        {"1 MB number", "1," + std::string(1 << 20, '9')},
        {"1 MB of separators", std::string(1 << 20, '|')},
        {"1 MB of letters", std::string(1 << 20, 'z')},
    };
}

// Every field stands in exactly one row, and OK's renumbering gives distinct
// columns within the rows.
void CheckPlacement(CGetImportFields& engine) {
    const std::vector<ImportFlds*> rows = PlaceFieldRows(engine);
    std::set<const ImportFlds*> seen;
    for (const ImportFlds* pField : rows) {
        // A null entry is a row where no field stands, so gaps are allowed and only real fields
        // are counted.
        if (pField != nullptr) {
            EXPECT_TRUE(seen.insert(pField).second) << "a field stands in two rows";
        }
    }
    // The inserts above rule out a field placed twice, so equal counts mean that none is lost
    // either.
    EXPECT_EQ(static_cast<size_t>(engine.GetFieldCount()), seen.size());
    // Keeps a far column from stretching the list: an item such as "100000,0" must not produce a
    // hundred thousand rows.
    EXPECT_LE(rows.size(), static_cast<size_t>(kFieldPlacementMaxRows + engine.GetFieldCount()));
    // This changes the engine: the fields' sort positions are rewritten from the rows, and
    // whatever a caller builds from the engine afterwards sees the new numbers.
    SetColumnsFromRows(rows);
    std::set<int> columns;
    for (int i = 0; i < engine.GetFieldCount(); ++i) {
        const int nColumn = engine.GetField(i)->m_nSortPosition;
        EXPECT_GE(nColumn, 0);
        // Columns may have gaps but stay below the number of rows.
        EXPECT_LT(nColumn, static_cast<int>(rows.size()));
        EXPECT_TRUE(columns.insert(nColumn).second) << "column " << nColumn << " twice";
    }
}

// A saved order fit to be read again: one item per field, both numbers in
// each, columns distinct.
void CheckSoundOrder(const CString& strOrder, int nFields) {
    const std::vector<CString> items = SplitFieldOrder(strOrder);
    // The count comes first: with exactly nFields items and no column repeated, a short, padded or
    // doubled order cannot pass.
    ASSERT_EQ(static_cast<size_t>(nFields), items.size()) << strOrder.GetString();
    std::set<int> columns;
    for (const CString& strItem : items) {
        int nColumn = -1;
        int nSkip = -1;
        int nEnd = 0;
        ASSERT_TRUE(ParseFieldOrderItem(strItem, nColumn, nSkip, &nEnd)) << strItem.GetString();
        // The parse has to end at the item's last character, so text left over after the second
        // number, as in "3,1junk", fails here.
        EXPECT_EQ(strItem.GetLength(), nEnd) << strItem.GetString();
        EXPECT_TRUE(columns.insert(nColumn).second) << strOrder.GetString();
    }
}

// How many of nLines alike lines of nColumns non-empty fields an import with
// the arrangement strOrder adds: all of them when a field is imported (for
// the memo table: when the memo text comes from one of the file's columns),
// else none.
int ExpectedRecords(const CString& strOrder, AppID appId, int nLines, int nColumns) {
    const std::vector<CString> items = SplitFieldOrder(strOrder);
    for (size_t i = 0; i < items.size(); ++i) {
        int nColumn = -1;
        int nSkip = 1;
        // A skip value of 1 leaves the field out, and an item that cannot be parsed is treated the
        // same way.
        if (!ParseFieldOrderItem(items[i], nColumn, nSkip) || nSkip == 1) {
            continue;
        }
        // For addresses one field that is not skipped is enough, whatever its column.
        if (appId == AppAddress) {
            return nLines;
        }
        // For memos only the first item decides. With 30 lines of 5 columns, a first item "2,0"
        // gives 30 and "7,0" gives 0. When the first item is skipped, no later one can meet this
        // test and the loop ends in 0.
        if (i == 0) {
            return nColumn >= 0 && nColumn < nColumns ? nLines : 0;
        }
    }
    return 0;
}

// Gives each test a main window with a current user, scripted message boxes and an empty default
// settings store. The store is cleared before and after, so an order saved by one test cannot
// reach the next.
class FieldOrderFaultTest : public testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(nullptr);
        GetDefaultSettingsStore().Clear();
        ASSERT_TRUE(m_mainWnd.CreateMainWindow("faults"));
        // The tests write and read the order under FieldOrderKey(1), which goes with this user.
        m_mainWnd.SetCurrentUser(1);
        m_app.m_pMainWnd = &m_mainWnd;
    }
    void TearDown() override {
        // Members are destroyed in reverse order, the window before the application, so the
        // pointer is dropped while both still exist.
        m_app.m_pMainWnd = nullptr;
        GetDefaultSettingsStore().Clear();
    }

    CTempDir m_dir;
    CWinApp m_app;
    CHostMainWnd m_mainWnd;
    CScriptedMessageBox m_boxes;
};

TEST_F(FieldOrderFaultTest, AppliedWholeEveryFieldStaysPlacedOnce) {
    // Runs 18 orders for two tables and two categories, 72 engines in all, each built afresh so
    // that no arrangement carries over.
    for (const COrderCase& c : CorruptOrders()) {
        for (AppID appId : {AppAddress, AppMemo}) {
            for (int nCategory : {16, 0}) {
                SCOPED_TRACE(std::string(c.pszName) + (appId == AppMemo ? " memo" : " address") +
                             " category " + std::to_string(nCategory));
                CGetImportFields engine(appId, FmtCSV, appId == AppMemo ? DeviceMPMap : DeviceABMap,
                                        CString(), CString(), nCategory);
                const int nCount = engine.GetFieldCount();
                ApplyFieldOrder(engine, CString(c.strOrder.data(), int(c.strOrder.size())));
                // An order may only rearrange: surplus items add no field and missing ones remove
                // none.
                ASSERT_EQ(nCount, engine.GetFieldCount());
                CheckPlacement(engine);
                // CheckPlacement has renumbered the fields by now, so this is the order as it
                // stands after that step.
                CheckSoundOrder(BuildFieldOrder(engine), nCount);
            }
        }
    }
}

TEST_F(FieldOrderFaultTest, ReadFromTheSettingsEveryFieldStaysPlacedOnce) {
    for (const COrderCase& c : CorruptOrders()) {
        SCOPED_TRACE(c.pszName);
        // Unlike the test above, the order passes through the settings and is picked up by
        // LoadSavedFieldOrder.
        ASSERT_TRUE(WriteSettingString(FieldOrderSection(AppAddress), FieldOrderKey(1),
                                       CString(c.strOrder.data(), int(c.strOrder.size()))));
        CGetImportFields engine(AppAddress, FmtCSV, DeviceABMap, CString(), CString(), 16);
        LoadSavedFieldOrder(engine, AppAddress);
        ASSERT_EQ(24, engine.GetFieldCount());
        CheckPlacement(engine);
    }
}

// Runs the dialog and presses its OK button, as a user would.
INT_PTR RunAndPressOK(CImpFlds& dlg) {
    CInputDriver input;
    // The click is queued before DoModal, which returns only once the dialog has closed. The
    // window handle is looked up inside the lambda because it is needed only when the click runs.
    input.Then([&] { input.Click(::GetDlgItem(dlg.GetSafeHwnd(), IDOK)); });
    return dlg.DoModal();
}

// The whole import, as the dialog's OK runs it: every field is offered, the
// order saved afterwards is a sound one, and the records are those that this
// order imports: every record when it imports anything.
TEST_F(FieldOrderFaultTest, AnImportOverACorruptOrderAddsWhatItsArrangementImports) {
    std::string strCsv;
    // Makes 30 lines of five non-empty columns, the figures handed to ExpectedRecords below.
    for (int i = 0; i < 30; ++i) {
        strCsv +=
            "Last" + std::to_string(i) + ",First,Title,Company,555-" + std::to_string(i) + "\r\n";
    }
    const std::string strPath = m_dir.Path("people.csv");
    faulttest::WriteBytes(strPath, strCsv);
    for (const COrderCase& c : CorruptOrders()) {
        for (AppID appId : {AppAddress, AppMemo}) {
            SCOPED_TRACE(std::string(c.pszName) + (appId == AppMemo ? " memo" : " address"));
            const CString strOrder(c.strOrder.data(), int(c.strOrder.size()));
            ASSERT_TRUE(WriteSettingString(FieldOrderSection(appId), FieldOrderKey(1), strOrder));
            // Starts as an error, so the ImpOK check below shows that the constructor really set
            // it.
            ImpError nLoad = ImpUnsupported;
            // Clears what the previous case left in the boxes before the answers for this one are
            // queued.
            m_boxes.Reset();
            // Splits of long memos are agreed to; no other box is expected.
            for (int i = 0; i < 64; ++i) {
                m_boxes.PushAnswer(IDOK);
            }
            CString strSaved;
            int nRecords = 0;
            if (appId == AppAddress) {
                CAddressTable table;
                CString strFile(strPath.c_str());
                CImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
                ASSERT_EQ(ImpOK, nLoad);
                EXPECT_EQ(IDOK, RunAndPressOK(dlg));
                EXPECT_EQ(ImpOK, dlg.GetWriteResult());
                nRecords = table.GetRecordCount();
                // Reads the same key that held the corrupt order, so the check fails if OK left
                // that order in place.
                ASSERT_TRUE(
                    GetSettingsStore()->Read(FieldOrderSection(appId), FieldOrderKey(1), strSaved));
                CheckSoundOrder(strSaved, 24);
            } else {
                // The memo table takes the same file, but its order has 3 fields instead of 24.
                CMemoTable table;
                CString strFile(strPath.c_str());
                CImpFlds dlg(nullptr, FmtCSV, nullptr, &strFile, &table, 16, nLoad);
                ASSERT_EQ(ImpOK, nLoad);
                EXPECT_EQ(IDOK, RunAndPressOK(dlg));
                EXPECT_EQ(ImpOK, dlg.GetWriteResult());
                nRecords = table.GetRecordCount();
                ASSERT_TRUE(
                    GetSettingsStore()->Read(FieldOrderSection(appId), FieldOrderKey(1), strSaved));
                CheckSoundOrder(strSaved, 3);
            }
            // The expectation comes from the order saved by OK, not from the corrupt one, since
            // repairing an order may change which fields are imported.
            EXPECT_EQ(ExpectedRecords(strSaved, appId, 30, 5), nRecords) << strSaved.GetString();
        }
    }
}

// The address order that the command saved for user 1, read with the shell.
bool SavedOrder(const std::string& strDb, std::string& strOrder) {
    const std::string strCommand = "sqlite3 '" + strDb +
                                   "' \"SELECT value FROM setting WHERE section = 'Address Book' "
                                   "AND key = '1_ImportOrder'\"";
    FILE* pPipe = popen(strCommand.c_str(), "r");
    if (pPipe == nullptr) {
        return false;
    }
    strOrder.clear();
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pPipe)) > 0) {
        strOrder.append(buffer, n);
    }
    // The shell ends its output with a line break that is not part of the value.
    while (!strOrder.empty() && (strOrder.back() == '\n' || strOrder.back() == '\r')) {
        strOrder.pop_back();
    }
    // True means only that the shell succeeded. If no such setting exists the order is empty, and
    // the caller's count of items then fails.
    return pclose(pPipe) == 0;
}

// The same through the command, with the corrupt order in its database.
TEST_F(FieldOrderFaultTest, TheCommandImportsOverACorruptSavedOrder) {
    if (system("command -v sqlite3 >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    const std::string strDb = m_dir.Path("organiser.db");
    const std::string strCsv = m_dir.Path("people.csv");
    faulttest::WriteBytes(strCsv, "Ng,Anh,,,555-1\r\nDoe,Jane,,,555-2\r\nRoe,Rick,,,555-3\r\n");
    // Running list first creates the database, so that the setting table is there for the INSERT
    // below.
    faulttest::CRun first = faulttest::RunFerry({"--db", strDb, "list"}, m_dir.Dir());
    ASSERT_EQ(0, first.nStatus) << first.strErr;
    // The database is kept from case to case, so the expected number of records adds up over the
    // loop.
    int nExpected = 0;
    for (const COrderCase& c : CorruptOrders()) {
        SCOPED_TRACE(c.pszName);
        std::string strHex;
        // The bytes are written in hex, "1,0|" as 312C307C, so quotes or control bytes need no
        // escaping in the SQL. The unsigned type matters: a negative char would widen to FFFFFFFE,
        // and the buffer would keep FF instead of FE.
        for (unsigned char ch : c.strOrder) {
            char sz[3];
            snprintf(sz, sizeof sz, "%02X", ch);
            strHex += sz;
        }
        const std::string strSql =
            "INSERT OR REPLACE INTO setting (section, key, value) VALUES ('Address Book', "
            "'1_ImportOrder', CAST(X'" +
            strHex + "' AS TEXT));\n";
        // The statement goes through a file because a 1 MB order becomes over two million hex
        // digits, too long for a command line.
        const std::string strSqlFile = m_dir.Path("order.sql");
        faulttest::WriteBytes(strSqlFile, strSql);
        ASSERT_EQ(0, system(("sqlite3 '" + strDb + "' < '" + strSqlFile + "'").c_str()));
        faulttest::CRun run = faulttest::RunFerry(
            {"--db", strDb, "--user", "1", "import", strCsv, "--yes"}, m_dir.Dir());
        EXPECT_EQ(0, run.nStatus) << run.strOut << run.strErr;
        // A crash would show as a signal, which is checked apart from the exit status.
        EXPECT_EQ(0, run.nSignal);
        faulttest::CRun list = faulttest::RunFerry({"--db", strDb, "list", "--tsv"}, m_dir.Dir());
        ASSERT_EQ(0, list.nStatus) << list.strErr;
        size_t nLines = 0;
        for (char ch : list.strOut) {
            nLines += ch == '\n' ? 1 : 0;
        }
        std::string strSaved;
        ASSERT_TRUE(SavedOrder(strDb, strSaved));
        CheckSoundOrder(CString(strSaved.c_str()), 24);
        // Adds 3 when the saved order imports a field, else 0. After two cases that both import, 6
        // records are expected and the list has 7 lines.
        nExpected += ExpectedRecords(CString(strSaved.c_str()), AppAddress, 3, 5);
        EXPECT_EQ(static_cast<size_t>(nExpected + 1), nLines);  // the header line, then records
    }
}

}  // namespace
