/*
 * Names the table locations, hashes a set of display options, and stores and reads them as a
 * sub-folder of a registry folder. Writing and reading use the same value names, so a change to
 * one must be made in the other. Reading starts from the caller's fallback, which also supplies
 * the default for each value.
 */
#include "Dravik_TableDisplayOptions.h"

#include "KV_Registry.h"
#include "TESSAM_Checksum.h"

Dravik_TableDisplayOptions::Dravik_TableDisplayOptions(bool show, const KV_String &title,
                                                       TableLocationType location)
    : Show(show), Title(title), Location(location) {}

KV_String Dravik_TableDisplayOptions::TableLocationTypeToName(TableLocationType location) {
    switch (location) {
    case TableLocation_LowerLeftCorner:
        return "Lower Left Corner";
    case TableLocation_LowerRightCorner:
        return "Lower Right Corner";
    case TableLocation_UpperLeftCorner:
        return "Upper Left Corner";
    case TableLocation_UpperRightCorner:
        return "Upper Right Corner";
    case TableLocation_AutomaticallySelectBestLocation:
        return "Automatically Select Best Location";
    case TableLocation_DefaultLocation:
        return "Default Location";
    }
    // Reached by a number that matches no enumerator, which Dravik_GetTableDisplayOptions can let
    // through from a stored file; the name is then a default KV_String.
    return KV_String();
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_TableDisplayOptions &options) {
    // The casts fix the width of what is hashed, whatever size the compiler gives bool and the
    // enumeration. The order of the fields is part of the hash, so reordering them changes the
    // result for unchanged options.
    h << static_cast<uint8_t>(options.Show) << static_cast<uint8_t>(options.ShowOnlyWhenPrinting);
    TESSAM_HashText(h, options.Title);
    return h << static_cast<int32_t>(options.Location) << options.Font << options.TextColor
             << options.BackgroundColor;
}

void Dravik_SetTableDisplayOptions(KV_RegistryFolder *folder, const KV_String &key,
                                   const Dravik_TableDisplayOptions &options) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetBool(sub, "Show", options.Show);
    KV_SetBool(sub, "ShowOnlyWhenPrinting", options.ShowOnlyWhenPrinting);
    KV_SetString(sub, "Title", options.Title);
    // Stored as the enumerator's number, not its name, so renumbering the enumeration would change
    // the meaning of files already written.
    KV_SetInt32(sub, "Location", options.Location);
    KVR_SetAbstractFont(sub, "Font", options.Font);
    KVR_SetColor(sub, "TextColor", options.TextColor);
    KVR_SetColor(sub, "BackgroundColor", options.BackgroundColor);
}

Dravik_TableDisplayOptions Dravik_GetTableDisplayOptions(const KV_RegistryFolder *folder,
                                                         const KV_String &key,
                                                         const Dravik_TableDisplayOptions &fallback) {
    // A null folder is allowed and counts as a missing sub-folder: both give the fallback whole.
    const KV_RegistryFolder *sub = folder ? folder->GetFolderIfExists(key) : nullptr;
    if (!sub)
        return fallback;
    Dravik_TableDisplayOptions options(fallback);
    // Defaults apply value by value: a sub-folder holding only Show takes that one from the store
    // and the title, font, colors and the rest from the fallback.
    options.Show = KV_GetBool(sub, "Show", fallback.Show);
    options.ShowOnlyWhenPrinting = KV_GetBool(sub, "ShowOnlyWhenPrinting", fallback.ShowOnlyWhenPrinting);
    options.Title = KV_GetString(sub, "Title", fallback.Title);
    // Any stored number is kept, so the file round-trips.
    options.Location = static_cast<Dravik_TableDisplayOptions::TableLocationType>(
        KV_GetInt32(sub, "Location", fallback.Location));
    options.Font = KVR_GetAbstractFont(sub, "Font", fallback.Font);
    options.TextColor = KVR_GetColor(sub, "TextColor", fallback.TextColor);
    options.BackgroundColor = KVR_GetColor(sub, "BackgroundColor", fallback.BackgroundColor);
    return options;
}
