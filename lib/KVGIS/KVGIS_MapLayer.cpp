/*
 * Keeps map layers as reference-counted bodies behind value handles: copying a handle only raises
 * the count, and a shared body is cloned when one of its holders is about to change it. Types
 * enter a process-wide table keyed by code; both readers look up the stored code there, create a
 * fresh body and let it load its own state. The stream form and the registry form use different
 * key names, so a change to one does not carry over to the other. A handle without a body acts as
 * the empty layer, with type code 0.
 */
#include "KVGIS_MapLayer.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_Map.h"
#include "KV_RegistryBinaryStream.h"

namespace {
constexpr char SourceFile[] = "lib/KVGIS_MapLayer";
const char *const EmptyLayerName = "Empty Layer";

// The registered types by code; the types are static instances of their kinds, never owned here.
KV_Map<long, KVGIS_MapLayerType *> &RegisteredMapLayerTypes() {
    // Built on the first call, so a type that registers during static initialization finds the
    // table ready whatever the order of the source files.
    static KV_Map<long, KVGIS_MapLayerType *> types;
    return types;
}

KV_UID Digest(const KVGIS_MapLayerRef &ref) {
    KV_Hasher h;
    ref.Hash(h);
    return h.GetHash();
}
} // namespace

// --- body ---

KVGIS_MapLayerRef::~KVGIS_MapLayerRef() {
    KV_AssertText(ReferenceCount == 0, "ReferenceCount == 0", SourceFile);
}

KV_String KVGIS_MapLayerRef::GetTypeName() const {
    return Type.GetTypeName();
}

int32_t KVGIS_MapLayerRef::GetTypeCode() const {
    return Type.GetTypeCode();
}

void KVGIS_MapLayerRef::DecrementReferenceCount() {
    KV_AssertText(ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (ReferenceCount <= 0)
        return;
    // The last release destroys the body: a count of 2 drops to 1 and the body stays, 1 drops to 0
    // and it is gone. Nothing may touch the body after that.
    if (--ReferenceCount == 0)
        delete this;
}

// --- types ---

KVGIS_MapLayer KVGIS_MapLayerType::CreateNew() const {
    return KVGIS_MapLayer(CreateNewRef());
}

// Keeps the pointer itself, so the type must outlive every lookup. Code 0 has to stay
// unregistered, because the registry form stores it for the empty layer, and 2000999 at the head
// of an older stream would be taken for the marker.
void KVGIS_MapLayerType::Register(KVGIS_MapLayerType *type) {
    auto &types = RegisteredMapLayerTypes();
    const long code = type->GetTypeCode();
    if (types.ContainsKey(code)) {
        KV_AssertFailed("not FindMatchingLink (Table [TableIndex], Key)", "lib/KV_Map");
        types.UpdateExisting(code, type); // the later registration is the one found
        return;
    }
    types.AddNew(code, type);
}

bool KVGIS_MapLayerType::IsRecognizedMapLayerTypeIndex(long code) {
    return RegisteredMapLayerTypes().ContainsKey(code);
}

const KVGIS_MapLayerType *KVGIS_MapLayerType::FindRegisteredType(long code) {
    KVGIS_MapLayerType *type = nullptr;
    return RegisteredMapLayerTypes().GetValue(code, type) ? type : nullptr;
}

KVGIS_MapLayer KVGIS_MapLayerType::CreateNewByMapLayerTypeIndex(long code) {
    const KVGIS_MapLayerType *type = FindRegisteredType(code);
    KV_AssertText(type, "MatchingLink", "lib/KV_Map");
    return type ? type->CreateNew() : KVGIS_MapLayer();
}

KV_ReadOnlyIterator<KVGIS_MapLayerType *> KVGIS_MapLayerType::GetRegisteredTypeIterator() {
    return RegisteredMapLayerTypes().GetValueIterator();
}

// --- the value ---

KVGIS_MapLayer::KVGIS_MapLayer(KVGIS_MapLayerRef *ref) : Ref(ref) {
    if (Ref)
        Ref->IncrementReferenceCount();
}

KVGIS_MapLayer::KVGIS_MapLayer(const KVGIS_MapLayer &other) : Ref(other.Ref) {
    if (Ref)
        Ref->IncrementReferenceCount();
}

KVGIS_MapLayer &KVGIS_MapLayer::operator=(const KVGIS_MapLayer &other) {
    // The new body is counted before the old one is released. When a sole holder is assigned to
    // itself the count goes 1, 2, 1; the reverse order would reach 0 and delete the body still in
    // use.
    if (other.Ref)
        other.Ref->IncrementReferenceCount();
    KVGIS_MapLayerRef *old = Ref;
    Ref = other.Ref;
    if (old)
        old->DecrementReferenceCount();
    return *this;
}

KVGIS_MapLayer::~KVGIS_MapLayer() {
    if (Ref)
        Ref->DecrementReferenceCount();
}

bool KVGIS_MapLayer::operator==(const KVGIS_MapLayer &other) const {
    if (Ref == other.Ref)
        return true;
    // Two empty handles were already found equal above, so here just one side lacks a body.
    if (!Ref || !other.Ref)
        return false;
    return Digest(*Ref) == Digest(*other.Ref);
}

KV_String KVGIS_MapLayer::GetTypeName() const {
    return Ref ? Ref->GetTypeName() : KV_String(EmptyLayerName);
}

KV_String KVGIS_MapLayer::GetName() const {
    return Ref ? Ref->GetName() : KV_String(EmptyLayerName);
}

void KVGIS_MapLayer::DisplayOptionsDialogBox() {
    if (!Ref)
        return;
    // The dialog works on the body in place, so a shared one is split off first; otherwise the
    // other handles would change too.
    InsureDistinct();
    Ref->DisplayOptionsDialogBox();
}

void KVGIS_MapLayer::InsureDistinct() {
    KV_AssertText(Ref, "Ref", SourceFile);
    if (!Ref || Ref->GetReferenceCount() < 2)
        return;
    // The clone must start with count 0, as the base copy constructor gives it, and is raised to 1
    // for this handle. The old body had at least 2 holders, so releasing it cannot delete it: 3
    // becomes 2.
    KVGIS_MapLayerRef *copy = Ref->Clone();
    copy->IncrementReferenceCount();
    Ref->DecrementReferenceCount();
    Ref = copy;
}

KVGIS_MapLayerRef *KVGIS_MapLayer::GetMutableRef() {
    if (Ref)
        InsureDistinct();
    return Ref;
}

bool KVGIS_MapLayer::ShouldDisplayOnlyAtSlippyMapZoomLevels() const {
    return Ref && Ref->ShouldDisplayOnlyAtSlippyMapZoomLevels();
}

bool KVGIS_MapLayer::RequiresProjection(KVGIS_CoordinateSystem &required, KV_Point<double> referencePoint,
                                        const KVGIS_CoordinateSystem &referenceSystem) const {
    return Ref && Ref->RequiresProjection(required, referencePoint, referenceSystem);
}

KVGIS_BBox KVGIS_MapLayer::GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const {
    return Ref ? Ref->GetBoundingBox(coordinateSystem) : KVGIS_BBox();
}

void KVGIS_MapLayer::Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const {
    if (Ref)
        Ref->Draw(canvas, stage);
}

// --- stored forms ---

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KVGIS_MapLayer &layer) {
    const KVGIS_MapLayerRef *ref = layer.GetRef();
    if (!ref) {
        f.PutInt32(0);
        return f;
    }
    f.PutInt32(KVGIS_MapLayerStreamMarker);
    KV_RegistryFolder folder;
    KV_SetInt32(&folder, "LayerType", ref->GetTypeCode());
    {
        KV_BinaryStreamFormatter state = folder.OpenBinaryDataForWriting("DataStream");
        ref->PutState(state);
    }
    KV_SaveRegistryFolderToBinaryStream(f, folder);
    return f;
}

KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KVGIS_MapLayer &layer) {
    // The first value picks the form: 0 is the empty layer, 2000999 announces a folder, and
    // anything else, say 7, is itself looked up as a type code.
    const int32_t lead = p.GetInt32();
    if (lead == 0) {
        layer = KVGIS_MapLayer();
        return p;
    }
    if (lead == KVGIS_MapLayerStreamMarker) {
        KV_RegistryFolder folder;
        KV_LoadRegistryFolderFromBinaryStream(p, folder);
        const KVGIS_MapLayerType *type =
            KVGIS_MapLayerType::FindRegisteredType(KV_GetInt32(&folder, "LayerType", 0));
        if (!type) {
            layer = KVGIS_MapLayer(); // the folder is consumed, so the stream stays in step
            return p;
        }
        // The new body's count is 2 during the assignment and 1 once the temporary handle is gone,
        // so its state can be loaded through Ref without InsureDistinct.
        layer = type->CreateNew();
        KV_BinaryStreamParser state = folder.OpenBinaryDataForReading("DataStream");
        layer.Ref->GetState(state);
        return p;
    }
    // The older form: the code, then the kind's state directly.
    const KVGIS_MapLayerType *type = KVGIS_MapLayerType::FindRegisteredType(lead);
    if (!type)
        throw KV_Exception("Error reading binary stream",
                           KV_Format("The map layer type {$1} is not known, so the layer stored in the older "
                                     "form and everything after it cannot be read.",
                                     lead));
    layer = type->CreateNew();
    layer.Ref->GetState(p);
    return p;
}

KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_MapLayer &layer) {
    const KVGIS_MapLayerRef *ref = layer.GetRef();
    if (!ref)
        return h << int32_t(0);
    h << ref->GetTypeCode();
    ref->Hash(h);
    return h;
}

void KVGIS_SetMapLayer(KV_RegistryFolder *folder, const KV_String &key, const KVGIS_MapLayer &layer) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetInt32(sub, "MapLayerType", layer.GetTypeCode());
    if (layer.GetRef())
        layer.GetRef()->SaveTo(sub);
}

KVGIS_MapLayer KVGIS_GetMapLayer(const KV_RegistryFolder *folder, const KV_String &key,
                                 const KVGIS_MapLayer &defaultLayer) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultLayer;
    const KVGIS_MapLayerType *type =
        KVGIS_MapLayerType::FindRegisteredType(KV_GetInt32(sub, "MapLayerType", 0));
    // A missing sub-folder gives the default, but a sub-folder whose code is missing or
    // unregistered gives the empty layer.
    if (!type)
        return KVGIS_MapLayer();
    KVGIS_MapLayer layer = type->CreateNew();
    layer.GetMutableRef()->LoadFrom(sub);
    return layer;
}
