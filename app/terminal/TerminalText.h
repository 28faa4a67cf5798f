// Text made fit for the terminal: the tables hold bytes in the host's ANSI
// code page, file names are the file system's bytes (UTF-8), a terminal shows
// the locale's character set (UTF-8 on every current system; a locale
// without one of its own, C or POSIX, gets UTF-8 too), and a list view wants
// each value on one line and in a column of a given width.
//
// Nothing a terminal obeys gets through: every control character (C0 but
// line breaks and tabs where a text may have lines, DEL, C1), the characters
// that reorder the text after them (U+202A to U+202E, U+2066 to U+2069) and
// bytes that are no UTF-8 are printed as visible escapes, "\x1B" for a byte
// and "\u009B" for a character, so that a value cannot clear the screen, set
// the window title or hide text. Holds the process's iconv descriptors. One
// thread.
#pragma once

#include "platform/base/CString.h"

// strAnsi, text of the host's ANSI code page, in the locale's character set
// with its controls made visible (line breaks and tabs kept). A byte that is
// no character of the page is shown as an escape; a character the locale's
// set lacks becomes its closest one or '?'.
CString AnsiToTerminal(const CString& strAnsi);

// The same for UTF-8 text (a file's, when it was read as UTF-8).
CString Utf8ToTerminal(const CString& strUtf8);

// A file name (the file system's bytes, UTF-8) for the terminal: as
// Utf8ToTerminal, with line breaks and tabs escaped too.
CString FileNameToTerminal(const CString& strName);

// A message that may mix file names and host text: UTF-8 when it is valid
// UTF-8, else the host's page.
CString MessageToTerminal(const CString& strMessage);

// strAnsi converted from the host's ANSI code page into UTF-8, nothing made
// visible yet. A byte that is no character of the page stays as it is (and
// so shows as an escape later).
CString AnsiToUtf8(const CString& strAnsi);

// strUtf8 with its controls made visible as described above; bLines keeps
// line breaks (LF, CR LF) and tabs.
CString VisibleText(const CString& strUtf8, bool bLines);

// Every line break (CR LF, CR, LF) and tab becomes one space.
CString OneLine(const CString& strText);

// How many terminal columns strText (in the locale's character set) takes.
int DisplayWidth(const CString& strText);

// strText cut to at most nWidth columns (ending with an ellipsis when cut)
// and padded with spaces to nWidth.
CString FitColumn(const CString& strText, int nWidth);
