// A picture control on the headless display showing a generated map-like picture: polylines of 8
// points, filled hexagons and point symbols (a geometric symbol), 100,000 objects in all by default,
// a third of each. Two measurements:
//
// - redraws: the view is panned with the arrow keys and zoomed with '+', '-' and wheel turns, one
//   injected input a frame, and every frame repaints the whole control; frames per second;
// - export: the picture exported to a 4000 x 3000 BMP file at oversampling 1 and 4 through the
//   image exporter with stored options.
//
// Each is timed beside cairo drawing the same geometry, at the same scale, into an image surface of
// the same size in the same process, and the ratio is printed.
//
//   pictures_bench [objects]

#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVLOW_WIN_Core.h"
#include "KVPIC_Canvas.h"
#include "KVPIC_Symbol.h"
#include "KVPICxKVF_ImageExporter.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KV_InitializationService.h"
#include "w32_gdiplus.h"

#include "BenchPeerTiming.h"
#include "BenchSequence.h"

#include <cairo.h>
#include <w32_kernel.h>
#include <w32_user_api.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The picture's user box, in metres of a 10 x 7.5 km map.
constexpr double MapWidth = 10000, MapHeight = 7500;
constexpr int PointsPerPolyline = 8;
constexpr int WindowWidth = 1200, WindowHeight = 900;
constexpr int ExportWidth = 4000, ExportHeight = 3000;
constexpr double ExportPixelsPerInch = 300;

struct Scene {
    std::vector<std::vector<KVCG_Point>> Polylines;
    std::vector<std::vector<KVCG_Point>> Polygons;
    std::vector<KVCG_Point> Symbols;
};

Scene MakeScene(int objects) {
    Scene s;
    BenchSequence r;
    const int perKind = objects / 3;
    for (int i = 0; i < perKind; ++i) {
        std::vector<KVCG_Point> line;
        KVCG_Point p(r.Next() * MapWidth, r.Next() * MapHeight);
        for (int k = 0; k < PointsPerPolyline; ++k) {
            line.push_back(p);
            p = KVCG_Point(p.x + (r.Next() - 0.5) * 60, p.y + (r.Next() - 0.5) * 60);
        }
        s.Polylines.push_back(std::move(line));
    }
    for (int i = 0; i < perKind; ++i) {
        const KVCG_Point c(r.Next() * MapWidth, r.Next() * MapHeight);
        const double radius = 5 + r.Next() * 25;
        std::vector<KVCG_Point> ring;
        for (int k = 0; k < 6; ++k) {
            const double a = k * 1.0471975511965976 + r.Next() * 0.3;
            ring.emplace_back(c.x + radius * std::cos(a), c.y + radius * std::sin(a));
        }
        ring.push_back(ring.front());
        s.Polygons.push_back(std::move(ring));
    }
    for (int i = 0; i < objects - 2 * perKind; ++i)
        s.Symbols.emplace_back(r.Next() * MapWidth, r.Next() * MapHeight);
    return s;
}

const KVR_Color LineColour(40, 40, 160), FillColour(120, 200, 120), SymbolColour(160, 0, 0);

struct ScenePicture : KVPIC_Picture {
    // The default geometric symbol (id 3, size 6) in the symbol colour.
    explicit ScenePicture(const Scene &s) : S(s), Symbol(3, 6, SymbolColour, KVR_White, 1, 1) {}
    KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const override {
        return KVPIC_BBox(0, 0, MapWidth, MapHeight);
    }
    void RenderPicture(KVPIC_Canvas &c) const override {
        c.SetBrush(FillColour, 100);
        for (const auto &ring : S.Polygons) {
            KVCG_Polygon p;
            p.BeginSegment();
            for (const KVCG_Point &q : ring)
                p.AddPoint(q);
            p.EndSegment();
            c.Fill(p);
        }
        c.SetDrawingColor(LineColour);
        c.SetLineWidthInMillimeters(0.25);
        for (const auto &line : S.Polylines) {
            KVCG_Line l;
            l.BeginSegment();
            for (const KVCG_Point &q : line)
                l.AddPoint(q);
            l.EndSegment();
            c.Draw(l);
        }
        const KVPIC_SymbolDrawOptions options;
        for (const KVCG_Point &at : S.Symbols)
            Symbol.Draw(c, at, options);
    }
    const Scene &S;
    KVPIC_Symbol Symbol;
};

// The same scene drawn by cairo into an RGB surface of the given size, the user box fitted as the
// picture control fits it (uniform scale, centred), symbols as filled circles of 6 pseudo-pixels.
void DrawWithCairo(const Scene &s, int width, int height, double userToPixels, double symbolRadiusPixels) {
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, (width - MapWidth * userToPixels) / 2,
                    height - (height - MapHeight * userToPixels) / 2);
    cairo_scale(cr, userToPixels, -userToPixels);
    cairo_set_source_rgb(cr, FillColour.GetRed() / 255.0, FillColour.GetGreen() / 255.0,
                         FillColour.GetBlue() / 255.0);
    for (const auto &ring : s.Polygons) {
        for (size_t i = 0; i < ring.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, ring[i].x, ring[i].y);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, LineColour.GetRed() / 255.0, LineColour.GetGreen() / 255.0,
                         LineColour.GetBlue() / 255.0);
    cairo_set_line_width(cr, 1 / userToPixels);
    for (const auto &line : s.Polylines) {
        for (size_t i = 0; i < line.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, line[i].x, line[i].y);
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, SymbolColour.GetRed() / 255.0, SymbolColour.GetGreen() / 255.0,
                         SymbolColour.GetBlue() / 255.0);
    for (const KVCG_Point &at : s.Symbols) {
        cairo_new_path(cr);
        cairo_arc(cr, at.x, at.y, symbolRadiusPixels / userToPixels, 0, 6.283185307179586);
        cairo_fill(cr);
    }
    cairo_surface_flush(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace

int main(int argc, char **argv) {
    setenv("SONDREL_DISPLAY", "headless", 0);
    const int objects = argc > 1 ? std::atoi(argv[1]) : 100000;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartupInput gdiplusInput;
    if (Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr) != Gdiplus::Ok) {
        std::fprintf(stderr, "pictures_bench: GDI+ did not start\n");
        return 1;
    }
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeTranslationUnit);

    const Scene scene = MakeScene(objects);
    ScenePicture picture(scene);
    auto *glyph = new KVPICxKVF_PictureGlyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    auto *top = new KVF_TopLevelGlyph(glyph);
    auto *window = new KVF_MainApplicationWindow(top);
    window->Construct(KV_Rectangle<int32_t>(0, 0, WindowWidth, WindowHeight));
    window->Show(KVF_Show_Visible);
    HWND hwnd = window->GetWindowHandle();
    SetFocus(hwnd);
    glyph->PutOnFocusPath();
    PumpMessages();
    RECT clientRect{};
    GetClientRect(hwnd, &clientRect);
    const KV_Rectangle<int32_t> client(0, 0, clientRect.right, clientRect.bottom);
    const KVF_Rectangle area = glyph->GetPictureBoundingBox();

    // One input a frame: pans, zooms in and out by keys, wheel turns about the pointer.
    POINT centre{client.width / 2, client.height / 2};
    ClientToScreen(hwnd, &centre);
    W32SI_MovePointer(centre.x, centre.y);
    const std::vector<std::function<void()>> inputs = {
        [] { W32SI_TypeKey(VK_RIGHT); }, [] { W32SI_TypeText("+"); },    [] { W32SI_TypeKey(VK_DOWN); },
        [] { W32SI_TurnWheel(120); },    [] { W32SI_TypeKey(VK_LEFT); }, [] { W32SI_TurnWheel(-120); },
        [] { W32SI_TypeKey(VK_UP); },    [] { W32SI_TypeText("-"); },
    };
    constexpr int Frames = 24;
    window->ImmediatelyUpdateVisualState(client); // warm-up: caches and fonts
    // Counts the frames whose input moved the view, so a lost input shows.
    int moved = 0;
    const auto scale = [glyph] {
        return glyph->GetUserToCanvasTransformation().Transform(KVPIC_Point(1, 0)).x;
    };
    const double redraws = BenchSecondsOf([&] {
        for (int i = 0; i < Frames; ++i) {
            const KVPIC_Point before = glyph->GetCanvasCenterInUserCoords();
            const double scaleBefore = scale();
            inputs[size_t(i) % inputs.size()]();
            PumpMessages();
            window->ImmediatelyUpdateVisualState(client);
            moved += before != glyph->GetCanvasCenterInUserCoords() || scaleBefore != scale();
        }
    });
    // The home view's scale, pixels per user unit, for the peer.
    glyph->GotoHomeView();
    const double homeScale = glyph->GetUserToCanvasTransformation().Transform(KVPIC_Point(1, 0)).x -
                             glyph->GetUserToCanvasTransformation().Transform(KVPIC_Point(0, 0)).x;
    const double mmPerPixel = glyph->GetCanvasExtentInMillimeters().x / area.width;
    const double peerRedraw = BenchSecondsOf([&] {
        for (int i = 0; i < Frames; ++i)
            DrawWithCairo(scene, area.width, area.height, homeScale / mmPerPixel, 3);
    });

    std::printf("pictures_bench: %d objects (%zu polylines of %d points, %zu hexagons, %zu symbols)\n",
                objects, scene.Polylines.size(), PointsPerPolyline, scene.Polygons.size(),
                scene.Symbols.size());
    std::printf("  redraw of a %dx%d control, panned and zoomed by input: %8.1f ms a frame, %6.2f frames/s"
                "  (cairo %.1f ms, ratio %.2f)\n",
                area.width, area.height, 1000 * redraws / Frames, Frames / redraws,
                1000 * peerRedraw / Frames, redraws / peerRedraw);
    std::printf("  frames whose input moved the view: %d of %d\n", moved, Frames);

    // Export of the home view to 4000 x 3000 at 300 pixels per inch.
    const std::string file = (std::filesystem::temp_directory_path() / "pictures_bench.bmp").string();
    KV_RegistryFolder *options = KVPICxKVF_ImageExporter::GetFileExportOptions();
    KVIMGIO_WriteOptionsToken token;
    token.SetFormat(KVIMGIO_WriteOptionsToken::Format_BMP);
    token.SetFileName(KV_FileName(file.c_str()));
    KVPICxKVF_ImageExporter::SetOption_WriteOptionsToken(options, token);
    KVPICxKVF_ImageExporter::SetOption_ImageSizeInPixelsMethod(
        options, KVPICxKVF_ImageExporter::ImageSizeInPixels_AsGiven);
    KVPICxKVF_ImageExporter::SetOption_ImageSizeInPixels(options,
                                                         KV_Point<int32_t>(ExportWidth, ExportHeight));
    KVPICxKVF_ImageExporter::SetOption_PixelsPerInchMethod(options,
                                                           KVPICxKVF_ImageExporter::PixelsPerInch_AsGiven);
    KVPICxKVF_ImageExporter::SetOption_PixelsPerInch(options, ExportPixelsPerInch);
    KVPICxKVF_ImageExporter::SetOption_AreaToDraw(options, KVPICxKVF_ImageExporter::AreaToDraw_HomeView);
    for (int factor : {1, 4}) {
        KVPICxKVF_ImageExporter::SetOption_OversamplingFactor(options, factor);
        const double exported = BenchSecondsOf([&] {
            KVPICxKVF_ImageExporter exporter;
            exporter.Export(glyph, KVPICxKVF_ImageExporter::ExportDestination_ImageFile,
                            KVPICxKVF_ImageExporter::ShowDialogBox_No);
        });
        // The fitted scale of the 5 mm margin home view, in drawn pixels per user unit.
        const double pixelsPerMm = factor * ExportPixelsPerInch / 25.4;
        const double fit = std::min((ExportWidth * factor - 2 * 5 * pixelsPerMm) / MapWidth,
                                    (ExportHeight * factor - 2 * 5 * pixelsPerMm) / MapHeight);
        const double peer = BenchSecondsOf([&] {
            DrawWithCairo(scene, ExportWidth * factor, ExportHeight * factor, fit,
                          3 * factor * ExportPixelsPerInch / 96);
        });
        std::printf("  export to %dx%d at oversampling %d (%dx%d drawn):  %8.2f s  (cairo drawing %.2f s, "
                    "ratio %.2f)\n",
                    ExportWidth, ExportHeight, factor, ExportWidth * factor, ExportHeight * factor, exported,
                    peer, exported / peer);
    }
    std::filesystem::remove(file);
    window->Destroy();
    Gdiplus::GdiplusShutdown(gdiplusToken);
    return 0;
}
