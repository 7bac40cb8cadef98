#pragma once
// How map layer lists and field gradient options are stored, read and hashed as fields of a
// record's field list (KV_FieldList.h), written once for every record that holds them.

#include "KVGIS_FieldGradientImage.h"
#include "KVGIS_MapLayerList.h"

#include "KV_FieldList.h"

extern const KV_FieldKind<KVGIS_MapLayerList> KVGIS_FieldKind_MapLayerList;
// Another gradient has one pixel more along its longer side.
extern const KV_FieldKind<KVGIS_FieldGradientImageOptions> KVGIS_FieldKind_FieldGradientImageOptions;
