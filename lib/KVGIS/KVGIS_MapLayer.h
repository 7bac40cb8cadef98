#pragma once
// Map layers: one source of background map content (a shapefile, a line-graph file, an image, a
// drawing, chart or tile service) handled through the value class KVGIS_MapLayer, which is copied,
// compared, hashed, drawn, streamed and stored in registry folders without knowing its kind. Each
// kind derives a reference-counted body from KVGIS_MapLayerRef (copied on the first change of a
// shared body) and registers a KVGIS_MapLayerType under a numeric type code, so that a stored
// layer is re-created from its code alone. GUI thread only: counts and the registry are unguarded.

#include "KVGIS_CoordinateSystem.h"

#include "KVPIC_DrawStageType.h"

#include "KV_Assert.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_Iterator.h"
#include "KV_MD4.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_String.h"

#include <cstdint>

class KVGIS_Canvas;
class KVGIS_MapLayer;
class KVGIS_MapLayerType;

using KVGIS_BBox = KV_Rectangle<double>;

// The body of a layer of one kind, holding that kind's options.
class KVGIS_MapLayerRef {
public:
    explicit KVGIS_MapLayerRef(const KVGIS_MapLayerType &type) : Type(type) {}
    KVGIS_MapLayerRef(const KVGIS_MapLayerRef &other) : ReferenceCount(0), Type(other.Type) {}
    KVGIS_MapLayerRef &operator=(const KVGIS_MapLayerRef &) = delete;
    virtual ~KVGIS_MapLayerRef();

    virtual KVGIS_MapLayerRef *Clone() const = 0;
    virtual KV_String GetName() const = 0;
    virtual void DisplayOptionsDialogBox() = 0;
    virtual bool ShouldDisplayOnlyAtSlippyMapZoomLevels() const { return false; }
    // Whether the layer can be drawn only in one projection; when so, that projection (chosen for
    // the reference point given in its own system) is written into the first argument.
    virtual bool RequiresProjection(KVGIS_CoordinateSystem &, KV_Point<double>,
                                    const KVGIS_CoordinateSystem &) const {
        return false;
    }
    virtual KVGIS_BBox GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const = 0;
    virtual void Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const = 0;
    virtual void PutState(KV_BinaryStreamFormatter &f) const = 0;
    virtual void GetState(KV_BinaryStreamParser &p) = 0;
    virtual void SaveTo(KV_RegistryFolder *folder) const = 0;
    virtual void LoadFrom(const KV_RegistryFolder *folder) = 0;
    // Feeds every option that affects the layer; two layers are equal when these digests agree.
    virtual void Hash(KV_Hasher &h) const = 0;

    KV_String GetTypeName() const;
    int32_t GetTypeCode() const;
    const KVGIS_MapLayerType &GetType() const { return Type; }
    int32_t GetReferenceCount() const { return ReferenceCount; }
    void IncrementReferenceCount() { ++ReferenceCount; }
    void DecrementReferenceCount();

private:
    int32_t ReferenceCount = 0;
    const KVGIS_MapLayerType &Type;
};

// One kind of layer: its name and code, and the maker of new bodies. The instances live for the
// whole process and register themselves at the first initialization stage.
class KVGIS_MapLayerType {
public:
    virtual ~KVGIS_MapLayerType() = default;
    virtual KV_String GetTypeName() const = 0;
    virtual int32_t GetTypeCode() const = 0;
    virtual KVGIS_MapLayerRef *CreateNewRef() const = 0;
    KVGIS_MapLayer CreateNew() const;

    // A code is registered once only.
    static void Register(KVGIS_MapLayerType *type);
    static bool IsRecognizedMapLayerTypeIndex(long code);
    // The code must be registered.
    static KVGIS_MapLayer CreateNewByMapLayerTypeIndex(long code);
    static KV_ReadOnlyIterator<KVGIS_MapLayerType *> GetRegisteredTypeIterator();
    // The registered type of the code, or null.
    static const KVGIS_MapLayerType *FindRegisteredType(long code);
};

// The value handle of one layer; without a body it is the empty layer.
class KVGIS_MapLayer {
public:
    KVGIS_MapLayer() = default;
    // Takes a new body (count 0).
    explicit KVGIS_MapLayer(KVGIS_MapLayerRef *ref);
    KVGIS_MapLayer(const KVGIS_MapLayer &other);
    KVGIS_MapLayer &operator=(const KVGIS_MapLayer &other);
    ~KVGIS_MapLayer();

    bool IsEmpty() const { return Ref == nullptr; }
    bool operator==(const KVGIS_MapLayer &other) const;
    bool operator!=(const KVGIS_MapLayer &other) const { return !(*this == other); }

    KV_String GetTypeName() const;
    int32_t GetTypeCode() const { return Ref ? Ref->GetTypeCode() : 0; }
    KV_String GetName() const;
    void DisplayOptionsDialogBox();
    // Gives this value a body of its own before the body changes.
    void InsureDistinct();
    bool ShouldDisplayOnlyAtSlippyMapZoomLevels() const;
    bool RequiresProjection(KVGIS_CoordinateSystem &required, KV_Point<double> referencePoint,
                            const KVGIS_CoordinateSystem &referenceSystem) const;
    KVGIS_BBox GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const;
    void Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const;

    const KVGIS_MapLayerRef *GetRef() const { return Ref; }
    // The body for a change; InsureDistinct first.
    KVGIS_MapLayerRef *GetMutableRef();

private:
    KVGIS_MapLayerRef *Ref = nullptr;

    friend KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KVGIS_MapLayer &layer);
};

// The stream marker of the current layer form; any other non-zero leading value is the type code
// of the older form, whose state follows directly.
constexpr int32_t KVGIS_MapLayerStreamMarker = 2000999;

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KVGIS_MapLayer &layer);
// An older stream naming an unregistered code cannot be read further (nothing tells the length of
// that kind's state): it raises "Error reading binary stream".
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KVGIS_MapLayer &layer);
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_MapLayer &layer);
void KVGIS_SetMapLayer(KV_RegistryFolder *folder, const KV_String &key, const KVGIS_MapLayer &layer);
KVGIS_MapLayer KVGIS_GetMapLayer(const KV_RegistryFolder *folder, const KV_String &key,
                                 const KVGIS_MapLayer &defaultLayer);

// The stream form most kinds give their state: their options stored in a registry folder under
// "Options" (by the kind's own setter), the folder written in its binary form.
template <class Options>
void KVGIS_PutOptionsAsState(KV_BinaryStreamFormatter &f, const Options &options,
                             void (*set)(KV_RegistryFolder *, const KV_String &, const Options &)) {
    KV_RegistryFolder folder;
    set(&folder, "Options", options);
    KV_SaveRegistryFolderToBinaryStream(f, folder);
}
template <class Options>
Options KVGIS_GetOptionsFromState(KV_BinaryStreamParser &p,
                                  Options (*get)(const KV_RegistryFolder *, const KV_String &,
                                                 const Options &)) {
    KV_RegistryFolder folder;
    KV_LoadRegistryFolderFromBinaryStream(p, folder);
    return get(&folder, "Options", Options());
}

// A new layer of `type` whose reference (of class Ref) takes the options; `refName` is the text of
// the assertion that the type made a reference of that class.
template <class Ref, class Options>
KVGIS_MapLayer KVGIS_CreateMapLayerWithOptions(const KVGIS_MapLayerType &type, const Options &options,
                                               const char *refName, const char *sourceFile) {
    KVGIS_MapLayer layer = type.CreateNew();
    auto *ref = dynamic_cast<Ref *>(layer.GetMutableRef());
    KV_AssertText(ref, refName, sourceFile);
    if (ref)
        ref->SetOptions(options);
    return layer;
}
