/*
 * Turns a parsed command line into the request struct of the command that was typed. The Take
 * helpers read one option apiece, or a small group, and write to their outputs only what was
 * given, so the defaults a builder sets beforehand survive. A Build function starts from a fresh
 * request, fills the global options first and then its own. On a bad value it returns FALSE with
 * the message in strError, and the request may by then be partly filled, so callers must not use
 * it.
 */
#include "app/cli/Requests.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>

#include "catalogue/FileTypes.h"
#include "host/RecTableTypes.h"
#include "importui/FieldOrder.h"
#include "importui/FieldPlacement.h"
#include "platform/base/CodePage.h"
#include "platform/text/Charsets.h"
#include "textio/CharSet.h"
#include "vcard/VCardTypes.h"

namespace {

// When the option is given: its word's code in nCode and TRUE in *pbGiven;
// FALSE with "--x takes a, b or c" (and the value, with bSayValue) when the
// value is none of the row's words.
BOOL TakeWord(const CCommandLine& line, const char* pszName, int& nCode, bool* pbGiven,
              CString& strError, bool bSayValue = false) {
    const bool bGiven = line.HasValue(pszName);
    // Set before the value is checked, so it is TRUE even when the word turns out to be wrong.
    // Callers with no use for it pass null.
    if (pbGiven != nullptr) {
        *pbGiven = bGiven;
    }
    // nCode is left alone here, which is how the caller's initial value becomes the default.
    if (!bGiven) {
        return TRUE;
    }
    // The row depends on the command as well as the name, since one option name may have different
    // words for different commands.
    const COptionRow* pRow = FindOption(pszName, line.pCommand);
    const CString strValue = line.GetValue(pszName);
    if (pRow != nullptr && FindWord(*pRow, strValue, nCode)) {
        return TRUE;
    }
    strError = pRow != nullptr ? TakesWords(*pRow) : CString(pszName);
    if (bSayValue) {
        strError += ", not '" + strValue + "'";
    }
    return FALSE;
}

// --charset: one of the row's words, or any set ICU knows by name, which
// stands for a word where it is that word's set. nCharSet gets the code
// (CharSetNamed for another set, its standard name in strName).
BOOL TakeCharSet(const CCommandLine& line, int& nCharSet, CString& strName, bool& bGiven,
                 CString& strError) {
    bGiven = line.HasValue("--charset");
    if (!bGiven) {
        return TRUE;
    }
    const COptionRow* pRow = FindOption("--charset", line.pCommand);
    const CString strValue = line.GetValue("--charset");
    // The row's own words are tried first, so a word keeps its meaning for this command even if
    // ICU knows a set by the same name. strName is not touched on this path; only the code tells
    // the set.
    if (pRow != nullptr && FindWord(*pRow, strValue, nCharSet)) {
        return TRUE;
    }
    // Reduces the many aliases of a set to one standard name, so that the table below needs a
    // single spelling for each set. An empty result means the name is unknown.
    const std::string strStandard = StandardCharsetName(strValue);
    if (strStandard.empty()) {
        strError = pRow != nullptr ? TakesWords(*pRow) : CString("--charset");
        strError += " or a character set's name, not '" + strValue + "'";  // one ICU knows
        return FALSE;
    }
    struct CSetWord {
        const char* pszStandard;
        int nCharSet;
    };
    static const CSetWord s_sets[] = {{"windows-1252", CharSetANSI},
                                      {"IBM850", CharSetDOS},
                                      {"macintosh", CharSetMac},
                                      {"UTF-8", CharSetUTF8}};
    for (const CSetWord& set : s_sets) {
        if (strStandard == set.pszStandard) {
            // -1 marks "no such word for this command", so the codes of these words must not be
            // negative.
            int nWord = -1;
            // Only where the command takes that word (export has no dos).
            for (const CValueWord& word : pRow->words) {
                // Several words may share a code, as an alias does; whichever matches last, the
                // code is the same.
                nWord = word.nCode == set.nCharSet ? word.nCode : nWord;
            }
            if (nWord >= 0) {
                nCharSet = nWord;
                return TRUE;
            }
        }
    }
    // No word of this command stands for the set, so the name itself has to carry the choice. For
    // example, IBM850 ends here for a command whose row has no word with the code CharSetDOS.
    nCharSet = CharSetNamed;
    strName = strStandard.c_str();
    return TRUE;
}

// bAddress is both the default and the result: its incoming value is turned into a code, which
// TakeWord replaces only when --table is given. Any code but 0 means the address table.
BOOL TakeTable(const CCommandLine& line, bool& bAddress, bool* pbGiven, CString& strError) {
    int nCode = bAddress ? 1 : 0;
    if (!TakeWord(line, "--table", nCode, pbGiven, strError)) {
        return FALSE;
    }
    bAddress = nCode != 0;
    return TRUE;
}

// The value of a number option, 0 to nMax, when given.
BOOL TakeNumber(const CCommandLine& line, const char* pszName, long nMax, const char* pszWhat,
                long& nValue, CString& strError) {
    if (!line.HasValue(pszName)) {
        return TRUE;
    }
    const CString strValue = line.GetValue(pszName);
    char* pEnd = nullptr;
    // strtol sets errno on overflow but never clears it, so a value left from an earlier call
    // would make a good number look bad.
    errno = 0;
    const long n = strtol(strValue, &pEnd, 10);
    // The empty text needs its own test, because strtol then stops at once on the closing '\0' and
    // looks successful. "12x" stops at the x and is refused; "-1" parses but falls below 0.
    if (strValue.IsEmpty() || *pEnd != '\0' || errno != 0 || n < 0 || n > nMax) {
        strError.Format("%s takes %s, 0 or more, not '%s'", pszName, pszWhat, strValue.GetString());
        return FALSE;
    }
    nValue = n;
    return TRUE;
}

CString FileArgument(const CCommandLine& line) {
    return line.positionals.empty() ? CString() : line.positionals[0];
}

// strValue keeps what it held when the option is absent; bGiven is always written.
void TakeText(const CCommandLine& line, const char* pszName, bool& bGiven, CString& strValue) {
    bGiven = line.HasValue(pszName);
    if (bGiven) {
        strValue = line.GetValue(pszName);
    }
}

// One flag covers the three options: any of them makes the server settings count as given.
void TakeServer(const CCommandLine& line, CServerRequest& server) {
    bool bBook = false;
    bool bNetrc = false;
    bool bCa = false;
    TakeText(line, "--addressbook", bBook, server.strAddressBook);
    TakeText(line, "--netrc-file", bNetrc, server.strNetrcFile);
    TakeText(line, "--ca-file", bCa, server.strCaFile);
    server.bGiven = bBook || bNetrc || bCa;
}

}  // namespace

BOOL BuildGlobalRequest(const CCommandLine& line, CGlobalRequest& request, CString& strError) {
    request = CGlobalRequest();
    request.bDatabaseGiven = line.HasValue("--db");
    request.strDatabase = line.GetValue("--db");
    // TakeNumber writes a long, so the struct's defaults pass through these two locals and come
    // back below.
    long nUser = request.nUser;
    long nWait = request.nWaitSeconds;
    // The upper limits make the narrowing casts below lossless: a user number fits int32_t, and a
    // year of seconds, 31536000, fits an int.
    if (!TakeNumber(line, "--user", INT32_MAX, "a user number", nUser, strError) ||
        !TakeNumber(line, "--wait", 86400L * 365, "a number of seconds", nWait, strError)) {
        return FALSE;
    }
    request.nUser = static_cast<int32_t>(nUser);
    request.nWaitSeconds = static_cast<int>(nWait);
    request.bQuiet = line.HasFlag("--quiet");
    request.bProgress = line.HasFlag("--progress");
    request.bGui = line.HasFlag("--gui");
    request.bNoGui = line.HasFlag("--no-gui");
    return TRUE;
}

BOOL BuildTypesRequest(const CCommandLine& line, CTypesRequest& request, CString& strError) {
    request = CTypesRequest();
    // The default when --app is absent; it must be set before TakeWord runs.
    request.nAppMask = AppMaskAddress;
    if (!BuildGlobalRequest(line, request.global, strError) ||
        !TakeWord(line, "--app", request.nAppMask, nullptr, strError, true)) {
        return FALSE;
    }
    request.bExport = line.HasFlag("--export");
    TakeText(line, "--templates", request.bTemplatesGiven, request.strTemplates);
    CString& strDir = request.strTemplates;
    // "/srv/t//" becomes "/srv/t", while "/" alone stays, because stripping it would leave no
    // folder at all.
    while (strDir.GetLength() > 1 && strDir[strDir.GetLength() - 1] == '/') {
        strDir = strDir.Left(strDir.GetLength() - 1);  // the catalogue adds the separator
    }
    if (request.bTemplatesGiven && strDir.IsEmpty()) {
        strError = "--templates needs a folder";
        return FALSE;
    }
    return TRUE;
}

// The checks run in one chain that stops at the first failure, so strError describes the first bad
// option in this order.
BOOL BuildImportRequest(const CCommandLine& line, CImportRequest& request, CString& strError) {
    request = CImportRequest();
    CImportRequest& r = request;
    // TakeWord fills an int, so the policy and the separator are read into locals and cast once
    // the chain has succeeded.
    int nDuplicates = DupAdd;
    int nSeparator = 0;
    if (!BuildGlobalRequest(line, r.global, strError) ||
        !TakeTable(line, r.bAddress, &r.bTableGiven, strError) ||
        !TakeWord(line, "--type", r.nFormat, &r.bTypeGiven, strError) ||
        !TakeCharSet(line, r.nCharSet, r.strCharSetName, r.bCharSetGiven, strError) ||
        !TakeWord(line, "--header", r.nHeader, &r.bHeaderGiven, strError) ||
        !TakeWord(line, "--duplicates", nDuplicates, &r.bDuplicatesGiven, strError) ||
        !TakeWord(line, "--separator", nSeparator, &r.bSeparatorGiven, strError)) {
        return FALSE;
    }
    r.nDuplicates = static_cast<DupPolicy>(nDuplicates);
    r.chSeparator = static_cast<char>(nSeparator);
    r.strFile = FileArgument(line);
    TakeText(line, "--template", r.bTemplateGiven, r.strTemplate);
    TakeText(line, "--category", r.bCategoryGiven, r.strCategory);
    TakeText(line, "--order", r.bOrderGiven, r.strOrder);
    // Only the form of the order is checked here, with no file opened, so a mistyped --order fails
    // early.
    if (r.bOrderGiven && !CheckOrderSyntax(r.strOrder, strError)) {
        return FALSE;
    }
    r.bDryRun = line.HasFlag("--dry-run");
    r.bYes = line.HasFlag("--yes");
    r.bNo = line.HasFlag("--no");
    r.bStrict = line.HasFlag("--strict");
    r.bNewCategories = line.HasFlag("--new-categories");
    TakeServer(line, r.server);
    return TRUE;
}

BOOL BuildExportRequest(const CCommandLine& line, CExportRequest& request, CString& strError) {
    request = CExportRequest();
    CExportRequest& r = request;
    int nCharSet = CharSetANSI;
    if (!BuildGlobalRequest(line, r.global, strError) ||
        !TakeTable(line, r.bAddress, &r.bTableGiven, strError) ||
        !TakeWord(line, "--type", r.nFormat, &r.bTypeGiven, strError) ||
        !TakeWord(line, "--vcard", r.nVCardVersion, &r.bVCardGiven, strError) ||
        !TakeCharSet(line, nCharSet, r.strCharSetName, r.bCharSetGiven, strError)) {
        return FALSE;
    }
    // A set that came by name matches neither branch and keeps the standard name that TakeCharSet
    // stored.
    if (!r.bCharSetGiven) {
        r.strCharSetName.Empty();  // the text as it is stored
    } else if (nCharSet == CharSetUTF8) {
        r.strCharSetName = "UTF-8";
    } else if (nCharSet == CharSetANSI) {
        // The old bytes: Windows-1252, which under that page is the text as it is.
        r.strCharSetName = "windows-1252";
    }
    // Asking for the set the text is already stored in is the same as asking for no conversion, so
    // both end as an empty name.
    if (r.strCharSetName == AnsiCodePageCharsetName().c_str()) {
        r.strCharSetName.Empty();
    }
    // The second half is needed because the step above empties "UTF-8" when the stored text is
    // UTF-8 itself; --charset with UTF-8 still yields TRUE then.
    r.bUtf8 = r.strCharSetName == "UTF-8" || (r.strCharSetName.IsEmpty() && IsUtf8AnsiPage());
    r.strFile = FileArgument(line);
    TakeText(line, "--fields", r.bFieldsGiven, r.strFields);
    TakeText(line, "--selected", r.bSelectedGiven, r.strSelected);
    TakeText(line, "--category", r.bCategoryGiven, r.strCategory);
    r.bByteOrderMark = line.HasFlag("--bom");
    r.bHeader = line.HasFlag("--header");
    TakeServer(line, r.server);
    return TRUE;
}

// Whether --table was given is not recorded, hence the null; the request only holds the table that
// results.
BOOL BuildListRequest(const CCommandLine& line, CListRequest& request, CString& strError) {
    request = CListRequest();
    if (!BuildGlobalRequest(line, request.global, strError) ||
        !TakeTable(line, request.bAddress, nullptr, strError)) {
        return FALSE;
    }
    request.bTsv = line.HasFlag("--tsv");
    return TRUE;
}

// For commands that have no options of their own to read: the global ones are the whole request.
BOOL BuildSessionRequest(const CCommandLine& line, CSessionRequest& request, CString& strError) {
    request = CSessionRequest();
    return BuildGlobalRequest(line, request.global, strError);
}

BOOL BuildUndoRequest(const CCommandLine& line, CUndoRequest& request, CString& strError) {
    request = CUndoRequest();
    if (!BuildGlobalRequest(line, request.global, strError)) {
        return FALSE;
    }
    // Without an argument nId keeps the struct's default, which tells this case from a given Id,
    // as a given one must be above 0.
    if (line.positionals.empty()) {
        return TRUE;
    }
    const CString& strId = line.positionals[0];
    char* pEnd = nullptr;
    errno = 0;
    const long long n = strtoll(strId, &pEnd, 10);
    // Unlike TakeNumber this refuses 0 too. A number too large for long long is caught through
    // errno.
    if (strId.IsEmpty() || *pEnd != '\0' || errno != 0 || n <= 0) {
        strError.Format("undo takes the Id of an import ('ferry imports' lists them), not '%s'",
                        strId.GetString());
        return FALSE;
    }
    request.nId = n;
    return TRUE;
}

BOOL BuildConfigRequest(const CCommandLine& line, CConfigRequest& request, CString& strError) {
    request = CConfigRequest();
    if (!BuildGlobalRequest(line, request.global, strError)) {
        return FALSE;
    }
    const std::vector<CString>& words = line.positionals;
    const CString strAction = words.empty() ? CString("list") : words[0];
    if (strAction != "list" && strAction != "get" && strAction != "set") {
        strError.Format(
            "config takes list, get KEY or set KEY VALUE, not '%s' (see 'ferry config --help')",
            strAction.GetString());
        return FALSE;
    }
    request.nAction = strAction == "list" ? ConfigList : strAction == "get" ? ConfigGet : ConfigSet;
    // Counts the action word itself: list is 1 word, get KEY 2, set KEY VALUE 3. This relies on
    // ConfigList, ConfigGet and ConfigSet being 0, 1 and 2, so their order must not change.
    const size_t nWanted = static_cast<size_t>(request.nAction) + 1;
    // A bare "config" has no words although list wants one, so the empty case is let through.
    if (!words.empty() && words.size() != nWanted) {
        strError = request.nAction == ConfigSet
                       ? "config set takes a KEY and a VALUE (see 'ferry config --help')"
                   : request.nAction == ConfigGet
                       ? "config get takes one KEY (see 'ferry config --help')"
                       : "config list takes nothing more (see 'ferry config --help')";
        return FALSE;
    }
    // The count check above guarantees that these indexes exist.
    if (nWanted >= 2) {
        request.strKey = words[1];
    }
    if (nWanted == 3) {
        request.strValue = words[2];
    }
    return TRUE;
}

// Checks the items from left to right and reports the first bad one, numbered from 1. Whether a
// column exists in the actual file is not tested here.
BOOL CheckOrderSyntax(const CString& strOrder, CString& strError) {
    const std::vector<CString> items = SplitFieldOrder(strOrder);
    if (items.empty()) {
        strError = "bad --order: it holds no COLUMN,SKIP item";
        return FALSE;
    }
    std::set<int> columns;
    for (size_t i = 0; i < items.size(); ++i) {
        int nColumn = 0;
        int nSkip = 0;
        int nEnd = 0;
        bool bGood = ParseFieldOrderItem(items[i], nColumn, nSkip, &nEnd) != FALSE;
        // nEnd is where the parser stopped; only blanks and tabs may follow. "2,0 " passes and
        // "2,0x" does not.
        for (int k = nEnd; bGood && k < items[i].GetLength(); ++k) {
            bGood = items[i][k] == ' ' || items[i][k] == '\t';
        }
        if (!bGood) {
            strError.Format("bad --order: item %d, '%s', is not COLUMN,SKIP",
                            static_cast<int>(i + 1), items[i].GetString());
            return FALSE;
        }
        if (nColumn < 0 || nColumn >= kFieldPlacementMaxRows) {
            strError.Format("bad --order: item %d gives the column %d; columns run from 0 to %d",
                            static_cast<int>(i + 1), nColumn, kFieldPlacementMaxRows - 1);
            return FALSE;
        }
        if (nSkip != 0 && nSkip != 1) {
            strError.Format(
                "bad --order: item %d gives the skip flag %d; it is 0 (import) or 1 (skip)",
                static_cast<int>(i + 1), nSkip);
            return FALSE;
        }
        // insert reports false in second when the column is already there. Skipped items count as
        // well, so "3,1" and "3,0" in one order clash.
        if (!columns.insert(nColumn).second) {
            strError.Format("bad --order: column %d is given to two fields", nColumn);
            return FALSE;
        }
    }
    return TRUE;
}
