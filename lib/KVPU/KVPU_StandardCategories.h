#pragma once
// The ready-made unit categories of the quantities the programs show: temperatures and their
// differences, distances at four scales, times, speeds, areas, atmospheric pressure, relative
// humidity and frequency. Each getter fills one shared category on its first call and returns it;
// the shared categories are read-only and not registered: copy one to change or register it.

#include "KVPU_PhysicalUnits.h"

const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_CommonTemperature_C();
const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_CommonDeltaTemperature_C();
const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_AbsoluteTemperature_K();
const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_AbsoluteDeltaTemperature_K();
const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_TownScaleDistance_Meters();
const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_HouseScaleDistance_Meters();
const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_RoomScaleDistance_Meters();
// Named "Room-scale distance" like the room-scale category; its default is "cm".
const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_BookScaleDistance_Meters();
// Its default is "hr".
const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_HourScaleTime_Seconds();
const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_CarSpeed_MetersPerSecond();
const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_TownScaleArea_SquareMeters();
const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_AtmosphericPressure_mb();
const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_RelativeHumidity_Percent();
const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_Frequency_Hz();
