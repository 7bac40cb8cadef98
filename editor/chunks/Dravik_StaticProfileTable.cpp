/*
 * Writes a static profile's segments as a markup table whose columns depend on the aircraft class
 * and on the case. The entry function first fills a TableContext, including one pass over the
 * segments, because the header can be written only once it is known whether some row needs a
 * second power cell or has notes. It then walks the Columns list once for the header and once per
 * segment. Both walks apply the same Shows test to the same unchanged context, which keeps cells
 * under their headers.
 */
#include "Dravik_StaticProfileTable.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Orvat.h"

#include "KVFO_DocumentStream.h"
#include "KV_Assert.h"
#include "KV_ToString.h"

#include <vector>

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_StaticProfileTable";

using Segment = Dravik_StaticProfileSegment;
using PowerDisplay = Dravik_NoisefilePowerSettingToken::PowerSettingToDisplayType;

// What the columns need to know of the profile and its case.
struct TableContext {
    const Dravik_Chunk_StaticProfile *Profile = nullptr;
    KV_String Aircraft; // after substitution
    // Bit mask of Segment::Field_ flags for the aircraft's class. A column whose bit is missing is
    // left out, whatever its own condition says.
    uint32_t Fields = 0;
    bool ThreeDailyPeriods = false;
    // Borrowed from the metrics chunk of the case, like ElapsedTime below; both must stay valid
    // until the table is written.
    const KVPU_PhysicalUnitsCategory *Airspeed = nullptr;
    const KVPU_PhysicalUnitsCategory *ElapsedTime = nullptr;
    // Stays empty for an aircraft that is not an Orvat one; the lookup that fills it is made for
    // Orvat aircraft alone.
    KV_String OrvatPowerUnits;
    bool NotesShown = false;
    // Set when at least one segment's power has a ValueText. It then holds for the whole table:
    // the header spans two columns and every row writes two power cells.
    bool TwoPowerColumns = false;
};

// Case texts pass through here so that characters such as < or & in a name or a note cannot be
// read as markup.
KV_String Enc(const KV_String &text) {
    return KVXML_EncodeSpecialCharacters(text, KVFO_DocumentStream::TextEncodingFlags);
}

void RightCell(KVFO_DocumentStream &stream, const KV_String &text) {
    stream << "<kvfo_flowcell justification='right'>" << Enc(text) << "</kvfo_flowcell>\n";
}

// A header cell of fixed words, a line break between them.
void HeaderCell(KVFO_DocumentStream &stream, const char *words) {
    // The words go out unescaped because they carry kvfo_linebreak tags. A text from the case must
    // not be passed here; HeaderCellWithUnits escapes its second line for that purpose.
    stream << "<kvfo_flowcell>" << words << "</kvfo_flowcell>\n";
}

// A header cell of a fixed word over a text of the case.
void HeaderCellWithUnits(KVFO_DocumentStream &stream, const char *word, const KV_String &units) {
    stream << "<kvfo_flowcell>" << word << "<kvfo_linebreak/>" << Enc(units) << "</kvfo_flowcell>\n";
}

// One table column. The members are plain function pointers, so the lambdas below cannot capture
// and must draw what they need from the TableContext. Header and Cell have to cover the same
// number of columns, or the cells to their right shift against the header.
struct Column {
    Segment::FieldType Field;
    bool (*Shown)(const TableContext &);
    void (*Header)(KVFO_DocumentStream &, const TableContext &);
    void (*Cell)(KVFO_DocumentStream &, const TableContext &, const Segment &, const PowerDisplay &);
};

// A configuration read from a case file may lie outside the table: it has no name.
KV_String ConfigurationName(Dravik_Orvat_AircraftConfigurationType code) {
    // The code is searched for among the known configurations before its name is asked for. One
    // that is not found gives an empty string, and so an empty cell in the row.
    for (auto it = Dravik_Orvat_GetAircraftConfigurations(); it.IsValid(); it.Increment())
        if (it.Value() == code)
            return Dravik_Orvat_AircraftConfigurationTypeToName(code);
    return KV_String();
}

// For columns that depend on the class's field mask alone.
bool Always(const TableContext &) {
    return true;
}

// The columns in table order.
const Column Columns[] = {
    {Segment::Field_PowerSetting, Always,
     [](KVFO_DocumentStream &s, const TableContext &c) {
         // Spans both power cells when the rows write two, so that the later headers stay above
         // their own cells.
         s << "<kvfo_flowcell" << (c.TwoPowerColumns ? " columnspan='2'" : "") << ">Power<kvfo_linebreak/>"
           << Enc(c.Profile->GetPowerUnits()) << "</kvfo_flowcell>\n";
     },
     [](KVFO_DocumentStream &s, const TableContext &c, const Segment &, const PowerDisplay &power) {
         // Without a split value the whole text fits one right-aligned cell; the units are left to
         // the header.
         if (!c.TwoPowerColumns) {
             RightCell(s, power.TextWithoutUnits);
             return;
         }
         // The value is aligned right and the description left, with no margin between them, so
         // the two cells read as one text. A row with an empty ValueText still writes both to keep
         // the column count. The nbsp entity stands outside Enc, which would otherwise escape its
         // ampersand.
         s << "<kvfo_flowcell justification='right' cell_right_margin='0 mm'>" << Enc(power.ValueText)
           << "&nbsp;</kvfo_flowcell>\n";
         s << "<kvfo_flowcell justification='left' cell_left_margin='0 mm'>" << Enc(power.Description)
           << "</kvfo_flowcell>\n";
     }},
    {Segment::Field_OrvatPowerSetting, Always,
     [](KVFO_DocumentStream &s, const TableContext &c) {
         HeaderCellWithUnits(s, "Power", c.OrvatPowerUnits);
     },
     [](KVFO_DocumentStream &s, const TableContext &, const Segment &g, const PowerDisplay &) {
         RightCell(s, KV_ToString(g.GetOrvatPowerSetting()));
     }},
    {Segment::Field_OrvatAircraftConfiguration, Always,
     [](KVFO_DocumentStream &s, const TableContext &) {
         HeaderCell(s, "Aircraft<kvfo_linebreak/>Configuration");
     },
     [](KVFO_DocumentStream &s, const TableContext &, const Segment &g, const PowerDisplay &) {
         RightCell(s, ConfigurationName(g.GetOrvatAircraftConfiguration()));
     }},
    {Segment::Field_Speed, Always,
     [](KVFO_DocumentStream &s, const TableContext &c) {
         HeaderCellWithUnits(s, "Speed", c.Airspeed->GetDefaultUnitsName());
     },
     [](KVFO_DocumentStream &s, const TableContext &c, const Segment &g, const PowerDisplay &) {
         // The same units category supplies the unit's name in the header, so number and heading
         // agree.
         RightCell(s, c.Airspeed->Format(g.GetSpeed(), false));
     }},
    {Segment::Field_NacelleAngle, Always,
     [](KVFO_DocumentStream &s, const TableContext &) { HeaderCell(s, "Nacelle<kvfo_linebreak/>Angle"); },
     [](KVFO_DocumentStream &s, const TableContext &, const Segment &g, const PowerDisplay &) {
         RightCell(s, KV_ToString(g.GetNacelleAngle()));
     }},
    {Segment::Field_ThrustVectorAngle, Always,
     [](KVFO_DocumentStream &s, const TableContext &) {
         HeaderCell(s, "Thrust<kvfo_linebreak/>Vector<kvfo_linebreak/>Angle");
     },
     [](KVFO_DocumentStream &s, const TableContext &, const Segment &g, const PowerDisplay &) {
         RightCell(s, KV_ToString(g.GetThrustVectorAngle()));
     }},
    {Segment::Field_NumOperations_Day, Always,
     [](KVFO_DocumentStream &s, const TableContext &) { HeaderCell(s, "Day<kvfo_linebreak/>Ops"); },
     [](KVFO_DocumentStream &s, const TableContext &, const Segment &g, const PowerDisplay &) {
         RightCell(s, KV_ToString(g.GetNumOperations_Day(), "-e"));
     }},
    {Segment::Field_NumOperations_Evening, [](const TableContext &c) { return c.ThreeDailyPeriods; },
     [](KVFO_DocumentStream &s, const TableContext &) { HeaderCell(s, "Evening<kvfo_linebreak/>Ops"); },
     [](KVFO_DocumentStream &s, const TableContext &, const Segment &g, const PowerDisplay &) {
         RightCell(s, KV_ToString(g.GetNumOperations_Evening(), "-e"));
     }},
    {Segment::Field_NumOperations_Night, Always,
     [](KVFO_DocumentStream &s, const TableContext &) { HeaderCell(s, "Night<kvfo_linebreak/>Ops"); },
     [](KVFO_DocumentStream &s, const TableContext &, const Segment &g, const PowerDisplay &) {
         RightCell(s, KV_ToString(g.GetNumOperations_Night(), "-e"));
     }},
    {Segment::Field_Duration, Always,
     [](KVFO_DocumentStream &s, const TableContext &c) {
         HeaderCellWithUnits(s, "Duration", c.ElapsedTime->GetDefaultUnitsName());
     },
     [](KVFO_DocumentStream &s, const TableContext &c, const Segment &g, const PowerDisplay &) {
         RightCell(s, c.ElapsedTime->Format(g.GetDuration(), false));
     }},
    {Segment::Field_NumEngines, Always,
     [](KVFO_DocumentStream &s, const TableContext &) { HeaderCell(s, "Number<kvfo_linebreak/>Engines"); },
     [](KVFO_DocumentStream &s, const TableContext &, const Segment &g, const PowerDisplay &) {
         RightCell(s, KV_ToString(g.GetNumEngines()));
     }},
    {Segment::Field_Notes, [](const TableContext &c) { return c.NotesShown; },
     [](KVFO_DocumentStream &s, const TableContext &) { HeaderCell(s, "Notes"); },
     [](KVFO_DocumentStream &s, const TableContext &, const Segment &g, const PowerDisplay &) {
         s << "<kvfo_flowcell justification='left'>" << Enc(g.GetNotes()) << "</kvfo_flowcell>\n";
     }},
};

// Both conditions must hold. With the evening bit set in Fields but a case of two daily periods,
// the evening column is still left out.
bool Shows(const Column &column, const TableContext &c) {
    return (c.Fields & column.Field) != 0 && column.Shown(c);
}

// Joins the segment's own setting with what the whole profile shares: engine, suppressor and power
// units. The aircraft is the name after substitution, taken from the context, so c.Aircraft and
// c.Profile must be set before the call.
PowerDisplay PowerToDisplay(const TableContext &c, const Segment &segment) {
    const Dravik_Chunk_StaticProfile &p = *c.Profile;
    return segment.GetNoisefilePowerSetting().GetStaticPowerSettingToDisplay(
        Dravik_NoisefileFlavor_Tessam, c.Aircraft, p.GetEngine(), p.GetNoiseSuppressor(), p.GetPowerUnits());
}
} // namespace

void Dravik_CreateStaticProfileTable(KVFO_DocumentStream &stream, const Dravik_Chunk_StaticProfile *profile) {
    Dravik_Case *aCase = profile ? profile->GetContainingCase() : nullptr;
    if (!aCase) {
        // A null profile and a profile outside a case end the same way: an assertion, and nothing
        // written to the stream.
        KV_AssertFailed("profile and its case", SourceFile);
        return;
    }
    TableContext c;
    c.Profile = profile;
    c.Aircraft = Dravik_Aircraft_ResolveSubstitutions(profile->GetAircraft());
    c.Fields = Segment::GetFields(GetDravik_Chunk_StaticProfileClass(profile->GetAircraft()));
    c.ThreeDailyPeriods =
        Dravik_GetSite(*aCase)->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3;
    const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(*aCase);
    c.Airspeed = &metrics->GetUnits_Airspeed();
    c.ElapsedTime = &metrics->GetUnits_ElapsedTime();
    if (Dravik_IsOrvatAircraft_Static(c.Aircraft))
        c.OrvatPowerUnits = Dravik_Orvat_GetAircraftInfo(c.Aircraft).ExtraText;

    const KV_Array<Segment> &segments = profile->GetSegments();
    // One entry per segment at the same index. The vector has full length even when the power
    // column is absent, since every Cell call is handed powers[i]; the entries are then default
    // ones that no shown column reads.
    std::vector<PowerDisplay> powers(size_t(segments.GetLength()));
    const bool power = (c.Fields & Segment::Field_PowerSetting) != 0;
    // Runs before any output. If just the third of three segments has a ValueText, the header must
    // already span two columns and the first two rows must write two cells as well.
    for (int32_t i = 0; i < segments.GetLength(); ++i) {
        if (power) {
            powers[size_t(i)] = PowerToDisplay(c, segments[i]);
            c.TwoPowerColumns = c.TwoPowerColumns || !powers[size_t(i)].ValueText.IsEmpty();
        }
        // A single segment with notes is enough to show the column; the other rows then get an
        // empty notes cell.
        c.NotesShown = c.NotesShown || !segments[i].GetNotes().IsEmpty();
    }
    c.NotesShown = c.NotesShown && (c.Fields & Segment::Field_Notes) != 0;

    stream << "<kvfo_inlinetable cell_border_thickness='0 in' cell_left_margin   = '2 mm' "
              "cell_right_margin  = '2 mm' cell_top_margin    = '0 mm' cell_bottom_margin = '0 mm'>\n";
    stream << "<kvfo_row word_break_after='never' justification='center' vertical_justification='bottom' "
              "cell_bottom_border_thickness='0.25 mm' cell_bottom_margin = '1 mm'>\n";
    for (const Column &column : Columns)
        if (Shows(column, c))
            column.Header(stream, c);
    stream << "</kvfo_row>\n";
    for (int32_t i = 0; i < segments.GetLength(); ++i) {
        stream << "<kvfo_row word_break_after='never'>\n";
        // Repeats the header's walk in the same order, with a context that no longer changes.
        for (const Column &column : Columns)
            if (Shows(column, c))
                column.Cell(stream, c, segments[i], powers[size_t(i)]);
        stream << "</kvfo_row>\n";
    }
    stream << "</kvfo_inlinetable>";
}
