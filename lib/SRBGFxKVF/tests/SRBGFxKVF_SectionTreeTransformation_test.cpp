// The grid menu through whole programs under the headless display: its four items and when they
// are available, each dialog's answers applied to the open grid, what is kept in the configuration
// store (and found again after a restart), and Cancel, which transforms and stores nothing.

#include "SRBGFxKVFTestSupport.h"
#include "SondrelTestProcess.h"

#include "../../KVGISxKVF/tests/KVGISxKVFInputTestSupport.h"

#include "SRBGF_SectionTreeUtil_GridAnalyses.h"

#include "KVF_FileNameInputGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVR_Clipboard.h"

#include <cmath>

using namespace srbgfxkvf_test;

namespace {

using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
using Combine = SRBGF_SectionTreeTransformation_CombineGrids;

const char *const AddFolder = "SRBGF-SectionTreeTransformation-AddConstantToGrid";
const char *const MultiplyFolder = "SRBGF-SectionTreeTransformation-MultiplyGridByConstant";
const char *const MergeFolder = "SRBGF-SectionTreeTransformation-MergeGrids";
const char *const CombineFolder = "SRBGF-SectionTreeTransformation-CombineGrids";
const char *const NoiseSum = "Add Noise Decibels (10 Log10 (10^(P1/10) + 10^(P2/10)))";
const char *const Union = "the union of the two existing grids' defined area polygons";
const char *const Intersection = "the intersection of the two existing grids' defined area polygons";
const char *const Include = "be included unchanged in the new grid";
const char *const LeaveOut = "not be included in the new grid";

// The grids as the programs name them, entered into their dialogs and shown there.
std::string Target() {
    return sondrel_test::ProgramPath(ProgramFolder() / "target.grd");
}
// Before any second grid was chosen, the tools propose the folder of the grid they work on.
std::string TargetFolder() {
    return sondrel_test::ProgramPath(ProgramFolder()) + "/";
}
std::string Second() {
    return sondrel_test::ProgramPath(ProgramFolder() / "second.grd");
}

const SRBGF_SectionTree &Grid() {
    return TheOwner()->Document.AccessData_ReadOnly();
}

// The grid menu's item chosen by its mnemonic.
std::vector<std::function<void()>> Choose(char mnemonic) {
    return {[] { AltAnd('G'); }, [mnemonic] { TypeKeyAndGoOn(mnemonic); }};
}

std::vector<std::function<void()>> operator+(std::vector<std::function<void()>> a,
                                             const std::vector<std::function<void()>> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The front dialog's title and what its controls show: numbers, file names and dropdown texts in
// order, "|" between them.
std::string DialogShows() {
    KVF_DialogBox *dialog = FrontDialog();
    if (!dialog)
        return "no dialog";
    std::string out = Str(dialog->GetTitle());
    for (auto *file : InFrontDialog<KVF_FileNameInputGlyph>())
        out += "|" + Str(file->GetValue().GetPathName());
    for (auto *dropdown : InFrontDialog<Dropdown>())
        out += "|" + Str(dropdown->GetValue());
    for (auto *number : InFrontDialog<KVF_FloatInputGlyph>()) {
        char text[40];
        std::snprintf(text, sizeof text, "%g", number->GetValue());
        out += std::string("|") + text;
    }
    return out;
}

// Opens the front dialog's k-th dropdown with a click, moves by the arrow keys (down for a positive
// count) and takes the entry with Enter.
std::vector<std::function<void()>> Pick(size_t k, int moves) {
    std::vector<std::function<void()>> steps{[k] { ClickOn(InFrontDialog<Dropdown>().at(k)); }};
    for (int i = 0; i < std::abs(moves); ++i)
        steps.push_back([moves] { TypeKeyAndGoOn(moves > 0 ? VK_DOWN : VK_UP); });
    steps.push_back([] { TypeKeyAndGoOn(VK_RETURN); });
    return steps;
}

std::function<void()> TypeNumber(size_t k, const char *text) {
    return [k, text] { ReplaceText(InFrontDialog<KVF_FloatInputGlyph>().at(k), text); };
}

// Enters the name over the file field's whole text as a user enters a long path: pasted, since a
// keyboard may not type every letter of the checkout's folder.
std::function<void()> PasteFile(const std::function<std::string()> &name) {
    return [name] {
        KVR_Clipboard::SetContents(KV_String(name().c_str()));
        ClickOn(InFrontDialog<KVF_FileNameInputGlyph>().at(0)->GetTextEditGlyph());
        W32SI_TypeKey(VK_HOME);
        W32SI_PressKey(VK_SHIFT, TRUE);
        W32SI_TypeKey(VK_END);
        W32SI_PressKey(VK_SHIFT, FALSE);
        W32SI_PressKey(VK_CONTROL, TRUE);
        W32SI_TypeKey('V');
        W32SI_PressKey(VK_CONTROL, FALSE);
        KeepGoing();
    };
}

std::vector<double> Values() {
    return srbgf_test::GridValues(Grid());
}

bool WriteAccessEnded() {
    return TheOwner()->Document.Imp_AccessData_ReadOnly()->CurrentReadWriteView == nullptr;
}

TEST(SRBGFxKVF_GridMenu, ItsFourItemsAreAvailableExactlyWhileAGridIsOpen) {
    if (!InOwnFolder())
        return;
    WriteFlatGrid(Target(), 60);
    static std::string withGrid, without;
    RunGridProgram(Target(), {[] { AltAnd('G'); },
                              [] {
                                  withGrid = OpenMenuText();
                                  TypeKeyAndGoOn(VK_ESCAPE);
                              },
                              [] {
                                  // The same items on a window that holds no grid.
                                  TheOwner()->Document = SRBGF_SectionTreeHandle();
                                  AltAnd('G');
                              },
                              [] {
                                  without = OpenMenuText();
                                  TypeKeyAndGoOn(VK_ESCAPE);
                              }});
    EXPECT_EQ(withGrid, "Add Value to Grid.../Multiply Grid by Value.../Merge Grids.../Combine Grids...");
    EXPECT_EQ(without, "Add Value to Grid...=grey/Multiply Grid by Value...=grey/Merge Grids...=grey/"
                       "Combine Grids...=grey");
}

// A transformation that applies only to grids with a GRID section shows that the item follows
// CanTransform on the document, opened without write access.
class NeedsAGrid : public SRBGFxKVF_SectionTreeTransformation {
public:
    bool CanTransform(const SRBGF_SectionTree &tree) const override {
        return tree.GetPrimarySectionIterator().IsValid() && srbgf_test::GridValues(tree).size() > 0;
    }
};

TEST(SRBGFxKVF_GridMenu, TheUpdateAsksCanTransformOfTheDocumentReadOnly) {
    const fs::path folder = fs::path(::testing::TempDir()) / "srbgfxkvf-update";
    fs::create_directories(folder);
    sondrel_test::RemoveAtExit(folder);
    WriteFlatGrid(sondrel_test::ProgramPath(folder / "grid.grd"), 60);
    SRBGF_SectionTree empty;
    SRGF_WriteToSRGFFormatFile(
        KV_FileName(KV_String(sondrel_test::ProgramPath(folder / "empty.grd").c_str())), empty,
        SRGF_StreamWriter_Binary);
    NeedsAGrid transformation;
    for (const auto &[name, enabled] : {std::pair{"grid.grd", true}, std::pair{"empty.grd", false}}) {
        SRBGF_SectionTreeHandle document = SRBGF_GetSectionTreeHandle(
            KV_FileName(KV_String(sondrel_test::ProgramPath(folder / name).c_str())), 0);
        SRBGFxKVF_SectionTreeTransformation_Apply_CommandUpdateMessage update(transformation);
        SRBGFxKVF_SectionTreeTransformation_HandleUpdate(update, document);
        EXPECT_EQ(update.Enabled, enabled) << name;
        EXPECT_TRUE(update.IsHandled());
        EXPECT_FALSE(document.NeedsToBeSaved()) << "an update never opens the document for writing";
    }
}

TEST(SRBGFxKVF_GridMenu, AddAndMultiplyChangeEveryPointAndKeepTheirValue) {
    if (!InOwnFolder())
        return;
    WriteFlatGrid(Target(), 60);
    static std::string shown;
    static std::vector<double> added, multiplied;
    static double storedAdd = 0, storedMultiply = 0;
    RunGridProgram(Target(), Choose('A') +
                                 std::vector<std::function<void()>>{
                                     [] {
                                         shown = DialogShows();
                                         ReplaceText(InFrontDialog<KVF_FloatInputGlyph>().at(0), "3");
                                     },
                                     [] { TypeKeyAndGoOn(VK_RETURN); },
                                     [] {
                                         added = Values();
                                         storedAdd = KV_GetDouble(StoredParameters(AddFolder), "C", -1);
                                         KeepGoing();
                                     }} +
                                 Choose('Y') +
                                 std::vector<std::function<void()>>{
                                     TypeNumber(0, "0.5"), [] { TypeKeyAndGoOn(VK_RETURN); },
                                     [] {
                                         multiplied = Values();
                                         storedMultiply =
                                             KV_GetDouble(StoredParameters(MultiplyFolder), "C", -1);
                                         KeepGoing();
                                     }});
    EXPECT_EQ(shown, "Add Value to Grid|0");
    EXPECT_EQ(added, std::vector<double>(9, 63));
    EXPECT_EQ(storedAdd, 3);
    EXPECT_EQ(multiplied, std::vector<double>(9, 31.5));
    EXPECT_EQ(storedMultiply, 0.5);
}

// A value beyond what a grid's 32-bit values hold (1e300) is refused at the field: the grid keeps
// its values and no answer is stored.
TEST(SRBGFxKVF_GridMenu, AddRefusesAValueNoGridValueHolds) {
    if (!InOwnFolder())
        return;
    WriteFlatGrid(Target(), 60);
    static std::string refusal;
    RunGridProgram(Target(),
                   Choose('A') + std::vector<std::function<void()>>{
                                     [] { ReplaceText(InFrontDialog<KVF_FloatInputGlyph>().at(0), "1e300"); },
                                     [] { TypeKeyAndGoOn(VK_RETURN); },
                                     [] {
                                         refusal = FrontDialog() ? Str(FrontDialog()->GetTitle())
                                                                 : std::string("none");
                                         TypeKeyAndGoOn(VK_RETURN);
                                     },
                                     [] { TypeKeyAndGoOn(VK_ESCAPE); },
                                     [] {
                                         EXPECT_EQ(Values(), std::vector<double>(9, 60));
                                         EXPECT_EQ(KV_GetDouble(StoredParameters(AddFolder), "C", -1), -1);
                                         KeepGoing();
                                     }});
    EXPECT_NE(refusal, "none");
    EXPECT_NE(refusal, "Add Value to Grid");
}

// First use shows the defaults; Cancel after editing leaves the grid and the store as they were.
TEST(SRBGFxKVF_GridMenu, FirstUseShowsTheDefaultsAndCancelKeepsEverything) {
    if (!InOwnFolder())
        return;
    WriteFlatGrid(Target(), 60);
    static std::vector<std::string> shown;
    const auto noteAndCancel = [](std::function<void()> edit) {
        return std::vector<std::function<void()>>{[] {
                                                      shown.push_back(DialogShows());
                                                      KeepGoing();
                                                  },
                                                  edit, [] { TypeKeyAndGoOn(VK_ESCAPE); }};
    };
    RunGridProgram(
        Target(),
        Choose('A') + noteAndCancel(TypeNumber(0, "5")) + Choose('Y') + noteAndCancel(TypeNumber(0, "7")) +
            Choose('M') + noteAndCancel(PasteFile([] { return Second(); })) + Choose('C') +
            noteAndCancel(TypeNumber(0, "42")) + std::vector<std::function<void()>>{[] {
                EXPECT_EQ(Values(), std::vector<double>(9, 60));
                EXPECT_FALSE(TheOwner()->Document.NeedsToBeSaved());
                EXPECT_TRUE(WriteAccessEnded());
                // The folders are made when a dialog opens; no answer is kept.
                EXPECT_EQ(KV_GetDouble(StoredParameters(AddFolder), "C", -1), -1);
                EXPECT_EQ(KV_GetDouble(StoredParameters(MultiplyFolder), "C", -1), -1);
                EXPECT_EQ(Str(KV_GetString(StoredParameters(MergeFolder), "SecondGridFileName", "none")),
                          "none");
                EXPECT_EQ(KV_GetDouble(StoredParameters(CombineFolder), "MaxSamePointSeparationInMeters", -1),
                          -1);
                KeepGoing();
            }});
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Add Value to Grid|0",
                         "Multiply Grid by Value|1",
                         "Merge Grids|" + TargetFolder(),
                         ("Combine Grids|" + TargetFolder() + "|Add Arithmetically (P1 + P2)|") +
                             Intersection + "|" + LeaveOut + "|" + LeaveOut + "|1",
                     }));
}

// Two grids of 60 overlapping on a square of 2 x 2 points: the shared points sum to 63.0103 in
// the noise sum; the outside points stay or go by the two answers, and the defined area is the
// union or the intersection of the two 200 m squares.
TEST(SRBGFxKVF_GridMenu, CombineAppliesTheChosenFunctionActionsAndArea) {
    if (!InOwnFolder())
        return;
    WriteFlatGrid(Target(), 60);
    WriteFlatGrid(Second(), 60, KV_Point<double>(100, 100));
    // Each dialog starts from the answers of the case before; the moves are the arrow keys from
    // there.
    struct Case {
        int FunctionMoves, AreaMoves, TargetMoves, SecondMoves;
        // Valid points in all, and of those the second grid's points carried over into the target.
        int32_t ValidPoints, CarriedOverPoints;
        double Area;
    };
    static const Case cases[] = {
        // The noise sum with the other defaults: intersection, both outside parts left out.
        {2, 0, 0, 0, 4, 0, 100.0 * 100},
        // Union, both outside parts kept.
        {0, -1, -1, -1, 9 + 5, 5, 2 * 200.0 * 200 - 100.0 * 100},
        // Union, the current grid's outside points kept, the second's left out.
        {0, 0, 0, 1, 9, 0, 2 * 200.0 * 200 - 100.0 * 100},
    };
    std::vector<std::function<void()>> steps;
    for (const Case &c : cases) {
        steps =
            steps + Choose('C') + std::vector<std::function<void()>>{PasteFile([] { return Second(); })} +
            Pick(0, c.FunctionMoves) + Pick(1, c.AreaMoves) + Pick(2, c.TargetMoves) +
            Pick(3, c.SecondMoves) +
            std::vector<std::function<void()>>{
                [] { TypeKeyAndGoOn(VK_RETURN); },
                [&c] {
                    const SRBGF_SectionTree &tree = Grid();
                    int32_t shared = 0, carried = 0;
                    for (double v : Values())
                        shared += std::fabs(v - 63.0103) < 1e-4;
                    for (const auto *dpal : srbgf_test::DPALs(tree)) {
                        carried += dpal->NumberOfPoints;
                        for (int32_t k = 0; k < dpal->NumberOfPoints; ++k)
                            EXPECT_EQ(dpal->Values[k], 60);
                    }
                    EXPECT_EQ(shared, 4);
                    EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(tree), c.ValidPoints);
                    EXPECT_EQ(carried, c.CarriedOverPoints);
                    EXPECT_NEAR(std::fabs(SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(tree).ComputeArea()),
                                c.Area, 1e-2);
                    EXPECT_TRUE(WriteAccessEnded());
                    // The next case starts from the file again.
                    TheOwner()->Document.Reload();
                    KeepGoing();
                }};
    }
    steps.push_back([] {
        const KV_RegistryFolder *stored = StoredParameters(CombineFolder);
        EXPECT_EQ(Str(KV_GetString(stored, "SecondGridFileName", "")), Second());
        EXPECT_EQ(KV_GetInt32(stored, "CombinationFunctionCode", -1),
                  Combine::DataPointCombinationFunctionCode_AddAsNoiseDecibels);
        EXPECT_EQ(KV_GetInt32(stored, "DefinedAreaCombinationMethod", -1),
                  Combine::DefinedAreaCombinationMethod_Union);
        EXPECT_EQ(KV_GetInt32(stored, "TargetPointBeyondSecondDefinedAreaAction", -1),
                  Combine::DataPointAction_IncludeUnchanged);
        EXPECT_EQ(KV_GetInt32(stored, "SecondPointBeyondTargetDefinedAreaAction", -1),
                  Combine::DataPointAction_Ignore);
        EXPECT_EQ(KV_GetDouble(stored, "MaxSamePointSeparationInMeters", -1), 1);
        KeepGoing();
    });
    RunGridProgram(Target(), steps);
}

// Each input of the four dialogs is reached at its label's access key: the constants, the second
// grid's file and the combination's method, area and point actions.
TEST(SRBGFxKVF_GridMenu, EveryLabelledInputIsReachedByItsAccessKey) {
    if (!InOwnFolder())
        return;
    WriteFlatGrid(Target(), 60);
    static std::vector<std::string> reached;
    // The control of the front dialog on the focus path: "number", "file" or "dropdown k".
    const auto note = [] {
        std::string where = "nothing";
        if (InFrontDialog<KVF_FloatInputGlyph>().size() &&
            InFrontDialog<KVF_FloatInputGlyph>()[0]->IsOnFocusPath())
            where = "number";
        for (auto *file : InFrontDialog<KVF_FileNameInputGlyph>())
            if (file->IsOnFocusPath())
                where = "file";
        const auto dropdowns = InFrontDialog<Dropdown>();
        for (size_t k = 0; k < dropdowns.size(); ++k)
            if (dropdowns[k]->IsOnFocusPath())
                where = "dropdown " + std::to_string(k);
        reached.push_back(where);
        KeepGoing();
    };
    const auto keys = [note](std::initializer_list<char> letters) {
        std::vector<std::function<void()>> steps;
        for (char c : letters) {
            steps.push_back([c] { AltAnd(c); });
            steps.push_back(note);
        }
        steps.push_back([] { TypeKeyAndGoOn(VK_ESCAPE); });
        return steps;
    };
    RunGridProgram(Target(), Choose('A') + keys({'V'}) + Choose('Y') + keys({'V'}) + Choose('M') +
                                 keys({'F'}) + Choose('C') + keys({'M', 'A', 'U', 'S', 'F'}));
    EXPECT_EQ(reached, (std::vector<std::string>{"number", "number", "file", "dropdown 0", "dropdown 1",
                                                 "dropdown 2", "dropdown 3", "file"}));
}

// The first run answers every dialog; the second finds the answers in its dialogs and cancels them.
TEST(SRBGFxKVF_GridMenu, TheAnswersComeBackAfterARestart) {
    if (!InOwnFolder(2))
        return;
    static std::vector<std::string> shown;
    if (RunNumber() == 1) {
        WriteFlatGrid(Target(), 60);
        WriteFlatGrid(Second(), 60, KV_Point<double>(100, 100));
        RunGridProgram(
            Target(),
            Choose('A') +
                std::vector<std::function<void()>>{TypeNumber(0, "3"), [] { TypeKeyAndGoOn(VK_RETURN); }} +
                Choose('Y') +
                std::vector<std::function<void()>>{TypeNumber(0, "-2.5"), [] { TypeKeyAndGoOn(VK_RETURN); }} +
                Choose('M') +
                std::vector<std::function<void()>>{PasteFile([] { return Target(); }),
                                                   [] { TypeKeyAndGoOn(VK_RETURN); },
                                                   // The grid merged with its own file is changed:
                                                   // the file as saved is taken.
                                                   [] { TypeKeyAndGoOn(VK_RETURN); }} +
                Choose('C') + std::vector<std::function<void()>>{PasteFile([] { return Second(); })} +
                Pick(0, 4) + Pick(1, -1) + Pick(2, -1) +
                std::vector<std::function<void()>>{TypeNumber(0, "250"), [] { TypeKeyAndGoOn(VK_RETURN); }});
        return;
    }
    const auto noteAndCancel = std::vector<std::function<void()>>{[] {
                                                                      shown.push_back(DialogShows());
                                                                      KeepGoing();
                                                                  },
                                                                  [] { TypeKeyAndGoOn(VK_ESCAPE); }};
    RunGridProgram(Target(), Choose('A') + noteAndCancel + Choose('Y') + noteAndCancel + Choose('M') +
                                 noteAndCancel + Choose('C') + noteAndCancel);
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Add Value to Grid|3",
                         "Multiply Grid by Value|-2.5",
                         "Merge Grids|" + Target(),
                         "Combine Grids|" + Second() + "|Maximum (max (P1, P2))|" + Union + "|" + Include +
                             "|" + LeaveOut + "|250",
                     }));
}

// Values the dialog never stores (a hand-edited configuration) show as the defaults and are stored
// again as the defaults; a second grid file that cannot be read fails the command with its own
// error, after the answers were kept and with the write access ended.
TEST(SRBGFxKVF_GridMenu, CombineFallsBackToTheDefaultsForStoredValuesItNeverWrites) {
    if (!InOwnFolder())
        return;
    WriteFlatGrid(Target(), 60);
    struct Stored {
        int32_t Function, Area, TargetAction, SecondAction;
        const char *Shows;
    };
    static const Stored cases[] = {
        {7, 3, 5, 0, "Add Arithmetically (P1 + P2)"},
        {-1, 0, -4, 3, "Add Arithmetically (P1 + P2)"},
        {4, 1, 1, 1, "Maximum (max (P1, P2))"},
    };
    static std::vector<std::string> shown;
    static std::vector<std::string> storedAgain;
    std::vector<std::function<void()>> steps;
    for (const Stored &c : cases) {
        steps =
            steps + std::vector<std::function<void()>>{[&c] {
                KV_RegistryFolder *f = StoredParameters(CombineFolder);
                KV_SetInt32(f, "CombinationFunctionCode", c.Function);
                KV_SetInt32(f, "DefinedAreaCombinationMethod", c.Area);
                KV_SetInt32(f, "TargetPointBeyondSecondDefinedAreaAction", c.TargetAction);
                KV_SetInt32(f, "SecondPointBeyondTargetDefinedAreaAction", c.SecondAction);
                KeepGoing();
            }} +
            Choose('C') +
            std::vector<std::function<void()>>{
                [] {
                    shown.push_back(DialogShows());
                    TypeKeyAndGoOn(VK_RETURN);
                },
                // The folder proposed is no grid file: the error report, dismissed with Enter.
                [] {
                    EXPECT_NE(GetActiveWindow(), MainWindowHandle());
                    TypeKeyAndGoOn(VK_RETURN);
                },
                [] {
                    const KV_RegistryFolder *f = StoredParameters(CombineFolder);
                    storedAgain.push_back(
                        std::to_string(KV_GetInt32(f, "CombinationFunctionCode", -9)) + " " +
                        std::to_string(KV_GetInt32(f, "DefinedAreaCombinationMethod", -9)) + " " +
                        std::to_string(KV_GetInt32(f, "TargetPointBeyondSecondDefinedAreaAction", -9)) + " " +
                        std::to_string(KV_GetInt32(f, "SecondPointBeyondTargetDefinedAreaAction", -9)));
                    EXPECT_EQ(Values(), std::vector<double>(9, 60));
                    EXPECT_TRUE(WriteAccessEnded());
                    KeepGoing();
                }};
    }
    RunGridProgram(Target(), steps);
    EXPECT_EQ(shown, (std::vector<std::string>{
                         ("Combine Grids|" + TargetFolder() + "|Add Arithmetically (P1 + P2)|") +
                             Intersection + "|" + LeaveOut + "|" + LeaveOut + "|1",
                         ("Combine Grids|" + TargetFolder() + "|Add Arithmetically (P1 + P2)|") + Union +
                             "|" + LeaveOut + "|" + LeaveOut + "|1",
                         ("Combine Grids|" + TargetFolder() + "|Maximum (max (P1, P2))|") + Intersection +
                             "|" + Include + "|" + Include + "|1",
                     }));
    EXPECT_EQ(storedAgain, (std::vector<std::string>{"0 1 2 2", "0 0 2 2", "4 1 1 1"}));
}

// The front dialog's title and the texts it shows, "|" between them.
std::string FrontMessage() {
    KVF_DialogBox *dialog = FrontDialog();
    if (!dialog)
        return "no dialog";
    std::string out = Str(dialog->GetTitle());
    for (auto *text : InFrontDialog<KVF_SimpleBreakingTextDisplayGlyph>())
        out += "|" + Str(text->GetText());
    return out;
}

// A target grid of 3 x 3 points of 60 with the models' valid range of 0 to 9.999E9.
void WriteModelGrid(const std::string &file) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(srbgf_test::MetricCART());
    tree.AddBeforeENDFSection(new SRBGF_Section_GTSH(0, 9.999e9));
    tree.AddBeforeENDFSection(
        srbgf_test::Grid("G", 3, 3, 100, KV_Point<double>(0, 0), srbgf_test::Values(3, 3, 60, 0)));
    SRGF_WriteToSRGFFormatFile(KV_FileName(KV_String(file.c_str())), tree, SRGF_StreamWriter_Binary);
}

// An emptied grid is named before anything is done with it: a transformation that leaves every point
// missing says so, and a combination into it is refused with its name. A grid changed and not saved
// is not taken for its file unasked: combined with its own file, the user is asked which to use, and
// the file as saved is the default. The difference keeps its sign.
TEST(SRBGFxKVF_GridMenu, EmptiedAndChangedGridsAreNamedBeforeTheyAreUsed) {
    if (!InOwnFolder())
        return;
    WriteModelGrid(Target());
    WriteFlatGrid(Second(), 60);
    static std::vector<std::string> shown;
    const auto noteAndConfirm = [] {
        shown.push_back(FrontMessage());
        TypeKeyAndGoOn(VK_RETURN);
    };
    using Steps = std::vector<std::function<void()>>;
    RunGridProgram(
        Target(),
        Choose('A') + Steps{TypeNumber(0, "-1000"), [] { TypeKeyAndGoOn(VK_RETURN); }, noteAndConfirm} +
            Choose('C') + Steps{PasteFile([] { return Second(); })} + Pick(0, 1) +
            Steps{[] { TypeKeyAndGoOn(VK_RETURN); }, noteAndConfirm,
                  [] {
                      EXPECT_EQ(Values(), std::vector<double>(9, -940));
                      EXPECT_TRUE(WriteAccessEnded());
                      TheOwner()->Document.Reload();
                      KeepGoing();
                  }} +
            Choose('A') + Steps{TypeNumber(0, "3"), [] { TypeKeyAndGoOn(VK_RETURN); }} + Choose('C') +
            Steps{PasteFile([] { return Target(); }), [] { TypeKeyAndGoOn(VK_RETURN); }, noteAndConfirm,
                  [] {
                      // 63 in the program less 60 in the file, at every point.
                      EXPECT_EQ(Values(), std::vector<double>(9, 3));
                      KeepGoing();
                  }} +
            Choose('C') +
            Steps{PasteFile([] { return Second(); }), [] { TypeKeyAndGoOn(VK_RETURN); },
                  [] {
                      // 3 - 60: negative at every point, and none of them missing.
                      EXPECT_EQ(Values(), std::vector<double>(9, -57));
                      EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(Grid()), 9);
                      KeepGoing();
                  }});
    ASSERT_EQ(shown.size(), 3u) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown[0], "Grid has no data points|Every data point of the grid '" + Target() +
                            "' is missing data now: the grid holds no value to plot or contour.");
    EXPECT_EQ(shown[1],
              "Grid has no data points|The grid '" + Target() +
                  "' has no valid data points: every point is missing data, or it holds none.  Grids "
                  "can only be combined with grids that hold data.");
    EXPECT_EQ(shown[2].rfind("Grid Changed But Not Saved|The grid file '" + Target() +
                                 "' is open in this program with changes that have not been saved.",
                             0),
              0u)
        << shown[2];
}

// The program's name, version and absolute path reach the grid library at "Initialize Global".
TEST(SRBGFxKVF_GridMenu, TheProgramTellsTheGridLibraryWhoItIs) {
    if (!InOwnFolder())
        return;
    RunGridProgram("", {});
    EXPECT_EQ(Str(SRBGF_GetAppName()), "Generic Application");
    EXPECT_EQ(Str(SRBGF_GetAppVersion()), "1.0");
    EXPECT_EQ(SRBGF_GetAppVersionNumber(), 1.0f);
    EXPECT_EQ(Str(SRBGF_GetAppFullPathName()), sondrel_test::ProgramPath(ProgramFolder() / "program"));
}

} // namespace
