/*
 * Builds a column of radio buttons with one selected, where a button may bring a client that is
 * enabled only while its button, or one sharing it, is selected. AddToBottom extends the column
 * and ButtonInfoTable together, and the index in that table is the group's value. Clicks, arrow
 * keys, button notifications and SetValue lead to SetSelectedButton, which brings index, buttons
 * and clients into line. ShareNextButtonsClient is a marker compared by address and not added to
 * the column: a button added with it shares the client of the button after it. The marker exists
 * only between the two definition stages, so sharing buttons have to be added in that span.
 */
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"

#include "KVF_GlueGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Message.h"
#include "KVF_MessageRouter.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_TopLevelGlyph.h"
#include "KV_Assert.h"
#include "KV_InitializationService.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_ExclusiveAlternativeControlGroupGlyph";

void StageCallback(KV_InitializationService::StageType stage) {
    using Group = KVF_ExclusiveAlternativeControlGroupGlyph;
    if (stage == KV_InitializationService::Stage_InitializeDefinition) {
        if (!Group::ShareNextButtonsClient)
            Group::ShareNextButtonsClient = new KVF_Glyph;
    } else if (stage == KV_InitializationService::Stage_DeinitializeDefinition) {
        delete Group::ShareNextButtonsClient;
        Group::ShareNextButtonsClient = nullptr;
    }
}

// Registration runs while this unit's globals are initialised; the comma gives the constant its
// value whatever Register returns.
const bool Registered = (KV_InitializationService::Register(&StageCallback), true);
} // namespace

// A null constant is set before any dynamic initialisation, so the callback finds a defined
// pointer even if it runs during registration.
KVF_Glyph *KVF_ExclusiveAlternativeControlGroupGlyph::ShareNextButtonsClient = nullptr;

KVF_ExclusiveAlternativeControlGroupGlyph::KVF_ExclusiveAlternativeControlGroupGlyph()
    : KVF_ColumnGlyph(ColumnJustify_Left) {
    (void)Registered;
}

KVF_ExclusiveAlternativeControlGroupGlyph::~KVF_ExclusiveAlternativeControlGroupGlyph() = default;

void KVF_ExclusiveAlternativeControlGroupGlyph::AddSpacingBefore(KVF_Glyph *client) {
    const int32_t n = NumButtons;
    // The null test matters: before the marker is created its pointer is null too, and a button
    // without a client would otherwise pass for a sharing one.
    const bool isMarker = client && client == ShareNextButtonsClient;
    const bool previousShares = n > 0 && ButtonInfoTable[n - 1].Shares;
    // Space sets a run of sharing buttons apart. With button 0 plain, 1 sharing, 2 with the client
    // and 3 plain, glue goes before 1, where the run starts, and before 3, where it has ended;
    // button 2 gets none because it belongs to the run.
    const bool groupStarts = isMarker && n > 0 && !previousShares;
    const bool groupClosed = !isMarker && n >= 2 && !previousShares && ButtonInfoTable[n - 2].Shares;
    if (!groupStarts && !groupClosed)
        return;
    // After a client the other metric is used, since the client's margin glyph already adds space
    // of its own.
    const KVF_SizeMetricType metric =
        ButtonInfoTable[n - 1].Client ? KVF_SizeMetric_Space4 : KVF_SizeMetric_Space8;
    KVF_ColumnGlyph::AddToBottom(new KVF_VerticalGlueGlyph(metric));
}

void KVF_ExclusiveAlternativeControlGroupGlyph::AddToBottom(const KV_String &label, KVF_Glyph *client,
                                                            ClientPlacementType placement) {
    // This has to come before the new entry is recorded, because it takes the entry at NumButtons
    // - 1 as the previous button.
    AddSpacingBefore(client);
    const bool isMarker = client && client == ShareNextButtonsClient;
    auto *button = new KVF_RadioButtonGlyph(label);
    // The first button starts pressed without a notice. A dialog's Tab skips unchecked radio
    // buttons, so a group with none pressed could not be reached that way.
    if (NumButtons == 0)
        button->SetState(KVF_ButtonGlyph::State_Down, false);
    KVF_Glyph *shown = isMarker ? nullptr : client;
    // A sharing button gets no client glyph of its own and is added alone, like one with a null
    // client.
    if (!shown) {
        // The qualified name is needed because this class's own AddToBottom hides the column's.
        KVF_ColumnGlyph::AddToBottom(button);
    } else if (placement == ClientPlacement_Beside || label.GetLength() == 0) {
        button->SetAlternativeNullLabelLayout(true);
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        row->AddToRightEdge(button);
        const int32_t v = KVF_GetSizeMetric(KVF_SizeMetric_Space3).y;
        row->AddToRightEdge(new KVF_MarginGlyph(shown, v, v, 0, 0, 0));
        KVF_ColumnGlyph::AddToBottom(row);
    } else {
        KVF_ColumnGlyph::AddToBottom(button);
        KVF_ColumnGlyph::AddToBottom(new KVF_MarginGlyph(shown, KVF_GetSizeMetric(KVF_SizeMetric_Space4).y,
                                                         KVF_GetSizeMetric(KVF_SizeMetric_Space8).y,
                                                         KVF_GetSizeMetric(KVF_SizeMetric_Space32).x, 0, 0));
    }
    // The entry is filled before NumButtons rises, so loops bounded by that count meet only
    // complete entries. A marker is recorded as a null client plus the Shares flag.
    ButtonInfoStruct &entry = ButtonInfoTable[NumButtons];
    entry.Button = button;
    entry.Client = shown;
    entry.Shares = isMarker;
    ++NumButtons;
}

KVF_RadioButtonGlyph *KVF_ExclusiveAlternativeControlGroupGlyph::GetButton(int32_t index) const {
    const bool inside = index >= 0 && index < NumButtons;
    KV_AssertText(inside, "Index < NumButtons", SourceFile);
    // An index out of range gives null after the assertion, so callers have to be ready for it.
    return inside ? static_cast<const KV_Array<ButtonInfoStruct> &>(ButtonInfoTable)[index].Button : nullptr;
}

void KVF_ExclusiveAlternativeControlGroupGlyph::SetSelectedButton(int32_t index, bool notify) {
    KV_AssertText(SelectedButtonIndex < NumButtons, "SelectedButtonIndex < NumButtons", SourceFile);
    const bool inside = index >= 0 && index < NumButtons;
    KV_AssertText(inside, "NewSelectedButtonIndex < NumButtons", SourceFile);
    // Selecting the current button again does nothing and sends no notice.
    if (!inside || index == SelectedButtonIndex)
        return;
    // The index is set before the buttons change. If the pressed button's notice comes back
    // through HandleNotification, the nested call finds the index equal and returns at once.
    SelectedButtonIndex = index;
    for (int32_t i = 0; i < NumButtons; ++i) {
        KVF_RadioButtonGlyph *button = ButtonInfoTable[i].Button;
        KV_AssertText(button != nullptr, "Button", SourceFile);
        if (!button)
            continue;
        if (i == index) {
            // Only the newly pressed button may notify; the others go up silently, so one change
            // is reported once. The focus moves here too, even for a silent change through
            // SetValue.
            button->SetState(KVF_ButtonGlyph::State_Down, notify);
            button->PutOnFocusPath();
        } else {
            button->SetState(KVF_ButtonGlyph::State_Up, false);
        }
    }
    SetClientEnabledStates();
    InvalidateBoundingBoxRect();
}

void KVF_ExclusiveAlternativeControlGroupGlyph::SetValue(int32_t index) {
    const bool inside = index >= 0 && index < NumButtons;
    KV_AssertText(inside, "Index < NumButtons", SourceFile);
    if (inside)
        SetSelectedButton(index, false);
}

int32_t KVF_ExclusiveAlternativeControlGroupGlyph::GetValue() const {
    KV_AssertText(SelectedButtonIndex < NumButtons, "SelectedButtonIndex < NumButtons", SourceFile);
    return SelectedButtonIndex;
}

void KVF_ExclusiveAlternativeControlGroupGlyph::SetClientEnabledStates() {
    // In a disabled group the clients stay as they are; SetChildrenEnabled calls this again when
    // the group is enabled.
    if (!IsEnabled() || NumButtons == 0)
        return;
    bool enabled = false;
    bool shares = false;
    for (int32_t i = 0; i < NumButtons; ++i) {
        const ButtonInfoStruct &entry = ButtonInfoTable[i];
        // The state carries forward over sharing buttons. Let 0 and 1 share, 2 have client X and 3
        // client Y: with 0 selected, 1 and 2 inherit the enabled state and X is enabled, but 2
        // does not share, so Y is disabled. With 3 selected, only Y is enabled.
        enabled = i == SelectedButtonIndex || (enabled && shares);
        KV_AssertText(entry.Button != nullptr, "ButtonInfoTable [ButtonIndex].Button", SourceFile);
        if (entry.Client)
            entry.Client->SetEnabled(enabled);
        shares = entry.Shares;
    }
}

void KVF_ExclusiveAlternativeControlGroupGlyph::ClickOnDisabledClientTest(KVF_Point point) {
    for (int32_t i = 0; i < NumButtons; ++i) {
        KVF_Glyph *client = ButtonInfoTable[i].Client;
        // The first client that contains the point decides, and its button is selected with a
        // notice, as for a choice made by the user.
        if (client && client->ContainsPoint(point)) {
            if (i != SelectedButtonIndex)
                SetSelectedButton(i, true);
            return;
        }
    }
}

void KVF_ExclusiveAlternativeControlGroupGlyph::InitializeSelf() {
    KVF_ColumnGlyph::InitializeSelf();
    // Sets the clients to match the initial selection once the column is initialised.
    SetClientEnabledStates();
}

void KVF_ExclusiveAlternativeControlGroupGlyph::SetChildrenEnabled(bool enabled) {
    // The base call enables the children without regard to the selection, so the clients of
    // unselected buttons have to be disabled again afterwards.
    KVF_ColumnGlyph::SetChildrenEnabled(enabled);
    if (enabled)
        SetClientEnabledStates();
}

void KVF_ExclusiveAlternativeControlGroupGlyph::HandleNotification(KVF_NotificationMessage &message,
                                                                   bool secondTry) {
    if (!secondTry) {
        if (auto *down = dynamic_cast<KVF_ButtonDownNotificationMessage *>(&message)) {
            for (int32_t i = 0; i < NumButtons; ++i)
                if (down->GetButton() == ButtonInfoTable[i].Button) {
                    // The button has already reported its press, so the group selects it without a
                    // second notice. The message still goes on to the base class.
                    SetSelectedButton(i, false);
                    break;
                }
        }
    }
    KVF_ColumnGlyph::HandleNotification(message, secondTry);
}

void KVF_ExclusiveAlternativeControlGroupGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message,
                                                                    bool secondTry) {
    // The test runs in the first try and before the base method, so that a client of an unselected
    // button is enabled by the time the press is handled further. The right and middle buttons
    // follow the same order.
    if (!secondTry)
        ClickOnDisabledClientTest(message.Location);
    KVF_ColumnGlyph::HandleMouseLeftDown(message, secondTry);
}

void KVF_ExclusiveAlternativeControlGroupGlyph::HandleMouseRightDown(KVF_RightDownMouseMessage &message,
                                                                     bool secondTry) {
    if (!secondTry)
        ClickOnDisabledClientTest(message.Location);
    KVF_ColumnGlyph::HandleMouseRightDown(message, secondTry);
}

void KVF_ExclusiveAlternativeControlGroupGlyph::HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message,
                                                                      bool secondTry) {
    if (!secondTry)
        ClickOnDisabledClientTest(message.Location);
    KVF_ColumnGlyph::HandleMouseMiddleDown(message, secondTry);
}

void KVF_ExclusiveAlternativeControlGroupGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    const int32_t step = KVF_GetArrowKeyStep(message.Key);
    if (!secondTry || NumButtons == 0 || step == 0)
        return;
    const int32_t next = SelectedButtonIndex + step;
    // The selection stops at both ends: with three buttons and 2 selected, a step of 1 gives 3 and
    // changes nothing, yet the key still counts as handled.
    if (next >= 0 && next < NumButtons) {
        SetSelectedButton(next, true);
        ButtonInfoTable[next].Button->PutOnFocusPath();
    }
    // An enclosing KVF_DialogActionGlyph that receives this turns on its focus mark, so arrow keys
    // make the focus visible as Tab does.
    KVF_ActivateKeyboardNavigationIndicatorsNotificationMessage indicators;
    Dispatch(indicators, &KVF_StandardMessageRouterInstance);
    message.SetHandled();
}
