#include "Lumara_PlotHandle.h"
#include "SondrelProgramText.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_SeekableStreamSink.h"
#include "LumaraTestSupport.h"

#include <gtest/gtest.h>

#include "SondrelTestProcess.h"
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
std::string BinaryPlotFile(const Set &options, const std::string &version) {
    KV_RegistryFolder folder;
    options.SaveTo(&folder);
    KV_String stream;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(stream));
        KV_SaveRegistryFolderToBinaryStream(f, folder);
    }
    return Str(Lumara_GetBinaryPlotFileMarker()) + " " + version + " " + "Binary" +
           std::string(stream.GetCharPtr(), stream.GetLength());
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
        // Each rule is written with all its keys: a count beyond the rules held makes rules the
        // file does not hold.
        {"a rule count one beyond its rules",
         [](KV_RegistryFolder &o) {
             KV_RegistryFolder *rules = o.GetFolder(KV_String("AreaAnnotations_Rules"));
             KV_SetInt32(rules, "NumRules", KV_GetInt32(rules, "NumRules", 0) + 1);
         },
         "missing from \"AreaAnnotations_Rules\""},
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

TEST(LumaraPlotHandle, LevelSettingsTheDialogRefusesGiveNoLevelsAndOneReport) {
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
    EXPECT_EQ(errors.Errors().size(), 1u);
    EXPECT_EQ(FileBytes(folder.Path("zero.lmr")), before);
}

// ---------------------------------------------------------------------------------------------
// The sample plot as today's writer writes it, swept one value line at a time: each line deleted,
// its value text spoilt, a number made huge. Every run must be refused with the key named, warn of
// what it does not know, or read the file as it stands (the plot written back holds exactly what
// the damaged file held); none may be read as something the file does not say.

const char SamplePlotName[] = "Sample Plot - Color Gradient.lmr";

std::string SamplePlotAsWrittenToday(TemporaryFolder &folder) {
    // The map layer types register as the program starts.
    EnsureFrameworkInitialized();
    LumaraPlot sample;
    try {
        sample.ReadFromLumara4PlotFormatFile(KV_FileName(
            (sondrel_test::ProgramText(SONDREL_SOURCE_DIR) + "/data/plotter/" + SamplePlotName).c_str()));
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

struct SweepRun {
    std::string What;
    std::string Text;
    std::string Key; // what a refusal must name
};

std::vector<SweepRun> SweepRuns(const std::vector<std::string> &lines) {
    std::vector<SweepRun> runs;
    std::vector<std::string> named; // the names of the items that hold the line
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        const std::string name = Attribute(line, "name");
        if (line.find("<folder") != std::string::npos || line.find("<sequence") != std::string::npos) {
            if (line.find("/>") == std::string::npos)
                named.push_back(name.empty() ? (named.empty() ? "" : named.back()) : name);
            continue;
        }
        if (line.find("</folder>") != std::string::npos || line.find("</sequence>") != std::string::npos) {
            if (!named.empty())
                named.pop_back();
            continue;
        }
        if (line.find(" value='") == std::string::npos)
            continue;
        const std::string key = name.empty() ? (named.empty() ? "" : named.back()) : name;
        const std::string where = "line " + std::to_string(i + 1) + " " + line;
        std::vector<std::string> changed = lines;
        changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(i));
        runs.push_back({"deleted: " + where, Joined(changed), key});
        changed = lines;
        changed[i] = WithValue(line, Attribute(line, "value") + "xyz");
        runs.push_back({"spoilt: " + where, Joined(changed), key});
        const bool isInt = line.find("<int ") != std::string::npos;
        if (isInt || line.find("<float ") != std::string::npos) {
            changed[i] = WithValue(line, isInt ? "2147483647" : "1e308");
            runs.push_back({"huge: " + where, Joined(changed), key});
        }
    }
    return runs;
}

TEST(LumaraPlotFileSweep, EveryValueLineDeletedSpoiltOrMadeHugeIsRefusedWarnedOrReadAsItStands) {
    TemporaryFolder folder;
    const std::vector<std::string> lines = Lines(SamplePlotAsWrittenToday(folder));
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
        EXPECT_TRUE(errors.Errors().empty());
        plot.WriteToLumara4PlotFormatFile(folder.File("back.lmr"));
        ASSERT_EQ(RegistryText(folder.File("back.lmr")), RegistryText(folder.File("sample.lmr")));
    }
    const std::vector<SweepRun> runs = SweepRuns(lines);
    EXPECT_GT(runs.size(), 2000u) << "the sweep lost its lines";
    int refused = 0, warned = 0, asItStands = 0;
    std::vector<std::string> readDifferently;
    for (const SweepRun &run : runs) {
        WriteBytes(folder.Path("run.lmr"), run.Text);
        ReportedErrors errors;
        LumaraPlot plot;
        try {
            plot.ReadFromLumara4PlotFormatFile(folder.File("run.lmr"));
        } catch (const KV_Exception &e) {
            const std::string text = Str(e.GetNameAndDescription());
            if (text.find(run.Key) == std::string::npos || text.find("run.lmr") == std::string::npos)
                readDifferently.push_back(run.What + "\n    refused without naming \"" + run.Key +
                                          "\": " + text);
            ++refused;
            continue;
        }
        if (!errors.Errors().empty()) {
            ++warned;
            continue;
        }
        // With nothing unknown kept, what a save writes is the options' own folder.
        KV_RegistryFolder back;
        plot.AccessPlotOptionsSet_ReadOnly().SaveTo(&back);
        if (XmlText(back) == RegistryText(folder.File("run.lmr")))
            ++asItStands;
        else
            readDifferently.push_back(run.What);
    }
    std::string all;
    for (const std::string &r : readDifferently)
        all += r + "\n";
    EXPECT_TRUE(readDifferently.empty())
        << readDifferently.size() << " of " << runs.size() << " runs read the file as it does not say:\n"
        << all;
    // Most of the damage is refused.
    EXPECT_GT(refused, asItStands) << "refused " << refused << ", warned " << warned << ", as written "
                                   << asItStands;
}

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

// The sample plot without its "Levels" key, or with the key misspelt, exported no contours with
// exit 0 through the batch exports; a choice out of its list likewise drew something else. Each is
// refused with the file and the key named, exit 1, and no output.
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
        Sample = Lines(SamplePlotAsWrittenToday(Folder));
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
    TemporaryFolder Folder;
    std::string Program;
    std::vector<std::string> Sample;
};

TEST_F(PlotFileDamageThroughTheBatchExports, AreRefusedWithTheKeyNamed) {
    WriteBytes(Folder.Path("p.lmr"), Joined(Sample));
    const sondrel_test::ProgramResult undamaged =
        Run({"-exporttodxf", "g.grd", "p.lmr", "good.dxf", "Default"});
    ASSERT_EQ(undamaged.ExitCode, 0) << undamaged.Output
                                     << FileBytes(Folder.Path("lumaraBatchErrorFlagFile.txt"));
    EXPECT_GT(FileBytes(Folder.Path("good.dxf")).size(), 20000u) << "the undamaged plot exports its contours";
    ASSERT_EQ(Run({"-se", "g.grd", "default", "p.lmr"}).ExitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(Folder.Path("g_ContourLine_Lines.shp")));
    std::filesystem::remove(Folder.Path("g_ContourLine_Lines.shp"));

    const struct {
        const char *What;
        std::string Holding;  // the first line holding it is changed
        std::string From, To; // the change; an empty From deletes the line
        std::string Key;
    } cases[] = {
        {"the levels deleted", "<text name='Levels'", "", "", "\"Levels\""},
        {"the levels misspelt", "<text name='Levels'", "'Levels'", "'Levelz'", "\"Levels\""},
        {"the levels method 99", "<int name='ContourLevelsMethod'", "value='2'", "value='99'",
         "\"ContourLevelsMethod\""},
        {"the levels method deleted", "<int name='ContourLevelsMethod'", "", "", "\"ContourLevelsMethod\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> lines = Sample;
        const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string &l) {
            return l.find(c.Holding) != std::string::npos;
        });
        ASSERT_NE(at, lines.end());
        if (c.From.empty()) {
            lines.erase(at);
        } else {
            ASSERT_NE(at->find(c.From), std::string::npos) << *at;
            at->replace(at->find(c.From), c.From.size(), c.To);
        }
        WriteBytes(Folder.Path("p.lmr"), Joined(lines));
        const struct {
            std::vector<std::string> Command;
            const char *Output;
        } exports[] = {
            {{"-exporttodxf", "g.grd", "p.lmr", "out.dxf", "Default"}, "out.dxf"},
            {{"-exporttopng", "g.grd", "p.lmr", "out.png", "400"}, "out.png"},
            {{"-se", "g.grd", "default", "p.lmr"}, "g_ContourLine_Lines.shp"},
        };
        for (const auto &e : exports) {
            SCOPED_TRACE(e.Command[0]);
            const sondrel_test::ProgramResult result = Run(e.Command);
            EXPECT_EQ(result.ExitCode, 1) << result.Output;
            EXPECT_NE(result.Output.find(c.Key), std::string::npos) << result.Output;
            EXPECT_NE(result.Output.find("p.lmr"), std::string::npos) << result.Output;
            EXPECT_FALSE(std::filesystem::exists(Folder.Path(e.Output)));
        }
    }
}

} // namespace
