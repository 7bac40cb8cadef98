#pragma once
// The progress of lengthy operations (reading grids, contouring, exporting, running the models),
// shown in the main toolbar by the framework's toolbar progress display: while an operation runs,
// the toolbar's buttons give way to a face with a bar graph of the fraction done, the operation's
// message and a small animation. It is the progress service's primary display, set up at start-up
// stage 4. GUI thread only.

#include "KVF_ToolbarProgressDisplay.h"

class Lumara_ProgressReportService : public KVF_ToolbarProgressDisplay {
public:
    Lumara_ProgressReportService();
};

// What stage 4 does: the progress face on the main toolbar and the service's display hook.
void Lumara_ProgressReportService_Install();

// The face's parts, for tests; null before the face is made.
KVF_StoredLabelGlyph *Lumara_ProgressReportService_GetMessageDisplay();
KVF_LEDBarGraphGlyph *Lumara_ProgressReportService_GetFractionCompleteDisplay();
KVF_AnimationDisplayGlyph *Lumara_ProgressReportService_GetAnimationDisplay();
// The key of the progress face on the main toolbar.
const void *Lumara_ProgressReportService_GetToolbarFaceID();

// The program refers to this so that the display's registration is linked in.
int *Lumara_ProgressReportService_LinkAnchor();
