#pragma once
// The progress of the case editor's long operations (runs, terrain grids, imports), shown in the
// main toolbar by the framework's toolbar progress display: while an operation runs, the toolbar's
// buttons and readout give way to a face with a bar graph of the fraction done, the operation's
// message and a small animation. It is the progress service's primary display, set up at start-up
// stage 4. GUI thread only.
//
// The unit registers its start-up callback through a static object; a program links it by
// referring to Dravik_ProgressReportService_LinkAnchor.

#include "KVF_ToolbarProgressDisplay.h"
#include "KV_InitializationService.h"

class Dravik_ProgressReportService : public KVF_ToolbarProgressDisplay {
public:
    Dravik_ProgressReportService();
    ~Dravik_ProgressReportService() override;
};

void Dravik_ProgressReportService_InitializationServiceCallback(KV_InitializationService::StageType stage);

// The face's parts; null before stage 4.
KVF_StoredLabelGlyph *Dravik_ProgressReportService_GetMessageDisplay();
KVF_LEDBarGraphGlyph *Dravik_ProgressReportService_GetFractionCompleteDisplay();
KVF_AnimationDisplayGlyph *Dravik_ProgressReportService_GetAnimationDisplay();
const void *Dravik_ProgressReportService_GetToolbarFaceID();

int *Dravik_ProgressReportService_LinkAnchor();
