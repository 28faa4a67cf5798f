/*
 * Runs an import without the field dialog, in two stages. Construction picks the address or memo
 * table, builds the engine, settles the field order and loads the file, handing the load's result
 * back through a reference. RunOK then turns the fields' columns into rows and back, writes the
 * records to the chosen table and saves the order. While it writes, a modeless window shows the
 * progress, and its number control forwards each text to the caller's sink.
 */
#include "importui/HeadlessImport.h"

#include <algorithm>
#include <vector>

#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "import/RecordKinds.h"
#include "import/TableFieldLabels.h"
#include "importui/FieldOrder.h"
#include "importui/FieldPlacement.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowStyles.h"

namespace {

// This number and kTruncatedLabelMessage are both 4017 without clashing, because dialog templates
// and strings are separate kinds of resource.
const UINT kProgressTemplate = 4017;
const int kProgressNumberId = 4033;
const UINT kTruncatedLabelMessage = 4017;

// The number control of the progress window: it passes every text the
// writer sets on to the sink, then lets the static control keep it.
class CProgressNumber : public CWnd {
public:
    explicit CProgressNumber(IImportProgressSink* pSink) : m_pSink(pSink) {}

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        if (nMsg == WM_SETTEXT && m_pSink != nullptr) {
            const char* pszText = reinterpret_cast<const char*>(lParam);
            m_pSink->OnImportProgress(CString(pszText != nullptr ? pszText : ""));
        }
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }

private:
    IImportProgressSink* m_pSink;
};

// The modeless progress window of template 4017.
class CImportProgress : public CDialog {
public:
    explicit CImportProgress(IImportProgressSink* pSink) : m_number(pSink) {}
    ~CImportProgress() override {
        // Destroying the window here, while m_number still exists, detaches the subclassed control
        // before its C++ object goes away.
        if (GetSafeHwnd() != nullptr) {
            DestroyWindow();
        }
    }

    // Builds and shows the window. Returns FALSE when it cannot be built; the
    // import then runs without one.
    BOOL Open() {
        if (!Create(kProgressTemplate, nullptr)) {
            return FALSE;
        }
        // The sink hears of progress only through this subclassing, so when Create fails the
        // import runs without any calls to it.
        m_number.SubclassDlgItem(kProgressNumberId, this);
        CenterWindow();
        ShowWindow(SW_SHOW);
        UpdateWindow();
        return TRUE;
    }

private:
    CProgressNumber m_number;
};

}  // namespace

CHeadlessImport::CHeadlessImport(int nFileType, const CString& strTemplate,
                                 const CString& strImportFile, CAddressTable* pTable, int nCategory,
                                 ImpError& nLoadResult, const CString* pstrOrder)
    : m_appId(AppAddress), m_pAddressTable(pTable) {
    Construct(nFileType, strTemplate, strImportFile, nCategory, nLoadResult, pstrOrder);
}

CHeadlessImport::CHeadlessImport(int nFileType, const CString& strTemplate,
                                 const CString& strImportFile, CMemoTable* pTable, int nCategory,
                                 ImpError& nLoadResult, const CString* pstrOrder)
    : m_appId(AppMemo), m_pMemoTable(pTable) {
    Construct(nFileType, strTemplate, strImportFile, nCategory, nLoadResult, pstrOrder);
}

void CHeadlessImport::Construct(int nFileType, const CString& strTemplate,
                                const CString& strImportFile, int nCategory, ImpError& nLoadResult,
                                const CString* pstrOrder) {
    const DefaultMap* pMap =
        m_appId == AppAddress ? AddressKind::kDefaultMap : MemoKind::kDefaultMap;
    m_pEngine = std::make_unique<CGetImportFields>(m_appId, nFileType, pMap, strTemplate,
                                                   strImportFile, nCategory);
    const bool bTemplate = !strTemplate.IsEmpty();
    if (!bTemplate) {
        ApplyTableFieldLabels(m_pEngine.get(), m_pAddressTable);  // nothing for a memo engine
    }
    LoadOrder(bTemplate, pstrOrder);
    ApplyCountryLabels(m_pEngine.get(), 0);  // nothing for a memo engine
    nLoadResult = m_pEngine->LoadImportData(nFileType, strImportFile);
}

// Defined here because deleting the engine through its unique_ptr needs the complete type, which
// GetImportFields.h supplies.
CHeadlessImport::~CHeadlessImport() = default;

void CHeadlessImport::LoadOrder(bool bTemplate, const CString* pstrOrder) {
    // A given order wins even over a template, and even when its text is empty: nothing is then
    // applied and the saved order is not read. With a template and no given order, the engine's
    // columns stay as they are.
    if (pstrOrder != nullptr) {
        ApplyFieldOrder(*m_pEngine, *pstrOrder);
    } else if (!bTemplate) {
        LoadSavedFieldOrder(*m_pEngine, m_appId);
    }
}

int CHeadlessImport::IsTemplateFileValid() const {
    return m_pEngine->IsTemplateValid();
}

ImpError CHeadlessImport::RunOK(int nCharSet, IImportProgressSink* pSink) {
    CImportProgress progress(pSink);
    CDialog* pProgress = progress.Open() ? &progress : nullptr;

    // The field list as the dialog would fill it, turned back into columns.
    // A file wider than the usual limit keeps fields placed out in its far
    // columns where they are.
    int nWidest = 0;
    for (int i = 0; i < m_pEngine->m_records.GetSize(); ++i) {
        const CStringArray* pRecord = static_cast<const CStringArray*>(m_pEngine->m_records[i]);
        if (pRecord != nullptr) {
            nWidest = std::max(nWidest, pRecord->GetSize());
        }
    }
    // Gives every field a column of its own before the write and the save. Three fields with
    // columns 0, 0 and 2 land in rows 0, 3 and 2, row 1 staying empty, so the second field's
    // column becomes 3. With a widest record of 5000 values the limit is 5000 and a field at
    // column 4500 keeps it; under 4096 it would move behind the last placed row.
    SetColumnsFromRows(PlaceFieldRows(*m_pEngine, std::max(kFieldPlacementMaxRows, nWidest)));

    ImpError nResult = ImpOK;
    if (m_appId == AppAddress) {
        nResult =
            m_pEngine->WriteImportData(nCharSet, m_pAddressTable, pProgress, kProgressNumberId);
    } else {
        nResult = m_pEngine->WriteImportData(nCharSet, m_pMemoTable, pProgress, kProgressNumberId);
    }
    if (nResult == ImpLabelTruncated) {
        AfxMessageBox(kTruncatedLabelMessage, MB_OK);
    }
    // Runs whatever the write returned, so an order passed in by the caller also becomes the
    // current user's saved order for this table.
    SaveFieldOrder(*m_pEngine, m_appId);
    return nResult;
}
