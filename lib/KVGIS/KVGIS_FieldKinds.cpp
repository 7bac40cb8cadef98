/*
 * Builds constant tables of functions through which a record's field list stores, reads and hashes
 * three value types. The entries forward to the types' own registry functions, so the storage
 * format stays with those types. The two coordinate system kinds share reading, hashing and
 * altering and differ only in how much they save.
 */
#include "KVGIS_FieldKinds.h"

#include "KVGIS_CoordinateSystem.h"

namespace {
// The save level is a template argument so that each instantiation is a plain three-argument
// function, the shape a field kind stores; the level has no slot of its own there.
template <KVGIS_CoordinateSystemInputToken_OptionsSaveLevelType Level>
void SaveToken(KV_RegistryFolder *f, const KV_String &k, const KVGIS_CoordinateSystemInputToken &v) {
    KVGIS_SetCoordinateSystemInputToken(f, k, v, Level);
}
KVGIS_CoordinateSystemInputToken LoadToken(const KV_RegistryFolder *f, const KV_String &k,
                                           const KVGIS_CoordinateSystemInputToken &d) {
    return KVGIS_GetCoordinateSystemInputToken(f, k, d);
}
// The result is sure to carry a different code: XY becomes LongLat, and LongLat or any other code
// becomes XY.
KVGIS_CoordinateSystemInputToken OtherToken(const KVGIS_CoordinateSystemInputToken &v) {
    KVGIS_CoordinateSystemInputToken other(v);
    other.SetCoordinateSystemCode(v.GetCoordinateSystemCode() == KVGIS_CoordinateSystemCode_XY
                                      ? KVGIS_CoordinateSystemCode_LongLat
                                      : KVGIS_CoordinateSystemCode_XY);
    return other;
}
} // namespace

const KV_FieldKind<KVGIS_MapLayerList> KVGIS_FieldKind_MapLayerList =
    KV_FieldKind_List<KVGIS_MapLayerListElement>(
        [](KV_RegistryFolder *f, const KV_String &k, const KVGIS_MapLayerList &v) {
            KVGIS_SetMapLayerList(f, k, v);
        },
        [](const KV_RegistryFolder *f, const KV_String &k, const KVGIS_MapLayerList &d) {
            return KVGIS_GetMapLayerList(f, k, d);
        },
        KV_HashWithOperator<KVGIS_MapLayerList>);

const KV_FieldKind<KVGIS_FieldGradientImageOptions> KVGIS_FieldKind_FieldGradientImageOptions{
    [](KV_RegistryFolder *f, const KV_String &k, const KVGIS_FieldGradientImageOptions &v) {
        SetKVGIS_FieldGradientImageOptions(f, k, v);
    },
    [](const KV_RegistryFolder *f, const KV_String &k, const KVGIS_FieldGradientImageOptions &d) {
        return GetKVGIS_FieldGradientImageOptions(f, k, d);
    },
    KV_HashWithOperator<KVGIS_FieldGradientImageOptions>, nullptr,
    [](const KVGIS_FieldGradientImageOptions &v) {
        KVGIS_FieldGradientImageOptions other(v);
        // One step up makes the copy differ from its source, for example 200 becomes 201.
        other.Resolution = v.Resolution + 1;
        return other;
    }};

const KV_FieldKind<KVGIS_CoordinateSystemInputToken> KVGIS_FieldKind_CoordinateSystem_CurrentOptions{
    SaveToken<KVGIS_CoordinateSystemInputToken_SaveCurrentOptions>, LoadToken,
    KV_HashWithOperator<KVGIS_CoordinateSystemInputToken>, nullptr, OtherToken};

// Reading goes through the same function as in the current-options kind, so the choice between the
// two affects saving only.
const KV_FieldKind<KVGIS_CoordinateSystemInputToken> KVGIS_FieldKind_CoordinateSystem_AllOptions{
    SaveToken<KVGIS_CoordinateSystemInputToken_SaveAllOptions>, LoadToken,
    KV_HashWithOperator<KVGIS_CoordinateSystemInputToken>, nullptr, OtherToken};
