// Template files: the number-or-text rule, the escape rule, the loader's
// results, and how the mappings rebuild loaded records and relabel fields.
#include <cerrno>
#include <ostream>
#include <string>

#include "import/GetImportFields.h"
#include "platform/base/TextStreamFaults.h"
#include "tests/import/ImportTestSupport.h"

namespace {

constexpr int kCSV = 0;

// A number goes to nNumber and leaves the literal empty. Text gives -1 and is handed back
// unchanged as the literal; for empty input that literal is empty too.
struct NumberCase {
    std::string text;
    int nNumber;
    std::string literal;
};

// Numbers run from 0 to 99 and are read from the front of the text, so "7x" and " 7" both give 7.
// Zero is stricter: "0" and "00" are numbers, but "0x" and " 0" stay text, as do "100" and "-1".
TEST(TemplateMappings, NumberOrTextRule) {
    const NumberCase cases[] = {
        {"", -1, ""},       {"0", 0, ""},     {"00", 0, ""},
        {"7", 7, ""},       {"07", 7, ""},    {"7x", 7, ""},
        {" 7", 7, ""},      {"+7", 7, ""},    {"99", 99, ""},
        {"100", -1, "100"}, {"-1", -1, "-1"}, {"x", -1, "x"},
        {"0x", -1, "0x"},   {" 0", -1, " 0"}, {"Mobile", -1, "Mobile"},
    };
    auto pEngine = MakeAddressEngine(kCSV);
    for (const NumberCase& c : cases) {
        // Both outputs start with values no case expects, so one that is left unwritten fails the
        // comparison.
        int nNumber = 12345;
        CString strLiteral = "stale";
        pEngine->GetIndexOrString(CString(c.text.c_str()), &nNumber, strLiteral);
        EXPECT_EQ(nNumber, c.nNumber) << "'" << c.text << "'";
        EXPECT_EQ(Bytes(strLiteral), c.literal) << "'" << c.text << "'";
    }
}

// A backslash before a small n becomes CR LF; elsewhere the backslash is dropped and what follows
// it is kept. Doubling does not escape it: two backslashes and an n still give CR LF and nothing
// else.
TEST(TemplateMappings, EscapeRule) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"}, {"x\\ny", "x\r\ny"},    {"a\\tb", "atb"}, {"end\\", "end"},
        {"\\\\n", "\r\n"},  {"\\n\\n", "\r\n\r\n"}, {"\\N", "N"},     {"", ""},
    };
    auto pEngine = MakeAddressEngine(kCSV);
    for (const auto& [input, expected] : cases) {
        CString str(input.c_str());
        pEngine->TranslateNewLine(str);
        EXPECT_EQ(Bytes(str), expected) << input;
    }
}

// The mappings as (row, [(column, text)...]) for comparison.
using Piece = std::pair<int, std::string>;
using Mapping = std::pair<int, std::vector<Piece>>;

// Walks the engine's maps until FindNextMap leaves a null pointer, keeping their order. A column
// piece shows as its number with empty text, a text piece as -1 with its text, and a row without
// pieces as an empty list.
std::vector<Mapping> Mappings(CTestImportFields& engine) {
    std::vector<Mapping> out;
    CFieldMap* pMap = nullptr;
    for (engine.FindFirstMap(pMap); pMap != nullptr; engine.FindNextMap(pMap)) {
        Mapping m{pMap->GetDeviceIndex(), {}};
        for (int i = 0; i < pMap->GetCount(); ++i) {
            int nColumn = 0;
            CString strText;
            pMap->GetImportMap(i, &nColumn, strText);
            m.second.emplace_back(nColumn, Bytes(strText));
        }
        out.push_back(m);
    }
    return out;
}

// The expected mappings are those the engine holds afterwards, even when the load fails: lines
// read before the bad one stay.
struct LoadCase {
    const char* pszName;
    std::string bytes;
    ImpError nResult;
    std::vector<Mapping> expected;
};

// A case is shown by its name, in the test's name and in a failure.
void PrintTo(const LoadCase& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

class TemplateLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(TemplateLoadTest, LoadsMappings) {
    const LoadCase& c = GetParam();
    CTempDir dir;
    const CString strPath = dir.Write("t.csv", c.bytes);
    auto pEngine = MakeAddressEngine(kCSV, strPath);
    EXPECT_EQ(pEngine->IsTemplateValid(), c.nResult == ImpOK ? 1 : 0);
    EXPECT_EQ(Mappings(*pEngine), c.expected);
    // Building an engine tells only whether its template is valid, so the loader is called
    // directly, on another engine, for the exact result.
    auto pOther = MakeAddressEngine(kCSV, strPath);
    EXPECT_EQ(pOther->LoadTemplateMappings(strPath), c.nResult);
}

// The longest header that is read whole. With one byte more, the rest of the line is taken as a
// mapping line: a leftover "h" is a bad row number, while a leftover "5,x" maps row 5 to the text
// "x".
const std::string kHeader254 = std::string(254, 'h');

INSTANTIATE_TEST_SUITE_P(
    Engine, TemplateLoadTest,
    testing::Values(
        LoadCase{"HeaderOnly", "CSV,Phone list\n", ImpOK, {}}, LoadCase{"Empty", "", ImpOK, {}},
        LoadCase{"Example",
                 "CSV,Phone list\n0,1\n2,0\n7,3\n8,Mobile\n17,4,\\n,5\n",
                 ImpOK,
                 {{0, {{1, ""}}},
                  {2, {{0, ""}}},
                  {7, {{3, ""}}},
                  {8, {{-1, "Mobile"}}},
                  {17, {{4, ""}, {-1, "\r\n"}, {5, ""}}}}},
        LoadCase{"PieceRules",
                 "h\n5,100,07,0,00,-1\n",
                 ImpOK,
                 {{5, {{-1, "100"}, {7, ""}, {0, ""}, {0, ""}, {-1, "-1"}}}}},
        LoadCase{"NoPieces", "h\n5\n6,\n", ImpOK, {{5, {}}, {6, {}}}},
        LoadCase{"BlankLinesAndNoFinalLineEnd",
                 "h\n\n0,1\n\n\n2,3",
                 ImpOK,
                 {{0, {{1, ""}}}, {2, {{3, ""}}}}},
        LoadCase{
            "QuotedLiteralKeepsLeadingSpaces", "h\n4,\"  Dr\"\n", ImpOK, {{4, {{-1, "  Dr"}}}}},
        LoadCase{"CrLfFile",
                 "h\r\n0,1\r\n8,\"a\\nb\"\r\n",
                 ImpOK,
                 {{0, {{1, ""}}}, {8, {{-1, "a\r\nb"}}}}},
        LoadCase{"BadRowNumberKeepsEarlierMappings",
                 "h\n0,1\n1st,2\n2,3\n",
                 ImpBadFormat,
                 {{0, {{1, ""}}}}},
        LoadCase{"EmptyRowNumber", "h\n,2\n", ImpBadFormat, {}},
        LoadCase{
            "HeaderOf254BytesEndsAtItsLineEnd", kHeader254 + "\n0,1\n", ImpOK, {{0, {{1, ""}}}}},
        LoadCase{"LongerHeaderIsReadOnAsAMapping", kHeader254 + "h\n0,1\n", ImpBadFormat, {}},
        LoadCase{"LongerHeaderWhoseRestIsANumber",
                 kHeader254 + "5,x\n0,1\n",
                 ImpOK,
                 {{5, {{-1, "x"}}}, {0, {{1, ""}}}}}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.pszName); });

TEST(TemplateMappings, UnreadableTemplateIsInvalidButTheEngineIsBuilt) {
    CTempDir dir;
    auto pEngine = MakeAddressEngine(kCSV, dir.PathName("missing.csv"));
    EXPECT_EQ(pEngine->IsTemplateValid(), 0);
    EXPECT_EQ(pEngine->m_maps.GetSize(), 0);
    // The fields come from the table and not from the template, so all 24 exist although no
    // mapping was loaded.
    EXPECT_EQ(pEngine->GetFieldCount(), 24);
    EXPECT_NE(pEngine->m_nTemplateLength, 0);
    EXPECT_EQ(pEngine->LoadTemplateMappings(dir.PathName("missing.csv")), ImpOpenFailed);
}

TEST(TemplateMappings, ReadErrorMakesTheTemplateInvalid) {
    CTempDir dir;
    std::string bytes = "CSV,big\n";
    // 20,000 lines of 20 bytes make some 400,000 bytes, more than a usual stream buffer holds.
    for (int i = 0; i < 20000; ++i) {
        bytes += "0,1,\"literal piece\"\n";
    }
    const CString strPath = dir.Write("t.csv", bytes);
    // The fault must be in place before the engine is built, since that is when the template is
    // read.
    SetTextStreamFaultForTesting(TextStreamFaultRead, 2, EIO);
    auto pEngine = MakeAddressEngine(kCSV, strPath);
    ClearTextStreamFaultForTesting();
    EXPECT_EQ(pEngine->IsTemplateValid(), 0);
    // With the fault cleared the same file is valid, so it was the read error and not the text
    // that spoiled the first engine.
    EXPECT_EQ(MakeAddressEngine(kCSV, strPath)->IsTemplateValid(), 1);
}

// Loads data through a template on the given table; returns the records.
Records LoadThrough(AppID app, const std::string& strTemplate, const std::string& data) {
    CTempDir dir;
    const CString strTemplatePath = dir.Write("t.csv", strTemplate);
    // The template is taken in here, before the data, because the load that follows rebuilds its
    // records through the mappings.
    auto pEngine = app == AppAddress ? MakeAddressEngine(kCSV, strTemplatePath)
                                     : MakeMemoEngine(kCSV, strTemplatePath);
    // EXPECT and not ASSERT: a fatal assertion needs a function returning void, and this one
    // returns the records.
    EXPECT_EQ(pEngine->LoadImportData(kCSV, dir.Write("data.csv", data)), ImpOK);
    return StoredRecords(*pEngine);
}

TEST(TemplateMappings, RebuildsRecordsByFieldIndex) {
    const Records records =
        LoadThrough(AppAddress, "CSV,Phone list\n0,1\n2,0\n7,3\n8,Mobile\n17,4,\\n,5\n",
                    "c0,c1,c2,c3,c4,c5\nonly\n");
    ASSERT_EQ(records.size(), 2u);
    // Row 17 is the Address field, index 12; row 7 is phone slot 1, index 7.
    std::vector<std::string> first(13);
    // The 13 entries end at the highest field mapped, index 12, and fields no row maps stay empty.
    // Row 8 is a label row, so "Mobile" appears nowhere in the record.
    first[0] = "c1";
    first[2] = "c0";
    first[7] = "c3";
    first[12] = "c4\r\nc5";
    EXPECT_EQ(records[0], first);
    std::vector<std::string> second(13);
    second[2] = "only";
    // This record has one column, so columns 4 and 5 of row 17 add nothing, but the line break
    // between them is still written.
    second[12] = "\r\n";
    EXPECT_EQ(records[1], second);
}

// Columns count from 0. In "a,b,c" there is no column 5, so "<", nothing, ">" and column 1 join to
// "<>b".
TEST(TemplateMappings, MissingColumnContributesNothingButOtherPiecesStay) {
    EXPECT_EQ(LoadThrough(AppAddress, "h\n0,\"<\",5,\">\",1\n", "a,b,c\n"), (Records{{"<>b"}}));
    EXPECT_EQ(LoadThrough(AppAddress, "h\n0,99,0\n", "a\n"), (Records{{"a"}}));
}

// The second mapping replaces the first value and does not add to it: "b", not "ab".
TEST(TemplateMappings, LaterMappingForTheSameFieldWins) {
    EXPECT_EQ(LoadThrough(AppAddress, "h\n0,0\n0,1\n", "a,b\n"), (Records{{"b"}}));
}

// The data line still makes a record, so the result is one record without values, not an empty
// list.
TEST(TemplateMappings, LabelRowsGiveNoValue) {
    // Row 8 labels phone slot 1: a record read through it alone holds nothing.
    EXPECT_EQ(LoadThrough(AppAddress, "h\n8,0\n", "a,b\n"), (Records(1)));
}

TEST(TemplateMappings, RowsBeyondTheTableContributeNothing) {
    // The memo table has rows 0 to 2; its end row 3 and row 99 are no rows.
    EXPECT_EQ(LoadThrough(AppMemo, "h\n99,0\n3,1\n0,1\n", "a,b\n"), (Records{{"b"}}));
    EXPECT_EQ(LoadThrough(AppMemo, "h\n99,0\n", "a,b\n"), (Records(1)));
    EXPECT_EQ(LoadThrough(AppAddress, "h\n33,0\n34,0\n99,0\n", "a\n"), (Records(1)));

    CTempDir dir;
    // Both rows are kept as mappings, hence the size of 2, but their text must not reach the label
    // of any field.
    auto pEngine = MakeMemoEngine(kCSV, dir.Write("t.csv", "h\n99,Label\n3,Label\n"));
    ASSERT_EQ(pEngine->GetFieldCount(), 3);
    EXPECT_EQ(pEngine->m_maps.GetSize(), 2);
    for (int i = 0; i < pEngine->GetFieldCount(); ++i) {
        EXPECT_NE(Bytes(pEngine->GetField(i)->m_strLabel), "Label") << i;
    }
}

TEST(TemplateMappings, LabelRowWithoutAFieldRowBeforeItIsIgnored) {
    // A table whose first row is a label row: nothing precedes it to label.
    const DefaultMap map[] = {{-1, 1, 212, 255}, {0, 1, 192, 255}, {-1, 1, 213, 255}, {0, 0, 0, 0}};
    CTempDir dir;
    const CString strPath = dir.Write("t.csv", "h\n0,First\n2,Second\n");
    // Row 0 is a label row, row 1 is field 0, row 2 is that field's label, and the all-zero row
    // ends the table. So "First" has no field to go to and "Second" labels field 0.
    CTestImportFields engine(AppAddress, kCSV, map, strPath, CString(), 16);
    ASSERT_EQ(engine.GetFieldCount(), 1);
    EXPECT_EQ(Bytes(engine.GetField(0)->m_strLabel), "Second");
    EXPECT_EQ(engine.LoadImportData(kCSV, dir.Write("d.csv", "x,y\n")), ImpOK);
    // Both mappings name label rows, so neither x nor y is stored.
    EXPECT_EQ(StoredRecords(engine), (Records(1)));
}

// A label row belongs to the nearest field row before it. From row 7 to row 14 the two kinds
// alternate, so row 8 labels field 7, row 10 field 8 and row 14 field 10. Only a text piece sets a
// label; row 12 has no piece at all.
TEST(TemplateMappings, LabelMappingsRelabelTheFieldBeforeTheirRow) {
    CTempDir dir;
    auto pEngine = MakeAddressEngine(
        kCSV, dir.Write("t.csv", "h\n8,Mobile\n10,3\n23,Birthday\n12\n14,Pager\n14,Other\n"));
    EXPECT_EQ(Bytes(pEngine->GetField(7)->m_strLabel), "Mobile");
    EXPECT_EQ(Bytes(pEngine->GetField(8)->m_strLabel), "");  // a column piece
    EXPECT_EQ(Bytes(pEngine->GetField(17)->m_strLabel), "Birthday");
    EXPECT_EQ(Bytes(pEngine->GetField(10)->m_strLabel), "Other");  // the last one stands
}

}  // namespace
