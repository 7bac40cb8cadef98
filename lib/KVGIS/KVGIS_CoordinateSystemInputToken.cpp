/*
 * Turns a token, which is a system code plus one set of options per system type, into a coordinate
 * system, and stores it in registry folders and files. The file methods are thin layers over the
 * two folder functions, which save and load under the key "CoordinateSystem", so a change to the
 * stored layout belongs in those functions. The code alone decides which options reach the system
 * that is made; the other sets are carried along so that they survive a change of type. Equality,
 * printing and hashing are all expanded from the one list KVGIS_TOKEN_OPTIONS and so cover the
 * same sets.
 */
#include "KVGIS_CoordinateSystemInputToken.h"

#include "KVGIS_StoredChoice.h"
#include "KVXREG_XMLRegistrySupport.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileStreamSource.h"
#include "KV_FileUtils.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_StringStream.h"

#include <algorithm>
#include <cstring>

static const char *const SourceFile = "KVGIS_CoordinateSystemInputToken.cpp";

namespace {
// Saving and loading hand the same name and UID to the XML layer, and the UID also decides on
// loading whether a file is taken as XML at all. Changing it would send XML files saved earlier
// down the binary branch, where the header test refuses them.
const char *const DocumentTypeName = "GeographicCoordinateSystem";
const char *const DocumentTypeUID = "016b-6964-0000-cd60-02f7-ff24-793c-eee5";
const char BinaryHeader[] = "Geographic Coordinate System 1.0 - ";
// Counts the trailing space but not the terminating zero, which is why the assertion subtracts 1
// from the array size.
constexpr int32_t BinaryHeaderLength = 35;
static_assert(sizeof BinaryHeader - 1 == BinaryHeaderLength);

using Token = KVGIS_CoordinateSystemInputToken;
} // namespace

// Compares the options of every listed type, not just those of the current code. Two UTM tokens
// that differ only in the options of another listed type are therefore unequal, although they make
// the same system.
bool Token::operator==(const Token &o) const {
    // Each entry of the list expands to one more "&&" term, so the return statement ends only at
    // the lone semicolon after the list.
    return CoordinateSystemCode == o.CoordinateSystemCode
#define KVGIS_TOKEN_EQUAL(Name, Type) &&Options_##Name == o.Options_##Name
                                       KVGIS_TOKEN_OPTIONS(KVGIS_TOKEN_EQUAL)
#undef KVGIS_TOKEN_EQUAL
        ;
}

// Passes on the options that belong to the code, together with the global options that carry the
// datum. A new type needs a case here as well as its lines in the folder functions below.
KVGIS_CoordinateSystem Token::GetCorrespondingCoordinateSystem() const {
    const KVGIS_CoordinateSystemOptions_Global &g = Options_Global;
    switch (CoordinateSystemCode) {
    case KVGIS_CoordinateSystemCode_LongLat:
        return KVGIS_CreateCoordinateSystem_LongLat(Options_LongLat, g);
    case KVGIS_CoordinateSystemCode_XY:
        return KVGIS_CreateCoordinateSystem_XY(Options_XY, g);
    case KVGIS_CoordinateSystemCode_UTM:
        return KVGIS_CreateCoordinateSystem_UTM(Options_UTM, g);
    case KVGIS_CoordinateSystemCode_Orthographic:
        return KVGIS_CreateCoordinateSystem_Orthographic(Options_Orthographic, g);
    case KVGIS_CoordinateSystemCode_Equirectangular:
        return KVGIS_CreateCoordinateSystem_Equirectangular(Options_Equirectangular, g);
    case KVGIS_CoordinateSystemCode_LambertConformalConic:
        return KVGIS_CreateCoordinateSystem_LambertConformalConic(Options_LambertConformalConic, g);
    case KVGIS_CoordinateSystemCode_LambertAzimuthalEqualArea:
        return KVGIS_CreateCoordinateSystem_LambertAzimuthalEqualArea(Options_LambertAzimuthalEqualArea, g);
    case KVGIS_CoordinateSystemCode_Stereographic:
        return KVGIS_CreateCoordinateSystem_Stereographic(Options_Stereographic, g);
    case KVGIS_CoordinateSystemCode_AlbersConicalEqualArea:
        return KVGIS_CreateCoordinateSystem_AlbersConicalEqualArea(Options_AlbersConicalEqualArea, g);
    case KVGIS_CoordinateSystemCode_WebMercator:
        return KVGIS_CreateCoordinateSystem_WebMercator(Options_WebMercator, g);
    case KVGIS_CoordinateSystemCode_AzimuthalEquidistant:
        return KVGIS_CreateCoordinateSystem_AzimuthalEquidistant(Options_AzimuthalEquidistant, g);
    // Reached for a code without a factory, such as 11, the internal affine system. If the
    // assertion returns, the caller still gets a valid long-lat system on the token's datum.
    default:
        KV_AssertFailed("false", SourceFile);
        return KVGIS_CreateCoordinateSystem_LongLat(Options_LongLat, g);
    }
}

// Saves the options of all types, so that a user who loads the file and switches type finds the
// settings of that type too.
void Token::SaveToFile(const KV_FileName &fileName) const {
    KV_RegistryFolder root;
    KVGIS_SetCoordinateSystemInputToken(&root, "CoordinateSystem", *this,
                                        KVGIS_CoordinateSystemInputToken_SaveAllOptions);
    KVXREG_SaveFolderToFileInXMLFormat(fileName, root, DocumentTypeName, KV_UID(DocumentTypeUID));
}

// A one-way export: it writes just the system made from the current code, without the options of
// other types, and LoadFromFile has no branch for this text.
void Token::SaveToPrjFile(const KV_FileName &fileName) const {
    KV_SaveStringAsFile(GetCorrespondingCoordinateSystem().GetWellKnownTextRepresentation(),
                        fileName.GetPathName());
}

// Accepts the XML form and the binary form. The token is assigned only as the last step, so a
// KV_Exception on the way leaves it as it was. A readable file without a "CoordinateSystem" folder
// also leaves it unchanged and raises no error, because the token is its own fallback.
void Token::LoadFromFile(const KV_FileName &fileName) {
    try {
        // A missing file is refused before any opening is tried, since the opening layers treat
        // a path that cannot be found as an operating-system failure rather than bad input.
        if (!KV_FileUtils::FileExists(fileName.GetPathName()))
            throw KV_Exception("Invalid Coordinate System File", "missing file");
        KV_RegistryFolder root;
        KV_UID uid(DocumentTypeUID);
        // The content decides the form, not the file extension.
        if (KVXREG_FileContainsRegistryDocument(fileName, uid)) {
            KVXREG_LoadFolderFromFileInXMLFormat(fileName, root, DocumentTypeName, uid);
        } else {
            // The binary form is the fixed header followed directly by the registry folder. The
            // header has to be consumed first, because the folder is read from wherever the parser
            // then stands.
            KV_BinaryStreamParser p(KV_CreateFileStreamSource(fileName.GetPathName(), 0));
            char header[BinaryHeaderLength];
            for (char &c : header)
                p >> c;
            // The buffer has no terminating zero, so exactly 35 characters are compared. The
            // version is among them: a header with "1.1" in place of "1.0" is refused.
            if (std::memcmp(header, BinaryHeader, BinaryHeaderLength) != 0)
                throw KV_Exception("Invalid Coordinate System File", "bad header");
            KV_LoadRegistryFolderFromBinaryStream(p, root);
        }
        *this = KVGIS_GetCoordinateSystemInputToken(&root, "CoordinateSystem", *this);
    } catch (const KV_Exception &) {
        // The two exceptions thrown above end here as well, so callers see one message with the
        // full path whatever the cause. Exceptions of other types pass through untranslated.
        throw KV_Exception("Invalid Coordinate System File", KV_String("The file \"") +
                                                                 fileName.GetAbsolutePathName() +
                                                                 "\" is not a valid coordinate system file.");
    }
}

// The code and the global options are written at every level. With code 2 and a level other than
// SaveAllOptions, "Options_UTM" is the only further set written.
void KVGIS_SetCoordinateSystemInputToken(KV_RegistryFolder *folder, const KV_String &key, const Token &t,
                                         KVGIS_CoordinateSystemInputToken_OptionsSaveLevelType level) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    bool all = level == KVGIS_CoordinateSystemInputToken_SaveAllOptions;
    int32_t code = t.GetCoordinateSystemCode();
    KV_SetInt32(sub, "CoordinateSystemCode", code);
    KVGIS_SetCoordinateSystemOptions_Global(sub, "Options_Global", t.GetOptions_Global());
// The third argument repeats the value of the type in KVGIS_CoordinateSystemCodeType and must
// agree with it, or a save of the current type alone would leave out its options.
#define KVGIS_TOKEN_SET(Name, Key, Code)                                                                     \
    if (all || code == Code)                                                                                 \
        KVGIS_SetCoordinateSystemOptions_##Name(sub, Key, t.GetOptions_##Name());
    // The keys are part of the stored format and must match those in the reader. The orthographic
    // options use "Options_Ortho" because "Options_Orthographic" holds the copy of the X-Y
    // options.
    KVGIS_TOKEN_SET(LongLat, "Options_LongLat", 0)
    KVGIS_TOKEN_SET(UTM, "Options_UTM", 2)
    KVGIS_TOKEN_SET(Orthographic, "Options_Ortho", 3)
    KVGIS_TOKEN_SET(Stereographic, "Options_Stereographic", 7)
    KVGIS_TOKEN_SET(AzimuthalEquidistant, "Options_AzimuthalEquidistant", 10)
    KVGIS_TOKEN_SET(LambertAzimuthalEqualArea, "Options_LambertAzimuthalEqualArea", 6)
    KVGIS_TOKEN_SET(Equirectangular, "Options_Equirectangular", 4)
    KVGIS_TOKEN_SET(LambertConformalConic, "Options_LambertConformalConic", 5)
    KVGIS_TOKEN_SET(AlbersConicalEqualArea, "Options_AlbersConicalEqualArea", 8)
    KVGIS_TOKEN_SET(WebMercator, "Options_WebMercator", 9)
#undef KVGIS_TOKEN_SET
    if (all || code == 1) {
        KVGIS_SetCoordinateSystemOptions_XY(sub, "Options_XY", t.GetOptions_XY());
        // Older versions read the X-Y options from this key.
        KVGIS_SetCoordinateSystemOptions_XY(sub, "Options_Orthographic", t.GetOptions_XY());
    }
}

namespace {
// A folder the reader knows and may pass over, marked as asked for down to its values, so that the
// case reader does not take it for a part it does not know.
void MarkKnown(const KV_RegistryFolder &folder) {
    folder.MarkConsulted();
    // The search serves as a walk over all pairs: the predicate always returns false, so no pair
    // counts as found and none is skipped.
    folder.FindKeyItemPairWhere([](const KV_RegistryFolder::KeyItemPair &pair) {
        if (const KV_RegistryItem *item = pair.Value.Get()) {
            item->MarkConsulted();
            if (item->GetKind() == KV_RegistryItemKind::Folder)
                MarkKnown(static_cast<const KV_RegistryFolder &>(*item));
        }
        return false;
    });
}
} // namespace

// The fallback counts only when the whole folder is missing. Once the folder exists, gaps in it
// are filled from a default token, never from the fallback.
Token KVGIS_GetCoordinateSystemInputToken(const KV_RegistryFolder *folder, const KV_String &key,
                                          const Token &fallback) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return fallback;
    Token t;
    // Only the codes of the systems a token can make are stored: any other is a damaged file,
    // never a system made on a guess.
    t.SetCoordinateSystemCode(static_cast<KVGIS_CoordinateSystemCodeType>(KVGIS_GetStoredChoice(
        sub, "CoordinateSystemCode", t.GetCoordinateSystemCode(), KVGIS_CoordinateSystemCode_LongLat,
        KVGIS_CoordinateSystemCode_AzimuthalEquidistant, key + "/CoordinateSystemCode")));
// Each set is read with the default token's own value as its default, which covers sets left out
// by a save of the current type alone.
#define KVGIS_TOKEN_GET(Name, Key)                                                                           \
    t.SetOptions_##Name(KVGIS_GetCoordinateSystemOptions_##Name(sub, Key, t.GetOptions_##Name()));
    // All sets are read whatever the code. The X-Y options come from "Options_XY" if that folder
    // exists and otherwise from "Options_Orthographic", the only key that older files have for
    // them.
    KVGIS_TOKEN_GET(Global, "Options_Global")
    KVGIS_TOKEN_GET(LongLat, "Options_LongLat")
    KVGIS_TOKEN_GET(UTM, "Options_UTM")
    KVGIS_TOKEN_GET(Orthographic, "Options_Ortho")
    KVGIS_TOKEN_GET(Stereographic, "Options_Stereographic")
    KVGIS_TOKEN_GET(AzimuthalEquidistant, "Options_AzimuthalEquidistant")
    KVGIS_TOKEN_GET(LambertAzimuthalEqualArea, "Options_LambertAzimuthalEqualArea")
    KVGIS_TOKEN_GET(Equirectangular, "Options_Equirectangular")
    KVGIS_TOKEN_GET(LambertConformalConic, "Options_LambertConformalConic")
    KVGIS_TOKEN_GET(AlbersConicalEqualArea, "Options_AlbersConicalEqualArea")
    KVGIS_TOKEN_GET(WebMercator, "Options_WebMercator")
    KVGIS_TOKEN_GET(XY, sub->IsFolder("Options_XY") ? "Options_XY" : "Options_Orthographic")
#undef KVGIS_TOKEN_GET
    // The copy of the X-Y options written for older versions is known, read or not.
    if (const KV_RegistryFolder *older = sub->GetFolderIfExists("Options_Orthographic"))
        MarkKnown(*older);
    return t;
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const Token &t) {
    f << "    Current coordinate system code = " << t.GetCoordinateSystemCode() << nl;
#define KVGIS_TOKEN_PRINT(Name, Type) f << t.GetOptions_##Name() << nl;
    KVGIS_TOKEN_OPTIONS(KVGIS_TOKEN_PRINT)
#undef KVGIS_TOKEN_PRINT
    return f << nl;
}

// Feeds the code and the same list that operator== compares, so that equal tokens hash alike.
// Anything hashed here but not compared there would break that.
KV_Hasher &operator<<(KV_Hasher &h, const Token &t) {
    h << t.GetCoordinateSystemCode();
#define KVGIS_TOKEN_HASH(Name, Type) h << t.GetOptions_##Name();
    KVGIS_TOKEN_OPTIONS(KVGIS_TOKEN_HASH)
#undef KVGIS_TOKEN_HASH
    return h;
}

// Builds an equal-area projection in metres around p, with a zero offset. Since p is first
// converted to long-lat under the system's own global options, both steps stay on one datum and no
// datum shift enters.
KVGIS_CoordinateSystem KVGIS_GetDefaultProjectionCoordinateSystem(const KVGIS_Point &p,
                                                                  const KVGIS_CoordinateSystem &system) {
    const KVGIS_CoordinateSystemOptions_Global &g = KVGIS_CoordinateSystem_GetGlobalOptions(system);
    KVGIS_Point ll = KVGIS_Transform(p, system, KVGIS_CreateCoordinateSystem_LongLat(g));
    return KVGIS_CreateCoordinateSystem_LambertAzimuthalEqualArea(
        KVGIS_CoordinateSystemOptions_LambertAzimuthalEqualArea(
            ll, KV_Point<double>(0, 0), KVGIS_CoordinateSystem::GetBaseDistanceUnits()),
        g);
}

// The extremes of C0 and C1 over the standard distance units, computed on the first call and kept.
// Each is found on its own, so the four numbers need not belong to one unit.
const KVGIS_TokenNumbersDetail::UnitsLimits &KVGIS_TokenNumbersDetail::DistanceUnitsLimits() {
    static const UnitsLimits limits = [] {
        const KVPU_PhysicalUnitsCategory &category = KVGIS_CoordinateSystem::GetDistanceUnitsCategory();
        UnitsLimits l{0, 0, 0, 0};
        // The first unit seeds all four limits. Starting from the zeros instead would spoil the
        // minimum: for C1 values of 1 and 1000 it would give 0, not 1. The zeros remain only if
        // the list is empty.
        bool first = true;
        for (auto u = category.GetStandardUnitsList(); u.IsValid(); u.Increment()) {
            const KVPU_PhysicalUnits &units = u.Value();
            l.LowestC0 = first ? units.GetC0() : std::min(l.LowestC0, units.GetC0());
            l.HighestC0 = first ? units.GetC0() : std::max(l.HighestC0, units.GetC0());
            l.LowestC1 = first ? units.GetC1() : std::min(l.LowestC1, units.GetC1());
            l.HighestC1 = first ? units.GetC1() : std::max(l.HighestC1, units.GetC1());
            first = false;
        }
        return l;
    }();
    return limits;
}
