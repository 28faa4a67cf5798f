#include "import/DeviceMaps.h"

#include <deque>

// clang-format off
const DefaultMap DeviceABMap[] = {
    {0, 1, 192, 255},   // Last Name
    {1, 1, 450, 255},   // last-name reading (language library only)
    {2, 1, 193, 255},   // First Name
    {3, 1, 451, 255},   // first-name reading
    {4, 1, 194, 255},   // Title
    {5, 1, 195, 255},   // Company
    {6, 1, 452, 255},   // company reading
    {7, 1, 196, 255},   // Work: phone slot 1
    {-1, 1, 212, 255},  // Phone 1
    {8, 1, 197, 255},   // Home: phone slot 2
    {-1, 1, 213, 255},  // Phone 2
    {9, 1, 198, 255},   // Fax: phone slot 3
    {-1, 1, 214, 255},  // Phone 3
    {10, 1, 199, 255},  // E-Mail: phone slot 4
    {-1, 1, 215, 255},  // Phone 4
    {11, 1, 303, 255},  // Mobile: phone slot 5
    {-1, 1, 302, 255},  // Phone 5
    {12, 1, 201, 255},  // Address
    {13, 1, 202, 255},  // City
    {14, 1, 203, 255},  // State
    {15, 1, 204, 255},  // Zip
    {16, 1, 205, 255},  // Country
    {17, 1, 207, 255},  // Custom 1
    {-1, 1, 207, 255},
    {18, 1, 208, 255},  // Custom 2
    {-1, 1, 208, 255},
    {19, 1, 209, 255},  // Custom 3
    {-1, 1, 209, 255},
    {20, 1, 210, 255},  // Custom 4
    {-1, 1, 210, 255},
    {21, 1, 206, 4096}, // Note
    {22, 1, 211, 255},  // Private
    {23, 1, 200, 255},  // Category
    {0, 0, 0, 0},
};

const DefaultMap DeviceMPMap[] = {
    {0, 1, 217, 4096},  // Memo
    {1, 1, 211, 255},   // Private
    {2, 1, 200, 255},   // Category
    {0, 0, 0, 0},
};
// clang-format on

static_assert(sizeof(DeviceABMap) / sizeof(DeviceABMap[0]) == kDeviceABMapRows + 1);
static_assert(sizeof(DeviceMPMap) / sizeof(DeviceMPMap[0]) == kDeviceMPMapRows + 1);

int GetDefaultMapRowCount(const DefaultMap* pMap) {
    int nRows = 0;
    if (pMap != nullptr) {
        while (pMap[nRows].labelKind != 0) {
            ++nRows;
        }
    }
    return nRows;
}

// A deque keeps the texts where they are as it grows, so a pointer handed out
// stays valid.
static std::deque<CString>& LabelTexts() {
    static std::deque<CString> s_texts;
    return s_texts;
}

int32_t AddDefaultMapLabelText(const CString& strText) {
    LabelTexts().push_back(strText);
    return static_cast<int32_t>(LabelTexts().size() - 1);
}

const CString* GetDefaultMapLabelText(int32_t nIndex) {
    const std::deque<CString>& texts = LabelTexts();
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= texts.size()) {
        return nullptr;
    }
    return &texts[static_cast<size_t>(nIndex)];
}
