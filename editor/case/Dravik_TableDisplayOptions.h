#pragma once
// How a table drawn on the map is shown: whether it is drawn at all or only on paper, its title
// template, where on the map it sits, and its font and colours. The plot options keep one for the
// flight-profile segment table and one for the flight-track segment table.

#include "KVR_AbstractFont.h"
#include "KVR_Color.h"

#include "KV_Iterator.h"
#include "KV_MD4.h"
#include "KV_String.h"

#include <cstdint>

class KV_RegistryFolder;

class Dravik_TableDisplayOptions {
public:
    // A stored number outside the table is kept as stored; the drawing treats it as the default
    // location.
    enum TableLocationType : int32_t {
        TableLocation_LowerLeftCorner = 0,
        TableLocation_LowerRightCorner = 1,
        TableLocation_UpperLeftCorner = 2,
        TableLocation_UpperRightCorner = 3,
        TableLocation_AutomaticallySelectBestLocation = 4,
        TableLocation_DefaultLocation = 5,
    };

    Dravik_TableDisplayOptions(bool show, const KV_String &title, TableLocationType location);

    // "Lower Left Corner" ... "Default Location". A number outside the table fails an assertion
    // and gives the empty text.
    static KV_String TableLocationIndexToName(TableLocationType location);
    // The location of exactly that name (case and blanks count); any other text fails an
    // assertion and gives the lower left corner.
    static TableLocationType TableLocationNameToIndex(const KV_String &name);
    // The locations in the order option pages list them: with the default location first when
    // asked (object options), then the automatic choice and the four corners.
    static KV_ReadOnlyIterator<TableLocationType> GetTableLocations(bool includeDefaultLocation);

    bool operator==(const Dravik_TableDisplayOptions &other) const = default;

    bool Show;
    bool ShowOnlyWhenPrinting = true;
    KV_String Title;
    TableLocationType Location;
    KVR_AbstractFont Font{KVR_AbstractFont::StandardTypeface_TimesNewRoman, 8, 400,
                          KVR_AbstractFont::ItalicStyle_Normal, 0};
    KVR_Color TextColor = KVR_Black;
    KVR_Color BackgroundColor = KVR_White;
};

// The members in order, the title with its length.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_TableDisplayOptions &options);

// A sub-folder named by the key with one item per member.
void Dravik_SetTableDisplayOptions(KV_RegistryFolder *folder, const KV_String &key,
                                   const Dravik_TableDisplayOptions &options);
// The fallback when the sub-folder is absent; otherwise each member with the fallback's as default. A
// stored location beyond the locations is a damaged field ("<key>/Location").
Dravik_TableDisplayOptions Dravik_GetTableDisplayOptions(const KV_RegistryFolder *folder,
                                                         const KV_String &key,
                                                         const Dravik_TableDisplayOptions &fallback);
