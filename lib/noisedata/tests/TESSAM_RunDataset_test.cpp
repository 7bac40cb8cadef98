/*
 * Checks run datasets as values: what a new one holds, how copies share a body until one changes,
 * and how checksums and comparisons respond to the fields. The tests mostly copy one dataset and
 * then change one thing, so that an inequality can come only from that change. That matters
 * because the run-file time is taken from the clock and takes part in comparison.
 */
#include "TESSAM_RunDataset.h"

#include "NoiseDataTestSupport.h"

#include <cmath>

namespace {

using namespace noisedata::test;
using TESSAM::AlternativePointOfInterest;
using TESSAM::RunDataset;
using TESSAM::Subgrid;

class RunDatasetTest : public NoiseDataTest {};

TEST_F(RunDatasetTest, Defaults) {
    // The default run-file time is the moment of construction, so it can only be bracketed between
    // two clock readings.
    const KV_PointInTime before = KV_PointInTime::GetCurrentLocal();
    const RunDataset rd;
    EXPECT_TRUE(rd.GetComputePOI());
    EXPECT_TRUE(rd.GetComputeGrid());
    EXPECT_TRUE(rd.GetUseTopography());
    EXPECT_EQ(S(rd.GetNoiseMetric()), "DNL");
    EXPECT_EQ(rd.GetGridArea(), KV_Rectangle<double>(0, 0, 0, 0));
    EXPECT_EQ(rd.GetGridSpacing(), KV_Point<double>(0, 0));
    EXPECT_EQ(rd.GetGridDeclination(), 0);
    EXPECT_TRUE(rd.GetSubgrids().IsEmpty());
    EXPECT_TRUE(rd.GetAlternativePointsOfInterest().IsEmpty());
    EXPECT_TRUE(rd.GetOPXFilename().IsEmpty());
    EXPECT_TRUE(rd.GetFullOPXFilename().IsNull());
    EXPECT_GE(rd.GetRunFileTime(), before);
    EXPECT_LE(rd.GetRunFileTime(), KV_PointInTime::GetCurrentLocal());
    const Subgrid g;
    EXPECT_EQ(g.OriginInParent, KV_Point<int32_t>(0, 0));
    EXPECT_EQ(g.NumPoints, KV_Point<int32_t>(3, 3));
}

TEST_F(RunDatasetTest, CopiesSeparateOnTheFirstChange) {
    RunDataset a;
    a.SetOPXFilename("a.opx");
    RunDataset b = a;
    EXPECT_EQ(&a.GetSubgrids(), &b.GetSubgrids()) << "a copy shares the body";
    b.SetOPXFilename("b.opx");
    b.AddToSubgrids(Subgrid());
    EXPECT_EQ(S(a.GetOPXFilename()), "a.opx");
    EXPECT_TRUE(a.GetSubgrids().IsEmpty());
    EXPECT_NE(&a.GetSubgrids(), &b.GetSubgrids());
    RunDataset c = a;
    // Here a and c share one body, so both assignments hand an object the body it already holds.
    // The name must survive, which it would not if the body were released before being taken
    // again.
    c = c;
    a = c;
    EXPECT_EQ(S(a.GetOPXFilename()), "a.opx");
}

TEST_F(RunDatasetTest, ChecksumFollowsEveryField) {
    RunDataset a;
    const KV_UID first = a.GetChecksum();
    a.SetGridDeclination(-2);
    EXPECT_NE(a.GetChecksum(), first);
    a.SetGridDeclination(0);
    EXPECT_EQ(a.GetChecksum(), first) << "the same values give the same checksum";
    a.SetGridDeclination(0);
    EXPECT_EQ(a.GetChecksum(), first);

    RunDataset b = a;
    KV_PointInTime later = a.GetRunFileTime();
    later += KV_ElapsedTime::SecondsToElapsedTime(1);
    b.SetRunFileTime(later);
    EXPECT_NE(a, b) << "run-file times count";

    // Adjacent texts cannot trade characters.
    RunDataset c = a, d = a;
    // Both pairs run together as "abc", so they differ only if the checksum marks where each text
    // ends. The full names below do the same with "/x/y/z".
    c.SetOPXFilename("ab");
    c.SetLOGFilename("c");
    d.SetOPXFilename("a");
    d.SetLOGFilename("bc");
    EXPECT_NE(c, d);
    RunDataset e = a, f = a;
    e.SetFullOPXFilename("/x");
    e.SetFullLOGFilename("/y/z");
    f.SetFullOPXFilename("/x/y");
    f.SetFullLOGFilename("/z");
    EXPECT_NE(e, f);
}

TEST_F(RunDatasetTest, ShortAndFullNamesAreIndependent) {
    RunDataset rd;
    rd.SetGridFilename("g.grd");
    EXPECT_TRUE(rd.GetFullGridFilename().IsNull());
    rd.SetFullGridFilename("/cases/g.grd");
    EXPECT_EQ(S(rd.GetGridFilename()), "g.grd");
}

TEST_F(RunDatasetTest, PointsAndSubgridsCompareFieldByField) {
    AlternativePointOfInterest p;
    p.ID = "P1";
    AlternativePointOfInterest q = p;
    EXPECT_EQ(p, q);
    q.Z = 5;
    EXPECT_NE(p, q);
    // NaN is unequal to itself, so p differs even from p; a comparison by address or by raw bytes
    // would miss this.
    p.X = std::nan("");
    EXPECT_NE(p, p);
    RunDataset a, b = a;
    a.AddToAlternativePointsOfInterest(p);
    b.AddToAlternativePointsOfInterest(q);
    EXPECT_NE(a, b);

    Subgrid g, h;
    h.NumPoints.y = 4;
    EXPECT_NE(g, h);
    RunDataset c, d = c;
    c.AddToSubgrids(g);
    d.AddToSubgrids(h);
    EXPECT_NE(c, d);
    d.ClearSubgrids();
    // After clearing and refilling, d equals c again: contents count, not the changes that led to
    // them.
    d.AddToSubgrids(g);
    EXPECT_EQ(c, d);
}

} // namespace
