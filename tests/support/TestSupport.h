// Pieces that tests in every folder share: a temporary folder per test, the
// bytes of a CString as a std::string and back, a scope that sets the
// user's country through the locale variables, and how a failed check
// prints a CString.
//
// Every test runs in one binary, so these are the only definitions of their
// names; a test file includes this header instead of keeping a copy.
#pragma once

#include <iosfwd>
#include <string>

#include "platform/base/CString.h"

// A fresh folder under the test temp dir. The object owns it: the destructor
// removes it with everything in it, unless Keep() was called.
class CTempDir {
public:
    // Creates the folder. Throws std::runtime_error when it cannot, so that the
    // test fails before anything is written outside a folder of its own.
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    // The folder's path, without a trailing separator.
    const std::string& Dir() const { return m_strDir; }
    // The path of strName in the folder.
    std::string Path(const std::string& strName) const { return m_strDir + "/" + strName; }
    // The same path as a CString, as the module's calls take file names.
    CString PathName(const std::string& strName) const;
    // Writes the bytes, exactly, to strName in the folder, replacing the file;
    // fails the test when it cannot. Returns the file's PathName either way.
    CString Write(const std::string& strName, const std::string& bytes) const;
    // Leaves the folder in place when the object goes, for a look at what a
    // failed test left behind.
    void Keep() { m_bKeep = true; }

private:
    std::string m_strDir;
    bool m_bKeep = false;
};

// Where a screenshot named pszName goes: FERRY_SCREENSHOT_DIR when set (the
// script that refreshes docs/ sets it), else the build tree.
std::string ScreenshotPath(const char* pszName);

// Every byte of str, NULs and all.
std::string Bytes(const CString& str);
// A CString holding exactly these bytes, NULs and all.
CString MakeCString(const std::string& bytes);

// Sets the user's country for the life of the object: LC_ALL to pszLocale,
// with LC_TELEPHONE and LANG unset, so that LC_ALL alone decides; puts all
// three variables back as they were afterwards.
class CCountryScope {
public:
    explicit CCountryScope(const char* pszLocale);
    ~CCountryScope();
    CCountryScope(const CCountryScope&) = delete;
    CCountryScope& operator=(const CCountryScope&) = delete;

private:
    static constexpr int kVariables = 3;
    bool m_bHad[kVariables] = {};
    std::string m_strOld[kVariables];
};

// How GoogleTest prints a CString in a failed check: its text in quotes,
// with line breaks, tabs, quotes, backslashes and bytes outside printable
// ASCII escaped ("a\r\nb\xE9"), instead of the object's raw bytes. Found by
// argument-dependent lookup, so every test file that compares CStrings must
// include this header (they all do): a file without it would print them the
// other way.
void PrintTo(const CString& str, std::ostream* pOut);
