#pragma once
// The plug-in of the application options dialog, whose item "&Application Options..." lives in
// the Options menu. It takes its place in the standard personality's stage order; the dialog
// and its registry of page types are still to come, so for now it acts at no stage.

#include "KVF_PLUGIN_ApplicationPersonality.h"

class KVF_PLUGIN_ApplicationOptionsDialogBoxPlugin : public KVF_PLUGIN_AbstractPlugin {
public:
    void Initialize(KV_InitializationService::StageType) override {}
};
