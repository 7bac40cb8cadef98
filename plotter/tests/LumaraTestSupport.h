#pragma once
// Fixtures of the plotter's tests: a fresh folder per test, grid files written through the grid
// library (a cone whose contours are circles of known radius in a UTM zone, a flat grid, a grid with
// a range of values), and a capture of the errors the code reports.

#include "KVLOW_WIN_Core.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"
#include "KV_String.h"
#include "Lumara_Plot.h"
#include "Lumara_Version.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"
#include <w32_kernel.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace lumara_test {

inline std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// The walk-through step that waits for the plotter's main window, whose title is the program's
// name and version, then what the suffix matches ("*": any document's name after it).
inline std::string ExpectMainWindow(const std::string &suffix = "") {
    return "expect window \"Lumara " + std::string(LumaraVersion) + suffix + "\"\n";
}

// What an outside check (ogrinfo, pdfinfo ...) started from its arguments writes to standard output.
inline std::string RunCommand(const std::vector<std::string> &arguments) {
    return sondrel_test::StandardOutput(arguments);
}

// Each value of the one column an ogrinfo SQL query over a file selects, as ogrinfo prints it, with
// the number of rows that hold it.
inline std::map<std::string, int> OgrinfoColumn(const std::string &file, const std::string &sql) {
    std::istringstream report(RunCommand({"ogrinfo", "-q", "-dialect", "sqlite", "-sql", sql, file}));
    std::map<std::string, int> values;
    for (std::string line; std::getline(report, line);)
        if (line.find(" (") != std::string::npos && line.find(" = ") != std::string::npos &&
            line.find("OGRFeature") == std::string::npos)
            ++values[line.substr(line.rfind(" = ") + 3)];
    return values;
}

// The first two start-up stages, once per process: the framework's fixed state (registered layer
// types, the application configuration registry) as a program's start-up makes it.
inline void EnsureFrameworkInitialized() {
    using IS = KV_InitializationService;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    if (IS::GetMostRecentStageStarted() < IS::Stage_InitializeTranslationUnit) {
        IS::PerformStage(IS::Stage_InitializeDefinition);
        IS::PerformStage(IS::Stage_InitializeTranslationUnit);
    }
}

// A fresh, empty folder for one test, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder() {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "lumara_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                           std::to_string(::getpid());
        // A parameterised test's names hold slashes: one folder, not a tree whose top would stay.
        for (char &c : name)
            if (c == '/')
                c = '_';
        Folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
    // A name in the folder as the system spells it (for std::filesystem, streams, child processes).
    std::string Path(const std::string &name) const { return (Folder / name).string(); }
    // The same name as the program spells it, in its code page, for the program's own functions.
    std::string Program(const std::string &name) const { return sondrel_test::ProgramText(Path(name)); }
    KV_FileName File(const std::string &name) const { return KV_FileName(KV_String(Program(name).c_str())); }

private:
    std::filesystem::path Folder;
};

// Every error reported while it lives, instead of the report the test program would make.
class ReportedErrors {
public:
    ReportedErrors() {
        // The default legend form is read (and an error reading it reported) once per run, on
        // first use: not one of the errors a test looks for.
        LumaraPlotOptionsSet::GetDefaultLegend_Form();
        Errors().clear();
        KV_SetErrorReportFunction(&Capture);
    }
    ~ReportedErrors() { KV_SetErrorReportFunction(&Ignore); }
    static std::vector<std::string> &Errors() {
        static std::vector<std::string> errors;
        return errors;
    }

private:
    static void Capture(const KV_Exception &e, KV_ReportErrorLevelType) {
        Errors().push_back(Str(e.GetName()) + "|" + Str(e.GetDescription()));
    }
    static void Ignore(const KV_Exception &, KV_ReportErrorLevelType) {}
};

// The cone: a peak of PeakValue falling by Slope per metre from the centre of an N x N grid of
// Spacing metres, in UTM zone 18 near its central meridian. The level L is the circle of radius
// (PeakValue - L) / Slope about the centre.
struct Cone {
    static constexpr int32_t N = 101;
    static constexpr double Spacing = 20.0; // metres
    static constexpr double PeakValue = 100.0;
    static constexpr double Slope = 0.05; // per metre: 20 dB per 400 m
    static constexpr double CentreEasting = 500000.0;
    static constexpr double CentreNorthing = 4400000.0;
    static double Radius(double level) { return (PeakValue - level) / Slope; }
};

// A steeper or higher cone than the standard one comes from its own peak and slope.
inline SRBGF_SectionTree MakeConeTree(int32_t n = Cone::N, double spacing = Cone::Spacing,
                                      double peak = Cone::PeakValue, double slope = Cone::Slope,
                                      double centreNorthing = Cone::CentreNorthing) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    const double half = (n - 1) * spacing / 2;
    KV_Array2D<double> values(n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            values(i, j) = peak - slope * std::hypot(i * spacing - half, j * spacing - half);
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID(
        "Cone", n, n, spacing, spacing, SRBGF_Section_GRID::Unit_Meters,
        KV_Point<double>(Cone::CentreEasting - half, centreNorthing - half), 0, values));
    return tree;
}

// A grid in longitude and latitude (no reference point, no UTM zone) of 121 x 81 nodes 500 m
// apart from its origin at 17.2 S (or every step-th of them): a cone of 90, 30 km east and 20 km
// north of the origin, falling by 1 per kilometre. At 179.75 E its nodes run on east past 180
// degrees.
inline SRBGF_SectionTree MakeLongLatConeTree(double originLongitude, int32_t step = 1) {
    const int32_t ni = 120 / step + 1, nj = 80 / step + 1;
    const double spacing = 500.0 * step;
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    KV_Array2D<double> values(ni, nj);
    for (int32_t i = 0; i < ni; ++i)
        for (int32_t j = 0; j < nj; ++j)
            values(i, j) = 90 - 0.001 * std::hypot(i * spacing - 30000, j * spacing - 20000);
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Across", ni, nj, spacing, spacing,
                                                     SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(originLongitude, -17.2), 0, values));
    return tree;
}

// A small grid in a local metric system whose values run evenly from low to high.
inline SRBGF_SectionTree MakeRangeTree(double low, double high, int32_t n = 11) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
    KV_Array2D<double> values(n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            values(i, j) = low + (high - low) * (i * n + j) / double(n * n - 1);
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("G", n, n, 100, 100, SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(0, 0), 0, values));
    return tree;
}

inline KV_FileName WriteGrid(const TemporaryFolder &folder, const std::string &name,
                             const SRBGF_SectionTree &tree) {
    const KV_FileName file = folder.File(name);
    SRGF_WriteToSRGFFormatFile(file, tree, SRGF_StreamWriter_Binary);
    return file;
}

inline std::vector<double> Levels(const LumaraPlot &plot) {
    std::vector<double> v;
    for (auto *l = plot.GetContourLevelList().GetHead(); l; l = l->Next)
        v.push_back(l->Value.Level);
    return v;
}

} // namespace lumara_test
