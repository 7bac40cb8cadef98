// Export to GIS in a program that registers the plug-in with its personality: the options loaded
// at start-up with their defaults ("c:\output", 1 : 24,000), a stored format name that matches
// nothing choosing the shapefile filter, "Output file(s):" following the format and the base file,
// the options dialog's title, the shapefile set and the DXF file of the test map written through
// the dialogs beside a ".prj" (read back by ogrinfo when installed), and a base file in a missing
// folder refused with a clear error and nothing written.

#include "../../KVGISxKVF/tests/KVGISxKVFMapTestSupport.h"
#include "SondrelTestProcess.h"

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVGIS_ExportFilterType.h"
#include "KVGISxKVF_GISPictureGlyphUtils_ExportToGIS.h"
#include "KVGISxKVFxKVPLUGIN_ExportToGISPlugin.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include "SondrelProgramText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace MapTest;

namespace {

using ExportToGIS = KVGISxKVF_GISPictureGlyphUtils_ExportToGIS;
using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

class ExportPersonality : public KVF_PLUGIN_StandardApplicationPersonality {
public:
    void RegisterPlugins() override {
        KVF_PLUGIN_StandardApplicationPersonality::RegisterPlugins();
        Register(new KVGISxKVFxKVPLUGIN_ExportToGISPlugin);
    }
};

// The files and the ogrinfo reports below take names in the programs' form, as Folder() gives them.
std::vector<std::string> Names(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(sondrel_test::SystemPath(folder)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The lines of ogrinfo's report on a file (with the options given) that begin with one of the
// prefixes, each followed by "; ", or nothing without ogrinfo.
std::optional<std::string> OgrLines(std::vector<std::string> arguments, const std::string &path,
                                    std::initializer_list<const char *> prefixes) {
    if (!sondrel_test::ProgramOnPath("ogrinfo"))
        return std::nullopt;
    arguments.insert(arguments.begin(), "ogrinfo");
    arguments.push_back(sondrel_test::SystemText(path));
    std::istringstream report(sondrel_test::ProgramOutput(arguments));
    std::string out;
    for (std::string line; std::getline(report, line);)
        for (const char *prefix : prefixes)
            if (line.rfind(prefix, 0) == 0)
                out += line + "; ";
    return out;
}

// What ogrinfo says of a file's layers: name, geometry and feature count.
std::optional<std::string> OgrSummary(const std::string &path) {
    return OgrLines({"-ro", "-al", "-so"}, path, {"Layer name:", "Geometry:", "Feature Count:"});
}

std::string OutputFilesText() {
    auto *text = Find<KVF_SimpleBreakingTextDisplayGlyph>();
    return text ? Str(text->GetText()) : "<none>";
}

} // namespace

TEST(KVGISxKVFxKVPLUGIN_ExportToGISPlugin, ExportsTheTestMapThroughBothDialogs) {
    RUN_IN_A_FRESH_PROCESS();
    static ExportPersonality personality;
    // A configuration an earlier run stored would stand in for the defaults: this run keeps its
    // own, in its fresh folder.
    fs::remove(fs::read_symlink("/proc/self/exe").parent_path() / "Generic Application.cfg");
    const std::string folder = Folder("export-to-gis");
    setenv("XDG_CONFIG_HOME", (sondrel_test::SystemPath(folder) / "config").c_str(), 1);
    WriteLayers(folder);
    const std::string out = folder + "/out";
    fs::create_directories(sondrel_test::SystemPath(out));
    MapProgram p(folder);
    ExportToGIS::ContextType context{KV_FileName((out + "/case.xyz").c_str()), Utm(), KVGIS_MapScale(24000)};
    std::string loadedBase, formatShown, fromDocument, proposed, manual, asDxf, optionsTitle, dxfOptionsTitle,
        missingError;
    double loadedScale = 0;
    std::vector<std::string> afterShapefiles, afterDxf, afterMissing, notices;
    const auto start = [&] {
        RunLater([&] {
            try {
                ExportToGIS::ExportToGIS(p.glyph, ExportToGIS::OptionsInitialization_ShowDialogBox, context);
                Note("exported");
            } catch (const KV_CancelCurrentOperationException &) {
                Note("cancelled");
            } catch (const KV_Exception &e) {
                missingError = Str(e.GetDescription());
                Note("failed");
            }
        });
    };
    // Return in the file name confirms the dialog: the Properties button, once pressed, would take
    // the key itself.
    const auto confirm = Step([] {
        Click(Find<KVF_FileNameInputGlyph>()->GetTextEditGlyph());
        W32SI_TypeKey(VK_RETURN);
    });
    std::vector<std::function<void()>> steps = {
        p.Enlarge(), Step([&] {
            const ExportToGIS::OptionsType &o = ExportToGIS::AccessCommonOptions();
            loadedBase = Str(o.DestinationBaseFile_ManuallySpecified.GetPathName());
            loadedScale = o.ExportScale_UserSpecified.GetScaleRatio();
            // A name that matches no filter, as an older or foreign configuration may hold.
            ExportToGIS::AccessCommonOptions().CurrentExportFilterRegistryKeyName = "Nonsense";
        }),
        start, Step([&] {
            formatShown = Str(Find<Dropdown>()->GetValue());
            fromDocument = OutputFilesText();
            Click(Find<KVF_ExclusiveAlternativeControlGroupGlyph>()->GetButton(1));
            proposed = Str(Find<KVF_FileNameInputGlyph>()->GetValue().GetPathName());
            Repaste(Find<KVF_FileNameInputGlyph>()->GetTextEditGlyph(), out + "/map");
        }),
        Step([&] {
            manual = OutputFilesText();
            Click(Find<KVF_StandardTextButtonGlyph>());
        }),
        Step([&] { optionsTitle = Title(); }), Key(VK_ESCAPE), confirm,
        // A finished export names what it wrote in a notice, answered with Return.
        Step([&] { notices.push_back(Title()); }), Key(VK_RETURN),
        Step([&] { afterShapefiles = Names(out); }),
        // Again, in DXF.
        start, Step([] {
            Find<Dropdown>()->PutOnFocusPath();
            W32SI_TypeKey(VK_DOWN);
        }),
        Step([&] {
            asDxf = OutputFilesText();
            Click(Find<KVF_StandardTextButtonGlyph>());
        }),
        Step([&] { dxfOptionsTitle = Title(); }), Key(VK_ESCAPE), confirm,
        Step([&] { notices.push_back(Title()); }), Key(VK_RETURN), Step([&] { afterDxf = Names(out); }),
        // A base file in a folder that does not exist.
        start,
        Step([&] { Repaste(Find<KVF_FileNameInputGlyph>()->GetTextEditGlyph(), out + "/missing/map"); }),
        confirm, Step([&] { afterMissing = Names(out); })};
    RunProgramHere([&p] { return p.Make(); }, steps);

    EXPECT_EQ(loadedBase, "c:\\output");
    EXPECT_EQ(loadedScale, 24000);
    EXPECT_EQ(formatShown, "ESRI ARC/INFO Shapefile (SHP)");
    EXPECT_NE(fromDocument.find("case_{LayerName}_{Points,Lines,Areas}"), std::string::npos) << fromDocument;
    // Until a name is chosen, the dialog proposes the document's own folder and name.
    EXPECT_EQ(proposed, out + "/case");
    EXPECT_NE(manual.find(out + "/map_{LayerName}_{Points,Lines,Areas}"), std::string::npos) << manual;
    EXPECT_EQ(optionsTitle, "Options for Exporting to a GIS in ESRI ARC/INFO Shapefile (SHP) Format");
    EXPECT_EQ(dxfOptionsTitle, "Options for Exporting to a GIS in AutoCAD Drawing Interchange Format (DXF)");
    EXPECT_NE(asDxf.find(out + "/map.dxf"), std::string::npos) << asDxf;
    EXPECT_NE(ProgramTrace().find("exported;exported;failed;"), std::string::npos) << ProgramTrace();
    EXPECT_EQ(notices, (std::vector<std::string>{"Export Complete", "Export Complete"}));

    // One set for each layer name the map gives its shapefile layers, and kind they draw, each with
    // its own projection file, and nothing the export's file list does not name (no base "map.prj").
    const std::vector<std::string> shapefiles = {
        "map_Fields_Areas.cpg", "map_Fields_Areas.dbf", "map_Fields_Areas.prj", "map_Fields_Areas.shp",
        "map_Fields_Areas.shx", "map_Roads_Lines.cpg",  "map_Roads_Lines.dbf",  "map_Roads_Lines.prj",
        "map_Roads_Lines.shp",  "map_Roads_Lines.shx",  "map_Sites_Points.cpg", "map_Sites_Points.dbf",
        "map_Sites_Points.prj", "map_Sites_Points.shp", "map_Sites_Points.shx"};
    EXPECT_EQ(afterShapefiles, shapefiles);
    std::vector<std::string> withDxf = shapefiles;
    // The drawing's own projection file beside it, which a DXF file cannot hold.
    withDxf.push_back("map.dxf");
    withDxf.push_back("map.prj");
    std::sort(withDxf.begin(), withDxf.end());
    EXPECT_EQ(afterDxf, withDxf);
    EXPECT_EQ(afterMissing, withDxf) << "nothing written for the missing folder";
    EXPECT_NE(missingError.find("does not exist"), std::string::npos) << missingError;

    // The projection file names the caller's UTM system.
    const std::string prj = Str(KV_LoadFileIntoString(KV_String((out + "/map.prj").c_str())));
    EXPECT_NE(prj.find("UTM zone 15"), std::string::npos) << prj;
    const struct {
        const char *file, *expected;
    } reads[] = {
        {"map_Sites_Points.shp", "Layer name: map_Sites_Points; Geometry: Point; Feature Count: 2; "},
        {"map_Roads_Lines.shp", "Layer name: map_Roads_Lines; Geometry: Line String; Feature Count: 1; "},
        {"map_Fields_Areas.shp", "Layer name: map_Fields_Areas; Geometry: Polygon; Feature Count: 1; "},
    };
    for (const auto &r : reads)
        if (const auto summary = OgrSummary(out + "/" + r.file)) {
            EXPECT_EQ(*summary, r.expected);
        } else {
            GTEST_LOG_(INFO) << "ogrinfo not installed: " << r.file << " not read by an outside reader";
            break;
        }
    if (const auto dxf = OgrSummary(out + "/map.dxf")) {
        EXPECT_NE(dxf->find("Feature Count: 4"), std::string::npos) << *dxf;
    }
    // The DXF file puts each feature on its map layer: the points, the lines, then the areas.
    if (const auto layers = OgrLines({"-ro", "-al", "-q"}, out + "/map.dxf", {"  Layer (String) = "})) {
        EXPECT_EQ(*layers, "  Layer (String) = Sites;   Layer (String) = Sites;   Layer (String) = Roads; "
                           "  Layer (String) = Fields; ");
    }
}

// Each control of the dialog is reached by its label's letter: Alt+F puts the focus on the format,
// Alt+N and Alt+D choose the base file's alternatives.
TEST(KVGISxKVFxKVPLUGIN_ExportToGISPlugin, TheDialogsControlsAreReachedByTheirLabelsLetters) {
    RUN_IN_A_FRESH_PROCESS();
    static ExportPersonality personality;
    fs::remove(fs::read_symlink("/proc/self/exe").parent_path() / "Generic Application.cfg");
    const std::string folder = Folder("export-to-gis-letters");
    setenv("XDG_CONFIG_HOME", (sondrel_test::SystemPath(folder) / "config").c_str(), 1);
    WriteLayers(folder);
    MapProgram p(folder);
    ExportToGIS::ContextType context{KV_FileName((folder + "/case.xyz").c_str()), Utm(),
                                     KVGIS_MapScale(24000)};
    std::vector<std::string> seen;
    const auto alt = [](char letter) {
        return Step([letter] {
            W32SI_PressKey(VK_MENU, TRUE);
            W32SI_TypeKey(letter);
            W32SI_PressKey(VK_MENU, FALSE);
        });
    };
    const auto note = Step([&] {
        const auto *format = Find<Dropdown>();
        const auto *base = Find<KVF_ExclusiveAlternativeControlGroupGlyph>();
        seen.push_back(std::string(format && format->IsOnFocusPath() ? "format" : "-") + " base " +
                       (base ? std::to_string(base->GetValue()) : "none"));
    });
    std::vector<std::function<void()>> steps = {
        p.Enlarge(),
        Step([&] {
            ExportToGIS::AccessCommonOptions().DestinationBaseFile_Method = 0;
            RunLater([&] {
                try {
                    ExportToGIS::ExportToGIS(p.glyph, ExportToGIS::OptionsInitialization_ShowDialogBox,
                                             context);
                } catch (const KV_CancelCurrentOperationException &) {
                }
            });
        }),
        alt('N'),
        note,
        alt('F'),
        note,
        alt('D'),
        note,
        Key(VK_ESCAPE)};
    RunProgramHere([&p] { return p.Make(); }, steps);
    EXPECT_EQ(seen, (std::vector<std::string>{"- base 1", "format base 1", "- base 0"}));
}

TEST(KVGISxKVF_GISPictureGlyphUtils_ExportToGIS, LookupsFallBackToTheFirstRegisteredFilter) {
    EnsureFrameworkInitialized();
    // What the start-up does, once however often it is asked.
    KVGIS_RegisterStandardExportFilters();
    KVGIS_RegisterStandardExportFilters();
    std::vector<std::string> keys;
    for (auto it = KVGIS_ExportFilterType::GetRegisteredFilters(); it.IsValid(); it.Increment())
        keys.push_back(Str(it.Value()->GetRegistryKeyName()));
    EXPECT_EQ(keys, (std::vector<std::string>{"Shapefile", "DXF"}));
    const struct {
        const char *key, *expectedKey;
    } cases[] = {{"DXF", "DXF"},
                 {"Shapefile", "Shapefile"},
                 {"", "Shapefile"},
                 {"dxf", "Shapefile"},
                 {"Nonsense", "Shapefile"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Str(ExportToGIS::GetExportFilterTypeByRegistryKeyName(c.key)->GetRegistryKeyName()),
                  c.expectedKey);
    }
    EXPECT_EQ(Str(ExportToGIS::GetExportFilterTypeByName("AutoCAD Drawing Interchange Format (DXF)")
                      ->GetRegistryKeyName()),
              "DXF");
    EXPECT_EQ(Str(ExportToGIS::GetExportFilterTypeByName("DXF")->GetRegistryKeyName()), "Shapefile");
}

TEST(KVGISxKVF_GISPictureGlyphUtils_ExportToGIS,
     OptionsComeBackFromTheirFolderAndMissingKeysGiveTheDefaults) {
    EnsureFrameworkInitialized();
    KV_RegistryFolder folder;
    ExportToGIS::OptionsType loaded;
    loaded.DestinationBaseFile_Method = 1;
    ExportToGIS::LoadOptions(&folder, loaded);
    EXPECT_EQ(loaded.DestinationBaseFile_Method, 0);
    EXPECT_EQ(Str(loaded.DestinationBaseFile_ManuallySpecified.GetPathName()), "c:\\output");
    EXPECT_EQ(loaded.ExportScale_UserSpecified, KVGIS_MapScale(24000));
    EXPECT_TRUE(loaded.CurrentExportFilterRegistryKeyName.IsEmpty());

    ExportToGIS::OptionsType chosen;
    chosen.CurrentExportFilterRegistryKeyName = "DXF";
    chosen.DestinationBaseFile_Method = 1;
    chosen.DestinationBaseFile_ManuallySpecified = KV_FileName("/data/maps/base");
    chosen.OutputCoordinateSystem_Method = 1;
    chosen.OutputCoordinateSystem_UserSpecified.SetCoordinateSystemCode(2);
    chosen.ExportScale_Method = 1;
    chosen.ExportScale_UserSpecified = KVGIS_MapScale(50000);
    ExportToGIS::SaveOptions(&folder, chosen);
    ExportToGIS::LoadOptions(&folder, loaded);
    EXPECT_EQ(Str(loaded.CurrentExportFilterRegistryKeyName), "DXF");
    EXPECT_EQ(loaded.DestinationBaseFile_Method, 1);
    EXPECT_EQ(Str(loaded.DestinationBaseFile_ManuallySpecified.GetPathName()), "/data/maps/base");
    EXPECT_EQ(loaded.OutputCoordinateSystem_Method, 1);
    EXPECT_TRUE(loaded.OutputCoordinateSystem_UserSpecified == chosen.OutputCoordinateSystem_UserSpecified);
    EXPECT_EQ(loaded.ExportScale_Method, 1);
    EXPECT_EQ(loaded.ExportScale_UserSpecified, KVGIS_MapScale(50000));
}
