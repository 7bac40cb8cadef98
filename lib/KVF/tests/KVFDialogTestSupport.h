#pragma once
// What the query dialog tests share: a step that runs a modal dialog from the program's action
// queue (the next steps then run inside the dialog's loop), the dialog whose window has the
// focus, and the texts and row clicks of a string list such as an options dialog's page list.

#include "KVFControlTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_DevelopmentSupportText.h"
#include "KVF_DialogBox.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_MenuElement.h"
#include "KVF_Window.h"

#include <functional>
#include <string>
#include <vector>

// Queues work as a one-time action and lets the program go on; a modal dialog run by the work
// keeps the action running while the following steps drive it.
inline void RunLater(std::function<void()> work) {
    static std::vector<std::function<void()>> queued;
    queued.push_back(std::move(work));
    const size_t index = queued.size() - 1;
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([index] { queued[index](); }));
    KeepGoing();
}

// Every glyph of type T in the tree below root, root included, depth first.
template <class T> void FindAll(KVF_Glyph *root, std::vector<T *> &found) {
    if (auto *t = dynamic_cast<T *>(root))
        found.push_back(t);
    for (KVF_Glyph *c = root->GetFirstChild(); c; c = root->GetNextChild(c))
        FindAll(c, found);
}

inline KVF_DialogBox *FrontDialog() {
    KVF_Window *w = KVF_Window::GetFocusWindow();
    auto *top = w ? dynamic_cast<DialogBoxTopLevelGlyph *>(w->GetTopLevelGlyph()) : nullptr;
    return top ? top->GetDialogBox() : nullptr;
}

inline void TypeKeyAndGoOn(UINT vk) {
    W32SI_TypeKey(vk);
    KeepGoing();
}

// The texts of a string list's elements in order; none without a list.
inline std::vector<std::string> ListTexts(KVF_ListGlyph *list) {
    std::vector<std::string> texts;
    for (KVF_ListGlyphElement *e = list ? list->GetFirst() : nullptr; e;
         e = list->GetNext(e, KVF_ListGlyph::Subset_All))
        texts.push_back(Str(static_cast<KVF_StringListGlyphElement *>(e)->GetText()));
    return texts;
}

// The element of a string list with the text, or null.
inline KVF_ListGlyphElement *FindListElement(KVF_ListGlyph *list, const std::string &text) {
    for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, KVF_ListGlyph::Subset_All))
        if (Str(static_cast<KVF_StringListGlyphElement *>(e)->GetText()) == text)
            return e;
    return nullptr;
}

// A click in the middle of the element's row, counted from the list's top visible row; none
// without an element.
inline void ClickListElement(KVF_ListGlyph *list, KVF_ListGlyphElement *e) {
    if (!e)
        return;
    const long row = list->ComputeIndex(e, KVF_ListGlyph::Subset_Visible) - list->GetTopVisibleIndex();
    const KVF_Rectangle area = list->GlyphToScreen(list->GetListArea());
    W32SI_Click(area.x + 4, area.y + int(row * list->GetElementHeight() + list->GetElementHeight() / 2),
                VK_LBUTTON);
}

// The texts of a menu element's items in order, each followed by ";", a submenu as
// "Name[...]" and a separator as "-;"; groups are flattened.
inline std::string MenuTexts(const KVF_MenuElement *element) {
    std::string text;
    for (KVF_MenuElement *child = element->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (auto *item = dynamic_cast<KVF_StandardTextMenuElement *>(child))
            text += Str(item->GetText()) + ";";
        else if (auto *submenu = dynamic_cast<KVF_SubmenuParentMenuElement *>(child))
            text += Str(submenu->GetText()) + "[" + MenuTexts(child) + "]";
        else if (dynamic_cast<KVF_SeparatorMenuElement *>(child))
            text += "-;";
        else
            text += MenuTexts(child);
    }
    return text;
}
