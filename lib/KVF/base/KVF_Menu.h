#pragma once
// The three ways a menu element tree is shown: the menu bar of a window, generated again whenever
// the content hash of its tree changes; a shortcut pop-up at the mouse; and the context menu,
// collected on a right click from the glyphs under the mouse and shown as a shortcut pop-up when
// any of them contributed an item. The chosen command of a shortcut menu goes to the top-level
// glyph of the window that had the focus; that of a menu bar to the main window's.

#include "KVF_MenuElement.h"
#include "KVF_Message.h"
#include "KV_Array.h"
#include "KV_UID.h"

#include <w32_user.h>

class KV_Hasher;
class KV_TextStreamFormatter;
class KVF_Window;

// A menu bar: a tree that a subclass fills.
class KVF_Menu {
public:
    KVF_Menu() = default;
    KVF_Menu(const KVF_Menu &) = delete;
    KVF_Menu &operator=(const KVF_Menu &) = delete;
    virtual ~KVF_Menu();
    virtual void BuildSubmenus(KVF_MenuElement *root) = 0;

    // Replaces the tree by a new root (without a glyph of its own) filled by BuildSubmenus.
    void BuildMenu();
    // A new Win32 menu bar holding the tree's items; the caller owns it.
    HMENU CreateNewShadowMenu();
    void Dump(KV_TextStreamFormatter &formatter);
    KVF_RootGroupMenuElement *GetRootElement() const { return Root; }

    // Feeds the element and its whole subtree, in preorder, to the hasher.
    static void GenerateHash(KVF_MenuElement *element, KV_Hasher &hasher);
    // The digest of a fresh hasher fed the whole tree.
    static KV_UID ComputeTreeHash(KVF_MenuElement *root);

private:
    KVF_RootGroupMenuElement *Root = nullptr;
};

// The menu bar of a window, kept in step with its tree by UpdateShadowMenuIfNecessary.
class KVF_MainMenu : public KVF_Menu {
public:
    explicit KVF_MainMenu(KVF_Window *associatedWindow) : AssociatedWindow(associatedWindow) {}
    void SetAssociatedWindow(KVF_Window *window) { AssociatedWindow = window; }
    KVF_Window *GetAssociatedWindow() const { return AssociatedWindow; }

    void Init_Build();
    // Puts a new shadow of the tree on the window, replacing the one it has.
    void Attach();
    // Attaches again only when the tree has changed since the last Attach.
    void UpdateShadowMenuIfNecessary();

private:
    KVF_Window *AssociatedWindow;
    KV_UID ShadowMenuHash;
};

// Shows the element's items as a pop-up at the mouse; takes ownership of the element, which stays
// alive until the next shortcut menu, since the chosen command arrives after the pop-up closed.
void KVF_RunShortcutMenu(KVF_ShortcutParentMenuElement *element);
// From now on the click that dismisses a shortcut menu outside it reaches no glyph.
void KVF_RunShortcutMenu_SetIgnoreClicksOutsidePopupMenuMode();

class KVF_ContextSensitiveMenu;

// Collects the context menu from the glyphs under the mouse: each adds its items to a section.
class KVF_ContextSensitiveMenuMessage : public KVF_GenericMessage {
public:
    enum MenuSectionType : int32_t {
        MenuSection_Whole = 0,
        MenuSection_Leading = 1,
        MenuSection_Clipboard = 2,
        MenuSection_Deletion = 3,
        MenuSection_Selection = 4,
        MenuSection_Trailing = 5,
        MenuSection_NumMenuSections = 6,
    };
    // Where in a section an element goes: first or last in it, or just before or after it.
    enum SectionLocationType : int32_t {
        SectionLocation_Beginning = 0,
        SectionLocation_End = 1,
        SectionLocation_BeforeSection = 2,
        SectionLocation_AfterSection = 3,
    };

    explicit KVF_ContextSensitiveMenuMessage(KVF_ContextSensitiveMenu &menu) : Menu(menu) {}
    KVF_MessageRouter *GetRouter() override;

    // Both count as adding to the menu.
    KVF_MenuElement *GetSection(MenuSectionType section);
    void AddElement(KVF_MenuElement *element, MenuSectionType section, SectionLocationType location);
    bool GetElementsAdded() const { return ElementsAdded; }

private:
    KVF_ContextSensitiveMenu &Menu;
    bool ElementsAdded = false;
};

// A shortcut pop-up of six sections: section 0 separates the non-empty sections 1 to 5 inside it.
class KVF_ContextSensitiveMenu : public KVF_ShortcutParentMenuElement {
public:
    KVF_ContextSensitiveMenu();
    KVF_MenuElement *GetSection(KVF_ContextSensitiveMenuMessage::MenuSectionType section);
    void AddElement(KVF_MenuElement *element, KVF_ContextSensitiveMenuMessage::MenuSectionType section,
                    KVF_ContextSensitiveMenuMessage::SectionLocationType location);

private:
    // The tree owns the sections.
    KV_Array<KVF_MenuElement *> Sections;
};

// Collects the context menu for a right click on a top-level glyph and shows it when any glyph
// added to it.
void KVF_ContextSensitiveMenu_HandleRequest(KVF_Glyph *glyph);
