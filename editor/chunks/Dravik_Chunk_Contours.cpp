/*
 * Holds a case's single set of contour options: levels, coordinate system and metadata texts. The
 * chunk is found by using the type id as its instance id, so no separate id has to be kept. Levels
 * and metadata have field kinds of their own, which bundle how a value is saved, loaded, hashed,
 * compared and altered. The field list joins these with defaults and limits, and the constructor,
 * hashing, saving and loading all run through it.
 */
#include "Dravik_Chunk_Contours.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Model.h"

#include "KVGIS_FieldKinds.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"

namespace {
// A function with a local static, so the id is ready whenever it is asked for, including while the
// type object below is being constructed.
const KV_UID &ContoursTypeId() {
    static const KV_UID id(KV_String("0012-c2dc-0000-cf61-0417-6ac2-8c35-b6e3"));
    return id;
}

class Dravik_ChunkType_Contours : public Dravik_ChunkType {
public:
    Dravik_ChunkType_Contours()
        : Dravik_ChunkType(ContoursTypeId(), "Contours", "Contours", InstanceNumber_Single, Category_User,
                           Dravik_NoiseModelIdSet(~0u), 308, "Dravik_RunningCases_id;Dravik_ContoursChunk_id",
                           99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Contours; }
};

// Needed for its constructor, which passes the type to the base class. The accessors below use
// ContoursTypeId() and never name this object, but it must stay.
const Dravik_ChunkType_Contours ChunkType_Contours;

const KV_Array<double> &DefaultContourLevels() {
    static const KV_Array<double> levels = [] {
        KV_Array<double> a;
        a.SetLength(5, 0.0);
        // Gives 65, 70, 75, 80 and 85 dB: i = 0 yields 65 and i = 4 yields 65 + 20.
        for (int32_t i = 0; i < 5; ++i)
            a[i] = 65.0 + 5 * i;
        return a;
    }();
    return levels;
}

// The levels as a sequence; a missing sequence gives the defaults, a stored one any number.
const KV_FieldKind<KV_Array<double>> FieldKind_Levels{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_Array<double> &v) {
        // The iterator is taken from a copy, so the caller's constant array is left alone.
        KV_Array<double> levels(v);
        KV_SetSequence<double>(f, k, KV_SetDouble, levels.GetIterator());
    },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_Array<double> &d) {
        KV_Vector<double> stored;
        // Only a missing sequence gives the defaults. A stored sequence with no elements gives an
        // empty array, so a list the user has emptied stays empty after loading.
        if (!KV_GetSequence<double>(f, k, KV_GetDouble, 0.0, stored))
            return d;
        KV_Array<double> levels;
        levels.SetLength(stored.GetNumElements(), 0.0);
        for (int32_t i = 0; i < stored.GetNumElements(); ++i)
            levels[i] = stored[i];
        return levels;
    },
    [](KV_Hasher &h, const KV_Array<double> &v) {
        // The count goes in first, so that the end of the list is part of the hash and values
        // hashed afterwards cannot pass for further levels.
        h << v.GetLength();
        for (int32_t i = 0; i < v.GetLength(); ++i)
            h << v[i];
    },
    [](const KV_Array<double> &a, const KV_Array<double> &b) {
        // Equal lengths are settled first, which keeps the index valid in both arrays below. The
        // comparison is exact and depends on order: 65, 70 differs from 70, 65.
        if (a.GetLength() != b.GetLength())
            return false;
        for (int32_t i = 0; i < a.GetLength(); ++i)
            if (a[i] != b[i])
                return false;
        return true;
    },
    [](const KV_Array<double> &v) {
        // Makes a value that is sure to differ, by being one longer. The new array is filled with
        // 90.0 and the old levels are copied over its front, so 65, 70 becomes 65, 70, 90 and an
        // empty list becomes 90.
        KV_Array<double> other;
        other.SetLength(v.GetLength() + 1, 90.0);
        for (int32_t i = 0; i < v.GetLength(); ++i)
            other[i] = v[i];
        return other;
    }};

// Two sets count as equal when their hashes match, so an element left out of the set's hash
// operator would make a change to it go unnoticed.
const KV_FieldKind<Dravik_ContourMetadataSet> FieldKind_MetadataSet{
    Dravik_SetContourMetadataSet, Dravik_GetContourMetadataSet,
    KV_HashWithOperator<Dravik_ContourMetadataSet>,
    KV_EqualByHash<Dravik_ContourMetadataSet, KV_HashWithOperator<Dravik_ContourMetadataSet>>,
    [](const Dravik_ContourMetadataSet &v) {
        Dravik_ContourMetadataSet other(v);
        const Dravik_MetadataElementIdType first = static_cast<Dravik_MetadataElementIdType>(0);
        // Lengthening the first element's text always changes it: "abc" becomes "abcx", and an
        // element that is not set becomes "x".
        other.SetElementValue(first, v.ElementValueIsSet(first) ? v.GetElementValue(first) + "x" : "x");
        return other;
    }};
} // namespace

KV_UID Dravik_GetContoursChunkTypeId() {
    return ContoursTypeId();
}

Dravik_Chunk_Contours *Dravik_GetContours(Dravik_Case &aCase) {
    // The single chunk carries the type id as its instance id. The cast gives null when the chunk
    // is absent or of another class, so callers have to test the result.
    return dynamic_cast<Dravik_Chunk_Contours *>(aCase.GetChunkByInstanceId(ContoursTypeId()));
}

const KV_FieldList<Dravik_Chunk_Contours> &Dravik_Chunk_Contours::GetFieldList() {
    using Contours = Dravik_Chunk_Contours;
    static const Dravik_ChunkFieldList<Contours> list([](KV_FieldList<Contours> &l) {
        // Each level is held to the list's limits: one the page would refuse is read as stored and
        // named by the case check.
        const KV_FieldInfo &levels =
            Dravik_HoldToPageLimits(l.Add("ContourLevels", &Contours::ContourLevels, FieldKind_Levels,
                                          DefaultContourLevels(), KV_FieldChecksum_UndoAndFull)
                                        .Label("Contour Le&vels")
                                        .Units("dB"),
                                    Dravik_GetMinContourLevel(), Dravik_GetMaxContourLevel())
                .GetInfo();
        // The walk keeps a reference to the field's info and reads its limits when it runs. The
        // info therefore has to stay at the same address while later fields are added and for as
        // long as the list lives.
        Dravik_AddValuesOutsideLimitsWalk<Contours>(
            [&levels](const Contours &c, const Dravik_PageLimitsFinder &finder) {
                // Each level is tested by itself and reported with its zero-based index.
                for (int32_t i = 0; i < c.ContourLevels.GetLength(); ++i)
                    finder.Element(levels.Key, i)
                        .Number(KV_String(), c.ContourLevels[i], levels.Lowest, levels.Highest,
                                Dravik_ShownUnit::Of(levels));
            });
        l.Add("ContourCoordinateSystem", &Contours::ContourCoordinateSystem,
              KVGIS_FieldKind_CoordinateSystem_CurrentOptions, KVGIS_CoordinateSystemInputToken(),
              KV_FieldChecksum_UndoAndFull)
            .Label("Coordinate S&ystem");
        // Only the chosen system's options are stored, and held to the input's limits.
        Dravik_AddValuesOutsideLimitsWalk<Contours>(
            [](const Contours &c, const Dravik_PageLimitsFinder &finder) {
                // This text must match the key the field was added under just above.
                static const KV_String key("ContourCoordinateSystem");
                finder.CoordinateSystem(key, c.ContourCoordinateSystem, false);
            });
        l.Add("ContourMetadataSet", &Contours::ContourMetadataSet, FieldKind_MetadataSet,
              Dravik_ContourMetadataSet(), KV_FieldChecksum_UndoAndFull)
            .Label("Contour Meta&data")
            // The texts of the metadata file beside an exported shapefile describe the contours.
            .ChangesNoResults();
    });
    return list;
}

Dravik_Chunk_Contours::Dravik_Chunk_Contours() {
    // A new chunk starts with the five default levels. Clone copies the members instead and does
    // not come through here.
    GetFieldList().SetToDefaults(*this);
}

void Dravik_Chunk_Contours::SetContourLevels(const KV_Array<double> &levels) {
    // As in the other setters, the update is noted before the member changes. The levels are
    // stored as given, neither sorted nor limited; values out of range are left to the walk in the
    // field list.
    NoteUpdate();
    ContourLevels = levels;
}

void Dravik_Chunk_Contours::SetContourCoordinateSystem(const KVGIS_CoordinateSystemInputToken &token) {
    NoteUpdate();
    ContourCoordinateSystem = token;
}

void Dravik_Chunk_Contours::SetContourMetadataSet(const Dravik_ContourMetadataSet &set) {
    NoteUpdate();
    ContourMetadataSet = set;
}

void Dravik_Chunk_Contours::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    // All three fields are added for the undo and full checksums.
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_Contours::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_Contours::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    // The field list replaces the constructor's values, after the base class has read its own part
    // of the same folder.
    GetFieldList().Load(*this, folder);
}
