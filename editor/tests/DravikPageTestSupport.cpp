/*
 * Tests put together lists of steps here, and RunEditor plays them in the editor's program, one
 * after another. Steps hold functions that find a glyph, not glyph pointers, so each lookup
 * happens when its step runs and sees the page as it is then. A step must let the script go on,
 * through KeepGoing or a helper that calls it, or the next one doesn't run. What the steps see
 * leaves the process through Note.
 */
#include "DravikPageTestSupport.h"

#include "Dravik_Chunk_ViewState.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Workspace.h"

#include "KVF_DialogActionGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_ScrollingContainerGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <cstdio>

namespace pagetest {

namespace {
// The label glyph of a table cell, or null: a single-line text cell is one stored label.
const KVF_StoredLabelGlyph *CellLabel(KVF_TableLayoutGlyph *table, int32_t row) {
    // A row needs a second cell to hold its control, so narrower tables are passed over; this also
    // keeps column 1 valid for RowControl.
    if (table->GetNumColumns() < 2)
        return nullptr;
    return dynamic_cast<const KVF_StoredLabelGlyph *>(table->GetClient(row, 0));
}
} // namespace

[[noreturn]] void RunEditor(const std::function<void(Dravik_Case &)> &setup, const Dravik_ViewId &view,
                            Steps steps) {
    ProgramScript script;
    script.AtStage4 = [](KVF_Application &app) {
        app.SetClient(new KVF_DialogActionGlyph(Dravik_GetPanesWorkspace()));
    };
    // The setup and the view change lie between one pair of user action notes, so the program
    // takes them together as one change of data. They run as a step because the current case is
    // edited inside the running program.
    script.Steps = {[setup, view] {
        Dravik_Case &current = *Dravik_GetCurrentCase();
        Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
        if (setup)
            setup(current);
        Dravik_GetViewState(current)->SetViewId(view);
        Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
        KeepGoing();
    }};
    script.Steps.push_back(Idle());
    script.Steps.insert(script.Steps.end(), steps.begin(), steps.end());
    // Closing the window is added last, so the caller's steps shouldn't close it themselves.
    script.Steps.push_back([] { CloseMainWindowFromTheCloseBox(); });
    RunProgram(script);
}

KVF_Glyph *PageTree() {
    // This is the whole workspace that RunEditor makes the window's client, so label searches go
    // through the tables of all its panes.
    return Dravik_GetPanesWorkspace();
}

// The first match in tree order wins, whether its row is hidden or not. Table and row are written
// only when the result is true.
bool FindRow(const std::string &label, KVF_TableLayoutGlyph *&table, int32_t &row) {
    KVF_Glyph *tree = PageTree();
    if (!tree)
        return false;
    std::vector<KVF_TableLayoutGlyph *> tables;
    FindAll(tree, tables);
    for (KVF_TableLayoutGlyph *t : tables)
        for (int32_t r = 0; r < t->GetNumRows(); ++r)
            if (const KVF_StoredLabelGlyph *l = CellLabel(t, r); l && Str(l->GetLabelText()) == label) {
                table = t;
                row = r;
                return true;
            }
    return false;
}

KVF_Glyph *RowControl(const std::string &label, size_t index) {
    KVF_Glyph *tree = PageTree();
    if (!tree)
        return nullptr;
    std::vector<KVF_TableLayoutGlyph *> tables;
    FindAll(tree, tables);
    size_t seen = 0;
    for (KVF_TableLayoutGlyph *t : tables)
        for (int32_t r = 0; r < t->GetNumRows(); ++r)
            if (const KVF_StoredLabelGlyph *l = CellLabel(t, r); l && Str(l->GetLabelText()) == label) {
                // The count runs on across tables: with index 1 the first matching row is passed
                // over and the second one's cell is returned.
                if (seen++ == index)
                    return t->GetClient(r, 1);
            }
    return nullptr;
}

bool IsRowHidden(const std::string &label) {
    KVF_TableLayoutGlyph *table = nullptr;
    int32_t row = 0;
    // A label that isn't found also gives false, so false alone doesn't prove that the row is
    // shown.
    return FindRow(label, table, row) && table->GetIsRowHidden(row);
}

Steps TypeAndLeave(std::function<KVF_TextEditGlyph *()> field, std::function<std::string()> text) {
    return {ClickLater([field] { return field(); }),
            [field, text] {
                // The old text goes key by key from its end, as a user may clear a field.
                W32SI_TypeKey(VK_END);
                // One Backspace is sent for each character, starting from the end of the text. An
                // empty new text therefore just clears the field.
                if (KVF_TextEditGlyph *f = field())
                    for (int32_t i = 0; i < f->GetText().GetLength(); ++i)
                        W32SI_TypeKey(VK_BACK);
                const std::string typed = text();
                if (!typed.empty())
                    W32SI_TypeText(typed.c_str());
                KeepGoing();
            },
            [] {
                // Tab has a step of its own, so the typed keys are handled before the field is
                // left.
                W32SI_TypeKey(VK_TAB);
                KeepGoing();
            }};
}

Steps TypeInto(std::function<KVF_TextEditGlyph *()> field, std::function<std::string()> text) {
    return Then(TypeAndLeave(std::move(field), std::move(text)), {Idle()});
}

Steps TypeInto(std::function<KVF_TextEditGlyph *()> field, const std::string &text) {
    return TypeInto(std::move(field), [text] { return text; });
}

Step NoteRefusal() {
    return [] {
        // Any dialog in front counts as a refusal. Return closes it, so that the following steps
        // reach the page again.
        if (FrontDialog()) {
            Note("refused");
            TypeKeyAndGoOn(VK_RETURN);
        } else {
            Note("accepted");
            KeepGoing();
        }
    };
}

Steps RefuseThenAccept(std::function<KVF_TextEditGlyph *()> field, std::function<std::string()> beyond,
                       std::function<std::string()> limit, std::function<double()> stored) {
    // Static, because separate steps share it after this function has returned. The first step
    // sets it just before the refused text is typed, so lists run one after another don't disturb
    // each other.
    static double before = 0;
    Steps steps = {[stored] {
        before = stored();
        KeepGoing();
    }};
    // TypeAndLeave is used instead of TypeInto so that NoteRefusal comes directly after the Tab.
    // With 5 stored and a maximum of 100, typing 101 and then 100 notes "refused", "kept",
    // "accepted" and "holds 100".
    steps = Then(steps, TypeAndLeave(field, beyond));
    steps = Then(steps, {NoteRefusal(), [stored] {
                             Note(stored() == before ? "kept" : "changed");
                             KeepGoing();
                         }});
    steps = Then(steps, TypeAndLeave(field, limit));
    return Then(steps, {NoteRefusal(), [stored] {
                            Note("holds " + Num(stored()));
                            KeepGoing();
                        }});
}

std::function<std::string()> ShownLimit(std::function<KVF_FloatInputGlyph *()> input, bool maximum) {
    return [input, maximum] {
        KVF_FloatInputGlyph *i = input();
        // The input formats its own limit, so the typed text has the form a user would read there.
        // The input must exist when the text is asked for.
        return Str(i->FormatValue(maximum ? i->GetMaximumValue() : i->GetMinimumValue()));
    };
}

std::function<std::string()> BeyondLimit(std::function<KVF_FloatInputGlyph *()> input, bool maximum,
                                         double by) {
    return [input, maximum, by] {
        KVF_FloatInputGlyph *i = input();
        // With a maximum of 100 and a step of 1 this gives "101". The step has to be large enough
        // to show in the six digits that Num keeps.
        return Num(maximum ? i->GetMaximumValue() + by : i->GetMinimumValue() - by);
    };
}

Step ClickLater(std::function<KVF_Glyph *()> glyph) {
    return [glyph] {
        KVF_Glyph *g = glyph();
        // A missing glyph is noted and the script continues, so the run ends with a trace instead
        // of stalling.
        if (!g) {
            Note("no glyph to click");
            KeepGoing();
            return;
        }
        // The page scrolls to show the glyph first, as a user scrolls to a row below the window.
        for (KVF_Glyph *p = g->GetParent(); p; p = p->GetParent())
            if (auto *scroller = dynamic_cast<KVF_ScrollingContainerGlyph *>(p)) {
                scroller->ScrollToShow(g, KVF_Point(8, 8));
                // Only the nearest scrolling container around the glyph is moved.
                break;
            }
        W32SI_AdvanceVirtualClock(1000);
        dravik_dialog_test::ClickOn(g);
    };
}

Step Idle() {
    return [] { KeepGoing(); };
}

std::string Num(double value) {
    char text[64];
    // Six significant digits are kept: 0.5 gives "0.5", but 1234567 gives "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The first list is taken by value, so the caller's own list stays as it was unless it is moved
// in.
Steps Then(Steps first, const Steps &more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

} // namespace pagetest
