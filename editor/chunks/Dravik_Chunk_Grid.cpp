/*
 * Holds the case's receptor grid: a centre, a point spacing, point counts and a depth-first list
 * of nested subgrids. The field list defines defaults, limits, hashing and storage, and the
 * constructor, save and load all rely on it. From those fields the chunk derives the primary
 * grid's box and, with a stack of ancestors, the area of each properly nested subgrid. The areas
 * are cached under the chunk's full checksum, so an edit leads to recomputation on the next
 * request. The case check uses them to report subgrids that stick out of their parents, along with
 * counts the selected noise models cannot take.
 */
#include "Dravik_Chunk_Grid.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_OperationsInRun.h"

#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_ToString.h"
#include "KV_Vector.h"

#include <cstdlib>
#include <vector>

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_Chunk_Grid";
// How far a subgrid may stick out of its parent, metres.
constexpr double SubgridExtentTolerance = 0.1;

// Serves as the type id and also as the instance id that Dravik_GetGrid looks up, which works
// because a case has a single grid.
const KV_UID &GridTypeId() {
    static const KV_UID id(KV_String("0012-ed4c-0000-ce3a-03d0-82b1-b866-f7a4"));
    return id;
}

class Dravik_ChunkType_Grid : public Dravik_ChunkType {
public:
    Dravik_ChunkType_Grid()
        : Dravik_ChunkType(GridTypeId(), "Grid", "Grid", InstanceNumber_Single, Category_User,
                           Dravik_NoiseModelIdSet(~0u), 300, "Dravik_RunningCases_id;Dravik_GridChunk_id",
                           99999) {}
    // Subgrids are stored inside the grid and not as chunks of their own, so there are no links to
    // follow.
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Grid; }
};

const Dravik_ChunkType_Grid ChunkType_Grid;

// A grid or subgrid as the area computation walks the list.
struct GeographicProperties {
    // 0 for the primary grid; a subgrid's level is its parent's plus 1.
    int32_t NestLevel;
    KV_Point<double> FirstPoint;
    KV_Point<double> Spacing;
    Dravik_BBox Area;
};

// A row of n points spans n - 1 intervals: 101 points at 304.8 m cover 100 * 304.8 = 30480 m. A
// single point gives a zero extent.
Dravik_BBox AreaOf(const KV_Point<double> &first, const KV_Point<double> &spacing,
                   const KV_Point<int32_t> &n) {
    return Dravik_BBox(first.x, first.y, (n.x - 1) * spacing.x, (n.y - 1) * spacing.y);
}

// Moves each side outward by d, so the corner shifts by d and the size grows by twice that: with d
// = 0.1 a width of 3048 becomes 3048.2.
Dravik_BBox Grown(const Dravik_BBox &box, double d) {
    return Dravik_BBox(box.x - d, box.y - d, box.width + 2 * d, box.height + 2 * d);
}

// This also decides whether two lists are equal, through KV_EqualByHash below. A member added to
// Dravik_Subgrid must be hashed here too, or lists differing only in it would count as the same.
// The order of the subgrids matters, since it carries the nesting.
void HashSubgrids(KV_Hasher &h, const KV_Array<Dravik_Subgrid> &subgrids) {
    h << subgrids.GetLength();
    for (int32_t i = 0; i < subgrids.GetLength(); ++i) {
        const Dravik_Subgrid &s = subgrids[i];
        h << s.GetNestLevel() << s.GetOriginInParent().x << s.GetOriginInParent().y << s.GetNumPoints().x
          << s.GetNumPoints().y;
    }
}

// The subgrids as a sequence in their depth-first order; a missing sequence gives none.
const KV_FieldKind<KV_Array<Dravik_Subgrid>> FieldKind_Subgrids{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_Array<Dravik_Subgrid> &v) {
        KV_Array<Dravik_Subgrid> subgrids(v);
        KV_SetSequence<Dravik_Subgrid>(f, k, Dravik_SetSubgrid, subgrids.GetIterator());
    },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_Array<Dravik_Subgrid> &) {
        // The number of stored elements is known only after reading, so they are gathered in a
        // vector and then copied into an array of that length.
        KV_Vector<Dravik_Subgrid> stored;
        KV_GetSequenceReadInPlace<Dravik_Subgrid>(f, k, Dravik_GetSubgrid, Dravik_Subgrid(), stored);
        KV_Array<Dravik_Subgrid> subgrids;
        subgrids.SetLength(stored.GetNumElements(), Dravik_Subgrid());
        for (int32_t i = 0; i < stored.GetNumElements(); ++i)
            subgrids[i] = stored[i];
        return subgrids;
    },
    HashSubgrids, KV_EqualByHash<KV_Array<Dravik_Subgrid>, HashSubgrids>,
    [](const KV_Array<Dravik_Subgrid> &v) {
        // Produces a list sure to differ from the given one: the same subgrids plus a default one
        // at the end. Even an empty list gets a different count, which is the first thing hashed.
        KV_Array<Dravik_Subgrid> other;
        other.SetLength(v.GetLength() + 1, Dravik_Subgrid());
        for (int32_t i = 0; i < v.GetLength(); ++i)
            other[i] = v[i];
        return other;
    }};
} // namespace

// Level 0 belongs to the primary grid, so a subgrid starts at 1. Reading from a folder sets the
// member directly and so does not meet this assertion.
void Dravik_Subgrid::SetNestLevel(int32_t aNestLevel) {
    KV_AssertText(aNestLevel >= 1, "aNestLevel >= 1", SourceFile);
    NestLevel = aNestLevel;
}

// Each subgrid gets its own subfolder. The three names must match those in Dravik_GetSubgrid, or
// the values would be replaced by defaults on reading.
void Dravik_SetSubgrid(KV_RegistryFolder *folder, const KV_String &key, const Dravik_Subgrid &subgrid) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetInt32(sub, "NestLevel", subgrid.GetNestLevel());
    KV_SetPoint(sub, "OriginInParent", subgrid.GetOriginInParent());
    KV_SetPoint(sub, "NumPoints", subgrid.GetNumPoints());
}

// Without the subfolder the whole default is returned; with it, a missing value alone falls back
// to the default's.
Dravik_Subgrid Dravik_GetSubgrid(const KV_RegistryFolder *folder, const KV_String &key,
                                 const Dravik_Subgrid &defaultSubgrid) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultSubgrid;
    Dravik_Subgrid subgrid;
    // Kept as stored, so the file round-trips; the area computation copes with any level.
    subgrid.NestLevel = KV_GetInt32(sub, "NestLevel", defaultSubgrid.GetNestLevel());
    subgrid.SetOriginInParent(KV_GetPoint(sub, "OriginInParent", defaultSubgrid.GetOriginInParent()));
    subgrid.SetNumPoints(KV_GetPoint(sub, "NumPoints", defaultSubgrid.GetNumPoints()));
    return subgrid;
}

KV_UID Dravik_GetGridChunkTypeId() {
    return GridTypeId();
}

// Gives null if the lookup yields null or a chunk of another type.
Dravik_Chunk_Grid *Dravik_GetGrid(Dravik_Case &aCase) {
    return dynamic_cast<Dravik_Chunk_Grid *>(aCase.GetChunkByInstanceId(GridTypeId()));
}

const KV_FieldList<Dravik_Chunk_Grid> &Dravik_Chunk_Grid::GetFieldList() {
    using Grid = Dravik_Chunk_Grid;
    // Built on the first call and shared by all grids afterwards.
    static const Dravik_ChunkFieldList<Grid> list([](KV_FieldList<Grid> &l) {
        // The centre, spacing and counts the page would refuse are read as stored and named by the
        // case check before anything is sized by them.
        Dravik_HoldToPageLimits(l.Add("CenterLocation", &Grid::CenterLocation, Dravik_FieldKind_Point,
                                      KV_Point<double>(0.0, 0.0), KV_FieldChecksum_UndoAndFull)
                                    .Label("L&ocation of Center")
                                    .Units("m")
                                    .Quantity("LongDistance"),
                                Dravik_GetMinGridCenterLocation(), Dravik_GetMaxGridCenterLocation());
        Dravik_HoldToPageLimits(l.Add("Spacing", &Grid::Spacing, Dravik_FieldKind_Point,
                                      KV_Point<double>(304.8, 304.8), KV_FieldChecksum_UndoAndFull)
                                    .Label("Point &Spacing")
                                    .Units("m")
                                    .Quantity("ShortDistance"),
                                Dravik_GetMinGridSpacing(), Dravik_GetMaxGridSpacing());
        Dravik_HoldToPageLimits(l.Add("NumPoints", &Grid::NumPoints, KV_FieldKind_IntegerPoint,
                                      KV_Point<int32_t>(101, 101), KV_FieldChecksum_UndoAndFull)
                                    .Label("Number of Points"),
                                Dravik_GetMinNumGridPoints(), Dravik_GetMaxNumGridPoints());
        // The subgrids are a list and not one number or point, so their limits are not declared
        // here but by the walk below.
        l.Add("Subgrids", &Grid::Subgrids, FieldKind_Subgrids, KV_Array<Dravik_Subgrid>(),
              KV_FieldChecksum_UndoAndFull)
            .Label("Subgrids");
        // A subgrid's level, place in its parent and size the page would refuse are read as stored
        // and named by the case check: a subgrid of a grid's points lies on and holds as many points as
        // a grid may.
        Dravik_AddValuesOutsideLimitsWalk<Grid>([](const Grid &g, const Dravik_PageLimitsFinder &finder) {
            static const KV_String subgrids("Subgrids"), level("NestLevel"), origin("OriginInParent"),
                numPoints("NumPoints");
            // The finder is given points of doubles; a double holds each int32_t exactly, so the
            // conversion changes no value.
            const auto asNumbers = [](const KV_Point<int32_t> &p) { return KV_Point<double>(p.x, p.y); };
            for (int32_t i = 0; i < g.Subgrids.GetLength(); ++i) {
                const Dravik_Subgrid &subgrid = g.Subgrids[i];
                const Dravik_PageLimitsFinder element = finder.Element(subgrids, i);
                element.Number(level, subgrid.GetNestLevel(), Dravik_GetMinSubgridNestLevel(),
                               Dravik_GetMaxSubgridNestLevel());
                // The origin counts the parent's points from 1, so (1, 1) is the parent's first
                // point and 0 lies outside the limits.
                element.Point(origin, asNumbers(subgrid.GetOriginInParent()), 1,
                              Dravik_GetMaxNumGridPoints());
                element.Point(numPoints, asNumbers(subgrid.GetNumPoints()), Dravik_GetMinNumGridPoints(),
                              Dravik_GetMaxNumGridPoints());
            }
        });
    });
    return list;
}

// Taking the defaults from the field list keeps them in one place: 101 by 101 points, 304.8 m
// apart, centred on (0, 0), without subgrids.
Dravik_Chunk_Grid::Dravik_Chunk_Grid() {
    GetFieldList().SetToDefaults(*this);
}

// None of these setters checks a range or compares the subgrids with the grid, so values can be
// set in any order; CheckCase looks at the combination.
void Dravik_Chunk_Grid::SetCenterLocation(const KV_Point<double> &location) {
    NoteUpdate();
    CenterLocation = location;
}
void Dravik_Chunk_Grid::SetSpacing(const KV_Point<double> &spacing) {
    NoteUpdate();
    Spacing = spacing;
}
void Dravik_Chunk_Grid::SetNumPoints(const KV_Point<int32_t> &numPoints) {
    NoteUpdate();
    NumPoints = numPoints;
}
void Dravik_Chunk_Grid::SetSubgrids(const KV_Array<Dravik_Subgrid> &subgrids) {
    NoteUpdate();
    Subgrids = subgrids;
}

// Reports the centre alone, converted from plane to storage coordinates. The transformation
// belongs to the case, so a grid outside a case reports no location.
std::vector<KV_Point<double>> Dravik_Chunk_Grid::GetStoredLocations() const {
    Dravik_Case *aCase = GetContainingCase();
    if (!aCase)
        return {};
    return {Dravik_GetPlaneToStoreageTransformation(*aCase).Transform(CenterLocation)};
}

// The stored location is the centre, so half the extent is taken off to reach the first point.
// With the defaults the box is 30480 m wide and starts 15240 m before the centre on both axes.
Dravik_BBox Dravik_Chunk_Grid::GetGridBBoxInPlaneCoords() const {
    const double w = (NumPoints.x - 1) * Spacing.x, h = (NumPoints.y - 1) * Spacing.y;
    return Dravik_BBox(CenterLocation.x - w / 2, CenterLocation.y - h / 2, w, h);
}

// The areas depend on the centre, spacing, counts and subgrids, all of which enter the full
// checksum; a new field that affects them must enter it too. The validity flag covers the first
// call, when no checksum has been kept yet. The returned reference is to the cache itself, so its
// contents change when a later call recomputes.
const KV_Array<Dravik_SubgridGeographicAreaInfoStruct> &Dravik_Chunk_Grid::GetSubgridGeographicAreas() const {
    const KV_UID checksum = GetFullChecksum();
    if (!AreaCacheValid || checksum != AreaCacheChecksum) {
        ComputeSubgridGeographicAreas();
        AreaCacheChecksum = checksum;
        AreaCacheValid = true;
    }
    return AreaCache;
}

// Walks the list once, so a parent must come before its subgrids. Entry i of the cache belongs to
// subgrid i, including those that are skipped.
void Dravik_Chunk_Grid::ComputeSubgridGeographicAreas() const {
    AreaCache.SetLength(Subgrids.GetLength(), Dravik_SubgridGeographicAreaInfoStruct());
    if (Subgrids.GetLength() == 0)
        return;
    const Dravik_BBox primary = GetGridBBoxInPlaneCoords();
    const KV_Point<double> origin(primary.x, primary.y);
    // The ancestors of the next subgrid; the primary grid, level 0, stays at the bottom.
    std::vector<GeographicProperties> stack{{0, origin, Spacing, AreaOf(origin, Spacing, NumPoints)}};
    for (int32_t i = 0; i < Subgrids.GetLength(); ++i) {
        const Dravik_Subgrid &subgrid = Subgrids[i];
        const int32_t level = subgrid.GetNestLevel();
        // Drops finished branches until an ancestor is on top. For levels 1, 2, 2, 1 the second
        // level 2 removes its sibling and finds the level 1 parent, and the last entry removes
        // both and finds the primary grid. The size test keeps the primary grid in place even for
        // a level of 0 or less.
        while (stack.size() > 1 && stack.back().NestLevel >= level)
            stack.pop_back();
        // A list from a case file need not nest well (a level skipped, a first subgrid above level
        // 1, a level below 1): a subgrid without its parent keeps empty areas, and so do the
        // subgrids nested in it.
        if (stack.back().NestLevel != level - 1)
            continue;
        const GeographicProperties parent = stack.back();
        // Each level halves the spacing, while the origin is counted in the parent's full
        // intervals. Under a parent spaced 304.8 m, origin (3, 5) puts the first point 609.6 m and
        // 1219.2 m from the parent's, and 21 points at 152.4 m then span 3048 m.
        const KV_Point<double> spacing(parent.Spacing.x * 0.5, parent.Spacing.y * 0.5);
        const KV_Point<double> first(
            parent.FirstPoint.x + (subgrid.GetOriginInParent().x - 1) * parent.Spacing.x,
            parent.FirstPoint.y + (subgrid.GetOriginInParent().y - 1) * parent.Spacing.y);
        const Dravik_BBox area = AreaOf(first, spacing, subgrid.GetNumPoints());
        AreaCache[i] = {area, parent.Area, true};
        // Pushed whether or not subgrids follow; the next entry removes it unless it lies deeper.
        stack.push_back({level, first, spacing, area});
    }
}

void Dravik_Chunk_Grid::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    Dravik_Case *aCase = GetContainingCase();
    if (!aCase)
        return;
    // The size limit applies when Kaldo or Orvat is both selected and has operations in the run; a
    // selected model with nothing to compute raises no error.
    const Dravik_NoiseModelIdSet models = Dravik_GetSelectedNoiseModels(*aCase);
    const bool kaldo = models.Contains(Dravik_NoiseModelId_Kaldo) &&
                       Dravik_ComputeScenarioHasOperations(*aCase, Dravik_NoiseModelId_Kaldo);
    const bool orvat = models.Contains(Dravik_NoiseModelId_Orvat) &&
                       Dravik_ComputeScenarioHasOperations(*aCase, Dravik_NoiseModelId_Orvat);
    const int32_t limit = Dravik_GetKaldoLimit_MaxNumGridPointsInXAndYDirections();
    // One axis over the limit is enough, and a count equal to the limit passes.
    if ((kaldo || orvat) && (NumPoints.x > limit || NumPoints.y > limit)) {
        KV_String text("Grid size exceeds Kaldo/Orvat limits.\nThe Kaldo and Orvat noise models only "
                       "supports grids up to ");
        for (const KV_String &part :
             {KV_ToString(limit), KV_String(" by "), KV_ToString(limit),
              KV_String(" grid points.  Your requested grid size of "), KV_ToString(NumPoints.x),
              KV_String(" by "), KV_ToString(NumPoints.y), KV_String(" exceeds this limit.")})
            text.Append(part);
        generator.AddError(text, GetInstanceId());
    }
    // The subgrid rules below depend on Orvat being selected alone, whether or not it has
    // operations.
    if (!models.Contains(Dravik_NoiseModelId_Orvat) || Subgrids.GetLength() == 0)
        return;
    // This list was sized from the subgrids, so it may be walked by its own length.
    const KV_Array<Dravik_SubgridGeographicAreaInfoStruct> &areas = GetSubgridGeographicAreas();
    for (int32_t i = 0; i < areas.GetLength(); ++i) {
        const Dravik_SubgridGeographicAreaInfoStruct &a = areas[i];
        // A subgrid without its parent has no areas to compare.
        if (a.Nested && !Grown(a.ParentArea, SubgridExtentTolerance).Contains(a.SubgridArea)) {
            generator.AddError("At least one subgrid extends beyond the geographic area of its parent grid.",
                               GetInstanceId());
            // One message speaks for all such subgrids, so the search ends at the first; the
            // parity check below does the same.
            break;
        }
    }
    // An odd count makes an even number of half intervals, so the subgrid ends on a line of parent
    // points: 21 points span 20 halves, or 10 parent intervals, while 20 points span 19 halves, or
    // 9.5. Subgrids without a parent are checked here as well, since parity needs no area.
    for (int32_t i = 0; i < Subgrids.GetLength(); ++i)
        if (std::abs(Subgrids[i].GetNumPoints().x) % 2 == 0 ||
            std::abs(Subgrids[i].GetNumPoints().y) % 2 == 0) {
            generator.AddError("At least one subgrid has an NI or NJ parameter that is even. The NI and NJ "
                               "parameters of each subgrid must be odd.",
                               GetInstanceId());
            break;
        }
}

// Each field's checksum setting decides which hashers it enters; the grid's fields enter the undo
// and full ones, so changing the grid is an undo step.
void Dravik_Chunk_Grid::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

// The base class and the field list write to the same folder, so a new field's name must not clash
// with one of the base's.
void Dravik_Chunk_Grid::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

// Values arrive as stored, even outside the limits, so code that uses them must cope with odd
// counts, levels and spacings.
void Dravik_Chunk_Grid::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    GetFieldList().Load(*this, folder);
}
