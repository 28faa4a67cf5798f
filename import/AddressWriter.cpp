// Writing the loaded records into the address table.
#include <algorithm>

#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "import/ImportDuplicates.h"
#include "import/ImportText.h"
#include "import/LoadedRecordWalk.h"
#include "import/RecordKinds.h"
#include "platform/base/CodePage.h"
#include "textio/CharSet.h"

namespace {

constexpr int kCustomLabelLength = 15;

}  // namespace

ImpError CGetImportFields::WriteImportData(int nCharSet, CAddressTable* pTable, CDialog* pProgress,
                                           int nProgressId) {
    CLoadedRecordWalk<CAddressRecord> walk(*this, pTable);
    if (walk.Loaded() == nullptr) {
        return ImpOK;
    }
    CAddressRecord& record = walk.Record();

    ImpError nResult = ImpOK;
    bool bFull = false;
    int nCounter = 1;
    const bool bTemplate = m_nTemplateLength != 0;
    while (CStringArray* pLoaded = walk.Loaded()) {
        bool bCreated = false;
        bool bPhoneLabelSet[RecPhoneCount] = {};
        // The field model follows the field table; a model grown past it has
        // nothing more to write.
        const int nFields =
            std::min(GetFieldCount(), static_cast<int>(AddressKind::kFields.size()));
        for (int nPos = 0; nPos < nFields; ++nPos) {
            ImportFlds* pField = GetField(nPos);
            if (pField->m_nSkip == 1) {
                continue;
            }
            if (!bCreated) {
                bCreated = true;
                // A full table still lets a duplicate be skipped or merged.
                if (pTable->CreateRecord(record) != 0 &&
                    (m_pDuplicates == nullptr || m_pDuplicates->CreatePastLimit(record) != 0)) {
                    bFull = true;
                    break;
                }
            }
            // A column the loaded record lacks, or a position that is no
            // column at all, leaves the field unwritten.
            const int nColumn = pField->m_nSortPosition;
            if (nColumn < 0 || nColumn >= pLoaded->GetSize()) {
                continue;
            }
            CString strText = CutToLength(pLoaded->GetAt(nColumn), pField->m_nMaxLength);
            ConvertToANSI(nCharSet, strText);

            const AddressKind::Field& field = AddressKind::kFields[nPos];
            switch (field.kind) {
                case FieldText:
                    record.SetText(field.pText, strText);
                    break;
                case FieldNote:
                    StripOutCRLFChars(strText);
                    record.SetText(field.pText, strText);
                    break;
                case FieldPrivate:
                    record.SetPrivate(PrivateFlagOf(strText));
                    break;
                case FieldCategory:
                    record.SetCategoryId(CategoryIndexOf(strText, pTable->GetCategoryManager()));
                    break;
                case FieldPhone:
                    record.SetPhone(field.slot, strText);
                    if (bTemplate) {
                        bPhoneLabelSet[field.slot - 1] = true;
                        long nLabel = GetAddrPhoneID(pField->m_strLabel, pTable);
                        if (nLabel == -1) {
                            nLabel = pTable->GetDefaultPhoneLabelID(field.slot);
                        }
                        record.SetPhoneLabelID(field.slot, nLabel);
                    }
                    break;
                case FieldCustom:
                    if (nCounter == 1 && !pField->m_strLabel.IsEmpty()) {
                        if (pField->m_strLabel.GetLength() > kCustomLabelLength) {
                            pField->m_strLabel =
                                CutToLength(pField->m_strLabel, kCustomLabelLength);
                            nResult = ImpLabelTruncated;
                        }
                        pTable->SetCustomLabel(field.slot, pField->m_strLabel);
                    }
                    record.SetCustom(field.slot, strText);
                    break;
            }
        }
        if (bFull) {
            break;
        }
        if (bCreated) {
            for (int nSlot = 1; nSlot <= RecPhoneCount; ++nSlot) {
                if (!bPhoneLabelSet[nSlot - 1]) {
                    record.SetPhoneLabelID(nSlot, pTable->GetDefaultPhoneLabelID(nSlot));
                }
            }
            int nDisplay = 1;
            CString strPhone;
            for (int nSlot = 1; nSlot <= RecPhoneCount; ++nSlot) {
                if (record.GetPhone(nSlot, strPhone) == 0 && !strPhone.IsEmpty()) {
                    nDisplay = nSlot;
                    break;
                }
            }
            record.SetDisplayPhone(nDisplay);
            if (m_pDuplicates != nullptr &&
                m_pDuplicates->Resolve(record, nCounter) == DupTableFull) {
                bFull = true;
                break;
            }
        }
        walk.Next(pProgress, nProgressId, ++nCounter);
    }
    if (bFull) {
        walk.ReportFull();
    }
    return nResult;
}

int CGetImportFields::GetAddrPhoneID(CString strLabel, CAddressTable* pTable) {
    if (pTable == nullptr) {
        return -1;
    }
    const int nCount = pTable->GetPhoneLabelCount();
    for (int nId = 0; nId < nCount; ++nId) {
        CString strName = pTable->GetPhoneLabel(nId);
        const int nColon = strName.Find(':');
        if (nColon >= 0) {
            strName = strName.Left(nColon);
        }
        if (CompareNoCaseDBCS(strName.GetString(), strLabel.GetString()) == 0) {
            return nId;
        }
    }
    return -1;
}

int CGetImportFields::StripOutCRLFChars(CString& strText) {
    if (strText.GetLength() != 2) {
        return 0;
    }
    int bReplaced = 0;
    if (strText[0] == '\r' && strText[1] == '\n') {
        strText = "  ";
        bReplaced = 1;
    }
    if (strText == "  ") {
        strText.Empty();
    }
    return bReplaced;
}
