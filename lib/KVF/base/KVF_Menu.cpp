#include "KVF_Menu.h"

#include "KVF_ActionQueue.h"
#include "KVF_Application.h"
#include "KVF_MessageRouter.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVLOW_WINUSER.h"
#include "KV_Assert.h"
#include "KV_InitializationService.h"
#include "KV_MD4.h"
#include "KV_StackTrace.h"
#include "KV_TextStreamFormatter.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_Menu";

// The last shortcut menu shown: its tree stays alive until the next one, because the chosen
// command arrives as a posted message after the pop-up has closed.
KVF_RootGroupMenuElement *LastShortcutMenuRun = nullptr;
HMENU hLastShortcutMenuRunShadowMenu = nullptr;
// In the mode that ignores the click dismissing a shortcut menu, the glyph that holds the mouse
// meanwhile; it belongs to no window and does nothing with what it gets.
KVF_Glyph *IgnoreClicksOutsidePopupMenu_NullMouseCaptureTarget = nullptr;

void DeleteLastShortcutMenu() {
    delete LastShortcutMenuRun;
    LastShortcutMenuRun = nullptr;
    if (hLastShortcutMenuRunShadowMenu)
        KVLOW_WINUSER::DestroyMenu(hLastShortcutMenuRunShadowMenu);
    hLastShortcutMenuRunShadowMenu = nullptr;
}

void ReleaseNullMouseCapture() {
    KVF_Glyph *target = IgnoreClicksOutsidePopupMenu_NullMouseCaptureTarget;
    if (target && KVF_Window::GetMouseCapturer() == target)
        KVF_Window::ReleaseMouse();
}

void QueueNullMouseCaptureRelease() {
    KV_TRACE("QueueNullMouseCaptureRelease");
    KV_TRACE_NOTE("KVF_RunShortcutMenu", "queuing action to release mouse");
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback(&ReleaseNullMouseCapture), nullptr,
                                        KVF_ActionQueue::AddLocation_Front);
}

void StageCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_DeinitializeTranslationUnit)
        DeleteLastShortcutMenu();
}

const bool Registered = (KV_InitializationService::Register(&StageCallback), true);
} // namespace

// --- menu bars ----------------------------------------------------------------------------------

KVF_Menu::~KVF_Menu() {
    delete Root;
}

void KVF_Menu::BuildMenu() {
    delete Root;
    Root = new KVF_RootGroupMenuElement();
    BuildSubmenus(Root);
}

HMENU KVF_Menu::CreateNewShadowMenu() {
    HMENU bar = KVLOW_WINUSER::CreateMenu();
    if (Root)
        Root->CreateAndAppendShadowElement(bar);
    return bar;
}

void KVF_Menu::Dump(KV_TextStreamFormatter &f) {
    if (Root)
        Root->Dump(f, KV_String());
    else
        f << nl << nl << nl << nl << "Dump of empty menu" << nl;
}

void KVF_Menu::GenerateHash(KVF_MenuElement *element, KV_Hasher &hasher) {
    element->UpdateHash(hasher);
    for (KVF_MenuElement *c = element->GetFirstChild(); c; c = c->GetNextSibling())
        GenerateHash(c, hasher);
}

KV_UID KVF_Menu::ComputeTreeHash(KVF_MenuElement *root) {
    KV_Hasher hasher;
    if (root)
        GenerateHash(root, hasher);
    return hasher.GetHash();
}

void KVF_MainMenu::Init_Build() {
    BuildMenu();
}

void KVF_MainMenu::Attach() {
    KV_AssertText(AssociatedWindow, "AssociatedWindow", SourceFile);
    if (!AssociatedWindow)
        return;
    HWND window = AssociatedWindow->GetWindowHandle();
    if (HMENU old = KVLOW_WINUSER::GetMenu(window))
        KVLOW_WINUSER::DestroyMenu(old);
    KVLOW_WINUSER::SetMenu(window, CreateNewShadowMenu());
    ShadowMenuHash = ComputeTreeHash(GetRootElement());
}

void KVF_MainMenu::UpdateShadowMenuIfNecessary() {
    if (ComputeTreeHash(GetRootElement()) != ShadowMenuHash)
        Attach();
}

// --- shortcut menus -----------------------------------------------------------------------------

void KVF_RunShortcutMenu(KVF_ShortcutParentMenuElement *element) {
    KVF_Window *mainWindow = KVF_ApplicationInstance ? KVF_ApplicationInstance->GetMainWindow() : nullptr;
    KV_AssertText(mainWindow, "MainWindow", SourceFile);
    if (!mainWindow) {
        delete element;
        return;
    }
    KVF_Window *focus = KVF_Window::GetFocusWindow();
    KVF_Glyph *dispatchGlyph = (focus ? focus : mainWindow)->GetTopLevelGlyph();

    DeleteLastShortcutMenu();
    LastShortcutMenuRun = new KVF_RootGroupMenuElement(dispatchGlyph);
    LastShortcutMenuRun->Add(element, KVF_MenuElement::AddPosition_LastChild);
    hLastShortcutMenuRunShadowMenu = element->CreateShadowElement();
    if (!hLastShortcutMenuRunShadowMenu)
        return;

    KVF_Glyph *nullTarget = IgnoreClicksOutsidePopupMenu_NullMouseCaptureTarget;
    if (nullTarget && KVF_Window::GetMouseCapturer() != nullTarget) {
        KV_TRACE("KVF_RunShortcutMenu");
        KV_TRACE_NOTE("KVF_RunShortcutMenu", "captureing mouse");
        KVF_Window::CaptureMouse(nullTarget);
    }
    POINT cursor{};
    KVLOW_WINUSER::GetCursorPos(&cursor);
    try {
        // The chosen item's command is posted to the main window and routed from there.
        KVLOW_WINUSER::TrackPopupMenu(hLastShortcutMenuRunShadowMenu, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0,
                                      mainWindow->GetWindowHandle(), nullptr);
    } catch (...) {
        if (nullTarget)
            QueueNullMouseCaptureRelease();
        throw;
    }
    if (nullTarget)
        QueueNullMouseCaptureRelease();
}

void KVF_RunShortcutMenu_SetIgnoreClicksOutsidePopupMenuMode() {
    if (!IgnoreClicksOutsidePopupMenu_NullMouseCaptureTarget)
        IgnoreClicksOutsidePopupMenu_NullMouseCaptureTarget = new KVF_Glyph();
}

// --- context menus ------------------------------------------------------------------------------

KVF_MessageRouter *KVF_ContextSensitiveMenuMessage::GetRouter() {
    return &KVF_MouseMessageRouterInstance;
}

KVF_MenuElement *KVF_ContextSensitiveMenuMessage::GetSection(MenuSectionType section) {
    ElementsAdded = true;
    return Menu.GetSection(section);
}

void KVF_ContextSensitiveMenuMessage::AddElement(KVF_MenuElement *element, MenuSectionType section,
                                                 SectionLocationType location) {
    ElementsAdded = true;
    Menu.AddElement(element, section, location);
}

KVF_ContextSensitiveMenu::KVF_ContextSensitiveMenu()
    : Sections(KVF_ContextSensitiveMenuMessage::MenuSection_NumMenuSections) {
    KVF_MenuElement *whole = new KVF_SeparatedGroupMenuElement();
    Add(whole, AddPosition_FirstChild);
    Sections[KVF_ContextSensitiveMenuMessage::MenuSection_Whole] = whole;
    for (int32_t s = KVF_ContextSensitiveMenuMessage::MenuSection_Leading;
         s < KVF_ContextSensitiveMenuMessage::MenuSection_NumMenuSections; ++s) {
        Sections[s] = new KVF_GroupMenuElement();
        whole->Add(Sections[s], AddPosition_LastChild);
    }
}

KVF_MenuElement *
KVF_ContextSensitiveMenu::GetSection(KVF_ContextSensitiveMenuMessage::MenuSectionType section) {
    const bool inRange =
        section >= 0 && section < KVF_ContextSensitiveMenuMessage::MenuSection_NumMenuSections;
    KV_AssertText(inRange, "MenuSection < KVF_ContextSensitiveMenuMessage::MenuSection_NumMenuSections",
                  SourceFile);
    if (!inRange)
        return nullptr;
    KV_AssertText(Sections[section], "Sections [MenuSection]", SourceFile);
    return Sections[section];
}

void KVF_ContextSensitiveMenu::AddElement(KVF_MenuElement *element,
                                          KVF_ContextSensitiveMenuMessage::MenuSectionType section,
                                          KVF_ContextSensitiveMenuMessage::SectionLocationType location) {
    KV_AssertText(element, "NewElement", SourceFile);
    KVF_MenuElement *target = GetSection(section);
    if (!element || !target)
        return;
    if (location < KVF_ContextSensitiveMenuMessage::SectionLocation_Beginning ||
        location > KVF_ContextSensitiveMenuMessage::SectionLocation_AfterSection) {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    // The four locations are the four add positions, in the same order.
    target->Add(element, static_cast<KVF_MenuElement::AddPositionType>(location));
}

void KVF_ContextSensitiveMenu_HandleRequest(KVF_Glyph *glyph) {
    auto *menu = new KVF_ContextSensitiveMenu();
    KVF_ContextSensitiveMenuMessage message(*menu);
    try {
        glyph->Dispatch(message);
    } catch (...) {
        delete menu;
        throw;
    }
    if (message.GetElementsAdded())
        KVF_RunShortcutMenu(menu);
    else
        delete menu;
}
