// The commands of ferry: types, import, export, list, check, imports, undo,
// config and gui, each run with its request (app/cli/Requests.h).
//
// Main.cpp parses the command line, builds the request and calls one Run
// function; each returns the process's exit status and has written its
// one-line reason to stderr when it fails. Results go to stdout, messages of
// the module, notices and progress to stderr (app/terminal/Progress.h); --quiet
// leaves errors only. One thread.
#pragma once

#include "app/CommandSupport.h"
#include "app/cli/Requests.h"

int RunTypes(const CTypesRequest& request);      // TypesCommand.cpp
int RunImport(const CImportRequest& request);    // ImportCommand.cpp
int RunExport(const CExportRequest& request);    // ExportCommand.cpp
int RunList(const CListRequest& request);        // ListCommand.cpp
int RunCheck(const CSessionRequest& request);    // CheckCommand.cpp
int RunImports(const CSessionRequest& request);  // UndoCommand.cpp
int RunUndo(const CUndoRequest& request);        // UndoCommand.cpp
int RunConfig(const CConfigRequest& request);    // ConfigCommand.cpp
int RunGui(const CSessionRequest& request);      // GuiCommand.cpp
