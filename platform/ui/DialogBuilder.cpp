/*
 * Turns a template into live windows in a fixed order: pixel geometry, the dialog window, its
 * controls with their initial items, WM_INITDIALOG, focus, and finally display. The unit
 * converters serve both the dialog's own size and the rectangle of each control. Messages sent
 * along the way can run handlers that destroy windows, so handles are tested again after
 * WM_INITDIALOG and before the result is returned.
 */
#include "platform/ui/DialogBuilder.h"

#include <cstdint>

#include "platform/ui/CWnd.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/WindowStyles.h"

namespace {

// n * nNum / nDen rounded to the nearest, halves away from zero.
int MulDivRound(int n, int nNum, int nDen) {
    // The product is formed in 64 bits because multiplying two ints can overflow 32. Division
    // truncates toward zero, so a negative product is negated, rounded and negated back: 5 units
    // at 6/4 give (30 + 2) / 4 = 8, and -5 give -8.
    long long nProduct = static_cast<long long>(n) * nNum;
    long long nHalf = nDen / 2;
    return static_cast<int>(nProduct >= 0 ? (nProduct + nHalf) / nDen
                                          : -((-nProduct + nHalf) / nDen));
}

HWND FirstTabStop(HWND hDlg) {
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild != nullptr;
         hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        DWORD dwStyle = static_cast<DWORD>(GetWindowLongPtr(hChild, GWL_STYLE));
        // The child's own style bit is tested because the dialog is still hidden at this point, so
        // no child is visible on screen yet.
        if ((dwStyle & WS_TABSTOP) && (dwStyle & WS_VISIBLE) && !(dwStyle & WS_DISABLED)) {
            return hChild;
        }
    }
    return nullptr;
}

}  // namespace

int DialogUnitsToPixelsX(int nUnits) {
    return MulDivRound(nUnits, DIALOG_BASE_UNIT_X, 4);
}

int DialogUnitsToPixelsY(int nUnits) {
    return MulDivRound(nUnits, DIALOG_BASE_UNIT_Y, 8);
}

void MapDialogUnits(RECT* pRect) {
    if (pRect == nullptr) {
        return;
    }
    // Each edge is converted by itself, so neighbours that share an edge still touch. A span from
    // 1 to 2 units becomes 2 to 3 pixels, a width of 1, where one unit converted alone gives 2.
    pRect->left = DialogUnitsToPixelsX(pRect->left);
    pRect->right = DialogUnitsToPixelsX(pRect->right);
    pRect->top = DialogUnitsToPixelsY(pRect->top);
    pRect->bottom = DialogUnitsToPixelsY(pRect->bottom);
}

HWND CreateDialogFromTemplate(const CDialogTemplate& tpl, const CDialogInit* pInit, HWND hWndOwner,
                              CWnd* pAttach, LPARAM lInitParam) {
    CWindowManager& manager = CWindowManager::Get();
    int cx = DialogUnitsToPixelsX(tpl.m_nWidth);
    int cy = DialogUnitsToPixelsY(tpl.m_nHeight);
    CPoint ptOrigin(0, 0);
    CRect rcCenter(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (IsWindow(hWndOwner)) {
        ClientToScreen(hWndOwner, &ptOrigin);
        GetWindowRect(hWndOwner, &rcCenter);
    }
    int x = ptOrigin.x + DialogUnitsToPixelsX(tpl.m_nX);
    int y = ptOrigin.y + DialogUnitsToPixelsY(tpl.m_nY);
    if (tpl.m_dwStyle & DS_CENTER) {
        // A dialog larger than the area gets a negative offset and overhangs both sides equally:
        // 500 over 400 starts 50 pixels to the left.
        x = rcCenter.left + (rcCenter.Width() - cx) / 2;
        y = rcCenter.top + (rcCenter.Height() - cy) / 2;
    }

    // The dialog stays hidden while it is built and initialised.
    CREATESTRUCT cs = {};
    cs.hwndParent = hWndOwner;
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
    cs.style = (tpl.m_dwStyle & ~WS_VISIBLE & ~WS_CHILD) | WS_POPUP;
    cs.lpszName = tpl.m_strCaption.GetString();
    cs.lpszClass = WC_DIALOG;
    HWND hDlg = manager.Create(cs, pAttach);
    if (hDlg == nullptr) {
        return nullptr;
    }

    for (const CDialogItemTemplate& item : tpl.m_items) {
        CRect rc(item.m_nX, item.m_nY, item.m_nX + item.m_nWidth, item.m_nY + item.m_nHeight);
        MapDialogUnits(&rc);
        // An icon's number travels in the creation parameter, where the
        // static class can find it.
        void* pParam = item.m_nKind == DlgItemIcon
                           ? reinterpret_cast<void*>(static_cast<uintptr_t>(item.m_nImageID))
                           : nullptr;
        HWND hItem = CreateWindowEx(0, GetDialogItemClassName(item.m_nKind),
                                    item.m_strText.GetString(), item.m_dwStyle | WS_CHILD, rc.left,
                                    rc.top, rc.Width(), rc.Height(), hDlg, item.m_nID, pParam);
        if (hItem == nullptr) {
            // Destroying the dialog also destroys the controls made so far.
            DestroyWindow(hDlg);
            return nullptr;
        }
        const CDialogInitEntry* pEntry = pInit != nullptr ? pInit->FindEntry(item.m_nID) : nullptr;
        if (pEntry != nullptr) {
            UINT nAdd = item.m_nKind == DlgItemComboBox ? CB_ADDSTRING : LB_ADDSTRING;
            for (const CString& strItem : pEntry->m_items) {
                SendMessage(hItem, nAdd, 0, reinterpret_cast<LPARAM>(strItem.GetString()));
            }
        }
    }

    HWND hFirst = FirstTabStop(hDlg);
    LRESULT lFocus = SendMessage(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(hFirst), lInitParam);
    if (!IsWindow(hDlg)) {
        return nullptr;
    }
    if (lFocus != 0 && IsWindow(hFirst)) {
        SetFocus(hFirst);
    }
    // The template is asked, since WS_VISIBLE was stripped from the window's own style.
    if (tpl.m_dwStyle & WS_VISIBLE) {
        ShowWindow(hDlg, SW_SHOW);
    }
    // Setting the focus and showing can run handlers too, so the dialog may be gone by now.
    return IsWindow(hDlg) ? hDlg : nullptr;
}
