// Putting a number into a loaded text.
#include "platform/base/TextTemplate.h"

CString FillNumber(const CString& strText, long nValue) {
    const int nLength = strText.GetLength();
    const char* pch = strText.GetString();
    int nAt = -1;
    // No double-byte character of the supported code pages has '%' as a trail
    // byte, so a byte-wise search cannot split one.
    for (int i = 0; i + 1 < nLength; ++i) {
        if (pch[i] == '%' && pch[i + 1] == 'd') {
            nAt = i;
            break;
        }
    }
    if (nAt < 0) {
        return strText;
    }
    CString strNumber;
    strNumber.Format("%ld", nValue);
    CString strResult;
    strResult.Preallocate(nLength - 2 + strNumber.GetLength());
    strResult.Append(pch, nAt);
    strResult += strNumber;
    strResult.Append(pch + nAt + 2, nLength - nAt - 2);
    return strResult;
}
