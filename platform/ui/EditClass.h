// The edit class's default procedure: a single-line text box.
//
// The text is the window's text. The caret stands between two characters;
// the selection runs from the anchor to the caret. Typing (WM_CHAR) replaces
// the selection; Backspace and Delete remove it or the character before or
// after the caret; Left, Right, Home and End move the caret, and with Shift
// held they move the caret only, growing or shrinking the selection. A press
// puts the caret at the pointer (Shift+press extends the selection) and a
// drag selects. Text beyond EM_LIMITTEXT's limit is refused (EN_MAXTEXT);
// without ES_AUTOHSCROLL, so is text wider than the box; with it, the text
// scrolls sideways to keep the caret in view. ES_READONLY refuses every
// change by the user; ES_UPPERCASE and ES_LOWERCASE change the case of typed
// text. After each change by the user the parent gets EN_UPDATE and then
// EN_CHANGE (WM_COMMAND). Widths are those of the dialog font, unless a test
// installs a measurer of its own.
// UI thread only.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/WinDef.h"
#include "platform/ui/WindowManager.h"

class CEditData : public CWindowData {
public:
    int m_nAnchor = 0;
    int m_nCaret = 0;
    int m_nScroll = 0;  // the first character shown
    int m_nLimit = 0x7FFFFFFE;
    bool m_bModified = false;
    bool m_bTracking = false;
    // Under UTF-8 the bytes of a character typed so far (one WM_CHAR a
    // byte), inserted whole when the last one comes.
    CString m_strPartial;
};

LRESULT EditWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// The width in pixels of the first nLength bytes of pszText in hWnd's font.
typedef int (*TextMeasureFn)(HWND hWnd, const char* pszText, int nLength);
// Installs the measurer (null: the dialog font); returns the previous one.
TextMeasureFn SetTextMeasurer(TextMeasureFn pfnMeasure);
int MeasureText(HWND hWnd, const char* pszText, int nLength);

// Where the text starts and how wide its area is, in hWnd's client
// coordinates (inside the border and a margin of 2 pixels at each side).
CRect GetEditTextRect(HWND hEdit);
