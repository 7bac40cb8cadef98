#pragma once
// Menu element trees: every menu of a framework program (the menu bar with its drop-downs, the
// shortcut and context menus) is a tree of KVF_MenuElement nodes that the program builds and
// owns. The Win32 menu is only a shadow generated from the tree and can be thrown away and made
// again at any time. Selectable elements take their Win32 command identifiers from the menu
// support manager, which routes the window's menu messages back to the elements: a chosen item
// runs its command, and a drop-down that is about to open asks its items whether they are enabled
// and checked. Identifiers are recycled; since Win32 carries 16 bits of them, at most 65535
// selectable elements may live at once.

#include "KVF_Glyph.h"
#include "KV_Functor.h"
#include "KV_String.h"

#include <w32_user.h>

#include <cstdint>

class KV_Hasher;
class KV_TextStreamFormatter;
class KVF_RootGroupMenuElement;
class KVF_SelectableMenuElement;
class KVF_ParentMenuElement;
class KVF_StandardCommandMessage;
class KVF_StandardCommandUpdateMessage;
class KVF_StandardToggleCommandUpdateMessage;

class KVF_MenuElement {
public:
    // Where Add puts the new element.
    enum AddPositionType : int32_t {
        AddPosition_FirstChild = 0,
        AddPosition_LastChild = 1,
        AddPosition_BeforeThis = 2,
        AddPosition_AfterThis = 3,
    };

    KVF_MenuElement();
    KVF_MenuElement(const KVF_MenuElement &) = delete;
    KVF_MenuElement &operator=(const KVF_MenuElement &) = delete;
    // Deletes the children; an element still linked into a parent unlinks itself first.
    virtual ~KVF_MenuElement();

    // Appends this element's items to a Win32 menu; the base appends the children's, in order.
    virtual void CreateAndAppendShadowElement(HMENU menu);
    // Sets the enabled states and check marks of the items in an opening pop-up.
    virtual void Update(HMENU menu);
    // Feeds what the shadow is made from: the sequence number, then what the class adds.
    virtual void UpdateHash(KV_Hasher &hasher);
    // One line: the indent, the element's description, a line end.
    virtual void DumpSelf(KV_TextStreamFormatter &formatter, const KV_String &indent);

    // Links an element that has no parent; the tree takes ownership.
    void Add(KVF_MenuElement *element, AddPositionType position);
    // Unlinks the child; the caller owns it again.
    void RemoveChild(KVF_MenuElement *child);
    void DeleteChild(KVF_MenuElement *child);
    void DeleteChildren();

    KVF_RootGroupMenuElement *GetRootMenuElement();
    // The root's glyph, or the top-level glyph of the application's main window; null when
    // there is neither.
    KVF_Glyph *GetCommandDispatchTarget();
    // The subtree, one line per element, each level indented by four blanks more.
    void Dump(KV_TextStreamFormatter &formatter, const KV_String &indent);

    uint64_t GetSequenceNumber() const { return SequenceNumber; }
    KVF_MenuElement *GetParent() const { return Parent; }
    KVF_MenuElement *GetFirstChild() const { return FirstChild; }
    KVF_MenuElement *GetNextSibling() const { return NextSibling; }

private:
    // Unique for the life of the process; the first element gets 1.
    static uint64_t MaxSequenceNumber;

    uint64_t SequenceNumber;
    KVF_MenuElement *NextSibling = nullptr;
    KVF_MenuElement *FirstChild = nullptr;
    KVF_MenuElement *Parent = nullptr;
};

// An invisible group of elements.
class KVF_GroupMenuElement : public KVF_MenuElement {
public:
    void DumpSelf(KV_TextStreamFormatter &formatter, const KV_String &indent) override;
};

// Its non-empty children are separated from each other and from the items before them.
class KVF_SeparatedGroupMenuElement : public KVF_MenuElement {
public:
    void CreateAndAppendShadowElement(HMENU menu) override;
    void DumpSelf(KV_TextStreamFormatter &formatter, const KV_String &indent) override;
};

// The top of every tree; commands go to its glyph, or without one to the main window.
class KVF_RootGroupMenuElement : public KVF_MenuElement {
public:
    explicit KVF_RootGroupMenuElement(KVF_Glyph *commandDispatchTarget = nullptr)
        : CommandDispatchTarget(commandDispatchTarget) {}
    void DumpSelf(KV_TextStreamFormatter &formatter, const KV_String &indent) override;
    KVF_Glyph *GetRootCommandDispatchTarget() const { return CommandDispatchTarget; }

private:
    KVF_Glyph *CommandDispatchTarget;
};

// An element with a pop-up of its own; its items are updated when that pop-up opens.
class KVF_ParentMenuElement : public KVF_MenuElement {
public:
    ~KVF_ParentMenuElement() override;
    void Update(HMENU menu) override;
    void UpdateHash(KV_Hasher &hasher) override;
    // Updates each child with this element's pop-up.
    void RespondToPopupInit();
    HMENU GetShadowMenuHandle() const { return ShadowMenuHandle; }

protected:
    // Makes a new pop-up with CreateMenu or CreatePopupMenu, registers it and fills it with the
    // children's items; an empty one is destroyed again and null is answered.
    HMENU GenerateShadowMenu(bool popupMenu);

private:
    void ForgetShadowMenu();

    HMENU ShadowMenuHandle = nullptr;
};

// A drop-down menu with a label.
class KVF_SubmenuParentMenuElement : public KVF_ParentMenuElement {
public:
    explicit KVF_SubmenuParentMenuElement(const KV_String &text) : Text(text) {}
    void CreateAndAppendShadowElement(HMENU menu) override;
    void UpdateHash(KV_Hasher &hasher) override;
    void DumpSelf(KV_TextStreamFormatter &formatter, const KV_String &indent) override;
    const KV_String &GetText() const { return Text; }

private:
    KV_String Text;
};

// The top of a shortcut pop-up; it is shown by itself, never placed inside another menu.
class KVF_ShortcutParentMenuElement : public KVF_ParentMenuElement {
public:
    void CreateAndAppendShadowElement(HMENU menu) override;
    void UpdateHash(KV_Hasher &hasher) override;
    void DumpSelf(KV_TextStreamFormatter &formatter, const KV_String &indent) override;
    // The pop-up, or null when it would be empty.
    HMENU CreateShadowElement();
};

class KVF_SeparatorMenuElement : public KVF_MenuElement {
public:
    void CreateAndAppendShadowElement(HMENU menu) override;
    void UpdateHash(KV_Hasher &hasher) override;
    void DumpSelf(KV_TextStreamFormatter &formatter, const KV_String &indent) override;
};

// An element that can be chosen: it holds a command identifier from construction to destruction.
class KVF_SelectableMenuElement : public KVF_MenuElement {
public:
    // Refuses with a KV_Exception when 65535 selectable elements live already.
    KVF_SelectableMenuElement();
    ~KVF_SelectableMenuElement() override;
    void DumpSelf(KV_TextStreamFormatter &formatter, const KV_String &indent) override;
    virtual bool RespondToSelection(uint64_t menuID);
    virtual void SetEnabled(HMENU menu, bool enabled);
    uint64_t GetMenuID() const { return ID; }

private:
    uint64_t ID;
};

// A text item whose command is a standard command message, a callback or both.
class KVF_StandardTextMenuElement : public KVF_SelectableMenuElement {
public:
    // Does nothing when chosen; always enabled.
    explicit KVF_StandardTextMenuElement(const KV_String &text);
    // Takes ownership of both messages; either may be null.
    KVF_StandardTextMenuElement(const KV_String &text, KVF_StandardCommandMessage *commandMessage,
                                KVF_StandardCommandUpdateMessage *updateMessage);
    KVF_StandardTextMenuElement(const KV_String &text, const KV_Functor<void> &command,
                                const KV_Functor<void, bool &> &enabledQuery);
    // The command receives the item's text.
    KVF_StandardTextMenuElement(const KV_String &text, const KV_Functor<void, const KV_String &> &command,
                                const KV_Functor<void, bool &> &enabledQuery);
    ~KVF_StandardTextMenuElement() override;

    void CreateAndAppendShadowElement(HMENU menu) override;
    void Update(HMENU menu) override;
    void UpdateHash(KV_Hasher &hasher) override;
    void DumpSelf(KV_TextStreamFormatter &formatter, const KV_String &indent) override;
    bool RespondToSelection(uint64_t menuID) override;

    // The shadow shows the new label after its next rebuild.
    void SetText(const KV_String &text) { Text = text; }
    const KV_String &GetText() const { return Text; }

protected:
    KVF_StandardCommandUpdateMessage *GetUpdateMessage() const { return UpdateMessage; }

private:
    KV_String Text;
    KVF_StandardCommandMessage *CommandMessage = nullptr;
    KVF_StandardCommandUpdateMessage *UpdateMessage = nullptr;
    KV_Functor<void> CommandCallback;
    KV_Functor<void, const KV_String &> TextCommandCallback;
    KV_Functor<void, bool &> EnabledQuery;
};

// A text item with a check mark.
class KVF_StandardToggleTextMenuElement : public KVF_StandardTextMenuElement {
public:
    KVF_StandardToggleTextMenuElement(const KV_String &text, KVF_StandardCommandMessage *commandMessage,
                                      KVF_StandardToggleCommandUpdateMessage *updateMessage);
    KVF_StandardToggleTextMenuElement(const KV_String &text, const KV_Functor<void> &command,
                                      const KV_Functor<void, bool &> &enabledQuery,
                                      const KV_Functor<void, bool &> &toggleQuery);
    void Update(HMENU menu) override;
    void DumpSelf(KV_TextStreamFormatter &formatter, const KV_String &indent) override;
    void SetToggleState(HMENU menu, bool state);

private:
    KV_Functor<void, bool &> ToggleQuery;
};

// The process-wide routing of Win32 menu messages to the elements. The tables refer to live
// elements and own nothing.
class KVF_MenuSupportManager {
public:
    KVF_MenuSupportManager() = delete;

    // The largest identifier a Win32 menu command can carry.
    static constexpr uint64_t MaxMenuID = 0xFFFF;

    static uint64_t GetNewID();
    static void RegisterMenuID(uint64_t menuID, KVF_SelectableMenuElement *element);
    static void DeregisterMenuID(uint64_t menuID, KVF_SelectableMenuElement *element);
    static void RegisterSubmenu(HMENU menuHandle, KVF_ParentMenuElement *element);
    static void DeregisterSubmenu(HMENU menuHandle, KVF_ParentMenuElement *element);

    static bool HandleWMCommandMessage(uint64_t menuID);
    static bool HandleWMInitMenuMessage(uint64_t menu);
    static bool HandleWMInitMenuPopupMessage(uint64_t menuHandle);
    static bool HandleWMMenuSelectMessage(uint64_t item, uint64_t menu, uint16_t flags);

    // The highest identifier ever handed out, and how many elements hold one now.
    static uint64_t GetMaxAllocatedID();
    static int32_t GetNumRegisteredMenuIDs();
    static int32_t GetNumRecycledIDs();
};

// What the window procedure calls for its menu messages.
bool KVF_HandleWMCommandMessage(uint64_t menuID);
bool KVF_HandleWMInitMenuMessage(uint64_t menu);
bool KVF_HandleWMInitMenuPopupMessage(uint64_t menuHandle);
bool KVF_HandleWMMenuSelectMessage(uint64_t item, uint64_t menu, uint16_t flags);
