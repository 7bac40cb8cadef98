// Printed maps as markup and as laid-out pages: the map block of a flight track pinned as text
// (picture names masked), the legend's variants by title and scale options, the chunk maps
// document of one page per object, the scale bar set to the scale the map is laid out at, and
// no map handles made while a printed map is drawn.

#include "../../../../lib/tests/KVPrintingProgramTestSupport.h"
#include "DravikPageTestSupport.h"
#include "FlightProfileTestSupport.h"
#include "ReportTestSupport.h"

#include "DravikTemporaryFolder.h"
#include "Dravik_ChunkList.h"
#include "Dravik_MapPrinting.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_Subsystem_ListPane.h"
#include "Dravik_Workspace.h"

#include "KVFO_ImageDocumentRenderer.h"
#include "KVFO_PrintDocument.h"
#include "KVF_StandardCommands.h"
#include "KVGIS_MapScalePicture.h"
#include "KVGIS_NorthArrowPicture.h"
#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "SondrelProgramText.h"
#include "w32_gdiplus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using dravik_report_test::AsStd;
using dravik_report_test::AttributeValues;

namespace {

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

// Picture names are a process-wide count: "X" and a number becomes "X#".
std::string MaskNames(std::string markup) {
    const std::string key = "name='X";
    // A masked name still begins with the key, so the search must resume at least one character
    // on; starting again at the same place would never end. For example name='X17' becomes
    // name='X#', and the next search starts at the "a" of that name.
    for (size_t at = markup.find(key); at != std::string::npos; at = markup.find(key, at + 1)) {
        const size_t digits = at + key.size();
        const size_t end = markup.find('\'', digits);
        markup.replace(digits, end - digits, "#");
    }
    return markup;
}

// The id is the only element and has single-instance priority; the remaining options keep their
// defaults. A test that wants the on-screen variant sets Interactive on the result.
Dravik_PictureOptions OptionsFor(const KV_UID &id) {
    Dravik_PictureOptions options;
    options.AddElement(id, Dravik_PlotPriority_SingleInstance);
    return options;
}

// The stream receives the map's block alone, without the XML declaration or the document and
// section tags. The result is therefore a fragment to compare as text; tests that lay out pages
// write the enclosing tags themselves.
std::string Block(const Dravik_PictureOptions &picture, const Dravik_MapPrintingOptions &printing) {
    KVFO_DocumentStream stream;
    Dravik_AddMapToDocumentBlockstream(stream, picture, printing);
    return AsStd(stream);
}

// The legend cell's contents: what stands between the cell's start tag and its end.
std::string Legend(const std::string &block) {
    // This is the tail of the legend cell's start tag. The map's cell has no margin attributes and
    // the north arrow's cell has a plain cell_margin, so neither can match. A change in the order
    // or spacing of these attributes makes the search fail, and the result is then "(no legend)",
    // which stays distinct from the empty text of an empty legend.
    const std::string start = "cell_vertical_margin='1 mm' width='any' height='auto'>\n";
    const size_t from = block.find(start);
    if (from == std::string::npos)
        return "(no legend)";
    const size_t begin = from + start.size();
    // The closing tag is searched for from the contents onwards, so the closing tag of the map's
    // cell, which stands earlier in the block, is not taken.
    return block.substr(begin, block.find("</kvfo_flowcell>", begin) - begin);
}

KV_ReadOnlyIterator<KV_UID> Ids(const std::vector<KV_UID> &ids) {
    KV_Vector<KV_UID> v;
    for (const KV_UID &id : ids)
        v.Append(id);
    return KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(v));
}

// Gives each test a fresh current case with one departure track. The track's name and long name
// hold <, > and &, so every block that prints them also shows whether titles are encoded for
// markup.
class MapPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        // Laying out a document needs the program's instance handle.
        KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
        Dravik_Case &aCase = FreshCurrentCase();
        Dravik_GetSite(aCase)->SetMagneticDeclination(-5.0);
        Track = AddTrack(aCase, Dravik_FlightTrackType_Departure, "D<9>", {{10000, 0}});
        Track->SetLongName("West & out");
    }
    void TearDown() override { dravik_report_test::ClearCurrentCase(); }
    // As a member it is constructed before SetUp runs and destroyed after TearDown, so the
    // throwing action covers both of them as well as the test body.
    AssertActionScope Throwing{KV_BadAssertAction_ThrowException};
    // Points into the current case, which TearDown clears, so it must not be used beyond the test
    // body.
    Dravik_Chunk_FlightTrack *Track = nullptr;
};

} // namespace

TEST_F(MapPrinting, DefaultOptionsOptionsAreThoseOfAPrintedObjectMap) {
    const Dravik_MapPrintingOptions options;
    EXPECT_EQ(AsStd(options.GetPrimaryTitle()), "{ObjectTypeNameAndObjectName}");
    EXPECT_EQ(AsStd(options.GetSecondaryTitle()), "{ObjectLongName}");
    EXPECT_FALSE(options.GetUseManualMapScale());
    // A ratio is held even while the manual scale is switched off, so reading it says nothing
    // about whether it is in use; the flag checked above tells that.
    EXPECT_EQ(options.GetManualMapScale().GetScaleRatio(), 100000.0);
    EXPECT_TRUE(options.GetShowScale());
    EXPECT_TRUE(options.GetShowNorthArrow());
    EXPECT_FALSE(options.GetFixedSizeForMaps());
    EXPECT_TRUE(options.GetShowTextDescriptionOfScale());
}

// The whole block of a track with the default options; the titles are compiled for the track
// and its texts encoded.
TEST_F(MapPrinting, TheBlockOfATrackIsPinnedAsText) {
    // The comparison is exact, so attribute order, line ends and even the two blanks after
    // width='22 mm' count. The three pictures come in the order map, scale bar, north arrow. The
    // name D<9> must appear as D&#60;9&#62; and the & of the long name as &#38;.
    const std::string expected =
        "<kvfo_table block_space_before='1.0 in' block_break_after='page' justification='center' "
        "font_family='sansserif' font_height='10 pt' cell_margin='0 mm'>\n"
        "<kvfo_row>\n"
        "<kvfo_flowcell width='any' height='any' cell_border_thickness='0.2 mm'>\n"
        "<kvfo_picture name='X#' min_width='45 mm' max_width='9999999 mm' min_height='45 mm' "
        "max_height='9999999 mm'/>\n"
        "</kvfo_flowcell>\n"
        "</kvfo_row>\n"
        "<kvfo_row><kvfo_blockcell><kvfo_table>\n"
        "<kvfo_row>\n"
        "<kvfo_flowcell cell_border_thickness='0.2 mm' cell_horizontal_margin='4 mm' cell_vertical_margin='1 "
        "mm' "
        "width='any' height='auto'>\n"
        "<kvfo_flowgroup font_weight='bold'>Flight Track D&#60;9&#62;</kvfo_flowgroup><kvfo_linebreak/>\n"
        "West &#38; out<kvfo_linebreak/>&nbsp;<kvfo_linebreak/>\n"
        "<kvfo_picture name='X#' min_width='1 in' max_width='5 in' height='10 mm'/></kvfo_flowcell>\n"
        "<kvfo_flowcell vertical_justification='center' cell_border_thickness='0.2 mm' cell_margin='1 mm' "
        "width='22 mm'  height='above 22 mm' >\n"
        "<kvfo_picture name='X#' width='20 mm' height='20 mm'/></kvfo_flowcell>\n"
        "</kvfo_row>\n"
        "</kvfo_table></kvfo_blockcell></kvfo_row>\n"
        "</kvfo_table>\n";
    EXPECT_EQ(MaskNames(Block(OptionsFor(Track->GetInstanceId()), Dravik_MapPrintingOptions())), expected);
}

TEST_F(MapPrinting, TheLegendFollowsTheTitlesAndTheScaleOptions) {
    const std::string scaleBar = "<kvfo_picture name='X#' min_width='1 in' max_width='5 in' height='10 mm'/>";
    struct Case {
        const char *what;
        const char *primary;
        const char *secondary;
        bool showScale;
        std::string legend;
    };
    // Breaks separate the parts and do not end them. The scale bar is preceded by a break, a blank
    // line and another break when a title stands before it, as with "Map", but stands alone when
    // both titles are empty. Likewise a title that comes last has no break after it.
    const Case cases[] = {
        {"both titles empty: the scale bar alone", "", "", true, scaleBar},
        {"secondary alone starts the legend", "", "{ObjectName}", false, "D&#60;9&#62;"},
        {"nothing at all: an empty cell", "", "", false, ""},
        {"two lines of the primary: one bold group, one break", "Line one\nLine two", "", false,
         "<kvfo_flowgroup font_weight='bold'>Line one<kvfo_linebreak/>\nLine two</kvfo_flowgroup>"},
        {"primary and scale", "Map", "", true,
         "<kvfo_flowgroup font_weight='bold'>Map</kvfo_flowgroup><kvfo_linebreak/>&nbsp;<kvfo_linebreak/>\n" +
             scaleBar},
        {"a symbol no compiler answers writes nothing, the line stays", "{NoSuchSymbol}", "", false,
         "<kvfo_flowgroup font_weight='bold'></kvfo_flowgroup>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Dravik_MapPrintingOptions options;
        options.SetPrimaryTitle(c.primary);
        options.SetSecondaryTitle(c.secondary);
        options.SetShowScale(c.showScale);
        // Names are masked before the legend is cut out, because the expected scale bar is written
        // with the masked name X#.
        EXPECT_EQ(Legend(MaskNames(Block(OptionsFor(Track->GetInstanceId()), options))), c.legend);
    }
}

// The size and scale choices change exactly one thing each; the north arrow option its cell.
TEST_F(MapPrinting, SizeScaleAndArrowOptionsChangeOnlyTheirOwnPart) {
    const Dravik_PictureOptions picture = OptionsFor(Track->GetInstanceId());
    // The default block is the baseline: each variant below is compared with it or with a copy
    // that has one edit, so an unintended change elsewhere in the markup shows up.
    const std::string plain = MaskNames(Block(picture, Dravik_MapPrintingOptions()));

    Dravik_MapPrintingOptions fixed;
    fixed.SetFixedSizeForMaps(true);
    std::string expected = plain;
    // The text height='any' is 12 characters long, and its first occurrence is in the map's cell;
    // the legend's cell has height='auto'. Replacing just that stretch gives the one difference a
    // fixed size may make.
    expected.replace(expected.find("height='any'"), 12, "height='6 in'");
    EXPECT_EQ(MaskNames(Block(picture, fixed)), expected);

    Dravik_MapPrintingOptions manual;
    manual.SetUseManualMapScale(true);
    manual.SetManualMapScale(KVGIS_MapScale(25000));
    // A manual scale leaves no trace in the markup, so text alone can't show that it was applied.
    // The test that lays out two maps and reads their scale bars covers that.
    EXPECT_EQ(MaskNames(Block(picture, manual)), plain);

    Dravik_MapPrintingOptions noArrow;
    noArrow.SetShowNorthArrow(false);
    const std::string withoutArrow = MaskNames(Block(picture, noArrow));
    EXPECT_EQ(withoutArrow.find("height='above 22 mm'"), std::string::npos);
    // Of the three pictures in the default block, the map and the scale bar must remain when the
    // arrow's cell is left out.
    EXPECT_EQ(AttributeValues(withoutArrow, "name").size(), 2u);
}

TEST_F(MapPrinting, TheChunkMapsDocumentHasOnePagePerObjectAndIsNamed) {
    // No maps still make a document that reads: one blank page.
    const KVFO_Document none = Dravik_CreateChunkMapsDocument(Ids({}));
    EXPECT_EQ(AsStd(none.GetName()), "Dravik Maps");

    Dravik_Chunk_FlightTrack *second =
        AddTrack(*Dravik_GetCurrentCase(), Dravik_FlightTrackType_Arrival, "A1");
    // No chunk of the case has this id, yet it is passed on like the other two, so the document
    // has to cope with an object it can't find.
    const KV_UID gone = KV_UID::GenerateUnique();
    const KVFO_Document three =
        Dravik_CreateChunkMapsDocument(Ids({Track->GetInstanceId(), second->GetInstanceId(), gone}));
    EXPECT_EQ(AsStd(three.GetName()), "Dravik Maps");

    Gdiplus::GdiplusStartupInput in;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &in, nullptr);
    {
        // An empty block stream lays out as one blank page; three blocks as three pages, the gone
        // chunk's page too.
        KVFO_ImageDocumentRenderer empty(none, KV_Point<int32_t>(216, 279), KV_Point<double>(216, 279), 1);
        EXPECT_EQ(empty.GetNumPages(), 1);
        KVFO_ImageDocumentRenderer pages(three, KV_Point<int32_t>(216, 279), KV_Point<double>(216, 279), 1);
        EXPECT_EQ(pages.GetNumPages(), 3);
        EXPECT_FALSE(pages.HasFailed());
    }
    // The inner block has ended by now, so the renderers are already destroyed. That order
    // matters, because GDI+ objects must not outlive the shutdown.
    Gdiplus::GdiplusShutdown(token);
}

// Once laid out, every scale bar states the scale the map is drawn at: the manual scale when
// one is set.
TEST_F(MapPrinting, TheScaleBarStatesTheManualScaleOnceLaidOut) {
    Dravik_MapPrintingOptions options;
    options.SetUseManualMapScale(true);
    options.SetManualMapScale(KVGIS_MapScale(25000));
    KVFO_DocumentStream stream;
    stream << "<?xml version='1.0'?><kvfo_document><kvfo_section><kvfo_blockstream>" << nl;
    // Both blocks show the same track. Each has block_break_after='page', which is why two pages
    // are expected below.
    for (int i = 0; i < 2; ++i)
        Dravik_AddMapToDocumentBlockstream(stream, OptionsFor(Track->GetInstanceId()), options);
    stream << "</kvfo_blockstream></kvfo_section></kvfo_document>" << nl;
    // The markup supplies the picture names, while the picture objects are reached through the
    // document made from the same stream. Both are needed to get from a name to its scale bar.
    const std::string markup = AsStd(stream);
    const KVFO_Document document = stream.GetDocument();

    std::vector<const KVGIS_MapScalePicture *> bars;
    // Each block names three pictures, so six names are looked up here, and the cast keeps just
    // the scale bars. The expected count of two makes sure that the final loop does not pass by
    // having nothing to check.
    for (const std::string &name : AttributeValues(markup, "name"))
        if (auto *bar = dynamic_cast<const KVGIS_MapScalePicture *>(
                document.GetExternalContext().GetPicture(name.c_str()).Get()))
            bars.push_back(bar);
    ASSERT_EQ(bars.size(), 2u);
    Gdiplus::GdiplusStartupInput in;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &in, nullptr);
    {
        KVFO_ImageDocumentRenderer pages(document, KV_Point<int32_t>(216, 279), KV_Point<double>(216, 279),
                                         1);
        ASSERT_EQ(pages.GetNumPages(), 2);
        // Both pages are drawn before any scale is read, so the bars are checked in the state that
        // laying out and drawing leaves them in.
        pages.GetPageImage(0);
        pages.GetPageImage(1);
    }
    Gdiplus::GdiplusShutdown(token);
    // The renderer is gone, but the document is still in scope, and the bars were reached through
    // its context.
    for (const KVGIS_MapScalePicture *bar : bars)
        EXPECT_NEAR(bar->GetScale().GetScaleRatio(), 25000.0, 0.01);
}

// The on-screen map of the same track makes its handles; the printed one makes none.
TEST_F(MapPrinting, APrintedMapMakesNoHandles) {
    // The manager is shared by the whole process, so handles of an earlier map could still be
    // counted. An update that adds nothing leaves it empty, and the assertion makes sure of that
    // before the printed map is drawn.
    Dravik_SelectionManager &manager = Dravik_GetSelectionManager();
    manager.BeginUpdate();
    manager.EndUpdate();
    ASSERT_EQ(manager.GetNumObjects(), 0);

    Gdiplus::GdiplusStartupInput in;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &in, nullptr);
    {
        KVFO_ImageDocumentRenderer pages(Dravik_CreateChunkMapsDocument(Ids({Track->GetInstanceId()})),
                                         KV_Point<int32_t>(216, 279), KV_Point<double>(216, 279), 1);
        ASSERT_EQ(pages.GetNumPages(), 1);
        pages.GetPageImage(0);
        EXPECT_FALSE(pages.HasFailed());
    }
    EXPECT_EQ(manager.GetNumObjects(), 0);

    Dravik_PictureOptions onScreen = OptionsFor(Track->GetInstanceId());
    // This flag is what sets these picture options apart from a printed map's. The second half of
    // the test shows that drawing can make handles for this very track, so the zero above is not
    // merely a track without any.
    onScreen.Interactive = true;
    KVFO_DocumentStream stream;
    stream << "<?xml version='1.0'?><kvfo_document><kvfo_section><kvfo_blockstream>" << nl;
    Dravik_AddMapToDocumentBlockstream(stream, onScreen, Dravik_MapPrintingOptions());
    stream << "</kvfo_blockstream></kvfo_section></kvfo_document>" << nl;
    {
        KVFO_ImageDocumentRenderer pages(stream.GetDocument(), KV_Point<int32_t>(216, 279),
                                         KV_Point<double>(216, 279), 1);
        pages.GetPageImage(0);
    }
    Gdiplus::GdiplusShutdown(token);
    // The count is read after the renderer has been destroyed: the handles stay with the manager,
    // not with the page that made them.
    EXPECT_GT(manager.GetNumObjects(), 0);
    // An empty update again, so that the handles of the on-screen map do not stay behind for later
    // tests in the same process.
    manager.BeginUpdate();
    manager.EndUpdate();
}

namespace {
namespace fs = std::filesystem;

// Made before any test forks its editor child, and removed when the test program ends.
const DravikTemporaryFolder PrintedMaps("dravik_map_printing_");

fs::path PrintFolder() {
    return PrintedMaps.Path();
}

KV_UID &FirstTrackId() {
    static KV_UID id;
    return id;
}

// Two tracks on a runway, the first with the page shown; prints go to a fresh folder.
void CaseWithTwoTracks(Dravik_Case &aCase) {
    Dravik_Chunk_FlightTrack *first = AddTrack(aCase, Dravik_FlightTrackType_Departure, "D9", {{10000, 0}});
    first->SetLongName("West departure");
    AddTrack(aCase, Dravik_FlightTrackType_Arrival, "A27", {{8000, 0}})->SetLongName("Straight in");
    FirstTrackId() = first->GetInstanceId();
    // Emptying the folder before it is made again ensures that a PDF found there later comes from
    // this run's print and not from an earlier one.
    fs::remove_all(PrintFolder());
    fs::create_directories(PrintFolder());
    W32SI_SetPrintOutputFolder(sondrel_test::ProgramPath(PrintFolder()).c_str());
}

template <class Update> std::string EnabledThroughTheWorkspace() {
    Update update;
    Dravik_GetWorkspace()->HandleUpdate(update, false);
    // An update that nobody handles counts as "off", whatever its Enabled member holds.
    return update.IsHandled() && update.Enabled ? "on" : "off";
}

// Matches may overlap, because the search moves on by one character. This matters for a text such
// as "\nN\n": in "\nN\nN\n" the middle line end belongs to two matches, and the result is 2. The
// text searched for should not be empty, as that matches at every position.
int Count(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

// The user selects both tracks in the list and prints: one PDF page per track, each titled by
// its track, with a scale bar and a north arrow in the legend; the preview shows the same maps.
TEST(MapPrintingFromTheListPane, TwoSelectedTracksPrintOnTwoPagesAndPreview) {
    RUN_IN_A_FRESH_PROCESS();
    using namespace pagetest;
    // Each step runs in the editor and adds its findings with Note; joined by semicolons, the
    // notes form the text that is matched at the end. A step that finishes its work calls
    // KeepGoing to let the next one run. The first one records the state before the selection is
    // widened to both tracks, and the Idle step lets the editor settle before the commands are
    // asked about again.
    Steps steps = {
        [] {
            Note("one selected: print " + EnabledThroughTheWorkspace<KVF_PrintCommandUpdateMessage>());
            Dravik_Subsystem_ListPane_GetListPaneGlyph()->GetChunkList()->MultiselectAll();
            KeepGoing();
        },
        Idle(),
        [] {
            Note("print " + EnabledThroughTheWorkspace<KVF_PrintCommandUpdateMessage>() + " preview " +
                 EnabledThroughTheWorkspace<KVF_PrintPreviewCommandUpdateMessage>());
            KVF_PrintCommandMessage print(false);
            Dravik_GetWorkspace()->HandleCommand(print, false);
            Note(print.IsHandled() ? "handled" : "not handled");
            // The file takes its name from the document's name, so renaming the document in
            // Dravik_CreateChunkMapsDocument means changing this path too.
            const std::string pdf = (PrintFolder() / "Dravik Maps.pdf").string();
            const ProgramResult info = RunProgram("/usr/bin/pdfinfo", {pdf});
            const size_t at = info.Output.find("Pages:");
            // "Pages:" has six characters, and atoi skips the blanks that follow, so "Pages:   2"
            // gives 2. If pdfinfo reports no such line, the note reads "pages none" and the match
            // fails.
            Note("pages " + (at == std::string::npos
                                 ? std::string("none")
                                 : std::to_string(std::atoi(info.Output.c_str() + at + 6))));
            for (const char *page : {"1", "2"}) {
                // Equal first and last pages limit the text to one page, and "-" sends it to
                // standard output.
                const std::string text =
                    RunProgram("/usr/bin/pdftotext", {"-f", page, "-l", page, pdf, "-"}).Output;
                // All four texts are looked for on both pages, so a title on the wrong page
                // appears in the note instead of going unnoticed. The north arrow is counted by a
                // line holding nothing but N.
                Note(std::string("page ") + page + (text.find("D9") != std::string::npos ? " D9" : "") +
                     (text.find("West departure") != std::string::npos ? " West departure" : "") +
                     (text.find("A27") != std::string::npos ? " A27" : "") +
                     (text.find("Straight in") != std::string::npos ? " Straight in" : "") + " bars " +
                     std::to_string(Count(text, "Scale in")) + " arrows " +
                     std::to_string(Count(text, "\nN\n")));
            }
            KeepGoing();
        }};
    // The preview command is put off with RunLater, so its step returns before the dialog opens
    // and the following steps can inspect the dialog while it is up. Escape then closes it, and
    // the last step confirms that no dialog is left in front.
    steps = Then(steps, {[] {
                             RunLater([] {
                                 KVF_PrintPreviewCommandMessage preview;
                                 Dravik_GetWorkspace()->HandleCommand(preview, false);
                             });
                         },
                         [] {
                             KVF_DialogBox *d = FrontDialog();
                             Note(d ? Str(d->GetTitle()) : "no dialog");
                             dravik_dialog_test::Screenshot("dravik_map_print_preview.png");
                         },
                         [] { TypeKeyAndGoOn(VK_ESCAPE); },
                         [] {
                             Note(FrontDialog() ? "preview open" : "preview closed");
                             KeepGoing();
                         }});
    // The last argument is a regular expression over the notes; [^;]* admits extra text before the
    // preview's title, but only within that one note. The pages come out as A27 then D9, although
    // D9 was added to the case first.
    EXPECT_EXIT(RunEditor(CaseWithTwoTracks,
                          Dravik_ViewId(Dravik_GetFlightTrackChunkTypeId(), FirstTrackId()), steps),
                ::testing::ExitedWithCode(0),
                "one selected: print on;print on preview on;handled;pages 2;"
                "page 1 A27 Straight in bars 1 arrows 1;page 2 D9 West departure bars 1 arrows 1;"
                "[^;]*Print Preview - Dravik Maps;preview closed;");
}

// A document of two maps at the manual scale 1:25,000, printed: each scale bar states that scale.
TEST(MapPrintingToPdf, EveryScaleBarStatesTheManualScale) {
    RUN_IN_A_FRESH_PROCESS();
    // The block runs in a child process, so its case and print settings do not reach the parent.
    // Results travel back through stderr, which is unbuffered and so loses nothing when _Exit
    // skips the flushing of streams. _Exit also skips static destructors, so the child does not
    // remove the PrintedMaps folder it shares with the parent. Two matches for each text are
    // needed: one "Scale in" and one "1:25,000" per map.
    EXPECT_EXIT(
        {
            kv_print_test::StartProgram(PrintFolder().string());
            Dravik_Case &aCase = FreshCurrentCase();
            const KV_UID a =
                AddTrack(aCase, Dravik_FlightTrackType_Departure, "D9", {{10000, 0}})->GetInstanceId();
            const KV_UID b =
                AddTrack(aCase, Dravik_FlightTrackType_Arrival, "A27", {{8000, 0}})->GetInstanceId();
            Dravik_MapPrintingOptions options;
            options.SetUseManualMapScale(true);
            options.SetManualMapScale(KVGIS_MapScale(25000));
            KVFO_DocumentStream stream;
            stream << "<?xml version='1.0'?><kvfo_document><kvfo_section><kvfo_blockstream>" << nl;
            for (const KV_UID &id : {a, b})
                Dravik_AddMapToDocumentBlockstream(stream, OptionsFor(id), options);
            stream << "</kvfo_blockstream></kvfo_section></kvfo_document>" << nl;
            fs::create_directories(PrintFolder());
            const fs::path pdf = PrintFolder() / "scale.pdf";
            KVFO_PrintDocumentOptions print;
            print.DisplayPrintDialogBox = false;
            print.DocumentSubset = KVFO_PrintDocumentOptions::DocumentSubset_AllPages;
            print.OutputFile = Name(pdf);
            KVFO_PrintDocument(stream.GetDocument(), print);
            const std::string text = RunProgram("/usr/bin/pdftotext", {pdf.string(), "-"}).Output;
            std::fprintf(stderr, "bars %d at 1:25,000 %d\n", Count(text, "Scale in"),
                         Count(text, "1:25,000"));
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "bars 2 at 1:25,000 2\n");
}
