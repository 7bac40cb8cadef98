/*
 * Implements the one map control of the case editor on top of the framework's map control. The
 * constructor registers the object in a file-local pointer, and the free functions at the end
 * reach the map through that pointer, so they need a living glyph. Mouse, key and command messages
 * arrive at the handlers, which add the editor's own behaviour before or after passing them to the
 * base class. The home-view commands act on the chunk that the shared map picture names as being
 * edited.
 */
#include "Dravik_GISPictureGlyph.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Picture.h"
#include "Dravik_SelectAndAddMouseTools.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_UserInterfaceMessages.h"

#include "KVF_Message.h"
#include "KVGIS_MapLayerList.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "editor/ui/map/Dravik_GISPictureGlyph";

// Returns a reference to the pointer, so the constructor and destructor assign through the call.
// It is null before a glyph is made and after the registered one is destroyed.
Dravik_GISPictureGlyph *&Instance() {
    static Dravik_GISPictureGlyph *instance = nullptr;
    return instance;
}
} // namespace

Dravik_GISPictureGlyph::Dravik_GISPictureGlyph() : KVGISxKVF_GISPictureGlyph(&Dravik_GetPicture()) {
    // The check has to come before the assignment below, which would overwrite the pointer to an
    // earlier glyph.
    KV_AssertText(Instance() == nullptr, "GISPictureGlyphInstance == nullptr", SourceFile);
    Instance() = this;
    SetMouseTool(Dravik_SelectAndAddMouseTools_GetTheSelectTool());
    AddHelpTopic("KVGIS_ExportingMapsAsBitmaps_id", -1);
    AddHelpTopic("KVGIS_MapBackground_id", -1);
    AddHelpTopic("Dravik_CustomizingMaps_id", -1);
    AddHelpTopic("Dravik_MapPane_id", 0);
}

Dravik_GISPictureGlyph::~Dravik_GISPictureGlyph() {
    // Only the registered glyph clears the pointer; destroying any other one leaves the
    // registration alone.
    if (Instance() == this)
        Instance() = nullptr;
}

// Uses the same condition under which SetDisplayedInstanceHomeView does anything, so the command
// is disabled where it would have no effect.
bool Dravik_GISPictureGlyph::CanSetDisplayedInstanceHomeView() const {
    return Dravik_GetPicture().GetInstanceChunkBeingEdited() != nullptr;
}

bool Dravik_GISPictureGlyph::CanResetDisplayedInstanceHomeView() const {
    const Dravik_Chunk *chunk = Dravik_GetPicture().GetInstanceChunkBeingEdited();
    return chunk && chunk->IsManualHomeViewSet();
}

void Dravik_GISPictureGlyph::SetDisplayedInstanceHomeView() {
    Dravik_Chunk *chunk = Dravik_GetPicture().GetInstanceChunkBeingEdited();
    if (!chunk)
        return;
    const KVCG_Polygon shown(GetCurrentViewBoundingBoxInUserCoords(HomeViewMargin_InsideMargin));
    // The chunk's setter does not mark the chunk changed; without this the new view would be
    // neither an undo step nor saved.
    chunk->NoteUpdate();
    // The rectangle is in the coordinates of the map's current projection. It is converted to
    // storage coordinates, so the kept view does not depend on the projection in use when it was
    // set.
    chunk->SetManualHomeView(KVGIS_Transform(shown,
                                             GetAssociatedGISPicture()->GetProjectionCoordinateSystem(),
                                             Dravik_GetStoreageCoordinateSystem()));
}

void Dravik_GISPictureGlyph::ResetDisplayedInstanceHomeView() {
    Dravik_Chunk *chunk = Dravik_GetPicture().GetInstanceChunkBeingEdited();
    if (!chunk)
        return;
    chunk->NoteUpdate();
    chunk->ResetManualHomeView();
    // Comes after the reset; going home earlier would still find the manual view in place.
    GotoHomeView();
}

// The base class goes first, and a message it handled is left alone. Skipping the second try keeps
// one command from being carried out twice. Both commands are marked handled even when no chunk is
// being edited and nothing changed.
void Dravik_GISPictureGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    KVGISxKVF_GISPictureGlyph::HandleCommand(message, secondTry);
    if (secondTry || message.IsHandled())
        return;
    if (dynamic_cast<Dravik_SetHomeViewCommandMessage *>(&message)) {
        SetDisplayedInstanceHomeView();
        message.SetHandled();
    } else if (dynamic_cast<Dravik_ResetHomeViewCommandMessage *>(&message)) {
        ResetDisplayedInstanceHomeView();
        message.SetHandled();
    }
}

// Follows the same order as HandleCommand, but only reports whether each command is available;
// asking changes nothing in the chunk.
void Dravik_GISPictureGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVGISxKVF_GISPictureGlyph::HandleUpdate(message, secondTry);
    if (secondTry || message.IsHandled())
        return;
    if (auto *set = dynamic_cast<Dravik_SetHomeViewCommandUpdateMessage *>(&message)) {
        set->Enabled = CanSetDisplayedInstanceHomeView();
        message.SetHandled();
    } else if (auto *reset = dynamic_cast<Dravik_ResetHomeViewCommandUpdateMessage *>(&message)) {
        reset->Enabled = CanResetDisplayedInstanceHomeView();
        message.SetHandled();
    }
}

void Dravik_GISPictureGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    // The focus is taken before the base class handles the press, and only on the first try. A
    // disabled map takes no focus, yet the press still goes on to the base class.
    if (!secondTry && IsEnabled())
        PutOnFocusPath();
    KVGISxKVF_GISPictureGlyph::HandleMouseLeftDown(message, secondTry);
}

void Dravik_GISPictureGlyph::HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) {
    if (!secondTry && IsEnabled())
        PutOnFocusPath();
    KVGISxKVF_GISPictureGlyph::HandleMouseRightDown(message, secondTry);
}

void Dravik_GISPictureGlyph::HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) {
    if (!secondTry && IsEnabled())
        PutOnFocusPath();
    KVGISxKVF_GISPictureGlyph::HandleMouseMiddleDown(message, secondTry);
}

void Dravik_GISPictureGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (!IsEnabled())
        return;
    // The selection manager sees the key first; the base class gets only what it left unhandled.
    Dravik_GetSelectionManager().HandleKey(message, secondTry);
    if (!message.IsHandled())
        KVGISxKVF_GISPictureGlyph::HandleKey(message, secondTry);
}

// Zooming stays free unless plot options exist, background maps are shown and the chosen layers
// ask for fixed levels.
bool Dravik_GISPictureGlyph::ConstrainToSlippyMapZoomLevels() const {
    const Dravik_Chunk_PlotOptions *options = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
    return options && options->GetBackgroundMaps_Show() &&
           KVGIS_MapLayerList_ShouldDisplayOnlyAtSlippyMapZoomLevels(options->GetBackgroundMaps_Layers());
}

Dravik_GISPictureGlyph *Dravik_GetGISPictureGlyph() {
    KV_AssertText(Instance(), "GISPictureGlyphInstance", SourceFile);
    return Instance();
}

bool Dravik_GISPictureGlyphExists() {
    return Instance() != nullptr;
}

// Storage coordinates do not depend on the current case, whereas the plane conversions below
// dereference it and so need one to be open.
Dravik_Point Dravik_CanvasToStoreage(Dravik_Point canvasPoint) {
    return Dravik_GetGISPictureGlyph()->CanvasToGeographic(canvasPoint, Dravik_GetStoreageCoordinateSystem());
}

Dravik_Point Dravik_CanvasToPlane(Dravik_Point canvasPoint) {
    return Dravik_GetGISPictureGlyph()->CanvasToGeographic(
        canvasPoint, Dravik_GetPlaneCoordinateSystem(*Dravik_GetCurrentCase()));
}

Dravik_Point Dravik_PlaneToCanvas(Dravik_Point planePoint) {
    return Dravik_GetGISPictureGlyph()->GeographicToCanvas(
        planePoint, Dravik_GetPlaneCoordinateSystem(*Dravik_GetCurrentCase()));
}

Dravik_Point Dravik_StoreageToCanvas(Dravik_Point storeagePoint) {
    return Dravik_GetGISPictureGlyph()->GeographicToCanvas(storeagePoint,
                                                           Dravik_GetStoreageCoordinateSystem());
}
