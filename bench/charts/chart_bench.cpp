// Times a chart of one line series of many points (1,000,000 unless given) on linear axes with
// automatic tick marks: initialising and laying it out, drawing it onto a 3000 x 2000 image as a
// line alone, with a filled area and with smoothing, and printing it to a PDF page. The fairest
// peer is the canvas itself drawing the same points as one polyline onto the same image, in the
// same process; the ratio of each drawing case to it is printed.
//
//   chart_bench [points]

#include "KVGRAPH_Axis.h"
#include "KVGRAPH_Body.h"
#include "KVGRAPH_Graph.h"
#include "KVGRAPH_LineBodyElement.h"
#include "KVLOW_WINGDI.h"
#include "KVPIC_Canvas.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "w32_gdi_functions.h"
#include "w32_gdiplus.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using DOI = KVPIC_PictureUtils_DrawOnImage;
constexpr int Width = 3000, Height = 2000;
constexpr double PixelsPerInch = 300;
constexpr double PixelsPerMillimeter = PixelsPerInch / 25.4;

double Seconds(const std::function<void()> &work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double ProfileHeight(int i) {
    return 5000 + 4000 * std::sin(i * 0.00002) + 300 * std::sin(i * 0.013);
}

// A chart over the points with a left and a bottom axis that make their own tick marks.
struct Chart {
    Chart(int points, bool area, bool smooth) : Graph(new KVGRAPH_Graph) {
        KVGRAPH_Body *body = Graph->GetDefaultBody();
        body->SetShowBorders();
        body->AddToLeft(new KVGRAPH_Axis(0));
        body->AddBelow(new KVGRAPH_Axis(0));
        KVGRAPH_Variable x("Distance"), y("Height");
        for (int i = 0; i < points; ++i) {
            x.AddPoint(i);
            y.AddPoint(ProfileHeight(i));
        }
        auto *series = new KVGRAPH_LineBodyElement(x, y);
        series->SetArea_Fill(area);
        series->SetLine_Smooth(smooth);
        body->AddElement(series);
    }
    ~Chart() { delete Graph; }
    KVGRAPH_Graph *Graph;
};

// Draws through the graph; the first drawing also times initialisation and layout.
struct ChartPicture : KVPIC_Picture {
    explicit ChartPicture(KVGRAPH_Graph *graph) : Graph(graph) {}
    void RenderPicture(KVPIC_Canvas &canvas) const override {
        const KVPIC_BBox box = canvas.GetCanvasBoundingBoxInCanvasCoords();
        LayoutSeconds = Seconds([&] { Graph->InsureUpToDate(canvas, box); });
        Graph->RenderPicture(canvas, box);
    }
    KVGRAPH_Graph *Graph;
    mutable double LayoutSeconds = 0;
};

// The same points as one polyline straight on the canvas, over the same body area.
struct PolylinePicture : KVPIC_Picture {
    explicit PolylinePicture(int points) : Points(points) {}
    void RenderPicture(KVPIC_Canvas &canvas) const override {
        const KVPIC_BBox box = canvas.GetCanvasBoundingBoxInCanvasCoords();
        KVCG_Line line(Points);
        line.BeginSegment();
        for (int i = 0; i < Points; ++i)
            line.AddPoint(KVCG_Point(20 + (box.width - 30) * i / Points,
                                     15 + (box.height - 20) * ProfileHeight(i) / 10000));
        line.EndSegment();
        canvas.SetLineWidthInMillimeters(0.2);
        canvas.CanvasDraw(line);
    }
    int Points;
};

DOI::OptionsType ImageOptions() {
    DOI::OptionsType o;
    o.SetImageSizeInPixels(KV_Point<int32_t>(Width, Height), PixelsPerInch);
    return o;
}

double PrintSeconds(const KVPIC_Picture &picture, const std::string &pdf) {
    return Seconds([&] {
        DEVMODEA dm{};
        dm.dmSize = sizeof dm;
        dm.dmFields = DM_PRINTQUALITY;
        dm.dmPrintQuality = 300;
        HDC printer = KVLOW_WINGDI::CreateDCA(nullptr, W32SI_DEFAULT_PRINTER_NAME, nullptr, &dm);
        DOCINFOA doc{sizeof doc, "Chart", pdf.c_str(), nullptr, 0};
        KVLOW_WINGDI::StartDocA(printer, &doc);
        KVLOW_WINGDI::StartPage(printer);
        {
            KVPIC_DeviceContextCanvas canvas(
                printer, KV_Rectangle<int32_t>(0, 0, Width, Height), KVPIC_Canvas::Destination_Printer,
                KV_Point<double>(Width / PixelsPerMillimeter, Height / PixelsPerMillimeter), true);
            canvas.Initialize();
            picture.DrawPicture(canvas);
        }
        KVLOW_WINGDI::EndPage(printer);
        KVLOW_WINGDI::EndDoc(printer);
        KVLOW_WINGDI::DeleteDC(printer);
    });
}

} // namespace

int main(int argc, char **argv) {
    const int points = argc > 1 ? std::atoi(argv[1]) : 1000000;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        std::fprintf(stderr, "GDI+ did not start\n");
        return 1;
    }
    std::printf("chart of one series of %d points, %d x %d image\n", points, Width, Height);
    PolylinePicture polyline(points);
    const double peer = Seconds([&] { DOI::DrawOnImage(polyline, ImageOptions()); });
    std::printf("  %-34s %8.3f s\n", "canvas polyline alone (peer)", peer);

    const struct {
        const char *Name;
        bool Area, Smooth;
    } cases[] = {
        {"line", false, false}, {"line over a filled area", true, false}, {"smoothed line", false, true}};
    for (const auto &c : cases) {
        double build = 0;
        Chart *chart = nullptr;
        build = Seconds([&] { chart = new Chart(points, c.Area, c.Smooth); });
        ChartPicture picture(chart->Graph);
        const double total = Seconds([&] { DOI::DrawOnImage(picture, ImageOptions()); });
        std::printf("  %-34s build %6.3f s, initialise and lay out %6.3f s, draw %7.3f s (%.2f x peer)\n",
                    c.Name, build, picture.LayoutSeconds, total - picture.LayoutSeconds,
                    (total - picture.LayoutSeconds) / peer);
        delete chart;
    }
    const std::filesystem::path pdf = std::filesystem::temp_directory_path() / "chart_bench.pdf";
    Chart chart(points, true, false);
    ChartPicture picture(chart.Graph);
    const double printed = PrintSeconds(picture, pdf.string());
    std::printf("  %-34s %8.3f s, %ju bytes\n", "printed with its area to a PDF page", printed,
                static_cast<uintmax_t>(std::filesystem::file_size(pdf)));
    std::filesystem::remove(pdf);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
