#pragma once
// Utilities that work on one grid-file section and its direct children: named attributes read and
// written by name, a readable report of a feature's attributes, the DATE, TIME and PROG sections that
// record when and by what a file was made, the convex hull of scattered data points, a feature's
// headings, and the line that a LINC section's turtle commands draw.

#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"

#include "KVADT_Table.h"
#include "KVCG_Line.h"
#include "KVGIS_CoordinateSystem.h"
#include "KV_Array.h"
#include "KV_Point.h"
#include "KV_String.h"

// The headings of a feature, kept on the section for its checksum.
struct SRBGF_SectionUtil_GetHeadings_ResultType : SRBGF_CachedAttributeStruct {
    KV_Array<double> Headings;
};

KV_String SRBGF_SectionUtil_GetAttributeReport(const SRBGF_Section &section);

// Attribute names match without regard to case; the first child of the right tag counts.
KV_String SRBGF_SectionUtil_GetStringAttribute(const SRBGF_Section &section, const KV_String &name,
                                               const KV_String &defaultValue);
double SRBGF_SectionUtil_GetFloatAttribute(const SRBGF_Section &section, const KV_String &name,
                                           double defaultValue);
int32_t SRBGF_SectionUtil_GetIntegerAttribute(const SRBGF_Section &section, const KV_String &name,
                                              int32_t defaultValue);
KV_Point<double> SRBGF_SectionUtil_GetCoordinateAttribute(const SRBGF_Section &section, const KV_String &name,
                                                          const KV_Point<double> &defaultValue);
KVADT_Table SRBGF_SectionUtil_GetTableAttribute(const SRBGF_Section &section, const KV_String &name,
                                                const KVADT_Table &defaultValue);

// The first matching child takes the value; without one, a new attribute is appended as last child.
void SRBGF_SectionUtil_SetStringAttribute(SRBGF_Section &section, const KV_String &name,
                                          const KV_String &value);
void SRBGF_SectionUtil_SetFloatAttribute(SRBGF_Section &section, const KV_String &name, double value);
void SRBGF_SectionUtil_SetIntegerAttribute(SRBGF_Section &section, const KV_String &name, int32_t value);
void SRBGF_SectionUtil_SetCoordinateAttribute(SRBGF_Section &section, const KV_String &name,
                                              const KV_Point<double> &value);
// The table is stored under the name given, whatever its own name was.
void SRBGF_SectionUtil_SetTableAttribute(SRBGF_Section &section, const KV_String &name,
                                         const KVADT_Table &value);

// "The operation was performed at <time> on <date>" and "by <program> <version>.", each line ended.
KV_String SRBGF_SectionUtil_GetOperationPerformanceDescription();

// New sections for the current local date and time and the running program; the caller owns them.
SRBGF_Section_DATE *SRBGF_SectionUtil_CreateCurrentDateSection();
SRBGF_Section_TIME *SRBGF_SectionUtil_CreateCurrentTimeSection();
SRBGF_Section_PROG *SRBGF_SectionUtil_CreateCurrentProgramSection();

// The convex hull of the points whose value v satisfies low <= v <= high; cached on the section.
KVCG_Line SRBGF_SectionUtil_GetConvexHull(const SRBGF_Section_DPAL *section, double low, double high);

// The line that the LINC section's commands draw, from its coordinates in `from` into `to`.
KVCG_Line SRBGF_SectionUtil_ConvertLINCSectionToLine(const SRBGF_Section_LINC *section,
                                                     const KVGIS_CoordinateSystem &from,
                                                     const KVGIS_CoordinateSystem &to);

// The headings of the direct HEAD children, or the single heading 0; valid while the section keeps
// its cache entry.
const KV_Array<double> &SRBGF_SectionUtil_GetHeadings(const SRBGF_Section &section);
