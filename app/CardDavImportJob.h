// CCardDavImportJob: the import of a CardDAV address book into the address
// table, as the vCard import with the server for its file: the cards are
// fetched (the address book found, listed, fetched by multiget) where the
// vCard import reads its file, then written, previewed, saved, reported
// and logged for undo as every vCard import is (the log names the address
// book's address).
//
// The job borrows the request and the terminal interface (CImportJob) and
// owns the client and the fetched cards. One thread.
#pragma once

#include <memory>
#include <vector>

#include "app/VCardImportJob.h"
#include "app/carddav/CardDavClient.h"
#include "vcard/VCardTransfer.h"

class CCardDavImportJob : public CVCardImportJob {
public:
    CCardDavImportJob(const CImportRequest& request, CTerminalUi& ui);
    ~CCardDavImportJob() override;

protected:
    int CheckSource() override;
    int LoadFile() override;
    int ImportCards(CAddressTable& table, const CVCardImportOptions& options) override;
    const char* SourceWord() const override { return "address book"; }
    // Remembers, for each card that became a new record, the card's href,
    // UID and ETag for the address book, so that an export there replaces
    // that card instead of adding another (CardDavExport.h).
    void ReportAfterSave() override;

private:
    // What the server said of a fetched card, by the index of its text.
    struct CCardOrigin {
        std::string strPath;
        std::string strUid;
        std::string strEtag;
    };

    std::unique_ptr<CCardDavClient> m_pClient;
    std::string m_strBook;
    std::vector<CVCardText> m_texts;
    std::vector<CCardOrigin> m_origins;
    std::vector<CVCardAdded> m_added;
};
