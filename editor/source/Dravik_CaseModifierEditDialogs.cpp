/*
 * Defines DisplayEditDialogBox for four case modifier actions with empty bodies, so calling it on
 * them opens no dialog.
 */
#include "Dravik_CaseModifierActionImp.h"

void Dravik_CaseModifierActionImp_ScaleItemOperations::DisplayEditDialogBox() {}
void Dravik_CaseModifierActionImp_DeleteItems::DisplayEditDialogBox() {}
void Dravik_CaseModifierActionImp_ChangeWeather::DisplayEditDialogBox() {}
void Dravik_CaseModifierActionImp_UseElevationAndImpedance::DisplayEditDialogBox() {}
