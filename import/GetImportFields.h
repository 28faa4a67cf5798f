// CGetImportFields: the import engine, behind every import and every export.
//
// A dialog creates one engine for one target table (address or memo) and
// keeps it for its own life. The engine holds:
//   - the field model (m_fields): one ImportFlds per importable field of the
//     table, built from the table's DefaultMap in the constructor;
//   - the template's mappings (m_maps), read once in the constructor;
//   - the record store (m_records, import/LoadedRecords.h): the loaded
//     records of the import file, each given out as a CStringArray of field
//     texts indexed by column, with one cursor.
// The engine owns all three lists and deletes each, first to last, when it is
// destroyed. Field pointers handed out stay valid for the engine's life.
// The members the engine's interface names (the field model, the mappings,
// the records and their cursors, the template state) are public: the dialogs
// read and set them directly. What the load found (and what it repaired) is
// read through accessors, the arrangement by column names is set and read
// through its own operations, and what a write did comes back in a
// CImportOutcome.
// UI thread only; nothing is locked, and the two cursors are shared by every
// caller.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdio>
#include <utility>
#include <vector>

#include "import/CountryLabels.h"
#include "import/DeviceMaps.h"
#include "import/ImportOutcome.h"
#include "import/ImportTypes.h"
#include "import/LoadedRecords.h"
#include "import/RecordColumns.h"
#include "platform/base/CObArray.h"
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"
#include "platform/base/JobProgress.h"

class CAddressRecord;
class CAddressTable;
class CImportDuplicates;
class CMemoTable;
class CDialog;

// What a write is given besides the character set and the table, all
// borrowed and each may be null: the progress window and the id of its
// number control (a listener of the write's progress: the running number
// shows there, import/ProgressNumber.h), a further listener told how many
// loaded records are done, and for the address table the duplicate policy
// (its Begin is the caller's: each record once written goes to its Resolve,
// which may take it out again; null adds every loaded record).
struct CImportWriteContext {
    CDialog* pProgressWindow = nullptr;
    int nProgressId = 0;
    IJobProgress* pProgress = nullptr;
    CImportDuplicates* pDuplicates = nullptr;
    // The category rule (import/CategoryRule.h) may create the categories
    // the table lacks (--new-categories).
    bool bNewCategories = false;
    // Becomes true when the person asks to stop (the progress window's
    // Cancel): the write ends before the next record, the outcome says so.
    const bool* pbCancel = nullptr;
    // For a caller that reads the loaded records no more after the write
    // (the dialog, which ends with it): the write gives the memory of the
    // records behind it back as it goes (CLoadedRecords::ReleaseBefore), so
    // the loaded file and what the write makes of it are not held at once.
    // Those records then read as empty; their count stays.
    bool bGiveBackWritten = false;
};

class CGetImportFields : public CObject {
public:
    // pMap may be null: the engine then has no fields. A non-empty
    // strTemplate loads that template's mappings (m_bTemplateValid is 0 when
    // that fails). strImportFile is not read here: LoadImportData loads it.
    CGetImportFields(AppID appId, int nFormat, const DefaultMap* pMap, const CString& strTemplate,
                     const CString& strImportFile, int nCategory);
    ~CGetImportFields() override;
    CGetImportFields(const CGetImportFields&) = delete;
    CGetImportFields& operator=(const CGetImportFields&) = delete;

    // ---- Field model ----
    int GetFieldCount() const { return m_fields.GetSize(); }
    // The field at nIndex, or null when nIndex is not a field's index.
    ImportFlds* GetField(int nIndex) const;
    // Gives GetField(nIndex) through pField.
    void FindByIndex(int nIndex, ImportFlds*& pField) const;
    // The first field (lowest index) whose sort position is nPosition: on
    // success gives it, and its index when pnIndex is not null, and returns
    // ImpOK; otherwise returns ImpNotFound and changes neither.
    ImpError FindBySortPosition(int nPosition, ImportFlds*& pField, int* pnIndex = nullptr) const;
    int IsTemplateValid() const { return m_bTemplateValid; }

    // ---- Template mappings ----
    // Appends the mappings of the template at strPath to m_maps. Returns
    // ImpOK; ImpOpenFailed when the file cannot be opened or read;
    // ImpBadFormat when a mapping record does not begin with a row number
    // (the mappings before it stay).
    ImpError LoadTemplateMappings(const CString& strPath);

    // ---- Loading the import file ----
    // Type FmtCSV (0) and FmtTSV (1) load a delimited file, FmtText (3) a
    // plain text file; any other type returns ImpUnsupported without opening
    // anything. ImpOpenFailed: the file cannot be opened or a read failed, and
    // the store is as it was before the call. ImpBadFormat: the engine's own
    // format is not a delimited one. ImpTooLarge: a value of the file is
    // longer than a string can hold (m_nTooLargeRecord says which record);
    // the store is as it was.
    ImpError LoadImportData(int nType, const CString& strPath);
    ImpError LoadSVData(const CString& strPath);
    ImpError LoadTXTData(const CString& strPath);
    // Reads one field with the separator of m_nFormat: the field reader's
    // status (1 field, 0 end of record, -1 end of file), or 2 when m_nFormat
    // is not a delimited format.
    int GetNextImportField(FILE* pFile, CString& strField);
    // Turns every line break of the field (CR LF, lone CR, lone LF, vertical
    // tab) into CR LF, in place.
    void ExpandCRs(CString& strField);

    // ---- The record store's cursor: each gives the record reached or null ----
    // The record given stays valid until the cursor moves to another (a
    // null result leaves it alone) or the store changes.
    void FindFirstRecord(CStringArray*& pRecord);
    void FindNextRecord(CStringArray*& pRecord);
    void FindPrevRecord(CStringArray*& pRecord);
    int GetRecordCount() const { return m_records.GetSize(); }

    // ---- Writers ----
    // Adds one address per loaded record. pProgress may be null; otherwise
    // control nProgressId shows the running number. Returns ImpOK, or
    // ImpLabelTruncated when a custom label was cut to 15 bytes.
    ImpError WriteImportData(int nCharSet, CAddressTable* pTable, CDialog* pProgress,
                             int nProgressId);
    // The same with the context's listener and duplicate policy; outcome
    // receives what the write did (its m_nResult is the result returned).
    ImpError WriteImportData(int nCharSet, CAddressTable* pTable,
                             const CImportWriteContext& context, CImportOutcome& outcome);
    // Adds one memo per loaded record, splitting long texts after the user
    // agrees. Returns ImpOK, or ImpCancelled when the user refused a split.
    ImpError WriteImportData(int nCharSet, CMemoTable* pTable, CDialog* pProgress, int nProgressId);
    // The same with the context's listener (a memo has no duplicates);
    // outcome receives what the write did.
    ImpError WriteImportData(int nCharSet, CMemoTable* pTable, const CImportWriteContext& context,
                             CImportOutcome& outcome);
    // The id of pTable's phone label whose text before its first colon equals
    // strLabel (case-insensitive, double-byte aware), or -1.
    int GetAddrPhoneID(CString strLabel, CAddressTable* pTable);
    // Empties a Note of exactly CR LF or two spaces; leaves every other text
    // alone. Returns nonzero when it replaced a CR LF.
    int StripOutCRLFChars(CString& strText);

    // ---- The memo split ----
    // nLength less the number of CR LF pairs in the first nLength bytes of
    // pszText; a length of 0 or less comes back unchanged.
    int GetVirtualCharCount(const char* pszText, int nLength);
    // The number of bytes of the next piece: the whole text when it fits in
    // nRoom bytes, else up to and including the last space in the first
    // nRoom bytes, else nRoom. 0 for a null text.
    int BuildSegment(const char* pszText, int nRoom);
    // The heading template of a text split into about nTotal memos: the text's
    // first words, a space, a number field of as many '#' as nTotal has
    // digits, and CR LF (SegmentHeading fills it in). Empty when the text has
    // no letter or digit, or nRoom is too small; the whole text when it is
    // shorter than the room for the words.
    CString BuildSegmentTitle(const char* pszText, int nTotal, int nRoom);
    // The heading of piece nPiece from a template that BuildSegmentTitle made
    // with nTotal: the number right-aligned in the field, never cut, and the
    // words taken literally. An empty template gives an empty heading; a
    // template without a number field comes back as it is.
    static CString SegmentHeading(const CString& strTemplate, int nTotal, int nPiece);

    // ---- Data members, in their fixed order ----
    const DefaultMap* m_pDefaultMap = nullptr;  // not owned
    int m_nRecordCursor = 0;
    CObArray m_fields;  // of ImportFlds*, owned
    AppID m_appId;
    int m_nFormat;
    CString m_strTemplate;
    int m_nTemplateLength = 0;  // non-zero: a template is in use
    CObArray m_maps;            // of CFieldMap*, owned
    CLoadedRecords m_records;   // owned
    int m_nCategory;            // 16: all categories
    int m_nMapCursor = 0;
    int m_bTemplateValid = 1;

    // ---- What the load found ----
    // CharSetUTF8 when the file is UTF-8 or UTF-16 (by its byte-order mark
    // or because its text is valid UTF-8 with non-ASCII bytes); -1 when the
    // file says nothing, and the user's choice stands alone.
    int GetSourceCharSet() const { return m_nSourceCharSet; }
    // A SourceMark (import/SourceText.h).
    int GetSourceMark() const { return m_nSourceMark; }
    // The set that CharSetNamed stands for: the one detected in a file that
    // is not UTF-8 (GetSourceCharSet() is then CharSetNamed, and the dialog
    // offers it as the combo box's fifth item), or one a host names with
    // SetSourceCharSetName. Empty for none.
    const CString& GetSourceCharSetName() const { return m_strSourceCharSetName; }
    // The detector's confidence in that set, 0 to 100 (0 when a host named it).
    int GetSourceConfidence() const { return m_nSourceConfidence; }
    // Makes strName (a name ICU knows, checked by the caller) the set that
    // CharSetNamed stands for.
    void SetSourceCharSetName(const CString& strName) {
        m_strSourceCharSetName = strName;
        m_nSourceConfidence = 0;
    }
    // 1 when the first record of a delimited file looks like a row of column
    // names (import/HeaderRow.h); it stays in the store until SetHeaderRow.
    int IsHeaderDetected() const { return m_bHeaderDetected; }
    // The header row taken out of the store by SetHeaderRow(TRUE), or null.
    // Owned by the engine.
    const CStringArray* GetHeaderRow() const { return m_pHeader; }
    // The number of columns of the widest loaded record (0 without records).
    int GetWidestRecord() const;

    // After a load that returned ImpTooLarge: the 1-based record of the file
    // whose value was too long.
    int GetTooLargeRecord() const { return m_nTooLargeRecord; }
    // A UTF-16 file's repairs at the load: 1 when it ended in an odd byte
    // (half a character, left out); the unpaired surrogates made U+FFFD.
    int HasSourceOddByte() const { return m_bSourceOddByte; }
    int GetSourceUnpaired() const { return m_nSourceUnpaired; }
    // Where a quote opened that only the end of the file closed (1-based
    // record and column; 0 when every quote closed), and the bytes of the
    // value it made of the rest of the file.
    int GetUnclosedQuoteRecord() const { return m_nUnclosedQuoteRecord; }
    int GetUnclosedQuoteColumn() const { return m_nUnclosedQuoteColumn; }
    int GetUnclosedQuoteBytes() const { return m_nUnclosedQuoteBytes; }
    // The separator the delimited file is read with: 0 until a load decides
    // (the type's own, ',' or TAB), and how it was decided (a
    // SeparatorSource, import/SeparatorDetection.h). A comma-separated file
    // is read with the separator its first records use, unless
    // SetForcedSeparator (0: none) names one before the load.
    char GetSeparator() const { return m_chSeparator; }
    int GetSeparatorSource() const { return m_nSeparatorSource; }
    void SetForcedSeparator(char chSeparator) { m_chForcedSeparator = chSeparator; }

    // ---- The arrangement by column names (import/ColumnNames.h) ----
    // Gives phone slot nSlot (1 to 5) a column whose value names the slot's
    // phone label record by record ("Phone 1 - Type"), or none (-1).
    void SetPhoneTypeColumn(int nSlot, int nColumn) { m_rgnPhoneTypeColumn[nSlot - 1] = nColumn; }
    // From now on the phone fields' labels name their slots' phone labels,
    // as a template's do.
    void SetPhoneLabelsFromFields() { m_bPhoneLabelsFromFields = 1; }
    // The record-by-record part of that arrangement; bActive false otherwise.
    const CNameArrangement& GetNameArrangement() const { return m_names; }
    void SetNameArrangement(CNameArrangement names) { m_names = std::move(names); }
    // The person takes the arrangement in hand: the columns the fields are
    // given are all the import takes (no note of the other columns, no
    // whole name split), as with a template or an order.
    void KeepOnlyFieldColumns() {
        m_names.bKeepRest = false;
        m_names.nSplitNameColumn = -1;
    }
    // True when fields 7 to 16 still stand as m_names left them, so each
    // record may take its own phone and address columns.
    bool NamesPlanApplies() const;
    // Forgets the arrangement by column names: phone-type columns, phone
    // labels from the fields and the record-by-record plan.
    void ClearNameArrangement();

    // Deletes the loaded records from index nFirst on (all of them for 0).
    void DeleteRecordsFrom(int nFirst);
    // Deletes every loaded record and forgets what the load found (the
    // character set, the mark, a header row seen), for a load afresh; the
    // record cursor goes back to 0. A header row taken out is put back and
    // deleted with the rest.
    void ForgetLoad();
    // Takes the first loaded record out of the store as the header row
    // (bHeader), or puts a header row taken out before back in front. Does
    // nothing when there is nothing to move.
    void SetHeaderRow(int bHeader);
    int HasHeaderRow() const { return m_pHeader != nullptr; }
    // What both writers do to a value: cut it to nMaxLength bytes and convert
    // it from nCharSet, counting cuts and changed characters for record
    // nRecord and field nField in outcome. UTF-8 is converted before the cut,
    // so the cut counts the bytes that are stored and never splits a
    // character. A negative nMaxLength cuts nothing.
    void PrepareValue(int nCharSet, const CString& strRaw, int nMaxLength, int nRecord, int nField,
                      CString& strOut, CImportOutcome& outcome, int nColumn = -1);
    // The phone label id that record loaded names for phone slot nSlot in
    // its phone-type column, or -1 when it names none.
    long PhoneLabelOfRecord(const CStringArray& loaded, int nSlot, CAddressTable* pTable) const;
    // Whether the record's only name is a whole one: CNameArrangement's
    // nSplitNameColumn, while Last Name still takes it and the record gives
    // no first name.
    bool SplitNameApplies(const CStringArray& loaded) const;
    // Such a record gets its last and first name from the whole one.
    void SplitNameOf(const CStringArray& loaded, int nCharSet, int nRecord, CAddressRecord& record,
                     CImportOutcome& outcome);
    // Appends the lines (column, text in the file's bytes) to the note, each
    // converted, one line break between them, up to the Note field's length;
    // a line that does not fit is left out and counted with its record.
    void AddToNote(const std::vector<std::pair<int, CString>>& lines, int nCharSet, int nRecord,
                   CString& strNote, CImportOutcome& outcome);
    // Counts the non-empty values of loaded whose columns taken does not mark.
    static constexpr size_t kMaxLeftOutColumnsListed = 10;
    static void CountColumnsLeftOut(const CStringArray& loaded, const std::vector<char>& taken,
                                    CImportOutcome& outcome);
    // Appends one converted line (of column nColumn) to the note when it fits
    // the Note field's length; otherwise counts it as left out. Returns
    // whether it was added.
    bool AppendNoteLine(const CString& strLine, int nRecord, int nColumn, CString& strNote,
                        CImportOutcome& outcome);
    // The label id of a planned phone kind, or -1 for the slot's default.
    static long PlannedLabel(int nKind, CAddressTable* pTable);
    // True when the value in nColumn is a date column's "no date".
    bool IsNoDate(int nColumn, const CString& strValue) const;

protected:
    void FindFirstMap(CFieldMap*& pMap);
    void FindNextMap(CFieldMap*& pMap);
    void AssignFieldLabels();
    // The number-or-text rule: *pnNumber gets a column or row number (or -1)
    // and strLiteral the literal text.
    void GetIndexOrString(const CString& strText, int* pnNumber, CString& strLiteral);
    // Backslash n becomes CR LF; every other backslash is dropped.
    void TranslateNewLine(CString& strText);

private:
    // The field model index that the mapping for DefaultMap row nRow fills,
    // or -1 when the row is a label row or not a row of the table.
    int FieldIndexOfRow(int nRow) const;
    // The field that the label row nRow labels, or null when nRow is not a
    // label row following a field row.
    ImportFlds* FieldOfLabelRow(int nRow) const;
    // Fills values (empty) with the record the template's mappings make of line.
    void BuildTemplateRecord(const CStringArray& line, CStringArray& values) const;
    // Gives the record at the cursor out in m_cursorRecord.
    CStringArray* GiveCursorRecord();
    ImpError LoadSVDataFrom(FILE* pFile);
    // Sets the source set from the loaded records (from nBefore on): UTF-8
    // when bMarked (a byte-order mark) or the text is UTF-8, else a set the
    // detector is sure of, else nothing.
    void JudgeSourceCharSet(bool bMarked, int nBefore);
    void ChooseSeparator(const class CImportSource& source);
    ImpError LoadTXTDataFrom(const CString& strPath);

    int m_nTooLargeRecord = 0;
    int m_bSourceOddByte = 0;
    int m_nSourceUnpaired = 0;
    int m_nUnclosedQuoteRecord = 0;
    int m_nUnclosedQuoteColumn = 0;
    int m_nUnclosedQuoteBytes = 0;
    // Per phone slot 1 to 5, its phone-type column or -1.
    int m_rgnPhoneTypeColumn[5] = {-1, -1, -1, -1, -1};
    // 1: the phone fields' labels name their slots' phone labels.
    int m_bPhoneLabelsFromFields = 0;
    CNameArrangement m_names;
    char m_chSeparator = 0;
    int m_nSeparatorSource = 0;
    char m_chForcedSeparator = 0;
    bool m_bFieldUnclosed = false;  // the last field GetNextImportField read ended unclosed
    int m_nSourceCharSet = -1;
    int m_nSourceMark = 0;
    CString m_strSourceCharSetName;
    int m_nSourceConfidence = 0;
    int m_bHeaderDetected = 0;
    CStringArray* m_pHeader = nullptr;  // owned
    CStringArray m_cursorRecord;        // the record at the cursor, given out
    int m_nCursorGiven = -1;            // the index of that record, or -1
    int m_nMapRows = 0;                 // rows of m_pDefaultMap before its end row
};

FERRY_END_EXPORTS
