#pragma once
// The aircraft of the operation chunk tests: the example gunnery list (GX-10 GUNSHIP with CANNON A
// and CANNON B, GX-20 STRAFER with CANNON B) and the example rotorcraft list (KR-47, KR-64) that
// the suite ships, beside the static profile tests' airfield databases and the route model's. The current
// case is the case under test, since defaults and the model checks read it.

#include "Dravik_Case.h"

#include <cstdint>

// Installs the files before anything reads them; call first in every test.
void InstallOperationsAircraft();

// The current case, emptied of attack runs, flight profiles and substitutions, with the site's
// models and daily periods set.
Dravik_Case &CurrentOperationsCase(uint32_t models, int32_t dailyPeriods = 2);
