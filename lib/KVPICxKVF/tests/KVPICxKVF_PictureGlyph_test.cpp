#include "KVPICxKVFTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double MmPerPixel = 25.4 / 96;

// ---- The view's arithmetic, on a glyph outside any window ----

struct KVPICxKVF_PictureGlyphView : ::testing::Test {
    void SetUp() override { EnsureFrameworkInitialized(); }
    QuadrantPicture picture;
};

TEST_F(KVPICxKVF_PictureGlyphView, ExtentReasonableSizeAndHomeViewFollowTheControlsSize) {
    struct Case {
        int width, height;
        double extentX, extentY;
        bool reasonable;
    };
    // The sunken border takes 2 pixels a side; the extent never falls below 1 mm.
    const Case cases[] = {
        {104, 104, 100 * MmPerPixel, 100 * MmPerPixel, true},
        {54, 54, 50 * MmPerPixel, 50 * MmPerPixel, false},
        {104, 4, 100 * MmPerPixel, 1.0, false},
        {104, 2, 100 * MmPerPixel, 1.0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        PlacedPictureGlyph glyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
        glyph.Place(KVF_Rectangle(0, 0, c.width, c.height));
        EXPECT_NEAR(glyph.GetCanvasExtentInMillimeters().x, c.extentX, 1e-9);
        EXPECT_NEAR(glyph.GetCanvasExtentInMillimeters().y, c.extentY, 1e-9);
        EXPECT_EQ(glyph.CanvasIsReasonableSize(), c.reasonable);
        EXPECT_EQ(glyph.IsViewEstablished(), c.reasonable);
    }
}

TEST_F(KVPICxKVF_PictureGlyphView, TooSmallAControlRetriesTheHomeViewUntilItIsEnlarged) {
    PlacedPictureGlyph glyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    glyph.Place(KVF_Rectangle(0, 0, 54, 54));
    EXPECT_FALSE(glyph.IsViewEstablished());
    glyph.Place(KVF_Rectangle(0, 0, 404, 204));
    ASSERT_TRUE(glyph.IsViewEstablished());
    // The 100-unit box fills the height less 5 mm above and below, centred.
    const double height = 200 * MmPerPixel;
    EXPECT_NEAR(ViewScale(glyph), (height - 10) / 100, 1e-9);
    const KVPIC_Point low = glyph.GetUserToCanvasTransformation().Transform(KVPIC_Point(0, 0));
    EXPECT_NEAR(low.y, 5.0, 1e-9);
    EXPECT_NEAR(low.x, (400 * MmPerPixel - (height - 10)) / 2, 1e-9);
}

TEST_F(KVPICxKVF_PictureGlyphView, ClientAndCanvasConversionsRoundAsTheScreenDoes) {
    PlacedPictureGlyph glyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    glyph.Place(KVF_Rectangle(10, 20, 204, 104));
    struct Case {
        KVF_Point client;
        KVPIC_Point canvas;
    };
    // The picture area starts 2 pixels inside the box; canvas y runs upwards from its bottom.
    const Case cases[] = {
        {{12, 22}, {0, 100 * MmPerPixel}},
        {{12, 122}, {0, 0}},
        {{212, 122}, {200 * MmPerPixel, 0}},
        {{62, 72}, {50 * MmPerPixel, 50 * MmPerPixel}},
    };
    for (const Case &c : cases) {
        const KVPIC_Point canvas = glyph.ClientToCanvas(c.client);
        EXPECT_NEAR(canvas.x, c.canvas.x, 1e-9);
        EXPECT_NEAR(canvas.y, c.canvas.y, 1e-9);
        EXPECT_EQ(glyph.CanvasToClient(canvas), c.client);
    }
    // Half a pixel rounds down, anything more up: ceil(v - 0.5).
    EXPECT_EQ(glyph.CanvasToClient(KVPIC_Point(10.5 * MmPerPixel, 0)).x, 12 + 10);
    EXPECT_EQ(glyph.CanvasToClient(KVPIC_Point(10.51 * MmPerPixel, 0)).x, 12 + 11);
}

TEST_F(KVPICxKVF_PictureGlyphView, ResizingKeepsTheCentreAndTheScale) {
    PlacedPictureGlyph glyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    glyph.Place(KVF_Rectangle(0, 0, 304, 304));
    glyph.Zoom(3.0, KVPIC_Point(20, 30), KVPICxKVF_PictureGlyph::CoordSystem_User);
    const KVPIC_Point centre = glyph.GetCanvasCenterInUserCoords();
    const double scale = ViewScale(glyph);
    glyph.Place(KVF_Rectangle(0, 0, 504, 204));
    EXPECT_NEAR(ViewScale(glyph), scale, 1e-12);
    const KVPIC_Point after = ClientToUser(glyph, glyph.GlyphToClient(KVF_Point(252, 102)));
    EXPECT_NEAR(after.x, centre.x, 1e-9);
    EXPECT_NEAR(after.y, centre.y, 1e-9);
}

TEST_F(KVPICxKVF_PictureGlyphView, ZoomKeepsTheFixedPointAndRefusesAViewThatWouldBeSingular) {
    PlacedPictureGlyph glyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    glyph.Place(KVF_Rectangle(0, 0, 304, 304));
    const KVPIC_Point fixedCanvas(20, 60);
    const KVPIC_Point fixedUser =
        glyph.ConvertToUserCoords(fixedCanvas, KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
    const double scale = ViewScale(glyph);
    glyph.Zoom(4.0, fixedCanvas, KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
    EXPECT_NEAR(ViewScale(glyph), 4 * scale, 1e-12);
    const KVPIC_Point back = glyph.GetUserToCanvasTransformation().Transform(fixedUser);
    EXPECT_NEAR(back.x, fixedCanvas.x, 1e-9);
    EXPECT_NEAR(back.y, fixedCanvas.y, 1e-9);

    // Factors that would make the view collapse or overflow change nothing; an ordinary one after
    // them still works.
    for (double factor : {1e-300, 1e300, 0.0, -2.0, std::nan("")}) {
        SCOPED_TRACE(factor);
        const double before = ViewScale(glyph);
        EXPECT_FALSE(glyph.CanZoom(factor));
        glyph.Zoom(factor, fixedCanvas, KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
        EXPECT_EQ(ViewScale(glyph), before);
    }
    for (int i = 0; i < 2000; ++i)
        glyph.Zoom(0.5, fixedCanvas, KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
    const KVCG_AffineTransformation inverse = glyph.GetCanvasToUserTransformation();
    const KVPIC_Point u = inverse.Transform(KVPIC_Point(1, 1));
    EXPECT_TRUE(std::isfinite(u.x) && std::isfinite(u.y));
    EXPECT_GT(ViewScale(glyph), 0.0);
    EXPECT_TRUE(glyph.CanZoom(2.0));
}

TEST_F(KVPICxKVF_PictureGlyphView, AZoomByZeroThroughTheUncheckedPathIsReported) {
    PlacedPictureGlyph glyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    glyph.Place(KVF_Rectangle(0, 0, 304, 304));
    const std::string log = ReportedAssertions(
        [&] { glyph.ZoomImp(0.0, KVPIC_Point(0, 0), KVPICxKVF_PictureGlyph::CoordSystem_Canvas); });
    EXPECT_NE(log.find("ZoomFactor > 0.0"), std::string::npos) << log;
}

TEST_F(KVPICxKVF_PictureGlyphView, DisplayOnlyGlyphTakesNoFocusAndLeavesKeysCommandsAndUpdatesAlone) {
    PlacedPictureGlyph glyph(&picture, KVPICxKVF_PictureGlyph::InteractionMode_DisplayOnly);
    glyph.Place(KVF_Rectangle(0, 0, 304, 304));
    EXPECT_FALSE(glyph.IsFocusable());
    const double scale = ViewScale(glyph);
    KVF_DownKeyMessage plus('+');
    glyph.HandleKey(plus, true);
    EXPECT_FALSE(plus.IsHandled());
    KVPICxKVF_GotoHomeViewCommandUpdateMessage update;
    glyph.HandleUpdate(update, true);
    EXPECT_FALSE(update.IsHandled());
    EXPECT_EQ(ViewScale(glyph), scale);

    PlacedPictureGlyph interactive(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    EXPECT_TRUE(interactive.IsFocusable());
}

TEST_F(KVPICxKVF_PictureGlyphView, CopyExportAndHomeViewAreAvailableOnlyWhenInteractive) {
    for (auto mode : {KVPICxKVF_PictureGlyph::InteractionMode_Interactive,
                      KVPICxKVF_PictureGlyph::InteractionMode_DisplayOnly}) {
        SCOPED_TRACE(mode);
        PlacedPictureGlyph glyph(&picture, mode);
        KVF_CopyCommandUpdateMessage copy;
        KVPICxKVF_ExportToFileCommandUpdateMessage exportToFile;
        KVPICxKVF_GotoHomeViewCommandUpdateMessage home;
        for (KVF_StandardCommandUpdateMessage *update :
             std::initializer_list<KVF_StandardCommandUpdateMessage *>{&copy, &exportToFile, &home}) {
            // Only the second try of the routing.
            glyph.HandleUpdate(*update, false);
            EXPECT_FALSE(update->IsHandled());
            glyph.HandleUpdate(*update, true);
            const bool interactive = mode == KVPICxKVF_PictureGlyph::InteractionMode_Interactive;
            EXPECT_EQ(update->IsHandled(), interactive);
            EXPECT_EQ(update->Enabled, interactive);
        }
        // 'c' without control is left for others; it starts no export.
        KVF_DownKeyMessage c('c');
        glyph.HandleKey(c, true);
        EXPECT_FALSE(c.IsHandled());
    }
}

TEST_F(KVPICxKVF_PictureGlyphView, TheSetMouseToolUpdateIsCheckedForTheCurrentToolInEveryGlyph) {
    ScopedMouseTool zoom(KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::GetTheZoomTool());
    PlacedPictureGlyph a(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    PlacedPictureGlyph b(&picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
    // Choosing the pan tool in one glyph changes it for both.
    KVPICxKVF_SetMouseToolCommandMessage choose(KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::GetThePanTool());
    a.HandleCommand(choose, true);
    EXPECT_TRUE(choose.IsHandled());
    for (KVPICxKVF_PictureGlyph *g :
         {static_cast<KVPICxKVF_PictureGlyph *>(&a), static_cast<KVPICxKVF_PictureGlyph *>(&b)}) {
        KVPICxKVF_SetMouseToolCommandUpdateMessage pan(
            KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::GetThePanTool());
        KVPICxKVF_SetMouseToolCommandUpdateMessage zoomUpdate(
            KVPICxKVF_ZoomAndPanPictureGlyphMouseTool::GetTheZoomTool());
        g->HandleUpdate(pan, true);
        g->HandleUpdate(zoomUpdate, true);
        EXPECT_TRUE(pan.Enabled && pan.ToggleState);
        EXPECT_TRUE(zoomUpdate.Enabled && !zoomUpdate.ToggleState);
    }
}

} // namespace

namespace {

// ---- Whole programs on the headless display ----

// The colour a quadrant shows at its centre, and the three others a few pixels around the
// picture's centre, read back where the view says they land.
std::vector<std::string> QuadrantsSeen(const PictureProgram &p) {
    const KVF_Point centres[4] = {UserToClient(*p.glyph, {25, 25}), UserToClient(*p.glyph, {75, 25}),
                                  UserToClient(*p.glyph, {25, 75}), UserToClient(*p.glyph, {75, 75})};
    std::vector<std::string> seen;
    for (const KVF_Point &c : centres) {
        char text[16];
        std::snprintf(text, sizeof text, "%06x", PictureProgram::At(c));
        seen.push_back(text);
    }
    return seen;
}

std::vector<std::string> QuadrantColours() {
    std::vector<std::string> colours;
    for (const KVR_Color &c :
         {QuadrantLowerLeft, QuadrantLowerRight, QuadrantUpperLeft, QuadrantUpperRight}) {
        char text[16];
        std::snprintf(text, sizeof text, "%06x", Rgb(c));
        colours.push_back(text);
    }
    return colours;
}

TEST(KVPICxKVF_PictureGlyphProgram, OpensAtTheHomeViewWithItsMarginAndDrawsWhereTheViewSays) {
    RUN_IN_A_FRESH_PROCESS();
    PictureProgram p;
    std::vector<std::string> seen;
    uint32_t outsideLeft = 0, insideLeft = 0, outsideTop = 0, insideTop = 0;
    double scale = 0;
    RunProgramHere([&p] { return p.Make(); }, {p.Enlarge(), PictureProgram::Do([&] {
                                                   seen = QuadrantsSeen(p);
                                                   scale = ViewScale(*p.glyph);
                                                   // The picture's left edge lies 5 mm inside the area.
                                                   const KVF_Point left = UserToClient(*p.glyph, {0, 25});
                                                   outsideLeft = PictureProgram::At({left.x - 3, left.y});
                                                   insideLeft = PictureProgram::At({left.x + 2, left.y});
                                                   const KVF_Point top = UserToClient(*p.glyph, {25, 100});
                                                   outsideTop = PictureProgram::At({top.x, top.y - 3});
                                                   insideTop = PictureProgram::At({top.x, top.y + 2});
                                               })});
    EXPECT_EQ(seen, QuadrantColours());
    const uint32_t background = Rgb(KVF_GetColorMetric(KVF_ColorMetric_WindowBackground));
    EXPECT_EQ(outsideLeft, background);
    EXPECT_EQ(insideLeft, Rgb(QuadrantLowerLeft));
    EXPECT_EQ(outsideTop, background);
    EXPECT_EQ(insideTop, Rgb(QuadrantUpperLeft));
    // 450 pixels of picture area: (450 px in mm - 2 x 5 mm) / 100 units.
    EXPECT_NEAR(scale, (450 * MmPerPixel - 10) / 100, 1e-9);
}

TEST(KVPICxKVF_PictureGlyphProgram, ARotatedPictureIsDrawnWhereItsRotatedViewPutsIt) {
    RUN_IN_A_FRESH_PROCESS();
    PictureProgram p(KVF_Rectangle(20, 20, 454, 454), 30);
    std::vector<std::string> seen;
    double rotation = 0;
    RunProgramHere([&p] { return p.Make(); }, {p.Enlarge(), PictureProgram::Do([&] {
                                                   seen = QuadrantsSeen(p);
                                                   rotation =
                                                       p.glyph->GetUserToCanvasTransformation().GetRotation();
                                               })});
    EXPECT_EQ(seen, QuadrantColours());
    EXPECT_NEAR(rotation, 30.0, 1e-9);
}

TEST(KVPICxKVF_PictureGlyphProgram, KeysZoomScrollAndGoHome) {
    RUN_IN_A_FRESH_PROCESS();
    PictureProgram p;
    struct Snapshot {
        double scale;
        KVPIC_Point centre;
        std::vector<std::string> quadrants;
    };
    std::vector<Snapshot> shots;
    auto snap = [&] {
        return PictureProgram::Do([&] {
            shots.push_back({ViewScale(*p.glyph), p.glyph->GetCanvasCenterInUserCoords(), QuadrantsSeen(p)});
        });
    };
    auto type = [](UINT vk, UINT modifier = 0) {
        return [vk, modifier] {
            if (modifier)
                W32SI_PressKey(modifier, TRUE);
            W32SI_TypeKey(vk);
            if (modifier)
                W32SI_PressKey(modifier, FALSE);
            KeepGoing();
        };
    };
    auto text = [](const char *t) {
        return [t] {
            W32SI_TypeText(t);
            KeepGoing();
        };
    };
    RunProgramHere([&p] { return p.Make(); },
                   {p.Enlarge(), snap(),                                    // 0 home
                    text("+"), snap(), text("+"), snap(),                   // 1, 2
                    text("-"), text("-"), snap(),                           // 3: back
                    type(VK_RIGHT), snap(),                                 // 4: a small step right
                    type(VK_RIGHT, VK_CONTROL), snap(),                     // 5: a large step right
                    type(VK_RIGHT, VK_SHIFT), type(VK_UP, VK_MENU), snap(), // 6: suppressed
                    type(VK_HOME), snap()});                                // 7: home again
    ASSERT_EQ(shots.size(), 8u);
    const double home = shots[0].scale;
    EXPECT_NEAR(shots[1].scale, 2 * home, 1e-12);
    EXPECT_NEAR(shots[2].scale, 4 * home, 1e-12);
    EXPECT_NEAR(shots[3].scale, home, 1e-12);
    for (int i : {1, 2, 3}) {
        EXPECT_NEAR(shots[i].centre.x, shots[0].centre.x, 1e-9) << i;
        EXPECT_NEAR(shots[i].centre.y, shots[0].centre.y, 1e-9) << i;
    }
    // Scrolling right shows what lay to the right: the centre moves by 0.1 and then 0.9 of the
    // extent, in user units.
    const double extent = 450 * MmPerPixel / home;
    EXPECT_NEAR(shots[4].centre.x - shots[3].centre.x, 0.1 * extent, 1e-9);
    EXPECT_NEAR(shots[5].centre.x - shots[4].centre.x, 0.9 * extent, 1e-9);
    EXPECT_NEAR(shots[6].centre.x, shots[5].centre.x, 1e-12);
    EXPECT_NEAR(shots[6].centre.y, shots[5].centre.y, 1e-12);
    EXPECT_NEAR(shots[7].scale, home, 1e-12);
    EXPECT_NEAR(shots[7].centre.x, 50, 1e-9);
    for (int i : {0, 3, 7})
        EXPECT_EQ(shots[i].quadrants, QuadrantColours()) << i;
}

TEST(KVPICxKVF_PictureGlyphProgram, APictureAskingForARedrawIsDrawnAgainAfterItsDelay) {
    RUN_IN_A_FRESH_PROCESS();
    PictureProgram p;
    p.Picture.RedrawDelayMs = 200;
    std::vector<int> counts;
    auto count = [&] { return PictureProgram::Do([&] { counts.push_back(p.Picture.Renderings); }); };
    auto wait = [](DWORD ms) { return [ms] { LetTimePass(ms); }; };
    RunProgramHere([&p] { return p.Make(); },
                   {p.Enlarge(), count(), wait(199), count(), wait(1), count(), wait(200), count(),
                    // A request of a day or more starts no timer: one last redraw, then none.
                    PictureProgram::Do([&] { p.Picture.RedrawDelayMs = 86400000; }), wait(200), count(),
                    wait(5000), count()});
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(counts[2], counts[0] + 1);
    EXPECT_EQ(counts[3], counts[0] + 2);
    EXPECT_EQ(counts[4], counts[0] + 3);
    EXPECT_EQ(counts[5], counts[4]);
}

} // namespace

// ---- A pan moves the kept picture ----

namespace {

// Wide lines at every slope, a filled band and text crossing the whole picture, so that every strip
// a pan uncovers cuts through some of each. The band's colour can change from one drawing to the
// next, so that a pixel tells which drawing drew it; a frame around the canvas, when asked for, is
// placed against the canvas's edges.
class CrossingPicture : public KVPIC_Picture {
public:
    KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const override { return KVPIC_BBox(0, 0, 100, 100); }
    void RenderPicture(KVPIC_Canvas &canvas) const override {
        ++Renderings;
        canvas.SetBrush(Band, 100.0);
        canvas.Fill(KVCG_Polygon(KVCG_BBox(-20, -20, 140, 70)));
        canvas.SetDrawingColor(KVR_Color(200, 0, 0));
        canvas.SetLineWidthInMillimeters(1.3);
        KVCG_Line lines;
        lines.BeginSegment();
        for (int i = 0; i <= 12; ++i)
            lines.AddPoint(KVCG_Point(-10 + i * 10, i % 2 ? 95 : 5 + i * 3));
        lines.EndSegment();
        lines.BeginSegment();
        lines.AddPoint(KVCG_Point(-20, 50));
        lines.AddPoint(KVCG_Point(120, 43));
        lines.EndSegment();
        canvas.Draw(lines);
        canvas.SetTextColor(KVR_Color(0, 0, 0));
        canvas.Draw(KV_String("Moved, not drawn again"), KVPIC_Point(50, 70));
        if (Framed) {
            const KVPIC_BBox frame = canvas.GetCanvasBoundingBoxInCanvasCoords();
            KVCG_Line outline;
            outline.BeginSegment();
            for (const KVPIC_Point &c :
                 {KVPIC_Point(frame.x + 2, frame.y + 2), KVPIC_Point(frame.x + frame.width - 2, frame.y + 2),
                  KVPIC_Point(frame.x + frame.width - 2, frame.y + frame.height - 2),
                  KVPIC_Point(frame.x + 2, frame.y + frame.height - 2),
                  KVPIC_Point(frame.x + 2, frame.y + 2)})
                outline.AddPoint(c);
            outline.EndSegment();
            canvas.CanvasDraw(outline);
        }
    }

    KVR_Color Band{230, 220, 160};
    bool Framed = false;
    mutable int Renderings = 0;
};

// The picture glyph over the crossing picture at a known place of the main window.
struct PanProgram {
    static constexpr int Side = 240;
    KVF_Rectangle Place{30, 30, Side + 4, Side + 4};
    CrossingPicture Picture;
    PlacingRecorder *Recorder = nullptr;
    KVPICxKVF_PictureGlyph *Glyph = nullptr;

    KVF_Glyph *Make() {
        Recorder = new PlacingRecorder;
        Glyph = new KVPICxKVF_PictureGlyph(&Picture, KVPICxKVF_PictureGlyph::InteractionMode_Interactive);
        Recorder->Add(Glyph, Place);
        return Recorder;
    }
    std::function<void()> Enlarge() {
        return [this] {
            SetWindowPos(MainWindowHandle(), nullptr, 0, 0, Place.x + Place.width + 100,
                         Place.y + Place.height + 100, SWP_NOZORDER | SWP_NOMOVE);
            KeepGoing();
        };
    }
    // Moves the view as a drag of the mouse by (dx, dy) client pixels does.
    void Pan(int dx, int dy) {
        const KVF_Point from(Place.x + Side / 2, Place.y + Side / 2);
        Glyph->Translate(Glyph->ClientToCanvas(KVF_Point(from.x + dx, from.y + dy)),
                         ClientToUser(*Glyph, from));
    }
    // The picture area's pixels, 0xRRGGBB, row by row.
    std::vector<uint32_t> Pixels() const {
        HWND hwnd = MainWindowHandle();
        std::vector<uint32_t> window;
        int w = 0, h = 0;
        W32SI_GetWindowPixels(hwnd, &window, &w, &h);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        RECT frame{};
        GetWindowRect(hwnd, &frame);
        const KVF_Rectangle area = Glyph->GetPictureBoundingBox();
        const KVF_Point corner = Glyph->GlyphToClient(KVF_Point(area.x, area.y));
        std::vector<uint32_t> out;
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x) {
                const int px = origin.x - frame.left + corner.x + x, py = origin.y - frame.top + corner.y + y;
                out.push_back(px >= 0 && py >= 0 && px < w && py < h
                                  ? window[size_t(py) * size_t(w) + size_t(px)] & 0xFFFFFFu
                                  : 0xFF000000u);
            }
        return out;
    }
};

size_t Differences(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    size_t n = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        n += a[i] != b[i];
    return n;
}

} // namespace

// After a pan the control shows the picture it drew, moved, and draws only the strips the pan
// uncovered, each as the whole picture at the new view draws it there: the band keeps the colour
// of the first drawing where it was moved and has the new colour in the strips; the two strips of a
// diagonal pan are two drawings.
TEST(KVPICxKVF_PictureGlyphProgram, APanMovesThePictureAndDrawsOnlyTheStripsItUncovers) {
    RUN_IN_A_FRESH_PROCESS();
    PanProgram p;
    std::vector<uint32_t> before, after, whole;
    int renderings = 0, afterPan = 0;
    RunProgramHere([&p] { return p.Make(); },
                   {p.Enlarge(),
                    // The map's own paints draw its box alone, as every
                    // later one does.
                    PictureProgram::Do([&] { p.Glyph->QueueVisualStateUpdate(); }), PictureProgram::Do([&] {
                        before = p.Pixels();
                        renderings = p.Picture.Renderings;
                        p.Picture.Band = KVR_Color(120, 200, 240);
                        p.Pan(30, -20);
                    }),
                    PictureProgram::Do([&] {
                        after = p.Pixels();
                        afterPan = p.Picture.Renderings;
                        p.Glyph->QueueVisualStateUpdate();
                    }),
                    PictureProgram::Do([&] { whole = p.Pixels(); })});
    EXPECT_EQ(afterPan, renderings + 2);
    const int side = PanProgram::Side;
    ASSERT_EQ(before.size(), size_t(side * side));
    ASSERT_EQ(after.size(), before.size());
    ASSERT_EQ(whole.size(), before.size());
    // Everything still shown is the first drawing moved by (30, -20) pixels.
    size_t moved = 0, differing = 0;
    for (int y = 0; y < side - 20; ++y)
        for (int x = 30; x < side; ++x, ++moved)
            differing += after[size_t(y * side + x)] != before[size_t((y + 20) * side + x - 30)];
    EXPECT_EQ(differing, 0u) << "of " << moved;
    // The strips are what the whole drawing has there, band, lines and text cut by their edges.
    size_t inStrips = 0, differingInStrips = 0;
    int newBand = 0, newBandInStrips = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const size_t i = size_t(y * side + x);
            const bool strip = x < 30 || y >= side - 20;
            if (strip) {
                ++inStrips;
                differingInStrips += after[i] != whole[i];
            }
            if (after[i] == Rgb(KVR_Color(120, 200, 240))) {
                ++newBand;
                newBandInStrips += strip;
            }
        }
    EXPECT_EQ(differingInStrips, 0u) << "of " << inStrips;
    EXPECT_GT(newBand, 0);
    EXPECT_EQ(newBandInStrips, newBand);
}

// Once the pans have stopped for a moment the picture is drawn whole again and shows what a whole
// drawing at the new view shows, to the pixel. A pan of a fraction of a pixel, a zoom and a picture
// that places a frame against the canvas's edges are drawn whole at once.
TEST(KVPICxKVF_PictureGlyphProgram, AMovedPictureIsDrawnWholeOnceThePansStop) {
    RUN_IN_A_FRESH_PROCESS();
    struct Move {
        const char *What;
        std::function<void(PanProgram &)> Apply;
        bool Framed;
        int Drawings; // at the move itself
        bool Moved;   // the kept picture moved, to be drawn whole when the pans stop
    };
    const Move moves[] = {
        {"diagonal pan", [](PanProgram &p) { p.Pan(37, 23); }, false, 2, true},
        {"pan to the left", [](PanProgram &p) { p.Pan(-61, 0); }, false, 1, true},
        {"pan upwards", [](PanProgram &p) { p.Pan(0, -45); }, false, 1, true},
        {"pan by a fraction of a pixel",
         [](PanProgram &p) { p.Glyph->ScrollDiagonally(KV_Point<double>(0.077, -0.031)); }, false, 1, false},
        {"zoom", [](PanProgram &p) { p.Glyph->ZoomIn(); }, false, 1, false},
        {"pan of a framed picture", [](PanProgram &p) { p.Pan(25, 14); }, true, 1, false},
    };
    constexpr int64_t settle = KVPICxKVF_PictureGlyph::PanSettleMilliseconds;
    PanProgram p;
    std::vector<std::function<void()>> steps = {p.Enlarge()};
    std::vector<int> atMove, beforeSettling, settled;
    std::vector<std::vector<uint32_t>> settledPixels, whole;
    int start = 0;
    for (const Move &move : moves) {
        steps.push_back(PictureProgram::Do([&p, &move] {
            p.Picture.Framed = move.Framed;
            p.Glyph->QueueVisualStateUpdate();
        }));
        steps.push_back(PictureProgram::Do([&p, &move, &start] {
            start = p.Picture.Renderings;
            move.Apply(p);
        }));
        steps.push_back(PictureProgram::Do([&] { atMove.push_back(p.Picture.Renderings - start); }));
        steps.push_back([] { LetTimePass(DWORD(settle - 1)); });
        steps.push_back(PictureProgram::Do([&] { beforeSettling.push_back(p.Picture.Renderings - start); }));
        steps.push_back([] { LetTimePass(1); });
        steps.push_back(PictureProgram::Do([&] {
            settled.push_back(p.Picture.Renderings - start);
            settledPixels.push_back(p.Pixels());
            p.Glyph->QueueVisualStateUpdate();
        }));
        steps.push_back(PictureProgram::Do([&] { whole.push_back(p.Pixels()); }));
    }
    RunProgramHere([&p] { return p.Make(); }, steps);
    ASSERT_EQ(whole.size(), std::size(moves));
    for (size_t i = 0; i < std::size(moves); ++i) {
        const Move &move = moves[i];
        EXPECT_EQ(atMove[i], move.Drawings) << move.What;
        EXPECT_EQ(beforeSettling[i], move.Drawings) << move.What;
        EXPECT_EQ(settled[i], move.Drawings + (move.Moved ? 1 : 0)) << move.What;
        EXPECT_EQ(Differences(settledPixels[i], whole[i]), 0u) << move.What;
    }
}
