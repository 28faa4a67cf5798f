// The record store: delimited and text files loaded from disk, the template
// rebuild, the line-break rule, the cursor, and files that are malformed or
// cannot be read.
#include <cerrno>
#include <ostream>
#include <string>

#include "import/GetImportFields.h"
#include "platform/base/TextStreamFaults.h"
#include "tests/import/ImportTestSupport.h"

namespace {

// The same numbers go to the engine's constructor and to LoadImportData as two separate arguments.
// A test that means to load data passes the same one to both; a mismatch ends in ImpBadFormat, as
// a test below shows.
constexpr int kCSV = 0;
constexpr int kTSV = 1;
constexpr int kText = 3;

// Lines are written with LF and again with CR LF: the text-mode stream must
// make both load alike.
std::string WithCRLF(const std::string& bytes) {
    // Each LF gets a CR in front, also one inside quotes. A lone CR is left as it is, so the case
    // for it stays a lone CR in both passes.
    std::string out;
    for (char ch : bytes) {
        if (ch == '\n') {
            out += '\r';
        }
        out += ch;
    }
    return out;
}

// One expected result serves both line-end forms of the input, so a case must not depend on which
// of them was read.
struct SVCase {
    const char* pszName;
    int nFormat;
    std::string input;
    Records expected;
};

// A case is shown by its name, in the test's name and in a failure.
void PrintTo(const SVCase& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

class SVLoadTest : public testing::TestWithParam<SVCase> {};

TEST_P(SVLoadTest, LoadsRecordsWithLfAndCrLfLineEnds) {
    const SVCase& c = GetParam();
    CTempDir dir;
    // A load appends to the store, so each pass needs a new engine; with a shared one the second
    // pass would find the records of the first in front of its own.
    for (const std::string& bytes : {c.input, WithCRLF(c.input)}) {
        auto pEngine = MakeAddressEngine(c.nFormat);
        const CString strPath = dir.Write("data.csv", bytes);
        EXPECT_EQ(pEngine->LoadImportData(c.nFormat, strPath), ImpOK) << Visible(bytes);
        EXPECT_EQ(StoredRecords(*pEngine), c.expected) << Visible(bytes);
    }
}

// The length is given because a string built from the bare literal would end at the NUL and hold
// only "a".
const std::string kNul("a\0b,c", 5);

// A blank line makes no record, even one of three spaces. In "b,,c," the empty field between the
// commas is kept, but nothing is added after the last comma. The literal with \x08 is broken off
// before the d because a hex escape takes in each hex digit that follows, and d is one. The case
// names become part of the test names, so they must differ and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Engine, SVLoadTest,
    testing::Values(SVCase{"EmptyFile", kCSV, "", {}},
                    SVCase{"BlankLinesOnly", kCSV, "\n\n   \n\n", {}},
                    SVCase{"TwoRecords", kCSV, "a,b,c\nd\n", {{"a", "b", "c"}, {"d"}}},
                    SVCase{"LastLineWithoutLineEnd", kCSV, "a\nb,c", {{"a"}, {"b", "c"}}},
                    SVCase{"BlankLinesBetween", kCSV, "a\n\n\nb\n", {{"a"}, {"b"}}},
                    SVCase{"RecordsDifferInLength", kCSV, "a\nb,,c,\n", {{"a"}, {"b", "", "c"}}},
                    SVCase{"QuotedLineBreakBecomesCrLf", kCSV, "\"x\ny\",z\n", {{"x\r\ny", "z"}}},
                    SVCase{"QuotedLoneCrBecomesCrLf", kCSV, "\"x\ry\"\n", {{"x\r\ny"}}},
                    SVCase{"VerticalTabBecomesCrLf", kCSV, "a\vb\n", {{"a\r\nb"}}},
                    SVCase{"UnterminatedQuoteTakesTheRest",
                           kCSV,
                           "a,\"open\nrest,of\nfile",
                           {{"a", "open\r\nrest,of\r\nfile"}}},
                    SVCase{"NulAndControlBytesDropped",
                           kCSV,
                           kNul + "\x01\x08"
                                  "d\x1b\n",
                           {{"ab", "cd\x1b"}}},
                    SVCase{"TabSeparated", kTSV, "a\t\tb\nc, d\n", {{"a", "", "b"}, {"c, d"}}}),
    [](const testing::TestParamInfo<SVCase>& info) { return std::string(info.param.pszName); });

struct ExpandCase {
    std::string input;
    std::string expected;
};

TEST(ImportLoader, ExpandCRsMakesEveryLineBreakCrLf) {
    // CR LF counts as one break only in that order: CR, CR LF, LF gives three breaks, and LF CR
    // gives two.
    const ExpandCase cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\nb", "a\r\nb"},
        {"a\vb", "a\r\nb"},
        {"\r\r\n\n", "\r\n\r\n\r\n"},
        {"\n\r", "\r\n\r\n"},
        {"x\r", "x\r\n"},
        {"\v\v", "\r\n\r\n"},
    };
    auto pEngine = MakeAddressEngine(kCSV);
    for (const ExpandCase& c : cases) {
        CString str(c.input.data(), static_cast<int>(c.input.size()));
        // The string is changed in place, so each case gets its own copy of the input.
        pEngine->ExpandCRs(str);
        EXPECT_EQ(Bytes(str), c.expected) << Visible(c.input);
    }
}

TEST(ImportLoader, TypesOtherThanCsvTsvTextAreUnsupportedAndReadNothing) {
    CTempDir dir;
    const CString strPath = dir.Write("data.csv", "a,b\n");
    // The engine itself is set up for CSV and the file is good, so the type passed to the load is
    // the one thing that can make it fail.
    for (int nType : {2, 4, 5, 6, 7, 8, 9, 10, -1}) {
        auto pEngine = MakeAddressEngine(kCSV);
        EXPECT_EQ(pEngine->LoadImportData(nType, strPath), ImpUnsupported) << nType;
        EXPECT_EQ(pEngine->GetRecordCount(), 0);
    }
    // With a file that does not exist the answer is still ImpUnsupported, not ImpOpenFailed: the
    // type is judged before the file matters.
    auto pEngine = MakeAddressEngine(kCSV);
    EXPECT_EQ(pEngine->LoadImportData(2, dir.PathName("missing.csv")), ImpUnsupported);
}

TEST(ImportLoader, MissingFileFailsToOpen) {
    CTempDir dir;
    auto pEngine = MakeAddressEngine(kCSV);
    EXPECT_EQ(pEngine->LoadImportData(kCSV, dir.PathName("missing.csv")), ImpOpenFailed);
    // The engine is a CSV one, but the missing file is what gets reported here.
    EXPECT_EQ(pEngine->LoadImportData(kText, dir.PathName("missing.txt")), ImpOpenFailed);
    EXPECT_EQ(pEngine->LoadImportData(kCSV, dir.PathName("")), ImpOpenFailed);
    EXPECT_EQ(pEngine->GetRecordCount(), 0);
}

TEST(ImportLoader, EngineFormatThatIsNotDelimitedIsBadFormat) {
    CTempDir dir;
    const CString strPath = dir.Write("data.csv", "a,b\n");
    // Here the type passed to the load is a good one and the engine's own format is not, the
    // reverse of the test for unsupported types.
    auto pEngine = MakeAddressEngine(kText);
    EXPECT_EQ(pEngine->LoadImportData(kCSV, strPath), ImpBadFormat);
    EXPECT_EQ(pEngine->GetRecordCount(), 0);
    CString strField;
    // On such an engine the field reader must answer 2 even when it is handed a null line.
    EXPECT_EQ(pEngine->GetNextImportField(nullptr, strField), 2);
}

TEST(ImportLoader, ALoadAppendsToTheStore) {
    CTempDir dir;
    auto pEngine = MakeAddressEngine(kCSV);
    ASSERT_EQ(pEngine->LoadImportData(kCSV, dir.Write("one.csv", "a\nb\n")), ImpOK);
    ASSERT_EQ(pEngine->LoadImportData(kCSV, dir.Write("two.csv", "c\n")), ImpOK);
    EXPECT_EQ(StoredRecords(*pEngine), (Records{{"a"}, {"b"}, {"c"}}));
}

// A file big enough that the stream refills its 64 KiB buffer several times.
std::string ManyRecords(int nRecords) {
    std::string bytes;
    for (int i = 0; i < nRecords; ++i) {
        // Each record runs over two lines of the file, so a refill can fall inside a quoted field.
        // 20,000 records make 708,890 bytes, nearly eleven buffers of 64 KiB.
        bytes += "name" + std::to_string(i) + ",\"a note\nover two lines\",x\n";
    }
    return bytes;
}

TEST(ImportLoader, ReadErrorIsReportedAndLeavesTheStoreAsItWas) {
    CTempDir dir;
    auto pEngine = MakeAddressEngine(kCSV);
    ASSERT_EQ(pEngine->LoadImportData(kCSV, dir.Write("first.csv", "kept\n")), ImpOK);
    const CString strBig = dir.Write("big.csv", ManyRecords(20000));

    SetTextStreamFaultForTesting(TextStreamFaultRead, 2, EIO);
    // The result is kept in a variable so that the fault is cleared before anything is checked. An
    // assertion that returned early would otherwise leave it set for the loads that follow.
    const ImpError nResult = pEngine->LoadImportData(kCSV, strBig);
    ClearTextStreamFaultForTesting();

    EXPECT_EQ(nResult, ImpOpenFailed);
    // The failed load must take back whatever it had stored itself and leave the earlier record
    // alone.
    EXPECT_EQ(StoredRecords(*pEngine), (Records{{"kept"}}));
    // Without the fault the same file loads whole.
    EXPECT_EQ(pEngine->LoadImportData(kCSV, strBig), ImpOK);
    // The 20,000 records of the big file come after the one that was kept.
    EXPECT_EQ(pEngine->GetRecordCount(), 20001);
}

TEST(ImportLoader, ReadErrorInATextFileIsReported) {
    CTempDir dir;
    auto pEngine = MakeMemoEngine(kText);
    const CString strBig = dir.Write("big.txt", ManyRecords(20000));
    SetTextStreamFaultForTesting(TextStreamFaultRead, 1, EIO);
    const ImpError nResult = pEngine->LoadImportData(kText, strBig);
    ClearTextStreamFaultForTesting();
    EXPECT_EQ(nResult, ImpOpenFailed);
    // No half-read text may be left behind as a record.
    EXPECT_EQ(pEngine->GetRecordCount(), 0);
}

TEST(ImportLoader, AFiftyMegabyteFieldLoadsWhole) {
    CTempDir dir;
    const size_t nSize = 50u * 1024 * 1024;
    std::string bytes = "\"";
    bytes.append(nSize, 'x');
    bytes += "\",tail\n";
    const CString strPath = dir.Write("huge.csv", bytes);
    bytes.clear();
    // clear() alone keeps the capacity; the shrink asks for the 50 MB back before the engine
    // builds its own copy.
    bytes.shrink_to_fit();

    auto pEngine = MakeAddressEngine(kCSV);
    ASSERT_EQ(pEngine->LoadImportData(kCSV, strPath), ImpOK);
    ASSERT_EQ(pEngine->GetRecordCount(), 1);
    CStringArray* pRecord = nullptr;
    pEngine->FindFirstRecord(pRecord);
    ASSERT_NE(pRecord, nullptr);
    ASSERT_EQ(pRecord->GetSize(), 2);
    EXPECT_EQ(pRecord->GetAt(0).GetLength(), static_cast<int>(nSize));
    EXPECT_EQ(Bytes(pRecord->GetAt(1)), "tail");
}

TEST(ImportLoader, ALineOfAHundredThousandFieldsIsOneRecord) {
    CTempDir dir;
    std::string bytes;
    for (int i = 0; i < 100000; ++i) {
        if (i != 0) {
            bytes += ',';
        }
        // Field i holds i % 10, so the last one, 99,999, must read "9"; a lost or doubled field
        // would shift it. The line after it shows that the record ends where its line does.
        bytes += std::to_string(i % 10);
    }
    bytes += "\nnext\n";
    auto pEngine = MakeAddressEngine(kCSV);
    ASSERT_EQ(pEngine->LoadImportData(kCSV, dir.Write("wide.csv", bytes)), ImpOK);
    ASSERT_EQ(pEngine->GetRecordCount(), 2);
    const CStringArray* pWide = static_cast<const CStringArray*>(pEngine->m_records.GetAt(0));
    ASSERT_EQ(pWide->GetSize(), 100000);
    EXPECT_EQ(Bytes(pWide->GetAt(99999)), "9");
}

struct TextCase {
    const char* pszName;
    std::string input;
    std::string expected;
};

TEST(ImportLoader, TextFileIsOneRecordOfOneField) {
    // One line end at the very end of the file is dropped, and only one. In the last case a NUL
    // follows the LF, so the LF is not the file's last byte and stays as CR LF although the NUL
    // goes. Unlike in a CSV field, a lone CR is not turned into CR LF.
    const TextCase cases[] = {
        {"empty", "", ""},
        {"two lines", "a\nb", "a\r\nb"},
        {"two lines with line end", "a\nb\n", "a\r\nb"},
        {"crlf lines", "a\r\nb\r\n", "a\r\nb"},
        // Exports of memo text wrote a memo's line break as CR CR LF before
        // they wrote one CR LF; both forms give the memo one CR LF.
        {"earlier export form", "a\r\r\nb\r\r\n\r\nc\r\n", "a\r\nb\r\n\r\nc"},
        {"export form", "a\r\nb\r\n\r\nc\r\n", "a\r\nb\r\n\r\nc"},
        {"blank lines kept", "a\n\n\nb\n", "a\r\n\r\n\r\nb"},
        {"only a line end", "\n", ""},
        {"lone cr left alone", "a\rb", "a\rb"},
        {"quotes and commas are text", "\"a\",b\n", "\"a\",b"},
        {"nul dropped", std::string("a\0b\n\0", 5), "ab\r\n"},
    };
    CTempDir dir;
    for (const TextCase& c : cases) {
        auto pEngine = MakeMemoEngine(kText);
        ASSERT_EQ(pEngine->LoadImportData(kText, dir.Write("memo.txt", c.input)), ImpOK)
            << c.pszName;
        // Even an empty file gives one record with one empty field, where an empty CSV file gives
        // no record.
        EXPECT_EQ(StoredRecords(*pEngine), (Records{{c.expected}})) << c.pszName;
    }
}

// A comma-separated export wrote a value's line break as CR CR LF before it
// wrote one CR LF; files of either form load to the same value.
TEST(ImportLoader, QuotedLineBreakOfEitherExportFormLoadsAsOneCrLf) {
    CTempDir dir;
    for (const char* pszBytes : {"\"a\r\r\nb\",\"0\"\r\n", "\"a\r\nb\",\"0\"\r\n"}) {
        auto pEngine = MakeAddressEngine(kCSV);
        ASSERT_EQ(pEngine->LoadImportData(kCSV, dir.Write("note.csv", pszBytes)), ImpOK);
        EXPECT_EQ(StoredRecords(*pEngine), (Records{{"a\r\nb", "0"}})) << Visible(pszBytes);
    }
}

TEST(ImportLoader, CursorStopsAtBothEnds) {
    CTempDir dir;
    auto pEngine = MakeAddressEngine(kCSV);
    CStringArray* pRecord = nullptr;
    pEngine->FindFirstRecord(pRecord);
    EXPECT_EQ(pRecord, nullptr);
    pEngine->FindNextRecord(pRecord);
    EXPECT_EQ(pRecord, nullptr);
    pEngine->FindPrevRecord(pRecord);
    EXPECT_EQ(pRecord, nullptr);

    ASSERT_EQ(pEngine->LoadImportData(kCSV, dir.Write("data.csv", "r0\nr1\nr2\n")), ImpOK);
    // The lambda holds pRecord by reference, so it shows the record of the latest cursor call.
    auto current = [&]() {
        return pRecord == nullptr ? std::string("null") : Bytes(pRecord->GetAt(0));
    };
    pEngine->FindFirstRecord(pRecord);
    EXPECT_EQ(current(), "r0");
    // Stepping off either end gives null but leaves the cursor on the last valid index, here 0.
    pEngine->FindPrevRecord(pRecord);
    EXPECT_EQ(current(), "null");
    EXPECT_EQ(pEngine->m_nRecordCursor, 0);
    // Since the cursor stayed at 0, two steps lead to 1 and then 2. Had it moved to -1, they would
    // end at r1.
    pEngine->FindNextRecord(pRecord);
    pEngine->FindNextRecord(pRecord);
    EXPECT_EQ(current(), "r2");
    pEngine->FindNextRecord(pRecord);
    EXPECT_EQ(current(), "null");
    EXPECT_EQ(pEngine->m_nRecordCursor, 2);
    // The same holds at the far end: the cursor stayed at 2, so one step back is r1 and not r2
    // again.
    pEngine->FindPrevRecord(pRecord);
    EXPECT_EQ(current(), "r1");
    EXPECT_EQ(pEngine->GetRecordCount(), 3);
}

}  // namespace
