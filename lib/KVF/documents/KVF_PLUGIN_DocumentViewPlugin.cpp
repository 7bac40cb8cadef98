#include "KVF_PLUGIN_DocumentViewPlugin.h"

#include "KVF_Application.h"
#include "KVF_PLUGIN_DocumentManager.h"

KVF_PLUGIN_DocumentViewPlugin::~KVF_PLUGIN_DocumentViewPlugin() = default;

void KVF_PLUGIN_DocumentViewPlugin::Initialize(KV_InitializationService::StageType stage) {
    switch (stage) {
    case KV_InitializationService::Stage_InitializeDefinition:
        KVF_PLUGIN_DocumentManagerInstance = CreateDocumentManager();
        ManagerHandedOver = false;
        break;
    case KV_InitializationService::Stage_InitializeGlobal:
        // The workspace plug-in, registered before this one, has set the client in this stage.
        if (KVF_PLUGIN_DocumentManagerInstance && KVF_ApplicationInstance) {
            KVF_ApplicationInstance->SpliceInGlyph(KVF_PLUGIN_DocumentManagerInstance,
                                                   KVF_Application::SpliceLocation_AroundClient);
            ManagerHandedOver = true;
            InitializeDocumentManager(KVF_PLUGIN_DocumentManagerInstance);
        }
        break;
    case KV_InitializationService::Stage_InitializeInteractive:
        if (KVF_PLUGIN_DocumentManagerInstance)
            LoadDocumentsSpecifiedOnCommandLine(KVF_PLUGIN_DocumentManagerInstance);
        break;
    case KV_InitializationService::Stage_DeinitializeDefinition:
        if (!ManagerHandedOver)
            delete KVF_PLUGIN_DocumentManagerInstance;
        KVF_PLUGIN_DocumentManagerInstance = nullptr;
        ManagerHandedOver = false;
        break;
    default:
        break;
    }
}

KVF_PLUGIN_DocumentManagerGlyph *KVF_PLUGIN_DocumentViewPlugin::CreateDocumentManager() {
    return new KVF_PLUGIN_DocumentManagerGlyph;
}

void KVF_PLUGIN_DocumentViewPlugin::InitializeDocumentManager(KVF_PLUGIN_DocumentManagerGlyph *manager) {
    manager->Initialize();
    manager->InitializeAppIntercomponentLinks();
}

void KVF_PLUGIN_DocumentViewPlugin::LoadDocumentsSpecifiedOnCommandLine(
    KVF_PLUGIN_DocumentManagerGlyph *manager) {
    manager->LoadDocumentsSpecifiedOnCommandLine();
}
