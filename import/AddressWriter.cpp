// Writing the loaded records into the address table.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "host/RecTable.h"
#include "import/CategoryRule.h"
#include "import/ColumnNames.h"
#include "import/GetImportFields.h"
#include "import/ImportDuplicates.h"
#include "import/ImportText.h"
#include "import/LoadedRecordWalk.h"
#include "import/NameSplit.h"
#include "import/RecordKinds.h"
#include "import/RecordNote.h"
#include "platform/base/CodePage.h"
#include "textio/CharSet.h"

namespace {

// Turns the loaded rows of text into records of the address table and notes in a CImportOutcome
// what was added, cut or left out. WriteImportData walks the rows, creates a record at a row's
// first field to be written, and for each field takes a column from the row's plan or from the
// field's own sort position. Work that needs the whole row follows the field loop: split names,
// note lines, default phone labels, the display phone and last the duplicate check. The helpers
// share the name arrangement in m_names, which decides whether a plan or a name split applies.
constexpr int kCustomLabelLength = 15;

// The category names of a category column: several in one at ";" or ":::".
// A web-mail export puts every contact into "* myContacts", which says
// nothing of the contact, and marks its own groups with "* ".
std::vector<CString> CategoryNamesOf(const CString& strText) {
    std::vector<CString> names;
    for (CString strName : SplitCategoryText(strText)) {
        if (strName.CompareNoCase("* myContacts") == 0) {
            continue;
        }
        // The length test leaves a bare "* " as it is, so stripping never yields an empty name; "*
        // Friends" becomes "Friends".
        if (strName.GetLength() > 2 && strName[0] == '*' && strName[1] == ' ') {
            strName = strName.Mid(2);
        }
        names.push_back(strName);
    }
    return names;
}

}  // namespace

// Drops the outcome, so a caller of this form learns only the result code.
ImpError CGetImportFields::WriteImportData(int nCharSet, CAddressTable* pTable, CDialog* pProgress,
                                           int nProgressId) {
    CImportOutcome outcome;
    return WriteImportData(nCharSet, pTable, CImportWriteContext{pProgress, nProgressId}, outcome);
}

// Returns ImpLabelTruncated when a custom field's label had to be cut, otherwise ImpOK. A full
// table does not show in the return value; it is told through walk.ReportFull. The outcome is
// reset first, so nothing of an earlier run is carried over.
ImpError CGetImportFields::WriteImportData(int nCharSet, CAddressTable* pTable,
                                           const CImportWriteContext& context,
                                           CImportOutcome& outcome) {
    outcome = CImportOutcome();
    // The window shows the number of the record about to be written.
    CLoadedRecordWalk<CAddressRecord> walk(*this, pTable, context, 1, outcome);
    if (walk.Loaded() == nullptr) {
        return ImpOK;
    }
    CAddressRecord& record = walk.Record();
    CImportDuplicates* const pDuplicates = context.pDuplicates;
    // The table's count may already include earlier additions, so the run's own number is a
    // difference: 40 here and 52 at the end give 12 added.
    const int nAddedBefore = pTable->GetAddedCount();
    outcome.m_nCards = GetRecordCount();

    ImpError nResult = ImpOK;
    bool bFull = false;
    int nCounter = 1;
    const bool bTemplate = m_nTemplateLength != 0;
    // Decided once for the run, since it depends on the field settings and not on any row.
    const bool bPlan = NamesPlanApplies();
    const bool bUtf8 = m_nSourceCharSet == CharSetUTF8;
    // Phone-type values are read in the set the file was found to be in.
    const CColumnNameCharset names(m_nSourceCharSet == CharSetNamed ? m_strSourceCharSetName
                                                                    : CString());
    // The phone fields' labels name the same label for every record: looked
    // up once, not per record.
    long rgnFieldLabel[RecPhoneCount] = {-1, -1, -1, -1, -1};
    CPlanScratch scratch;
    // Values of named columns that no field takes go into the note.
    const bool bKeepRest = m_names.bKeepRest && m_pHeader != nullptr;
    CRecordNote note;
    // Without the note's keeping (and without a template, whose records hold
    // fields, not columns), the values no field takes are counted.
    const bool bCountLeftOut = !bKeepRest && !bTemplate;
    // One entry per column of the current row, 1 once a field has used it; filled only when
    // bCountLeftOut is set.
    std::vector<char> columnTaken;
    CCategoryRule categories(pTable->GetCategoryManager(), context.bNewCategories);
    std::vector<std::pair<int, CString>> noteLines;
    const AddressKind::Field& noteField = FieldNamed<AddressKind>("Note");
    if (bTemplate || m_bPhoneLabelsFromFields) {
        for (int nSlot = 1; nSlot <= RecPhoneCount; ++nSlot) {
            const ImportFlds* pPhone = GetField(kFirstPhoneField + nSlot - 1);
            rgnFieldLabel[nSlot - 1] =
                pPhone != nullptr ? GetAddrPhoneID(pPhone->m_strLabel, pTable) : -1;
        }
    }
    // Each value is made here, then swapped into the record: the buffer
    // the record gives back serves the next value.
    CString strText;
    while (CStringArray* pLoaded = walk.Loaded()) {
        // The record is made at the first field that is not passed over, so a row whose fields are
        // all skipped creates none. Everything after the field loop that touches the record must
        // therefore test bCreated.
        bool bCreated = false;
        // Slots still unmarked after the field loop get the table's default label.
        bool bPhoneLabelSet[RecPhoneCount] = {};
        CString strNote;  // the note as the Note field wrote it
        CString strCategoryLine;
        int nCategoryColumn = -1;
        const bool bSplitName = bKeepRest && SplitNameApplies(*pLoaded);
        if (bKeepRest) {
            note.Begin(m_pHeader->GetSize());
        } else if (bCountLeftOut) {
            // Sized anew for each row, because the marks of the row before must not count.
            columnTaken.assign(static_cast<size_t>(pLoaded->GetSize()), 0);
        }
        // Filled only when bPlan is set and otherwise uninitialised, so every read must stay
        // behind bPlan or bPlanned.
        int rgnPlanColumn[kPlannedFields];
        int rgnPlanKind[RecPhoneCount];
        if (bPlan) {
            PlanRecordColumns(m_names, *pLoaded, bUtf8, rgnPlanColumn, rgnPlanKind, scratch);
        }
        // The field model follows the field table; a model grown past it has
        // nothing more to write.
        const int nFields =
            std::min(GetFieldCount(), static_cast<int>(AddressKind::kFields.size()));
        for (int nPos = 0; nPos < nFields; ++nPos) {
            ImportFlds* pField = GetField(nPos);
            const bool bPlanned =
                bPlan && nPos >= kFirstPhoneField && nPos < kFirstPhoneField + kPlannedFields;
            // A planned field is handled even when marked as skipped, because the plan may give it
            // a column in this row.
            if (pField->m_nSkip == 1 && !bPlanned) {
                continue;
            }
            if (!bCreated) {
                bCreated = true;
                // A full table still lets a duplicate be skipped or merged.
                if (pTable->CreateRecord(record) != 0 &&
                    (pDuplicates == nullptr || pDuplicates->CreatePastLimit(record) != 0)) {
                    // The break leaves only the field loop; bFull carries the stop on to the row
                    // loop.
                    bFull = true;
                    break;
                }
            }
            // A column the loaded record lacks, or a position that is no
            // column at all, leaves the field unwritten.
            const int nColumn =
                bPlanned ? rgnPlanColumn[nPos - kFirstPhoneField] : pField->m_nSortPosition;
            if (nColumn < 0 || nColumn >= pLoaded->GetSize()) {
                continue;
            }
            if (IsNoDate(nColumn, pLoaded->GetAt(nColumn))) {
                continue;
            }
            const AddressKind::Field& field = AddressKind::kFields[nPos];
            // The column is marked before the split-name test below, so a whole name that is split
            // later still counts as used.
            if (bKeepRest) {
                note.Take(nColumn, pLoaded->GetAt(nColumn));
            } else if (bCountLeftOut) {
                columnTaken[static_cast<size_t>(nColumn)] = 1;
            }
            if (nPos == 0 && bSplitName) {
                continue;  // the whole name gives both names below
            }
            PrepareValue(nCharSet, pLoaded->GetAt(nColumn), pField->m_nMaxLength, nCounter, nPos,
                         strText, outcome, nColumn);

            switch (field.kind) {
                case FieldText:
                    // The move swaps buffers, so strText now holds whatever the field had before.
                    // It must not be read again until PrepareValue has refilled it.
                    record.SetText(field.pText, std::move(strText));
                    break;
                case FieldNote:
                    // A note that is nothing but a line break ends up empty. The text is then
                    // copied, not moved, because strNote needs it too: later lines are appended to
                    // strNote and the whole is stored again.
                    StripOutCRLFChars(strText);
                    record.SetText(field.pText, strText);
                    strNote = strText;
                    break;
                case FieldPrivate:
                    record.SetPrivate(PrivateFlagOf(strText));
                    break;
                case FieldCategory:
                    // The one category rule of every import: names the table
                    // lacks stay in the note (or become categories).
                    record.SetCategoryId(
                        categories.Resolve(CategoryNamesOf(strText), strCategoryLine));
                    // Kept so that a category line that finds no room in the note is reported
                    // against its column. The line itself waits until after the loop, where
                    // storing the Note field can no longer overwrite it.
                    nCategoryColumn = nColumn;
                    break;
                case FieldPhone:
                    record.SetPhone(field.slot, std::move(strText));
                    // The label comes from the record's own phone kind, else from the field's
                    // label, else from the slot's default. With a field label of 0, a record kind
                    // of 2 stores 2 and a kind of -1 stores 0; if both are -1 the default is used.
                    if (bTemplate || m_bPhoneLabelsFromFields) {
                        bPhoneLabelSet[field.slot - 1] = true;
                        long nLabel = rgnFieldLabel[field.slot - 1];
                        const long nTyped = bPlanned
                                                ? PlannedLabel(rgnPlanKind[field.slot - 1], pTable)
                                                : PhoneLabelOfRecord(*pLoaded, field.slot, pTable);
                        if (nTyped >= 0) {
                            nLabel = nTyped;  // the record's own kind of phone
                        }
                        if (nLabel == -1) {
                            nLabel = pTable->GetDefaultPhoneLabelID(field.slot);
                        }
                        record.SetPhoneLabelID(field.slot, nLabel);
                    }
                    break;
                case FieldCustom:
                    // Custom labels belong to the table, not to a record, so they are set with the
                    // first row only. A label that is too long is also shortened in the field
                    // itself.
                    if (nCounter == 1 && !pField->m_strLabel.IsEmpty()) {
                        if (pField->m_strLabel.GetLength() > kCustomLabelLength) {
                            pField->m_strLabel =
                                CutToLength(pField->m_strLabel, kCustomLabelLength);
                            nResult = ImpLabelTruncated;
                        }
                        pTable->SetCustomLabel(field.slot, pField->m_strLabel);
                    }
                    record.SetCustom(field.slot, std::move(strText));
                    break;
            }
        }
        if (bFull) {
            break;
        }
        if (bCreated && bKeepRest) {
            if (bSplitName) {
                // Must follow the field loop: when First Name reads the same column as the whole
                // name, the loop has stored the whole name there, and this call replaces it with
                // the first name alone.
                SplitNameOf(*pLoaded, nCharSet, nCounter, record, outcome);
            }
            // The vector is reused from row to row, so the lines of the row before must go first.
            noteLines.clear();
            note.Collect(m_names, *m_pHeader, *pLoaded, noteLines);
            if (!noteLines.empty()) {
                AddToNote(noteLines, nCharSet, nCounter, strNote, outcome);
                record.SetText(noteField.pText, strNote);
            }
        }
        if (bCreated && bCountLeftOut) {
            CountColumnsLeftOut(*pLoaded, columnTaken, outcome);
        }
        // Comes after the kept column values, so the category line gets only the room they left.
        // The record's note is stored again only when the line was really added.
        if (bCreated && !strCategoryLine.IsEmpty() &&
            AppendNoteLine(strCategoryLine, nCounter, nCategoryColumn, strNote, outcome)) {
            record.SetText(noteField.pText, strNote);
        }
        if (bCreated) {
            for (int nSlot = 1; nSlot <= RecPhoneCount; ++nSlot) {
                if (!bPhoneLabelSet[nSlot - 1]) {
                    record.SetPhoneLabelID(nSlot, pTable->GetDefaultPhoneLabelID(nSlot));
                }
            }
            // The first filled slot wins. With an e-mail address in slot 1 and a number in slot 2,
            // the planned pass picks 2; with only the e-mail address, the second pass picks 1.
            int nDisplay = 0;
            CString strPhone;
            // A record placed by its columns shows a phone number before an
            // e-mail address.
            for (int nSlot = 1; bPlan && nSlot <= RecPhoneCount && nDisplay == 0; ++nSlot) {
                if (rgnPlanColumn[nSlot - 1] >= 0 && rgnPlanKind[nSlot - 1] != PhoneEMail &&
                    record.GetPhone(nSlot, strPhone) == 0 && !strPhone.IsEmpty()) {
                    nDisplay = nSlot;
                }
            }
            for (int nSlot = 1; nSlot <= RecPhoneCount && nDisplay == 0; ++nSlot) {
                if (record.GetPhone(nSlot, strPhone) == 0 && !strPhone.IsEmpty()) {
                    nDisplay = nSlot;
                }
            }
            // A record without any phone still needs a slot from 1 to 5, so it shows the first.
            nDisplay = nDisplay == 0 ? 1 : nDisplay;
            record.SetDisplayPhone(nDisplay);
            // Runs last, when names, note, labels and phones are all in the record to be compared.
            if (pDuplicates != nullptr && pDuplicates->Resolve(record, nCounter) == DupTableFull) {
                bFull = true;
                break;
            }
        }
        // The walk and the counter move together, so nCounter stays the row's number counted from
        // 1, also for rows that created no record.
        walk.Next(nCounter);
        ++nCounter;
    }
    if (bFull) {
        walk.ReportFull();
    }
    if (pDuplicates != nullptr && context.bGiveBackWritten) {
        // No record comes after the last: what the comparisons kept can go
        // before the store's save needs its memory.
        pDuplicates->EndIncoming();
    }
    outcome.m_nAdded = pTable->GetAddedCount() - nAddedBefore;
    outcome.m_bLabelTruncated = nResult == ImpLabelTruncated;
    for (const CString& strLine : categories.FormatReport()) {
        outcome.m_categoryReport.emplace_back(strLine.GetString(), strLine.GetLength());
    }
    outcome.m_createdCategories = categories.GetCreated();
    outcome.m_nResult = nResult;
    return nResult;
}

// True when Last Name reads the whole-name column and the row has no first name of its own. With
// the whole name in column 3 and First Name on column 4, a row with column 4 empty is split, and
// one with "Ann" there is not. A skipped First Name field counts as no first name.
bool CGetImportFields::SplitNameApplies(const CStringArray& loaded) const {
    const int nColumn = m_names.nSplitNameColumn;
    const ImportFlds* pLast = GetField(0);
    const ImportFlds* pFirst = GetField(2);
    if (nColumn < 0 || nColumn >= loaded.GetSize() || pLast == nullptr || pFirst == nullptr ||
        pLast->m_nSkip == 1 || pLast->m_nSortPosition != nColumn) {
        return false;  // no whole name, or the user gave Last Name another column
    }
    // Unless the record gives its first name.
    return pFirst->m_nSkip == 1 || pFirst->m_nSortPosition == nColumn ||
           pFirst->m_nSortPosition >= loaded.GetSize() ||
           loaded.GetAt(pFirst->m_nSortPosition).IsEmpty();
}

// Call only when SplitNameApplies is true for the same row: the column and both fields are used
// here unchecked. The raw text is split before PrepareValue, so each half is held to its own
// field's maximum length, and both are reported under the whole name's column.
void CGetImportFields::SplitNameOf(const CStringArray& loaded, int nCharSet, int nRecord,
                                   CAddressRecord& record, CImportOutcome& outcome) {
    const int nColumn = m_names.nSplitNameColumn;
    const ImportFlds* pLast = GetField(0);
    const ImportFlds* pFirst = GetField(2);
    CString strLast;
    CString strFirst;
    SplitWholeName(loaded.GetAt(nColumn), m_nSourceCharSet == CharSetUTF8, strLast, strFirst);
    CString strText;
    PrepareValue(nCharSet, strLast, pLast->m_nMaxLength, nRecord, 0, strText, outcome, nColumn);
    record.SetText(FieldNamed<AddressKind>("NameOnly").pText, strText);
    PrepareValue(nCharSet, strFirst, pFirst->m_nMaxLength, nRecord, 2, strText, outcome, nColumn);
    record.SetText(FieldNamed<AddressKind>("FirstOnly").pText, strText);
}

// Changes only strNote; the caller stores it in the record. The lines are prepared without the
// Note field's maximum, since the limit is on the note as a whole and AppendNoteLine keeps it.
void CGetImportFields::AddToNote(const std::vector<std::pair<int, CString>>& lines, int nCharSet,
                                 int nRecord, CString& strNote, CImportOutcome& outcome) {
    const int nNote = FieldNamed<AddressKind>("Note").position;
    CString strLine;
    for (const auto& [nColumn, strRaw] : lines) {
        PrepareValue(nCharSet, strRaw, -1, nRecord, nNote, strLine, outcome, nColumn);
        // A line that does not fit is left out; a shorter one after it may fit.
        if (AppendNoteLine(strLine, nRecord, nColumn, strNote, outcome)) {
            ++outcome.m_nNoteValues;
        }
    }
}

// Counts the non-empty values whose column no field used; a column beyond the end of taken counts
// as unused. The column list holds each column once and stops growing at its maximum, while the
// count goes on. Values left out in columns 5, 2 and 5 again count 3 and list 2, 5.
void CGetImportFields::CountColumnsLeftOut(const CStringArray& loaded,
                                           const std::vector<char>& taken,
                                           CImportOutcome& outcome) {
    for (int c = 0; c < loaded.GetSize(); ++c) {
        if ((static_cast<size_t>(c) < taken.size() && taken[static_cast<size_t>(c)] != 0) ||
            loaded.GetAt(c).IsEmpty()) {
            continue;
        }
        ++outcome.m_nColumnValuesLeftOut;
        std::vector<int>& columns = outcome.m_leftOutColumns;
        if (std::find(columns.begin(), columns.end(), c) == columns.end() &&
            columns.size() < kMaxLeftOutColumnsListed) {
            // Inserting at the upper bound keeps the list in ascending order without a sort.
            columns.insert(std::upper_bound(columns.begin(), columns.end(), c), c);
        }
    }
}

// Adds the line whole or not at all. On false strNote is unchanged and the loss is counted, though
// only the first kMaxChangedReported losses are listed with record and column.
bool CGetImportFields::AppendNoteLine(const CString& strLine, int nRecord, int nColumn,
                                      CString& strNote, CImportOutcome& outcome) {
    const int nNote = FieldNamed<AddressKind>("Note").position;
    const ImportFlds* pField = GetField(nNote);
    const int nLimit =
        pField != nullptr ? pField->m_nMaxLength : AddressKind::kFields[nNote].maxLength;
    // The 2 is the line break put before the line when the note already has text. With a limit of
    // 100 and a note of 90, the room is 8: a line of 8 fills the note exactly and one of 9 is
    // refused.
    const int nRoom = nLimit - strNote.GetLength() - (strNote.IsEmpty() ? 0 : 2);
    if (strLine.GetLength() > nRoom) {
        ++outcome.m_nNoteLeftOut;
        if (static_cast<int>(outcome.m_noteLeftOut.size()) < CImportOutcome::kMaxChangedReported) {
            outcome.m_noteLeftOut.push_back({nRecord, nColumn});
        }
        return false;
    }
    if (!strNote.IsEmpty()) {
        strNote.Append("\r\n", 2);
    }
    strNote += strLine;
    return true;
}

// Resets the arrangement and the phone-type columns together, since both describe the columns of
// one file. A type column of -1 makes PhoneLabelOfRecord answer -1.
void CGetImportFields::ClearNameArrangement() {
    for (int& nColumn : m_rgnPhoneTypeColumn) {
        nColumn = -1;
    }
    m_bPhoneLabelsFromFields = 0;
    m_names = CNameArrangement();
}

// All or nothing: a single planned field that differs from the arrangement turns the plan off for
// all of them.
bool CGetImportFields::NamesPlanApplies() const {
    if (!m_names.bActive || m_appId != AppAddress) {
        return false;
    }
    for (int i = 0; i < kPlannedFields; ++i) {
        const ImportFlds* pField = GetField(kFirstPhoneField + i);
        if (pField == nullptr) {
            return false;
        }
        // A skipped field counts as column -1, so it matches only where the arrangement gave that
        // field no column either.
        const int nColumn = pField->m_nSkip == 1 ? -1 : pField->m_nSortPosition;
        if (nColumn != m_names.rgnFieldColumn[i]) {
            return false;  // the user moved or ticked one: the dialog's rows stand
        }
    }
    return true;
}

// A phone kind serves directly as a label id, provided the table has that many labels. With 8
// labels, kind 7 gives 7 and kind 8 gives -1, which makes the caller fall back to the field's
// label.
long CGetImportFields::PlannedLabel(int nKind, CAddressTable* pTable) {
    return nKind >= 0 && nKind < pTable->GetPhoneLabelCount() ? nKind : -1;
}

// Outlook writes "0/0/00" for a contact without a birthday.
bool CGetImportFields::IsNoDate(int nColumn, const CString& strValue) const {
    // Only the exact text in a known date column counts as no date; elsewhere "0/0/00" is imported
    // like any other value.
    if (m_names.dateColumns.empty() || strValue.GetLength() != 6 ||
        strcmp(strValue.GetString(), "0/0/00") != 0) {
        return false;
    }
    for (int nDate : m_names.dateColumns) {
        if (nDate == nColumn) {
            return true;
        }
    }
    return false;
}

// Reads the kind from the type column that belongs to the slot. Returns -1 when the slot has no
// such column, the row is too short, the value is empty, or the kind is not among the table's
// label ids.
long CGetImportFields::PhoneLabelOfRecord(const CStringArray& loaded, int nSlot,
                                          CAddressTable* pTable) const {
    const int nColumn = nSlot >= 1 && nSlot <= 5 ? m_rgnPhoneTypeColumn[nSlot - 1] : -1;
    if (nColumn < 0 || nColumn >= loaded.GetSize() || loaded.GetAt(nColumn).IsEmpty()) {
        return -1;
    }
    const int nKind = PhoneKindOfTypeValue(loaded.GetAt(nColumn), m_nSourceCharSet == CharSetUTF8);
    return nKind >= 0 && nKind < pTable->GetPhoneLabelCount() ? nKind : -1;
}

// Returns the lowest id whose label matches without regard to case, or -1. The table's label is
// compared only up to its first colon, so "Home:" in the table matches "home"; strLabel is
// compared as given.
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

// Acts only on a text of exactly two bytes; line breaks within a longer text stay. A lone CR LF is
// emptied and returns 1, while two spaces are emptied too but return 0.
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
