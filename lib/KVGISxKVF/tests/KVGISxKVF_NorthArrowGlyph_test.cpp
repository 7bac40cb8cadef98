// The north arrow: its angle followed from the focused map of a rotated picture on every idle pass,
// kept when the focus moves to another control, its tooltip in both states, its fixed size and
// the arrow drawn in it, and redraws queued only for a changed angle.

#include "KVGISxKVFMapTestSupport.h"

#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_Tooltips.h"
#include "KVGIS_NorthArrowPicture.h"
#include "KVGISxKVF_NorthArrowGlyph.h"

#include <cmath>

using namespace MapTest;

namespace {

std::string Tooltip(KVF_Glyph *glyph) {
    KVF_TooltipsMessage tip;
    glyph->Dispatch(tip);
    return tip.IsHandled() ? Str(tip.GetMessageText()) : "<unhandled>";
}

// The number of pixels of the client rectangle unlike its top-left one, from one read-back.
int DrawnPixels(const KVF_Rectangle &r) {
    HWND hwnd = MainWindowHandle();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    W32SI_GetWindowPixels(hwnd, &pixels, &w, &h);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT window{};
    GetWindowRect(hwnd, &window);
    const int left = origin.x - window.left + r.x, top = origin.y - window.top + r.y;
    if (left < 0 || top < 0 || left + r.width > w || top + r.height > h)
        return -1;
    const auto at = [&](int x, int y) { return pixels[size_t(top + y) * size_t(w) + size_t(left + x)]; };
    int drawn = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            drawn += at(x, y) != at(0, 0);
    return drawn;
}

// A north arrow that counts the redraws it queues.
class CountingNorthArrow : public KVGISxKVF_NorthArrowGlyph {
public:
    using KVGISxKVF_NorthArrowGlyph::KVGISxKVF_NorthArrowGlyph;
    void QueueVisualStateUpdate() override {
        ++Redraws;
        KVGISxKVF_NorthArrowGlyph::QueueVisualStateUpdate();
    }
    int Redraws = 0;
};

} // namespace

TEST(KVGISxKVF_NorthArrowGlyph, FollowsTheFocusedMapAndKeepsItsAngleWithoutOne) {
    RUN_IN_A_FRESH_PROCESS();
    const std::string folder = Folder("north-arrow");
    WriteLayers(folder);
    // The picture turned 30 degrees counterclockwise: north lies 30 degrees left of the top.
    MapProgram p(folder, KVF_Rectangle(20, 20, 400, 300), 30);
    KVGISxKVF_NorthArrowGlyph *arrow = nullptr;
    KVF_FloatInputGlyph *other = nullptr;
    const KVF_Rectangle arrowPlace(440, 20, 32, 32);
    p.MakeExtras = [&] {
        arrow = new KVGISxKVF_NorthArrowGlyph(0, KVGIS_NorthArrowPicture::UnknownMagneticDeclination);
        other = new KVF_FloatInputGlyph(1.0, 6, 0, 100, 0);
        return std::vector<std::pair<KVF_Glyph *, KVF_Rectangle>>{{arrow, arrowPlace},
                                                                  {other, KVF_Rectangle(440, 80, 120, 24)}};
    };
    struct Seen {
        double angle;
        std::string tip;
        int drawn;
    };
    std::vector<Seen> seen;
    const auto look = Step([&] {
        seen.push_back({arrow->GetNorthArrowAngle(), Tooltip(arrow), DrawnPixels(arrowPlace)});
    });
    KVF_Glyph::GlyphSizeRequest size;
    RunProgramHere(
        [&p] { return p.Make(); },
        {p.Enlarge(), Step([&] {
             size = (arrow->UpdateDesiredSize(), arrow->GetDesiredSize());
             seen.push_back({arrow->GetNorthArrowAngle(), Tooltip(arrow), DrawnPixels(arrowPlace)});
             arrow->ActivateAutoupdateMode();
         }),
         look, Step([&] { Click(other); }), look, Step([&] { Click(p.glyph); }), look});
    const KVF_Point metric = KVF_GetSizeMetric(KVF_SizeMetric_Space32);
    EXPECT_EQ(size.Natural, metric);
    EXPECT_EQ(size.Minimum, metric);
    EXPECT_EQ(size.Maximum, metric);
    ASSERT_EQ(seen.size(), 4u);
    const std::string following = "The direction of north is -30 degrees clockwise from the top of the map.";
    // Before the update is on: the constructor's angle and nothing to say it has no map.
    EXPECT_EQ(seen[0].angle, 0);
    EXPECT_EQ(seen[0].tip, "The direction of north is 0 degrees clockwise from the top of the map.");
    EXPECT_EQ(seen[1].angle, -30);
    EXPECT_EQ(seen[1].tip, following);
    EXPECT_EQ(seen[2].angle, -30) << "the last angle stays without a map";
    EXPECT_EQ(seen[2].tip, "The direction of north on a map.");
    EXPECT_EQ(seen[3].angle, -30);
    EXPECT_EQ(seen[3].tip, following);
    for (const Seen &s : seen)
        EXPECT_GT(s.drawn, 40) << "an arrow is drawn in the glyph";
}

TEST(KVGISxKVF_NorthArrowGlyph, OnlyAChangedValueQueuesARedraw) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *arrow = new CountingNorthArrow(10, 2);
    root.AddChild(arrow);
    root.Initialize();
    const int before = arrow->Redraws;
    arrow->SetNorthArrowAngle(10);
    arrow->SetMagneticDeclination(2);
    EXPECT_EQ(arrow->Redraws, before);
    arrow->SetNorthArrowAngle(15);
    arrow->SetNorthArrowAngle(15);
    EXPECT_EQ(arrow->Redraws, before + 1);
    arrow->SetMagneticDeclination(NAN);
    arrow->SetMagneticDeclination(NAN);
    EXPECT_EQ(arrow->Redraws, before + 3) << "a NaN is never the stored value";
    EXPECT_EQ(arrow->GetNorthArrowAngle(), 15);
}
