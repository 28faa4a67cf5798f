// The LDIF side of the import and export commands: "ferry import FILE.ldif"
// (or --type ldif) and "ferry export FILE.ldif" (or --type ldif). RunImport
// and RunExport hand the job over when the Is... test says the file is
// LDIF; the rest of the command line is checked here. One thread.
#pragma once

#include "app/Commands.h"

// True when the import command's file is LDIF: --type ldif, or no --type
// and no template and the extension .ldif (or .ldi).
bool IsLdifImport(const CImportRequest& request);
// Runs the LDIF import with the terminal interface that the caller
// installed (borrowed); returns the exit status, as RunImport does.
class CTerminalUi;
int RunLdifImport(const CImportRequest& request, CTerminalUi& ui);

// True when the export command is to write LDIF: --type ldif, or no --type
// and the extension .ldif (or .ldi), even with --vcard (which is then
// refused).
bool IsLdifExport(const CExportRequest& request);
// Runs the LDIF export; returns the exit status, as RunExport does.
int RunLdifExport(const CExportRequest& request);
