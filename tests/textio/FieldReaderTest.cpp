/*
 * Feeds texts to SVGetField and compares the whole run of statuses and fields that come back.
 * ReadAll drives the reader to its end, and a table of inputs with their due results runs over
 * five sources: memory and text files, LF and CR LF ends, normal and one-byte buffers. Since text
 * mode turns CR LF into LF, one list of results serves them all. Further tests take unclosed
 * quotes, dropped bytes, failed reads and a null stream. ControlCharSet is shared, so the tests
 * that build or destroy it leave it as they found it.
 */
#include "textio/FieldReader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/TextStream.h"
#include "platform/base/TextStreamFaults.h"
#include "tests/support/TestSupport.h"
#include "textio/ControlCharSet.h"

namespace {

using Result = std::pair<int, std::string>;
using Results = std::vector<Result>;

// The status is 1 for a field, 0 for the end of a record and -1 for the end of the file; with the
// last two the string must come back empty.
const Result End{-1, ""};
const Result Eol{0, ""};
Result F(const std::string& s) {
    return {1, s};
}

// Reads until the end of the file; a reader that never gets there is cut off.
Results ReadAll(FILE* pFile, char chSeparator) {
    Results results;
    // Starts with text in it, so that a first call that returns 0 or -1 without clearing the
    // string is noticed.
    CString strField("left over");
    // The limit lies above the longest run of results here, about 50,000. A reader cut off by it
    // leaves no End in the list, so the comparison fails.
    for (int i = 0; i < 100000; ++i) {
        int n = SVGetField(pFile, strField, chSeparator);
        if (n != 1) {
            EXPECT_TRUE(strField.IsEmpty()) << "status " << n;
        }
        results.emplace_back(n, Bytes(strField));
        if (n == -1) {
            break;
        }
    }
    return results;
}

struct ReaderCase {
    const char* pszName;
    std::string strInput;
    char chSeparator;
    Results expected;
};

// Inputs use LF line ends; the text-mode variants also run them with CR LF.
const std::vector<ReaderCase>& Cases() {
    // A record end is reported only when a field follows it: "a\n\n\nb" gives one Eol and "a,b\n"
    // gives none, yet "\nx" starts with one. A separator right before a line break adds no empty
    // field, so "a,\nb" is a, Eol, b. A field whose bytes are all dropped still counts as an empty
    // one. The input with a NUL inside is given its length, 16, because a plain literal would stop
    // at the NUL.
    static const std::vector<ReaderCase> s_cases = {
        {"records", "a,b,c\nd", ',', {F("a"), F("b"), F("c"), Eol, F("d"), End}},
        {"leading spaces go, trailing stay", "  x  ,y", ',', {F("x  "), F("y"), End}},
        {"space after separator", "a, b", ',', {F("a"), F("b"), End}},
        {"empty field", "a,,b", ',', {F("a"), F(""), F("b"), End}},
        {"separator at line end", "a,\nb", ',', {F("a"), Eol, F("b"), End}},
        {"blank lines vanish", "a\n\n\nb", ',', {F("a"), Eol, F("b"), End}},
        {"blank lines with spaces", "a\n  \n   b", ',', {F("a"), Eol, F("b"), End}},
        {"empty file", "", ',', {End}},
        {"leading line break", "\nx", ',', {Eol, F("x"), End}},
        {"only breaks and spaces", "\n \n  \n ", ',', {End}},
        {"last line ended", "a,b\n", ',', {F("a"), F("b"), End}},
        {"last line ended by blank lines", "a\n\n\n", ',', {F("a"), End}},
        {"lone CR ends a record", "a\rb", ',', {F("a"), Eol, F("b"), End}},
        {"quoted separator", "\"a,b\",c", ',', {F("a,b"), F("c"), End}},
        {"doubled quote", "\"say \"\"hi\"\"\",x", ',', {F("say \"hi\""), F("x"), End}},
        {"only a doubled quote", "\"\"\"\"", ',', {F("\""), End}},
        {"empty quoted", "\"\",a", ',', {F(""), F("a"), End}},
        {"junk after closing quote", "\"x\" junk,y", ',', {F("x"), F("y"), End}},
        {"junk up to line end", "\"x\"junk\ny", ',', {F("x"), Eol, F("y"), End}},
        {"quoted then end", "\"x\"", ',', {F("x"), End}},
        {"spaces before quote", "  \"a\"  ,b", ',', {F("a"), F("b"), End}},
        {"quoted line break", "\"one\ntwo\",z\nw", ',', {F("one\ntwo"), F("z"), Eol, F("w"), End}},
        {"unclosed quote", "a,\"open\nrest, more", ',', {F("a"), F("open\nrest, more"), End}},
        {"quote inside unquoted", "ab\"c,d", ',', {F("ab\"c"), F("d"), End}},
        {"dropped bytes",
         std::string("a\x01z,\"c\x08q\",e\x1a,x\0y", 16),
         ',',
         {F("az"), F("cq"), F("e"), F("xy"), End}},
        {"field of dropped bytes", "\x01,\x02\x0c\n", ',', {F(""), F(""), End}},
        {"kept control bytes", "a\tb,c\x1b\x0b\x1f", ',', {F("a\tb"), F("c\x1b\x0b\x1f"), End}},
        {"tab: empty field", "a\t\tb", '\t', {F("a"), F(""), F("b"), End}},
        {"tab: commas are text", "a,b\t\"c\td\"\te", '\t', {F("a,b"), F("c\td"), F("e"), End}},
        {"tab: spaces", "a b \t  c", '\t', {F("a b "), F("c"), End}},
        {"high bytes", "\xe9t\xe9,\x82\xa0", ',', {F("\xe9t\xe9"), F("\x82\xa0"), End}},
    };
    return s_cases;
}

// Puts a CR before each LF and leaves a CR already in the text alone, so the lone CR case stays a
// lone CR on disk.
std::string WithCRLF(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (ch == '\n') {
            out += '\r';
        }
        out += ch;
    }
    return out;
}

std::string WriteTempFile(const std::string& strBytes) {
    static int s_nFile = 0;
    // The process id and the counter keep files apart, both between test processes running at once
    // and between calls in one process. The caller removes the file.
    std::string strPath = testing::TempDir() + "fieldreader_" + std::to_string(getpid()) + "_" +
                          std::to_string(++s_nFile);
    // Binary mode, so that the bytes given are the bytes on disk, whatever line ends they hold.
    FILE* pFile = std::fopen(strPath.c_str(), "wb");
    EXPECT_NE(pFile, nullptr);
    if (pFile != nullptr) {
        EXPECT_EQ(std::fwrite(strBytes.data(), 1, strBytes.size(), pFile), strBytes.size());
        EXPECT_EQ(std::fclose(pFile), 0);
    }
    return strPath;
}

// SourceName uses these values as indexes into its list of names, so a new source needs its name
// at the same place there.
enum Source {
    MemoryStream,
    MemoryStreamTinyBuffer,
    TextFileLF,
    TextFileCRLF,
    TextFileCRLFTinyBuffer
};

class FieldReaderSourceTest : public testing::TestWithParam<Source> {
protected:
    // Opens the bytes as the source under test; the stream is closed by the caller.
    FILE* Open(const std::string& strInput) {
        Source eSource = GetParam();
        FILE* pFile = nullptr;
        if (eSource == MemoryStream || eSource == MemoryStreamTinyBuffer) {
            m_strMemory = strInput;
            // The stream reads straight from the string's own memory, which is why the text is
            // kept in a member: it must stay unchanged until the stream is closed.
            pFile = fmemopen(m_strMemory.data(), m_strMemory.size(), "r");
        } else {
            bool bCRLF = eSource != TextFileLF;
            m_strPath = WriteTempFile(bCRLF ? WithCRLF(strInput) : strInput);
            pFile = OpenTextStream(m_strPath.c_str(), "r");
        }
        if (pFile != nullptr &&
            (eSource == MemoryStreamTinyBuffer || eSource == TextFileCRLFTinyBuffer)) {
            // A one-byte buffer puts a refill between neighbouring bytes, so a doubled quote or a
            // CR LF pair is split across two of them. setvbuf has to come before the first read.
            EXPECT_EQ(setvbuf(pFile, m_achTiny, _IOFBF, 1), 0);
        }
        return pFile;
    }
    // Removes the file of a test that stopped early at a failed assertion, and of one that does no
    // removal itself. The path is empty for the memory sources.
    void TearDown() override {
        if (!m_strPath.empty()) {
            std::remove(m_strPath.c_str());
        }
    }

    std::string m_strMemory;
    std::string m_strPath;
    // The stream goes on using this array until it is closed, so it cannot be a local of Open.
    char m_achTiny[1];
};

TEST_P(FieldReaderSourceTest, ReadsEveryCase) {
    for (const ReaderCase& c : Cases()) {
        SCOPED_TRACE(c.pszName);
        FILE* pFile = Open(c.strInput);
        ASSERT_NE(pFile, nullptr);
        EXPECT_EQ(ReadAll(pFile, c.chSeparator), c.expected);
        // The end is sticky: asking again still says so.
        CString strField;
        EXPECT_EQ(SVGetField(pFile, strField, c.chSeparator), -1);
        EXPECT_EQ(std::fclose(pFile), 0);
        // Each case writes a file under a new name and TearDown knows only the last path, so the
        // file has to go before the next Open overwrites the path.
        if (!m_strPath.empty()) {
            std::remove(m_strPath.c_str());
            m_strPath.clear();
        }
    }
}

TEST_P(FieldReaderSourceTest, FieldsHaveNoLengthLimit) {
    std::string strLong(300000, 'x');
    // One dropped byte deep inside the long field: 299,999 of its 300,000 bytes must come back,
    // joined without a gap.
    strLong[123456] = '\x01';
    std::string strKept = strLong.substr(0, 123456) + strLong.substr(123457);
    std::string strQuoted(200000, 'q');
    FILE* pFile = Open(strLong + ",\"" + strQuoted + "\"\nshort");
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(ReadAll(pFile, ','), (Results{F(strKept), F(strQuoted), Eol, F("short"), End}));
    EXPECT_EQ(std::fclose(pFile), 0);
}

std::string SourceName(const testing::TestParamInfo<Source>& info) {
    const char* const apszNames[] = {"Memory", "MemoryTinyBuffer", "TextFileLF", "TextFileCRLF",
                                     "TextFileCRLFTinyBuffer"};
    return apszNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(AllSources, FieldReaderSourceTest,
                         testing::Values(MemoryStream, MemoryStreamTinyBuffer, TextFileLF,
                                         TextFileCRLF, TextFileCRLFTinyBuffer),
                         SourceName);

// Untranslated, a CR LF pair inside quotes is text; in text mode it arrives as LF.
TEST(FieldReaderTest, LineBreakInsideQuotesFollowsTheStream) {
    std::string strInput = "\"one\r\ntwo\",x\r\ny";
    FILE* pMemory = fmemopen(strInput.data(), strInput.size(), "r");
    ASSERT_NE(pMemory, nullptr);
    // Outside the quotes both bytes of the pair reach the reader as well, but they end the record
    // once: a single Eol stands between x and y.
    EXPECT_EQ(ReadAll(pMemory, ','), (Results{F("one\r\ntwo"), F("x"), Eol, F("y"), End}));
    std::fclose(pMemory);

    std::string strPath = WriteTempFile(strInput);
    FILE* pText = OpenTextStream(strPath.c_str(), "r");
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(ReadAll(pText, ','), (Results{F("one\ntwo"), F("x"), Eol, F("y"), End}));
    std::fclose(pText);
    std::remove(strPath.c_str());
}

// A quote that only the end of the file closes swallows the rest of the file
// into one field; the reader says which field that was, so that the import
// can report it.
TEST(FieldReaderTest, TellsAFieldWhoseQuoteTheFileEndedInside) {
    // In the second case the line break lies inside the open quote, so the file holds two fields,
    // a and everything after the quote. In the last one the quote after x and the next make one
    // quote character, and the third closes the field.
    const struct {
        const char* pszInput;
        std::vector<bool> unclosed;  // per field read, in order
    } cases[] = {
        {"a,\"b\",c", {false, false, false}},
        {"a,\"b,c\nd,e", {false, true}},
        {"\"open", {true}},
        {"\"\"\"", {true}},  // a doubled quote inside, no closing one
        {"\"x\"\"\"", {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszInput);
        std::string strInput = c.pszInput;
        FILE* pMemory = fmemopen(strInput.data(), strInput.size(), "r");
        ASSERT_NE(pMemory, nullptr);
        std::vector<bool> unclosed;
        CString strField;
        // Starts as true, so that a call that leaves the flag untouched shows up as a wrong answer
        // for the first closed field.
        bool bUnclosed = true;
        for (int n; (n = SVGetField(pMemory, strField, ',', &bUnclosed)) != -1;) {
            if (n == 1) {
                unclosed.push_back(bUnclosed);
            }
        }
        // For the input that is only an open quote, the field before the end set the flag to true,
        // so the call that returns -1 has to reset it.
        EXPECT_FALSE(bUnclosed) << "the end itself is no field";
        EXPECT_EQ(unclosed, c.unclosed);
        std::fclose(pMemory);
    }
}

TEST(FieldReaderTest, DropsControlBytesWhetherOrNotTheSetIsBuilt) {
    bool bWasBuilt = !ControlCharSet.IsEmpty();
    // The reader must drop the bytes even with the set's string empty; the next test reads with it
    // built.
    DestroyControlCharSet();
    std::string strInput = "a\x01z,\"\x1az\"";
    FILE* pFile = fmemopen(strInput.data(), strInput.size(), "r");
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(ReadAll(pFile, ','), (Results{F("az"), F("z"), End}));
    std::fclose(pFile);
    if (bWasBuilt) {
        BuildControlCharSet();
    }
}

// Every byte value at every place of a field, quoted and not: a byte is lost
// exactly when it is NUL or in the module's ControlCharSet. The bytes that
// shape fields (separator, quote, line breaks, and a space where it would
// lead) are left to the cases above.
TEST(FieldReaderTest, DropsExactlyTheBytesOfControlCharSetAnywhere) {
    const bool bWasBuilt = !ControlCharSet.IsEmpty();
    BuildControlCharSet();
    const std::string strSet = Bytes(ControlCharSet);
    // The byte under test replaces one letter at a time, from place 0 to place 18, so it leads,
    // stands inside and ends the field in turn.
    const std::string strField = "abcdefghijklmnopqrs";
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        if (ch == ',' || ch == '"' || ch == '\n' || ch == '\r') {
            continue;
        }
        const bool bDropped = c == 0 || strSet.find(ch) != std::string::npos;
        for (size_t nAt = 0; nAt < strField.size(); ++nAt) {
            std::string strWith = strField;
            strWith[nAt] = ch;
            for (bool bQuoted : {false, true}) {
                std::string strExpect = strWith;
                // Only a space is lost for leading an unquoted field. A TAB at place 0 stays, and
                // so does a space at place 0 inside quotes.
                if (bDropped || (!bQuoted && ch == ' ' && nAt == 0)) {
                    strExpect.erase(nAt, 1);  // a leading space is skipped too
                }
                // The z after the separator shows that the reader went on at the right place after
                // the field under test.
                std::string strInput = (bQuoted ? "\"" + strWith + "\"" : strWith) + ",z";
                // The length is passed on its own because the input holds a NUL when c is 0.
                FILE* pFile = fmemopen(strInput.data(), strInput.size(), "r");
                ASSERT_NE(pFile, nullptr);
                ASSERT_EQ(ReadAll(pFile, ','), (Results{F(strExpect), F("z"), End}))
                    << "byte " << c << " at " << nAt << (bQuoted ? " quoted" : "");
                std::fclose(pFile);
            }
        }
    }
    // The set was built above for the comparison, so here the way back is to destroy it.
    if (!bWasBuilt) {
        DestroyControlCharSet();
    }
}

// A failed read must look like the end of the file to the reader, and the
// caller must still be able to tell it from one.
TEST(FieldReaderTest, ReadErrorEndsLikeEndOfFile) {
    std::string strInput;
    for (int i = 0; i < 50000; ++i) {
        strInput += "ab,";
    }
    std::string strPath = WriteTempFile(strInput);
    FILE* pFile = OpenTextStream(strPath.c_str(), "r");
    ASSERT_NE(pFile, nullptr);
    // The fault is set after the file is open and names no stream, so it is cleared as soon as the
    // reading is done, before the checks and before later tests open streams.
    SetTextStreamFaultForTesting(TextStreamFaultRead, 1, EIO);
    Results results = ReadAll(pFile, ',');
    ClearTextStreamFaultForTesting();
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.back(), End);
    EXPECT_GT(results.size(), 1000u);  // the first buffer's fields came through
    // Reading the whole input would give 50,000 fields and End, at least 50,001 results, so a
    // smaller number shows that the fault cut the reading short.
    EXPECT_LT(results.size(), 50001u);
    EXPECT_NE(std::ferror(pFile), 0);
    std::fclose(pFile);
    std::remove(strPath.c_str());
}

TEST(FieldReaderTest, NullStreamEndsAtOnce) {
    CString strField("x");
    EXPECT_EQ(SVGetField(nullptr, strField, ','), -1);
    EXPECT_TRUE(strField.IsEmpty());
}

}  // namespace
