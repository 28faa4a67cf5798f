// How the CardDAV import and export meet servers that are not Radicale:
// HTTP errors named in words, redirects followed only on the same scheme,
// host and port, and a server without the multiget REPORT, whose cards are
// fetched one by one. A small server of the test's own on 127.0.0.1 gives
// each canned answer.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "tests/app/FerryRunner.h"

namespace {

// The whole answer to a request (its head and body as read).
using AnswerFn = std::function<std::string(const std::string& strRequest)>;

// An answer of nStatus with the body and headers given.
std::string Answer(int nStatus, const std::string& strBody = "",
                   const std::string& strHeaders = "") {
    // The reason is "Canned" for every status, so words such as "Not Found" in ferry's output must
    // be ferry's own. Each line in strHeaders must bring its own CRLF, since the next one ends the
    // head. Answer(404) has an empty body and Content-Length: 0. The connection is closed each
    // time because the server reads one request per connection.
    return "HTTP/1.1 " + std::to_string(nStatus) +
           " Canned\r\nContent-Length: " + std::to_string(strBody.size()) +
           "\r\nConnection: close\r\n" + strHeaders + "\r\n" + strBody;
}

// Answers every request with the same status (and Location, when given),
// or as a function says, counting the requests.
class CCannedServer {
public:
    // Hands a fixed answer to the other constructor. Both values are captured by copy, because the
    // function is called long after the parameters are gone.
    CCannedServer(int nStatus, const std::string& strLocation)
        : CCannedServer([nStatus, strLocation](const std::string&) {
              return Answer(nStatus, "",
                            strLocation.empty() ? "" : "Location: " + strLocation + "\r\n");
          }) {}
    explicit CCannedServer(AnswerFn pfnAnswer) : m_pfnAnswer(std::move(pfnAnswer)) {
        m_nSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t nLength = sizeof address;
        // Binding to port 0 lets the system choose. The port is known, and the socket listening,
        // before the constructor returns, so a client may connect even before the thread reaches
        // accept. If a step fails, the port stays 0.
        if (bind(m_nSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(m_nSocket, 8) == 0 &&
            getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&address), &nLength) == 0) {
            m_nPort = ntohs(address.sin_port);
        }
        m_thread = std::thread([this] { Serve(); });
    }
    // The order matters: the flag ends the loop in Serve, join waits for that, and only then is
    // the socket closed, so the thread never polls a closed descriptor. Destroying a thread that
    // was not joined would end the program.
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
    // Runs on m_thread and serves one connection at a time, from the first byte read to the close.
    void Serve() {
        while (!m_bStop) {
            pollfd listening{m_nSocket, POLLIN, 0};
            // The wait is cut to 50 ms so that m_bStop is looked at again even when no client
            // comes.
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
                // A client that stays silent for 2 seconds is answered on what it has sent so far,
                // so it cannot hold up the destructor for good.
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
                // "Content-Length: " is 16 characters long, and stoul stops at the line end after
                // the digits. A match behind the head belongs to the body and does not count;
                // without the header the body is taken as empty. With a head of 200 bytes and a
                // length of 50, reading ends at 200 + 4 + 50 = 254 bytes.
                const size_t nLengthAt = strRequest.find("Content-Length: ");
                const size_t nBody = nLengthAt != std::string::npos && nLengthAt < nHead
                                         ? std::stoul(strRequest.substr(nLengthAt + 16))
                                         : 0;
                if (strRequest.size() >= nHead + 4 + nBody) {
                    break;
                }
            }
            // Counted before the answer goes out, so a client that has its answer is already in
            // the count. A connection without a readable request counts too.
            ++m_nRequests;
            // The function runs on the server's thread, so whatever it shares with the test must
            // be atomic or left unchanged.
            const std::string strAnswer = m_pfnAnswer(strRequest);
            if (write(nClient, strAnswer.data(), strAnswer.size()) < 0) {
                // The client went; the next request is answered all the same.
            }
            close(nClient);
        }
    }

    AnswerFn m_pfnAnswer;
    int m_nSocket = -1;
    int m_nPort = 0;
    // Written on one thread and read on the other, as is the counter below, hence atomic.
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
    // One row is the line of column titles alone, so no record was saved.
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
    // No connection at all may have come, so neither a request nor the credentials left the first
    // server.
    EXPECT_EQ(target.GetRequests(), 0);

    // On the same one they are followed, a few times.
    CCannedServer loop(307, "/again/");
    const CRunResult result =
        Run({"--db", Db(), "import", loop.Url("/anna/"), "--netrc-file", Path("netrc")});
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr.find("redirected more than 5 times"), std::string::npos)
        << result.strErr;
}

TEST_F(CCardDavErrorsTest, WithoutTheReportEachCardIsFetchedByItself) {
    WriteFile("netrc", "machine 127.0.0.1 login anna password pw\n");
    // One listing serves every PROPFIND: the address book itself, a card marked as text/vcard, and
    // a second card without a content type that can no longer be fetched.
    const std::string strMultiStatus =
        "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\" "
        "xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
        "<response><href>/book/</href><propstat><prop><resourcetype><collection/>"
        "<C:addressbook/></resourcetype><displayname>Book</displayname></prop>"
        "<status>HTTP/1.1 200 OK</status></propstat></response>"
        "<response><href>/book/one.vcf</href><propstat><prop><getetag>\"1\"</getetag>"
        "<getcontenttype>text/vcard</getcontenttype></prop>"
        "<status>HTTP/1.1 200 OK</status></propstat></response>"
        "<response><href>/book/gone.vcf</href><propstat><prop><getetag>\"2\"</getetag>"
        "</prop><status>HTTP/1.1 200 OK</status></propstat></response>"
        "</multistatus>";
    // Counted on the server's thread, hence atomic. It is declared before the server, so it
    // outlives the thread that uses it.
    std::atomic<int> nGets{0};
    CCannedServer server([&](const std::string& strRequest) {
        if (strRequest.rfind("PROPFIND", 0) == 0) {
            return Answer(207, strMultiStatus, "Content-Type: application/xml\r\n");
        }
        if (strRequest.rfind("REPORT", 0) == 0) {
            // Refusing the REPORT is what makes ferry turn to a GET for each card.
            return Answer(501);
        }
        if (strRequest.rfind("GET /book/one.vcf", 0) == 0) {
            ++nGets;
            return Answer(200,
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Byrne;Aoife;;;\r\n"
                          "EMAIL:aoife@example.org\r\nEND:VCARD\r\n",
                          "ETag: \"1\"\r\n");
        }
        return Answer(404);  // gone.vcf went since the listing
    });
    const CRunResult result =
        Run({"--db", Db(), "import", server.Url("/book/"), "--netrc-file", Path("netrc")});
    // A card that has vanished since the listing must not fail the import; the one that is left is
    // still added.
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("1 record added"), std::string::npos) << result.strOut;
    // The card is fetched exactly once, with no repeat after the refused REPORT.
    EXPECT_EQ(nGets, 1);
    const auto rows = ListTsv();
    // The line of column titles and one record.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Cell(rows, "Last Name", "Byrne", "First Name"), "Aoife");
}

}  // namespace
