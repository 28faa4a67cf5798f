// CLiveDisplay: the window model on a person's desktop (X11 or Wayland,
// through SDL2).
//
// Every visible top-level window of the model becomes a real window of the
// same client size, with the model's text as its caption (a popup without a
// caption, such as a combo box's list, gets no frame). What the model paints
// into a window's image (Paint.h) is copied to the real window, scaled by a
// whole number on a HiDPI screen. The display is also the input source of the
// modal runs (MessageQueue.h): while a run waits it waits for the desktop's
// events, moves the model's clock with real time so that timers fall due,
// and turns each event into the model's raw input at the one input point
// (PostInputEvent): the mouse buttons, motion and wheel at their point on the
// model's screen, keys as virtual-key codes (Shift, Control and Alt are keys
// of their own), typed text as WM_CHAR in the ANSI code page. The close box
// posts WM_CLOSE (a dialog takes it as Cancel). A disabled window (the owner
// of a modal dialog) takes no input; a click on it raises the dialog, which
// is kept above it. A window whose owner is shown is made transient for the
// owner and of the dialog type. When a window that has the keyboard goes
// (a combo box's list, a message box), the keyboard goes to the window of
// the model's focus, with or without a window manager, and a click gives it
// to the window clicked.
//
// The scale is FERRY_DISPLAY_SCALE when it holds a whole number from 1 to 8,
// else GDK_SCALE the same way, else the screen's dots per inch over 96,
// rounded, from 1 to 4; it is lowered when a window would not fit the screen
// at it (with room for a frame), so that every button stays in reach.
//
// While the display is open SIGPIPE is ignored, so that a write to a cut
// connection fails instead of ending the process unannounced. When the
// connection to the display is lost, the lost-display handler runs
// (by default it says so on standard error and ends the process with exit
// status 1 at once, so that nothing half done is saved). Only one display is
// open at a time; nothing of SDL is touched before Open. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdint>
#include <map>
#include <memory>

#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WinDef.h"

class CLiveDisplay : public CInputSource {
public:
    CLiveDisplay();
    // Closes the display and puts the previous input source back.
    ~CLiveDisplay() override;
    CLiveDisplay(const CLiveDisplay&) = delete;
    CLiveDisplay& operator=(const CLiveDisplay&) = delete;

    // TRUE when the environment names a display (DISPLAY or WAYLAND_DISPLAY
    // not empty). Touches nothing.
    static BOOL IsDisplayNamed();

    // Connects to the display, installs itself as the input source and the
    // paint hook, and sets the model's screen to the display's size (over
    // the scale). Returns FALSE with the reason in *pstrReason (may be null)
    // when there is no display or it cannot be reached.
    BOOL Open(CString* pstrReason = nullptr);
    BOOL IsOpen() const { return m_bOpen; }

    // Waits for the next event (see the header comment). Returns TRUE once
    // something is queued; never FALSE while the display is open.
    BOOL PostNextInput() override;
    // Posts the desktop's events that are waiting, without waiting.
    BOOL PostPendingInput() override;

    // Brings the real windows in line with the model's top-level windows and
    // shows the images that changed.
    void Synchronise();

    // The whole-number scale from model pixels to screen pixels.
    int GetScale() const { return m_nScale; }

    // Called when the display goes away; must not return. Null restores the
    // default (message and exit status 1).
    typedef void (*LostHandler)(const char* pszReason);
    static void SetLostHandler(LostHandler pfnHandler);

    // For the benchmark: queues a left click at a point of the model's screen
    // as the desktop would deliver it (through SDL's own queue). The time
    // from a left press being read to the end of the first copy to the screen
    // that changed a window after it, in microseconds, is taken once: -1 when
    // none has been measured since the last take.
    void InjectClick(CPoint ptScreen);
    int64_t TakePressToPresentMicros() {
        const int64_t nMicros = m_nLastLatencyMicros;
        m_nLastLatencyMicros = -1;
        return nMicros;
    }

    // The display of the process while one is open, else null.
    static CLiveDisplay* GetOpen() { return s_pOpen; }

    // Whether an X protocol error (its error and request codes) only says
    // that a window went before a request naming it arrived. Such errors
    // are let go; any other still ends the process as Xlib's own handler does.
    static bool IsHarmlessXError(unsigned char nErrorCode, unsigned char nRequestCode);

    struct CShown;

private:
    void Close();
    void AdvanceClock();
    void Translate(const void* pEvent);
    void Present(HWND hWnd, bool bForce);
    void UpdateCursor();
    HWND WindowOfId(uint32_t nId) const;
    CPoint ToModel(HWND hWnd, int x, int y) const;
    void RaiseModalOver(HWND hWnd);
    // The shown window that should have the keyboard: the one of the
    // model's focus, else the topmost that takes input; null when none.
    HWND ActiveWindow() const;
    // Raises the active window and gives it the keyboard.
    void FocusActiveWindow();
    // Lowers the scale, when hWnd would not fit the screen at it, to the
    // largest that fits (1 at least), for every window from then on.
    void FitScaleTo(HWND hWnd);
    static void PresentHook(HWND hTopLevel);

    bool m_bOpen = false;
    int m_nScale = 1;
    uint64_t m_nLastTicks = 0;
    CInputSource* m_pPreviousSource = nullptr;
    void* m_pfnPreviousHook = nullptr;
    std::map<HWND, std::unique_ptr<CShown>> m_shown;
    std::map<const void*, void*> m_cursors;  // model cursor -> SDL cursor
    const void* m_pCursorShown = nullptr;
    CPoint m_ptPointer;
    uint64_t m_nPressCounter = 0;  // performance counter at the last press read
    int64_t m_nLastLatencyMicros = -1;
    static CLiveDisplay* s_pOpen;
};

FERRY_END_EXPORTS
