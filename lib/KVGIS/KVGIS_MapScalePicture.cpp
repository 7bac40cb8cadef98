#include "KVGIS_MapScalePicture.h"

#include "KVCG_Line.h"

#include "KVPIC_Canvas.h"

#include "KV_Assert.h"
#include "KV_Math.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr char SourceFile[] = "lib/KVGIS_MapScalePicture";
constexpr double MinimumHeight = 9.9;
constexpr double MinimumBarWidth = 19.9;
constexpr double SideMargins = 10; // 5 mm on each side
constexpr double MillimetersPerLargeDivision = 18;
constexpr int32_t MinimumLargeDivisions = 4;
constexpr double MinimumTitlePoints = 4;
// The numbers under the bar are never lower than this many pixels where the bar is shown (a print
// preview shows a page a third of its size): half the title's height is too small to read there.
// A printer's pixels are so small that the minimum never binds on paper.
constexpr double MinimumLabelHeightInShownPixels = 8;
constexpr double Ln10 = 2.302585092994046;
constexpr int32_t SmallBoxesPerDivision = 5;
constexpr double BoxHeight = 1;
constexpr double BoxLineWidth = 0.1;
const char *const ExponentSymbol = " x 10^";
constexpr uint8_t DigitGroupSize = 3;

KV_String FormatLabel(double value) {
    KV_StringStream s;
    const KV_String exponent(ExponentSymbol);
    s.SetAttribute(KV_TextFormatterAttributeType_ExponentSymbol::AttrKey, &exponent);
    s.SetAttribute(KV_TextFormatterAttributeType_GroupSize::AttrKey, &DigitGroupSize);
    s << value;
    return s;
}

void DrawBox(KVPIC_Canvas &canvas, double x, double y, double width, bool filled) {
    const KVPIC_BBox box(x, y, width, BoxHeight);
    if (filled)
        canvas.CanvasFill(KVCG_Polygon(box));
    else
        canvas.CanvasDraw(KVCG_Line(box));
}

// One row of the checkerboard: five small boxes over the first division, then one box for each
// further division, filled and outlined by turns.
void DrawBoxRow(KVPIC_Canvas &canvas, double x, double y, double division, int32_t numDivisions,
                bool firstSmallFilled) {
    for (int32_t i = 0; i < SmallBoxesPerDivision; ++i)
        DrawBox(canvas, x + i * division / SmallBoxesPerDivision, y, division / SmallBoxesPerDivision,
                (i % 2 == 0) == firstSmallFilled);
    for (int32_t i = 0; i < numDivisions - 1; ++i)
        DrawBox(canvas, x + (i + 1) * division, y, division, (i % 2 == 0) != firstSmallFilled);
}

// Half the title's size, raised where that is lower than the minimum in shown pixels, but never
// above the title's size.
KVR_AbstractFont LabelFont(KVPIC_Canvas &canvas, const KVR_AbstractFont &titleFont) {
    KVR_AbstractFont font = titleFont;
    font.SetHeightInPoints(titleFont.GetHeightInPoints() / 2);
    canvas.SetFont(font);
    const double shownPixelsPerMillimeter =
        canvas.GetCanvasToDeviceLengthConversionFactor().y / canvas.GetOversamplingFactor();
    const double height = canvas.GetTextSizeInMillimeters(KV_String("0")).y;
    const double minimum = MinimumLabelHeightInShownPixels / shownPixelsPerMillimeter;
    if (height > 0 && height < minimum) {
        font.SetHeightInPoints(static_cast<float>(
            std::min<double>(titleFont.GetHeightInPoints(), font.GetHeightInPoints() * minimum / height)));
        canvas.SetFont(font);
    }
    return font;
}

} // namespace

double KVGIS_MapScalePicture::ComputeRoundDivision(double largestDivision) {
    const double e = std::floor(std::log10(largestDivision));
    // The power of ten through the exponential, as the bar has always computed it: for e = 2 it
    // comes out slightly above 100, so a division of exactly 400 rounds down to 200.
    const double p = std::exp(e * Ln10);
    const double m = largestDivision / p;
    const double mantissa = m >= 4 ? 4 : m >= 2 ? 2 : 1;
    return mantissa * p;
}

void KVGIS_MapScalePicture::RenderPicture(KVPIC_Canvas &canvas) const {
    canvas.SetBrush(canvas.GetBackgroundColor(), 100);
    canvas.Clear();

    const KVPIC_BBox frame = canvas.GetCanvasBoundingBoxInCanvasCoords();
    if (frame.height < MinimumHeight || frame.width - SideMargins < MinimumBarWidth)
        return;
    const double available = frame.width - SideMargins;

    const double ratio = Scale.GetScaleRatio();
    const KV_String units =
        KVGIS_MapScale::GetRealWorldDistanceUnitsName(Scale.GetDisplayContext_RealWorldUnits());
    const double metersPerUnit = KVGIS_MapScale::GetToMetersConversionFactor(units);
    // Units of no known length make the bar infinitely long: nothing can be drawn but the
    // background, as for a box too small.
    if (!(metersPerUnit > 0) || !(ratio > 0))
        return;

    KV_StringStream title;
    title << "Scale in " << KV_StringSubs::Capitalize(units, KV_StringSubs::Capitalization_Title);
    if (ShowTextDescription)
        title << "     " << Scale;

    KVR_AbstractFont titleFont = canvas.GetFont();
    KVPIC_Size titleSize = canvas.GetTextSizeInMillimeters(title);
    while (titleSize.x > available && titleFont.GetHeightInPoints() > MinimumTitlePoints) {
        titleFont.SetHeightInPoints(titleFont.GetHeightInPoints() - 1);
        canvas.SetFont(titleFont);
        titleSize = canvas.GetTextSizeInMillimeters(title);
    }
    double titleHeight = titleSize.y;

    const int32_t minDivisions = static_cast<int32_t>(
        std::max<double>(MinimumLargeDivisions, std::ceil(available / MillimetersPerLargeDivision - 0.5)));
    const double total = available * ratio * 0.001 * (1 / metersPerUnit);
    if (std::isinf(total))
        return;
    const double largestDivision = total / minDivisions;
    if (!(largestDivision > 0))
        KV_Math_RaiseLogError();
    const double step = ComputeRoundDivision(largestDivision);
    const int32_t numDivisions = static_cast<int32_t>(std::floor(total / step));
    KV_AssertText(numDivisions >= minDivisions, "NumLargeSubdivisions >= MinNumLargeSubdivisions",
                  SourceFile);
    if (numDivisions < 1)
        return;

    const double division = metersPerUnit * step * 1000 / ratio;
    const double barLength = numDivisions * division;
    const double extraMargin = (frame.width - barLength - SideMargins) / 2;
    KV_AssertText(extraMargin > -1.0e-6, "ExtraXMarginInMillimeters > -1.0e-6", SourceFile);
    const double x = frame.x + extraMargin + SideMargins / 2;

    const KVR_AbstractFont labelFont = LabelFont(canvas, titleFont);
    canvas.SetFont(labelFont);
    std::vector<KV_String> labels(static_cast<size_t>(numDivisions));
    std::vector<double> labelWidths(labels.size());
    double labelHeight = 0;
    for (int32_t i = 0; i < numDivisions; ++i) {
        labels[i] = FormatLabel(i * step);
        const KVPIC_Size size = canvas.GetTextSizeInMillimeters(labels[i]);
        labelWidths[i] = size.x;
        if (i == 0)
            labelHeight = size.y;
    }

    // Numbers raised to their minimum take their room from the title, which stays the larger.
    auto contentHeight = [&] {
        return titleHeight + titleHeight / 2 + labelHeight + labelHeight / 3 + 2 * BoxHeight;
    };
    while (contentHeight() > frame.height &&
           titleFont.GetHeightInPoints() - 1 > labelFont.GetHeightInPoints()) {
        titleFont.SetHeightInPoints(titleFont.GetHeightInPoints() - 1);
        canvas.SetFont(titleFont);
        titleHeight = canvas.GetTextSizeInMillimeters(title).y;
    }
    const double content = contentHeight();
    const double bottom = frame.y + std::max(0.0, frame.height - content) / 2;

    canvas.SetFont(titleFont);
    canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Center);
    canvas.SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Top);
    canvas.CanvasDraw(title, KVPIC_Point(x + barLength / 2, bottom + titleHeight));

    // Every K-th label, so that the widest labels (those at the bar's end) keep one label height
    // of space between them.
    const int32_t last = numDivisions - 1;
    int32_t every = last > 0 ? last : 1;
    for (int32_t k = 1; k <= numDivisions - 2; ++k)
        if (k * division - labelHeight >= (labelWidths[last - k] + labelWidths[last]) / 2) {
            every = k;
            break;
        }
    canvas.SetFont(labelFont);
    const double labelY = bottom + titleHeight + titleHeight / 2 + labelHeight;
    for (int32_t i = 0; i < numDivisions; i += every)
        canvas.CanvasDraw(labels[i], KVPIC_Point(x + (i + 1) * division, labelY));

    canvas.SetLineWidthInMillimeters(BoxLineWidth);
    canvas.SetBrush(canvas.GetDrawingColor(), 100);
    const double row1 = labelY + labelHeight / 3;
    const double row2 = row1 + BoxHeight;
    DrawBoxRow(canvas, x, row1, division, numDivisions, true);
    DrawBoxRow(canvas, x, row2, division, numDivisions, false);
    canvas.CanvasDraw(KVCG_Line(KVPIC_BBox(x, row1, barLength, BoxHeight)));
    canvas.CanvasDraw(KVCG_Line(KVPIC_BBox(x, row1, barLength, 2 * BoxHeight)));
}
