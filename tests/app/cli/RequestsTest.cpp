// Requests built from command lines: each option lands in its field as the
// code its word names, and a wrong value is refused with the reason the
// command prints (exit status 2).
#include "app/cli/Requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/FileTypes.h"
#include "host/RecTableTypes.h"
#include "textio/CharSet.h"
#include "vcard/VCardTypes.h"

namespace {

// Parses words (which must be a well-formed line) and builds the request.
template <class TRequest>
BOOL Build(BOOL (*pfnBuild)(const CCommandLine&, TRequest&, CString&),
           const std::vector<std::string>& words, TRequest& request, CString& strError) {
    // The parsed line dies when Build returns while the tests go on reading the request, so a
    // builder must leave nothing in the request that points into it.
    CCommandLine line;
    CString strParse;
    // A line that fails to parse is a mistake in the test's own words, so it is reported apart
    // from a refusal. ADD_FAILURE is used because the fatal assertions return void and cannot
    // stand in a function returning BOOL.
    if (ParseCommandLine(words, line, strParse) != ParseRun) {
        ADD_FAILURE() << "does not parse: " << strParse.GetString();
        return FALSE;
    }
    return pfnBuild(line, request, strError);
}

// The values differ from the defaults wherever a field has one, as user 0 against 1 or memo
// against address, so an option that was dropped shows up. TEXT and UTF8 also show that these two
// words are taken in other spellings than the messages give.
TEST(RequestsTest, ImportTakesEveryOptionIntoItsField) {
    CImportRequest r;
    CString strError;
    ASSERT_TRUE(
        Build(&BuildImportRequest,
              {"--db",         "o.db",       "--user",     "0",         "--wait",  "5",
               "--quiet",      "import",     "in.txt",     "--table",   "memo",    "--type",
               "TEXT",         "--template", "t.csv",      "--charset", "UTF8",    "--header",
               "no",           "--dry-run",  "--category", "Work",      "--order", "1,0|0,1",
               "--duplicates", "skip",       "--no",       "--strict"},
              r, strError))
        << strError.GetString();
    EXPECT_TRUE(r.global.bDatabaseGiven);
    EXPECT_STREQ(r.global.strDatabase.GetString(), "o.db");
    EXPECT_EQ(r.global.nUser, 0);
    EXPECT_EQ(r.global.nWaitSeconds, 5);
    EXPECT_TRUE(r.global.bQuiet);
    EXPECT_STREQ(r.strFile.GetString(), "in.txt");
    EXPECT_TRUE(r.bTableGiven);
    EXPECT_FALSE(r.bAddress);
    EXPECT_TRUE(r.bTypeGiven);
    EXPECT_EQ(r.nFormat, FmtText);
    EXPECT_TRUE(r.bTemplateGiven);
    EXPECT_STREQ(r.strTemplate.GetString(), "t.csv");
    EXPECT_TRUE(r.bCharSetGiven);
    EXPECT_EQ(r.nCharSet, CharSetUTF8);
    EXPECT_TRUE(r.bHeaderGiven);
    // The header field has more than two states: 0 for no, and -1 when the option is not given.
    EXPECT_EQ(r.nHeader, 0);
    EXPECT_TRUE(r.bDryRun);
    EXPECT_STREQ(r.strCategory.GetString(), "Work");
    EXPECT_TRUE(r.bOrderGiven);
    // The order stays as typed in the request, though the builder has already checked its items,
    // as the refusals below show.
    EXPECT_STREQ(r.strOrder.GetString(), "1,0|0,1");
    EXPECT_TRUE(r.bDuplicatesGiven);
    EXPECT_EQ(r.nDuplicates, DupSkip);
    EXPECT_FALSE(r.bYes);
    // Yes and no are separate flags, not one value, so that neither being given can be told from
    // either.
    EXPECT_TRUE(r.bNo);
    EXPECT_TRUE(r.bStrict);
}

TEST(RequestsTest, DefaultsStandForWhatIsNotGiven) {
    CImportRequest r;
    CString strError;
    ASSERT_TRUE(Build(&BuildImportRequest, {"import", "in.csv"}, r, strError));
    EXPECT_FALSE(r.global.bDatabaseGiven);
    EXPECT_EQ(r.global.nUser, 1);
    // -1 lies outside the range --wait accepts (0 or more), so it can only mean that no wait was
    // given.
    EXPECT_EQ(r.global.nWaitSeconds, -1);
    EXPECT_FALSE(r.bTableGiven);
    // The address table is the default, so bAddress alone cannot tell "--table address" from no
    // option at all; bTableGiven does.
    EXPECT_TRUE(r.bAddress);
    EXPECT_EQ(r.nFormat, -1);
    EXPECT_EQ(r.nCharSet, -1);
    EXPECT_EQ(r.nHeader, -1);
    EXPECT_STREQ(r.strCategory.GetString(), "all");
    EXPECT_EQ(r.nDuplicates, DupAdd);

    CExportRequest e;
    ASSERT_TRUE(Build(&BuildExportRequest, {"export", "out.vcf"}, e, strError));
    EXPECT_EQ(e.nVCardVersion, VCardVersion30);
    EXPECT_FALSE(e.bUtf8);
    EXPECT_FALSE(e.bSelectedGiven);

    CTypesRequest t;
    ASSERT_TRUE(Build(&BuildTypesRequest, {"types"}, t, strError));
    EXPECT_EQ(t.nAppMask, AppMaskAddress);
    EXPECT_FALSE(t.bTemplatesGiven);
}

// Covers the joined form --table=memo and the short version "4" for 4.0. Here --header takes no
// value, unlike import's: --gui follows it directly and must still be seen as an option. --gui
// also shows that a global option may come after the command's name.
TEST(RequestsTest, ExportTakesEveryOptionIntoItsField) {
    CExportRequest r;
    CString strError;
    ASSERT_TRUE(Build(&BuildExportRequest,
                      {"export", "out.csv", "--table=memo", "--type", "csv", "--fields", "Memo",
                       "--selected", "1,2", "--category", "Work", "--vcard", "4", "--charset",
                       "utf-8", "--bom", "--header", "--gui"},
                      r, strError))
        << strError.GetString();
    EXPECT_STREQ(r.strFile.GetString(), "out.csv");
    EXPECT_FALSE(r.bAddress);
    EXPECT_EQ(r.nFormat, FmtCSV);
    EXPECT_STREQ(r.strFields.GetString(), "Memo");
    EXPECT_STREQ(r.strSelected.GetString(), "1,2");
    EXPECT_STREQ(r.strCategory.GetString(), "Work");
    EXPECT_TRUE(r.bVCardGiven);
    EXPECT_EQ(r.nVCardVersion, VCardVersion40);
    EXPECT_TRUE(r.bUtf8);
    EXPECT_TRUE(r.bByteOrderMark);
    EXPECT_TRUE(r.bHeader);
    EXPECT_TRUE(r.global.bGui);
}

TEST(RequestsTest, TheOtherCommandsTakeTheirArguments) {
    CString strError;
    CTypesRequest t;
    ASSERT_TRUE(Build(&BuildTypesRequest,
                      {"types", "--app", "todo", "--export", "--templates", "dir//"}, t, strError));
    EXPECT_EQ(t.nAppMask, AppMaskTaskList);
    EXPECT_TRUE(t.bExport);
    EXPECT_STREQ(t.strTemplates.GetString(), "dir");  // the catalogue adds the slash
    // Trailing slashes are cut, but the root must keep its one slash: cut to nothing, it would be
    // the empty folder name that --templates refuses.
    ASSERT_TRUE(Build(&BuildTypesRequest, {"types", "--templates", "/"}, t, strError));
    EXPECT_STREQ(t.strTemplates.GetString(), "/");

    CListRequest l;
    ASSERT_TRUE(Build(&BuildListRequest, {"list", "--table", "memo", "--tsv"}, l, strError));
    EXPECT_FALSE(l.bAddress);
    EXPECT_TRUE(l.bTsv);

    CUndoRequest u;
    ASSERT_TRUE(Build(&BuildUndoRequest, {"undo"}, u, strError));
    // An explicit 0 is refused, so 0 here can only mean that no Id was typed.
    EXPECT_EQ(u.nId, 0);
    ASSERT_TRUE(Build(&BuildUndoRequest, {"undo", "12"}, u, strError));
    EXPECT_EQ(u.nId, 12);

    CConfigRequest c;
    ASSERT_TRUE(Build(&BuildConfigRequest, {"config"}, c, strError));
    // A bare "config" is the same as "config list".
    EXPECT_EQ(c.nAction, ConfigList);
    ASSERT_TRUE(Build(&BuildConfigRequest, {"config", "get", "max-records"}, c, strError));
    EXPECT_EQ(c.nAction, ConfigGet);
    EXPECT_STREQ(c.strKey.GetString(), "max-records");
    ASSERT_TRUE(Build(&BuildConfigRequest, {"config", "set", "wait-seconds", "9"}, c, strError));
    EXPECT_EQ(c.nAction, ConfigSet);
    EXPECT_STREQ(c.strValue.GetString(), "9");
}

// One refused command line. The words must still parse, since the refusal under test comes from
// the builder, and pszError is the whole message, compared exactly.
struct RefusalCase {
    std::vector<std::string> words;
    const char* pszError;
};

class RequestRefusalTest : public testing::TestWithParam<RefusalCase> {};

// Builds whichever request the words' command takes.
BOOL BuildAny(const std::vector<std::string>& words, CString& strError) {
    CCommandLine line;
    CString strParse;
    if (ParseCommandLine(words, line, strParse) != ParseRun) {
        ADD_FAILURE() << "does not parse: " << strParse.GetString();
        // TRUE, not FALSE as in Build: the caller expects a refusal, and FALSE would pass a
        // parsing failure off as one.
        return TRUE;
    }
    // One request of each kind is made, but only the one of the line's command is filled, and it
    // is then dropped: a refusal is judged by the result and strError alone.
    CImportRequest i;
    CExportRequest e;
    CTypesRequest t;
    CListRequest l;
    CUndoRequest u;
    CConfigRequest c;
    CSessionRequest s;
    switch (line.pCommand->nId) {
        case CmdImport:
            return BuildImportRequest(line, i, strError);
        case CmdExport:
            return BuildExportRequest(line, e, strError);
        case CmdTypes:
            return BuildTypesRequest(line, t, strError);
        case CmdList:
            return BuildListRequest(line, l, strError);
        case CmdUndo:
            return BuildUndoRequest(line, u, strError);
        case CmdConfig:
            return BuildConfigRequest(line, c, strError);
        // Commands without a case of their own, such as the "check" rows, are built as a session
        // request.
        default:
            return BuildSessionRequest(line, s, strError);
    }
}

TEST_P(RequestRefusalTest, RefusesWithItsReason) {
    CString strError;
    EXPECT_FALSE(BuildAny(GetParam().words, strError));
    EXPECT_STREQ(strError.GetString(), GetParam().pszError);
}

// Several rows sit just past a limit: 2147483648 is one more than a 32-bit int holds, 4096 one
// more than the last column, and the twenty nines overflow 64 bits too. An empty value counts as
// given and is refused, not replaced by the default. In --order, items are counted from 1 but
// columns from 0, so "1,0|x" fails at item 2; and "1,0|1,1" is refused although its second item is
// only a skip.
const RefusalCase s_refusals[] = {
    {{"import", "a", "--table", "Memo"}, "--table takes address or memo"},
    {{"list", "--table", "memos"}, "--table takes address or memo"},
    {{"import", "a", "--type", "dbf"}, "--type takes csv, tsv, text, vcard or ldif"},
    {{"import", "a", "--charset", "no-such-set"},
     "--charset takes ansi, dos, mac or utf-8 or a character set's name, not 'no-such-set'"},
    {{"export", "a", "--charset", "dos"},
     "--charset takes ansi or utf-8 or a character set's name, not 'dos'"},
    {{"import", "a", "--header", "maybe"}, "--header takes auto, yes or no"},
    {{"import", "a", "--duplicates", "drop"}, "--duplicates takes add, skip or merge"},
    {{"export", "a", "--vcard", "2.1"}, "--vcard takes 3.0 or 4.0"},
    {{"types", "--app", "calendar"}, "--app takes address, memo, datebook or todo, not 'calendar'"},
    {{"types", "--templates", ""}, "--templates needs a folder"},
    {{"check", "--user", "-1"}, "--user takes a user number, 0 or more, not '-1'"},
    {{"check", "--user", "2147483648"}, "--user takes a user number, 0 or more, not '2147483648'"},
    {{"list", "--wait", "1s"}, "--wait takes a number of seconds, 0 or more, not '1s'"},
    {{"list", "--wait", ""}, "--wait takes a number of seconds, 0 or more, not ''"},
    {{"undo", "0"}, "undo takes the Id of an import ('ferry imports' lists them), not '0'"},
    {{"undo", "last"}, "undo takes the Id of an import ('ferry imports' lists them), not 'last'"},
    {{"undo", "99999999999999999999"},
     "undo takes the Id of an import ('ferry imports' lists them), not '99999999999999999999'"},
    {{"config", "show"},
     "config takes list, get KEY or set KEY VALUE, not 'show' (see 'ferry config --help')"},
    {{"config", "get"}, "config get takes one KEY (see 'ferry config --help')"},
    {{"config", "set", "max-records"},
     "config set takes a KEY and a VALUE (see 'ferry config --help')"},
    {{"config", "list", "all"}, "config list takes nothing more (see 'ferry config --help')"},
    {{"import", "a", "--order", ""}, "bad --order: it holds no COLUMN,SKIP item"},
    {{"import", "a", "--order", "1,0|x"}, "bad --order: item 2, 'x', is not COLUMN,SKIP"},
    {{"import", "a", "--order", "1,0 z"}, "bad --order: item 1, '1,0 z', is not COLUMN,SKIP"},
    {{"import", "a", "--order", "4096,0"},
     "bad --order: item 1 gives the column 4096; columns run from 0 to 4095"},
    {{"import", "a", "--order", "0,2"},
     "bad --order: item 1 gives the skip flag 2; it is 0 (import) or 1 (skip)"},
    {{"import", "a", "--order", "1,0|1,1"}, "bad --order: column 1 is given to two fields"},
};

// Each row runs as a test of its own, named by its index from 0, so a row put in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, RequestRefusalTest, testing::ValuesIn(s_refusals));

}  // namespace
