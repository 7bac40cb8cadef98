/*
 * Walks a linked list of layers with show flags to answer questions about the whole list and to
 * store it. The recommended projection builds on two of the other answers: the bounding box
 * supplies the centre, and a layer's own requirement then overrides the default. Hidden layers are
 * treated differently by each question: the zoom check skips them, the bounding box takes them in
 * and the projection search ranks them lower. Registry reading accepts the sub-folder form and the
 * older single item, while setting a list writes the sub-folder form.
 */
#include "KVGIS_MapLayerList.h"

#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"

#include "KV_RegistryBinaryStream.h"

#include <memory>

namespace {
// The comma expression runs the registration during static initialization and then yields true;
// the constant exists for that side effect.
const bool RegMapLayerListRegistered =
    (KV_Registry_RegisterClassID(KVGIS_RegMapLayerList::ClassId, &KVGIS_RegMapLayerList::CreateInstance),
     true);

// One positive side is enough: a vertical line of width 0 and height 5 counts, a single point of 0
// by 0 does not.
bool HasExtent(const KV_Rectangle<double> &box) {
    return box.width > 0 || box.height > 0;
}

int32_t CountElements(const KV_List<KVGIS_MapLayerListElement> &list) {
    int32_t n = 0;
    for (auto *link = list.GetHead(); link; link = link->Next)
        ++n;
    return n;
}

// An element from the folder that holds its own "Show" and "Layer".
KVGIS_MapLayerListElement ReadElement(const KV_RegistryFolder *elementFolder) {
    KVGIS_MapLayerListElement element;
    element.Show = KV_GetBool(elementFolder, "Show", true);
    element.Layer = KVGIS_GetMapLayer(elementFolder, "Layer", KVGIS_MapLayer());
    return element;
}
} // namespace

bool KVGIS_MapLayerList_ShouldDisplayOnlyAtSlippyMapZoomLevels(
    const KV_List<KVGIS_MapLayerListElement> &list) {
    for (auto *link = list.GetHead(); link; link = link->Next)
        if (link->Value.Show && link->Value.Layer.ShouldDisplayOnlyAtSlippyMapZoomLevels())
            return true;
    return false;
}

bool KVGIS_MapLayerList_RequiresProjection(const KV_List<KVGIS_MapLayerListElement> &list,
                                           KVGIS_CoordinateSystem &required, KV_Point<double> referencePoint,
                                           const KVGIS_CoordinateSystem &referenceSystem) {
    // Layers write into a scratch value, so an answer that is then passed over cannot reach
    // required.
    KVGIS_CoordinateSystem working = KVGIS_CreateCoordinateSystem_LongLat();
    bool found = false;
    for (auto *link = list.GetHead(); link; link = link->Next) {
        if (!link->Value.Layer.RequiresProjection(working, referencePoint, referenceSystem))
            continue;
        // If three layers answer in the order hidden, shown, hidden, the first is taken, the
        // second replaces it and the third is skipped.
        if (found && !link->Value.Show)
            continue;
        found = true;
        required = working;
    }
    return found;
}

KVGIS_CoordinateSystem
KVGIS_MapLayerList_GetRecommendedProjectionCoordinateSystem(const KV_List<KVGIS_MapLayerListElement> &list) {
    const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat();
    KV_Rectangle<double> box;
    KV_Point<double> centre(0, 0);
    // A box at x 10, y 40 with width 20 and height 10 gives the centre (20, 45); a list without
    // extent keeps (0, 0).
    if (KVGIS_MapLayerList_GetBoundingBox(list, longLat, box))
        centre = KV_Point<double>(box.x + box.width / 2, box.y + box.height / 2);
    KVGIS_CoordinateSystem result = KVGIS_GetDefaultProjectionCoordinateSystem(centre, longLat);
    // The returned flag can be ignored: result changes only when a layer requires a projection.
    KVGIS_MapLayerList_RequiresProjection(list, result, centre, longLat);
    return result;
}

bool KVGIS_MapLayerList_GetBoundingBox(const KV_List<KVGIS_MapLayerListElement> &list,
                                       const KVGIS_CoordinateSystem &coordinateSystem,
                                       KV_Rectangle<double> &box) {
    box = KV_Rectangle<double>();
    for (auto *link = list.GetHead(); link; link = link->Next) {
        const KV_Rectangle<double> layerBox = link->Value.Layer.GetBoundingBox(coordinateSystem);
        if (!HasExtent(layerBox))
            continue;
        // The first extent replaces the empty box instead of being joined to it, so the default
        // rectangle has no part in the union.
        box = HasExtent(box) ? KV_Union(box, layerBox) : layerBox;
    }
    return HasExtent(box);
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f,
                                   const KV_List<KVGIS_MapLayerListElement> &list) {
    for (auto *link = list.GetHead(); link; link = link->Next)
        f << link->Value.Layer.GetTypeName() << " layer \"" << link->Value.Layer.GetName() << "\"\n";
    return f;
}

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f,
                                     const KV_List<KVGIS_MapLayerListElement> &list) {
    f.PutInt32(CountElements(list));
    for (auto *link = list.GetHead(); link; link = link->Next) {
        f.PutBool(link->Value.Show);
        f << link->Value.Layer;
    }
    return f;
}

KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_List<KVGIS_MapLayerListElement> &list) {
    // The former content goes first and elements are added as they are read, so an error part of
    // the way leaves those already read in the list. A negative count gives an empty list.
    list = KV_List<KVGIS_MapLayerListElement>();
    const int32_t count = p.GetInt32();
    // A damaged count runs into the parser's end-of-data error, not into an endless loop.
    for (int32_t i = 0; i < count; ++i) {
        KVGIS_MapLayerListElement element;
        element.Show = p.GetUint8() != 0;
        p >> element.Layer;
        list.AddToTail(std::move(element));
    }
    return p;
}

KV_Hasher &operator<<(KV_Hasher &h, const KV_List<KVGIS_MapLayerListElement> &list) {
    h << CountElements(list);
    for (auto *link = list.GetHead(); link; link = link->Next)
        h << link->Value.Show << link->Value.Layer;
    return h;
}

void KVGIS_SetMapLayerListElement(KV_RegistryFolder *folder, const KV_String &key,
                                  const KVGIS_MapLayerListElement &element) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetBool(sub, "Show", element.Show);
    KVGIS_SetMapLayer(sub, "Layer", element.Layer);
}

KVGIS_MapLayerListElement KVGIS_GetMapLayerListElement(const KV_RegistryFolder *folder, const KV_String &key,
                                                       const KVGIS_MapLayerListElement &defaultElement) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    return sub ? ReadElement(sub) : defaultElement;
}

void KVGIS_SetMapLayerList(KV_RegistryFolder *folder, const KV_String &key,
                           const KV_List<KVGIS_MapLayerListElement> &list) {
    KV_RegistryItemSequence *layers = folder->GetFolder(key)->GetSequence("Layers");
    // Without clearing, storing 2 layers over 5 would leave the old items in the sequence.
    layers->Clear();
    for (auto *link = list.GetHead(); link; link = link->Next) {
        // Each element is written under a temporary key in a folder of its own, and the finished
        // sub-folder is then handed to the sequence. ReleaseOwnership detaches it, so it outlives
        // holder, which ends with each pass.
        KV_RegistryFolder holder;
        KVGIS_SetMapLayerListElement(&holder, "X", link->Value);
        layers->AddItem(holder.ReleaseOwnership("X"));
    }
}

KV_List<KVGIS_MapLayerListElement>
KVGIS_GetMapLayerList(const KV_RegistryFolder *folder, const KV_String &key,
                      const KV_List<KVGIS_MapLayerListElement> &defaultList) {
    if (const KV_RegistryFolder *sub = folder->GetFolderIfExists(key)) {
        const KV_RegistryItemSequence *layers = sub->GetSequenceIfExists("Layers");
        // A sub-folder without the sequence gives the default, while an empty sequence is a stored
        // empty list and is returned as such.
        if (!layers)
            return defaultList;
        KV_List<KVGIS_MapLayerListElement> list;
        for (int32_t i = 0; i < layers->GetNumItems(); ++i)
            if (const auto *elementFolder = dynamic_cast<const KV_RegistryFolder *>(layers->GetItem(i)))
                list.AddToTail(ReadElement(elementFolder));
            else
                list.AddToTail(KVGIS_MapLayerListElement()); // the list keeps its length and order
        return list;
    }
    if (const auto *legacy = dynamic_cast<const KVGIS_RegMapLayerList *>(folder->FindItem(key)))
        return legacy->List;
    return defaultList;
}

void KVGIS_RegMapLayerList::Write(KV_BinaryStreamFormatter &f) const {
    // Write puts the class number first but Read does not expect it: the number must already be
    // consumed when Read starts, leaving the stream at the element count.
    f.PutInt32(ClassId);
    f << List;
}

void KVGIS_RegMapLayerList::Read(KV_BinaryStreamParser &p) {
    p >> List;
}

void KVGIS_RegMapLayerList::Hash(KV_Hasher &h) const {
    h << ClassId << List;
}

void KVGIS_RegMapLayerList::UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key) {
    // The list is copied out first: writing the sub-folder replaces (and destroys) this item.
    const KV_List<KVGIS_MapLayerListElement> list =
        KVGIS_GetMapLayerList(folder, key, KV_List<KVGIS_MapLayerListElement>());
    // Since the item is destroyed in this call, no member may be used after it.
    KVGIS_SetMapLayerList(folder, key, list);
}
