#include "export/ExpFlds.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "catalogue/FileTypes.h"
#include "host/AddressTable.h"
#include "host/MemoTable.h"
#include "host/RecTableTypes.h"
#include "host/Settings.h"
#include "import/CountryLabels.h"
#include "import/DeviceMaps.h"
#include "import/GetImportFields.h"
#include "import/TableFieldLabels.h"
#include "platform/base/CFile.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "resources/ResourceIds.h"

namespace {

bool IsExportFormat(int nFileType) {
    return nFileType == FmtCSV || nFileType == FmtTSV || nFileType == FmtText;
}

}  // namespace

BEGIN_MESSAGE_MAP(CExpFlds, CBaseDialog)
END_MESSAGE_MAP()

CExpFlds::CExpFlds(CWnd* pParent, int nFileType, CString* pstrFileName, CAddressTable* pTable)
    : CExpFlds(pParent, nFileType, pstrFileName, pTable, AppAddress) {
    ApplyTableFieldLabels(m_pImportFields, pTable);
    ApplyCountryLabels(m_pImportFields, TRUE);
}

CExpFlds::CExpFlds(CWnd* pParent, int nFileType, CString* pstrFileName, CMemoTable* pTable)
    : CExpFlds(pParent, nFileType, pstrFileName, pTable, AppMemo) {}

CExpFlds::CExpFlds(CWnd* pParent, int nFileType, CString* pstrFileName, CBaseTable* pTable,
                   AppID appId)
    : CBaseDialog(IDD_EXPORT_FIELDS, pParent, 1, 0),
      m_nFileType(nFileType),
      m_strFileName(pstrFileName ? *pstrFileName : CString()),
      m_pTable(pTable),
      m_pImportFields(nullptr),
      m_appId(appId),
      m_bHidePrivate(0) {
    BuildFieldModel();
}

CExpFlds::~CExpFlds() {
    // OK and Cancel free the model; a dialog that never ran still has it.
    // A stream a caller of the writer's steps never closed is dropped with
    // m_replacement, and the file it would have replaced stays as it was.
    m_fieldList.DestroyWindow();
    delete m_pImportFields;
}

void CExpFlds::BuildFieldModel() {
    const DefaultMap* pMap = m_appId == AppAddress ? DeviceABMap : DeviceMPMap;
    m_pImportFields = new CGetImportFields(m_appId, m_nFileType, pMap, CString(), m_strFileName,
                                           kAllCategories);  // the Category field is offered
    for (int i = 0; i < m_pImportFields->GetFieldCount(); ++i) {
        ImportFlds* pField = m_pImportFields->GetField(i);
        pField->m_nSkip = 0;
        pField->m_nSortPosition = i;
    }

    CString strSection, strKey;
    strSection.LoadString(IDS_PREFERENCES_SECTION);
    strKey.LoadString(IDS_PRIVATE_KEY);
    int nShowPrivate = 1;
    ReadSettingInt(strSection, strKey, &nShowPrivate, 1);
    m_bHidePrivate = nShowPrivate == 0 ? 1 : 0;
}

int CExpFlds::CanOpenExportFile(int nFileType, CString& strFileName, CString& strError) {
    if (!IsExportFormat(nFileType)) {
        return 0;
    }
    CFile file;
    CFileException error;
    if (file.Open(strFileName,
                  CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite |
                      CFile::shareExclusive,
                  &error)) {
        // Only a test: a file it had to create goes again, so that an export
        // refused or cancelled after it leaves no empty file where none was.
        file.AbortRemovingCreated();
        return 1;
    }
    file.Abort();
    char szMessage[256] = "";
    error.GetErrorMessage(szMessage, sizeof(szMessage));
    strError.LoadString(IDS_EXPORT_ERROR_PREFIX);
    strError += szMessage;
    return 0;
}

CString CExpFlds::ExportErrorText(int nErrno) {
    CString strText;
    strText.LoadString(IDS_EXPORT_OPEN_ERROR);
    if (nErrno != 0) {
        // "Unable to open" alone would hide a full disk behind a wrong cause.
        strText += " ";
        strText += std::strerror(nErrno);
        strText += ".";
    }
    return strText;
}

void CExpFlds::ShowExportResult(int nResult, int nErrno) {
    if (nResult == ImpOK) {
        AfxMessageBox(IDS_EXPORT_COMPLETE, MB_OK | MB_ICONINFORMATION);
    } else {
        AfxMessageBox(ExportErrorText(nErrno), MB_OK | MB_ICONEXCLAMATION);
    }
}

void CExpFlds::DoDataExchange(CDataExchange* pDX) {
    CBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXPORT_FIELD_LIST, m_fieldList);
}

BOOL CExpFlds::OnInitDialog() {
    CBaseDialog::OnInitDialog();  // binds the list; its answer is the base's business
    m_fieldList.SetItemHeight(0, 16);
    // Whole rows only: the template's height leaves the last row shown cut
    // in half, a field that looks as if it could not be reached.
    CRect rcClient;
    m_fieldList.GetClientRect(&rcClient);
    if (const int nCut = rcClient.Height() % 16; nCut > 0 && rcClient.Height() > 16) {
        CRect rcList;
        m_fieldList.GetWindowRect(&rcList);
        CPoint ptTopLeft = rcList.TopLeft();
        ScreenToClient(&ptTopLeft);
        m_fieldList.MoveWindow(ptTopLeft.x, ptTopLeft.y, rcList.Width(), rcList.Height() - nCut);
    }
    // Every run starts afresh: nothing of an earlier arrangement is kept.
    if (m_pImportFields) {
        for (int i = 0; i < m_pImportFields->GetFieldCount(); ++i) {
            ImportFlds* pField = m_pImportFields->GetField(i);
            pField->m_nSkip = 0;
            pField->m_nSortPosition = i;
        }
    }
    FillListBox();
    if (m_fnOnShown) {
        std::function<void(CExpFlds&)> fn = std::move(m_fnOnShown);
        m_fnOnShown = nullptr;
        fn(*this);
    }
    return TRUE;
}

int CExpFlds::GetRowCount() const {
    return m_fieldList.GetSafeHwnd() != nullptr ? m_fieldList.GetCount() : 0;
}

const ImportFlds* CExpFlds::GetRowField(int nRow) const {
    if (nRow < 0 || nRow >= GetRowCount()) {
        return nullptr;
    }
    return static_cast<const ImportFlds*>(m_fieldList.GetItemDataPtr(nRow));
}

BOOL CExpFlds::ExchangeRows(int nRowA, int nRowB) {
    return m_fieldList.GetSafeHwnd() != nullptr && m_fieldList.ExchangeRows(nRowA, nRowB);
}

BOOL CExpFlds::SetRowSkip(int nRow, int nSkip) {
    return m_fieldList.GetSafeHwnd() != nullptr && m_fieldList.SetRowSkip(nRow, nSkip != 0 ? 1 : 0);
}

void CExpFlds::FillListBox() {
    m_fieldList.ResetContent();
    if (!m_pImportFields) {
        return;
    }
    const int nCount = m_pImportFields->GetFieldCount();
    for (int nPosition = 0; nPosition < nCount; ++nPosition) {
        ImportFlds* pField = nullptr;
        if (m_pImportFields->FindBySortPosition(nPosition, pField) != ImpOK) {
            break;
        }
        // The list keeps no strings: the row holds only its field.
        const int nRow = m_fieldList.AddString(reinterpret_cast<const char*>(pField));
        if (nRow >= 0) {
            m_fieldList.SetItemDataPtr(nRow, pField);
        }
    }
}

void CExpFlds::GetRowFields(std::vector<ImportFlds*>& rows) const {
    rows.clear();
    if (!m_pImportFields) {
        return;
    }
    if (m_fieldList.GetSafeHwnd() != nullptr) {
        const int nRows = m_fieldList.GetCount();
        for (int i = 0; i < nRows; ++i) {
            if (ImportFlds* pField = static_cast<ImportFlds*>(m_fieldList.GetItemDataPtr(i))) {
                rows.push_back(pField);
            }
        }
        return;
    }
    for (int nPosition = 0; nPosition < m_pImportFields->GetFieldCount(); ++nPosition) {
        ImportFlds* pField = nullptr;
        if (m_pImportFields->FindBySortPosition(nPosition, pField) != ImpOK) {
            break;
        }
        rows.push_back(pField);
    }
}

void CExpFlds::ApplyRowOrder(const std::vector<ImportFlds*>& rows) {
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (ImportFlds* pField = m_pImportFields->GetField(rows[i]->m_nSortPosition)) {
            pField->m_nSortPosition = i;
        }
    }
}

ImpError CExpFlds::ExportAndFreeFields() {
    if (!m_pImportFields) {
        return ImpOpenFailed;
    }
    ImpError nResult = m_appId == AppAddress
                           ? WriteExportData(static_cast<CAddressTable*>(m_pTable))
                           : WriteExportData(static_cast<CMemoTable*>(m_pTable));
    FreeFields();
    return nResult;
}

void CExpFlds::FreeFields() {
    // The message box that follows runs a loop that paints: a row drawn from
    // a freed field would read freed memory. An empty, hidden list draws none.
    if (GetSafeHwnd() != nullptr) {
        ShowWindow(SW_HIDE);
    }
    m_fieldList.ResetContent();
    delete m_pImportFields;
    m_pImportFields = nullptr;
}

void CExpFlds::OnOK() {
    BeginWaitCursor();
    std::vector<ImportFlds*> rows;
    GetRowFields(rows);
    if (m_pImportFields) {
        ApplyRowOrder(rows);
    }
    ImpError nResult = ExportAndFreeFields();
    m_outcome = CExportOutcome();
    m_outcome.m_bRan = true;
    m_outcome.m_nResult = nResult;
    m_outcome.m_nRecords = m_nWrittenCount;
    m_outcome.m_nErrno = nResult == ImpOK ? 0 : m_nFailErrno;
    struct stat st;
    if (nResult == ImpOK && stat(m_strFileName, &st) == 0) {
        m_outcome.m_nBytes = st.st_size;
    }
    EndWaitCursor();
    // The rows point into the freed model, so the dialog must end whatever an
    // exchange would say: end it directly rather than through CDialog::OnOK.
    EndDialog(IDOK);
    ShowExportResult(nResult, nResult == ImpOK ? 0 : m_nFailErrno);
}

void CExpFlds::OnCancel() {
    FreeFields();
    CBaseDialog::OnCancel();
}
