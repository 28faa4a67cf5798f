#include "importui/DataList.h"

#include "platform/ui/CDC.h"

BEGIN_MESSAGE_MAP(CDataList, CWnd)
END_MESSAGE_MAP()

CDataList::CDataList() = default;

CDataList::~CDataList() = default;

void CDataList::AlignFieldList() {
    if (m_pFieldList == nullptr || m_pFieldList->GetSafeHwnd() == nullptr) {
        return;
    }
    int nTop = GetTopIndex();
    if (m_pFieldList->GetTopIndex() != nTop) {
        m_pFieldList->SetTopIndex(nTop);
    }
}

LRESULT CDataList::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (m_bInWindowProc) {
        return CListBox::WindowProc(nMsg, wParam, lParam);
    }
    m_bInWindowProc = true;
    const int nTop = GetTopIndex();
    const LRESULT lResult = CListBox::WindowProc(nMsg, wParam, lParam);
    if (GetSafeHwnd() != nullptr && GetTopIndex() != nTop) {
        AlignFieldList();
    }
    m_bInWindowProc = false;
    return lResult;
}

void CDataList::DrawItem(DRAWITEMSTRUCT* pDrawItemStruct) {
    AlignFieldList();
    // An empty list that has the focus asks for a row it does not have.
    const int nItem = static_cast<int>(pDrawItemStruct->itemID);
    if (nItem < 0 || nItem >= GetCount()) {
        return;
    }
    CDC* pDC = CDC::FromHandle(pDrawItemStruct->hDC);
    if (pDC == nullptr) {
        return;
    }
    CString strText;
    GetText(nItem, strText);
    CRect rect(pDrawItemStruct->rcItem);
    // A value longer than the row ends in an ellipsis at the scroll bar, so
    // that it reads as cut, not as the whole value.
    pDC->DrawText(strText, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}
