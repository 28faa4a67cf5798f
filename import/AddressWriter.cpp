// Writing the loaded records into the address table.
#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "import/ImportText.h"
#include "platform/base/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "textio/CharSet.h"

namespace {

// Places in the address field model, which the DefaultMap fixes.
enum {
    // The switch in WriteImportData relies on these numbers; phones (7 to 11) and custom fields
    // (17 to 20) must stay contiguous, as slot numbers are computed from them.
    kPosLastName = 0,
    kPosLastNameReading = 1,
    kPosFirstName = 2,
    kPosFirstNameReading = 3,
    kPosTitle = 4,
    kPosCompany = 5,
    kPosCompanyReading = 6,
    kPosPhone1 = 7,
    kPosPhone5 = 11,
    kPosAddress = 12,
    kPosCity = 13,
    kPosState = 14,
    kPosZip = 15,
    kPosCountry = 16,
    kPosCustom1 = 17,
    kPosCustom4 = 20,
    kPosNote = 21,
    kPosPrivate = 22,
    kPosCategory = 23,
};

constexpr int kCustomLabelLength = 15;
constexpr UINT kIdsTableFull = 4010;

}  // namespace

// Turns a loaded record into at most one table record, walking the fields by model position and
// moving the single record object on with CreateRecord. Default phone labels and the display phone
// are settled after the field loop, once the phones are in. The record loop ends early only when
// the table refuses a record; those made before that stay.
ImpError CGetImportFields::WriteImportData(int nCharSet, CAddressTable* pTable, CDialog* pProgress,
                                           int nProgressId) {
    if (pTable == nullptr) {
        return ImpOK;
    }
    CAddressRecord record(pTable, 1);
    CStringArray* pLoaded = nullptr;
    FindFirstRecord(pLoaded);
    if (pLoaded == nullptr) {
        return ImpOK;
    }

    ImpError nResult = ImpOK;
    bool bFull = false;
    int nCounter = 1;
    // Field labels name the phone slots only when a template length is set; otherwise every slot
    // gets its default label.
    const bool bTemplate = m_nTemplateLength != 0;
    while (pLoaded != nullptr) {
        bool bCreated = false;
        // Starts clear for each record; slots still false after the field loop get the table's
        // default label.
        bool bPhoneLabelSet[RecPhoneCount] = {};
        for (int nPos = 0; nPos < GetFieldCount(); ++nPos) {
            ImportFlds* pField = GetField(nPos);
            if (pField->m_nSkip == 1) {
                continue;
            }
            // Creation waits for the first field that is not skipped, so skipping every field adds
            // no empty records.
            if (!bCreated) {
                bCreated = true;
                if (pTable->CreateRecord(record) != 0) {
                    bFull = true;
                    // This leaves only the field loop; the bFull test below it ends the record
                    // loop.
                    break;
                }
            }
            // A column the loaded record lacks, or a position that is no
            // column at all, leaves the field unwritten.
            const int nColumn = pField->m_nSortPosition;
            if (nColumn < 0 || nColumn >= pLoaded->GetSize()) {
                continue;
            }
            // The length limit is applied before conversion, so it measures the text as loaded.
            CString strText = CutToLength(pLoaded->GetAt(nColumn), pField->m_nMaxLength);
            ConvertToANSI(nCharSet, strText);

            switch (nPos) {
                case kPosLastName:
                    record.SetNameOnly(strText);
                    break;
                case kPosLastNameReading:
                    record.SetNameYomi(strText);
                    break;
                case kPosFirstName:
                    record.SetFirstOnly(strText);
                    break;
                case kPosFirstNameReading:
                    record.SetFirstYomi(strText);
                    break;
                case kPosTitle:
                    record.SetTitle(strText);
                    break;
                case kPosCompany:
                    record.SetCompanyOnly(strText);
                    break;
                case kPosCompanyReading:
                    record.SetCompanyYomi(strText);
                    break;
                case kPosAddress:
                    record.SetAddress(strText);
                    break;
                case kPosCity:
                    record.SetCity(strText);
                    break;
                case kPosState:
                    record.SetState(strText);
                    break;
                case kPosZip:
                    record.SetZipCode(strText);
                    break;
                case kPosCountry:
                    record.SetCountry(strText);
                    break;
                case kPosNote:
                    StripOutCRLFChars(strText);
                    record.SetNote(strText);
                    break;
                case kPosPrivate:
                    record.SetPrivate(PrivateFlagOf(strText));
                    break;
                case kPosCategory:
                    record.SetCategoryId(CategoryIndexOf(strText, pTable->GetCategoryManager()));
                    break;
                default:
                    if (nPos >= kPosPhone1 && nPos <= kPosPhone5) {
                        // Position 9 gives 9 - 7 + 1, so slot 3.
                        const int nSlot = nPos - kPosPhone1 + 1;
                        record.SetPhone(nSlot, strText);
                        if (bTemplate) {
                            bPhoneLabelSet[nSlot - 1] = true;
                            long nLabel = GetAddrPhoneID(pField->m_strLabel, pTable);
                            if (nLabel == -1) {
                                // SetPhoneLabelID would refuse -1, so an unmatched label falls
                                // back to the slot's default.
                                nLabel = pTable->GetDefaultPhoneLabelID(nSlot);
                            }
                            record.SetPhoneLabelID(nSlot, nLabel);
                        }
                    } else if (nPos >= kPosCustom1 && nPos <= kPosCustom4) {
                        const int n = nPos - kPosCustom1 + 1;
                        // Custom labels belong to the table, not to a record, so only the first
                        // loaded record sets them; an empty label leaves the table's own.
                        if (nCounter == 1 && !pField->m_strLabel.IsEmpty()) {
                            if (pField->m_strLabel.GetLength() > kCustomLabelLength) {
                                pField->m_strLabel =
                                    CutToLength(pField->m_strLabel, kCustomLabelLength);
                                // Remembered for the return value; the import goes on with the
                                // shortened label.
                                nResult = ImpLabelTruncated;
                            }
                            pTable->SetCustomLabel(n, pField->m_strLabel);
                        }
                        record.SetCustom(n, strText);
                    }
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
                // The first slot with text wins: with slots 1 and 2 empty and 3 filled, 3 is
                // shown. With no phone at all, slot 1 stays.
                if (record.GetPhone(nSlot, strPhone) == 0 && !strPhone.IsEmpty()) {
                    nDisplay = nSlot;
                    break;
                }
            }
            record.SetDisplayPhone(nDisplay);
        }
        FindNextRecord(pLoaded);
        ++nCounter;
        ShowProgress(pProgress, nProgressId, nCounter);
    }
    // A table filled exactly by the last record raises no message, since only a refused
    // CreateRecord sets bFull.
    if (bFull) {
        AfxMessageBox(kIdsTableFull, MB_OK);
    }
    return nResult;
}

// Returns the lowest label id whose name, up to any colon, matches strLabel, or -1. A table label
// "Home:" thus matches "home"; strLabel itself is not cut, so it must come without the colon.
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

// Acts only on a text of exactly two bytes: a lone CR LF pair or two spaces becomes empty, while
// line breaks inside longer text, as in "a\r\nb", stay. Returns 1 for the CR LF case only.
int CGetImportFields::StripOutCRLFChars(CString& strText) {
    if (strText.GetLength() != 2) {
        return 0;
    }
    int bReplaced = 0;
    if (strText[0] == '\r' && strText[1] == '\n') {
        // Two spaces, so that the next test empties this text too.
        strText = "  ";
        bReplaced = 1;
    }
    if (strText == "  ") {
        strText.Empty();
    }
    return bReplaced;
}
