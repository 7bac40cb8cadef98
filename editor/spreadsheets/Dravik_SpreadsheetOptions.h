#pragma once
// The options of the six spreadsheet commands as plain values. Each command keeps its options in
// a single-instance system chunk of the case (built on these structs, stored under the keys the
// case files have always used); the editor's options dialogs edit them in place before a command
// runs, and a command run without a user interface uses them as the case holds them.
//
// A file method is 0 for the default workbook beside the case file, 1 for the file the user named.
// A column is 1-based; the evening column is -1 while the case has two daily periods.

#include "Dravik_FilteringOptions.h"

#include "KV_FileName.h"
#include "KV_Set.h"
#include "KV_UID.h"

#include <cstdint>

struct Dravik_FlightOperationsExportOptions {
    int32_t ExportFilenameMethod = 0;
    KV_FileName ManualFilename;
    Dravik_FilteringOptions FilteringOptions;
    KV_Set<KV_UID> ExtraColumns;
    // Kept with the case; subtotal rows are always written.
    bool IncludeSubtotals = true;
};

struct Dravik_AirspaceOperationsExportOptions {
    int32_t ExportFilenameMethod = 0;
    KV_FileName ManualFilename;
    Dravik_FilteringOptions FilteringOptions;
    bool IncludeAirtimeColumn = true;
    bool IncludeAirspeedColumn = true;
    bool IncludeStandoffColumn = true;
    bool IncludeNotesColumn = true;
    bool IncludeNoiseModelColumn = true;
    bool IncludeSubtotals = true;
    KV_Set<KV_UID> ExtraColumns;
};

struct Dravik_StaticOperationsExportOptions {
    int32_t ExportFilenameMethod = 0;
    KV_FileName ManualFilename;
    Dravik_FilteringOptions FilteringOptions;
};

struct Dravik_FlightOperationsImportOptions {
    int32_t ImportFilenameMethod = 0;
    KV_FileName ManualFilename;
    int32_t ColumnNumber_FlightProfileName = 2;
    int32_t ColumnNumber_NumDayOps = 5;
    int32_t ColumnNumber_NumEveningOps = -1;
    int32_t ColumnNumber_NumNightOps = 6;
    int32_t ColumnNumber_FlightTrackName = 3;
    bool ImportFlightTracks = false;
    int32_t ProfileMissingFromCaseAction = 0;        // 0 add the profile, 1 do not import it
    int32_t ProfileMissingFromSpreadsheetAction = 0; // 0 leave the profile, 1 delete it
    int32_t TrackMissingFromCaseAction = 0;          // 0 leave the track, 1 set it undefined, 2 add it
};

struct Dravik_AirspaceOperationsImportOptions {
    int32_t ImportFilenameMethod = 0;
    KV_FileName ManualFilename;
    int32_t ColumnNumber_TrainingProfileName = 5;
    int32_t ColumnNumber_NumDayOps = 7;
    int32_t ColumnNumber_NumEveningOps = -1;
    int32_t ColumnNumber_NumNightOps = 8;
    int32_t ColumnNumber_AreaOrRouteName = 2;
    bool ImportAreasOrRoutes = false;
    int32_t ProfileMissingFromCaseAction = 0;        // 0 add the profile, 1 do not import it
    int32_t ProfileMissingFromSpreadsheetAction = 0; // 0 leave the profile, 1 delete it
    int32_t AreaOrRouteMissingFromCaseAction = 0;    // 0 leave the area or route, 1 set it undefined
};

struct Dravik_StaticOperationsImportOptions {
    int32_t ImportFilenameMethod = 0;
    KV_FileName ManualFilename;
    int32_t ProfileMissingFromCaseAction = 0;        // 0 add the profile, 1 do not import it
    int32_t ProfileMissingFromSpreadsheetAction = 0; // 0 leave the profile, 1 delete it
};
