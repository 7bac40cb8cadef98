/*
 * Draws a point symbol centred on a background and wraps that drawing in a preview, an input and a
 * grid column. The input keeps the symbol, and the picture inside its display holds a second copy,
 * so a new value has to go through SetValue, which updates both. The popup dialog and Paste both
 * end there; Paste then sends the change notification itself, while a plain SetValue stays silent.
 * The grid column creates such inputs and reaches their values through a checked cast.
 */
#include "KVPICxKVF_SymbolInputGlyph.h"

#include "KVF_ClipboardTransfer.h"
#include "KVF_Metrics.h"
#include "KVPIC_Canvas.h"
#include "KVPIC_SymbolStorage.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KVPICxKVF_StyleEditorSupport.h"
#include "KVPICxKVF_SymbolQueryDialogBox.h"
#include "KV_Assert.h"
#include "KV_Registry.h"

namespace {
const char *const SourceFile = "lib/KVPICxKVF/KVPICxKVF_SymbolInputGlyph";
const char *const HelpTopic = "KVF_SymbolControl_id";

// Splits the value into bytes from the top down: 0xFEB1D5 gives the arguments 0xFE, 0xB1 and 0xD5.
KVR_Color ColorFromValue(uint32_t value) {
    return KVR_Color(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
}

// A null or differently typed glyph trips the assertion, and the result is then null if execution
// continues; the grid column's methods test for that.
KVPICxKVF_SymbolInputGlyph *SymbolInputOf(KVF_Glyph *glyph) {
    auto *input = dynamic_cast<KVPICxKVF_SymbolInputGlyph *>(glyph);
    KV_AssertText(input, "SIG", SourceFile);
    return input;
}
} // namespace

KVPIC_Brush KVPICxKVF_GetAutomaticSymbolBackgroundBrush() {
    return KVPIC_Brush(ColorFromValue(KVPICxKVF_AutomaticSymbolBackgroundColorValue), 100);
}

// ---- Display picture ----

KVPICxKVF_SymbolDisplayPicture::KVPICxKVF_SymbolDisplayPicture(const KVPIC_Symbol &symbol,
                                                               KV_Point<int32_t> size, KVF_Glyph *ownerGlyph)
    : Symbol(symbol), OwnerGlyph(ownerGlyph), Size(size),
      BackgroundBrush(KVPICxKVF_GetAutomaticSymbolBackgroundBrush()) {}

KVPICxKVF_SymbolDisplayPicture::~KVPICxKVF_SymbolDisplayPicture() = default;

KVPIC_BBox KVPICxKVF_SymbolDisplayPicture::GetAxisAlignedBoundingBoxInUserCoords() const {
    return KVPIC_BBox(0, 0, Size.x, Size.y);
}

void KVPICxKVF_SymbolDisplayPicture::RenderPicture(KVPIC_Canvas &canvas) const {
    // The automatic colour has its special meaning only with an owner, whose state it follows.
    // Without one the brush is painted literally, so such a caller sets a brush of its own.
    const bool automatic =
        OwnerGlyph && BackgroundBrush.GetBrushCategoryId() == KVPIC_BrushCategoryId_Solid &&
        BackgroundBrush.GetSolidColor() == ColorFromValue(KVPICxKVF_AutomaticSymbolBackgroundColorValue);
    const bool disabled = OwnerGlyph && !OwnerGlyph->IsEnabled();
    // A copy, because the recolouring for the disabled state must not reach the stored symbol.
    KVPIC_Symbol symbol = Symbol;
    if (automatic) {
        // The focus is asked of the parent, and only when that is a symbol input, so an automatic
        // background elsewhere shows no highlight. Disabled takes precedence over focused.
        const KVF_Glyph *parent = OwnerGlyph->GetParent();
        const bool focused =
            dynamic_cast<const KVPICxKVF_SymbolInputGlyph *>(parent) && parent->IsOnFocusPath();
        const KVR_Color background = KVF_GetColorMetric(disabled  ? KVF_ColorMetric_DialogBackground
                                                        : focused ? KVF_ColorMetric_SelectionBackground
                                                                  : KVF_ColorMetric_ControlBackground);
        canvas.Clear(background);
        // Black parts take the background, white parts the disabled drawing colour.
        if (disabled)
            symbol.SetRecoloring(background,
                                 KVF_Canvas::GetDisabledDrawingColor(
                                     KVF_GetColorMetric(KVF_ColorMetric_ControlText), background));
    } else {
        canvas.Clear(BackgroundBrush);
    }

    const KVPIC_Size extent = canvas.GetCanvasExtentInMillimeters();
    const KVPIC_Point centre =
        canvas.GetCanvasToDeviceTransformation().Transform(KVPIC_Point(extent.x / 2, extent.y / 2));
    // The image is fetched only for its size and hotspot; the symbol itself is drawn by DeviceDraw
    // below.
    KVIMG_Image image(KVIMG_Size(2, 2), 24);
    KV_Point<double> hotspot(0, 0);
    symbol.GetSymbolAndHotspotToUse(canvas, KVPIC_SymbolDrawOptions_Default, image, hotspot);
    const double s = canvas.GetPseudoPixelHybridFactor();
    // DeviceDraw is given the place of the hotspot, so the point is shifted from the centre by the
    // hotspot's distance from the image's middle. For an image 24 wide with its hotspot at x = 4
    // and s = 1, the point lies 4 - 12 = -8 from the centre, and the image reaches from -12 to +12
    // around it.
    const KVPIC_Point at(centre.x + s * (hotspot.x - image.GetWidth() / 2.0),
                         centre.y + s * (hotspot.y - image.GetHeight() / 2.0));
    canvas.DeviceDraw(symbol, at, KVPIC_SymbolDrawOptions_Default);
}

// ---- Display glyph ----

KVPICxKVF_SymbolDisplayGlyph::KVPICxKVF_SymbolDisplayGlyph(const KVPIC_Symbol &symbol, KV_Point<int32_t> size,
                                                           uint32_t flags)
    : KVPICxKVF_FramedPictureDisplayGlyph(size) {
    // The plain pointer is taken before the move, since the unique_ptr is empty afterwards. It is
    // valid only while the base keeps this picture.
    auto picture = std::make_unique<KVPICxKVF_SymbolDisplayPicture>(symbol, size, this);
    Picture = picture.get();
    ShowPicture(std::move(picture), (flags & Flag_Interactive)
                                        ? KVPICxKVF_PictureGlyph::InteractionMode_Interactive
                                        : KVPICxKVF_PictureGlyph::InteractionMode_DisplayOnly);
}

KVPICxKVF_SymbolDisplayGlyph::~KVPICxKVF_SymbolDisplayGlyph() = default;

void KVPICxKVF_SymbolDisplayGlyph::SetValue(const KVPIC_Symbol &symbol) {
    Picture->SetSymbol(symbol);
    // Changing the picture's symbol alone would leave the old drawing on the screen.
    PictureChanged();
}

// ---- Input ----

const char *const KVPICxKVF_SymbolInputGlyph::ClipboardDocumentType = "Symbol";
const char *const KVPICxKVF_SymbolInputGlyph::ClipboardKey = "Symbol";

// Copy and Paste must name the same UID, so both take it from here; it is built on the first call.
const KV_UID &KVPICxKVF_SymbolInputGlyph::GetClipboardDocumentUID() {
    static const KV_UID uid{KV_String("0018-2c80-0000-e33e-0366-c6d8-e084-4168")};
    return uid;
}

KVPICxKVF_SymbolInputGlyph::KVPICxKVF_SymbolInputGlyph(const KVPIC_Symbol &symbol)
    : KVF_ClientWithPopupButtonControlGlyph(FocusCode_Client), Symbol(symbol) {
    AddHelpTopic(HelpTopic, -1);
}

KVPICxKVF_SymbolInputGlyph::~KVPICxKVF_SymbolInputGlyph() = default;

void KVPICxKVF_SymbolInputGlyph::SetValue(const KVPIC_Symbol &symbol) {
    Symbol = symbol;
    // Until CreateClientGlyph has run there is no display. The display is then built from Symbol,
    // so a value set earlier is not lost.
    if (Display)
        Display->SetValue(Symbol);
}

KVF_Glyph *KVPICxKVF_SymbolInputGlyph::CreateClientGlyph() {
    const KV_Point<int32_t> unit = KVF_GetSizeMetric(KVF_SizeMetric_Space32);
    Display = new KVPICxKVF_SymbolDisplayGlyph(Symbol, KV_Point<int32_t>(2 * unit.x, 2 * unit.y), 0);
    Display->SetBorder(KVF_Canvas::Border_None);
    return Display;
}

void KVPICxKVF_SymbolInputGlyph::ProcessPopupButtonPressed() {
    KVPICxKVF_SymbolQueryDialogBox dialog(HideColorControls);
    dialog.SetSymbol(Symbol);
    dialog.Run();
    // Reached only when Run returns normally; an exception that leaves Run keeps the old symbol.
    // No notification is sent from here.
    SetValue(dialog.GetSymbol());
}

void KVPICxKVF_SymbolInputGlyph::DispatchControlChangeNotification() {
    KVPICxKVF_SymbolInputChangeNotificationMessage message(this);
    Dispatch(message);
}

void KVPICxKVF_SymbolInputGlyph::Copy() {
    KVF_CopyValueToClipboard(&KVPIC_SetSymbol, ClipboardKey, Symbol, ClipboardDocumentType,
                             GetClipboardDocumentUID());
}

void KVPICxKVF_SymbolInputGlyph::Paste() {
    const auto pasted = KVF_PasteValueFromClipboard(&KVPIC_GetSymbol, ClipboardKey, Symbol,
                                                    ClipboardDocumentType, GetClipboardDocumentUID());
    // Without a usable symbol on the clipboard the value stays and nothing is announced.
    if (!pasted)
        return;
    SetValue(*pasted);
    DispatchControlChangeNotification();
}

void KVPICxKVF_SymbolInputGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    // A disabled input neither copies, pastes nor opens the dialog; its keys, like those of the
    // second try, go straight to the base.
    if (IsEnabled() && !secondTry &&
        KVPICxKVF_HandleStyleInputKey(
            message, [this] { Copy(); }, [this] { Paste(); }, [this] { CallProcessPopupButtonPressed(); }))
        return;
    KVF_ClientWithPopupButtonControlGlyph::HandleKey(message, secondTry);
}

// ---- Change notification ----

KVPICxKVF_SymbolInputChangeNotificationMessage::~KVPICxKVF_SymbolInputChangeNotificationMessage() = default;

KVPICxKVF_SymbolInputGlyph *KVPICxKVF_SymbolInputChangeNotificationMessage::GetSymbolInputGlyph() const {
    return SymbolInputOf(GetControl());
}

// ---- Grid column ----

KVPICxKVF_GridColumn_SymbolInput::KVPICxKVF_GridColumn_SymbolInput(const KV_String &title,
                                                                   const KVPIC_Symbol &defaultSymbol,
                                                                   bool hideColorControls)
    : KVF_StandardGridColumn<KVPIC_Symbol>(title), DefaultSymbol(defaultSymbol),
      HideColorControls(hideColorControls) {}

KVPICxKVF_GridColumn_SymbolInput::~KVPICxKVF_GridColumn_SymbolInput() = default;

KVF_Glyph *KVPICxKVF_GridColumn_SymbolInput::CreateNewElementGlyph() const {
    auto *input = new KVPICxKVF_SymbolInputGlyph(KVPIC_GetDefaultSymbol());
    // The flag is handed to the dialog when it is constructed, so it is set before the input can
    // be used.
    input->SetHideColorControls(HideColorControls);
    input->SetBorder(KVF_Canvas::Border_None);
    input->SetValue(DefaultSymbol);
    return input;
}

KVPIC_Symbol KVPICxKVF_GridColumn_SymbolInput::GetValue(const KVF_Glyph *glyph) const {
    // The const is cast away only to share SymbolInputOf with SetValue; the glyph is just read
    // here.
    const KVPICxKVF_SymbolInputGlyph *input = SymbolInputOf(const_cast<KVF_Glyph *>(glyph));
    return input ? input->GetValue() : DefaultSymbol;
}

void KVPICxKVF_GridColumn_SymbolInput::SetValue(KVF_Glyph *glyph, const KVPIC_Symbol &value) const {
    if (KVPICxKVF_SymbolInputGlyph *input = SymbolInputOf(glyph))
        input->SetValue(value);
}
