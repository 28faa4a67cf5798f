/*
 * Files each imported record under one category index and remembers, over the whole run, which
 * names could not be placed and which categories were created. Resolve cleans a record's names,
 * looks them up in the category manager, may claim a free slot, and hands names it cannot place to
 * CountUnfiled. FormatReport turns the state these calls build up into sentences, so it belongs
 * after the last record. SplitCategoryText keeps no state and only prepares names that Resolve can
 * take.
 */
#include "import/CategoryRule.h"

#include "host/Category.h"
#include "host/RecTableTypes.h"

namespace {

CString Trimmed(const CString& strText) {
    CString str = strText;
    str.TrimLeft();
    str.TrimRight();
    return str;
}

// The names without blanks around them, empty ones and repeats (as the
// category manager would match them) left out.
std::vector<CString> CleanNames(const std::vector<CString>& names) {
    std::vector<CString> clean;
    for (const CString& strRaw : names) {
        CString strName = Trimmed(strRaw);
        if (strName.IsEmpty()) {
            continue;
        }
        bool bRepeat = false;
        // The first spelling met is the one kept: "VIP" and " vip " leave "VIP".
        for (const CString& strSeen : clean) {
            bRepeat = bRepeat || strSeen.CompareNoCase(strName) == 0;
        }
        if (!bRepeat) {
            clean.push_back(strName);
        }
    }
    return clean;
}

}  // namespace

CCategoryRule::CCategoryRule(CCategoryMgr* pCategories, bool bCreateMissing)
    : m_pCategories(pCategories), m_bCreateMissing(bCreateMissing) {}

int CCategoryRule::FreeSlot() const {
    for (int nIndex = RecCategoryUnfiled + 1; nIndex < RecCategoryCount; ++nIndex) {
        CCategory* pCategory = nullptr;
        // Only a clear "not found" makes a slot free; any other result counts as taken, so its
        // entry is not overwritten.
        if (m_pCategories->FindIndex(nIndex, pCategory) == CatNotFound) {
            return nIndex;
        }
    }
    return -1;
}

// Resolve passes each distinct name once per record, so m_nRecords counts records, not mentions.
void CCategoryRule::CountUnfiled(const CString& strName, bool bNoRoom) {
    for (CUnfiledName& entry : m_unfiled) {
        if (entry.m_strName.CompareNoCase(strName) == 0) {
            ++entry.m_nRecords;
            entry.m_bNoRoom = entry.m_bNoRoom || bNoRoom;
            return;
        }
    }
    // Tested after the search, so names already listed go on counting when the list is full.
    if (m_unfiled.size() >= kMaxListedNames) {
        ++m_nUnfiledNamesLeftOut;
        return;
    }
    m_unfiled.push_back({strName, 1, bNoRoom});
}

int CCategoryRule::Resolve(const std::vector<CString>& names, CString& strNoteLine) {
    // Cleared before the early return, or a record without names would carry the previous record's
    // note.
    strNoteLine.Empty();
    const std::vector<CString> clean = CleanNames(names);
    if (clean.empty()) {
        return RecCategoryUnfiled;
    }
    int nIndex = -1;
    if (m_pCategories != nullptr) {
        // The record's own order decides: with "Friends, VIP" and only VIP in the table, the
        // record goes to VIP.
        for (const CString& strName : clean) {
            CCategory* pCategory = nullptr;
            if (m_pCategories->FindName(strName, pCategory) == CatOK && pCategory != nullptr) {
                nIndex = pCategory->GetIndex();
                break;
            }
        }
    }
    bool bNoRoom = false;
    // Only the first name gets a new category; further names survive in the note.
    if (nIndex < 0 && m_bCreateMissing && m_pCategories != nullptr) {
        const int nFree = FreeSlot();
        if (nFree > 0 && m_pCategories->SetCategory(nFree, clean.front()) == 0) {
            nIndex = nFree;
            m_created.push_back(nFree);
        } else {
            bNoRoom = true;
        }
    }
    if (nIndex < 0) {
        // Counted once per record but once per name below, so one record with two names adds 1
        // here and 1 to each name.
        ++m_nUnfiledRecords;
        for (const CString& strName : clean) {
            CountUnfiled(strName, bNoRoom);
        }
        nIndex = RecCategoryUnfiled;
    }
    // The note keeps the names when the one category does not stand for
    // every one of them.
    bool bAllHeld = m_pCategories != nullptr;
    CString strNames;
    for (const CString& strName : clean) {
        CCategory* pCategory = nullptr;
        // Looked up again because a category may just have been created. A null manager makes
        // bAllHeld false, which also keeps the pointer from being used.
        bAllHeld = bAllHeld && m_pCategories->FindName(strName, pCategory) == CatOK &&
                   pCategory != nullptr && pCategory->GetIndex() == nIndex;
        if (!strNames.IsEmpty()) {
            strNames += ", ";
        }
        strNames += strName;
    }
    if (!bAllHeld) {
        strNoteLine = CString(kCategoriesNoteLabel) + strNames;
    }
    return nIndex;
}

std::vector<CString> CCategoryRule::FormatReport() const {
    std::vector<CString> lines;
    if (m_nUnfiledRecords > 0) {
        CString strNames;
        bool bNoRoom = false;
        for (const CUnfiledName& entry : m_unfiled) {
            CString strEntry;
            strEntry.Format("%s%s (%d)", strNames.IsEmpty() ? "" : ", ",
                            entry.m_strName.GetString(), entry.m_nRecords);
            strNames += strEntry;
            bNoRoom = bNoRoom || entry.m_bNoRoom;
        }
        if (m_nUnfiledNamesLeftOut > 0) {
            CString strMore;
            strMore.Format(" and %d more", m_nUnfiledNamesLeftOut);
            strNames += strMore;
        }
        CString strLine;
        strLine.Format(
            "%d %s to Unfiled because the table has no category of %s name: %s; the names are "
            "kept in %s note",
            m_nUnfiledRecords, m_nUnfiledRecords == 1 ? "record went" : "records went",
            m_nUnfiledRecords == 1 ? "its" : "their", strNames.GetString(),
            m_nUnfiledRecords == 1 ? "its" : "each record's");
        // bNoRoom is set only when creating is on, so the hint about the option would not help
        // there.
        if (bNoRoom) {
            strLine += CString(" (the table holds no more categories)");
        } else if (!m_bCreateMissing) {
            strLine += CString(" (--new-categories creates them)");
        }
        lines.push_back(strLine);
    }
    if (!m_created.empty()) {
        CString strNames;
        // m_created is filled only with a manager present, so the pointer needs no test. Names are
        // read now, by index, not remembered from creation.
        for (int nIndex : m_created) {
            CCategory* pCategory = nullptr;
            if (m_pCategories->FindIndex(nIndex, pCategory) != CatOK || pCategory == nullptr) {
                continue;
            }
            if (!strNames.IsEmpty()) {
                strNames += ", ";
            }
            strNames += pCategory->GetName();
        }
        CString strLine;
        strLine.Format("created %s %s", m_created.size() == 1 ? "the category" : "the categories",
                       strNames.GetString());
        lines.push_back(strLine);
    }
    return lines;
}

std::vector<CString> SplitCategoryText(const CString& strText) {
    std::vector<CString> names;
    const char* p = strText.GetString();
    const int nLength = strText.GetLength();
    int nStart = 0;
    // Leaves nStart alone; the loop moves it, as the separators differ in length.
    auto cut = [&](int nEnd) {
        CString strName = Trimmed(CString(p + nStart, nEnd - nStart));
        if (!strName.IsEmpty()) {
            names.push_back(strName);
        }
    };
    for (int i = 0; i < nLength; ++i) {
        if (p[i] == ';') {
            cut(i);
            nStart = i + 1;
        } else if (p[i] == ':' && i + 2 < nLength && p[i + 1] == ':' && p[i + 2] == ':') {
            cut(i);
            nStart = i + 3;
            // The loop's own step passes the third colon: in "A:::B" the match at 1 sets nStart to
            // 4, and i goes on at 4.
            i += 2;
        }
    }
    // The last name has no separator after it; without this a text with a single name would give
    // nothing.
    cut(nLength);
    return names;
}
