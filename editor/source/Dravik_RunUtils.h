#pragma once
// What the run manager tells the rest of the editor about a case before running it.

#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_NoiseModelId.h"

#include "KV_FileName.h"
#include "KV_String.h"

class Dravik_Case;
class Dravik_Chunk_FlightProfile;

// Whether the site runs the model and the case holds an operation that the model computes: a flight
// or static profile, or for the gunnery model an attack run, whose aircraft, after the current case's
// substitutions, the model knows.
bool Dravik_ComputeScenarioHasOperations(Dravik_Case &aCase, Dravik_NoiseModelIdType model);

// Whether a profile flown on a track of the type by the aircraft (after the current case's
// substitutions) begins with a static run-up: departures, and interfacility tracks whose first
// airspeed is at most 0.0001 knots, of a Tessam fixed-wing military aircraft with static data or
// an Orvat fixed-wing aircraft.
bool Dravik_FirstSegmentIsStaticRunup(Dravik_FlightTrackTypeType trackType, const KV_String &aircraft,
                                      double firstAirspeed);
// The same for the profile on its linked track; false without a track.
bool Dravik_FirstSegmentIsStaticRunup(const Dravik_Chunk_FlightProfile *profile);

// The permanent files of a run lie beside the current case file and are named from its base name:
// "<folder>/<base>[ - <scenario suffix>][ - <model tag>].<extension>", always absolute. The suffix
// given is the scenario's file suffix and may be empty.
KV_FileName Dravik_GetFilename_Tessam_Zephal10_Input(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Zephal10_Output(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Zephal10_Log(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Zephal11_Input(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Zephal11_Output(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Zephal11_Log(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_OPS(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_OPX(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Run(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Grid(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_PointsOfInterest(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Log(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Tessam_Plot(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_Zephal10_Input(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_Zephal10_Output(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_Zephal10_Log(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_INS(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_INX(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_Grid(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_PointsOfInterest(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Rivvel_Log(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Kaldo_OPS(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Kaldo_Run(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Kaldo_Grid(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Kaldo_PointsOfInterest(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Kaldo_Log(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Kaldo_Plot(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Orvat_OPS(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Orvat_Run(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Orvat_Grid(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Orvat_PointsOfInterest(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Orvat_Log(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Orvat_Plot(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Brisan_Receiver(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Brisan_Grid(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Combined_Grid(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Combined_PointsOfInterest(const KV_String &scenarioSuffix);
KV_FileName Dravik_GetFilename_Combined_Plot(const KV_String &scenarioSuffix);
// The case's terrain grids, shared by all scenarios: the case file's name with the extension
// "elv" or "imp".
KV_FileName Dravik_GetFilename_ElevationGrid();
KV_FileName Dravik_GetFilename_ImpedanceGrid();
