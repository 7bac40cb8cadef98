// The grid document's window in a whole program on the headless display: its title says while the
// grid is changed and not saved.

#include "LumaraProgramTestSupport.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"

#include "KVF_ChangeableClientNullContainerGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_PLUGIN_DocumentViewGlyph.h"
#include "KVF_PLUGIN_Workspace.h"
#include "KVF_PLUGIN_WorkspacePlugin.h"
#include "KVF_TabSelectableClientGlyph.h"
#include "Lumara_GridDocument.h"
#include "Lumara_StandardGridDocumentViewGlyph.h"
#include "SRBGF_SectionTreeTransformation.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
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

// A grid file of 2 x 2 zero nodes 100 m apart in a local cartesian system, "a.grd" in a folder of
// the test's own named after the test, removed as the test program ends.
KV_FileName WriteSmallGrid(const std::string &folderName) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / (folderName + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    sondrel_test::RemoveAtExit(folder);
    const KV_FileName file(KV_String(sondrel_test::ProgramPath(folder / "a.grd").c_str()));
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("G", 2, 2, 100, 100, SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(0, 0), 0, KV_Array2D<double>(2, 2)));
    SRGF_WriteToSRGFFormatFile(file, tree, SRGF_StreamWriter_Binary);
    return file;
}

} // namespace

// The grid's window title says while the grid is changed and not saved, and no longer once saved.
TEST(GridDocumentWindow, TheTitleSaysWhileTheGridIsChangedAndNotSaved) {
    RUN_IN_A_FRESH_PROCESS();
    using lumara_program_test::Step;
    static KV_FileName file;
    file = WriteSmallGrid("grid_document_window");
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

namespace {

LumaraStandardGridDocumentViewGlyph *GridView() {
    return dynamic_cast<LumaraStandardGridDocumentViewGlyph *>(FocusItem());
}

// The section the details pane names and what it shows of it: "shown" when its contents lie
// wholly inside every glyph that holds them (no frame clips them) and some pixel of theirs on the
// screen differs from the rest.
std::string DetailsShown() {
    LumaraStandardGridDocumentViewGlyph *view = GridView();
    if (!view)
        return "no grid view";
    const std::string label = Str(view->GetDetailsLabel()->GetLabelText());
    KVF_Glyph *contents = view->GetDetailsContents()->GetFirstChild();
    if (!contents)
        return label + ": nothing";
    const KVF_Rectangle r = contents->GlyphToScreen(contents->GetBorderRect());
    KVF_Rectangle visible = r;
    for (KVF_Glyph *g = contents->GetParent(); g && g != view; g = g->GetParent())
        visible = KV_Intersection(visible, g->GlyphToScreen(g->GetBorderRect()));
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    W32SI_GetScreenPixels(&pixels, &w, &h);
    std::set<uint32_t> colours;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, h); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, w); ++x)
            colours.insert(pixels[size_t(y) * size_t(w) + size_t(x)]);
    const bool whole = r.width > 0 && r.height > 0 && visible == r;
    return label + (whole && colours.size() > 1 ? ": shown" : ": clipped");
}

} // namespace

// The Details tab shows each section's contents whole as soon as it is chosen, however much
// larger than the one before, without the window being laid out again.
TEST(GridDocumentWindow, TheDetailsTabShowsTheSelectedSectionAtOnce) {
    RUN_IN_A_FRESH_PROCESS();
    using lumara_program_test::Step;
    static KV_FileName file;
    file = WriteSmallGrid("grid_details");
    static std::vector<std::string> shown;
    lumara_program_test::RunPlotProgram<GridPersonality>({
        Step([] { KVF_PLUGIN_GetDocumentManager()->LoadCommandLineDocument(file); }),
        Step([] {}),
        // The tab by its mnemonic; the section list has the focus there.
        [] {
            W32SI_PressKey(VK_MENU, TRUE);
            W32SI_TypeKey('D');
            W32SI_PressKey(VK_MENU, FALSE);
            KeepGoing();
        },
        Step([] {}),
        // The file's first section, whose description is empty; then a step down the list to
        // each next section, as a person waits for the pane.
        [] {
            shown.push_back(GridView() ? Str(GridView()->GetDetailsLabel()->GetLabelText()) : "no grid view");
            if (GridView())
                GridView()->GetSectionList()->PutOnFocusPath();
            W32SI_TypeKey(VK_DOWN);
            W32SI_AdvanceVirtualClock(2000);
            KeepGoing();
        },
        Step([] {}),
        [] {
            shown.push_back(DetailsShown());
            W32SI_TypeKey(VK_DOWN);
            W32SI_AdvanceVirtualClock(2000);
            KeepGoing();
        },
        Step([] {}),
        Step([] { shown.push_back(DetailsShown()); }),
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"Contents of SRGF section TITL",
                                               "Contents of SRGF section CART: shown",
                                               "Contents of SRGF section GRID: shown"}));
}
