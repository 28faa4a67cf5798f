// Packed arrays: one block for the array and its strings' bytes. Their
// strings must behave as any other CString, and nothing may point into a
// block once its array is gone (the sanitizer build checks the latter).
#include "platform/base/CStringArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

std::vector<std::string> Contents(const CStringArray& a) {
    std::vector<std::string> v;
    for (int i = 0; i < a.GetSize(); ++i) {
        v.push_back(Bytes(a[i]));
    }
    return v;
}

// Passes each length explicitly, so a NUL inside a field does not cut it short.
CStringArray MakeLine(const std::vector<std::string>& fields) {
    CStringArray line;
    for (const std::string& f : fields) {
        line.Add(CString(f.data(), static_cast<int>(f.size())));
    }
    return line;
}

// One byte over kMaxBorrowedLength, so the fields include a text that NewPacked moves out of a
// non-const source instead of copying it.
const std::string kLong(CString::kMaxBorrowedLength + 1, 'L');
// The tests reach these fields by index: 2 has a NUL inside, 3 has bytes above 0x7F, 4 is the long
// text and 5 is "x". Changing the order breaks them. The empty fields stand in the middle and at
// the end.
const std::vector<std::string> kFields = {"Smith", "", std::string("a\0b", 3), "\xE9t\xE9", kLong,
                                          "x",     ""};

// The source line dies when this returns, so a packed array that still leaned on its source would
// show up in each test that uses this helper. The caller owns the result.
std::unique_ptr<CStringArray> Packed(const std::vector<std::string>& fields = kFields) {
    CStringArray line = MakeLine(fields);
    return std::unique_ptr<CStringArray>(CStringArray::NewPacked(line, line.GetSize()));
}

TEST(CStringArrayTest, NewPackedHoldsTheFieldsAndKeepsTheShortOnesInTheSource) {
    CStringArray line = MakeLine(kFields);
    std::unique_ptr<CStringArray> p(CStringArray::NewPacked(line, line.GetSize()));
    EXPECT_EQ(Contents(*p), kFields);
    EXPECT_EQ((*p)[2].GetLength(), 3);  // a NUL inside is a byte like any other
    // Index 5 is one past "Smith": a packed string is terminated too, although the next field's
    // bytes share its block.
    EXPECT_EQ((*p)[0].GetString()[5], '\0');
    // The long text was moved, the others copied: the line can be read into again.
    std::vector<std::string> expect = kFields;
    // Index 4 is kLong, the one field that packing takes away from the line.
    expect[4].clear();
    EXPECT_EQ(Contents(line), expect);
}

// The pointer a CString holds, read from its bytes as a debugger shows it.
const char* HeldPointer(const CString& s) {
    const char* p;
    static_assert(sizeof(p) == sizeof(s));
    std::memcpy(&p, &s, sizeof(p));
    return p;
}

// A borrowed text carries a mark of one byte up to 126 bytes and of three
// beyond; every length around those limits, next to neighbours whose bytes
// lie before and after it in the block.
const std::vector<int> kMarkLengths = {
    1, 2, 125, 126, 127, 128, 255, 256, 257, 4096, CString::kMaxBorrowedLength};

std::string Text(int nLength, char ch) {
    std::string s(static_cast<size_t>(nLength), ch);
    for (size_t i = 0; i < s.size(); i += 7) {
        s[i] = static_cast<char>('0' + i % 10);  // not all one byte, so a slip shows
    }
    return s;
}

TEST(CStringArrayTest, PackedStringsOfEveryLengthHoldRealPointersToTheirText) {
    std::vector<std::string> fields;
    for (int n : kMarkLengths) {
        fields.push_back(Text(n, 'a'));
        fields.push_back("");
        fields.push_back(std::string(1, '\xff'));  // a text byte that looks like a mark
    }
    fields.push_back(kLong);
    std::unique_ptr<CStringArray> p = Packed(fields);
    EXPECT_EQ(Contents(*p), fields);
    for (int i = 0; i < p->GetSize(); ++i) {
        const CString& s = (*p)[i];
        EXPECT_EQ(HeldPointer(s), s.GetString()) << i;
        EXPECT_EQ(s.GetString()[s.GetLength()], '\0') << i;
    }
    CString strOwned("owned");
    EXPECT_EQ(HeldPointer(strOwned), strOwned.GetString());
    EXPECT_EQ(HeldPointer(CString()), CString().GetString());
}

TEST(CStringArrayTest, ShorteningAPackedStringOfEveryLengthKeepsItsNeighbours) {
    for (int n : kMarkLengths) {
        for (int nTo : {n - 1, n / 2, 126, 127, 1, 0}) {
            if (nTo < 0 || nTo >= n) {
                continue;
            }
            SCOPED_TRACE(std::to_string(n) + " to " + std::to_string(nTo));
            const std::string strText = Text(n, 'b');
            std::unique_ptr<CStringArray> p = Packed({"before", strText, "after"});
            const char* pchText = (*p)[1].GetString();
            p->ElementAt(1).ReleaseBuffer(nTo);
            EXPECT_EQ(Bytes((*p)[1]), strText.substr(0, static_cast<size_t>(nTo)));
            if (nTo > 0) {
                EXPECT_EQ((*p)[1].GetString(), pchText);  // shortened where it is
            }
            EXPECT_EQ(Bytes((*p)[0]), "before");
            EXPECT_EQ(Bytes((*p)[2]), "after");
            p->ElementAt(1) += "+";  // and it still grows as any other string
            EXPECT_EQ(Bytes((*p)[1]), strText.substr(0, static_cast<size_t>(nTo)) + "+");
        }
    }
}

TEST(CStringArrayTest, NewPackedTakesAtMostTheCountGiven) {
    CStringArray line = MakeLine({"a", "b", "c"});
    std::unique_ptr<CStringArray> p(CStringArray::NewPacked(line, 2));
    EXPECT_EQ(Contents(*p), (std::vector<std::string>{"a", "b"}));
    // A count above the size is cut to the size, so 99 gives 3 elements. "c" is still there
    // because the first call only copied short texts.
    p.reset(CStringArray::NewPacked(line, 99));
    EXPECT_EQ(p->GetSize(), 3);
    // A negative count gives an empty array, not a null pointer.
    p.reset(CStringArray::NewPacked(line, -1));
    EXPECT_TRUE(p->IsEmpty());
    CStringArray empty;
    p.reset(CStringArray::NewPacked(empty, 0));
    EXPECT_TRUE(p->IsEmpty());
}

TEST(CStringArrayTest, NewPackedFromAConstArrayCopiesEverything) {
    // A const source cannot give its texts away, so even the long one must be copied and the line
    // must stay complete.
    const CStringArray line = MakeLine(kFields);
    std::unique_ptr<CStringArray> p(CStringArray::NewPacked(line));
    EXPECT_EQ(Contents(*p), kFields);
    EXPECT_EQ(Contents(line), kFields);
    std::unique_ptr<CStringArray> pAgain(CStringArray::NewPacked(*p));  // packing a packed array
    EXPECT_EQ(Contents(*pAgain), kFields);
}

// Each change to a packed string, and what the string then holds. Its
// neighbours, whose bytes lie next to it in the block, must not change.
struct CChangeCase {
    const char* pszName;
    // Gets the element by reference, so the change acts on the packed string itself and not on a
    // copy.
    std::function<void(CString&)> change;
    std::string strExpect;
};

// "Smith" sits between two other strings, so a write past either end of its bytes would damage
// "before" or "after". Changes that need more room, such as the append to "Smith Jr", must
// therefore move the text elsewhere first.
TEST(CStringArrayTest, ChangingAPackedStringLeavesItsNeighboursAlone) {
    const std::vector<CChangeCase> cases = {
        {"assign longer", [](CString& s) { s = "a much longer text"; }, "a much longer text"},
        {"assign shorter", [](CString& s) { s = "ab"; }, "ab"},
        {"append", [](CString& s) { s += " Jr"; }, "Smith Jr"},
        {"append char", [](CString& s) { s.AppendChar('!'); }, "Smith!"},
        {"append itself", [](CString& s) { s.Append(s.GetString(), s.GetLength()); }, "SmithSmith"},
        {"set at", [](CString& s) { s.SetAt(0, 'Z'); }, "Zmith"},
        {"upper", [](CString& s) { s.MakeUpper(); }, "SMITH"},
        {"replace", [](CString& s) { s.Replace("mi", "MMM"); }, "SMMMth"},
        {"trim nothing", [](CString& s) { s.TrimRight(); }, "Smith"},
        {"release shorter", [](CString& s) { s.ReleaseBuffer(2); }, "Sm"},
        {"release at NUL", [](CString& s) { s.ReleaseBuffer(); }, "Smith"},
        {"buffer",
         [](CString& s) {
             // Asks for room for ten characters where the packed text has five, so the old text
             // must be carried over before index 1 is written. ReleaseBuffer without a length then
             // measures up to the NUL and finds five again.
             s.GetBuffer(10)[1] = 'M';
             s.ReleaseBuffer();
         },
         "SMith"},
        {"buffer length", [](CString& s) { s.GetBufferSetLength(2); }, "Sm"},
        {"preallocate",
         [](CString& s) {
             // Reserving room must not alter the text; the append that follows still starts after
             // the "h".
             s.Preallocate(100);
             s += "y";
         },
         "Smithy"},
        {"free extra", [](CString& s) { s.FreeExtra(); }, "Smith"},
        {"empty", [](CString& s) { s.Empty(); }, ""},
        {"format", [](CString& s) { s.Format("%d", 42); }, "42"},
        {"oem", [](CString& s) { s.OemToAnsi(); }, "Smith"},
    };
    for (const CChangeCase& c : cases) {
        // A new array for each case, so no change builds on the one before it.
        std::unique_ptr<CStringArray> p = Packed({"before", "Smith", "after"});
        c.change(p->ElementAt(1));
        EXPECT_EQ(Bytes((*p)[1]), c.strExpect) << c.pszName;
        EXPECT_EQ(Bytes((*p)[0]), "before") << c.pszName;
        EXPECT_EQ(Bytes((*p)[2]), "after") << c.pszName;
        // Whatever the change did to the length, the terminator must stand at the new end.
        EXPECT_EQ((*p)[1].GetString()[(*p)[1].GetLength()], '\0') << c.pszName;
    }
}

TEST(CStringArrayTest, TrimmingAPackedStringInPlaceKeepsTheRest) {
    std::unique_ptr<CStringArray> p = Packed({"x  ", "  y", "z"});
    p->ElementAt(0).TrimRight();
    p->ElementAt(1).TrimLeft();
    EXPECT_EQ(Contents(*p), (std::vector<std::string>{"x", "y", "z"}));
    // Sets the length to zero directly; no GetBuffer call comes before it.
    p->ElementAt(2).ReleaseBuffer(0);
    EXPECT_TRUE((*p)[2].IsEmpty());
}

// Takes strings out by move construction, copy, move assignment and swap, for short texts and the
// long one, and then frees the array. A string that still pointed into the block would read freed
// memory afterwards.
TEST(CStringArrayTest, StringsTakenFromAPackedArrayOutliveIt) {
    std::unique_ptr<CStringArray> p = Packed();
    CString strMoved(std::move(p->ElementAt(0)));
    CString strCopy = (*p)[3];
    CString strAssigned;
    strAssigned = std::move(p->ElementAt(5));
    CString strSwapped("mine");
    // std::swap is a move construction and two move assignments, so a packed text leaves the array
    // while an ordinary one enters it.
    std::swap(strSwapped, p->ElementAt(2));
    CString strLong(std::move(p->ElementAt(4)));
    EXPECT_TRUE((*p)[0].IsEmpty());  // a moved-from string is empty, as always
    EXPECT_TRUE((*p)[5].IsEmpty());
    EXPECT_EQ((*p)[2], "mine");
    // The block is gone from here on; the checks on the array itself had to come before this.
    p.reset();
    EXPECT_EQ(strMoved, "Smith");
    EXPECT_EQ(strCopy, "\xE9t\xE9");
    EXPECT_EQ(strAssigned, "x");
    EXPECT_EQ(Bytes(strSwapped), std::string("a\0b", 3));
    EXPECT_EQ(Bytes(strLong), kLong);
}

TEST(CStringArrayTest, APackedArrayGrowsShrinksAndCopiesAsAnyOther) {
    std::unique_ptr<CStringArray> p = Packed({"a", "b", "c"});
    // Kept to compare addresses, not contents: growing the array must not move the bytes of "b".
    const char* pszB = (*p)[1].GetString();
    p->Add("d");  // the elements leave the block; the texts stay where they were
    EXPECT_EQ((*p)[1].GetString(), pszB);
    // The four elements become first, a, b, c, d; RemoveAt(2) drops "b"; SetAtGrow(6) on the
    // remaining four fills 4 and 5 with empty strings and puts "g" at 6.
    p->InsertAt(0, "first");
    p->RemoveAt(2);
    p->SetAtGrow(6, "g");
    EXPECT_EQ(Contents(*p), (std::vector<std::string>{"first", "a", "c", "d", "", "", "g"}));
    p->FreeExtra();
    p->SetSize(2);
    EXPECT_EQ(Contents(*p), (std::vector<std::string>{"first", "a"}));

    std::unique_ptr<CStringArray> q = Packed({"q1", "q2"});
    q->RemoveAt(0);
    // After the removal the size is 1, so inserting at 1 appends.
    q->InsertAt(1, "q3");
    EXPECT_EQ(Contents(*q), (std::vector<std::string>{"q2", "q3"}));
    CStringArray copy(*q);
    *q = *p;
    // The copy was made before q took over p's contents, so it must keep "q2" and "q3" when q is
    // deleted.
    q.reset();
    EXPECT_EQ(Contents(copy), (std::vector<std::string>{"q2", "q3"}));
    copy = *p;
    // The same check for assignment: the copy must hold its own texts once their source is
    // deleted.
    p.reset();
    EXPECT_EQ(Contents(copy), (std::vector<std::string>{"first", "a"}));

    std::unique_ptr<CStringArray> r = Packed({"r"});
    // An emptied packed array must take new elements like any other.
    r->RemoveAll();
    r->Add("again");
    EXPECT_EQ(Contents(*r), (std::vector<std::string>{"again"}));
}

TEST(CStringArrayTest, PackedStringsCompareAndSearchAsTheirText) {
    std::unique_ptr<CStringArray> p = Packed({"Work: 555", "work: 555", "Home"});
    EXPECT_EQ((*p)[0].CompareNoCase((*p)[1]), 0);
    EXPECT_LT((*p)[2], (*p)[0]);
    EXPECT_EQ((*p)[0].Find(':'), 4);
    EXPECT_EQ((*p)[0].Find("555"), 6);
    // In "Work: 555" the digits are at 6, 7 and 8, so searching from the end gives 8 where Find
    // gives 6.
    EXPECT_EQ((*p)[0].ReverseFind('5'), 8);
    EXPECT_EQ((*p)[0].Left(4), "Work");
    EXPECT_EQ((*p)[0].Mid(6), "555");
    EXPECT_EQ((*p)[0].Right(3), "555");
    EXPECT_EQ(CString("x") + (*p)[2], "xHome");
    // The conversion hands out a plain C string, so the packed text must end in a NUL of its own.
    EXPECT_STREQ(static_cast<const char*>((*p)[2]), "Home");
}

}  // namespace
