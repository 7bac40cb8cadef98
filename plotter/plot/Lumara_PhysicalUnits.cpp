/*
 * Defines the plotter's three unit categories as global objects whose construction also registers
 * them. Distance and area start from standard categories in metres and square metres; the map
 * scale starts from a category assembled here, whose units serve as choices between styles. The
 * name constants are initialized from literals, so they are ready before these constructors run.
 */
#include "Lumara_PhysicalUnits.h"

#include "KVPU_StandardCategories.h"

const char *const Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_InchesAndFeet = "1 inch = XXX feet";
const char *const Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_InchesAndMiles = "1 inch = XXX miles";
const char *const Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_CentimetersAndMeters =
    "1 cm = XXX meters";
const char *const Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_CentimetersAndKilometers =
    "1 cm = XXX kilometers";

namespace {

// The units of the map scale convert nothing: the chosen default only selects the scale bar's style.
const KVPU_PhysicalUnitsCategory &GraphicalMapScaleCategory() {
    static KVPU_PhysicalUnitsCategory c;
    // A category name that is set marks the object as filled, so later calls do not add the units
    // again.
    if (!c.GetCategoryName().IsEmpty())
        return c;
    c.SetCategoryName("Graphical Map Scale");
    c.SetBaseUnitsName(Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_InchesAndFeet);
    // Each unit gets factor 1.0 and offset 0.0, so a value stays the same whichever is chosen.
    for (const char *name : {Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_InchesAndFeet,
                             Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_InchesAndMiles,
                             Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_CentimetersAndMeters,
                             Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_CentimetersAndKilometers})
        c.AddStandardUnit(name, 1.0, 0.0, "");
    c.SetDefaultUnits(Lumara_PhysicalUnit_GraphicalMapScaleUnits_UnitName_InchesAndFeet);
    return c;
}

} // namespace

KVPU_PhysicalUnitsCategory
    Lumara_PhysicalUnit_DistanceToolDistance("Distance", KVPU_GetCategory_TownScaleDistance_Meters(),
                                             KVPU_PhysicalUnitsCategory::RegisterFlag_Register);
// The base unit is the square metre, so code that calls BaseToDefault must pass square metres, as
// the contour-area report does.
KVPU_PhysicalUnitsCategory Lumara_PhysicalUnit_Area("Area", KVPU_GetCategory_TownScaleArea_SquareMeters(),
                                                    KVPU_PhysicalUnitsCategory::RegisterFlag_Register);
KVPU_PhysicalUnitsCategory
    Lumara_PhysicalUnit_GraphicalMapScale(GraphicalMapScaleCategory(),
                                          KVPU_PhysicalUnitsCategory::RegisterFlag_Register);
