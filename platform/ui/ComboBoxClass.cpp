#include "platform/ui/ComboBoxClass.h"

#include <algorithm>
#include <memory>

#include "platform/base/CString.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/ListBoxClass.h"
#include "platform/ui/Messages.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowStyles.h"

namespace {

// The face is a row of text with room around it.
constexpr int kFaceExtra = 8;

CComboBoxData* Data(HWND hWnd) {
    return dynamic_cast<CComboBoxData*>(GetWindowData(hWnd));
}

DWORD Style(HWND hWnd) {
    return static_cast<DWORD>(GetWindowLongPtr(hWnd, GWL_STYLE));
}

void Notify(HWND hWnd, WORD nCode) {
    HWND hParent = GetParent(hWnd);
    if (hParent != nullptr) {
        SendMessage(hParent, WM_COMMAND, MAKEWPARAM(static_cast<UINT>(GetDlgCtrlID(hWnd)), nCode),
                    reinterpret_cast<LPARAM>(hWnd));
    }
}

LRESULT ToList(HWND hWnd, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) {
    CComboBoxData* pData = Data(hWnd);
    return pData != nullptr ? SendMessage(pData->m_hList, nMsg, wParam, lParam) : CB_ERR;
}

void PlaceList(HWND hWnd, CComboBoxData* pData) {
    CRect rcCombo;
    GetWindowRect(hWnd, &rcCombo);
    int nItemHeight = static_cast<int>(SendMessage(pData->m_hList, LB_GETITEMHEIGHT));
    int nCount = static_cast<int>(SendMessage(pData->m_hList, LB_GETCOUNT));
    // The list is no taller than its items, and shows one row at least.
    int nRoom = std::max(pData->m_nDroppedHeight - rcCombo.Height(), nItemHeight + 2);
    int nHeight = std::clamp(nCount * nItemHeight + 2, nItemHeight + 2, nRoom);
    MoveWindow(pData->m_hList, rcCombo.left, rcCombo.bottom, rcCombo.Width(), nHeight, TRUE);
}

void DropDown(HWND hWnd, CComboBoxData* pData) {
    if (pData->m_bDropped) {
        return;
    }
    Notify(hWnd, CBN_DROPDOWN);
    if ((pData = Data(hWnd)) == nullptr || !IsWindow(pData->m_hList)) {
        return;
    }
    pData->m_bDropped = true;
    pData->m_nSelAtDrop = static_cast<int>(SendMessage(pData->m_hList, LB_GETCURSEL));
    PlaceList(hWnd, pData);
    if (pData->m_nSelAtDrop >= 0) {
        SendMessage(pData->m_hList, LB_SETCURSEL, static_cast<WPARAM>(pData->m_nSelAtDrop));
    }
    ShowWindow(pData->m_hList, SW_SHOWNA);
    if (CListBoxData* pList = dynamic_cast<CListBoxData*>(GetWindowData(pData->m_hList))) {
        pList->m_bIgnoreNextRelease = true;
    }
    SetCapture(pData->m_hList);
    InvalidateRect(hWnd, nullptr, TRUE);
}

void CloseUp(HWND hWnd, CComboBoxData* pData, bool bChosen) {
    if (!pData->m_bDropped) {
        return;
    }
    pData->m_bDropped = false;
    HWND hList = pData->m_hList;
    int nSelAtDrop = pData->m_nSelAtDrop;
    if (GetCapture() == hList) {
        ReleaseCapture();
    }
    ShowWindow(hList, SW_HIDE);
    int nSel = static_cast<int>(SendMessage(hList, LB_GETCURSEL));
    if (!bChosen && nSel != nSelAtDrop) {
        SendMessage(hList, LB_SETCURSEL, static_cast<WPARAM>(nSelAtDrop));
        nSel = nSelAtDrop;
    }
    InvalidateRect(hWnd, nullptr, TRUE);
    Notify(hWnd, CBN_CLOSEUP);
    if (!IsWindow(hWnd)) {
        return;
    }
    if (bChosen && nSel != nSelAtDrop) {
        Notify(hWnd, CBN_SELCHANGE);
        if (!IsWindow(hWnd)) {
            return;
        }
    }
    Notify(hWnd, bChosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
}

void OnKeyDown(HWND hWnd, CComboBoxData* pData, UINT nKey, bool bAlt) {
    bool bToggle = nKey == VK_F4 || (bAlt && (nKey == VK_DOWN || nKey == VK_UP));
    if (bToggle) {
        if (pData->m_bDropped) {
            CloseUp(hWnd, pData, true);
        } else {
            DropDown(hWnd, pData);
        }
        return;
    }
    if (bAlt) {
        return;
    }
    switch (nKey) {
        case VK_RETURN:
        case VK_TAB:
            CloseUp(hWnd, pData, true);
            return;
        case VK_ESCAPE:
            CloseUp(hWnd, pData, false);
            return;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
            // The list moves its selection and reports it (LBN_SELCHANGE).
            SendMessage(pData->m_hList, WM_KEYDOWN, nKey, 0);
            return;
        default:
            return;
    }
}

// What the list says to its combo box.
void OnListCommand(HWND hWnd, CComboBoxData* pData, WORD nCode) {
    switch (nCode) {
        case LBN_SELCHANGE:
            InvalidateRect(hWnd, nullptr, TRUE);
            if (!pData->m_bDropped) {
                Notify(hWnd, CBN_SELCHANGE);
            }
            break;
        case LBN_COMBO_CHOSEN:
            CloseUp(hWnd, pData, true);
            break;
        case LBN_COMBO_CANCEL:
            CloseUp(hWnd, pData, false);
            break;
        default:
            break;
    }
}

int CreateList(HWND hWnd, const CREATESTRUCT* pCs) {
    CComboBoxData* pData = Data(hWnd);
    if (pData == nullptr || pCs == nullptr) {
        return -1;
    }
    DWORD dwStyle = pCs->style;
    DWORD dwListStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    HWND hList = CreateWindowEx(0, WC_LISTBOX, "", dwListStyle, 0, 0, pCs->cx, pCs->cy, hWnd, 0);
    if (hList == nullptr) {
        return -1;
    }
    pData->m_hList = hList;
    SetListBoxCombo(hList, hWnd);
    // The owner-drawing styles are set once the list knows its combo box, so
    // that every request names the combo box.
    DWORD dwExtra = 0;
    if (dwStyle & CBS_OWNERDRAWFIXED) {
        dwExtra |= LBS_OWNERDRAWFIXED;
    }
    if (dwStyle & CBS_HASSTRINGS) {
        dwExtra |= LBS_HASSTRINGS;
    }
    if (dwStyle & CBS_SORT) {
        dwExtra |= LBS_SORT;
    }
    SetWindowLongPtr(hList, GWL_STYLE, static_cast<LONG_PTR>(dwListStyle | dwExtra));
    int nItemHeight = LISTBOX_DEFAULT_ITEM_HEIGHT;
    if (dwStyle & CBS_OWNERDRAWFIXED) {
        HWND hParent = GetParent(hWnd);
        UINT nID = static_cast<UINT>(GetDlgCtrlID(hWnd));
        MEASUREITEMSTRUCT mis = {ODT_COMBOBOX, nID, 0, 0, static_cast<UINT>(nItemHeight), 0};
        SendMessage(hParent, WM_MEASUREITEM, nID, reinterpret_cast<LPARAM>(&mis));
        if (mis.itemHeight > 0 && mis.itemHeight <= 255) {
            nItemHeight = static_cast<int>(mis.itemHeight);
        }
        SendMessage(hList, LB_SETITEMHEIGHT, 0, nItemHeight);
    }
    if ((pData = Data(hWnd)) == nullptr) {
        return -1;
    }
    pData->m_nDroppedHeight = pCs->cy;
    pData->m_nFaceHeight = nItemHeight + kFaceExtra;
    return 0;
}

}  // namespace

HWND GetComboBoxList(HWND hCombo) {
    CComboBoxData* pData = Data(hCombo);
    return pData != nullptr ? pData->m_hList : nullptr;
}

CRect GetComboBoxButtonRect(HWND hCombo) {
    CRect rc;
    GetClientRect(hCombo, &rc);
    int nBorder = 1;
    rc.DeflateRect(nBorder, nBorder);
    rc.left = std::max(rc.left, rc.right - SCROLLBAR_SIZE);
    return rc;
}

LRESULT ComboBoxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_NCCREATE) {
        SetWindowData(hWnd, std::make_unique<CComboBoxData>());
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    CComboBoxData* pData = Data(hWnd);
    if (pData == nullptr) {
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    switch (nMsg) {
        case WM_CREATE: {
            const CREATESTRUCT* pCs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (CreateList(hWnd, pCs) != 0) {
                return -1;
            }
            pData = Data(hWnd);
            MoveWindow(hWnd, pCs->x, pCs->y, pCs->cx, std::min(pCs->cy, pData->m_nFaceHeight),
                       FALSE);
            return 0;
        }
        case WM_DESTROY: {
            HWND hList = pData->m_hList;
            pData->m_bDropped = false;
            pData->m_hList = nullptr;
            DestroyWindow(hList);
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
        }
        case WM_PAINT:
            PaintComboBox(hWnd);
            return 0;
        case WM_ERASEBKGND:
            // The paint covers the whole window.
            return 1;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS | (pData->m_bDropped ? DLGC_WANTALLKEYS : 0);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (GetFocus() != hWnd) {
                SetFocus(hWnd);
                if ((pData = Data(hWnd)) == nullptr) {
                    return 0;
                }
            }
            if (pData->m_bDropped) {
                CloseUp(hWnd, pData, false);
            } else {
                DropDown(hWnd, pData);
            }
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            OnKeyDown(hWnd, pData, static_cast<UINT>(wParam), nMsg == WM_SYSKEYDOWN);
            return 0;
        case WM_CHAR:
            SendMessage(pData->m_hList, WM_CHAR, wParam, lParam);
            return 0;
        case WM_SETFOCUS:
            InvalidateRect(hWnd, nullptr, TRUE);
            Notify(hWnd, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            CloseUp(hWnd, pData, false);
            if (IsWindow(hWnd)) {
                InvalidateRect(hWnd, nullptr, TRUE);
                Notify(hWnd, CBN_KILLFOCUS);
            }
            return 0;
        case WM_CANCELMODE:
            CloseUp(hWnd, pData, false);
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(lParam) == pData->m_hList && pData->m_hList != nullptr) {
                OnListCommand(hWnd, pData, HIWORD(wParam));
                return 0;
            }
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_COMPAREITEM:
        case WM_DELETEITEM:
            // The list's owner-drawing requests already name the combo box.
            return SendMessage(GetParent(hWnd), nMsg, wParam, lParam);
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: {
            int nSel = static_cast<int>(ToList(hWnd, LB_GETCURSEL));
            int nLength =
                nSel >= 0 ? static_cast<int>(ToList(hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nSel)))
                          : 0;
            bool bNoStrings = !(Style(pData->m_hList) & LBS_HASSTRINGS) &&
                              (Style(pData->m_hList) & LBS_OWNERDRAWFIXED);
            if (nLength < 0 || bNoStrings) {
                nLength = 0;
            }
            if (nMsg == WM_GETTEXTLENGTH) {
                return nLength;
            }
            char* pszBuffer = reinterpret_cast<char*>(lParam);
            if (pszBuffer == nullptr || wParam == 0) {
                return 0;
            }
            CString strText;
            if (nLength > 0) {
                ToList(hWnd, LB_GETTEXT, static_cast<WPARAM>(nSel),
                       reinterpret_cast<LPARAM>(strText.GetBuffer(nLength)));
                strText.ReleaseBuffer(nLength);
            }
            int nCopy = std::min(nLength, static_cast<int>(wParam) - 1);
            for (int i = 0; i < nCopy; ++i) {
                pszBuffer[i] = strText[i];
            }
            pszBuffer[nCopy] = '\0';
            return nCopy;
        }
        case WM_SETTEXT: {
            int nFound =
                static_cast<int>(ToList(hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
            if (nFound < 0) {
                return CB_ERR;
            }
            ToList(hWnd, LB_SETCURSEL, static_cast<WPARAM>(nFound));
            InvalidateRect(hWnd, nullptr, TRUE);
            return TRUE;
        }

        case CB_ADDSTRING:
            InvalidateRect(hWnd, nullptr, TRUE);
            return ToList(hWnd, LB_ADDSTRING, wParam, lParam);
        case CB_INSERTSTRING:
            InvalidateRect(hWnd, nullptr, TRUE);
            return ToList(hWnd, LB_INSERTSTRING, wParam, lParam);
        case CB_DELETESTRING:
            InvalidateRect(hWnd, nullptr, TRUE);
            return ToList(hWnd, LB_DELETESTRING, wParam, lParam);
        case CB_RESETCONTENT:
            CloseUp(hWnd, pData, false);
            InvalidateRect(hWnd, nullptr, TRUE);
            ToList(hWnd, LB_RESETCONTENT);
            return CB_OKAY;
        case CB_GETCOUNT:
            return ToList(hWnd, LB_GETCOUNT);
        case CB_GETCURSEL:
            return ToList(hWnd, LB_GETCURSEL);
        case CB_SETCURSEL:
            InvalidateRect(hWnd, nullptr, TRUE);
            return ToList(hWnd, LB_SETCURSEL, wParam);
        case CB_GETLBTEXT:
            return ToList(hWnd, LB_GETTEXT, wParam, lParam);
        case CB_GETLBTEXTLEN:
            return ToList(hWnd, LB_GETTEXTLEN, wParam);
        case CB_GETITEMDATA:
            return ToList(hWnd, LB_GETITEMDATA, wParam);
        case CB_SETITEMDATA:
            InvalidateRect(hWnd, nullptr, TRUE);
            return ToList(hWnd, LB_SETITEMDATA, wParam, lParam);
        case CB_FINDSTRING:
            return ToList(hWnd, LB_FINDSTRING, wParam, lParam);
        case CB_FINDSTRINGEXACT:
            return ToList(hWnd, LB_FINDSTRINGEXACT, wParam, lParam);
        case CB_SELECTSTRING:
            InvalidateRect(hWnd, nullptr, TRUE);
            return ToList(hWnd, LB_SELECTSTRING, wParam, lParam);
        case CB_SETITEMHEIGHT:
            if (static_cast<int>(static_cast<INT_PTR>(wParam)) == -1) {
                if (lParam <= 0 || lParam > 255) {
                    return CB_ERR;
                }
                pData->m_nFaceHeight = static_cast<int>(lParam) + kFaceExtra;
                CWindowObject* pObject = CWindowManager::Get().Find(hWnd);
                CRect rc = pObject->m_rect;
                MoveWindow(hWnd, rc.left, rc.top, rc.Width(), pData->m_nFaceHeight, TRUE);
                return CB_OKAY;
            }
            return ToList(hWnd, LB_SETITEMHEIGHT, 0, lParam);
        case CB_GETITEMHEIGHT:
            if (static_cast<int>(static_cast<INT_PTR>(wParam)) == -1) {
                return pData->m_nFaceHeight - kFaceExtra;
            }
            return ToList(hWnd, LB_GETITEMHEIGHT);
        case CB_SHOWDROPDOWN:
            if (wParam != 0) {
                DropDown(hWnd, pData);
            } else {
                CloseUp(hWnd, pData, false);
            }
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return pData->m_bDropped ? TRUE : FALSE;
        case CB_GETDROPPEDCONTROLRECT: {
            RECT* pRect = reinterpret_cast<RECT*>(lParam);
            if (pRect == nullptr) {
                return CB_ERR;
            }
            CRect rc;
            GetWindowRect(hWnd, &rc);
            rc.bottom = rc.top + pData->m_nDroppedHeight;
            *pRect = rc;
            return CB_OKAY;
        }
        default:
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
}
