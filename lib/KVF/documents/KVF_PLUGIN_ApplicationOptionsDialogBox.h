#pragma once
// The application options dialog and its registry of page types. Any part of the program
// contributes a page by defining a static page-type object; the dialog behind "&Application
// Options..." in the Options menu lists the active types' pages in the order the types were
// constructed, and remembers which page had the focus in its own configuration folder.

#include "KVF_PLUGIN_ApplicationPersonality.h"
#include "KV_Iterator.h"
#include "KV_String.h"

class KVF_PLUGIN_OptionsHierarchyDialogBoxPage;

class KVF_PLUGIN_ApplicationOptionsDialogBoxPageType {
public:
    // Appends the type to the registered list.
    KVF_PLUGIN_ApplicationOptionsDialogBoxPageType();
    KVF_PLUGIN_ApplicationOptionsDialogBoxPageType(const KVF_PLUGIN_ApplicationOptionsDialogBoxPageType &) =
        delete;
    KVF_PLUGIN_ApplicationOptionsDialogBoxPageType &
    operator=(const KVF_PLUGIN_ApplicationOptionsDialogBoxPageType &) = delete;
    // Leaves the list, so that no dialog reaches a type that is gone.
    virtual ~KVF_PLUGIN_ApplicationOptionsDialogBoxPageType();

    virtual bool IsActive() const { return true; }
    virtual KV_String GetMenuName() const { return KV_String(); }
    // A new page, or null for none.
    virtual KVF_PLUGIN_OptionsHierarchyDialogBoxPage *CreateEditPage() = 0;
};

// The active registered types in registration order; the inactive ones are dropped for the rest of
// the run on the first call.
KV_ReadOnlyIterator<KVF_PLUGIN_ApplicationOptionsDialogBoxPageType *>
KVF_PLUGIN_ApplicationOptionsDialogBoxGetRegisteredPageTypes();

void KVF_PLUGIN_ApplicationOptionsDialogBox_Display();
// Opens on the page of the given type.
void KVF_PLUGIN_ApplicationOptionsDialogBox_Display(
    const KVF_PLUGIN_ApplicationOptionsDialogBoxPageType &firstType);

class KVF_PLUGIN_ApplicationOptionsDialogBoxPlugin : public KVF_PLUGIN_AbstractPlugin {
public:
    void Initialize(KV_InitializationService::StageType stage) override;
    virtual void InstallUserInterfaceAccessElements();
    virtual void InstallMenuElements();
};
