// The plot view printed through the virtual printer at 1:24,000: a PDF with the legend's title as
// text, two scale bars of that scale, and no page-sized image.

#include "KVFORM_Form.h"
#include "KVF_PLUGIN_DocumentManager.h"
#include "KVGIS_MapScale.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Registry.h"
#include "LumaraProgramTestSupport.h"
#include "Lumara_PlotDocumentInstance.h"
#include "Lumara_PrintOptions.h"
#include "Lumara_StandardPlotDocumentViewGlyph.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

namespace {

namespace fs = std::filesystem;
using lumara_program_test::RunPlotProgram;
using lumara_program_test::Step;

// Gives the command's standard output, empty if it cannot be started, so a tool that fails shows
// up as a text not found.
std::string Output(const std::string &command) {
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        while (size_t n = fread(buffer.data(), 1, buffer.size(), p))
            out.append(buffer.data(), n);
        pclose(p);
    }
    return out;
}

// Asks the shell whether it can find the tool, without running it.
bool Have(const std::string &tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Writes a grid and a plot of it to files, lets the plot program load and print that plot, and
// then examines the resulting PDF with the poppler tools.
TEST(PlotPrinting, PrintedAtAScaleGivesAVectorPageWithTheLegendsText) {
    SKIP_UNLESS_FRESH_PROCESS();
    if (!Have("pdftotext") || !Have("pdfinfo") || !Have("pdfimages"))
        GTEST_SKIP() << "poppler-utils are not installed";
    // The process id keeps test processes running at the same time apart; remove_all clears what
    // an earlier process with the same id may have left.
    const fs::path folder = fs::temp_directory_path() / ("lumara_print_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "printed");
    // A cone of 100 dB falling 0.05 dB per metre over 2 km in UTM zone 18.
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    KV_Array2D<double> values(51, 51);
    // Node (25, 25) lies at the centre and holds 100; the corners hold about 29.3. The levels 65,
    // 75 and 85 are circles of 700, 500 and 300 m, all closed within the grid's half width of 1000
    // m.
    for (int32_t i = 0; i < 51; ++i)
        for (int32_t j = 0; j < 51; ++j)
            values(i, j) = 100 - 0.05 * std::hypot(i * 40.0 - 1000, j * 40.0 - 1000);
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Cone", 51, 51, 40, 40, SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(499000, 4399000), 0, values));
    const KV_FileName grid((folder / "cone.grd").string().c_str());
    SRGF_WriteToSRGFFormatFile(grid, tree, SRGF_StreamWriter_Binary);
    LumaraPlot plot;
    LumaraPlotOptionsSet &o = plot.AccessPlotOptionsSet_ReadWrite();
    o.SetPrimaryGridFilename(grid);
    o.SetContourLevelsMethod(LumaraPlotOptionsSet::ContourLevelsMethod_ManualExact);
    LumaraPlotOptionsSet::ContourLevels_ManualExact_LevelsListType levels;
    levels.AddToTail({"65, 75, 85", LumaraPlotOptionsSet::GetContourStyleID_Primary()});
    o.SetContourLevels_ManualExact_Levels(levels);
    // The title is plain text in the form, which the PDF must give back as text. The two MapScale
    // fields account for the two scale bars counted at the end.
    o.SetLegend_Form(KVFORM_Form("Cone Site Noise Study{Plot}{MapScale}{MapScale}"));
    const KV_FileName plotFile((folder / "cone.lmr").string().c_str());
    plot.WriteToLumara4PlotFormatFile(plotFile);

    // The first step sets the print options and loads the plot; the second prints the view which
    // that loading has brought into focus.
    RunPlotProgram({
        Step([&] {
            KV_RegistryFolder *options =
                KV_GetApplicationConfigurationRegistry()->GetFolder("PrintOptionsConfiguration");
            // The values go into the registry first, because LoadFromAppRegistry then takes the
            // print options from there.
            KV_SetBool(options, "PrintToScale", true);
            KVGIS_SetMapScale(options, "Scale", KVGIS_MapScale(24000));
            Lumara::PrintOptions::LoadFromAppRegistry();
            W32SI_SetPrintOutputFolder((folder / "printed").c_str());
            KVF_PLUGIN_GetDocumentManager()->LoadCommandLineDocument(plotFile);
        }),
        Step([] {
            auto *view = dynamic_cast<LumaraStandardPlotDocumentViewGlyph *>(
                KVF_PLUGIN_GetDocumentManager()->GetFocusView());
            // A failed assertion leaves only this lambda. The test goes on and then also fails for
            // want of a PDF.
            ASSERT_NE(view, nullptr);
            view->HandlePrintRequest(false, KVF_PLUGIN_DocumentViewGlyph::DocumentSubset_Default);
        }),
    });
    std::string pdf;
    for (const auto &entry : fs::directory_iterator(folder / "printed"))
        if (entry.path().extension() == ".pdf")
            pdf = entry.path().string();
    ASSERT_FALSE(pdf.empty()) << "no print job was written";
    fs::create_directories(SONDREL_BINARY_DIR "/demo");
    // A small picture for looking at only: it is made if the tool is there, and its result is not
    // checked.
    if (Have("pdftoppm"))
        std::system(("pdftoppm -png -r 50 -singlefile '" + pdf +
                     "' '" SONDREL_BINARY_DIR "/demo/lumara-printed-plot'")
                        .c_str());
    // Shows only that pdfinfo can read the file; the number of pages is not checked.
    EXPECT_NE(Output("pdfinfo '" + pdf + "'").find("Pages:"), std::string::npos);
    const std::string text = Output("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find("Cone Site Noise Study"), std::string::npos) << text;
    EXPECT_NE(Output("pdffonts '" + pdf + "'").find("TrueType"), std::string::npos)
        << "the text is real text";
    // Two scale bars of 1:24,000, each titled with the scale: 1 inch = 2,000 feet.
    size_t bars = 0;
    // At 1:24,000 an inch stands for 24,000 / 12 = 2,000 feet. The check asks for at least two
    // finds, as the figure may also occur elsewhere on the page.
    for (size_t at = text.find("2,000"); at != std::string::npos; at = text.find("2,000", at + 1))
        ++bars;
    EXPECT_GE(bars, 2u) << text;
    // A vector page: no image as large as the page.
    const std::string images = Output("pdfimages -list '" + pdf + "'");
    // The list begins with two lines of heading, the column names and a rule, so exactly two line
    // breaks mean that the PDF holds no image at all.
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
    // Reached only when no assertion above has ended the test; otherwise the folder stays behind
    // with the PDF.
    fs::remove_all(folder);
}

} // namespace
