// End-to-end: several ferry commands on one database at once. Reading
// commands never wait for an import, whether it waits at a prompt or is
// saving; two imports at once both land whole, one after the other; a
// command that must wait says so and gives up after its limit with nothing
// changed. Runs the built command as child processes; the lock holder is the
// sqlite3 shell.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/FerryRunner.h"

namespace {

class FerryConcurrencyTest : public CFerryTest {
protected:
    void SetUp() override {
        CFerryTest::SetUp();
        if (!HaveSqliteShell()) {
            GTEST_SKIP() << "the sqlite3 shell is not installed";
        }
    }

    // A ferry command started in the background with "--db" Db() in front
    // of args; stdout and stderr go to files named after nTag. With nPty >= 0
    // its stdin, stdout and stderr are that terminal instead.
    pid_t StartTagged(const std::vector<std::string>& args, int nTag, int nPty = -1) {
        std::vector<std::string> all = {FERRY_BINARY_DIR "/ferry", "--db", Db()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& s : all) {
            argv.push_back(s.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> env = CommandEnvironment();
        std::vector<char*> envp;
        for (std::string& s : env) {
            envp.push_back(s.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (nPty >= 0) {
            for (int fd = 0; fd <= 2; ++fd) {
                posix_spawn_file_actions_adddup2(&actions, nPty, fd);
            }
        } else {
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 1, OutPath(nTag).c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
            posix_spawn_file_actions_addopen(&actions, 2, ErrPath(nTag).c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_GT(pid, 0);
        return pid;
    }

    // The exit status of a started command, or -1 when it did not exit.
    static int Wait(pid_t pid) {
        int nWait = 0;
        if (pid <= 0 || waitpid(pid, &nWait, 0) != pid || !WIFEXITED(nWait)) {
            return -1;
        }
        return WEXITSTATUS(nWait);
    }

    std::string OutPath(int nTag) const { return Path("run" + std::to_string(nTag) + ".out"); }
    std::string ErrPath(int nTag) const { return Path("run" + std::to_string(nTag) + ".err"); }

    long long Count(const std::string& strTable) {
        std::string strOut;
        EXPECT_TRUE(Sql(Db(), "SELECT count(*) FROM " + strTable + ";", &strOut));
        return atoll(strOut.c_str());
    }

    // A CSV file of nRecords addresses, each named after nTag.
    std::string Addresses(const std::string& strName, int nRecords, int nTag) {
        std::string bytes;
        char szLine[128];
        for (int i = 0; i < nRecords; ++i) {
            snprintf(szLine, sizeof szLine, "Last%d-%d,First%d,,,555-%04d\r\n", nTag, i, i,
                     i % 10000);
            bytes += szLine;
        }
        return WriteFile(strName, bytes);
    }

    void NoRecordLimit() {
        ASSERT_EQ(RunDb({"list"}).nStatus, 0);
        ASSERT_TRUE(Sql(Db(),
                        "UPDATE setting SET value = '-1' WHERE section = 'Ferry' AND "
                        "key = 'MaxRecords';"));
    }

    // The reading commands, which must not wait: with --wait 0 a wait would
    // fail them at once.
    void ReadersSucceed(const std::string& strWhen, long long nAddresses) {
        const CRunResult list = RunDb({"--wait", "0", "list", "--tsv"});
        EXPECT_EQ(list.nStatus, 0) << strWhen << ": " << list.strErr;
        EXPECT_EQ(list.strErr, "") << strWhen;
        size_t nLines = 0;
        for (char ch : list.strOut) {
            nLines += ch == '\n';
        }
        EXPECT_EQ(static_cast<long long>(nLines), nAddresses + 1) << strWhen;
        const CRunResult exported = RunDb({"--wait", "0", "export", Path("out.csv")});
        EXPECT_EQ(exported.nStatus, 0) << strWhen << ": " << exported.strErr;
        EXPECT_NE(exported.strOut.find(std::to_string(nAddresses) + " record"), std::string::npos)
            << strWhen << ": " << exported.strOut;
    }
};

TEST_F(FerryConcurrencyTest, ListAndExportRunWhileAnImportWaitsAtAPrompt) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const long long nAddresses = Count("address_record");
    const int nMaster = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(nMaster, 0);
    ASSERT_EQ(grantpt(nMaster), 0);
    ASSERT_EQ(unlockpt(nMaster), 0);
    const int nSlave = open(ptsname(nMaster), O_RDWR | O_NOCTTY);
    ASSERT_GE(nSlave, 0);
    // The long memo asks whether to split it over several memos.
    const pid_t pid = StartTagged(
        {"import", Sample("long-memo.txt"), "--table", "memo", "--type", "text"}, 1, nSlave);
    close(nSlave);
    std::string strSeen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (strSeen.find("Enter for") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd pfd = {nMaster, POLLIN, 0};
        if (poll(&pfd, 1, 100) > 0) {
            char buffer[512];
            const ssize_t n = read(nMaster, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            strSeen.append(buffer, static_cast<size_t>(n));
        }
    }
    ASSERT_NE(strSeen.find("Enter for"), std::string::npos) << strSeen;

    ReadersSucceed("at the prompt", nAddresses);
    int nWait = 0;
    EXPECT_EQ(waitpid(pid, &nWait, WNOHANG), 0) << "the import is still at its prompt";

    ASSERT_EQ(write(nMaster, "\n", 1), 1);  // the default answer: OK, split
    EXPECT_EQ(Wait(pid), 0) << strSeen;
    close(nMaster);
    EXPECT_GT(Count("memo_record"), 1);
}

TEST_F(FerryConcurrencyTest, ListAndExportRunWhileALargeImportIsSaving) {
    NoRecordLimit();
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const long long nAddresses = Count("address_record");
    const std::string strBig = Addresses("big.csv", 200000, 1);
    const pid_t pid = StartTagged({"import", strBig, "--yes"}, 1);
    // The save has begun when the write-ahead log holds pages.
    struct stat st;
    bool bSaving = false;
    int nWait = 0;
    bool bEnded = false;
    while (!bSaving && !bEnded) {
        bSaving = stat((Db() + "-wal").c_str(), &st) == 0 && st.st_size > 0;
        bEnded = waitpid(pid, &nWait, WNOHANG) == pid;
    }
    if (bEnded) {
        GTEST_SKIP() << "the import ended before its save could be seen";
    }
    ReadersSucceed("during the save", nAddresses);
    const bool bStillSaving = waitpid(pid, &nWait, WNOHANG) == 0;
    RecordProperty("readers_done_while_saving", bStillSaving ? 1 : 0);
    const int nStatus = bStillSaving ? Wait(pid) : (WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1);
    EXPECT_EQ(nStatus, 0) << ReadFile(ErrPath(1));
    EXPECT_EQ(Count("address_record"), nAddresses + 200000);
}

TEST_F(FerryConcurrencyTest, TwoImportsAtOnceLeaveExactlyTheSumOfTheirRecords) {
    NoRecordLimit();
    long long nExpected = 0;
    int nWaited = 0;  // pairs in which one import waited for the other's save
    for (int nPair = 0; nPair < 5; ++nPair) {
        SCOPED_TRACE("pair " + std::to_string(nPair));
        const int nFirst = 3000 + 100 * nPair;
        const int nSecond = 1000 + 7 * nPair;
        const std::string strFirst = Addresses("a.csv", nFirst, 2 * nPair);
        const std::string strSecond = Addresses("b.csv", nSecond, 2 * nPair + 1);
        const pid_t first = StartTagged({"import", strFirst, "--yes"}, 1);
        const pid_t second = StartTagged({"import", strSecond, "--yes"}, 2);
        const int nFirstStatus = Wait(first);
        const int nSecondStatus = Wait(second);
        // Each lands whole or, failing cleanly, not at all.
        EXPECT_TRUE(nFirstStatus == 0 || nFirstStatus == 1) << ReadFile(ErrPath(1));
        EXPECT_TRUE(nSecondStatus == 0 || nSecondStatus == 1) << ReadFile(ErrPath(2));
        EXPECT_EQ(nFirstStatus, 0) << ReadFile(ErrPath(1));
        EXPECT_EQ(nSecondStatus, 0) << ReadFile(ErrPath(2));
        nExpected += (nFirstStatus == 0 ? nFirst : 0) + (nSecondStatus == 0 ? nSecond : 0);
        EXPECT_EQ(Count("address_record"), nExpected);
        const std::string strErrs = ReadFile(ErrPath(1)) + ReadFile(ErrPath(2));
        nWaited += strErrs.find("waiting for another ferry command to finish") != std::string::npos;
    }
    // Started together, they meet at the lock: the pairs did run at once.
    EXPECT_GE(nWaited, 1);
    std::string strOut;
    ASSERT_TRUE(Sql(Db(),
                    "SELECT count(DISTINCT id) || ' ' || count(DISTINCT last_name) FROM "
                    "address_record;",
                    &strOut));
    EXPECT_EQ(strOut, std::to_string(nExpected) + " " + std::to_string(nExpected) + "\n");
}

TEST_F(FerryConcurrencyTest, AWaitForTheWriteLockSaysSoAndEndsAtItsLimit) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const long long nAddresses = Count("address_record");
    const std::string strSmall = Addresses("small.csv", 3, 1);
    ASSERT_EQ(RunDb({"config", "set", "wait-seconds", "1"}).nStatus, 0);
    const std::string strDump = [&] {
        std::string str;
        EXPECT_TRUE(Sql(Db(), ".dump", &str));
        return str;
    }();

    // Another writer holds the lock until told to let go.
    const std::string strHeld = Path("held.txt");
    FILE* pHolder = popen(("sqlite3 '" + Db() + "' > '" + strHeld + "' 2>&1").c_str(), "w");
    ASSERT_NE(pHolder, nullptr);
    fputs(
        "BEGIN IMMEDIATE;\nUPDATE setting SET value = value WHERE key = 'MaxRecords';\n"
        ".print held\n",
        pHolder);
    fflush(pHolder);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadFile(strHeld).find("held") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(ReadFile(strHeld).find("held"), std::string::npos) << ReadFile(strHeld);

    // Readers do not wait.
    ReadersSucceed("while another writer holds the lock", nAddresses);

    const struct {
        const char* pszName;
        std::vector<std::string> args;
        const char* pszSeconds;
    } cases[] = {
        {"the option", {"--wait", "2", "import", strSmall}, "after 2 s"},
        {"the setting", {"import", strSmall}, "after 1 s"},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const CRunResult result = RunDb(c.args);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(result.nStatus, 1) << c.pszName << ": " << result.strErr;
        EXPECT_EQ(
            result.strErr.rfind("ferry: waiting for another ferry command to finish\u2026\n", 0),
            0u)
            << c.pszName << ": " << result.strErr;
        EXPECT_NE(result.strErr.find("another ferry command is still using it"), std::string::npos)
            << c.pszName << ": " << result.strErr;
        EXPECT_NE(result.strErr.find(c.pszSeconds), std::string::npos)
            << c.pszName << ": " << result.strErr;
        EXPECT_EQ(result.strOut, "") << c.pszName;
        EXPECT_GE(elapsed, std::chrono::seconds(1)) << c.pszName;
    }

    fputs("ROLLBACK;\n.quit\n", pHolder);
    EXPECT_EQ(pclose(pHolder), 0);
    std::string strAfter;
    EXPECT_TRUE(Sql(Db(), ".dump", &strAfter));
    EXPECT_EQ(strAfter, strDump) << "a command that gave up changed nothing";
    const CRunResult result = RunDb({"import", strSmall});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strErr, "");
    EXPECT_EQ(Count("address_record"), nAddresses + 3);
}

// Under load some lists and exports said "waiting for another ferry
// command to finish" though they never wait for a save: a reader held up
// for a moment (here by a connection that locks the file whole for a short
// while) waits without a word; only a wait of a second or more is said.
TEST_F(FerryConcurrencyTest, AReaderHeldUpForAMomentSaysNothing) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    const std::string strHeld = Path("held.txt");
    FILE* pHolder = popen(("sqlite3 '" + Db() + "' > '" + strHeld + "' 2>&1").c_str(), "w");
    ASSERT_NE(pHolder, nullptr);
    fputs(
        "PRAGMA locking_mode = EXCLUSIVE;\nBEGIN EXCLUSIVE;\n"
        "UPDATE setting SET value = value WHERE key = 'MaxRecords';\n.print held\n",
        pHolder);
    fflush(pHolder);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadFile(strHeld).find("held") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(ReadFile(strHeld).find("held"), std::string::npos) << ReadFile(strHeld);
    const pid_t list = StartTagged({"list", "--tsv"}, 1);
    const pid_t exported = StartTagged({"export", Path("out.csv")}, 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    fputs("COMMIT;\n.quit\n", pHolder);
    pclose(pHolder);
    EXPECT_EQ(Wait(list), 0) << ReadFile(ErrPath(1));
    EXPECT_EQ(Wait(exported), 0) << ReadFile(ErrPath(2));
    EXPECT_EQ(ReadFile(ErrPath(1)), "");
    EXPECT_EQ(ReadFile(ErrPath(2)).find("waiting"), std::string::npos) << ReadFile(ErrPath(2));
    EXPECT_NE(ReadFile(OutPath(1)).find("Abernathy"), std::string::npos);
}

}  // namespace
