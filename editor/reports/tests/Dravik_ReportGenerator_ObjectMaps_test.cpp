// The object maps report section on the small case of flight tracks on two runways and a VTOL
// pad: the default names and titles per type and show method, one map block per object in the
// section's order (6 inches high on screen, natural in print), the summary's one map, the stored
// items and the hash.

#include "DravikPageTestSupport.h"
#include "DravikTestSupport.h"
#include "ReportTestSupport.h"

#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Model.h"
#include "Dravik_ReportGenerator.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SortingOptions.h"

#include "KVFO_ExportDocumentToHTML.h"
#include "KVGIS_MapScale.h"
#include "KVGIS_MapScalePicture.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_Registry.h"
#include "SondrelProgramText.h"
#include "w32_gdiplus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace dravik_report_test;

namespace {
using Section = Dravik_ReportGeneratorSection;

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

// Gives a section with the default name and titles for the type and show method; nothing has been
// loaded into it.
Section MapSection(const KV_UID &typeId, ShowMethodType method) {
    return Section(Dravik_CreateReportSection_ObjectMaps(typeId, method));
}

// A section of flight tracks whose stored state the change edits before it is loaded back.
Section TrackSection(ShowMethodType method, const std::function<void(KV_RegistryFolder &)> &change) {
    // The section is saved, edited as stored items and loaded back, so the tests reach fields
    // through the same path as a stored report. Items the change does not touch return with their
    // default values, and an empty change gives a plain round trip.
    Section section = MapSection(Dravik_GetFlightTrackChunkTypeId(), method);
    KV_RegistryFolder folder;
    section.ROAccessImp()->SaveState(&folder, Dravik_GetCurrentCase());
    change(folder);
    section.RWAccessImp()->LoadState(&folder, Dravik_GetCurrentCase());
    return section;
}

// The default options stand for print and preview: neither the on-screen view nor an HTML export
// is set.
std::string Markup(const Section &section, const Dravik_ReportOptions &options = Dravik_ReportOptions()) {
    KVFO_DocumentStream stream;
    Dravik_ReportGenerator_ResetMarkupState();
    section.AddSection(stream, options);
    return AsStd(stream);
}

KV_UID HashOf(const Section &section) {
    KV_Hasher h;
    h << section;
    return h.GetHash();
}

// Moves on by one character after each find, so overlapping matches would count separately; the
// texts searched for here cannot overlap themselves.
int Count(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The bold primary titles of the map blocks, in order.
std::vector<std::string> MapTitles(const std::string &markup) {
    std::vector<std::string> titles;
    // The titles are recognised by this exact opening tag alone. If a map block wrote its title
    // with other attributes, the list would come back empty.
    const std::string start = "<kvfo_flowgroup font_weight='bold'>";
    for (size_t at = markup.find(start); at != std::string::npos; at = markup.find(start, at + 1)) {
        const size_t begin = at + start.size();
        titles.push_back(markup.substr(begin, markup.find("</kvfo_flowgroup>", begin) - begin));
    }
    return titles;
}

// The markup with its picture names left out: they are a process-wide count.
std::string WithoutNames(std::string markup) {
    const std::string key = "name='X";
    // Erases what stands between the key and the closing quote: name='X12' becomes name='X'. The
    // key itself stays, so the number and places of the pictures still count in a comparison.
    for (size_t at = markup.find(key); at != std::string::npos; at = markup.find(key, at + 1))
        markup.erase(at + key.size(), markup.find('\'', at + key.size()) - at - key.size());
    return markup;
}

std::string Description(const Section &section) {
    return AsStd(section.GetDescription());
}

std::vector<std::string> StoredKeys(const Section &section) {
    KV_RegistryFolder folder;
    section.ROAccessImp()->SaveState(&folder, Dravik_GetCurrentCase());
    std::vector<std::string> keys;
    for (auto it = folder.GetKeys(); it.IsValid(); it.Increment())
        keys.push_back(AsStd(it.Value()));
    // Sorted so that the comparison does not depend on the order in which the folder gives its
    // keys.
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<std::string> Sorted(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Replaces the stored sorting with one key, the track type; the order of maps expected below
// follows from it.
void SetTrackSorting(KV_RegistryFolder &folder) {
    Dravik_SortingOptions sorting(Dravik_GetFlightTrackChunkTypeId());
    KV_Array<KV_UID> keys(1);
    keys[0] = Dravik_GetSortingAndFilteringKey_FlightTrackType();
    sorting.SetSortingKeys(keys);
    Dravik_SetSortingOptions(&folder, "SortingOptions", sorting, Dravik_GetCurrentCase());
}

void SetPassNone(KV_RegistryFolder &folder) {
    Dravik_SetFilteringOptions(&folder, "FilteringOptions",
                               Dravik_FilteringOptions(Dravik_GetFlightTrackChunkTypeId(),
                                                       Dravik_FilteringOptions::FilterMethod_PassNone),
                               Dravik_GetCurrentCase());
}

class ObjectMaps : public ::testing::Test {
protected:
    void SetUp() override {
        UseFixtureCase();
        AddFixtureTracks();
    }
    void TearDown() override { ClearCurrentCase(); }
    // A failed assertion throws for as long as the fixture object lives, so a test fails or can
    // expect the exception. One test narrows this with a scope of its own.
    AssertActionScope Throwing{KV_BadAssertAction_ThrowException};
};
} // namespace

TEST_F(ObjectMaps, NewSectionsAreNamedAndTitledByTypeAndShowMethod) {
    struct Case {
        KV_UID type;
        ShowMethodType method;
        std::string name, primary, secondary;
    };
    // A section with details keeps its symbols in the stored title, and they are filled in for
    // each map later. A summary has no single object to name, so its primary title is fixed and
    // its second one empty. A type the section does not know still gets a name, but no titles.
    const Case cases[] = {
        {Dravik_GetRunwayChunkTypeId(), ShowMethod_Details, "Maps of Runways", "Runway {ObjectName}",
         "{ObjectLongName}"},
        {Dravik_GetRunwayChunkTypeId(), ShowMethod_Summary, "Summary Map of Runways", "Runway Summary Map",
         ""},
        {Dravik_GetFlightTrackChunkTypeId(), ShowMethod_Details, "Maps of Flight Tracks",
         "Flight Track {ObjectName}", "{ObjectLongName}"},
        {Dravik_GetFlightTrackChunkTypeId(), ShowMethod_Summary, "Summary Map of Flight Tracks",
         "Flight Track Summary Map", ""},
        {Dravik_GetElevationChunkTypeId(), ShowMethod_Summary, "Elevation Map", "Elevation", ""},
        {KV_UID(1, 2, 3, 4), ShowMethod_Details, "Unknown Objects", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Section section = MapSection(c.type, c.method);
        EXPECT_EQ(Description(section), c.name);
        KV_RegistryFolder folder;
        // A new section can be saved without a case.
        section.ROAccessImp()->SaveState(&folder, nullptr);
        // The "?" is returned only if the item is missing, which tells a title stored as empty
        // from one not stored at all. The flags below are read with false as the default for the
        // same reason.
        EXPECT_EQ(AsStd(KV_GetString(&folder, "PrimaryTitle", "?")), c.primary);
        EXPECT_EQ(AsStd(KV_GetString(&folder, "SecondaryTitle", "?")), c.secondary);
        EXPECT_TRUE(KV_GetBool(&folder, "ShowMapScale", false));
        EXPECT_TRUE(KV_GetBool(&folder, "ShowNorthArrow", false));
    }
    // The section made for its type alone, before a stored report is loaded into it.
    EXPECT_EQ(Description(Section(Section::TypeId_ObjectMaps)), "Maps of Flight Tracks");
}

// One map per track, in the order of the section's sorting, each ending its page, after a
// chapter title on a page of its own.
TEST_F(ObjectMaps, DetailsWriteOneMapPerObjectInTheSectionsOrder) {
    const std::string markup = Markup(TrackSection(ShowMethod_Details, SetTrackSorting));
    // Arrivals come first, then departures. D9 stands before D10, which a plain comparison of
    // characters would turn round.
    EXPECT_EQ(MapTitles(markup),
              (std::vector<std::string>{"Flight Track A10", "Flight Track D9", "Flight Track D10",
                                        "Flight Track C10", "Flight Track IH"}));
    EXPECT_EQ(Count(markup, "<kvfo_table block_space_before='1.0 in' block_break_after='page'"), 5);
    // The chapter title ends its page before the first map.
    const size_t heading = markup.find(">Maps of Flight Tracks<");
    // An ASSERT ends the test here if the title is missing, before its place relative to the
    // tables is looked at.
    ASSERT_NE(heading, std::string::npos);
    // A page break must stand before the first table, so the chapter title does not share a page
    // with the first map.
    EXPECT_LT(markup.find("page"), markup.find("<kvfo_table"));
    // The track's long name reaches the second title through {ObjectLongName}, and its angle
    // brackets must be escaped or they would be read as markup.
    EXPECT_NE(markup.find("Arrival &#60;ten&#62;"), std::string::npos);

    // A filter that passes nothing still leaves the chapter title, but no table and so no map.
    const std::string none = Markup(TrackSection(ShowMethod_Details, SetPassNone));
    EXPECT_NE(none.find(">Maps of Flight Tracks<"), std::string::npos);
    EXPECT_EQ(none.find("<kvfo_table"), std::string::npos);
}

TEST_F(ObjectMaps, OnScreenMapsAreSixInchesHighAndNaturalElsewhere) {
    const Section section = TrackSection(ShowMethod_Details, [](KV_RegistryFolder &) {});
    // "print" keeps both flags clear, which is what makes it the case for print and preview.
    Dravik_ReportOptions screen, print, html;
    screen.IsOnScreenView = true;
    html.IsHTMLExport = true;
    struct Case {
        const char *what;
        Dravik_ReportOptions options;
        const char *height;
    };
    for (const Case &c : {Case{"on screen", screen, "6 in"}, Case{"print and preview", print, "any"},
                          Case{"HTML", html, "any"}}) {
        SCOPED_TRACE(c.what);
        // The text searched for runs on into cell_border, so only the cell of the map itself is
        // counted and not the heights of the scale bar or other pictures. Five tracks give five
        // such cells.
        EXPECT_EQ(Count(Markup(section, c.options), " height='" + std::string(c.height) + "' cell_border"),
                  5);
    }
}

// Only HTML exports leave the scale in words out of the scale bar (the bar's title then names its
// units alone).
TEST_F(ObjectMaps, HtmlScaleBarsCarryNoTextDescription) {
    // The summary draws a single map, so exactly one scale bar is expected.
    const Section section = TrackSection(ShowMethod_Summary, [](KV_RegistryFolder &) {});
    for (bool htmlExport : {false, true}) {
        SCOPED_TRACE(htmlExport);
        Dravik_ReportOptions options;
        options.IsHTMLExport = htmlExport;
        KVFO_DocumentStream stream;
        // A section writes only a fragment; the document element has to enclose it before the
        // stream can be turned into a document.
        stream << "<kvfo_document>";
        Dravik_ReportGenerator_ResetMarkupState();
        section.AddSection(stream, options);
        stream << "</kvfo_document>";
        const std::string markup = AsStd(stream);
        const KVFO_Document document = stream.GetDocument();
        int bars = 0;
        // The picture names are taken from the markup and looked up in the document's own context.
        // The cast picks out the scale bars, as the map and the north arrow are pictures of other
        // classes.
        for (const std::string &name : AttributeValues(markup, "name"))
            if (auto *bar = dynamic_cast<const KVGIS_MapScalePicture *>(
                    document.GetExternalContext().GetPicture(name.c_str()).Get())) {
                ++bars;
                EXPECT_EQ(bar->GetShowTextDescription(), !htmlExport);
            }
        // Without this count the test would pass even if no scale bar were found, since the check
        // inside the loop would never run.
        EXPECT_EQ(bars, 1);
    }
}

TEST_F(ObjectMaps, TheSummaryIsOneMapOfEveryObject) {
    const std::string markup = Markup(TrackSection(ShowMethod_Summary, [](KV_RegistryFolder &) {}));
    EXPECT_EQ(MapTitles(markup), std::vector<std::string>{"Flight Track Summary Map"});
    // One break ends the page of the chapter title and one that of the single map.
    EXPECT_EQ(Count(markup, "block_break_after='page'"), 2);
}

TEST_F(ObjectMaps, ClearedShowFlagsLeaveOutTheScaleBarAndTheNorthArrow) {
    const std::string markup = Markup(TrackSection(ShowMethod_Details, [](KV_RegistryFolder &f) {
        KV_SetBool(&f, "ShowMapScale", false);
        KV_SetBool(&f, "ShowNorthArrow", false);
    }));
    EXPECT_EQ(markup.find("height='10 mm'"), std::string::npos);
    EXPECT_EQ(markup.find("width='22 mm'"), std::string::npos);
    // What is left is one picture for each of the five tracks, the map itself. With both flags set
    // there are three to a block, 15 in all.
    EXPECT_EQ(Count(markup, "<kvfo_picture"), 5);
}

TEST_F(ObjectMaps, AnUnknownTypeOrShowMethodWritesNothing) {
    // Failed assertions throw in this fixture, so an empty result also shows that an unknown type
    // is passed over without one.
    EXPECT_EQ(Markup(MapSection(KV_UID(1, 2, 3, 4), ShowMethod_Details)), "");
    // Loading accepts the value 7 as it is; it is rejected only when the section is written.
    const Section badMethod =
        TrackSection(ShowMethod_Details, [](KV_RegistryFolder &f) { KV_SetInt32(&f, "ShowMethod", 7); });
    KVFO_DocumentStream stream;
    EXPECT_THROW(badMethod.AddSection(stream, Dravik_ReportOptions()), KV_Exception);
    // The show method is checked before anything is written, so the exception leaves the stream
    // empty and no half chapter behind.
    EXPECT_EQ(AsStd(stream), "");
    // From here to the end of the test failed assertions are ignored. The same section must then
    // write nothing, instead of going on with a method it does not know.
    AssertActionScope goOn(KV_BadAssertAction_Ignore);
    EXPECT_EQ(Markup(badMethod), "");
}

// Manual values at their defaults are not stored; a stored one is kept, hashed and stored again,
// and changes nothing drawn.
TEST_F(ObjectMaps, ManualItemsAreStoredOnlyAwayFromTheirDefaults) {
    const Section fresh = TrackSection(ShowMethod_Details, [](KV_RegistryFolder &) {});
    // None of the four manual items is among the keys of a new section.
    EXPECT_EQ(StoredKeys(fresh),
              Sorted({"ChunkTypeId", "ShowMethod", "SectionName", "PrimaryTitle", "SecondaryTitle",
                      "ShowMapScale", "ShowNorthArrow", "FilteringOptions", "SortingOptions"}));
    const Section manual = TrackSection(ShowMethod_Details, [](KV_RegistryFolder &f) {
        KV_SetBool(&f, "UseManualMapScale", true);
        KVGIS_SetMapScale(&f, "ManualMapScale", KVGIS_MapScale(25000));
        // False is the default here, so this item is missing from the keys expected below. The
        // centre set next is stored all the same, because each item is compared with its own
        // default, whatever its flag says.
        KV_SetBool(&f, "UseManualMapCenter", false);
        Dravik_SetPoint(&f, "ManualMapCenterInStoreageCoords", KV_Point<double>(-90.0, 41.0));
    });
    std::vector<std::string> expected = StoredKeys(fresh);
    for (const char *key : {"UseManualMapScale", "ManualMapScale", "ManualMapCenterInStoreageCoords"})
        expected.push_back(key);
    EXPECT_EQ(StoredKeys(manual), Sorted(expected));
    EXPECT_FALSE(HashOf(manual) == HashOf(fresh));
    // Saved and loaded again, it hashes the same; its maps are still fitted to their objects.
    KV_RegistryFolder folder;
    Dravik_SetReportGeneratorSection(&folder, "S", manual, Dravik_GetCurrentCase());
    // The last but one argument is what comes back if nothing is stored under "S"; such an empty
    // section would not give the hash checked below.
    const Section again = Dravik_GetReportGeneratorSection(&folder, "S", Section(), Dravik_GetCurrentCase());
    EXPECT_EQ(HashOf(again), HashOf(manual));
    // The picture names must be taken out first, because they count on through the process and
    // differ between any two runs. What remains is identical, so the manual scale and centre have
    // no effect on the maps.
    EXPECT_EQ(WithoutNames(Markup(manual)), WithoutNames(Markup(fresh)));
}

TEST_F(ObjectMaps, TheHashFollowsEveryStoredField) {
    const Section base = TrackSection(ShowMethod_Details, [](KV_RegistryFolder &) {});
    // Each entry changes one stored item and leaves the others at their defaults, so a field left
    // out of the hash fails at its own index. A field added to the stored state needs an entry
    // here.
    const std::vector<std::function<void(KV_RegistryFolder &)>> changes = {
        [](KV_RegistryFolder &f) { KV_SetUID(&f, "ChunkTypeId", Dravik_GetRunwayChunkTypeId()); },
        [](KV_RegistryFolder &f) { KV_SetInt32(&f, "ShowMethod", ShowMethod_Summary); },
        [](KV_RegistryFolder &f) { KV_SetString(&f, "SectionName", "Other"); },
        [](KV_RegistryFolder &f) { KV_SetString(&f, "PrimaryTitle", "Other"); },
        [](KV_RegistryFolder &f) { KV_SetString(&f, "SecondaryTitle", "Other"); },
        [](KV_RegistryFolder &f) { KV_SetBool(&f, "UseManualMapScale", true); },
        [](KV_RegistryFolder &f) { KVGIS_SetMapScale(&f, "ManualMapScale", KVGIS_MapScale(5000)); },
        [](KV_RegistryFolder &f) { KV_SetBool(&f, "UseManualMapCenter", true); },
        [](KV_RegistryFolder &f) {
            Dravik_SetPoint(&f, "ManualMapCenterInStoreageCoords", KV_Point<double>(-91.0, 40.0));
        },
        [](KV_RegistryFolder &f) { KV_SetBool(&f, "ShowMapScale", false); },
        [](KV_RegistryFolder &f) { KV_SetBool(&f, "ShowNorthArrow", false); },
        SetPassNone,
        SetTrackSorting,
    };
    for (size_t i = 0; i < changes.size(); ++i)
        EXPECT_FALSE(HashOf(TrackSection(ShowMethod_Details, changes[i])) == HashOf(base)) << i;
    // A report section of tables with the same fields never hashes like a map section.
    EXPECT_FALSE(HashOf(base) == HashOf(Section(Dravik_CreateReportSection_ObjectTables(
                                     Dravik_GetFlightTrackChunkTypeId(), ShowMethod_Details))));
}

TEST_F(ObjectMaps, ACopyEditedThroughItsHandleLeavesTheOriginal) {
    const Section original = MapSection(Dravik_GetFlightTrackChunkTypeId(), ShowMethod_Details);
    // Whether or not copies share a body, writing through RWAccessImp must reach the copy alone.
    // If it wrote to a shared body, the original's name checked last would change too.
    Section copy = original;
    KV_RegistryFolder folder;
    copy.ROAccessImp()->SaveState(&folder, nullptr);
    KV_SetString(&folder, "SectionName", "Edited");
    copy.RWAccessImp()->LoadState(&folder, nullptr);
    EXPECT_EQ(Description(copy), "Edited");
    EXPECT_EQ(Description(original), "Maps of Flight Tracks");
}

// A report of the maps exported as HTML: the titles are text of the page, and each map, scale bar
// and north arrow is a picture file beside it.
TEST_F(ObjectMaps, AReportOfMapsExportsToHtmlWithItsPictures) {
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    // The process id in the folder's name keeps test runs at the same time out of each other's
    // files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dravik_report_maps_" + std::to_string(getpid()));
    // Leftovers of an earlier run with the same id would be counted among the pictures, so the
    // folder is emptied first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    KV_Array<Section> sections(1);
    sections[0] = MapSection(Dravik_GetFlightTrackChunkTypeId(), ShowMethod_Details);
    Dravik_ReportGenerator generator;
    generator.SetSections(sections);
    Dravik_ReportOptions options;
    options.ReportName = "Maps";
    // Only affects how the sections are generated, for example the scale bar without its text; the
    // export itself is the separate call below.
    options.IsHTMLExport = true;
    const std::filesystem::path html = folder / "maps.htm";
    Gdiplus::GdiplusStartupInput in;
    ULONG_PTR token = 0;
    // GDI+ has to run from before the document is generated until the export is done. The document
    // is a temporary of the export statement and so is destroyed before the shutdown.
    Gdiplus::GdiplusStartup(&token, &in, nullptr);
    KVFO_ExportDocumentToHTML(generator.GenerateDocument(options), Name(html),
                              KVFO_ExportDocumentToHTML_Options());
    Gdiplus::GdiplusShutdown(token);
    const std::string text = ReadText(html);
    for (const char *title :
         {"Flight Track A10", "Flight Track D9", "Flight Track IH", "Pattern &#38; touch"})
        EXPECT_NE(text.find(title), std::string::npos) << title;
    // Adds 1 for each file whose name holds "_Image_". The least number is five maps, five scale
    // bars and one arrow shared by all, which makes 11.
    int pictures = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        pictures += entry.path().filename().string().find("_Image_") != std::string::npos;
    // Five maps with a scale bar and a north arrow each; arrows of one declination may share a file.
    EXPECT_GE(pictures, 11);
    // The page refers to a picture each time it is shown, so shared files make no difference here:
    // five blocks with three pictures each give 15.
    EXPECT_EQ(Count(text, "<img"), 15);
    std::filesystem::remove_all(folder);
}
