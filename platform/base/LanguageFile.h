// The language file: the text form of a language library, and its parser.
//
// A language library holds the texts of one language under the numbers of
// the module's English resources: strings, and the captions, control texts
// and combo-box items of dialogs. What it lacks comes from the English set.
// Layouts, bitmaps, cursors and icons always come from the English set.
// resources/LANGUAGE-FORMAT.md describes the format for translators; this is
// the exact grammar.
//
// The file is bytes. Texts are in the host's ANSI code page and pass
// unchanged. Lines end with LF; a CR just before the LF is dropped. A line
// holds one statement, made of words, numbers and quoted texts separated by
// spaces or tabs; '#' at the start of a word begins a comment that runs to the
// end of the line; blank lines are ignored.
//
//     FERRYLANG 1                       first statement: the format and version
//     language <number>                 optional, once: the language id (1031...)
//     string <id> "<text>"              string <id>
//     dialog <id>                       opens the texts of dialog template <id>
//       caption "<text>"                  the caption
//       control <id> "<text>"             the text of the control with that id
//       control @<index> "<text>"         the text of the control at that place
//                                         (0 = first in template order), for
//                                         controls that share id 65535
//       items <id> "<text>" "<text>" ...  the initial items of a list or combo box
//     end                               closes the dialog
//
// Numbers are decimal digits only, 0 to 65535. A quoted text may hold any byte
// from 0x20 up except '"' and '\', and these escapes: \n (LF), \r (CR), \t
// (TAB), \\, \", and \xHH (two hex digits, not 00). A text is at most
// kMaxLanguageText bytes after the escapes are resolved. Outside quoted texts
// and comments only printable ASCII, spaces and tabs may appear; control bytes
// (NUL, CR, ESC and the like) may appear nowhere. Each string, dialog, caption,
// control and items list may be given once. The whole file is at most
// kMaxLanguageFile bytes.
//
// Parsing is all or nothing: a file with any fault is rejected with the line
// and the fault, and nothing of it is applied. UI thread only (the parser
// itself keeps no state).
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstddef>

#include "platform/base/CString.h"
#include "platform/base/Resource.h"
#include "platform/base/Types.h"

// The longest text a language file may give, in bytes.
constexpr int kMaxLanguageText = 4096;
// The largest language file, in bytes.
constexpr size_t kMaxLanguageFile = 1024 * 1024;
// The most items one items statement may list.
constexpr int kMaxLanguageItems = 256;

// Parses the nSize bytes at pData. On success returns TRUE and adds the
// file's strings, dialog texts and items (and its language id) to out,
// replacing what out held under the same numbers; strReason is emptied. On
// failure returns FALSE, leaves out as it was and sets strReason to
// "line <n>: <what is wrong>" (or a reason for the whole file).
BOOL ParseLanguageFile(const char* pData, size_t nSize, CResourceModule& out, CString& strReason);

// As above, and also checks every dialog reference against pBase (the
// module's English set, lookups through its fallbacks): the dialog must exist,
// a control named by id must be the only control with that id, a place must be
// inside the template, and an items list must belong to a control that has
// initial items in pBase and list as many. A null pBase checks nothing more.
BOOL ParseLanguageFile(const char* pData, size_t nSize, const CResourceModule* pBase,
                       CResourceModule& out, CString& strReason);

FERRY_END_EXPORTS
