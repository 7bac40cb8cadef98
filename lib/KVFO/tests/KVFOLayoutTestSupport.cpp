/*
 * Runs layouts on a canvas over an in-memory image and reads the results back, either as pixels or
 * as lines and placed texts. A layout run ties together the canvas, a cache and a distribution
 * context; its helpers build options, words and paragraphs against that context. The pixel queries
 * convert millimetres to pixels with one fixed scale, while the line and text queries walk the
 * layout structures and need no drawing.
 */
#include "KVFOLayoutTestSupport.h"

#include "KVFO_RenderObject.h"
#include "KVIMGIO_ImageFile.h"
#include "KV_FileName.h"
#include "SondrelProgramText.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "w32_gdiplus.h"

namespace kvfo_layout_test {

// The size is rounded to whole pixels: 120 by 160 mm gives 1417.32 by 1889.76, hence 1417 by 1890.
ImageCanvas::ImageCanvas(double widthInMillimeters, double heightInMillimeters)
    : Backing(KVIMG_Size(int32_t(std::lround(widthInMillimeters * PixelsPerMillimeter)),
                         int32_t(std::lround(heightInMillimeters * PixelsPerMillimeter))),
              24) {
    Gdiplus::GdiplusStartupInput in;
    Gdiplus::GdiplusStartup(&GdiplusToken, &in, nullptr);
    Backing.SetToWhite();
    DC = CreateCompatibleDC(nullptr);
    // From here the device context draws straight into the image's own bitmap, which is how the
    // pixel queries see what was drawn.
    Old = SelectObject(DC, Backing.GetImageBitmapHandle());
    const KV_Rectangle<int32_t> device(0, 0, Backing.GetWidth(), Backing.GetHeight());
    // The extent is worked out again from the rounded pixel counts, so the scale stays exactly
    // PixelsPerMillimeter; 1417 pixels make about 119.97 mm, not 120.
    const KV_Point<double> extent(Backing.GetWidth() / PixelsPerMillimeter,
                                  Backing.GetHeight() / PixelsPerMillimeter);
    Drawing = std::make_unique<KVPIC_DeviceContextCanvas>(DC, device, KVPIC_Canvas::Destination_Printer,
                                                          extent, true);
    Drawing->Initialize();
}

ImageCanvas::~ImageCanvas() {
    // The canvas must go before its device context. The bitmap is deselected here in the body,
    // because the image that owns it is destroyed only afterwards, with the members.
    Drawing.reset();
    SelectObject(DC, Old);
    DeleteDC(DC);
    Gdiplus::GdiplusShutdown(GdiplusToken);
}

KVR_Color ImageCanvas::At(double x, double y) const {
    // Pixel n covers the range from n up to n + 1, so rounding down finds the pixel holding the
    // point: 10 mm is 118.11, pixel 118. Points outside the image read the nearest edge pixel.
    const int32_t px = int32_t(std::floor(x * PixelsPerMillimeter));
    const int32_t py = int32_t(std::floor(y * PixelsPerMillimeter));
    return Backing.GetPixelColor(std::clamp(px, 0, Backing.GetWidth() - 1),
                                 std::clamp(py, 0, Backing.GetHeight() - 1));
}

bool ImageCanvas::AnyInkIn(const KVFO_Rect &r, KVR_Color background) const {
    // Rounding outwards includes pixels the rectangle only partly covers: from 1 to 2 mm is 11.81
    // to 23.62, so columns 11 to 23 are read. The ranges are clipped to the image, and a rectangle
    // wholly outside leaves nothing to read and answers false.
    const int32_t x0 = std::max(0, int32_t(std::floor(r.x * PixelsPerMillimeter)));
    const int32_t x1 =
        std::min(Backing.GetWidth(), int32_t(std::ceil((r.x + r.width) * PixelsPerMillimeter)));
    const int32_t y0 = std::max(0, int32_t(std::floor(r.y * PixelsPerMillimeter)));
    const int32_t y1 =
        std::min(Backing.GetHeight(), int32_t(std::ceil((r.y + r.height) * PixelsPerMillimeter)));
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            if (Backing.GetPixelColor(x, y) != background)
                return true;
    return false;
}

KV_Rectangle<int32_t> ImageCanvas::InkBounds(KVR_Color background) const {
    // The bounds start inverted so the first differing pixel sets all four; x1 still at -1 means
    // none was found.
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
    for (int32_t y = 0; y < Backing.GetHeight(); ++y)
        for (int32_t x = 0; x < Backing.GetWidth(); ++x)
            if (Backing.GetPixelColor(x, y) != background) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // The maxima are inclusive, hence the + 1: a single pixel at (5, 7) gives (5, 7, 1, 1).
    return x1 < 0 ? KV_Rectangle<int32_t>() : KV_Rectangle<int32_t>(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void ImageCanvas::SavePNG(const std::string &path) const {
    KVIMGIO_SaveToFile_PNG(Backing, KV_FileName(sondrel_test::ProgramText(path).c_str()));
}

// The context is built from the surface and the cache, so both must stay declared before it in the
// class.
LayoutRun::LayoutRun(bool paginate, double canvasWidth, double canvasHeight)
    : Surface(canvasWidth, canvasHeight), Cache(new KVFO_Cache),
      Context(Surface.Canvas(), KVFO_ExternalContext(), Cache, paginate, "Test document", false,
              KVFO_Stylesheet()) {}

Options LayoutRun::MakeOptions(const std::function<void(Factory &)> &change) {
    Context.Factory.PushCurrentOptionsStack();
    if (change)
        change(Context.Factory);
    // The options are taken before the pop, so one element's changes do not carry over into the
    // next call.
    Options options = Context.Factory.GetFormattingOptions();
    Context.Factory.PopCurrentOptionsStack();
    return options;
}

KVFO_FlowObject_Text *LayoutRun::Word(const std::string &text, const Options &options) {
    return new KVFO_FlowObject_Text(Context, options, KV_String(text.c_str(), int32_t(text.size())));
}

KVFO_Block_Paragraph *LayoutRun::Paragraph(const std::string &words, const Options &options) {
    auto *paragraph = new KVFO_Block_Paragraph(Context, options);
    std::istringstream in(words);
    std::string word;
    // Extraction skips runs of blanks, so an empty text gives a paragraph without flow objects.
    while (in >> word) {
        if (word == "|") {
            // The break is set on the paragraph's current mark, so the "|" has to follow the word
            // it ends: "Aircraft | noise" breaks after "Aircraft".
            paragraph->GetMark()->SetWordBreakAfter(KVFO_FormattingOptions::WordBreakType::Always);
            continue;
        }
        paragraph->AddFlowObject(Word(word, options));
    }
    return paragraph;
}

std::string TextOf(const KVFO_FlowObject *object) {
    // A null pointer also fails the cast, so a missing object and one that is not text both read
    // as "?".
    const auto *text = dynamic_cast<const KVFO_FlowObject_Text *>(object);
    return text ? std::string(text->GetText().GetCharPtr(), text->GetText().GetLength()) : std::string("?");
}

std::vector<LineInfo> LinesOf(const KVFO_Block_Paragraph &paragraph) {
    std::vector<LineInfo> lines;
    const KVFO_LineDistribution *distribution = paragraph.GetLineDistribution();
    // Without a line distribution the result is empty, so a paragraph has to be laid out before
    // its lines are asked for.
    for (int32_t i = 0; distribution && i < distribution->GetNumLines(); ++i) {
        KVFO_Line &line = distribution->GetLine(i);
        lines.push_back({TextOf(line.GetFirstFlowObject()), line.GetHeightLimits().Min});
    }
    return lines;
}

std::vector<PlacedText> TextsOf(const KVFO_ContentArea &area, KVFO_Point parentOrigin) {
    std::vector<PlacedText> texts;
    // Each area's rectangle is relative to its parent, so origins add up on the way down: an area
    // at (10, 20), a child at (5, 5) and a text at (1, 2) place the text at (16, 27).
    const KVFO_Point origin(parentOrigin.x + area.GetRectangle().x, parentOrigin.y + area.GetRectangle().y);
    for (const KVFO_RenderObject *r = area.GetFirstRenderObject(KVFO_ContentArea::RenderStage_Content); r;
         r = r->NextSibling)
        if (const auto *text = dynamic_cast<const KVFO_RenderObject_Text *>(r)) {
            const KVFO_Rect &rect = text->GetRectangle();
            texts.push_back({std::string(text->GetText().GetCharPtr(), text->GetText().GetLength()),
                             KVFO_Rect(origin.x + rect.x, origin.y + rect.y, rect.width, rect.height)});
        }
    // An area's own texts come before those of its children, depth first; this is tree order, not
    // necessarily reading order.
    for (const KVFO_ContentArea *child = area.GetFirstChild(); child; child = child->GetNextSibling()) {
        std::vector<PlacedText> more = TextsOf(*child, origin);
        texts.insert(texts.end(), more.begin(), more.end());
    }
    return texts;
}

} // namespace kvfo_layout_test
