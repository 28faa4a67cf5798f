// Categories of one table: CCategory is a named index, CCategoryMgr holds the
// table's sixteen slots (indices 0 to 15). Index 0, "Unfiled", always exists;
// the other slots are empty until a host defines them.
//
// The manager owns its categories; a CCategory pointer handed out stays valid
// until that slot is redefined or removed. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <memory>

#include "host/RecTableTypes.h"
#include "platform/base/CString.h"

class CCategory {
public:
    CCategory(int nIndex, const CString& strName) : m_nIndex(nIndex), m_strName(strName) {}

    int GetIndex() const { return m_nIndex; }
    const CString& GetName() const { return m_strName; }

private:
    int m_nIndex;
    CString m_strName;
};

class CCategoryMgr {
public:
    CCategoryMgr();
    CCategoryMgr(const CCategoryMgr&) = delete;
    CCategoryMgr& operator=(const CCategoryMgr&) = delete;

    // Looks a category up by name. An exact byte match wins; failing that, the
    // lowest index whose name matches with ASCII letters folded. On success sets
    // pCategory and returns CatOK; otherwise returns CatNotFound and leaves
    // pCategory unchanged. An empty name is never found.
    CatError FindName(const CString& strName, CCategory*& pCategory);
    // On success sets pCategory and returns CatOK; returns CatBadIndex outside
    // 0 to 15 and CatNotFound for an empty slot, leaving pCategory unchanged.
    CatError FindIndex(int nIndex, CCategory*& pCategory);

    // Host side. Defines or renames slot nIndex; returns 0, or nonzero (nothing
    // changed) for an index outside 0 to 15 or an empty name.
    int SetCategory(int nIndex, const CString& strName);
    // Empties slot nIndex; returns 0, or nonzero for index 0 (which always
    // exists), an index outside 0 to 15 or an empty slot.
    int RemoveCategory(int nIndex);
    // Empties every slot but 0 and gives index 0 its default name back.
    void Reset();
    // The number of defined slots, at least 1.
    int GetCategoryCount() const;

private:
    std::unique_ptr<CCategory> m_pCategories[RecCategoryCount];
};

FERRY_END_EXPORTS
