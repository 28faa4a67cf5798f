// Points, sizes and rectangles of the window model, in pixels.
//
// POINT, SIZE and RECT are the plain structures that messages carry; CPoint,
// CSize and CRect add the operations the window code needs. A rectangle holds
// its left and top edges and the right and bottom edges just past it, so a
// point on the right or bottom edge is outside. Values only; nothing here owns
// anything.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int nX, int nY) : POINT{nX, nY} {}
    CPoint(const POINT& pt) : POINT(pt) {}  // NOLINT: implicit, as the class library's

    void Offset(int nDX, int nDY) {
        x += nDX;
        y += nDY;
    }
    // C++20 writes != and the reversed forms from these; the overload for the
    // class itself keeps a comparison of two CPoints from being ambiguous.
    bool operator==(const POINT& pt) const { return x == pt.x && y == pt.y; }
    bool operator==(const CPoint& pt) const { return x == pt.x && y == pt.y; }
    CPoint operator+(const POINT& pt) const { return CPoint(x + pt.x, y + pt.y); }
    CPoint operator-(const POINT& pt) const { return CPoint(x - pt.x, y - pt.y); }
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int nCX, int nCY) : SIZE{nCX, nCY} {}
    bool operator==(const SIZE& sz) const { return cx == sz.cx && cy == sz.cy; }
    bool operator==(const CSize& sz) const { return cx == sz.cx && cy == sz.cy; }
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int nLeft, int nTop, int nRight, int nBottom) : RECT{nLeft, nTop, nRight, nBottom} {}
    CRect(const RECT& rc) : RECT(rc) {}  // NOLINT: implicit, as the class library's
    CRect(const POINT& pt, const SIZE& sz) : RECT{pt.x, pt.y, pt.x + sz.cx, pt.y + sz.cy} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Inside means left <= x < right and top <= y < bottom.
    BOOL PtInRect(const POINT& pt) const {
        return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom;
    }

    void SetRect(int nLeft, int nTop, int nRight, int nBottom) {
        left = nLeft;
        top = nTop;
        right = nRight;
        bottom = nBottom;
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(int nDX, int nDY) {
        left += nDX;
        right += nDX;
        top += nDY;
        bottom += nDY;
    }
    void OffsetRect(const POINT& pt) { OffsetRect(pt.x, pt.y); }
    void InflateRect(int nDX, int nDY) {
        left -= nDX;
        right += nDX;
        top -= nDY;
        bottom += nDY;
    }
    void DeflateRect(int nDX, int nDY) { InflateRect(-nDX, -nDY); }
    // The overlap of a and b; empty (all zero) when they do not overlap.
    // Returns TRUE when the overlap is not empty.
    BOOL IntersectRect(const RECT& a, const RECT& b);
    // The smallest rectangle holding both; an empty one does not count.
    BOOL UnionRect(const RECT& a, const RECT& b);

    bool operator==(const RECT& rc) const {
        return left == rc.left && top == rc.top && right == rc.right && bottom == rc.bottom;
    }
    bool operator==(const CRect& rc) const { return *this == static_cast<const RECT&>(rc); }
};

inline BOOL CRect::IntersectRect(const RECT& a, const RECT& b) {
    LONG nLeft = a.left > b.left ? a.left : b.left;
    LONG nTop = a.top > b.top ? a.top : b.top;
    LONG nRight = a.right < b.right ? a.right : b.right;
    LONG nBottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    if (nRight <= nLeft || nBottom <= nTop) {
        SetRectEmpty();
        return FALSE;
    }
    SetRect(nLeft, nTop, nRight, nBottom);
    return TRUE;
}

inline BOOL CRect::UnionRect(const RECT& a, const RECT& b) {
    CRect rcA(a), rcB(b);
    if (rcA.IsRectEmpty()) {
        *this = rcB;
    } else if (rcB.IsRectEmpty()) {
        *this = rcA;
    } else {
        SetRect(a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom);
    }
    if (IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    return TRUE;
}

FERRY_END_EXPORTS
