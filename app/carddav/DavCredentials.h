// The user name and password for a server: read from a netrc file
// (~/.netrc, or the file --netrc-file names) or asked on the terminal with
// the password not echoed. They are never taken from a command line, never
// printed or logged, and never stored by ferry; the object wipes them when
// it is destroyed.
//
// A netrc file is the usual one: "machine HOST login USER password PASS"
// entries (and "default"), words separated by blanks or line breaks, a
// "macdef" block skipped to its empty line, quoted words with backslash
// escapes. The first entry for the host wins, else "default". One thread.
#pragma once

#include <string>

class CDavCredentials {
public:
    CDavCredentials() = default;
    ~CDavCredentials() { Clear(); }
    CDavCredentials(const CDavCredentials&) = delete;
    CDavCredentials& operator=(const CDavCredentials&) = delete;

    const std::string& GetUser() const { return m_strUser; }
    const std::string& GetPassword() const { return m_strPassword; }
    bool IsEmpty() const { return m_strUser.empty() && m_strPassword.empty(); }
    void Set(std::string strUser, std::string strPassword);
    // Overwrites the texts before letting them go.
    void Clear();

private:
    std::string m_strUser;
    std::string m_strPassword;
};

// Looks up strHost in the netrc text strNetrc. Returns true with the
// entry's login and password in credentials; false when no entry names the
// host and there is no default.
bool FindNetrcEntry(const std::string& strNetrc, const std::string& strHost,
                    CDavCredentials& credentials);

// The netrc file to read: strGiven when not empty, else ~/.netrc ($HOME).
std::string NetrcPath(const std::string& strGiven);

// Reads the file at strPath and looks up strHost. Returns 1 with the
// credentials found; 0 when the file does not exist or holds no entry for
// the host (bRequired: the file must exist, and its absence is an error);
// -1 with the reason in strError when it cannot be read.
int ReadNetrcFile(const std::string& strPath, bool bRequired, const std::string& strHost,
                  CDavCredentials& credentials, std::string& strError);

// True when a person can be asked: standard input and standard error are
// terminals.
bool CanPromptForCredentials();

// Asks on the terminal for the user name and (not echoed) the password
// for strHost. Returns true with both; false when the terminal could not
// be read or the user gave nothing.
bool PromptForCredentials(const std::string& strHost, CDavCredentials& credentials);
