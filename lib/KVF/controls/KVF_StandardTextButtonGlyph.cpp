/*
 * Measures a label without its mnemonic marks, requests that size, and draws the label justified
 * within the content. Layout and drawing share MeasureText, so both work with the same font and
 * text. The original text, marks included, is kept for drawing and for answering mnemonic queries.
 */
#include "KVF_StandardTextButtonGlyph.h"

#include "KVF_ActionQueue.h"
#include "KVF_Canvas.h"
#include "KVF_Metrics.h"
#include "KVF_TopLevelGlyph.h"

KVF_StandardTextButtonGlyph::KVF_StandardTextButtonGlyph(const KV_String &text, ToggleModeType toggleMode,
                                                         StateType initialState)
    : KVF_StandardButtonGlyph(toggleMode, initialState), Text(text) {}

KVF_StandardTextButtonGlyph::~KVF_StandardTextButtonGlyph() {
    // A queued click still refers to this button and would run on a destroyed object if left in
    // the queue.
    KVF_ActionQueue::RemoveAllActions(this);
}

KVR_ConcreteFont KVF_StandardTextButtonGlyph::Cust_GetFont() const {
    return KVF_GetFontMetric(KVF_FontMetric_Button);
}

void KVF_StandardTextButtonGlyph::SetText(const KV_String &text) {
    Text = text;
    QueueVisualStateUpdate();
}

KVF_Point KVF_StandardTextButtonGlyph::StandardButtonGetBorder() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space1);
}

KVF_Coordinate KVF_StandardTextButtonGlyph::StandardButtonGetFocusRectInset() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space1).x;
}

KVF_Point KVF_StandardTextButtonGlyph::MeasureText() const {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    // The marks are not drawn as characters, so "&OK" has to be measured as "OK".
    return Cust_GetFont().GetSize(KVF_MnemonicQueryMessage::RemoveMenomics(Text), dc.GetDC());
}

void KVF_StandardTextButtonGlyph::StandardButtonUpdateDesiredSize() {
    const KVF_Point size = MeasureText();
    // A text 60 pixels wide is both the least and the preferred width; only the maximum differs,
    // being 60 again when the button may not stretch.
    DesiredSize.SetHorizontal(size.x, size.x, IsHorizontallyStretchable ? StretchableMaximumWidth : size.x);
    DesiredSize.SetVerticallyRigid(size.y);
}

void KVF_StandardTextButtonGlyph::StandardButtonDrawSelf(KVF_Canvas &canvas) {
    const KVF_Point text = MeasureText();
    const KVF_Rectangle content = GetBorderRect();
    // Left justification is the case that keeps this 0.
    KVF_Coordinate x = 0;
    if (TextJustification == Justification_Center)
        x = (content.width - text.x) / 2;
    else if (TextJustification == Justification_Right)
        x = content.width - text.x;
    const KVF_Coordinate y = (content.height - text.y) / 2;
    canvas.SetFont(Cust_GetFont());
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
    if (IsEnabled())
        canvas.DrawLabel(Text, x, y);
    else
        canvas.DrawLabelDisabled(Text, x, y);
    // Sets the canvas back to opaque, so that later drawing on it does not inherit the transparent
    // mode.
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Opaque);
}

void KVF_StandardTextButtonGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    KVF_StandardButtonGlyph::HandleGenericMessage(message, secondTry);
    if (secondTry || message.IsHandled())
        return;
    AnswerMnemonicQuery(message, Text);
}

KVF_CallbackTextButtonGlyph::KVF_CallbackTextButtonGlyph(const KV_String &text,
                                                         const KV_Functor<void> &callback,
                                                         ToggleModeType toggleMode, StateType initialState)
    : KVF_StandardTextButtonGlyph(text, toggleMode, initialState), Callback(callback) {}

KVF_CallbackTextButtonGlyph::~KVF_CallbackTextButtonGlyph() = default;

void KVF_CallbackTextButtonGlyph::DispatchButtonUpNotification() {
    // Taken before the callback, which may delete the button; the base notification runs only if
    // the button survived.
    const std::weak_ptr<int> life = GetLifeWatch();
    Callback();
    if (!life.expired())
        KVF_StandardTextButtonGlyph::DispatchButtonUpNotification();
}
