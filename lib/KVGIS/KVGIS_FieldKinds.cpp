#include "KVGIS_FieldKinds.h"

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
        other.Resolution = v.Resolution + 1;
        return other;
    }};
