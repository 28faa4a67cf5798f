// The ferry command: reads the command line by the option table
// (app/cli/), answers --help and --version, and runs the command it names
// with its request; the exit status is the command's.

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/LanguageSetting.h"
#include "app/cli/CommandLine.h"
#include "app/cli/Requests.h"
#include "app/desktop/Desktop.h"
#include "app/terminal/Progress.h"
#include "platform/base/CodePage.h"

// The build sets the version (cmake/Install.cmake).
#ifndef FERRY_VERSION
#define FERRY_VERSION "unknown"
#endif

namespace {

// Builds the command's request from the line and runs it; a request that
// cannot be built is a wrong command line.
template <class TRequest, BOOL (*Build)(const CCommandLine&, TRequest&, CString&),
          int (*Run)(const TRequest&)>
int BuildAndRun(const CCommandLine& line) {
    TRequest request;
    CString strError;
    if (!Build(line, request, strError)) {
        ReportError(strError);
        return ExitUsage;
    }
    return Run(request);
}

struct CRunRow {
    CommandId nId;
    int (*pfnRun)(const CCommandLine& line);
};

const CRunRow s_runs[] = {
    {CmdTypes, &BuildAndRun<CTypesRequest, BuildTypesRequest, RunTypes>},
    {CmdImport, &BuildAndRun<CImportRequest, BuildImportRequest, RunImport>},
    {CmdExport, &BuildAndRun<CExportRequest, BuildExportRequest, RunExport>},
    {CmdList, &BuildAndRun<CListRequest, BuildListRequest, RunList>},
    {CmdCheck, &BuildAndRun<CSessionRequest, BuildSessionRequest, RunCheck>},
    {CmdImports, &BuildAndRun<CSessionRequest, BuildSessionRequest, RunImports>},
    {CmdUndo, &BuildAndRun<CUndoRequest, BuildUndoRequest, RunUndo>},
    {CmdConfig, &BuildAndRun<CConfigRequest, BuildConfigRequest, RunConfig>},
    {CmdGui, &BuildAndRun<CSessionRequest, BuildSessionRequest, RunGui>},
};

// On the desktop a file dialog asks for the file the command line leaves out.
bool CanAskForFile(const CCommandLine& line) {
    CGlobalRequest global;
    global.bGui = line.HasFlag("--gui");
    global.bNoGui = line.HasFlag("--no-gui");
    return CDesktop::IsWanted(global);
}

int Dispatch(const CCommandLine& line) {
    for (const CRunRow& row : s_runs) {
        if (row.nId == line.pCommand->nId) {
            return row.pfnRun(line);
        }
    }
    ReportError("the command has no way to run");  // a row missing above
    return ExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    // Only the character type follows the user's locale (to print stored
    // text in the terminal's character set); numbers stay in the C locale.
    setlocale(LC_CTYPE, "");
    // The host's text is UTF-8 unless FERRY_ANSI_CODEPAGE names another page.
    SetDefaultAnsiCodePage(65001);

    const std::vector<std::string> words(argv + 1, argv + argc);
    CCommandLine line;
    CString strError;
    switch (ParseCommandLine(words, line, strError, &CanAskForFile)) {
        case ParseWrong:
            ReportError(strError);
            return ExitUsage;
        case ParseVersion:
            fputs("ferry " FERRY_VERSION "\n", stdout);
            return ExitOK;
        case ParseHelp:
            fputs(line.pCommand != nullptr ? CommandHelp(*line.pCommand) : GlobalHelp(), stdout);
            return ExitOK;
        case ParseNoCommand:
            // On a desktop, ferry alone opens the main window.
            if (CanAskForFile(line)) {
                line.pCommand = FindCommand("gui");
                break;
            }
            fputs(GlobalHelp(), stderr);
            return ExitUsage;
        case ParseRun:
            break;
    }
    OutputOptions().bQuiet = line.HasFlag("--quiet");
    OutputOptions().bProgress = line.HasFlag("--progress");
    // A language library that was found and could not be used is named
    // before the command runs; one named by the setting is checked when the
    // command opens its database.
    ReportLanguageLibraryProblem();
    return Dispatch(line);
}
