// The types and list commands, and what every command shares.

#include "app/Commands.h"

#include <cstdio>
#include <vector>

#include "app/HostSession.h"
#include "app/TerminalText.h"
#include "catalogue/FileTypes.h"
#include "host/RecTable.h"

// The reason goes through OneLine first, so that a message built from a path or an option value
// still fits the one-line report.
void ReportError(const char* pszReason) {
    CString strLine = OneLine(CString(pszReason));
    fprintf(stderr, "ferry: %s\n", strLine.GetString());
}

// The last slash is found first, so that a dot in a folder's name is not taken for the
// extension's. Without a slash ReverseFind gives -1 and Mid(0) keeps the whole string. The test
// nDot > 0 turns away both a missing dot (-1) and a leading one (0): "a.d/.profile" gives an empty
// string, "x.tar.gz" gives "gz".
CString FileExtension(const CString& strPath) {
    const int nSlash = strPath.ReverseFind('/');
    const CString strName = strPath.Mid(nSlash + 1);
    const int nDot = strName.ReverseFind('.');
    return nDot > 0 ? strName.Mid(nDot + 1) : CString();
}

namespace {

// These words form the second column of the types listing; a format without a case here still
// fills its column, as "unknown".
const char* FormatName(int nFormat) {
    switch (nFormat) {
        case FmtCSV:
            return "csv";
        case FmtTSV:
            return "tsv";
        case FmtDBF:
            return "dbf";
        case FmtText:
            return "text";
        case FmtAddressArchive:
            return "address-archive";
        case FmtMemoArchive:
            return "memo-archive";
        case FmtDateBookArchive:
            return "datebook-archive";
        case FmtTaskListArchive:
            return "todo-archive";
        case FmtVCard:
            return "vcard";
        case FmtVCal:
            return "vcal";
        default:
            return "unknown";
    }
}

// Writes by length rather than as a format or a C string, so that a percent sign or a zero byte in
// a record's text goes out as it is. The result of fwrite is not looked at here; RunList asks
// ferror once, at the end of the listing.
void WriteBytes(const CString& str, FILE* pFile) {
    fwrite(str.GetString(), 1, static_cast<size_t>(str.GetLength()), pFile);
}

// A value for the --tsv listing: one line, tabs and line breaks visible.
CString TsvValue(const CString& strValue) {
    CString strOut;
    for (int i = 0; i < strValue.GetLength(); ++i) {
        const char ch = strValue[i];
        switch (ch) {
            case '\t':
                strOut += "\\t";
                break;
            case '\n':
                strOut += "\\n";
                break;
            case '\r':
                strOut += "\\r";
                break;
            // The backslash is doubled so that the escapes can be undone: a line break comes out
            // as \n, while a backslash followed by the letter n in the data comes out as \\n.
            case '\\':
                strOut += "\\\\";
                break;
            default:
                strOut.AppendChar(ch);
        }
    }
    return strOut;
}

// Gives a record's category index a printable name. An index the manager does not find falls back
// to string resource 279, and to the built-in word when that resource cannot be loaded, so a
// listing does not stop over a missing category.
CString CategoryName(CBaseTable& table, int nIndex) {
    CCategory* pCategory = nullptr;
    if (table.GetCategoryManager()->FindIndex(nIndex, pCategory) == CatOK && pCategory != nullptr) {
        return pCategory->GetName();
    }
    CString strUnfiled;
    if (!strUnfiled.LoadString(279)) {
        strUnfiled = "Unfiled";
    }
    return strUnfiled;
}

// A column of the terminal listing.
struct CColumn {
    const char* pszTitle;
    // Limits the width taken from the cells. The titles are measured without it, so keep it at
    // least as large as the title's own width.
    int nMaxWidth;
};

// Prints rows (already converted for the terminal) under the titles, each
// column as wide as its widest value, up to its maximum.
void PrintTable(const std::vector<CColumn>& columns,
                const std::vector<std::vector<CString>>& rows) {
    // The widths start from the titles, so that a column with short or no values still has room
    // for its heading.
    std::vector<int> widths;
    for (const CColumn& column : columns) {
        widths.push_back(DisplayWidth(column.pszTitle));
    }
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            const int nWidth = DisplayWidth(row[i]);
            if (nWidth > widths[i]) {
                // For "Last Name" (title 9 wide, maximum 20) a cell of 14 widens the column to 14,
                // and a cell of 30 then sets it to 20, not 30.
                widths[i] = nWidth < columns[i].nMaxWidth ? nWidth : columns[i].nMaxWidth;
            }
        }
    }
    auto printRow = [&](const std::vector<CString>& cells) {
        CString strLine;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) {
                strLine += "  ";
            }
            // The last cell skips FitColumn: nothing follows it that would need lining up, so it
            // is printed whole.
            strLine += i + 1 < cells.size() ? FitColumn(cells[i], widths[i]) : cells[i];
        }
        // Drops the padding and separators left at the end of the line when the last cells are
        // empty, as the flags often are.
        strLine.TrimRight();
        WriteBytes(strLine, stdout);
        fputc('\n', stdout);
    };
    std::vector<CString> titles;
    for (const CColumn& column : columns) {
        titles.emplace_back(column.pszTitle);
    }
    printRow(titles);
    for (const auto& row : rows) {
        printRow(row);
    }
}

// Joins the words with a comma when both are set, giving "private,archived"; a record with neither
// flag gets an empty cell.
CString Flags(BOOL bPrivate, BOOL bArchived) {
    CString str;
    if (bPrivate) {
        str = "private";
    }
    if (bArchived) {
        str += str.IsEmpty() ? "archived" : ",archived";
    }
    return str;
}

// Walks the address table once. With bTsv a record is written as soon as it is read; otherwise its
// cells are collected in rows first, because PrintTable must see the widest value of a column
// before it can print the first line.
void ListAddresses(CAddressTable& table, bool bTsv) {
    CAddressRecord record(&table, 1);
    CAddressIterator iterator(&table);
    // The order is chosen before FindFirst, which starts the walk.
    iterator.SubSortByLastName();
    if (bTsv) {
        fputs(
            "Id\tCategory\tPrivate\tArchived\tLast Name\tLast Name Reading\tFirst Name\t"
            "First Name Reading\tTitle\tCompany\tCompany Reading",
            stdout);
        // The titles count phones from 1 and take a pair of columns for each, the number and then
        // its label. The loop over m_strPhone below writes the same pairs from index 0; change the
        // two together, or the columns no longer match their titles.
        for (int k = 1; k <= RecPhoneCount; ++k) {
            fprintf(stdout, "\tPhone %d\tPhone %d Label", k, k);
        }
        fputs("\tDisplay Phone\tAddress\tCity\tState\tZip\tCountry", stdout);
        for (int n = 1; n <= RecCustomCount; ++n) {
            fprintf(stdout, "\tCustom %d", n);
        }
        fputs("\tNote\n", stdout);
    }
    std::vector<std::vector<CString>> rows;
    int nCount = 0;
    // The iterator answers 0 while it has filled record; any other result ends the walk.
    for (int nFound = iterator.FindFirst(record, 1); nFound == 0;
         nFound = iterator.FindNext(record, 1)) {
        const AddressData* pData = record.GetData();
        // Deleted records can still turn up in the walk. They are passed over before nCount grows,
        // so the total agrees with the lines shown.
        if (pData == nullptr || pData->m_bDeleted) {
            continue;
        }
        ++nCount;
        if (bTsv) {
            CString strLine;
            strLine.Format("%ld\t", pData->m_nId);
            strLine += TsvValue(CategoryName(table, pData->m_nCategoryId));
            strLine += pData->m_bPrivate ? "\t1" : "\t0";
            strLine += pData->m_bArchived ? "\t1" : "\t0";
            // The order of these pointers is the order of the titles from "Last Name" to "Company
            // Reading"; nothing but their position ties a value to its title.
            const CString* texts[] = {&pData->m_strNameOnly,   &pData->m_strNameYomi,
                                      &pData->m_strFirstOnly,  &pData->m_strFirstYomi,
                                      &pData->m_strTitle,      &pData->m_strCompanyOnly,
                                      &pData->m_strCompanyYomi};
            for (const CString* p : texts) {
                strLine += '\t';
                strLine += TsvValue(*p);
            }
            for (int k = 0; k < RecPhoneCount; ++k) {
                strLine += '\t';
                strLine += TsvValue(pData->m_strPhone[k]);
                strLine += '\t';
                strLine += TsvValue(table.GetPhoneLabel(pData->m_nPhoneLabelID[k]));
            }
            CString strDisplay;
            // The stored slot number is written unchanged here, even when it is out of range; the
            // terminal listing below replaces such a number.
            strDisplay.Format("\t%d", pData->m_nDisplayPhone);
            strLine += strDisplay;
            const CString* places[] = {&pData->m_strAddress, &pData->m_strCity, &pData->m_strState,
                                       &pData->m_strZipCode, &pData->m_strCountry};
            for (const CString* p : places) {
                strLine += '\t';
                strLine += TsvValue(*p);
            }
            for (int n = 0; n < RecCustomCount; ++n) {
                strLine += '\t';
                strLine += TsvValue(pData->m_strCustom[n]);
            }
            strLine += '\t';
            strLine += TsvValue(pData->m_strNote);
            WriteBytes(strLine, stdout);
            fputc('\n', stdout);
            continue;
        }
        // m_nDisplayPhone counts from 1, while the phone arrays count from 0. A value outside 1 to
        // RecPhoneCount would index past the arrays, so it is taken as 1: a stored 0 shows
        // m_strPhone[0], and a stored 2 shows m_strPhone[1].
        const int nSlot = pData->m_nDisplayPhone >= 1 && pData->m_nDisplayPhone <= RecPhoneCount
                              ? pData->m_nDisplayPhone
                              : 1;
        CString strPhone;
        // The label is added only beside a number, so that a record without one gets a blank cell
        // and not a lone label.
        if (!pData->m_strPhone[nSlot - 1].IsEmpty()) {
            strPhone = table.GetPhoneLabel(pData->m_nPhoneLabelID[nSlot - 1]);
            strPhone += ' ';
            strPhone += pData->m_strPhone[nSlot - 1];
        }
        std::vector<CString> row;
        const CString* cells[] = {&pData->m_strNameOnly, &pData->m_strFirstOnly,
                                  &pData->m_strCompanyOnly, &strPhone};
        for (const CString* p : cells) {
            // The conversion is done before the row is stored, because PrintTable measures and
            // prints the cells as it gets them.
            row.push_back(AnsiToTerminal(OneLine(*p)));
        }
        row.push_back(AnsiToTerminal(OneLine(CategoryName(table, pData->m_nCategoryId))));
        row.push_back(Flags(pData->m_bPrivate, pData->m_bArchived));
        rows.push_back(row);
    }
    // The count line belongs to the terminal listing alone; a program reading the --tsv output
    // finds just the title line and the records.
    if (!bTsv) {
        PrintTable({{"Last Name", 20},
                    {"First Name", 16},
                    {"Company", 26},
                    {"Phone", 28},
                    {"Category", 15},
                    {"Flags", 16}},
                   rows);
        fprintf(stdout, "(%d address record%s)\n", nCount, nCount == 1 ? "" : "s");
    }
}

// Works as ListAddresses does, but sets no sort order, so the memos come in the iterator's own
// order.
void ListMemos(CMemoTable& table, bool bTsv) {
    CMemoRecord record(&table, 1);
    CMemoIterator iterator(&table);
    if (bTsv) {
        fputs("Id\tCategory\tPrivate\tArchived\tMemo\n", stdout);
    }
    std::vector<std::vector<CString>> rows;
    int nCount = 0;
    for (int nFound = iterator.FindFirst(record, 1); nFound == 0;
         nFound = iterator.FindNext(record, 1)) {
        const MemoData* pData = record.GetData();
        if (pData == nullptr || pData->m_bDeleted) {
            continue;
        }
        ++nCount;
        if (bTsv) {
            CString strLine;
            strLine.Format("%ld\t", pData->m_nId);
            strLine += TsvValue(CategoryName(table, pData->m_nCategoryId));
            strLine += pData->m_bPrivate ? "\t1" : "\t0";
            strLine += pData->m_bArchived ? "\t1" : "\t0";
            strLine += '\t';
            strLine += TsvValue(pData->m_strMemo);
            WriteBytes(strLine, stdout);
            fputc('\n', stdout);
            continue;
        }
        // The memo's first line is its title.
        const CString& strMemo = pData->m_strMemo;
        // Stops at a carriage return or a line feed, whichever comes first, or at the end of the
        // text. "Milk\r\nEggs" gives nEnd 4 and the title "Milk"; a memo that begins with a line
        // break gets an empty title.
        int nEnd = 0;
        while (nEnd < strMemo.GetLength() && strMemo[nEnd] != '\r' && strMemo[nEnd] != '\n') {
            ++nEnd;
        }
        CString strSize;
        // The size is that of the whole memo, line breaks included, not of the title: 10 for
        // "Milk\r\nEggs".
        strSize.Format("%d", strMemo.GetLength());
        std::vector<CString> row;
        row.push_back(AnsiToTerminal(OneLine(strMemo.Left(nEnd))));
        row.push_back(strSize);
        row.push_back(AnsiToTerminal(OneLine(CategoryName(table, pData->m_nCategoryId))));
        row.push_back(Flags(pData->m_bPrivate, pData->m_bArchived));
        rows.push_back(row);
    }
    if (!bTsv) {
        PrintTable({{"Memo", 48}, {"Bytes", 6}, {"Category", 15}, {"Flags", 16}}, rows);
        fprintf(stdout, "(%d memo%s)\n", nCount, nCount == 1 ? "" : "s");
    }
}

}  // namespace

// Turns --app into the catalogue's mask, reads the templates and prints one line for each type:
// index, format, description and file name, separated by tabs. An unknown application is refused
// before anything is read.
int RunTypes(const CCommandArgs& args) {
    const CString strApp = args.GetValue("--app", "address");
    int nMask = 0;
    if (strApp == "address") {
        nMask = AppMaskAddress;
    } else if (strApp == "memo") {
        nMask = AppMaskMemo;
    } else if (strApp == "datebook") {
        nMask = AppMaskDateBook;
    } else if (strApp == "todo") {
        nMask = AppMaskTaskList;
    } else {
        CString strReason;
        strReason.Format("--app takes address, memo, datebook or todo, not '%s'",
                         strApp.GetString());
        ReportError(strReason);
        return ExitUsage;
    }
    CString strDir = args.GetValue("--templates");
    // Stops at one character, so that the root folder "/" stays as it is; "tpl//" becomes "tpl".
    while (strDir.GetLength() > 1 && strDir[strDir.GetLength() - 1] == '/') {
        strDir = strDir.Left(strDir.GetLength() - 1);  // the catalogue adds the separator
    }
    CAllTemplates catalogue(nMask);
    const bool bExport = args.HasFlag("--export");
    // Without --templates both the folder and the extension are passed empty. The result is kept
    // and not acted on until the types have been listed.
    const int nResult = catalogue.ReadTemplates(strDir, strDir.IsEmpty() ? "" : "csv",
                                                bExport ? ReadExportTypes : ReadImportTypes);
    // The catalogue is not asked for its size: the first index it does not answer ends the list.
    // The index printed is the type's position in this catalogue, so it depends on --app, --export
    // and the templates read.
    for (int i = 0;; ++i) {
        CFileTypes* pType = nullptr;
        if (catalogue.GetFileType(i, pType) != TplOK || pType == nullptr) {
            break;
        }
        CString strLine;
        strLine.Format("%d\t%s\t", i, FormatName(pType->Format()));
        strLine += OneLine(pType->GetDesc());
        strLine += '\t';
        strLine += pType->GetFilename();
        WriteBytes(AnsiToTerminal(strLine), stdout);
        fputc('\n', stdout);
    }
    // Tested after the loop, so that the types read before the bad file are still shown; the exit
    // status then tells a script that the list is incomplete.
    if (nResult != TplOK) {
        CString strReason;
        strReason.Format("a template file in %s cannot be read; the list stops before it",
                         strDir.GetString());
        ReportError(strReason);
        return ExitFailed;
    }
    return ExitOK;
}

int RunList(const CCommandArgs& args) {
    // The address table is the default: without --table, ParseTableName is not called and this
    // value stands.
    bool bAddress = true;
    if (args.HasValue("--table") && !ParseTableName(args.GetValue("--table"), bAddress)) {
        ReportError("--table takes address or memo");
        return ExitUsage;
    }
    CHostSession session;
    // Open reports its own failure, so its status is handed on without a second message.
    const int nOpen = session.Open(args, false);
    if (nOpen != ExitOK) {
        return nOpen;
    }
    const bool bTsv = args.HasFlag("--tsv");
    if (bAddress) {
        ListAddresses(session.GetAddressTable(), bTsv);
    } else {
        ListMemos(session.GetMemoTable(), bTsv);
    }
    // Output to a file or pipe may still sit in the buffer, so a full disk can show up as late as
    // this flush. ferror covers the writes that failed earlier in the listing.
    if (fflush(stdout) != 0 || ferror(stdout)) {
        ReportError("cannot write the listing to standard output");
        return ExitFailed;
    }
    return ExitOK;
}
