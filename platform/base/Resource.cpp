// Resource modules and the chain of resource sources.
#include "platform/base/Resource.h"

#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/TextConvert.h"

namespace {

// Resolves numbered strings, dialogs and images in two levels: an ordered list of registrations
// shared by the whole process, and inside each registered module a chain of fallbacks. The Afx
// functions edit that list or walk it from the front, handing the number to each module's Find
// method until one returns a result. Strings and images are returned as one module holds them,
// strings converted to UTF-8 where needed. Dialog templates and lists may instead be merged from a
// module and its fallback, then cached in that module until one of its dialog setters or
// SetFallback drops the cache.
struct CResourceSource {
    // May be null: the registration then keeps its place and lookups skip it.
    HINSTANCE hModule;
    const void* pOwner;  // null for a plain registration
};

// The chain is created at first use and never destroyed: the module entry
// runs from the shared library's constructor and destructor, outside the
// order in which static objects are built and torn down.
std::vector<CResourceSource>& Chain() {
    static std::vector<CResourceSource>* s_pChain = new std::vector<CResourceSource>();
    return *s_pChain;
}

// Callers rule out a null pOwner first, since null would match the first plain registration. The
// result points into the vector, so it must not be used after a registration is added or removed.
CResourceSource* FindOwned(const void* pOwner) {
    for (CResourceSource& source : Chain()) {
        if (source.pOwner == pOwner) {
            return &source;
        }
    }
    return nullptr;
}

// Goes by length, so a NUL inside the text does not end the check; an empty text counts as ASCII.
bool IsPlainAscii(const CString& strText) {
    const char* pch = strText.GetString();
    for (int i = 0; i < strText.GetLength(); ++i) {
        // Where char is signed, byte 0xAE is negative and would never compare as 0x80 or more
        // without the cast.
        if (static_cast<unsigned char>(pch[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

CResourceModule::CResourceModule(const char* pszName) : m_strName(pszName) {}

CResourceModule::~CResourceModule() = default;

// Drops both caches whole, whichever kind changed; the next lookup rebuilds what it needs. This
// frees merged objects that earlier lookups returned.
void CResourceModule::ClearMerged() {
    m_mergedDialogs.clear();
    m_mergedInits.clear();
}

void CResourceModule::SetString(UINT nID, const CString& strText) {
    m_strings[nID] = strText;
    // The cached UTF-8 form belongs to the old text, and FindOwnString would go on returning it.
    m_utf8Strings.erase(nID);
}

const CString* CResourceModule::FindOwnString(UINT nID) const {
    auto it = m_strings.find(nID);
    if (it == m_strings.end()) {
        return nullptr;
    }
    const CString& strText = it->second;
    // The stored bytes serve as they are unless all three hold: the text is in 1252, the host page
    // is UTF-8, and some byte is 0x80 or above. ASCII bytes are the same in both encodings.
    if (m_nStringCodePage != 1252 || !IsUtf8AnsiPage() || IsPlainAscii(strText)) {
        return &strText;
    }
    // Converted once and kept, so that the returned pointer has an owner. For example, the
    // registered mark, the single byte AE in 1252, becomes the two bytes C2 AE. Adding further
    // entries to the map does not move this one.
    auto itUtf8 = m_utf8Strings.find(nID);
    if (itUtf8 == m_utf8Strings.end()) {
        std::string strUtf8;
        Windows1252ToUtf8(strText.GetString(), static_cast<size_t>(strText.GetLength()), strUtf8);
        itUtf8 =
            m_utf8Strings.emplace(nID, CString(strUtf8.data(), static_cast<int>(strUtf8.size())))
                .first;
    }
    return &itUtf8->second;
}

const CString* CResourceModule::FindString(UINT nID) const {
    for (const CResourceModule* p = this; p != nullptr; p = p->m_pFallback) {
        // Asking each module through FindOwnString applies that module's own code page, so a
        // language file's text passes unchanged while a 1252 fallback's text is converted.
        if (const CString* pText = p->FindOwnString(nID)) {
            return pText;
        }
    }
    return nullptr;
}

void CResourceModule::SetDialogTemplate(UINT nID, const CDialogTemplate& tpl) {
    m_dialogs[nID] = tpl;
    ClearMerged();
}

void CResourceModule::SetDialogTexts(UINT nID, const CDialogTextOverrides& texts) {
    m_dialogTexts[nID] = texts;
    ClearMerged();
}

const CDialogTemplate* CResourceModule::FindOwnDialogTemplate(UINT nID) const {
    auto it = m_dialogs.find(nID);
    return it == m_dialogs.end() ? nullptr : &it->second;
}

const CDialogTextOverrides* CResourceModule::FindOwnDialogTexts(UINT nID) const {
    auto it = m_dialogTexts.find(nID);
    return it == m_dialogTexts.end() ? nullptr : &it->second;
}

const CDialogTemplate* CResourceModule::FindDialogTemplate(UINT nID) const {
    const CDialogTemplate* pBase = FindOwnDialogTemplate(nID);
    if (pBase == nullptr && m_pFallback != nullptr) {
        // The recursive call returns the fallback's template with the fallback's own new texts
        // already in it, so texts nearer the start of the chain are applied last and win.
        pBase = m_pFallback->FindDialogTemplate(nID);
    }
    const CDialogTextOverrides* pTexts = FindOwnDialogTexts(nID);
    if (pTexts == nullptr || pBase == nullptr) {
        return pBase;
    }
    // Reached only when there is both a template and texts, so the slot that operator[] creates is
    // filled at once.
    std::unique_ptr<CDialogTemplate>& pMerged = m_mergedDialogs[nID];
    if (!pMerged) {
        // The texts go into a copy, because pBase belongs to this module's map or to the fallback,
        // which other modules may share.
        pMerged = std::make_unique<CDialogTemplate>(*pBase);
        pTexts->ApplyTo(*pMerged);
    }
    return pMerged.get();
}

void CResourceModule::SetDialogInit(UINT nID, const CDialogInit& init) {
    // Unlike a template, an existing list is added to, not replaced. An init without entries still
    // creates an empty list for nID.
    CDialogInit& own = m_dialogInits[nID];
    for (const CDialogInitEntry& entry : init.m_entries) {
        own.SetEntry(entry);
    }
    ClearMerged();
}

const CDialogInit* CResourceModule::FindOwnDialogInit(UINT nID) const {
    auto it = m_dialogInits.find(nID);
    return it == m_dialogInits.end() ? nullptr : &it->second;
}

const CDialogInit* CResourceModule::FindDialogInit(UINT nID) const {
    const CDialogInit* pOwn = FindOwnDialogInit(nID);
    const CDialogInit* pBase = m_pFallback != nullptr ? m_pFallback->FindDialogInit(nID) : nullptr;
    // With only one list there is nothing to merge, and it is returned directly without a cached
    // copy.
    if (pOwn == nullptr || pBase == nullptr) {
        return pOwn != nullptr ? pOwn : pBase;
    }
    std::unique_ptr<CDialogInit>& pMerged = m_mergedInits[nID];
    if (!pMerged) {
        pMerged = std::make_unique<CDialogInit>(*pBase);
        for (const CDialogInitEntry& entry : pOwn->m_entries) {
            pMerged->SetEntry(entry);
        }
    }
    return pMerged.get();
}

void CResourceModule::SetImage(ImageResourceKind nKind, UINT nID, const CImageResource& image) {
    // The kind is the array index, so m_images needs as many maps as ImageResourceKind has values,
    // numbered from 0.
    m_images[nKind][nID] = image;
}

const CImageResource* CResourceModule::FindOwnImage(ImageResourceKind nKind, UINT nID) const {
    const std::map<UINT, CImageResource>& images = m_images[nKind];
    auto it = images.find(nID);
    return it == images.end() ? nullptr : &it->second;
}

const CImageResource* CResourceModule::FindImage(ImageResourceKind nKind, UINT nID) const {
    for (const CResourceModule* p = this; p != nullptr; p = p->m_pFallback) {
        if (const CImageResource* pImage = p->FindOwnImage(nKind, nID)) {
            return pImage;
        }
    }
    return nullptr;
}

size_t CResourceModule::GetImageCount(ImageResourceKind nKind) const {
    return m_images[nKind].size();
}

BOOL CResourceModule::SetFallback(const CResourceModule* pFallback) {
    // A loop would make every lookup of a missing number run forever.
    for (const CResourceModule* p = pFallback; p != nullptr; p = p->m_pFallback) {
        // If A already falls back to B, B.SetFallback(&A) visits A, then B, and is refused with
        // the old link kept. A null pFallback skips the loop and removes the link.
        if (p == this) {
            return FALSE;
        }
    }
    m_pFallback = pFallback;
    ClearMerged();
    return TRUE;
}

void AfxAddResourceSource(HINSTANCE hModule) {
    Chain().push_back({hModule, nullptr});
}

BOOL AfxRemoveResourceSource(HINSTANCE hModule) {
    std::vector<CResourceSource>& chain = Chain();
    // Searches from the back and ignores the owner: removing A from A, B, A leaves A, B. The test
    // i-- > 0 lets the unsigned index reach 0 without wrapping inside the loop.
    for (size_t i = chain.size(); i-- > 0;) {
        if (chain[i].hModule == hModule) {
            chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(i));
            return TRUE;
        }
    }
    return FALSE;
}

void AfxRemoveAllResourceSources(HINSTANCE hModule) {
    std::erase_if(Chain(), [hModule](const CResourceSource& s) { return s.hModule == hModule; });
}

int AfxGetResourceSourceCount() {
    return static_cast<int>(Chain().size());
}

HINSTANCE AfxGetResourceSource(int nIndex) {
    std::vector<CResourceSource>& chain = Chain();
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= chain.size()) {
        return nullptr;
    }
    return chain[static_cast<size_t>(nIndex)].hModule;
}

void AfxAddResourceSourceFor(const void* pOwner, HINSTANCE hModule) {
    if (pOwner == nullptr) {
        AfxAddResourceSource(hModule);
        return;
    }
    if (CResourceSource* pSource = FindOwned(pOwner)) {
        // Changing the entry in place keeps its position, and so its precedence over later
        // registrations.
        pSource->hModule = hModule;
        return;
    }
    Chain().push_back({hModule, pOwner});
}

BOOL AfxSetResourceSourceFor(const void* pOwner, HINSTANCE hModule) {
    CResourceSource* pSource = pOwner != nullptr ? FindOwned(pOwner) : nullptr;
    if (pSource == nullptr) {
        return FALSE;
    }
    pSource->hModule = hModule;
    return TRUE;
}

BOOL AfxRemoveResourceSourceFor(const void* pOwner) {
    if (pOwner == nullptr) {
        return FALSE;
    }
    std::vector<CResourceSource>& chain = Chain();
    for (auto it = chain.begin(); it != chain.end(); ++it) {
        if (it->pOwner == pOwner) {
            chain.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

HINSTANCE AfxGetResourceSourceFor(const void* pOwner) {
    CResourceSource* pSource = pOwner != nullptr ? FindOwned(pOwner) : nullptr;
    // Null can mean either no registration or one whose module is null.
    return pSource != nullptr ? pSource->hModule : nullptr;
}

// Positions stay as they were. With a null hNew the entries remain, are still counted, and are
// skipped by lookups.
int AfxReplaceResourceSource(HINSTANCE hOld, HINSTANCE hNew) {
    int nCount = 0;
    for (CResourceSource& source : Chain()) {
        if (source.hModule == hOld) {
            source.hModule = hNew;
            ++nCount;
        }
    }
    return nCount;
}

const CString* AfxFindStringResource(UINT nID) {
    for (const CResourceSource& source : Chain()) {
        if (source.hModule != nullptr) {
            // FindString goes through this module's whole fallback chain before the next
            // registration is tried, so a fallback text here wins over a later module's own text.
            if (const CString* pText = source.hModule->FindString(nID)) {
                return pText;
            }
        }
    }
    return nullptr;
}

const CDialogTemplate* AfxFindDialogTemplate(UINT nID) {
    for (const CResourceSource& source : Chain()) {
        if (source.hModule != nullptr) {
            if (const CDialogTemplate* pTemplate = source.hModule->FindDialogTemplate(nID)) {
                return pTemplate;
            }
        }
    }
    return nullptr;
}

const CDialogInit* AfxFindDialogInit(UINT nID) {
    for (const CResourceSource& source : Chain()) {
        if (source.hModule != nullptr) {
            if (const CDialogInit* pInit = source.hModule->FindDialogInit(nID)) {
                return pInit;
            }
        }
    }
    return nullptr;
}

const CImageResource* AfxFindImage(ImageResourceKind nKind, UINT nID) {
    for (const CResourceSource& source : Chain()) {
        if (source.hModule != nullptr) {
            if (const CImageResource* pImage = source.hModule->FindImage(nKind, nID)) {
                return pImage;
            }
        }
    }
    return nullptr;
}

const CImageResource* AfxFindBitmap(UINT nID) {
    return AfxFindImage(ImgBitmap, nID);
}

const CImageResource* AfxFindCursor(UINT nID) {
    return AfxFindImage(ImgCursor, nID);
}

const CImageResource* AfxFindIcon(UINT nID) {
    return AfxFindImage(ImgIcon, nID);
}
