// Resource modules and the process-wide chain of resource sources.
//
// A CResourceModule is what an HINSTANCE names: a set of resources by number.
// Each kind has its own numbers: strings, dialog templates, dialog
// initialisation lists (keyed by their template's number), bitmaps, cursors
// and icons. The module's own English set is one module; a language library
// loaded from a file is another, whose fallback is the English set, so that a
// number the language file lacks still resolves. A language module may also
// hold new texts for a dialog (caption and control texts) rather than a whole
// template: looking the template up then gives the fallback's template with
// those texts put in, so a translation never has to repeat a layout.
//
// Registering a module (what CDynLinkLibrary does) appends it to the chain;
// every lookup walks the chain from the first registration and takes the first
// module that has the number, asking each module's fallback after it. A
// registration may carry an owner token, so that its owner can later point it
// at another module or take it back without disturbing other registrations of
// the same module.
//
// Neither the chain nor a module owns the modules it refers to. The pointers
// that lookups return stay valid while the module that holds the resource
// lives and none of its resources or its fallback is changed. UI thread only.
#pragma once

#include "platform/base/Export.h"
FERRY_BEGIN_EXPORTS

#include <map>
#include <memory>

#include "platform/base/CString.h"
#include "platform/base/DialogTemplate.h"
#include "platform/base/ImageResource.h"
#include "platform/base/Types.h"

typedef WORD LANGID;

class CResourceModule {
public:
    explicit CResourceModule(const char* pszName);
    virtual ~CResourceModule();
    CResourceModule(const CResourceModule&) = delete;
    CResourceModule& operator=(const CResourceModule&) = delete;

    const CString& GetName() const { return m_strName; }
    // The language of the module's texts (1033 for English); 0 when unknown.
    LANGID GetLanguage() const { return m_nLanguage; }
    void SetLanguage(LANGID nLanguage) { m_nLanguage = nLanguage; }

    // The code page this module's strings are written in: 1252 for the
    // built-in English set, 0 (the default) for texts already in the host's
    // ANSI page, as a language file's are. Under a UTF-8 ANSI page the strings
    // of a 1252 module are looked up as UTF-8, so a sign such as the
    // registered mark reaches the screen whole.
    void SetStringCodePage(UINT nCodePage) { m_nStringCodePage = nCodePage; }

    // Adds or replaces string nID.
    void SetString(UINT nID, const CString& strText);
    // The text of string nID in this module alone, or null.
    const CString* FindOwnString(UINT nID) const;
    // The text in this module, else in its fallback chain, or null.
    const CString* FindString(UINT nID) const;
    size_t GetStringCount() const { return m_strings.size(); }

    // Adds or replaces dialog template nID.
    void SetDialogTemplate(UINT nID, const CDialogTemplate& tpl);
    // Adds or replaces the new texts of dialog nID.
    void SetDialogTexts(UINT nID, const CDialogTextOverrides& texts);
    // This module's own whole template nID, or null.
    const CDialogTemplate* FindOwnDialogTemplate(UINT nID) const;
    // This module's own new texts for dialog nID, or null.
    const CDialogTextOverrides* FindOwnDialogTexts(UINT nID) const;
    // Template nID: this module's own, else its fallback's, with this module's
    // new texts put in when it has any. Null when neither this module nor its
    // fallback chain has the template (new texts alone make no template).
    const CDialogTemplate* FindDialogTemplate(UINT nID) const;
    size_t GetDialogTemplateCount() const { return m_dialogs.size(); }

    // Adds the entries of init to dialog nID's initialisation list; an entry
    // replaces one of the same control.
    void SetDialogInit(UINT nID, const CDialogInit& init);
    const CDialogInit* FindOwnDialogInit(UINT nID) const;
    // The initialisation list of dialog nID: the fallback's, with each control
    // that this module lists taking this module's items. Null when no module
    // of the chain has one.
    const CDialogInit* FindDialogInit(UINT nID) const;

    // Adds or replaces image nID of the kind.
    void SetImage(ImageResourceKind nKind, UINT nID, const CImageResource& image);
    const CImageResource* FindOwnImage(ImageResourceKind nKind, UINT nID) const;
    // The image in this module, else in its fallback chain, or null.
    const CImageResource* FindImage(ImageResourceKind nKind, UINT nID) const;
    size_t GetImageCount(ImageResourceKind nKind) const;

    // Not owned; must outlive this module's lookups. Null for none. A module
    // must not become its own fallback, directly or through others: SetFallback
    // refuses such a link and returns FALSE.
    BOOL SetFallback(const CResourceModule* pFallback);
    const CResourceModule* GetFallback() const { return m_pFallback; }

private:
    void ClearMerged();

    CString m_strName;
    LANGID m_nLanguage = 0;
    UINT m_nStringCodePage = 0;
    std::map<UINT, CString> m_strings;
    // UTF-8 forms of the 1252 strings that are not plain ASCII, made at the
    // first lookup under a UTF-8 ANSI page.
    mutable std::map<UINT, CString> m_utf8Strings;
    std::map<UINT, CDialogTemplate> m_dialogs;
    std::map<UINT, CDialogTextOverrides> m_dialogTexts;
    std::map<UINT, CDialogInit> m_dialogInits;
    std::map<UINT, CImageResource> m_images[3];
    const CResourceModule* m_pFallback = nullptr;
    // Templates and lists made by merging this module's texts over its
    // fallback's; built at the first lookup, dropped when anything changes.
    mutable std::map<UINT, std::unique_ptr<CDialogTemplate>> m_mergedDialogs;
    mutable std::map<UINT, std::unique_ptr<CDialogInit>> m_mergedInits;
};

typedef CResourceModule* HINSTANCE;
typedef CResourceModule* HMODULE;

// Appends hModule to the chain of resource sources (a module may appear more
// than once: each registration counts).
void AfxAddResourceSource(HINSTANCE hModule);
// Removes the last registration of hModule; returns FALSE when it has none.
BOOL AfxRemoveResourceSource(HINSTANCE hModule);
// Removes every registration of hModule.
void AfxRemoveAllResourceSources(HINSTANCE hModule);
// How many registrations the chain holds.
int AfxGetResourceSourceCount();
// The registration at nIndex (0 = first), or null.
HINSTANCE AfxGetResourceSource(int nIndex);

// Registrations with an owner token (pOwner not null; one registration per
// owner). Add appends one (or, when pOwner already has one, points it at
// hModule in place). Set points the owner's registration at hModule and
// returns FALSE when the owner has none. Remove takes it out and returns
// FALSE when there is none. GetResourceSourceFor gives the module it names,
// or null.
void AfxAddResourceSourceFor(const void* pOwner, HINSTANCE hModule);
BOOL AfxSetResourceSourceFor(const void* pOwner, HINSTANCE hModule);
BOOL AfxRemoveResourceSourceFor(const void* pOwner);
HINSTANCE AfxGetResourceSourceFor(const void* pOwner);
// Points every registration of hOld, owned or not, at hNew in place; returns
// how many there were. Used before a module is destroyed, so that no
// registration is left naming it.
int AfxReplaceResourceSource(HINSTANCE hOld, HINSTANCE hNew);

// The text of string nID from the first registered module that has it, or null.
const CString* AfxFindStringResource(UINT nID);
// Dialog template nID, its initialisation list, and the images, looked up the
// same way; null when no registered module has the number.
const CDialogTemplate* AfxFindDialogTemplate(UINT nID);
const CDialogInit* AfxFindDialogInit(UINT nID);
const CImageResource* AfxFindImage(ImageResourceKind nKind, UINT nID);
const CImageResource* AfxFindBitmap(UINT nID);
const CImageResource* AfxFindCursor(UINT nID);
const CImageResource* AfxFindIcon(UINT nID);

FERRY_END_EXPORTS
