#include "Lumara_PlotHandle.h"
#include "SondrelProgramText.h"
#include "SondrelRegistryTextDamage.h"

#include "KVGIS_ShapefileMapLayer.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_FileUtils.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_SeekableStreamSink.h"
#include "LumaraTestSupport.h"
#include "Lumara_SRBGFMapLayer.h"

#include <gtest/gtest.h>

#include "SondrelTestProcess.h"
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

namespace {

using namespace lumara_test;
using Set = LumaraPlotOptionsSet;

std::string FileBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The generator of the older binary plot files: the marker, one byte, the version run, the byte
// that ends it, the six bytes of the word "Binary", then the options folder as a binary registry
// stream written by the framework's own writer.
std::string BinaryPlotFileOf(const KV_RegistryFolder &folder, const std::string &version) {
    KV_String stream;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(stream));
        KV_SaveRegistryFolderToBinaryStream(f, folder);
    }
    return Str(Lumara_GetBinaryPlotFileMarker()) + " " + version + " " + "Binary" +
           std::string(stream.GetCharPtr(), stream.GetLength());
}

std::string BinaryPlotFile(const Set &options, const std::string &version) {
    KV_RegistryFolder folder;
    options.SaveTo(&folder);
    return BinaryPlotFileOf(folder, version);
}

Set ChangedOptions() {
    Set s;
    s.SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
    s.SetContourLevels_Manual_LowestPrimaryLevel(55);
    s.SetGridPoints_Show(true);
    s.SetBackgroundColor(KVR_Yellow);
    return s;
}

TEST(LumaraPlotFile, WrittenPlotReadsBackAndValidatesAgainstTheRegistryDTD) {
    TemporaryFolder folder;
    const KV_FileName file = folder.File("plot.lmr");
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite() = ChangedOptions();
    plot.WriteToLumara4PlotFormatFile(file);
    EXPECT_TRUE(LumaraPlot::IsFileInLumara4PlotFormat(file));
    LumaraPlot read;
    read.ReadFromLumara4PlotFormatFile(file);
    EXPECT_TRUE(read.AccessPlotOptionsSet_ReadOnly() == plot.AccessPlotOptionsSet_ReadOnly());
    EXPECT_NE(FileBytes(folder.Path("plot.lmr")).find("LumaraPlot"), std::string::npos);

    if (!sondrel_test::HaveProgram("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(sondrel_test::XmllintStatus(folder.Path("plot.lmr"), std::string(SONDREL_SOURCE_DIR) +
                                                                       "/lib/KVXREG/KVXREG_RegistryDTD.dtd"),
              0);
}

// A plot of the grid with a grid overlay layer of the layer's grid.
LumaraPlot PlotWithOverlay(const KV_FileName &grid, const KV_FileName &layerGrid) {
    LumaraPlot plot;
    Set &o = plot.AccessPlotOptionsSet_ReadWrite();
    o.SetPrimaryGridFilename(grid);
    KVGIS_MapLayer layer = Lumara_GetSRBGFMapLayer();
    layer.InsureDistinct();
    auto &ref = dynamic_cast<Lumara_SRBGFMapLayerRef &>(*layer.GetMutableRef());
    Set overlay = ref.GetPlot().AccessPlotOptionsSet_ReadOnly();
    overlay.SetPrimaryGridFilename(layerGrid);
    ref.ApplyNewPlotOptions(overlay);
    KVGIS_MapLayerList layers;
    layers.AddToTail({true, layer});
    o.SetBackgroundMaps_Layers(layers);
    return plot;
}

// The whole names of the grid and the overlay layers' grids that the plot file opens.
std::vector<std::string> GridsOf(const TemporaryFolder &folder, const std::string &file) {
    LumaraPlot read;
    read.ReadFromLumara4PlotFormatFile(folder.File(file));
    const Set &r = read.AccessPlotOptionsSet_ReadOnly();
    std::vector<std::string> names{Str(r.GetPrimaryGridFilename().GetAbsolutePathName())};
    for (auto *l = r.GetBackgroundMaps_Layers().GetHead(); l; l = l->Next)
        names.push_back(Str(dynamic_cast<const Lumara_SRBGFMapLayerRef &>(*l->Value.Layer.GetRef())
                                .GetPlot()
                                .AccessPlotOptionsSet_ReadOnly()
                                .GetPrimaryGridFilename()
                                .GetAbsolutePathName()));
    return names;
}

// A plot file whose names are whole paths (saved in another folder and moved in, or by an earlier
// version) written at the plot's place.
void WriteNamingWholePaths(const TemporaryFolder &folder, const LumaraPlot &plot, const std::string &file) {
    std::filesystem::create_directories(folder.Path("whole paths"));
    plot.WriteToLumara4PlotFormatFile(folder.File("whole paths/p.lmr"));
    std::filesystem::copy_file(folder.Path("whole paths/p.lmr"), folder.Path(file),
                               std::filesystem::copy_options::overwrite_existing);
}

// A work folder (a plot naming its grid and a grid overlay layer in a folder below it by their
// whole paths) copied elsewhere: the copy's plot opens the copy's own grid and layer, with the
// original there (each named) and with it moved away, and the copy's file is left as it was. A
// grid that lies outside the plot's folder is named.
TEST(LumaraPlotFile, ACopiedFolderOpensItsOwnGridAndLayers) {
    EnsureFrameworkInitialized();
    TemporaryFolder folder;
    const std::filesystem::path original = folder.Path("work"), copy = folder.Path("copy of work");
    std::filesystem::create_directories(original / "grids");
    const KV_FileName grid = WriteGrid(folder, "work/grids/g.grd", MakeRangeTree(40, 90));
    const KV_FileName small = WriteGrid(folder, "work/grids/small.grd", MakeRangeTree(50, 60));
    WriteNamingWholePaths(
        folder,
        PlotWithOverlay(KV_FileName(grid.GetAbsolutePathName()), KV_FileName(small.GetAbsolutePathName())),
        "work/p.lmr");
    std::filesystem::copy(original, copy, std::filesystem::copy_options::recursive);
    const std::string stored = FileBytes(folder.Path("copy of work/p.lmr"));
    const auto gridsOf = [&](const std::string &file) { return GridsOf(folder, file); };
    const std::vector<std::string> own{folder.Program("copy of work/grids/g.grd"),
                                       folder.Program("copy of work/grids/small.grd")};
    {
        ReportedErrors errors;
        EXPECT_EQ(gridsOf("copy of work/p.lmr"), own);
        std::vector<std::string> named = errors.Errors(), expected;
        for (size_t i = 0; i < 2; ++i)
            expected.push_back("File of the Same Name|The plot file \"" +
                               folder.Program("copy of work/p.lmr") + "\" names the file \"" +
                               folder.Program(i == 0 ? "work/grids/g.grd" : "work/grids/small.grd") +
                               "\"; it opens the file \"" + own[i] +
                               "\" beside the plot, which has the same folder and name.");
        // Sorted, the grid's first: the file holds the layer's before it.
        std::sort(named.begin(), named.end());
        EXPECT_EQ(named, expected);
        errors.Errors().clear();
        EXPECT_EQ(gridsOf("work/p.lmr"), (std::vector<std::string>{folder.Program("work/grids/g.grd"),
                                                                   folder.Program("work/grids/small.grd")}));
        EXPECT_TRUE(errors.Errors().empty()) << testing::PrintToString(errors.Errors());
    }
    std::filesystem::remove_all(original);
    {
        ReportedErrors errors;
        EXPECT_EQ(gridsOf("copy of work/p.lmr"), own);
        EXPECT_TRUE(errors.Errors().empty()) << testing::PrintToString(errors.Errors());
    }
    EXPECT_EQ(FileBytes(folder.Path("copy of work/p.lmr")), stored);
    // The grid of a plot in another folder is found where it is, and named.
    std::filesystem::create_directories(folder.Path("elsewhere"));
    LumaraPlot moved;
    moved.ReadFromLumara4PlotFormatFile(folder.File("copy of work/p.lmr"));
    moved.WriteToLumara4PlotFormatFile(folder.File("elsewhere/p.lmr"));
    ReportedErrors errors;
    EXPECT_EQ(gridsOf("elsewhere/p.lmr")[0], own[0]);
    ASSERT_EQ(errors.Errors().size(), 1u) << testing::PrintToString(errors.Errors());
    EXPECT_NE(errors.Errors()[0].find("Grid from Another Folder|The plot file \""), std::string::npos);
    EXPECT_NE(errors.Errors()[0].find("elsewhere/p.lmr\" shows the grid \"" + own[0] +
                                      "\", which lies outside the plot's folder."),
              std::string::npos)
        << errors.Errors()[0];
}

// A plot naming an existing grid by its whole path opens it, though a file of the same name lies
// beside the plot (an older copy in a study folder), and names the one it leaves; where the beside
// file's folder has the stored file's folder's name too (a work folder moved or copied whole), the
// plot opens the one beside it and names the other; so does an older plot copied with its grid
// from the folder that still holds it to a folder of a new name (not the original's grid). A save
// keeps the grid it opened.
TEST(LumaraPlotFile, AWholePathThatExistsOpensItsOwnFileAndNamesTheOtherOfTheSameName) {
    EnsureFrameworkInitialized();
    enum class Taken { Stored, SameFolder, CopiedFrom };
    const struct {
        const char *Name, *Stored, *Beside, *Plot, *Opened, *Other;
        Taken How;
        const char *Original; // the plot copied, where it still lies; empty for none
    } cases[] = {
        {"bare name beside", "data/Baseline.grd", "study/Baseline.grd", "study/p.lmr", "data/Baseline.grd",
         "study/Baseline.grd", Taken::Stored, ""},
        {"folder and name beside", "a/work/Baseline.grd", "b/work/Baseline.grd", "b/work/p.lmr",
         "b/work/Baseline.grd", "a/work/Baseline.grd", Taken::SameFolder, ""},
        {"in a folder below", "a/grids/Baseline.grd", "b/grids/Baseline.grd", "b/p.lmr",
         "b/grids/Baseline.grd", "a/grids/Baseline.grd", Taken::SameFolder, ""},
        {"in a folder below with another name", "a/grids/Baseline.grd", "b/old/Baseline.grd", "b/old/p.lmr",
         "a/grids/Baseline.grd", "b/old/Baseline.grd", Taken::Stored, ""},
        {"copied to a folder of a new name", "a/study/Baseline.grd", "b/renamed/Baseline.grd",
         "b/renamed/p.lmr", "b/renamed/Baseline.grd", "a/study/Baseline.grd", Taken::CopiedFrom,
         "a/study/p.lmr"},
        {"copied, a plot of another name there", "a/study/Baseline.grd", "b/renamed/Baseline.grd",
         "b/renamed/p.lmr", "a/study/Baseline.grd", "b/renamed/Baseline.grd", Taken::Stored,
         "a/study/other.lmr"},
    };
    for (const auto &c : cases) {
        TemporaryFolder folder;
        for (const char *file : {c.Stored, c.Beside}) {
            std::filesystem::create_directories(std::filesystem::path(folder.Path(file)).parent_path());
            WriteGrid(folder, file, MakeRangeTree(file == c.Stored ? 40 : 50, 90));
        }
        LumaraPlot plot;
        plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(
            KV_FileName(folder.File(c.Stored).GetAbsolutePathName()));
        WriteNamingWholePaths(folder, plot, c.Plot);
        if (*c.Original)
            WriteNamingWholePaths(folder, plot, c.Original);
        ReportedErrors errors;
        LumaraPlot read;
        read.ReadFromLumara4PlotFormatFile(folder.File(c.Plot));
        EXPECT_EQ(Str(read.AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename().GetAbsolutePathName()),
                  folder.Program(c.Opened))
            << c.Name;
        EXPECT_EQ(read.GetMinGridValue(), std::string(c.Opened) == c.Stored ? 40 : 50) << c.Name;
        const std::string plotFile = folder.Program(c.Plot);
        const std::string said =
            c.How == Taken::SameFolder
                ? "The plot file \"" + plotFile + "\" names the file \"" + folder.Program(c.Stored) +
                      "\"; it opens the file \"" + folder.Program(c.Opened) +
                      "\" beside the plot, which has the same folder and name."
            : c.How == Taken::CopiedFrom
                ? "The plot file \"" + plotFile + "\" names the file \"" + folder.Program(c.Stored) +
                      "\" in the folder it was copied from; it opens the file \"" + folder.Program(c.Opened) +
                      "\" beside the plot, at the same place in the plot's folder."
                : "The plot file \"" + plotFile + "\" opens the file \"" + folder.Program(c.Stored) +
                      "\" that it names; the file \"" + folder.Program(c.Other) +
                      "\" beside the plot has the same name and is not used.";
        // One notice, the grid from another folder included.
        EXPECT_EQ(errors.Errors(), std::vector<std::string>{"File of the Same Name|" + said}) << c.Name;
        read.AccessPlotOptionsSet_ReadWrite().SetGridPoints_Show(true);
        read.WriteToLumara4PlotFormatFile(folder.File(c.Plot));
        errors.Errors().clear();
        EXPECT_EQ(GridsOf(folder, c.Plot)[0], folder.Program(c.Opened)) << c.Name;
        // Saved by its whole path when outside the plot's folder, else relative, so it opens again
        // without a word.
        EXPECT_EQ(errors.Errors().size(), c.How != Taken::Stored ? 0u : 1u)
            << c.Name << testing::PrintToString(errors.Errors());
    }
}

// Counts beyond the limits their pages take (a hand-edited file) are read and kept as stored, and
// named with their limits in one notice; counts within them are read without a word.
TEST(LumaraPlotFile, CountsBeyondTheirLimitsAreKeptAndNamed) {
    EnsureFrameworkInitialized();
    TemporaryFolder folder;
    LumaraPlot plot;
    Set &o = plot.AccessPlotOptionsSet_ReadWrite();
    o.SetContourLevels_Automatic_NumPrimaryLevels(Set::ContourLevels_Automatic_NumPrimaryLevelsLimits.Lowest -
                                                  1);
    o.SetGridPoints_GridPointStep(1000);
    plot.WriteToLumara4PlotFormatFile(folder.File("beyond.lmr"));
    {
        ReportedErrors errors;
        LumaraPlot read;
        read.ReadFromLumara4PlotFormatFile(folder.File("beyond.lmr"));
        EXPECT_EQ(read.AccessPlotOptionsSet_ReadOnly().GetGridPoints_GridPointStep(), 1000);
        EXPECT_EQ(read.AccessPlotOptionsSet_ReadOnly().GetContourLevels_Automatic_NumPrimaryLevels(), 1);
        EXPECT_EQ(
            errors.Errors(),
            std::vector<std::string>{
                "Values Beyond Their Limits|The plot file \"" + folder.Program("beyond.lmr") +
                "\" holds values beyond the limits its options pages take, kept as stored: "
                "\"ContourLevels_Automatic_NumPrimaryLevels\" 1 (2 to 1000); \"GridPoints_GridPointStep\" "
                "1000 (1 to 20).  Correct them in the plot's options."});
    }
    plot.AccessPlotOptionsSet_ReadWrite().SetGridPoints_GridPointStep(
        Set::GridPoints_GridPointStepLimits.Highest);
    plot.AccessPlotOptionsSet_ReadWrite().SetContourLevels_Automatic_NumPrimaryLevels(
        Set::ContourLevels_Automatic_NumPrimaryLevelsLimits.Highest);
    plot.WriteToLumara4PlotFormatFile(folder.File("within.lmr"));
    ReportedErrors errors;
    LumaraPlot read;
    read.ReadFromLumara4PlotFormatFile(folder.File("within.lmr"));
    EXPECT_TRUE(errors.Errors().empty()) << testing::PrintToString(errors.Errors());
}

// A grid named relative that does not lie beside the plot, found in the search folders, is named
// as a grid of another folder; beside the plot, the plot's own grid is read without a word.
TEST(LumaraPlotFile, ARelativeGridFoundOutsideThePlotsFolderIsNamed) {
    EnsureFrameworkInitialized();
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path("work"));
    std::filesystem::create_directories(folder.Path("shared"));
    WriteGrid(folder, "shared/g.grd", MakeRangeTree(40, 90));
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(KV_FileName("g.grd"));
    plot.WriteToLumara4PlotFormatFile(folder.File("work/p.lmr"));
    struct SearchFolder {
        explicit SearchFolder(const std::string &path) {
            KV_FileUtils::SetStandardSearchDirectories(KV_String(path.c_str()), ';');
        }
        ~SearchFolder() { KV_FileUtils::SetStandardSearchDirectories(KV_String(), ';'); }
    } search(folder.Program("shared"));
    const auto read = [&] {
        LumaraPlot r;
        r.ReadFromLumara4PlotFormatFile(folder.File("work/p.lmr"));
        return Str(
            KV_FileUtils::StandardSearchForAbsolutePath(
                r.AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename(), KV_String(), KV_String(), ';')
                .GetAbsolutePathName());
    };
    {
        ReportedErrors errors;
        EXPECT_EQ(read(), folder.Program("shared/g.grd"));
        ASSERT_EQ(errors.Errors().size(), 1u) << testing::PrintToString(errors.Errors());
        EXPECT_NE(errors.Errors()[0].find("Grid from Another Folder|The plot file \""), std::string::npos);
        EXPECT_NE(errors.Errors()[0].find("shows the grid \"" + folder.Program("shared/g.grd") +
                                          "\", which lies outside the plot's folder."),
                  std::string::npos)
            << errors.Errors()[0];
    }
    WriteGrid(folder, "work/g.grd", MakeRangeTree(40, 90));
    ReportedErrors errors;
    EXPECT_EQ(read(), folder.Program("work/g.grd"));
    EXPECT_TRUE(errors.Errors().empty()) << testing::PrintToString(errors.Errors());
}

TEST(LumaraPlotFile, OlderBinaryForm) {
    TemporaryFolder folder;
    const Set options = ChangedOptions();
    WriteBytes(folder.Path("old.lmr"), BinaryPlotFile(options, "4.0"));
    EXPECT_TRUE(LumaraPlot::IsFileInLumara4PlotFormat(folder.File("old.lmr")));
    LumaraPlot plot;
    plot.ReadFromLumara4PlotFormatFile(folder.File("old.lmr"));
    EXPECT_TRUE(plot.AccessPlotOptionsSet_ReadOnly() == options);

    // A letter ends the version run early: everything after it is shifted and the stream breaks.
    WriteBytes(folder.Path("letter.lmr"), BinaryPlotFile(options, "4.0b"));
    try {
        LumaraPlot damaged;
        damaged.ReadFromLumara4PlotFormatFile(folder.File("letter.lmr"));
        ADD_FAILURE() << "read a shifted stream";
    } catch (const KV_Exception &e) {
        EXPECT_NE(Str(e.GetDescription()).find("letter.lmr"), std::string::npos) << Str(e.GetDescription());
        EXPECT_NE(Str(e.GetDescription()).find("near byte"), std::string::npos) << Str(e.GetDescription());
    }
}

TEST(LumaraPlotFile, Detection) {
    TemporaryFolder folder;
    const std::pair<const char *, std::string> cases[] = {
        {"marker only", Str(Lumara_GetBinaryPlotFileMarker())},
        {"short", "Lumara Plot"},
        {"text", "hello, this is no plot file at all"},
        {"uid late", std::string(5000, ' ') + Str(TESSAM_GetPlotDocumentTypeUID().GetTextRepresentation())},
    };
    const bool expected[] = {true, false, false, false};
    for (size_t i = 0; i < std::size(cases); ++i) {
        WriteBytes(folder.Path("f.lmr"), cases[i].second);
        EXPECT_EQ(LumaraPlot::IsFileInLumara4PlotFormat(folder.File("f.lmr")), expected[i]) << cases[i].first;
    }
    EXPECT_FALSE(LumaraPlot::IsFileInLumara4PlotFormat(folder.File("none.lmr")));
}

TEST(LumaraPlotHandle, TwoHandlesOnOneFileShareOnePlotReadOnce) {
    TemporaryFolder folder;
    const KV_FileName file = folder.File("shared.lmr");
    LumaraPlot plot;
    plot.AccessPlotOptionsSet_ReadWrite() = ChangedOptions();
    plot.WriteToLumara4PlotFormatFile(file);
    LumaraPlotHandle first = Lumara_GetPlotHandle(file, 0);
    std::remove(folder.Path("shared.lmr").c_str());
    // The file is gone: the second handle can only have the plot the first one read.
    LumaraPlotHandle second = Lumara_GetPlotHandle(file, 0);
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(second.AccessData_ReadOnly().AccessPlotOptionsSet_ReadOnly() == ChangedOptions());
    EXPECT_TRUE(Lumara_ContainsPlot(file));
}

TEST(LumaraPlotHandle, MissingFiles) {
    TemporaryFolder folder;
    {
        ReportedErrors errors;
        LumaraPlotHandle unnamed =
            Lumara_GetPlotHandle(folder.File("Unnamed1.lmr"), Lumara_PlotLoadOption_FileMustExist);
        EXPECT_TRUE(unnamed.AccessData_ReadOnly().AccessPlotOptionsSet_ReadOnly() == Set());
        EXPECT_TRUE(errors.Errors().empty());
    }
    try {
        Lumara_GetPlotHandle(folder.File("Missing.lmr"), Lumara_PlotLoadOption_FileMustExist);
        ADD_FAILURE() << "a missing file was opened";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Error reading file");
        EXPECT_NE(Str(e.GetDescription()).find("Missing.lmr"), std::string::npos);
    }
    ReportedErrors errors;
    LumaraPlotHandle reported = Lumara_GetPlotHandle(
        folder.File("Missing.lmr"), Lumara_PlotLoadOption_FileMustExist | Lumara_PlotLoadOption_ReportErrors);
    ASSERT_TRUE(reported.IsNotNull());
    EXPECT_EQ(Str(reported.GetFileName().GetFileName()), "Missing.lmr");
    EXPECT_TRUE(reported.AccessData_ReadOnly().AccessPlotOptionsSet_ReadOnly() == Set());
    EXPECT_EQ(errors.Errors().size(), 1u);
}

// Damaged files: one clear error naming the file, no half-read plot, and the file left as it was.
TEST(LumaraPlotHandle, DamagedFilesGiveOneErrorAndStayUntouched) {
    TemporaryFolder folder;
    LumaraPlot good;
    good.AccessPlotOptionsSet_ReadWrite() = ChangedOptions();
    good.WriteToLumara4PlotFormatFile(folder.File("good.lmr"));
    const std::string xml = FileBytes(folder.Path("good.lmr"));
    const std::string binary = BinaryPlotFile(ChangedOptions(), "4.0");
    const std::pair<const char *, std::string> cases[] = {
        {"truncated XML", xml.substr(0, xml.size() / 2)},
        {"malformed XML", xml.substr(0, xml.size() / 2) + "<<>>" + xml.substr(xml.size() / 2)},
        {"truncated binary", binary.substr(0, binary.size() - 40)},
        {"binary header only", binary.substr(0, 30)},
        {"neither form", "just some text that is long enough"},
    };
    int n = 0;
    for (const auto &[name, bytes] : cases) {
        const std::string fileName = "damaged" + std::to_string(n++) + ".lmr";
        WriteBytes(folder.Path(fileName), bytes);
        // Without the reporting option the error reaches the caller.
        try {
            Lumara_GetPlotHandle(folder.File(fileName), 0);
            ADD_FAILURE() << name;
        } catch (const KV_Exception &e) {
            EXPECT_NE(Str(e.GetNameAndDescription()).find(fileName), std::string::npos)
                << name << ": " << Str(e.GetNameAndDescription());
        }
        EXPECT_FALSE(Lumara_ContainsPlot(folder.File(fileName)) && name == std::string("neither form"));
        // With it: one report and a default plot.
        ReportedErrors errors;
        LumaraPlotHandle handle =
            Lumara_GetPlotHandle(folder.File(fileName), Lumara_PlotLoadOption_ReportErrors);
        EXPECT_TRUE(handle.AccessData_ReadOnly().AccessPlotOptionsSet_ReadOnly() == Set()) << name;
        EXPECT_EQ(errors.Errors().size(), 1u) << name;
        EXPECT_EQ(FileBytes(folder.Path(fileName)), bytes) << name;
    }
}

// Values the plot cannot use are refused on reading, naming the file, the key and the value: a rule
// count beyond the keys of its folder (which would make that many rules), and a label spacing
// outside the options page's range (which would draw labels without end along each contour).
TEST(LumaraPlotFile, DamagedValuesAreRefusedNamingTheFileTheKeyAndTheValue) {
    TemporaryFolder folder;
    const struct {
        const char *What;
        void (*Damage)(KV_RegistryFolder &options);
        std::string Message;
    } cases[] = {
        {"a rule count of 2^31 - 1",
         [](KV_RegistryFolder &o) {
             KV_SetInt32(o.GetFolder(KV_String("LineAnnotations_Rules")), "NumRules", 2147483647);
         },
         "The key \"NumRules\" holds the value 2147483647"},
        {"a rule count one beyond its keys",
         [](KV_RegistryFolder &o) {
             KV_RegistryFolder *rules = o.GetFolder(KV_String("PointAnnotations_Rules"));
             KV_SetInt32(rules, "NumRules", rules->GetNumItems() + 1);
         },
         "The key \"NumRules\" holds the value"},
        {"a label spacing of 1e-320",
         [](KV_RegistryFolder &o) { KV_SetDouble(&o, "ContourLabelAutomaticSpacing", 1e-320); },
         "The key \"ContourLabelAutomaticSpacing\" holds the value"},
        {"a label spacing just below the page's",
         [](KV_RegistryFolder &o) { KV_SetDouble(&o, "ContourLabelAutomaticSpacing", 9.99); },
         "The key \"ContourLabelAutomaticSpacing\" holds the value 9.99"},
        {"a label spacing that is not a number",
         [](KV_RegistryFolder &o) {
             KV_SetDouble(&o, "ContourLabelAutomaticSpacing", std::numeric_limits<double>::quiet_NaN());
         },
         "The key \"ContourLabelAutomaticSpacing\" holds the value"},
        // The smoothing cannot work with these (it stopped on an assertion while drawing).
        {"a smoothing segment length of 0",
         [](KV_RegistryFolder &o) { KV_SetDouble(&o, "ContourSmoothing_MinimumSegmentLength", 0.0); },
         "The key \"ContourSmoothing_MinimumSegmentLength\" holds the value 0, which it cannot take: the "
         "value must be between 0.1 and 1000."},
        {"a smoothing segment length below 0",
         [](KV_RegistryFolder &o) { KV_SetDouble(&o, "ContourSmoothing_MinimumSegmentLength", -3.0); },
         "The key \"ContourSmoothing_MinimumSegmentLength\" holds the value -3"},
        {"a smoothing angle of 31 degrees",
         [](KV_RegistryFolder &o) { KV_SetDouble(&o, "ContourSmoothing_MaximumAngle", 31.0); },
         "The key \"ContourSmoothing_MaximumAngle\" holds the value 31"},
        {"a smoothing tension of 0",
         [](KV_RegistryFolder &o) { KV_SetDouble(&o, "ContourSmoothing_Tension", 0.0); },
         "The key \"ContourSmoothing_Tension\" holds the value 0"},
        // A number that is not finite, wherever it lies: a top-level option, a contour style of a
        // sequence, a cell of the legend.
        {"a rotation angle of infinity",
         [](KV_RegistryFolder &o) {
             KV_SetDouble(&o, "RotationCustomAngle", std::numeric_limits<double>::infinity());
         },
         "The key \"RotationCustomAngle\" holds the value +INF, which it cannot take: the value must be a "
         "finite number."},
        {"a contour style's fill opacity that is not a number",
         [](KV_RegistryFolder &o) {
             KV_RegistryItemSequence *styles = o.GetSequence(KV_String("ContourStyles"));
             KV_SetDouble(static_cast<KV_RegistryFolder *>(styles->GetItem(1)), "FillOpacity",
                          std::numeric_limits<double>::quiet_NaN());
         },
         "The key \"ContourStyles/2/FillOpacity\" holds the value NAN"},
        {"a legend cell's height of minus infinity",
         [](KV_RegistryFolder &o) {
             KV_RegistryFolder *root =
                 o.GetFolder(KV_String("Legend_Form"))->GetFolder(KV_String("RootElement"));
             KV_SetDouble(root->GetFolder(KV_String("Height")), "AbsoluteSize",
                          -std::numeric_limits<double>::infinity());
         },
         "The key \"Legend_Form/RootElement/Height/AbsoluteSize\" holds the value -INF"},
        // A legend cell of a kind the table generation does not know (it stopped on an assertion).
        {"a legend cell of element type 99",
         [](KV_RegistryFolder &o) {
             KV_SetInt32(o.GetFolder(KV_String("Legend_Form"))->GetFolder(KV_String("RootElement")),
                         "ElementType", 99);
         },
         "The key \"ElementType\" holds the value 99, which it cannot take: the value must be a whole "
         "number from 0 to 1."},
        {"a legend cell justified -1",
         [](KV_RegistryFolder &o) {
             KV_SetInt32(o.GetFolder(KV_String("Legend_Form"))->GetFolder(KV_String("RootElement")),
                         "HorizontalJustification", -1);
         },
         "The key \"HorizontalJustification\" holds the value -1"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        KV_RegistryFolder options;
        ChangedOptions().SaveTo(&options);
        c.Damage(options);
        const std::string fileName = "damaged" + std::to_string(n++) + ".lmr";
        KVXREG_SaveFolderToFileInXMLFormat(folder.File(fileName), options, "LumaraPlot",
                                           TESSAM_GetPlotDocumentTypeUID());
        LumaraPlot plot;
        try {
            plot.ReadFromLumara4PlotFormatFile(folder.File(fileName));
            ADD_FAILURE() << "read";
        } catch (const KV_Exception &e) {
            const std::string text = Str(e.GetNameAndDescription());
            EXPECT_NE(text.find(c.Message), std::string::npos) << text;
            EXPECT_NE(text.find(fileName), std::string::npos) << text;
        }
    }
    // The edges of the page's ranges read.
    for (const double spacing : {10.0, 10000.0}) {
        KV_RegistryFolder options;
        ChangedOptions().SaveTo(&options);
        KV_SetDouble(&options, "ContourLabelAutomaticSpacing", spacing);
        KV_SetDouble(&options, "ContourSmoothing_MinimumSegmentLength", spacing == 10.0 ? 0.1 : 1000.0);
        KV_SetDouble(&options, "ContourSmoothing_MaximumAngle", spacing == 10.0 ? 0.1 : 30.0);
        KVXREG_SaveFolderToFileInXMLFormat(folder.File("edge.lmr"), options, "LumaraPlot",
                                           TESSAM_GetPlotDocumentTypeUID());
        LumaraPlot plot;
        plot.ReadFromLumara4PlotFormatFile(folder.File("edge.lmr"));
        EXPECT_EQ(plot.AccessPlotOptionsSet_ReadOnly().GetContourLabelAutomaticSpacing(), spacing);
    }
}

// A file written with only the keys it needs reads: each absent key takes its default, and all are
// named in one notice (object, key, default); a rule counted but not written is a rule of defaults.
TEST(LumaraPlotFile, AbsentKeysTakeTheirDefaultsNamedInOneNotice) {
    TemporaryFolder folder;
    KV_RegistryFolder options;
    ChangedOptions().SaveTo(&options);
    options.Delete("GridPoints_Show");
    options.Delete("BackgroundColor");
    static_cast<KV_RegistryFolder *>(options.GetSequence(KV_String("ContourStyles"))->GetItem(1))
        ->Delete("FillOpacity");
    KV_RegistryFolder *rules = options.GetFolder(KV_String("AreaAnnotations_Rules"));
    KV_SetInt32(rules, "NumRules", KV_GetInt32(rules, "NumRules", 0) + 1);
    KVXREG_SaveFolderToFileInXMLFormat(folder.File("few.lmr"), options, "LumaraPlot",
                                       TESSAM_GetPlotDocumentTypeUID());
    const std::string before = FileBytes(folder.Path("few.lmr"));
    ReportedErrors errors;
    LumaraPlot plot;
    plot.ReadFromLumara4PlotFormatFile(folder.File("few.lmr"));
    ASSERT_EQ(errors.Errors().size(), 1u) << testing::PrintToString(errors.Errors());
    const std::string &notice = errors.Errors()[0];
    EXPECT_EQ(notice.rfind("Defaults in Plot|The plot file \"", 0), 0u) << notice;
    for (const char *named : {"\"GridPoints_Show\" of the plot's options, default false",
                              "\"BackgroundColor\" of the plot's options, default {",
                              "\"FillOpacity\" of \"ContourStyles/2\", default 100",
                              "\"Rules_CategoryFilter_6\" of \"AreaAnnotations_Rules\", default \"Other\""})
        EXPECT_NE(notice.find(named), std::string::npos) << named << "\n" << notice;
    EXPECT_NE(notice.find("few.lmr"), std::string::npos);
    const Set &read = plot.AccessPlotOptionsSet_ReadOnly();
    EXPECT_FALSE(read.GetGridPoints_Show());
    EXPECT_TRUE(read.GetBackgroundColor() == KVR_White);
    EXPECT_EQ(read.GetContourStyles().GetHead()->Next->Value.FillOpacity, 100.0);
    EXPECT_EQ(read.GetContourLevelsMethod(), Set::ContourLevelsMethod_Manual);
    EXPECT_EQ(FileBytes(folder.Path("few.lmr")), before);
    // The keys older files lack are not named: an older file holds its older keys instead.
    KV_RegistryFolder older;
    Set().SaveTo(&older);
    older.Delete(KV_String(TESSAM_PlotKey_ManualExactLevels));
    KV_SetString(&older, "ContourLevels_ManualExact_PrimaryLevels", "65, 75");
    KVXREG_SaveFolderToFileInXMLFormat(folder.File("older.lmr"), older, "LumaraPlot",
                                       TESSAM_GetPlotDocumentTypeUID());
    ReportedErrors none;
    LumaraPlot olderPlot;
    olderPlot.ReadFromLumara4PlotFormatFile(folder.File("older.lmr"));
    EXPECT_TRUE(olderPlot.GetDefaultedKeyDescriptions().empty())
        << testing::PrintToString(olderPlot.GetDefaultedKeyDescriptions());
}

// An older plot file that lacks its levels, how its contours meet the grid and many display keys:
// the notice names the keys that shape what is drawn and exported first, with the values taken, in
// the order the options are declared, then the display keys up to a screenful, counting the rest;
// a list or a rule folder is told by what it holds. The same file reads to the same text.
TEST(LumaraPlotFile, DefaultsThatChangeTheResultsAreNamedFirstAndDisplayKeysCounted) {
    TemporaryFolder folder;
    KV_RegistryFolder options;
    ChangedOptions().SaveTo(&options);
    // Deleted in no particular order: the notice must not follow this one or the folder's.
    const std::vector<std::string> shaping = {"ContourTopology",
                                              TESSAM_PlotKey_ManualExactLevels,
                                              "ContourLevels_Manual_PrimaryLevelSpacing",
                                              TESSAM_PlotKey_ClipContoursAtGridEdge,
                                              "ContourLevels_Manual_HighestPrimaryLevel",
                                              TESSAM_PlotKey_ContourLevelsMethod};
    const std::vector<std::string> display = {
        "BackgroundColor",          "GridPoints_Color",
        "RotationCustomAngle",      "ColorGradient_Show",
        "AreaAnnotations_Rules",    "PointAnnotations_Show",
        "GridPoints_Show",          "ContourCells_Show",
        "GridPoints_Label",         "LineAnnotations_Show",
        "ContourLabelMethod",       "ContourCells_Color_ActiveEdge",
        "RotationCategory",         "ContourCells_Color_InactiveEdge",
        "GridPoints_GridPointStep", "AreaAnnotations_Show",
        "BackgroundMaps_Show",      "GridPoints_MaxSubgridNestingLevelToShow"};
    for (const std::vector<std::string> *keys : {&shaping, &display})
        for (const std::string &key : *keys) {
            ASSERT_TRUE(options.DoesExist(KV_String(key.c_str()))) << key;
            options.Delete(KV_String(key.c_str()));
        }
    KVXREG_SaveFolderToFileInXMLFormat(folder.File("older.lmr"), options, "LumaraPlot",
                                       TESSAM_GetPlotDocumentTypeUID());
    const auto noticeOf = [&] {
        ReportedErrors errors;
        LumaraPlot plot;
        plot.ReadFromLumara4PlotFormatFile(folder.File("older.lmr"));
        EXPECT_EQ(errors.Errors().size(), 1u) << testing::PrintToString(errors.Errors());
        return errors.Errors().empty() ? std::string() : errors.Errors()[0];
    };
    const std::string notice = noticeOf();
    const std::string head = "Defaults in Plot|The plot file \"" + folder.Program("older.lmr") +
                             "\" lacks keys, which were read with their defaults: ";
    ASSERT_EQ(notice.rfind(head, 0), 0u) << notice;
    // The shaping keys in declaration order, each with its value, before any display key.
    const std::string shapingText =
        "\"ContourLevelsMethod\" of the plot's options, default 0; "
        "\"ContourLevels_Manual_HighestPrimaryLevel\" of the plot's options, default 85; "
        "\"ContourLevels_Manual_PrimaryLevelSpacing\" of the plot's options, default 10; "
        "\"ContourLevels_ManualExact_Levels\" of the plot's options, default 2 levels; "
        "\"ContourTopology\" of the plot's options, default 0; "
        "\"ClipContoursAtEdgeOfGrid\" of the plot's options, default false; ";
    EXPECT_EQ(notice.substr(head.size(), shapingText.size()), shapingText) << notice;
    // Then the display keys in declaration order; a rule folder by its count.
    std::vector<size_t> places;
    for (const char *named : {"\"ContourLabelMethod\" of the plot's options, default 1",
                              "\"ColorGradient_Show\" of the plot's options, default false",
                              "\"AreaAnnotations_Rules\" of the plot's options, default 5 rules",
                              "\"GridPoints_Show\" of the plot's options, default false"}) {
        places.push_back(notice.find(named));
        EXPECT_NE(places.back(), std::string::npos) << named << "\n" << notice;
    }
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << notice;
    // Twenty are named; the other four display keys are counted, the background last of them.
    EXPECT_EQ(notice.find("BackgroundColor"), std::string::npos) << notice;
    const std::string counted = "; and 4 more keys of the plot's options, which change no results.";
    ASSERT_GE(notice.size(), counted.size());
    EXPECT_EQ(notice.substr(notice.size() - counted.size()), counted) << notice;
    EXPECT_EQ(noticeOf(), notice);
}

// A list or a folder that took its default is told by what it holds, the same at every read.
TEST(LumaraPlotFile, AListOrFolderDefaultIsToldByWhatItHolds) {
    struct Case {
        const char *Key;
        const char *Default;
    };
    const Case cases[] = {
        {TESSAM_PlotKey_ContourStyles, "13 styles"},
        {"ColorGradient_Options", "14 settings"},
        {TESSAM_PlotKey_LegendForm, "5 elements"},
        {"BackgroundMaps_Layers", "no layers"},
        {"LineAnnotations_Rules", "12 rules"},
        {"HomeViewManuallySpecifiedArea", "{ExtentX 200, ExtentY 200, OriginX -100, OriginY -100}"},
    };
    TemporaryFolder folder;
    KV_RegistryFolder options;
    Set().SaveTo(&options);
    for (const Case &c : cases)
        options.Delete(KV_String(c.Key));
    KVXREG_SaveFolderToFileInXMLFormat(folder.File("lists.lmr"), options, "LumaraPlot",
                                       TESSAM_GetPlotDocumentTypeUID());
    ReportedErrors errors;
    LumaraPlot plot;
    plot.ReadFromLumara4PlotFormatFile(folder.File("lists.lmr"));
    ASSERT_EQ(errors.Errors().size(), 1u) << testing::PrintToString(errors.Errors());
    const std::string notice = errors.Errors()[0];
    for (const Case &c : cases) {
        const std::string said = "\"" + std::string(c.Key) + "\" of the plot's options, default " + c.Default;
        EXPECT_NE(notice.find(said), std::string::npos) << said << "\n" << notice;
    }
    // The area, which shapes what is drawn, comes before the display lists.
    EXPECT_LT(notice.find("HomeViewManuallySpecifiedArea"), notice.find("ContourStyles")) << notice;
    ReportedErrors again;
    LumaraPlot second;
    second.ReadFromLumara4PlotFormatFile(folder.File("lists.lmr"));
    EXPECT_EQ(again.Errors(), std::vector<std::string>{notice});
}

// A value that cannot be read as stored makes the file damaged; read at the defaults, as the
// window offers, each such value takes its default and is named, and the file keeps its bytes.
TEST(LumaraPlotFile, UnreadableValuesAreReadAtTheirDefaultsOnlyWhenAsked) {
    TemporaryFolder folder;
    KV_RegistryFolder options;
    ChangedOptions().SaveTo(&options);
    KV_SetInt32(&options, "RotationCategory", 17);
    KV_SetDouble(&options, "RotationCustomAngle", std::numeric_limits<double>::quiet_NaN());
    KV_SetDouble(&options, "ContourLabelAutomaticSpacing", 5.0);
    KV_RegistryFolder *style =
        static_cast<KV_RegistryFolder *>(options.GetSequence(KV_String("ContourStyles"))->GetItem(0));
    KV_SetInt32(style->GetFolder(KV_String("LabelFont")), "FontFamily", 9);
    KV_SetDouble(style, "FillOpacity", 1e308);
    KV_SetDouble(options.GetFolder(KV_String("Legend_Form"))->GetFolder(KV_String("RootElement")),
                 "LeftMargin", 1e308);
    KVXREG_SaveFolderToFileInXMLFormat(folder.File("bad.lmr"), options, "LumaraPlot",
                                       TESSAM_GetPlotDocumentTypeUID());
    // A text that does not read as its number.
    std::string bytes = FileBytes(folder.Path("bad.lmr"));
    const size_t at = bytes.find("name='ContourSmoothing_Tension' value='");
    ASSERT_NE(at, std::string::npos);
    bytes.insert(bytes.find('\'', at + 39), "xyz");
    WriteBytes(folder.Path("bad.lmr"), bytes);

    EXPECT_THROW(LumaraPlot().ReadFromLumara4PlotFormatFile(folder.File("bad.lmr")), KV_Exception);
    const std::vector<KV_String> values = LumaraPlot::FindValuesUnreadableAsStored(folder.File("bad.lmr"));
    std::vector<std::string> texts;
    for (const KV_String &v : values)
        texts.push_back(Str(v));
    for (const char *named :
         {"\"RotationCategory\", default 0", "\"RotationCustomAngle\", default 0",
          "\"ContourStyles/1/LabelFont/FontFamily\", default 1",
          "\"ContourStyles/1/FillOpacity\", default 100", "\"Legend_Form/RootElement/LeftMargin\", default 5",
          "\"ContourSmoothing_Tension\", default 2", "\"ContourLabelAutomaticSpacing\", default 150"})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const std::string &t) { return t.find(named) != std::string::npos; }))
            << named << "\n"
            << testing::PrintToString(texts);
    EXPECT_EQ(values.size(), 7u) << testing::PrintToString(texts);

    ReportedErrors errors;
    // As the window opens it: as stored first, refused, then at the defaults.
    EXPECT_THROW(Lumara_GetPlotHandle(folder.File("bad.lmr"), 0), KV_Exception);
    LumaraPlotHandle handle =
        Lumara_GetPlotHandle(folder.File("bad.lmr"), Lumara_PlotLoadOption_UnreadableValuesAtDefaults);
    const Set &read = handle.AccessData_ReadOnly().AccessPlotOptionsSet_ReadOnly();
    EXPECT_EQ(read.GetRotationCategory(), Set::RotationCategory_NorthUp);
    EXPECT_EQ(read.GetContourSmoothing_Tension(), 2.0);
    EXPECT_EQ(read.GetContourStyles().GetHead()->Value.FillOpacity, 100.0);
    EXPECT_EQ(read.GetContourLevels_Manual_LowestPrimaryLevel(), 55.0);
    // The values read at their defaults are the question's, not a notice of defaults.
    EXPECT_TRUE(errors.Errors().empty()) << testing::PrintToString(errors.Errors());
    EXPECT_EQ(FileBytes(folder.Path("bad.lmr")), bytes);
}

// A count the dialog refuses is named once as read and once as the plot draws no levels for it.
TEST(LumaraPlotHandle, LevelSettingsTheDialogRefusesGiveNoLevelsAndAreNamedOnce) {
    TemporaryFolder folder;
    const KV_FileName grid = WriteGrid(folder, "r.grd", MakeRangeTree(47.3, 92.8));
    KV_RegistryFolder options;
    Set s;
    s.SetPrimaryGridFilename(grid);
    s.SaveTo(&options);
    KV_SetInt32(&options, "ContourLevels_Automatic_NumPrimaryLevels", 0);
    KVXREG_SaveFolderToFileInXMLFormat(folder.File("zero.lmr"), options, "LumaraPlot",
                                       TESSAM_GetPlotDocumentTypeUID());
    const std::string before = FileBytes(folder.Path("zero.lmr"));
    ReportedErrors errors;
    LumaraPlotHandle handle =
        Lumara_GetPlotHandle(folder.File("zero.lmr"), Lumara_PlotLoadOption_ReportErrors);
    const LumaraPlot &plot = handle.AccessData_ReadOnly();
    EXPECT_FALSE(plot.AreAnyContourLevelsDefined());
    EXPECT_FALSE(plot.AreAnyContourLevelsDefined());
    ASSERT_EQ(errors.Errors().size(), 2u) << testing::PrintToString(errors.Errors());
    EXPECT_EQ(errors.Errors()[0].rfind("Values Beyond Their Limits|", 0), 0u) << errors.Errors()[0];
    EXPECT_NE(errors.Errors()[0].find("\"ContourLevels_Automatic_NumPrimaryLevels\" 0 (2 to 1000)"),
              std::string::npos)
        << errors.Errors()[0];
    EXPECT_EQ(errors.Errors()[1].rfind("Contour levels not drawn|", 0), 0u) << errors.Errors()[1];
    EXPECT_EQ(FileBytes(folder.Path("zero.lmr")), before);
}

// ---------------------------------------------------------------------------------------------
// The sample plots as today's writer writes them, swept one value line at a time: each line
// deleted, its value text spoilt, a number made huge. A deleted key is read as its default and
// named (object, key, default) in the one notice of defaults; a value that cannot be read as
// stored, or lies beyond what its page takes, is refused naming the key and the file, and read at
// its default, named, when that is asked for (the window's offer); otherwise the file reads as it
// stands (the plot written back holds exactly what the damaged file held) or names what it does
// not know. None may be read as something the file does not say.

std::string SamplePlotAsWrittenToday(TemporaryFolder &folder, const char *sampleName) {
    // The map layer types register as the program starts.
    EnsureFrameworkInitialized();
    // The sample read where it lies beside its grid and map data, as the suite ships them.
    const std::filesystem::path shipped = std::string(SONDREL_BINARY_DIR) + "/suite/lumara";
    const auto keep = std::filesystem::copy_options::skip_existing;
    std::filesystem::copy_file(std::string(SONDREL_SOURCE_DIR) + "/data/plotter/" + sampleName,
                               folder.Path("shipped.lmr"), std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(shipped / "Sample Grid - Airport Noise.grd",
                               folder.Path("Sample Grid - Airport Noise.grd"), keep);
    std::filesystem::copy(shipped / "SampleMapData", folder.Path("SampleMapData"),
                          std::filesystem::copy_options::recursive | keep);
    LumaraPlot sample;
    try {
        sample.ReadFromLumara4PlotFormatFile(folder.File("shipped.lmr"));
    } catch (const KV_Exception &e) {
        ADD_FAILURE() << "the sample plot does not read: " << Str(e.GetNameAndDescription());
    }
    sample.WriteToLumara4PlotFormatFile(folder.File("sample.lmr"));
    return FileBytes(folder.Path("sample.lmr"));
}

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// The attribute's text on a line of the registry document, empty when the line has none.
std::string Attribute(const std::string &line, const std::string &name) {
    const size_t at = line.find(" " + name + "='");
    if (at == std::string::npos)
        return {};
    const size_t start = at + name.size() + 3;
    return line.substr(start, line.find('\'', start) - start);
}

std::string WithValue(std::string line, const std::string &value) {
    const size_t start = line.find(" value='") + 8;
    return line.replace(start, line.find('\'', start) - start, value);
}

// A registry as the plot file's text, its keys in the writer's order.
std::string XmlText(const KV_RegistryFolder &folder) {
    KV_String text;
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(text), folder, "LumaraPlot",
                                         TESSAM_GetPlotDocumentTypeUID());
    return Str(text);
}

// The registry the file holds, as text: what the plot must write back when it read the file as
// it stands.
std::string RegistryText(const KV_FileName &file) {
    KV_RegistryFolder folder;
    KVXREG_LoadFolderFromFileInXMLFormat(file, folder, "LumaraPlot", TESSAM_GetPlotDocumentTypeUID());
    return XmlText(folder);
}

enum class Change { Deleted, Spoilt, Huge, OtherKind };

// Each run changes one line: the line deleted, its value spoilt or made huge, or an item of another
// kind in its place (an empty folder for a value, a number for a folder or a list).
struct SweepRun {
    std::string What;
    std::string Text;
    std::string Key; // what a refusal or a notice must name
    Change Kind;
    bool InSequence; // the line is an element of a sequence, not a key of a folder
};

std::vector<SweepRun> SweepRuns(const std::vector<std::string> &lines) {
    std::vector<SweepRun> runs;
    std::vector<std::string> named; // the names of the items that hold the line
    std::vector<bool> sequences;    // whether each of them is a sequence
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        const std::string name = Attribute(line, "name");
        const bool opensFolder = line.find("<folder") != std::string::npos;
        if (opensFolder || line.find("<sequence") != std::string::npos) {
            if (line.find("/>") == std::string::npos) {
                named.push_back(name.empty() ? (named.empty() ? "" : named.back()) : name);
                sequences.push_back(!opensFolder);
                // A number where the folder or the list stands. A form's numbered child elements
                // are the older numbered form of a list, read by its count, which a child of another
                // kind makes read otherwise: such a plot is refused naming the count or the child.
                if (!name.empty() && name.rfind("ChildElement_", 0) != 0) {
                    size_t end = i + 1;
                    for (int depth = 1; end < lines.size(); ++end) {
                        const std::string &l = lines[end];
                        if ((l.find("<folder") != std::string::npos ||
                             l.find("<sequence") != std::string::npos) &&
                            l.find("/>") == std::string::npos)
                            ++depth;
                        if ((l.find("</folder>") != std::string::npos ||
                             l.find("</sequence>") != std::string::npos) &&
                            --depth == 0)
                            break;
                    }
                    std::vector<std::string> changed(lines.begin(),
                                                     lines.begin() + static_cast<std::ptrdiff_t>(i));
                    changed.push_back(line.substr(0, line.find('<')) + "<int name='" + name +
                                      "' value='1'/>");
                    changed.insert(changed.end(),
                                   lines.begin() +
                                       static_cast<std::ptrdiff_t>(std::min(end + 1, lines.size())),
                                   lines.end());
                    runs.push_back({"another kind: line " + std::to_string(i + 1) + " " + line,
                                    Joined(changed), name, Change::OtherKind, false});
                }
            }
            continue;
        }
        if (line.find("</folder>") != std::string::npos || line.find("</sequence>") != std::string::npos) {
            if (!named.empty()) {
                named.pop_back();
                sequences.pop_back();
            }
            continue;
        }
        if (line.find(" value='") == std::string::npos)
            continue;
        const std::string key = name.empty() ? (named.empty() ? "" : named.back()) : name;
        const bool inSequence = name.empty() && !sequences.empty() && sequences.back();
        const std::string where = "line " + std::to_string(i + 1) + " " + line;
        std::vector<std::string> changed = lines;
        changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(i));
        runs.push_back({"deleted: " + where, Joined(changed), key, Change::Deleted, inSequence});
        changed = lines;
        changed[i] = WithValue(line, Attribute(line, "value") + "xyz");
        runs.push_back({"spoilt: " + where, Joined(changed), key, Change::Spoilt, inSequence});
        const bool isInt = line.find("<int ") != std::string::npos;
        if (isInt || line.find("<float ") != std::string::npos) {
            changed[i] = WithValue(line, isInt ? "2147483647" : "1e308");
            runs.push_back({"huge: " + where, Joined(changed), key, Change::Huge, inSequence});
        }
        // An empty folder where the value stands.
        const std::string indent = line.substr(0, line.find('<'));
        changed[i] = indent + (name.empty() ? "<folder>" : "<folder name='" + name + "'>") + "</folder>";
        runs.push_back({"another kind: " + where, Joined(changed), key, Change::OtherKind, inSequence});
    }
    return runs;
}

bool Names(const std::vector<KV_String> &descriptions, const std::string &key) {
    return std::any_of(descriptions.begin(), descriptions.end(), [&key](const KV_String &d) {
        return Str(d).find("\"" + key + "\"") != std::string::npos ||
               Str(d).find("/" + key + "\"") != std::string::npos;
    });
}

class LumaraPlotFileSweep : public testing::TestWithParam<const char *> {};

TEST_P(LumaraPlotFileSweep, EachKeyDeletedTakesItsDefaultAndEachUnreadableValueIsRefusedOrOffered) {
    TemporaryFolder folder;
    const std::vector<std::string> lines = Lines(SamplePlotAsWrittenToday(folder, GetParam()));
    // The sweep covers the reader's own list: each top-level key it reads is a line or a folder.
    const KV_FieldList<Set> &fields = Set::GetFieldList();
    for (int32_t f = 0; f < fields.GetNumFields(); ++f) {
        const std::string key = Str(fields.GetField(f).GetKey());
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&key](const std::string &l) {
            return Attribute(l, "name") == key;
        })) << key;
    }
    {
        // The undamaged plot reads without a word and writes back what it read.
        ReportedErrors errors;
        LumaraPlot plot;
        plot.ReadFromLumara4PlotFormatFile(folder.File("sample.lmr"));
        EXPECT_TRUE(errors.Errors().empty()) << testing::PrintToString(errors.Errors());
        plot.WriteToLumara4PlotFormatFile(folder.File("back.lmr"));
        ASSERT_EQ(RegistryText(folder.File("back.lmr")), RegistryText(folder.File("sample.lmr")));
    }
    const std::vector<SweepRun> runs = SweepRuns(lines);
    EXPECT_GT(runs.size(), 2000u) << "the sweep lost its lines";
    int refused = 0, offered = 0, defaulted = 0, warned = 0, asItStands = 0;
    std::vector<std::string> wrong;
    for (const SweepRun &run : runs) {
        WriteBytes(folder.Path("run.lmr"), run.Text);
        ReportedErrors errors;
        LumaraPlot plot;
        try {
            plot.ReadFromLumara4PlotFormatFile(folder.File("run.lmr"));
        } catch (const KV_Exception &e) {
            const std::string text = Str(e.GetNameAndDescription());
            ++refused;
            if (text.find(run.Key) == std::string::npos || text.find("run.lmr") == std::string::npos)
                wrong.push_back(run.What + "\n    refused without naming \"" + run.Key + "\": " + text);
            // A deleted key is refused only where its default makes the folder's other values
            // read otherwise (a symbol's category, say), which the refusal names.
            if (run.Kind == Change::Deleted)
                continue;
            // The window's offer: the same file read with the value at its default, named.
            try {
                const std::vector<KV_String> values =
                    LumaraPlot::FindValuesUnreadableAsStored(folder.File("run.lmr"));
                if (Names(values, run.Key))
                    ++offered;
                else if (!run.InSequence)
                    wrong.push_back(run.What + "\n    offered without naming \"" + run.Key +
                                    "\": " + testing::PrintToString(values));
            } catch (const KV_Exception &again) {
                if (!run.InSequence)
                    wrong.push_back(
                        run.What + "\n    not offered at its default: " + Str(again.GetNameAndDescription()));
            }
            continue;
        }
        const bool noticeOfDefaults =
            std::any_of(errors.Errors().begin(), errors.Errors().end(),
                        [](const std::string &e) { return e.find("Defaults in Plot|") == 0; });
        if (run.Kind == Change::Deleted && !run.InSequence) {
            if (Names(plot.GetDefaultedKeyDescriptions(), run.Key) && noticeOfDefaults)
                ++defaulted;
            else if (!errors.Errors().empty())
                ++warned; // the deletion made another key unknown or older
            else
                wrong.push_back(run.What + "\n    deleted without a word");
            continue;
        }
        if (!errors.Errors().empty()) {
            ++warned;
            continue;
        }
        // With nothing unknown kept, a save writes back what it read.
        plot.WriteToLumara4PlotFormatFile(folder.File("run-back.lmr"));
        if (RegistryText(folder.File("run-back.lmr")) == RegistryText(folder.File("run.lmr")))
            ++asItStands;
        else
            wrong.push_back(run.What);
    }
    EXPECT_TRUE(sondrel_test::NoRunWentWrong(wrong, runs.size()));
    // Most deletions take a default; most spoilt values are refused and offered.
    EXPECT_GT(defaulted, warned) << "refused " << refused << ", offered " << offered << ", defaulted "
                                 << defaulted << ", warned " << warned << ", as written " << asItStands;
    EXPECT_GT(offered, asItStands) << "refused " << refused << ", offered " << offered << ", defaulted "
                                   << defaulted << ", warned " << warned << ", as written " << asItStands;
}

INSTANTIATE_TEST_SUITE_P(SamplePlots, LumaraPlotFileSweep,
                         testing::Values("Sample Plot - Color Gradient.lmr", "Sample Plot - Map Overlay.lmr"),
                         [](const testing::TestParamInfo<const char *> &sample) {
                             return std::string(sample.param).find("Map") != std::string::npos
                                        ? "MapOverlay"
                                        : "ColorGradient";
                         });

// The damage catalogue of a keyed file swept over the sample plots' text: every element
// meets every class of the catalogue (emptied, blanks holding a tab, a sign, a point or a digit
// added, left out, moved in or out of its folder, doubled, of another kind). Each damaged plot is
// refused naming the key (or the line) and the file, which stays as it was on disk; or it opens
// with the key's default named, or with a word for what it does not know; or it reads as the file
// holds it, or unchanged. Where the damaged text still reads as a registry, the same damage is
// written in the older binary form and held to the same rule. A seeded tenth runs in CI
// (SONDREL_DECK_SWEEP_SEED=all runs every file).
class LumaraPlotFileDamage : public testing::TestWithParam<const char *> {};

TEST_P(LumaraPlotFileDamage, EachValueDamagedIsRefusedNamedDefaultedOrReadAsItStands) {
    TemporaryFolder folder;
    const std::vector<std::string> lines =
        sondrel_test::LinesOf(SamplePlotAsWrittenToday(folder, GetParam()));
    const std::string undamaged = RegistryText(folder.File("sample.lmr"));
    const std::vector<sondrel_test::RegistryValueLine> values = sondrel_test::RegistryValueLines(lines);
    ASSERT_GT(values.size(), 300u) << "the sweep lost its values";
    const std::vector<sondrel_test::RegistryValueDamage> &damages = sondrel_test::RegistryValueDamages();
    const std::string file = "damaged plot's copy.lmr", binaryFile = "damaged plot's binary copy.lmr";
    int runs = 0, refused = 0, defaulted = 0, warned = 0, asItStands = 0;
    std::vector<std::string> wrong;
    for (size_t at = 0; at < values.size(); ++at) {
        const sondrel_test::RegistryValueLine &value = values[at];
        // What a refusal or a notice names: the key, or the list's that holds the element.
        std::string key = value.Name;
        for (auto step = value.Path.rbegin(); key.empty() && step != value.Path.rend(); ++step)
            key = step->Key;
        for (size_t d = 0; d < damages.size(); ++d) {
            if (!sondrel_test::RegistrySweepRuns(at * damages.size() + d, 10))
                continue;
            const std::vector<std::string> changed = damages[d].Damage(lines, value);
            if (changed.empty())
                continue;
            const std::string text = sondrel_test::JoinedLines(changed);
            WriteBytes(folder.Path(file), text);
            const std::string whatText = "line " + std::to_string(value.Line + 1) + " " + key +
                                         damages[d].Name + ": " +
                                         changed[std::min(value.Line, changed.size() - 1)];
            // Where the damaged text still reads as a registry, the same damage in the older binary
            // form, whose reader holds to the same rule.
            struct Form {
                std::string File, Bytes, AsWritten;
                const char *Name;
            };
            std::vector<Form> forms;
            try {
                KV_RegistryFolder damaged;
                KVXREG_LoadFolderFromFileInXMLFormat(folder.File(file), damaged, "LumaraPlot",
                                                     TESSAM_GetPlotDocumentTypeUID());
                forms.push_back({file, text, XmlText(damaged), ""});
                forms.push_back(
                    {binaryFile, BinaryPlotFileOf(damaged, "4.0"), XmlText(damaged), " (binary form)"});
                WriteBytes(folder.Path(binaryFile), forms.back().Bytes);
            } catch (const KV_Exception &) {
                forms = {{file, text, std::string(), ""}};
            }
            for (const Form &form : forms) {
                ++runs;
                const std::string what = whatText + form.Name;
                ReportedErrors errors;
                LumaraPlot plot;
                try {
                    plot.ReadFromLumara4PlotFormatFile(folder.File(form.File));
                } catch (const KV_Exception &e) {
                    ++refused;
                    const std::string said = Str(e.GetNameAndDescription());
                    bool namesLine = false;
                    for (size_t line = value.Line + 1;
                         line <= value.Close + 3 + (value.End - value.Line) && !namesLine; ++line)
                        namesLine = said.find("line " + std::to_string(line) + " ") != std::string::npos;
                    // An element of a numbered list left out, moved or doubled is refused naming
                    // the list's count: a key of the folder that holds the element.
                    std::string holder;
                    for (size_t k = value.Path.size() - 1; holder.empty() && k-- > 0;)
                        holder = value.Path[k].Key;
                    const bool namesHolder = !holder.empty() && said.find(holder + "/") != std::string::npos;
                    if (said.find(key) == std::string::npos && !namesLine && !namesHolder)
                        wrong.push_back(what + "\n    refused without naming \"" + key + "\": " + said);
                    else if (said.find(form.File) == std::string::npos)
                        wrong.push_back(what + "\n    refused without naming the file: " + said);
                    if (FileBytes(folder.Path(form.File)) != form.Bytes)
                        wrong.push_back(what + "\n    the file changed on disk by a refused open");
                    continue;
                }
                if (Names(plot.GetDefaultedKeyDescriptions(), key)) {
                    ++defaulted;
                    continue;
                }
                if (!errors.Errors().empty()) {
                    ++warned;
                    continue;
                }
                plot.WriteToLumara4PlotFormatFile(folder.File("run-back.lmr"));
                const std::string back = RegistryText(folder.File("run-back.lmr"));
                if (back == form.AsWritten || back == undamaged)
                    ++asItStands;
                else
                    wrong.push_back(what + "\n    read as another plot without a word");
            }
        }
    }
    EXPECT_TRUE(sondrel_test::NoRunWentWrong(wrong, static_cast<std::size_t>(runs)));
    EXPECT_GT(refused, 0);
    EXPECT_GT(defaulted, 0);
    EXPECT_GT(asItStands, 0);
    std::cout << "runs " << runs << ", refused " << refused << ", defaulted " << defaulted << ", warned "
              << warned << ", read as it stands " << asItStands << "\n";
}

INSTANTIATE_TEST_SUITE_P(SamplePlots, LumaraPlotFileDamage,
                         testing::Values("Sample Plot - Color Gradient.lmr", "Sample Plot - Map Overlay.lmr"),
                         [](const testing::TestParamInfo<const char *> &sample) {
                             return std::string(sample.param).find("Map") != std::string::npos
                                        ? "MapOverlay"
                                        : "ColorGradient";
                         });

// An unknown key is named, kept, and written back by every save where it stood.
TEST(LumaraPlotFile, UnknownPartsAreNamedAndKeptOnEverySave) {
    TemporaryFolder folder;
    KV_RegistryFolder options;
    ChangedOptions().SaveTo(&options);
    KV_SetString(&options, "ColorGradient_Future", "kept");
    KV_SetInt32(options.GetFolder(KV_String("GridPoints_Color")), "Alpha", 77);
    KV_RegistryItemSequence *styles = options.GetSequence(KV_String("ContourStyles"));
    KV_SetDouble(static_cast<KV_RegistryFolder *>(styles->GetItem(1)), "Glow", 2.5);
    KVXREG_SaveFolderToFileInXMLFormat(folder.File("new.lmr"), options, "LumaraPlot",
                                       TESSAM_GetPlotDocumentTypeUID());
    const std::string stored = RegistryText(folder.File("new.lmr"));
    std::string file = "new.lmr";
    Set expected = ChangedOptions();
    for (int save = 1; save <= 3; ++save) {
        SCOPED_TRACE(save);
        ReportedErrors errors;
        LumaraPlot plot;
        plot.ReadFromLumara4PlotFormatFile(folder.File(file));
        ASSERT_EQ(errors.Errors().size(), 1u);
        EXPECT_NE(errors.Errors()[0].find("Unknown Parts in Plot|"), std::string::npos) << errors.Errors()[0];
        for (const char *part : {"the key \"ColorGradient_Future\"", "the key \"GridPoints_Color/Alpha\"",
                                 "the key \"ContourStyles/2/Glow\""})
            EXPECT_NE(errors.Errors()[0].find(part), std::string::npos) << errors.Errors()[0];
        EXPECT_TRUE(plot.AccessPlotOptionsSet_ReadOnly() == expected);
        expected.SetGridPoints_Show(save % 2 == 0);
        plot.AccessPlotOptionsSet_ReadWrite().SetGridPoints_Show(save % 2 == 0);
        file = "saved" + std::to_string(save) + ".lmr";
        plot.WriteToLumara4PlotFormatFile(folder.File(file));
    }
    // Unchanged but for the one option the saves changed.
    KV_RegistryFolder back;
    KVXREG_LoadFolderFromFileInXMLFormat(folder.File("saved2.lmr"), back, "LumaraPlot",
                                         TESSAM_GetPlotDocumentTypeUID());
    KV_SetBool(&back, "GridPoints_Show", true);
    EXPECT_TRUE(XmlText(back) == stored) << "the saves changed the file's other parts";
}

// Through the batch exports: a plot missing a key exports with the key's default, named in a note
// on standard output, exit 0; a value that cannot be read as stored, or beyond what its page
// takes, is refused with the file and the key named, exit 1, no output, the file unchanged (a label
// font out of range reached an assertion while drawing, a margin of 1e308 exported a picture the
// file does not say); a misspelt key is a part this version does not know, which stops a batch
// run.
class PlotFileDamageThroughTheBatchExports : public testing::Test {
protected:
    void SetUp() override {
        EnsureFrameworkInitialized();
        Program = Folder.Path("lumara");
        std::filesystem::copy_file(LUMARA_PROGRAM, Program);
        std::filesystem::copy_file(std::filesystem::path(LUMARA_PROGRAM).parent_path() /
                                       "Standard.lumara_legend",
                                   Folder.Path("Standard.lumara_legend"));
        const std::string data = std::string(SONDREL_SOURCE_DIR) + "/data/plotter/";
        std::filesystem::copy_file(data + "Sample Grid - Airport Noise.grd", Folder.Path("g.grd"));
        std::filesystem::copy(data + "SampleMapData", Folder.Path("SampleMapData"),
                              std::filesystem::copy_options::recursive);
        Sample = Lines(SamplePlotAsWrittenToday(Folder, "Sample Plot - Color Gradient.lmr"));
    }
    // The files named by their names in the folder.
    sondrel_test::ProgramResult Run(std::vector<std::string> arguments) {
        for (size_t i = 1; i < arguments.size(); ++i)
            if (arguments[i].find('.') != std::string::npos)
                arguments[i] = Folder.Path(arguments[i]);
        arguments.insert(arguments.begin(), Program);
        return sondrel_test::RunProgram(arguments, sondrel_test::Stream::Capture,
                                        sondrel_test::Stream::Capture, std::chrono::minutes(2));
    }
    // The sample with the first line holding the text changed (an empty From deletes the line).
    std::string Changed(const std::string &holding, const std::string &from, const std::string &to) {
        std::vector<std::string> lines = Sample;
        const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string &l) {
            return l.find(holding) != std::string::npos;
        });
        EXPECT_NE(at, lines.end()) << holding;
        if (at == lines.end())
            return Joined(lines);
        if (from.empty()) {
            lines.erase(at);
        } else {
            EXPECT_NE(at->find(from), std::string::npos) << *at;
            if (at->find(from) != std::string::npos)
                at->replace(at->find(from), from.size(), to);
        }
        return Joined(lines);
    }
    struct Export {
        std::vector<std::string> Command;
        const char *Output;
    };
    const std::vector<Export> Exports = {
        {{"-exporttodxf", "g.grd", "p.lmr", "out.dxf", "Default"}, "out.dxf"},
        {{"-exporttopng", "g.grd", "p.lmr", "out.png", "400"}, "out.png"},
        {{"-se", "g.grd", "default", "p.lmr"}, "g_ContourLine_Lines.shp"},
    };
    void RemoveOutputs() {
        for (const Export &e : Exports)
            std::filesystem::remove(Folder.Path(e.Output));
    }
    TemporaryFolder Folder;
    std::string Program;
    std::vector<std::string> Sample;
};

TEST_F(PlotFileDamageThroughTheBatchExports, AbsentKeysTakeTheirDefaultsAndAreNamedOnStandardOutput) {
    WriteBytes(Folder.Path("p.lmr"), Joined(Sample));
    const sondrel_test::ProgramResult undamaged =
        Run({"-exporttodxf", "g.grd", "p.lmr", "good.dxf", "Default"});
    ASSERT_EQ(undamaged.ExitCode, 0) << undamaged.Output
                                     << FileBytes(Folder.Path("lumaraBatchErrorFlagFile.txt"));
    EXPECT_EQ(undamaged.Output.find("Defaults in Plot"), std::string::npos) << undamaged.Output;
    const std::string good = FileBytes(Folder.Path("good.dxf"));
    EXPECT_GT(good.size(), 20000u) << "the undamaged plot exports its contours";

    const struct {
        const char *What;
        std::string Holding;
        std::string Note; // the object, the key and the default named
    } cases[] = {
        {"the levels method deleted", "<int name='ContourLevelsMethod'",
         "\"ContourLevelsMethod\" of the plot's options, default 0"},
        {"a map layer's fill opacity deleted", "<float name='FillOpacity'",
         "\"FillOpacity\" of \"BackgroundMaps_Layers/Layers/1/Layer\", default 100"},
        {"a contour style's label text deleted", "<text name='Label'",
         "\"Label\" of \"ContourStyles/1\", default \"\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        const std::string bytes = Changed(c.Holding, "", "");
        WriteBytes(Folder.Path("p.lmr"), bytes);
        for (const Export &e : Exports) {
            SCOPED_TRACE(e.Command[0]);
            RemoveOutputs();
            const sondrel_test::ProgramResult result = Run(e.Command);
            EXPECT_EQ(result.ExitCode, 0) << result.Output;
            EXPECT_NE(result.Output.find("Note: Defaults in Plot: The plot file \"" + Folder.Path("p.lmr")),
                      std::string::npos)
                << result.Output;
            EXPECT_NE(result.Output.find(c.Note), std::string::npos) << result.Output;
            EXPECT_TRUE(std::filesystem::exists(Folder.Path(e.Output)));
        }
        EXPECT_EQ(FileBytes(Folder.Path("p.lmr")), bytes);
    }
    // The sample's one level list deleted: the plot has no levels, read as the key's default, and
    // draws no contour line, which it says; it still draws its gradient and the grid's features,
    // and the exports write them.
    WriteBytes(Folder.Path("p.lmr"), Changed("<text name='Levels'", "", ""));
    for (const Export &e : Exports) {
        SCOPED_TRACE(e.Command[0]);
        RemoveOutputs();
        const sondrel_test::ProgramResult result = Run(e.Command);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_NE(result.Output.find("\"Levels\" of \"ContourLevels_ManualExact_Levels/1\", default \"\""),
                  std::string::npos)
            << result.Output;
        EXPECT_NE(result.Output.find("Warning: Contour levels not drawn: The plot of \"" +
                                     Folder.Path("g.grd") +
                                     "\" draws no contour line: the plot has no contour levels."),
                  std::string::npos)
            << result.Output;
        // The shapefiles are those of the layers drawn: no contour layer.
        const bool contourLayer = e.Command[0] == "-se";
        EXPECT_EQ(std::filesystem::exists(Folder.Path(e.Output)), !contourLayer);
        if (contourLayer) {
            EXPECT_TRUE(std::filesystem::exists(Folder.Path("g_Runways_Lines.shp")));
        }
    }
}

// A list of exact levels longer than any the window makes (the automatic and spaced lists stop at
// 1000) is refused by its key and count, before a line is contoured; the exports draw the rest of
// the plot.
TEST_F(PlotFileDamageThroughTheBatchExports, ExactLevelsBeyondAThousandAreRefusedByKeyAndCount) {
    std::vector<std::string> lines = Sample;
    const auto at = std::find_if(lines.begin(), lines.end(), [](const std::string &l) {
        return l.find("<text name='Levels'") != std::string::npos;
    });
    ASSERT_NE(at, lines.end());
    std::string levels = "40";
    for (int k = 1; k <= 1000; ++k)
        levels += ", " + std::to_string(40 + k / 20) + "." + std::to_string(k % 20 * 5 / 10) +
                  std::to_string(k % 20 * 5 % 10);
    *at = WithValue(*at, levels);
    const std::string bytes = Joined(lines);
    WriteBytes(Folder.Path("p.lmr"), bytes);
    for (const Export &e : Exports) {
        SCOPED_TRACE(e.Command[0]);
        RemoveOutputs();
        const sondrel_test::ProgramResult result = Run(e.Command);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_NE(
            result.Output.find("Warning: Contour levels not drawn: The plot of \"" + Folder.Path("g.grd") +
                               "\" draws no contours: The exact contour levels "
                               "(\"ContourLevels_ManualExact_Levels\") list 1001 levels, more than 1000."),
            std::string::npos)
            << result.Output;
    }
    EXPECT_EQ(FileBytes(Folder.Path("p.lmr")), bytes);
}

// A plot whose maps are named relative to it, copied into a folder without them, run from a folder
// that holds maps of the same names (the program's own samples): each map is looked for beside the
// plot alone, and the warning names that place; no map of the current folder is drawn.
TEST_F(PlotFileDamageThroughTheBatchExports, AMapMissingBesideThePlotIsNamedThereNeverTakenFromElsewhere) {
    std::filesystem::create_directories(Folder.Path("copy"));
    WriteBytes(Folder.Path("copy/p.lmr"), Joined(Sample));
    std::filesystem::copy_file(Folder.Path("g.grd"), Folder.Path("copy/g.grd"));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(Folder.Path(""));
    const sondrel_test::ProgramResult shapes = Run({"-se", "copy/g.grd", "default", "copy/p.lmr"});
    const sondrel_test::ProgramResult picture =
        Run({"-exporttopng", "copy/g.grd", "copy/p.lmr", "copy/out.png", "200"});
    std::filesystem::current_path(previous);
    for (const sondrel_test::ProgramResult *result : {&shapes, &picture}) {
        EXPECT_EQ(result->ExitCode, 0) << result->Output;
        for (const char *map : {"water", "roads"})
            EXPECT_NE(result->Output.find("Warning: Cannot Open Shapefile: The ARC/INFO Shapefile '" +
                                          Folder.Path(std::string("copy/SampleMapData/") + map + ".shp") +
                                          "' could not be found."),
                      std::string::npos)
                << result->Output;
    }
    // The runways are the grid's; the maps' layers are not written.
    EXPECT_TRUE(std::filesystem::exists(Folder.Path("copy/g_Runways_Lines.shp")));
    EXPECT_FALSE(std::filesystem::exists(Folder.Path("copy/g_Areas.shp")));
    EXPECT_FALSE(std::filesystem::exists(Folder.Path("copy/g_Lines.shp")));
    EXPECT_TRUE(std::filesystem::exists(Folder.Path("copy/out.png")));
}

// The shipped plot of maps alone (no contour, gradient or grid point) draws its maps and the grid's
// runways as the window draws them: the picture is written, and the vector exports write the maps'
// layers and the runways.
TEST_F(PlotFileDamageThroughTheBatchExports, TheMapOverlaySampleExportsInEveryForm) {
    std::filesystem::copy_file(std::string(SONDREL_SOURCE_DIR) +
                                   "/data/plotter/Sample Plot - Map Overlay.lmr",
                               Folder.Path("p.lmr"));
    for (const Export &e : Exports) {
        SCOPED_TRACE(e.Command[0]);
        const sondrel_test::ProgramResult result = Run(e.Command);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_EQ(result.Output.find("Nothing to"), std::string::npos) << result.Output;
    }
    EXPECT_GT(std::filesystem::file_size(Folder.Path("out.png")), 2000u);
    const std::string dxf = FileBytes(Folder.Path("out.dxf"));
    EXPECT_NE(dxf.find("Runways"), std::string::npos);
    for (const char *layer : {"g_Runways_Lines.shp", "g_Areas.shp", "g_Lines.shp"})
        EXPECT_TRUE(std::filesystem::exists(Folder.Path(layer))) << layer;
    EXPECT_FALSE(std::filesystem::exists(Folder.Path("g_ContourLine_Lines.shp")));
}

TEST_F(PlotFileDamageThroughTheBatchExports, UnreadableValuesAreRefusedWithTheKeyNamed) {
    const struct {
        const char *What;
        std::string Holding, Value; // the first line holding the text is given the value
        std::string Key;
    } cases[] = {
        {"the levels method 99", "<int name='ContourLevelsMethod'", "99", "\"ContourLevelsMethod\""},
        {"the levels method spoilt", "<int name='ContourLevelsMethod'", "2xyz", "\"ContourLevelsMethod\""},
        {"a label font's family 9", "<int name='FontFamily'", "9", "\"FontFamily\""},
        {"a label font's italic style 2", "<int name='ItalicStyle'", "2", "\"ItalicStyle\""},
        {"a label font's underline style -1", "<int name='UnderlineStyle'", "-1", "\"UnderlineStyle\""},
        {"a label font's weight of 2^31 - 1", "<int name='Weight'", "2147483647", "\"Weight\""},
        {"a legend cell's margin of 1e308", "<float name='LeftMargin'", "1e308", "\"LeftMargin\""},
        {"a map layer's opacity of 1e308", "<float name='FillOpacity'", "1e308", "\"FillOpacity\""},
        {"a contour style's line width of 1e308", "<float name='WidthInMillimeters'", "1e308",
         "\"WidthInMillimeters\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> lines = Sample;
        const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string &l) {
            return l.find(c.Holding) != std::string::npos;
        });
        ASSERT_NE(at, lines.end());
        *at = WithValue(*at, c.Value);
        const std::string bytes = Joined(lines);
        WriteBytes(Folder.Path("p.lmr"), bytes);
        for (const Export &e : Exports) {
            SCOPED_TRACE(e.Command[0]);
            RemoveOutputs();
            const sondrel_test::ProgramResult result = Run(e.Command);
            EXPECT_EQ(result.ExitCode, 1) << result.Output;
            EXPECT_NE(result.Output.find(c.Key), std::string::npos) << result.Output;
            EXPECT_NE(result.Output.find("p.lmr"), std::string::npos) << result.Output;
            EXPECT_EQ(result.Output.find("Assertion"), std::string::npos) << result.Output;
            EXPECT_FALSE(std::filesystem::exists(Folder.Path(e.Output)));
        }
        EXPECT_EQ(FileBytes(Folder.Path("p.lmr")), bytes);
    }
    // A misspelt key is a part this version does not know: a warning, and the run draws what the
    // plot draws without it.
    WriteBytes(Folder.Path("p.lmr"), Changed("<text name='Levels'", "'Levels'", "'Levelz'"));
    const sondrel_test::ProgramResult misspelt = Run({"-se", "g.grd", "default", "p.lmr"});
    EXPECT_EQ(misspelt.ExitCode, 0) << misspelt.Output;
    EXPECT_NE(misspelt.Output.find("Warning: Unknown Parts in Plot: The plot file \"" + Folder.Path("p.lmr") +
                                   "\" holds parts that this version of Lumara does not know: the key "
                                   "\"ContourLevels_ManualExact_Levels/1/Levelz\"."),
              std::string::npos)
        << misspelt.Output;
}

// A grid whose every node holds 65: no level of the sample lies within it, and the contour exports
// would write not one line of the grid (the sample's background map alone). Said, exit 1, nothing
// written; the picture shows the sample's colour gradient, as the window does, and is written.
TEST_F(PlotFileDamageThroughTheBatchExports, AnExportWithoutAContourLineFails) {
    WriteBytes(Folder.Path("p.lmr"), Joined(Sample));
    SRBGF_SectionTree flat = MakeRangeTree(65.0, 65.0, 41);
    WriteGrid(Folder, "g.grd", flat);
    for (const Export &e : Exports) {
        SCOPED_TRACE(e.Command[0]);
        RemoveOutputs();
        const sondrel_test::ProgramResult result = Run(e.Command);
        const bool picture = e.Command[0] == "-exporttopng";
        EXPECT_EQ(result.ExitCode, picture ? 0 : 1) << result.Output;
        EXPECT_NE(result.Output.find("draws no contour line: no contour level"), std::string::npos)
            << result.Output;
        EXPECT_NE(result.Output.find("lies within the range of the grid's values, 65 to 65"),
                  std::string::npos)
            << result.Output;
        if (!picture) {
            EXPECT_NE(result.Output.find("Nothing to Export: The plot \""), std::string::npos)
                << result.Output;
        }
        EXPECT_EQ(std::filesystem::exists(Folder.Path(e.Output)), picture);
    }
}

// Names the plot file holds relative to its folder are saved so, the overlay layers' too: a work
// folder copied after the save names its own files, not the original's by their whole paths, and
// the copy opens them. Saved into another folder, the plot names the grids by their whole paths.
TEST(LumaraPlotFile, NamesStoredRelativeAreSavedRelative) {
    EnsureFrameworkInitialized();
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.Path("work/grids"));
    WriteGrid(folder, "work/grids/g.grd", MakeRangeTree(40, 90));
    WriteGrid(folder, "work/grids/small.grd", MakeRangeTree(50, 60));
    PlotWithOverlay(KV_FileName("grids/g.grd"), KV_FileName("grids/small.grd"))
        .WriteToLumara4PlotFormatFile(folder.File("work/p.lmr"));
    {
        LumaraPlot plot;
        plot.ReadFromLumara4PlotFormatFile(folder.File("work/p.lmr"));
        EXPECT_EQ(Str(plot.AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename().GetPathName()),
                  folder.Program("work/grids/g.grd"));
        plot.AccessPlotOptionsSet_ReadWrite().SetGridPoints_Show(true);
        plot.WriteToLumara4PlotFormatFile(folder.File("work/p.lmr"));
    }
    const std::string saved = FileBytes(folder.Path("work/p.lmr"));
    EXPECT_NE(saved.find("name='PrimaryGridFilename' value='grids/g.grd'"), std::string::npos) << saved;
    EXPECT_NE(saved.find("name='PrimaryGridFilename' value='grids/small.grd'"), std::string::npos);
    EXPECT_EQ(saved.find(sondrel_test::InXmlAttribute(folder.Program("work"))), std::string::npos)
        << "no whole path";

    std::filesystem::copy(folder.Path("work"), folder.Path("copy"), std::filesystem::copy_options::recursive);
    {
        ReportedErrors errors;
        EXPECT_EQ(GridsOf(folder, "copy/p.lmr"),
                  (std::vector<std::string>{folder.Program("copy/grids/g.grd"),
                                            folder.Program("copy/grids/small.grd")}));
        EXPECT_TRUE(errors.Errors().empty()) << testing::PrintToString(errors.Errors());
    }

    std::filesystem::create_directories(folder.Path("elsewhere"));
    {
        ReportedErrors errors;
        LumaraPlot plot;
        plot.ReadFromLumara4PlotFormatFile(folder.File("copy/p.lmr"));
        plot.WriteToLumara4PlotFormatFile(folder.File("elsewhere/p.lmr"));
    }
    const std::string elsewhere = FileBytes(folder.Path("elsewhere/p.lmr"));
    EXPECT_NE(
        elsewhere.find("value='" + sondrel_test::InXmlAttribute(folder.Program("copy/grids/g.grd")) + "'"),
        std::string::npos)
        << elsewhere;
    EXPECT_NE(elsewhere.find("value='" +
                             sondrel_test::InXmlAttribute(folder.Program("copy/grids/small.grd")) + "'"),
              std::string::npos);
}

// A plot file is read by its declared encoding, UTF-8: a layer named "SampleMapData/wé.shp" in UTF-8,
// as a person's editor writes it, opens that shapefile (named "wé.shp" on disk); the same name with
// the raw byte E9 in the document is not UTF-8 and the plot is refused naming the line.
TEST(PlotFileEncoding, ALayerNameInUtf8OpensItsFileAndARawByteIsRefusedNamingTheLine) {
    TemporaryFolder folder;
    const std::vector<std::string> sample =
        Lines(SamplePlotAsWrittenToday(folder, "Sample Plot - Color Gradient.lmr"));
    for (const char *extension : {".shp", ".shx", ".prj"})
        std::filesystem::copy_file(folder.Path(std::string("SampleMapData/water") + extension),
                                   folder.Path(std::string("SampleMapData/w\xC3\xA9") + extension));
    const auto at = std::find_if(sample.begin(), sample.end(), [](const std::string &l) {
        return l.find("value='SampleMapData/water.shp'") != std::string::npos;
    });
    ASSERT_NE(at, sample.end());
    const size_t line = static_cast<size_t>(at - sample.begin()) + 1;
    const auto naming = [&](const std::string &name) {
        std::vector<std::string> lines = sample;
        std::string &l = lines[line - 1];
        l.replace(l.find("water.shp"), 9, name);
        return Joined(lines);
    };
    // The extent of the shapefile layer of the name, as the plot draws it.
    const auto layerBox = [](const LumaraPlot &plot, const std::string &name) {
        for (auto *l = plot.AccessPlotOptionsSet_ReadOnly().GetBackgroundMaps_Layers().GetHead(); l;
             l = l->Next)
            if (const auto *shapes =
                    dynamic_cast<const KVGIS_ShapefileMapLayerRef *>(l->Value.Layer.GetRef()))
                if (Str(shapes->GetName()) == "Shapefile layer '" + name + "'")
                    return shapes->GetDataset().GetBoundingBox();
        return KV_Rectangle<double>();
    };
    KV_Rectangle<double> expected;
    {
        ReportedErrors errors;
        LumaraPlot plot;
        plot.ReadFromLumara4PlotFormatFile(folder.File("sample.lmr"));
        expected = layerBox(plot, "water.shp");
        ASSERT_GT(expected.width, 0);
    }
    {
        WriteBytes(folder.Path("utf8.lmr"), naming("w\xC3\xA9.shp"));
        ReportedErrors errors;
        LumaraPlot plot;
        plot.ReadFromLumara4PlotFormatFile(folder.File("utf8.lmr"));
        const KV_Rectangle<double> box = layerBox(plot, "w\xE9.shp");
        EXPECT_EQ(box.x, expected.x);
        EXPECT_EQ(box.y, expected.y);
        EXPECT_EQ(box.width, expected.width);
        EXPECT_EQ(box.height, expected.height);
        EXPECT_TRUE(errors.Errors().empty()) << testing::PrintToString(errors.Errors());
    }
    {
        WriteBytes(folder.Path("raw.lmr"), naming("w\xE9.shp"));
        ReportedErrors errors;
        LumaraPlot plot;
        try {
            plot.ReadFromLumara4PlotFormatFile(folder.File("raw.lmr"));
            ADD_FAILURE() << "a byte that is not UTF-8 read";
        } catch (const KV_Exception &e) {
            EXPECT_NE(Str(e.GetDescription())
                          .find("The value of the key \"ShapefileFilename\" at line " + std::to_string(line) +
                                " holds the byte 0xE9, which is not UTF-8."),
                      std::string::npos)
                << Str(e.GetDescription());
        }
    }
}

} // namespace
