#pragma once
// The progress of a program's long operations shown in its main toolbar: while an operation runs,
// the toolbar's buttons give way to a face holding a bar graph of the fraction done (disabled for
// an operation that counts no steps), the operation's message in a bordered label and a small
// animation; the buttons come back when it ends. Install makes the face and registers the display
// as the progress service's primary display hook; every update redraws the toolbar at once, since
// the message loop does not run during the operation. The case editor and the plotter each keep
// one, over their own toolbar. GUI thread only.

#include "KV_ProgressReportService.h"

class KVF_AnimationDisplayGlyph;
class KVF_LEDBarGraphGlyph;
class KVF_StoredLabelGlyph;
class KVF_ToolbarGlyph;

class KVF_ToolbarProgressDisplay : public KV_ProgressReportService_DisplayHook {
public:
    // toolbar answers the program's main toolbar; sourceFile names the program's unit in the
    // assertion raised when the display is used before Install.
    KVF_ToolbarProgressDisplay(KVF_ToolbarGlyph *(*toolbar)(), const char *sourceFile);
    ~KVF_ToolbarProgressDisplay() override;
    KVF_ToolbarProgressDisplay(const KVF_ToolbarProgressDisplay &) = delete;
    KVF_ToolbarProgressDisplay &operator=(const KVF_ToolbarProgressDisplay &) = delete;

    // Adds the progress face to the toolbar (its standard face stays selected) and registers the
    // display; the hook it replaces is not kept.
    void Install();

    void Display() override;
    void Erase() override;
    void Update(const KV_ProgressReportService_Status &status) override;

    // The face's parts, owned by the toolbar once installed; null before.
    KVF_StoredLabelGlyph *GetMessageDisplay() const { return MessageDisplay; }
    KVF_LEDBarGraphGlyph *GetFractionCompleteDisplay() const { return FractionCompleteDisplay; }
    KVF_AnimationDisplayGlyph *GetAnimationDisplay() const { return AnimationDisplay; }
    // The key of the progress face on the toolbar.
    const void *GetToolbarFaceID() const { return &ToolbarFaceID; }

private:
    bool FaceIsMade() const;

    KVF_ToolbarGlyph *(*Toolbar)();
    const char *AssertionSource;
    KVF_StoredLabelGlyph *MessageDisplay = nullptr;
    KVF_LEDBarGraphGlyph *FractionCompleteDisplay = nullptr;
    KVF_AnimationDisplayGlyph *AnimationDisplay = nullptr;
    bool FractionCompleteDisplayEnabled = true;
    const char ToolbarFaceID = 0;
};
