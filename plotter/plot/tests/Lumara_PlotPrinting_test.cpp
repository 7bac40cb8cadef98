// The plot view printed through the virtual printer at 1:24,000: a PDF with the legend's title and
// the contour labels as text, two scale bars of that scale, a contour 1,200 m across drawn 50 mm
// across on the page, and no page-sized image.

#include "KVFORM_Form.h"
#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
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
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>
#include <w32_commdlg_functions.h>

namespace {

namespace fs = std::filesystem;
using lumara_program_test::RunPlotProgram;
using lumara_program_test::Step;

std::string Output(const std::vector<std::string> &arguments) {
    return sondrel_test::StandardOutput(arguments);
}

bool Have(const std::string &tool) {
    return sondrel_test::ProgramOnPath(tool);
}

// A grey page rendering (a binary PGM as pdftoppm writes it); dark pixels are the drawing.
struct GreyPage {
    int Width = 0, Height = 0;
    std::vector<unsigned char> Pixels;
    bool Dark(int x, int y) const {
        return x >= 0 && y >= 0 && x < Width && y < Height &&
               Pixels[size_t(y) * size_t(Width) + size_t(x)] < 128;
    }
};

GreyPage ReadPgm(const std::string &path) {
    GreyPage page;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> page.Width >> page.Height >> maximum;
    in.get();
    if (magic != "P5" || maximum != 255)
        return {};
    page.Pixels.resize(size_t(page.Width) * size_t(page.Height));
    in.read(reinterpret_cast<char *>(page.Pixels.data()), std::streamsize(page.Pixels.size()));
    return in ? page : GreyPage{};
}

// From a point inside a ring, the middle of the first dark run met going in the step's direction.
double RingCrossing(const GreyPage &page, int x, int y, int dx, int dy) {
    while (!page.Dark(x, y) && x >= 0 && y >= 0 && x < page.Width && y < page.Height)
        x += dx, y += dy;
    const int startX = x, startY = y;
    while (page.Dark(x, y))
        x += dx, y += dy;
    return dx != 0 ? (startX + x - dx) / 2.0 : (startY + y - dy) / 2.0;
}

// The innermost ring around the dark pixels' centroid: its vertical diameter and its horizontal
// chord `offset` pixels above its centre, measured from line middle to line middle, in pixels. (A
// label may break the ring on its horizontal diameter.)
std::pair<double, double> InnermostRingSizes(const GreyPage &page, int offset) {
    double sumX = 0, sumY = 0, n = 0;
    for (int y = 0; y < page.Height; ++y)
        for (int x = 0; x < page.Width; ++x)
            if (page.Dark(x, y))
                sumX += x, sumY += y, ++n;
    int cx = int(sumX / std::max(n, 1.0)), cy = int(sumY / std::max(n, 1.0));
    // The centroid lies inside the ring; two rounds of chord middles find its centre.
    double down = 0;
    for (int round = 0; round < 2; ++round) {
        cx = int((RingCrossing(page, cx, cy, -1, 0) + RingCrossing(page, cx, cy, 1, 0)) / 2);
        const double top = RingCrossing(page, cx, cy, 0, -1), bottom = RingCrossing(page, cx, cy, 0, 1);
        down = bottom - top;
        cy = int((top + bottom) / 2);
    }
    const double chord =
        RingCrossing(page, cx, cy - offset, 1, 0) - RingCrossing(page, cx, cy - offset, -1, 0);
    return {down, chord};
}

TEST(PlotPrinting, PrintedAtAScaleGivesAVectorPageWithTheLegendsText) {
    RUN_IN_A_FRESH_PROCESS();
    if (!Have("pdftotext") || !Have("pdfinfo") || !Have("pdfimages"))
        GTEST_SKIP() << "poppler-utils are not installed";
    const fs::path folder = fs::temp_directory_path() / ("lumara_print_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "printed");
    // A cone of 100 dB falling 0.025 dB per metre over 3.2 km in UTM zone 18: its 85 dB contour is
    // a circle 1,200 m across, 50 mm on paper at 1:24,000.
    constexpr int32_t Nodes = 81;
    constexpr double Spacing = 40, Half = (Nodes - 1) * Spacing / 2;
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    KV_Array2D<double> values(Nodes, Nodes);
    for (int32_t i = 0; i < Nodes; ++i)
        for (int32_t j = 0; j < Nodes; ++j)
            values(i, j) = 100 - 0.025 * std::hypot(i * Spacing - Half, j * Spacing - Half);
    tree.AddBeforeENDFSection(
        new SRBGF_Section_GRID("Cone", Nodes, Nodes, Spacing, Spacing, SRBGF_Section_GRID::Unit_Meters,
                               KV_Point<double>(500000 - Half, 4400000 - Half), 0, values));
    const KV_FileName grid(sondrel_test::ProgramPath(folder / "cone.grd").c_str());
    SRGF_WriteToSRGFFormatFile(grid, tree, SRGF_StreamWriter_Binary);
    LumaraPlot plot;
    LumaraPlotOptionsSet &o = plot.AccessPlotOptionsSet_ReadWrite();
    o.SetPrimaryGridFilename(grid);
    o.SetContourLevelsMethod(LumaraPlotOptionsSet::ContourLevelsMethod_ManualExact);
    LumaraPlotOptionsSet::ContourLevels_ManualExact_LevelsListType levels;
    levels.AddToTail({"65, 75, 85", LumaraPlotOptionsSet::GetContourStyleID_Primary()});
    o.SetContourLevels_ManualExact_Levels(levels);
    // The primary contours labelled with their level, as the sample plots have them; the default
    // primary style has no label.
    LumaraPlotOptionsSet::ContourStyleListType styles = o.GetContourStyles();
    for (auto it = styles.GetIterator(); it.IsValid(); it.Increment())
        if (it.Value().ID == LumaraPlotOptionsSet::GetContourStyleID_Primary())
            it.Value().Label = "{Level}";
    o.SetContourStyles(styles);
    o.SetLegend_Form(KVFORM_Form("Cone Site Noise Study{Plot}{MapScale}{MapScale}"));
    const KV_FileName plotFile(sondrel_test::ProgramPath(folder / "cone.lmr").c_str());
    plot.WriteToLumara4PlotFormatFile(plotFile);

    RunPlotProgram({
        Step([&] {
            KV_RegistryFolder *options =
                KV_GetApplicationConfigurationRegistry()->GetFolder("PrintOptionsConfiguration");
            KV_SetBool(options, "PrintToScale", true);
            KVGIS_SetMapScale(options, "Scale", KVGIS_MapScale(24000));
            Lumara::PrintOptions::LoadFromAppRegistry();
            W32SI_SetPrintOutputFolder(sondrel_test::ProgramPath(folder / "printed").c_str());
            KVF_PLUGIN_GetDocumentManager()->LoadCommandLineDocument(plotFile);
        }),
        Step([] {
            auto *view = dynamic_cast<LumaraStandardPlotDocumentViewGlyph *>(
                KVF_PLUGIN_GetDocumentManager()->GetFocusView());
            ASSERT_NE(view, nullptr);
            view->HandlePrintRequest(false, KVF_PLUGIN_DocumentViewGlyph::DocumentSubset_Default);
        }),
    });
    std::string pdf;
    for (const auto &entry : fs::directory_iterator(folder / "printed"))
        if (entry.path().extension() == ".pdf")
            pdf = entry.path().string();
    ASSERT_FALSE(pdf.empty()) << "no print job was written";
    fs::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
    fs::copy_file(pdf, (std::string(SONDREL_BINARY_DIR) + "/demo/lumara-printed-plot.pdf").c_str(),
                  fs::copy_options::overwrite_existing);
    if (Have("pdftoppm")) {
        // At 254 pixels per inch a pixel is 0.1 mm: the 1,200 m circle is 500 pixels across, and its
        // chord 150 pixels (15 mm, 360 m) from the centre is 400 pixels long.
        const std::string rendering = (folder / "page").string();
        ASSERT_EQ(sondrel_test::RunStatus({"pdftoppm", "-gray", "-r", "254", "-singlefile", pdf, rendering}),
                  0);
        const auto [diameter, chord] = InnermostRingSizes(ReadPgm(rendering + ".pgm"), 150);
        EXPECT_NEAR(diameter, 500, 3);
        EXPECT_NEAR(chord, 400, 3);
    }
    if (Have("pdftoppm"))
        sondrel_test::RunStatus({"pdftoppm", "-png", "-r", "50", "-singlefile", pdf,
                                 std::string(SONDREL_BINARY_DIR) + "/demo/lumara-printed-plot"});
    EXPECT_NE(Output({"pdfinfo", pdf}).find("Pages:"), std::string::npos);
    const std::string text = Output({"pdftotext", "-layout", pdf, "-"});
    EXPECT_NE(text.find("Cone Site Noise Study"), std::string::npos) << text;
    for (const char *label : {"65", "75", "85"})
        EXPECT_NE(text.find(label), std::string::npos) << "contour label " << label << " in\n" << text;
    EXPECT_NE(Output({"pdffonts", pdf}).find("TrueType"), std::string::npos) << "the text is real text";
    // Two scale bars of 1:24,000, each titled with the scale: 1 inch = 2,000 feet.
    size_t bars = 0;
    for (size_t at = text.find("2,000"); at != std::string::npos; at = text.find("2,000", at + 1))
        ++bars;
    EXPECT_GE(bars, 2u) << text;
    // A vector page: no image as large as the page.
    const std::string images = Output({"pdfimages", "-list", pdf});
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;
    fs::remove_all(folder);
}

// A plot of the colour gradient and the 60 dB contour over a plane rising 0.01 dB per metre eastwards
// across 3.2 km of UTM zone 18, written beside its grid.
KV_FileName WriteGradientPlot(const fs::path &folder) {
    constexpr int32_t Nodes = 33;
    constexpr double Spacing = 100;
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    KV_Array2D<double> values(Nodes, Nodes);
    for (int32_t i = 0; i < Nodes; ++i)
        for (int32_t j = 0; j < Nodes; ++j)
            values(i, j) = 50 + 0.01 * i * Spacing;
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Plane", Nodes, Nodes, Spacing, Spacing,
                                                     SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(498400, 4398400), 0, values));
    const KV_FileName grid(sondrel_test::ProgramPath(folder / "plane.grd").c_str());
    SRGF_WriteToSRGFFormatFile(grid, tree, SRGF_StreamWriter_Binary);
    LumaraPlot plot;
    LumaraPlotOptionsSet &o = plot.AccessPlotOptionsSet_ReadWrite();
    o.SetPrimaryGridFilename(grid);
    o.SetColorGradient_Show(true);
    o.SetContourLevelsMethod(LumaraPlotOptionsSet::ContourLevelsMethod_ManualExact);
    LumaraPlotOptionsSet::ContourLevels_ManualExact_LevelsListType levels;
    levels.AddToTail({"60", LumaraPlotOptionsSet::GetContourStyleID_Primary()});
    o.SetContourLevels_ManualExact_Levels(levels);
    o.SetLegend_Form(KVFORM_Form("Plane{Plot}{MapScale}"));
    const KV_FileName plotFile(sondrel_test::ProgramPath(folder / "plane.lmr").c_str());
    plot.WriteToLumara4PlotFormatFile(plotFile);
    return plotFile;
}

// One image of a PDF as pdfimages lists it.
struct ListedImage {
    long Width = 0, Height = 0;
    double PixelsPerInchX = 0, PixelsPerInchY = 0;
};

std::vector<ListedImage> ListImages(const std::string &pdf) {
    std::istringstream list(Output({"pdfimages", "-list", pdf}));
    std::vector<ListedImage> images;
    std::string line;
    for (int header = 0; header < 2 && std::getline(list, line); ++header) {
    }
    while (std::getline(list, line)) {
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        std::istringstream row(line);
        std::vector<std::string> columns;
        for (std::string column; row >> column;)
            columns.push_back(column);
        if (columns.size() < 14)
            continue;
        images.push_back(
            {std::stol(columns[3]), std::stol(columns[4]), std::stod(columns[12]), std::stod(columns[13])});
    }
    return images;
}

class PrintedGradient : public testing::TestWithParam<int32_t> {};

INSTANTIATE_TEST_SUITE_P(Scales, PrintedGradient, testing::Values(24000, 1000, 100),
                         [](const testing::TestParamInfo<int32_t> &p) {
                             return "OneTo" + std::to_string(p.param);
                         });

// A gradient printed at any scale is a picture of the part of the grid on the page at the printer's
// resolution (300 pixels per inch here), never fewer than 72 pixels per inch of paper and never more
// pixels than the bound, and the page renders with the gradient on it.
TEST_P(PrintedGradient, IsAPictureOfThePrintedAreaAtThePrintersResolutionWithinABound) {
    RUN_IN_A_FRESH_PROCESS();
    if (!Have("pdfimages") || !Have("pdftoppm"))
        GTEST_SKIP() << "poppler-utils are not installed";
    const fs::path folder = fs::temp_directory_path() / ("lumara_gradient_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "printed");
    const KV_FileName plotFile = WriteGradientPlot(folder);
    RunPlotProgram({
        Step([&] {
            KV_RegistryFolder *options =
                KV_GetApplicationConfigurationRegistry()->GetFolder("PrintOptionsConfiguration");
            KV_SetBool(options, "PrintToScale", true);
            KVGIS_SetMapScale(options, "Scale", KVGIS_MapScale(GetParam()));
            Lumara::PrintOptions::LoadFromAppRegistry();
            W32SI_SetPrintOutputFolder(sondrel_test::ProgramPath(folder / "printed").c_str());
            KVF_PLUGIN_GetDocumentManager()->LoadCommandLineDocument(plotFile);
        }),
        Step([] {
            auto *view = dynamic_cast<LumaraStandardPlotDocumentViewGlyph *>(
                KVF_PLUGIN_GetDocumentManager()->GetFocusView());
            ASSERT_NE(view, nullptr);
            view->HandlePrintRequest(false, KVF_PLUGIN_DocumentViewGlyph::DocumentSubset_Default);
        }),
    });
    std::string pdf;
    for (const auto &entry : fs::directory_iterator(folder / "printed"))
        if (entry.path().extension() == ".pdf")
            pdf = entry.path().string();
    ASSERT_FALSE(pdf.empty()) << "no print job was written";
    const std::vector<ListedImage> images = ListImages(pdf);
    ASSERT_EQ(images.size(), 1u) << Output({"pdfimages", "-list", pdf});
    const ListedImage &gradient = images[0];
    EXPECT_GE(gradient.PixelsPerInchX, 72) << Output({"pdfimages", "-list", pdf});
    EXPECT_GE(gradient.PixelsPerInchY, 72) << Output({"pdfimages", "-list", pdf});
    EXPECT_LE(gradient.Width * gradient.Height, 4'200'000) << Output({"pdfimages", "-list", pdf});
    // Rendered, the middle of the page is the gradient's colour, not the white paper.
    const std::string rendering = (folder / "page").string();
    ASSERT_EQ(sondrel_test::RunStatus({"pdftoppm", "-gray", "-r", "20", "-singlefile", pdf, rendering}), 0);
    const GreyPage page = ReadPgm(rendering + ".pgm");
    ASSERT_GT(page.Width, 0);
    const unsigned char middle =
        page.Pixels[size_t(page.Height / 2) * size_t(page.Width) + size_t(page.Width / 2)];
    EXPECT_LT(middle, 250);
    fs::remove_all(folder);
}

// The sample plot the suite ships, printed as the walk-through prints it: its page names the plot
// and the grid, says what the contours' numbers are and carries the scale bar, besides the labelled
// contours.
TEST(PlotPrinting, TheShippedSamplePlotPrintsItsTitleMetricAndScale) {
    RUN_IN_A_FRESH_PROCESS();
    if (!Have("pdftotext"))
        GTEST_SKIP() << "poppler-utils are not installed";
    const fs::path folder = fs::temp_directory_path() / ("lumara_sample_print_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "printed");
    const fs::path shipped = std::string(SONDREL_BINARY_DIR) + "/suite/lumara";
    for (const char *name : {"Sample Plot - Contours.lmr", "Sample Grid - Airport Noise.grd"})
        fs::copy_file(shipped / name, folder / name);
    fs::copy(shipped / "SampleMapData", folder / "SampleMapData");
    // The plot names its grid and map by relative names, read from the current folder, as the
    // plotter run from its own folder reads them.
    fs::current_path(folder);
    const KV_FileName plotFile(sondrel_test::ProgramPath(folder / "Sample Plot - Contours.lmr").c_str());
    RunPlotProgram({
        Step([&] {
            W32SI_SetPrintOutputFolder(sondrel_test::ProgramPath(folder / "printed").c_str());
            KVF_PLUGIN_GetDocumentManager()->LoadCommandLineDocument(plotFile);
        }),
        Step([] {
            auto *view = dynamic_cast<LumaraStandardPlotDocumentViewGlyph *>(
                KVF_PLUGIN_GetDocumentManager()->GetFocusView());
            ASSERT_NE(view, nullptr);
            view->HandlePrintRequest(false, KVF_PLUGIN_DocumentViewGlyph::DocumentSubset_Default);
        }),
    });
    std::string pdf;
    for (const auto &entry : fs::directory_iterator(folder / "printed"))
        if (entry.path().extension() == ".pdf")
            pdf = entry.path().string();
    ASSERT_FALSE(pdf.empty()) << "no print job was written";
    fs::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
    if (Have("pdftoppm"))
        sondrel_test::RunStatus({"pdftoppm", "-png", "-r", "50", "-singlefile", pdf,
                                 std::string(SONDREL_BINARY_DIR) + "/demo/lumara-printed-sample-plot"});
    const std::string text = Output({"pdftotext", "-layout", pdf, "-"});
    for (const char *wanted : {"Sample Plot - Contours", "Grid Sample Grid - Airport Noise.grd, DNL in dB",
                               "DNL contours in dB", "Scale in", "65", "75", "85"})
        EXPECT_NE(text.find(wanted), std::string::npos) << wanted << " in\n" << text;
    fs::remove_all(folder);
}

} // namespace

// A plain print on a printer without a folder of its own asks for the PDF's name, proposing the
// plot's name beside the plot whatever the folder the program runs in, writes it there and says
// where it went.
TEST(PlotPrinting, APlainPrintAsksForThePdfProposingThePlotsNameBesideIt) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path folder = fs::temp_directory_path() / ("lumara_plain_print_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "plots");
    const fs::path shipped = std::string(SONDREL_BINARY_DIR) + "/suite/lumara";
    fs::copy_file(shipped / "Sample Plot - Contours.lmr", folder / "plots" / "Example Field - Baseline.lmr");
    // The grid and the map data lie beside the plot (a grid found elsewhere is told in a notice; a
    // map is looked for there alone).
    fs::copy_file(shipped / "Sample Grid - Airport Noise.grd",
                  folder / "plots" / "Sample Grid - Airport Noise.grd");
    fs::copy(shipped / "SampleMapData", folder / "plots" / "SampleMapData");
    fs::current_path(folder);
    const KV_FileName plotFile(
        sondrel_test::ProgramPath(folder / "plots" / "Example Field - Baseline.lmr").c_str());
    const std::string chosen = sondrel_test::ProgramPath(folder / "plots" / "Example Field - Baseline.pdf");
    std::string proposed, notice = "none";
    RunPlotProgram({
        Step([&] {
            W32SI_SetPrintOutputFolder(nullptr);
            W32SI_ResetCommonDialogs();
            KVF_PLUGIN_GetDocumentManager()->LoadCommandLineDocument(plotFile);
        }),
        [&] {
            RunLater([&] {
                auto *view = dynamic_cast<LumaraStandardPlotDocumentViewGlyph *>(
                    KVF_PLUGIN_GetDocumentManager()->GetFocusView());
                if (view) {
                    W32SI_CommonDialogAnswer save;
                    save.kind = W32SI_DIALOG_SAVEFILE;
                    save.fileName = chosen.c_str();
                    W32SI_QueueCommonDialogAnswer(&save);
                    view->HandlePrintRequest(false, KVF_PLUGIN_DocumentViewGlyph::DocumentSubset_Default);
                    W32SI_CommonDialogRecord asked{};
                    W32SI_GetCommonDialogRecord(W32SI_GetCommonDialogRecordCount() - 1, &asked);
                    proposed = std::string(asked.initialDir) + "|" + asked.initialFile;
                }
                KeepGoing();
            });
        },
        [&] {
            if (KVF_DialogBox *d = FrontDialog()) {
                notice = Str(d->GetTitle());
                std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
                FindAll(d->GetClientGlyph(), texts);
                for (auto *t : texts)
                    notice += "|" + Str(t->GetText());
            }
            TypeKeyAndGoOn(VK_RETURN);
        },
    });
    EXPECT_EQ(notice, "Printed to File|The document was printed to the file \"" + chosen + "\".");
    EXPECT_EQ(proposed, sondrel_test::ProgramPath(folder / "plots") + "/|Example Field - Baseline.pdf");
    std::vector<std::string> pdfs;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".pdf")
            pdfs.push_back(fs::relative(entry.path(), folder).string());
    EXPECT_EQ(pdfs, std::vector<std::string>{"plots/Example Field - Baseline.pdf"});
    fs::remove_all(folder);
}
