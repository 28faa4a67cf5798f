#include "app/LanguageSetting.h"

#include <sys/stat.h>

#include <cstdlib>

#include "app/CommandSupport.h"
#include "host/LanguageLibrary.h"
#include "module/ModuleEntry.h"

void ApplyLanguageSetting(const CSettingsMap& settings) {
    const char* pszEnv = getenv("FERRY_LANG_DIR");
    if (pszEnv != nullptr && *pszEnv != '\0') {
        return;  // the environment wins
    }
    auto it = settings.find({CString(kStoreSettingsSection), CString(kLanguageDirKey)});
    const CString strDir = it != settings.end() ? it->second : CString();
    if (strDir == GetLanguageDirectory()) {
        return;
    }
    SetLanguageDirectory(strDir);
    // The module asked for its library when it was loaded; ask again from
    // the new folder. The last detach releases the old library.
    HINSTANCE hOwn = FerryGetOwnInstance();
    FerryModuleEntry(hOwn, DLL_PROCESS_DETACH);
    FerryModuleEntry(hOwn, DLL_PROCESS_ATTACH);
}

void ApplyStoredLanguageSetting(const CGlobalRequest& global) {
    const CString strPath = global.bDatabaseGiven ? global.strDatabase : CStore::DefaultPath();
    struct stat st;
    if (strPath.IsEmpty() || stat(strPath, &st) != 0 || !S_ISREG(st.st_mode)) {
        return;  // no database yet: no setting either
    }
    CStore store;
    CSettingsMap settings;
    CString strError;
    // A database that cannot be read has no setting to give; the command
    // that needs the database says why when it opens it.
    if (store.Open(strPath, false, strError) == StoreOK && store.BeginRead(strError) == StoreOK &&
        store.LoadSettings(settings, strError) == StoreOK) {
        ApplyLanguageSetting(settings);
        ReportLanguageLibraryProblem();
    }
}

void ReportLanguageLibraryProblem() {
    static bool s_bReported = false;
    if (s_bReported || !LanguageLibraryWasUnusable()) {
        return;
    }
    s_bReported = true;
    CString strLine;
    strLine.Format("cannot use the language library %s; the English texts are used",
                   GetLanguageLibraryError().GetString());
    ReportError(strLine);
}
