#pragma once
// The case editor's personality: the framework's standard plug-ins with the editor's own main menu
// and about box. At start-up stage 4 its callback makes the workspace of list, map and text panes
// the main window's client, wrapped in the envelope that remembers the focused control (for undo
// and view restores), a margin and the dialog-action glyph.

#include "KVF_PLUGIN_ApplicationPersonality.h"
#include "KV_UID.h"

class Dravik_ApplicationPersonality : public KVF_PLUGIN_StandardApplicationPersonality {
public:
    ~Dravik_ApplicationPersonality() override;
    void RegisterAppMainMenu() override;
    void RegisterAboutDialogBox() override;
};

// The id under which the envelope around the workspace remembers the focused control.
KV_UID Dravik_GetWorkspaceEnvelopeId();

void Dravik_ApplicationPersonality_InitializationServiceCallback(KV_InitializationService::StageType stage);
