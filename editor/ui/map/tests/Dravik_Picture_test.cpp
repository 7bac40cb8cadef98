/*
 * Checks which chunks a map picture draws, in what order, and which area it shows. Most tests
 * empty the current case, add chunks to it, list their ids or type ids with priorities in picture
 * options, and read the outcome back from a picture. The picture looks chunks up in the
 * process-wide current case, so chunks must be added there and may vanish after the options are
 * set. Areas come back in storage coordinates, longitude and latitude in degrees, and most are
 * turned into plane coordinates in metres before they are compared.
 */
#include "DravikTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_Picture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// Makes the current case a fresh one for the test.
struct FreshCurrentCase {
    // Copy replaces the contents of the current case, not the object, so a reference from Case()
    // stays good for the whole test. Pointers to chunks that were in the case before must not be
    // used afterwards.
    FreshCurrentCase() {
        Dravik_Case fresh;
        Dravik_GetCurrentCase()->Copy(fresh);
    }
    // Emptying the case here too keeps one test's chunks from reaching the next, even when a
    // failed ASSERT leaves the test early.
    ~FreshCurrentCase() {
        Dravik_Case fresh;
        Dravik_GetCurrentCase()->Copy(fresh);
    }
    Dravik_Case &Case() { return *Dravik_GetCurrentCase(); }
};

// The names of the chunks whose UIDs a list holds, in its order.
std::vector<std::string> Names(const std::vector<KV_UID> &ids) {
    std::vector<std::string> names;
    for (const KV_UID &id : ids) {
        // The lookup gives null for an id whose chunk is not in the case. Such an id is shown as
        // "?", so it still takes its place in the list and a comparison reveals it.
        const Dravik_Chunk *chunk = Dravik_GetCurrentCase()->GetChunkByInstanceId(id);
        names.push_back(chunk ? Str(chunk->GetInstanceName()) : "?");
    }
    return names;
}

// Returns the chunk it was given, so adding and naming fit into one expression. The static type is
// the base class; callers that need the concrete type cast back to what the adding function made.
Dravik_Chunk *Named(Dravik_Chunk *chunk, const char *name) {
    chunk->SetInstanceName(name);
    return chunk;
}

// The area of interest as a box in the current case's plane coordinates.
KVCG_BBox AreaInPlane(const Dravik_Picture &picture) {
    KVCG_Polygon area;
    // The picture overwrites this starting value with the system its area is in. The result is
    // then transformed on the assumption that this is the storage system, which the tests further
    // down check for themselves.
    KVGIS_CoordinateSystem system = Dravik_GetPlaneCoordinateSystem(*Dravik_GetCurrentCase());
    picture.ComputeAreaOfInterest(area, system);
    return Dravik_GetStoreageToPlaneTransformation(*Dravik_GetCurrentCase()).Transform(area).GetBoundingBox();
}

void ExpectBox(const KVCG_BBox &box, double x, double y, double width, double height) {
    // The tolerance is in the units of the box: a millimetre for plane coordinates, but a
    // thousandth of a degree when a box in storage coordinates is passed.
    EXPECT_NEAR(box.x, x, 1e-3);
    EXPECT_NEAR(box.y, y, 1e-3);
    EXPECT_NEAR(box.width, width, 1e-3);
    EXPECT_NEAR(box.height, height, 1e-3);
}

TEST(MapPicture, TheMappableTypesAreTheEighteenThatDrawOnTheMap) {
    const std::set<KV_UID> mappable = {Dravik_GetPointOfInterestChunkTypeId(),
                                       Dravik_GetNavAidChunkTypeId(),
                                       Dravik_GetTargetChunkTypeId(),
                                       Dravik_GetWaypointChunkTypeId(),
                                       Dravik_GetRadialChunkTypeId(),
                                       Dravik_GetArcChunkTypeId(),
                                       Dravik_GetAvoidanceAreaChunkTypeId(),
                                       Dravik_GetRunwayChunkTypeId(),
                                       Dravik_GetVTOLPadChunkTypeId(),
                                       Dravik_GetFlightTrackChunkTypeId(),
                                       Dravik_GetFlightProfileChunkTypeId(),
                                       Dravik_GetMilitaryOperatingAreaChunkTypeId(),
                                       Dravik_GetMilitaryTrainingRouteChunkTypeId(),
                                       Dravik_GetTrainingProfileChunkTypeId(),
                                       Dravik_GetAttackRunChunkTypeId(),
                                       Dravik_GetStaticPadChunkTypeId(),
                                       Dravik_GetElevationChunkTypeId(),
                                       Dravik_GetImpedanceChunkTypeId()};
    // A set drops duplicates, so two of these functions returning the same id would make it
    // smaller than 18.
    ASSERT_EQ(mappable.size(), 18u);
    int registered = 0;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
        const Dravik_ChunkType *type = it.Value();
        SCOPED_TRACE(Str(type->GetName()));
        // Comparing the two truth values tests both directions: a listed type must be mappable,
        // and a registered type that is not listed must not be.
        EXPECT_EQ(Dravik_IsMappableChunkType(type->GetId()), mappable.count(type->GetId()) == 1);
        registered += mappable.count(type->GetId());
    }
    // The loop visits registered types only, so a listed type that was never registered would
    // escape it; this total catches that.
    EXPECT_EQ(registered, 18);
    // A random id that belongs to no type and a null id are both answered with false.
    EXPECT_FALSE(Dravik_IsMappableChunkType(KV_UID::GenerateUnique()));
    EXPECT_FALSE(Dravik_IsMappableChunkType(KV_UID()));
}

TEST(MapPicture, AChunkIsPlacedOnceAtTheHighestPriorityThatNamesIt) {
    FreshCurrentCase scope;
    Dravik_Case &aCase = scope.Case();
    Named(Dravik_AddFlightTrack(aCase), "T1");
    Dravik_Chunk *t2 = Named(Dravik_AddFlightTrack(aCase), "T2");
    Named(Dravik_AddFlightTrack(aCase), "T3");
    Dravik_Chunk *r1 = Named(Dravik_AddRunway(aCase), "R1");
    Named(Dravik_AddRunway(aCase), "R2");
    Dravik_Chunk *p1 = Named(Dravik_AddPointOfInterest(aCase), "P1");

    Dravik_PictureOptions options;
    // A type's id stands for all chunks of that type. T2 is also listed by its own id at
    // single-instance priority, so it moves there and the annotations keep T1 and T3. R1 is listed
    // by itself and through its type at the same priority, yet it is drawn once. The same holds
    // for P1, which is listed twice.
    options.AddElement(Dravik_GetFlightTrackChunkTypeId(), Dravik_PlotPriority_Annotation);
    options.AddElement(r1->GetInstanceId(), Dravik_PlotPriority_MultipleInstance);
    options.AddElement(t2->GetInstanceId(), Dravik_PlotPriority_SingleInstance);
    options.AddElement(Dravik_GetRunwayChunkTypeId(), Dravik_PlotPriority_MultipleInstance);
    // Neither a chunk nor a type: ignored.
    options.AddElement(KV_UID::GenerateUnique(), Dravik_PlotPriority_SingleInstance);
    options.AddElement(p1->GetInstanceId(), Dravik_PlotPriority_Annotation);
    options.AddElement(p1->GetInstanceId(), Dravik_PlotPriority_Annotation);

    Dravik_Picture picture;
    picture.SetPictureOptions(options);
    EXPECT_EQ(Names(picture.GetChunksToDraw(Dravik_PlotPriority_SingleInstance)),
              (std::vector<std::string>{"T2"}));
    // The runway named first keeps its place before the rest of its type.
    EXPECT_EQ(Names(picture.GetChunksToDraw(Dravik_PlotPriority_MultipleInstance)),
              (std::vector<std::string>{"R1", "R2"}));
    EXPECT_EQ(Names(picture.GetChunksToDraw(Dravik_PlotPriority_Annotation)),
              (std::vector<std::string>{"T1", "T3", "P1"}));
    // The stored elements are sorted, highest priority first, ties in the order added.
    std::vector<int> priorities;
    for (const auto &e : picture.GetPictureOptions().Elements)
        priorities.push_back(e.PlotPriority);
    // All seven elements are kept, including the unknown id and the second P1: ignoring and
    // merging happen when the chunks to draw are worked out, not when options are stored. T2 and
    // the unknown id share priority 2, and T2 comes first because it was added first.
    EXPECT_EQ(priorities, (std::vector<int>{2, 2, 1, 1, 0, 0, 0}));
    EXPECT_EQ(picture.GetPictureOptions().GetFeatureElementIdIfExists(), t2->GetInstanceId());
    EXPECT_EQ(picture.GetInstanceChunkBeingEdited(), t2);

    // Deleted after the options were set: no chunk is being edited any more.
    aCase.DeleteChunk(t2->GetInstanceId());
    // The options still list the deleted id, so the answer comes from looking the chunk up again
    // and not from a pointer kept since the options were set.
    EXPECT_EQ(picture.GetInstanceChunkBeingEdited(), nullptr);

    // Two single-instance chunks: none is the one being edited.
    Dravik_PictureOptions two;
    two.AddElement(r1->GetInstanceId(), Dravik_PlotPriority_SingleInstance);
    two.AddElement(p1->GetInstanceId(), Dravik_PlotPriority_SingleInstance);
    picture.SetPictureOptions(two);
    // Both chunks are still drawn; having two of them only rules out an edited one.
    EXPECT_EQ(picture.GetChunksToDraw(Dravik_PlotPriority_SingleInstance).size(), 2u);
    EXPECT_EQ(picture.GetInstanceChunkBeingEdited(), nullptr);
    EXPECT_EQ(Dravik_PictureOptions().GetFeatureElementIdIfExists(), KV_UID());
}

TEST(MapPicture, TheAreaOfInterestFollowsTheHighestNonEmptyList) {
    FreshCurrentCase scope;
    Dravik_Case &aCase = scope.Case();
    const KVGIS_CoordinateSystemTransformation toStoreage = Dravik_GetPlaneToStoreageTransformation(aCase);
    auto *near = static_cast<Dravik_Chunk_PointOfInterest *>(Named(Dravik_AddPointOfInterest(aCase), "near"));
    // The expected home view is 16 km square around the point: with x at 5000 it runs from -3000
    // to 13000, and with y at 0 from -8000 to 8000.
    near->SetLocation(toStoreage.Transform(KV_Point<double>(5000, 0)));
    auto *point =
        static_cast<Dravik_Chunk_PointOfInterest *>(Named(Dravik_AddPointOfInterest(aCase), "point"));
    // Both corners are the same point, so this home view has no width or height. The cases below
    // expect it to grow to 1 by 1 with (300, -200) staying its lower corner.
    point->SetManualHomeView(KVCG_Polygon(toStoreage.Transform(KV_Point<double>(300, -200)),
                                          toStoreage.Transform(KV_Point<double>(300, -200))));
    Dravik_Chunk *gone = Dravik_AddRunway(aCase);
    const KV_UID goneId = gone->GetInstanceId();

    Dravik_Picture picture;
    // No element: the default home view.
    ExpectBox(AreaInPlane(picture), -8000, -8000, 16000, 16000);

    struct Case {
        const char *what;
        std::vector<std::pair<KV_UID, Dravik_PlotPriorityType>> elements;
        double x, y, width, height;
    };
    // In the last case the small view, from (300, -200) to (301, -199), lies inside the large one,
    // so the union equals the view of "near". It still tells a union from the view of the last
    // element, which would be 1 by 1.
    const Case cases[] = {
        {"a point's home view",
         {{near->GetInstanceId(), Dravik_PlotPriority_SingleInstance}},
         -3000,
         -8000,
         16000,
         16000},
        {"the single-instance list wins over the annotations",
         {{near->GetInstanceId(), Dravik_PlotPriority_Annotation},
          {point->GetInstanceId(), Dravik_PlotPriority_SingleInstance}},
         300,
         -200,
         1,
         1},
        {"a home view that is one point grows to 1 by 1",
         {{point->GetInstanceId(), Dravik_PlotPriority_MultipleInstance}},
         300,
         -200,
         1,
         1},
        {"the union of the listed home views",
         {{near->GetInstanceId(), Dravik_PlotPriority_MultipleInstance},
          {point->GetInstanceId(), Dravik_PlotPriority_MultipleInstance}},
         -3000,
         -8000,
         16000,
         16000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Dravik_PictureOptions options;
        for (const auto &[id, priority] : c.elements)
            options.AddElement(id, priority);
        // One picture serves all cases, so each set of options must fully replace the one before
        // it.
        picture.SetPictureOptions(options);
        ExpectBox(AreaInPlane(picture), c.x, c.y, c.width, c.height);
    }

    // Listed, then deleted: the 2 km square around the reference point.
    Dravik_PictureOptions options;
    options.AddElement(goneId, Dravik_PlotPriority_SingleInstance);
    picture.SetPictureOptions(options);
    // The element is still listed but no longer leads to a chunk. That differs from having no
    // elements at all, which gave the 16 km default view above.
    aCase.DeleteChunk(goneId);
    ExpectBox(AreaInPlane(picture), -1000, -1000, 2000, 2000);

    // A fixed area is used as it is, in storage coordinates.
    options.UseAreaOfInterest = true;
    // The box is given as x, y, width and height, so it spans -90.1 to -89.9 and 39.9 to 40.0
    // degrees. The options still list the deleted runway, so the fixed area must win over the
    // elements.
    options.AreaOfInterest = KVCG_Polygon(KVCG_BBox(-90.1, 39.9, 0.2, 0.1));
    picture.SetPictureOptions(options);
    KVCG_Polygon area;
    // Starting from the plane system makes the last check meaningful: the call itself has to
    // change the value to the storage system.
    KVGIS_CoordinateSystem system = Dravik_GetPlaneCoordinateSystem(*Dravik_GetCurrentCase());
    picture.ComputeAreaOfInterest(area, system);
    ExpectBox(area.GetBoundingBox(), -90.1, 39.9, 0.2, 0.1);
    EXPECT_TRUE(system == Dravik_GetStoreageCoordinateSystem());
}

TEST(MapPicture, AnnotationFiltersAddTheirTypesChunksInSortedOrderForTheCasesModels) {
    FreshCurrentCase scope;
    Dravik_Case &aCase = scope.Case();
    // The names are added in an order that is not the expected one. Numbers in names sort by
    // value, P1, P2, P10, where plain text order would put P10 before P2.
    for (const char *name : {"P10", "P2", "P1"})
        Named(Dravik_AddPointOfInterest(aCase), name);
    Named(Dravik_AddRunway(aCase), "R1");

    // A mappable type that the case's models do not use, once the site keeps to one model.
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam));
    // If several types qualify, the last one registered is taken; any of them serves the test. The
    // assertion after the loop stops the test when none does, before the null pointer is used.
    const Dravik_ChunkType *unused = nullptr;
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment())
        if (Dravik_IsMappableChunkType(it.Value()->GetId()) &&
            !it.Value()->ApplicableToCurrentlySelectedNoiseModels())
            unused = it.Value();
    ASSERT_NE(unused, nullptr);
    // A chunk of the unused type has to exist, because otherwise its absence from the result would
    // prove nothing about the noise models.
    aCase.AddChunk(unused->GetId(), KV_UID());

    KV_Map<KV_UID, Dravik_FilteringOptions> filters;
    filters[Dravik_GetPointOfInterestChunkTypeId()] = Dravik_FilteringOptions(
        Dravik_GetPointOfInterestChunkTypeId(), Dravik_FilteringOptions::FilterMethod_PassAll);
    filters[unused->GetId()] =
        Dravik_FilteringOptions(unused->GetId(), Dravik_FilteringOptions::FilterMethod_PassAll);
    // The runway R1 is left out by its filter, whereas the unused type passes its filter and is
    // left out because of the case's models.
    filters[Dravik_GetRunwayChunkTypeId()] = Dravik_FilteringOptions(
        Dravik_GetRunwayChunkTypeId(), Dravik_FilteringOptions::FilterMethod_PassNone);

    Dravik_PictureOptions options;
    Dravik_AddMapElements(options, filters, aCase);
    std::vector<KV_UID> ids;
    for (const auto &e : options.Elements) {
        EXPECT_EQ(e.PlotPriority, Dravik_PlotPriority_Annotation);
        ids.push_back(e.Id);
    }
    EXPECT_EQ(Names(ids), (std::vector<std::string>{"P1", "P2", "P10"}));

    Dravik_PictureOptions none;
    // A type without an entry in the map adds nothing, even though the case holds chunks of it.
    Dravik_AddMapElements(none, KV_Map<KV_UID, Dravik_FilteringOptions>(), aCase);
    EXPECT_TRUE(none.Elements.empty());
}

} // namespace

// A runway far from the case's reference point (here the default, 40 N 90 W, with the runway in
// western Europe) is still framed by the map's Home while its list is shown: the home view is
// made in plane coordinates and turned back into storage coordinates, and both ends must lie
// inside what the map then shows.
TEST(MapPicture, TheAreaOfInterestHoldsARunwayFarFromTheReferencePoint) {
    FreshCurrentCase scope;
    Dravik_Case &aCase = scope.Case();
    auto *runway = static_cast<Dravik_Chunk_Runway *>(Named(Dravik_AddRunway(aCase), "far"));
    // Points are longitude, then latitude. The ends differ by 0.05 degrees in longitude alone, so
    // a correct box is far smaller than the one-degree limits checked at the end.
    const KV_Point<double> end1(-6.65, 50.87), end2(-6.70, 50.87);
    runway->SetLocation_End1(end1);
    runway->SetLocation_End2(end2);

    Dravik_PictureOptions options;
    options.AddElement(runway->GetInstanceId(), Dravik_PlotPriority_MultipleInstance);
    Dravik_Picture picture;
    picture.SetPictureOptions(options);
    KVCG_Polygon area;
    KVGIS_CoordinateSystem system = Dravik_GetPlaneCoordinateSystem(aCase);
    picture.ComputeAreaOfInterest(area, system);
    // The ends are in storage coordinates, so comparing them with the box makes sense only if the
    // area is in that system too; the test stops here if it is not.
    ASSERT_TRUE(system == Dravik_GetStoreageCoordinateSystem());
    const KVCG_BBox box = area.GetBoundingBox();
    for (const KV_Point<double> &end : {end1, end2}) {
        SCOPED_TRACE(end.x);
        EXPECT_GE(end.x, box.x);
        EXPECT_LE(end.x, box.x + box.width);
        EXPECT_GE(end.y, box.y);
        EXPECT_LE(end.y, box.y + box.height);
    }
    // And it frames the runway, not half the globe.
    EXPECT_LT(box.width, 1.0);
    EXPECT_LT(box.height, 1.0);
}
