#pragma once
// The progress of the case editor's long operations (runs, terrain grids, imports), shown in the
// main toolbar itself: while an operation runs, the toolbar's buttons and readout give way to a
// face holding a bar graph of the fraction done (disabled for an operation that counts no steps),
// the operation's message in a bordered label and a small animation; they come back when it ends.
// It is the progress service's primary display, set up at start-up stage 4, and redraws the
// toolbar at every update, since the message loop does not run during the operation. GUI thread
// only.
//
// The unit registers its start-up callback through a static object; a program links it by
// referring to Dravik_ProgressReportService_LinkAnchor.

#include "KV_InitializationService.h"
#include "KV_ProgressReportService.h"

class KVF_AnimationDisplayGlyph;
class KVF_LEDBarGraphGlyph;
class KVF_StoredLabelGlyph;

class Dravik_ProgressReportService : public KV_ProgressReportService_DisplayHook {
public:
    ~Dravik_ProgressReportService() override;
    void Display() override;
    void Erase() override;
    void Update(const KV_ProgressReportService_Status &status) override;
};

void Dravik_ProgressReportService_InitializationServiceCallback(KV_InitializationService::StageType stage);

// The face's parts; null before stage 4.
KVF_StoredLabelGlyph *Dravik_ProgressReportService_GetMessageDisplay();
KVF_LEDBarGraphGlyph *Dravik_ProgressReportService_GetFractionCompleteDisplay();
KVF_AnimationDisplayGlyph *Dravik_ProgressReportService_GetAnimationDisplay();
const void *Dravik_ProgressReportService_GetToolbarFaceID();

int *Dravik_ProgressReportService_LinkAnchor();
