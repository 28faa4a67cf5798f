// The module's string of dropped control bytes.
#include "textio/ControlCharSet.h"

static_assert(g_nControlChars == 22, "ControlCharSet holds 22 bytes");

// Constant-initialised (CString's default constructor is constexpr), so it is
// a valid empty string before the module entry builds it.
CString ControlCharSet;

void BuildControlCharSet() {
    ControlCharSet = CString(reinterpret_cast<const char*>(g_achControlChars), g_nControlChars);
}

void DestroyControlCharSet() {
    ControlCharSet.Empty();
}
