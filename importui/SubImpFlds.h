// CSubImpFlds: the Specify Import Fields dialog that only captures a field
// arrangement and imports nothing.
//
// The caller hands it a field-order string (the saved-order text form of
// importui/FieldOrder.h) instead of the user's saved order, runs it, and
// after OK reads the arrangement on screen back with GetFieldOrder. It loads
// the file, scans records and lets the user drag, tick and reset fields as
// CImpFlds does; OK writes no record, shows no progress window and leaves the
// user's saved order in the settings store alone, as Cancel does. The address
// form labels City, State and Zip for country code 81 as for 61.
//
// Ownership is that of CImpFlds; the string is the dialog's own copy.
// UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "importui/ImpFlds.h"

class CSubImpFlds : public CImpFlds {
public:
    // The seven arguments of CImpFlds, then the field-order string, copied.
    // Without a template the string's columns and skip flags are applied (an
    // empty string leaves the table order, also on a file with a header row,
    // which stays a record: the string cannot say it was taken out); with
    // one it is not applied.
    CSubImpFlds(CWnd* pParent, int nFileType, CString* pstrTemplate, CString* pstrImportFile,
                CAddressTable* pTable, int nCategory, ImpError& nResult, CString& strFieldOrder);
    CSubImpFlds(CWnd* pParent, int nFileType, CString* pstrTemplate, CString* pstrImportFile,
                CMemoTable* pTable, int nCategory, ImpError& nResult, CString& strFieldOrder);
    ~CSubImpFlds() override;

    // The string given to the constructor, or after OK the arrangement that
    // was on screen.
    void GetFieldOrder(CString& strFieldOrder);

protected:
    // The rows into columns, the string rebuilt from them, IDOK.
    void OnOK() override;

    // Hide the CImpFlds pair: they read and write m_strFieldOrder, never the
    // settings store.
    void LoadFieldOrder();
    void SaveFieldOrder();

    CString m_strFieldOrder;

    DECLARE_MESSAGE_MAP()

private:
    void InitFieldOrder(const CString* pstrTemplate, const CString& strFieldOrder);
};

FERRY_END_EXPORTS
