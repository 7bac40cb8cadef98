#pragma once
// The personality of a document-view program: the standard plug-ins, then the workspace, then
// the document manager; at stage 3, once the manager exists, it adds the program's document
// types. A program overrides AddDocumentTypes with its own types.

#include "KVF_PLUGIN_ApplicationPersonality.h"

class KVF_PLUGIN_DocumentManagerGlyph;

class KVF_PLUGIN_DocumentViewApplicationPersonality : public KVF_PLUGIN_StandardApplicationPersonality {
public:
    void RegisterPlugins() override;
    void InitializeSelf(KV_InitializationService::StageType stage) override;
    virtual void RegisterWorkspace();
    virtual void RegisterDocumentManager();
    // One plain document type unless a program has its own.
    virtual void AddDocumentTypes(KVF_PLUGIN_DocumentManagerGlyph *manager);
};
