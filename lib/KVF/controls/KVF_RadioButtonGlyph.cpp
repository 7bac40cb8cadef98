/*
 * Implements a choice among radio buttons that are stacked in a column glyph, the group's first
 * child. A mouse press or a mnemonic reaches the group as a button-down notification, and an arrow
 * key reaches it directly; all of them lead to SetSelectedButton. That method raises the old
 * button, lowers the new one, moves the focus and, if asked, announces the change. The buttons
 * themselves do not know about each other, so the group's pointer to the selected button is what
 * keeps the choice exclusive.
 */
#include "KVF_RadioButtonGlyph.h"

#include "KVF_Canvas.h"
#include "KVF_MessageRouter.h"
#include "KVF_Metrics.h"
#include "KVF_TopLevelGlyph.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_RadioButtonGlyph";

// A plain function rather than an inline cast, because HandleKey also passes it as the filter for
// the sibling search.
bool IsRadioButton(KVF_Glyph *g) {
    return dynamic_cast<KVF_RadioButtonGlyph *>(g) != nullptr;
}
} // namespace

KVF_RadioButtonGlyph::KVF_RadioButtonGlyph(const KV_String &label)
    : KVF_CheckBoxGlyph(label, false, State_Up) {}

KVF_RadioButtonGlyph::~KVF_RadioButtonGlyph() = default;

KVR_Bitmap KVF_RadioButtonGlyph::GetBitmap() {
    return GetBitmapFrom(KVF_BitmapMetric_RadioButtonUp);
}

void KVF_RadioButtonGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    auto *query = dynamic_cast<KVF_MnemonicQueryMessage *>(&message);
    if (!query) {
        KVF_CheckBoxGlyph::HandleGenericMessage(message, secondTry);
        return;
    }
    // Mnemonics are answered on the first pass only. A match counts as handled even if the button
    // is disabled or the query merely asks, but a press is sent only when Perform is set and the
    // button is enabled.
    if (secondTry || !query->ContainsMnemonic(GetLabel()))
        return;
    message.SetHandled();
    // The group turns the press into the selection.
    if (query->Perform && IsEnabled())
        DispatchButtonDownNotification();
}

KVF_RadioButtonGroupGlyph::KVF_RadioButtonGroupGlyph() {
    auto *organizer = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    // The column has to stay the first child: lookup, sizing, layout and the parent checks in
    // HandleNotification all find it by that place.
    AddChild(organizer);
    SetFocusChild(organizer);
}

KVF_RadioButtonGroupGlyph::~KVF_RadioButtonGroupGlyph() = default;

KVF_ColumnGlyph *KVF_RadioButtonGroupGlyph::GetButtonOrganizer() const {
    auto *organizer = dynamic_cast<KVF_ColumnGlyph *>(GetFirstChild());
    KV_AssertText(organizer != nullptr, "CG", SourceFile);
    return organizer;
}

void KVF_RadioButtonGroupGlyph::AddToTop(const KV_String &label) {
    if (KVF_ColumnGlyph *organizer = GetButtonOrganizer())
        organizer->AddToTop(new KVF_RadioButtonGlyph(label));
}

void KVF_RadioButtonGroupGlyph::AddToBottom(const KV_String &label) {
    if (KVF_ColumnGlyph *organizer = GetButtonOrganizer())
        organizer->AddToBottom(new KVF_RadioButtonGlyph(label));
}

void KVF_RadioButtonGroupGlyph::SetSelectedButton(KVF_RadioButtonGlyph *button, bool notify) {
    KVF_ColumnGlyph *organizer = GetButtonOrganizer();
    const bool child = organizer && IsDirectChildOf(button, organizer);
    KV_AssertText(child, "IsDirectChildOf (aRadioButton, Child)", SourceFile);
    if (!child || button == SelectedButton)
        return;
    // There is no earlier button to raise when the first selection is made.
    if (SelectedButton)
        SelectedButton->SetState(KVF_ButtonGlyph::State_Up, false);
    SelectedButton = button;
    button->SetState(KVF_ButtonGlyph::State_Down, false);
    organizer->SetFocusChild(button);
    button->QueueVisualStateUpdate();
    // The message goes out last, so a listener that asks for the value already gets the new
    // selection.
    if (notify) {
        KVF_RadioButtonChangeNotificationMessage m(this);
        Dispatch(m, &KVF_StandardMessageRouterInstance);
    }
}

void KVF_RadioButtonGroupGlyph::SetValue(int32_t index, bool notify) {
    KVF_ColumnGlyph *organizer = GetButtonOrganizer();
    auto *button =
        organizer ? dynamic_cast<KVF_RadioButtonGlyph *>(organizer->GetChildByIndex(index)) : nullptr;
    // A child of another type fails the cast; the assertion reports it and the old selection
    // stays.
    KV_AssertText(button != nullptr, "RBG", SourceFile);
    if (button)
        SetSelectedButton(button, notify);
}

int32_t KVF_RadioButtonGroupGlyph::GetValue() const {
    KV_Assert(SelectedButton, SourceFile);
    if (!SelectedButton)
        return -1;
    // The index is worked out from the stored pointer at each call, so it follows the button if
    // its place among the children changes. Of three buttons with the middle one selected, the
    // answer is 1.
    return GetButtonOrganizer()->GetChildIndex(SelectedButton);
}

void KVF_RadioButtonGroupGlyph::DrawSelf(KVF_Canvas &canvas) {
    canvas.Fill(GetBorderRect(), KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
}

void KVF_RadioButtonGroupGlyph::UpdateMyDesiredSize() {
    if (!IsAutoSized()) {
        ValidateStoredDesiredSize();
        return;
    }
    if (KVF_Glyph *organizer = GetFirstChild())
        DesiredSize = organizer->GetDesiredSize();
}

void KVF_RadioButtonGroupGlyph::AcceptLayout() {
    if (KVF_Glyph *organizer = GetFirstChild())
        LayoutChild(organizer, KVF_Point(0, 0), KVF_Point(BoundingBox.width, BoundingBox.height));
}

void KVF_RadioButtonGroupGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (auto *down = dynamic_cast<KVF_ButtonDownNotificationMessage *>(&message)) {
        auto *button = dynamic_cast<KVF_RadioButtonGlyph *>(down->GetButton());
        // Buttons that are not direct children of the column, such as those of a nested group, are
        // left to the base class.
        if (button && IsDirectChildOf(button, GetFirstChild())) {
            message.SetHandled();
            SetSelectedButton(button, true);
            return;
        }
    } else if (auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message)) {
        // The selection was already made at the press, so the release is just consumed and goes no
        // further.
        if (IsRadioButton(up->GetButton()) && IsDirectChildOf(up->GetButton(), GetFirstChild())) {
            message.SetHandled();
            return;
        }
    }
    KVF_ControlGlyph::HandleNotification(message, secondTry);
}

void KVF_RadioButtonGroupGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    const int32_t step = KVF_GetArrowKeyStep(message.Key);
    KVF_ColumnGlyph *organizer = GetButtonOrganizer();
    KVF_Glyph *focus = organizer ? organizer->GetFocusChild() : nullptr;
    // A step of 0 means the key is not an arrow key; the message then stays unhandled for others
    // to use.
    if (!secondTry || step == 0 || !focus)
        return;
    const bool isRadio = IsRadioButton(focus);
    KV_AssertText(isRadio, "RBG", SourceFile);
    if (isRadio) {
        // If no other enabled radio button is found, the selection stays, yet the key is still
        // consumed below and the keyboard indicators are switched on. The filter is what the
        // static_cast relies on.
        if (KVF_Glyph *next = KVF_StepToEnabledSibling(focus, step, IsRadioButton)) {
            SetSelectedButton(static_cast<KVF_RadioButtonGlyph *>(next), true);
            next->PutOnFocusPath();
        }
    }
    KVF_ActivateKeyboardNavigationIndicatorsNotificationMessage indicators;
    Dispatch(indicators, &KVF_StandardMessageRouterInstance);
    message.SetHandled();
}

KVF_RadioButtonChangeNotificationMessage::~KVF_RadioButtonChangeNotificationMessage() = default;
