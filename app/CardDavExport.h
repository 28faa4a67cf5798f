// The export of the address table to a CardDAV address book: "ferry export
// URL". Each record the export takes (--selected, --category and the
// private-records rule as for a file) is written as a card of its own. The
// store remembers, per record and address book, the card's href, UID and
// ETag (table card_link), so a later export replaces that card (If-Match)
// instead of adding another; a new card is written only where none is
// (If-None-Match: *). A card that changed on the server since (412) is
// reported and left as it is there, never overwritten. One thread.
#pragma once

#include "app/cli/Requests.h"

// Runs the export to the address book request.strFile names. Returns
// ExitOK when every card was written; ExitPartial when some were left
// alone because they changed on the server (the rest are written and
// remembered); ExitFailed or ExitUsage after reporting why.
int RunCardDavExport(const CExportRequest& request);
