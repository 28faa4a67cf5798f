// The command's database under faults: an import killed at any moment, or
// one that runs out of disk, leaves the database exactly as it was before
// the import or exactly as a finished import leaves it, and a full disk is
// reported. Runs the built command; the database is compared through the
// sqlite3 shell's dump, which opens it as the next user would (rolling back
// what a killed writer left).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/faults/FaultTestSupport.h"

namespace {

bool HaveSqliteShell() {
    return system("command -v sqlite3 >/dev/null 2>&1") == 0;
}

// The dump with each quoted 'YYYY-MM-DD HH:MM:SS' as 'TIME': the import
// log's times differ between runs that leave the same state. (std::regex
// sets off a false maybe-uninitialized warning of GCC 12 under the
// sanitizers.)
std::string WithoutTimes(const std::string& strDump) {
    static const char s_szShape[] = "'dddd-dd-dd dd:dd:dd'";
    const size_t nShape = sizeof s_szShape - 1;
    std::string out;
    size_t i = 0;
    while (i < strDump.size()) {
        bool bTime = i + nShape <= strDump.size();
        for (size_t k = 0; bTime && k < nShape; ++k) {
            const char ch = strDump[i + k];
            bTime = s_szShape[k] == 'd' ? (ch >= '0' && ch <= '9') : ch == s_szShape[k];
        }
        if (bTime) {
            out += "'TIME'";
            i += nShape;
        } else {
            out += strDump[i++];
        }
    }
    return out;
}

// The whole content of the database as SQL text, after the shell has opened
// it (and recovered it, if a writer died part way). Empty when the shell
// fails.
std::string Dump(const std::string& strDb) {
    FILE* pPipe = popen(("sqlite3 '" + strDb + "' .dump 2>&1").c_str(), "r");
    if (pPipe == nullptr) {
        return "";
    }
    std::string out;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pPipe)) > 0) {
        out.append(buffer, n);
    }
    if (pclose(pPipe) != 0) {
        return "";
    }
    return WithoutTimes(out);
}

class StoreFaultTest : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveSqliteShell()) {
            GTEST_SKIP() << "the sqlite3 shell is not installed";
        }
        // A database with a few records of each table and a saved order.
        m_strBase = m_dir.Path("base.db");
        const std::string strSmall = m_dir.Path("small.csv");
        faulttest::WriteBytes(strSmall, "Ng,Anh,,,555-1\r\nDoe,Jane,,,555-2\r\n");
        const std::string strMemo = m_dir.Path("memo.txt");
        faulttest::WriteBytes(strMemo, "A memo kept from before\r\n");
        Import(m_strBase, strSmall, {});
        Import(m_strBase, strMemo, {"--table", "memo", "--type", "text"});
        m_strBefore = Dump(m_strBase);
        ASSERT_NE("", m_strBefore);

        // A large import: 9000 addresses of about 400 bytes.
        m_strBig = m_dir.Path("big.csv");
        std::string bytes;
        char szLine[512];
        for (int i = 0; i < 9000; ++i) {
            snprintf(szLine, sizeof szLine,
                     "\"Last%05d\",\"First%d\",Title,\"Company %d\",555-%04d,,,,,\"Street %d\r\n"
                     "Floor 2\",City,ST,%05d,Country,,,,,\"%s\"\r\n",
                     i, i, i, i, i, i % 100000,
                     "A note long enough to make the database grow by some pages per hundred "
                     "records, so that the save takes a while and writes many pages.");
            bytes += szLine;
        }
        faulttest::WriteBytes(m_strBig, bytes);
        const std::string strAfterDb = m_dir.Path("after.db");
        faulttest::CopyFile(m_strBase, strAfterDb);
        Import(strAfterDb, m_strBig, {});
        m_strAfter = Dump(strAfterDb);
        ASSERT_NE("", m_strAfter);
        ASSERT_NE(m_strBefore, m_strAfter);
    }

    void Import(const std::string& strDb, const std::string& strFile,
                const std::vector<std::string>& options) {
        std::vector<std::string> args = {"--db", strDb, "import", strFile, "--yes"};
        args.insert(args.end(), options.begin(), options.end());
        faulttest::CRun run = faulttest::RunFerry(args, m_dir.Dir());
        ASSERT_EQ(0, run.nStatus) << run.strOut << run.strErr;
    }

    std::vector<std::string> BigImport(const std::string& strDb) const {
        return {"--db", strDb, "import", m_strBig, "--yes"};
    }

    // Kills the import when fnReady says so (or when it has ended), then
    // checks that the database is one of the two states. Returns 1 for the
    // state before, 2 for after, 0 for neither.
    template <typename FnReady>
    int KillWhen(const std::string& strName, FnReady fnReady) {
        const std::string strDb = m_dir.Path(strName);
        faulttest::CopyFile(m_strBase, strDb);
        const pid_t pid = faulttest::StartFerry(BigImport(strDb), m_dir.Dir());
        EXPECT_GT(pid, 0);
        if (pid <= 0) {
            return 0;
        }
        const auto start = std::chrono::steady_clock::now();
        int nWait = 0;
        bool bEnded = false;
        while (!fnReady(strDb, std::chrono::steady_clock::now() - start)) {
            if (waitpid(pid, &nWait, WNOHANG) == pid) {
                bEnded = true;
                break;
            }
        }
        if (!bEnded) {
            kill(pid, SIGKILL);
            waitpid(pid, &nWait, 0);
        }
        const std::string strDump = Dump(strDb);
        if (strDump == m_strBefore) {
            return 1;
        }
        if (strDump == m_strAfter) {
            return 2;
        }
        ADD_FAILURE() << strName << ": the database is neither as before nor as after ("
                      << strDump.size() << " bytes of dump)";
        return 0;
    }

    CTempDir m_dir;
    std::string m_strBase;
    std::string m_strBig;
    std::string m_strBefore;
    std::string m_strAfter;
};

TEST_F(StoreFaultTest, AnImportKilledAtAnyMomentLeavesTheDatabaseBeforeOrAfter) {
    int nBefore = 0;
    int nAfter = 0;
    // At points in time through the import: reading the file, writing the
    // records into the tables, saving.
    for (int nMs : {2, 10, 30, 60, 100, 150, 200, 300, 450, 700}) {
        SCOPED_TRACE("after " + std::to_string(nMs) + " ms");
        const int nState = KillWhen("timed-" + std::to_string(nMs) + ".db",
                                    [nMs](const std::string&, std::chrono::nanoseconds elapsed) {
                                        return elapsed >= std::chrono::milliseconds(nMs);
                                    });
        nBefore += nState == 1;
        nAfter += nState == 2;
    }
    // In the middle of the save: as soon as the write-ahead log holds pages
    // of it, and a little after.
    for (int nUs : {0, 200, 1000, 3000}) {
        SCOPED_TRACE("log + " + std::to_string(nUs) + " us");
        auto logSince = std::make_shared<std::chrono::steady_clock::time_point>();
        const int nState =
            KillWhen("log-" + std::to_string(nUs) + ".db",
                     [nUs, logSince](const std::string& strDb, std::chrono::nanoseconds) {
                         struct stat st;
                         const auto now = std::chrono::steady_clock::now();
                         if (logSince->time_since_epoch().count() == 0) {
                             if (stat((strDb + "-wal").c_str(), &st) == 0 && st.st_size > 0) {
                                 *logSince = now;
                             }
                             return false;
                         }
                         return now - *logSince >= std::chrono::microseconds(nUs);
                     });
        nBefore += nState == 1;
        nAfter += nState == 2;
    }
    // The kills must have landed part way at least sometimes, or this proves
    // nothing.
    EXPECT_GE(nBefore, 3);
    RecordProperty("killed_before", nBefore);
    RecordProperty("finished_after", nAfter);
}

TEST_F(StoreFaultTest, AFullDiskLeavesTheDatabaseAsItWas) {
    struct stat st;
    ASSERT_EQ(0, stat(m_strBase.c_str(), &st));
    for (long nRoom : {0L, 4096L, 65536L, 1L << 20}) {
        SCOPED_TRACE("room " + std::to_string(nRoom));
        const std::string strDb = m_dir.Path("full-" + std::to_string(nRoom) + ".db");
        faulttest::CopyFile(m_strBase, strDb);
        faulttest::CRun run = faulttest::RunFerry(BigImport(strDb), m_dir.Dir(),
                                                  static_cast<long>(st.st_size) + nRoom);
        EXPECT_EQ(1, run.nStatus) << run.strOut << run.strErr;
        EXPECT_EQ(0, run.nSignal);
        EXPECT_EQ(0u, run.strErr.find("ferry: ")) << run.strErr;
        EXPECT_EQ(std::string::npos, run.strOut.find("records added")) << run.strOut;
        EXPECT_EQ(m_strBefore, Dump(strDb));
    }
}

// The reason must name what went wrong; the database's own words for a full
// disk or a failed write are what a user can act on. Disabled while the save
// reads the database's message only after preparing further statements,
// which has replaced it by "not an error".
TEST_F(StoreFaultTest, AFullDiskSaysWhy) {
    struct stat st;
    ASSERT_EQ(0, stat(m_strBase.c_str(), &st));
    const std::string strDb = m_dir.Path("full.db");
    faulttest::CopyFile(m_strBase, strDb);
    faulttest::CRun run =
        faulttest::RunFerry(BigImport(strDb), m_dir.Dir(), static_cast<long>(st.st_size) + 8192);
    EXPECT_EQ(1, run.nStatus);
    EXPECT_EQ(std::string::npos, run.strErr.find("not an error")) << run.strErr;
    const bool bNamed = run.strErr.find("full") != std::string::npos ||
                        run.strErr.find("I/O") != std::string::npos ||
                        run.strErr.find("disk") != std::string::npos;
    EXPECT_TRUE(bNamed) << run.strErr;
}

}  // namespace
