#include "SRBGFIOL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {
struct Sink {
    std::string Bytes;
    int FailWrites = 0;
    bool Closed = false;
};
int SinkWrite(void *h, const void *data, int32_t n) {
    auto *s = static_cast<Sink *>(h);
    if (s->FailWrites) {
        --s->FailWrites;
        return 1;
    }
    s->Bytes.append(static_cast<const char *>(data), n);
    return 0;
}
int SinkClose(void *h) {
    static_cast<Sink *>(h)->Closed = true;
    return 0;
}

SRBGF_COORDINATE C(float x, float y) {
    return SRBGF_COORDINATE{x, y};
}

// The short file of the format description: a description, a grid with an attribute below it, a line
// and a table.
std::string WriteExample(bool ascii) {
    Sink sink;
    SRBGF_HOUTPUTCONTEXT c = SRBGF_CreateOutputContext2(&sink, SinkClose, SinkWrite, ascii ? 1 : 0);
    SRBGF_PutDESSSection(c, "Test grid\n");
    SRBGF_PutGRIDSection(c, "G1", 2, 2, 100, 100, SRBGF_GRID_UNIT_FEET, C(0, 0), 0);
    for (float v : {60.5f, 61.25f, 62.0f, 63.0f})
        SRBGF_GRID_PutGridPoint(c, v);
    SRBGF_BeginOptionalSubsections(c);
    SRBGF_PutATRFSection(c, "Threshold", 65);
    SRBGF_EndOptionalSubsections(c);
    SRBGF_PutLINSSection(c, "Road");
    SRBGF_LINS_PutPoint(c, C(1, 2));
    SRBGF_LINS_PutPoint(c, C(3.5f, 4.25f));
    SRBGF_LINS_PointsDone(c);
    SRBGF_PutATRTSection(c, "T");
    SRBGF_ATRT_AddColumn(c, "Name", SRBGF_ATRT_COLTYPE_STRN);
    SRBGF_ATRT_AddColumn(c, "N", SRBGF_ATRT_COLTYPE_INTG);
    SRBGF_ATRT_ColumnsDone(c);
    SRBGF_ATRT_PutString(c, "a");
    SRBGF_ATRT_PutInteger(c, 1);
    SRBGF_ATRT_RowDone(c);
    SRBGF_ATRT_PutString(c, "b");
    SRBGF_ATRT_PutInteger(c, 2);
    SRBGF_ATRT_RowDone(c);
    SRBGF_ATRT_TableDone(c);
    EXPECT_EQ(SRBGF_WasError(c), 0);
    SRBGF_EndWritingOutputFile(c);
    EXPECT_TRUE(sink.Closed);
    return sink.Bytes;
}

std::string LE(int32_t v) {
    return std::string(reinterpret_cast<const char *>(&v), 4);
}
std::string F(float v) {
    return std::string(reinterpret_cast<const char *>(&v), 4);
}
} // namespace

TEST(SRBGFIOL, AsciiExampleHasTheDocumentedLayout) {
    const std::string expected = "{TITL Grid Vers 2 3}\r\n"
                                 "{DESS \"Test grid{n}\"}\r\n"
                                 "{GRID \"G1\" 2 2 100 100 FEET (0,0) 0\r\n"
                                 "    60.5\r\n"
                                 "    61.25\r\n"
                                 "    62\r\n"
                                 "    63\r\n"
                                 "    {ATRF \"Threshold\" 65}}\r\n"
                                 "{LINS \"Road\" 2 \r\n"
                                 "    (1,2)\r\n"
                                 "    (3.5,4.25)}\r\n"
                                 "{ATRT \"T\" 2  \"Name\" STRN \"N\" INTG 2 \r\n"
                                 "    \"a\" 1\r\n"
                                 "    \"b\" 2\r\n"
                                 "}\r\n"
                                 "{ENDF}\r\n";
    EXPECT_EQ(WriteExample(true), expected);
}

TEST(SRBGFIOL, BinaryExampleHasTheDocumentedWordCounts) {
    const std::string b = WriteExample(false);
    std::string expected = "TITL" + LE(4) + "GridVers" + LE(2) + LE(3);
    expected += "DESS" + LE(4) + LE(10) + "Test grid\n  ";
    expected +=
        "GRID" + LE(21) + LE(2) + "G1  " + LE(2) + LE(2) + F(100) + F(100) + "FEET" + F(0) + F(0) + F(0);
    expected += F(60.5f) + F(61.25f) + F(62) + F(63);
    expected += "ATRF" + LE(5) + LE(9) + "Threshold   " + F(65);
    expected += "LINS" + LE(7) + LE(4) + "Road" + LE(2) + F(1) + F(2) + F(3.5f) + F(4.25f);
    expected += "ATRT" + LE(16) + LE(1) + "T   " + LE(2) + LE(4) + "NameSTRN" + LE(1) + "N   INTG" + LE(2) +
                LE(1) + "a   " + LE(1) + LE(1) + "b   " + LE(2);
    expected += "ENDF" + LE(0);
    EXPECT_EQ(b, expected);
}

TEST(SRBGFIOL, EmptyFile) {
    EXPECT_EQ(WriteExample(false).substr(0, 24), "TITL" + LE(4) + "GridVers" + LE(2) + LE(3));
    for (bool ascii : {false, true}) {
        Sink sink;
        SRBGF_EndWritingOutputFile(SRBGF_CreateOutputContext2(&sink, SinkClose, SinkWrite, ascii));
        EXPECT_EQ(sink.Bytes, ascii ? std::string("{TITL Grid Vers 2 3}\r\n{ENDF}\r\n")
                                    : "TITL" + LE(4) + "GridVers" + LE(2) + LE(3) + "ENDF" + LE(0));
    }
}

TEST(SRBGFIOL, MultiPartListsPutCountsBehindTheElementBefore) {
    for (bool ascii : {true, false}) {
        Sink sink;
        SRBGF_HOUTPUTCONTEXT c = SRBGF_CreateOutputContext2(&sink, SinkClose, SinkWrite, ascii);
        SRBGF_PutAREMSection(c, "cat");
        SRBGF_AREM_BeginPoints(c);
        SRBGF_AREM_PutPoint(c, C(1, 2));
        SRBGF_AREM_PutPoint(c, C(3, 4));
        SRBGF_AREM_PointsDone(c);
        SRBGF_AREM_BeginPoints(c);
        SRBGF_AREM_PutPoint(c, C(5, 6));
        SRBGF_AREM_PointsDone(c);
        SRBGF_AREM_ClosedPolygonsDone(c);
        SRBGF_PutDAPYSection(c);
        SRBGF_DAPY_ClosedPolygonsDone(c);
        SRBGF_PutARESSection(c, "");
        SRBGF_ARES_PointsDone(c);
        SRBGF_EndWritingOutputFile(c);
        const std::string body = sink.Bytes.substr(ascii ? 22 : 24);
        if (ascii)
            EXPECT_EQ(body, "{AREM \"cat\" 2  2 \r\n    (1,2)\r\n    (3,4) 1 \r\n    (5,6)}\r\n{DAPY 0 }\r\n"
                            "{ARES \"\" 0 }\r\n{ENDF}\r\n");
        else
            EXPECT_EQ(body, "AREM" + LE(11) + LE(3) + "cat " + LE(2) + LE(2) + F(1) + F(2) + F(3) + F(4) +
                                LE(1) + F(5) + F(6) + "DAPY" + LE(1) + LE(0) + "ARES" + LE(2) + LE(0) +
                                LE(0) + "ENDF" + LE(0));
    }
}

TEST(SRBGFIOL, StringsArePaddedAndEscaped) {
    struct Case {
        const char *text;
        std::string binary;
        std::string ascii;
    };
    const Case cases[] = {
        {"", LE(0), "\"\""},
        {"abcde", LE(5) + "abcde   ", "\"abcde\""},
        {"abcdefgh", LE(8) + "abcdefgh", "\"abcdefgh\""},
        {"abcdefghi", LE(9) + "abcdefghi   ", "\"abcdefghi\""},
        {"a\r\n\"{}\x1b\x7f\xe9", "", "\"a{r}{n}{\"}{{}{}}{1B}{7F}\xe9\""},
    };
    for (const Case &k : cases)
        for (bool ascii : {false, true}) {
            Sink sink;
            SRBGF_HOUTPUTCONTEXT c = SRBGF_CreateOutputContext2(&sink, SinkClose, SinkWrite, ascii);
            SRBGF_PutStandardSectionProlog(c, "WARN");
            SRBGF_PutString(c, k.text);
            SRBGF_EndWritingOutputFile(c);
            if (ascii) {
                EXPECT_EQ(sink.Bytes.substr(22), "{WARN " + k.ascii + "}\r\n{ENDF}\r\n") << k.text;
            } else if (!k.binary.empty()) {
                EXPECT_EQ(sink.Bytes.substr(24, 8 + k.binary.size()),
                          "WARN" + LE(static_cast<int32_t>(k.binary.size() / 4)) + k.binary)
                    << k.text;
            }
        }
}

TEST(SRBGFIOL, NumbersInAscii) {
    Sink sink;
    SRBGF_HOUTPUTCONTEXT c = SRBGF_CreateOutputContext2(&sink, SinkClose, SinkWrite, 1);
    SRBGF_PutGTSHSection(c, 100.0f, 0.5f);
    SRBGF_PutATRCSection(c, "p", C(123456.789f, -1.0f / 3));
    SRBGF_PutATRISection(c, "i", -2147483647 - 1);
    SRBGF_PutZCRDSection(c, 1.0f / 3, SRBGF_ZCRD_UNIT_MMSL);
    SRBGF_EndWritingOutputFile(c);
    EXPECT_EQ(sink.Bytes.substr(22), "{GTSH 100 0.5}\r\n{ATRC \"p\" (123456.7891,-0.3333333433)}\r\n"
                                     "{ATRI \"i\" -2147483648}\r\n{ZCRD 0.33333334 MMSL}\r\n{ENDF}\r\n");
}

TEST(SRBGFIOL, LongSectionBodiesSpanNodes) {
    // 1022 floats and the count make 4092 bytes: more than one node, still one section.
    for (int32_t n : {1021, 1022, 5000}) {
        Sink sink;
        SRBGF_HOUTPUTCONTEXT c = SRBGF_CreateOutputContext(&sink, SinkClose, SinkWrite);
        SRBGF_PutDPALSection(c);
        for (int32_t k = 0; k < n; ++k)
            SRBGF_DPAL_PutDataPoint(c, C(static_cast<float>(k), 0), static_cast<float>(k));
        SRBGF_DPAL_DataPointsDone(c);
        SRBGF_EndWritingOutputFile(c);
        const std::string &b = sink.Bytes;
        ASSERT_EQ(b.size(), 24u + 8 + 4 + 12u * n + 8);
        EXPECT_EQ(b.substr(24, 12), "DPAL" + LE(1 + 3 * n) + LE(n));
        EXPECT_EQ(b.substr(36 + 12 * (n - 1), 12),
                  F(static_cast<float>(n - 1)) + F(0) + F(static_cast<float>(n - 1)));
    }
}

TEST(SRBGFIOL, OptionalSubsectionsWithoutChildrenWriteNothing) {
    Sink sink;
    SRBGF_HOUTPUTCONTEXT c = SRBGF_CreateOutputContext(&sink, SinkClose, SinkWrite);
    SRBGF_PutSORCSection(c, "Model");
    SRBGF_BeginOptionalSubsections(c);
    SRBGF_EndOptionalSubsections(c);
    SRBGF_EndWritingOutputFile(c);
    EXPECT_EQ(sink.Bytes.substr(24), "SORC" + LE(3) + LE(5) + "Model   " + "ENDF" + LE(0));
}

TEST(SRBGFIOL, FailedWritesSetTheFlagUntilReset) {
    Sink sink;
    sink.FailWrites = 1;
    SRBGF_HOUTPUTCONTEXT c = SRBGF_CreateOutputContext(&sink, SinkClose, SinkWrite);
    EXPECT_EQ(SRBGF_WasError(c), 1);
    SRBGF_PutSORCSection(c, "x");
    EXPECT_EQ(SRBGF_WasError(c), 1);
    SRBGF_ResetErrorFlag(c);
    EXPECT_EQ(SRBGF_WasError(c), 0);
    SRBGF_EndWritingOutputFile(c);
}

TEST(SRBGFIOL, BrokenCallOrderStopsTheOutput) {
    Sink sink;
    SRBGF_HOUTPUTCONTEXT c = SRBGF_CreateOutputContext(&sink, SinkClose, SinkWrite);
    SRBGF_PutSORCSection(c, "x");
    SRBGF_PopOutputStreamBuffer(c);
    SRBGF_PopOutputStreamBuffer(c); // nothing is open any more
    const size_t written = sink.Bytes.size();
    EXPECT_EQ(SRBGF_WasError(c), 1);
    SRBGF_PutWARNSection(c, "more");
    SRBGF_PutZCRDSection(c, 1, static_cast<SRBGF_ZCRD_UNIT_ENUM>(9));
    SRBGF_EndWritingOutputFile(c);
    EXPECT_EQ(sink.Bytes.size(), written);
    EXPECT_TRUE(sink.Closed);
}

TEST(SRBGFIOL, ASectionPastThirtyTwoBitsIsAnErrorNotAWrappedLength) {
    Sink sink;
    SRBGF_HOUTPUTCONTEXT c = SRBGF_CreateOutputContext(&sink, SinkClose, SinkWrite);
    SRBGF_PutSORCSection(c, "x");
    const size_t written = sink.Bytes.size();
    // Refused before a byte is read: the length alone would carry the section past 2^31 bytes.
    const char few[8] = {};
    SRBGF_PutToTopOutputStreamBuffer(c, few, INT32_MAX - 4);
    EXPECT_EQ(SRBGF_WasError(c), 1);
    SRBGF_PutWARNSection(c, "more");
    SRBGF_EndWritingOutputFile(c);
    EXPECT_EQ(sink.Bytes.size(), written) << "nothing follows the refused section";
    EXPECT_TRUE(sink.Closed);

    // Held grid values are refused by their count alone, before any of them would be read.
    Sink held;
    c = SRBGF_CreateOutputContext(&held, SinkClose, SinkWrite);
    SRBGF_PutGRIDSection(c, "G", 1, 1, 1, 1, SRBGF_GRID_UNIT_METR, C(0, 0), 0);
    const double one[1] = {1};
    SRBGF_GRID_PutHeldGridPoints(c, one, 1);
    SRBGF_GRID_PutHeldGridPoints(c, one + 1, INT32_MAX / 4);
    EXPECT_EQ(SRBGF_WasError(c), 1);
    SRBGF_EndWritingOutputFile(c);
    EXPECT_EQ(held.Bytes.size(), 28u) << "nothing follows the header and the refused section's tag";
}

TEST(SRBGFIOL, UnopenableFileGivesNoContext) {
    EXPECT_EQ(SRBGF_CreateOutputContextAttachedToFile("/nonexistent-folder/x.grd"), nullptr);
}

namespace {
// A grid section of n values put one by one, as one row of floats, or held as rows of doubles
// (narrowed to the same floats), with a subsection so that the values are not the section's last
// bytes; at a depth the grid is a subsection of as many descriptions, each inside the one before,
// so that its buffer goes into its parent's before the output and its ASCII lines are indented
// further. The sink records the size of every write.
enum class PutAs { SinglePoints, FloatRow, HeldRows };
struct GridWrite {
    std::string Bytes;
    std::vector<int32_t> Writes;
};
int RecordingWrite(void *h, const void *data, int32_t n) {
    auto *g = static_cast<GridWrite *>(h);
    g->Bytes.append(static_cast<const char *>(data), n);
    g->Writes.push_back(n);
    return 0;
}
GridWrite WriteGrid(bool ascii, int32_t n, PutAs putAs, int depth = 0, int32_t heldRow = 1000) {
    GridWrite out;
    std::vector<double> doubles(static_cast<size_t>(n));
    std::vector<float> values(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        doubles[static_cast<size_t>(k)] = std::ldexp(k % 7 - 3.3, k % 41 - 20);
        values[static_cast<size_t>(k)] = static_cast<float>(doubles[static_cast<size_t>(k)]);
    }
    // Held rows: rows of heldRow values that follow each other, and a last part from a copy
    // elsewhere (what follows the rows is not that part); all of them stay in place until the end
    // of writing.
    const int32_t split = n - n % heldRow;
    const std::vector<double> tail(doubles.begin() + split, doubles.end());
    std::fill(doubles.begin() + split, doubles.end(), 12345.0);
    SRBGF_HOUTPUTCONTEXT c = SRBGF_CreateOutputContext2(
        &out, [](void *) { return 0; }, RecordingWrite, ascii);
    for (int d = 0; d < depth; ++d) {
        SRBGF_PutDESSSection(c, "holder");
        SRBGF_BeginOptionalSubsections(c);
    }
    SRBGF_PutGRIDSection(c, "G", 1, n, 1, 1, SRBGF_GRID_UNIT_METR, C(0, 0), 0);
    switch (putAs) {
    case PutAs::SinglePoints:
        for (float v : values)
            SRBGF_GRID_PutGridPoint(c, v);
        break;
    case PutAs::FloatRow:
        SRBGF_GRID_PutGridPoints(c, values.data(), n);
        break;
    case PutAs::HeldRows:
        for (int32_t k = 0; k < split; k += heldRow)
            SRBGF_GRID_PutHeldGridPoints(c, doubles.data() + k, heldRow);
        SRBGF_GRID_PutHeldGridPoints(c, tail.data(), n - split);
        SRBGF_GRID_PutHeldGridPoints(c, tail.data(), 0);
        break;
    }
    SRBGF_BeginOptionalSubsections(c);
    SRBGF_PutATRFSection(c, "a", 1);
    SRBGF_EndOptionalSubsections(c);
    for (int d = 0; d < depth; ++d)
        SRBGF_EndOptionalSubsections(c);
    EXPECT_EQ(SRBGF_WasError(c), 0);
    SRBGF_EndWritingOutputFile(c);
    return out;
}
} // namespace

TEST(SRBGFIOL, GridRowsWriteTheBytesOfSinglePoints) {
    // Counts around a node, past the ASCII batch and past one output block, at the top level and
    // inside parent sections (line starts of 6, 10 and 26 characters in ASCII).
    for (const bool ascii : {false, true})
        for (const int depth : {0, 1, 5})
            for (const int32_t n : {0, 1, 1021, 1022, 5000, 300000}) {
                SCOPED_TRACE(testing::Message()
                             << (ascii ? "ASCII " : "binary ") << n << " at depth " << depth);
                const GridWrite single = WriteGrid(ascii, n, PutAs::SinglePoints, depth);
                EXPECT_TRUE(WriteGrid(ascii, n, PutAs::FloatRow, depth).Bytes == single.Bytes);
                // Held rows on both sides of the 1024 values narrowed at a time, and longer than
                // two of those batches.
                for (const int32_t row : {1000, 1023, 1024, 1025, 3000})
                    EXPECT_TRUE(WriteGrid(ascii, n, PutAs::HeldRows, depth, row).Bytes == single.Bytes)
                        << "held rows of " << row;
            }
    // Held values leave in full blocks of one MiB, narrowed as they go.
    const GridWrite held = WriteGrid(false, 300000, PutAs::HeldRows);
    EXPECT_EQ(*std::max_element(held.Writes.begin(), held.Writes.end()), 1 << 20);
    // A closed section of 1.2 MB leaves in two large writes, not one per node.
    const GridWrite big = WriteGrid(false, 300000, PutAs::FloatRow);
    int32_t large = 0;
    for (int32_t w : big.Writes)
        large += w > 4088;
    EXPECT_EQ(large, 2);
    // The blocks are whole nodes of a section's buffer, up to one MiB.
    const int32_t largest = *std::max_element(big.Writes.begin(), big.Writes.end());
    EXPECT_EQ(largest, 256 * 4088);
}
