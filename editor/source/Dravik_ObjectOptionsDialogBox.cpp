/*
 * Answers whether the options dialog can open; the answer is constantly no.
 */
#include "Dravik_ObjectOptionsDialogBox.h"

bool Dravik_CanDisplayObjectOptionsDialogBox() {
    return false;
}

void Dravik_DisplayObjectOptionsDialogBox(Dravik_DisplayObjectSpecificOptionsDialogBox_OptionsType) {
    if (!Dravik_CanDisplayObjectOptionsDialogBox())
        return;
}
