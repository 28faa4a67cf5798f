// CFieldList: the owner-drawn list of a table's fields in the import and
// export field dialogs.
//
// Each row shows one field: a check box (ticked when the field takes part) in
// the check column, x 0 to 17, and the field's label in the name column, from
// x 18 to the row's right edge. A press in a check box flips the field's skip
// flag and tracks like a push button until the release; a press on a label
// and a release over the label of another row exchanges the two rows. While
// a label is dragged, the row that a release there would exchange with shows
// its label in the highlight colours; a release outside the list cancels the
// drag. After every release no row is selected and the focus is on the
// parent window.
//
// The keyboard does the same to the row with the focus rectangle (the arrow
// keys move it, as in any list): Space ticks or clears its box, Ctrl+Up and
// Ctrl+Down (or Alt+Up and Alt+Down) exchange it with the row above or below,
// as a drag one row up or down would, and the focus rectangle goes with it.
// Every message that moves the top row brings the partner list along.
//
// The list owns no data: a row's item data is a borrowed ImportFlds pointer
// (or 0 for an empty row) that must stay valid while the row exists; the list
// reads the label, reads and writes the skip flag, and never touches the sort
// position. The partner data list is borrowed too. The host binds the list to
// an owner-drawn, fixed-height list box without stored strings and sets the
// row height to 16 pixels. The colours, brush, images and cursors are taken
// once, at construction. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/Controls.h"
#include "platform/ui/CursorIcon.h"
#include "platform/ui/Gdi.h"

class ImportFlds;

class CFieldList : public CListBox {
public:
    CFieldList();
    ~CFieldList() override;

    void SetDataList(CListBox* pDataList) { m_pDataList = pDataList; }
    // Scrolls the partner, when there is one, to this list's top row.
    void AlignDataList();
    // m_nColumnWidth from the top visible row: its right edge less 18.
    void CalcColumnWidths();
    // The column under point: -1 left of the list, 0 the check column, 1 the
    // name column (with no bound on the right).
    int CalcColumnFromPoint(const CPoint& point);
    // The first row from the top visible one whose rectangle holds point, or
    // -1 (no rows, or none holds it). Only rows on view count: a point outside
    // the list's client area is in no row.
    int CalcItemIndexFromPoint(const CPoint& point);
    // Sets nRow and nColumn for point. For a row, sets rect to the row's
    // rectangle and returns its field (null for an empty row); with no row
    // returns null and leaves rect as it was.
    ImportFlds* GetItemDataFromPoint(const CPoint& point, int& nRow, int& nColumn, CRect& rect);

    // What a drag and a click do, for the dialogs and their hosts. Exchanges
    // the fields (or empty rows) of rows nRowA and nRowB, each row keeping its
    // place, and redraws both: TRUE, or FALSE when a row is out of range.
    BOOL ExchangeRows(int nRowA, int nRowB);
    // Sets the skip flag of the field in nRow (1: left out, 0: taken) and
    // redraws the row: TRUE, or FALSE when the row is out of range or empty.
    BOOL SetRowSkip(int nRow, int nSkip);

    void DrawItem(DRAWITEMSTRUCT* pDrawItemStruct) override;
    // The list is never sorted; every pair compares equal.
    int CompareItem(COMPAREITEMSTRUCT* pCompareItemStruct) override;

protected:
    // Every message that moves the top row (the wheel, the keys, a scroll
    // bar, a drag's autoscroll, the host's SetTopIndex) brings the partner
    // along at once, not only when a row is next drawn.
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnSysKeyDown(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT nMessage);
    void OnDestroy();
    void OnSysColorChange();

    CListBox* m_pDataList = nullptr;
    int m_nColumnWidth = 0;
    int m_nDragItem = -1;
    int m_nDragColumn = -1;
    int m_nSavedSkip = 0;
    CImageList m_imageList;
    HCURSOR m_hCheckCursor = nullptr;
    HCURSOR m_hMoveCursor = nullptr;
    int m_bTracking = 0;
    COLORREF m_crText = 0;
    COLORREF m_crBack = 0;
    CBrush m_brBack;
    int m_bRowDrag = 0;
    bool m_bInWindowProc = false;
    int m_nMarkRow = -1;  // the row the drop mark frames; -1 for none
    COLORREF m_crMark = 0;
    COLORREF m_crMarkText = 0;

    DECLARE_MESSAGE_MAP()

private:
    // Redraws the row nItem, erasing its background first.
    void RedrawRow(int nItem);
    // Ends a press whose capture the list has lost.
    void EndLostPress();
    // The row a release at point would exchange with the pressed row, and
    // the column it counts as in nColumn; -1 for none (a row drag released
    // outside the list, a point on no row).
    int DropRowAt(const CPoint& point, int& nColumn);
    // Moves the drop mark to where a release now would land (none when no
    // row drag is going on) and redraws the rows it leaves and takes.
    void UpdateDropMark();
    // The keyboard's moves on the row with the focus rectangle; each returns
    // TRUE when it took the key (also at an end of the list, where nothing
    // moves), FALSE while a press is being tracked.
    BOOL ToggleFocusedRow();
    BOOL MoveFocusedRow(int nBy);
    // The pointer's position in client coordinates.
    CPoint GetCursorClientPos() const;
};

FERRY_END_EXPORTS
