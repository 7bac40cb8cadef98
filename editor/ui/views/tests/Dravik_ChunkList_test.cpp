// The chunk list in a small window on the headless display, driven by injected clicks and keys:
// a case of five targets in three groups (one collapsed) sorted by long name. Shift and Ctrl
// build the multi-selection, the questions of the list pane are answered from it, marked rows
// read back in the selection colours, and a reload while marked and focused leaves no element
// behind for the keys and clicks that follow. A PNG of the marked list goes to the demo folder.

#include "../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikDialogTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkList.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SortingOptions.h"

#include "KVF_Metrics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

Dravik_ChunkListGlyph *List = nullptr;
std::vector<std::string> Notes;

void Record(const std::string &s) {
    Notes.push_back(s);
}

// A fresh current case with the targets, each (name, long name).
void MakeCase(const std::vector<std::pair<const char *, const char *>> &targets) {
    Dravik_Case fresh;
    Dravik_Case &c = *Dravik_GetCurrentCase();
    c.Copy(fresh);
    for (const auto &[name, group] : targets) {
        Dravik_Chunk *chunk = c.AddChunk(Dravik_GetTargetChunkTypeId(), KV_UID());
        chunk->SetInstanceName(name);
        chunk->SetLongName(group);
    }
}

void FiveTargets() {
    MakeCase({{"T1", "Range A"}, {"T2", "Range A"}, {"T3", "Range B"}, {"T4", "Range C"}, {"T5", "Range C"}});
}

void Reload() {
    Dravik_SortingOptions sorting(Dravik_GetTargetChunkTypeId());
    KV_Array<KV_UID> keys;
    keys.SetLength(1, Dravik_GetSortingAndFilteringKey_LongName());
    sorting.SetSortingKeys(keys);
    List->Reload(*Dravik_GetCurrentCase(), sorting,
                 Dravik_FilteringOptions(Dravik_GetTargetChunkTypeId(),
                                         Dravik_FilteringOptions::FilterMethod_PassAll));
}

// The element whose text begins with the name ("T3", "Range B").
Dravik_ChunkListElement *E(const std::string &name) {
    for (KVF_ListGlyphElement *e = List->GetFirst(); e; e = List->GetNext(e, KVF_ListGlyph::Subset_All)) {
        auto *c = static_cast<Dravik_ChunkListElement *>(e);
        if (Str(c->GetText()).rfind(name, 0) == 0)
            return c;
    }
    ADD_FAILURE() << "no element " << name;
    return nullptr;
}

// The first word of an element's text.
std::string Short(const Dravik_ChunkListElement *e) {
    const std::string text = Str(e->GetText());
    return text.substr(0, text.find(" - "));
}

std::string Marked() {
    std::string out;
    for (KVF_ListGlyphElement *e = List->GetFirst(); e; e = List->GetNext(e, KVF_ListGlyph::Subset_All))
        if (static_cast<Dravik_ChunkListElement *>(e)->IsMultiselected())
            out += (out.empty() ? "" : " ") + Short(static_cast<Dravik_ChunkListElement *>(e));
    return out;
}

std::string Focus() {
    auto *f = List->GetFocusChunkElement();
    return f ? Short(f) : "none";
}

// The marks, then the focus: "T2 T3 T4 | T4".
void NoteState() {
    Record(Marked() + " | " + Focus());
    KeepGoing();
}

// The first three groups loaded, all open but Range B; the focus on the named element.
void LoadFocusing(const char *name) {
    Reload();
    List->OpenAll();
    List->Close(E("Range B"));
    List->MakeSelectedElement(E(name)->GetViewId());
    KeepGoing();
}

// A click in the middle of the element's row, clear of its indentation and node sign.
void Click(const char *name, std::initializer_list<UINT> modifiers = {}) {
    // Past the double-click time, so that two clicks on one row are two clicks.
    W32SI_AdvanceVirtualClock(1000);
    for (UINT m : modifiers)
        W32SI_PressKey(m, TRUE);
    const KVF_Rectangle r = List->GlyphToScreen(List->GetElementRect(E(name)));
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
    for (UINT m : modifiers)
        W32SI_PressKey(m, FALSE);
    KeepGoing();
}

void Key(UINT vk, std::initializer_list<UINT> modifiers = {}) {
    for (UINT m : modifiers)
        W32SI_PressKey(m, TRUE);
    W32SI_TypeKey(vk);
    for (UINT m : modifiers)
        W32SI_PressKey(m, FALSE);
    KeepGoing();
}

KVF_Glyph *MakeList() {
    EnsureFrameworkInitialized();
    auto *recorder = new PlacingRecorder;
    List = new Dravik_ChunkListGlyph;
    recorder->Add(List, KVF_Rectangle(10, 10, 260, 200));
    return recorder;
}

void RunList(std::vector<std::function<void()>> steps) {
    Notes.clear();
    RunProgramHere(MakeList, std::move(steps));
}

// 0x00RRGGBB of a colour metric, as the screen holds it.
uint32_t ScreenColor(KVF_ColorMetricType metric) {
    const KVR_Color c = KVF_GetColorMetric(metric);
    const uint32_t v = c.GetPackedValue();
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// The screen pixel near the right end of the element's row, clear of its text.
uint32_t RowPixel(const char *name) {
    const KVF_Rectangle r = List->GlyphToScreen(List->GetElementRect(E(name)));
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    W32SI_GetScreenPixels(&pixels, &w, &h);
    const int x = r.x + r.width - 20, y = r.y + r.height / 2;
    return (x >= 0 && y >= 0 && x < w && y < h) ? pixels[size_t(y) * size_t(w) + size_t(x)] : 0xFFFFFFFF;
}

} // namespace

// Shift+click across groups at one level marks both ends and every chunk between, those of the
// collapsed group included, headings skipped; Ctrl+click adds one, Ctrl+click on a heading
// toggles its chunks; a plain arrow clears the marks.
TEST(ChunkList, ShiftAndCtrlClicksBuildTheMultiselection) {
    RUN_IN_A_FRESH_PROCESS();
    FiveTargets();
    RunList({[] { LoadFocusing("T1"); }, [] { Click("T2"); }, NoteState, [] { Click("T4", {VK_SHIFT}); },
             NoteState, [] { Click("T1", {VK_CONTROL}); }, NoteState, [] { Click("Range C", {VK_CONTROL}); },
             NoteState, [] { Click("Range C", {VK_CONTROL}); }, NoteState, [] { Key(VK_DOWN); }, NoteState});
    const std::vector<std::string> expected = {
        " | T2",     "T2 T3 T4 | T4", "T1 T2 T3 T4 | T1", "T1 T2 T3 | Range C", "T1 T2 T3 T4 T5 | Range C",
        " | Range C"};
    EXPECT_EQ(Notes, expected);
}

// Ctrl+click with nothing marked takes the old focus into the multi-selection.
TEST(ChunkList, CtrlClickTakesTheOldFocusAlong) {
    RUN_IN_A_FRESH_PROCESS();
    FiveTargets();
    RunList({[] { LoadFocusing("T1"); }, [] { Click("T5", {VK_CONTROL}); }, NoteState, [] { Click("T2"); },
             NoteState});
    EXPECT_EQ(Notes, (std::vector<std::string>{"T1 T5 | T5", " | T2"}));
}

// Shift with a navigation key marks the range it moves over; one that lands at another level
// (Left goes to the heading) puts the focus back and marks nothing; Enter toggles the focus.
TEST(ChunkList, ShiftedKeysMarkRangesAtTheirLevelOnly) {
    RUN_IN_A_FRESH_PROCESS();
    FiveTargets();
    RunList({[] { LoadFocusing("T2"); }, [] { Key(VK_LEFT, {VK_SHIFT}); }, NoteState,
             [] { Key(VK_DOWN, {VK_SHIFT}); }, NoteState, [] { Key(VK_RETURN); }, NoteState,
             [] { Key(VK_END, {VK_CONTROL}); }, NoteState});
    // Down keeps the level: from T2 it passes the collapsed group's hidden T3, which the range
    // marks all the same.
    EXPECT_EQ(Notes, (std::vector<std::string>{" | T2", "T2 T3 T4 | T4", "T2 T3 | T4", "T2 T3 | T5"}));
}

// The pane's questions: descriptions, counts (a collapsed group's chunks included) and the view
// shown after the selection is deleted.
TEST(ChunkList, TheQuestionsOfTheListPane) {
    RUN_IN_A_FRESH_PROCESS();
    FiveTargets();
    static const Dravik_ViewId anyTarget(Dravik_GetTargetChunkTypeId(), KV_UID());
    static auto describe = [] {
        Dravik_Case &c = *Dravik_GetCurrentCase();
        const Dravik_ViewId focus = List->GetSelectedViewId();
        int32_t total = 0, selected = 0;
        List->CountItems(total, selected);
        Dravik_ChunkListElement *after =
            List->FindElement(List->GetViewIdAfterCurrentSelectionDeleted(focus));
        Record(Str(List->GetSelectionDescription(c, focus, false)) + " / " +
               Str(List->GetSelectionDescription(c, focus, true)) + " / " + std::to_string(total) + " " +
               std::to_string(selected) + " / after " + (after ? Short(after) : "none"));
        KeepGoing();
    };
    RunList(
        {[] { LoadFocusing("T1"); }, describe, [] { Click("T5"); }, describe, [] { Click("T4", {VK_SHIFT}); },
         describe, [] { Click("T2", {VK_CONTROL}); }, describe, [] { Click("Range A"); }, describe,
         [] {
             List->MultiselectAll();
             KeepGoing();
         },
         describe,
         [] {
             const Dravik_ViewId after = List->GetViewIdAfterCurrentSelectionDeleted(E("T1")->GetViewId());
             Record(after == anyTarget ? "none left" : "some left");
             KeepGoing();
         }});
    ASSERT_EQ(Notes.size(), 7u);
    EXPECT_EQ(Notes[0], "Target T1 / target T1 / 5 1 / after T2");
    EXPECT_EQ(Notes[1], "Target T5 / target T5 / 5 1 / after T4") << "the last looks backwards";
    EXPECT_EQ(Notes[2], "the 2 Selected Targets / the 2 selected targets / 5 2 / after T2");
    EXPECT_EQ(Notes[3], "the 3 Selected Targets / the 3 selected targets / 5 3 / after T1");
    EXPECT_EQ(Notes[4], "the 2 Selected Targets / the 2 selected targets / 5 2 / after Range B")
        << "a heading";
    EXPECT_EQ(Notes[5], "the 5 Selected Targets / the 5 selected targets / 5 5 / after none");
    EXPECT_EQ(Notes[6], "none left");
}

// Marked rows show the selection colours while the list has the focus; the focus row, not
// itself marked, shows the shaded colours so it does not look marked. The picture goes to the
// demo folder.
TEST(ChunkList, MarkedRowsReadBackInTheSelectionColours) {
    RUN_IN_A_FRESH_PROCESS();
    FiveTargets();
    static uint32_t marked, focus, plain;
    RunList({[] { LoadFocusing("T1"); },
             [] {
                 List->OpenAll();
                 KeepGoing();
             },
             [] { Click("T1"); }, [] { Click("T4", {VK_SHIFT}); }, [] { Click("T4", {VK_CONTROL}); },
             [] {
                 marked = RowPixel("T2");
                 focus = RowPixel("T4");
                 plain = RowPixel("T5");
                 NoteState();
             },
             [] { dravik_dialog_test::Screenshot("dravik-chunk-list-multiselection.png"); }});
    EXPECT_EQ(Notes, (std::vector<std::string>{"T1 T2 T3 | T4"}));
    EXPECT_EQ(marked, ScreenColor(KVF_ColorMetric_SelectionBackground));
    EXPECT_EQ(focus, ScreenColor(KVF_ColorMetric_ShadedWindowBackground));
    EXPECT_NE(plain, marked);
    EXPECT_NE(plain, focus);
}

// A reload while chunks are marked and the list has the focus destroys every element; the keys
// and clicks that follow reach only the new ones (run under the sanitizers).
TEST(ChunkList, AReloadWhileMarkedAndFocusedKeepsNoOldElement) {
    RUN_IN_A_FRESH_PROCESS();
    FiveTargets();
    RunList({[] { LoadFocusing("T1"); }, [] { Click("T1"); }, [] { Click("T4", {VK_SHIFT}); },
             [] {
                 Reload();
                 Record(std::to_string(List->GetNumMultiselected()) + " " + Focus());
                 KeepGoing();
             },
             [] { Key(VK_DOWN, {VK_SHIFT}); }, [] { Key(VK_RETURN); }, [] { Key(VK_DOWN); },
             [] {
                 List->OpenAll();
                 KeepGoing();
             },
             [] { Click("T5", {VK_SHIFT}); }, [] { Click("T2", {VK_CONTROL}); }, NoteState,
             [] {
                 Record(List->MakeSelectedElement(E("T3")->GetViewId()) ? "found" : "missing");
                 NoteState();
             }});
    ASSERT_EQ(Notes.size(), 4u);
    EXPECT_EQ(Notes[0], "0 Range A") << "nothing marked, the focus on a new element";
    EXPECT_EQ(Notes[2], "found");
    EXPECT_EQ(Notes[3].substr(Notes[3].size() - 4), "| T3");
}
