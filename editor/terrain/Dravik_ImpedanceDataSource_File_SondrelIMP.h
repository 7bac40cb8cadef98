#pragma once
// The suite's ground-impedance grid files as impedance sources; one template with the elevation
// grid kind.

#include "Dravik_ElevationDataSource_File_SondrelELV.h"

using Dravik_ImpedanceDataSourceImp_File_SondrelIMP =
    Dravik_TerrainDataSourceImp_File_SuiteGrid<Dravik_TerrainFamily::Impedance>;
