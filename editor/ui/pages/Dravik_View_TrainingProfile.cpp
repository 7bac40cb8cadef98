/*
 * Builds the editing page of a training profile: its rows of fields, its grid of altitude bands
 * and a help panel of power settings. The constructor declares the rows and their layout
 * callbacks, and AddAndLoadControls turns them into controls once there is a profile to edit. From
 * then on UpdateDynamicViewState compares the chosen aircraft, engine and power units with those
 * of its last pass and refreshes what depends on them. SaveControls runs that refresh first, then
 * stores the rows and the grid. The grid finds its profile by id and also adds bands from a short
 * typed request.
 */
#include "Dravik_View_TrainingProfile.h"

#include "Dravik_Aircraft.h"
#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Model.h"
#include "Dravik_NoisefilePowerSetting.h"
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
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

#include <optional>

namespace {
// Ties the training profile's chunk type id to its page: the constructor gives the id to the base
// class, and CreateView makes a new page for the view asked for.
class Dravik_ViewType_TrainingProfile : public Dravik_ViewType {
public:
    Dravik_ViewType_TrainingProfile() : Dravik_ViewType(Dravik_GetTrainingProfileChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_TrainingProfile(viewId);
    }
};

// Constructing this object while the program starts is its whole use in this code, as nothing here
// refers to it by name.
const Dravik_ViewType_TrainingProfile ViewType_TrainingProfile;

using NameDropdown = Dravik_View_TrainingProfile::NameDropdown;

// What the idle refresh has to redo, as bits of its change mask.
enum ChangeType : uint32_t {
    // Each value is a bit of its own, so one pass can collect several. A change also sets the bits
    // of what depends on it: new power units give 4 + 8 = 12, a new engine 2 + 4 + 8 = 14, a new
    // aircraft 15.
    Change_Aircraft = 1,
    Change_PowerUnitList = 2,
    Change_PowerParameters = 4,
    Change_Messages = 8,
};

// Ids under which ParseQuickAddText registers the three parameters and then asks for them again.
enum BandParameterType : int32_t {
    BandParameter_Floor = 0,
    BandParameter_Ceiling = 1,
    BandParameter_Utilization = 2,
};

// The refusal of a band whose floor lies above its ceiling, by the quick-add and by the grid's cells.
const char BandFloorAboveCeiling[] =
    "The floor of the altitude band lies above its ceiling.  Lower the floor or raise the ceiling.";

// Asked for at each use and not kept. The typed limits, the conversion in TypedAltitude and the
// unit named in the hints all come through here, so they agree on the unit.
const KVPU_PhysicalUnitsCategory &HeightUnits() {
    return Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity::ShortDistance);
}

// False as well when there is no current case or the case has no site, so the evening field is
// then left out.
bool SiteHasThreePeriods() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    const Dravik_Chunk_Site *site = current ? Dravik_GetSite(*current) : nullptr;
    return site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3;
}

// A height typed with an optional reference word; AGL unless the word is MSL.
Dravik_Altitude TypedAltitude(const Dravik_QuickAddParser &parser, int32_t id) {
    // The word is put in upper case before the comparison, so c8000msl and C8000MSL mean the same.
    // With no word the parameter was registered with AGL as its default, and the test fails as it
    // should.
    const bool msl = KV_ToUpper(parser.GetFlagParameterValue(id)) == Dravik_AltitudeReferenceName_MSL;
    // The conversion changes the unit of the number and leaves its reference alone: a height typed
    // as MSL is stored as MSL, not turned into a height above ground.
    return Dravik_Altitude(HeightUnits().DefaultToBase(parser.GetDoubleParameterValue(id)),
                           msl ? Dravik_AltitudeReference_MSL : Dravik_AltitudeReference_AGL);
}

// One entry per line, without line breaks, because GetQuickAddHints adds them. The letters f, c
// and u are repeated by hand from ParseQuickAddText and have to follow it.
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
    : Dravik_ColumnGridGlyph(view, "Altitude Band", 0, KV_String()), ProfileId(profileId) {
    const auto heightUnits = Dravik_UnitNameOf(Dravik_UnitsQuantity::ShortDistance);
    // A band's floor lies no lower than the ground and no higher than its ceiling, as the case
    // check and the quick-add hold it: the ceiling's cell compares its row's floor when the page
    // validates, so a floor typed above the ceiling is refused as well as a ceiling typed below it.
    Floor = &Columns
                 .Add(Dravik_AltitudeBandHeadings.Floor, KVF_CustomRow<Dravik_AltitudeInputGlyph>([] {
                          auto *floor = new Dravik_AltitudeInputGlyph(0);
                          floor->SetLowestAboveGround(Dravik_LowestHeightAboveGround);
                          return floor;
                      }),
                      &Band::GetFloor, &Band::SetFloor)
                 .Unit(heightUnits);
    // A ceiling input does not carry its row, so the row is found by comparing its address with
    // the ceiling cells, and the floor cell of that row is returned. The lambda reads the member
    // Ceiling when it is called, not when it is made, which is why it can be written before
    // Ceiling is assigned.
    const auto rowFloor =
        [this](const Dravik_CeilingInputGlyph &ceiling) -> const Dravik_AltitudeInputGlyph * {
        for (int32_t row = 0; row < GetNumCellRows(); ++row)
            if (Cell(*Ceiling, row) == &ceiling)
                return Cell(*Floor, row);
        // An input that is not among the grid's cells has no floor to be compared with, and the
        // null result says so.
        return nullptr;
    };
    // The column is declared with the base input type although its cells are
    // Dravik_CeilingInputGlyph objects. That gives both height columns the same cell type, which
    // GetAltitudeInput needs to return either.
    Ceiling =
        &Columns
             .Add(Dravik_AltitudeBandHeadings.Ceiling, KVF_CustomRow<Dravik_AltitudeInputGlyph>([rowFloor] {
                      return new Dravik_CeilingInputGlyph(0, rowFloor, BandFloorAboveCeiling);
                  }),
                  &Band::GetCeiling, &Band::SetCeiling)
             .Unit(heightUnits);
    // The utilization has its own range and does not depend on other cells, so a plain number
    // field is enough. ParseQuickAddText uses the same two limits.
    Utilization = &Columns.Add(
        Dravik_AltitudeBandHeadings.RelativeUtilization,
        KVF_FloatRow(1, 6, Dravik_GetMinRelativeUtilization(), Dravik_GetMaxRelativeUtilization()),
        &Band::GetRelativeUtilization, &Band::SetRelativeUtilization);
}

// The profile is looked up by its id at each call instead of being held by pointer, so a change of
// the current case cannot leave an old pointer behind. The result is null without a case, and
// callers must test it.
Dravik_Chunk_TrainingProfile *Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::EditedChunk() const {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? Dravik_GetTrainingProfile(ProfileId, *current) : nullptr;
}

Dravik_AltitudeInputGlyph *
Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::GetAltitudeInput(int32_t item, FieldType field) const {
    // Floor and ceiling are the two fields with a height input; another field gives a null column
    // and so a null result.
    const Column<Dravik_AltitudeInputGlyph> *column = field == Field_Floor     ? Floor
                                                      : field == Field_Ceiling ? Ceiling
                                                                               : nullptr;
    return column ? Cell(*column, item) : nullptr;
}

// On entry band is the template to start from. It is overwritten on the last step before success,
// so when a message is returned the caller's band still has its old values.
KV_String Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::ParseQuickAddText(
    const KV_String &text, Dravik_TrainingProfileAltitudeBand &band) {
    const KVPU_PhysicalUnitsCategory &units = HeightUnits();
    // The limits are converted to the case's height units because the parser compares them with
    // the number as typed.
    const double lowest = units.BaseToDefault(Dravik_GetMinHeightOrAltitude());
    const double highest = units.BaseToDefault(Dravik_GetMaxHeightOrAltitude());
    // The words allowed after a height go to the parser as one string, separated by a line break.
    const KV_String references = Dravik_AltitudeReferenceName_AGL + "\n" + Dravik_AltitudeReferenceName_MSL;
    Dravik_QuickAddParser parser;
    parser.AddOptionalDoubleWithOptionalFlagParameter(BandParameter_Floor, "F", references, lowest, highest,
                                                      0, Dravik_AltitudeReferenceName_AGL);
    parser.AddOptionalDoubleWithOptionalFlagParameter(BandParameter_Ceiling, "C", references, lowest, highest,
                                                      0, Dravik_AltitudeReferenceName_AGL);
    for (const int32_t height : {BandParameter_Floor, BandParameter_Ceiling})
        Dravik_ShowQuickAddParameterAsHeight(parser, height);
    // The utilization has no unit, so neither its limits nor the typed number are converted.
    parser.AddOptionalDoubleParameter(BandParameter_Utilization, "U", Dravik_GetMinRelativeUtilization(),
                                      Dravik_GetMaxRelativeUtilization(), 1);
    const KV_String message = parser.Parse(text);
    if (!message.IsEmpty())
        return message;
    // Changes go to a copy, because the two checks below need the finished band and may still
    // refuse it.
    Dravik_TrainingProfileAltitudeBand typed = band;
    // A property left out keeps the template's value, and the checks then judge the mixed result.
    // If the template's floor is 1000 ft AGL, typing just c800agl gives a ceiling under that floor
    // and is refused.
    if (parser.WasParameterPresent(BandParameter_Floor))
        typed.SetFloor(TypedAltitude(parser, BandParameter_Floor));
    if (parser.WasParameterPresent(BandParameter_Ceiling))
        typed.SetCeiling(TypedAltitude(parser, BandParameter_Ceiling));
    if (parser.WasParameterPresent(BandParameter_Utilization))
        typed.SetRelativeUtilization(parser.GetDoubleParameterValue(BandParameter_Utilization));
    // The floor lies no lower than the ground, and no higher than the ceiling (the two compared as
    // heights above ground), as the grid's cells and the case check hold them.
    const Dravik_Altitude &floor = typed.GetFloor();
    // The refusal names the typed floor and the allowed range in the case's units, so the stored
    // magnitudes are converted back for the message.
    if (Dravik_FloorLiesBelowGround(floor))
        return Dravik_AltitudeInputGlyph::BelowGroundRefusal(
            units.BaseToDefault(floor.GetMagnitude()), units.BaseToDefault(Dravik_LowestHeightAboveGround),
            highest, units.GetDefaultUnitsName());
    // A floor in AGL and a ceiling in MSL, such as f500agl c8000msl, cannot be compared as bare
    // numbers, so the comparison is given the case. Without a current case it is skipped.
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    if (aCase && Dravik_FloorLiesAboveCeiling(typed.GetFloor(), typed.GetCeiling(), *aCase))
        return BandFloorAboveCeiling;
    band = typed;
    return KV_String();
}

// Inserts one band into a copy of the list and stores the whole list at the end, so a refused
// request leaves the profile unchanged.
KV_String Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::AddItems(int32_t &insertionIndex,
                                                                         const KV_String &requestText,
                                                                         bool &) {
    Dravik_Chunk_TrainingProfile *profile = EditedChunk();
    if (!profile)
        return KV_String();
    KV_Array<Dravik_TrainingProfileAltitudeBand> bands = profile->GetAltitudeBands();
    // A position outside the list, negative ones included, means the end. With three bands, -1 and
    // 5 both become 3 and 1 stays 1. The static profile grid differs here, as it sends a negative
    // position to the top.
    const int32_t index =
        insertionIndex < 0 || insertionIndex > bands.GetLength() ? bands.GetLength() : insertionIndex;
    // The default band remains the template at index 0; further down the list the band just before
    // the new one is copied.
    Dravik_TrainingProfileAltitudeBand band;
    if (index > 0)
        band = bands[index - 1];
    // An empty request skips the parser, and with it the floor and ceiling checks, and adds the
    // template as it is.
    const KV_String text = KV_Strip(requestText, Strip_Both, ' ');
    if (!text.IsEmpty()) {
        const KV_String message = ParseQuickAddText(text, band);
        if (!message.IsEmpty())
            return message;
    }
    // Opens a place at index, moving the later bands down by one; the next line fills it.
    bands.InsertElement(index, bands.GetLength(), 1);
    bands[index] = band;
    profile->SetAltitudeBands(bands);
    return KV_String();
}

KV_String Dravik_ControlGridGlyph_TrainingProfileAltitudeBands::GetQuickAddHints() const {
    // The examples assume feet; the box takes heights in the case's own unit, which the last line
    // names with a request in it.
    KV_String text;
    for (const char *line : QuickAddHintLines)
        text += KV_String(line) + "\n";
    const KV_String unit = HeightUnits().GetDefaultUnitsName();
    // Repeating the unit inside the example shows how a bare number is read: with metres as the
    // unit, f500 means a floor 500 metres above ground, not 500 feet.
    return text + "\n  This case's heights are in " + unit + ": f500 puts the floor 500 " + unit +
           " above ground level.\n";
}

// ---- the page ----

Dravik_View_TrainingProfile::Dravik_View_TrainingProfile(const Dravik_ViewId &viewId)
    : Dravik_RowsView(viewId) {
    using Profile = Dravik_Chunk_TrainingProfile;
    // The names the route model's database offers for the aircraft the profile's aircraft stands
    // for and the profile's engine, read as the page is built.
    using Offer =
        std::function<KV_ReadOnlyIterator<KV_String>(const KV_String &resolved, const KV_String &engine)>;
    // Wraps a database query into a dropdown row. The offer is captured by value because the inner
    // lambda runs later, when the constructor has returned. It follows the chunk pointer
    // unchecked, relying on AddAndLoadControls to stop before anything is built when there is no
    // chunk.
    const auto offered = [this](Offer offer) {
        return Dravik_NameChoiceRow([this, offer] {
            const Profile &profile = *GetEditedChunkAs<Profile>();
            return offer(Dravik_Aircraft_ResolveSubstitutions(profile.GetAircraft()), profile.GetEngine());
        });
    };
    // Called once per period, so the day, evening and night fields get separate inputs with the
    // same range and format.
    const auto operationsRow = [] {
        return KVF_FloatRow(0, 7, Dravik_GetMinNumOperations(), Dravik_GetMaxNumOperations(),
                            KVF_FloatInput_NoExponent);
    };

    // Keeps the table that the rows are laid out in, which UpdateDynamicViewState needs for
    // Resize.
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        LayoutTable = layout.AccessCreator().GetCurrentLayoutTable();
    });
    Dravik_AddIdentityRows(Rows, *Dravik_GetTrainingProfileChunkType(), true);
    AreaOrRoute = &Rows.Add("Area or &Route", KVF_CustomRow<Dravik_ChunkInstanceSelectionGlyph>([] {
                                return new Dravik_ChunkInstanceSelectionGlyph(
                                    Dravik_GetMilitaryOperatingAreaChunkTypeId(),
                                    Dravik_GetMilitaryTrainingRouteChunkTypeId(), 0);
                            }),
                            &Profile::GetAreaOrRoute, &Profile::SetAreaOrRoute);
    // The standoff and the air time mean nothing along a route: their rows hide while one is chosen.
    const auto routeChosen = [this] {
        // Looks up the chosen id as a training route, so an operating area or no choice at all
        // counts as false. It reads the control and not the stored profile, so the rows hide as
        // soon as a route is picked, before anything is saved.
        Dravik_Case *current = Dravik_GetCurrentCase();
        return current && Dravik_GetMilitaryTrainingRoute((*AreaOrRoute)->GetValue(), *current);
    };
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        // Has to stay directly ahead of the standoff row, or the index kept would belong to a
        // different row.
        StandoffRowIndex = layout.AccessCreator().GetCurrentRowIndex();
    });
    Rows.Add(Dravik_DeclarationOf<Profile>("StandoffDistance").Label,
             Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_LongDistance>(
                 Dravik_GetMinRivvelStandoffDistance(), Dravik_GetMaxRivvelStandoffDistance()),
             &Profile::GetStandoffDistance, &Profile::SetStandoffDistance)
        .Unit(" from edge of MOA")
        .HideWhen(routeChosen);

    auto &day = Rows.Add("Ann&ual Ops", operationsRow(), &Profile::GetNumOperations_Day,
                         &Profile::SetNumOperations_Day)
                    .Within();
    // The evening field exists just for a site with three daily periods. The layout callback below
    // must therefore test Built before it asks for the control.
    EveningOperations = &Rows.Add("Ann&ual Ops", operationsRow(), &Profile::GetNumOperations_Evening,
                                  &Profile::SetNumOperations_Evening)
                             .Within()
                             .ShowWhen([](const Profile &) { return SiteHasThreePeriods(); });
    auto &night = Rows.Add("Ann&ual Ops", operationsRow(), &Profile::GetNumOperations_Night,
                           &Profile::SetNumOperations_Night)
                      .Within();
    // The captured day and night refer to the entries that Rows.Add returned, not to copies on the
    // stack, so the callback can still use them after the constructor ends. It puts the two or
    // three counts side by side under one label.
    Rows.Place([this, &day, &night](Dravik_TableRowLayout &layout) {
        Dravik_TableCreator &creator = layout.AccessCreator();
        creator.AddLabel("Ann&ual Ops");
        creator.AddControl_Start();
        creator.AddControl_AddLabel("Day  ");
        creator.AddControl_AddControl(day.Get());
        if (EveningOperations->Built) {
            creator.AddControl_AddSpace();
            creator.AddControl_AddLabel("Evening  ");
            creator.AddControl_AddControl(EveningOperations->Get());
        }
        creator.AddControl_AddSpace();
        creator.AddControl_AddLabel("Night  ");
        creator.AddControl_AddControl(night.Get());
        creator.AddControl_End();
    });

    Rows.Place([this](Dravik_TableRowLayout &layout) {
        // As with the standoff, this must stay directly before the air time row for the index to
        // fit it.
        AirTimeRowIndex = layout.AccessCreator().GetCurrentRowIndex();
    });
    Rows.Add(Dravik_DeclarationOf<Profile>("AirTime").Label,
             Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_ElapsedTime>(Dravik_GetMinRivvelAirTime(),
                                                                          Dravik_GetMaxRivvelAirTime()),
             &Profile::GetAirTime, &Profile::SetAirTime)
        .Unit(" per operation")
        .HideWhen(routeChosen);
    AddGroupRows();

    // The lists come from the route model's database for the aircraft the stored name stands for.
    Aircraft = &Rows.Add("&Aircraft", offered([](const KV_String &, const KV_String &) {
                             // Both arguments are ignored because the list of aircraft depends on
                             // no other choice. Substitute names are included, which is why
                             // lookups of engines and units first resolve the name.
                             return Dravik_GetAircraftNames_Flyover(
                                 Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel),
                                 Dravik_Aircraft_Substitutions_Include);
                         }),
                         &Profile::GetAircraft, &Profile::SetAircraft)
                    .Within();
    // The dropdown and its message label share one row. The label is made here, and
    // UpdateDynamicViewState fills it when the name is not in the library.
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        AircraftMessage = Dravik_CreateMessageLabel();
        Dravik_AddSpacedControlsRow(layout.AccessCreator(), "&Aircraft", {Aircraft->Get(), AircraftMessage});
    });
    Engine = &Rows.Add("Eng&ine", offered([](const KV_String &resolved, const KV_String &) {
                           return Dravik_GetAvailableEngines_Flyover(Dravik_NoisefileFlavor_Rivvel, resolved);
                       }),
                       &Profile::GetEngine, &Profile::SetEngine)
                  .Within();
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        EngineMessage = Dravik_CreateMessageLabel();
        Dravik_AddSpacedControlsRow(layout.AccessCreator(), "Eng&ine", {Engine->Get(), EngineMessage});
    });
    // The power input offers the descriptions of the profile's aircraft, engine and power units.
    PowerSetting = &Rows.Add("&Power", KVF_CustomRow<Dravik_NoisefilePowerSettingTokenInputGlyph>([this] {
                                 // The aircraft is passed by its stored name, not resolved, in the
                                 // same form in which UpdateDynamicViewState later hands it to
                                 // NoteNewParameters.
                                 const Profile &profile = *GetEditedChunkAs<Profile>();
                                 auto *input = new Dravik_NoisefilePowerSettingTokenInputGlyph(
                                     Dravik_NoisefileFlavor_Rivvel, Dravik_Noisefile_RecordType_Flyover,
                                     profile.GetAircraft(), profile.GetEngine(), profile.GetPowerUnits());
                                 input->Initialize();
                                 return input;
                             }),
                             &Profile::GetNoisefilePowerSetting, &Profile::SetNoisefilePowerSetting)
                        .Within();
    // The units depend on both aircraft and engine, so this list is the last in the chain. It is
    // declared before the callback below, which puts it beside the power input and needs both
    // controls.
    PowerUnits = &Rows.Add("&Power", offered([](const KV_String &resolved, const KV_String &engine) {
                               return Dravik_GetAvailablePowerUnits_Flyover(Dravik_NoisefileFlavor_Rivvel,
                                                                            resolved, engine);
                           }),
                           &Profile::GetPowerUnits, &Profile::SetPowerUnits)
                      .Within();
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        PowerMessage = Dravik_CreateMessageLabel();
        Dravik_AddSpacedControlsRow(layout.AccessCreator(), "&Power",
                                    {PowerSetting->Get(), PowerUnits->Get(), PowerMessage});
    });
    Rows.Add("Air&speed",
             Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_Airspeed>(Dravik_GetMinRivvelAirspeed(),
                                                                       Dravik_GetMaxRivvelAirspeed()),
             &Profile::GetAirspeed, &Profile::SetAirspeed);
    Rows.Space();
    Rows.Place([this](Dravik_TableRowLayout &layout) {
        // The grid is given the profile's id rather than a pointer, as its EditedChunk does a
        // lookup for each use.
        const KV_UID profileId = GetEditedChunk()->GetInstanceId();
        // Made during layout and not in the constructor itself, so a page that was not laid out
        // has no grid; SaveControls tests for that.
        BandGrid = new Dravik_ControlGridGlyph_TrainingProfileAltitudeBands(this, profileId);
        BandGrid->ActivateMulticellClipboardSupport(profileId, KV_String());
        BandGrid->Initialize();
        layout.AccessCreator().AddLabel_TopJustified("Altitude &Bands");
        layout.AccessCreator().AddControl(BandGrid);
    });
}

Dravik_View_TrainingProfile::~Dravik_View_TrainingProfile() = default;

void Dravik_View_TrainingProfile::AddAndLoadControls(KVF_ColumnGlyph *column) {
    // Without a profile no control is made. UpdateDynamicViewState and SaveControls have matching
    // tests, so they do nothing on such a page.
    if (!GetEditedChunk())
        return;
    Dravik_RowsView::AddAndLoadControls(column);
    column->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space16));
    // The help panel goes under the rows. It has to exist before a refresh that reports new power
    // parameters, as that writes the available settings into it.
    Help = new Dravik_ViewHelpDisplayGlyph(Dravik_NoisefileFlavor_Rivvel);
    column->AddToBottom(Help);
}

// Works down a chain in which each list depends on the choices before it: aircraft, engine, power
// units. Each value is compared with the one of the last pass, so an idle pass without changes
// refills no list. The order of the steps matters, since a later step reads what an earlier one
// has just refilled.
void Dravik_View_TrainingProfile::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    Dravik_Case *current = Dravik_GetCurrentCase();
    if (!Aircraft->Get() || !current || !GetEditedChunk())
        return;
    NameDropdown *const engines = Engine->Get();
    NameDropdown *const powerUnits = PowerUnits->Get();
    uint32_t mask = 0;
    // The values come from the controls, not from the profile, so the page follows a choice that
    // has not been saved yet.
    const KV_String aircraft = Aircraft->Get()->GetValue();
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    if (!(aircraft == LastAircraft)) {
        LastAircraft = aircraft;
        // Engines, units, power settings and messages all hang on the aircraft, so the four bits
        // are set together. The refill is left out on the first pass because the list was read
        // when the row was built.
        mask = Change_Aircraft | Change_PowerUnitList | Change_PowerParameters | Change_Messages;
        if (!FirstRefresh)
            Dravik_RefillNameDropdown(
                engines, Dravik_GetAvailableEngines_Flyover(Dravik_NoisefileFlavor_Rivvel, resolved));
    }
    // Read after the refill above, so that if the refill changes the selection, the new engine is
    // handled in this same pass.
    const KV_String engine = engines->GetValue();
    if (!(engine == LastEngine)) {
        LastEngine = engine;
        mask |= Change_PowerUnitList | Change_PowerParameters | Change_Messages;
    }
    if ((mask & Change_PowerUnitList) && !FirstRefresh)
        Dravik_RefillNameDropdown(powerUnits, Dravik_GetAvailablePowerUnits_Flyover(
                                                  Dravik_NoisefileFlavor_Rivvel, resolved, engine));
    // Read after its own list may have been refilled, for the same reason as the engine.
    const KV_String units = powerUnits->GetValue();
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
        // The three labels are set together, although at most one text is filled, so a message
        // that no longer applies is cleared. If an unknown aircraft is corrected but its engine is
        // unknown, the message moves from the first label to the second.
        AircraftMessage->SetLabelText(aircraftMessage);
        EngineMessage->SetLabelText(engineMessage);
        PowerMessage->SetLabelText(powerMessage);
    }
    // Beside the power, where its units are the library's, a power given fixed that the run would
    // replace by a fixed setting of the noise data: it follows the power as typed, and is set only
    // when it changes.
    if (Dravik_IsRivvelAircraft_Flyover(resolved) &&
        Dravik_IsEngine_Flyover(Dravik_NoisefileFlavor_Rivvel, resolved, engine) &&
        Dravik_IsPowerUnits_Flyover(Dravik_NoisefileFlavor_Rivvel, resolved, engine, units)) {
        // This stands outside the test of Change_Messages because typing another power sets no bit
        // of the mask. It needs known names, so it uses the power label just when the chain above
        // has no message for it.
        const std::optional<KV_String> refusal = Dravik_FixedPowerRefusal(
            PowerSetting->Get()->GetValue(), Dravik_NoisefileFlavor_Rivvel,
            Dravik_Noisefile_RecordType_Flyover, resolved, aircraft, engine, KV_String(), units);
        const KV_String fixed = refusal ? Dravik_FixedPowerRefusalSentence(*refusal) : KV_String();
        // Comparing with the text on display keeps an idle pass from laying out the page again for
        // nothing. The bit is set after its own test has passed, so here it serves to bring about
        // the Resize below.
        if (PowerMessage->GetLabelText() != fixed) {
            PowerMessage->SetLabelText(fixed);
            PowerMessage->InvalidateToResizeAnchor();
            mask |= Change_Messages;
        }
    }
    if (mask & Change_PowerParameters) {
        // The power input and the help panel get the same aircraft, engine and units, so the
        // settings listed in the help are those for the choices on the page.
        PowerSetting->Get()->NoteNewParameters(Dravik_Noisefile_RecordType_Flyover, aircraft, engine, units);
        Help->BeginUpdate();
        Help->AddAvailablePowerSettings(Dravik_Noisefile_RecordType_Flyover, aircraft, engine, KV_String(),
                                        units);
        Help->EndUpdate();
    }

    // Runs on each full pass, whatever the mask holds, because choosing a route or an area sets no
    // bit and yet hides or shows the standoff and air time rows.
    Rows.UpdateHiddenRows();
    // A new message or list can change the width a control needs, so the table is resized, but not
    // on a pass where nothing changed.
    if (mask)
        LayoutTable->Resize();
    // Cleared at the end, since both refill tests above must still see the first pass as the
    // first.
    FirstRefresh = false;
}

// The refresh comes first so that a choice made just before saving has passed through the
// dependent lists before their values are stored.
void Dravik_View_TrainingProfile::SaveControls() {
    UpdateDynamicViewState();
    if (!GetEditedChunk() || !BandGrid)
        return;
    Dravik_RowsView::SaveControls();
    // The grid was placed by a layout callback and is not bound to a profile field like the other
    // rows, so it needs a save of its own.
    BandGrid->Save();
}
