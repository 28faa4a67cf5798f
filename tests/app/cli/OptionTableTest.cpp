// The option table against what is made from it or must agree with it: each
// command's --help, and the bash completion, which is written by hand and so
// is held here to the table word for word.
#include "app/cli/OptionTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
// g++ 12 under the sanitizers warns of an uninitialised std::function deep in
// <regex>'s automaton, a false alarm that -Werror would make fatal.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

using Words = std::set<std::string>;

// Empty pieces are dropped, so repeated separators do no harm: "a  b" split at the space gives a
// and b. The result is a set, so order and repeats in the script are lost and comparisons look at
// the words alone.
Words Split(const std::string& str, char chSeparator) {
    Words words;
    std::stringstream stream(str);
    std::string strWord;
    while (std::getline(stream, strWord, chSeparator)) {
        if (!strWord.empty()) {
            words.insert(strWord);
        }
    }
    return words;
}

// Options of every command are left out on purpose: the tests compare them as globals, apart from
// a command's own options.
bool Takes(const COptionRow& row, const CCommandRow& command) {
    return row.nCommands != kEveryCommand && (row.nCommands & CommandBit(command.nId)) != 0;
}

// A name may have several rows as long as their command masks are disjoint. With masks 1 and 2 the
// seen mask grows to 3 and both rows pass; a third row with mask 2 would overlap in that bit and
// fail.
TEST(OptionTableTest, RowsOfOneNameNeverShareACommand) {
    std::map<std::string, CommandMask> seen;
    for (const COptionRow& row : OptionRows()) {
        CommandMask& nSeen = seen[row.pszName];
        EXPECT_EQ(nSeen & row.nCommands, 0u) << row.pszName;
        nSeen |= row.nCommands;
        EXPECT_EQ(row.nKind == ValueNone, row.pszValue == nullptr) << row.pszName;
        // A word list must be there for the two kinds that take words, and must be empty for the
        // others.
        EXPECT_EQ(row.nKind == ValueWord || row.nKind == ValueWordOr, !row.words.empty())
            << row.pszName;
    }
}

// Every option a command takes is in its synopsis and described under it;
// its help names no option that does not exist.
TEST(OptionTableTest, EachHelpDescribesTheOptionsOfItsCommand) {
    const std::regex option("--[a-z][a-z-]*");
    for (const CCommandRow& command : CommandRows()) {
        const std::string strHelp = CommandHelp(command).GetString();
        for (const COptionRow& row : OptionRows()) {
            if (!Takes(row, command)) {
                continue;
            }
            EXPECT_NE(std::string(command.pszSynopsis).find(row.pszName), std::string::npos)
                << command.pszName << " " << row.pszName;
            // A row without help is described by the one before it (--yes, --no).
            if (row.pszHelp != nullptr) {
                // The line break and two spaces before the name ask for a line that starts with
                // the option, not a mention in running text.
                EXPECT_NE(strHelp.find(std::string("\n  ") + row.pszName), std::string::npos)
                    << command.pszName << " " << row.pszName;
            }
        }
        // The default-built iterator marks the end. The iterators point into strHelp, so that
        // string must outlive the loop.
        for (std::sregex_iterator it(strHelp.begin(), strHelp.end(), option), end; it != end;
             ++it) {
            const std::string strName = it->str();
            bool bKnown = false;
            for (const COptionRow& row : OptionRows()) {
                bKnown = bKnown || strName == row.pszName;
            }
            EXPECT_TRUE(bKnown) << command.pszName << " mentions " << strName;
        }
    }
    const std::string strGlobal = GlobalHelp().GetString();
    for (const CCommandRow& command : CommandRows()) {
        EXPECT_NE(strGlobal.find(std::string("\n  ") + command.pszName + " "), std::string::npos);
    }
}

// What the completion script says, read from its lines.
struct CCompletion {
    Words commands;
    Words globals;
    Words valueOptions;  // skipped with their value when the command is looked for
    std::map<std::string, std::string> valueReply;  // "--table" -> "-W address memo", "-f", ""
    std::map<std::string, Words> commandOptions;
};

// Reads the script line by line, and the first pattern that matches decides what a line means. It
// understands only these layouts: a list, reply or option set that is split over several lines is
// not picked up, and the comparison with the table then fails.
CCompletion ReadCompletion(const std::string& strPath) {
    CCompletion completion;
    std::ifstream file(strPath);
    std::string strLine;
    // The raw strings carry the delimiter re because the patterns themselves contain a parenthesis
    // followed by a quote, which would end a plain raw string.
    const std::regex listLine(R"re(^\s*local (commands|globals)="([^"]*)")re");
    // Nothing may follow the closing parenthesis here, which keeps this pattern off the reply
    // lines, where COMPREPLY follows it.
    const std::regex skipLine(R"re(^\s*(--[a-z|-]+)\)\s*$)re");
    const std::regex replyLine(R"re(^\s*(--[a-z|-]+)\) COMPREPLY=\((.*)\); return ;;)re");
    const std::regex wordsReply(R"re(\$\(compgen -W "([^"]*)" -- "\$cur"\))re");
    const std::regex commandLine(R"re(^\s*([a-z|]+)\) options="([^"]*)" ;;)re");
    std::smatch m;
    bool bSkipNext = false;
    while (std::getline(file, strLine)) {
        if (std::regex_search(strLine, m, listLine)) {
            (m[1] == "commands" ? completion.commands : completion.globals) = Split(m[2], ' ');
        } else if (std::regex_search(strLine, m, replyLine)) {
            const std::string strReply = m[2];
            std::smatch w;
            std::string strKind = strReply.find("-f") != std::string::npos   ? "-f"
                                  : strReply.find("-d") != std::string::npos ? "-d"
                                                                             : "";
            // A word list is set last and so overrides -f or -d, which may have matched inside one
            // of the words. A reply with compgen -W "address memo" gives "-W address memo".
            if (std::regex_search(strReply, w, wordsReply)) {
                strKind = "-W " + w[1].str();
            }
            // Options that share a branch, joined by |, each get the same reply.
            for (const std::string& strName : Split(m[1], '|')) {
                completion.valueReply[strName] = strKind;
            }
        } else if (std::regex_search(strLine, m, skipLine)) {
            completion.valueOptions = Split(m[1], '|');
            bSkipNext = true;
        } else if (std::regex_search(strLine, m, commandLine)) {
            for (const std::string& strName : Split(m[1], '|')) {
                completion.commandOptions[strName] = Split(m[2], ' ');
            }
        }
    }
    // The flag is set only by the line of value options, so this also fails when the script could
    // not be opened and no line was read.
    EXPECT_TRUE(bSkipNext) << "no list of the options that take a value in " << strPath;
    return completion;
}

TEST(OptionTableTest, TheBashCompletionSaysWhatTheTableSays) {
    const CCompletion completion =
        ReadCompletion(std::string(FERRY_SOURCE_DIR) + "/app/ferry-completion.bash");

    Words commands;
    for (const CCommandRow& command : CommandRows()) {
        commands.insert(command.pszName);
    }
    EXPECT_EQ(completion.commands, commands);

    Words globals;
    Words valueOptions;
    std::map<std::string, Words> words;
    std::map<std::string, std::string> kinds;
    for (const COptionRow& row : OptionRows()) {
        if (row.nCommands == kEveryCommand) {
            globals.insert(row.pszName);
        }
        if (row.nKind == ValueNone) {
            continue;
        }
        // Rows of one name fall together here: the name is kept once, and the words of its rows
        // gather in one set.
        valueOptions.insert(row.pszName);
        for (const CValueWord& word : row.words) {
            if (word.bListed) {
                words[row.pszName].insert(word.pszWord);
            }
        }
        // The lookup creates an empty entry, which stays empty for a value that is neither file
        // nor folder. Without listed words, the script must then offer nothing for it.
        std::string& strKind = kinds[row.pszName];
        if (row.nKind == ValueFile) {
            strKind = "-f";
        } else if (row.nKind == ValueFolder) {
            strKind = "-d";
        }
    }
    EXPECT_EQ(completion.globals, globals);
    EXPECT_EQ(completion.valueOptions, valueOptions);
    for (const std::string& strName : valueOptions) {
        std::string strWant = kinds[strName];
        // Listed words replace the file or folder kind, the same precedence that ReadCompletion
        // uses.
        if (!words[strName].empty()) {
            strWant = "-W";
            for (const std::string& strWord : words[strName]) {
                strWant += " " + strWord;
            }
        }
        auto it = completion.valueReply.find(strName);
        // This has to stop the test, since the iterator is dereferenced next.
        ASSERT_NE(it, completion.valueReply.end()) << "no reply for the value of " << strName;
        std::string strHave = it->second;
        // Passing the script's words through a set puts them in the same sorted order as the
        // wanted ones, so "-W memo address" equals "-W address memo".
        if (strHave.rfind("-W ", 0) == 0) {
            const Words have = Split(strHave.substr(3), ' ');
            strHave = "-W";
            for (const std::string& strWord : have) {
                strHave += " " + strWord;
            }
        }
        EXPECT_EQ(strHave, strWant) << strName;
    }

    for (const CCommandRow& command : CommandRows()) {
        Words own;
        for (const COptionRow& row : OptionRows()) {
            if (Takes(row, command)) {
                own.insert(row.pszName);
            }
        }
        auto it = completion.commandOptions.find(command.pszName);
        // This command leaves the loop before the lookup's result is checked, so the script needs
        // no options line for it. If it ever gains an option of its own, the check below fails
        // first.
        if (command.nId == CmdConfig) {
            EXPECT_TRUE(own.empty());  // its words are completed on their own
            continue;
        }
        ASSERT_NE(it, completion.commandOptions.end()) << command.pszName;
        // The sets must be equal, so an option missing from the script fails as much as one too
        // many, including a global option repeated under a command.
        EXPECT_EQ(it->second, own) << command.pszName;
    }
}

}  // namespace
