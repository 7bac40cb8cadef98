#pragma once
// Importing the numbers of operations of airspace profiles from an XML spreadsheet, usually one
// the airspace export wrote and the analyst edited. Rows name a profile and give its counts and,
// optionally, its area or route; the options (file, columns, what to do with profiles on one side
// only) live in a single-instance chunk of the case. Nothing changes before the user accepts the
// report of what the import will add, update and delete; the report becomes a history event.

#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

KV_UID Dravik_GetAirspaceSpreadsheetImportOptionsChunkTypeId();

// The File menu's command: column fix-up, the options asked for, then the import.
void Dravik_ImportAirspaceOperationsFromSpreadsheet();
// The import alone with the current case's options: reads the file, shows the report and, after
// OK, changes the case.
void Dravik_ImportAirspaceOperationsFromSpreadsheet_Read();
// Adapts the stored columns to the site's number of daily periods, as the command does first.
void Dravik_ImportAirspaceOperationsFromSpreadsheet_FixUpColumns();
