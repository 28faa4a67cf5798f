#include "tests/importui/FieldListTestSupport.h"

#include "platform/ui/AfxWin.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/Timer.h"
#include "resources/ResourceIds.h"

CListHostDialog::CListHostDialog(UINT nTemplate) : CDialog(nTemplate), m_nTemplate(nTemplate) {}

CListHostDialog::~CListHostDialog() {
    DestroyWindow();
}

bool CListHostDialog::HasDataList() const {
    return m_nTemplate == IDD_IMPORT_FIELDS;
}

void CListHostDialog::DoDataExchange(CDataExchange* pDX) {
    if (HasDataList()) {
        DDX_Control(pDX, IDC_DATA_LIST, m_dataList);
        DDX_Control(pDX, IDC_FIELD_LIST, m_fieldList);
    } else {
        DDX_Control(pDX, IDC_EXPORT_FIELD_LIST, m_fieldList);
    }
}

BOOL CListHostDialog::OnInitDialog() {
    if (HasDataList()) {
        m_btnNext.SubclassDlgItem(IDC_NEXT_BUTTON, this);
        m_btnPrev.SubclassDlgItem(IDC_PREV_BUTTON, this);
        m_btnPrev.LoadBitmaps(IDB_PREV_NORMAL, IDB_PREV_PRESSED, IDB_PREV_FOCUSED,
                              IDB_PREV_DISABLED);
        m_btnNext.LoadBitmaps(IDB_NEXT_NORMAL, IDB_NEXT_PRESSED, IDB_NEXT_FOCUSED,
                              IDB_NEXT_DISABLED);
        m_btnPrev.SizeToContent();
        m_btnNext.SizeToContent();
        m_btnPrev.EnableWindow(FALSE);
    }
    CDialog::OnInitDialog();
    m_fieldList.SetItemHeight(0, 16);
    if (HasDataList()) {
        m_dataList.SetItemHeight(0, 16);
        m_fieldList.SetDataList(&m_dataList);
        m_dataList.SetFieldList(&m_fieldList);
    }
    return TRUE;
}

void FieldListTest::SetUp() {
    AfxPumpMessages();
}

void FieldListTest::TearDown() {
    m_pDialog.reset();
    AfxPumpMessages();
    ResetSysColorsForTesting();
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ(0, GetQueuedMessageCount());
}

void FieldListTest::Open(UINT nTemplate, int nRows, const std::vector<int>& emptyRows) {
    m_pDialog = std::make_unique<CListHostDialog>(nTemplate);
    ASSERT_TRUE(m_pDialog->Create(nTemplate));
    m_fields.clear();
    int nField = 0;
    for (int i = 0; i < nRows; ++i) {
        bool bEmpty = false;
        for (int n : emptyRows) {
            bEmpty = bEmpty || n == i;
        }
        ImportFlds* pField = nullptr;
        if (!bEmpty) {
            auto field = std::make_unique<ImportFlds>();
            field->m_strLabel.Format("Field %d", nField);
            field->m_nSortPosition = nField;
            ++nField;
            pField = field.get();
            m_fields.push_back(std::move(field));
        }
        int nRow = m_pDialog->m_fieldList.AddString(reinterpret_cast<const char*>(pField));
        m_pDialog->m_fieldList.SetItemData(nRow, reinterpret_cast<DWORD_PTR>(pField));
        if (m_pDialog->HasDataList()) {
            CString strValue;
            strValue.Format("value %d", i);
            m_pDialog->m_dataList.AddString(strValue);
        }
    }
    m_pDialog->ShowWindow(SW_SHOW);
    AfxPaintPendingWindows();
}

ImportFlds* FieldListTest::RowField(int nRow) {
    return reinterpret_cast<ImportFlds*>(m_pDialog->m_fieldList.GetItemData(nRow));
}

int FieldListTest::RowFieldIndex(int nRow) {
    ImportFlds* pField = RowField(nRow);
    return pField != nullptr ? pField->m_nSortPosition : -1;
}

std::vector<int> FieldListTest::RowOrder() {
    std::vector<int> order;
    for (int i = 0; i < m_pDialog->m_fieldList.GetCount(); ++i) {
        order.push_back(RowFieldIndex(i));
    }
    return order;
}

CPoint FieldListTest::RowPoint(int nRow, int x) {
    CRect rect;
    m_pDialog->m_fieldList.GetItemRect(nRow, &rect);
    return CPoint(x, rect.top + rect.Height() / 2);
}

void FieldListTest::Press(CPoint point) {
    m_input.Press(m_pDialog->m_fieldList.GetSafeHwnd(), point);
}

void FieldListTest::Move(CPoint point) {
    m_input.MoveTo(m_pDialog->m_fieldList.GetSafeHwnd(), point);
}

void FieldListTest::Release(CPoint point) {
    m_input.Release(m_pDialog->m_fieldList.GetSafeHwnd(), point);
    // Every release leaves no selection and the focus on the dialog.
    EXPECT_EQ(LB_ERR, m_pDialog->m_fieldList.GetCurSel());
    EXPECT_EQ(m_pDialog->GetSafeHwnd(), ::GetFocus());
    // Let the double-click time pass, so the next press is a press.
    m_input.AdvanceClock(GetDoubleClickTime() + 1);
}

void FieldListTest::Click(CPoint point) {
    Press(point);
    Release(point);
}

void FieldListTest::Drag(int nFrom, int nTo) {
    Press(RowPoint(nFrom, 40));
    int nStep = nTo > nFrom ? 1 : -1;
    for (int i = nFrom; i != nTo; i += nStep) {
        Move(RowPoint(i + nStep, 40));
    }
    Release(RowPoint(nTo, 40));
}

COLORREF FieldListTest::ListPixel(int x, int y) {
    AfxPaintPendingWindows();
    return AfxGetWindowPixel(m_pDialog->m_fieldList.GetSafeHwnd(), x, y);
}
