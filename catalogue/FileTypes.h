// The file-type catalogue: which file types one application may import or
// export, as file-dialog filters, followed by the template files of a folder.
//
// CAllTemplates owns its CFileTypes entries and deletes them, first to last,
// when it is destroyed or refilled. A pointer handed out by GetFileType or
// GetExtType stays valid until the next ReadTemplates or the catalogue's
// destruction. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <cstdint>

#include "platform/base/CObArray.h"
#include "platform/base/CObject.h"
#include "platform/base/CString.h"

// Format codes shared by the catalogue, the import engine and the export writer.
enum FileFormat {
    FmtCSV = 0,
    FmtTSV = 1,
    FmtDBF = 2,  // only a template's keyword names it
    FmtText = 3,
    FmtAddressArchive = 4,
    FmtMemoArchive = 5,
    FmtDateBookArchive = 6,
    FmtTaskListArchive = 7,
    FmtVCard = 8,
    FmtVCal = 9
};

// Application mask: a bit set of the applications a file type serves.
enum AppMask { AppMaskAddress = 1, AppMaskMemo = 2, AppMaskDateBook = 4, AppMaskTaskList = 8 };

// The directions a built-in file type is offered in.
enum FileDirection { DirImport = 1, DirExport = 2, DirBoth = 3 };

// What ReadTemplates takes for its direction: non-zero lists the import
// types, 0 the export types. This is not FileDirection's numbering (DirExport
// is 2, which would list the import types), so callers pass these.
enum TemplateDirection { ReadExportTypes = 0, ReadImportTypes = 1 };

// Results of the catalogue's operations.
enum TplError { TplOK = 0, TplOpenFailed = 1, TplNotFound = 3 };

// One built-in file type: direction, format code, string id of its filter
// text, application mask.
struct FileTypeRow {
    int32_t direction;
    int32_t format;
    int32_t stringId;
    int32_t appMask;
};

// The eleven built-in file types in the order they are listed, then a row
// whose direction is 0.
extern const FileTypeRow BuiltInFileTypes[];

// One catalogue entry: a format code, its filter text and, for a template,
// the template file's full path (empty for a built-in type).
class CFileTypes : public CObject {
public:
    CFileTypes();
    ~CFileTypes() override;

    int Format() const { return m_nFormat; }
    void SetFormat(int nFormat) { m_nFormat = nFormat; }
    CString& GetDesc() { return m_strDesc; }
    const CString& GetDesc() const { return m_strDesc; }
    CString& GetFilename() { return m_strFilename; }
    const CString& GetFilename() const { return m_strFilename; }
    void SetDesc(const CString& strDesc) { m_strDesc = strDesc; }
    void SetFilename(const CString& strFilename) { m_strFilename = strFilename; }

    int m_nFormat;
    CString m_strDesc;
    CString m_strFilename;
};

class CAllTemplates : public CObject {
public:
    // With mask 0 no built-in type is ever listed.
    explicit CAllTemplates(int nAppMask = 0);
    ~CAllTemplates() override;
    CAllTemplates(const CAllTemplates&) = delete;
    CAllTemplates& operator=(const CAllTemplates&) = delete;

    // Fills the catalogue: the built-in types of the mask for the direction
    // (nDirection ReadImportTypes, or any non-zero value, for import;
    // ReadExportTypes, 0, for export), then one entry per
    // template file "strDir/*.strExt" (extension matched without regard to
    // case, files in byte order of their names) whose header line names CSV,
    // TSV or DBF. A file whose header has another keyword, or no field, is
    // skipped. strDir has no trailing '/', strExt no dot; either empty means
    // no template search.
    //
    // Each call starts a fresh list: the entries of an earlier call are
    // deleted, so GetFileType and GetExtType see exactly what this call found.
    //
    // Returns TplOK, also for a missing folder or one without templates.
    // Returns TplOpenFailed when a template file cannot be opened or read: the
    // scan stops there and the entries added before it stay usable.
    int ReadTemplates(CString strDir, CString strExt, int nDirection);
    // A FileDirection is refused at compile time: DirExport would list the
    // import types. Pass a TemplateDirection.
    int ReadTemplates(CString strDir, CString strExt, FileDirection nDirection) = delete;

    // Sets pType to entry nIndex and returns TplOK; returns TplNotFound, with
    // pType unchanged, when nIndex is negative or not less than m_nCount.
    int GetFileType(int nIndex, CFileTypes*& pType);

    // Looks for "|*.ext" (ext in lower case) in each entry's description, in
    // list order, respecting case. Returns the byte offset of the first match
    // with pType on its entry; returns -1 when no entry matches, with pType
    // on the last entry, or unchanged when the list is empty. A plain
    // substring search: "cs" finds "|*.csv".
    int GetExtType(CString strExt, CFileTypes*& pType);

    // Reads the header line of the template file at strPath, as ReadTemplates
    // does for each file it finds. Returns TplOK when its keyword is CSV, TSV
    // or DBF (any case), with type's format, description and file name set;
    // TplNotFound, type unchanged, when the file is not a template (another
    // keyword, or an empty first record); TplOpenFailed when the file cannot
    // be opened or read.
    static int ReadTemplateHeader(const CString& strPath, CFileTypes& type);

    int m_nAppMask;
    int m_nCount;      // entries added by the last ReadTemplates
    CObArray m_types;  // CFileTypes*, owned

private:
    void DeleteAll();
    void AddBuiltInTypes(int nDirection);
    // Appends the entry of one template file (ReadTemplateHeader). Returns
    // TplOpenFailed when the file cannot be opened or read, else TplOK
    // (listed or skipped).
    int AddTemplateFile(const CString& strPath);
};

FERRY_END_EXPORTS
