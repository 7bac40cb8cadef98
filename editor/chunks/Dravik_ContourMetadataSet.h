#pragma once
// The user's values for the editable elements of the metadata file that goes with an exported
// contour shapefile: one text per element the user changed, keyed by element. Elements without a
// value take the case's default when the file is written; the merge gives the user's value where
// there is one.

#include "KV_MD4.h"
#include "KV_Map.h"
#include "KV_Rectangle.h"
#include "KV_String.h"

#include <cstdint>

class Dravik_Case;
class KV_FileName;
class KVGIS_CoordinateSystemInputToken;
class KV_RegistryFolder;

// Values 0 to 54 in the order of the element table; stable, for they order the checksum.
enum Dravik_MetadataElementIdType : int32_t { Dravik_MetadataElementId_Num = 55 };

struct Dravik_MetadataElementInfo {
    Dravik_MetadataElementIdType Id;
    // 1: edited in a multi-line input.
    int32_t IsMultiLine;
    // Unique; the registry key is "ElementValue_" and the tag.
    const char *Tag;
    // The element's place in the standard, sections separated by "/".
    const char *Path;
    // The help text for the element: its heading and the standard's definition, lines of at most
    // 86 characters.
    const char *Definition;
};

const Dravik_MetadataElementInfo &Dravik_GetMetadataElementInfo(Dravik_MetadataElementIdType id);

class Dravik_ContourMetadataSet {
public:
    bool ElementValueIsSet(Dravik_MetadataElementIdType id) const { return Values.ContainsKey(id); }
    // The element must be set; an unset one gives the empty text.
    KV_String GetElementValue(Dravik_MetadataElementIdType id) const;
    void SetElementValue(Dravik_MetadataElementIdType id, const KV_String &value) {
        Values.AddOrUpdate(id, value);
    }

private:
    KV_Map<Dravik_MetadataElementIdType, KV_String> Values;
};

// Per element in id order: the id, then the value's length and bytes when set, else one zero byte.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_ContourMetadataSet &set);

// The set elements under their keys in the named sub-folder; keys of unset elements are removed
// and other items left alone.
void Dravik_SetContourMetadataSet(KV_RegistryFolder *folder, const KV_String &key,
                                  const Dravik_ContourMetadataSet &set);
// The default when the sub-folder is absent; otherwise the elements whose keys exist, an item that
// is no string reading as "unknown".
Dravik_ContourMetadataSet Dravik_GetContourMetadataSet(const KV_RegistryFolder *folder, const KV_String &key,
                                                       const Dravik_ContourMetadataSet &defaultSet);
// Every element set to what the case gives it: the site's case and contact fields, the clock, the
// program, or a fixed text.
Dravik_ContourMetadataSet Dravik_GetCaseDefaultContourMetadataSet(Dravik_Case &aCase);
// Each element from the first set where it is set there, else from the second.
Dravik_ContourMetadataSet Dravik_MergeContourMetadataSets(const Dravik_ContourMetadataSet &metadataSet1,
                                                          const Dravik_ContourMetadataSet &MetadataSet2);

// Writes the metadata file that goes with a contour shapefile: the contours chunk's values over
// the case defaults, the contours' long-lat bounding box (its west and east bounds brought into
// [-180, 180]) and the grid file as the one source.
// Replaces an existing file only once the new one is complete.
void Dravik_WriteMetadataFile(const KV_FileName &metadataFile, Dravik_Case &aCase, KV_Rectangle<double> box,
                              const KVGIS_CoordinateSystemInputToken &coordinateSystem,
                              const KV_FileName &gridFile);
