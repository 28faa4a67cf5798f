// End-to-end tests of the CardDAV import and export against a real server:
// Radicale on 127.0.0.1 (tests/app/RadicaleServer.h), the credentials from
// a netrc file of the test's own.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

#include "tests/app/FerryRunner.h"
#include "tests/app/RadicaleServer.h"

namespace {

// Runs the ferry command as a process of its own and judges it by what can be seen from outside:
// exit status, output, the database and the card files the server holds. SetUp writes the netrc
// file, StartServer must come before BookUrl is used, Ferry runs a command on the test's database,
// and LastNames reads that database back. Two tests need a prompt, so they run ferry on a
// pseudo-terminal: StartOnTerminal, then ReadUntil for a prompt, WaitForNoEcho before the password
// is typed, and WaitForExit for the end.
const char kUser[] = "anna";
// Tests search output, terminal text and the raw database file for this string, so it must be one
// that cannot turn up there by chance. It goes unescaped into a netrc line and a URL, so it must
// hold no space and no character that a URL reserves.
const char kPassword[] = "s3cret-Pa55";

// Builds the card by joining strings, with no escaping: a semicolon or comma in a name would
// change how N is divided. Card("a", "Okafor", "Chidi", ...) gives "N:Okafor;Chidi;;;" and
// "FN:Chidi Okafor". Lines end in CRLF, as vCard requires, and a test that compares a whole card
// counts on these exact bytes.
std::string Card(const std::string& strUid, const std::string& strLast, const std::string& strFirst,
                 const std::string& strPhone) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + strUid + "\r\nN:" + strLast + ";" + strFirst +
           ";;;\r\nFN:" + strFirst + " " + strLast + "\r\nTEL;TYPE=WORK:" + strPhone +
           "\r\nEND:VCARD\r\n";
}

// gtest builds a new fixture object for each test, so the server object is not shared between
// tests. SetUp does not start it, because one test needs no Radicale and the HTTPS test must make
// its certificate first.
class CCardDavTest : public CFerryTest {
protected:
    void SetUp() override {
        CFerryTest::SetUp();
        const std::string strMissing = CRadicaleServer::Missing();
        // A non-empty text is the reason for the skip. GTEST_SKIP returns from SetUp, and gtest
        // then leaves out the test body, so no test runs without its server software.
        if (!strMissing.empty()) {
            GTEST_SKIP() << strMissing;
        }
        // A netrc entry names a host without a port, so this one line fits whatever port the
        // server gets.
        WriteFile("netrc", std::string("machine 127.0.0.1 login ") + kUser + " password " +
                               kPassword + "\n");
    }

    // Starts the server with the address book "contacts" of three cards.
    void StartServer(const std::string& strCert = "", const std::string& strKey = "") {
        // The ASSERT macros return without a value, which is why this helper returns void and
        // hands its results over through m_server. A failed ASSERT leaves StartServer only, not
        // the test that called it.
        std::string strError;
        mkdir(Path("server").c_str(), 0700);
        ASSERT_TRUE(m_server.Start(Path("server"), kUser, kPassword, strError, strCert, strKey))
            << strError;
        m_server.MakeAddressBook("contacts", "Contacts");
        // File name and UID go together, a.vcf with UID a, and later checks look for both. The
        // count of three is part of many expected totals.
        m_server.PutCard("contacts", "a.vcf", Card("a", "Okafor", "Chidi", "+44 20 7946 0101"));
        m_server.PutCard("contacts", "b.vcf", Card("b", "Lindqvist", "Maja", "+46 8 123 456"));
        m_server.PutCard("contacts", "c.vcf", Card("c", "Tanaka", "Hiro", "+81 3 1234 5678"));
    }

    std::string BookUrl(const std::string& strBook = "contacts") const {
        // For the default book this gives the server's address followed by /anna/contacts/. The
        // scheme comes from BaseUrl and is https when StartServer was given a certificate.
        return m_server.BaseUrl() + "/" + kUser + "/" + strBook + "/";
    }

    CRunResult Ferry(std::vector<std::string> args,
                     const std::map<std::string, std::string>& env = {}) {
        // The database option has to stand before the subcommand, so {"import", url} becomes
        // {"--db", Db(), "import", url}. args is taken by value, so the caller's list stays as it
        // was.
        args.insert(args.begin(), {"--db", Db()});
        return Run(args, "", env);
    }

    // The last names of the address table, sorted.
    std::vector<std::string> LastNames() {
        std::vector<std::string> names;
        const auto rows = ListTsv();
        // Row 0 holds the column titles, so an empty table gives an empty result. The Id is taken
        // from the first column and then used as the key to find the last name by its title.
        for (size_t i = 1; i < rows.size(); ++i) {
            names.push_back(Cell(rows, "Id", rows[i][0], "Last Name"));
        }
        // Sorting makes the comparison independent of the order in which ferry lists records.
        // Equal names are kept, so the size is also the number of records.
        std::sort(names.begin(), names.end());
        return names;
    }

    CRadicaleServer m_server;
};

TEST_F(CCardDavTest, ImportsTheThreeCardsOfAnAddressBook) {
    StartServer();
    // A preview fetches and maps the cards and saves nothing.
    CRunResult preview = Ferry({"import", BookUrl(), "--netrc-file", Path("netrc"), "--dry-run"});
    EXPECT_EQ(preview.nStatus, 0) << preview.strErr;
    EXPECT_NE(preview.strOut.find("Cards in the address book: 3"), std::string::npos)
        << preview.strOut;
    // This holds only because no earlier command has touched the database; the preview must stay
    // ahead of the real import.
    EXPECT_FALSE(Exists(Db()));

    CRunResult result = Ferry({"import", BookUrl(), "--netrc-file", Path("netrc")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("3 records added"), std::string::npos) << result.strOut;
    EXPECT_EQ(LastNames(), (std::vector<std::string>{"Lindqvist", "Okafor", "Tanaka"}));
    const auto rows = ListTsv();
    EXPECT_EQ(Cell(rows, "Last Name", "Okafor", "First Name"), "Chidi");
    EXPECT_EQ(Cell(rows, "Last Name", "Okafor", "Phone 1"), "+44 20 7946 0101");

    // The same people again are duplicates, as from a file.
    result = Ferry({"import", BookUrl(), "--netrc-file", Path("netrc"), "--duplicates", "skip"});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("3 duplicates found: skipped"), std::string::npos)
        << result.strOut;
    // All three people were in the table already, so skipping them leaves the count where it was.
    EXPECT_EQ(LastNames().size(), 3u);

    // The log names the address book, and undo takes the import back.
    result = Ferry({"imports"});
    EXPECT_NE(result.strOut.find(BookUrl()), std::string::npos) << result.strOut;
    // Number 1 is the first real import. The run after it skipped all its cards, so taking back
    // number 1 alone empties the table.
    result = Ferry({"undo", "1"});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_TRUE(LastNames().empty());
}

TEST_F(CCardDavTest, FindsTheAddressBookFromTheServerAddress) {
    StartServer();
    // Only the server's root is given here, once with the closing slash and below without it; both
    // forms must lead to the book.
    CRunResult result = Ferry({"import", m_server.BaseUrl() + "/", "--netrc-file", Path("netrc")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(LastNames().size(), 3u);

    // With two address books one is chosen by name; without a name both are listed.
    m_server.MakeAddressBook("work", "Work People");
    m_server.PutCard("work", "w.vcf", Card("w", "Moreau", "Léa", "+33 1 23 45 67 89"));
    result = Ferry({"import", m_server.BaseUrl(), "--netrc-file", Path("netrc")});
    // Status 2 stands for a command the user has to word differently, such as a missing choice or
    // a refused address. Failures of server or login give 1 in these tests, and an export that met
    // a changed card gives 3.
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_NE(result.strErr.find("2 address books"), std::string::npos) << result.strErr;
    EXPECT_NE(result.strErr.find("Work People"), std::string::npos) << result.strErr;
    // The book is chosen by its display name, the second argument of MakeAddressBook, and not by
    // "work", its name in the path.
    result = Ferry({"import", m_server.BaseUrl(), "--netrc-file", Path("netrc"), "--addressbook",
                    "Work People"});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    // The three records from the first import plus Moreau make four.
    EXPECT_EQ(LastNames().size(), 4u);
    const auto rows = ListTsv();
    // The accented letter checks that UTF-8 text comes through server, database and listing
    // unharmed.
    EXPECT_EQ(Cell(rows, "Last Name", "Moreau", "First Name"), "Léa");
    result = Ferry(
        {"import", m_server.BaseUrl(), "--netrc-file", Path("netrc"), "--addressbook", "nobody"});
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_NE(result.strErr.find("no address book named 'nobody'"), std::string::npos)
        << result.strErr;
}

TEST_F(CCardDavTest, ExportThenExportAgainAddsNoCard) {
    StartServer();
    ASSERT_EQ(Ferry({"import", Sample("contacts.csv")}).nStatus, 0);
    ASSERT_EQ(LastNames().size(), 12u);
    // The book already holds three cards that this database has never seen. They count neither as
    // replaced nor as unchanged, and the twelve new ones beside them make 15 files.
    CRunResult result = Ferry({"export", BookUrl(), "--netrc-file", Path("netrc")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("12 records written"), std::string::npos) << result.strOut;
    EXPECT_NE(result.strOut.find("12 new, 0 replaced"), std::string::npos) << result.strOut;
    EXPECT_EQ(m_server.CardFiles("contacts").size(), 15u);

    // The second run must recognise its own cards. The card_link table ties a record to the
    // address of its card; without that tie the twelve would be written again and the book would
    // grow to 27.
    result = Ferry({"export", BookUrl(), "--netrc-file", Path("netrc")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("0 new, 0 replaced); 12 unchanged"), std::string::npos)
        << result.strOut;
    EXPECT_EQ(m_server.CardFiles("contacts").size(), 15u);

    // What the server holds reads back as the fifteen people.
    const std::string strOther = Path("other.db");
    result = Run({"--db", strOther, "import", BookUrl(), "--netrc-file", Path("netrc")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("15 records added"), std::string::npos) << result.strOut;

    // --selected writes only those records; the private-records rule holds.
    ASSERT_EQ(Ferry({"config", "set", "private-records", "0"}).nStatus, 0);
    // Both chosen records were exported above and have not changed since, so the summary speaks of
    // 2 unchanged and not of 12.
    result = Ferry({"export", BookUrl(), "--netrc-file", Path("netrc"), "--selected", "1,2"});
    EXPECT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("; 2 unchanged"), std::string::npos) << result.strOut;
}

TEST_F(CCardDavTest, ImportedCardsAreTheSameCardsForAnExport) {
    StartServer();
    const std::string strPhoto = "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRg==\r\n";
    std::string strCard = Card("a", "Okafor", "Chidi", "+44 20 7946 0101");
    // The property goes in ahead of END:VCARD so that the card stays well formed. The changed card
    // must be on the server before the import, so that the import links the record to this
    // version.
    strCard.insert(strCard.find("END:VCARD"), strPhoto);
    m_server.PutCard("contacts", "a.vcf", strCard);
    ASSERT_EQ(Ferry({"import", BookUrl(), "--netrc-file", Path("netrc")}).nStatus, 0);

    // Unchanged records leave their cards as they are, with what ferry does not hold.
    CRunResult result = Ferry({"export", BookUrl(), "--netrc-file", Path("netrc")});
    // The import alone must have tied records to cards, as nothing was exported before. Without
    // those ties the export would add three cards and leave six files.
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("0 new, 0 replaced); 3 unchanged"), std::string::npos)
        << result.strOut;
    EXPECT_EQ(m_server.CardFiles("contacts").size(), 3u);
    // The whole card is compared, byte for byte, so even a rewrite with the same meaning would
    // fail, and so would a lost photo.
    EXPECT_EQ(ReadFile(m_server.CardPath("contacts", "a.vcf")), strCard);

    // A record changed here replaces its own card, under the card's UID.
    if (!HaveSqliteShell()) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    ASSERT_TRUE(Sql(Db(),
                    "UPDATE address_record SET title = 'Head of Design' WHERE last_name = "
                    "'Okafor'"));
    result = Ferry({"export", BookUrl(), "--netrc-file", Path("netrc")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("0 new, 1 replaced); 2 unchanged"), std::string::npos)
        << result.strOut;
    const std::string strNow = ReadFile(m_server.CardPath("contacts", "a.vcf"));
    EXPECT_NE(strNow.find("TITLE:Head of Design"), std::string::npos) << strNow;
    // The line end belongs to the search: it proves that the UID is exactly "a" and not a longer
    // one that begins with it.
    EXPECT_NE(strNow.find("UID:a\r\n"), std::string::npos) << strNow;
    // Still three files, so the changed card was written over the old one and not put beside it.
    EXPECT_EQ(m_server.CardFiles("contacts").size(), 3u);
}

TEST_F(CCardDavTest, ACardChangedOnTheServerIsReportedAndKept) {
    StartServer();
    ASSERT_EQ(Ferry({"import", Sample("contacts.csv")}).nStatus, 0);
    ASSERT_EQ(Ferry({"export", BookUrl(), "--netrc-file", Path("netrc")}).nStatus, 0);
    std::vector<std::string> files = m_server.CardFiles("contacts");
    // Picks a card that the export wrote, by its "ferry-" prefix; a.vcf, b.vcf and c.vcf come from
    // StartServer and have no record here. rfind with position 0 tries the start of the string
    // only. The iterator points into files, which must stay unchanged while it is used.
    auto ours = std::find_if(files.begin(), files.end(),
                             [](const std::string& s) { return s.rfind("ferry-", 0) == 0; });
    ASSERT_NE(ours, files.end());
    const std::string strPath = m_server.CardPath("contacts", *ours);
    std::string strCard = ReadFile(strPath);
    const size_t nNote = strCard.find("END:VCARD");
    ASSERT_NE(nNote, std::string::npos);
    strCard.insert(nNote, "NOTE:changed on the phone\r\n");
    // Storing under the same name makes the server's card differ from the one ferry last wrote,
    // which is the conflict the export has to notice.
    m_server.PutCard("contacts", *ours, strCard);
    // The record changed here too: the server's card is kept all the same.
    if (HaveSqliteShell()) {
        // The stored href is a path that ends in the file name, so the pattern with a leading
        // percent sign finds the one record behind this card.
        ASSERT_TRUE(Sql(Db(),
                        "UPDATE address_record SET title = 'Changed here' WHERE id = (SELECT "
                        "record_id FROM card_link WHERE href LIKE '%" +
                            *ours + "')"));
    }

    CRunResult result = Ferry({"export", BookUrl(), "--netrc-file", Path("netrc")});
    // One card in conflict does not stop the others: of the twelve, 11 are unchanged and one is
    // named in the error output.
    EXPECT_EQ(result.nStatus, 3) << result.strErr;
    EXPECT_NE(result.strErr.find("changed on the server"), std::string::npos) << result.strErr;
    EXPECT_NE(result.strErr.find(*ours), std::string::npos) << result.strErr;
    EXPECT_NE(result.strOut.find("(0 new, 0 replaced); 11 unchanged"), std::string::npos)
        << result.strOut;
    EXPECT_EQ(ReadFile(strPath), strCard);
    EXPECT_EQ(m_server.CardFiles("contacts").size(), 15u);
}

TEST_F(CCardDavTest, AWrongPasswordImportsNothing) {
    StartServer();
    // The password is the word "wrong" itself, and the error output is searched for it below. An
    // error message of ferry's that used this word would therefore fail the test too.
    WriteFile("bad-netrc", std::string("machine 127.0.0.1 login ") + kUser + " password wrong\n");
    CRunResult result = Ferry({"import", BookUrl(), "--netrc-file", Path("bad-netrc")});
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr.find("401 Unauthorized"), std::string::npos) << result.strErr;
    EXPECT_EQ(result.strErr.find("wrong"), std::string::npos) << result.strErr;
    // Exists is asked first, so that the listing is read only when there is a database.
    EXPECT_TRUE(!Exists(Db()) || LastNames().empty());

    // No entry and no terminal: said so, nothing asked.
    result = Ferry({"import", BookUrl()});
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr.find("has no entry for 127.0.0.1"), std::string::npos) << result.strErr;
    // Credentials in the address are refused: they never come from a command line.
    result = Ferry({"import", "http://anna:" + std::string(kPassword) + "@127.0.0.1:" +
                                  std::to_string(m_server.GetPort()) + "/anna/contacts/"});
    EXPECT_EQ(result.nStatus, 2);
    EXPECT_EQ(result.strErr.find(kPassword), std::string::npos) << result.strErr;
}

// Reads from the terminal fd until strWanted has come (or 20 s passed);
// returns everything read.
std::string ReadUntil(int nTerminal, const std::string& strWanted, std::string& strAll) {
    char buffer[512];
    // Up to 400 waits of 50 ms make the 20 seconds. The search covers all of strAll, so a prompt
    // split over two reads is found, and one that came with an earlier read counts at once. For
    // the same reason strWanted must be a text not shown before.
    for (int n = 0; n < 400 && strAll.find(strWanted) == std::string::npos; ++n) {
        pollfd terminal{nTerminal, POLLIN, 0};
        if (poll(&terminal, 1, 50) > 0) {
            const ssize_t nRead = read(nTerminal, buffer, sizeof buffer);
            // On Linux, reading a pseudo-terminal fails once the program at its other end has
            // gone. The function then returns early, as it does on time-out, so the caller must
            // check that the text really came.
            if (nRead <= 0) {
                break;
            }
            strAll.append(buffer, static_cast<size_t>(nRead));
        }
    }
    return strAll;
}

// Starts ferry with args on a pseudo-terminal of its own; returns its
// process id, the terminal's side in *pnTerminal.
pid_t StartOnTerminal(const std::vector<std::string>& argsIn, const std::vector<std::string>& envIn,
                      int* pnTerminal) {
    // execve takes pointers to writable characters, so they point into these copies. The copies
    // must not change once the pointers are gathered. All of it happens before the fork, which
    // leaves the child nothing to do but execve.
    std::vector<std::string> args = argsIn;
    std::vector<std::string> env = envIn;
    std::vector<char*> argv;
    for (std::string& str : args) {
        argv.push_back(str.data());
    }
    // execve finds the end of both lists by a null pointer.
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& str : env) {
        envp.push_back(str.data());
    }
    envp.push_back(nullptr);
    // The child gets the new terminal as its controlling terminal and as standard input, output
    // and error, which makes prompts and Ctrl-C work as for a user. A failed fork gives -1, which
    // callers must check.
    const pid_t pid = forkpty(pnTerminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve failed. _exit ends the child at once, without running the exit
        // handlers it inherited from the test program.
        _exit(127);
    }
    return pid;
}

// Waits until the terminal's echo is off (the prompt comes just before);
// returns false after 5 seconds.
bool WaitForNoEcho(int nTerminal) {
    for (int n = 0; n < 500; ++n) {
        termios mode{};
        // A password typed while echo is still on would be shown by the terminal itself, and the
        // search for it in the output would fail through no fault of ferry's.
        if (tcgetattr(nTerminal, &mode) == 0 && (mode.c_lflag & ECHO) == 0) {
            return true;
        }
        usleep(10000);
    }
    return false;
}

// Waits up to 20 seconds for pid to end, reading what it shows; returns its
// wait status, or -1 when it did not end (it is killed then).
int WaitForExit(pid_t pid, int nTerminal, std::string& strShown) {
    for (int n = 0; n < 2000; ++n) {
        int nStatus = 0;
        // With WNOHANG the call returns 0 while the process runs. Once it returns pid, the process
        // is reaped and must not be waited for again.
        if (waitpid(pid, &nStatus, WNOHANG) == pid) {
            // What it wrote last may still wait in the terminal.
            char rest[512];
            pollfd terminal{nTerminal, POLLIN, 0};
            // Reads on until the terminal has been silent for 100 ms or the read fails, so that
            // the closing summary is not lost.
            while (poll(&terminal, 1, 100) > 0) {
                const ssize_t nRead = read(nTerminal, rest, sizeof rest);
                if (nRead <= 0) {
                    break;
                }
                strShown.append(rest, static_cast<size_t>(nRead));
            }
            return nStatus;
        }
        pollfd terminal{nTerminal, POLLIN, 0};
        char buffer[512];
        // Output is taken while waiting as well, since a process that fills the terminal's buffer
        // would block and never end.
        if (poll(&terminal, 1, 10) > 0) {
            const ssize_t nRead = read(nTerminal, buffer, sizeof buffer);
            if (nRead > 0) {
                strShown.append(buffer, static_cast<size_t>(nRead));
                continue;
            }
        }
        usleep(10000);
    }
    kill(pid, SIGKILL);
    // Collects the killed process so that no zombie stays behind. The -1 returned next is no wait
    // status, so callers must rule it out before they use the W macros.
    waitpid(pid, nullptr, 0);
    return -1;
}

TEST_F(CCardDavTest, ATerminalIsAskedAndThePasswordNotShown) {
    StartServer();
    // ferry on a terminal of its own, with no netrc entry for the server.
    int nTerminal = -1;
    const pid_t pid =
        StartOnTerminal({FERRY_BINARY_DIR "/ferry", "--db", Db(), "--no-gui", "import", BookUrl()},
                        CommandEnvironment(), &nTerminal);
    ASSERT_GE(pid, 0);
    std::string strShown;
    ReadUntil(nTerminal, "User name for 127.0.0.1: ", strShown);
    // ReadUntil also returns when time runs out, so the prompt is checked before anything is
    // typed.
    ASSERT_NE(strShown.find("User name for 127.0.0.1: "), std::string::npos) << strShown;
    ASSERT_EQ(write(nTerminal, "anna\n", 5), 5);
    ReadUntil(nTerminal, "Password for anna@127.0.0.1: ", strShown);
    ASSERT_NE(strShown.find("Password for anna@127.0.0.1: "), std::string::npos) << strShown;
    ASSERT_TRUE(WaitForNoEcho(nTerminal));
    const std::string strTyped = std::string(kPassword) + "\n";
    ASSERT_EQ(write(nTerminal, strTyped.data(), strTyped.size()),
              static_cast<ssize_t>(strTyped.size()));
    const int nStatus = WaitForExit(pid, nTerminal, strShown);
    // The terminal is closed only after the process has ended: closing it earlier would hang up on
    // ferry and lose its last output.
    close(nTerminal);
    EXPECT_TRUE(nStatus != -1 && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << strShown;
    EXPECT_NE(strShown.find("3 records added"), std::string::npos) << strShown;
    EXPECT_EQ(strShown.find(kPassword), std::string::npos) << strShown;  // not echoed
    EXPECT_EQ(LastNames().size(), 3u);
}

TEST_F(CCardDavTest, CtrlCAtThePasswordGivesTheEchoBack) {
    StartServer();
    int nTerminal = -1;
    const pid_t pid =
        StartOnTerminal({FERRY_BINARY_DIR "/ferry", "--db", Db(), "--no-gui", "import", BookUrl()},
                        CommandEnvironment(), &nTerminal);
    ASSERT_GE(pid, 0);
    std::string strShown;
    ReadUntil(nTerminal, "User name for 127.0.0.1: ", strShown);
    ASSERT_EQ(write(nTerminal, "anna\n", 5), 5);
    ReadUntil(nTerminal, "Password for anna@127.0.0.1: ", strShown);
    ASSERT_NE(strShown.find("Password for anna@127.0.0.1: "), std::string::npos) << strShown;
    ASSERT_TRUE(WaitForNoEcho(nTerminal));
    // The terminal driver turns this byte into SIGINT for the process in the foreground; it does
    // not arrive as typed text.
    ASSERT_EQ(write(nTerminal, "\x03", 1), 1);  // the interrupt character
    const int nStatus = WaitForExit(pid, nTerminal, strShown);
    termios after{};
    // The mode must be read after ferry has ended and before the terminal is closed.
    ASSERT_EQ(tcgetattr(nTerminal, &after), 0);
    close(nTerminal);
    // ferry has to die of the signal itself. An ordinary exit with some error code would not pass,
    // because a calling shell could not tell it from a failure.
    EXPECT_TRUE(nStatus != -1 && WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGINT)
        << nStatus << strShown;
    EXPECT_NE(after.c_lflag & ECHO, 0u);
    EXPECT_FALSE(Exists(Db()) && !LastNames().empty());
}

TEST_F(CCardDavTest, TheCredentialsAreStoredNowhere) {
    StartServer();
    ASSERT_EQ(Ferry({"import", Sample("contacts.csv")}).nStatus, 0);
    CRunResult result = Ferry({"export", BookUrl(), "--netrc-file", Path("netrc")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    // Export and import both log in, so both ways of using the password come before the search.
    result = Ferry({"import", BookUrl(), "--netrc-file", Path("netrc")});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(result.strOut.find(kPassword), std::string::npos);
    EXPECT_EQ(result.strErr.find(kPassword), std::string::npos);
    ASSERT_EQ(Ferry({"list"}).nStatus, 0);  // the log is copied into the file
    // Searches the raw bytes of the file, which covers all tables at once, as SQLite stores text
    // uncompressed.
    EXPECT_EQ(ReadFile(Db()).find(kPassword), std::string::npos);
}

TEST_F(CCardDavTest, AServerThatIsDownOrSilentIsNamed) {
    // Nothing listens on this port, so the connection is refused at once. StartServer is not
    // called in this test.
    const int nPort = FreeLoopbackPort();
    CRunResult result = Ferry({"import", "http://127.0.0.1:" + std::to_string(nPort) + "/anna/",
                               "--netrc-file", Path("netrc")});
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr.find("does not answer"), std::string::npos) << result.strErr;
    EXPECT_NE(result.strErr.find("127.0.0.1:" + std::to_string(nPort)), std::string::npos);

    // A server that takes the connection and never answers.
    const int nSocket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port is left at 0, so the system picks a free one, and getsockname tells which.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t nLength = sizeof address;
    ASSERT_EQ(bind(nSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The system completes connections to a listening socket by itself, even though accept is
    // never called. ferry can connect and send its request, so it is the wait for an answer that
    // runs out.
    ASSERT_EQ(listen(nSocket, 4), 0);
    ASSERT_EQ(getsockname(nSocket, reinterpret_cast<sockaddr*>(&address), &nLength), 0);
    const std::string strSilent =
        "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/anna/";
    result =
        Ferry({"export", strSilent, "--netrc-file", Path("netrc")}, {{"FERRY_NET_TIMEOUT", "2"}});
    // Closed only after ferry is done; a socket closed earlier would give a refused or broken
    // connection and not silence.
    close(nSocket);
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr.find("nothing came within 2 seconds"), std::string::npos)
        << result.strErr;
}

TEST_F(CCardDavTest, HttpsIsTrustedThroughTheGivenAuthorityOnly) {
    // A certificate authority of the test's own, and the server's certificate for 127.0.0.1.
    const std::string strCa = Path("ca.pem");
    const std::string strCaKey = Path("ca.key");
    const std::string strKey = Path("server.key");
    const std::string strCsr = Path("server.csr");
    const std::string strCert = Path("server.pem");
    // Clients check an IP address against the alternative names of a certificate, so the address
    // has to stand there and not only in the subject.
    WriteFile("ext.cnf", "subjectAltName = IP:127.0.0.1\nbasicConstraints = CA:FALSE\n");
    // -x509 makes a self-signed certificate, and -nodes leaves the key without a passphrase, so
    // that nothing stops to ask for one.
    ASSERT_EQ(RunTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                       strCaKey, "-out", strCa, "-days", "2", "-subj", "/CN=Ferry Test CA"}),
              0);
    ASSERT_EQ(RunTool({"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", strKey, "-out",
                       strCsr, "-subj", "/CN=127.0.0.1"}),
              0);
    // The extensions are given at signing, because openssl does not take them over from the
    // request unless told to.
    ASSERT_EQ(
        RunTool({"openssl", "x509", "-req", "-in", strCsr, "-CA", strCa, "-CAkey", strCaKey,
                 "-CAcreateserial", "-out", strCert, "-days", "2", "-extfile", Path("ext.cnf")}),
        0);
    StartServer(strCert, strKey);
    // Makes sure that the test really runs over TLS; over plain HTTP the checks below would mean
    // nothing.
    ASSERT_EQ(BookUrl().rfind("https://", 0), 0u);

    CRunResult result = Ferry({"import", BookUrl(), "--netrc-file", Path("netrc")});
    EXPECT_EQ(result.nStatus, 1);
    EXPECT_NE(result.strErr.find("certificate of 127.0.0.1 cannot be trusted"), std::string::npos)
        << result.strErr;
    EXPECT_FALSE(Exists(Db()) && !LastNames().empty());

    // Only --ca-file differs from the refused run, so the success is due to the given authority.
    result = Ferry({"import", BookUrl(), "--netrc-file", Path("netrc"), "--ca-file", strCa});
    ASSERT_EQ(result.nStatus, 0) << result.strErr;
    EXPECT_EQ(LastNames().size(), 3u);
}

}  // namespace
