/*
 * Checks how extension libraries put a module's resources into the shared lookup. A state is first
 * bound to a resource module, then each CDynLinkLibrary made from it adds one source that string
 * lookups search. Rebinding the state redirects its existing libraries, and deleting a library or
 * ending the state with bAll takes the sources out again.
 */
#include <gtest/gtest.h>

#include "platform/base/DynLinkLibrary.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(DynLinkLibraryTest, EachLibraryIsOneRegistrationOfTheStatesModule) {
    CResourceModule english("english");
    english.SetString(900100, "english");
    AFX_EXTENSION_MODULE state;
    ASSERT_TRUE(AfxInitExtensionModule(state, &english));
    EXPECT_TRUE(state.bInitialized);
    // Counts are compared with this starting value, as other sources may already be registered in
    // the process.
    int nBefore = AfxGetResourceSourceCount();

    // Neither library is deleted here: ending the state with TRUE does that, and both pointers are
    // dead afterwards.
    auto* pFirst = new CDynLinkLibrary(state);
    auto* pSecond = new CDynLinkLibrary(state);
    EXPECT_EQ(AfxGetResourceSourceCount(), nBefore + 2);
    EXPECT_EQ(AfxGetDynLinkLibraryCount(state), 2);
    EXPECT_EQ(pFirst->GetResourceHandle(), &english);
    EXPECT_EQ(*AfxFindStringResource(900100), "english");

    // A new resource module for the state moves every registration of it, so
    // an old registration never shadows the new module.
    CResourceModule german("german");
    german.SetString(900100, "german");
    ASSERT_TRUE(german.SetFallback(&english));
    ASSERT_TRUE(AfxInitExtensionModule(state, &german));
    EXPECT_EQ(pFirst->GetResourceHandle(), &german);
    EXPECT_EQ(pSecond->GetResourceHandle(), &german);
    EXPECT_EQ(*AfxFindStringResource(900100), "german");

    // Ending the state keeps the registrations; ending it with bAll deletes
    // its libraries and so their registrations.
    AfxTermExtensionModule(state);
    EXPECT_FALSE(state.bInitialized);
    EXPECT_EQ(AfxGetDynLinkLibraryCount(state), 2);
    EXPECT_EQ(AfxGetResourceSourceCount(), nBefore + 2);
    AfxTermExtensionModule(state, TRUE);
    EXPECT_EQ(AfxGetDynLinkLibraryCount(state), 0);
    EXPECT_EQ(AfxGetResourceSourceCount(), nBefore);
    EXPECT_EQ(AfxFindStringResource(900100), nullptr);
}

TEST(DynLinkLibraryTest, InitialisingOnNothingChangesNothing) {
    CResourceModule english("english");
    AFX_EXTENSION_MODULE state;
    ASSERT_TRUE(AfxInitExtensionModule(state, &english));
    // The refused call must leave the state bound to its earlier module.
    EXPECT_FALSE(AfxInitExtensionModule(state, nullptr));
    EXPECT_EQ(state.hResource, &english);
}

TEST(DynLinkLibraryTest, DeletingALibraryTakesOnlyItsRegistration) {
    CResourceModule english("english");
    AFX_EXTENSION_MODULE state;
    AfxInitExtensionModule(state, &english);
    int nBefore = AfxGetResourceSourceCount();
    auto* pFirst = new CDynLinkLibrary(state);
    auto* pSecond = new CDynLinkLibrary(state);
    // Libraries of one state are independent: the second keeps its source and its module after the
    // first is gone.
    delete pFirst;
    EXPECT_EQ(AfxGetResourceSourceCount(), nBefore + 1);
    EXPECT_EQ(pSecond->GetResourceHandle(), &english);
    delete pSecond;
    EXPECT_EQ(AfxGetResourceSourceCount(), nBefore);
}

}  // namespace
