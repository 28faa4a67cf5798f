// Writes the application's icon (app/desktop/AppIcon.h) at every size of the
// icon theme into FOLDER/hicolor/NxN/apps/ferry.png, for the install.
// Usage: ferry_make_icons FOLDER. Exit status 0, or 1 with the reason on stderr.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "app/desktop/AppIcon.h"
#include "platform/base/Resource.h"
#include "resources/EnglishResources.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fputs("usage: ferry_make_icons FOLDER\n", stderr);
        return 1;
    }
    CResourceModule* pEnglish = FerryCreateEnglishResources();
    if (pEnglish == nullptr) {
        fputs("ferry_make_icons: the module's images cannot be made\n", stderr);
        return 1;
    }
    AfxAddResourceSource(pEnglish);
    for (const int nSize : kAppIconSizes) {
        std::string strPath = std::string(argv[1]) + "/hicolor";
        const std::string strSize = std::to_string(nSize) + "x" + std::to_string(nSize);
        for (const std::string& strPart : {std::string(), "/" + strSize, std::string("/apps")}) {
            strPath += strPart;
            mkdir(strPath.c_str(), 0755);  // an existing folder is fine
        }
        strPath += "/ferry.png";
        CString strReason;
        if (!WriteIconPng(strPath.c_str(), nSize, DrawAppIcon(nSize), strReason)) {
            fprintf(stderr, "ferry_make_icons: %s\n", strReason.GetString());
            return 1;
        }
    }
    return 0;
}
