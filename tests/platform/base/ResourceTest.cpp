/*
 * Checks how resources are looked up by number, first inside one CResourceModule with its fallback
 * and then across the process-wide chain of registered modules. A module answers from its own data
 * and otherwise asks its fallback, while dialog texts and dialog init entries are merged with what
 * the fallback holds. The chain tests register local modules and compare the count with the one
 * taken beforehand, since other registrations may already be there. ChainGuard undoes its
 * registrations on scope exit, so it must be declared after the modules it registers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Resource.h"
#include "tests/support/TestSupport.h"

namespace {

// Registers modules for one test and takes every registration back, so the
// module's own registrations are all that stays in the chain.
class ChainGuard {
public:
    // Runs on early exits too, such as a failed ASSERT. The chain holds pointers to local modules,
    // so a registration left behind would dangle once its module is destroyed.
    ~ChainGuard() {
        for (HINSTANCE h : m_added) {
            AfxRemoveAllResourceSources(h);
        }
    }
    void Add(HINSTANCE h) {
        AfxAddResourceSource(h);
        m_added.push_back(h);
    }

private:
    std::vector<HINSTANCE> m_added;
};

// Builds one push button with ID 1 and two labels that share ID 65535. The shared ID means a label
// can only be singled out by its position in m_items.
CDialogTemplate TwoButtons() {
    CDialogTemplate tpl;
    tpl.m_strCaption = "Caption";
    tpl.m_nWidth = 100;
    tpl.m_nHeight = 50;
    CDialogItemTemplate ok;
    ok.m_nID = 1;
    ok.m_nKind = DlgItemDefPushButton;
    ok.m_strText = "OK";
    CDialogItemTemplate label;
    label.m_nID = 65535;
    label.m_strText = "Label";
    CDialogItemTemplate tip = label;
    tip.m_strText = "Tip";
    tpl.m_items = {ok, label, tip};
    return tpl;
}

CImageResource Pixel(COLORREF cr) {
    CImageResource image;
    image.m_nWidth = 1;
    image.m_nHeight = 1;
    image.m_pixels = {cr};
    return image;
}

TEST(ResourceModuleTest, StringsComeFromTheModuleThenItsFallback) {
    CResourceModule english("english");
    english.SetString(1, "One");
    english.SetString(2, "Two");
    CResourceModule german("german");
    german.SetString(2, "Zwei");
    german.SetString(450, "Lesung");
    ASSERT_TRUE(german.SetFallback(&english));

    // Number 1 exists only in the fallback, 2 in both and 450 only in the module itself, so the
    // three lookups cover each way to an answer.
    EXPECT_EQ(*german.FindString(1), "One");
    EXPECT_EQ(*german.FindString(2), "Zwei");
    EXPECT_EQ(*german.FindString(450), "Lesung");
    // FindOwnString does not look in the fallback, so it misses number 1 although FindString has
    // just found it.
    EXPECT_EQ(german.FindOwnString(1), nullptr);
    // The link runs one way: the fallback knows nothing of the module that points at it.
    EXPECT_EQ(english.FindString(450), nullptr);
    EXPECT_EQ(german.FindString(3), nullptr);
}

// The same number 123 names a string, a bitmap and a cursor at once. Setting one kind neither
// overwrites another nor makes the number exist for icons or dialogs.
TEST(ResourceModuleTest, EachKindHasItsOwnNumbers) {
    CResourceModule module("m");
    module.SetString(123, "text");
    module.SetImage(ImgBitmap, 123, Pixel(RGB(1, 2, 3)));
    module.SetImage(ImgCursor, 123, Pixel(RGB(4, 5, 6)));
    EXPECT_EQ(module.FindImage(ImgBitmap, 123)->GetPixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(module.FindImage(ImgCursor, 123)->GetPixel(0, 0), RGB(4, 5, 6));
    EXPECT_EQ(module.FindImage(ImgIcon, 123), nullptr);
    EXPECT_EQ(module.FindDialogTemplate(123), nullptr);
    EXPECT_EQ(module.GetImageCount(ImgBitmap), 1u);
}

// Having some bitmaps of its own does not cut a module off from the fallback's others: number 1
// still comes from english, while number 2 is its own.
TEST(ResourceModuleTest, ImagesFallBackNumberByNumber) {
    CResourceModule english("english");
    english.SetImage(ImgBitmap, 1, Pixel(RGB(0, 0, 0)));
    english.SetImage(ImgBitmap, 2, Pixel(RGB(0, 0, 0)));
    CResourceModule other("other");
    other.SetImage(ImgBitmap, 2, Pixel(RGB(255, 255, 255)));
    other.SetFallback(&english);
    EXPECT_EQ(other.FindImage(ImgBitmap, 1)->GetPixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(other.FindImage(ImgBitmap, 2)->GetPixel(0, 0), RGB(255, 255, 255));
}

TEST(ResourceModuleTest, DialogTextsArePutIntoTheFallbacksTemplate) {
    CResourceModule english("english");
    english.SetDialogTemplate(10, TwoButtons());
    CResourceModule german("german");
    german.SetFallback(&english);
    CDialogTextOverrides texts;
    texts.m_bHasCaption = TRUE;
    texts.m_strCaption = "Titel";
    CDialogTextChange byId;
    byId.m_nControlID = 1;
    byId.m_strText = "Gut";
    CDialogTextChange byPlace;
    // Places count from zero, so 2 means the third item, "Tip". An ID could not tell it from the
    // item at place 1, as both carry 65535.
    byPlace.m_nIndex = 2;
    byPlace.m_strText = "Hinweis";
    texts.m_changes = {byId, byPlace};
    german.SetDialogTexts(10, texts);

    // The german module has no template 10 of its own, only texts. The lookup yields a copy of the
    // english template with those texts put in, and sizes and unnamed items carry over.
    const CDialogTemplate* pTpl = german.FindDialogTemplate(10);
    ASSERT_NE(pTpl, nullptr);
    EXPECT_EQ(pTpl->m_strCaption, "Titel");
    ASSERT_EQ(pTpl->m_items.size(), 3u);
    EXPECT_EQ(pTpl->m_items[0].m_strText, "Gut");
    EXPECT_EQ(pTpl->m_items[1].m_strText, "Label");  // the other IDC_STATIC keeps its text
    EXPECT_EQ(pTpl->m_items[2].m_strText, "Hinweis");
    EXPECT_EQ(pTpl->m_nWidth, 100);
    // The English template is untouched, and the merge is made once.
    EXPECT_EQ(english.FindDialogTemplate(10)->m_strCaption, "Caption");
    // A second lookup gives the same pointer, so callers may compare or keep it between lookups
    // instead of receiving a fresh copy each time.
    EXPECT_EQ(german.FindDialogTemplate(10), pTpl);
    // New texts without a template anywhere make no template.
    german.SetDialogTexts(11, texts);
    EXPECT_EQ(german.FindDialogTemplate(11), nullptr);
}

TEST(ResourceModuleTest, DialogInitEntriesReplaceTheFallbacksPerControl) {
    CResourceModule english("english");
    CDialogInit init;
    init.m_entries.push_back({7, {"a", "b"}});
    init.m_entries.push_back({8, {"x"}});
    english.SetDialogInit(10, init);
    CResourceModule german("german");
    german.SetFallback(&english);
    // Only control 7 is given here. Its whole list replaces the english one, and control 8 keeps
    // the list from the fallback.
    CDialogInit partial;
    partial.m_entries.push_back({7, {"A", "B"}});
    german.SetDialogInit(10, partial);

    const CDialogInit* pInit = german.FindDialogInit(10);
    ASSERT_NE(pInit, nullptr);
    ASSERT_NE(pInit->FindEntry(7), nullptr);
    EXPECT_EQ(pInit->FindEntry(7)->m_items[1], "B");
    ASSERT_NE(pInit->FindEntry(8), nullptr);
    EXPECT_EQ(pInit->FindEntry(8)->m_items[0], "x");
    // The merge must not write into the fallback's own lists, which still begin with "a".
    EXPECT_EQ(english.FindDialogInit(10)->FindEntry(7)->m_items[0], "a");
    EXPECT_EQ(german.FindDialogInit(11), nullptr);
}

TEST(ResourceModuleTest, FallbackLoopsAreRefused) {
    CResourceModule a("a");
    CResourceModule b("b");
    ASSERT_TRUE(a.SetFallback(&b));
    // With a already falling back to b, this link would close a circle. A module as its own
    // fallback is the shortest such circle and is refused as well.
    EXPECT_FALSE(b.SetFallback(&a));
    EXPECT_FALSE(a.SetFallback(&a));
    // A refused call leaves the fallback as it was, here null.
    EXPECT_EQ(b.GetFallback(), nullptr);
    EXPECT_EQ(b.FindString(1), nullptr);  // would never end with a loop
}

TEST(ResourceChainTest, TheFirstRegisteredModuleThatHasTheNumberWins) {
    CResourceModule first("first");
    first.SetString(900001, "first");
    CResourceModule second("second");
    second.SetString(900001, "second");
    second.SetString(900002, "only second");
    int nBefore = AfxGetResourceSourceCount();
    {
        // The inner scope ends the guard while both modules still exist, so the checks after it
        // can see that the chain is back to its former state.
        ChainGuard guard;
        guard.Add(&first);
        guard.Add(&second);
        EXPECT_EQ(AfxGetResourceSourceCount(), nBefore + 2);
        EXPECT_EQ(*AfxFindStringResource(900001), "first");
        EXPECT_EQ(*AfxFindStringResource(900002), "only second");
        EXPECT_EQ(AfxFindStringResource(900003), nullptr);
        CString str;
        EXPECT_TRUE(str.LoadString(900002));
        EXPECT_EQ(str, "only second");
        // A failed load empties the string; it does not keep "only second" from the load before.
        EXPECT_FALSE(str.LoadString(900003));
        EXPECT_TRUE(str.IsEmpty());
    }
    EXPECT_EQ(AfxGetResourceSourceCount(), nBefore);
    EXPECT_EQ(AfxFindStringResource(900001), nullptr);
}

TEST(ResourceChainTest, TemplatesListsAndImagesAreFoundThroughTheChain) {
    CResourceModule module("m");
    module.SetDialogTemplate(900010, TwoButtons());
    CDialogInit init;
    init.m_entries.push_back({7, {"a"}});
    module.SetDialogInit(900010, init);
    module.SetImage(ImgBitmap, 900011, Pixel(RGB(1, 1, 1)));
    module.SetImage(ImgCursor, 900011, Pixel(RGB(2, 2, 2)));
    module.SetImage(ImgIcon, 900011, Pixel(RGB(3, 3, 3)));
    ChainGuard guard;
    guard.Add(&module);
    ASSERT_NE(AfxFindDialogTemplate(900010), nullptr);
    EXPECT_EQ(AfxFindDialogTemplate(900010)->m_strCaption, "Caption");
    ASSERT_NE(AfxFindDialogInit(900010), nullptr);
    EXPECT_EQ(AfxFindBitmap(900011)->GetPixel(0, 0), RGB(1, 1, 1));
    EXPECT_EQ(AfxFindCursor(900011)->GetPixel(0, 0), RGB(2, 2, 2));
    EXPECT_EQ(AfxFindIcon(900011)->GetPixel(0, 0), RGB(3, 3, 3));
    EXPECT_EQ(AfxFindBitmap(900012), nullptr);
}

// Registering a module twice makes two entries, and each removal takes one of them. The third
// removal finds none and reports FALSE.
TEST(ResourceChainTest, RemoveTakesTheLastRegistrationOnly) {
    CResourceModule module("m");
    int nBefore = AfxGetResourceSourceCount();
    AfxAddResourceSource(&module);
    AfxAddResourceSource(&module);
    EXPECT_TRUE(AfxRemoveResourceSource(&module));
    EXPECT_EQ(AfxGetResourceSourceCount(), nBefore + 1);
    EXPECT_TRUE(AfxRemoveResourceSource(&module));
    EXPECT_FALSE(AfxRemoveResourceSource(&module));
    EXPECT_EQ(AfxGetResourceSourceCount(), nBefore);
    EXPECT_EQ(AfxGetResourceSource(-1), nullptr);
    // Valid indexes run from 0 to the count minus one. The count is back at nBefore, so that index
    // is one past the end and gives null, as -1 does.
    EXPECT_EQ(AfxGetResourceSource(nBefore), nullptr);
}

TEST(ResourceChainTest, OwnedRegistrationsMoveInPlace) {
    CResourceModule a("a");
    a.SetString(900020, "a");
    CResourceModule b("b");
    b.SetString(900020, "b");
    CResourceModule c("c");
    c.SetString(900020, "c");
    // Owners are told apart by address alone; the values of these integers play no part.
    int owner1 = 0;
    int owner2 = 0;
    ChainGuard guard;
    AfxAddResourceSourceFor(&owner1, &a);
    // The chain now holds a for owner1 and then b. Only b is known to the guard, so the owned
    // entry has to be removed by hand further down.
    guard.Add(&b);
    EXPECT_EQ(*AfxFindStringResource(900020), "a");
    // Pointing the owner's registration at c keeps its place before b.
    EXPECT_TRUE(AfxSetResourceSourceFor(&owner1, &c));
    EXPECT_EQ(AfxGetResourceSourceFor(&owner1), &c);
    EXPECT_EQ(*AfxFindStringResource(900020), "c");
    // An owner without a registration gets FALSE, and no entry is made for it.
    EXPECT_FALSE(AfxSetResourceSourceFor(&owner2, &a));
    EXPECT_EQ(AfxGetResourceSourceFor(&owner2), nullptr);
    // Replacing a module moves every registration of it, owned or not.
    EXPECT_EQ(AfxReplaceResourceSource(&c, &a), 1);
    EXPECT_EQ(*AfxFindStringResource(900020), "a");
    // This also serves as the cleanup for owner1. With its entry gone, b is the first module left
    // that has the number.
    EXPECT_TRUE(AfxRemoveResourceSourceFor(&owner1));
    EXPECT_FALSE(AfxRemoveResourceSourceFor(&owner1));
    EXPECT_EQ(*AfxFindStringResource(900020), "b");
}

}  // namespace
