#include "Dravik_ApplicationPersonality.h"

#include "Dravik_AboutDialogBox.h"
#include "Dravik_AppMainMenu.h"
#include "Dravik_ProgressReportService.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_Subsystem_SaveAndLoadStartup.h"
#include "Dravik_Subsystem_Undo.h"
#include "Dravik_Toolbar.h"
#include "Dravik_Workspace.h"
#include "KVF_Application.h"
#include "KVF_DialogActionGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"

namespace {

Dravik_ApplicationPersonality TheDravikPersonalityInstance;

// The editor's start-up callbacks, in the order they receive each stage: the personality's own, the
// case file's (which also names the command line's case file and opens the first case at stage 6)
// and undo's.
struct RegisterPersonality {
    RegisterPersonality() {
        KV_InitializationService::Register(&Dravik_ApplicationPersonality_InitializationServiceCallback);
        Dravik_Subsystem_SaveAndLoad_Register();
        Dravik_Subsystem_Undo_Register();
        // The main toolbar and the progress display register their own stages; these links bring
        // their units into the program.
        Dravik_Toolbar_LinkAnchor();
        Dravik_ProgressReportService_LinkAnchor();
    }
} ThePersonalityRegistration;

} // namespace

Dravik_ApplicationPersonality::~Dravik_ApplicationPersonality() = default;

void Dravik_ApplicationPersonality::RegisterAppMainMenu() {
    Register(new Dravik_AppMainMenuPlugin);
}

void Dravik_ApplicationPersonality::RegisterAboutDialogBox() {
    Register(new Dravik_AboutDialogBoxPlugin);
}

KV_UID Dravik_GetWorkspaceEnvelopeId() {
    return KV_UID(KV_String("0197-a268-0000-cdb6-04f7-7355-f026-ddcb"));
}

void Dravik_ApplicationPersonality_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage != KV_InitializationService::Stage_InitializeGlobal)
        return;
    Dravik_Workspace *workspace = Dravik_GetPanesWorkspace();
    auto *action = new KVF_DialogActionGlyph(workspace);
    const KV_Point<int32_t> margin = KVF_GetSizeMetric(KVF_SizeMetric_Space4);
    auto *margins = new KVF_MarginGlyph(action, margin, KVF_MarginGlyph::OmitInFullScreenWindow);
    auto *envelope = new Dravik_SelectedControl_Envelope(margins, Dravik_GetWorkspaceEnvelopeId());
    KVF_ApplicationInstance->SetClient(envelope);
    workspace->PutOnFocusPath();
}
