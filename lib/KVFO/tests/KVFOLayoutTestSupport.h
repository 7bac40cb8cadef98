#pragma once
// Layout runs for the document engine's tests: a 300 dpi memory canvas over an image (so pages can
// be drawn, their pixels read and saved as PNG), a distribution context on it, and a small builder
// that makes options, paragraphs and block streams through the options factory with the same calls
// the parser makes.

#include "KVFO_Block_Paragraph.h"
#include "KVFO_ContentArea.h"
#include "KVFO_DistributionContext.h"
#include "KVFO_FlowObject.h"
#include "KVFO_FormattedDocument.h"
#include "KVFO_Page.h"
#include "KVFO_PageSequenceGenerator.h"
#include "KVIMG_Image.h"
#include "KVPIC_DeviceContextCanvas.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "w32_gdi_functions.h"

namespace kvfo_layout_test {

using Factory = KVFO_FormattingOptionsFactory;
using Options = KVFO_FormattingOptions;

// A device-context canvas of the given size in millimetres at 300 dots per inch, drawing into an
// image whose row 0 is the bottom of the canvas, as rows of bitmaps are stored.
class ImageCanvas {
public:
    static constexpr int Dpi = 300;
    static constexpr double PixelsPerMillimeter = Dpi / 25.4;

    ImageCanvas(double widthInMillimeters, double heightInMillimeters);
    ~ImageCanvas();
    ImageCanvas(const ImageCanvas &) = delete;
    ImageCanvas &operator=(const ImageCanvas &) = delete;

    KVPIC_Canvas &Canvas() { return *Drawing; }
    const KVIMG_Image &Image() const { return Backing; }
    // The pixel whose centre lies nearest the point in canvas millimetres (y up).
    KVR_Color At(double x, double y) const;
    // Whether any pixel of the rectangle (canvas millimetres, y up) differs from the colour.
    bool AnyInkIn(const KVFO_Rect &r, KVR_Color background) const;
    // The bounding box, in pixels from the lower-left corner, of every pixel that differs from the
    // colour; empty when none.
    KV_Rectangle<int32_t> InkBounds(KVR_Color background) const;
    // Writes the picture to the file the system names so.
    void SavePNG(const std::string &path) const;

private:
    ULONG_PTR GdiplusToken = 0;
    KVIMG_Image Backing;
    HDC DC = nullptr;
    HGDIOBJ Old = nullptr;
    std::unique_ptr<KVPIC_DeviceContextCanvas> Drawing;
};

// One layout run on its own canvas.
class LayoutRun {
public:
    explicit LayoutRun(bool paginate = true, double canvasWidth = 120, double canvasHeight = 160);

    // The options of an element: the factory's current options after the changes, as the parser
    // takes them between pushing and popping the options stack.
    Options MakeOptions(const std::function<void(Factory &)> &change = {});
    // A paragraph of the words, separated by blanks; a word "|" forces a line break after the
    // word before it.
    KVFO_Block_Paragraph *Paragraph(const std::string &words, const Options &options);
    KVFO_Block_Paragraph *Paragraph(const std::string &words) { return Paragraph(words, MakeOptions()); }
    KVFO_FlowObject_Text *Word(const std::string &text, const Options &options);

    ImageCanvas Surface;
    KV_CountedPtr<KVFO_Cache> Cache;
    KVFO_DistributionContext Context;
};

// Every line of a paragraph as laid out: its first word and height.
struct LineInfo {
    std::string FirstWord;
    double Height;
};
std::vector<LineInfo> LinesOf(const KVFO_Block_Paragraph &paragraph);
std::string TextOf(const KVFO_FlowObject *object);

// The content areas of a tree that hold render objects, with their absolute rectangles.
struct PlacedText {
    std::string Text;
    KVFO_Rect Rectangle; // of the text render object, page coordinates
};
std::vector<PlacedText> TextsOf(const KVFO_ContentArea &area, KVFO_Point parentOrigin = KVFO_Point(0, 0));

} // namespace kvfo_layout_test
