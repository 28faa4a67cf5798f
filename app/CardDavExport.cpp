/*
 * Sends address records to a CardDAV address book one card at a time, using remembered links to
 * decide between adding, replacing and leaving alone. Records become cards first, then the
 * server's listing is fetched, and each card is checked against its link and that listing before
 * it is put. Links of cards that were written are collected and saved together after the loop, so
 * the ways out of the loop lead through that save. Conflicts are counted and skipped, while a
 * failed put stops the loop.
 */
#include "app/CardDavExport.h"

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/AddressFileExport.h"
#include "app/CardDavSession.h"
#include "app/CommandSupport.h"
#include "app/HostSession.h"
#include "app/carddav/DavUrl.h"
#include "app/terminal/Progress.h"
#include "app/terminal/TerminalText.h"
#include "app/terminal/TerminalUi.h"
#include "catalogue/FileTypes.h"
#include "host/RecTable.h"
#include "vcard/VCardTransfer.h"

namespace {

int CheckOptions(const CExportRequest& request) {
    if (!request.bAddress) {
        ReportError("only the address table can be exported to an address book");
        return ExitUsage;
    }
    // nFormat counts only when the type was given; otherwise it may hold a format nobody asked
    // for.
    if (request.bTypeGiven && request.nFormat != FmtVCard) {
        ReportError("an address book takes vCards: --type vcard, or no --type");
        return ExitUsage;
    }
    if (request.bFieldsGiven || request.bCharSetGiven || request.bByteOrderMark ||
        request.bHeader) {
        ReportError(
            "--fields, --charset, --bom and --header do not apply to an address book: each "
            "record is a card with every field, in UTF-8");
        return ExitUsage;
    }
    return ExitOK;
}

// A new card's UID: 128 random bits, which no other program's card will
// share.
std::string NewUid() {
    // Each draw fills eight hex digits, so the result has 6 + 4 * 8 + 3 = 41 characters and fits
    // the buffer with its terminator.
    std::random_device random;
    char sz[64];
    std::snprintf(sz, sizeof sz, "ferry-%08x-%08x-%08x-%08x", random(), random(), random(),
                  random());
    return sz;
}

// Whether two ETags name the same version: a weak mark and the quotes
// aside, as servers write them differently in headers and listings.
bool SameEtag(const std::string& a, const std::string& b) {
    // The weak mark has to go first, since the quotes are looked for at both ends: W/"abc" becomes
    // "abc" and then abc, which equals a bare abc. A lone quote is kept, as the size test asks for
    // two characters.
    auto bare = [](std::string str) {
        if (str.rfind("W/", 0) == 0) {
            str.erase(0, 2);
        }
        if (str.size() >= 2 && str.front() == '"' && str.back() == '"') {
            str = str.substr(1, str.size() - 2);
        }
        return str;
    };
    return bare(a) == bare(b);
}

// "record 12 (Smith, Anna)" for the messages.
CString RecordName(CAddressTable& table, long nId) {
    // Walks the table from the start until the id matches, which is affordable because it is
    // called only for conflicts. A record that is not found, or has neither name, is still named
    // by its number.
    CString str;
    str.Format("record %ld", nId);
    CAddressRecord record(&table, 1);
    CAddressIterator iterator(&table);
    for (int nFound = iterator.FindFirst(record, 1); nFound == 0;
         nFound = iterator.FindNext(record, 1)) {
        if (record.GetRecordId() != nId) {
            continue;
        }
        CString strLast;
        CString strFirst;
        record.GetNameOnly(strLast);
        record.GetFirstOnly(strFirst);
        if (!strLast.IsEmpty() || !strFirst.IsEmpty()) {
            str += " (" + strLast + (strFirst.IsEmpty() ? CString() : ", " + strFirst) + ")";
        }
        break;
    }
    // The names are in the ANSI code page; the finished text is converted once here, so callers
    // must not convert it again.
    return AnsiToUtf8(str);
}

}  // namespace

int RunCardDavExport(const CExportRequest& request) {
    if (const int nCheck = CheckOptions(request); nCheck != ExitOK) {
        return nCheck;
    }
    CProgressBar bar;
    CAddressExportSource source;
    if (const int nOpen = source.Open(request, &bar); nOpen != ExitOK) {
        return nOpen;
    }
    if (const int nSelect = source.Select(); nSelect != ExitOK) {
        return nSelect;
    }
    CHostSession& session = source.Session();
    CAddressTable& table = source.Table();
    CString strError;

    CCardDavClient client(DavSettingsFrom(request.server));
    CAddressBookInfo book;
    // The network is reached only after the database and the selection have proved good, so a bad
    // selection never asks for credentials.
    if (const int nBook = OpenAddressBook(client, request.strFile, request.server, book);
        nBook != ExitOK) {
        return nBook;
    }
    const CString strBook = book.m_strUrl.c_str();
    CStore& store = session.GetStore();
    std::vector<CStore::CCardLink> links;
    // Links are kept under the address of the book that was found, not the one typed, so two
    // addresses leading to the same book share them.
    if (store.ReadCardLinks(strBook, links, strError) != StoreOK) {
        ReportError(strError);
        return ExitFailed;
    }
    // Indexed by record for the lookups below; if two links named one record, the later one would
    // win.
    std::map<long long, CStore::CCardLink> linkOf;
    for (const CStore::CCardLink& link : links) {
        linkOf[link.nRecord] = link;
    }
    CTerminalUi ui(CTerminalUi::AskUser);
    std::vector<CVCardRecordCard> cards;
    CVCardExportResult made;
    std::map<long, std::string> newUids;
    // The callback gives a record its remembered UID, so a replaced card keeps its identity.
    // Otherwise it makes one and notes it in newUids, because the loop below must store the same
    // UID that stands in the card's text.
    const int nMade = MakeVCardRecordCards(
        &table, request.nVCardVersion, ReadHidePrivatePreference(),
        [&](long nId) -> std::string {
            auto it = linkOf.find(nId);
            if (it != linkOf.end() && !it->second.strUid.IsEmpty()) {
                return it->second.strUid.GetString();
            }
            return newUids[nId] = NewUid();
        },
        cards, made, &bar);
    bar.End();
    // Asked before anything is sent, so a table that was read only in part never reaches the
    // server.
    if (session.CheckReads() != ExitOK) {
        return ExitFailed;
    }
    if (nMade != VCardOK) {
        ReportError("cannot make the cards of the records; nothing was written");
        return ExitFailed;
    }

    // What the server holds now: a card remembered whose ETag differs has
    // changed there since, and is left alone whatever happened here.
    std::vector<CCardRef> onServer;
    std::string strListError;
    if (!client.ListCards(book, onServer, strListError)) {
        ReportError(strListError.c_str());
        return ExitFailed;
    }
    std::map<std::string, std::string> etagAt;  // decoded path -> ETag
    for (const CCardRef& ref : onServer) {
        CDavUrl url;
        // Listing and links may spell one address differently, as in a%20b.vcf and a b.vcf, so
        // both sides are resolved against the book and decoded before they are compared. An entry
        // that does not resolve is left out, and a known card at that address then counts as gone.
        if (ResolveDavUrl(book.m_strUrl, ref.m_strUrl, url)) {
            etagAt[DecodePath(url.m_strPath)] = ref.m_strEtag;
        }
    }
    std::vector<CStore::CCardLink> written;
    int nNew = 0;
    int nReplaced = 0;
    int nUnchanged = 0;
    int nConflicts = 0;
    std::string strFailure;
    bar.Begin("Writing cards", static_cast<long long>(cards.size()), "cards");
    size_t nDone = 0;
    for (const CVCardRecordCard& card : cards) {
        auto it = linkOf.find(card.m_nRecordId);
        const bool bKnown = it != linkOf.end();
        CStore::CCardLink link;
        if (bKnown) {
            link = it->second;
            // A link may lack a UID; the callback made one for this record, and it is stored with
            // the link once the card is written.
            if (link.strUid.IsEmpty()) {
                link.strUid = newUids[card.m_nRecordId].c_str();
            }
        } else {
            link.nRecord = card.m_nRecordId;
            link.strUid = newUids[card.m_nRecordId].c_str();
            // The file name is joined straight to the book's address, which therefore has to end
            // in a slash.
            link.strHref = (book.m_strUrl + newUids[card.m_nRecordId] + ".vcf").c_str();
        }
        CDavUrl url;
        // Leaves the loop instead of returning, so that the cards already written are still
        // remembered below.
        if (!ResolveDavUrl(book.m_strUrl, link.strHref.GetString(), url)) {
            strFailure = "the card of record " + std::to_string(card.m_nRecordId) +
                         " has an address that cannot be read";
            break;
        }
        if (bKnown) {
            const auto found = etagAt.find(DecodePath(url.m_strPath));
            const bool bGone = found == etagAt.end();
            // With "e1" remembered, a listed W/"e1" passes and "e2" is a conflict. Without a
            // remembered ETag there is nothing to compare, and being listed is enough. This comes
            // before the print test, so a card changed on the server is reported even when the
            // record here did not change.
            if (bGone ||
                (!link.strEtag.IsEmpty() && !SameEtag(found->second, link.strEtag.GetString()))) {
                bar.Update(static_cast<long long>(++nDone));
                ++nConflicts;
                CString strLine;
                strLine.Format(bGone ? "%s: its card %s was removed from the server since ferry "
                                       "last wrote or read it; it was not written again"
                                     : "%s: its card %s changed on the server since ferry last "
                                       "wrote or read it; it was left as it is there",
                               RecordName(table, card.m_nRecordId).GetString(),
                               FileNameToTerminal(CString(url.m_strPath.c_str())).GetString());
                ReportError(strLine);
                continue;
            }
            // Compares the print of the card made now with that of the card last written or
            // imported. An empty print proves nothing, so such a card is sent again.
            if (!link.strPrint.IsEmpty() && link.strPrint == card.m_strPrint.c_str()) {
                bar.Update(static_cast<long long>(++nDone));
                ++nUnchanged;  // the card there is the one this record makes
                continue;
            }
        }
        // A card written before whose ETag the server never gave is
        // replaced while it is there at all.
        const std::string strIfMatch =
            bKnown ? (link.strEtag.IsEmpty() ? std::string("*") : link.strEtag.GetString())
                   : std::string();
        // The put carries the condition as well because the listing may be out of date by now: a
        // card changed in between comes back as PutConflict instead of being overwritten. An empty
        // condition stands for a new card, which must not exist yet.
        std::string strEtag;
        std::string strPutError;
        const PutOutcome nPut =
            client.PutCard(url.m_strUrl, card.m_strText, strIfMatch, strEtag, strPutError);
        bar.Update(static_cast<long long>(++nDone));
        // A failure would probably meet the remaining cards too, so it ends the loop; a conflict
        // concerns one card and the loop goes on.
        if (nPut == PutFailed) {
            strFailure = strPutError;
            break;
        }
        if (nPut == PutConflict) {
            ++nConflicts;
            CString strLine;
            strLine.Format(bKnown ? "%s: its card %s changed on the server (or was removed there) "
                                    "since the last export; it was left as it is there"
                                  : "%s: a card %s is on the server already; it was left as it is",
                           RecordName(table, card.m_nRecordId).GetString(),
                           FileNameToTerminal(CString(url.m_strPath.c_str())).GetString());
            ReportError(strLine);
            continue;
        }
        // The link is updated only after the put succeeded, so a refused card keeps its old ETag
        // and print and is found in conflict again next time. If the server gave no ETag, the
        // empty one stored here makes the next replacement use "*".
        link.strEtag = strEtag.c_str();
        // Only the path is stored; the next export resolves it against the book's address again.
        link.strHref = url.m_strPath.c_str();
        link.strPrint = card.m_strPrint.c_str();
        written.push_back(link);
        ++(bKnown ? nReplaced : nNew);
    }
    bar.End();
    // What was written is remembered even when a later card failed, so that
    // the next export replaces those cards instead of adding them again.
    if (!written.empty() && store.SaveCardLinks(strBook, written, strError) != StoreOK) {
        ReportError(strError);
        ReportError(
            "the cards were written, but the database could not remember them; the "
            "next export will add them again");
        return ExitFailed;
    }
    // Reported after the links are saved. With 3 new and 2 replaced cards out of 10, the message
    // says 5 of 10 were written.
    if (!strFailure.empty()) {
        CString strLine;
        strLine.Format("%s; %d of %d cards were written before it", strFailure.c_str(),
                       nNew + nReplaced, static_cast<int>(cards.size()));
        ReportError(strLine);
        return ExitFailed;
    }
    if (!OutputOptions().bQuiet) {
        printf("%d %s written to %s (%d new, %d replaced); %d unchanged.\n", nNew + nReplaced,
               CountedNoun(true, nNew + nReplaced), FileNameToTerminal(strBook).GetString(), nNew,
               nReplaced, nUnchanged);
    }
    if (made.m_nChanged > 0) {
        CString strLine;
        strLine.Format("%d %s not be written exactly", made.m_nChanged,
                       made.m_nChanged == 1 ? "value could" : "values could");
        ReportError(strLine);
    }
    // Conflicts turn a run that otherwise succeeded into ExitPartial, after the result line has
    // given the counts of what was written.
    if (nConflicts > 0) {
        CString strLine;
        strLine.Format("%d %s changed on the server and %s left alone", nConflicts,
                       nConflicts == 1 ? "card" : "cards", nConflicts == 1 ? "was" : "were");
        ReportError(strLine);
        return ExitPartial;
    }
    return fflush(stdout) == 0 ? ExitOK : ExitFailed;
}
