#include "vcard/VCardTransfer.h"

#include <cstdio>
#include <new>

#include "host/RecTable.h"
#include "host/Settings.h"
#include "import/CategoryRule.h"
#include "import/ImportDuplicates.h"
#include "import/ImportText.h"
#include "platform/base/FileReplacement.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "vcard/VCardReader.h"
#include "vcard/VCardRecords.h"
#include "vcard/VCardWriter.h"

namespace {

constexpr UINT kIdsTableFull = 4010;
// The custom-label message that names a vCard file as the label's source.
constexpr UINT kIdsLabelTruncated = 4044;
constexpr int kCustomLabelLength = 15;
// Progress is told at most this often (in records), and at the end.
constexpr int kProgressStep = 64;
// The export writes in pieces of about this size.
constexpr size_t kWriteChunk = 1 << 16;

void TellProgress(IJobProgress* pProgress, JobPhase nPhase, int nDone, int nTotal) {
    if (pProgress != nullptr && (nDone % kProgressStep == 0 || nDone == nTotal)) {
        pProgress->OnProgress(nPhase, nDone, nTotal);
    }
}

void OnFileRead(void* pContext, long long nRead, long long nSize) {
    static_cast<IJobProgress*>(pContext)->OnProgress(JobReading, nRead, nSize);
}

}  // namespace

int ImportVCardFile(const char* pszPath, CAddressTable* pTable, const CVCardImportOptions& options,
                    CVCardImportResult& result, IJobProgress* pProgress) {
    result = CVCardImportResult();
    CVCardReadOptions readOptions;
    readOptions.m_bStrict = options.m_bStrict;
    if (pProgress != nullptr) {
        readOptions.m_pfnReadProgress = &OnFileRead;
        readOptions.m_pReadContext = pProgress;
    }
    CVCardReader reader(readOptions);
    std::vector<CVCardContact> contacts;
    const int nRead = reader.ReadFile(pszPath, contacts);
    result.m_nCards = static_cast<int>(reader.GetCardCount());
    result.m_nSkipped = static_cast<int>(reader.GetSkippedCount());
    result.m_nPropertiesSkipped = static_cast<int>(reader.GetSkippedPropertyCount());
    result.m_nIssueCount = static_cast<int>(reader.GetIssueCount());
    for (const CVCardIssue& issue : reader.GetIssues()) {
        result.m_issues.push_back(issue.m_strMessage);
    }
    // A stream that failed part way gives no import: the file is not what
    // was read of it.
    if (nRead != VCardOK) {
        return nRead;
    }
    if (pTable == nullptr) {
        return VCardOK;
    }
    WriteVCardContacts(contacts, reader.GetContactCardNumbers(), pTable, options, result,
                       pProgress);
    return VCardOK;
}

void WriteVCardContacts(std::vector<CVCardContact>& contacts, const std::vector<int>& numbers,
                        CAddressTable* pTable, const CVCardImportOptions& options,
                        CImportOutcome& result, IJobProgress* pProgress) {
    if (pTable == nullptr) {
        return;
    }

    CVCardTextCounts counts;
    CCategoryRule categories(pTable->GetCategoryManager(), options.m_bNewCategories);
    bool bLabelSet[RecCustomCount] = {};
    CAddressRecord record(pTable, 1);
    const int nTotal = static_cast<int>(contacts.size());
    for (int i = 0; i < nTotal; ++i) {
        CVCardContact& contact = contacts[i];
        PlaceLabelledValues(contact, *pTable);
        // A full table still lets a duplicate be skipped or merged.
        if (pTable->CreateRecord(record) != 0 &&
            (options.m_pDuplicates == nullptr ||
             options.m_pDuplicates->CreatePastLimit(record) != 0)) {
            result.m_bTableFull = true;
            break;
        }
        // The first card that labels a custom field names it for the table,
        // as the first record of a template import does.
        for (int n = 1; n <= RecCustomCount; ++n) {
            if (bLabelSet[n - 1] || contact.m_custom[n - 1].m_strLabel.empty()) {
                continue;
            }
            bLabelSet[n - 1] = true;
            CString strLabel = CustomLabelOf(contact, n, counts);
            if (strLabel.GetLength() > kCustomLabelLength) {
                strLabel = CutToLength(strLabel, kCustomLabelLength);
                result.m_bLabelTruncated = true;
            }
            pTable->SetCustomLabel(n, strLabel);
        }
        RecordFromContact(contact, *pTable, options.m_nCategory, &categories, record, counts);
        const DupOutcome nOutcome =
            options.m_pDuplicates == nullptr
                ? DupNew
                : options.m_pDuplicates->Resolve(
                      record, i < static_cast<int>(numbers.size()) ? numbers[i] : i + 1);
        if (nOutcome == DupTableFull) {
            result.m_bTableFull = true;
            break;
        }
        if (nOutcome == DupNew || nOutcome == DupAddedAgain) {
            ++result.m_nAdded;
        }
        TellProgress(pProgress, JobImporting, i + 1, nTotal);
    }
    result.m_nChanged = counts.m_nChanged;
    result.m_nCut = counts.m_nCut;
    for (const CString& strLine : categories.FormatReport()) {
        result.m_categoryReport.emplace_back(strLine.GetString(), strLine.GetLength());
    }
    result.m_createdCategories = categories.GetCreated();
    if (result.m_bTableFull) {
        AfxMessageBox(kIdsTableFull, MB_OK);
    }
    if (result.m_bLabelTruncated) {
        AfxMessageBox(kIdsLabelTruncated, MB_OK | MB_ICONEXCLAMATION);
    }
}

int ExportVCardFile(const char* pszPath, CAddressTable* pTable, int nVersion, bool bHidePrivate,
                    CVCardExportResult& result, IJobProgress* pProgress) {
    result = CVCardExportResult();
    if (nVersion != VCardVersion30 && nVersion != VCardVersion40) {
        return VCardUnsupported;
    }
    // The old file stays whole until the new one is on disk (and stays so
    // when the export fails part way).
    CFileReplacement replacement;
    FILE* pFile = pszPath == nullptr ? nullptr : replacement.Open(pszPath, true);
    if (pFile == nullptr) {
        return VCardOpenFailed;
    }
    int nResult = VCardOK;
    bool bWritten = true;
    if (pTable != nullptr) {
        CVCardTextCounts counts;
        CAddressRecord record(pTable, 1);
        CAddressIterator iterator(pTable);
        iterator.SubSortByLastName();
        const int nTotal = pTable->GetRecordCount();
        int nSeen = 0;
        std::string strChunk;
        CVCardContact contact;
        for (int nFound = iterator.FindFirst(record, 1); nFound == 0 && bWritten;
             nFound = iterator.FindNext(record, 1)) {
            TellProgress(pProgress, JobExporting, ++nSeen, nTotal);
            if (record.IsDeleted() || record.IsArchived() || (record.IsPrivate() && bHidePrivate)) {
                continue;
            }
            ContactFromRecord(record, *pTable, contact, counts);
            nResult = AppendVCardContact(strChunk, contact, nVersion);
            if (nResult != VCardOK) {
                break;
            }
            ++result.m_nWritten;
            if (strChunk.size() >= kWriteChunk) {
                bWritten =
                    std::fwrite(strChunk.data(), 1, strChunk.size(), pFile) == strChunk.size();
                strChunk.clear();
            }
        }
        if (bWritten && !strChunk.empty()) {
            bWritten = std::fwrite(strChunk.data(), 1, strChunk.size(), pFile) == strChunk.size();
        }
        result.m_nChanged = counts.m_nChanged;
        if (nResult == VCardOK && pTable->HasReadFailed()) {
            // The host could not read every record: the file would pass for
            // the whole table.
            nResult = VCardReadFailed;
        }
    }
    if (nResult != VCardOK) {
        return nResult;  // the replacement's end removes the new file
    }
    if (!bWritten || !replacement.Commit()) {
        return VCardWriteFailed;
    }
    return VCardOK;
}

bool ReadHidePrivatePreference() {
    CString strSection;
    CString strKey;
    strSection.LoadString(IDS_PREFERENCES_SECTION);
    strKey.LoadString(IDS_PRIVATE_KEY);
    int nShowPrivate = 1;
    ReadSettingInt(strSection, strKey, &nShowPrivate, 1);
    return nShowPrivate == 0;
}
