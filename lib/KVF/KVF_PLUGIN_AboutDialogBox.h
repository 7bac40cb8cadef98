#pragma once
// The plug-ins that describe the program to its user: the about box behind "&About" in the Help
// menu, and the commands that show the read-me and version-history files beside the program.
// Both take their places in the standard personality's stage order; the about box and the two
// file commands themselves are still to come, so for now neither plug-in acts at any stage.

#include "KVF_PLUGIN_ApplicationPersonality.h"

class KVF_PLUGIN_AboutDialogBoxPlugin : public KVF_PLUGIN_AbstractPlugin {
public:
    void Initialize(KV_InitializationService::StageType) override {}
};

class KVF_PLUGIN_ShowAppInfoPlugin : public KVF_PLUGIN_AbstractPlugin {
public:
    void Initialize(KV_InitializationService::StageType) override {}
};
