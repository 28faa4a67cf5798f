// The import engine's shared types: the target tables, the result codes, the
// rows of a table's field description, one field of the field model, and the
// pieces of a template mapping.
//
// ImportFlds, TranslationItem and CFieldMap are plain records: their data are
// public and set by whoever creates them. A CFieldMap owns its pieces and
// deletes them first to last. UI thread only, like the rest of the module.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdint>

#include "platform/base/CObArray.h"
#include "platform/base/CObject.h"
#include "platform/base/CString.h"

enum AppID : int {
    AppAddress = 1,
    AppMemo = 2,
};

enum ImpError : int {
    ImpOK = 0,
    ImpOpenFailed = 1,
    ImpBadFormat = 2,
    ImpNotFound = 3,
    ImpUnsupported = 4,
    ImpCancelled = 5,
    ImpLabelTruncated = 6,
    // The file holds a value (a field, or a plain text file whole) longer
    // than a string can hold (CString::kMaxLength, about 2 GiB): nothing of
    // the file was loaded.
    ImpTooLarge = 7,
};

// One row of a table's field description. A table ends with a row whose
// labelKind is 0. fieldIndex is the field's index in the field model, or -1
// for a label row, which gives the field of the row before it a label while a
// template is in use. With labelKind 1, label is a string id; with any other
// non-zero kind it is an index into the label texts of DeviceMaps.h (the
// members stay 32-bit, so a row cannot hold a pointer).
struct DefaultMap {
    int32_t fieldIndex;
    int32_t labelKind;
    int32_t label;
    int32_t maxLength;
};

// One field of a table as the import and export dialogs show it.
class ImportFlds : public CObject {
public:
    ImportFlds() = default;
    ~ImportFlds() override;

    CString m_strLabel;
    int m_nSkip = 0;          // 1: left out of the import or export
    int m_nSortPosition = 0;  // import: the loaded record's column; export: place in the line
    int m_nMaxLength = 0;     // in bytes
};

// One piece of a template mapping: a column of the import file, or a literal.
class TranslationItem : public CObject {
public:
    TranslationItem() = default;
    ~TranslationItem() override;

    int m_nColumn = -1;  // 0-based column, or -1 for a literal piece
    CString m_strText;   // the literal; empty for a column piece
};

// One mapping record of a template: the DefaultMap row it is for and its pieces.
class CFieldMap : public CObject {
public:
    CFieldMap() = default;
    ~CFieldMap() override;
    CFieldMap(const CFieldMap&) = delete;
    CFieldMap& operator=(const CFieldMap&) = delete;

    int GetDeviceIndex() const { return m_nDeviceIndex; }
    void SetDeviceIndex(int nIndex) { m_nDeviceIndex = nIndex; }
    int GetCount() const { return m_pieces.GetSize(); }
    // Copies piece nIndex's column and text out. A piece that was never set
    // gives the column -1 and the empty text.
    void GetImportMap(int nIndex, int* pnColumn, CString& strText) const;
    // Creates a piece and stores it at nIndex, growing the list as needed; a
    // piece already there is deleted. A negative index is ignored.
    void SetImportMap(int nIndex, int nColumn, const CString& strText);
    // The piece at nIndex, or null when there is none.
    TranslationItem* GetPiece(int nIndex) const;

    int m_nDeviceIndex = 0;
    CObArray m_pieces;  // of TranslationItem*, owned
};

FERRY_END_EXPORTS
