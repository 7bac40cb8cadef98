// The simple document dialog in a program on the headless display: its buttons with and without
// flag bit 0, the natural width a screen fraction gives, and Print Preview opening the preview on
// the same document and returning to the dialog. The dialog is left in the build's demo folder as
// "simple-document-dialog.png".

#include "KVFOxKVFTestSupport.h"
#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVFOxKVF_PrintPreviewPageDisplayGlyph.h"
#include "KVFOxKVF_SimpleDocumentDialogBox.h"
#include "SondrelDemoShot.h"

#include "../../KVF/tests/KVFControlTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"

#include <gtest/gtest.h>

#include <memory>

#include "KV_StringSubroutines.h"

namespace {

using namespace kvfoxkvf_test;

// Walks the tree depth first and adds a glyph before its children, so matches come out in tree
// order. The dynamic_cast also accepts classes derived from T. The glyph passed in must not be
// null, since its children are asked for at once.
template <class T> void Collect(KVF_Glyph *g, std::vector<T *> &found) {
    if (auto *t = dynamic_cast<T *>(g))
        found.push_back(t);
    for (KVF_Glyph *c = g->GetFirstChild(); c; c = g->GetNextChild(c))
        Collect(c, found);
}

// Looks only in the window that has the focus, so the same call answers for whichever dialog is in
// front at that step; with no focus window the result is empty.
template <class T> std::vector<T *> InFocusWindow() {
    std::vector<T *> found;
    if (KVF_Window *w = KVF_Window::GetFocusWindow())
        Collect(static_cast<KVF_Glyph *>(w->GetTopLevelGlyph()), found);
    return found;
}

// The size glyph around the document display, when there is one.
KVF_DesiredSizeModificationGlyph *DisplaySizer() {
    // Only the first child is examined, so size glyphs around anything else in the dialog are
    // passed over.
    for (KVF_DesiredSizeModificationGlyph *g : InFocusWindow<KVF_DesiredSizeModificationGlyph>())
        if (dynamic_cast<KVFOxKVF_DocumentDisplayGlyph *>(g->GetFirstChild()))
            return g;
    return nullptr;
}

// Joins the button texts in tree order, blanks stripped at both ends but ampersands kept, as in
// "&Print | Print Previe&w".
std::string ButtonTexts() {
    std::string texts;
    for (KVF_StandardTextButtonGlyph *b : InFocusWindow<KVF_StandardTextButtonGlyph>())
        texts +=
            (texts.empty() ? "" : " | ") +
            Str(KV_StringSubs::StripWhiteSpace(b->GetText(), Strip_Both, KV_StringSubs::StripModeType(0)));
    return texts;
}

TEST(KVFOxKVF_SimpleDocumentDialogBox, ButtonsWidthAndThePreviewOnTheSameDocument) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::string> notes;
    auto note = [&](std::string s) {
        notes.push_back(std::move(s));
        KeepGoing();
    };
    // Each dialog runs as a program's command, in a loop of its own.
    auto open = [](uint32_t flags, double fraction) {
        // Captured by value, because the step runs after open has returned.
        return [flags, fraction] {
            // Run does not return until the dialog closes, so it is queued: this step can end and
            // the later ones act on the open dialog.
            KVF_ActionQueue::QueueOnetimeAction(KV_Functor<void>([flags, fraction] {
                KVFOxKVF_SimpleDocumentDialogBox dialog(ReportFixtureDocument(), flags);
                // The second dialog passes -1.0, which leaves the width unset, and is then
                // expected to have no size glyph.
                if (fraction > 0)
                    dialog.SetDesiredWidthAsFractionOfScreenWidth(fraction);
                dialog.Run();
            }));
            KeepGoing();
        };
    };
    auto shown = [] { return InFocusWindow<KVFOxKVF_DocumentDisplayGlyph>().empty() ? "closed" : "open"; };
    auto pressButton = [](const char *text) {
        return [text] {
            // Matches part of the text, ampersand included, and clicks the first hit. Without a
            // match the script still continues, and the wrong notes show the failure.
            for (KVF_StandardTextButtonGlyph *b : InFocusWindow<KVF_StandardTextButtonGlyph>())
                if (Str(b->GetText()).find(text) != std::string::npos) {
                    // The click takes screen coordinates, so the button's centre is converted
                    // first.
                    const KVF_Point p = b->GlyphToScreen(Centre(b->GetBorderRect()));
                    W32SI_Click(p.x, p.y, VK_LBUTTON);
                    return;
                }
            KeepGoing();
        };
    };
    RunProgramHere(
        [] { return new FixedGlyph(KVF_Point(200, 100)); },
        {
            open(0, 0.5),
            [&] {
                W32SI_SaveScreenPng(sondrel_test::DemoShot("simple-document-dialog.png").c_str(), nullptr);
                KVF_DesiredSizeModificationGlyph *sized = DisplaySizer();
                note(ButtonTexts() + " | width " +
                     (sized ? std::to_string(sized->GetDesiredSize().Natural.x) : "none"));
            },
            pressButton("Print Previe&w"),
            [&] {
                // The preview now has the focus; its 13 pages are those of the report fixture.
                const auto previews = InFocusWindow<KVFOxKVF_PrintPreviewPageDisplayGlyph>();
                note(previews.empty() ? "no preview" : std::to_string(previews[0]->GetNumPages()) + " pages");
            },
            [] { W32SI_TypeKey(VK_ESCAPE); },
            [&] { note(InFocusWindow<KVFOxKVF_DocumentDisplayGlyph>().empty() ? "elsewhere" : "back"); },
            pressButton("&OK"),
            [&] { note(shown()); },
            open(KVFOxKVF_SimpleDocumentDialogBox::Flag_OKButtonOnly, -1.0),
            [&] { note(ButtonTexts() + (DisplaySizer() ? " | sized" : " | own size")); },
            [] { W32SI_TypeKey(VK_RETURN); },
            [&] { note(shown()); },
        });
    // One entry for each note, in step order. Half of the 1920-pixel screen gives the width 960.
    const std::vector<std::string> expected = {
        "&Print | Print Previe&w | &Export | &OK | width 960",
        "13 pages",
        "back",
        "closed",
        "&OK | own size",
        "closed",
    };
    EXPECT_EQ(notes, expected);
}

} // namespace
