/*
 * Hands an owner-draw message that reached the parent back to the control it concerns, so that the
 * control's own class can answer. The control is found from the structure behind lParam, then
 * asked through its CWnd's OnChildNotify. FALSE means no control took the message.
 */
#include "platform/ui/OwnerDraw.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowApi.h"

BOOL AfxReflectOwnerDraw(HWND hParent, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (lParam == 0) {
        return FALSE;
    }
    HWND hControl = nullptr;
    switch (nMsg) {
        case WM_DRAWITEM:
            hControl = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
            break;
        case WM_MEASUREITEM:
            // MEASUREITEMSTRUCT carries no window handle, so the control is looked up by its id.
            hControl = GetDlgItem(
                hParent,
                static_cast<int>(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID));
            break;
        case WM_COMPAREITEM:
            hControl = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->hwndItem;
            break;
        case WM_DELETEITEM:
            hControl = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->hwndItem;
            break;
        default:
            return FALSE;
    }
    // Only a child of this parent is asked, so a forged handle reaches nobody.
    if (hControl == nullptr || GetParent(hControl) != hParent) {
        return FALSE;
    }
    CWnd* pControl = CWnd::FromHandlePermanent(hControl);
    if (pControl == nullptr) {
        return FALSE;
    }
    LRESULT lResult = 0;
    if (!pControl->OnChildNotify(nMsg, wParam, lParam, &lResult)) {
        return FALSE;
    }
    // On every FALSE return *pResult keeps the caller's value.
    if (pResult != nullptr) {
        *pResult = lResult;
    }
    return TRUE;
}
