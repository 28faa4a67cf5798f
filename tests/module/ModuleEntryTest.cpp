/*
 * Drives the module entry point through attach and detach calls and checks which resource library
 * answers lookups afterwards. The tests work on process-wide state: the attach count, the current
 * resource handle, the language directory and the number of loaded language libraries. A typical
 * test calls Reattach to drop the single attachment and attach again under a chosen directory,
 * then reads texts through Loaded. SetUp records the starting state and TearDown drains the
 * attachments and attaches once more in English, so a test may leave the count at any value.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/LanguageLibrary.h"
#include "module/ModuleEntry.h"
#include "platform/base/DynLinkLibrary.h"
#include "tests/support/TestSupport.h"
#include "textio/ControlCharSet.h"

namespace {

std::string SampleDirectory() {
    return std::string(FERRY_SOURCE_DIR) + "/resources";
}

// Goes through CString::LoadString, so the answer comes from the whole chain of registered sources
// and not from one given library. The marker keeps a missing string apart from one that exists but
// is empty.
std::string Loaded(UINT nID) {
    CString str;
    if (!str.LoadString(nID)) {
        return "<none>";
    }
    return Bytes(str);
}

// Every test starts and ends with the module attached once, in English, with
// no language directory, whatever it changes in between.
class ModuleEntryTest : public testing::Test {
protected:
    void SetUp() override {
        const char* pszEnv = std::getenv("FERRY_LANG_DIR");
        m_bHadEnv = pszEnv != nullptr;
        if (m_bHadEnv) {
            // Copied at once, because unsetenv may invalidate the pointer that getenv returned.
            m_strEnv = pszEnv;
        }
        unsetenv("FERRY_LANG_DIR");
        SetLanguageDirectory(nullptr);
        // A fatal failure in SetUp skips the test body, but TearDown still runs and tries to
        // restore the state.
        ASSERT_EQ(FerryGetAttachCount(), 1);
        m_hOwn = FerryGetOwnInstance();
        ASSERT_NE(m_hOwn, nullptr);
        if (FerryGetResourceHandle() != m_hOwn) {
            Reattach(nullptr);  // the process was started with a language library
        }
        ASSERT_EQ(FerryGetResourceHandle(), m_hOwn);
        // Taken after the possible Reattach, so a language library from process start is not in
        // the baseline. Later checks are relative to it, such as m_nLoaded + 1 while one is in
        // use.
        m_nLoaded = GetLoadedLanguageLibraryCount();
    }

    void TearDown() override {
        // Both failure switches go off before anything else: the detaches below must be able to
        // release a language library, and the last attach must be able to register the module
        // again.
        FerrySetLibraryAllocationFailsForTesting(FALSE);
        SetFreeLanguageLibraryFailsForTesting(FALSE);
        // Tests end with a count of 0, 1 or 2, so this drains whatever is left instead of
        // detaching a fixed number of times.
        while (FerryGetAttachCount() > 0) {
            FerryModuleEntry(m_hOwn, DLL_PROCESS_DETACH);
        }
        // Must come before the attach, since an attach from zero is the one that loads a library
        // from the directory.
        SetLanguageDirectory(nullptr);
        FerryModuleEntry(m_hOwn, DLL_PROCESS_ATTACH);
        EXPECT_EQ(FerryGetAttachCount(), 1);
        EXPECT_EQ(FerryGetResourceHandle(), m_hOwn);
        EXPECT_EQ(Loaded(4011), "Export complete.");
        EXPECT_EQ(GetLoadedLanguageLibraryCount(), m_nLoaded);
        if (m_bHadEnv) {
            // Put back only after the attach above, so that attach still ran without the variable.
            // A variable that was unset at the start stays unset.
            setenv("FERRY_LANG_DIR", m_strEnv.c_str(), 1);
        }
    }

    // Detaches the single attachment and attaches again with pszDirectory as
    // the language directory.
    void Reattach(const char* pszDirectory) {
        // Needs a count of exactly one. With two, this detach would stop at one, and the attach
        // below would keep the old library instead of loading from the new directory. A failed
        // ASSERT leaves only this function, so callers check the resulting handle themselves.
        ASSERT_EQ(FerryModuleEntry(m_hOwn, DLL_PROCESS_DETACH), 1);
        ASSERT_EQ(FerryGetAttachCount(), 0);
        SetLanguageDirectory(pszDirectory);
        ASSERT_EQ(FerryModuleEntry(m_hOwn, DLL_PROCESS_ATTACH), 1);
        ASSERT_EQ(FerryGetAttachCount(), 1);
    }

    HINSTANCE m_hOwn = nullptr;
    int m_nLoaded = 0;
    bool m_bHadEnv = false;
    std::string m_strEnv;
};

TEST_F(ModuleEntryTest, TheLibraryStartedTheModuleBeforeMain) {
    EXPECT_EQ(m_hOwn, FerryGetEnglishResources());
    EXPECT_EQ(m_hOwn->GetLanguage(), 1033);
    // An unbroken run from 0x01 would have 0x09 at index 8 and 0x16 at index 21, so these probes
    // also check that the set leaves some codes out.
    ASSERT_EQ(ControlCharSet.GetLength(), 22);
    EXPECT_EQ(ControlCharSet[0], '\x01');
    EXPECT_EQ(ControlCharSet[8], '\x0C');
    EXPECT_EQ(ControlCharSet[21], '\x1A');
    EXPECT_TRUE(FerryGetExtensionModule().bInitialized);
    EXPECT_EQ(FerryGetExtensionModule().hResource, m_hOwn);
    EXPECT_GE(AfxGetDynLinkLibraryCount(FerryGetExtensionModule()), 1);
    // Every kind resolves through the chain.
    EXPECT_EQ(Loaded(4011), "Export complete.");
    // No English text has this number. The sample library does supply one, which makes 450 a probe
    // for whether that library is being searched.
    EXPECT_EQ(Loaded(450), "<none>");
    ASSERT_NE(AfxFindDialogTemplate(4016), nullptr);
    EXPECT_EQ(AfxFindDialogTemplate(4016)->m_strCaption, "Specify Import Fields");
    ASSERT_NE(AfxFindDialogInit(4016), nullptr);
    EXPECT_NE(AfxFindBitmap(312), nullptr);
    EXPECT_NE(AfxFindCursor(123), nullptr);
    EXPECT_NE(AfxFindIcon(124), nullptr);
}

TEST_F(ModuleEntryTest, WithTheSampleLibraryItsTextsWinUntilTheLastDetach) {
    Reattach(SampleDirectory().c_str());
    HINSTANCE hLang = FerryGetResourceHandle();
    // The loader's error text is streamed in, so a sample file that fails to load says why.
    ASSERT_NE(hLang, m_hOwn) << GetLanguageLibraryError().GetString();
    // This link is what lets numbers missing from the language library, such as 192 below, still
    // give the English text.
    EXPECT_EQ(hLang->GetFallback(), m_hOwn);
    EXPECT_EQ(FerryGetExtensionModule().hResource, hLang);
    EXPECT_EQ(FerryGetOwnInstance(), m_hOwn);

    EXPECT_EQ(Loaded(4011), "Export abgeschlossen.");
    EXPECT_EQ(Loaded(202), "Ort");
    EXPECT_EQ(Loaded(450), "Nachname (Lesung)");
    EXPECT_EQ(Loaded(451), "Vorname (Lesung)");
    EXPECT_EQ(Loaded(452), "Firma (Lesung)");
    EXPECT_EQ(Loaded(192), "Last Name");  // not in the file: English
    ASSERT_NE(AfxFindDialogTemplate(4015), nullptr);
    EXPECT_EQ(AfxFindDialogTemplate(4015)->m_strCaption, "Exportfelder festlegen");
    // The fallback works for each dialog separately: 4015 comes from the language library while
    // 4016 still comes from the English resources.
    EXPECT_EQ(AfxFindDialogTemplate(4016)->m_strCaption, "Specify Import Fields");
    EXPECT_NE(AfxFindBitmap(312), nullptr);

    ASSERT_EQ(FerryModuleEntry(m_hOwn, DLL_PROCESS_DETACH), 1);
    EXPECT_EQ(FerryGetAttachCount(), 0);
    EXPECT_EQ(FerryGetResourceHandle(), m_hOwn);
    EXPECT_EQ(GetLoadedLanguageLibraryCount(), m_nLoaded);
    EXPECT_EQ(Loaded(4011), "Export complete.");
    // 450 has no English text to hide behind, so getting nothing shows that no source still
    // answers from the language library.
    EXPECT_EQ(Loaded(450), "<none>");
    EXPECT_EQ(AfxFindDialogTemplate(4015)->m_strCaption, "Specify Export Fields");
}

TEST_F(ModuleEntryTest, ASecondAttachDoesNotReloadAndOnlyTheLastDetachReleases) {
    Reattach(SampleDirectory().c_str());
    HINSTANCE hLang = FerryGetResourceHandle();
    ASSERT_NE(hLang, m_hOwn);
    // Compared as a difference, so loads made by earlier tests do not matter. An unchanged handle
    // alone would not rule out a release followed by a new load.
    int nLoads = GetLanguageLibraryLoadCount();

    EXPECT_EQ(FerryModuleEntry(m_hOwn, DLL_PROCESS_ATTACH), 1);
    EXPECT_EQ(FerryGetAttachCount(), 2);
    EXPECT_EQ(GetLanguageLibraryLoadCount(), nLoads);
    EXPECT_EQ(FerryGetResourceHandle(), hLang);

    // Takes the count from 2 to 1, which must leave the library loaded and in use. Only the next
    // detach, from 1 to 0, releases it.
    EXPECT_EQ(FerryModuleEntry(m_hOwn, DLL_PROCESS_DETACH), 1);
    EXPECT_EQ(FerryGetAttachCount(), 1);
    EXPECT_EQ(FerryGetResourceHandle(), hLang);
    EXPECT_EQ(GetLoadedLanguageLibraryCount(), m_nLoaded + 1);
    EXPECT_EQ(Loaded(4011), "Export abgeschlossen.");

    EXPECT_EQ(FerryModuleEntry(m_hOwn, DLL_PROCESS_DETACH), 1);
    EXPECT_EQ(FerryGetAttachCount(), 0);
    EXPECT_EQ(FerryGetResourceHandle(), m_hOwn);
    EXPECT_EQ(GetLoadedLanguageLibraryCount(), m_nLoaded);
}

TEST_F(ModuleEntryTest, ALaterAttachKeepsTheFirstInstance) {
    CResourceModule other("other");
    // The object is local and dies before TearDown runs, so the module must not adopt its address.
    // TearDown then undoes both attachments with m_hOwn.
    EXPECT_EQ(FerryModuleEntry(&other, DLL_PROCESS_ATTACH), 1);
    EXPECT_EQ(FerryGetOwnInstance(), m_hOwn);
    EXPECT_EQ(FerryGetResourceHandle(), m_hOwn);
}

TEST_F(ModuleEntryTest, AFailedReleaseLeavesTheHandleOnTheLanguageLibrary) {
    Reattach(SampleDirectory().c_str());
    HINSTANCE hLang = FerryGetResourceHandle();
    ASSERT_NE(hLang, m_hOwn);
    // Switched on after the attach, so that only the release fails.
    SetFreeLanguageLibraryFailsForTesting(TRUE);
    // The detach still returns 1 and lowers the count. The failure shows only in the handle, which
    // stays on the library.
    EXPECT_EQ(FerryModuleEntry(m_hOwn, DLL_PROCESS_DETACH), 1);
    EXPECT_EQ(FerryGetAttachCount(), 0);
    EXPECT_EQ(FerryGetResourceHandle(), hLang);
    EXPECT_EQ(Loaded(4011), "Export abgeschlossen.");  // still loaded, still used

    // Attaching again takes a new resource handle; the stranded library can
    // then be released without leaving a registration on it.
    SetFreeLanguageLibraryFailsForTesting(FALSE);
    SetLanguageDirectory(nullptr);
    EXPECT_EQ(FerryModuleEntry(m_hOwn, DLL_PROCESS_ATTACH), 1);
    EXPECT_EQ(FerryGetResourceHandle(), m_hOwn);
    EXPECT_EQ(Loaded(4011), "Export complete.");
    // The module no longer refers to this library, so the test frees it itself. Otherwise TearDown
    // would find one more loaded library than at the start.
    EXPECT_EQ(FreeLanguageLibrary(hLang, m_hOwn), 1);
    EXPECT_EQ(Loaded(4011), "Export complete.");
}

TEST_F(ModuleEntryTest, EachInitFerry5DLLAddsARegistration) {
    AFX_EXTENSION_MODULE& state = FerryGetExtensionModule();
    int nLibraries = AfxGetDynLinkLibraryCount(state);
    int nSources = AfxGetResourceSourceCount();
    InitFerry5DLL();
    InitFerry5DLL();
    EXPECT_EQ(AfxGetDynLinkLibraryCount(state), nLibraries + 2);
    EXPECT_EQ(AfxGetResourceSourceCount(), nSources + 2);
    // New registrations go to the end of the source list, so the old count is the index of the
    // first one added.
    EXPECT_EQ(AfxGetResourceSource(nSources), m_hOwn);
    EXPECT_EQ(AfxGetResourceSource(nSources + 1), m_hOwn);

    // The registrations follow the module to a language library and back, so
    // none of them shadows the language's texts or names a released library.
    Reattach(SampleDirectory().c_str());
    HINSTANCE hLang = FerryGetResourceHandle();
    ASSERT_NE(hLang, m_hOwn);
    // The slot that held m_hOwn above now gives the language library, so the existing registration
    // was redirected.
    EXPECT_EQ(AfxGetResourceSource(nSources), hLang);
    EXPECT_EQ(Loaded(4011), "Export abgeschlossen.");
    ASSERT_EQ(FerryModuleEntry(m_hOwn, DLL_PROCESS_DETACH), 1);
    for (int i = 0; i < AfxGetResourceSourceCount(); ++i) {
        EXPECT_NE(AfxGetResourceSource(i), hLang) << i;
    }
}

TEST_F(ModuleEntryTest, AFailedLibraryAllocationIsIgnored) {
    AFX_EXTENSION_MODULE& state = FerryGetExtensionModule();
    int nLibraries = AfxGetDynLinkLibraryCount(state);
    FerrySetLibraryAllocationFailsForTesting(TRUE);
    // A registration that cannot be allocated does not fail the attach: it returns 1 and the count
    // still goes up.
    EXPECT_EQ(FerryModuleEntry(m_hOwn, DLL_PROCESS_ATTACH), 1);
    EXPECT_EQ(FerryGetAttachCount(), 2);
    InitFerry5DLL();
    // Checked after InitFerry5DLL, which adds one registration for each call when allocation
    // works. Texts still load through the registrations made earlier.
    EXPECT_EQ(AfxGetDynLinkLibraryCount(state), nLibraries);
    EXPECT_EQ(Loaded(4011), "Export complete.");
}

TEST_F(ModuleEntryTest, OtherReasonsDoNothingAndSucceed) {
    int nSources = AfxGetResourceSourceCount();
    // The four standard reasons are 0 to 3, so 4 is the first value past them and 0xFFFFFFFF the
    // largest DWORD. The braced list needs a single element type, hence the u suffixes.
    for (DWORD dwReason : {DLL_THREAD_ATTACH, DLL_THREAD_DETACH, 4u, 0xFFFFFFFFu}) {
        EXPECT_EQ(FerryModuleEntry(m_hOwn, dwReason), 1) << dwReason;
    }
    EXPECT_EQ(FerryGetAttachCount(), 1);
    EXPECT_EQ(AfxGetResourceSourceCount(), nSources);
}

TEST_F(ModuleEntryTest, ADetachWithNothingAttachedDoesNothing) {
    ASSERT_EQ(FerryModuleEntry(m_hOwn, DLL_PROCESS_DETACH), 1);
    // The count must stop at zero. If it fell to -1, the next attach would only bring it back to 0
    // and would not count as a first one.
    EXPECT_EQ(FerryModuleEntry(m_hOwn, DLL_PROCESS_DETACH), 1);
    EXPECT_EQ(FerryGetAttachCount(), 0);
    // The next attach is a first attach again: it loads the library.
    SetLanguageDirectory(SampleDirectory().c_str());
    int nLoads = GetLanguageLibraryLoadCount();
    EXPECT_EQ(FerryModuleEntry(m_hOwn, DLL_PROCESS_ATTACH), 1);
    EXPECT_EQ(FerryGetAttachCount(), 1);
    EXPECT_EQ(GetLanguageLibraryLoadCount(), nLoads + 1);
    EXPECT_NE(FerryGetResourceHandle(), m_hOwn);
}

TEST_F(ModuleEntryTest, AMalformedLibraryLeavesTheModuleInEnglish) {
    CTempDir dir;
    dir.Write("FERRYLANG.lang", "FERRYLANG 1\nstring 4011 \"half\n");
    Reattach(dir.Dir().c_str());
    EXPECT_EQ(FerryGetResourceHandle(), m_hOwn);
    EXPECT_EQ(Loaded(4011), "Export complete.");
    EXPECT_NE(GetLanguageLibraryError().Find("line 2"), -1);
}

}  // namespace
