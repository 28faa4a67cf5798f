#include "app/ExportSelection.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "import/RecordKinds.h"

namespace {

void CopyCategories(CBaseTable& source, CBaseTable& selection) {
    for (int i = 0; i < RecCategoryCount; ++i) {
        CCategory* pCategory = nullptr;
        if (source.GetCategoryManager()->FindIndex(i, pCategory) == CatOK) {
            selection.GetCategoryManager()->SetCategory(i, pCategory->GetName());
        }
    }
}

void CopyLabels(CAddressTable& source, CAddressTable& selection) {
    std::vector<CString> labels;
    for (int i = 0; i < source.GetPhoneLabelCount(); ++i) {
        labels.push_back(source.GetPhoneLabel(i));
    }
    if (!labels.empty()) {
        selection.SetPhoneLabels(labels);
    }
    for (int nSlot = 1; nSlot <= RecPhoneCount; ++nSlot) {
        selection.SetDefaultPhoneLabelID(nSlot, source.GetDefaultPhoneLabelID(nSlot));
    }
    for (int n = 1; n <= RecCustomCount; ++n) {
        selection.SetCustomLabel(n, source.GetCustomLabel(n));
    }
}

void CopyLabels(CMemoTable& /*source*/, CMemoTable& /*selection*/) {}

template <class TKind>
BOOL BuildFrom(typename TKind::Table& source, const std::vector<long>& ids,
               const CString& strCategory, typename TKind::Table& selection, CString& strError) {
    CopyLabels(source, selection);
    CopyCategories(source, selection);
    int nCategory = -1;
    if (ids.empty()) {
        CCategory* pCategory = nullptr;
        if (source.GetCategoryManager()->FindName(strCategory, pCategory) != CatOK) {
            strError.Format("no category is named '%s'", strCategory.GetString());
            return FALSE;
        }
        nCategory = pCategory->GetIndex();
    }
    std::vector<bool> found(ids.size(), false);
    // A pass of an iterator: the stored records live in the database and are
    // read one at a time, not reached by index.
    typename TKind::Record record(&source, 1);
    typename TKind::Iterator iterator(&source);
    for (int nFound = iterator.FindFirst(record, 1); nFound == 0;
         nFound = iterator.FindNext(record, 1)) {
        const auto* pData = record.GetData();
        if (pData == nullptr || pData->m_bDeleted) {
            continue;
        }
        bool bChosen = nCategory >= 0 && pData->m_nCategoryId == nCategory;
        for (size_t n = 0; n < ids.size(); ++n) {
            if (ids[n] == pData->m_nId) {
                found[n] = true;
                bChosen = true;
            }
        }
        if (bChosen) {
            selection.AddStored(*pData);
        }
    }
    for (size_t n = 0; n < ids.size(); ++n) {
        if (!found[n]) {
            strError.Format("--selected: no record is numbered %ld", ids[n]);
            return FALSE;
        }
    }
    return TRUE;
}

}  // namespace

BOOL ParseSelectionOf(const CExportRequest& request, std::vector<long>& ids, CString& strCategory,
                      bool& bHasSelection, CString& strError) {
    return ParseSelection(request.bSelectedGiven ? &request.strSelected : nullptr,
                          request.bCategoryGiven ? &request.strCategory : nullptr, ids, strCategory,
                          bHasSelection, strError);
}

BOOL ParseSelection(const CString* pstrSelected, const CString* pstrCategory,
                    std::vector<long>& ids, CString& strCategory, bool& bHasSelection,
                    CString& strError) {
    bHasSelection = false;
    if (pstrSelected != nullptr && pstrCategory != nullptr) {
        strError = "give --selected or --category, not both";
        return FALSE;
    }
    if (pstrCategory != nullptr) {
        strCategory = *pstrCategory;
        bHasSelection = true;
        return TRUE;
    }
    if (pstrSelected == nullptr) {
        return TRUE;
    }
    const char* pch = pstrSelected->GetString();
    for (;;) {
        char* pchEnd = nullptr;
        errno = 0;
        const long nId = std::strtol(pch, &pchEnd, 10);
        if (pchEnd == pch || errno != 0 || nId <= 0) {
            strError =
                "--selected takes record numbers separated by commas (the Id column of 'ferry list "
                "--tsv')";
            return FALSE;
        }
        ids.push_back(nId);
        pch = pchEnd;
        while (*pch == ' ') {
            ++pch;
        }
        if (*pch == '\0') {
            break;
        }
        if (*pch != ',') {
            strError =
                "--selected takes record numbers separated by commas (the Id column of 'ferry list "
                "--tsv')";
            return FALSE;
        }
        ++pch;
    }
    bHasSelection = true;
    return TRUE;
}

BOOL BuildSelection(CAddressTable& source, const std::vector<long>& ids, const CString& strCategory,
                    CAddressTable& selection, CString& strError) {
    return BuildFrom<AddressKind>(source, ids, strCategory, selection, strError);
}

BOOL BuildSelection(CMemoTable& source, const std::vector<long>& ids, const CString& strCategory,
                    CMemoTable& selection, CString& strError) {
    return BuildFrom<MemoKind>(source, ids, strCategory, selection, strError);
}
