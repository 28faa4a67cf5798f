/*
 * Pins down the bytes that CSVSetField and TSVSetField put into a file and what they leave in the
 * caller's string. Output goes through a text-mode stream, where LF becomes CR LF, and ReadRaw
 * then shows what is on disk. Comma-separated records are also read back with SVGetField and must
 * come out unchanged, while the tab-separated form gives up tabs and line feeds to keep a record
 * on one line. Separators and record ends come from the caller, not from the two functions.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/TextStream.h"
#include "tests/support/TestSupport.h"
#include "textio/FieldReader.h"

namespace {

std::string TempPath(const char* pszName) {
    return testing::TempDir() + "fieldwriter_" + std::to_string(getpid()) + "_" + pszName;
}

std::string ReadRaw(const std::string& strPath) {
    std::string strBytes;
    // Binary mode keeps the CR LF pairs visible; a text-mode read would turn them back into LF.
    FILE* pFile = std::fopen(strPath.c_str(), "rb");
    EXPECT_NE(pFile, nullptr);
    if (pFile == nullptr) {
        return strBytes;
    }
    char ach[4096];
    size_t n;
    while ((n = std::fread(ach, 1, sizeof(ach), pFile)) > 0) {
        strBytes.append(ach, n);
    }
    std::fclose(pFile);
    return strBytes;
}

using Writer = int (*)(FILE*, CString&);

// The string afterwards is checked too, because the writers take it by reference and TSVSetField
// changes it in place.
struct WriterCase {
    const char* pszName;
    Writer pfnWrite;
    std::string strField;
    std::string strFileBytes;   // what reaches the file through text mode
    std::string strFieldAfter;  // the caller's string afterwards
};

class FieldWriterTest : public testing::Test {
protected:
    void TearDown() override { std::remove(m_strPath.c_str()); }
    std::string m_strPath = TempPath("out");
};

TEST_F(FieldWriterTest, WritesEachFieldByteExactThroughTextMode) {
    // In "one\r\ntwo" the comma-separated writer keeps both bytes, and text mode adds a CR before
    // the LF, hence CR CR LF on disk. The tab-separated writer turns CR LF, or an LF alone, into
    // one CR and a tab into a space. Its changes, doubled quotes included, stay in the caller's
    // string, while CSVSetField leaves a"b as it was. An empty field is a pair of quotes in one
    // form and nothing in the other.
    const std::vector<WriterCase> cases = {
        {"csv empty", CSVSetField, "", "\"\"", ""},
        {"csv plain", CSVSetField, "abc", "\"abc\"", "abc"},
        {"csv quote", CSVSetField, "a\"b", "\"a\"\"b\"", "a\"b"},
        {"csv quotes only", CSVSetField, "\"\"", "\"\"\"\"\"\"", "\"\""},
        {"csv CR LF", CSVSetField, "one\r\ntwo", "\"one\r\r\ntwo\"", "one\r\ntwo"},
        {"csv LF", CSVSetField, "one\ntwo", "\"one\r\ntwo\"", "one\ntwo"},
        {"csv separators and tabs", CSVSetField, "a,b\tc", "\"a,b\tc\"", "a,b\tc"},
        {"csv NUL and high bytes", CSVSetField, std::string("\xe9\0\x1a", 3),
         std::string("\"\xe9\0\x1a\"", 5), std::string("\xe9\0\x1a", 3)},
        {"tsv empty", TSVSetField, "", "", ""},
        {"tsv tab", TSVSetField, "a\tb", "\"a b\"", "a b"},
        {"tsv CR LF", TSVSetField, "one\r\ntwo", "\"one\rtwo\"", "one\rtwo"},
        {"tsv LF", TSVSetField, "one\ntwo", "\"one\rtwo\"", "one\rtwo"},
        {"tsv lone CR", TSVSetField, "one\rtwo", "\"one\rtwo\"", "one\rtwo"},
        {"tsv CR CR LF", TSVSetField, "a\r\r\nb", "\"a\r\rb\"", "a\r\rb"},
        {"tsv trailing CR", TSVSetField, "a\r", "\"a\r\"", "a\r"},
        {"tsv quote", TSVSetField, "a\"b", "\"a\"\"b\"", "a\"\"b"},
        {"tsv commas", TSVSetField, "a,b", "\"a,b\"", "a,b"},
    };
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        FILE* pFile = OpenTextStream(m_strPath.c_str(), "w");
        ASSERT_NE(pFile, nullptr);
        CString strField = MakeCString(c.strField);
        EXPECT_EQ(c.pfnWrite(pFile, strField), 0);
        // Closing flushes the stream, so it has to come before the file is read back.
        EXPECT_EQ(std::fclose(pFile), 0);
        EXPECT_EQ(ReadRaw(m_strPath), c.strFileBytes);
        EXPECT_EQ(Bytes(strField), c.strFieldAfter);
    }
}

// What the comma-separated writer puts out, the reader gives back, line breaks
// inside fields included.
TEST_F(FieldWriterTest, CommaSeparatedRecordsReadBack) {
    const std::vector<std::vector<std::string>> records = {
        {"plain", "", "with, comma", "say \"hi\""},
        {"two\r\nlines", "lf\nonly", "  spaced  ", "\"\""},
        {"last"},
    };
    FILE* pOut = OpenTextStream(m_strPath.c_str(), "w");
    ASSERT_NE(pOut, nullptr);
    for (const auto& record : records) {
        for (size_t i = 0; i < record.size(); ++i) {
            if (i > 0) {
                std::fputc(',', pOut);
            }
            CString strField = MakeCString(record[i]);
            CSVSetField(pOut, strField);
        }
        std::fputc('\n', pOut);
    }
    ASSERT_EQ(std::fclose(pOut), 0);
    std::string strRaw = ReadRaw(m_strPath);
    // Six bytes for the quoted word and two for the line end that text mode wrote as CR LF.
    EXPECT_EQ(strRaw.substr(strRaw.size() - 8), "\"last\"\r\n");

    FILE* pIn = OpenTextStream(m_strPath.c_str(), "r");
    ASSERT_NE(pIn, nullptr);
    // Starts with one record, because the reader reports a record end only between records: three
    // records give two of them, and the final line break adds no empty fourth.
    std::vector<std::vector<std::string>> readBack(1);
    CString strField;
    int n;
    while ((n = SVGetField(pIn, strField, ',')) != -1) {
        if (n == 1) {
            readBack.back().push_back(Bytes(strField));
        } else {
            readBack.emplace_back();
        }
    }
    std::fclose(pIn);
    EXPECT_EQ(readBack, records);
}

// A tab-separated export keeps one record per line whatever its fields hold.
TEST_F(FieldWriterTest, TabSeparatedFieldsKeepRecordsOnOneLine) {
    FILE* pOut = OpenTextStream(m_strPath.c_str(), "w");
    ASSERT_NE(pOut, nullptr);
    const char* apszFields[] = {"a\tb", "c\r\nd", "e\nf"};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            std::fputc('\t', pOut);
        }
        CString strField(apszFields[i]);
        TSVSetField(pOut, strField);
    }
    std::fputc('\n', pOut);
    ASSERT_EQ(std::fclose(pOut), 0);
    // The only LF in the file is the one that ends the record; the breaks inside the fields are
    // left as lone CRs, which text mode does not expand.
    EXPECT_EQ(ReadRaw(m_strPath), "\"a b\"\t\"c\rd\"\t\"e\rf\"\r\n");
}

}  // namespace
