/*
 * Runs the list pane: a type selector, a row of buttons and the list of chunks of the selected
 * type. The view state of the current case is the authority, and the controls follow it. A user's
 * choice is written to the view state between a Before and an After notification; Before saves the
 * list's configuration, and After brings selector, list and buttons back in line with the view, in
 * that order. Button clicks, commands and control keys lead to the same operations, which work on
 * a snapshot of the selection. Free functions at the end forward to the one registered pane.
 */
#include "Dravik_Subsystem_ListPane.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkList.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_FilteringOptionsEditingGlyph.h"
#include "Dravik_IdSelectionGlyph.h"
#include "Dravik_ListPaneChunkOperations.h"
#include "Dravik_MapPrinting.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_SortingAndFilteringOptionsSet.h"
#include "Dravik_SortingOptions.h"
#include "Dravik_SortingOptionsEditingGlyph.h"
#include "Dravik_ViewId.h"
#include "KVF_ButtonGlyph.h"
#include "KVF_DialogActionGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_KeyCodes.h"
#include "KVF_ListGlyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardCommands.h"
#include "KVF_StandardDialogBox.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_MD4.h"
#include "KV_Registry.h"

namespace {

const char *const SourceFile = "editor/ui/mainwindow/Dravik_Subsystem_ListPane";

// Gathers the snapshot's ids into the iterator form that the map printing functions take, in the
// order of SelectedIds.
KV_ReadOnlyIterator<KV_UID> SelectedIdIterator(const Dravik_ListPaneSelection &selection) {
    KV_Vector<KV_UID> ids;
    for (const KV_UID &id : selection.SelectedIds)
        ids.Append(id);
    return KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(ids));
}
const char *const FilterPicture = "Dravik_FilterOptionsToolbarButtonBitmap";
const char *const FilterInEffectPicture = "Dravik_FilterOptionsFilteringInEffectToolbarButtonBitmap";
const char *const TypeSelectorTooltip =
    "Select type of objects (runways, flight tracks, etc.) to display in the list below  (Alt-T)";

Dravik_ListPaneGlyph *ListPaneGlyph = nullptr;

// Both pointers are dereferenced unchecked, so the callers need a current case that has a view
// state.
Dravik_Chunk_ViewState &ViewState() {
    return *Dravik_GetViewState(*Dravik_GetCurrentCase());
}

Dravik_ViewId CurrentView() {
    return ViewState().GetViewId();
}

// The chunk type of the current view, or null.
const Dravik_ChunkType *CurrentViewType() {
    return Dravik_ChunkType::GetTypeFromId(CurrentView().GetViewTypeId());
}

// Accepts null, so the result of a failed type lookup can be passed straight in.
bool IsUserType(const Dravik_ChunkType *type) {
    return type && type->GetCategory() == Dravik_ChunkType::Category_User;
}

bool IsListType(const Dravik_ChunkType *type) {
    return IsUserType(type) && type->IsMultipleInstance();
}

// The current view's chunk type when it is a list type (a user type of many objects), else null.
const Dravik_ChunkType *CurrentListType() {
    const Dravik_ChunkType *type = CurrentViewType();
    return IsListType(type) ? type : nullptr;
}

// The shared way to add an object, with or without a pane. When the current view is not of a list
// type it returns null and sends no notification.
Dravik_Chunk *AddObjectOfCurrentListType(const Dravik_ChunkModificationCallback &callback) {
    const Dravik_ChunkType *type = CurrentListType();
    if (!type)
        return nullptr;
    // Before may refuse the action by throwing, so it comes ahead of AddChunk: a refused add
    // leaves the case unchanged.
    Dravik_NoteUserAction_Before(Dravik_UserAction_AddObject);
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_Chunk *chunk = current.AddChunk(type->GetId(), KV_UID());
    // The callback fills in the new chunk before the view moves to it and before After goes out,
    // so the handlers of After meet the finished object.
    if (!callback.IsEmpty())
        callback(chunk);
    Dravik_GetViewState(current)->SetViewId(Dravik_ViewId(type->GetId(), chunk->GetInstanceId()));
    Dravik_NoteUserAction_After(Dravik_UserAction_AddObject);
    return chunk;
}

KVF_StandardBitmapButtonGlyph *MakeButton(const char *picture, const char *helpTopic) {
    auto *button = new KVF_StandardBitmapButtonGlyph(picture);
    button->AddHelpTopics(helpTopic);
    return button;
}

// Used by the constructor for the first selector and by FillTypeSelector for its replacements, so
// that they share hot key, stretching and tooltip.
Dravik_IdSelectionGlyph *MakeTypeSelector() {
    auto *selector = new Dravik_IdSelectionGlyph;
    selector->SetHotKey('t');
    selector->SetHorizontallyStretchable();
    selector->SetTooltipMessageText(TypeSelectorTooltip);
    return selector;
}

// The options dialog of the list's type: the editor of one kind of options, made by makeEditor and
// given the options the view state holds; OK stores its value there, as one command user action.
// A cancel stores nothing and sends no after-notification.
template <class Editor, class Options>
void RunListOptionsDialog(const Dravik_ChunkType &type, const KV_String &title, const char *helpTopic,
                          Editor *editor,
                          Options (*get)(const Dravik_SortingAndFilteringOptionsSet &, const KV_UID &),
                          void (*set)(Dravik_SortingAndFilteringOptionsSet &, const KV_UID &,
                                      const Options &)) {
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    // The editor's value goes into a copy of the whole set. Only the entry of this type is
    // changed, and the set is stored back as a whole after OK, so the options of the other types
    // are kept.
    Dravik_SortingAndFilteringOptionsSet copy = ViewState().GetSortingAndFilteringOptionsSet();
    editor->SetValue(get(copy, type.GetId()));
    KVF_SimpleDialogBox dialog(title, KVF_StandardDialogBox::ButtonsBelowRight, false);
    dialog.AddHelpTopics("Dravik_ListPane_id");
    dialog.AddHelpTopics(helpTopic);
    dialog.AddToClientArea(editor, KV_String());
    try {
        // Run reports a cancel by an exception, which ends here, so the caller cannot tell a
        // cancel from an OK. Other exceptions pass through.
        dialog.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        return;
    }
    set(copy, type.GetId(), editor->GetValue());
    ViewState().SetSortingAndFilteringOptionsSet(copy);
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
}

// This function and the next three give the sorting and the filtering options the same signatures.
// RunListOptionsDialog deduces its Options type from the pair it is given.
Dravik_SortingOptions GetSorting(const Dravik_SortingAndFilteringOptionsSet &set, const KV_UID &id) {
    return set.GetSortingOptions(id);
}
void SetSorting(Dravik_SortingAndFilteringOptionsSet &set, const KV_UID &id, const Dravik_SortingOptions &o) {
    set.SetSortingOptions(id, o);
}
Dravik_FilteringOptions GetFiltering(const Dravik_SortingAndFilteringOptionsSet &set, const KV_UID &id) {
    return set.GetFilteringOptions(id);
}
void SetFiltering(Dravik_SortingAndFilteringOptionsSet &set, const KV_UID &id,
                  const Dravik_FilteringOptions &o) {
    set.SetFilteringOptions(id, o);
}

// True for the message type T and for types derived from it, so the order of tests matters where
// one message type derives from another.
template <class T> bool Is(const KVF_Message &message) {
    return dynamic_cast<const T *>(&message) != nullptr;
}

} // namespace

// Needs a current case, because filling the selector asks it for its noise models. The list is not
// loaded here; MakeChunkListConsistent does that when an After notification arrives.
Dravik_ListPaneGlyph::Dravik_ListPaneGlyph()
    : KVF_ColumnGlyph(ColumnJustify_Left), TypeSelector(MakeTypeSelector()),
      ChunkList(new Dravik_ChunkListGlyph),
      AddButton(MakeButton("KVF_AddPlusSignToolbarButtonBitmap", "Dravik_AddingObject_id")),
      DuplicateButton(MakeButton("Dravik_DuplicateToolbarButtonBitmap", "Dravik_DuplicatingObject_id")),
      DeleteButton(MakeButton("KVF_DeleteCrossToolbarButtonBitmap", "Dravik_DeletingObject_id")),
      SortButton(MakeButton("Dravik_SortOptionsToolbarButtonBitmap", "Dravik_SortingListPane_id")),
      FilterButton(MakeButton(FilterPicture, "Dravik_FilteringListPane_id")) {
    AddHelpTopics("Dravik_ListPane_id");
    SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space4).y);
    // The envelope is kept in a member because FillTypeSelector swaps the selector inside it; the
    // place in the column stays the same.
    TypeSelectorEnvelope = new Dravik_SelectedControl_Envelope(
        TypeSelector, KV_UID(KV_String("0197-a268-0000-cdb6-04f7-7355-f026-ddc9")));
    AddToBottom(TypeSelectorEnvelope);
    auto *buttons = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Bottom);
    buttons->AddToRightEdge(AddButton);
    buttons->AddToRightEdge(DuplicateButton);
    buttons->AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space8));
    buttons->AddToRightEdge(DeleteButton);
    buttons->AddToRightEdge(new KVF_HorizontalGlueGlyph(KVF_SizeMetric_Space8));
    buttons->AddToRightEdge(SortButton);
    buttons->AddToRightEdge(FilterButton);
    AddToBottom(buttons);
    AddToBottom(new Dravik_SelectedControl_Envelope(
        ChunkList, KV_UID(KV_String("0197-a268-0000-cdb6-04f7-7355-f026-ddca"))));
    // Must follow the creation of the envelope and the buttons: the first call replaces the
    // envelope's client, and the second sets the state of every button.
    FillTypeSelector();
    MakeButtonsConsistent();
}

// Clearing the pointer turns the forwarding functions below back into their no-pane form and lets
// a new pane be created. The comparison leaves the pointer alone if it refers to another pane.
Dravik_ListPaneGlyph::~Dravik_ListPaneGlyph() {
    if (ListPaneGlyph == this)
        ListPaneGlyph = nullptr;
}

// Takes a snapshot of what the list shows as selected at this moment. The operations on chunks
// work from it, so ids, description and the view to show after a delete belong together.
Dravik_ListPaneSelection Dravik_ListPaneGlyph::GetSelection() const {
    Dravik_ListPaneSelection selection;
    selection.CurrentView = CurrentView();
    for (auto it = ChunkList->GetSelectedChunkInstanceIds(); it.IsValid(); it.Increment())
        selection.SelectedIds.push_back(it.Value());
    selection.Description =
        ChunkList->GetSelectionDescription(*Dravik_GetCurrentCase(), selection.CurrentView, true);
    selection.ViewAfterDelete = ChunkList->GetViewIdAfterCurrentSelectionDeleted(selection.CurrentView);
    selection.ShownText = ChunkList->SelectedShownText();
    selection.SelectorSettingId = CurrentSelectorSettingId;
    return selection;
}

// Remembers, for the type whose list is loaded, the current view and the list's own configuration.
// RespondToTypeSelection and MakeChunkListConsistent read them back when the user returns to that
// type.
void Dravik_ListPaneGlyph::NoteUserActionBefore(Dravik_UserActionType) {
    // The saved type is CurrentSelectorSettingId and not the selector's value: when the user picks
    // another type, the selector already shows the new one while the list still holds the old. A
    // null id means there is no type to save under.
    if (CurrentSelectorSettingId.IsNull())
        return;
    KV_RegistryFolder folder;
    ChunkList->SaveUserConfiguration(&folder);
    Dravik_Chunk_ViewState &state = ViewState();
    state.Set_ViewId_For_ItemTypeSelectorSettingId(CurrentSelectorSettingId, state.GetViewId());
    state.SetListUserConfiguration(CurrentSelectorSettingId, folder.WriteToString());
}

void Dravik_ListPaneGlyph::NoteUserActionAfter(Dravik_UserActionType action) {
    const int32_t value = action;
    // Only an action with at most one bit set goes on: 8 & 7 is 0 and passes, while 6 & 5 is 4 and
    // is ignored. The bounds also drop values outside Startup to Exit.
    if (value < Dravik_UserAction_Startup || value > Dravik_UserAction_Exit || (value & (value - 1)) != 0)
        return;
    // The order matters. The list is loaded for the type the selector shows, and the buttons
    // depend on the selector's type and on the list's selection.
    MakeTypeSelectorConsistent();
    MakeChunkListConsistent();
    MakeButtonsConsistent();
}

void Dravik_ListPaneGlyph::FillTypeSelector() {
    // Recorded so that MakeTypeSelectorConsistent can tell when the choice of noise models, and
    // with it the set of applicable types, has changed.
    SelectorNoiseModels = Dravik_GetSelectedNoiseModels(*Dravik_GetCurrentCase());
    SelectorFilled = true;
    // The dropdown's choices are only appended: a new set of choices is a new dropdown.
    Dravik_IdSelectionGlyph *selector = MakeTypeSelector();
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
        const Dravik_ChunkType *type = it.Value();
        if (IsUserType(type) && type->ApplicableToCurrentlySelectedNoiseModels())
            selector->AddElement(type->GetId(), type->GetPluralName());
    }
    // Asked before the swap, because SetClient deletes the old selector. From there until the
    // assignment below, TypeSelector must not be used.
    const bool hadFocus = TypeSelector->IsOnFocusPath();
    TypeSelectorEnvelope->SetClient(selector, KVF_ChangeableClientNullContainerGlyph::ExistingClient_Delete);
    // HandleNotification recognises the selector by this pointer, so it has to name the new one.
    TypeSelector = selector;
    if (hadFocus)
        TypeSelector->PutOnFocusPath();
    TypeSelector->QueueVisualStateUpdate();
}

void Dravik_ListPaneGlyph::MakeTypeSelectorConsistent() {
    const Dravik_ChunkType *type = CurrentViewType();
    // A view that is not of a user type gives a null id, which is then set as the selector's
    // value.
    const KV_UID settingId = IsUserType(type) ? type->GetId() : KV_UID();
    // Refilling comes before the comparison of values, since a new selector does not carry over
    // the old one's value.
    if (!SelectorFilled || !(Dravik_GetSelectedNoiseModels(*Dravik_GetCurrentCase()) == SelectorNoiseModels))
        FillTypeSelector();
    if (TypeSelector->GetValue() != settingId)
        TypeSelector->SetValue(settingId);
}

void Dravik_ListPaneGlyph::MakeChunkListConsistent() {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    // Read from the selector, which NoteUserActionAfter has already matched to the view.
    const KV_UID shownType = TypeSelector->GetValue();
    KV_Hasher hasher;
    // The hash covers the type and the case's list checksum, so a change in either reloads the
    // list. If both are as before, the costly reload is skipped and the list keeps its scrolling
    // and open elements.
    hasher << shownType << current.GetListChecksum();
    const KV_UID checksum = hasher.GetHash();
    if (checksum != ReloadChecksum) {
        ReloadChecksum = checksum;
        const Dravik_SortingAndFilteringOptionsSet &options = ViewState().GetSortingAndFilteringOptionsSet();
        ChunkList->Reload(current, options.GetSortingOptions(shownType),
                          options.GetFilteringOptions(shownType));
        // From here on the list belongs to this type, and the next Before notification saves under
        // its id. The stored configuration is applied after the reload, when the elements it
        // refers to are in the list.
        CurrentSelectorSettingId = shownType;
        KV_RegistryFolder folder;
        folder.ReadFromString(ViewState().GetListUserConfiguration(CurrentSelectorSettingId));
        ChunkList->LoadUserConfiguration(&folder,
                                         KVF_ListGlyph::LoadUserConfiguration_DefaultElementOpenStateType(0));
    }
    const Dravik_ViewId view = CurrentView();
    // False when the list has no element for the view, for instance because a filter hides its
    // chunk.
    const bool listed = ChunkList->MakeSelectedElement(view);
    if (listed)
        return;
    const Dravik_ChunkType *type = CurrentViewType();
    const Dravik_ViewId selected = ChunkList->GetSelectedViewId();
    // The view follows the list when its own object is not listed: with the view on a hidden
    // object A and the list on B, the editor goes to B. The selected id must still name a chunk of
    // the case, and a selection equal to the view causes no move.
    if (type && type->IsMultipleInstance() && !selected.GetInstanceId().IsNull() &&
        current.GetChunkByInstanceId(selected.GetInstanceId()) && selected != view)
        Dravik_GoToView(selected);
}

void Dravik_ListPaneGlyph::MakeButtonsConsistent() {
    const Dravik_ChunkType *type = CurrentListType();
    bool filterInEffect = false;
    if (type) {
        Dravik_Case &current = *Dravik_GetCurrentCase();
        const bool isGroup = type->GetId() == Dravik_GetGroupChunkTypeId();
        const bool anySelected = ChunkList->AreAnyChunksSelected();
        // Groups can be neither sorted nor filtered here. SetSortOptions and SetFilterOptions
        // repeat these conditions, because the keyboard reaches them without the buttons.
        const bool canSort =
            !isGroup && Dravik_SortingOptionsEditingGlyph::AreAnySortingKeysAvailable(type->GetId(), current);
        filterInEffect = !isGroup && !ViewState()
                                          .GetSortingAndFilteringOptionsSet()
                                          .GetFilteringOptions(TypeSelector->GetValue())
                                          .IsPassAllFilter();
        const KV_String plural = type->GetPluralName();
        const KV_String lowerPlural = KV_ToLower(plural);
        const KV_String description = ChunkList->GetSelectionDescription(current, CurrentView(), false);
        // Adding needs a list type but no selection, unlike duplicating and deleting.
        AddButton->SetEnabled(true);
        AddButton->SetTooltipMessageText("Add " + type->GetName() + " (Ctrl+A)");
        DuplicateButton->SetEnabled(anySelected);
        DuplicateButton->SetTooltipMessageText("Duplicate " + description + " (Ctrl+D)");
        DeleteButton->SetEnabled(anySelected);
        DeleteButton->SetTooltipMessageText("Delete " + description + " (Ctrl+Del)");
        SortButton->SetEnabled(canSort);
        SortButton->SetTooltipMessageText(canSort ? "Set Sorting and Grouping for " + plural + "  (Ctrl+S)"
                                                  : KV_String("Set Sorting and Grouping"));
        FilterButton->SetEnabled(!isGroup);
        KV_String filterTip =
            isGroup ? KV_String("Set Filtering") : "Set Filtering for " + plural + "  (Ctrl+F)";
        if (filterInEffect)
            filterTip +=
                "    Note: List is currently being filtered.  Some " + lowerPlural + " may be hidden.";
        FilterButton->SetTooltipMessageText(filterTip);
    } else {
        // Without a list type there is no object name to put in the tooltips, so each button gets
        // its bare verb and is disabled.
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
    }
    // FilterStateShown holds the opposite of the state whose picture is up, so equality means the
    // picture is out of date. Once a filter's picture is set the field is false: another pass with
    // filterInEffect true does nothing, and one with false changes the picture back.
    if (filterInEffect == FilterStateShown) {
        FilterStateShown = !filterInEffect;
        FilterButton->SetButtonImage(filterInEffect ? FilterInEffectPicture : FilterPicture);
    }
}

void Dravik_ListPaneGlyph::RespondToTypeSelection() {
    try {
        Dravik_NoteUserAction_Before(Dravik_UserAction_GoToView);
    } catch (...) {
        // The selector already shows the refused choice. This sets it back to the type of the
        // unchanged view before the exception goes on.
        MakeTypeSelectorConsistent();
        throw;
    }
    const KV_UID shownType = TypeSelector->GetValue();
    Dravik_ViewId view = ViewState().Get_ViewId_For_ItemTypeSelectorSettingId(shownType);
    // No view is remembered for a type that has not been left before. The view is then the type
    // itself, with a null instance.
    if (view.GetViewTypeId().IsNull())
        view = Dravik_ViewId(shownType, KV_UID());
    ViewState().SetViewId(view);
    Dravik_NoteUserAction_After(Dravik_UserAction_GoToView);
}

void Dravik_ListPaneGlyph::RespondToListSelection() {
    try {
        Dravik_NoteUserAction_Before(Dravik_UserAction_GoToView);
    } catch (...) {
        // As with the selector, the refused selection is undone: the list selects the element of
        // the current view again.
        MakeChunkListConsistent();
        throw;
    }
    KVF_SetKeyboardNavigationIndicatorsToDefaultNotificationMessage indicators;
    Dispatch(indicators);
    // Read after the Before notification has accepted the move. After then finds list and view in
    // agreement.
    ViewState().SetViewId(ChunkList->GetSelectedViewId());
    Dravik_NoteUserAction_After(Dravik_UserAction_GoToView);
}

Dravik_Chunk *Dravik_ListPaneGlyph::Add(const Dravik_ChunkModificationCallback &callback) {
    return AddObjectOfCurrentListType(callback);
}

void Dravik_ListPaneGlyph::SetSortOptions() {
    const Dravik_ChunkType *type = CurrentListType();
    Dravik_Case &current = *Dravik_GetCurrentCase();
    // Ctrl+S arrives here even while the sort button is disabled, so the conditions are checked
    // again.
    if (!type || type->GetId() == Dravik_GetGroupChunkTypeId() ||
        !Dravik_SortingOptionsEditingGlyph::AreAnySortingKeysAvailable(type->GetId(), current))
        return;
    RunListOptionsDialog(
        *type, "Sorting and Grouping for " + type->GetPluralName(), "Dravik_SortingListPane_id",
        new Dravik_SortingOptionsEditingGlyph(type->GetId(), current, "display", KV_String()), &GetSorting,
        &SetSorting);
}

void Dravik_ListPaneGlyph::SetFilterOptions() {
    const Dravik_ChunkType *type = CurrentListType();
    // Guards the Ctrl+F path in the same way; unlike sorting, filtering does not ask whether any
    // keys are available.
    if (!type || type->GetId() == Dravik_GetGroupChunkTypeId())
        return;
    RunListOptionsDialog(*type, "Filtering for " + type->GetPluralName(), "Dravik_FilteringListPane_id",
                         new Dravik_FilteringOptionsEditingGlyph(type->GetId(), *Dravik_GetCurrentCase(),
                                                                 DefaultFilter_PassAll, "display",
                                                                 KV_String()),
                         &GetFiltering, &SetFiltering);
}

void Dravik_ListPaneGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    // On the second try change is null, so a click or selection is acted on once, and the message
    // just goes to the base class.
    auto *change = secondTry ? nullptr : dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message);
    if (change) {
        KVF_Glyph *control = change->GetControl();
        if (control == TypeSelector)
            RespondToTypeSelection();
        else if (control == ChunkList && Is<KVF_ListSelectionChangeNotificationMessage>(message))
            RespondToListSelection();
        else if (control == AddButton)
            Add(Dravik_ChunkModificationCallback());
        else if (control == DuplicateButton)
            Dravik_DuplicateChunks(GetSelection());
        else if (control == DeleteButton)
            Dravik_DeleteChunks(GetSelection(), true);
        else if (control == SortButton)
            SetSortOptions();
        else if (control == FilterButton)
            SetFilterOptions();
    }
    // The branches above do not mark the message handled themselves, so the base class sees it too
    // unless something else has done so.
    if (!message.IsHandled())
        KVF_ColumnGlyph::HandleNotification(message, secondTry);
}

void Dravik_ListPaneGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    // The base class goes first, so a command it handles is not acted on again below.
    KVF_ColumnGlyph::HandleCommand(message, secondTry);
    if (secondTry || message.IsHandled())
        return;
    // The workspace hands on print and preview that the text pane's page leaves, whichever pane
    // has the focus.
    if (auto *print = dynamic_cast<KVF_PrintCommandMessage *>(&message)) {
        // Handled before printing: a cancelled print dialog ends the command by its exception.
        message.SetHandled();
        const Dravik_ListPaneSelection selection = GetSelection();
        if (IsEnabled() && Dravik_CanPrintChunks(selection))
            Dravik_PrintChunkMaps(SelectedIdIterator(selection), print->GetDisplayPrintDialogBox());
        return;
    }
    if (Is<KVF_PrintPreviewCommandMessage>(message)) {
        message.SetHandled();
        const Dravik_ListPaneSelection selection = GetSelection();
        if (IsEnabled() && Dravik_CanPrintChunks(selection))
            Dravik_PrintPreviewChunkMaps(SelectedIdIterator(selection));
        return;
    }
    // Print and preview are dealt with above this test, since they do not depend on the focus.
    if (!IsOnFocusPath())
        return;
    // A paste reaches the pane when the workspace put it on the focus path for a chunk selection on
    // the clipboard; the other commands act on the list and wait for it to have the focus.
    if (Is<KVF_PasteCommandMessage>(message)) {
        Dravik_PasteChunks();
        message.SetHandled();
        return;
    }
    // Keeps copy, cut and delete from touching the selected objects while the focus is on the type
    // selector or a button.
    if (!ChunkList->IsOnFocusPath())
        return;
    if (Is<KVF_CopyCommandMessage>(message))
        Dravik_CopyChunks(GetSelection());
    else if (Is<KVF_CutCommandMessage>(message))
        Dravik_CutChunks(GetSelection());
    else if (Is<KVF_DeleteCommandMessage>(message))
        Dravik_DeleteChunks(GetSelection(), true);
    else if (Is<KVF_SelectAllCommandMessage>(message))
        ChunkList->MultiselectAll();
    else
        return;
    // Reached only when one of the commands above was recognised and ran without an exception.
    message.SetHandled();
}

// Tells whether the commands of HandleCommand are available, with the same split: print and
// preview regardless of focus, the rest only while the list has it. Paste gets no answer here.
void Dravik_ListPaneGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVF_ColumnGlyph::HandleUpdate(message, secondTry);
    if (secondTry || message.IsHandled())
        return;
    auto *update = dynamic_cast<KVF_StandardCommandUpdateMessage *>(&message);
    if (!update)
        return;
    if (Is<KVF_PrintCommandUpdateMessage>(message) || Is<KVF_PrintPreviewCommandUpdateMessage>(message)) {
        update->Enabled = IsEnabled() && Dravik_CanPrintChunks(GetSelection());
        message.SetHandled();
        return;
    }
    if (!ChunkList->IsOnFocusPath())
        return;
    const Dravik_ListPaneSelection selection = GetSelection();
    if (Is<KVF_CopyCommandUpdateMessage>(message))
        update->Enabled = Dravik_CanCopyChunks(selection);
    else if (Is<KVF_CutCommandUpdateMessage>(message) || Is<KVF_DeleteCommandUpdateMessage>(message))
        update->Enabled = Dravik_CanCutChunks(selection);
    else if (Is<KVF_SelectAllCommandUpdateMessage>(message))
        update->Enabled = Dravik_CanSelectAllChunks(selection);
    else
        return;
    message.SetHandled();
}

void Dravik_ListPaneGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    // Shortcuts are acted on in the second try only, so the first round goes through the base
    // class unchanged. Ctrl must be down and Alt up; Shift makes no difference.
    if (!secondTry || !IsEnabled() || !message.Modifiers(KVF_Shift_Any, KVF_Control_Down, KVF_Alt_Up)) {
        KVF_ColumnGlyph::HandleKey(message, secondTry);
        return;
    }
    // Folds lower case to upper: 'd' is 100, and 100 - 97 + 65 gives 68, which is 'D'. Other keys
    // keep their code.
    const int32_t key = message.Key >= 'a' && message.Key <= 'z' ? message.Key - 'a' + 'A' : message.Key;
    if (key == KVF_Key_Delete)
        Dravik_DeleteChunks(GetSelection(), true);
    else if (key == 'A')
        Add(Dravik_ChunkModificationCallback());
    else if (key == 'D')
        Dravik_DuplicateChunks(GetSelection());
    else if (key == 'F')
        SetFilterOptions();
    else if (key == 'S')
        SetSortOptions();
    else {
        KVF_ColumnGlyph::HandleKey(message, secondTry);
        return;
    }
    // A recognised shortcut counts as handled even if its operation had nothing to do, such as
    // Ctrl+F on a list of groups.
    message.SetHandled();
}

KVF_Glyph *Dravik_Subsystem_ListPane_CreateListPaneGlyph() {
    // One pane at a time: the previous one must be destroyed, which clears the pointer, before
    // another is created.
    KV_AssertText(ListPaneGlyph == nullptr, "ListPaneGlyph == nullptr", SourceFile);
    // The pointer is set after the constructor has returned, so no notification reaches a
    // half-built pane.
    ListPaneGlyph = new Dravik_ListPaneGlyph;
    return ListPaneGlyph;
}

// Null while no pane exists, so callers have to check.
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
    // Both ways end in AddObjectOfCurrentListType, so batch runs send the same notifications as
    // the window. The result is null when the current view is not of a list type.
    return ListPaneGlyph ? ListPaneGlyph->Add(callback) : AddObjectOfCurrentListType(callback);
}

KV_ReadOnlyIterator<KV_UID> Dravik_GetSelectedChunkInstanceIds() {
    // Without a pane the caller gets an iterator over nothing and can loop without a special case.
    if (!ListPaneGlyph)
        return KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(KV_Vector<KV_UID>()));
    return ListPaneGlyph->GetChunkList()->GetSelectedChunkInstanceIds();
}
