#pragma once
// Exporting the airspace profiles of the current case to an XML spreadsheet, one row per profile,
// so that their numbers of operations can be edited in a spreadsheet program and read back. The
// export's options (file, optional columns, filter) live in a single-instance chunk of the case,
// edited by the user before every export when a user interface asks for them; the export records a history
// event.

#include "Dravik_SpreadsheetCommand.h"

#include "KV_FileName.h"
#include "KV_String.h"
#include "KV_UID.h"

#include "Dravik_SpreadsheetFile.h"

#include <vector>

class Dravik_Case;

// The type UID, which is also the instance UID, of the airspace export's options chunk.
KV_UID Dravik_GetAirspaceSpreadsheetExportOptionsChunkTypeId();

// The headings the export writes above the columns the airspace import reads.
const Dravik_SpreadsheetOperationsHeadings &Dravik_AirspaceOperationsSheetHeadings();

// The File menu's command: the options asked for, then the export.
void Dravik_ExportAirspaceOperationsToSpreadsheet();
// The export alone, with the options the current case holds: writes the workbook and records
// the history event.
void Dravik_ExportAirspaceOperationsToSpreadsheet_Write();
// The file the export writes with the current case's options.
KV_FileName Dravik_ExportAirspaceOperationsToSpreadsheet_GetFileName();
