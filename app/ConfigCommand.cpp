/*
 * Lists, reads and changes the settings kept in the command's database. One table, s_keys, drives
 * it all: a row ties the short name typed by the user to a section and key in the store, a
 * default, a help text and the function that checks a new value. A get or set is first matched
 * against that table, then the store is opened and its settings loaded into a map. Lookups and the
 * save both build the map's key with SectionAndKey, so a value is read back from the place it was
 * written to. A set hands the store a map holding just the changed setting.
 */
#include "app/ConfigCommand.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Commands.h"
#include "app/LanguageSetting.h"
#include "app/store/Store.h"
#include "app/terminal/TerminalText.h"
#include "resources/ResourceIds.h"

namespace {

// Checks a value for its setting. Returns TRUE with the value to store in
// strStored; FALSE with the reason in strError.
typedef BOOL (*ValueCheck)(const CString& strValue, CString& strStored, CString& strError);

struct CConfigKey {
    const char* pszName;
    UINT nSectionId;     // the section's string id, or 0 for the host's own section
    const char* pszKey;  // the key, or null to take it from nKeyId
    UINT nKeyId;
    const char* pszDefault;
    const char* pszHelp;
    // Must be set in every row: a set calls it without a null test.
    ValueCheck pfnCheck;
};

// Accepts an optional sign and digits, nothing else, and stores the number in one plain form:
// "+500" is stored as "500", and "-7" as "-1", since any negative number means no limit.
BOOL CheckRecordLimit(const CString& strValue, CString& strStored, CString& strError) {
    const char* psz = strValue.GetString();
    const char* pszDigits = *psz == '-' || *psz == '+' ? psz + 1 : psz;
    // The digits are checked by hand because strtoll alone would accept leading blanks and stop
    // quietly at trailing letters, reading "12x" as 12.
    bool bDigits = *pszDigits != '\0';
    for (const char* p = pszDigits; *p != '\0'; ++p) {
        bDigits = bDigits && *p >= '0' && *p <= '9';
    }
    errno = 0;
    char* pEnd = nullptr;
    const long long n = bDigits ? strtoll(psz, &pEnd, 10) : 0;
    // errno catches a number too long for long long; the comparison catches one that fits there
    // but not in an int, such as 3000000000.
    if (!bDigits || errno != 0 || n < INT_MIN || n > INT_MAX) {
        strError.Format("max-records takes a whole number (negative: no limit), not '%s'",
                        strValue.GetString());
        return FALSE;
    }
    strStored.Format("%lld", n < 0 ? -1LL : n);
    return TRUE;
}

BOOL CheckWaitSeconds(const CString& strValue, CString& strStored, CString& strError) {
    const char* psz = strValue.GetString();
    // Nine digits at most keep the value at 999999999 or less, which fits a 32-bit long, so strtol
    // below cannot overflow. The limit counts characters: ten are refused even if they are mostly
    // zeros. A sign is refused too.
    bool bDigits = *psz != '\0' && strValue.GetLength() <= 9;
    for (const char* p = psz; *p != '\0'; ++p) {
        bDigits = bDigits && *p >= '0' && *p <= '9';
    }
    if (!bDigits) {
        strError.Format("wait-seconds takes a number of seconds, 0 or more, not '%s'",
                        strValue.GetString());
        return FALSE;
    }
    // Printing the parsed number drops leading zeros: "007" is stored as "7".
    strStored.Format("%ld", strtol(psz, nullptr, 10));
    return TRUE;
}

// Compares text, not numbers, so "01" or "yes" is refused and the stored value is exactly "0" or
// "1".
BOOL CheckPrivate(const CString& strValue, CString& strStored, CString& strError) {
    if (strValue == "0" || strValue == "1") {
        strStored = strValue;
        return TRUE;
    }
    strError.Format(
        "private-records takes 1 (export private records) or 0 (leave them out), "
        "not '%s'",
        strValue.GetString());
    return FALSE;
}

BOOL CheckLanguageDir(const CString& strValue, CString& strStored, CString& strError) {
    if (strValue.IsEmpty()) {
        strStored.Empty();  // no folder: English
        return TRUE;
    }
    struct stat st;
    // stat follows symbolic links, so a link to a folder is accepted.
    if (stat(strValue, &st) != 0 || !S_ISDIR(st.st_mode)) {
        strError.Format("language-dir takes a folder (or \"\" for none); %s is not one",
                        strValue.GetString());
        return FALSE;
    }
    // Stored whole, so that the folder is found from wherever ferry runs.
    char* pszReal = realpath(strValue, nullptr);
    // If the path cannot be resolved, the value is stored as typed. With a null second argument
    // realpath allocates its result, which is freed below; free accepts null, so both cases share
    // that line.
    strStored = pszReal != nullptr ? pszReal : strValue.GetString();
    free(pszReal);
    return TRUE;
}

// The order here is the order of the list and of the names in the error for an unknown setting.
// The defaults are shown without passing through the check function, so write them in the form it
// would store.
const CConfigKey s_keys[] = {
    {kConfigMaxRecordsKey, 0, kMaxRecordsKey, 0, "10000",
     "the most records one table may hold; an import stops when it is reached (-1: no limit)",
     &CheckRecordLimit},
    {kWaitSecondsName, 0, kWaitSecondsKey, 0, "60",
     "how long a command waits for another ferry command that is saving, then gives up "
     "(--wait S wins)",
     &CheckWaitSeconds},
    {"private-records", IDS_PREFERENCES_SECTION, nullptr, IDS_PRIVATE_KEY, "1",
     "1: export private records too; 0: leave them out of exports", &CheckPrivate},
    {"language-dir", 0, kLanguageDirKey, 0, "",
     "the folder holding the language library FERRYLANG.lang (FERRY_LANG_DIR, when set, "
     "wins); empty: English",
     &CheckLanguageDir},
};

// Id 0 stands for "no resource" and goes straight to the fallback, as does a string that cannot be
// loaded.
CString LoadText(UINT nId, const char* pszFallback) {
    CString str;
    if (nId == 0 || !str.LoadString(nId)) {
        str = pszFallback;
    }
    return str;
}

// Builds the pair under which the settings map holds a value. "private-records" takes both halves
// from string resources; the other rows have section id 0 and a fixed key, and so land in the
// host's own section.
std::pair<CString, CString> SectionAndKey(const CConfigKey& key) {
    return {LoadText(key.nSectionId, kStoreSettingsSection),
            key.pszKey != nullptr ? CString(key.pszKey) : LoadText(key.nKeyId, "")};
}

// The match is exact, case included. The pointer leads into the static table and stays valid for
// the whole run.
const CConfigKey* FindKey(const CString& strName) {
    for (const CConfigKey& key : s_keys) {
        if (strName == key.pszName) {
            return &key;
        }
    }
    return nullptr;
}

CString KnownKeys() {
    CString str;
    for (const CConfigKey& key : s_keys) {
        str += str.IsEmpty() ? "" : ", ";
        str += key.pszName;
    }
    return str;
}

// The store opened on the command's database with its settings loaded,
// inside a read transaction unless bWrite (the save takes the write lock).
// Returns ExitOK or reports why.
int OpenSettings(const CGlobalRequest& global, bool bWrite, CStore& store, CSettingsMap& settings) {
    const bool bDefault = !global.bDatabaseGiven;
    const CString strPath = bDefault ? CStore::DefaultPath() : global.strDatabase;
    if (strPath.IsEmpty()) {
        ReportError(bDefault ? "no home folder for the default database; give --db PATH"
                             : "--db needs a path");
        return ExitUsage;
    }
    // A negative number means that no wait was given on the command line, so the store keeps its
    // own. It must be set before Open for the opening to observe it.
    if (global.nWaitSeconds >= 0) {
        store.SetWaitSeconds(global.nWaitSeconds);
    }
    CString strError;
    // The order matters: open, begin the read, then load inside it. The first step that fails ends
    // the chain, and strError holds that step's reason.
    if (store.Open(strPath, bDefault, strError) != StoreOK ||
        store.BeginRead(strError) != StoreOK || store.LoadSettings(settings, strError) != StoreOK) {
        ReportError(strError);
        return ExitFailed;
    }
    if (bWrite) {
        store.EndRead();  // the save takes the write lock afresh
    }
    return ExitOK;
}

// Gives the stored value or else the default. pbStored tells the two apart even when the texts are
// equal, as when someone has stored "10000" for the record limit.
CString ValueOf(const CSettingsMap& settings, const CConfigKey& key, bool* pbStored = nullptr) {
    auto it = settings.find(SectionAndKey(key));
    if (pbStored != nullptr) {
        *pbStored = it != settings.end();
    }
    return it != settings.end() ? it->second : CString(key.pszDefault);
}

// The setting a get or set names, and for a set the value to store. Returns
// ExitOK, or reports why and returns ExitUsage.
int CheckKeyAndValue(const CConfigRequest& request, const CConfigKey*& pKey, CString& strStored) {
    pKey = FindKey(request.strKey);
    if (pKey == nullptr) {
        CString strReason;
        strReason.Format("there is no setting '%s'; the settings are: %s",
                         request.strKey.GetString(), KnownKeys().GetString());
        ReportError(strReason);
        return ExitUsage;
    }
    CString strError;
    // The value is checked for a set only; a get leaves strStored empty.
    if (request.nAction == ConfigSet && !pKey->pfnCheck(request.strValue, strStored, strError)) {
        ReportError(strError);
        return ExitUsage;
    }
    return ExitOK;
}

// A line holds the name, the value, and the section and key with the help text, separated by tabs;
// "(default)" marks a value that is not stored.
int ListSettings(const CSettingsMap& settings) {
    for (const CConfigKey& key : s_keys) {
        bool bStored = false;
        const CString strValue = ValueOf(settings, key, &bStored);
        const auto names = SectionAndKey(key);
        // A stored value is whatever was set (a folder's name, or bytes the
        // sqlite3 shell wrote): shown as a file name is.
        printf("%s\t%s%s\t%s/%s: %s\n", key.pszName, FileNameToTerminal(strValue).GetString(),
               bStored ? "" : " (default)", names.first.GetString(), names.second.GetString(),
               key.pszHelp);
    }
    return fflush(stdout) == 0 ? ExitOK : ExitFailed;
}

}  // namespace

int RunConfig(const CConfigRequest& request) {
    const CConfigKey* pKey = nullptr;
    CString strStored;
    // The name and value are checked before the store is opened, so a mistyped setting is refused
    // without creating or locking a database. A list names no setting and leaves pKey null.
    if (request.nAction != ConfigList) {
        const int nCheck = CheckKeyAndValue(request, pKey, strStored);
        if (nCheck != ExitOK) {
            return nCheck;
        }
    }
    CStore store;
    CSettingsMap settings;
    const int nOpen = OpenSettings(request.global, request.nAction == ConfigSet, store, settings);
    if (nOpen != ExitOK) {
        return nOpen;
    }
    // Must return before the code below, which dereferences pKey.
    if (request.nAction == ConfigList) {
        return ListSettings(settings);
    }
    if (request.nAction == ConfigGet) {
        printf("%s\n", FileNameToTerminal(ValueOf(settings, *pKey)).GetString());
        return fflush(stdout) == 0 ? ExitOK : ExitFailed;
    }
    CSettingsMap changed;
    // Only this setting goes to the save, not the loaded map, so values read a moment ago are not
    // written back with it.
    changed[SectionAndKey(*pKey)] = strStored;
    CString strError;
    if (store.SaveChanges(nullptr, nullptr, changed, strError) != StoreOK) {
        ReportError(strError);
        return ExitFailed;
    }
    return ExitOK;
}
