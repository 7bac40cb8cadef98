/*
 * Draws a form as a page of sample paper that can be zoomed, clicked and printed. The container
 * passes its size to the view, which derives its desired size from that and the zoom, and the
 * scroller handles the excess. The view's setters store a value and request a repaint; the page
 * rectangle and the paginated document are caches, checked when drawing, a click or printing needs
 * them. Toolbar messages come back to the outer glyph through HandleCommand and HandleUpdate. The
 * sample paper is one value for the process, loaded and saved by the initialization service.
 */
#include "KVFORMxKVF_FormSampleInspectionGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVFO_DocumentStream.h"
#include "KVFO_PrintDocument.h"
#include "KVF_Canvas.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_ScrollingContainerGlyph.h"
#include "KVF_StandardCommands.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_ToolbarGlyph.h"
#include "KVPAPERxKVF_PaperInputGlyph.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KV_AccumulatingIterator.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const SourceFile = "KVFORMxKVF_FormSampleInspectionGlyph";

// The messages carry no data of their own. HandleCommand and HandleUpdate tell them apart by
// dynamic_cast, so each command needs its own pair of types.
class ZoomInCommandMessage : public KVF_StandardCommandMessage {};
class ZoomInCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class ZoomOutCommandMessage : public KVF_StandardCommandMessage {};
class ZoomOutCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class ChangePaperSizeCommandMessage : public KVF_StandardCommandMessage {};
class ChangePaperSizeCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};
class PrintSampleCommandMessage : public KVF_StandardCommandMessage {};
class PrintSampleCommandUpdateMessage : public KVF_StandardCommandUpdateMessage {};

// ---- the sample paper of the process ----

const char *const ConfigurationTopic = "KVFORMxKVF_FormSampleInspectionGlyph";
const char *const TargetPaperSizeKey = "TargetPaperSize";

// A static inside the function is constructed on first use, so the paper exists whenever a
// callback or a view asks for it, whatever the order of static initialization.
KVPAPER_Paper &TargetPaperSize() {
    static KVPAPER_Paper paper;
    return paper;
}

void LoadConfigurationOptions() {
    TargetPaperSize() = KVPAPER_GetPaper(KV_AppConfigRegistry_GetNamedTopicConfigFolder(ConfigurationTopic),
                                         TargetPaperSizeKey, TargetPaperSize());
}

void SaveConfigurationOptions() {
    KVPAPER_SetPaper(KV_AppConfigRegistry_GetNamedTopicConfigFolder(ConfigurationTopic), TargetPaperSizeKey,
                     TargetPaperSize());
}

// The paper is written back only at the deinitialize stage; until then a change made in the dialog
// lives in memory. Other stages are ignored.
void InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializePackage)
        LoadConfigurationOptions();
    else if (stage == KV_InitializationService::Stage_DeinitializePackage)
        SaveConfigurationOptions();
}

// The comma expression turns the registration into the initializer of a constant, so it runs
// during static initialization without anyone calling it.
const bool Registered = (KV_InitializationService::Register(&InitializationServiceCallback), true);

// ---- geometry ----

// Frame width, shadow offset, highlight width, sheet margin and the smallest useful size.
KVF_Point FrameWidth() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space1);
}
KVF_Point ShadowOffset() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space3);
}
KVF_Point HighlightWidth() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space6);
}
KVF_Point SheetMargin() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space8);
}
KVF_Point SmallestUsefulSize() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space32);
}

// Width over height, so upright paper gives a value below 1.
double AspectRatio(const KVPAPER_Paper &paper) {
    return paper.GetPaperLayoutWidth() / paper.GetPaperLayoutHeight();
}

// Rounds to the nearest integer, halves going down.
int32_t RoundHalfDown(double x) {
    // 1.5 gives ceil(1.0) = 1, while 1.6 gives ceil(1.1) = 2.
    return static_cast<int32_t>(std::ceil(x - 0.5));
}

// Shrinks one side of the page so that it has the paper's proportions.
void FitToAspect(int32_t &w, int32_t &h, double aspect) {
    // The cast prevents an integer division. A page of 400 by 300 at aspect 0.75 has the ratio
    // 1.33 and is too wide, so w becomes 225 and h stays. One side is kept and the other reduced,
    // so the result fits the room given. Both callers pass sides of at least 1, which keeps h from
    // being zero.
    if (static_cast<double>(w) / h > aspect)
        w = RoundHalfDown(h * aspect);
    else
        h = RoundHalfDown(w / aspect);
}

void WriteSampleDocument(KVFO_DocumentStream &stream, const KVFORM_Form &form,
                         KVFORMxKVF_FormEditConfiguration &configuration) {
    stream << "<kvfo_document><kvfo_section><kvfo_blockstream>";
    form.GenerateTable(stream, configuration.SampleContentCompiler);
    stream << "</kvfo_blockstream></kvfo_section></kvfo_document>";
}

// Whether two trees carry the same ids cell by cell. Forms compare by a checksum that leaves the
// ids out, so a sample whose cells got new ids must be rebuilt for clicks and the highlight to
// name the current cells.
bool SameIds(const KV_HierarchyElement *a, const KV_HierarchyElement *b) {
    // Both arguments must be non-null and point to form elements, as the casts are unchecked.
    if (!(static_cast<const KVFORM_FormElement *>(a)->Id == static_cast<const KVFORM_FormElement *>(b)->Id))
        return false;
    const KV_HierarchyElement *x = a->GetFirstChild(), *y = b->GetFirstChild();
    for (; x && y; x = x->GetNextSibling(), y = y->GetNextSibling())
        if (!SameIds(x, y))
            return false;
    // The loop stops at the end of the shorter list of children; a node left over on either side
    // means the trees differ in shape.
    return !x && !y;
}

// Feeds the view the room its container was given.
class ViewContainerGlyph : public KVF_ColumnGlyph {
public:
    // The view is not a direct child: the scroller sits between the two, so the container keeps
    // its own pointer in order to reach it.
    explicit ViewContainerGlyph(KVFORMxKVF_FormSampleInspectionViewGlyph *view)
        : KVF_ColumnGlyph(ColumnJustify_Left), View(view) {}
    void UpdateMyDesiredSize() override {
        // Asks for next to nothing and accepts any size, so a zoomed view makes the scroller
        // scroll and does not push the container larger.
        DesiredSize.SetHorizontal(KVF_UnlimitedSize, 1, KVF_UnlimitedSize);
        DesiredSize.SetVertical(KVF_UnlimitedSize, 1, KVF_UnlimitedSize);
    }
    void AcceptLayout() override {
        // Must come before the base class lays out the children, because the view's desired size
        // depends on the base size set here.
        View->SetBaseSize(KV_Point<int32_t>(BoundingBox.width, BoundingBox.height));
        KVF_ColumnGlyph::AcceptLayout();
    }

private:
    KVFORMxKVF_FormSampleInspectionViewGlyph *View;
};

} // namespace

// ---- the view ----

KVFORMxKVF_FormSampleInspectionViewGlyph::KVFORMxKVF_FormSampleInspectionViewGlyph(
    KVFORMxKVF_FormEditConfiguration &configuration)
    : Form(KV_String("X")), Configuration(configuration), BaseSize(100, 100), Paper(TargetPaperSize()),
      LayoutBorderRect(-99999, -99999, 0, 0), RendererForm(KV_String("X")) {}

KVFORMxKVF_FormSampleInspectionViewGlyph::~KVFORMxKVF_FormSampleInspectionViewGlyph() = default;

// Nothing is rendered here. The next draw, click or print compares the form with the rendered one,
// so several changes in a row cost one rebuild.
void KVFORMxKVF_FormSampleInspectionViewGlyph::SetTheForm(const KVFORM_Form &form) {
    Form = form;
    InvalidateBoundingBoxRect();
}

// The highlight is drawn over the finished page and is no part of the renderer's state, so
// changing it needs a repaint but no new pagination. An empty id means no highlight.
void KVFORMxKVF_FormSampleInspectionViewGlyph::SetHighlightedElementId(const KV_String &id) {
    HighlightedElementId = id;
    InvalidateBoundingBoxRect();
}

void KVFORMxKVF_FormSampleInspectionViewGlyph::SetBaseSize(KV_Point<int32_t> size) {
    const KVF_Point smallest = SmallestUsefulSize();
    BaseSize = KV_Point<int32_t>(std::max(smallest.x, size.x), std::max(smallest.y, size.y));
    Resize();
    InvalidateBoundingBoxRect();
}

void KVFORMxKVF_FormSampleInspectionViewGlyph::SetZoomFactor(double zoomFactor) {
    // A factor of zero or less would collapse the page computed from it in UpdateMyDesiredSize.
    KV_AssertText(zoomFactor > 0, "aZoomFactor > 0", SourceFile);
    ZoomFactor = zoomFactor;
    Resize();
    InvalidateBoundingBoxRect();
}

void KVFORMxKVF_FormSampleInspectionViewGlyph::SetPaper(const KVPAPER_Paper &paper) {
    Paper = paper;
    InvalidateBoundingBoxRect();
}

void KVFORMxKVF_FormSampleInspectionViewGlyph::UpdateMyDesiredSize() {
    const KVF_Point F = FrameWidth(), S = ShadowOffset(), M = SheetMargin();
    // The shadow lies on one side only and counts once, while frame and margin lie on both sides
    // and count twice. UpdateLayout subtracts the same amounts, and the two must stay in
    // agreement.
    const int32_t ax = S.x + 2 * F.x + 2 * M.x, ay = S.y + 2 * F.y + 2 * M.y;
    int32_t w = std::max(1, static_cast<int32_t>(BaseSize.x * ZoomFactor) - ax);
    int32_t h = std::max(1, static_cast<int32_t>(BaseSize.y * ZoomFactor) - ay);
    FitToAspect(w, h, AspectRatio(Paper));
    // Suppose the surroundings take 25 pixels, the base size is 400 by 300 and the paper is
    // square. At zoom 2 the page room is 775 by 575, the page 575 by 575 and the view 600 by 600,
    // which scrolls. At zoom 1 the page is 275 by 275, and the maximum keeps the view at 400 by
    // 300, so it still fills its container.
    const int32_t width = std::max(BaseSize.x, w + ax), height = std::max(BaseSize.y, h + ay);
    DesiredSize.SetHorizontal(width, width, width);
    DesiredSize.SetVertical(height, height, height);
}

void KVFORMxKVF_FormSampleInspectionViewGlyph::InsureLayoutUpToDate() const {
    // The constructor sets the remembered rectangle to -99999 with no size, which no real layout
    // matches, so the first call computes the layout.
    if (GetBorderRect() != LayoutBorderRect || Paper != LayoutPaper)
        UpdateLayout();
}

void KVFORMxKVF_FormSampleInspectionViewGlyph::UpdateLayout() const {
    // Records what the layout was computed for; InsureLayoutUpToDate compares against these two
    // values.
    LayoutBorderRect = GetBorderRect();
    LayoutPaper = Paper;
    const KVF_Point F = FrameWidth(), S = ShadowOffset(), M = SheetMargin();
    SheetArea = LayoutBorderRect;
    SheetArea.Inset(M);
    int32_t w = std::max(1, SheetArea.width - 2 * F.x - S.x);
    int32_t h = std::max(1, SheetArea.height - 2 * F.y - S.y);
    FitToAspect(w, h, AspectRatio(Paper));
    const int32_t frameWidth = w + 2 * F.x + S.x, frameHeight = h + 2 * F.y + S.y;
    // Centres the page together with its frame and shadow. A sheet area 400 wide and a frame 301
    // wide leave 99, of which 49 go to the left and 50 to the right.
    FrameRect = KVF_Rectangle(SheetArea.x + (SheetArea.width - frameWidth) / 2,
                              SheetArea.y + (SheetArea.height - frameHeight) / 2, frameWidth, frameHeight);
    PageRect = KVF_Rectangle(FrameRect.x + F.x, FrameRect.y + F.y, w, h);
}

KVF_Rectangle KVFORMxKVF_FormSampleInspectionViewGlyph::GetPageRect() const {
    InsureLayoutUpToDate();
    return PageRect;
}

void KVFORMxKVF_FormSampleInspectionViewGlyph::InsureDocumentRendererUpToDate() const {
    InsureLayoutUpToDate();
    // The null test comes first and covers the very first use. A moved or resized page also counts
    // as out of date, because pagination runs on a canvas built from the page rectangle.
    if (!Renderer || Form != RendererForm || !SameIds(Form.GetRootElement(), RendererForm.GetRootElement()) ||
        Paper != RendererPaper || PageRect != RendererPageRect)
        UpdateDocumentRenderer();
}

void KVFORMxKVF_FormSampleInspectionViewGlyph::UpdateDocumentRenderer() const {
    InsureLayoutUpToDate();
    RendererForm = Form;
    RendererPaper = Paper;
    RendererPageRect = PageRect;
    // The old renderer goes before the new document is written. If writing raises an error, the
    // pointer stays null and the next check builds again, even though the form, paper and
    // rectangle above are already recorded.
    Renderer.reset();
    KVFO_DocumentStream stream;
    WriteSampleDocument(stream, Form, Configuration);
    Renderer = std::make_unique<KVFO_DocumentRenderer>(stream.GetDocument());
    // The margins have to be in place before Repaginate, which divides the content into pages.
    Renderer->SetDocumentMargins(Paper.GetLeftMargin(), Paper.GetRightMargin(), Paper.GetTopMargin(),
                                 Paper.GetBottomMargin());
    const KV_Point<double> extent(Paper.GetPaperLayoutWidth(), Paper.GetPaperLayoutHeight());
    // Measuring uses a metric device context and not the one being painted on, so a click or a
    // print request can bring the document up to date outside a paint.
    KVR_DeviceContext metric = KVF_GetMetricDC();
    KVPIC_DeviceContextCanvas canvas(metric.GetDC(), PageRect, KVPIC_Canvas::Destination_Printer, extent,
                                     true);
    canvas.Initialize();
    Renderer->Repaginate(canvas, extent.x, extent.y);
}

// The reference holds until the next rebuild, which destroys the renderer it refers to.
const KVFO_DocumentRenderer &KVFORMxKVF_FormSampleInspectionViewGlyph::GetDocumentRenderer() const {
    InsureDocumentRendererUpToDate();
    return *Renderer;
}

void KVFORMxKVF_FormSampleInspectionViewGlyph::DrawSelf(KVF_Canvas &canvas) {
    InsureDocumentRendererUpToDate();
    const KVF_Point F = FrameWidth(), S = ShadowOffset();
    KVF_Rectangle frame = PageRect;
    frame.Outset(F);
    canvas.PushClippingRegion();
    // The page area is kept out of the fills, so that background and frame touch only its
    // surroundings. The fills go from back to front: the black rectangle overwrites the
    // background, and the shadow strips then lie outside the frame.
    canvas.ExcludeClippingRegion(PageRect, KVF_Canvas::CoordSystem_Canvas);
    canvas.UseClippingRegion();
    canvas.Fill(GetBorderRect(), KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    canvas.Fill(frame, KVR_Black);
    const KVR_Color shadow = KVF_GetColorMetric(KVF_ColorMetric_3DShadow);
    canvas.Fill(KVF_Rectangle(frame.x + frame.width, frame.y + S.y, S.x, frame.height - S.y), shadow);
    canvas.Fill(KVF_Rectangle(frame.x + S.x, frame.y + frame.height, frame.width, S.y), shadow);
    canvas.PopClippingRegion();
    canvas.UseClippingRegion();

    // Fitting can round a side to nothing: a room of 1 by 1 at aspect 0.3 gives a width of
    // ceil(-0.2) = 0.
    if (PageRect.width <= 0 || PageRect.height <= 0)
        return;
    // The page canvas is built directly on the device context, so the origin of the glyph canvas
    // has to be added by hand.
    const KVF_Point origin = canvas.GetOrigin();
    KVPIC_DeviceContextCanvas page(
        canvas.GetDeviceContext(),
        KV_Rectangle<int32_t>(origin.x + PageRect.x, origin.y + PageRect.y, PageRect.width, PageRect.height),
        KVPIC_Canvas::Destination_Screen,
        KV_Point<double>(Paper.GetPaperLayoutWidth(), Paper.GetPaperLayoutHeight()), true);
    page.Initialize();
    Renderer->Render(page, 0, KV_Point<double>(0, 0));

    if (HighlightedElementId.IsEmpty())
        return;
    KVFO_ContentAreaSearchResults found;
    Renderer->SearchForContentAreaById(HighlightedElementId, found);
    // An id that is not found in the rendered document simply shows no highlight.
    if (!found.Found)
        return;
    const KVCG_Line outline(found.BoundingRectangle);
    // The outline is drawn twice, a wide black line and then a narrower yellow one on top. For a
    // highlight width of 6 the lines are 6.1 and 4.07 wide, which leaves a black edge of about 1
    // on either side, visible on light and dark cells alike.
    const double width = HighlightWidth().x + 0.1;
    page.SetToDefaultGraphicsState();
    page.DeviceSetLineWidth(width);
    page.SetDrawingColor(KVR_Black);
    page.Draw(outline);
    page.DeviceSetLineWidth(0.667 * width);
    page.SetDrawingColor(KVR_Color(255, 255, 0));
    page.Draw(outline);
}

// Gives one id for each content area under the point that carries ids, in the order the renderer
// reports the areas. A point that hits nothing yields an empty iterator, not an error.
KV_ReadOnlyIterator<KV_String>
KVFORMxKVF_FormSampleInspectionViewGlyph::FindIdAtPoint(KVF_Point point) const {
    InsureDocumentRendererUpToDate();
    auto *ids = new KV_AccumulatingIteratorReference<KV_String>();
    KV_ReadOnlyIterator<KV_String> result(ids);
    // Mouse locations are in client coordinates, so the page rectangle is converted to them before
    // the two are compared.
    const KVF_Rectangle P = GlyphToClient(PageRect);
    if (P.width <= 0 || P.height <= 0)
        return result;
    // Scales pixels to paper units and turns the vertical axis round, since paper coordinates grow
    // upwards from the bottom edge. With a page of 200 by 300 pixels at (100, 50) and paper of 100
    // by 150, a click at (150, 100) gives x = 50 * 0.5 = 25 and y = 250 * 0.5 = 125.
    const KV_Point<double> onPaper((point.x - P.x) * (Paper.GetPaperLayoutWidth() / P.width),
                                   (P.y + P.height - point.y) * (Paper.GetPaperLayoutHeight() / P.height));
    for (auto areas = Renderer->GetContentAreasAtPoint(onPaper, 0); areas.IsValid(); areas.Increment()) {
        const KV_String &text = areas.Value()->GetIds();
        if (text.IsEmpty())
            continue;
        // The text ends with the innermost id between braces.
        const KV_String withoutBrace = text.Left(text.GetLength() - 1);
        // For the text {a}{b} the shortened string is {a}{b with length 5 and its last brace at
        // index 3, so the final 5 - 3 - 1 = 1 character, b, is taken.
        const int32_t brace = withoutBrace.FindIndexOfLastOccurrence('{');
        if (brace == KV_NoMatch) {
            KV_AssertFailed("IndexOfLastBrace != KV_NoMatch", SourceFile);
            continue;
        }
        ids->GetVector().Append(withoutBrace.Right(withoutBrace.GetLength() - brace - 1));
    }
    return result;
}

void KVFORMxKVF_FormSampleInspectionViewGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message,
                                                                   bool secondTry) {
    // Acts on the second pass only; the first is left for others to handle.
    if (!secondTry)
        return;
    if (!LeftClick.IsEmpty())
        LeftClick(FindIdAtPoint(message.Location));
    // The click counts as handled even when no callback is set or no cell was hit.
    message.SetHandled();
}

// Follows the same rules as the single click, with a callback of its own.
void KVFORMxKVF_FormSampleInspectionViewGlyph::HandleMouseLeftDoubleClick(
    KVF_LeftDoubleClickMouseMessage &message, bool secondTry) {
    if (!secondTry)
        return;
    if (!LeftDoubleClick.IsEmpty())
        LeftDoubleClick(FindIdAtPoint(message.Location));
    message.SetHandled();
}

void KVFORMxKVF_FormSampleInspectionViewGlyph::PrintSample() {
    // The renderer is created on demand and may still be null or hold an earlier form, so it is
    // brought up to date before its document is printed.
    InsureDocumentRendererUpToDate();
    KVFO_PrintDocument(Renderer->GetInputDocument(), KVFO_PrintDocumentOptions());
}

// ---- the inspection glyph ----

KVFORMxKVF_FormSampleInspectionGlyph::KVFORMxKVF_FormSampleInspectionGlyph(
    KVFORMxKVF_FormEditConfiguration &configuration, bool withToolbar)
    : KVF_ColumnGlyph(ColumnJustify_Center),
      View(new KVFORMxKVF_FormSampleInspectionViewGlyph(configuration)), Configuration(configuration) {
    // The nesting is container, scroller, view. The container learns the visible room and tells
    // the view, and the scroll bars appear once the view asks for more than that.
    Scroller = new KVF_ScrollingContainerGlyph(View, KVF_Point(0, 0), ScrollBarVisibility_AsNeeded,
                                               ScrollBarVisibility_AsNeeded, KVF_Canvas::Border_None,
                                               KVF_Point(0, 0));
    auto *container = new ViewContainerGlyph(View);
    container->AddToBottom(Scroller);
    AddToBottom(container);
    if (!withToolbar)
        return;
    using T = KVF_ToolbarGlyph;
    auto *toolbar = new T(T::ButtonActive_InToolbarContext, KVF_Point(-1, -1));
    // Each button gets two messages: the first carries out the command, the second asks whether
    // the button is enabled.
    toolbar->AddBitmapButton("KVF_ZoomInToolbarButtonBitmap", new ZoomInCommandMessage,
                             new ZoomInCommandUpdateMessage, "Zoom In", KV_String(), T::ButtonActive_Default);
    toolbar->AddBitmapButton("KVF_ZoomOutToolbarButtonBitmap", new ZoomOutCommandMessage,
                             new ZoomOutCommandUpdateMessage, "Zoom Out", KV_String(),
                             T::ButtonActive_Default);
    toolbar->AddSpacer(1);
    toolbar->AddBitmapButton("KVPAPERxKVF_Paper_ToolbarButtonBitmap", new ChangePaperSizeCommandMessage,
                             new ChangePaperSizeCommandUpdateMessage, "Change Sample Paper Size", KV_String(),
                             T::ButtonActive_Default);
    toolbar->AddSpacer(1);
    toolbar->AddBitmapButton("KVF_PrintToolbarButtonBitmap", new PrintSampleCommandMessage,
                             new PrintSampleCommandUpdateMessage, "Print Sample " + configuration.ItemName,
                             KV_String(), T::ButtonActive_Default);
    AddToBottom(toolbar);
}

KVFORMxKVF_FormSampleInspectionGlyph::~KVFORMxKVF_FormSampleInspectionGlyph() = default;

const KVPAPER_Paper &KVFORMxKVF_FormSampleInspectionGlyph::GetTargetPaperSize() {
    return TargetPaperSize();
}

void KVFORMxKVF_FormSampleInspectionGlyph::UpdateMyDesiredSize() {
    const KVF_Point minimum = SmallestUsefulSize();
    DesiredSize.SetHorizontal(KVF_UnlimitedSize, minimum.x, KVF_UnlimitedSize);
    DesiredSize.SetVertical(KVF_UnlimitedSize, minimum.y, KVF_UnlimitedSize);
}

// Compares the rounded factor, so a fractional zoom is judged by its nearest whole number.
bool KVFORMxKVF_FormSampleInspectionGlyph::CanZoomIn() const {
    return RoundHalfDown(View->GetZoomFactor()) < MaximumZoomFactor;
}

bool KVFORMxKVF_FormSampleInspectionGlyph::CanZoomOut() const {
    return RoundHalfDown(View->GetZoomFactor()) > 1;
}

void KVFORMxKVF_FormSampleInspectionGlyph::ZoomIn() {
    if (CanZoomIn())
        View->SetZoomFactor(RoundHalfDown(2 * View->GetZoomFactor()));
}

void KVFORMxKVF_FormSampleInspectionGlyph::ZoomOut() {
    if (CanZoomOut())
        View->SetZoomFactor(RoundHalfDown(View->GetZoomFactor() / 2));
}

void KVFORMxKVF_FormSampleInspectionGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    // The base class goes first, and a message it has handled is left alone.
    KVF_ColumnGlyph::HandleCommand(message, secondTry);
    if (!secondTry || message.IsHandled())
        return;
    if (dynamic_cast<PrintSampleCommandMessage *>(&message))
        PrintSample();
    else if (dynamic_cast<ZoomInCommandMessage *>(&message))
        ZoomIn();
    else if (dynamic_cast<ZoomOutCommandMessage *>(&message))
        ZoomOut();
    else if (dynamic_cast<ChangePaperSizeCommandMessage *>(&message))
        ChangePaperSize();
    else
        return;
    // Unknown commands return above without this mark, so that another handler can still take
    // them.
    message.SetHandled();
}

void KVFORMxKVF_FormSampleInspectionGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    KVF_ColumnGlyph::HandleUpdate(message, secondTry);
    if (!secondTry || message.IsHandled())
        return;
    // The cast to the common base gives access to Enabled; the casts that follow only find out
    // which command is meant.
    auto *update = dynamic_cast<KVF_StandardCommandUpdateMessage *>(&message);
    if (!update)
        return;
    if (dynamic_cast<PrintSampleCommandUpdateMessage *>(update) ||
        dynamic_cast<ChangePaperSizeCommandUpdateMessage *>(update))
        update->Enabled = true;
    else if (dynamic_cast<ZoomInCommandUpdateMessage *>(update))
        update->Enabled = CanZoomIn();
    else if (dynamic_cast<ZoomOutCommandUpdateMessage *>(update))
        update->Enabled = CanZoomOut();
    else
        return;
    message.SetHandled();
}

void KVFORMxKVF_FormSampleInspectionGlyph::ChangePaperSize() {
    KVF_SimpleDialogBox dialog("Change Sample Paper Size", KVF_StandardDialogBox::ButtonsBelowRight, false);
    auto *input = new KVPAPERxKVF_PaperInputGlyph;
    input->SetValue(View->GetPaper());
    dialog.AddToClientArea(input, "Paper Size Used to Display Sample " + Configuration.ItemName + ":");
    try {
        dialog.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        // Cancelling changes neither the shared paper nor the view.
        return;
    }
    // Views created later start with this paper, while those that already exist keep their own.
    // Only the view of this glyph is switched at once.
    TargetPaperSize() = input->GetValue();
    View->SetPaper(TargetPaperSize());
}
