// What a ferry database file is marked with and holds beside the tables:
// the application id and schema version in the SQLite header, and the host's
// own settings in the setting table. Shared by the store (app/store/Store.h)
// and its schema (app/store/StoreSchema.cpp). Constants only; any thread.
#pragma once

#include <map>
#include <utility>

#include "platform/base/CString.h"

// Marks our files in the SQLite header ("FrrY"), so a foreign database is
// told apart from ours before anything is read from it.
inline constexpr int kStoreApplicationId = 0x46727259;
// The schema this program writes; app/store/StoreSchema.cpp holds the steps
// up to it.
inline constexpr int kStoreSchemaVersion = 11;

// Orders (section, key) byte by byte. std::pair's own ordering must not be
// used: under C++20 it compares through CString's conversion to a pointer,
// that is by address.
struct CSettingsKeyLess {
    bool operator()(const std::pair<CString, CString>& a,
                    const std::pair<CString, CString>& b) const {
        const int nSection = a.first.Compare(b.first);
        return nSection < 0 || (nSection == 0 && a.second.Compare(b.second) < 0);
    }
};

// The settings, keyed by (section, key).
typedef std::map<std::pair<CString, CString>, CString, CSettingsKeyLess> CSettingsMap;

// Where the host keeps its own settings in the settings table.
inline constexpr const char* kStoreSettingsSection = "Ferry";
inline constexpr const char* kMaxRecordsKey = "MaxRecords";
// A handheld holds about this many records per table.
inline constexpr int kDefaultMaxRecords = 10000;
// How long a command waits for another one's write lock, in seconds.
inline constexpr const char* kWaitSecondsKey = "WaitSeconds";
inline constexpr int kDefaultWaitSeconds = 60;
// The names 'ferry config' gives these settings, which the messages use.
inline constexpr const char* kMaxRecordsName = "max-records";
inline constexpr const char* kWaitSecondsName = "wait-seconds";
