/*
 * Implements the shared, copy-on-write handle for terrain sources and the factory that makes the
 * implementation for a type id, for both the elevation and impedance families. Handles share one
 * counted implementation; reading goes straight to it, while writing goes through RWAccessImp,
 * which clones it first if another handle shares it. Loading reads the type id, makes the matching
 * kind and lets it read its own folder; an id the factory does not know becomes a kept source that
 * carries the folder's text through to the next save.
 */
#include "Dravik_TerrainDataSource.h"

#include "Dravik_ChunkFieldChecks.h"

#include "Dravik_ElevationDataSource_File_NED.h"
#include "Dravik_ElevationDataSource_File_SRTM.h"
#include "Dravik_ElevationDataSource_File_SondrelELV.h"
#include "Dravik_ElevationDataSource_Manual.h"
#include "Dravik_ImpedanceDataSource_ElevationGrid.h"
#include "Dravik_ImpedanceDataSource_File_DLG_Hydrography.h"
#include "Dravik_ImpedanceDataSource_File_NLCD2001.h"
#include "Dravik_ImpedanceDataSource_Manual.h"
#include "Dravik_TerrainDataSourceDrawer.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSink.h"
#include "TESSAM_Checksum.h"

#include "KV_ToString.h"

#include <iterator>
#include <memory>
#include <vector>

namespace {
constexpr const char *SourceFile = "editor/terrain/Dravik_TerrainDataSource";

// Declared ahead because HighestKind calls it and the kinds it builds are defined further down.
template <Dravik_TerrainFamily F> Dravik_TerrainDataSourceImp<F> *MakeKind(int32_t typeId);

// The kinds this editor builds are numbered from the null source's on without a gap: the highest.
template <Dravik_TerrainFamily F> int32_t HighestKind() {
    static const int32_t highest = [] {
        int32_t id = Dravik_TerrainDataSourceTypeId_Null;
        // Probes by building the next kind and discarding it at once, until the factory returns
        // null. A new kind must therefore take the next free number, or the probe stops before it.
        // The result is worked out once per family.
        while (const std::unique_ptr<Dravik_TerrainDataSourceImp<F>> kind{MakeKind<F>(id + 1)})
            ++id;
        return id;
    }();
    return highest;
}

// A source of a kind this editor does not build, kept as the folder it was read from so that the
// case file writes it back unchanged. It covers nothing, so the case check names it: no run goes
// without the terrain the source was meant to give.
template <Dravik_TerrainFamily F> class KeptSourceImp : public Dravik_TerrainDataSourceImp<F> {
public:
    // The unknown id goes to the base unchanged, so GetTypeId returns it and saving writes the
    // same number back.
    KeptSourceImp(int32_t typeId, KV_String folderText)
        : Dravik_TerrainDataSourceImp<F>(typeId), FolderText(std::move(folderText)) {}
    Dravik_TerrainDataSourceImp<F> *Clone() const override { return new KeptSourceImp(*this); }
    void Hash(KV_Hasher &h) const override {
        Dravik_TerrainDataSourceImp<F>::Hash(h);
        // The text is turned back into a folder and hashed in its XML form, under a fixed name and
        // a default id, so the hash follows the folder's contents and not where it sits in the
        // case.
        KV_RegistryFolder scratch;
        scratch.ReadFromString(FolderText);
        KV_String text;
        KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(text), scratch, "Source", KV_UID());
        TESSAM_HashText(h, text);
    }
    void FindValuesOutsideLimits(const KV_String &key, const Dravik_PageLimitsFinder &finder) const override {
        static const KV_String typeIdKey("TypeId");
        // The kept id is one the factory refused, so with gapless numbering it falls outside this
        // range and the finder is given a value beyond its limits.
        finder.Below(key).Number(typeIdKey, this->GetTypeId(), Dravik_TerrainDataSourceTypeId_Null,
                                 HighestKind<F>());
    }
    void SaveState(KV_RegistryFolder *folder, Dravik_Case *) const override {
        // Works on a scratch folder parsed afresh, since the entries are moved out of it below;
        // FolderText stays whole for further saves. The base's SaveState is not called, as the
        // text already holds what was read.
        KV_RegistryFolder scratch;
        scratch.ReadFromString(FolderText);
        // The keys are gathered before anything is released, so that the folder is not altered
        // while it is being iterated. TypeId is left out because Dravik_SetTerrainDataSource has
        // already written it.
        std::vector<KV_String> keys;
        for (auto it = scratch.GetKeys(); it.IsValid(); it.Increment())
            if (it.Value() != "TypeId")
                keys.push_back(it.Value());
        for (const KV_String &key : keys)
            folder->AssumeOwnership(key, scratch.ReleaseOwnership(key));
    }

private:
    KV_String FolderText;
};

// The kinds this editor builds; null for any other type id.
template <Dravik_TerrainFamily F> Dravik_TerrainDataSourceImp<F> *MakeKind(int32_t typeId) {
    // The null kind is the base class itself. The caller owns the object returned here.
    if (typeId == Dravik_TerrainDataSourceTypeId_Null)
        return new Dravik_TerrainDataSourceImp<F>(typeId);
    if (typeId == Dravik_TerrainDataSourceTypeId_Manual) {
        // The choice has to be made at compile time: each branch returns a class of one family,
        // which does not convert to the other family's base.
        if constexpr (F == Dravik_TerrainFamily::Elevation)
            return new Dravik_ElevationDataSourceImp_Manual;
        else
            return new Dravik_ImpedanceDataSourceImp_Manual;
    }
    if (typeId == Dravik_TerrainDataSourceImp_File_SuiteGrid<F>::TypeId)
        return new Dravik_TerrainDataSourceImp_File_SuiteGrid<F>;
    // Past this point the ids are read per family, so a number means a kind only together with its
    // family: 4 is the NLCD 2001 source for impedance.
    if constexpr (F == Dravik_TerrainFamily::Elevation) {
        if (typeId == Dravik_ElevationDataSourceImp_File_SRTM::TypeId)
            return new Dravik_ElevationDataSourceImp_File_SRTM;
        if (typeId == Dravik_ElevationDataSourceImp_File_NED::TypeId)
            return new Dravik_ElevationDataSourceImp_File_NED;
    } else {
        if (typeId == Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography::TypeId)
            return new Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography;
        if (typeId == Dravik_ImpedanceDataSourceImp_File_NLCD2001::TypeId)
            return new Dravik_ImpedanceDataSourceImp_File_NLCD2001;
        if (typeId == Dravik_ImpedanceDataSourceImp_ElevationGrid::TypeId)
            return new Dravik_ImpedanceDataSourceImp_ElevationGrid;
    }
    return nullptr;
}

// Never returns null: an id that has a name but no kind built here gets a plain base object
// carrying that id.
template <Dravik_TerrainFamily F> Dravik_TerrainDataSourceImp<F> *MakeImp(int32_t typeId) {
    if (Dravik_TerrainDataSourceImp<F> *imp = MakeKind<F>(typeId))
        return imp;
    return new Dravik_TerrainDataSourceImp<F>(typeId);
}
} // namespace

template <Dravik_TerrainFamily F> Dravik_TerrainDataSourceImp<F>::~Dravik_TerrainDataSourceImp() {
    // An implementation may be destroyed only once no handle counts it; Release brings the count
    // to 0 before deleting.
    KV_AssertText(ReferenceCount == 0, "ReferenceCount == 0", SourceFile);
}

template <Dravik_TerrainFamily F>
void Dravik_TerrainDataSourceImp<F>::Draw(const typename Traits::Chunk *chunk, int32_t sourceIndex,
                                          Dravik_ChunkDrawContext &context) const {
    // A source without a registered drawer, or whose drawer has no Draw function, draws nothing.
    if (const Dravik_TerrainDataSourceDrawer<F> *drawer = Dravik_FindTerrainDataSourceDrawer(*this))
        if (drawer->Draw)
            drawer->Draw(*this, chunk, sourceIndex, context);
}

template <Dravik_TerrainFamily F>
void Dravik_TerrainDataSourceImp<F>::HandleNotification_PointAddedOnMap(
    int32_t sourceIndex, const KV_Point<double> &location) const {
    if (const Dravik_TerrainDataSourceDrawer<F> *drawer = Dravik_FindTerrainDataSourceDrawer(*this))
        if (drawer->AddPointOnMap)
            drawer->AddPointOnMap(*this, sourceIndex, location);
}

template <Dravik_TerrainFamily F>
KV_String Dravik_TerrainDataSourceImp<F>::GetSelectedItemMapName(int32_t sourceIndex) const {
    // The default name is the family's prefix and the source index, so index 3 gives the prefix
    // followed by 3. Kinds with selectable points override it.
    return KV_String(Traits::MapNamePrefix) + KV_ToString(sourceIndex);
}

template <Dravik_TerrainFamily F> Dravik_TerrainDataSource<F>::Dravik_TerrainDataSource(TypeIdType typeId) {
    const bool known = 0 <= typeId && typeId < GetNumTypeIds();
    KV_AssertText(known, "false", SourceFile);
    // If the assertion lets execution go on, a bad id yields the null source, so the handle still
    // has an implementation.
    Implementation = MakeImp<F>(known ? typeId : Dravik_TerrainDataSourceTypeId_Null);
    Implementation->ReferenceCount = 1;
}

template <Dravik_TerrainFamily F>
Dravik_TerrainDataSource<F>::Dravik_TerrainDataSource(Imp *imp) : Implementation(imp) {
    // Takes over the object and overwrites its count, so it must be non-null and not yet held by
    // another handle.
    Implementation->ReferenceCount = 1;
}

template <Dravik_TerrainFamily F>
Dravik_TerrainDataSource<F> &Dravik_TerrainDataSource<F>::operator=(const Dravik_TerrainDataSource &other) {
    // Take the new share first, so that assigning a value to itself is harmless.
    ++other.Implementation->ReferenceCount;
    // Assigning a sole handle to itself takes the count 1, 2, 1. Releasing first would take it to
    // 0 and delete the object about to be assigned.
    Release(Implementation);
    Implementation = other.Implementation;
    return *this;
}

template <Dravik_TerrainFamily F>
typename Dravik_TerrainDataSource<F>::Imp *Dravik_TerrainDataSource<F>::RWAccessImp() {
    // A sole holder writes in place. With three sharers, the clone gets count 1 and the old object
    // drops to 2, so the others do not see the change.
    if (Implementation->ReferenceCount < 2)
        return Implementation;
    // Cloning comes before the release, so a clone that throws leaves this handle as it was.
    Imp *clone = Implementation->Clone();
    Release(Implementation);
    clone->ReferenceCount = 1;
    Implementation = clone;
    return clone;
}

template <Dravik_TerrainFamily F> void Dravik_TerrainDataSource<F>::Release(Imp *imp) {
    KV_AssertText(imp->ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--imp->ReferenceCount <= 0) {
        imp->ReferenceCount = 0;
        delete imp;
    }
}

template <Dravik_TerrainFamily F> int32_t Dravik_TerrainDataSource<F>::GetNumTypeIds() {
    // Counts the names in the family's table, not the kinds the factory builds, so adding a name
    // widens what the constructor accepts.
    return static_cast<int32_t>(std::size(Imp::Traits::TypeNames));
}

template <Dravik_TerrainFamily F> KV_String Dravik_TerrainDataSource<F>::TypeIdToName(TypeIdType typeId) {
    if (typeId < 0 || typeId >= GetNumTypeIds()) {
        KV_AssertText(false, "false", SourceFile);
        return KV_String();
    }
    return Imp::Traits::TypeNames[typeId];
}

template <Dravik_TerrainFamily F>
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_TerrainDataSource<F> &source) {
    // The id goes in first, so that two kinds with the same contents still feed the hash
    // differently.
    h << source.GetTypeId();
    source.ROAccessImp()->Hash(h);
    return h;
}

template <Dravik_TerrainFamily F>
void Dravik_SetTerrainDataSource(KV_RegistryFolder *folder, const KV_String &key,
                                 const Dravik_TerrainDataSource<F> &source, Dravik_Case *aCase) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetInt32(sub, "TypeId", source.GetTypeId());
    source.ROAccessImp()->SaveState(sub, aCase);
}

template <Dravik_TerrainFamily F>
Dravik_TerrainDataSource<F> Dravik_GetTerrainDataSource(const KV_RegistryFolder *folder, const KV_String &key,
                                                        const Dravik_TerrainDataSource<F> &defaultSource,
                                                        Dravik_Case *aCase) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    // A missing folder gives the caller's default, whereas a folder without a TypeId is read as
    // the null source.
    if (!sub)
        return defaultSource;
    const int32_t typeId = KV_GetInt32(sub, "TypeId", Dravik_TerrainDataSourceTypeId_Null);
    // A case file is outside input: a kind not built here, or a number outside the table, is kept
    // as read rather than refused.
    Dravik_TerrainDataSourceImp<F> *imp = MakeKind<F>(typeId);
    // The kept folder is written from a copy, which lists its keys as the binary form does, so that
    // the text is the same however the folder was read.
    if (!imp)
        return Dravik_TerrainDataSource<F>(
            new KeptSourceImp<F>(typeId, KV_RegistryFolder(*sub).WriteToString()));
    // The handle sets the count to 1 before loading, so RWAccessImp below returns this same object
    // and not a clone.
    Dravik_TerrainDataSource<F> source(imp);
    source.RWAccessImp()->LoadState(sub, aCase);
    return source;
}

// The template bodies are defined in this unit, so other units can link only to what is
// instantiated here; a further family needs its own line below.
#define DRAVIK_INSTANTIATE_TERRAIN_SOURCE(F)                                                                 \
    template class Dravik_TerrainDataSourceImp<F>;                                                           \
    template class Dravik_TerrainDataSource<F>;                                                              \
    template KV_Hasher &operator<<(KV_Hasher &, const Dravik_TerrainDataSource<F> &);                        \
    template void Dravik_SetTerrainDataSource(KV_RegistryFolder *, const KV_String &,                        \
                                              const Dravik_TerrainDataSource<F> &, Dravik_Case *);           \
    template Dravik_TerrainDataSource<F> Dravik_GetTerrainDataSource(                                        \
        const KV_RegistryFolder *, const KV_String &, const Dravik_TerrainDataSource<F> &, Dravik_Case *);
DRAVIK_INSTANTIATE_TERRAIN_SOURCE(Dravik_TerrainFamily::Elevation)
DRAVIK_INSTANTIATE_TERRAIN_SOURCE(Dravik_TerrainFamily::Impedance)
