// A copy of organiser.db alone, taken while no command runs, holds every
// saved record: each writing command copies the log into the file right
// after its commit, and a command that finds a log still holding records
// (its writer was killed after the commit, or found no disk space for the
// copy) copies it in first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/app/FerryRunner.h"

namespace {

class StoreCheckpointTest : public CFerryTest {
protected:
    // The database file alone, copied as a person would copy it, without
    // its -wal and -shm files beside it.
    std::string CopyOfTheFileAlone() {
        const std::string strCopy = Path("copy.db");
        WriteFile("copy.db", ReadFile(Db()));
        return strCopy;
    }

    // The last names in the address table of the database strDb.
    std::string LastNames(const std::string& strDb) {
        const CRunResult list = Run({"--db", strDb, "list", "--tsv"});
        EXPECT_EQ(list.nStatus, 0) << list.strErr;
        return list.strOut;
    }

    // Imports a file of strContent (Quill and Rook among its records) with
    // nobody reading its output, so that it dies of SIGPIPE at its report,
    // then checks that the file alone holds the records.
    void KillAtTheReport(const std::string& strContent);

    static off_t Size(const std::string& strPath) {
        struct stat st;
        return stat(strPath.c_str(), &st) == 0 ? st.st_size : -1;
    }
};

// "ferry import s.csv | head -1" dies of SIGPIPE when it reports the import,
// after its commit: the records were in the log only, and a copy of the file
// alone lacked them.
TEST_F(StoreCheckpointTest, AnImportKilledAfterItsCommitLeavesTheFileComplete) {
    KillAtTheReport("Quill,,Quentin\nRook,,Rita\n");
}

// The same for an import that fills the table, whose save ends otherwise
// (its indexes built again): its log too is copied before it reports.
TEST_F(StoreCheckpointTest, ALargeImportKilledAfterItsCommitLeavesTheFileComplete) {
    std::string strCsv = "Quill,,Quentin\n";
    for (int i = 0; i < 3000; ++i) {
        strCsv += "Large" + std::to_string(i) + ",,Lena\n";
    }
    KillAtTheReport(strCsv + "Rook,,Rita\n");
}

void StoreCheckpointTest::KillAtTheReport(const std::string& strContent) {
    ASSERT_EQ(RunDb({"list"}).nStatus, 0);  // the database exists
    const std::string strCsv = WriteFile("in.csv", strContent);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);  // nobody reads: the first line written ends the command
    std::vector<std::string> all = {
        FERRY_BINARY_DIR "/ferry", "--db", Db(), "import", strCsv, "--yes"};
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
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(fds[1]);
    int nStatus = 0;
    ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGPIPE) << nStatus;

    const std::string strNames = LastNames(CopyOfTheFileAlone());
    EXPECT_NE(strNames.find("Quill"), std::string::npos) << strNames;
    EXPECT_NE(strNames.find("Rook"), std::string::npos) << strNames;
}

// An import that fills an empty table (its indexes dropped and built again
// at the end of the save) leaves the file alone complete and the log empty.
TEST_F(StoreCheckpointTest, ALargeImportIsInTheFileAloneWhenTheCommandEnds) {
    ASSERT_EQ(RunDb({"list"}).nStatus, 0);
    std::string strCsv;
    for (int i = 0; i < 3000; ++i) {
        strCsv += "Large" + std::to_string(i) + ",,Lena\n";
    }
    const CRunResult import = RunDb({"import", WriteFile("large.csv", strCsv), "--yes"});
    ASSERT_EQ(import.nStatus, 0) << import.strErr;
    EXPECT_EQ(Size(Db() + "-wal"), 0) << "the log is copied and emptied";
    const std::string strNames = LastNames(CopyOfTheFileAlone());
    EXPECT_NE(strNames.find("Large0\t"), std::string::npos);
    EXPECT_NE(strNames.find("Large2999\t"), std::string::npos);
    // A second import into the same file finds the first one's records.
    ASSERT_EQ(RunDb({"import", WriteFile("more.csv", "More,,Max\n"), "--yes"}).nStatus, 0);
    EXPECT_NE(LastNames(CopyOfTheFileAlone()).find("Large1500\t"), std::string::npos);
}

// A log left holding a commit (here by a connection told not to copy it in
// at its close) is copied into the file by the next command, a reading one
// included, and emptied.
TEST_F(StoreCheckpointTest, TheNextCommandCopiesALeftLogIntoTheFile) {
    ASSERT_EQ(RunDb({"import", WriteFile("in.csv", "Adams,,Ann\n"), "--yes"}).nStatus, 0);
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Db().c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_db_config(pDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(pDb,
                           "PRAGMA wal_autocheckpoint = 0; UPDATE address_record SET "
                           "last_name = 'Left';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(pDb);
    sqlite3_close(pDb);
    ASSERT_GT(Size(Db() + "-wal"), 0);
    EXPECT_EQ(LastNames(CopyOfTheFileAlone()).find("Left"), std::string::npos)
        << "the commit is in the log only";

    ASSERT_EQ(RunDb({"list"}).nStatus, 0);
    EXPECT_EQ(Size(Db() + "-wal"), 0);
    EXPECT_NE(LastNames(CopyOfTheFileAlone()).find("Left"), std::string::npos);
}

}  // namespace

namespace {

// A database copied into a folder this user cannot write, without its -wal
// and -shm files, could not even be listed: SQLite had to create the log's
// index beside it. It is read as it is now, and a save says why it fails.
// As root the folder is written all the same, so the command then runs as
// nobody.
TEST_F(StoreCheckpointTest, ADatabaseInAReadOnlyFolderCanBeListed) {
    const std::string strFolder = Path("ro");
    const std::string strDb = strFolder + "/organiser.db";
    ASSERT_EQ(mkdir(strFolder.c_str(), 0755), 0);
    ASSERT_EQ(Run({"--db", strDb, "import", Sample("contacts.csv"), "--yes"}).nStatus, 0);
    unlink((strDb + "-wal").c_str());
    unlink((strDb + "-shm").c_str());
    std::vector<std::string> prefix;
    if (geteuid() == 0) {
        prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        ASSERT_EQ(chmod(m_dir.Dir().c_str(), 0755), 0);
        ASSERT_EQ(chmod(strFolder.c_str(), 0755), 0);
        ASSERT_EQ(chmod(strDb.c_str(), 0644), 0);
    } else {
        ASSERT_EQ(chmod(strFolder.c_str(), 0555), 0);
    }
    auto RunThere = [&](std::vector<std::string> args, std::string* pOut) {
        std::vector<std::string> argv = prefix;
        argv.push_back(FERRY_BINARY_DIR "/ferry");
        argv.push_back("--db");
        argv.push_back(strDb);
        argv.insert(argv.end(), args.begin(), args.end());
        return RunTool(argv, pOut, {{"HOME", "/nonexistent"}, {"XDG_DATA_HOME", ""}});
    };
    std::string strOut;
    const int nList = RunThere({"list"}, &strOut);
    if (nList == -2) {
        GTEST_SKIP() << "setpriv cannot be run";
    }
    EXPECT_EQ(nList, 0) << ReadFile(Path(".tool-err"));
    EXPECT_NE(strOut.find("Abernathy"), std::string::npos) << strOut;
    EXPECT_EQ(RunThere({"export", "/dev/null", "--type", "csv"}, nullptr), 0);
    EXPECT_EQ(RunThere({"import", Sample("contacts.csv"), "--yes"}, nullptr), 1);
    EXPECT_FALSE(Exists(strDb + "-wal"));
    chmod(strFolder.c_str(), 0755);  // so that the test's folder can be removed
}

}  // namespace
