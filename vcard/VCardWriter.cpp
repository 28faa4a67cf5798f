/*
 * Turns cards into folded vCard text in a caller's string, and contacts into a file. A contact
 * first becomes a CVCard through CardFromContact; a raw card skips that step. Both then meet in
 * AppendCardText, which builds one unfolded line per property and passes it to AppendFolded. The
 * two append functions note the string's length first and cut back to it when memory runs out, so
 * earlier cards in the string survive. WriteVCardFile gathers cards in such a string and writes it
 * out in chunks.
 */
#include "vcard/VCardWriter.h"

#include <cstdio>
#include <new>

#include "vcard/VCardEncoding.h"

namespace {

// Octets of a line before its CR LF; a continuation's leading space counts.
constexpr size_t kFoldOctets = 75;

// Whether quotes are needed is known only after the whole value is scanned, so the encoded text is
// built apart. For example, a:b"c gains quotes for its colon and its inner quote becomes ^',
// giving "a:b^'c". A CR is dropped, so CR LF yields a single ^n.
void AppendParamValue(std::string& strOut, const std::string& strValue) {
    std::string strEncoded;
    // The reader trims blanks around a value that is not quoted.
    bool bQuote = !strValue.empty() && (strValue.front() == ' ' || strValue.front() == '\t' ||
                                        strValue.back() == ' ' || strValue.back() == '\t');
    for (char ch : strValue) {
        switch (ch) {
            case '^':
                strEncoded += "^^";
                break;
            case '"':
                strEncoded += "^'";
                break;
            case '\n':
                strEncoded += "^n";
                break;
            case '\r':
                break;
            case ';':
            case ':':
            case ',':
                bQuote = true;
                strEncoded.push_back(ch);
                break;
            default:
                strEncoded.push_back(ch);
                break;
        }
    }
    if (bQuote) {
        strOut.push_back('"');
        strOut += strEncoded;
        strOut.push_back('"');
    } else {
        strOut += strEncoded;
    }
}

// Appends strLine to strOut folded, with CR LF after each piece.
void AppendFolded(std::string& strOut, const std::string& strLine) {
    const size_t nLength = strLine.size();
    size_t nPos = 0;
    size_t nRoom = kFoldOctets;
    for (;;) {
        size_t nTake = nLength - nPos;
        if (nTake > nRoom) {
            nTake = nRoom;
            // Never end a piece in the middle of a UTF-8 sequence.
            size_t nBack = 0;
            // The byte tested is the first one of the next piece; while it is a continuation byte
            // (10xxxxxx), the cut moves back. With a two-byte character at offsets 74 and 75, the
            // cut at 75 moves to 74. Three steps suffice, as a UTF-8 sequence has at most four
            // bytes.
            while (nBack < 3 && nBack < nTake &&
                   (static_cast<unsigned char>(strLine[nPos + nTake - nBack]) & 0xC0) == 0x80) {
                ++nBack;
            }
            if (nBack < nTake) {
                nTake -= nBack;
            }
        }
        strOut.append(strLine, nPos, nTake);
        strOut += "\r\n";
        nPos += nTake;
        if (nPos >= nLength) {
            return;
        }
        strOut.push_back(' ');
        // The leading space uses one octet, so 160 ASCII octets split into 75, 74 and 11.
        nRoom = kFoldOctets - 1;
    }
}

void AppendCardText(std::string& strOut, const CVCard& card) {
    strOut += "BEGIN:VCARD\r\n";
    std::string strLine;
    for (const CVCardProperty& prop : card.m_properties) {
        strLine.clear();
        if (!prop.m_strGroup.empty()) {
            strLine += prop.m_strGroup;
            strLine.push_back('.');
        }
        strLine += prop.m_strName;
        for (const CVCardParam& param : prop.m_params) {
            // Values are decoded UTF-8 here, whatever the file they came from said.
            if (param.m_strName == "ENCODING" || param.m_strName == "CHARSET") {
                continue;
            }
            strLine.push_back(';');
            strLine += param.m_strName;
            strLine.push_back('=');
            for (size_t i = 0; i < param.m_values.size(); ++i) {
                if (i > 0) {
                    strLine.push_back(',');
                }
                AppendParamValue(strLine, param.m_values[i]);
            }
        }
        // The ENCODING parameter skipped above is written anew here, so it matches the base64 that
        // follows.
        if (prop.m_bBinary) {
            strLine += ";ENCODING=b:";
            AppendBase64(strLine, prop.m_strValue);
        } else {
            strLine.push_back(':');
            strLine += prop.m_strValue;
        }
        AppendFolded(strOut, strLine);
    }
    strOut += "END:VCARD\r\n";
}

}  // namespace

int AppendVCard(std::string& strOut, const CVCard& card) {
    const size_t nBefore = strOut.size();
    try {
        AppendCardText(strOut, card);
    } catch (const std::bad_alloc&) {
        strOut.resize(nBefore);  // never grows, so it cannot throw
        return VCardOutOfMemory;
    }
    return VCardOK;
}

int AppendVCardContact(std::string& strOut, const CVCardContact& contact, int nVersion) {
    if (nVersion != VCardVersion30 && nVersion != VCardVersion40) {
        return VCardUnsupported;
    }
    const size_t nBefore = strOut.size();
    try {
        // Built inside the try, so that running out of memory during the conversion is also
        // caught.
        CVCard card;
        CardFromContact(contact, nVersion, card);
        AppendCardText(strOut, card);
    } catch (const std::bad_alloc&) {
        strOut.resize(nBefore);  // never grows, so it cannot throw
        return VCardOutOfMemory;
    }
    return VCardOK;
}

int WriteVCardFile(const char* pszPath, const std::vector<CVCardContact>& contacts, int nVersion) {
    // Checked before fopen, because mode "wb" would already have emptied an existing file.
    if (nVersion != VCardVersion30 && nVersion != VCardVersion40) {
        return VCardUnsupported;
    }
    FILE* pFile = pszPath == nullptr ? nullptr : std::fopen(pszPath, "wb");
    if (pFile == nullptr) {
        return VCardOpenFailed;
    }
    bool bOk = true;
    std::string strChunk;
    int nResult = VCardOK;
    for (size_t i = 0; i < contacts.size() && bOk; ++i) {
        nResult = AppendVCardContact(strChunk, contacts[i], nVersion);
        if (nResult != VCardOK) {
            break;
        }
        // Write in pieces of about 64 KiB: memory stays small for any count.
        if (strChunk.size() >= 65536 || i + 1 == contacts.size()) {
            // The last contact forces out whatever is left, however small. With no contacts the
            // loop never runs and the file stays empty, with VCardOK.
            bOk = std::fwrite(strChunk.data(), 1, strChunk.size(), pFile) == strChunk.size();
            strChunk.clear();
        }
    }
    // Buffered data may reach the disk only now, so a full disk can first show here.
    if (std::fclose(pFile) != 0) {
        bOk = false;
    }
    if (nResult != VCardOK) {
        return nResult;
    }
    return bOk ? VCardOK : VCardWriteFailed;
}
