/*
 * Turns invalidated rectangles into WM_PAINT and gives each paint a context that draws into the
 * top-level window's image. InvalidateRect and ValidateRect grow and cut the update rectangle kept
 * in the CWindowObject; UpdateWindow sees that the image exists and lets PaintTree walk from the
 * given window down to its children. The WM_PAINT handler comes back in through BeginPaint or
 * CPaintDC, which both rely on AfxInitPaintDC to validate the window, attach the image and send
 * the erase. A handler can destroy windows, so PaintTree and UpdateWindow look a handle up again
 * after sending to it.
 */
#include "platform/ui/Paint.h"

#include <memory>
#include <set>
#include <vector>

#include "platform/ui/CDC.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SysColors.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/WindowStyles.h"
#include "platform/ui/render/Surface.h"

namespace {

CWindowObject* Find(HWND hWnd) {
    return CWindowManager::Get().Find(hWnd);
}

// The client area is the whole window rectangle moved to (0, 0); nothing is taken off for a frame.
CRect ClientRectOf(const CWindowObject* pObject) {
    return CRect(0, 0, pObject->m_rect.Width(), pObject->m_rect.Height());
}

// The update area in client coordinates; empty when nothing is due.
CRect UpdateArea(const CWindowObject* pObject) {
    if (!pObject->m_bNeedsPaint) {
        return CRect();
    }
    // A pending paint with an empty rectangle stands for the whole client area. Code that reads
    // the update area must therefore come through here and not look at m_rcUpdate alone.
    if (pObject->m_rcUpdate.IsRectEmpty()) {
        return ClientRectOf(pObject);
    }
    return pObject->m_rcUpdate;
}

// Clips rc to the client area and joins it to what is already due, as one bounding box: (0, 0, 10,
// 10) and (50, 50, 60, 60) become (0, 0, 60, 60). A rectangle outside the client changes nothing,
// not even the erase flag. Once an erase has been asked for, a later call without bErase does not
// take it back.
void AddToUpdate(CWindowObject* pObject, const CRect& rc, bool bErase) {
    CRect rcAdd;
    if (!rcAdd.IntersectRect(rc, ClientRectOf(pObject))) {
        return;
    }
    CRect rcArea;
    rcArea.UnionRect(UpdateArea(pObject), rcAdd);
    pObject->m_rcUpdate = rcArea;
    pObject->m_bNeedsPaint = true;
    pObject->m_bEraseNeeded = pObject->m_bEraseNeeded || bErase;
}

CWindowObject* TopLevelOf(CWindowObject* pObject) {
    while (pObject != nullptr && pObject->m_hParent != nullptr) {
        pObject = Find(pObject->m_hParent);
    }
    return pObject;
}

// The top-level window's image, made or resized to its client area. A new
// or resized image makes the whole window paint again.
CSurface* EnsureSurface(CWindowObject* pTop) {
    int cx = pTop->m_rect.Width();
    int cy = pTop->m_rect.Height();
    // Without at least one pixel each way there is no image, so callers must be ready for null.
    if (cx < 1 || cy < 1) {
        return nullptr;
    }
    if (pTop->m_pSurface && pTop->m_pSurface->GetWidth() == cx &&
        pTop->m_pSurface->GetHeight() == cy) {
        return pTop->m_pSurface.get();
    }
    COLORREF crFill = GetSysColor(COLOR_BTNFACE);
    if (!pTop->m_pSurface) {
        pTop->m_pSurface = std::make_unique<CSurface>(cx, cy, crFill);
    } else {
        pTop->m_pSurface->Resize(cx, cy, crFill);
    }
    // Only the top-level window is marked here. Its children follow in PaintTree, which
    // invalidates whatever lies over an area just painted.
    AddToUpdate(pTop, ClientRectOf(pTop), true);
    return pTop->m_pSurface.get();
}

// Where the window's client area lies in its top-level image, and the part
// of it that its parents leave visible (both in image coordinates).
bool Placement(CWindowObject* pObject, CPoint& ptOrigin, CRect& rcVisible) {
    // Adds up the offsets from pObject to the top-level window, whose own position is left out
    // because the image starts at its client corner. A child at (10, 20) in a panel at (100, 50)
    // gets the origin (110, 70). Returns false when a parent handle no longer names a window; a
    // fully covered window still gives true, with rcVisible empty.
    ptOrigin = CPoint(0, 0);
    for (CWindowObject* p = pObject; p->m_hParent != nullptr; p = Find(p->m_hParent)) {
        if (Find(p->m_hParent) == nullptr) {
            return false;
        }
        ptOrigin.Offset(p->m_rect.left, p->m_rect.top);
    }
    rcVisible = CRect(ptOrigin, pObject->m_rect.Size());
    // The second walk takes the offsets off again, so pt is each parent's own origin in turn: from
    // (110, 70) back to (100, 50) for the panel and (0, 0) for the top-level window. The first
    // loop has already shown that each parent exists, so pParent is not tested.
    CPoint pt = ptOrigin;
    for (CWindowObject* p = pObject; p->m_hParent != nullptr;) {
        pt.Offset(-p->m_rect.left, -p->m_rect.top);
        CWindowObject* pParent = Find(p->m_hParent);
        rcVisible.IntersectRect(rcVisible, CRect(pt, pParent->m_rect.Size()));
        p = pParent;
    }
    return true;
}

// Counts each WM_PAINT sent from here and is never reset; callers compare it before and after to
// learn whether anything was painted, and how much.
int g_nPaintCount = 0;
AFX_PRESENT_HOOK g_pfnPresentHook = nullptr;
// Contexts made by BeginPaint, freed by EndPaint.
std::set<CDC*>& OwnedContexts() {
    // The set is allocated once and never deleted, so it can still be used while static objects
    // are being destroyed at exit.
    static std::set<CDC*>* s_pSet = new std::set<CDC*>;
    return *s_pSet;
}

// Paints one window and then its children. ptOrigin, rcParentVisible and the rectangles in painted
// are all in image coordinates, while update areas are in client coordinates, hence the offsets
// back and forth. The painted list is shared by the whole walk, so a window also learns of areas
// drawn by siblings beneath it. A hidden or fully clipped window returns early and keeps its
// update area for a later paint.
void PaintTree(HWND hWnd, CPoint ptOrigin, const CRect& rcParentVisible,
               std::vector<CRect>& painted) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr || !(pObject->m_dwStyle & WS_VISIBLE)) {
        return;
    }
    CRect rcWindow(ptOrigin, pObject->m_rect.Size());
    CRect rcVisible;
    if (!rcVisible.IntersectRect(rcWindow, rcParentVisible)) {
        return;
    }
    // What was painted beneath this window must be painted over again.
    for (const CRect& rcPainted : painted) {
        CRect rc;
        if (rc.IntersectRect(rcPainted, rcVisible)) {
            rc.OffsetRect(-ptOrigin.x, -ptOrigin.y);
            AddToUpdate(pObject, rc, true);
        }
    }
    CRect rcArea = UpdateArea(pObject);
    CRect rcLocalVisible = rcVisible;
    rcLocalVisible.OffsetRect(-ptOrigin.x, -ptOrigin.y);
    // The area is cut to the visible part, because only that reaches the image and has to be
    // painted over by the windows above.
    if (pObject->m_bNeedsPaint && rcArea.IntersectRect(rcArea, rcLocalVisible)) {
        ++g_nPaintCount;
        SendMessage(hWnd, WM_PAINT, 0, 0);
        // The WM_PAINT handler may have destroyed the window, and with it the object; the old
        // pointer must not be used after the send.
        if ((pObject = Find(hWnd)) == nullptr) {
            return;
        }
        rcArea.OffsetRect(ptOrigin);
        painted.push_back(rcArea);
    }
    // One WM_PAINT per update is enough, even when the handler did not
    // validate.
    pObject->m_bNeedsPaint = false;
    pObject->m_rcUpdate.SetRectEmpty();
    pObject->m_bEraseNeeded = false;
    // Bottom of the z-order first, so the top child ends on top.
    std::vector<HWND> children = pObject->m_children;
    // The loop runs over a copy of the child list, since a paint handler may create or destroy
    // children meanwhile. Each handle is looked up afresh and skipped when it no longer names a
    // window.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CWindowObject* pChild = Find(*it);
        if (pChild == nullptr) {
            continue;
        }
        PaintTree(*it, ptOrigin + pChild->m_rect.TopLeft(), rcVisible, painted);
    }
}

// Tells whether a walk is worth starting. A hidden window hides its whole subtree from the search,
// matching PaintTree, which does not descend into it either.
bool TreeNeedsPaint(const CWindowObject* pObject) {
    if (pObject == nullptr || !(pObject->m_dwStyle & WS_VISIBLE)) {
        return false;
    }
    if (pObject->m_bNeedsPaint) {
        return true;
    }
    for (HWND hChild : pObject->m_children) {
        if (TreeNeedsPaint(Find(hChild))) {
            return true;
        }
    }
    return false;
}

// The background brush of a window class.
HBRUSH ClassBackground(const CWindowObject* pObject) {
    // Classes that sit on the button face; "#32770" is the class name of dialogs. The comparison
    // ignores case, and a class not listed here gets the window colour.
    static const char* const s_apszFace[] = {"#32770", "Button", "Static", "ScrollBar", "ComboBox"};
    for (const char* pszName : s_apszFace) {
        if (pObject->m_strClassName.CompareNoCase(pszName) == 0) {
            return GetSysColorBrush(COLOR_BTNFACE);
        }
    }
    return GetSysColorBrush(COLOR_WINDOW);
}

}  // namespace

// Makes pDC the paint context of hWnd (see BeginPaint). Shared by BeginPaint
// and CPaintDC.
bool AfxInitPaintDC(HWND hWnd, CDC* pDC, PAINTSTRUCT* pPaint) {
    CWindowObject* pObject = Find(hWnd);
    PAINTSTRUCT ps = {};
    ps.hdc = pDC->GetSafeHdc();
    if (pObject == nullptr) {
        // Even on failure the caller's structure is filled: hdc is set and the other members are
        // zero.
        if (pPaint != nullptr) {
            *pPaint = ps;
        }
        return false;
    }
    // This must come before the update area is read: making or resizing the image invalidates the
    // top-level window, and that area belongs to this paint when hWnd is that window.
    CSurface* pSurface = EnsureSurface(TopLevelOf(pObject));
    // A window that is not shown has nothing to paint; it is only validated.
    CRect rcArea = IsWindowVisible(hWnd) ? UpdateArea(pObject) : CRect();
    // The erase flag is copied before it is cleared, since the window is validated first and
    // WM_ERASEBKGND goes out only further down.
    bool bErase = pObject->m_bEraseNeeded;
    pObject->m_bNeedsPaint = false;
    pObject->m_rcUpdate.SetRectEmpty();
    pObject->m_bEraseNeeded = false;
    CPoint ptOrigin;
    CRect rcVisible;
    // The context's clip is the update area moved into the image and cut to what the parents leave
    // visible. With no image or no valid chain of parents the context stays without a surface.
    if (pSurface != nullptr && Placement(pObject, ptOrigin, rcVisible)) {
        CRect rcClip = rcArea;
        rcClip.OffsetRect(ptOrigin);
        rcClip.IntersectRect(rcClip, rcVisible);
        pDC->AttachSurface(pSurface, ptOrigin, rcClip);
    }
    // rcPaint stays in client coordinates and is not cut by the parents; only the clip is.
    ps.rcPaint = rcArea;
    ps.fErase = TRUE;
    // The erase is sent after the surface is attached, so that the handler's drawing lands in the
    // image and within the clip. Without a send fErase stays TRUE; a nonzero answer makes it
    // FALSE.
    if (bErase && !rcArea.IsRectEmpty()) {
        ps.fErase = SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps.hdc), 0) == 0;
    }
    if (pPaint != nullptr) {
        *pPaint = ps;
    }
    return true;
}

// The default erase: the class's background over the context's clip.
// Returns 1 (erased).
LRESULT AfxEraseBackground(HWND hWnd, HDC hDC) {
    CWindowObject* pObject = Find(hWnd);
    CDC* pDC = CDC::FromHandle(hDC);
    if (pObject == nullptr || pDC == nullptr) {
        return 0;
    }
    // The clip box of a paint context is already limited to the update area, so filling it leaves
    // the rest of the window's picture as it was.
    CRect rc;
    pDC->GetClipBox(&rc);
    pDC->FillRect(&rc, ClassBackground(pObject));
    return 1;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* pPaint) {
    if (Find(hWnd) == nullptr) {
        return nullptr;
    }
    // The context lives on the heap and is entered in the set, which is how EndPaint later knows
    // that it is the one to delete it.
    auto* pDC = new CDC;
    OwnedContexts().insert(pDC);
    AfxInitPaintDC(hWnd, pDC, pPaint);
    return pDC->GetSafeHdc();
}

BOOL EndPaint(HWND /*hWnd*/, const PAINTSTRUCT* pPaint) {
    if (pPaint == nullptr) {
        return FALSE;
    }
    CDC* pDC = CDC::FromHandle(pPaint->hdc);
    // Only a context found in the set is deleted. A CPaintDC is not in it and belongs to its own
    // object, so passing its handle does no more than return TRUE.
    auto it = OwnedContexts().find(pDC);
    if (it != OwnedContexts().end()) {
        OwnedContexts().erase(it);
        delete pDC;
    }
    return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* pRect, BOOL bErase) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr) {
        return FALSE;
    }
    // Only this window is marked. Children under the rectangle are marked during PaintTree, once
    // this window has really painted there.
    AddToUpdate(pObject, pRect != nullptr ? CRect(*pRect) : ClientRectOf(pObject), bErase != 0);
    // A window of no size still gets its WM_PAINT.
    if (ClientRectOf(pObject).IsRectEmpty()) {
        pObject->m_bNeedsPaint = true;
    }
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* pRect) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr) {
        return FALSE;
    }
    // UpdateArea first turns an implied whole client into a real rectangle, so that there is
    // something to cut.
    CRect rcArea = UpdateArea(pObject);
    if (pRect == nullptr) {
        rcArea.SetRectEmpty();
    } else {
        // What stays is the bounding box of what is left, which is the whole
        // area unless pRect covers a full side of it.
        CRect rcCut(*pRect);
        CRect rcOverlap;
        if (rcOverlap.IntersectRect(rcArea, rcCut)) {
            // With (0, 0, 100, 50) due, validating (0, 0, 100, 20) leaves (0, 20, 100, 50).
            // Validating (0, 0, 50, 20), or a strip through the middle such as (0, 20, 100, 30),
            // leaves the area unchanged, since one rectangle cannot describe the rest.
            if (rcOverlap == rcArea) {
                rcArea.SetRectEmpty();
            } else if (rcOverlap.left == rcArea.left && rcOverlap.right == rcArea.right) {
                if (rcOverlap.top == rcArea.top) {
                    rcArea.top = rcOverlap.bottom;
                } else if (rcOverlap.bottom == rcArea.bottom) {
                    rcArea.bottom = rcOverlap.top;
                }
            } else if (rcOverlap.top == rcArea.top && rcOverlap.bottom == rcArea.bottom) {
                // The same cut sideways: validating (0, 0, 30, 50) of (0, 0, 100, 50) leaves (30,
                // 0, 100, 50).
                if (rcOverlap.left == rcArea.left) {
                    rcArea.left = rcOverlap.right;
                } else if (rcOverlap.right == rcArea.right) {
                    rcArea.right = rcOverlap.left;
                }
            }
        }
    }
    // The flag has to follow the rectangle: a set flag with an empty rectangle would mean the
    // whole client again.
    pObject->m_rcUpdate = rcArea;
    pObject->m_bNeedsPaint = !rcArea.IsRectEmpty();
    // With nothing left to paint, an erase still asked for would otherwise carry over to the next,
    // unrelated update.
    if (!pObject->m_bNeedsPaint) {
        pObject->m_bEraseNeeded = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, RECT* pRect, BOOL /*bErase*/) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr) {
        return FALSE;
    }
    CRect rcArea = UpdateArea(pObject);
    if (pRect != nullptr) {
        *pRect = rcArea;
    }
    return !rcArea.IsRectEmpty();
}

// Paints hWnd and its children at once, without waiting for the idle paint. A hidden window keeps
// its update area and returns TRUE; FALSE is only for a handle that names no window.
BOOL UpdateWindow(HWND hWnd) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr) {
        return FALSE;
    }
    if (!IsWindowVisible(hWnd)) {
        return TRUE;
    }
    CWindowObject* pTop = TopLevelOf(pObject);
    if (EnsureSurface(pTop) == nullptr) {
        // A window of no size has nothing to show, but its paint still runs.
        if (pObject->m_bNeedsPaint) {
            ++g_nPaintCount;
            SendMessage(hWnd, WM_PAINT, 0, 0);
            if ((pObject = Find(hWnd)) != nullptr) {
                pObject->m_bNeedsPaint = false;
                pObject->m_rcUpdate.SetRectEmpty();
            }
        }
        return TRUE;
    }
    CPoint ptOrigin;
    CRect rcVisible;
    if (!Placement(pObject, ptOrigin, rcVisible)) {
        return TRUE;
    }
    // The parents' visible part: the window's own rectangle is cut again
    // inside PaintTree.
    CRect rcParentVisible = rcVisible;
    // A child's walk starts from what its parent shows. The result of this Placement call needs no
    // test, because the call for the child has just walked the same parents.
    if (pObject->m_hParent != nullptr) {
        CWindowObject* pParent = Find(pObject->m_hParent);
        CPoint ptParent;
        CRect rcParent;
        Placement(pParent, ptParent, rcParent);
        rcParentVisible = rcParent;
    }
    std::vector<CRect> painted;
    // The count and the top-level handle are saved before painting, as handlers may destroy the
    // window. The hook then runs only if some WM_PAINT was sent and the top-level window still
    // exists.
    const int nBefore = g_nPaintCount;
    const HWND hTop = pTop->m_hWnd;
    PaintTree(hWnd, ptOrigin, rcParentVisible, painted);
    if (g_pfnPresentHook != nullptr && g_nPaintCount != nBefore && Find(hTop) != nullptr) {
        g_pfnPresentHook(hTop);
    }
    return TRUE;
}

AFX_PRESENT_HOOK AfxSetPresentHook(AFX_PRESENT_HOOK pfnHook) {
    AFX_PRESENT_HOOK pfnOld = g_pfnPresentHook;
    g_pfnPresentHook = pfnHook;
    return pfnOld;
}

BOOL RedrawWindow(HWND hWnd, const RECT* pRect, UINT nFlags) {
    if (Find(hWnd) == nullptr) {
        return FALSE;
    }
    // The order matters when flags are combined: invalidate, then validate, then paint, so the
    // paint sees the result of both. RDW_ERASENOW does the full UpdateWindow, not just the erase.
    if (nFlags & RDW_INVALIDATE) {
        InvalidateRect(hWnd, pRect, (nFlags & RDW_ERASE) ? TRUE : FALSE);
    }
    if (nFlags & RDW_VALIDATE) {
        ValidateRect(hWnd, pRect);
    }
    if (nFlags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        UpdateWindow(hWnd);
    }
    return TRUE;
}

HDC GetDC(HWND hWnd) {
    if (Find(hWnd) == nullptr) {
        return nullptr;
    }
    // Shares the set with BeginPaint, which lets ReleaseDC recognise the context. Unlike a paint
    // context it is clipped to the visible client area, not the update area, and does not validate
    // the window.
    auto* pDC = new CClientDC(CWnd::FromHandle(hWnd));
    OwnedContexts().insert(pDC);
    return pDC->GetSafeHdc();
}

int ReleaseDC(HWND /*hWnd*/, HDC hDC) {
    CDC* pDC = CDC::FromHandle(hDC);
    auto it = OwnedContexts().find(pDC);
    if (it == OwnedContexts().end()) {
        return 0;
    }
    // The entry leaves the set before the context is deleted, so a second release of the same
    // context finds nothing in the set and returns 0.
    OwnedContexts().erase(it);
    delete pDC;
    return 1;
}

int AfxPaintPendingWindows() {
    // The result is a difference of the running count, so it includes children and any paints that
    // handlers start themselves through UpdateWindow.
    int nBefore = g_nPaintCount;
    std::vector<HWND> windows = CWindowManager::Get().GetTopLevelWindows();
    // The bottom window first, as a screen would be drawn.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (TreeNeedsPaint(Find(*it))) {
            UpdateWindow(*it);
        }
    }
    return g_nPaintCount - nBefore;
}

COLORREF AfxGetWindowPixel(HWND hWnd, int x, int y) {
    CWindowObject* pObject = Find(hWnd);
    if (pObject == nullptr) {
        return CLR_INVALID;
    }
    CWindowObject* pTop = TopLevelOf(pObject);
    UpdateWindow(pTop->m_hWnd);
    // Painting may have destroyed hWnd, so it is looked up again. A window that is hidden or has
    // no size may have no image at all.
    if ((pObject = Find(hWnd)) == nullptr || !pTop->m_pSurface) {
        return CLR_INVALID;
    }
    CPoint ptOrigin;
    CRect rcVisible;
    if (!Placement(pObject, ptOrigin, rcVisible) ||
        !CRect(ClientRectOf(pObject)).PtInRect(CPoint(x, y))) {
        return CLR_INVALID;
    }
    // The origin turns client coordinates into image coordinates. The colour is whatever ended on
    // top there, which may belong to a child.
    return pTop->m_pSurface->GetPixel(ptOrigin.x + x, ptOrigin.y + y);
}

BOOL AfxSaveWindowImage(HWND hWnd, const char* pszPath, CString* pstrReason) {
    CString strReason;
    CWindowObject* pObject = Find(hWnd);
    BOOL bOk = FALSE;
    if (pObject == nullptr) {
        strReason = "there is no such window";
    } else {
        CWindowObject* pTop = TopLevelOf(pObject);
        UpdateWindow(pTop->m_hWnd);
        if (!pTop->m_pSurface) {
            strReason = "the window has not been painted (it is hidden or has no size)";
        } else {
            bOk = SaveSurfacePng(*pTop->m_pSurface, pszPath, strReason);
        }
    }
    // The reason is written only on failure; after a success *pstrReason keeps its old value.
    if (!bOk && pstrReason != nullptr) {
        *pstrReason = strReason;
    }
    return bOk;
}

// The object itself is the context, so it is not entered in the set of owned contexts. All the
// work of BeginPaint, erase included, is done by the time the constructor returns.
CPaintDC::CPaintDC(CWnd* pWnd) : m_ps{}, m_hWnd(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr) {
    AfxInitPaintDC(m_hWnd, this, &m_ps);
}

// There is no paint to end here, because the constructor has already validated the window.
CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* pWnd) {
    CWindowObject* pObject = Find(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr);
    if (pObject == nullptr) {
        return;
    }
    // Asking for the image may create it, which also marks the top-level window for a full paint
    // later.
    CSurface* pSurface = EnsureSurface(TopLevelOf(pObject));
    CPoint ptOrigin;
    CRect rcVisible;
    if (pSurface != nullptr && Placement(pObject, ptOrigin, rcVisible)) {
        AttachSurface(pSurface, ptOrigin, rcVisible);
    }
}
