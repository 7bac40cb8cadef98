/*
 * Works out chart data from a flight profile, builds a chart from it and shows that chart in a
 * modal dialog. Dravik_ShowFlightProfileHeightGraphDialogBox leads: it turns away a null or too
 * short profile, has Dravik_ComputeFlightProfileHeightGraphData convert the points and choose the
 * ranges, passes the result to CreateGraph and places the picture in a document whose display
 * fills the dialog. The computed data is already in the case's display units, so the series,
 * scales, axes and titles agree without further conversion.
 */
#include "Dravik_FlightProfileHeightGraph.h"

#include "Dravik_Altitude.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Metrics.h"

#include "KVFO_DocumentStream.h"
#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_StandardDialogBox.h"
#include "KVGRAPH_Axis.h"
#include "KVGRAPH_Body.h"
#include "KVGRAPH_Graph.h"
#include "KVGRAPH_GraphPicture.h"
#include "KVGRAPH_Label.h"
#include "KVGRAPH_LineBodyElement.h"
#include "KVGRAPH_Variable.h"
#include "KVPIC_Symbol.h"
#include "KVR_AbstractFont.h"
#include "KVR_Color.h"
#include "KVXML_Tree.h"
#include "KV_Assert.h"
#include "KV_ToString.h"

#include <algorithm>
#include <cmath>

namespace {
const char *const SourceFile = "editor/ui/views/Dravik_FlightProfileHeightGraph";
constexpr int32_t MinNumPoints = 2;
// The height range grows in steps of this many display units.
constexpr double HeightStep = 1000;
// Each axis is labelled at round values in the case's units, in at most this many steps.
constexpr int32_t MaxLabelIntervals = 6;
constexpr int32_t SecondariesPerInterval = 3;
// The ground line runs far beyond any track.
constexpr double GroundExtent = 1000000;

// Keeps the order of the values. The x and y series of one line belong together position by
// position, so both must have the same length; the computation adds a distance and a height for
// each segment.
KVGRAPH_Variable Series(const KV_String &name, const std::vector<double> &values) {
    KVGRAPH_Variable variable(name);
    for (double value : values)
        variable.AddPoint(value);
    return variable;
}

// Starts from the library's default primary style, so that nothing but the label font differs from
// it.
KVGRAPH_TickMarkStyle TickMarkStyle(const KVR_AbstractFont &font) {
    KVGRAPH_TickMarkStyle style = KVGRAPH_Axis::GetDefaultPrimaryTickMarkStyle();
    style.SetLabelFont(font);
    return style;
}

// The chart: the ground line and the profile over a cream area, distance axis below, height axis
// to the left, each with its title.
KVGRAPH_Graph *CreateGraph(const Dravik_FlightProfileHeightGraphData &data) {
    auto *graph = new KVGRAPH_Graph;
    KVGRAPH_Body *body = graph->GetDefaultBody();
    // Pairs distance 0 with position 0.03 of the body and DistanceMax with 0.97, which leaves a
    // margin of 3 percent at either side. The height scale below does the same.
    KVGRAPH_Scale x = body->GetPrimaryXScale();
    x.SetData1(0);
    x.SetData2(data.DistanceMax);
    x.SetBody1(0.03);
    x.SetBody2(0.97);
    KVGRAPH_Scale y = body->GetPrimaryYScale();
    y.SetData1(data.HeightMin);
    y.SetData2(data.HeightMax);
    y.SetBody1(0.03);
    y.SetBody2(0.97);

    // Heights are measured above ground, so the ground is a level line at 0 whatever the terrain
    // is like.
    auto *ground = new KVGRAPH_LineBodyElement(Series("Ground X", {-GroundExtent, GroundExtent}),
                                               Series("Ground Y", {0, 0}));
    ground->SetLine_Draw(true);
    ground->SetLine_Color(KVR_LightGray);
    ground->SetLine_Thickness(0.1);
    body->AddElement(ground);

    auto *profile = new KVGRAPH_LineBodyElement(Series(data.DistanceTitle, data.Distances),
                                                Series(data.HeightTitle, data.Heights));
    profile->SetLine_Draw(true);
    profile->SetLine_Color(KVR_Blue);
    profile->SetLine_Thickness(1.0);
    profile->SetPoint_Draw(true);
    profile->SetPoint_Color(KVR_Black);
    profile->SetPoint_Symbol(KVPIC_Symbol::CreateTextSymbol(
        "Sequence Point", static_cast<char>(0xB7),
        KVR_AbstractFont("Symbol", 20, 700, KVR_AbstractFont::ItalicStyle_Normal, 0,
                         KVR_AbstractFont::Pitch_Default)));
    profile->SetArea_Fill(true);
    profile->SetArea_Color(KVR_Cream);
    body->AddElement(profile);

    const KVR_AbstractFont upright(KVR_AbstractFont::StandardTypeface_Arial, 8, 700,
                                   KVR_AbstractFont::ItalicStyle_Normal, 0);
    const KVR_AbstractFont standing(KVR_AbstractFont::StandardTypeface_Arial, 8, 700,
                                    KVR_AbstractFont::ItalicStyle_Normal, 90);
    const KVR_AbstractFont title(KVR_AbstractFont::StandardTypeface_Arial, 12, 700,
                                 KVR_AbstractFont::ItalicStyle_Normal, 0);
    auto *distanceAxis = new KVGRAPH_Axis(0);
    distanceAxis->SetPrimaryTickMarkStyle(TickMarkStyle(standing));
    // Takes the same range as the x scale, and the height axis likewise that of the y scale. A
    // range changed in one place must be changed in the other, or labels and curve no longer
    // agree.
    distanceAxis->AddRoundTickMarks(0, data.DistanceMax, MaxLabelIntervals, SecondariesPerInterval);
    body->AddBelow(distanceAxis, -1);
    auto *distanceTitle = new KVGRAPH_Label(data.DistanceTitle);
    distanceTitle->SetFont(title);
    // The title is attached to the axis, not to the body, so that it goes below the axis and its
    // labels.
    distanceAxis->AddBelow(distanceTitle, -1);
    auto *heightAxis = new KVGRAPH_Axis(0);
    heightAxis->SetPrimaryTickMarkStyle(TickMarkStyle(upright));
    heightAxis->AddRoundTickMarks(data.HeightMin, data.HeightMax, MaxLabelIntervals, SecondariesPerInterval);
    body->AddToLeft(heightAxis, -1);
    auto *heightTitle = new KVGRAPH_Label(data.HeightTitle);
    heightTitle->SetFont(title);
    heightAxis->AddToLeft(heightTitle, -1);
    return graph;
}
} // namespace

Dravik_FlightProfileHeightGraphData
Dravik_ComputeFlightProfileHeightGraphData(const Dravik_Chunk_FlightProfile &profile) {
    Dravik_FlightProfileHeightGraphData data;
    Dravik_Case *aCase = profile.GetContainingCase();
    const Dravik_Chunk_Metrics *metrics = aCase ? Dravik_GetMetrics(*aCase) : nullptr;
    // Without a case or its metrics there are no units to convert to. The result then keeps its
    // defaults: no points, empty titles, distances 0 to 1 and heights 0 to 1000.
    if (!aCase || !metrics) {
        KV_AssertFailed("Metrics", SourceFile);
        return data;
    }
    const KVPU_PhysicalUnitsCategory &longDistance = metrics->GetUnits_LongDistance();
    const KVPU_PhysicalUnitsCategory &shortDistance = metrics->GetUnits_ShortDistance();
    data.DistanceTitle = "Distance (" + longDistance.GetDefaultUnitsName() + ")";
    data.HeightTitle = "Height (" + shortDistance.GetDefaultUnitsName() + " AGL)";
    const Dravik_Chunk_FlightProfile::SegmentArray &points = profile.GetSegments();
    const int32_t n = points.GetNumElements();
    // These starting values are the smallest ranges. They keep a profile lying wholly at distance
    // 0 or on the ground from giving a scale of no extent, and they hold the zero line inside the
    // height range.
    double distanceMax = 1, heightMin = 0, heightMax = 100;
    for (int32_t i = 0; i < n; ++i) {
        const double x = longDistance.BaseToDefault(points[i].GetDistance());
        // The case is needed to turn the stored altitude into a height above ground; only then is
        // it converted to display units.
        const double h = shortDistance.BaseToDefault(Dravik_GetHeight_AGL(points[i].GetAltitude(), *aCase));
        data.Distances.push_back(x);
        data.Heights.push_back(h);
        distanceMax = std::max(distanceMax, x);
        heightMin = std::min(heightMin, h);
        heightMax = std::max(heightMax, h);
    }
    // The lower end is not rounded: a lowest point at -40 gives -40, while one at 200 leaves the
    // range starting at 0.
    data.HeightMin = heightMin;
    // Rounds up to a full step: 2300 gives ceil(2.3) * 1000 = 3000, and exactly 3000 stays 3000.
    // The starting value of 100 becomes 1000, the least upper end.
    data.HeightMax = std::ceil(heightMax / HeightStep) * HeightStep;
    // A profile whose track is not found keeps the full distance range.
    if (const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(profile.GetFlightTrack(), *aCase)) {
        const int32_t type = track->GetFlightTrackType();
        // The check relies on arrival being the lowest and interfacility the highest value of the
        // track types.
        KV_AssertText(type >= Dravik_FlightTrackType_Arrival && type <= Dravik_FlightTrackType_Interfacility,
                      "false", SourceFile);
        const bool cut = type == Dravik_FlightTrackType_Arrival || type == Dravik_FlightTrackType_Departure ||
                         type == Dravik_FlightTrackType_Interfacility;
        // Compares the full range with the second-to-last point. Distances 0, 5, 20 give 20 > 15,
        // so the range is cut to 1.2 * 5 = 6; with 0, 5, 12 it stays 12. At least three points are
        // needed, as with two the second-to-last is the first. Only the range is cut: the last
        // point stays in the series, so the line still runs towards it beyond the edge.
        if (cut && n >= 3 && distanceMax > 3 * data.Distances[static_cast<size_t>(n - 2)])
            // A second-to-last point at the start would leave no range at all: keep the floor.
            distanceMax = std::max(1.0, 1.2 * data.Distances[static_cast<size_t>(n - 2)]);
    }
    data.DistanceMax = distanceMax;
    return data;
}

void Dravik_ShowFlightProfileHeightGraphDialogBox(const Dravik_Chunk_FlightProfile *flightProfile) {
    if (!flightProfile) {
        KV_AssertFailed("FlightProfile", SourceFile);
        return;
    }
    const KV_String name = flightProfile->GetInstanceName();
    const int32_t n = flightProfile->GetSegments().GetNumElements();
    // This check comes before any chart is built; a single point would give no line to draw.
    if (n < MinNumPoints) {
        KVF_MessageDialogBox box("Flight profile " + name + " has " + KV_ToString(n) +
                                     " segment(s).  In order to display a flight profile height graph, the "
                                     "flight profile must have at least " +
                                     KV_ToString(MinNumPoints) + " segments.",
                                 "Cannot Display Height Graph",
                                 KVF_SimpleMessageDialogBox::PredefinedBitmap_Information,
                                 KVF_MessageDialogBox::SelectedButton_OK, false);
        box.Run();
        return;
    }
    const KV_String title = "Height Graph for Flight Profile " + name;
    // The document refers to the picture without owning it: the picture is declared first, so
    // that the dialog with its display and document goes before it, also when Run throws.
    KVGRAPH_GraphPicture picture(CreateGraph(Dravik_ComputeFlightProfileHeightGraphData(*flightProfile)));
    KVFO_DocumentStream stream;
    stream.SetName(title);
    stream << "<kvfo_document><kvfo_section><kvfo_blockstream font_family='sansserif'>\n";
    // The title contains the profile's name, which may hold characters such as < or & that would
    // break the markup. The dialog's own title takes the plain text.
    stream << "<kvfo_para justification='center' font_weight='bold'>"
           << KVXML_EncodeSpecialCharacters(title, 0x61F) << "</kvfo_para>\n";
    stream << "<kvfo_para>";
    stream.InsertPicture(picture, 50, 50, 1000, 1000);
    stream << "</kvfo_para>\n";
    stream << "</kvfo_blockstream></kvfo_section></kvfo_document>\n";

    // The document is taken from the stream only now, when all its elements have been closed.
    auto *display = new KVFOxKVF_DocumentDisplayGlyph(stream.GetDocument());
    display->SetLayoutMethod(KVFOxKVF_DocumentDisplayGlyph::PreferTargetWidth);
    auto *area = new KVF_DesiredSizeModificationGlyph(display, 0xC99);
    // A very large size, 536870912, that stands for no limit. The cast comes before the shift, so
    // that the shift is done in the coordinate type.
    constexpr KVF_Coordinate Unlimited = KVF_Coordinate(1) << 29;
    const KVF_Point smallest = KVF_GetSizeMetric(KVF_SizeMetric_Space32);
    area->SetDesiredSize(KVF_Point(Unlimited, Unlimited), KVF_Point(smallest.x, smallest.y),
                         KVF_Point(Unlimited, Unlimited));
    KVF_SimpleDialogBox dialog(title, KVF_StandardDialogBox::ButtonsBelowRight, false);
    // The folder name is fixed and does not contain the profile's name, so all profiles share one
    // configuration of this dialog.
    dialog.SetUserConfigurationFolder(
        KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("Dravik_FlightProfile_HeightGraphDialogBox"));
    // Nothing is edited here, so a cancel would have nothing to undo.
    dialog.SetDisplayCancelButton(false);
    dialog.AddHelpTopic("Dravik_FlightProfileChunk_Segments_id", 0);
    dialog.AddToClientArea(area, KV_String());
    dialog.Run();
}
