// The gallery's dialog pages: a standard dialog with labelled controls over the main window, the
// same dialog under a message, and under an error that points at one of its controls.

#include "GalleryApplication.h"
#include "GalleryLayout.h"
#include "GallerySteps.h"

#include "KVF_ActionQueue.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KV_Exception.h"

#include <w32_user_api.h>

#include <memory>

namespace {

using namespace KVF_FormLayout;
using GalleryLayout::PlainBackground;

// A modeless options dialog with a radio group and check boxes under their labels.
class PlotOptionsDialog : public KVF_StandardDialogBox {
public:
    PlotOptionsDialog() : KVF_StandardDialogBox(Modeless, "Plot Options", ButtonsBelowRight, false) {}

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override {
        organizer->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space12).y);
        Interval = new KVF_RadioButtonGroupGlyph;
        Interval->AddToBottom("&5 dB");
        Interval->AddToBottom("1&0 dB");
        Interval->AddToBottom("&Custom");
        Interval->SetValue(1, false);
        organizer->AddToEnd(new KVF_StoredTextClientLabelGlyph(
            Interval, "Contour &interval:", KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
        auto *shown = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        auto *grid = new KVF_CheckBoxGlyph("Show &grid lines");
        grid->SetChecked(true, false);
        shown->AddToEnd(grid);
        shown->AddToEnd(new KVF_CheckBoxGlyph("Show &flight tracks"));
        organizer->AddToEnd(new KVF_StoredTextClientLabelGlyph(
            shown, "Show:", KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
    }
    void Init_AddButtons() override {
        AddOKButton(nullptr, true, KV_Functor<void>());
        AddCancelButton(nullptr, false, KV_Functor<void>());
        AddApplyButton(nullptr, false, KV_Functor<void>());
    }

    KVF_RadioButtonGroupGlyph *Interval = nullptr;
};

std::unique_ptr<PlotOptionsDialog> &Options() {
    static std::unique_ptr<PlotOptionsDialog> dialog;
    return dialog;
}

void OpenOptions() {
    Options() = std::make_unique<PlotOptionsDialog>();
    Options()->Run();
}

void CloseOptions() {
    Options().reset();
}

// Runs a modal box over the options dialog from idle work; the page's close dismisses the box,
// and the options dialog goes once the box has returned.
void OpenOptionsUnder(void (*runBox)()) {
    GallerySteps::OpenLater(KVF_ActionQueueCallback([runBox] {
        OpenOptions();
        try {
            runBox();
        } catch (const KV_CancelCurrentOperationException &) {
        }
        CloseOptions();
    }));
}

void RunMessage() {
    KVF_DisplayMessage("The noise contours were written to the file Site A.grd.", "Export",
                       KVF_SimpleMessageDialogBox::PredefinedBitmap_Information);
}

void RunError() {
    KVF_ErrorMessageDialogBox box("Invalid Contour Interval",
                                  "The contour interval must be a whole number of decibels from 1 to 20.",
                                  Options()->Interval, KVF_SimpleMessageDialogBox::PredefinedBitmap_Error,
                                  KVF_MessageDialogBox::SelectedButton_OK);
    box.Run();
}

} // namespace

void AddDialogPages(std::vector<GalleryPage> &pages) {
    pages.push_back({"dialogs", &PlainBackground, &OpenOptions, &CloseOptions});
    pages.push_back({"dialogs-message", &PlainBackground, [] { OpenOptionsUnder(&RunMessage); },
                     &GallerySteps::CloseWithEscape});
    pages.push_back({"dialogs-error", &PlainBackground, [] { OpenOptionsUnder(&RunError); },
                     &GallerySteps::CloseWithEscape});
}
