/*
 * Runs the flight profile page: rows for the operations, track, names and run-up, and a grid of
 * points that typed quick-add text and map clicks can extend. The page's UpdateDynamicViewState is
 * the hub: it reads the boxes in the order aircraft, engine, power units, refilling each dependent
 * list before it is read, and passes the names and the run-up state to the grid. The grid picks
 * its columns and power records from them. Sorting and adding copy the point array, change the
 * copy and store it whole. Saving refreshes first, then stores the rows and the grid.
 */
#include "Dravik_View_FlightProfile.h"

#include "Dravik_Aircraft.h"
#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_FlightProfileHeightGraph.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_Model.h"
#include "Dravik_Noisefile.h"
#include "Dravik_NoisefilePowerSettingTokenInputGlyph.h"
#include "Dravik_Orvat.h"
#include "Dravik_QuickAddParser.h"
#include "Dravik_RunUtils.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_UserInterfaceMessages.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_ViewControls.h"
#include "Dravik_ViewHelpDisplayGlyph.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Assert.h"
#include "KV_MD4.h"
#include "KV_RawArrayHeapSort.h"
#include "KV_ToString.h"
#include "KV_UnitFactors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

namespace {
const char *const SourceFile = "editor/ui/pages/Dravik_View_FlightProfile";

class Dravik_ViewType_FlightProfile : public Dravik_ViewType {
public:
    Dravik_ViewType_FlightProfile() : Dravik_ViewType(Dravik_GetFlightProfileChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_FlightProfile(viewId);
    }
};

// Not used by name below: its construction during static initialisation hands the flight profile's
// chunk type id to the base class.
const Dravik_ViewType_FlightProfile ViewType_FlightProfile;

const KV_String RunupPowerSettingLocationNoteText =
    "        The runup power is specified below in the first row of the segments table";

using Segment = Dravik_FlightProfileSegment;
using Grid = Dravik_ControlGridGlyph_FlightProfile;

// The declaration of the point's field (Segment::FieldType), whose limits its cell and its quick-add
// parameter take.
const KV_FieldInfo &PointField(uint32_t segmentField) {
    const KV_Field<Segment> *field =
        Segment::GetFieldList().FindField(Dravik_FlightProfileSegmentKeyOfField(segmentField));
    KV_AssertText(field != nullptr, "a profile point field", SourceFile);
    // Static because the function returns a reference, and a local object would be gone on return.
    // It is the answer when no field was found and the assertion above did not stop the program.
    static const KV_FieldInfo none;
    return field ? field->GetInfo() : none;
}

// The plain number fields of a row: their cell's quantity, the point's field whose limits the cell
// takes and the segment property.
struct NumberFieldType {
    Grid::FieldType Field;
    Dravik_UnitsQuantity Quantity;
    uint32_t SegmentField;
    const double &(Segment::*Get)() const;
    void (Segment::*Set)(const double &);
};

// Searched by Field, so the order of the entries has no effect here, unlike in ColumnInfo. A field
// added to this table also needs its ColumnInfo entry and a call in the grid's constructor at the
// position its enumerator demands, or Dress asserts.
const NumberFieldType NumberFields[] = {
    {Grid::Field_Distance, Dravik_UnitsQuantity::LongDistance, Segment::Field_Distance, &Segment::GetDistance,
     &Segment::SetDistance},
    {Grid::Field_Airspeed, Dravik_UnitsQuantity::Airspeed, Segment::Field_Airspeed, &Segment::GetAirspeed,
     &Segment::SetAirspeed},
    {Grid::Field_YawAngle, Dravik_UnitsQuantity::Angle, Segment::Field_YawAngle, &Segment::GetYawAngle,
     &Segment::SetYawAngle},
    {Grid::Field_AngleOfAttack, Dravik_UnitsQuantity::Angle, Segment::Field_AngleOfAttack,
     &Segment::GetAngleOfAttack, &Segment::SetAngleOfAttack},
    {Grid::Field_RollAngle, Dravik_UnitsQuantity::Angle, Segment::Field_RollAngle, &Segment::GetRollAngle,
     &Segment::SetRollAngle},
    {Grid::Field_NacelleAngle, Dravik_UnitsQuantity::Angle, Segment::Field_NacelleAngle,
     &Segment::GetNacelleAngle, &Segment::SetNacelleAngle},
    {Grid::Field_ThrustVectorAngle, Dravik_UnitsQuantity::Angle, Segment::Field_ThrustVectorAngle,
     &Segment::GetThrustVectorAngle, &Segment::SetThrustVectorAngle},
    {Grid::Field_LeftDispersionWidth, Dravik_UnitsQuantity::LongDistance, Segment::Field_LeftDispersionWidth,
     &Segment::GetLeftDispersionWidth, &Segment::SetLeftDispersionWidth},
    {Grid::Field_RightDispersionWidth, Dravik_UnitsQuantity::LongDistance,
     Segment::Field_RightDispersionWidth, &Segment::GetRightDispersionWidth,
     &Segment::SetRightDispersionWidth},
};

// A cell without its own unit label: the unit stands in the header.
Dravik_ValueWithUnitsInputGlyph *CreateNumberInput(const NumberFieldType &field) {
    constexpr uint32_t NoUnitsLabel = 1;
    const KV_FieldInfo &info = PointField(field.SegmentField);
    const double minimum = info.Lowest, maximum = info.Highest;
    // Long distance is the default branch: a quantity other than airspeed or angle gets a
    // long-distance input. A new quantity in NumberFields therefore needs its own case here.
    switch (field.Quantity) {
    case Dravik_UnitsQuantity::Airspeed:
        return new Dravik_ValueWithUnitsInputGlyph_Airspeed(minimum, maximum, NoUnitsLabel);
    case Dravik_UnitsQuantity::Angle:
        return new Dravik_ValueWithUnitsInputGlyph_Angle(minimum, maximum, NoUnitsLabel);
    default:
        return new Dravik_ValueWithUnitsInputGlyph_LongDistance(minimum, maximum, NoUnitsLabel);
    }
}

// Every column's header, the quantity whose case unit stands below it (none: no unit line), and
// the segment field whose showing for the aircraft's profile class shows the column (0: never). A
// column of a segment's field is headed by the field's label (HeaderOf), which the case check names
// the field by; Header heads a column of no field.
struct ColumnInfoType {
    Grid::FieldType Field;
    const char *Header;
    std::optional<Dravik_UnitsQuantity> Unit;
    uint32_t SegmentField;
};
// Indexed directly by the field's enumerator in HeaderOf and Dress, so the entries must stand in
// the order of the enum. The static assertion below checks the count alone; two swapped entries
// are caught by Dress, which compares the entry's Field with the field while the grid is being
// made.
const ColumnInfoType ColumnInfo[] = {
    {Grid::Field_Distance, nullptr, Dravik_UnitsQuantity::LongDistance, Segment::Field_Distance},
    {Grid::Field_Height, nullptr, Dravik_UnitsQuantity::ShortDistance, Segment::Field_Altitude},
    // The power columns' headers name their units once the aircraft is known.
    {Grid::Field_NoisefilePower, nullptr, std::nullopt, Segment::Field_NoisefilePowerSetting},
    {Grid::Field_OrvatPower, nullptr, std::nullopt, Segment::Field_OrvatPowerSetting},
    {Grid::Field_Configuration, nullptr, std::nullopt, Segment::Field_OrvatAircraftConfiguration},
    {Grid::Field_Airspeed, nullptr, Dravik_UnitsQuantity::Airspeed, Segment::Field_Airspeed},
    {Grid::Field_YawAngle, nullptr, std::nullopt, Segment::Field_YawAngle},
    {Grid::Field_AngleOfAttack, nullptr, std::nullopt, Segment::Field_AngleOfAttack},
    {Grid::Field_RollAngle, nullptr, std::nullopt, Segment::Field_RollAngle},
    {Grid::Field_NacelleAngle, nullptr, std::nullopt, Segment::Field_NacelleAngle},
    {Grid::Field_ThrustVectorAngle, nullptr, std::nullopt, Segment::Field_ThrustVectorAngle},
    {Grid::Field_LeftDispersionWidth, nullptr, Dravik_UnitsQuantity::LongDistance,
     Segment::Field_LeftDispersionWidth},
    {Grid::Field_RightDispersionWidth, nullptr, Dravik_UnitsQuantity::LongDistance,
     Segment::Field_RightDispersionWidth},
    {Grid::Field_ClimbAngle, "Climb\nAngle\n\xB0", std::nullopt, Segment::Field_ClimbAngle},
    {Grid::Field_ClimbRate, "Climb\nRate\nfpm", std::nullopt, Segment::Field_ClimbRate},
    {Grid::Field_Duration, "Duration\nsec", std::nullopt, Segment::Field_SegmentDuration},
    {Grid::Field_MapOptions, "Hidden Map\nOptions", std::nullopt, 0},
    {Grid::Field_Notes, nullptr, std::nullopt, Segment::Field_Notes},
};
static_assert(std::size(ColumnInfo) == Grid::NumFields);

// The column's header: its segment field's label, or its own for a column that shows no stored field.
KV_String HeaderOf(Grid::FieldType field) {
    const ColumnInfoType &column = ColumnInfo[field];
    return column.Header ? KV_String(column.Header)
                         : Dravik_FlightProfileSegmentLabelOfField(column.SegmentField);
}

// A point's notes, saved without the blanks around them.
struct NotesCell : KVF_TextRow {
    static KV_String Take(const KVF_TextEditGlyph &edit) {
        return KV_Strip(edit.GetValue(), Strip_Both, ' ');
    }
};

Dravik_Noisefile_RecordTypeType RecordTypeOf(bool staticRecords) {
    return staticRecords ? Dravik_Noisefile_RecordType_Static : Dravik_Noisefile_RecordType_Flyover;
}

// Whether the airfield model's database holds unsuppressed static records for the aircraft and
// engine, the records a run-up first row is resolved against. An aircraft whose static records
// all carry a suppressor has none to offer there (its run names the missing data), so its first
// row offers and takes the flyover records the page lists, as its other rows do.
bool HasRunupRecords(const KV_String &aircraft, const KV_String &engine) {
    return Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam)
        .ContainsRecords_Static(Dravik_Aircraft_ResolveSubstitutions(aircraft), engine,
                                Dravik_Noisefile_GetNoiseSuppressorName_None());
}

Dravik_Chunk_Site *CurrentSite() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? Dravik_GetSite(*current) : nullptr;
}

Dravik_NoiseModelIdSet SiteNoiseModels() {
    // Without a case or a site the default set of models stands in, so the aircraft list and the
    // notes still have models to work with.
    const Dravik_Chunk_Site *site = CurrentSite();
    return site ? site->GetNoiseModels() : Dravik_NoiseModelIdSet::GetDefaultNoiseModelIdSet();
}

// The type the page and the map click treat the profile's track as: Interfacility without one.
int32_t TrackTypeOf(const KV_UID &trackId) {
    Dravik_Case *current = Dravik_GetCurrentCase();
    const Dravik_Chunk_FlightTrack *track = current ? Dravik_GetFlightTrack(trackId, *current) : nullptr;
    return track ? track->GetFlightTrackType() : Dravik_FlightTrackType_Interfacility;
}
} // namespace

// The column of a point's field stored under the key.
int32_t Dravik_ControlGridGlyph_FlightProfile::FindFieldOfKey(const KV_String &listKey,
                                                              const KV_String &itemKey) const {
    if (!(listKey == Dravik_Chunk_FlightProfile::GetSegmentsKey()))
        return -1;
    // A part of a field ("Power/Power") is edited in the field's column.
    const int32_t slash = itemKey.FindIndexOfFirstOccurrence('/');
    const uint32_t segmentField =
        Dravik_FlightProfileSegmentFieldOfKey(slash < 0 ? itemKey : itemKey.Left(slash));
    // The test against 0 matters: the map options column has the segment field 0, and a key whose
    // field came out as 0 would otherwise be taken for that column. A result of -1 means that no
    // column here edits the key.
    for (const ColumnInfoType &column : ColumnInfo)
        if (segmentField != 0 && column.SegmentField == segmentField)
            return column.Field;
    return -1;
}

// ---- the height graph action ----

void ShowProfileHeightGraphQueuedActionReference::Perform() {
    // The action carries an id and not a pointer, because it runs from a queue some time after the
    // button was pressed. The case may have been closed or the profile deleted in between; the
    // lookup then gives null and nothing is shown.
    Dravik_Case *current = Dravik_GetCurrentCase();
    Dravik_Chunk_FlightProfile *profile = current ? Dravik_GetFlightProfile(ProfileId, *current) : nullptr;
    if (profile)
        Dravik_ShowFlightProfileHeightGraphDialogBox(profile);
}

// ---- the segment grid ----

Dravik_ControlGridGlyph_FlightProfile::Dravik_ControlGridGlyph_FlightProfile(Dravik_View *view,
                                                                             const KV_UID &profileId,
                                                                             const KV_String &aircraft,
                                                                             const KV_String &engine,
                                                                             const KV_String &powerUnits)
    : Dravik_ColumnGridGlyph(view, "Segment", 0, "&Segments"), ProfileId(profileId), Aircraft(aircraft),
      Engine(engine), PowerUnits(powerUnits) {
    // Columns have to be added in the order of the FieldType enumerators, as Dress asserts that a
    // column's index equals its field. Distance is added on its own because the height, power and
    // configuration columns, which have cell types of their own, come before the other plain
    // number columns.
    AddNumberColumn(Field_Distance);
    // A point flies no lower than the ground: its height above ground is held to the point's
    // declared lowest, as the case check and the quick-add hold it.
    Height = &Dress(Field_Height,
                    Columns.Add(HeaderOf(Field_Height), KVF_CustomRow<Dravik_AltitudeInputGlyph>([] {
                                    auto *height = new Dravik_AltitudeInputGlyph(0);
                                    height->SetLowestAboveGround(PointField(Segment::Field_Altitude).Lowest);
                                    return height;
                                }),
                                &Segment::GetAltitude, &Segment::SetAltitude));
    // Each power cell offers the records of the grid's aircraft, engine and power units.
    NoisefilePower =
        &Dress(Field_NoisefilePower,
               Columns.Add(HeaderOf(Field_NoisefilePower),
                           KVF_CustomRow<Dravik_NoisefilePowerSettingTokenInputGlyph>([this] {
                               // The factory reads the members at the moment a cell is made, so a
                               // row added after a change of aircraft starts with the current
                               // names. A new cell starts on flyover records whatever its row;
                               // UpdatePowerColumnParameters or the idle refresh moves the first
                               // row to static records where it needs them.
                               return new Dravik_NoisefilePowerSettingTokenInputGlyph(
                                   Dravik_NoisefileFlavor_Tessam, Dravik_Noisefile_RecordType_Flyover,
                                   Aircraft, Engine, PowerUnits);
                           }),
                           &Segment::GetNoisefilePowerSetting, &Segment::SetNoisefilePowerSetting));
    const KV_FieldInfo &orvatPower = PointField(Segment::Field_OrvatPowerSetting);
    OrvatPower =
        &Dress(Field_OrvatPower, Columns.Add(HeaderOf(Field_OrvatPower),
                                             KVF_FloatRow(1, 4, orvatPower.Lowest, orvatPower.Highest),
                                             &Segment::GetOrvatPowerSetting, &Segment::SetOrvatPowerSetting));
    Configuration =
        &Dress(Field_Configuration,
               Columns.Add(HeaderOf(Field_Configuration), Dravik_ConfigurationCell<Segment>(),
                           &Segment::GetOrvatAircraftConfiguration, &Segment::SetOrvatAircraftConfiguration));
    for (FieldType field :
         {Field_Airspeed, Field_YawAngle, Field_AngleOfAttack, Field_RollAngle, Field_NacelleAngle,
          Field_ThrustVectorAngle, Field_LeftDispersionWidth, Field_RightDispersionWidth})
        AddNumberColumn(field);
    // The computed figures, filled by the page.
    const auto label = [this](FieldType field, int32_t widthInCharacters) {
        return &Dress(
            field,
            Columns.Label(HeaderOf(field), widthInCharacters, KVF_Canvas::HJustify_Right).NotCopyable());
    };
    ClimbAngle = label(Field_ClimbAngle, 6);
    ClimbRate = label(Field_ClimbRate, 8);
    Duration = label(Field_Duration, 7);
    MapOptions =
        &Dress(Field_MapOptions, Columns
                                     .Add(HeaderOf(Field_MapOptions), Dravik_MapOptionsCell<Segment>(),
                                          Dravik_MapOptionsField<Segment>())
                                     .NotCopyable());
    Notes = &Dress(Field_Notes,
                   Columns.Add(HeaderOf(Field_Notes), NotesCell(), &Segment::GetNotes, &Segment::SetNotes));
    ActivateMulticellClipboardSupport(profileId, KV_String());
}

Dravik_ControlGridGlyph_FlightProfile::~Dravik_ControlGridGlyph_FlightProfile() = default;

template <class ColumnType>
ColumnType &Dravik_ControlGridGlyph_FlightProfile::Dress(FieldType field, ColumnType &column) {
    // Applies to a column what its ColumnInfo entry prescribes. The hide rule captures the grid
    // and not the aircraft, so it gives a new answer once NoteNewParameters has changed Aircraft.
    // A column whose segment field is 0 stays hidden for any aircraft, because a mask test with 0
    // cannot succeed.
    const ColumnInfoType &info = ColumnInfo[field];
    KV_AssertText(column.GetIndex() == field && info.Field == field, "ColumnIndex == Field", SourceFile);
    if (info.Unit)
        column.Unit(Dravik_UnitNameOf(*info.Unit));
    const uint32_t segmentField = info.SegmentField;
    column.HideWhen([this, segmentField] { return !ShowsSegmentField(segmentField); });
    return column;
}

void Dravik_ControlGridGlyph_FlightProfile::AddNumberColumn(FieldType field) {
    // The loop variable is a reference into the static NumberFields table, so the reference that
    // the cell factory captures outlives this call and can be used whenever a row is made. The
    // column is also kept in Inputs, through which GetInput finds it. A field without an entry in
    // the table adds no column.
    for (const NumberFieldType &number : NumberFields)
        if (number.Field == field)
            Inputs[field] = &Dress(field, Columns.Add(HeaderOf(field),
                                                      KVF_CustomRow<KVPUxKVF_ValueWithUnitsInputGlyph>(
                                                          [&number] { return CreateNumberInput(number); }),
                                                      number.Get, number.Set));
}

Dravik_Chunk_FlightProfile *Dravik_ControlGridGlyph_FlightProfile::EditedChunk() const {
    // Looked up by id at each call, so the grid holds no pointer that a deleted profile or a
    // change of case could leave dangling. The price is that callers have to handle null.
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? Dravik_GetFlightProfile(ProfileId, *current) : nullptr;
}

KV_Array<Segment>
Dravik_ControlGridGlyph_FlightProfile::GetItems(const Dravik_Chunk_FlightProfile &profile) const {
    const Dravik_Chunk_FlightProfile::SegmentArray &segments = profile.GetSegments();
    KV_Array<Segment> items(segments.GetNumElements());
    for (int32_t i = 0; i < items.GetLength(); ++i)
        items[i] = segments[i];
    return items;
}

void Dravik_ControlGridGlyph_FlightProfile::SetItems(Dravik_Chunk_FlightProfile &profile,
                                                     const KV_Array<Segment> &items) const {
    // The chunk keeps its points in an array type of its own, so they are copied one by one. The
    // chunk then receives the complete list in a single call and is not seen with half of its
    // points replaced.
    Dravik_Chunk_FlightProfile::SegmentArray segments(items.GetLength());
    for (int32_t i = 0; i < items.GetLength(); ++i)
        segments[i] = items[i];
    profile.SetSegments(segments);
}

int32_t Dravik_ControlGridGlyph_FlightProfile::GetNumItemsInChunk() const {
    const Dravik_Chunk_FlightProfile *profile = EditedChunk();
    return profile ? profile->GetSegments().GetNumElements() : 0;
}

void Dravik_ControlGridGlyph_FlightProfile::CreateAndLoadControls() {
    Dravik_ColumnGridGlyph::CreateAndLoadControls();
    // The base class has just made the cells, and the power cells start on flyover records.
    // Bringing them up to date here spares a first row with a run-up from offering the wrong
    // records until the next refresh.
    UpdatePowerColumnParameters();
}

KVPUxKVF_ValueWithUnitsInputGlyph *Dravik_ControlGridGlyph_FlightProfile::GetInput(int32_t item,
                                                                                   FieldType field) const {
    // The field is used as an array index, so its range is tested first.
    const Input *column = field >= 0 && field < NumFields ? Inputs[field] : nullptr;
    return column ? Cell(*column, item) : nullptr;
}

KV_String Dravik_ControlGridGlyph_FlightProfile::GetLabelFieldText(int32_t item, FieldType field) const {
    // Only the three computed columns can be asked for; another field, or a row without a cell,
    // gives an empty text.
    const Label *column = field == Field_ClimbAngle  ? ClimbAngle
                          : field == Field_ClimbRate ? ClimbRate
                          : field == Field_Duration  ? Duration
                                                     : nullptr;
    const KVF_StoredAttributeLabelGlyph *label = column ? Cell(*column, item) : nullptr;
    return label ? label->GetLabelText() : KV_String();
}

int32_t Dravik_ControlGridGlyph_FlightProfile::SortItems(int32_t selectedIndex) {
    Dravik_Chunk_FlightProfile *profile = EditedChunk();
    if (!profile || profile->GetSegments().GetNumElements() < 2)
        return -1;
    const Dravik_Chunk_FlightProfile::SegmentArray &segments = profile->GetSegments();
    const int32_t n = segments.GetNumElements();
    // An ordered list is left alone, points with equal distances included, and the result of -1
    // says that nothing moved. Without this check each sort request would store the points again
    // and could shuffle the equal ones.
    bool ordered = true;
    for (int32_t i = 0; i + 1 < n && ordered; ++i)
        ordered = segments[i].GetDistance() <= segments[i + 1].GetDistance();
    if (ordered)
        return -1;
    // The mark travels with its point, since the old index means nothing after the sort. Distances
    // 0, 5000, 2000 with index 1 selected become 0, 2000, 5000, and the mark is found at index 2.
    // Looking for the distance afterwards could pick the wrong one of two points at the same
    // distance.
    struct MarkedSegment {
        Segment Point;
        bool Selected;
    };
    std::vector<MarkedSegment> work;
    work.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        work.push_back({segments[i], i == selectedIndex});
    KV_RawArrayHeapSort(work.data(), n, [](const MarkedSegment &a, const MarkedSegment &b) {
        return a.Point.GetDistance() < b.Point.GetDistance();
    });
    Dravik_Chunk_FlightProfile::SegmentArray sorted(n);
    // Stays 0 when selectedIndex matched no point, for example -1, so the first point is then
    // reported.
    int32_t newIndex = 0;
    for (int32_t i = 0; i < n; ++i) {
        sorted[i] = work[static_cast<size_t>(i)].Point;
        if (work[static_cast<size_t>(i)].Selected)
            newIndex = i;
    }
    profile->SetSegments(sorted);
    return newIndex;
}

KV_String Dravik_ControlGridGlyph_FlightProfile::GetSelectedItemMapName() const {
    // The name is made from the position and not from the point's contents, so sorting, or
    // inserting a point further up, changes which name belongs to a given point.
    return ProfileId.GetTextRepresentation() + "~Segment~" + KV_ToString(GetSelectedItemIndex());
}

Dravik_Chunk_FlightProfileClassType Dravik_ControlGridGlyph_FlightProfile::GetFlightProfileClass() const {
    // Reads the grid's own aircraft name, which the page passes on from its box. The columns and
    // the quick-add therefore follow a choice that has not been saved yet.
    return GetDravik_Chunk_FlightProfileClass(Aircraft);
}

bool Dravik_ControlGridGlyph_FlightProfile::ShowsSegmentField(uint32_t segmentField) const {
    return (Segment::GetFields(GetFlightProfileClass()) & segmentField) != 0;
}

void Dravik_ControlGridGlyph_FlightProfile::NotePowerCellParameters(
    int32_t item, Dravik_NoisefilePowerSettingTokenInputGlyph *cell) const {
    // The static form of the call takes a suppressor name as well. The name for no suppressor is
    // passed, the same one HasRunupRecords asks for, so the cell is given the kind of records
    // whose presence was tested.
    if (RowUsesStaticRecords(item))
        cell->NoteNewParameters(Dravik_Noisefile_RecordType_Static, Aircraft, Engine,
                                Dravik_Noisefile_GetNoiseSuppressorName_None(), PowerUnits);
    else
        cell->NoteNewParameters(Dravik_Noisefile_RecordType_Flyover, Aircraft, Engine, PowerUnits);
}

bool Dravik_ControlGridGlyph_FlightProfile::RowUsesStaticRecords(int32_t item) const {
    // The conditions are all needed: the position, the page's word that the profile starts with a
    // run-up, and static records to offer. A first row that fails the last one uses flyover
    // records like the rows below it. The lookup in the database stands last, so it is skipped for
    // the other rows.
    return item == 0 && StaticRunupFirstSegment && HasRunupRecords(Aircraft, Engine);
}

void Dravik_ControlGridGlyph_FlightProfile::UpdatePowerColumnParameters() {
    // The header is made anew from HeaderOf and not extended, so repeated calls do not pile up
    // lines of units. The Orvat details are asked for only after the model has been found to know
    // the aircraft.
    SetFieldHeaderText(Field_NoisefilePower, HeaderOf(Field_NoisefilePower) + "\n" + PowerUnits);
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
    if (Dravik_IsOrvatAircraft_Flyover(resolved))
        SetFieldHeaderText(Field_OrvatPower, HeaderOf(Field_OrvatPower) + "\n" +
                                                 Dravik_Orvat_GetAircraftInfo(resolved).ExtraText);
    for (int32_t i = 0; i < GetNumItemsInControlGrid(); ++i)
        if (Dravik_NoisefilePowerSettingTokenInputGlyph *cell = GetPowerInput(i))
            NotePowerCellParameters(i, cell);
}

void Dravik_ControlGridGlyph_FlightProfile::NoteNewParameters(const KV_String &aircraft,
                                                              const KV_String &engine,
                                                              const KV_String &powerUnits,
                                                              bool staticRunupFirstSegment) {
    if (aircraft == Aircraft && engine == Engine && powerUnits == PowerUnits &&
        staticRunupFirstSegment == StaticRunupFirstSegment)
        return;
    // The members are set before the rules are applied. The hide rules reach Aircraft through
    // ShowsSegmentField, and the power cells take the names and the run-up flag; in the other
    // order both would be brought up to date for the previous aircraft.
    Aircraft = aircraft;
    Engine = engine;
    PowerUnits = powerUnits;
    StaticRunupFirstSegment = staticRunupFirstSegment;
    ApplyColumnRules();
    UpdatePowerColumnParameters();
}

void Dravik_ControlGridGlyph_FlightProfile::UpdateDynamicViewState() {
    // The record type depends on a row's position, and positions shift as points are added,
    // removed or sorted. A point inserted above a run-up row can leave a cell with static records
    // at index 1; this pass returns it to flyover records. A cell whose type already fits is not
    // touched, so its state survives the idle refreshes.
    for (int32_t i = 0; i < GetNumItemsInControlGrid(); ++i) {
        Dravik_NoisefilePowerSettingTokenInputGlyph *cell = GetPowerInput(i);
        if (cell && cell->GetRecordType() != RecordTypeOf(RowUsesStaticRecords(i)))
            NotePowerCellParameters(i, cell);
    }
    Dravik_ControlGridGlyph::UpdateDynamicViewState();
}

double Dravik_ControlGridGlyph_FlightProfile::GetInitialAirspeed() const {
    // The page asks for this to decide whether the profile starts with a static run-up. It comes
    // from the cell and not from the chunk, so an airspeed that was typed but not yet saved
    // counts. An empty grid gives 0; rows without an airspeed cell are a programming error,
    // asserted on and then also answered with 0.
    if (GetNumItemsInControlGrid() == 0)
        return 0;
    const KVPUxKVF_ValueWithUnitsInputGlyph *airspeed = GetInput(0, Field_Airspeed);
    if (!airspeed) {
        KV_AssertFailed("Control_Airspeed", SourceFile);
        return 0;
    }
    return airspeed->GetValue();
}

void Dravik_ControlGridGlyph_FlightProfile::UpdateSegmentInformationControls(
    const KV_Vector<Dravik_FlightProfileSegmentInformation> &information) {
    const int32_t rows = GetNumItemsInControlGrid();
    KV_AssertText(rows == information.GetNumElements(), "NumItems == NumInfoSegments", SourceFile);
    for (int32_t i = 0; i < rows; ++i) {
        // Covers the case where the assertion above does not stop the program: rows beyond the end
        // of the information are blanked and not read past it.
        const bool known = i < information.GetNumElements();
        const auto fill = [this, i](const Label &column, const KV_String &text) {
            if (KVF_StoredAttributeLabelGlyph *label = Cell(column, i))
                label->SetLabelText(text);
        };
        fill(*Duration, known ? information[i].SegmentDurationText : KV_String());
        fill(*ClimbRate, known ? information[i].ClimbRateText : KV_String());
        fill(*ClimbAngle, known ? information[i].ClimbAngleText : KV_String());
    }
}

void Dravik_ControlGridGlyph_FlightProfile::HandleNotification(KVF_NotificationMessage &message,
                                                               bool secondTry) {
    // The base class has the first say. A message it handled, a second delivery and a disabled
    // grid all end here, so a click on the map is acted on at its first delivery or not at all.
    Dravik_ControlGridGlyph::HandleNotification(message, secondTry);
    if (message.IsHandled() || secondTry || !IsEnabled())
        return;
    if (auto *added = dynamic_cast<Dravik_UserInterfaceChangeNotificationMessage_PointAddedOnMap *>(&message))
        HandleNotification_PointAddedOnMap(added->Point);
}

void Dravik_ControlGridGlyph_FlightProfile::HandleNotification_PointAddedOnMap(
    const KV_Point<double> &point) {
    Dravik_Case *current = Dravik_GetCurrentCase();
    const Dravik_Chunk_FlightProfile *profile = EditedChunk();
    const Dravik_Chunk_FlightTrack *track =
        profile && current ? Dravik_GetFlightTrack(profile->GetFlightTrack(), *current) : nullptr;
    if (!track)
        return;
    // The path is taken with both of the profile's displacements, so the distance found below is
    // measured along the displaced path. The page's length label uses the same kind of path.
    const Dravik_PathProperties path = track->GetDisplacedPathProperties(profile->GetDisplacement_Takeoff(),
                                                                         profile->GetDisplacement_Landing());
    if (path.IsEmpty())
        return;
    const KV_Point<double> planePoint = Dravik_GetStoreageToPlaneTransformation(*current).Transform(point);
    const Dravik_PathProperties::ClosestApproachInfoType closest = path.GetClosestApproachInfo(planePoint);
    if (!Dravik_GetGISPictureGlyph())
        return;
    // Both points are brought to canvas coordinates, one from the plane and one from storage,
    // because the limit is a distance in millimetres on the canvas. Compared on the ground
    // instead, the tolerance would change with the scale of the map. The map picture is tested for
    // before either conversion.
    const Dravik_Point onTrack = Dravik_PlaneToCanvas(closest.Location);
    const Dravik_Point clicked = Dravik_StoreageToCanvas(point);
    if (std::hypot(onTrack.x - clicked.x, onTrack.y - clicked.y) >
        Dravik_SelectionManager::GetMaxSelectDistanceInMillimeters(false))
        return;
    const Dravik_Chunk_FlightProfile::SegmentArray &segments = profile->GetSegments();
    // Ends one past the last point at or before the clicked distance. With points at 0, 1000, 1000
    // and 3000 a click at 1000 gives 3, behind both equal points, and a click short of the first
    // point's distance gives 0.
    int32_t insertion = 0;
    for (int32_t i = 0; i < segments.GetNumElements(); ++i)
        if (segments[i].GetDistance() <= closest.PathDistance)
            insertion = i + 1;
    // The add call carries an index and no distance, so the distance goes to AddItems through
    // these two members. AddItems clears the flag when it uses it; the clearing below covers an
    // add that was refused before that, and the handler covers an exception. A flag left set would
    // give this distance to the next point the user adds by hand.
    MapPointPending = true;
    MapPointDistance = closest.PathDistance;
    try {
        AddAtIndex(insertion);
        ScrollToShowSelectedItem();
    } catch (...) {
        MapPointPending = false;
        throw;
    }
    MapPointPending = false;
}

// ---- the page ----

namespace {
using Profile = Dravik_Chunk_FlightProfile;

// The qualified call reaches the base glyph's own SetHidden besides the one the input type offers,
// so both are given the same state. The layout is then told to measure again, as the row is wider
// or narrower than before.
void SetInputHidden(Dravik_ValueWithUnitsInputGlyph *input, bool hidden) {
    input->SetHidden(hidden);
    input->KVF_Glyph::SetHidden(hidden);
    input->InvalidateToResizeAnchor();
}

// A value with units of the input type in the page's table, its unit label beside it.
template <class Input>
KVF_CustomRow<Dravik_ValueWithUnitsInputGlyph> UnitsInputRow(double minimum, double maximum) {
    // The limits are captured by value because the factory runs later, when the page is built and
    // the arguments of this call are gone.
    return KVF_CustomRow<Dravik_ValueWithUnitsInputGlyph>(
        [minimum, maximum] { return new Input(minimum, maximum, 0); });
}

KVF_FloatRow OperationsRow() {
    constexpr uint32_t NoExponent = 8;
    return KVF_FloatRow(0, 7, Dravik_GetMinNumOperations(), Dravik_GetMaxNumOperations(), NoExponent);
}

bool HasThreeDailyPeriods(const Profile &) {
    const Dravik_Chunk_Site *site = CurrentSite();
    return site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3;
}

// The daily periods in the operations row: caption, count, and when the period has an input.
struct PeriodType {
    const char *Caption;
    const double &(Profile::*Get)() const;
    void (Profile::*Set)(const double &);
    bool (*Shown)(const Profile &);
};
// The index in this table is the period number used by Operations and GetOperationsInput: 0 for
// the day, 1 for the evening, 2 for the night. Evening is the one entry with a condition, so its
// input exists only for a site with three daily periods.
const PeriodType Periods[] = {
    {"Day  ", &Profile::GetNumOperations_Day, &Profile::SetNumOperations_Day, nullptr},
    {"Evening  ", &Profile::GetNumOperations_Evening, &Profile::SetNumOperations_Evening,
     HasThreeDailyPeriods},
    {"Night  ", &Profile::GetNumOperations_Night, &Profile::SetNumOperations_Night, nullptr},
};

KV_String ResolvedAircraftOf(const Profile *profile) {
    // Without a profile the name is empty, so the functions that list engines and power units can
    // be called without a test of their own.
    return profile ? Dravik_Aircraft_ResolveSubstitutions(profile->GetAircraft()) : KV_String();
}
} // namespace

Dravik_View_FlightProfile::Dravik_View_FlightProfile(const Dravik_ViewId &viewId) : Dravik_RowsView(viewId) {
    Dravik_AddIdentityRows(Rows, *Dravik_GetFlightProfileChunkType(), true);
    for (int32_t p = 0; p < NumPeriods; ++p)
        Operations[p] = &Rows.Add("O&perations", OperationsRow(), Periods[p].Get, Periods[p].Set)
                             .Within()
                             .ShowWhen(Periods[p].Shown);
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        Dravik_TableCreator &creator = layout.AccessCreator();
        // Set while the rows are being built. The grid is made after the rows, so once
        // Control_Segments exists this pointer has been set as well; the refresh relies on that
        // when it tests the grid alone.
        LayoutTable = creator.GetCurrentLayoutTable();
        creator.AddLabel("O&perations");
        creator.AddControl_Start();
        bool first = true;
        for (int32_t p = 0; p < NumPeriods; ++p) {
            // A period without an input is skipped together with its caption. The space is put
            // before each input but the first, not after it, so a site with two periods shows the
            // day, one space and the night, with no gap where the evening would stand.
            if (!Operations[p]->Built)
                continue;
            if (!first)
                creator.AddControl_AddSpace();
            first = false;
            creator.AddControl_AddLabel(Periods[p].Caption);
            creator.AddControl_AddControl(Operations[p]->Get());
        }
        creator.AddControl_End();
    });

    FlightTrack = &Rows.Add("Flight Trac&k", KVF_CustomRow<Dravik_ChunkInstanceSelectionGlyph>([] {
                                return new Dravik_ChunkInstanceSelectionGlyph(
                                    Dravik_GetFlightTrackChunkTypeId(), KV_UID(), 0);
                            }),
                            &Profile::GetFlightTrack, &Profile::SetFlightTrack)
                       .Within();
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        Dravik_TableCreator &creator = layout.AccessCreator();
        creator.AddLabel("Flight Trac&k");
        creator.AddControl_Start();
        creator.AddControl_AddControl(FlightTrack->Get());
        creator.AddControl_AddSpace();
        Label_FlightTrackLength = new KVF_InlineStoredLabelGlyph(KV_String());
        creator.AddControl_AddControl(Label_FlightTrackLength);
        creator.AddControl_End();
    });

    // Both displacements are kept; the track's kind decides which one the row shows.
    const auto displacement = [] {
        return UnitsInputRow<Dravik_ValueWithUnitsInputGlyph_ShortDistance>(Dravik_GetMinDisplacement(),
                                                                            Dravik_GetMaxDisplacement());
    };
    Takeoff = &Rows.Add("&Displacement", displacement(), &Profile::GetDisplacement_Takeoff,
                        &Profile::SetDisplacement_Takeoff)
                   .Within();
    Landing = &Rows.Add("&Displacement", displacement(), &Profile::GetDisplacement_Landing,
                        &Profile::SetDisplacement_Landing)
                   .Within();
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        auto *line = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        Label_TakeoffCaption = new KVF_InlineStoredLabelGlyph(KV_String());
        Label_DisplacementGap = new KVF_InlineStoredLabelGlyph(KV_String());
        Label_LandingCaption = new KVF_InlineStoredLabelGlyph(KV_String());
        line->AddToRightEdge(Label_TakeoffCaption);
        line->AddToRightEdge(Takeoff->Get());
        line->AddToRightEdge(Label_DisplacementGap);
        line->AddToRightEdge(Label_LandingCaption);
        line->AddToRightEdge(Landing->Get());
        layout.AccessCreator().Add("&Displacement", line);
    });

    AddGroupRows();

    Aircraft =
        &Rows.Add("&Aircraft", Dravik_NameChoiceRow([] {
                      // The site's models are cut down to the three listed here before the names
                      // are asked for. A site with Tessam and Brisan selected is therefore offered
                      // the Tessam aircraft alone, and one with none of the three passes an empty
                      // set.
                      constexpr uint32_t AirframeModels =
                          Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Kaldo | Dravik_NoiseModelId_Orvat;
                      const Dravik_NoiseModelIdSet models(SiteNoiseModels().GetBits() & AirframeModels);
                      return Dravik_GetAircraftNames_Flyover(models, Dravik_Aircraft_Substitutions_Include);
                  }),
                  &Profile::GetAircraft, &Profile::SetAircraft)
             .Within();
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        Label_AircraftNote = Dravik_CreateMessageLabel();
        Dravik_AddSpacedControlsRow(layout.AccessCreator(), "&Aircraft",
                                    {Aircraft->Get(), Label_AircraftNote});
    });
    // Only the airfield model's aircraft name an engine and power units.
    Engine =
        &Rows.Add("Eng&ine", Dravik_NameChoiceRow([this] {
                      // While the page is being loaded the list follows the aircraft stored in the
                      // profile. Later refills in UpdateDynamicViewState take the aircraft from
                      // the box instead, which may hold an unsaved choice. The power units below
                      // work the same way, with the engine as a second name.
                      return Dravik_GetAvailableEngines_Flyover(
                          Dravik_NoisefileFlavor_Tessam, ResolvedAircraftOf(GetEditedChunkAs<Profile>()));
                  }),
                  &Profile::GetEngine, &Profile::SetEngine)
             .Within();
    Rows.Place([this](Dravik_TableRowLayout &layout) {
            RowIndex_Engine = layout.AccessCreator().GetCurrentRowIndex();
            Label_EngineNote = Dravik_CreateMessageLabel();
            Dravik_AddSpacedControlsRow(layout.AccessCreator(), "Eng&ine", {Engine->Get(), Label_EngineNote});
        })
        .HideWhen([this] { return !IsTessamAircraftShown(); });
    PowerUnits = &Rows.Add("Power &Units", Dravik_NameChoiceRow([this] {
                               const auto *profile = GetEditedChunkAs<Profile>();
                               return Dravik_GetAvailablePowerUnits_Flyover(
                                   Dravik_NoisefileFlavor_Tessam, ResolvedAircraftOf(profile),
                                   profile ? profile->GetEngine() : KV_String());
                           }),
                           &Profile::GetPowerUnits, &Profile::SetPowerUnits)
                      .Within();
    Rows.Place([this](Dravik_TableRowLayout &layout) {
            RowIndex_PowerUnits = layout.AccessCreator().GetCurrentRowIndex();
            Label_PowerUnitsNote = Dravik_CreateMessageLabel();
            Dravik_AddSpacedControlsRow(layout.AccessCreator(), "Power &Units",
                                        {PowerUnits->Get(), Label_PowerUnitsNote});
        })
        .HideWhen([this] { return !IsTessamAircraftShown(); });

    // The run-up's duration, with the note on where its power goes, for a profile that starts
    // with a static run-up.
    Runup =
        &Rows.Add("&Runup",
                  UnitsInputRow<Dravik_ValueWithUnitsInputGlyph_ElapsedTime>(
                      Dravik_GetMinFlightProfileRunupDuration(), Dravik_GetMaxFlightProfileRunupDuration()),
                  &Profile::GetRunupDuration, &Profile::SetRunupDuration)
             .Within();
    Rows.Place([this](Dravik_TableRowLayout &layout) {
            RowIndex_Runup = layout.AccessCreator().GetCurrentRowIndex();
            auto *line = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
            Label_RunupNote = new KVF_InlineStoredLabelGlyph(RunupPowerSettingLocationNoteText);
            line->AddToRightEdge(Runup->Get());
            line->AddToRightEdge(Label_RunupNote);
            layout.AccessCreator().Add("&Runup", line);
        })
        .HideWhen([this] { return !IsStaticRunupShown(); });
}

Dravik_View_FlightProfile::~Dravik_View_FlightProfile() = default;

KVF_FloatInputGlyph *Dravik_View_FlightProfile::GetOperationsInput(int32_t period) const {
    // A period outside the range is moved to the nearest valid one, so -1 reads the day. A valid
    // period whose input was not made, such as the evening at a site with two periods, gives null,
    // and callers have to expect that.
    const Row<KVF_FloatRow> *row = Operations[std::clamp(period, 0, NumPeriods - 1)];
    return row->Built ? row->Get() : nullptr;
}

bool Dravik_View_FlightProfile::IsTessamAircraftShown() const {
    // Judged from the box and not from the chunk, so the engine and power units rows appear or
    // vanish with the choice of an aircraft, before anything is saved.
    return Dravik_IsTessamAircraft_Flyover(Dravik_Aircraft_ResolveSubstitutions((*Aircraft)->GetValue()));
}

bool Dravik_View_FlightProfile::IsStaticRunupShown() const {
    // Needs the grid, because the initial airspeed comes from its first row; the refresh makes
    // sure the grid exists before it calls this. Track and aircraft are read from their boxes as
    // well, so the run-up row follows unsaved edits of all three.
    const int32_t trackType = TrackTypeOf((*FlightTrack)->GetValue());
    return Dravik_FirstSegmentIsStaticRunup(static_cast<Dravik_FlightTrackTypeType>(trackType),
                                            Dravik_Aircraft_ResolveSubstitutions((*Aircraft)->GetValue()),
                                            Control_Segments->GetInitialAirspeed());
}

void Dravik_View_FlightProfile::AddAndLoadControls(KVF_ColumnGlyph *column) {
    const Profile *profile = GetEditedChunkAs<Profile>();
    // Without a profile neither the rows nor the grid are made. The refresh and the save test for
    // both the profile and the grid, so they do nothing in that state.
    if (!profile)
        return;
    Dravik_RowsView::AddAndLoadControls(column);
    column->SetInterglyphMargin(0);
    column->AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space16));
    // The grid is made with the names stored in the profile and is told nothing about a run-up
    // here. That state, and later changes of the names, reach it from the refresh through
    // NoteNewParameters.
    Control_Segments =
        new Dravik_ControlGridGlyph_FlightProfile(this, profile->GetInstanceId(), profile->GetAircraft(),
                                                  profile->GetEngine(), profile->GetPowerUnits());
    Control_Segments->ActivateSortSupport();
    // In a narrow pane the tool buttons wrap and the segment columns scroll sideways.
    Control_Segments->SetToolbarWraps(true);
    Control_Segments->SetTableScrollsSideways(true);
    Control_Segments->Initialize();
    column->AddToEnd(new Dravik_SelectedControl_Envelope(Control_Segments, "Segments"));
    Display_RunErrors = new KVF_SimpleBreakingTextDisplayGlyph(KV_String());
    Display_RunErrors->SetTextColor(KVF_Color(KVR_Maroon));
    column->AddToEnd(Display_RunErrors);
    column->AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space16));
    HelpDisplay = new Dravik_ViewHelpDisplayGlyph(Dravik_NoisefileFlavor_Tessam);
    column->AddToEnd(HelpDisplay);
    column->AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space12));
    column->AddToEnd(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space12));
    auto *buttonBar = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    buttonBar->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).x);
    auto *button = new KVF_CallbackTextButtonGlyph(
        "Show Profile Height Graph",
        KV_Functor<void>(this, &Dravik_View_FlightProfile::ShowProfileHeightGraph));
    button->SetIsHorizontallyStretchable(false);
    buttonBar->AddToRightEdge(button);
    column->AddToEnd(new Dravik_SelectedControl_Envelope(buttonBar, "ButtonBar"));
}

void Dravik_View_FlightProfile::UpdateNotes(const KV_String &aircraft, const KV_String &engine,
                                            const KV_String &powerUnits) {
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    KV_String aircraftNote, engineNote, powerUnitsNote;
    const bool tessam = Dravik_IsTessamAircraft_Flyover(resolved);
    const bool kaldo = Dravik_IsKaldoAircraft_Flyover(resolved);
    const bool orvat = Dravik_IsOrvatAircraft_Flyover(resolved);
    // An unknown aircraft gets the one note and nothing is said about its engine and units, which
    // could not be recognised for it. For a known aircraft the units are judged only after the
    // engine has been recognised, so the user is pointed to the first name that needs attention
    // and not to those that depend on it.
    if (!tessam && !kaldo && !orvat) {
        aircraftNote = aircraft + " is not in the library of recognized flyover aircraft";
    } else {
        const Dravik_NoiseModelIdSet models = SiteNoiseModels();
        if ((tessam && !models.Contains(Dravik_NoiseModelId_Tessam)) ||
            (kaldo && !models.Contains(Dravik_NoiseModelId_Kaldo)) ||
            (orvat && !models.Contains(Dravik_NoiseModelId_Orvat)))
            aircraftNote = "Aircraft " + aircraft + " is not supported by the selected noise model(s)";
        // These checks ask the Tessam library even when the aircraft belongs to another model.
        // Their notes are not seen in that case, since the engine and power units rows are hidden
        // for an aircraft outside Tessam.
        if (!Dravik_IsEngine_Flyover(Dravik_NoisefileFlavor_Tessam, resolved, engine))
            engineNote = engine + " is not in the library of recognized engines for aircraft " + aircraft;
        else if (!Dravik_IsPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, resolved, engine, powerUnits))
            powerUnitsNote = powerUnits + " is not in the library of recognized power units for aircraft " +
                             aircraft + " and engine " + engine;
    }
    // The labels are set on each call, including those whose text is empty, so that a note from
    // the previous choice of names does not linger.
    Label_AircraftNote->SetLabelText(aircraftNote);
    Label_EngineNote->SetLabelText(engineNote);
    Label_PowerUnitsNote->SetLabelText(powerUnitsNote);
    Label_AircraftNote->InvalidateToResizeAnchor();
    Label_EngineNote->InvalidateToResizeAnchor();
    Label_PowerUnitsNote->InvalidateToResizeAnchor();
}

KV_String Dravik_View_FlightProfile::FixedPowerMessage(const KV_String &aircraft, const KV_String &engine,
                                                       const KV_String &powerUnits, bool runup) const {
    const Profile *profile = GetEditedChunkAs<Profile>();
    if (!profile)
        return KV_String();
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    const Profile::SegmentArray &points = profile->GetSegments();
    // Stops at the first refusal, so the page shows one message even if several points would be
    // refused. The point number counts from 1: a refusal for index 0 begins "In point 1, ". The
    // result is empty when no point is refused.
    for (int32_t i = 0; i < points.GetNumElements(); ++i) {
        const bool staticRecords = i == 0 && runup;
        if (const std::optional<KV_String> refusal = Dravik_FixedPowerRefusal(
                points[i].GetNoisefilePowerSetting(), Dravik_NoisefileFlavor_Tessam,
                staticRecords ? Dravik_Noisefile_RecordType_Static : Dravik_Noisefile_RecordType_Flyover,
                resolved, aircraft, engine,
                staticRecords ? Dravik_Noisefile_GetNoiseSuppressorName_None() : KV_String(), powerUnits))
            return "In point " + KV_ToString(i + 1) + ", " + *refusal;
    }
    return KV_String();
}

void Dravik_View_FlightProfile::UpdateDisplacementCaptions(int32_t trackType) {
    // A type other than arrival shows the takeoff displacement. That includes a profile without a
    // track, which TrackTypeOf counts as interfacility. The other input is hidden and its number
    // left as it is, so it reappears unchanged when the track's type changes back.
    const bool arrival = trackType == Dravik_FlightTrackType_Arrival;
    Label_TakeoffCaption->SetLabelText(arrival ? "" : "Takeoff:  ");
    Label_DisplacementGap->SetLabelText("");
    Label_LandingCaption->SetLabelText(arrival ? "Landing:  " : "");
    SetInputHidden(Takeoff->Get(), arrival);
    SetInputHidden(Landing->Get(), !arrival);
    Label_TakeoffCaption->InvalidateToResizeAnchor();
    Label_DisplacementGap->InvalidateToResizeAnchor();
    Label_LandingCaption->InvalidateToResizeAnchor();
}

void Dravik_View_FlightProfile::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    const Profile *profile = GetEditedChunkAs<Profile>();
    if (!profile || !Control_Segments)
        return;
    bool changed = false;

    // The order of the next blocks matters. Refilling the engine list can select another engine,
    // and refilling the units can select other units, so each box is read after its own list has
    // been dealt with. A new aircraft thus works its way through to the units in one pass. Reading
    // the boxes together at the top would produce notes about names they no longer show.
    const KV_String aircraft = (*Aircraft)->GetValue();
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    const bool aircraftChanged = aircraft != LastAircraft;
    if (aircraftChanged) {
        LastAircraft = aircraft;
        // On the first pass the lists have just been filled from the stored profile, so they are
        // left alone and the stored names stay selected.
        if (!IsFirstUpdate)
            Dravik_RefillNameDropdown(
                Engine->Get(), Dravik_GetAvailableEngines_Flyover(Dravik_NoisefileFlavor_Tessam, resolved));
    }
    const KV_String engine = (*Engine)->GetValue();
    const bool engineChanged = engine != LastEngine;
    if (engineChanged)
        LastEngine = engine;
    // The units depend on both names. Two aircraft can have an engine of the same name, so a new
    // aircraft refills this list even when the engine's name stays the same.
    if ((aircraftChanged || engineChanged) && !IsFirstUpdate)
        Dravik_RefillNameDropdown(PowerUnits->Get(), Dravik_GetAvailablePowerUnits_Flyover(
                                                         Dravik_NoisefileFlavor_Tessam, resolved, engine));
    const KV_String powerUnits = (*PowerUnits)->GetValue();
    const bool powerUnitsChanged = powerUnits != LastPowerUnits;
    if (powerUnitsChanged)
        LastPowerUnits = powerUnits;
    const bool namesChanged = aircraftChanged || engineChanged || powerUnitsChanged;
    if (namesChanged) {
        UpdateNotes(aircraft, engine, powerUnits);
        changed = true;
    }

    const KV_UID trackId = (*FlightTrack)->GetValue();
    const bool trackChanged = trackId != LastFlightTrackId;
    if (trackChanged)
        LastFlightTrackId = trackId;
    // Compared separately from the track's id, because a track can be given another type while the
    // profile goes on using it. The id is then unchanged, but the displacement row still has to
    // switch.
    const int32_t trackType = TrackTypeOf(trackId);
    const bool trackTypeChanged = trackType != LastFlightTrackType;
    if (trackTypeChanged)
        LastFlightTrackType = trackType;

    const double takeoff = (*Takeoff)->GetValue();
    const double landing = (*Landing)->GetValue();
    const bool displacementsChanged =
        takeoff != LastDisplacement_Takeoff || landing != LastDisplacement_Landing;
    if (displacementsChanged) {
        LastDisplacement_Takeoff = takeoff;
        LastDisplacement_Landing = landing;
    }

    // Asked at each refresh and not only after a change of name or track, since it also depends on
    // the airspeed in the grid's first row, which none of the comparisons above covers.
    const bool runup = IsStaticRunupShown();
    const bool runupChanged = runup != LastFirstSegmentIsStaticRunup;
    if (runupChanged)
        LastFirstSegmentIsStaticRunup = runup;

    if (trackTypeChanged) {
        UpdateDisplacementCaptions(trackType);
        changed = true;
    }

    // Below the power units, where they are the library's, the first point whose fixed power the
    // run would replace: it follows the points, which the grid edits, and is set only when it
    // changes.
    if (Dravik_IsTessamAircraft_Flyover(resolved) &&
        Dravik_IsEngine_Flyover(Dravik_NoisefileFlavor_Tessam, resolved, engine) &&
        Dravik_IsPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, resolved, engine, powerUnits)) {
        // UpdateNotes leaves this label empty when the engine and units are recognised, which is
        // the condition here, so the two do not compete for it. An empty result removes an earlier
        // refusal. Comparing with the text already shown avoids a new layout at each idle refresh
        // while the refusal stands.
        const KV_String fixed = FixedPowerMessage(aircraft, engine, powerUnits, runup);
        if (Label_PowerUnitsNote->GetLabelText() != fixed) {
            Label_PowerUnitsNote->SetLabelText(fixed);
            Label_PowerUnitsNote->InvalidateToResizeAnchor();
            changed = true;
        }
    }

    if (namesChanged || runupChanged) {
        // A change of the run-up state is enough by itself, because it switches the first row
        // between flyover and static records although all the names are the same. The help below
        // lists the power settings for the same aircraft, engine and units, so it is rebuilt at
        // the same time.
        Control_Segments->NoteNewParameters(aircraft, engine, powerUnits, runup);
        HelpDisplay->BeginUpdate();
        HelpDisplay->AddAngleSignConventions(aircraft, false);
        HelpDisplay->AddAvailablePowerSettings(Dravik_Noisefile_RecordType_Flyover, aircraft, engine,
                                               KV_String(), powerUnits);
        HelpDisplay->EndUpdate();
        changed = true;
    }

    // The hide rules read the aircraft and track boxes and the first airspeed again, so they are
    // applied after the refills above and see the same state as the rest of this pass.
    Rows.UpdateHiddenRows();

    // The note tells where the run-up's power is entered and is shown only for a duration above 0.
    // The second test is the exact opposite of the first, so a value that is not a number clears
    // the note too. Looking at the present text first keeps an unchanged label from being set
    // again.
    const double duration = (*Runup)->GetValue();
    if (duration > 0 && Label_RunupNote->GetLabelText().IsEmpty())
        Label_RunupNote->SetLabelText(RunupPowerSettingLocationNoteText);
    else if (!(duration > 0) && !Label_RunupNote->GetLabelText().IsEmpty())
        Label_RunupNote->SetLabelText(KV_String());

    // The length shown is that of the displaced path, so a new displacement changes it just as a
    // new track does. Without a case or a track the text is cleared.
    if (trackChanged || displacementsChanged) {
        Dravik_Case *current = Dravik_GetCurrentCase();
        const Dravik_Chunk_FlightTrack *track = current ? Dravik_GetFlightTrack(trackId, *current) : nullptr;
        Label_FlightTrackLength->SetLabelText(
            track ? "Length: " +
                        Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity::LongDistance)
                            .Format(track->GetDisplacedPathProperties(takeoff, landing).GetLength(), true)
                  : KV_String());
        Label_FlightTrackLength->InvalidateToResizeAnchor();
        changed = true;
    }

    // The climb and duration figures come from the profile and can change after an edit in any
    // row. A digest of their count and values stands in for a copy to compare with, so the labels
    // are rewritten only when a figure has changed. The count goes in first, so adding or removing
    // a point also alters what is hashed.
    const KV_Vector<Dravik_FlightProfileSegmentInformation> &information = profile->GetSegmentInformation();
    KV_Hasher hasher;
    hasher << information.GetNumElements();
    for (int32_t i = 0; i < information.GetNumElements(); ++i)
        hasher << information[i].SegmentDuration << information[i].ClimbRate << information[i].ClimbAngle;
    const KV_UID digest = hasher.GetHash();
    if (digest != LastSegmentInformationChecksum) {
        LastSegmentInformationChecksum = digest;
        Control_Segments->UpdateSegmentInformationControls(information);
        changed = true;
    }

    if (UpdateRunErrors())
        changed = true;

    // One resize at the end serves the changes collected above, instead of a layout pass after
    // each.
    if (changed)
        LayoutTable->Resize();
    // Cleared last, because both refills above depend on it during the first pass.
    IsFirstUpdate = false;
}

bool Dravik_View_FlightProfile::UpdateRunErrors() {
    const Profile *profile = GetEditedChunkAs<Profile>();
    Dravik_Case *current = Dravik_GetCurrentCase();
    if (!profile || !current || !Display_RunErrors)
        return false;
    // The profile's check reads its track and the case's noise models as well as the profile.
    KV_Hasher hasher;
    hasher << profile->GetFullChecksum();
    if (const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(profile->GetFlightTrack(), *current))
        hasher << track->GetFullChecksum();
    if (const Dravik_Chunk_Site *site = Dravik_GetSite(*current))
        hasher << site->GetFullChecksum();
    const KV_UID digest = hasher.GetHash();
    // The refresh asks for the errors again and again, and the check runs only when something it
    // reads has changed. The digest is stored before the texts are compared; otherwise an edit
    // that leaves the errors as they were would make the check run at each following refresh.
    if (digest == LastRunErrorsChecksum)
        return false;
    LastRunErrorsChecksum = digest;
    KV_String text;
    // A line feed goes between two errors and not before the first, so a profile without errors
    // gives an empty text and the display takes no extra line. The result is true only when the
    // text differs from the one shown, which tells the caller to lay out the table again.
    for (const KV_String &error : Dravik_GetFlightProfileErrors(*profile))
        text += (text.IsEmpty() ? KV_String() : KV_String("\n")) + error;
    if (text == Display_RunErrors->GetText())
        return false;
    Display_RunErrors->SetText(text);
    Display_RunErrors->InvalidateToResizeAnchor();
    return true;
}

void Dravik_View_FlightProfile::SaveControls() {
    // An aircraft chosen since the last refresh may not have reached the engine and power units
    // lists yet. Refreshing first brings them into line before their boxes are read for storing.
    // The grid is saved separately, as its points are not among the page's rows.
    UpdateDynamicViewState();
    if (!GetEditedChunkAs<Profile>() || !Control_Segments)
        return;
    Dravik_RowsView::SaveControls();
    Control_Segments->Save();
}

void Dravik_View_FlightProfile::ShowProfileHeightGraph() {
    const Profile *profile = GetEditedChunkAs<Profile>();
    if (!profile)
        return;
    // The dialog is queued and not opened from the button's callback, so the button has finished
    // its own work before the dialog appears. The id goes with the action, which looks the profile
    // up again when it runs.
    KVF_ActionQueue::QueueOnetimeAction(
        KVF_QueuedAction(new ShowProfileHeightGraphQueuedActionReference(profile->GetInstanceId())));
}

// ---- the quick add ----

namespace {
// The parameters of the quick-add language, by id.
enum QuickAddParameterType : int32_t {
    // The ids link the registration of a parameter with the questions asked after parsing, so they
    // have to differ from one another even where two parameters share a keyword, as the two for
    // power do.
    QuickAdd_Distance = 0,
    QuickAdd_Height = 1,
    QuickAdd_AGL = 2,
    QuickAdd_MSL = 3,
    QuickAdd_PowerWithLevel = 4,
    QuickAdd_PowerDescription = 5,
    QuickAdd_Clean = 6,
    QuickAdd_FlapsDown = 7,
    QuickAdd_FlapsAndGearDown = 8,
    QuickAdd_StaticRunup = 9,
    QuickAdd_Airspeed = 10,
    QuickAdd_Yaw = 11,
    QuickAdd_Roll = 12,
    QuickAdd_Nacelle = 13,
    QuickAdd_ThrustVector = 14,
    QuickAdd_AngleOfAttack = 15,
    QuickAdd_LeftWidth = 16,
    QuickAdd_RightWidth = 17,
    QuickAdd_Notes = 18,
};

// A number parameter that sets one segment property, in a quantity's user units.
struct QuickAddNumberType {
    QuickAddParameterType Id;
    const char *Keyword;
    // Angles are typed in degrees whatever the case's units.
    bool Converted;
    Dravik_UnitsQuantity Quantity;
    // The point's field whose limits the parameter takes.
    uint32_t SegmentField;
    const double &(Segment::*Get)() const;
    void (Segment::*Set)(const double &);
};

// In the order the parser tries them, after "D" to "N": it decides which keyword takes a text.
const QuickAddNumberType QuickAddNumbersAfterNotes[] = {
    {QuickAdd_Airspeed, "A", true, Dravik_UnitsQuantity::Airspeed, Segment::Field_Airspeed,
     &Segment::GetAirspeed, &Segment::SetAirspeed},
    {QuickAdd_Yaw, "Y", false, Dravik_UnitsQuantity::Angle, Segment::Field_YawAngle, &Segment::GetYawAngle,
     &Segment::SetYawAngle},
    {QuickAdd_Roll, "R", false, Dravik_UnitsQuantity::Angle, Segment::Field_RollAngle, &Segment::GetRollAngle,
     &Segment::SetRollAngle},
    {QuickAdd_Nacelle, "NT", false, Dravik_UnitsQuantity::Angle, Segment::Field_NacelleAngle,
     &Segment::GetNacelleAngle, &Segment::SetNacelleAngle},
    {QuickAdd_ThrustVector, "TV", false, Dravik_UnitsQuantity::Angle, Segment::Field_ThrustVectorAngle,
     &Segment::GetThrustVectorAngle, &Segment::SetThrustVectorAngle},
    {QuickAdd_AngleOfAttack, "AA", false, Dravik_UnitsQuantity::Angle, Segment::Field_AngleOfAttack,
     &Segment::GetAngleOfAttack, &Segment::SetAngleOfAttack},
    {QuickAdd_LeftWidth, "WL", true, Dravik_UnitsQuantity::LongDistance, Segment::Field_LeftDispersionWidth,
     &Segment::GetLeftDispersionWidth, &Segment::SetLeftDispersionWidth},
    {QuickAdd_RightWidth, "WR", true, Dravik_UnitsQuantity::LongDistance, Segment::Field_RightDispersionWidth,
     &Segment::GetRightDispersionWidth, &Segment::SetRightDispersionWidth},
};

struct QuickAddConfigurationType {
    QuickAddParameterType Id;
    const char *Keyword;
    Dravik_Orvat_AircraftConfigurationType Configuration;
};
// Applied in this order, so that with several the last one here wins.
const QuickAddConfigurationType QuickAddConfigurations[] = {
    {QuickAdd_Clean, "CC", Dravik_Orvat_AircraftConfiguration_Clean},
    {QuickAdd_FlapsDown, "CF", Dravik_Orvat_AircraftConfiguration_FlapsDown},
    {QuickAdd_FlapsAndGearDown, "CG", Dravik_Orvat_AircraftConfiguration_FlapsAndGearDown},
    {QuickAdd_StaticRunup, "CR", Dravik_Orvat_AircraftConfiguration_StaticRunup},
};

// The parser works in the units the user types, while a segment holds base units. Limits and
// defaults pass through here on the way in, and typed values come back through ToBaseUnits. A
// limit passed without conversion would be compared with a number in another unit.
double ToUserUnits(Dravik_UnitsQuantity quantity, double base) {
    return Dravik_GetCurrentUnitsCategory(quantity).BaseToDefault(base);
}

double ToBaseUnits(Dravik_UnitsQuantity quantity, double value) {
    return Dravik_GetCurrentUnitsCategory(quantity).DefaultToBase(value);
}

bool IsOrvatFixedWing(Dravik_Chunk_FlightProfileClassType c) {
    return c == Dravik_Chunk_FlightProfileClass_Orvat_FixedWing ||
           c == Dravik_Chunk_FlightProfileClass_Orvat_FixedWingVectoredThrust;
}

bool IsTessam(Dravik_Chunk_FlightProfileClassType c) {
    return c == Dravik_Chunk_FlightProfileClass_TessamFixedWing ||
           c == Dravik_Chunk_FlightProfileClass_TessamHelicopter;
}

// The examples of the hints, their numbers in the case's units: "$d", "$h", "$g", "$a" and "$s"
// stand for 1000 ft of track distance, heights of 400 ft and 50 ft and airspeeds of 250 and 300
// knots, each as the box reads it in the page's unit, so an example means the same whatever the
// units. The example is padded to the column where its meaning starts.
constexpr int32_t QuickAddHintMeaningColumn = 33;
// A null example stands for a blank line. An example without text carries on the meaning of the
// line above it and is padded to the same column.
const struct {
    const char *Example, *Meaning;
} QuickAddHintExamples[] = {
    {"     d$d h$hmsl p90'ap' a$a", "Distance = $d $D, Height = $h $H MSL,"},
    {"", "Power = 90 %RPM Approach, Airspeed = $a $A"},
    {nullptr, nullptr},
    {"     d$d h$gagl p'aft' n'Max'", "Distance = $d $D, Height = $g $H AGL,"},
    {"", "Power = Afterburner,"},
    {"", "Notes = 'Max'"},
    {nullptr, nullptr},
    {"     d$d a$s y5 aa-10", "Distance = $d $D, Airspeed = $s $A,"},
    {"", "Yaw Angle = 5\xB0, Angle of Attack = -10\xB0"},
    {nullptr, nullptr},
};

// "$D", "$H" and "$A" stand for the case's units of distance along the track, of height and of
// airspeed, in which the box reads the numbers.
const char *const QuickAddHintLines[] = {
    "  Any combination of the following properties may be used.  If you don't ",
    "  specify a property, it is copied from the previous flight profile segment.",
    "  In the following, # represents a number, and 'xxx' represents text",
    "  delimited by single quotes.",
    "",
    "     d#      Set cumulative track distance to # $D",
    "",
    "     h#msl   Set height to # $H MSL (mean sea level)",
    "     h#agl   Set height to # $H AGL (above ground level)",
    "             (if neither MSL or AGL is specified, AGL is assumed)",
    "",
    "     a#      Set airspeed to # $A",
    "",
    "     p#'xxx'",
    "     p'xxx'  Set Noisefile power.  The required text 'xxx' must match the operation",
    "             power description of a Noisefile record (for example, 'appr' for",
    "             \"Approach Power\").  You only need to specify enough text to",
    "             unambiguously match one record.",
    "",
    "             The optional number # specifies the power level.  If omitted,",
    "             the power level is taken from the matched Noisefile record.",
    "",
    "     p#      Set Orvat engine power level",
    "",
    "     cc      Set Orvat aircraft configuration to clean",
    "     cf      Set Orvat aircraft configuration to flaps down",
    "     cg      Set Orvat aircraft configuration to flaps & gear down",
    "     cr      Set Orvat aircraft configuration to runup",
    "",
    "     n'xxx'  Set notes to the text 'xxx'",
    "",
    "     y#      Set yaw angle to # degrees (for Kaldo and Orvat aircraft only)",
    "",
    "     r#      Set roll angle to # degrees (for Kaldo and Orvat aircraft only)",
    "",
    "     aa#     Set angle of attack to # degrees (for Kaldo and Orvat aircraft only)",
    "",
    "     nt#     Set nacelle tile angle to # degrees (for Kaldo and Orvat aircraft only)",
    "",
    "     tv#     Set the thrust vector to # degrees (for Orvat fixed-wing vectored-thrust",
    "             aircraft only)",
    "",
    "     wl#     Set left dispersion width to # $D",
    "     wr#     Set right dispersion width to # $D",
};
} // namespace

namespace {
// An example's number: the value in base units written in the page's unit to two significant
// digits, which keeps the feet and knots of the examples as they are (1000 ft, 250 kts).
KV_String ExampleNumber(Dravik_UnitsQuantity quantity, double base) {
    const double value = ToUserUnits(quantity, base);
    // Zero and negative values have no logarithm to take the exponent from, and a value that is
    // not a number fails this test as well.
    if (!(value > 0))
        return KV_String("0");
    // The power of ten of the second significant digit.
    const int32_t exponent = static_cast<int32_t>(std::floor(std::log10(value))) - 1;
    // Rounding to a multiple of this step keeps two significant digits. 1000 gives the exponent 2,
    // the step 100 and the text 1000; 121.92 gives 1, 10 and 120; 0.1646 gives -2, 0.01 and 0.16.
    // The number of decimals is the negated exponent, or none for a step of 1 and above.
    const double step = std::pow(10.0, exponent);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", int(std::max(0, -exponent)), std::round(value / step) * step);
    return KV_String(text);
}

KV_String WithTokens(KV_String shown, const std::vector<std::pair<const char *, KV_String>> &tokens) {
    // The search goes on behind the inserted value, so a value that happened to contain a token is
    // not expanded again and the loop comes to an end. The length 2 in the replacement is that of
    // a token, so new tokens must also consist of a dollar sign and one letter.
    for (const auto &[token, value] : tokens)
        for (int32_t at = shown.Index(token); at >= 0; at = shown.Index(token, at + value.GetLength()))
            shown.Replace(at, 2, value.GetCharPtr());
    return shown;
}
} // namespace

KV_String Dravik_ControlGridGlyph_FlightProfile::GetQuickAddHints() const {
    using Q = Dravik_UnitsQuantity;
    const auto unit = [](Q quantity) {
        return Dravik_GetCurrentUnitsCategory(quantity).GetDefaultUnitsName();
    };
    constexpr double Foot = KV_MetersPerFoot;
    // The example numbers are given in base units. The distances and heights are feet multiplied
    // into metres, while the airspeeds go in as knots without a factor.
    const std::vector<std::pair<const char *, KV_String>> tokens = {
        {"$D", unit(Q::LongDistance)},
        {"$H", unit(Q::ShortDistance)},
        {"$A", unit(Q::Airspeed)},
        {"$d", ExampleNumber(Q::LongDistance, 1000 * Foot)},
        {"$h", ExampleNumber(Q::ShortDistance, 400 * Foot)},
        {"$g", ExampleNumber(Q::ShortDistance, 50 * Foot)},
        {"$a", ExampleNumber(Q::Airspeed, 250)},
        {"$s", ExampleNumber(Q::Airspeed, 300)}};
    KV_String text("  Note: These examples assume %RPM for power.\n\n");
    for (const auto &example : QuickAddHintExamples) {
        if (!example.Example) {
            text += "\n";
            continue;
        }
        KV_String line = WithTokens(example.Example, tokens);
        // At least two blanks separate an example from its meaning. With the numbers 1000, 400 and
        // 250 the first example is 31 characters long and gets 33 - 31 = 2; an empty one gets 33.
        // A longer example pushes its meaning to the right and does not run into it.
        line += KV_String(' ', std::max<int32_t>(2, QuickAddHintMeaningColumn - line.GetLength()));
        text += line + WithTokens(example.Meaning, tokens) + "\n";
    }
    for (const char *line : QuickAddHintLines)
        text += WithTokens(line, tokens) + "\n";
    return text;
}

KV_String Dravik_ControlGridGlyph_FlightProfile::AddItems(int32_t &insertionIndex,
                                                          const KV_String &requestText, bool &) {
    Dravik_Chunk_FlightProfile *profile = EditedChunk();
    if (!profile)
        return KV_String();
    const Dravik_Chunk_FlightProfile::SegmentArray &segments = profile->GetSegments();
    const int32_t n = segments.GetNumElements();
    // Held to the range 0 to n: with three points a request for 5 appends at 3, and one for -1
    // inserts at the front.
    const int32_t index = std::max(0, std::min(insertionIndex, n));
    Segment added;
    // The new point begins as a copy of the one before it, so the typed text has to name only what
    // differs. The map options are not inherited. At the front there is no earlier point, and the
    // new one begins with a segment's default values.
    if (index > 0) {
        added = segments[index - 1];
        added.SetMapOptionsToDefault();
    }
    const KV_String text = KV_Strip(requestText, Strip_Both, ' ');
    if (!text.IsEmpty()) {
        // A message means the text was refused. Returning here leaves the chunk as it was, since
        // the text has been applied to the local copy alone.
        const KV_String message = ParseQuickAddText(text, added, index);
        if (!message.IsEmpty())
            return message;
    }
    // Applied after the parse, so the place clicked on the map wins over the copied distance and
    // over a typed one. The flag is cleared as soon as it is used, so one click gives its distance
    // to one point.
    if (MapPointPending) {
        added.SetDistance(MapPointDistance);
        MapPointPending = false;
    }
    // Built in a separate array because segments still refers to the profile's own points, which
    // SetSegments is about to replace. With two points and index 1 the result is the first point,
    // the added one and then the second.
    Dravik_Chunk_FlightProfile::SegmentArray inserted(n + 1);
    for (int32_t i = 0; i < n + 1; ++i)
        inserted[i] = i < index ? segments[i] : i == index ? added : segments[i - 1];
    profile->SetSegments(inserted);
    return KV_String();
}

KV_String Dravik_ControlGridGlyph_FlightProfile::ParseQuickAddText(const KV_String &text, Segment &segment,
                                                                   int32_t insertionIndex) const {
    using Q = Dravik_UnitsQuantity;
    Dravik_QuickAddParser parser;
    const KV_FieldInfo &distance = PointField(Segment::Field_Distance);
    // The copied point's value is passed as the default, but further down a property is set only
    // if its parameter was present. Properties the user did not type are therefore kept exactly
    // and do not pass through a conversion to user units and back.
    parser.AddOptionalDoubleParameter(QuickAdd_Distance, "D", ToUserUnits(Q::LongDistance, distance.Lowest),
                                      ToUserUnits(Q::LongDistance, distance.Highest),
                                      ToUserUnits(Q::LongDistance, segment.GetDistance()));
    // These are the general limits for a height or altitude. The limit above ground cannot be
    // given here, since it applies only without MSL, and that is not known until the whole text
    // has been parsed.
    parser.AddOptionalDoubleParameter(QuickAdd_Height, "H",
                                      ToUserUnits(Q::ShortDistance, Dravik_GetMinHeightOrAltitude()),
                                      ToUserUnits(Q::ShortDistance, Dravik_GetMaxHeightOrAltitude()),
                                      ToUserUnits(Q::ShortDistance, segment.GetAltitude().GetMagnitude()));
    Dravik_ShowQuickAddParameterAs(parser, QuickAdd_Distance, Q::LongDistance);
    Dravik_ShowQuickAddParameterAsHeight(parser, QuickAdd_Height);
    // The reference is decided below by MSL alone. AGL is accepted so that it can be written out,
    // and leaving out both words means the same.
    parser.AddFlagParameter(QuickAdd_AGL, "AGL");
    parser.AddFlagParameter(QuickAdd_MSL, "MSL");
    // Power has two forms under one keyword: a number followed by a quoted text, as in p90'ap',
    // and a quoted text alone, as in p'aft'. They have separate ids because the second form has to
    // take its level from the matched record.
    parser.AddOptionalDoubleStringParameter(QuickAdd_PowerWithLevel, "P", Dravik_GetMinNoisefilePowerLevel(),
                                            Dravik_GetMaxNoisefilePowerLevel(), 0, KV_String());
    parser.AddOptionalStringParameter(QuickAdd_PowerDescription, "P", KV_String());
    for (const QuickAddConfigurationType &c : QuickAddConfigurations)
        parser.AddFlagParameter(c.Id, c.Keyword);
    parser.AddOptionalStringParameter(QuickAdd_Notes, "N", KV_String());
    for (const QuickAddNumberType &p : QuickAddNumbersAfterNotes) {
        // Angles pass through unchanged here and again when the value is stored, so y5 means 5
        // degrees whatever units the case uses. The flag has to be respected in both places, or a
        // value would be converted in one direction only.
        auto user = [&p](double base) { return p.Converted ? ToUserUnits(p.Quantity, base) : base; };
        const KV_FieldInfo &info = PointField(p.SegmentField);
        parser.AddOptionalDoubleParameter(p.Id, p.Keyword, user(info.Lowest), user(info.Highest),
                                          user((segment.*p.Get)()));
        if (p.Converted)
            Dravik_ShowQuickAddParameterAs(parser, p.Id, p.Quantity);
        else
            parser.SetParameterShownAs(p.Id, Dravik_GetUnitsQuantityInfo(p.Quantity).SignificantDigits,
                                       "\xB0");
    }
    const KV_String message = parser.Parse(text);
    if (!message.IsEmpty())
        return message;

    // The lowest height above ground is the point's declared one; above sea level a height may lie
    // lower, over a site below sea level.
    const double lowestAboveGround =
        ToUserUnits(Q::ShortDistance, PointField(Segment::Field_Altitude).Lowest);
    // Tested only for a height that was typed without MSL. A height that was not typed comes from
    // the copied point and is not judged here.
    if (parser.WasParameterPresent(QuickAdd_Height) && !parser.WasParameterPresent(QuickAdd_MSL) &&
        parser.GetDoubleParameterValue(QuickAdd_Height) < lowestAboveGround)
        return Dravik_AltitudeInputGlyph::BelowGroundRefusal(
            parser.GetDoubleParameterValue(QuickAdd_Height), lowestAboveGround,
            ToUserUnits(Q::ShortDistance, PointField(Segment::Field_Altitude).Highest),
            Dravik_GetCurrentUnitsCategory(Q::ShortDistance).GetDefaultUnitsName());
    // From here on the segment is changed step by step, and a power refused further down returns
    // with some properties already set. AddItems passes a copy of its own and drops it on a
    // message; another caller would have to do the same.
    if (parser.WasParameterPresent(QuickAdd_Distance))
        segment.SetDistance(ToBaseUnits(Q::LongDistance, parser.GetDoubleParameterValue(QuickAdd_Distance)));
    if (parser.WasParameterPresent(QuickAdd_Height))
        segment.SetAltitude(
            Dravik_Altitude(ToBaseUnits(Q::ShortDistance, parser.GetDoubleParameterValue(QuickAdd_Height)),
                            parser.WasParameterPresent(QuickAdd_MSL) ? Dravik_AltitudeReference_MSL
                                                                     : Dravik_AltitudeReference_AGL));
    const Dravik_Chunk_FlightProfileClassType profileClass = GetFlightProfileClass();
    const bool withLevel = parser.WasParameterPresent(QuickAdd_PowerWithLevel);
    // The same typed power means different things by class. For an Orvat fixed-wing aircraft the
    // number is the engine power setting and the text is not used; for a Tessam aircraft the text
    // has to pick a record and the number is passed along as its level.
    if (withLevel && IsOrvatFixedWing(profileClass))
        segment.SetOrvatPowerSetting(parser.GetDoubleParameterValue(QuickAdd_PowerWithLevel));
    if ((withLevel || parser.WasParameterPresent(QuickAdd_PowerDescription)) && IsTessam(profileClass)) {
        const KV_String search = withLevel ? parser.GetStringParameterValue(QuickAdd_PowerWithLevel)
                                           : parser.GetStringParameterValue(QuickAdd_PowerDescription);
        const double level = withLevel ? parser.GetDoubleParameterValue(QuickAdd_PowerWithLevel) : 0;
        const KV_String matchMessage = MatchNoisefilePower(search, withLevel, level, insertionIndex, segment);
        if (!matchMessage.IsEmpty())
            return matchMessage;
    }
    for (const QuickAddConfigurationType &c : QuickAddConfigurations)
        if (parser.WasParameterPresent(c.Id))
            segment.SetOrvatAircraftConfiguration(c.Configuration);
    if (parser.WasParameterPresent(QuickAdd_Notes))
        segment.SetNotes(KV_Strip(parser.GetStringParameterValue(QuickAdd_Notes), Strip_Both, ' '));
    for (const QuickAddNumberType &p : QuickAddNumbersAfterNotes)
        if (parser.WasParameterPresent(p.Id)) {
            const double value = parser.GetDoubleParameterValue(p.Id);
            (segment.*p.Set)(p.Converted ? ToBaseUnits(p.Quantity, value) : value);
        }
    return KV_String();
}

KV_String Dravik_ControlGridGlyph_FlightProfile::MatchNoisefilePower(const KV_String &searchText,
                                                                     bool levelTyped, double level,
                                                                     int32_t insertionIndex,
                                                                     Segment &segment) const {
    const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
    // A point inserted at index 0 becomes the first row. It is matched against static records when
    // the profile at present begins with a static run-up and such records exist, so that the text
    // is looked up among the kind of records the first row's power cell offers.
    bool staticRecords = false;
    if (insertionIndex == 0)
        if (const Dravik_Chunk_FlightProfile *profile = EditedChunk())
            staticRecords = Dravik_FirstSegmentIsStaticRunup(profile) && HasRunupRecords(Aircraft, Engine);
    Dravik_NoisefileRecordIterator records =
        staticRecords ? noisefile.GetMatchingRecords_Static(resolved, Engine,
                                                            Dravik_Noisefile_GetNoiseSuppressorName_None())
                      : noisefile.GetMatchingRecords_Flyover(resolved, Engine);
    std::vector<Dravik_Noisefile_Record> candidates, matches;
    const KV_CaseInsensitiveString search(searchText);
    // Every record goes into candidates, for the list in the refusal, and those whose description
    // begins with the typed text go into matches. Case is ignored, so 'appr' finds "Approach
    // Power". The text has to stand at the start of the description: 'power' would not find that
    // record.
    for (; records.IsValid(); records.Increment()) {
        candidates.push_back(records.Value());
        if (KV_CaseInsensitiveString(records.Value().OperationPowerDescription).BeginsWith(search))
            matches.push_back(records.Value());
    }
    if (matches.empty()) {
        KV_String message = "The text '" + searchText + "' does not match any power setting.";
        if (!candidates.empty())
            message += "  The following power settings are available:";
        message += "\n";
        for (const Dravik_Noisefile_Record &record : candidates)
            message += "\n    '" + record.OperationPowerDescription + "'";
        return message;
    }
    // Several matches are refused and listed instead of the first being taken, since the user
    // could not see which record was meant. After this test exactly one match is left.
    if (matches.size() > 1) {
        KV_String lines;
        for (const Dravik_Noisefile_Record &record : matches)
            lines += "\n    '" + record.OperationPowerDescription + "'";
        return Dravik_Noisefile_SeveralPowerSettingsMatchText(searchText, lines);
    }
    const Dravik_Noisefile_Record &record = matches.front();
    // A level typed with a fixed setting is that setting's power, or the run would take another.
    if (levelTyped)
        if (const std::optional<KV_String> refusal = Dravik_FixedPowerNamedRefusal(
                level, record, Dravik_NoisefileFlavor_Tessam,
                staticRecords ? Dravik_Noisefile_RecordType_Static : Dravik_Noisefile_RecordType_Flyover,
                Aircraft, Aircraft, Engine,
                staticRecords ? Dravik_Noisefile_GetNoiseSuppressorName_None() : KV_String(), PowerUnits))
            return Dravik_FixedPowerRefusalSentence(*refusal);
    double powerLevel = level;
    // The record supplies the level when none was typed or when its setting is fixed; otherwise
    // the typed level is kept. For a record that is not fixed, p90'ap' stores 90 with that
    // record's power code, while p'ap' stores the record's own value. The power units are checked
    // in this branch because the record is asked for its value in those units here.
    if (!levelTyped || record.InterpolationCode == Dravik_Noisefile_InterpolationCode_Fixed) {
        if (!record.IsPowerUnits(PowerUnits))
            return "The currently selected power units (" + PowerUnits +
                   ") are not valid for this aircraft and engine.";
        powerLevel = record.GetPowerSetting(PowerUnits).Value;
    }
    segment.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
        powerLevel, record.OperationPowerCode,
        static_cast<Dravik_NoisefilePowerSettingToken::InterpolationCodeType>(record.InterpolationCode)));
    return KV_String();
}
