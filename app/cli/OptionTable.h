// The ferry command's vocabulary in one place: its commands and every option
// with the commands that take it, the value it takes (and the words that
// value may be), and its line in the help.
//
// The parser (app/cli/CommandLine.h), the request structs (app/cli/Requests.h),
// each command's --help and so the man page (cmake/ManCommands.cmake runs
// --help), read these tables; tests/app/cli/OptionTableTest.cpp holds the bash
// completion (app/ferry-completion.bash) to them. An option name may have
// several rows when it means different things to different commands
// (--header is a word for import and a flag for export); the rows of one
// name never share a command. Constant data; any thread.
#pragma once

#include <span>
#include <string>

#include "platform/base/CString.h"

enum CommandId : int {
    CmdTypes,
    CmdImport,
    CmdExport,
    CmdList,
    CmdCheck,
    CmdImports,
    CmdUndo,
    CmdConfig,
    CmdGui,
};

// A set of commands, one bit a CommandId.
using CommandMask = unsigned;
constexpr CommandMask CommandBit(CommandId nId) {
    return 1u << static_cast<unsigned>(nId);
}
// The options every command takes (--db, --user, ...).
inline constexpr CommandMask kEveryCommand = ~0u;

// What an option's value is.
enum ValueKind : int {
    ValueNone,    // a flag: no value
    ValueWord,    // one of the row's words
    ValueWordOr,  // one of the row's words, or any other text (a category name)
    ValueText,    // any text: a number, a list, an order
    ValueFile,    // a file's name
    ValueFolder,  // a folder's name
};

// One word an option's value may be, and the code it stands for.
struct CValueWord {
    const char* pszWord;
    int nCode;
    bool bListed = true;  // false: an alias that help and completion leave out ("utf8")
};

struct COptionRow {
    const char* pszName;    // "--table"
    CommandMask nCommands;  // the commands that take it, or kEveryCommand
    ValueKind nKind;
    const char* pszValue;  // the value's name in the help ("TABLE"); null for a flag
    std::span<const CValueWord> words;
    bool bCaseless;  // the words match without regard to case
    // The description in the help: lines joined by '\n', without the name
    // column; null when the row before describes this one too (--no).
    const char* pszHelp;
    const char* pszHelpName = nullptr;  // the name column instead of "NAME VALUE", or null
};

struct CCommandRow {
    CommandId nId;
    const char* pszName;
    const char* pszSummary;  // its line in 'ferry --help'
    int nMinFiles;           // arguments after the command that are not options
    int nMaxFiles;
    bool bFileDialog;         // on the desktop a file dialog asks for the FILE left out
    int nHelpColumn;          // where the options' descriptions begin in its --help
    const char* pszSynopsis;  // its --help up to the options
    const char* pszEpilogue;  // its --help after the options
};

std::span<const COptionRow> OptionRows();
std::span<const CCommandRow> CommandRows();

// The command of that name, or null.
const CCommandRow* FindCommand(const std::string& strName);
// The row of the option of that name that the command takes, its own or one
// of every command's; with pCommand null, only the options of every command.
// Null when there is none.
const COptionRow* FindOption(const std::string& strName, const CCommandRow* pCommand);

// The code of strValue among the row's words. Returns TRUE and sets nCode;
// FALSE when the value is none of them.
BOOL FindWord(const COptionRow& row, const CString& strValue, int& nCode);
// "OPTION takes w1, w2 or w3", the listed words of the row.
CString TakesWords(const COptionRow& row);

// 'ferry --help', and 'ferry COMMAND --help'.
CString GlobalHelp();
CString CommandHelp(const CCommandRow& command);
