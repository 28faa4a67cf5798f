/*
 * Feeds whole vCard inputs to the reader and compares the contacts, the wording of the issues and
 * the card counts with exact expectations. Most tests turn contacts into text with DescribeAll, so
 * that one comparison covers many fields; the raw-card test looks at parsed properties instead.
 * The tables are shared: the corpus files are read from disk and again from memory, and the bad
 * properties and bad cards run in the default mode, where reading goes on, and again in strict
 * mode, where the first problem ends it. A known good card placed after a bad one shows whether
 * the reader found its way back.
 */
#include "vcard/VCardReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tests/vcard/VCardTestSupport.h"

namespace {

using vcardtest::DescribeAll;

// What one read gave, copied out because the reader that holds the issues and counts is local to
// Read. nCards counts the skipped cards as well, so contacts and nSkipped together should add up
// to it.
struct CReadResult {
    int nResult;
    std::vector<std::string> contacts;
    std::vector<std::string> issues;
    size_t nCards;
    size_t nSkipped;
};

// Reads the input from memory with a new reader, so the issues and counts belong to this input
// alone. Tests that need more than the message of an issue, such as its card number, work with a
// reader of their own.
CReadResult Read(const std::string& strInput, bool bStrict = false) {
    CVCardReadOptions options;
    options.m_bStrict = bStrict;
    CVCardReader reader(options);
    std::vector<CVCardContact> contacts;
    CReadResult result;
    result.nResult = reader.ReadBuffer(strInput.data(), strInput.size(), contacts);
    result.contacts = DescribeAll(contacts);
    for (const CVCardIssue& issue : reader.GetIssues()) {
        result.issues.push_back(issue.m_strMessage);
    }
    result.nCards = reader.GetCardCount();
    result.nSkipped = reader.GetSkippedCount();
    return result;
}

// The files of tests/data/vcard, each in the shape one kind of program
// writes, and the contacts each must give, field by field.
struct CFileCase {
    // Name within the data folder; DataPath makes the full path from it.
    const char* pszFile;
    // One string for each contact, in file order, with each field on a line of its own. A line
    // break inside a value is written as a backslash and an n, so it cannot be mistaken for the
    // end of a field. In a name, " | " stands between the last and the first name.
    std::vector<std::string> contacts;
    // The full messages in the order the reader reports them; an empty list means the file must
    // read without any.
    std::vector<std::string> issues;
};

// A contact has one postal address, so the second ADR of a card shows up as an "extra: Address"
// line. Encoded pictures are measured in bytes after decoding, a 4.0 data: URI in characters as it
// stands. In cut-and-empty-30.vcf the first three cards give two issues each, one for the lacking
// END and one for being empty; the fourth gives one, the fifth none and the sixth one, which makes
// the eight listed.
const CFileCase kFiles[] = {
    {"phone-export-21.vcf",
     {"name: Müller | Jürgen\n"
      "mobile: +49 170 5550100\n"
      "home: +49 30 5550101\n"
      "fax: +49 30 5550102\n"
      "email: juergen@example.org\n"
      "note: Erste Zeile\\nZweite Zeile mit ä und einem sehr langen Text, der weitergeht\n"
      "extra: Photo (jpeg): 160 bytes of data\n"
      "extra: X-ANDROID-CUSTOM: vnd.android.cursor.item/nickname;Jogi;1;;;;;;;;;;;;;\n",
      "name: Grün | Renée\n"
      "other: 555 0199\n"
      "pager: 555 0198\n"
      "category: Family\n"
      "category: Friends\n",
      // The last card has no END: the end of the file ends it, said so.
      "name: Lee | Pat\n"
      "other: 555 0177\n"},
     {"Card 3 (line 24): the card has no END:VCARD; it is read to the end of the file."}},
    {"web-export-30.vcf",
     {"name: Lovelace | Ada\n"
      "title: Programmer\n"
      "company: Analytical Engines, Ltd.\n"
      "email: ada@example.com\n"
      "email: ada.work@example.com\n"
      "mobile: +44 7700 900123\n"
      "work: +44 20 7946 0018\n"
      "pager: +44 20 7946 0999\n"
      "adr: 12 St James's Square | London |  | SW1Y 4JH | United Kingdom\n"
      "note: First programmer.\\nWrote the notes on the engine; see also Babbage. This note is "
      "folded over two lines.\n"
      "category: myContacts\n"
      "category: Friends\n"
      "birthday: 1815-12-10\n"
      "website: https://example.com/ada\n"
      "extra: Address (work): Floor 2, 1 Engine Row, Marylebone, UK\n",
      // A company's card: FN repeats ORG and names no person.
      "company: Example Widgets\n"
      "main: +1 555 0100\n"
      "fax: +1 555 0101\n"
      "private\n"},
     {}},
    {"desktop-mail-21.vcf",
     {"name: Dupré | François\n"
      "title: Account Manager\n"
      "company: Contoso\n"
      "work: (425) 555-0150\n"
      "home: (425) 555-0151\n"
      "mobile: (425) 555-0152\n"
      "fax: (425) 555-0153\n"
      "email: francois@example.com\n"
      "adr: One Contoso Way\\nSuite 500 | Redmond | WA | 98052 | United States of America\n"
      "website: http://www.example.com/\n"
      "extra: Department: Sales\n"
      "extra: Address (home): 4 Elm Street, Bellevue, WA, 98004, United States of America\n"},
     {}},
    {"contacts-40.vcf",
     {"name: Hopper | Grace Brewster\n"
      "work: +1-555-555-0123\n"
      "mobile: +1-555-555-0124\n"
      "email: grace@example.net\n"
      "adr: 1 Navy Yard | Washington | DC | 20374 | USA\n"
      "note: COBOL, compilers, and the first bug.\n"
      "category: Navy\n"
      "category: Computing\n"
      "custom1: Born, place = New York\n"
      "custom3: Rank\\n(retired) = Rear Admiral\n"
      "extra: Name prefix: Rear Admiral\n"
      "extra: Address (home): Arlington, VA, USA\n"
      "extra: Gender: F\n"
      "extra: Photo: embedded image/png data, 118 characters\n"},
     {}},
    // CR CR LF line ends, as two versions of one phone system write them.
    {"ios-crcrlf-30.vcf",
     {"name: Okafor | Chidi\n"
      "company: Harbour Bakery\n"
      "mobile: +1 555 0101\n"
      "home: +1 555 0102\n"
      "email: chidi@example.org\n"
      "adr: 12 Quay Street | Port Amble |  | PA1 2BC | United Kingdom\n"
      "note: Prefers mornings. Bakes bread for the street party every summer and brings the "
      "big oven.\n"
      "birthday: 1984-07-02\n"},
     {}},
    // Lone CR line ends (an old Macintosh address book).
    {"mac-cr-21.vcf",
     {"name: Lindqvist | Maja\n"
      "work: 555 0110\n"
      "fax: 555 0111\n"
      "email: maja@example.se\n"},
     {}},
    // CR LF lines with a lone CR inside two values: a line break there.
    {"crlf-bare-cr-30.vcf",
     {"name: Varga | Ilona\n"
      "work: 555 0120\n"
      "adr: Unit 4\\nMill Yard | Eastwick |  | EW4 5QR | \n"
      "note: first line\\nsecond line\n"},
     {}},
    // A phone's 2.1: an ADR continued after a trailing backslash, a note
    // after a quoted-printable soft break.
    {"phone-continued-21.vcf",
     {"name: Haddad | Rami\n"
      "mobile: +961 3 555 012\n"
      "adr: Cedar Court 7\\nFlat 2 | Byblos |  | 1401 | Lebanon\n"
      "note: Met at the conference in Beirut, talked about bees and\\nhoney.\n"},
     {}},
    // UTF-16 in both byte orders, with and without a byte-order mark.
    {"utf16le-bom-30.vcf",
     {"name: Ström | Åsa\n"
      "company: Nordljus AB\n"
      "home: +46 8 555 0130\n"
      "email: asa@example.se\n"},
     {}},
    {"utf16le-30.vcf",
     {"name: Ström | Åsa\n"
      "company: Nordljus AB\n"
      "home: +46 8 555 0130\n"
      "email: asa@example.se\n"},
     {}},
    {"utf16be-bom-30.vcf",
     {"name: Ström | Åsa\n"
      "company: Nordljus AB\n"
      "home: +46 8 555 0130\n"
      "email: asa@example.se\n"},
     {}},
    {"utf16be-30.vcf",
     {"name: Ström | Åsa\n"
      "company: Nordljus AB\n"
      "home: +46 8 555 0130\n"
      "email: asa@example.se\n"},
     {}},
    // A photo as a 4.0 data: URI, as a data: URI after ENCODING=b, and as
    // base64 without ENCODING: never its bytes in the note.
    {"photos-30-40.vcf",
     {"name: Mbeki | Thandi\n"
      "mobile: +27-21-555-0140\n"
      "note: after the photo\n"
      "extra: Photo: embedded image/jpeg data, 107 characters\n",
      "name: Novak | Petr\n"
      "work: +420 555 0141\n"
      "note: after the photo\n"
      "extra: Photo (jpeg): 62 bytes of data\n",
      "name: Quispe | Rosa\n"
      "email: rosa@example.pe\n"
      "note: after the photo\n"
      "extra: Photo (jpeg): 62 bytes of data\n"},
     {}},
    // Escapes that two services write, and an ORG said to be UTF-8 that is
    // not (read as windows-1252).
    {"escapes-and-bad-org.vcf",
     {"name: O'Hara | Niamh\n"
      "title: \"Head\" of sales\n"
      "work: +353 1 555 0150\n"
      "website: https://example.ie/niamh\n",
      "name: Brandt | Jonas\n"
      "company: Müller & Söhne\n"
      "work: +49 40 555 0151\n"
      "email: jonas@example.de\n"},
     {}},
    // A desktop mail program's 2.1: EMAIL;PREF on every card.
    {"pref-email-21.vcf",
     {"name: Kowalski | Marta\n"
      "title: Planner\n"
      "company: Wisla Logistics\n"
      "work: +48 22 555 0160\n"
      "mobile: +48 600 555 016\n"
      "email: marta@example.pl\n"
      "email: m.kowalski@example.com\n"
      "birthday: 19790315\n"
      "website: http://example.pl/\n"
      "extra: Nickname: Madzia\n",
      "name: Fontaine | Luc\n"
      "email: luc.other@example.fr\n"
      "email: luc@example.fr\n"},
     {}},
    // A phone set to Japanese (SOUND;X-IRMC-N in Shift_JIS) and a server's
    // 4.0 (SORT-AS).
    {"phonetic-21-40.vcf",
     {"name: 山田 | 花子\n"
      "reading: ﾔﾏﾀﾞ | ﾊﾅｺ\n"
      "mobile: 090-5550-0170\n"
      "email: hanako@example.jp\n",
      "name: 佐藤 | 健二\n"
      "reading: Sato | Kenji\n"
      "company: さくら商事\n"
      "company reading: Sakura Shoji\n"
      "work: +81-3-5550-0171\n"},
     {}},
    {"categories-30.vcf",
     {"name: Adeyemi | Tolu\n"
      "mobile: +234 555 0180\n"
      "category: Friends\n"
      "category: VIP\n",
      "name: Castro | Ines\n"
      "work: +351 555 0181\n"
      "category: Business\n"
      "category: Golf\n",
      "name: Ito | Ren\n"
      "email: ren@example.jp\n"
      "category: Friends\n"},
     {}},
    // Three bare BEGIN lines, an empty card, and a file cut inside a card.
    {"cut-and-empty-30.vcf",
     {"name: Whole | Wanda\n"
      "other: 555 0190\n",
      "name: Cut | Carl\n"
      "other: 555 01\n"},
     {"Card 1 (line 1): the card has no END:VCARD; it is read up to the BEGIN:VCARD on line 2.",
      "Card 1 (line 1): the card is empty; it is skipped.",
      "Card 2 (line 2): the card has no END:VCARD; it is read up to the BEGIN:VCARD on line 3.",
      "Card 2 (line 2): the card is empty; it is skipped.",
      "Card 3 (line 3): the card has no END:VCARD; it is read up to the BEGIN:VCARD on line 4.",
      "Card 3 (line 3): the card is empty; it is skipped.",
      "Card 4 (line 4): the card is empty; it is skipped.",
      "Card 6 (line 12): the card has no END:VCARD; it is read to the end of the file."}},
};

TEST(VCardReaderTest, EachCorpusFileGivesItsContacts) {
    for (const CFileCase& file : kFiles) {
        SCOPED_TRACE(file.pszFile);
        CVCardReader reader;
        std::vector<CVCardContact> contacts;
        // ASSERT leaves the whole test, so the files after one that cannot be read are not checked
        // in that run.
        ASSERT_EQ(VCardOK, reader.ReadFile(vcardtest::DataPath(file.pszFile).c_str(), contacts));
        EXPECT_EQ(file.contacts, DescribeAll(contacts));
        std::vector<std::string> issues;
        for (const CVCardIssue& issue : reader.GetIssues()) {
            issues.push_back(issue.m_strMessage);
        }
        EXPECT_EQ(file.issues, issues);
        // Each card either gives a contact or is counted as skipped. For cut-and-empty-30.vcf that
        // is 2 contacts + 4 skipped = 6 cards.
        EXPECT_EQ(file.contacts.size() + reader.GetSkippedCount(), reader.GetCardCount());
    }
}

TEST(VCardReaderTest, FileAndBufferReadTheSame) {
    for (const CFileCase& file : kFiles) {
        // The bytes go to ReadBuffer unchanged, so line ends and UTF-16 files are detected from
        // memory as well. Only the contacts are compared here; the issues are checked in the test
        // above.
        std::string strBytes = vcardtest::ReadBytes(vcardtest::DataPath(file.pszFile));
        EXPECT_EQ(file.contacts, Read(strBytes).contacts) << file.pszFile;
    }
}

// Small inputs, one shape of the format each.
struct CCase {
    const char* pszName;
    // A row may hold several cards, which then need as many strings in contacts.
    std::string strInput;
    std::vector<std::string> contacts;
};

// Among phone types the kind of device wins over the place: WORK with CELL is mobile, home with
// fax is fax, and voice alone says nothing, so it is "other". In the soft-break row "b=", "=3Dc="
// and " d" join to "b=c d": the blank before d stays, since after a soft break it is text and not
// a fold mark. For the unlabelled base64 photo, 20 characters with two = give 15 - 2 = 13 bytes.
// Cards with only a note or a category are kept here because nothing in them was left out;
// kBadCases shows the other side.
const CCase kCases[] = {
    {"lf line ends", "BEGIN:VCARD\nVERSION:3.0\nN:Doe;Jo\nEND:VCARD\n", {"name: Doe | Jo\n"}},
    {"lone cr line ends", "BEGIN:VCARD\rVERSION:3.0\rN:Doe;Jo\rEND:VCARD\r", {"name: Doe | Jo\n"}},
    {"fold with a tab",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Do\r\n\te;Jo\r\nEND:VCARD\r\n",
     {"name: Doe | Jo\n"}},
    {"fold keeps the blank after the first",
     "BEGIN:VCARD\nVERSION:3.0\nNOTE:one\n  two\nEND:VCARD\n",
     {"note: one two\n"}},
    {"lower-case markers and names",
     "begin:vcard\nversion:3.0\nn:Doe;Jo\nend:vcard  \n",
     {"name: Doe | Jo\n"}},
    {"byte-order mark",
     "\xEF\xBB\xBF"
     "BEGIN:VCARD\nVERSION:3.0\nN:Doe;Jo\nEND:VCARD\n",
     {"name: Doe | Jo\n"}},
    {"groups are read past",
     "BEGIN:VCARD\nVERSION:3.0\nA.N:Doe;Jo\nitem-2.TEL:1\nEND:VCARD\n",
     {"name: Doe | Jo\nother: 1\n"}},
    {"phone kinds, every way of writing them",
     "BEGIN:VCARD\nVERSION:3.0\nTEL;CELL:1\nTEL;TYPE=cell:2\nTEL;TYPE=work,voice:3\n"
     "TEL;TYPE=home;TYPE=fax:4\nTEL;type=\"work,pager\":5\nTEL;TYPE=x-main:6\nTEL;VOICE:7\n"
     "TEL;WORK;CELL:8\nEMAIL;TYPE=work:a@b\nEND:VCARD\n",
     {"mobile: 1\nmobile: 2\nwork: 3\nfax: 4\npager: 5\nmain: 6\nother: 7\nmobile: 8\n"
      "email: a@b\n"}},
    {"quoted-printable soft breaks and CR LF in the text",
     "BEGIN:VCARD\nVERSION:2.1\nNOTE;QUOTED-PRINTABLE:a=0D=0Ab=\n=3Dc=\n d\nEND:VCARD\n",
     {"note: a\\nb=c d\n"}},
    {"base64 text with a character set",
     "BEGIN:VCARD\nVERSION:2.1\nN;ENCODING=BASE64;CHARSET=UTF-8:TcO8bGxlcjtBbm4=\nEND:VCARD\n",
     {"name: Müller | Ann\n"}},
    {"a double-byte character set",
     "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=8E=52=93=63;=91=BE="
     "98=59\n"
     "END:VCARD\n",
     {"name: 山田 | 太郎\n"}},
    {"escapes in structured and single values",
     "BEGIN:VCARD\nVERSION:3.0\nN:O\\;Brien\\\\x;Mary\\, Ann\nNOTE:a\\nb\\Nc\\\\d\\,e\\;f\\:g\\qh\n"
     "END:VCARD\n",
     {"name: O;Brien\\x | Mary, Ann\nnote: a\\nb\\nc\\d,e;f:g\\qh\n"}},
    {"2.1 keeps other backslashes as text",
     "BEGIN:VCARD\nVERSION:2.1\nN:A\\;B;C\nNOTE:C:\\new\\\\x\nEND:VCARD\n",
     {"name: A;B | C\nnote: C:\\new\\x\n"}},
    {"3.0 lists in components are joined back with commas",
     "BEGIN:VCARD\nVERSION:3.0\nN:Ng,Lee;Al;Bo,Cy;;\nADR:;;1 Main St,Apt 2;Oslo;;;\nEND:VCARD\n",
     {"name: Ng,Lee | Al Bo,Cy\nadr: 1 Main St,Apt 2 | Oslo |  |  | \n"}},
    {"street, extended address and post-office box on lines of their own",
     "BEGIN:VCARD\nVERSION:3.0\nADR:PO Box 7;Flat 3;9 Hill Rd;Leeds;;LS1;UK\nEND:VCARD\n",
     {"adr: 9 Hill Rd\\nFlat 3\\nPO Box 7 | Leeds |  | LS1 | UK\n"}},
    {"FN alone: the last word is the last name",
     "BEGIN:VCARD\nVERSION:3.0\nFN:John Ronald  Smith\nEND:VCARD\n",
     {"name: Smith | John Ronald\n"}},
    {"FN alone in the Last, First form",
     "BEGIN:VCARD\nVERSION:3.0\nFN:Smith , John\nEND:VCARD\n",
     {"name: Smith | John\n"}},
    {"FN alone, one word",
     "BEGIN:VCARD\nVERSION:3.0\nN:;;;;\nFN:Madonna\nEND:VCARD\n",
     {"name: Madonna | \n"}},
    {"an empty N does not hide FN",
     "BEGIN:VCARD\nVERSION:3.0\nN:;;;;\nFN:Jo Doe\nEND:VCARD\n",
     {"name: Doe | Jo\n"}},
    {"N wins over FN",
     "BEGIN:VCARD\nVERSION:3.0\nFN:Dr. Jo Doe\nN:Doe;Jo;;Dr.;PhD\nEND:VCARD\n",
     {"name: Doe | Jo\nextra: Name prefix: Dr.\nextra: Name suffix: PhD\n"}},
    {"private classes", "BEGIN:VCARD\nVERSION:3.0\nCLASS:private\nEND:VCARD\n", {"private\n"}},
    {"a public class",
     "BEGIN:VCARD\nVERSION:3.0\nN:A;B\nCLASS:PUBLIC\nEND:VCARD\n",
     {"name: A | B\n"}},
    {"categories trimmed, repeated and empty ones left out",
     "BEGIN:VCARD\nVERSION:3.0\nCATEGORIES:Work, Friends,,Work\nCATEGORIES:Golf\\,Tennis\n"
     "END:VCARD\n",
     {"category: Work\ncategory: Friends\ncategory: Golf,Tennis\n"}},
    {"several notes",
     "BEGIN:VCARD\nVERSION:3.0\nNOTE:one\nNOTE:\nNOTE:two\nEND:VCARD\n",
     {"note: one\\ntwo\n"}},
    {"blank lines in and between cards",
     "\n\nBEGIN:VCARD\n\nN:A;B\n\nEND:VCARD\n\n\nBEGIN:VCARD\nN:C;D\nEND:VCARD",
     {"name: A | B\n", "name: C | D\n"}},
    {"no version: read as 3.0", "BEGIN:VCARD\nNOTE:a\\nb\nEND:VCARD\n", {"note: a\\nb\n"}},
    {"the ferry custom fields and their labels",
     "BEGIN:VCARD\nVERSION:3.0\nX-FERRY-CUSTOM2;X-LABEL=\"Shoe size; EU\":44\n"
     "X-FERRY-CUSTOM4:no label\nX-FERRY-CUSTOM2;X-LABEL=Again:45\nX-FERRY-CUSTOM5:x\n"
     "END:VCARD\n",
     {"custom2: Shoe size; EU = 44\ncustom4:  = no label\nextra: Again: 45\n"
      "extra: X-FERRY-CUSTOM5: x\n"}},
    {"binary data is only measured",
     "BEGIN:VCARD\nVERSION:3.0\nSOUND;ENCODING=b;TYPE=wav:AAECAw==\nLOGO;VALUE=uri:http://x/l.png\n"
     "END:VCARD\n",
     {"extra: Sound (wav): 4 bytes of data\nextra: Logo: http://x/l.png\n"}},
    {"text said to be UTF-8 that is not is windows-1252",
     "BEGIN:VCARD\nVERSION:2.1\nORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=FCller & S=F6hne\n"
     "END:VCARD\n",
     {"company: Müller & Söhne\n"}},
    {"escapes no version defines are the character",
     "BEGIN:VCARD\nVERSION:3.0\nN:O\\'Hara;\\\"Jo\\\"\nNOTE:a\\:b \\(c\\) \\q\nEND:VCARD\n"
     "BEGIN:VCARD\nVERSION:2.1\nN:O\\'Hara;\\\"Jo\\\"\nNOTE:a\\:b \\(c\\) \\q\nEND:VCARD\n",
     {"name: O'Hara | \"Jo\"\nnote: a:b (c) \\q\n",
      "name: O'Hara | \"Jo\"\nnote: a:b \\(c\\) \\q\n"}},
    {"phonetic names from SOUND;X-IRMC-N, and SORT-AS where they give none",
     "BEGIN:VCARD\nVERSION:2.1\nN:Yamada;Taro\nSOUND;X-IRMC-N:yamada;taro;;;\nEND:VCARD\n"
     "BEGIN:VCARD\nVERSION:4.0\nN;SORT-AS=\"Sato,Kenji\":S;K;;;\nORG;SORT-AS=Sakura:SK\nEND:VCARD\n"
     "BEGIN:VCARD\nVERSION:3.0\nN;SORT-AS=x,y:A;B\nX-PHONETIC-LAST-NAME:ay\nEND:VCARD\n",
     {"name: Yamada | Taro\nreading: yamada | taro\n",
      "name: S | K\nreading: Sato | Kenji\ncompany: SK\ncompany reading: Sakura\n",
      "name: A | B\nreading: ay | \n"}},
    {"BDAY and URL, the first of each",
     "BEGIN:VCARD\nVERSION:3.0\nN:A;B\nBDAY:2001-02-03\nURL;X-FERRY-SLOT=3;X-LABEL=Web:u1\n"
     "URL;TYPE=work:u2\nBDAY:--0203\nEND:VCARD\n",
     {"name: A | B\nbirthday: 2001-02-03\nwebsite: u1 (Web) slot 3\nextra: URL (work): u2\n"
      "extra: Birthday: --0203\n"}},
    {"base64 data without ENCODING is data, a URI is not",
     "BEGIN:VCARD\nVERSION:3.0\nN:A;B\nPHOTO;TYPE=JPEG:/9j/4AAQSkZJRgABAQ==\n"
     "LOGO:http://example.com/logo.png\nX-DATA;TYPE=PNG:iVBORw0KGgoAAAANSUhEUg==\nEND:VCARD\n",
     {"name: A | B\nextra: Photo (jpeg): 13 bytes of data\nextra: Logo: "
      "http://example.com/logo.png\n"
      "extra: X-DATA (png): 16 bytes of data\n"}},
    {"text not in UTF-8 without a character set is windows-1252",
     "BEGIN:VCARD\nVERSION:2.1\nN:M\xFCller;\x80uro\nEND:VCARD\n",
     {"name: Müller | €uro\n"}},
    {"LABEL without an ADR is kept",
     "BEGIN:VCARD\nVERSION:2.1\nLABEL;HOME:1 Elm St\nEND:VCARD\n",
     {"extra: Address label (home): 1 Elm St\n"}},
};

TEST(VCardReaderTest, ReadsEachShapeOfTheFormat) {
    for (const CCase& test : kCases) {
        SCOPED_TRACE(test.pszName);
        CReadResult result = Read(test.strInput);
        EXPECT_EQ(VCardOK, result.nResult);
        EXPECT_EQ(test.contacts, result.contacts);
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(result.issues.empty()) << result.issues.front();
    }
}

// A property that cannot be read is reported with the card's number, its
// line and its name, and left out; the card keeps everything else.
struct CPropertyCase {
    const char* pszName;
    std::string strLine;  // the bad property, on line 3 of its card
    // The whole message. It ends in "the line is left out" where no valid property name could be
    // read, and otherwise names the property.
    std::string strIssue;
    // The default lets the 3.0 rows leave this field off. The tests compare it only with 21; any
    // other value writes VERSION:3.0.
    int nVersion = 30;
};

// Reads without an issue and gives exactly "name: Good | Card". It is four lines long and ends
// with a line break, so another card can follow it directly and line numbers are easy to work out.
const std::string kGoodCard = "BEGIN:VCARD\nVERSION:3.0\nN:Good;Card\nEND:VCARD\n";

// Rows with a NUL byte pass their length, 8 for "NOTE:A\0B" and 11 for the folded one, or the
// string would stop before the byte under test. The KEY row unfolds to "QUJDQ", five characters:
// the last one is left alone with 6 bits, too few for a byte. The row with a lone CR works because
// the card's first line ends in LF, which makes a later CR part of its line.
const CPropertyCase kPropertyCases[] = {
    {"no colon", "GARBAGE",
     "Card 1 (line 3): no colon in the line \"GARBAGE\"; the line is left out."},
    {"unknown encoding", "NOTE;ENCODING=UUENCODE:x",
     "Card 1 (line 3): unknown encoding \"UUENCODE\"; NOTE is left out.", 21},
    {"unknown character set", "NOTE;CHARSET=X-NONE:x",
     "Card 1 (line 3): unknown character set \"X-NONE\"; NOTE is left out.", 21},
    {"a character set that tries to pass converter options", "NOTE;CHARSET=UTF-8//IGNORE:x",
     "Card 1 (line 3): unknown character set \"UTF-8//IGNORE\"; NOTE is left out.", 21},
    {"bytes that are not text in the character set",
     "ORG;CHARSET=US-ASCII;ENCODING=QUOTED-PRINTABLE:=FF=FE",
     "Card 1 (line 3): the value of ORG is not text in US-ASCII; ORG is left out.", 21},
    {"broken quoted-printable", "NOTE;ENCODING=QUOTED-PRINTABLE:a=ZZ",
     "Card 1 (line 3): broken quoted-printable in the value of NOTE; NOTE is left out.", 21},
    {"broken base64", "PHOTO;ENCODING=b:iVBO*w0K",
     "Card 1 (line 3): broken base64 in the value of PHOTO; PHOTO is left out."},
    {"base64 cut to one character", "KEY;ENCODING=b:QUJD\n Q",
     "Card 1 (line 3): broken base64 in the value of KEY; KEY is left out."},
    {"a NUL byte", std::string("NOTE:A\0B", 8),
     "Card 1 (line 3): a NUL byte in the line; NOTE is left out."},
    {"a NUL byte in a folded line", std::string("NOTE:A\n B\0C", 11),
     "Card 1 (line 3): a NUL byte in the line; NOTE is left out."},
    {"a NUL byte from quoted-printable", "NOTE;QUOTED-PRINTABLE:a=00b",
     "Card 1 (line 3): the value of NOTE holds a NUL byte; NOTE is left out.", 21},
    {"a bad property name", "T@L:1",
     "Card 1 (line 3): the property name \"T@L\" is not valid; the line is left out."},
    {"a quote left open", "TEL;TYPE=\"work:1",
     "Card 1 (line 3): a quote in the parameters is not closed; TEL is left out."},
    {"a folded line after a blank one", "\n ORPHAN",
     "Card 1 (line 4): a folded line with no property before it; the line is left out."},
    {"a lone CR in the parameters", "TEL;TYPE=wo\r rk:1",
     "Card 1 (line 3): a carriage return before the value; TEL is left out."},
    {"a bad parameter name", "TEL;TY PE=work:1",
     "Card 1 (line 3): the parameter name \"TY PE\" is not valid; TEL is left out."},
};

TEST(VCardReaderTest, AnUnreadablePropertyIsLeftOutAndTheCardKept) {
    for (const CPropertyCase& test : kPropertyCases) {
        SCOPED_TRACE(test.pszName);
        const std::string strCard = std::string("BEGIN:VCARD\nVERSION:") +
                                    (test.nVersion == 21 ? "2.1" : "3.0") + "\n" + test.strLine +
                                    "\nN:Kept;Card\nTEL:555 0100\nEND:VCARD\n";
        CVCardReader reader;
        std::vector<CVCardContact> contacts;
        const std::string strInput = strCard + kGoodCard;
        EXPECT_EQ(VCardOK, reader.ReadBuffer(strInput.data(), strInput.size(), contacts));
        EXPECT_EQ((std::vector<std::string>{"name: Kept | Card\nother: 555 0100\n",
                                            "name: Good | Card\n"}),
                  DescribeAll(contacts));
        // Exactly one issue: the kept card and the good card must add none. ASSERT also guards the
        // [0] on the next line.
        ASSERT_EQ(1u, reader.GetIssues().size());
        EXPECT_EQ(test.strIssue, reader.GetIssues()[0].m_strMessage);
        // Leaving out a property is counted apart from skipping a card, so the first count stays 0
        // while the second is 1.
        EXPECT_EQ(0u, reader.GetSkippedCount());
        EXPECT_EQ(1u, reader.GetSkippedPropertyCount());
    }
}

// A card goes only when nothing of a person is left, or it was broken as a
// whole; either is said.
struct CBadCase {
    const char* pszName;
    // It must end with a line break, since kGoodCard is added straight after it.
    std::string strCard;  // a whole card, its BEGIN on line 1
    // All messages for the card in order; a property left out is reported before the skipping of
    // the card it leads to.
    std::vector<std::string> issues;
};

const CBadCase kBadCases[] = {
    {"nothing of a person left",
     "BEGIN:VCARD\nVERSION:3.0\nGARBAGE\nNOTE:a note\nEND:VCARD\n",
     {"Card 1 (line 3): no colon in the line \"GARBAGE\"; the line is left out.",
      "Card 1 (line 1): nothing of a person is left (no name, organisation, phone, e-mail or "
      "address); the card is skipped."}},
    {"an empty card",
     "BEGIN:VCARD\nEND:VCARD\n",
     {"Card 1 (line 1): the card is empty; it is skipped."}},
    {"a card of a version and blanks",
     "BEGIN:VCARD\nVERSION:3.0\nN:;;;;\nEMAIL: \nEND:VCARD\n",
     {"Card 1 (line 1): the card is empty; it is skipped."}},
    // Found by the fuzzer: kept, it wrote a card that read back as empty.
    {"an empty phone and a public class",
     "BEGIN:VCARD\nVERSION:3.0\nCLASS:PUBLIC\nTEL:\nEND:VCARD\n",
     {"Card 1 (line 1): the card is empty; it is skipped."}},
    {"a card inside a card",
     "BEGIN:VCARD\nVERSION:2.1\nAGENT:\nBEGIN:VCARD\nN:Inner;Card\nEND:VCARD\nEND:VCARD\n",
     {"Card 1 (line 4): a card inside the card, from line 4 to line 7 (both are skipped)."}},
    {"an unknown version",
     "BEGIN:VCARD\nVERSION:5.0\nN:A;B\nEND:VCARD\n",
     {"Card 1 (line 2): the version is not 2.1, 3.0 or 4.0."}},
};

TEST(VCardReaderTest, ACardWithoutAPersonIsReportedAndSkipped) {
    for (const CBadCase& test : kBadCases) {
        SCOPED_TRACE(test.pszName);
        CReadResult result = Read(test.strCard + kGoodCard);
        EXPECT_EQ(VCardOK, result.nResult);
        // The good card must come through whole, which shows that the reader found the right end
        // of the broken one.
        EXPECT_EQ(std::vector<std::string>{"name: Good | Card\n"}, result.contacts);
        EXPECT_EQ(test.issues, result.issues);
        // The good card is the only one not skipped, whatever the row held.
        EXPECT_EQ(result.nCards, result.nSkipped + 1);
    }
}

TEST(VCardReaderTest, ACardWithoutEndIsReadAndSaidSo) {
    CReadResult result = Read("BEGIN:VCARD\nVERSION:3.0\nN:A;B\nBEGIN:VCARD\nN:C;D\n");
    EXPECT_EQ(VCardOK, result.nResult);
    EXPECT_EQ((std::vector<std::string>{"name: A | B\n", "name: C | D\n"}), result.contacts);
    EXPECT_EQ(
        (std::vector<std::string>{
            "Card 1 (line 1): the card has no END:VCARD; it is read up to the BEGIN:VCARD on line "
            "4.",
            "Card 2 (line 4): the card has no END:VCARD; it is read to the end of the file."}),
        result.issues);
    // A card without END still gives its contact, so it is an issue but not a skip.
    EXPECT_EQ(0u, result.nSkipped);
}

// Strict mode ends at the first problem of any kind, a property, a card
// without END or an empty card included, and returns nothing.
TEST(VCardReaderTest, StrictModeEndsAtTheFirstProblemAndReturnsNothing) {
    // Collects the rows of both tables above as whole cards, so a new row there is tried in strict
    // mode without more work.
    std::vector<std::string> bad;
    for (const CPropertyCase& test : kPropertyCases) {
        // The same frame as in the default-mode test, but without the TEL: the card's content
        // after the bad property does not matter when reading ends there.
        bad.push_back(std::string("BEGIN:VCARD\nVERSION:") + (test.nVersion == 21 ? "2.1" : "3.0") +
                      "\n" + test.strLine + "\nN:Kept;Card\nEND:VCARD\n");
    }
    for (const CBadCase& test : kBadCases) {
        bad.push_back(test.strCard);
    }
    // A card without END gives a contact in the default mode; here the same shape must end the
    // read.
    bad.push_back("BEGIN:VCARD\nVERSION:3.0\nN:No;End\n");
    bad.push_back("BEGIN:VCARD\nVERSION:3.0\nN:No;End\n" + kGoodCard);
    for (const std::string& strCard : bad) {
        SCOPED_TRACE(strCard);
        CVCardReadOptions options;
        options.m_bStrict = true;
        CVCardReader reader(options);
        std::vector<CVCardContact> contacts(1);  // already there: kept, nothing added
        // The good card in front is read before the problem is met, so it shows that contacts
        // already found are held back too. The one behind would add a second contact if reading
        // went on.
        std::string strInput = kGoodCard + strCard + kGoodCard;
        EXPECT_EQ(VCardMalformed, reader.ReadBuffer(strInput.data(), strInput.size(), contacts));
        // Still the one element put in before the call: neither good card was added.
        EXPECT_EQ(1u, contacts.size());
        // One issue even for rows that give two in the default mode, because the read ends before
        // the card as a whole is judged.
        ASSERT_EQ(1u, reader.GetIssues().size());
        // The good card in front is card 1, so the problem must be put down to card 2.
        EXPECT_EQ(2u, reader.GetIssues()[0].m_nCard);
    }
}

// Each case goes just past one limit, or well past it, while staying under the others that could
// strike first, so the message shows which limit was met.
TEST(VCardReaderTest, LimitsLeaveOutThePropertyOrTheCardAndReadingGoesOn) {
    const std::string strBegin = "BEGIN:VCARD\nVERSION:3.0\n";
    struct CLimitCase {
        const char* pszName;
        std::string strCard;
        std::string strIssue;
    };
    // Each folded line adds 74 bytes, so no single line is long, but 140000 of them make 10360000
    // bytes. The limit of 4194304 is passed after about 56700 lines, before the limit of 100000
    // lines can be.
    std::string strFolded = strBegin + "NOTE:";
    for (int i = 0; i < 140000; ++i) {
        strFolded += std::string(74, 'x') + "\n ";
    }
    strFolded += "\nEND:VCARD\n";
    // The reverse of the case above: 100001 folds of one character pass the line limit with a
    // value of only about 100 KB.
    std::string strManyFolds = strBegin + "NOTE:x";
    for (int i = 0; i < 100001; ++i) {
        strManyFolds += "\n y";
    }
    strManyFolds += "\nEND:VCARD\n";
    std::string strMany = strBegin;
    for (int i = 0; i < 10001; ++i) {
        strMany += "TEL:1\n";
    }
    strMany += "END:VCARD\n";
    const CLimitCase cases[] = {
        {"a 10 MB line", strBegin + "NOTE:" + std::string(10 << 20, 'x') + "\nEND:VCARD\n",
         "Card 1 (line 3): a line longer than 4194304 bytes; NOTE is left out."},
        {"a 10 MB folded property", strFolded,
         "Card 1 (line 3): a property longer than 4194304 bytes; NOTE is left out."},
        {"a property over 100,000 lines", strManyFolds,
         "Card 1 (line 3): a property folded over more than 100000 lines; NOTE is left out."},
        {"too many properties", strMany,
         "Card 1 (line 10002): more than 10000 properties in the card."},
    };
    const std::string strNoPerson =
        "Card 1 (line 1): nothing of a person is left (no name, organisation, phone, e-mail or "
        "address); the card is skipped.";
    for (const CLimitCase& test : cases) {
        SCOPED_TRACE(test.pszName);
        CReadResult result = Read(test.strCard + kGoodCard);
        EXPECT_EQ(std::vector<std::string>{"name: Good | Card\n"}, result.contacts);
        std::vector<std::string> issues = {test.strIssue};
        // The wording of the issue decides what else is expected. Where only a property was left
        // out, the card is judged afterwards and gives a second issue; too many properties break
        // the card as a whole, and that one issue is all.
        if (test.strIssue.find("left out") != std::string::npos) {
            issues.push_back(strNoPerson);  // the note was all the card had
        }
        EXPECT_EQ(issues, result.issues);
        // Both ways of losing the card count as one skipped card.
        EXPECT_EQ(1u, result.nSkipped);
    }
    // A card with a person keeps it past a property over the limits.
    CReadResult kept = Read("BEGIN:VCARD\nVERSION:3.0\nN:Big;Photo\nPHOTO;ENCODING=b:" +
                            std::string(5 << 20, 'A') + "\nTEL:1\nEND:VCARD\n");
    // The photo's 5 << 20 = 5242880 characters pass the 4194304 limit, so it goes without even an
    // extra line, while the TEL after it is still read.
    EXPECT_EQ(std::vector<std::string>{"name: Big | Photo\nother: 1\n"}, kept.contacts);
}

TEST(VCardReaderTest, TooManyParametersLeaveThePropertyOut) {
    std::string strParams;
    for (int i = 0; i < 1000; ++i) {
        strParams += ";X-P=1";
    }
    // One value and 1000 more behind commas make 1001, one over the limit for a single parameter.
    std::string strValues = ";TYPE=a";
    for (int i = 0; i < 1000; ++i) {
        strValues += ",a";
    }
    CReadResult result = Read("BEGIN:VCARD\nN:A\nTEL" + strParams + ":1\nEND:VCARD\n" +
                              "BEGIN:VCARD\nN:B\nTEL" + strValues + ":1\nEND:VCARD\n" + kGoodCard);
    // Only TEL goes; the name alone is enough to keep each card.
    EXPECT_EQ((std::vector<std::string>{"name: A | \n", "name: B | \n", "name: Good | Card\n"}),
              result.contacts);
    EXPECT_EQ((std::vector<std::string>{
                  "Card 1 (line 3): more than 1000 parameters; TEL is left out.",
                  "Card 2 (line 7): more than 1000 values in one parameter; TEL is left out."}),
              result.issues);
}

// Values shaped to make many small pieces: each step must stay linear, and
// the pieces few (a split keeps the rest of a value in its last piece).
TEST(VCardReaderTest, HostileValuesAreReadInOnePass) {
    // One card holds all the hostile values at once. Each property stays below 4194304 bytes and
    // the card below 10000 properties, so the limits do not step in and the values are really
    // worked through.
    std::string strCard = "BEGIN:VCARD\nVERSION:3.0\nCATEGORIES:";
    // 300000 entries but only 200000 different ones: the last 100000 repeat c0 to c99999. Finding
    // repeats by comparing with every earlier entry would take billions of steps.
    for (int i = 0; i < 300000; ++i) {
        strCard += "c" + std::to_string(i % 200000) + ",";
    }
    strCard += "\nN:" + std::string(1000000, ';') + "\nADR:;;" + std::string(1000000, ',') + "\n";
    // Each label stands after the phone it belongs to and is tied to it only by the group name.
    // With 4000 pairs, a search through the whole card for each phone would show in the running
    // time.
    for (int i = 0; i < 4000; ++i) {
        std::string strGroup = "g" + std::to_string(i);
        strCard += strGroup + ".TEL:" + std::to_string(i) + "\n" + strGroup + ".X-ABLabel:fax\n";
    }
    // The quotes make the million commas part of one parameter value, so the limit of 1000 values
    // in a parameter is not met.
    strCard += "IMPP;TYPE=\"" + std::string(1000000, ',') + "x\":u\nEND:VCARD\n";
    CVCardReader reader;
    std::vector<CVCardContact> contacts;
    ASSERT_EQ(VCardOK, reader.ReadBuffer(strCard.data(), strCard.size(), contacts));
    // On failure the reader's own issues are printed, since they say why the card was lost.
    ASSERT_EQ(1u, contacts.size()) << reader.FormatIssues();
    const CVCardContact& contact = contacts[0];
    // The repeats are gone, and so is the empty entry after the last comma.
    EXPECT_EQ(200000u, contact.m_categories.size());
    EXPECT_EQ(4000u, contact.m_phones.size());
    // The last phone is the one whose group is found last; its kind comes from the X-ABLabel line,
    // as its TEL has no type.
    EXPECT_EQ(VCardKindFax, contact.m_phones.back().m_nKind);
    // The commas split the street into a list, and joining the list again must give back the same
    // million commas.
    EXPECT_EQ(std::string(1000000, ','), contact.m_address.m_strStreet);
    // Just the name suffix and the IMPP line: the labels were used up by their phones and must not
    // show up here.
    ASSERT_EQ(2u, contact.m_extraLines.size());
    // The split uses up 15 semicolons and leaves the other 999985 together in its last piece.
    // Without such a stop there would be a million pieces.
    EXPECT_EQ("Name suffix: " + std::string(1000000 - 15, ';'), contact.m_extraLines[0]);
    // The same idea with 63 commas used up, which leaves 999937 in the last piece in front of the
    // x.
    EXPECT_EQ("Instant messaging (" + std::string(1000000 - 63, ',') + "x): u",
              contact.m_extraLines[1]);
}

TEST(VCardReaderTest, ACardOverSixteenMegabytesIsSkipped) {
    std::string strCard = "BEGIN:VCARD\nVERSION:3.0\n";
    for (int i = 0; i < 5; ++i) {
        strCard += "NOTE:" + std::string(4000000, 'n') + "\n";
    }
    strCard += "END:VCARD\n";
    CReadResult result = Read(strCard + kGoodCard);
    // The rest of the long card, its END included, must be read past before the good card can
    // start.
    EXPECT_EQ(std::vector<std::string>{"name: Good | Card\n"}, result.contacts);
    EXPECT_EQ(std::vector<std::string>{"Card 1 (line 7): a card longer than 16777216 bytes."},
              result.issues);
}

TEST(VCardReaderTest, TextOutsideCardsIsReportedOncePerStretch) {
    CReadResult result = Read("junk\nmore junk\n" + kGoodCard + "END:VCARD\n" + kGoodCard);
    EXPECT_EQ(VCardOK, result.nResult);
    EXPECT_EQ(2u, result.contacts.size());
    // These messages start with the line alone, as there is no card to number.
    EXPECT_EQ((std::vector<std::string>{"Line 1: text outside a card is left out.",
                                        "Line 7: END:VCARD without a card to end."}),
              result.issues);
    // Text outside a card is not a card, so nothing is counted as skipped.
    EXPECT_EQ(0u, result.nSkipped);
}

TEST(VCardReaderTest, IssuesBeyondTheLimitAreCountedNotKept) {
    std::string strInput;
    // "bad" has no colon, so each card first loses that line and is then skipped for having
    // nothing left: two issues a card.
    for (int i = 0; i < 1500; ++i) {
        strInput += "BEGIN:VCARD\nbad\nEND:VCARD\n";
    }
    CVCardReader reader;
    std::vector<CVCardContact> contacts;
    EXPECT_EQ(VCardOK, reader.ReadBuffer(strInput.data(), strInput.size(), contacts));
    // The list stops at the limit while the count goes on to 3000; the 2000 in the last check is
    // the difference between the two.
    EXPECT_EQ(kVCardMaxIssues, reader.GetIssues().size());
    EXPECT_EQ(3000u, reader.GetIssueCount());  // the line, then the card left with nothing
    EXPECT_EQ(1500u, reader.GetSkippedCount());
    EXPECT_NE(std::string::npos, reader.FormatIssues().find("2000 more problems are not listed."));
}

// UTF-16 in either byte order, with or without a mark, as some address
// books save it.
TEST(VCardReaderTest, Utf16IsReadInEitherByteOrder) {
    // The literal is broken after \xA9 because the e that follows is a hexadecimal digit and would
    // be taken into the escape.
    const std::string strCard =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Gr\xC3\xBCn;Ren\xC3\xA9"
        "e\r\n"
        "TEL:555\r\nEND:VCARD\r\n";
    // Turns the UTF-8 card into UTF-16 with the wanted byte order and mark. It handles one- and
    // two-byte sequences only, so a card with characters from U+0800 up would need more here.
    auto utf16 = [&strCard](bool bBig, bool bMark) {
        std::string strOut = bMark ? (bBig ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (size_t i = 0; i < strCard.size(); ++i) {
            unsigned nCode = static_cast<unsigned char>(strCard[i]);
            if (nCode >= 0xC0) {  // the two-byte sequences of ü and é
                // Joins 5 bits of the first byte with 6 of the second, and ++i steps over the
                // second so the loop does not meet it again. For ü, C3 BC gives 3 << 6 | 3C = FC.
                nCode = ((nCode & 0x1F) << 6) | (static_cast<unsigned char>(strCard[++i]) & 0x3F);
            }
            const char chHigh = static_cast<char>(nCode >> 8);
            const char chLow = static_cast<char>(nCode & 0xFF);
            // The braces build a string of exactly two characters. The high byte is 0 for all the
            // text here, and a constructor that stops at NUL would lose it.
            strOut += bBig ? std::string{chHigh, chLow} : std::string{chLow, chHigh};
        }
        return strOut;
    };
    for (bool bBig : {false, true}) {
        for (bool bMark : {false, true}) {
            // Two digits name the failing case, byte order and then mark: "01" is little-endian
            // with a mark.
            SCOPED_TRACE(std::to_string(bBig) + std::to_string(bMark));
            CReadResult result = Read(utf16(bBig, bMark));
            EXPECT_EQ(VCardOK, result.nResult);
            // The same text in all four cases; no sign of the mark may be left in it, and the card
            // must still be found where there is no mark to tell the byte order.
            EXPECT_EQ(std::vector<std::string>{"name: Grün | Renée\nother: 555\n"},
                      result.contacts);
            EXPECT_TRUE(result.issues.empty()) << result.issues.front();
        }
    }
}

TEST(VCardReaderTest, AMissingFileFailsToOpen) {
    CVCardReader reader;
    std::vector<CVCardContact> contacts;
    // A file that cannot be opened has a result code of its own, apart from one that opens and
    // then fails to read.
    EXPECT_EQ(VCardOpenFailed, reader.ReadFile("/nonexistent/contacts.vcf", contacts));
    EXPECT_TRUE(contacts.empty());
}

TEST(VCardReaderTest, AReadErrorIsReported) {
    // A folder opens for reading but every read of it fails.
    CVCardReader reader;
    std::vector<CVCardContact> contacts;
    // The result must be the read failure: an input that ended early because of an error must not
    // pass for a short file with no cards.
    EXPECT_EQ(VCardReadFailed, reader.ReadFile(FERRY_SOURCE_DIR, contacts));
}

TEST(VCardReaderTest, RawCardsKeepGroupsParametersAndLines) {
    const std::string strInput =
        "BEGIN:VCARD\nVERSION:2.1\nitem1.TEL;WORK;TYPE=voice,msg;X-A=\"p;q\":1\n"
        "PHOTO;ENCODING=BASE64;TYPE=GIF:R0lG\nEND:VCARD\n";
    CVCardReader reader;
    // A vector of CVCard instead of CVCardContact picks the overload that returns the parsed cards
    // without turning them into contacts.
    std::vector<CVCard> cards;
    ASSERT_EQ(VCardOK, reader.ReadBuffer(strInput.data(), strInput.size(), cards));
    ASSERT_EQ(1u, cards.size());
    EXPECT_EQ(VCardVersion21, cards[0].m_nVersion);
    EXPECT_EQ(1u, cards[0].m_nLine);
    // VERSION stays in the list as the first property, so TEL has index 1 and PHOTO index 2.
    ASSERT_EQ(3u, cards[0].m_properties.size());
    const CVCardProperty& tel = cards[0].m_properties[1];
    EXPECT_EQ("item1", tel.m_strGroup);
    EXPECT_EQ("TEL", tel.m_strName);
    EXPECT_EQ(3u, tel.m_nLine);
    // The bare WORK of 2.1 is filed under TYPE beside the written-out values, and the unquoted
    // comma splits "voice,msg" in two, all in the order of the line.
    EXPECT_EQ((std::vector<std::string>{"WORK", "voice", "msg"}), tel.GetParamValues("TYPE"));
    // Inside quotes the semicolon is part of the value and does not start a new parameter; the
    // quotes themselves are dropped.
    EXPECT_EQ("p;q", tel.GetParam("X-A"));
    EXPECT_TRUE(tel.HasType("Work"));
    const CVCardProperty& photo = cards[0].m_properties[2];
    EXPECT_TRUE(photo.m_bBinary);
    // The raw value is already decoded: the four characters R0lG give the three bytes GIF.
    EXPECT_EQ(std::string("GIF"), photo.m_strValue);
}

}  // namespace
