/*
 * Shows one document as a single page of whatever length it needs, with scroll bars, links,
 * printing and export. AcceptLayout paginates the document for the available width, decides which
 * bars to show and sets their ranges; DrawSelf then renders page 0 at the offset the bars give.
 * Layout and sliders count pixels downward from the top, while the page is measured in millimetres
 * upward from its bottom, so the geometry methods convert between the two. The two flags for shown
 * bars feed nearly every size calculation and must be settled before sizes are used. An initial id
 * or scroll amount waits for the first drawing after layout.
 */
#include "KVFOxKVF_DocumentDisplayGlyph.h"

#include "KVFO_DocumentStream.h"
#include "KVFO_ExportDocumentToHTML.h"
#include "KVFO_ExportDocumentToText.h"
#include "KVFO_PrintDocument.h"
#include "KVFO_Stylesheet.h"
#include "KVFOxKVF_ExportDocumentCommandMessage.h"
#include "KVFOxKVF_InternalURIHandler.h"
#include "KVFOxKVF_PrintPreviewDocument.h"
#include "KVF_Canvas.h"
#include "KVF_FileNameQueryDialogBox.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_MouseWheel.h"
#include "KVF_ScrollBarGlyph.h"
#include "KVF_StandardCommands.h"
#include "KVF_Tooltips.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KVR_Color.h"
#include "KVR_Cursor.h"
#include "KVR_DeviceContext.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FileUtils.h"
#include "KV_Printer.h"
#include "KV_Sound.h"
#include "KV_URI.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const SourceFile = "lib/KVFOxKVF/KVFOxKVF_DocumentDisplayGlyph";

// An unbounded glyph size.
constexpr int32_t Unbounded = 1 << 29;
// The value of a pending scroll amount that means none is pending.
constexpr double NoScrollAmount = -9.9e29;

// Framework key codes; character keys arrive as their characters.
constexpr char Key_PageUp = 1, Key_PageDown = 2, Key_Home = 3, Key_End = 4, Key_Left = 11, Key_Right = 14,
               Key_Up = 15, Key_Down = 16;

// Rounds to the nearest integer, with an exact half going down: 2.5 gives ceil(2.0) = 2, 2.6 gives
// ceil(2.1) = 3 and -2.5 gives -3.
int32_t RoundHalfUp(double v) {
    return static_cast<int32_t>(std::ceil(v - 0.5));
}

// The document follows the user's colours: each standard colour from a colour metric.
KVFO_Stylesheet CreateScreenStylesheet() {
    using S = KVFO_Stylesheet;
    struct Entry {
        S::StandardColorType Standard;
        KVF_ColorMetricType Metric;
    };
    static constexpr Entry Entries[] = {
        {S::DefaultText, KVF_ColorMetric_WindowText},
        {S::DefaultBackground, KVF_ColorMetric_WindowBackground},
        {S::WindowText, KVF_ColorMetric_DialogText},
        {S::WindowBackground, KVF_ColorMetric_DialogBackground},
        {S::SubtleHighlightedText, KVF_ColorMetric_WindowText},
        {S::SubtleHighlightedBackground, KVF_ColorMetric_ShadedWindowBackground},
        {S::HyperlinkText, KVF_ColorMetric_Hyperlink},
        {S::TooltipsText, KVF_ColorMetric_TooltipText},
        {S::TooltipsBackground, KVF_ColorMetric_TooltipBackground},
    };
    S stylesheet;
    for (const Entry &e : Entries)
        stylesheet.SetStandardColor(e.Standard, KVF_GetColorMetric(e.Metric));
    // Gray text has no entry in the table. It is mixed halfway between the window's background and
    // text colours, so it stays readable in light and dark colour schemes.
    stylesheet.SetStandardColor(S::GrayText,
                                KVR_InterpolateColor(KVF_GetColorMetric(KVF_ColorMetric_WindowBackground),
                                                     KVF_GetColorMetric(KVF_ColorMetric_WindowText), 0.5));
    return stylesheet;
}

// A document of one preformatted paragraph between the fixed opening and closing lines.
KVFO_Document FixedTextDocument(const KV_String &paragraph, const KV_String &name) {
    // The paragraph goes into the stream as markup, without escaping. Raw text has to pass through
    // CharacterData first.
    KVFO_DocumentStream stream;
    stream << "<?xml version='1.0'?>\n"
           << "<kvfo_document>\n"
           << "<kvfo_section>\n"
           << "<kvfo_blockstream>\n"
           << paragraph << "</kvfo_blockstream>\n"
           << "</kvfo_section>\n"
           << "</kvfo_document>\n";
    stream.SetName(name);
    return stream.GetDocument();
}

// A character-data section holding the text exactly: a "]]>" inside it would end the section
// early, so it is split across two sections.
KV_String CharacterData(const KV_String &text) {
    KV_String out = "<![CDATA[";
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        // For "a]]>b" the first section ends up holding "a]]" and the second ">b", which read
        // together give the text back. The length test comes first, so the look ahead stays inside
        // the text.
        if (text[i] == ']' && i + 2 < text.GetLength() && text[i + 1] == ']' && text[i + 2] == '>') {
            out += "]]]]><![CDATA[>";
            // With the loop's own step this moves past the three characters just written.
            i += 2;
        } else {
            // A single character is appended as a short zero-terminated string.
            const char c[2] = {text[i], '\0'};
            out += c;
        }
    }
    return out + "]]>";
}

// A device-context canvas on the screen's metric device context, for measuring.
struct MetricCanvas {
    explicit MetricCanvas(const KV_Rectangle<int32_t> &area)
        : DC(KVF_GetMetricDC()),
          Canvas(DC.GetDC(), area, KVPIC_Canvas::Destination_Screen, KV_Point<double>(0, 0), true) {
        Canvas.Initialize();
    }
    // The order of these two members matters. Canvas is built from DC's handle, so DC has to be
    // constructed first, and it is destroyed last.
    KVR_DeviceContext DC;
    KVPIC_DeviceContextCanvas Canvas;
};

// A tip's document, shown fixed at a third of the screen's width, as an inert picture.
KVF_Glyph *MakeTooltipDocumentDisplay(const KVFO_Document &document) {
    auto *display = new KVFOxKVF_DocumentDisplayGlyph(document);
    display->SetLayoutMethod(KVFOxKVF_DocumentDisplayGlyph::FixedTargetWidth);
    display->SetTargetWidthAsScreenFraction(0.33);
    display->SetMargins(KVF_GetSizeMetric(KVF_SizeMetric_Space2));
    display->SetBorder(KVF_Canvas::Border_DarkLine);
    display->SetShowFocusWithBorder(true);
    display->MakeUnfocusable();
    display->SetEnabled(false);
    return display;
}

// A constant with a side effect: its initialisation registers the tooltip factory at program
// start, and the comma expression then yields true.
const bool TooltipDocumentDisplayInstalled =
    (KVF_Tooltips_SetDocumentGlyphFactory(KVF_TooltipsDocumentGlyphFactoryType(&MakeTooltipDocumentDisplay)),
     true);

// The tag that tells the text filter of the export dialog apart.
int TextFilterTag;
// The values of the two tags are not used. Their addresses go to the file dialog, and the address
// it returns tells which filter was chosen.
int HTMLFilterTag;

} // namespace

// The numbers given to the scroll bars are starting values. LayOutScrollBars sets the real range,
// page, line and position of a bar when it is shown.
KVFOxKVF_DocumentDisplayGlyph::KVFOxKVF_DocumentDisplayGlyph(const KVFO_Document &document)
    : Renderer(document), VerticalScrollBar(new KVF_VerticalScrollBarGlyph(100, 10, 1, 0, true)),
      HorizontalScrollBar(new KVF_HorizontalScrollBarGlyph(100, 10, 1, 0, true)),
      LineScrollAmount(2 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).x,
                       2 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).y),
      InitialScrollAmount(NoScrollAmount, NoScrollAmount) {
    const KV_Point<int32_t> m = KVF_GetSizeMetric(KVF_SizeMetric_Space16);
    Margins = MarginsType{m.x, m.x, m.y, m.y};
    // Half the width of the screen is the default target. Just the two target-width layout methods
    // use it, in UpdateMyDesiredSize.
    TargetWidth = RoundHalfUp(KVF_GetGlyphMonitorScreenSizeInPixels(this).x * 0.5);
    Renderer.SetStylesheet(CreateScreenStylesheet());
    SetShowFocusWithBorder(true);
    AddChild(VerticalScrollBar);
    AddChild(HorizontalScrollBar);
    AddHelpTopic("KVF_DocumentDisplayControl_id", -1);
}

KVFOxKVF_DocumentDisplayGlyph::~KVFOxKVF_DocumentDisplayGlyph() = default;

void KVFOxKVF_DocumentDisplayGlyph::SetTargetWidthAsScreenFraction(double F) {
    KV_AssertText(0.0 < F && F <= 1.0, "0.0 < F and F <= 1.0", SourceFile);
    // On a screen 1920 pixels wide, 0.33 gives 633.6, rounded to 634.
    TargetWidth = RoundHalfUp(KVF_GetGlyphMonitorScreenSizeInPixels(this).x * F);
}

void KVFOxKVF_DocumentDisplayGlyph::SetMargins(KV_Point<int32_t> margins) {
    // The x value serves for left and right, the y value for bottom and top.
    SetMargins(margins.x, margins.x, margins.y, margins.y);
}

// Takes the bottom margin before the top one. The values are pixels and have no effect until the
// next Repaginate, which converts them to millimetres.
void KVFOxKVF_DocumentDisplayGlyph::SetMargins(int32_t left, int32_t right, int32_t bottom, int32_t top) {
    Margins = MarginsType{left, right, bottom, top};
}

void KVFOxKVF_DocumentDisplayGlyph::SetInitialIdToDisplay(const KV_String &id,
                                                          JumpElementVerticalPlacementType placement) {
    // Stored until the next DrawSelf, which jumps to the element once and then forgets the id.
    InitialIdToDisplay = id;
    InitialIdPlacement = placement;
}

// ---- the document ----

void KVFOxKVF_DocumentDisplayGlyph::SetInputDocument(const KVFO_Document &document,
                                                     NewInputDocumentClassificationType classification) {
    Renderer.SetInputDocument(document);
    // Before the first layout there is no size to paginate for. AcceptLayout will do the work when
    // the size is known.
    if (!HasBeenLaidOut)
        return;
    // An unrelated document starts at its top left. With another classification the sliders stay
    // where they are, and LayOutScrollBars limits them to the new document's range.
    if (classification == UnrelatedDocument) {
        VerticalScrollBar->SetSliderPosition_Safe(0, false);
        HorizontalScrollBar->SetSliderPosition_Safe(0, false);
    }
    {
        // AcceptLayout is called directly because the glyph's own rectangle hasn't changed; just
        // the pagination and the bars need renewing. The blocker lasts for this one call and is
        // gone before the update is queued.
        KVF_LayoutFlushBlocker blocker;
        AcceptLayout();
    }
    QueueVisualStateUpdate();
}

void KVFOxKVF_DocumentDisplayGlyph::SetInputDocumentFromFixedPitchText(const KV_String &text) {
    // The text goes into a character-data section, so characters such as < and & show up as
    // themselves. The preformatted setting keeps its line breaks.
    const KV_String paragraph =
        "<kvfo_para line_preformatted='true' font_family='monospace' font_height='10 pt'>\n" +
        CharacterData(text) + "\n</kvfo_para>\n";
    SetInputDocument(FixedTextDocument(paragraph, KV_String()), UnrelatedDocument);
}

KVFO_Document KVFOxKVF_DocumentDisplayGlyph::GetDummyDefaultDocument() {
    return FixedTextDocument("<kvfo_para>&nbsp;</kvfo_para>\n", "Dummy Default Document");
}

// ---- geometry ----

KV_Point<double> KVFOxKVF_DocumentDisplayGlyph::GetPixelToMillimeterScalingFactor() const {
    // Millimetres per pixel: 25.4 / 96 is about 0.2646 at 96 pixels per inch. Multiply pixels by
    // it, and divide millimetres by it. The lower limit of 1 prevents a division by zero.
    const KV_Point<int32_t> ppi = KVF_GetSizeMetric(KVF_SizeMetric_PixelsPerInch);
    return KV_Point<double>(25.4 / std::max(ppi.x, 1), 25.4 / std::max(ppi.y, 1));
}

KV_Point<int32_t> KVFOxKVF_DocumentDisplayGlyph::GetDocumentSizeInPixels() const {
    const KV_Point<double> f = GetPixelToMillimeterScalingFactor();
    const KV_Point<double> page = Renderer.GetPageSize();
    // Part of a pixel counts as a whole one, so the page's last edge can be scrolled into view.
    // Taking off 1e-5 first keeps a conversion error from adding a pixel: 200.000001 stays 200
    // instead of becoming 201.
    return KV_Point<int32_t>(static_cast<int32_t>(std::ceil(page.x / f.x - 1e-5)),
                             static_cast<int32_t>(std::ceil(page.y / f.y - 1e-5)));
}

KV_Rectangle<int32_t> KVFOxKVF_DocumentDisplayGlyph::InsideBorder() const {
    KV_Rectangle<int32_t> r = GetBorderRect();
    r.Inset(KVF_Canvas::GetBorderThickness(GetBorder()));
    return r;
}

KV_Rectangle<int32_t> KVFOxKVF_DocumentDisplayGlyph::GetDocumentDisplayRectInCanvasCoords() const {
    // The result depends on the two flags for shown bars, so it changes while AcceptLayout tries
    // them out. The horizontal bar's Cust_GetWidth is its thickness and is taken from the height.
    // A side is at least 1 pixel.
    KV_Rectangle<int32_t> r = InsideBorder();
    if (VerticalScrollBarShown)
        r.width -= VerticalScrollBar->Cust_GetWidth();
    if (HorizontalScrollBarShown)
        r.height -= HorizontalScrollBar->Cust_GetWidth();
    r.width = std::max(r.width, 1);
    r.height = std::max(r.height, 1);
    return r;
}

KV_Point<double> KVFOxKVF_DocumentDisplayGlyph::GetDocumentDisplaySizeInMillimeters() const {
    const KV_Rectangle<int32_t> r = GetDocumentDisplayRectInCanvasCoords();
    const KV_Point<double> f = GetPixelToMillimeterScalingFactor();
    return KV_Point<double>(r.width * f.x, r.height * f.y);
}

bool KVFOxKVF_DocumentDisplayGlyph::DocumentFitsVertically() const {
    // Compares with the space left by the bars as currently flagged, so the answer can differ
    // before and after a flag changes.
    return GetDocumentDisplayRectInCanvasCoords().height >= GetDocumentSizeInPixels().y;
}

bool KVFOxKVF_DocumentDisplayGlyph::DocumentFitsHorizontally() const {
    return GetDocumentDisplayRectInCanvasCoords().width >= GetDocumentSizeInPixels().x;
}

int32_t KVFOxKVF_DocumentDisplayGlyph::VerticalSlider() const {
    // A hidden bar may still hold a position from an earlier layout, so it counts as 0.
    return VerticalScrollBarShown ? VerticalScrollBar->GetSliderPosition() : 0;
}

int32_t KVFOxKVF_DocumentDisplayGlyph::HorizontalSlider() const {
    return HorizontalScrollBarShown ? HorizontalScrollBar->GetSliderPosition() : 0;
}

// The y amount is the height of the view's top edge above the bottom of the page. With a document
// of 1000 pixels and the slider at 200, it is 800 pixels, about 211.7 mm at 96 pixels per inch. A
// direction without a bar gives 0.
KV_Point<double> KVFOxKVF_DocumentDisplayGlyph::GetScrollAmountInMillimeters() const {
    const KV_Point<double> f = GetPixelToMillimeterScalingFactor();
    return KV_Point<double>(HorizontalScrollBarShown ? HorizontalSlider() * f.x : 0.0,
                            VerticalScrollBarShown ? (GetDocumentSizeInPixels().y - VerticalSlider()) * f.y
                                                   : 0.0);
}

void KVFOxKVF_DocumentDisplayGlyph::SetScrollAmountInMillimeters(KV_Point<double> amount) {
    const KV_Point<double> f = GetPixelToMillimeterScalingFactor();
    // The reverse of GetScrollAmountInMillimeters: about 211.7 mm becomes 800 pixels again, and in
    // a document of 1000 pixels that puts the slider at 200. A direction without a bar is ignored.
    const int32_t sx = RoundHalfUp(amount.x / f.x), sy = RoundHalfUp(amount.y / f.y);
    if (VerticalScrollBarShown)
        VerticalScrollBar->SetSliderPosition_Safe(GetDocumentSizeInPixels().y - sy, false);
    if (HorizontalScrollBarShown)
        HorizontalScrollBar->SetSliderPosition_Safe(sx, false);
    QueueVisualStateUpdate();
}

// The shift that brings the visible part of the page into the view. With a page of 300 mm and a
// view of 100 mm, the vertical offset at the top is 0 - (300 - 100) = -200, so the page's top edge
// at 300 lands at 100, the top of the view. Scrolled to the end it is 0.
KV_Point<double> KVFOxKVF_DocumentDisplayGlyph::GetRenderOffset() const {
    const KV_Point<double> f = GetPixelToMillimeterScalingFactor();
    return KV_Point<double>(-(HorizontalSlider() * f.x),
                            VerticalSlider() * f.y -
                                (Renderer.GetPageHeight() - GetDocumentDisplaySizeInMillimeters().y));
}

KV_Point<double> KVFOxKVF_DocumentDisplayGlyph::ClientToPage(KV_Point<int32_t> point) const {
    const KV_Point<int32_t> p = ClientToGlyph(point);
    const KV_Rectangle<int32_t> d = GetDocumentDisplayRectInCanvasCoords();
    const KV_Point<double> f = GetPixelToMillimeterScalingFactor();
    const KV_Point<double> o = GetRenderOffset();
    // Glyph coordinates grow downward and page coordinates upward, so y is measured from the
    // bottom edge of the display before the offset is taken off.
    return KV_Point<double>(f.x * (p.x - d.x) - o.x, f.y * (d.y + d.height - p.y) - o.y);
}

KV_Point<int32_t> KVFOxKVF_DocumentDisplayGlyph::PageToClient(KV_Point<double> point) const {
    const KV_Rectangle<int32_t> d = GetDocumentDisplayRectInCanvasCoords();
    const KV_Point<double> f = GetPixelToMillimeterScalingFactor();
    const KV_Point<double> o = GetRenderOffset();
    // The reverse of ClientToPage: adds the offset, converts to pixels and turns y round again.
    return GlyphToClient(KV_Point<int32_t>(d.x + RoundHalfUp((point.x + o.x) / f.x),
                                           d.y + d.height - RoundHalfUp((point.y + o.y) / f.y)));
}

// ---- scrolling ----

void KVFOxKVF_DocumentDisplayGlyph::ScrollLineUp(int32_t n) {
    // The scroll methods do nothing for a hidden bar, whose range may belong to an earlier layout.
    if (VerticalScrollBarShown)
        for (int32_t i = 0; i < n; ++i)
            VerticalScrollBar->PerformLineBackward(true);
}

void KVFOxKVF_DocumentDisplayGlyph::ScrollLineDown(int32_t n) {
    // Moves n separate line steps; the size of a step was set in LayOutScrollBars from
    // LineScrollAmount.
    if (VerticalScrollBarShown)
        for (int32_t i = 0; i < n; ++i)
            VerticalScrollBar->PerformLineForward(true);
}

void KVFOxKVF_DocumentDisplayGlyph::ScrollPageUp() {
    if (VerticalScrollBarShown)
        VerticalScrollBar->PerformPageBackward(true);
}

void KVFOxKVF_DocumentDisplayGlyph::ScrollPageDown() {
    if (VerticalScrollBarShown)
        VerticalScrollBar->PerformPageForward(true);
}

void KVFOxKVF_DocumentDisplayGlyph::ScrollToTop() {
    if (VerticalScrollBarShown)
        VerticalScrollBar->PerformScrollToStart(true);
}

void KVFOxKVF_DocumentDisplayGlyph::ScrollToBottom() {
    if (VerticalScrollBarShown)
        VerticalScrollBar->PerformScrollToEnd(true);
}

void KVFOxKVF_DocumentDisplayGlyph::ScrollLineLeft() {
    // The horizontal methods follow the same pattern, with backward meaning left and forward
    // meaning right.
    if (HorizontalScrollBarShown)
        HorizontalScrollBar->PerformLineBackward(true);
}

void KVFOxKVF_DocumentDisplayGlyph::ScrollLineRight() {
    if (HorizontalScrollBarShown)
        HorizontalScrollBar->PerformLineForward(true);
}

void KVFOxKVF_DocumentDisplayGlyph::ScrollPageLeft() {
    if (HorizontalScrollBarShown)
        HorizontalScrollBar->PerformPageBackward(true);
}

void KVFOxKVF_DocumentDisplayGlyph::ScrollPageRight() {
    if (HorizontalScrollBarShown)
        HorizontalScrollBar->PerformPageForward(true);
}

void KVFOxKVF_DocumentDisplayGlyph::ScrollToHorizontalBegin() {
    if (HorizontalScrollBarShown)
        HorizontalScrollBar->PerformScrollToStart(true);
}

void KVFOxKVF_DocumentDisplayGlyph::ScrollToHorizontalEnd() {
    if (HorizontalScrollBarShown)
        HorizontalScrollBar->PerformScrollToEnd(true);
}

// ---- layout ----

void KVFOxKVF_DocumentDisplayGlyph::Repaginate(KVPIC_Canvas &canvas, double width, double height) {
    // The stylesheet is built anew for each pagination, so a change in the user's colours shows
    // after the next layout.
    Renderer.SetStylesheet(CreateScreenStylesheet());
    const KV_Point<double> f = GetPixelToMillimeterScalingFactor();
    // This call takes the top margin before the bottom one, the reverse of SetMargins.
    Renderer.SetDocumentMargins(Margins.LeftMargin * f.x + 1e-5, Margins.RightMargin * f.x + 1e-5,
                                Margins.TopMargin * f.y + 1e-5, Margins.BottomMargin * f.y + 1e-5);
    // A width of zero or less means the current display width, which in turn depends on which bars
    // are flagged as shown. Width and height come in as pixels.
    if (width <= 0)
        width = GetDocumentDisplayRectInCanvasCoords().width;
    // Without a positive height the document becomes one page as long as its content, which is why
    // the rest of this class works with page 0.
    Renderer.Repaginate(canvas, width * f.x,
                        height > 0 ? height * f.y : KVFO_DocumentRenderer::AsLongAsNecessary);
}

void KVFOxKVF_DocumentDisplayGlyph::UpdateMyDesiredSize() {
    switch (LayoutMethod) {
    case FillAvailableSpace: {
        // With this method the size doesn't depend on the content, so no pagination is needed. The
        // three values are the wanted, the smallest and the largest size.
        const KV_Point<int32_t> minimum = KVF_GetSizeMetric(KVF_SizeMetric_Space32);
        DesiredSize.SetHorizontal(Unbounded, minimum.x, Unbounded);
        DesiredSize.SetVertical(Unbounded, minimum.y, Unbounded);
        return;
    }
    case PreferTargetWidth:
    case FixedTargetWidth:
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        return;
    }
    MetricCanvas measuring(KV_Rectangle<int32_t>(0, 0, 100, 100));
    // The first pass at the target width also yields the narrowest and widest page the document
    // allows.
    Repaginate(measuring.Canvas, TargetWidth, -1);
    const KV_Point<double> f = GetPixelToMillimeterScalingFactor();
    const int32_t minW = static_cast<int32_t>(std::ceil(Renderer.GetMinPageWidth() / f.x - 1e-5));
    // The limit is applied while the value is still a double, so a huge page width can't overflow
    // the conversion to an integer.
    const int32_t maxW =
        static_cast<int32_t>(std::min<double>(Unbounded, std::ceil(Renderer.GetMaxPageWidth() / f.x - 1e-5)));
    // Brings the target into the document's range. With a target of 400 and a range of 520 to 900
    // the width becomes 520 and a second pass is made; a target of 600 is kept and the first pass
    // stands.
    const double w = std::min<double>(maxW, std::max<double>(minW, TargetWidth));
    if (w != TargetWidth)
        Repaginate(measuring.Canvas, w, -1);
    const KV_Point<int32_t> border = KVF_Canvas::GetBorderThickness(GetBorder());
    const KV_Point<int32_t> size = GetDocumentSizeInPixels();
    // The border is drawn on both sides, so its thickness counts twice.
    const int32_t dw = size.x + 2 * border.x, dh = size.y + 2 * border.y;
    if (LayoutMethod == FixedTargetWidth) {
        DesiredSize.SetHorizontallyRigid(dw);
        DesiredSize.SetVerticallyRigid(dh);
        return;
    }
    // Keeps the minimum from exceeding the maximum, and the wanted size below is then kept between
    // the two.
    const int32_t minimumWidth = std::min(minW, maxW);
    DesiredSize.SetHorizontal(std::min(maxW, std::max(dw, minimumWidth)), minimumWidth, maxW);
    const int32_t minimumHeight = std::min(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y, Unbounded);
    DesiredSize.SetVertical(std::min(Unbounded, std::max(dh, minimumHeight)), minimumHeight, Unbounded);
}

// Chooses the scroll bars by trial, because a bar takes up width, a narrower page gets longer, and
// a longer page may need the bar. After each change of a flag, the size methods answer for the new
// display area.
void KVFOxKVF_DocumentDisplayGlyph::AcceptLayout() {
    HasBeenLaidOut = true;
    KV_Rectangle<int32_t> area = InsideBorder();
    const KV_Point<int32_t> smallest = KVF_GetSizeMetric(KVF_SizeMetric_Space12);
    // The measuring canvas gets a minimum size even when the glyph has been squeezed to almost
    // nothing.
    area.width = std::max(area.width, smallest.x);
    area.height = std::max(area.height, smallest.y);
    MetricCanvas canvas(area);

    // The trial starts with the vertical bar alone, which gives the narrower width.
    VerticalScrollBarShown = true;
    HorizontalScrollBarShown = false;
    Repaginate(canvas.Canvas, -1, -1);
    if (DocumentFitsVertically()) {
        // Has to be asked before the vertical bar is dropped, because the display rectangle widens
        // with the flag.
        const bool fittedHorizontally = DocumentFitsHorizontally();
        VerticalScrollBarShown = false;
        if (fittedHorizontally || DocumentFitsHorizontally()) {
            // The vertical bar isn't needed, so the page is laid out again to use the width it had
            // taken.
            Repaginate(canvas.Canvas, -1, -1);
        } else {
            HorizontalScrollBarShown = true;
            // The horizontal bar now takes some height. If the document no longer fits, the
            // vertical bar comes back, and the first pagination is still right because it was made
            // for the width beside that bar.
            if (DocumentFitsVertically())
                Repaginate(canvas.Canvas, -1, -1);
            else
                VerticalScrollBarShown = true;
        }
    } else {
        const int32_t excess = GetDocumentSizeInPixels().y - GetDocumentDisplayRectInCanvasCoords().height;
        // A wider page wraps less and may just fit. If the metric is 32 pixels, the limit is 64: a
        // document of 630 in a view of 600 exceeds it by 30 and gets a second try, while one of
        // 700 keeps its bar.
        if (excess < 2 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).y) {
            // Nearly fits: try without the bar, at the wider display.
            VerticalScrollBarShown = false;
            Repaginate(canvas.Canvas, -1, -1);
            if (!DocumentFitsVertically()) {
                VerticalScrollBarShown = true;
                // The try without the bar left a page of the wider width, so it has to be laid out
                // again for the narrower one.
                Repaginate(canvas.Canvas, -1, -1);
            }
        }
        // Decided after the vertical bar, because that bar narrows the display.
        HorizontalScrollBarShown = !DocumentFitsHorizontally();
    }
    // For the two target-width methods a page that fits is given the full height of the view
    // instead of ending with its content.
    if (LayoutMethod != FillAvailableSpace && DocumentFitsVertically())
        Repaginate(canvas.Canvas, -1, GetDocumentDisplayRectInCanvasCoords().height);
    // Comes last, because the bars' ranges need the final page size and the final flags.
    LayOutScrollBars();
}

void KVFOxKVF_DocumentDisplayGlyph::LayOutScrollBars() {
    const KV_Rectangle<int32_t> inside = InsideBorder();
    const int32_t barWidth = VerticalScrollBar->Cust_GetWidth();
    const int32_t barHeight = HorizontalScrollBar->Cust_GetWidth();
    // A hidden bar is still laid out, with a thickness of 0, so it takes up no space.
    const int32_t verticalStrip = VerticalScrollBarShown ? barWidth : 0;
    const int32_t horizontalStrip = HorizontalScrollBarShown ? barHeight : 0;
    // The vertical bar ends above the horizontal one and the horizontal bar ends left of the
    // vertical one. The free corner is painted in DrawSelf.
    LayoutChild(VerticalScrollBar,
                KV_Rectangle<int32_t>(inside.x + inside.width - verticalStrip, inside.y, verticalStrip,
                                      std::max(inside.height - horizontalStrip, 0)));
    LayoutChild(HorizontalScrollBar,
                KV_Rectangle<int32_t>(inside.x, inside.y + inside.height - horizontalStrip,
                                      std::max(inside.width - verticalStrip, 0), horizontalStrip));
    const KV_Point<int32_t> document = GetDocumentSizeInPixels();
    const KV_Rectangle<int32_t> view = GetDocumentDisplayRectInCanvasCoords();
    auto setState = [](KVF_ScrollBarGlyph *bar, int32_t documentSize, int32_t viewSize, int32_t lineStep) {
        // Keeps the values consistent for tiny or empty documents: the page and line steps lie
        // between 1 and the document size, and the slider between 0 and the size less one page.
        // For a document of 1000 and a view of 300, an old position of 900 becomes 700.
        const int32_t D = std::max(documentSize, 1);
        const int32_t page = std::max(1, std::min(D, viewSize));
        const int32_t line = std::max(1, std::min(D, lineStep));
        bar->SetState(D, page, line, std::max(0, std::min(bar->GetSliderPosition(), D - page)), false);
    };
    if (VerticalScrollBarShown)
        setState(VerticalScrollBar, document.y, view.height, LineScrollAmount.y);
    if (HorizontalScrollBarShown)
        setState(HorizontalScrollBar, document.x, view.width, LineScrollAmount.x);
}

// ---- drawing ----

void KVFOxKVF_DocumentDisplayGlyph::DrawSelf(KVF_Canvas &canvas) {
    if (HasZeroExtent())
        return;
    DrawBorder(canvas, GetBorderRect());
    const KV_Rectangle<int32_t> display = GetDocumentDisplayRectInCanvasCoords();
    const KV_Point<int32_t> smallest = KVF_GetSizeMetric(KVF_SizeMetric_Space12);
    // Too small to show text. Returning here leaves a pending id or scroll amount for a later
    // drawing at a usable size.
    if (display.width < smallest.x || display.height < smallest.y) {
        canvas.Fill(InsideBorder(), KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
        return;
    }
    if (!InitialIdToDisplay.IsEmpty()) {
        // The id is copied and cleared before the jump, which queues another update; left in
        // place, it would pull the view back at each drawing. The jump runs without callbacks, so
        // a missing id beeps here and isn't reported to the owner.
        const KV_String id = InitialIdToDisplay;
        InitialIdToDisplay = KV_String();
        JumpToElementWithID(id, false, InitialIdPlacement);
    } else if (InitialScrollAmount.x > -9.8e29) {
        // The test above uses a limit slightly higher than NoScrollAmount, so it needs no exact
        // comparison of doubles. Like the id, the amount is cleared before use so that it applies
        // once.
        const KV_Point<double> amount = InitialScrollAmount;
        InitialScrollAmount = KV_Point<double>(NoScrollAmount, NoScrollAmount);
        SetScrollAmountInMillimeters(amount);
    }
    // The clipping keeps parts of the page outside the view from painting over the bars and the
    // border.
    canvas.PushClippingRegion();
    if (canvas.IntersectClippingRegion(display, KVF_Canvas::CoordSystem_Canvas)) {
        canvas.Fill(display, KVF_GetColorMetric(KVF_ColorMetric_WindowBackground));
        // The page canvas draws straight on the device context, so the glyph canvas's origin has
        // to be added to the rectangle.
        const KVF_Point origin = canvas.GetOrigin();
        KVPIC_DeviceContextCanvas page(
            canvas.GetDeviceContext(),
            KV_Rectangle<int32_t>(origin.x + display.x, origin.y + display.y, display.width, display.height),
            KVPIC_Canvas::Destination_Screen, KV_Point<double>(0, 0), true);
        page.Initialize();
        Renderer.Render(page, 0, GetRenderOffset());
    }
    // Stands outside the condition, so the push above is undone whether or not something was
    // drawn.
    canvas.PopClippingRegion();
    // With both bars shown, neither covers the bottom right corner, so it is filled here.
    if (VerticalScrollBarShown && HorizontalScrollBarShown) {
        const KV_Rectangle<int32_t> inside = InsideBorder();
        const int32_t w = VerticalScrollBar->Cust_GetWidth(), h = HorizontalScrollBar->Cust_GetWidth();
        canvas.Fill(KV_Rectangle<int32_t>(inside.x + inside.width - w, inside.y + inside.height - h, w, h),
                    KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    }
}

// ---- links and jumps ----

KV_String KVFOxKVF_DocumentDisplayGlyph::FindLinkTargetAtPoint(KV_Point<int32_t> clientPoint) const {
    // Before the first pagination there is no page to ask. An empty string means that there is no
    // link, and the mouse handlers rely on that.
    if (Renderer.GetNumPages() < 1)
        return KV_String();
    return Renderer.GetLinkTargetAtPoint(ClientToPage(clientPoint), 0);
}

bool KVFOxKVF_DocumentDisplayGlyph::IsLinkTargetAtPoint(KV_Point<int32_t> clientPoint) const {
    return !FindLinkTargetAtPoint(clientPoint).IsEmpty();
}

// Offers the target to its handlers in a fixed order: the installed functor, which claims it by
// returning true, then a jump within the document, then the internal schemes, and at last the
// target as an ordinary URI.
void KVFOxKVF_DocumentDisplayGlyph::FollowLink(const KV_String &target) {
    if (target.IsEmpty())
        return;
    if (!FollowLinkFunctor.IsEmpty() && FollowLinkFunctor(target))
        return;
    if (target[0] == '#') {
        // Drops the leading "#", so "#intro" searches for "intro".
        JumpToElementWithID(target.Right(target.GetLength() - 1), true, PlaceAtTop);
        return;
    }
    // A scheme is the text before the first colon, when that colon is neither first nor last.
    const int32_t colon = target.FindIndexOfFirstOccurrence(':');
    if (colon != KV_NoMatch && colon > 0 && colon < target.GetLength() - 1) {
        // For "help:topic" the colon is at 4, so the scheme is "help" and the rest has 10 - 4 - 1
        // = 5 characters, "topic".
        const KV_String scheme = target.Left(colon);
        const KV_String rest = target.Right(target.GetLength() - colon - 1);
        // A scheme the handler doesn't take falls through to the general URI below.
        if (KVFOxKVF_InternalURIHandler_HandleIfPossible(
                scheme, rest, GetInputDocument().GetExternalContext().GetReferenceURI(), this))
            return;
    }
    KV_AbsoluteURI(target, 0).Goto();
}

void KVFOxKVF_DocumentDisplayGlyph::JumpToElementWithID(const KV_String &id, bool invokeCallbacks,
                                                        JumpElementVerticalPlacementType placement) {
    // With an id jump callback installed, the owner takes over the whole jump and no search is
    // made here. The browser uses this to switch sections.
    if (invokeCallbacks && !IdJumpFunctor.IsEmpty()) {
        IdJumpFunctor(id);
        return;
    }
    KVFO_ContentAreaSearchResults found;
    Renderer.SearchForContentAreaById(id, found);
    if (!found.Found) {
        // The owner hears of the failure if callbacks are wanted and one is set; otherwise a beep
        // is the answer.
        if (invokeCallbacks && !FailedIdJumpFunctor.IsEmpty())
            FailedIdJumpFunctor(id);
        else
            KV_Beep();
        return;
    }
    // Called before the view moves, so that the owner can still record the position being left.
    if (invokeCallbacks && !InternalJumpPendingFunctor.IsEmpty())
        InternalJumpPendingFunctor();
    const KVFO_Rect &area = found.BoundingRectangle;
    // The page's y grows upward, so this is the element's top edge.
    double y = area.y + area.height;
    // At the top, 1 mm is left free above the element. Otherwise half the spare height goes above
    // it: an element 20 mm high with its top at 170, in a view of 100 mm, puts the view's top at
    // 170 + 40 = 210 and so centres it.
    if (placement == PlaceAtTop)
        y += 1.0;
    else
        y += (BoundingBox.height * GetPixelToMillimeterScalingFactor().y - area.height) / 2.0;
    // The horizontal amount is handed back as it was, so the jump is vertical.
    SetScrollAmountInMillimeters(KV_Point<double>(GetScrollAmountInMillimeters().x, y));
}

void KVFOxKVF_DocumentDisplayGlyph::SearchForContentAreaById(const KV_String &id,
                                                             KVFO_ContentAreaSearchResults &results) const {
    Renderer.SearchForContentAreaById(id, results);
}

void KVFOxKVF_DocumentDisplayGlyph::GenerateFailedJumpAlert() {
    KV_Beep();
}

// ---- requests ----

void KVFOxKVF_DocumentDisplayGlyph::HandlePrintRequest(bool displayPrintDialogBox) {
    KVFO_PrintDocumentOptions options;
    options.DisplayPrintDialogBox = displayPrintDialogBox;
    KVFO_PrintDocument(GetInputDocument(), options);
}

void KVFOxKVF_DocumentDisplayGlyph::HandlePrintPreviewRequest() {
    KVFOxKVF_PrintPreviewDocument(GetInputDocument(), 0);
}

void KVFOxKVF_DocumentDisplayGlyph::HandleExportDocumentRequest() {
    KVF_FileNameQueryDialogBox query;
    query.SetQueryMode(KVF_FileNameQueryDialogBox::QueryMode_Save);
    // The tag's address identifies the filter when the dialog returns.
    query.AddFilter("HTML", "htm,html", &HTMLFilterTag, false);
    query.AddFilter("Text", "txt", &TextFilterTag, false);
    query.SetTitle("Export report");
    query.SetDefaultExtension("htm");
    query.SetVerifyOnOverwrite(true);
    query.SetInhibitAllFilesFilter(true);
    query.SetOptionsFolderName("KVFOxKVF_DocumentDisplayGlyph_ExportDocument");
    const KVFO_Document &document = GetInputDocument();
    const KV_String name = document.GetName();
    // The document's name becomes the proposed file name once characters unfit for file names are
    // removed; a document without a name is proposed as "Report".
    KV_FileName proposed(name.IsEmpty() ? KV_String("Report") : KV_FileUtils::StripNonfileChars(name));
    // Removes an extension that is part of the name, so "notes.txt" is proposed as "notes" and the
    // ending is left to the dialog.
    proposed.SetExtension("", KV_FileName::ReplaceExisting);
    query.SetFileName(proposed);
    try {
        query.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        return;
    }
    // A filter other than the text one exports as HTML.
    if (query.GetSelectedFilter() == &TextFilterTag)
        KVFO_ExportDocumentToText(document, query.GetFileName());
    else
        KVFO_ExportDocumentToHTML(document, query.GetFileName(), KVFO_ExportDocumentToHTML_Options());
}

// ---- messages ----

void KVFOxKVF_DocumentDisplayGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleCommand(message, secondTry);
    if (!secondTry || message.IsHandled())
        return;
    if (auto *print = dynamic_cast<KVF_PrintCommandMessage *>(&message))
        HandlePrintRequest(print->GetDisplayPrintDialogBox());
    else if (dynamic_cast<KVF_PrintPreviewCommandMessage *>(&message))
        HandlePrintPreviewRequest();
    else if (dynamic_cast<KVF_PageSetupCommandMessage *>(&message))
        KV_PrinterManager::RunPageSetupDialogBox();
    else if (dynamic_cast<KVFOxKVF_ExportDocumentCommandMessage *>(&message))
        HandleExportDocumentRequest();
    else
        return;
    message.SetHandled();
}

void KVFOxKVF_DocumentDisplayGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleUpdate(message, secondTry);
    if (!secondTry || message.IsHandled())
        return;
    KVF_StandardCommandUpdateMessage *update = nullptr;
    // The four types are tested one by one, which makes the static_cast to their common base
    // valid. Update messages of other types stay unhandled.
    if (dynamic_cast<KVF_PrintCommandUpdateMessage *>(&message) ||
        dynamic_cast<KVF_PrintPreviewCommandUpdateMessage *>(&message) ||
        dynamic_cast<KVF_PageSetupCommandUpdateMessage *>(&message) ||
        dynamic_cast<KVFOxKVF_ExportDocumentCommandUpdateMessage *>(&message))
        update = static_cast<KVF_StandardCommandUpdateMessage *>(&message);
    if (!update)
        return;
    // These commands are enabled whatever document is shown.
    update->Enabled = true;
    message.SetHandled();
}

void KVFOxKVF_DocumentDisplayGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleNotification(message, secondTry);
    auto *change = dynamic_cast<KVF_ScrollBarChangeNotificationMessage *>(&message);
    // Changes of other scroll bars are left for their own owners.
    if (!change ||
        (change->GetScrollBar() != VerticalScrollBar && change->GetScrollBar() != HorizontalScrollBar))
        return;
    // The scroll methods move a bar without queuing an update themselves; the bar's change message
    // leads here, and this redraws the page.
    QueueVisualStateUpdate();
    message.SetHandled();
}

void KVFOxKVF_DocumentDisplayGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseLeftDown(message, secondTry);
    // A press on a link is the link's: nothing else acts on it.
    if (secondTry && !message.IsHandled() && IsLinkTargetAtPoint(message.Location))
        message.SetHandled();
}

void KVFOxKVF_DocumentDisplayGlyph::HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseLeftUp(message, secondTry);
    if (!secondTry || message.IsHandled())
        return;
    // The link is looked up where the button is released, with the scroll position of that moment.
    const KV_String target = FindLinkTargetAtPoint(message.Location);
    if (target.IsEmpty())
        return;
    // Marked before the link is followed, because following it can call the owner back and replace
    // the document.
    message.SetHandled();
    FollowLink(target);
}

void KVFOxKVF_DocumentDisplayGlyph::HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) {
    // Away from links the message stays unhandled, so the cursor is left to others.
    if (!secondTry || !IsLinkTargetAtPoint(message.Location))
        return;
    KVR_Cursor::SetCursor(KVF_GetCursorMetric(KVF_CursorMetric_PointingHand));
    message.SetHandled();
}

void KVFOxKVF_DocumentDisplayGlyph::HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message,
                                                          bool secondTry) {
    KVF_ControlGlyph::HandleMouseMiddleDown(message, secondTry);
    // With no bar shown there is nothing to scroll, and the press is left to others.
    if (!secondTry || message.IsHandled() || (!VerticalScrollBarShown && !HorizontalScrollBarShown))
        return;
    // Limits the drag to the directions that have a bar.
    const KVF_MouseWheel_WheelScrollDirectionType direction =
        VerticalScrollBarShown && HorizontalScrollBarShown ? WheelScrollDirection_Both
        : VerticalScrollBarShown                           ? WheelScrollDirection_Vertical
                                                           : WheelScrollDirection_Horizontal;
    message.SetHandled();
    KVF_MouseWheel_BeginWheelScrollDragOperation(
        this, KV_Functor<void, KV_Point<double>>(this, &KVFOxKVF_DocumentDisplayGlyph::DragScroll), direction,
        WheelScrollResolution_Continuous, 0.1, 99999.0);
}

void KVFOxKVF_DocumentDisplayGlyph::DragScroll(KV_Point<double> lines) {
    // The drag reports lines, and LineScrollAmount gives the pixels in a line. With 64 pixels a
    // line, half a line moves 32 pixels, while 0.005 lines round to 0 and move nothing.
    const int32_t dx = RoundHalfUp(lines.x * LineScrollAmount.x);
    const int32_t dy = RoundHalfUp(lines.y * LineScrollAmount.y);
    if (dy != 0 && VerticalScrollBarShown)
        VerticalScrollBar->SetSliderPosition_Safe(VerticalScrollBar->GetSliderPosition() + dy, true);
    if (dx != 0 && HorizontalScrollBarShown)
        HorizontalScrollBar->SetSliderPosition_Safe(HorizontalScrollBar->GetSliderPosition() + dx, true);
}

void KVFOxKVF_DocumentDisplayGlyph::HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseWheel(message, secondTry);
    if (secondTry || message.IsHandled() || Disabled)
        return;
    // Limits a turn of the wheel to one line step less than the document holds. A document of 1000
    // pixels with steps of 64 gives 15 - 1 = 14. One shorter than a step gives -1, which the next
    // line raises to 1.
    const int32_t steps = GetDocumentSizeInPixels().y / std::max(LineScrollAmount.y, 1) - 1;
    const int32_t lines = std::max(1, std::min(steps, message.NumLines));
    if (message.Down)
        ScrollLineDown(lines);
    else
        ScrollLineUp(lines);
    // Handled even when the document fits and nothing moves, so the wheel doesn't go on to scroll
    // something else.
    message.SetHandled();
}

// Returns true when the key is used up, even if no bar is shown and nothing moves. The first
// switch takes the movement keys, where Control mostly means a larger step; the second takes
// letters pressed with Control.
bool KVFOxKVF_DocumentDisplayGlyph::PerformKey(const KVF_DownKeyMessage &m) {
    // Combinations with Alt are left to others.
    if (m.Alt)
        return false;
    switch (m.Key) {
    case Key_PageUp:
        m.Control ? ScrollToTop() : ScrollPageUp();
        return true;
    case Key_PageDown:
        m.Control ? ScrollToBottom() : ScrollPageDown();
        return true;
    case Key_Home:
        ScrollToTop();
        ScrollToHorizontalBegin();
        return true;
    case Key_End:
        ScrollToBottom();
        // End goes to the left edge as well, like Home, so that the beginnings of the last lines
        // are in view.
        ScrollToHorizontalBegin();
        return true;
    case Key_Left:
        m.Control ? ScrollPageLeft() : ScrollLineLeft();
        return true;
    case Key_Right:
        m.Control ? ScrollPageRight() : ScrollLineRight();
        return true;
    case Key_Up:
        m.Control ? ScrollPageUp() : ScrollLineUp(1);
        return true;
    case Key_Down:
        m.Control ? ScrollPageDown() : ScrollLineDown(1);
        return true;
    default:
        break;
    }
    // A plain letter is not a command here and stays unhandled.
    if (!m.Control)
        return false;
    switch (m.Key) {
    case 'H':
    case 'h':
        // Ctrl-Shift-H has no meaning here and is passed on, as is Ctrl-Shift-W below.
        if (m.Shift)
            return false;
        HandleExportDocumentRequest();
        return true;
    case 'P':
    case 'p':
        // Shift turns the print key into page setup, matching the tooltips on the browser's
        // toolbar.
        if (m.Shift)
            KV_PrinterManager::RunPageSetupDialogBox();
        else
            HandlePrintRequest(true);
        return true;
    case 'W':
    case 'w':
        if (m.Shift)
            return false;
        HandlePrintPreviewRequest();
        return true;
    default:
        return false;
    }
}

void KVFOxKVF_DocumentDisplayGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleKey(message, secondTry);
    // The keys act on the second try, so a glyph that used the key before has precedence.
    if (!secondTry || message.IsHandled())
        return;
    if (PerformKey(message))
        message.SetHandled();
}
