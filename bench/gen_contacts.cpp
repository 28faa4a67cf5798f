// gen_contacts: writes a deterministic comma-separated contact file for the
// benchmarks.
//
//   gen_contacts OUTPUT (--records N | --bytes N) [--seed N]
//
// Every line is one contact of 24 columns in the address table's order, ended
// by CR LF. Half the records quote every field, as the module's own export
// does; the others quote only where a field needs it, as spreadsheets do.
// The texts hold what real address books hold: commas and doubled quotes in
// quoted fields, addresses and notes over several lines, empty fields, the odd
// leading space or control byte, and names with letters of the ANSI code page
// (Windows-1252 bytes). Every line has exactly 24 fields, so every tool reads
// the same records. The same seed and size give the same bytes on every
// machine. With --bytes the file ends at the first line end at or past N.
//
// Exit status 0 on success, 1 when the file cannot be written, 2 for a wrong
// command line.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kColumns = 24;

// splitmix64: small, fast, and the same on every platform.
class CRandom {
public:
    explicit CRandom(uint64_t nSeed) : m_nState(nSeed) {}
    uint64_t Next() {
        uint64_t z = (m_nState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    // True with a chance of nPercent in a hundred.
    bool Chance(int nPercent) { return Below(100) < nPercent; }
    template <size_t N>
    const char* Pick(const char* const (&rgpsz)[N]) {
        return rgpsz[Below(static_cast<int>(N))];
    }

private:
    uint64_t m_nState;
};

// Surnames and given names; the \x escapes are Windows-1252 letters.
const char* const s_rgszLast[] = {
    "Smith",        "Johnson",   "Williams",      "Brown",       "Jones",     "Garc\355a",
    "Miller",       "Davis",     "Rodr\xEDguez",  "Mart\xEDnez", "M\xFCller", "Schr\366der",
    "Nu\361ez",     "O'Brien",   "\xD8stergaard", "Lef\xE8vre",  "Dupont",    "Nguyen",
    "Kowalski",     "Andersson", "J\xF8rgensen",  "Wei\xDF",     "Fischer",   "Rossi",
    "van der Berg", "MacDonald", "Gonz\xE1lez",   "Ch\xE2teau",  "Sm\xEDt",   "\xC5kesson",
    "Bianchi",      "Kim",       "Tanaka",        "Lindqvist",   "Moreau",    "Novak",
};
const char* const s_rgszFirst[] = {
    "James", "Mary",        "Robert",   "Patricia",    "John",     "Jennifer", "Michael",
    "Linda", "Fran\xE7ois", "Jos\xE9",  "Ren\351e",    "Zo\xEB",   "S\xF8ren", "J\xFCrgen",
    "Ana",   "Bj\xF6rk",    "Chlo\xE9", "No\xEBl",     "Ingrid",   "Yusuf",    "Priya",
    "Elena", "Tom\xE1\x9A", "Marta",    "Luk\xE1\x9A", "\xC9mile", "Olga",     "Pierre",
};
const char* const s_rgszTitle[] = {
    "Sales Manager",  "Engineer",        "Director",    "Dr",  "Accountant",
    "Sales \"lead\"", "Head of Support", "VP, Finance", "CEO", "Consultant",
};
const char* const s_rgszCompany[] = {
    "Acme Corp",
    "Widgets, Inc.",
    "Globex",
    "Initech",
    "Umbrella Holdings",
    "Stark & Sons",
    "Caf\xE9 Bleu",
    "M\xFCller GmbH",
    "Smith, Jones & Co.",
    "The \"Best\" Bakery",
    "Northwind Traders",
    "Contoso Ltd",
};
const char* const s_rgszStreet[] = {
    "Church Road",    "High Street",    "Main Street", "Station Road", "Park Avenue",
    "Rue de la Paix", "Hauptstra\337e", "Calle Mayor", "Elm Street",   "Oak Lane",
};
const char* const s_rgszCity[] = {
    "Springfield", "London",       "Paris",     "M\xFCnchen",  "Madrid", "Portland",
    "Austin",      "K\370benhavn", "Z\xFCrich", "Montr\351al", "Sydney", "Toronto",
};
const char* const s_rgszState[] = {"OR", "TX", "CA", "NY", "BY", "QC", "NSW", "ON", ""};
const char* const s_rgszCountry[] = {"USA",     "UK",      "France", "Germany",  "Espa\361a",
                                     "Danmark", "Schweiz", "Canada", "Australia"};
const char* const s_rgszCategory[] = {"", "", "Business", "Personal", "QuickList", "Unfiled"};
const char* const s_rgszNote[] = {
    "Met at the trade fair.",
    "Call back in May, after the launch.",
    "Prefers e-mail; never call before 10.",
    "Says the \"new\" office is on the third floor.",
    "Birthday: 12 March",
    "Owes us two books, a lamp and the ladder.",
    "Spouse: Anna. Children: Tom, Lea.",
    "Gate code 4711, then ring twice.",
    "Sent the quote on Tuesday; waiting for the PO.",
    "Likes caf\xE9 au lait and cr\xE8me br\xFBl\351e.",
};

std::string Digits(CRandom& rng, int nCount) {
    std::string str;
    for (int i = 0; i < nCount; ++i) {
        str += static_cast<char>('0' + rng.Below(10));
    }
    return str;
}

std::string Phone(CRandom& rng) {
    switch (rng.Below(3)) {
        case 0:
            return "+1 555 " + Digits(rng, 3) + " " + Digits(rng, 4);
        case 1:
            return "(0" + Digits(rng, 2) + ") " + Digits(rng, 3) + "-" + Digits(rng, 4);
        default:
            return "+44 20 " + Digits(rng, 4) + " " + Digits(rng, 4);
    }
}

std::string LowerAscii(const char* psz) {
    std::string str;
    for (; *psz != '\0'; ++psz) {
        unsigned char ch = static_cast<unsigned char>(*psz);
        if (ch >= 'A' && ch <= 'Z') {
            str += static_cast<char>(ch + ('a' - 'A'));
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) {
            str += static_cast<char>(ch);
        }
    }
    return str;
}

std::string Note(CRandom& rng) {
    std::string str;
    int nLines = 1 + rng.Below(4);
    if (rng.Chance(2)) {
        nLines = 20 + rng.Below(40);  // the occasional long history
    }
    for (int i = 0; i < nLines; ++i) {
        if (i > 0) {
            str += "\r\n";
        }
        str += rng.Pick(s_rgszNote);
    }
    return str;
}

// The 24 texts of one contact, in the address table's column order.
void MakeContact(CRandom& rng, long long nRecord, std::string (&rgstr)[kColumns]) {
    for (std::string& str : rgstr) {
        str.clear();
    }
    const char* pszLast = rng.Pick(s_rgszLast);
    const char* pszFirst = rng.Pick(s_rgszFirst);
    rgstr[0] = pszLast;
    if (rng.Chance(3)) {
        rgstr[1] = LowerAscii(pszLast);  // a reading, rarely given
    }
    rgstr[2] = pszFirst;
    if (rng.Chance(3)) {
        rgstr[3] = LowerAscii(pszFirst);
    }
    if (rng.Chance(50)) {
        rgstr[4] = rng.Pick(s_rgszTitle);
    }
    if (rng.Chance(60)) {
        rgstr[5] = rng.Pick(s_rgszCompany);
    }
    if (rng.Chance(2)) {
        rgstr[6] = "reading";
    }
    if (rng.Chance(80)) {
        rgstr[7] = Phone(rng);
    }
    if (rng.Chance(50)) {
        rgstr[8] = Phone(rng);
    }
    if (rng.Chance(20)) {
        rgstr[9] = Phone(rng);
    }
    if (rng.Chance(70)) {
        rgstr[10] = LowerAscii(pszFirst) + "." + LowerAscii(pszLast) +
                    std::to_string(nRecord % 1000) + "@example.com";
    }
    if (rng.Chance(60)) {
        rgstr[11] = Phone(rng);
    }
    if (rng.Chance(70)) {
        std::string strStreet = std::to_string(1 + rng.Below(300)) + " " + rng.Pick(s_rgszStreet);
        if (rng.Chance(15)) {
            strStreet = "Apt " + std::to_string(1 + rng.Below(40)) + "\r\n" + strStreet;
        }
        rgstr[12] = strStreet;
        rgstr[13] = rng.Pick(s_rgszCity);
        rgstr[14] = rng.Pick(s_rgszState);
        rgstr[15] = Digits(rng, 5);
        rgstr[16] = rng.Pick(s_rgszCountry);
    }
    if (rng.Chance(20)) {
        rgstr[17] = "Account " + Digits(rng, 6);
    }
    if (rng.Chance(10)) {
        rgstr[18] = "Spouse: " + std::string(rng.Pick(s_rgszFirst));
    }
    if (rng.Chance(5)) {
        rgstr[19] = "Ref \"" + Digits(rng, 3) + "\"";
    }
    if (rng.Chance(5)) {
        rgstr[20] = "x";
    }
    if (rng.Chance(40)) {
        rgstr[21] = Note(rng);
    }
    rgstr[22] = rng.Chance(10) ? "1" : "0";
    rgstr[23] = rng.Pick(s_rgszCategory);

    // Now and then a byte that import drops (1, 8) or keeps (27), and a stray
    // leading space, as files from old systems carry.
    if (rng.Chance(2)) {
        static const char s_rgchControl[] = {'\x01', '\x08', '\x1B'};
        std::string& str = rgstr[rng.Below(kColumns)];
        const size_t nAt =
            str.empty() ? 0 : static_cast<size_t>(rng.Below(static_cast<int>(str.size())));
        str = str.substr(0, nAt) + s_rgchControl[rng.Below(3)] + str.substr(nAt);
    }
    if (rng.Chance(3)) {
        std::string& str = rgstr[rng.Below(kColumns)];
        if (!str.empty()) {
            str = " " + str;
        }
    }
}

bool NeedsQuotes(const std::string& str) {
    return str.find_first_of(",\"\r\n") != std::string::npos || (!str.empty() && str[0] == ' ');
}

void AppendField(std::string& strLine, const std::string& str, bool bQuoteAll) {
    // An unquoted leading space stays unquoted here: readers differ on it, and
    // that is the case it stands for.
    const bool bLeadingSpace =
        !str.empty() && str[0] == ' ' && str.find_first_of(",\"\r\n") == std::string::npos;
    if (!(bQuoteAll || NeedsQuotes(str)) || (bLeadingSpace && !bQuoteAll)) {
        strLine += str;
        return;
    }
    strLine += '"';
    for (char ch : str) {
        if (ch == '"') {
            strLine += '"';
        }
        strLine += ch;
    }
    strLine += '"';
}

int Usage() {
    std::fprintf(stderr, "usage: gen_contacts OUTPUT (--records N | --bytes N) [--seed N]\n");
    return 2;
}

bool ParseCount(const char* psz, long long* pnValue) {
    char* pszEnd = nullptr;
    errno = 0;
    long long n = std::strtoll(psz, &pszEnd, 10);
    if (errno != 0 || pszEnd == psz || *pszEnd != '\0' || n < 0) {
        return false;
    }
    *pnValue = n;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* pszOutput = nullptr;
    long long nRecords = -1;
    long long nBytes = -1;
    long long nSeed = 1;
    for (int i = 1; i < argc; ++i) {
        const bool bHasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--records") == 0 && bHasValue) {
            if (!ParseCount(argv[++i], &nRecords)) {
                return Usage();
            }
        } else if (std::strcmp(argv[i], "--bytes") == 0 && bHasValue) {
            if (!ParseCount(argv[++i], &nBytes)) {
                return Usage();
            }
        } else if (std::strcmp(argv[i], "--seed") == 0 && bHasValue) {
            if (!ParseCount(argv[++i], &nSeed)) {
                return Usage();
            }
        } else if (argv[i][0] != '-' && pszOutput == nullptr) {
            pszOutput = argv[i];
        } else {
            return Usage();
        }
    }
    if (pszOutput == nullptr || (nRecords < 0) == (nBytes < 0)) {
        return Usage();
    }

    FILE* pFile = std::fopen(pszOutput, "wb");
    if (pFile == nullptr) {
        std::fprintf(stderr, "gen_contacts: cannot write %s: %s\n", pszOutput,
                     std::strerror(errno));
        return 1;
    }
    CRandom rng(static_cast<uint64_t>(nSeed));
    std::string rgstr[kColumns];
    std::string strLine;
    long long nWritten = 0;
    long long nRecord = 0;
    while (nRecords >= 0 ? nRecord < nRecords : nWritten < nBytes) {
        MakeContact(rng, nRecord, rgstr);
        const bool bQuoteAll = rng.Chance(50);
        strLine.clear();
        for (int nColumn = 0; nColumn < kColumns; ++nColumn) {
            if (nColumn > 0) {
                strLine += ',';
            }
            AppendField(strLine, rgstr[nColumn], bQuoteAll);
        }
        strLine += "\r\n";
        if (std::fwrite(strLine.data(), 1, strLine.size(), pFile) != strLine.size()) {
            break;
        }
        nWritten += static_cast<long long>(strLine.size());
        ++nRecord;
    }
    bool bFailed = std::ferror(pFile) != 0;
    if (std::fclose(pFile) != 0) {
        bFailed = true;
    }
    if (bFailed) {
        std::fprintf(stderr, "gen_contacts: cannot write %s: %s\n", pszOutput,
                     std::strerror(errno));
        return 1;
    }
    std::printf("%s: %lld records, %lld bytes\n", pszOutput, nRecord, nWritten);
    return 0;
}
