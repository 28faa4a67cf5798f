// The module's built-in English resources: building the set.
#include "resources/EnglishResources.h"

#include <memory>
#include <new>

#include "resources/ResourceIds.h"

CResourceModule* FerryCreateEnglishResources() {
    // Building allocates; a failure must not leave the module as an exception.
    try {
        auto pModule = std::make_unique<CResourceModule>("ferry");
        pModule->SetLanguage(kEnglishLanguage);
        // The texts are written in Windows-1252 (the registered sign).
        pModule->SetStringCodePage(1252);
        FerryAddEnglishStrings(*pModule);
        FerryAddEnglishDialogs(*pModule);
        CString strReason;
        if (!FerryAddEnglishImages(*pModule, strReason)) {
            return nullptr;
        }
        return pModule.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
