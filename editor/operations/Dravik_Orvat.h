#pragma once
// The aircraft the outside acoustic model Orvat can compute, read once from every file named like
// "... Orvat Aircraft.txt" in its folder: each aircraft's name, noise hemisphere id, category
// and the power units its fixed-wing operations carry. Also the fixed table of the aircraft
// configurations a profile segment names.

#include "KV_Iterator.h"
#include "KV_Map.h"
#include "KV_String.h"
#include "KV_Vector.h"

#include <cstdint>

class KV_FileName;

enum Dravik_Orvat_AircraftCategoryType : int32_t {
    Dravik_Orvat_AircraftCategory_Helicopter = 0,
    Dravik_Orvat_AircraftCategory_TiltRotor = 1,
    Dravik_Orvat_AircraftCategory_FixedWing = 2,
    Dravik_Orvat_AircraftCategory_FixedWingVectoredThrust = 3,
};

struct Dravik_Orvat_AircraftInfoStruct {
    Dravik_Orvat_AircraftCategoryType AircraftCategory = Dravik_Orvat_AircraftCategory_Helicopter;
    // 1 for the two fixed-wing categories: the operations file lists the aircraft with those.
    int32_t IsFixedWing = 0;
    KV_String AircraftName;
    // Exactly 5 characters.
    KV_String NoiseHemisphereId;
    // The record's fourth item, copied into the fixed-wing profile records.
    KV_String ExtraText;
};

enum Dravik_Orvat_AircraftConfigurationType : int32_t {
    Dravik_Orvat_AircraftConfiguration_Clean = 0,
    Dravik_Orvat_AircraftConfiguration_FlapsDown = 1,
    Dravik_Orvat_AircraftConfiguration_FlapsAndGearDown = 2,
    Dravik_Orvat_AircraftConfiguration_StaticRunup = 3,
    Dravik_Orvat_AircraftConfiguration_AfterburnerClean = 10,
    Dravik_Orvat_AircraftConfiguration_AfterburnerFlapsDown = 11,
    Dravik_Orvat_AircraftConfiguration_AfterburnerFlapsAndGearDown = 12,
    Dravik_Orvat_AircraftConfiguration_AfterburnerStaticRunup = 13,
    Dravik_Orvat_AircraftConfiguration_Mode4 = 14,
    Dravik_Orvat_AircraftConfiguration_Hover = 19,
};

// The aircraft of the Orvat aircraft files, by name and by noise hemisphere id.
struct Dravik_Orvat_AircraftTables {
    KV_Map<KV_String, Dravik_Orvat_AircraftInfoStruct> AircraftNameToInfoTable;
    KV_Map<KV_String, KV_String> NoiseHemisphereIdToAircraftNameTable;
    // In the order read; the start-up's read sorts it once every file is read.
    KV_Vector<KV_String> AircraftNameTable;
};
// Adds the aircraft of one Orvat aircraft file to the tables. A record that breaks the layout, or
// an aircraft the tables already hold, stops the read with an error naming the file and line; the
// tables keep the aircraft read before it.
void Dravik_Orvat_ReadAircraftFile(const KV_FileName &file, Dravik_Orvat_AircraftTables &tables);

bool Dravik_Orvat_IsOrvatAircraft(const KV_String &name);
bool Dravik_Orvat_IsOrvatNoiseHemisphereId(const KV_String &id);
KV_ReadOnlyIterator<KV_String> Dravik_Orvat_GetOrvatAircraftNames();
// The first name, or the empty text when there is none; fixed at the first call.
KV_String Dravik_Orvat_GetDefaultAircraft();
// The name (id) must be known; callers ask first.
const Dravik_Orvat_AircraftInfoStruct &Dravik_Orvat_GetAircraftInfo(const KV_String &name);
const Dravik_Orvat_AircraftInfoStruct &Dravik_Orvat_GetAircraftInfoFromNoiseHemisphereId(const KV_String &id);

KV_String Dravik_Orvat_AircraftConfigurationTypeToName(Dravik_Orvat_AircraftConfigurationType code);
// The configuration a case file stores under the key: one of the table's, or a damaged field (a
// number the table lacks is no configuration the model knows, and would be written to it as none).
Dravik_Orvat_AircraftConfigurationType Dravik_Orvat_CheckStoredAircraftConfiguration(const KV_String &key,
                                                                                     int32_t stored);
KV_ReadOnlyIterator<Dravik_Orvat_AircraftConfigurationType> Dravik_Orvat_GetAircraftConfigurations();
