#pragma once
// Terrain data sources: anything that gives a ground value at a point inside an area of its own.
// The elevation and impedance families are twins: one template over the family, with the
// differences in Dravik_TerrainFamilyTraits. A source is a value that shares a reference-counted
// implementation; a change goes through copy on write, so copying a source or a whole list copies
// pointers only.
//
// The implementation classes are the kinds; the base itself is the null source. A source read
// from a case file whose kind this editor does not build is kept as the folder it was read from: it
// covers nothing, like the null source, and writes its folder back unchanged.

#include "Dravik_Question.h"

#include "KVCG_Line.h"
#include "KV_MD4.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <cstdint>
#include <typeinfo>

class Dravik_Case;
class Dravik_ChunkDrawContext;
class Dravik_Chunk_Elevation;
class Dravik_Chunk_Impedance;
class Dravik_PageLimitsFinder;
class KV_RegistryFolder;

enum class Dravik_TerrainFamily { Elevation, Impedance };

template <Dravik_TerrainFamily F> struct Dravik_TerrainFamilyTraits;

template <> struct Dravik_TerrainFamilyTraits<Dravik_TerrainFamily::Elevation> {
    // What a source without a value there answers.
    static constexpr double NoValue = 0.0;
    using Chunk = Dravik_Chunk_Elevation;
    static constexpr const char *MapNamePrefix = "ElevationDataSource~";
    static constexpr const char *TypeNames[] = {"Null Data Source", "Manually-entered Elevation Data Points",
                                                "Sondrel ELV File", "Shuttle Radar Topography Mission File",
                                                "National Elevation Dataset GridFloat File"};
};

template <> struct Dravik_TerrainFamilyTraits<Dravik_TerrainFamily::Impedance> {
    static constexpr double NoValue = -1.0;
    using Chunk = Dravik_Chunk_Impedance;
    static constexpr const char *MapNamePrefix = "ImpedanceDataSource~";
    static constexpr const char *TypeNames[] = {"Null Data Source",
                                                "Manually-entered Ground Impedance Data Points",
                                                "Sondrel IMP File",
                                                "Digital Line Graph (DLG) Hydrography (HYF) File",
                                                "National Land Cover Data (NLCD) 2001 .bil File",
                                                "Calculate from Elevation Grid"};
};

// Type ids as case files store them; the same numbers in both families.
enum Dravik_TerrainDataSourceTypeId : int32_t {
    Dravik_TerrainDataSourceTypeId_Null = 0,
    Dravik_TerrainDataSourceTypeId_Manual = 1,
};

template <Dravik_TerrainFamily F> class Dravik_TerrainDataSource;

template <Dravik_TerrainFamily F> class Dravik_TerrainDataSourceImp {
public:
    using Traits = Dravik_TerrainFamilyTraits<F>;

    explicit Dravik_TerrainDataSourceImp(int32_t typeId) : TypeId(typeId) {}
    Dravik_TerrainDataSourceImp(const Dravik_TerrainDataSourceImp &other) : TypeId(other.TypeId) {}
    Dravik_TerrainDataSourceImp &operator=(const Dravik_TerrainDataSourceImp &) = delete;
    virtual ~Dravik_TerrainDataSourceImp();

    virtual void SetUserOptionsToDefault() {}
    // A new implementation of the same kind, not yet shared.
    virtual Dravik_TerrainDataSourceImp *Clone() const { return new Dravik_TerrainDataSourceImp(*this); }
    virtual KV_String GetDescription() const { return "Do Nothing"; }
    // The area with values, in the case's storage coordinates.
    virtual KVCG_Polygon GetBoundingPolygonInStoreageCoords() const { return KVCG_Polygon(); }
    virtual void BeginQuerySession() const {}
    // The value at a location in plane coordinates inside the bounding polygon; elevation in metres,
    // flow resistivity in kPa-s/m^2 (negative: no value here).
    virtual double ComputeValue(const KV_Point<double> &) const { return Traits::NoValue; }
    virtual void EndQuerySession() const {}
    // Draws the source on the map while its row is selected; sourceIndex is its place in the list.
    // The drawer the map registers for the kind's class draws it (Dravik_TerrainDataSourceDrawer);
    // without one the source draws nothing.
    virtual void Draw(const typename Traits::Chunk *chunk, int32_t sourceIndex,
                      Dravik_ChunkDrawContext &context) const;
    virtual KV_String GetSelectedItemMapName(int32_t sourceIndex) const;
    // The user added a point (storage coordinates) on the map while the source's row was selected;
    // the kind's drawer, when it takes points, changes the list through the current case.
    virtual void HandleNotification_PointAddedOnMap(int32_t sourceIndex,
                                                    const KV_Point<double> &location) const;
    virtual void Hash(KV_Hasher &h) const { h << TypeId; }
    virtual void SaveState(KV_RegistryFolder *, Dravik_Case *) const {}
    virtual void LoadState(const KV_RegistryFolder *, Dravik_Case *) {}
    // Hands the finder each value the kind's dialog holds to limits, keys under the source's key;
    // the values are read as stored and the case check names those outside.
    virtual void FindValuesOutsideLimits(const KV_String &, const Dravik_PageLimitsFinder &) const {}
    // The kind's modal editing dialog, the question dialog the editor registers for the kind's
    // class; changes the implementation when the user accepts and ends with
    // KV_CancelCurrentOperationException on a cancel. Without a window (no dialog registered) the
    // source keeps its values. Callers edit a detached copy.
    virtual void DisplayEditDialogBox() { Dravik_AskQuestion(typeid(*this), dynamic_cast<void *>(this)); }

    int32_t GetTypeId() const { return TypeId; }
    int32_t GetReferenceCount() const { return ReferenceCount; }

private:
    friend class Dravik_TerrainDataSource<F>;
    int32_t ReferenceCount = 0;
    const int32_t TypeId;
};

template <Dravik_TerrainFamily F> class Dravik_TerrainDataSource {
public:
    using Imp = Dravik_TerrainDataSourceImp<F>;
    using TypeIdType = int32_t;
    static constexpr bool IsElevation = F == Dravik_TerrainFamily::Elevation;

    explicit Dravik_TerrainDataSource(TypeIdType typeId = Dravik_TerrainDataSourceTypeId_Null);
    // Takes a new, unshared implementation.
    explicit Dravik_TerrainDataSource(Imp *imp);
    Dravik_TerrainDataSource(const Dravik_TerrainDataSource &other) : Implementation(other.Implementation) {
        ++Implementation->ReferenceCount;
    }
    Dravik_TerrainDataSource &operator=(const Dravik_TerrainDataSource &other);
    ~Dravik_TerrainDataSource() { Release(Implementation); }

    const Imp *ROAccessImp() const { return Implementation; }
    // Detaches a shared implementation first.
    Imp *RWAccessImp();
    TypeIdType GetTypeId() const { return Implementation->GetTypeId(); }

    void SetUserOptionsToDefault() { RWAccessImp()->SetUserOptionsToDefault(); }
    KV_String GetDescription() const { return Implementation->GetDescription(); }
    KVCG_Polygon GetBoundingPolygonInStoreageCoords() const {
        return Implementation->GetBoundingPolygonInStoreageCoords();
    }
    void BeginQuerySession() const { Implementation->BeginQuerySession(); }
    double ComputeValue(const KV_Point<double> &location) const {
        return Implementation->ComputeValue(location);
    }
    void EndQuerySession() const { Implementation->EndQuerySession(); }
    KV_String GetSelectedItemMapName(int32_t sourceIndex) const {
        return Implementation->GetSelectedItemMapName(sourceIndex);
    }
    void Draw(const typename Imp::Traits::Chunk *chunk, int32_t sourceIndex,
              Dravik_ChunkDrawContext &context) const {
        Implementation->Draw(chunk, sourceIndex, context);
    }

    void BeginQueryElevationSession() const requires IsElevation { BeginQuerySession(); }
    double ComputeElevation(const KV_Point<double> &p) const requires IsElevation { return ComputeValue(p); }
    void EndQueryElevationSession() const requires IsElevation { EndQuerySession(); }
    void BeginQueryImpedanceSession() const requires(!IsElevation) { BeginQuerySession(); }
    double ComputeImpedance(const KV_Point<double> &p) const requires(!IsElevation) {
        return ComputeValue(p);
    }
    void EndQueryImpedanceSession() const requires(!IsElevation) { EndQuerySession(); }

    // The name of a type id; the empty string for one outside the table.
    static KV_String TypeIdToName(TypeIdType typeId);
    static int32_t GetNumTypeIds();

private:
    static void Release(Imp *imp);
    Imp *Implementation;
};

// The type id, then the implementation's own hash (which starts with the type id again).
template <Dravik_TerrainFamily F>
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_TerrainDataSource<F> &source);

// A sub-folder holding "TypeId" and the kind's own keys.
template <Dravik_TerrainFamily F>
void Dravik_SetTerrainDataSource(KV_RegistryFolder *folder, const KV_String &key,
                                 const Dravik_TerrainDataSource<F> &source, Dravik_Case *aCase);
// A share of the default when the sub-folder is absent; a null source when it has no "TypeId".
template <Dravik_TerrainFamily F>
Dravik_TerrainDataSource<F> Dravik_GetTerrainDataSource(const KV_RegistryFolder *folder, const KV_String &key,
                                                        const Dravik_TerrainDataSource<F> &defaultSource,
                                                        Dravik_Case *aCase);

using Dravik_ElevationDataSourceImp = Dravik_TerrainDataSourceImp<Dravik_TerrainFamily::Elevation>;
using Dravik_ImpedanceDataSourceImp = Dravik_TerrainDataSourceImp<Dravik_TerrainFamily::Impedance>;
using Dravik_ElevationDataSource = Dravik_TerrainDataSource<Dravik_TerrainFamily::Elevation>;
using Dravik_ImpedanceDataSource = Dravik_TerrainDataSource<Dravik_TerrainFamily::Impedance>;

inline KV_String ElevationDataSoureTypeIdToName(int32_t typeId) {
    return Dravik_ElevationDataSource::TypeIdToName(typeId);
}
inline KV_String ImpedanceDataSoureTypeIdToName(int32_t typeId) {
    return Dravik_ImpedanceDataSource::TypeIdToName(typeId);
}
inline void Dravik_SetElevationDataSource(KV_RegistryFolder *folder, const KV_String &key,
                                          const Dravik_ElevationDataSource &source, Dravik_Case *aCase) {
    Dravik_SetTerrainDataSource(folder, key, source, aCase);
}
inline void Dravik_SetImpedanceDataSource(KV_RegistryFolder *folder, const KV_String &key,
                                          const Dravik_ImpedanceDataSource &source, Dravik_Case *aCase) {
    Dravik_SetTerrainDataSource(folder, key, source, aCase);
}
inline Dravik_ElevationDataSource
Dravik_GetElevationDataSource(const KV_RegistryFolder *folder, const KV_String &key,
                              const Dravik_ElevationDataSource &defaultSource, Dravik_Case *aCase) {
    return Dravik_GetTerrainDataSource(folder, key, defaultSource, aCase);
}
inline Dravik_ImpedanceDataSource
Dravik_GetImpedanceDataSource(const KV_RegistryFolder *folder, const KV_String &key,
                              const Dravik_ImpedanceDataSource &defaultSource, Dravik_Case *aCase) {
    return Dravik_GetTerrainDataSource(folder, key, defaultSource, aCase);
}
