// Draws a large map-like picture onto a 4000 x 3000 image through the device-context canvas:
// 100,000 polylines of 10 points, 10,000 filled polygons and 5,000 texts, with antialiasing off,
// on, and with dashed lines. Each case is timed beside cairo drawing the same geometry straight
// into an image surface in the same process, and the ratio is printed.
//
//   canvas_bench [polylines [cases]]
//
// draws another number of polylines (the polygons and texts stay) and only the cases named by
// the letters p (antialiasing off), a (on) and d (dashed).

#include "KVPIC_Canvas.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "w32_gdiplus.h"

#include "BenchPeerTiming.h"
#include "BenchSequence.h"

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// MakeScene builds one geometry and both painters draw it, so each printed ratio compares equal
// work. After GDI+ has started, main times, for each chosen mode, a ScenePicture drawn through
// DrawOnImage and then DrawWithCairo, both at the same pixel size. The painters match in fill
// color, line color, line width and order of shapes; a change to one belongs in the other too, or
// the ratio loses its meaning. Coordinates stay in millimetres until a painter turns them into
// pixels.
constexpr int Width = 4000, Height = 3000;
constexpr double PixelsPerInch = 300;
// 300 / 25.4 is about 11.81 pixels to the millimetre, so the picture measures about 338.7 x 254
// mm.
constexpr double PixelsPerMillimeter = PixelsPerInch / 25.4;
constexpr int DefaultNumPolylines = 100000, PointsPerPolyline = 10, NumPolygons = 10000, NumTexts = 5000;

// The geometry, in canvas millimetres (y up).
struct Scene {
    std::vector<std::vector<KVCG_Point>> Polylines;
    std::vector<std::vector<KVCG_Point>> Polygons;
    std::vector<std::pair<KVCG_Point, std::string>> Texts;
};

Scene MakeScene(int numPolylines) {
    Scene s;
    BenchSequence r;
    const double w = Width / PixelsPerMillimeter, h = Height / PixelsPerMillimeter;
    for (int i = 0; i < numPolylines; ++i) {
        std::vector<KVCG_Point> line;
        KVCG_Point p(r.Next() * w, r.Next() * h);
        for (int k = 0; k < PointsPerPolyline; ++k) {
            line.push_back(p);
            // With Next between 0 and 1, a step moves at most 3 mm on each axis. Nothing holds the
            // points inside the picture, so lines near an edge may leave it.
            p = KVCG_Point(p.x + (r.Next() - 0.5) * 6, p.y + (r.Next() - 0.5) * 6);
        }
        s.Polylines.push_back(std::move(line));
    }
    for (int i = 0; i < NumPolygons; ++i) {
        KVCG_Point c(r.Next() * w, r.Next() * h);
        double radius = 0.5 + r.Next() * 3;
        std::vector<KVCG_Point> ring;
        for (int k = 0; k < 6; ++k) {
            // Corner k lies near k times 60 degrees (pi / 3), turned on by up to 0.3 radians. That
            // is less than the step of 1.047, so the corners keep their order round the centre and
            // the outline does not cross itself.
            double a = k * 1.0471975511965976 + r.Next() * 0.3;
            ring.emplace_back(c.x + radius * std::cos(a), c.y + radius * std::sin(a));
        }
        // Repeats the first corner, so a ring holds seven points and neither painter has to close
        // it.
        ring.push_back(ring.front());
        s.Polygons.push_back(std::move(ring));
    }
    for (int i = 0; i < NumTexts; ++i)
        s.Texts.emplace_back(KVCG_Point(r.Next() * w, r.Next() * h), "Label " + std::to_string(i));
    return s;
}

enum class Mode { Plain, Antialiased, Dashed };
const char *ModeName(Mode m) {
    return m == Mode::Plain ? "antialiasing off" : m == Mode::Antialiased ? "antialiasing on" : "dashed, off";
}

struct ScenePicture : KVPIC_Picture {
    ScenePicture(const Scene &s, Mode m) : S(s), M(m) {}
    void RenderPicture(KVPIC_Canvas &c) const override {
        c.SetCoordinateSystem(KVPIC_Canvas::CoordinateSystem_Canvas);
        c.Clear(KVR_White);
        c.SetAntialiasMode(M == Mode::Antialiased ? KVPIC_Canvas::AntialiasMode_Antialiased
                                                  : KVPIC_Canvas::AntialiasMode_None);
        c.SetBrush(KVR_Color(120, 200, 120), 100);
        for (const auto &ring : S.Polygons) {
            // One Fill for each ring, to match the one cairo_fill for each ring in the peer.
            KVCG_Polygon p;
            p.BeginSegment();
            for (const KVCG_Point &q : ring)
                p.AddPoint(q);
            p.EndSegment();
            c.Fill(p);
        }
        c.SetDrawingColor(KVR_Color(40, 40, 160));
        c.SetLineWidthInMillimeters(0.25);
        // The pattern is set after the fills and taken back before the texts, so it applies to the
        // polylines alone.
        if (M == Mode::Dashed)
            c.SetDashLinePattern(KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dash4));
        for (const auto &line : S.Polylines) {
            KVCG_Line l;
            l.BeginSegment();
            for (const KVCG_Point &q : line)
                l.AddPoint(q);
            l.EndSegment();
            c.Draw(l);
        }
        c.SetSolidDashPattern();
        for (const auto &[at, text] : S.Texts)
            c.Draw(KV_String(text.c_str()), at);
    }
    // A reference, not a copy: the scene must outlive the picture.
    const Scene &S;
    Mode M;
};

// The same scene drawn by cairo into an RGB image surface.
void DrawWithCairo(const Scene &s, Mode m) {
    // Creating and freeing the surface is part of the timed call.
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_antialias(cr, m == Mode::Antialiased ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // Canvas millimetres, y up, to pixels.
    cairo_translate(cr, 0, Height);
    // With the translation before it, this maps y to 3000 - y * 11.81: y = 0 lands on the bottom
    // edge, y = 254 on the top one. Swapping the two calls would scale the translation as well.
    cairo_scale(cr, PixelsPerMillimeter, -PixelsPerMillimeter);
    cairo_set_source_rgb(cr, 120 / 255.0, 200 / 255.0, 120 / 255.0);
    for (const auto &ring : s.Polygons) {
        for (size_t i = 0; i < ring.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, ring[i].x, ring[i].y);
        // cairo_fill also clears the path, so the next ring starts afresh; cairo_stroke does the
        // same for the polylines.
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 40 / 255.0, 40 / 255.0, 160 / 255.0);
    // In user units, with the millimetre scale in force: 0.25 mm is about 2.95 pixels.
    cairo_set_line_width(cr, 0.25);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (m == Mode::Dashed) {
        // Millimetres again. The round caps reach 0.125 mm past both ends of a dash, so 0.75 mm of
        // the 1 mm gap stays visible.
        const double dashes[] = {3, 1};
        cairo_set_dash(cr, dashes, 2, 0);
    }
    for (const auto &line : s.Polylines) {
        for (size_t i = 0; i < line.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, line[i].x, line[i].y);
        cairo_stroke(cr);
    }
    cairo_set_dash(cr, nullptr, 0, 0);
    // The flipped y axis would mirror the glyphs, so texts are drawn in plain pixels and their
    // positions converted by hand with the same mapping.
    cairo_identity_matrix(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // 12 points come to 12 * 300 / 72 = 50 pixels.
    cairo_set_font_size(cr, 12 * PixelsPerInch / 72);
    for (const auto &[at, text] : s.Texts) {
        cairo_move_to(cr, at.x * PixelsPerMillimeter, Height - at.y * PixelsPerMillimeter);
        cairo_show_text(cr, text.c_str());
    }
    cairo_surface_flush(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace

int main(int argc, char **argv) {
    // atoi gives 0 for text that is not a number; the polygons and texts are then drawn without
    // polylines.
    const int numPolylines = argc > 1 ? std::atoi(argv[1]) : DefaultNumPolylines;
    const std::string cases = argc > 2 ? argv[2] : "pad";
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        std::fprintf(stderr, "GDI+ did not start\n");
        return 1;
    }
    const Scene scene = MakeScene(numPolylines);
    // Multiplied as double, so a large count cannot overflow int.
    const double points = (double)numPolylines * PointsPerPolyline;
    std::printf("%d x %d pixels: %d polylines (%.0f points), %d filled polygons, %d texts\n", Width, Height,
                numPolylines, points, NumPolygons, NumTexts);
    std::printf("%-18s %12s %16s %12s %8s\n", "case", "canvas s", "points/s", "cairo s", "ratio");
    for (Mode m : {Mode::Plain, Mode::Antialiased, Mode::Dashed}) {
        // The letters only select; the order of the cases is fixed, so "dp" still runs p first.
        const char letter = m == Mode::Plain ? 'p' : m == Mode::Antialiased ? 'a' : 'd';
        if (cases.find(letter) == std::string::npos)
            continue;
        KVPIC_PictureUtils_DrawOnImage::OptionsType options;
        options.SetImageSizeInPixels(KV_Point<int32_t>(Width, Height), PixelsPerInch);
        ScenePicture picture(scene, m);
        double canvas =
            BenchSecondsOf([&] { KVPIC_PictureUtils_DrawOnImage::DrawOnImage(picture, options); });
        double cairo = BenchSecondsOf([&] { DrawWithCairo(scene, m); });
        // points/s counts polyline points alone, though the time also covers the fills and texts.
        // A ratio above 1 means the canvas was slower.
        std::printf("%-18s %12.3f %16.0f %12.3f %8.2f\n", ModeName(m), canvas, points / canvas, cairo,
                    canvas / cairo);
        std::fflush(stdout);
    }
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
