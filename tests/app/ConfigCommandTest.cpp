// End-to-end tests of the settings a person changes with 'ferry config', and
// of what the command says when a setting or a language library is wrong.
#include <sys/stat.h>

#include <string>

#include "tests/app/FerryRunner.h"

namespace {

class FerryConfigTest : public CFerryTest {};

size_t Count(const std::string& strText, const std::string& strPart) {
    size_t n = 0;
    for (size_t at = strText.find(strPart); at != std::string::npos;
         at = strText.find(strPart, at + 1)) {
        ++n;
    }
    return n;
}

// The README's first step: a limit set before the first run creates the
// default database where XDG_DATA_HOME says, and the import then keeps to it.
TEST_F(FerryConfigTest, SetsTheRecordLimitOnADatabaseThatDoesNotExistYet) {
    const std::string strData = Path("data");
    CRunResult result =
        Run({"config", "set", "max-records", "3"}, "", {{"XDG_DATA_HOME", strData}});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_TRUE(Exists(strData + "/ferry/organiser.db"));
    EXPECT_FALSE(Exists(Path("home/.local/share/ferry/organiser.db")));

    result = Run({"config", "get", "max-records"}, "", {{"XDG_DATA_HOME", strData}});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut, "3\n");
    result = Run({"import", Sample("contacts.csv")}, "", {{"XDG_DATA_HOME", strData}});
    EXPECT_EQ(result.nStatus, 3) << result.strErr;
    EXPECT_EQ(result.strOut, "3 records added to the address table.\n");
}

TEST_F(FerryConfigTest, ListsEverySettingWithItsDefaultAndGetsOne) {
    CRunResult result = RunDb({"config"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("max-records\t10000\tFerry/MaxRecords: "), std::string::npos)
        << result.strOut;
    EXPECT_NE(result.strOut.find("private-records\t1 (default)\tPreferences/Private: "),
              std::string::npos)
        << result.strOut;
    EXPECT_NE(result.strOut.find("language-dir\t (default)\tFerry/LanguageDir: "),
              std::string::npos)
        << result.strOut;
    ASSERT_EQ(RunDb({"config", "set", "private-records", "0"}).nStatus, 0);
    result = RunDb({"config", "list"});
    EXPECT_NE(result.strOut.find("private-records\t0\t"), std::string::npos) << result.strOut;
    result = RunDb({"config", "set", "max-records", "-20"});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(RunDb({"config", "get", "max-records"}).strOut, "-1\n");  // any negative: no limit
}

// The settings are the command's own table, not options: its help and the
// bash completion name them by hand, and are held to the list here.
TEST_F(FerryConfigTest, TheHelpAndTheCompletionNameEverySetting) {
    const CRunResult list = RunDb({"config", "list"});
    ASSERT_EQ(list.nStatus, 0) << list.strErr;
    const std::string strHelp = Run({"config", "--help"}).strOut;
    const std::string strCompletion =
        ReadFile(std::string(FERRY_SOURCE_DIR) + "/app/ferry-completion.bash");
    // The words after get and set: compgen -W "max-records ...".
    const size_t nWords = strCompletion.find("compgen -W \"max-records");
    ASSERT_NE(nWords, std::string::npos);
    const size_t nFirst = strCompletion.find('"', nWords) + 1;
    const std::string strWords =
        " " + strCompletion.substr(nFirst, strCompletion.find('"', nFirst) - nFirst) + " ";
    int nKeys = 0;
    for (size_t nStart = 0; nStart < list.strOut.size();) {
        const size_t nEnd = list.strOut.find('\n', nStart);
        const std::string strKey =
            list.strOut.substr(nStart, list.strOut.find('\t', nStart) - nStart);
        nStart = nEnd == std::string::npos ? list.strOut.size() : nEnd + 1;
        ++nKeys;
        EXPECT_NE(strHelp.find("\n  " + strKey + " "), std::string::npos) << strKey;
        EXPECT_NE(strWords.find(" " + strKey + " "), std::string::npos) << strKey;
    }
    EXPECT_GT(nKeys, 0);  // the listing was read
}

TEST_F(FerryConfigTest, RefusesUnknownKeysAndBadValues) {
    struct Case {
        std::vector<std::string> args;
        const char* pszReason;
    };
    const Case cases[] = {
        {{"config", "set", "max-record", "5"},
         "there is no setting 'max-record'; the settings are: max-records, wait-seconds, "
         "private-records, language-dir"},
        {{"config", "get", "colour"}, "there is no setting 'colour'"},
        {{"config", "set", "max-records", "lots"}, "max-records takes a whole number"},
        {{"config", "set", "max-records", "5 "}, "max-records takes a whole number"},
        {{"config", "set", "max-records", "99999999999"}, "max-records takes a whole number"},
        {{"config", "set", "private-records", "yes"}, "private-records takes 1"},
        {{"config", "set", "wait-seconds", "-1"}, "wait-seconds takes a number of seconds"},
        {{"config", "set", "wait-seconds", "1e3"}, "wait-seconds takes a number of seconds"},
        {{"config", "set", "language-dir", "/no/such/folder"}, "is not one"},
        {{"config", "set", "max-records"}, "config set takes a KEY and a VALUE"},
        {{"config", "remove", "max-records"}, "config takes list, get KEY or set KEY VALUE"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--db", Db()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CRunResult result = Run(args);
        EXPECT_EQ(result.nStatus, 2) << c.pszReason;
        EXPECT_NE(result.strErr.find(c.pszReason), std::string::npos) << result.strErr;
    }
    EXPECT_FALSE(Exists(Db())) << "a refused setting creates nothing";
}

TEST_F(FerryConfigTest, PrivateRecordsSettingLeavesThemOutOfExports) {
    ASSERT_EQ(RunDb({"import", Sample("contacts.csv")}).nStatus, 0);
    ASSERT_EQ(RunDb({"config", "set", "private-records", "0"}).nStatus, 0);
    const CRunResult result = RunDb({"export", Path("out.csv")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    // The sample has private records; the count shows they were left out.
    const auto rows = ListTsv();
    int nPrivate = 0;
    for (size_t r = 1; r < rows.size(); ++r) {
        nPrivate += rows[r][2] == "1";
    }
    const std::string strExpected =
        std::to_string(static_cast<int>(rows.size()) - 1 - nPrivate) + " records written";
    EXPECT_NE(result.strOut.find(strExpected), std::string::npos) << result.strOut;
}

// A language library that is there but cannot be used is named once, with
// its line and reason; the command goes on in English.
TEST_F(FerryConfigTest, AnUnusableLanguageLibraryIsNamedOnceWithItsLine) {
    struct Case {
        const char* pszName;
        std::string strBytes;
        const char* pszReason;
    };
    const Case cases[] = {
        {"unterminated quote", "FERRYLANG 1\nlanguage 1031\nstring 4011 \"Fertig.\n",
         "FERRYLANG.lang: line 3: "},
        {"duplicate id", "FERRYLANG 1\nlanguage 1031\nstring 4011 \"A\"\nstring 4011 \"B\"\n",
         "FERRYLANG.lang: line 4: string 4011 is given twice"},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "FERRYLANG 1\nlanguage 1031\n",
         "FERRYLANG.lang: line 1: the file begins with a UTF-8 byte-order mark"},
        {"random bytes", std::string("\x93\x07\xF3\x00\x81\xFE garbage", 14),
         "FERRYLANG.lang: line 1: "},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string strName = "lang" + std::to_string(n++);
        const std::string strDir = Path(strName);
        ASSERT_EQ(mkdir(strDir.c_str(), 0700), 0);
        WriteFile(strName + "/FERRYLANG.lang", c.strBytes);
        const CRunResult result =
            Run({"--db", Db(), "export", Path("out.csv")}, "", {{"FERRY_LANG_DIR", strDir}});
        EXPECT_EQ(result.nStatus, 0) << c.pszName << ": " << result.strErr;
        EXPECT_EQ(Count(result.strErr, "cannot use the language library"), 1u)
            << c.pszName << ": " << result.strErr;
        EXPECT_NE(result.strErr.find(c.pszReason), std::string::npos)
            << c.pszName << ": " << result.strErr;
        EXPECT_NE(result.strErr.find("the English texts are used"), std::string::npos);
        EXPECT_NE(result.strErr.find("Export complete."), std::string::npos) << result.strErr;
    }
    // No folder or no file is the ordinary English run: nothing to say.
    CRunResult result = Run({"--db", Db(), "list"}, "", {{"FERRY_LANG_DIR", Path("nothing")}});
    EXPECT_EQ(result.nStatus, 0);
    EXPECT_EQ(result.strErr, "");
}

// The language folder as a setting: the module's library is loaded from it.
TEST_F(FerryConfigTest, TheLanguageFolderSettingIsUsed) {
    const std::string strResources = std::string(FERRY_SOURCE_DIR) + "/resources";
    ASSERT_EQ(RunDb({"config", "set", "language-dir", strResources}).nStatus, 0);
    EXPECT_EQ(RunDb({"config", "get", "language-dir"}).strOut, strResources + "\n");
    const CRunResult result =
        Run({"--db", Db(), "export", Path("out.csv")}, "", {{"FERRY_LANG_DIR", ""}});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strErr.find("Export abgeschlossen."), std::string::npos) << result.strErr;
    // types opens no session, and still reads the setting.
    ASSERT_EQ(mkdir(Path("lang").c_str(), 0700), 0);
    WriteFile("lang/FERRYLANG.lang",
              "FERRYLANG 1\nlanguage 1031\nstring 4004 \"Klartext (*.txt)|*.txt|\"\n");
    ASSERT_EQ(RunDb({"config", "set", "language-dir", Path("lang")}).nStatus, 0);
    const CRunResult types =
        Run({"--db", Db(), "types", "--app", "memo"}, "", {{"FERRY_LANG_DIR", ""}});
    EXPECT_NE(types.strOut.find("3\ttext\tKlartext (*.txt)|*.txt|"), std::string::npos)
        << types.strOut << types.strErr;
    ASSERT_EQ(RunDb({"config", "set", "language-dir", strResources}).nStatus, 0);
    // FERRY_LANG_DIR wins over the setting.
    const CRunResult english =
        Run({"--db", Db(), "export", Path("out.csv")}, "", {{"FERRY_LANG_DIR", Path("nothing")}});
    EXPECT_NE(english.strErr.find("Export complete."), std::string::npos) << english.strErr;
}

TEST_F(FerryConfigTest, VersionAndQuiet) {
    CRunResult result = Run({"--version"});
    EXPECT_EQ(result.nStatus, 0);
    EXPECT_EQ(result.strOut.rfind("ferry ", 0), 0u) << result.strOut;
    // --quiet: errors only, the summary included.
    result = RunDb({"--quiet", "export", Path("out.csv")});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut, "");
    EXPECT_EQ(result.strErr, "");
    result = RunDb({"--quiet", "export", Path("no/such/folder/out.csv")});
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr, "");
    // A question that --yes answers is not shown either.
    result = RunDb({"--quiet", "import", Sample("long-memo.txt"), "--table", "memo", "--yes"});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut + result.strErr, "");
    result = RunDb({"import", Sample("long-memo.txt"), "--table", "memo", "--yes"});
    EXPECT_NE(result.strErr.find("[answered OK: --yes]"), std::string::npos) << result.strErr;
    result = RunDb({"--quiet", "--progress", "list"});
    EXPECT_EQ(result.nStatus, 2);
}

// Away from a terminal progress shows only with --progress: each phase's
// last line, with its count, total and percentage. Opening a table reads no
// record, so there is no loading phase; away from a terminal the records go
// into the database as they are made, so there is no saving phase either.
TEST_F(FerryConfigTest, ProgressOnlyWhenAskedAwayFromATerminal) {
    CRunResult result = RunDb({"import", Sample("contacts.csv")});
    ASSERT_EQ(result.nStatus, 0);
    EXPECT_EQ(result.strErr, "");
    result = RunDb({"--progress", "import", Sample("contacts.csv")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strErr.find("Reading contacts.csv [#"), std::string::npos) << result.strErr;
    EXPECT_NE(result.strErr.find("Importing ["), std::string::npos) << result.strErr;
    EXPECT_NE(result.strErr.find("12/12 records 100%"), std::string::npos) << result.strErr;
    EXPECT_EQ(result.strErr.find("Loading"), std::string::npos) << result.strErr;
    EXPECT_EQ(result.strErr.find("Saving"), std::string::npos) << result.strErr;
    result = RunDb({"--progress", "export", Path("out.csv")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strErr.find("Exporting [#"), std::string::npos) << result.strErr;
    EXPECT_NE(result.strErr.find("] 24/24 records 100%"), std::string::npos) << result.strErr;
    EXPECT_EQ(Count(result.strErr, "24/24 records 100%"), 1u) << result.strErr;
}

// On a terminal the line is redrawn in place and taken away at the end of
// each phase. The terminal is script(1)'s; the first draw comes at once.
TEST_F(FerryConfigTest, ProgressOnATerminalIsOneLineRedrawnInPlace) {
    if (system("command -v script >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "script(1) is needed for a terminal";
    }
    const std::string strCommand =
        "FERRY_PROGRESS_DELAY_MS=0 LC_ALL=C.UTF-8 script -qfec \"'" FERRY_BINARY_DIR
        "/ferry' --db '" +
        Db() + "' import '" + Sample("contacts.csv") + "'\" /dev/null >'" + Path("tty.out") +
        "' 2>&1 </dev/null";
    ASSERT_EQ(system(strCommand.c_str()), 0);
    const std::string strOut = ReadFile(Path("tty.out"));
    EXPECT_NE(strOut.find("\rImporting ["), std::string::npos) << strOut;
    EXPECT_NE(strOut.find("/12 records"), std::string::npos) << strOut;
    // At a terminal the records wait in memory for the save, which shows too.
    EXPECT_NE(strOut.find("\rSaving ["), std::string::npos) << strOut;
    EXPECT_NE(strOut.find("\r\x1b[K"), std::string::npos) << "the line is taken away";
    EXPECT_EQ(strOut.find("(done)"), std::string::npos) << "no plain lines on a terminal";
    EXPECT_NE(strOut.find("12 records added to the address table."), std::string::npos) << strOut;
}

}  // namespace
