// Every section of the grid file written by the low-level writer and read back by the section tree's
// reader, in both forms: the reader must take it for the section the writer meant, not pass it over
// as unrecognized, and name it by the tag it was written with. The words inside sections (distance
// units, height references, a line's path commands) must come back as the values written.

#include "SRBGFTestSupport.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_StreamReader_SRGFFormat.h"

#include "KV_StringStreamSource.h"
#include "SRBGFIOL.h"

#include <SRGF_Tags.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Collects the written file in memory. The low-level writer knows it only as the void pointer that
// it hands back to the callbacks.
struct Sink {
    std::string Bytes;
};
// Appends by count and not up to a terminator, so the zero bytes of a binary file are kept. It
// answers 0, with which Written expects the writer to report no error.
int SinkWrite(void *h, const void *data, int32_t n) {
    static_cast<Sink *>(h)->Bytes.append(static_cast<const char *>(data), static_cast<size_t>(n));
    return 0;
}
// Nothing to release: the sink is a local of Written, which returns the bytes after the writer has
// finished.
int SinkClose(void *) {
    return 0;
}

SRBGF_COORDINATE C(float x, float y) {
    return SRBGF_COORDINATE{x, y};
}

using Writer = void (*)(SRBGF_HOUTPUTCONTEXT);

// The grid file of the sections that `write` puts, in binary or ASCII.
std::string Written(Writer write, bool ascii) {
    // Declared before the context and alive until the function returns, because the writer keeps
    // calling back into it up to SRBGF_EndWritingOutputFile.
    Sink sink;
    // The last argument picks the form: 1 for ASCII, 0 for binary.
    SRBGF_HOUTPUTCONTEXT c = SRBGF_CreateOutputContext2(&sink, SinkClose, SinkWrite, ascii ? 1 : 0);
    write(c);
    // Asked before the file is ended, as the context is not used after that. It is an EXPECT
    // because a fatal ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(SRBGF_WasError(c), 0);
    SRBGF_EndWritingOutputFile(c);
    return sink.Bytes;
}

SRBGF_SectionTree Read(const std::string &bytes) {
    return srbgf_test::ReadFromMemory(bytes);
}

// The top-level sections of the tree, TITL and ENDF included.
std::vector<const SRBGF_Section *> Primary(const SRBGF_SectionTree &tree) {
    // The pointers are borrowed from the tree, so callers keep the tree in a named variable for as
    // long as they look at the sections.
    std::vector<const SRBGF_Section *> sections;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        sections.push_back(it.Value());
    return sections;
}

std::string Name(const SRBGF_Section &section) {
    const KV_String name = section.GetSectionName();
    return std::string(name.GetCharPtr(), static_cast<size_t>(name.GetLength()));
}

// Puts the three corners of a right triangle through the given function. The same points serve as
// a polygon, a line or a set of points; the caller makes the calls that open and close the list,
// since these differ from section to section.
void Points(SRBGF_HOUTPUTCONTEXT c, void (*put)(SRBGF_HOUTPUTCONTEXT, SRBGF_COORDINATE)) {
    for (SRBGF_COORDINATE p : {C(0, 0), C(100, 0), C(100, 100)})
        put(c, p);
}

// Pairs the tag expected on reading with the function that writes the section. Write is a plain
// function pointer, so the lambdas in the table can't capture anything.
struct TaggedSection {
    const char *Tag;
    Writer Write;
};

// One section of each tag, as small as the writer allows. A subgrid is written after its parent grid.
const TaggedSection kSections[] = {
    {SRGF_Tags::AREM,
     [](SRBGF_HOUTPUTCONTEXT c) {
         // Two levels are closed here: PointsDone ends one polygon begun by BeginPoints, and
         // ClosedPolygonsDone ends the list of polygons.
         SRBGF_PutAREMSection(c, "Area");
         SRBGF_AREM_BeginPoints(c);
         Points(c, SRBGF_AREM_PutPoint);
         SRBGF_AREM_PointsDone(c);
         SRBGF_AREM_ClosedPolygonsDone(c);
     }},
    {SRGF_Tags::ARES,
     [](SRBGF_HOUTPUTCONTEXT c) {
         // A single list of points, so there is no BeginPoints and no second closing call as AREM
         // has.
         SRBGF_PutARESSection(c, "Area");
         Points(c, SRBGF_ARES_PutPoint);
         SRBGF_ARES_PointsDone(c);
     }},
    {SRGF_Tags::ATRC, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutATRCSection(c, "Place", C(1, 2)); }},
    {SRGF_Tags::ATRF, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutATRFSection(c, "Level", 65.5f); }},
    {SRGF_Tags::ATRI, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutATRISection(c, "Count", 7); }},
    {SRGF_Tags::ATRS, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutATRSSection(c, "Name", "value"); }},
    {SRGF_Tags::ATRT,
     [](SRBGF_HOUTPUTCONTEXT c) {
         // The columns are declared and closed before the first value. The values of a row then
         // follow in column order and by column type: the string "a", the integer 1, the float 2.5
         // and the coordinate (3, 4).
         SRBGF_PutATRTSection(c, "Table");
         SRBGF_ATRT_AddColumn(c, "S", SRBGF_ATRT_COLTYPE_STRN);
         SRBGF_ATRT_AddColumn(c, "I", SRBGF_ATRT_COLTYPE_INTG);
         SRBGF_ATRT_AddColumn(c, "F", SRBGF_ATRT_COLTYPE_FLOT);
         SRBGF_ATRT_AddColumn(c, "C", SRBGF_ATRT_COLTYPE_CORD);
         SRBGF_ATRT_ColumnsDone(c);
         SRBGF_ATRT_PutString(c, "a");
         SRBGF_ATRT_PutInteger(c, 1);
         SRBGF_ATRT_PutFloat(c, 2.5f);
         SRBGF_ATRT_PutCoordinate(c, C(3, 4));
         SRBGF_ATRT_RowDone(c);
         SRBGF_ATRT_TableDone(c);
     }},
    {SRGF_Tags::BKMP, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutBKMPSection(c, "Map", "map.shp"); }},
    {SRGF_Tags::CART,
     [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutCARTSection(c, -75, 40, 0, 0, SRBGF_CART_UNIT_METR, 0); }},
    {SRGF_Tags::DAPY,
     [](SRBGF_HOUTPUTCONTEXT c) {
         // Closed on two levels like AREM, but the section takes no name.
         SRBGF_PutDAPYSection(c);
         SRBGF_DAPY_BeginPoints(c);
         Points(c, SRBGF_DAPY_PutPoint);
         SRBGF_DAPY_PointsDone(c);
         SRBGF_DAPY_ClosedPolygonsDone(c);
     }},
    {SRGF_Tags::DATE, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutDATESection(c, 2, 1, 2027); }},
    {SRGF_Tags::DESL, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutDESLSection(c, "long\ndescription"); }},
    {SRGF_Tags::DESS, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutDESSSection(c, "short"); }},
    {SRGF_Tags::DPAL,
     [](SRBGF_HOUTPUTCONTEXT c) {
         // The number of data points is not given up front, so DataPointsDone has to end the list.
         SRBGF_PutDPALSection(c);
         SRBGF_DPAL_PutDataPoint(c, C(5, 6), 70);
         SRBGF_DPAL_DataPointsDone(c);
     }},
    {SRGF_Tags::GRID,
     [](SRBGF_HOUTPUTCONTEXT c) {
         // No closing call follows the values: the 2 by 2 size calls for four, and the loop puts
         // exactly 60 to 63.
         SRBGF_PutGRIDSection(c, "G", 2, 2, 100, 100, SRBGF_GRID_UNIT_FEET, C(0, 0), 0);
         for (float v : {60.0f, 61.0f, 62.0f, 63.0f})
             SRBGF_GRID_PutGridPoint(c, v);
     }},
    {SRGF_Tags::GTSH, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutGTSHSection(c, 30, 120); }},
    {SRGF_Tags::HEAD, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutHEADSection(c, 270); }},
    {SRGF_Tags::LINC,
     [](SRBGF_HOUTPUTCONTEXT c) {
         // One path command is enough for a track; CommandsDone ends the list.
         SRBGF_PutLINCSection(c, "Track", SRBGF_LINC_UNIT_FEET, C(0, 0), 90);
         SRBGF_LINC_PutDSTRCommand(c, 1000);
         SRBGF_LINC_CommandsDone(c);
     }},
    {SRGF_Tags::LINM,
     [](SRBGF_HOUTPUTCONTEXT c) {
         // Nested like AREM: PointsDone ends one line, ContinuousLinesDone the list of lines.
         SRBGF_PutLINMSection(c, "Lines");
         SRBGF_LINM_BeginPoints(c);
         Points(c, SRBGF_LINM_PutPoint);
         SRBGF_LINM_PointsDone(c);
         SRBGF_LINM_ContinuousLinesDone(c);
     }},
    {SRGF_Tags::LINS,
     [](SRBGF_HOUTPUTCONTEXT c) {
         SRBGF_PutLINSSection(c, "Road");
         Points(c, SRBGF_LINS_PutPoint);
         SRBGF_LINS_PointsDone(c);
     }},
    {SRGF_Tags::MTRC, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutMTRCSection(c, "DNL", "dB"); }},
    {SRGF_Tags::PERS,
     [](SRBGF_HOUTPUTCONTEXT c) {
         SRBGF_PutPERSSection(c, "A. Name", "Analyst", "Org", "Street", "1", "2", "a@b");
     }},
    {SRGF_Tags::PNTM,
     [](SRBGF_HOUTPUTCONTEXT c) {
         SRBGF_PutPNTMSection(c, "Points");
         Points(c, SRBGF_PNTM_PutPoint);
         SRBGF_PNTM_PointsDone(c);
     }},
    {SRGF_Tags::PNTS, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutPNTSSection(c, "Point of Interest", C(7, 8)); }},
    {SRGF_Tags::PROG, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutPROGSection(c, "Tessam", "tessam", 7.5f); }},
    {SRGF_Tags::SORC, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutSORCSection(c, "source"); }},
    {SRGF_Tags::SUBG,
     [](SRBGF_HOUTPUTCONTEXT c) {
         // The parent takes 3 x 3 = 9 values, 0 to 8, and all of them are put before the subgrid
         // starts.
         SRBGF_PutGRIDSection(c, "G", 3, 3, 100, 100, SRBGF_GRID_UNIT_FEET, C(0, 0), 0);
         for (int k = 0; k < 9; ++k)
             SRBGF_GRID_PutGridPoint(c, static_cast<float>(k));
         // The second name, "G", has to match the name given to the parent grid above. Five values
         // follow, four fewer than a full 3 by 3 block would take.
         SRBGF_PutSUBGSection(c, "S", "G", 1, 1, 3, 3);
         for (int k = 0; k < 5; ++k)
             SRBGF_SUBG_PutGridPoint(c, static_cast<float>(k));
     }},
    {SRGF_Tags::TIME, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutTIMESection(c, 23, 59, 58); }},
    {SRGF_Tags::UTMC, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutUTMCSection(c, 18, 500000, 4400000); }},
    {SRGF_Tags::WARN, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutWARNSection(c, "warning"); }},
    {SRGF_Tags::ZCRD, [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutZCRDSection(c, 12, SRBGF_ZCRD_UNIT_FMSL); }},
};

// Writes each table entry alone in a file of its own, once per form, so a failure points to one
// tag and one form.
TEST(SRBGF_SectionTags, EachSectionIsReadUnderTheTagItWasWrittenWith) {
    for (const TaggedSection &section : kSections)
        for (bool ascii : {false, true}) {
            SCOPED_TRACE(std::string(section.Tag) + (ascii ? " in ASCII" : " in binary"));
            const SRBGF_SectionTree tree = Read(Written(section.Write, ascii));
            // TITL and ENDF have no entry in the table, as no writer there puts them; they are
            // checked in every file instead.
            EXPECT_EQ(Name(tree.GetTITLSection()), SRGF_Tags::TITL);
            EXPECT_EQ(Name(tree.GetENDFSection()), SRGF_Tags::ENDF);
            int tagged = 0;
            for (const SRBGF_Section *read : Primary(tree)) {
                // The name alone would not do: an unrecognized section can carry a known tag's
                // name, so its class is checked too.
                EXPECT_EQ(dynamic_cast<const SRBGF_Section_Unrecognized *>(read), nullptr) << Name(*read);
                // The comparison adds 1 for a match and 0 otherwise. In the SUBG file the parent
                // grid therefore adds nothing, and the total is still 1.
                tagged += Name(*read) == section.Tag;
            }
            EXPECT_EQ(tagged, 1);
        }
}

TEST(SRBGF_SectionTags, UnitsAndPathCommandsReadAsWritten) {
    for (bool ascii : {false, true}) {
        SCOPED_TRACE(ascii ? "ASCII" : "binary");
        // Each height reference of a ZCRD and each distance unit of a CART, one file a value.
        static SRBGF_ZCRD_UNIT_ENUM zcrd;
        for (SRBGF_ZCRD_UNIT_ENUM unit :
             {SRBGF_ZCRD_UNIT_FAGL, SRBGF_ZCRD_UNIT_MAGL, SRBGF_ZCRD_UNIT_FMSL, SRBGF_ZCRD_UNIT_MMSL}) {
            // Hands the unit to the lambda below. Writer is a plain function pointer, so the
            // lambda can't capture, but it may name a static variable. The value has to be set
            // before Written, which runs the lambda at once.
            zcrd = unit;
            const SRBGF_SectionTree tree =
                Read(Written([](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutZCRDSection(c, 5, zcrd); }, ascii));
            // Index 0 is TITL, so the section written is at index 1. If it is missing, at() throws
            // instead of reading past the end.
            const auto *read = dynamic_cast<const SRBGF_Section_ZCRD *>(Primary(tree).at(1));
            ASSERT_NE(read, nullptr);
            // The writer and the section class each have their own enumeration. Comparing them as
            // integers holds only while both number the units alike, so a change to one must be
            // made in the other.
            EXPECT_EQ(static_cast<int32_t>(read->Unit), static_cast<int32_t>(unit));
        }
        static SRBGF_CART_UNIT_ENUM cart;
        for (SRBGF_CART_UNIT_ENUM unit : {SRBGF_CART_UNIT_FEET, SRBGF_CART_UNIT_METR}) {
            // Passed through a static variable for the same reason as the height reference above.
            cart = unit;
            const SRBGF_SectionTree tree = Read(Written(
                [](SRBGF_HOUTPUTCONTEXT c) { SRBGF_PutCARTSection(c, -75, 40, 0, 0, cart, 0); }, ascii));
            const auto *read = dynamic_cast<const SRBGF_Section_CART *>(Primary(tree).at(1));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(static_cast<int32_t>(read->Unit), static_cast<int32_t>(unit));
        }

        // A line in metres with every path command once, in the order of their codes.
        const SRBGF_SectionTree tree = Read(Written(
            [](SRBGF_HOUTPUTCONTEXT c) {
                SRBGF_PutLINCSection(c, "Track", SRBGF_LINC_UNIT_METR, C(0, 0), 90);
                // The order of these calls is part of the test: the command put at position k must
                // have code k. DSTR comes first and is expected as 0, DARR as 1, and so on to
                // T180, the eighteenth, as 17. Swapping two calls makes the loop at the end fail.
                SRBGF_LINC_PutDSTRCommand(c, 100);
                SRBGF_LINC_PutDARRCommand(c, 90, 50);
                SRBGF_LINC_PutDALACommand(c, 0, 50);
                SRBGF_LINC_PutDARACommand(c, 90, 50);
                SRBGF_LINC_PutDAPTCommand(c, C(500, 500));
                SRBGF_LINC_PutDAPHCommand(c, C(600, 500), 90);
                SRBGF_LINC_PutMSTRCommand(c, 100);
                SRBGF_LINC_PutMARRCommand(c, 90, 50);
                SRBGF_LINC_PutMALACommand(c, 0, 50);
                SRBGF_LINC_PutMARACommand(c, 90, 50);
                SRBGF_LINC_PutMAPTCommand(c, C(900, 900));
                SRBGF_LINC_PutMAPHCommand(c, C(1000, 900), 90);
                SRBGF_LINC_PutTNRLCommand(c, 45);
                SRBGF_LINC_PutTNAHCommand(c, 180);
                SRBGF_LINC_PutTRFPCommand(c, C(0, 0));
                SRBGF_LINC_PutTL90Command(c);
                SRBGF_LINC_PutTR90Command(c);
                SRBGF_LINC_PutT180Command(c);
                SRBGF_LINC_CommandsDone(c);
            },
            ascii));
        const auto *line = dynamic_cast<const SRBGF_Section_LINC *>(Primary(tree).at(1));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Unit, SRBGF_Section_LINC::Unit_Meters);
        // Fatal, so the loop below never indexes past the commands that were read. It also ties
        // the list above to the class: a command code added there fails here until its call is
        // added in its place.
        ASSERT_EQ(line->Commands.GetLength(), SRBGF_Section_LINC::NumberOfCommandCodes);
        for (int32_t k = 0; k < SRBGF_Section_LINC::NumberOfCommandCodes; ++k)
            EXPECT_EQ(static_cast<int32_t>(line->Commands[k].Code), k)
                << SRBGF_Section_LINC::GetCommandName(k);
    }
}

} // namespace
