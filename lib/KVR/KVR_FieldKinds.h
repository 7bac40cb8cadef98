#pragma once
// How colours and abstract fonts are stored, read and hashed as fields of a record's field list
// (KV_FieldList.h), written once for every record that holds them.

#include "KVR_AbstractFont.h"
#include "KVR_Color.h"

#include "KV_FieldList.h"

// Another colour is the complement; another font is Arial 8 or, from Arial 8, the default font.
extern const KV_FieldKind<KVR_Color> KVR_FieldKind_Color;
extern const KV_FieldKind<KVR_AbstractFont> KVR_FieldKind_Font;
