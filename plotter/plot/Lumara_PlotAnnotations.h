#pragma once
// The attribute record that accompanies every geographic feature drawn onto a canvas that exports
// records: "Category", "Name", then one field per ATRF, ATRI and ATRS child in child order.

#include "KVADT_Record.h"
#include "KV_String.h"

class SRBGF_Section;

KVADT_Record Lumara_Plot_ConstructGeographicAnnotationAttributeRecord(const SRBGF_Section &section,
                                                                      const KV_String &name,
                                                                      const KV_String &category);
