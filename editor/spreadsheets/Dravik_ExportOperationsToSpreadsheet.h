#pragma once
// Exporting the flight profiles of the current case with their daily numbers of operations to an
// XML spreadsheet, grouped by aircraft and then by flight-track type, each group closed by a
// subtotal row. Totals and percentages are spreadsheet formulas, so the sheet stays consistent
// while the counts are edited; the flight-operations import reads the edited sheet back. The
// export's options (file, further columns, filter) live in a single-instance chunk of the case,
// edited by the user before every export when a user interface asks for them.

#include "Dravik_SpreadsheetCommand.h"
#include "Dravik_SpreadsheetFile.h"

#include "KV_FileName.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <vector>

class Dravik_Case;

// The type UID, which is also the instance UID, of the flight export's options chunk.
KV_UID Dravik_GetSpreadsheetExportOptionsChunkTypeId();

// The headings the export writes above the columns the flight import reads.
const Dravik_SpreadsheetOperationsHeadings &Dravik_FlightOperationsSheetHeadings();

// The File menu's command: the options asked for, then the export.
void Dravik_ExportOperationsToSpreadsheet();
// The export alone, with the options the current case holds: writes the workbook and records
// the history event.
void Dravik_ExportOperationsToSpreadsheet_Write();
// The file the export writes with the current case's options.
KV_FileName Dravik_ExportOperationsToSpreadsheet_GetFileName();
