#pragma once
// KVF_ProgressIndicatorDialogBox shows the progress of a long operation that runs on the GUI
// thread: a labelled bar for the outermost task of the progress report service and one for the
// innermost when tasks nest, an animation, an estimate of the remaining time, optionally a status
// log and a client of the caller's, and a Cancel button. Run shows the dialog and returns at once
// (the operation then runs in the caller's code) and registers the dialog as the service's primary
// display hook, so every progress update lands here and yields to the message loop, which keeps
// the window painted and the Cancel button pressable. Cancel only sets the service's cancel flag;
// the operation notices it and unwinds, and its owner destroys the dialog.

#include "KVF_StandardDialogBox.h"
#include "KV_DateAndTime.h"
#include "KV_ProgressReportService.h"
#include "KV_String.h"
#include "KV_TextStreamFormatter.h"

#include <cstdint>

class KVF_AnimationDisplayGlyph;
class KVF_Glyph;
class KVF_LEDBarGraphGlyph;
class KVF_MessageLogDisplayGlyph;
class KVF_RowGlyph;
class KVF_SelectableClientNullContainerGlyph;
class KVF_StoredLabelGlyph;

class KVF_ProgressIndicatorDialogBox : public KVF_StandardDialogBox,
                                       public KV_ProgressReportService_DisplayHook {
public:
    // The estimate waits this long into a task and is refreshed as often.
    static constexpr double EstimateIntervalSeconds = 5.0;
    // Fractions up to this leave the last estimate in place.
    static constexpr double SmallestEstimatedFraction = 1e-6;

    explicit KVF_ProgressIndicatorDialogBox(const KV_String &title);
    // Puts the previous display hook back, clears the cancel flag and closes the dialog.
    ~KVF_ProgressIndicatorDialogBox() override;

    // Before Run.
    void SetAllowCancel(bool allow) { AllowCancel = allow; }
    bool GetAllowCancel() const { return AllowCancel; }
    void SetAdditionalClient(KVF_Glyph *client);
    // Creates the status log; text written to the formatter shows there line by line.
    KV_TextStreamFormatter ShowStatusLog();
    void AddTextToStatusLog(const KV_String &text);

    void Run() override;
    // Shows "Canceling operation" and sets the cancel flag; nothing when cancel is disallowed.
    void CancelOperation();

    // The display hook: the dialog shows from Run to its destruction.
    void Display() override {}
    void Erase() override {}
    void Update(const KV_ProgressReportService_Status &status) override;

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    void Init_AddButtons() override;
    void Init_SetWindowBorderOptions(KVF_WindowBorderGlyphOptionsSet &options) override;
    bool Cust_RespondToKeyboardInput() const override { return AllowCancel; }
    void RespondToCancelButton() override;

    // What the dialog shows now, for its owner and its tests.
    bool IsCancelling() const;
    bool IsUpperRowShown() const;
    KV_String GetLowerTaskText() const;
    KV_String GetUpperTaskText() const;
    KV_String GetRemainingTimeText() const;
    KVF_LEDBarGraphGlyph *GetLowerBarGraph() const { return LowerBarGraph; }
    KVF_LEDBarGraphGlyph *GetUpperBarGraph() const { return UpperBarGraph; }
    KVF_AnimationDisplayGlyph *GetAnimation() const { return Animation; }
    KVF_MessageLogDisplayGlyph *GetStatusLog() const { return StatusLog; }

private:
    // The bar and its label side by side, the widths fixed so the dialog keeps its size.
    KVF_RowGlyph *MakeTaskRow(KVF_LEDBarGraphGlyph *bar, KVF_StoredLabelGlyph *label) const;
    void UpdateRemainingTime(const KV_ProgressReportService_Status &status);
    void RedrawAndYield();

    bool AllowCancel = true;
    KVF_SelectableClientNullContainerGlyph *PageSwitch = nullptr;
    KVF_Glyph *MainPage = nullptr;
    KVF_Glyph *CancellingPage = nullptr;
    KVF_StoredLabelGlyph *LowerTaskLabel = nullptr;
    KVF_LEDBarGraphGlyph *LowerBarGraph = nullptr;
    KVF_SelectableClientNullContainerGlyph *UpperRowSwitch = nullptr;
    KVF_RowGlyph *UpperRow = nullptr;
    KVF_StoredLabelGlyph *UpperTaskLabel = nullptr;
    KVF_LEDBarGraphGlyph *UpperBarGraph = nullptr;
    KVF_AnimationDisplayGlyph *Animation = nullptr;
    KVF_StoredLabelGlyph *RemainingTimeLabel = nullptr;
    KVF_MessageLogDisplayGlyph *StatusLog = nullptr;
    KVF_Glyph *AdditionalClient = nullptr;
    KV_ProgressReportService_DisplayHook *PreviousDisplayHook = nullptr;
    bool Registered = false;
    KV_Stopwatch Stopwatch;
    int32_t EstimateTaskId = -1;
    double NextEstimateTime = EstimateIntervalSeconds;
    double Estimate = -1.0;
};
