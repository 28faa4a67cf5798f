/*
 * Builds the list of file types an application can offer, from the rows of a fixed table and from
 * the header lines of template files in a folder. ReadTemplates drives it: it empties the list,
 * adds the table rows that fit the mask and direction, then passes each path found to
 * AddTemplateFile, which has ReadTemplateHeader parse the file. GetFileType and GetExtType look
 * entries up in the resulting m_types, and m_nCount is kept in step with it.
 */
#include "catalogue/FileTypes.h"

#include <cstdio>

#include "platform/base/CFile.h"
#include "platform/base/FindFile.h"
#include "textio/FieldReader.h"

// Row order is list order, so it decides the index GetFileType takes and which entry GetExtType
// meets first. CSV and TSV have one row per direction because their string ids differ. The zero
// row ends the loop in AddBuiltInTypes and must stay last.
const FileTypeRow BuiltInFileTypes[] = {
    {DirBoth, FmtAddressArchive, 4006, AppMaskAddress},
    {DirBoth, FmtMemoArchive, 4007, AppMaskMemo},
    {DirBoth, FmtDateBookArchive, 4008, AppMaskDateBook},
    {DirBoth, FmtTaskListArchive, 4009, AppMaskTaskList},
    {DirImport, FmtCSV, 4001, AppMaskAddress | AppMaskMemo},
    {DirExport, FmtCSV, 4014, AppMaskAddress | AppMaskMemo},
    {DirImport, FmtTSV, 4002, AppMaskAddress | AppMaskMemo},
    {DirExport, FmtTSV, 4005, AppMaskAddress | AppMaskMemo},
    {DirBoth, FmtText, 4004, AppMaskMemo},
    {DirImport, FmtVCard, 4050, AppMaskAddress},
    {DirImport, FmtVCal, 4051, AppMaskDateBook},
    {0, 0, 0, 0},
};

CFileTypes::CFileTypes() : m_nFormat(0) {}

CFileTypes::~CFileTypes() = default;

CAllTemplates::CAllTemplates(int nAppMask) : m_nAppMask(nAppMask), m_nCount(0) {}

CAllTemplates::~CAllTemplates() {
    DeleteAll();
}

void CAllTemplates::DeleteAll() {
    // RemoveAll drops only the pointers, so the entries are deleted first.
    for (int i = 0; i < m_types.GetSize(); ++i) {
        delete m_types.GetAt(i);
    }
    m_types.RemoveAll();
    m_nCount = 0;
}

void CAllTemplates::AddBuiltInTypes(int nDirection) {
    int nWanted = nDirection != ReadExportTypes ? DirImport : DirExport;
    // With AppMaskMemo and ReadImportTypes this lists strings 4007, 4001, 4002 and 4004, in that
    // order.
    for (const FileTypeRow* pRow = BuiltInFileTypes; pRow->direction != 0; ++pRow) {
        if ((pRow->appMask & m_nAppMask) == 0) {
            continue;
        }
        if (pRow->direction != DirBoth && pRow->direction != nWanted) {
            continue;
        }
        CFileTypes* pType = new CFileTypes;
        pType->SetFormat(pRow->format);
        // A missing string leaves the description empty; the type is still
        // offered, and GetExtType simply never matches it.
        pType->m_strDesc.LoadString(static_cast<UINT>(pRow->stringId));
        m_types.Add(pType);
        ++m_nCount;
    }
}

int CAllTemplates::ReadTemplateHeader(const CString& strPath, CFileTypes& type) {
    CStdioFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeText)) {
        return TplOpenFailed;
    }
    CString strField;
    CString strDesc;
    // Stays -1 only if no field is read, and that case returns before SetFormat.
    int nFormat = -1;
    int nFields = 0;
    // Fields after the second are read but ignored. A line csv,Contacts gives FmtCSV and the
    // description Contacts; csv alone leaves the description empty and is still accepted.
    while (SVGetField(file.m_pStream, strField, ',') == 1) {
        ++nFields;
        if (nFields == 1) {
            if (strField.CompareNoCase("CSV") == 0) {
                nFormat = FmtCSV;
            } else if (strField.CompareNoCase("TSV") == 0) {
                nFormat = FmtTSV;
            } else if (strField.CompareNoCase("DBF") == 0) {
                nFormat = FmtDBF;
            } else {
                file.Abort();  // not a template of ours
                return TplNotFound;
            }
        } else if (nFields == 2) {
            strDesc = strField;
        }
    }
    // The reader takes a failed read for the end of the file; a header cut
    // short that way must not be taken as if it were whole.
    if (ferror(file.m_pStream)) {
        file.Abort();
        return TplOpenFailed;
    }
    file.Abort();  // read only: closing has nothing to report
    if (nFields == 0) {
        return TplNotFound;  // empty first record
    }
    type.SetFormat(nFormat);
    type.SetDesc(strDesc);
    type.SetFilename(strPath);
    return TplOK;
}

int CAllTemplates::AddTemplateFile(const CString& strPath) {
    CFileTypes* pType = new CFileTypes;
    const int nResult = ReadTemplateHeader(strPath, *pType);
    if (nResult != TplOK) {
        delete pType;
        // A file that is not a template of ours is skipped quietly.
        return nResult == TplNotFound ? TplOK : nResult;
    }
    // From here the array owns the entry; up to this point a failure had to delete it.
    m_types.Add(pType);
    ++m_nCount;
    return TplOK;
}

int CAllTemplates::ReadTemplates(CString strDir, CString strExt, int nDirection) {
    DeleteAll();
    AddBuiltInTypes(nDirection);
    if (strDir.IsEmpty() || strExt.IsEmpty()) {
        return TplOK;
    }
    CString strPattern = strDir + "/*." + strExt;
    WIN32_FIND_DATAA data;
    HFINDFILE hFind = FindFirstFileA(strPattern, &data);
    if (hFind == INVALID_FIND_HANDLE) {
        return TplOK;  // a missing folder or no template: the built-in types alone
    }
    int nResult = TplOK;
    // FindFirstFileA has already filled data with the first match, so the body runs before
    // FindNextFileA.
    do {
        CString strPath = strDir + "/" + data.cFileName;
        if (AddTemplateFile(strPath) == TplOpenFailed) {
            nResult = TplOpenFailed;
            // Leaves by break, not return, so that FindClose still releases the search handle.
            break;
        }
    } while (FindNextFileA(hFind, &data));
    FindClose(hFind);
    return nResult;
}

int CAllTemplates::GetFileType(int nIndex, CFileTypes*& pType) {
    if (nIndex < 0 || nIndex >= m_nCount || nIndex >= m_types.GetSize()) {
        return TplNotFound;
    }
    pType = static_cast<CFileTypes*>(m_types.GetAt(nIndex));
    return TplOK;
}

int CAllTemplates::GetExtType(CString strExt, CFileTypes*& pType) {
    strExt.MakeLower();
    // The leading bar ties the match to the start of a pattern list: in Text|*.txt;*.csv, txt is
    // found at offset 4 and csv is not found.
    CString strFilter = "|*." + strExt;
    for (int i = 0; i < m_types.GetSize(); ++i) {
        pType = static_cast<CFileTypes*>(m_types.GetAt(i));
        int nOffset = pType->GetDesc().Find(strFilter);
        if (nOffset >= 0) {
            return nOffset;
        }
    }
    return -1;
}
