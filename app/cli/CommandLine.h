// CCommandLine: the ferry command's words sorted by the option table
// (app/cli/OptionTable.h): which command, its arguments, the options' values
// and the flags given. ParseCommandLine checks only the form: known options,
// a value where one is needed and none where not, no option twice, the
// number of arguments and the pairs that exclude each other; what the values
// mean the request structs decide (app/cli/Requests.h).
//
// Plain values; nothing is printed or run here, so tests build and check
// command lines without running the command. One thread.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/cli/OptionTable.h"
#include "platform/base/CString.h"

struct CCommandLine {
    const CCommandRow* pCommand = nullptr;  // null: no command was named
    std::vector<CString> positionals;       // the arguments after the command
    std::map<std::string, CString> values;  // "--table" -> "memo"
    std::set<std::string> flags;            // "--yes"

    bool HasValue(const char* pszName) const { return values.count(pszName) != 0; }
    bool HasFlag(const char* pszName) const { return flags.count(pszName) != 0; }
    CString GetValue(const char* pszName, const char* pszDefault = "") const {
        auto it = values.find(pszName);
        return it != values.end() ? it->second : CString(pszDefault);
    }
};

enum ParseOutcome : int {
    ParseRun,        // line names a command to run
    ParseHelp,       // --help: show the command's help (or the global one)
    ParseVersion,    // --version: show the version
    ParseNoCommand,  // nothing to run: the global help goes to stderr
    ParseWrong,      // strError says what is wrong (exit status 2)
};

// Whether a file dialog can ask for the FILE an import or export leaves out;
// asked only when one is left out. Null: never.
using FileDialogCheck = bool (*)(const CCommandLine& line);

// Parses the words after the program's name. Returns ParseWrong with the
// reason in strError (ending in where to look: "(see 'ferry import --help')");
// else the outcome, with what was parsed in line.
ParseOutcome ParseCommandLine(const std::vector<std::string>& words, CCommandLine& line,
                              CString& strError, FileDialogCheck pfnCanAsk = nullptr);
