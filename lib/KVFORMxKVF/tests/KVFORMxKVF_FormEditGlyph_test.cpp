// The form editor driven as a user drives it, by keys and clicks on the headless display: Alt+T,
// Alt+H and Alt+V add cells under the selected organizer and select them; Alt+arrows move the
// selected cell within the rules (a content cell holds nothing, the root never moves); Delete asks
// once and removes the subtree; a click on a cell of the sample selects it and outlines it, a
// double click opens the cell dialog for it; a click the sample cannot name changes nothing.

#include <gtest/gtest.h>

#include "KVFORMxKVFEditorTestSupport.h"
#include "KVFORMxKVF_FormElementEditDialogBox.h"
#include "KVF_AdjustablePaneGlyph.h"
#include "KVF_ToolbarGlyph.h"
#include "KV_AccumulatingIterator.h"

#include <string>
#include <unistd.h>
#include <vector>

using namespace kvformxkvf_test;

namespace {

std::vector<std::string> &Log() {
    static std::vector<std::string> log;
    return log;
}

// Notes what the test looks at, and lets the program go on.
std::function<void()> NoteThat(std::function<std::string()> what) {
    return [what] {
        Log().push_back(what());
        KeepGoing();
    };
}

std::function<void()> Do(std::function<void()> action) {
    return [action] { action(); };
}

std::string TreeAndSelection() {
    return Tree() + " @" + Selected();
}

// The enabled states of the toolbar's buttons, in toolbar order, as 0 and 1.
std::string ToolbarStates() {
    std::string states;
    std::function<void(KVF_Glyph *)> walk = [&](KVF_Glyph *g) {
        if (auto *b = dynamic_cast<KVF_StandardButtonGlyph *>(g))
            if (!b->GetTooltipMessageText().IsEmpty() && !IsIndirectParentOf(Editor()->GetSampleGlyph(), g))
                states += b->IsEnabled() ? "1" : "0";
        for (KVF_Glyph *c = g->GetFirstChild(); c; c = g->GetNextChild(c))
            walk(c);
    };
    walk(Editor());
    return states;
}

} // namespace

TEST(KVFORMxKVF_FormEditGlyph, AltKeysAddCellsUnderTheSelectedOrganizer) {
    RUN_IN_A_FRESH_PROCESS();
    Log().clear();
    const int32_t code = RunProgramHere(
        [] { return NewEditor(KVFORM_Form("X")); },
        {
            NoteThat(TreeAndSelection),
            Do([] { AltKey('V'); }),
            NoteThat(TreeAndSelection),
            Do([] { AltKey('T'); }),
            NoteThat(TreeAndSelection),
            // A text cell holds nothing: the key is taken and changes nothing.
            Do([] { AltKey('H'); }),
            NoteThat(TreeAndSelection),
            Do([] { ClickListRow(Editor()->GetEditedRoot()); }),
            Do([] { AltKey('H'); }),
            NoteThat(TreeAndSelection),
            NoteThat([] {
                const KVFORM_FormElement *added = Editor()->GetSelectedFormElement();
                return "margins " + std::to_string(added->LeftMargin + added->RightMargin + added->TopMargin +
                                                   added->BottomMargin);
            }),
            // The sample shows the tree being edited.
            NoteThat([] {
                return Editor()->GetSampleGlyph()->GetView()->GetTheForm() == Editor()->GetValue()
                           ? "sample current"
                           : "sample stale";
            }),
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "V[X] @V[X]",
                         "V[V[] X] @V[]",
                         "V[V[_] X] @_",
                         "V[V[_] X] @_",
                         "V[H[] V[_] X] @H[]",
                         "margins 0.000000",
                         "sample current",
                     }));
}

TEST(KVFORMxKVF_FormEditGlyph, AltArrowsMoveWithinTheRules) {
    RUN_IN_A_FRESH_PROCESS();
    Log().clear();
    const char *title = "{TITLE}";
    const int32_t code = RunProgramHere([] { return NewEditor(kvform_test::LegendForm()); },
                                        {
                                            Do([title] { ClickListRow(FindCell(title)); }),
                                            NoteThat(TreeAndSelection),
                                            // Out: into the next sibling, an organizer, as its first child.
                                            Do([] { AltKey(VK_RIGHT); }),
                                            NoteThat(TreeAndSelection),
                                            // The next sibling is now a text cell: nothing.
                                            Do([] { AltKey(VK_RIGHT); }),
                                            NoteThat(TreeAndSelection),
                                            // In: to just before its former parent.
                                            Do([] { AltKey(VK_LEFT); }),
                                            NoteThat(TreeAndSelection),
                                            // A child of the root cannot go further in.
                                            Do([] { AltKey(VK_LEFT); }),
                                            NoteThat(TreeAndSelection),
                                            Do([] { AltKey(VK_DOWN); }),
                                            NoteThat(TreeAndSelection),
                                            Do([] { AltKey(VK_UP); }),
                                            Do([] { AltKey(VK_UP); }),
                                            NoteThat(TreeAndSelection),
                                        });
    EXPECT_EQ(code, 0);
    const std::string row = "H[_ {LEVEL} dB and up _ < 65 & more]";
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "V[{TITLE} " + row + " Sondrel] @{TITLE}",
                         "V[H[{TITLE} _ {LEVEL} dB and up _ < 65 & more] Sondrel] @{TITLE}",
                         "V[H[{TITLE} _ {LEVEL} dB and up _ < 65 & more] Sondrel] @{TITLE}",
                         "V[{TITLE} " + row + " Sondrel] @{TITLE}",
                         "V[{TITLE} " + row + " Sondrel] @{TITLE}",
                         "V[" + row + " {TITLE} Sondrel] @{TITLE}",
                         "V[{TITLE} " + row + " Sondrel] @{TITLE}",
                     }));
}

// The toolbar button with the tooltip.
void ClickTool(const std::string &tooltip) {
    std::function<KVF_Glyph *(KVF_Glyph *)> find = [&](KVF_Glyph *g) -> KVF_Glyph * {
        if (auto *b = dynamic_cast<KVF_StandardButtonGlyph *>(g))
            if (Str(b->GetTooltipMessageText()) == tooltip)
                return b;
        for (KVF_Glyph *c = g->GetFirstChild(); c; c = g->GetNextChild(c))
            if (KVF_Glyph *found = find(c))
                return found;
        return nullptr;
    };
    KVF_Glyph *button = find(Editor());
    ASSERT_NE(button, nullptr) << tooltip;
    Click(button);
}

TEST(KVFORMxKVF_FormEditGlyph, TheToolbarFollowsTheSelectedCellAndSendsItsCommands) {
    RUN_IN_A_FRESH_PROCESS();
    Log().clear();
    const int32_t code = RunProgramHere(
        [] { return NewEditor(kvform_test::LegendForm()); },
        {
            // The idle pass that updates the toolbar comes before the next step.
            Do([] { LetTimePass(100); }),
            NoteThat(ToolbarStates),
            Do([] { ClickListRow(FindCell("{LEVEL} dB and up")); }),
            Do([] { LetTimePass(100); }),
            NoteThat(ToolbarStates),
            Do([] { ClickTool("Move Selected Cell Up  (Alt-Up Arrow Key)"); }),
            NoteThat(TreeAndSelection),
            Do([] { ClickListRow(FindCell("Sondrel")); }),
            Do([] { ClickTool("Move Selected Cell Out One Level  (Alt-Right Arrow Key)"); }),
            Do([] { LetTimePass(100); }),
            NoteThat(TreeAndSelection),
            Do([] { ClickListRow(Editor()->GetEditedRoot()); }),
            Do([] { LetTimePass(100); }),
            Do([] { ClickTool("Add Horizontal Organizer Cell  (Alt-H)"); }),
            NoteThat(TreeAndSelection),
            Do([] { ClickTool("Delete Selected Cell  (Delete)"); }),
            NoteThat([] { return FrontDialog() ? Str(FrontDialog()->GetTitle()) : "no question"; }),
            Do([] { TypeKeyAndGoOn(VK_RETURN); }),
            NoteThat(TreeAndSelection),
        });
    EXPECT_EQ(code, 0);
    // Edit; up, down, in, out; text, horizontal, vertical; delete.
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "1"
                         "0000"
                         "111"
                         "0",
                         "1"
                         "1110"
                         "000"
                         "1",
                         "V[{TITLE} H[{LEVEL} dB and up _ _ < 65 & more] Sondrel] @{LEVEL} dB and up",
                         "V[{TITLE} H[{LEVEL} dB and up _ _ < 65 & more] Sondrel] @Sondrel",
                         "V[H[] {TITLE} H[{LEVEL} dB and up _ _ < 65 & more] Sondrel] @H[]",
                         "Delete current cell?",
                         "V[{TITLE} H[{LEVEL} dB and up _ _ < 65 & more] Sondrel] @V[{TITLE} H[{LEVEL} dB "
                         "and up _ _ < 65 & more] Sondrel]",
                     }));
}

TEST(KVFORMxKVF_FormEditGlyph, DeleteAsksOnceAndRemovesTheSubtree) {
    RUN_IN_A_FRESH_PROCESS();
    Log().clear();
    const int32_t code = RunProgramHere(
        [] { return NewEditor(kvform_test::LegendForm()); },
        {
            Do([] { ClickListRow(FindCell("", 1)); }),
            NoteThat(Selected),
            Do([] { TypeKeyAndGoOn(VK_DELETE); }),
            NoteThat([] { return FrontDialog() ? Str(FrontDialog()->GetTitle()) : "no question"; }),
            Do([] { EXPECT_TRUE(ClickDialogButton("&No")); }),
            NoteThat(TreeAndSelection),
            Do([] { TypeKeyAndGoOn(VK_DELETE); }),
            // "&Yes" is the default answer.
            Do([] { TypeKeyAndGoOn(VK_RETURN); }),
            NoteThat([] { return FrontDialog() ? "asked again" : TreeAndSelection(); }),
            // The root cannot be deleted, and nothing is asked.
            Do([] { TypeKeyAndGoOn(VK_DELETE); }),
            NoteThat([] { return FrontDialog() ? "asked" : TreeAndSelection(); }),
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(
        Log(),
        (std::vector<std::string>{
            "H[_ {LEVEL} dB and up _ < 65 & more]",
            "Delete current cell?",
            "V[{TITLE} H[_ {LEVEL} dB and up _ < 65 & more] Sondrel] @H[_ {LEVEL} dB and up _ < 65 & more]",
            "V[{TITLE} Sondrel] @V[{TITLE} Sondrel]",
            "V[{TITLE} Sondrel] @V[{TITLE} Sondrel]",
        }));
}

TEST(KVFORMxKVF_FormEditGlyph, AClickInTheSampleSelectsTheCellADoubleClickEditsIt) {
    RUN_IN_A_FRESH_PROCESS();
    Log().clear();
    const int32_t code = RunProgramHere(
        [] { return NewEditor(kvform_test::LegendForm()); },
        {
            Do([] { ClickInSample(FindCell("< 65 & more")); }),
            Do([] { LetTimePass(100); }),
            NoteThat(Selected),
            NoteThat([] {
                const KV_String &id = Editor()->GetSampleGlyph()->GetView()->GetHighlightedElementId();
                return id == IdOf(FindCell("< 65 & more")) ? "highlighted" : "highlight is " + Str(id);
            }),
            // The outline is drawn on the window: yellow on the cell's top edge.
            NoteThat([] {
                const POINT top = SamplePoint(FindCell("< 65 & more"), 0.5, 1.0);
                POINT client = top;
                ScreenToClient(MainWindowHandle(), &client);
                return ClientPixel(client.x, client.y) == 0xFFFF00 ? "yellow" : "not yellow";
            }),
            // Beside the form, where the sample names no cell: the selection stays.
            Do([] {
                const KVF_Rectangle page = Editor()->GetSampleGlyph()->GetView()->GetPageRect();
                const KVF_Point p = Editor()->GetSampleGlyph()->GetView()->GlyphToScreen(
                    KVF_Point(page.x + page.width - 4, page.y + page.height - 4));
                W32SI_Click(p.x, p.y, VK_LBUTTON);
            }),
            NoteThat(Selected),
            Do([] { DoubleClickInSample(FindCell("Sondrel")); }),
            NoteThat([] {
                auto *dialog = dynamic_cast<FormElementEditDialogBox *>(FrontDialog());
                if (!dialog)
                    return std::string("no dialog");
                std::string pages;
                for (KVF_ListGlyphElement *e = dialog->GetPageList()->GetFirst(); e;
                     e = dialog->GetPageList()->GetNext(e, KVF_ListGlyph::Subset_All))
                    pages += " " + Str(static_cast<KVF_StringListGlyphElement *>(e)->GetText());
                return Str(dialog->GetTitle()) + ":" + pages + " for " + Selected();
            }),
            Do([] { TypeKeyAndGoOn(VK_ESCAPE); }),
            NoteThat([] { return FrontDialog() ? "still open" : TreeAndSelection(); }),
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{
                         "< 65 & more",
                         "highlighted",
                         "yellow",
                         "< 65 & more",
                         "Edit Form Cell: Text Size Style Margins Borders for Sondrel",
                         "V[{TITLE} H[_ {LEVEL} dB and up _ < 65 & more] Sondrel] @Sondrel",
                     }));
}

TEST(KVFORMxKVF_FormEditGlyph, ListTextsAreOneLineAndPicturesFollowTheCellKind) {
    KVFORM_FormElement cell;
    cell.ElementType = KVFORM_FormElement::ContentElement;
    cell.Content = "a\r\nb";
    FormElementListElement element(&cell, nullptr);
    EXPECT_EQ(Str(element.GetText()), "a b");
    EXPECT_EQ(element.GetId(), KV_PointerToUID(&cell));
    const KVR_Bitmap content = element.GetBitmap(nullptr);
    cell.ElementType = KVFORM_FormElement::OrganizerElement;
    EXPECT_EQ(Str(element.GetText()), "");
    cell.TileDirection = KVFORM_FormElement::TileHorizontally;
    const KVR_Bitmap horizontal = element.GetBitmap(nullptr);
    cell.TileDirection = KVFORM_FormElement::TileVertically;
    const KVR_Bitmap vertical = element.GetBitmap(nullptr);
    // Three pictures of 16 x 16 pixels, one for each kind, each loaded once.
    for (const KVR_Bitmap *b : {&content, &horizontal, &vertical})
        EXPECT_EQ(b->GetSize(), KV_Point<int32_t>(16, 16));
    EXPECT_FALSE(content == horizontal);
    EXPECT_FALSE(horizontal == vertical);
    EXPECT_FALSE(content == vertical);
    EXPECT_TRUE(element.GetBitmap(nullptr) == vertical);
}

// The sample's ids name cells only through the last refresh: an id of a deleted cell, or one made
// up with the prefix, names nothing, whatever address its text spells.
TEST(KVFORMxKVF_FormEditGlyph, OnlyIdsOfTheLastRefreshNameCells) {
    EnsureFrameworkInitialized();
    KVFORMxKVF_FormEditGlyph editor(KVFORMxKVF_FormEditConfiguration::GetDefaultInstance());
    Editor() = &editor;
    editor.SetValue(kvform_test::LegendForm());
    auto decode = [&](std::vector<KV_String> ids) {
        auto *reference = new KV_AccumulatingIteratorReference<KV_String>();
        for (const KV_String &id : ids)
            reference->GetVector().Append(id);
        return editor.DecodeFormElement(KV_ReadOnlyIterator<KV_String>(reference));
    };
    KVFORM_FormElement *footer = FindCell("Sondrel");
    const KV_String footerId = IdOf(footer);
    // The first id with the prefix decides; ids without it are passed over.
    EXPECT_EQ(decode({"caption", footerId, IdOf(FindCell("{TITLE}"))}), footer);
    EXPECT_EQ(decode({"caption"}), nullptr);
    EXPECT_EQ(decode({KV_String(KVFORMxKVF_FormEditGlyph::FormElementIdPrefix) + "deadbeef"}), nullptr);
    EXPECT_EQ(decode({KV_String(KVFORMxKVF_FormEditGlyph::FormElementIdPrefix) + "0"}), nullptr);
    // A new value: the old tree's ids are gone with its cells.
    editor.SetValue(KVFORM_Form("X"));
    EXPECT_EQ(decode({footerId}), nullptr);
    EXPECT_NE(decode({IdOf(FindCell("X"))}), nullptr);
    Editor() = nullptr;
}

// ---- Two runs ----

namespace {

// One run: notes the splitter position the editor starts with, then drags the splitter by the
// distance (none: leaves it).
[[noreturn]] void RunSplitterProgram(int drag) {
    static ProgramScript script;
    static int distance = 0;
    distance = drag;
    script.AtStage = &LoadOrSaveStore;
    script.AtStage4 = [](KVF_Application &app) { app.SetClient(NewEditor(KVFORM_Form("X"))); };
    script.Steps = {
        [] {
            Note("start=" + std::to_string(int(Editor()->GetPane()->GetPaneSplitterPosition() * 100 + 0.5)));
            KVF_HorizontalAdjustablePaneGlyph *pane = Editor()->GetPane();
            const KVF_Rectangle bar = pane->GlyphToScreen(pane->ComputeLayoutRects().Splitter);
            W32SI_MovePointer(bar.x + bar.width / 2, bar.y + bar.height / 2);
            W32SI_PressButton(VK_LBUTTON, TRUE);
        },
        [] {
            const KVF_Rectangle bar =
                Editor()->GetPane()->GlyphToScreen(Editor()->GetPane()->ComputeLayoutRects().Splitter);
            W32SI_MovePointer(bar.x + bar.width / 2 + distance, bar.y + bar.height / 2);
        },
        [] { W32SI_PressButton(VK_LBUTTON, FALSE); },
        [] {
            Note("dragged=" +
                 std::to_string(int(Editor()->GetPane()->GetPaneSplitterPosition() * 100 + 0.5)));
            CloseMainWindowFromTheCloseBox();
        }};
    RunProgram(script);
}

} // namespace

TEST(KVFORMxKVF_FormEditGlyphProgram, TheSplitterPositionSurvivesARestart) {
    RUN_IN_A_FRESH_PROCESS();
    kvform_test::TemporaryFolder folder;
    StoreFile() = folder.Path("configuration.xml");
    EXPECT_EXIT(RunSplitterProgram(-150), ::testing::ExitedWithCode(0), "start=50;dragged=([0-9]+);");
    // The second run starts where the first left the splitter, below the middle.
    EXPECT_EXIT(RunSplitterProgram(0), ::testing::ExitedWithCode(0),
                "start=(2|3|4)[0-9];dragged=(2|3|4)[0-9];");
}
