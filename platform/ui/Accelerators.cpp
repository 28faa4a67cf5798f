/*
 * Keeps tables of shortcut keys under handles and turns a matching key-down into a command for a
 * window. The tables sit in one map shared by the whole process. TranslateAccelerator finds the
 * table, matches key and modifiers, and has the window refresh its menu before it decides whether
 * the command goes out. It uses SendMessage, so the window's handlers run before it returns.
 */
#include "platform/ui/Accelerators.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowApi.h"

namespace {

struct CAccelTable {
    std::unordered_map<UINT_PTR, std::vector<ACCEL>> tables;
    UINT_PTR nNext = 0x6000;
};

CAccelTable& Tables() {
    // Never deleted, so it outlives static objects whose destructors may still call in here.
    static CAccelTable* s_pTables = new CAccelTable;
    return *s_pTables;
}

bool Held(int nVirtKey) {
    // The top bit means down and makes the value negative; the low bit is only the toggle state.
    return GetKeyState(nVirtKey) < 0;
}

}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* pAccel, int nCount) {
    if (pAccel == nullptr || nCount <= 0) {
        return nullptr;
    }
    CAccelTable& tables = Tables();
    // Counting on without reuse means a destroyed table's handle finds nothing rather than a newer
    // table.
    UINT_PTR nHandle = tables.nNext++;
    tables.tables.emplace(nHandle, std::vector<ACCEL>(pAccel, pAccel + nCount));
    return reinterpret_cast<HACCEL>(nHandle);
}

BOOL DestroyAcceleratorTable(HACCEL hAccel) {
    return Tables().tables.erase(reinterpret_cast<UINT_PTR>(hAccel)) > 0 ? TRUE : FALSE;
}

BOOL TranslateAccelerator(HWND hWnd, HACCEL hAccel, const MSG* pMsg) {
    if (pMsg == nullptr || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN) ||
        !IsWindow(hWnd) || !IsWindowEnabled(hWnd)) {
        return FALSE;
    }
    auto it = Tables().tables.find(reinterpret_cast<UINT_PTR>(hAccel));
    if (it == Tables().tables.end()) {
        return FALSE;
    }
    BYTE fHeld = static_cast<BYTE>((Held(VK_SHIFT) ? FSHIFT : 0) |
                                   (Held(VK_CONTROL) ? FCONTROL : 0) | (Held(VK_MENU) ? FALT : 0));
    UINT nKey = static_cast<UINT>(pMsg->wParam & 0xFF);
    const ACCEL* pFound = nullptr;
    for (const ACCEL& accel : it->second) {
        // Modifiers must be equal, not just included: an FCONTROL entry (0x08) does not match
        // Ctrl+Shift (0x0C). The first match wins.
        if ((accel.fVirt & FVIRTKEY) && accel.key == nKey &&
            (accel.fVirt & (FSHIFT | FCONTROL | FALT)) == fHeld) {
            pFound = &accel;
            break;
        }
    }
    if (pFound == nullptr) {
        return FALSE;
    }
    // Copied out because the handlers run below could destroy the table pFound points into.
    UINT nCmd = pFound->cmd;
    HMENU hMenu = GetMenu(hWnd);
    int nPos = -1;
    HMENU hHolder = hMenu != nullptr ? AfxFindMenuCommand(hMenu, nCmd, &nPos) : nullptr;
    if (hHolder != nullptr) {
        // The owner brings the menu up to date first, as when it opens.
        SendMessage(hWnd, WM_INITMENU, reinterpret_cast<WPARAM>(hMenu), 0);
        if (hHolder != hMenu) {
            int nParentPos = 0;
            const std::vector<CMenuItemInfo>* pItems = AfxGetMenuItems(hMenu);
            for (size_t i = 0; pItems != nullptr && i < pItems->size(); ++i) {
                if ((*pItems)[i].hSubMenu == hHolder) {
                    nParentPos = static_cast<int>(i);
                }
            }
            SendMessage(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hHolder),
                        MAKELPARAM(nParentPos, FALSE));
        }
        // Read after the messages above, so it sees what their handlers enabled or grayed.
        UINT nState = GetMenuState(hHolder, nCmd, MF_BYCOMMAND);
        if (nState != static_cast<UINT>(-1) && (nState & (MF_GRAYED | MF_DISABLED))) {
            return TRUE;
        }
    }
    // Checked again, since those handlers may have destroyed the window.
    if (IsWindow(hWnd)) {
        SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(nCmd, 1), 0);
    }
    return TRUE;
}
