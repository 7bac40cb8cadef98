/*
 * Writes a flight profile as an inline table of flow markup, with one heading row and one row per
 * profile point. Preparation comes first and collects the column bits, units, power texts and
 * notes flag in one context, which the heading and row writers then read without changing it. Both
 * writers test the same bits in the same order, and that is what keeps each heading above its
 * values. A column added or moved in one of them needs the same change in the other. Points are
 * written in reverse for inbound tracks.
 */
#include "Dravik_FlightProfileTable.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_OperationsInRun.h"

#include "KVFO_DocumentStream.h"
#include "KVXML_Tree.h"
#include "KV_SequenceNameGenerator.h"
#include "KV_ToString.h"

#include <vector>

namespace {
using Segment = Dravik_FlightProfileSegment;
using PowerDisplay = Dravik_NoisefilePowerSettingToken::PowerSettingToDisplayType;

// Text that comes from data passes through here before it reaches the stream, so that characters
// such as "<" or "&" are not read as markup.
KV_String Escaped(const KV_String &text) {
    return KVXML_EncodeSpecialCharacters(text, KVFO_DocumentStream::TextEncodingFlags);
}

// What every row needs, worked out once for the table.
struct TableContext {
    // A reference, so the context must not outlive the profile.
    const Dravik_Chunk_FlightProfile &Profile;
    KV_String Resolved;
    // Bit set of the columns that apply to this class of aircraft, tested through Has.
    uint32_t Fields = 0;
    bool Runup = false;
    // True once one point has a note; with none, the Notes column is left out of the heading and
    // the rows.
    bool AnyNotes = false;
    // True once one point has a separate value text. It applies to the whole table: if just the
    // second of three points has one, all three rows still write two power cells under a heading
    // that spans two columns.
    bool SplitPower = false;
    // The three units stay null when the profile has no case or the case has no metrics. Numbers
    // are then printed plain and the unit line in the heading is empty.
    const KVPU_PhysicalUnitsCategory *LongDistance = nullptr;
    const KVPU_PhysicalUnitsCategory *ShortDistance = nullptr;
    const KVPU_PhysicalUnitsCategory *Airspeed = nullptr;
    // Set in Prepare just when a climb angle, climb rate or duration column is shown, and null
    // otherwise.
    const KV_Vector<Dravik_FlightProfileSegmentInformation> *Information = nullptr;
    // Each point's power display, resolved once against the noise database.
    std::vector<PowerDisplay> Powers{};

    bool Has(uint32_t bit) const { return (Fields & bit) != 0; }
    KV_String Format(const KVPU_PhysicalUnitsCategory *units, double value) const {
        return units ? units->Format(value, false) : KV_ToString(value);
    }
    KV_String UnitsName(const KVPU_PhysicalUnitsCategory *units) const {
        return units ? Escaped(units->GetDefaultUnitsName()) : KV_String();
    }
    // The static display for a first point standing still, the flyover display for the others.
    PowerDisplay ResolvePower(int32_t index) const {
        // The index is the point's position in the profile, not its row in the table, so the
        // run-up point keeps its static display even when an inbound track puts it in the last
        // row.
        const Dravik_NoisefilePowerSettingToken &token =
            Profile.GetSegments()[index].GetNoisefilePowerSetting();
        if (index == 0 && Runup)
            return token.GetStaticPowerSettingToDisplay(
                Dravik_NoisefileFlavor_Tessam, Resolved, Profile.GetEngine(),
                Dravik_Noisefile_GetNoiseSuppressorName_None(), Profile.GetPowerUnits());
        return token.GetFlyoverPowerSettingToDisplay(Dravik_NoisefileFlavor_Tessam, Resolved,
                                                     Profile.GetEngine(), Profile.GetPowerUnits());
    }
};

// The steps depend on each other: Resolved is needed for Fields, and Fields, Resolved and Runup
// must all be set before the loop resolves any power.
TableContext Prepare(const Dravik_Chunk_FlightProfile &profile) {
    // Filled by position, so Profile and Resolved must stay the first two members; the rest take
    // their default values.
    TableContext c{profile, Dravik_Aircraft_ResolveSubstitutions(profile.GetAircraft())};
    c.Fields = Segment::GetFields(GetDravik_Chunk_FlightProfileClass(c.Resolved));
    // These three bits are the ones under which WriteRow dereferences Information. A new column
    // that reads it must be added to this test, or it would follow a null pointer.
    if (c.Fields & (Segment::Field_ClimbAngle | Segment::Field_ClimbRate | Segment::Field_SegmentDuration))
        c.Information = &profile.GetSegmentInformation();
    if (Dravik_Case *aCase = profile.GetContainingCase())
        if (const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(*aCase)) {
            c.LongDistance = &metrics->GetUnits_LongDistance();
            c.ShortDistance = &metrics->GetUnits_ShortDistance();
            c.Airspeed = &metrics->GetUnits_Airspeed();
        }
    c.Runup = Dravik_FirstSegmentIsStaticRunup(&profile);
    const auto &segments = profile.GetSegments();
    for (int32_t i = 0; i < segments.GetNumElements(); ++i) {
        c.AnyNotes = c.AnyNotes || !segments[i].GetNotes().IsEmpty();
        // One entry is pushed for each point, so Powers has the same indices as the segments.
        // Without the power column it stays empty, and WritePowerCells must not be called.
        if (c.Has(Segment::Field_NoisefilePowerSetting)) {
            c.Powers.push_back(c.ResolvePower(i));
            c.SplitPower = c.SplitPower || !c.Powers.back().ValueText.IsEmpty();
        }
    }
    return c;
}

// Heading text is literal markup with its line breaks, so it is streamed as it stands; just the
// inserted unit names and labels are escaped.
void WriteHeadings(KVFO_DocumentStream &s, const TableContext &c) {
    const KV_String close = "</kvfo_flowcell>";
    s << "<kvfo_flowcell>" << Escaped("Point") << close << nl;
    if (c.Has(Segment::Field_Distance))
        s << "<kvfo_flowcell>Distance<kvfo_linebreak/>" << c.UnitsName(c.LongDistance) << close << nl;
    if (c.Has(Segment::Field_Altitude))
        s << "<kvfo_flowcell>Height<kvfo_linebreak/>" << c.UnitsName(c.ShortDistance) << close << nl;
    // The heading covers two columns when the power is split, matching the two cells
    // WritePowerCells then writes.
    if (c.Has(Segment::Field_NoisefilePowerSetting))
        s << "<kvfo_flowcell" << (c.SplitPower ? " columnspan='2'" : "") << ">Power<kvfo_linebreak/>"
          << Escaped(c.Profile.GetPowerUnits()) << close << nl;
    if (c.Has(Segment::Field_OrvatPowerSetting)) {
        // The aircraft information is looked up just for an Orvat flyover aircraft; otherwise the
        // unit line stays empty.
        const KV_String units = Dravik_IsOrvatAircraft_Flyover(c.Resolved)
                                    ? Dravik_Orvat_GetAircraftInfo(c.Resolved).ExtraText
                                    : KV_String();
        s << "<kvfo_flowcell>Power<kvfo_linebreak/>" << Escaped(units) << close << nl;
    }
    if (c.Has(Segment::Field_OrvatAircraftConfiguration))
        s << "<kvfo_flowcell>Aircraft<kvfo_linebreak/>Configuration" << close << nl;
    if (c.Has(Segment::Field_Airspeed))
        s << "<kvfo_flowcell>Speed<kvfo_linebreak/>" << c.UnitsName(c.Airspeed) << close << nl;
    // The entries leave out the closing tag, which the loop adds. Their order must match the
    // angles list in WriteRow.
    const struct {
        uint32_t Bit;
        const char *Heading;
    } angles[] = {
        {Segment::Field_YawAngle, "<kvfo_flowcell>Yaw<kvfo_linebreak/>Angle"},
        {Segment::Field_AngleOfAttack, "<kvfo_flowcell>Angle of<kvfo_linebreak/>Attack"},
        {Segment::Field_RollAngle, "<kvfo_flowcell>Roll<kvfo_linebreak/>Angle"},
        {Segment::Field_NacelleAngle, "<kvfo_flowcell>Nacelle<kvfo_linebreak/>Angle"},
        {Segment::Field_ThrustVectorAngle,
         "<kvfo_flowcell>Thrust<kvfo_linebreak/>Vector<kvfo_linebreak/>Angle"},
    };
    for (const auto &angle : angles)
        if (c.Has(angle.Bit))
            s << angle.Heading << close << nl;
    if (c.Has(Segment::Field_LeftDispersionWidth))
        s << "<kvfo_flowcell>Left<kvfo_linebreak/>Dispersion<kvfo_linebreak/>Width<kvfo_linebreak/>"
          << c.UnitsName(c.LongDistance) << close << nl;
    if (c.Has(Segment::Field_RightDispersionWidth))
        s << "<kvfo_flowcell>Right<kvfo_linebreak/>Dispersion<kvfo_linebreak/>Width<kvfo_linebreak/>"
          << c.UnitsName(c.LongDistance) << close << nl;
    if (c.Has(Segment::Field_ClimbAngle))
        s << "<kvfo_flowcell>Climb<kvfo_linebreak/>Angle<kvfo_linebreak/>&deg;</kvfo_flowcell>" << nl;
    if (c.Has(Segment::Field_ClimbRate))
        s << "<kvfo_flowcell>Climb<kvfo_linebreak/>Rate<kvfo_linebreak/>fpm</kvfo_flowcell>" << nl;
    if (c.Has(Segment::Field_SegmentDuration))
        s << "<kvfo_flowcell>Duration<kvfo_linebreak/>sec</kvfo_flowcell>" << nl;
    if (c.Has(Segment::Field_Notes) && c.AnyNotes)
        s << "<kvfo_flowcell>Notes</kvfo_flowcell>" << nl;
}

// Escapes its content, so callers pass plain text; markup handed in here would show up as visible
// characters.
void Cell(KVFO_DocumentStream &s, const KV_String &content) {
    s << "<kvfo_flowcell justification='right'>" << Escaped(content) << "</kvfo_flowcell>" << nl;
}

void WritePowerCells(KVFO_DocumentStream &s, const TableContext &c, int32_t index) {
    const PowerDisplay &power = c.Powers[index];
    if (!c.SplitPower) {
        Cell(s, power.TextWithoutUnits);
        return;
    }
    // The value is set right and the description left, with no margin between them, so the pair
    // reads as one entry and the values line up at their right edge. A point without a value text
    // still writes both cells, the first holding just the space, which keeps later columns in
    // place.
    s << "<kvfo_flowcell justification='right' cell_right_margin='0 mm'>" << Escaped(power.ValueText)
      << "&nbsp;</kvfo_flowcell>" << nl;
    s << "<kvfo_flowcell justification='left' cell_left_margin='0 mm'>" << Escaped(power.Description)
      << "</kvfo_flowcell>" << nl;
}

// index chooses the point and row chooses the letter, so the letters run in order down the page
// even when the points are reversed.
void WriteRow(KVFO_DocumentStream &s, const TableContext &c, int32_t index, int32_t row) {
    const Segment &segment = c.Profile.GetSegments()[index];
    Cell(s, KV_GetLowercaseLetterSequence().GenerateName(row));
    if (c.Has(Segment::Field_Distance))
        Cell(s, c.Format(c.LongDistance, segment.GetDistance()));
    // Height is followed by the name of its reference, since points of one profile can each have
    // their own.
    if (c.Has(Segment::Field_Altitude))
        Cell(s, c.Format(c.ShortDistance, segment.GetAltitude().GetMagnitude()) + " " +
                    Dravik_AltitudeReferenceToName(segment.GetAltitude().GetReference()));
    if (c.Has(Segment::Field_NoisefilePowerSetting))
        WritePowerCells(s, c, index);
    if (c.Has(Segment::Field_OrvatPowerSetting))
        Cell(s, KV_ToString(segment.GetOrvatPowerSetting()));
    if (c.Has(Segment::Field_OrvatAircraftConfiguration))
        Cell(s, Dravik_Orvat_AircraftConfigurationTypeToName(segment.GetOrvatAircraftConfiguration()));
    if (c.Has(Segment::Field_Airspeed))
        Cell(s, c.Format(c.Airspeed, segment.GetAirspeed()));
    // All five values are read for each row, but just those whose bit is set are written. Yaw and
    // angle of attack are asked for with the resolved aircraft, the other three come straight from
    // the segment.
    const struct {
        uint32_t Bit;
        double Value;
    } angles[] = {
        {Segment::Field_YawAngle, segment.GetYawAngleToUse(c.Resolved)},
        {Segment::Field_AngleOfAttack, segment.GetAngleOfAttackToUse(c.Resolved)},
        {Segment::Field_RollAngle, segment.GetRollAngle()},
        {Segment::Field_NacelleAngle, segment.GetNacelleAngle()},
        {Segment::Field_ThrustVectorAngle, segment.GetThrustVectorAngle()},
    };
    for (const auto &angle : angles)
        if (c.Has(angle.Bit))
            Cell(s, KV_ToString(angle.Value));
    if (c.Has(Segment::Field_LeftDispersionWidth))
        Cell(s, c.Format(c.LongDistance, segment.GetLeftDispersionWidth()));
    if (c.Has(Segment::Field_RightDispersionWidth))
        Cell(s, c.Format(c.LongDistance, segment.GetRightDispersionWidth()));
    // These texts come ready-made from the segment information, looked up by point index so that
    // they stay with their point in a reversed table.
    if (c.Has(Segment::Field_ClimbAngle))
        Cell(s, (*c.Information)[index].ClimbAngleText);
    if (c.Has(Segment::Field_ClimbRate))
        Cell(s, (*c.Information)[index].ClimbRateText);
    if (c.Has(Segment::Field_SegmentDuration))
        Cell(s, (*c.Information)[index].SegmentDurationText);
    // Written apart from Cell because notes are set left, not right. The condition must stay the
    // same as in WriteHeadings.
    if (c.Has(Segment::Field_Notes) && c.AnyNotes)
        s << "<kvfo_flowcell justification='left'>" << Escaped(segment.GetNotes()) << "</kvfo_flowcell>"
          << nl;
}
} // namespace

// A null profile writes nothing at all, not even an empty table; a profile without points gets the
// heading row alone.
void Dravik_CreateFlightProfileTable(KVFO_DocumentStream &s, const Dravik_Chunk_FlightProfile *profile) {
    if (!profile)
        return;
    const TableContext c = Prepare(*profile);
    s << "<kvfo_inlinetable cell_border_thickness='0 in' cell_left_margin   = '2 mm' cell_right_margin  = '2 "
         "mm' "
         "cell_top_margin    = '0 mm' cell_bottom_margin = '0 mm'>"
      << nl;
    // The bottom border of these cells draws the line between the heading and the points.
    s << "<kvfo_row word_break_after='never' justification='center' vertical_justification='bottom' "
         "cell_bottom_border_thickness='0.25 mm' cell_bottom_margin = '1 mm'>"
      << nl;
    WriteHeadings(s, c);
    s << "</kvfo_row>" << nl;
    // Without a case or a track the direction is unknown, and the points keep their stored order.
    Dravik_Case *aCase = profile->GetContainingCase();
    const Dravik_Chunk_FlightTrack *track =
        aCase ? Dravik_GetFlightTrack(profile->GetFlightTrack(), *aCase) : nullptr;
    const bool arrival = track && Dravik_PlaneInbound(track->GetFlightTrackType());
    const int32_t n = profile->GetSegments().GetNumElements();
    for (int32_t row = 0; row < n; ++row) {
        s << "<kvfo_row word_break_after='never'>" << nl;
        // For an inbound track with 4 points, row 0 shows point 3 and row 3 shows point 0, because
        // n - 1 - row counts down from the last point.
        WriteRow(s, c, arrival ? n - 1 - row : row, row);
        s << "</kvfo_row>" << nl;
    }
    s << "</kvfo_inlinetable>";
}
