/*
 * Keeps the menus in one table that maps a number, handed out as the HMENU, to a list of items.
 * Calls that take a menu go through Find, and those that name an item by command or position go
 * through Locate, which can answer with a drop-down instead of the menu asked about. MakeItem
 * checks and builds an item before AppendMenu or InsertMenu stores it. A drop-down belongs to the
 * item that holds it: deleting that item or destroying the menu above destroys it too.
 */
#include "platform/ui/Menu.h"

#include <cctype>
#include <memory>
#include <unordered_map>

namespace {

struct CMenuObject {
    bool bPopup = false;
    std::vector<CMenuItemInfo> items;
};

// Each menu is held by pointer, so an address from Find stays good while other menus are added.
// nNext just counts up, which is what keeps handles from being reused.
struct CMenuTable {
    std::unordered_map<UINT_PTR, std::unique_ptr<CMenuObject>> menus;
    UINT_PTR nNext = 0x5000;
};

// Created at the first call and not deleted, so code that runs while the program exits can still
// use menus.
CMenuTable& Table() {
    static CMenuTable* s_pTable = new CMenuTable;
    return *s_pTable;
}

CMenuObject* Find(HMENU hMenu) {
    if (hMenu == nullptr) {
        return nullptr;
    }
    auto it = Table().menus.find(reinterpret_cast<UINT_PTR>(hMenu));
    return it == Table().menus.end() ? nullptr : it->second.get();
}

HMENU Make(bool bPopup) {
    CMenuTable& table = Table();
    UINT_PTR nHandle = table.nNext++;
    auto pMenu = std::make_unique<CMenuObject>();
    pMenu->bPopup = bPopup;
    table.menus.emplace(nHandle, std::move(pMenu));
    return reinterpret_cast<HMENU>(nHandle);
}

// The menu holding the item and the item's position there, by command
// (searching drop-downs, depth first) or by position.
CMenuObject* Locate(HMENU hMenu, UINT nItem, UINT nFlags, size_t* pnPos,
                    HMENU* phHolder = nullptr) {
    CMenuObject* pMenu = Find(hMenu);
    if (pMenu == nullptr) {
        return nullptr;
    }
    // A position counts in hMenu itself; drop-downs are not entered.
    if (nFlags & MF_BYPOSITION) {
        if (nItem >= pMenu->items.size()) {
            return nullptr;
        }
        *pnPos = nItem;
        if (phHolder != nullptr) {
            *phHolder = hMenu;
        }
        return pMenu;
    }
    // The menu's own commands are tried before any drop-down, so with a duplicate id the one
    // nearer the top of this branch wins.
    for (size_t i = 0; i < pMenu->items.size(); ++i) {
        const CMenuItemInfo& item = pMenu->items[i];
        // Drop-downs and separators keep an nID of 0, so without this test a search for command 0
        // would stop at them.
        if (!(item.nFlags & (MF_POPUP | MF_SEPARATOR)) && item.nID == nItem) {
            *pnPos = i;
            if (phHolder != nullptr) {
                *phHolder = hMenu;
            }
            return pMenu;
        }
    }
    for (const CMenuItemInfo& item : pMenu->items) {
        if (item.nFlags & MF_POPUP) {
            if (CMenuObject* pFound = Locate(item.hSubMenu, nItem, nFlags, pnPos, phHolder)) {
                return pFound;
            }
        }
    }
    return nullptr;
}

// True when hInner is hMenu itself or lies anywhere below it. MakeItem asks this of the new
// drop-down, with the menu that is to receive it as hInner.
bool Holds(HMENU hMenu, HMENU hInner) {
    if (hMenu == hInner) {
        return true;
    }
    const CMenuObject* pMenu = Find(hMenu);
    if (pMenu == nullptr) {
        return false;
    }
    for (const CMenuItemInfo& item : pMenu->items) {
        if ((item.nFlags & MF_POPUP) && Holds(item.hSubMenu, hInner)) {
            return true;
        }
    }
    return false;
}

bool MakeItem(HMENU hMenu, UINT nFlags, UINT_PTR nIDNewItem, const char* pszNewItem,
              CMenuItemInfo* pItem) {
    // InsertMenu's flags say both where and what; the where part must not end up among the item's
    // states.
    pItem->nFlags = nFlags & ~MF_BYPOSITION;
    if (nFlags & MF_SEPARATOR) {
        // A separator drops the other flags and its text and id, so it cannot be gray or checked.
        pItem->nFlags = MF_SEPARATOR;
        return true;
    }
    pItem->strText = pszNewItem != nullptr ? pszNewItem : "";
    if (nFlags & MF_POPUP) {
        HMENU hSub = reinterpret_cast<HMENU>(nIDNewItem);
        // A menu cannot hold itself, nor a menu that holds it.
        if (Find(hSub) == nullptr || Holds(hSub, hMenu)) {
            return false;
        }
        pItem->hSubMenu = hSub;
        return true;
    }
    pItem->nID = static_cast<UINT>(nIDNewItem);
    return true;
}

}  // namespace

HMENU CreateMenu() {
    return Make(false);
}

HMENU CreatePopupMenu() {
    return Make(true);
}

BOOL IsMenu(HMENU hMenu) {
    return Find(hMenu) != nullptr;
}

// The items are moved out and the handle erased before the drop-downs are destroyed. A handle met
// again on the way down then names nothing, and the recursion stops there.
BOOL DestroyMenu(HMENU hMenu) {
    CMenuObject* pMenu = Find(hMenu);
    if (pMenu == nullptr) {
        return FALSE;
    }
    std::vector<CMenuItemInfo> items = std::move(pMenu->items);
    Table().menus.erase(reinterpret_cast<UINT_PTR>(hMenu));
    for (const CMenuItemInfo& item : items) {
        if (item.nFlags & MF_POPUP) {
            DestroyMenu(item.hSubMenu);
        }
    }
    return TRUE;
}

// On FALSE the menu is unchanged and a drop-down passed in still belongs to the caller. On TRUE it
// belongs to the new item.
BOOL AppendMenu(HMENU hMenu, UINT nFlags, UINT_PTR nIDNewItem, const char* pszNewItem) {
    CMenuObject* pMenu = Find(hMenu);
    CMenuItemInfo item;
    if (pMenu == nullptr || !MakeItem(hMenu, nFlags, nIDNewItem, pszNewItem, &item)) {
        return FALSE;
    }
    pMenu->items.push_back(item);
    return TRUE;
}

// By command, the item goes into whichever drop-down holds that command, not necessarily into
// hMenu. When Locate finds nothing, it goes at the end of hMenu: with 3 items, position 3 is not
// found and size() gives 3. An unknown command id ends the same way.
BOOL InsertMenu(HMENU hMenu, UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem,
                const char* pszNewItem) {
    CMenuItemInfo item;
    if (Find(hMenu) == nullptr || !MakeItem(hMenu, nFlags, nIDNewItem, pszNewItem, &item)) {
        return FALSE;
    }
    size_t nPos = 0;
    CMenuObject* pMenu = Locate(hMenu, nPosition, nFlags & MF_BYPOSITION, &nPos);
    if (pMenu == nullptr) {
        pMenu = Find(hMenu);
        nPos = pMenu->items.size();
    }
    pMenu->items.insert(pMenu->items.begin() + static_cast<std::ptrdiff_t>(nPos), item);
    return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT nPosition, UINT nFlags) {
    size_t nPos = 0;
    CMenuObject* pMenu = Locate(hMenu, nPosition, nFlags, &nPos);
    if (pMenu == nullptr) {
        return FALSE;
    }
    // Copied because the erase destroys the item, and its drop-down's handle is still needed.
    // Erasing first also means the menu does not list a destroyed drop-down.
    CMenuItemInfo item = pMenu->items[nPos];
    pMenu->items.erase(pMenu->items.begin() + static_cast<std::ptrdiff_t>(nPos));
    if (item.nFlags & MF_POPUP) {
        DestroyMenu(item.hSubMenu);
    }
    return TRUE;
}

BOOL SetMenuItemText(HMENU hMenu, UINT nItem, const char* pszText, UINT nFlags) {
    size_t nPos = 0;
    CMenuObject* pMenu = Locate(hMenu, nItem, nFlags, &nPos);
    if (pMenu == nullptr || (pMenu->items[nPos].nFlags & MF_SEPARATOR)) {
        return FALSE;
    }
    pMenu->items[nPos].strText = pszText != nullptr ? pszText : "";
    return TRUE;
}

// nEnable carries both the new state and how to find the item. Both gray bits are replaced
// together: an item with MF_GRAYED given MF_ENABLED (0) loses the bit, and the answer is 1, its
// old state.
UINT EnableMenuItem(HMENU hMenu, UINT nIDEnableItem, UINT nEnable) {
    size_t nPos = 0;
    CMenuObject* pMenu = Locate(hMenu, nIDEnableItem, nEnable, &nPos);
    if (pMenu == nullptr) {
        return static_cast<UINT>(-1);
    }
    UINT& nItemFlags = pMenu->items[nPos].nFlags;
    UINT nOld = nItemFlags & (MF_GRAYED | MF_DISABLED);
    nItemFlags = (nItemFlags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return nOld;
}

// Only MF_CHECKED changes; a radio mark set by CheckMenuRadioItem stays on the item.
UINT CheckMenuItem(HMENU hMenu, UINT nIDCheckItem, UINT nCheck) {
    size_t nPos = 0;
    CMenuObject* pMenu = Locate(hMenu, nIDCheckItem, nCheck, &nPos);
    if (pMenu == nullptr) {
        return static_cast<UINT>(-1);
    }
    UINT& nItemFlags = pMenu->items[nPos].nFlags;
    UINT nOld = nItemFlags & MF_CHECKED;
    nItemFlags = (nItemFlags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return nOld;
}

// Works in the one menu that holds nIDCheck. With commands 101 to 103 and nIDCheck 102, 102 gets
// the dot and 101 and 103 lose theirs. The chosen item is marked even if it lies outside the
// range, and drop-downs and separators are passed over.
BOOL CheckMenuRadioItem(HMENU hMenu, UINT nIDFirst, UINT nIDLast, UINT nIDCheck, UINT nFlags) {
    size_t nPos = 0;
    HMENU hHolder = nullptr;
    CMenuObject* pMenu = Locate(hMenu, nIDCheck, nFlags, &nPos, &hHolder);
    if (pMenu == nullptr) {
        return FALSE;
    }
    for (size_t i = 0; i < pMenu->items.size(); ++i) {
        CMenuItemInfo& item = pMenu->items[i];
        if (item.nFlags & (MF_POPUP | MF_SEPARATOR)) {
            continue;
        }
        // The range is in the same terms as nIDCheck: positions with MF_BYPOSITION, otherwise ids.
        UINT nKey = (nFlags & MF_BYPOSITION) ? static_cast<UINT>(i) : item.nID;
        if (i == nPos) {
            item.nFlags |= MF_CHECKED | MFT_RADIOCHECK;
        } else if (nKey >= nIDFirst && nKey <= nIDLast) {
            item.nFlags &= ~(MF_CHECKED | MFT_RADIOCHECK);
        }
    }
    return TRUE;
}

UINT GetMenuState(HMENU hMenu, UINT nID, UINT nFlags) {
    size_t nPos = 0;
    CMenuObject* pMenu = Locate(hMenu, nID, nFlags, &nPos);
    return pMenu != nullptr ? pMenu->items[nPos].nFlags : static_cast<UINT>(-1);
}

int GetMenuItemCount(HMENU hMenu) {
    CMenuObject* pMenu = Find(hMenu);
    return pMenu != nullptr ? static_cast<int>(pMenu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
    CMenuObject* pMenu = Find(hMenu);
    if (pMenu == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= pMenu->items.size()) {
        return static_cast<UINT>(-1);
    }
    const CMenuItemInfo& item = pMenu->items[static_cast<size_t>(nPos)];
    return (item.nFlags & MF_POPUP) ? static_cast<UINT>(-1) : item.nID;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
    CMenuObject* pMenu = Find(hMenu);
    if (pMenu == nullptr || nPos < 0 || static_cast<size_t>(nPos) >= pMenu->items.size()) {
        return nullptr;
    }
    return pMenu->items[static_cast<size_t>(nPos)].hSubMenu;
}

BOOL GetMenuString(HMENU hMenu, UINT nIDItem, CString& strText, UINT nFlags) {
    size_t nPos = 0;
    CMenuObject* pMenu = Locate(hMenu, nIDItem, nFlags, &nPos);
    // Emptied before the result is tested, so a failed call leaves no old text behind.
    strText.Empty();
    if (pMenu == nullptr) {
        return FALSE;
    }
    strText = pMenu->items[nPos].strText;
    return TRUE;
}

const std::vector<CMenuItemInfo>* AfxGetMenuItems(HMENU hMenu) {
    CMenuObject* pMenu = Find(hMenu);
    return pMenu != nullptr ? &pMenu->items : nullptr;
}

HMENU AfxFindMenuCommand(HMENU hMenu, UINT nID, int* pnPos) {
    size_t nPos = 0;
    HMENU hHolder = nullptr;
    if (Locate(hMenu, nID, MF_BYCOMMAND, &nPos, &hHolder) == nullptr) {
        return nullptr;
    }
    if (pnPos != nullptr) {
        *pnPos = static_cast<int>(nPos);
    }
    return hHolder;
}

// Stops at the tab, so the shortcut text is not searched. "Save && E&xit" skips the doubled '&'
// and gives 'X'; a lone '&' at the very end gives 0, the terminator.
int AfxMenuMnemonic(const char* pszText) {
    if (pszText == nullptr) {
        return 0;
    }
    for (const char* p = pszText; *p != '\0' && *p != '\t'; ++p) {
        if (*p == '&') {
            if (p[1] == '&') {
                ++p;
                continue;
            }
            return toupper(static_cast<unsigned char>(p[1]));
        }
    }
    return 0;
}
