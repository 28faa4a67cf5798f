// The user's country from the locale variables.
#include "platform/base/Locale.h"

#include <cstdlib>
#include <cstring>

#include <strings.h>

namespace {

struct CountryCode {
    const char* pszTerritory;
    int nCode;
};

const CountryCode s_aCountryCodes[] = {
    {"US", 1},   {"CA", 2},   {"RU", 7},   {"ZA", 27},  {"GR", 30},  {"NL", 31},  {"BE", 32},
    {"FR", 33},  {"ES", 34},  {"HU", 36},  {"IT", 39},  {"CH", 41},  {"AT", 43},  {"GB", 44},
    {"DK", 45},  {"SE", 46},  {"NO", 47},  {"PL", 48},  {"DE", 49},  {"MX", 52},  {"AR", 54},
    {"BR", 55},  {"AU", 61},  {"NZ", 64},  {"SG", 65},  {"JP", 81},  {"KR", 82},  {"CN", 86},
    {"TR", 90},  {"IN", 91},  {"PT", 351}, {"LU", 352}, {"IE", 353}, {"IS", 354}, {"FI", 358},
    {"CZ", 420}, {"HK", 852}, {"TW", 886}, {"IL", 972},
};

// The first locale variable that setlocale would honour, or null.
const char* DecidingLocale() {
    // The first variable with a value decides alone, even when it names no territory: LC_ALL=C
    // with LANG=en_GB.UTF-8 gives 0, not 44.
    const char* const apszNames[] = {"LC_ALL", "LC_TELEPHONE", "LANG"};
    for (const char* pszName : apszNames) {
        const char* psz = std::getenv(pszName);
        // A variable that is set but empty counts as unset, so the search moves on to the next
        // name.
        if (psz != nullptr && *psz != '\0') {
            return psz;
        }
    }
    return nullptr;
}

}  // namespace

int GetUserCountryCode() {
    const char* pszLocale = DecidingLocale();
    if (pszLocale == nullptr) {
        return 0;
    }
    // language[_territory][.codeset][@modifier]
    const char* pszTerritory = std::strchr(pszLocale, '_');
    if (pszTerritory == nullptr) {
        return 0;
    }
    // For "en_GB.UTF-8" the pointer now stands at "GB.UTF-8" and the length comes out as 2. With
    // neither '.' nor '@' present the territory runs to the end of the string.
    ++pszTerritory;
    size_t nLength = std::strcspn(pszTerritory, ".@");
    for (const CountryCode& entry : s_aCountryCodes) {
        // The lengths must agree first: otherwise "G" would match GR, and an empty territory, as
        // in "en_.UTF-8", would compare equal to the first entry. Case is ignored, so "en_gb" also
        // gives 44.
        if (std::strlen(entry.pszTerritory) == nLength &&
            strncasecmp(entry.pszTerritory, pszTerritory, nLength) == 0) {
            return entry.nCode;
        }
    }
    return 0;
}
