/*
 * Feeds the vCard import with cards fetched from an address book and afterwards links the new
 * records to those cards. LoadFile fills the texts and, at the same indexes, their origins;
 * ImportCards turns the texts into records and notes which text each came from; ReportAfterSave
 * joins those notes with the ids the store gave. The three have to run in that order, and the
 * origins must stay unchanged between them.
 */
#include "app/CardDavImportJob.h"

#include <string>

#include "app/CardDavSession.h"
#include "app/ImportSupport.h"
#include "app/carddav/CardUid.h"
#include "app/carddav/DavUrl.h"
#include "app/store/Store.h"
#include "host/RecTable.h"

CCardDavImportJob::CCardDavImportJob(const CImportRequest& request, CTerminalUi& ui)
    : CVCardImportJob(request, ui) {}

CCardDavImportJob::~CCardDavImportJob() = default;

int CCardDavImportJob::CheckSource() {
    CDavUrl url;
    std::string strError;
    // Looks only at the form of the address, so a mistyped one is refused before any connection is
    // made.
    if (!ParseDavUrl(m_strFile.GetString(), url, strError)) {
        ReportError(strError.c_str());
        return ExitUsage;
    }
    return ExitOK;
}

int CCardDavImportJob::LoadFile() {
    m_pClient = std::make_unique<CCardDavClient>(DavSettingsFrom(m_request.server));
    CAddressBookInfo book;
    const int nOpen = OpenAddressBook(*m_pClient, m_strFile, m_request.server, book);
    if (nOpen != ExitOK) {
        return nOpen;
    }
    // The log and the messages name the address book itself.
    m_strFile = book.m_strUrl.c_str();
    // Kept as the key the links are saved under; an export finds them only when it arrives at the
    // same book address.
    m_strBook = book.m_strUrl;
    std::string strError;
    std::vector<CCardRef> cards;
    std::vector<CFetchedCard> fetched;
    if (!m_pClient->ListCards(book, cards, strError)) {
        ReportError(strError.c_str());
        return ExitFailed;
    }
    m_bar.Begin("Fetching cards", static_cast<long long>(cards.size()), "cards");
    const bool bFetched = m_pClient->FetchCards(
        book, cards, fetched, strError,
        [this](size_t nDone, size_t /*nTotal*/) { m_bar.Update(static_cast<long long>(nDone)); });
    m_bar.End();
    if (!bFetched) {
        ReportError(strError.c_str());
        return ExitFailed;
    }
    for (CFetchedCard& card : fetched) {
        CVCardText text;
        // The messages about a card name it by the last part of its href.
        const size_t nSlash = card.m_strHref.find_last_of('/', card.m_strHref.size() - 1);
        text.m_strName =
            nSlash == std::string::npos ? card.m_strHref : card.m_strHref.substr(nSlash + 1);
        CCardOrigin origin;
        CDavUrl url;
        // A card whose address does not resolve keeps an empty path: it is still imported, but
        // gets no link later.
        if (ResolveDavUrl(book.m_strUrl, card.m_strHref, url)) {
            origin.strPath = url.m_strPath;
        }
        // Has to be read before the text is moved into m_texts below, which leaves card.m_strText
        // without its content.
        origin.strUid = CardUid(card.m_strText);
        origin.strEtag = card.m_strEtag;
        // One origin is pushed for each text, even an incomplete one, because m_nSource is used
        // later as an index into this list.
        m_origins.push_back(std::move(origin));
        text.m_strText = std::move(card.m_strText);
        m_texts.push_back(std::move(text));
    }
    return ExitOK;
}

int CCardDavImportJob::ImportCards(CAddressTable& table, const CVCardImportOptions& options) {
    // The caller's options are const, so a copy carries the pointer to m_added. The list is a
    // member because it is needed again after the save.
    CVCardImportOptions withAdded = options;
    m_added.clear();
    withAdded.m_pAdded = &m_added;
    const int nResult = ImportVCardTexts(m_texts, &table, withAdded, m_outcome, &m_bar);
    // The texts are no longer needed once imported; the origins stay for ReportAfterSave.
    m_texts.clear();
    return nResult;
}

void CCardDavImportJob::ReportAfterSave() {
    CVCardImportJob::ReportAfterSave();
    CStore& store = m_session.GetStore();
    // Ids and m_added are paired by position, which holds only while both have the same length. If
    // m_added[1].m_nSource is 4, the record ids[1] came from the card described by m_origins[4].
    const std::vector<long long>& ids = store.GetLastImportedIds();
    if (ids.size() != m_added.size()) {
        // Not one id a new record: the cards are not linked rather than
        // linked to the wrong records.
        ReportError(
            "the records are imported, but which card each came from could not be "
            "kept; an export to the address book will add them as new cards");
        return;
    }
    std::vector<CStore::CCardLink> links;
    for (size_t i = 0; i < ids.size(); ++i) {
        const size_t nSource = m_added[i].m_nSource;
        if (nSource >= m_origins.size() || m_origins[nSource].strPath.empty()) {
            continue;
        }
        const CCardOrigin& origin = m_origins[nSource];
        CStore::CCardLink link;
        link.nRecord = ids[i];
        link.strHref = origin.strPath.c_str();
        link.strUid = origin.strUid.c_str();
        link.strEtag = origin.strEtag.c_str();
        // The print made at import lets the next export see that the record is unchanged and leave
        // the card alone.
        link.strPrint = m_added[i].m_strPrint.c_str();
        links.push_back(link);
    }
    CString strError;
    if (!links.empty() && store.SaveCardLinks(m_strBook.c_str(), links, strError) != StoreOK) {
        ReportError(strError);
        ReportError(
            "the records are imported, but the database could not keep which card each "
            "came from; an export to the address book will add them as new cards");
    }
}
