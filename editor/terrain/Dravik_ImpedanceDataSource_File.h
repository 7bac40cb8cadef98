#pragma once
// The file base of the impedance sources; one template with the elevation base.

#include "Dravik_ElevationDataSource_File.h"
