// Shared pieces of the field list tests: the import field dialog's template
// (4016) built for real with its field and data lists bound, borrowed
// fields to fill the rows with, and mouse input driven through the same
// entry point a user's input takes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "import/ImportTypes.h"
#include "importui/ArrowButton.h"
#include "importui/DataList.h"
#include "importui/FieldList.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/InputDriver.h"
#include "tests/support/TestSupport.h"

// A dialog on template 4016 (or 4015, which has the field list alone) with
// its lists bound and linked as the import dialog links them, and on 4016
// the arrow buttons with their bitmaps.
class CListHostDialog : public CDialog {
public:
    explicit CListHostDialog(UINT nTemplate);
    ~CListHostDialog() override;

    CFieldList m_fieldList;
    CDataList m_dataList;
    CArrowButton m_btnNext;
    CArrowButton m_btnPrev;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    bool HasDataList() const;

private:
    UINT m_nTemplate;
};

class FieldListTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the dialog, shows it and paints it. nRows rows fill the field
    // list: the rows listed in emptyRows are empty, the others hold fields
    // labelled "Field 0" and up (each field's sort position is its number).
    // The data list, when there is one, gets one text per row.
    void Open(UINT nTemplate, int nRows, const std::vector<int>& emptyRows = {});

    // The field in row nRow, or null for an empty row.
    ImportFlds* RowField(int nRow);
    // The index (0, 1, ...) of the field in row nRow, -1 for an empty row.
    int RowFieldIndex(int nRow);
    std::vector<int> RowOrder();

    // A point in the field list's client area: x, and y in the middle of row
    // nRow as it stands on view (rows count from the top visible one).
    CPoint RowPoint(int nRow, int x);

    // Mouse events at points in the field list's client coordinates, each
    // delivered as raw input and followed by the messages it posted.
    void Press(CPoint point);
    void Move(CPoint point);
    void Release(CPoint point);
    void Click(CPoint point);
    // Press on row nFrom's label, move through the rows in between, release on
    // row nTo's label.
    void Drag(int nFrom, int nTo);

    // Paints what is pending and gives a pixel of the field list's client area.
    COLORREF ListPixel(int x, int y);

    CInputDriver m_input;
    std::unique_ptr<CListHostDialog> m_pDialog;
    std::vector<std::unique_ptr<ImportFlds>> m_fields;
};
