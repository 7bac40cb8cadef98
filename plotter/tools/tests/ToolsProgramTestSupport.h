#pragma once
// The plot program of the toolbar and tool tests, on the headless display: a cone grid of 100 dB at
// its centre in UTM zone 18 with a plot of it, the plot view opened in an 800 x 600 main window,
// the view's picture glyph and the screenshots kept in the build's demo folder.

#include "../../../lib/KVGISxKVF/tests/KVGISxKVFMapTestSupport.h"
#include "LumaraProgramTestSupport.h"
#include "SondrelProgramText.h"

#include "KVF_PLUGIN_DocumentManager.h"
#include "KVLOW_WIN_Core.h"
#include "Lumara_Picture.h"
#include "Lumara_PlotDocumentInstance.h"
#include "Lumara_StandardPlotDocumentViewGlyph.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include <filesystem>
#include <string>

namespace tools_test {

namespace fs = std::filesystem;
using lumara_program_test::RunPlotProgram;
using lumara_program_test::Step;

// A fresh folder for one test, removed afterwards.
struct Folder {
    Folder() {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        Path = fs::temp_directory_path() /
               ("lumara_tools_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
    // A file in the folder as the program names it, in its code page; Path is the system's.
    KV_FileName File(const std::string &name) const {
        return KV_FileName(sondrel_test::ProgramPath(Path / name).c_str());
    }
    fs::path Path;
};

// A cone of 100 dB at its centre falling 0.05 dB a metre, 41 by 41 nodes 50 m apart (2 km
// across) centred on (500000, 4400000) in UTM zone 18, and a plot of it.
constexpr double ConeCentreEasting = 500000, ConeCentreNorthing = 4400000;

inline KV_FileName WriteConePlot(const Folder &folder) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    constexpr int32_t n = 41;
    constexpr double spacing = 50, half = (n - 1) * spacing / 2;
    KV_Array2D<double> values(n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            values(i, j) = 100 - 0.05 * std::hypot(i * spacing - half, j * spacing - half);
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID(
        "Cone", n, n, spacing, spacing, SRBGF_Section_GRID::Unit_Meters,
        KV_Point<double>(ConeCentreEasting - half, ConeCentreNorthing - half), 0, values));
    const KV_FileName grid = folder.File("cone.grd");
    SRGF_WriteToSRGFFormatFile(grid, tree, SRGF_StreamWriter_Binary);
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(grid);
    const KV_FileName file = folder.File("cone.lmr");
    plot.WriteToLumara4PlotFormatFile(file);
    return file;
}

// The first two start-up stages, once per process, for the tests outside a running program.
inline void InitializeFramework() {
    using IS = KV_InitializationService;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    if (IS::GetMostRecentStageStarted() < IS::Stage_InitializeTranslationUnit) {
        IS::PerformStage(IS::Stage_InitializeDefinition);
        IS::PerformStage(IS::Stage_InitializeTranslationUnit);
    }
}

// The whole of a file's text.
inline std::string FileText(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline LumaraStandardPlotDocumentViewGlyph *FocusPlotView() {
    KVF_PLUGIN_DocumentManagerGlyph *manager = KVF_PLUGIN_GetDocumentManager();
    return manager ? dynamic_cast<LumaraStandardPlotDocumentViewGlyph *>(manager->GetFocusView()) : nullptr;
}

inline LumaraGISPictureGlyph *PlotGlyph() {
    LumaraStandardPlotDocumentViewGlyph *view = FocusPlotView();
    return view ? view->GetPictureGlyph() : nullptr;
}

// Opens the plot and sizes the main window; the view lays out by the next step.
inline std::function<void()> OpenPlot(const KV_FileName &plot) {
    return Step([plot] {
        KVF_PLUGIN_GetDocumentManager()->LoadCommandLineDocument(plot);
        SetWindowPos(MainWindowHandle(), nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOMOVE);
    });
}

// A point of a glyph on the screen, at a fraction of its width and height.
inline KVF_Point ScreenPoint(KVF_Glyph *glyph, double fx, double fy) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    return KVF_Point(r.x + int32_t(r.width * fx), r.y + int32_t(r.height * fy));
}

// The whole screen, or the front dialog's window, as a PNG in the demo folder.
inline void Screenshot(const std::string &name, HWND window = nullptr) {
    const fs::path shot = fs::path(SONDREL_BINARY_DIR) / "demo" / "plotter" / name;
    fs::create_directories(shot.parent_path());
    RECT r{};
    if (window)
        GetWindowRect(window, &r);
    W32SI_SaveScreenPng(shot.c_str(), window ? &r : nullptr);
}

} // namespace tools_test
