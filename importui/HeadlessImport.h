// CHeadlessImport: what the Specify Import Fields dialog does when its OK is
// pressed without changes, with no dialog window: the steps of the dialog's
// constructor (the engine on the table's field description, the table's
// phone and custom labels and the user's saved field order when there is no
// template, the country labels, the load of the file), then the steps of its
// OK (the field list's rows turned into columns, every record written with a
// progress window counting them, the truncated-label warning, the order
// saved for the user). A front end without windows runs an import through
// it, so that the import and the dialog behave alike.
//
// The object owns its engine and the progress window; the table is borrowed
// and must outlive the object. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <memory>

#include "import/ImportTypes.h"
#include "platform/base/CString.h"

class CAddressTable;
class CMemoTable;
class CGetImportFields;

// Told the text of the progress window's number control (4033) each time
// the writer changes it: the number of the record about to be imported.
class IImportProgressSink {
public:
    virtual ~IImportProgressSink() = default;
    virtual void OnImportProgress(const CString& strNumber) = 0;
};

class CHeadlessImport {
public:
    // The constructor steps for the address table (first form) or the memo
    // table. nFileType is the import file's format code, strTemplate the
    // template's path (empty for none), nCategory the host's category
    // selection (16: all). pstrOrder, when not null, is a field order in the
    // saved-order form that stands for the user's own arrangement of the
    // fields: it is applied instead of the saved order, and on top of a
    // template's arrangement. nLoadResult receives the result of loading the
    // file (ImpOK when it was loaded).
    CHeadlessImport(int nFileType, const CString& strTemplate, const CString& strImportFile,
                    CAddressTable* pTable, int nCategory, ImpError& nLoadResult,
                    const CString* pstrOrder = nullptr);
    CHeadlessImport(int nFileType, const CString& strTemplate, const CString& strImportFile,
                    CMemoTable* pTable, int nCategory, ImpError& nLoadResult,
                    const CString* pstrOrder = nullptr);
    ~CHeadlessImport();
    CHeadlessImport(const CHeadlessImport&) = delete;
    CHeadlessImport& operator=(const CHeadlessImport&) = delete;

    // The engine's template flag: 1 without a template or when its mappings
    // loaded, 0 when loading them failed.
    int IsTemplateFileValid() const;
    AppID GetAppId() const { return m_appId; }
    // The engine, for a caller that wants to look at the fields or the loaded
    // records before OK. Owned by this object.
    CGetImportFields* GetEngine() const { return m_pEngine.get(); }

    // The OK steps with character set nCharSet (CharSetANSI, CharSetDOS,
    // CharSetMac). pSink, when not null, hears the progress window's number.
    // Returns the writer's result: ImpOK; ImpLabelTruncated (address, after
    // message 4017 was shown); ImpCancelled (memo, the user refused a split).
    // The field order is saved for the current user whatever the result.
    ImpError RunOK(int nCharSet, IImportProgressSink* pSink = nullptr);

private:
    // The constructor steps of both forms, on m_appId and its table.
    void Construct(int nFileType, const CString& strTemplate, const CString& strImportFile,
                   int nCategory, ImpError& nLoadResult, const CString* pstrOrder);
    void LoadOrder(bool bTemplate, const CString* pstrOrder);

    AppID m_appId;
    CAddressTable* m_pAddressTable = nullptr;
    CMemoTable* m_pMemoTable = nullptr;
    std::unique_ptr<CGetImportFields> m_pEngine;
};

FERRY_END_EXPORTS
