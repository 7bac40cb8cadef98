#pragma once
// The progress of lengthy operations (reading grids, contouring, exporting, running the models),
// shown in the main toolbar itself: while an operation runs, the toolbar's buttons give way to a
// face with a bar graph of the fraction done (disabled for an operation that does not count its
// steps), the operation's message and a small animation; they come back when it ends. It is the
// progress service's primary display, set up at start-up stage 4, and redraws the toolbar at once
// at every update since the message loop may not run during the operation. GUI thread only.

#include "KV_ProgressReportService.h"

class KVF_AnimationDisplayGlyph;
class KVF_LEDBarGraphGlyph;
class KVF_StoredLabelGlyph;

class Lumara_ProgressReportService : public KV_ProgressReportService_DisplayHook {
public:
    void Display() override;
    void Erase() override;
    void Update(const KV_ProgressReportService_Status &status) override;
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
