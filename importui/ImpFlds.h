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
// What the handlers do is also public, as operations a host may call before
// or during the run (exchange two rows, tick a field, choose the character
// set, step a record, reset, the header box, the duplicate policy); the
// mouse and key handlers call the same ones. What OK did comes back as a
// CImportOutcome; the messages it showed are shown all the same.
//
// The dialog owns its engine (and with it the fields and the loaded records)
// from construction to destruction; the list rows borrow the engine's field
// pointers. The table, the parent and a progress listener are borrowed and
// must outlive the dialog's run. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <functional>
#include <memory>
#include <vector>

#include "host/KestrelUI.h"
#include "import/ColumnNames.h"
#include "import/ImportDuplicates.h"
#include "import/ImportOutcome.h"
#include "import/ImportTypes.h"
#include "importui/ArrowButton.h"
#include "importui/DataList.h"
#include "importui/FieldList.h"
#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"
#include "platform/base/JobProgress.h"
#include "platform/base/Types.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/Controls.h"

class CAddressTable;
class CBaseTable;
class CDataExchange;
class CGetImportFields;
class CMemoTable;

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
    ImpError GetWriteResult() const { return m_outcome.m_nResult; }
    // What the last OK's write did (added, cut and changed values, a full
    // table, a declined split, a cut label); empty before any.
    const CImportOutcome& GetOutcome() const { return m_outcome; }
    // The engine, for a host that checks what it will ask of the dialog
    // against the fields and the loaded records. Owned by the dialog.
    const CGetImportFields* GetImportFields() const { return m_pImportFields; }
    // pProgress (borrowed; null for none) is told the records written during
    // OK (JobImporting), as the progress window counts them.
    void SetProgress(IJobProgress* pProgress) { m_pProgress = pProgress; }

    // ---- Operations (the handlers' own; a host may call them too) ----
    // The duplicates list's choice (DupAdd unless set): before the run its
    // first choice, during it the list's selection; the user may change it
    // before OK.
    void SetDuplicatePolicy(DupPolicy nPolicy);
    // Whether OK's category rule creates the categories the table lacks
    // (--new-categories, the check box "Create the categories the table
    // lacks"); FALSE unless set. During the run it ticks or clears the box.
    void SetNewCategories(BOOL bCreate);
    BOOL GetNewCategories() const { return m_bNewCategories; }
    // The character set (CharSetANSI, CharSetDOS, CharSetMac, CharSetUTF8):
    // before the run it replaces the choice the file suggests, so the first
    // record already shows in it; during the run it selects the combo box's
    // item as the user would (the rows show it at the next step or Reset).
    // Returns FALSE for a code the box does not offer.
    BOOL ChooseCharSet(int nCharSet);
    // Chooses the set called strName (a name ICU knows, checked by the
    // caller) as the combo box's fifth item, CharSetNamed, in place of one
    // the file brought. Returns FALSE for an empty name.
    BOOL ChooseNamedCharSet(const CString& strName);
    // The character set OK would use now.
    int GetCharSet() const;
    // The rows of the field list (0 when the dialog is not shown), the field
    // in a row (null for an empty row or no such row), and the row of the
    // field at nField of the engine's field array (-1 when not shown).
    int GetRowCount() const;
    const ImportFlds* GetRowField(int nRow) const;
    int RowOfField(int nField) const;
    // What a drag of one row's label onto another's does: the two rows trade
    // their fields. FALSE when a row does not exist (or the dialog is not
    // shown).
    BOOL ExchangeRows(int nRowA, int nRowB);
    // What a click in a field's check box does, as a setting: nSkip 1 leaves
    // the field at nField out, 0 takes it. FALSE when the field has no row.
    BOOL SetFieldSkip(int nField, int nSkip);
    // Steps to the next record (nStep 1) or the previous one (-1), as the
    // arrow buttons and keys do; the field list grows with a wider record.
    // FALSE, changing nothing, past either end or when not shown.
    BOOL StepRecord(int nStep);
    // The Reset button: every field on its own row, ticked.
    void ResetOrder();
    // fn runs once at the end of OnInitDialog, when the lists are filled and
    // before anything is drawn: where a host arranges the rows it was told.
    void SetOnShown(std::function<void(CImpFlds&)> fn) { m_fnOnShown = std::move(fn); }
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
    // Whether the user's saved order put ticked fields on columns that no
    // record of this file has (it was made on a wider file), so that those
    // fields went back to the table's order; the dialog says so when shown.
    BOOL DidSavedOrderFallBack() const { return m_bOrderFellBack; }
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

    CImportOutcome m_outcome;
    IJobProgress* m_pProgress = nullptr;
    DupPolicy m_nDuplicatePolicy = DupAdd;
    BOOL m_bNewCategories = FALSE;
    int m_nChosenCharSet = -1;  // a host's choice before the run; -1: the file's
    std::function<void(CImpFlds&)> m_fnOnShown;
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
    BOOL m_bOrderFellBack = FALSE;  // DidSavedOrderFallBack
    BOOL m_bOrderFallBackSaid = FALSE;
    // Gives the fields that the saved order put past the file's widest record
    // their place in the table's order (or the first free column when another
    // field holds it). Sets m_bOrderFellBack when a ticked field moved.
    void FitSavedOrderToFile();
    int m_nFileType = 0;
    CString m_strImportFile;

    DECLARE_MESSAGE_MAP()

private:
    // Shows m_strRecordLabel for the engine's cursor in control 4020
    // ("Record 3 of 12").
    void ShowRecordLabel();
    // Moves the file's name to where the heading's text ends.
    void PlaceFileLabel();
    // The check box's handler.
    void OnHeaderRow();
    void OnNewCategories();
    // After a load: the header row when the file has one, the table's order
    // instead of an order saved for column names, and the reading fields of
    // a file whose columns nothing names (import/ReadingFields.h).
    void ArrangeAfterLoad(ImpError nResult);
    // Fills both lists afresh from the first record, as OnInitDialog does.
    void RefillLists();
};

FERRY_END_EXPORTS
