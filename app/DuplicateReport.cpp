/*
 * Turns the duplicates an import found into text and prints them. PrintDuplicateReport first
 * decides whether to say anything, then takes the sentence with the count from DuplicateSummary
 * and the detail from DuplicateLines, passing both the same bPreview so their wording agrees. The
 * two builders only read the findings and return strings; output happens in the printing function
 * alone.
 */
#include "app/DuplicateReport.h"

#include <cstdint>
#include <cstdio>
#include <set>

#include "app/Commands.h"
#include "app/terminal/Progress.h"
#include "app/terminal/TerminalText.h"

CString DuplicateSummary(const CImportDuplicates& dups, bool bPreview) {
    const int nFound = dups.GetFoundCount();
    if (nFound == 0) {
        return "No duplicates found.";
    }
    const char* pszWould = bPreview ? "would be " : "";
    CString strSummary;
    strSummary.Format("%d duplicate%s found", nFound, nFound == 1 ? "" : "s");
    CString strWhat;
    // The wording follows the policy of the whole import, while DuplicateLines goes by the outcome
    // of each finding.
    switch (dups.GetPolicy()) {
        case DupAdd:
            strWhat.Format(": %sadded all the same (--duplicates skip or merge would not add %s).",
                           pszWould, nFound == 1 ? "it" : "them");
            break;
        case DupSkip:
            strWhat.Format(": %sskipped.", pszWould);
            break;
        case DupMerge: {
            // Several records of the file can match one existing record, so ids go into a set
            // while values are summed: two findings that bring 2 and 1 values to record 17 read "1
            // record gained 3 values".
            std::set<long> changed;
            int nValues = 0;
            for (const CDuplicateFound& found : dups.GetFound()) {
                if (!found.m_changes.empty()) {
                    changed.insert(found.m_nExistingId);
                    nValues += static_cast<int>(found.m_changes.size());
                }
            }
            if (changed.empty()) {
                strWhat.Format(": %smerged; the records there lack nothing they bring.", pszWould);
            } else {
                strWhat.Format(": %smerged; %d record%s %s %d value%s.", pszWould,
                               static_cast<int>(changed.size()), changed.size() == 1 ? "" : "s",
                               bPreview ? "would gain" : "gained", nValues,
                               nValues == 1 ? "" : "s");
            }
            break;
        }
    }
    return strSummary + strWhat;
}

std::vector<CString> DuplicateLines(const CImportDuplicates& dups, bool bPreview) {
    std::vector<CString> lines;
    for (const CDuplicateFound& found : dups.GetFound()) {
        CString strLine;
        strLine.Format("record %d of the file is %srecord %ld (%s): ", found.m_nIncoming,
                       found.m_bInFile ? "the new " : "", found.m_nExistingId,
                       found.m_strExisting.GetString());
        switch (found.m_nOutcome) {
            case DupNew:
            case DupTableFull:
            case DupAddedAgain:
                strLine += bPreview ? "would be added all the same" : "added all the same";
                break;
            case DupSkipped:
                strLine += bPreview ? "would be skipped" : "skipped";
                break;
            case DupMerged:
                if (found.m_changes.empty()) {
                    strLine += bPreview ? "merge would add nothing" : "merged, nothing new";
                } else {
                    strLine += bPreview ? "merge would add " : "merged: ";
                    const std::vector<CString> changes = dups.DescribeChanges(found);
                    for (size_t i = 0; i < changes.size(); ++i) {
                        if (i > 0) {
                            strLine += ", ";
                        }
                        strLine += changes[i];
                    }
                }
                break;
        }
        // Added whatever the outcome, so the result keeps one line per finding and the caller can
        // count those it leaves out.
        lines.push_back(strLine);
    }
    return lines;
}

void PrintDuplicateReport(const CImportDuplicates& dups, bool bAsked, bool bPreview) {
    // SIZE_MAX lifts the limit for a preview. Otherwise 13 duplicates print ten lines and then
    // "and 3 more".
    const size_t kShown = bPreview ? SIZE_MAX : 10;
    // A preview overrides only the quiet option: with nothing asked and nothing found it prints
    // nothing either.
    if ((OutputOptions().bQuiet && !bPreview) || (!bAsked && dups.GetFoundCount() == 0)) {
        return;
    }
    PrintResult("%s\n", DuplicateSummary(dups, bPreview).GetString());
    const std::vector<CString> lines = DuplicateLines(dups, bPreview);
    for (size_t i = 0; i < lines.size() && i < kShown; ++i) {
        // The terminal gets the line converted by AnsiToTerminal; the listener gets it
        // unconverted, with the same indent.
        printf("  %s\n", AnsiToTerminal(lines[i]).GetString());
        TellReportListener(IReportListener::ReportedResult, "  " + lines[i]);
    }
    if (lines.size() > kShown) {
        PrintResult("  and %d more\n", static_cast<int>(lines.size() - kShown));
    }
    fflush(stdout);
}
