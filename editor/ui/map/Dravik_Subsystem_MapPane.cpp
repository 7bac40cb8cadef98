/*
 * Keeps the one map picture in step with the case after each user action. The After notification
 * reaches the pane through a file-level pointer and compares the current view and undo checksum
 * with those of the last refresh; a difference rebuilds the picture options and queues a redraw.
 * Whether the map also moves home depends on two other file-level values, the count of living
 * guards and the one-shot request flag.
 */
#include "Dravik_Subsystem_MapPane.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_Picture.h"

#include "KVF_TopLevelGlyph.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "editor/ui/map/Dravik_Subsystem_MapPane";

Dravik_MapPaneGlyph *MapPaneGlyph = nullptr;
// A count rather than a flag, so guards can nest: with two alive, the end of one leaves 1 and the
// map still stays put.
int32_t InhibitAutomaticHomeViewCount = 0;
bool AutomaticHomeAfterNextUserAction = false;
// Counts panes ever constructed, not living ones, since the destructor does not lower it.
int32_t Count = 0;
} // namespace

Dravik_MapPaneGlyph::Dravik_MapPaneGlyph() : PictureGlyph(new Dravik_GISPictureGlyph) {
    ++Count;
    KV_AssertText(Count == 1, "Count == 1", SourceFile);
    SetClient(PictureGlyph);
}

Dravik_MapPaneGlyph::~Dravik_MapPaneGlyph() {
    // Clearing the pointer makes later After notifications do nothing instead of reaching a
    // destroyed pane.
    if (MapPaneGlyph == this)
        MapPaneGlyph = nullptr;
}

void Dravik_MapPaneGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    KVF_NullContainerGlyph::HandleGenericMessage(message, secondTry);
    if (message.IsHandled() || secondTry)
        return;
    if (auto *query = dynamic_cast<KVF_MnemonicQueryMessage *>(&message);
        query && query->ContainsMnemonic("&Map"))
        message.SetHandled();
}

void Dravik_MapPaneGlyph::UpdatePictureOptions() {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_PictureOptions options;
    options.Interactive = true;
    // Single-instance types use their type UID as their instance UID.
    const KV_UID shownId =
        ShownViewId.GetInstanceId().IsNull() ? ShownViewId.GetViewTypeId() : ShownViewId.GetInstanceId();
    if (const Dravik_Chunk *shown = aCase.GetChunkByInstanceId(shownId)) {
        options.AddElement(shownId, Dravik_PlotPriority_SingleInstance);
        Dravik_AddMapElements(options, shown->GetMapAnnotations(), aCase);
    }
    if (const Dravik_Chunk_PlotOptions *plotOptions = Dravik_GetPlotOptions(aCase))
        Dravik_AddMapElements(options, plotOptions->GetMapAnnotations(), aCase);
    Dravik_GetPicture().SetPictureOptions(options);
}

void Dravik_MapPaneGlyph::InsureDisplayedViewConsistient() {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const Dravik_Chunk_ViewState *viewState = Dravik_GetViewState(aCase);
    const Dravik_ViewId view = viewState ? viewState->GetViewId() : Dravik_ViewId();
    const KV_UID undoChecksum = aCase.GetUndoChecksum();
    if (view != ShownViewId) {
        // Must be set before UpdatePictureOptions, which reads it to find the chunk to show.
        ShownViewId = view;
        UpdatePictureOptions();
        // A move suppressed here is not made up later: the view now equals ShownViewId, so the
        // next action sees no change. When the move does happen, the request flag is cleared first
        // so that the block below does not repeat it.
        if (InhibitAutomaticHomeViewCount == 0) {
            AutomaticHomeAfterNextUserAction = false;
            PictureGlyph->GotoHomeView();
        }
        PictureGlyph->QueueVisualStateUpdate();
    } else if (undoChecksum != UndoChecksumAtLastRefresh) {
        UpdatePictureOptions();
        PictureGlyph->QueueVisualStateUpdate();
    }
    // The request is used up by this action even when a guard prevents the move.
    if (AutomaticHomeAfterNextUserAction) {
        AutomaticHomeAfterNextUserAction = false;
        if (InhibitAutomaticHomeViewCount == 0)
            PictureGlyph->GotoHomeView();
    }
    UndoChecksumAtLastRefresh = undoChecksum;
}

KVF_Glyph *Dravik_Subsystem_MapPane_CreateMapPaneGlyph() {
    KV_AssertText(MapPaneGlyph == nullptr, "MapPaneGlyph == nullptr", SourceFile);
    MapPaneGlyph = new Dravik_MapPaneGlyph;
    return MapPaneGlyph;
}

Dravik_Subsystem_MapPane_InhibitAutomaticHomeView::Dravik_Subsystem_MapPane_InhibitAutomaticHomeView() {
    ++InhibitAutomaticHomeViewCount;
}

Dravik_Subsystem_MapPane_InhibitAutomaticHomeView::~Dravik_Subsystem_MapPane_InhibitAutomaticHomeView() {
    --InhibitAutomaticHomeViewCount;
}

void Dravik_Subsystem_MapPane_SetAutomaticHomeAfterNextUserAction() {
    AutomaticHomeAfterNextUserAction = true;
}

// The case model's own tools raise user actions without a main window (tests, imports run before
// the workspace exists), so a missing pane is passed over rather than asserted.
void Dravik_Subsystem_MapPane_NoteUserAction_Before(Dravik_UserActionType) {}

void Dravik_Subsystem_MapPane_NoteUserAction_After(Dravik_UserActionType) {
    if (MapPaneGlyph)
        MapPaneGlyph->InsureDisplayedViewConsistient();
}
