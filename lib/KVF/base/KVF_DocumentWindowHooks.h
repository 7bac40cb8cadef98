#pragma once
// The two document windows the framework opens but does not build itself: the help dialog's
// document browser and the document views' print preview. Both belong to the formatted-document
// window layer, which builds on this framework; that layer installs the hooks at start-up (linking
// it is enough). Without it the help dialog has no browser and print preview does nothing.

#include <cstdint>
#include <vector>

#include "KV_Functor.h"
#include "KV_String.h"

class KVF_Glyph;
class KVFO_Document;
class KV_RegistryFolder;

struct KVF_DocumentWindowHooks {
    // A browser over the document, opened at topicId (the first chapter when empty), listing the
    // topics of interest in their order; closing it calls close. Its options are read from
    // optionsFolder (which may be null).
    KVF_Glyph *(*CreateHelpBrowser)(const KVFO_Document &document, const KV_String &topicId,
                                    const std::vector<KV_String> &topicsOfInterest,
                                    const KV_Functor<void> &close,
                                    const KV_RegistryFolder *optionsFolder) = nullptr;
    // Saves the options of a browser made by CreateHelpBrowser.
    void (*SaveHelpBrowserOptions)(const KVF_Glyph *browser, KV_RegistryFolder *folder) = nullptr;
    // Shows the print preview of the document from the page given.
    void (*PrintPreviewDocument)(const KVFO_Document &document, int32_t initialFirstPageIndex) = nullptr;
};

void KVF_SetDocumentWindowHooks(const KVF_DocumentWindowHooks &hooks);
const KVF_DocumentWindowHooks &KVF_GetDocumentWindowHooks();
