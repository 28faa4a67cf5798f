// The export of the address table to a CardDAV address book: "ferry export
// URL". Each record the export takes (--selected, --category and the
// private-records rule as for a file) is written as a card of its own. The
// store remembers, per record and address book, the card's href, UID, ETag
// and a print of the card made of the record (table card_link; the CardDAV
// import links the cards it makes records of too), so a later export
// leaves the card alone while the record is unchanged, replaces that card
// (If-Match) when the record changed, and adds one (If-None-Match: *) only
// for a record it has none for. A card that changed on the server since, or
// went from it (its ETag in the server's listing differs, or the server
// answers 412), is reported and left as it is there, never overwritten.
// One thread.
#pragma once

#include "app/cli/Requests.h"

// Runs the export to the address book request.strFile names. Returns
// ExitOK when every card was written; ExitPartial when some were left
// alone because they changed on the server (the rest are written and
// remembered); ExitFailed or ExitUsage after reporting why.
int RunCardDavExport(const CExportRequest& request);
