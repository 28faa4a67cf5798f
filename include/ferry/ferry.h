// Ferry's public header: a host includes this one file to reach every class
// and function that the module exports, and the host-side libraries and
// platform layer those classes are written in.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

// The platform layer.
#include "platform/base/AnsiText.h"
#include "platform/base/CFile.h"
#include "platform/base/CObArray.h"
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"
#include "platform/base/CodePage.h"
#include "platform/base/DialogTemplate.h"
#include "platform/base/DynLinkLibrary.h"
#include "platform/base/FileReplacement.h"
#include "platform/base/FindFile.h"
#include "platform/base/ImageResource.h"
#include "platform/base/LanguageFile.h"
#include "platform/base/Locale.h"
#include "platform/base/Resource.h"
#include "platform/base/TextStream.h"
#include "platform/base/TextTemplate.h"
#include "platform/base/Types.h"
#include "platform/base/WindowStyles.h"
#include "platform/text/Charsets.h"
#include "platform/ui/AfxWin.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/DialogMessageBox.h"
#include "platform/ui/InputDriver.h"
#include "platform/ui/display/LiveDisplay.h"

// The host's libraries.
#include "host/CurrentUser.h"
#include "host/KestrelCmn.h"
#include "host/KestrelUI.h"
#include "host/LocaleKit.h"
#include "host/RecTable.h"

// The module.
#include "catalogue/FileTypes.h"
#include "export/ExpFileDialog.h"
#include "export/ExpFlds.h"
#include "import/GetImportFields.h"
#include "importui/FieldOrder.h"
#include "importui/FieldPlacement.h"
#include "importui/ImpFlds.h"
#include "importui/SubImpFlds.h"
#include "module/ModuleEntry.h"
#include "resources/ResourceIds.h"
#include "textio/CharSet.h"
#include "textio/ControlCharSet.h"
#include "textio/FieldReader.h"

FERRY_END_EXPORTS
