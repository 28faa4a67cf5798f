// Cursors and icons: an image with a transparency mask and, for a cursor,
// its hot spot (the pixel that points).
//
// LoadCursor and LoadIcon find the image by number in a resource module (or
// in the resource chain, for the Afx forms) and return a handle that the
// platform keeps for the life of the process: loading the same resource
// again gives the same handle, and DestroyCursor / DestroyIcon do nothing,
// as with shared resources on the original platform. The standard cursors
// (IDC_ARROW, IDC_WAIT, ...) and icons (IDI_INFORMATION, ...) are the
// platform's own images. Which cursor is shown, and when, is the input
// side's business (WM_SETCURSOR); this header only makes the images.
// UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/ImageResource.h"
#include "platform/base/Resource.h"
#include "platform/base/Types.h"

struct HICON__ {
    CImageResource m_image;  // with a mask; a cursor's hot spot inside
};
typedef HICON__* HICON;
typedef HICON HCURSOR;

// The standard cursors, for LoadCursor(nullptr, ...) and LoadStandardCursor.
#define IDC_ARROW 32512u
#define IDC_IBEAM 32513u
#define IDC_WAIT 32514u
#define IDC_CROSS 32515u
#define IDC_SIZENS 32645u
#define IDC_NO 32648u
// The standard icons, for LoadIcon(nullptr, ...) and the message boxes.
#define IDI_APPLICATION 32512u
#define IDI_HAND 32513u
#define IDI_QUESTION 32514u
#define IDI_EXCLAMATION 32515u
#define IDI_ASTERISK 32516u
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK

// Cursor nID of hInstance; with a null hInstance the standard cursor nID.
// Null when there is no such cursor.
HCURSOR LoadCursor(HINSTANCE hInstance, UINT nID);
// Cursor nID from the resource chain, or null.
HCURSOR AfxLoadCursor(UINT nID);
// A standard cursor, or null for another number.
HCURSOR LoadStandardCursor(UINT nID);
HICON LoadIcon(HINSTANCE hInstance, UINT nID);
HICON AfxLoadIcon(UINT nID);
HICON LoadStandardIcon(UINT nID);
// Nothing to free: the platform keeps loaded images. TRUE for a handle.
BOOL DestroyCursor(HCURSOR hCursor);
BOOL DestroyIcon(HICON hIcon);

// The image of a cursor or icon (hot spot included), or null for null.
const CImageResource* GetCursorImage(HCURSOR hCursor);

FERRY_END_EXPORTS
