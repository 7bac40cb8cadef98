#pragma once
// Canvas hooks that record, while a picture is drawn, what must not be covered by labels placed
// afterwards: the precious line recorder keeps every drawn line and the outlines of filled areas,
// texts and symbols (texts and symbols hatched inside every 2.95 mm or less), and the precious area
// recorder keeps the union of the areas covered, uniting only when the area is read.

#include "KVCG_Line.h"
#include "KVPIC_Canvas.h"
#include "KV_List.h"

class KVPIC_CanvasPreciousLineRecorder : public KVPIC_CanvasHook {
public:
    explicit KVPIC_CanvasPreciousLineRecorder(KVPIC_Canvas &canvas);

    void ClearPreciousLine();
    KVCG_Line GetPreciousLineInCanvasCoords() const { return PreciousLine; }
    void AddToPreciousLine(const KVCG_Line &line);
    void AddInteriorGridLinesToPreciousLine(const KVCG_Polygon &polygon);

    void CanvasLineDrawn(const KVCG_Line &line) override;
    void CanvasPolygonFilled(const KVCG_Polygon &polygon, bool outline) override;
    void CanvasTextDrawn(const KV_String &text, const KVPIC_Point &anchor) override;
    void CanvasSymbolDrawn(const KVPIC_Symbol &symbol, const KVPIC_Point &point,
                           const KVPIC_SymbolDrawOptions &options) override;

private:
    KVCG_Line PreciousLine;
};

class KVPIC_CanvasPreciousAreaRecorder : public KVPIC_CanvasHook {
public:
    explicit KVPIC_CanvasPreciousAreaRecorder(KVPIC_Canvas &canvas);

    void ClearPreciousAreaPolygon();
    // Unites what was drawn since the last reading into the area first.
    KVCG_Polygon GetPreciousAreaPolygonInCanvasCoords() const;
    void AddPendingUnionPolygons(const KVCG_Polygon &polygon);
    void ProcessPendingUnionPolygons() const;

    void CanvasLineDrawn(const KVCG_Line &line) override;
    void CanvasPolygonFilled(const KVCG_Polygon &polygon, bool outline) override;
    void CanvasTextDrawn(const KV_String &text, const KVPIC_Point &anchor) override;
    void CanvasSymbolDrawn(const KVPIC_Symbol &symbol, const KVPIC_Point &point,
                           const KVPIC_SymbolDrawOptions &options) override;

    // How many times pending polygons were united, for tests.
    int32_t GetNumUnions() const { return NumUnions; }

private:
    mutable KVCG_Polygon PreciousArea;
    mutable KV_List<KVCG_Polygon> PendingUnionPolygons;
    mutable int32_t NumUnions = 0;
};

// The rectangle a symbol drawn with the default options covers around its point, in millimetres.
KVCG_Polygon KVPIC_SymbolAreaInCanvasCoords(KVPIC_Canvas &canvas, const KVPIC_Symbol &symbol,
                                            const KVPIC_Point &point);
