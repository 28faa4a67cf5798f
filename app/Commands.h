// The jobs of the ferry command: types, import, export, list, check and
// config (ConfigCommand.h).
//
// Main.cpp parses the command line into a CCommandArgs and calls one Run
// function; each returns the process's exit status and has written its
// one-line reason to stderr when it fails. Results go to stdout, messages of
// the module, notices and progress to stderr (app/terminal/Progress.h); --quiet
// leaves errors only. One thread.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/base/CString.h"

// Exit statuses.
enum ExitStatus {
    ExitOK = 0,
    ExitFailed = 1,  // nothing was changed
    ExitUsage = 2,   // the command line is wrong
    ExitPartial =
        3,  // the import stopped early (table full, split declined); what it added is saved
};

struct CCommandArgs {
    CString strCommand;
    std::vector<CString> positionals;
    std::map<std::string, CString> values;  // "--table" -> "memo"
    std::set<std::string> flags;            // "--yes"

    bool HasValue(const char* pszName) const { return values.count(pszName) != 0; }
    bool HasFlag(const char* pszName) const { return flags.count(pszName) != 0; }
    CString GetValue(const char* pszName, const char* pszDefault = "") const {
        auto it = values.find(pszName);
        return it != values.end() ? it->second : CString(pszDefault);
    }
};

int RunTypes(const CCommandArgs& args);
int RunImport(const CCommandArgs& args);
int RunExport(const CCommandArgs& args);
int RunList(const CCommandArgs& args);
int RunCheck(const CCommandArgs& args);
int RunImports(const CCommandArgs& args);
int RunUndo(const CCommandArgs& args);

// TRUE when the command has a subcommand of this name ("undo").
bool IsFerryCommand(const char* pszName);

// Writes "ferry: " and the reason, on one line, to stderr.
void ReportError(const char* pszReason);
// The extension of the file's name (after its last dot, without it), or
// empty when the name has none or only begins with a dot.
CString FileExtension(const CString& strPath);
// "record" or "records" for the address table (bAddress), "memo" or
// "memos" for the memo table, as nCount asks.
const char* CountedNoun(bool bAddress, int nCount);
