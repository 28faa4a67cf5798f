// The application's icon for the desktop's menus and file managers, drawn
// from the module's own images: an address card with the module's ticked
// check box, and its next-record button, on a 32-pixel grid, resampled to
// each size the icon theme asks for, and written as PNG files with
// transparency. The build runs app/desktop/tools/MakeIcons.cpp, which
// writes them for the install; nothing of it runs in the ferry command.
// Any thread (it only reads the resources the caller registered).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/CString.h"

// The sizes (pixels square) the hicolor icon theme keeps applications in.
inline constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon at nSize by nSize pixels, row by row, each pixel 0xAARRGGBB
// (straight, not premultiplied, alpha). Needs the English resources in the
// resource chain; empty when the module's images are not found there.
std::vector<uint32_t> DrawAppIcon(int nSize);

// Writes pixels (nSize by nSize, as DrawAppIcon gives them) to pszPath as
// an RGBA PNG. Returns TRUE, or FALSE with the reason in strReason.
BOOL WriteIconPng(const char* pszPath, int nSize, const std::vector<uint32_t>& pixels,
                  CString& strReason);
