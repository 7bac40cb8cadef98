// The plotter's main toolbar in the running program: its items in order, the live read-out of the
// point under the pointer over the grid, off the grid and over the toolbar, the location line in a
// chosen display coordinate system checked against PROJ's cs2cs, and the progress face of a long
// operation.

#include "SondrelTestProcess.h"
#include "ToolsProgramTestSupport.h"

#include "KVF_ButtonGlyph.h"
#include "KVF_LEDBarGraphGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_RowGlyph.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGISxKVF_NorthArrowGlyph.h"
#include "KV_ProgressReportService.h"
#include "Lumara_DisplayCoordinateSystem.h"
#include "Lumara_ProgressReportService.h"
#include "Lumara_RealtimePlotInfoDisplayGlyph.h"
#include "Lumara_Toolbar.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
using namespace tools_test;

// The toolbar's shown items: each button by its tooltip, the extensions' place, the read-out and
// the north arrow.
void DescribeItems(KVF_Glyph *glyph, const KVF_RowGlyph *spike, std::vector<std::string> &items) {
    // The walk is depth first, so the names come out in the order in which the items hang below
    // the face. A child of a known kind is recorded and not entered; another glyph is taken for a
    // container and searched, and a container that holds no item adds nothing to the list.
    for (KVF_Glyph *c = glyph->GetFirstChild(); c; c = glyph->GetNextChild(c)) {
        // The extensions' row is told by its address before the type tests: it is a plain row
        // glyph and would otherwise be walked like a container, which would list its contents
        // instead of its place.
        if (c == spike)
            items.push_back("[extensions]");
        else if (auto *button = dynamic_cast<KVF_StandardButtonGlyph *>(c))
            items.push_back(Str(button->GetTooltipMessageText()));
        else if (dynamic_cast<Lumara_RealtimePlotInfoDisplayGlyph *>(c))
            items.push_back("[read-out]");
        else if (dynamic_cast<KVGISxKVF_NorthArrowGlyph *>(c))
            items.push_back("[north arrow]");
        else
            DescribeItems(c, spike, items);
    }
}

Lumara_RealtimePlotInfoDisplayGlyph *ReadOut() {
    std::vector<Lumara_RealtimePlotInfoDisplayGlyph *> found;
    FindAll(Lumara_GetMainToolbar(), found);
    return found.empty() ? nullptr : found[0];
}

struct ReadOutTexts {
    std::string Location, Data;
};

ReadOutTexts ReadOutNow() {
    Lumara_RealtimePlotInfoDisplayGlyph *r = ReadOut();
    return r ? ReadOutTexts{Str(r->GetLocationLabel()->GetLabelText()),
                            Str(r->GetDataLabel()->GetLabelText())}
             : ReadOutTexts{"<none>", "<none>"};
}

// The numbers in a text, in order.
std::vector<double> Numbers(const std::string &text) {
    std::vector<double> v;
    for (size_t i = 0; i < text.size();) {
        // A minus sign starts a number only with a digit right behind it, so a hyphen among the
        // words is passed over. The length test comes before the look at the next character.
        const bool starts =
            std::isdigit(static_cast<unsigned char>(text[i])) ||
            (text[i] == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])));
        if (!starts) {
            ++i;
            continue;
        }
        // Digits grouped by commas read as one number.
        std::string digits;
        // In "500,000, 4,400,000" the first comma is dropped because a digit follows it, while the
        // second ends the number because a blank follows it: the results are 500000 and 4400000.
        size_t j = i;
        while (j < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.' || text[j] == '-' ||
                (text[j] == ',' && j + 1 < text.size() &&
                 std::isdigit(static_cast<unsigned char>(text[j + 1])))))
            if (text[j++] != ',')
                digits += text[j - 1];
        v.push_back(std::strtod(digits.c_str(), nullptr));
        // The character that passed the start test also passes the loop's condition, so j is past
        // i by now and the scan moves on.
        i = j;
    }
    return v;
}

// One step moves the pointer and a later one reads the labels, which leaves the program time
// between steps to bring the read-out up to date. The texts are copied into locals so that they
// can be judged after RunPlotProgram has returned.
TEST(MainToolbar, ItemsInOrderAndTheReadOutUnderThePointer) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName plot = WriteConePlot(folder);
    std::vector<std::string> items;
    ReadOutTexts atCentre, offGrid, overToolbar, inZone17, afterReset;
    KVGIS_Point centreInZone18;
    KVF_Point centre;
    // A value that is no method number, so the check against "0" also fails when the first step
    // did not run.
    std::string freshMethod = "?";
    RunPlotProgram({
        Step([&] {
            freshMethod = std::to_string(Lumara_DisplayCoordinateSystem_GetMethod());
            DescribeItems(Lumara_GetMainToolbar()->GetCurrentFace(),
                          Lumara_GetMainToolbarExtensionsMouseToolsSpike().GetRow(), items);
        }),
        OpenPlot(plot),
        Step([&] {
            ASSERT_NE(PlotGlyph(), nullptr);
            centre = ScreenPoint(PlotGlyph(), 0.5, 0.5);
            W32SI_MovePointer(centre.x, centre.y);
        }),
        Step([&] {
            atCentre = ReadOutNow();
            LumaraGISPictureGlyph *glyph = PlotGlyph();
            // Converted before the wheel turns, because zooming changes what the view's
            // coordinates stand for. The result is in the grid's own system, zone 18, and becomes
            // the input for cs2cs at the end.
            centreInZone18 = glyph->ClientToGeographic(glyph->ScreenToClient(centre),
                                                       FocusPlotView()
                                                           ->GetPlotDocumentInstance()
                                                           ->AccessPlot_ReadOnly()
                                                           .GetSectionTreeCoordinateSystem());
            Screenshot("toolbar-read-out.png", MainWindowHandle());
            // Zoomed out by 8, the view's left edge lies off the 2 km grid.
            for (int notch = 0; notch < 3; ++notch)
                W32SI_TurnWheel(-WHEEL_DELTA);
        }),
        Step([&] {
            // One hundredth of the width in from the edge is still inside the view, so the
            // read-out answers for the plot and not for the window around it.
            const KVF_Point left = ScreenPoint(PlotGlyph(), 0.01, 0.5);
            W32SI_MovePointer(left.x, left.y);
        }),
        Step([&] {
            offGrid = ReadOutNow();
            const KVF_Point onToolbar = ScreenPoint(Lumara_GetMainToolbar(), 0.01, 0.5);
            W32SI_MovePointer(onToolbar.x, onToolbar.y);
        }),
        Step([&] {
            overToolbar = ReadOutNow();
            // The pointer goes back to the first screen point after the system is changed. The
            // later comparisons count on that point still showing the same place on the ground, as
            // the wheel was turned with the pointer resting on it.
            KVGIS_CoordinateSystemInputToken utm17;
            utm17.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
            utm17.SetOptions_UTM(KVGIS_CoordinateSystemOptions_UTM(17, 500000, 0));
            Lumara_DisplayCoordinateSystem_Set(Lumara_DisplayCoordinateSystemMethod_UserSpecified, utm17);
            W32SI_MovePointer(centre.x, centre.y);
        }),
        Step([&] {
            // The pointer is not moved between this reset and the reading of afterReset, so the
            // location line has to be rewritten by the change of system itself.
            inZone17 = ReadOutNow();
            Lumara_DisplayCoordinateSystem_Set(Lumara_DisplayCoordinateSystemMethod_Plot,
                                               KVGIS_CoordinateSystemInputToken());
        }),
        Step([&] { afterReset = ReadOutNow(); }),
    });
    using T = KVF_ToolbarGlyph;
    EXPECT_EQ(items, (std::vector<std::string>{
                         Str(T::GetStandardButtonTooltip(T::StandardButton_Print)),
                         Str(T::GetStandardButtonTooltip(T::StandardButton_PrintPreview)), "Edit Options",
                         "Go To Home View", "Pan Tool", "Zoom Tool", "Display Properties Tool",
                         "Measurement tool", "[extensions]", "[read-out]", "[north arrow]"}));
    EXPECT_EQ(freshMethod, "0") << "a fresh installation shows the plot's own system";

    // The cone's peak is 100 dB at the centre, falling 0.05 dB a metre.
    ASSERT_EQ(atCentre.Data.rfind("DNL: ", 0), 0u) << atCentre.Data;
    // The prefix is asserted first for a reason: it proves at least five characters, without which
    // the subtraction could wrap and substr would throw.
    ASSERT_EQ(atCentre.Data.substr(atCentre.Data.size() - 3), " dB") << atCentre.Data;
    // The offset of 5 skips "DNL: ". With the cone's slope, the tolerance of 0.5 dB allows the
    // pointer's pixel to lie 10 m from the peak.
    EXPECT_NEAR(std::strtod(atCentre.Data.c_str() + 5, nullptr), 100, 0.5) << atCentre.Data;
    EXPECT_EQ(atCentre.Location.rfind("Location: ", 0), 0u) << atCentre.Location;
    const std::vector<double> zone18 = Numbers(atCentre.Location);
    // The line may hold other numbers beside the easting, so it is enough that one of them comes
    // within 20 m of the cone's centre.
    EXPECT_TRUE(std::any_of(zone18.begin(), zone18.end(), [](double v) { return std::abs(v - 500000) < 20; }))
        << atCentre.Location;

    EXPECT_EQ(offGrid.Data, "DNL: -----");
    EXPECT_EQ(offGrid.Location.rfind("Location: ", 0), 0u) << "the location line stays: " << offGrid.Location;
    EXPECT_EQ(overToolbar.Location, "");
    EXPECT_EQ(overToolbar.Data, "");
    EXPECT_EQ(afterReset.Location, atCentre.Location);

    // The same point in zone 17, as PROJ computes it.
    if (!sondrel_test::ProgramOnPath("cs2cs")) {
        // The checks above have already counted by now; without the tool the test ends here with a
        // note in its log and no failure.
        GTEST_LOG_(INFO) << "cs2cs is not installed: the zone 17 location was not checked by an outside tool";
        return;
    }
    const auto converted = sondrel_test::Cs2cs(
        {"+proj=utm", "+zone=18", "+datum=WGS84", "+to", "+proj=utm", "+zone=17", "+datum=WGS84"},
        centreInZone18.x, centreInZone18.y, 6, 1);
    ASSERT_TRUE(converted.has_value());
    const std::vector<double> expected = {converted->first, converted->second};
    const std::string answer = std::to_string(expected[0]) + " " + std::to_string(expected[1]);
    const std::vector<double> shown = Numbers(inZone17.Location);
    // The order of easting and northing in the line is left open: a coordinate passes when some
    // number shown lies within 2 m of it.
    const auto near = [&shown](double v) {
        return std::any_of(shown.begin(), shown.end(), [v](double s) { return std::abs(s - v) < 2; });
    };
    EXPECT_TRUE(near(expected[0]) && near(expected[1])) << inZone17.Location << " against " << answer;
}

// While a dialog holds the focus the read-out keeps its lines; back in the main window it follows
// the pointer again.
TEST(MainToolbar, TheReadOutFreezesWhileADialogIsActive) {
    RUN_IN_A_FRESH_PROCESS();
    Folder folder;
    const KV_FileName plot = WriteConePlot(folder);
    ReadOutTexts before, withDialog, after;
    KVF_Point onToolbar;
    RunPlotProgram({
        OpenPlot(plot),
        Step([&] {
            const KVF_Point centre = ScreenPoint(PlotGlyph(), 0.5, 0.5);
            W32SI_MovePointer(centre.x, centre.y);
        }),
        Step([&] {
            before = ReadOutNow();
            onToolbar = ScreenPoint(Lumara_GetMainToolbar(), 0.01, 0.5);
            // The dialog is queued and not called from the step, so that the following steps run
            // while it is open and can move the pointer and type Escape. A cancelled dialog may
            // leave by the exception, which must not travel further.
            RunLater([] {
                try {
                    KVF_PLUGIN_ApplicationOptionsDialogBox_Display();
                } catch (const KV_CancelCurrentOperationException &) {
                }
            });
        }),
        Step([&] { W32SI_MovePointer(onToolbar.x, onToolbar.y); }),
        Step([&] {
            // Read before Escape is typed, while the dialog still holds the focus and the pointer
            // already stands over the toolbar, where the lines would otherwise be empty.
            withDialog = ReadOutNow();
            W32SI_TypeKey(VK_ESCAPE);
        }),
        Step([&] { W32SI_MovePointer(onToolbar.x + 1, onToolbar.y); }),
        Step([&] { after = ReadOutNow(); }),
    });
    EXPECT_EQ(before.Data.rfind("DNL: ", 0), 0u) << before.Data;
    EXPECT_EQ(withDialog.Location, before.Location);
    EXPECT_EQ(withDialog.Data, before.Data);
    // The pointer was moved one pixel sideways after the dialog closed. It already stood on the
    // toolbar, and going to the same point again might not have counted as a movement.
    EXPECT_EQ(after.Location, "");
    EXPECT_EQ(after.Data, "");
}

// A long operation without a step count shows the progress face with the bar graph disabled; one
// that counts its steps enables it again; the buttons come back when the operation ends.
TEST(ProgressDisplay, TradesTheButtonsForTheProgressFaceWhileAnOperationRuns) {
    RUN_IN_A_FRESH_PROCESS();
    const KVF_RowGlyph *standardFace = nullptr;
    const KVF_RowGlyph *during = nullptr, *after = nullptr;
    // The starting values are the opposite of what is expected, here and for the fraction, so a
    // step that did not run cannot pass the checks.
    bool enabledWithoutTotal = true, enabledWithTotal = false;
    std::string message, counted;
    double fraction = -1;
    RunPlotProgram({
        Step([&] {
            standardFace = Lumara_GetMainToolbar()->GetCurrentFace();
            // The face is read straight after Update, so the three times that govern when the
            // display appears, changes and goes are set before the first task begins.
            KV_ProgressReportService_SetAppearDelay(KV_ElapsedTime());
            KV_ProgressReportService_SetUpdateInterval(KV_ElapsedTime());
            KV_ProgressReportService_SetEraseDelay(KV_ElapsedTime());
            {
                // The tasks live in a block of their own: leaving it destroys the counted task
                // first and then this one, which ends the operation before the wait below.
                KV_ProgressReportService_Task contouring("Contouring");
                KV_ProgressReportService_BeginLengthyOperation();
                contouring.Update();
                during = Lumara_GetMainToolbar()->GetCurrentFace();
                enabledWithoutTotal = Lumara_ProgressReportService_GetFractionCompleteDisplay()->IsEnabled();
                message = Str(Lumara_ProgressReportService_GetMessageDisplay()->GetLabelText());
                Screenshot("toolbar-progress.png");
                KV_ProgressReportService_Task steps("Reading", 4,
                                                    KV_ProgressReportService_TaskOption_ShowStepCount);
                // One step of four is reported before the display is asked for, which gives the
                // bar graph the value 1 / 4 = 0.25 checked at the end.
                steps.UpdateNumStepsComplete(1);
                KV_ProgressReportService_BeginLengthyOperation();
                enabledWithTotal = Lumara_ProgressReportService_GetFractionCompleteDisplay()->IsEnabled();
                fraction = Lumara_ProgressReportService_GetFractionCompleteDisplay()->GetDisplayedValue();
                counted = Str(Lumara_ProgressReportService_GetMessageDisplay()->GetLabelText());
            }
            // The toolbar gets time to put its buttons back, and the face is read in the next step
            // and not in this one.
            LetTimePass(100);
        }),
        Step([&] { after = Lumara_GetMainToolbar()->GetCurrentFace(); }),
    });
    ASSERT_NE(standardFace, nullptr);
    EXPECT_NE(during, standardFace);
    EXPECT_FALSE(enabledWithoutTotal);
    EXPECT_EQ(message, "Contouring");
    EXPECT_TRUE(enabledWithTotal);
    EXPECT_DOUBLE_EQ(fraction, 0.25);
    EXPECT_NE(counted.find("Reading"), std::string::npos) << counted;
    // Faces are compared by address: the very row that was current at the start has to be current
    // again.
    EXPECT_EQ(after, standardFace);
}

} // namespace
