// The list selection in a whole program: the first entry starts selected whatever the initial
// value, Enter takes the focused entry, a double click on an entry accepts the dialog from inside
// the list's own handler (watched by the sanitizers), a double click on the list off its entries does not,
// and Escape leaves the initial value.

#include "KVF_SimpleListSelectionDialogBox.h"

#include "KVFDialogTestSupport.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using D = KVF_SimpleStringSelectionDialogBox;

struct SelectionRun {
    std::unique_ptr<D> Dialog;
    std::string Outcome;
};

void StartSelection(SelectionRun &run) {
    RunLater([&run] {
        run.Dialog = std::make_unique<D>("Choose Fruit", "Banana");
        for (const char *fruit : {"Apple", "Banana", "Cherry"})
            run.Dialog->AddPossibleValue(fruit);
        try {
            run.Dialog->Run();
            run.Outcome = "ok ";
        } catch (const KV_CancelCurrentOperationException &) {
            run.Outcome = "cancel ";
        }
        run.Outcome += run.Dialog->GetValue().GetCharPtr();
        KeepGoing();
    });
}

// The screen point of the list's row.
POINT ListPoint(SelectionRun &run, int row) {
    KVF_ListGlyph *list = run.Dialog->GetList();
    const KVF_Rectangle first = list->GetElementRect(list->GetFirst());
    const KVF_Rectangle r =
        list->GlyphToScreen(KVF_Rectangle(first.x, first.y + row * first.height, first.width, first.height));
    return POINT{r.x + 10, r.y + r.height / 2};
}

void DoubleClick(POINT p) {
    W32SI_Click(p.x, p.y, VK_LBUTTON);
    W32SI_Click(p.x, p.y, VK_LBUTTON);
    KeepGoing();
}

TEST(KVF_SimpleListSelectionDialogBox, EnterDoubleClickAndEscapeAnswer) {
    RUN_IN_A_FRESH_PROCESS();
    static SelectionRun first, second, clicked, outside;
    static std::string initialSelection, stillOpen;
    RunProgramHere([] { return new PlacingRecorder; },
                   {
                       [] { StartSelection(first); },
                       [] {
                           KVF_ListGlyph *list = first.Dialog->GetList();
                           initialSelection =
                               list->IsFocusElementSelected() && list->GetFocusVisibleIndex() == 0 ? "first"
                                                                                                   : "other";
                           TypeKeyAndGoOn(VK_RETURN);
                       },
                       [] { StartSelection(second); },
                       [] {
                           W32SI_TypeKey(VK_DOWN);
                           TypeKeyAndGoOn(VK_RETURN);
                       },
                       [] { StartSelection(clicked); },
                       [] { DoubleClick(ListPoint(clicked, 2)); },
                       [] { StartSelection(outside); },
                       // On the list's sunken border, inside the list glyph but on no entry.
                       [] {
                           KVF_ListGlyph *list = outside.Dialog->GetList();
                           const KVF_Rectangle r = list->GlyphToScreen(list->GetBorderRect());
                           DoubleClick(POINT{r.x + r.width / 2, r.y + 1});
                       },
                       [] {
                           stillOpen += FrontDialog() ? "open" : "closed";
                           TypeKeyAndGoOn(VK_ESCAPE);
                       },
                   });
    EXPECT_EQ(initialSelection, "first");
    EXPECT_EQ(first.Outcome, "ok Apple");
    EXPECT_EQ(first.Dialog->GetValueByIndex(), 0);
    EXPECT_EQ(second.Outcome, "ok Banana");
    EXPECT_EQ(clicked.Outcome, "ok Cherry");
    EXPECT_EQ(clicked.Dialog->GetValueByIndex(), 2);
    EXPECT_EQ(stillOpen, "open");
    EXPECT_EQ(outside.Outcome, "cancel Banana");
}

TEST(KVF_SimpleListSelectionDialogBox, AValueThatIsNoPossibleValueHasNoIndex) {
    EnsureFrameworkInitialized();
    D dialog("Choose", "Durian");
    dialog.AddPossibleValue("Apple");
    long index = 0;
    EXPECT_NE(ReportedAssertions([&] { index = dialog.GetValueByIndex(); }).find("false"), std::string::npos);
    EXPECT_EQ(index, -1);
}

// Many possible values grow the store beyond its first room; each keeps its place.
TEST(KVF_SimpleListSelectionDialogBox, PossibleValuesKeepTheirOrder) {
    EnsureFrameworkInitialized();
    D dialog("Choose", "v7");
    for (int i = 0; i < 9; ++i)
        dialog.AddPossibleValue(("v" + std::to_string(i)).c_str());
    EXPECT_EQ(dialog.GetValueByIndex(), 7);
}

} // namespace
