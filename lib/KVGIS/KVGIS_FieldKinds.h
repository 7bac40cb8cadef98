#pragma once
// How map layer lists, field gradient options and coordinate system tokens are stored, read and hashed as
// fields of a record's field list (KV_FieldList.h), written once for every record that holds them.

#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_FieldGradientImage.h"
#include "KVGIS_MapLayerList.h"

#include "KV_FieldList.h"

extern const KV_FieldKind<KVGIS_MapLayerList> KVGIS_FieldKind_MapLayerList;
// Another gradient has one pixel more along its longer side.
extern const KV_FieldKind<KVGIS_FieldGradientImageOptions> KVGIS_FieldKind_FieldGradientImageOptions;
// A coordinate system token stored with the options of its own system only, or with those of every
// system; another token is of another system.
extern const KV_FieldKind<KVGIS_CoordinateSystemInputToken> KVGIS_FieldKind_CoordinateSystem_CurrentOptions;
extern const KV_FieldKind<KVGIS_CoordinateSystemInputToken> KVGIS_FieldKind_CoordinateSystem_AllOptions;
