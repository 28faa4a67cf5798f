// The read window must leave a stream exactly as as many getc_unlocked calls
// would: the same bytes in the same order, push-back, the end-of-file
// indicator and the position. Both forms run these tests (the portable one in
// the FERRY_PORTABLE build), on plain, memory and text-mode streams, with
// the default buffer and with one of a single byte.
#include "platform/base/ReadWindow.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/base/TextStream.h"
#include "tests/support/TestSupport.h"

namespace {

enum Source { PlainFile, PlainFileTinyBuffer, MemoryStream, TextStream };

std::string Input() {
    std::string s;
    for (int i = 0; i < 70000; ++i) {
        s += static_cast<char>(i % 251 == 250 ? '\n' : 'a' + i % 23);
    }
    return s;
}

class ReadWindowTest : public testing::TestWithParam<Source> {
protected:
    void SetUp() override {
        m_strInput = Input();
        if (GetParam() == MemoryStream) {
            m_pFile = fmemopen(m_strInput.data(), m_strInput.size(), "r");
        } else {
            m_strPath = testing::TempDir() + "readwindow_" + std::to_string(getpid());
            FILE* pOut = std::fopen(m_strPath.c_str(), "wb");
            ASSERT_NE(pOut, nullptr);
            ASSERT_EQ(std::fwrite(m_strInput.data(), 1, m_strInput.size(), pOut),
                      m_strInput.size());
            ASSERT_EQ(std::fclose(pOut), 0);
            m_pFile = GetParam() == TextStream ? OpenTextStream(m_strPath.c_str(), "r")
                                               : std::fopen(m_strPath.c_str(), "rb");
        }
        ASSERT_NE(m_pFile, nullptr);
        if (GetParam() == PlainFileTinyBuffer) {
            ASSERT_EQ(setvbuf(m_pFile, m_achTiny, _IOFBF, 1), 0);
        }
    }
    void TearDown() override {
        if (m_pFile != nullptr) {
            std::fclose(m_pFile);
        }
        if (!m_strPath.empty()) {
            std::remove(m_strPath.c_str());
        }
    }

    std::string m_strInput;
    std::string m_strPath;
    FILE* m_pFile = nullptr;
    char m_achTiny[1];
};

// Runs of varying length from the window, each followed by a byte read with
// getc_unlocked; now and then that byte is pushed back and read again.
TEST_P(ReadWindowTest, RunsAndBytesReadTheStreamInOrder) {
    std::string strRead;
    CReadWindow window(m_pFile);
    for (int nStep = 0;; ++nStep) {
        const unsigned char* pch = window.Begin();
        const unsigned char* pchEnd = window.End();
        ASSERT_LE(pch, pchEnd);
        const long nRun = std::min<long>(pchEnd - pch, nStep % 37);
        strRead.append(reinterpret_cast<const char*>(pch), static_cast<size_t>(nRun));
        window.ConsumeTo(pch + nRun);
        int c = getc_unlocked(m_pFile);
        if (c == EOF) {
            break;
        }
        if (nStep % 5 == 0) {
            window.Unget(c);
            ASSERT_EQ(getc_unlocked(m_pFile), c);
        }
        strRead += static_cast<char>(c);
        if (GetParam() != TextStream) {
            ASSERT_EQ(std::ftell(m_pFile), static_cast<long>(strRead.size()));
        }
    }
    EXPECT_EQ(strRead, m_strInput);
    EXPECT_NE(std::feof(m_pFile), 0);
    EXPECT_EQ(std::ferror(m_pFile), 0);
}

// A byte pushed back at the end of the file clears the end, as ungetc does.
TEST_P(ReadWindowTest, PushingBackTheLastByteClearsTheEnd) {
    CReadWindow window(m_pFile);
    int c;
    int cLast = EOF;
    while ((c = getc_unlocked(m_pFile)) != EOF) {
        cLast = c;
    }
    ASSERT_NE(std::feof(m_pFile), 0);
    window.Unget(cLast);
    EXPECT_EQ(std::feof(m_pFile), 0);
    EXPECT_EQ(getc_unlocked(m_pFile), cLast);
    EXPECT_EQ(getc_unlocked(m_pFile), EOF);
}

// A byte other than the one just read goes back too (ungetc keeps it apart).
TEST_P(ReadWindowTest, PushingBackAnotherByteGivesThatByte) {
    CReadWindow window(m_pFile);
    ASSERT_EQ(getc_unlocked(m_pFile), 'a');
    window.Unget('Z');
    EXPECT_EQ(getc_unlocked(m_pFile), 'Z');
    EXPECT_EQ(getc_unlocked(m_pFile), 'b');
}

std::string SourceName(const testing::TestParamInfo<Source>& info) {
    const char* const apszNames[] = {"PlainFile", "PlainFileTinyBuffer", "Memory", "TextStream"};
    return apszNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(AllSources, ReadWindowTest,
                         testing::Values(PlainFile, PlainFileTinyBuffer, MemoryStream, TextStream),
                         SourceName);

}  // namespace
