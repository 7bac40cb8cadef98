#pragma once
// KVSAF_VideoDisplayDialogBox plays one screen video in a modal window: the player with its full
// set of controls and an OK button at the end of the control bar. OK and Escape close it, and Run
// then returns normally.

#include "KVF_DialogBox.h"
#include "KVSAF_VideoDisplayGlyph.h"
#include "KV_FileName.h"
#include "KV_String.h"

class KVF_StandardTextButtonGlyph;

class KVSAF_VideoDisplayDialogBox : public KVF_DialogBox {
public:
    KVSAF_VideoDisplayDialogBox(const KV_FileName &fileName, const KV_String &title);
    // The video's bytes; the source name only appears in the debug log.
    KVSAF_VideoDisplayDialogBox(const KV_String &videoData, const KV_String &title,
                                const KV_String &sourceName = KV_String());
    ~KVSAF_VideoDisplayDialogBox() override;

    void Init_SetWindowBorderOptions(KVF_WindowBorderGlyphOptionsSet &options) override;
    KVF_Glyph *Init_CreateClientGlyphTree() override;
    void Init_SelectInitialControl() override;

    void NonVirtualClose() { Close(); }
    KVSAF_VideoDisplayGlyph *GetVideoDisplayGlyph() const { return VideoDisplayGlyph; }
    KVF_StandardTextButtonGlyph *GetOKButton() const { return OKButton; }

private:
    // Each run shows the video from its start in a tree of its own.
    KV_String VideoData;
    KV_String SourceName;
    KVSAF_VideoDisplayGlyph *VideoDisplayGlyph = nullptr;
    KVF_StandardTextButtonGlyph *OKButton = nullptr;
};
