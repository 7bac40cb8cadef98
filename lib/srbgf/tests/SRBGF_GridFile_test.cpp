// Writing section trees as grid files and reading them back, in both forms, and the readers' answers
// to damaged files.
#include "SRBGFTestSupport.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include "KV_Exception.h"
#include "KV_StringStreamSource.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// Builds section trees, writes them to memory or disk in the ASCII or binary form, reads them back
// and compares bytes, values, checksums or error text. Most tests go through the small helpers at
// the top: ExampleTree and EveryTagTree supply the input, Ascii and Binary write it, Read parses
// it, and ReadError turns a KV_Exception into a string the damage tables can search. Expected
// binary files are put together by hand from LE, Header and End. The byte offsets, word counts,
// line numbers and fingerprints further down all depend on what these builders produce, so a
// change to a builder has to be followed through the tests that use it.
std::string S(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

std::string Write(const SRBGF_SectionTree &tree, SRGF_StreamWriter_FormatType format) {
    return srbgf_test::WriteToMemory(tree, format);
}

// Parses either form: the same call is used on ASCII text and on binary bytes, so the form is
// recognized from the bytes themselves.
SRBGF_SectionTree Read(const std::string &bytes) {
    return srbgf_test::ReadFromMemory(bytes);
}

// The message of the exception that reading the bytes raises, or "" when they read.
std::string ReadError(const std::string &bytes) {
    // Just KV_Exception is turned into text. An exception of another type passes through and fails
    // the calling test, which is how the damage sweeps notice a reader that fails in the wrong
    // way.
    try {
        Read(bytes);
    } catch (const KV_Exception &e) {
        // The separator makes the result non-empty even for an exception without name or
        // description, so an empty string can stand for a successful read.
        return S(e.GetName()) + ": " + S(e.GetDescription());
    }
    return "";
}

KV_Point<double> P(double x, double y) {
    return KV_Point<double>(x, y);
}

// The short file of the format description.
SRBGF_SectionTree ExampleTree() {
    // The expected text, the byte offsets and the word count of 21 in
    // ExampleTreeWritesTheDocumentedFile are worked out from these exact values, and EveryTagTree
    // starts from this tree, so its fingerprints depend on them too.
    SRBGF_SectionTree t;
    // The newline at the end is deliberate input: ASCII must escape it as {n}, and a binary read
    // drops it as trailing whitespace.
    t.AddBeforeENDFSection(new SRBGF_Section_DESS("Test grid\n"));
    KV_Array2D<double> v(2, 2);
    // The first index is the row. The four values differ and are exact in a float, so a transposed
    // or rounded grid shows up in the comparisons.
    v(0, 0) = 60.5, v(0, 1) = 61.25, v(1, 0) = 62, v(1, 1) = 63;
    auto *grid = new SRBGF_Section_GRID("G1", 2, 2, 100, 100, SRBGF_Section_GRID::Unit_Feet, P(0, 0), 0, v);
    // The child makes the GRID hold both a body and a nested section, so the writer has to count
    // the child's words into the section's length and close the braces in the right order.
    grid->AddAsLastChild(new SRBGF_Section_ATRF("Threshold", 65));
    t.AddBeforeENDFSection(grid);
    KVCG_Line road;
    road.BeginSegment();
    road.AddPoint(P(1, 2));
    road.AddPoint(P(3.5, 4.25));
    road.EndSegment();
    t.AddBeforeENDFSection(new SRBGF_Section_LINS("Road", road));
    KVADT_RecordSchema schema;
    schema.AddField(KVADT_FieldSchema("Name", KVADT_SRBGF_String));
    schema.AddField(KVADT_FieldSchema("N", KVADT_SRBGF_Integer));
    KVADT_Table table(schema, "T", 2);
    // Two records with distinct values show that records are written in the order they were
    // appended, fields in schema order within each.
    for (int k = 1; k <= 2; ++k) {
        KVADT_Record r(schema);
        KVADT_SRBGF_StringDatatype::SetValue(r, 0, k == 1 ? "a" : "b");
        KVADT_SRBGF_IntegerDatatype::SetValue(r, 1, k);
        table.AppendRecord(r);
    }
    t.AddBeforeENDFSection(new SRBGF_Section_ATRT(table));
    return t;
}

// Makes one segment per inner list and adds the points as given. A ring whose last point differs
// from its first stays open here, which the AREM case below relies on.
KVCG_Polygon Rings(std::initializer_list<std::initializer_list<KV_Point<double>>> rings) {
    KVCG_Polygon p;
    for (auto &ring : rings) {
        p.BeginSegment();
        for (auto &q : ring)
            p.AddPoint(q);
        p.EndSegment();
    }
    return p;
}

// One section of every tag, nested two levels, with values that survive narrowing to float.
SRBGF_SectionTree EveryTagTree() {
    SRBGF_SectionTree t = ExampleTree();
    auto *sorc = new SRBGF_Section_SORC("Model");
    sorc->AddAsLastChild(new SRBGF_Section_PROG("Tessam", "/opt/tessam", 2.5));
    // One text holds what the ASCII form has to escape: a newline, double quotes, both braces and
    // a control character. The control character stands last and still survives a binary read,
    // since it is not whitespace.
    sorc->AddAsLastChild(new SRBGF_Section_DESL("line one\nline \"two\" {braces}\x01"));
    sorc->AddAsLastChild(new SRBGF_Section_WARN("careful"));
    sorc->AddAsLastChild(new SRBGF_Section_ATRS("Modification", "none"));
    sorc->AddAsLastChild(new SRBGF_Section_ATRI("Count", -7));
    sorc->AddAsLastChild(new SRBGF_Section_ATRC("Where", P(1.5, -2.25)));
    // Placed right behind TITL, so the primary order becomes TITL, SORC, DESS, GRID.
    // ReadValuesMatchWhatWasWritten counts its steps to the grid from this order.
    t.AddAfterTITLSection(sorc);
    t.AddBeforeENDFSection(new SRBGF_Section_PERS("n", "t", "o", "a", "p", "f", "e"));
    t.AddBeforeENDFSection(new SRBGF_Section_DATE(19, 12, 2026));
    t.AddBeforeENDFSection(new SRBGF_Section_TIME(2, 15, 30));
    t.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    t.AddBeforeENDFSection(
        new SRBGF_Section_CART(-77.5, 38.75, 100, 200, SRBGF_Section_CART::Unit_Meters, 12.5));
    t.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000, 0));
    t.AddBeforeENDFSection(new SRBGF_Section_BKMP("map.bmp", "Topographic"));
    t.AddBeforeENDFSection(new SRBGF_Section_GTSH(0, 150));
    KV_Array<double> sv(5);
    for (int k = 0; k < 5; ++k)
        sv[k] = 50 + k;
    t.AddBeforeENDFSection(new SRBGF_Section_SUBG("S1", "G1", 1, 1, 3, 3, sv));
    KV_Array<KV_Point<double>> pts(2);
    pts[0] = P(1, 1), pts[1] = P(2, 3);
    KV_Array<double> vals(2);
    vals[0] = 70, vals[1] = 71.5;
    t.AddBeforeENDFSection(new SRBGF_Section_DPAL(2, pts, vals));
    t.AddBeforeENDFSection(new SRBGF_Section_PNTM("Navigational Aid", 2, pts));
    // PNTS holds ZCRD, which holds HEAD: two levels of nesting, followed by a DESS sibling at the
    // outer level, so the indentation has to grow and then shrink again.
    auto *pnts = new SRBGF_Section_PNTS("Point of Interest", P(5, 6));
    auto *zcrd = new SRBGF_Section_ZCRD(500, SRBGF_Section_ZCRD::Unit_FMSL);
    zcrd->AddAsLastChild(new SRBGF_Section_HEAD(270));
    pnts->AddAsLastChild(zcrd);
    pnts->AddAsLastChild(new SRBGF_Section_DESS("School"));
    t.AddBeforeENDFSection(pnts);
    t.AddBeforeENDFSection(new SRBGF_Section_ARES("Airfield", Rings({{P(0, 0), P(1, 0), P(1, 1), P(0, 0)}})));
    // The first ring is left open and the second has a single point. On reading, the first gains a
    // closing copy of (1,2) and counts 3 points, while the second keeps its count of 1.
    t.AddBeforeENDFSection(new SRBGF_Section_AREM("cat", Rings({{P(1, 2), P(3, 4)}, {P(5, 6)}})));
    t.AddBeforeENDFSection(new SRBGF_Section_DAPY(Rings({{P(0, 0), P(9, 0), P(9, 9), P(0, 0)}})));
    t.AddBeforeENDFSection(
        new SRBGF_Section_LINM("Flight Track", Rings({{P(0, 0), P(1, 1)}, {P(2, 2), P(3, 3)}})));
    // One command per code, so each code's parameter layout passes through both writers and
    // readers.
    KV_Array<SRBGF_Section_LINC::SRBGF_LINC_Command> cmds(SRBGF_Section_LINC::NumberOfCommandCodes);
    for (int k = 0; k < SRBGF_Section_LINC::NumberOfCommandCodes; ++k) {
        cmds[k].Code = static_cast<SRBGF_Section_LINC::CommandCodeType>(k);
        // The three flags say which parameters a code is given; the rest are set to 0. Code 5, for
        // instance, gets Number1 5.5 and the point (5,-5) but no Number2, code 14 gets just a
        // point, and codes from 15 up get nothing, as with TR90 and T180 in the ASCII output.
        const bool first = k != 4 && k != 10 && k != 14 && k < 15;
        const bool second = k == 1 || k == 2 || k == 3 || k == 7 || k == 8 || k == 9;
        const bool point = k == 4 || k == 5 || k == 10 || k == 11 || k == 14;
        // Adding a half to the code gives each command its own first number that is exact in a
        // float, so swapped commands or parameters are visible after a round trip.
        cmds[k].Number1 = first ? k + 0.5 : 0;
        cmds[k].Number2 = second ? 1000 : 0;
        cmds[k].Point = point ? P(k, -k) : P(0, 0);
    }
    t.AddBeforeENDFSection(new SRBGF_Section_LINC("Flight Track", SRBGF_Section_LINC::Unit_Feet, P(10, 20),
                                                  90, SRBGF_Section_LINC::NumberOfCommandCodes, cmds));
    return t;
}

std::string Ascii(const SRBGF_SectionTree &t) {
    return Write(t, SRGF_StreamWriter_ASCII);
}
std::string Binary(const SRBGF_SectionTree &t) {
    return Write(t, SRGF_StreamWriter_Binary);
}
// Copies the four bytes of the integer as the host holds them, so the result is little-endian on a
// little-endian host: LE(4) is the bytes 04 00 00 00. The explicit length keeps the zero bytes, at
// which a C string would end.
std::string LE(int32_t v) {
    return std::string(reinterpret_cast<const char *>(&v), 4);
}
// The TITL section takes 24 bytes: tag, word count, eight characters, and the two version numbers.
// Its count of 4 covers the words after the count itself, two of text and two of version.
const std::string Header = "TITL" + LE(4) + "GridVers" + LE(2) + LE(3);
// An ENDF section has no body, so it is a tag and a zero count, 8 bytes. Header followed by End is
// the smallest complete binary file, 32 bytes.
const std::string End = "ENDF" + LE(0);
} // namespace

// Pins the exact output of both writers for the small tree: escapes, line ends, indentation and
// the place of closing braces in ASCII, section offsets, padding and word counts in binary.
TEST(SRBGF_GridFile, ExampleTreeWritesTheDocumentedFile) {
    const SRBGF_SectionTree t = ExampleTree();
    EXPECT_EQ(Ascii(t),
              "{TITL Grid Vers 2 3}\r\n{DESS \"Test grid{n}\"}\r\n"
              "{GRID \"G1\" 2 2 100 100 FEET (0,0) 0\r\n    60.5\r\n    61.25\r\n    62\r\n    63\r\n"
              "    {ATRF \"Threshold\" 65}}\r\n"
              "{LINS \"Road\" 2 \r\n    (1,2)\r\n    (3.5,4.25)}\r\n"
              "{ATRT \"T\" 2  \"Name\" STRN \"N\" INTG 2 \r\n    \"a\" 1\r\n    \"b\" 2\r\n}\r\n{ENDF}\r\n");
    const std::string b = Binary(t);
    EXPECT_EQ(b.substr(0, 24), Header);
    // The length word holds the true 10 characters, while the text is padded with two blanks to 12
    // bytes. One length word and three text words give the count of 4, and the section's 24 bytes
    // put the GRID at offset 48.
    EXPECT_EQ(b.substr(24, 24), "DESS" + LE(4) + LE(10) + "Test grid\n  ");
    // The 21 words are: 2 for the name, 2 counts, 2 spacings, the unit, 2 for the origin, the
    // rotation, 4 values, and 7 for the nested ATRF (tag, count, 1 + 3 words of name, its value).
    EXPECT_EQ(b.substr(48, 8), "GRID" + LE(21));
    EXPECT_EQ(b.substr(b.size() - 8), End);
    // A tree to which nothing was added still writes TITL and ENDF, so these two need not be added
    // by the caller.
    EXPECT_EQ(Binary(SRBGF_SectionTree()), Header + End);
    EXPECT_EQ(Ascii(SRBGF_SectionTree()), "{TITL Grid Vers 2 3}\r\n{ENDF}\r\n");
}

TEST(SRBGF_GridFile, BinaryAsciiBinaryIsByteIdentical) {
    // A binary file as the writer makes it from a tree read from binary (binary strings come back
    // without trailing whitespace, and rings come back closed).
    const std::string binary = Binary(Read(Binary(EveryTagTree())));
    // From here on nothing should change any more. Without the first read, the DESS text would go
    // in with 10 characters and come back with 9, and the byte comparison would fail for that
    // reason alone.
    const SRBGF_SectionTree fromBinary = Read(binary);
    const std::string ascii = Ascii(fromBinary);
    const SRBGF_SectionTree fromAscii = Read(ascii);
    // Holds because the numbers in the tree are printed with enough digits to come back as the
    // same floats.
    EXPECT_EQ(Binary(fromAscii), binary);
    EXPECT_EQ(Ascii(fromAscii), ascii);
    EXPECT_EQ(fromBinary.GetChecksum(), fromAscii.GetChecksum());
    // The AREM's open ring was closed by the reader; a ring of one point is closed already.
    EXPECT_NE(ascii.find("{AREM \"cat\" 2  3 \r\n    (1,2)\r\n    (3,4)\r\n    (1,2) 1 \r\n    (5,6)}"),
              std::string::npos);
    // The escapes side by side: {n} for the newline, a brace pair around each quote and each
    // brace, and two hex digits for the control character.
    EXPECT_NE(ascii.find("{DESL \"line one{n}line {\"}two{\"} {{}braces{}}{01}\"}"), std::string::npos);
    // Each nesting level is indented by four more blanks, and the closing braces follow the last
    // text directly instead of standing on lines of their own.
    EXPECT_NE(ascii.find("    {ZCRD 500 FMSL\r\n        {HEAD 270}}\r\n    {DESS \"School\"}}"),
              std::string::npos)
        << ascii;
    // The last two LINC commands carry no parameters, so their names stand alone, the final one
    // directly before the closing brace.
    EXPECT_NE(ascii.find("\r\n    TR90\r\n    T180}"), std::string::npos);
}

TEST(SRBGF_GridFile, ReadValuesMatchWhatWasWritten) {
    const SRBGF_SectionTree t = Read(Binary(EveryTagTree()));
    std::vector<std::string> tags;
    for (auto it = t.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        tags.push_back(S(it.Value()->GetSectionName()));
    // Stops the test before the indexing below and before the walk to the fourth section if the
    // tree came back too short.
    ASSERT_GE(tags.size(), 6u);
    EXPECT_EQ(tags[1], "SORC");
    EXPECT_EQ(tags[2], "DESS");
    auto it = t.GetPrimarySectionIterator();
    // Three steps from TITL: SORC, DESS, then GRID.
    it.Increment();
    it.Increment();
    it.Increment();
    const auto *grid = dynamic_cast<const SRBGF_Section_GRID *>(it.Value());
    ASSERT_NE(grid, nullptr);
    // Checking both off-diagonal nodes tells a row-by-row reading from a transposed one, which
    // would swap 61.25 and 62.
    EXPECT_EQ(grid->Values(0, 1), 61.25);
    EXPECT_EQ(grid->Values(1, 0), 62);
    ASSERT_EQ(grid->CountChildren(), 1);
    // The static cast does no check of its own. It rests on ExampleTree giving the grid an ATRF as
    // its one child, with the line above confirming the number.
    EXPECT_EQ(static_cast<const SRBGF_Section_ATRF *>(grid->GetFirstChild())->Value, 65);
}

// A section of an unknown tag is kept word for word as long as it is written in the form it came
// from. Written in the other form it cannot be translated, so a WARN that names the keyword takes
// its place.
TEST(SRBGF_GridFile, UnrecognizedSectionsTravelWithinTheirForm) {
    // A binary section of an unknown tag with a nested section inside its body.
    const std::string nested = "DESS" + LE(2) + LE(1) + "x   ";
    // The count of 5 is the word 99 plus the nested DESS of 4 words: tag, count, string length and
    // one padded text word.
    const std::string binary = Header + "ZZZZ" + LE(5) + LE(99) + nested + End;
    const SRBGF_SectionTree fromBinary = Read(binary);
    EXPECT_EQ(Binary(fromBinary), binary);
    EXPECT_NE(Ascii(fromBinary)
                  .find("{WARN \"An SRBGF section with the unrecognized keyword of ZZZZ was read from "
                        "a binary grid file."),
              std::string::npos);
    // The string contains an escaped closing brace. A reader that merely counted braces would
    // reach zero at the second } inside the string and end the section there, so it has to know
    // strings even in a section it does not recognize.
    const std::string ascii = "{TITL Grid Vers 2 3}\r\n{ZZZZ 1 \"a{}}b\" {DESS \"x\"}}\r\n{ENDF}\r\n";
    const SRBGF_SectionTree fromAscii = Read(ascii);
    EXPECT_EQ(Ascii(fromAscii), ascii);
    // The nested DESS stays part of the unknown section's kept text and does not become a child in
    // the tree.
    EXPECT_EQ(fromAscii.GetTITLSection().GetNextSibling()->CountChildren(), 0);
    EXPECT_NE(Binary(fromAscii).find("An SRAGF section with the unrecognized keyword of ZZZZ"),
              std::string::npos);
}

// What the readers accept although the writers would not produce it: free layout, later versions,
// text behind the end tag, and values on the edge of their range.
TEST(SRBGF_GridFile, ReadingRulesOfTheForms) {
    // Layout is free in ASCII; binary strings lose trailing blanks, ASCII strings keep them.
    const SRBGF_SectionTree a = Read(" \r\n\t{ TITL\nGrid Vers 7 1 }{DESS\"  x  \"}{ENDF} anything after");
    EXPECT_EQ(S(static_cast<const SRBGF_Section_DESS *>(a.GetTITLSection().GetNextSibling())->Text), "  x  ");
    // All four characters are stored and counted in the length word; the blank, carriage return
    // and line feed are dropped on reading, leaving one character.
    const SRBGF_SectionTree b = Read(Header + "DESS" + LE(2) + LE(4) + "x \r\n" + End + "trailing");
    EXPECT_EQ(S(static_cast<const SRBGF_Section_DESS *>(b.GetTITLSection().GetNextSibling())->Text), "x");
    // Tag and title words need no blanks between them, and 2.0 is the lowest version that reads.
    // The damage table below refuses 1.9 and 2.-1.
    EXPECT_EQ(ReadError("{TITLGridVers 2 0}{ENDF}"), "");
    // Smallest accepted year and both ends of the zone range. Their neighbours 99, 0 and 61 are
    // refused in the damage table.
    EXPECT_EQ(ReadError("{TITL Grid Vers 2 3}{DATE 1 1 100}{UTMC 60 0 0}{UTMC 1 0 0}{ENDF}"), "");
}

// A table of inputs with one thing wrong in each, and a piece of the message that must come back.
// A new reading rule is best added here together with the nearest value that still reads in
// ReadingRulesOfTheForms.
TEST(SRBGF_GridFile, DamagedFilesGiveTheirMessages) {
    struct Case {
        std::string input;
        // Searched as a substring, so the exception name and the position text around it may vary.
        // An empty message means the input is not expected to give an error.
        std::string message;
    };
    // A good ASCII title, so the cases built on it reach the section under test and do not fail on
    // the version.
    const std::string T = "{TITL Grid Vers 2 3}";
    // Several counts are chosen to wrap in 32-bit arithmetic: 1073741825 words times 4 bytes would
    // become 4, and 536870912 points times 8 bytes would become 0, so both would look as if they
    // fit. A GRID behind a CART is refused for its x or y, one without a CART for its latitude.
    // The spacing 6e8 passes by itself and is refused for its reach, 6e8 x (3 - 1) = 1.2e9.
    const Case cases[] = {
        {"hello", "Error reading SRGF grid file: This is not a valid SRGF file."},
        {"{TITL Grid Vers 1 9}{ENDF}", "SRAGF version 1.9 grid files not supported"},
        {"{TITL Grid Vers 2 -1}{ENDF}", "SRAGF version 2.-1 grid files not supported"},
        {"{TITL Grid Vers 2 3 {DESS \"x\"}}{ENDF}", "The TITL section cannot have any child subsections"},
        {T + "{DATE 1 1 99}{ENDF}", "The YEAR parameter of a DATE SRGF section must be greater than 100."},
        {T + "{UTMC 0 0 0}{ENDF}", "The ZONE parameter of a UTMC SRGF section must be between 1 and 60."},
        {T + "{UTMC 61 0 0}{ENDF}", "The ZONE parameter"},
        {T + "{LINC \"c\" FEET (0,0) 0 1 TL45}{ENDF}", "Illegal LINC section command name 'TL45'."},
        {T + "{GRID \"g\" 1 1 1 1 YARD (0,0) 0 1}{ENDF}", "The UNIT parameter of a GRID SRGF section"},
        {T + "{ZCRD 1 FEET}{ENDF}", "The UNIT parameter of a ZCRD SRGF section"},
        {T + "{ATRT \"t\" 1 \"c\" BOOL 0}{ENDF}", "A COLTYPEi parameter of an ATRT SRGF section"},
        {T + "{DESS \"a{4g}\"}{ENDF}", "A hex digit '0'-'9' or 'A'-'F' was expected"},
        {T + "{DESS \"a{x}\"}{ENDF}", "Illegal character following opening curley bracket { in a string."},
        {T + "{DESS \"a{nx\"}{ENDF}", "A closing curley quote '}' was expected"},
        {T + "{DESS x}{ENDF}", "A opening double quote \", denoting the start of a string, was expected"},
        {T + "{DESS \"a\" 5}{ENDF}", "Either an opening curley brace { or a closing curley brace }"},
        {T + "{ATRI \"a\" 1.5}{ENDF}", "Integer Expected - "},
        {T + "{ATRF \"a\" 1e400}{ENDF}", "Floating point number too large."},
        {T + "{ATRC \"a\" (1 2)}{ENDF}", "A comma ',' was expected"},
        {T + "{ATRC \"a\" (1,2}{ENDF}",
         "A closing parenthesis ), denoting the end of a coordinate, was expected"},
        {T + "{dess \"a\"}{ENDF}", ""},
        {T + "x", "An opening curley brace { was expected at this location in the grid file."},
        {T + "{DESS \"abc", "Unexpected end of file"},
        {T + "{GRID \"g\" -1 1 1 1 FEET (0,0) 0}{ENDF}", "A count of -1 does not fit"},
        {T + "{GRID \"g\" 2000000000 2000000000 1 1 FEET (0,0) 0}{ENDF}", "does not fit"},
        {T + "{DPAL 1000000000 (0,0) 1}{ENDF}", "A count of 1000000000 does not fit"},
        {T + "{ATRT \"t\" 0 2147483647}{ENDF}", "A count of 2147483647 does not fit"},
        {T + "{CART 400 0 0 0 METR 0}{ENDF}",
         "The CART section holds 400 as its reference longitude, which is not a number from -360 to 360."},
        {T + "{CART 0 91 0 0 METR 0}{ENDF}", "holds 91 as its reference latitude"},
        {T + "{CART 0 0 -3e38 0 METR 0}{ENDF}", "as its reference x"},
        {T + "{CART 0 0 0 3e38 METR 0}{ENDF}", "as its reference y"},
        {T + "{CART 0 0 0 0 METR 1e6}{ENDF}", "The CART section holds 1E6 as its rotation"},
        {T + "{CART 0 0 0 0 METR 0}{GRID \"g\" 2 2 -1 1 METR (0,0) 0 1 2 3 4}{ENDF}",
         "The GRID section \"g\" holds -1 as its spacing DI"},
        {T + "{CART 0 0 0 0 METR 0}{GRID \"g\" 2 2 1 0 METR (0,0) 0 1 2 3 4}{ENDF}",
         "holds 0 as its spacing DJ"},
        {T + "{CART 0 0 0 0 METR 0}{GRID \"g\" 2 2 1 1 METR (-3e38,0) 0 1 2 3 4}{ENDF}", "as its origin's x"},
        {T + "{CART 0 0 0 0 METR 0}{GRID \"g\" 2 2 1 1 METR (0,3e38) 0 1 2 3 4}{ENDF}", "as its origin's y"},
        {T + "{CART 0 0 0 0 METR 0}{GRID \"g\" 2 2 1 1 METR (0,0) 3e38 1 2 3 4}{ENDF}", "as its rotation"},
        {T + "{CART 0 0 0 0 METR 0}{GRID \"g\" 3 2 6e8 1 METR (0,0) 0 1 2 3 4 5 6}{ENDF}",
         "as its reach DI x (NI - 1)"},
        {T + "{GRID \"g\" 2 2 1 1 METR (179.75,95) 0 1 2 3 4}{ENDF}", "holds 95 as its origin's latitude"},
        {T + "{GRID \"g\" 2 2 3e7 1 METR (179.75,0) 0 1 2 3 4}{ENDF}", "as its spacing DI"},
        {"{TITL Grid Vers 2 3}\n\n[", "This error occurred at line 3 and column 2 in the file."},
        {Header + "DESS" + LE(2) + LE(-5) + "    " + End, "A string length of -5 does not fit"},
        {Header + "DESS" + LE(2) + LE(2000000000) + "    " + End,
         "A string length of 2000000000 does not fit"},
        {Header + "DESS" + LE(0x40000001) + LE(0) + End,
         "The word count 1073741825 of the DESS section does not fit"},
        {Header + "ZZZZ" + LE(-1) + End, "The word count -1 of the ZZZZ section"},
        {Header + "GRID" + LE(5) + LE(1) + "g   " + LE(-3) + LE(1) + LE(0) + End,
         "Error reading SRBGF Binary grid file: A count of -3"},
        {Header + "PNTM" + LE(3) + LE(0) + LE(536870912) + End, "A count of 536870912 does not fit"},
        {Header + "TITL" + LE(5) + "GridVers" + LE(2) + LE(3) + LE(0) + End,
         "The TITL section cannot have any child subsections"},
    };
    // The checks do not stop the loop, so one run reports every case that disagrees, each with its
    // input.
    for (const Case &k : cases) {
        const std::string error = ReadError(k.input);
        if (k.message.empty())
            EXPECT_EQ(error.find("Error"), std::string::npos) << k.input << " -> " << error;
        else
            EXPECT_NE(error.find(k.message), std::string::npos) << k.input << " -> " << error;
    }
}

// Cuts both files short at many lengths and then overwrites single bytes. A shortened file must be
// refused; a file with a bad byte may still read, for a changed letter in a text is valid input.
TEST(SRBGF_GridFile, EveryTruncationAndByteDamageFailsCleanly) {
    const std::string binary = Binary(EveryTagTree());
    const std::string ascii = Ascii(EveryTagTree());
    for (const std::string *file : {&binary, &ascii}) {
        // Binary is cut at each byte, the longer ASCII text at each seventh. An empty file is
        // included, the complete one is not.
        for (size_t n = 0; n + 1 < file->size(); n += (file == &ascii ? 7 : 1)) {
            const std::string error = ReadError(file->substr(0, n));
            // Cutting inside ENDF's word count (binary) or after its tag (ASCII) still reads: nothing more is
            // needed.
            if (n >= file->size() - (file == &binary ? 4 : 3))
                continue;
            EXPECT_FALSE(error.empty()) << n;
        }
        // The bad bytes are a mixture of values that are negative where char is signed, characters
        // with a meaning in ASCII, and a zero byte. In binary they also strike tags, word counts
        // and string lengths.
        for (size_t at = 0; at < file->size(); at += 3)
            for (char bad : {'\xff', '\x80', '{', '"', '\0'}) {
                // A fresh copy for each byte, so the damages do not add up and a failure can be
                // traced to one position.
                std::string damaged = *file;
                damaged[at] = bad;
                ReadError(damaged); // either reads or raises a KV_Exception, never anything worse
            }
    }
}

// Writing to disk must replace the old file completely, leave nothing else in the directory, and
// give a file that the recognition functions assign to the right form.
TEST(SRBGF_GridFile, FilesAreReplacedWholeAndRecognized) {
    // The process id keeps simultaneous runs apart, and the removal below clears what an
    // interrupted earlier run with the same id may have left.
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("srbgf_gridfile_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = sondrel_test::ProgramPath(dir / "out.grd");
    { std::ofstream(dir / "out.grd") << "old content"; }
    const SRBGF_SectionTree t = EveryTagTree();
    SRGF_WriteToSRGFFormatFile(path.c_str(), t, SRGF_StreamWriter_ASCII);
    // Exactly one entry: the old content was replaced and no helper file stays beside the result.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);
    EXPECT_TRUE(SRBGF_DoesFileContainGridInSRAGFFormat(path.c_str()));
    EXPECT_FALSE(SRBGF_DoesFileContainGridInSRBGFFormat(path.c_str()));
    SRBGF_SectionTree back;
    SRBGF_ReadGridFromFile(path.c_str(), back);
    // Compared with a round trip through memory and not with the original text, because reading
    // closes the open AREM ring.
    EXPECT_EQ(Ascii(back), Ascii(Read(Ascii(t))));

    // A format value that is neither enumerator is expected to give an ASCII file.
    SRGF_WriteToSRGFFormatFile(path.c_str(), t, static_cast<SRGF_StreamWriter_FormatType>(7));
    EXPECT_TRUE(SRBGF_DoesFileContainGridInSRAGFFormat(path.c_str()));
    SRGF_WriteToSRGFFormatFile(path.c_str(), t, SRGF_StreamWriter_Binary);
    EXPECT_TRUE(SRBGF_DoesFileContainGridInSRBGFFormat(path.c_str()));
    EXPECT_TRUE(SRBGF_DoesFileContainGridInAnyFormat(path.c_str()));

    const std::string text = sondrel_test::ProgramPath(dir / "notes.txt");
    { std::ofstream(dir / "notes.txt") << "just some text\n"; }
    // The tree starts with content so that the checksum can show a refused read leaving the
    // caller's tree as it was.
    SRBGF_SectionTree untouched = ExampleTree();
    const KV_UID before = untouched.GetChecksum();
    try {
        SRBGF_ReadGridFromFile(text.c_str(), untouched);
        ADD_FAILURE() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(S(e.GetName()), "Unknown file format");
        EXPECT_NE(S(e.GetDescription()).find("The file format could not be recognized."), std::string::npos);
        EXPECT_NE(S(e.GetDescription()).find("This error occurred while attempting to read file '"),
                  std::string::npos);
    }
    EXPECT_EQ(untouched.GetChecksum(), before);
    { std::ofstream(dir / "empty.grd"); }
    // An existing file of zero bytes belongs to no form, and asking about it gives false without
    // an exception.
    EXPECT_FALSE(SRBGF_DoesFileContainGridInAnyFormat(sondrel_test::ProgramPath(dir / "empty.grd").c_str()));
    // The writer does not create missing directories; the failure has to reach the caller as a
    // KV_Exception.
    EXPECT_THROW(SRGF_WriteToSRGFFormatFile(sondrel_test::ProgramPath(dir / "missing" / "x.grd").c_str(), t,
                                            SRGF_StreamWriter_Binary),
                 KV_Exception);
    std::filesystem::remove_all(dir);
}

// Recognition looks at the start of the stream and is looser than reading for ASCII: a 1.0 title
// is recognized, so that reading can then refuse it by its version and not as an unknown format.
TEST(SRBGF_GridFile, RecognitionOfVersion2) {
    auto binaryTest = [](const std::string &bytes) {
        // The length is passed explicitly since the binary header contains zero bytes.
        KV_SeekableStreamSource s =
            KV_CreateStringStreamSource(KV_String(bytes.data(), static_cast<int32_t>(bytes.size())));
        return SRBGF_IsStreamInSRGFFormat(s);
    };
    const std::string file = Header + End;
    EXPECT_TRUE(binaryTest(file));
    // One byte short of the 32 that a title and an end section take, the least a binary grid file
    // can have.
    EXPECT_FALSE(binaryTest(file.substr(0, 31)));
    EXPECT_FALSE(binaryTest("TITL" + LE(4) + "GridVers" + LE(1) + LE(1) + End));
    EXPECT_FALSE(binaryTest("TITL" + LE(4) + "GridVers" + LE(2) + LE(-1) + End));
    // Leading line breaks and a tab between the title words are allowed, while a lower-case tag or
    // any other character ahead of the brace is not.
    EXPECT_TRUE(binaryTest("\n\n{ TITL Grid\tVers 1 0}"));
    EXPECT_FALSE(binaryTest("{titl Grid Vers 2 3}"));
    EXPECT_FALSE(binaryTest("#{TITL Grid Vers 2 3}"));
    EXPECT_NE(ReadError("{TITL Grid Vers 1 0}{ENDF}").find("SRAGF version 1.0 grid files not supported"),
              std::string::npos);
}

TEST(SRBGF_GridFile, LoadtimeCallbacksRunInOrderAfterGoodReads) {
    // Static because the callbacks are not unregistered here: they run for later reads in the same
    // process too, after this test has returned, and must still find the string. It also lets the
    // lambdas use it without a capture.
    static std::string log;
    SRBGF_RegisterLoadtimeCallback(
        SRBGF_SRGFLoadtimeCallbackType([](const KV_FileName &, SRBGF_SectionTree &) { log += "1"; }));
    SRBGF_RegisterLoadtimeCallback(
        SRBGF_SRGFLoadtimeCallbackType([](const KV_FileName &, SRBGF_SectionTree &) { log += "2"; }));
    // Starts the count after both registrations, so that the log holds what the next read adds and
    // nothing else.
    log.clear();
    Read(Header + End);
    EXPECT_EQ(log, "12");
    // The file breaks off inside a section, so the read fails and neither callback may run; the
    // log stays at its two entries.
    ReadError("{TITL Grid Vers 2 3}{DESS");
    EXPECT_EQ(log, "12");
}

// Whatever the point of failure, the sink's own exception must come out of the write call
// unchanged, including one raised while the last bytes are being finished.
TEST(SRBGF_GridFile, AFailingSinkEndsTheWriteWithItsException) {
    // A sink that stores nothing and counts down its room. The call that goes past the room
    // throws, and so does each later one of a positive size, as the remainder stays negative.
    struct FailingSinkRef : KV_StreamSinkReference {
        explicit FailingSinkRef(size_t room) : Left(static_cast<int64_t>(room)) {}
        int64_t Left;
        void Put(const void *, int32_t count) override {
            Left -= count;
            if (Left < 0)
                throw KV_Exception("Error occurred while writing to file", "disk full");
        }
    };
    for (auto format : {SRGF_StreamWriter_Binary, SRGF_StreamWriter_ASCII}) {
        // The sink fails early, in the middle, and on the very last bytes (the end of the last section
        // and the end tag, written only when the writing ends).
        const size_t size = Write(EveryTagTree(), format).size();
        // 100 bytes fail near the start and size - 1 fails on the last byte, so a writer that lost
        // an error at its final flush would be caught.
        for (const size_t room : {size_t(100), size / 2, size - 1}) {
            KV_StreamSink sink(new FailingSinkRef(room));
            try {
                SRGF_WriteToSRGFFormatStream(sink, EveryTagTree(), format);
                ADD_FAILURE() << "no exception with room for " << room << " of " << size << " bytes";
            } catch (const KV_Exception &e) {
                EXPECT_EQ(S(e.GetDescription()), "disk full");
            }
        }
    }
}

namespace {
// Grid values at the edges of the float range and of the shortest "%.8g" forms.
const float AwkwardValues[] = {
    0.0f,         -0.0f,       1.0f,    -1.5f,         0.1f,           1e-5f,           0.0001f,
    123456789.0f, 99999999.0f, 1e8f,    3.4028235e38f, -3.4028235e38f, 1.17549435e-38f, 1.4e-45f,
    65.4321f,     1.0f / 3.0f, 2.5e-7f, 16777217.0f};

// A tree of one grid of the values given row by row.
SRBGF_SectionTree GridTreeOf(const char *name, int32_t rows, int32_t columns, const float *values) {
    KV_Array2D<double> v(rows, columns);
    // Turns the running index into row and column: with 6 columns, k = 7 becomes (1, 1). Widening
    // float to double is exact, so the tree holds precisely the given values.
    for (int32_t k = 0; k < rows * columns; ++k)
        v(k / columns, k % columns) = values[k];
    SRBGF_SectionTree t;
    t.AddBeforeENDFSection(
        new SRBGF_Section_GRID(name, rows, columns, 1, 1, SRBGF_Section_GRID::Unit_Meters, P(0, 0), 0, v));
    return t;
}

SRBGF_SectionTree AwkwardGridTree() {
    // Rows times columns must equal the length of AwkwardValues, here 18.
    // GridValuesKeepTheirTextAndBits uses the same 18 and 6 in its loop.
    return GridTreeOf("A", 3, 6, AwkwardValues);
}
} // namespace

// The GRID must be the section directly behind TITL, otherwise the cast gives null and there is
// nothing to refer to. The reference points into the tree, so the tree has to be a named object
// that lives as long as it is used.
const SRBGF_Section_GRID &FirstGrid(const SRBGF_SectionTree &t) {
    return *dynamic_cast<const SRBGF_Section_GRID *>(t.GetTITLSection().GetNextSibling());
}

// ASCII prints eight significant digits, which fixes the text, while binary stores the float
// itself, which fixes the bits.
TEST(SRBGF_GridFile, GridValuesKeepTheirTextAndBits) {
    const SRBGF_SectionTree t = AwkwardGridTree();
    const std::string ascii = Write(t, SRGF_StreamWriter_ASCII);
    // The printed number is that of the float and not of the source literal: 1e-5f shows as
    // 9.9999997e-06, 99999999 has already become 1e+08, and 16777217, one above 2 to the 24th, has
    // become 16777216.
    EXPECT_EQ(ascii, "{TITL Grid Vers 2 3}\r\n{GRID \"A\" 3 6 1 1 METR (0,0) 0\r\n"
                     "    0\r\n    -0\r\n    1\r\n    -1.5\r\n    0.1\r\n    9.9999997e-06\r\n"
                     "    9.9999997e-05\r\n    1.2345679e+08\r\n    1e+08\r\n    1e+08\r\n"
                     "    3.4028235e+38\r\n    -3.4028235e+38\r\n    1.1754944e-38\r\n    1.4012985e-45\r\n"
                     "    65.432098\r\n    0.33333334\r\n    2.5e-07\r\n    16777216}\r\n{ENDF}\r\n");
    EXPECT_EQ(Write(Read(ascii), SRGF_StreamWriter_ASCII), ascii);
    // Binary keeps every bit, the sign of zero and the subnormals included.
    const SRBGF_SectionTree fromBinary = Read(Write(t, SRGF_StreamWriter_Binary));
    const SRBGF_Section_GRID &grid = FirstGrid(fromBinary);
    for (int32_t k = 0; k < 18; ++k) {
        // Each value came from a float, so narrowing back loses nothing. The bytes are compared
        // because == would take -0 for 0.
        const float back = static_cast<float>(grid.Values(k / 6, k % 6));
        EXPECT_EQ(std::memcmp(&back, &AwkwardValues[k], 4), 0) << k;
    }
}

// Which spellings of a number a grid node may have, and which message and position a bad one
// gives.
TEST(SRBGF_GridFile, AsciiGridNumberForms) {
    struct Case {
        const char *text;
        float value;
        // Null when the text is expected to read; otherwise a piece of the message, and the value
        // is not used.
        const char *error;
    };
    // Two limits are at work. 3.4028236e38 fits a double but not a float and reads as a missing
    // node, whereas 1e400 exceeds a double and is an error. Values too small, such as 1e-50,
    // become zero and keep their sign. The run of more than a hundred digits is refused for its
    // length, although a double could hold its size.
    const Case cases[] = {
        {"+5", 5, nullptr},
        {"1.", 1, nullptr},
        {".5", 0.5, nullptr},
        {"-.25", -0.25, nullptr},
        {"1E+05", 1e5, nullptr},
        {"00012", 12, nullptr},
        {"1e-50", 0, nullptr},
        {"-1e-50", -0.0, nullptr},
        {"0.1", 0.1f, nullptr},
        // Beyond the largest float once narrowed: an infinite node, read as a missing one.
        {"3.4028236e38", NAN, nullptr},
        {"1e", 0, "Floating Point Number Expected - "},
        {"1..2", 0, "Floating Point Number Expected - "},
        {"--1", 0, "Floating Point Number Expected - "},
        {"+", 0, "Floating Point Number Expected - "},
        {"1e400", 0, "Floating point number too large."},
        {"-1e400", 0, "Floating point number too small."},
        {"x", 0, "A floating point number was expected"},
        {"123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0"
         "1234567890123456789012345678901",
         0, "A floating point number was expected"},
    };
    for (const Case &c : cases) {
        const std::string file =
            std::string("{TITL Grid Vers 2 3}\r\n{GRID \"g\" 1 2 1 1 FEET (0,0) 0\r\n    7\r\n") + "    " +
            c.text + "}\r\n{ENDF}\r\n";
        const std::string error = ReadError(file);
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
            // The position is that of the character after the number.
            EXPECT_NE(error.find("at line 4 and column"), std::string::npos) << c.text << " -> " << error;
            continue;
        }
        ASSERT_EQ(error, "") << c.text;
        const SRBGF_SectionTree t = Read(file);
        const double v = FirstGrid(t).Values(0, 1);
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(v)) << c.text;
        } else {
            // The value expected for 0.1 is 0.1f widened to double, so this also shows that the
            // reader rounds to a float and does not keep the double nearest to the text.
            EXPECT_EQ(v, c.value) << c.text;
            // Needed for -1e-50, since -0 and 0 compare equal in the line above.
            EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
        }
        // The neighbour ahead of the tested number must keep its own node.
        EXPECT_EQ(FirstGrid(t).Values(0, 0), 7);
    }
}

// A model's grid of -inf, +inf or NaN nodes (a probability file of no points gave -inf everywhere)
// is read as missing nodes: no infinity reaches a contour or an export as a level.
// The finite nodes beside them, the largest and smallest floats among them, read as written.
TEST(SRBGF_GridFile, NodesThatAreNoFiniteNumberReadAsMissing) {
    const float inf = std::numeric_limits<float>::infinity();
    // In two rows of three, the nodes that must go missing are (0,0), (0,2) and (1,0). The largest
    // finite floats stand last, where a test with a limit set slightly too low would lose them.
    const float values[6] = {-inf,          61.5f,         inf, std::numeric_limits<float>::quiet_NaN(),
                             3.4028235e38f, -3.4028235e38f};
    const SRBGF_SectionTree t = GridTreeOf("G", 2, 3, values);
    // Both forms: the ASCII writer gives such a node a number beyond the largest float, which its
    // readers take as missing, and reads back what it wrote the same again.
    for (auto format : {SRGF_StreamWriter_Binary, SRGF_StreamWriter_ASCII}) {
        SCOPED_TRACE(format == SRGF_StreamWriter_ASCII ? "ASCII" : "binary");
        const std::string written = Write(t, format);
        if (format == SRGF_StreamWriter_ASCII) {
            // Neither word may appear anywhere in the text, as such a node has to be written as an
            // ordinary number that the reader's grammar accepts.
            EXPECT_EQ(written.find("nan"), std::string::npos);
            EXPECT_EQ(written.find("inf"), std::string::npos);
        }
        const SRBGF_SectionTree back = Read(written);
        const SRBGF_Section_GRID &grid = FirstGrid(back);
        EXPECT_TRUE(std::isnan(grid.Values(0, 0)));
        EXPECT_EQ(grid.Values(0, 1), 61.5);
        EXPECT_TRUE(std::isnan(grid.Values(0, 2)));
        EXPECT_TRUE(std::isnan(grid.Values(1, 0)));
        EXPECT_EQ(grid.Values(1, 1), double(3.4028235e38f));
        EXPECT_EQ(grid.Values(1, 2), double(-3.4028235e38f));
        // Compared as bytes because NaN is unequal to itself. Once read, a missing node must
        // write, read and write again without drifting.
        EXPECT_EQ(Write(back, format), Write(Read(Write(back, format)), format));
    }
}

// The binary rows are widened in blocks of nodes: in rows of every length about a block's, with a
// node that is no finite number at each place in turn (in a block, at its edges, in the row's
// remainder), that node alone reads as missing, and every other node keeps its bits (a negative zero,
// the smallest subnormal, the largest float).
TEST(SRBGF_GridFile, EveryNodeOfABinaryRowIsTestedOnItsOwn) {
    const float inf = std::numeric_limits<float>::infinity();
    const float finite[] = {-0.0f, std::numeric_limits<float>::denorm_min(), 3.4028235e38f, 61.5f, -12.25f};
    const float notFinite[] = {inf, -inf, std::numeric_limits<float>::quiet_NaN()};
    // Lengths around multiples of 8: a row shorter than one block, exact blocks, a block and one
    // node, and two blocks with 1 or 7 nodes left over.
    for (const int32_t columns : {1, 7, 8, 9, 16, 17, 23}) {
        std::vector<float> row(static_cast<size_t>(columns));
        // Repeats the five finite values along the row, so the remainder and the block edges also
        // receive the awkward ones.
        for (int32_t j = 0; j < columns; ++j)
            row[size_t(j)] = finite[size_t(j) % std::size(finite)];
        for (int32_t at = 0; at < columns; ++at) {
            std::vector<float> values = row;
            // Cycles through inf, -inf and NaN with the position; node 4, for example, gets -inf.
            // The copy from row keeps the damage to a single node.
            values[size_t(at)] = notFinite[size_t(at) % std::size(notFinite)];
            const SRBGF_SectionTree back =
                Read(Write(GridTreeOf("G", 1, columns, values.data()), SRGF_StreamWriter_Binary));
            const SRBGF_Section_GRID &grid = FirstGrid(back);
            for (int32_t j = 0; j < columns; ++j) {
                const double v = grid.Values(0, j);
                if (j == at) {
                    EXPECT_TRUE(std::isnan(v)) << columns << " columns, node " << j;
                    continue;
                }
                // Widened to double to match what the tree holds, then compared by bytes so that a
                // lost sign of zero is noticed.
                const double expected = values[size_t(j)];
                EXPECT_EQ(std::memcmp(&v, &expected, sizeof v), 0)
                    << columns << " columns, node " << j << ": " << v << " for " << expected;
            }
        }
    }
}

TEST(SRBGF_GridFile, LargeGridsReadTheSameInBothForms) {
    // Large enough that numbers straddle the reader's blocks; the values span many magnitudes.
    const int32_t ni = 211, nj = 307;
    // 211 x 307 gives 64777 nodes, and the exponents run from -30 to 30, so the printed numbers
    // vary in length and fall differently against a block's edge.
    KV_Array2D<double> v(ni, nj);
    for (int32_t i = 0; i < ni; ++i)
        for (int32_t j = 0; j < nj; ++j)
            v(i, j) = std::ldexp(std::sin(i * 0.37 + j * 0.011), (i * nj + j) % 61 - 30);
    SRBGF_SectionTree t;
    t.AddBeforeENDFSection(
        new SRBGF_Section_GRID("L", ni, nj, 2, 3, SRBGF_Section_GRID::Unit_Feet, P(1, 2), 0, v));
    const std::string ascii = Write(t, SRGF_StreamWriter_ASCII);
    const SRBGF_SectionTree fromAscii = Read(ascii);
    const SRBGF_SectionTree fromBinary = Read(Write(t, SRGF_StreamWriter_Binary));
    EXPECT_EQ(Write(fromAscii, SRGF_StreamWriter_ASCII), ascii);
    int32_t differ = 0;
    for (int32_t i = 0; i < ni; ++i)
        for (int32_t j = 0; j < nj; ++j) {
            // The binary value is the double rounded once to a float, with no further loss
            // allowed.
            EXPECT_EQ(FirstGrid(fromBinary).Values(i, j), static_cast<float>(v(i, j)));
            // Eight digits do not always carry a float's last bit; the ASCII value is the nearest float
            // to the printed number.
            const double a = FirstGrid(fromAscii).Values(i, j), b = FirstGrid(fromBinary).Values(i, j);
            // The factor is just above 2 to the power -23, the largest relative step between
            // neighbouring floats, so the ASCII value may be off by one step at most.
            EXPECT_LE(std::fabs(a - b), std::fabs(b) * 1.2e-7) << i << " " << j;
            differ += a != b;
        }
    // Fewer than a tenth of the nodes may differ at all; many more would point to a wrong
    // conversion and not to the eighth digit.
    EXPECT_LT(differ, ni * nj / 10);

    // A damaged number far into the file names its own line and the column after it.
    std::string damaged = ascii;
    const size_t line = 2 + 40000; // the GRID header is line 2, value k on line 3 + k
    size_t at = 0;
    for (size_t k = 1; k < line; ++k)
        at = damaged.find('\n', at) + 1;
    const size_t numberStart = damaged.find_first_not_of(' ', at);
    // Replaces the number alone and keeps the blanks and the line end, so the line count stays
    // true. The blanks fill columns 1 to 4, 1e stands in 5 and 6 and the carriage return in 7; the
    // reported position is 8.
    damaged.replace(numberStart, damaged.find('\r', numberStart) - numberStart, "1e");
    // The blank after the 8 keeps a column such as 80 from matching.
    EXPECT_NE(ReadError(damaged).find("at line " + std::to_string(line) + " and column 8 "),
              std::string::npos)
        << ReadError(damaged);
}

namespace {
// FNV-1a of a file's bytes.
uint64_t Fingerprint(const std::string &bytes) {
    uint64_t hash = 1469598103934665603ULL;
    for (const char c : bytes) {
        // The cast matters for bytes from 0x80 up: a signed char would be extended with ones and
        // change the upper bits of the hash. The multiplication wraps modulo 2 to the 64th, as the
        // hash is defined.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string FileBytes(const std::string &path) {
    // Binary mode and the stream buffer iterators give the bytes as they are, without translated
    // line ends or skipped blanks. A file that cannot be opened gives an empty string, which then
    // fails the size check.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

// A grid file of every tag with a grid of 613 x 433 values (more than one output block in both forms;
// negative, tiny, huge and integral values), written to disk: its bytes are those the writer gave
// when these fingerprints were recorded, and the same as written to memory.
TEST(SRBGF_GridFile, WrittenFilesKeepTheirBytes) {
    // 265429 nodes, which take 1061716 of the 1063148 bytes of the binary file.
    const int32_t ni = 613, nj = 433;
    KV_Array2D<double> v(ni, nj);
    for (int32_t i = 0; i < ni; ++i)
        for (int32_t j = 0; j < nj; ++j)
            v(i, j) = (i + j) % 97 == 0 ? std::round(i - j * 0.5)
                                        : std::ldexp(std::sin(i * 0.29 - j * 0.013), (i * 7 + j) % 41 - 20);
    // The fingerprints cover this whole tree, so any change to ExampleTree or EveryTagTree changes
    // both sizes or hashes even if the writers stay as they are.
    SRBGF_SectionTree t = EveryTagTree();
    t.AddBeforeENDFSection(new SRBGF_Section_GRID("Large", ni, nj, 25, 30, SRBGF_Section_GRID::Unit_Meters,
                                                  P(-5e5, 4.2e6), 12.5, v));
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("srbgf_golden_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const struct {
        SRGF_StreamWriter_FormatType format;
        size_t size;
        uint64_t fingerprint;
    } cases[] = {{SRGF_StreamWriter_Binary, 1063148, 0xed49a1f9d4b0d24fULL},
                 {SRGF_StreamWriter_ASCII, 4492432, 0xfca464cb5aae291bULL}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format == SRGF_StreamWriter_Binary ? "binary" : "ascii");
        // Both forms go to the same file name, so the second write also has to replace the first,
        // longer or shorter, without remains.
        SRGF_WriteToSRGFFormatFile(sondrel_test::ProgramPath(dir / "golden.grd").c_str(), t, c.format);
        const std::string bytes = FileBytes((dir / "golden.grd").string());
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(Fingerprint(bytes), c.fingerprint);
        // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of content.
        EXPECT_TRUE(bytes == Write(t, c.format));
    }
    std::filesystem::remove_all(dir);
}

// A LINC turn is drawn as an arc of its radius: a radius below 0 stopped the drawing on an
// assertion, and a turn of 1e30 degrees ran for a minute before failing. Each is refused at its
// command; a turn of a few circles still reads.
TEST(SRBGF_GridFile, LINCTurnsThatCannotBeDrawnAreRefused) {
    const std::string T = "{TITL Grid Vers 2 3}";
    // Covers both signs of the limits: radii of -1 and -0.5, and angles of 1e30 and -3601, one
    // degree past the end. The last case must read: 720 degrees is within 3600, and the 1e30 of
    // DALA is not taken as a turn angle.
    const std::pair<std::string, std::string> cases[] = {
        {T + "{LINC \"c\" FEET (0,0) 0 1 DARR 90 -1}{ENDF}",
         "The LINC section command 'DARR' holds the turn radius -1, which it cannot take"},
        {T + "{LINC \"c\" FEET (0,0) 0 1 MARA 90 -0.5}{ENDF}", "holds the turn radius -0.5"},
        {T + "{LINC \"c\" FEET (0,0) 0 1 DARR 1e30 100}{ENDF}",
         "The LINC section command 'DARR' holds the turn angle 1E30, which it cannot take: a turn must be a "
         "finite number of degrees from -3600 to 3600."},
        {T + "{LINC \"c\" METR (0,0) 0 1 MARR -3601 100}{ENDF}", "holds the turn angle -3601"},
        {T + "{LINC \"c\" FEET (0,0) 0 2 DARR 720 100 DALA 1e30 10}{ENDF}", ""},
    };
    for (const auto &[input, message] : cases) {
        const std::string error = ReadError(input);
        // Here an empty message asks for an entirely empty error, which is stricter than in
        // DamagedFilesGiveTheirMessages.
        if (message.empty())
            EXPECT_EQ(error, "") << input;
        else
            EXPECT_NE(error.find(message), std::string::npos) << input << "\n" << error;
    }
}

// The body catalogue swept over a text grid of one node a line: each node spoilt, emptied, made
// blanks holding a tab, given a tab, split, doubled, left out, given a digit, a second point or a
// sign, and each count one under and one over its nodes. Each damaged file is refused naming the
// file and the line, or read as it holds the grid; never with its values in other nodes.
TEST(SRBGF_GridFile, EachNodeOrCountOfATextGridDamagedIsRefusedAtItsLineOrReadAsWritten) {
    SRBGF_SectionTree tree;
    // Stands ahead of the grid, so its GRID line cannot be the first line of the text; the check
    // on CountLine uses that.
    tree.AddBeforeENDFSection(srbgf_test::MetricCART());
    tree.AddBeforeENDFSection(
        srbgf_test::Grid("G", 3, 4, 100, P(0, 0), srbgf_test::Values(3, 4, 10.25, 1.5)));
    srbgf_test::TextGridLayout layout;
    layout.Lines = sondrel_test::LinesOf(Ascii(tree));
    // Finds the header by its text, not by a fixed number, so a CART that takes more lines does no
    // harm. If there were no GRID line, CountLine would be expected to stay 0, and the assertion
    // below stops the test.
    for (std::size_t k = 0; k < layout.Lines.size(); ++k)
        if (layout.Lines[k].rfind("{GRID", 0) == 0)
            layout.CountLine = k;
    ASSERT_GT(layout.CountLine, 0u);
    layout.FirstNode = layout.CountLine + 1;
    // 3 x 4 nodes, one on each line, so the last is 11 lines after the first. The closing brace on
    // that line confirms the layout before anything is damaged.
    layout.LastNode = layout.FirstNode + 11;
    ASSERT_NE(layout.Lines[layout.LastNode].find('}'), std::string::npos) << Ascii(tree);
    // Positions of the two counts among the blank-separated words of the header: {GRID is word 0,
    // the name word 1, the rows word 2 and the columns word 3.
    layout.CountWords[0] = 2;
    layout.CountWords[1] = 3;
    // Read from a file as the programs read it, so that the refusal names the file.
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("srbgf_text_body_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // A blank and an apostrophe in the name show that the refusal quotes it unharmed.
    const std::filesystem::path file = dir / "damaged grid's copy.grd";
    const std::vector<std::string> wrong =
        srbgf_test::SweepTextGridBody(layout, "damaged grid's copy.grd", [&file](const std::string &text) {
            // The temporary stream is closed at the end of this statement, so the whole text is on
            // disk before the read below opens the file. A read that fails leaves the lambda by
            // its exception, which the sweep has to judge.
            std::ofstream(file, std::ios::binary) << text;
            SRBGF_SectionTree read;
            SRBGF_ReadGridFromFile(sondrel_test::ProgramPath(file).c_str(), read);
            return srbgf_test::GridValues(read);
        });
    // Each entry describes one damage that was neither refused properly nor read as written, so
    // the printed list names all of them at once.
    EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong);
    std::filesystem::remove_all(dir);
}

// A binary grid whose counts disagree with its body: each count one under and one over its nodes,
// the section's length as written. Refused, never read with its values in other nodes.
TEST(SRBGF_GridFile, ABinaryGridWhoseCountsDisagreeWithItsBodyIsRefused) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(srbgf_test::MetricCART());
    tree.AddBeforeENDFSection(
        srbgf_test::Grid("G", 3, 4, 100, P(0, 0), srbgf_test::Values(3, 4, 10.25, 1.5)));
    const std::string binary = Binary(tree);
    const size_t grid = binary.find("GRID");
    ASSERT_NE(grid, std::string::npos);
    // The row and column counts are neighbouring words, so the pair 3, 4 is searched for from the
    // GRID tag on; the bytes of the TITL and CART sections ahead cannot match by chance.
    const size_t counts = binary.find(LE(3) + LE(4), grid);
    ASSERT_NE(counts, std::string::npos);
    for (const srbgf_test::GridCountDamage &damage : srbgf_test::GridCountDamages()) {
        std::string damaged = binary;
        // Count 0 means the rows and any other the columns. With rows one over, 4 x 4 = 16 nodes
        // are claimed where the body holds 12; with rows one under, 8 are claimed and 4 words are
        // left over, which must be refused as well.
        const int32_t value = (damage.Count == 0 ? 3 : 4) + damage.By;
        // Overwrites one four-byte word in place, so the file's size and the section's word count
        // remain as they were.
        damaged.replace(counts + 4 * size_t(damage.Count), 4, LE(value));
        const std::string error = ReadError(damaged);
        EXPECT_NE(error.find("Error"), std::string::npos) << damage.Name << " -> " << error;
    }
}
