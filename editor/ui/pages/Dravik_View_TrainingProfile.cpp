#include "Dravik_View_TrainingProfile.h"

#include "Dravik_Aircraft.h"
#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Model.h"
#include "Dravik_NoisefilePowerSettingTokenInputGlyph.h"
#include "Dravik_QuickAddParser.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_ViewControls.h"
#include "Dravik_ViewHelpDisplayGlyph.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KV_Assert.h"

namespace {
class Dravik_ViewType_TrainingProfile : public Dravik_ViewType {
public:
    Dravik_ViewType_TrainingProfile() : Dravik_ViewType(Dravik_GetTrainingProfileChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_TrainingProfile(viewId);
    }
};

const Dravik_ViewType_TrainingProfile ViewType_TrainingProfile;

using NameDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// What the idle refresh has to redo, as bits of its change mask.
enum ChangeType : uint32_t {
    Change_Aircraft = 1,
    Change_PowerUnitList = 2,
    Change_PowerParameters = 4,
    Change_Messages = 8,
};

enum BandParameterType : int32_t {
    BandParameter_Floor = 0,
    BandParameter_Ceiling = 1,
    BandParameter_Utilization = 2,
};

const KVPU_PhysicalUnitsCategory &HeightUnits() {
    return Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity::ShortDistance);
}

bool SiteHasThreePeriods() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    const Dravik_Chunk_Site *site = current ? Dravik_GetSite(*current) : nullptr;
    return site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3;
}

KVF_FloatInputGlyph *CreateOperationsInput(double stored) {
    auto *input = new KVF_FloatInputGlyph(0, 7, Dravik_GetMinNumOperations(), Dravik_GetMaxNumOperations(),
                                          KVF_FloatInput_NoExponent);
    input->LoadStoredValue(stored);
    return input;
}

NameDropdown *CreateNameDropdown() {
    return new NameDropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
}

// A height typed with an optional reference word; AGL unless the word is MSL.
Dravik_Altitude TypedAltitude(const Dravik_QuickAddParser &parser, int32_t id) {
    const bool msl = KV_ToUpper(parser.GetFlagParameterValue(id)) == Dravik_AltitudeReferenceName_MSL;
    return Dravik_Altitude(HeightUnits().DefaultToBase(parser.GetDoubleParameterValue(id)),
                           msl ? Dravik_AltitudeReference_MSL : Dravik_AltitudeReference_AGL);
}

// A height beyond the input's limits (a hand-edited case) is shown as stored and refused at the
// next user action, never clamped and never a failed assertion.
void LoadStoredAltitude(Dravik_AltitudeInputGlyph *input, const Dravik_Altitude &altitude) {
    input->GetValueInput()->LoadStoredValue(altitude.GetMagnitude());
    input->GetReferenceDropdown()->SetValue(Dravik_AltitudeReferenceToName(altitude.GetReference()));
}

const char *const QuickAddHintLines[] = {
    "  Note: These examples assume units of feet for heights.",
    "",
    "     f500agl c8000msl u2.5   Floor = 500 ft AGL, Ceiling = 8000 ft MSL,",
    "                             Relative Utilization = 2.5",
    "",
    "     f1000 c2000 u0.1        Floor = 1000 ft AGL, Ceiling = 2000 ft AGL",
    "                             Relative Utilization = 0.1",
    "",
    "  Any combination of the following properties may be used.  If you don't  ",
    "  specify a property, it is copied from the previous altitude band.",
    "  In the following, # represents a number.",
    "",
    "     f#msl   Set floor to # feet MSL (mean sea level)",
    "     f#agl   Set floor to # feet AGL (above ground level)",
    "             (if neither MSL or AGL is specified, AGL is assumed)",
    "",
    "     c#msl   Set ceiling to # feet MSL (mean sea level)",
    "     c#agl   Set ceiling to # feet AGL (above ground level)",
    "             (if neither MSL or AGL is specified, AGL is assumed)",
    "",
    "     u#      Set the relative utilization to #",
    "",
    "  The units used to specify heights are set on the Units page of",
    "  the Case Options dialog box.",
};
} // namespace

// ---- the altitude band grid ----

Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::Dravik_ControlGridGlyph_TrainingProfileAltitudeBands(
    Dravik_View *view, const KV_UID &profileId)
    : Dravik_ControlGridGlyph(view, "Altitude Band", 0, KV_String()), ProfileId(profileId) {}

Dravik_Chunk_TrainingProfile *Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::Profile() const {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? Dravik_GetTrainingProfile(ProfileId, *current) : nullptr;
}

void Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::SetFieldHeaders() {
    const KV_String unit = HeightUnits().GetDefaultUnitsName();
    SetFieldHeaderText(Field_Floor, "Floor\n" + unit);
    SetFieldHeaderText(Field_Ceiling, "Ceiling\n" + unit);
    SetFieldHeaderText(Field_RelativeUtilization, "Relative\nUtilization");
}

int32_t Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::GetNumItemsInCopiedChunk(
    const Dravik_Chunk &chunk) const {
    const auto *copied = dynamic_cast<const Dravik_Chunk_TrainingProfile *>(&chunk);
    return copied ? copied->GetAltitudeBands().GetLength() : 0;
}

int32_t Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::GetNumItemsInChunk() const {
    const Dravik_Chunk_TrainingProfile *profile = Profile();
    return profile ? profile->GetAltitudeBands().GetLength() : 0;
}

void Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::CreateAndLoadControls() {
    const Dravik_Chunk_TrainingProfile *profile = Profile();
    if (!profile)
        return;
    const KV_Array<Dravik_TrainingProfileAltitudeBand> &bands = profile->GetAltitudeBands();
    for (int32_t i = 0; i < bands.GetLength(); ++i) {
        const Dravik_TrainingProfileAltitudeBand &band = bands[i];
        auto *floor = new Dravik_AltitudeInputGlyph(0);
        auto *ceiling = new Dravik_AltitudeInputGlyph(0);
        auto *utilization = new KVF_FloatInputGlyph(1, 6, 0, KVF_FloatInputGlyph::GetMaxLimit(), 0);
        LoadStoredAltitude(floor, band.GetFloor());
        LoadStoredAltitude(ceiling, band.GetCeiling());
        utilization->LoadStoredValue(band.GetRelativeUtilization());
        SetFieldGlyph(i, Field_Floor, floor);
        SetFieldGlyph(i, Field_Ceiling, ceiling);
        SetFieldGlyph(i, Field_RelativeUtilization, utilization);
    }
}

Dravik_AltitudeInputGlyph *
Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::GetAltitudeInput(int32_t item, FieldType field) const {
    return dynamic_cast<Dravik_AltitudeInputGlyph *>(GetFieldGlyph(item, field));
}

KVF_FloatInputGlyph *
Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::GetUtilizationInput(int32_t item) const {
    return dynamic_cast<KVF_FloatInputGlyph *>(GetFieldGlyph(item, Field_RelativeUtilization));
}

void Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::SaveControls() {
    Dravik_Chunk_TrainingProfile *profile = Profile();
    if (!profile)
        return;
    KV_Array<Dravik_TrainingProfileAltitudeBand> bands(GetNumItemsInControlGrid());
    for (int32_t i = 0; i < bands.GetLength(); ++i) {
        const Dravik_AltitudeInputGlyph *floor = GetAltitudeInput(i, Field_Floor);
        const Dravik_AltitudeInputGlyph *ceiling = GetAltitudeInput(i, Field_Ceiling);
        const KVF_FloatInputGlyph *utilization = GetUtilizationInput(i);
        if (!floor || !ceiling || !utilization)
            continue;
        bands[i].SetFloor(floor->GetValue());
        bands[i].SetCeiling(ceiling->GetValue());
        bands[i].SetRelativeUtilization(utilization->GetValue());
    }
    profile->SetAltitudeBands(bands);
}

KV_String Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::ParseQuickAddText(
    const KV_String &text, Dravik_TrainingProfileAltitudeBand &band) {
    const KVPU_PhysicalUnitsCategory &units = HeightUnits();
    const double lowest = units.BaseToDefault(Dravik_GetMinHeightOrAltitude());
    const double highest = units.BaseToDefault(Dravik_GetMaxHeightOrAltitude());
    const KV_String references = Dravik_AltitudeReferenceName_AGL + "\n" + Dravik_AltitudeReferenceName_MSL;
    Dravik_QuickAddParser parser;
    parser.AddOptionalDoubleWithOptionalFlagParameter(BandParameter_Floor, "F", references, lowest, highest,
                                                      0, Dravik_AltitudeReferenceName_AGL);
    parser.AddOptionalDoubleWithOptionalFlagParameter(BandParameter_Ceiling, "C", references, lowest, highest,
                                                      0, Dravik_AltitudeReferenceName_AGL);
    parser.AddOptionalDoubleParameter(BandParameter_Utilization, "U", 0, KVF_FloatInputGlyph::GetMaxLimit(),
                                      1);
    const KV_String message = parser.Parse(text);
    if (!message.IsEmpty())
        return message;
    if (parser.WasParameterPresent(BandParameter_Floor))
        band.SetFloor(TypedAltitude(parser, BandParameter_Floor));
    if (parser.WasParameterPresent(BandParameter_Ceiling))
        band.SetCeiling(TypedAltitude(parser, BandParameter_Ceiling));
    if (parser.WasParameterPresent(BandParameter_Utilization))
        band.SetRelativeUtilization(parser.GetDoubleParameterValue(BandParameter_Utilization));
    return KV_String();
}

KV_String Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::AddItems(int32_t &insertionIndex,
                                                                         const KV_String &requestText,
                                                                         bool &) {
    Dravik_Chunk_TrainingProfile *profile = Profile();
    if (!profile)
        return KV_String();
    KV_Array<Dravik_TrainingProfileAltitudeBand> bands = profile->GetAltitudeBands();
    const int32_t index =
        insertionIndex < 0 || insertionIndex > bands.GetLength() ? bands.GetLength() : insertionIndex;
    Dravik_TrainingProfileAltitudeBand band;
    if (index > 0)
        band = bands[index - 1];
    const KV_String text = KV_Strip(requestText, Strip_Both, ' ');
    if (!text.IsEmpty()) {
        const KV_String message = ParseQuickAddText(text, band);
        if (!message.IsEmpty())
            return message;
    }
    bands.InsertElement(index, bands.GetLength(), 1);
    bands[index] = band;
    profile->SetAltitudeBands(bands);
    return KV_String();
}

void Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::CopyFieldsInRow(const Dravik_Chunk *sourceChunk,
                                                                           int32_t sourceRow,
                                                                           int32_t destinationRow,
                                                                           const KV_Set<int32_t> &fields) {
    Dravik_Chunk_TrainingProfile *profile = Profile();
    if (!profile)
        return;
    const auto *source = dynamic_cast<const Dravik_Chunk_TrainingProfile *>(sourceChunk);
    if (!source) {
        KV_AssertFailed("SubclassedSrcChunk", "editor/ui/pages/Dravik_View_TrainingProfile");
        return;
    }
    KV_Array<Dravik_TrainingProfileAltitudeBand> bands = profile->GetAltitudeBands();
    const KV_Array<Dravik_TrainingProfileAltitudeBand> &from = source->GetAltitudeBands();
    if (sourceRow < 0 || sourceRow >= from.GetLength() || destinationRow < 0 ||
        destinationRow >= bands.GetLength())
        return;
    Dravik_TrainingProfileAltitudeBand &band = bands[destinationRow];
    if (fields.Contains(Field_Floor))
        band.SetFloor(from[sourceRow].GetFloor());
    if (fields.Contains(Field_Ceiling))
        band.SetCeiling(from[sourceRow].GetCeiling());
    if (fields.Contains(Field_RelativeUtilization))
        band.SetRelativeUtilization(from[sourceRow].GetRelativeUtilization());
    profile->SetAltitudeBands(bands);
}

KV_String Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::GetQuickAddHints() const {
    KV_String text;
    for (const char *line : QuickAddHintLines)
        text += KV_String(line) + "\n";
    return text;
}

// ---- the page ----

Dravik_View_TrainingProfile::~Dravik_View_TrainingProfile() = default;

void Dravik_View_TrainingProfile::AddAndLoadControls(KVF_ColumnGlyph *column) {
    const auto *profile = GetEditedChunkAs<Dravik_Chunk_TrainingProfile>();
    if (!profile)
        return;
    Dravik_TableCreator creator(column);
    LayoutTable = creator.GetCurrentLayoutTable();
    Name = Dravik_CreateSingleLineTextBox(Dravik_GetTrainingProfileChunkType()->GetMaxNameLength());
    creator.Add("&Name", Name);
    LongName = Dravik_CreateSingleLineTextBox(Dravik_GetMaxLongNameLength());
    creator.Add("Lon&g Name", LongName);
    Notes = Dravik_CreateMultiLineTextBox();
    creator.Add("N&otes", Notes);
    Name->SetText(profile->GetInstanceName());
    LongName->SetText(profile->GetLongName());
    Notes->SetText(profile->GetNotes());

    AreaOrRoute = new Dravik_ChunkInstanceSelectionGlyph(Dravik_GetMilitaryOperatingAreaChunkTypeId(),
                                                         Dravik_GetMilitaryTrainingRouteChunkTypeId(), 0);
    creator.Add("Area or &Route", AreaOrRoute);
    AreaOrRoute->SetValue(profile->GetAreaOrRoute());

    Standoff = new Dravik_ValueWithUnitsInputGlyph_LongDistance(Dravik_GetMinRivvelStandoffDistance(),
                                                                Dravik_GetMaxRivvelStandoffDistance(), 0);
    Standoff->LoadStoredValue(profile->GetStandoffDistance());
    StandoffRowIndex = creator.GetCurrentRowIndex();
    creator.AddLabel("Stan&doff");
    creator.AddControl_Start();
    creator.AddControl_AddControl(Standoff);
    creator.AddControl_AddLabel(" from edge of MOA");
    creator.AddControl_End();

    creator.AddLabel("Ann&ual Ops");
    creator.AddControl_Start();
    creator.AddControl_AddLabel("Day  ");
    DayOperations = CreateOperationsInput(profile->GetNumOperations_Day());
    creator.AddControl_AddControl(DayOperations);
    if (SiteHasThreePeriods()) {
        creator.AddControl_AddSpace();
        creator.AddControl_AddLabel("Evening  ");
        EveningOperations = CreateOperationsInput(profile->GetNumOperations_Evening());
        creator.AddControl_AddControl(EveningOperations);
    }
    creator.AddControl_AddSpace();
    creator.AddControl_AddLabel("Night  ");
    NightOperations = CreateOperationsInput(profile->GetNumOperations_Night());
    creator.AddControl_AddControl(NightOperations);
    creator.AddControl_End();

    AirTime = new Dravik_ValueWithUnitsInputGlyph_ElapsedTime(Dravik_GetMinRivvelAirTime(),
                                                              Dravik_GetMaxRivvelAirTime(), 0);
    AirTime->LoadStoredValue(profile->GetAirTime());
    AirTimeRowIndex = creator.GetCurrentRowIndex();
    creator.AddLabel("A&ir Time");
    creator.AddControl_Start();
    creator.AddControl_AddControl(AirTime);
    creator.AddControl_AddLabel(" per operation");
    creator.AddControl_End();

    AddAndLoadGroupControls(creator);

    // The lists come from the route model's database for the aircraft the stored name stands for.
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(profile->GetAircraft());
    Aircraft = CreateNameDropdown();
    Dravik_LoadNameDropdown(
        Aircraft,
        Dravik_GetAircraftNames_Flyover(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel),
                                        Dravik_Aircraft_Substitutions_Include),
        profile->GetAircraft());
    AircraftMessage = Dravik_CreateMessageLabel();
    creator.AddLabel("&Aircraft");
    creator.AddControl_Start();
    creator.AddControl_AddControl(Aircraft);
    creator.AddControl_AddSpace();
    creator.AddControl_AddControl(AircraftMessage);
    creator.AddControl_End();

    Engine = CreateNameDropdown();
    Dravik_LoadNameDropdown(Engine,
                            Dravik_GetAvailableEngines_Flyover(Dravik_NoisefileFlavor_Rivvel, resolved),
                            profile->GetEngine());
    EngineMessage = Dravik_CreateMessageLabel();
    creator.AddLabel("&Engine");
    creator.AddControl_Start();
    creator.AddControl_AddControl(Engine);
    creator.AddControl_AddSpace();
    creator.AddControl_AddControl(EngineMessage);
    creator.AddControl_End();

    PowerSetting = new Dravik_NoisefilePowerSettingTokenInputGlyph(
        Dravik_NoisefileFlavor_Rivvel, Dravik_Noisefile_RecordType_Flyover, profile->GetAircraft(),
        profile->GetEngine(), profile->GetPowerUnits());
    PowerSetting->Initialize();
    PowerSetting->SetValue(profile->GetNoisefilePowerSetting());
    PowerUnits = CreateNameDropdown();
    Dravik_LoadNameDropdown(
        PowerUnits,
        Dravik_GetAvailablePowerUnits_Flyover(Dravik_NoisefileFlavor_Rivvel, resolved, profile->GetEngine()),
        profile->GetPowerUnits());
    PowerMessage = Dravik_CreateMessageLabel();
    creator.AddLabel("&Power");
    creator.AddControl_Start();
    creator.AddControl_AddControl(PowerSetting);
    creator.AddControl_AddSpace();
    creator.AddControl_AddControl(PowerUnits);
    creator.AddControl_AddSpace();
    creator.AddControl_AddControl(PowerMessage);
    creator.AddControl_End();

    Airspeed = new Dravik_ValueWithUnitsInputGlyph_Airspeed(Dravik_GetMinRivvelAirspeed(),
                                                            Dravik_GetMaxRivvelAirspeed(), 0);
    Airspeed->LoadStoredValue(profile->GetAirspeed());
    creator.Add("Air&speed", Airspeed);
    creator.AddSpace_SingleLine();

    BandGrid = new Dravik_ControlGridGlyph_TrainingProfileAltitudeBands(this, profile->GetInstanceId());
    BandGrid->ActivateMulticellClipboardSupport(profile->GetInstanceId(), KV_String());
    BandGrid->Initialize();
    creator.AddLabel_TopJustified("Altitude &Bands");
    creator.AddControl(BandGrid);

    column->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space16));
    Help = new Dravik_ViewHelpDisplayGlyph(Dravik_NoisefileFlavor_Rivvel);
    column->AddToBottom(Help);
}

void Dravik_View_TrainingProfile::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    Dravik_Case *current = Dravik_GetCurrentCase();
    if (!Aircraft || !current || !GetEditedChunk())
        return;
    uint32_t mask = 0;
    const KV_String aircraft = Aircraft->GetValue();
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    if (!(aircraft == LastAircraft)) {
        LastAircraft = aircraft;
        mask = Change_Aircraft | Change_PowerUnitList | Change_PowerParameters | Change_Messages;
        if (!FirstRefresh)
            Dravik_RefillNameDropdown(
                Engine, Dravik_GetAvailableEngines_Flyover(Dravik_NoisefileFlavor_Rivvel, resolved));
    }
    const KV_String engine = Engine->GetValue();
    if (!(engine == LastEngine)) {
        LastEngine = engine;
        mask |= Change_PowerUnitList | Change_PowerParameters | Change_Messages;
    }
    if ((mask & Change_PowerUnitList) && !FirstRefresh)
        Dravik_RefillNameDropdown(PowerUnits, Dravik_GetAvailablePowerUnits_Flyover(
                                                  Dravik_NoisefileFlavor_Rivvel, resolved, engine));
    const KV_String units = PowerUnits->GetValue();
    if (!(units == LastPowerUnits)) {
        LastPowerUnits = units;
        mask |= Change_PowerParameters | Change_Messages;
    }

    if (mask & Change_Messages) {
        // The first missing name is the one reported: an unknown aircraft has no engines to check.
        KV_String aircraftMessage, engineMessage, powerMessage;
        if (!Dravik_IsRivvelAircraft_Flyover(resolved))
            aircraftMessage = aircraft + " is not in the library of recognized Rivvel aircraft";
        else if (!Dravik_IsEngine_Flyover(Dravik_NoisefileFlavor_Rivvel, resolved, engine))
            engineMessage =
                engine + " is not in the library of recognized engines for Rivvel aircraft " + aircraft;
        else if (!Dravik_IsPowerUnits_Flyover(Dravik_NoisefileFlavor_Rivvel, resolved, engine, units))
            powerMessage = units + " is not in the library of recognized power units for Rivvel aircraft " +
                           aircraft + " and engine " + engine;
        AircraftMessage->SetLabelText(aircraftMessage);
        EngineMessage->SetLabelText(engineMessage);
        PowerMessage->SetLabelText(powerMessage);
    }
    if (mask & Change_PowerParameters) {
        PowerSetting->NoteNewParameters(Dravik_Noisefile_RecordType_Flyover, aircraft, engine, units);
        Help->BeginUpdate();
        Help->AddAvailablePowerSettings(Dravik_Noisefile_RecordType_Flyover, aircraft, engine, KV_String(),
                                        units);
        Help->EndUpdate();
    }

    const bool route = Dravik_GetMilitaryTrainingRoute(AreaOrRoute->GetValue(), *current) != nullptr;
    LayoutTable->SetRowHidden(StandoffRowIndex, route, true);
    LayoutTable->SetRowHidden(AirTimeRowIndex, route, true);
    if (mask)
        LayoutTable->Resize();
    FirstRefresh = false;
}

void Dravik_View_TrainingProfile::SaveControls() {
    UpdateDynamicViewState();
    auto *profile = GetEditedChunkAs<Dravik_Chunk_TrainingProfile>();
    if (!profile || !Name)
        return;
    profile->SetInstanceName(Name->GetText());
    profile->SetLongName(LongName->GetText());
    profile->SetNotes(Notes->GetText());
    profile->SetNumOperations_Day(DayOperations->GetValue());
    profile->SetNumOperations_Night(NightOperations->GetValue());
    profile->SetAreaOrRoute(AreaOrRoute->GetValue());
    profile->SetAircraft(Aircraft->GetValue());
    profile->SetEngine(Engine->GetValue());
    profile->SetPowerUnits(PowerUnits->GetValue());
    profile->SetNoisefilePowerSetting(PowerSetting->GetValue());
    profile->SetAirspeed(Airspeed->GetValue());
    profile->SetStandoffDistance(Standoff->GetValue());
    profile->SetAirTime(AirTime->GetValue());
    if (EveningOperations)
        profile->SetNumOperations_Evening(EveningOperations->GetValue());
    BandGrid->Save();
}
