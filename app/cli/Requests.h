// The requests of the ferry command: one struct per command, one field (or a
// field and whether it was given) per option, built from a parsed command
// line (app/cli/CommandLine.h) with every value checked and turned into the
// code it names. A command's Run… takes its request and never looks at the
// words again; tests build requests from words without running anything.
//
// Each Build…Request returns TRUE with the request filled in, or FALSE with
// the one-line reason in strError; the command then exits with status 2. What
// a value means beyond its form (whether a file exists, a category is known,
// a template can be read) the command finds out when it runs. Plain values;
// one thread.
#pragma once

#include <cstdint>

#include "app/cli/CommandLine.h"
#include "import/ImportDuplicates.h"
#include "platform/base/CString.h"

// The options every command takes.
struct CGlobalRequest {
    bool bDatabaseGiven = false;  // --db
    CString strDatabase;
    int32_t nUser = 1;       // --user; 0: no user
    int nWaitSeconds = -1;   // --wait; -1: the setting wait-seconds
    bool bQuiet = false;     // --quiet
    bool bProgress = false;  // --progress
    bool bGui = false;       // --gui
    bool bNoGui = false;     // --no-gui
};

// The options of an import from or an export to a CardDAV server (FILE an
// http:// or https:// address).
struct CServerRequest {
    CString strAddressBook;  // --addressbook; empty: the only one
    CString strNetrcFile;    // --netrc-file; empty: ~/.netrc
    CString strCaFile;       // --ca-file; empty: the system's store
    bool bGiven = false;     // one of them was given
};

struct CTypesRequest {
    CGlobalRequest global;
    int nAppMask = 0;              // --app: AppMaskAddress (default), ...
    bool bExport = false;          // --export
    bool bTemplatesGiven = false;  // --templates
    CString strTemplates;          // without the slashes at its end
};

struct CImportRequest {
    CGlobalRequest global;
    CString strFile;           // FILE; empty: the desktop's file dialog asks
    bool bTableGiven = false;  // --table
    bool bAddress = true;
    bool bTypeGiven = false;  // --type
    int nFormat = -1;
    bool bTemplateGiven = false;  // --template
    CString strTemplate;
    bool bCharSetGiven = false;    // --charset
    int nCharSet = -1;             // CharSetANSI, ...; -1: the dialog's own choice
    CString strCharSetName;        // for CharSetNamed: the set's standard name
    bool bHeaderGiven = false;     // --header
    int nHeader = -1;              // 1 yes, 0 no, -1 auto
    bool bDryRun = false;          // --dry-run
    bool bSeparatorGiven = false;  // --separator
    char chSeparator = 0;          // ',', ';', TAB or '|'; 0: found in the file
    bool bCategoryGiven = false;   // --category
    CString strCategory = "all";
    bool bOrderGiven = false;  // --order, its form checked (CheckOrderSyntax)
    CString strOrder;
    bool bDuplicatesGiven = false;  // --duplicates
    DupPolicy nDuplicates = DupAdd;
    bool bYes = false;            // --yes
    bool bNo = false;             // --no
    bool bStrict = false;         // --strict
    bool bNewCategories = false;  // --new-categories
    CServerRequest server;
};

struct CExportRequest {
    CGlobalRequest global;
    CString strFile;           // FILE; empty: the Export To File dialog asks
    bool bTableGiven = false;  // --table
    bool bAddress = true;
    bool bTypeGiven = false;  // --type
    int nFormat = -1;
    bool bFieldsGiven = false;  // --fields
    CString strFields;
    bool bSelectedGiven = false;  // --selected (checked with the records)
    CString strSelected;
    bool bCategoryGiven = false;  // --category
    CString strCategory;
    bool bVCardGiven = false;    // --vcard
    int nVCardVersion = 30;      // VCardVersion30 or VCardVersion40
    bool bCharSetGiven = false;  // --charset
    bool bUtf8 = false;          // the file's bytes are UTF-8
    // The set the host's text is converted into: empty for none (the text as
    // it is stored), else a name ICU knows ("UTF-8", "windows-1252").
    CString strCharSetName;
    bool bByteOrderMark = false;  // --bom
    bool bHeader = false;         // --header
    CServerRequest server;
};

struct CListRequest {
    CGlobalRequest global;
    bool bAddress = true;  // --table
    bool bTsv = false;     // --tsv
};

// check and imports take only the options of every command.
struct CSessionRequest {
    CGlobalRequest global;
};

struct CUndoRequest {
    CGlobalRequest global;
    long long nId = 0;  // ID; 0: the last import
};

enum ConfigAction : int { ConfigList, ConfigGet, ConfigSet };

struct CConfigRequest {
    CGlobalRequest global;
    ConfigAction nAction = ConfigList;  // list (the default), get or set
    CString strKey;                     // get, set: the setting's name (not yet looked up)
    CString strValue;                   // set: the value (not yet checked)
};

BOOL BuildGlobalRequest(const CCommandLine& line, CGlobalRequest& request, CString& strError);
BOOL BuildTypesRequest(const CCommandLine& line, CTypesRequest& request, CString& strError);
BOOL BuildImportRequest(const CCommandLine& line, CImportRequest& request, CString& strError);
BOOL BuildExportRequest(const CCommandLine& line, CExportRequest& request, CString& strError);
BOOL BuildListRequest(const CCommandLine& line, CListRequest& request, CString& strError);
BOOL BuildSessionRequest(const CCommandLine& line, CSessionRequest& request, CString& strError);
BOOL BuildUndoRequest(const CCommandLine& line, CUndoRequest& request, CString& strError);
BOOL BuildConfigRequest(const CCommandLine& line, CConfigRequest& request, CString& strError);

// The --order text, checked strictly: one COLUMN,SKIP item per field,
// columns distinct and in range, skip flags 0 or 1. The saved-order reader
// is lenient with what it finds in the settings; a command line is refused
// instead, so that a typing mistake does not import into the wrong fields.
// Returns TRUE, or FALSE with the reason in strError.
BOOL CheckOrderSyntax(const CString& strOrder, CString& strError);
