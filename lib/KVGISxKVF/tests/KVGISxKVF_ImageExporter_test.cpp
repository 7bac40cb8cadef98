// The map image exporter and the map scale input on its pages: the stored options turned into the
// GIS adaptor's scale and level of detail; a map exported through the options dialog at
// 1 : 24,000 and 254 pixels per inch, whose two sites 2,400 m apart lie 1,000 pixels apart and
// whose file says that resolution to gm identify and whose background is the control's; the
// scale input showing 2000 feet for an inch, following typed distances and units, refusing a ratio
// out of range, and keeping its controls together when given more room than it needs.

#include "KVGISxKVFMapTestSupport.h"
#include "SondrelTestProcess.h"

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_ValidationFailure.h"
#include "KVGISxKVF_ImageExporter.h"
#include "KVGISxKVF_MapScaleInputGlyph.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMGIOxKVF_WriteOptionsTokenInputGlyph.h"
#include "KV_Exception.h"
#include "KV_Registry.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

using namespace MapTest;

namespace {

using Exporter = KVGISxKVF_ImageExporter;
using GISOptions = KVGISxKVF_InitializeStandardGISPictureAdaptorOptions;
using Alternatives = KVF_ExclusiveAlternativeControlGroupGlyph;
using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// The resolution gm identify reads from a file, or nothing without gm.
std::optional<std::string> IdentifiedResolution(const std::string &path) {
    if (!sondrel_test::ProgramOnPath("gm"))
        return std::nullopt;
    const std::string out = sondrel_test::ProgramOutput({"gm", "identify", "-format", "%wx%h %x %U", path});
    // "1600x800 100 PixelsPerCentimeter" and the like, given here in pixels per inch.
    char size[64] = "", unit[64] = "";
    double value = 0;
    if (std::sscanf(out.c_str(), "%63s %lf %63s", size, &value, unit) != 3)
        return out;
    if (std::string(unit) == "PixelsPerCentimeter")
        value *= 2.54;
    char text[128];
    std::snprintf(text, sizeof text, "%s %.0f dpi", size, value);
    return std::string(text);
}

// The mean column of the pixels unlike the background (the corner's colour) in a band of rows
// about the middle row, left and right of the middle column.
std::pair<double, double> ClusterColumns(const KVIMG_Image &image, int halfBand) {
    double sum[2] = {0, 0};
    int count[2] = {0, 0};
    const int middle = image.GetHeight() / 2;
    const KVR_Color background = image.GetPixelColor(0, 0);
    for (int y = middle - halfBand; y <= middle + halfBand; ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const KVR_Color c = image.GetPixelColor(x, y);
            if (c == background)
                continue;
            const int side = x < image.GetWidth() / 2 ? 0 : 1;
            sum[side] += x;
            ++count[side];
        }
    return {count[0] ? sum[0] / count[0] : -1, count[1] ? sum[1] / count[1] : -1};
}

std::function<void()> StartExport(MapProgram &p) {
    return [&p] {
        RunLater([&p] {
            try {
                p.glyph->HandleImageExportRequest(KVPICxKVF_PictureGlyph::ImageExportDestination_ImageFile);
                Note("exported");
            } catch (const KV_CancelCurrentOperationException &) {
                Note("cancelled");
            }
        });
    };
}

} // namespace

TEST(KVGISxKVF_ImageExporterOptions, StoredOptionsBecomeTheAdaptorsScaleAndLevelOfDetail) {
    EnsureFrameworkInitialized();
    KV_RegistryFolder folder;
    const KVGIS_MapScale quarter(25000), manual(50000);
    const struct {
        const char *name;
        std::function<void(KV_RegistryFolder *)> store;
        GISOptions::ScaleMethodType scaleMethod;
        double scaleRatio; // with the manual scale method
        GISOptions::LevelOfDetailType level;
        double levelRatio;
    } cases[] = {
        {"nothing stored", [](KV_RegistryFolder *) {}, GISOptions::ScaleMethod_Default, 0,
         GISOptions::LevelOfDetail_Automatic, 100000},
        {"to scale, screen detail",
         [&](KV_RegistryFolder *f) {
             Exporter::SetOption_DrawToScale(f, true);
             Exporter::SetOption_Scale(f, quarter);
             Exporter::SetOption_LevelOfDetail(f, 1);
         },
         GISOptions::ScaleMethod_Manual, 25000, GISOptions::LevelOfDetail_SameAsScreen, 100000},
        {"all details", [](KV_RegistryFolder *f) { Exporter::SetOption_LevelOfDetail(f, 2); },
         GISOptions::ScaleMethod_Default, 0, GISOptions::LevelOfDetail_AllDetails, 100000},
        {"manual detail without its scale",
         [](KV_RegistryFolder *f) { Exporter::SetOption_LevelOfDetail(f, 3); },
         GISOptions::ScaleMethod_Default, 0, GISOptions::LevelOfDetail_Manual, 100000},
        {"manual detail at its scale, not to scale",
         [&](KV_RegistryFolder *f) {
             Exporter::SetOption_DrawToScale(f, false);
             Exporter::SetOption_Scale(f, quarter);
             Exporter::SetOption_LevelOfDetail(f, 3);
             Exporter::SetOption_LevelOfDetailManualScale(f, manual);
         },
         GISOptions::ScaleMethod_Default, 0, GISOptions::LevelOfDetail_Manual, 50000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        folder.DeleteAll();
        c.store(&folder);
        Exporter exporter;
        std::unique_ptr<KVPICxKVF_InitializeStandardPictureAdaptorOptions> options(
            exporter.CreateInitializeStandardPictureAdaptorOptions());
        auto *gis = dynamic_cast<GISOptions *>(options.get());
        ASSERT_NE(gis, nullptr);
        exporter.SetInitializeStandardPictureAdaptorOptions(&folder, gis);
        EXPECT_EQ(gis->GetScaleMethod(), c.scaleMethod);
        if (c.scaleMethod == GISOptions::ScaleMethod_Manual) {
            EXPECT_NEAR(gis->GetManualMapScale().GetScaleRatio(), c.scaleRatio, 1e-6);
        }
        EXPECT_EQ(gis->GetLevelOfDetail(), c.level);
        EXPECT_EQ(gis->GetLevelOfDetailManualScale().GetScaleRatio(), c.levelRatio);
    }
}

TEST(KVGISxKVF_ImageExporter, AMapDrawnAtAGivenScaleKeepsGroundDistancesThroughTheDialog) {
    RUN_IN_A_FRESH_PROCESS();
    const std::string folder = Folder("image-export");
    WriteLayers(folder);
    const std::string path = folder + "/map.png";
    MapProgram p(folder);
    std::vector<std::string> labels;
    std::string realWorldText, mapUnits, realWorldUnits;
    bool drawToScale = false;
    double storedRatio = 0;
    RunProgramHere(
        [&p] { return p.Make(); },
        {p.Enlarge(), StartExport(p), Step([&] {
             labels = PageLabels();
             Repaste(Find<KVIMGIOxKVF_WriteOptionsTokenInputGlyph>()->GetFileNameInput()->GetTextEditGlyph(),
                     path);
         }),
         GoToPage("Image Size"), Step([] {
             Click(Find<Alternatives>(0)->GetButton(1));
             Retype(Find<KVF_IntegerInputGlyph>(0), "1600");
             Retype(Find<KVF_IntegerInputGlyph>(1), "800");
             Click(Find<Alternatives>(1)->GetButton(1));
             Retype(Find<KVF_FloatInputGlyph>(0), "254");
         }),
         GoToPage("Scale"), Step([] {
             Click(Find<Alternatives>(0)->GetButton(1));
             Retype(Find<KVF_FloatInputGlyph>(0), "24000");
         }),
         Step([&] {
             realWorldText = Str(Find<KVF_FloatInputGlyph>(2)->GetText());
             mapUnits = Str(Find<Dropdown>(0)->GetValue());
             realWorldUnits = Str(Find<Dropdown>(1)->GetValue());
         }),
         Key(VK_RETURN), Step([&] {
             drawToScale = Exporter::GetOption_DrawToScale(Exporter::GetFileExportOptions());
             storedRatio = Exporter::GetOption_Scale(Exporter::GetFileExportOptions()).GetScaleRatio();
         })});
    EXPECT_EQ(labels, (std::vector<std::string>{"File", "Image Size", "Oversampling", "Area to Draw", "Scale",
                                                "Level of Detail"}));
    EXPECT_NE(ProgramTrace().find("exported;"), std::string::npos) << ProgramTrace();
    // 1 inch at 1 : 24,000 is 24,000 inches: 2000 feet.
    EXPECT_EQ(realWorldText, "2000");
    EXPECT_EQ(mapUnits, "inch");
    EXPECT_EQ(realWorldUnits, "feet");
    EXPECT_TRUE(drawToScale);
    EXPECT_EQ(storedRatio, 24000);

    // 2,400 m at 1 : 24,000 is 100 mm on the image, 1,000 pixels at 254 pixels per inch.
    const KVIMG_Image image =
        KVIMGIO_LoadFromFile(KV_FileName(path.c_str()), 0, KVIMGIO_ImageFormatBestGuess_None);
    ASSERT_EQ(image.GetWidth(), 1600);
    ASSERT_EQ(image.GetHeight(), 800);
    const auto [west, east] = ClusterColumns(image, 40);
    ASSERT_GT(west, 0);
    ASSERT_GT(east, 0);
    EXPECT_NEAR(east - west, 1000, 1.5);
    // The two sites lie on either side of the image's centre, which is their middle.
    EXPECT_NEAR((east + west) / 2, 800, 2);

    // The map lies on the background the control shows it on, so the black road and the field's
    // outline show. Rows count from the bottom; 1 m is 1/24 mm, 10/24 pixel, from the centre
    // (501200 E, 4000000 N) at (800, 400).
    const auto row = [](double northing) { return int(std::lround(400 + (northing - 4000000) * 10 / 24)); };
    const auto darkBetween = [&image](int x, int fromRow, int toRow) {
        for (int y = fromRow; y <= toRow; ++y)
            if (image.GetPixelColor(x, y).GetRed() < 64)
                return true;
        return false;
    };
    EXPECT_TRUE(image.GetPixelColor(0, 0) == KVPICxKVF_PictureGlyph::GetPictureBackgroundColor());
    EXPECT_TRUE(image.GetPixelColor(0, 0) == KVR_White) << "the control's window background";
    EXPECT_TRUE(image.GetPixelColor(1599, 799) == KVR_White);
    EXPECT_TRUE(darkBetween(800, row(RoadNorthing) - 4, row(RoadNorthing) + 4)) << "the road";
    EXPECT_TRUE(image.GetPixelColor(800, row(RoadNorthing) + 10) == KVR_White) << "beside the road";
    EXPECT_TRUE(darkBetween(700, row(Field.y + Field.height) - 4, row(Field.y + Field.height) + 4))
        << "the field's outline";
    EXPECT_TRUE(image.GetPixelColor(800, row(Field.y + Field.height / 2)) == KVR_LightGray) << "its fill";
    if (const auto identified = IdentifiedResolution(sondrel_test::SystemText(path))) {
        EXPECT_EQ(*identified, "1600x800 254 dpi") << *identified;
    } else {
        GTEST_LOG_(INFO) << "gm not installed: the resolution was not checked by an outside reader";
    }
}

TEST(KVGISxKVF_MapScaleInputGlyph, DistancesAndUnitsFollowEachOtherAndARatioOutOfRangeIsRefused) {
    RUN_IN_A_FRESH_PROCESS();
    const std::string folder = Folder("scale-input");
    WriteLayers(folder);
    MapProgram p(folder);
    double cmToKm = 0, metresRatio = 0;
    std::string metresDistanceText, ratioText, errorTitle, afterError, description;
    bool written = true;
    RunProgramHere([&p] { return p.Make(); },
                   {p.Enlarge(), Step([&] {
                        KVIMGIO_WriteOptionsToken token;
                        token.SetFileName(KV_FileName((folder + "/never.png").c_str()));
                        Exporter::SetOption_WriteOptionsToken(Exporter::GetFileExportOptions(), token);
                    }),
                    StartExport(p), GoToPage("Level of Detail"), Step([] {
                        Click(Find<Alternatives>(0)->GetButton(3));
                        Retype(Find<KVF_FloatInputGlyph>(1), "1");
                    }),
                    // The focus moves at once and the keys come in their turn: one dropdown a step.
                    Step([] {
                        Find<Dropdown>(0)->PutOnFocusPath();
                        for (int i = 0; i < 3; ++i) // inch, foot, mm., cm.
                            W32SI_TypeKey(VK_DOWN);
                    }),
                    Step([] { Retype(Find<KVF_FloatInputGlyph>(2), "1"); }), Step([] {
                        Find<Dropdown>(1)->PutOnFocusPath();
                        for (int i = 0; i < 4; ++i) // feet, yards, miles, meters, kilometers
                            W32SI_TypeKey(VK_DOWN);
                    }),
                    Step([&] {
                        cmToKm = Find<KVGISxKVF_MapScaleInputGlyph>()->GetValue().GetScaleRatio();
                        ratioText = Str(Find<KVF_FloatInputGlyph>(0)->GetText());
                        // Only the real-world unit changes: the typed distance stays, the ratio follows.
                        W32SI_TypeKey(VK_UP);
                    }),
                    Step([&] {
                        metresRatio = Find<KVGISxKVF_MapScaleInputGlyph>()->GetValue().GetScaleRatio();
                        metresDistanceText = Str(Find<KVF_FloatInputGlyph>(2)->GetText());
                    }),
                    GoToPage("Scale"), Step([] {
                        Click(Find<Alternatives>(0)->GetButton(1));
                        Retype(Find<KVF_FloatInputGlyph>(0), "2e10");
                    }),
                    Step([&] {
                        description =
                            Str(Find<KVGISxKVF_MapScaleInputGlyph>()->GetInvalidRangeErrorDescription());
                    }),
                    Key(VK_RETURN), Step([&] { errorTitle = Title(); }), Key(VK_RETURN),
                    Step([&] { afterError = Title(); }), Key(VK_ESCAPE),
                    Step([&] { written = fs::exists(sondrel_test::SystemPath(folder + "/never.png")); })});
    EXPECT_DOUBLE_EQ(cmToKm, 100000);
    EXPECT_EQ(ratioText, "100000");
    EXPECT_DOUBLE_EQ(metresRatio, 100);
    EXPECT_EQ(metresDistanceText, "1");
    EXPECT_NE(errorTitle.find("Scale out of range"), std::string::npos) << errorTitle;
    EXPECT_EQ(description, "The map scale 1 : 2E10 is outside the allowable range.  Please enter a scale "
                           "between 1 : 1E-10 and 1 : 1E10.");
    EXPECT_EQ(afterError, "Bitmap File Export Options");
    EXPECT_NE(ProgramTrace().find("cancelled;"), std::string::npos) << ProgramTrace();
    EXPECT_FALSE(written);
}

TEST(KVGISxKVF_MapScaleInputGlyph, SetValueShowsAnyScaleAndOnlyValidationRefusesIt) {
    EnsureFrameworkInitialized();
    KVGISxKVF_MapScaleInputGlyph input(KVGIS_MapScale(100000), 1000, 1e6);
    KVGIS_MapScale outside(5e7);
    outside.SetDisplayContext_MapDistance(2);
    outside.SetDisplayContext_MapUnits(KVGIS_MapScale::DisplayContext_MapUnits_Centimeter);
    outside.SetDisplayContext_RealWorldUnits(KVGIS_MapScale::DisplayContext_RealWorldUnits_Kilometers);
    input.SetValue(outside);
    EXPECT_EQ(input.GetValue(), outside);
    try {
        input.ValidateSelf();
        ADD_FAILURE() << "a ratio above the highest was accepted";
    } catch (const KVF_ValidationFailureException &e) {
        EXPECT_EQ(Str(e.GetName()), "Scale out of range");
        EXPECT_EQ(Str(e.GetDescription()), "The map scale 1 : 5E7 is outside the allowable range.  Please "
                                           "enter a scale between 1 : 1000 and 1 : 1E6.");
    }
    input.SetValue(KVGIS_MapScale(1000));
    EXPECT_NO_THROW(input.ValidateSelf());
}

// Given more room than it needs, as on a wide options page, the input keeps every label and
// control at its natural width, so each control stays beside its label: no label takes the spare
// room and pushes the ratio input away from "1  :  ".
TEST(KVGISxKVF_MapScaleInputGlyph, ExtraWidthDoesNotPullTheControlsApart) {
    RUN_IN_A_FRESH_PROCESS();
    static std::vector<int32_t> widened;
    static int32_t spare = 0;
    static KVGISxKVF_MapScaleInputGlyph *input = nullptr;
    RunProgramHere(
        [] { return input = new KVGISxKVF_MapScaleInputGlyph(KVGIS_MapScale(100000), 1e-10, 1e10); }, {[] {
            // How much wider than it asks for each glyph of the two rows is, left to right.
            for (KVF_Glyph *row = input->GetFirstChild(); row; row = input->GetNextChild(row))
                for (KVF_Glyph *g = row->GetFirstChild(); g; g = row->GetNextChild(g))
                    widened.push_back(g->GetBorderRect().width - g->GetDesiredSize().GetNatural().x);
            spare = input->GetBorderRect().width - input->GetDesiredSize().GetNatural().x;
            KeepGoing();
        }});
    EXPECT_GT(spare, 100) << "the window leaves the input room to spare";
    EXPECT_EQ(widened, std::vector<int32_t>(9, 0));
}
