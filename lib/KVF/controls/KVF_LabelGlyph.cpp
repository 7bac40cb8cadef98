#include "KVF_LabelGlyph.h"

#include "KVF_ControlGlyph.h"
#include "KVF_Tooltips.h"
#include "KVF_TopLevelGlyph.h"

KVF_ControlGlyph *SearchForChildControl(KVF_Glyph *glyph) {
    if (!glyph || glyph->HasZeroExtent())
        return nullptr;
    if (auto *control = dynamic_cast<KVF_ControlGlyph *>(glyph))
        return control->IsFocusable() ? control : nullptr;
    for (KVF_Glyph *c = glyph->GetFirstChild(); c; c = glyph->GetNextChild(c))
        if (KVF_ControlGlyph *found = SearchForChildControl(c))
            return found;
    return nullptr;
}

KVF_LabelGlyph::~KVF_LabelGlyph() = default;

KVR_ConcreteFont KVF_LabelGlyph::Cust_GetLabelFont() const {
    return KVF_GetFontMetric(KVF_FontMetric_Label);
}

KVR_Color KVF_LabelGlyph::Cust_GetLabelBackgroundColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
}

KVR_Color KVF_LabelGlyph::Cust_GetLabelTextColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_DialogText);
}

KVF_Glyph *KVF_LabelGlyph::Cust_GetTargetGlyph() const {
    if (!Parent)
        return nullptr;
    for (KVF_Glyph *g = Parent->GetNextChild(const_cast<KVF_LabelGlyph *>(this)); g;
         g = Parent->GetNextChild(g))
        if (KVF_ControlGlyph *found = SearchForChildControl(g))
            return found;
    return nullptr;
}

void KVF_LabelGlyph::UpdateMyDesiredSize() {
    const KVR_ConcreteFont font = Cust_GetLabelFont();
    KVR_DeviceContext dc = KVF_GetMetricDC();
    KVF_Point text;
    const int32_t characters = Cust_GetWidthInCharacters();
    if (characters < 1) {
        const KV_String sizing = Cust_GetTextForSizingPurposes();
        if (!sizing.IsEmpty())
            text = font.GetSize(KVF_MnemonicQueryMessage::RemoveMenomics(sizing), dc.GetDC());
        else
            text = KVF_Point(0, font.GetSize("X", dc.GetDC()).y);
    } else {
        text = KVF_Point(font.GetAverageCharWidth(dc.GetDC()) * characters, font.GetHeight(dc.GetDC()));
    }
    const KVF_Point M = Cust_GetMargin(), T = KVF_Canvas::GetBorderThickness(Cust_GetBorder());
    const KVF_Point size(text.x + 2 * (M.x + T.x), text.y + 2 * (M.y + T.y));
    DesiredSize.SetHorizontallyRigid(size.x);
    DesiredSize.SetVerticallyRigid(size.y);
    if (Cust_IsHorizontallyStretchable())
        DesiredSize.MakeHorizontallyStretchable();
    if (Cust_IsVerticallyStretchable())
        DesiredSize.MakeVerticallyStretchable();
    if (Cust_IsHorizontallyCompressable())
        DesiredSize.MakeHorizontallyCompressable();
    if (Cust_IsVerticallyCompressable())
        DesiredSize.MakeVerticallyCompressable();
}

KVF_Rectangle KVF_LabelGlyph::ContentRect() const {
    const KVF_Point inset = Cust_GetMargin() + KVF_Canvas::GetBorderThickness(Cust_GetBorder());
    const KVF_Rectangle r = GetBorderRect();
    return KVF_Rectangle(r.x + inset.x, r.y + inset.y, r.width - 2 * inset.x, r.height - 2 * inset.y);
}

void KVF_LabelGlyph::DrawSelf(KVF_Canvas &canvas) {
    canvas.SetFont(Cust_GetLabelFont());
    canvas.SetTextColor(Cust_GetLabelTextColor());
    canvas.SetBackgroundColor(Cust_GetLabelBackgroundColor());
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
    canvas.Fill(GetBorderRect(), Cust_GetLabelBackgroundColor());
    canvas.DrawBorder(GetBorderRect(), Cust_GetBorder(), 0);
    const KV_String text = Cust_GetLabelText();
    if (IsEnabled() || (Options & Option_DrawNormalWhileDisabled))
        canvas.DrawLabel(text, ContentRect(), Cust_GetHorizontalJustification(),
                         Cust_GetVerticalJustification(), true);
    else
        canvas.DrawLabelDisabled(text, ContentRect(), Cust_GetHorizontalJustification(),
                                 Cust_GetVerticalJustification(), true);
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Opaque);
}

void KVF_LabelGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    KVF_DrawableGlyph::HandleGenericMessage(message, secondTry);
    if (message.IsHandled() || !secondTry)
        return;
    const KV_String text = Cust_GetLabelText();
    if (auto *query = dynamic_cast<KVF_MnemonicQueryMessage *>(&message)) {
        if (!query->ContainsMnemonic(text))
            return;
        if (query->Perform && IsEnabled()) {
            KVF_Glyph *target = Cust_GetTargetGlyph();
            if (target && target->IsEnabled()) {
                target->PutOnFocusPath();
                if (auto *control = dynamic_cast<KVF_ControlGlyph *>(target))
                    control->HandleKeyboardInitiatedDialogFocusGain();
            }
        }
        message.SetHandled();
        return;
    }
    auto *tip = dynamic_cast<KVF_TooltipsMessage *>(&message);
    if (!tip || text.IsEmpty())
        return;
    const KVR_ConcreteFont font = Cust_GetLabelFont();
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVF_Point size = font.GetSize(text, dc.GetDC());
    KVF_Rectangle shown(0, 0, size.x, size.y);
    shown.TranslateUntilJustifiedIn_YDown(
        ContentRect(), KVF_Rectangle::HorizontalJustificationType(Cust_GetHorizontalJustification()),
        KVF_Rectangle::VerticalJustificationType(Cust_GetVerticalJustification()),
        KVF_Rectangle::ActionIfTooLarge_Shrink);
    if (!shown.Contains(GetCurrentMouseLocation()) || shown.width >= size.x)
        return;
    tip->SetMessageText(KVF_TooltipsMessageTextFilter(text));
    tip->SetDelayTime(KVF_GetTimeMetric(KVF_TimeMetric_ShortTooltipDelay));
    tip->SetMessagePosition(GlyphToScreen(shown.GetP1()));
    tip->SetMessageFont(font);
    message.SetHandled();
}

KVF_StoredLabelGlyph::~KVF_StoredLabelGlyph() = default;

void KVF_StoredLabelGlyph::SetLabelText(const KV_String &text) {
    if (text == LabelText)
        return;
    LabelText = text;
    QueueVisualStateUpdate();
}

KVF_InlineStoredLabelGlyph::~KVF_InlineStoredLabelGlyph() = default;
KVF_DynamicLabelGlyph::~KVF_DynamicLabelGlyph() = default;

KVF_StoredAttributeLabelGlyph::KVF_StoredAttributeLabelGlyph(const KV_String &text, uint32_t options)
    : KVF_StoredLabelGlyph(text, options), LabelFont(KVF_GetFontMetric(KVF_FontMetric_Label)) {}

KVF_StoredAttributeLabelGlyph::~KVF_StoredAttributeLabelGlyph() = default;

KV_String KVF_StoredAttributeLabelGlyph::Cust_GetTextForSizingPurposes() const {
    return SizingModelText.IsEmpty() ? Cust_GetLabelText() : SizingModelText;
}

KVF_Glyph *KVF_StoredAttributeLabelGlyph::Cust_GetTargetGlyph() const {
    return TargetGlyph ? TargetGlyph : KVF_StoredLabelGlyph::Cust_GetTargetGlyph();
}
