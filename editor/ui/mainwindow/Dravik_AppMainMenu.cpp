/*
 * Fills the menu sections from small tables of labels and functions, and from pairs of command and
 * update messages for commands that travel as messages. Each override appends to the section or
 * root it is given, so the order of the tables and calls is the order on screen. Two elements are
 * remembered as the menus are built, the object options item and the chunk tools group. An action
 * queued by the constructor keeps refreshing them until the destructor removes it, and it may run
 * before either exists.
 */
#include "Dravik_AppMainMenu.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCommands.h"
#include "Dravik_CheckCase.h"
#include "Dravik_ChunkTools.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_ExportAirspaceOperationsToSpreadsheet.h"
#include "Dravik_ExportOperationsToSpreadsheet.h"
#include "Dravik_ExportStaticOperationsToSpreadsheet.h"
#include "Dravik_ImportAirspaceOperationsFromSpreadsheet.h"
#include "Dravik_ImportFromDAFIF.h"
#include "Dravik_ImportFromINM.h"
#include "Dravik_ImportFromNoiseCaseFile.h"
#include "Dravik_ImportOperationsFromSpreadsheet.h"
#include "Dravik_ImportStaticOperationsFromSpreadsheet.h"
#include "Dravik_ObjectOptionsDialogBox.h"
#include "Dravik_RunCurrentCase.h"
#include "Dravik_RunLumara.h"
#include "Dravik_UserInterfaceMessages.h"
#include "KVFOxKVF_ExportDocumentCommandMessage.h"
#include "KVF_ActionQueue.h"
#include "KVF_MenuElement.h"
#include "KVF_StandardCommands.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KV_Assert.h"
#include "KV_DeveloperTest.h"

namespace {

const char *const SourceFile = "editor/ui/mainwindow/Dravik_AppMainMenu";

// An item that calls a function; without one (its command is not in this build) it is disabled.
struct FunctionItem {
    const char *Label;
    void (*Command)();
};

// The update function of items without a command: it answers that the item is disabled each time
// it is asked.
void NeverEnabled(bool &enabled) {
    enabled = false;
}

// Exactly one of the two functors is filled. With a command the update functor stays empty;
// without one the command functor is empty and NeverEnabled takes the update's place.
KVF_StandardTextMenuElement *MakeFunctionItem(const FunctionItem &item) {
    if (item.Command)
        return new KVF_StandardTextMenuElement(item.Label, KV_Functor<void>(item.Command),
                                               KV_Functor<void, bool &>());
    return new KVF_StandardTextMenuElement(item.Label, KV_Functor<void>(),
                                           KV_Functor<void, bool &>(&NeverEnabled));
}

// The table's length is deduced from the array, so a row can be added to a table without changing
// a count.
template <size_t N> void AddFunctionItems(KVF_MenuElement *section, const FunctionItem (&items)[N]) {
    for (const FunctionItem &item : items)
        section->Add(MakeFunctionItem(item), KVF_MenuElement::AddPosition_LastChild);
}

// Callers pass messages newly made for this item and keep no pointer to them.
void AddMessageItem(KVF_MenuElement *section, const char *label, KVF_StandardCommandMessage *command,
                    KVF_StandardCommandUpdateMessage *update) {
    section->Add(new KVF_StandardTextMenuElement(label, command, update),
                 KVF_MenuElement::AddPosition_LastChild);
}

// Joined directly after the object's name, hence the leading space. "Edit " + "Object" + this tail
// gives the same text the item is created with in AddAppSpecificMenuPlaceholder, so the two must
// be changed together.
const char *const ObjectOptionsItemTail = " Optio&ns...\tCtrl+N";

} // namespace

// The second this is the key under which the action is queued; the destructor removes the action
// by it.
Dravik_AppMainMenu::Dravik_AppMainMenu() : KVF_PLUGIN_AppMainMenu(nullptr) {
    KVF_ActionQueue::QueueRepeatingAction(
        KVF_ActionQueueCallback(this, &Dravik_AppMainMenu::UpdateDynamicMenuItems), this,
        KVF_ActionQueue::AddLocation_Back);
}

// Without this the queue would go on calling UpdateDynamicMenuItems on a destroyed object.
Dravik_AppMainMenu::~Dravik_AppMainMenu() {
    KVF_ActionQueue::RemoveAllActions(this);
}

void Dravik_AppMainMenu::AddFile_FileManipulationMenuSection(KVF_MenuElement *section) {
    static const FunctionItem items[] = {
        {"&New...", &Dravik_Subsystem_SaveAndLoad_RespondToNewRequest},
        {"&Open...", &Dravik_Subsystem_SaveAndLoad_RespondToLoadRequest},
        {"Save &As...", &Dravik_Subsystem_SaveAndLoad_RespondToSaveAsRequest},
    };
    AddFunctionItems(section, items);
}

// Every item of the File menu has a mnemonic of its own, so each runs at its key: those the
// framework gives its items (N, O, A, U, V, P, X) and the export items' B and R are left free.
void Dravik_AppMainMenu::AddFile_ImportMenuSection(KVF_MenuElement *section) {
    static const FunctionItem before[] = {
        {"Import &Flight Operations from Spreadsheet...", Dravik_ImportOperationsFromSpreadsheet},
        {"Import &Static Operations from Spreadsheet...", Dravik_ImportStaticOperationsFromSpreadsheet},
        {"Import A&irspace Operations from Spreadsheet...", Dravik_ImportAirspaceOperationsFromSpreadsheet},
        {"Import from Noise &Case File...", &Dravik_ImportFromNoiseCaseFile::ImportFromNoiseCaseFile},
    };
    // These mnemonics belong to the submenu and need to differ only from one another, so N, O, A
    // and V can appear again here.
    static const FunctionItem dafif[] = {
        {"&Airfield Information...", &Dravik_ImportFromDAFIF_Airfield},
        {"&Runway(s)...", &Dravik_ImportFromDAFIF_Runways},
        {"&VTOL Pad(s)...", &Dravik_ImportFromDAFIF_VTOLPads},
        {"&Navigational Aid(s)...", &Dravik_ImportFromDAFIF_NavAids},
        {"&Waypoint(s)...", &Dravik_ImportFromDAFIF_Waypoints},
        {"Military &Operations Area(s)...", &Dravik_ImportFromDAFIF_MilitaryOperatingAreas},
        {"Military &Training Route(s)...", &Dravik_ImportFromDAFIF_MilitaryTrainingRoutes},
    };
    // Apart from the first table because the DAFIF submenu, which is no function item, has to be
    // appended between them.
    static const FunctionItem after[] = {{"Import IN&M Case...", &Dravik_ImportFromINM}};
    AddFunctionItems(section, before);
    auto *submenu = new KVF_SubmenuParentMenuElement("Import from &DAFIF");
    section->Add(submenu, KVF_MenuElement::AddPosition_LastChild);
    AddFunctionItems(submenu, dafif);
    AddFunctionItems(section, after);
}

void Dravik_AppMainMenu::AddFile_ExportMenuSection(KVF_MenuElement *section) {
    static const FunctionItem spreadsheets[] = {
        {"Export F&light Operations to Spreadsheet...", Dravik_ExportOperationsToSpreadsheet},
        {"Export S&tatic Operations to Spreadsheet...", Dravik_ExportStaticOperationsToSpreadsheet},
        {"&Export Airspace Operations to Spreadsheet...", Dravik_ExportAirspaceOperationsToSpreadsheet},
    };
    AddFunctionItems(section, spreadsheets);
    AddMessageItem(section, "Export Map to &Bitmap...", new KVPICxKVF_ExportToFileCommandMessage,
                   new KVPICxKVF_ExportToFileCommandUpdateMessage);
    AddMessageItem(section, "Export &Report to File...", new KVFOxKVF_ExportDocumentCommandMessage,
                   new KVFOxKVF_ExportDocumentCommandUpdateMessage);
}

void Dravik_AppMainMenu::AddEdit_UndoMenuSection(KVF_MenuElement *section) {
    AddMessageItem(section, "&Undo\tCtrl+Z", new KVF_UndoCommandMessage, new KVF_UndoCommandUpdateMessage);
    AddMessageItem(section, "&Redo\tCtrl+Shift+Z", new KVF_RedoCommandMessage,
                   new KVF_RedoCommandUpdateMessage);
}

// Builds the Case menu and adds it to the root before calling the base class, so it stands ahead
// of whatever the base adds there.
void Dravik_AppMainMenu::AddAppSpecificMenuPlaceholder(KVF_MenuElement *root) {
    auto *caseMenu = new KVF_SubmenuParentMenuElement("&Case");
    AddMessageItem(caseMenu, "Edit Case &Options...\tCtrl+O", new KVF_PropertiesCommandMessage,
                   new KVF_PropertiesCommandUpdateMessage);
    // The menu is meant to be built once for each object. A second build would replace the
    // pointer, and the first item would no longer be renamed.
    KV_AssertText(EditObjectOptionsMenuElement == nullptr, "EditObjectOptionsMenuElement == nullptr",
                  SourceFile);
    EditObjectOptionsMenuElement = new KVF_StandardTextMenuElement(
        "Edit Object Optio&ns...\tCtrl+N", new Dravik_ObjectPropertiesCommandMessage,
        new Dravik_ObjectPropertiesCommandUpdateMessage);
    caseMenu->Add(EditObjectOptionsMenuElement, KVF_MenuElement::AddPosition_LastChild);
    static const FunctionItem runs[] = {
        {"Chec&k Case\tCtrl+K", &Dravik_CheckCurrentCase},
        {"&Run Case", &Dravik_RunCurrentCase},
        {"&Plot", &Dravik_RunLumara},
    };
    AddFunctionItems(caseMenu, runs);
    root->Add(caseMenu, KVF_MenuElement::AddPosition_LastChild);
    KVF_PLUGIN_AppMainMenu::AddAppSpecificMenuPlaceholder(root);
}

// Registers a group without a submenu or items of its own. The options themselves are added by
// AddToolsMenu.
void Dravik_AppMainMenu::AddOptionsMenu(KVF_MenuElement *root) {
    auto *group = new KVF_GroupMenuElement;
    SetSection(MenuSection_Options, group);
    root->Add(group, KVF_MenuElement::AddPosition_LastChild);
}

void Dravik_AppMainMenu::AddToolsMenu(KVF_MenuElement *root) {
    // The base class goes first, because the Tools sections fetched next are used without a null
    // check.
    KVF_PLUGIN_AppMainMenu::AddToolsMenu(root);
    KVF_MenuElement *sections = GetSection(MenuSection_Tools_Sections);
    // Left empty here; UpdateDynamicMenuItems has it filled for the current view. As first child
    // it stays above the sections already present.
    ChunkToolsMenuGroup = new KVF_GroupMenuElement;
    sections->Add(ChunkToolsMenuGroup, KVF_MenuElement::AddPosition_FirstChild);
    // The Options keys are pointed at the Tools elements, so code that looks up the Options
    // submenu or sections by key adds to the Tools menu.
    SetSection(MenuSection_Options_Submenu, GetSection(MenuSection_Tools_Submenu));
    SetSection(MenuSection_Options_Sections, sections);
    auto *options = new KVF_GroupMenuElement;
    SetSection(MenuSection_Options_Options, options);
    sections->Add(options, KVF_MenuElement::AddPosition_LastChild);
    AddOptions_OptionsMenuSection(options);
    // Added after the options group, so the development item comes last in the menu.
    if (KV_InDevelopmentMode()) {
        auto *development = new KVF_GroupMenuElement;
        static const FunctionItem xml[] = {{"Write Case as XML (development mode)",
                                            &Dravik_Subsystem_SaveAndLoad_RespondToWriteCaseAsXMLRequest}};
        AddFunctionItems(development, xml);
        sections->Add(development, KVF_MenuElement::AddPosition_LastChild);
    }
}

KV_String Dravik_GetObjectOptionsObjectName() {
    KV_String objectName = "Object";
    // This check has to come first: the case and its view state are dereferenced below without
    // null tests.
    if (Dravik_CanDisplayObjectOptionsDialogBox()) {
        Dravik_Case &current = *Dravik_GetCurrentCase();
        const KV_UID instanceId = Dravik_GetViewState(current)->GetViewId().GetInstanceId();
        const Dravik_Chunk *chunk = current.GetChunkByInstanceId(instanceId);
        KV_AssertText(chunk, "Chunk", SourceFile);
        // Should the assertion return, a chunk that is not found leaves the name at "Object".
        // Otherwise a type named "Runway" and an instance named "09", say, give "Runway 09".
        if (chunk)
            objectName = chunk->GetChunkType()->GetName() + " " + chunk->GetInstanceName();
    }
    return objectName;
}

// Runs again and again from the action queue. The null checks cover the time between the
// constructor, which queues it, and the building of the menus.
void Dravik_AppMainMenu::UpdateDynamicMenuItems() {
    const KV_String objectName = Dravik_GetObjectOptionsObjectName();
    if (EditObjectOptionsMenuElement)
        EditObjectOptionsMenuElement->SetText("Edit " + objectName + ObjectOptionsItemTail);
    if (ChunkToolsMenuGroup)
        Dravik_ChunkTools_InsureChunkToolsMenuUpToDate(ChunkToolsMenuGroup);
}

KVF_PLUGIN_AppMainMenu *Dravik_AppMainMenuPlugin::CreateAppMainMenu() {
    return new Dravik_AppMainMenu;
}
