#pragma once
// The map control of the case editor's map pane: the framework's map control over the map pane's
// picture, which gives Ctrl+Delete to the selection manager, takes the keyboard focus on any click,
// sets and resets the manual home view of the chunk being edited, and snaps zooming to web-tile
// levels when the shown background maps ask for it. There is one, made by the map pane; the
// conversions below describe the map as it is shown at the moment of the call (zoom, pan and
// projection) and serve the mouse handles; drawing code converts through its draw context.

#include "Dravik_Chunk.h"

#include "KVGISxKVF_GISPictureGlyph.h"

class Dravik_GISPictureGlyph : public KVGISxKVF_GISPictureGlyph {
public:
    // A second glyph is an assertion failure.
    Dravik_GISPictureGlyph();
    ~Dravik_GISPictureGlyph() override;

    bool CanSetDisplayedInstanceHomeView() const;
    bool CanResetDisplayedInstanceHomeView() const;
    // Stores the rectangle shown, without the home-view margin, as the chunk's manual home view.
    void SetDisplayedInstanceHomeView();
    // Drops the chunk's manual home view and shows its default one.
    void ResetDisplayedInstanceHomeView();

    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) override;
    void HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) override;
    // A disabled map handles no key at all.
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;
    bool ConstrainToSlippyMapZoomLevels() const override;
};

// The one map glyph; asserted to exist.
Dravik_GISPictureGlyph *Dravik_GetGISPictureGlyph();
// Whether the map glyph exists yet.
bool Dravik_GISPictureGlyphExists();

// Between the on-screen map's canvas (millimetres) and the current case's storage or plane
// coordinates.
Dravik_Point Dravik_CanvasToStoreage(Dravik_Point canvasPoint);
Dravik_Point Dravik_CanvasToPlane(Dravik_Point canvasPoint);
Dravik_Point Dravik_PlaneToCanvas(Dravik_Point planePoint);
Dravik_Point Dravik_StoreageToCanvas(Dravik_Point storeagePoint);
