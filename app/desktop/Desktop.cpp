/*
 * Decides from the options, standard input and the environment whether dialogs go to a live
 * display, and if so installs this object as the message-box handler until it is destroyed. Open
 * also returns ExitOK when it leaves the desktop unused, so m_bActive is what tells the two apart.
 */
#include "app/desktop/Desktop.h"

#include <unistd.h>

#include <cstdio>

#include "app/terminal/TerminalUi.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"

CDesktop::CDesktop() = default;

CDesktop::~CDesktop() {
    if (m_bActive) {
        // The previous handler goes back first: Show uses m_pBoxes and must not be reached once
        // they are gone.
        SetMessageBoxHandler(m_pPrevious);
        m_pBoxes.reset();
    }
}

bool CDesktop::IsWanted(const CGlobalRequest& global) {
    if (global.bNoGui) {
        return false;
    }
    return (global.bGui || isatty(STDIN_FILENO)) && CLiveDisplay::IsDisplayNamed();
}

int CDesktop::Open(const CGlobalRequest& global) {
    const bool bForced = global.bGui;
    // Piped input without --gui is no failure: the result is ExitOK with m_bActive still false.
    if (global.bNoGui || (!bForced && !isatty(STDIN_FILENO))) {
        return ExitOK;
    }
    if (!CLiveDisplay::IsDisplayNamed()) {
        if (bForced) {
            ReportError("--gui needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set");
            return ExitFailed;
        }
        return ExitOK;
    }
    CString strReason;
    if (!m_display.Open(&strReason)) {
        if (bForced) {
            ReportError(strReason);
            return ExitFailed;
        }
        // A terminal is there to fall back on; say why the windows are not.
        CString strNote;
        strNote.Format("%s; continuing in the terminal", strReason.GetString());
        ReportError(strNote);
        return ExitOK;
    }
    m_pBoxes = std::make_unique<CDialogMessageBox>("Ferry");
    m_pPrevious = SetMessageBoxHandler(this);
    m_bActive = true;
    return ExitOK;
}

int CDesktop::Show(const CString& strText, UINT nType) {
    CString strTableFull;
    // Only an OK-only box whose text equals the loaded string exactly is diverted; IDOK is the one
    // answer such a box offers.
    if (m_pMessageListener != nullptr && (nType & MB_TYPEMASK) == MB_OK &&
        strTableFull.LoadString(IDS_TABLE_FULL) && strText == strTableFull) {
        m_pMessageListener->OnReport(IReportListener::ReportedError, strText);
        return IDOK;
    }
    return m_pBoxes->Show(strText, nType);
}
