/*
 * Finds the custom field for a birthday or web address by classifying labels through the
 * column-name table and then ranking the free fields, a label that names the kind ahead of a
 * default one.
 */
#include "import/LabelledCustomFields.h"

#include "import/ColumnNames.h"

const char* DefaultLabelOf(LabelledKind nKind) {
    return nKind == LabelledWebsite ? "Website" : "Birthday";
}

LabelledKind LabelledKindOf(const CString& strLabel, bool bUtf8) {
    if (strLabel.IsEmpty()) {
        return LabelledNone;
    }
    const ColumnTarget nTarget = LookUpColumnName(strLabel, bUtf8).nTarget;
    return nTarget == ColBirthday  ? LabelledBirthday
           : nTarget == ColWebPage ? LabelledWebsite
                                   : LabelledNone;
}

// The number has to match the field: "Custom 3" is a default for field 3 but a chosen name on
// field 1.
bool IsDefaultCustomLabel(const CString& strLabel, int n) {
    CString strDefault;
    strDefault.Format("Custom %d", n);
    return strLabel.IsEmpty() || strLabel == strDefault;
}

int ChooseLabelledCustomField(LabelledKind nKind, const CString rgstrLabels[4],
                              const bool rgbUsed[4], bool bUtf8, int nHint) {
    // nKind must be a real kind, since LabelledNone would match every label the table doesn't
    // know.
    auto names = [&](int n) { return LabelledKindOf(rgstrLabels[n - 1], bUtf8) == nKind; };
    if (nHint >= 1 && nHint <= 4 && !rgbUsed[nHint - 1] &&
        (names(nHint) || IsDefaultCustomLabel(rgstrLabels[nHint - 1], nHint))) {
        return nHint;
    }
    for (int n = 1; n <= 4; ++n) {
        if (!rgbUsed[n - 1] && names(n)) {
            return n;
        }
    }
    for (int n = 1; n <= 4; ++n) {
        if (!rgbUsed[n - 1] && IsDefaultCustomLabel(rgstrLabels[n - 1], n)) {
            return n;
        }
    }
    return 0;
}
