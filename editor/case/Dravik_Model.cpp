/*
 * Supplies the case editor's fixed values: numeric limits, suite folders, program paths and file
 * extensions. The limits come from expanding the header's table, while the folder getters append a
 * fixed name to a root worked out from the running program's path. Program paths build on the
 * folder getters, so a change in how the root is found reaches them too. Only the none label is
 * kept between calls, and no getter needs another to be called first.
 */
#include "Dravik_Model.h"

#include "KVLOW_WINBASE.h"

#include "KV_DesktopFolders.h"
#include "KV_DeveloperTest.h"
#include "KV_Registry.h"
#include "w32_platform.h"

#include "KV_DateAndTime.h"
#include "KV_UnitFactors.h"

#include <OPS_RunFileColumns.h>
#include <OPS_TableSizes.h>
#include <RIV_TableSizes.h>

#include <limits>

// The value is pasted into the function body, so the row for MaxLongNameLength becomes
// Dravik_GetMaxLongNameLength() returning 80.
#define DRAVIK_DEFINE_LIMIT(name, type, value)                                                               \
    type Dravik_Get##name() {                                                                                \
        return value;                                                                                        \
    }
// One row yields two functions: Heading becomes Dravik_GetMinHeading() returning -360 and
// Dravik_GetMaxHeading() returning 360.
#define DRAVIK_DEFINE_RANGE(name, type, min, max)                                                            \
    type Dravik_GetMin##name() {                                                                             \
        return min;                                                                                          \
    }                                                                                                        \
    type Dravik_GetMax##name() {                                                                             \
        return max;                                                                                          \
    }
// The header expands the same table into declarations and drops the values, so the constants the
// rows name have to be known only here. A new row gets its declaration and its definition
// together.
DRAVIK_MODEL_LIMITS(DRAVIK_DEFINE_LIMIT, DRAVIK_DEFINE_RANGE)
#undef DRAVIK_DEFINE_LIMIT
#undef DRAVIK_DEFINE_RANGE

// The plotter's folder in development mode; empty for the suite tree's own.
#ifndef DRAVIK_LUMARA_DEVELOPER_DIRECTORY
#define DRAVIK_LUMARA_DEVELOPER_DIRECTORY ""
#endif

namespace {
// Adds no separator, so a folder passed in must already end with one. The copy leaves the caller's
// string unchanged.
KV_String Join(const KV_String &folder, const char *name) {
    KV_String text(folder);
    text.Append(name);
    return text;
}

KV_String InRoot(const char *subFolder) {
    return Join(Dravik_GetSondrelDirectory(), subFolder);
}

KV_String ProgramName(const char *base) {
    return Join(base, W32SI_ExeSuffix);
}

// The temporary from ProgramName lives until the whole expression ends, so its character pointer
// stays valid while Join reads it.
KV_FileName ProgramFile(const KV_String &folder, const char *base) {
    return KV_FileName(Join(folder, ProgramName(base).GetCharPtr()));
}

// Both kinds are accepted because a Windows path uses backslashes, while the folder names in this
// file are written with forward slashes.
bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// The folder above the one that holds the file, with its separator.
KV_String GrandParentFolder(const KV_String &fileName) {
    int32_t end = fileName.GetLength();
    // Scans backwards and stops just after the second separator from the end:
    // "/opt/suite/dravik/editor" gives "/opt/suite/". With fewer than two separators the scan runs
    // down to 0 and the result is empty.
    for (int separators = 0; end > 0; --end)
        if (IsSeparator(fileName[end - 1]) && ++separators == 2)
            break;
    return fileName.Left(end);
}
} // namespace

KV_String Dravik_GetSondrelDirectory() {
    // Read each time rather than once: a program moved into another suite tree (a test acting as
    // installed there) names that tree from then on.
    char buffer[4096];
    const DWORD n = KVLOW_WINBASE::GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    // GetModuleFileNameA returns 0 on failure and the buffer size when the path was cut short.
    // Both become an empty path rather than a wrong one, and the root is then empty, which leaves
    // folders such as "cases/" relative.
    return GrandParentFolder(KV_String(buffer, static_cast<int32_t>(n < sizeof buffer ? n : 0)));
}

KV_String Dravik_GetDravikDirectory() {
    return InRoot("dravik/");
}
KV_String Dravik_GetCasesDirectory() {
    return InRoot("cases/");
}
KV_String Dravik_GetUserCasesDirectory() {
    return KV_GetUserDataDirectory();
}
KV_String Dravik_GetINMDirectory() {
    return InRoot("inm/");
}
KV_String Dravik_GetTessamDirectory() {
    return InRoot("tessam/");
}
KV_String Dravik_GetRivvelDirectory() {
    return InRoot("rivvel/");
}
KV_String Dravik_GetKaldoDirectory() {
    return InRoot("kaldo/");
}
KV_String Dravik_GetOrvatDirectory() {
    return InRoot("orvat/");
}
KV_String Dravik_GetOrvatBinDirectory() {
    return InRoot("orvat/bin/");
}
KV_String Dravik_GetBrisanDirectory() {
    return InRoot("brisan/");
}
KV_String Dravik_GetBrisanSourcesDirectory() {
    return InRoot("brisan/sources/");
}

// A folder set at build time is used exactly as written. It must end with a separator, because the
// program name is appended directly to it.
KV_String Dravik_GetLumaraDeveloperDirectory() {
    const KV_String developer(DRAVIK_LUMARA_DEVELOPER_DIRECTORY);
    return developer.GetLength() > 0 ? developer : InRoot("lumara/");
}

// The mode is asked on every call. Outside development mode the folder set at build time has no
// effect.
KV_String Dravik_GetLumaraDirectory() {
    return KV_InDevelopmentMode() ? Dravik_GetLumaraDeveloperDirectory() : InRoot("lumara/");
}

// These base names are written out again in the program file getters below, so a renamed program
// must be changed in both places.
KV_String Dravik_GetOrvatProgramName() {
    return ProgramName("orvat");
}
KV_String Dravik_GetTessamProgramName() {
    return ProgramName("tessam");
}
KV_String Dravik_GetRivvelProgramName() {
    return ProgramName("rivvel");
}
KV_String Dravik_GetZephal10ProgramName() {
    return ProgramName("Zephal10");
}
KV_String Dravik_GetZephal10RProgramName() {
    return ProgramName("Zephal10R");
}
KV_String Dravik_GetZephal11ProgramName() {
    return ProgramName("Zephal11");
}
KV_String Dravik_GetKaldoProgramName() {
    return ProgramName("kaldo");
}
KV_String Dravik_GetBrisanQuorlinProgramName() {
    return ProgramName("Quorlin");
}
KV_String Dravik_GetBrisanBrisanProgramName() {
    return ProgramName("Brisan");
}
KV_String Dravik_GetBrisanFelmarkProgramName() {
    return ProgramName("Felmark");
}
KV_String Dravik_GetLumaraProgramName() {
    return ProgramName("lumara");
}

// Orvat's program sits in the bin subfolder, unlike the other models' programs, which lie directly
// in their model's folder.
KV_FileName Dravik_GetOrvatProgramFileName() {
    return ProgramFile(Dravik_GetOrvatBinDirectory(), "orvat");
}
KV_FileName Dravik_GetTessamProgramFileName() {
    return ProgramFile(Dravik_GetTessamDirectory(), "tessam");
}
KV_FileName Dravik_GetRivvelProgramFileName() {
    return ProgramFile(Dravik_GetRivvelDirectory(), "rivvel");
}
KV_FileName Dravik_GetZephal10ProgramFileName() {
    return ProgramFile(Dravik_GetTessamDirectory(), "Zephal10");
}
// Zephal10R is kept with Rivvel, while Zephal10 and Zephal11 are kept with Tessam.
KV_FileName Dravik_GetZephal10RProgramFileName() {
    return ProgramFile(Dravik_GetRivvelDirectory(), "Zephal10R");
}
KV_FileName Dravik_GetZephal11ProgramFileName() {
    return ProgramFile(Dravik_GetTessamDirectory(), "Zephal11");
}
KV_FileName Dravik_GetKaldoProgramFileName() {
    return ProgramFile(Dravik_GetKaldoDirectory(), "kaldo");
}
KV_FileName Dravik_GetBrisanQuorlinProgramFileName() {
    return ProgramFile(Dravik_GetBrisanDirectory(), "Quorlin");
}
KV_FileName Dravik_GetBrisanBrisanProgramFileName() {
    return ProgramFile(Dravik_GetBrisanDirectory(), "Brisan");
}
KV_FileName Dravik_GetBrisanFelmarkProgramFileName() {
    return ProgramFile(Dravik_GetBrisanDirectory(), "Felmark");
}
KV_FileName Dravik_GetLumaraProgramFileName() {
    return ProgramFile(Dravik_GetLumaraDirectory(), "lumara");
}

KV_String Dravik_GetModelPlotName() {
    return "Dravik Model Plot.lmr";
}
// Built from the suite tree directly instead of through Dravik_GetLumaraDirectory, so development
// mode does not change where the plot is looked for.
KV_FileName Dravik_GetModelPlotFileName() {
    return KV_FileName(Join(InRoot("lumara/"), Dravik_GetModelPlotName().GetCharPtr()));
}

const KV_String &Dravik_GetNoneLabel() {
    // Created on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const KV_String none("None");
    return none;
}

// The parts are taken by value because they are stripped and extended in place. For example, "
// Ramp " with "North" gives "Ramp - North".
KV_String Dravik_CreateCompositeObjectName(KV_String first, KV_String second) {
    first = KV_Strip(first, Strip_Both, ' ');
    second = KV_Strip(second, Strip_Both, ' ');
    // Stripping has to come first, or "Ramp " and "ramp" would count as different. The first
    // part's spelling survives, and two blank parts also match here and go on to "unnamed".
    if (KV_ToUpper(first) == KV_ToUpper(second))
        second = KV_String();
    if (first.GetLength() == 0 && second.GetLength() == 0)
        return "unnamed";
    if (second.GetLength() == 0)
        return first;
    if (first.GetLength() == 0)
        return second;
    first.Append(" - ");
    first.Append(second);
    return first;
}

// Passes straight through, with no range check added here. Dravik_GetPoint must be given the same
// key to find the point again.
void Dravik_SetPoint(KV_RegistryFolder *folder, const KV_String &key, const KV_Point<double> &point) {
    KV_SetPoint(folder, key, point);
}

KV_Point<double> Dravik_GetPoint(const KV_RegistryFolder *folder, const KV_String &key,
                                 const KV_Point<double> &defaultPoint) {
    return KV_GetPoint(folder, key, defaultPoint);
}

KV_String Dravik_GetFileExtension_Zephal10Input() {
    return "i10";
}
KV_String Dravik_GetFileExtension_Zephal10Output() {
    return "o10";
}
KV_String Dravik_GetFileExtension_Zephal11Input() {
    return "i11";
}
KV_String Dravik_GetFileExtension_Zephal11Output() {
    return "o11";
}
KV_String Dravik_GetFileExtension_Log() {
    return "log";
}
KV_String Dravik_GetFileExtension_OPS() {
    return "ops";
}
KV_String Dravik_GetFileExtension_OPX() {
    return "opx";
}
KV_String Dravik_GetFileExtension_Run() {
    return "run";
}
KV_String Dravik_GetFileExtension_Grid() {
    return "grd";
}
KV_String Dravik_GetFileExtension_PointsOfInterest() {
    return "poi";
}
KV_String Dravik_GetFileExtension_AirGunneryProfile() {
    return "agp";
}
KV_String Dravik_GetFileExtension_Probability() {
    return "prb";
}
// The same extension is spelled out in Dravik_GetModelPlotName, so the two must change together.
KV_String Dravik_GetFileExtension_LumaraPlot() {
    return "lmr";
}
KV_String Dravik_GetFileExtension_INS() {
    return "ins";
}
KV_String Dravik_GetFileExtension_INX() {
    return "inx";
}
KV_String Dravik_GetFileExtension_Receiver() {
    return "rcvr";
}
KV_String Dravik_GetFileExtension_Elevation() {
    return "elv";
}
KV_String Dravik_GetFileExtension_Impedance() {
    return "imp";
}
KV_String Dravik_GetFileExtension_DravikCase() {
    return "dravik";
}
KV_String Dravik_GetFileExtension_DVK() {
    return "dvk";
}
KV_String Dravik_GetFileExtension_RivvelVer2() {
    return "inp";
}
