// The gallery's menus. The menu bar has a File menu (next and previous page, a Print item that no
// glyph offers and so stays grey, Exit), a Pages menu with a check mark on the page shown, a
// Standard menu holding the standard application menus as a program's main menu builds them and a
// Help menu with the framework's Debug submenu; a right click on a page shows a context menu with
// the page moves and Exit in two sections.

#include "GalleryApplication.h"

#include "KVF_ActionQueue.h"
#include "KVF_DebugMenu.h"
#include "KVF_Menu.h"
#include "KVF_NullContainerGlyph.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_StandardCommands.h"
#include "KV_InitializationService.h"

#include <w32_user_api.h>

namespace {

void ShowNextPage() {
    const size_t count = GalleryPages().size();
    GalleryShowPage((GalleryCurrentPage() + 1) % count);
}

void ShowPreviousPage() {
    const size_t count = GalleryPages().size();
    GalleryShowPage((GalleryCurrentPage() + count - 1) % count);
}

KVF_MenuElement *NextPageItem() {
    return new KVF_StandardTextMenuElement("&Next Page", KV_Functor<void>(&ShowNextPage),
                                           KV_Functor<void, bool &>());
}

KVF_MenuElement *PreviousPageItem() {
    return new KVF_StandardTextMenuElement("&Previous Page", KV_Functor<void>(&ShowPreviousPage),
                                           KV_Functor<void, bool &>());
}

KVF_MenuElement *ExitItem() {
    return new KVF_StandardTextMenuElement("E&xit", new KVF_ExitCommandMessage,
                                           new KVF_ExitCommandUpdateMessage);
}

KVF_MenuElement *GroupOf(std::initializer_list<KVF_MenuElement *> items) {
    auto *group = new KVF_GroupMenuElement;
    for (KVF_MenuElement *item : items)
        group->Add(item, KVF_MenuElement::AddPosition_LastChild);
    return group;
}

// The Pages menu's item for one page: chosen, it shows the page; checked while it is shown.
class PageItem : public KVF_StandardToggleTextMenuElement {
public:
    PageItem(const std::string &name, size_t index)
        : KVF_StandardToggleTextMenuElement(name.c_str(), KV_Functor<void>(this, &PageItem::Show),
                                            KV_Functor<void, bool &>(),
                                            KV_Functor<void, bool &>(this, &PageItem::IsShown)),
          Index(index) {}

private:
    void Show() { GalleryShowPage(Index); }
    void IsShown(bool &shown) { shown = GalleryCurrentPage() == Index; }
    size_t Index;
};

class GalleryMainMenu : public KVF_MainMenu {
public:
    GalleryMainMenu() : KVF_MainMenu(nullptr) {}
    void BuildSubmenus(KVF_MenuElement *root) override {
        auto *file = new KVF_SubmenuParentMenuElement("&File");
        auto *sections = new KVF_SeparatedGroupMenuElement;
        sections->Add(GroupOf({NextPageItem(), PreviousPageItem()}), KVF_MenuElement::AddPosition_LastChild);
        sections->Add(
            GroupOf({new KVF_StandardTextMenuElement("&Print...\tCtrl+P", new KVF_PrintCommandMessage(true),
                                                     new KVF_PrintCommandUpdateMessage)}),
            KVF_MenuElement::AddPosition_LastChild);
        sections->Add(GroupOf({ExitItem()}), KVF_MenuElement::AddPosition_LastChild);
        file->Add(sections, KVF_MenuElement::AddPosition_LastChild);
        root->Add(file, KVF_MenuElement::AddPosition_LastChild);

        auto *pages = new KVF_SubmenuParentMenuElement("&Pages");
        const std::vector<GalleryPage> all = GalleryPages();
        for (size_t i = 0; i < all.size(); ++i)
            pages->Add(new PageItem(all[i].Name, i), KVF_MenuElement::AddPosition_LastChild);
        root->Add(pages, KVF_MenuElement::AddPosition_LastChild);

        // The application main menu's skeleton builds into any element; the gallery's tree owns
        // what it builds.
        auto *standard = new KVF_SubmenuParentMenuElement("&Standard");
        KVF_PLUGIN_AppMainMenu(nullptr).BuildSubmenus(standard);
        root->Add(standard, KVF_MenuElement::AddPosition_LastChild);

        // The developers' tools, as every framework program's Help menu carries them.
        auto *help = new KVF_SubmenuParentMenuElement("&Help");
        auto *debug = new KVF_SubmenuParentMenuElement("Debug");
        auto *debugEntries = new KVF_GroupMenuElement;
        KVF_AddDebugMenuElements(debugEntries);
        debug->Add(debugEntries, KVF_MenuElement::AddPosition_LastChild);
        help->Add(debug, KVF_MenuElement::AddPosition_LastChild);
        root->Add(help, KVF_MenuElement::AddPosition_LastChild);
    }
};

GalleryMainMenu *TheMainMenu = nullptr;

// The gallery owns its main menu as a program's main-menu plug-in does: built early, kept in step
// with its tree at every idle pass while the main window lives.
void MenuStages(KV_InitializationService::StageType stage) {
    using IS = KV_InitializationService;
    switch (stage) {
    case IS::Stage_InitializeTranslationUnit:
        TheMainMenu = new GalleryMainMenu;
        TheMainMenu->Init_Build();
        break;
    case IS::Stage_InitializeGlobal:
        TheMainMenu->SetAssociatedWindow(KVF_ApplicationInstance->GetMainWindow());
        KVF_ActionQueue::QueueRepeatingAction(
            KVF_ActionQueueCallback(static_cast<KVF_MainMenu *>(TheMainMenu),
                                    &KVF_MainMenu::UpdateShadowMenuIfNecessary),
            TheMainMenu);
        break;
    case IS::Stage_InitializeMainWindow:
        TheMainMenu->Attach();
        break;
    case IS::Stage_DeinitializeMainWindow:
        KVF_ActionQueue::RemoveAllActions(TheMainMenu);
        break;
    case IS::Stage_DeinitializeDefinition:
        delete TheMainMenu;
        TheMainMenu = nullptr;
        break;
    default:
        break;
    }
}

// Holds the pages and adds the page moves and Exit to the context menu of whatever lies under
// the mouse, unless a glyph of the page took the request.
class ContextMenuGlyph : public KVF_NullContainerGlyph {
public:
    explicit ContextMenuGlyph(KVF_Glyph *client) : KVF_NullContainerGlyph(client) {}
    void HandleGenericMessage(KVF_GenericMessage &m, bool secondTry) override {
        auto *menu = dynamic_cast<KVF_ContextSensitiveMenuMessage *>(&m);
        if (!menu || !secondTry || m.IsHandled())
            return;
        using MS = KVF_ContextSensitiveMenuMessage;
        menu->AddElement(NextPageItem(), MS::MenuSection_Leading, MS::SectionLocation_End);
        menu->AddElement(PreviousPageItem(), MS::MenuSection_Leading, MS::SectionLocation_End);
        menu->AddElement(ExitItem(), MS::MenuSection_Trailing, MS::SectionLocation_End);
    }
};

} // namespace

void GalleryMenus_RegisterStages() {
    KV_InitializationService::Register(&MenuStages);
}

KVF_Glyph *GalleryMenus_AddContextMenu(KVF_Glyph *pageHolder) {
    return new ContextMenuGlyph(pageHolder);
}

void GalleryMenus_OpenMenuForPicture() {
    W32SI_PressKey(VK_MENU, TRUE);
    W32SI_TypeKey('F');
    W32SI_PressKey(VK_MENU, FALSE);
}

void GalleryMenus_CloseMenuForPicture() {
    W32SI_TypeKey(VK_ESCAPE); // the drop-down
    W32SI_TypeKey(VK_ESCAPE); // the bar
}

void GalleryMenus_OpenStandardEditMenuForPicture() {
    W32SI_PressKey(VK_MENU, TRUE);
    W32SI_TypeKey('S');
    W32SI_PressKey(VK_MENU, FALSE);
    W32SI_TypeKey('E');
}

void GalleryMenus_CloseStandardEditMenuForPicture() {
    W32SI_TypeKey(VK_ESCAPE); // the Edit submenu
    GalleryMenus_CloseMenuForPicture();
}
