// The flight-profile height graph as the case editor builds it: a body with a border, a left axis of
// heights with automatic tick marks, a bottom axis of distances, axis labels, a legend to the right,
// one series drawn with points over a filled area and one smoothed and dashed; and a second chart
// over an axis of points in time. Each is drawn onto an image and printed to a PDF page, kept in
// the build tree for people to look at; the checks look at pixels where the layout puts things.

#include "../../KVPIC/tests/KVPICDeviceTestSupport.h"
#include "KVGRAPHTestSupport.h"
#include "KVGRAPH_Axis.h"
#include "KVGRAPH_Body.h"
#include "KVGRAPH_Graph.h"
#include "KVGRAPH_GraphPicture.h"
#include "KVGRAPH_Label.h"
#include "KVGRAPH_Legend.h"
#include "KVGRAPH_LineBodyElement.h"
#include "KVGRAPH_Space.h"
#include "KVIMGIO_ImageFile.h"
#include "KVLOW_WINGDI.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"
#include "tests/KVPrintingProgramTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdlib.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using DOI = KVPIC_PictureUtils_DrawOnImage;
// The image, the printer and the rasterised PDF all use this resolution, which lets one
// millimetre-to-pixel mapping serve them all. One millimetre is about 11.8 pixels.
constexpr double PixelsPerInch = 300;
constexpr double PixelsPerMillimeter = PixelsPerInch / 25.4;
// Low enough that not every height label fits.
const KVPIC_Size ChartSize(200, 80);

// The checks tell parts of the chart apart by these colours, so they have to stay well separated,
// also within the printed page's tolerance.
const KVR_Color AreaColor(170, 200, 255), DepartureColor(0, 0, 200), PointColor(220, 0, 0),
    ApproachColor(0, 140, 0);

// The category becomes a heading in the legend; an empty one leaves the series without a heading.
KVGRAPH_Variable Series(const char *category, const char *name, const std::vector<double> &values) {
    KVGRAPH_Variable v(category, name);
    for (double value : values)
        v.AddPoint(value);
    return v;
}

// The components a check looks at.
struct FlightProfileChart {
    // Plain pointers into one graph, kept so that the checks can ask for positions after drawing.
    // They must not be used once the graph is gone.
    KVGRAPH_Graph *Graph = nullptr;
    KVGRAPH_Body *Body = nullptr;
    KVGRAPH_Axis *HeightAxis = nullptr;
    KVGRAPH_Axis *DistanceAxis = nullptr;
    KVGRAPH_Label *HeightLabel = nullptr;
    KVGRAPH_Legend *Legend = nullptr;
};

FlightProfileChart BuildFlightProfileChart() {
    FlightProfileChart c;
    c.Graph = new KVGRAPH_Graph;
    c.Body = c.Graph->GetDefaultBody();
    c.Body->SetShowBorders();
    c.Body->SetBorderThickness(0.3);
    // Looping over copies works because a scale object is a handle to the body's scale.
    for (KVGRAPH_Scale s : {c.Body->GetPrimaryXScale(), c.Body->GetPrimaryYScale()})
        s.SetData1(0);
    // With limits of 0 to 20 and 0 to 12000 fixed here, the data positions used by the checks do
    // not depend on the series.
    c.Body->GetPrimaryXScale().SetData2(20);
    c.Body->GetPrimaryYScale().SetData2(12000);

    KVGRAPH_TickMarkStyle style = KVGRAPH_Axis::GetDefaultPrimaryTickMarkStyle();
    style.SetLabelFont(KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, 9, 400,
                                        KVR_AbstractFont::ItalicStyle_Normal, 0));
    c.HeightAxis = new KVGRAPH_Axis(0);
    // The style has to be in place before the axis gets any tick marks, for both axes.
    c.HeightAxis->SetPrimaryTickMarkStyle(style);
    c.Body->AddToLeft(c.HeightAxis);
    c.HeightLabel = new KVGRAPH_Label("Height (ft)");
    // Components are chained outwards: the label attaches to the axis, not to the body, and so
    // ends up beyond it. The legend hangs on the 4 mm gap in the same way.
    c.HeightAxis->AddToLeft(c.HeightLabel);
    c.DistanceAxis = new KVGRAPH_Axis(0);
    c.DistanceAxis->SetPrimaryTickMarkStyle(style);
    // Five primaries at 0, 5, 10, 15 and 20 with four secondaries in each gap, one per unit. The
    // height axis gets none by hand and so stays automatic.
    c.DistanceAxis->AddTickMarks(0, 20, 5, 4, "");
    c.Body->AddBelow(c.DistanceAxis);
    c.DistanceAxis->AddBelow(new KVGRAPH_Label("Distance (nmi)"));
    auto *gap = new KVGRAPH_Space(4);
    c.Body->AddToRight(gap);
    c.Legend = new KVGRAPH_Legend;
    gap->AddToRight(c.Legend);

    // Eleven distances shared by all three series, so each series needs eleven values as well.
    const KVGRAPH_Variable distance = Series("", "Distance", {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20});
    auto *departure = new KVGRAPH_LineBodyElement(
        distance,
        Series("Profiles", "Departure", {0, 500, 1500, 3000, 4500, 6000, 7000, 8000, 9000, 9500, 10000}));
    departure->SetLine_Color(DepartureColor);
    departure->SetLine_Thickness(0.5);
    departure->SetPoint_Draw(true);
    departure->SetPoint_Color(PointColor);
    departure->SetPoint_Symbol(KVPIC_GetMediumSquareSymbol());
    departure->SetArea_Fill(true);
    departure->SetArea_Color(AreaColor);
    c.Body->AddElement(departure);
    // Level at 3000 from distance 14 onwards, which gives the page check a straight horizontal
    // stretch of dashes to search.
    auto *approach = new KVGRAPH_LineBodyElement(
        distance,
        Series("Profiles", "Approach", {0, 300, 600, 1000, 1500, 2000, 2500, 3000, 3000, 3000, 3000}));
    approach->SetLine_Color(ApproachColor);
    approach->SetLine_Thickness(0.6);
    approach->SetLine_Smooth(true);
    approach->SetLine_Pattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dash2));
    c.Body->AddElement(approach);
    // Added last and without a category; the legend test relies on both. At 200 ft it stays clear
    // of the spot where the area colour is sampled.
    auto *ground =
        new KVGRAPH_LineBodyElement(distance, Series("", "Ground", std::vector<double>(11, 200.0)));
    ground->SetLine_Color(KVR_Color(120, 80, 0));
    c.Body->AddElement(ground);
    return c;
}

// Pixels of a page by canvas millimetres (y up) of a chart whose lower-left corner lies at the
// given pixel offset from the page's top-left corner.
struct Page {
    // A printed page is drawn antialiased, so thin strokes there come out lighter: colours are
    // matched within the tolerance.
    Page(const KVIMG_Image &i, int offsetX = 0, int offsetY = 0, int tolerance = 0)
        : Image(i), OffsetX(offsetX), OffsetY(offsetY), Tolerance(tolerance) {}
    // Valid only for a chart whose lower-left corner is at the page offset; the offset is in
    // pixels and added after scaling.
    int X(double mm) const { return OffsetX + (int)std::floor(mm * PixelsPerMillimeter); }
    int Y(double mm) const {
        // Canvas heights grow upwards but rows are counted from the top, so 0 mm maps to the
        // chart's last row. For 80 mm that is round(944.9) - 1 = 944, plus the offset.
        return OffsetY + (int)std::lround(ChartSize.y * PixelsPerMillimeter) - 1 -
               (int)std::floor(mm * PixelsPerMillimeter);
    }
    // Takes a row counted from the top and flips it, since the image counts its rows from the
    // bottom.
    KVR_Color Px(int x, int y) const { return Image.GetPixelColor(x, Image.GetHeight() - 1 - y); }
    KVR_Color At(double xmm, double ymm) const { return Px(X(xmm), Y(ymm)); }
    // Whether any pixel of the box (mm) is dark.
    bool AnyDark(const KVPIC_BBox &box) const {
        // The box's upper edge has the smaller row number, so the loop starts there. Nothing is
        // clipped: the box must lie on the page.
        for (int y = Y(box.y + box.height); y <= Y(box.y); ++y)
            for (int x = X(box.x); x <= X(box.x + box.width); ++x) {
                const KVR_Color c = Px(x, y);
                // The sum of the three channels is compared, so besides black the line and point
                // colours also count as dark, for instance 0 + 0 + 200. The area colour, 170 + 200
                // + 255 = 625, does not, so text checks may lie over it.
                if (c.GetRed() + c.GetGreen() + c.GetBlue() < 300)
                    return true;
            }
        return false;
    }
    bool AnyOf(KVR_Color colour, const KVPIC_BBox &box) const {
        for (int y = Y(box.y + box.height); y <= Y(box.y); ++y)
            for (int x = X(box.x); x <= X(box.x + box.width); ++x)
                if (Near(Px(x, y), colour))
                    return true;
        return false;
    }
    bool Near(KVR_Color a, KVR_Color b) const {
        // Each channel is compared by itself. With a tolerance of 0 the match is exact; with 60,
        // white is still not taken for the area colour, because the red channels differ by 255 -
        // 170 = 85.
        return std::abs(a.GetRed() - b.GetRed()) <= Tolerance &&
               std::abs(a.GetGreen() - b.GetGreen()) <= Tolerance &&
               std::abs(a.GetBlue() - b.GetBlue()) <= Tolerance;
    }
    // A reference, so the image must outlive the page object.
    const KVIMG_Image &Image;
    int OffsetX, OffsetY, Tolerance;
};

// Canvas point of a data point of the chart's body.
KVPIC_Point CanvasOf(const FlightProfileChart &c, double x, double y) {
    // The scales know their canvas positions only once the chart has been laid out, so call this
    // after drawing.
    return KVPIC_Point(c.Body->GetPrimaryXScale().DataToCanvas(x),
                       c.Body->GetPrimaryYScale().DataToCanvas(y));
}

// The checks shared by the image and the printed page.
void CheckFlightProfilePage(const FlightProfileChart &c, const Page &p, const char *what) {
    SCOPED_TRACE(what);
    const KVPIC_BBox body = c.Body->GetBoundingBox();
    // The border on the body's edges, the axis line on the height axis's right edge.
    EXPECT_TRUE(p.AnyDark(KVPIC_BBox(body.x - 0.2, body.y + body.height / 2, 0.4, 0.1)));
    EXPECT_TRUE(p.AnyDark(KVPIC_BBox(body.x + body.width - 0.2, body.y + body.height / 2, 0.4, 0.1)));
    // The height axis must adjoin the body without a gap, so its right edge is the body's left
    // edge.
    EXPECT_NEAR(c.HeightAxis->GetBoundingBox().x + c.HeightAxis->GetBoundingBox().width, body.x, 1e-9);
    // The axis label and the legend show text inside their boxes.
    EXPECT_TRUE(p.AnyDark(c.HeightLabel->GetBoundingBox()));
    EXPECT_TRUE(p.AnyDark(c.Legend->GetBoundingBox()));
    // The area under the departure line, the line over it, the points over the line, the dashed
    // approach line over the area.
    const KVPIC_Point inArea = CanvasOf(c, 16, 2000);
    // At distance 16 the height 2000 lies under the departure line (9000) and the approach line
    // (3000) but above the ground line (200), so only the fill can show there.
    EXPECT_TRUE(p.Near(p.At(inArea.x, inArea.y), AreaColor));
    // Halfway between the points at 10 (6000) and 12 (7000), so the line passes through 6500 and
    // no point symbol covers it.
    const KVPIC_Point onLine = CanvasOf(c, 11, 6500);
    EXPECT_TRUE(p.AnyOf(DepartureColor, KVPIC_BBox(onLine.x - 0.1, onLine.y - 0.1, 0.2, 0.2)));
    for (double x : {6.0, 10.0, 14.0}) {
        // The heights repeat the departure values at these distances; the box of 2 mm around each
        // is searched for the symbol's colour.
        const KVPIC_Point point = CanvasOf(c, x, x == 6 ? 3000 : x == 10 ? 6000 : 8000);
        EXPECT_TRUE(p.AnyOf(PointColor, KVPIC_BBox(point.x - 1, point.y - 1, 2, 2))) << x;
    }
    // The line is dashed, so a single spot might fall into a gap. The whole level stretch from 16
    // to 19 is searched instead.
    const KVPIC_Point approach = CanvasOf(c, 16, 3000);
    const KVPIC_Point approachEnd = CanvasOf(c, 19, 3000);
    EXPECT_TRUE(
        p.AnyOf(ApproachColor, KVPIC_BBox(approach.x, approach.y - 0.1, approachEnd.x - approach.x, 0.2)));
    // The height labels that pruning keeps are drawn left of their ticks, those it drops are not.
    const KVPIC_BBox axis = c.HeightAxis->GetBoundingBox();
    // Where the labels end: the axis's right edge less the tick's outside length of 2 mm and the
    // label margin of 1 mm.
    const double labelRight = axis.x + axis.width - 2.0 - 1.0;
    int kept = 0, pruned = 0;
    for (const KVGRAPH_Axis::TickMarkStruct &t : c.HeightAxis->GetTickMarks()) {
        if (t.Label.GetLength() == 0)
            continue;
        const double y = c.Body->GetPrimaryYScale().DataToCanvas(t.Value);
        // A strip only 0.6 mm high at the tick's own height crosses the digits of its label, while
        // neighbouring labels that were kept should not reach into it.
        const KVPIC_BBox where(labelRight - 4, y - 0.3, 3.7, 0.6);
        EXPECT_EQ(p.AnyDark(where), !t.LabelIsPruned) << Str(t.Label);
        (t.LabelIsPruned ? pruned : kept)++;
    }
    EXPECT_GE(kept, 4);
    EXPECT_GE(pruned, 3) << "the 13 height labels do not all fit";
}

fs::path ShownFile(const char *name) {
    const fs::path shown = fs::path(SONDREL_BINARY_DIR) / "test-pictures" / name;
    // Creating a folder that already exists is no error, so every test can call this in any order.
    fs::create_directories(shown.parent_path());
    return shown;
}

KVIMG_Image DrawAndKeep(const KVGRAPH_GraphPicture &picture, const char *name) {
    DOI::OptionsType options;
    options.SetImageSizeInMillimeters(KV_Point<double>(ChartSize.x, ChartSize.y), PixelsPerInch);
    // Drawing also lays the graph out, so the caller can use bounding boxes and scales only after
    // this function returns.
    KVIMG_Image image = DOI::DrawOnImage(picture, options);
    const KV_String png = KVIMGIO_SaveToBuffer_PNG(image);
    const fs::path shown = ShownFile(name);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before its path is printed.
    std::ofstream(shown, std::ios::binary).write(png.GetCharPtr(), png.GetLength());
    std::printf("chart written to %s\n", shown.c_str());
    return image;
}

using kv_print_test::HaveTool;

// Prints the picture on one page of a PDF at 300 dpi (the file as the system names it); answers the
// device offset of the page.
void PrintToPdf(const KVGRAPH_GraphPicture &picture, const std::string &pdf, int &offsetX, int &offsetY) {
    const std::string output = sondrel_test::ProgramText(pdf);
    // The printer defaults are shared state; they are saved here and put back at the end, so that
    // printing leaves later tests unaffected.
    DEVMODEA saved{};
    W32SI_GetPrinterDefaults(&saved);
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    // Only fields flagged here are taken from the structure, so the print quality would be ignored
    // without its flag.
    dm.dmFields = DM_PRINTQUALITY;
    dm.dmPrintQuality = 300;
    HDC printer = KVLOW_WINGDI::CreateDCA(nullptr, W32SI_DEFAULT_PRINTER_NAME, nullptr, &dm);
    // Naming an output file sends the job there. The text must outlive this call, which is why it
    // is held in a local string.
    DOCINFOA doc{sizeof doc, "Flight profile", output.c_str(), nullptr, 0};
    KVLOW_WINGDI::StartDocA(printer, &doc);
    KVLOW_WINGDI::StartPage(printer);
    {
        const int w = (int)std::lround(ChartSize.x * PixelsPerMillimeter);
        const int h = (int)std::lround(ChartSize.y * PixelsPerMillimeter);
        // The rectangle is the chart's size in device pixels, starting at the origin of the
        // printable area. The inner block ends the canvas's life before the page is closed, while
        // the device context is still valid.
        KVPIC_DeviceContextCanvas canvas(printer, KV_Rectangle<int32_t>(0, 0, w, h),
                                         KVPIC_Canvas::Destination_Printer,
                                         KV_Point<double>(ChartSize.x, ChartSize.y), true);
        canvas.Initialize();
        picture.DrawPicture(canvas);
    }
    KVLOW_WINGDI::EndPage(printer);
    KVLOW_WINGDI::EndDoc(printer);
    // The printable area starts this far in from the sheet's edge, while the rasterised page shows
    // the whole sheet, so the checks must add the offset. It has to be read before the device
    // context is deleted.
    offsetX = KVLOW_WINGDI::GetDeviceCaps(printer, PHYSICALOFFSETX);
    offsetY = KVLOW_WINGDI::GetDeviceCaps(printer, PHYSICALOFFSETY);
    KVLOW_WINGDI::DeleteDC(printer);
    W32SI_SetPrinterDefaults(&saved);
}

struct TemporaryFolder {
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "kvgraph-chart-XXXXXX").string();
        // mkdtemp replaces the X characters in the given buffer, hence the writable string. On
        // failure the path stays empty, which the test asserts against and the destructor
        // respects.
        if (mkdtemp(pattern.data()))
            Path = pattern;
    }
    ~TemporaryFolder() {
        // The overload with an error code does not throw, so a failed removal cannot escape from
        // the destructor.
        std::error_code ignored;
        if (!Path.empty())
            fs::remove_all(Path, ignored);
    }
    std::string Path;
};

} // namespace

using FlightProfileChartTest = GdiplusSessionTest;

TEST_F(FlightProfileChartTest, DrawnOntoAnImage) {
    FlightProfileChart c = BuildFlightProfileChart();
    KVGRAPH_GraphPicture picture(c.Graph);
    KVIMG_Image image = DrawAndKeep(picture, "flight-profile-chart.png");
    // Checked only after drawing, since the positions come from the layout done there. The image
    // is not offset and its colours are exact, so the defaults of 0 apply.
    CheckFlightProfilePage(c, Page(image), "image");
}

TEST_F(FlightProfileChartTest, TheLegendListsHeadingsAndNamesInOrder) {
    FlightProfileChart c = BuildFlightProfileChart();
    KVGRAPH_GraphPicture picture(c.Graph);
    ChartCanvas canvas(ChartSize);
    picture.RenderPicture(canvas);
    // The series without a category comes first although it was added last; the heading follows,
    // and then its series in the order they were added.
    const std::vector<std::string> expected{"Ground", "Profiles", "Departure", "Approach"};
    std::vector<double> heights;
    const KVPIC_BBox legend = c.Legend->GetBoundingBox();
    for (const std::string &text : expected) {
        const ChartCanvas::PlacedText *t = canvas.FindText(text);
        ASSERT_TRUE(t) << text;
        EXPECT_GE(t->Anchor.x, legend.x);
        heights.push_back(t->Anchor.y);
    }
    // Canvas heights grow upwards, so each further entry must have a smaller one than the entry
    // before it.
    for (size_t i = 1; i < heights.size(); ++i)
        EXPECT_LT(heights[i], heights[i - 1]) << expected[i];
}

TEST_F(FlightProfileChartTest, PrintedToAPdfPage) {
    if (!HaveTool("pdfinfo") || !HaveTool("pdftoppm"))
        GTEST_SKIP() << "poppler-utils is not installed: the printed page is not looked at";
    TemporaryFolder temp;
    ASSERT_FALSE(temp.Path.empty());
    FlightProfileChart c = BuildFlightProfileChart();
    KVGRAPH_GraphPicture picture(c.Graph);
    const std::string pdf = temp.Path + "/chart.pdf";
    int offsetX = 0, offsetY = 0;
    PrintToPdf(picture, pdf, offsetX, offsetY);
    EXPECT_EQ(sondrel_test::PdfInfoPages(pdf), 1) << "one page";
    // Rasterised at the printing resolution so that pixels match device units. The single-file
    // option keeps a page number out of the name, which makes the result page.png.
    ASSERT_EQ(
        sondrel_test::RunStatus({"pdftoppm", "-r", "300", "-png", "-singlefile", pdf, temp.Path + "/page"}),
        0);
    // The kept picture may be there from an earlier run, and copying would fail without permission
    // to overwrite.
    fs::copy_file(temp.Path + "/page.png", ShownFile("flight-profile-chart-printed.png"),
                  fs::copy_options::overwrite_existing);
    KVIMG_Image page =
        KVIMGIO_LoadFromFile(KV_FileName(sondrel_test::ProgramText(temp.Path + "/page.png").c_str()), 0,
                             KVIMGIO_ImageFormatBestGuess_PNG);
    CheckFlightProfilePage(c, Page(page, offsetX, offsetY, 60), "printed page");
}

TEST_F(FlightProfileChartTest, AChartOverPointsInTime) {
    auto *graph = new KVGRAPH_Graph;
    KVGRAPH_Body *body = graph->GetDefaultBody();
    body->SetShowBorders();
    auto *timeAxis = new KVGRAPH_PointInTimeAxis(0);
    body->AddBelow(timeAxis);
    auto *heightAxis = new KVGRAPH_Axis(0);
    body->AddToLeft(heightAxis);
    KVGRAPH_PointInTimeVariable times("Time");
    KVGRAPH_Variable heights("Height");
    // Starting at 9:58 keeps the data off the clock's five-minute marks. The hour ends at 10:58,
    // so the round times inside it run from 10:00 to 10:55.
    const KV_PointInTime start(KV_Date(3, 6, 2024), KV_Time(9, 58, 0, 0));
    for (int minute = 0; minute <= 60; minute += 5) {
        times.AddPoint(start + KV_ElapsedTime(int64_t(minute) * 60000));
        // A peak of 3000 at minute 30, falling by 90 a minute to 300 at both ends.
        heights.AddPoint(3000 - std::abs(30 - minute) * 90.0);
    }
    auto *series = new KVGRAPH_LineBodyElement(times, heights);
    series->SetArea_Fill(true);
    body->AddElement(series);
    KVGRAPH_GraphPicture picture(graph);
    KVIMG_Image image = DrawAndKeep(picture, "point-in-time-chart.png");
    Page p(image);
    int labelled = 0;
    const KVPIC_BBox axis = timeAxis->GetBoundingBox();
    for (const KVGRAPH_Axis::TickMarkStruct &t : timeAxis->GetTickMarks()) {
        if (t.Label.GetLength() == 0)
            continue;
        ++labelled;
        const double x = body->GetPrimaryXScale().DataToCanvas(t.Value);
        // The axis's upper edge touches the body. The box covers 3.5 to 4.5 mm below it, just past
        // the 2 mm tick and 1 mm margin, where the first line of a centred label is.
        const KVPIC_BBox below(x - 0.5, axis.y + axis.height - 4.5, 1.0, 1.0);
        EXPECT_EQ(p.AnyDark(below), !t.LabelIsPruned) << Str(t.Label);
    }
    EXPECT_EQ(labelled, 12) << "a primary every five minutes from 10:00 to 10:55";
    // The series sets no area colour, so this grey is the default fill.
    EXPECT_TRUE(p.AnyOf(KVR_Color(192, 192, 192), body->GetBoundingBox()));
}

TEST_F(FlightProfileChartTest, ALogarithmicChart) {
    auto *graph = new KVGRAPH_Graph;
    KVGRAPH_Body *body = graph->GetDefaultBody();
    body->SetShowBorders();
    auto *axis = new KVGRAPH_Axis(0);
    body->AddToLeft(axis);
    body->AddBelow(new KVGRAPH_Axis(0));
    // Set before drawing, because the limits and the tick marks are derived from the data during
    // layout. All data is positive, as a logarithmic scale requires.
    body->GetPrimaryYScale().SetLogarithmic(true);
    KVGRAPH_Variable x("x"), y("Sound exposure");
    for (int i = 0; i <= 20; ++i) {
        x.AddPoint(i);
        // The last value is 3 * 10^2.4, about 754, which together with the first value of 3 spans
        // the decades from 1 to 1000.
        y.AddPoint(3 * std::pow(10.0, i * 0.12));
    }
    auto *series = new KVGRAPH_LineBodyElement(x, y);
    series->SetPoint_Draw(true);
    body->AddElement(series);
    KVGRAPH_GraphPicture picture(graph);
    KVIMG_Image image = DrawAndKeep(picture, "logarithmic-chart.png");
    // The hinted 3 to 754 widen to 1 to 1000: labels at the four powers of ten, each drawn beside
    // its tick.
    const KVGRAPH_Scale s = body->GetPrimaryYScale();
    EXPECT_NEAR(s.GetMinDataValue(), 1, 1e-12);
    EXPECT_NEAR(s.GetMaxDataValue(), 1000, 1e-9);
    Page p(image);
    const KVPIC_BBox a = axis->GetBoundingBox();
    int labels = 0;
    for (const KVGRAPH_Axis::TickMarkStruct &t : axis->GetTickMarks()) {
        if (t.Label.GetLength() == 0)
            continue;
        ++labels;
        const double at = s.DataToCanvas(t.Value);
        // The box spans 6 to 3.5 mm left of the axis's right edge, so it ends just before the 3 mm
        // taken by tick and margin and catches the right part of the label.
        EXPECT_TRUE(p.AnyDark(KVPIC_BBox(a.x + a.width - 6, at - 0.3, 2.5, 0.6))) << t.Value;
    }
    EXPECT_EQ(labels, 4);
}
