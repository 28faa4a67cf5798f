// Stored text made fit for the terminal: the tables hold bytes in the host's
// ANSI code page, a terminal shows the locale's character set (usually
// UTF-8), and a list view wants each value on one line and in a column of a
// given width. Holds one iconv descriptor for the process. One thread.
#pragma once

#include "platform/base/CString.h"

// strAnsi converted from the ANSI code page to the locale's character set. A
// byte with no counterpart becomes '?'; when no conversion is available the
// bytes come back unchanged.
CString AnsiToTerminal(const CString& strAnsi);

// Every line break (CR LF, CR, LF) and tab becomes one space.
CString OneLine(const CString& strText);

// How many terminal columns strText (in the locale's character set) takes.
int DisplayWidth(const CString& strText);

// strText cut to at most nWidth columns (ending with an ellipsis when cut)
// and padded with spaces to nWidth.
CString FitColumn(const CString& strText, int nWidth);
