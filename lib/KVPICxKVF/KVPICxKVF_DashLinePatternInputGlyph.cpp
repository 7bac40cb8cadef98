/*
 * Shows one dash line pattern as a drawn line and lets a user change it through a popup dialog,
 * the clipboard or a grid cell. The input holds the pattern, its display child holds a second copy
 * inside a picture, and a picture glyph draws that picture. A new value is pushed down this chain
 * and queues redraws without announcing anything; a paste announces itself afterwards. Colours are
 * worked out at draw time from the enabled and focus state, so the picture and the margin around
 * it agree.
 */
#include "KVPICxKVF_DashLinePatternInputGlyph.h"

#include "KVCG_Line.h"
#include "KVF_Metrics.h"
#include "KVPIC_Canvas.h"
#include "KVPICxKVF_DashLinePatternQueryDialogBox.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KVPICxKVF_StyleEditorSupport.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVPICxKVF/KVPICxKVF_DashLinePatternInputGlyph";
const char *const HelpTopic = "KVF_LinePatternControl_id";

// A glyph of another class, or a null one, gives null as well as an assertion. The grid column
// tests the result for null; the notification message hands it on as it is.
KVPICxKVF_DashLinePatternInputGlyph *PatternInputOf(KVF_Glyph *glyph) {
    auto *input = dynamic_cast<KVPICxKVF_DashLinePatternInputGlyph *>(glyph);
    KV_AssertText(input, "DLPIG", SourceFile);
    return input;
}
} // namespace

// ---- Display picture ----

KVPICxKVF_DashLinePatternDisplayPicture::KVPICxKVF_DashLinePatternDisplayPicture(
    const KVPIC_DashLinePattern &pattern, KVF_Glyph *ownerGlyph)
    : Pattern(pattern), OwnerGlyph(ownerGlyph) {}

KVPICxKVF_DashLinePatternDisplayPicture::~KVPICxKVF_DashLinePatternDisplayPicture() = default;

KVPIC_BBox KVPICxKVF_DashLinePatternDisplayPicture::GetAxisAlignedBoundingBoxInUserCoords() const {
    return KVPIC_BBox(0, 0, 100, 2);
}

// Disabled is tested first and so wins over focus; a null owner counts as enabled and without
// focus. The highlight depends on the parent being an input, so a display placed elsewhere, such
// as the example line in the pattern dialog, keeps the plain control colours.
KVPICxKVF_DashLinePatternDisplayPicture::ColorsType
KVPICxKVF_DashLinePatternDisplayPicture::GetColors(const KVF_Glyph *ownerGlyph) {
    if (ownerGlyph && !ownerGlyph->IsEnabled()) {
        const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
        return {face,
                KVF_Canvas::GetDisabledDrawingColor(KVF_GetColorMetric(KVF_ColorMetric_ControlText), face)};
    }
    const KVF_Glyph *parent = ownerGlyph ? ownerGlyph->GetParent() : nullptr;
    // The cast gives null for a null parent, so parent is dereferenced only once it is known to be
    // an input.
    if (dynamic_cast<const KVPICxKVF_DashLinePatternInputGlyph *>(parent) && parent->IsOnFocusPath())
        return {KVF_GetColorMetric(KVF_ColorMetric_SelectionBackground),
                KVF_GetColorMetric(KVF_ColorMetric_SelectionText)};
    return {KVF_GetColorMetric(KVF_ColorMetric_ControlBackground),
            KVF_GetColorMetric(KVF_ColorMetric_ControlText)};
}

void KVPICxKVF_DashLinePatternDisplayPicture::RenderPicture(KVPIC_Canvas &canvas) const {
    const ColorsType colors = GetColors(OwnerGlyph);
    canvas.Clear(colors.Background);
    canvas.SetDrawingColor(colors.Line);
    canvas.SetDashLinePattern(Pattern);
    // y = 1 is the middle of the 0 to 2 box. A view wider than the box's 100 units still shows the
    // line from edge to edge, because it runs on for 1000 units to the left and 900 to the right.
    canvas.Draw(KVCG_Line(KVCG_Point(-1000, 1), KVCG_Point(1000, 1)));
}

// ---- Display glyph ----

KVPICxKVF_DashLinePatternDisplayGlyph::KVPICxKVF_DashLinePatternDisplayGlyph(
    const KVPIC_DashLinePattern &pattern)
    : Picture(std::make_unique<KVPICxKVF_DashLinePatternDisplayPicture>(pattern, this)) {
    // The picture glyph gets a raw pointer while Picture stays owned here. SetValue changes the
    // picture in place rather than replacing it, which keeps that pointer valid.
    PictureGlyph =
        new KVPICxKVF_PictureGlyph(Picture.get(), KVPICxKVF_PictureGlyph::InteractionMode_DisplayOnly);
    // Border and margin are switched off in the child because DrawSelf and AcceptLayout of this
    // glyph provide them.
    PictureGlyph->SetBorder(KVF_Canvas::Border_None);
    PictureGlyph->SetAutomaticHomeViewMargin(KVPIC_Point(0, 0));
    AddChild(PictureGlyph);
}

// Without the explicit call, Picture would be destroyed with the members before the base class
// destructor runs, leaving the child with a dangling pointer.
KVPICxKVF_DashLinePatternDisplayGlyph::~KVPICxKVF_DashLinePatternDisplayGlyph() {
    // The picture glyph draws the picture: it goes first.
    DeleteChildren();
}

void KVPICxKVF_DashLinePatternDisplayGlyph::SetValue(const KVPIC_DashLinePattern &pattern) {
    Picture->SetPattern(pattern);
    PictureGlyph->QueueVisualStateUpdate();
    QueueVisualStateUpdate();
}

KVF_Coordinate KVPICxKVF_DashLinePatternDisplayGlyph::Cust_GetInsideMarginThickness() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space8).x;
}

// The height follows the control font: with a font height of 16, a Space4 metric of 4 and a border
// of 2 it is 16 + 4 + 2 * 2 = 24. The width does not depend on the pattern or the border.
void KVPICxKVF_DashLinePatternDisplayGlyph::UpdateMyDesiredSize() {
    const KVF_Point border = KVF_Canvas::GetBorderThickness(Border);
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const int32_t fontHeight = KVF_GetFontMetric(KVF_FontMetric_Control).GetHeight(dc.GetDC());
    DesiredSize.SetHorizontallyRigid(3 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).x);
    DesiredSize.SetVerticallyRigid(fontHeight + KVF_GetSizeMetric(KVF_SizeMetric_Space4).y + 2 * border.y);
}

void KVPICxKVF_DashLinePatternDisplayGlyph::AcceptLayout() {
    KVF_Rectangle r = GetBorderRect();
    r.Inset(KVF_Canvas::GetBorderThickness(Border));
    // The margin is taken off at the sides only, so the picture keeps the full height inside the
    // border.
    r.Inset(KVF_Point(Cust_GetInsideMarginThickness(), 0));
    LayoutChild(PictureGlyph, r);
}

void KVPICxKVF_DashLinePatternDisplayGlyph::DrawSelf(KVF_Canvas &canvas) {
    canvas.DrawBorder(GetBorderRect(), Border, 0);
    KVF_Rectangle inside = GetBorderRect();
    inside.Inset(KVF_Canvas::GetBorderThickness(Border));
    // The fill covers the side margins that the picture glyph does not reach, in the same colour
    // RenderPicture clears to; otherwise the focus highlight would stop short of the border.
    canvas.Fill(inside, KVPICxKVF_DashLinePatternDisplayPicture::GetColors(this).Background);
}

// ---- Input ----

const char *const KVPICxKVF_DashLinePatternInputGlyph::ClipboardDocumentType = "DashLinePattern";
const char *const KVPICxKVF_DashLinePatternInputGlyph::ClipboardKey = "DashLinePattern";

const KV_UID &KVPICxKVF_DashLinePatternInputGlyph::GetClipboardDocumentUID() {
    // Built on the first call, so it does not depend on the order in which static objects of
    // different source files are initialised.
    static const KV_UID uid{KV_String("0018-990c-0000-e33e-044c-2769-f390-d603")};
    return uid;
}

KVPICxKVF_DashLinePatternInputGlyph::KVPICxKVF_DashLinePatternInputGlyph(const KVPIC_DashLinePattern &pattern)
    : KVF_ClientWithPopupButtonControlGlyph(FocusCode_PopupButton), Pattern(pattern) {
    AddHelpTopic(HelpTopic, -1);
}

KVPICxKVF_DashLinePatternInputGlyph::~KVPICxKVF_DashLinePatternInputGlyph() = default;

// Display is null until CreateClientGlyph has run. A value set before that waits in Pattern, from
// which the display is then created.
void KVPICxKVF_DashLinePatternInputGlyph::SetValue(const KVPIC_DashLinePattern &pattern) {
    Pattern = pattern;
    if (Display)
        Display->SetValue(Pattern);
}

KVF_Glyph *KVPICxKVF_DashLinePatternInputGlyph::CreateClientGlyph() {
    Display = new KVPICxKVF_DashLinePatternDisplayGlyph(Pattern);
    return Display;
}

void KVPICxKVF_DashLinePatternInputGlyph::ProcessPopupButtonPressed() {
    KVPICxKVF_DashLinePatternQueryDialogBox dialog{
        KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid)};
    // Replaces the solid pattern the dialog was constructed with. The dialog edits its own copy,
    // and Pattern here changes only after Run has returned.
    dialog.SetDashLinePattern(Pattern);
    dialog.Run();
    SetValue(dialog.GetDashLinePattern());
}

void KVPICxKVF_DashLinePatternInputGlyph::DispatchControlChangeNotification() {
    KVPICxKVF_DashLinePatternInputChangeNotificationMessage message(this);
    Dispatch(message);
}

void KVPICxKVF_DashLinePatternInputGlyph::Copy() {
    KV_RegistryFolder folder;
    KVPIC_SetDashLinePattern(&folder, ClipboardKey, Pattern);
    KVPICxKVF_PutRegistryDocumentOnClipboard(folder, ClipboardDocumentType, GetClipboardDocumentUID());
}

void KVPICxKVF_DashLinePatternInputGlyph::Paste() {
    KV_RegistryFolder folder;
    if (!KVPICxKVF_GetRegistryDocumentFromClipboard(folder, ClipboardDocumentType, GetClipboardDocumentUID()))
        return;
    // The current pattern is passed as the default for the read. The notification goes out even if
    // the pasted pattern equals the old one.
    SetValue(KVPIC_GetDashLinePattern(&folder, ClipboardKey, Pattern));
    DispatchControlChangeNotification();
}

// The clipboard keys are taken on the first try of an enabled input and then do not reach the base
// class. They are marked handled before the action, so a paste that finds no pattern document
// still uses up the key.
void KVPICxKVF_DashLinePatternInputGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (IsEnabled() && !secondTry) {
        switch (KVPICxKVF_GetClipboardKeyAction(message)) {
        case KVPICxKVF_ClipboardKeyActionType::Copy:
            message.SetHandled();
            Copy();
            return;
        case KVPICxKVF_ClipboardKeyActionType::Paste:
            message.SetHandled();
            Paste();
            return;
        case KVPICxKVF_ClipboardKeyActionType::None:
            break;
        }
    }
    KVF_ClientWithPopupButtonControlGlyph::HandleKey(message, secondTry);
}

// ---- Change notification ----

KVPICxKVF_DashLinePatternInputChangeNotificationMessage::
    ~KVPICxKVF_DashLinePatternInputChangeNotificationMessage() = default;

KVPICxKVF_DashLinePatternInputGlyph *
KVPICxKVF_DashLinePatternInputChangeNotificationMessage::GetDashLinePatternInputGlyph() const {
    return PatternInputOf(GetControl());
}

// ---- Grid column ----

KVPICxKVF_GridColumn_DashLinePatternInput::KVPICxKVF_GridColumn_DashLinePatternInput(
    const KV_String &title, const KVPIC_DashLinePattern &defaultPattern)
    : KVF_StandardGridColumn<KVPIC_DashLinePattern>(title), DefaultPattern(defaultPattern) {}

KVPICxKVF_GridColumn_DashLinePatternInput::~KVPICxKVF_GridColumn_DashLinePatternInput() = default;

KVF_Glyph *KVPICxKVF_GridColumn_DashLinePatternInput::CreateNewElementGlyph() const {
    auto *input = new KVPICxKVF_DashLinePatternInputGlyph(
        KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid));
    input->SetBorder(KVF_Canvas::Border_None);
    // Works before the cell has a display: the input stores the value and creates the display from
    // it later.
    input->SetValue(DefaultPattern);
    return input;
}

KVPIC_DashLinePattern KVPICxKVF_GridColumn_DashLinePatternInput::GetValue(const KVF_Glyph *glyph) const {
    // The const_cast lets both accessors share one checked cast; the glyph is only read here.
    const KVPICxKVF_DashLinePatternInputGlyph *input = PatternInputOf(const_cast<KVF_Glyph *>(glyph));
    return input ? input->GetValue() : DefaultPattern;
}

void KVPICxKVF_GridColumn_DashLinePatternInput::SetValue(KVF_Glyph *glyph,
                                                         const KVPIC_DashLinePattern &value) const {
    if (KVPICxKVF_DashLinePatternInputGlyph *input = PatternInputOf(glyph))
        input->SetValue(value);
}
