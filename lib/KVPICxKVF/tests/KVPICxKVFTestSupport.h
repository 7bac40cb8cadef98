#pragma once
// What the picture-control tests share: a picture of four coloured quadrants over the user box
// (0, 0) - (100, 100), optionally rotated, whose centre (50, 50) is a corner that the tests find by
// pixel read-back; a picture glyph whose box a test sets directly; and a program that shows one
// picture glyph at a known rectangle of a large main window.

#include "../../KVF/tests/KVFControlTestSupport.h"
#include "KVCG_Line.h"
#include "KVPIC_Canvas.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KVPICxKVF_PictureGlyphMouseTool.h"

#include <cmath>
#include <functional>

// The quadrants as seen with the user y axis upwards.
inline const KVR_Color QuadrantLowerLeft(255, 0, 0);
inline const KVR_Color QuadrantLowerRight(0, 160, 0);
inline const KVR_Color QuadrantUpperLeft(0, 0, 255);
inline const KVR_Color QuadrantUpperRight(255, 200, 0);

inline uint32_t Rgb(const KVR_Color &c) {
    return (uint32_t(c.GetRed()) << 16) | (uint32_t(c.GetGreen()) << 8) | c.GetBlue();
}

class QuadrantPicture : public KVPIC_Picture {
public:
    explicit QuadrantPicture(double rotation = 0) : Rotation(rotation) {}
    KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const override { return KVPIC_BBox(0, 0, 100, 100); }
    double GetAxisRotationInDegreesCounterclockwise() const override { return Rotation; }
    void RenderPicture(KVPIC_Canvas &canvas) const override {
        ++Renderings;
        Quadrant(canvas, 0, 0, QuadrantLowerLeft);
        Quadrant(canvas, 50, 0, QuadrantLowerRight);
        Quadrant(canvas, 0, 50, QuadrantUpperLeft);
        Quadrant(canvas, 50, 50, QuadrantUpperRight);
        if (RedrawDelayMs >= 0 && canvas.GetPersistentPictureSupport())
            canvas.GetPersistentPictureSupport()->SetRecommendedAutomaticRedrawDelay(
                KV_ElapsedTime(RedrawDelayMs));
    }

    double Rotation;
    // A delay the picture asks for at every drawing; negative: none.
    int64_t RedrawDelayMs = -1;
    mutable int Renderings = 0;

private:
    static void Quadrant(KVPIC_Canvas &canvas, double x, double y, const KVR_Color &color) {
        canvas.SetBrush(color, 100.0);
        canvas.Fill(KVCG_Polygon(KVCG_BBox(x, y, 50, 50)));
    }
};

// A picture glyph outside any window, given its box as a layout would.
class PlacedPictureGlyph : public KVPICxKVF_PictureGlyph {
public:
    using KVPICxKVF_PictureGlyph::KVPICxKVF_PictureGlyph;
    void Place(const KVF_Rectangle &r) {
        BoundingBox = r;
        AcceptLayout();
    }
};

// Restores the program-wide mouse tool at the end of a test.
struct ScopedMouseTool {
    explicit ScopedMouseTool(KVPICxKVF_PictureGlyphMouseTool *tool)
        : Previous(KVPICxKVF_PictureGlyph::GetMouseTool()) {
        KVPICxKVF_PictureGlyph::SetMouseTool(tool);
    }
    ~ScopedMouseTool() { KVPICxKVF_PictureGlyph::SetMouseTool(Previous); }
    KVPICxKVF_PictureGlyphMouseTool *Previous;
};

// Where a user point lands in the client area.
inline KVF_Point UserToClient(const KVPICxKVF_PictureGlyph &glyph, const KVPIC_Point &user) {
    return glyph.CanvasToClient(glyph.GetUserToCanvasTransformation().Transform(user));
}

inline KVPIC_Point ClientToUser(const KVPICxKVF_PictureGlyph &glyph, KVF_Point client) {
    return glyph.GetCanvasToUserTransformation().Transform(glyph.ClientToCanvas(client));
}

// The view's scale in millimetres per user unit.
inline double ViewScale(const KVPICxKVF_PictureGlyph &glyph) {
    const KVCG_AffineTransformation t = glyph.GetUserToCanvasTransformation();
    return std::hypot(t.Transform(KVCG_Point(1, 0)).x - t.Transform(KVCG_Point(0, 0)).x,
                      t.Transform(KVCG_Point(1, 0)).y - t.Transform(KVCG_Point(0, 0)).y);
}

// One picture glyph at a rectangle of a main window made large enough for it.
struct PictureProgram {
    explicit PictureProgram(KVF_Rectangle place = KVF_Rectangle(20, 20, 454, 454), double rotation = 0)
        : Place(place), Picture(rotation) {}

    KVF_Glyph *Make() {
        recorder = new PlacingRecorder;
        glyph = new KVPICxKVF_PictureGlyph(&Picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
        recorder->Add(glyph, Place);
        return recorder;
    }
    // The first step: a main window that holds the glyph with room to spare, and the focus on it.
    std::function<void()> Enlarge() {
        return [this] {
            SetWindowPos(MainWindowHandle(), nullptr, 0, 0, Place.x + Place.width + 200,
                         Place.y + Place.height + 200, SWP_NOZORDER | SWP_NOMOVE);
            glyph->PutOnFocusPath();
            KeepGoing();
        };
    }
    // Runs f in a step of its own, after the program drew what came before.
    static std::function<void()> Do(std::function<void()> f) {
        return [f] {
            f();
            KeepGoing();
        };
    }
    // The colour drawn at a client point, 0xRRGGBB.
    static uint32_t At(KVF_Point p) { return ClientPixel(p.x, p.y); }

    KVF_Rectangle Place;
    QuadrantPicture Picture;
    PlacingRecorder *recorder = nullptr;
    KVPICxKVF_PictureGlyph *glyph = nullptr;
};
