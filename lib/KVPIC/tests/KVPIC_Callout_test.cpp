// Callouts: attachment points, the search for the least damaging location, drawing, and labels
// placed over what precious recorders saw drawn.
#include "KVPICDeviceTestSupport.h"
#include "KVPICTestSupport.h"
#include "KVPIC_Callout.h"
#include "KVPIC_CanvasPreciousRecorders.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "SondrelProgramText.h"

#include "KVCG_Clipper.h"
#include "KVIMGIO_ImageFile.h"

#include <functional>

namespace {
using Location = KVPIC_CalloutRelativeLocation;

// Rates every candidate the same and counts the ratings.
struct FlatAccessor : KVPIC_CanvasDamageAccessor {
    FlatAccessor(const KVPIC_Canvas &c, double score) : KVPIC_CanvasDamageAccessor(c), Score(score) {}
    // The polygon is ignored, so only the order and the stopping rule of the search decide the
    // outcome.
    double ComputeDamageIndex(const KVCG_Polygon &) const override {
        ++Calls;
        return Score;
    }
    double Score;
    // Mutable because the rating method is const and still has to count.
    mutable int Calls = 0;
};

// Rates a candidate by how much of the recorded precious line it covers, as a map pane does.
struct PreciousLineAccessor : KVPIC_CanvasDamageAccessor {
    PreciousLineAccessor(const KVPIC_Canvas &c, const KVPIC_CanvasPreciousLineRecorder &r)
        : KVPIC_CanvasDamageAccessor(c), Recorder(r) {}
    // A polygon reaching over the canvas edge gets the infinite score, which keeps it from
    // competing with those inside. For the others the score is the covered length, so 0 means that
    // the label or leader hides nothing.
    double ComputeDamageIndex(const KVCG_Polygon &polygon) const override {
        if (ExtendsBeyondCanvasEdge(polygon))
            return InfiniteDamageScore;
        // Clipping leaves just the parts inside the polygon, and their lengths are added up. A
        // straight line passing through a box 10 mm wide from side to side scores 10.
        const KVCG_Line covered = KVCG_Clipper(polygon, 0).Clip(Recorder.GetPreciousLineInCanvasCoords());
        double length = 0;
        for (const auto &part : SegmentsOf(covered))
            for (size_t i = 1; i < part.size(); ++i)
                length += KV_Distance(part[i - 1], part[i]);
        return length;
    }
    // Held by reference, so the recorder must outlive the accessor. It is asked again at each
    // rating, so whatever it records later counts too.
    const KVPIC_CanvasPreciousLineRecorder &Recorder;
};

// The base set-up must run first, as this override replaces it. Choosing canvas coordinates lets
// the tests give points in plain millimetres on a canvas of 200 by 100, so (100, 50) is its
// centre.
struct CalloutTest : GdiplusSessionTest {
    void SetUp() override {
        GdiplusSessionTest::SetUp();
        Canvas.Initialize();
        Canvas.SetCoordinateSystem(KVPIC_Canvas::CoordinateSystem_Canvas);
    }
    RecordingCanvas Canvas{KVPIC_Size(200, 100), 10};
};

} // namespace

TEST(CalloutAttachment, TheLabelHangsByTheSideFacingTheAnchor) {
    struct Case {
        double direction;
        Location::AttachmentPointType expected;
    };
    // Direction 0 points right and 90 up, so a label to the right of its anchor hangs by its left
    // side. The sectors are 45 degrees wide and centred on multiples of 45. The two cases on a
    // boundary, 22.5 and 67.5, go to the lower sector, and -20 gives the same answer as 340.
    for (const Case &c : {Case{0, Location::Attachment_Left}, Case{180, Location::Attachment_Right},
                          Case{90, Location::Attachment_Bottom}, Case{270, Location::Attachment_Top},
                          Case{45, Location::Attachment_BottomLeft}, Case{225, Location::Attachment_TopRight},
                          Case{22.5, Location::Attachment_Left}, Case{67.5, Location::Attachment_BottomLeft},
                          Case{-20, Location::Attachment_Left}, Case{340, Location::Attachment_Left},
                          Case{160, Location::Attachment_Right}, Case{135, Location::Attachment_BottomRight}})
        EXPECT_EQ(ComputeBestAttachmentPoint(c.direction), c.expected) << c.direction;
}

TEST_F(CalloutTest, TheSearchStopsAtTheFirstHarmlessCandidate) {
    // A score of 0 cannot be bettered, so the search must end at the first pair it tries,
    // direction 0 at 5 mm, without rating the rest.
    FlatAccessor harmless(Canvas, 0);
    const Location best =
        KVPIC_CalloutComputeBestRelativeLocation(KV_Point<double>(20, 5), KV_Point<double>(100, 50), harmless,
                                                 KVPIC_CalloutDefaultComputeBestRelativeLocationOptions);
    EXPECT_EQ(best.DirectionInDegrees, 0);
    EXPECT_EQ(best.DistanceInMillimeters, 5);
    EXPECT_EQ(best.AttachmentPoint, Location::Attachment_Left);
    EXPECT_EQ(harmless.Calls, 2); // the label box and the leader of one candidate
}

TEST_F(CalloutTest, NoUsableCandidateGivesNoLocationAndDrawsNothing) {
    // A score this high makes every candidate unusable. The search reports that by a negative
    // distance, so the distance has to be looked at before the other fields are used.
    FlatAccessor ruinous(Canvas, 1e9);
    const KV_Point<double> anchor(100, 50);
    EXPECT_LT(KVPIC_CalloutComputeBestRelativeLocation(KV_Point<double>(20, 5), anchor, ruinous,
                                                       KVPIC_CalloutDefaultComputeBestRelativeLocationOptions)
                  .DistanceInMillimeters,
              0);
    // The drawing function meets the same failure and must leave the canvas alone. The information
    // it returns stays usable: the label point is the anchor and the label area is empty.
    const KVPIC_CalloutDrawInformation info = KVPIC_CalloutDrawInBestLocation(
        Canvas, "Label", anchor, ruinous, KVPIC_CalloutDefaultComputeBestRelativeLocationOptions);
    EXPECT_TRUE(Canvas.Lines.empty());
    EXPECT_TRUE(Canvas.Texts.empty());
    EXPECT_EQ(info.LabelPoint, anchor);
    EXPECT_TRUE(KVPIC_GetCalloutDrawLabelAreaInCanvasCoords(Canvas, "Label", info, 1).IsEmpty());

    FlatAccessor harmless(Canvas, 0);
    KVPIC_CalloutComputeBestRelativeLocationOptionsType noDirections;
    // Without directions there is nothing to rate, so even the harmless accessor cannot lead to a
    // location.
    noDirections.ClearDirections();
    EXPECT_LT(
        KVPIC_CalloutComputeBestRelativeLocation(KV_Point<double>(20, 5), anchor, harmless, noDirections)
            .DistanceInMillimeters,
        0);
    // The anchor at x 300 lies off the canvas, which is 200 mm wide, and that alone rules out a
    // location.
    EXPECT_LT(KVPIC_CalloutComputeBestRelativeLocation(KV_Point<double>(20, 5), KV_Point<double>(300, 50),
                                                       harmless,
                                                       KVPIC_CalloutDefaultComputeBestRelativeLocationOptions)
                  .DistanceInMillimeters,
              0);
    // A short leader is not rated.
    KVPIC_CalloutComputeBestRelativeLocationOptionsType close;
    close.ClearDistances();
    close.AddDistance(1);
    KVPIC_CalloutComputeBestRelativeLocation(KV_Point<double>(20, 5), anchor, harmless, close);
    // The counter runs over all three searches made with this accessor, so 1 also shows that the
    // search without directions and the one with its anchor off the canvas rated nothing.
    EXPECT_EQ(harmless.Calls, 1);
}

TEST_F(CalloutTest, DrawingTracesTheLeaderAndJustifiesTheText) {
    // Direction 180 at 10 mm moves the label point from x 50 to 40. The automatic attachment is
    // returned as it was given, while the text is justified as for the right side, the one facing
    // the anchor.
    const KVPIC_CalloutDrawInformation info = KVPIC_CalloutDraw(
        Canvas, "Track 12", KV_Point<double>(50, 50), Location(180, 10, Location::Attachment_Automatic));
    EXPECT_NEAR(info.LabelPoint.x, 40, 1e-9);
    EXPECT_NEAR(info.LabelPoint.y, 50, 1e-9);
    EXPECT_EQ(info.Location.AttachmentPoint, Location::Attachment_Automatic);
    EXPECT_EQ(Canvas.GetHorizontalJustification(), KVPIC_Canvas::HorizontalJustification_Right);
    EXPECT_EQ(Canvas.GetVerticalJustification(), KVPIC_Canvas::VerticalJustification_Center);
    ASSERT_EQ(Canvas.Lines.size(), 1u);
    ASSERT_EQ(Canvas.Texts.size(), 1u);
    // Spaces alone draw nothing.
    KVPIC_CalloutDraw(Canvas, "   ", KV_Point<double>(50, 50), Location(0, 10, Location::Attachment_Left));
    EXPECT_EQ(Canvas.Texts.size(), 1u);
}

TEST_F(CalloutTest, LabelsLandBesideWhatWasDrawnNotOnIt) {
    // A cross of thick lines and a text, then callouts for points next to them; the labels must
    // keep clear of all three.
    std::vector<KVCG_Polygon> labels, drawn;
    // The function fills both vectors by reference, so they stay empty until the picture is drawn
    // further down.
    FunctionDrawnPicture picture([&](KVPIC_Canvas &c) {
        c.Clear(KVR_White);
        c.SetCoordinateSystem(KVPIC_Canvas::CoordinateSystem_Canvas);
        // The recorder must exist before the cross and the text are drawn, or the accessor would
        // find nothing to avoid.
        KVPIC_CanvasPreciousLineRecorder recorder(c);
        c.SetLineWidthInMillimeters(0.8);
        c.SetDrawingColor(KVR_Color(0, 0, 180));
        c.Draw(KVCG_Line(KVPIC_Point(20, 40), KVPIC_Point(130, 40)));
        c.Draw(KVCG_Line(KVPIC_Point(75, 5), KVPIC_Point(75, 75)));
        c.SetTextColor(KVR_Color(0, 120, 0));
        c.Draw(KV_String("Runway 27"), KVPIC_Point(90, 50));
        drawn.push_back(c.CanvasGetTextArea("Runway 27", KVPIC_Point(90, 50), 0));
        const PreciousLineAccessor accessor(c, recorder);
        c.SetLineWidthInMillimeters(0.3);
        c.SetDrawingColor(KVR_Color(200, 0, 0));
        c.SetTextColor(KVR_Color(200, 0, 0));
        for (const KVPIC_Point &anchor : {KVPIC_Point(75, 40), KVPIC_Point(40, 40), KVPIC_Point(92, 52)}) {
            const KVPIC_CalloutDrawInformation info = KVPIC_CalloutDrawInBestLocation(
                c, "Point", anchor, accessor, KVPIC_CalloutDefaultComputeBestRelativeLocationOptions);
            // A failed check here returns from the lambda alone, so the outer test goes on and
            // then stops at its count of three labels.
            ASSERT_GE(info.Location.DistanceInMillimeters, 0);
            labels.push_back(KVPIC_GetCalloutDrawLabelAreaInCanvasCoords(c, "Point", info, 0));
        }
    });
    KVPIC_PictureUtils_DrawOnImage::OptionsType options;
    options.SetImageSizeInMillimeters(KV_Point<double>(150, 80), 150);
    const KVIMG_Image image = KVPIC_PictureUtils_DrawOnImage::DrawOnImage(picture, options);
    KVIMGIO_SaveToFile_PNG(
        image,
        KV_FileName(sondrel_test::ProgramText(std::string(SONDREL_BINARY_DIR) + "/callouts.png").c_str()));
    ASSERT_EQ(labels.size(), 3u);
    for (const KVCG_Polygon &label : labels) {
        const KVCG_BBox b = label.GetBoundingBox();
        // Two areas meet only if they overlap in x and in y. The vertical line ends at y 75, so a
        // label wholly above that may stand across x 75.
        EXPECT_FALSE(b.x < 75 && 75 < b.x + b.width && b.y < 75) << "on the vertical line";
        // The horizontal line runs from x 20 to 130, so a label beyond either end may stand across
        // y 40.
        EXPECT_FALSE(b.y < 40 && 40 < b.y + b.height && b.x < 130 && b.x + b.width > 20)
            << "on the horizontal line";
        const KVCG_BBox t = drawn[0].GetBoundingBox();
        EXPECT_FALSE(b.x < t.x + t.width && t.x < b.x + b.width && b.y < t.y + t.height &&
                     t.y < b.y + b.height)
            << "on the text";
    }
}
