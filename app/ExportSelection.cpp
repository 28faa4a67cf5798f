/*
 * Turns the --selected and --category options into a table holding only the records to export. The
 * options are parsed first, into either a list of record ids or a category name, and the matching
 * records are then copied out of the source table. An empty id list is what tells the copying step
 * to go by category, so the parser accepts a --selected list only with at least one number in it.
 * Address and memo tables share one template for the copying, and overloads supply what differs
 * between them.
 */
#include "app/ExportSelection.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "import/RecordKinds.h"

namespace {

// Each category keeps its index, so the m_nCategoryId of a copied record means the same category
// in the selection. An index the source does not have is passed over.
void CopyCategories(CBaseTable& source, CBaseTable& selection) {
    for (int i = 0; i < RecCategoryCount; ++i) {
        CCategory* pCategory = nullptr;
        if (source.GetCategoryManager()->FindIndex(i, pCategory) == CatOK) {
            selection.GetCategoryManager()->SetCategory(i, pCategory->GetName());
        }
    }
}

// Phone labels are counted from 0, but phone slots and custom fields from 1.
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

// Does nothing for memos; BuildFrom calls CopyLabels for either kind of table, so the overload has
// to exist.
void CopyLabels(CMemoTable& /*source*/, CMemoTable& /*selection*/) {}

// Makes one pass over the source and copies each record that matches. With ids given, strCategory
// is not looked at. A category without records still succeeds and adds none. When an id is
// missing, the selection already holds the records that were found, so use it only after TRUE.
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
    // Sorted, so that each record is looked up, not compared with every id:
    // a selection may hold the whole table.
    std::vector<long> sorted(ids);
    std::sort(sorted.begin(), sorted.end());
    // An id given twice, as in "3,3", stays once.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Runs parallel to sorted: found[k] tells whether the pass met the record sorted[k].
    std::vector<bool> found(sorted.size(), false);
    // A pass of an iterator: the stored records live in the database and are
    // read one at a time, not reached by index.
    typename TKind::Record record(&source, 1);
    typename TKind::Iterator iterator(&source);
    for (int nFound = iterator.FindFirst(record, 1); nFound == 0;
         nFound = iterator.FindNext(record, 1)) {
        const auto* pData = record.GetData();
        // A deleted record counts as absent, so asking for its id ends in the "no record is
        // numbered" error.
        if (pData == nullptr || pData->m_bDeleted) {
            continue;
        }
        bool bChosen = nCategory >= 0 && pData->m_nCategoryId == nCategory;
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), pData->m_nId);
        if (it != sorted.end() && *it == pData->m_nId) {
            found[it - sorted.begin()] = true;
            bChosen = true;
        }
        if (bChosen) {
            selection.AddStored(*pData);
        }
    }
    // Goes through ids rather than sorted, so the first missing number in the order given is
    // reported: for "9,4" with neither there, 9. The search cannot miss, as sorted holds every id.
    for (const long nId : ids) {
        if (!found[std::lower_bound(sorted.begin(), sorted.end(), nId) - sorted.begin()]) {
            strError.Format("--selected: no record is numbered %ld", nId);
            return FALSE;
        }
    }
    return TRUE;
}

}  // namespace

BOOL ReadSelectionFrom(FILE* pFile, CString& strNumbers, CString& strError) {
    std::string strText;
    char szBuffer[65536];
    size_t nRead;
    while ((nRead = fread(szBuffer, 1, sizeof szBuffer, pFile)) > 0) {
        strText.append(szBuffer, nRead);
    }
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
    if (ferror(pFile)) {
        strError = "--selected -: cannot read the record numbers from standard input";
        return FALSE;
    }
    // One number a line, or the command line's form; either ends as the latter.
    std::string strList;
    bool bPendingComma = false;
    for (const char ch : strText) {
        if (ch == '\n' || ch == '\r' || ch == ',' || ch == ' ' || ch == '\t') {
            // A run of separators becomes one comma, written only when another character follows,
            // so none leads or trails: "3\n\n1, 2\n" gives "3,1,2". Other characters pass through
            // for ParseSelection to judge.
            bPendingComma = bPendingComma || !strList.empty();
            continue;
        }
        if (bPendingComma) {
            strList += ',';
            bPendingComma = false;
        }
        strList += ch;
    }
    if (strList.empty()) {
        strError = "--selected -: standard input holds no record numbers";
        return FALSE;
    }
    strNumbers = CString(strList.c_str(), static_cast<int>(strList.size()));
    return TRUE;
}

BOOL ParseSelectionOf(const CExportRequest& request, std::vector<long>& ids, CString& strCategory,
                      bool& bHasSelection, CString& strError) {
    if (request.bSelectedGiven && request.strSelected == "-") {
        // The numbers on standard input: a selection of a whole table is
        // too long for a command line.
        CString strNumbers;
        if (!ReadSelectionFrom(stdin, strNumbers, strError)) {
            return FALSE;
        }
        // The category is passed on here too, so that giving both options is still refused.
        return ParseSelection(&strNumbers, request.bCategoryGiven ? &request.strCategory : nullptr,
                              ids, strCategory, bHasSelection, strError);
    }
    return ParseSelection(request.bSelectedGiven ? &request.strSelected : nullptr,
                          request.bCategoryGiven ? &request.strCategory : nullptr, ids, strCategory,
                          bHasSelection, strError);
}

// A null pointer means the option was not given; with neither, the result is TRUE and
// bHasSelection stays false. Numbers are appended to ids, which is not cleared first and may hold
// the earlier ones after a failure.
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
        // strtol sets errno when a number overflows but never clears it, so an old value would
        // look like a failure.
        errno = 0;
        const long nId = std::strtol(pch, &pchEnd, 10);
        // No digits at all leaves pchEnd at pch, which refuses an empty list, "3,,1" and the
        // trailing comma of "3,".
        if (pchEnd == pch || errno != 0 || nId <= 0) {
            strError =
                "--selected takes record numbers separated by commas (the Id column of 'ferry list "
                "--tsv')";
            return FALSE;
        }
        ids.push_back(nId);
        pch = pchEnd;
        // Only spaces before a comma need skipping, as in "3 ,1"; strtol itself skips those before
        // a number.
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
