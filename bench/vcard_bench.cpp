// vCard throughput: 100,000 generated contacts written as 3.0 and as 4.0,
// and read back from memory and from a file (3.0, and 2.1 in the shape a
// phone writes, with quoted-printable text and a CHARSET). Reports bytes and
// cards per second.
//
// The contacts are ordinary: names, company, three phones and an e-mail, an
// address, a two-line note, categories, a custom field; every tenth is
// private. The file goes to /tmp and is removed when the run ends.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "vcard/VCardReader.h"
#include "vcard/VCardWriter.h"

namespace {

// Measures turning contacts into vCard text and parsing that text back. One contact set, built on
// first use and shared, is the source of all output and input text. The read benchmarks prepare
// their input ahead of the timed loop and then parse it with a new reader on each pass, from
// memory or from a temporary file. After the loop, Report turns the bytes of one pass into rates.
const int s_nCards = 100000;

// Every field is computed from the index, so each run gets the same contacts. For i = 7:
// "Nguyen7", "First7", "Company 7, Inc.", work phone ending 1007, home 1049, mobile 1021, city
// Salem, category Business, birthday "8 May".
std::vector<CVCardContact> BuildContacts() {
    static const char* const s_rgszLast[] = {"Smith", "O'Neil", "Nguyen", "Müller", "García"};
    static const char* const s_rgszCity[] = {"Springfield", "Portland", "Zürich", "Salem"};
    std::vector<CVCardContact> contacts(s_nCards);
    for (int i = 0; i < s_nCards; ++i) {
        CVCardContact& c = contacts[i];
        c.m_strLastName = std::string(s_rgszLast[i % 5]) + std::to_string(i % 977);
        c.m_strFirstName = "First" + std::to_string(i % 313);
        c.m_strTitle = "Sales lead";
        c.m_strCompany = "Company " + std::to_string(i % 101) + ", Inc.";
        // PhoneExport picks these by position (0 work, 1 home, 2 mobile, 3 e-mail), so a change of
        // order here must be made there too.
        c.m_phones = {{VCardKindWork, "+1 555 " + std::to_string(1000 + i % 9000)},
                      {VCardKindHome, "+1 555 " + std::to_string(1000 + (i * 7) % 9000)},
                      {VCardKindMobile, "+1 555 " + std::to_string(1000 + (i * 3) % 9000)},
                      {VCardKindEmail, "person" + std::to_string(i) + "@example.com"}};
        c.m_address = {std::to_string(i % 1000) + " Main Street", s_rgszCity[i % 4], "OR",
                       std::to_string(10000 + i % 90000), "USA"};
        // The line break, comma and semicolon are characters vCard text has to escape, so the note
        // exercises that path on both writing and reading.
        c.m_strNote = "Met at the fair.\nCall back in May, after the launch; bring samples.";
        c.m_categories = {i % 2 ? "Business" : "Personal"};
        c.m_bPrivate = (i % 10) == 0;
        c.m_custom[0] = {"Birthday", std::to_string(1 + i % 28) + " May"};
    }
    return contacts;
}

const std::vector<CVCardContact>& Contacts() {
    // Built by the first call only. Benchmarks that write inside the timed loop call Contacts()
    // before it, so that this cost is not measured.
    static const std::vector<CVCardContact> s_contacts = BuildContacts();
    return s_contacts;
}

std::string WriteAll(int nVersion) {
    // Starts empty with no reserve, so growing the string is part of the time BM_Write measures.
    std::string strOut;
    for (const CVCardContact& contact : Contacts()) {
        AppendVCardContact(strOut, contact, nVersion);
    }
    return strOut;
}

// The same contacts as a phone exports them: 2.1, names and note in
// quoted-printable UTF-8 with a CHARSET, soft breaks in long values.
std::string PhoneExport() {
    std::string strOut;
    for (size_t i = 0; i < Contacts().size(); ++i) {
        const CVCardContact& c = Contacts()[i];
        strOut += "BEGIN:VCARD\r\nVERSION:2.1\r\n";
        strOut += "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
        // The unsigned type matters: bytes from 0x80 up compare correctly and print as exactly two
        // hex digits. "ü" is C3 BC in UTF-8 and becomes "=C3=BC"; ASCII, including the semicolon
        // between last and first name, goes out as it is.
        for (unsigned char ch : c.m_strLastName + ";" + c.m_strFirstName) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "=%02X", ch);
            strOut += ch >= 0x80 ? buf : std::string(1, static_cast<char>(ch));
        }
        // The semicolons close the first name and leave the last three of N's five parts empty.
        strOut += ";;;\r\nTEL;WORK:" + c.m_phones[0].m_strValue +
                  "\r\nTEL;HOME:" + c.m_phones[1].m_strValue +
                  "\r\nTEL;CELL:" + c.m_phones[2].m_strValue +
                  "\r\nEMAIL;INTERNET:" + c.m_phones[3].m_strValue + "\r\n";
        // =0D=0A is an encoded line break and =3B an encoded semicolon. The bare "=" at the line's
        // end is the soft break, which makes the reader join the next line to this value.
        strOut +=
            "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Met at the fair.=0D=0ACall back in "
            "May, after the launch=3B=\r\n bring samples.\r\n";
        strOut += "ADR;HOME:;;" + c.m_address.m_strStreet + ";Portland;OR;97201;USA\r\n";
        strOut += "END:VCARD\r\n";
    }
    return strOut;
}

// Takes the bytes of a single pass and multiplies by the iteration count, so it belongs after the
// loop. Ten passes count as 1,000,000 cards, which kIsRate divides by the measured time.
void Report(benchmark::State& state, size_t nBytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nBytes));
    state.counters["cards/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * s_nCards, benchmark::Counter::kIsRate);
}

void BM_Write(benchmark::State& state) {
    const int nVersion = static_cast<int>(state.range(0));
    Contacts();
    size_t nBytes = 0;
    for (auto _ : state) {
        std::string strOut = WriteAll(nVersion);
        // Each pass writes the same text, so the last size stands for all of them.
        nBytes = strOut.size();
        benchmark::DoNotOptimize(strOut.data());
    }
    Report(state, nBytes);
}

// Shared body of the in-memory reads. Reader and vector are new on each pass, so no state carries
// over, and the reserve keeps regrowth of the vector out of the figure. A short count is an error,
// since Report assumes s_nCards cards per pass.
void BM_ReadBuffer(benchmark::State& state, const std::string& strInput) {
    for (auto _ : state) {
        CVCardReader reader;
        std::vector<CVCardContact> contacts;
        contacts.reserve(s_nCards);
        if (reader.ReadBuffer(strInput.data(), strInput.size(), contacts) != VCardOK ||
            contacts.size() != static_cast<size_t>(s_nCards)) {
            state.SkipWithError("the cards did not all read");
            return;
        }
        benchmark::DoNotOptimize(contacts.data());
    }
    Report(state, strInput.size());
}

void BM_Read30(benchmark::State& state) {
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static keeps the text from being generated again each time.
    static const std::string s_strInput = WriteAll(VCardVersion30);
    BM_ReadBuffer(state, s_strInput);
}

void BM_Read40(benchmark::State& state) {
    static const std::string s_strInput = WriteAll(VCardVersion40);
    BM_ReadBuffer(state, s_strInput);
}

void BM_ReadPhone21(benchmark::State& state) {
    static const std::string s_strInput = PhoneExport();
    BM_ReadBuffer(state, s_strInput);
}

void BM_ReadFile30(benchmark::State& state) {
    const std::string strInput = WriteAll(VCardVersion30);
    // The process id in the name keeps two runs at the same time from sharing a file.
    const std::string strPath = "/tmp/ferry_vcard_bench_" + std::to_string(getpid()) + ".vcf";
    FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (pFile == nullptr ||
        std::fwrite(strInput.data(), 1, strInput.size(), pFile) != strInput.size()) {
        state.SkipWithError("cannot write the input file");
        return;
    }
    std::fclose(pFile);
    for (auto _ : state) {
        CVCardReader reader;
        // Unlike BM_ReadBuffer there is no reserve, so this time includes growing the vector as
        // well as reading the file.
        std::vector<CVCardContact> contacts;
        if (reader.ReadFile(strPath.c_str(), contacts) != VCardOK) {
            state.SkipWithError("the file did not read");
            // Leaves the loop rather than the function, so the file is still removed below.
            break;
        }
        benchmark::DoNotOptimize(contacts.data());
    }
    std::remove(strPath.c_str());
    Report(state, strInput.size());
}

void BM_WriteFile30(benchmark::State& state) {
    Contacts();
    const std::string strPath = "/tmp/ferry_vcard_bench_out_" + std::to_string(getpid()) + ".vcf";
    size_t nBytes = 0;
    for (auto _ : state) {
        if (WriteVCardFile(strPath.c_str(), Contacts()) != VCardOK) {
            state.SkipWithError("the file did not write");
            break;
        }
    }
    // The size comes from the file the last pass left, outside the timed loop. If it cannot be
    // opened, nBytes stays 0 and so does the byte rate.
    FILE* pFile = std::fopen(strPath.c_str(), "rb");
    if (pFile != nullptr) {
        std::fseek(pFile, 0, SEEK_END);
        nBytes = static_cast<size_t>(std::ftell(pFile));
        std::fclose(pFile);
    }
    std::remove(strPath.c_str());
    Report(state, nBytes);
}

// Each Arg registers a separate run, and BM_Write reads the version back through state.range(0).
BENCHMARK(BM_Write)->Arg(VCardVersion30)->Arg(VCardVersion40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFile30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPhone21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFile30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
