#pragma once
// The item grid tests' program: the editor's main window (the workspace of panes) on the headless
// display, with a list of the test chunk type shown in the text pane first; then the test's steps.
// Each run is a child process whose trace the test matches; steps note what they see.

#include "../../../../tests/DravikDialogTestSupport.h"
#include "GridTestChunk.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Workspace.h"

#include "KVF_ButtonGlyph.h"
#include "KVF_DialogActionGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_Window.h"
#include "KV_String.h"

#include "SondrelLiterally.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace grid_test {

using Steps = std::vector<std::function<void()>>;

inline std::string S(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// The shown list's id.
inline KV_UID &ListId() {
    static KV_UID id;
    return id;
}

// Change-data actions that began.
inline int &ChangeDataActions() {
    static int count = 0;
    return count;
}

// Shows the view in one user action, as the list pane would.
inline void GoTo(const Dravik_ViewId &id) {
    Dravik_NoteUserAction_Before(Dravik_UserAction_GoToView);
    Dravik_GetViewState(*Dravik_GetCurrentCase())->SetViewId(id);
    Dravik_NoteUserAction_After(Dravik_UserAction_GoToView);
}

// A step that runs f and lets the program go on.
inline std::function<void()> Do(std::function<void()> f) {
    return [f] {
        f();
        KeepGoing();
    };
}

inline std::function<void()> NoteThat(std::function<std::string()> f) {
    return Do([f] { Note(f()); });
}

inline void CtrlKey(UINT vk) {
    W32SI_PressKey(VK_CONTROL, TRUE);
    W32SI_TypeKey(vk);
    W32SI_PressKey(VK_CONTROL, FALSE);
    KeepGoing();
}

// Clicks a glyph of a page taller than its pane, scrolled into view first.
inline void ClickVisible(KVF_Glyph *glyph) {
    glyph->MakeVisible();
    dravik_dialog_test::ClickOn(glyph);
}

// Replaces the focused box's text, then leaves the box by Tab.
inline void ReplaceText(const char *text) {
    W32SI_TypeKey(VK_HOME);
    W32SI_PressKey(VK_SHIFT, TRUE);
    W32SI_TypeKey(VK_END);
    W32SI_PressKey(VK_SHIFT, FALSE);
    W32SI_TypeText(text);
    W32SI_TypeKey(VK_TAB);
    KeepGoing();
}

inline void ClickCell(int32_t item, int32_t field) {
    dravik_dialog_test::ClickOn(ShownGrid()->GetFieldGlyph(item, field));
}

// The text boxes' names of the table's rows, in row order.
inline std::string TableNames() {
    std::string out;
    GridTest_Grid *grid = ShownGrid();
    for (int32_t i = 0; grid && i < grid->GetNumItemsInControlGrid(); ++i)
        if (auto *box = dynamic_cast<KVF_TextEditGlyph *>(grid->GetFieldGlyph(i, 0)))
            out += (out.empty() ? "" : " ") + S(box->GetText());
    return out;
}

// "item/field" of the focused cell, "add" for the add control, or "-".
inline std::string Focus() {
    GridTest_Grid *grid = ShownGrid();
    if (!grid)
        return "-";
    for (int32_t i = 0; i < grid->GetNumItemsInControlGrid(); ++i)
        for (int32_t f = 0; f < grid->GetNumFields(); ++f)
            if (KVF_Glyph *cell = grid->GetFieldGlyph(i, f); cell && cell->IsOnFocusPath())
                return std::to_string(i) + "/" + std::to_string(f);
    return grid->GetAddControlGlyph()->IsOnFocusPath() ? "add" : "-";
}

// Table rows, selected row, focus, and the stored items.
inline std::string State() {
    GridTest_Grid *grid = ShownGrid();
    if (!grid)
        return "no grid";
    return "[" + TableNames() + "] sel " + std::to_string(grid->GetSelectedItemIndex()) + " focus " +
           Focus() + " stored [" + ItemNames(ListId()) + "]";
}

inline std::string DialogTitleAndText() {
    KVF_DialogBox *d = FrontDialog();
    if (!d)
        return "no dialog";
    std::string text;
    for (auto *t : dravik_dialog_test::InFrontDialog<KVF_SimpleBreakingTextDisplayGlyph>())
        text += S(t->GetText());
    for (char &c : text)
        if (c == '\n')
            c = '/';
    return "dialog " + S(d->GetTitle()) + ": " + text;
}

inline void TypeIntoQuickAdd(const char *text) {
    KVF_TextEditGlyph *edit = ShownGrid()->GetQuickAddControlGlyph()->GetTextEditGlyph();
    dravik_dialog_test::ClickOn(edit);
    W32SI_TypeText(text);
}

inline void ClickPlus() {
    dravik_dialog_test::ClickOn(ShownGrid()->GetQuickAddControlGlyph()->GetPopupButton());
}

// The expected trace as a regular expression that matches it literally.
using sondrel_test::Literally;

// User actions that began, by type: a count of the add actions, for one.
inline int &ActionsBegun(Dravik_UserActionType type) {
    static std::map<Dravik_UserActionType, int> counts;
    return counts[type];
}

// In the child: the editor's window over a fresh case; the setup adds what the test needs and
// names the view to show, in one user action; the steps follow, and the window is closed after
// the last.
[[noreturn]] inline void RunEditorProgram(std::function<Dravik_ViewId()> setup, Steps steps) {
    static ProgramScript script;
    Dravik_SetUserActionTestHook([](bool before, Dravik_UserActionType action) {
        if (before)
            ++ActionsBegun(action);
        if (before && action == Dravik_UserAction_ChangeData)
            ++ChangeDataActions();
    });
    script.AtStage4 = [](KVF_Application &app) {
        app.SetClient(new KVF_DialogActionGlyph(Dravik_GetPanesWorkspace()));
    };
    script.Steps = {[setup] {
        Dravik_NoteUserAction_Before(Dravik_UserAction_AddObject);
        const Dravik_ViewId id = setup();
        Dravik_GetViewState(*Dravik_GetCurrentCase())->SetViewId(id);
        Dravik_NoteUserAction_After(Dravik_UserAction_AddObject);
        ActionsBegun(Dravik_UserAction_AddObject) = 0;
        KeepGoing();
    }};
    for (auto &step : steps)
        script.Steps.push_back(step);
    script.Steps.push_back([] { CloseMainWindowFromTheCloseBox(); });
    RunProgram(script);
}

// The editor's window with one list of the items shown.
[[noreturn]] inline void RunGridProgram(const std::vector<std::string> &items,
                                        const GridPageSettings &settings, Steps steps) {
    GridSettings() = settings;
    RunEditorProgram(
        [items] {
            ListId() = AddList(items);
            return Dravik_ViewId(GridTest_GetListChunkTypeId(), ListId());
        },
        std::move(steps));
}

// The glyphs of the kind in the workspace, in tree order.
template <class T> std::vector<T *> InWorkspace() {
    std::vector<T *> found;
    FindAll(Dravik_GetWorkspace(), found);
    return found;
}

// For each field of the table's first row, in field order, "over" when the middle of its header's
// ink on the screen lies over the middle of the field's glyph, else how many pixels right of it
// (read back from the screen, so it is what the reader sees); "-" for a hidden field or one without
// ink in its header.
inline std::string HeaderOffsetsOverFirstRow(Dravik_ControlGridGlyph *grid) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    W32SI_GetScreenPixels(&pixels, &width, &height);
    KVF_TableLayoutGlyph *table = grid->GetTableLayoutGlyph();
    std::string out;
    for (int32_t f = 0; f < grid->GetNumFields(); ++f) {
        out += f ? " " : "";
        KVF_Glyph *field = grid->GetFieldGlyph(0, f);
        // The field's column: the table's first row holds the headers, its second the first item.
        int32_t column = -1;
        for (int32_t c = 0; field && c <= grid->GetNumFields() && column < 0; ++c)
            if (table->GetClient(1, c) == field)
                column = c;
        if (column < 0 || grid->GetFieldHidden(f)) {
            out += "-";
            continue;
        }
        // The header's whole cell, so that ink drawn anywhere in the column counts.
        const KVF_Rectangle cell = table->GlyphToScreen(table->GetCellRect(0, column));
        int left = width, right = -1;
        for (int y = std::max(cell.y, 0); y < std::min(cell.y + cell.height, height); ++y)
            for (int x = std::max(cell.x, 0); x < std::min(cell.x + cell.width, width); ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
                const int darkest = std::max({(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff});
                if (darkest < 0x60) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        if (right < 0) {
            out += "-";
            continue;
        }
        const KVF_Rectangle box = field->GlyphToScreen(field->GetBorderRect());
        const int offset = (left + right + 1) / 2 - (box.x + box.width / 2);
        // Rounding of the two middles and a label's own margins stay within a few pixels.
        out += std::abs(offset) <= 3 ? "over" : std::to_string(offset);
    }
    return out;
}

} // namespace grid_test
