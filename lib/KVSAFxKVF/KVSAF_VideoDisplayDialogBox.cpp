/*
 * Assembles a modal video window from a KVSAF_VideoDisplayGlyph, an added OK button and a root
 * glyph that watches for Escape. Both constructors end with the video's bytes in VideoData, and a
 * call of Init_CreateClientGlyphTree builds a fresh player from them. That method also sets
 * OKButton, so it has to run before Init_SelectInitialControl. OK and Escape both end in
 * NonVirtualClose.
 */
#include "KVSAF_VideoDisplayDialogBox.h"

#include "KVF_ButtonImage.h"
#include "KVF_DialogActionGlyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_WindowBorderGlyph.h"
#include "KVR_Color.h"

namespace {

constexpr char EscapeKey = 27;

// The dialog's root: Escape, when nothing below took it, closes the dialog.
class KVSAF_VideoDisplayDialogBoxManagerGlyph : public KVF_DialogActionGlyph {
public:
    KVSAF_VideoDisplayDialogBoxManagerGlyph(KVF_Glyph *client, KVSAF_VideoDisplayDialogBox *dialog)
        : KVF_DialogActionGlyph(client), Dialog(dialog) {}

    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override {
        // The base class goes first, and Escape is taken only on the second try if still
        // unhandled, so a control that uses the key itself keeps it.
        KVF_DialogActionGlyph::HandleKey(message, secondTry);
        if (!message.IsHandled() && secondTry && message.Key == EscapeKey) {
            message.SetHandled();
            Dialog->NonVirtualClose();
        }
    }

private:
    KVSAF_VideoDisplayDialogBox *Dialog;
};

} // namespace

// The file is loaded once, here, so a later run does not read it again.
KVSAF_VideoDisplayDialogBox::KVSAF_VideoDisplayDialogBox(const KV_FileName &fileName, const KV_String &title)
    : KVF_DialogBox(Modal, title), VideoData(KVSAF_LoadVideoFile(fileName)),
      SourceName(fileName.GetPathName()) {}

KVSAF_VideoDisplayDialogBox::KVSAF_VideoDisplayDialogBox(const KV_String &videoData, const KV_String &title,
                                                         const KV_String &sourceName)
    : KVF_DialogBox(Modal, title), VideoData(videoData), SourceName(sourceName) {}

KVSAF_VideoDisplayDialogBox::~KVSAF_VideoDisplayDialogBox() = default;

void KVSAF_VideoDisplayDialogBox::Init_SetWindowBorderOptions(KVF_WindowBorderGlyphOptionsSet &options) {
    KVF_DialogBox::Init_SetWindowBorderOptions(options);
    options.SetShowTitleBar(true);
    options.SetTitleBarBitmap(KVF_ButtonImage("KVSAF_VideoSymbolBitmap", KVR_Transparent, KVR_Opaque));
    options.SetShowTitleBarBitmap(true);
    options.SetTitleBarMarginHeight(KVF_GetSizeMetric(KVF_SizeMetric_Space3).y);
    options.SetShowSizeDragHandle(false);
}

KVF_Glyph *KVSAF_VideoDisplayDialogBox::Init_CreateClientGlyphTree() {
    VideoDisplayGlyph =
        new KVSAF_VideoDisplayGlyph(VideoData, KVSAF_VideoDisplayGlyph::ControlSet_FullInDialog, SourceName);
    auto *ok = new KVF_CallbackTextButtonGlyph(
        "      &OK      ", KV_Functor<void>(this, &KVSAF_VideoDisplayDialogBox::NonVirtualClose));
    // Keeps the button at its own width, which leaves spare room in the bar to the stretchable
    // position slider.
    ok->SetIsHorizontallyStretchable(false);
    ok->SetTooltipMessageText("Close video window");
    // Two spacers of 6 pseudo-pixels set OK 12 away from the slider, the last control the player
    // adds itself.
    VideoDisplayGlyph->AddSpacer(2);
    VideoDisplayGlyph->AddControl(ok);
    OKButton = ok;
    return new KVSAF_VideoDisplayDialogBoxManagerGlyph(VideoDisplayGlyph, this);
}

void KVSAF_VideoDisplayDialogBox::Init_SelectInitialControl() {
    OKButton->PutOnFocusPath();
}
