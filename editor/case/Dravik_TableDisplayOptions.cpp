/*
 * Converts a map table's display options between the class and three other forms: listed location
 * names, hasher input and a registry sub-folder. The array of names is indexed by the enum's
 * values, so one table serves both directions of the name lookup. The writer and the reader share
 * their item names, and the reader takes whatever is absent from a fallback that the caller
 * passes. A location out of range trips an assertion in the name lookup, while the reader hands it
 * to the choice check.
 */
#include "Dravik_TableDisplayOptions.h"

#include "Dravik_ChunkFieldChecks.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_Registry.h"
#include "TESSAM_Checksum.h"

#include <iterator>

// The caller chooses three members; ShowOnlyWhenPrinting (true), the font and the colours start
// from the initialisers in the class definition.
Dravik_TableDisplayOptions::Dravik_TableDisplayOptions(bool show, const KV_String &title,
                                                       TableLocationType location)
    : Show(show), Title(title), Location(location) {}

namespace {
const char *const SourcePath = "editor/case/Dravik_MapTableOptions";

// The names of the locations, indexed by their value.
const char *const LocationNames[] = {"Lower Left Corner",
                                     "Lower Right Corner",
                                     "Upper Left Corner",
                                     "Upper Right Corner",
                                     "Automatically Select Best Location",
                                     "Default Location"};
} // namespace

KV_String Dravik_TableDisplayOptions::TableLocationIndexToName(TableLocationType location) {
    // The test comes before the array access: with six names, 0 to 5 pass, while -1 and 6 take the
    // assertion branch. The cast keeps both sides of the comparison signed.
    if (location < 0 || location >= static_cast<int32_t>(std::size(LocationNames))) {
        KV_Assert(false, SourcePath);
        return KV_String();
    }
    return LocationNames[location];
}

Dravik_TableDisplayOptions::TableLocationType
Dravik_TableDisplayOptions::TableLocationNameToIndex(const KV_String &name) {
    // The index of the match is the enum value, so "Upper Left Corner", found at i = 2, gives
    // TableLocation_UpperLeftCorner. Reordering the names without the enum would break both
    // lookups.
    for (size_t i = 0; i < std::size(LocationNames); ++i)
        if (name == LocationNames[i])
            return static_cast<TableLocationType>(i);
    KV_Assert(false, SourcePath);
    return TableLocation_LowerLeftCorner;
}

KV_ReadOnlyIterator<Dravik_TableDisplayOptions::TableLocationType>
Dravik_TableDisplayOptions::GetTableLocations(bool includeDefaultLocation) {
    KV_Vector<TableLocationType> locations;
    if (includeDefaultLocation)
        locations.Append(TableLocation_DefaultLocation);
    // This is a listing order, not the numeric one: 4, 0, 1, 2, 3, with 5 in front when the
    // default location is included.
    for (TableLocationType location :
         {TableLocation_AutomaticallySelectBestLocation, TableLocation_LowerLeftCorner,
          TableLocation_LowerRightCorner, TableLocation_UpperLeftCorner, TableLocation_UpperRightCorner})
        locations.Append(location);
    return KV_ReadOnlyIterator<TableLocationType>(
        new KV_AccumulatingIteratorReference<TableLocationType>(locations));
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_TableDisplayOptions &options) {
    // The order and the widths are part of the digest: moving, adding or widening a member changes
    // the hash of options whose values stayed the same.
    h << static_cast<uint8_t>(options.Show) << static_cast<uint8_t>(options.ShowOnlyWhenPrinting);
    TESSAM_HashText(h, options.Title);
    return h << static_cast<int32_t>(options.Location) << options.Font << options.TextColor
             << options.BackgroundColor;
}

void Dravik_SetTableDisplayOptions(KV_RegistryFolder *folder, const KV_String &key,
                                   const Dravik_TableDisplayOptions &options) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    // These item names must match those the reader asks for; a name changed on one side only would
    // make the reader fall back for that member.
    KV_SetBool(sub, "Show", options.Show);
    KV_SetBool(sub, "ShowOnlyWhenPrinting", options.ShowOnlyWhenPrinting);
    KV_SetString(sub, "Title", options.Title);
    KV_SetInt32(sub, "Location", options.Location);
    KVR_SetAbstractFont(sub, "Font", options.Font);
    KVR_SetColor(sub, "TextColor", options.TextColor);
    KVR_SetColor(sub, "BackgroundColor", options.BackgroundColor);
}

Dravik_TableDisplayOptions Dravik_GetTableDisplayOptions(const KV_RegistryFolder *folder,
                                                         const KV_String &key,
                                                         const Dravik_TableDisplayOptions &fallback) {
    // A null folder is treated like an absent sub-folder, so both give the whole fallback.
    const KV_RegistryFolder *sub = folder ? folder->GetFolderIfExists(key) : nullptr;
    if (!sub)
        return fallback;
    // The class has no default constructor, so the result starts as a copy of the fallback; each
    // member is then read in turn. A sub-folder holding only "Title" thus changes the title and
    // leaves the rest as in the fallback.
    Dravik_TableDisplayOptions options(fallback);
    options.Show = KV_GetBool(sub, "Show", fallback.Show);
    options.ShowOnlyWhenPrinting = KV_GetBool(sub, "ShowOnlyWhenPrinting", fallback.ShowOnlyWhenPrinting);
    options.Title = KV_GetString(sub, "Title", fallback.Title);
    // A number of no location would be drawn nowhere: a damaged field, as any choice beyond its list.
    options.Location = static_cast<Dravik_TableDisplayOptions::TableLocationType>(
        Dravik_CheckChoiceNumber(key + "/Location", KV_GetInt32(sub, "Location", fallback.Location),
                                 Dravik_TableDisplayOptions::TableLocation_LowerLeftCorner,
                                 Dravik_TableDisplayOptions::TableLocation_DefaultLocation));
    options.Font = KVR_GetAbstractFont(sub, "Font", fallback.Font);
    options.TextColor = KVR_GetColor(sub, "TextColor", fallback.TextColor);
    options.BackgroundColor = KVR_GetColor(sub, "BackgroundColor", fallback.BackgroundColor);
    return options;
}
