// An import file or template that is missing, is a folder, fails part way
// through its reading, or is cut short by another process while it is read,
// gives a clear failure with the store as it was: never a crash, and never a
// success that silently lacks records.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/FileTypes.h"
#include "import/DeviceMaps.h"
#include "import/GetImportFields.h"
#include "platform/base/TextStream.h"
#include "platform/base/TextStreamFaults.h"
#include "tests/faults/FaultTestSupport.h"

namespace {

const int kTypes[] = {FmtCSV, FmtTSV, FmtText};

class ImportFaultTest : public testing::Test {
protected:
    void SetUp() override { ClearTextStreamFaultForTesting(); }
    void TearDown() override { ClearTextStreamFaultForTesting(); }

    static CString C(const std::string& str) { return CString(str.c_str()); }

    // An address engine of the given format, with a template or without.
    static std::unique_ptr<CGetImportFields> Engine(int nFormat, const CString& strTemplate = "") {
        return std::make_unique<CGetImportFields>(AppAddress, nFormat, DeviceABMap, strTemplate,
                                                  CString(), 16);
    }

    // True when the armed read fault has not fired: probe reads then meet it.
    // Disarms it either way.
    bool ReadFaultStillArmed() {
        const std::string strProbe = m_dir.Path("probe.txt");
        if (!faulttest::Exists(strProbe)) {
            faulttest::WriteBytes(strProbe, "probe\n");
        }
        bool bArmed = false;
        for (int i = 0; i < 400 && !bArmed; ++i) {
            FILE* pFile = OpenTextStream(strProbe.c_str(), "r");
            if (pFile == nullptr) {
                ADD_FAILURE() << "the probe cannot be opened";
                break;
            }
            char buffer[16];
            while (fread(buffer, 1, sizeof buffer, pFile) > 0) {
            }
            bArmed = ferror(pFile) != 0;
            fclose(pFile);
        }
        ClearTextStreamFaultForTesting();
        return bArmed;
    }

    // Lines of about 100 bytes, CR LF ended, with a quoted field that holds a
    // line break: nLines of them.
    static std::string ContactLines(int nLines) {
        std::string bytes;
        char szLine[160];
        for (int i = 0; i < nLines; ++i) {
            snprintf(szLine, sizeof szLine,
                     "Last%06d,First,\"Street %d\r\nFloor 2\",City,%05d,\"Note, with a comma and "
                     "some words\"\r\n",
                     i, i, i % 100000);
            bytes += szLine;
        }
        return bytes;
    }

    CTempDir m_dir;
};

TEST_F(ImportFaultTest, AMissingFileOrAFolderIsAnOpenFailure) {
    const std::string strFolder = m_dir.Path("folder.csv");
    ASSERT_EQ(0, mkdir(strFolder.c_str(), 0700));
    const std::string paths[] = {m_dir.Path("missing.csv"), strFolder,
                                 m_dir.Path("missing/folder/x.csv"), ""};
    for (const std::string& strPath : paths) {
        for (int nType : kTypes) {
            SCOPED_TRACE("type " + std::to_string(nType) + " " + strPath);
            std::unique_ptr<CGetImportFields> pEngine = Engine(nType == FmtText ? FmtCSV : nType);
            EXPECT_EQ(ImpOpenFailed, pEngine->LoadImportData(nType, C(strPath)));
            EXPECT_EQ(0, pEngine->GetRecordCount());
        }
        if (strPath.empty()) {
            continue;  // an empty template name means no template
        }
        SCOPED_TRACE("template " + strPath);
        std::unique_ptr<CGetImportFields> pEngine = Engine(FmtCSV, C(strPath));
        EXPECT_EQ(0, pEngine->IsTemplateValid());
        EXPECT_EQ(0, pEngine->m_maps.GetSize());
        EXPECT_EQ(24, pEngine->GetFieldCount());
        EXPECT_EQ(ImpOpenFailed, pEngine->LoadTemplateMappings(C(strPath)));
    }
}

TEST_F(ImportFaultTest, AFolderAmongTheTemplatesIsReportedAndNotListed) {
    const std::string strDir = m_dir.Path("templates");
    ASSERT_EQ(0, mkdir(strDir.c_str(), 0700));
    faulttest::WriteBytes(strDir + "/a.tpl", "CSV,First\r\n0,1\r\n");
    ASSERT_EQ(0, mkdir((strDir + "/b.tpl").c_str(), 0700));
    faulttest::WriteBytes(strDir + "/c.tpl", "CSV,Third\r\n");
    CAllTemplates catalogue(0);
    EXPECT_EQ(TplOpenFailed, catalogue.ReadTemplates(C(strDir), "tpl", ReadImportTypes));
    ASSERT_EQ(1, catalogue.m_nCount);
    CFileTypes* pType = nullptr;
    ASSERT_EQ(TplOK, catalogue.GetFileType(0, pType));
    EXPECT_STREQ("First", pType->GetDesc());

    CAllTemplates missing(AppMaskAddress);
    EXPECT_EQ(TplOK,
              missing.ReadTemplates(C(m_dir.Path("no-such-folder")), "tpl", ReadImportTypes));
    EXPECT_EQ(4, missing.m_nCount);  // the built-in types alone
}

TEST_F(ImportFaultTest, TheCommandRefusesAMissingFileOrAFolderAndChangesNothing) {
    const std::string strDb = m_dir.Path("organiser.db");
    const std::string strCsv = m_dir.Path("people.csv");
    faulttest::WriteBytes(strCsv, "Ng,Anh\r\n");
    faulttest::CRun first = faulttest::RunFerry({"--db", strDb, "import", strCsv}, m_dir.Dir());
    ASSERT_EQ(0, first.nStatus) << first.strErr;
    const std::string strBefore = faulttest::ReadBytes(strDb);
    const std::string strFolder = m_dir.Path("folder.csv");
    ASSERT_EQ(0, mkdir(strFolder.c_str(), 0700));
    const std::vector<std::vector<std::string>> cases = {
        {m_dir.Path("missing.csv")},
        {strFolder},
        {strFolder, "--type", "tsv"},
        {strFolder, "--type", "text", "--table", "memo"},
        {strCsv, "--template", m_dir.Path("missing.tpl")},
        {strCsv, "--template", strFolder},
    };
    for (const std::vector<std::string>& c : cases) {
        std::vector<std::string> args = {"--db", strDb, "import"};
        args.insert(args.end(), c.begin(), c.end());
        faulttest::CRun run = faulttest::RunFerry(args, m_dir.Dir());
        SCOPED_TRACE(c[0] + (c.size() > 1 ? " " + c[1] : std::string()));
        EXPECT_EQ(1, run.nStatus) << run.strOut << run.strErr;
        EXPECT_EQ(0u, run.strErr.find("ferry: ")) << run.strErr;
        EXPECT_EQ(run.strErr.size() - 1, run.strErr.find('\n')) << "one line: " << run.strErr;
        EXPECT_EQ(strBefore, faulttest::ReadBytes(strDb));
    }
}

// The file is read in 64 KiB pieces; failing the first, the second, ... read
// in turn until a load no longer meets the fault.
TEST_F(ImportFaultTest, AReadThatFailsPartWayLeavesTheStoreAsItWas) {
    const std::string strSmall = m_dir.Path("small.csv");
    faulttest::WriteBytes(strSmall, "Before,1\r\nBefore,2\r\n");
    const std::string strBig = m_dir.Path("big.csv");
    faulttest::WriteBytes(strBig, ContactLines(8000));  // about 800 KiB: a dozen reads
    for (int nType : kTypes) {
        SCOPED_TRACE("type " + std::to_string(nType));
        const int nFormat = nType == FmtText ? FmtCSV : nType;
        std::unique_ptr<CGetImportFields> pClean = Engine(nFormat);
        ASSERT_EQ(ImpOK, pClean->LoadImportData(nType, C(strBig)));
        const int nAll = pClean->GetRecordCount();
        int nFired = 0;
        for (;; ++nFired) {
            ASSERT_LT(nFired, 200) << "the fault never stops firing";
            std::unique_ptr<CGetImportFields> pEngine = Engine(nFormat);
            ASSERT_EQ(ImpOK, pEngine->LoadImportData(nType, C(strSmall)));
            const int nBefore = pEngine->GetRecordCount();
            SetTextStreamFaultForTesting(TextStreamFaultRead, nFired, EIO);
            const ImpError nResult = pEngine->LoadImportData(nType, C(strBig));
            if (ReadFaultStillArmed()) {
                EXPECT_EQ(ImpOK, nResult);
                EXPECT_EQ(nBefore + nAll, pEngine->GetRecordCount());
                break;
            }
            EXPECT_EQ(ImpOpenFailed, nResult) << "read " << nFired;
            EXPECT_EQ(nBefore, pEngine->GetRecordCount()) << "read " << nFired;
        }
        EXPECT_GE(nFired, 10);
    }
}

TEST_F(ImportFaultTest, ATemplateWhoseReadFailsIsNotValid) {
    std::string bytes = "CSV,Long template\r\n";
    for (int i = 0; i < 6000; ++i) {
        bytes += "17,0,\"a literal that makes the line longer\",1\r\n";
    }
    const std::string strTemplate = m_dir.Path("long.tpl");
    faulttest::WriteBytes(strTemplate, bytes);
    int nFired = 0;
    for (;; ++nFired) {
        ASSERT_LT(nFired, 200);
        SetTextStreamFaultForTesting(TextStreamFaultRead, nFired, EIO);
        std::unique_ptr<CGetImportFields> pEngine = Engine(FmtCSV, C(strTemplate));
        if (ReadFaultStillArmed()) {
            EXPECT_EQ(1, pEngine->IsTemplateValid());
            EXPECT_EQ(6000, pEngine->m_maps.GetSize());
            break;
        }
        EXPECT_EQ(0, pEngine->IsTemplateValid()) << "read " << nFired;
    }
    EXPECT_GE(nFired, 3);

    const std::string strDir = m_dir.Path("scan");
    ASSERT_EQ(0, mkdir(strDir.c_str(), 0700));
    faulttest::WriteBytes(strDir + "/t.tpl", "CSV,Header\r\n");
    CAllTemplates catalogue(0);
    SetTextStreamFaultForTesting(TextStreamFaultRead, 0, EIO);
    EXPECT_EQ(TplOpenFailed, catalogue.ReadTemplates(C(strDir), "tpl", ReadImportTypes));
    EXPECT_EQ(0, catalogue.m_nCount);
}

// Another process cuts the file while the loader is half way through it. The
// loader then meets the end of the file long before the end it opened; the
// records past the cut are gone, and a load that returns success would pass
// the rest off as the whole file.
class CFileCutter {
public:
    // Cuts strPath to nKeep bytes beyond the read position once the open
    // descriptor of it has been read past nAfter bytes.
    CFileCutter(const std::string& strPath, off_t nAfter, off_t nKeep)
        : m_strPath(RealPath(strPath)), m_nAfter(nAfter), m_nKeep(nKeep) {
        m_thread = std::thread([this] { Watch(); });
    }
    ~CFileCutter() { Stop(); }
    // Ends the watch; the cut, if any, is done when this returns.
    void Stop() {
        m_bStop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    // The read position at which the file was cut, or -1 when it was not.
    off_t CutAt() const { return m_nCutAt; }

private:
    static std::string RealPath(const std::string& strPath) {
        char* pszReal = realpath(strPath.c_str(), nullptr);
        std::string strReal = pszReal != nullptr ? pszReal : strPath;
        free(pszReal);
        return strReal;
    }
    // The furthest read position of the descriptors that name the file (a
    // file object may hold one for its lock and one for its stream), or -1.
    off_t ReadPosition() const {
        char szLink[4096];
        off_t nFurthest = -1;
        for (int nFd = 3; nFd < 256; ++nFd) {
            const std::string strFd = "/proc/self/fd/" + std::to_string(nFd);
            const ssize_t n = readlink(strFd.c_str(), szLink, sizeof szLink - 1);
            if (n <= 0) {
                continue;
            }
            szLink[n] = '\0';
            if (m_strPath != szLink) {
                continue;
            }
            FILE* pInfo = fopen(("/proc/self/fdinfo/" + std::to_string(nFd)).c_str(), "r");
            long long nPos = -1;
            if (pInfo != nullptr) {
                if (fscanf(pInfo, "pos: %lld", &nPos) != 1) {
                    nPos = -1;
                }
                fclose(pInfo);
            }
            if (nPos > nFurthest) {
                nFurthest = static_cast<off_t>(nPos);
            }
        }
        return nFurthest;
    }
    void Watch() {
        const auto start = std::chrono::steady_clock::now();
        while (!m_bStop && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
            const off_t nPos = ReadPosition();
            if (nPos >= m_nAfter) {
                if (truncate(m_strPath.c_str(), nPos + m_nKeep) == 0) {
                    m_nCutAt = nPos;
                }
                return;
            }
        }
    }

    std::string m_strPath;
    off_t m_nAfter;
    off_t m_nKeep;
    std::atomic<bool> m_bStop{false};
    std::atomic<off_t> m_nCutAt{-1};
    std::thread m_thread;
};

// Disabled while the text stream takes a file cut short under it for the end
// of the file: the loaders then return success with the records past the cut
// missing. The stream must compare what it read with the size it opened.
TEST_F(ImportFaultTest, AFileCutWhileReadIsNotLoadedAsIfWhole) {
    const std::string bytes = ContactLines(300000);  // about 30 MB
    for (int nType : kTypes) {
        SCOPED_TRACE("type " + std::to_string(nType));
        const std::string strPath = m_dir.Path("shrinking.csv");
        faulttest::WriteBytes(strPath, bytes);
        std::unique_ptr<CGetImportFields> pEngine = Engine(nType == FmtText ? FmtCSV : nType);
        ImpError nResult;
        off_t nCutAt;
        {
            CFileCutter cutter(strPath, 2 << 20, 4 << 20);
            nResult = pEngine->LoadImportData(nType, C(strPath));
            cutter.Stop();
            nCutAt = cutter.CutAt();
        }
        if (nCutAt < 0) {
            GTEST_SKIP() << "the load ended before the file could be cut";
        }
        EXPECT_NE(ImpOK, nResult) << "cut at " << nCutAt << ", " << pEngine->GetRecordCount()
                                  << " records loaded";
        if (nResult != ImpOK) {
            EXPECT_EQ(0, pEngine->GetRecordCount());
        }
    }
}

}  // namespace

namespace {

// A plain-text file becomes one value; one past 2 GiB once crashed the
// import (exit 139). The file is sparse: it costs no disk and is refused
// before a byte of it is read, so the test takes no time.
TEST_F(ImportFaultTest, ATextFilePastTwoGiBIsRefusedWithNothingStored) {
    const std::string strDb = m_dir.Path("organiser.db");
    const std::string strText = m_dir.Path("huge.txt");
    faulttest::WriteBytes(strText, "A memo that goes on and on\n");
    ASSERT_EQ(0, truncate(strText.c_str(), 2200LL * 1000 * 1000));
    faulttest::CRun run = faulttest::RunFerry(
        {"--db", strDb, "import", strText, "--table", "memo", "--yes"}, m_dir.Dir());
    EXPECT_EQ(1, run.nStatus) << run.strOut << run.strErr;
    EXPECT_NE(std::string::npos, run.strErr.find("longer than 2 GiB")) << run.strErr;
    EXPECT_NE(std::string::npos, run.strErr.find("nothing was imported")) << run.strErr;
    faulttest::CRun list =
        faulttest::RunFerry({"--db", strDb, "list", "--table", "memo"}, m_dir.Dir());
    EXPECT_EQ(0, list.nStatus) << list.strErr;
    EXPECT_EQ(std::string::npos, list.strOut.find("on and on")) << list.strOut;

    std::unique_ptr<CGetImportFields> pEngine =
        std::make_unique<CGetImportFields>(AppMemo, FmtText, DeviceMPMap, CString(), CString(), 16);
    EXPECT_EQ(ImpTooLarge, pEngine->LoadImportData(FmtText, C(strText)));
    EXPECT_EQ(0, pEngine->GetRecordCount());
    EXPECT_EQ(1, pEngine->GetTooLargeRecord());
}

}  // namespace
