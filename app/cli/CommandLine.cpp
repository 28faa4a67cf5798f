/*
 * Turns the words of a command line into a CCommandLine and one outcome. ParseCommandLine walks
 * the words once, handing plain words to TakeArgument and options to TakeOption, which looks them
 * up in the option table for the command found so far. CheckTheWhole then judges what needs the
 * complete line. Errors pass through Wrong, which adds where to look for help, and the first one
 * ends the parsing.
 */
#include "app/cli/CommandLine.h"

namespace {

// Returns ParseWrong so that callers can report and return in one statement. The command's own
// help is named once a command is known.
ParseOutcome Wrong(const CCommandRow* pCommand, const CString& strReason, CString& strError) {
    if (pCommand != nullptr) {
        strError.Format("%s (see 'ferry %s --help')", strReason.GetString(), pCommand->pszName);
    } else {
        strError.Format("%s (see 'ferry --help')", strReason.GetString());
    }
    return ParseWrong;
}

// pszFormat must hold exactly one %s, which receives strName.
ParseOutcome WrongOption(const CCommandRow* pCommand, const char* pszFormat,
                         const std::string& strName, CString& strError) {
    CString strReason;
    strReason.Format(pszFormat, strName.c_str());
    return Wrong(pCommand, strReason, strError);
}

// A word that is no option: the command, or one of its arguments.
ParseOutcome TakeArgument(const std::string& strWord, CCommandLine& line, CString& strError) {
    if (line.pCommand != nullptr) {
        line.positionals.emplace_back(strWord.c_str());
        return ParseRun;
    }
    line.pCommand = FindCommand(strWord);
    if (line.pCommand == nullptr) {
        return WrongOption(nullptr, "unknown command '%s'", strWord, strError);
    }
    return ParseRun;
}

// An option of the line's command, or of every command, with its value:
// the one after "=" (bHasValue), else the next word, which i then passes.
ParseOutcome TakeOption(const std::vector<std::string>& words, size_t& i,
                        const std::string& strName, bool bHasValue, std::string strValue,
                        CCommandLine& line, CString& strError) {
    // Before the command's word pCommand is null, so an option of one command is unknown there:
    // "ferry --table memo list" fails, "ferry list --table memo" works.
    const COptionRow* pRow = FindOption(strName, line.pCommand);
    if (pRow == nullptr) {
        return WrongOption(line.pCommand, "unknown option %s", strName, strError);
    }
    if (pRow->nKind == ValueNone) {
        if (bHasValue) {
            return WrongOption(line.pCommand, "option %s takes no value", strName, strError);
        }
        // A set, so repeating a flag does no harm, unlike repeating a value.
        line.flags.insert(strName);
        return ParseRun;
    }
    if (!bHasValue) {
        if (i + 1 >= words.size()) {
            return WrongOption(line.pCommand, "option %s needs a value", strName, strError);
        }
        // The next word is taken whatever it looks like, even with leading dashes. Moving i keeps
        // the caller from reading it again.
        strValue = words[++i];
    }
    // emplace keeps the first value and reports the second.
    if (!line.values.emplace(strName, CString(strValue.c_str())).second) {
        return WrongOption(line.pCommand, "option %s is given twice", strName, strError);
    }
    return ParseRun;
}

// What the words say as a whole, once each has been read.
ParseOutcome CheckTheWhole(const CCommandLine& line, CString& strError, FileDialogCheck pfnCanAsk) {
    const CCommandRow* pCommand = line.pCommand;
    if (line.HasFlag("--gui") && line.HasFlag("--no-gui")) {
        return Wrong(pCommand, "--gui and --no-gui exclude each other", strError);
    }
    const int nFiles = static_cast<int>(line.positionals.size());
    // pfnCanAsk is called last, and only when a file is missing from a command that has a file
    // dialog.
    if (nFiles < pCommand->nMinFiles &&
        !(pCommand->bFileDialog && pfnCanAsk != nullptr && pfnCanAsk(line))) {
        return Wrong(pCommand, "no FILE given", strError);
    }
    if (nFiles > pCommand->nMaxFiles) {
        CString strReason;
        // Index nMaxFiles is the first surplus word: "import a b" allows one, so 'b' is named.
        strReason.Format("unexpected argument '%s'",
                         line.positionals[pCommand->nMaxFiles].GetString());
        return Wrong(pCommand, strReason, strError);
    }
    if (line.HasFlag("--yes") && line.HasFlag("--no")) {
        return Wrong(pCommand, "--yes and --no exclude each other", strError);
    }
    if (line.HasFlag("--quiet") && line.HasFlag("--progress")) {
        return Wrong(pCommand, "--quiet and --progress exclude each other", strError);
    }
    return ParseRun;
}

}  // namespace

ParseOutcome ParseCommandLine(const std::vector<std::string>& words, CCommandLine& line,
                              CString& strError, FileDialogCheck pfnCanAsk) {
    line = CCommandLine();
    bool bHelp = false;
    bool bEndOfOptions = false;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string strName = words[i];
        if (strName == "--" && !bEndOfOptions) {
            bEndOfOptions = true;
            continue;
        }
        // A lone "-", "-x" and everything after the first "--" count as arguments.
        if (bEndOfOptions || strName.size() < 2 || strName.compare(0, 2, "--") != 0 ||
            strName == "--") {
            if (TakeArgument(strName, line, strError) != ParseRun) {
                return ParseWrong;
            }
            continue;
        }
        std::string strValue;
        // Splits at the first "=", so the value may hold more of them.
        const size_t nEquals = strName.find('=');
        const bool bHasValue = nEquals != std::string::npos;
        if (bHasValue) {
            strValue = strName.substr(nEquals + 1);
            strName.resize(nEquals);
        }
        if (strName == "--help") {
            bHelp = true;  // the rest is still checked
            continue;
        }
        if (strName == "--version") {
            // Returns at once; later words are not checked.
            return ParseVersion;
        }
        if (TakeOption(words, i, strName, bHasValue, strValue, line, strError) != ParseRun) {
            return ParseWrong;
        }
    }
    // Comes before the checks of the whole line, so "ferry import --help" needs no FILE.
    if (bHelp) {
        return ParseHelp;
    }
    if (line.pCommand == nullptr) {
        return ParseNoCommand;
    }
    return CheckTheWhole(line, strError, pfnCanAsk);
}
