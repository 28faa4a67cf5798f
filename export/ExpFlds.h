// CExpFlds: the "Specify Export Fields" dialog (template 4015) and the export
// writer behind its OK button.
//
// The host constructs the dialog on the export file's path, its format code
// (FmtCSV, FmtTSV or FmtText) and the table to export, and runs it modally.
// The constructor builds the field model (every field of the table, the
// category among them), labels the phone, custom and country fields, and reads
// whether private records are hidden. OK writes the file, one line per
// exported record with the ticked fields in the list's order, and then tells
// the user the outcome; Cancel writes nothing.
//
// The list (control 4021) shows one row per field, its item data the
// field's ImportFlds; every run starts with every field ticked, in table
// order. The dialog owns its field model from construction until OK or Cancel
// (the destructor frees it only when neither ran), and empties the list before
// it frees the model, so no row is ever drawn from a freed field; it borrows
// the table, which must outlive it. What the list's mouse handlers do (trade
// two rows, tick a field) a host may do through the same operations; what
// OK wrote comes back as a CExportOutcome, besides the message it shows.
// The export file is open only inside WriteExportData, and replaces an
// existing file only once it is whole on disk. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdio>
#include <functional>
#include <vector>

#include "host/KestrelUI.h"
#include "import/ImportTypes.h"
#include "importui/FieldList.h"
#include "platform/base/CString.h"
#include "platform/base/FileReplacement.h"
#include "platform/base/Types.h"
#include "platform/base/Utf8Stream.h"

class CAddressTable;
class CBaseTable;
class CDataExchange;
class CGetImportFields;
class CMemoTable;
class CWnd;

// What one export wrote: whether OK ran the writer, its result (ImpOK, or
// ImpOpenFailed when the file could not be opened or written, and then the
// file is as it was), the record lines and bytes written, and the system's
// cause of a failure (0 when none is known).
struct CExportOutcome {
    bool m_bRan = false;
    ImpError m_nResult = ImpOK;
    int m_nRecords = 0;
    long long m_nBytes = 0;
    int m_nErrno = 0;

    bool Succeeded() const { return m_bRan && m_nResult == ImpOK; }
};

class CExpFlds : public CBaseDialog {
public:
    // pstrFileName is copied; null counts as an empty name.
    CExpFlds(CWnd* pParent, int nFileType, CString* pstrFileName, CAddressTable* pTable);
    CExpFlds(CWnd* pParent, int nFileType, CString* pstrFileName, CMemoTable* pTable);
    ~CExpFlds() override;

    // Tests whether strFileName can be created for writing, without a dialog
    // or a field model. Returns 1 when it can: an existing file keeps its
    // content, a missing one is left behind empty. Returns 0 for a format
    // other than 0, 1 or 3 (strError untouched), or when the file cannot be
    // opened: then strError is string 4016 followed by the reason, which names
    // the cause and the file (at most 255 characters).
    static int CanOpenExportFile(int nFileType, CString& strFileName, CString& strError);

    // The message the user sees after an export: "Export complete." for
    // ImpOK, the open error for anything else, followed by the system's
    // cause when nErrno is not 0 (a write that failed after the open).
    static void ShowExportResult(int nResult, int nErrno = 0);
    // The text ShowExportResult shows for a failure.
    static CString ExportErrorText(int nErrno);

    // Fills the list with the model's fields in sort-position order.
    void FillListBox();

    // For files read by today's programs, set by the host before the dialog
    // runs; the defaults write as ever. bUtf8: the text goes out as UTF-8
    // converted from the ANSI page, after a byte-order mark when
    // bByteOrderMark; bHeader: a delimited file begins with a row of the
    // exported fields' labels, in their order.
    void SetFileOptions(int bUtf8, int bByteOrderMark, int bHeader) {
        m_bUtf8 = bUtf8;
        m_bByteOrderMark = bByteOrderMark;
        m_bHeaderRow = bHeader;
    }
    // The character set the file is written in, converted from the host's
    // text: empty (the default) writes the text as it is stored (plus the
    // byte-order mark of SetFileOptions when asked); "UTF-8" is as
    // SetFileOptions' bUtf8; any other name ICU knows writes the closest
    // characters that set has and counts what changed (GetCharsetChanges).
    void SetFileCharset(const CString& strCharset) { m_strCharset = strCharset; }
    // What the last export's character set lacked (nothing for UTF-8 and for
    // the text as it is stored).
    const CCharsetChanges& GetCharsetChanges() const { return m_charsetChanges; }

    // The number of record lines the last WriteExportData wrote: 0 for an
    // unsupported format, and 0 when the export failed.
    int GetWrittenCount() const { return m_nWrittenCount; }
    // What the last OK wrote; m_bRan false before any.
    const CExportOutcome& GetOutcome() const { return m_outcome; }

    // ---- Operations (the list's own, for a host) ----
    // The rows of the list (0 when the dialog is not shown) and the field in
    // a row (null when there is no such row).
    int GetRowCount() const;
    const ImportFlds* GetRowField(int nRow) const;
    // What a drag of one row's label onto another's does: the two rows trade
    // their fields. FALSE when a row does not exist.
    BOOL ExchangeRows(int nRowA, int nRowB);
    // What a click in a row's check box does, as a setting: nSkip 1 leaves
    // the row's field out, 0 writes it. FALSE when the row does not exist.
    BOOL SetRowSkip(int nRow, int nSkip);
    // fn runs once at the end of OnInitDialog, with the list filled and
    // before anything is drawn.
    void SetOnShown(std::function<void(CExpFlds&)> fn) { m_fnOnShown = std::move(fn); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Writes the file in the rows' order, frees the field model, ends the
    // dialog with IDOK and shows the outcome.
    void OnOK() override;
    // Frees the field model and ends the dialog with IDCANCEL; writes nothing.
    void OnCancel() override;

    // The fields in the order of the dialog's rows, first row first (the
    // model's order while there is no list window).
    void GetRowFields(std::vector<ImportFlds*>& rows) const;
    // Makes the rows' order the output order: the field of row i gets sort
    // position i. Relies on every sort position still being its field's own
    // index, which holds until the first call.
    void ApplyRowOrder(const std::vector<ImportFlds*>& rows);
    // Runs the writer for the dialog's table, then frees the field model.
    // Returns the writer's result; ImpOpenFailed when the model is gone.
    ImpError ExportAndFreeFields();

    // The writer. Each returns an ImpError; see ExportWriter.cpp for the file
    // layout. A write, flush or close that fails makes the step that met it
    // return ImpOpenFailed, and WriteExportData too, with the cause in
    // m_nFailErrno; the file it would have replaced is then left as it was.
    // Opens m_strFileName for writing (created or cut to length 0) for
    // formats 0, 1 and 3: ImpOK, or ImpOpenFailed when it cannot be opened.
    // Any other format opens nothing and returns ImpOK.
    ImpError OpenExportFile();
    // ImpOK, or ImpOpenFailed when a write of the export failed or the final
    // flush and close did. Nothing to close for another format: ImpOK.
    ImpError CloseExportFile();
    ImpError BeginExportRecord();
    // Writes one field; bFirst is nonzero for the first field of the record.
    // For FmtTSV strValue is replaced by its escaped form. nIndex (the field's
    // index in the model) plays no part. ImpUnsupported, writing nothing, for
    // another format.
    ImpError WriteExportField(CString& strValue, int nIndex, int bFirst);
    ImpError EndExportRecord();
    // The whole export of a table: every record that is neither deleted nor
    // archived, nor private while m_bHidePrivate is 1; addresses in last-name
    // order, memos in the table's order. ImpOpenFailed when the file cannot
    // be opened or written; ImpOK otherwise, also for an unsupported format,
    // which creates nothing. A null table gives an empty file.
    ImpError WriteExportData(CAddressTable* pTable);
    ImpError WriteExportData(CMemoTable* pTable);
    CFieldList m_fieldList;
    int m_nFileType;
    CString m_strFileName;
    CBaseTable* m_pTable;               // not owned
    CGetImportFields* m_pImportFields;  // owned until OK or Cancel
    AppID m_appId;
    int m_bHidePrivate;
    FILE* m_pFile = nullptr;
    FILE* m_pFileBelow = nullptr;  // the replacement's stream under a UTF-8 one
    int m_bUtf8 = 0;
    CString m_strCharset;  // empty: the text as stored, or with m_bUtf8 UTF-8
    CCharsetChanges m_charsetChanges;
    int m_bByteOrderMark = 0;
    int m_bHeaderRow = 0;
    BOOL m_bWriteFailed = FALSE;     // a write of this export failed
    int m_nWrittenCount = 0;         // record lines of the last WriteExportData
    int m_nFailErrno = 0;            // the cause of a failed write; 0 for none
    CFileReplacement m_replacement;  // the new file until it takes the old one's place
    CString m_strScratch;            // a value with its line breaks made single
    CExportOutcome m_outcome;
    std::function<void(CExpFlds&)> m_fnOnShown;

    DECLARE_MESSAGE_MAP()

private:
    // What both public constructors do: the members, the field model and the
    // private-records preference.
    CExpFlds(CWnd* pParent, int nFileType, CString* pstrFileName, CBaseTable* pTable, AppID appId);
    void BuildFieldModel();
    // The indices of the fields to write, in output order.
    void GetOutputFields(std::vector<int>& fields) const;
    // Writes one record's line from the chosen fields; fnValue fills the
    // value of a field index. Returns ImpOpenFailed on a write error.
    template <typename FnValue>
    ImpError WriteRecordLine(const std::vector<int>& fields, CString& strValue, FnValue fnValue);
    ImpError CheckStream();
    // Empties the list, so that nothing draws from the model, then frees it.
    void FreeFields();
    // WriteExportData for a kind of table (import/RecordKinds.h).
    template <class TKind>
    ImpError WriteKindData(typename TKind::Table* pTable);
};

FERRY_END_EXPORTS
