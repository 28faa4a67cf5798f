/*
 * Tells the person what an import found in the file and what became of its values. The Report
 * functions each print one finding (separator, character set, header row) or stay silent when
 * there is nothing to tell. PrintImportPreview lists the columns with the fields they feed, then
 * some records and the counts, and ends with the text of ValueChangesText, which can also be used
 * alone. The preview reads the dialog's engine and outcome, so it makes sense only once the
 * records have been written. Columns count from 0 in the code and from 1 in the text.
 */
#include "app/ImportPreview.h"

#include <algorithm>
#include <cstdio>

#include "app/HostSession.h"
#include "app/ImportSupport.h"
#include "app/terminal/TerminalText.h"
#include "catalogue/FileTypes.h"
#include "import/ColumnNames.h"
#include "import/GetImportFields.h"
#include "import/RecordColumns.h"
#include "import/RecordKinds.h"
#include "import/SeparatorDetection.h"
#include "importui/ImpFlds.h"
#include "platform/base/CodePage.h"
#include "textio/CharSet.h"

// Unless bAlways is set, only a surprise is reported: a CSV file found to use ';' prints a line,
// one found to use ',' prints none. A separator forced by the person is confirmed even when it is
// the type's own.
void ReportSeparator(const CGetImportFields& engine, bool bAlways) {
    if (engine.m_nFormat != FmtCSV && engine.m_nFormat != FmtTSV) {
        return;
    }
    const char chTypeOwn = engine.m_nFormat == FmtCSV ? ',' : '\t';
    // An engine separator of 0 stands for the type's own, so a TSV file with 0 is reported as
    // using a tab.
    const char chUsed = engine.GetSeparator() != 0 ? engine.GetSeparator() : chTypeOwn;
    if (!bAlways && chUsed == chTypeOwn && engine.GetSeparatorSource() != SeparatorForced) {
        return;
    }
    const char* pszName = SeparatorName(chUsed);
    printf("Separator: %s (%s).\n", pszName != nullptr ? pszName : "?",
           engine.GetSeparatorSource() == SeparatorForced     ? "--separator"
           : engine.GetSeparatorSource() == SeparatorDetected ? "found in the file"
                                                              : "the file type's");
}

void ReportCharSet(const CImpFlds& dialog, bool bGiven) {
    const CGetImportFields& engine = *dialog.GetImportFields();
    // Without a named set and a confidence above 0 there is no finding to report, whether or not
    // --charset was given.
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

void ReportHeaderChoice(const CImpFlds& dialog, int nHeader) {
    const CGetImportFields& engine = *dialog.GetImportFields();
    if (engine.m_nFormat != FmtCSV && engine.m_nFormat != FmtTSV) {
        return;
    }
    // The header box decides first, detection second: a ticked box means the row is not imported,
    // and an unticked one is worth a line only if the row looked like names. When neither holds,
    // nothing is printed.
    if (dialog.HasHeaderRow()) {
        printf("The first record holds column names (%s); it is not imported.\n",
               nHeader == 1 ? "--header yes" : "found in the file");
    } else if (engine.IsHeaderDetected()) {
        printf("The first record looks like column names but is imported (--header no).\n");
    }
}

namespace {

// The field's label as the terminal shows it, or "field N" when it has none.
CString FieldLabel(const CGetImportFields& engine, int nField) {
    const ImportFlds* pField = engine.GetField(nField);
    CString strLabel = pField != nullptr ? pField->m_strLabel : CString();
    // A missing field and one with an empty label both end here; index 4 becomes "field 5".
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
    // A record may be wider than the header row: with five names, index 5 is shown as plain
    // "column 6".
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

// The lines of the values cut to their field's length, each with its place.
CString CutValuesText(const CGetImportFields& engine, const CImportOutcome& outcome) {
    CString strText;
    if (outcome.m_nCut <= 0) {
        return strText;
    }
    CString strLine;
    // The count and the list are separate: with no places listed the sentence ends in a full stop,
    // otherwise in a colon that leads into them.
    strLine.Format("%d %s cut to %s field's length%s\n", outcome.m_nCut,
                   outcome.m_nCut == 1 ? "value was" : "values were",
                   outcome.m_nCut == 1 ? "its" : "their", outcome.m_cutValues.empty() ? "." : ":");
    strText += strLine;
    for (const CCutValue& cut : outcome.m_cutValues) {
        const CString strColumn = ColumnText(engine, cut.nColumn);
        // A value without a column loses the arrow too. Index 1 named "Notes", cut from 300 bytes
        // to 255 in record 3, gives: record 3, column 2 "Notes" -> the field's label: 255 bytes
        // kept of 300.
        strLine.Format("  record %d, %s%s%s: %d bytes kept of %d\n", cut.nRecord,
                       strColumn.GetString(), strColumn.IsEmpty() ? "" : " -> ",
                       FieldLabel(engine, cut.nField).GetString(), cut.nTo, cut.nFrom);
        strText += strLine;
    }
    return strText;
}

// The lines of the values of unplaced columns that did not fit into the note.
CString NoteLeftOutText(const CGetImportFields& engine, const CImportOutcome& outcome) {
    CString strText;
    if (outcome.m_nNoteLeftOut <= 0) {
        return strText;
    }
    CString strLine;
    // The limit in the message is read from the table's definition of Note, so it follows a change
    // made there.
    strLine.Format(
        "%d %s of columns no field takes did not fit into the note (%d bytes) and %s left "
        "out%s\n",
        outcome.m_nNoteLeftOut, outcome.m_nNoteLeftOut == 1 ? "value" : "values",
        AddressKind::kFields[FieldNamed<AddressKind>("Note").position].maxLength,
        outcome.m_nNoteLeftOut == 1 ? "was" : "were", outcome.m_noteLeftOut.empty() ? "." : ":");
    strText += strLine;
    for (const CNoteLeftOut& left : outcome.m_noteLeftOut) {
        strLine.Format("  record %d, %s\n", left.nRecord,
                       ColumnText(engine, left.nColumn).GetString());
        strText += strLine;
    }
    return strText;
}

// The line of the values in columns no field takes, said so that no value is
// left behind without a word; empty when there were none.
CString ColumnsLeftOutText(const CImportOutcome& outcome) {
    CString strLine;
    if (outcome.m_nColumnValuesLeftOut <= 0) {
        return strLine;
    }
    CString strColumns;
    for (int nColumn : outcome.m_leftOutColumns) {
        CString strColumn;
        // The comma goes before each number but the first, so indexes 2 and 4 become "3, 5".
        strColumn.Format("%s%d", strColumns.IsEmpty() ? "" : ", ", nColumn + 1);
        strColumns += strColumn;
    }
    // A list that has reached kMaxLeftOutColumnsListed ends in ", ..."; a shorter one does not.
    // The plural of "column" follows the number of columns listed, that of "value" the number of
    // values.
    strLine.Format(
        "%d %s in columns no field takes %s left out (column%s %s%s); --dry-run "
        "shows where each column goes.\n",
        outcome.m_nColumnValuesLeftOut, outcome.m_nColumnValuesLeftOut == 1 ? "value" : "values",
        outcome.m_nColumnValuesLeftOut == 1 ? "was" : "were",
        outcome.m_leftOutColumns.size() == 1 ? "" : "s", strColumns.GetString(),
        outcome.m_leftOutColumns.size() < CGetImportFields::kMaxLeftOutColumnsListed ? ""
                                                                                     : ", ...");
    return strLine;
}

// The lines of the values whose characters changed on the way into the store.
CString ChangedValuesText(const CGetImportFields& engine, const CImportOutcome& outcome,
                          int nCharSet) {
    CString strText;
    if (outcome.m_nChanged <= 0) {
        return strText;
    }
    CString strLine;
    // The wording depends on the set chosen for the import and on the code page together; a UTF-8
    // file on another page takes the second text.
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
                                    ? Utf8ToTerminal(OneLine(change.strFrom))
                                    : AnsiToTerminal(OneLine(change.strFrom));
        strLine.Format("  record %d, %s: \"%s\" stored as \"%s\"\n", change.nRecord,
                       FieldLabel(engine, change.nField).GetString(), strFrom.GetString(),
                       AnsiToTerminal(OneLine(change.strTo)).GetString());
        strText += strLine;
    }
    return strText;
}

}  // namespace

// Each part is either empty or ends in a line break, so they join without separators and the whole
// is empty when nothing was changed. Only the last part needs nCharSet.
CString ValueChangesText(const CGetImportFields& engine, const CImportOutcome& outcome,
                         int nCharSet) {
    return CutValuesText(engine, outcome) + NoteLeftOutText(engine, outcome) +
           ColumnsLeftOutText(outcome) + ChangedValuesText(engine, outcome, nCharSet);
}

namespace {

// The preview's line of column c: its name in the header row, and the fields
// it goes to, or why it is left out.
CString ColumnLine(const CImpFlds& dialog, int c) {
    const CGetImportFields& engine = *dialog.GetImportFields();
    const CStringArray* pHeader = engine.GetHeaderRow();
    const bool bUtf8 = engine.GetSourceCharSet() == CharSetUTF8;
    CString strFields;
    CString strUnticked;
    // The fields hold their column, not the other way round, so all are searched for those that
    // point at c. Several may share one column, and all of them are named.
    for (int i = 0; i < engine.GetFieldCount(); ++i) {
        const ImportFlds* pField = engine.GetField(i);
        if (pField->m_nSortPosition == c) {
            // Only a skip flag of exactly 1 counts as unticked; a field with another value is
            // listed as taking the column.
            CString& strList = pField->m_nSkip != 1 ? strFields : strUnticked;
            strList += strList.IsEmpty() ? "" : ", ";
            strList += FieldLabel(engine, i);
        }
    }
    CString strName;
    if (pHeader != nullptr && c < pHeader->GetSize()) {
        CString strShown = OneLine(pHeader->GetAt(c));
        // UTF-8 text goes straight to the terminal when the code page is not UTF-8, because a
        // detour through the page would lose the characters it lacks.
        if (!bUtf8 || IsUtf8AnsiPage()) {
            // The file's bytes, read in the set the import used.
            ConvertFromCharSet(dialog.GetCharSet(), engine.GetSourceCharSetName(), strShown,
                               nullptr);
            strShown = AnsiToTerminal(strShown);
        } else {
            strShown = Utf8ToTerminal(strShown);
        }
        strName.Format(" \"%s\"", strShown.GetString());
    }
    // The addition leaves strFields filled, so the split column skips the fallbacks below, even
    // when no field points at it.
    if (c == engine.GetNameArrangement().nSplitNameColumn &&
        engine.GetNameArrangement().bKeepRest) {
        strFields += " (split into Last Name and First Name)";
    }
    if (strFields.IsEmpty()) {
        // Where the arrangement by names puts it record by record.
        strFields = DescribeUnplacedColumn(engine.GetNameArrangement(), c);
    }
    if (strFields.IsEmpty()) {
        // The lookup gets the header's own bytes, not the text converted for display, and bUtf8
        // tells it how to read them. A known name is reported ahead of an unticked field, which is
        // named only when the column name is unknown.
        const bool bKnown = pHeader != nullptr && c < pHeader->GetSize() &&
                            LookUpColumnName(pHeader->GetAt(c), bUtf8).nTarget != ColUnknown;
        if (bKnown) {
            strFields = "(left out: a known column no field takes)";
        } else if (!strUnticked.IsEmpty()) {
            strFields.Format("(left out: %s is unticked)", strUnticked.GetString());
        } else {
            strFields = "(left out)";
        }
    }
    CString strLine;
    strLine.Format("  column %d%s -> %s\n", c + 1, strName.GetString(), strFields.GetString());
    return strLine;
}

}  // namespace

void PrintImportPreview(const CImpFlds& dialog, CHostSession& session, bool bAddress) {
    const CGetImportFields& engine = *dialog.GetImportFields();
    const CImportOutcome& outcome = dialog.GetOutcome();
    // The arrangement as OK wrote it, column by column, whatever made it (the
    // names, a template, the saved order or --order).
    const CStringArray* pHeader = engine.GetHeaderRow();
    // Either side may be the wider: a header of 5 names over a record of 7 values gives 7 lines,
    // the last two without a name. Without a header row the widest record decides alone.
    const int nColumns =
        std::max(pHeader != nullptr ? pHeader->GetSize() : 0, engine.GetWidestRecord());
    printf("Columns:\n");
    for (int c = 0; c < nColumns; ++c) {
        // The line holds names from the file, so it must not serve as a printf format: a column
        // called "100%d" would be read as a directive.
        fputs(ColumnLine(dialog, c), stdout);
    }
    CString strLeftOut;
    for (int i = 0; i < engine.GetFieldCount(); ++i) {
        // This test for 1 must match the one in ColumnLine, or a field could be shown both as
        // taking a column and as left out. Fields that no column feeds are listed here too.
        if (engine.GetField(i)->m_nSkip == 1) {
            strLeftOut += strLeftOut.IsEmpty() ? "" : ", ";
            strLeftOut += FieldLabel(engine, i);
        }
    }
    if (!strLeftOut.IsEmpty()) {
        printf("Fields left out: %s\n", strLeftOut.GetString());
    }
    // The records come from the session and not from the file. A dry run may have kept only the
    // first ones, so the number asked for here must stay within what the session keeps.
    PrintFirstRecords(session, bAddress, 5);
    PrintResult("Records in the file: %d%s\n", engine.GetRecordCount(),
                dialog.HasHeaderRow() ? ", and the header row, not imported" : "");
    // These counts are printed even when 0, unlike the details at the end, which leave out
    // whatever did not occur.
    PrintResult("Values cut to their field's length: %d\n", outcome.m_nCut);
    PrintResult("Values with changed characters: %d\n", outcome.m_nChanged);
    if (engine.GetNameArrangement().bKeepRest) {
        PrintResult("Values put into the note, labelled by their columns: %d\n",
                    outcome.m_nNoteValues);
    }
    PrintResult("%s", ValueChangesText(engine, outcome, dialog.GetCharSet()).GetString());
}
