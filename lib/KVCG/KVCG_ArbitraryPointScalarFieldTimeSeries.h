/*
 * Splits the series into a handle and a counted body, to which the handle's calls forward through
 * Ref. AddField_Begin, ApplyToPoints and ApplyToPointLocations first call InsureDistinct, so a
 * change does not reach other handles on the old body. A field is added by AddField_Begin, then
 * its points, then AddField_Finish. Const on the handle covers only the Ref pointer, so reading a
 * field through one handle can change which triangulated fields are kept for the others.
 */
#pragma once
// KVCG_ArbitraryPointScalarFieldTimeSeries holds scattered-point fields at non-decreasing times,
// each stored compactly as single-precision points and triangulated only when asked for; at most a
// given number of triangulated fields are kept, the least recently used dropped first. It gives the
// field at any time between two stored ones, the series of trapezoid-rule time integrals, and bulk
// rewriting of values and positions. A handle over a counted body copied on the first change.

#include "KVCG_AffineTransformation.h"
#include "KVCG_ArbitraryPointScalarField.h"
#include "KVCG_BisectionSearch_Interpolator.h"
#include "KV_Functor.h"
#include "KV_Iterator.h"
#include "KV_String.h"

#include <cstdint>
#include <deque>
#include <vector>

struct KVCG_ArbitraryPointScalarFieldTimeSeriesPointType {
    KV_Point<float> Location;
    float Z = 0;
};

// The new value of a stored point, given the point and its field's time.
using KVCG_ArbitraryPointScalarFieldTimeSeriesApplyToPointCallback =
    KV_Functor<float, KVCG_ArbitraryPointScalarFieldTimeSeriesPointType, double>;

class KVCG_ArbitraryPointScalarFieldTimeSeriesRef {
public:
    using PointType = KVCG_ArbitraryPointScalarFieldTimeSeriesPointType;

    struct FieldInfoType {
        FieldInfoType() = default;
        // A copy takes the time and points but starts with a null Field and null links. Copying
        // Field would make two destructors delete one object, and copied links would point into
        // the other entry's chain, so the copy has to be triangulated anew.
        FieldInfoType(const FieldInfoType &o) : Time(o.Time), NumPoints(o.NumPoints), Points(o.Points) {}
        FieldInfoType &operator=(const FieldInfoType &) = delete;
        ~FieldInfoType() { delete Field; }

        double Time = 0;
        int32_t NumPoints = 0;
        std::vector<PointType> Points;
        // Owned by this entry and deleted with it; null while only the points are stored.
        KVCG_ArbitraryPointScalarField *Field = nullptr;
        FieldInfoType *PrevRealizedField = nullptr;
        FieldInfoType *NextRealizedField = nullptr;
    };

    explicit KVCG_ArbitraryPointScalarFieldTimeSeriesRef(int32_t aMaxNumRealizedFields);
    KVCG_ArbitraryPointScalarFieldTimeSeriesRef(const KVCG_ArbitraryPointScalarFieldTimeSeriesRef &other);
    KVCG_ArbitraryPointScalarFieldTimeSeriesRef &
    operator=(const KVCG_ArbitraryPointScalarFieldTimeSeriesRef &) = delete;
    ~KVCG_ArbitraryPointScalarFieldTimeSeriesRef();

    int32_t GetReferenceCount() const { return ReferenceCount; }
    void IncrementReferenceCount() { ++ReferenceCount; }
    static void DecrementReferenceCount(KVCG_ArbitraryPointScalarFieldTimeSeriesRef *ref);

    void DeleteCachedData();
    void AddField_Begin(double Time);
    void AddField_AddPoint(const PointType &p);
    void AddField_Finish();
    int32_t GetNumFields() const { return NumFields; }
    double GetFieldTime(int32_t Index) const;
    // Not const, because asking for a field may triangulate it and change the recency chain.
    KVCG_ArbitraryPointScalarField GetField(int32_t Index) { return GetFieldImp(Index); }
    KV_ReadOnlyIterator<PointType> GetFieldPoints(int32_t Index) const;
    KVCG_ArbitraryPointScalarField Interpolate(double Time, double MinimumSeparation);
    void ComputeIntegratedTimeSeries(double MinimumSeparation, const KV_String &Message,
                                     KVCG_ArbitraryPointScalarFieldTimeSeriesRef &Result);
    void ApplyToPoints(KVCG_ArbitraryPointScalarFieldTimeSeriesApplyToPointCallback F);
    void ApplyToPointLocations(const KVCG_AffineTransformation &M);

    int32_t GetNumRealizedFields() const { return NumRealizedFields; }

private:
    KVCG_ArbitraryPointScalarField GetFieldImp(int32_t Index);
    void RemoveFromRealizedChain(FieldInfoType &FieldInfo);
    void AddToHeadOfRealizedChain(FieldInfoType &FieldInfo);
    void Unrealize(FieldInfoType &FieldInfo);
    bool IndexValid(int32_t Index) const;

    // Starts at zero, so creating a body does not count as holding it; each handle has to add its
    // own count. The count is a plain integer changed without locking.
    int32_t ReferenceCount = 0;
    FieldInfoType *FieldUnderConstruction = nullptr;
    int32_t NumFields = 0;
    // Add or remove entries only at the ends: inserting or erasing in the middle of a deque
    // invalidates pointers to its elements, and the chain links are such pointers.
    std::deque<FieldInfoType> Fields; // a deque keeps the entries' addresses for the recency chain
    int32_t MaxNumRealizedFields;
    int32_t NumRealizedFields = 0;
    // Ends of the chain that runs through PrevRealizedField and NextRealizedField. An entry must
    // be unlinked before it is destroyed, or its neighbours keep dangling pointers.
    FieldInfoType *RealizedFieldHead = nullptr;
    FieldInfoType *RealizedFieldTail = nullptr;
    KVBisectionSearch_Interpolator<double, double, double> TimeIndexInterpolator;
};

class KVCG_ArbitraryPointScalarFieldTimeSeries {
public:
    using PointType = KVCG_ArbitraryPointScalarFieldTimeSeriesPointType;

    // 0 or less: no limit on the number of triangulated fields kept.
    explicit KVCG_ArbitraryPointScalarFieldTimeSeries(int32_t MaxNumRealizedFields);
    KVCG_ArbitraryPointScalarFieldTimeSeries(const KVCG_ArbitraryPointScalarFieldTimeSeries &other);
    KVCG_ArbitraryPointScalarFieldTimeSeries &
    operator=(const KVCG_ArbitraryPointScalarFieldTimeSeries &other);
    ~KVCG_ArbitraryPointScalarFieldTimeSeries();

    void AddField_Begin(double Time) {
        InsureDistinct();
        Ref->AddField_Begin(Time);
    }
    // Goes straight to the body, relying on the preceding AddField_Begin to have made it unshared.
    // Copying the handle before AddField_Finish would share a body still being built.
    void AddField_AddPoint(const PointType &p) { Ref->AddField_AddPoint(p); }
    void AddField_Finish() { Ref->AddField_Finish(); }

    int32_t GetNumFields() const { return Ref->GetNumFields(); }
    double GetFieldTime(int32_t Index) const { return Ref->GetFieldTime(Index); }
    KVCG_ArbitraryPointScalarField GetField(int32_t Index) const { return Ref->GetField(Index); }
    KV_ReadOnlyIterator<PointType> GetFieldPoints(int32_t Index) const { return Ref->GetFieldPoints(Index); }
    KVCG_ArbitraryPointScalarField Interpolate(double Time, double MinimumSeparation) const {
        return Ref->Interpolate(Time, MinimumSeparation);
    }
    KVCG_ArbitraryPointScalarFieldTimeSeries ComputeIntegratedTimeSeries(double MinimumSeparation,
                                                                         const KV_String &Message) const;
    void ApplyToPoints(const KVCG_ArbitraryPointScalarFieldTimeSeriesApplyToPointCallback &F) {
        InsureDistinct();
        Ref->ApplyToPoints(F);
    }
    void ApplyToPointLocations(const KVCG_AffineTransformation &M) {
        InsureDistinct();
        Ref->ApplyToPointLocations(M);
    }
    int32_t GetNumRealizedFields() const { return Ref->GetNumRealizedFields(); }

private:
    void InsureDistinct();
    void MakeDistinct();
    KVCG_ArbitraryPointScalarFieldTimeSeriesRef *Ref;
};
