// Fills the framework's document-window hooks at start-up: the help dialog browses the user's
// guide with this library's document browser, and the document views preview their prints here.

#include "KVFOxKVF_DocumentBrowserGlyph.h"
#include "KVFOxKVF_PrintPreviewDocument.h"
#include "KVF_DocumentWindowHooks.h"

namespace {

KVF_Glyph *CreateHelpBrowser(const KVFO_Document &document, const KV_String &topicId,
                             const std::vector<KV_String> &topicsOfInterest, const KV_Functor<void> &close,
                             const KV_RegistryFolder *optionsFolder) {
    auto *browser = new KVFOxKVF_DocumentBrowserGlyph(
        document, topicId.IsEmpty() ? KVFOxKVF_DocumentBrowserGlyph::GetMockId_FirstChapter() : topicId);
    for (const KV_String &topic : topicsOfInterest)
        browser->AddTopicOfInterest(topic);
    browser->SetCloseCallback(close);
    browser->LoadPersistentOptions(optionsFolder);
    return browser;
}

void SaveHelpBrowserOptions(const KVF_Glyph *browser, KV_RegistryFolder *folder) {
    static_cast<const KVFOxKVF_DocumentBrowserGlyph *>(browser)->SavePersistentOptions(folder);
}

struct InstallHooks {
    InstallHooks() {
        KVF_DocumentWindowHooks hooks;
        hooks.CreateHelpBrowser = &CreateHelpBrowser;
        hooks.SaveHelpBrowserOptions = &SaveHelpBrowserOptions;
        hooks.PrintPreviewDocument = &KVFOxKVF_PrintPreviewDocument;
        KVF_SetDocumentWindowHooks(hooks);
    }
} gInstallHooks;

} // namespace

// Nothing calls this unit by name; the library's link options name the anchor so that every
// program linking the library keeps the unit, and with it the hooks.
extern "C" const int KVFOxKVF_FrameworkHooksLinkAnchor = 1;
