// The report section that tabulates the day, evening and night operations of the case's flight
// profiles: grouped by aircraft category, aircraft, engine and flight track type, each engine's
// profiles with the way their operations divide over runways and pads, and after each category a
// summary of the same division per flight track type.

#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_Model.h"
#include "Dravik_ReportGenerator.h"
#include "Dravik_ReportUserInterface.h"
#include "Dravik_SortingAndFiltering.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SortingOptions.h"

#include "KVFO_DocumentStream.h"
#include "KV_Assert.h"
#include "KV_ToString.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// Location text passed to KV_AssertText.
constexpr const char *SourceFile = "editor/reports/Dravik_ReportGenerator";

// Evening operations are summed even when the case has no evening period. Whether they count is
// decided later by Periods, so totals should be taken through Periods::Total and not by adding the
// fields.
struct OpsStruct {
    double Day = 0, Evening = 0, Night = 0;
    void Add(const Dravik_Chunk_FlightProfile &profile) {
        Day += profile.GetNumOperations_Day();
        Evening += profile.GetNumOperations_Evening();
        Night += profile.GetNumOperations_Night();
    }
};

// Phrases in byte-wise, case-sensitive order (a prefix first).
struct ByteOrder {
    bool operator()(const KV_String &a, const KV_String &b) const {
        // The map's order is the order of the table rows: pads come before runways, "Runway 1"
        // before "Runway 10", and "Runway 10" before "Runway 9", because characters are compared
        // and not numbers. Building the strings from pointer and length compares the whole text.
        return std::string(a.GetCharPtr(), a.GetLength()) < std::string(b.GetCharPtr(), b.GetLength());
    }
};

// One table's operations: the totals and the sums per runway-or-pad phrase.
struct TableOps {
    OpsStruct Totals;
    std::map<KV_String, OpsStruct, ByteOrder> ByPhrase;
    // Adding to both members in one step keeps the phrase sums equal to the totals, which the
    // percentage columns rely on. A phrase seen for the first time gets an entry that starts at
    // zero.
    void Add(const Dravik_Chunk_FlightProfile &profile, const KV_String &phrase) {
        Totals.Add(profile);
        ByPhrase[phrase].Add(profile);
    }
};

// The day, evening (with three daily periods only) and night columns of a table.
struct Periods {
    bool Evening;
    // With 10 day, 2 evening and 3 night operations the total is 15 when the evening column is
    // shown and 13 when it is not, so the Total column matches the columns beside it.
    double Total(const OpsStruct &ops) const { return ops.Day + ops.Night + (Evening ? ops.Evening : 0); }
};

Periods CurrentCasePeriods() {
    const Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
    // A case without a site counts as having no evening period. A current case must exist.
    return Periods{site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3};
}

KV_String Count(double value) {
    return KV_ToString(value, KV_String(".3"));
}

KV_String Share(double value, double divisor) {
    // A zero divisor is replaced by 1, so a column without operations shows zero percent instead
    // of the result of 0/0. Otherwise 3 of 12 gives 25.
    return KV_ToString(value * 100 / (divisor == 0 ? 1 : divisor), KV_String(".2")) + "%";
}

Dravik_Chunk_FlightTrack *TrackOf(const Dravik_Chunk_FlightProfile &profile) {
    // The result can be null, and the callers test for it.
    return Dravik_GetFlightTrack(profile.GetFlightTrack(), *Dravik_GetCurrentCase());
}

KV_String Util_GetRunwayOrPadNamePhrase(const Dravik_Chunk_FlightProfile &profile) {
    const Dravik_Chunk_FlightTrack *track = TrackOf(profile);
    // A profile without a track still needs a phrase, since its operations must go into some row
    // of the table.
    if (!track)
        return Dravik_GetNoneLabel();
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    // One id serves for both kinds, so it is looked up first as a runway and then as a pad. The
    // prefix keeps a runway and a pad of the same name in separate rows, because operations are
    // grouped by this text.
    if (const Dravik_Chunk_Runway *runway = Dravik_GetRunway(track->GetRunwayOrPad(), aCase))
        return "Runway " + runway->GetInstanceName();
    if (const Dravik_Chunk_VTOLPad *pad = Dravik_GetVTOLPad(track->GetRunwayOrPad(), aCase))
        return "Pad " + pad->GetInstanceName();
    return Dravik_GetNoneLabel();
}

KV_String Util_GetFlightTrackName(const Dravik_Chunk_FlightProfile &profile) {
    const Dravik_Chunk_FlightTrack *track = TrackOf(profile);
    // Plain text, not markup: the caller encodes it.
    return track ? Dravik_CreateCompositeObjectName(track->GetInstanceName(), track->GetLongName())
                 : Dravik_GetNoneLabel();
}

void StartTable(KVFO_DocumentStream &stream) {
    stream << "<kvfo_table"
           << " local_block_left_indent='" << Dravik_ReportGenerator_LeftIndentInches() << " in'"
           << " block_space_before='3 pt' block_space_after='3 pt' cell_top_margin='0 mm'"
           << " cell_bottom_margin='0 mm'"
           << " cell_right_margin='2 mm'"
           << " cell_left_margin='2 mm'"
           << ">" << nl;
}

void HeadingCell(KVFO_DocumentStream &stream, const char *text) {
    // The text is written without encoding; callers pass fixed words.
    stream << "<kvfo_flowcell>" << nl << text << nl << "</kvfo_flowcell>" << nl;
}

void Cell(KVFO_DocumentStream &stream, const KV_String &content, const char *start = "<kvfo_flowcell>") {
    // Content is written as markup, so names must be encoded before they get here, while "&nbsp;"
    // passes through as intended. A caller replaces the start tag to align one cell differently.
    stream << start << content << "</kvfo_flowcell>" << nl;
}

// The heading row of both tables; the summary's starts with an empty cell over the phrases.
void HeadingRow(KVFO_DocumentStream &stream, const Periods &periods, bool withProfileColumns) {
    // The columns set here must match the cells written by AddSection_FlightProfile and
    // SummaryRows. With evening there are 6 columns in the engine table and 5 in the summary;
    // without it, one fewer in each. A new column has to be added in all three places.
    stream << "<kvfo_row font_weight='bold'"
           << " cell_bottom_border_thickness='0.5 pt' cell_bottom_border_color='standard color - default "
              "text' justification='center' vertical_justification='bottom'"
           << ">";
    if (withProfileColumns) {
        HeadingCell(stream, "Profile");
        HeadingCell(stream, "Track");
    } else {
        stream << "<kvfo_flowcell>&nbsp;</kvfo_flowcell>" << nl;
    }
    HeadingCell(stream, "Day");
    if (periods.Evening)
        HeadingCell(stream, "Evening");
    HeadingCell(stream, "Night");
    HeadingCell(stream, "Total");
    stream << "</kvfo_row>" << nl;
}

// The totals, phrase and shares rows that end both tables; the engine table has an empty cell
// before each row's label.
void SummaryRows(KVFO_DocumentStream &stream, const Periods &periods, const TableOps &table,
                 bool leadingEmptyCell) {
    const OpsStruct &t = table.Totals;
    // Evening is left out of this total when it has no column, so the percentages below refer to
    // the operations shown.
    const double total = periods.Total(t);
    // The engine table has Profile and Track columns but the labels need only one, so the empty
    // cell moves them under Track and keeps the numbers under their headings.
    auto lead = [&] {
        if (leadingEmptyCell)
            Cell(stream, "&nbsp;");
    };
    // First closing row: the operation counts of each period and their sum.
    stream << "<kvfo_row cell_top_margin='3 pt' cell_bottom_margin='3 pt'  justification='right'>" << nl;
    lead();
    Cell(stream, "Total:");
    Cell(stream, Count(t.Day));
    if (periods.Evening)
        Cell(stream, Count(t.Evening));
    Cell(stream, Count(t.Night));
    Cell(stream, Count(total));
    stream << "</kvfo_row>" << nl;
    // Each share is taken of its own column's total, so a column adds up to 100% apart from
    // rounding. With totals of 8 day and 2 night and no evening, a runway with 6 day and 0 night
    // operations shows 75, 0 and, in the Total column, 6 of 10 = 60.
    for (const auto &[phrase, ops] : table.ByPhrase) {
        stream << "<kvfo_row  justification='right'>" << nl;
        lead();
        // The phrase contains a runway or pad name, so it is encoded before the colon is added.
        Cell(stream, Dravik_ReportEncode(phrase) + ":");
        Cell(stream, Share(ops.Day, t.Day));
        if (periods.Evening)
            Cell(stream, Share(ops.Evening, t.Evening));
        Cell(stream, Share(ops.Night, t.Night));
        Cell(stream, Share(periods.Total(ops), total));
        stream << "</kvfo_row>" << nl;
    }
    // The last row turns the division around: each period as a share of all operations. In the
    // same example day is 80 and night 20. No cell is written for the Total column.
    stream << "<kvfo_row cell_top_margin='3 pt' justification='right'>" << nl;
    lead();
    Cell(stream, "Total:");
    Cell(stream, Share(t.Day, total));
    if (periods.Evening)
        Cell(stream, Share(t.Evening, total));
    Cell(stream, Share(t.Night, total));
    stream << "</kvfo_row>" << nl;
}

void AddSection_FlightProfile(KVFO_DocumentStream &stream, const Periods &periods,
                              const Dravik_Chunk_FlightProfile &profile) {
    const char *right = "<kvfo_flowcell justification='right'>";
    stream << "<kvfo_row>" << nl;
    Cell(stream, Dravik_ReportEncode(profile.GetInstanceName()));
    Cell(stream, Dravik_ReportEncode(Util_GetFlightTrackName(profile)));
    Cell(stream, Count(profile.GetNumOperations_Day()), right);
    if (periods.Evening)
        Cell(stream, Count(profile.GetNumOperations_Evening()), right);
    Cell(stream, Count(profile.GetNumOperations_Night()), right);
    // Going through OpsStruct and Periods::Total gives the row's total the same evening rule as
    // the table's total.
    OpsStruct own;
    own.Add(profile);
    Cell(stream, Count(periods.Total(own)), right);
    stream << "</kvfo_row>" << nl;
}

const Dravik_ViewIdHierarchyElement *CheckedGroup(const Dravik_ViewIdHierarchyElement *element) {
    // The levels above the profiles must be grouping elements made by the hierarchy, not objects
    // of the case. The element is returned so that the check can stand inside an expression; it
    // must not be null.
    KV_AssertText(element->IsSynthesized, "Element->Synthesized", SourceFile);
    return element;
}

void AddSection_FlightTrackType(KVFO_DocumentStream &stream, const Dravik_ViewIdHierarchyElement &group) {
    // The label for "none" is no flight track type, so it is sorted out before the name is
    // converted to a type and then to its plural.
    const KV_String label =
        group.Name == Dravik_GetNoneLabel()
            ? Dravik_GetNoneLabel()
            : Dravik_FlightTrackTypeToPluralName(Dravik_FlightTrackNameToType(group.Name));
    // Flags 1 and 4: the fixed 9 pt before the heading, and contents that are not indented.
    StartSubsection(stream, label, 5);
    const Periods periods = CurrentCasePeriods();
    StartTable(stream);
    HeadingRow(stream, periods, true);
    TableOps table;
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    for (auto it = group.GetDirectChildIterator(); it.IsValid(); it.Increment()) {
        // Below the track type level the children stand for the profiles themselves, so their view
        // ids lead to the chunks.
        const Dravik_Chunk_FlightProfile *profile =
            Dravik_GetFlightProfile(it.Value()->ViewId.GetInstanceId(), aCase);
        // An id that gives no profile is left out of both the rows and the totals.
        if (!profile)
            continue;
        AddSection_FlightProfile(stream, periods, *profile);
        // Counted right after its row is written, so the closing rows cover exactly the profiles
        // listed above them.
        table.Add(*profile, Util_GetRunwayOrPadNamePhrase(*profile));
    }
    SummaryRows(stream, periods, table, true);
    stream << "</kvfo_table>" << nl;
    EndSubsection(stream);
}

void AddSection_Engine(KVFO_DocumentStream &stream, const KV_String &category, const KV_String &aircraft,
                       const Dravik_ViewIdHierarchyElement &engine) {
    // Flag 7 adds a page break to the flags used for the track types, so each engine's tables
    // start on a new page.
    StartSubsection(stream, category + " " + aircraft + " Aircraft with " + engine.Name + " Engine", 7);
    for (auto it = engine.GetDirectChildIterator(); it.IsValid(); it.Increment())
        AddSection_FlightTrackType(stream, *CheckedGroup(it.Value()));
    EndSubsection(stream);
}

void AddSection_AircraftCategorySummary(KVFO_DocumentStream &stream,
                                        const Dravik_ViewIdHierarchyElement &category) {
    // Starts on a new page like the engines do, and the heading is written before it is known
    // whether any type has profiles.
    StartSubsection(stream, "Summary of " + category.Name + " Aircraft Operations", 7);
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    // This list fixes the order of the summary tables. The category's profiles are walked once per
    // type, and the sums start afresh each time.
    for (const Dravik_FlightTrackTypeType type :
         {Dravik_FlightTrackType_Arrival, Dravik_FlightTrackType_Departure,
          Dravik_FlightTrackType_ClosedPattern, Dravik_FlightTrackType_Interfacility}) {
        TableOps table;
        int32_t profiles = 0;
        for (auto ids = Dravik_SortingAndFiltering_GetInstanceIdIterator(&category); ids.IsValid();
             ids.Increment()) {
            const Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(ids.Value(), aCase);
            const Dravik_Chunk_FlightTrack *track = profile ? TrackOf(*profile) : nullptr;
            // A missing profile leaves the track null too, so this one test covers both and the
            // profile can be dereferenced below. Profiles without a track match no type: the
            // engine tables count them, this summary does not.
            if (!track || track->GetFlightTrackType() != type)
                continue;
            table.Add(*profile, Util_GetRunwayOrPadNamePhrase(*profile));
            ++profiles;
        }
        // Tested before the subsection is started, so a type without profiles leaves neither a
        // heading nor an empty table.
        if (profiles == 0)
            continue;
        StartSubsection(stream, Dravik_FlightTrackTypeToPluralName(type), 5);
        const Periods periods = CurrentCasePeriods();
        StartTable(stream);
        HeadingRow(stream, periods, false);
        // The summary has a single label column, so no empty cell is put in front, in line with
        // the heading row.
        SummaryRows(stream, periods, table, false);
        stream << "</kvfo_table>" << nl;
        EndSubsection(stream);
    }
    EndSubsection(stream);
}

void AddSection_AircraftCategory(KVFO_DocumentStream &stream, const Dravik_ViewIdHierarchyElement &category) {
    // The loops follow the second and third grouping keys, aircraft and then engine. The summary
    // comes after all of them, so a category's pages stay together.
    for (auto aircraft = category.GetDirectChildIterator(); aircraft.IsValid(); aircraft.Increment())
        for (auto engine = CheckedGroup(aircraft.Value())->GetDirectChildIterator(); engine.IsValid();
             engine.Increment())
            AddSection_Engine(stream, category.Name, aircraft.Value()->Name, *CheckedGroup(engine.Value()));
    AddSection_AircraftCategorySummary(stream, category);
}

// The section name serves as the heading in the report and as the description of the section. By
// default every flight profile passes the filter.
class Dravik_ReportGeneratorSectionImp_FlightOperationsSummary : public Dravik_ReportGeneratorSectionImp {
public:
    Dravik_ReportGeneratorSectionImp_FlightOperationsSummary()
        : Dravik_ReportGeneratorSectionImp(Dravik_ReportGeneratorSection::TypeId_FlightOperationsSummary),
          SectionName("Flight Profile Operations Summary"),
          FilteringOptions(Dravik_GetFlightProfileChunkTypeId(),
                           Dravik_FilteringOptions::FilterMethod_PassAll) {}

    Dravik_ReportGeneratorSectionImp *Clone() const override {
        return new Dravik_ReportGeneratorSectionImp_FlightOperationsSummary(*this);
    }
    KV_String GetDescription() const override { return SectionName; }
    // The constant marks the section type, and the two options follow. An option added to this
    // class also belongs here and in SaveState and LoadState, or a change to it would neither
    // alter the hash nor be stored.
    void Hash(KV_Hasher &h) const override { h << uint32_t(0x9D83DF89) << SectionName << FilteringOptions; }
    void SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const override {
        KV_SetString(folder, "SectionName", SectionName);
        Dravik_SetFilteringOptions(folder, "FilteringOptions", FilteringOptions, aCase);
    }
    void LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) override {
        // The present values are passed as defaults, so a body made in its default state supplies
        // them for entries the folder does not have. The keys must stay equal to those in
        // SaveState.
        SectionName = KV_GetString(folder, "SectionName", SectionName);
        FilteringOptions = Dravik_GetFilteringOptions(folder, "FilteringOptions", FilteringOptions, aCase);
    }
    void DisplayEditDialogBox() override {
        Dravik_ReportSectionEdit edit;
        edit.TypeId = GetTypeId();
        edit.ChunkTypeId = Dravik_GetFlightProfileChunkTypeId();
        // The edit gets pointers to this body's own members, so the body should come from
        // RWAccessImp; otherwise a change would also show in other handles that share it.
        edit.SectionName = &SectionName;
        edit.Filtering = &FilteringOptions;
        Dravik_EditReportSection(edit);
    }
    void AddSection(KVFO_DocumentStream &stream, const Dravik_ReportOptions &) const override {
        StartSection(stream, SectionName, 2);
        Dravik_SortingOptions grouping(Dravik_GetFlightProfileChunkTypeId());
        KV_Array<KV_UID> keys(4);
        // The order of the keys is the nesting that the functions above walk: category, aircraft,
        // engine, track type, with the profiles beneath. Changing it would put names under the
        // wrong headings.
        keys[0] = Dravik_GetGroupId_AircraftCategory();
        keys[1] = Dravik_GetSortingAndFilteringKey_AircraftName();
        keys[2] = Dravik_GetSortingAndFilteringKey_EngineName();
        keys[3] = Dravik_GetSortingAndFilteringKey_FlightTrackType();
        grouping.SetSortingKeys(keys);
        // The pointer owns the whole hierarchy. The functions called below take references into it
        // and keep none, so it only has to live until the loop ends.
        const std::unique_ptr<Dravik_ViewIdHierarchyElement> root(
            Dravik_SortingAndFiltering_GetViewIdHierarchy(grouping, FilteringOptions,
                                                          *Dravik_GetCurrentCase(), false));
        // Without a hierarchy the section consists of its heading alone.
        if (root)
            for (auto it = root->GetDirectChildIterator(); it.IsValid(); it.Increment())
                AddSection_AircraftCategory(stream, *CheckedGroup(it.Value()));
        EndSection(stream);
    }

private:
    KV_String SectionName;
    Dravik_FilteringOptions FilteringOptions;
};
} // namespace

Dravik_ReportGeneratorSectionImp *Dravik_CreateReportSection_FlightOperationsSummary() {
    // The body starts with a reference count of 0, and the handle that takes it adds the first
    // reference.
    return new Dravik_ReportGeneratorSectionImp_FlightOperationsSummary;
}
