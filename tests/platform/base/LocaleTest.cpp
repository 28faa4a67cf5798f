/*
 * Checks which country calling code GetUserCountryCode gives for different settings of three
 * environment variables. The fixture saves the variables before the test and puts them back
 * afterwards, because they belong to the whole process and would otherwise leak into later tests.
 * Both the table rows and the restore go through Set, which keeps unset and empty apart.
 */
#include "platform/base/Locale.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using Env = std::optional<std::string>;

// The order is shared: m_saved, the parameters of Set and its apValues array all use the same
// indexes.
const char* const s_apszVariables[] = {"LC_ALL", "LC_TELEPHONE", "LANG"};

class LocaleTest : public testing::Test {
protected:
    // The values are copied into strings because a pointer from getenv may become invalid once
    // setenv or unsetenv changes the variable.
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* psz = std::getenv(s_apszVariables[i]);
            m_saved[i] = psz != nullptr ? Env(psz) : std::nullopt;
        }
    }
    void TearDown() override { Set(m_saved[0], m_saved[1], m_saved[2]); }

    static void Set(const Env& all, const Env& telephone, const Env& lang) {
        const Env* apValues[] = {&all, &telephone, &lang};
        for (int i = 0; i < 3; ++i) {
            if (*apValues[i]) {
                setenv(s_apszVariables[i], apValues[i]->value().c_str(), 1);
            } else {
                // An absent value removes the variable instead of setting it to empty, so a
                // variable that did not exist before the test does not exist after it.
                unsetenv(s_apszVariables[i]);
            }
        }
    }

    Env m_saved[3];
};

TEST_F(LocaleTest, CountryCodeFromTheDecidingVariable) {
    struct LocaleCase {
        Env all;
        Env telephone;
        Env lang;
        int nCode;
    };
    const Env none = std::nullopt;
    const std::vector<LocaleCase> cases = {
        {none, none, "en_GB.UTF-8", 44}, {none, none, "en_US", 1},
        {none, none, "en_CA.UTF-8", 2},  // Canada as the original platform reports it
        {none, none, "fr_CA", 2},        {none, none, "fr_FR.ISO-8859-1", 33},
        {none, none, "de_DE@euro", 49},  {none, none, "de_DE.UTF-8@euro", 49},
        {none, none, "ja_JP.eucJP", 81}, {none, none, "en_AU", 61},
        {none, none, "en_gb", 44},       {"fr_FR", "de_DE", "en_GB", 33},  // LC_ALL first
        {none, "de_DE", "en_GB", 49},                                      // then LC_TELEPHONE
        {"", "", "en_GB", 44},                                             // empty counts as unset
        {"C", none, "en_GB", 0},  // the first set variable decides, even without a country
        {none, "POSIX", "en_GB", 0},     {none, none, "C.UTF-8", 0},
        {none, none, "en_XX", 0},        {none, none, "en_", 0},
        {none, none, "en_GBR", 0},       {none, none, none, 0},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.all.value_or("-") << " " << c.telephone.value_or("-")
                                        << " " << c.lang.value_or("-"));
        Set(c.all, c.telephone, c.lang);
        // Every row runs in the same process, so the environment has to be read again on each
        // call; an answer kept from the first row, 44, would fail the second, which expects 1.
        EXPECT_EQ(GetUserCountryCode(), c.nCode);
    }
}

}  // namespace
