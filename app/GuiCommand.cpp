// The gui command (and ferry alone on a desktop): the organiser's main
// window (app/desktop/MainWindow.h) on the database, until the person quits.

#include "app/Commands.h"
#include "app/HostSession.h"
#include "app/desktop/Desktop.h"
#include "app/desktop/MainWindow.h"

// The build sets the version (cmake/Install.cmake).
#ifndef FERRY_VERSION
#define FERRY_VERSION "unknown"
#endif

int RunGui(const CSessionRequest& request) {
    if (request.global.bNoGui) {
        ReportError("the main window is on the desktop: 'ferry gui' takes no --no-gui");
        return ExitUsage;
    }
    // The window is the command: it needs the desktop as --gui does.
    CGlobalRequest global = request.global;
    global.bGui = true;
    CDesktop desktop;
    if (const int nDesktop = desktop.Open(global); nDesktop != ExitOK) {
        return nDesktop;
    }
    CHostSession session;
    // The session's read ends after the load: the window reads the file as
    // it is at each look, to show what other commands save.
    if (const int nOpen = session.Open(global, true); nOpen != ExitOK) {
        return nOpen;
    }
    CMainWindow window(session.GetStore(), global, session.GetPath(), FERRY_VERSION);
    return window.Run() == IDOK ? ExitOK : ExitFailed;
}
