// The first use of a database: CreateDatabaseFile alone, and end to end
// several ferry commands at once on a new path. Whichever of them creates
// it, every one of them succeeds, and one database file is left, whole; no
// file that another made is removed.
#include "app/store/StoreFirstUse.h"

#include <dirent.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "app/store/Store.h"
#include "tests/app/FerryRunner.h"

namespace {

class FerryFirstUseTest : public CFerryTest {
protected:
    // The names in a folder, "." and ".." left out.
    static std::set<std::string> Names(const std::string& strDir) {
        std::set<std::string> names;
        if (DIR* pDir = opendir(strDir.c_str())) {
            while (const dirent* pEntry = readdir(pDir)) {
                const std::string strName = pEntry->d_name;
                if (strName != "." && strName != "..") {
                    names.insert(strName);
                }
            }
            closedir(pDir);
        }
        return names;
    }
};

TEST_F(FerryFirstUseTest, MakesAWholeDatabaseAndLeavesNothingElse) {
    const std::string strDb = Path("new/o.db");
    ASSERT_EQ(mkdir(Path("new").c_str(), 0700), 0);
    CString strError;
    ASSERT_TRUE(store_detail::CreateDatabaseFile(strDb.c_str(), strError)) << strError.GetString();
    EXPECT_EQ(Names(Path("new")), std::set<std::string>{"o.db"});
    CStore store;
    EXPECT_EQ(store.Open(strDb.c_str(), false, strError), StoreOK) << strError.GetString();
}

// A file that is there already stands, whatever it holds: the one who made
// it is using it.
TEST_F(FerryFirstUseTest, AFileThatIsThereAlreadyStands) {
    const std::string strDb = WriteFile("there.db", "not ours");
    CString strError;
    EXPECT_TRUE(store_detail::CreateDatabaseFile(strDb.c_str(), strError)) << strError.GetString();
    EXPECT_EQ(ReadFile(strDb), "not ours");
    const std::set<std::string> names = Names(m_dir.Dir());
    for (const std::string& strName : names) {
        EXPECT_EQ(strName.find("there.db.new-"), std::string::npos) << strName;
    }
    // Nor does a check that fails remove it.
    CStore store;
    EXPECT_EQ(store.Open(strDb.c_str(), false, strError), StoreForeign);
    EXPECT_EQ(ReadFile(strDb), "not ours");
}

TEST_F(FerryFirstUseTest, AMissingFolderSaysWhyAndLeavesNothing) {
    CString strError;
    EXPECT_FALSE(store_detail::CreateDatabaseFile(Path("missing/o.db").c_str(), strError));
    EXPECT_EQ(std::string(strError.GetString()),
              "cannot create the database " + Path("missing/o.db") + ": No such file or directory");
    EXPECT_FALSE(Exists(Path("missing")));
}

TEST_F(FerryFirstUseTest, EightCommandsAtOnceOnANewDatabaseAllSucceed) {
    // Reading and writing commands, some that will not wait at all.
    const std::vector<std::vector<std::string>> kinds = {
        {"config", "list", "--wait", "0"},
        {"list"},
        {"list", "--wait", "0"},
        {"config", "get", "max-records", "--wait", "0"},
        {"imports"},
        {"config", "set", "private-records", "0"},
        {"list", "--table", "memo", "--wait", "0"},
        {"config", "list"},
    };
    for (int nTrial = 0; nTrial < 20; ++nTrial) {
        SCOPED_TRACE("trial " + std::to_string(nTrial));
        // Even trials name the database; odd ones take the default one, whose
        // folders the commands create as well.
        const std::string strDir = Path("trial" + std::to_string(nTrial));
        const bool bDefault = nTrial % 2 == 1;
        if (!bDefault) {
            ASSERT_EQ(mkdir(strDir.c_str(), 0700), 0);
        }
        const std::string strDb = bDefault ? strDir + "/ferry/organiser.db" : strDir + "/o.db";
        std::map<std::string, std::string> env;
        if (bDefault) {
            env["XDG_DATA_HOME"] = strDir;
        }
        std::vector<pid_t> pids;
        for (size_t i = 0; i < kinds.size(); ++i) {
            std::vector<std::string> args = kinds[i];
            if (!bDefault) {
                args.insert(args.begin(), {"--db", strDb});
            }
            pids.push_back(Start(args, env, std::to_string(i)));
        }
        for (size_t i = 0; i < pids.size(); ++i) {
            const CRunResult result = Finish(pids[i], 60000, std::to_string(i));
            EXPECT_EQ(result.nStatus, 0)
                << kinds[i][0] << " " << kinds[i][1] << ": " << result.strErr;
        }
        // One database, and beside it only its log and the log's index.
        const std::string strFolder = strDb.substr(0, strDb.rfind('/'));
        const std::string strName = strDb.substr(strDb.rfind('/') + 1);
        for (const std::string& strLeft : Names(strFolder)) {
            EXPECT_TRUE(strLeft == strName || strLeft == strName + "-wal" ||
                        strLeft == strName + "-shm")
                << strLeft;
        }
        const CRunResult list = Run({"--db", strDb, "config", "get", "private-records"});
        EXPECT_EQ(list.nStatus, 0) << list.strErr;
        EXPECT_EQ(list.strOut, "0\n");
    }
}

}  // namespace
