// The list pane's type selector and its hot key on the headless display: Alt+T puts the focus on
// the selector, and pressed again while the selector has the focus it leaves the list type as it
// was (an Alt+letter is a hot key, never a typed character that the selector's type-ahead takes).
#include "DravikPageTestSupport.h"

#include "Dravik_IdSelectionGlyph.h"
#include "Dravik_Subsystem_ListPane.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

Dravik_IdSelectionGlyph *Selector() {
    Dravik_ListPaneGlyph *pane = Dravik_Subsystem_ListPane_GetListPaneGlyph();
    return pane ? pane->GetTypeSelector() : nullptr;
}

// True when every glyph above the selector has its child towards the selector as focus child.
bool SelectorHasFocus() {
    KVF_Glyph *child = Selector();
    if (!child)
        return false;
    for (KVF_Glyph *parent = child->GetParent(); parent; child = parent, parent = parent->GetParent())
        if (parent->GetFocusChild() != child)
            return false;
    return true;
}

void PressAltT() {
    W32SI_PressKey(VK_MENU, TRUE);
    W32SI_TypeKey('T');
    W32SI_PressKey(VK_MENU, FALSE);
    KeepGoing();
}

KV_UID &TypeBefore() {
    static KV_UID id;
    return id;
}

} // namespace

TEST(ListPaneTypeSelector, AltTFocusesItAndNeverTypesIntoIt) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunEditor(nullptr, Dravik_ViewId(),
                          {PressAltT, Idle(),
                           [] {
                               Note(SelectorHasFocus() ? "focused" : "not focused");
                               TypeBefore() = Selector()->GetValue();
                               PressAltT();
                           },
                           Idle(),
                           [] {
                               Note(SelectorHasFocus() ? "focused" : "not focused");
                               Note(Selector()->GetValue() == TypeBefore() ? "type kept" : "type changed");
                               KeepGoing();
                           }}),
                ::testing::ExitedWithCode(0), "focused;focused;type kept;");
}
