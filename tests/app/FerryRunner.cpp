/*
 * Runs the built ferry command and other tools as child processes for the tests, and collects
 * their exit status and output. Run and RunTool go through Spawn, which starts the program and
 * waits for it, while Start and Finish split those two steps so that a test can act while the
 * command runs. The standard streams are files, not pipes, so a child with much output never
 * blocks waiting for a reader. Run uses the same file names each time and reads them into the
 * result before it returns, so a later run may overwrite them.
 */
#include "tests/app/FerryRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// Starts the program with its standard streams on the three files; returns
// its process id, or -1 when it cannot be started.
pid_t StartProgram(const std::string& strProgram, bool bSearchPath,
                   const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& strIn, const std::string& strOut, const std::string& strErr) {
    // The array only borrows the strings' buffers, so program, args and env must stay unchanged
    // until the spawn call returns. The cast is needed because posix_spawn takes pointers to
    // non-const char. Both arrays must end in a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(strProgram.c_str()));
    for (const std::string& s : args) {
        argv.push_back(const_cast<char*>(s.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& s : env) {
        envp.push_back(const_cast<char*>(s.c_str()));
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These opens happen in the child, on exactly descriptors 0, 1 and 2. The input file must
    // already exist; the output files are created, or emptied if they hold the text of an earlier
    // run.
    posix_spawn_file_actions_addopen(&actions, 0, strIn.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    // posix_spawnp looks a bare name such as "sqlite3" up in PATH; posix_spawn takes the path as
    // it stands.
    const int nSpawn =
        bSearchPath
            ? posix_spawnp(&pid, strProgram.c_str(), &actions, nullptr, argv.data(), envp.data())
            : posix_spawn(&pid, strProgram.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return nSpawn == 0 ? pid : -1;
}

// Gives the exit status, 0 to 255, when the program ended by itself, -1 when a signal ended it or
// the wait failed, and -2 when it could not be started. A crash can thus never pass for an
// expected status such as 1 or 2.
int Spawn(const std::string& strProgram, bool bSearchPath, const std::vector<std::string>& args,
          const std::vector<std::string>& env, const std::string& strIn, const std::string& strOut,
          const std::string& strErr) {
    const pid_t pid = StartProgram(strProgram, bSearchPath, args, env, strIn, strOut, strErr);
    if (pid < 0) {
        return -2;
    }
    int nWait = 0;
    if (waitpid(pid, &nWait, 0) != pid || !WIFEXITED(nWait)) {
        return -1;
    }
    return WEXITSTATUS(nWait);
}

// Copies the test's own environment without the overridden names, then adds the overrides, so no
// name appears twice because of them. An override with an empty value removes the variable:
// {"LC_ALL", ""} leaves the child without LC_ALL.
std::vector<std::string> Environment(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> env;
    for (char** p = environ; *p != nullptr; ++p) {
        std::string strEntry = *p;
        const std::string strName = strEntry.substr(0, strEntry.find('='));
        if (overrides.count(strName) == 0) {
            env.push_back(strEntry);
        }
    }
    for (const auto& [strName, strValue] : overrides) {
        if (!strValue.empty()) {
            env.push_back(strName + "=" + strValue);
        }
    }
    return env;
}

// Keeps empty cells, so columns stay in position: "a\t\tb" gives "a", "" and "b". A text that ends
// in the separator gives a last empty cell, and an empty text gives one empty cell.
std::vector<std::string> Split(const std::string& strLine, char chSeparator) {
    std::vector<std::string> cells;
    size_t nStart = 0;
    for (;;) {
        const size_t nEnd = strLine.find(chSeparator, nStart);
        // Without a further separator nEnd is npos, and the length is cut to what is left of the
        // string.
        cells.push_back(strLine.substr(nStart, nEnd - nStart));
        if (nEnd == std::string::npos) {
            return cells;
        }
        nStart = nEnd + 1;
    }
}

}  // namespace

void CFerryTest::SetUp() {
    ASSERT_TRUE(Exists(FERRY_BINARY_DIR "/ferry"))
        << "the ferry command is not built: build the ferry_cli target";
}

void CFerryTest::TearDown() {
    if (HasFailure()) {
        m_dir.Keep();  // for a look at the databases and output of the failed run
    }
}

// Later layers win: the fixed values, then the code page of the fixture, then what the caller
// passes. HOME and XDG_DATA_HOME point into the test's folder, which keeps the command away from
// the user's own data, and the fixed locale keeps its output the same between machines.
std::vector<std::string> CFerryTest::CommandEnvironment(
    const std::map<std::string, std::string>& env) const {
    std::map<std::string, std::string> overrides = {
        {"HOME", Path("home")}, {"XDG_DATA_HOME", Path("xdg")}, {"LC_ALL", "C.UTF-8"}};
    if (!m_strAnsiCodePage.empty()) {
        overrides["FERRY_ANSI_CODEPAGE"] = m_strAnsiCodePage;
    }
    for (const auto& [strName, strValue] : env) {
        overrides[strName] = strValue;
    }
    return Environment(overrides);
}

CRunResult CFerryTest::Run(const std::vector<std::string>& args, const std::string& strStdin,
                           const std::map<std::string, std::string>& env) {
    // Written even when there is no input, because the child opens this file for reading and could
    // not start without it.
    const std::string strIn = WriteFile(".stdin", strStdin);
    CRunResult result;
    result.nStatus = Spawn(FERRY_BINARY_DIR "/ferry", false, args, CommandEnvironment(env), strIn,
                           Path(".stdout"), Path(".stderr"));
    result.strOut = ReadFile(Path(".stdout"));
    result.strErr = ReadFile(Path(".stderr"));
    return result;
}

// The tag is part of the output file names, so commands that run at the same time need different
// tags, and Finish must get the same one to read the right files.
pid_t CFerryTest::Start(const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& env, const std::string& strTag) {
    return StartProgram(FERRY_BINARY_DIR "/ferry", false, args, CommandEnvironment(env),
                        "/dev/null", Path(".stdout" + strTag), Path(".stderr" + strTag));
}

CRunResult CFerryTest::Finish(pid_t pid, int nTimeoutMs, const std::string& strTag) {
    CRunResult result;
    int nWait = 0;
    pid_t nDone = 0;
    // waitpid with WNOHANG gives 0 while the child runs. The limit counts the 10 ms sleeps, not
    // the clock: 1000 ms means 100 sleeps, which may take a little longer.
    for (int nWaited = 0; (nDone = waitpid(pid, &nWait, WNOHANG)) == 0; nWaited += 10) {
        if (nWaited >= nTimeoutMs) {
            kill(pid, SIGKILL);
            // This wait blocks, so the killed child is reaped and its output is complete before
            // the files are read. Ended by a signal, it gets status -1 below.
            nDone = waitpid(pid, &nWait, 0);
            ADD_FAILURE() << "the command did not end within " << nTimeoutMs << " ms";
            break;
        }
        usleep(10 * 1000);
    }
    result.nStatus = nDone == pid && WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1;
    result.strOut = ReadFile(Path(".stdout" + strTag));
    result.strErr = ReadFile(Path(".stderr" + strTag));
    return result;
}

// The first element is the program, looked up in PATH, and the rest are its arguments. Unlike
// ferry itself, a tool keeps the inherited HOME and locale unless env changes them.
int CFerryTest::RunTool(const std::vector<std::string>& argv, std::string* pOut,
                        const std::map<std::string, std::string>& env) {
    const std::vector<std::string> args(argv.begin() + 1, argv.end());
    const int nStatus = Spawn(argv[0], true, args, Environment(env), "/dev/null", Path(".tool-out"),
                              Path(".tool-err"));
    if (pOut != nullptr) {
        *pOut = ReadFile(Path(".tool-out"));
    }
    return nStatus;
}

CRunResult CFerryTest::RunDb(const std::vector<std::string>& args, const std::string& strStdin) {
    std::vector<std::string> all = {"--db", Db()};
    all.insert(all.end(), args.begin(), args.end());
    return Run(all, strStdin);
}

std::string CFerryTest::Sample(const std::string& strName) const {
    return std::string(FERRY_SOURCE_DIR) + "/samples/" + strName;
}

// Replaces a file of the same name and returns the full path, so a call can stand directly in an
// argument list.
std::string CFerryTest::WriteFile(const std::string& strName, const std::string& strBytes) {
    const std::string strPath = Path(strName);
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
    EXPECT_TRUE(file.good()) << strPath;
    return strPath;
}

// Gives an empty string when the file cannot be opened, so a caller that must tell a missing file
// from an empty one needs Exists. Binary mode keeps CR and LF as they are.
std::string CFerryTest::ReadFile(const std::string& strPath) {
    std::ifstream file(strPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// stat follows links, so a link whose target is missing counts as not existing; a folder counts as
// existing.
bool CFerryTest::Exists(const std::string& strPath) {
    struct stat st;
    return stat(strPath.c_str(), &st) == 0;
}

bool CFerryTest::HaveSqliteShell() {
    const std::string strNull = "/dev/null";
    return Spawn("sqlite3", true, {"-version"}, Environment({}), strNull, strNull, strNull) == 0;
}

// Database and statement go to the shell program as two separate arguments with no command shell
// between, so quotes in the SQL need no escaping.
bool CFerryTest::Sql(const std::string& strDb, const std::string& strSql, std::string* pOut) {
    const std::string strNull = "/dev/null";
    const int nStatus = Spawn("sqlite3", true, {strDb, strSql}, Environment({}), strNull,
                              Path(".sql-out"), Path(".sql-err"));
    if (pOut != nullptr) {
        *pOut = ReadFile(Path(".sql-out"));
    }
    return nStatus == 0;
}

std::vector<std::vector<std::string>> CFerryTest::ListTsv(const std::string& strTable) {
    const CRunResult result = RunDb({"list", "--table", strTable, "--tsv"});
    // EXPECT, not ASSERT, since the fatal form can only be used in a function that returns void.
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    std::vector<std::vector<std::string>> rows;
    for (const std::string& strLine : Split(result.strOut, '\n')) {
        if (!strLine.empty()) {
            rows.push_back(Split(strLine, '\t'));
        }
    }
    return rows;
}

// Finds a value by column labels, taken from row 0, and gives that of the first row whose key
// matches. Failures come back as text in angle brackets, so a comparison in a test fails and shows
// the reason.
std::string CFerryTest::Cell(const std::vector<std::vector<std::string>>& rows,
                             const std::string& strKeyColumn, const std::string& strKey,
                             const std::string& strColumn) {
    if (rows.empty()) {
        return "<no rows>";
    }
    int nKey = -1;
    int nColumn = -1;
    for (size_t i = 0; i < rows[0].size(); ++i) {
        if (rows[0][i] == strKeyColumn) {
            nKey = static_cast<int>(i);
        }
        if (rows[0][i] == strColumn) {
            nColumn = static_cast<int>(i);
        }
    }
    if (nKey < 0 || nColumn < 0) {
        return "<no such column>";
    }
    for (size_t r = 1; r < rows.size(); ++r) {
        // The length is checked first, so a short row is passed over instead of read past its end:
        // with columns 0 and 5 a row needs at least 6 cells.
        if (static_cast<int>(rows[r].size()) > std::max(nKey, nColumn) && rows[r][nKey] == strKey) {
            return rows[r][nColumn];
        }
    }
    return "<no such row>";
}
