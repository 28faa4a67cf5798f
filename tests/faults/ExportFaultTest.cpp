// An export that meets a failing write, flush or close is reported as failed,
// never as "Export complete.", whichever write it is and in every format.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/FileTypes.h"
#include "export/ExpFlds.h"
#include "host/RecTable.h"
#include "platform/base/TextStream.h"
#include "platform/base/TextStreamFaults.h"
#include "platform/ui/ScriptedMessageBox.h"
#include "tests/faults/FaultTestSupport.h"

namespace {

class CFaultExpFlds : public CExpFlds {
public:
    using CExpFlds::CExpFlds;
    using CExpFlds::OnOK;
    using CExpFlds::WriteExportData;
};

struct CFormatCase {
    int nFormat;
    const char* pszName;
};
const CFormatCase kFormats[] = {{FmtCSV, "csv"}, {FmtTSV, "tsv"}, {FmtText, "text"}};

class ExportFaultTest : public testing::Test {
protected:
    void SetUp() override {
        ClearTextStreamFaultForTesting();
        m_strComplete.LoadString(4011);
        m_strError.LoadString(4012);
        ASSERT_STREQ("Export complete.", m_strComplete);
        m_strPath = m_dir.Path("out.txt");
    }
    void TearDown() override { ClearTextStreamFaultForTesting(); }

    // True when the armed fault has not fired: probe streams then meet it.
    // Each probe makes one write and one close, and the fault may still have
    // calls to let pass, so there are more probes than any test lets pass.
    // Disarms the fault either way.
    bool FaultStillArmed() {
        const std::string strProbe = m_dir.Path("probe.txt");
        bool bArmed = false;
        for (int i = 0; i < 200 && !bArmed; ++i) {
            FILE* pFile = OpenTextStream(strProbe.c_str(), "w");
            if (pFile == nullptr) {
                ADD_FAILURE() << "the probe cannot be opened";
                break;
            }
            fputs("probe\n", pFile);
            const bool bFlushed = fflush(pFile) == 0;
            const bool bClosed = fclose(pFile) == 0;
            bArmed = !bFlushed || !bClosed;
        }
        ClearTextStreamFaultForTesting();
        return bArmed;
    }

    // Exports the table through the dialog's OK with the fault armed to fire
    // after nSucceed calls of its kind. Returns whether it fired; checks that
    // a run that met it says so, and that one that did not says complete and
    // wrote the whole file (strClean).
    template <typename Table>
    bool ExportWithFault(Table& table, int nFormat, TextStreamFault eFault, int nSucceed,
                         int nErrno, const std::string& strClean) {
        std::remove(m_strPath.c_str());
        CString strFile(m_strPath.c_str());
        CScriptedMessageBox boxes;
        CFaultExpFlds dialog(nullptr, nFormat, &strFile, &table);
        SetTextStreamFaultForTesting(eFault, nSucceed, nErrno);
        dialog.OnOK();
        const bool bFired = !FaultStillArmed();
        EXPECT_EQ(1, boxes.GetShownCount());
        if (boxes.GetShownCount() != 1) {
            return bFired;
        }
        if (bFired) {
            // The message names the system's cause after the module's text.
            EXPECT_STREQ(CExpFlds::ExportErrorText(nErrno), boxes.GetText(0));
            EXPECT_EQ(0, boxes.GetText(0).Find(m_strError));
            EXPECT_EQ(MB_OK | MB_ICONEXCLAMATION, boxes.GetType(0));
        } else {
            EXPECT_STREQ(m_strComplete, boxes.GetText(0));
            EXPECT_EQ(strClean, faulttest::ReadBytes(m_strPath));
        }
        return bFired;
    }

    // Fails the first, the second, ... call of the kind until an export no
    // longer meets the fault; returns how many exports did.
    template <typename Table>
    int FailEachInTurn(Table& table, int nFormat, TextStreamFault eFault, int nErrno) {
        const std::string strClean = CleanExport(table, nFormat);
        int nFired = 0;
        while (ExportWithFault(table, nFormat, eFault, nFired, nErrno, strClean)) {
            ++nFired;
            if (nFired > 100) {
                ADD_FAILURE() << "the fault never stops firing";
                break;
            }
        }
        return nFired;
    }

    template <typename Table>
    std::string CleanExport(Table& table, int nFormat) {
        CString strFile(m_strPath.c_str());
        CScriptedMessageBox boxes;
        CFaultExpFlds dialog(nullptr, nFormat, &strFile, &table);
        dialog.OnOK();
        EXPECT_EQ(1, boxes.GetShownCount());
        if (boxes.GetShownCount() == 1) {
            EXPECT_STREQ(m_strComplete, boxes.GetText(0));
        }
        return faulttest::ReadBytes(m_strPath);
    }

    // About 300 KiB of output, so that the stream's 64 KiB buffer goes out
    // several times before the close.
    static void FillAddresses(CAddressTable& table, int nCount) {
        for (int i = 0; i < nCount; ++i) {
            AddressData data;
            char szName[32];
            snprintf(szName, sizeof szName, "Name %05d", i);
            data.m_strNameOnly = szName;
            data.m_strFirstOnly = "First";
            data.m_strCity = "A city, with a comma";
            data.m_strNote = CString('n', 900) + "\r\nsecond line \"quoted\"";
            table.AddStored(data);
        }
    }
    static void FillMemos(CMemoTable& table, int nCount) {
        for (int i = 0; i < nCount; ++i) {
            MemoData data;
            data.m_strMemo = CString('m', 900) + "\r\nend";
            data.m_bPrivate = FALSE;
            table.AddStored(data);
        }
    }

    CTempDir m_dir;
    std::string m_strPath;
    CString m_strComplete;
    CString m_strError;
};

TEST_F(ExportFaultTest, EveryFailedWriteOfALargeExportIsReported) {
    CAddressTable addresses;
    FillAddresses(addresses, 300);
    CMemoTable memos;
    FillMemos(memos, 300);
    for (const CFormatCase& format : kFormats) {
        SCOPED_TRACE(format.pszName);
        EXPECT_GE(FailEachInTurn(addresses, format.nFormat, TextStreamFaultWrite, ENOSPC), 4);
        EXPECT_GE(FailEachInTurn(memos, format.nFormat, TextStreamFaultWrite, EIO), 4);
    }
}

TEST_F(ExportFaultTest, AFailedFlushOrCloseOfASmallExportIsReported) {
    CAddressTable addresses;
    FillAddresses(addresses, 3);
    CMemoTable memos;
    FillMemos(memos, 2);
    for (const CFormatCase& format : kFormats) {
        SCOPED_TRACE(format.pszName);
        // The whole file goes out in the one write of the close.
        EXPECT_EQ(1, FailEachInTurn(addresses, format.nFormat, TextStreamFaultWrite, ENOSPC));
        EXPECT_EQ(1, FailEachInTurn(memos, format.nFormat, TextStreamFaultWrite, EDQUOT));
        EXPECT_EQ(1, FailEachInTurn(addresses, format.nFormat, TextStreamFaultClose, EIO));
        EXPECT_EQ(1, FailEachInTurn(memos, format.nFormat, TextStreamFaultClose, ENOSPC));
    }
}

TEST_F(ExportFaultTest, TheWriterReturnsTheFailureItself) {
    CAddressTable addresses;
    FillAddresses(addresses, 300);
    CString strFile(m_strPath.c_str());
    for (int n = 0; n < 3; ++n) {
        CFaultExpFlds dialog(nullptr, FmtCSV, &strFile, &addresses);
        SetTextStreamFaultForTesting(TextStreamFaultWrite, n, ENOSPC);
        EXPECT_EQ(ImpOpenFailed, dialog.WriteExportData(&addresses)) << n;
        ClearTextStreamFaultForTesting();
    }
    CFaultExpFlds dialog(nullptr, FmtCSV, &strFile, &addresses);
    SetTextStreamFaultForTesting(TextStreamFaultClose, 0, EIO);
    EXPECT_EQ(ImpOpenFailed, dialog.WriteExportData(&addresses));
}

TEST_F(ExportFaultTest, AFullDeviceIsReportedInEveryFormat) {
    CAddressTable addresses;
    FillAddresses(addresses, 2);
    CMemoTable memos;
    FillMemos(memos, 2);
    CString strFull("/dev/full");
    for (const CFormatCase& format : kFormats) {
        SCOPED_TRACE(format.pszName);
        {
            CScriptedMessageBox boxes;
            CFaultExpFlds dialog(nullptr, format.nFormat, &strFull, &addresses);
            dialog.OnOK();
            ASSERT_EQ(1, boxes.GetShownCount());
            EXPECT_STREQ(m_strError + " No space left on device.", boxes.GetText(0));
        }
        {
            CScriptedMessageBox boxes;
            CFaultExpFlds dialog(nullptr, format.nFormat, &strFull, &memos);
            dialog.OnOK();
            ASSERT_EQ(1, boxes.GetShownCount());
            EXPECT_STREQ(m_strError + " No space left on device.", boxes.GetText(0));
        }
    }
}

// An export of no record writes no byte, so even a full device takes it
// whole: complete is the truth here.
TEST_F(ExportFaultTest, AnEmptyExportToAFullDeviceWritesNothingAndIsComplete) {
    CMemoTable memos;
    CString strFull("/dev/full");
    CScriptedMessageBox boxes;
    CFaultExpFlds dialog(nullptr, FmtCSV, &strFull, &memos);
    dialog.OnOK();
    ASSERT_EQ(1, boxes.GetShownCount());
    EXPECT_STREQ(m_strComplete, boxes.GetText(0));
}

TEST_F(ExportFaultTest, TheCommandReportsAFullDevice) {
    const std::string strDb = m_dir.Path("organiser.db");
    const std::string strCsv = m_dir.Path("in.csv");
    const std::string strMemo = m_dir.Path("memo.txt");
    faulttest::WriteBytes(strCsv, "Ng,Anh\r\nDoe,Jane\r\n");
    faulttest::WriteBytes(strMemo, "A memo\r\nof two lines\r\n");
    faulttest::CRun imported =
        faulttest::RunFerry({"--db", strDb, "import", strCsv, "--yes"}, m_dir.Dir());
    ASSERT_EQ(0, imported.nStatus) << imported.strErr;
    imported = faulttest::RunFerry(
        {"--db", strDb, "import", strMemo, "--table", "memo", "--type", "text", "--yes"},
        m_dir.Dir());
    ASSERT_EQ(0, imported.nStatus) << imported.strErr;
    const std::vector<std::vector<std::string>> exports = {
        {"--table", "address", "--type", "csv"},
        {"--table", "address", "--type", "tsv"},
        {"--table", "memo", "--type", "csv"},
        {"--table", "memo", "--type", "text"},
    };
    for (const std::vector<std::string>& options : exports) {
        std::vector<std::string> args = {"--db", strDb, "export", "/dev/full"};
        args.insert(args.end(), options.begin(), options.end());
        const std::string strWhat = options[1] + " " + options[3];
        faulttest::CRun run = faulttest::RunFerry(args, m_dir.Dir());
        const std::string strSaid = run.strOut + run.strErr;
        EXPECT_NE(0, run.nStatus) << strWhat;
        EXPECT_EQ(0, run.nSignal) << strWhat;
        EXPECT_EQ(std::string::npos, strSaid.find("Export complete."))
            << strWhat << ": " << strSaid;
        EXPECT_NE(std::string::npos, strSaid.find(m_strError.GetString()))
            << strWhat << ": " << strSaid;
    }
}

}  // namespace

namespace {

// The names in strDir that begin with strPrefix.
std::vector<std::string> NamesStartingWith(const std::string& strDir,
                                           const std::string& strPrefix) {
    std::vector<std::string> names;
    if (DIR* pDir = opendir(strDir.c_str())) {
        while (const dirent* pEntry = readdir(pDir)) {
            if (std::string(pEntry->d_name).rfind(strPrefix, 0) == 0) {
                names.emplace_back(pEntry->d_name);
            }
        }
        closedir(pDir);
    }
    return names;
}

// Whether process nPid has the new file of an export in strDir open: a hidden
// ".out.csv." file there, or an unnamed one (which the process's descriptors
// show as the folder's "#number (deleted)").
bool IsWritingNewFile(pid_t nPid, const std::string& strDir) {
    if (!NamesStartingWith(strDir, ".out.csv").empty()) {
        return true;
    }
    const std::string strFds = "/proc/" + std::to_string(nPid) + "/fd";
    bool bFound = false;
    if (DIR* pDir = opendir(strFds.c_str())) {
        while (const dirent* pEntry = readdir(pDir)) {
            char szLink[4096];
            const std::string strFd = strFds + "/" + pEntry->d_name;
            const ssize_t n = readlink(strFd.c_str(), szLink, sizeof szLink - 1);
            if (n > 0) {
                const std::string strLink(szLink, static_cast<size_t>(n));
                bFound = bFound || (strLink.rfind(strDir + "/#", 0) == 0 &&
                                    strLink.find("(deleted)") != std::string::npos);
            }
        }
        closedir(pDir);
    }
    return bFound;
}

class ExportReplaceTest : public testing::Test {
protected:
    // A database with nCount addresses, each with a long note.
    void Fill(int nCount) {
        std::string strCsv;
        for (int i = 0; i < nCount; ++i) {
            strCsv += "Name" + std::to_string(i) +
                      ",,First,,,Company,,555-0100,,,,,Street 1,Town,,,,,,,,\"" +
                      std::string(200, 'n') + "\"\n";
        }
        faulttest::WriteBytes(m_dir.Path("in.csv"), strCsv);
        faulttest::CRun run = faulttest::RunFerry(
            {"--db", m_strDb, "import", m_dir.Path("in.csv"), "--yes"}, m_dir.Dir());
        ASSERT_EQ(0, run.nStatus) << run.strErr;
    }

    CTempDir m_dir;
    std::string m_strDb = m_dir.Path("organiser.db");
    std::string m_strOut = m_dir.Path("out.csv");
    const std::string m_strOld = "an earlier export\r\n";
};

// A disk that fills part way (a file size limit stands in for it): the
// message gives the cause, and the file it was to replace is as it was. The
// limit lets the database's log index (32 KB, rebuilt by the first reader)
// be written, as a full disk does, since the index keeps its blocks; the
// export (about 80 KB) is cut short.
TEST_F(ExportReplaceTest, AFullDiskLeavesTheOldFileAndSaysWhy) {
    Fill(300);
    faulttest::WriteBytes(m_strOut, m_strOld);
    faulttest::CRun run =
        faulttest::RunFerry({"--db", m_strDb, "export", m_strOut}, m_dir.Dir(), 40 * 1024);
    EXPECT_EQ(1, run.nStatus);
    EXPECT_NE(std::string::npos,
              run.strErr.find("Export Error: Unable to open file for export. File too large."))
        << run.strErr;
    EXPECT_EQ(std::string::npos, run.strErr.find("Export complete."));
    EXPECT_EQ(m_strOld, faulttest::ReadBytes(m_strOut));
    EXPECT_TRUE(NamesStartingWith(m_dir.Dir(), ".out.csv").empty());
}

TEST_F(ExportReplaceTest, AMissingFolderIsRefusedBeforeAnythingIsWritten) {
    Fill(3);
    faulttest::CRun run = faulttest::RunFerry(
        {"--db", m_strDb, "export", m_dir.Path("nowhere/out.csv")}, m_dir.Dir());
    EXPECT_EQ(1, run.nStatus);
    EXPECT_NE(std::string::npos, run.strErr.find("ferry: Export error: ")) << run.strErr;
    EXPECT_FALSE(faulttest::Exists(m_dir.Path("nowhere")));
}

// SIGINT, SIGTERM or SIGKILL while the new file is being written: the old
// file stays whole and no new file is left behind. SIGKILL once left the
// hidden new file (6.5 MB in 6 of 7 trials), and later exports kept it.
TEST_F(ExportReplaceTest, ASignalDuringALargeExportLeavesTheOldFile) {
    Fill(9000);
    for (int nSignal : {SIGINT, SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(nSignal));
        faulttest::WriteBytes(m_strOut, m_strOld);
        bool bInterrupted = false;
        for (int nTry = 0; nTry < 5 && !bInterrupted; ++nTry) {
            const pid_t nChild =
                faulttest::StartFerry({"--db", m_strDb, "export", m_strOut}, m_dir.Dir());
            ASSERT_GT(nChild, 0);
            int nStatus = 0;
            pid_t nDone = 0;
            // Wait for the new file to be written, then interrupt.
            while ((nDone = waitpid(nChild, &nStatus, WNOHANG)) == 0) {
                if (IsWritingNewFile(nChild, m_dir.Dir())) {
                    kill(nChild, nSignal);
                    ASSERT_EQ(nChild, waitpid(nChild, &nStatus, 0));
                    bInterrupted = WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == nSignal;
                    break;
                }
                usleep(200);
            }
            if (!bInterrupted) {
                faulttest::WriteBytes(m_strOut, m_strOld);  // it finished first: try again
            }
        }
        if (!bInterrupted) {
            GTEST_SKIP() << "the export always finished before it could be interrupted";
        }
        EXPECT_EQ(m_strOld, faulttest::ReadBytes(m_strOut));
        EXPECT_TRUE(NamesStartingWith(m_dir.Dir(), ".out.csv").empty());
    }
}

}  // namespace
