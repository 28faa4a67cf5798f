// CDataList: the owner-drawn list of the current import record's values,
// shown beside a CFieldList so that row i of one stands beside row i of the
// other.
//
// Each row is a text the list box stores (the host binds the list to an
// owner-drawn, fixed-height list box with stored strings and sets the row
// height to 16 pixels). Drawing a row first brings the partner field list to
// this list's top row, so scrolling either list scrolls both. The partner is
// borrowed. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/Controls.h"

class CDataList : public CListBox {
public:
    CDataList();
    ~CDataList() override;

    void SetFieldList(CListBox* pFieldList) { m_pFieldList = pFieldList; }
    // Scrolls the partner, when there is one, to this list's top row.
    void AlignFieldList();

    // Draws the row's text in the whole row, one line, centred vertically,
    // ampersands as they are, in the colours the drawing context brings.
    void DrawItem(DRAWITEMSTRUCT* pDrawItemStruct) override;

protected:
    // Every message that moves the top row brings the partner along at once.
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    CListBox* m_pFieldList = nullptr;
    bool m_bInWindowProc = false;

    DECLARE_MESSAGE_MAP()
};

FERRY_END_EXPORTS
