// The grid document: its filters' format lists, which files it takes, which form a save writes
// (the ASCII filter preselected for a grid read from an ASCII file, and a grid nobody changed
// written all the same), two documents of one file sharing one tree, and the grid menu's "Create
// Plot of This Grid" answered by the document.

#include "LumaraTestSupport.h"

#include "KVF_PLUGIN_Workspace.h"
#include "KVF_PLUGIN_WorkspacePlugin.h"
#include "KVF_StandardCommands.h"
#include "Lumara_GridDocument.h"
#include "SRBGF_SectionTreeTransformation.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_StreamReader_SRGFFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
using namespace lumara_test;

// The type and its filters live for the whole run: the two write filters are singletons. The
// workspace is there because documents refresh their views through it.
LumaraGridDocumentType &GridType() {
    // The lambda runs on the first call only, and later calls hand back the same type. The object
    // is never deleted, so filter pointers the tests obtain from it do not dangle when statics are
    // destroyed.
    static LumaraGridDocumentType *type = [] {
        EnsureFrameworkInitialized();
        static KVF_PLUGIN_WorkspacePlugin workspace;
        // The plugin goes through its definition stage first, because the next line dereferences
        // the workspace without checking it.
        workspace.Initialize(KV_InitializationService::Stage_InitializeDefinition);
        KVF_PLUGIN_GetWorkspace()->Initialize();
        auto *t = new LumaraGridDocumentType;
        t->Initialize();
        return t;
    }();
    return *type;
}

// Makes an empty document through the type and then names it, the name change being what brings
// the file in. Going through GridType() also creates the filters, so a test that starts with Open
// may use their singletons straight away. The caller owns the document.
std::unique_ptr<LumaraGridDocumentInstance> Open(const KV_FileName &file) {
    std::unique_ptr<LumaraGridDocumentInstance> grid(
        static_cast<LumaraGridDocumentInstance *>(GridType().CreateNew()));
    // The reason matters: with Load the document takes the grid found under the name, whereas with
    // Rename, as a later test shows, it keeps the grid it already has.
    grid->SetFileName(file, KVF_PLUGIN_DocumentInstance::FileNameChangeReason_Load);
    return grid;
}

// Flattens each entry to "extension|description", in the iterator's order, so that comparing with
// a vector checks the order and the number of formats as well as their texts.
std::vector<std::string> Descriptions(KV_ReadOnlyIterator<KVF_PLUGIN_DocumentFilterInformationType> it) {
    std::vector<std::string> list;
    for (; it.IsValid(); it.Increment())
        list.push_back(Str(it.Value().Extension) + "|" + Str(it.Value().ShortDescription));
    return list;
}

TEST(GridDocumentType, NamesItsFormatsAndMakesTheBinaryFilterTheDefault) {
    LumaraGridDocumentType &type = GridType();
    EXPECT_EQ(Str(type.GetNewMenuName()), "&Grid");
    // The type has to exist before the singletons are asked for, since making it makes them.
    KVF_PLUGIN_DocumentWriteFilter *binary = LumaraSRBGFFormatGridDocumentWriteFilter::GetTheInstance();
    KVF_PLUGIN_DocumentWriteFilter *ascii = LumaraSRAGFFormatGridDocumentWriteFilter::GetTheInstance();
    EXPECT_EQ(type.GetDefaultWriteFilter(), binary);
    EXPECT_EQ(Descriptions(binary->GetInformation()),
              std::vector<std::string>{"grd|SRBGF 2.5 Binary Grid Format"});
    EXPECT_EQ(Descriptions(ascii->GetInformation()),
              std::vector<std::string>{"grd|SRAGF 2.5 ASCII Grid Format"});
    // Reading takes in more than writing: four formats behind one filter, while each write filter
    // names a single one.
    EXPECT_EQ(Descriptions(type.GetDefaultReadFilter()->GetInformation()),
              (std::vector<std::string>{"grd|SRBGF 2.x Binary Grid Format", "grd|SRAGF 2.x ASCII Grid Format",
                                        "grd|SRBGF 1.1 Format", "grd|SONDREL 6.3 ASCII Grid File Format"}));
    EXPECT_EQ(Str(binary->GetDefaultExtension()), "grd");
}

TEST(GridDocumentType, TakesGridFilesOnly) {
    TemporaryFolder folder;
    // MakeRangeTree(0, 10, 3) gives 3 x 3 nodes with values from 0 to 10; the tests below count on
    // both.
    const KV_FileName grid = WriteGrid(folder, "a.grd", MakeRangeTree(0, 10, 3));
    // Both files end in .grd, so only the content can tell them apart. The temporary stream closes
    // at the end of this statement, which puts the text on disk before the reader looks.
    std::ofstream(folder.Path("text.grd")) << "no grid here\n";
    KVF_PLUGIN_DocumentReadFilter *reader = GridType().GetDefaultReadFilter();
    EXPECT_TRUE(reader->FileHasThisFormat(grid));
    EXPECT_FALSE(reader->FileHasThisFormat(folder.File("text.grd")));
}

TEST(GridDocument, SaveAsOffersTheFormTheGridWasReadIn) {
    TemporaryFolder folder;
    const KV_FileName binary = WriteGrid(folder, "binary.grd", MakeRangeTree(0, 10, 3));
    const KV_FileName ascii = folder.File("ascii.grd");
    // Written directly with the ASCII writer, because WriteGrid produces the binary form.
    SRGF_WriteToSRGFFormatFile(ascii, MakeRangeTree(0, 10, 3), SRGF_StreamWriter_ASCII);
    GridType(); // makes the filters
    EXPECT_EQ(Open(binary)->GetDefaultWriteFilter(),
              LumaraSRBGFFormatGridDocumentWriteFilter::GetTheInstance());
    EXPECT_EQ(Open(ascii)->GetDefaultWriteFilter(),
              LumaraSRAGFFormatGridDocumentWriteFilter::GetTheInstance());
}

// The grid is never edited here, so a save that skipped unchanged grids would leave the file in
// its old form and fail the format checks after each write.
TEST(GridDocument, EachFilterWritesItsFormEvenForAnUnchangedGrid) {
    TemporaryFolder folder;
    const KV_FileName file = WriteGrid(folder, "a.grd", MakeRangeTree(5, 95, 4));
    std::unique_ptr<LumaraGridDocumentInstance> grid = Open(file);
    ASSERT_FALSE(grid->AccessSectionTreeHandle().NeedsToBeSaved());

    LumaraSRAGFFormatGridDocumentWriteFilter::GetTheInstance()->WriteToFile(file, grid.get());
    EXPECT_TRUE(SRBGF_DoesFileContainGridInSRAGFFormat(file));
    EXPECT_FALSE(grid->AccessSectionTreeHandle().NeedsToBeSaved());
    // Save As now preselects the form the grid has on disk.
    EXPECT_EQ(grid->GetDefaultWriteFilter(), LumaraSRAGFFormatGridDocumentWriteFilter::GetTheInstance());

    LumaraSRBGFFormatGridDocumentWriteFilter::GetTheInstance()->WriteToFile(file, grid.get());
    EXPECT_FALSE(SRBGF_DoesFileContainGridInSRAGFFormat(file));
    // Read into a separate tree, so the values come from the file and not from the document's
    // memory: 4 x 4 = 16 nodes, still ranging from 5 to 95.
    SRBGF_SectionTree back;
    SRBGF_ReadGridFromFile(file, back);
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(back), 16);
    EXPECT_EQ(SRBGF_SectionTreeUtil_FindExtremeGridPoints(back).Minimum, 5);
    EXPECT_EQ(SRBGF_SectionTreeUtil_FindExtremeGridPoints(back).Maximum, 95);
}

TEST(GridDocument, TwoDocumentsOfOneFileShareTheTreeAndBothNeedSaving) {
    TemporaryFolder folder;
    const KV_FileName file = WriteGrid(folder, "a.grd", MakeRangeTree(0, 10, 3));
    std::unique_ptr<LumaraGridDocumentInstance> first = Open(file), second = Open(file);
    // An edit goes between Begin and End. The checks follow End, when the change is complete and
    // the other document has been told.
    SRBGF_SectionTree &tree = first->AccessSectionTree_ReadWrite_Begin();
    SRBGF_SectionTreeTransformation_AddConstantToGrid(3).Transform(tree);
    first->AccessSectionTree_ReadWrite_End();
    // The edit went in through the first document and is read through the second: 10 + 3 = 13.
    EXPECT_EQ(SRBGF_SectionTreeUtil_FindExtremeGridPoints(second->AccessSectionTree_ReadOnly()).Maximum, 13);
    EXPECT_TRUE(first->GetNeedsToBeSaved());
    // The second document hears of the change through its data-changed callback.
    EXPECT_TRUE(second->GetNeedsToBeSaved());
}

// Stands in for the user's answer, the same for whatever file is asked about.
SRBGF_UnsavedGridChoiceType PickOpenGrid(const KV_FileName &) {
    return SRBGF_UnsavedGridChoice_UseOpenGrid;
}
SRBGF_UnsavedGridChoiceType PickFile(const KV_FileName &) {
    return SRBGF_UnsavedGridChoice_UseFile;
}

// File > Open of a grid file that the program holds with unsaved changes (a plot's grid raised by
// 3): the document shows the file as saved, unless the user picks the open grid. A document of the
// file leaves the changed grid alone, and saving it writes the file's own grid back.
TEST(GridDocument, OpeningAFileHeldWithUnsavedChangesShowsTheFileUnlessTheUserPicksTheOpenGrid) {
    TemporaryFolder folder;
    const KV_FileName file = WriteGrid(folder, "a.grd", MakeRangeTree(0, 10, 3));
    // This handle lives to the end of the test and so keeps the changed grid open while documents
    // of the same file come and go.
    SRBGF_SectionTreeHandle held = SRBGF_GetSectionTreeHandle(file, 3);
    SRBGF_SectionTreeTransformation_AddConstantToGrid(3).Transform(held.AccessData_ReadWrite_Begin());
    held.Imp_AccessData_ReadWrite_End();
    struct Case {
        SRBGF_UnsavedGridChoiceHook Hook;
        // The highest value the document should show: 10 as saved in the file, or 10 + 3 = 13 from
        // the open grid. Without a hook the file wins.
        double Max;
    } const cases[] = {{nullptr, 10}, {&PickFile, 10}, {&PickOpenGrid, 13}};
    for (const Case &c : cases) {
        // Set before Open, since the choice is made while the file is being loaded.
        SRBGF_SetUnsavedGridChoiceHook(c.Hook);
        std::unique_ptr<LumaraGridDocumentInstance> grid = Open(file);
        EXPECT_EQ(SRBGF_SectionTreeUtil_FindExtremeGridPoints(grid->AccessSectionTree_ReadOnly()).Maximum,
                  c.Max);
        // Checked on each pass, whichever grid was picked: opening a document must neither reset
        // the held grid to the file's values nor mark it as saved.
        EXPECT_EQ(SRBGF_SectionTreeUtil_FindExtremeGridPoints(held.AccessData_ReadOnly()).Maximum, 13);
        EXPECT_TRUE(held.NeedsToBeSaved());
    }
    SRBGF_SetUnsavedGridChoiceHook(&PickFile);
    {
        std::unique_ptr<LumaraGridDocumentInstance> grid = Open(file);
        // Raises the document's own grid from 10 to 11; the held one stays out of it.
        SRBGF_SectionTreeTransformation_AddConstantToGrid(1).Transform(
            grid->AccessSectionTree_ReadWrite_Begin());
        grid->AccessSectionTree_ReadWrite_End();
        LumaraSRBGFFormatGridDocumentWriteFilter::GetTheInstance()->WriteToFile(file, grid.get());
    }
    // The hook is shared by the whole process, so it is cleared before other tests open files.
    SRBGF_SetUnsavedGridChoiceHook(nullptr);
    SRBGF_SectionTree back;
    SRBGF_ReadGridFromFile(file, back);
    // 11 is the file's 10 plus 1. A result of 14 would mean that the held grid's unsaved 3 had
    // slipped into the file.
    EXPECT_EQ(SRBGF_SectionTreeUtil_FindExtremeGridPoints(back).Maximum, 11);
    EXPECT_EQ(SRBGF_SectionTreeUtil_FindExtremeGridPoints(held.AccessData_ReadOnly()).Maximum, 13);
}

TEST(GridDocument, RenamingKeepsTheDataUnderTheNewName) {
    TemporaryFolder folder;
    const KV_FileName file = WriteGrid(folder, "a.grd", MakeRangeTree(0, 10, 3));
    std::unique_ptr<LumaraGridDocumentInstance> grid = Open(file);
    const KV_FileName copy = folder.File("b.grd");
    // No b.grd exists yet, so the 9 nodes read back below can only come from the grid the document
    // already held.
    grid->SetFileName(copy, KVF_PLUGIN_DocumentInstance::FileNameChangeReason_Rename);
    LumaraSRBGFFormatGridDocumentWriteFilter::GetTheInstance()->WriteToFile(copy, grid.get());
    SRBGF_SectionTree back;
    SRBGF_ReadGridFromFile(copy, back);
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(back), 9);
}

TEST(GridDocument, AFailedSaveKeepsTheGridUnsavedAndTheOldFileAsItWas) {
    TemporaryFolder folder;
    const KV_FileName file = WriteGrid(folder, "a.grd", MakeRangeTree(0, 10, 3));
    std::ifstream in(folder.Path("a.grd"), std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration. The bytes are taken before the edit and the failed save, for comparison at the
    // end.
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::unique_ptr<LumaraGridDocumentInstance> grid = Open(file);
    SRBGF_SectionTreeTransformation_AddConstantToGrid(1).Transform(grid->AccessSectionTree_ReadWrite_Begin());
    grid->AccessSectionTree_ReadWrite_End();
    // Save As into a folder that does not exist.
    const KV_FileName unreachable = folder.File("missing/b.grd");
    grid->SetFileName(unreachable, KVF_PLUGIN_DocumentInstance::FileNameChangeReason_Rename);
    EXPECT_THROW(
        LumaraSRBGFFormatGridDocumentWriteFilter::GetTheInstance()->WriteToFile(unreachable, grid.get()),
        KV_Exception);
    // The mark may be cleared only after a successful write; otherwise the edit could be lost
    // without a warning.
    EXPECT_TRUE(grid->AccessSectionTreeHandle().NeedsToBeSaved());
    // A new stream, because the first one has already been read to its end.
    std::ifstream again(folder.Path("a.grd"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), old);
}

// Kept at namespace scope because the callback is a plain function and cannot capture a test's
// local variables.
const LumaraGridDocumentInstance *PlotMadeFor = nullptr;
void RecordPlotRequest(const LumaraGridDocumentInstance *grid) {
    PlotMadeFor = grid;
}

TEST(GridDocument, AnswersCreatePlotOfThisGridAndLeavesOtherMessages) {
    TemporaryFolder folder;
    std::unique_ptr<LumaraGridDocumentInstance> grid =
        Open(WriteGrid(folder, "site.grd", MakeRangeTree(0, 10, 3)));

    Lumara_Grid_CreateNewPlotOfThisGridCommandUpdateMessage update;
    // The second argument is false on the first pass and true on a later one. The document stays
    // silent here, so the same message can be reused for the first pass below.
    grid->HandleUpdate(update, true);
    EXPECT_FALSE(update.IsHandled()) << "only on the first pass";
    grid->HandleUpdate(update, false);
    EXPECT_TRUE(update.IsHandled());
    EXPECT_TRUE(update.Enabled);
    // A command the document does not know must stay unhandled, so that another handler can still
    // answer it.
    KVF_CopyCommandUpdateMessage other;
    grid->HandleUpdate(other, false);
    EXPECT_FALSE(other.IsHandled());

    Lumara_Grid_CreateNewPlotOfThisGridCommandMessage command;
    // With no function installed the command must fail with an exception instead of calling
    // through a null pointer.
    LumaraGridDocument_SetCreatePlotFunction(nullptr);
    EXPECT_THROW(grid->HandleCommand(command, false), KV_Exception);
    LumaraGridDocument_SetCreatePlotFunction(&RecordPlotRequest);
    // A fresh message, so that its handled state comes from this call alone and not from the one
    // that threw.
    Lumara_Grid_CreateNewPlotOfThisGridCommandMessage again;
    grid->HandleCommand(again, false);
    EXPECT_TRUE(again.IsHandled());
    EXPECT_EQ(PlotMadeFor, grid.get());
    LumaraGridDocument_SetCreatePlotFunction(nullptr);
}

} // namespace
