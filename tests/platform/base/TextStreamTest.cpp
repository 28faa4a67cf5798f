/*
 * Checks the stdio streams from OpenTextStream, which turn CRLF into LF on reading and LF into
 * CRLF on writing. The fixture writes and reads the raw file in binary mode, so each test can
 * compare the bytes on disk with the text seen through the stream. Error tests use /dev/full or an
 * injected fault and follow the failure through the flush, the error indicator and the close. An
 * injected fault is set outside the stream object, so TearDown clears it before the next test.
 */
#include "platform/base/TextStream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/TextStreamFaults.h"
#include "tests/support/TestSupport.h"

namespace {

class TextStreamTest : public testing::Test {
protected:
    void TearDown() override {
        // A test that stops early may leave a fault armed that never fired; it would then hit a
        // stream in a later test.
        ClearTextStreamFaultForTesting();
        std::remove(m_strPath.c_str());
    }

    void WriteRaw(const std::string& strBytes) {
        FILE* pFile = std::fopen(m_strPath.c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        ASSERT_EQ(std::fwrite(strBytes.data(), 1, strBytes.size(), pFile), strBytes.size());
        ASSERT_EQ(std::fclose(pFile), 0);
    }

    // Reads in binary mode, so carriage returns stay visible to the caller.
    std::string ReadRaw() {
        std::string strBytes;
        FILE* pFile = std::fopen(m_strPath.c_str(), "rb");
        EXPECT_NE(pFile, nullptr);
        if (pFile == nullptr) {
            return strBytes;
        }
        int c;
        while ((c = std::fgetc(pFile)) != EOF) {
            strBytes += static_cast<char>(c);
        }
        std::fclose(pFile);
        return strBytes;
    }

    // Everything the text-mode stream gives, optionally through a 1-byte buffer.
    std::string ReadText(bool bTinyBuffer) {
        std::string strBytes;
        FILE* pFile = OpenTextStream(m_strPath.c_str(), "r");
        EXPECT_NE(pFile, nullptr);
        if (pFile == nullptr) {
            return strBytes;
        }
        // The stream uses this byte as its buffer until fclose, so it has to live until the end of
        // the function. With room for one byte, a CR and its LF can never arrive in the same
        // buffer fill.
        char chTiny;
        if (bTinyBuffer) {
            EXPECT_EQ(setvbuf(pFile, &chTiny, _IOFBF, 1), 0);
        }
        int c;
        while ((c = getc_unlocked(pFile)) != EOF) {
            strBytes += static_cast<char>(c);
        }
        EXPECT_EQ(std::ferror(pFile), 0);
        EXPECT_EQ(std::fclose(pFile), 0);
        return strBytes;
    }

    // The process ID keeps test processes that run side by side off each other's file. Tests
    // within one process may share the path, which is why TearDown removes the file.
    std::string m_strPath = testing::TempDir() + "textstream_" + std::to_string(getpid());
};

struct TranslationCase {
    std::string strFile;
    std::string strText;
};

TEST_F(TextStreamTest, ReadTurnsCRLFIntoLFAndPassesEverythingElse) {
    // Only a CR directly before an LF is dropped. In "\r\r\n" the first CR stays and the second
    // goes with the LF, giving "\r\n". The byte 0x1A does not end the text, and NUL bytes pass
    // through.
    const std::vector<TranslationCase> cases = {
        {"", ""},
        {"a\r\nb", "a\nb"},
        {"a\nb", "a\nb"},
        {"a\rb", "a\rb"},
        {"\r", "\r"},
        {"x\r", "x\r"},
        {"\r\r\n", "\r\n"},
        {"\r\n\r\n", "\n\n"},
        {"\n\r", "\n\r"},
        {"a\x1az\r\nc", "a\x1az\nc"},
        {std::string("\0\r\n\0", 4), std::string("\0\n\0", 3)},
    };
    for (const TranslationCase& c : cases) {
        for (bool bTiny : {false, true}) {
            SCOPED_TRACE(testing::Message() << "file bytes " << testing::PrintToString(c.strFile)
                                            << (bTiny ? " tiny buffer" : ""));
            WriteRaw(c.strFile);
            EXPECT_EQ(ReadText(bTiny), c.strText);
        }
    }
}

// The stream reads the file in large pieces; a CR that ends one piece must
// still pair with an LF that begins the next.
TEST_F(TextStreamTest, CRAtTheEdgeOfARead) {
    // The range puts the CR on both sides of the 65536-byte mark; at nCR 65535 it is the last byte
    // of the first 65536 and its successor lies beyond them.
    for (size_t nCR = 65530; nCR < 65542; ++nCR) {
        for (const char* pszAfter : {"\n", "x", ""}) {
            SCOPED_TRACE(testing::Message() << "CR at " << nCR << " followed by "
                                            << testing::PrintToString(std::string(pszAfter)));
            std::string strBody(nCR, 'a');
            WriteRaw(strBody + "\r" + pszAfter + "z");
            // Before an LF the CR disappears. Before "x", or directly before the closing "z", it
            // must come out unchanged and in its place.
            std::string strExpected =
                strBody + (*pszAfter == '\n' ? "\n" : std::string("\r") + pszAfter) + "z";
            EXPECT_EQ(ReadText(false), strExpected);
        }
    }
    std::string strBody(65535, 'a');
    WriteRaw(strBody + "\r");  // the CR is the last byte of the file and of the first read
    EXPECT_EQ(ReadText(false), strBody + "\r");
}

TEST_F(TextStreamTest, WriteTurnsEveryLFIntoCRLF) {
    // Here strText is the input and strFile the expected file. A CR already in the text earns no
    // special treatment: "\r\n" is written as "\r\r\n", which reads back as "\r\n".
    const std::vector<TranslationCase> cases = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"\r\r\n", "\r\n"},
        {"a\rb", "a\rb"},
        {"\x1a\r\n", "\x1a\n"},
        {std::string("\0\r\n", 3), std::string("\0\n", 2)},
    };
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.strText));
        FILE* pFile = OpenTextStream(m_strPath.c_str(), "w");
        ASSERT_NE(pFile, nullptr);
        ASSERT_EQ(std::fwrite(c.strText.data(), 1, c.strText.size(), pFile), c.strText.size());
        ASSERT_EQ(std::fclose(pFile), 0);
        EXPECT_EQ(ReadRaw(), c.strFile);
    }
    // More LFs than one buffer, in one call, so that translation runs in pieces.
    std::string strText;
    std::string strFile;
    // 300000 bytes of text become 400000 bytes in the file. The count returned by fwrite must
    // still be that of the text, not of the translated bytes.
    for (int i = 0; i < 100000; ++i) {
        strText += "ab\n";
        strFile += "ab\r\n";
    }
    FILE* pFile = OpenTextStream(m_strPath.c_str(), "w");
    ASSERT_NE(pFile, nullptr);
    ASSERT_EQ(std::fwrite(strText.data(), 1, strText.size(), pFile), strText.size());
    ASSERT_EQ(std::fclose(pFile), 0);
    EXPECT_EQ(ReadRaw(), strFile);
    EXPECT_EQ(ReadText(false), strText);
}

// The new content is shorter than the old, so any bytes left from the old file would show after
// it.
TEST_F(TextStreamTest, WriteCutsAnExistingFile) {
    WriteRaw("a long old content");
    FILE* pFile = OpenTextStream(m_strPath.c_str(), "w");
    ASSERT_NE(pFile, nullptr);
    std::fputs("new", pFile);
    ASSERT_EQ(std::fclose(pFile), 0);
    EXPECT_EQ(ReadRaw(), "new");
}

TEST_F(TextStreamTest, OpenFailuresSetErrno) {
    struct OpenCase {
        const char* pszPath;
        const char* pszMode;
        int nErrno;
    };
    std::string strDir = testing::TempDir();
    std::string strMissing = strDir + "textstream_no_such_dir/file";
    // The only modes accepted are plain "r" and "w"; even "rb" and "r+" are refused. A directory
    // gives EISDIR for reading too, although a plain open for reading would succeed on it.
    const OpenCase cases[] = {
        {"/dev/null", "rb", EINVAL},
        {"/dev/null", "a", EINVAL},
        {"/dev/null", "", EINVAL},
        {"/dev/null", "r+", EINVAL},
        {strMissing.c_str(), "r", ENOENT},
        {strMissing.c_str(), "w", ENOENT},
        {strDir.c_str(), "r", EISDIR},
        {strDir.c_str(), "w", EISDIR},
        {nullptr, "r", EINVAL},
        {"/dev/null", nullptr, EINVAL},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pszPath ? c.pszPath : "(null)") << " "
                                        << (c.pszMode ? c.pszMode : "(null)"));
        // Cleared for each row, so a value left by the row before cannot satisfy the check.
        errno = 0;
        EXPECT_EQ(OpenTextStream(c.pszPath, c.pszMode), nullptr);
        EXPECT_EQ(errno, c.nErrno);
    }
}

// A full disk must not pass for a finished export: the flush, the error
// indicator and the close all say so.
TEST_F(TextStreamTest, FullDeviceFailsFlushAndClose) {
    FILE* pFile = OpenTextStream("/dev/full", "w");
    ASSERT_NE(pFile, nullptr);
    std::fputs("line\n", pFile);
    EXPECT_EQ(std::fflush(pFile), EOF);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_NE(std::ferror(pFile), 0);
    std::fputs("more\n", pFile);
    // Cleared so that ENOSPC has to come from the close itself, not from the flush that failed
    // earlier.
    errno = 0;
    EXPECT_EQ(std::fclose(pFile), EOF);
    EXPECT_EQ(errno, ENOSPC);

    pFile = OpenTextStream("/dev/full", "w");
    ASSERT_NE(pFile, nullptr);
    // Nothing is flushed here, so the text is still in the buffer and the close is the first to
    // meet the full device.
    std::fputs("only closed\n", pFile);
    errno = 0;
    EXPECT_EQ(std::fclose(pFile), EOF);
    EXPECT_EQ(errno, ENOSPC);
}

TEST_F(TextStreamTest, FullBufferWriteFailureShowsAtOnce) {
    FILE* pFile = OpenTextStream("/dev/full", "w");
    ASSERT_NE(pFile, nullptr);
    // The text is far larger than the stream's buffer, so fwrite has to write some of it out and
    // reports a short count without waiting for a flush.
    std::string strBig(200000, 'x');
    EXPECT_LT(std::fwrite(strBig.data(), 1, strBig.size(), pFile), strBig.size());
    EXPECT_NE(std::ferror(pFile), 0);
    EXPECT_EQ(std::fclose(pFile), EOF);
}

TEST_F(TextStreamTest, InjectedWriteFaultStopsTheFileAndFailsTheClose) {
    FILE* pFile = OpenTextStream(m_strPath.c_str(), "w");
    ASSERT_NE(pFile, nullptr);
    // The count 1 lets one write through before the fault: the first flush succeeds and the second
    // fails with EIO.
    SetTextStreamFaultForTesting(TextStreamFaultWrite, 1, EIO);
    std::fputs("first\n", pFile);
    EXPECT_EQ(std::fflush(pFile), 0);
    std::fputs("second\n", pFile);
    EXPECT_EQ(std::fflush(pFile), EOF);
    std::fputs("third\n", pFile);  // after a failure nothing more reaches the file
    errno = 0;
    EXPECT_EQ(std::fclose(pFile), EOF);
    EXPECT_EQ(errno, EIO);
    // Neither "second" nor "third" is in the file, so it ends at the last good write and has no
    // gap with later text after it.
    EXPECT_EQ(ReadRaw(), "first\r\n");
}

TEST_F(TextStreamTest, InjectedCloseFault) {
    FILE* pFile = OpenTextStream(m_strPath.c_str(), "w");
    ASSERT_NE(pFile, nullptr);
    // The count 0 makes the very next close fail, though the text itself was written without
    // trouble.
    SetTextStreamFaultForTesting(TextStreamFaultClose, 0, EDQUOT);
    std::fputs("x\n", pFile);
    errno = 0;
    EXPECT_EQ(std::fclose(pFile), EOF);
    EXPECT_EQ(errno, EDQUOT);
    // The fault fired once: the next stream closes normally.
    pFile = OpenTextStream(m_strPath.c_str(), "w");
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(std::fclose(pFile), 0);
}

TEST_F(TextStreamTest, InjectedReadFaultStaysFailed) {
    WriteRaw("abc\r\n");
    FILE* pFile = OpenTextStream(m_strPath.c_str(), "r");
    ASSERT_NE(pFile, nullptr);
    SetTextStreamFaultForTesting(TextStreamFaultRead, 0, EIO);
    EXPECT_EQ(getc_unlocked(pFile), EOF);
    EXPECT_NE(std::ferror(pFile), 0);
    // A failed read must not look like the end of the file, or a caller would take a partial text
    // for the whole.
    EXPECT_EQ(std::feof(pFile), 0);
    // The underlying file would read now, but a stream with a gap stays failed.
    std::clearerr(pFile);
    // clearerr resets only the indicator in the FILE object. The next read fails again and sets it
    // anew.
    EXPECT_EQ(getc_unlocked(pFile), EOF);
    EXPECT_NE(std::ferror(pFile), 0);
    // For a stream opened for reading, an earlier read error does not make the close fail.
    EXPECT_EQ(std::fclose(pFile), 0);
}

TEST_F(TextStreamTest, UngetcWorksOnTheTranslatedStream) {
    WriteRaw("a\r\nb");
    FILE* pFile = OpenTextStream(m_strPath.c_str(), "r");
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(getc_unlocked(pFile), 'a');
    int c = getc_unlocked(pFile);
    EXPECT_EQ(c, '\n');
    // What goes back is the one translated LF, not the CR and LF behind it in the file, so the
    // next read gives a single '\n' again.
    EXPECT_EQ(ungetc(c, pFile), '\n');
    EXPECT_EQ(getc_unlocked(pFile), '\n');
    EXPECT_EQ(getc_unlocked(pFile), 'b');
    EXPECT_EQ(getc_unlocked(pFile), EOF);
    EXPECT_NE(std::feof(pFile), 0);
    EXPECT_EQ(std::fclose(pFile), 0);
}

}  // namespace
