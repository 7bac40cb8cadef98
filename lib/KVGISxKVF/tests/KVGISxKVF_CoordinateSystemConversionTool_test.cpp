// The coordinate-system conversion tool driven through its dialog: the first use showing (0, 0) in
// the default system, a UTM system pasted into "To Coordinate System:", a table of points typed
// in WGS 84 longitude and latitude converted as PROJ's cs2cs converts them (when installed),
// "&Copy To Point to Clipboard" copying exactly the text shown, and the systems and the point
// coming back at the next opening. Also the "Default Datum" options page: OK changes the
// program-wide default at once and Cancel puts back the datum the dialog found.

#include "KVGISxKVFInputTestSupport.h"
#include "KVGISxKVFMapTestSupport.h"
#include "SondrelTestProcess.h"

#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVF_Window.h"
#include "KVGIS_Datum.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KVGISxKVF_CoordinateSystemConversionTool.h"
#include "KVGISxKVF_CoordinateSystemInputGlyph.h"
#include "KVGISxKVF_DatumInputGlyph.h"
#include "KVGISxKVF_DefaultDatumPage.h"
#include "KVR_Clipboard.h"
#include "KV_Exception.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

using namespace MapTest;

namespace {

// The easting and northing cs2cs gives for WGS 84 long-lat in UTM zone 32, or nothing without it.
std::optional<std::pair<double, double>> Cs2csUtm32(double lon, double lat) {
    return sondrel_test::Cs2cs(
        {"+proj=longlat", "+datum=WGS84", "+to", "+proj=utm", "+zone=32", "+datum=WGS84"}, lon, lat, 9, 6);
}

// The numbers of a text, in order, thousands separators dropped.
std::vector<double> Numbers(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    std::vector<double> numbers;
    for (size_t i = 0; i < text.size();) {
        const bool starts =
            std::isdigit((unsigned char)text[i]) ||
            (text[i] == '-' && i + 1 < text.size() && std::isdigit((unsigned char)text[i + 1]));
        if (!starts) {
            ++i;
            continue;
        }
        size_t used = 0;
        numbers.push_back(std::stod(text.substr(i), &used));
        i += used;
    }
    return numbers;
}

// A button of the focused window by its text.
KVF_Glyph *Button(const char *text) {
    std::vector<KVF_StandardTextButtonGlyph *> found;
    if (KVF_Window *w = KVF_Window::GetFocusWindow())
        FindAll(w->GetTopLevelGlyph(), found);
    // Mnemonic marks and padding aside.
    const auto plain = [](std::string t) {
        t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '&' || c == ' '; }), t.end());
        return t;
    };
    for (KVF_StandardTextButtonGlyph *b : found)
        if (plain(Str(b->GetText())) == plain(text))
            return b;
    ADD_FAILURE() << "no button " << text;
    return nullptr;
}

void CtrlV() {
    W32SI_PressKey(VK_CONTROL, TRUE);
    W32SI_TypeKey('V');
    W32SI_PressKey(VK_CONTROL, FALSE);
}

KVGIS_CoordinateSystemInputToken Utm32Token() {
    KVGIS_CoordinateSystemInputToken token;
    token.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
    token.SetOptions_UTM(KVGIS_CoordinateSystemOptions_UTM(32, 500000, 0));
    return token;
}

// The "To Point:" display: the last read-only text of the dialog.
std::string ToPointText() {
    std::vector<KVF_StoredAttributeTextEditGlyph *> found;
    if (KVF_DialogBox *d = FrontDialog())
        FindAll(d->GetClientGlyph(), found);
    return found.empty() ? "<none>" : Str(found.back()->GetText());
}

} // namespace

TEST(KVGISxKVF_CoordinateSystemConversionTool, ConvertsTypedPointsAndRemembersTheSystemsAndThePoint) {
    RUN_IN_A_FRESH_PROCESS();
    const struct {
        const char *lon, *lat;
    } points[] = {{"9.191383", "45.464211"}, {"11.5", "48.1"}, {"7.25", "0.5"}};
    std::string firstUse, copied, shownWhenCopied, againTo, cancelled;
    std::vector<std::string> shown;
    KVGIS_Point pointAgain;
    const auto start = [] {
        RunLater([] {
            try {
                KVGIS_TOOLS_PLUGIN_RunCoordinateSystemConversionTool();
                Note("ok");
            } catch (const KV_CancelCurrentOperationException &) {
                Note("cancelled");
            }
        });
    };
    std::vector<std::function<void()>> steps = {
        Step([] {
            KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(
                "KVGIS_TOOLS_PLUGINCoordinateSystemConversionToolDialogBox")
                ->DeleteAll();
            // A UTM system on the clipboard, as another input's Ctrl+C puts it there.
            KVGISxKVF_CoordinateSystemInputGlyph source(KVGISxKVF_CoordinateSystemInput_Options_Usage_Output);
            source.SetValue(Utm32Token());
            source.Copy();
        }),
        start, Step([&] {
            firstUse = ToPointText();
            Find<KVGISxKVF_CoordinateSystemInputGlyph>(1)->PutOnFocusPath();
            CtrlV();
        })};
    for (const auto &p : points) {
        steps.push_back(Step([p] {
            // East and north of the equator: the hemisphere choices shown for (0, 0) are west and north.
            Find<KVF_ParameterizedStringListDropdownGlyph<KV_String>>(0)->PutOnFocusPath();
            W32SI_TypeKey(VK_UP);
        }));
        steps.push_back(Step([p] {
            Retype(Find<KVF_FloatInputGlyph>(0), p.lon);
            Retype(Find<KVF_FloatInputGlyph>(1), p.lat);
        }));
        steps.push_back(Step([&] { shown.push_back(ToPointText()); }));
    }
    steps.push_back(Step([] { Click(Button("&Copy To Point to Clipboard")); }));
    steps.push_back(Step([&] {
        shownWhenCopied = ToPointText();
        copied =
            KVR_Clipboard::ContentsAvailableAsText() ? Str(KVR_Clipboard::GetContentsAsText()) : "<empty>";
        Click(Find<KVF_FloatInputGlyph>(1));
        W32SI_TypeKey(VK_RETURN);
    }));
    steps.push_back(start);
    steps.push_back(Step([&] {
        againTo = ToPointText();
        pointAgain = Find<KVGISxKVF_CoordinateInputGlyph>()->GetValue();
        W32SI_TypeKey(VK_ESCAPE);
    }));
    RunProgramHere([] { return new WidePlacingRecorder; }, steps);

    EXPECT_NE(ProgramTrace().find("ok;cancelled;"), std::string::npos) << ProgramTrace();
    EXPECT_FALSE(firstUse.empty());
    EXPECT_EQ(Numbers(firstUse).size() >= 2 ? Numbers(firstUse)[0] : -1, 0) << firstUse;
    ASSERT_EQ(shown.size(), std::size(points));
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i]);
        const std::vector<double> n = Numbers(shown[i]);
        ASSERT_GE(n.size(), 2u);
        // "UTM easting: 514,961.6 m    northing: 5,034,538.3 m    zone: 32": the text shows
        // decimetres, so it agrees with PROJ to half of one.
        const double easting = n[0], northing = n[1];
        EXPECT_EQ(n.back(), 32);
        if (const auto proj = Cs2csUtm32(std::stod(points[i].lon), std::stod(points[i].lat))) {
            EXPECT_NEAR(easting, proj->first, 0.05 + 1e-6);
            EXPECT_NEAR(northing, proj->second, 0.05 + 1e-6);
        } else {
            GTEST_LOG_(INFO) << "cs2cs not installed: the conversion was not checked against PROJ";
        }
    }
    EXPECT_EQ(copied, shownWhenCopied);
    EXPECT_EQ(copied, shown.back());
    // The next opening shows the last point in the UTM system again.
    EXPECT_EQ(againTo, shown.back());
    EXPECT_NEAR(pointAgain.x, 7.25, 1e-9);
    EXPECT_NEAR(pointAgain.y, 0.5, 1e-9);
}

TEST(KVGISxKVF_DefaultDatumPage, OKChangesTheDefaultDatumAndCancelRestoresIt) {
    RUN_IN_A_FRESH_PROCESS();
    KVGISxKVF_DefaultDatumPage_LinkAnchorReference();
    const auto open = [] {
        RunLater([] {
            try {
                KVF_PLUGIN_ApplicationOptionsDialogBox_Display();
                Note("ok");
            } catch (const KV_CancelCurrentOperationException &) {
                Note("cancelled");
            }
        });
    };
    const auto pasteDatum = [](int32_t index) {
        return Step([index] {
            KVGISxKVF_DatumInputGlyph source;
            source.SetValue(KVGIS_Datum(KVGIS_Datum_StandardType(index)));
            source.Copy();
            auto *input = Find<KVGISxKVF_DatumInputGlyph>();
            ASSERT_NE(input, nullptr);
            input->PutOnFocusPath();
            CtrlV();
        });
    };
    int32_t before = 0, afterOK = 0, whileOpen = 0, afterCancel = 0;
    std::vector<std::string> pages;
    RunProgramHere([] { return new WidePlacingRecorder; },
                   {Step([&] {
                        KVGIS_Datum::SetDefaultDatum(KVGIS_Datum(KVGIS_Datum_WGS84));
                        before = KVGIS_Datum::GetDefaultDatum().GetStandardType();
                    }),
                    open, Step([&] { pages = PageLabels(); }), GoToPage("Default Datum"), pasteDatum(101),
                    // Return would open the focused datum input's chooser: the buttons are clicked.
                    Step([] { Click(Button("OK")); }),
                    Step([&] { afterOK = KVGIS_Datum::GetDefaultDatum().GetStandardType(); }), open,
                    GoToPage("Default Datum"), pasteDatum(50),
                    Step([&] { whileOpen = KVGIS_Datum::GetDefaultDatum().GetStandardType(); }),
                    Step([] { Click(Button("Cancel")); }),
                    Step([&] { afterCancel = KVGIS_Datum::GetDefaultDatum().GetStandardType(); })});
    EXPECT_NE(std::find(pages.begin(), pages.end(), "Default Datum"), pages.end());
    EXPECT_EQ(before, KVGIS_Datum_WGS84);
    EXPECT_EQ(afterOK, 101);
    EXPECT_EQ(afterCancel, 101) << "while open the page showed " << whileOpen;
    // The application options dialog absorbs its own Cancel.
    EXPECT_NE(ProgramTrace().find("ok;ok;"), std::string::npos) << ProgramTrace();
}
