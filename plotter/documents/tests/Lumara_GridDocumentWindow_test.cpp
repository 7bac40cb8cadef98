// The grid document's window in a whole program on the headless display: its title says while the
// grid is changed and not saved.

#include "LumaraProgramTestSupport.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"

#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_PLUGIN_DocumentViewGlyph.h"
#include "KVF_PLUGIN_Workspace.h"
#include "KVF_PLUGIN_WorkspacePlugin.h"
#include "Lumara_GridDocument.h"
#include "SRBGF_SectionTreeTransformation.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class GridPersonality : public KVF_PLUGIN_DocumentViewApplicationPersonality {
public:
    void AddDocumentTypes(KVF_PLUGIN_DocumentManagerGlyph *manager) override {
        manager->AddDocumentType(KV_UniquePtr<KVF_PLUGIN_DocumentType>(new LumaraGridDocumentType));
    }
};

KVF_PLUGIN_WorkspaceItemGlyph *FocusItem() {
    KVF_PLUGIN_WorkspaceGlyph *workspace = KVF_PLUGIN_GetWorkspace();
    return workspace ? workspace->GetFocusItem() : nullptr;
}

} // namespace

// The grid's window title says while the grid is changed and not saved, and no longer once saved.
TEST(GridDocumentWindow, TheTitleSaysWhileTheGridIsChangedAndNotSaved) {
    SKIP_UNLESS_FRESH_PROCESS();
    using lumara_program_test::Step;
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("grid_document_window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    sondrel_test::RemoveAtExit(folder);
    static KV_FileName file;
    file = KV_FileName(KV_String(sondrel_test::ProgramPath(folder / "a.grd").c_str()));
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("G", 2, 2, 100, 100, SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(0, 0), 0, KV_Array2D<double>(2, 2)));
    SRGF_WriteToSRGFFormatFile(file, tree, SRGF_StreamWriter_Binary);
    static std::vector<std::string> titles;
    const auto noteTitle = [] {
        KVF_PLUGIN_WorkspaceItemGlyph *item = FocusItem();
        titles.push_back(item ? Str(item->GetLabel()) : std::string("no window"));
    };
    const auto grid = [] {
        auto *view = dynamic_cast<KVF_PLUGIN_DocumentViewGlyph *>(FocusItem());
        return view ? dynamic_cast<LumaraGridDocumentInstance *>(view->GetDocumentInstance()) : nullptr;
    };
    lumara_program_test::RunPlotProgram<GridPersonality>({
        Step([] { KVF_PLUGIN_GetDocumentManager()->LoadCommandLineDocument(file); }),
        Step([] {}),
        Step([&] {
            noteTitle();
            LumaraGridDocumentInstance *g = grid();
            ASSERT_NE(g, nullptr);
            SRBGF_SectionTreeTransformation_AddConstantToGrid(3).Transform(
                g->AccessSectionTree_ReadWrite_Begin());
            g->AccessSectionTree_ReadWrite_End();
        }),
        Step([] {}),
        Step([&] {
            noteTitle();
            LumaraGridDocumentInstance *g = grid();
            ASSERT_NE(g, nullptr);
            LumaraSRBGFFormatGridDocumentWriteFilter::GetTheInstance()->WriteToFile(file, g);
        }),
        Step([] {}),
        Step([&] { noteTitle(); }),
    });
    EXPECT_EQ(titles, (std::vector<std::string>{"a.grd", "a.grd (changed, not saved)", "a.grd"}));
}
