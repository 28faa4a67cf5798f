// CObject: the root of the module's record classes; only the destructor is virtual.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

class CObject {
public:
    CObject() = default;
    virtual ~CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

FERRY_END_EXPORTS
