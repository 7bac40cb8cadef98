#pragma once
// What the edit-page tests do alike: run the editor's panes (list, map and text pane, as the main
// window holds them) in a program on the headless display, go to a chunk's page as the list pane
// does, find a page's control by the text of its row label, type into a field as a user does (a
// click, the old text selected and replaced) and leave it so that the text pane commits it, and
// read values back from the current case. Each step runs once the program is idle; the child
// process reports what it saw through Note, which the test matches.

#include "DravikDialogTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_ViewId.h"

#include "KVF_LabelGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KV_UID.h"

#include <functional>
#include <string>
#include <vector>

class KVF_TextEditGlyph;

namespace pagetest {

using Step = std::function<void()>;
using Steps = std::vector<Step>;

// In the child: prepares the current case with the setup, shows the view, runs the steps and exits
// with the program's code after the steps end by closing the window.
[[noreturn]] void RunEditor(const std::function<void(Dravik_Case &)> &setup, const Dravik_ViewId &view,
                            Steps steps);

// The text pane's page tree, or null.
KVF_Glyph *PageTree();

// The cell beside the row label of that exact text on the page shown, or null; the index counts
// rows of the same label in page order.
KVF_Glyph *RowControl(const std::string &label, size_t index = 0);
// The table holding that row and the row's index there.
bool FindRow(const std::string &label, KVF_TableLayoutGlyph *&table, int32_t &row);
bool IsRowHidden(const std::string &label);

template <class T> T *Find(const std::string &label, size_t index = 0) {
    KVF_Glyph *cell = RowControl(label);
    std::vector<T *> found;
    if (cell)
        FindAll(cell, found);
    return index < found.size() ? found[index] : nullptr;
}
// The first glyph of the type anywhere on the page.
template <class T> std::vector<T *> AllOnPage() {
    std::vector<T *> found;
    if (KVF_Glyph *tree = PageTree())
        FindAll(tree, found);
    return found;
}

// Four steps: a click on the field, the old text replaced by the text, Tab, which leaves the field
// so that the text pane commits the page, and the idle pass that commits it.
Steps TypeInto(std::function<KVF_TextEditGlyph *()> field, const std::string &text);
// The same with a text made when the typing begins.
Steps TypeInto(std::function<KVF_TextEditGlyph *()> field, std::function<std::string()> text);
// The same, ending after the Tab: the step after it sees the commit or the refusal dialog.
Steps TypeAndLeave(std::function<KVF_TextEditGlyph *()> field, std::function<std::string()> text);
// A step noting "accepted" or, with the validation dialog in front, "refused" (and closing it).
Step NoteRefusal();
// Steps that type a text beyond an input's limit and then the limit itself into the field, noting
// "refused;kept;" when the first is refused and the stored value stays, then "accepted;holds V;"
// with the stored value V. The field is left valid, so that the next field can be edited.
Steps RefuseThenAccept(std::function<KVF_TextEditGlyph *()> field, std::function<std::string()> beyond,
                       std::function<std::string()> limit, std::function<double()> stored);
// The texts that a float input shows for its lower or upper limit, and a number beyond it.
std::function<std::string()> ShownLimit(std::function<KVF_FloatInputGlyph *()> input, bool maximum);
std::function<std::string()> BeyondLimit(std::function<KVF_FloatInputGlyph *()> input, bool maximum,
                                         double by);

// A click on the glyph that the function finds then, scrolled into view first; the script goes on.
Step ClickLater(std::function<KVF_Glyph *()> glyph);
// One idle pass.
Step Idle();

// A number as "%g" writes it.
std::string Num(double value);

Steps Then(Steps first, const Steps &more);

} // namespace pagetest
