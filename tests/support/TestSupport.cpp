/*
 * Implements the shared test helpers: temporary folders, conversion between CString and raw bytes,
 * readable printing of a CString, and a scope for the locale variables. The two classes do their
 * work in the constructor and undo it in the destructor, so the order of scopes in a test decides
 * when files and variables are put back.
 */
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

// Indexed in step with m_bHad and m_strOld, so the number of names must equal kVariables.
const char* const s_apszCountryVariables[] = {"LC_ALL", "LC_TELEPHONE", "LANG"};

}  // namespace

CTempDir::CTempDir() {
    const std::string strTemplate = testing::TempDir() + "ferry-test-XXXXXX";
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer ending in
    // NUL.
    std::vector<char> buffer(strTemplate.begin(), strTemplate.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a folder from " + strTemplate + ": " +
                                 std::strerror(errno));
    }
    m_strDir = buffer.data();
}

CTempDir::~CTempDir() {
    if (m_bKeep) {
        return;
    }
    // The overload with an error code does not throw, which matters in a destructor; a failure is
    // reported to the test instead.
    std::error_code error;
    std::filesystem::remove_all(m_strDir, error);
    if (error) {
        ADD_FAILURE() << "cannot remove " << m_strDir << ": " << error.message();
    }
}

CString CTempDir::PathName(const std::string& strName) const {
    return CString(Path(strName).c_str());
}

CString CTempDir::Write(const std::string& strName, const std::string& bytes) const {
    const CString strPath = PathName(strName);
    FILE* pFile = fopen(strPath, "wb");
    if (pFile == nullptr) {
        ADD_FAILURE() << "cannot create " << strPath.GetString();
        return strPath;
    }
    if (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), pFile) != bytes.size()) {
        ADD_FAILURE() << "cannot write " << strPath.GetString();
    }
    // Buffered bytes may reach the disk only on closing, so a write error can first appear here.
    if (fclose(pFile) != 0) {
        ADD_FAILURE() << "cannot close " << strPath.GetString();
    }
    return strPath;
}

std::string ScreenshotPath(const char* pszName) {
    // An empty variable counts as not set; otherwise the path would start at the root.
    const char* pszDir = getenv("FERRY_SCREENSHOT_DIR");
    return std::string(pszDir != nullptr && *pszDir != '\0' ? pszDir : FERRY_BINARY_DIR) + "/" +
           pszName;
}

std::string Bytes(const CString& str) {
    return std::string(str.GetString(), static_cast<size_t>(str.GetLength()));
}

void PrintTo(const CString& str, std::ostream* pOut) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string strShown = "\"";
    for (int i = 0; i < str.GetLength(); ++i) {
        // Unsigned, so that E9 gives the hex indexes 14 and 9 and not a negative one.
        const unsigned char ch = static_cast<unsigned char>(str[i]);
        switch (ch) {
            case '\r':
                strShown += "\\r";
                break;
            case '\n':
                strShown += "\\n";
                break;
            case '\t':
                strShown += "\\t";
                break;
            case '"':
                strShown += "\\\"";
                break;
            case '\\':
                strShown += "\\\\";
                break;
            default:
                if (ch >= 0x20 && ch < 0x7F) {
                    strShown += static_cast<char>(ch);
                } else {
                    strShown += "\\x";
                    strShown += kHex[ch >> 4];
                    strShown += kHex[ch & 0xF];
                }
        }
    }
    strShown += '"';
    *pOut << strShown;
}

CString MakeCString(const std::string& bytes) {
    return CString(bytes.data(), static_cast<int>(bytes.size()));
}

CCountryScope::CCountryScope(const char* pszLocale) {
    for (int i = 0; i < kVariables; ++i) {
        const char* psz = getenv(s_apszCountryVariables[i]);
        // Kept apart from the value because a variable set to an empty text must come back as set,
        // not as missing.
        m_bHad[i] = psz != nullptr;
        m_strOld[i] = psz != nullptr ? psz : "";
        unsetenv(s_apszCountryVariables[i]);
    }
    setenv("LC_ALL", pszLocale, 1);
}

CCountryScope::~CCountryScope() {
    for (int i = 0; i < kVariables; ++i) {
        if (m_bHad[i]) {
            setenv(s_apszCountryVariables[i], m_strOld[i].c_str(), 1);
        } else {
            unsetenv(s_apszCountryVariables[i]);
        }
    }
}
