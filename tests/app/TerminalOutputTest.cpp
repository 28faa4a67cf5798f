// End-to-end: what the commands print is text the terminal can show and
// nothing it obeys. A value or a file name holding an escape sequence (clear
// the screen, set the window title, a C1 control) prints it as visible
// escapes in list, list --tsv, the duplicate report, imports and undo;
// names print in UTF-8 whatever the host's page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/FerryRunner.h"

namespace {

class FerryTerminalTest : public CFerryTest {
protected:
    CRunResult Run1252(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--db", Db()};
        all.insert(all.end(), args.begin(), args.end());
        return Run(all, "", {{"FERRY_ANSI_CODEPAGE", "1252"}});
    }
};

bool HasRawEscape(const std::string& str) {
    return str.find('\x1B') != std::string::npos || str.find('\x07') != std::string::npos;
}

TEST_F(FerryTerminalTest, EscapeSequencesInValuesAndFileNamesPrintAsVisibleEscapes) {
    // Windows-1252: the byte 0x9D is one the page leaves undefined, the C1
    // control U+009D.
    const std::string strFile =
        WriteFile("in\x1B[31mred.csv",
                  "Last Name,First Name,Company,Phone\r\n"
                  "Smith\x1B[2J,Zo\xEB\x9D,Acme\x1B]0;owned\x1B\\,555 0100\r\n");
    const CRunResult import = Run1252({"import", strFile, "--charset", "ansi"});
    ASSERT_EQ(import.nStatus, 0) << import.strErr;
    EXPECT_FALSE(HasRawEscape(import.strOut + import.strErr));

    const CRunResult list = Run1252({"list"});
    ASSERT_EQ(list.nStatus, 0) << list.strErr;
    EXPECT_FALSE(HasRawEscape(list.strOut));
    EXPECT_NE(list.strOut.find("Smith\\x1B[2J  Zo\xC3\xAB\\u009D"), std::string::npos)
        << list.strOut;

    const CRunResult tsv = Run1252({"list", "--tsv"});
    ASSERT_EQ(tsv.nStatus, 0) << tsv.strErr;
    EXPECT_FALSE(HasRawEscape(tsv.strOut));
    EXPECT_NE(tsv.strOut.find("\tSmith\\x1B[2J\t\tZo\xC3\xAB\\u009D\t\t\t"
                              "Acme\\x1B]0;owned\\x1B\\\\\t"),
              std::string::npos)
        << tsv.strOut;

    const CRunResult again =
        Run1252({"import", strFile, "--charset", "ansi", "--duplicates", "skip"});
    ASSERT_EQ(again.nStatus, 0) << again.strErr;
    EXPECT_FALSE(HasRawEscape(again.strOut));
    EXPECT_NE(
        again.strOut.find("record 1 of the file is record 1 (Smith\\x1B[2J, Zo\xC3\xAB\\u009D)"),
        std::string::npos)
        << again.strOut;

    const CRunResult imports = Run1252({"imports"});
    ASSERT_EQ(imports.nStatus, 0) << imports.strErr;
    EXPECT_FALSE(HasRawEscape(imports.strOut));
    EXPECT_NE(imports.strOut.find("in\\x1B[31mred.csv"), std::string::npos) << imports.strOut;

    const CRunResult undo = Run1252({"undo"});
    ASSERT_EQ(undo.nStatus, 0) << undo.strErr;
    EXPECT_FALSE(HasRawEscape(undo.strOut));
    EXPECT_NE(undo.strOut.find("in\\x1B[31mred.csv"), std::string::npos) << undo.strOut;

    // An error naming the file shows it the same way.
    const CRunResult missing = Run1252({"import", Path("gone\x1B[2J.csv")});
    EXPECT_NE(missing.nStatus, 0);
    EXPECT_FALSE(HasRawEscape(missing.strErr)) << missing.strErr;
}

}  // namespace
