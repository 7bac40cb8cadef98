#include "Dravik_View_StaticProfile.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Model.h"
#include "Dravik_NoisefilePowerSettingTokenInputGlyph.h"
#include "Dravik_Orvat.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_ViewHelpDisplayGlyph.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVR_Color.h"
#include "KV_Assert.h"

namespace {
constexpr const char *SourceFile = "editor/ui/pages/Dravik_View_StaticProfile";

class Dravik_ViewType_StaticProfile : public Dravik_ViewType {
public:
    Dravik_ViewType_StaticProfile() : Dravik_ViewType(Dravik_GetStaticProfileChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_StaticProfile(viewId);
    }
};

const Dravik_ViewType_StaticProfile ViewType_StaticProfile;

using Dropdown = Dravik_View_StaticProfile::Dropdown;

// The static aircraft are offered for the site's models that have static aircraft.
constexpr uint32_t StaticAircraftModels = Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Orvat;

Dravik_NoiseModelIdSet SiteNoiseModels() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    Dravik_Chunk_Site *site = current ? Dravik_GetSite(*current) : nullptr;
    return site ? site->GetNoiseModels() : Dravik_NoiseModelIdSet();
}

bool SiteCountsTwoDailyPeriods() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    Dravik_Chunk_Site *site = current ? Dravik_GetSite(*current) : nullptr;
    return site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_2;
}

// The list's elements replaced; the value chosen before stays when the new elements hold it.
void Refill(Dropdown *dropdown, KV_ReadOnlyIterator<KV_String> elements) {
    const KV_String before = dropdown->GetValue();
    dropdown->SetElements(elements);
    if (dropdown->IsMember(before))
        dropdown->SetValue(before);
    dropdown->InvalidateToResizeAnchor();
}

KVF_StoredAttributeLabelGlyph *MakeMessageLabel() {
    auto *label = new KVF_StoredAttributeLabelGlyph(KV_String());
    label->SetLabelTextColor(KVF_Color(KVR_Maroon));
    return label;
}

// The Orvat configurations in the order the grid's dropdown lists them.
KV_Array<Dravik_Orvat_AircraftConfigurationType> ConfigurationList() {
    KV_Array<Dravik_Orvat_AircraftConfigurationType> list;
    list.SetElements(Dravik_Orvat_GetAircraftConfigurations());
    return list;
}

template <class T> T *Cell(const Dravik_ControlGridGlyph &grid, int32_t item, int32_t field) {
    return dynamic_cast<T *>(grid.GetFieldGlyph(item, field));
}
} // namespace

void Dravik_CopyStaticProfileSegmentField(const Dravik_StaticProfileSegment &from,
                                          Dravik_StaticProfileSegment &to,
                                          Dravik_ControlGridGlyph_StaticProfile::FieldType field) {
    using G = Dravik_ControlGridGlyph_StaticProfile;
    switch (field) {
    case G::Field_PowerSetting:
        to.SetNoisefilePowerSetting(from.GetNoisefilePowerSetting());
        break;
    case G::Field_OrvatPowerSetting:
        to.SetOrvatPowerSetting(from.GetOrvatPowerSetting());
        break;
    case G::Field_OrvatAircraftConfiguration:
        to.SetOrvatAircraftConfiguration(from.GetOrvatAircraftConfiguration());
        break;
    case G::Field_Speed:
        to.SetSpeed(from.GetSpeed());
        break;
    case G::Field_NacelleAngle:
        to.SetNacelleAngle(from.GetNacelleAngle());
        break;
    case G::Field_ThrustVectorAngle:
        to.SetThrustVectorAngle(from.GetThrustVectorAngle());
        break;
    case G::Field_NumOperations_Day:
        to.SetNumOperations_Day(from.GetNumOperations_Day());
        break;
    case G::Field_NumOperations_Evening:
        to.SetNumOperations_Evening(from.GetNumOperations_Evening());
        break;
    case G::Field_NumOperations_Night:
        to.SetNumOperations_Night(from.GetNumOperations_Night());
        break;
    case G::Field_Duration:
        to.SetDuration(from.GetDuration());
        break;
    case G::Field_NumEngines:
        to.SetNumEngines(from.GetNumEngines());
        break;
    case G::Field_Notes:
        to.SetNotes(from.GetNotes());
        break;
    case G::NumFields:
        break;
    }
}

// ---- the segment grid ----

Dravik_ControlGridGlyph_StaticProfile::Dravik_ControlGridGlyph_StaticProfile(
    Dravik_View *view, const KV_UID &profileId, const KV_String &aircraft, const KV_String &engine,
    const KV_String &noiseSuppressor, const KV_String &powerUnits)
    : Dravik_ControlGridGlyph(view, "Segment", 0, "&Segments"), ProfileId(profileId), Aircraft(aircraft),
      Engine(engine), NoiseSuppressor(noiseSuppressor), PowerUnits(powerUnits) {}

Dravik_ControlGridGlyph_StaticProfile::~Dravik_ControlGridGlyph_StaticProfile() = default;

Dravik_Chunk_StaticProfile *Dravik_ControlGridGlyph_StaticProfile::Profile() const {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? Dravik_GetStaticProfile(ProfileId, *current) : nullptr;
}

void Dravik_ControlGridGlyph_StaticProfile::SetFieldHeaders() {
    const KV_String speed =
        Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity::Airspeed).GetDefaultUnitsName();
    const KV_String time =
        Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity::ElapsedTime).GetDefaultUnitsName();
    SetFieldHeaderText(Field_PowerSetting, "Power\n-");
    SetFieldHeaderText(Field_OrvatPowerSetting, "Power");
    SetFieldHeaderText(Field_OrvatAircraftConfiguration, "Aircraft\nConfiguration");
    SetFieldHeaderText(Field_Speed, "Speed\n" + speed);
    SetFieldHeaderText(Field_NacelleAngle, "Nacelle\nTilt Angle");
    SetFieldHeaderText(Field_ThrustVectorAngle, "Thrust\nVector\nAngle");
    SetFieldHeaderText(Field_NumOperations_Day, "Day\nOps");
    SetFieldHeaderText(Field_NumOperations_Evening, "Evening\nOps");
    SetFieldHeaderText(Field_NumOperations_Night, "Night\nOps");
    SetFieldHeaderText(Field_Duration, "Duration\n" + time);
    SetFieldHeaderText(Field_NumEngines, "Num\nEngines");
    SetFieldHeaderText(Field_Notes, "Notes");
}

int32_t Dravik_ControlGridGlyph_StaticProfile::GetNumItemsInChunk() const {
    const Dravik_Chunk_StaticProfile *profile = Profile();
    return profile ? profile->GetSegments().GetLength() : 0;
}

void Dravik_ControlGridGlyph_StaticProfile::CreateAndLoadControls() {
    const Dravik_Chunk_StaticProfile *profile = Profile();
    if (!profile)
        return;
    const KV_Array<Dravik_Orvat_AircraftConfigurationType> configurations = ConfigurationList();
    const KV_Array<Dravik_StaticProfileSegment> &segments = profile->GetSegments();
    constexpr uint32_t NoUnitsLabel = KVPUxKVF_ValueWithUnitsInputGlyph::Style_NoUnitsLabel;
    for (int32_t i = 0; i < segments.GetLength(); ++i) {
        const Dravik_StaticProfileSegment &segment = segments[i];
        auto *power = new Dravik_NoisefilePowerSettingTokenInputGlyph(
            Dravik_NoisefileFlavor_Tessam, Dravik_Noisefile_RecordType_Static, Aircraft, Engine,
            NoiseSuppressor, PowerUnits);
        power->Initialize();
        power->SetValue(segment.GetNoisefilePowerSetting());
        SetFieldGlyph(i, Field_PowerSetting, power);

        auto *orvatPower =
            new KVF_FloatInputGlyph(1, 4, Dravik_GetMinOrvatPowerLevel(), Dravik_GetMaxOrvatPowerLevel(), 0);
        orvatPower->SetValue(segment.GetOrvatPowerSetting());
        SetFieldGlyph(i, Field_OrvatPowerSetting, orvatPower);

        auto *configuration = new Dropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
        for (int32_t c = 0; c < configurations.GetLength(); ++c)
            configuration->AddElement(Dravik_Orvat_AircraftConfigurationTypeToName(configurations[c]));
        const KV_String stored =
            Dravik_Orvat_AircraftConfigurationTypeToName(segment.GetOrvatAircraftConfiguration());
        if (configuration->IsMember(stored))
            configuration->SetValue(stored);
        SetFieldGlyph(i, Field_OrvatAircraftConfiguration, configuration);

        auto *speed = new Dravik_ValueWithUnitsInputGlyph_Airspeed(Dravik_GetMinAirspeed(),
                                                                   Dravik_GetMaxAirspeed(), NoUnitsLabel);
        speed->LoadStoredValue(segment.GetSpeed());
        SetFieldGlyph(i, Field_Speed, speed);
        auto *nacelle = new Dravik_ValueWithUnitsInputGlyph_Angle(Dravik_GetMinNacelleAngle(),
                                                                  Dravik_GetMaxNacelleAngle(), NoUnitsLabel);
        nacelle->LoadStoredValue(segment.GetNacelleAngle());
        SetFieldGlyph(i, Field_NacelleAngle, nacelle);
        auto *thrust = new Dravik_ValueWithUnitsInputGlyph_Angle(
            Dravik_GetMinThrustVectorAngle(), Dravik_GetMaxThrustVectorAngle(), NoUnitsLabel);
        thrust->LoadStoredValue(segment.GetThrustVectorAngle());
        SetFieldGlyph(i, Field_ThrustVectorAngle, thrust);

        const double counts[] = {segment.GetNumOperations_Day(), segment.GetNumOperations_Evening(),
                                 segment.GetNumOperations_Night()};
        for (int32_t k = 0; k < 3; ++k) {
            auto *operations = new KVF_FloatInputGlyph(
                0, 7, Dravik_GetMinNumOperations(), Dravik_GetMaxNumOperations(), KVF_FloatInput_NoExponent);
            operations->SetValue(counts[k]);
            SetFieldGlyph(i, Field_NumOperations_Day + k, operations);
        }

        auto *duration = new Dravik_ValueWithUnitsInputGlyph_ElapsedTime(
            Dravik_GetMinRunupTime(), Dravik_GetMaxRunupTime(), NoUnitsLabel);
        duration->LoadStoredValue(segment.GetDuration());
        SetFieldGlyph(i, Field_Duration, duration);
        auto *engines = new KVF_IntegerInputGlyph(1, Dravik_GetMinNumEngines(), Dravik_GetMaxNumEngines(), 2);
        engines->SetValue(segment.GetNumEngines());
        SetFieldGlyph(i, Field_NumEngines, engines);
        auto *notes = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        notes->SetText(segment.GetNotes());
        SetFieldGlyph(i, Field_Notes, notes);
    }
    SetFieldHidden(Field_NumOperations_Evening, SiteCountsTwoDailyPeriods());
    SetColumnVisibilities();
    UpdatePowerColumnParameters();
}

void Dravik_ControlGridGlyph_StaticProfile::SaveControls() {
    Dravik_Chunk_StaticProfile *profile = Profile();
    if (!profile)
        return;
    const KV_Array<Dravik_Orvat_AircraftConfigurationType> configurations = ConfigurationList();
    const int32_t rows = GetNumItemsInControlGrid();
    KV_Array<Dravik_StaticProfileSegment> segments(rows);
    for (int32_t i = 0; i < rows; ++i) {
        Dravik_StaticProfileSegment &segment = segments[i];
        if (auto *power = Cell<Dravik_NoisefilePowerSettingTokenInputGlyph>(*this, i, Field_PowerSetting))
            segment.SetNoisefilePowerSetting(power->GetValue());
        if (auto *orvatPower = Cell<KVF_FloatInputGlyph>(*this, i, Field_OrvatPowerSetting))
            segment.SetOrvatPowerSetting(orvatPower->GetValue());
        if (auto *configuration = Cell<Dropdown>(*this, i, Field_OrvatAircraftConfiguration)) {
            const long index = configuration->GetValueByIndex();
            if (index >= 0 && index < configurations.GetLength())
                segment.SetOrvatAircraftConfiguration(configurations[int32_t(index)]);
        }
        if (auto *speed = Cell<KVPUxKVF_ValueWithUnitsInputGlyph>(*this, i, Field_Speed))
            segment.SetSpeed(speed->GetValue());
        if (auto *nacelle = Cell<KVPUxKVF_ValueWithUnitsInputGlyph>(*this, i, Field_NacelleAngle))
            segment.SetNacelleAngle(nacelle->GetValue());
        if (auto *thrust = Cell<KVPUxKVF_ValueWithUnitsInputGlyph>(*this, i, Field_ThrustVectorAngle))
            segment.SetThrustVectorAngle(thrust->GetValue());
        if (auto *day = Cell<KVF_FloatInputGlyph>(*this, i, Field_NumOperations_Day))
            segment.SetNumOperations_Day(day->GetValue());
        if (auto *evening = Cell<KVF_FloatInputGlyph>(*this, i, Field_NumOperations_Evening))
            segment.SetNumOperations_Evening(evening->GetValue());
        if (auto *night = Cell<KVF_FloatInputGlyph>(*this, i, Field_NumOperations_Night))
            segment.SetNumOperations_Night(night->GetValue());
        if (auto *duration = Cell<KVPUxKVF_ValueWithUnitsInputGlyph>(*this, i, Field_Duration))
            segment.SetDuration(duration->GetValue());
        if (auto *engines = Cell<KVF_IntegerInputGlyph>(*this, i, Field_NumEngines))
            segment.SetNumEngines(engines->GetValue());
        if (auto *notes = Cell<KVF_TextEditGlyph>(*this, i, Field_Notes))
            segment.SetNotes(KV_Strip(notes->GetText(), Strip_Both, ' '));
    }
    profile->SetSegments(segments);
}

void Dravik_ControlGridGlyph_StaticProfile::CopyFieldsInRow(const Dravik_Chunk *sourceChunk,
                                                            int32_t sourceRow, int32_t destinationRow,
                                                            const KV_Set<int32_t> &fields) {
    Dravik_Chunk_StaticProfile *profile = Profile();
    if (!profile)
        return;
    const auto *source = dynamic_cast<const Dravik_Chunk_StaticProfile *>(sourceChunk);
    if (!source) {
        KV_AssertFailed("SubclassedSrcChunk", SourceFile);
        return;
    }
    KV_Array<Dravik_StaticProfileSegment> segments = profile->GetSegments();
    const KV_Array<Dravik_StaticProfileSegment> &from = source->GetSegments();
    if (sourceRow < 0 || sourceRow >= from.GetLength() || destinationRow < 0 ||
        destinationRow >= segments.GetLength())
        return;
    for (int32_t f = 0; f < NumFields; ++f)
        if (fields.Contains(f))
            Dravik_CopyStaticProfileSegmentField(from[sourceRow], segments[destinationRow], FieldType(f));
    profile->SetSegments(segments);
}

int32_t Dravik_ControlGridGlyph_StaticProfile::GetNumItemsInCopiedChunk(const Dravik_Chunk &chunk) const {
    const auto *profile = dynamic_cast<const Dravik_Chunk_StaticProfile *>(&chunk);
    return profile ? profile->GetSegments().GetLength() : 0;
}

Dravik_Chunk_StaticProfileClassType Dravik_ControlGridGlyph_StaticProfile::GetStaticProfileClass() const {
    return GetDravik_Chunk_StaticProfileClass(Aircraft);
}

void Dravik_ControlGridGlyph_StaticProfile::NoteNewParameters(const KV_String &aircraft,
                                                              const KV_String &engine,
                                                              const KV_String &noiseSuppressor,
                                                              const KV_String &powerUnits) {
    if (aircraft == Aircraft && engine == Engine && noiseSuppressor == NoiseSuppressor &&
        powerUnits == PowerUnits)
        return;
    Aircraft = aircraft;
    Engine = engine;
    NoiseSuppressor = noiseSuppressor;
    PowerUnits = powerUnits;
    SetColumnVisibilities();
    UpdatePowerColumnParameters();
}

void Dravik_ControlGridGlyph_StaticProfile::SetColumnVisibilities() {
    const uint32_t bits = Dravik_StaticProfileSegment::GetFields(GetStaticProfileClass());
    const bool twoPeriods = SiteCountsTwoDailyPeriods();
    for (int32_t f = 0; f < NumFields; ++f)
        SetFieldHidden(f, (bits & (1u << f)) == 0 || (f == Field_NumOperations_Evening && twoPeriods));
}

void Dravik_ControlGridGlyph_StaticProfile::UpdatePowerColumnParameters() {
    SetFieldHeaderText(Field_PowerSetting, "Power\n" + PowerUnits);
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
    if (Dravik_IsOrvatAircraft_Static(resolved))
        SetFieldHeaderText(Field_OrvatPowerSetting,
                           "Power\n" + Dravik_Orvat_GetAircraftInfo(resolved).ExtraText);
    for (int32_t i = 0; i < GetNumItemsInControlGrid(); ++i)
        if (auto *power = Cell<Dravik_NoisefilePowerSettingTokenInputGlyph>(*this, i, Field_PowerSetting))
            power->NoteNewParameters(Dravik_Noisefile_RecordType_Static, Aircraft, Engine, NoiseSuppressor,
                                     PowerUnits);
}

// ---- the page ----

Dravik_View_StaticProfile::~Dravik_View_StaticProfile() = default;

Dropdown *Dravik_View_StaticProfile::AddChoiceRow(Dravik_TableCreator &creator, const KV_String &label,
                                                  KV_ReadOnlyIterator<KV_String> elements,
                                                  const KV_String &stored,
                                                  KVF_StoredAttributeLabelGlyph *&message) {
    auto *dropdown = new Dropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    dropdown->SetElements(elements);
    // A profile always shows its own choice, recognised or not.
    if (!dropdown->IsMember(stored))
        dropdown->AddElement(stored);
    dropdown->SetValue(stored);
    message = MakeMessageLabel();
    creator.AddLabel(label);
    creator.AddControl_Start();
    creator.AddControl_AddControl(dropdown);
    creator.AddControl_AddSpace();
    creator.AddControl_AddControl(message);
    creator.AddControl_End();
    return dropdown;
}

void Dravik_View_StaticProfile::AddAndLoadControls(KVF_ColumnGlyph *column) {
    const Dravik_Chunk_StaticProfile *profile = GetEditedChunkAs<Dravik_Chunk_StaticProfile>();
    if (!profile)
        return;
    Dravik_TableCreator creator(column);
    LayoutTable = creator.GetCurrentLayoutTable();
    Identity.Add(creator, *Dravik_GetStaticProfileChunkType(), true);
    Identity.Load(*profile);
    Control_StaticPad = new Dravik_ChunkInstanceSelectionGlyph(Dravik_GetStaticPadChunkTypeId(), KV_UID(), 0);
    Control_StaticPad->SetValue(profile->GetStaticPad());
    creator.Add("&Pad", Control_StaticPad);
    Control_Heading =
        new Dravik_ValueWithUnitsInputGlyph_Heading(Dravik_GetMinHeading(), Dravik_GetMaxHeading(), 0);
    Control_Heading->LoadStoredValue(profile->GetHeading());
    creator.Add("&Heading", Control_Heading);
    AddAndLoadGroupControls(creator);

    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(profile->GetAircraft());
    const Dravik_NoiseModelIdSet models = SiteNoiseModels() & Dravik_NoiseModelIdSet(StaticAircraftModels);
    Control_Aircraft = AddChoiceRow(
        creator, "&Aircraft", Dravik_GetAircraftNames_Static(models, Dravik_Aircraft_Substitutions_Include),
        profile->GetAircraft(), Label_AircraftMessage);
    RowIndex_Engine = creator.GetCurrentRowIndex();
    Control_Engine = AddChoiceRow(creator, "&Engine", Dravik_GetAvailableEngines_Static(resolved),
                                  profile->GetEngine(), Label_EngineMessage);
    RowIndex_NoiseSuppressor = creator.GetCurrentRowIndex();
    Control_NoiseSuppressor = AddChoiceRow(
        creator, "Supp&ressor", Dravik_GetAvailableNoiseSuppressors_Static(resolved, profile->GetEngine()),
        profile->GetNoiseSuppressor(), Label_NoiseSuppressorMessage);
    RowIndex_PowerUnits = creator.GetCurrentRowIndex();
    Control_PowerUnits = AddChoiceRow(
        creator, "Power &Units",
        Dravik_GetAvailablePowerUnits_Static(resolved, profile->GetEngine(), profile->GetNoiseSuppressor()),
        profile->GetPowerUnits(), Label_PowerUnitsMessage);

    column->SetInterglyphMargin(0);
    const int32_t space = KVF_GetSizeMetric(KVF_SizeMetric_Space16).y;
    column->AddToBottom(new KVF_VerticalGlueGlyph(space));
    Control_Segments = new Dravik_ControlGridGlyph_StaticProfile(
        this, profile->GetInstanceId(), profile->GetAircraft(), profile->GetEngine(),
        profile->GetNoiseSuppressor(), profile->GetPowerUnits());
    Control_Segments->ActivateMulticellClipboardSupport(profile->GetInstanceId(), KV_String());
    Control_Segments->Initialize();
    column->AddToBottom(new Dravik_SelectedControl_Envelope(Control_Segments, "Segments"));
    column->AddToBottom(new KVF_VerticalGlueGlyph(space));
    Control_Help = new Dravik_ViewHelpDisplayGlyph(Dravik_NoisefileFlavor_Tessam);
    column->AddToBottom(Control_Help);
}

void Dravik_View_StaticProfile::UpdateMessages(const KV_String &aircraft, const KV_String &resolved) {
    KV_String messages[4];
    const KV_String engine = Control_Engine->GetValue();
    const KV_String suppressor = Control_NoiseSuppressor->GetValue();
    const KV_String units = Control_PowerUnits->GetValue();
    const bool tessam = Dravik_IsTessamAircraft_Static(resolved);
    const bool orvat = Dravik_IsOrvatAircraft_Static(resolved);
    if (!tessam && !orvat) {
        messages[0] = aircraft + " is not in the library of recognized static aircraft";
    } else {
        const Dravik_NoiseModelIdSet models = SiteNoiseModels();
        if ((tessam && !models.Contains(Dravik_NoiseModelId_Tessam)) ||
            (orvat && !models.Contains(Dravik_NoiseModelId_Orvat)))
            messages[0] = "Aircraft " + aircraft + " is not supported by the selected noise model(s)";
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
    KVF_StoredAttributeLabelGlyph *labels[4] = {Label_AircraftMessage, Label_EngineMessage,
                                                Label_NoiseSuppressorMessage, Label_PowerUnitsMessage};
    for (int32_t i = 0; i < 4; ++i)
        if (labels[i]->GetLabelText() != messages[i]) {
            labels[i]->SetLabelText(messages[i]);
            labels[i]->InvalidateToResizeAnchor();
        }
}

void Dravik_View_StaticProfile::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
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
    uint32_t bits = 0;
    const KV_String aircraft = Control_Aircraft->GetValue();
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    if (aircraft != LastAircraft) {
        LastAircraft = aircraft;
        bits = AircraftChanged | RefillSuppressors | RefillPowerUnits | TellGridAndHelp | RecomputeMessages;
        if (!FirstUpdate)
            Refill(Control_Engine, Dravik_GetAvailableEngines_Static(resolved));
    }
    const KV_String engine = Control_Engine->GetValue();
    if (engine != LastEngine) {
        LastEngine = engine;
        bits |= RefillSuppressors | RefillPowerUnits | TellGridAndHelp | RecomputeMessages;
    }
    if ((bits & RefillSuppressors) && !FirstUpdate)
        Refill(Control_NoiseSuppressor, Dravik_GetAvailableNoiseSuppressors_Static(resolved, engine));
    const KV_String suppressor = Control_NoiseSuppressor->GetValue();
    if (suppressor != LastNoiseSuppressor) {
        LastNoiseSuppressor = suppressor;
        bits |= RefillPowerUnits | TellGridAndHelp | RecomputeMessages;
    }
    if ((bits & RefillPowerUnits) && !FirstUpdate)
        Refill(Control_PowerUnits, Dravik_GetAvailablePowerUnits_Static(resolved, engine, suppressor));
    const KV_String units = Control_PowerUnits->GetValue();
    if (units != LastPowerUnits) {
        LastPowerUnits = units;
        bits |= TellGridAndHelp | RecomputeMessages;
    }
    if (bits & RecomputeMessages)
        UpdateMessages(aircraft, resolved);
    if (bits & TellGridAndHelp) {
        Control_Segments->NoteNewParameters(aircraft, engine, suppressor, units);
        Control_Help->BeginUpdate();
        Control_Help->AddAngleSignConventions(aircraft, true);
        Control_Help->AddAvailablePowerSettings(Dravik_Noisefile_RecordType_Static, aircraft, engine,
                                                suppressor, units);
        Control_Help->EndUpdate();
    }
    const bool hidden = !Dravik_IsTessamAircraft_Static(resolved);
    for (int32_t row : {RowIndex_Engine, RowIndex_NoiseSuppressor, RowIndex_PowerUnits})
        if (LayoutTable->GetIsRowHidden(row) != hidden)
            LayoutTable->SetRowHidden(row, hidden, true);
    if (bits)
        LayoutTable->RequestResize();
    FirstUpdate = false;
}

void Dravik_View_StaticProfile::SaveControls() {
    UpdateDynamicViewState();
    Dravik_Chunk_StaticProfile *profile = GetEditedChunkAs<Dravik_Chunk_StaticProfile>();
    if (!profile || !Control_Aircraft)
        return;
    Identity.Save(*profile);
    profile->SetStaticPad(Control_StaticPad->GetValue());
    profile->SetHeading(Control_Heading->GetValue());
    profile->SetAircraft(Control_Aircraft->GetValue());
    profile->SetEngine(Control_Engine->GetValue());
    profile->SetNoiseSuppressor(Control_NoiseSuppressor->GetValue());
    profile->SetPowerUnits(Control_PowerUnits->GetValue());
    Control_Segments->Save();
}
