/*
 * Exercises binary and text file access against real files in a temporary directory, along with
 * the exception type that carries the cause and file name of a failure. Most tests prepare a file
 * with WriteBytes, open it through CFile or CStdioFile, and look at the result with ReadBytes,
 * which bypasses the classes under test. Disk-full errors come from a device file and read errors
 * from an injected stream fault. That fault is process-wide, so the fixture clears it after each
 * test.
 */
#include "platform/base/CFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/TextStreamFaults.h"
#include "tests/support/TestSupport.h"

namespace {

class CFileTest : public testing::Test {
protected:
    void TearDown() override { ClearTextStreamFaultForTesting(); }

    std::string PathOf(const std::string& strName) const { return m_dir.Path(strName); }

    std::string WriteBytes(const std::string& strName, const std::string& strBytes) {
        std::string strPath = PathOf(strName);
        FILE* f = fopen(strPath.c_str(), "wb");
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a string.
        EXPECT_NE(f, nullptr);
        if (f != nullptr) {
            fwrite(strBytes.data(), 1, strBytes.size(), f);
            fclose(f);
        }
        return strPath;
    }

    static std::string ReadBytes(const std::string& strPath) {
        std::string strBytes;
        FILE* f = fopen(strPath.c_str(), "rb");
        if (f == nullptr) {
            // Keeps a missing file apart from an empty one, which gives an empty string.
            return "<missing>";
        }
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
            strBytes.append(buf, n);
        }
        fclose(f);
        return strBytes;
    }

    CTempDir m_dir;
};

// Creates the file if it is missing but keeps the content of an existing one, and takes the
// exclusive lock that the sharing tests rely on.
const UINT kExclusiveCreate =
    CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareExclusive;

std::string Message(const CFileException& e, UINT nMax = 512) {
    // One byte longer than the limit and filled with '#', so that a terminator found in it was
    // written by the call and was not there before.
    std::vector<char> buf(nMax + 1, '#');
    EXPECT_TRUE(e.GetErrorMessage(buf.data(), nMax));
    return buf.data();
}

// --- CFileException ---------------------------------------------------------

TEST(CFileExceptionTest, MapsErrnoToTheNearestCause) {
    // Several error numbers share a cause, such as EACCES, EROFS and EISDIR. Numbers without an
    // entry of their own, like 12345, fall back to the generic cause.
    const struct {
        int nErrno;
        int nCause;
    } cases[] = {
        {0, CFileException::none},
        {ENOENT, CFileException::fileNotFound},
        {ENOTDIR, CFileException::badPath},
        {ENAMETOOLONG, CFileException::badPath},
        {EMFILE, CFileException::tooManyOpenFiles},
        {EACCES, CFileException::accessDenied},
        {EROFS, CFileException::accessDenied},
        {EISDIR, CFileException::accessDenied},
        {EBADF, CFileException::invalidFile},
        {EWOULDBLOCK, CFileException::sharingViolation},
        {ENOLCK, CFileException::lockViolation},
        {ENOSPC, CFileException::diskFull},
        {EDQUOT, CFileException::diskFull},
        {EIO, CFileException::hardIO},
        {ESPIPE, CFileException::badSeek},
        {EINVAL, CFileException::genericException},
        {12345, CFileException::genericException},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CFileException::OsErrorToException(c.nErrno), c.nCause) << strerror(c.nErrno);
    }
}

TEST(CFileExceptionTest, EveryCauseHasItsOwnMessageNamingTheFile) {
    // Filled in order of cause starting at none, so seen[1] below is the message of the cause
    // right after none.
    std::vector<std::string> seen;
    for (int nCause = CFileException::none; nCause <= CFileException::endOfFile; ++nCause) {
        CFileException e(nCause, -1, "/data/out.csv");
        std::string strMessage = Message(e);
        EXPECT_NE(strMessage.find("\"/data/out.csv\""), std::string::npos) << strMessage;
        for (const std::string& other : seen) {
            EXPECT_NE(strMessage, other);
        }
        seen.push_back(strMessage);
    }
    // A cause outside the list reads as the unexpected one.
    EXPECT_EQ(Message(CFileException(99, -1, "/data/out.csv")), seen[1]);
    // Without a name the sentence still stands.
    EXPECT_EQ(Message(CFileException(CFileException::fileNotFound)), "Could not find the file.");
}

TEST(CFileExceptionTest, MessageIsCutToTheBufferAndAlwaysTerminated) {
    CFileException e(CFileException::accessDenied, EACCES, std::string(600, 'n').c_str());
    char buf[32];
    std::memset(buf, '#', sizeof buf);
    UINT nHelp = 77;
    // The limit includes the terminator: with 10, nine characters go to buf[0] to buf[8] and the
    // zero to buf[9], leaving buf[10] alone. The help context is set to 0 whatever it held before.
    EXPECT_TRUE(e.GetErrorMessage(buf, 10, &nHelp));
    EXPECT_EQ(std::strlen(buf), 9u);
    EXPECT_EQ(buf[10], '#');  // nothing past the limit
    EXPECT_EQ(nHelp, 0u);

    // A limit of 1 has room for the terminator only and still succeeds. A limit of 0 has no room
    // even for that, so the call fails and leaves the buffer as it was.
    EXPECT_TRUE(e.GetErrorMessage(buf, 1));
    EXPECT_EQ(buf[0], '\0');

    std::memset(buf, '#', sizeof buf);
    EXPECT_FALSE(e.GetErrorMessage(buf, 0));
    EXPECT_EQ(buf[0], '#');
    EXPECT_FALSE(e.GetErrorMessage(nullptr, 10));

    // The export's 255-character limit: the whole of a long message fits the
    // buffer it is given and no more.
    std::string strLong = Message(e, 255);
    // The 600-character name makes the message longer than the limit, so it is cut to 254
    // characters plus the terminator.
    EXPECT_EQ(strLong.size(), 254u);
}

// --- CFile --------------------------------------------------------------------

TEST_F(CFileTest, OpenFailuresNameTheCauseAndTheFile) {
    // A missing file and a missing folder both give ENOENT on POSIX systems, so telling
    // fileNotFound from badPath takes more than the error number. Likewise, opening a folder just
    // for reading succeeds at the system level and has to be refused separately.
    const struct {
        std::string strPath;
        UINT nFlags;
        int nCause;
    } cases[] = {
        {PathOf("missing.csv"), CFile::modeRead, CFileException::fileNotFound},
        {PathOf("nofolder/out.csv"), CFile::modeWrite | CFile::modeCreate, CFileException::badPath},
        {m_dir.Dir(), CFile::modeRead, CFileException::accessDenied},  // a folder
        {m_dir.Dir(), kExclusiveCreate, CFileException::accessDenied},
        {"", CFile::modeRead, CFileException::badPath},
    };
    for (const auto& c : cases) {
        CFile file;
        CFileException e;
        EXPECT_FALSE(file.Open(c.strPath.c_str(), c.nFlags, &e)) << c.strPath;
        EXPECT_EQ(e.m_cause, c.nCause) << c.strPath;
        EXPECT_EQ(Bytes(e.m_strFileName), c.strPath);
        EXPECT_FALSE(file.IsOpen());
        // Every string contains the empty string, so the search would prove nothing for the empty
        // path.
        if (!c.strPath.empty()) {
            EXPECT_NE(Message(e).find(c.strPath), std::string::npos);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(PathOf("nofolder")));
}

TEST_F(CFileTest, PipesAreRefusedInsteadOfWaitingForAWriter) {
    std::string strPath = PathOf("pipe.csv");
    ASSERT_EQ(mkfifo(strPath.c_str(), 0644), 0);
    CFile file;
    CFileException e;
    // Nobody opens the pipe for writing, so an ordinary blocking open for reading would hang the
    // test here.
    EXPECT_FALSE(file.Open(strPath.c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::invalidFile);
    CStdioFile text;
    EXPECT_FALSE(text.Open(strPath.c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::invalidFile);
}

TEST_F(CFileTest, CreateKeepsOrEmptiesContentAsAsked) {
    std::string strPath = WriteBytes("data.csv", "keep me");
    {
        CFile file;
        // modeNoTruncate is what saves the seven bytes. The next open uses modeCreate without it
        // and empties the same file.
        ASSERT_TRUE(file.Open(strPath.c_str(), kExclusiveCreate));
        EXPECT_EQ(file.GetLength(), 7u);
        file.Abort();
    }
    EXPECT_EQ(ReadBytes(strPath), "keep me");
    {
        CFile file;
        ASSERT_TRUE(file.Open(strPath.c_str(), CFile::modeWrite | CFile::modeCreate));
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(ReadBytes(strPath), "");

    std::string strNew = PathOf("new.csv");
    CFile file;
    ASSERT_TRUE(file.Open(strNew.c_str(), kExclusiveCreate));
    file.Abort();
    EXPECT_EQ(ReadBytes(strNew), "");  // a new name leaves an empty file
}

TEST_F(CFileTest, ShareModesActAsAdvisoryLocks) {
    std::string strPath = WriteBytes("shared.csv", "x");
    // In these pairs shareDenyWrite acts as a shared lock, since two holders get along, while
    // shareExclusive and shareDenyRead shut out other lockers. shareDenyNone neither takes a lock
    // nor respects one, so it opens even beside an exclusive holder.
    const struct {
        UINT nFirst;
        UINT nSecond;
        bool bSecondOpens;
    } cases[] = {
        {CFile::shareExclusive, CFile::shareExclusive, false},
        {CFile::shareExclusive, CFile::shareDenyWrite, false},
        {CFile::shareDenyWrite, CFile::shareDenyWrite, true},
        {CFile::shareDenyWrite, CFile::shareExclusive, false},
        {CFile::shareDenyRead, CFile::shareDenyWrite, false},
        {CFile::shareDenyNone, CFile::shareExclusive, true},
        {CFile::shareExclusive, CFile::shareDenyNone, true},
    };
    for (const auto& c : cases) {
        // Both files are local to the loop body and the cases share one path, so each pair has to
        // give up its locks before the next case starts.
        CFile first;
        ASSERT_TRUE(first.Open(strPath.c_str(), CFile::modeReadWrite | c.nFirst));
        CFile second;
        CFileException e;
        EXPECT_EQ(second.Open(strPath.c_str(), CFile::modeRead | c.nSecond, &e) != FALSE,
                  c.bSecondOpens)
            << std::hex << c.nFirst << " then " << c.nSecond;
        if (!c.bSecondOpens) {
            EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
        }
    }
    // The lock goes with the handle.
    CFile first;
    ASSERT_TRUE(first.Open(strPath.c_str(), kExclusiveCreate));
    first.Close();
    CFile second;
    EXPECT_TRUE(second.Open(strPath.c_str(), kExclusiveCreate));
}

TEST_F(CFileTest, RefusedTruncatingOpenLeavesTheHoldersDataAlone) {
    std::string strPath = WriteBytes("held.csv", "precious");
    CFile holder;
    ASSERT_TRUE(holder.Open(strPath.c_str(), kExclusiveCreate));
    CFile other;
    CFileException e;
    EXPECT_FALSE(other.Open(strPath.c_str(),
                            CFile::modeWrite | CFile::modeCreate | CFile::shareExclusive, &e));
    EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    // These flags ask for truncation, so the file may be emptied only once the lock has been
    // granted. Truncating as part of the open itself would destroy the holder's data before the
    // refusal.
    EXPECT_EQ(ReadBytes(strPath), "precious");
}

TEST_F(CFileTest, ReadsWritesAndSeeks) {
    std::string strPath = PathOf("rw.bin");
    CFile file;
    ASSERT_TRUE(file.Open(strPath.c_str(), CFile::modeReadWrite | CFile::modeCreate));
    // The zero byte and the CR LF pair would show up any string handling or line-end translation
    // in binary mode.
    const char data[] = {'a', '\0', '\r', '\n', 'z'};
    EXPECT_TRUE(file.Write(data, sizeof data));
    EXPECT_EQ(file.GetLength(), 5u);
    EXPECT_EQ(file.GetPosition(), 5u);
    file.SeekToBegin();
    char buf[16];
    EXPECT_EQ(file.Read(buf, sizeof buf), 5u);  // binary: bytes as they are
    EXPECT_EQ(std::memcmp(buf, data, 5), 0);
    EXPECT_EQ(file.Read(buf, sizeof buf), 0u);  // the end, not an error
    EXPECT_FALSE(file.HadReadError());
    // One back from the end of five bytes is position 4. A target before the start, as on the next
    // line, gives UINT64_MAX and sets the cause to badSeek.
    EXPECT_EQ(file.Seek(-1, CFile::end), 4u);
    EXPECT_EQ(file.Seek(-10, CFile::begin), UINT64_MAX);
    EXPECT_EQ(file.GetLastCause(), CFileException::badSeek);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(CFileTest, AFullDiskIsAWriteErrorNotASuccess) {
    CFile file;
    // Linux fails every write to this device with ENOSPC. The error is expected from Write itself
    // here, unlike the text file test below, which waits for Close.
    ASSERT_TRUE(file.Open("/dev/full", CFile::modeWrite));
    EXPECT_FALSE(file.Write("abc", 3));
    EXPECT_TRUE(file.HadWriteError());
    EXPECT_EQ(file.GetLastCause(), CFileException::diskFull);
}

TEST_F(CFileTest, ClosedOrReopenedObjectsRefuseWork) {
    CFile file;
    char buf[4];
    EXPECT_EQ(file.Read(buf, 4), 0u);
    // Read returns 0 both at the end of a file and on failure, so this flag is the way to tell
    // them apart.
    EXPECT_TRUE(file.HadReadError());
    EXPECT_FALSE(file.Write("a", 1));
    EXPECT_TRUE(file.Close());  // nothing to close
    file.Abort();

    std::string strPath = WriteBytes("twice.csv", "1");
    ASSERT_TRUE(file.Open(strPath.c_str(), CFile::modeRead));
    CFileException e;
    EXPECT_FALSE(file.Open(strPath.c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::genericException);
    EXPECT_TRUE(file.IsOpen());  // the first open is untouched
    // Reading the one byte shows that the refused second Open left the first handle usable.
    EXPECT_EQ(file.Read(buf, 4), 1u);
}

// --- CStdioFile -----------------------------------------------------------------

std::vector<std::string> ReadLines(CStdioFile& file) {
    std::vector<std::string> lines;
    CString str;
    while (file.ReadString(str)) {
        lines.push_back(Bytes(str));
    }
    // The call that returns false also empties the string, so the last line does not linger in it.
    EXPECT_TRUE(str.IsEmpty());
    return lines;
}

TEST_F(CFileTest, ReadStringGivesLinesWithoutTheirEnds) {
    using Lines = std::vector<std::string>;
    // A line end closes a line and does not start another, so "a\nb\n" and "a\nb" both give two
    // lines. Only a CR directly before the LF is dropped. Zero bytes and 0x1A are ordinary
    // content, and neither ends the text. The literal is split after \x1a because the escape would
    // otherwise take in the b.
    const struct {
        std::string strBytes;
        Lines expected;
    } cases[] = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"a\rb\n", {"a\rb"}},
        {"a\x1a"
         "b\nc",
         {"a\x1a"
          "b",
          "c"}},
    };
    for (const auto& c : cases) {
        std::string strPath = WriteBytes("lines.txt", c.strBytes);
        CStdioFile file;
        ASSERT_TRUE(
            file.Open(strPath.c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeText));
        EXPECT_EQ(ReadLines(file), c.expected) << testing::PrintToString(c.strBytes);
        EXPECT_FALSE(file.HadReadError());
        EXPECT_TRUE(file.Close());
    }
}

TEST_F(CFileTest, ReadStringReadsAVeryLongLineWhole) {
    // 3 MiB is 48 buffers of 64 KiB, and the extra 17 bytes make the line end away from a buffer
    // boundary. The short line after it shows that reading resumes at the right place.
    std::string strLine(3 * 1024 * 1024 + 17, 'q');
    std::string strPath = WriteBytes("long.txt", strLine + "\r\nend");
    CStdioFile file;
    ASSERT_TRUE(file.Open(strPath.c_str(), CFile::modeRead));
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{strLine, "end"}));
}

TEST_F(CFileTest, ReadStringReportsAReadErrorInsteadOfAnEnd) {
    std::string strPath = WriteBytes("bad.txt", "first\nsecond\n");
    CStdioFile file;
    ASSERT_TRUE(file.Open(strPath.c_str(), CFile::modeRead));
    // The number is how many underlying reads succeed before the fault: none here, so even the
    // first line is lost, and one in the next test.
    SetTextStreamFaultForTesting(TextStreamFaultRead, 0, EIO);
    CString str;
    EXPECT_FALSE(file.ReadString(str));
    EXPECT_TRUE(file.HadReadError());
    EXPECT_EQ(file.GetLastCause(), CFileException::hardIO);
}

TEST_F(CFileTest, ReadStringKeepsTheLinesBeforeAReadError) {
    // The first underlying read fills the stream's 64 KiB buffer; the second fails.
    std::string strBytes;
    while (strBytes.size() < 200 * 1024) {
        strBytes += "0123456789abcdef\n";
    }
    std::string strPath = WriteBytes("cut.txt", strBytes);
    CStdioFile file;
    ASSERT_TRUE(file.Open(strPath.c_str(), CFile::modeRead));
    SetTextStreamFaultForTesting(TextStreamFaultRead, 1, EIO);
    std::vector<std::string> lines = ReadLines(file);
    EXPECT_TRUE(file.HadReadError());
    // One 64 KiB buffer holds 3855 whole lines of 17 bytes (65535 bytes). That is well above 1000
    // and well below the 12048 lines written.
    EXPECT_GT(lines.size(), 1000u);
    EXPECT_LT(lines.size() * 17, strBytes.size());
    EXPECT_EQ(lines.front(), "0123456789abcdef");
}

TEST_F(CFileTest, WriteStringWritesTextModeLineEnds) {
    std::string strPath = PathOf("out.txt");
    CStdioFile file;
    ASSERT_TRUE(file.Open(strPath.c_str(), CFile::modeWrite | CFile::modeCreate));
    // Each LF is written as CR LF, whether it stands inside the text or arrives in a call of its
    // own.
    file.WriteString("a\nb");
    file.WriteString("\n");
    EXPECT_FALSE(file.HadWriteError());
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(strPath), "a\r\nb\r\n");
}

TEST_F(CFileTest, WriteErrorsSurfaceAtTheLatestOnClose) {
    CStdioFile file;
    ASSERT_TRUE(file.Open("/dev/full", CFile::modeWrite | CFile::modeCreate));
    file.WriteString("lost\n");
    // Such a short text may still sit in the stream's buffer, so the error is looked for only
    // here, where the buffer has to be written out. The flag and the cause can still be read after
    // the close.
    EXPECT_FALSE(file.Close());
    EXPECT_TRUE(file.HadWriteError());
    EXPECT_EQ(file.GetLastCause(), CFileException::diskFull);
}

TEST_F(CFileTest, StdioFileOffersOnlyReadAndFreshWrite) {
    std::string strPath = WriteBytes("modes.txt", "abc");
    // Text files can be read or written from scratch. Plain modeWrite is refused because it does
    // not ask for a new file, and modeNoTruncate because it asks to keep the old content.
    const UINT refused[] = {
        CFile::modeReadWrite,
        CFile::modeWrite,
        CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate,
        CFile::modeRead | CFile::typeBinary,
    };
    for (UINT nFlags : refused) {
        CStdioFile file;
        CFileException e;
        EXPECT_FALSE(file.Open(strPath.c_str(), nFlags, &e)) << std::hex << nFlags;
        EXPECT_EQ(e.m_cause, CFileException::genericException);
    }
    EXPECT_EQ(ReadBytes(strPath), "abc");  // no refused mode emptied the file

    CStdioFile file;
    CFileException e;
    // Opening for reading must not create the file, which the last check confirms.
    EXPECT_FALSE(file.Open(PathOf("absent.txt").c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(std::filesystem::exists(PathOf("absent.txt")));
}

TEST_F(CFileTest, StdioFileHonoursAnotherHoldersExclusiveLock) {
    std::string strPath = WriteBytes("locked.txt", "data\n");
    CFile holder;
    ASSERT_TRUE(holder.Open(strPath.c_str(), kExclusiveCreate));
    CStdioFile file;
    CFileException e;
    EXPECT_FALSE(file.Open(strPath.c_str(),
                           CFile::modeWrite | CFile::modeCreate | CFile::shareExclusive, &e));
    EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(ReadBytes(strPath), "data\n");  // "w" never ran
    // The holder still has its exclusive lock, but shareDenyNone ignores locks. The same object
    // can be opened again after its refused attempt.
    EXPECT_TRUE(file.Open(strPath.c_str(), CFile::modeRead | CFile::shareDenyNone));
}

}  // namespace
