// CStatic: the object side of a "Static" control (text, icon or frame). Its
// look is drawn by the class procedure (ControlDraw.h). UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/CursorIcon.h"

// Messages of the static class.
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171

class CStatic : public CWnd {
public:
    CStatic();
    ~CStatic() override;

    BOOL Create(const char* pszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID = 0xFFFF);
    // The icon an SS_ICON static shows; returns the previous one.
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
};

FERRY_END_EXPORTS
