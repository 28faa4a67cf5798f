// The list command: the records of one table, as a table for the terminal or
// as tab-separated lines.

#include "app/Commands.h"

#include <cstdio>
#include <vector>

#include "app/HostSession.h"
#include "app/terminal/TerminalText.h"
#include "host/RecTable.h"
#include "import/RecordKinds.h"

namespace {

void WriteBytes(const CString& str, FILE* pFile) {
    fwrite(str.GetString(), 1, static_cast<size_t>(str.GetLength()), pFile);
}

// A value for the --tsv listing, in UTF-8: one line, tabs and line breaks
// visible.
CString TsvValue(const CString& strHost) {
    const CString strValue = AnsiToUtf8(strHost);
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
            case '\\':
                strOut += "\\\\";
                break;
            default:
                strOut.AppendChar(ch);
        }
    }
    return strOut;
}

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
    int nMaxWidth;
};

// The terminal listing: the titles, then rows already converted for the
// terminal, each column as wide as its widest value up to its maximum. The
// widths come from the first kLookahead rows, so the listing starts at once
// and holds no more than those rows however long the table is; a later row
// wider than them is cut to fit.
class CTablePrinter {
public:
    static constexpr size_t kLookahead = 1000;

    explicit CTablePrinter(const std::vector<CColumn>& columns) : m_columns(columns) {}

    void Add(std::vector<CString> row) {
        if (m_bStarted) {
            PrintRow(row);
            return;
        }
        m_pending.push_back(std::move(row));
        if (m_pending.size() >= kLookahead) {
            Start();
        }
    }
    // Prints what is still held back; call once after the last row.
    void Finish() {
        if (!m_bStarted) {
            Start();
        }
    }

private:
    void Start() {
        for (const CColumn& column : m_columns) {
            m_widths.push_back(DisplayWidth(column.pszTitle));
        }
        for (const auto& row : m_pending) {
            for (size_t i = 0; i < row.size() && i < m_widths.size(); ++i) {
                const int nWidth = DisplayWidth(row[i]);
                if (nWidth > m_widths[i]) {
                    m_widths[i] = nWidth < m_columns[i].nMaxWidth ? nWidth : m_columns[i].nMaxWidth;
                }
            }
        }
        std::vector<CString> titles;
        for (const CColumn& column : m_columns) {
            titles.emplace_back(column.pszTitle);
        }
        PrintRow(titles);
        for (const auto& row : m_pending) {
            PrintRow(row);
        }
        m_pending.clear();
        m_pending.shrink_to_fit();
        m_bStarted = true;
    }
    void PrintRow(const std::vector<CString>& cells) {
        CString strLine;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) {
                strLine += "  ";
            }
            strLine += i + 1 < cells.size() ? FitColumn(cells[i], m_widths[i]) : cells[i];
        }
        strLine.TrimRight();
        WriteBytes(strLine, stdout);
        fputc('\n', stdout);
    }

    const std::vector<CColumn>& m_columns;
    std::vector<int> m_widths;
    std::vector<std::vector<CString>> m_pending;
    bool m_bStarted = false;
};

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

// The --tsv heading: the id and the flags, then every text field in the
// field table's order; an address phone is followed by its label, and the
// last phone by the display phone.
template <class TKind>
CString TsvHeading() {
    CString strLine = "Id\t";
    strLine += TKind::kFields[FirstFieldOf<TKind>(FieldCategory)].heading;
    strLine += '\t';
    strLine += TKind::kFields[FirstFieldOf<TKind>(FieldPrivate)].heading;
    strLine += "\tArchived";
    for (const auto& field : TKind::kFields) {
        if (!IsTextField(field.kind)) {
            continue;
        }
        strLine += '\t';
        strLine += field.heading;
        if constexpr (TKind::kAppId == AppAddress) {
            if (field.kind == FieldPhone) {
                strLine += '\t';
                strLine += field.heading;
                strLine += " Label";
                if (field.slot == RecPhoneCount) {
                    strLine += '\t';
                    strLine += TKind::kDisplayPhoneHeading;
                }
            }
        }
    }
    return strLine;
}

// One --tsv line, in the columns of TsvHeading.
template <class TKind>
CString TsvLine(typename TKind::Table& table, const typename TKind::Data& data) {
    CString strLine;
    strLine.Format("%ld\t", data.m_nId);
    strLine += TsvValue(CategoryName(table, data.m_nCategoryId));
    strLine += data.m_bPrivate ? "\t1" : "\t0";
    strLine += data.m_bArchived ? "\t1" : "\t0";
    for (const auto& field : TKind::kFields) {
        if (!IsTextField(field.kind)) {
            continue;
        }
        strLine += '\t';
        strLine += TsvValue(*TKind::Text(data, field));
        if constexpr (TKind::kAppId == AppAddress) {
            if (field.kind == FieldPhone) {
                strLine += '\t';
                strLine += TsvValue(table.GetPhoneLabel(data.m_nPhoneLabelID[field.slot - 1]));
                if (field.slot == RecPhoneCount) {
                    CString strDisplay;
                    strDisplay.Format("\t%d", data.m_nDisplayPhone);
                    strLine += strDisplay;
                }
            }
        }
    }
    return strLine;
}

// The short listing's columns and rows, which each kind lays out its own way.
std::vector<CColumn> ShortColumns(AddressKind) {
    return {{FieldNamed<AddressKind>("NameOnly").heading, 20},
            {FieldNamed<AddressKind>("FirstOnly").heading, 16},
            {FieldNamed<AddressKind>("CompanyOnly").heading, 26},
            {"Phone", 28},
            {FieldNamed<AddressKind>("Category").heading, 15},
            {"Flags", 16}};
}

std::vector<CColumn> ShortColumns(MemoKind) {
    return {{FieldNamed<MemoKind>("Memo").heading, 48},
            {"Bytes", 6},
            {FieldNamed<MemoKind>("Category").heading, 15},
            {"Flags", 16}};
}

std::vector<CString> ShortRow(CAddressTable& table, const AddressData& data) {
    const int nSlot = data.m_nDisplayPhone >= 1 && data.m_nDisplayPhone <= RecPhoneCount
                          ? data.m_nDisplayPhone
                          : 1;
    CString strPhone;
    if (!data.m_strPhone[nSlot - 1].IsEmpty()) {
        strPhone = table.GetPhoneLabel(data.m_nPhoneLabelID[nSlot - 1]);
        strPhone += ' ';
        strPhone += data.m_strPhone[nSlot - 1];
    }
    std::vector<CString> row;
    const CString* cells[] = {&data.m_strNameOnly, &data.m_strFirstOnly, &data.m_strCompanyOnly,
                              &strPhone};
    for (const CString* p : cells) {
        row.push_back(AnsiToTerminal(OneLine(*p)));
    }
    row.push_back(AnsiToTerminal(OneLine(CategoryName(table, data.m_nCategoryId))));
    row.push_back(Flags(data.m_bPrivate, data.m_bArchived));
    return row;
}

std::vector<CString> ShortRow(CMemoTable& table, const MemoData& data) {
    // The memo's first line is its title.
    const CString& strMemo = data.m_strMemo;
    int nEnd = 0;
    while (nEnd < strMemo.GetLength() && strMemo[nEnd] != '\r' && strMemo[nEnd] != '\n') {
        ++nEnd;
    }
    CString strSize;
    strSize.Format("%d", strMemo.GetLength());
    std::vector<CString> row;
    row.push_back(AnsiToTerminal(OneLine(strMemo.Left(nEnd))));
    row.push_back(strSize);
    row.push_back(AnsiToTerminal(OneLine(CategoryName(table, data.m_nCategoryId))));
    row.push_back(Flags(data.m_bPrivate, data.m_bArchived));
    return row;
}

// What the count under the short listing counts.
const char* CountNoun(AddressKind) {
    return "address record";
}

const char* CountNoun(MemoKind) {
    return "memo";
}

// Every record that is not deleted: addresses in last-name order, memos in
// the table's order; one line per record with --tsv, else a table.
template <class TKind>
void ListRecords(typename TKind::Table& table, bool bTsv) {
    typename TKind::Record record(&table, 1);
    typename TKind::Iterator iterator(&table);
    if constexpr (TKind::kAppId == AppAddress) {
        iterator.SubSortByLastName();
    }
    if (bTsv) {
        WriteBytes(TsvHeading<TKind>(), stdout);
        fputc('\n', stdout);
    }
    const std::vector<CColumn> columns = ShortColumns(TKind());
    CTablePrinter printer(columns);
    int nCount = 0;
    for (int nFound = iterator.FindFirst(record, 1); nFound == 0;
         nFound = iterator.FindNext(record, 1)) {
        const typename TKind::Data* pData = record.GetData();
        if (pData == nullptr || pData->m_bDeleted) {
            continue;
        }
        ++nCount;
        if (bTsv) {
            WriteBytes(Utf8ToTerminal(TsvLine<TKind>(table, *pData)), stdout);
            fputc('\n', stdout);
            continue;
        }
        printer.Add(ShortRow(table, *pData));
    }
    if (!bTsv) {
        printer.Finish();
        fprintf(stdout, "(%d %s%s)\n", nCount, CountNoun(TKind()), nCount == 1 ? "" : "s");
    }
}

}  // namespace

int RunList(const CListRequest& request) {
    CHostSession session;
    const int nOpen = session.Open(request.global, false);
    if (nOpen != ExitOK) {
        return nOpen;
    }
    const bool bTsv = request.bTsv;
    if (request.bAddress) {
        // The short listing shows a few fields: the others stay in the file.
        session.GetStore().ReadListingFieldsOnly(!bTsv);
        ListRecords<AddressKind>(session.GetAddressTable(), bTsv);
    } else {
        ListRecords<MemoKind>(session.GetMemoTable(), bTsv);
    }
    if (session.CheckReads() != ExitOK) {
        return ExitFailed;
    }
    if (fflush(stdout) != 0 || ferror(stdout)) {
        ReportError("cannot write the listing to standard output");
        return ExitFailed;
    }
    return ExitOK;
}
