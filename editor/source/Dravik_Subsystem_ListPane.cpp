/*
 * Builds the pane with its row of five buttons and turns user-action notices into a refresh of
 * that row. A file-level pointer, set on creation and cleared by the destructor, tells the free
 * functions whether a pane exists: without one the notices are dropped, while adding an object
 * still works. Pane and free function share one helper for adding, which makes the whole change
 * between a Before and an After notice.
 */
#include "Dravik_Subsystem_ListPane.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_ViewId.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KV_Assert.h"

namespace {

const char *const SourceFile = "editor/source/Dravik_Subsystem_ListPane";
const char *const FilterPicture = "Dravik_FilterOptionsToolbarButtonBitmap";
const char *const FilterInEffectPicture = "Dravik_FilterOptionsFilteringInEffectToolbarButtonBitmap";

Dravik_ListPaneGlyph *ListPaneGlyph = nullptr;

// The current view's chunk type when it is a list type (a user type of many objects), else null.
const Dravik_ChunkType *CurrentListType() {
    // The lookup may give null, which the test below turns into the same answer as a type that is
    // not a user type or that has a single object.
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(
        Dravik_GetViewState(*Dravik_GetCurrentCase())->GetViewId().GetViewTypeId());
    return type && type->GetCategory() == Dravik_ChunkType::Category_User && type->IsMultipleInstance()
               ? type
               : nullptr;
}

Dravik_Chunk *AddObjectOfCurrentListType(const Dravik_ChunkModificationCallback &callback) {
    const Dravik_ChunkType *type = CurrentListType();
    // Leaving ahead of the Before notice keeps the notices paired: a refused add raises neither.
    if (!type)
        return nullptr;
    Dravik_NoteUserAction_Before(Dravik_UserAction_AddObject);
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_Chunk *chunk = current.AddChunk(type->GetId(), KV_UID());
    if (!callback.IsEmpty())
        callback(chunk);
    // The id is taken from the chunk because AddChunk was handed only a default KV_UID. The view
    // moves after the callback and before the After notice, so whatever follows that notice finds
    // the modified object as the current view.
    Dravik_GetViewState(current)->SetViewId(Dravik_ViewId(type->GetId(), chunk->GetInstanceId()));
    Dravik_NoteUserAction_After(Dravik_UserAction_AddObject);
    return chunk;
}

KVF_StandardBitmapButtonGlyph *MakeButton(const char *picture, const char *helpTopic) {
    auto *button = new KVF_StandardBitmapButtonGlyph(picture);
    button->AddHelpTopics(helpTopic);
    return button;
}

} // namespace

Dravik_ListPaneGlyph::Dravik_ListPaneGlyph()
    : KVF_ColumnGlyph(ColumnJustify_Left),
      AddButton(MakeButton("KVF_AddPlusSignToolbarButtonBitmap", "Dravik_AddingObject_id")),
      DuplicateButton(MakeButton("Dravik_DuplicateToolbarButtonBitmap", "Dravik_DuplicatingObject_id")),
      DeleteButton(MakeButton("KVF_DeleteCrossToolbarButtonBitmap", "Dravik_DeletingObject_id")),
      SortButton(MakeButton("Dravik_SortOptionsToolbarButtonBitmap", "Dravik_SortingListPane_id")),
      FilterButton(MakeButton(FilterPicture, "Dravik_FilteringListPane_id")) {
    AddHelpTopics("Dravik_ListPane_id");
    SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space4).y);
    auto *buttons = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Bottom);
    buttons->AddToRightEdge(AddButton);
    buttons->AddToRightEdge(DuplicateButton);
    // Glue on both sides of the delete button sets it apart from add and duplicate on its left and
    // from sort and filter on its right.
    buttons->AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_GetSizeMetric(KVF_SizeMetric_Space8).x));
    buttons->AddToRightEdge(DeleteButton);
    buttons->AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_GetSizeMetric(KVF_SizeMetric_Space8).x));
    buttons->AddToRightEdge(SortButton);
    buttons->AddToRightEdge(FilterButton);
    AddToBottom(buttons);
    // Dereferences all five buttons, so it relies on the initializer list having made them.
    MakeButtonsConsistent();
}

Dravik_ListPaneGlyph::~Dravik_ListPaneGlyph() {
    // Destroying a pane that is not the registered one must leave the pointer to the registered
    // one in place.
    if (ListPaneGlyph == this)
        ListPaneGlyph = nullptr;
}

void Dravik_ListPaneGlyph::NoteUserActionBefore(Dravik_UserActionType) {}

void Dravik_ListPaneGlyph::NoteUserActionAfter(Dravik_UserActionType action) {
    // Relies on the order of the enumerators: only values from Startup through Exit, both
    // included, refresh the buttons.
    if (action < Dravik_UserAction_Startup || action > Dravik_UserAction_Exit)
        return;
    MakeButtonsConsistent();
}

Dravik_Chunk *Dravik_ListPaneGlyph::Add(const Dravik_ChunkModificationCallback &callback) {
    return AddObjectOfCurrentListType(callback);
}

void Dravik_ListPaneGlyph::MakeButtonsConsistent() {
    struct DisabledLook {
        KVF_StandardBitmapButtonGlyph *Button;
        const char *Tooltip;
    };
    const DisabledLook buttons[] = {{AddButton, "Add"},
                                    {DuplicateButton, "Duplicate"},
                                    {DeleteButton, "Delete"},
                                    {SortButton, "Set Sorting and Grouping"},
                                    {FilterButton, "Set Filtering"}};
    for (const DisabledLook &b : buttons) {
        b.Button->SetEnabled(false);
        b.Button->SetTooltipMessageText(b.Tooltip);
    }
    const bool filterInEffect = false;
    // FilterStateShown is true for the plain picture, so equal values mean that the picture is out
    // of date. With no filter in effect and the plain picture shown, false meets true and the
    // image is left alone; this spares setting it again on each refresh.
    if (filterInEffect == FilterStateShown) {
        FilterStateShown = !filterInEffect;
        FilterButton->SetButtonImage(filterInEffect ? FilterInEffectPicture : FilterPicture);
    }
}

KVF_Glyph *Dravik_Subsystem_ListPane_CreateListPaneGlyph() {
    KV_AssertText(ListPaneGlyph == nullptr, "ListPaneGlyph == nullptr", SourceFile);
    // The pointer is set only once the constructor has returned, so a notice raised during
    // construction would find no pane.
    ListPaneGlyph = new Dravik_ListPaneGlyph;
    return ListPaneGlyph;
}

Dravik_ListPaneGlyph *Dravik_Subsystem_ListPane_GetListPaneGlyph() {
    return ListPaneGlyph;
}

// Without a main window (batch runs, the case model's own tests) there is no pane to follow.
void Dravik_Subsystem_ListPane_NoteUserAction_Before(Dravik_UserActionType action) {
    if (ListPaneGlyph)
        ListPaneGlyph->NoteUserActionBefore(action);
}

void Dravik_Subsystem_ListPane_NoteUserAction_After(Dravik_UserActionType action) {
    if (ListPaneGlyph)
        ListPaneGlyph->NoteUserActionAfter(action);
}

Dravik_Chunk *Dravik_AddChunkOfSelectedType(Dravik_ChunkModificationCallback callback) {
    // Both branches end in the same helper, so the result and the notices raised are the same with
    // or without a pane.
    return ListPaneGlyph ? ListPaneGlyph->Add(callback) : AddObjectOfCurrentListType(callback);
}
