#include "KVFOxKVSAF_VideoLink.h"

#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVSAF_VideoDisplayDialogBox.h"
#include "KVSAF_VideoReader.h"
#include "KV_Exception.h"

// Referred to by the linker options of the library, so that every program that links it keeps
// this file and the handler registers itself.
extern "C" const int KVFOxKVSAF_VideoLinkAnchor = 1;

namespace {
// The one handler, registered while static objects are constructed.
KVFOxKVSAF_InternalURIHandler VideoLinkHandler;
} // namespace

KV_String KVFOxKVSAF_GetVideoLinkScheme() {
    return "kvsaf";
}

KVFOxKVSAF_InternalURIHandler::KVFOxKVSAF_InternalURIHandler()
    : KVFOxKVF_InternalURIHandler(KVFOxKVSAF_GetVideoLinkScheme()) {}

KVFOxKVSAF_InternalURIHandler::~KVFOxKVSAF_InternalURIHandler() = default;

void KVFOxKVSAF_InternalURIHandler::HandleImp(const KV_AbsoluteURI &uri,
                                              KVFOxKVF_DocumentDisplayGlyph *displayGlyph) {
    KVSAF_VideoDisplayDialogBox dialog(KVSAF_LoadVideoResource(uri), KV_String(), uri.GetURI());
    if (displayGlyph)
        dialog.SetRequestedParentWindow(displayGlyph->GetParentWindow());
    try {
        dialog.Run();
    } catch (const KV_CancelCurrentOperationException &) {
    }
}
