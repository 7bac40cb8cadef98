#pragma once
// The aircraft of the static profile tests: the hand-made airfield databases (static aircraft
// AC-A, ST-1 with two suppressors, SH-6) and an Orvat list of the tests' own, with one aircraft of
// each category and one (ST-1) that the airfield database knows too. The current case is the case
// under test, since the default aircraft and the model checks read it.

#include "Dravik_Case.h"
#include "Dravik_StaticProfileSegment.h"

#include "KV_String.h"

#include <string>

// Installs the files before anything reads them; call first in every test.
void InstallStaticProfileAircraft();

// The current case, with the site's models set.
Dravik_Case &CurrentCaseWithModels(uint32_t models);

// Substitutes the aircraft for the new name in the current case.
void Substitute(const char *newName, const char *aircraft);

std::string Text(const KV_String &s);

// A segment with every field away from its default; the number varies the values.
Dravik_StaticProfileSegment FullSegment(int n);
