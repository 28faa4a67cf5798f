/*
 * Runs the menu bar as a child window at the top of its owner, and its drop-downs as popup
 * windows. g_track holds the one active menu: Enter starts it, OpenTitle and ActivateItem add
 * levels through OpenPopup, and Leave ends it. While it is active the bar has the capture, so
 * mouse messages reach MenuBarWndProc and go on to the Track functions, and keys come through
 * MenuTranslateKey to TrackKey. Choose closes everything before it posts the command. Messages
 * sent to the owner can end the menu, so the state is checked again after them.
 */
#include "platform/ui/MenuBar.h"

#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/ui/CDC.h"
#include "platform/ui/Input.h"
#include "platform/ui/MenuPaint.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/WindowStyles.h"

namespace {

// m_titles holds the title rectangles in the bar's client coordinates, in item order. Layout must
// run again after the menu's items change, or clicks are matched against old places.
class CMenuBarData : public CWindowData {
public:
    HMENU m_hMenu = nullptr;  // owned: destroyed with the bar
    std::vector<CRect> m_titles;
};

// m_nLevel is the popup's index in g_track.levels when it was opened, and m_items its item
// rectangles in client coordinates. The menu belongs to the item that opened it, so closing the
// window leaves it alive.
class CMenuPopupData : public CWindowData {
public:
    HMENU m_hMenu = nullptr;  // not owned
    int m_nLevel = 0;
    std::vector<CRect> m_items;
    int m_nLabelWidth = 0;
};

// One open drop-down. nHot is the marked item, or -1 for none.
struct CLevel {
    HMENU hMenu;
    HWND hPopup;
    int nHot;
};

// The one active menu: the bar that holds the capture, its marked title and
// the drop-downs open below it, the bar's first.
struct CTracking {
    HWND hBar = nullptr;
    HWND hOwner = nullptr;
    int nTitle = -1;
    std::vector<CLevel> levels;
    // The press that opened the drop-down is still held.
    bool bPressOpened = false;
    // Alt went down while the menu was active, with no key since.
    bool bAltDown = false;
};
// UI thread only. hBar is the test for an active menu: null means that none is.
CTracking g_track;

enum HotChoice { HotNone, HotFirst, HotLast };

CMenuBarData* BarData(HWND hWnd) {
    return dynamic_cast<CMenuBarData*>(GetWindowData(hWnd));
}

CMenuPopupData* PopupData(HWND hWnd) {
    return dynamic_cast<CMenuPopupData*>(GetWindowData(hWnd));
}

bool IsClass(HWND hWnd, const char* pszClass) {
    char szClass[32];
    return GetClassName(hWnd, szClass, sizeof(szClass)) > 0 &&
           CString(szClass).CompareNoCase(pszClass) == 0;
}

// Null for a bad menu or a position out of range, so an nHot of -1 can be passed in. The pointer
// leads into the menu's own list and is good until that menu changes.
const CMenuItemInfo* ItemOf(HMENU hMenu, int nItem) {
    const std::vector<CMenuItemInfo>* pItems = AfxGetMenuItems(hMenu);
    if (pItems == nullptr || nItem < 0 || static_cast<size_t>(nItem) >= pItems->size()) {
        return nullptr;
    }
    return &(*pItems)[static_cast<size_t>(nItem)];
}

// A bad handle's -1 becomes 0, so loops and remainders over the count need no test of their own.
int ItemCount(HMENU hMenu) {
    return std::max(0, GetMenuItemCount(hMenu));
}

bool IsGrayed(const CMenuItemInfo* pItem) {
    return pItem != nullptr && (pItem->nFlags & (MF_GRAYED | MF_DISABLED)) != 0;
}

// A drop-down item counts as choosable too; callers test MF_POPUP to tell opening from running a
// command.
bool IsChoosable(const CMenuItemInfo* pItem) {
    return pItem != nullptr && !(pItem->nFlags & MF_SEPARATOR) && !IsGrayed(pItem);
}

HMENU BarMenu() {
    CMenuBarData* pData = BarData(g_track.hBar);
    return pData != nullptr ? pData->m_hMenu : nullptr;
}

// Stretches the bar over the owner's client width and measures the titles again. The data is
// fetched a second time because moving a window can run other code, and a bar destroyed meanwhile
// has none.
void Layout(HWND hBar) {
    CMenuBarData* pData = BarData(hBar);
    if (pData == nullptr) {
        return;
    }
    HWND hOwner = GetParent(hBar);
    CRect rcOwner;
    GetClientRect(hOwner, &rcOwner);
    MoveWindow(hBar, 0, 0, rcOwner.Width(), MENUBAR_HEIGHT, TRUE);
    if ((pData = BarData(hBar)) != nullptr) {
        pData->m_titles = LayoutMenuBar(pData->m_hMenu, MENUBAR_HEIGHT);
    }
    InvalidateRect(hBar, nullptr, TRUE);
}

// Closes drop-downs from the deepest until nFrom are left; CloseLevels(0) closes them all. Each
// level is taken off the list before its window is destroyed, so messages sent by the destruction
// do not find it there.
void CloseLevels(size_t nFrom) {
    while (g_track.levels.size() > nFrom) {
        HWND hPopup = g_track.levels.back().hPopup;
        g_track.levels.pop_back();
        DestroyWindow(hPopup);
    }
    if (!g_track.levels.empty()) {
        InvalidateRect(g_track.levels.back().hPopup, nullptr, TRUE);
    }
}

// Ends the active menu; harmless when there is none. g_track is cleared before any window is
// destroyed or the capture released, so the WM_CAPTURECHANGED that follows finds no tracking and
// does not come back in here.
void Leave() {
    if (g_track.hBar == nullptr) {
        return;
    }
    HWND hBar = g_track.hBar;
    std::vector<CLevel> levels = g_track.levels;
    g_track = CTracking();
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        DestroyWindow(it->hPopup);
    }
    // Something else may have taken the capture already; it must not lose it here.
    if (GetCapture() == hBar) {
        ReleaseCapture();
    }
    InvalidateRect(hBar, nullptr, TRUE);
}

void Choose(UINT nID) {
    // Read first, because Leave clears g_track. The id travels in the low word of wParam, so it
    // must fit in 16 bits.
    HWND hOwner = g_track.hOwner;
    Leave();
    // Posted, so that the menu is gone before the command runs.
    PostMessage(hOwner, WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

// Finds the next choosable item, wrapping round, and tries nFrom itself last. With 3 items and
// nFrom -1, direction 1 starts at -1 + 1 = 0, the first; direction -1 starts at 0 - 1 = -1, which
// becomes 2, the last. An empty menu skips the loop, so there is no remainder by zero; -1 means
// nothing can be chosen.
int Step(HMENU hMenu, int nFrom, int nDirection) {
    int nCount = ItemCount(hMenu);
    for (int n = 1; n <= nCount; ++n) {
        int i = ((nFrom < 0 ? (nDirection > 0 ? -1 : 0) : nFrom) + n * nDirection) % nCount;
        if (i < 0) {
            i += nCount;
        }
        if (IsChoosable(ItemOf(hMenu, i))) {
            return i;
        }
    }
    return -1;
}

// A level already closed is ignored, and the popup is repainted just when the mark really moves.
// An nItem of -1 takes the mark away.
void SetHot(size_t nLevel, int nItem) {
    if (nLevel >= g_track.levels.size()) {
        return;
    }
    CLevel& level = g_track.levels[nLevel];
    if (level.nHot != nItem) {
        level.nHot = nItem;
        InvalidateRect(level.hPopup, nullptr, TRUE);
    }
}

// Keys open a drop-down with an item marked at one end, the mouse with none. Going through Step,
// both ends skip separators and gray items.
int HotFor(HMENU hMenu, HotChoice nChoice) {
    switch (nChoice) {
        case HotFirst:
            return Step(hMenu, -1, 1);
        case HotLast:
            return Step(hMenu, -1, -1);
        default:
            return -1;
    }
}

// Opens hSub as the drop-down at the next level, below rcAnchor (screen)
// for the bar's or beside it for a cascade.
void OpenPopup(HMENU hSub, int nParentPos, const CRect& rcAnchor, bool bBelow, HotChoice nChoice) {
    HWND hOwner = g_track.hOwner;
    // Sent before measuring, since the owner may add, gray or rename items in answer.
    SendMessage(hOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hSub),
                MAKELPARAM(nParentPos, FALSE));
    // The owner's handler may have ended the menu or destroyed hSub.
    if (g_track.hBar == nullptr || !IsMenu(hSub)) {
        return;
    }
    std::vector<CRect> items;
    int nLabelWidth = 0;
    CSize size = LayoutMenuPopup(hSub, &items, &nLabelWidth);
    int cxScreen = GetSystemMetrics(SM_CXSCREEN);
    int cyScreen = GetSystemMetrics(SM_CYSCREEN);
    // A cascade overlaps its parent by 3 pixels on either side. On a screen 1024 wide, a 200 wide
    // cascade beside a popup from 700 to 900 would start at 897 and end at 1097, so it goes to the
    // left at 700 - 200 + 3 = 503. A drop-down of the bar starting at 900 is pushed back to 824
    // instead.
    int x = bBelow ? rcAnchor.left : rcAnchor.right - 3;
    int y = bBelow ? rcAnchor.bottom : rcAnchor.top - 3;
    if (x + size.cx > cxScreen) {
        x = bBelow ? cxScreen - size.cx : rcAnchor.left - size.cx + 3;
    }
    if (y + size.cy > cyScreen) {
        // A bar's drop-down that does not fit below goes above its title if there is room.
        // Otherwise, as for a cascade, its bottom is lined up with the screen's.
        y = bBelow && rcAnchor.top - size.cy >= 0 ? rcAnchor.top - size.cy : cyScreen - size.cy;
    }
    // A popup larger than the screen keeps its top left corner visible.
    x = std::max(0, x);
    y = std::max(0, y);
    HWND hPopup = CreateWindowEx(0, WC_MENUPOPUP, "", WS_POPUP, x, y, size.cx, size.cy, hOwner, 0);
    CMenuPopupData* pData = PopupData(hPopup);
    if (pData == nullptr) {
        DestroyWindow(hPopup);
        return;
    }
    pData->m_hMenu = hSub;
    pData->m_nLevel = static_cast<int>(g_track.levels.size());
    pData->m_items = items;
    pData->m_nLabelWidth = nLabelWidth;
    // The level is added before the window is shown, because the popup's painting looks up its
    // marked item there. m_nLevel, taken just above, is the index this entry gets.
    g_track.levels.push_back({hSub, hPopup, HotFor(hSub, nChoice)});
    // Shown without being activated, so the owner stays the active window.
    ShowWindow(hPopup, SW_SHOWNA);
}

// The title's rectangle in screen coordinates, with its bottom moved down to the bar's lower edge.
// Empty when the bar or the title does not exist.
CRect TitleOnScreen(int nTitle) {
    CMenuBarData* pData = BarData(g_track.hBar);
    if (pData == nullptr || nTitle < 0 || static_cast<size_t>(nTitle) >= pData->m_titles.size()) {
        return CRect();
    }
    CRect rc = pData->m_titles[static_cast<size_t>(nTitle)];
    CPoint ptOrigin(0, 0);
    ClientToScreen(g_track.hBar, &ptOrigin);
    rc.OffsetRect(ptOrigin);
    // The drop-down starts just below the bar.
    CRect rcBar;
    GetWindowRect(g_track.hBar, &rcBar);
    rc.bottom = rcBar.bottom;
    return rc;
}

// Replaces whatever is open with title nTitle's drop-down. A gray title, or one that is a command,
// is only marked and leaves no level open.
void OpenTitle(int nTitle, HotChoice nChoice) {
    CloseLevels(0);
    g_track.nTitle = nTitle;
    InvalidateRect(g_track.hBar, nullptr, TRUE);
    const CMenuItemInfo* pItem = ItemOf(BarMenu(), nTitle);
    if (pItem != nullptr && (pItem->nFlags & MF_POPUP) && !IsGrayed(pItem)) {
        OpenPopup(pItem->hSubMenu, nTitle, TitleOnScreen(nTitle), true, nChoice);
    }
}

// Opens the cascade of item nItem at nLevel, or chooses the item.
void ActivateItem(size_t nLevel, int nItem, bool bByKey) {
    if (nLevel >= g_track.levels.size()) {
        return;
    }
    // A copy, since closing or opening levels changes the list under a reference.
    CLevel level = g_track.levels[nLevel];
    const CMenuItemInfo* pItem = ItemOf(level.hMenu, nItem);
    if (!IsChoosable(pItem)) {
        return;
    }
    if (!(pItem->nFlags & MF_POPUP)) {
        Choose(pItem->nID);
        return;
    }
    // The cascade is open already. The mouse leaves it as it is; a key moves into it by marking
    // its first item.
    if (nLevel + 1 < g_track.levels.size() && g_track.levels[nLevel + 1].hMenu == pItem->hSubMenu) {
        if (bByKey) {
            SetHot(nLevel + 1, HotFor(pItem->hSubMenu, HotFirst));
        }
        return;
    }
    CloseLevels(nLevel + 1);
    SetHot(nLevel, nItem);
    CRect rcItem = GetMenuPopupItemRect(level.hPopup, nItem);
    CPoint ptOrigin(0, 0);
    ClientToScreen(level.hPopup, &ptOrigin);
    rcItem.OffsetRect(ptOrigin);
    CRect rcPopup;
    GetWindowRect(level.hPopup, &rcPopup);
    // The anchor takes the popup's full width, so the cascade starts at the popup's edge and not
    // at the item's.
    rcItem.left = rcPopup.left;
    rcItem.right = rcPopup.right;
    OpenPopup(pItem->hSubMenu, nItem, rcItem, false, bByKey ? HotFirst : HotNone);
}

// Makes hBar the active menu, ending any other first. g_track is filled before WM_INITMENU is
// sent, so the owner's handler can already end this menu with EndMenu.
void Enter(HWND hBar, int nTitle, bool bOpen, HotChoice nChoice) {
    Leave();
    g_track.hBar = hBar;
    g_track.hOwner = GetParent(hBar);
    g_track.nTitle = nTitle;
    CMenuBarData* pData = BarData(hBar);
    SendMessage(g_track.hOwner, WM_INITMENU,
                reinterpret_cast<WPARAM>(pData != nullptr ? pData->m_hMenu : nullptr), 0);
    // The handler ended the menu or started another; taking the capture now would leave it held
    // with nothing to track.
    if (g_track.hBar != hBar) {
        return;
    }
    SetCapture(hBar);
    if (bOpen) {
        OpenTitle(nTitle, nChoice);
    } else {
        InvalidateRect(hBar, nullptr, TRUE);
    }
}

int TitleCount() {
    return ItemCount(BarMenu());
}

// Moves to the next title in nDirection, wrapping round: with 4 titles, -1 from title 0 gives (-1
// + 4) % 4 = 3. Separators are passed over, but gray titles are not. If a drop-down was open, the
// new title's opens in its place with its first item marked; otherwise only the mark moves.
void StepTitle(int nDirection) {
    int nCount = TitleCount();
    if (nCount == 0) {
        return;
    }
    int nTitle = g_track.nTitle;
    for (int n = 0; n < nCount; ++n) {
        nTitle = ((nTitle + nDirection) % nCount + nCount) % nCount;
        const CMenuItemInfo* pItem = ItemOf(BarMenu(), nTitle);
        if (pItem != nullptr && !(pItem->nFlags & MF_SEPARATOR)) {
            break;
        }
    }
    if (!g_track.levels.empty()) {
        OpenTitle(nTitle, HotFirst);
    } else {
        g_track.nTitle = nTitle;
        InvalidateRect(g_track.hBar, nullptr, TRUE);
    }
}

// The 0 at the end also covers an empty menu, so callers check the count before they enter the
// bar.
int FirstTitle(HMENU hMenu) {
    for (int i = 0; i < ItemCount(hMenu); ++i) {
        const CMenuItemInfo* pItem = ItemOf(hMenu, i);
        if (pItem != nullptr && !(pItem->nFlags & MF_SEPARATOR)) {
            return i;
        }
    }
    return 0;
}

// nKey must be upper case, as AfxMenuMnemonic answers. Gray titles match too; the first match
// wins.
int TitleWithMnemonic(HMENU hMenu, int nKey) {
    int nCount = ItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        const CMenuItemInfo* pItem = ItemOf(hMenu, i);
        if (pItem != nullptr && !(pItem->nFlags & MF_SEPARATOR) &&
            AfxMenuMnemonic(pItem->strText) == nKey) {
            return i;
        }
    }
    return -1;
}

// With nothing open the letter picks a title; otherwise it is looked for in the deepest drop-down
// alone. A single match is opened or chosen at once.
void OnMnemonic(int nKey) {
    if (g_track.levels.empty()) {
        int nTitle = TitleWithMnemonic(BarMenu(), nKey);
        if (nTitle >= 0) {
            OpenTitle(nTitle, HotFirst);
        }
        return;
    }
    size_t nLevel = g_track.levels.size() - 1;
    HMENU hMenu = g_track.levels[nLevel].hMenu;
    std::vector<int> matches;
    for (int i = 0; i < ItemCount(hMenu); ++i) {
        const CMenuItemInfo* pItem = ItemOf(hMenu, i);
        if (IsChoosable(pItem) && AfxMenuMnemonic(pItem->strText) == nKey) {
            matches.push_back(i);
        }
    }
    if (matches.size() == 1) {
        ActivateItem(nLevel, matches[0], true);
    } else if (matches.size() > 1) {
        // Several items share the letter: it moves between them.
        int nHot = g_track.levels[nLevel].nHot;
        // The next match below the marked item, or the first again: with matches 1, 4 and 6, a
        // mark on 4 moves to 6 and a mark on 6 goes back to 1.
        int nNext = matches[0];
        for (int i : matches) {
            if (i > nHot) {
                nNext = i;
                break;
            }
        }
        SetHot(nLevel, nNext);
    }
}

// Handles a key while the menu is active. Keys with no meaning here are dropped, not passed on,
// since MenuTranslateKey reports each of them as taken.
void TrackKey(const MSG* pMsg) {
    UINT nMsg = pMsg->message;
    int nKey = static_cast<int>(pMsg->wParam & 0xFF);
    if (nKey == VK_MENU) {
        // Alt alone leaves the bar, but not an open drop-down: on a desktop
        // where the drop-down's window takes the keyboard, the display
        // replays the Alt of Alt+letter as a press and release of its own.
        if (nMsg == WM_SYSKEYDOWN) {
            g_track.bAltDown = g_track.levels.empty();
        } else if (nMsg == WM_SYSKEYUP && g_track.bAltDown) {
            Leave();
        }
        return;
    }
    if (nMsg != WM_KEYDOWN && nMsg != WM_SYSKEYDOWN) {
        return;
    }
    // Any other key pressed between Alt's press and release means Alt was not used alone, so its
    // release must not close the bar.
    g_track.bAltDown = false;
    size_t nLevels = g_track.levels.size();
    switch (nKey) {
        case VK_F10:
            Leave();
            return;
        // One step back at a time: each press closes the deepest drop-down, and with none open the
        // next one leaves the bar.
        case VK_ESCAPE:
            if (nLevels > 0) {
                CloseLevels(nLevels - 1);
            } else {
                Leave();
            }
            return;
        // Out of a cascade this goes back to its parent; from the bar's own drop-down it goes to
        // the title before.
        case VK_LEFT:
            if (nLevels > 1) {
                CloseLevels(nLevels - 1);
            } else {
                StepTitle(-1);
            }
            return;
        // Into a cascade if the marked item has one that can be opened, otherwise on to the next
        // title. With nothing marked, ItemOf gives null and the title moves.
        case VK_RIGHT: {
            if (nLevels > 0) {
                const CLevel& level = g_track.levels.back();
                const CMenuItemInfo* pItem = ItemOf(level.hMenu, level.nHot);
                if (IsChoosable(pItem) && (pItem->nFlags & MF_POPUP)) {
                    ActivateItem(nLevels - 1, level.nHot, true);
                    return;
                }
            }
            StepTitle(1);
            return;
        }
        case VK_UP:
        case VK_DOWN: {
            int nDirection = nKey == VK_UP ? -1 : 1;
            if (nLevels == 0) {
                OpenTitle(g_track.nTitle, nDirection < 0 ? HotLast : HotFirst);
            } else {
                const CLevel& level = g_track.levels.back();
                // Step's -1, for a menu with nothing to choose, takes the mark away.
                SetHot(nLevels - 1, Step(level.hMenu, level.nHot, nDirection));
            }
            return;
        }
        case VK_HOME:
        case VK_END:
            if (nLevels > 0) {
                SetHot(nLevels - 1,
                       HotFor(g_track.levels.back().hMenu, nKey == VK_HOME ? HotFirst : HotLast));
            }
            return;
        case VK_RETURN: {
            if (nLevels == 0) {
                // A title that is itself a command runs at once; any other is opened with its
                // first item marked.
                const CMenuItemInfo* pTitle = ItemOf(BarMenu(), g_track.nTitle);
                if (IsChoosable(pTitle) && !(pTitle->nFlags & MF_POPUP)) {
                    Choose(pTitle->nID);
                } else {
                    OpenTitle(g_track.nTitle, HotFirst);
                }
            } else {
                ActivateItem(nLevels - 1, g_track.levels.back().nHot, true);
            }
            return;
        }
        default:
            if ((nKey >= 'A' && nKey <= 'Z') || (nKey >= '0' && nKey <= '9')) {
                OnMnemonic(nKey);
            }
            return;
    }
}

// What lies under a screen point; -1 means none. A point on a popup but off its items has nLevel
// set and nItem -1.
struct CHit {
    int nLevel = -1;
    int nItem = -1;
    int nTitle = -1;
    bool bOnBar = false;
};

// Popups are tried from the deepest up, since a cascade covers the edge of its parent, and before
// the bar. A hit on a popup ends the search, so its border does not let the point through to what
// lies beneath.
CHit HitTest(CPoint ptScreen) {
    CHit hit;
    for (size_t n = g_track.levels.size(); n-- > 0;) {
        HWND hPopup = g_track.levels[n].hPopup;
        CRect rc;
        if (GetWindowRect(hPopup, &rc) && rc.PtInRect(ptScreen)) {
            hit.nLevel = static_cast<int>(n);
            CPoint pt = ptScreen;
            ScreenToClient(hPopup, &pt);
            CMenuPopupData* pData = PopupData(hPopup);
            for (size_t i = 0; pData != nullptr && i < pData->m_items.size(); ++i) {
                if (pData->m_items[i].PtInRect(pt)) {
                    hit.nItem = static_cast<int>(i);
                }
            }
            return hit;
        }
    }
    CRect rcBar;
    if (GetWindowRect(g_track.hBar, &rcBar) && rcBar.PtInRect(ptScreen)) {
        hit.bOnBar = true;
        CPoint pt = ptScreen;
        ScreenToClient(g_track.hBar, &pt);
        CMenuBarData* pData = BarData(g_track.hBar);
        for (size_t i = 0; pData != nullptr && i < pData->m_titles.size(); ++i) {
            const CMenuItemInfo* pItem = ItemOf(pData->m_hMenu, static_cast<int>(i));
            if (pData->m_titles[i].PtInRect(pt) && pItem != nullptr &&
                !(pItem->nFlags & MF_SEPARATOR)) {
                hit.nTitle = static_cast<int>(i);
            }
        }
    }
    return hit;
}

// A press on an item marks it and opens its cascade; a command waits for the release. Presses on
// separators and popup borders do nothing. Pressing the title whose drop-down is open closes the
// menu.
void TrackPress(CPoint ptScreen) {
    CHit hit = HitTest(ptScreen);
    if (hit.nLevel >= 0) {
        size_t nLevel = static_cast<size_t>(hit.nLevel);
        const CMenuItemInfo* pItem = ItemOf(g_track.levels[nLevel].hMenu, hit.nItem);
        if (pItem != nullptr && !(pItem->nFlags & MF_SEPARATOR)) {
            CloseLevels(nLevel + 1);
            SetHot(nLevel, hit.nItem);
            if ((pItem->nFlags & MF_POPUP) && !IsGrayed(pItem)) {
                ActivateItem(nLevel, hit.nItem, false);
            }
        }
        return;
    }
    if (hit.nTitle >= 0) {
        if (hit.nTitle == g_track.nTitle && !g_track.levels.empty()) {
            Leave();
            return;
        }
        OpenTitle(hit.nTitle, HotNone);
        // Set after OpenTitle, even if the title has no drop-down: TrackRelease needs it to choose
        // a title that is a command, and TrackMove to let a held button slide to other titles.
        g_track.bPressOpened = true;
        return;
    }
    // A press anywhere else leaves the menu, and goes no further.
    Leave();
}

// Follows the pointer. An item already marked is left alone, so moving about on it does not
// rebuild its cascade; a new one closes the deeper levels first. Off the items, the mark stays
// where it was.
void TrackMove(CPoint ptScreen) {
    CHit hit = HitTest(ptScreen);
    if (hit.nLevel >= 0 && hit.nItem >= 0) {
        size_t nLevel = static_cast<size_t>(hit.nLevel);
        const CMenuItemInfo* pItem = ItemOf(g_track.levels[nLevel].hMenu, hit.nItem);
        if (pItem == nullptr || (pItem->nFlags & MF_SEPARATOR) ||
            g_track.levels[nLevel].nHot == hit.nItem) {
            return;
        }
        CloseLevels(nLevel + 1);
        SetHot(nLevel, hit.nItem);
        if ((pItem->nFlags & MF_POPUP) && !IsGrayed(pItem)) {
            ActivateItem(nLevel, hit.nItem, false);
        }
        return;
    }
    // With nothing open, merely passing over the titles does not open them; a held press does.
    if (hit.nTitle >= 0 && hit.nTitle != g_track.nTitle &&
        (!g_track.levels.empty() || g_track.bPressOpened)) {
        OpenTitle(hit.nTitle, HotNone);
    }
}

// Chooses the command under the pointer, so both press, drag, release and two separate clicks
// work. Releasing on the title just pressed leaves its drop-down open for the second click.
void TrackRelease(CPoint ptScreen) {
    CHit hit = HitTest(ptScreen);
    bool bPressOpened = g_track.bPressOpened;
    g_track.bPressOpened = false;
    if (hit.nLevel >= 0 && hit.nItem >= 0) {
        const CMenuItemInfo* pItem =
            ItemOf(g_track.levels[static_cast<size_t>(hit.nLevel)].hMenu, hit.nItem);
        if (IsChoosable(pItem) && !(pItem->nFlags & MF_POPUP)) {
            Choose(pItem->nID);
        }
        return;
    }
    if (hit.nTitle >= 0 && hit.nTitle == g_track.nTitle && bPressOpened) {
        // A title that is a command of its own is chosen by its click.
        const CMenuItemInfo* pTitle = ItemOf(BarMenu(), hit.nTitle);
        if (IsChoosable(pTitle) && !(pTitle->nFlags & MF_POPUP)) {
            Choose(pTitle->nID);
        }
    }
}

// The bar receives the mouse even over the popups, so points are compared in screen coordinates.
// The signed macros matter: with the capture, positions left of or above the bar are negative.
CPoint ScreenPoint(HWND hWnd, LPARAM lParam) {
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    ClientToScreen(hWnd, &pt);
    return pt;
}

// Like HitTest for the titles, but in client coordinates and for a bar that is not active yet.
// Separators give -1.
int TitleAt(HWND hBar, CPoint pt) {
    CMenuBarData* pData = BarData(hBar);
    for (size_t i = 0; pData != nullptr && i < pData->m_titles.size(); ++i) {
        const CMenuItemInfo* pItem = ItemOf(pData->m_hMenu, static_cast<int>(i));
        if (pData->m_titles[i].PtInRect(pt) && pItem != nullptr &&
            !(pItem->nFlags & MF_SEPARATOR)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// Looks at direct children only and gives the first whose class is WC_MENUBAR, or null.
HWND GetMenuBarWindow(HWND hWnd) {
    for (HWND hChild = GetWindow(hWnd, GW_CHILD); hChild != nullptr;
         hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        if (IsClass(hChild, WC_MENUBAR)) {
            return hChild;
        }
    }
    return nullptr;
}

// Gives a window its bar, or takes it away when hMenu is null. Child windows are refused.
// Replacing or removing a menu does not destroy the old one; it goes back to the caller. An active
// menu is left first, since its popups show the old items.
BOOL SetMenu(HWND hWnd, HMENU hMenu) {
    if (!IsWindow(hWnd) || (GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD)) {
        return FALSE;
    }
    HWND hBar = GetMenuBarWindow(hWnd);
    if (hBar != nullptr && g_track.hBar == hBar) {
        Leave();
    }
    if (hMenu == nullptr) {
        // The handle is cleared so that the bar's WM_DESTROY finds no menu to destroy.
        if (CMenuBarData* pData = BarData(hBar)) {
            pData->m_hMenu = nullptr;
        }
        DestroyWindow(hBar);
        return TRUE;
    }
    if (!IsMenu(hMenu)) {
        return FALSE;
    }
    if (hBar == nullptr) {
        CRect rc;
        GetClientRect(hWnd, &rc);
        hBar = CreateWindowEx(0, WC_MENUBAR, "", WS_CHILD | WS_VISIBLE, 0, 0, rc.Width(),
                              MENUBAR_HEIGHT, hWnd, 0);
    }
    CMenuBarData* pData = BarData(hBar);
    if (pData == nullptr) {
        return FALSE;
    }
    pData->m_hMenu = hMenu;
    Layout(hBar);
    return TRUE;
}

HMENU GetMenu(HWND hWnd) {
    CMenuBarData* pData = BarData(GetMenuBarWindow(hWnd));
    return pData != nullptr ? pData->m_hMenu : nullptr;
}

// To be called after the menu's items change: it measures the titles again as well as repainting.
BOOL DrawMenuBar(HWND hWnd) {
    HWND hBar = GetMenuBarWindow(hWnd);
    if (hBar == nullptr) {
        return FALSE;
    }
    Layout(hBar);
    return TRUE;
}

CRect GetMenuBarRect(HWND hWnd) {
    HWND hBar = GetMenuBarWindow(hWnd);
    CWindowObject* pObject = CWindowManager::Get().Find(hBar);
    return pObject != nullptr ? pObject->m_rect : CRect();
}

BOOL IsMenuActive() {
    return g_track.hBar != nullptr;
}

HWND GetOpenMenuPopup(int nLevel) {
    if (nLevel < 0 || static_cast<size_t>(nLevel) >= g_track.levels.size()) {
        return nullptr;
    }
    return g_track.levels[static_cast<size_t>(nLevel)].hPopup;
}

int GetMenuBarHotTitle() {
    return g_track.hBar != nullptr ? g_track.nTitle : -1;
}

int GetMenuPopupHotItem(int nLevel) {
    if (nLevel < 0 || static_cast<size_t>(nLevel) >= g_track.levels.size()) {
        return -1;
    }
    return g_track.levels[static_cast<size_t>(nLevel)].nHot;
}

void EndMenu() {
    Leave();
}

// Ends the menu only if hWnd owns it; another window's menu stays open.
void EndMenuOf(HWND hWnd) {
    if (g_track.hBar != nullptr && g_track.hOwner == hWnd) {
        Leave();
    }
}

CRect GetMenuBarTitleRect(HWND hWnd, int nIndex) {
    CMenuBarData* pData = BarData(GetMenuBarWindow(hWnd));
    if (pData == nullptr || nIndex < 0 || static_cast<size_t>(nIndex) >= pData->m_titles.size()) {
        return CRect();
    }
    return pData->m_titles[static_cast<size_t>(nIndex)];
}

// In the popup's client coordinates; ActivateItem moves it to the screen to place a cascade.
CRect GetMenuPopupItemRect(HWND hPopup, int nItem) {
    CMenuPopupData* pData = PopupData(hPopup);
    if (pData == nullptr || nItem < 0 || static_cast<size_t>(nItem) >= pData->m_items.size()) {
        return CRect();
    }
    return pData->m_items[static_cast<size_t>(nItem)];
}

// Offers a key message to the menu; TRUE means it was taken and must go no further. An active menu
// takes every one. With none active, and only if bEntry allows it, Alt with a title's letter opens
// that title, while Alt alone or F10 marks the first title with nothing open.
BOOL MenuTranslateKey(HWND hTop, MSG* pMsg, BOOL bEntry) {
    if (pMsg == nullptr) {
        return FALSE;
    }
    if (g_track.hBar != nullptr) {
        // The bar is gone, so the state is dropped without Leave, which would act on its dead
        // handle.
        if (!IsWindow(g_track.hBar)) {
            g_track = CTracking();
            return FALSE;
        }
        // A window that can take no input cannot keep its menu open.
        if (!CWindowManager::Get().IsEnabledForInput(g_track.hBar)) {
            Leave();
            return FALSE;
        }
        TrackKey(pMsg);
        return TRUE;
    }
    if (!bEntry) {
        return FALSE;
    }
    HWND hBar = GetMenuBarWindow(hTop);
    if (hBar == nullptr || !IsWindowVisible(hBar) ||
        !CWindowManager::Get().IsEnabledForInput(hBar)) {
        return FALSE;
    }
    CMenuBarData* pData = BarData(hBar);
    int nKey = static_cast<int>(pMsg->wParam & 0xFF);
    bool bControl = GetKeyState(VK_CONTROL) < 0;
    bool bShift = GetKeyState(VK_SHIFT) < 0;
    switch (pMsg->message) {
        case WM_SYSKEYDOWN: {
            // Ctrl with Alt is left to the caller, as are keys other than letters and digits.
            if (bControl || !((nKey >= 'A' && nKey <= 'Z') || (nKey >= '0' && nKey <= '9'))) {
                return FALSE;
            }
            int nTitle = TitleWithMnemonic(pData->m_hMenu, nKey);
            if (nTitle < 0) {
                return FALSE;
            }
            Enter(hBar, nTitle, true, HotFirst);
            return TRUE;
        }
        case WM_SYSKEYUP:
            // Alt let go with no key since it went down.
            if (nKey != VK_MENU || ItemCount(pData->m_hMenu) == 0) {
                return FALSE;
            }
            Enter(hBar, FirstTitle(pData->m_hMenu), false, HotNone);
            return TRUE;
        case WM_KEYDOWN:
            if (nKey != VK_F10 || bControl || bShift || ItemCount(pData->m_hMenu) == 0) {
                return FALSE;
            }
            Enter(hBar, FirstTitle(pData->m_hMenu), false, HotNone);
            return TRUE;
        default:
            return FALSE;
    }
}

// The data is attached at WM_NCCREATE. Without it, a message goes to DefWindowProc, so the cases
// below can rely on pData.
LRESULT MenuBarWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_NCCREATE) {
        SetWindowData(hWnd, std::make_unique<CMenuBarData>());
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    CMenuBarData* pData = BarData(hWnd);
    if (pData == nullptr) {
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    bool bTracking = g_track.hBar == hWnd;
    switch (nMsg) {
        case WM_DESTROY: {
            // The popups must go before the menu they show is destroyed.
            if (bTracking) {
                Leave();
            }
            HMENU hMenu = pData->m_hMenu;
            pData->m_hMenu = nullptr;
            DestroyMenu(hMenu);
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            CDC* pDC = CDC::FromHandle(BeginPaint(hWnd, &ps));
            if (pDC != nullptr) {
                CRect rc;
                GetClientRect(hWnd, &rc);
                DrawMenuBarContents(*pDC, rc, pData->m_hMenu, pData->m_titles,
                                    bTracking ? g_track.nTitle : -1);
            }
            EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            // Reported as erased, which leaves all the drawing to WM_PAINT.
            return 1;
        case WM_SETFOCUS: {
            // The bar never keeps the focus (a dialog's arrow keys may hand
            // it over): it goes back where it came from.
            HWND hOld = reinterpret_cast<HWND>(wParam);
            if (hOld != nullptr && hOld != hWnd && IsWindow(hOld)) {
                SetFocus(hOld);
            }
            return 0;
        }
        case WM_LBUTTONDOWN:
        // The second press of a quick pair arrives as a double click; it must count as a press, or
        // fast clicking would lose every other one.
        case WM_LBUTTONDBLCLK: {
            if (bTracking) {
                TrackPress(ScreenPoint(hWnd, lParam));
                return 0;
            }
            int nTitle = TitleAt(hWnd, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            if (nTitle >= 0) {
                Enter(hWnd, nTitle, true, HotNone);
                // Enter runs the owner's handlers, which may have ended the menu; the flag must
                // not be left set on an inactive state.
                g_track.bPressOpened = g_track.hBar == hWnd;
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            if (bTracking) {
                TrackMove(ScreenPoint(hWnd, lParam));
            }
            return 0;
        case WM_LBUTTONUP:
            if (bTracking) {
                TrackRelease(ScreenPoint(hWnd, lParam));
            }
            return 0;
        case WM_CAPTURECHANGED:
            // lParam is the window that takes the capture. Without the capture the bar cannot
            // follow the mouse, so the menu ends, unless the bar itself took it again.
            if (bTracking && reinterpret_cast<HWND>(lParam) != hWnd) {
                Leave();
            }
            return 0;
        case WM_CANCELMODE:
            if (bTracking) {
                Leave();
            }
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
        default:
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
}

// Only paints; the mouse and the keys are handled through the bar.
LRESULT MenuPopupWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_NCCREATE) {
        SetWindowData(hWnd, std::make_unique<CMenuPopupData>());
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    CMenuPopupData* pData = PopupData(hWnd);
    if (pData == nullptr) {
        return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    switch (nMsg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            CDC* pDC = CDC::FromHandle(BeginPaint(hWnd, &ps));
            if (pDC != nullptr) {
                CRect rc;
                GetClientRect(hWnd, &rc);
                size_t nLevel = static_cast<size_t>(pData->m_nLevel);
                // The level is checked against this window, since a popup being closed is already
                // off the list and its place may hold another. Without a match no item is marked.
                int nHot = nLevel < g_track.levels.size() && g_track.levels[nLevel].hPopup == hWnd
                               ? g_track.levels[nLevel].nHot
                               : -1;
                DrawMenuPopupContents(*pDC, rc, pData->m_hMenu, pData->m_items,
                                      pData->m_nLabelWidth, nHot);
            }
            EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        default:
            return DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
}
