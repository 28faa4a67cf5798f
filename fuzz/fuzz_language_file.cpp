// The language file parser.
//
// The input is a language file. It is parsed twice: alone, and checked
// against the module's English set. Checked: a rejection comes with a
// reason, names its line when it has one, and leaves the target module as it
// was; an acceptance leaves no reason, and every text it added (strings,
// captions, control texts, items) is within the size limit and holds no NUL;
// the file is within its size limit; and what the English set accepts, the
// bare parse accepts too, with the same strings.
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/base/LanguageFile.h"
#include "resources/EnglishResources.h"

namespace {

const UINT kSentinelId = 4242;

// The numbers that follow the word strWord (then spaces or tabs) anywhere in
// the file: a superset of the ids its statements of that kind name, found
// without parsing, so that the checks need not walk every possible number.
std::set<UINT> IdsAfter(const std::string& file, const std::string& strWord) {
    std::set<UINT> ids;
    for (size_t nAt = file.find(strWord); nAt != std::string::npos;
         nAt = file.find(strWord, nAt + 1)) {
        size_t i = nAt + strWord.size();
        const size_t nBlank = i;
        while (i < file.size() && (file[i] == ' ' || file[i] == '\t')) {
            ++i;
        }
        if (i == nBlank) {
            continue;
        }
        unsigned long n = 0;
        bool bDigits = false;
        while (i < file.size() && file[i] >= '0' && file[i] <= '9' && n <= 65535) {
            n = n * 10 + static_cast<unsigned long>(file[i] - '0');
            bDigits = true;
            ++i;
        }
        if (bDigits && n <= 65535) {
            ids.insert(static_cast<UINT>(n));
        }
    }
    return ids;
}

void CheckText(const CString& strText, const char* pszWhat, UINT nID) {
    FUZZ_CHECK(strText.GetLength() <= kMaxLanguageText, "%s %u: %d bytes", pszWhat, nID,
               strText.GetLength());
    FUZZ_CHECK(static_cast<int>(std::strlen(strText.GetString())) == strText.GetLength(),
               "%s %u holds a NUL", pszWhat, nID);
}

// Every text that an accepted file added.
void CheckAccepted(const CResourceModule& module, const std::string& file) {
    std::set<UINT> strings = IdsAfter(file, "string");
    strings.insert(kSentinelId);
    size_t nStrings = 0;
    for (UINT nID : strings) {
        const CString* pText = module.FindOwnString(nID);
        if (pText != nullptr) {
            ++nStrings;
            CheckText(*pText, "string", nID);
        }
    }
    FUZZ_CHECK(nStrings == module.GetStringCount(), "%zu strings found of %zu", nStrings,
               module.GetStringCount());
    for (UINT nID : IdsAfter(file, "dialog")) {
        const CDialogTextOverrides* pTexts = module.FindOwnDialogTexts(nID);
        if (pTexts != nullptr) {
            CheckText(pTexts->m_strCaption, "caption of dialog", nID);
            for (const CDialogTextChange& change : pTexts->m_changes) {
                CheckText(change.m_strText, "control text of dialog", nID);
            }
        }
        const CDialogInit* pInit = module.FindOwnDialogInit(nID);
        if (pInit != nullptr) {
            for (const CDialogInitEntry& entry : pInit->m_entries) {
                FUZZ_CHECK(entry.m_items.size() <= static_cast<size_t>(kMaxLanguageItems),
                           "dialog %u: %zu items", nID, entry.m_items.size());
                for (const CString& strItem : entry.m_items) {
                    CheckText(strItem, "item of dialog", nID);
                }
            }
        }
    }
}

void CheckRejected(const CResourceModule& module, const CString& strReason, const std::string& file,
                   const char* pszWhat) {
    FUZZ_CHECK(!strReason.IsEmpty(), "%s: rejected without a reason", pszWhat);
    FUZZ_CHECK(module.GetStringCount() == 1, "%s: a rejected file changed the strings", pszWhat);
    const CString* pSentinel = module.FindOwnString(kSentinelId);
    FUZZ_CHECK(pSentinel != nullptr && *pSentinel == "before",
               "%s: a rejected file replaced a string", pszWhat);
    FUZZ_CHECK(module.GetLanguage() == 7, "%s: a rejected file changed the language", pszWhat);
    for (UINT nID : IdsAfter(file, "dialog")) {
        FUZZ_CHECK(
            module.FindOwnDialogTexts(nID) == nullptr && module.FindOwnDialogInit(nID) == nullptr,
            "%s: a rejected file added texts of dialog %u", pszWhat, nID);
    }
    const std::string reason = fuzz::ToStd(strReason);
    FUZZ_CHECK(reason.find('\0') == std::string::npos, "%s: a NUL in the reason", pszWhat);
    FUZZ_CHECK(reason.compare(0, 5, "line ") != 0 ||
                   (reason.size() > 5 && reason[5] >= '1' && reason[5] <= '9'),
               "%s: the reason names no line: %s", pszWhat, reason.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    static CResourceModule* s_pEnglish = FerryCreateEnglishResources();
    FUZZ_CHECK(s_pEnglish != nullptr, "no English set");
    const char* pch = reinterpret_cast<const char*>(pData);
    const std::string file(pch, nSize);

    CResourceModule bare("bare");
    bare.SetString(kSentinelId, "before");
    bare.SetLanguage(7);
    CString strBareReason = "stale";
    const BOOL bBare = ParseLanguageFile(pch, nSize, bare, strBareReason);

    CResourceModule checked("checked");
    checked.SetString(kSentinelId, "before");
    checked.SetLanguage(7);
    CString strCheckedReason = "stale";
    const BOOL bChecked = ParseLanguageFile(pch, nSize, s_pEnglish, checked, strCheckedReason);

    if (bBare) {
        FUZZ_CHECK(strBareReason.IsEmpty(), "accepted with the reason \"%s\"",
                   strBareReason.GetString());
        FUZZ_CHECK(nSize <= kMaxLanguageFile, "a file of %zu bytes accepted", nSize);
        CheckAccepted(bare, file);
    } else {
        CheckRejected(bare, strBareReason, file, "bare");
    }
    if (bChecked) {
        FUZZ_CHECK(strCheckedReason.IsEmpty(), "accepted with the reason \"%s\"",
                   strCheckedReason.GetString());
        FUZZ_CHECK(bBare, "the English set accepts what the bare parse rejects: %s",
                   strBareReason.GetString());
        CheckAccepted(checked, file);
        FUZZ_CHECK(checked.GetStringCount() == bare.GetStringCount(), "the two parses differ");
        for (UINT nID : IdsAfter(file, "string")) {
            const CString* pBare = bare.FindOwnString(nID);
            const CString* pChecked = checked.FindOwnString(nID);
            FUZZ_CHECK((pBare == nullptr) == (pChecked == nullptr) &&
                           (pBare == nullptr || *pBare == *pChecked),
                       "string %u differs between the two parses", nID);
        }
    } else {
        CheckRejected(checked, strCheckedReason, file, "checked");
    }
    return 0;
}
