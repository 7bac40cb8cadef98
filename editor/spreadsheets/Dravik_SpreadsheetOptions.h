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
    int32_t FilenameMethod = 0;
    KV_FileName ManualFilename;
    Dravik_FilteringOptions FilteringOptions;
    KV_Set<KV_UID> ExtraColumns;
    // Kept with the case; subtotal rows are always written.
    bool IncludeSubtotals = true;
};

struct Dravik_AirspaceOperationsExportOptions {
    int32_t FilenameMethod = 0;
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
    int32_t FilenameMethod = 0;
    KV_FileName ManualFilename;
    Dravik_FilteringOptions FilteringOptions;
};

// What the flight and airspace imports read: a profile's name and counts and the name of the
// object it is flown on (a flight track; an area or route), each from a column of its own, and
// what to do with what is on one side only.
struct Dravik_OperationsImportOptions {
    int32_t FilenameMethod = 0;
    KV_FileName ManualFilename;
    int32_t ColumnNumber_ProfileName = 0;
    int32_t ColumnNumber_NumDayOps = 0;
    int32_t ColumnNumber_NumEveningOps = -1;
    int32_t ColumnNumber_NumNightOps = 0;
    int32_t ColumnNumber_LinkedName = 0;
    bool ImportLinkedObjects = false;
    int32_t ProfileMissingFromCaseAction = 0;        // 0 add the profile, 1 do not import it
    int32_t ProfileMissingFromSpreadsheetAction = 0; // 0 leave the profile, 1 delete it
    // 0 leave the profile's object, 1 set it undefined; for flight tracks also 2 add the track.
    int32_t LinkedMissingFromCaseAction = 0;
};

// The columns the flight export writes.
struct Dravik_FlightOperationsImportOptions : Dravik_OperationsImportOptions {
    Dravik_FlightOperationsImportOptions() {
        ColumnNumber_ProfileName = 2;
        ColumnNumber_NumDayOps = 5;
        ColumnNumber_NumNightOps = 6;
        ColumnNumber_LinkedName = 3;
    }
};

// The columns the airspace export writes.
struct Dravik_AirspaceOperationsImportOptions : Dravik_OperationsImportOptions {
    Dravik_AirspaceOperationsImportOptions() {
        ColumnNumber_ProfileName = 5;
        ColumnNumber_NumDayOps = 7;
        ColumnNumber_NumNightOps = 8;
        ColumnNumber_LinkedName = 2;
    }
};

struct Dravik_StaticOperationsImportOptions {
    int32_t FilenameMethod = 0;
    KV_FileName ManualFilename;
    int32_t ProfileMissingFromCaseAction = 0;        // 0 add the profile, 1 do not import it
    int32_t ProfileMissingFromSpreadsheetAction = 0; // 0 leave the profile, 1 delete it
};
