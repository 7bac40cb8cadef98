#include "KVF_RefusedTextNotice.h"

#include "KVF_ActionQueue.h"
#include "KVF_CharacterSampleGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KV_String.h"

#include <w32si_refusedtext.h>

namespace {
void ShowNotice(const KV_String &text, uint32_t codePoint) {
    KVF_MessageDialogBox box(text, "Text Not Taken", KVF_SimpleMessageDialogBox::PredefinedBitmap_Warning,
                             KVF_MessageDialogBox::SelectedButton_OK, false);
    // The message's text is the code page's, which cannot hold the character: it is drawn below,
    // as the person typed it, where it can be shown as itself.
    if (codePoint && KVF_CharacterSampleGlyph::CanShow(codePoint))
        box.SetGlyphBelowText([codePoint] { return new KVF_CharacterSampleGlyph(codePoint); });
    box.Run();
}

void QueueNotice(const char *message, uint32_t codePoint) {
    const KV_String text(message);
    KVF_ActionQueue::QueueOnetimeAction(
        KVF_ActionQueueCallback([text, codePoint] { ShowNotice(text, codePoint); }));
}
} // namespace

void KVF_InstallRefusedTextNotice() {
    W32SI_SetRefusedTextHandler(&QueueNotice);
}
