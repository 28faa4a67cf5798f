// The export's new file takes the old one's place only when it is whole:
// every failure, an abandoned write and a terminating signal leave the old
// file byte for byte as it was, and no new file behind.
#include "platform/base/FileReplacement.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/TextStreamFaults.h"
#include "tests/support/TestSupport.h"

namespace {

class FileReplacementTest : public testing::Test {
protected:
    void TearDown() override {
        ClearTextStreamFaultForTesting();
        SetUnnamedReplacementFilesForTesting(true);
    }

    std::string Read(const std::string& strPath) {
        std::ifstream in(strPath, std::ios::binary);
        if (!in) {
            return "<missing>";
        }
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    void Write(const std::string& strPath, const std::string& bytes) {
        std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // The names in the test's folder, hidden ones included.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        if (DIR* pDir = opendir(m_dir.Dir().c_str())) {
            while (const dirent* pEntry = readdir(pDir)) {
                const std::string strName = pEntry->d_name;
                if (strName != "." && strName != "..") {
                    names.push_back(strName);
                }
            }
            closedir(pDir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    CTempDir m_dir;
    std::string m_strTarget = m_dir.Path("out.csv");
};

TEST_F(FileReplacementTest, TheOldFileStaysUntilCommitThenTheNewOneTakesItsPlace) {
    for (bool bUnnamed : {true, false}) {
        SCOPED_TRACE(bUnnamed ? "unnamed new file" : "hidden new file");
        SetUnnamedReplacementFilesForTesting(bUnnamed);
        Write(m_strTarget, "old\r\n");
        ASSERT_EQ(0, chmod(m_strTarget.c_str(), 0640));
        CFileReplacement replacement;
        FILE* pFile = replacement.Open(m_strTarget.c_str());
        ASSERT_NE(nullptr, pFile);
        fputs("new\n", pFile);
        EXPECT_EQ("old\r\n", Read(m_strTarget));
        // A hidden new file is beside the old one; an unnamed one is nowhere.
        EXPECT_EQ(replacement.GetTempPath().empty() ? 1u : 2u, Names().size());
        if (!bUnnamed) {
            EXPECT_FALSE(replacement.GetTempPath().empty());
        }
        EXPECT_TRUE(replacement.Commit());
        EXPECT_EQ("new\r\n", Read(m_strTarget));
        EXPECT_EQ(std::vector<std::string>{"out.csv"}, Names());
        struct stat st;
        ASSERT_EQ(0, stat(m_strTarget.c_str(), &st));
        EXPECT_EQ(0640u, st.st_mode & 07777);
    }
}

// SIGKILL during an export once left its hidden new file for good. Where the
// file system has unnamed files nothing is left at all; elsewhere the next
// replacement of that file removes what no live process holds, and leaves
// alone the new file of one still writing.
TEST_F(FileReplacementTest, SigkillLeavesNoNewFileThatOutlivesTheNextExport) {
    for (bool bUnnamed : {true, false}) {
        SCOPED_TRACE(bUnnamed ? "unnamed new file" : "hidden new file");
        Write(m_strTarget, "old\r\n");
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        fflush(nullptr);
        const pid_t nKilled = fork();
        ASSERT_GE(nKilled, 0);
        if (nKilled == 0) {
            SetUnnamedReplacementFilesForTesting(bUnnamed);
            CFileReplacement replacement;
            FILE* pFile = replacement.Open(m_strTarget.c_str());
            fputs("half an export\n", pFile);
            fflush(pFile);
            (void)!write(ready[1], "x", 1);
            pause();
            _exit(0);
        }
        char ch;
        ASSERT_EQ(1, read(ready[0], &ch, 1));
        close(ready[0]);
        close(ready[1]);
        kill(nKilled, SIGKILL);
        int nStatus = 0;
        ASSERT_EQ(nKilled, waitpid(nKilled, &nStatus, 0));
        EXPECT_EQ(bUnnamed ? 1u : 2u, Names().size());  // the killed one's hidden file

        // A live writer's file stays while the next export removes the dead one's.
        SetUnnamedReplacementFilesForTesting(false);
        CFileReplacement live;
        ASSERT_NE(nullptr, live.Open(m_strTarget.c_str()));
        EXPECT_EQ(2u, Names().size());
        CFileReplacement next;
        ASSERT_NE(nullptr, next.Open(m_strTarget.c_str()));
        EXPECT_EQ(3u, Names().size());  // the old file and two live new ones
        live.Abandon();
        EXPECT_TRUE(next.Commit());
        EXPECT_EQ(std::vector<std::string>{"out.csv"}, Names());
        SetUnnamedReplacementFilesForTesting(true);
    }
}

TEST_F(FileReplacementTest, ANewNameIsCreatedOnlyAtCommit) {
    CFileReplacement replacement;
    FILE* pFile = replacement.Open(m_strTarget.c_str());
    ASSERT_NE(nullptr, pFile);
    EXPECT_EQ("<missing>", Read(m_strTarget));
    EXPECT_TRUE(replacement.Commit());
    EXPECT_EQ("", Read(m_strTarget));
}

TEST_F(FileReplacementTest, AbandonAndDestructionLeaveTheOldFile) {
    Write(m_strTarget, "old\r\n");
    {
        CFileReplacement replacement;
        fputs("half", replacement.Open(m_strTarget.c_str()));
        replacement.Abandon();
        EXPECT_EQ("", replacement.GetTempPath());
    }
    {
        CFileReplacement replacement;
        fputs("half", replacement.Open(m_strTarget.c_str()));
    }
    EXPECT_EQ("old\r\n", Read(m_strTarget));
    EXPECT_EQ(std::vector<std::string>{"out.csv"}, Names());
}

// A process that must end at once (the display lost) removes the new files
// first; the targets stay as they were.
TEST_F(FileReplacementTest, PendingNewFilesCanBeRemovedBeforeAnAbruptEnd) {
    SetUnnamedReplacementFilesForTesting(false);  // an unnamed one needs no removing
    Write(m_strTarget, "old\r\n");
    CFileReplacement replacement;
    fputs("half", replacement.Open(m_strTarget.c_str()));
    ASSERT_EQ(2u, Names().size());
    RemovePendingReplacementFiles();
    EXPECT_EQ(std::vector<std::string>{"out.csv"}, Names());
    EXPECT_EQ("old\r\n", Read(m_strTarget));
}

TEST_F(FileReplacementTest, FailedWritesFlushesAndClosesLeaveTheOldFile) {
    const struct {
        TextStreamFault eFault;
        int nErrno;
    } cases[] = {{TextStreamFaultWrite, ENOSPC},
                 {TextStreamFaultClose, EIO},
                 {TextStreamFaultWrite, EDQUOT}};
    for (const auto& c : cases) {
        Write(m_strTarget, "old\r\n");
        CFileReplacement replacement;
        FILE* pFile = replacement.Open(m_strTarget.c_str());
        ASSERT_NE(nullptr, pFile);
        fputs("new\n", pFile);
        SetTextStreamFaultForTesting(c.eFault, 0, c.nErrno);
        errno = 0;
        EXPECT_FALSE(replacement.Commit());
        EXPECT_EQ(c.nErrno, errno);
        ClearTextStreamFaultForTesting();
        EXPECT_EQ("old\r\n", Read(m_strTarget));
        EXPECT_EQ(std::vector<std::string>{"out.csv"}, Names());
    }
}

TEST_F(FileReplacementTest, WhatCannotBeOpenedCreatesNothing) {
    const struct {
        std::string strPath;
        int nErrno;
    } cases[] = {{m_dir.Path("no/such/folder.csv"), ENOENT}, {m_dir.Dir(), EISDIR}, {"", ENOENT}};
    for (const auto& c : cases) {
        CFileReplacement replacement;
        errno = 0;
        EXPECT_EQ(nullptr, replacement.Open(c.strPath.c_str())) << c.strPath;
        EXPECT_EQ(c.nErrno, errno) << c.strPath;
        EXPECT_FALSE(replacement.Commit());
    }
    EXPECT_TRUE(Names().empty());
}

TEST_F(FileReplacementTest, ADeviceIsWrittenInPlaceAndItsFailureReported) {
    CFileReplacement replacement;
    FILE* pFile = replacement.Open("/dev/full");
    ASSERT_NE(nullptr, pFile);
    EXPECT_EQ("", replacement.GetTempPath());
    fputs("data\n", pFile);
    errno = 0;
    EXPECT_FALSE(replacement.Commit());
    EXPECT_EQ(ENOSPC, errno);
}

TEST_F(FileReplacementTest, ALinkStaysALinkAndTheFileItNamesIsReplaced) {
    const std::string strReal = m_dir.Path("real.csv");
    Write(strReal, "old\r\n");
    ASSERT_EQ(0, symlink(strReal.c_str(), m_strTarget.c_str()));
    CFileReplacement replacement;
    fputs("new\n", replacement.Open(m_strTarget.c_str()));
    EXPECT_TRUE(replacement.Commit());
    struct stat st;
    ASSERT_EQ(0, lstat(m_strTarget.c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ("new\r\n", Read(strReal));
}

// A link that names no file yet once was replaced by the new file (the link
// gone) while a link to a file was written through; both are written
// through now, a relative link from the link's own folder.
TEST_F(FileReplacementTest, ADanglingLinkIsWrittenThrough) {
    ASSERT_EQ(0, mkdir(m_dir.Path("sub").c_str(), 0700));
    const std::string strLink = m_dir.Path("sub/link.csv");
    ASSERT_EQ(0, symlink("../made.csv", strLink.c_str()));
    CFileReplacement replacement;
    FILE* pFile = replacement.Open(strLink.c_str());
    ASSERT_NE(nullptr, pFile);
    fputs("new\n", pFile);
    EXPECT_TRUE(replacement.Commit());
    struct stat st;
    ASSERT_EQ(0, lstat(strLink.c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ("new\r\n", Read(m_dir.Path("made.csv")));
}

TEST_F(FileReplacementTest, AReadOnlyFileIsNotReplaced) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    Write(m_strTarget, "old\r\n");
    ASSERT_EQ(0, chmod(m_strTarget.c_str(), 0444));
    CFileReplacement replacement;
    errno = 0;
    EXPECT_EQ(nullptr, replacement.Open(m_strTarget.c_str()));
    EXPECT_EQ(EACCES, errno);
    EXPECT_EQ("old\r\n", Read(m_strTarget));
}

// A child writes half an export and is ended by the signal: the signal still
// ends it, the new file is gone and the old one untouched.
TEST_F(FileReplacementTest, SigintAndSigtermRemoveTheNewFile) {
    for (int nSignal : {SIGINT, SIGTERM, SIGINT + 1000, SIGTERM + 1000}) {
        // The signals plus 1000: the same with a hidden new file.
        const bool bUnnamed = nSignal < 1000;
        nSignal %= 1000;
        Write(m_strTarget, "old\r\n");
        fflush(nullptr);
        const pid_t nChild = fork();
        ASSERT_GE(nChild, 0);
        if (nChild == 0) {
            signal(nSignal, SIG_DFL);
            SetUnnamedReplacementFilesForTesting(bUnnamed);
            CFileReplacement replacement;
            FILE* pFile = replacement.Open(m_strTarget.c_str());
            if (pFile == nullptr) {
                _exit(10);
            }
            for (int i = 0; i < 100000; ++i) {
                fputs("a line of the new export\n", pFile);
            }
            fflush(pFile);
            raise(nSignal);
            _exit(11);  // the signal did not end the process
        }
        int nStatus = 0;
        ASSERT_EQ(nChild, waitpid(nChild, &nStatus, 0));
        EXPECT_TRUE(WIFSIGNALED(nStatus)) << nStatus;
        if (WIFSIGNALED(nStatus)) {
            EXPECT_EQ(nSignal, WTERMSIG(nStatus));
        }
        EXPECT_EQ("old\r\n", Read(m_strTarget));
        EXPECT_EQ(std::vector<std::string>{"out.csv"}, Names());
    }
}

// After the replacement the handlers are those of before.
TEST_F(FileReplacementTest, TheSignalHandlersAreRestored) {
    SetUnnamedReplacementFilesForTesting(false);  // an unnamed file needs no handler
    struct sigaction before;
    ASSERT_EQ(0, sigaction(SIGINT, nullptr, &before));
    {
        CFileReplacement replacement;
        ASSERT_NE(nullptr, replacement.Open(m_strTarget.c_str()));
        struct sigaction during;
        ASSERT_EQ(0, sigaction(SIGINT, nullptr, &during));
        EXPECT_NE(before.sa_handler, during.sa_handler);
    }
    struct sigaction after;
    ASSERT_EQ(0, sigaction(SIGINT, nullptr, &after));
    EXPECT_EQ(before.sa_handler, after.sa_handler);
}

}  // namespace
