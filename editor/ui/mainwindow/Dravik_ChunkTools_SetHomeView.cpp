// The home-view tool: copies the manual home view of the chunk shown in the text pane to every
// chunk selected in the list pane, so that many chunks of one type share one map area. It asks
// for confirmation first and warns when the shown chunk has no manual home view; one run is one
// change-data user action.

#include "Dravik_ChunkTools.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_ListPane.h"
#include "Dravik_ViewId.h"

#include "KVF_MenuElement.h"
#include "KVF_MessageDialogBox.h"
#include "KV_Exception.h"
#include "KV_MD4.h"

namespace {

Dravik_Chunk *DisplayedChunk() {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    return current.GetChunkByInstanceId(Dravik_GetViewState(current)->GetViewId().GetInstanceId());
}

const Dravik_ChunkType *DisplayedChunkType() {
    return Dravik_ChunkType::GetTypeFromId(
        Dravik_GetViewState(*Dravik_GetCurrentCase())->GetViewId().GetViewTypeId());
}

// Ends the command with the user's cancel when there is no shown chunk or the user cancels.
void DisplayConfirmationDialogBox() {
    const Dravik_Chunk *shown = DisplayedChunk();
    const Dravik_ChunkType *type = DisplayedChunkType();
    if (!shown || !type)
        throw KV_CancelCurrentOperationException();
    const bool set = shown->IsManualHomeViewSet();
    const KV_String text =
        set ? "The home view of all selected " + type->GetLowerCasePluralName() + "\nwill be set to " +
                  shown->GetInstanceName() + "'s home view."
            : type->GetName() + " " + shown->GetInstanceName() +
                  " has not had its home view set.\nBefore running this tool, make sure that the currently\n"
                  "displayed " +
                  type->GetLowerCaseName() + " has had its home view set.";
    KVF_MessageDialogBox box(text, "Home View Tool",
                             set ? KVF_MessageDialogBox::PredefinedBitmap_Information
                                 : KVF_MessageDialogBox::PredefinedBitmap_Warning,
                             KVF_MessageDialogBox::SelectedButton_OK, true);
    box.AddHelpTopics("KVGISxKVF_HomeView_id;Dravik_HomeViewTool_id");
    box.Run();
}

void ApplyHomeViewToSelectedObjects() {
    const Dravik_Chunk *shown = DisplayedChunk();
    if (!shown || !shown->IsManualHomeViewSet())
        return;
    const KVCG_Polygon view = shown->GetHomeView();
    Dravik_Case &current = *Dravik_GetCurrentCase();
    for (auto it = Dravik_GetSelectedChunkInstanceIds(); it.IsValid(); it.Increment())
        if (Dravik_Chunk *chunk = current.GetChunkByInstanceId(it.Value())) {
            // Setting a home view alone leaves the chunk's checksums as they were; the tool's change
            // must reach them, or it would be neither an undo step nor written by the next save.
            chunk->NoteUpdate();
            chunk->SetManualHomeView(view);
        }
}

void RunSetHomeViewTool() {
    DisplayConfirmationDialogBox();
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
    ApplyHomeViewToSelectedObjects();
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
}

class Dravik_StandardTextMenuElement_ChunkTools_SetHomeView : public KVF_StandardTextMenuElement {
public:
    explicit Dravik_StandardTextMenuElement_ChunkTools_SetHomeView(const KV_String &text)
        : KVF_StandardTextMenuElement(text) {}

    bool RespondToSelection(uint64_t) override {
        RunSetHomeViewTool();
        return true;
    }
};

} // namespace

void Dravik_ChunkTools_SetHomeView_UpdateMenuHash(KV_Hasher &hasher) {
    Dravik_ChunkTools_HashCurrentViewType(hasher);
}

void Dravik_ChunkTools_SetHomeView_UpdateChunkToolsMenu(KVF_GroupMenuElement *group) {
    const Dravik_ChunkType *type = DisplayedChunkType();
    if (!type || type->GetInstanceNumber() != Dravik_ChunkType::InstanceNumber_Multiple)
        return;
    group->Add(new Dravik_StandardTextMenuElement_ChunkTools_SetHomeView("Home View Tool  (Run on Selected " +
                                                                         type->GetPluralName() + ")"),
               KVF_MenuElement::AddPosition_LastChild);
}
