#pragma once
// Editing a plot's options set in the options dialog. The plot's layers and its documents ask for
// the dialog here; the options dialog of pages/ (Lumara_OptionsDialogBox) answers it, so that
// neither needs to know the dialog's pages.

#include "KV_Functor.h"
#include "KV_String.h"
#include "Lumara_PlotOptionsSet.h"

#include <cstdint>

using Lumara_EditPlotOptions_ApplyCallback = KV_Functor<void, const LumaraPlotOptionsSet &>;

// The mode flags of the dialog.
enum Lumara_EditPlotOptionsFlagType : uint32_t {
    // The "Contours" page is the initial page.
    Lumara_EditPlotOptionsFlag_ShowContoursPage = 1,
    // The options of an overlaid grid: the grid-overlay layer's pages and no Apply button.
    Lumara_EditPlotOptionsFlag_OverlayMode = 2
};

namespace Lumara_EditPlotOptions {
// Runs the dialog on the options, which are changed in place: after OK they hold the confirmed
// options. Cancel ends with the user's cancel exception.
void DisplayPlotOptionsDialogBox(LumaraPlotOptionsSet &options, const KV_String &title, uint32_t flags,
                                 const Lumara_EditPlotOptions_ApplyCallback &applyCallback);
} // namespace Lumara_EditPlotOptions
