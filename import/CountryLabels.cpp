/*
 * Replaces the City, State and Zip labels of an address engine with string resources picked by the
 * user's country code. ApplyCountryLabels finds the country's row in a constant table, and
 * SetLabel writes its three texts into the engine's fields, over whatever the constructor or a
 * template put there.
 */
#include "import/CountryLabels.h"

#include "import/GetImportFields.h"
#include "platform/base/Locale.h"

namespace {

struct CountryLabelRow {
    int nCountry;
    UINT nCity;
    UINT nState;
    UINT nZip;
};

// clang-format off
constexpr CountryLabelRow kCountryLabels[] = {
    {2,  202, 355, 356},  // City, Province, Postal Code
    {44, 357, 358, 359},  // Town, County, Post Code
    {61, 202, 203, 359},  // City, State, Post Code
    {81, 202, 203, 359},  // City, State, Post Code
};
// clang-format on

constexpr int kFieldCity = 13;
constexpr int kFieldState = 14;
constexpr int kFieldZip = 15;

void SetLabel(CGetImportFields* pEngine, int nField, UINT nID) {
    ImportFlds* pField = pEngine->GetField(nField);
    if (pField != nullptr) {
        CString strLabel;
        strLabel.LoadString(nID);
        pField->m_strLabel = strLabel;
    }
}

}  // namespace

void ApplyCountryLabels(CGetImportFields* pEngine, int bHandle81) {
    if (pEngine == nullptr || pEngine->m_appId != AppAddress) {
        return;
    }
    const int nCountry = GetUserCountryCode();
    // Country 81 has a row in the table, so without this early return its labels would change even
    // when bHandle81 is 0.
    if (nCountry == 81 && !bHandle81) {
        return;
    }
    for (const CountryLabelRow& row : kCountryLabels) {
        if (row.nCountry == nCountry) {
            SetLabel(pEngine, kFieldCity, row.nCity);
            SetLabel(pEngine, kFieldState, row.nState);
            SetLabel(pEngine, kFieldZip, row.nZip);
            return;
        }
    }
}
