// The one rule by which an import files a record under the category names
// its file gives (a vCard's CATEGORIES, a CSV file's category column), for
// every import, so that a name the table lacks is never dropped silently.
//
// A record goes into the first of its names that the table has (compared as
// the category manager's FindName compares). When none is there, it goes to
// Unfiled, or, when the rule may create categories, into a new category
// named after its first name while the table has a free slot (indices 1 to
// 15); with no slot left it goes to Unfiled. Whenever the chosen category
// does not stand for every name the record gave, the caller is handed a
// note line "Categories: Friends, VIP" with the names as the file wrote
// them, so that nothing of them is lost. The rule counts, for the report,
// how many records each missing name sent to Unfiled and which categories
// it created.
//
// Use: one rule per import, built on the target table's category manager
// (borrowed; it must outlive the rule); call Resolve once per record; after
// the import, FormatReport gives the lines to show and GetCreated the
// indices that an undo may take back. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <vector>

#include "platform/base/CString.h"

class CCategoryMgr;

// What the note line that keeps a record's category names starts with.
inline constexpr const char kCategoriesNoteLabel[] = "Categories: ";

class CCategoryRule {
public:
    // pCategories may be null: every record is then Unfiled and keeps its
    // names in the note.
    CCategoryRule(CCategoryMgr* pCategories, bool bCreateMissing);

    // Files one record under names (the host's ANSI text, as the file gave
    // them; surrounding blanks and empty names are left out, repeats count
    // once). Returns the category index (0: Unfiled). Sets strNoteLine to
    // "Categories: A, B" when the record's names are not all its category's,
    // else empties it; the caller appends it to the record's note.
    int Resolve(const std::vector<CString>& names, CString& strNoteLine);

    // One name that sent records to Unfiled, and how many.
    struct CUnfiledName {
        CString m_strName;
        int m_nRecords = 0;
        bool m_bNoRoom = false;  // it was to be created, but the table had no free slot
    };
    // In the order first met; at most kMaxListedNames are kept, the rest counted.
    const std::vector<CUnfiledName>& GetUnfiledNames() const { return m_unfiled; }
    int GetUnfiledRecordCount() const { return m_nUnfiledRecords; }
    // The indices of the categories this rule created, in order.
    const std::vector<int>& GetCreated() const { return m_created; }

    // The report for the user, one sentence a line, no trailing newline;
    // empty when every name was found. Such as "2 records went to Unfiled
    // because the table has no category of their names: Friends (2), VIP
    // (1); the names are kept in each record's note (--new-categories
    // creates the categories)" and "Created the categories Friends, VIP".
    std::vector<CString> FormatReport() const;

    static constexpr size_t kMaxListedNames = 50;

private:
    void CountUnfiled(const CString& strName, bool bNoRoom);
    // The index of a free slot (1 to 15), or -1.
    int FreeSlot() const;

    CCategoryMgr* m_pCategories;
    bool m_bCreateMissing;
    std::vector<CUnfiledName> m_unfiled;
    int m_nUnfiledNamesLeftOut = 0;
    int m_nUnfiledRecords = 0;
    std::vector<int> m_created;
};

// Splits one category text of a delimited file into names: at ";" and at
// ":::" (as address books write several categories in one column; a comma
// is left alone, as a single name may hold one); blanks around each name
// are dropped, empty names left out.
std::vector<CString> SplitCategoryText(const CString& strText);

FERRY_END_EXPORTS
