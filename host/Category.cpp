/*
 * Keeps a table's categories in a fixed array, where a slot's position is its category index and a
 * null pointer means undefined. Lookups hand out raw pointers to the objects the slots own, and
 * setters replace or drop those objects. The constructor goes through Reset, so slot 0 is filled
 * before any lookup.
 */
#include "host/Category.h"

namespace {

const char s_szUnfiled[] = "Unfiled";

char FoldAscii(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool EqualFolded(const CString& a, const CString& b) {
    if (a.GetLength() != b.GetLength()) {
        return false;
    }
    for (int i = 0; i < a.GetLength(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

bool ValidIndex(int nIndex) {
    return nIndex >= 0 && nIndex < RecCategoryCount;
}

}  // namespace

CCategoryMgr::CCategoryMgr() {
    Reset();
}

CatError CCategoryMgr::FindName(const CString& strName, CCategory*& pCategory) {
    if (strName.IsEmpty()) {
        return CatNotFound;
    }
    CCategory* pFolded = nullptr;
    // The walk continues past a folded match because a later slot may match exactly. With "work"
    // in slot 2 and "Work" in slot 5, "Work" finds slot 5 and "WORK" finds slot 2.
    for (const auto& pSlot : m_pCategories) {
        if (!pSlot) {
            continue;
        }
        if (pSlot->GetName() == strName) {
            pCategory = pSlot.get();
            return CatOK;
        }
        if (!pFolded && EqualFolded(pSlot->GetName(), strName)) {
            pFolded = pSlot.get();
        }
    }
    if (!pFolded) {
        return CatNotFound;
    }
    pCategory = pFolded;
    return CatOK;
}

CatError CCategoryMgr::FindIndex(int nIndex, CCategory*& pCategory) {
    if (!ValidIndex(nIndex)) {
        return CatBadIndex;
    }
    if (!m_pCategories[nIndex]) {
        return CatNotFound;
    }
    pCategory = m_pCategories[nIndex].get();
    return CatOK;
}

int CCategoryMgr::SetCategory(int nIndex, const CString& strName) {
    // Index 0 is accepted, so "Unfiled" can be renamed here until Reset restores it; only
    // RemoveCategory refuses it.
    if (!ValidIndex(nIndex) || strName.IsEmpty()) {
        return 1;
    }
    m_pCategories[nIndex] = std::make_unique<CCategory>(nIndex, strName);
    return 0;
}

int CCategoryMgr::RemoveCategory(int nIndex) {
    if (!ValidIndex(nIndex) || nIndex == RecCategoryUnfiled || !m_pCategories[nIndex]) {
        return 1;
    }
    m_pCategories[nIndex].reset();
    return 0;
}

void CCategoryMgr::Reset() {
    for (auto& pSlot : m_pCategories) {
        pSlot.reset();
    }
    m_pCategories[RecCategoryUnfiled] =
        std::make_unique<CCategory>(RecCategoryUnfiled, s_szUnfiled);
}

int CCategoryMgr::GetCategoryCount() const {
    int nCount = 0;
    for (const auto& pSlot : m_pCategories) {
        if (pSlot) {
            ++nCount;
        }
    }
    return nCount;
}
