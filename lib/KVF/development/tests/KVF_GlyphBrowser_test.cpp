// The glyph browser: how a glyph stands on the focus path (a dialog-like column with a focused
// text edit and a sibling button, and a focus child under a branch off the path), and in a whole
// program the browser opened with no glyph on the main window's tree: one closed root, children
// made in child order when it is opened, and the selected glyph's description under
// "Properties of ", replaced by the next selection, a keyboard selection 200 ms after the key.

#include "KVF_GlyphBrowser.h"

#include "KVFDialogTestSupport.h"
#include "KVF_Application.h"
#include "KVF_ChangeableClientNullContainerGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_WindowBorderGlyph.h"
#include "KV_StringStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using E = GlyphList_ListElement;

// root: dialog column (focus child) holding a text edit (focus child) and a button; beside it a
// second column, not the root's focus child, whose own focus child is a label.
struct FocusTree {
    FocusTree() {
        EnsureFrameworkInitialized();
        dialog = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        edit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        button = new KVF_StandardTextButtonGlyph("OK");
        dialog->AddToEnd(edit);
        dialog->AddToEnd(button);
        other = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        label = new KVF_StoredLabelGlyph("label");
        other->AddToEnd(label);
        other->SetFocusChild(label);
        root.AddChild(dialog);
        root.AddChild(other);
        edit->PutOnFocusPath();
    }
    ~FocusTree() { root.DeleteChildren(); }

    FocusRoot root;
    KVF_ColumnGlyph *dialog, *other;
    KVF_TextEditGlyph *edit;
    KVF_StandardTextButtonGlyph *button;
    KVF_StoredLabelGlyph *label;
};

TEST(KVF_GlyphBrowser, FocusStandingOfEachGlyph) {
    FocusTree t;
    struct Case {
        const char *Name;
        KVF_Glyph *Glyph;
        E::FocusStandingType Standing;
    };
    const Case cases[] = {
        {"root", &t.root, E::FocusStanding_OnFocusPath},
        {"dialog column", t.dialog, E::FocusStanding_OnFocusPath},
        {"focused edit", t.edit, E::FocusStanding_OnFocusPath},
        {"sibling button", t.button, E::FocusStanding_NotFocusChild},
        {"column off the path", t.other, E::FocusStanding_NotFocusChild},
        {"focus child off the path", t.label, E::FocusStanding_FocusChild},
    };
    for (const Case &c : cases)
        EXPECT_EQ(E::GetFocusStanding(c.Glyph), c.Standing) << c.Name;

    // Each standing has its own picture, 12 pixels square.
    const E onPath(t.edit), focusChild(t.label), notFocusChild(t.button);
    const KVR_Bitmap a = onPath.GetBitmap(nullptr), b = focusChild.GetBitmap(nullptr),
                     c = notFocusChild.GetBitmap(nullptr);
    EXPECT_EQ(a.GetSize(), KV_Point<int32_t>(12, 12));
    EXPECT_NE(a.GetBitmapHandle(), b.GetBitmapHandle());
    EXPECT_NE(b.GetBitmapHandle(), c.GetBitmapHandle());
    EXPECT_NE(a.GetBitmapHandle(), c.GetBitmapHandle());
}

TEST(KVF_GlyphBrowser, ElementsFollowTheGlyphTree) {
    FocusTree t;
    E dialog(t.dialog), button(t.button);
    EXPECT_TRUE(dialog.HasChildren());
    EXPECT_FALSE(button.HasChildren());
    KV_StringStream expected;
    expected << t.button->GetDebuggingName() << " " << static_cast<const void *>(t.button);
    EXPECT_EQ(Str(button.GetText()), Str(expected));
}

// The browser's parts, found in its tree.
GlyphBrowserManagerGlyph *FindManager(KVF_Glyph *glyph) {
    if (auto *m = dynamic_cast<GlyphBrowserManagerGlyph *>(glyph))
        return m;
    for (KVF_Glyph *c = glyph->GetFirstChild(); c; c = glyph->GetNextChild(c))
        if (GlyphBrowserManagerGlyph *m = FindManager(c))
            return m;
    return nullptr;
}

std::string Description(KVF_Glyph *glyph) {
    KV_StringStream d;
    glyph->WriteDebugDescription(d);
    return Str(d);
}

TEST(KVF_GlyphBrowser, BrowsesTheMainWindowTree) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<std::string> seen;
    static GlyphBrowserManagerGlyph *manager = nullptr;
    static KVF_Glyph *mainTop = nullptr;
    static std::string childOrder, expectedOrder, label, property, expectedProperty, delayed;
    const auto shown = [] {
        KVF_Glyph *client = manager->GetPropertyContainer()->GetClient();
        auto *edit = dynamic_cast<KVF_TextEditGlyph *>(client);
        return edit ? Str(edit->GetText()) : std::string("none");
    };
    RunProgramHere(
        [] { return new PlacingRecorder; },
        {
            [] {
                mainTop = KVF_ApplicationInstance->GetTopLevelGlyph();
                RunLater([] { KVF_Debug_ActivateGlyphBrowser(nullptr); });
            },
            [] {
                KVF_DialogBox *d = FrontDialog();
                manager = d ? FindManager(d->GetWindowBorderGlyph()) : nullptr;
                KVF_ListGlyph *list = manager->GetGlyphList();
                auto *root = dynamic_cast<E *>(list->GetFirst());
                seen.push_back(std::string(root && root->GetGlyph() == mainTop ? "main top" : "other") +
                               (root && root->IsClosed() ? " closed" : " open") +
                               (root && !root->GetNextSibling() ? " alone" : " with others"));
                seen.push_back(Str(manager->GetPropertyLabel()->GetLabelText()));
                list->Open(root);
                for (KVF_ListGlyphElement *e = root->GetFirstChild(); e; e = e->GetNextSibling())
                    childOrder +=
                        std::to_string(reinterpret_cast<uintptr_t>(static_cast<E *>(e)->GetGlyph())) + " ";
                for (KVF_Glyph *g = mainTop->GetFirstChild(); g; g = mainTop->GetNextChild(g))
                    expectedOrder += std::to_string(reinterpret_cast<uintptr_t>(g)) + " ";
                // A selection by the program's hand, as a user's click would make it.
                list->SimulateUserChoosingElement(root, true);
                label = Str(manager->GetPropertyLabel()->GetLabelText()) + "|" + Str(root->GetText());
                KeepGoing();
            },
            [shown] {
                KVF_ListGlyph *list = manager->GetGlyphList();
                auto *child = static_cast<E *>(list->GetFirst()->GetFirstChild());
                list->SimulateUserChoosingElement(child, true);
                property = shown();
                expectedProperty = Description(child->GetGlyph());
                seen.push_back(Str(manager->GetPropertyLabel()->GetLabelText()) ==
                                       "Properties of " + Str(child->GetText())
                                   ? "second label"
                                   : "label " + Str(manager->GetPropertyLabel()->GetLabelText()));
                // Back to the root by the keyboard: the list notifies 200 ms after the key.
                list->PutOnFocusPath();
                W32SI_TypeKey(VK_UP);
                KeepGoing();
            },
            [shown] {
                delayed = shown() == property ? "unchanged" : "changed";
                LetTimePass(250);
            },
            [shown] {
                delayed += shown() == Description(mainTop) ? " then the root's" : " then other";
                TypeKeyAndGoOn(VK_RETURN);
            },
        });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "main top closed alone");
    EXPECT_EQ(seen[1], "KVF_Glyph Properties");
    EXPECT_EQ(seen[2], "second label");
    EXPECT_FALSE(expectedOrder.empty());
    EXPECT_EQ(childOrder, expectedOrder);
    EXPECT_EQ(label.substr(0, label.find('|')), "Properties of " + label.substr(label.find('|') + 1));
    EXPECT_EQ(property, expectedProperty);
    EXPECT_EQ(delayed, "unchanged then the root's");
}

} // namespace
