#include "KVF_PLUGIN_StandardWorkspace.h"

#include "KVF_ActionQueue.h"
#include "KVF_EdgeContainerGlyph.h"
#include "KVF_MenuElement.h"
#include "KVF_Message.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_MD4.h"
#include "KV_ToString.h"

#include <vector>

namespace {

constexpr const char *SourceFile = "lib/KVF/KVF_PLUGIN_StandardWorkspace";

const char *const ConfigurationFolder = "KVFStandardWorkspaceConfiguration";
const char *const InitialMaximizeStateKey = "InitialMaximizeState";
constexpr bool DefaultInitialMaximizeState = true;

// The framework's key code of F6 (the function keys follow on from 17 for F1).
constexpr char F6Key = 22;

// The items that get a number mnemonic in the Window list.
constexpr int32_t NumberedItems = 9;

// Iterates over the panes found when it was made.
class PaneListIteratorReference : public KV_IteratorReference<KVF_PLUGIN_WorkspacePaneGlyph *> {
public:
    explicit PaneListIteratorReference(std::vector<KVF_PLUGIN_WorkspacePaneGlyph *> panes)
        : Panes(std::move(panes)) {}
    bool Increment() override {
        if (Index < Panes.size())
            ++Index;
        return IsValid();
    }
    bool IsValid() const override { return Index < Panes.size(); }
    void Reset() override { Index = 0; }
    KVF_PLUGIN_WorkspacePaneGlyph *&Value() override {
        KV_Assert(IsValid(), SourceFile);
        return IsValid() ? Panes[Index] : Dummy;
    }
    PaneListIteratorReference *Clone() const override { return new PaneListIteratorReference(*this); }

private:
    std::vector<KVF_PLUGIN_WorkspacePaneGlyph *> Panes;
    size_t Index = 0;
    KVF_PLUGIN_WorkspacePaneGlyph *Dummy = nullptr;
};

} // namespace

// --- the pane's commands ----------------------------------------------------------------------------

void KVF_PLUGIN_StandardOverlappedWorkspacePaneGlyph::HandleCommand(KVF_CommandMessage &message,
                                                                    bool secondTry) {
    if (secondTry || message.IsHandled())
        return;
    if (dynamic_cast<KVF_PLUGIN_RestoreCommandMessage *>(&message)) {
        message.SetHandled();
        SetMaximizeState(false);
    } else if (dynamic_cast<KVF_PLUGIN_MaximizeCommandMessage *>(&message)) {
        message.SetHandled();
        SetMaximizeState(true);
    }
}

void KVF_PLUGIN_StandardOverlappedWorkspacePaneGlyph::HandleUpdate(KVF_UpdateMessage &message,
                                                                   bool secondTry) {
    if (secondTry || message.IsHandled())
        return;
    auto *update = dynamic_cast<KVF_StandardCommandUpdateMessage *>(&message);
    if (dynamic_cast<KVF_PLUGIN_RestoreCommandUpdateMessage *>(&message)) {
        update->Enabled = GetMaximizeState() && CountNumberItems() > 0;
        message.SetHandled();
    } else if (dynamic_cast<KVF_PLUGIN_MaximizeCommandUpdateMessage *>(&message)) {
        update->Enabled = !GetMaximizeState() && CountNumberItems() > 0;
        message.SetHandled();
    }
}

// --- the workspace ----------------------------------------------------------------------------------

KVF_PLUGIN_StandardWorkspaceGlyph::KVF_PLUGIN_StandardWorkspaceGlyph() = default;

KVF_PLUGIN_StandardWorkspaceGlyph::~KVF_PLUGIN_StandardWorkspaceGlyph() {
    KVF_ActionQueue::RemoveAllActions(this);
}

KV_RegistryFolder *KVF_PLUGIN_StandardWorkspaceGlyph::GetStandardWorkspaceConfigurationFolder() {
    KV_RegistryFolder *store = KV_GetApplicationConfigurationRegistry();
    if (!store)
        return nullptr;
    KV_RegistryFolder *folder = store->GetFolderIfExists(ConfigurationFolder);
    return folder ? folder : store->AddFolder(ConfigurationFolder);
}

void KVF_PLUGIN_StandardWorkspaceGlyph::InitializeSelf() {
    KV_AssertText(!IsInitialized(), "not IsInitialized()", SourceFile);
    KVF_PLUGIN_WorkspaceGlyph::InitializeSelf();
    KVF_ActionQueue::QueueRepeatingAction(
        KVF_ActionQueueCallback(this, &KVF_PLUGIN_StandardWorkspaceGlyph::ActionQueueCallback), this);
    PrimaryPane = new KVF_PLUGIN_StandardOverlappedWorkspacePaneGlyph;
    PrimaryPane->SetContainingWorkspace(this);
    EdgeContainer = new KVF_EdgeContainerGlyph(PrimaryPane);
    SetClient(EdgeContainer);
    const KV_RegistryFolder *folder =
        KV_ApplicationConfigurationRegistryUsable() ? GetStandardWorkspaceConfigurationFolder() : nullptr;
    PrimaryPane->SetMaximizeState(KV_GetBool(folder, InitialMaximizeStateKey, DefaultInitialMaximizeState));
}

void KVF_PLUGIN_StandardWorkspaceGlyph::InitializeAppIntercomponentLinks() {
    KVF_PLUGIN_WorkspaceGlyph::InitializeAppIntercomponentLinks();
    BuildWindowSubmenu();
}

void KVF_PLUGIN_StandardWorkspaceGlyph::BuildWindowSubmenu() {
    KVF_PLUGIN_AppMainMenu *mainMenu = KVF_PLUGIN_GetAppMainMenu();
    if (!mainMenu)
        return;
    WindowSubmenu = new KVF_SubmenuParentMenuElement("&Window");
    auto *sections = new KVF_SeparatedGroupMenuElement;
    ManipulationGroup = new KVF_GroupMenuElement;
    SelectionGroup = new KVF_GroupMenuElement;
    ListGroup = new KVF_GroupMenuElement;
    for (KVF_GroupMenuElement *group : {ManipulationGroup, SelectionGroup, ListGroup})
        sections->Add(group, KVF_MenuElement::AddPosition_LastChild);
    AddWindow_ManipulationMenuSection(ManipulationGroup);
    AddWindow_SelectionMenuSection(SelectionGroup);
    AddWindow_ListMenuSection(ListGroup);
    WindowSubmenu->Add(sections, KVF_MenuElement::AddPosition_LastChild);
    mainMenu->AddElement(WindowSubmenu, KVF_PLUGIN_AppMainMenu::MenuSection_Windows,
                         KVF_PLUGIN_AppMainMenu::SectionLocation_Last);
}

void KVF_PLUGIN_StandardWorkspaceGlyph::AddWindow_ManipulationMenuSection(KVF_GroupMenuElement *group) {
    group->Add(new KVF_StandardTextMenuElement("&Restore", new KVF_PLUGIN_RestoreCommandMessage,
                                               new KVF_PLUGIN_RestoreCommandUpdateMessage),
               KVF_MenuElement::AddPosition_LastChild);
    group->Add(new KVF_StandardTextMenuElement("Ma&ximize", new KVF_PLUGIN_MaximizeCommandMessage,
                                               new KVF_PLUGIN_MaximizeCommandUpdateMessage),
               KVF_MenuElement::AddPosition_LastChild);
}

void KVF_PLUGIN_StandardWorkspaceGlyph::AddWindow_SelectionMenuSection(KVF_GroupMenuElement *group) {
    group->Add(new KVF_StandardTextMenuElement("&Next View\tF6",
                                               new KVF_PLUGIN_NextWorkspaceItemCommandMessage,
                                               new KVF_PLUGIN_NextWorkspaceItemCommandUpdateMessage),
               KVF_MenuElement::AddPosition_LastChild);
    group->Add(new KVF_StandardTextMenuElement("&Previous View\tShift+F6",
                                               new KVF_PLUGIN_PreviousWorkspaceItemCommandMessage,
                                               new KVF_PLUGIN_PreviousWorkspaceItemCommandUpdateMessage),
               KVF_MenuElement::AddPosition_LastChild);
}

void KVF_PLUGIN_StandardWorkspaceGlyph::ActionQueueCallback() {
    KV_Hasher hasher;
    for (KVF_PLUGIN_WorkspaceItemIterator it = GetItemIterator(Order_ItemList); it.IsValid();
         it.Increment()) {
        const KV_String label = it.Value()->GetLabel();
        hasher.Update(label.GetCharPtr(), label.GetLength());
    }
    const KV_UID digest = hasher.GetHash();
    if (digest == LastItemLabelDigest)
        return;
    LastItemLabelDigest = digest;
    RebuildMenuItemList();
}

void KVF_PLUGIN_StandardWorkspaceGlyph::RebuildMenuItemList() {
    if (!WindowSubmenu)
        return;
    ListGroup->DeleteChildren();
    int32_t number = 0;
    for (KVF_PLUGIN_WorkspaceItemIterator it = GetItemIterator(Order_ItemList); it.IsValid();
         it.Increment()) {
        ++number;
        KV_String text;
        if (number <= NumberedItems)
            text = "&" + KV_ToString(number) + " ";
        text += it.Value()->GetLabel();
        ListGroup->Add(new KVF_StandardToggleTextMenuElement(
                           text, new KVF_SelectWorkspaceItemToggleCommandMessage(it.Value()),
                           new KVF_SelectWorkspaceItemToggleCommandUpdateMessage(it.Value())),
                       KVF_MenuElement::AddPosition_LastChild);
    }
}

void KVF_PLUGIN_StandardWorkspaceGlyph::Deinitialize() {
    if (!PrimaryPane || !KV_ApplicationConfigurationRegistryUsable())
        return;
    if (KV_RegistryFolder *folder = GetStandardWorkspaceConfigurationFolder())
        KV_SetBool(folder, InitialMaximizeStateKey, PrimaryPane->GetMaximizeState());
}

void KVF_PLUGIN_StandardWorkspaceGlyph::Add(KVF_PLUGIN_WorkspaceItemGlyph *item) {
    const uint32_t position = item->GetInitialRequestedPosition();
    if (position != 0 && position != 1) {
        KV_AssertText(false, "false", SourceFile);
        return;
    }
    PrimaryPane->Add(item);
}

KVF_PLUGIN_WorkspacePaneIterator KVF_PLUGIN_StandardWorkspaceGlyph::GetPaneIterator(OrderType) {
    std::vector<KVF_PLUGIN_WorkspacePaneGlyph *> panes;
    if (EdgeContainer)
        for (KVF_Glyph *c = EdgeContainer->GetFirstChild(); c; c = EdgeContainer->GetNextChild(c))
            if (auto *pane = dynamic_cast<KVF_PLUGIN_WorkspacePaneGlyph *>(c))
                panes.push_back(pane);
    return KVF_PLUGIN_WorkspacePaneIterator(new PaneListIteratorReference(std::move(panes)));
}

void KVF_PLUGIN_StandardWorkspaceGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (!secondTry || message.IsHandled() || message.Key != F6Key || message.Control || message.Alt)
        return;
    if (message.Shift)
        SetFocusToPreviousItem();
    else
        SetFocusToNextItem();
    message.SetHandled();
}

void KVF_PLUGIN_StandardWorkspaceGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    if (secondTry || message.IsHandled())
        return;
    if (dynamic_cast<KVF_PLUGIN_NextWorkspaceItemCommandMessage *>(&message)) {
        message.SetHandled();
        SetFocusToNextItem();
    } else if (dynamic_cast<KVF_PLUGIN_PreviousWorkspaceItemCommandMessage *>(&message)) {
        message.SetHandled();
        SetFocusToPreviousItem();
    } else if (auto *select = dynamic_cast<KVF_SelectWorkspaceItemToggleCommandMessage *>(&message)) {
        message.SetHandled();
        if (select->GetWorkspaceItem())
            SetFocusItem(select->GetWorkspaceItem());
    }
}

void KVF_PLUGIN_StandardWorkspaceGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    if (secondTry || message.IsHandled())
        return;
    if (auto *next = dynamic_cast<KVF_PLUGIN_NextWorkspaceItemCommandUpdateMessage *>(&message)) {
        next->Enabled = GetFocusItem() != GetNextItem();
        message.SetHandled();
    } else if (auto *previous =
                   dynamic_cast<KVF_PLUGIN_PreviousWorkspaceItemCommandUpdateMessage *>(&message)) {
        previous->Enabled = GetFocusItem() != GetPreviousItem();
        message.SetHandled();
    } else if (auto *select = dynamic_cast<KVF_SelectWorkspaceItemToggleCommandUpdateMessage *>(&message)) {
        select->Enabled = true;
        select->ToggleState = select->GetWorkspaceItem() == GetFocusItem();
        message.SetHandled();
    }
}
