// The cell dialog driven by clicks and keys on the headless display: the pages a cell of each kind
// gets, sizes shown and stored in centimetres, a change of method keeping the other methods'
// settings, margins entered in the unit last chosen for each input, the undo-page button and
// Cancel restoring the cell; and the margins and borders pages choosing the simplest way of
// entering that represents the cell.

#include <gtest/gtest.h>

#include "../../KVPUxKVF/tests/KVPUxKVFTestSupport.h"
#include "KVFORMxKVFEditorTestSupport.h"
#include "KVFORMxKVF_FormElementEditDialogBox.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVPUxKVF_UnitsInputGlyph.h"
#include "KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph.h"

#include <memory>
#include <string>
#include <vector>

using namespace kvformxkvf_test;
using E = KVFORM_FormElement;
using D = KVFORM_FormElementDimension;

namespace {

// Tests the cell dialog at two levels. The dialog tests give RunWithCell a cell and a list of
// steps; one step opens the dialog, and later ones click, type and note what they see in a shared
// log that is compared with the expected entries at the end. The fixture tests build single pages
// without a dialog and check how they load, save and copy a cell. The log, the cell and the
// configuration are statics that the steps share, so RunWithCell starts by clearing the log and
// replacing the cell, and a test that changes the configuration has to put it back.
std::vector<std::string> &Log() {
    static std::vector<std::string> log;
    return log;
}

// Turns a function that yields text into a step. The text is computed when the step runs, not when
// the list of steps is built, so it can read a dialog that does not exist yet at that time. The
// entry is logged before KeepGoing, which keeps the log in the order of the steps.
std::function<void()> NoteThat(std::function<std::string()> what) {
    return [what] {
        Log().push_back(what());
        KeepGoing();
    };
}

// Owns the cell being edited. The dialog gets the bare pointer and the steps read the cell after
// the dialog has closed, so it must not be replaced during a run.
std::unique_ptr<E> &TheCell() {
    static std::unique_ptr<E> cell;
    return cell;
}

// Returns a reference to the pointer, so a test can switch configurations by assigning to it. The
// pointer does not own its target: whatever is assigned must live for as long as a dialog may use
// it.
KVFORMxKVF_FormEditConfiguration *&TheConfiguration() {
    static KVFORMxKVF_FormEditConfiguration *configuration =
        &KVFORMxKVF_FormEditConfiguration::GetDefaultInstance();
    return configuration;
}

// The step itself only schedules the dialog through RunLater. A normal return from the dialog
// function is logged as "ok" and a KV_CancelCurrentOperationException as "cancel". The result is
// logged before KeepGoing, so a note taken after the dialog closes stands behind "ok" or "cancel"
// in the log.
void OpenDialog() {
    RunLater([] {
        try {
            KVFORMxKVF_DisplayFormElementEditDialogBox(TheCell().get(), *TheConfiguration());
            Log().push_back("ok");
        } catch (const KV_CancelCurrentOperationException &) {
            Log().push_back("cancel");
        }
        KeepGoing();
    });
}

// Null when no dialog is open or when the one in front is of another type.
FormElementEditDialogBox *Dialog() {
    return dynamic_cast<FormElementEditDialogBox *>(FrontDialog());
}

// Null unless the page now showing is of exactly the kind asked for or derived from it. Steps use
// the result without a check, so the page has to be brought up first with GoToPage and
// LetTheListNotify.
template <class Page> Page *Shown() {
    return Dialog() ? dynamic_cast<Page *>(Dialog()->GetCurrentPage()) : nullptr;
}

// Clicks the page's row in the dialog's page list; the next step lets the list tell the dialog.
void ShowPage(const std::string &label) {
    KVF_ListGlyph *list = Dialog()->GetPageList();
    for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, KVF_ListGlyph::Subset_All))
        if (Str(static_cast<KVF_StringListGlyphElement *>(e)->GetText()) == label) {
            // The row's rectangle is relative to the list while the click takes screen
            // coordinates. The point is 4 in from the left edge and halfway down: a row at y 100
            // with height 16 is clicked at y 108.
            const KVF_Rectangle r = list->GlyphToScreen(list->GetElementRect(e));
            W32SI_Click(r.x + 4, r.y + r.height / 2, VK_LBUTTON);
            return;
        }
    // Marks the test as failed but does not stop it, and no click is sent, so the page showing
    // before stays.
    ADD_FAILURE() << "no page " << label;
}

std::function<void()> GoToPage(const std::string &label) {
    return [label] { ShowPage(label); };
}

// Has to stand between GoToPage and the first step that uses Shown, because the dialog changes its
// page when the list notifies it, not at the click itself.
void LetTheListNotify() {
    LetTimePass(2000);
}

// Joins the labels in list order with single spaces; the first gets none in front, so an empty
// list gives an empty string.
std::string PageLabels() {
    std::string labels;
    KVF_ListGlyph *list = Dialog()->GetPageList();
    for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, KVF_ListGlyph::Subset_All))
        labels += (labels.empty() ? "" : " ") + Str(static_cast<KVF_StringListGlyphElement *>(e)->GetText());
    return labels;
}

// Writes the method, the absolute size and the two modifiers, with the enumerations as numbers. "3
// 25 1 1" is AsLargeAsPossible with a kept absolute size of 25, AtLeast, and content modifier 1.
// Renumbering the enumerations changes the expected strings in the tests.
std::string Dimension(const D &d) {
    return std::to_string(int(d.Method)) + " " + KV_ToString(d.AbsoluteSize).GetCharPtr() + " " +
           std::to_string(int(d.AbsoluteSizeModifier)) + " " +
           std::to_string(int(d.ContentRelativeSizeModifier));
}

// The order is left, right, top, bottom, so "5 5 2 2" means 5 at both sides and 2 above and below.
std::string Margins(const E &e) {
    return std::string(KV_ToString(e.LeftMargin).GetCharPtr()) + " " +
           KV_ToString(e.RightMargin).GetCharPtr() + " " + KV_ToString(e.TopMargin).GetCharPtr() + " " +
           KV_ToString(e.BottomMargin).GetCharPtr();
}

// The caller owns the result; the tests pass it straight on to RunWithCell, which takes it over.
E *NewContentCell(const char *text) {
    auto *cell = new E;
    cell->ElementType = E::ContentElement;
    cell->Content = text;
    return cell;
}

// Takes ownership of the cell and deletes the one from an earlier run. The return value is the
// exit code of the program, which the tests expect to be 0.
int32_t RunWithCell(E *cell, std::vector<std::function<void()>> steps) {
    Log().clear();
    TheCell().reset(cell);
    return RunProgramHere([] { return new PlacingRecorder; }, std::move(steps));
}

} // namespace

TEST(KVFORMxKVF_FormElementEditDialogBox, SizesShowInCentimetresAndAChangedMethodKeepsTheOthers) {
    RUN_IN_A_FRESH_PROCESS();
    E *cell = NewContentCell("a");
    cell->Width.Method = D::Absolute;
    cell->Width.AbsoluteSize = 25;
    cell->Width.AbsoluteSizeModifier = D::AtLeast;
    using Size = FormElementOptionsDialogBoxPage_Size;
    const int32_t code = RunWithCell(
        cell, {OpenDialog, NoteThat([] { return Str(Dialog()->GetTitle()) + ": " + PageLabels(); }),
               GoToPage("Size"), LetTheListNotify,
               NoteThat([] { return Str(Shown<Size>()->Width.AbsoluteSize->GetText()); }),
               [] { ClickOn(Shown<Size>()->Width.Method->GetButton(D::AsLargeAsPossible)); },
               [] { ClickOn(Shown<Size>()->Height.Method->GetButton(D::Absolute)); },
               [] { TypeInto(Shown<Size>()->Height.AbsoluteSize, "0.5"); },
               [] { EXPECT_TRUE(ClickDialogButton("  OK  ")); },
               NoteThat([] { return Dimension(TheCell()->Width) + " / " + Dimension(TheCell()->Height); })});
    EXPECT_EQ(code, 0);
    // The stored width 25 shows as "2.5", and the typed "0.5" is stored as 5, so the cell holds
    // ten times the number shown. Width ends with method 3 but still has its 25 and AtLeast,
    // although the absolute method is no longer chosen.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Edit Form Cell: Text Size Style Margins Borders", "2.5", "ok",
                                               "3 25 1 1 / 1 5 0 0"}));
}

TEST(KVFORMxKVF_FormElementEditDialogBox, AnOrganizerHasItsOwnPagesAndKeepsItsTextStyle) {
    RUN_IN_A_FRESH_PROCESS();
    // The element type is left at its default, which gives the pages of an organizer: Orientation
    // in place of Text.
    auto *cell = new E;
    cell->TextColor = KVR_Color(200, 0, 0);
    cell->HorizontalJustification = E::JustifyRight;
    // Static because TheConfiguration keeps its address while the dialog runs.
    static KVFORMxKVF_FormEditConfiguration legend(
        KVFORMxKVF_FormEditConfiguration::GetDefaultInstance().SampleContentCompiler, ".lgd", "Legend",
        KV_FileName("legend1.lgd"), "Legend", "legend", "Map Legend");
    TheConfiguration() = &legend;
    using Style = FormElementOptionsDialogBoxPage_Style;
    const int32_t code = RunWithCell(
        cell,
        {OpenDialog, NoteThat([] { return Str(Dialog()->GetTitle()) + ": " + PageLabels(); }), NoteThat([] {
             const KV_String topics = Dialog()->GetCurrentPage()->GetHelpTopics();
             return Str(Dialog()->GetCurrentPage()->GetPageLabel()) + " help " + Str(topics);
         }),
         GoToPage("Orientation"), LetTheListNotify, NoteThat([] {
             return "orientation help [" + Str(Dialog()->GetCurrentPage()->GetHelpTopics()) + "]";
         }),
         [] { ClickOn(Shown<FormElementOptionsDialogBoxPage_TileDirection>()->Direction->GetButton(0)); },
         GoToPage("Style"), LetTheListNotify, NoteThat([] {
             return Shown<Style>()->TextColorInput || Shown<Style>()->FontInput ? "text style"
                                                                                : "background only";
         }),
         [] { EXPECT_TRUE(ClickDialogButton("  OK  ")); }, NoteThat([] {
             return std::to_string(TheCell()->TileDirection) + " " + Str(TheCell()->TextColor.GetWebName()) +
                    " " + std::to_string(TheCell()->HorizontalJustification);
         })});
    // Put back before the checks, since the ASSERT below leaves the test at once when it fails.
    TheConfiguration() = &KVFORMxKVF_FormEditConfiguration::GetDefaultInstance();
    EXPECT_EQ(code, 0);
    // An ASSERT and not an EXPECT: the lines below index the log up to 5 and must not run on a
    // shorter one.
    ASSERT_EQ(Log().size(), 6u);
    EXPECT_EQ(Log()[0], "Edit Legend Cell: Size Orientation Style Margins Borders");
    EXPECT_NE(Log()[1].find("KVFORM_EditDialogBox_CellPropertiesDialogBox_Size_id"), std::string::npos)
        << Log()[1];
    EXPECT_EQ(Log()[2], "orientation help []");
    EXPECT_EQ(Log()[3], "background only");
    EXPECT_EQ(Log()[4], "ok");
    // The leading 0 is the direction chosen with button 0. The colour and the 2 for JustifyRight
    // were set before the dialog opened and must survive OK, even though the Style page had no
    // inputs for them.
    EXPECT_EQ(Log()[5], "0 " + Str(KVR_Color(200, 0, 0).GetWebName()) + " 2");
}

// The undo-page button brings back what the cell had when the dialog opened, on that page alone;
// Cancel restores every page. Margins show in centimetres until the user picks another unit.
TEST(KVFORMxKVF_FormElementEditDialogBox, UndoPageRestoresItsPageAndCancelEveryPage) {
    RUN_IN_A_FRESH_PROCESS();
    using Margins_ = FormElementOptionsDialogBoxPage_Margins;
    using Size = FormElementOptionsDialogBoxPage_Size;
    const int32_t code = RunWithCell(
        NewContentCell("a"),
        {OpenDialog, GoToPage("Size"), LetTheListNotify,
         [] { ClickOn(Shown<Size>()->Width.Method->GetButton(D::AsLargeAsPossible)); }, GoToPage("Margins"),
         LetTheListNotify, [] { ClickOn(Shown<Margins_>()->Choice->GetButton(Margins_::Choice_All)); },
         [] { TypeInto(Shown<Margins_>()->Inputs.All->GetNumberInput(), "7"); },
         [] { EXPECT_TRUE(ClickDialogButton("Undo Page")); }, NoteThat([] {
             return std::to_string(Shown<Margins_>()->Choice->GetValue()) + " " +
                    Str(Shown<Margins_>()->Inputs.All->GetNumberInput()->GetText());
         }),
         [] { EXPECT_TRUE(ClickDialogButton("  OK  ")); },
         NoteThat([] { return Margins(*TheCell()) + " / " + Dimension(TheCell()->Width); }),
         // A second dialog, cancelled after changes on two pages.
         OpenDialog, GoToPage("Margins"), LetTheListNotify,
         [] { ClickOn(Shown<Margins_>()->Choice->GetButton(Margins_::Choice_All)); },
         [] { TypeInto(Shown<Margins_>()->Inputs.All->GetNumberInput(), "9"); }, GoToPage("Size"),
         LetTheListNotify, [] { ClickOn(Shown<Size>()->Width.Method->GetButton(D::Automatic)); },
         [] { TypeKeyAndGoOn(VK_ESCAPE); },
         NoteThat([] { return Margins(*TheCell()) + " / " + Dimension(TheCell()->Width); })});
    EXPECT_EQ(code, 0);
    // After the undo the choice is back at 1, the pairs, and the input for all sides shows 0.5,
    // the left margin of 5 in centimetres, in place of the typed 7. The width keeps method 3
    // because the undo was pressed on the Margins page. The second dialog changes both pages, and
    // Escape leaves both parts as the first dialog stored them.
    EXPECT_EQ(Log(), (std::vector<std::string>{"1 0.5", "ok", "5 5 2 2 / 3 10 0 1", "cancel",
                                               "5 5 2 2 / 3 10 0 1"}));
}

// A margin is typed in the unit chosen beside it; the next dialog shows each input in the unit
// last chosen for it.
TEST(KVFORMxKVF_FormElementEditDialogBox, MarginsAreEnteredInTheUnitLastChosen) {
    RUN_IN_A_FRESH_PROCESS();
    using Margins_ = FormElementOptionsDialogBoxPage_Margins;
    // Looks the input up anew in each step, because the page can be reached only while a dialog is
    // open and this test opens two.
    auto all = [] { return Shown<Margins_>()->Inputs.All; };
    const int32_t code = RunWithCell(
        NewContentCell("a"),
        {OpenDialog, GoToPage("Margins"), LetTheListNotify,
         [] { ClickOn(Shown<Margins_>()->Choice->GetButton(Margins_::Choice_All)); },
         [all] { OpenDropdown(all()->GetUnitsInput()); }, [] { PickByLetter('I'); },
         [all] { TypeInto(all()->GetNumberInput(), "1"); }, [] { EXPECT_TRUE(ClickDialogButton("  OK  ")); },
         NoteThat([] { return Margins(*TheCell()); }), OpenDialog, GoToPage("Margins"), LetTheListNotify,
         NoteThat([all] {
             return std::to_string(Shown<Margins_>()->Choice->GetValue()) + " " +
                    Str(all()->GetNumberInput()->GetText()) + " " +
                    Str(all()->GetUnitsInput()->GetValue().GetName()) + ", left in " +
                    Str(Shown<Margins_>()->Inputs.Left->GetUnitsInput()->GetValue().GetName());
         }),
         [all] { OpenDropdown(all()->GetUnitsInput()); }, [] { PickByLetter('M'); },
         [all] { TypeInto(all()->GetNumberInput(), "3"); }, [] { EXPECT_TRUE(ClickDialogButton("  OK  ")); },
         NoteThat([] { return Margins(*TheCell()); })});
    EXPECT_EQ(code, 0);
    // One inch is stored as 25.4 on all four sides. The second dialog therefore opens with choice
    // 0, one value for all, and shows 1 in inches, while the left input, whose unit was never
    // changed, is still in cm. With the unit picked by M, a typed 3 is stored as 3.
    EXPECT_EQ(Log(), (std::vector<std::string>{"ok", "25.4 25.4 25.4 25.4", "0 1 inches, left in cm", "ok",
                                               "3 3 3 3"}));
}

// ---- the simplest way of entering four sides ----

namespace {

// Runs a page without its dialog, on a cell that the test fills in directly.
class PageTest : public ::testing::Test {
protected:
    PageTest() { EnsureFrameworkInitialized(); }
    // Builds a page the way a dialog would need it: the controls are added first, since
    // LoadControls fills them from Cell. A test must set Cell before calling this, because later
    // changes to Cell do not reach the inputs by themselves.
    template <class Page> std::unique_ptr<Page> Load() {
        auto page = std::make_unique<Page>("page", &Cell, &Saved,
                                           KVFORMxKVF_FormEditConfiguration::GetDefaultInstance());
        Column = std::make_unique<KVF_ColumnGlyph>(KVF_ColumnGlyph::ColumnJustify_Left);
        page->AddClientControls(Column.get());
        page->LoadControls();
        return page;
    }
    // Cell is what the page loads from and saves into. Saved is handed to the page as its second
    // element and is left at its defaults by these tests.
    E Cell, Saved;
    // Holds the page's controls. It is a member so that it outlives Load, and the next Load
    // replaces it, so a page from an earlier Load must not be used after that.
    std::unique_ptr<KVF_ColumnGlyph> Column;
};

void SetMargins(E &e, double l, double r, double t, double b) {
    e.LeftMargin = l, e.RightMargin = r, e.TopMargin = t, e.BottomMargin = b;
}

} // namespace

TEST_F(PageTest, MarginsLoadAsTheSimplestChoice) {
    using M = FormElementOptionsDialogBoxPage_Margins;
    struct Case {
        double l, r, t, b;
        M::ChoiceType choice;
    };
    // The choices are tried from the simplest on: 3, 3, 3, 3 would also fit the pairs but must
    // load as one value for all. In 1, 2, 1, 1 three sides agree, yet left and right differ, so
    // only the single sides can represent it.
    for (const Case c : {Case{5, 5, 2, 2, M::Choice_HorizontalAndVertical}, Case{0, 0, 0, 0, M::Choice_All},
                         Case{1, 2, 1, 1, M::Choice_EachSide}, Case{3, 3, 3, 3, M::Choice_All}}) {
        SetMargins(Cell, c.l, c.r, c.t, c.b);
        auto page = Load<M>();
        EXPECT_EQ(page->Choice->GetValue(), c.choice) << c.l << c.r << c.t << c.b;
        // Every input is filled, whatever the choice.
        EXPECT_EQ(page->Inputs.Horizontal->GetValue(), c.l);
        // The pair inputs take the left and the top value even when the pair is unequal: for 1, 2,
        // 1, 1 Horizontal shows 1 while Right shows 2.
        EXPECT_EQ(page->Inputs.Vertical->GetValue(), c.t);
        EXPECT_EQ(page->Inputs.Right->GetValue(), c.r);
    }
    // Saving the pairs takes the pair inputs, whatever the single sides show.
    SetMargins(Cell, 1, 2, 1, 1);
    auto page = Load<M>();
    page->Choice->SetValue(M::Choice_HorizontalAndVertical);
    page->Inputs.Horizontal->SetValue(3);
    page->Inputs.Vertical->SetValue(4);
    page->SaveControls();
    // The cell loaded as single sides 1, 2, 1, 1. With the pairs chosen, 3 goes to left and right
    // and 4 to top and bottom.
    EXPECT_EQ(Margins(Cell), "3 3 4 4");
}

TEST_F(PageTest, BordersLoadAsTheSimplestChoice) {
    using B = FormElementOptionsDialogBoxPage_Borders;
    const KVR_Color red(255, 0, 0);
    struct Case {
        const char *what;
        double thickness;
        KVR_Color left, top;
        B::ChoiceType choice;
    };
    // Zero thickness outranks the colours: no border is chosen although black and red differ. The
    // other two rows have one thickness for all sides, so the colours alone decide between one row
    // for all and the pairs.
    const Case cases[] = {
        {"no thickness, colours differ", 0, KVR_Black, red, B::Choice_NoBorder},
        {"the default", 0.1, KVR_Black, KVR_Black, B::Choice_All},
        {"sides black, top and bottom red", 0.5, KVR_Black, red, B::Choice_HorizontalAndVertical},
    };
    for (const Case &c : cases) {
        Cell.LeftBorderThickness = Cell.RightBorderThickness = Cell.TopBorderThickness =
            Cell.BottomBorderThickness = c.thickness;
        Cell.LeftBorderColor = Cell.RightBorderColor = c.left;
        Cell.TopBorderColor = Cell.BottomBorderColor = c.top;
        // The page is a temporary that is gone at the end of this statement, before the next round
        // loads another.
        EXPECT_EQ(Load<B>()->Choice->GetValue(), c.choice) << c.what;
    }
    // Only the top red: each side on its own.
    Cell.BottomBorderColor = KVR_Black;
    auto page = Load<B>();
    EXPECT_EQ(page->Choice->GetValue(), B::Choice_EachSide);
    EXPECT_EQ(page->Colors.Top->GetColor(), red);
    // No border keeps the colours of the rows of each side.
    page->Choice->SetValue(B::Choice_NoBorder);
    page->SaveControls();
    EXPECT_EQ(Cell.TopBorderThickness + Cell.LeftBorderThickness, 0);
    EXPECT_EQ(Cell.TopBorderColor, red);
    EXPECT_EQ(Cell.LeftBorderColor, KVR_Black);
    // All borders from the first row.
    page->Choice->SetValue(B::Choice_All);
    page->Thicknesses.All->SetValue(0.7);
    page->Colors.All->SetColor(red);
    page->SaveControls();
    // The bottom is the telling side: it was black with thickness 0 after the save before, so 0.7
    // and red can only have come from the row for all borders.
    EXPECT_EQ(Cell.BottomBorderThickness, 0.7);
    EXPECT_EQ(Cell.BottomBorderColor, red);
}

// The source differs from a default element in one setting for each page. Copying a page into a
// default target must therefore change exactly one part of the description. The pages get no
// controls here, so CopyPageOptions has to work from the elements alone.
TEST_F(PageTest, EachPageCopiesOnlyItsOwnFields) {
    E source;
    source.Content = "copied?";
    SetMargins(source, 1, 1, 1, 1);
    source.TopBorderThickness = 3;
    source.BackgroundColor = KVR_Color(1, 2, 3);
    source.Width.Method = D::AsLargeAsPossible;
    source.TileDirection = E::TileHorizontally;
    struct Case {
        const char *page;
        std::function<void(E &)> copy;
        std::string expected; // content, margins, top thickness, background, width method, tiling
    };
    // Puts one setting from each page into a string, parted by bars. A default element gives empty
    // content, "5 5 2 2", 0.1, white, 0 and 1; in the last place 0 is TileHorizontally.
    auto describe = [](const E &e) {
        return Str(e.Content) + "|" + Margins(e) + "|" + KV_ToString(e.TopBorderThickness).GetCharPtr() +
               "|" + Str(e.BackgroundColor.GetWebName()) + "|" + std::to_string(e.Width.Method) + "|" +
               std::to_string(e.TileDirection);
    };
    E plain;
    const std::string untouched = describe(plain);
    KVFORMxKVF_FormEditConfiguration &configuration = KVFORMxKVF_FormEditConfiguration::GetDefaultInstance();
    const Case cases[] = {
        {"Text",
         [&](E &t) {
             FormElementOptionsDialogBoxPage_Content("p", &t, &t, configuration).CopyPageOptions(source, t);
         },
         "copied?|5 5 2 2|0.1|" + Str(KVR_White.GetWebName()) + "|0|1"},
        {"Size",
         [&](E &t) {
             FormElementOptionsDialogBoxPage_Size("p", &t, &t, configuration).CopyPageOptions(source, t);
         },
         "|5 5 2 2|0.1|" + Str(KVR_White.GetWebName()) + "|3|1"},
        {"Orientation",
         [&](E &t) {
             FormElementOptionsDialogBoxPage_TileDirection("p", &t, &t, configuration)
                 .CopyPageOptions(source, t);
         },
         "|5 5 2 2|0.1|" + Str(KVR_White.GetWebName()) + "|0|0"},
        {"Style",
         [&](E &t) {
             FormElementOptionsDialogBoxPage_Style("p", &t, &t, configuration).CopyPageOptions(source, t);
         },
         "|5 5 2 2|0.1|" + Str(source.BackgroundColor.GetWebName()) + "|0|1"},
        {"Margins",
         [&](E &t) {
             FormElementOptionsDialogBoxPage_Margins("p", &t, &t, configuration).CopyPageOptions(source, t);
         },
         "|1 1 1 1|0.1|" + Str(KVR_White.GetWebName()) + "|0|1"},
        {"Borders",
         [&](E &t) {
             FormElementOptionsDialogBoxPage_Borders("p", &t, &t, configuration).CopyPageOptions(source, t);
         },
         "|5 5 2 2|3|" + Str(KVR_White.GetWebName()) + "|0|1"},
    };
    for (const Case &c : cases) {
        // A new target for each page, so that nothing copied by an earlier case shows up in a
        // later one.
        E target;
        c.copy(target);
        EXPECT_EQ(describe(target), c.expected) << c.page;
    }
    // Makes sure that the source can be told from a default element at all; otherwise the
    // comparisons above would prove little.
    EXPECT_NE(untouched, describe(source));
}
