#pragma once
// How a plot goes onto paper: at a scale the program chooses or one the user gives, the plot's home
// view or the area on the screen, and which level of detail. Application-wide settings kept in the
// configuration folder "PrintOptionsConfiguration": loaded at start-up stage 4 (which also puts
// "P&rint Options..." first in the File menu's print section) and written back at stage 10, so a
// batch run that ends before stage 10 leaves them unsaved. Read by the plot view when it builds
// the document to print. GUI thread only. The five values are declared once, in a field list that
// stores, loads, compares and copies them.

#include "KVGIS_MapScale.h"
#include "KV_FieldList.h"

#include <cstdint>

namespace Lumara::PrintOptions {

enum AreaToPrintType : int32_t { AreaToPrint_HomeView = 0, AreaToPrint_CurrentScreen = 1 };

enum LevelOfDetailType : int32_t {
    LevelOfDetail_Automatic = 0,
    LevelOfDetail_SameAsScreen = 1,
    LevelOfDetail_AllDetails = 2,
    LevelOfDetail_Manual = 3
};

// The values, at their defaults when made.
struct ValuesType {
    ValuesType();
    bool operator==(const ValuesType &other) const;

    bool PrintToScale;
    KVGIS_MapScale Scale;
    int32_t AreaToPrint;
    int32_t LevelOfDetail;
    KVGIS_MapScale LevelOfDetailManualScale;
};

// In the order the values are stored; they enter no checksum.
const KV_FieldList<ValuesType> &GetFieldList();

bool GetPrintToScale();
KVGIS_MapScale GetScale();
int32_t GetAreaToPrint();
int32_t GetLevelOfDetail();
KVGIS_MapScale GetLevelOfDetailManualScale();

// Shows the print options dialog modally; OK changes the values in memory only.
void ShowPrintOptionsDialog();

// The values to and from the configuration store (stages 4 and 10).
void LoadFromAppRegistry();
void SaveToAppRegistry();

} // namespace Lumara::PrintOptions
