// The ground impedance input on the headless display: adding a cover once, showing a value outside
// the library without adding it, and the delete request's answers, including the last cover giving
// way to the default. The dialogs leave PNGs in the demo folder.

#include "../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikDialogTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_ImpedanceValueInputGlyph.h"
#include "TerrainTestSupport.h"

#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::ClickOn;
using dravik_dialog_test::InFrontDialog;
using dravik_dialog_test::Screenshot;
using Value = Dravik_ImpedanceValue;

// The steps write down what they see here, and the test compares it after the program has ended.
// Each run clears it first, so notes of an earlier run cannot shift the expected places.
std::vector<std::string> Notes;
// Set by MakeInput at the start of a run, so it is for use inside the steps.
Dravik_ImpedanceValueInputGlyph *Input = nullptr;

void Record(const std::string &note) {
    Notes.push_back(note);
}

// Notes the title of the dialog in front. When a click or key opened none, the note is "no
// dialog", so the failure shows up in the comparison instead of as a null access.
void NoteDialog() {
    KVF_DialogBox *d = FrontDialog();
    Record(d ? "dialog " + Str(d->GetTitle()) : "no dialog");
    KeepGoing();
}

// The cast drops any fraction, which loses nothing here because the covers in these tests have
// whole magnitudes.
std::string Text(const Value &v) {
    return Str(v.GetName()) + " " + std::to_string(static_cast<int>(v.GetMagnitude()));
}

// Lists the stored covers in the library's own order. The dropdown sorts by magnitude instead, so
// this text and that of Elements differ for the same covers: "Grass 225, Forest 50" here is
// "Forest 50, Grass 225" there.
std::string Library() {
    std::string out;
    const KV_List<Value> library = Dravik_GetCurrentGroundCoverLibrary();
    for (auto *link = library.GetHead(); link; link = link->Next)
        out += (out.empty() ? "" : ", ") + Text(link->Value);
    return out;
}

// Replaces the whole library of the current case. A case must therefore be current, which is why
// the tests create their TerrainCaseScope before calling this.
void SetLibrary(const std::vector<Value> &values) {
    KV_List<Value> library;
    for (const Value &v : values)
        library.AddToTail(v);
    Dravik_GetImpedance(*Dravik_GetCurrentCase())->SetGroundCoverLibrary(library);
}

// The dropdown's elements in its order; the value is left as it was.
std::string Elements(int count) {
    // Reading an element means selecting it, so the loop changes the dropdown's value as it goes.
    // The count comes from the caller and must not exceed the number of elements.
    auto *dropdown = Input->GetDropdown();
    const Value kept = dropdown->GetValue();
    std::string out;
    for (int i = 0; i < count; ++i) {
        dropdown->SetValueByIndex(i);
        out += (out.empty() ? "" : ", ") + Text(dropdown->GetValue());
    }
    dropdown->SetValue(kept);
    return out;
}

KVF_Glyph *MakeInput() {
    EnsureFrameworkInitialized();
    auto *recorder = new PlacingRecorder;
    Input = new Dravik_ImpedanceValueInputGlyph;
    recorder->Add(Input, KVF_Rectangle(10, 10, 500, 28));
    return recorder;
}

// Finds the name field of the add dialog by the text it starts with, "Unnamed". If no field has
// that text the run still goes on, and the unchanged name then shows in the notes.
void RenameTo(const char *name) {
    for (KVF_TextEditGlyph *edit : InFrontDialog<KVF_TextEditGlyph>())
        if (Str(edit->GetText()) == "Unnamed") {
            edit->SetText(name);
            break;
        }
    KeepGoing();
}
} // namespace

// A new cover joins the library at its end and becomes the value; adding the same cover again
// only selects it.
TEST(ImpedanceValueInput, AddingACoverStoresItOnceAndSelectsIt) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    TerrainCaseScope scope;
    SetLibrary({Value(225.0, "Grass"), Value(50.0, "Forest")});
    // Static, so that the lambdas below can use it without a capture. It is set to zero separately
    // because a static initializer runs just once in a process.
    static int png;
    png = 0;
    const auto add =
        std::vector<std::function<void()>>{[] { ClickOn(Input->GetAddButton()); },
                                           NoteDialog,
                                           [] { RenameTo("Moss"); },
                                           [] {
                                               // The first pass sees 0 and takes the picture, the
                                               // second sees 1 and goes straight on. Screenshot
                                               // stands in the place of KeepGoing, so a step calls
                                               // one or the other.
                                               if (png++ == 0)
                                                   Screenshot("dravik-impedance-add-cover.png");
                                               else
                                                   KeepGoing();
                                           },
                                           [] { ClickDialogButton("  &OK  "); },
                                           [] {
                                               // The test never sets a magnitude, so the 100 in the
                                               // expected text is the one the dialog starts with.
                                               Record(Text(Input->GetValue()) + " | " + Library());
                                               KeepGoing();
                                           }};
    // The same steps run twice in one program, so the second pass meets a library that already
    // holds Moss 100. The steps are appended from the separate list, since a vector must not
    // insert a range of its own elements.
    std::vector<std::function<void()>> steps = add;
    steps.insert(steps.end(), add.begin(), add.end());
    RunProgramHere(MakeInput, steps);
    EXPECT_EQ(Joined(Notes), "dialog Add New Ground Cover to Ground Impedance Library Moss 100 | Grass 225, "
                             "Forest 50, Moss 100 dialog Add New Ground Cover to Ground Impedance Library "
                             "Moss 100 | Grass 225, Forest 50, Moss 100");
}

// Escape in the add dialog changes neither the value nor the library.
TEST(ImpedanceValueInput, CancellingTheAddDialogChangesNothing) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    TerrainCaseScope scope;
    SetLibrary({Value(225.0, "Grass"), Value(50.0, "Forest")});
    RunProgramHere(MakeInput,
                   {[] { ClickOn(Input->GetAddButton()); }, NoteDialog, [] { TypeKeyAndGoOn(VK_ESCAPE); },
                    [] {
                        Record(Text(Input->GetValue()) + " | " + Library());
                        KeepGoing();
                    }});
    // Forest 50 is the value the input opens with: it is the smallest magnitude and so the
    // dropdown's first element, although Grass comes first in the library.
    EXPECT_EQ(Joined(Notes), "dialog Add New Ground Cover to Ground Impedance Library Forest 50 | Grass "
                             "225, Forest 50");
}

// A value outside the library is shown among its covers by magnitude; the library stays as it was.
TEST(ImpedanceValueInput, AValueOutsideTheLibraryIsShownWithoutBeingAdded) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    TerrainCaseScope scope;
    SetLibrary({Value(225.0, "Grass"), Value(50.0, "Forest"), Value(3000.0, "Rock")});
    RunProgramHere(MakeInput, {[] {
                                   Record(Elements(3));
                                   Input->SetValue(Value(400.0, "Clay"));
                                   // The order in which the two sides of the plus are evaluated is
                                   // not fixed, so this relies on Elements putting the value back.
                                   // The count is now 4 because Clay is shown beside the three
                                   // covers, between 225 and 3000.
                                   Record(Text(Input->GetValue()) + " | " + Elements(4));
                                   Record(Library());
                                   KeepGoing();
                               },
                               [] { Screenshot("dravik-impedance-input.png"); }});
    // Stops the test here when a step left no note, as the lines below index the notes directly.
    ASSERT_EQ(Notes.size(), 3u);
    EXPECT_EQ(Notes[0], "Forest 50, Grass 225, Rock 3000");
    EXPECT_EQ(Notes[1], "Clay 400 | Forest 50, Grass 225, Clay 400, Rock 3000");
    EXPECT_EQ(Notes[2], "Grass 225, Forest 50, Rock 3000");
}

namespace {
// One run of the delete dialog: the library and value before, the button to press, and the texts
// expected after. Png is null when no picture is wanted.
struct DeleteCase {
    std::vector<Value> LibraryBefore;
    Value Shown;
    const char *Answer;
    const char *ValueAfter;
    const char *LibraryAfter;
    const char *Png;
};

// Runs one delete case: shows the value, presses the delete button, answers the dialog, and then
// compares the value and the library. The library is set before the program starts, so the input
// finds it when MakeInput creates it.
void CheckDelete(const DeleteCase &c) {
    Notes.clear();
    TerrainCaseScope scope;
    SetLibrary(c.LibraryBefore);
    // A static pointer lets the steps reach the case without a capture. The case belongs to the
    // caller and outlives the run, and the pointer is set anew on each call.
    static const DeleteCase *now;
    now = &c;
    RunProgramHere(MakeInput, {[] {
                                   Input->SetValue(now->Shown);
                                   ClickOn(Input->GetDeleteButton());
                               },
                               NoteDialog,
                               [] {
                                   if (now->Png)
                                       Screenshot(now->Png);
                                   else
                                       KeepGoing();
                               },
                               [] { ClickDialogButton(now->Answer); },
                               [] {
                                   Record(Text(Input->GetValue()) + " | " + Library());
                                   KeepGoing();
                               }});
    ASSERT_EQ(Notes.size(), 2u);
    EXPECT_EQ(Notes[0], "dialog Delete?");
    EXPECT_EQ(Notes[1], std::string(c.ValueAfter) + " | " + c.LibraryAfter);
}
} // namespace

// The last cover gives way to the default, which becomes the value.
TEST(ImpedanceValueInput, DeletingTheLastCoverLeavesGrass) {
    RUN_IN_A_FRESH_PROCESS();
    // Grass 225 was not in the library before, so both the value and the one stored cover after
    // the deletion come from the default.
    CheckDelete({{Value(50.0, "Forest")},
                 Value(50.0, "Forest"),
                 "&Yes",
                 "Grass 225",
                 "Grass 225",
                 "dravik-impedance-delete-cover.png"});
}

// The library's first cover follows a deletion, not the smallest magnitude.
TEST(ImpedanceValueInput, DeletingSelectsTheFirstCoverOfTheLibrary) {
    RUN_IN_A_FRESH_PROCESS();
    // Snow 30 is the smallest magnitude left, yet Forest 50 becomes the value because it now
    // stands first in the library.
    CheckDelete({{Value(225.0, "Grass"), Value(50.0, "Forest"), Value(30.0, "Snow")},
                 Value(225.0, "Grass"),
                 "&Yes",
                 "Forest 50",
                 "Forest 50, Snow 30",
                 nullptr});
}

// Clay is only shown, not stored, so answering yes removes nothing from the library. The value
// still moves, to the library's first cover, Grass 225.
TEST(ImpedanceValueInput, DeletingAValueOutsideTheLibraryKeepsTheLibrary) {
    RUN_IN_A_FRESH_PROCESS();
    CheckDelete({{Value(225.0, "Grass"), Value(50.0, "Forest")},
                 Value(400.0, "Clay"),
                 "&Yes",
                 "Grass 225",
                 "Grass 225, Forest 50",
                 nullptr});
}

TEST(ImpedanceValueInput, AnsweringNoKeepsTheValueAndTheLibrary) {
    RUN_IN_A_FRESH_PROCESS();
    CheckDelete({{Value(225.0, "Grass"), Value(50.0, "Forest")},
                 Value(50.0, "Forest"),
                 "&No",
                 "Forest 50",
                 "Grass 225, Forest 50",
                 nullptr});
}

// Equal magnitudes with different names are different covers, neither less than the other.
TEST(ImpedanceValueInput, CoversCompareByNameAndMagnitudeButSortByMagnitude) {
    // Two covers that are not less than each other can still be different, so code that looks for
    // a cover must compare with == and not conclude equality from <.
    const Value a(225.0, "Grass"), b(225.0, "Lawn");
    EXPECT_NE(a, b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_LT(Value(50.0, "Forest"), a);
}

namespace {
// Held lists the keys kept down while Key is typed. Dialog is the whole note expected, with the
// leading word that NoteDialog adds.
struct ShortcutCase {
    std::vector<UINT> Held;
    UINT Key;
    const char *Dialog;
};

// Focuses the dropdown, presses the key with the others held, and notes the dialog it opens.
void CheckShortcut(const ShortcutCase &c) {
    Notes.clear();
    TerrainCaseScope scope;
    static const ShortcutCase *now;
    now = &c;
    RunProgramHere(MakeInput, {[] { ClickOn(Input->GetDropdown()); },
                               [] {
                                   // The held keys go down before the key and come up after it, so
                                   // the key arrives with them pressed and the later Escape
                                   // arrives without them.
                                   for (UINT held : now->Held)
                                       W32SI_PressKey(held, TRUE);
                                   W32SI_TypeKey(now->Key);
                                   for (UINT held : now->Held)
                                       W32SI_PressKey(held, FALSE);
                                   KeepGoing();
                               },
                               NoteDialog, [] { TypeKeyAndGoOn(VK_ESCAPE); }});
    // A shortcut that opens nothing still leaves the note "no dialog", so an empty list means the
    // run ended before the dialog step.
    ASSERT_FALSE(Notes.empty());
    EXPECT_EQ(Notes[0], c.Dialog);
}
} // namespace

// The shortcuts reach the input while its dropdown has the focus; one program run a case.
class ImpedanceValueInputShortcut : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(ImpedanceValueInputShortcut, OpensItsDialogFromTheDropdown) {
    RUN_IN_A_FRESH_PROCESS();
    CheckShortcut(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ImpedanceValueInputShortcut,
    ::testing::Values(ShortcutCase{{VK_CONTROL}, VK_DELETE, "dialog Delete?"},
                      ShortcutCase{
                          {VK_CONTROL}, 'A', "dialog Add New Ground Cover to Ground Impedance Library"}),
    [](const ::testing::TestParamInfo<ShortcutCase> &param) {
        // Test names may hold only letters, digits and underscores. The code of VK_DELETE is 0x2E,
        // a full stop as a character, so it needs a name spelled out, while the code of a letter
        // key is the letter itself and gives "CtrlA".
        return param.param.Key == VK_DELETE ? std::string("CtrlDelete")
                                            : std::string("Ctrl") + char(param.param.Key);
    });
