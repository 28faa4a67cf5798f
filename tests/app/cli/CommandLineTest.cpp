// The parser's checks of form, one case a line: which words are taken as
// the command, its arguments, values and flags, and what is refused with
// which reason (the command exits 2 with it).
#include "app/cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ParseCase {
    std::vector<std::string> words;
    ParseOutcome nOutcome;
    const char* pszError;  // with ParseWrong
};

class CommandLineCaseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineCaseTest, ParsesToItsOutcome) {
    const ParseCase& c = GetParam();
    CCommandLine line;
    CString strError;
    EXPECT_EQ(ParseCommandLine(c.words, line, strError), c.nOutcome);
    EXPECT_STREQ(strError.GetString(), c.nOutcome == ParseWrong ? c.pszError : "");
}

const ParseCase s_cases[] = {
    {{"list"}, ParseRun, ""},
    {{}, ParseNoCommand, ""},
    {{"--db", "x.db"}, ParseNoCommand, ""},
    {{"--help"}, ParseHelp, ""},
    {{"import", "--help"}, ParseHelp, ""},
    {{"list", "--version", "--bogus"}, ParseVersion, ""},
    {{"lsit"}, ParseWrong, "unknown command 'lsit' (see 'ferry --help')"},
    {{"--table", "memo", "list"}, ParseWrong, "unknown option --table (see 'ferry --help')"},
    {{"list", "--bogus"}, ParseWrong, "unknown option --bogus (see 'ferry list --help')"},
    // --help does not hide a mistake after it.
    {{"list", "--help", "--bogus"}, ParseWrong, "unknown option --bogus (see 'ferry list --help')"},
    // An option of another command is unknown to this one.
    {{"list", "--dry-run"}, ParseWrong, "unknown option --dry-run (see 'ferry list --help')"},
    {{"list", "--tsv=yes"}, ParseWrong, "option --tsv takes no value (see 'ferry list --help')"},
    {{"list", "--quiet=1"}, ParseWrong, "option --quiet takes no value (see 'ferry list --help')"},
    {{"list", "--table"}, ParseWrong, "option --table needs a value (see 'ferry list --help')"},
    {{"list", "--table", "memo", "--table=address"},
     ParseWrong,
     "option --table is given twice (see 'ferry list --help')"},
    {{"list", "--tsv", "--tsv"}, ParseRun, ""},
    {{"list", "extra"}, ParseWrong, "unexpected argument 'extra' (see 'ferry list --help')"},
    {{"import"}, ParseWrong, "no FILE given (see 'ferry import --help')"},
    {{"import", "a.csv", "b.csv"},
     ParseWrong,
     "unexpected argument 'b.csv' (see 'ferry import --help')"},
    {{"import", "a.csv", "--yes", "--no"},
     ParseWrong,
     "--yes and --no exclude each other (see 'ferry import --help')"},
    {{"list", "--gui", "--no-gui"},
     ParseWrong,
     "--gui and --no-gui exclude each other (see 'ferry list --help')"},
    {{"--quiet", "list", "--progress"},
     ParseWrong,
     "--quiet and --progress exclude each other (see 'ferry list --help')"},
    // After "--" every word is an argument, even one that looks like an option.
    {{"import", "--", "--file.csv"}, ParseRun, ""},
    {{"config", "set", "max-records", "5"}, ParseRun, ""},
    {{"config", "set", "max-records", "5", "6"},
     ParseWrong,
     "unexpected argument '6' (see 'ferry config --help')"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineCaseTest, testing::ValuesIn(s_cases));

TEST(CommandLineTest, SortsTheWordsIntoCommandArgumentsValuesAndFlags) {
    CCommandLine line;
    CString strError;
    ASSERT_EQ(ParseCommandLine({"--db=my.db", "import", "--table", "--odd", "--dry-run",
                                "--order=1,0|0,0", "--", "--yes"},
                               line, strError),
              ParseRun);
    ASSERT_NE(line.pCommand, nullptr);
    EXPECT_EQ(line.pCommand->nId, CmdImport);
    ASSERT_EQ(line.positionals.size(), 1u);
    EXPECT_STREQ(line.positionals[0].GetString(), "--yes");  // after "--": a file
    EXPECT_STREQ(line.GetValue("--db").GetString(), "my.db");
    // A value may look like an option: it is the next word all the same.
    EXPECT_STREQ(line.GetValue("--table").GetString(), "--odd");
    EXPECT_STREQ(line.GetValue("--order").GetString(), "1,0|0,0");
    EXPECT_TRUE(line.HasFlag("--dry-run"));
    EXPECT_FALSE(line.HasFlag("--yes"));
}

// Import and export leave out FILE only where a file dialog can ask for it.
TEST(CommandLineTest, FileMayBeLeftOutOnlyWhenADialogCanAsk) {
    CCommandLine line;
    CString strError;
    auto canAsk = [](const CCommandLine& asked) { return asked.HasFlag("--gui"); };
    EXPECT_EQ(ParseCommandLine({"--gui", "export"}, line, strError, canAsk), ParseRun);
    EXPECT_EQ(ParseCommandLine({"export"}, line, strError, canAsk), ParseWrong);
    EXPECT_STREQ(strError.GetString(), "no FILE given (see 'ferry export --help')");
    // A command without a file dialog is not asked.
    EXPECT_EQ(ParseCommandLine({"--gui", "undo", "1", "2"}, line, strError, canAsk), ParseWrong);
}

}  // namespace
