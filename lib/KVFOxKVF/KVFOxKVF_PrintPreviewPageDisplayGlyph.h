#pragma once
// The page area of the print preview: a formatted document paginated on the current printer's own
// device context and shown as a grid of sheets (1 to 64 at once) in the paper's proportions, the
// unprintable margins left white. A click with the inspection tool zooms into one page, which is
// then drawn directly and scrolls; the selection tool picks pages, and Print prints the whole
// document or the picked pages only. Page bitmaps come from a caching image renderer.

#include "KVFO_Document.h"
#include "KVFO_DocumentRenderer.h"
#include "KVFO_ImageDocumentRenderer.h"
#include "KVF_Glyph.h"
#include "KV_Array.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_String.h"

#include <cstdint>
#include <memory>

class KVF_Canvas;
class KVF_MouseMessage;
class KVF_ScrollingContainerGlyph;
class KVFOxKVF_PrintPreviewPageDisplayGlyph;

// The one page shown while zoomed, inside a scrolling container.
class KVFOxKVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph : public KVF_DrawableGlyph {
public:
    KVFOxKVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph(KVFOxKVF_PrintPreviewPageDisplayGlyph *owner,
                                                                 KV_Point<int32_t> pageSizeInPixels,
                                                                 KV_Point<double> printableSizeInMillimeters,
                                                                 const KVFO_DocumentRenderer *renderer);
    ~KVFOxKVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph() override;

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;

    KV_Point<int32_t> GetPageSizeInPixels() const { return PageSizeInPixels; }

private:
    KVFOxKVF_PrintPreviewPageDisplayGlyph *Owner;
    KV_Point<int32_t> PageSizeInPixels;
    KV_Point<double> PrintableSizeInMillimeters;
    const KVFO_DocumentRenderer *Renderer;
};

class KVFOxKVF_PrintPreviewPageDisplayGlyph : public KVF_DrawableGlyph {
public:
    enum NumPagesToShowType : int32_t {
        NumPagesToShow_1 = 1,
        NumPagesToShow_2 = 2,
        NumPagesToShow_4 = 4,
        NumPagesToShow_8 = 8,
        NumPagesToShow_16 = 16,
        NumPagesToShow_32 = 32,
        NumPagesToShow_64 = 64,
    };
    enum MouseToolType : int32_t {
        MouseTool_PageInspection = 0,
        MouseTool_PageSelection = 1,
    };

    explicit KVFOxKVF_PrintPreviewPageDisplayGlyph(const KVFO_Document &document);
    ~KVFOxKVF_PrintPreviewPageDisplayGlyph() override;

    // To be called whenever the printer or its page setup may have changed.
    void NoteNewPageSetup();

    int32_t GetNumPages();
    int32_t GetFirstPageIndexVisible() const { return FirstPageIndexVisible; }
    int32_t GetLastPageIndexVisible();
    NumPagesToShowType GetNumPagesVisible() const { return NumPagesToShow; }
    bool GetIsZoomed() const { return IsZoomed; }
    int32_t GetZoomedPageIndex() const { return ZoomedPageIndex; }
    // Sized for the present layout, ready to hand out page bitmaps.
    KVFO_ImageDocumentRenderer &GetImageDocumentRenderer();
    const KVFO_DocumentRenderer &GetDocumentRenderer() const { return Renderer; }

    void SetNumPagesVisible(NumPagesToShowType n);
    void ZoomIn();
    void ZoomOut();
    void Zoom(int32_t pageIndex);
    int32_t Unzoom();
    void SetFirstPageIndexVisible(int32_t index);
    void SetZoomedPageIndex(int32_t index);
    void AdjustFirstPageIndexVisibleToShow(int32_t pageIndex);

    void GoBackToStart();
    void GoBackPage();
    void GoBackRow();
    void GoBackLine();
    void GoForwardLine();
    void GoForwardRow();
    void GoForwardPage();
    void GoForwardToEnd();

    void SetMouseTool(MouseToolType tool);
    MouseToolType GetMouseTool() const { return MouseTool; }
    void ClearSelection();
    bool IsPageSelected(int32_t pageIndex) const;
    // A point in client coordinates; -1 when no page lies there.
    int32_t GetIndexOfPageContainingPoint(KV_Point<int32_t> point);
    void InvalidateImageLayoutCache() { ImageLayoutCacheValid = false; }
    void Print();
    KV_String GetPagesDisplayedDescription();

    // The layout of the sheets for the present size (made valid first).
    struct ImageLayout {
        KV_Point<int32_t> PageImageSize;
        int32_t Columns = 1;
        int32_t Rows = 1;
        KV_Array<KV_Rectangle<int32_t>> PaperRects;
        KV_Array<KV_Rectangle<int32_t>> PageRects;
    };
    const ImageLayout &GetImageLayout();
    KVFOxKVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph *GetZoomedPageGlyph() const {
        return ZoomedPageGlyph;
    }

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) override;

    // The frames drawn around a sheet and around a selected sheet, outside the rectangle.
    static void DrawPaperBorder(KVF_Canvas &canvas, const KV_Rectangle<int32_t> &paper);
    static void DrawSelectedBorder(KVF_Canvas &canvas, const KV_Rectangle<int32_t> &paper);

private:
    // The first six values of the current printer information, in millimetres.
    struct PrinterGeometry {
        double PaperWidth = 0;
        double PaperHeight = 0;
        double PrintableLeft = 0;
        double PrintableBottom = 0;
        double PrintableWidth = 0;
        double PrintableHeight = 0;
        bool operator==(const PrinterGeometry &) const = default;
    };

    void RepaginateBasedUponPrinterCanvas();
    void ComputeImageLayoutCache();
    void ComputePaperImageSize();
    void ComputePaperLayoutRects();
    void ComputePageLayoutRects();
    int32_t LastPageIndex();
    void HandlePress(KVF_MouseMessage &message, bool secondTry);

    KVFO_Document Document;
    int32_t FirstPageIndexVisible = 0;
    NumPagesToShowType NumPagesToShow = NumPagesToShow_1;
    MouseToolType MouseTool = MouseTool_PageInspection;
    bool IsZoomed = false;
    int32_t ZoomedPageIndex = 0;
    KVF_ScrollingContainerGlyph *ZoomContainer = nullptr;
    KVFOxKVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph *ZoomedPageGlyph = nullptr;
    int32_t SelectionAnchor = 0;
    KV_AutosizeArray<bool> SelectedPages;
    PrinterGeometry Printer;
    bool ImageLayoutCacheValid = false;
    ImageLayout Layout;
    KV_Point<int32_t> PaperImageSize;
    KVFO_ImageDocumentRenderer ImageRenderer;
    KVFO_DocumentRenderer Renderer;
};
