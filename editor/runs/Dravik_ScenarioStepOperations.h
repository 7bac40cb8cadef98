#pragma once
// The step operations a scenario run hands whole steps to: "Run Brisan", "Create Grid" (the combined
// grid, then the combined point-of-interest report) and "Export Contours". Every failure of them is
// a KV_Exception; a cancel while a child program runs arrives as KV_CancelCurrentOperationException.
// None catches either; files written before a failure stay.

#include "Dravik_CreateCombinedGrid.h"
#include "Dravik_CreateCombinedPointOfInterestReport.h"
#include "Dravik_ExportContours.h"
#include "Dravik_RunBrisan.h"
