/*
 * Builds and runs the edit page of a static profile: table rows bound to the stored profile, a
 * grid with one row per segment, and a help panel. Four dropdowns form a cascade in which the
 * choices above decide what a lower one offers. UpdateDynamicViewState compares their values with
 * those of the last pass, refills the lower lists, recomputes the messages and passes the new
 * choices to the grid and the help. The grid keeps its own copy of the four choices, from which it
 * decides its columns and power inputs. Saving runs the same pass first, then writes the rows and
 * then the segments.
 */
#include "Dravik_View_StaticProfile.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Model.h"
#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_NoisefilePowerSettingTokenInputGlyph.h"
#include "Dravik_Orvat.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_ViewControls.h"
#include "Dravik_ViewHelpDisplayGlyph.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Assert.h"
#include "KV_ToString.h"

#include <optional>

namespace {
constexpr const char *SourceFile = "editor/ui/pages/Dravik_View_StaticProfile";

// Ties the chunk type id of static profiles to the page that edits them, so that a view can be
// made from a view id without the caller naming the page's class.
class Dravik_ViewType_StaticProfile : public Dravik_ViewType {
public:
    Dravik_ViewType_StaticProfile() : Dravik_ViewType(Dravik_GetStaticProfileChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_StaticProfile(viewId);
    }
};

// Nothing else here uses this object by name: its work is done when it is constructed at start-up
// and hands the chunk type id to the base class.
const Dravik_ViewType_StaticProfile ViewType_StaticProfile;

using Dropdown = Dravik_View_StaticProfile::Dropdown;

// The static aircraft are offered for the site's models that have static aircraft.
constexpr uint32_t StaticAircraftModels = Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Orvat;

// Gives an empty set when there is no current case or the case has no site. The aircraft list is
// then asked for with no model at all, and UpdateMessages reports a recognised aircraft as
// unsupported.
Dravik_NoiseModelIdSet SiteNoiseModels() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    Dravik_Chunk_Site *site = current ? Dravik_GetSite(*current) : nullptr;
    return site ? site->GetNoiseModels() : Dravik_NoiseModelIdSet();
}

// False without a case or a site, so the evening column is then hidden only if the profile class
// lacks the field.
bool SiteCountsTwoDailyPeriods() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    Dravik_Chunk_Site *site = current ? Dravik_GetSite(*current) : nullptr;
    return site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_2;
}

// A value with units of the input type without a units label: the header names the unit.
template <class Input>
KVF_CustomRow<KVPUxKVF_ValueWithUnitsInputGlyph> SegmentInput(double minimum, double maximum) {
    // The limits are captured by value because the row keeps this function and calls it for its
    // controls after SegmentInput has returned.
    return KVF_CustomRow<KVPUxKVF_ValueWithUnitsInputGlyph>([minimum, maximum] {
        return new Input(minimum, maximum, KVPUxKVF_ValueWithUnitsInputGlyph::Style_NoUnitsLabel);
    });
}

// Shared by the day, evening and night columns, so that the three counts keep the same limits and
// number format.
KVF_ShownBySetValue<KVF_FloatRow> OperationsCell() {
    return KVF_ShownBySetValue<KVF_FloatRow>(0, 7, Dravik_GetMinNumOperations(), Dravik_GetMaxNumOperations(),
                                             KVF_FloatInput_NoExponent);
}
} // namespace

// ---- the segment grid ----

Dravik_ControlGridGlyph_StaticProfile::Dravik_ControlGridGlyph_StaticProfile(
    Dravik_View *view, const KV_UID &profileId, const KV_String &aircraft, const KV_String &engine,
    const KV_String &noiseSuppressor, const KV_String &powerUnits)
    : Dravik_ColumnGridGlyph(view, "Segment", 0, "&Segments"), ProfileId(profileId), Aircraft(aircraft),
      Engine(engine), NoiseSuppressor(noiseSuppressor), PowerUnits(powerUnits) {
    using Segment = Dravik_StaticProfileSegment;
    using Angle = Dravik_ValueWithUnitsInputGlyph_Angle;
    // The headings the case check names the columns' fields by.
    const auto heading = [](Segment::FieldType field) { return Dravik_StaticProfileSegmentHeading(field); };
    using Time = Dravik_ValueWithUnitsInputGlyph_ElapsedTime;
    // Which columns show follows the choices on the page and the site's daily periods.
    const auto shown = [this](FieldType field) {
        // Despite the name shown, the function returned here answers true when the column is to be
        // hidden, as HideWhen expects. It captures the grid and not the present choices, so each
        // call judges by the aircraft the grid holds at that moment.
        return [this, field] { return IsFieldHiddenByChoices(field); };
    };
    // The column is kept in Power so that UpdatePowerColumnParameters can reach the power input of
    // each row. The "-" under the heading holds the place of the power units until that method
    // writes the real ones.
    Power = &Columns
                 .Add(heading(Segment::Field_PowerSetting) + "\n-",
                      KVF_CustomRow<Dravik_NoisefilePowerSettingTokenInputGlyph>([this] {
                          // Aircraft, Engine, NoiseSuppressor and PowerUnits are read from the
                          // grid when a cell is made, so a row made after a change on the page
                          // starts with the current choices and not with those the grid was
                          // constructed with.
                          auto *power = new Dravik_NoisefilePowerSettingTokenInputGlyph(
                              Dravik_NoisefileFlavor_Tessam, Dravik_Noisefile_RecordType_Static, Aircraft,
                              Engine, NoiseSuppressor, PowerUnits);
                          power->Initialize();
                          return power;
                      }),
                      &Segment::GetNoisefilePowerSetting, &Segment::SetNoisefilePowerSetting)
                 .HideWhen(shown(Field_PowerSetting));
    // The second line of this heading is not set here: UpdatePowerColumnParameters adds it from
    // the aircraft's Orvat data.
    Columns
        .Add(heading(Segment::Field_OrvatPowerSetting),
             KVF_ShownBySetValue<KVF_FloatRow>(1, 4, Dravik_GetMinOrvatPowerLevel(),
                                               Dravik_GetMaxOrvatPowerLevel()),
             &Segment::GetOrvatPowerSetting, &Segment::SetOrvatPowerSetting)
        .HideWhen(shown(Field_OrvatPowerSetting));
    Columns
        .Add(heading(Segment::Field_OrvatAircraftConfiguration), Dravik_ConfigurationCell<Segment>(),
             &Segment::GetOrvatAircraftConfiguration, &Segment::SetOrvatAircraftConfiguration)
        .HideWhen(shown(Field_OrvatAircraftConfiguration));
    // The input shows no units label, so the Unit call is what tells the user which unit the
    // speeds are in. The duration column does the same.
    Columns
        .Add(heading(Segment::Field_Speed),
             SegmentInput<Dravik_ValueWithUnitsInputGlyph_Airspeed>(Dravik_GetMinAirspeed(),
                                                                    Dravik_GetMaxAirspeed()),
             &Segment::GetSpeed, &Segment::SetSpeed)
        .Unit(Dravik_UnitNameOf(Dravik_UnitsQuantity::Airspeed))
        .HideWhen(shown(Field_Speed));
    Columns
        .Add(heading(Segment::Field_NacelleAngle),
             SegmentInput<Angle>(Dravik_GetMinNacelleAngle(), Dravik_GetMaxNacelleAngle()),
             &Segment::GetNacelleAngle, &Segment::SetNacelleAngle)
        .HideWhen(shown(Field_NacelleAngle));
    Columns
        .Add(heading(Segment::Field_ThrustVectorAngle),
             SegmentInput<Angle>(Dravik_GetMinThrustVectorAngle(), Dravik_GetMaxThrustVectorAngle()),
             &Segment::GetThrustVectorAngle, &Segment::SetThrustVectorAngle)
        .HideWhen(shown(Field_ThrustVectorAngle));
    Columns
        .Add(heading(Segment::Field_NumOperations_Day), OperationsCell(), &Segment::GetNumOperations_Day,
             &Segment::SetNumOperations_Day)
        .HideWhen(shown(Field_NumOperations_Day));
    // The one column with two reasons to be hidden: the profile class may lack the field, or the
    // site may count two daily periods.
    Columns
        .Add(heading(Segment::Field_NumOperations_Evening), OperationsCell(),
             &Segment::GetNumOperations_Evening, &Segment::SetNumOperations_Evening)
        .HideWhen(shown(Field_NumOperations_Evening));
    Columns
        .Add(heading(Segment::Field_NumOperations_Night), OperationsCell(), &Segment::GetNumOperations_Night,
             &Segment::SetNumOperations_Night)
        .HideWhen(shown(Field_NumOperations_Night));
    Columns
        .Add(heading(Segment::Field_Duration),
             SegmentInput<Time>(Dravik_GetMinRunupTime(), Dravik_GetMaxRunupTime()), &Segment::GetDuration,
             &Segment::SetDuration)
        .Unit(Dravik_UnitNameOf(Dravik_UnitsQuantity::ElapsedTime))
        .HideWhen(shown(Field_Duration));
    Columns
        .Add(heading(Segment::Field_NumEngines),
             KVF_ShownBySetValue<KVF_IntegerRow>(1, Dravik_GetMinNumEngines(), Dravik_GetMaxNumEngines(), 2),
             &Segment::GetNumEngines, &Segment::SetNumEngines)
        .HideWhen(shown(Field_NumEngines));
    // Read and written through functions instead of the plain getter and setter, so that spaces at
    // both ends are dropped on the way in: "  warm up " is stored as "warm up", with the inner
    // space kept.
    Columns
        .Add(heading(Segment::Field_Notes), KVF_TextRow(),
             KVF_RowField<Segment, KV_String>{
                 [](const Segment &s) { return s.GetNotes(); },
                 [](Segment &s, const KV_String &notes) { s.SetNotes(KV_Strip(notes, Strip_Both, ' ')); }})
        .HideWhen(shown(Field_Notes));
    // A column's position is its field number, as SetFieldHeaderText is called with a FieldType,
    // so the Add calls above must stay in the order of that enum. The assertion compares only the
    // count: a new field needs an enum value, a higher NumFields and an Add call at the matching
    // place.
    KV_AssertText(Columns.GetNumColumns() == NumFields, "Columns.GetNumColumns() == NumFields", SourceFile);
}

Dravik_ControlGridGlyph_StaticProfile::~Dravik_ControlGridGlyph_StaticProfile() = default;

Dravik_Chunk_StaticProfile *Dravik_ControlGridGlyph_StaticProfile::EditedChunk() const {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? Dravik_GetStaticProfile(ProfileId, *current) : nullptr;
}

void Dravik_ControlGridGlyph_StaticProfile::CreateAndLoadControls() {
    // Without a profile there are no segments to show, so neither rows nor headings are made.
    if (!EditedChunk())
        return;
    Dravik_ColumnGridGlyph::CreateAndLoadControls();
    // Must follow the creation of the rows, since it visits the power input of each one.
    UpdatePowerColumnParameters();
}

Dravik_Chunk_StaticProfileClassType Dravik_ControlGridGlyph_StaticProfile::GetStaticProfileClass() const {
    // Judged by the aircraft chosen on the page, which may not be stored yet, so the columns
    // change as soon as the grid is told of the new choice.
    return GetDravik_Chunk_StaticProfileClass(Aircraft);
}

bool Dravik_ControlGridGlyph_StaticProfile::IsFieldHiddenByChoices(FieldType field) const {
    // The mask has one bit per field, at the position given by FieldType. Field_Duration is 9, so
    // its bit is 0x200, and the column is hidden when the mask lacks it. The enum must therefore
    // keep the numbering of the segment's field bits.
    const uint32_t bits = Dravik_StaticProfileSegment::GetFields(GetStaticProfileClass());
    return (bits & (1u << field)) == 0 ||
           (field == Field_NumOperations_Evening && SiteCountsTwoDailyPeriods());
}

void Dravik_ControlGridGlyph_StaticProfile::NoteNewParameters(const KV_String &aircraft,
                                                              const KV_String &engine,
                                                              const KV_String &noiseSuppressor,
                                                              const KV_String &powerUnits) {
    // The page can report choices the grid already has, for instance on its first pass, when they
    // equal those given to the constructor. Returning here spares the rows a needless update.
    if (aircraft == Aircraft && engine == Engine && noiseSuppressor == NoiseSuppressor &&
        powerUnits == PowerUnits)
        return;
    // All four are stored before the two calls below, which take no arguments and read these
    // members: the first to decide which columns show, the second for the headings and the power
    // inputs.
    Aircraft = aircraft;
    Engine = engine;
    NoiseSuppressor = noiseSuppressor;
    PowerUnits = powerUnits;
    ApplyColumnRules();
    UpdatePowerColumnParameters();
}

void Dravik_ControlGridGlyph_StaticProfile::UpdatePowerColumnParameters() {
    SetFieldHeaderText(Field_PowerSetting,
                       Dravik_StaticProfileSegmentHeading(Dravik_StaticProfileSegment::Field_PowerSetting) +
                           "\n" + PowerUnits);
    // The Orvat lookups take the name behind a substitution, whereas the power inputs below are
    // given the aircraft as chosen.
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
    // The test keeps Dravik_Orvat_GetAircraftInfo from being asked about an aircraft that is not
    // Orvat's. For such an aircraft the heading stays as it was.
    if (Dravik_IsOrvatAircraft_Static(resolved))
        SetFieldHeaderText(
            Field_OrvatPowerSetting,
            Dravik_StaticProfileSegmentHeading(Dravik_StaticProfileSegment::Field_OrvatPowerSetting) + "\n" +
                Dravik_Orvat_GetAircraftInfo(resolved).ExtraText);
    // Cell may give null for a row, so each result is tested before it is told the choices.
    for (int32_t i = 0; i < GetNumItemsInControlGrid(); ++i)
        if (Dravik_NoisefilePowerSettingTokenInputGlyph *power = Cell(*Power, i))
            power->NoteNewParameters(Dravik_Noisefile_RecordType_Static, Aircraft, Engine, NoiseSuppressor,
                                     PowerUnits);
}

// ---- the page ----

Dravik_View_StaticProfile::Dravik_View_StaticProfile(const Dravik_ViewId &viewId) : Dravik_RowsView(viewId) {
    using Profile = Dravik_Chunk_StaticProfile;
    Dravik_AddIdentityRows(Rows, *Dravik_GetStaticProfileChunkType(), true);
    Rows.Add("&Pad", KVF_CustomRow<Dravik_ChunkInstanceSelectionGlyph>([] {
                 return new Dravik_ChunkInstanceSelectionGlyph(Dravik_GetStaticPadChunkTypeId(), KV_UID(), 0);
             }),
             &Profile::GetStaticPad, &Profile::SetStaticPad);
    Rows.Add("Hea&ding",
             Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_Heading>(Dravik_GetMinHeading(),
                                                                      Dravik_GetMaxHeading()),
             &Profile::GetHeading, &Profile::SetHeading);
    AddGroupRows();
    // The lists below the aircraft offer what the database holds for the stored choices above them.
    const auto resolved = [this] {
        // Looked up at each call and not captured once, so the list follows the profile as it is
        // then. Without a profile an empty name is resolved.
        const Profile *profile = GetEditedChunkAs<Profile>();
        return Dravik_Aircraft_ResolveSubstitutions(profile ? profile->GetAircraft() : KV_String());
    };
    // Takes the getter as a member pointer, so one function serves both the engine and the
    // suppressor. It returns a copy, which lets it answer with an empty string when there is no
    // profile.
    const auto stored = [this](const KV_String &(Profile::*get)() const) {
        const Profile *profile = GetEditedChunkAs<Profile>();
        return profile ? (profile->*get)() : KV_String();
    };
    // Passes no place for a row index, because this row stays visible for every aircraft; the
    // three rows below can be hidden and must be found again.
    AddChoiceRow(
        "&Aircraft",
        [] {
            // Keeps only the site's models that have static aircraft: a site with Tessam and some
            // third model asks for Tessam's aircraft alone.
            const Dravik_NoiseModelIdSet models =
                SiteNoiseModels() & Dravik_NoiseModelIdSet(StaticAircraftModels);
            return Dravik_GetAircraftNames_Static(models, Dravik_Aircraft_Substitutions_Include);
        },
        &Profile::GetAircraft, &Profile::SetAircraft, Control_Aircraft, Label_AircraftMessage, nullptr);
    AddChoiceRow(
        "Eng&ine", [resolved] { return Dravik_GetAvailableEngines_Static(resolved()); }, &Profile::GetEngine,
        &Profile::SetEngine, Control_Engine, Label_EngineMessage, &RowIndex_Engine);
    AddChoiceRow(
        "Supp&ressor",
        [resolved, stored] {
            return Dravik_GetAvailableNoiseSuppressors_Static(resolved(), stored(&Profile::GetEngine));
        },
        &Profile::GetNoiseSuppressor, &Profile::SetNoiseSuppressor, Control_NoiseSuppressor,
        Label_NoiseSuppressorMessage, &RowIndex_NoiseSuppressor);
    // The last list of the cascade depends on the aircraft, engine and suppressor together. These
    // functions read the stored profile; the later refills in UpdateDynamicViewState use the
    // values in the controls instead.
    AddChoiceRow(
        "Power &Units",
        [resolved, stored] {
            return Dravik_GetAvailablePowerUnits_Static(resolved(), stored(&Profile::GetEngine),
                                                        stored(&Profile::GetNoiseSuppressor));
        },
        &Profile::GetPowerUnits, &Profile::SetPowerUnits, Control_PowerUnits, Label_PowerUnitsMessage,
        &RowIndex_PowerUnits);
}

Dravik_View_StaticProfile::~Dravik_View_StaticProfile() = default;

void Dravik_View_StaticProfile::AddChoiceRow(const KV_String &label,
                                             std::function<KV_ReadOnlyIterator<KV_String>()> names,
                                             const KV_String &(Dravik_Chunk_StaticProfile::*get)() const,
                                             void (Dravik_Chunk_StaticProfile::*set)(const KV_String &),
                                             Dropdown *&control, KVF_StoredAttributeLabelGlyph *&message,
                                             int32_t *rowIndex) {
    auto &row = Rows.Add(label, Dravik_NameChoiceRow(std::move(names)), get, set).Within();
    // This function outlives the call to AddChoiceRow, so the label and the rowIndex pointer are
    // copied. The row, control and message are held by reference and must live as long as the
    // function: control and message are members of this view.
    Rows.Place([this, &row, label, &control, &message, rowIndex](Dravik_TableRowLayout &layout) {
        Dravik_TableCreator &creator = layout.AccessCreator();
        // Kept so that UpdateDynamicViewState can hide rows and ask for a new size.
        LayoutTable = creator.GetCurrentLayoutTable();
        // Taken before the row is added, while the creator's current index is still the one this
        // row will get.
        if (rowIndex)
            *rowIndex = creator.GetCurrentRowIndex();
        // Until this runs the control member is null, which is how UpdateDynamicViewState and
        // SaveControls know that the page has no controls yet.
        control = row.Get();
        message = Dravik_CreateMessageLabel();
        Dravik_AddSpacedControlsRow(creator, label, {control, message});
    });
}

void Dravik_View_StaticProfile::AddAndLoadControls(KVF_ColumnGlyph *column) {
    const Dravik_Chunk_StaticProfile *profile = GetEditedChunkAs<Dravik_Chunk_StaticProfile>();
    if (!profile)
        return;
    // The base class places the table rows first, so the grid and the help come below them.
    Dravik_RowsView::AddAndLoadControls(column);
    // With no margin between the parts, the gaps around the grid come from the two glue glyphs
    // alone.
    column->SetInterglyphMargin(0);
    const int32_t space = KVF_GetSizeMetric(KVF_SizeMetric_Space16).y;
    column->AddToBottom(new KVF_VerticalGlueGlyph(space));
    // The grid starts from the stored choices, the same ones the lists are loaded with, so its
    // columns are right before the first idle pass.
    Control_Segments = new Dravik_ControlGridGlyph_StaticProfile(
        this, profile->GetInstanceId(), profile->GetAircraft(), profile->GetEngine(),
        profile->GetNoiseSuppressor(), profile->GetPowerUnits());
    Control_Segments->ActivateMulticellClipboardSupport(profile->GetInstanceId(), KV_String());
    Control_Segments->Initialize();
    column->AddToBottom(new Dravik_SelectedControl_Envelope(Control_Segments, "Segments"));
    column->AddToBottom(new KVF_VerticalGlueGlyph(space));
    // Starts without aircraft text: UpdateDynamicViewState fills it on the first pass that finds a
    // new choice.
    Control_Help = new Dravik_ViewHelpDisplayGlyph(Dravik_NoisefileFlavor_Tessam);
    column->AddToBottom(Control_Help);
}

// The first step of the profile whose power, given fixed, is no fixed setting of the noise data,
// which the run would replace by one: named with the settings the data holds.
KV_String Dravik_View_StaticProfile::FixedPowerMessage(const KV_String &aircraft, const KV_String &resolved,
                                                       const KV_String &engine, const KV_String &suppressor,
                                                       const KV_String &units) const {
    const Dravik_Chunk_StaticProfile *profile = GetEditedChunkAs<Dravik_Chunk_StaticProfile>();
    if (!profile)
        return KV_String();
    // These are the segments stored in the profile, not the text in the grid's cells, so an edit
    // counts once the grid has written it back.
    const KV_Array<Dravik_StaticProfileSegment> &segments = profile->GetSegments();
    for (int32_t i = 0; i < segments.GetLength(); ++i) {
        const Dravik_NoisefilePowerSettingToken &power = segments[i].GetNoisefilePowerSetting();
        // Stops at the first refusal, so later steps are not mentioned until this one is settled.
        // Steps are counted from 1 for the user: a refusal at segments[2] reads "In step 3, ...".
        if (const std::optional<KV_String> refusal = Dravik_FixedPowerRefusal(
                power, Dravik_NoisefileFlavor_Tessam, Dravik_Noisefile_RecordType_Static, resolved, aircraft,
                engine, suppressor, units))
            return "In step " + KV_ToString(i + 1) + ", " + *refusal;
    }
    return KV_String();
}

void Dravik_View_StaticProfile::UpdateMessages(const KV_String &aircraft, const KV_String &resolved) {
    // Each entry starts empty, and an empty entry clears its label below. The order is aircraft,
    // engine, suppressor, power units, the same as in the labels array.
    KV_String messages[4];
    const KV_String engine = Control_Engine->GetValue();
    const KV_String suppressor = Control_NoiseSuppressor->GetValue();
    const KV_String units = Control_PowerUnits->GetValue();
    const bool tessam = Dravik_IsTessamAircraft_Static(resolved);
    const bool orvat = Dravik_IsOrvatAircraft_Static(resolved);
    // An aircraft in neither library gets only this message, since its engine, suppressor and
    // units cannot be checked against anything.
    if (!tessam && !orvat) {
        messages[0] = aircraft + " is not in the library of recognized static aircraft";
    } else {
        const Dravik_NoiseModelIdSet models = SiteNoiseModels();
        // Each model whose library holds the aircraft must be among the site's models.
        if ((tessam && !models.Contains(Dravik_NoiseModelId_Tessam)) ||
            (orvat && !models.Contains(Dravik_NoiseModelId_Orvat)))
            messages[0] = "Aircraft " + aircraft + " is not supported by the selected noise model(s)";
        // Checked from the top down, stopping at the first failure, as each lookup needs the
        // choices above it to be valid. With an unknown engine only the engine is reported, even
        // if the suppressor is unknown too.
        if (!Dravik_IsEngine_Static(resolved, engine))
            messages[1] = engine + " is not in the library of recognized engines for aircraft " + aircraft;
        else if (!Dravik_IsNoiseSuppressor_Static(resolved, engine, suppressor))
            messages[2] = suppressor +
                          " is not in the library of recognized noise suppressors for aircraft " + aircraft +
                          " and engine " + engine;
        else if (!Dravik_IsPowerUnits_Static(resolved, engine, suppressor, units))
            messages[3] = units + " is not in the library of recognized power units for aircraft " +
                          aircraft + ", engine " + engine + ", and noise suppressor " + suppressor;
    }
    // Remembered apart from the label, because the same label can also show the fixed-power
    // message and its text alone would not tell which of the two it is.
    UnitsLibraryMessage = messages[3];
    KVF_StoredAttributeLabelGlyph *labels[4] = {Label_AircraftMessage, Label_EngineMessage,
                                                Label_NoiseSuppressorMessage, Label_PowerUnitsMessage};
    for (int32_t i = 0; i < 4; ++i)
        if (labels[i]->GetLabelText() != messages[i]) {
            // Text is set only when it differs, so an unchanged message causes no new layout.
            labels[i]->SetLabelText(messages[i]);
            labels[i]->InvalidateToResizeAnchor();
        }
}

void Dravik_View_StaticProfile::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    // The pass can come before the controls are made or when there is no chunk to edit; the code
    // below uses the controls without further tests.
    if (!Control_Aircraft || !GetEditedChunk())
        return;
    // What a change asks for, each bit including those below it in the cascade.
    enum : uint32_t {
        AircraftChanged = 0x01,
        RefillSuppressors = 0x02,
        RefillPowerUnits = 0x04,
        TellGridAndHelp = 0x08,
        RecomputeMessages = 0x10,
    };
    // Gathers what this pass has to do. A new aircraft gives 0x1F, a new engine alone 0x1E, a new
    // suppressor alone 0x1C and new power units alone 0x18; with no change it stays 0.
    uint32_t bits = 0;
    const KV_String aircraft = Control_Aircraft->GetValue();
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    if (aircraft != LastAircraft) {
        LastAircraft = aircraft;
        bits = AircraftChanged | RefillSuppressors | RefillPowerUnits | TellGridAndHelp | RecomputeMessages;
        if (!FirstUpdate)
            Dravik_RefillNameDropdown(Control_Engine, Dravik_GetAvailableEngines_Static(resolved));
    }
    // Read after the engine list was refilled, so that if the refill altered the choice, the new
    // engine is noticed in this same pass. The suppressor and the power units are read after their
    // own refills for the same reason.
    const KV_String engine = Control_Engine->GetValue();
    if (engine != LastEngine) {
        LastEngine = engine;
        bits |= RefillSuppressors | RefillPowerUnits | TellGridAndHelp | RecomputeMessages;
    }
    // Refills when either the aircraft or the engine is new: an engine of the same name under
    // another aircraft may offer other suppressors.
    if ((bits & RefillSuppressors) && !FirstUpdate)
        Dravik_RefillNameDropdown(Control_NoiseSuppressor,
                                  Dravik_GetAvailableNoiseSuppressors_Static(resolved, engine));
    const KV_String suppressor = Control_NoiseSuppressor->GetValue();
    if (suppressor != LastNoiseSuppressor) {
        LastNoiseSuppressor = suppressor;
        bits |= RefillPowerUnits | TellGridAndHelp | RecomputeMessages;
    }
    if ((bits & RefillPowerUnits) && !FirstUpdate)
        Dravik_RefillNameDropdown(Control_PowerUnits,
                                  Dravik_GetAvailablePowerUnits_Static(resolved, engine, suppressor));
    const KV_String units = Control_PowerUnits->GetValue();
    if (units != LastPowerUnits) {
        LastPowerUnits = units;
        bits |= TellGridAndHelp | RecomputeMessages;
    }
    if (bits & RecomputeMessages)
        UpdateMessages(aircraft, resolved);
    // Below the power units, where they are the library's, the first step whose fixed power the run
    // would replace: it follows the segments, which the grid edits, and is set only when it changes.
    if (UnitsLibraryMessage.IsEmpty() && Dravik_IsTessamAircraft_Static(resolved) &&
        Dravik_IsPowerUnits_Static(resolved, engine, suppressor, units)) {
        // Worked out on every pass that gets here, not only when a choice is new, because an
        // edited segment sets none of the bits. An empty result clears a message whose step has
        // since been put right.
        const KV_String fixed = FixedPowerMessage(aircraft, resolved, engine, suppressor, units);
        if (Label_PowerUnitsMessage->GetLabelText() != fixed) {
            Label_PowerUnitsMessage->SetLabelText(fixed);
            Label_PowerUnitsMessage->InvalidateToResizeAnchor();
        }
    }
    // Comes after all four values are final, so the grid and the help are told once per pass, with
    // a matching set of choices.
    if (bits & TellGridAndHelp) {
        Control_Segments->NoteNewParameters(aircraft, engine, suppressor, units);
        Control_Help->BeginUpdate();
        Control_Help->AddAngleSignConventions(aircraft, true);
        Control_Help->AddAvailablePowerSettings(Dravik_Noisefile_RecordType_Static, aircraft, engine,
                                                suppressor, units);
        Control_Help->EndUpdate();
    }
    // Decided by the resolved name, so a substitution for a Tessam aircraft keeps its engine,
    // suppressor and units rows.
    const bool hidden = !Dravik_IsTessamAircraft_Static(resolved);
    for (int32_t row : {RowIndex_Engine, RowIndex_NoiseSuppressor, RowIndex_PowerUnits})
        if (LayoutTable->GetIsRowHidden(row) != hidden)
            LayoutTable->SetRowHidden(row, hidden, true);
    // A new choice can change the messages or the visible rows, and with them the space the table
    // needs.
    if (bits)
        LayoutTable->RequestResize();
    // Cleared last, since each refill above tests it.
    FirstUpdate = false;
}

void Dravik_View_StaticProfile::SaveControls() {
    // A choice made since the last idle pass has not yet reached the lower lists or the grid.
    // Running the pass here brings them into line before anything is written.
    UpdateDynamicViewState();
    if (!GetEditedChunkAs<Dravik_Chunk_StaticProfile>() || !Control_Aircraft)
        return;
    Dravik_RowsView::SaveControls();
    // The base class saves only the table rows; the grid's segments need this call of their own.
    Control_Segments->Save();
}
