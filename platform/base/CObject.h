// CObject: the root of the module's record classes and of the window
// classes, with run-time class information.
//
// Every CObject can name its class at run time (GetRuntimeClass): a
// CRuntimeClass gives the class's name, its size, its base class's record
// and, for a class that can be created by name, a factory. A class takes part
// with DECLARE_DYNAMIC(Class) in its declaration and
// IMPLEMENT_DYNAMIC(Class, Base) in its source file; a class without them
// answers with its nearest base's record. The records are constant data that
// live for the whole process. Nothing here allocates. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include "platform/base/Types.h"

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                     // 0xFFFF: the class is not serialised
    CObject* (*m_pfnCreateObject)();    // null: no creation by name
    const CRuntimeClass* m_pBaseClass;  // null for CObject only

    // TRUE when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    // A new object of the class, owned by the caller; null for a class that
    // has no factory.
    CObject* CreateObject() const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

class CObject {
public:
    // The record of the object's most derived class that declared one.
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;

    // TRUE when the object's class is pClass or derives from it.
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static const CRuntimeClass classCObject;
};

#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static const CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                      \
    const CRuntimeClass class_name::class##class_name = {                   \
        #class_name, static_cast<int>(sizeof(class_name)), 0xFFFF, nullptr, \
        RUNTIME_CLASS(base_class_name)};                                    \
    const CRuntimeClass* class_name::GetRuntimeClass() const {              \
        return RUNTIME_CLASS(class_name);                                   \
    }

FERRY_END_EXPORTS
