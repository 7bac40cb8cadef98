#pragma once
// How symbols and dash patterns are stored, read and hashed as fields of a record's field list
// (KV_FieldList.h), written once for every record that holds them.

#include "KVPIC_DashLinePattern.h"
#include "KVPIC_Symbol.h"

#include "KV_FieldList.h"

// Another symbol is the small cross or, from it, the medium star; another pattern is solid or,
// from solid, dotted.
extern const KV_FieldKind<KVPIC_Symbol> KVPIC_FieldKind_Symbol;
extern const KV_FieldKind<KVPIC_DashLinePattern> KVPIC_FieldKind_DashLinePattern;
