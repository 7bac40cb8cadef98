// The height graph of a flight profile through the editor's main window on the headless display:
// the ranges the chart shows, and the dialog the page's button opens at the next idle pass, whose
// document prints to a PDF that names the profile and both axes.

#include "GridProgramSupport.h"
#include "SondrelProgramText.h"
#include "SondrelTempFolder.h"
#include "SondrelTestProcess.h"

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_FlightProfileHeightGraph.h"
#include "Dravik_View_FlightProfile.h"

#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "w32_gdi_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {
using namespace grid_test;
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::ClickOn;
using dravik_dialog_test::Screenshot;

constexpr double Foot = 0.3048;

void UseFeet() {
    Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(*Dravik_GetCurrentCase());
    KVPU_PhysicalUnitsCategory longDistance(metrics->GetUnits_LongDistance(),
                                            KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    longDistance.SetDefaultUnits("ft");
    metrics->SetUnits_LongDistance(longDistance);
    KVPU_PhysicalUnitsCategory shortDistance(metrics->GetUnits_ShortDistance(),
                                             KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    shortDistance.SetDefaultUnits("ft");
    metrics->SetUnits_ShortDistance(shortDistance);
}

// A profile of points (distance ft, height ft AGL) on a track of the type, or on none (-1).
Dravik_Chunk_FlightProfile *AddProfile(const char *name, int32_t trackType,
                                       std::initializer_list<std::pair<double, double>> points) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(current);
    profile->SetInstanceName(name);
    if (trackType >= 0) {
        Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(current);
        track->SetFlightTrackType(static_cast<Dravik_FlightTrackTypeType>(trackType));
        track->SetRunwayOrPad(Dravik_AddVTOLPad(current)->GetInstanceId());
        Dravik_Path path(1);
        path.SetSegment(0, Dravik_PathSegment(10000 * Foot, 0));
        track->SetPath(path);
        profile->SetFlightTrack(track->GetInstanceId());
    }
    Dravik_Chunk_FlightProfile::SegmentArray segments(static_cast<int32_t>(points.size()));
    int32_t i = 0;
    for (const auto &[distance, height] : points) {
        segments[i].SetDistance(distance * Foot);
        segments[i++].SetAltitude(Dravik_Altitude(height * Foot, Dravik_AltitudeReference_AGL));
    }
    profile->SetSegments(segments);
    return profile;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(value * 1000) / 1000);
    return text;
}

std::string Ranges(const Dravik_Chunk_FlightProfile &profile) {
    const Dravik_FlightProfileHeightGraphData data = Dravik_ComputeFlightProfileHeightGraphData(profile);
    return "x 0-" + Number(data.DistanceMax) + " h " + Number(data.HeightMin) + "-" + Number(data.HeightMax);
}

KV_UID &ShownProfileId() {
    static KV_UID id;
    return id;
}
} // namespace

// Heights up to 1000 give 0 to 1000, just above 1000 give 2000, a point below ground lowers the
// bottom; a departure whose last point lies far beyond the second-to-last is cut to 1.2 times that
// point's distance, not when it lies at most three times as far, nor on a closed pattern or
// without a track; a second-to-last point at 0 keeps at least 1 unit of distance.
TEST(FlightProfileHeightGraph, RangesFollowThePoints) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        RunEditorProgram(
            [] {
                UseFeet();
                Dravik_Chunk_FlightProfile *p = AddProfile("P", -1, {{0, 0}, {0.5, 0}});
                return Dravik_ViewId(Dravik_GetFlightProfileChunkTypeId(), p->GetInstanceId());
            },
            {NoteThat([] {
                using T = Dravik_FlightTrackTypeType;
                struct Case {
                    const char *Name;
                    int32_t Type;
                    std::initializer_list<std::pair<double, double>> Points;
                };
                const Case cases[] = {
                    {"up to 1000", -1, {{0, 0}, {10, 1000}}},
                    {"just above", -1, {{0, 0}, {10, 1000.5}}},
                    {"below ground", -1, {{0, -50}, {10, 20}}},
                    {"short", -1, {{0, 0}, {0.5, 0}}},
                    {"departure far", T::Dravik_FlightTrackType_Departure, {{0, 0}, {2, 0}, {5, 0}, {30, 0}}},
                    {"departure 15", T::Dravik_FlightTrackType_Departure, {{0, 0}, {2, 0}, {5, 0}, {15, 0}}},
                    {"closed pattern",
                     T::Dravik_FlightTrackType_ClosedPattern,
                     {{0, 0}, {2, 0}, {5, 0}, {30, 0}}},
                    {"no track", -1, {{0, 0}, {2, 0}, {5, 0}, {30, 0}}},
                    {"second-to-last at 0", T::Dravik_FlightTrackType_Departure, {{0, 0}, {0, 0}, {5000, 0}}},
                };
                std::string out;
                for (const Case &c : cases)
                    out += std::string(c.Name) + ": " + Ranges(*AddProfile(c.Name, c.Type, c.Points)) + "|";
                return out;
            })}),
        ::testing::ExitedWithCode(0),
        Literally("up to 1000: x 0-10 h 0-1000|just above: x 0-10 h 0-2000|below ground: x 0-10 h -50-1000|"
                  "short: x 0-1 h 0-1000|departure far: x 0-6 h 0-1000|departure 15: x 0-15 h 0-1000|"
                  "closed pattern: x 0-30 h 0-1000|no track: x 0-30 h 0-1000|second-to-last at 0: x 0-1 h "
                  "0-1000|;"));
}

// The page's button opens the dialog at the next idle pass; its document, printed through the
// display's print command, is a PDF whose text has the title with the profile's ampersand and
// both axis titles. Closing the dialog frees the chart after the document (under the sanitizers).
TEST(FlightProfileHeightGraph, DialogShowsAndPrintsTheChart) {
    RUN_IN_A_FRESH_PROCESS();
    std::string folder = sondrel_test::TempPattern("height-graph-print-XXXXXX");
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    sondrel_test::RemoveAtExit(folder);
    EXPECT_EXIT(
        RunEditorProgram(
            [] {
                UseFeet();
                Dravik_SetPaneVisibilities(true, true, false);
                Dravik_Chunk_FlightProfile *p =
                    AddProfile("Tom & Jerry", Dravik_FlightTrackType_Departure,
                               {{0, 0}, {3000, 500}, {8000, 1500}, {10000, 2500}});
                ShownProfileId() = p->GetInstanceId();
                return Dravik_ViewId(Dravik_GetFlightProfileChunkTypeId(), p->GetInstanceId());
            },
            {[] {
                 for (auto *button : InWorkspace<KVF_StandardTextButtonGlyph>())
                     if (S(button->GetText()) == "Show Profile Height Graph")
                         ClickOn(button);
             },
             [folder] {
                 Screenshot("dravik-flight-profile-height-graph.png");
                 Note(FrontDialog() ? S(FrontDialog()->GetTitle()) : "no dialog");
                 W32SI_SetPrintOutputFolder(sondrel_test::ProgramText(folder).c_str());
                 dravik_dialog_test::InFrontDialog<KVFOxKVF_DocumentDisplayGlyph>().at(0)->HandlePrintRequest(
                     false);
                 std::string found;
                 for (const auto &entry : std::filesystem::directory_iterator(folder))
                     if (entry.path().extension() == ".pdf") {
                         if (!sondrel_test::ProgramOnPath("pdftotext")) {
                             found = "pdftotext absent";
                             break;
                         }
                         const std::string all =
                             sondrel_test::StandardOutput({"pdftotext", entry.path().string(), "-"});
                         for (const char *wanted : {"Height Graph for Flight Profile Tom & Jerry",
                                                    "Distance (ft)", "Height (ft AGL)"})
                             found += std::string(all.find(wanted) != std::string::npos ? "[found "
                                                                                        : "[missing ") +
                                      wanted + "]";
                     }
                 Note(found.empty() ? "no pdf" : found);
                 ClickDialogButton("  &OK  ");
             },
             NoteThat([] { return std::string(FrontDialog() ? "still open" : "closed"); })}),
        ::testing::ExitedWithCode(0),
        ::testing::ContainsRegex(
            "Height Graph for Flight Profile Tom & Jerry;(\\[found Height Graph for Flight "
            "Profile Tom & Jerry\\]\\[found Distance \\(ft\\)\\]\\[found Height \\(ft "
            "AGL\\)\\]|pdftotext absent);closed;"));
}
