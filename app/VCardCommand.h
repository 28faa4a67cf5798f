// The vCard side of the import and export commands: "ferry import FILE.vcf"
// (or --type vcard) and "ferry export FILE.vcf" (or --type vcard, --vcard
// 3.0|4.0). RunImport and RunExport hand the job over when the Is... test
// says the file is a vCard; the rest of the command line is checked here.
// One thread.
#pragma once

#include "app/Commands.h"

// True when the import command's file is a vCard: --type vcard, or no
// --type and no template and the address catalogue's vCard type by the
// file's extension.
bool IsVCardImport(const CImportRequest& request);
// Runs the vCard import; returns the exit status, as RunImport does. The
// second form borrows the terminal interface that the caller installed
// before its desktop (whose message boxes then stay in charge).
int RunVCardImport(const CImportRequest& request);
class CTerminalUi;
int RunVCardImport(const CImportRequest& request, CTerminalUi& ui);

// True when the export command is to write a vCard: --type vcard, --vcard,
// or no --type and the extension .vcf.
bool IsVCardExport(const CExportRequest& request);
// Runs the vCard export; returns the exit status, as RunExport does.
int RunVCardExport(const CExportRequest& request);
