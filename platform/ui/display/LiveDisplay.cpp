#include "platform/ui/display/LiveDisplay.h"

#include <SDL.h>
#include <dlfcn.h>
#include <iconv.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/FileReplacement.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/CurrentCursor.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowApi.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/WindowStyles.h"
#include "platform/ui/render/Surface.h"

// What the display keeps of one model window it shows.
struct CLiveDisplay::CShown {
    SDL_Window* pWindow = nullptr;
    uint32_t nId = 0;
    CString strTitle;
    CRect rcModel;  // the model's rectangle when last placed
    bool bVisible = false;
    bool bModalFor = false;
    std::vector<uint32_t> lastImage;  // what was last copied to the screen
    int cxImage = 0;
    int cyImage = 0;
};

CLiveDisplay* CLiveDisplay::s_pOpen = nullptr;

bool CLiveDisplay::IsHarmlessXError(unsigned char nErrorCode, unsigned char nRequestCode) {
    // BadWindow (3) from SendEvent (25), SetInputFocus (42) or RaiseWindow's
    // ConfigureWindow (12): requests whose window went before they arrived.
    // BadMatch (8) from SetInputFocus: its window was unmapped meanwhile.
    constexpr unsigned char kBadWindow = 3;
    constexpr unsigned char kBadMatch = 8;
    constexpr unsigned char kConfigureWindow = 12;
    constexpr unsigned char kSendEvent = 25;
    constexpr unsigned char kSetInputFocus = 42;
    if (nErrorCode == kBadWindow) {
        return nRequestCode == kSendEvent || nRequestCode == kSetInputFocus ||
               nRequestCode == kConfigureWindow;
    }
    return nErrorCode == kBadMatch && nRequestCode == kSetInputFocus;
}

namespace {

// What SIGPIPE did before the display was opened.
struct sigaction g_previousPipeAction;

CLiveDisplay::LostHandler g_pfnLost = nullptr;

[[noreturn]] void DisplayLost(const char* pszReason) {
    if (g_pfnLost != nullptr) {
        g_pfnLost(pszReason);
    }
    fprintf(stderr, "ferry: %s\n", pszReason);
    fflush(stderr);
    // No destructors: whatever was half done stays unsaved, and an export's
    // unfinished new file goes.
    RemovePendingReplacementFiles();
    _exit(1);
}

// Xlib ends the process on a broken connection unless its handler does;
// libX11 is already loaded by SDL, so it is looked up rather than linked.
typedef int (*XIOErrorHandlerProc)(void* pDisplay);
int OnXIOError(void* /*pDisplay*/) {
    DisplayLost("the connection to the X display was lost");
}
void* FindXlibSymbol(const char* pszName) {
    void* pSym = dlsym(RTLD_DEFAULT, pszName);
    if (pSym == nullptr) {
        void* pLib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        pSym = pLib != nullptr ? dlsym(pLib, pszName) : nullptr;
    }
    return pSym;
}

// The head of Xlib's XErrorEvent, whose layout is part of its ABI.
struct CXErrorHead {
    int nType;
    void* pDisplay;
    unsigned long nResource;
    unsigned long nSerial;
    unsigned char nErrorCode;
    unsigned char nRequestCode;
    unsigned char nMinorCode;
};
typedef int (*XErrorHandlerProc)(void* pDisplay, CXErrorHead* pError);
XErrorHandlerProc g_pfnPreviousXError = nullptr;

// Xlib's own handler ends the process on any protocol error. A request
// naming a window that is already gone (SDL wakes its event wait by sending
// to one of our windows, on a connection of its own, while another request
// is destroying it) is harmless: the window is gone either way.
int OnXError(void* pDisplay, CXErrorHead* pError) {
    if (CLiveDisplay::IsHarmlessXError(pError->nErrorCode, pError->nRequestCode)) {
        return 0;
    }
    return g_pfnPreviousXError != nullptr ? g_pfnPreviousXError(pDisplay, pError) : 0;
}

void InstallXIOErrorHandler() {
    using SetHandlerProc = XIOErrorHandlerProc (*)(XIOErrorHandlerProc);
    if (void* pSym = FindXlibSymbol("XSetIOErrorHandler")) {
        reinterpret_cast<SetHandlerProc>(pSym)(&OnXIOError);
    }
    using SetErrorProc = XErrorHandlerProc (*)(XErrorHandlerProc);
    if (void* pSym = FindXlibSymbol("XSetErrorHandler")) {
        XErrorHandlerProc pfnPrevious = reinterpret_cast<SetErrorProc>(pSym)(&OnXError);
        if (pfnPrevious != &OnXError) {
            g_pfnPreviousXError = pfnPrevious;
        }
    }
}

int ScaleFromText(const char* pszValue, int nMax) {
    if (pszValue == nullptr || *pszValue == '\0') {
        return 0;
    }
    char* pEnd = nullptr;
    long n = strtol(pszValue, &pEnd, 10);
    if (*pEnd != '\0' || n < 1 || n > nMax) {
        return 0;
    }
    return static_cast<int>(n);
}

// iconv in one direction, created for the ANSI code page in use.
std::string Convert(const char* pszTo, const char* pszFrom, const std::string& strIn) {
    bool bAscii = std::all_of(strIn.begin(), strIn.end(),
                              [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (bAscii) {
        return strIn;
    }
    iconv_t cd = iconv_open(pszTo, pszFrom);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::string();
    }
    std::string strOut;
    char* pIn = const_cast<char*>(strIn.data());
    size_t nLeft = strIn.size();
    std::vector<char> buffer(strIn.size() * 4 + 8);
    while (nLeft > 0) {
        char* pOut = buffer.data();
        size_t nOut = buffer.size();
        size_t r = iconv(cd, &pIn, &nLeft, &pOut, &nOut);
        strOut.append(buffer.data(), static_cast<size_t>(pOut - buffer.data()));
        if (r == static_cast<size_t>(-1) && nLeft > 0) {
            // A character the other side lacks is left out.
            ++pIn;
            --nLeft;
        }
    }
    iconv_close(cd);
    return strOut;
}

const char* AnsiCharset() {
    // Under UTF-8 a typed name is the file system's own bytes.
    return IsUtf8AnsiPage() ? "UTF-8" : GetAnsiCodePage() == 932 ? "CP932" : "CP1252";
}

std::string ToUtf8(const CString& str) {
    return Convert("UTF-8", AnsiCharset(), std::string(str.GetString()));
}

UINT VirtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<UINT>('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<UINT>('0' + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return VK_F1 + static_cast<UINT>(key - SDLK_F1);
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return 0x61 + static_cast<UINT>(key - SDLK_KP_1);  // the number pad's digits
    }
    switch (key) {
        case SDLK_KP_0:
            return 0x60;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_INSERT:
            return VK_INSERT;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_END:
            return VK_END;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return VK_MENU;
        default:
            return 0;
    }
}

CWindowObject* Find(HWND hWnd) {
    return CWindowManager::Get().Find(hWnd);
}

// A popup without a caption (a combo box's list) is shown without a frame.
bool IsFrameless(const CWindowObject* pObject) {
    return (pObject->m_dwStyle & WS_POPUP) != 0 && (pObject->m_dwStyle & WS_CAPTION) != WS_CAPTION;
}

SDL_SystemCursor SystemCursorFor(HCURSOR hCursor, bool& bFound) {
    static const struct {
        UINT nID;
        SDL_SystemCursor id;
    } kStandard[] = {
        {IDC_ARROW, SDL_SYSTEM_CURSOR_ARROW},   {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM},
        {IDC_WAIT, SDL_SYSTEM_CURSOR_WAIT},     {IDC_CROSS, SDL_SYSTEM_CURSOR_CROSSHAIR},
        {IDC_SIZENS, SDL_SYSTEM_CURSOR_SIZENS}, {IDC_NO, SDL_SYSTEM_CURSOR_NO},
    };
    for (const auto& row : kStandard) {
        if (LoadStandardCursor(row.nID) == hCursor) {
            bFound = true;
            return row.id;
        }
    }
    bFound = false;
    return SDL_SYSTEM_CURSOR_ARROW;
}

}  // namespace

CLiveDisplay::CLiveDisplay() = default;

CLiveDisplay::~CLiveDisplay() {
    Close();
}

BOOL CLiveDisplay::IsDisplayNamed() {
    const char* pszX = getenv("DISPLAY");
    const char* pszWayland = getenv("WAYLAND_DISPLAY");
    return (pszX != nullptr && *pszX != '\0') || (pszWayland != nullptr && *pszWayland != '\0');
}

void CLiveDisplay::SetLostHandler(LostHandler pfnHandler) {
    g_pfnLost = pfnHandler;
}

BOOL CLiveDisplay::Open(CString* pstrReason) {
    CString strReason;
    if (m_bOpen) {
        return TRUE;
    }
    if (s_pOpen != nullptr) {
        strReason = "another display is already open";
    } else if (!IsDisplayNamed()) {
        strReason = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    } else {
        // Interrupts end the command as in the terminal, and closing the last
        // window is the dialog's business, not a request to quit.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // The images are drawn here; the window only needs them copied
        // (shared memory on X11), not a GL context of its own per window.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Only a desktop will do: left to itself SDL falls back on drivers
        // that show nothing (offscreen, the console), and a dialog would
        // wait there for input that never comes. X11 first, as SDL prefers
        // it: its windows get a frame and close box on every desktop.
        CString strTried;
        bool bOpened = false;
        for (const char* pszDriver : {"x11", "wayland"}) {
            const char* pszVariable = strcmp(pszDriver, "x11") == 0 ? "DISPLAY" : "WAYLAND_DISPLAY";
            const char* pszName = getenv(pszVariable);
            if (pszName == nullptr || *pszName == '\0') {
                continue;
            }
            SDL_SetHint(SDL_HINT_VIDEODRIVER, pszDriver);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
                bOpened = true;
                break;
            }
            CString strWhy;
            strWhy.Format("%s%s (%s): %s", strTried.IsEmpty() ? "" : "; ", pszName, pszVariable,
                          SDL_GetError());
            strTried += strWhy;
        }
        if (!bOpened) {
            strReason.Format("cannot open the display %s", strTried.GetString());
        }
    }
    if (!strReason.IsEmpty()) {
        if (pstrReason != nullptr) {
            *pstrReason = strReason;
        }
        return FALSE;
    }
    const char* pszDriver = SDL_GetCurrentVideoDriver();
    if (pszDriver != nullptr && strcmp(pszDriver, "x11") == 0) {
        InstallXIOErrorHandler();
    }
    // A write to a connection the server has cut would end the process by
    // SIGPIPE, without a word; ignored, it fails, and the lost-display
    // handler says what happened.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &g_previousPipeAction);
    m_nScale = ScaleFromText(getenv("FERRY_DISPLAY_SCALE"), 8);
    if (m_nScale == 0) {
        m_nScale = ScaleFromText(getenv("GDK_SCALE"), 8);
    }
    if (m_nScale == 0) {
        float fDpi = 0;
        m_nScale = 1;
        if (SDL_GetDisplayDPI(0, nullptr, &fDpi, nullptr) == 0 && fDpi > 0) {
            m_nScale = std::clamp(static_cast<int>(std::lround(fDpi / 96.0f)), 1, 4);
        }
    }
    SDL_Rect rcBounds;
    if (SDL_GetDisplayBounds(0, &rcBounds) == 0 && rcBounds.w > 0 && rcBounds.h > 0) {
        SetScreenSize(rcBounds.w / m_nScale, rcBounds.h / m_nScale);
    }
    SDL_StartTextInput();
    m_nLastTicks = SDL_GetTicks64();
    m_bOpen = true;
    s_pOpen = this;
    m_pPreviousSource = SetInputSource(this);
    m_pfnPreviousHook = reinterpret_cast<void*>(AfxSetPresentHook(&CLiveDisplay::PresentHook));
    return TRUE;
}

void CLiveDisplay::Close() {
    if (!m_bOpen) {
        return;
    }
    if (GetInputSource() == this) {
        SetInputSource(m_pPreviousSource);
    }
    AfxSetPresentHook(reinterpret_cast<AFX_PRESENT_HOOK>(m_pfnPreviousHook));
    for (auto& [hWnd, pShown] : m_shown) {
        SDL_DestroyWindow(pShown->pWindow);
    }
    m_shown.clear();
    SDL_SetCursor(SDL_GetDefaultCursor());
    for (auto& [pModel, pCursor] : m_cursors) {
        SDL_FreeCursor(static_cast<SDL_Cursor*>(pCursor));
    }
    m_cursors.clear();
    SDL_StopTextInput();
    // SDL stays initialised until the process ends (a later Open finds it
    // so): quitting would unload the X libraries it opened, and what those
    // keep until exit would then be memory of no known module.
    sigaction(SIGPIPE, &g_previousPipeAction, nullptr);
    m_bOpen = false;
    s_pOpen = nullptr;
}

void CLiveDisplay::PresentHook(HWND hTopLevel) {
    if (s_pOpen != nullptr) {
        s_pOpen->Synchronise();
        s_pOpen->Present(hTopLevel, false);
        // Keeps the connection served while a long job paints without a run;
        // the events wait in SDL's queue for the next run.
        SDL_PumpEvents();
    }
}

void CLiveDisplay::AdvanceClock() {
    uint64_t nNow = SDL_GetTicks64();
    if (nNow > m_nLastTicks) {
        AdvanceTickCount(static_cast<DWORD>(std::min<uint64_t>(nNow - m_nLastTicks, 0x7FFFFFFF)));
        m_nLastTicks = nNow;
    }
}

BOOL CLiveDisplay::PostNextInput() {
    if (!m_bOpen) {
        return FALSE;
    }
    for (;;) {
        Synchronise();
        UpdateCursor();
        AdvanceClock();
        if (PostDueTimers() > 0) {
            return TRUE;
        }
        // Wake for the next timer; without one, still now and then, so that
        // the clock keeps up with real time.
        int nTimeout = 500;
        DWORD nDue = 0;
        if (GetNextTimerDue(&nDue)) {
            DWORD nNow = GetTickCount();
            nTimeout = nDue > nNow ? static_cast<int>(std::min<DWORD>(nDue - nNow, 500)) : 0;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, nTimeout)) {
            AdvanceClock();
            Translate(&event);
            while (SDL_PollEvent(&event)) {
                Translate(&event);
            }
        }
        AdvanceClock();
        PostDueTimers();
        if (GetQueuedMessageCount() > 0) {
            return TRUE;
        }
    }
}

BOOL CLiveDisplay::PostPendingInput() {
    if (!m_bOpen) {
        return FALSE;
    }
    AdvanceClock();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Translate(&event);
    }
    return GetQueuedMessageCount() > 0;
}

HWND CLiveDisplay::WindowOfId(uint32_t nId) const {
    for (const auto& [hWnd, pShown] : m_shown) {
        if (pShown->nId == nId) {
            return hWnd;
        }
    }
    return nullptr;
}

CPoint CLiveDisplay::ToModel(HWND hWnd, int x, int y) const {
    CWindowObject* pObject = Find(hWnd);
    CPoint pt(x / m_nScale, y / m_nScale);
    if (x < 0) {
        pt.x = -((-x + m_nScale - 1) / m_nScale);
    }
    if (y < 0) {
        pt.y = -((-y + m_nScale - 1) / m_nScale);
    }
    if (pObject != nullptr) {
        pt.Offset(pObject->m_rect.left, pObject->m_rect.top);
    }
    return pt;
}

void CLiveDisplay::RaiseModalOver(HWND hWnd) {
    // The topmost enabled visible window that hWnd owns, directly or not.
    for (HWND hTop : CWindowManager::Get().GetTopLevelWindows()) {
        CWindowObject* pObject = Find(hTop);
        if (pObject == nullptr || hTop == hWnd || !(pObject->m_dwStyle & WS_VISIBLE)) {
            continue;
        }
        for (HWND hOwner = pObject->m_hOwner; hOwner != nullptr;) {
            if (hOwner == hWnd) {
                auto it = m_shown.find(hTop);
                if (it != m_shown.end() && IsWindowEnabled(hTop)) {
                    SDL_RaiseWindow(it->second->pWindow);
                    SDL_SetWindowInputFocus(it->second->pWindow);
                    return;
                }
                break;
            }
            CWindowObject* pOwner = Find(hOwner);
            hOwner = pOwner != nullptr ? pOwner->m_hOwner : nullptr;
        }
    }
}

void CLiveDisplay::Translate(const void* pEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(pEvent);
    switch (e.type) {
        case SDL_QUIT:
            // With the last-window rule off, only the session or a broken
            // connection asks to quit.
            DisplayLost("the display was closed");
        case SDL_MOUSEMOTION: {
            HWND hWnd = WindowOfId(e.motion.windowID);
            if (hWnd != nullptr) {
                m_ptPointer = ToModel(hWnd, e.motion.x, e.motion.y);
                PostInputEvent(WM_MOUSEMOVE, 0, MAKELPARAM(m_ptPointer.x, m_ptPointer.y));
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            HWND hWnd = WindowOfId(e.button.windowID);
            if (hWnd == nullptr) {
                break;
            }
            bool bDown = e.type == SDL_MOUSEBUTTONDOWN;
            UINT nMsg = 0;
            if (e.button.button == SDL_BUTTON_LEFT) {
                nMsg = bDown ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                nMsg = bDown ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            }
            if (nMsg == 0) {
                break;
            }
            if (bDown && !IsWindowEnabled(hWnd)) {
                RaiseModalOver(hWnd);
            } else if (bDown && Find(hWnd) != nullptr && !IsFrameless(Find(hWnd)) &&
                       SDL_GetKeyboardFocus() != m_shown[hWnd]->pWindow) {
                // Without a window manager a click would leave the keys
                // where they were (or nowhere); with one this changes nothing.
                SDL_SetWindowInputFocus(m_shown[hWnd]->pWindow);
            }
            if (bDown && e.button.button == SDL_BUTTON_LEFT) {
                m_nPressCounter = SDL_GetPerformanceCounter();
            }
            m_ptPointer = ToModel(hWnd, e.button.x, e.button.y);
            PostInputEvent(nMsg, 0, MAKELPARAM(m_ptPointer.x, m_ptPointer.y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            HWND hWnd = WindowOfId(e.wheel.windowID);
            int nNotches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (hWnd != nullptr && nNotches != 0) {
                PostInputEvent(
                    WM_MOUSEWHEEL,
                    MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(nNotches * WHEEL_DELTA))),
                    MAKELPARAM(m_ptPointer.x, m_ptPointer.y));
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            UINT nVirtKey = VirtualKeyOf(e.key.keysym.sym);
            if (nVirtKey != 0) {
                PostInputEvent(e.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, nVirtKey, 0);
                // Control turns some keys into characters that typed text
                // leaves out; Backspace, Enter, Tab and Escape too.
                if (e.type == SDL_KEYDOWN && (nVirtKey == VK_BACK || nVirtKey == VK_RETURN ||
                                              nVirtKey == VK_ESCAPE || nVirtKey == VK_TAB)) {
                    PostInputEvent(WM_CHAR, nVirtKey, 0);
                }
            }
            break;
        }
        case SDL_TEXTINPUT: {
            std::string strAnsi = Convert(AnsiCharset(), "UTF-8", std::string(e.text.text));
            for (char ch : strAnsi) {
                PostInputEvent(WM_CHAR, static_cast<BYTE>(ch), 0);
            }
            break;
        }
        case SDL_WINDOWEVENT: {
            HWND hWnd = WindowOfId(e.window.windowID);
            if (hWnd == nullptr) {
                break;
            }
            CShown& shown = *m_shown[hWnd];
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    if (IsWindowEnabled(hWnd)) {
                        PostMessage(hWnd, WM_CLOSE, 0, 0);
                    } else {
                        RaiseModalOver(hWnd);
                    }
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    Present(hWnd, true);
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    // The desktop placed the window: the model follows, so
                    // that its screen points stay the desktop's.
                    if (CWindowObject* pObject = Find(hWnd)) {
                        CPoint ptNew(e.window.data1 / m_nScale, e.window.data2 / m_nScale);
                        pObject->m_rect.OffsetRect(ptNew - pObject->m_rect.TopLeft());
                        shown.rcModel = pObject->m_rect;
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!IsWindowEnabled(hWnd)) {
                        RaiseModalOver(hWnd);
                    }
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

void CLiveDisplay::Synchronise() {
    if (!m_bOpen) {
        return;
    }
    CWindowManager& manager = CWindowManager::Get();
    // Whether a window that goes held the keyboard: without a window
    // manager nobody else would hand it on, and the X focus would stay on
    // None, so that every key was lost.
    SDL_Window* pKeyboard = SDL_GetKeyboardFocus();
    bool bFocusLeft = false;
    // Windows that are gone.
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (Find(it->first) == nullptr) {
            bFocusLeft = bFocusLeft || it->second->pWindow == pKeyboard;
            SDL_DestroyWindow(it->second->pWindow);
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
    const std::vector<HWND> windows = manager.GetTopLevelWindows();
    // The bottom one first, so that a new window lands above its owner.
    for (auto itTop = windows.rbegin(); itTop != windows.rend(); ++itTop) {
        HWND hWnd = *itTop;
        CWindowObject* pObject = Find(hWnd);
        if (pObject == nullptr) {
            continue;
        }
        bool bVisible = (pObject->m_dwStyle & WS_VISIBLE) != 0 && pObject->m_rect.Width() > 0 &&
                        pObject->m_rect.Height() > 0;
        auto it = m_shown.find(hWnd);
        if (it == m_shown.end()) {
            if (!bVisible) {
                continue;
            }
            Uint32 nFlags = SDL_WINDOW_HIDDEN;
            const bool bFrameless = IsFrameless(pObject);
            if (!bFrameless) {
                FitScaleTo(hWnd);
            }
            if (bFrameless) {
                nFlags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
            }
            // A framed window whose owner is on the screen (a message box,
            // the progress window, a dialog over another) is that owner's
            // dialog: the desktop keeps it above the owner and off the
            // task bar. The type is read when the window is made.
            auto itOwner = m_shown.find(pObject->m_hOwner);
            const bool bOwned = !bFrameless && itOwner != m_shown.end();
            if (bOwned) {
                SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
            }
            const CRect& rc = pObject->m_rect;
            SDL_Window* pWindow = SDL_CreateWindow(
                ToUtf8(pObject->m_strText).c_str(), rc.left * m_nScale, rc.top * m_nScale,
                rc.Width() * m_nScale, rc.Height() * m_nScale, nFlags);
            if (pWindow != nullptr) {
                // Where SDL draws through a renderer its first surface makes
                // the real window anew; that happens here, with the type
                // still set, and not after the owner is named.
                SDL_GetWindowSurface(pWindow);
            }
            if (bOwned) {
                SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "");
            }
            if (pWindow == nullptr) {
                std::string strWhy = std::string("cannot make a window: ") + SDL_GetError();
                DisplayLost(strWhy.c_str());
            }
            if (bOwned) {
                // WM_TRANSIENT_FOR on X11, before the window is first shown.
                SDL_SetWindowModalFor(pWindow, itOwner->second->pWindow);
            }
            auto pShown = std::make_unique<CShown>();
            pShown->pWindow = pWindow;
            pShown->nId = SDL_GetWindowID(pWindow);
            pShown->strTitle = pObject->m_strText;
            pShown->rcModel = rc;
            it = m_shown.emplace(hWnd, std::move(pShown)).first;
        }
        CShown& shown = *it->second;
        if (shown.strTitle != pObject->m_strText) {
            shown.strTitle = pObject->m_strText;
            SDL_SetWindowTitle(shown.pWindow, ToUtf8(shown.strTitle).c_str());
        }
        const CRect& rc = pObject->m_rect;
        if (rc.Size() != shown.rcModel.Size()) {
            SDL_SetWindowSize(shown.pWindow, rc.Width() * m_nScale, rc.Height() * m_nScale);
        }
        if (rc.TopLeft() != shown.rcModel.TopLeft()) {
            SDL_SetWindowPosition(shown.pWindow, rc.left * m_nScale, rc.top * m_nScale);
        }
        shown.rcModel = rc;
        // A modal dialog stays above the owner it disables.
        bool bModal = pObject->m_hOwner != nullptr && !IsWindowEnabled(pObject->m_hOwner) &&
                      m_shown.count(pObject->m_hOwner) != 0;
        if (bModal && !shown.bModalFor) {
            SDL_SetWindowModalFor(shown.pWindow, m_shown[pObject->m_hOwner]->pWindow);
        }
        shown.bModalFor = bModal;
        if (bVisible && !shown.bVisible) {
            SDL_ShowWindow(shown.pWindow);
            SDL_RaiseWindow(shown.pWindow);
            shown.bVisible = true;
            Present(hWnd, true);
        } else if (!bVisible && shown.bVisible) {
            bFocusLeft = bFocusLeft || shown.pWindow == pKeyboard;
            SDL_HideWindow(shown.pWindow);
            shown.bVisible = false;
        } else if (bVisible) {
            Present(hWnd, false);
        }
    }
    if (bFocusLeft) {
        FocusActiveWindow();
    }
}

void CLiveDisplay::FitScaleTo(HWND hWnd) {
    CWindowObject* pObject = Find(hWnd);
    SDL_Rect rcUsable;
    if (pObject == nullptr || m_nScale <= 1 ||
        (SDL_GetDisplayUsableBounds(0, &rcUsable) != 0 &&
         SDL_GetDisplayBounds(0, &rcUsable) != 0) ||
        rcUsable.w <= 0 || rcUsable.h <= 0) {
        return;
    }
    // Room for the frame and title bar a desktop adds around the window.
    constexpr int kFrameWidth = 16;
    constexpr int kFrameHeight = 48;
    const CSize size = pObject->m_rect.Size();
    int nScale = m_nScale;
    while (nScale > 1 && (size.cx * nScale + kFrameWidth > rcUsable.w ||
                          size.cy * nScale + kFrameHeight > rcUsable.h)) {
        --nScale;
    }
    if (nScale == m_nScale) {
        return;
    }
    m_nScale = nScale;
    SDL_Rect rcBounds;
    if (SDL_GetDisplayBounds(0, &rcBounds) == 0 && rcBounds.w > 0 && rcBounds.h > 0) {
        SetScreenSize(rcBounds.w / m_nScale, rcBounds.h / m_nScale);
    }
    // The window was placed on the screen as it was at the larger scale: a
    // window of its own is centred again on the screen as it is now.
    const CWindowObject* pOwner = Find(pObject->m_hOwner);
    if (pOwner == nullptr || !(pOwner->m_dwStyle & WS_VISIBLE)) {
        const CSize sizeScreen = CWindowManager::Get().GetScreenSize();
        pObject->m_rect.OffsetRect(CPoint((sizeScreen.cx - size.cx) / 2 - pObject->m_rect.left,
                                          (sizeScreen.cy - size.cy) / 2 - pObject->m_rect.top));
    }
    // What is on the screen already follows the new scale.
    for (auto& [hShown, pShown] : m_shown) {
        const CRect& rc = pShown->rcModel;
        SDL_SetWindowSize(pShown->pWindow, rc.Width() * m_nScale, rc.Height() * m_nScale);
        SDL_SetWindowPosition(pShown->pWindow, rc.left * m_nScale, rc.top * m_nScale);
        pShown->cxImage = 0;  // copied afresh at the next present
    }
    for (auto& [pModel, pCursor] : m_cursors) {
        SDL_FreeCursor(static_cast<SDL_Cursor*>(pCursor));
    }
    m_cursors.clear();
    m_pCursorShown = nullptr;
    SDL_SetCursor(SDL_GetDefaultCursor());
}

HWND CLiveDisplay::ActiveWindow() const {
    // The window of the model's focus, else the topmost one that takes input.
    CWindowObject* pObject = Find(::GetFocus());
    while (pObject != nullptr && pObject->m_hParent != nullptr) {
        pObject = Find(pObject->m_hParent);
    }
    if (pObject != nullptr && IsWindowEnabled(pObject->m_hWnd)) {
        auto it = m_shown.find(pObject->m_hWnd);
        if (it != m_shown.end() && it->second->bVisible) {
            return pObject->m_hWnd;
        }
    }
    for (HWND hTop : CWindowManager::Get().GetTopLevelWindows()) {
        auto it = m_shown.find(hTop);
        CWindowObject* pTop = Find(hTop);
        if (it != m_shown.end() && it->second->bVisible && pTop != nullptr && !IsFrameless(pTop) &&
            IsWindowEnabled(hTop)) {
            return hTop;
        }
    }
    return nullptr;
}

void CLiveDisplay::FocusActiveWindow() {
    auto it = m_shown.find(ActiveWindow());
    if (it != m_shown.end()) {
        SDL_RaiseWindow(it->second->pWindow);
        SDL_SetWindowInputFocus(it->second->pWindow);
    }
}

void CLiveDisplay::Present(HWND hWnd, bool bForce) {
    auto it = m_shown.find(hWnd);
    CWindowObject* pObject = Find(hWnd);
    if (it == m_shown.end() || pObject == nullptr || !pObject->m_pSurface ||
        !it->second->bVisible) {
        return;
    }
    CShown& shown = *it->second;
    CSurface& image = *pObject->m_pSurface;
    const int cx = image.GetWidth();
    const int cy = image.GetHeight();
    if (cx == 0 || cy == 0) {
        return;
    }
    const size_t nPixels = static_cast<size_t>(cx) * cy;
    bool bSame = shown.cxImage == cx && shown.cyImage == cy &&
                 memcmp(shown.lastImage.data(), image.GetData(), nPixels * 4) == 0;
    if (bSame && !bForce) {
        return;
    }
    SDL_Surface* pTarget = SDL_GetWindowSurface(shown.pWindow);
    if (pTarget == nullptr) {
        return;
    }
    SDL_Surface* pSource = SDL_CreateRGBSurfaceWithFormatFrom(
        image.GetData(), cx, cy, 32, image.GetStride(), SDL_PIXELFORMAT_RGB888);
    if (pSource == nullptr) {
        return;
    }
    SDL_SetSurfaceBlendMode(pSource, SDL_BLENDMODE_NONE);
    if (m_nScale == 1) {
        SDL_BlitSurface(pSource, nullptr, pTarget, nullptr);
    } else {
        SDL_Rect rcTarget{0, 0, cx * m_nScale, cy * m_nScale};
        SDL_BlitScaled(pSource, nullptr, pTarget, &rcTarget);
    }
    SDL_FreeSurface(pSource);
    SDL_UpdateWindowSurface(shown.pWindow);
    shown.lastImage.assign(image.GetData(), image.GetData() + nPixels);
    shown.cxImage = cx;
    shown.cyImage = cy;
    if (m_nPressCounter != 0 && !bSame) {
        uint64_t nNow = SDL_GetPerformanceCounter();
        m_nLastLatencyMicros = static_cast<int64_t>((nNow - m_nPressCounter) * 1000000 /
                                                    SDL_GetPerformanceFrequency());
        m_nPressCounter = 0;
    }
}

void CLiveDisplay::UpdateCursor() {
    HCURSOR hCursor = GetCursor();
    if (hCursor == nullptr) {
        hCursor = LoadStandardCursor(IDC_ARROW);
    }
    if (hCursor == m_pCursorShown) {
        return;
    }
    auto it = m_cursors.find(hCursor);
    if (it == m_cursors.end()) {
        SDL_Cursor* pCursor = nullptr;
        bool bStandard = false;
        SDL_SystemCursor id = SystemCursorFor(hCursor, bStandard);
        if (bStandard) {
            pCursor = SDL_CreateSystemCursor(id);
        } else if (const CImageResource* pImage = GetCursorImage(hCursor)) {
            const int s = m_nScale;
            SDL_Surface* pSurface = SDL_CreateRGBSurfaceWithFormat(
                0, pImage->m_nWidth * s, pImage->m_nHeight * s, 32, SDL_PIXELFORMAT_ARGB8888);
            if (pSurface != nullptr) {
                auto* pPixels = static_cast<uint32_t*>(pSurface->pixels);
                const int nPitch = pSurface->pitch / 4;
                for (int y = 0; y < pImage->m_nHeight * s; ++y) {
                    for (int x = 0; x < pImage->m_nWidth * s; ++x) {
                        COLORREF cr = pImage->GetPixel(x / s, y / s);
                        uint32_t nAlpha = pImage->IsTransparent(x / s, y / s) ? 0 : 0xFF000000u;
                        pPixels[y * nPitch + x] = nAlpha | CSurface::ToPixel(cr);
                    }
                }
                pCursor = SDL_CreateColorCursor(pSurface, pImage->m_nHotSpotX * s,
                                                pImage->m_nHotSpotY * s);
                SDL_FreeSurface(pSurface);
            }
        }
        if (pCursor == nullptr) {
            return;
        }
        it = m_cursors.emplace(hCursor, pCursor).first;
    }
    SDL_SetCursor(static_cast<SDL_Cursor*>(it->second));
    m_pCursorShown = hCursor;
}

void CLiveDisplay::InjectClick(CPoint ptScreen) {
    for (const auto& [hWnd, pShown] : m_shown) {
        CWindowObject* pObject = Find(hWnd);
        if (pObject == nullptr || !pShown->bVisible || !pObject->m_rect.PtInRect(ptScreen)) {
            continue;
        }
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.windowID = pShown->nId;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = SDL_PRESSED;
        event.button.clicks = 1;
        event.button.x = (ptScreen.x - pObject->m_rect.left) * m_nScale;
        event.button.y = (ptScreen.y - pObject->m_rect.top) * m_nScale;
        SDL_PushEvent(&event);
        event.type = SDL_MOUSEBUTTONUP;
        event.button.state = SDL_RELEASED;
        SDL_PushEvent(&event);
        return;
    }
}
