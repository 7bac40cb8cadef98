#pragma once
// Importing static (run-up) profiles from an XML spreadsheet in the layout the static export
// writes: a header row before each profile, which names where each column stands (a sheet without
// one is read in the export's order), the profile's first segment row carrying its identification
// and further segment rows with an empty profile name. Every row is checked
// against the model limits and the first bad value stops the import naming its row; only a whole
// valid sheet is compared with the case, confirmed by the user and written into it. The options
// (file, what to do with profiles on one side only) live in a single-instance chunk of the case.

#include "KV_UID.h"

// The type UID, which is also the instance UID, of the static import's options chunk.
KV_UID Dravik_GetStaticSpreadsheetImportOptionsChunkTypeId();

// The File menu's command: the the options asked for, then the import.
void Dravik_ImportStaticOperationsFromSpreadsheet();
// The import alone with the current case's options: reads and checks the file, shows the report
// and, after OK, changes the case.
void Dravik_ImportStaticOperationsFromSpreadsheet_Read();
