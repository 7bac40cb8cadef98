#pragma once
// Map layer lists: the ordered layers a map draws under its own content, each with a show flag
// so that the user can hide a layer without removing it. The list answers what a map needs to
// know of its layers as a whole (web-tile zoom snapping, a required or recommended projection,
// the extent) and has text, binary, hash and registry forms; the registry item of older
// configuration files (class 27) is read and converts itself into the sub-folder form.

#include "KVGIS_MapLayer.h"

#include "KV_List.h"
#include "KV_Registry.h"
#include "KV_TextStreamFormatter.h"

struct KVGIS_MapLayerListElement {
    bool Show = true;
    KVGIS_MapLayer Layer;

    bool operator==(const KVGIS_MapLayerListElement &other) const {
        return Show == other.Show && Layer == other.Layer;
    }
    bool operator!=(const KVGIS_MapLayerListElement &other) const { return !(*this == other); }
};

using KVGIS_MapLayerList = KV_List<KVGIS_MapLayerListElement>;

// True when a shown layer draws only at web-tile zoom levels.
bool KVGIS_MapLayerList_ShouldDisplayOnlyAtSlippyMapZoomLevels(
    const KV_List<KVGIS_MapLayerListElement> &list);
// The last shown layer that requires a projection wins; a hidden one counts only when it answers
// first and no shown layer answers after it. Required is untouched when no layer answers.
bool KVGIS_MapLayerList_RequiresProjection(const KV_List<KVGIS_MapLayerListElement> &list,
                                           KVGIS_CoordinateSystem &required, KV_Point<double> referencePoint,
                                           const KVGIS_CoordinateSystem &referenceSystem);
// An equal-area projection centred on the list's extent, unless a layer requires its own.
KVGIS_CoordinateSystem
KVGIS_MapLayerList_GetRecommendedProjectionCoordinateSystem(const KV_List<KVGIS_MapLayerListElement> &list);
// The union of the layers' non-empty extents, hidden layers included.
bool KVGIS_MapLayerList_GetBoundingBox(const KV_List<KVGIS_MapLayerListElement> &list,
                                       const KVGIS_CoordinateSystem &coordinateSystem,
                                       KV_Rectangle<double> &box);

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_List<KVGIS_MapLayerListElement> &list);
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f,
                                     const KV_List<KVGIS_MapLayerListElement> &list);
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_List<KVGIS_MapLayerListElement> &list);
KV_Hasher &operator<<(KV_Hasher &h, const KV_List<KVGIS_MapLayerListElement> &list);

void KVGIS_SetMapLayerListElement(KV_RegistryFolder *folder, const KV_String &key,
                                  const KVGIS_MapLayerListElement &element);
KVGIS_MapLayerListElement KVGIS_GetMapLayerListElement(const KV_RegistryFolder *folder, const KV_String &key,
                                                       const KVGIS_MapLayerListElement &defaultElement);
void KVGIS_SetMapLayerList(KV_RegistryFolder *folder, const KV_String &key,
                           const KV_List<KVGIS_MapLayerListElement> &list);
KV_List<KVGIS_MapLayerListElement>
KVGIS_GetMapLayerList(const KV_RegistryFolder *folder, const KV_String &key,
                      const KV_List<KVGIS_MapLayerListElement> &defaultList);

// The registry item under which older configurations stored a whole list in its binary form.
class KVGIS_RegMapLayerList : public KV_RegistryItem {
public:
    static constexpr int32_t ClassId = 27;
    static KV_RegistryItem *CreateInstance() { return new KVGIS_RegMapLayerList; }

    void Write(KV_BinaryStreamFormatter &f) const override;
    void Read(KV_BinaryStreamParser &p) override;
    void Hash(KV_Hasher &h) const override;
    bool IsLegacyDatatype() const override { return true; }
    // Replaces this item under its key by the sub-folder form; the item is destroyed on the way.
    void UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key) override;

    KV_List<KVGIS_MapLayerListElement> List;
};
