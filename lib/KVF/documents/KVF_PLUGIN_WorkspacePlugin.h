#pragma once
// The workspace plug-in makes the workspace at initialization stage 1, sets it as the
// application's client and links it to the other components at stage 4, and unlinks it at stage
// 9. The workspace it made stays reachable through KVF_PLUGIN_GetWorkspace for the whole run.

#include "KVF_PLUGIN_ApplicationPersonality.h"

class KVF_PLUGIN_WorkspaceGlyph;

class KVF_PLUGIN_WorkspacePlugin : public KVF_PLUGIN_AbstractPlugin {
public:
    void Initialize(KV_InitializationService::StageType stage) override;
    // A standard workspace unless a program wants its own.
    virtual KVF_PLUGIN_WorkspaceGlyph *CreateWorkspace();
    // Initializes the workspace's glyph tree, then links it to the other components.
    virtual void InitializeWorkspace(KVF_PLUGIN_WorkspaceGlyph *workspace);
    virtual void DeinitializeWorkspace(KVF_PLUGIN_WorkspaceGlyph *workspace);
};

// The workspace of the run: null before stage 1 or without a workspace plug-in.
KVF_PLUGIN_WorkspaceGlyph *KVF_PLUGIN_GetWorkspace();
