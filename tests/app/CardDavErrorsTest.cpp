// How the CardDAV import and export name what a server answers when it is
// no address book: HTTP errors in words, and redirects that are followed
// only on the same scheme, host and port. A small server of the test's own
// on 127.0.0.1 gives each canned answer.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/app/FerryRunner.h"

namespace {

// Answers every request with the same status (and Location, when given),
// counting the requests.
class CCannedServer {
public:
    CCannedServer(int nStatus, std::string strLocation)
        : m_nStatus(nStatus), m_strLocation(std::move(strLocation)) {
        m_nSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t nLength = sizeof address;
        if (bind(m_nSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(m_nSocket, 8) == 0 &&
            getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&address), &nLength) == 0) {
            m_nPort = ntohs(address.sin_port);
        }
        m_thread = std::thread([this] { Serve(); });
    }
    ~CCannedServer() {
        m_bStop = true;
        m_thread.join();
        close(m_nSocket);
    }

    int GetPort() const { return m_nPort; }
    int GetRequests() const { return m_nRequests; }
    std::string Url(const std::string& strPath) const {
        return "http://127.0.0.1:" + std::to_string(m_nPort) + strPath;
    }

private:
    void Serve() {
        while (!m_bStop) {
            pollfd listening{m_nSocket, POLLIN, 0};
            if (poll(&listening, 1, 50) <= 0) {
                continue;
            }
            const int nClient = accept(m_nSocket, nullptr, nullptr);
            if (nClient < 0) {
                continue;
            }
            // Reads the request's head and body (its Content-Length) before answering.
            std::string strRequest;
            char buffer[4096];
            for (;;) {
                pollfd client{nClient, POLLIN, 0};
                if (poll(&client, 1, 2000) <= 0) {
                    break;
                }
                const ssize_t n = read(nClient, buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                strRequest.append(buffer, static_cast<size_t>(n));
                const size_t nHead = strRequest.find("\r\n\r\n");
                if (nHead == std::string::npos) {
                    continue;
                }
                const size_t nLengthAt = strRequest.find("Content-Length: ");
                const size_t nBody = nLengthAt != std::string::npos && nLengthAt < nHead
                                         ? std::stoul(strRequest.substr(nLengthAt + 16))
                                         : 0;
                if (strRequest.size() >= nHead + 4 + nBody) {
                    break;
                }
            }
            ++m_nRequests;
            std::string strAnswer = "HTTP/1.1 " + std::to_string(m_nStatus) +
                                    " Canned\r\nContent-Length: 0\r\nConnection: close\r\n";
            if (!m_strLocation.empty()) {
                strAnswer += "Location: " + m_strLocation + "\r\n";
            }
            strAnswer += "\r\n";
            if (write(nClient, strAnswer.data(), strAnswer.size()) < 0) {
                // The client went; the next request is answered all the same.
            }
            close(nClient);
        }
    }

    int m_nStatus;
    std::string m_strLocation;
    int m_nSocket = -1;
    int m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nRequests{0};
    std::thread m_thread;
};

class CCardDavErrorsTest : public CFerryTest {};

TEST_F(CCardDavErrorsTest, HttpErrorsAreNamedInWords) {
    WriteFile("netrc", "machine 127.0.0.1 login anna password pw\n");
    const struct {
        int nStatus;
        const char* pszWords;
    } cases[] = {
        {401, "401 Unauthorized"},        {403, "403 Forbidden"},
        {404, "404 Not Found"},           {500, "500 Internal Server Error"},
        {503, "503 Service Unavailable"}, {599, "599 Server Error"},
    };
    for (const auto& c : cases) {
        CCannedServer server(c.nStatus, "");
        for (const char* pszCommand : {"import", "export"}) {
            const CRunResult result = Run({"--db", Db(), pszCommand, server.Url("/anna/contacts/"),
                                           "--netrc-file", Path("netrc")});
            EXPECT_EQ(result.nStatus, 1) << c.nStatus << " " << pszCommand << ": " << result.strErr;
            EXPECT_NE(result.strErr.find(c.pszWords), std::string::npos)
                << c.nStatus << " " << pszCommand << ": " << result.strErr;
        }
    }
    EXPECT_TRUE(!Exists(Db()) || ListTsv().size() == 1);
}

TEST_F(CCardDavErrorsTest, RedirectsGoOnlyToTheSameSchemeHostAndPort) {
    WriteFile("netrc", "machine 127.0.0.1 login anna password pw\n");
    // To another host (localhost is another name), another scheme, another port.
    CCannedServer target(404, "");
    const std::string strPort = std::to_string(target.GetPort());
    for (const std::string& strLocation :
         {"http://localhost:" + strPort + "/anna/", "https://127.0.0.1:" + strPort + "/anna/",
          "http://127.0.0.1:" + strPort + "/anna/"}) {
        CCannedServer server(301, strLocation);
        const CRunResult result = Run(
            {"--db", Db(), "import", server.Url("/anna/contacts/"), "--netrc-file", Path("netrc")});
        EXPECT_EQ(result.nStatus, 1) << strLocation << ": " << result.strErr;
        EXPECT_NE(result.strErr.find("follows redirects only on the same"), std::string::npos)
            << strLocation << ": " << result.strErr;
    }
    EXPECT_EQ(target.GetRequests(), 0);

    // On the same one they are followed, a few times.
    CCannedServer loop(307, "/again/");
    const CRunResult result =
        Run({"--db", Db(), "import", loop.Url("/anna/"), "--netrc-file", Path("netrc")});
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr.find("redirected more than 5 times"), std::string::npos)
        << result.strErr;
}

}  // namespace
