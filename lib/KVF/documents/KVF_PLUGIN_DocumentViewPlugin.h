#pragma once
// The document-view plug-in gives a program its document manager: it makes the manager at
// initialization stage 1, splices it around the workspace and initializes it at stage 4 (after
// the personality added the document types at stage 3), and opens the documents named on the
// command line at stage 6. A program may subclass it to supply a manager of its own.

#include "KVF_PLUGIN_ApplicationPersonality.h"

class KVF_PLUGIN_DocumentManagerGlyph;

class KVF_PLUGIN_DocumentViewPlugin : public KVF_PLUGIN_AbstractPlugin {
public:
    ~KVF_PLUGIN_DocumentViewPlugin() override;
    void Initialize(KV_InitializationService::StageType stage) override;
    virtual KVF_PLUGIN_DocumentManagerGlyph *CreateDocumentManager();
    // Initializes the manager's glyph tree, then links it to the menu and its types.
    virtual void InitializeDocumentManager(KVF_PLUGIN_DocumentManagerGlyph *manager);
    virtual void LoadDocumentsSpecifiedOnCommandLine(KVF_PLUGIN_DocumentManagerGlyph *manager);

private:
    // A manager never handed to the main window is the plug-in's to delete.
    bool ManagerHandedOver = false;
};
