// The site page: the case's description, the site and its reference point, the noise models the
// case is run with, the operating period, the magnetic declination, the analyst's contact
// information and the display options of the segment tables. Rows that matter only to some noise
// models are hidden while the models ticked on the page (saved or not) include none of them; hidden
// rows are still saved.

#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Model.h"
#include "Dravik_NoiseModelIdSetInputGlyph.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_View.h"
#include "Dravik_ViewControls.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KV_DebugLog.h"

#include <array>

namespace {

using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

const KV_String TwoPeriods = "2   (day, night)";
const KV_String ThreePeriods = "3   (day, evening, night)";
const KV_String West = "West";
const KV_String East = "East";

// The check-box texts of the segment tables' optional fields.
KV_String ShowFieldText(const char *field, const char *table) {
    return KV_String("Show \"") + field + "\" field in " + table + " segment tables";
}

// The rows the page hides by noise model; each pair is a heading or first row and the row after it
// when the rule covers two.
enum HiddenRowType {
    Row_FlyingDays,
    Row_AnnualDays,
    Row_TrackHeading,
    Row_TrackFields,
    Row_ProfileHeading,
    Row_ProfileFields,
    Row_OrvatHeading,
    Row_OrvatAngles,
    NumHiddenRows
};

} // namespace

class Dravik_View_Site : public Dravik_View {
public:
    using Dravik_View::Dravik_View;

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void UpdateDynamicViewState() override;
    void SaveControls() override;

private:
    // Whether each hidden-by-model row should be hidden for the models.
    static std::array<bool, NumHiddenRows> RowsToHide(const Dravik_NoiseModelIdSet &models);

    KVF_TextEditGlyph *CaseName = nullptr;
    KVF_TextEditGlyph *CaseAbstract = nullptr;
    KVF_TextEditGlyph *CasePurpose = nullptr;
    KVF_TextEditGlyph *CaseNotes = nullptr;
    KVF_TextEditGlyph *SiteName = nullptr;
    KVF_TextEditGlyph *SiteNotes = nullptr;
    Dravik_NoiseModelIdSetInputGlyph *NoiseModels = nullptr;
    KVF_TextEditGlyph *ReferencePointName = nullptr;
    KVGISxKVF_CoordinateInputGlyph *ReferencePointLocation = nullptr;
    KVPUxKVF_ValueWithUnitsInputGlyph *ReferencePointElevation = nullptr;
    KVF_FloatInputGlyph *FlyingDays = nullptr;
    KVF_IntegerInputGlyph *AnnualDays = nullptr;
    Dropdown *DailyPeriods = nullptr;
    KVF_FloatInputGlyph *Declination = nullptr;
    Dropdown *DeclinationDirection = nullptr;
    struct ContactBox {
        const char *Label;
        KV_String (Dravik_Chunk_Site::*Get)() const;
        void (Dravik_Chunk_Site::*Set)(const KV_String &);
        KVF_TextEditGlyph *Box;
    };
    std::array<ContactBox, 11> Contact = {{
        {"Name", &Dravik_Chunk_Site::GetContact_Name, &Dravik_Chunk_Site::SetContact_Name, nullptr},
        {"Position/Title", &Dravik_Chunk_Site::GetContact_Position, &Dravik_Chunk_Site::SetContact_Position,
         nullptr},
        {"Organization", &Dravik_Chunk_Site::GetContact_Organization,
         &Dravik_Chunk_Site::SetContact_Organization, nullptr},
        {"Address", &Dravik_Chunk_Site::GetContact_Address, &Dravik_Chunk_Site::SetContact_Address, nullptr},
        {"City", &Dravik_Chunk_Site::GetContact_City, &Dravik_Chunk_Site::SetContact_City, nullptr},
        {"State/Province", &Dravik_Chunk_Site::GetContact_State, &Dravik_Chunk_Site::SetContact_State,
         nullptr},
        {"Zip/Postal Code", &Dravik_Chunk_Site::GetContact_PostalCode,
         &Dravik_Chunk_Site::SetContact_PostalCode, nullptr},
        {"Country", &Dravik_Chunk_Site::GetContact_Country, &Dravik_Chunk_Site::SetContact_Country, nullptr},
        {"Telephone", &Dravik_Chunk_Site::GetContact_Telephone, &Dravik_Chunk_Site::SetContact_Telephone,
         nullptr},
        {"Fax", &Dravik_Chunk_Site::GetContact_Fax, &Dravik_Chunk_Site::SetContact_Fax, nullptr},
        {"E-mail", &Dravik_Chunk_Site::GetContact_Email, &Dravik_Chunk_Site::SetContact_Email, nullptr},
    }};
    KVF_CheckBoxGlyph *ShowTrackHeading = nullptr;
    KVF_CheckBoxGlyph *ShowProfileClimbAngle = nullptr;
    KVF_CheckBoxGlyph *ShowProfileClimbRate = nullptr;
    KVF_CheckBoxGlyph *ShowProfileDuration = nullptr;
    KVF_CheckBoxGlyph *ShowOrvatAngles = nullptr;

    KVF_TableLayoutGlyph *Table = nullptr;
    std::array<int32_t, NumHiddenRows> HiddenRows{};
    // The hidden states last set; none before the first refresh.
    std::array<int, NumHiddenRows> RowHiddenState{-1, -1, -1, -1, -1, -1, -1, -1};
};

std::array<bool, NumHiddenRows> Dravik_View_Site::RowsToHide(const Dravik_NoiseModelIdSet &models) {
    const auto none = [&models](const Dravik_NoiseModelIdSet &set) { return (models & set).GetBits() == 0; };
    const bool flyingDays = none(Dravik_Chunk_Site::GetNoiseModelsUsingAverageFlyingDaysPerMonth());
    const bool annualDays = none(Dravik_Chunk_Site::GetNoiseModelsUsingAnnualOperatingDays());
    const bool tracks = none(Dravik_GetFlightTrackChunkType()->GetNoiseModels());
    const bool profiles = none(Dravik_GetFlightProfileChunkType()->GetNoiseModels());
    const bool orvat = !models.Contains(Dravik_NoiseModelId_Orvat);
    return {flyingDays, annualDays, tracks, tracks, profiles, profiles, orvat, orvat};
}

void Dravik_View_Site::AddAndLoadControls(KVF_ColumnGlyph *column) {
    const int32_t nameLength = Dravik_GetTessamMaxBannerNameLength();
    CaseName = Dravik_CreateSingleLineTextBox(nameLength);
    CaseAbstract = Dravik_CreateMultiLineTextBox();
    CasePurpose = Dravik_CreateMultiLineTextBox();
    CaseNotes = Dravik_CreateMultiLineTextBox();
    SiteName = Dravik_CreateSingleLineTextBox(nameLength);
    SiteNotes = Dravik_CreateMultiLineTextBox();
    NoiseModels = new Dravik_NoiseModelIdSetInputGlyph();
    ReferencePointName = Dravik_CreateSingleLineTextBox(nameLength);
    KVGIS_CoordinateSystemOptions_LongLat latitudeFirst(
        KVGIS_CoordinateSystemOptions_LongLat::DecimalDegrees);
    latitudeFirst.Order = 1;
    ReferencePointLocation = new KVGISxKVF_CoordinateInputGlyph(
        KVGIS_CreateCoordinateSystem_LongLat(
            latitudeFirst, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84))),
        Dravik_GetStoreageCoordinateSystem(), false);
    ReferencePointElevation = Dravik_CreateElevationInput();
    FlyingDays = new KVF_FloatInputGlyph(30, 6, 1e-06, KVF_FloatInputGlyph::GetMaxLimit(), 0);
    AnnualDays = new KVF_IntegerInputGlyph(365, 1, 366, 3);
    DailyPeriods = new Dropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    DailyPeriods->AddElement(TwoPeriods);
    DailyPeriods->AddElement(ThreePeriods);
    Declination = new KVF_FloatInputGlyph(0, 4, 0, 180, KVF_FloatInput_NoExponent);
    DeclinationDirection = new Dropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    DeclinationDirection->AddElement(West);
    DeclinationDirection->AddElement(East);
    for (ContactBox &c : Contact) {
        c.Box = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        c.Box->SetFixedSize(30, 1, KVF_TextEditGlyph::HorizontallyFixed, KVF_TextEditGlyph::VerticallyFixed);
    }
    auto *trackFields = new KVF_CheckBoxContainerGlyph();
    trackFields->AddToBottom(ShowFieldText("Heading", "flight track"), nullptr);
    ShowTrackHeading = trackFields->GetCheckBoxByIndex(0);
    auto *profileFields = new KVF_CheckBoxContainerGlyph();
    for (const char *field : {"Climb Angle", "Climb Rate", "Duration"})
        profileFields->AddToBottom(ShowFieldText(field, "flight profile"), nullptr);
    ShowProfileClimbAngle = profileFields->GetCheckBoxByIndex(0);
    ShowProfileClimbRate = profileFields->GetCheckBoxByIndex(1);
    ShowProfileDuration = profileFields->GetCheckBoxByIndex(2);
    ShowOrvatAngles =
        new KVF_CheckBoxGlyph("Allow editing of attack and yaw angles for non-helicopter Orvat aircraft");

    Dravik_TableCreator creator(column);
    Table = creator.GetCurrentLayoutTable();
    creator.AddSectionLabel("Case Information");
    creator.Add("Case &Name", CaseName);
    creator.Add("Case A&bstract", CaseAbstract);
    creator.Add("Case &Purpose", CasePurpose);
    creator.Add("Case N&otes", CaseNotes);
    creator.AddSectionLabel("Site Information");
    creator.Add("&Site Name", SiteName);
    creator.Add("S&ite Notes", SiteNotes);
    creator.AddSectionLabel("Noise Models");
    creator.Add("Noise Models", NoiseModels);
    creator.AddSectionLabel("Reference Point");
    creator.Add("&Reference Point Name", ReferencePointName);
    creator.AddLabel("Reference Point Lat/Lon&g");
    creator.AddControl_Start();
    creator.AddControl_AddControl(ReferencePointLocation);
    creator.AddControl_AddSpace();
    creator.AddControl_AddLabel("WGS-84 Datum");
    creator.AddControl_End();
    creator.AddLabel("Reference Point Ele&vation");
    creator.AddControl_Start();
    creator.AddControl_AddControl(ReferencePointElevation);
    creator.AddControl_AddLabel(" above mean sea level");
    creator.AddControl_End();
    creator.AddSectionLabel("Operations");
    HiddenRows[Row_FlyingDays] = creator.GetCurrentRowIndex();
    creator.Add("Fl&ying Days per Month", FlyingDays);
    HiddenRows[Row_AnnualDays] = creator.GetCurrentRowIndex();
    creator.Add("&Annual Operating Days", AnnualDays);
    creator.Add("N&umber of Daily Periods", DailyPeriods);
    creator.AddSectionLabel("Magnetic Declination");
    creator.AddLabel("Magnetic &Declination");
    creator.AddControl_Start();
    creator.AddControl_AddControl(Declination);
    creator.AddControl_AddLabel(" \xB0");
    creator.AddControl_AddSpace();
    creator.AddControl_AddControl(DeclinationDirection);
    creator.AddControl_End();
    creator.AddSectionLabel("Contact Information");
    for (const ContactBox &c : Contact)
        creator.Add(c.Label, c.Box);
    HiddenRows[Row_TrackHeading] = creator.GetCurrentRowIndex();
    creator.AddSectionLabel("Flight Track Advanced Options");
    HiddenRows[Row_TrackFields] = creator.GetCurrentRowIndex();
    creator.Add("Fields", trackFields);
    HiddenRows[Row_ProfileHeading] = creator.GetCurrentRowIndex();
    creator.AddSectionLabel("Flight Profile Advanced Options");
    HiddenRows[Row_ProfileFields] = creator.GetCurrentRowIndex();
    creator.Add("Fields", profileFields);
    HiddenRows[Row_OrvatHeading] = creator.GetCurrentRowIndex();
    creator.AddSectionLabel("Orvat Advanced Options");
    HiddenRows[Row_OrvatAngles] = creator.GetCurrentRowIndex();
    creator.Add("Attack/Yaw Angles", ShowOrvatAngles);

    Dravik_Chunk_Site *site = GetEditedChunkAs<Dravik_Chunk_Site>();
    if (!site)
        return;
    CaseName->SetText(site->GetCaseName());
    CaseAbstract->SetText(site->GetCaseAbstract());
    CasePurpose->SetText(site->GetCasePurpose());
    CaseNotes->SetText(site->GetCaseNotes());
    SiteName->SetText(site->GetSiteName());
    SiteNotes->SetText(site->GetSiteNotes());
    NoiseModels->SetValue(site->GetNoiseModels());
    ReferencePointName->SetText(site->GetReferencePointName());
    ReferencePointLocation->SetValue(site->GetReferencePointLocation());
    ReferencePointElevation->LoadStoredValue(site->GetReferencePointElevation());
    FlyingDays->LoadStoredValue(site->GetAverageFlyingDaysPerMonth());
    AnnualDays->LoadStoredValue(site->GetAnnualOperatingDays());
    const Dravik_Chunk_Site::NumDailyPeriodsType periods = site->GetNumDailyPeriods();
    if (periods != Dravik_Chunk_Site::NumDailyPeriods_2 && periods != Dravik_Chunk_Site::NumDailyPeriods_3)
        KV_Log << "Site page: the site holds " << int32_t(periods)
               << " daily periods; the page shows three, which saving stores" << nl;
    DailyPeriods->SetValue(periods == Dravik_Chunk_Site::NumDailyPeriods_2 ? TwoPeriods : ThreePeriods);
    const double declination = site->GetMagneticDeclination();
    Declination->LoadStoredValue(declination < 0 ? -declination : declination);
    DeclinationDirection->SetValue(declination < 0 ? West : East);
    for (const ContactBox &c : Contact)
        c.Box->SetText((site->*c.Get)());
    ShowTrackHeading->SetValue(site->GetShowField_FlightTrack_Heading());
    ShowProfileClimbAngle->SetValue(site->GetShowField_FlightProfile_ClimbAngle());
    ShowProfileClimbRate->SetValue(site->GetShowField_FlightProfile_ClimbRate());
    ShowProfileDuration->SetValue(site->GetShowField_FlightProfile_SegmentDuration());
    ShowOrvatAngles->SetValue(site->GetShowOrvatNonHelicopterAttackAndYawAngles());
}

void Dravik_View_Site::UpdateDynamicViewState() {
    Dravik_View::UpdateDynamicViewState();
    if (!Table || !NoiseModels)
        return;
    const std::array<bool, NumHiddenRows> hide = RowsToHide(NoiseModels->GetValue());
    for (int i = 0; i < NumHiddenRows; ++i) {
        if (RowHiddenState[size_t(i)] == int(hide[size_t(i)]))
            continue;
        RowHiddenState[size_t(i)] = int(hide[size_t(i)]);
        Table->SetRowHidden(HiddenRows[size_t(i)], hide[size_t(i)], true);
    }
}

void Dravik_View_Site::SaveControls() {
    Dravik_Chunk_Site *site = GetEditedChunkAs<Dravik_Chunk_Site>();
    if (!site)
        return;
    site->SetCaseName(CaseName->GetText());
    site->SetCaseAbstract(CaseAbstract->GetText());
    site->SetCasePurpose(CasePurpose->GetText());
    site->SetCaseNotes(CaseNotes->GetText());
    site->SetSiteName(SiteName->GetText());
    site->SetSiteNotes(SiteNotes->GetText());
    site->SetNoiseModels(NoiseModels->GetValue());
    site->SetReferencePointName(ReferencePointName->GetText());
    site->SetReferencePointLocation(ReferencePointLocation->GetValue());
    site->SetReferencePointElevation(ReferencePointElevation->GetValue());
    site->SetAverageFlyingDaysPerMonth(FlyingDays->GetValue());
    site->SetAnnualOperatingDays(AnnualDays->GetValue());
    site->SetNumDailyPeriods(DailyPeriods->GetValue() == TwoPeriods ? Dravik_Chunk_Site::NumDailyPeriods_2
                                                                    : Dravik_Chunk_Site::NumDailyPeriods_3);
    const double declination = Declination->GetValue();
    site->SetMagneticDeclination(DeclinationDirection->GetValue() == West ? -declination : declination);
    for (const ContactBox &c : Contact)
        (site->*c.Set)(c.Box->GetText());
    site->SetShowField_FlightTrack_Heading(ShowTrackHeading->GetValue());
    site->SetShowField_FlightProfile_ClimbAngle(ShowProfileClimbAngle->GetValue());
    site->SetShowField_FlightProfile_ClimbRate(ShowProfileClimbRate->GetValue());
    site->SetShowField_FlightProfile_SegmentDuration(ShowProfileDuration->GetValue());
    site->SetShowOrvatNonHelicopterAttackAndYawAngles(ShowOrvatAngles->GetValue());
}

class Dravik_ViewType_Site : public Dravik_ViewType {
public:
    Dravik_ViewType_Site() : Dravik_ViewType(Dravik_GetSiteChunkTypeId()) {}
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Site(viewId);
    }
};

namespace {
const Dravik_ViewType_Site ViewType_Site;
} // namespace
