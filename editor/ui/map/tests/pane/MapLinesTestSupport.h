#pragma once
// Helpers of the tests of tracks, profiles and their tables on the map: runways, tracks and
// profiles placed in the current case by plane coordinates, and a map image: the case's picture
// rendered onto a 24-bit memory bitmap (4 pixels a millimetre, 200 x 125 mm) with a known plane
// box filling it, on a screen or a printer canvas, whose pixels the tests read where the drawing
// puts each element.

#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Picture.h"

#include "KVPIC_DeviceContextCanvas.h"
#include "KVR_Color.h"

#include "w32_gdi_functions.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Empties the current case and completes it with its required chunks.
Dravik_Case &FreshLinesCase();

// A runway between two plane points of the current case.
Dravik_Chunk_Runway *AddRunwayAt(const KV_Point<double> &end1, const KV_Point<double> &end2);
// A track of the type from the runway's first end with the path's segments.
Dravik_Chunk_FlightTrack *AddTrackOn(const Dravik_Chunk_Runway *runway, Dravik_FlightTrackTypeType type,
                                     std::initializer_list<Dravik_PathSegment> path);
// A Tessam fixed-wing profile on the track with points at the distances, 300 m above ground.
Dravik_Chunk_FlightProfile *AddProfileOn(const Dravik_Chunk_FlightTrack *track,
                                         std::initializer_list<double> distances);

class MapImage {
public:
    static constexpr int PixelsPerMillimeter = 4;
    static constexpr int Width = 800, Height = 500;

    // The plane box is fitted to the canvas (same aspect ratio: 200 x 125).
    MapImage(const KVCG_BBox &planeView, KVPIC_Canvas::DestinationType destination);
    ~MapImage();
    MapImage(const MapImage &) = delete;
    MapImage &operator=(const MapImage &) = delete;

    // Clears and renders the current case's picture with those elements.
    void Render(const Dravik_PictureOptions &options);
    // One element at a priority, on the interactive map or not.
    void Render(const KV_UID &id, Dravik_PlotPriorityType priority, bool interactive = false);

    KVR_Color Pixel(int x, int y) const;
    // The device pixel of a plane point or a canvas point.
    POINT OfPlane(const KV_Point<double> &plane) const;
    POINT OfCanvas(const KV_Point<double> &canvas) const;
    KV_Point<double> CanvasOfPlane(const KV_Point<double> &plane) const;
    // Pixels of exactly the colour in the box around a pixel (half-side r pixels).
    int CountNear(POINT p, int r, KVR_Color color) const;
    // Pixels of exactly the colour in the rectangle of pixels.
    int Count(int x0, int y0, int x1, int y1, KVR_Color color) const;
    // Pixels that are not the background (white) in the rectangle.
    int CountDrawn(int x0, int y0, int x1, int y1) const;

    KVPIC_Canvas &Canvas() { return *Drawing; }

private:
    ULONG_PTR GdiplusToken = 0;
    HBITMAP Bitmap = nullptr;
    HDC DC = nullptr;
    HGDIOBJ Old = nullptr;
    unsigned char *Bits = nullptr;
    std::unique_ptr<KVPIC_DeviceContextCanvas> Drawing;
    KVCG_BBox PlaneView;
};
