// The store's table of the cards CardDAV exports wrote (card_link).

#include <sqlite3.h>

#include "app/store/Store.h"
#include "app/store/StoreStatement.h"

using store_detail::CStatement;

// Appends the book's rows to links, which is not cleared first. When a step fails midway, the rows
// read so far stay in links beside the StoreFailed.
StoreResult CStore::ReadCardLinks(const CString& strBook, std::vector<CCardLink>& links,
                                  CString& strError) {
    if (m_pDb == nullptr) {
        strError = "the database is not open";
        return StoreFailed;
    }
    CStatement select(
        m_pDb,
        "SELECT record_id, href, uid, etag, card_print FROM card_link WHERE address_book = ?"
        " ORDER BY record_id");
    select.BindSettingText(1, strBook);
    int nStep = SQLITE_ROW;
    while ((nStep = select.Step()) == SQLITE_ROW) {
        CCardLink link;
        link.nRecord = select.ColumnInt(0);
        link.strHref = select.ColumnString(1);
        link.strUid = select.ColumnString(2);
        link.strEtag = select.ColumnString(3);
        link.strPrint = select.ColumnString(4);
        links.push_back(link);
    }
    // The loop ends at whatever is not SQLITE_ROW, and SQLITE_DONE alone means that the rows were
    // read to the end. A book without rows gives StoreOK.
    if (nStep != SQLITE_DONE) {
        strError = Reason(nStep, "read the cards of earlier exports");
        return StoreFailed;
    }
    return StoreOK;
}

// Writes the links in one transaction. There is no separate DELETE, so a record missing from links
// does not lose its row by being left out.
StoreResult CStore::SaveCardLinks(const CString& strBook, const std::vector<CCardLink>& links,
                                  CString& strError) {
    const StoreResult nBegin = BeginWrite(strError);
    if (nBegin != StoreOK) {
        return nBegin;
    }
    bool bOk = true;
    {
        // The inner block ends the statement's life before COMMIT runs.
        CStatement upsert(
            m_pDb,
            "INSERT OR REPLACE INTO card_link"
            " (address_book, record_id, href, uid, etag, card_print) VALUES (?, ?, ?, ?, ?, ?)");
        for (const CCardLink& link : links) {
            upsert.BindSettingText(1, strBook);
            upsert.BindInt(2, link.nRecord);
            upsert.BindSettingText(3, link.strHref);
            upsert.BindSettingText(4, link.strUid);
            upsert.BindSettingText(5, link.strEtag);
            upsert.BindSettingText(6, link.strPrint);
            // StepSave stands first so that it runs for each link, even after one has failed.
            bOk = StepSave(upsert) && bOk;
        }
    }
    CString strIgnored;
    // After a failed link the COMMIT is not tried.
    bOk = bOk && Exec("COMMIT", strIgnored) == StoreOK;
    // A reason noted earlier is kept, being nearer to the cause.
    if (!bOk && m_strSaveFailure.IsEmpty()) {
        m_strSaveFailure = LastError();
    }
    return FinishSave(bOk, strError);
}
