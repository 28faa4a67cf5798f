/*
 * Gives a dialog its keyboard handling and keeps the look of its default button in step with the
 * focus. IsDialogMessage asks the focus window which keys it wants, then turns the rest into focus
 * moves, button clicks or WM_COMMAND messages. DefDlgProc attaches a CDialogData to each dialog
 * window; it holds the default id, which GetDefID reads and DM_SETDEFID changes.
 * DialogFocusChanged and DM_SETDEFID both go through UpdateDefaultLook, which restyles the
 * buttons. The control searches work on z-order lists of the dialog's direct children, so that
 * order decides tabbing, groups and mnemonics.
 */
#include "platform/ui/DialogManager.h"

#include <cctype>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/WindowStyles.h"

namespace {

// The dialog window's own state.
class CDialogData : public CWindowData {
public:
    UINT m_nDefID = 0;
    // False until the id has been looked up or set. A DM_SETDEFID that comes before the first
    // lookup sets it too, so the template's button does not replace the chosen id.
    bool m_bDefIDKnown = false;
};

DWORD Style(HWND hWnd) {
    return static_cast<DWORD>(GetWindowLongPtr(hWnd, GWL_STYLE));
}

// Tests the control's own style bits and not its ancestors', so a control in a dialog that is
// still hidden counts as usable.
bool IsUsable(HWND hWnd) {
    DWORD dwStyle = Style(hWnd);
    return (dwStyle & WS_VISIBLE) && !(dwStyle & WS_DISABLED);
}

// With pMsg the control can answer for that particular key; without it the question is a general
// one, with wParam 0 and a null lParam.
UINT DlgCode(HWND hWnd, const MSG* pMsg = nullptr) {
    return static_cast<UINT>(SendMessage(hWnd, WM_GETDLGCODE, pMsg != nullptr ? pMsg->wParam : 0,
                                         reinterpret_cast<LPARAM>(pMsg)));
}

bool IsButtonClass(HWND hWnd) {
    char szClass[16];
    return GetClassName(hWnd, szClass, sizeof(szClass)) > 0 &&
           CString(szClass).CompareNoCase(WC_BUTTON) == 0;
}

// 0xFFFF lies outside BS_TYPEMASK, so a window of another class never compares equal to a button
// type.
UINT ButtonType(HWND hWnd) {
    return IsButtonClass(hWnd) ? (Style(hWnd) & BS_TYPEMASK) : 0xFFFFu;
}

bool IsPushButton(HWND hWnd) {
    UINT nType = ButtonType(hWnd);
    return nType == BS_PUSHBUTTON || nType == BS_DEFPUSHBUTTON;
}

// A snapshot in z-order. Callers send messages while they loop, and the list does not shift if a
// handler reorders the controls.
std::vector<HWND> Children(HWND hDlg) {
    std::vector<HWND> children;
    for (HWND h = GetWindow(hDlg, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
        children.push_back(h);
    }
    return children;
}

// The direct child of hDlg that holds hWnd, or null.
HWND ChildOfDialog(HWND hDlg, HWND hWnd) {
    // Climbs from a nested window to the dialog's own child: for an edit field inside a combo box
    // the result is the combo box. A window without WS_CHILD ends the climb, so a window outside
    // the dialog, or a dialog that is not itself a child, gives null.
    while (hWnd != nullptr && ::GetParent(hWnd) != hDlg) {
        if (!(Style(hWnd) & WS_CHILD)) {
            return nullptr;
        }
        hWnd = ::GetParent(hWnd);
    }
    return hWnd;
}

// Null for a window with no data or with data of another type; callers must check.
CDialogData* Data(HWND hDlg) {
    return dynamic_cast<CDialogData*>(GetWindowData(hDlg));
}

// The id is looked up on first use, because the controls do not exist yet when WM_NCCREATE
// attaches the data. It is then kept, since UpdateDefaultLook moves BS_DEFPUSHBUTTON along with
// the focus and a later search would find the focused button instead of the template's.
UINT GetDefID(HWND hDlg) {
    CDialogData* pData = Data(hDlg);
    if (pData == nullptr) {
        return IDOK;
    }
    if (!pData->m_bDefIDKnown) {
        pData->m_nDefID = IDOK;
        for (HWND hChild : Children(hDlg)) {
            if (ButtonType(hChild) == BS_DEFPUSHBUTTON) {
                pData->m_nDefID = static_cast<UINT>(GetDlgCtrlID(hChild));
                break;
            }
        }
        pData->m_bDefIDKnown = true;
    }
    return pData->m_nDefID;
}

void SetButtonType(HWND hButton, UINT nType) {
    DWORD dwStyle = Style(hButton);
    if ((dwStyle & BS_TYPEMASK) != nType) {
        // Keeps the other button styles in the low word and swaps just the type bits; TRUE asks
        // for a repaint. The test above spares a button that already has the type.
        SendMessage(hButton, BM_SETSTYLE, ((dwStyle & 0xFFFFu) & ~BS_TYPEMASK) | nType, TRUE);
    }
}

// One BS_DEFPUSHBUTTON at most: the focused push button, else the default id's.
void UpdateDefaultLook(HWND hDlg, HWND hFocusChild) {
    // Must come before any restyling: the first call searches for the template's BS_DEFPUSHBUTTON,
    // which the code below may clear.
    UINT nDefID = GetDefID(hDlg);
    HWND hDefault = nullptr;
    if (hFocusChild != nullptr && IsPushButton(hFocusChild)) {
        hDefault = hFocusChild;
    } else {
        HWND hButton = GetDlgItem(hDlg, static_cast<int>(nDefID));
        if (IsPushButton(hButton)) {
            hDefault = hButton;
        }
    }
    // The old default is cleared before the new one is set, so two buttons do not carry the look
    // at once.
    for (HWND hChild : Children(hDlg)) {
        if (hChild != hDefault && ButtonType(hChild) == BS_DEFPUSHBUTTON) {
            SetButtonType(hChild, BS_PUSHBUTTON);
        }
    }
    if (hDefault != nullptr) {
        SetButtonType(hDefault, BS_DEFPUSHBUTTON);
    }
}

void DlgSetFocus(HWND hCtl) {
    // A control that supports selection, such as an edit field, gets its whole text selected (0 to
    // -1), so typing replaces it.
    if (DlgCode(hCtl) & DLGC_HASSETSEL) {
        SendMessage(hCtl, EM_SETSEL, 0, -1);
    }
    SetFocus(hCtl);
}

// The group's first control: hCtl or the nearest one before it with
// WS_GROUP (the dialog's first control starts a group too).
std::vector<HWND> GroupOf(HWND hDlg, HWND hCtl) {
    // Returns the whole group in z-order, empty when hCtl is not a direct child. With children A
    // (WS_GROUP), B, C, D (WS_GROUP) and hCtl = C, nAt is 2, nFirst goes back to 0 and nEnd stops
    // at 3, giving A, B, C.
    std::vector<HWND> children = Children(hDlg);
    size_t nAt = 0;
    while (nAt < children.size() && children[nAt] != hCtl) {
        ++nAt;
    }
    if (nAt == children.size()) {
        return {};
    }
    size_t nFirst = nAt;
    while (nFirst > 0 && !(Style(children[nFirst]) & WS_GROUP)) {
        --nFirst;
    }
    size_t nEnd = nAt + 1;
    while (nEnd < children.size() && !(Style(children[nEnd]) & WS_GROUP)) {
        ++nEnd;
    }
    return std::vector<HWND>(children.begin() + static_cast<std::ptrdiff_t>(nFirst),
                             children.begin() + static_cast<std::ptrdiff_t>(nEnd));
}

void SendCommand(HWND hDlg, UINT nID) {
    HWND hButton = GetDlgItem(hDlg, static_cast<int>(nID));
    // A disabled button swallows the command, but an id without a button is still sent, with a
    // null lParam. Escape therefore works in a dialog that has no Cancel button.
    if (hButton != nullptr && !IsWindowEnabled(hButton)) {
        return;
    }
    SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
}

// The letter a text marks with '&', upper-cased; 0 when none.
int MnemonicOf(HWND hWnd) {
    if (ButtonType(hWnd) == 0xFFFFu) {
        // Only buttons and labels carry mnemonics; a label with SS_NOPREFIX shows its '&'.
        char szClass[16];
        GetClassName(hWnd, szClass, sizeof(szClass));
        if (CString(szClass).CompareNoCase(WC_STATIC) != 0 || (Style(hWnd) & SS_NOPREFIX)) {
            return 0;
        }
    }
    char szText[256];
    GetWindowText(hWnd, szText, sizeof(szText));
    for (const char* p = szText; *p != '\0'; ++p) {
        if (*p == '&') {
            // A doubled '&' is a literal one, so both are skipped: "Save && E&xit" yields 'X'. A
            // lone '&' at the end of the text yields the terminator, 0, which means none.
            if (p[1] == '&') {
                ++p;
                continue;
            }
            return toupper(static_cast<unsigned char>(p[1]));
        }
    }
    return 0;
}

bool DoMnemonic(HWND hDlg, HWND hFocusChild, int nChar) {
    nChar = toupper(nChar & 0xFF);
    // MnemonicOf returns 0 for a control without a mnemonic, so a zero character would match all
    // of those.
    if (nChar == 0) {
        return false;
    }
    std::vector<HWND> children = Children(hDlg);
    size_t nStart = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i] == hFocusChild) {
            nStart = i + 1;
        }
    }
    // The search begins after the focused control and wraps, so pressing a shared letter again
    // moves on to the next match. With four children and the focus on index 1, nStart is 2 and the
    // order is 2, 3, 0, 1.
    for (size_t n = 0; n < children.size(); ++n) {
        size_t i = (nStart + n) % children.size();
        HWND hCtl = children[i];
        if (!IsUsable(hCtl) || MnemonicOf(hCtl) != nChar) {
            continue;
        }
        UINT nCode = DlgCode(hCtl);
        if (nCode & DLGC_STATIC) {
            // A label stands for the control after it.
            for (size_t j = i + 1; j < children.size(); ++j) {
                if (IsUsable(children[j]) && !(DlgCode(children[j]) & DLGC_STATIC)) {
                    DlgSetFocus(children[j]);
                    return true;
                }
            }
            // The letter counts as handled even when no usable control follows the label; this
            // inner search does not wrap.
            return true;
        }
        // Push buttons are clicked without a focus change here, while other buttons take the focus
        // before the click.
        if (nCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            SendMessage(hCtl, BM_CLICK);
        } else if (nCode & DLGC_BUTTON) {
            SetFocus(hCtl);
            SendMessage(hCtl, BM_CLICK);
        } else {
            DlgSetFocus(hCtl);
        }
        return true;
    }
    return false;
}

// Tabbing into a radio group lands on its checked button.
HWND CheckedInGroup(HWND hDlg, HWND hCtl) {
    // A radio button that is already checked, or a control of another kind, is returned as it is.
    // When no button of the group is checked, the tab stop itself gets the focus.
    if (!(DlgCode(hCtl) & DLGC_RADIOBUTTON) || SendMessage(hCtl, BM_GETCHECK) == BST_CHECKED) {
        return hCtl;
    }
    for (HWND hOther : GroupOf(hDlg, hCtl)) {
        if (IsUsable(hOther) && (DlgCode(hOther) & DLGC_RADIOBUTTON) &&
            SendMessage(hOther, BM_GETCHECK) == BST_CHECKED) {
            return hOther;
        }
    }
    return hCtl;
}

}  // namespace

BOOL IsDialogWindow(HWND hWnd) {
    char szClass[16];
    return GetClassName(hWnd, szClass, sizeof(szClass)) > 0 &&
           CString(szClass).CompareNoCase(WC_DIALOG) == 0;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    std::vector<HWND> children = Children(hDlg);
    if (children.empty()) {
        return nullptr;
    }
    HWND hChild = ChildOfDialog(hDlg, hCtl);
    size_t nCount = children.size();
    // nCount stands for "no starting control"; the loop then runs from the first child, or from
    // the last when going back.
    size_t nAt = nCount;
    for (size_t i = 0; i < nCount; ++i) {
        if (children[i] == hChild) {
            nAt = i;
        }
    }
    // With four children and nAt = 1, forward visits 2, 3, 0, 1 and backward 0, 3, 2, 1, so the
    // starting control comes last. Adding nCount before subtracting n keeps the unsigned index
    // from passing below zero.
    for (size_t n = 1; n <= nCount; ++n) {
        size_t i;
        if (nAt == nCount) {
            i = bPrevious ? nCount - n : n - 1;
        } else {
            i = bPrevious ? (nAt + nCount - n) % nCount : (nAt + n) % nCount;
        }
        if (IsUsable(children[i]) && (Style(children[i]) & WS_TABSTOP)) {
            return children[i];
        }
    }
    return hChild;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    HWND hChild = ChildOfDialog(hDlg, hCtl);
    std::vector<HWND> group = GroupOf(hDlg, hChild);
    size_t nCount = group.size();
    size_t nAt = 0;
    while (nAt < nCount && group[nAt] != hChild) {
        ++nAt;
    }
    // Stops short of n = nCount, which would be the starting control again. For a null hChild the
    // group is empty, the loop does not run and null is returned.
    for (size_t n = 1; n < nCount; ++n) {
        size_t i = bPrevious ? (nAt + nCount - n) % nCount : (nAt + n) % nCount;
        if (IsUsable(group[i])) {
            return group[i];
        }
    }
    return hChild;
}

BOOL CheckRadioButton(HWND hDlg, int nIDFirst, int nIDLast, int nIDCheck) {
    // Ids without a control are skipped, and an nIDCheck outside the range leaves all buttons in
    // it cleared.
    for (int nID = nIDFirst; nID <= nIDLast; ++nID) {
        HWND hButton = GetDlgItem(hDlg, nID);
        if (hButton != nullptr) {
            SendMessage(hButton, BM_SETCHECK, nID == nIDCheck ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    return TRUE;
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT nCheck) {
    HWND hButton = GetDlgItem(hDlg, nIDButton);
    if (hButton == nullptr) {
        return FALSE;
    }
    SendMessage(hButton, BM_SETCHECK, nCheck);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
    return static_cast<UINT>(SendDlgItemMessage(hDlg, nIDButton, BM_GETCHECK));
}

void DialogFocusChanged(HWND hNewFocus) {
    HWND hDlg = hNewFocus;
    // Climbs through each WS_CHILD window to the top-level one. When the focus is on that window
    // itself, no control is involved and the look stays as it is.
    while (hDlg != nullptr && (Style(hDlg) & WS_CHILD)) {
        hDlg = ::GetParent(hDlg);
    }
    if (hDlg == nullptr || hDlg == hNewFocus || !IsDialogWindow(hDlg)) {
        return;
    }
    UpdateDefaultLook(hDlg, ChildOfDialog(hDlg, hNewFocus));
}

BOOL IsDialogMessage(HWND hDlg, MSG* pMsg) {
    if (pMsg == nullptr || !IsWindow(hDlg)) {
        return FALSE;
    }
    HWND hFocus = GetFocus();
    // A focus outside the dialog is treated as none: Tab then goes to the first or last tab stop,
    // and Enter uses the default id.
    if (hFocus != hDlg && !IsChild(hDlg, hFocus)) {
        hFocus = nullptr;
    }
    HWND hFocusChild = hFocus == hDlg ? nullptr : ChildOfDialog(hDlg, hFocus);
    // The question goes to the window that really has the focus, which may be nested inside
    // hFocusChild; moves between controls start from hFocusChild.
    UINT nCode = hFocus != nullptr && hFocus != hDlg ? DlgCode(hFocus, pMsg) : 0;
    if (nCode & DLGC_WANTALLKEYS) {
        return FALSE;
    }
    switch (pMsg->message) {
        case WM_KEYDOWN:
            switch (pMsg->wParam) {
                case VK_TAB: {
                    if (nCode & DLGC_WANTTAB) {
                        return FALSE;
                    }
                    // GetKeyState has its high bit set, and so is negative, while the key is down.
                    BOOL bBack = GetKeyState(VK_SHIFT) < 0;
                    HWND hNext = GetNextDlgTabItem(hDlg, hFocusChild, bBack);
                    if (hNext != nullptr) {
                        DlgSetFocus(CheckedInGroup(hDlg, hNext));
                    }
                    return TRUE;
                }
                case VK_LEFT:
                case VK_UP:
                case VK_RIGHT:
                case VK_DOWN: {
                    if ((nCode & DLGC_WANTARROWS) || hFocusChild == nullptr) {
                        return FALSE;
                    }
                    BOOL bBack = pMsg->wParam == VK_LEFT || pMsg->wParam == VK_UP;
                    HWND hNext = GetNextDlgGroupItem(hDlg, hFocusChild, bBack);
                    // In a group with no other usable control the focus stays put, but the arrow
                    // key is still consumed.
                    if (hNext != nullptr && hNext != hFocusChild) {
                        DlgSetFocus(hNext);
                        if (ButtonType(hNext) == BS_AUTORADIOBUTTON) {
                            SendMessage(hNext, BM_CLICK);
                        }
                    }
                    return TRUE;
                }
                case VK_RETURN: {
                    UINT nID = GetDefID(hDlg);
                    if (hFocusChild != nullptr &&
                        (nCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) &&
                        IsPushButton(hFocusChild)) {
                        nID = static_cast<UINT>(GetDlgCtrlID(hFocusChild));
                    }
                    SendCommand(hDlg, nID);
                    return TRUE;
                }
                case VK_ESCAPE:
                    SendCommand(hDlg, IDCANCEL);
                    return TRUE;
                case VK_F1:
                    // Help for the dialog, wherever the focus is in it.
                    SendMessage(hDlg, WM_COMMANDHELP, 0, 0);
                    return TRUE;
                default:
                    return FALSE;
            }
        case WM_SYSKEYDOWN: {
            int nKey = static_cast<int>(pMsg->wParam);
            // The virtual key codes of digits and letters equal their upper-case characters, so
            // the key can serve as the mnemonic directly. Other Alt keys are left to the caller.
            if ((nKey >= '0' && nKey <= '9') || (nKey >= 'A' && nKey <= 'Z')) {
                return DoMnemonic(hDlg, hFocusChild, nKey) ? TRUE : FALSE;
            }
            return FALSE;
        }
        case WM_CHAR:
            if (nCode & DLGC_WANTCHARS) {
                return FALSE;
            }
            return DoMnemonic(hDlg, hFocusChild, static_cast<int>(pMsg->wParam)) ? TRUE : FALSE;
        default:
            return FALSE;
    }
}

LRESULT DefDlgProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
        case WM_NCCREATE:
            // The window data is attached at creation, before the dialog can be asked for its
            // default id; without it GetDefID would answer IDOK and DM_SETDEFID would store
            // nothing.
            SetWindowData(hWnd, std::make_unique<CDialogData>());
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
        case WM_SYSCOLORCHANGE: {
            // The controls hear of new colours from their dialog.
            std::vector<HWND> children = Children(hWnd);
            for (HWND hChild : children) {
                SendMessage(hChild, WM_SYSCOLORCHANGE, 0, 0);
            }
            return 0;
        }
        case WM_CLOSE:
            // Closing a dialog from its frame is pressing Cancel.
            SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(hWnd, IDCANCEL)));
            return 0;
        case DM_GETDEFID:
            // The id is in the low word and DC_HASDEFID in the high word.
            return MAKELRESULT(GetDefID(hWnd), DC_HASDEFID);
        case DM_SETDEFID: {
            CDialogData* pData = Data(hWnd);
            if (pData != nullptr) {
                pData->m_nDefID = static_cast<UINT>(wParam);
                pData->m_bDefIDKnown = true;
                HWND hFocus = GetFocus();
                // Restyles at once, without waiting for a focus change. A focused push button
                // keeps the look; otherwise it passes to the button of the new id.
                UpdateDefaultLook(hWnd,
                                  IsChild(hWnd, hFocus) ? ChildOfDialog(hWnd, hFocus) : nullptr);
            }
            return TRUE;
        }
        // The dialog window itself claims no keys.
        case WM_GETDLGCODE:
            return 0;
        default:
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
}
