// The colour query and its pick dialog in a whole program, driven by typed keys, clicks and the
// wheel: the RGB, HSV, LCh (CIECAM02 and CIELAB) and L*a*b* sliders show KVR_Color's own
// conversions of a handful of colours typed as hex text; hex digits typed without "#" get one in
// front and change the colour only once they parse, without the text being rewritten under the
// caret; a click in the top-left of the 256-pixel "Hue vs Chroma" map gives hue 11 and chroma 97;
// the map is drawn again only when its inputs change; Revert, Copy and Paste; OK answers the
// colour and Cancel keeps the query's.

#include "KVF_ColorQueryDialogBox.h"

#include "KVFDialogTestSupport.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_SliderWithNumericTextBoxGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVR_Clipboard.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Pick = KVF_ColorPickDialogBox;

int Round(double v) {
    return static_cast<int>(std::ceil(v - 0.5));
}

struct QueryRun {
    std::unique_ptr<KVF_ColorQueryDialogBox> Query;
    std::string Outcome;
};

void StartQuery(QueryRun &run, KVR_Color color) {
    RunLater([&run, color] {
        run.Query = std::make_unique<KVF_ColorQueryDialogBox>(color);
        try {
            run.Query->Run();
            run.Outcome = "ok " + Str(run.Query->GetColor().GetWebName());
        } catch (const KV_CancelCurrentOperationException &) {
            run.Outcome = "cancel " + Str(run.Query->GetColor().GetWebName());
        }
        KeepGoing();
    });
}

Pick *Dialog() {
    return dynamic_cast<Pick *>(FrontDialog());
}

// The centre of a glyph on the screen.
POINT ScreenCentre(KVF_Glyph *g) {
    const KVF_Rectangle r = g->GlyphToScreen(g->GetBorderRect());
    return POINT{r.x + r.width / 2, r.y + r.height / 2};
}

void ClickOn(KVF_Glyph *g) {
    const POINT p = ScreenCentre(g);
    W32SI_Click(p.x, p.y, VK_LBUTTON);
}

// Clicks into the hex edit and replaces its text by typing.
void TypeHex(const char *text) {
    KVF_TextEditGlyph *hex = Dialog()->GetHexEdit();
    ClickOn(hex);
    W32SI_TypeKey(VK_END);
    W32SI_PressKey(VK_SHIFT, TRUE);
    W32SI_TypeKey(VK_HOME);
    W32SI_PressKey(VK_SHIFT, FALSE);
    W32SI_TypeText(text);
    KeepGoing();
}

void TurnWheelOver(KVF_Glyph *g, int delta) {
    const POINT p = ScreenCentre(g);
    W32SI_MovePointer(p.x, p.y);
    W32SI_TurnWheel(delta);
    KeepGoing();
}

// What the twelve sliders show, in their order.
std::vector<int> SliderValues(Pick *d) {
    std::vector<int> values;
    for (int i = 0; i < Pick::Slider_Num; ++i)
        values.push_back(d->GetSlider(Pick::SliderType(i))->GetValue());
    return values;
}

// What the sliders must show for a colour: KVR_Color's conversions, rounded.
std::vector<int> ExpectedValues(KVR_Color c, bool ciecam02) {
    const KVR_Color::HSVType hsv = c.GetHSV();
    const KVR_Color::LCHType lch = ciecam02 ? c.GetLCH_CIECAM02() : c.GetLCH_Lab();
    const KVR_Color::LABType lab = c.GetLAB();
    return {c.GetRed(),   c.GetGreen(), c.GetBlue(),  Round(hsv.Hue), Round(hsv.Saturation), Round(hsv.Value),
            Round(lch.L), Round(lch.C), Round(lch.H), Round(lab.L),   Round(lab.A),          Round(lab.B)};
}

std::string Describe(const std::vector<int> &values) {
    std::string out;
    for (int v : values)
        out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

} // namespace

TEST(KVF_ColorQueryDialogBox, TheFourModelsShowKVRColorsConversionsOfTypedColours) {
    RUN_IN_A_FRESH_PROCESS();
    static QueryRun run;
    static std::vector<std::string> seen, wanted;
    static const KVR_Color colours[] = {
        KVR_Red, KVR_Color(70, 130, 180), KVR_Olive, KVR_Color(12, 200, 99), KVR_Charcoal, KVR_White};
    std::vector<std::function<void()>> steps = {[] { StartQuery(run, KVR_Black); }};
    const auto check = [](bool ciecam02) {
        return [ciecam02] {
            Pick *d = Dialog();
            const KVR_Color c = d->GetCurrentColor();
            seen.push_back(Str(c.GetWebName()) + " " + Str(d->GetHexEdit()->GetText()) + " " +
                           Str(d->GetNameInput()->GetColor().GetWebName()) + " " + Describe(SliderValues(d)));
            wanted.push_back(Str(c.GetWebName()) + " " + Str(c.GetWebName()) + " " + Str(c.GetWebName()) +
                             " " + Describe(ExpectedValues(c, ciecam02)));
            KeepGoing();
        };
    };
    for (KVR_Color c : colours) {
        static std::vector<std::string> texts;
        texts.push_back(Str(c.GetWebName()));
        const size_t i = texts.size() - 1;
        steps.push_back([i] { TypeHex(texts[i].c_str()); });
        steps.push_back(check(true));
    }
    // The wheel away from the user steps the model back to CIELAB: the LCh sliders re-read the
    // colour, which stays.
    steps.push_back([] { TurnWheelOver(Dialog()->GetModelDropdown(), 120); });
    steps.push_back(check(false));
    steps.push_back([] { TypeHex("#4682b4"); });
    steps.push_back(check(false));
    steps.push_back([] { TypeKeyAndGoOn(VK_ESCAPE); });
    // The next run of the dialog starts with the model chosen last.
    static QueryRun again;
    steps.push_back([] { StartQuery(again, KVR_Teal); });
    steps.push_back(check(false));
    steps.push_back([] { TypeKeyAndGoOn(VK_ESCAPE); });
    RunProgramHere([] { return new PlacingRecorder; }, steps);
    ASSERT_EQ(seen.size(), std::size(colours) + 3);
    EXPECT_EQ(seen.back().substr(0, 7), "#008080");
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], wanted[i]) << i;
    EXPECT_EQ(seen.front().substr(0, 7), "#ff0000");
    EXPECT_EQ(run.Outcome, "cancel #000000");
}

// Typing a six-digit value passes through a three-digit one that already parses: the colour
// follows it, the text stays as typed, and the caret stays at the end.
TEST(KVF_ColorQueryDialogBox, HexDigitsGetAHashInFrontAndChangeTheColourOnlyWhenTheyParse) {
    RUN_IN_A_FRESH_PROCESS();
    static QueryRun run;
    static std::vector<std::string> seen;
    const auto note = [] {
        Pick *d = Dialog();
        seen.push_back(Str(d->GetHexEdit()->GetText()) + "@" +
                       std::to_string(d->GetHexEdit()->UtilImp_GetCaretColumn()) + "=" +
                       Str(d->GetCurrentColor().GetWebName()));
        KeepGoing();
    };
    RunProgramHere([] { return new PlacingRecorder; },
                   {[] { StartQuery(run, KVR_Navy); }, [] { TypeHex("f"); }, note,
                    [] {
                        W32SI_TypeText("f8");
                        KeepGoing();
                    },
                    note,
                    [] {
                        W32SI_TypeText("8");
                        KeepGoing();
                    },
                    note,
                    [] {
                        W32SI_TypeText("00");
                        KeepGoing();
                    },
                    note, [] { TypeHex("  #12#3456 "); }, note, [] { TypeKeyAndGoOn(VK_RETURN); }});
    EXPECT_EQ(Joined(seen),
              "#f@2=#000080 #ff8@4=#ffff88 #ff88@5=#ffff88 #ff8800@7=#ff8800 #123456@7=#123456");
    EXPECT_EQ(run.Outcome, "ok #123456");
}

TEST(KVF_ColorQueryDialogBox, AClickInTheTopLeftOfTheHueChromaMapGivesHue11AndChroma97) {
    RUN_IN_A_FRESH_PROCESS();
    static QueryRun run;
    static std::vector<std::string> seen;
    static KVR_Color expected[2];
    const auto clickAt = [](int corner) {
        return [corner] {
            Pick *d = Dialog();
            KVF_Glyph *map = d->GetColorMap();
            const KVF_Rectangle r = map->GlyphToScreen(map->GetBorderRect());
            const int lightness = d->GetSlider(Pick::Slider_Lightness)->GetValue();
            // The block centres the click snaps to: pixel 8 or 248 across, map row 248 or 8 up.
            const double across = corner == 0 ? 8 : 248, up = corner == 0 ? 248 : 8;
            KVR_Color::LCHType lch;
            lch.L = lightness;
            lch.C = up * 100.0 / 255;
            lch.H = across * 360.0 / 255;
            expected[corner].SetLCH_CIECAM02(lch);
            if (corner == 0)
                W32SI_Click(r.x, r.y, VK_LBUTTON);
            else
                W32SI_Click(r.x + r.width - 1, r.y + r.height - 1, VK_LBUTTON);
            KeepGoing();
        };
    };
    const auto note = [] {
        Pick *d = Dialog();
        const auto v = [d](Pick::SliderType s) { return std::to_string(d->GetSlider(s)->GetValue()); };
        seen.push_back("L" + v(Pick::Slider_Lightness) + " C" + v(Pick::Slider_Chroma) + " H" +
                       v(Pick::Slider_Hue) + " " + Str(d->GetCurrentColor().GetWebName()) + " " +
                       Str(d->GetHexEdit()->GetText()) + " R" + v(Pick::Slider_R));
        KeepGoing();
    };
    RunProgramHere([] { return new PlacingRecorder; },
                   {[] { StartQuery(run, KVR_Color(70, 130, 180)); },
                    [] {
                        Pick *d = Dialog();
                        seen.push_back(std::to_string(d->GetColorMapImage().GetWidth()) + "x" +
                                       std::to_string(d->GetColorMapImage().GetHeight()) + " " +
                                       std::to_string(d->GetXDimension()) +
                                       std::to_string(d->GetYDimension()));
                        KeepGoing();
                    },
                    clickAt(0), note, clickAt(1), note, [] { TypeKeyAndGoOn(VK_RETURN); }});
    const int lightness = Round(KVR_Color(70, 130, 180).GetLCH_CIECAM02().L);
    const auto line = [&](int c, int h, KVR_Color colour) {
        const std::string web = Str(colour.GetWebName());
        return "L" + std::to_string(lightness) + " C" + std::to_string(c) + " H" + std::to_string(h) + " " +
               web + " " + web + " R" + std::to_string(colour.GetRed());
    };
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "256x256 21");
    EXPECT_EQ(seen[1], line(97, 11, expected[0]));
    EXPECT_EQ(seen[2], line(3, 350, expected[1]));
    EXPECT_EQ(run.Outcome, "ok " + Str(expected[1].GetWebName()));
}

// The map is drawn for the colour, the model, the axes and the three LCh slider values; the same
// inputs keep the same picture. The framed block is the current value's.
TEST(KVF_ColorQueryDialogBox, TheMapIsDrawnAgainOnlyWhenItsInputsChange) {
    RUN_IN_A_FRESH_PROCESS();
    static QueryRun run;
    static std::vector<std::string> seen;
    static KVIMG_Image last(KVIMG_Size(1, 1), 24);
    const auto note = [](const char *what) {
        return [what] {
            Pick *d = Dialog();
            seen.push_back(std::string(what) + (d->GetColorMapImage() == last ? " same" : " new") + " " +
                           std::to_string(d->GetXDimension()) + std::to_string(d->GetYDimension()));
            last = d->GetColorMapImage();
            KeepGoing();
        };
    };
    const auto act = [](std::function<void(Pick *)> f) {
        return [f] {
            f(Dialog());
            KeepGoing();
        };
    };
    RunProgramHere(
        [] { return new PlacingRecorder; },
        {[] { StartQuery(run, KVR_Color(70, 130, 180)); }, note("first"),
         act([](Pick *d) { d->SetCurrentColor(d->GetCurrentColor()); }), note("unchanged"),
         [] { TurnWheelOver(Dialog()->GetSlider(Pick::Slider_Lightness), 120); }, note("lightness"),
         [] { TurnWheelOver(Dialog()->GetAxisDropdown(), -120); }, note("axis"), act([](Pick *d) {
             const KV_RegistryFolder *folder = d->GetUserConfigurationFolder();
             seen.push_back(folder ? "stored " + std::to_string(KV_GetInt32(folder, "ColorMapAxis", -1)) +
                                         std::to_string(KV_GetInt32(folder, "LCHColorSpace", -1))
                                   : "no store");
         }),
         act([](Pick *d) { d->SetCurrentColor(KVR_Gray); }), note("grey"), act([](Pick *d) {
             // The grey's frame: its block lies on the chroma-0 row, at the slider's lightness.
             const KVIMG_Image &image = d->GetColorMapImage();
             const int lightnessRow = Round(d->GetSlider(Pick::Slider_Lightness)->GetValue() * 255 / 100.0);
             const int blockY = lightnessRow - lightnessRow % 16;
             const int hueColumn = Round(d->GetSlider(Pick::Slider_Hue)->GetValue() * 255 / 360.0);
             const int blockX = hueColumn - hueColumn % 16;
             const KVR_Color frame = image.GetPixelColor(blockX, blockY);
             const KVR_Color inside = image.GetPixelColor(blockX + 8, blockY + 8);
             seen.push_back(std::string(frame == inside ? "unframed" : "framed"));
             seen.push_back(
                 std::string(image.GetPixelColor(blockX + 1, blockY + 8) == frame ? "two" : "one") +
                 (image.GetPixelColor(blockX + 2, blockY + 8) == inside ? " wide" : " more"));
         }),
         [] { TypeKeyAndGoOn(VK_ESCAPE); }});
    EXPECT_EQ(Joined(seen),
              "first new 21 unchanged same 21 lightness new 21 axis new 20 stored 1-1 grey new 20 framed two "
              "wide");
    EXPECT_EQ(run.Outcome, "cancel #4682b4");
}

// Revert after edits brings the first colour back in every field; Copy puts the web name on the
// clipboard and Paste takes a colour description; the name input sets the colour too; Cancel then
// leaves the query's colour.
TEST(KVF_ColorQueryDialogBox, RevertRestoresTheFirstColourEverywhereAndCancelKeepsIt) {
    RUN_IN_A_FRESH_PROCESS();
    static QueryRun run;
    static std::vector<std::string> seen;
    const auto button = [](const char *text) {
        return [text] {
            // The utility buttons are found by their labels in the dialog's tree.
            std::function<KVF_Glyph *(KVF_Glyph *)> find = [&find, text](KVF_Glyph *g) -> KVF_Glyph * {
                if (auto *b = dynamic_cast<KVF_StandardTextButtonGlyph *>(g))
                    if (Str(b->GetText()) == text)
                        return b;
                for (KVF_Glyph *c = g->GetFirstChild(); c; c = g->GetNextChild(c))
                    if (KVF_Glyph *found = find(c))
                        return found;
                return nullptr;
            };
            ClickOn(find(Dialog()->GetDialogBoxManager()));
            KeepGoing();
        };
    };
    const auto note = [] {
        Pick *d = Dialog();
        seen.push_back(Str(d->GetCurrentColor().GetWebName()) + " " + Str(d->GetHexEdit()->GetText()) + " " +
                       Describe(SliderValues(d)) + " " +
                       Str(KVR_Clipboard::ContentsAvailableAsText() ? KVR_Clipboard::GetContentsAsText()
                                                                    : KV_String("<none>")));
        KeepGoing();
    };
    RunProgramHere(
        [] { return new PlacingRecorder; },
        {[] {
             KVR_Clipboard::SetContents(KV_String("before"));
             StartQuery(run, KVR_Olive);
         },
         [] { TypeHex("#123456"); }, [] { TurnWheelOver(Dialog()->GetSlider(Pick::Slider_S), 120); },
         [] { TurnWheelOver(Dialog()->GetSlider(Pick::Slider_Hue), -120); }, button("Copy"), note,
         button("Revert"), note,
         [] {
             KVR_Clipboard::SetContents(KV_String("not a colour"));
             KeepGoing();
         },
         button("Paste"), note,
         [] {
             KVR_Clipboard::SetContents(KV_String("Rose"));
             KeepGoing();
         },
         button("Paste"), note,
         // The name input steps to the next named colour, and every field follows.
         [] { TurnWheelOver(Dialog()->GetNameInput(), -120); }, note, [] { TypeKeyAndGoOn(VK_ESCAPE); }});
    ASSERT_EQ(seen.size(), 5u);
    const std::string olive = "#808000 #808000 " + Describe(ExpectedValues(KVR_Olive, true));
    EXPECT_NE(seen[0].substr(0, 7), "#808000");
    EXPECT_EQ(seen[0].substr(seen[0].size() - 7), seen[0].substr(0, 7)) << "Copy puts the web name out";
    EXPECT_EQ(seen[1].substr(0, olive.size()), olive);
    EXPECT_EQ(seen[2].substr(0, olive.size()), olive) << "text that is no colour pastes nothing";
    EXPECT_EQ(seen[3], "#ffcccc #ffcccc " + Describe(ExpectedValues(KVR_Rose, true)) + " Rose");
    EXPECT_EQ(seen[4], "#ff9933 #ff9933 " + Describe(ExpectedValues(KVR_Orange, true)) + " Rose");
    EXPECT_EQ(run.Outcome, "cancel #808000");
}
