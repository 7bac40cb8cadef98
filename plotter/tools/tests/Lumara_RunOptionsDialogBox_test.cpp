// The multiple-grid combining tool's dialog, as the user runs the tool from the Tools menu of the
// running program: the dialog of a first run, its refusals of too few and of vanished input grids,
// a confirmed run that writes the combination and remembers the dialog's values, and a cancelled
// run that writes and remembers nothing.

#include "GridCombiningTestSupport.h"
#include "ToolsProgramTestSupport.h"

#include "KVF_FileNameInputGlyph.h"
#include "KVF_FilenameListInputGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_Window.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_FileUtils.h"
#include "KV_Registry.h"
#include "Lumara_MultipleGridCombiningTool.h"
#include "SRBGF_SectionTreeTransformation_CombineGrids.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {
using namespace tools_test;
using Combine = SRBGF_SectionTreeTransformation_CombineGrids;
using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

double First(int i, int j) {
    return 60 + 10 * i + j;
}
double Second(int i, int) {
    return 70 - i;
}

std::function<void()> RunTheTool() {
    return [] {
        RunLater([] {
            try {
                RunMultipleGridCombiningTool();
                Note("combined");
            } catch (const KV_CancelCurrentOperationException &) {
                Note("cancelled");
            }
        });
    };
}

// The front message's text.
std::string MessageText() {
    std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
    if (KVF_DialogBox *d = FrontDialog())
        FindAll(d->GetClientGlyph(), texts);
    return texts.empty() ? "<none>" : Str(texts[0]->GetText());
}

// A key pressed with the focus on the method dropdown, as after a tab away from the file list,
// whose grid takes Enter and Escape for its own cells.
void PressOutsideTheList(UINT vk) {
    MapTest::Find<Dropdown>()->PutOnFocusPath();
    W32SI_TypeKey(vk);
}

// The output's input: the last file-name input, after those of the list's rows.
KVF_FileNameInputGlyph *OutputInput() {
    std::vector<KVF_FileNameInputGlyph *> inputs;
    if (KVF_DialogBox *d = FrontDialog())
        FindAll(d->GetClientGlyph(), inputs);
    return inputs.empty() ? nullptr : inputs.back();
}

std::vector<KV_FileName> Names(std::initializer_list<KV_FileName> names) {
    return names;
}

void SetInputs(const std::vector<KV_FileName> &names) {
    KV_Array<KV_FileName> a;
    a.SetLength(int32_t(names.size()), KV_FileName());
    for (size_t i = 0; i < names.size(); ++i)
        a[int32_t(i)] = names[i];
    MapTest::Find<KVF_FilenameListInputGlyph>()->SetFilenames(a.GetIterator());
}

// The notice a finished combination shows, answered with Enter; its title and text are noted.
std::function<void()> AnswerTheNotice(std::string *notice = nullptr) {
    return Step([notice] {
        if (notice)
            *notice = MapTest::Title() + "|" + MessageText();
        W32SI_TypeKey(VK_RETURN);
    });
}

TEST(MultipleGridCombiningToolDialog, RefusesTooFewOrMissingGridsAndCombinesWhatItIsGiven) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName one = folder.File("one.grd"), two = folder.File("two.grd"),
                      gone = folder.File("gone.grd");
    SRGF_WriteToSRGFFormatFile(one, combining_test::MakeGrid(&First), SRGF_StreamWriter_Binary);
    SRGF_WriteToSRGFFormatFile(two, combining_test::MakeGrid(&Second), SRGF_StreamWriter_Binary);
    SRGF_WriteToSRGFFormatFile(gone, combining_test::MakeGrid(&Second), SRGF_StreamWriter_Binary);
    const KV_FileName output = folder.File("combined.grd");
    std::string tools, title, firstInputs = "?", firstOutput, firstMethod, tooFewTitle, tooFewText, goneTitle,
                              goneText, stillOpen, storedMethod, notice;
    double firstDistance = 0, storedDistance = 0;
    int32_t storedInputs = -1;
    bool cancelledWrote = false;
    std::vector<double> combined;
    RunPlotProgram({
        Step([&] {
            tools = MenuTexts(
                KVF_PLUGIN_GetAppMainMenu()->GetSection(KVF_PLUGIN_AppMainMenu::MenuSection_Tools_Tools));
        }),
        RunTheTool(),
        Step([&] {
            title = MapTest::Title();
            firstInputs =
                std::to_string(KV_CountElements(MapTest::Find<KVF_FilenameListInputGlyph>()->GetFilenames()));
            firstOutput = Str(OutputInput()->GetValue().GetFileName());
            firstMethod = Str(MapTest::Find<Dropdown>()->GetValue());
            firstDistance = MapTest::Find<KVF_FloatInputGlyph>()->GetValue();
            Screenshot("multiple-grid-combining.png",
                       FrontDialog()->GetContainingWindow()->GetWindowHandle());
            SetInputs(Names({one}));
            PressOutsideTheList(VK_RETURN);
        }),
        Step([&] {
            tooFewTitle = MapTest::Title();
            tooFewText = MessageText();
            W32SI_TypeKey(VK_RETURN);
        }),
        Step([&] {
            stillOpen = MapTest::Title();
            KV_FileUtils::Delete(gone, KV_FileUtils::ActionIfError_Throw);
            SetInputs(Names({one, gone, two}));
            PressOutsideTheList(VK_RETURN);
        }),
        Step([&] {
            goneTitle = MapTest::Title();
            goneText = MessageText();
            W32SI_TypeKey(VK_RETURN);
        }),
        Step([&] {
            SetInputs(Names({one, two}));
            OutputInput()->SetValue(output);
            MapTest::Find<Dropdown>()->SetValue(
                Combine::GetFunctionName(Combine::DataPointCombinationFunctionCode_Maximum));
            MapTest::Find<KVF_FloatInputGlyph>()->SetValue(2.5);
            PressOutsideTheList(VK_RETURN);
        }),
        AnswerTheNotice(&notice),
        // The next run opens once this one has combined, with the values it remembered.
        RunTheTool(),
        Step([&] {
            storedInputs = KV_CountElements(MapTest::Find<KVF_FilenameListInputGlyph>()->GetFilenames());
            storedMethod = Str(MapTest::Find<Dropdown>()->GetValue());
            storedDistance = MapTest::Find<KVF_FloatInputGlyph>()->GetValue();
            if (KV_FileUtils::FileExists(output)) {
                combined = combining_test::NodeValues(combining_test::ReadGrid(output));
                KV_FileUtils::Delete(output, KV_FileUtils::ActionIfError_Throw);
            }
            PressOutsideTheList(VK_ESCAPE);
        }),
        Step([] {}),
    });
    EXPECT_NE(tools.find("&Multiple Grid Combining Tool;"), std::string::npos) << tools;
    EXPECT_EQ(title, "Combine Multiple Grids");
    EXPECT_EQ(firstInputs, "0");
    EXPECT_EQ(firstOutput, "Output.grd");
    EXPECT_EQ(firstMethod, "Add Arithmetically (P1 + P2)");
    EXPECT_DOUBLE_EQ(firstDistance, 1);
    const auto endsWith = [](const std::string &text, const std::string &end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(endsWith(tooFewTitle, "Not Enough Input Grid Specified")) << tooFewTitle;
    EXPECT_EQ(tooFewText, "At least two input grids must be specified.");
    EXPECT_EQ(stillOpen, "Combine Multiple Grids");
    EXPECT_TRUE(endsWith(goneTitle, "Grid File Cannot Be Found")) << goneTitle;
    EXPECT_EQ(goneText, "The grid file \"" + Str(gone.GetAbsolutePathName()) + "\" cannot be found.");
    const auto endsWithNotice = [&](const std::string &end) {
        return notice.size() >= end.size() &&
               notice.compare(notice.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(endsWithNotice("Grids Combined|The combination of 2 grids was written to \"" +
                               Str(output.GetAbsolutePathName()) + "\"."))
        << notice;
    EXPECT_EQ(storedMethod, "Maximum (max (P1, P2))");
    EXPECT_DOUBLE_EQ(storedDistance, 2.5);
    EXPECT_EQ(storedInputs, 2);
    ASSERT_EQ(combined.size(), size_t(combining_test::N * combining_test::N));
    for (int i = 0; i < combining_test::N; ++i)
        for (int j = 0; j < combining_test::N; ++j)
            EXPECT_DOUBLE_EQ(combined[i * combining_test::N + j], std::max(First(i, j), Second(i, j)));
    cancelledWrote = KV_FileUtils::FileExists(output);
    EXPECT_FALSE(cancelledWrote) << "a cancelled run writes nothing";
    EXPECT_NE(ProgramTrace().find("combined;cancelled;"), std::string::npos) << ProgramTrace();
}

// One confirmed run of the dialog: the inputs, the output and the method set, then OK.
std::function<void()> ConfirmTheDialog(const std::vector<KV_FileName> &inputs, const KV_FileName &output,
                                       Combine::DataPointCombinationFunctionCodeType method) {
    return Step([=] {
        SetInputs(inputs);
        OutputInput()->SetValue(output);
        MapTest::Find<Dropdown>()->SetValue(Combine::GetFunctionName(method));
        PressOutsideTheList(VK_RETURN);
    });
}

std::vector<double> CombinedValues(const KV_FileName &output) {
    return KV_FileUtils::FileExists(output) ? combining_test::NodeValues(combining_test::ReadGrid(output))
                                            : std::vector<double>{};
}

void ExpectNodes(const std::vector<double> &values, const std::function<double(int, int)> &expected) {
    ASSERT_EQ(values.size(), size_t(combining_test::N * combining_test::N));
    for (int i = 0; i < combining_test::N; ++i)
        for (int j = 0; j < combining_test::N; ++j)
            EXPECT_DOUBLE_EQ(values[i * combining_test::N + j], expected(i, j)) << i << ", " << j;
}

// The tool confirmed twice in one run: the second run starts from the first one's values and both
// combinations are written; the saved configuration holds the second run's list.
TEST(MultipleGridCombiningToolDialog, ConfirmedTwiceInOneRunCombinesBothTimes) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName one = folder.File("one.grd"), two = folder.File("two.grd"),
                      three = folder.File("three.grd");
    SRGF_WriteToSRGFFormatFile(one, combining_test::MakeGrid(&First), SRGF_StreamWriter_Binary);
    SRGF_WriteToSRGFFormatFile(two, combining_test::MakeGrid(&Second), SRGF_StreamWriter_Binary);
    SRGF_WriteToSRGFFormatFile(three, combining_test::MakeGrid(&Second), SRGF_StreamWriter_Binary);
    const KV_FileName sum = folder.File("sum.grd"), maximum = folder.File("max.grd");
    int32_t secondStartsWith = -1;
    std::string savedConfiguration;
    RunPlotProgram(
        {RunTheTool(), ConfirmTheDialog({one, two}, sum, Combine::DataPointCombinationFunctionCode_Add),
         AnswerTheNotice(), RunTheTool(), Step([&] {
             secondStartsWith = KV_CountElements(MapTest::Find<KVF_FilenameListInputGlyph>()->GetFilenames());
         }),
         ConfirmTheDialog({one, two, three}, maximum, Combine::DataPointCombinationFunctionCode_Maximum),
         AnswerTheNotice(), Step([] {})},
        [&](const fs::path &configuration) { savedConfiguration = FileText(configuration); });
    EXPECT_NE(ProgramTrace().find("combined;combined;"), std::string::npos) << ProgramTrace();
    EXPECT_EQ(secondStartsWith, 2);
    ExpectNodes(CombinedValues(sum), [](int i, int j) { return First(i, j) + Second(i, j); });
    ExpectNodes(CombinedValues(maximum), [](int i, int j) { return std::max(First(i, j), Second(i, j)); });
    EXPECT_NE(savedConfiguration.find("three.grd"), std::string::npos) << savedConfiguration;
}

// The first run after a restart finds the list that the previous run saved in the configuration
// file, and confirming it replaces that list and combines.
TEST(MultipleGridCombiningToolDialog, TheFirstRunAfterARestartCombines) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName one = folder.File("one.grd"), two = folder.File("two.grd");
    SRGF_WriteToSRGFFormatFile(one, combining_test::MakeGrid(&First), SRGF_StreamWriter_Binary);
    SRGF_WriteToSRGFFormatFile(two, combining_test::MakeGrid(&Second), SRGF_StreamWriter_Binary);
    const KV_FileName output = folder.File("difference.grd");
    // The configuration file of an earlier run that combined these two grids.
    const KV_FileName earlier = folder.File("earlier.cfg");
    {
        KV_RegistryFolder root;
        KV_RegistryFolder *tool =
            root.GetFolder("DialogBoxConfiguration")->GetFolder("Lumara_MultipleGridCombiningToolDialogBox");
        KV_RegistryItemSequence *list = tool->GetSequence("InputGridFiles");
        list->AddItem(new KV_RegString(one.GetPathName()));
        list->AddItem(new KV_RegString(two.GetPathName()));
        KV_SetFileName(tool, "OutputGridFile", folder.File("earlier.grd"));
        using Store = KVF_PLUGIN_ApplicationConfigurationRegistryPlugin;
        KVXREG_SaveFolderToFileInXMLFormat(earlier, root, Store::DocumentTypeName,
                                           KV_UID(Store::DocumentTypeUID));
    }
    int32_t storedInputs = -1;
    RunPlotProgram({RunTheTool(), Step([&] {
                        storedInputs =
                            KV_CountElements(MapTest::Find<KVF_FilenameListInputGlyph>()->GetFilenames());
                    }),
                    ConfirmTheDialog({two, one}, output, Combine::DataPointCombinationFunctionCode_Subtract),
                    AnswerTheNotice(), Step([] {})},
                   {}, sondrel_test::SystemPath(earlier.GetPathName().GetCharPtr()));
    EXPECT_EQ(storedInputs, 2);
    EXPECT_NE(ProgramTrace().find("combined;"), std::string::npos) << ProgramTrace();
    ExpectNodes(CombinedValues(output), [](int i, int j) { return Second(i, j) - First(i, j); });
}

} // namespace

namespace {

// The glyph at the end of the focus path of the window that has the focus, and the first button
// on that path.
KVF_ButtonGlyph *FocusedButton() {
    KVF_Window *w = KVF_Window::GetFocusWindow();
    for (KVF_Glyph *g = w ? w->GetTopLevelGlyph() : nullptr; g; g = g->GetFocusChild())
        if (auto *button = dynamic_cast<KVF_ButtonGlyph *>(g))
            return button;
    return nullptr;
}

// The colours of a band along the top of the glyph's face, inside its border, where a focus mark
// runs and no text does.
std::vector<uint32_t> TopBandOf(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    std::vector<uint32_t> pixels, band;
    int w = 0, h = 0;
    W32SI_GetScreenPixels(&pixels, &w, &h);
    for (int y = r.y + 2; y < r.y + 6 && y < h; ++y)
        for (int x = r.x + 3; x < r.x + r.width - 3 && x < w; ++x)
            band.push_back(pixels[size_t(y) * size_t(w) + size_t(x)]);
    return band;
}

// File-name inputs of the front dialog: one for each row of the list, then the output's.
size_t FileNameInputs() {
    std::vector<KVF_FileNameInputGlyph *> inputs;
    if (KVF_DialogBox *d = FrontDialog())
        FindAll(d->GetClientGlyph(), inputs);
    return inputs.size();
}

} // namespace

// The dialog opens with the focus on its first control, the list's "Add file to list" button, and
// marks it at once, before any key: its face differs from the face it has once Tab moves the
// focus on. Space there presses that button (a row joins the list) and leaves the output's name
// as it was.
TEST(MultipleGridCombiningToolDialog, TheFocusedButtonIsMarkedAndSpacePressesIt) {
    RUN_IN_A_FRESH_PROCESS();
    static KVF_ButtonGlyph *first = nullptr;
    static std::vector<uint32_t> focused, unfocused;
    static std::string firstText, output;
    static size_t inputsBefore = 0, inputsAfter = 0;
    RunPlotProgram({
        RunTheTool(),
        Step([] {
            first = FocusedButton();
            auto *text = dynamic_cast<KVF_StandardTextButtonGlyph *>(first);
            firstText = text ? Str(text->GetText()) : "no text button";
            if (first)
                focused = TopBandOf(first);
            W32SI_TypeKey(VK_TAB);
        }),
        Step([] {
            if (first)
                unfocused = TopBandOf(first);
            W32SI_PressKey(VK_SHIFT, TRUE);
            W32SI_TypeKey(VK_TAB);
            W32SI_PressKey(VK_SHIFT, FALSE);
        }),
        Step([] {
            inputsBefore = FileNameInputs();
            W32SI_TypeKey(VK_SPACE);
        }),
        Step([] {
            inputsAfter = FileNameInputs();
            output = OutputInput() ? Str(OutputInput()->GetValue().GetFileName()) : "no output field";
            PressOutsideTheList(VK_ESCAPE);
        }),
        Step([] {}),
    });
    EXPECT_EQ(firstText, "&Add file to list");
    ASSERT_FALSE(focused.empty());
    EXPECT_NE(focused, unfocused) << "the focused button looks as it does without the focus";
    EXPECT_EQ(inputsAfter, inputsBefore + 1) << "Space did not press the button";
    EXPECT_EQ(output, "Output.grd");
}

namespace {

std::string Bytes(const KV_FileName &file) {
    std::ifstream in(sondrel_test::SystemPath(file.GetPathName().GetCharPtr()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// An output grid named as one of the inputs, as written or by another path to it, is refused by
// the dialog as the batch combination refuses it: the dialog stays open with the output's field
// to correct, nothing is combined and the input is left byte for byte as it was.
TEST(MultipleGridCombiningToolDialog, AnOutputThatIsAnInputIsRefusedAndTheInputKept) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName one = folder.File("one.grd"), two = folder.File("two.grd");
    SRGF_WriteToSRGFFormatFile(one, combining_test::MakeGrid(&First), SRGF_StreamWriter_Binary);
    SRGF_WriteToSRGFFormatFile(two, combining_test::MakeGrid(&Second), SRGF_StreamWriter_Binary);
    const std::string oneBefore = Bytes(one), twoBefore = Bytes(two);
    const KV_FileName otherSpelling(two.GetAbsolutePath() + "/./" + two.GetFileName());
    static std::string firstTitle, firstText, secondTitle, stillOpen;
    RunPlotProgram(
        {RunTheTool(), ConfirmTheDialog({one, two}, two, Combine::DataPointCombinationFunctionCode_Add),
         Step([] {
             firstTitle = MapTest::Title();
             firstText = MessageText();
             W32SI_TypeKey(VK_RETURN);
         }),
         ConfirmTheDialog({one, two}, otherSpelling, Combine::DataPointCombinationFunctionCode_Add), Step([] {
             secondTitle = MapTest::Title();
             W32SI_TypeKey(VK_RETURN);
         }),
         Step([] {
             stillOpen = MapTest::Title();
             PressOutsideTheList(VK_ESCAPE);
         }),
         Step([] {})});
    const auto endsWith = [](const std::string &text, const std::string &end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(endsWith(firstTitle, Lumara_OutputIsAnInputTitle)) << firstTitle;
    EXPECT_EQ(firstText, "The output file \"" + Str(two.GetAbsolutePathName()) +
                             "\" is also one of the grids to combine; it is left as it was.  Name another "
                             "output file.");
    EXPECT_TRUE(endsWith(secondTitle, Lumara_OutputIsAnInputTitle)) << secondTitle;
    EXPECT_EQ(stillOpen, "Combine Multiple Grids");
    EXPECT_NE(ProgramTrace().find("cancelled;"), std::string::npos) << ProgramTrace();
    EXPECT_EQ(ProgramTrace().find("combined;"), std::string::npos) << ProgramTrace();
    EXPECT_EQ(Bytes(one), oneBefore);
    EXPECT_EQ(Bytes(two), twoBefore);
}
