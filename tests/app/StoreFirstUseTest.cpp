// End-to-end: the first use of a database by several ferry commands at
// once. Whichever of them creates it, every one of them succeeds, and one
// database file is left, whole; none of them removes a file that another
// made.
#include <dirent.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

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
