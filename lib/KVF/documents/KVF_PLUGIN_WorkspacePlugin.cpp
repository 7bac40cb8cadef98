/*
 * Keeps the program's workspace in one file-level pointer and, as the stages arrive, creates it,
 * hands it to the application, unlinks it and lets it go. A flag beside the pointer records who
 * has to delete it. Subclasses change single steps through the virtual methods that the stage
 * switch calls.
 */
#include "KVF_PLUGIN_WorkspacePlugin.h"

#include "KVF_Application.h"
#include "KVF_PLUGIN_StandardWorkspace.h"

namespace {

// Owned here until stage 4 hands it to the main window's glyph tree.
KVF_PLUGIN_WorkspaceGlyph *Workspace = nullptr;
bool WorkspaceHandedOver = false;

} // namespace

KVF_PLUGIN_WorkspaceGlyph *KVF_PLUGIN_GetWorkspace() {
    return Workspace;
}

void KVF_PLUGIN_WorkspacePlugin::Initialize(KV_InitializationService::StageType stage) {
    switch (stage) {
    case KV_InitializationService::Stage_InitializeDefinition:
        Workspace = CreateWorkspace();
        WorkspaceHandedOver = false;
        break;
    case KV_InitializationService::Stage_InitializeGlobal:
        // Without an application the workspace stays ours: the flag remains false and the last
        // stage deletes it.
        if (Workspace && KVF_ApplicationInstance) {
            KVF_ApplicationInstance->SetClient(Workspace);
            WorkspaceHandedOver = true;
            InitializeWorkspace(Workspace);
        }
        break;
    case KV_InitializationService::Stage_DeinitializeMainWindow:
        if (Workspace)
            DeinitializeWorkspace(Workspace);
        break;
    case KV_InitializationService::Stage_DeinitializeDefinition:
        // A workspace in the main window went with its tree; one never shown is ours to delete.
        if (!WorkspaceHandedOver)
            delete Workspace;
        // Cleared in both cases, so KVF_PLUGIN_GetWorkspace gives null from here on and not a
        // pointer to a deleted workspace.
        Workspace = nullptr;
        WorkspaceHandedOver = false;
        break;
    default:
        break;
    }
}

KVF_PLUGIN_WorkspaceGlyph *KVF_PLUGIN_WorkspacePlugin::CreateWorkspace() {
    return new KVF_PLUGIN_StandardWorkspaceGlyph;
}

void KVF_PLUGIN_WorkspacePlugin::InitializeWorkspace(KVF_PLUGIN_WorkspaceGlyph *workspace) {
    workspace->Initialize();
    workspace->InitializeAppIntercomponentLinks();
}

void KVF_PLUGIN_WorkspacePlugin::DeinitializeWorkspace(KVF_PLUGIN_WorkspaceGlyph *workspace) {
    workspace->Deinitialize();
}
