#pragma once
// Extensions: optional, client-specific feature sets compiled into the plotter. Each is one static
// object of a subclass of LumaraExtension, which registers itself when constructed; every start-up
// and shut-down stage is handed to every extension in the order of registration, and the
// "Extensions" page of the application options dialog lists them with buttons for their
// information and properties. The list does not own the extensions. GUI thread only.

#include "KV_InitializationService.h"
#include "KV_List.h"
#include "KV_String.h"

class LumaraExtension {
public:
    // Appends the extension at the tail of the registered list.
    LumaraExtension();
    virtual ~LumaraExtension();

    virtual KV_String GetName() const = 0;
    // Called with every stage, 1 to 13.
    virtual void Initialize(KV_InitializationService::StageType stage) = 0;
    virtual bool InformationAvailable() const { return false; }
    // The help topic when there is one, else the information text in a report dialog.
    virtual void DisplayInformation() const;
    virtual KV_String GetInformationHelpTopic() const { return KV_String(); }
    virtual KV_String GetInformation() const { return KV_String(); }
    virtual bool HasEditableProperties() const { return false; }
    virtual void DisplayEditPropertiesDialogBox() {}

    LumaraExtension(const LumaraExtension &) = delete;
    LumaraExtension &operator=(const LumaraExtension &) = delete;
};

// Made on first use, so that extensions of any source file's static initializers find it.
KV_List<LumaraExtension *> &GetRegisteredExtensionList();

// The stage callback: every stage to every registered extension, head to tail.
void Lumara_Extension_InitializationServiceCallback(KV_InitializationService::StageType stage);

// The program refers to this so that the page and the stage callback are linked in.
int *Lumara_Extension_LinkAnchor();
