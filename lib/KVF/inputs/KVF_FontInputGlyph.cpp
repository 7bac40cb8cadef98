#include "KVF_FontInputGlyph.h"

#include "KVF_ClipboardTransfer.h"
#include "KVF_FileNameQueryDialogBox.h"
#include "KVF_KeyCodes.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KV_Assert.h"
#include "KV_Registry.h"

#include <algorithm>

namespace {
const char *const SourceFile = "KVF_FontInputGlyph.cpp";

// The key under which the document's folder holds the font.
const char *const FontKey = "Font";
const char *const ClipboardDocumentUIDText = "0018-a81c-0000-e33e-041c-fc08-1ce9-f442";
// The display is this many average characters of the control font wide.
constexpr int32_t DisplayWidthInCharacters = 40;
} // namespace

// ---------------------------------------------------------------------------------------------
// Font display

KVF_FontDisplayGlyph::KVF_FontDisplayGlyph(const KVR_AbstractFont &font) : Font(font) {}

KVF_FontDisplayGlyph::~KVF_FontDisplayGlyph() = default;

void KVF_FontDisplayGlyph::SetFont(const KVR_AbstractFont &font) {
    Font = font;
    QueueVisualStateUpdate();
}

KVF_Point KVF_FontDisplayGlyph::Cust_GetBorderMarginThickness() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space2);
}

void KVF_FontDisplayGlyph::UpdateMyDesiredSize() {
    const KVR_ConcreteFont &f = KVF_GetFontMetric(KVF_FontMetric_Control);
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVF_Point extra = Cust_GetBorderMarginThickness() + KVF_Canvas::GetBorderThickness(Border);
    const int32_t width = DisplayWidthInCharacters * f.GetAverageCharWidth(dc.GetDC()) + 2 * extra.x;
    const int32_t height = f.GetHeight(dc.GetDC()) + 2 * extra.y;
    DesiredSize.SetHorizontallyRigid(width);
    DesiredSize.SetVerticallyRigid(height);
}

void KVF_FontDisplayGlyph::DrawSelf(KVF_Canvas &canvas) {
    KVF_Rectangle r = GetBorderRect();
    canvas.DrawBorder(r, Border, 0);
    const KVF_Point t = KVF_Canvas::GetBorderThickness(Border);
    r = KVF_Rectangle(r.x + t.x, r.y + t.y, std::max(0, r.width - 2 * t.x), std::max(0, r.height - 2 * t.y));

    const bool focused = GetParent() && GetParent()->IsOnFocusPath();
    const KVF_ColorMetricType background = !IsEnabled() ? KVF_ColorMetric_DialogBackground
                                           : focused    ? KVF_ColorMetric_SelectionBackground
                                                        : KVF_ColorMetric_ControlBackground;
    canvas.SetTextColor(
        KVF_GetColorMetric(focused ? KVF_ColorMetric_SelectionText : KVF_ColorMetric_ControlText));
    canvas.SetFont(KVF_GetFontMetric(KVF_FontMetric_Control));
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
    canvas.Fill(r, KVF_GetColorMetric(background));

    const KVF_Point m = Cust_GetBorderMarginThickness();
    r = KVF_Rectangle(r.x + m.x, r.y + m.y, std::max(0, r.width - 2 * m.x), std::max(0, r.height - 2 * m.y));
    if (IsEnabled())
        canvas.Draw(Font.GetName(), r, KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Top);
    else
        canvas.DrawDisabled(Font.GetName(), r, KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Top);
}

// ---------------------------------------------------------------------------------------------
// Font input

const char *const KVF_FontInputGlyph::ClipboardDocumentType = "Font";

KV_UID KVF_FontInputGlyph::GetClipboardDocumentUID() {
    static const KV_UID uid{KV_String(ClipboardDocumentUIDText)};
    return uid;
}

KVF_FontInputGlyph::KVF_FontInputGlyph(const KVR_AbstractFont &font)
    : KVF_ClientWithPopupButtonControlGlyph(FocusCode_PopupButton), Font(font) {
    AddHelpTopic("KVF_FontControl_id", -1);
}

KVF_FontInputGlyph::~KVF_FontInputGlyph() = default;

void KVF_FontInputGlyph::SetValue(const KVR_AbstractFont &font) {
    Font = font;
    if (FontDisplay)
        FontDisplay->SetFont(font);
}

KVF_Glyph *KVF_FontInputGlyph::CreateClientGlyph() {
    FontDisplay = new KVF_FontDisplayGlyph(Font);
    FontDisplay->SetBorder(KVF_Canvas::Border_None);
    return FontDisplay;
}

void KVF_FontInputGlyph::ProcessPopupButtonPressed() {
    KVF_FontQueryDialogBox dialog(Font);
    dialog.Run();
    SetValue(dialog.GetFont());
}

void KVF_FontInputGlyph::DispatchControlChangeNotification() {
    KVF_FontInputChangeNotificationMessage message(this);
    Dispatch(message);
}

void KVF_FontInputGlyph::Copy() const {
    KVF_CopyValueToClipboard(&KVR_SetAbstractFont, FontKey, Font, ClipboardDocumentType,
                             GetClipboardDocumentUID());
}

void KVF_FontInputGlyph::Paste() {
    const auto font = KVF_PasteValueFromClipboard(&KVR_GetAbstractFont, FontKey, Font, ClipboardDocumentType,
                                                  GetClipboardDocumentUID());
    if (!font)
        return;
    SetValue(*font);
    DispatchControlChangeNotification();
}

void KVF_FontInputGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (IsEnabled() && !secondTry && !message.IsHandled() &&
        KVF_HandleClipboardKey(
            message, [this] { Copy(); }, [this] { Paste(); }))
        return;
    KVF_ClientWithPopupButtonControlGlyph::HandleKey(message, secondTry);
}

// ---------------------------------------------------------------------------------------------

KVF_FontInputChangeNotificationMessage::~KVF_FontInputChangeNotificationMessage() = default;

KVF_FontInputGlyph *KVF_FontInputChangeNotificationMessage::GetFontInputGlyph() const {
    auto *input = dynamic_cast<KVF_FontInputGlyph *>(GetControl());
    KV_AssertText(input, "FIG", SourceFile);
    return input;
}
