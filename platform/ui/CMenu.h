// CMenu: the object side of a menu (Menu.h).
//
// A CMenu names a menu by handle. It owns the menu it made or attached and
// destroys it when the object goes, unless the menu was handed on: after
// SetMenu (the window then owns it) or AppendMenu of it as a drop-down (its
// parent menu owns it), call Detach. FromHandle gives a temporary object
// that owns nothing. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/Menu.h"

class CMenu : public CObject {
public:
    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }  // NOLINT: implicit, as the class library's

    // Each FALSE when the object already holds a menu or creation fails.
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const char* pszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                    const char* pszNewItem = nullptr);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags = MF_BYCOMMAND);
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    BOOL GetMenuString(UINT nIDItem, CString& strText, UINT nFlags) const;
    // The drop-down at nPos as a temporary object (see FromHandle), or null.
    CMenu* GetSubMenu(int nPos) const;

    // A temporary object for hMenu, valid until the next call (it owns
    // nothing); null for null.
    static CMenu* FromHandle(HMENU hMenu);
};

FERRY_END_EXPORTS
