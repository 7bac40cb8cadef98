/*
 * Makes a new about box per call, owned by the caller.
 */
#include "Dravik_AboutDialogBox.h"

KV_UniquePtr<KVF_PLUGIN_AboutDialogBox> Dravik_AboutDialogBoxPlugin::CreateAboutDialogBox() {
    return KV_UniquePtr<KVF_PLUGIN_AboutDialogBox>(new Dravik_AboutDialogBox);
}
