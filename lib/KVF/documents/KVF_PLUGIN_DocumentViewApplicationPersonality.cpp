#include "KVF_PLUGIN_DocumentViewApplicationPersonality.h"

#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_PLUGIN_DocumentType.h"
#include "KVF_PLUGIN_DocumentViewPlugin.h"
#include "KVF_PLUGIN_WorkspacePlugin.h"
#include "KV_Assert.h"

namespace {

constexpr const char *SourceFile = "lib/KVF/KVF_PLUGIN_DocumentViewApplicationPersonality";

} // namespace

void KVF_PLUGIN_DocumentViewApplicationPersonality::RegisterPlugins() {
    KVF_PLUGIN_StandardApplicationPersonality::RegisterPlugins();
    RegisterWorkspace();
    RegisterDocumentManager();
}

void KVF_PLUGIN_DocumentViewApplicationPersonality::InitializeSelf(
    KV_InitializationService::StageType stage) {
    KVF_PLUGIN_StandardApplicationPersonality::InitializeSelf(stage);
    if (stage != KV_InitializationService::Stage_InitializePackage)
        return;
    KVF_PLUGIN_DocumentManagerGlyph *manager = KVF_PLUGIN_GetDocumentManager();
    KV_AssertText(manager, "DocumentManager", SourceFile);
    if (manager)
        AddDocumentTypes(manager);
}

void KVF_PLUGIN_DocumentViewApplicationPersonality::RegisterWorkspace() {
    Register(new KVF_PLUGIN_WorkspacePlugin);
}

void KVF_PLUGIN_DocumentViewApplicationPersonality::RegisterDocumentManager() {
    Register(new KVF_PLUGIN_DocumentViewPlugin);
}

void KVF_PLUGIN_DocumentViewApplicationPersonality::AddDocumentTypes(
    KVF_PLUGIN_DocumentManagerGlyph *manager) {
    manager->AddDocumentType(KV_UniquePtr<KVF_PLUGIN_DocumentType>(new KVF_PLUGIN_DocumentType));
}
