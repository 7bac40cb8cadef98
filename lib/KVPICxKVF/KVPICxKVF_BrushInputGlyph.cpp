#include "KVPICxKVF_BrushInputGlyph.h"

#include "KVF_ClipboardTransfer.h"
#include "KVF_Metrics.h"
#include "KVPIC_Canvas.h"
#include "KVPICxKVF_BrushQueryDialogBox.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KVPICxKVF_StyleEditorSupport.h"
#include "KV_Assert.h"
#include "KV_Registry.h"

namespace {
const char *const SourceFile = "lib/KVPICxKVF/KVPICxKVF_BrushInputGlyph";
const char *const HelpTopic = "KVF_BrushControl_id";
} // namespace

// ---- Display picture ----

KVPICxKVF_BrushDisplayPicture::KVPICxKVF_BrushDisplayPicture(const KVPIC_Brush &brush, KVF_Glyph *ownerGlyph,
                                                             KV_Point<int32_t> size)
    : Brush(brush), OwnerGlyph(ownerGlyph), Size(size) {}

KVPICxKVF_BrushDisplayPicture::~KVPICxKVF_BrushDisplayPicture() = default;

KVPIC_BBox KVPICxKVF_BrushDisplayPicture::GetAxisAlignedBoundingBoxInUserCoords() const {
    return KVPIC_BBox(0, 0, Size.x, Size.y);
}

void KVPICxKVF_BrushDisplayPicture::RenderPicture(KVPIC_Canvas &canvas) const {
    if (OwnerGlyph && !OwnerGlyph->IsEnabled())
        canvas.Clear(KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    else
        canvas.Clear(Brush);
}

// ---- Display glyph ----

KVPICxKVF_BrushDisplayGlyph::KVPICxKVF_BrushDisplayGlyph(const KVPIC_Brush &brush, KV_Point<int32_t> size)
    : KVPICxKVF_FramedPictureDisplayGlyph(size) {
    auto picture = std::make_unique<KVPICxKVF_BrushDisplayPicture>(brush, this, size);
    Picture = picture.get();
    ShowPicture(std::move(picture), KVPICxKVF_PictureGlyph::InteractionMode_DisplayOnly);
}

KVPICxKVF_BrushDisplayGlyph::~KVPICxKVF_BrushDisplayGlyph() = default;

void KVPICxKVF_BrushDisplayGlyph::SetValue(const KVPIC_Brush &brush) {
    Picture->SetBrush(brush);
    PictureChanged();
}

// ---- Input ----

const char *const KVPICxKVF_BrushInputGlyph::ClipboardDocumentType = "Brush";
const char *const KVPICxKVF_BrushInputGlyph::ClipboardKey = "Brush";

const KV_UID &KVPICxKVF_BrushInputGlyph::GetClipboardDocumentUID() {
    static const KV_UID uid{KV_String("0018-2c80-0000-e33e-0366-c6d8-e084-4167")};
    return uid;
}

KVPICxKVF_BrushInputGlyph::KVPICxKVF_BrushInputGlyph(const KVPIC_Brush &brush)
    : KVF_ClientWithPopupButtonControlGlyph(FocusCode_Client), Brush(brush) {
    KV_AssertText(brush.GetBrushCategoryId() != KVPIC_BrushCategoryId_Pattern_Internal,
                  "aBrush.GetBrushCategoryId () != KVPIC_BrushCategoryId_Pattern_Internal", SourceFile);
    AddHelpTopic(HelpTopic, -1);
}

KVPICxKVF_BrushInputGlyph::~KVPICxKVF_BrushInputGlyph() = default;

void KVPICxKVF_BrushInputGlyph::SetValue(const KVPIC_Brush &brush) {
    KV_AssertText(brush.GetBrushCategoryId() != KVPIC_BrushCategoryId_Pattern_Internal,
                  "aBrush.GetBrushCategoryId () != KVPIC_BrushCategoryId_Pattern_Internal", SourceFile);
    Brush = brush;
    if (Display)
        Display->SetValue(Brush);
}

KVF_Glyph *KVPICxKVF_BrushInputGlyph::CreateClientGlyph() {
    const KV_Point<int32_t> size(2 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).x,
                                 4 * KVF_GetSizeMetric(KVF_SizeMetric_Space12).y);
    Display = new KVPICxKVF_BrushDisplayGlyph(Brush, size);
    Display->SetBorder(KVF_Canvas::Border_None);
    return Display;
}

void KVPICxKVF_BrushInputGlyph::ProcessPopupButtonPressed() {
    KVPICxKVF_BrushQueryDialogBox dialog{KVPIC_Brush()};
    dialog.SetBrush(Brush);
    dialog.Run();
    SetValue(dialog.GetBrush());
}

void KVPICxKVF_BrushInputGlyph::DispatchControlChangeNotification() {
    KVPICxKVF_BrushInputChangeNotificationMessage message(this);
    Dispatch(message);
}

void KVPICxKVF_BrushInputGlyph::Copy() {
    KVF_CopyValueToClipboard(&KVPIC_SetBrush, ClipboardKey, Brush, ClipboardDocumentType,
                             GetClipboardDocumentUID());
}

void KVPICxKVF_BrushInputGlyph::Paste() {
    const auto pasted = KVF_PasteValueFromClipboard(&KVPIC_GetBrush, ClipboardKey, Brush,
                                                    ClipboardDocumentType, GetClipboardDocumentUID());
    if (!pasted)
        return;
    SetValue(*pasted);
    DispatchControlChangeNotification();
}

void KVPICxKVF_BrushInputGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (IsEnabled() && !secondTry &&
        KVPICxKVF_HandleStyleInputKey(
            message, [this] { Copy(); }, [this] { Paste(); }, [this] { CallProcessPopupButtonPressed(); }))
        return;
    KVF_ClientWithPopupButtonControlGlyph::HandleKey(message, secondTry);
}

// ---- Change notification ----

KVPICxKVF_BrushInputChangeNotificationMessage::~KVPICxKVF_BrushInputChangeNotificationMessage() = default;

KVPICxKVF_BrushInputGlyph *KVPICxKVF_BrushInputChangeNotificationMessage::GetBrushInputGlyph() const {
    auto *input = dynamic_cast<KVPICxKVF_BrushInputGlyph *>(GetControl());
    KV_AssertText(input, "SIG", SourceFile);
    return input;
}
