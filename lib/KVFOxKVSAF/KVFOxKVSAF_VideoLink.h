#pragma once
// Screen-video links: a link written as "kvsaf:" and the address of a video (a file name relative
// to the document that holds it, or an "intres:" resource) opens the video in the player dialog,
// in front of the window that shows the document. Only files and program resources are loaded,
// and a video larger than the maximum video file size is refused before it is read.

#include "KVFOxKVF_InternalURIHandler.h"

class KVFOxKVSAF_InternalURIHandler : public KVFOxKVF_InternalURIHandler {
public:
    KVFOxKVSAF_InternalURIHandler();
    ~KVFOxKVSAF_InternalURIHandler() override;

protected:
    // Runs the dialog until it is closed; a failure to load the video is an exception to the
    // caller, which reports it.
    void HandleImp(const KV_AbsoluteURI &uri, KVFOxKVF_DocumentDisplayGlyph *displayGlyph) override;
};

// The scheme of screen-video links, "kvsaf".
KV_String KVFOxKVSAF_GetVideoLinkScheme();
