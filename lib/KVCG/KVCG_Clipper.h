#pragma once
// KVCG_Clipper cuts lines and polygons down to a clipping area: an arbitrary polygon, an
// axis-aligned rectangle or a rotated rectangle (a polygon that is one gets the rectangle path). Polygons are
// clipped by the boolean intersection; lines against a rectangle by sector codes and a rule table, against a
// polygon by intersecting a ring made of each line segment. Edges that a polygon clip lays on the
// area's boundary carry the clipped-edge info; clipped line end points carry the info of the edge
// they cut. The clipper is a handle on a shared, counted implementation.

#include "KVCG_Line.h"
#include "KVCG_PolygonClassifier.h"

#include <cstdint>

// Only their addresses are used: the default clipped-edge info, and the mark of a line without
// infos while it is clipped to a polygon.
extern const char KVCG_DummyLineInfoTarget1;
extern const char KVCG_DummyLineInfoTarget2;

class KVCG_Clipper {
public:
    // Does not clip: both Clip operations answer copies.
    class ClipperImp {
    public:
        virtual ~ClipperImp() = default;
        virtual KVCG_Line Clip(const KVCG_Line &line);
        virtual KVCG_Polygon Clip(const KVCG_Polygon &polygon);
        virtual bool IsInsideClippingArea(const KVCG_Point &p);
        virtual void SetClippedEdgeInfo(KVCG_Info info) { ClippedEdgeInfo = info; }
        KVCG_Info GetClippedEdgeInfo() const { return ClippedEdgeInfo; }

        int32_t ReferenceCount = 0;

    protected:
        KVCG_Info ClippedEdgeInfo = &KVCG_DummyLineInfoTarget2;
    };

    KVCG_Clipper();
    KVCG_Clipper(const KVCG_Clipper &other);
    KVCG_Clipper &operator=(const KVCG_Clipper &other);
    KVCG_Clipper(const KVCG_Polygon &area, uint32_t options);
    explicit KVCG_Clipper(const KVCG_Rect &rect);
    explicit KVCG_Clipper(const KVCG_RotatedRectangle &rect);
    ~KVCG_Clipper();

    void SetClippingArea(const KVCG_Polygon &area);
    void SetClippingArea(const KVCG_Rect &rect);
    void SetClippingArea(const KVCG_RotatedRectangle &rect);
    void SetClippedEdgeInfo(KVCG_Info info) { Imp->SetClippedEdgeInfo(info); }
    KVCG_Info GetClippedEdgeInfo() const { return Imp->GetClippedEdgeInfo(); }

    KVCG_Line Clip(const KVCG_Line &line) const { return Imp->Clip(line); }
    KVCG_Polygon Clip(const KVCG_Polygon &polygon) const { return Imp->Clip(polygon); }
    bool IsInsideClippingArea(const KVCG_Point &p) const { return Imp->IsInsideClippingArea(p); }

private:
    void Take(ClipperImp *imp);
    void Release();
    ClipperImp *Imp = nullptr;
};
