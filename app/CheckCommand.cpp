// The check command: reads every page of the database. Opening a database
// checks only what is cheap (ours, its version, its tables); a damaged page
// shows only when something reads it, so this is the command that looks.

#include <cstdio>

#include "app/Commands.h"
#include "app/HostSession.h"
#include "app/terminal/TerminalText.h"

int RunCheck(const CSessionRequest& request) {
    CHostSession session;
    const int nOpen = session.Open(request.global, false);
    if (nOpen != ExitOK) {
        return nOpen;
    }
    CString strError;
    if (session.GetStore().QuickCheck(strError) != StoreOK) {
        ReportError(strError);
        return ExitFailed;
    }
    printf("%s: intact.\n", FileNameToTerminal(session.GetPath()).GetString());
    return fflush(stdout) == 0 ? ExitOK : ExitFailed;
}
