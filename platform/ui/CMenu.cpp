/*
 * Wraps the global menu functions in an object that holds one handle, m_hMenu. CreateMenu,
 * CreatePopupMenu and Attach fill an empty object, Detach empties it without touching the menu,
 * and DestroyMenu and the destructor end the menu still held. The item calls pass straight through
 * with that handle.
 */
#include "platform/ui/CMenu.h"

CMenu::~CMenu() {
    DestroyMenu();
}

BOOL CMenu::CreateMenu() {
    // Overwriting a held handle would lose the only reference through which this object destroys
    // its menu, so a second creation is refused.
    if (m_hMenu != nullptr) {
        return FALSE;
    }
    m_hMenu = ::CreateMenu();
    return m_hMenu != nullptr;
}

BOOL CMenu::CreatePopupMenu() {
    if (m_hMenu != nullptr) {
        return FALSE;
    }
    m_hMenu = ::CreatePopupMenu();
    return m_hMenu != nullptr;
}

BOOL CMenu::Attach(HMENU hMenu) {
    if (m_hMenu != nullptr || !::IsMenu(hMenu)) {
        return FALSE;
    }
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU hMenu = m_hMenu;
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::DestroyMenu() {
    // The handle is cleared before the menu is destroyed, so a repeated call, or the destructor
    // after an explicit call, finds null and returns FALSE.
    HMENU hMenu = Detach();
    return hMenu != nullptr && ::DestroyMenu(hMenu);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const char* pszNewItem) {
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, pszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const char* pszNewItem) {
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, pszNewItem);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuItemCount() const {
    return ::GetMenuItemCount(m_hMenu);
}

UINT CMenu::GetMenuItemID(int nPos) const {
    return ::GetMenuItemID(m_hMenu, nPos);
}

BOOL CMenu::GetMenuString(UINT nIDItem, CString& strText, UINT nFlags) const {
    return ::GetMenuString(m_hMenu, nIDItem, strText, nFlags);
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    // Two calls in a row return the same object, naming the later drop-down; take the handle if
    // both are needed.
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
    if (hMenu == nullptr) {
        return nullptr;
    }
    // Never destroyed, so that it never destroys the menu it names.
    static CMenu* s_pTemporary = new CMenu;
    s_pTemporary->m_hMenu = hMenu;
    return s_pTemporary;
}
