#pragma once
// The display coordinate system: the application option that says in which coordinate system the
// plotter shows positions to the user (the live read-out under the mouse and the measure tool's
// reports), either each plot's own system or one the user has chosen. It is edited on the
// "Mouse Display" page of the application options dialog and kept in the configuration folder
// "RealtimeDisplayConfiguration", loaded at start-up stage 4 and written back at stage 10.
// GUI thread only.

#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_CoordinateSystemInputToken.h"

#include <cstdint>

class LumaraPlot;

enum Lumara_DisplayCoordinateSystemMethodType : int32_t {
    Lumara_DisplayCoordinateSystemMethod_Plot = 0,
    Lumara_DisplayCoordinateSystemMethod_UserSpecified = 1
};

int32_t Lumara_DisplayCoordinateSystem_GetMethod();
KVGIS_CoordinateSystemInputToken Lumara_DisplayCoordinateSystem_GetUserSpecifiedToken();
KVGIS_CoordinateSystem Lumara_DisplayCoordinateSystem_GetUserSpecifiedCoordinateSystem();
// Chosen afresh at every call, so a change on the options page shows at the next read-out.
KVGIS_CoordinateSystem Lumara_DisplayCoordinateSystem_GetDisplayCoordinateSystem(const LumaraPlot &plot);

// The values to and from the configuration store (stages 4 and 10); tests set them directly.
void Lumara_DisplayCoordinateSystem_Set(int32_t method, const KVGIS_CoordinateSystemInputToken &token);
void Lumara_DisplayCoordinateSystem_LoadFromAppRegistry();
void Lumara_DisplayCoordinateSystem_SaveToAppRegistry();
