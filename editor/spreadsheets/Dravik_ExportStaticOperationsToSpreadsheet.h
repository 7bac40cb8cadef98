#pragma once
// Exporting the static (run-up) profiles of the current case to an XML spreadsheet: per profile a
// header row, one row per segment and an empty row, grouped by aircraft and static pad, in the
// fixed layout that the static import reads back. The export's options (file and filter) live in
// a single-instance chunk of the case, edited by the user before every export when a user interface asks for
// them.

#include "Dravik_SpreadsheetCommand.h"

#include "KV_FileName.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>
#include <vector>

// The columns of a static sheet, in the order the export writes them.
enum class Dravik_StaticSheetColumn : int32_t {
    Aircraft,
    Engine,
    NoiseSuppressor,
    Profile,
    LongName,
    Pad,
    Heading,
    Power,
    Units,
    Configuration,
    Angle,
    NumDay,
    NumEvening,
    NumNight,
    Duration,
    NumEngines,
    Notes
};

struct Dravik_StaticSheetColumnInfo {
    Dravik_StaticSheetColumn Type;
    const char *Header;
};

// The columns the export writes, with the headings it writes above them and the import finds them
// by; "Num Evening" only with three daily periods.
std::vector<Dravik_StaticSheetColumnInfo> Dravik_StaticSheetColumns(bool threePeriods);

// The type UID, which is also the instance UID, of the static export's options chunk.
KV_UID Dravik_GetStaticSpreadsheetExportOptionsChunkTypeId();

// The File menu's command: the options asked for, then the export.
void Dravik_ExportStaticOperationsToSpreadsheet();
// The export alone, with the options the current case holds.
void Dravik_ExportStaticOperationsToSpreadsheet_Write();
// The file the export writes with the current case's options.
KV_FileName Dravik_ExportStaticOperationsToSpreadsheet_GetFileName();
