/*
 * Shows a document's pages as sheets in a grid, or one page zoomed in a scrolling child.
 * NoteNewPageSetup reads the printer's geometry and paginates Renderer against the printer's
 * canvas; ImageRenderer is handed that pagination and supplies the page bitmaps for the sheets.
 * The sheets' rectangles are computed on demand into Layout from the glyph's size, the printer
 * geometry and NumPagesToShow, so a change to any of these must invalidate that cache. Page
 * indices count from 0, while the status text and the numbers given to printing count from 1.
 */
#include "KVFOxKVF_PrintPreviewPageDisplayGlyph.h"

#include "KVFO_PrintDocument.h"
#include "KVF_Canvas.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_ScrollingContainerGlyph.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KVR_Color.h"
#include "KVR_Cursor.h"
#include "KV_Assert.h"
#include "KV_Format.h"
#include "KV_Printer.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const SourceFile = "lib/KVFOxKVF/KVFOxKVF_PrintPreviewPageDisplayGlyph";

// An unbounded glyph size.
constexpr int32_t Unbounded = 1 << 29;

int32_t MetricX(KVF_SizeMetricType m) {
    return KVF_GetSizeMetric(m).x;
}

int32_t MetricY(KVF_SizeMetricType m) {
    return KVF_GetSizeMetric(m).y;
}

int32_t RoundHalfUp(double v) {
    return static_cast<int32_t>(std::ceil(v - 0.5));
}

// The room a sheet's frame takes beside the sheet, in x and y.
KV_Point<int32_t> FrameRoom() {
    // The left and top need Space1 for the line. The right and bottom need the line and the
    // shadow, Space1 + (Space3 - Space1), which is Space3. DrawPaperBorder draws to these widths,
    // so the two must change together.
    return KV_Point<int32_t>(MetricX(KVF_SizeMetric_Space1) + MetricX(KVF_SizeMetric_Space3),
                             MetricY(KVF_SizeMetric_Space1) + MetricY(KVF_SizeMetric_Space3));
}

// Each cursor is loaded once, on first use.
const KVR_Cursor &ZoomInCursor() {
    static const KVR_Cursor cursor(KV_String("KVF_ZoomInCursor"));
    return cursor;
}

const KVR_Cursor &ZoomOutCursor() {
    static const KVR_Cursor cursor(KV_String("KVF_ZoomOutCursor"));
    return cursor;
}

// `rings` outlines one pixel apart, the first just outside the rectangle, growing outwards;
// answers the rectangle around the last.
KV_Rectangle<int32_t> DrawRings(KVF_Canvas &canvas, KV_Rectangle<int32_t> r, KVR_Color color, int32_t rings) {
    // Each ring is outset before it is drawn, so the given rectangle stays uncovered. Two rings
    // around a rectangle at x = 5 with width 10 lie at x = 4, width 12, and x = 3, width 14. The
    // last is returned so that another colour can go on from there.
    canvas.SetPenColor(color);
    for (int32_t i = 0; i < rings; ++i) {
        r.Outset(1);
        canvas.Draw(r);
    }
    return r;
}

} // namespace

// ---- the zoomed page ----

KVFOxKVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph::
    KVFOxKVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph(KVFOxKVF_PrintPreviewPageDisplayGlyph *owner,
                                                                 KV_Point<int32_t> pageSizeInPixels,
                                                                 KV_Point<double> printableSizeInMillimeters,
                                                                 const KVFO_DocumentRenderer *renderer)
    : Owner(owner), PageSizeInPixels(pageSizeInPixels),
      PrintableSizeInMillimeters(printableSizeInMillimeters), Renderer(renderer) {}

KVFOxKVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph::
    ~KVFOxKVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph() = default;

void KVFOxKVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph::UpdateMyDesiredSize() {
    // The margin of Space8 on each side is the one DrawSelf insets by, which leaves exactly
    // PageSizeInPixels for the page. The size is rigid, so a window that is too small makes the
    // container scroll and does not squeeze the page.
    const int32_t w = PageSizeInPixels.x + 2 * MetricX(KVF_SizeMetric_Space8);
    const int32_t h = PageSizeInPixels.y + 2 * MetricY(KVF_SizeMetric_Space8);
    DesiredSize.SetHorizontallyRigid(w);
    DesiredSize.SetVerticallyRigid(h);
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph::DrawSelf(KVF_Canvas &canvas) {
    const int32_t numPages = Renderer->GetNumPages();
    // The inner max keeps the upper bound at 0 for an empty document, because std::clamp needs a
    // range whose low end is not above its high end.
    const int32_t page = std::clamp(Owner->GetZoomedPageIndex(), 0, std::max(numPages - 1, 0));
    KV_Rectangle<int32_t> pageRect = GetBorderRect();
    pageRect.Inset(KVF_GetSizeMetric(KVF_SizeMetric_Space8));

    // The page's rectangle is clipped out, so the white fill touches the margin alone.
    canvas.PushClippingRegion();
    canvas.ExcludeClippingRegion(pageRect, KVF_Canvas::CoordSystem_Canvas);
    canvas.Fill(GetBorderRect(), KVR_White);
    canvas.PopClippingRegion();

    if (Owner->IsPageSelected(page)) {
        KV_Rectangle<int32_t> frame = pageRect;
        const KV_Point<int32_t> s0 = KVF_GetSizeMetric(KVF_SizeMetric_Space1);
        const KV_Point<int32_t> s2 = KVF_GetSizeMetric(KVF_SizeMetric_Space3);
        const KV_Point<int32_t> s5 = KVF_GetSizeMetric(KVF_SizeMetric_Space8);
        // Places the frame so that the rings end at the glyph's edge. If Space1, Space3 and Space8
        // were 1, 2 and 12 pixels wide, the outset would be 12 - (2 + 2) = 8, and rings of 1, 2
        // and 1 would fill the remaining 4.
        frame.Outset(KV_Point<int32_t>(s5.x - (2 * s0.x + s2.x), s5.y - (2 * s0.y + s2.y)));
        KVFOxKVF_PrintPreviewPageDisplayGlyph::DrawSelectedBorder(canvas, frame);
    }
    if (numPages == 0)
        return;
    // The page canvas draws straight on the device context, while pageRect is relative to this
    // glyph, so the canvas's origin has to be added.
    const KVF_Point origin = canvas.GetOrigin();
    KVPIC_DeviceContextCanvas pageCanvas(
        canvas.GetDeviceContext(),
        KV_Rectangle<int32_t>(origin.x + pageRect.x, origin.y + pageRect.y, pageRect.width, pageRect.height),
        KVPIC_Canvas::Destination_Screen, PrintableSizeInMillimeters, true);
    pageCanvas.Initialize();
    Renderer->Render(pageCanvas, page, KV_Point<double>(0, 0));
}

// ---- the page display ----

KVFOxKVF_PrintPreviewPageDisplayGlyph::KVFOxKVF_PrintPreviewPageDisplayGlyph(const KVFO_Document &document)
    : Document(document), ImageRenderer(document, KV_Point<int32_t>(200, 300), KV_Point<double>(100, 150), 1),
      Renderer(document) {
    // The sizes passed to ImageRenderer's constructor are placeholders. GetImageDocumentRenderer
    // sets the real ones before it hands the renderer out.
    ImageRenderer.SetCacheBitmaps(true);
    ImageRenderer.SetOversampleFactor(3);
    ImageRenderer.SetCanvasDestination(KVPIC_Canvas::Destination_Printer);
    // Comes last because it uses both renderers: it stores the printer geometry and paginates the
    // document for the first time.
    NoteNewPageSetup();
}

KVFOxKVF_PrintPreviewPageDisplayGlyph::~KVFOxKVF_PrintPreviewPageDisplayGlyph() = default;

void KVFOxKVF_PrintPreviewPageDisplayGlyph::RepaginateBasedUponPrinterCanvas() {
    const KV_String title = KV_Format("Print Previewing \"{$1}\"", Document.GetName());
    // The printer's device context is wanted for measuring only: no job is started, so nothing
    // reaches the printer and no file is left behind when the document is released.
    KV_PrinterPrintOptions options = KV_PrinterManager::GetDefaultPrintOptions();
    KV_PrinterDocument printer = KV_PrinterManager::CreatePrinterDocument(
        title, options, KV_PrinterManager::PrinterInitialization_LayoutOnly);
    // Declared after the printer document whose device context it uses, so it is destroyed before
    // that document is released.
    KVPIC_DeviceContextCanvas canvas(printer.GetCurrentPageDC(), printer.GetPrintingArea(),
                                     KVPIC_Canvas::Destination_Printer, KV_Point<double>(0, 0), true);
    canvas.Initialize();
    // Renderer alone is laid out against the printer, and ImageRenderer takes over the result.
    // Sheets, zoomed page and page count therefore agree on where the pages break.
    Renderer.Repaginate(canvas, KVFO_DocumentRenderer::QueryCanvas, KVFO_DocumentRenderer::QueryCanvas);
    ImageRenderer.SetDocumentRenderer(Renderer);
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::NoteNewPageSetup() {
    const KV_CurrentPrinterInfoType info = KV_PrinterManager::GetCurrentPrinterInfo();
    const PrinterGeometry now{info.PaperWidthMM,     info.PaperHeightMM,        info.PrintingAreaMM.x,
                              info.PrintingAreaMM.y, info.PrintingAreaMM.width, info.PrintingAreaMM.height};
    // Unchanged geometry means unchanged page breaks, so the selection, the zoom and the cached
    // layout are kept. This makes the method cheap to call after each dialog that might have
    // touched the printer.
    if (now == Printer)
        return;
    Printer = now;
    RepaginateBasedUponPrinterCanvas();
    InvalidateImageLayoutCache();
    // The page breaks may have moved, and a selected index could now stand for other content.
    ClearSelection();
    QueueVisualStateUpdate();
    // The zoomed glyph was built for the former printable size and has to be made again. Unzoom
    // returns the index it showed and Zoom limits it to the new count: index 9 of a document that
    // now has 7 pages becomes 6.
    if (IsZoomed)
        Zoom(Unzoom());
}

// Goes through GetImageDocumentRenderer, so merely asking for the count can compute the sheet
// layout, even before the glyph has been given a size.
int32_t KVFOxKVF_PrintPreviewPageDisplayGlyph::GetNumPages() {
    return GetImageDocumentRenderer().GetNumPages();
}

// Gives 0 for an empty document, so the result can serve as the upper bound of a clamp that starts
// at 0.
int32_t KVFOxKVF_PrintPreviewPageDisplayGlyph::LastPageIndex() {
    return std::max(GetNumPages() - 1, 0);
}

// The last screen may be partly filled: with 5 pages, 4 shown and the first at index 3, min(5, 7)
// - 1 gives 4. An empty document gives -1.
int32_t KVFOxKVF_PrintPreviewPageDisplayGlyph::GetLastPageIndexVisible() {
    return std::min(GetNumPages(), FirstPageIndexVisible + static_cast<int32_t>(NumPagesToShow)) - 1;
}

KVFO_ImageDocumentRenderer &KVFOxKVF_PrintPreviewPageDisplayGlyph::GetImageDocumentRenderer() {
    if (!ImageLayoutCacheValid)
        ComputeImageLayoutCache();
    // Set again at each call, since the layout or the printer may have changed since the last one.
    ImageRenderer.SetImageSizeInPixels(Layout.PageImageSize);
    ImageRenderer.SetImageSizeInMillimeters(
        KV_Point<double>(Printer.PrintableWidth, Printer.PrintableHeight));
    // The sheets on the screen share one time budget: with 4 pages shown each gets 0.25 / 4 =
    // 0.0625.
    ImageRenderer.SetTargetRenderTime(0.25 / static_cast<double>(NumPagesToShow));
    return ImageRenderer;
}

// Returns a reference to the cached member, which the next computation overwrites. Don't hold on
// to it across a change of size, page count or printer.
const KVFOxKVF_PrintPreviewPageDisplayGlyph::ImageLayout &
KVFOxKVF_PrintPreviewPageDisplayGlyph::GetImageLayout() {
    if (!ImageLayoutCacheValid)
        ComputeImageLayoutCache();
    return Layout;
}

// ---- layout of the sheets ----

void KVFOxKVF_PrintPreviewPageDisplayGlyph::ComputeImageLayoutCache() {
    // The order matters: the sheet size and the grid come first, the sheets' positions are made
    // from them, and the printable rectangles lie inside the sheets.
    ComputePaperImageSize();
    ComputePaperLayoutRects();
    ComputePageLayoutRects();
    // All sheets have the same size, so the first one's printable part gives the bitmap size for
    // all. Columns and Rows are at least 1, so there is a first one.
    Layout.PageImageSize = KV_Point<int32_t>(Layout.PageRects[0].width, Layout.PageRects[0].height);
    ImageLayoutCacheValid = true;
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::ComputePaperImageSize() {
    const int32_t W = BoundingBox.width, H = BoundingBox.height;
    const KV_Point<int32_t> b = FrameRoom();
    // Width over height of the paper. A paper height of zero falls back to a square and avoids the
    // division.
    const double aspect = Printer.PaperHeight > 0 ? Printer.PaperWidth / Printer.PaperHeight : 1.0;
    int32_t bestWidth = 1, bestHeight = 1;
    Layout.Columns = Layout.Rows = 1;
    // Tries the grids of 1 to 16 columns and rows, in powers of two, whose product is the page
    // count, and keeps the one with the widest sheet. For 2 pages in 1000 by 600 at aspect 0.7,
    // leaving out margins, two rows allow a width of 210 and two columns 420, so the columns win.
    for (int32_t i = 0; i <= 4; ++i)
        for (int32_t j = 0; j <= 4; ++j) {
            const int32_t columns = 1 << i, rows = 1 << j;
            if (columns * rows != static_cast<int32_t>(NumPagesToShow))
                continue;
            // What is left of the width after the outer margins, the gaps between sheets and the
            // frames, shared among the columns. The floor of 1 here and for the height matters
            // when the glyph has no size yet: it keeps the sizes positive and the division below
            // defined.
            const int32_t cellWidth =
                std::max(1, (W - 2 * MetricX(KVF_SizeMetric_Space12) -
                             MetricX(KVF_SizeMetric_Space6) * (columns - 1) - b.x * columns) /
                                columns);
            const int32_t cellHeight =
                std::max(1, (H - 2 * MetricY(KVF_SizeMetric_Space8) -
                             MetricY(KVF_SizeMetric_Space4) * (rows - 1) - b.y * rows) /
                                rows);
            double width, height;
            // A cell wider in proportion than the paper is limited by its height, any other by its
            // width, so the whole sheet fits the cell and keeps its shape.
            if (static_cast<double>(cellWidth) / cellHeight > aspect) {
                height = cellHeight;
                width = aspect * cellHeight;
            } else {
                width = cellWidth;
                height = cellWidth / aspect;
            }
            const int32_t paperWidth = std::max(1, RoundHalfUp(width));
            const int32_t paperHeight = std::max(1, RoundHalfUp(height));
            // Comparing widths is enough because the candidates share one aspect. On a tie the
            // earlier grid stays, which is the one with fewer columns.
            if (paperWidth > bestWidth) {
                bestWidth = paperWidth;
                bestHeight = paperHeight;
                Layout.Columns = columns;
                Layout.Rows = rows;
            }
        }
    PaperImageSize = KV_Point<int32_t>(bestWidth, bestHeight);
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::ComputePaperLayoutRects() {
    const int32_t W = BoundingBox.width, H = BoundingBox.height;
    const KV_Point<int32_t> b = FrameRoom();
    const int32_t columns = Layout.Columns, rows = Layout.Rows;
    const int32_t gapX = MetricX(KVF_SizeMetric_Space6), gapY = MetricY(KVF_SizeMetric_Space4);
    // Centres the block of sheets, frames and gaps, then steps right by Space1 because the
    // rectangles leave out the line drawn around them. With a width of 1000 and two sheets of 420,
    // frame room 4 and gap 12, the space over is 1000 - 848 - 12 = 140, so 70 goes to the left. A
    // block that is too wide starts at the edge.
    const int32_t x0 = MetricX(KVF_SizeMetric_Space1) +
                       std::max(0, (W - columns * (PaperImageSize.x + b.x) - (columns - 1) * gapX) / 2);
    const int32_t y0 = MetricY(KVF_SizeMetric_Space1) +
                       std::max(0, (H - rows * (PaperImageSize.y + b.y) - (rows - 1) * gapY) / 2);
    Layout.PaperRects.SetLength(columns * rows, KV_Rectangle<int32_t>());
    // Row by row, so pages run from left to right and then down: with 4 columns, index 5 is the
    // second sheet of the second row.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
            Layout.PaperRects[r * columns + c] = KV_Rectangle<int32_t>(
                x0 + c * (PaperImageSize.x + b.x + gapX), y0 + r * (PaperImageSize.y + b.y + gapY),
                PaperImageSize.x, PaperImageSize.y);
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::ComputePageLayoutRects() {
    const KV_Rectangle<int32_t> &first = Layout.PaperRects[0];
    // Pixels per millimetre on the reduced sheet. Without a paper size the scale is 0 and the
    // margins vanish.
    const double sx = Printer.PaperWidth > 0 ? first.width / Printer.PaperWidth : 0;
    const double sy = Printer.PaperHeight > 0 ? first.height / Printer.PaperHeight : 0;
    auto inset = [](double v) { return std::max(0, RoundHalfUp(v)); };
    const int32_t left = inset(Printer.PrintableLeft * sx);
    const int32_t right = inset((Printer.PaperWidth - Printer.PrintableWidth - Printer.PrintableLeft) * sx);
    // PrintableBottom is measured up from the lower edge, so the top margin is what remains. For
    // paper 297 high, a printable height of 270 and a bottom of 15, the top margin is 12; on a
    // sheet 594 pixels high that becomes 24 pixels, and the bottom margin 30.
    const int32_t top = inset((Printer.PaperHeight - Printer.PrintableHeight - Printer.PrintableBottom) * sy);
    const int32_t bottom = inset(Printer.PrintableBottom * sy);
    const int32_t n = Layout.PaperRects.GetLength();
    Layout.PageRects.SetLength(n, KV_Rectangle<int32_t>());
    for (int32_t k = 0; k < n; ++k) {
        const KV_Rectangle<int32_t> &paper = Layout.PaperRects[k];
        // At least one pixel each way, however small the sheet, so the bitmap size taken from here
        // is never zero.
        Layout.PageRects[k] =
            KV_Rectangle<int32_t>(paper.x + left, paper.y + top, std::max(1, paper.width - left - right),
                                  std::max(1, paper.height - top - bottom));
    }
}

// ---- drawing ----

void KVFOxKVF_PrintPreviewPageDisplayGlyph::DrawPaperBorder(KVF_Canvas &canvas,
                                                            const KV_Rectangle<int32_t> &p) {
    const KVR_Color color = KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow);
    const KV_Point<int32_t> t = KVF_GetSizeMetric(KVF_SizeMetric_Space1);
    // The shadow's thickness is Space3 less the line, so that line and shadow together take the
    // Space3 that FrameRoom allows at the right and the bottom.
    const KV_Point<int32_t> s(MetricX(KVF_SizeMetric_Space3) - t.x, MetricY(KVF_SizeMetric_Space3) - t.y);
    // The line around the sheet.
    canvas.Fill(KV_Rectangle<int32_t>(p.x - t.x, p.y - t.y, p.width + 2 * t.x, t.y), color);
    canvas.Fill(KV_Rectangle<int32_t>(p.x - t.x, p.y + p.height, p.width + 2 * t.x, t.y), color);
    // The side strips are only as high as the sheet, since the strips above and below already
    // cover the corners.
    canvas.Fill(KV_Rectangle<int32_t>(p.x - t.x, p.y, t.x, p.height), color);
    canvas.Fill(KV_Rectangle<int32_t>(p.x + p.width, p.y, t.x, p.height), color);
    // The shadow along the right and the bottom, shifted down and right.
    canvas.Fill(KV_Rectangle<int32_t>(p.x + p.width + t.x, p.y - t.y + s.y, s.x, p.height + 2 * t.y), color);
    canvas.Fill(KV_Rectangle<int32_t>(p.x - t.x + s.x, p.y + p.height + t.y, p.width + 2 * t.x, s.y), color);
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::DrawSelectedBorder(KVF_Canvas &canvas,
                                                               const KV_Rectangle<int32_t> &p) {
    const KVR_Color dark = KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow);
    // Dark, yellow and dark rings, each set starting at the rectangle the one before returned.
    // They lie outside the sheet and reach 2 * Space1 + Space3 pixels, counted with the horizontal
    // metrics on all four sides.
    const int32_t thin = MetricX(KVF_SizeMetric_Space1), thick = MetricX(KVF_SizeMetric_Space3);
    KV_Rectangle<int32_t> r = DrawRings(canvas, p, dark, thin);
    r = DrawRings(canvas, r, KVR_Yellow, thick);
    DrawRings(canvas, r, dark, thin);
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::DrawSelf(KVF_Canvas &canvas) {
    // While zoomed, the scrolling child fills the whole area and draws the page, so there are no
    // sheets to paint.
    if (IsZoomed)
        return;
    const ImageLayout &layout = GetImageLayout();
    KVFO_ImageDocumentRenderer &images = GetImageDocumentRenderer();
    const int32_t numPages = images.GetNumPages();
    // The number of sheets that have a page: with 5 pages, the first shown at index 3 and room for
    // 4, this is 2, and the two empty places are painted as background.
    const int32_t count =
        std::clamp(numPages - FirstPageIndexVisible, 0, static_cast<int32_t>(NumPagesToShow));

    // The sheets are clipped out of the background fill, so it covers what lies around them. The
    // borders are drawn later, on top of it.
    canvas.PushClippingRegion();
    for (int32_t i = 0; i < count; ++i)
        canvas.ExcludeClippingRegion(layout.PaperRects[i], KVF_Canvas::CoordSystem_Canvas);
    canvas.Fill(GetBorderRect(), KVF_GetColorMetric(KVF_ColorMetric_3DShadow));
    canvas.PopClippingRegion();

    for (int32_t i = 0; i < count; ++i) {
        const int32_t page = FirstPageIndexVisible + i;
        const KV_Rectangle<int32_t> &paper = layout.PaperRects[i];
        const KV_Rectangle<int32_t> &image = layout.PageRects[i];
        if (IsPageSelected(page))
            DrawSelectedBorder(canvas, paper);
        else
            DrawPaperBorder(canvas, paper);
        // White goes to the sheet's unprintable margin alone; the bitmap drawn next covers the
        // part left out.
        canvas.PushClippingRegion();
        canvas.ExcludeClippingRegion(image, KVF_Canvas::CoordSystem_Canvas);
        canvas.Fill(paper, KVR_White);
        canvas.PopClippingRegion();
        canvas.Draw(images.GetPageBitmap(page, canvas.GetDeviceContext()), image.GetP1(),
                    KV_Point<int32_t>(image.width, image.height));
    }
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::UpdateMyDesiredSize() {
    // Asks for no particular size, because the sheets are fitted to whatever room the parent
    // gives.
    DesiredSize.SetHorizontal(Unbounded, 0, Unbounded);
    DesiredSize.SetVertical(Unbounded, 0, Unbounded);
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::AcceptLayout() {
    // Zoomed, the container takes the whole area. Otherwise the new size makes the old grid wrong,
    // and the next use computes it again.
    if (IsZoomed && ZoomContainer)
        LayoutChild(ZoomContainer, GetBorderRect());
    else
        InvalidateImageLayoutCache();
}

// ---- pages shown, zoom and paging ----

void KVFOxKVF_PrintPreviewPageDisplayGlyph::SetNumPagesVisible(NumPagesToShowType n) {
    // Done before the count changes, because Unzoom brings the zoomed page into view using the
    // count then in force.
    if (IsZoomed)
        Unzoom();
    NumPagesToShow = n;
    // Moves back where needed so that the screen is full: with 10 pages, the first at index 8 and
    // now 4 shown, min(6, 8) gives 6. A document shorter than n gives a negative number, which the
    // callee raises to 0.
    SetFirstPageIndexVisible(std::min(GetNumPages() - static_cast<int32_t>(n), FirstPageIndexVisible));
    InvalidateImageLayoutCache();
    QueueVisualStateUpdate();
}

// The enumerators' numbers are the counts and are powers of two, so halving 8 gives the valid
// choice 4. Below two pages there is no smaller grid, and the page itself is zoomed.
void KVFOxKVF_PrintPreviewPageDisplayGlyph::ZoomIn() {
    if (NumPagesToShow >= NumPagesToShow_2)
        SetNumPagesVisible(static_cast<NumPagesToShowType>(NumPagesToShow / 2));
    else if (!IsZoomed)
        Zoom(FirstPageIndexVisible);
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::ZoomOut() {
    // Zooming leaves NumPagesToShow alone, so the first step out returns to the grid the zoom
    // started from, and later steps double the count up to 64.
    if (IsZoomed)
        Unzoom();
    else if (NumPagesToShow < NumPagesToShow_64)
        SetNumPagesVisible(static_cast<NumPagesToShowType>(NumPagesToShow * 2));
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::Zoom(int32_t pageIndex) {
    KV_AssertText(!IsZoomed, "not IsZoomed", SourceFile);
    if (IsZoomed)
        return;
    // Set before the child is added and laid out, because AcceptLayout gives the container its
    // place only while this is true.
    IsZoomed = true;
    ZoomedPageIndex = std::clamp(pageIndex, 0, LastPageIndex());
    const double printableWidth = Printer.PrintableWidth, printableHeight = Printer.PrintableHeight;
    // The page as wide as the window inside the margins, with room left for a scroll bar, and the
    // height that goes with it. The same is then worked out starting from the window's height.
    const int32_t fitWidth =
        BoundingBox.width - MetricX(KVF_SizeMetric_ScrollBarWidth) - 2 * MetricX(KVF_SizeMetric_Space8);
    const int32_t fitWidthHeight = RoundHalfUp(fitWidth * printableHeight / std::max(printableWidth, 1.0));
    const int32_t fitHeight =
        BoundingBox.height - MetricY(KVF_SizeMetric_ScrollBarWidth) - 2 * MetricY(KVF_SizeMetric_Space8);
    const int32_t fitHeightWidth = RoundHalfUp(fitHeight * printableWidth / std::max(printableHeight, 1.0));
    // Takes the larger of the two fits. For a printable area of 200 by 280 and room for 800 by
    // 560, the fits are 800 by 1120 and 400 by 560; the first is chosen, so the page fills the
    // width and scrolls down.
    const KV_Point<int32_t> size = fitWidth > fitHeightWidth ? KV_Point<int32_t>(fitWidth, fitWidthHeight)
                                                             : KV_Point<int32_t>(fitHeightWidth, fitHeight);
    // The glyph gets its size once, at construction, which is why new printer geometry needs a new
    // glyph. It also keeps pointers to this object and to Renderer, so it must not outlive them.
    ZoomedPageGlyph = new KVFOxKVF_PrintPreviewPageDisplayGlyph_ZoomedPageDisplayGlyph(
        this, KV_Point<int32_t>(std::max(size.x, 1), std::max(size.y, 1)),
        KV_Point<double>(printableWidth, printableHeight), &Renderer);
    ZoomContainer = new KVF_ScrollingContainerGlyph(
        ZoomedPageGlyph, KVF_Point(0, 0), ScrollBarVisibility_AsNeeded, ScrollBarVisibility_AsNeeded,
        KVF_Canvas::Border_None, KVF_Point(0, 0));
    AddChild(ZoomContainer);
    Resize();
    QueueVisualStateUpdate();
}

int32_t KVFOxKVF_PrintPreviewPageDisplayGlyph::Unzoom() {
    KV_AssertText(IsZoomed, "IsZoomed", SourceFile);
    if (!IsZoomed)
        return ZoomedPageIndex;
    IsZoomed = false;
    KVF_Glyph *container = ZoomContainer;
    // Both pointers are cleared before the container is deleted, so nothing that runs during the
    // deletion can follow them to the glyphs going away.
    ZoomContainer = nullptr;
    ZoomedPageGlyph = nullptr;
    DeleteChild(container);
    // The user may have paged while zoomed, so the grid is moved until it includes the page just
    // seen.
    AdjustFirstPageIndexVisibleToShow(ZoomedPageIndex);
    QueueVisualStateUpdate();
    return ZoomedPageIndex;
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::SetFirstPageIndexVisible(int32_t index) {
    if (IsZoomed)
        Unzoom();
    // The limits are applied in this order so that an empty document, whose upper limit is -1,
    // still ends at 0. The last page may stand first, leaving the rest of the grid empty.
    FirstPageIndexVisible = std::max(std::min(index, GetNumPages() - 1), 0);
    QueueVisualStateUpdate();
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::SetZoomedPageIndex(int32_t index) {
    ZoomedPageIndex = std::max(std::min(index, GetNumPages() - 1), 0);
    // Repainting is enough, since the zoomed glyph asks its owner for the index each time it
    // draws.
    if (IsZoomed)
        QueueVisualStateUpdate();
}

// Moves as little as needed: with 4 pages shown from index 0, page 2 changes nothing, while page 6
// makes the first index 3, so that pages 3 to 6 are shown.
void KVFOxKVF_PrintPreviewPageDisplayGlyph::AdjustFirstPageIndexVisibleToShow(int32_t pageIndex) {
    const int32_t n = static_cast<int32_t>(NumPagesToShow);
    if (pageIndex < FirstPageIndexVisible)
        FirstPageIndexVisible = pageIndex;
    else if (pageIndex >= FirstPageIndexVisible + n)
        FirstPageIndexVisible = pageIndex - n + 1;
}

// Here and in the other paging methods a zoomed page is moved by its own index, because
// SetFirstPageIndexVisible would leave the zoom.
void KVFOxKVF_PrintPreviewPageDisplayGlyph::GoBackToStart() {
    if (IsZoomed)
        SetZoomedPageIndex(0);
    else
        SetFirstPageIndexVisible(0);
}

// A step past the start needs no test, since the setter limits it: index 2 less 4 pages gives -2,
// which becomes 0.
void KVFOxKVF_PrintPreviewPageDisplayGlyph::GoBackPage() {
    if (IsZoomed)
        SetZoomedPageIndex(ZoomedPageIndex - 1);
    else
        SetFirstPageIndexVisible(FirstPageIndexVisible - static_cast<int32_t>(NumPagesToShow));
}

// A row is as many pages as the current grid has columns. GetImageLayout computes the grid first
// if it is out of date.
void KVFOxKVF_PrintPreviewPageDisplayGlyph::GoBackRow() {
    if (IsZoomed)
        SetZoomedPageIndex(ZoomedPageIndex - 1);
    else
        SetFirstPageIndexVisible(FirstPageIndexVisible - GetImageLayout().Columns);
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::GoBackLine() {
    if (IsZoomed)
        SetZoomedPageIndex(ZoomedPageIndex - 1);
    else
        SetFirstPageIndexVisible(FirstPageIndexVisible - 1);
}

// The sheets stop moving once the last page is in view: with 10 pages and 4 shown from index 6, 6
// + 4 is not below 10.
void KVFOxKVF_PrintPreviewPageDisplayGlyph::GoForwardLine() {
    if (IsZoomed)
        SetZoomedPageIndex(ZoomedPageIndex + 1);
    else if (FirstPageIndexVisible + static_cast<int32_t>(NumPagesToShow) < GetNumPages())
        SetFirstPageIndexVisible(FirstPageIndexVisible + 1);
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::GoForwardRow() {
    if (IsZoomed)
        SetZoomedPageIndex(ZoomedPageIndex + 1);
    else if (FirstPageIndexVisible + static_cast<int32_t>(NumPagesToShow) < GetNumPages())
        SetFirstPageIndexVisible(FirstPageIndexVisible + GetImageLayout().Columns);
}

// Steps by whole screens, so the last one may be partly filled: 10 pages shown 4 at a time start
// at 0, 4 and 8. GoForwardToEnd shows a full last screen instead, starting at 6.
void KVFOxKVF_PrintPreviewPageDisplayGlyph::GoForwardPage() {
    if (IsZoomed)
        SetZoomedPageIndex(ZoomedPageIndex + 1);
    else if (FirstPageIndexVisible + static_cast<int32_t>(NumPagesToShow) < GetNumPages())
        SetFirstPageIndexVisible(FirstPageIndexVisible + static_cast<int32_t>(NumPagesToShow));
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::GoForwardToEnd() {
    if (IsZoomed)
        SetZoomedPageIndex(GetNumPages() - 1);
    else
        SetFirstPageIndexVisible(std::max(GetNumPages() - static_cast<int32_t>(NumPagesToShow), 0));
}

// ---- selection and the mouse ----

void KVFOxKVF_PrintPreviewPageDisplayGlyph::SetMouseTool(MouseToolType tool) {
    KV_AssertText(tool == MouseTool_PageInspection || tool == MouseTool_PageSelection, "false", SourceFile);
    // When execution goes on after the failed assertion, an unknown value leaves the current tool
    // in place.
    if (tool == MouseTool_PageInspection || tool == MouseTool_PageSelection)
        MouseTool = tool;
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::ClearSelection() {
    for (int32_t i = 0; i < SelectedPages.GetLength(); ++i)
        SelectedPages[i] = false;
    SelectionAnchor = 0;
}

// SelectedPages may be shorter than the document; an index beyond its end, or a negative one,
// counts as not selected.
bool KVFOxKVF_PrintPreviewPageDisplayGlyph::IsPageSelected(int32_t pageIndex) const {
    return pageIndex >= 0 && pageIndex < SelectedPages.GetLength() &&
           SelectedPages.KV_Array<bool>::operator[](pageIndex);
}

int32_t KVFOxKVF_PrintPreviewPageDisplayGlyph::GetIndexOfPageContainingPoint(KV_Point<int32_t> point) {
    const ImageLayout &layout = GetImageLayout();
    // While zoomed each point answers the zoomed page, even one beside it, so a caller that cares
    // must test the place itself, as HandleMouseSetCursor does.
    if (IsZoomed)
        return ZoomedPageIndex;
    // The sheets' rectangles are in this glyph's coordinates and the mouse messages in the
    // window's. The unprintable margin counts as part of a sheet; the frame and the gaps do not,
    // and give -1.
    const KVF_Point p = ClientToGlyph(point);
    const int32_t count =
        std::clamp(GetNumPages() - FirstPageIndexVisible, 0, static_cast<int32_t>(NumPagesToShow));
    for (int32_t i = 0; i < count; ++i)
        if (layout.PaperRects[i].Contains(p))
            return FirstPageIndexVisible + i;
    return -1;
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::HandleMouseSetCursor(KVF_SetCursorMouseMessage &message,
                                                                 bool secondTry) {
    if (secondTry)
        return;
    // Leaves the cursor alone outside the zoomed page's glyph, where the index lookup below would
    // still answer a page.
    if (IsZoomed && (!ZoomedPageGlyph || !ZoomedPageGlyph->GetBorderRect().Contains(
                                             ZoomedPageGlyph->ClientToGlyph(message.Location))))
        return;
    if (GetIndexOfPageContainingPoint(message.Location) < 0)
        return;
    // The cursor tells what a press would do: a hand for selecting, and for inspection a zoom out
    // when zoomed or a zoom in over a sheet.
    if (MouseTool == MouseTool_PageSelection)
        KVR_Cursor::SetCursor(KVF_GetCursorMetric(KVF_CursorMetric_PointingHand));
    else
        KVR_Cursor::SetCursor(IsZoomed ? ZoomOutCursor() : ZoomInCursor());
    message.SetHandled();
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::HandlePress(KVF_MouseMessage &message, bool secondTry) {
    // Acts on the second pass, which leaves the first to other glyphs and keeps one press from
    // zooming in and straight out again.
    if (!secondTry)
        return;
    const int32_t page = GetIndexOfPageContainingPoint(message.Location);
    if (page < 0)
        return;
    if (MouseTool == MouseTool_PageInspection) {
        if (IsZoomed)
            Unzoom();
        else
            Zoom(page);
    } else {
        if (message.Shift || message.Control) {
            // A range runs from the anchor to the page clicked, both within the existing pages.
            const int32_t last = LastPageIndex();
            const int32_t from = std::clamp(std::min(page, SelectionAnchor), 0, last);
            const int32_t to = std::clamp(std::max(page, SelectionAnchor), 0, last);
            // Shift selects the range and Ctrl clears it; with both held, Ctrl decides. With the
            // anchor at index 2, Shift-click on 5 selects 2 to 5. The anchor is then 5, so
            // Ctrl-click on 3 clears 3 to 5 and leaves 2 selected.
            for (int32_t i = from; i <= to; ++i)
                SelectedPages[i] = !message.Control;
        } else {
            // A plain click turns this one page over and leaves the rest of the selection as it
            // is.
            SelectedPages[page] = !IsPageSelected(page);
        }
        // Each click moves the anchor, one that ended a range too, so the next range starts at the
        // page clicked last.
        SelectionAnchor = page;
        QueueVisualStateUpdate();
    }
    message.SetHandled();
}

void KVFOxKVF_PrintPreviewPageDisplayGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message,
                                                                bool secondTry) {
    HandlePress(message, secondTry);
}

// The second press of a quick pair arrives as a double click. Treating it as a press makes two
// fast clicks do the same as two slow ones.
void KVFOxKVF_PrintPreviewPageDisplayGlyph::HandleMouseLeftDoubleClick(
    KVF_LeftDoubleClickMouseMessage &message, bool secondTry) {
    HandlePress(message, secondTry);
}

// ---- printing and the status text ----

void KVFOxKVF_PrintPreviewPageDisplayGlyph::Print() {
    const int32_t numPages = GetNumPages();
    int32_t numSelected = 0;
    for (int32_t i = 0; i < numPages; ++i)
        numSelected += IsPageSelected(i) ? 1 : 0;
    // The array's length is fixed here, which is why the selected pages are counted first and
    // collected in a second pass.
    KV_Array<int32_t> numbers(numSelected);
    // Printing counts pages from 1, so selected indices 0 and 2 are passed as 1 and 3.
    for (int32_t i = 0, k = 0; i < numPages; ++i)
        if (IsPageSelected(i))
            numbers[k++] = i + 1;
    KVFO_Document selection = Document;
    selection.SetSelectionPageNumbers(numbers.GetIterator());
    KVFO_PrintDocumentOptions options;
    // With nothing selected the options keep their default subset.
    if (numSelected > 0)
        options.DocumentSubset = KVFO_PrintDocumentOptions::DocumentSubset_Selection;
    KVFO_PrintDocument(selection, options);
    // The print dialog may have changed the printer.
    NoteNewPageSetup();
}

KV_String KVFOxKVF_PrintPreviewPageDisplayGlyph::GetPagesDisplayedDescription() {
    const int32_t numPages = GetNumPages();
    if (IsZoomed)
        return KV_Format("Page {$1} of {$2}", ZoomedPageIndex + 1, numPages);
    // With 10 pages and 4 shown from index 4 this gives "Pages 5 through 8 of 10". From index 9
    // first and last are both 10, and the text is "Page 10 of 10".
    const int32_t first = FirstPageIndexVisible + 1, last = GetLastPageIndexVisible() + 1;
    if (first == last)
        return KV_Format("Page {$1} of {$2}", first, numPages);
    return KV_Format("Pages {$1} through {$2} of {$3}", first, last, numPages);
}
