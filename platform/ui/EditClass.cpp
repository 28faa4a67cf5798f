/*
 * Implements a single-line text box as a window procedure over the window's own text and a
 * CEditData that holds the caret, anchor, scroll offset, limit and flags. Keys, characters and
 * EM_REPLACESEL change the text through ReplaceSelection, which checks the limit and width, stores
 * the result and moves the caret; pure caret moves go through SetSel. Both end in ScrollToCaret,
 * which keeps the scroll offset at or before the caret. Positions are byte offsets into the text.
 * Parent notifications are sent synchronously and may destroy the window, so the data must not be
 * used after one without fetching it again.
 */
#include "platform/ui/EditClass.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/base/CodePage.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/ControlPaint.h"
#include "platform/ui/CurrentCursor.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowStyles.h"

namespace {

constexpr int kMargin = 2;

// Shared by all edit windows; null selects the dialog font's measurer.
TextMeasureFn g_pfnMeasure = nullptr;

// Gives null when the window has no data or data of another class, so a caller must check before
// use.
CEditData* Data(HWND hWnd) {
    return dynamic_cast<CEditData*>(GetWindowData(hWnd));
}

DWORD Style(HWND hWnd) {
    return static_cast<DWORD>(GetWindowLongPtr(hWnd, GWL_STYLE));
}

// Returns a copy, empty when the window no longer exists.
CString TextOf(HWND hWnd) {
    CWindowObject* pObject = CWindowManager::Get().Find(hWnd);
    return pObject != nullptr ? pObject->m_strText : CString();
}

// Writes the window's text directly. Going through WM_SETTEXT would reset the caret, the scroll
// offset and the modified flag on each edit.
void StoreText(HWND hWnd, const CString& strText) {
    if (CWindowObject* pObject = CWindowManager::Get().Find(hWnd)) {
        pObject->m_strText = strText;
    }
    InvalidateRect(hWnd, nullptr, TRUE);
}

void Notify(HWND hWnd, WORD nCode) {
    HWND hParent = GetParent(hWnd);
    if (hParent != nullptr) {
        SendMessage(hParent, WM_COMMAND, MAKEWPARAM(static_cast<UINT>(GetDlgCtrlID(hWnd)), nCode),
                    reinterpret_cast<LPARAM>(hWnd));
    }
}

// The anchor may lie on either side of the caret: anchor 5 and caret 2 select from 2 to 5. Equal
// values mean no selection.
int SelStart(const CEditData* pData) {
    return std::min(pData->m_nAnchor, pData->m_nCaret);
}

int SelEnd(const CEditData* pData) {
    return std::max(pData->m_nAnchor, pData->m_nCaret);
}

// Keeps the caret in view: the shown part starts no later than the caret and
// ends no earlier.
void ScrollToCaret(HWND hWnd, CEditData* pData) {
    CString strText = TextOf(hWnd);
    int nWidth = GetEditTextRect(hWnd).Width();
    int nOld = pData->m_nScroll;
    if (pData->m_nCaret < pData->m_nScroll) {
        pData->m_nScroll = pData->m_nCaret;
    }
    // Drops bytes from the left until the part up to the caret fits. The loop ends at the latest
    // when the offset reaches the caret, even in a box with no width.
    while (pData->m_nScroll < pData->m_nCaret &&
           MeasureText(hWnd, strText.GetString() + pData->m_nScroll,
                       pData->m_nCaret - pData->m_nScroll) > nWidth) {
        ++pData->m_nScroll;
    }
    if (pData->m_nScroll != nOld) {
        InvalidateRect(hWnd, nullptr, TRUE);
    }
}

void SetSel(HWND hWnd, CEditData* pData, int nAnchor, int nCaret) {
    int nLength = TextOf(hWnd).GetLength();
    // Callers may pass places outside the text, such as the -1 or length + 1 that CharStep returns
    // at the ends; clamping turns these into the ends themselves.
    pData->m_nAnchor = std::clamp(nAnchor, 0, nLength);
    pData->m_nCaret = std::clamp(nCaret, 0, nLength);
    ScrollToCaret(hWnd, pData);
    InvalidateRect(hWnd, nullptr, TRUE);
}

// Replaces the selection with pszInsert. A user's change that would pass the
// limit or, without ES_AUTOHSCROLL, the box's width is refused whole.
// Returns TRUE when the text changed.
bool ReplaceSelection(HWND hWnd, CEditData* pData, const CString& strInsert, bool bByUser) {
    CString strText = TextOf(hWnd);
    int nStart = SelStart(pData);
    int nEnd = SelEnd(pData);
    CString strNew = strText.Left(nStart) + strInsert + strText.Mid(nEnd);
    int nInsert = strInsert.GetLength();
    // A pure deletion has nInsert 0 and passes, even if the text is already over a limit that was
    // lowered later.
    if (strNew.GetLength() > pData->m_nLimit && nInsert > 0) {
        // Room is the limit less what remains after the selection is removed. With limit 10, 8
        // bytes of text and 2 selected, 4 bytes fit: a user's insert of 6 is refused, while a
        // program's is cut to at most 4.
        int nRoom = pData->m_nLimit - (strText.GetLength() - (nEnd - nStart));
        if (bByUser || nRoom <= 0) {
            Notify(hWnd, EN_MAXTEXT);
            return false;
        }
        // Whole characters only.
        nInsert = AnsiCutLength(strInsert.GetString(), nInsert, nRoom);
        strNew = strText.Left(nStart) + strInsert.Left(nInsert) + strText.Mid(nEnd);
    }
    // Measures the whole new text, since a box without ES_AUTOHSCROLL has to show all of it.
    // Deletions are exempt here too.
    if (!(Style(hWnd) & ES_AUTOHSCROLL) && nInsert > 0 &&
        MeasureText(hWnd, strNew.GetString(), strNew.GetLength()) > GetEditTextRect(hWnd).Width()) {
        Notify(hWnd, EN_MAXTEXT);
        return false;
    }
    // Replacing text with the same text is no change, so neither the modified flag nor the
    // notifications follow.
    if (strNew == strText) {
        return false;
    }
    StoreText(hWnd, strNew);
    // The caret lands behind the inserted text and the selection collapses. nInsert is the length
    // after any cut.
    pData->m_nAnchor = pData->m_nCaret = nStart + nInsert;
    pData->m_bModified = true;
    ScrollToCaret(hWnd, pData);
    return true;
}

void AfterUserChange(HWND hWnd) {
    Notify(hWnd, EN_UPDATE);
    // The parent may have destroyed the window while handling EN_UPDATE.
    if (IsWindow(hWnd)) {
        Notify(hWnd, EN_CHANGE);
    }
}

// Maps a client x to the nearest gap between characters. Relies on the scroll offset not passing
// the end of the text, because it points into the text at that offset.
int CharFromX(HWND hWnd, const CEditData* pData, int x) {
    CString strText = TextOf(hWnd);
    int nX = x - GetEditTextRect(hWnd).left;
    const char* pszShown = strText.GetString() + pData->m_nScroll;
    int nShown = strText.GetLength() - pData->m_nScroll;
    if (nX <= 0) {
        return pData->m_nScroll;
    }
    // Character by character: a place inside a multi-byte one is none.
    for (int i = 0; i < nShown;) {
        const int nNext = i + AnsiCharLength(pszShown + i, nShown - i);
        int nLeft = MeasureText(hWnd, pszShown, i);
        int nRight = MeasureText(hWnd, pszShown, nNext);
        // The middle of the character decides. For one spanning 10 to 17 the border is (10 + 17 +
        // 1) / 2 = 14: at 13 the caret goes before it, at 14 the search moves on.
        if (nX < (nLeft + nRight + 1) / 2) {
            return pData->m_nScroll + i;
        }
        i = nNext;
    }
    return strText.GetLength();
}

// The place one character before or after nPos in strText.
int CharStep(const CString& strText, int nPos, bool bBack) {
    const char* pch = strText.GetString();
    const int nLength = strText.GetLength();
    if (!bBack) {
        // One past the length signals that no character follows, which Delete tests for.
        return nPos >= nLength ? nLength + 1 : nPos + AnsiCharLength(pch + nPos, nLength - nPos);
    }
    int nStart = 0;
    int nPrevious = -1;
    // Walks from the start of the text, because a byte looked at backwards does not reveal where a
    // multi-byte character begins. At position 0 the loop does not run and -1 signals that nothing
    // precedes.
    while (nStart < nPos) {
        nPrevious = nStart;
        nStart += AnsiCharLength(pch + nStart, nLength - nStart);
    }
    return nPrevious;
}

void OnKeyDown(HWND hWnd, CEditData* pData, UINT nKey) {
    int nLength = TextOf(hWnd).GetLength();
    bool bShift = GetKeyState(VK_SHIFT) < 0;
    bool bReadOnly = (Style(hWnd) & ES_READONLY) != 0;
    int nCaret = pData->m_nCaret;
    switch (nKey) {
        case VK_LEFT:
        case VK_RIGHT: {
            bool bLeft = nKey == VK_LEFT;
            // Without Shift, an arrow key first collapses a selection to its end on that side
            // instead of stepping a character.
            if (!bShift && pData->m_nAnchor != pData->m_nCaret) {
                nCaret = bLeft ? SelStart(pData) : SelEnd(pData);
            } else {
                nCaret = CharStep(TextOf(hWnd), nCaret, bLeft);
            }
            break;
        }
        case VK_HOME:
            nCaret = 0;
            break;
        case VK_END:
            nCaret = nLength;
            break;
        case VK_BACK:
        case VK_DELETE:
            if (bReadOnly) {
                return;
            }
            // With nothing selected, the anchor moves over the neighbouring character, so that one
            // path deletes both a selection and a single character.
            if (pData->m_nAnchor == pData->m_nCaret) {
                int nOther = CharStep(TextOf(hWnd), nCaret, nKey == VK_BACK);
                if (nOther < 0 || nOther > nLength) {
                    return;
                }
                pData->m_nAnchor = nOther;
            }
            if (ReplaceSelection(hWnd, pData, CString(), true)) {
                AfterUserChange(hWnd);
            }
            return;
        default:
            return;
    }
    // Keeping the anchor extends the selection; moving it along with the caret clears it.
    SetSel(hWnd, pData, bShift ? pData->m_nAnchor : nCaret, nCaret);
}

void OnChar(HWND hWnd, CEditData* pData, UINT nChar) {
    // Control characters (Backspace among them, handled as a key) are not text.
    if (nChar < 0x20 || nChar == 0x7F || nChar > 0xFF || (Style(hWnd) & ES_READONLY)) {
        return;
    }
    char ch = static_cast<char>(nChar);
    if (nChar >= 0x80 && IsUtf8AnsiPage()) {
        // A character comes a byte at a time: it goes in whole, or (past the
        // limit) not at all.
        const bool bLead = (nChar & 0xC0) != 0x80;
        // A new lead byte discards an unfinished character before it.
        if (bLead) {
            pData->m_strPartial.Empty();
        } else if (pData->m_strPartial.IsEmpty()) {
            return;  // a trail byte without its lead is no character
        }
        pData->m_strPartial += ch;
        const CString& strPartial = pData->m_strPartial;
        const int nHave = strPartial.GetLength();
        const unsigned char chLead = static_cast<unsigned char>(strPartial[0]);
        // The lead byte tells the length. For 0xC3 0xA9 the lead asks for 2, so the first call
        // waits and the second inserts both bytes. 0xC0 and 0xC1 cannot begin valid UTF-8 and fall
        // to 1, which is dropped below.
        const int nNeed = chLead >= 0xF0 ? 4 : chLead >= 0xE0 ? 3 : chLead >= 0xC2 ? 2 : 1;
        if (nNeed > 1 && nHave < nNeed) {
            return;
        }
        if (nNeed == 1 || AnsiCharLength(strPartial.GetString(), nHave) != nHave) {
            pData->m_strPartial.Empty();  // no character: dropped
            return;
        }
        // Copied and cleared before the insert, because the notifications that follow may destroy
        // the window and its data.
        const CString strInsert = pData->m_strPartial;
        pData->m_strPartial.Empty();
        if (ReplaceSelection(hWnd, pData, strInsert, true)) {
            AfterUserChange(hWnd);
        }
        return;
    }
    // A character that is complete in one byte ends any unfinished sequence.
    pData->m_strPartial.Empty();
    if (Style(hWnd) & ES_UPPERCASE) {
        // The cast to unsigned char is required: toupper is undefined for negative values other
        // than EOF, which bytes from 0x80 up would be where char is signed.
        ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    } else if (Style(hWnd) & ES_LOWERCASE) {
        ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    }
    char szInsert[2] = {ch, '\0'};
    if (ReplaceSelection(hWnd, pData, CString(szInsert), true)) {
        AfterUserChange(hWnd);
    }
}

}  // namespace

TextMeasureFn SetTextMeasurer(TextMeasureFn pfnMeasure) {
    TextMeasureFn pfnOld = g_pfnMeasure;
    g_pfnMeasure = pfnMeasure;
    return pfnOld;
}

// A null or empty run measures 0 without reaching the measurer. CharFromX depends on this for the
// left edge of the first character.
int MeasureText(HWND hWnd, const char* pszText, int nLength) {
    if (pszText == nullptr || nLength <= 0) {
        return 0;
    }
    if (g_pfnMeasure != nullptr) {
        return g_pfnMeasure(hWnd, pszText, nLength);
    }
    return MeasureDialogText(hWnd, pszText, nLength);
}

CRect GetEditTextRect(HWND hEdit) {
    CRect rc;
    GetClientRect(hEdit, &rc);
    int nBorder = (Style(hEdit) & WS_BORDER) ? 1 : 0;
    // With a border each side loses 1 + 2 = 3 pixels, so a client area 100 wide leaves 94 for
    // text. Top and bottom lose the border alone.
    rc.DeflateRect(nBorder + kMargin, nBorder);
    // A very narrow box gets width 0, never a negative one.
    if (rc.right < rc.left) {
        rc.right = rc.left;
    }
    return rc;
}

LRESULT EditWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // The data is created here and handed to the window, before the messages below need it. Until
    // then, messages take the default path.
    if (nMsg == WM_NCCREATE) {
        SetWindowData(hWnd, std::make_unique<CEditData>());
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    CEditData* pData = Data(hWnd);
    if (pData == nullptr) {
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (nMsg) {
        case WM_PAINT:
            PaintEdit(hWnd);
            return 0;
        case WM_ERASEBKGND:
            // The paint covers the whole window.
            return 1;
        case WM_GETDLGCODE:
            // Asks the dialog to leave characters and arrow keys to this control, and tells it
            // that the control understands EM_SETSEL.
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETTEXT: {
            LRESULT lResult = DefWindowProc(hWnd, nMsg, wParam, lParam);
            // The old positions could lie beyond the new text, so they go back to 0. Text set this
            // way counts as unmodified and sends no change notification from here.
            if ((pData = Data(hWnd)) != nullptr) {
                pData->m_nAnchor = pData->m_nCaret = pData->m_nScroll = 0;
                pData->m_bModified = false;
            }
            return lResult;
        }
        case WM_KEYDOWN:
            OnKeyDown(hWnd, pData, static_cast<UINT>(wParam));
            return 0;
        case WM_CHAR:
            OnChar(hWnd, pData, static_cast<UINT>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            bool bShift = (wParam & MK_SHIFT) != 0;
            if (GetFocus() != hWnd) {
                SetFocus(hWnd);
                // SetFocus runs the focus handlers of both windows before it returns, and one of
                // them may destroy this window.
                if ((pData = Data(hWnd)) == nullptr) {
                    return 0;
                }
            }
            int nChar = CharFromX(hWnd, pData, pt.x);
            SetSel(hWnd, pData, bShift ? pData->m_nAnchor : nChar, nChar);
            pData->m_bTracking = true;
            // Capture keeps the moves and the release coming while the pointer is outside the box.
            SetCapture(hWnd);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (pData->m_bTracking && GetCapture() == hWnd) {
                int nChar = CharFromX(hWnd, pData, pt.x);
                SetSel(hWnd, pData, pData->m_nAnchor, nChar);
            }
            return 0;
        case WM_LBUTTONUP:
            if (pData->m_bTracking) {
                // Cleared before the capture is released, since ReleaseCapture itself causes
                // WM_CAPTURECHANGED.
                pData->m_bTracking = false;
                if (GetCapture() == hWnd) {
                    ReleaseCapture();
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE:
            pData->m_bTracking = false;
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
        case WM_SETFOCUS:
            InvalidateRect(hWnd, nullptr, TRUE);
            Notify(hWnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            InvalidateRect(hWnd, nullptr, TRUE);
            Notify(hWnd, EN_KILLFOCUS);
            return 0;
        case WM_SETCURSOR:
            // The default procedure goes first; the I-beam is set only if it returns 0 and the
            // pointer is over the client area.
            if (DefWindowProc(hWnd, nMsg, wParam, lParam) == 0 && LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadStandardCursor(IDC_IBEAM));
            }
            return TRUE;
        case EM_SETSEL: {
            int nLength = TextOf(hWnd).GetLength();
            int nStart = static_cast<int>(static_cast<INT_PTR>(wParam));
            int nEnd = static_cast<int>(lParam);
            if (nStart < 0) {
                // No selection: the caret stays where it is.
                SetSel(hWnd, pData, pData->m_nCaret, pData->m_nCaret);
                return 0;
            }
            // A negative end means the end of the text, so 0 and -1 select everything.
            if (nEnd < 0 || nEnd > nLength) {
                nEnd = nLength;
            }
            SetSel(hWnd, pData, nStart, nEnd);
            return 0;
        }
        case EM_GETSEL: {
            DWORD nStart = static_cast<DWORD>(SelStart(pData));
            DWORD nEnd = static_cast<DWORD>(SelEnd(pData));
            if (DWORD* pStart = reinterpret_cast<DWORD*>(wParam)) {
                *pStart = nStart;
            }
            if (DWORD* pEnd = reinterpret_cast<DWORD*>(lParam)) {
                *pEnd = nEnd;
            }
            // The packed result holds 16 bits for each position; the pointers receive the full
            // values.
            return MAKELRESULT(nStart, nEnd);
        }
        case EM_REPLACESEL: {
            const char* pszText = reinterpret_cast<const char*>(lParam);
            // The read-only style is tested only for keys and typed characters, so a program can
            // still change a read-only box this way.
            if (ReplaceSelection(hWnd, pData, CString(pszText != nullptr ? pszText : ""), false)) {
                AfterUserChange(hWnd);
            }
            return 0;
        }
        case EM_LIMITTEXT:
            // Zero, or a value too large for the field, sets the highest limit. Text already
            // longer is not cut.
            pData->m_nLimit =
                wParam == 0 || wParam > 0x7FFFFFFE ? 0x7FFFFFFE : static_cast<int>(wParam);
            return 0;
        case EM_GETLIMITTEXT:
            return pData->m_nLimit;
        case EM_GETMODIFY:
            return pData->m_bModified ? TRUE : FALSE;
        case EM_SETMODIFY:
            pData->m_bModified = wParam != 0;
            return 0;
        default:
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
}
