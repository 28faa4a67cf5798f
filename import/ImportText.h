// Small text helpers the two import writers share: the length cut, the
// Private and Category values, and the progress count.
//
// Free functions without state. UI thread only.
#pragma once

#include "platform/base/CString.h"

class CCategoryMgr;
class CDialog;

// The leading bytes of strText that ValidateNumberDec allows for nLimit bytes.
CString CutToLength(const CString& strText, int nLimit);
// 1 for the text "1", 0 for anything else.
int PrivateFlagOf(const CString& strText);
// The index of the category named strText, or 0 ("Unfiled") for an empty
// text or a name that no category has.
int CategoryIndexOf(const CString& strText, CCategoryMgr* pCategories);
// Whether a category of the name strText exists.
bool IsCategoryName(const CString& strText, CCategoryMgr* pCategories);
// Shows nCount in control nControlId of pProgress, "41,200 of 100,000" when
// nTotal is positive; does nothing when pProgress is null.
void ShowProgress(CDialog* pProgress, int nControlId, int nCount, int nTotal = 0);
