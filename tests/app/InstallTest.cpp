// The install rules (cmake/Install.cmake) and the bash completion, tried as
// a user would: install into a fresh prefix, run the installed command, and
// build a small host against the installed header with pkg-config.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/app/FerryRunner.h"

namespace {

class FerryInstallTest : public CFerryTest {
protected:
    // Runs a shell command line, its output into the test folder; returns its status.
    int Shell(const std::string& strCommand, std::string* pOut = nullptr) {
        // The parentheses make the redirections cover the whole line: in "cd / && ferry --version"
        // both commands write to the file, where without them only the last would. Input from
        // /dev/null keeps a command that asks something from hanging the test.
        const std::string strLine =
            "(" + strCommand + ") >'" + Path(".shell-out") + "' 2>&1 </dev/null";
        const int nStatus = system(strLine.c_str());
        if (pOut != nullptr) {
            *pOut = ReadFile(Path(".shell-out"));
        }
        // system() gives a wait status, not an exit code: on Linux an exit with 1 arrives as 256,
        // and WEXITSTATUS takes the 1 out of it. A shell ended by a signal, or a failed system()
        // call, becomes -1, which no exit code equals.
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }
};

TEST_F(FerryInstallTest, InstallsACommandAndAModuleAHostCanUse) {
    if (Shell("command -v cmake") != 0) {
        GTEST_SKIP() << "cmake is needed to install";
    }
    const std::string strPrefix = Path("prefix");
    std::string strOut;
    ASSERT_EQ(Shell("cmake --install '" FERRY_BINARY_DIR "' --prefix '" + strPrefix + "'", &strOut),
              0)
        << strOut;
    for (const char* pszFile :
         {"bin/ferry", "include/ferry/ferry.h", "include/ferry/platform/base/CString.h",
          "share/bash-completion/completions/ferry", "share/doc/ferry/templates.md",
          "share/ferry/language-sample/FERRYLANG.lang",
          "share/ferry/samples/templates/club-members.csv"}) {
        EXPECT_TRUE(Exists(strPrefix + "/" + pszFile)) << pszFile;
    }
    if (Shell("command -v help2man") == 0) {
        EXPECT_EQ(Shell("ls '" + strPrefix + "'/share/man/man1/ferry.1"), 0);
    }
    // The installed command runs from its prefix and finds its library there.
    ASSERT_EQ(Shell("cd / && '" + strPrefix + "/bin/ferry' --version", &strOut), 0) << strOut;
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // version after it open.
    EXPECT_EQ(strOut.rfind("ferry ", 0), 0u) << strOut;

#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a host built without the sanitizers cannot link the sanitized library";
#endif
    if (Shell("command -v pkg-config && command -v g++") != 0) {
        GTEST_SKIP() << "pkg-config and g++ are needed to build a host";
    }
    WriteFile("host.cpp",
              "#include <ferry/ferry.h>\n"
              "#include <cstdio>\n"
              "int main() {\n"
              "    CAllTemplates catalogue(AppMaskMemo);\n"
              "    catalogue.ReadTemplates(CString(), CString(), ReadImportTypes);\n"
              "    std::printf(\"%d\\n\", catalogue.m_nCount);\n"
              "}\n");
    // The library folder differs between systems (lib, lib64, lib/x86_64-linux-gnu), so ferry.pc
    // is searched for. The blank at the end lets the text stand before a command as its
    // environment.
    const std::string strPc =
        "PKG_CONFIG_PATH=$(dirname $(find '" + strPrefix + "' -name ferry.pc | head -1)) ";
    // The shell expands $( ) before it applies an assignment to g++, so pkg-config needs the path
    // set again inside. The libraries come after host.cpp because a linker may drop a library that
    // nothing before it uses.
    ASSERT_EQ(Shell(strPc + "g++ -std=c++20 '" + Path("host.cpp") + "' -o '" + Path("host") +
                        "' $(" + strPc + "pkg-config --cflags --libs ferry)",
                    &strOut),
              0)
        << strOut;
    ASSERT_EQ(Shell("LD_LIBRARY_PATH=$(dirname $(find '" + strPrefix +
                        "' -name libferry.so | head -1)) '" + Path("host") + "'",
                    &strOut),
              0)
        << strOut;
    EXPECT_EQ(strOut, "4\n");  // the memo archive, comma, tab and text
}

// The desktop's launcher and icons: a file manager offers "Ferry" for the
// types the command imports and runs 'ferry --gui import FILE'; the icon is
// there at each size of the theme, a PNG of that size with transparency.
TEST_F(FerryInstallTest, InstallsTheLauncherAndTheIconAtEverySize) {
    if (Shell("command -v cmake") != 0) {
        GTEST_SKIP() << "cmake is needed to install";
    }
    const std::string strPrefix = Path("prefix");
    std::string strOut;
    ASSERT_EQ(Shell("cmake --install '" FERRY_BINARY_DIR "' --prefix '" + strPrefix + "'", &strOut),
              0)
        << strOut;
    const std::string strDesktop = strPrefix + "/share/applications/ferry.desktop";
    const std::string strEntry = ReadFile(strDesktop);
    // The newline on both sides asks for the whole line: "GenericName=Ferry" or "Name=Ferry
    // Import" would not pass for "Name=Ferry".
    for (const char* pszLine :
         {"\nName=Ferry\n", "\nExec=ferry --gui import %f\n", "\nIcon=ferry\n",
          "\nCategories=Office;ContactManagement;\n",
          "\nMimeType=text/csv;text/tab-separated-values;text/vcard;text/x-vcard;\n"}) {
        EXPECT_NE(strEntry.find(pszLine), std::string::npos) << pszLine << strEntry;
    }
    if (Shell("command -v desktop-file-validate") == 0) {
        EXPECT_EQ(Shell("desktop-file-validate '" + strDesktop + "'", &strOut), 0) << strOut;
    }
    for (const int nSize : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string strSize = std::to_string(nSize);
        const std::string strPng = ReadFile(strPrefix + "/share/icons/hicolor/" + strSize + "x" +
                                            strSize + "/apps/ferry.png");
        // A PNG starts with 8 signature bytes and the IHDR chunk: 4 for its length, 4 for its
        // type, 13 of data and 4 of checksum, 33 in all. ASSERT keeps the fixed offsets below
        // inside the string.
        ASSERT_GE(strPng.size(), 33u) << nSize;
        EXPECT_EQ(strPng.substr(0, 8), "\x89PNG\r\n\x1A\n");
        // PNG numbers are big-endian: 256 is stored as 00 00 01 00, and 1 << 8 gives it back. The
        // casts matter where char is signed: the 0x80 of size 128 would otherwise count as -128.
        const auto fnBig32 = [&strPng](size_t n) {
            return (static_cast<unsigned char>(strPng[n]) << 24) |
                   (static_cast<unsigned char>(strPng[n + 1]) << 16) |
                   (static_cast<unsigned char>(strPng[n + 2]) << 8) |
                   static_cast<unsigned char>(strPng[n + 3]);
        };
        // The IHDR data begins at 8 + 4 + 4 = 16 with the width; the height is at 20, the bit
        // depth at 24 and the colour type at 25.
        EXPECT_EQ(fnBig32(16), nSize);
        EXPECT_EQ(fnBig32(20), nSize);
        EXPECT_EQ(strPng[25], 6) << "RGBA: the corners are clear";
    }
}

TEST_F(FerryInstallTest, BashCompletesCommandsOptionsAndSettings) {
    if (Shell("command -v bash") != 0) {
        GTEST_SKIP() << "bash is needed";
    }
    struct Case {
        const char* pszWords;
        const char* pszExpected;
    };
    // The '' is an empty last word, as when Tab is pressed after a blank, so both values are
    // offered. The candidates are compared as one joined line, so their order counts too.
    const Case cases[] = {
        {"ferry co", "config"},
        {"ferry --db x.db ex", "export"},
        {"ferry config se", "set"},
        {"ferry config set ma", "max-records"},
        {"ferry config set private-records ''", "0 1"},
        {"ferry import x.csv --ty", "--type"},
        {"ferry import x.csv --type t", "tsv text"},
        {"ferry list --table m", "memo"},
    };
    for (const Case& c : cases) {
        std::string strOut;
        // Sets the variables bash sets for a completion function, then calls it by hand. "ferry
        // --db x.db ex" is 4 words, so COMP_CWORD is 3 and points at "ex".
        const std::string strScript = "source '" FERRY_SOURCE_DIR
                                      "/app/ferry-completion.bash'; COMP_WORDS=(" +
                                      std::string(c.pszWords) +
                                      "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _ferry; "
                                      "echo \"${COMPREPLY[*]}\"";
        WriteFile("complete.sh", strScript);
        EXPECT_EQ(Shell("bash '" + Path("complete.sh") + "'", &strOut), 0);
        EXPECT_EQ(strOut, std::string(c.pszExpected) + "\n") << c.pszWords;
    }
}

}  // namespace
