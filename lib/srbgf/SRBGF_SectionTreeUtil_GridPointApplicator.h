#pragma once
// The one walk over every data point of a grid file: the top-level DPAL, GRID and SUBG sections in
// tree order, each described once to a per-grid callback and then point by point to a per-point
// callback, skipping values outside the valid range of the GTSH met before them. Grids get the
// coordinate system in which their points lie (grid points are located by their indices); the
// writable form stores the values that the callback leaves. Also the grid checksum, a digest of only
// the sections that define grid data and where they lie, under which expensive results are cached.

#include "SRBGF_SectionTree.h"
#include "SRBGF_Section_GRID.h"

#include "KVCG_Line.h"
#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_Datum.h"
#include "KV_Functor.h"
#include "KV_Map.h"
#include "KV_Point.h"
#include "KV_UID.h"

class SRBGF_ReadWriteSectionVisitor_GridPointApplicator;

enum SRBGF_GridKindType : int32_t {
    SRBGF_GridKind_DPAL = 0,
    SRBGF_GridKind_GRID = 1,
    SRBGF_GridKind_SUBG = 2
};

// One grid as the per-grid callback sees it; valid only during the call.
struct SRBGF_GridInfoStruct {
    explicit SRBGF_GridInfoStruct(const SRBGF_ReadWriteSectionVisitor_GridPointApplicator &applicator);

    // The area the grid covers, in its own coordinate system: a grid's index rectangle, or the convex
    // hull of a DPAL's points within the current valid range.
    KVCG_Polygon GetGridDefinedArea() const;
    // The same area taken into another system by the transformation from the grid's own. A grid's
    // border is straight in its index plane but may bend in another system (a UTM grid's in
    // longitude and latitude, or in a local X-Y system away from the grid's origin): where it does,
    // the ring passes through nodes of the border close enough together that its edges follow the
    // bend, otherwise it is the four corners.
    KVCG_Polygon GetGridDefinedArea(const KVGIS_CoordinateSystemTransformation &toTarget) const;

    KV_String GridName;
    int32_t Kind = SRBGF_GridKind_DPAL;
    int32_t Level = 0;
    SRBGF_Section *Section = nullptr;
    KVGIS_CoordinateSystem CoordinateSystem;
    const SRBGF_ReadWriteSectionVisitor_GridPointApplicator &Applicator;
};

// One data point; the same record is reused for every point of a section.
struct SRBGF_GridPointInfoStruct {
    SRBGF_Float Value = 0;
    KV_Point<double> Location{0, 0};
};

typedef KV_Functor<void, SRBGF_GridInfoStruct const &> SRBGF_ConstGridInfoStructFunctor;
typedef KV_Functor<void, SRBGF_GridPointInfoStruct &> SRBGF_GridPointInfoStructFunctor;
typedef KV_Functor<void, SRBGF_GridPointInfoStruct const &> SRBGF_ConstGridPointInfoStructFunctor;

class SRBGF_ReadWriteSectionVisitor_GridPointApplicator : public SRBGF_ReadWriteSectionVisitor {
public:
    // What a subgrid needs of the grid it refines.
    struct ParentGridInfoStruct {
        int32_t Level = 0;
        KVGIS_CoordinateSystem IndicesCoordinateSystem = KVGIS_CreateCoordinateSystem_LongLat();
        KV_Point<double> Spacing{0, 0};
        double Rotation = 0;
    };

    SRBGF_ReadWriteSectionVisitor_GridPointApplicator(const SRBGF_SectionTree &tree,
                                                      const SRBGF_ConstGridInfoStructFunctor &gridCallback,
                                                      const SRBGF_GridPointInfoStructFunctor &pointCallback,
                                                      bool writable);

    void VisitSection_DPAL(SRBGF_Section_DPAL &section) override { WalkDPAL(section); }
    void VisitSection_GRID(SRBGF_Section_GRID &section) override { WalkGRID(section); }
    void VisitSection_GTSH(SRBGF_Section_GTSH &section) override { TakeLimits(section); }
    void VisitSection_SUBG(SRBGF_Section_SUBG &section) override { WalkSUBG(section); }

    // The same steps for a read-only tour; nothing is written in that mode.
    void TakeLimits(const SRBGF_Section_GTSH &section);
    void WalkDPAL(const SRBGF_Section_DPAL &section);
    void WalkGRID(const SRBGF_Section_GRID &section);
    void WalkSUBG(const SRBGF_Section_SUBG &section);

    double GetMinimumValidValue() const { return MinimumValidValue; }
    double GetMaximumValidValue() const { return MaximumValidValue; }
    bool Passes(double v) const {
        return SRBGF_IsValidDataPointValue(v, MinimumValidValue, MaximumValidValue);
    }

private:
    const SRBGF_SectionTree &Tree;
    KVGIS_Datum Datum;
    SRBGF_ConstGridInfoStructFunctor GridCallback;
    SRBGF_GridPointInfoStructFunctor PointCallback;
    double MinimumValidValue = -3.4028234663852886e38;
    double MaximumValidValue = 3.4028234663852886e38;
    bool Writable;
    KVGIS_CoordinateSystem SectionTreeCoordinateSystem;
    KV_Map<KV_String, ParentGridInfoStruct> GridNameToInfoMapping;

    // The section to store values in: the walked one in the writable form, its checksum invalidated.
    template <class S> S *PrepareForWriting(const S &section) const;
};

// Writable walk: the values that the point callback leaves are stored in the sections.
void SRBGF_SectionTreeUtil_ApplyToGridPoints(SRBGF_SectionTree &tree,
                                             SRBGF_ConstGridInfoStructFunctor gridCallback,
                                             SRBGF_GridPointInfoStructFunctor pointCallback);
// Read-only walk: the tree is neither changed nor given a body of its own.
void SRBGF_SectionTreeUtil_ApplyToGridPoints(const SRBGF_SectionTree &tree,
                                             SRBGF_ConstGridInfoStructFunctor gridCallback,
                                             SRBGF_ConstGridPointInfoStructFunctor pointCallback);

// The read-only walk of a changeable tree, so that read-only callbacks never have to be told apart
// from writing ones by a conversion.
inline void SRBGF_SectionTreeUtil_ApplyToGridPoints(SRBGF_SectionTree &tree,
                                                    SRBGF_ConstGridInfoStructFunctor gridCallback,
                                                    SRBGF_ConstGridPointInfoStructFunctor pointCallback) {
    SRBGF_SectionTreeUtil_ApplyToGridPoints(static_cast<const SRBGF_SectionTree &>(tree), gridCallback,
                                            pointCallback);
}

KV_UID SRBGF_SectionTreeUtil_GetGridChecksum(const SRBGF_SectionTree &tree);
// The key of the present state of the sections that make the tree's grid points (CART, DPAL, GRID,
// GTSH, SUBG, UTMC), for results cached on the tree that hang on its points alone: it changes with
// those sections as the grid checksum does, and costs no hashing of their values.
KV_UID SRBGF_SectionTreeUtil_GetGridStateKey(const SRBGF_SectionTree &tree);

// The system in which a GRID's points lie at their indices (i, j): the grid's origin in the tree's
// system, one grid step per unit along each axis, turned by the grid's rotation. In a UTM file the
// steps run in the zone's plane along its easting and northing (turned by the rotation); in a local
// X-Y file, or one of longitudes and latitudes, on a plane laid on the earth at the grid's origin,
// turned from east by the rotation, as the models write their grids.
KVGIS_CoordinateSystem SRBGF_SectionTreeUtil_GetGridIndicesCoordinateSystem(
    const SRBGF_Section_GRID &grid, const KVGIS_CoordinateSystem &treeSystem, const KVGIS_Datum &datum);

// Whether a GRID of a tree in this system lies in the system's own plane (a UTM zone's), rather than
// on a plane laid on the earth at its origin.
bool SRBGF_SectionTreeUtil_GridLiesInTheTreesPlane(const KVGIS_CoordinateSystem &treeSystem);

// The border of an NI by NJ index rectangle, (0, 0) to (NI - 1, 0) to (NI - 1, NJ - 1) to (0, NJ - 1)
// and closed, through at most MaxSteps nodes of each side spread evenly along it (every node of a
// shorter side): a ring that, taken node by node into another system, follows the border there.
KVCG_Polygon SRBGF_SectionTreeUtil_GetGridBorderThroughNodes(int32_t ni, int32_t nj, int32_t maxSteps = 64);

// Metres per grid unit (feet or metres); another unit is a reported precondition failure and gives 1.
double SRBGF_SectionTreeUtil_GetGridUnitScale(SRBGF_Section_GRID::UnitType unit);
