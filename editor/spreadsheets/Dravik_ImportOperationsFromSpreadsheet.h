#pragma once
// Importing the daily numbers of operations of flight profiles, and optionally their flight
// tracks, from an XML spreadsheet, usually one the flight-operations export wrote and the analyst
// edited: the export's headings name its columns, wherever they stand; the options' columns are
// for a sheet without them. The options (file, columns, what to do with profiles and tracks on one side only)
// live in a single-instance chunk of the case. Nothing changes before the user accepts the report of what the
// import will add, update and delete; the report becomes a history event.

#include "KV_UID.h"

// The type UID, which is also the instance UID, of the flight import's options chunk.
KV_UID Dravik_GetSpreadsheetImportOptionsChunkTypeId();

// The File menu's command: column adjustment, the options asked for, then the import.
void Dravik_ImportOperationsFromSpreadsheet();
// The import alone with the current case's options: reads the file, shows the report and, after
// OK, changes the case. Cancel in the report throws the user's cancel exception.
void Dravik_ImportOperationsFromSpreadsheet_Read();
// Adapts the stored columns to the site's number of daily periods, as the command does first.
void Dravik_ImportOperationsFromSpreadsheet_FixUpColumns();
