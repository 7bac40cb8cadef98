#pragma once
// The plotter's own unit categories, registered at start-up so that the user picks each one's
// default unit among the program's unit settings: distances of the measure tool, areas of contour
// reports and exported records, and the style of the graphical map scale.

#include "KVPU_PhysicalUnits.h"

extern KVPU_PhysicalUnitsCategory Lumara_PhysicalUnit_DistanceToolDistance;
extern KVPU_PhysicalUnitsCategory Lumara_PhysicalUnit_Area;
extern KVPU_PhysicalUnitsCategory Lumara_PhysicalUnit_GraphicalMapScale;

extern const char *const Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_InchesAndFeet;
extern const char *const Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_InchesAndMiles;
extern const char *const Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_CentimetersAndMeters;
extern const char *const Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_CentimetersAndKilometers;
