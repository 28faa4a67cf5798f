// The loader's quick test for line breaks looks at eight bytes at a time,
// and each line is read into strings kept from the line before. A break in
// any place of a field of any length must still become CR LF, and nothing of
// an earlier line may show in a later one.
#include <string>

#include "import/GetImportFields.h"
#include "tests/import/ImportTestSupport.h"

namespace {

constexpr int kCSV = 0;

TEST(ImportLoaderLineBreak, ABreakAnywhereInAFieldOfAnyLengthBecomesCrLf) {
    CTempDir dir;
    for (const char chBreak : {'\r', '\n', '\v'}) {
        std::string file;
        Records expected;
        for (int nLength = 1; nLength <= 24; ++nLength) {
            for (int nAt = 0; nAt < nLength; ++nAt) {
                std::string field(static_cast<size_t>(nLength), 'a' + nAt % 26);
                field[static_cast<size_t>(nAt)] = chBreak;
                std::string stored = field;
                stored.replace(static_cast<size_t>(nAt), 1, "\r\n");
                file += "\"" + field + "\",tail\n";
                expected.push_back({stored, "tail"});
            }
        }
        auto pEngine = MakeAddressEngine(kCSV);
        ASSERT_EQ(pEngine->LoadImportData(kCSV, dir.Write("breaks.csv", file)), ImpOK);
        EXPECT_EQ(StoredRecords(*pEngine), expected) << static_cast<int>(chBreak);
    }
}

TEST(ImportLoaderLineBreak, ALineShowsNothingOfTheLinesBeforeIt) {
    CTempDir dir;
    const std::string strLong(40000, 'n');  // longer than a packed record keeps inline
    const std::string file = "one,\"two\nlines\",three,four\n" + strLong + ",b\nx\n,\n\"p\nq\"\n";
    auto pEngine = MakeAddressEngine(kCSV);
    ASSERT_EQ(pEngine->LoadImportData(kCSV, dir.Write("lines.csv", file)), ImpOK);
    const Records expected = {
        {"one", "two\r\nlines", "three", "four"}, {strLong, "b"}, {"x"}, {""}, {"p\r\nq"}};
    EXPECT_EQ(StoredRecords(*pEngine), expected);
}

}  // namespace
