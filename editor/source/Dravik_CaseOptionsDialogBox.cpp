/*
 * Accepts any page name and returns at once, changing no state.
 */
#include "Dravik_CaseOptionsDialogBox.h"

void Dravik_DisplayCaseOptionsDialogBox(const KV_String &) {}
