#include "importui/ImpFlds.h"

#include <algorithm>
#include <set>
#include <vector>

#include "catalogue/FileTypes.h"
#include "host/AddressTable.h"
#include "host/MemoTable.h"
#include "import/ColumnNames.h"
#include "import/CountryLabels.h"
#include "import/DeviceMaps.h"
#include "import/GetImportFields.h"
#include "import/ReadingFields.h"
#include "import/TableFieldLabels.h"
#include "importui/FieldOrder.h"
#include "importui/FieldPlacement.h"
#include "importui/ImportProgress.h"
#include "platform/base/CodePage.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CurrentCursor.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowStyles.h"
#include "resources/ResourceIds.h"
#include "textio/CharSet.h"

namespace {

// The data list's width limit when its text metrics give no character width.
const int kDefaultWidthLimit = 255;

// The length of the first at most nLimit bytes of s that does not split a
// character of the ANSI page.
int CutLength(const CString& s, int nLimit) {
    return AnsiCutLength(s.GetString(), s.GetLength(), nLimit);
}

}  // namespace

BEGIN_MESSAGE_MAP(CImpFlds, CBaseDialog)
ON_BN_CLICKED(IDC_NEXT_BUTTON, OnButtonNext)
ON_BN_CLICKED(IDC_PREV_BUTTON, OnButtonPrev)
ON_BN_CLICKED(IDC_RESET_ORDER, OnResetOrder)
ON_MESSAGE(WM_LEFTARROW, OnLeftArrow)
ON_MESSAGE(WM_RIGHTARROW, OnRightArrow)
ON_BN_CLICKED(IDC_HEADER_ROW, OnHeaderRow)
ON_BN_CLICKED(IDC_NEW_CATEGORIES, OnNewCategories)
END_MESSAGE_MAP()

CImpFlds::CImpFlds(CWnd* pParent, int nFileType, CString* pstrTemplate, CString* pstrImportFile,
                   CAddressTable* pTable, int nCategory, ImpError& nResult)
    : CImpFlds(pParent, nFileType, pstrTemplate, pstrImportFile, pTable, AppAddress, nCategory,
               nResult, TRUE, FALSE) {}

CImpFlds::CImpFlds(CWnd* pParent, int nFileType, CString* pstrTemplate, CString* pstrImportFile,
                   CMemoTable* pTable, int nCategory, ImpError& nResult)
    : CImpFlds(pParent, nFileType, pstrTemplate, pstrImportFile, pTable, AppMemo, nCategory,
               nResult, TRUE, FALSE) {}

CImpFlds::CImpFlds(CWnd* pParent, int nFileType, CString* pstrTemplate, CString* pstrImportFile,
                   CBaseTable* pTable, AppID appId, int nCategory, ImpError& nResult,
                   int bSavedOrder, int bHandle81)
    : CBaseDialog(IDD_IMPORT_FIELDS, pParent, 1, 0),
      m_pTable(pTable),
      m_appId(appId),
      m_nCategory(nCategory) {
    m_strRecordLabel.LoadString(IDS_RECORD);
    m_strRecordLabel += "1";

    const CString strTemplate = pstrTemplate != nullptr ? *pstrTemplate : CString();
    const CString strFile = pstrImportFile != nullptr ? *pstrImportFile : CString();
    const DefaultMap* pMap = appId == AppAddress ? DeviceABMap : DeviceMPMap;
    m_pImportFields = new CGetImportFields(appId, nFileType, pMap, strTemplate, strFile, nCategory);
    if (strTemplate.IsEmpty()) {
        if (appId == AppAddress) {
            ApplyTableFieldLabels(m_pImportFields, static_cast<CAddressTable*>(pTable));
        }
        if (bSavedOrder) {
            m_bOrderApplied = LoadSavedFieldOrder(*m_pImportFields, m_appId);
        }
    }
    if (appId == AppAddress) {
        ApplyCountryLabels(m_pImportFields, bHandle81);
    }
    m_nFileType = nFileType;
    m_strImportFile = strFile;
    m_bTemplate = !strTemplate.IsEmpty();
    m_bSavedOrder = bSavedOrder;
    nResult = m_pImportFields->LoadImportData(nFileType, strFile);
    ArrangeAfterLoad(nResult);

    // The platform's separator takes the place of the backslash.
    m_strFileLabel = "\"";
    m_strFileLabel += strFile.Mid(strFile.ReverseFind('/') + 1);
    m_strFileLabel += "\"";
}

void CImpFlds::ArrangeAfterLoad(ImpError nResult) {
    if (nResult == ImpOK && m_pImportFields->IsHeaderDetected()) {
        UseHeaderRow(TRUE);
        return;
    }
    if (m_bSavedOrder && !m_bTemplate && SavedOrderHasHeader(m_appId)) {
        // An order made for another file's column names would scatter the
        // columns of a file without names: the table's order stands.
        for (int i = 0; i < m_pImportFields->GetFieldCount(); ++i) {
            ImportFlds* pField = m_pImportFields->GetField(i);
            pField->m_nSortPosition = i;
            pField->m_nSkip = 0;
        }
        m_bOrderApplied = FALSE;
    }
    if (nResult == ImpOK && !m_bTemplate && !m_bOrderApplied) {
        // Nothing names the columns: the readings only where they are readings.
        TickReadingFieldsByContent(*m_pImportFields);
    }
    if (nResult == ImpOK && m_bOrderApplied) {
        FitSavedOrderToFile();
    }
}

void CImpFlds::FitSavedOrderToFile() {
    const int nWidest = m_pImportFields->GetWidestRecord();
    if (nWidest <= 0) {
        return;  // no record to measure the order against
    }
    const int nFields = m_pImportFields->GetFieldCount();
    std::set<int> taken;
    std::vector<ImportFlds*> misplaced;
    for (int i = 0; i < nFields; ++i) {
        ImportFlds* pField = m_pImportFields->GetField(i);
        // Past the widest record, and not where the table's order puts it
        // anyway (a column ordered there by an earlier, wider file). A
        // negative column is a damaged order, which the placement mends.
        if (pField->m_nSortPosition >= nWidest && pField->m_nSortPosition != i) {
            misplaced.push_back(pField);
        } else {
            taken.insert(pField->m_nSortPosition);
        }
    }
    for (int i = 0; i < nFields; ++i) {
        ImportFlds* pField = m_pImportFields->GetField(i);
        if (std::find(misplaced.begin(), misplaced.end(), pField) == misplaced.end()) {
            continue;
        }
        int nColumn = i;
        for (int nFree = 0; taken.count(nColumn) != 0; ++nFree) {
            nColumn = nFree;
        }
        pField->m_nSortPosition = nColumn;
        taken.insert(nColumn);
        m_bOrderFellBack = m_bOrderFellBack || pField->m_nSkip == 0;
    }
}

ImpError CImpFlds::ReadWithSeparator(char chSeparator) {
    CGetImportFields& engine = *m_pImportFields;
    if (m_nFileType != FmtCSV && m_nFileType != FmtTSV) {
        return ImpOK;  // a text file has no separator
    }
    UseHeaderRow(FALSE);
    engine.ForgetLoad();
    engine.SetForcedSeparator(chSeparator);
    const ImpError nResult = engine.LoadImportData(m_nFileType, m_strImportFile);
    ArrangeAfterLoad(nResult);
    if (GetSafeHwnd() != nullptr) {
        RefillLists();
    }
    return nResult;
}

CImpFlds::~CImpFlds() {
    delete m_pImportFields;
    m_pImportFields = nullptr;
    m_pCurRecord = nullptr;
    // The buttons' windows belong to the dialog's window.
    if (m_btnNext.GetSafeHwnd() != nullptr) {
        m_btnNext.UnsubclassWindow();
    }
    if (m_btnPrev.GetSafeHwnd() != nullptr) {
        m_btnPrev.UnsubclassWindow();
    }
}

void CImpFlds::SetTable(CBaseTable* pTable) {
    m_pTable = pTable;
}

int CImpFlds::IsTemplateFileValid() {
    return m_pImportFields != nullptr ? m_pImportFields->IsTemplateValid() : 1;
}

void CImpFlds::DoDataExchange(CDataExchange* pDX) {
    CBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHARSET_COMBO, m_comboCharSet);
    DDX_Control(pDX, IDC_DUPLICATES_COMBO, m_comboDuplicates);
    DDX_Control(pDX, IDC_RECORD_LABEL, m_staticRecord);
    DDX_Control(pDX, IDC_DATA_LIST, m_dataList);
    DDX_Control(pDX, IDC_FIELD_LIST, m_fieldList);
}

BOOL CImpFlds::OnInitDialog() {
    m_btnNext.SubclassDlgItem(IDC_NEXT_BUTTON, this);
    m_btnPrev.SubclassDlgItem(IDC_PREV_BUTTON, this);
    CBaseDialog::OnInitDialog();  // its focus answer is replaced by ours below

    m_fieldList.SetItemHeight(0, 16);
    m_dataList.SetItemHeight(0, 16);
    m_fieldList.SetDataList(&m_dataList);
    m_dataList.SetFieldList(&m_fieldList);

    SetDlgItemText(IDC_FILE_LABEL, m_strFileLabel);
    PlaceFileLabel();

    // A file that says it is UTF-8 (or UTF-16) shows so, in the box and in
    // the data list; the user may still choose another set.
    // A set detected in the file, or named by the host, is the fifth item.
    if (!m_pImportFields->GetSourceCharSetName().IsEmpty()) {
        m_comboCharSet.AddString(m_pImportFields->GetSourceCharSetName());
    }
    const int nSource =
        m_nChosenCharSet >= 0 ? m_nChosenCharSet : m_pImportFields->GetSourceCharSet();
    m_comboCharSet.SetCurSel(nSource >= 0 && nSource < m_comboCharSet.GetCount() ? nSource
                                                                                 : CharSetANSI);
    m_pCurRecord = nullptr;
    m_pImportFields->FindFirstRecord(m_pCurRecord);
    ShowRecordLabel();
    FillFieldListBox();
    ResetFields();
    if (m_pCurRecord != nullptr) {
        FillDataListBox();
        MatchListBoxes();
    }
    CString strHeaderRow;
    if (strHeaderRow.LoadString(IDS_HEADER_ROW)) {
        SetDlgItemText(IDC_HEADER_ROW, strHeaderRow);
    }
    CheckDlgButton(IDC_HEADER_ROW, HasHeaderRow() ? BST_CHECKED : BST_UNCHECKED);
    CString strNewCategories;
    strNewCategories.LoadString(IDS_NEW_CATEGORIES);
    SetDlgItemText(IDC_NEW_CATEGORIES, strNewCategories);
    CheckDlgButton(IDC_NEW_CATEGORIES, m_bNewCategories ? BST_CHECKED : BST_UNCHECKED);
    if (m_appId != AppAddress || !m_bOffersDuplicates || m_nCategory != RecCategoryCount) {
        // Only an address import that files records by the file's category
        // names creates categories (the memo writer and the sub-import do not).
        if (CWnd* pBox = GetDlgItem(IDC_NEW_CATEGORIES)) {
            pBox->ShowWindow(SW_HIDE);
        }
    }
    CString strDuplicates;
    strDuplicates.LoadString(IDS_DUPLICATES);
    SetDlgItemText(IDC_DUPLICATES_LABEL, strDuplicates);
    m_comboDuplicates.SetCurSel(m_nDuplicatePolicy);
    if (m_appId != AppAddress || !m_bOffersDuplicates) {
        // Memos have no person to compare, and the sub-import dialog writes
        // nothing.
        m_comboDuplicates.ShowWindow(SW_HIDE);
        if (CWnd* pLabel = GetDlgItem(IDC_DUPLICATES_LABEL)) {
            pLabel->ShowWindow(SW_HIDE);
        }
    }

    m_btnPrev.LoadBitmaps(IDB_PREV_NORMAL, IDB_PREV_PRESSED, IDB_PREV_FOCUSED, IDB_PREV_DISABLED);
    m_btnNext.LoadBitmaps(IDB_NEXT_NORMAL, IDB_NEXT_PRESSED, IDB_NEXT_FOCUSED, IDB_NEXT_DISABLED);
    m_btnPrev.SizeToContent();
    m_btnNext.SizeToContent();
    m_btnPrev.EnableWindow(FALSE);
    m_btnNext.EnableWindow(m_pImportFields->GetRecordCount() > 1);
    if (m_bOrderFellBack && !m_bOrderFallBackSaid) {
        // Said once, when the dialog is first shown, headless or not.
        m_bOrderFallBackSaid = TRUE;
        AfxMessageBox(IDS_ORDER_FELL_BACK, MB_OK | MB_ICONEXCLAMATION);
    }
    if (m_fnOnShown) {
        // Once: a second run starts from what the user left.
        std::function<void(CImpFlds&)> fn = std::move(m_fnOnShown);
        m_fnOnShown = nullptr;
        fn(*this);
    }
    return TRUE;
}

int CImpFlds::GetRowBound() const {
    return std::max(kFieldPlacementMaxRows, m_pImportFields->GetWidestRecord());
}

void CImpFlds::FillFieldListBox() {
    m_fieldList.ResetContent();
    // The placement puts every field in exactly one row, whatever columns a
    // saved order gave (two fields on one column, a negative one).
    const std::vector<ImportFlds*> rows = PlaceFieldRows(*m_pImportFields, GetRowBound());
    for (ImportFlds* pField : rows) {
        const int nRow = m_fieldList.AddString(reinterpret_cast<const char*>(pField));
        m_fieldList.SetItemData(nRow, reinterpret_cast<DWORD_PTR>(pField));
    }
}

void CImpFlds::ResetFields() {
    for (int i = 0; i < m_pImportFields->GetFieldCount(); ++i) {
        if (ImportFlds* pField = m_pImportFields->GetField(i)) {
            pField->m_nSortPosition = i;
        }
    }
}

void CImpFlds::FillDataListBox() {
    int nLimit = kDefaultWidthLimit;
    {
        CClientDC dc(&m_dataList);
        TEXTMETRIC tm{};
        if (dc.GetTextMetrics(&tm) && tm.tmAveCharWidth > 0) {
            CRect rcClient;
            m_dataList.GetClientRect(&rcClient);
            nLimit = rcClient.Width() / tm.tmAveCharWidth * 2;
        }
    }
    int nCharSet = m_comboCharSet.GetCurSel();
    if (nCharSet < 0) {
        nCharSet = CharSetANSI;
    }
    m_dataList.ResetContent();
    if (m_pCurRecord == nullptr) {
        return;
    }
    // A header row labels the rows: "Column name: value".
    const CStringArray* pHeader = m_pImportFields->GetHeaderRow();
    for (int i = 0; i < m_pCurRecord->GetSize(); ++i) {
        CString strValue = m_pCurRecord->GetAt(i);
        if (pHeader != nullptr && i < pHeader->GetSize()) {
            strValue = pHeader->GetAt(i) + ": " + strValue;
        }
        StripOutCRLFChars(strValue);
        const CString& strSetName = m_pImportFields->GetSourceCharSetName();
        if (ConversionKeepsLength(nCharSet)) {
            // Cut before the conversion, so a long note costs only what shows.
            strValue = strValue.Left(CutLength(strValue, std::max(nLimit, 0)));
            ConvertFromCharSet(nCharSet, strSetName, strValue, nullptr);
        } else {
            // The file's bytes are no characters of the host's page until
            // converted: only then can the cut see where characters end. A
            // long value is first cut, generously, at a place any set's
            // characters (of at most four bytes) have ended by.
            const int nRoom = std::max(nLimit, 0) * 4 + 4;
            if (strValue.GetLength() > nRoom) {
                strValue = strValue.Left(nRoom);
            }
            ConvertFromCharSet(nCharSet, strSetName, strValue, nullptr);
            strValue = strValue.Left(CutLength(strValue, std::max(nLimit, 0)));
        }
        m_dataList.AddString(strValue);
    }
}

void CImpFlds::MatchListBoxes() {
    int nFieldRows = m_fieldList.GetCount();
    int nDataRows = m_dataList.GetCount();
    for (; nDataRows < nFieldRows; ++nDataRows) {
        m_dataList.AddString("");
    }
    for (; nFieldRows < nDataRows; ++nFieldRows) {
        const int nRow = m_fieldList.AddString(nullptr);
        m_fieldList.SetItemData(nRow, 0);
    }
}

int CImpFlds::StripOutCRLFChars(CString& s) {
    int bReplaced = 0;
    for (int nAt = s.Find("\r\n"); nAt >= 0; nAt = s.Find("\r\n", nAt + 2)) {
        s.SetAt(nAt, ' ');
        s.SetAt(nAt + 1, ' ');
        bReplaced = 1;
    }
    return bReplaced;
}

void CImpFlds::ShowRecordLabel() {
    CString strNumber;
    strNumber.Format("%i", m_pImportFields->m_nRecordCursor + 1);
    m_strRecordLabel.LoadString(IDS_RECORD);
    m_strRecordLabel += strNumber;
    // "Record 3 of 12": where the record stands in the file. A file without
    // records has no total to give.
    const int nRecords = m_pImportFields->GetRecordCount();
    if (nRecords > 0) {
        CString strTotal;
        strTotal.Format(" of %i", nRecords);
        m_strRecordLabel += strTotal;
    }
    m_staticRecord.SetWindowText(m_strRecordLabel);
}

void CImpFlds::PlaceFileLabel() {
    // The heading and the file's name are one line of text: drawn as two
    // boxes, the gap between them showed as two spaces. Control 4019 keeps
    // the name (as a host reads it) but the heading draws it.
    CWnd* pHeading = GetDlgItem(IDC_DATA_HEADING);
    CWnd* pLabel = GetDlgItem(IDC_FILE_LABEL);
    if (pHeading == nullptr || pLabel == nullptr) {
        return;
    }
    CString strHeading;
    pHeading->GetWindowText(strHeading);
    CRect rcHeading;
    CRect rcLabel;
    pHeading->GetWindowRect(&rcHeading);
    pLabel->GetWindowRect(&rcLabel);
    CPoint ptHeading = rcHeading.TopLeft();
    ScreenToClient(&ptHeading);
    // A name is shown as it is: an ampersand in it marks no mnemonic.
    pHeading->ModifyStyle(0, SS_NOPREFIX);
    pHeading->SetWindowText(strHeading + m_strFileLabel);
    pHeading->MoveWindow(ptHeading.x, ptHeading.y, rcLabel.right - rcHeading.left,
                         rcHeading.Height());
    pLabel->ShowWindow(SW_HIDE);
}

void CImpFlds::OnButtonNext() {
    StepRecord(1);
}

void CImpFlds::OnButtonPrev() {
    StepRecord(-1);
}

BOOL CImpFlds::StepRecord(int nStep) {
    if (GetSafeHwnd() == nullptr || m_pImportFields->GetRecordCount() == 0 ||
        (nStep != 1 && nStep != -1)) {
        return FALSE;  // nothing to step through (both buttons are disabled)
    }
    const int nTop = m_dataList.GetTopIndex();
    const int nBefore = m_pImportFields->m_nRecordCursor;
    CStringArray* pRecord = nullptr;
    if (nStep > 0) {
        m_pImportFields->FindNextRecord(pRecord);
    } else {
        m_pImportFields->FindPrevRecord(pRecord);
    }
    // Past either end the engine yields none; the shown record stays
    // current, so Reset and the character set still have one to show.
    if (pRecord != nullptr) {
        m_pCurRecord = pRecord;
        FillDataListBox();
        MatchListBoxes();
    }
    m_dataList.SetTopIndex(nTop);
    ShowRecordLabel();
    const int nCursor = m_pImportFields->m_nRecordCursor;
    if (nStep > 0) {
        if (nCursor == m_pImportFields->GetRecordCount() - 1) {
            m_btnNext.EnableWindow(FALSE);
            m_btnPrev.SetFocus();
        }
        m_btnPrev.EnableWindow(TRUE);
    } else {
        if (nCursor == 0) {
            m_btnPrev.EnableWindow(FALSE);
            m_btnNext.SetFocus();
        }
        m_btnNext.EnableWindow(TRUE);
    }
    return pRecord != nullptr && nCursor != nBefore;
}

LRESULT CImpFlds::OnLeftArrow(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    OnButtonPrev();
    return 0;
}

LRESULT CImpFlds::OnRightArrow(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    OnButtonNext();
    return 0;
}

void CImpFlds::OnResetOrder() {
    ResetOrder();
}

void CImpFlds::ResetOrder() {
    CWaitCursor wait;
    // The user takes the arrangement in hand: the columns the fields are
    // given are all the import takes, as a template's or an order's.
    m_pImportFields->KeepOnlyFieldColumns();
    for (int i = 0; i < m_pImportFields->GetFieldCount(); ++i) {
        if (ImportFlds* pField = m_pImportFields->GetField(i)) {
            pField->m_nSortPosition = i;
            pField->m_nSkip = 0;
        }
    }
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    FillFieldListBox();
    if (m_pCurRecord != nullptr) {
        FillDataListBox();
        MatchListBoxes();
    }
}

void CImpFlds::SetDuplicatePolicy(DupPolicy nPolicy) {
    m_nDuplicatePolicy = nPolicy;
    if (GetSafeHwnd() != nullptr) {
        m_comboDuplicates.SetCurSel(nPolicy);
    }
}

BOOL CImpFlds::ChooseCharSet(int nCharSet) {
    const int nLast =
        m_pImportFields->GetSourceCharSetName().IsEmpty() ? CharSetUTF8 : CharSetNamed;
    if (nCharSet < CharSetANSI || nCharSet > nLast) {
        return FALSE;
    }
    if (GetSafeHwnd() == nullptr) {
        m_nChosenCharSet = nCharSet;
        return TRUE;
    }
    return m_comboCharSet.SetCurSel(nCharSet) != CB_ERR;
}

BOOL CImpFlds::ChooseNamedCharSet(const CString& strName) {
    if (strName.IsEmpty()) {
        return FALSE;
    }
    m_pImportFields->SetSourceCharSetName(strName);
    if (GetSafeHwnd() != nullptr) {
        // The fifth item names the set: replaced when the file brought one.
        if (m_comboCharSet.GetCount() > CharSetNamed) {
            m_comboCharSet.DeleteString(CharSetNamed);
        }
        m_comboCharSet.InsertString(CharSetNamed, strName);
    }
    return ChooseCharSet(CharSetNamed);
}

int CImpFlds::GetCharSet() const {
    if (GetSafeHwnd() == nullptr) {
        const int nSource =
            m_nChosenCharSet >= 0 ? m_nChosenCharSet : m_pImportFields->GetSourceCharSet();
        return nSource >= 0 ? nSource : CharSetANSI;
    }
    const int nCharSet = m_comboCharSet.GetCurSel();
    return nCharSet < 0 ? CharSetANSI : nCharSet;
}

int CImpFlds::GetRowCount() const {
    return GetSafeHwnd() != nullptr ? m_fieldList.GetCount() : 0;
}

const ImportFlds* CImpFlds::GetRowField(int nRow) const {
    if (nRow < 0 || nRow >= GetRowCount()) {
        return nullptr;
    }
    return reinterpret_cast<const ImportFlds*>(m_fieldList.GetItemData(nRow));
}

int CImpFlds::RowOfField(int nField) const {
    const ImportFlds* pField = m_pImportFields->GetField(nField);
    for (int i = 0; pField != nullptr && i < GetRowCount(); ++i) {
        if (GetRowField(i) == pField) {
            return i;
        }
    }
    return -1;
}

BOOL CImpFlds::ExchangeRows(int nRowA, int nRowB) {
    return GetSafeHwnd() != nullptr && m_fieldList.ExchangeRows(nRowA, nRowB);
}

BOOL CImpFlds::SetFieldSkip(int nField, int nSkip) {
    const int nRow = RowOfField(nField);
    return nRow >= 0 && m_fieldList.SetRowSkip(nRow, nSkip != 0 ? 1 : 0);
}

void CImpFlds::SetColumnsFromRows() {
    for (int i = 0; i < m_fieldList.GetCount(); ++i) {
        auto* pRowField = reinterpret_cast<ImportFlds*>(m_fieldList.GetItemData(i));
        if (pRowField == nullptr) {
            continue;
        }
        // While the dialog is open a field's column is its own index.
        if (ImportFlds* pField = m_pImportFields->GetField(pRowField->m_nSortPosition)) {
            pField->m_nSortPosition = i;
        }
    }
}

void CImpFlds::OnOK() {
    bool bCancelled = false;
    {
        CWaitCursor wait;
        CImportProgress progress;
        CImportWriteContext context;
        // The progress window is owned by this dialog, which takes no input
        // while the window's Cancel does.
        const BOOL bShown = progress.Open(this, m_pProgress);
        context.pProgressWindow = bShown ? &progress : nullptr;
        context.nProgressId = IDC_PROGRESS_NUMBER;
        context.pProgress = bShown ? &progress : m_pProgress;
        context.pbCancel = progress.GetCancelFlag();
        context.bNewCategories = m_bNewCategories != FALSE;
        // The dialog ends with the write: what is written is read no more.
        context.bGiveBackWritten = true;
        if (bShown) {
            EnableWindow(FALSE);
        }

        SetColumnsFromRows();
        const int nCharSet = GetCharSet();
        m_nChosenCharSet = nCharSet;  // what the write used, for the host to read after
        if (m_appId == AppAddress) {
            const int nPolicy = m_comboDuplicates.GetCurSel();
            m_nDuplicatePolicy =
                nPolicy >= DupAdd && nPolicy <= DupMerge ? static_cast<DupPolicy>(nPolicy) : DupAdd;
            auto* pTable = static_cast<CAddressTable*>(m_pTable);
            m_pDuplicates = std::make_unique<CImportDuplicates>(m_nDuplicatePolicy);
            m_pDuplicates->Begin(pTable);
            context.pDuplicates = m_pDuplicates.get();
            m_pImportFields->WriteImportData(nCharSet, pTable, context, m_outcome);
        } else {
            m_pImportFields->WriteImportData(nCharSet, static_cast<CMemoTable*>(m_pTable), context,
                                             m_outcome);
        }
        if (m_outcome.m_nResult == ImpLabelTruncated) {
            // The message names where the label came from: a template, or
            // the file's own column names.
            AfxMessageBox(
                m_bTemplate || !HasHeaderRow() ? IDS_LABEL_TRUNCATED : IDS_HEADER_LABEL_TRUNCATED,
                MB_OK);
        }
        if (m_pProgress != nullptr) {
            m_pProgress->OnPhaseEnd(JobImporting);
        }
        if (bShown) {
            EnableWindow(TRUE);
        }
        if (m_outcome.m_bCancelled) {
            // Stopped by the person: as Cancel, nothing is kept.
            bCancelled = true;
        } else {
            SaveFieldOrder();
        }
        // The progress window goes with its object, before the wait cursor.
    }
    EndDialog(bCancelled ? IDCANCEL : IDOK);
}

void CImpFlds::OnCancel() {
    CBaseDialog::OnCancel();
}

void CImpFlds::LoadFieldOrder() {
    LoadSavedFieldOrder(*m_pImportFields, m_appId);
}

void CImpFlds::SaveFieldOrder() {
    ::SaveFieldOrder(*m_pImportFields, m_appId);
    SaveOrderHeader(m_pImportFields->GetHeaderRow(), m_appId);
}

int CImpFlds::HasHeaderRow() const {
    return m_pImportFields != nullptr && m_pImportFields->HasHeaderRow();
}

void CImpFlds::UseHeaderRow(int bHeader) {
    if (m_pImportFields == nullptr || (bHeader != 0) == (HasHeaderRow() != 0)) {
        return;
    }
    CGetImportFields& engine = *m_pImportFields;
    if (GetSafeHwnd() != nullptr) {
        // The rows are the arrangement while the dialog is open (the fields'
        // columns are their own indices): the person's drags must be kept.
        SetColumnsFromRows();
    }
    // The arrangement as it was before the names, and back to it.
    auto RestoreArrangement = [&]() {
        for (int i = 0; i < engine.GetFieldCount() && i < static_cast<int>(m_beforeNames.size());
             ++i) {
            ImportFlds* pField = engine.GetField(i);
            pField->m_nSortPosition = m_beforeNames[i].nColumn;
            pField->m_nSkip = m_beforeNames[i].nSkip;
            pField->m_strLabel = m_beforeNames[i].strLabel;
        }
        engine.ClearNameArrangement();
        m_matches.clear();
    };
    if (bHeader) {
        m_beforeNames.clear();
        for (int i = 0; i < engine.GetFieldCount(); ++i) {
            const ImportFlds* pField = engine.GetField(i);
            m_beforeNames.push_back({pField->m_nSortPosition, pField->m_nSkip, pField->m_strLabel});
        }
        engine.SetHeaderRow(TRUE);
        if (!m_bTemplate && engine.GetHeaderRow() != nullptr) {
            const CColumnNameCharset names(engine.GetSourceCharSet() == CharSetNamed
                                               ? engine.GetSourceCharSetName()
                                               : CString());
            m_matches = ArrangeByColumnNames(
                engine, *engine.GetHeaderRow(),
                m_appId == AppAddress ? static_cast<CAddressTable*>(m_pTable) : nullptr,
                engine.GetSourceCharSet() == CharSetUTF8);
            bool bMatched = false;
            for (const CColumnMatch& match : m_matches) {
                bMatched = bMatched || match.nField >= 0;
            }
            if (!bMatched) {
                // Names of which none is known would leave every field
                // unticked: the columns keep the arrangement they had.
                RestoreArrangement();
            } else if (m_bSavedOrder && SavedOrderIsForHeader(*engine.GetHeaderRow(), m_appId)) {
                // The user's own order for these very columns wins over the names.
                LoadFieldOrder();
            }
        }
    } else {
        engine.SetHeaderRow(FALSE);
        RestoreArrangement();
    }
    if (GetSafeHwnd() != nullptr) {
        RefillLists();
        CheckDlgButton(IDC_HEADER_ROW, HasHeaderRow() ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CImpFlds::SetNewCategories(BOOL bCreate) {
    m_bNewCategories = bCreate;
    if (GetSafeHwnd() != nullptr) {
        CheckDlgButton(IDC_NEW_CATEGORIES, bCreate ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CImpFlds::OnNewCategories() {
    m_bNewCategories = IsDlgButtonChecked(IDC_NEW_CATEGORIES) == BST_CHECKED;
}

void CImpFlds::OnHeaderRow() {
    CWaitCursor wait;
    UseHeaderRow(IsDlgButtonChecked(IDC_HEADER_ROW) == BST_CHECKED);
}

void CImpFlds::RefillLists() {
    m_pCurRecord = nullptr;
    m_pImportFields->FindFirstRecord(m_pCurRecord);
    FillFieldListBox();
    ResetFields();
    FillDataListBox();
    if (m_pCurRecord != nullptr) {
        MatchListBoxes();
    }
    ShowRecordLabel();
    m_btnPrev.EnableWindow(FALSE);
    m_btnNext.EnableWindow(m_pImportFields->GetRecordCount() > 1);
}
