// Ferry's public header: a host includes this one file to reach every class
// and function that the module exports.
#pragma once

#include "platform/base/CObArray.h"
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"
#include "platform/base/Resource.h"
#include "platform/base/TextStream.h"
#include "platform/base/Types.h"
#include "platform/base/CFile.h"
#include "platform/base/CodePage.h"
#include "platform/base/FindFile.h"
#include "platform/base/Locale.h"

#include "catalogue/FileTypes.h"
#include "textio/CharSet.h"
#include "textio/ControlCharSet.h"
#include "textio/FieldReader.h"
