/*
 * Saves point symbols to registry folders and reads them back. Writing stores the symbol's kind,
 * the fields that kind uses and, for most optional values, only what differs from a fixed default.
 * Reading fills the gaps with those same defaults, so the two functions must change together. A
 * folder without a kind entry is taken as the older form, which holds just a symbol name, and is
 * resolved through a fixed table of names.
 */
#include "KVPIC_SymbolStorage.h"

#include "KVR_Color.h"
#include "KV_Assert.h"
#include "KV_FileName.h"
#include "KV_Registry.h"

#include <algorithm>

namespace {
const char *const SourceFile = "KVPIC_SymbolStorage.cpp";

struct LegacySymbol {
    const char *Name;
    // A library symbol's name and size when set, else the geometric id and size.
    const char *Library;
    KVPIC_GeometricSymbolIdType GeometricId;
    int32_t Size;
};

// Several names may lead to one picture: "Static Pad" and "Airplane" both give "Airplane - 24".
// The table therefore can't be used to get from a symbol back to its name.
const LegacySymbol LegacySymbols[] = {
    {"Airplane", "Airplane - 24", 0, 0},
    {"Church", "Church - 24", 0, 0},
    {"Default Symbol", nullptr, 3, 6},
    {"Helipad", "Helipad - 24", 0, 0},
    {"Hospital", "Hospital - 24", 0, 0},
    {"House", "House Two - 24", 0, 0},
    {"Large Arrow", nullptr, 19, 13},
    {"Large Cross", nullptr, 17, 8},
    {"Large Diagonal Cross", nullptr, 18, 8},
    {"Large Diamond", nullptr, 4, 8},
    {"Large Square", nullptr, 0, 8},
    {"Large Star", nullptr, 20, 9},
    {"Large Triangle", nullptr, 13, 9},
    {"Lightning Bolt", "Lightning - 24", 0, 0},
    {"Medium Arrow", nullptr, 19, 8},
    {"Medium Cross", nullptr, 17, 4},
    {"Medium Diagonal Cross", nullptr, 18, 4},
    {"Medium Diamond", nullptr, 4, 4},
    {"Medium Square", nullptr, 0, 4},
    {"Medium Star", nullptr, 20, 5},
    {"Medium Triangle", nullptr, 13, 5},
    {"Navigational Aid", "Beacon - 24", 0, 0},
    {"School", "School Two - 24", 0, 0},
    {"Siren", "Siren or Alarm - 24", 0, 0},
    {"Small Arrow", nullptr, 19, 4},
    {"Small Cross", nullptr, 17, 2},
    {"Small Diagonal Cross", nullptr, 18, 2},
    {"Small Diamond", nullptr, 4, 2},
    {"Small Square", nullptr, 0, 2},
    {"Small Star", nullptr, 20, 3},
    {"Small Triangle", nullptr, 13, 3},
    {"Spring", "Spring - 24", 0, 0},
    {"Static Pad", "Airplane - 24", 0, 0},
    {"Tree", "Tree Coniferous - 24", 0, 0},
    {"Well", nullptr, 9, 2},
    {"Windmill", "Windmill - 24", 0, 0},
};

// An absent entry yields defaultValue, which is clamped as well. With a range of 1 to 255, a
// stored 0 reads as 1 and a stored 400 as 255. low must not exceed high, as std::clamp requires.
int32_t ClampedInt(const KV_RegistryFolder *folder, const char *key, int32_t defaultValue, int32_t low,
                   int32_t high) {
    return std::clamp(KV_GetInt32(folder, key, defaultValue), low, high);
}

// Leaves the entry out when the colour equals usual. KVPIC_GetSymbol must then supply that same
// colour for the key, or the symbol comes back recoloured.
void SetColorUnless(KV_RegistryFolder *folder, const char *key, KVR_Color color, KVR_Color usual) {
    if (color != usual)
        KVR_SetColor(folder, key, color);
}
} // namespace

KVPIC_Symbol KVPIC_GetSymbolFromLegacyName(const KV_String &aName) {
    for (const LegacySymbol &legacy : LegacySymbols) {
        if (aName != legacy.Name)
            continue;
        // The pointer decides, not the id: 0 is a real geometric id, used by the square entries.
        // The text carries both name and size, so "Church - 24" asks for the library symbol
        // "Church" at size 24.
        if (legacy.Library)
            return KVPIC_Symbol(legacy.Library, KVR_Black, KVR_White);
        return KVPIC_Symbol(legacy.GeometricId, legacy.Size, KVR_Black, KVR_White, 1, 1);
    }
    // A name that is not in the table still gives a drawable symbol.
    return KVPIC_GetDefaultSymbol();
}

// Replaces whatever is stored under aKey. aFolder must not be null for the kinds that can be
// stored, unlike in KVPIC_GetSymbol.
void KVPIC_SetSymbol(KV_RegistryFolder *aFolder, const KV_String &aKey, const KVPIC_Symbol &Value) {
    const KVPIC_SymbolCategoryIdType kind = Value.GetSymbolCategoryId();
    KV_AssertText(kind != KVPIC_SymbolCategoryId_Internal,
                  "Value.GetSymbolCategoryId() != KVPIC_SymbolCategoryId_Internal", SourceFile);
    // An image held in memory has no stored form. Returning before the folder is touched keeps the
    // symbol saved there earlier.
    if (kind == KVPIC_SymbolCategoryId_Internal)
        return;
    KV_RegistryFolder *folder = aFolder->GetFolder(aKey);
    // Only what differs from the defaults is written, so an entry of an earlier write must not survive.
    folder->DeleteAll();
    // Written even for kind 0, because the presence of this entry is what tells the reader that
    // the folder is not in the older form.
    KV_SetInt32(folder, "Category", kind);
    if (Value.GetAlpha() != 255)
        KV_SetInt32(folder, "Alpha", Value.GetAlpha());
    switch (kind) {
    case KVPIC_SymbolCategoryId_ImageFile: {
        KV_SetFileName(folder, "File", Value.GetSymbolImageFileName());
        if (Value.GetShouldRecolor())
            KV_SetBool(folder, "Recolor", true);
        SetColorUnless(folder, "NewColor1", Value.GetRecolorNewColor1(), KVR_Black);
        SetColorUnless(folder, "NewColor2", Value.GetRecolorNewColor2(), KVR_White);
        SetColorUnless(folder, "OldColor1", Value.GetRecolorOldColor1(), KVR_Black);
        SetColorUnless(folder, "OldColor2", Value.GetRecolorOldColor2(), KVR_White);
        const KV_Point<int32_t> hotspot = Value.GetHotspot();
        // Each axis is stored on its own: a hotspot of (12, centre) writes HotspotX alone, and the
        // missing HotspotY reads as the centre again.
        if (hotspot.x != KVPIC_SymbolHotspotCentre)
            KV_SetInt32(folder, "HotspotX", hotspot.x);
        if (hotspot.y != KVPIC_SymbolHotspotCentre)
            KV_SetInt32(folder, "HotspotY", hotspot.y);
        break;
    }
    case KVPIC_SymbolCategoryId_Library:
        KV_SetString(folder, "LibraryId", Value.GetLibrarySymbolId());
        KV_SetInt32(folder, "LibrarySize", Value.GetLibrarySymbolRequestedSize());
        SetColorUnless(folder, "NewColor1", Value.GetRecolorNewColor1(), KVR_Black);
        SetColorUnless(folder, "NewColor2", Value.GetRecolorNewColor2(), KVR_White);
        break;
    case KVPIC_SymbolCategoryId_Geometric:
        // These four are written whatever their value, since the reader's fallbacks, such as 8 for
        // the size, are not left out here as usual values.
        KV_SetInt32(folder, "GeometricId", Value.GetGeometricSymbolId());
        KV_SetInt32(folder, "Size", Value.GetGeometricSymbolSize());
        KV_SetInt32(folder, "LineWidth", Value.GetGeometricSymbolLineWidth());
        KV_SetInt32(folder, "HaloWidth", Value.GetGeometricSymbolHaloWidth());
        SetColorUnless(folder, "NewColor1", Value.GetRecolorNewColor1(), KVR_Black);
        SetColorUnless(folder, "NewColor2", Value.GetRecolorNewColor2(), KVR_White);
        break;
    default:
        break;
    }
}

KVPIC_Symbol KVPIC_GetSymbol(const KV_RegistryFolder *aFolder, const KV_String &aKey,
                             const KVPIC_Symbol &aDefault) {
    const KV_RegistryFolder *folder = aFolder ? aFolder->GetFolderIfExists(aKey) : nullptr;
    // aDefault serves only when there is no folder. A folder that exists but can't be interpreted
    // gives the stock default symbol instead.
    if (!folder)
        return aDefault;
    if (!folder->DoesExist("Category")) {
        // A missing SymbolType reads as -1, so it is not mistaken for type 0, the one type looked
        // up by name.
        if (KV_GetInt32(folder, "SymbolType", -1) == 0)
            return KVPIC_GetSymbolFromLegacyName(KV_GetString(folder, "Name", KV_String()));
        return KVPIC_GetDefaultSymbol();
    }
    // Stored values outside their ranges read as the nearest valid value: a damaged file must not
    // end the program through a failed range check.
    KVPIC_Symbol s;
    // The upper bound leaves out the in-memory kind, which is never written: a stored 3 or 7 reads
    // as 2, an image file, and -1 as 0, geometric.
    s.SetSymbolCategoryId(static_cast<KVPIC_SymbolCategoryIdType>(ClampedInt(
        folder, "Category", 0, KVPIC_SymbolCategoryId_Geometric, KVPIC_SymbolCategoryId_ImageFile)));
    s.SetAlpha(ClampedInt(folder, "Alpha", 255, 0, 255));
    s.SetGeometricSymbolId(KV_GetInt32(folder, "GeometricId", 0));
    // All fields are set whatever the kind, so a library symbol read back carries the fallback
    // size 8 and line width 2.
    s.SetGeometricSymbolSize(ClampedInt(folder, "Size", 8, 1, 255));
    s.SetGeometricSymbolLineWidth(ClampedInt(folder, "LineWidth", 2, 1, 255));
    // Zero is allowed for the halo, while size and line width start at 1.
    s.SetGeometricSymbolHaloWidth(ClampedInt(folder, "HaloWidth", 3, 0, 255));
    s.SetLibrarySymbolId(KV_GetString(folder, "LibraryId", "Marker"));
    s.SetLibrarySymbolRequestedSize(ClampedInt(folder, "LibrarySize", 24, 1, 255));
    s.SetSymbolImageFileName(KV_GetFileName(folder, "File", KV_FileName()));
    s.SetShouldRecolor(KV_GetBool(folder, "Recolor", false));
    // Black and white here must match the colours that KVPIC_SetSymbol leaves out.
    s.SetRecolorNewColor1(KVR_GetColor(folder, "NewColor1", KVR_Black));
    s.SetRecolorNewColor2(KVR_GetColor(folder, "NewColor2", KVR_White));
    s.SetRecolorOldColor1(KVR_GetColor(folder, "OldColor1", KVR_Black));
    s.SetRecolorOldColor2(KVR_GetColor(folder, "OldColor2", KVR_White));
    s.SetHotspot(KV_Point<int32_t>(KV_GetInt32(folder, "HotspotX", KVPIC_SymbolHotspotCentre),
                                   KV_GetInt32(folder, "HotspotY", KVPIC_SymbolHotspotCentre)));
    return s;
}
