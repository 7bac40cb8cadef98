/*
 * Holds the list, map and text panes in two nested splitters, decides which of them show, and
 * answers or passes on the commands, update queries, keys and help requests that reach the
 * workspace. The visibility flags live in the file-level PaneOptions; a change writes the flags
 * first and then calls SetPaneVisibilities, which carries them over to the splitters. PaneOptions
 * is loaded at package initialization and saved at package deinitialization. The workspace must
 * therefore be made after the load and destroyed before the save, or its splitter positions are
 * not restored or kept.
 */
#include "Dravik_Workspace.h"

#include "Dravik_Case.h"
#include "Dravik_CaseOptionsDialogBox.h"
#include "Dravik_CheckCase.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_ListPaneChunkOperations.h"
#include "Dravik_ObjectOptionsDialogBox.h"
#include "Dravik_Subsystem_BackButton.h"
#include "Dravik_Subsystem_ListPane.h"
#include "Dravik_Subsystem_MapPane.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_Subsystem_TextPane.h"
#include "Dravik_Subsystem_Undo.h"
#include "Dravik_UserInterfaceMessages.h"
#include "Dravik_ViewId.h"
#include "KVFOxKVF_ExportDocumentCommandMessage.h"
#include "KVF_Help.h"
#include "KVF_Message.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_StandardCommands.h"
#include "KVGISxKVF_NorthArrowGlyph.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KVR_Clipboard.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"

#include <cmath>

namespace {

const char *const SourceFile = "editor/ui/mainwindow/Dravik_Workspace";
const char *const PaneOptionsFolderName = "PaneOptions";
const char *const HorizontalSplitterKey = "HorizontalSplitterFractionalLocation";
const char *const VerticalSplitterKey = "VerticalSplitterFractionalLocation";
const char *const ListPaneShowKey = "ListPane_Show";
const char *const MapPaneShowKey = "MapPane_Show";
const char *const TextPaneShowKey = "TextPane_Show";

// Far enough out that the sizes of the window never limit the workspace.
constexpr KVF_Coordinate UnlimitedSize = 536870912;
// Where the child behind the one in front is laid out, out of sight.
constexpr KVF_Coordinate OutOfSight = -20000;

// The show flags here are kept current while the program runs. The splitter fractions are not:
// they hold the loaded values until the workspace's destructor copies the real positions in.
Dravik_PaneOptions PaneOptions;
// The workspace of panes, and the glyph registered as the editing area (the same one in the program).
Dravik_Workspace *TheWorkspace = nullptr;
// Separate from TheWorkspace because Dravik_RegisterWorkspace takes any glyph. The functions that
// work on panes use TheWorkspace and so are not affected by what is registered.
KVF_Glyph *RegisteredWorkspace = nullptr;

// A splitter position read from the store: a fraction outside 0 to 1, or one that is not a
// number, would put a pane outside the window, so it reads as the default.
double ReadFraction(const KV_RegistryFolder *folder, const char *key, double current, double fallback) {
    const double value = KV_GetDouble(folder, key, current);
    // Both ends of the range pass: 0, 0.3 and 1 are kept, while 1.5, -0.1, an infinity or NaN give
    // the fallback.
    return std::isfinite(value) && value >= 0 && value <= 1 ? value : fallback;
}

void LoadPaneOptions() {
    const KV_RegistryFolder *folder =
        KV_GetApplicationConfigurationRegistry_ReadingOnly()->GetFolder(PaneOptionsFolderName);
    // Supplies the built-in fractions, so an unusable stored position falls back to these and not
    // to what PaneOptions holds at the moment.
    const Dravik_PaneOptions defaults;
    PaneOptions.HorizontalSplitterFractionalLocation =
        ReadFraction(folder, HorizontalSplitterKey, PaneOptions.HorizontalSplitterFractionalLocation,
                     defaults.HorizontalSplitterFractionalLocation);
    PaneOptions.VerticalSplitterFractionalLocation =
        ReadFraction(folder, VerticalSplitterKey, PaneOptions.VerticalSplitterFractionalLocation,
                     defaults.VerticalSplitterFractionalLocation);
    PaneOptions.ShowListPane = KV_GetBool(folder, ListPaneShowKey, PaneOptions.ShowListPane);
    PaneOptions.ShowMapPane = KV_GetBool(folder, MapPaneShowKey, PaneOptions.ShowMapPane);
    PaneOptions.ShowTextPane = KV_GetBool(folder, TextPaneShowKey, PaneOptions.ShowTextPane);
}

// Writes the same keys that LoadPaneOptions reads. A new setting has to be added to both, with the
// same key and type, or it is lost between sessions.
void SavePaneOptions() {
    KV_RegistryFolder *folder = KV_GetApplicationConfigurationRegistry()->GetFolder(PaneOptionsFolderName);
    KV_SetDouble(folder, HorizontalSplitterKey, PaneOptions.HorizontalSplitterFractionalLocation);
    KV_SetDouble(folder, VerticalSplitterKey, PaneOptions.VerticalSplitterFractionalLocation);
    KV_SetBool(folder, ListPaneShowKey, PaneOptions.ShowListPane);
    KV_SetBool(folder, MapPaneShowKey, PaneOptions.ShowMapPane);
    KV_SetBool(folder, TextPaneShowKey, PaneOptions.ShowTextPane);
}

void Dravik_Workspace_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializePackage)
        LoadPaneOptions();
    else if (stage == KV_InitializationService::Stage_DeinitializePackage)
        SavePaneOptions();
}

struct RegisterWorkspace {
    // Runs when the static object declared with this type is constructed, so the callback is
    // registered without a call from other code.
    RegisterWorkspace() {
        KV_InitializationService::Register(&Dravik_Workspace_InitializationServiceCallback);
    }
} TheWorkspaceRegistration;

// Tests the dynamic type, so a message of a class derived from T matches too. In the if-chains
// below, a base type tested before its derived type would therefore take the derived type's
// messages.
template <class T> bool Is(const KVF_Message &message) {
    return dynamic_cast<const T *>(&message) != nullptr;
}

bool InsideOrSame(const KVF_Glyph *glyph, const KVF_Glyph *pane) {
    return glyph == pane || IsIndirectChildOf(glyph, pane);
}

} // namespace

Dravik_Workspace::Dravik_Workspace() {
    ListPane = Dravik_Subsystem_ListPane_CreateListPaneGlyph();
    MapPane = Dravik_Subsystem_MapPane_CreateMapPaneGlyph();
    // The map's image export proposes the case's name in the case's folder.
    Dravik_GetGISPictureGlyph()->SetExportDocumentFileNameSource(
        [] { return Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName(); });
    TextPane = Dravik_Subsystem_TextPane_CreateTextPaneGlyph();
    // The inner splitter has the map first and the text second; the outer one has the list first
    // and the inner splitter second. SetPaneVisibilities relies on this order when it chooses
    // FirstOnly or SecondOnly. The 0.5 given here is replaced at once by the fractions from
    // PaneOptions.
    InnerPane = new KVF_VerticalAdjustablePaneGlyph(MapPane, TextPane, 0.5);
    OuterPane = new KVF_HorizontalAdjustablePaneGlyph(ListPane, InnerPane, 0.5);
    OuterPane->SetPaneSplitterPosition(PaneOptions.HorizontalSplitterFractionalLocation);
    InnerPane->SetPaneSplitterPosition(PaneOptions.VerticalSplitterFractionalLocation);
    // Visibility is decided by the workspace alone. If the splitters answered visibility commands
    // as well, what they show could drift away from the flags in PaneOptions.
    OuterPane->SetPaneVisibilityCommandResponseFlag(false);
    InnerPane->SetPaneVisibilityCommandResponseFlag(false);
    AddChild(OuterPane, Position_End);
    // The order counts, since a later call can take the focus path over from an earlier one: the
    // list pane comes last.
    MapPane->PutOnFocusPath();
    TextPane->PutOnFocusPath();
    ListPane->PutOnFocusPath();
    // Second child of the workspace, brought to the front when no pane is shown. AcceptLayout
    // counts on two children, one in front and one behind, and lays out no more than those.
    Placeholder = new KVF_NullDrawableGlyph;
    AddChild(Placeholder, Position_End);
    // Applies the flags already in PaneOptions, so a session that ended with every pane hidden
    // starts with the placeholder in front.
    SetPaneVisibilities();
}

Dravik_Workspace::~Dravik_Workspace() {
    // The splitters' positions are copied back only here, while the splitters still exist. The
    // save at package deinitialization, or a workspace made later, then starts from where the user
    // left them.
    PaneOptions.HorizontalSplitterFractionalLocation = OuterPane->GetPaneSplitterPosition();
    PaneOptions.VerticalSplitterFractionalLocation = InnerPane->GetPaneSplitterPosition();
    // Each pointer is cleared only if it refers to this object, so destroying one workspace does
    // not unregister another.
    if (TheWorkspace == this)
        TheWorkspace = nullptr;
    if (RegisteredWorkspace == this)
        RegisteredWorkspace = nullptr;
}

// The parameters run list, text, map, while other code here names the map before the text; three
// bools in the wrong order still compile. Flags that are all unchanged return early and cause no
// new layout.
void Dravik_Workspace::SetPaneVisibilities(bool showListPane, bool showTextPane, bool showMapPane) {
    if (showListPane == PaneOptions.ShowListPane && showTextPane == PaneOptions.ShowTextPane &&
        showMapPane == PaneOptions.ShowMapPane)
        return;
    PaneOptions.ShowListPane = showListPane;
    PaneOptions.ShowTextPane = showTextPane;
    PaneOptions.ShowMapPane = showMapPane;
    SetPaneVisibilities();
}

// Turns the three flags into a front child and two splitter states. With list and map on and text
// off, right is true, the outer splitter shows both sides and the inner one only its first, the
// map. With only the text on, both splitters show only their second side.
void Dravik_Workspace::SetPaneVisibilities() {
    using V = KVF_AdjustablePaneGlyph;
    const bool list = PaneOptions.ShowListPane, map = PaneOptions.ShowMapPane,
               text = PaneOptions.ShowTextPane;
    // Each splitter state used below shows at least one side, so hiding everything needs the
    // placeholder. The splitters keep their last states behind it until a pane is switched on
    // again.
    if (!list && !map && !text) {
        MoveChildToFront(Placeholder, Reorder_RemoveAndAdd);
    } else {
        MoveChildToFront(OuterPane, Reorder_RemoveAndAdd);
        const bool right = map || text;
        OuterPane->SetPaneVisibility(!right ? V::PaneVisibility_FirstOnly
                                     : list ? V::PaneVisibility_Both
                                            : V::PaneVisibility_SecondOnly);
        // With only the list shown this chooses SecondOnly, which has no visible effect because
        // the outer splitter already hides the whole inner one.
        InnerPane->SetPaneVisibility(map && text ? V::PaneVisibility_Both
                                     : map       ? V::PaneVisibility_FirstOnly
                                                 : V::PaneVisibility_SecondOnly);
    }
    // The test lets the constructor call this method before the glyph is initialized; after that,
    // each change is laid out at once.
    if (IsInitialized())
        Resize();
}

void Dravik_Workspace::InsureTextPaneVisible() {
    if (PaneOptions.ShowTextPane)
        return;
    PaneOptions.ShowTextPane = true;
    SetPaneVisibilities();
}

void Dravik_Workspace::EditCaseOptions() {
    Dravik_DisplayCaseOptionsDialogBox(KV_String());
}

void Dravik_Workspace::TogglePane(Pane pane) {
    // A reference, so the flip below writes straight into PaneOptions. The last visible pane can
    // be switched off too, and then the placeholder comes to the front.
    bool &flag = pane == Pane::List  ? PaneOptions.ShowListPane
                 : pane == Pane::Map ? PaneOptions.ShowMapPane
                                     : PaneOptions.ShowTextPane;
    flag = !flag;
    SetPaneVisibilities();
}

bool Dravik_Workspace::ClipboardHoldsChunkSelection() const {
    return KVR_Clipboard::ContentsAvailable(Dravik_GetSelectionCopyTypeName());
}

void Dravik_Workspace::UpdateMyDesiredSize() {
    DesiredSize.Natural = KVF_Point(UnlimitedSize, UnlimitedSize);
    DesiredSize.Maximum = KVF_Point(UnlimitedSize, UnlimitedSize);
    DesiredSize.Minimum = KVF_Point(0, 0);
}

// The front child fills the workspace and the other gets no size at all. In a workspace of 800 by
// 600 the front child lies at 0, 0 with that size, and the one behind at -20000, -20000 with size
// 0, 0.
void Dravik_Workspace::AcceptLayout() {
    KVF_Glyph *front = GetFirstChild();
    KV_AssertText(front, "G1", SourceFile);
    KVF_Glyph *behind = front ? GetNextChild(front) : nullptr;
    KV_AssertText(behind, "G2", SourceFile);
    const KVF_Rectangle box = GetBorderRect();
    if (front)
        LayoutChild(front, KVF_Point(0, 0), KVF_Point(box.width, box.height));
    if (behind)
        LayoutChild(behind, KVF_Point(OutOfSight, OutOfSight), KVF_Point(0, 0));
}

// Switches on the pane that contains the glyph. True means that the visibility was changed by this
// call; false means that the pane's flag was already on or that the glyph lies in none of the
// three panes.
bool Dravik_Workspace::MakeChildVisible(KVF_Glyph *glyph) {
    struct Candidate {
        KVF_Glyph *PaneGlyph;
        bool *Flag;
    };
    const Candidate candidates[] = {{TextPane, &PaneOptions.ShowTextPane},
                                    {ListPane, &PaneOptions.ShowListPane},
                                    {MapPane, &PaneOptions.ShowMapPane}};
    for (const Candidate &c : candidates) {
        if (!InsideOrSame(glyph, c.PaneGlyph))
            continue;
        // The flag is the pane's entry in PaneOptions, reached through a pointer, so setting it
        // below changes the shared options and SetPaneVisibilities sees it.
        if (*c.Flag)
            return false;
        *c.Flag = true;
        SetPaneVisibilities();
        return true;
    }
    return false;
}

// The base class goes first, and the rest runs only on the first try for a message still
// unhandled. Commands of the workspace itself are carried out and marked handled here; commands
// that belong to a pane are forwarded, and the pane decides whether they count as handled. A new
// command usually needs a matching branch in HandleUpdate, which sets the state of its button or
// menu item.
void Dravik_Workspace::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    KVF_OrganizationalGlyph::HandleCommand(message, secondTry);
    if (secondTry || message.IsHandled())
        return;
    if (Is<KVF_PropertiesCommandMessage>(message)) {
        EditCaseOptions();
        message.SetHandled();
    } else if (Is<Dravik_ObjectPropertiesCommandMessage>(message)) {
        Dravik_DisplayObjectOptionsDialogBox(Dravik_DisplayObjectSpecificOptionsDialogBox_OptionsType());
        message.SetHandled();
    } else if (Is<KVF_BrowseBackCommandMessage>(message)) {
        Dravik_Subsystem_BackButton_GoBack();
        message.SetHandled();
    } else if (Is<KVF_BrowseForwardCommandMessage>(message)) {
        Dravik_Subsystem_BackButton_GoForward();
        message.SetHandled();
    } else if (Is<KVF_UndoCommandMessage>(message)) {
        Dravik_Subsystem_Undo_Undo();
        message.SetHandled();
    } else if (Is<KVF_RedoCommandMessage>(message)) {
        Dravik_Subsystem_Undo_Redo();
        message.SetHandled();
    } else if (Is<Dravik_ShowListPaneToggleCommandMessage>(message)) {
        TogglePane(Pane::List);
        message.SetHandled();
    } else if (Is<Dravik_ShowMapPaneToggleCommandMessage>(message)) {
        TogglePane(Pane::Map);
        message.SetHandled();
    } else if (Is<Dravik_ShowTextPaneToggleCommandMessage>(message)) {
        TogglePane(Pane::Text);
        message.SetHandled();
    } else if (Is<KVF_PrintCommandMessage>(message) || Is<KVF_PrintPreviewCommandMessage>(message)) {
        // Printing goes to the text pane first and reaches the list pane only if the text pane did
        // not take it. HandleUpdate uses the same order, so the pane that enables the command is
        // the one asked first to print.
        TextPane->Forward(message);
        if (!message.IsHandled())
            ListPane->Forward(message);
    } else if (Is<KVFOxKVF_ExportDocumentCommandMessage>(message)) {
        TextPane->Forward(message);
    } else if (Is<KVPICxKVF_SetMouseToolCommandMessage>(message) ||
               Is<KVPICxKVF_GotoHomeViewCommandMessage>(message) ||
               Is<KVPICxKVF_ExportToFileCommandMessage>(message) ||
               Is<Dravik_SetHomeViewCommandMessage>(message) ||
               Is<Dravik_ResetHomeViewCommandMessage>(message)) {
        MapPane->Forward(message);
    } else if (Is<KVF_PasteCommandMessage>(message)) {
        // Left unhandled: the message goes on to the list pane, which pastes.
        if (ClipboardHoldsChunkSelection())
            ListPane->PutOnFocusPath();
    }
}

void Dravik_Workspace::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVF_OrganizationalGlyph::HandleUpdate(message, secondTry);
    if (secondTry || message.IsHandled())
        return;
    auto enable = [&message](bool enabled) {
        // The cast is unchecked, so this lambda may be called only after an Is test for an update
        // type derived from the standard one. The same holds for toggle and the standard toggle
        // type.
        static_cast<KVF_StandardCommandUpdateMessage &>(message).Enabled = enabled;
        message.SetHandled();
    };
    auto toggle = [&message](bool checked) {
        auto &update = static_cast<KVF_StandardToggleCommandUpdateMessage &>(message);
        update.Enabled = true;
        update.ToggleState = checked;
        message.SetHandled();
    };
    if (Is<KVF_PropertiesCommandUpdateMessage>(message))
        enable(true);
    else if (Is<Dravik_ObjectPropertiesCommandUpdateMessage>(message))
        enable(Dravik_CanDisplayObjectOptionsDialogBox());
    else if (Is<KVF_BrowseBackCommandUpdateMessage>(message))
        enable(Dravik_Subsystem_BackButton_CanGoBack());
    else if (Is<KVF_BrowseForwardCommandUpdateMessage>(message))
        enable(Dravik_Subsystem_BackButton_CanGoForward());
    else if (Is<KVF_UndoCommandUpdateMessage>(message))
        enable(Dravik_Subsystem_Undo_CanUndo());
    else if (Is<KVF_RedoCommandUpdateMessage>(message))
        enable(Dravik_Subsystem_Undo_CanRedo());
    else if (Is<Dravik_ShowListPaneToggleCommandUpdateMessage>(message))
        toggle(PaneOptions.ShowListPane);
    else if (Is<Dravik_ShowMapPaneToggleCommandUpdateMessage>(message))
        toggle(PaneOptions.ShowMapPane);
    else if (Is<Dravik_ShowTextPaneToggleCommandUpdateMessage>(message))
        toggle(PaneOptions.ShowTextPane);
    else if (Is<KVFOxKVF_ExportDocumentCommandUpdateMessage>(message))
        TextPane->Forward(message);
    else if (Is<KVF_PrintCommandUpdateMessage>(message) ||
             Is<KVF_PrintPreviewCommandUpdateMessage>(message)) {
        TextPane->Forward(message);
        if (!message.IsHandled())
            ListPane->Forward(message);
    } else if (Is<KVPICxKVF_SetMouseToolCommandUpdateMessage>(message) ||
               Is<KVPICxKVF_GotoHomeViewCommandUpdateMessage>(message) ||
               Is<KVPICxKVF_ExportToFileCommandUpdateMessage>(message) ||
               Is<KVGISxKVF_NorthArrowAngleUpdateMessage>(message) ||
               Is<Dravik_SetHomeViewCommandUpdateMessage>(message) ||
               Is<Dravik_ResetHomeViewCommandUpdateMessage>(message))
        MapPane->Forward(message);
    else if (Is<KVF_PasteCommandUpdateMessage>(message) && ClipboardHoldsChunkSelection())
        enable(true);
}

// The first try only prepares a paste and marks nothing handled. The shortcuts wait for the second
// try, and a key that matches none of them is left unhandled.
void Dravik_Workspace::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (!IsEnabled())
        return;
    // Folds lower-case letters to upper case, so one comparison serves both: 'v' is 118, and 118 -
    // 97 + 65 gives 86, which is 'V'. Other keys pass unchanged.
    const int32_t key = message.Key >= 'a' && message.Key <= 'z' ? message.Key - 'a' + 'A' : message.Key;
    const bool control = message.Modifiers(KVF_Shift_Any, KVF_Control_Down, KVF_Alt_Up);
    if (!secondTry) {
        // The paste that Ctrl+V triggers then reaches the list pane.
        if (key == 'V' && control && ClipboardHoldsChunkSelection())
            ListPane->PutOnFocusPath();
        return;
    }
    // Z, Y and B need the exact state of Shift, because Shift turns undo into redo and back into
    // forward. The letters tested with control accept either state, so Ctrl+Shift+L works like
    // Ctrl+L, while Ctrl+Shift+Y matches nothing.
    const bool controlOnly = message.Modifiers(KVF_Shift_Up, KVF_Control_Down, KVF_Alt_Up);
    const bool controlShift = message.Modifiers(KVF_Shift_Down, KVF_Control_Down, KVF_Alt_Up);
    bool handled = true;
    if (control && key == 'K')
        Dravik_CheckCurrentCase();
    else if (control && key == 'L')
        TogglePane(Pane::List);
    else if (control && key == 'M')
        TogglePane(Pane::Map);
    else if (control && key == 'T')
        TogglePane(Pane::Text);
    else if (control && key == 'N')
        Dravik_DisplayObjectOptionsDialogBox(Dravik_DisplayObjectSpecificOptionsDialogBox_OptionsType());
    else if (control && key == 'O')
        EditCaseOptions();
    else if (controlOnly && key == 'Z') {
        // With nothing to undo the call is skipped, but the key is still marked handled and goes
        // no further. Redo, back and forward do the same.
        if (Dravik_Subsystem_Undo_CanUndo())
            Dravik_Subsystem_Undo_Undo();
    } else if ((controlShift && key == 'Z') || (controlOnly && key == 'Y')) {
        // Ctrl+Y redoes as well: the key a desktop user tries first.
        if (Dravik_Subsystem_Undo_CanRedo())
            Dravik_Subsystem_Undo_Redo();
    } else if (controlOnly && key == 'B') {
        if (Dravik_Subsystem_BackButton_CanGoBack())
            Dravik_Subsystem_BackButton_GoBack();
    } else if (controlShift && key == 'B') {
        if (Dravik_Subsystem_BackButton_CanGoForward())
            Dravik_Subsystem_BackButton_GoForward();
    } else
        handled = false;
    if (handled)
        message.SetHandled();
}

// Adds the help topics of the kind of view now shown to what the base class has answered. Unlike
// the command handler it runs on both tries and passes secondTry on. It adds nothing when there is
// no case or view state, when the view's type is unknown or when that type has no topics.
void Dravik_Workspace::HandleHelp(KVF_HelpMessage &message, bool secondTry) {
    KVF_OrganizationalGlyph::HandleHelp(message, secondTry);
    Dravik_Case *current = Dravik_GetCurrentCase();
    Dravik_Chunk_ViewState *viewState = current ? Dravik_GetViewState(*current) : nullptr;
    if (!viewState)
        return;
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(viewState->GetViewId().GetViewTypeId());
    if (type && !type->GetHelpTopics().IsEmpty())
        KVF_Help_HandleHelpMessage(type->GetHelpTopics(), message, secondTry);
}

KVF_Glyph *Dravik_GetWorkspace() {
    return RegisteredWorkspace;
}

// Replaces the earlier registration without destroying the glyph it named. Null is accepted and
// leaves no workspace registered.
void Dravik_RegisterWorkspace(KVF_Glyph *workspace) {
    RegisteredWorkspace = workspace;
}

// Makes the workspace on the first call and registers it as the editing area in the same step. The
// destructor clears the pointer, so a call after that builds a new workspace from the current
// PaneOptions.
Dravik_Workspace *Dravik_GetPanesWorkspace() {
    if (!TheWorkspace) {
        TheWorkspace = new Dravik_Workspace;
        Dravik_RegisterWorkspace(TheWorkspace);
    }
    return TheWorkspace;
}

void Dravik_InsureTextPaneVisible() {
    // Without a workspace the request is dropped and not remembered: PaneOptions stays as it was.
    // Dravik_SetPaneVisibilities behaves the same way, so a lesson's pane command has no effect
    // before the workspace exists.
    if (TheWorkspace)
        TheWorkspace->InsureTextPaneVisible();
}

void Dravik_SetPaneVisibilities(bool showListPane, bool showTextPane, bool showMapPane) {
    if (TheWorkspace)
        TheWorkspace->SetPaneVisibilities(showListPane, showTextPane, showMapPane);
}

// Returns the live options and not a copy, so a caller that keeps the reference sees later changes
// to the flags.
const Dravik_PaneOptions &Dravik_GetPaneOptions() {
    return PaneOptions;
}
