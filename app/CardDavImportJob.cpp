#include "app/CardDavImportJob.h"

#include <string>

#include "app/CardDavSession.h"
#include "app/ImportSupport.h"
#include "app/carddav/DavUrl.h"
#include "host/RecTable.h"

CCardDavImportJob::CCardDavImportJob(const CImportRequest& request, CTerminalUi& ui)
    : CVCardImportJob(request, ui) {}

CCardDavImportJob::~CCardDavImportJob() = default;

int CCardDavImportJob::CheckSource() {
    CDavUrl url;
    std::string strError;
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
        text.m_strText = std::move(card.m_strText);
        m_texts.push_back(std::move(text));
    }
    return ExitOK;
}

int CCardDavImportJob::ImportCards(CAddressTable& table, const CVCardImportOptions& options) {
    const int nResult = ImportVCardTexts(m_texts, &table, options, m_outcome, &m_bar);
    m_texts.clear();
    return nResult;
}
