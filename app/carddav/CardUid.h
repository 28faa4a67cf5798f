// The UID a server's card carries, read from its text without the vCard
// reader (which keeps nothing of it): the card keeps it when ferry replaces
// the card later. A free function over a string. Any thread.
#pragma once

#include <string>

// The value of the first UID property of strCard (folded lines joined, a
// group and parameters allowed, the name in any case), or empty when it has
// none.
std::string CardUid(const std::string& strCard);
