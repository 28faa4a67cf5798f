/*
 * Checks what an import is given, saves and logs what it added, and words the messages about both.
 * The checks and TableFullAdvice hand their text back to the caller, while the report and print
 * functions write it out themselves. LogImport must run before SaveImport, because it only
 * arranges for the session's next save to be logged. The dry-run listing reads records still held
 * by the session, through one template used for both addresses and memos.
 */
#include "app/ImportSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/ConfigCommand.h"
#include "app/HostSession.h"
#include "app/terminal/Progress.h"
#include "app/terminal/TerminalText.h"
#include "host/Iterators.h"
#include "host/RecTable.h"
#include "import/GetImportFields.h"
#include "import/RecordKinds.h"

// Looks the file up by name without opening it, so the later open can still fail and needs its own
// check. stat follows symbolic links, so a link to a regular file passes.
BOOL CheckReadableFile(const CString& strPath, const char* pszWhat, CString& strError) {
    struct stat st;
    if (stat(strPath, &st) != 0) {
        strError.Format("cannot open the %s %s: %s", pszWhat, strPath.GetString(), strerror(errno));
        return FALSE;
    }
    // Directories, pipes and devices stop here; opening a pipe, for one, could block until
    // something writes to it.
    if (!S_ISREG(st.st_mode)) {
        strError.Format("the %s %s is not a regular file", pszWhat, strPath.GetString());
        return FALSE;
    }
    if (access(strPath, R_OK) != 0) {
        strError.Format("cannot read the %s %s: %s", pszWhat, strPath.GetString(), strerror(errno));
        return FALSE;
    }
    return TRUE;
}

// Only the verb is matched to nAdded, so pszNoun must already be singular or plural to suit. With
// nAdded 1 the text has "added before it is saved", with 12 "added before it are saved".
CString TableFullAdvice(const char* pszTable, int nLimit, int nAdded, const char* pszNoun) {
    CString strAdded;
    if (nAdded == 0) {
        strAdded = "nothing was added";
    } else {
        strAdded.Format("the %d %s added before it %s saved", nAdded, pszNoun,
                        nAdded == 1 ? "is" : "are");
    }
    CString strAdvice;
    strAdvice.Format(
        "the import stopped early: the %s table is full at its limit of %d records; %s. To "
        "import more, raise the limit with 'ferry config set %s NUMBER' (-1 for no limit)",
        pszTable, nLimit, strAdded.GetString(), kConfigMaxRecordsKey);
    // A saved import is in the import log, so undo can take it back.
    if (nAdded > 0) {
        // These pieces carry on the sentence that ends in "(-1 for no limit)". With nAdded 0 there
        // is no import to undo, so the advice stops there.
        strAdvice += ", remove this import with 'ferry undo'";
        strAdvice += " and import the file again";
    }
    return strAdvice;
}

// The three tests are independent, so one file can give several notices; each Format replaces the
// text of the one before.
void ReportSourceRepairs(const CGetImportFields& engine, const CString& strFile) {
    CString strNotice;
    if (engine.HasSourceOddByte()) {
        strNotice.Format(
            "%s ends in an odd byte, half a UTF-16 character (the file may be cut short): it "
            "was left out",
            strFile.GetString());
        ReportNotice(strNotice);
    }
    // A record number of 0 means that no quote was left open; the column and byte count are read
    // only when there is one.
    if (engine.GetUnclosedQuoteRecord() > 0) {
        strNotice.Format(
            "%s: the quote that opens column %d of record %d is never closed, so that value "
            "holds the rest of the file (%d bytes)",
            strFile.GetString(), engine.GetUnclosedQuoteColumn(), engine.GetUnclosedQuoteRecord(),
            engine.GetUnclosedQuoteBytes());
        ReportNotice(strNotice);
    }
    if (engine.GetSourceUnpaired() > 0) {
        strNotice.Format("%s holds %d unpaired UTF-16 surrogate%s, each read as U+FFFD",
                         strFile.GetString(), engine.GetSourceUnpaired(),
                         engine.GetSourceUnpaired() == 1 ? "" : "s");
        ReportNotice(strNotice);
    }
}

// nCategory is set to kAllCategories before the lookup and keeps that value when the name is not
// found, so callers must go by the return value and not by nCategory.
BOOL FindImportCategory(const CString& strCategory, CBaseTable& table, const char* pszTable,
                        int& nCategory, CString& strError) {
    nCategory = kAllCategories;
    // The word is taken before the lookup, so a category that is itself named "all" cannot be
    // chosen by name.
    if (strCategory == "all") {
        return TRUE;
    }
    CCategory* pCategory = nullptr;
    if (table.GetCategoryManager()->FindName(strCategory, pCategory) != CatOK ||
        pCategory == nullptr) {
        strError.Format("the %s table has no category '%s'", pszTable, strCategory.GetString());
        return FALSE;
    }
    nCategory = pCategory->GetIndex();
    return TRUE;
}

// Each failure returns before anything is printed, so the count on stdout appears only for records
// that were saved.
int SaveImport(CHostSession& session, bool bAddress, int nAdded, const CString& strAfter) {
    // A stored record that could not be read (a damaged page) leaves the
    // duplicate check and the table's state unsure: nothing is saved.
    if (const int nReads = session.CheckReads(); nReads != ExitOK) {
        return nReads;
    }
    const int nSave = session.Save();
    if (nSave != ExitOK) {
        return nSave;
    }
    // With --quiet strAfter is dropped together with the count.
    if (!OutputOptions().bQuiet) {
        PrintResult("%d %s added to the %s table.\n", nAdded, CountedNoun(bAddress, nAdded),
                    bAddress ? AddressKind::kName : MemoKind::kName);
        // The text goes in as an argument and not as the format, so a percent sign in it is
        // printed as it stands.
        PrintResult("%s", strAfter.GetString());
        fflush(stdout);
    }
    return ExitOK;
}

void LogImport(CHostSession& session, const CString& strFile, bool bAddress) {
    // The log names the file by its full path, wherever the command ran.
    char* pszReal = realpath(strFile, nullptr);
    // realpath gives null when the path cannot be resolved, and the name is then logged as the
    // user gave it. The CString holds its own copy, so the buffer can be freed after the call.
    session.GetStore().LogNextSaveAsImport(pszReal != nullptr ? CString(pszReal) : strFile,
                                           bAddress);
    free(pszReal);
}

namespace {

// Walks the kind's field table, so the lines come in that table's order. Fields that end up empty
// are left out: a record that is not private and has no category shows neither line.
template <class TKind>
void PrintRecord(const typename TKind::Data& data, typename TKind::Table& table, int nShown) {
    printf("  Record %d:\n", nShown);
    for (const auto& field : TKind::kFields) {
        CString strValue;
        if (field.kind == FieldPrivate) {
            strValue = data.m_bPrivate ? "1" : "";
        } else if (field.kind == FieldCategory) {
            CCategory* pCategory = nullptr;
            // Id 0 is not looked up, and an id the manager does not know leaves the value empty
            // instead of failing.
            if (data.m_nCategoryId != 0 &&
                table.GetCategoryManager()->FindIndex(data.m_nCategoryId, pCategory) == CatOK &&
                pCategory != nullptr) {
                strValue = pCategory->GetName();
            }
        } else if (const CString* pText = TKind::Text(data, field)) {
            strValue = *pText;
        }
        if (!strValue.IsEmpty()) {
            printf("    %s: %s\n", field.heading, AnsiToTerminal(OneLine(strValue)).GetString());
        }
    }
}

// The records a dry run kept (the first ones made), then those the table
// holds.
template <class TKind>
void PrintFirstRecordsOf(typename TKind::Table& table,
                         const std::vector<typename TKind::Data>& kept, int nMax) {
    // One counter runs through both loops, so the numbering goes on and nMax limits the sum. With
    // nMax 5 and 2 kept records, the table supplies records 3 to 5.
    int nShown = 0;
    for (const auto& data : kept) {
        if (nShown < nMax) {
            PrintRecord<TKind>(data, table, ++nShown);
        }
    }
    typename TKind::Record record(&table, 1);
    typename TKind::Iterator iterator(&table);
    // The iterator returns 0 for a record found; any other value ends the walk.
    for (int nFound = iterator.FindFirst(record, 1); nFound == 0 && nShown < nMax;
         nFound = iterator.FindNext(record, 1)) {
        const auto* pData = record.GetData();
        // Records without m_bAdded are passed over, so that the preview shows what the import made
        // and not what the table already held.
        if (pData != nullptr && pData->m_bAdded) {
            PrintRecord<TKind>(*pData, table, ++nShown);
        }
    }
}

}  // namespace

// The table and the kept records must be of the same kind, so bAddress picks both together with
// the template's kind.
void PrintFirstRecords(CHostSession& session, bool bAddress, int nMax) {
    printf("First records as they would be stored:\n");
    if (bAddress) {
        PrintFirstRecordsOf<AddressKind>(session.GetAddressTable(), session.KeptAddressRecords(),
                                         nMax);
    } else {
        PrintFirstRecordsOf<MemoKind>(session.GetMemoTable(), session.KeptMemoRecords(), nMax);
    }
}

void PrintDryRunEnd(bool bAddress, int nAdded) {
    PrintResult("Dry run: the import would add %d %s to the %s table; nothing was saved.\n", nAdded,
                CountedNoun(bAddress, nAdded), bAddress ? AddressKind::kName : MemoKind::kName);
    fflush(stdout);
}

// bYes is tested first and wins if both flags are set.
CTerminalUi::Answer AnswerFromRequest(const CImportRequest& request) {
    return request.bYes  ? CTerminalUi::AnswerYes
           : request.bNo ? CTerminalUi::AnswerNo
                         : CTerminalUi::AskUser;
}
