/*
 * Checks the loading and release of language libraries, text files whose translations are laid
 * over the module's own English resources. LoadLanguageLibrary turns a DLL name into a .lang file
 * name, looks in the language directory and returns a new module that falls back to English. If
 * anything goes wrong it returns the own instance and leaves the reason in
 * GetLanguageLibraryError. Each loaded library has to go back through FreeLanguageLibrary. The
 * directory, the error text and the loaded count are shared by the whole process, so the fixture
 * resets the directory and compares the count around each test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/LanguageLibrary.h"
#include "platform/base/LanguageFile.h"
#include "resources/EnglishResources.h"
#include "tests/support/TestSupport.h"

namespace {

// The sample library is read from the source tree, so tests that use it need that tree at run
// time.
std::string SampleDirectory() {
    return std::string(FERRY_SOURCE_DIR) + "/resources";
}

// Each test runs with no FERRY_LANG_DIR and no host directory, in English, and
// gets a temporary directory of its own.
class LanguageLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        // The text is copied before unsetenv, which may invalidate the pointer from getenv. The
        // separate flag tells a variable that was set but empty from one that was not set at all.
        const char* pszEnv = std::getenv("FERRY_LANG_DIR");
        m_bHadEnv = pszEnv != nullptr;
        if (m_bHadEnv) {
            m_strEnv = pszEnv;
        }
        unsetenv("FERRY_LANG_DIR");
        SetLanguageDirectory(nullptr);
        m_pEnglish.reset(FerryCreateEnglishResources());
        ASSERT_NE(m_pEnglish, nullptr);
        // Later counts are compared with this starting value and not with 0, so a library already
        // loaded by other code does no harm.
        m_nLoaded = GetLoadedLanguageLibraryCount();
    }
    // Also runs when a test has failed, so neither the forced release failure nor a test's
    // directory carries over to the next one. The count check catches a library that a test loaded
    // and did not release.
    void TearDown() override {
        SetFreeLanguageLibraryFailsForTesting(FALSE);
        SetLanguageDirectory(nullptr);
        if (m_bHadEnv) {
            setenv("FERRY_LANG_DIR", m_strEnv.c_str(), 1);
        }
        EXPECT_EQ(GetLoadedLanguageLibraryCount(), m_nLoaded);
    }

    // Binary mode keeps the bytes exactly as given. The result of fclose is checked as well,
    // because buffered data may only be written then.
    void WriteFile(const std::string& strName, const std::string& strText) {
        FILE* pFile = std::fopen(m_dir.Path(strName).c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        ASSERT_EQ(std::fwrite(strText.data(), 1, strText.size(), pFile), strText.size());
        ASSERT_EQ(std::fclose(pFile), 0);
    }
    // Returns Own() when the load fails, so tests detect success by comparing the two.
    HINSTANCE Load() { return LoadLanguageLibrary("FERRYLANG.DLL", Own(), nullptr); }
    HINSTANCE Own() { return m_pEnglish.get(); }

    // A loaded library falls back to this module, so it has to be released before this pointer
    // lets go.
    std::unique_ptr<CResourceModule> m_pEnglish;
    CTempDir m_dir;
    int m_nLoaded = 0;
    bool m_bHadEnv = false;
    std::string m_strEnv;
};

TEST_F(LanguageLibraryTest, TheSampleLibraryLoadsOverTheEnglishSet) {
    SetLanguageDirectory(SampleDirectory().c_str());
    int nLoads = GetLanguageLibraryLoadCount();
    // A recognisable pattern, so that a write through the third argument would show at the end.
    DWORD dwScratch = 0x12345678;
    HINSTANCE hLang = LoadLanguageLibrary("FERRYLANG.DLL", Own(), &dwScratch);
    ASSERT_NE(hLang, Own()) << GetLanguageLibraryError().GetString();
    EXPECT_TRUE(GetLanguageLibraryError().IsEmpty());
    EXPECT_EQ(GetLanguageLibraryLoadCount(), nLoads + 1);
    EXPECT_EQ(GetLoadedLanguageLibraryCount(), m_nLoaded + 1);
    EXPECT_EQ(hLang->GetFallback(), Own());
    EXPECT_EQ(hLang->GetLanguage(), 1031);

    // The readings exist only here; each is a short field label.
    for (UINT nID : {450u, 451u, 452u}) {
        const CString* pText = hLang->FindString(nID);
        ASSERT_NE(pText, nullptr) << nID;
        EXPECT_FALSE(pText->IsEmpty());
        EXPECT_LE(pText->GetLength(), 20);
    }
    EXPECT_EQ(Bytes(*hLang->FindString(450)), "Nachname (Lesung)");
    EXPECT_EQ(Bytes(*hLang->FindString(4011)), "Export abgeschlossen.");
    // The umlaut is the single byte 0xF6. The literal is split after it because the f that follows
    // is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(Bytes(*hLang->FindString(4012)),
              "Exportfehler: Die Datei kann nicht zum Export ge\xF6"
              "ffnet werden.");
    EXPECT_NE(hLang->FindString(4015)->Find("%d"), -1);
    // What the file lacks comes from English.
    EXPECT_EQ(Bytes(*hLang->FindString(192)), "Last Name");
    EXPECT_EQ(Bytes(*hLang->FindString(4013)), "ImportOrder");

    const CDialogTemplate* pExport = hLang->FindDialogTemplate(4015);
    ASSERT_NE(pExport, nullptr);
    // A dialog entry replaces texts only, so the caption and the Cancel button are German while
    // the width is still that of the English template. Dialog 4016 keeps its English caption.
    EXPECT_EQ(Bytes(pExport->m_strCaption), "Exportfelder festlegen");
    EXPECT_EQ(Bytes(pExport->FindItem(2)->m_strText), "Abbrechen");
    EXPECT_EQ(Bytes(pExport->FindItem(1)->m_strText), "OK");
    EXPECT_EQ(pExport->m_items[5].m_strText.Find("Ziehen"), 0);
    EXPECT_EQ(pExport->m_nWidth, 199);  // the layout stays English
    EXPECT_EQ(Bytes(hLang->FindDialogTemplate(4016)->m_strCaption), "Specify Import Fields");
    EXPECT_NE(hLang->FindImage(ImgBitmap, 312), nullptr);

    EXPECT_EQ(dwScratch, 0x12345678u);  // not written
    EXPECT_EQ(FreeLanguageLibrary(hLang, Own()), 1);
}

TEST_F(LanguageLibraryTest, TheEnvironmentTakesPrecedenceOverTheHostDirectory) {
    // This directory exists but holds no library, so the same Load call fails here and succeeds
    // once the variable names another directory. That difference proves which setting wins.
    SetLanguageDirectory(m_dir.Dir().c_str());  // empty: no library there
    EXPECT_EQ(Load(), Own());
    setenv("FERRY_LANG_DIR", SampleDirectory().c_str(), 1);
    EXPECT_EQ(Bytes(GetLanguageDirectory()), SampleDirectory());
    HINSTANCE hLang = Load();
    EXPECT_NE(hLang, Own());
    EXPECT_EQ(FreeLanguageLibrary(hLang, Own()), 1);
    setenv("FERRY_LANG_DIR", "", 1);  // empty counts as unset
    EXPECT_EQ(Bytes(GetLanguageDirectory()), m_dir.Dir());
}

TEST_F(LanguageLibraryTest, ADirectoryWithATrailingSeparatorWorks) {
    // The directory already ends in a separator, and joining the file name to it must still give a
    // path that opens.
    SetLanguageDirectory((SampleDirectory() + "/").c_str());
    HINSTANCE hLang = Load();
    ASSERT_NE(hLang, Own()) << GetLanguageLibraryError().GetString();
    EXPECT_EQ(FreeLanguageLibrary(hLang, Own()), 1);
}

TEST_F(LanguageLibraryTest, WithoutALibraryTheOwnInstanceComesBackWithTheReason) {
    // Neither the variable nor the host has named a directory, so the reason gives only the
    // library name and no path.
    EXPECT_EQ(Load(), Own());
    EXPECT_EQ(Bytes(GetLanguageLibraryError()), "FERRYLANG.DLL: no language directory is set");

    SetLanguageDirectory(m_dir.Dir().c_str());
    EXPECT_EQ(Load(), Own());
    EXPECT_EQ(Bytes(GetLanguageLibraryError()),
              m_dir.Path("FERRYLANG.lang") + ": there is no such file");

    // The name keeps its case: FERRYLANG.lang, not ferrylang.lang.
    WriteFile("ferrylang.lang", "FERRYLANG 1\n");
    // Relies on a case-sensitive file system. Elsewhere the lower-case file, which holds just the
    // header line, would be found under the wanted name.
    EXPECT_EQ(Load(), Own());
    EXPECT_EQ(GetLoadedLanguageLibraryCount(), m_nLoaded);
}

TEST_F(LanguageLibraryTest, AMalformedLibraryIsNotUsedAtAll) {
    SetLanguageDirectory(m_dir.Dir().c_str());
    WriteFile("FERRYLANG.lang", "FERRYLANG 1\nstring 4011 \"Fertig.\"\nstring 4011 \"Doppelt\"\n");
    int nSources = AfxGetResourceSourceCount();
    EXPECT_EQ(Load(), Own());
    EXPECT_EQ(
        Bytes(GetLanguageLibraryError()),
        m_dir.Path("FERRYLANG.lang") + ": line 3: string 4011 is given twice (first on line 2)");
    // A failed load must leave nothing behind: no loaded library, no extra resource source and no
    // change to the English text.
    EXPECT_EQ(GetLoadedLanguageLibraryCount(), m_nLoaded);
    EXPECT_EQ(AfxGetResourceSourceCount(), nSources);
    EXPECT_EQ(Bytes(*Own()->FindString(4011)), "Export complete.");

    // A later good load clears the reason.
    WriteFile("FERRYLANG.lang", "FERRYLANG 1\nstring 4011 \"Fertig.\"\n");
    HINSTANCE hLang = Load();
    ASSERT_NE(hLang, Own());
    EXPECT_TRUE(GetLanguageLibraryError().IsEmpty());
    EXPECT_EQ(FreeLanguageLibrary(hLang, Own()), 1);
}

TEST_F(LanguageLibraryTest, ALibraryNamingADialogTheModuleLacksIsRejected) {
    SetLanguageDirectory(m_dir.Dir().c_str());
    // Three controls of this dialog have the id 65535, so the entry cannot say which one it means.
    // It is refused instead of being applied to the first.
    WriteFile("FERRYLANG.lang", "FERRYLANG 1\ndialog 4015\ncontrol 65535 \"Tipp\"\nend\n");
    EXPECT_EQ(Load(), Own());
    EXPECT_NE(GetLanguageLibraryError().Find("line 3: dialog 4015 has 3 controls with id 65535"),
              -1)
        << GetLanguageLibraryError().GetString();
    // The syntax is fine this time, but entries are also checked against the own module, which has
    // no dialog 4999.
    WriteFile("FERRYLANG.lang", "FERRYLANG 1\ndialog 4999\nend\n");
    EXPECT_EQ(Load(), Own());
    EXPECT_NE(GetLanguageLibraryError().Find("dialog 4999 is not one of the module's dialogs"), -1);
}

TEST_F(LanguageLibraryTest, SomethingOtherThanARegularFileIsTurnedAway) {
    SetLanguageDirectory(m_dir.Dir().c_str());
    // The name is found but belongs to a directory, which must give a reason of its own and not
    // the one for a missing file.
    ASSERT_EQ(mkdir(m_dir.Path("FERRYLANG.lang").c_str(), 0700), 0);
    EXPECT_EQ(Load(), Own());
    EXPECT_EQ(Bytes(GetLanguageLibraryError()),
              m_dir.Path("FERRYLANG.lang") + ": it is not a regular file");
    // Frees the name so that the FIFO can take it.
    ASSERT_EQ(rmdir(m_dir.Path("FERRYLANG.lang").c_str()), 0);

    // A FIFO with no writer would block a plain open for ever.
    ASSERT_EQ(mkfifo(m_dir.Path("FERRYLANG.lang").c_str(), 0600), 0);
    EXPECT_EQ(Load(), Own());
    EXPECT_EQ(Bytes(GetLanguageLibraryError()),
              m_dir.Path("FERRYLANG.lang") + ": it is not a regular file");
}

TEST_F(LanguageLibraryTest, AFileOverTheLimitIsNotRead) {
    SetLanguageDirectory(m_dir.Dir().c_str());
    std::string strPath = m_dir.Path("FERRYLANG.lang");
    FILE* pFile = std::fopen(strPath.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fclose(pFile);
    // truncate stretches the empty file to one byte over the limit, 1048577 bytes, without writing
    // the contents. That is the smallest size that must be refused.
    ASSERT_EQ(truncate(strPath.c_str(), static_cast<off_t>(kMaxLanguageFile + 1)), 0);
    EXPECT_EQ(Load(), Own());
    EXPECT_EQ(Bytes(GetLanguageLibraryError()), strPath + ": it is larger than 1048576 bytes");
}

TEST_F(LanguageLibraryTest, OnlyPlainFileNamesAreLookedUp) {
    SetLanguageDirectory(SampleDirectory().c_str());
    // The sample library is present in this directory, so each refusal comes from the name alone.
    // The fourth name shows why a slash is turned away: joined to the directory, it would lead
    // back to the real sample file.
    for (const char* pszName : {"", ".", "..", "../resources/FERRYLANG.DLL", "/etc/passwd"}) {
        SCOPED_TRACE(pszName);
        EXPECT_EQ(LoadLanguageLibrary(pszName, Own(), nullptr), Own());
        EXPECT_EQ(Bytes(GetLanguageLibraryError()),
                  std::string(pszName) + ": not a plain file name");
    }
    // Tested outside the loop, because the loop builds a std::string from the name and that is not
    // allowed for a null pointer.
    EXPECT_EQ(LoadLanguageLibrary(nullptr, Own(), nullptr), Own());
    EXPECT_EQ(Bytes(GetLanguageLibraryError()), "(null): not a plain file name");
}

TEST_F(LanguageLibraryTest, LibraryNamesMapToLanguageFileNames) {
    // One ending of .dll, in either case, is replaced by .lang and the rest keeps its case.
    // A.DLL.DLL therefore loses only its last ending. In .DLL nothing comes before the ending, so
    // the whole name is kept and .lang is added.
    const struct {
        const char* pszName;
        const char* pszFile;
    } cases[] = {
        {"FERRYLANG.DLL", "FERRYLANG.lang"},
        {"ferrylang.dll", "ferrylang.lang"},
        {"Other.Dll", "Other.lang"},
        {"NODOT", "NODOT.lang"},
        {".DLL", ".DLL.lang"},
        {"A.DLL.DLL", "A.DLL.lang"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bytes(MapLanguageFileName(c.pszName)), c.pszFile) << c.pszName;
    }
}

TEST_F(LanguageLibraryTest, ReleasingPointsTheLibrarysRegistrationsAtTheOwnInstance) {
    SetLanguageDirectory(SampleDirectory().c_str());
    HINSTANCE hLang = Load();
    ASSERT_NE(hLang, Own());
    // Registrations made from here on start at this index, which lets the test look at them by
    // position.
    int nBefore = AfxGetResourceSourceCount();
    AfxAddResourceSource(hLang);
    // The second registration makes sure that the release redirects both entries and does not stop
    // at the first match.
    AfxAddResourceSource(hLang);
    EXPECT_EQ(FreeLanguageLibrary(hLang, Own()), 1);
    // Entries are redirected in place and not removed, so resource lookups go on in English and
    // whoever registered the library can still take its entries off, now under Own().
    EXPECT_EQ(AfxGetResourceSource(nBefore), Own());
    EXPECT_EQ(AfxGetResourceSource(nBefore + 1), Own());
    AfxRemoveResourceSource(Own());
    AfxRemoveResourceSource(Own());
    EXPECT_EQ(AfxGetResourceSourceCount(), nBefore);
}

TEST_F(LanguageLibraryTest, WhatFreeReturns) {
    // Nothing to release: the own instance, or nothing at all.
    EXPECT_EQ(FreeLanguageLibrary(Own(), Own()), 1);
    EXPECT_EQ(FreeLanguageLibrary(nullptr, Own()), 1);
    // A module this service did not load is not released.
    CResourceModule stranger("stranger");
    EXPECT_EQ(FreeLanguageLibrary(&stranger, Own()), 0);

    // A failed release keeps the library loaded and usable.
    SetLanguageDirectory(SampleDirectory().c_str());
    HINSTANCE hLang = Load();
    ASSERT_NE(hLang, Own());
    // Makes the release fail on demand. It has to be switched off again before the real release
    // below, or the library would stay loaded and the count check in TearDown would fail.
    SetFreeLanguageLibraryFailsForTesting(TRUE);
    EXPECT_EQ(FreeLanguageLibrary(hLang, Own()), 0);
    EXPECT_EQ(GetLoadedLanguageLibraryCount(), m_nLoaded + 1);
    EXPECT_EQ(Bytes(*hLang->FindString(4011)), "Export abgeschlossen.");
    SetFreeLanguageLibraryFailsForTesting(FALSE);
    EXPECT_EQ(FreeLanguageLibrary(hLang, Own()), 1);
    // Once released, a second release is refused rather than freeing twice.
    EXPECT_EQ(FreeLanguageLibrary(hLang, Own()), 0);
}

}  // namespace
