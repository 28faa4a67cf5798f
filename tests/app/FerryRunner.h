// Runs the built ferry command for end-to-end tests: each test gets a fresh
// temporary folder (its databases, files and the home and data folders the
// command sees), and every run captures the exit status, stdout and stderr.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

// The address table's columns of schema version 1 (all but the name key that
// schema version 5 adds, which is made from the names), for a comparison of
// the records before and after an upgrade.
inline constexpr const char* kAddressColumns =
    "id, category, private, deleted, archived, last_name, last_name_reading, first_name,"
    " first_name_reading, title, company, company_reading, phone1, phone2, phone3, phone4,"
    " phone5, phone1_label, phone2_label, phone3_label, phone4_label, phone5_label,"
    " display_phone, address, city, state, zip, country, custom1, custom2, custom3, custom4,"
    " note";

struct CRunResult {
    int nStatus = -1;  // the exit status, or -1 when the command did not exit normally
    std::string strOut;
    std::string strErr;
};

class CFerryTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs ferry with args, stdin from strStdin, and HOME and XDG_DATA_HOME
    // inside the test's folder (unless env overrides them; an empty value
    // unsets the variable).
    CRunResult Run(const std::vector<std::string>& args, const std::string& strStdin = "",
                   const std::map<std::string, std::string>& env = {});
    // Starts ferry as Run does, without waiting, stdin from /dev/null; returns
    // its process id (-1 when it cannot be started). Commands that run at
    // the same time each need a tag of their own, which names their output.
    pid_t Start(const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env = {}, const std::string& strTag = "");
    // Waits up to nTimeoutMs for a started ferry (then kills it and fails the
    // test) and returns what it did; strTag as given to Start.
    CRunResult Finish(pid_t pid, int nTimeoutMs, const std::string& strTag = "");
    // Runs a program found on PATH (argv[0]) with the test's environment
    // changed by env; stdout goes to *pOut when not null. Returns the exit
    // status, -1 when it did not exit normally, -2 when it cannot be started.
    int RunTool(const std::vector<std::string>& argv, std::string* pOut = nullptr,
                const std::map<std::string, std::string>& env = {});
    // Runs ferry with "--db" Db() in front of args.
    CRunResult RunDb(const std::vector<std::string>& args, const std::string& strStdin = "");

    std::string Path(const std::string& strName) const { return m_dir.Path(strName); }
    std::string Db() const { return Path("organiser.db"); }
    std::string Sample(const std::string& strName) const;
    std::string WriteFile(const std::string& strName, const std::string& strBytes);
    static std::string ReadFile(const std::string& strPath);
    static bool Exists(const std::string& strPath);

    // Runs an SQL statement on a database with the sqlite3 shell. Returns
    // false when the shell is not installed (the caller skips) or fails.
    bool Sql(const std::string& strDb, const std::string& strSql, std::string* pOut = nullptr);
    static bool HaveSqliteShell();

    // The rows of "ferry list --tsv" (header first), each split at tabs.
    std::vector<std::vector<std::string>> ListTsv(const std::string& strTable = "address");
    // The value of column strColumn in the data row whose column strKeyColumn is strKey.
    static std::string Cell(const std::vector<std::vector<std::string>>& rows,
                            const std::string& strKeyColumn, const std::string& strKey,
                            const std::string& strColumn);

    // The environment a ferry run gets: this process's (sanitizer options
    // included), with HOME and XDG_DATA_HOME inside the test's folder and
    // the C.UTF-8 locale, then env's entries (an empty value unsets one).
    std::vector<std::string> CommandEnvironment(
        const std::map<std::string, std::string>& env = {}) const;

    // The ANSI code page every run of this test gets (FERRY_ANSI_CODEPAGE),
    // for tests whose bytes are those of one page; empty: the command's own
    // default, UTF-8. An env entry of a run wins.
    void UseAnsiCodePage(const char* pszPage) { m_strAnsiCodePage = pszPage; }

    CTempDir m_dir;
    std::string m_strAnsiCodePage;
};
