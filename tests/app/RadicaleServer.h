// A Radicale CardDAV server for the end-to-end tests of the CardDAV import
// and export: started on 127.0.0.1 at a free port, with its own storage
// folder and an htpasswd file of one user, and stopped (its process only)
// when the object goes. The tests write and read the address books'
// cards as the files Radicale keeps them in, so that a change "on the
// server" needs no client. Nothing listens beyond the loopback address.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class CRadicaleServer {
public:
    // The reason the tests skip where Radicale is not installed, or empty.
    static std::string Missing();

    CRadicaleServer() = default;
    ~CRadicaleServer() { Stop(); }
    CRadicaleServer(const CRadicaleServer&) = delete;
    CRadicaleServer& operator=(const CRadicaleServer&) = delete;

    // Starts the server with its files in strDir, the user strUser with
    // strPassword, and, when strCert is given, TLS with that certificate
    // and key. Returns true once it accepts connections; false with the
    // reason (and its log) in strError.
    bool Start(const std::string& strDir, const std::string& strUser,
               const std::string& strPassword, std::string& strError,
               const std::string& strCert = "", const std::string& strKey = "");
    void Stop();

    int GetPort() const { return m_nPort; }
    // "http://127.0.0.1:PORT" (https with TLS), without a slash at the end.
    std::string BaseUrl() const;
    // Makes the address book strBook of the user, named strName.
    void MakeAddressBook(const std::string& strBook, const std::string& strName) const;
    // Writes a card file into an address book.
    void PutCard(const std::string& strBook, const std::string& strFile,
                 const std::string& strText) const;
    // The card files of an address book, by name.
    std::vector<std::string> CardFiles(const std::string& strBook) const;
    std::string CardPath(const std::string& strBook, const std::string& strFile) const;

private:
    std::string BookDir(const std::string& strBook) const;

    std::string m_strDir;
    std::string m_strUser;
    bool m_bTls = false;
    int m_nPort = 0;
    pid_t m_pid = -1;
};

// A free TCP port on 127.0.0.1 (bound and let go), 0 when none.
int FreeLoopbackPort();
