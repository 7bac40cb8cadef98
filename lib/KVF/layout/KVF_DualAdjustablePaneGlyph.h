#pragma once
// KVF_DualAdjustablePaneGlyph lays out a content glyph between two side panes, each behind a
// splitter bar: left and right of it (KVF_HorizontalDualAdjustablePaneGlyph) or above and below
// it (KVF_VerticalDualAdjustablePaneGlyph). Each side pane can be closed and has a width (its
// extent along the layout axis) that the user drags within limits; the content gets the rest.

#include "KVF_Glyph.h"
#include "KVF_Metrics.h"

#include <cstdint>

// The five extents along the axis: pane one, splitter one, content, splitter two, pane two.
struct KVF_DualAdjustablePaneLayoutSizes {
    KVF_Coordinate PaneOne = 0;
    KVF_Coordinate SplitterOne = 0;
    KVF_Coordinate Content = 0;
    KVF_Coordinate SplitterTwo = 0;
    KVF_Coordinate PaneTwo = 0;
};

// Shares the total among the panes: pane one is served first, then pane two, the content takes
// what is left; a pane that leaves no room for its splitter takes everything that is left and
// gets no splitter; a closed pane and its splitter take nothing.
KVF_DualAdjustablePaneLayoutSizes ComputeLayoutSizes(KVF_Coordinate total, KVF_Coordinate paneOneWidth,
                                                     KVF_Coordinate paneTwoWidth, KVF_Coordinate thickness,
                                                     bool paneOneOpen, bool paneTwoOpen);

// The five rectangles in the glyph's coordinates, in the order of the sizes above.
struct KVF_DualAdjustablePaneGlyphLayoutRects {
    KVF_Rectangle PaneOne;
    KVF_Rectangle SplitterOne;
    KVF_Rectangle Content;
    KVF_Rectangle SplitterTwo;
    KVF_Rectangle PaneTwo;
};

class KVF_DualAdjustablePaneGlyph : public KVF_DrawableGlyph {
public:
    // A null glyph becomes an empty drawable filler; the content takes the focus.
    KVF_DualAdjustablePaneGlyph(KVF_Glyph *paneOne, KVF_Glyph *content, KVF_Glyph *paneTwo,
                                KVF_Coordinate paneOneWidth, KVF_Coordinate paneTwoWidth);
    ~KVF_DualAdjustablePaneGlyph() override;

    void DrawSelf(KVF_Canvas &canvas) override;
    void AcceptLayout() override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) override;

    virtual KVF_Color Cust_GetSplitterBarColor() const { return KVF_ColorMetric_DialogBackground; }
    virtual KVF_Color Cust_GetPaneBackgroundColor() const { return KVF_ColorMetric_DialogBackground; }
    virtual bool IsHorizontal() const = 0;
    virtual KVF_DualAdjustablePaneGlyphLayoutRects ComputeLayoutRects() = 0;
    virtual void Util_HandleClickOnPaneOneSeparator() = 0;
    virtual void Util_HandleClickOnPaneTwoSeparator() = 0;

    bool GetPaneOneOpen() const { return PaneOneOpen; }
    bool GetPaneTwoOpen() const { return PaneTwoOpen; }
    KVF_Coordinate GetPaneOneWidth() const { return PaneOneWidth; }
    KVF_Coordinate GetPaneTwoWidth() const { return PaneTwoWidth; }
    KVF_Coordinate GetPaneOneMinWidth() const { return PaneOneMinWidth; }
    KVF_Coordinate GetPaneOneMaxWidth() const { return PaneOneMaxWidth; }
    KVF_Coordinate GetPaneTwoMinWidth() const { return PaneTwoMinWidth; }
    KVF_Coordinate GetPaneTwoMaxWidth() const { return PaneTwoMaxWidth; }
    KVF_Glyph *GetPaneOneGlyph() const { return PaneOneGlyph; }
    KVF_Glyph *GetContentGlyph() const { return ContentGlyph; }
    KVF_Glyph *GetPaneTwoGlyph() const { return PaneTwoGlyph; }
    KVF_Coordinate GetPaneSplitterThickness() const { return PaneSplitterThickness; }

    // Each stores and, once the glyph is initialized, resizes. The widths are not held to the
    // limits, which bound dragging only.
    void SetPaneOneOpen(bool open);
    void SetPaneTwoOpen(bool open);
    void SetPaneOneWidth(KVF_Coordinate width);
    void SetPaneTwoWidth(KVF_Coordinate width);
    void SetPaneSplitterThickness(KVF_Coordinate thickness);
    void SetPaneOneWidthLimits(KVF_Coordinate minimum, KVF_Coordinate maximum);
    void SetPaneTwoWidthLimits(KVF_Coordinate minimum, KVF_Coordinate maximum);

    // The old glyph is deleted (or only removed, for the caller to keep); the new one (an empty
    // filler when null) takes its place, and its place on the focus path.
    void SetPaneOneGlyph(KVF_Glyph *glyph, bool deleteOld);
    void SetContentGlyph(KVF_Glyph *glyph, bool deleteOld);
    void SetPaneTwoGlyph(KVF_Glyph *glyph, bool deleteOld);

protected:
    // The steps the two forms share, along their axis.
    KVF_DualAdjustablePaneGlyphLayoutRects UtilImp_ComputeLayoutRects(bool horizontal) const;
    void UtilImp_UpdateDesiredSize(bool horizontal);
    // A drag's start (the splitter bar's leading edge) and limit area in screen coordinates,
    // chosen so that the bar reaches both the minimum and the maximum width; remembers the glyph's
    // screen rectangle for the callbacks.
    void UtilImp_BeginPaneOneDrag(bool horizontal, KVF_Coordinate &start, KV_Rectangle<int32_t> &limit);
    void UtilImp_BeginPaneTwoDrag(bool horizontal, KVF_Coordinate &start, KV_Rectangle<int32_t> &limit);
    void UtilImp_ApplyPaneOneDrag(bool horizontal, KVF_Coordinate position);
    void UtilImp_ApplyPaneTwoDrag(bool horizontal, KVF_Coordinate position);

private:
    void ResizeIfInitialized();

    KVF_Glyph *PaneOneGlyph;
    KVF_Glyph *ContentGlyph;
    KVF_Glyph *PaneTwoGlyph;
    bool PaneOneOpen = true;
    bool PaneTwoOpen = true;
    KVF_Coordinate PaneOneWidth;
    KVF_Coordinate PaneTwoWidth;
    KVF_Coordinate PaneOneMinWidth;
    KVF_Coordinate PaneOneMaxWidth;
    KVF_Coordinate PaneTwoMinWidth;
    KVF_Coordinate PaneTwoMaxWidth;
    KVF_Coordinate PaneSplitterThickness;
};

// Pane one on the left, pane two on the right.
class KVF_HorizontalDualAdjustablePaneGlyph : public KVF_DualAdjustablePaneGlyph {
public:
    using KVF_DualAdjustablePaneGlyph::KVF_DualAdjustablePaneGlyph;
    ~KVF_HorizontalDualAdjustablePaneGlyph() override;
    void UpdateMyDesiredSize() override { UtilImp_UpdateDesiredSize(true); }
    bool IsHorizontal() const override { return true; }
    KVF_DualAdjustablePaneGlyphLayoutRects ComputeLayoutRects() override {
        return UtilImp_ComputeLayoutRects(true);
    }
    void Util_HandleClickOnPaneOneSeparator() override;
    void Util_HandleClickOnPaneTwoSeparator() override;
    void PaneOneWindowDragCallback(KVF_Coordinate position, bool ended);
    void PaneTwoWindowDragCallback(KVF_Coordinate position, bool ended);
};

// Pane one on top, pane two at the bottom.
class KVF_VerticalDualAdjustablePaneGlyph : public KVF_DualAdjustablePaneGlyph {
public:
    using KVF_DualAdjustablePaneGlyph::KVF_DualAdjustablePaneGlyph;
    ~KVF_VerticalDualAdjustablePaneGlyph() override;
    void UpdateMyDesiredSize() override { UtilImp_UpdateDesiredSize(false); }
    bool IsHorizontal() const override { return false; }
    KVF_DualAdjustablePaneGlyphLayoutRects ComputeLayoutRects() override {
        return UtilImp_ComputeLayoutRects(false);
    }
    void Util_HandleClickOnPaneOneSeparator() override;
    void Util_HandleClickOnPaneTwoSeparator() override;
    void PaneOneWindowDragCallback(KVF_Coordinate position, bool ended);
    void PaneTwoWindowDragCallback(KVF_Coordinate position, bool ended);
};
