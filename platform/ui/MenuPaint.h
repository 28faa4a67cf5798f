// How menus look and measure: the drawing half of the menu bar and its
// drop-downs (MenuBar.h), in the system menu colours and the dialog font.
//
// The bar shows its titles in a row from the left, the marked one in the
// highlight colours, with a shadow line along its bottom. A drop-down is a
// raised frame holding its items one below the other: a gutter at the left
// for the tick or radio dot, the label with its mnemonic underlined, the
// shortcut text aligned in a column at the right, an arrow for a cascade;
// separators are an etched line; grayed items are embossed grey; the marked
// item is in the highlight colours. UI thread only.
#pragma once

#include <vector>

#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WinDef.h"

class CDC;

// The titles' rectangles in a bar of height nHeight starting at the left.
std::vector<CRect> LayoutMenuBar(HMENU hMenu, int nHeight);
// The items' rectangles of a drop-down (in its client coordinates) and the
// width of its label column; returns the window size the drop-down needs.
CSize LayoutMenuPopup(HMENU hMenu, std::vector<CRect>* pItems, int* pnLabelWidth);

void DrawMenuBarContents(CDC& dc, const CRect& rcClient, HMENU hMenu,
                         const std::vector<CRect>& titles, int nHot);
void DrawMenuPopupContents(CDC& dc, const CRect& rcClient, HMENU hMenu,
                           const std::vector<CRect>& items, int nLabelWidth, int nHot);
