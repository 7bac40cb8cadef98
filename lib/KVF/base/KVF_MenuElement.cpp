#include "KVF_MenuElement.h"

#include "KVF_Application.h"
#include "KVF_StandardCommands.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVLOW_WINUSER.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_MD4.h"
#include "KV_Map.h"
#include "KV_Stack.h"
#include "KV_StackTrace.h"
#include "KV_StringStream.h"

#include <cstring>
#include <vector>

namespace {
const char *const SourceFile = "lib/KVF/KVF_MenuElement";

// The hash tags of the element classes, each fed as two bytes, low byte first.
constexpr uint16_t ParentHashTag = 0x48F8;
constexpr uint16_t SubmenuParentHashTag = 0xAF31;
constexpr uint16_t ShortcutParentHashTag = 0x1C0A;
constexpr uint16_t SeparatorHashTag = 0x48E3;
constexpr uint16_t StandardTextHashTag = 0x8FA2;

// The routing state of the whole process. It is never destroyed, so that elements living until
// the end of the program (in static objects) can still deregister.
struct RoutingTables {
    uint64_t MaxAllocatedID = 0;
    // The most recently freed identifier is reused first.
    KV_Stack<uint64_t, 20> RecycledIDStack;
    KV_Map<uint64_t, KVF_SelectableMenuElement *> CommandRoutingMap;
    KV_Map<HMENU, KVF_ParentMenuElement *> SubmenuRoutingMap;
};

RoutingTables &Tables() {
    static RoutingTables *tables = new RoutingTables;
    return *tables;
}

// Created with the unit, before any element can exist.
const bool TablesCreated = (Tables(), true);

template <class T> void HashRawValue(KV_Hasher &hasher, const T &value) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, static_cast<const void *>(&value), sizeof value);
    hasher.Update(bytes, static_cast<int32_t>(sizeof bytes));
}

void WriteLine(KV_TextStreamFormatter &f, const KV_String &indent, const KV_String &text) {
    f << indent << text << nl;
}
} // namespace

// --- the base element ---------------------------------------------------------------------------

uint64_t KVF_MenuElement::MaxSequenceNumber = 0;

KVF_MenuElement::KVF_MenuElement() : SequenceNumber(++MaxSequenceNumber) {}

KVF_MenuElement::~KVF_MenuElement() {
    DeleteChildren();
    if (Parent)
        Parent->RemoveChild(this);
}

void KVF_MenuElement::CreateAndAppendShadowElement(HMENU menu) {
    for (KVF_MenuElement *c = FirstChild; c; c = c->NextSibling)
        c->CreateAndAppendShadowElement(menu);
}

void KVF_MenuElement::Update(HMENU menu) {
    for (KVF_MenuElement *c = FirstChild; c; c = c->NextSibling)
        c->Update(menu);
}

void KVF_MenuElement::UpdateHash(KV_Hasher &hasher) {
    hasher << SequenceNumber;
}

void KVF_MenuElement::DumpSelf(KV_TextStreamFormatter &f, const KV_String &indent) {
    WriteLine(f, indent, "Menu Element");
}

void KVF_MenuElement::Add(KVF_MenuElement *element, AddPositionType position) {
    switch (position) {
    case AddPosition_FirstChild:
        element->NextSibling = FirstChild;
        FirstChild = element;
        element->Parent = this;
        return;
    case AddPosition_LastChild: {
        if (!FirstChild) {
            Add(element, AddPosition_FirstChild);
            return;
        }
        KVF_MenuElement *last = FirstChild;
        while (last->NextSibling)
            last = last->NextSibling;
        last->NextSibling = element;
        element->NextSibling = nullptr;
        element->Parent = this;
        return;
    }
    case AddPosition_BeforeThis: {
        KV_AssertText(Parent, "Parent", SourceFile);
        if (!Parent)
            return;
        if (Parent->FirstChild == this) {
            Parent->Add(element, AddPosition_FirstChild);
            return;
        }
        KVF_MenuElement *preceding = Parent->FirstChild;
        while (preceding && preceding->NextSibling != this)
            preceding = preceding->NextSibling;
        KV_AssertText(preceding, "PreceedingSibling", SourceFile);
        if (preceding)
            preceding->Add(element, AddPosition_AfterThis);
        return;
    }
    case AddPosition_AfterThis:
        KV_AssertText(Parent, "Parent", SourceFile);
        if (!Parent)
            return;
        element->Parent = Parent;
        element->NextSibling = NextSibling;
        NextSibling = element;
        return;
    default:
        KV_AssertFailed("false", SourceFile);
    }
}

void KVF_MenuElement::RemoveChild(KVF_MenuElement *child) {
    KV_AssertText(FirstChild, "Child", SourceFile);
    if (!FirstChild)
        return;
    if (FirstChild == child) {
        FirstChild = child->NextSibling;
    } else {
        KVF_MenuElement *preceding = FirstChild;
        while (preceding && preceding->NextSibling != child)
            preceding = preceding->NextSibling;
        KV_AssertText(preceding, "PreceedingSibling", SourceFile);
        if (!preceding)
            return;
        preceding->NextSibling = child->NextSibling;
    }
    child->NextSibling = nullptr;
    child->Parent = nullptr;
}

void KVF_MenuElement::DeleteChild(KVF_MenuElement *child) {
    RemoveChild(child);
    delete child;
}

void KVF_MenuElement::DeleteChildren() {
    while (FirstChild)
        DeleteChild(FirstChild);
}

KVF_RootGroupMenuElement *KVF_MenuElement::GetRootMenuElement() {
    KVF_MenuElement *top = this;
    while (top->Parent)
        top = top->Parent;
    auto *root = dynamic_cast<KVF_RootGroupMenuElement *>(top);
    KV_AssertText(root, "Root", SourceFile);
    return root;
}

KVF_Glyph *KVF_MenuElement::GetCommandDispatchTarget() {
    KVF_RootGroupMenuElement *root = GetRootMenuElement();
    if (root && root->GetRootCommandDispatchTarget())
        return root->GetRootCommandDispatchTarget();
    KVF_Window *main = KVF_ApplicationInstance ? KVF_ApplicationInstance->GetMainWindow() : nullptr;
    return main ? main->GetTopLevelGlyph() : nullptr;
}

void KVF_MenuElement::Dump(KV_TextStreamFormatter &f, const KV_String &indent) {
    if (indent.IsEmpty())
        f << nl << nl << nl << nl << "Dump of Menu" << nl << nl;
    DumpSelf(f, indent);
    const KV_String inner = indent + "    ";
    for (KVF_MenuElement *c = FirstChild; c; c = c->NextSibling)
        c->Dump(f, inner);
}

// --- groups and the root ------------------------------------------------------------------------

void KVF_GroupMenuElement::DumpSelf(KV_TextStreamFormatter &f, const KV_String &indent) {
    WriteLine(f, indent, "Group Menu Element");
}

void KVF_SeparatedGroupMenuElement::CreateAndAppendShadowElement(HMENU menu) {
    // The item count before the first child and after each one.
    std::vector<int> counts{KVLOW_WINUSER::GetMenuItemCount(menu)};
    for (KVF_MenuElement *c = GetFirstChild(); c; c = c->GetNextSibling()) {
        c->CreateAndAppendShadowElement(menu);
        counts.push_back(KVLOW_WINUSER::GetMenuItemCount(menu));
    }
    // From the last child backwards, so that the recorded positions stay valid: a child that
    // added items after some others gets a separator before its first item.
    for (size_t k = counts.size() - 1; k >= 1; --k)
        if (counts[k - 1] != counts[k] && counts[k - 1] != 0)
            KVLOW_WINUSER::InsertMenuA(menu, static_cast<UINT>(counts[k - 1]), MF_BYPOSITION | MF_SEPARATOR,
                                       0, nullptr);
}

void KVF_SeparatedGroupMenuElement::DumpSelf(KV_TextStreamFormatter &f, const KV_String &indent) {
    WriteLine(f, indent, "Separated Group Menu Element");
}

void KVF_RootGroupMenuElement::DumpSelf(KV_TextStreamFormatter &f, const KV_String &indent) {
    WriteLine(f, indent, "Root Group Menu Element");
}

// --- parents ------------------------------------------------------------------------------------

KVF_ParentMenuElement::~KVF_ParentMenuElement() {
    if (ShadowMenuHandle)
        KVF_MenuSupportManager::DeregisterSubmenu(ShadowMenuHandle, this);
}

void KVF_ParentMenuElement::Update(HMENU) {}

void KVF_ParentMenuElement::UpdateHash(KV_Hasher &hasher) {
    KVF_MenuElement::UpdateHash(hasher);
    hasher << ParentHashTag;
}

void KVF_ParentMenuElement::RespondToPopupInit() {
    for (KVF_MenuElement *c = GetFirstChild(); c; c = c->GetNextSibling())
        c->Update(ShadowMenuHandle);
}

void KVF_ParentMenuElement::ForgetShadowMenu() {
    if (!ShadowMenuHandle)
        return;
    KVF_MenuSupportManager::DeregisterSubmenu(ShadowMenuHandle, this);
    ShadowMenuHandle = nullptr;
}

HMENU KVF_ParentMenuElement::GenerateShadowMenu(bool popupMenu) {
    ForgetShadowMenu();
    ShadowMenuHandle = popupMenu ? KVLOW_WINUSER::CreatePopupMenu() : KVLOW_WINUSER::CreateMenu();
    KVF_MenuSupportManager::RegisterSubmenu(ShadowMenuHandle, this);
    KVF_MenuElement::CreateAndAppendShadowElement(ShadowMenuHandle);
    if (KVLOW_WINUSER::GetMenuItemCount(ShadowMenuHandle) > 0)
        return ShadowMenuHandle;
    // An empty menu does not appear at all.
    HMENU empty = ShadowMenuHandle;
    ForgetShadowMenu();
    KVLOW_WINUSER::DestroyMenu(empty);
    return nullptr;
}

void KVF_SubmenuParentMenuElement::CreateAndAppendShadowElement(HMENU menu) {
    if (HMENU dropDown = GenerateShadowMenu(false))
        KVLOW_WINUSER::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(dropDown), Text.GetCharPtr());
}

void KVF_SubmenuParentMenuElement::UpdateHash(KV_Hasher &hasher) {
    KVF_ParentMenuElement::UpdateHash(hasher);
    hasher << SubmenuParentHashTag << Text;
}

void KVF_SubmenuParentMenuElement::DumpSelf(KV_TextStreamFormatter &f, const KV_String &indent) {
    WriteLine(f, indent, "Submenu Parent, Text = '" + Text + "'");
}

void KVF_ShortcutParentMenuElement::CreateAndAppendShadowElement(HMENU) {
    // A shortcut pop-up is shown by itself (CreateShadowElement).
    KV_AssertFailed("false", SourceFile);
}

void KVF_ShortcutParentMenuElement::UpdateHash(KV_Hasher &hasher) {
    KVF_ParentMenuElement::UpdateHash(hasher);
    hasher << ShortcutParentHashTag;
}

void KVF_ShortcutParentMenuElement::DumpSelf(KV_TextStreamFormatter &f, const KV_String &indent) {
    WriteLine(f, indent, "Shortcut Parent");
}

HMENU KVF_ShortcutParentMenuElement::CreateShadowElement() {
    return GenerateShadowMenu(true);
}

// --- separators ---------------------------------------------------------------------------------

void KVF_SeparatorMenuElement::CreateAndAppendShadowElement(HMENU menu) {
    KVLOW_WINUSER::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
}

void KVF_SeparatorMenuElement::UpdateHash(KV_Hasher &hasher) {
    KVF_MenuElement::UpdateHash(hasher);
    hasher << SeparatorHashTag;
}

void KVF_SeparatorMenuElement::DumpSelf(KV_TextStreamFormatter &f, const KV_String &indent) {
    WriteLine(f, indent, "Separator Menu Element");
}

// --- selectable elements ------------------------------------------------------------------------

KVF_SelectableMenuElement::KVF_SelectableMenuElement() : ID(KVF_MenuSupportManager::GetNewID()) {
    KVF_MenuSupportManager::RegisterMenuID(ID, this);
}

KVF_SelectableMenuElement::~KVF_SelectableMenuElement() {
    KVF_MenuSupportManager::DeregisterMenuID(ID, this);
}

void KVF_SelectableMenuElement::DumpSelf(KV_TextStreamFormatter &f, const KV_String &indent) {
    KV_StringStream text;
    text << "Selectable, ID = " << ID;
    WriteLine(f, indent, text);
}

bool KVF_SelectableMenuElement::RespondToSelection(uint64_t menuID) {
    KV_AssertText(ID == menuID, "ID == MenuID", SourceFile);
    return true;
}

void KVF_SelectableMenuElement::SetEnabled(HMENU menu, bool enabled) {
    KVLOW_WINUSER::EnableMenuItem(menu, static_cast<UINT>(ID),
                                  MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

KVF_StandardTextMenuElement::KVF_StandardTextMenuElement(const KV_String &text) : Text(text) {}

KVF_StandardTextMenuElement::KVF_StandardTextMenuElement(const KV_String &text,
                                                         KVF_StandardCommandMessage *commandMessage,
                                                         KVF_StandardCommandUpdateMessage *updateMessage) try
    : Text(text), CommandMessage(commandMessage), UpdateMessage(updateMessage) {
} catch (...) {
    // No identifier was left: the messages given into our keeping go with the refusal.
    delete commandMessage;
    delete updateMessage;
}

KVF_StandardTextMenuElement::KVF_StandardTextMenuElement(const KV_String &text,
                                                         const KV_Functor<void> &command,
                                                         const KV_Functor<void, bool &> &enabledQuery)
    : Text(text), CommandCallback(command), EnabledQuery(enabledQuery) {}

KVF_StandardTextMenuElement::KVF_StandardTextMenuElement(const KV_String &text,
                                                         const KV_Functor<void, const KV_String &> &command,
                                                         const KV_Functor<void, bool &> &enabledQuery)
    : Text(text), TextCommandCallback(command), EnabledQuery(enabledQuery) {}

KVF_StandardTextMenuElement::~KVF_StandardTextMenuElement() {
    delete CommandMessage;
    delete UpdateMessage;
}

void KVF_StandardTextMenuElement::CreateAndAppendShadowElement(HMENU menu) {
    KVLOW_WINUSER::AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(GetMenuID()), Text.GetCharPtr());
}

void KVF_StandardTextMenuElement::Update(HMENU menu) {
    bool enabled = true;
    if (UpdateMessage) {
        UpdateMessage->Reset();
        if (KVF_Glyph *target = GetCommandDispatchTarget())
            target->Dispatch(*UpdateMessage);
        // Nobody answering means the command is not available.
        enabled = UpdateMessage->IsHandled() && UpdateMessage->Enabled;
    } else if (!EnabledQuery.IsEmpty()) {
        EnabledQuery(enabled);
    }
    SetEnabled(menu, enabled);
}

void KVF_StandardTextMenuElement::UpdateHash(KV_Hasher &hasher) {
    KVF_SelectableMenuElement::UpdateHash(hasher);
    hasher << StandardTextHashTag << Text << reinterpret_cast<uintptr_t>(CommandMessage)
           << reinterpret_cast<uintptr_t>(UpdateMessage);
    HashRawValue(hasher, CommandCallback);
    HashRawValue(hasher, EnabledQuery);
}

void KVF_StandardTextMenuElement::DumpSelf(KV_TextStreamFormatter &f, const KV_String &indent) {
    KV_StringStream text;
    text << "Standard Text, ID = " << GetMenuID() << ", Text = '" << Text << "'";
    WriteLine(f, indent, text);
}

bool KVF_StandardTextMenuElement::RespondToSelection(uint64_t menuID) {
    KV_AssertText(GetMenuID() == menuID, "ID == MenuID", SourceFile);
    if (CommandMessage) {
        CommandMessage->Reset();
        if (KVF_Glyph *target = GetCommandDispatchTarget())
            target->Dispatch(*CommandMessage);
    }
    if (!CommandCallback.IsEmpty())
        CommandCallback();
    if (!TextCommandCallback.IsEmpty())
        TextCommandCallback(Text);
    return true;
}

KVF_StandardToggleTextMenuElement::KVF_StandardToggleTextMenuElement(
    const KV_String &text, KVF_StandardCommandMessage *commandMessage,
    KVF_StandardToggleCommandUpdateMessage *updateMessage)
    : KVF_StandardTextMenuElement(text, commandMessage, updateMessage) {}

KVF_StandardToggleTextMenuElement::KVF_StandardToggleTextMenuElement(
    const KV_String &text, const KV_Functor<void> &command, const KV_Functor<void, bool &> &enabledQuery,
    const KV_Functor<void, bool &> &toggleQuery)
    : KVF_StandardTextMenuElement(text, command, enabledQuery), ToggleQuery(toggleQuery) {}

void KVF_StandardToggleTextMenuElement::Update(HMENU menu) {
    KVF_StandardTextMenuElement::Update(menu);
    if (!ToggleQuery.IsEmpty()) {
        bool state = true;
        ToggleQuery(state);
        SetToggleState(menu, state);
        return;
    }
    auto *toggle = dynamic_cast<KVF_StandardToggleCommandUpdateMessage *>(GetUpdateMessage());
    KV_AssertText(toggle, "ToggleUpdateMessage", SourceFile);
    // Unanswered, the check mark stays as it was.
    if (toggle && toggle->IsHandled())
        SetToggleState(menu, toggle->ToggleState);
}

void KVF_StandardToggleTextMenuElement::DumpSelf(KV_TextStreamFormatter &f, const KV_String &indent) {
    KV_StringStream text;
    text << "Standard Toggle Text, ID = " << GetMenuID() << ", Text = '" << GetText() << "'";
    WriteLine(f, indent, text);
}

void KVF_StandardToggleTextMenuElement::SetToggleState(HMENU menu, bool state) {
    KVLOW_WINUSER::CheckMenuItem(menu, static_cast<UINT>(GetMenuID()),
                                 MF_BYCOMMAND | (state ? MF_CHECKED : MF_UNCHECKED));
}

// --- the support manager ------------------------------------------------------------------------

uint64_t KVF_MenuSupportManager::GetNewID() {
    RoutingTables &t = Tables();
    if (!t.RecycledIDStack.IsEmpty())
        return t.RecycledIDStack.Pop();
    // A larger identifier would reach the window cut to 16 bits and choose another element.
    if (t.MaxAllocatedID >= MaxMenuID) {
        KV_StringStream description;
        description
            << "A menu item cannot be made: " << MaxMenuID
            << " menu items that can be chosen exist already, the most that Windows menus can tell apart.";
        throw KV_Exception("Too Many Menu Items", description);
    }
    return ++t.MaxAllocatedID;
}

void KVF_MenuSupportManager::RegisterMenuID(uint64_t menuID, KVF_SelectableMenuElement *element) {
    RoutingTables &t = Tables();
    KV_AssertText(!t.CommandRoutingMap.ContainsKey(menuID), "not CommandRoutingMap.ContainsKey (MenuID)",
                  SourceFile);
    t.CommandRoutingMap[menuID] = element;
}

void KVF_MenuSupportManager::DeregisterMenuID(uint64_t menuID, KVF_SelectableMenuElement *element) {
    RoutingTables &t = Tables();
    KVF_SelectableMenuElement *registered = nullptr;
    const bool found = t.CommandRoutingMap.GetValue(menuID, registered);
    KV_AssertText(found, "CommandRoutingMap.ContainsKey (MenuID)", SourceFile);
    KV_AssertText(registered == element, "CommandRoutingMap [MenuID] == Element", SourceFile);
    if (!found || registered != element)
        return;
    t.CommandRoutingMap.RemoveExisting(menuID);
    t.RecycledIDStack.Push(menuID);
}

void KVF_MenuSupportManager::RegisterSubmenu(HMENU menuHandle, KVF_ParentMenuElement *element) {
    RoutingTables &t = Tables();
    KV_AssertText(!t.SubmenuRoutingMap.ContainsKey(menuHandle),
                  "not SubmenuRoutingMap.ContainsKey (MenuHandle)", SourceFile);
    t.SubmenuRoutingMap[menuHandle] = element;
}

void KVF_MenuSupportManager::DeregisterSubmenu(HMENU menuHandle, KVF_ParentMenuElement *element) {
    RoutingTables &t = Tables();
    KVF_ParentMenuElement *registered = nullptr;
    const bool found = t.SubmenuRoutingMap.GetValue(menuHandle, registered);
    KV_AssertText(found, "SubmenuRoutingMap.ContainsKey (MenuHandle)", SourceFile);
    KV_AssertText(registered == element, "SubmenuRoutingMap [MenuHandle] == Element", SourceFile);
    if (found && registered == element)
        t.SubmenuRoutingMap.RemoveExisting(menuHandle);
}

bool KVF_MenuSupportManager::HandleWMCommandMessage(uint64_t menuID) {
    KVF_SelectableMenuElement *element = nullptr;
    const bool found = Tables().CommandRoutingMap.GetValue(menuID, element);
    KV_AssertText(found, "CommandRoutingMap.ContainsKey (MenuID)", SourceFile);
    if (!found || !element)
        return false;
    KV_StringStream dump;
    element->DumpSelf(dump, KV_String());
    KV_String description = dump;
    if (description.EndsWith("\n"))
        description = description.Left(description.GetLength() - 1);
    // A fatal error raised by the command names the chosen item.
    KV_TRACE("KVF_MenuSupportManager::HandleWMCommandMessage");
    KV_TRACE_NAMED_VARIABLE("SelectedElementDump", description);
    return element->RespondToSelection(menuID);
}

bool KVF_MenuSupportManager::HandleWMInitMenuMessage(uint64_t) {
    return false;
}

bool KVF_MenuSupportManager::HandleWMInitMenuPopupMessage(uint64_t menuHandle) {
    KVF_ParentMenuElement *element = nullptr;
    const bool found = Tables().SubmenuRoutingMap.GetValue(reinterpret_cast<HMENU>(menuHandle), element);
    KV_AssertText(found, "SubmenuRoutingMap.ContainsKey (reinterpret_cast <HMENU> (MenuID))", SourceFile);
    if (found && element)
        element->RespondToPopupInit();
    return true;
}

bool KVF_MenuSupportManager::HandleWMMenuSelectMessage(uint64_t, uint64_t, uint16_t) {
    return false;
}

uint64_t KVF_MenuSupportManager::GetMaxAllocatedID() {
    return Tables().MaxAllocatedID;
}

int32_t KVF_MenuSupportManager::GetNumRegisteredMenuIDs() {
    return Tables().CommandRoutingMap.GetNumElements();
}

int32_t KVF_MenuSupportManager::GetNumRecycledIDs() {
    return Tables().RecycledIDStack.GetNumElements();
}

// --- what the window calls ----------------------------------------------------------------------

bool KVF_HandleWMCommandMessage(uint64_t menuID) {
    return KVF_MenuSupportManager::HandleWMCommandMessage(menuID);
}

bool KVF_HandleWMInitMenuMessage(uint64_t) {
    return false;
}

bool KVF_HandleWMInitMenuPopupMessage(uint64_t menuHandle) {
    KVF_MenuSupportManager::HandleWMInitMenuPopupMessage(menuHandle);
    return true;
}

bool KVF_HandleWMMenuSelectMessage(uint64_t, uint64_t, uint16_t) {
    return false;
}
