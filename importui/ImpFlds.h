// CImpFlds: the "Specify Import Fields" dialog (template 4016), through which
// every import passes.
//
// The constructor does all the loading: it builds the import engine on the
// table's field description, labels the phone and custom fields from the table
// and applies the user's saved field order when there is no template, applies
// the country labels (address form), and loads the whole import file; the load
// result goes to the caller's variable. Run modally, the dialog shows the
// table's fields beside the values of one record of the file, row by row: row
// i of the field list receives column i. The user drags and ticks fields (the
// list controls do that), steps through the records with the arrow buttons or
// the arrow keys, chooses the source character set and, for the address
// table, what to do with records of people the table already has (the
// duplicates list: Add, Skip, Merge; import/ImportDuplicates.h), and presses
// OK, which writes every loaded record into the table behind a small progress
// window, saves the field order and ends the dialog with IDOK. Cancel writes
// and saves nothing.
//
// The dialog owns its engine (and with it the fields and the loaded records)
// from construction to destruction; the list rows borrow the engine's field
// pointers. The table, the parent and a progress sink are borrowed and must
// outlive the dialog's run. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <memory>
#include <vector>

#include "host/KestrelUI.h"
#include "import/ColumnNames.h"
#include "import/ImportDuplicates.h"
#include "import/ImportTypes.h"
#include "importui/ArrowButton.h"
#include "importui/DataList.h"
#include "importui/FieldList.h"
#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"
#include "platform/base/Types.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/Controls.h"

class CAddressTable;
class CBaseTable;
class CDataExchange;
class CGetImportFields;
class CMemoTable;

// Told the text of the progress window's number control (4033) each time the
// writer changes it: the number of the record about to be imported. A host
// without a window on screen shows the count through it.
class IImportProgressSink {
public:
    virtual ~IImportProgressSink() = default;
    virtual void OnImportProgress(const CString& strNumber) = 0;
};

class CImpFlds : public CBaseDialog {
public:
    // nFileType is the import file's format code (FmtCSV, FmtTSV, FmtText);
    // pstrTemplate the template's path, empty (or null) for none; pstrImportFile
    // the file's path; nCategory the host's category selection (16: all, which
    // offers the Category field). nResult receives the result of loading the
    // file: ImpOK, or the loader's error (the dialog itself reports none).
    CImpFlds(CWnd* pParent, int nFileType, CString* pstrTemplate, CString* pstrImportFile,
             CAddressTable* pTable, int nCategory, ImpError& nResult);
    CImpFlds(CWnd* pParent, int nFileType, CString* pstrTemplate, CString* pstrImportFile,
             CMemoTable* pTable, int nCategory, ImpError& nResult);
    ~CImpFlds() override;

    // Replaces the table OK writes into; it must be of the constructor form's
    // kind (an address table for the address form, a memo table otherwise).
    void SetTable(CBaseTable* pTable);
    // The engine's template flag: 1 without a template or when its mappings
    // loaded, 0 when loading them failed; 1 when there is no engine.
    int IsTemplateFileValid();

    // For the host, which must still tell the user what OK's writer met (a
    // declined memo split, ImpCancelled) after the dialog closed silently: the
    // result of the last write, ImpOK before any.
    ImpError GetWriteResult() const { return m_nWriteResult; }
    // The engine, for a host that checks what it will ask of the dialog
    // against the fields and the loaded records. Owned by the dialog.
    const CGetImportFields* GetImportFields() const { return m_pImportFields; }
    // pSink (borrowed; null for none) hears the progress window's number
    // during OK.
    void SetProgressSink(IImportProgressSink* pSink) { m_pProgressSink = pSink; }
    // The duplicates list's first choice (DupAdd unless set); the user may
    // change it before OK.
    void SetDuplicatePolicy(DupPolicy nPolicy) { m_nDuplicatePolicy = nPolicy; }
    // What the last OK of an address import found and did with duplicates,
    // with the values before of the records it merged into; null before any.
    // Owned by the dialog.
    const CImportDuplicates* GetDuplicates() const { return m_pDuplicates.get(); }
    // The same, handed over to a host that reports it after the dialog is
    // gone (it borrows the table, not the dialog); null before any.
    std::unique_ptr<CImportDuplicates> ReleaseDuplicates() { return std::move(m_pDuplicates); }

    // The check box "First record holds column names": bHeader takes the
    // first record out of the import as the row of column names and, without
    // a template, arranges the fields by those names (unless the user's saved
    // order was saved for the same names); clearing it puts the record back
    // and the arrangement it had before. The constructor ticks it when the
    // first record looks like column names. Refills the lists when shown.
    void UseHeaderRow(int bHeader);
    int HasHeaderRow() const;
    // Reads the file again with chSeparator (0: the one its first records
    // use, for a comma-separated file) and arranges the fields afresh, as the
    // constructor does. Returns the load's result (the dialog is as after a
    // failed load when it fails).
    ImpError ReadWithSeparator(char chSeparator);
    // How the columns were matched by their names, column by column; empty
    // when there is no header row or a template is in use.
    const std::vector<CColumnMatch>& GetColumnMatches() const { return m_matches; }

protected:
    // What both forms and the sub-import dialog share: the members, the
    // engine, the table's labels, the country labels (country code 81 treated
    // like 61 when bHandle81 is nonzero) and the load. The field order is the
    // caller's: bSavedOrder nonzero applies the user's saved order (only
    // without a template).
    CImpFlds(CWnd* pParent, int nFileType, CString* pstrTemplate, CString* pstrImportFile,
             CBaseTable* pTable, AppID appId, int nCategory, ImpError& nResult, int bSavedOrder,
             int bHandle81);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The field list from the fields' columns: a field with column k stands in
    // row k, columns no field holds below the highest are empty rows, and a
    // field whose column is taken, negative or absurdly far down is added
    // after the last placed row, so every field stands in exactly one row.
    void FillFieldListBox();
    // The current record's values, one row per column, each with its CR LF
    // pairs shown as spaces and cut to the width limit before its conversion
    // from the chosen character set.
    void FillDataListBox();
    // Pads the shorter list with empty rows so both have as many rows.
    void MatchListBoxes();
    // Every field's column becomes its own index in the field array.
    void ResetFields();
    void OnButtonNext();
    void OnButtonPrev();
    void OnResetOrder();
    LRESULT OnLeftArrow(WPARAM wParam, LPARAM lParam);
    LRESULT OnRightArrow(WPARAM wParam, LPARAM lParam);
    // Turns each CR LF pair of s into two spaces. Returns 1 when it replaced
    // one, else 0; lone CRs and LFs stay.
    int StripOutCRLFChars(CString& s);
    // The user's saved order for this table in the host's settings store,
    // read into the fields' columns and skip flags, and written back from
    // them. No current user: nothing is read or written.
    void LoadFieldOrder();
    void SaveFieldOrder();

    // The row order of the field list turned into the fields' columns.
    void SetColumnsFromRows();
    // The rows the field list may grow to for a far column: the widest loaded
    // record, at least the placement's usual bound.
    int GetRowBound() const;

    CBaseTable* m_pTable;
    CComboBox m_comboCharSet;
    CComboBox m_comboDuplicates;
    CStatic m_staticRecord;
    CDataList m_dataList;
    CFieldList m_fieldList;
    CArrowButton m_btnNext;
    CArrowButton m_btnPrev;
    CString m_strFileLabel;
    CString m_strRecordLabel;
    CGetImportFields* m_pImportFields = nullptr;  // owned
    CStringArray* m_pCurRecord = nullptr;         // owned by the engine
    AppID m_appId;
    int m_nCategory;

    ImpError m_nWriteResult = ImpOK;
    IImportProgressSink* m_pProgressSink = nullptr;
    DupPolicy m_nDuplicatePolicy = DupAdd;
    // Whether the dialog shows the duplicates list: only a form that writes
    // address records does.
    BOOL m_bOffersDuplicates = TRUE;
    std::unique_ptr<CImportDuplicates> m_pDuplicates;

    // The arrangement before the header row's names were applied, to go
    // back to when the check box is cleared: column, skip flag and label of
    // each field.
    struct CFieldState {
        int nColumn;
        int nSkip;
        CString strLabel;
    };
    std::vector<CFieldState> m_beforeNames;
    std::vector<CColumnMatch> m_matches;
    int m_bTemplate = 0;
    int m_bSavedOrder = 0;
    // Whether the user's saved order was applied at construction.
    BOOL m_bOrderApplied = FALSE;
    int m_nFileType = 0;
    CString m_strImportFile;

    DECLARE_MESSAGE_MAP()

private:
    // Shows m_strRecordLabel for the engine's cursor in control 4020.
    void ShowRecordLabel();
    // The check box's handler.
    void OnHeaderRow();
    // After a load: the header row when the file has one, the table's order
    // instead of an order saved for column names, and the reading fields of
    // a file whose columns nothing names (import/ReadingFields.h).
    void ArrangeAfterLoad(ImpError nResult);
    // Fills both lists afresh from the first record, as OnInitDialog does.
    void RefillLists();
};

FERRY_END_EXPORTS
