// The import command: everything the host does around the Specify Import
// Fields dialog: it tells the file's type, checks what the command line asks
// for before anything is opened, constructs the dialog on the tables loaded
// from the database and runs it with this command as its user (the dialog's
// own controls arrange, tick, choose the character set and press OK; see
// ImportDialogInput.h), then saves the result in one transaction.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Commands.h"
#include "app/ConfigCommand.h"
#include "app/DuplicateReport.h"
#include "app/HostSession.h"
#include "app/ImportDialogInput.h"
#include "app/ImportSupport.h"
#include "app/TypeResolution.h"
#include "app/VCardCommand.h"
#include "app/desktop/Desktop.h"
#include "app/terminal/Progress.h"
#include "app/terminal/TerminalText.h"
#include "app/terminal/TerminalUi.h"
#include "catalogue/FileTypes.h"
#include "host/RecTable.h"
#include "import/ColumnNames.h"
#include "import/GetImportFields.h"
#include "import/RecordColumns.h"
#include "import/RecordKinds.h"
#include "import/SeparatorDetection.h"
#include "importui/FieldOrder.h"
#include "importui/FieldPlacement.h"
#include "importui/ImpFlds.h"
#include "module/ModuleEntry.h"
#include "platform/base/CodePage.h"
#include "platform/base/TextStream.h"
#include "platform/ui/CFileDialog.h"
#include "resources/ResourceIds.h"
#include "textio/CharSet.h"

namespace {

// The bytes the text stream has read, as the reading phase of the job.
void OnReadProgress(void* pContext, long long nRead, long long nSize) {
    static_cast<IJobProgress*>(pContext)->OnProgress(JobReading, nRead, nSize);
}

// The --order items as rows for the dialog. An item that moves a field onto a
// column that no loaded record has is refused: the field would import empty
// values, and the order, saved, would empty it in every later import. A field
// left on its own column is not moved, so it passes whatever the file holds.
BOOL OrderFitsTheRecords(const std::vector<CString>& items, const CGetImportFields& engine,
                         const CString& strFile, std::vector<CFieldPlacementWish>& wishes,
                         CString& strError) {
    const int nWidest = engine.GetWidestRecord();
    for (size_t i = 0; i < items.size(); ++i) {
        int nColumn = 0;
        int nSkip = 0;
        ParseFieldOrderItem(items[i], nColumn, nSkip);  // checked by CheckOrderSyntax
        const int nField = static_cast<int>(i);
        if (nColumn != nField && nColumn >= nWidest) {
            const ImportFlds* pField = engine.GetField(nField);
            strError.Format(
                "bad --order: item %d puts the field '%s' on column %d, but no record of %s "
                "has more than %d column%s",
                nField + 1, pField != nullptr ? pField->m_strLabel.GetString() : "", nColumn,
                strFile.GetString(), nWidest, nWidest == 1 ? "" : "s");
            return FALSE;
        }
        wishes.push_back({nField, nColumn, nSkip});
    }
    return TRUE;
}

// The separator the file was read with: said when it is not the type's own
// or was given, and always in a preview.
void ReportSeparator(const CGetImportFields& engine, bool bAlways) {
    if (engine.m_nFormat != FmtCSV && engine.m_nFormat != FmtTSV) {
        return;
    }
    const char chTypeOwn = engine.m_nFormat == FmtCSV ? ',' : '\t';
    const char chUsed = engine.m_chSeparator != 0 ? engine.m_chSeparator : chTypeOwn;
    if (!bAlways && chUsed == chTypeOwn && engine.m_nSeparatorSource != SeparatorForced) {
        return;
    }
    const char* pszName = SeparatorName(chUsed);
    printf("Separator: %s (%s).\n", pszName != nullptr ? pszName : "?",
           engine.m_nSeparatorSource == SeparatorForced     ? "--separator"
           : engine.m_nSeparatorSource == SeparatorDetected ? "found in the file"
                                                            : "the file type's");
}

// The character set found in a file that is not UTF-8, and how sure; said
// whenever one was found, as the user may know better (--charset).
void ReportCharSet(const CImpFlds& dialog, bool bGiven) {
    const CGetImportFields& engine = *dialog.GetImportFields();
    if (engine.GetSourceCharSet() != CharSetNamed || engine.GetSourceConfidence() <= 0) {
        return;
    }
    const CString& strFound = engine.GetSourceCharSetName();  // an ASCII name
    if (!bGiven) {
        printf("Character set: %s (found in the file, %d%% sure).\n", strFound.GetString(),
               engine.GetSourceConfidence());
    } else {
        printf("Character set: as --charset says; the file looks like %s (%d%% sure).\n",
               strFound.GetString(), engine.GetSourceConfidence());
    }
}

// The header-row choice, said on every import of a delimited file.
void ReportHeaderChoice(const CImpFlds& dialog, int nHeader) {
    const CGetImportFields& engine = *dialog.GetImportFields();
    if (engine.m_nFormat != FmtCSV && engine.m_nFormat != FmtTSV) {
        return;
    }
    if (dialog.HasHeaderRow()) {
        printf("The first record holds column names (%s); it is not imported.\n",
               nHeader == 1 ? "--header yes" : "found in the file");
    } else if (engine.IsHeaderDetected()) {
        printf("The first record looks like column names but is imported (--header no).\n");
    }
}

CString FieldLabel(const CGetImportFields& engine, int nField) {
    const ImportFlds* pField = engine.GetField(nField);
    CString strLabel = pField != nullptr ? pField->m_strLabel : CString();
    if (strLabel.IsEmpty()) {
        strLabel.Format("field %d", nField + 1);
    }
    return AnsiToTerminal(strLabel);
}

// "column 3 \"Notes\"" for a value's column ("column 3" without a header
// row), "" when it has none.
CString ColumnText(const CGetImportFields& engine, int nColumn) {
    if (nColumn < 0) {
        return CString();
    }
    CString strText;
    const CStringArray* pHeader = engine.GetHeaderRow();
    if (pHeader != nullptr && nColumn < pHeader->GetSize()) {
        const CString strRaw = OneLine(pHeader->GetAt(nColumn));
        strText.Format("column %d \"%s\"", nColumn + 1,
                       (engine.GetSourceCharSet() == CharSetUTF8 ? strRaw : AnsiToTerminal(strRaw))
                           .GetString());
    } else {
        strText.Format("column %d", nColumn + 1);
    }
    return strText;
}

// What the write cut and which values had characters the code page lacks,
// as lines to print ("" when nothing).
CString ValueChangesText(const CGetImportFields& engine, const CImportOutcome& outcome,
                         int nCharSet) {
    CString strText;
    CString strLine;
    if (outcome.m_nCut > 0) {
        strLine.Format("%d %s cut to %s field's length%s\n", outcome.m_nCut,
                       outcome.m_nCut == 1 ? "value was" : "values were",
                       outcome.m_nCut == 1 ? "its" : "their",
                       outcome.m_cutValues.empty() ? "." : ":");
        strText += strLine;
        for (const CCutValue& cut : outcome.m_cutValues) {
            const CString strColumn = ColumnText(engine, cut.nColumn);
            strLine.Format("  record %d, %s%s%s: %d bytes kept of %d\n", cut.nRecord,
                           strColumn.GetString(), strColumn.IsEmpty() ? "" : " -> ",
                           FieldLabel(engine, cut.nField).GetString(), cut.nTo, cut.nFrom);
            strText += strLine;
        }
    }
    if (outcome.m_nNoteLeftOut > 0) {
        strLine.Format(
            "%d %s of columns no field takes did not fit into the note (%d bytes) and %s left "
            "out%s\n",
            outcome.m_nNoteLeftOut, outcome.m_nNoteLeftOut == 1 ? "value" : "values",
            AddressKind::kFields[FieldNamed<AddressKind>("Note").position].maxLength,
            outcome.m_nNoteLeftOut == 1 ? "was" : "were",
            outcome.m_noteLeftOut.empty() ? "." : ":");
        strText += strLine;
        for (const CNoteLeftOut& left : outcome.m_noteLeftOut) {
            strLine.Format("  record %d, %s\n", left.nRecord,
                           ColumnText(engine, left.nColumn).GetString());
            strText += strLine;
        }
    }
    if (outcome.m_nChanged == 0) {
        return strText;
    }
    if (nCharSet == CharSetUTF8 && IsUtf8AnsiPage()) {
        // Nothing is lacking under UTF-8: these bytes were no UTF-8 at all.
        strLine.Format("%d %s not valid UTF-8; each stray byte was read as Windows-1252%s\n",
                       outcome.m_nChanged, outcome.m_nChanged == 1 ? "value was" : "values were",
                       outcome.m_changedValues.empty() ? "." : ":");
    } else {
        strLine.Format(
            "%d %s characters that the code page lacks, replaced by the closest ones or "
            "'?'%s\n",
            outcome.m_nChanged, outcome.m_nChanged == 1 ? "value had" : "values had",
            outcome.m_changedValues.empty() ? "." : ":");
    }
    strText += strLine;
    for (const CChangedValue& change : outcome.m_changedValues) {
        // The file's text is shown as it came, the stored one through the page.
        // (Under UTF-8 through the page too, which shows a stray byte as '?'.)
        const CString strFrom = engine.GetSourceCharSet() == CharSetUTF8 && !IsUtf8AnsiPage()
                                    ? OneLine(change.strFrom)
                                    : AnsiToTerminal(OneLine(change.strFrom));
        strLine.Format("  record %d, %s: \"%s\" stored as \"%s\"\n", change.nRecord,
                       FieldLabel(engine, change.nField).GetString(), strFrom.GetString(),
                       AnsiToTerminal(OneLine(change.strTo)).GetString());
        strText += strLine;
    }
    return strText;
}

// The preview of --dry-run: the matching of columns to fields, the first
// records as stored, and the counts.
void PrintPreview(const CImpFlds& dialog, CHostSession& session, bool bAddress) {
    const CGetImportFields& engine = *dialog.GetImportFields();
    const CImportOutcome& outcome = dialog.GetOutcome();
    // The arrangement as OK wrote it, column by column, whatever made it (the
    // names, a template, the saved order or --order).
    const CStringArray* pHeader = engine.GetHeaderRow();
    const int nColumns =
        std::max(pHeader != nullptr ? pHeader->GetSize() : 0, engine.GetWidestRecord());
    const bool bUtf8 = engine.GetSourceCharSet() == CharSetUTF8;
    printf("Columns:\n");
    for (int c = 0; c < nColumns; ++c) {
        CString strFields;
        for (int i = 0; i < engine.GetFieldCount(); ++i) {
            const ImportFlds* pField = engine.GetField(i);
            if (pField->m_nSkip != 1 && pField->m_nSortPosition == c) {
                strFields += strFields.IsEmpty() ? "" : ", ";
                strFields += FieldLabel(engine, i);
            }
        }
        CString strName;
        if (pHeader != nullptr && c < pHeader->GetSize()) {
            const CString strRaw = OneLine(pHeader->GetAt(c));
            CString strShown = strRaw;
            if (!bUtf8 || IsUtf8AnsiPage()) {
                // The file's bytes, read in the set the import used.
                ConvertFromCharSet(dialog.GetCharSet(), engine.GetSourceCharSetName(), strShown,
                                   nullptr);
                strShown = AnsiToTerminal(strShown);
            }
            strName.Format(" \"%s\"", strShown.GetString());
        }
        if (c == engine.m_names.nSplitNameColumn && engine.m_names.bKeepRest) {
            strFields += " (split into Last Name and First Name)";
        }
        if (strFields.IsEmpty()) {
            // Where the arrangement by names puts it record by record.
            strFields = DescribeUnplacedColumn(engine.m_names, c);
        }
        if (strFields.IsEmpty()) {
            const bool bKnown = pHeader != nullptr && c < pHeader->GetSize() &&
                                LookUpColumnName(pHeader->GetAt(c), bUtf8).nTarget != ColUnknown;
            CString strUnticked;
            for (int i = 0; i < engine.GetFieldCount(); ++i) {
                const ImportFlds* pField = engine.GetField(i);
                if (pField->m_nSkip == 1 && pField->m_nSortPosition == c) {
                    strUnticked += strUnticked.IsEmpty() ? "" : ", ";
                    strUnticked += FieldLabel(engine, i);
                }
            }
            if (bKnown) {
                strFields = "(left out: a known column no field takes)";
            } else if (!strUnticked.IsEmpty()) {
                strFields.Format("(left out: %s is unticked)", strUnticked.GetString());
            } else {
                strFields = "(left out)";
            }
        }
        printf("  column %d%s -> %s\n", c + 1, strName.GetString(), strFields.GetString());
    }
    CString strLeftOut;
    for (int i = 0; i < engine.GetFieldCount(); ++i) {
        if (engine.GetField(i)->m_nSkip == 1) {
            strLeftOut += strLeftOut.IsEmpty() ? "" : ", ";
            strLeftOut += FieldLabel(engine, i);
        }
    }
    if (!strLeftOut.IsEmpty()) {
        printf("Fields left out: %s\n", strLeftOut.GetString());
    }
    PrintFirstRecords(session, bAddress, 5);
    printf("Records in the file: %d%s\n", engine.GetRecordCount(),
           dialog.HasHeaderRow() ? ", and the header row, not imported" : "");
    printf("Values cut to their field's length: %d\n", outcome.m_nCut);
    printf("Values with changed characters: %d\n", outcome.m_nChanged);
    if (engine.m_names.bKeepRest) {
        printf("Values put into the note, labelled by their columns: %d\n", outcome.m_nNoteValues);
    }
    fputs(ValueChangesText(engine, outcome, dialog.GetCharSet()), stdout);
}

// The host's Import dialog (template 4030): the types of the catalogue that
// this host imports into the table, the file the person picks. Returns
// ExitOK with the path in strFile and the chosen type's format in nFormat,
// or ExitFailed when the dialog was cancelled.
int AskImportFile(const CImportRequest& request, CString& strFile, int& nFormat) {
    const int nMask = request.bAddress ? AppMaskAddress : AppMaskMemo;
    CAllTemplates catalogue(nMask);
    catalogue.ReadTemplates(CString(), CString(), ReadImportTypes);  // built-in: always TplOK
    CString strFilter;
    std::vector<int> formats;  // by the dialog's type row
    for (int i = 0;; ++i) {
        CFileTypes* pType = nullptr;
        if (catalogue.GetFileType(i, pType) != TplOK || pType == nullptr) {
            break;
        }
        // Types listed but not run here (archives, vCard) would only fail later.
        if (HostHandlesFormat(pType->Format(), nMask, false)) {
            strFilter += pType->GetDesc();
            formats.push_back(pType->Format());
        }
    }
    strFilter += "|";
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, strFilter,
                       nullptr);
    dialog.m_ofn.Flags &= ~OFN_EXPLORER;
    dialog.m_ofn.Flags |= OFN_ENABLETEMPLATE;
    dialog.m_ofn.hInstance = FerryGetResourceHandle();
    if (dialog.m_ofn.hInstance == nullptr) {
        dialog.m_ofn.hInstance = FerryGetEnglishResources();
    }
    dialog.m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_IMPORT_FILE);
    if (dialog.DoModal() != IDOK) {
        ReportError("the import was cancelled; nothing was imported");
        return ExitFailed;
    }
    strFile = dialog.GetPathName();
    const size_t nRow = dialog.m_ofn.nFilterIndex - 1;
    nFormat = nRow < formats.size() ? formats[nRow] : -1;
    return ExitOK;
}

}  // namespace

int RunImport(const CImportRequest& request) {
    if (IsVCardImport(request)) {
        if (request.strFile.IsEmpty()) {
            // The vCard import has no dialog to ask for the file with.
            ReportError("a vCard import needs FILE (see 'ferry import --help')");
            return ExitUsage;
        }
        return RunVCardImport(request);
    }
    CString strError;
    CTerminalUi ui(AnswerFromRequest(request));
    CDesktop desktop;
    if (const int nDesktop = desktop.Open(request.global); nDesktop != ExitOK) {
        return nDesktop;
    }
    CString strFile = request.strFile;
    int nAskedFormat = -1;  // the type chosen in the Import dialog
    if (strFile.IsEmpty()) {
        if (!desktop.IsActive()) {
            ReportError(
                "no FILE given, and no display to ask for one on (see 'ferry import --help')");
            return ExitUsage;
        }
        const int nAsked = AskImportFile(request, strFile, nAskedFormat);
        if (nAsked != ExitOK) {
            return nAsked;
        }
        if (nAskedFormat == FmtVCard) {
            // A vCard file chosen there is read without the fields dialog.
            CImportRequest withFile = request;
            withFile.strFile = strFile;
            return RunVCardImport(withFile);
        }
    }

    bool bAddress = request.bAddress;
    // Without --charset the dialog's own choice stands: ANSI, or UTF-8 for
    // a file that says so by its byte-order mark or its text.
    const int nCharSet = request.nCharSet;
    const int nHeader = request.nHeader;
    const bool bDryRun = request.bDryRun;
    const char chSeparator = request.chSeparator;  // 0: found in the file
    const DupPolicy nDuplicates = request.nDuplicates;
    const bool bDuplicatesGiven = request.bDuplicatesGiven;
    // Its form is checked with the request (CheckOrderSyntax).
    const bool bOrder = request.bOrderGiven;
    const CString strOrder = request.strOrder;

    if (!CheckReadableFile(strFile, "import file", strError)) {
        ReportError(strError);
        return ExitFailed;
    }
    const CString strTemplate = request.strTemplate;
    if (request.bTemplateGiven) {
        if (strTemplate.IsEmpty()) {
            ReportError("--template needs a file");
            return ExitUsage;
        }
        if (!CheckReadableFile(strTemplate, "template", strError)) {
            ReportError(strError);
            return ExitFailed;
        }
    }

    // The file's type: --type, else the template's header, else the
    // extension as the catalogue's types know it (TypeResolution.h).
    CTypeChoice choice;
    choice.bTableGiven = request.bTableGiven;
    choice.bAddress = bAddress;
    if (request.bTypeGiven) {
        choice.nFormat = request.nFormat;
    } else if (!strTemplate.IsEmpty()) {
        CFileTypes header;
        if (CAllTemplates::ReadTemplateHeader(strTemplate, header) != TplOK) {
            strError.Format("%s is not a template: its first line must begin with CSV, TSV or DBF",
                            strTemplate.GetString());
            ReportError(strError);
            return ExitFailed;
        }
        choice.nFormat = header.Format();
        if (choice.nFormat == FmtDBF) {
            strError.Format("the template %s is for dBase files, which ferry cannot import",
                            strTemplate.GetString());
            ReportError(strError);
            return ExitFailed;
        }
    } else if (nAskedFormat >= 0) {
        // The person chose the type with the file.
        choice.nFormat = nAskedFormat;
    }
    if (!ResolveFileType(strFile, false, choice, strError)) {
        ReportError(strError);
        return choice.nFormat == FmtText ? ExitUsage : ExitFailed;
    }
    bAddress = choice.bAddress;
    const int nFormat = choice.nFormat;
    const char* pszTable = bAddress ? AddressKind::kName : MemoKind::kName;
    if (!bAddress && nDuplicates != DupAdd) {
        // A memo names no person: there is nothing to compare it by.
        ReportError("--duplicates skip and merge are for the address table; memos are all added");
        return ExitUsage;
    }
    ReportNotice(choice.strNotice);

    CProgressBar bar;
    CHostSession session;
    session.GetStore().SetMemoryWhenMissing(bDryRun);
    const int nOpen = session.Open(request.global, true, &bar);
    if (nOpen != ExitOK) {
        return nOpen;
    }
    CBaseTable& table = session.GetTable(bAddress);

    int nCategory = kAllCategories;
    if (!FindImportCategory(request.strCategory, table, pszTable, nCategory, strError)) {
        ReportError(strError);
        return ExitUsage;  // a name the command line got wrong, as for export
    }

    ImpError nLoad = ImpOK;
    CString strTemplateArg = strTemplate;
    CString strFileArg = strFile;
    std::unique_ptr<CImpFlds> pDialog;
    struct stat stFile;
    bar.SetFileName(strFile);
    bar.OnProgress(JobReading, 0, stat(strFile, &stFile) == 0 ? stFile.st_size : 0);
    SetTextStreamReadProgress(&OnReadProgress, static_cast<IJobProgress*>(&bar));
    if (bAddress) {
        pDialog = std::make_unique<CImpFlds>(nullptr, nFormat, &strTemplateArg, &strFileArg,
                                             &session.GetAddressTable(), nCategory, nLoad);
    } else {
        pDialog = std::make_unique<CImpFlds>(nullptr, nFormat, &strTemplateArg, &strFileArg,
                                             &session.GetMemoTable(), nCategory, nLoad);
    }
    if (chSeparator != 0 && nLoad == ImpOK) {
        nLoad = pDialog->ReadWithSeparator(chSeparator);
    }
    SetTextStreamReadProgress(nullptr, nullptr);
    bar.OnPhaseEnd(JobReading);
    if (!pDialog->IsTemplateFileValid()) {
        strError.Format(
            "the template %s cannot be used: a mapping line does not begin with a "
            "row number, or the file cannot be read",
            strTemplate.GetString());
        ReportError(strError);
        return ExitFailed;
    }
    if (nLoad != ImpOK) {
        if (nLoad == ImpOpenFailed) {
            strError.Format("cannot read the import file %s", strFile.GetString());
        } else if (nLoad == ImpTooLarge) {
            strError.Format(
                "cannot import %s: record %d holds a value longer than 2 GiB, more than any "
                "field can take; nothing was imported",
                strFile.GetString(), pDialog->GetImportFields()->m_nTooLargeRecord);
        } else {
            strError.Format("cannot import %s: the module reports error %d", strFile.GetString(),
                            static_cast<int>(nLoad));
        }
        ReportError(strError);
        return ExitFailed;
    }
    const CGetImportFields& engine = *pDialog->GetImportFields();
    ReportSourceRepairs(engine, strFile);
    const int nFields = engine.GetFieldCount();
    std::vector<CFieldPlacementWish> wishes;
    if (bOrder) {
        const std::vector<CString> items = SplitFieldOrder(strOrder);
        if (static_cast<int>(items.size()) > nFields) {
            strError.Format(
                "bad --order: it has %d items, but the %s table offers %d fields%s",
                static_cast<int>(items.size()), pszTable, nFields,
                nCategory == kAllCategories ? "" : " (no Category field with --category)");
            ReportError(strError);
            return ExitUsage;
        }
        if (!OrderFitsTheRecords(items, engine, strFile, wishes, strError)) {
            ReportError(strError);
            return ExitUsage;
        }
    }

    if (nCategory != kAllCategories) {
        // Records imported while a single category is selected go into it:
        // the engine offers no Category field then and leaves them Unfiled.
        table.SetNewRecordCategory(nCategory);
    }
    // When no question can wait for the user, the records go into the
    // save's transaction as the writer makes them; otherwise (a terminal
    // that may be asked, or the dialog in a window on the desktop) they wait
    // in the table, so that no lock is held while the user thinks. A dry run
    // keeps them in the table, where the preview finds them and from where
    // nothing is saved.
    if (!bDryRun) {
        LogImport(session, strFile, bAddress);
    }
    // A merge changes records anywhere in the table: the table holds them
    // all, and the records wait in it for the save (the save writes what
    // the merges changed).
    const bool bMerge = bAddress && nDuplicates == DupMerge;
    if (bMerge) {
        const int nHold = session.HoldAddressTable();
        if (nHold != ExitOK) {
            return nHold;
        }
    }
    if (!bDryRun && !bMerge && !ui.CanAsk() && !desktop.IsActive()) {
        const int nBegin = session.BeginSave(bAddress, engine.GetRecordCount());
        if (nBegin != ExitOK) {
            return nBegin;
        }
    }
    // The dialog is run with the options done through its own operations:
    // headless this command then presses OK; on the desktop the person sees
    // the arrangement the options made and goes on from there.
    pDialog->SetProgress(&bar);
    CImportDialogChoices choices;
    choices.bArrange = bOrder;
    choices.wishes = std::move(wishes);
    choices.nCharSet = nCharSet;
    choices.strCharSetName = request.strCharSetName;
    choices.nHeader = nHeader;
    // --duplicates is the list's first choice; on a desktop the person may change it.
    choices.nDuplicatePolicy = bAddress ? nDuplicates : -1;
    pDialog->SetNewCategories(request.bNewCategories);
    CImportDialogInput input(*pDialog, std::move(choices), !desktop.IsActive());
    const INT_PTR nModal = pDialog->DoModal();
    bar.End();
    if (desktop.IsActive() && nModal == IDCANCEL && !input.Failed()) {
        ReportError("the import was cancelled; nothing was imported");
        return ExitFailed;
    }
    if (nModal != IDOK || input.Failed()) {
        ReportError(
            "the Specify Import Fields dialog did not take the arrangement; nothing was "
            "imported");
        return ExitFailed;
    }
    const CImportOutcome& outcome = pDialog->GetOutcome();
    const int nAdded = table.GetAddedCount();
    if (!OutputOptions().bQuiet || bDryRun) {
        ReportSeparator(*pDialog->GetImportFields(), bDryRun);
        ReportCharSet(*pDialog, request.bCharSetGiven);
        ReportHeaderChoice(*pDialog, nHeader);
    }
    if (bDryRun) {
        // Everything ran against the tables; only the save is left out, so
        // neither the records nor the field order reach the database.
        PrintPreview(*pDialog, session, bAddress);
        // The category rule reports as it does for a vCard file.
        for (const std::string& strLine : outcome.m_categoryReport) {
            printf("Categories: %s\n", strLine.c_str());
        }
        if (const CImportDuplicates* pDuplicates = pDialog->GetDuplicates()) {
            PrintDuplicateReport(*pDuplicates, true, true);
        }
        PrintDryRunEnd(bAddress, nAdded);
        return outcome.StoppedEarly() ? ExitPartial : ExitOK;
    }
    const CString strChanges =
        ValueChangesText(*pDialog->GetImportFields(), outcome, pDialog->GetCharSet());
    const bool bTableFull = outcome.m_bTableFull;
    const bool bSplitDeclined = outcome.m_bSplitDeclined;
    const std::vector<std::string> categoryReport = outcome.m_categoryReport;
    // What the import found of duplicates outlives the dialog, for the report.
    const std::unique_ptr<CImportDuplicates> pDuplicates = pDialog->ReleaseDuplicates();
    // The file's values are written: their memory (twice the file) goes
    // before the save, whose index build then does not add to the peak.
    pDialog.reset();
    const int nSave = SaveImport(session, bAddress, nAdded, strChanges);
    if (nSave != ExitOK) {
        return nSave;
    }
    if (pDuplicates != nullptr) {
        PrintDuplicateReport(*pDuplicates, bDuplicatesGiven || pDuplicates->GetPolicy() != DupAdd);
    }
    for (const std::string& strLine : categoryReport) {
        ReportError(strLine.c_str());
    }

    if (bTableFull) {
        ReportError(TableFullAdvice(pszTable, session.GetMaxRecords(), nAdded,
                                    CountedNoun(bAddress, nAdded)));
        return ExitPartial;
    }
    if (bSplitDeclined) {
        ReportError("the import stopped at a text too long for one memo: the split was declined");
        return ExitPartial;
    }
    return ExitOK;
}
