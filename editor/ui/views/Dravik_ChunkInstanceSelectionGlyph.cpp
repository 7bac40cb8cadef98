/*
 * Runs a link field whose value is the instance id selected in its drop-down. Setting a value
 * rebuilds the choices from the current case, and a repeating action keeps the go-to button in
 * line with the selection. Button notifications and the keys Ctrl+G and Ctrl+A end in the same two
 * methods, GoToChunk and AddChunk. Adding takes two steps: a fresh id is selected in the drop-down
 * at once, and a queued action later creates the chunk under that id. The methods dereference the
 * current case, so one must exist while the control lives.
 */
#include "Dravik_ChunkInstanceSelectionGlyph.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_MapPane.h"

#include "KVF_ActionQueue.h"
#include "KVF_ButtonGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Message.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KV_Exception.h"
#include "KV_Map.h"

namespace {
const char *const LostLinkChoiceText = "(not in the case)";

// The type chosen last in the "What to add?" question, by first type id: 0 the first, 1 the second.
// It lasts for the run.
KV_Map<KV_UID, int32_t> &InitialValueMap() {
    static KV_Map<KV_UID, int32_t> map;
    return map;
}

// Takes the capital and its small letter: for 'G', 71 - 65 + 97 gives 103, which is 'g'. The
// second argument must be a capital.
bool IsLetter(char key, char upper) {
    return key == upper || key == upper - 'A' + 'a';
}

// A null id means that the control has no such type, as with the second id of a control for one
// type, and gives a null pointer.
const Dravik_ChunkType *TypeOf(const KV_UID &id) {
    return id.IsNull() ? nullptr : Dravik_ChunkType::GetTypeFromId(id);
}

KV_String NameOf(const KV_UID &typeId) {
    const Dravik_ChunkType *type = TypeOf(typeId);
    return type ? type->GetName() : KV_String();
}

// Adds the chunk, makes its page the current view, all in one add action.
class AddNewChunkQueuedActionReference : public KVF_QueuedActionReference {
public:
    // Holds the two ids and no pointer to the control that queued it, so it does not depend on
    // that control still being there when it runs.
    AddNewChunkQueuedActionReference(const KV_UID &typeId, const KV_UID &instanceId)
        : TypeId(typeId), InstanceId(instanceId) {}
    void Perform() override {
        Dravik_NoteUserAction_Before(Dravik_UserAction_AddObject);
        Dravik_Case &current = *Dravik_GetCurrentCase();
        // The chunk must be in the case before the view is switched to it. Both steps lie between
        // the Before and After notes, so they count as one user action.
        current.AddChunk(TypeId, InstanceId);
        Dravik_GetViewState(current)->SetViewId(Dravik_ViewId(TypeId, InstanceId));
        Dravik_NoteUserAction_After(Dravik_UserAction_AddObject);
    }

private:
    KV_UID TypeId;
    KV_UID InstanceId;
};
} // namespace

Dravik_ChunkInstanceSelectionGlyph::Dravik_ChunkInstanceSelectionGlyph(const KV_UID &firstTypeId,
                                                                       const KV_UID &secondTypeId,
                                                                       uint32_t options)
    : KVF_RowGlyph(RowJustify_Center), FirstTypeId(firstTypeId), SecondTypeId(secondTypeId),
      ShowTypeNames((options & Options_ShowTypeNames) != 0), Dropdown(new Dravik_IdSelectionGlyph) {
    // A null id loads the case's chunks and the empty choice, without a lost-link choice.
    LoadChoices(KV_UID());
    AddToEnd(Dropdown);
    AddToEnd(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space8));
    // Both buttons are in the page's Tab order, after the drop-down, as well as at their keys; a
    // click on one leaves the focus where it was.
    GoToButton = new KVF_StandardBitmapButtonGlyph("Dravik_GotoToolbarButtonBitmap");
    AddButton = new KVF_StandardBitmapButtonGlyph("KVF_AddPlusSignToolbarButtonBitmap");
    for (KVF_StandardBitmapButtonGlyph *button : {GoToButton, AddButton}) {
        button->MakeFocusable();
        button->SetPressTakesFocus(false);
        AddToEnd(button);
    }

    KV_String tooltip;
    const KV_Array<KV_UID> applicable = GetTypeIdsApplicableToCurrentlySelectedNoiseModels();
    // With two applicable types named Runway and Pad the tooltip reads "Add New Runway or Pad
    // (Ctrl+A)". It is composed once, here, while AddChunk asks for the applicable types again at
    // each use.
    for (int32_t i = 0; i < applicable.GetLength(); ++i)
        tooltip += (i == 0 ? "Add New " : " or ") + NameOf(applicable[i]);
    AddButton->SetTooltipMessageText(tooltip + "  (Ctrl+A)");

    // The control passes itself as the owner of the action, and the destructor removes the action
    // by that owner; otherwise the queue would go on calling a destroyed control.
    KVF_ActionQueue::QueueRepeatingAction(
        KV_Functor<void>(this, &Dravik_ChunkInstanceSelectionGlyph::InsureButtonsConsistient), this,
        KVF_ActionQueue::AddLocation_Back);
    // Sets the button's state right away instead of waiting for the queue's first turn.
    InsureButtonsConsistient();
}

Dravik_ChunkInstanceSelectionGlyph::~Dravik_ChunkInstanceSelectionGlyph() {
    KVF_ActionQueue::RemoveAllActions(this);
}

void Dravik_ChunkInstanceSelectionGlyph::UpdateMyDesiredSize() {
    KVF_RowGlyph::UpdateMyDesiredSize();
    // Overrides the size the row has just computed, so this must come after the base class's call.
    if (Hidden) {
        DesiredSize.SetHorizontal(0, 0, 0);
        DesiredSize.SetVertical(0, 0, 0);
    }
}

void Dravik_ChunkInstanceSelectionGlyph::SetHidden(bool hidden) {
    if (hidden == Hidden)
        return;
    Hidden = hidden;
    InvalidateToResizeAnchor();
}

KV_UID Dravik_ChunkInstanceSelectionGlyph::GetValue() const {
    return Dropdown->GetValue();
}

void Dravik_ChunkInstanceSelectionGlyph::LoadChoices(const KV_UID &id) {
    // Without the clearing, each SetValue would add the case's chunks a second time.
    Dropdown->ClearChoices();
    Dravik_Case &current = *Dravik_GetCurrentCase();
    for (const KV_UID &typeId : {FirstTypeId, SecondTypeId}) {
        if (typeId.IsNull())
            continue;
        // With type names shown, a chunk "09L" of the type "Runway" is listed as "runway 09L".
        const KV_String prefix = ShowTypeNames ? KV_ToLower(NameOf(typeId)) + " " : KV_String();
        for (auto it = current.GetChunksByTypeId(typeId); it.IsValid(); it.Increment()) {
            const Dravik_Chunk *chunk = it.Value().Chunk;
            Dropdown->AddElement(chunk->GetInstanceId(), prefix + chunk->GetInstanceName());
        }
    }
    Dropdown->SetAllowUndefined();
    // A link to an object the case no longer holds (deleted, or a pasted object's link to one of
    // another case) stays as it is until the user picks another: saved back unchanged, an undo of
    // the delete finds it again. It shows as a choice of its own that says so.
    if (!id.IsNull() && !Dropdown->IsMember(id))
        Dropdown->AddElement(id, LostLinkChoiceText);
}

void Dravik_ChunkInstanceSelectionGlyph::SetValue(const KV_UID &id) {
    // The page shows a link of the case as it is now (a page that follows its chunk in place sets
    // the value again after an undo), so the choices are the case's again rather than added to.
    LoadChoices(id);
    // LoadChoices has made sure that a non-null id is among the choices, so this has to follow it.
    Dropdown->SetValue(id);
}

KV_Array<KV_UID>
Dravik_ChunkInstanceSelectionGlyph::GetTypeIdsApplicableToCurrentlySelectedNoiseModels() const {
    KV_Array<KV_UID> ids;
    // The result keeps the order first, second and has none, one or two entries; AddChunk relies
    // on both the order and the length.
    for (const KV_UID &typeId : {FirstTypeId, SecondTypeId}) {
        const Dravik_ChunkType *type = TypeOf(typeId);
        if (type && type->ApplicableToCurrentlySelectedNoiseModels()) {
            ids.SetLength(ids.GetLength() + 1, KV_UID());
            ids[ids.GetLength() - 1] = typeId;
        }
    }
    return ids;
}

void Dravik_ChunkInstanceSelectionGlyph::InsureButtonsConsistient() {
    // Null when the case has no chunk under the selected id: a lost link, or a new chunk whose
    // queued action has not run yet. The button is then disabled and its tooltip names the first
    // type only.
    const Dravik_Chunk *chunk = Dravik_GetCurrentCase()->GetChunkByInstanceId(GetValue());
    GoToButton->SetEnabled(chunk != nullptr);
    const bool second = chunk && !SecondTypeId.IsNull() && chunk->GetTypeId() == SecondTypeId;
    KV_String tooltip = "Go To " + NameOf(second ? SecondTypeId : FirstTypeId);
    if (chunk)
        tooltip += " " + chunk->GetInstanceName();
    GoToButton->SetTooltipMessageText(tooltip + "  (Ctrl+G)");
}

void Dravik_ChunkInstanceSelectionGlyph::GoToChunk() {
    // Looks the chunk up again rather than trusting the button's state, because Ctrl+G arrives
    // here without passing through the button.
    const Dravik_Chunk *chunk = Dravik_GetCurrentCase()->GetChunkByInstanceId(GetValue());
    if (!chunk)
        return;
    const Dravik_ChunkType *type = chunk->GetChunkType();
    // A chunk whose type is hidden by the noise models has no page to show, so the user gets the
    // explanation below instead.
    if (type && type->ApplicableToCurrentlySelectedNoiseModels()) {
        Dravik_GoToView(Dravik_ViewId(chunk->GetTypeId(), chunk->GetInstanceId()));
        return;
    }
    const KV_String name = chunk->GetInstanceName();
    const KV_String typeName = type ? KV_ToLower(type->GetName()) : KV_String();
    const KV_String plural = type ? KV_ToLower(type->GetPluralName()) : KV_String();
    KVF_DisplayMessage("Dravik cannot go to " + name + ".  " + name + " is a " + typeName + ", and " +
                           plural +
                           " are currently hidden, since they are not applicable to the selected noise "
                           "model(s).\n\nSee the \"Noise Models\" section of the \"Setting Core Case "
                           "Properties\" chapter in the \"Dravik User's Guide\" for more information.",
                       "Cannot go to " + name, KVF_SimpleMessageDialogBox::PredefinedBitmap_Information);
}

void Dravik_ChunkInstanceSelectionGlyph::AddChunk() {
    const KV_Array<KV_UID> applicable = GetTypeIdsApplicableToCurrentlySelectedNoiseModels();
    if (applicable.GetLength() == 0)
        return;
    KV_UID typeId = applicable[0];
    // Two entries can only be the first and the second type in that order, so the radio buttons
    // map to them as 0 and 1. With one entry there is nothing to ask.
    if (applicable.GetLength() == 2) {
        auto *choice = new KVF_RadioButtonGroupGlyph;
        choice->AddToBottom("Add new &" + NameOf(FirstTypeId));
        choice->AddToBottom("Add new &" + NameOf(SecondTypeId));
        int32_t remembered = 0;
        InitialValueMap().GetValue(FirstTypeId, remembered);
        choice->SetValue(remembered, false);
        KVF_SimpleDialogBox dialog("What to add?", KVF_StandardDialogBox::ButtonsBelowRight, false);
        dialog.AddToClientArea(choice, KV_String());
        // The dialog runs a message loop in which this control may be destroyed. The weak pointer
        // is a local, so it can be tested afterwards without touching a member.
        const std::weak_ptr<int> life = Life;
        // The user's cancel passes on: nothing is added and nothing remembered.
        dialog.Run();
        const int32_t chosen = choice->GetValue();
        // Must come before the next use of a member. Throwing ends the whole operation, where a
        // return would go back into callers that may belong to the destroyed control.
        if (life.expired())
            throw KV_CancelCurrentOperationException();
        InitialValueMap()[FirstTypeId] = chosen;
        typeId = chosen == 1 ? SecondTypeId : FirstTypeId;
    }
    // The id is made before the chunk so that the link can be selected now; the queued action uses
    // the same id, and the two match once it has run. Until then the choice has an empty name.
    const KV_UID instanceId = KV_UID::GenerateUnique();
    Dropdown->AddElement(instanceId, KV_String());
    Dropdown->SetValue(instanceId);
    KVF_ActionQueue::QueueOnetimeAction(
        KVF_QueuedAction(new AddNewChunkQueuedActionReference(typeId, instanceId)));
}

void Dravik_ChunkInstanceSelectionGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    KVF_RowGlyph::HandleKey(message, secondTry);
    // Keys count only on the way back up, with Control down and Alt up; Shift makes no difference.
    if (!secondTry || message.IsHandled() || !IsEnabled() ||
        !message.Modifiers(KVF_Shift_Any, KVF_Control_Down, KVF_Alt_Up))
        return;
    if (IsLetter(message.Key, 'A')) {
        // Marked before the call because AddChunk can leave by an exception, and nothing after it
        // would run then.
        message.SetHandled();
        AddChunk();
    } else if (IsLetter(message.Key, 'G')) {
        message.SetHandled();
        GoToChunk();
    }
}

void Dravik_ChunkInstanceSelectionGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message,
                                                             bool secondTry) {
    // A press on the first pass puts the drop-down on the focus path before the base class handles
    // the press; the second pass leaves the focus alone.
    if (!secondTry && IsEnabled())
        Dropdown->PutOnFocusPath();
    KVF_RowGlyph::HandleMouseLeftDown(message, secondTry);
}

void Dravik_ChunkInstanceSelectionGlyph::HandleNotification(KVF_NotificationMessage &message,
                                                            bool secondTry) {
    KVF_RowGlyph::HandleNotification(message, secondTry);
    // Acting on one pass only keeps a single click from adding two chunks.
    if (secondTry)
        return;
    auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message);
    if (!change)
        return;
    // The buttons are compared directly, but a change of the drop-down may be sent by one of its
    // parts, hence the test for a component.
    KVF_Glyph *from = message.GetDispatchingGlyph();
    if (from == GoToButton)
        GoToChunk();
    else if (from == AddButton)
        AddChunk();
    else if (from && from->IsComponentOf(Dropdown))
        Dravik_Subsystem_MapPane_SetAutomaticHomeAfterNextUserAction();
}
