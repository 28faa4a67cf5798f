// The import log's commands: "ferry imports" lists the imports, "ferry undo
// [ID]" takes the last one (or the given one) back while its records are
// unchanged.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/Commands.h"
#include "app/HostSession.h"
#include "app/terminal/Progress.h"
#include "app/terminal/TerminalText.h"

namespace {

// Gives the noun for a count in the undo message; a table other than "memo" counts in records.
// Just 1 takes the singular, so 0 reads "0 records".
const char* Nouns(const CString& strTable, int nCount) {
    if (strTable == "memo") {
        return nCount == 1 ? "memo" : "memos";
    }
    return nCount == 1 ? "record" : "records";
}

}  // namespace

int RunImports(const CSessionRequest& request) {
    CHostSession session;
    const int nOpen = session.Open(request.global, false);
    if (nOpen != ExitOK) {
        return nOpen;
    }
    std::vector<CStore::CImportEntry> entries;
    CString strError;
    if (session.GetStore().ListImports(entries, strError) != StoreOK) {
        ReportError(strError);
        return ExitFailed;
    }
    if (entries.empty()) {
        printf("No imports yet.\n");
        return ExitOK;
    }
    printf("Id  Imported (UTC)       Table    Added  File\n");
    for (const CStore::CImportEntry& entry : entries) {
        CString strAdded;
        strAdded.Format("%d", entry.nRecords);
        // The strings built inside this call are temporaries; they live until the whole statement
        // ends, so their GetString() pointers hold while printf reads them.
        printf("%-3lld %-20s %-8s %5s  %s%s\n", entry.nId, entry.strTime.GetString(),
               entry.strTable.GetString(), strAdded.GetString(),
               FileNameToTerminal(entry.strFile).GetString(),
               entry.strUndone.IsEmpty() ? "" : (" (undone " + entry.strUndone + ")").GetString());
    }
    return fflush(stdout) == 0 ? ExitOK : ExitFailed;
}

int RunUndo(const CUndoRequest& request) {
    CHostSession session;
    const int nOpen = session.Open(request.global, true);
    if (nOpen != ExitOK) {
        return nOpen;
    }
    CStore::CImportEntry entry;
    CString strError;
    // UndoImport fills entry with the import it took back, and the message below is made from it.
    if (session.GetStore().UndoImport(request.nId, entry, strError) != StoreOK) {
        ReportError(strError);
        return ExitFailed;
    }
    if (!OutputOptions().bQuiet) {
        CString strMerged;
        // With nMerged 1 this adds ", 1 given back its values before it"; with 2 it says "their".
        // With 0 the part stays out.
        if (entry.nMerged > 0) {
            strMerged.Format(", %d given back %s values before it", entry.nMerged,
                             entry.nMerged == 1 ? "its" : "their");
        }
        for (size_t i = 0; i < entry.removedCategories.size(); ++i) {
            // The first category brings the lead-in, singular or plural, and later ones a comma:
            // two named A and B give ", and the categories A, B".
            strMerged += i > 0                                 ? ", "
                         : entry.removedCategories.size() == 1 ? ", and the category "
                                                               : ", and the categories ";
            strMerged += entry.removedCategories[i];
        }
        printf("Import %lld undone: %d %s removed from the %s table%s (%s, imported %s UTC).\n",
               entry.nId, entry.nRecords, Nouns(entry.strTable, entry.nRecords),
               entry.strTable.GetString(), strMerged.GetString(),
               FileNameToTerminal(entry.strFile).GetString(), entry.strTime.GetString());
    }
    // The undo is already done by now. ExitFailed here means that the message could not be
    // written, not that the records are still in the table.
    return fflush(stdout) == 0 ? ExitOK : ExitFailed;
}
