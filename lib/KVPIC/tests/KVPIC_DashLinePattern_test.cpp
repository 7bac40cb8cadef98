/*
 * Pins down how a dash pattern is built, compared, applied to a line and stored. Patterns come
 * from the stock list or from PatternOf, then go through Apply, the binary stream, the hasher or a
 * registry folder, and the outcome is held against literal values. Railroads are the special
 * family: they compare, hash and stream without their lengths, though a registry folder keeps
 * them. Cycles that make no headway along a line are tried when built directly, read from a stream
 * and read from a folder, because cutting a line with them has to end.
 */
#include "KVPIC_DashLinePattern.h"

#include "KVPICTestSupport.h"

#include "KV_Exception.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Stock = KVPIC_DashLinePattern::StockDashPatternType;

// The pen flag is set before the lengths go in, because the dotted flag depends on both and is not
// updated by a later change of the pen. Setting the pen last would leave PatternOf({2, 0.3},
// false) without dotted segments.
KVPIC_DashLinePattern PatternOf(std::initializer_list<double> lengths, bool firstPenDown = true) {
    KVPIC_DashLinePattern p;
    p.SetFirstSegmentIsPenDown(firstPenDown);
    p.BeginAddingSegments();
    for (double l : lengths)
        p.AddSegment(l);
    p.FinishAddingSegments();
    return p;
}

// Copies the lengths out in stored order, so that they can be compared exactly with a literal
// vector. A solid pattern gives the single length 9.9e99.
std::vector<double> LengthsOf(const KVPIC_DashLinePattern &p) {
    std::vector<double> out;
    for (KV_ReadOnlyIterator<double> it = p.GetSegmentLengths(); it.IsValid(); it.Increment())
        out.push_back(it.Value());
    return out;
}

// Points are compared within 1e-9, since cut positions are sums of doubles. The ASSERT lines keep
// the loops from indexing past the shorter list, but they return only from this helper, so the
// calling test goes on with its next case.
void ExpectSegmentsNear(const std::vector<PointList> &got, const std::vector<PointList> &want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t s = 0; s < want.size(); ++s) {
        ASSERT_EQ(got[s].size(), want[s].size()) << "segment " << s;
        for (size_t i = 0; i < want[s].size(); ++i) {
            EXPECT_NEAR(got[s][i].x, want[s][i].x, 1e-9) << "segment " << s << " point " << i;
            EXPECT_NEAR(got[s][i].y, want[s][i].y, 1e-9) << "segment " << s << " point " << i;
        }
    }
}

// Lengths alternate between pen down and pen up. With the pen down first, Dot is a 0.2 stroke and
// a 1.8 gap, and DotDash a cycle of 0.2 + 1.9 + 4 + 1.9 = 8 with two strokes. The 0.2 strokes are
// what sets the dotted flag.
TEST(DashLinePatternStock, LengthsAndFlags) {
    struct Case {
        Stock stock;
        std::vector<double> lengths;
        bool dotted;
        bool solid;
    };
    const Case cases[] = {
        {KVPIC_DashLinePattern::StockDashPattern_Solid, {9.9e99}, false, true},
        {KVPIC_DashLinePattern::StockDashPattern_Dash2, {2, 2}, false, false},
        {KVPIC_DashLinePattern::StockDashPattern_Dash3, {3, 3}, false, false},
        {KVPIC_DashLinePattern::StockDashPattern_Dash4, {4, 4}, false, false},
        {KVPIC_DashLinePattern::StockDashPattern_Dash8, {8, 8}, false, false},
        {KVPIC_DashLinePattern::StockDashPattern_Dot, {0.2, 1.8}, true, false},
        {KVPIC_DashLinePattern::StockDashPattern_DotDash, {0.2, 1.9, 4, 1.9}, true, false},
    };
    for (const Case &c : cases) {
        const KVPIC_DashLinePattern p(c.stock);
        // The lengths are compared for exact equality, so even a tiny change to a stock value
        // fails here.
        EXPECT_EQ(LengthsOf(p), c.lengths) << c.stock;
        EXPECT_EQ(p.ContainsDottedSegments(), c.dotted) << c.stock;
        EXPECT_EQ(p.IsSolid(), c.solid) << c.stock;
        EXPECT_FALSE(p.IsRailroad());
    }
}

// The cast makes a value outside the stock patterns listed above. ScopedAssertAction turns the
// failed assertion into a KV_Exception, so it has to be in place before the constructor runs.
TEST(DashLinePatternStock, UnknownStockIsAFailedAssertion) {
    ScopedAssertAction throwOnAssert;
    EXPECT_THROW(KVPIC_DashLinePattern(static_cast<Stock>(7)), KV_Exception);
}

TEST(DashLinePattern, DottedFlagFollowsThePenOfEachLength) {
    // A short length only counts while the pen is down.
    EXPECT_FALSE(PatternOf({2, 0.3}).ContainsDottedSegments());
    // With the pen up first, 2 is the gap and 0.3 the stroke, so the same lengths now count as
    // dotted.
    EXPECT_TRUE(PatternOf({2, 0.3}, false).ContainsDottedSegments());
    // 0.58 is drawn but already too long for a dot, while 0.3 above is short enough, so the limit
    // is above 0.3 and no higher than 0.58.
    EXPECT_FALSE(PatternOf({0.58, 1}).ContainsDottedSegments());
    // The flag is not recomputed when the pen flag changes later.
    KVPIC_DashLinePattern p = PatternOf({2, 0.3});
    p.SetFirstSegmentIsPenDown(false);
    EXPECT_FALSE(p.ContainsDottedSegments());
}

TEST(DashLinePattern, CopiesShareUntilChanged) {
    KVPIC_DashLinePattern a(KVPIC_DashLinePattern::StockDashPattern_Dash4);
    // If b shares a's data after the copy, the change below must first give b its own; otherwise
    // a's pen flag would flip as well.
    KVPIC_DashLinePattern b = a;
    b.SetFirstSegmentIsPenDown(false);
    EXPECT_TRUE(a.GetFirstSegmentIsPenDown());
    EXPECT_NE(a, b);
    b = a;
    EXPECT_EQ(a, b);
}

TEST(DashLinePattern, Equality) {
    const KVPIC_DashLinePattern dash4(KVPIC_DashLinePattern::StockDashPattern_Dash4);
    EXPECT_EQ(dash4, PatternOf({4, 4}));
    EXPECT_NE(dash4, PatternOf({4, 4}, false));
    EXPECT_NE(dash4, PatternOf({4, 4, 4}));
    // Lengths are compared without a tolerance: a difference of 0.000001 is enough to make two
    // patterns unequal.
    EXPECT_NE(dash4, PatternOf({4, 4.000001}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal to itself, so a pattern holding one is unequal even to the very same object.
    // A shortcut that takes shared data for equal would break this.
    const KVPIC_DashLinePattern withNaN = PatternOf({4, nan});
    EXPECT_NE(withNaN, withNaN);
    // Railroads compare by family alone.
    KVPIC_DashLinePattern railA = PatternOf({1, 2});
    railA.SetRailroad();
    // railA has the lengths 1 and 2 and railB the single solid length, yet they are equal. The
    // last check is the reverse: the same lengths do not make two patterns equal when their
    // families differ.
    KVPIC_DashLinePattern railB(KVPIC_DashLinePattern::StockDashPattern_Solid);
    railB.SetRailroad();
    EXPECT_EQ(railA, railB);
    EXPECT_NE(railA, PatternOf({1, 2}));
}

TEST(DashLinePatternApply, OrdinaryPatterns) {
    struct Case {
        const char *what;
        KVPIC_DashLinePattern pattern;
        std::vector<PointList> line;
        std::vector<PointList> pieces;
    };
    const std::vector<PointList> ten = {{{0, 0}, {10, 0}}};
    // In the odd case, 1, 2, 3 act as a cycle of 1 + 3 = 4 drawn and 2 skipped, which gives 0 to
    // 4, 6 to 10 and 12 to 13. On the line with a corner, a 5 mm stroke goes 3 along x and 2 up y,
    // and the corner (3, 0) stays in the piece as a point. A boundary that falls on a vertex adds
    // no empty piece.
    const Case cases[] = {
        {"stock 3 on 10 mm",
         KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dash4),
         ten,
         {{{0, 0}, {4, 0}}, {{8, 0}, {10, 0}}}},
        {"first length skipped", PatternOf({4, 4}, false), ten, {{{4, 0}, {8, 0}}}},
        {"odd count folds the last length into the first",
         PatternOf({1, 2, 3}),
         {{{0, 0}, {13, 0}}},
         {{{0, 0}, {4, 0}}, {{6, 0}, {10, 0}}, {{12, 0}, {13, 0}}}},
        {"piece across a vertex",
         PatternOf({5, 1}),
         {{{0, 0}, {3, 0}, {3, 4}}},
         {{{0, 0}, {3, 0}, {3, 2}}, {{3, 3}, {3, 4}}}},
        {"boundary exactly at a vertex",
         PatternOf({4, 4}),
         {{{0, 0}, {4, 0}, {10, 0}}},
         {{{0, 0}, {4, 0}}, {{8, 0}, {10, 0}}}},
        {"each part starts the cycle afresh",
         PatternOf({3, 1}),
         {{{0, 0}, {5, 0}}, {{0, 1}, {2, 1}}},
         {{{0, 0}, {3, 0}}, {{4, 0}, {5, 0}}, {{0, 1}, {2, 1}}}},
        {"single-point parts draw nothing",
         PatternOf({3, 1}),
         {{{0, 0}}, {{0, 1}, {2, 1}}},
         {{{0, 1}, {2, 1}}}},
        {"solid draws the line", KVPIC_DashLinePattern(), ten, ten},
        {"a lone skipped length draws nothing", PatternOf({5}, false), ten, {}},
    };
    for (const Case &c : cases) {
        // The comparison helper reports failures at its own lines, so the trace is what names the
        // case.
        SCOPED_TRACE(c.what);
        ExpectSegmentsNear(SegmentsOf(c.pattern.Apply(LineOf(c.line))), c.pieces);
    }
}

TEST(DashLinePatternApply, CyclesThatDoNotAdvanceEnd) {
    // Lengths that never move along the line (or hardly: 1e-300 mm a cycle) would cut it forever;
    // such a pattern draws the line whole (pen down first) or not at all.
    ScopedAssertAction throwOnAssert;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<PointList> line = {{{0, 0}, {10, 0}}};
    // {2, -2} sums to zero and {-1, -2} runs backwards, while NaN and minus infinity give no
    // finite sum. The 1e-300 pair is positive, but adding it to a position such as 4 leaves the
    // double unchanged.
    for (const KVPIC_DashLinePattern &p :
         {PatternOf({0, 0}), PatternOf({-1, -2}), PatternOf({2, -2}), PatternOf({nan, 1}),
          PatternOf({-inf, 1}), PatternOf({1e-300, 1e-300})}) {
        // The predicate and Apply have to agree: where it is false, the line comes back in one
        // piece, because these patterns start with the pen down.
        EXPECT_FALSE(p.HasAdvancingCycle());
        ExpectSegmentsNear(SegmentsOf(p.Apply(LineOf(line))), line);
    }
    EXPECT_TRUE(SegmentsOf(PatternOf({0, 0}, false).Apply(LineOf(line))).empty());
    // Zero lengths inside an advancing cycle are ordinary, and so is a micrometre.
    EXPECT_TRUE(PatternOf({0, 2}).HasAdvancingCycle());
    // 0.0005 + 0.0005 = 0.001 mm is the shortest cycle tried here that still counts as advancing.
    EXPECT_TRUE(PatternOf({0.0005, 0.0005}).HasAdvancingCycle());
}

// The centre of each tie (the middle of its first two points) and its half length.
std::vector<KVCG_Point> TieCentres(const KVCG_Line &result, size_t lineParts) {
    std::vector<KVCG_Point> centres;
    const std::vector<PointList> segments = SegmentsOf(result);
    for (size_t s = lineParts; s < segments.size(); ++s) {
        // EXPECT is used because gtest's ASSERT macros return without a value and do not compile
        // in a function that returns a vector.
        EXPECT_EQ(segments[s].size(), 3u);
        const KVCG_Point a = segments[s][0], b = segments[s][1];
        EXPECT_NEAR(KV_Distance(a, b) / 2, 0.7501, 1e-9);
        centres.push_back(KVCG_Point((a.x + b.x) / 2, (a.y + b.y) / 2));
    }
    return centres;
}

TEST(DashLinePatternApply, RailroadTies) {
    KVPIC_DashLinePattern rail;
    rail.SetRailroad();
    struct Case {
        const char *what;
        std::vector<PointList> line;
        std::vector<KVCG_Point> ties;
    };
    // Ties stand 3.5001 apart, counted from the start of each part. On 10 mm they fall at 0,
    // 3.5001 and 7.0002; the next, at 10.5003, is past the end. Round a corner the distance
    // carries on: 3.5001 less the 2 mm of the first leg leaves 1.5001 on the second. Two equal
    // points have no direction that a tie could stand across.
    const Case cases[] = {
        {"straight line of 10", {{{0, 0}, {10, 0}}}, {{0, 0}, {3.5001, 0}, {7.0002, 0}}},
        {"ties carry across vertices", {{{0, 0}, {2, 0}, {2, 2}}}, {{0, 0}, {2, 1.5001}}},
        {"steep line", {{{0, 0}, {0, -4}}}, {{0, 0}, {0, -3.5001}}},
        {"each part starts with a tie", {{{0, 0}, {1, 0}}, {{5, 5}, {5, 6}}}, {{0, 0}, {5, 5}}},
        {"repeated points carry no tie", {{{0, 0}, {0, 0}, {1, 0}}}, {{0, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const KVCG_Line result = rail.Apply(LineOf(c.line));
        const std::vector<PointList> segments = SegmentsOf(result);
        // Guards the indexing below, which needs at least one segment for each part of the line.
        ASSERT_GE(segments.size(), c.line.size());
        // The parts are compared exactly and not within a tolerance, as a railroad passes the line
        // through uncut.
        for (size_t s = 0; s < c.line.size(); ++s)
            EXPECT_EQ(segments[s], c.line[s]) << "the line itself comes first";
        const std::vector<KVCG_Point> ties = TieCentres(result, c.line.size());
        ASSERT_EQ(ties.size(), c.ties.size());
        for (size_t i = 0; i < ties.size(); ++i) {
            EXPECT_NEAR(ties[i].x, c.ties[i].x, 1e-9);
            EXPECT_NEAR(ties[i].y, c.ties[i].y, 1e-9);
        }
    }
}

TEST(DashLinePatternApply, RailroadTiesStandAcrossTheLine) {
    KVPIC_DashLinePattern rail;
    rail.SetRailroad();
    // The line is 5 long, so a third tie at 7.0002 no longer fits.
    const std::vector<PointList> segments = SegmentsOf(rail.Apply(LineOf({{{0, 0}, {3, 4}}})));
    ASSERT_EQ(segments.size(), 3u) << "the line and ties at 0 and 3.5001 of its 5 mm";
    for (size_t s = 1; s < segments.size(); ++s) {
        const KVCG_Point tie = segments[s][0] - segments[s][1];
        // (3, 4) is the direction of the line, and a dot product of zero means that the tie is at
        // right angles to it.
        EXPECT_NEAR(tie.x * 3 + tie.y * 4, 0, 1e-9);
    }
}

TEST(DashLinePatternBinary, RoundTrip) {
    KVPIC_DashLinePattern rail = PatternOf({1, 2});
    rail.SetRailroad();
    for (const KVPIC_DashLinePattern &p :
         {KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_DotDash), PatternOf({3, 1, 2}, false),
          rail, KVPIC_DashLinePattern()}) {
        const KV_String bytes = BytesWritten([&](KV_BinaryStreamFormatter &f) { f << p; });
        // The target starts out as a different pattern, so lengths left over from before the read
        // would show up in the comparison.
        KVPIC_DashLinePattern back(KVPIC_DashLinePattern::StockDashPattern_Dash8);
        KV_BinaryStreamParser parser = ParserOver(bytes);
        parser >> back;
        // Equality alone says little about a railroad, since it looks at the family only; the pen
        // flag is therefore checked separately.
        EXPECT_EQ(back, p);
        EXPECT_EQ(back.IsRailroad(), p.IsRailroad());
        EXPECT_EQ(back.GetFirstSegmentIsPenDown(), p.GetFirstSegmentIsPenDown());
        // The dotted flag is not part of the stream, so reading has to work it out again from the
        // pen flag and the lengths.
        EXPECT_EQ(back.ContainsDottedSegments(), p.ContainsDottedSegments());
    }
}

TEST(DashLinePatternBinary, Layout) {
    const KV_String bytes = BytesWritten([](KV_BinaryStreamFormatter &f) {
        f << KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dot);
    });
    // The layout is a bool for the pen, a 32-bit count and the lengths as doubles. Both sides go
    // through the same kind of formatter, which keeps byte order out of the comparison.
    const KV_String want =
        BytesWritten([](KV_BinaryStreamFormatter &f) { f << true << int32_t(2) << 0.2 << 1.8; });
    EXPECT_EQ(bytes, want);
    KVPIC_DashLinePattern rail;
    rail.SetRailroad();
    rail.SetFirstSegmentIsPenDown(false);
    // A railroad writes -1 where the count would be and no lengths after it, but the pen flag
    // still goes first.
    EXPECT_EQ(BytesWritten([&](KV_BinaryStreamFormatter &f) { f << rail; }),
              BytesWritten([](KV_BinaryStreamFormatter &f) { f << false << int32_t(-1); }));
}

TEST(DashLinePatternBinary, DamagedStreamsRaiseStreamErrors) {
    ScopedAssertAction throwOnAssert;
    struct Case {
        const char *what;
        KV_String bytes;
    };
    // -1 marks a railroad, so -2 is the nearest negative count without a meaning, and 0 is refused
    // too. The count of 2147483647 is followed by one double only: the reader has to end with the
    // stream error and not with a failure to hold that many lengths.
    const Case cases[] = {
        {"count 0", BytesWritten([](KV_BinaryStreamFormatter &f) { f << true << int32_t(0); })},
        {"count -2", BytesWritten([](KV_BinaryStreamFormatter &f) { f << true << int32_t(-2); })},
        {"count beyond the data",
         BytesWritten([](KV_BinaryStreamFormatter &f) { f << true << int32_t(0x7fffffff) << 1.0; })},
        {"no count", BytesWritten([](KV_BinaryStreamFormatter &f) { f << true; })},
    };
    for (const Case &c : cases) {
        KVPIC_DashLinePattern p(KVPIC_DashLinePattern::StockDashPattern_Dash2);
        KV_BinaryStreamParser parser = ParserOver(c.bytes);
        // The try block is written out because the name and text of the exception matter here, and
        // EXPECT_THROW would check only its type.
        try {
            parser >> p;
            ADD_FAILURE() << c.what << ": no error";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), "Error reading binary stream") << c.what;
            // The text is spelt right, whichever reader below raised it.
            EXPECT_EQ(Str(e.GetDescription()).find("occured"), std::string::npos) << Str(e.GetDescription());
        }
        // A failed read must leave the target as it was, so lengths taken in before the error may
        // not reach it.
        EXPECT_EQ(p, KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dash2))
            << c.what << ": unchanged";
    }
}

TEST(DashLinePatternBinary, LengthsThatDoNotAdvanceReadAsSolid) {
    ScopedAssertAction throwOnAssert;
    // Pen up and two lengths of 0 are well formed as a stream, so reading them raises no error
    // although the cycle has no length.
    const KV_String bytes =
        BytesWritten([](KV_BinaryStreamFormatter &f) { f << false << int32_t(2) << 0.0 << 0.0; });
    KVPIC_DashLinePattern p(KVPIC_DashLinePattern::StockDashPattern_Dash2);
    KV_BinaryStreamParser parser = ParserOver(bytes);
    parser >> p;
    // The solid pattern's single length replaces the zeros while the pen stays up. Applied to a
    // line, this draws nothing, just as the zero lengths would have.
    EXPECT_EQ(LengthsOf(p), std::vector<double>{9.9e99});
    EXPECT_FALSE(p.GetFirstSegmentIsPenDown());
}

TEST(DashLinePatternHash, Bytes) {
    // A fresh hasher for each call keeps the two sides independent, so the expected side spells
    // out exactly what is fed and in which order.
    auto hashOf = [](const std::function<void(KV_Hasher &)> &feed) {
        KV_Hasher h;
        feed(h);
        return h.GetHash();
    };
    const KVPIC_DashLinePattern dot(KVPIC_DashLinePattern::StockDashPattern_Dot);
    // Unlike the stream, the hash takes no count, only the pen flag and the lengths.
    EXPECT_EQ(hashOf([&](KV_Hasher &h) { h << dot; }), hashOf([](KV_Hasher &h) { h << true << 0.2 << 1.8; }));
    KVPIC_DashLinePattern rail = dot;
    rail.SetRailroad();
    // A railroad feeds one fixed number and nothing of its lengths, so railroads that compare
    // equal also hash alike.
    EXPECT_EQ(hashOf([&](KV_Hasher &h) { h << rail; }),
              hashOf([](KV_Hasher &h) { h << int32_t(312145092); }));
    const KVPIC_RegDashLinePattern item(dot);
    EXPECT_EQ(hashOf([&](KV_Hasher &h) { item.Hash(h); }),
              hashOf([&](KV_Hasher &h) { h << int32_t(24) << dot; }));
}

TEST(DashLinePatternRegistry, RoundTrip) {
    KVPIC_DashLinePattern rail = PatternOf({1, 2});
    rail.SetRailroad();
    for (const KVPIC_DashLinePattern &p :
         {KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_DotDash), PatternOf({3, 1, 2}, false),
          rail}) {
        KV_RegistryFolder root;
        KVPIC_SetDashLinePattern(&root, "Pattern", p);
        // Through the binary registry stream as well.
        KV_RegistryFolder copy;
        copy.ReadFromString(root.WriteToString());
        for (const KV_RegistryFolder *folder : {&root, &copy}) {
            const KVPIC_DashLinePattern back =
                KVPIC_GetDashLinePattern(folder, "Pattern", KVPIC_DashLinePattern());
            EXPECT_EQ(back, p);
            EXPECT_EQ(back.IsRailroad(), p.IsRailroad());
            // A registry folder keeps the lengths even for a railroad, which the binary stream
            // does not. They are compared on their own because equality would not notice their
            // loss.
            EXPECT_EQ(LengthsOf(back), LengthsOf(p));
            EXPECT_EQ(back.GetFirstSegmentIsPenDown(), p.GetFirstSegmentIsPenDown());
        }
    }
}

TEST(DashLinePatternRegistry, StoredItems) {
    KV_RegistryFolder root;
    KVPIC_SetDashLinePattern(&root, "P", KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dot));
    const KV_RegistryFolder *sub = root.GetFolderIfExists("P");
    ASSERT_NE(sub, nullptr);
    // The fallbacks -5 and false differ from the expected values, so a missing item cannot pass
    // for a stored one. Code 0 stands for an ordinary pattern and 1 for a railroad.
    EXPECT_EQ(KV_GetInt32(sub, "FamilyCode", -5), 0);
    EXPECT_TRUE(KV_GetBool(sub, "FirstSegmentIsPenDown", false));
    KV_Vector<double> lengths;
    ASSERT_TRUE(KV_GetSequence(sub, "SegmentLengths", KV_GetDouble, 0.0, lengths));
    ASSERT_EQ(lengths.GetNumElements(), 2);
    EXPECT_EQ(lengths[0], 0.2);
    EXPECT_EQ(lengths[1], 1.8);
}

TEST(DashLinePatternRegistry, MissingFolderGivesTheDefault) {
    KV_RegistryFolder root;
    // Dash8 differs from a default-built pattern, which is solid, so the check shows that the
    // argument itself comes back.
    const KVPIC_DashLinePattern fallback(KVPIC_DashLinePattern::StockDashPattern_Dash8);
    EXPECT_EQ(KVPIC_GetDashLinePattern(&root, "P", fallback), fallback);
}

TEST(DashLinePatternRegistry, DamagedFoldersReadAsSolidKeepingPenAndFamily) {
    ScopedAssertAction throwOnAssert;
    struct Case {
        const char *what;
        std::function<void(KV_RegistryFolder *)> fill;
        bool penDown;
        bool railroad;
    };
    auto lengths = [](std::vector<double> values) {
        // The values are captured by copy because this inner function runs later, when the outer
        // call and its parameter are gone.
        return [values](KV_RegistryFolder *sub) {
            KV_Vector<double> v;
            for (double x : values)
                v.Append(x);
            KV_SetSequence(sub, "SegmentLengths", KV_SetDouble, KV_ReadOnlyIterator<double>(v.GetIterator()));
        };
    };
    // An absent pen flag reads as down and an absent family code as ordinary. {3, -5} sums to -2,
    // and the sequence of strings has the right name but the wrong kind; both are treated as if
    // there were no usable lengths.
    const Case cases[] = {
        {"no lengths", [](KV_RegistryFolder *sub) { KV_SetBool(sub, "FirstSegmentIsPenDown", false); }, false,
         false},
        {"empty lengths",
         [&](KV_RegistryFolder *sub) {
             lengths({})(sub);
             KV_SetBool(sub, "FirstSegmentIsPenDown", false);
             KV_SetInt32(sub, "FamilyCode", 1);
         },
         false, true},
        {"all zero", lengths({0, 0, 0}), true, false},
        {"negative", lengths({3, -5}), true, false},
        {"not a number", lengths({std::nan(""), 2}), true, false},
        {"too short to advance", lengths({1e-300, 1e-300}), true, false},
        {"lengths of another kind",
         [](KV_RegistryFolder *sub) {
             KV_Vector<KV_String> v;
             v.Append("x");
             KV_SetSequence(sub, "SegmentLengths", KV_SetString,
                            KV_ReadOnlyIterator<KV_String>(v.GetIterator()));
         },
         true, false},
    };
    for (const Case &c : cases) {
        KV_RegistryFolder root;
        c.fill(root.GetFolder("P"));
        const KVPIC_DashLinePattern p = KVPIC_GetDashLinePattern(&root, "P", KVPIC_DashLinePattern());
        // The fallback passed in is solid too, so it is the pen and family checks of the first two
        // cases that show the folder was really read.
        EXPECT_EQ(LengthsOf(p), std::vector<double>{9.9e99}) << c.what;
        EXPECT_EQ(p.GetFirstSegmentIsPenDown(), c.penDown) << c.what;
        EXPECT_EQ(p.IsRailroad(), c.railroad) << c.what;
        // Whatever was stored, applying it ends.
        p.Apply(LineOf({{{0, 0}, {100, 0}}}));
    }
}

TEST(DashLinePatternRegistry, OlderItemConvertsItselfWhenLoaded) {
    // A folder stream with the pattern item of class 24 under "P", as older stores hold it.
    const KV_String stream = BytesWritten([](KV_BinaryStreamFormatter &f) {
        // The folder is written as its class id, 1 for its single item and the item's name. The
        // item follows: its class number 24, then the pattern in its usual layout, here pen up
        // with the lengths 4 and 2.
        f << int32_t(KV_RegistryFolder::ClassId) << int32_t(1) << KV_String("P");
        f << int32_t(24) << false << int32_t(2) << 4.0 << 2.0;
    });
    KV_RegistryFolder root;
    KV_BinaryStreamParser parser = ParserOver(stream);
    KV_LoadRegistryFolderFromBinaryStream(parser, root);
    ASSERT_TRUE(root.IsFolder("P")) << "the item was replaced by the sub-folder form";
    const KVPIC_DashLinePattern p = KVPIC_GetDashLinePattern(&root, "P", KVPIC_DashLinePattern());
    EXPECT_EQ(p, PatternOf({4, 2}, false));

    // Read directly, before any conversion, the getter finds the item itself.
    KV_RegistryFolder holder;
    holder.AddNewItem("Q", new KVPIC_RegDashLinePattern(PatternOf({1, 1})));
    EXPECT_EQ(KVPIC_GetDashLinePattern(&holder, "Q", KVPIC_DashLinePattern()), PatternOf({1, 1}));
    // The item writes its class number ahead of the pattern, the same form as inside the folder
    // stream above.
    EXPECT_EQ(BytesWritten([&](KV_BinaryStreamFormatter &f) { holder.FindItem("Q")->Write(f); }),
              BytesWritten(
                  [](KV_BinaryStreamFormatter &f) { f << int32_t(24) << true << int32_t(2) << 1.0 << 1.0; }));
}

} // namespace
