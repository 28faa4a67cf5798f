#include "platform/ui/SysColors.h"

#include <vector>

#include "platform/ui/Messages.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowManager.h"

namespace {

// The classic grey scheme.
const COLORREF s_acrDefault[COLOR_COUNT] = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // desktop
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(192, 192, 192),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(0, 0, 0),        // 3-D dark shadow
    RGB(223, 223, 223),  // 3-D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
};

struct CTable {
    HBRUSH__ brushes[COLOR_COUNT];
    CTable() {
        for (int i = 0; i < COLOR_COUNT; ++i) {
            brushes[i] = HBRUSH__{{GdiBrush}, FALSE, s_acrDefault[i]};
        }
    }
};

CTable& Table() {
    static CTable* s_pTable = new CTable;
    return *s_pTable;
}

void Broadcast() {
    // A handler may create or destroy windows; walk a copy.
    std::vector<HWND> windows = CWindowManager::Get().GetTopLevelWindows();
    for (HWND hWnd : windows) {
        SendMessage(hWnd, WM_SYSCOLORCHANGE, 0, 0);
    }
}

}  // namespace

COLORREF GetSysColor(int nIndex) {
    if (nIndex < 0 || nIndex >= COLOR_COUNT) {
        return 0;
    }
    return Table().brushes[nIndex].m_crColour;
}

HBRUSH GetSysColorBrush(int nIndex) {
    if (nIndex < 0 || nIndex >= COLOR_COUNT) {
        return nullptr;
    }
    return &Table().brushes[nIndex];
}

BOOL IsSysColorBrush(HGDIOBJ hObject) {
    const HBRUSH__* p = static_cast<const HBRUSH__*>(hObject);
    const HBRUSH__* pBegin = &Table().brushes[0];
    return hObject != nullptr && p >= pBegin && p < pBegin + COLOR_COUNT;
}

BOOL SetSysColors(int nElements, const int* pnElements, const COLORREF* pcrValues) {
    if (nElements > 0 && (pnElements == nullptr || pcrValues == nullptr)) {
        return FALSE;
    }
    for (int i = 0; i < nElements; ++i) {
        if (pnElements[i] >= 0 && pnElements[i] < COLOR_COUNT) {
            Table().brushes[pnElements[i]].m_crColour = pcrValues[i];
        }
    }
    Broadcast();
    return TRUE;
}

void ResetSysColorsForTesting() {
    bool bChanged = false;
    for (int i = 0; i < COLOR_COUNT; ++i) {
        bChanged = bChanged || Table().brushes[i].m_crColour != s_acrDefault[i];
        Table().brushes[i].m_crColour = s_acrDefault[i];
    }
    if (bChanged) {
        Broadcast();
    }
}

BOOL CBrush::CreateSysColorBrush(int nIndex) {
    return CreateSolidBrush(GetSysColor(nIndex));
}
