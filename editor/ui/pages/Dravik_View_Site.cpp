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
#include "Dravik_RowsView.h"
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

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The page refers to these two by position: the choice row lists two periods first, so index 0 is
// two periods and index 1 is three. Reordering that list means changing both the getter and the
// setter of the row.
const KV_String TwoPeriods = "2   (day, night)";
const KV_String ThreePeriods = "3   (day, evening, night)";
// West is index 0 and East index 1 in the direction row, and the row's getter and setter rely on
// that order.
const KV_String West = "West";
const KV_String East = "East";

// The check-box texts of the segment tables' optional fields.
KV_String ShowFieldText(const char *field, const char *table) {
    // ShowFieldText("Heading", "flight track") gives: Show "Heading" field in flight track segment
    // tables. The first piece has to be a KV_String, since two plain character pointers cannot be
    // joined with +.
    return KV_String("Show \"") + field + "\" field in " + table + " segment tables";
}

// The rows the page hides by noise model.
enum HiddenRowType { Row_FlyingDays, Row_AnnualDays, Row_Tracks, Row_Profiles, Row_Orvat, NumHiddenRows };

} // namespace

// The constructor only describes the rows. The lambdas it stores run later and reach the controls
// through the rows, so a control is looked up when it is needed instead of being remembered here.
class Dravik_View_Site : public Dravik_RowsView<Dravik_Chunk_Site> {
public:
    using Site = Dravik_Chunk_Site;

    // Each Add pairs a kind of control with the getter and setter of one site field. A row marked
    // Within is laid out by the Place call that follows it, which puts its control on a shared
    // line with other controls or labels.
    explicit Dravik_View_Site(const Dravik_ViewId &viewId) : Dravik_RowsView(viewId) {
        const int32_t nameLength = Dravik_GetTessamMaxBannerNameLength();
        const KVF_TextRow multiLine(0, KVF_TextEditGlyph::LineMode_AutoResizingMultiLine);
        Rows.Section("Case Information");
        Rows.Add(Label("CaseName"), KVF_TextRow(nameLength), &Site::GetCaseName, &Site::SetCaseName);
        Rows.Add(Label("CaseAbstract"), multiLine, &Site::GetCaseAbstract, &Site::SetCaseAbstract);
        Rows.Add(Label("CasePurpose"), multiLine, &Site::GetCasePurpose, &Site::SetCasePurpose);
        Rows.Add(Label("CaseNotes"), multiLine, &Site::GetCaseNotes, &Site::SetCaseNotes);
        Rows.Section("Site Information");
        Rows.Add(Label("SiteName"), KVF_TextRow(nameLength), &Site::GetSiteName, &Site::SetSiteName);
        Rows.Add(Label("SiteNotes"), multiLine, &Site::GetSiteNotes, &Site::SetSiteNotes);
        Rows.Section("Noise Models");
        // The row is kept in Models because the hiding conditions below read the ticked models
        // from its control, not from the site, so a tick takes effect before it is saved.
        Models = &Rows.Add(Label("NoiseModels"), KVF_CustomRow<Dravik_NoiseModelIdSetInputGlyph>([] {
                               return new Dravik_NoiseModelIdSetInputGlyph();
                           }),
                           &Site::GetNoiseModels, &Site::SetNoiseModels);
        Rows.Section("Reference Point");
        Rows.Add(Label("ReferencePointName"), KVF_TextRow(nameLength), &Site::GetReferencePointName,
                 &Site::SetReferencePointName);
        // This must stay a reference. The Place lambda captures it and runs after the
        // constructor's locals are gone, which works because the capture then refers to the row
        // held by Rows; a copy made here would be left dangling.
        auto &location =
            Rows.Add(Label("ReferencePointLocation"),
                     KVF_CustomRow<KVGISxKVF_CoordinateInputGlyph>(&Dravik_CreateReferencePointLocationInput),
                     &Site::GetReferencePointLocation, &Site::SetReferencePointLocation)
                .Within();
        // The label is added by hand, and whatever stands between AddControl_Start and
        // AddControl_End forms the one control entry beside it: the coordinate input followed by
        // the datum text.
        Rows.Place([&location](Dravik_TableRowLayout &layout) {
            Dravik_TableCreator &creator = layout.AccessCreator();
            creator.AddLabel(Label("ReferencePointLocation"));
            creator.AddControl_Start();
            creator.AddControl_AddControl(location.Get());
            creator.AddControl_AddSpace();
            creator.AddControl_AddLabel("WGS-84 Datum");
            creator.AddControl_End();
        });
        Rows.Add(Label("ReferencePointElevation"), Dravik_ElevationRow(), &Site::GetReferencePointElevation,
                 &Site::SetReferencePointElevation)
            .Unit(" above mean sea level");
        Rows.Section("Operations");
        // The label and the limits both come from the site's field declaration, so a change of
        // range is made there and the input follows.
        const KV_FieldInfo &flyingDays = Site::GetFieldInfo("AverageFlyingDaysPerMonth");
        Rows.Add(flyingDays.Label, KVF_FloatRow(30, 6, flyingDays.Lowest, flyingDays.Highest),
                 &Site::GetAverageFlyingDaysPerMonth, &Site::SetAverageFlyingDaysPerMonth)
            .HideWhen(Hides(Row_FlyingDays));
        const KV_FieldInfo &annualDays = Site::GetFieldInfo("AnnualOperatingDays");
        Rows.Add(annualDays.Label,
                 KVF_IntegerRow(365, int32_t(annualDays.Lowest), int32_t(annualDays.Highest), 3),
                 &Site::GetAnnualOperatingDays, &Site::SetAnnualOperatingDays)
            .HideWhen(Hides(Row_AnnualDays));
        // A stored number of periods other than two shows, and saves, as three.
        Rows.Add(
            Label("NumDailyPeriods"), KVF_ChoiceRow({TwoPeriods, ThreePeriods}),
            KVF_RowField<Site, int32_t>{
                [](const Site &site) { return site.GetNumDailyPeriods() == Site::NumDailyPeriods_2 ? 0 : 1; },
                [](Site &site, const int32_t &index) {
                    // Index 1 stores three periods whatever was stored before. A site holding 1,
                    // for example, shows index 1 and becomes three when this setter runs.
                    site.SetNumDailyPeriods(index == 0 ? Site::NumDailyPeriods_2 : Site::NumDailyPeriods_3);
                }});
        Rows.Section("Magnetic Declination");
        // The declination as its size and its direction; a west declination is stored negative.
        const KV_FieldInfo &declination = Site::GetFieldInfo("MagneticDeclination");
        // The upper limit is the larger magnitude of the two ends of the declared range: a range
        // of -30 to 30 would let the size run from 0 to 30. The sign is left to the direction row.
        auto &size =
            Rows.Add(declination.Label,
                     KVF_FloatRow(0, 4, 0, std::max(-declination.Lowest, declination.Highest),
                                  KVF_FloatInput_NoExponent),
                     KVF_RowField<Site, double>{
                         [](const Site &site) { return std::fabs(site.GetMagneticDeclination()); },
                         [](Site &site, const double &value) {
                             // The size keeps the stored sign: with -5 stored, entering 7 stores
                             // -7. The direction setter then settles the sign, so the size has to
                             // be set first. From a stored 0, size 7 and West give 7 and then -7;
                             // in the reverse order the 0 could not carry the west sign and 7
                             // would remain.
                             site.SetMagneticDeclination(site.GetMagneticDeclination() < 0 ? -value : value);
                         }})
                .Within()
                .Unit(declination.Units);
        auto &direction =
            Rows.Add(declination.Label, KVF_ChoiceRow({West, East}),
                     KVF_RowField<Site, int32_t>{
                         [](const Site &site) { return site.GetMagneticDeclination() < 0 ? 0 : 1; },
                         [](Site &site, const int32_t &index) {
                             // Taking the magnitude first makes the setter repeatable: West
                             // applied to -7 gives -7 again, not 7. A size of 0 has no direction,
                             // since negative zero is not less than 0, and so it is shown as East.
                             const double value = std::fabs(site.GetMagneticDeclination());
                             site.SetMagneticDeclination(index == 0 ? -value : value);
                         }})
                .Within();
        Rows.Place([&size, &direction](Dravik_TableRowLayout &layout) {
            Dravik_TableCreator &creator = layout.AccessCreator();
            creator.AddLabel(Label("MagneticDeclination"));
            creator.AddControl_Start();
            creator.AddControl_AddControl(size.Get());
            // B0 is the degree sign in single-byte Latin-1 and Windows-1252. Text added directly
            // after it must not begin with a hexadecimal digit, which the compiler would read as
            // part of the escape.
            creator.AddControl_AddLabel(" \xB0");
            creator.AddControl_AddSpace();
            creator.AddControl_AddControl(direction.Get());
            creator.AddControl_End();
        });
        Rows.Section("Contact Information");
        // The rows appear in the order of the ContactFields table, each with a box of its own from
        // CreateContactBox. A further contact field needs one more table entry whose key the site
        // declares.
        for (const ContactField &c : ContactFields)
            Rows.Add(Label(c.Key), KVF_CustomRow<KVF_TextEditGlyph>(&CreateContactBox), c.Get, c.Set);
        // The section carries the same condition as its row, so that the heading does not stay
        // behind above an empty space when the row is hidden.
        Rows.Section("Flight Track Advanced Options").HideWhen(Hides(Row_Tracks));
        Rows.Add(Label("ShowField_FlightTrack_Heading"),
                 KVF_CheckListRow({ShowFieldText("Heading", "flight track")}),
                 KVF_RowField<Site, std::vector<bool>>{[](const Site &site) {
                                                           return std::vector<bool>{
                                                               site.GetShowField_FlightTrack_Heading()};
                                                       },
                                                       [](Site &site, const std::vector<bool> &shown) {
                                                           // The vector holds one flag per check box, in the
                                                           // order of the texts. The checked access at() throws
                                                           // if the list is ever shorter than the setter
                                                           // expects.
                                                           site.SetShowField_FlightTrack_Heading(shown.at(0));
                                                       }})
            .HideWhen(Hides(Row_Tracks));
        Rows.Section("Flight Profile Advanced Options").HideWhen(Hides(Row_Profiles));
        // One row holds three fields under the label of the first. The texts, the getter's list
        // and the setter's indexes must keep the same order: true, false, true means climb angle
        // and duration shown, climb rate not.
        Rows.Add(Label("ShowField_FlightProfile_ClimbAngle"),
                 KVF_CheckListRow({ShowFieldText("Climb Angle", "flight profile"),
                                   ShowFieldText("Climb Rate", "flight profile"),
                                   ShowFieldText("Duration", "flight profile")}),
                 KVF_RowField<Site, std::vector<bool>>{
                     [](const Site &site) {
                         return std::vector<bool>{site.GetShowField_FlightProfile_ClimbAngle(),
                                                  site.GetShowField_FlightProfile_ClimbRate(),
                                                  site.GetShowField_FlightProfile_SegmentDuration()};
                     },
                     [](Site &site, const std::vector<bool> &shown) {
                         site.SetShowField_FlightProfile_ClimbAngle(shown.at(0));
                         site.SetShowField_FlightProfile_ClimbRate(shown.at(1));
                         site.SetShowField_FlightProfile_SegmentDuration(shown.at(2));
                     }})
            .HideWhen(Hides(Row_Profiles));
        Rows.Section("Orvat Advanced Options").HideWhen(Hides(Row_Orvat));
        Rows.Add(Label("ShowOrvatNonHelicopterAttackAndYawAngles"),
                 KVF_CheckRow("Allow editing of attack and yaw angles for non-helicopter Orvat aircraft"),
                 &Site::GetShowOrvatNonHelicopterAttackAndYawAngles,
                 &Site::SetShowOrvatNonHelicopterAttackAndYawAngles)
            .HideWhen(Hides(Row_Orvat));
    }

    void AddAndLoadControls(KVF_ColumnGlyph *column) override {
        // The base class goes first, and the check below only reports. It leaves a trace in the
        // log that the stored number differs from what the page shows, without altering the site.
        Dravik_RowsView::AddAndLoadControls(column);
        const Site *site = GetEditedChunkAs<Site>();
        if (!site)
            return;
        const Site::NumDailyPeriodsType periods = site->GetNumDailyPeriods();
        if (periods != Site::NumDailyPeriods_2 && periods != Site::NumDailyPeriods_3)
            KV_Log << "Site page: the site holds " << int32_t(periods)
                   << " daily periods; the page shows three, which saving stores" << nl;
    }

    // The rows that matter only to some models follow the models ticked on the page.
    void UpdateDynamicViewState() override {
        Dravik_View::UpdateDynamicViewState();
        // The hiding conditions dereference the Models control without a check of their own, so
        // they must not be evaluated before both the row and its control exist.
        if (Models && *Models)
            Rows.UpdateHiddenRows();
    }

private:
    struct ContactField {
        const char *Key;
        KV_String (Site::*Get)() const;
        void (Site::*Set)(const KV_String &);
    };
    // Kept as data so that the constructor can add all contact rows in one loop; each entry ties a
    // declaration key to its matching getter and setter.
    static constexpr ContactField ContactFields[] = {
        {"Contact_Name", &Site::GetContact_Name, &Site::SetContact_Name},
        {"Contact_Position", &Site::GetContact_Position, &Site::SetContact_Position},
        {"Contact_Organization", &Site::GetContact_Organization, &Site::SetContact_Organization},
        {"Contact_Address", &Site::GetContact_Address, &Site::SetContact_Address},
        {"Contact_City", &Site::GetContact_City, &Site::SetContact_City},
        {"Contact_State", &Site::GetContact_State, &Site::SetContact_State},
        {"Contact_PostalCode", &Site::GetContact_PostalCode, &Site::SetContact_PostalCode},
        {"Contact_Country", &Site::GetContact_Country, &Site::SetContact_Country},
        {"Contact_Telephone", &Site::GetContact_Telephone, &Site::SetContact_Telephone},
        {"Contact_Fax", &Site::GetContact_Fax, &Site::SetContact_Fax},
        {"Contact_Email", &Site::GetContact_Email, &Site::SetContact_Email},
    };

    // The label the site's declaration gives the field under the key.
    static const KV_String &Label(const char *key) { return Site::GetFieldInfo(key).Label; }

    static KVF_TextEditGlyph *CreateContactBox() {
        auto *box = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        box->SetFixedSize(30, 1, KVF_TextEditGlyph::HorizontallyCompressible,
                          KVF_TextEditGlyph::VerticallyFixed);
        return box;
    }

    // Whether the row is hidden for the models ticked on the page, saved or not.
    std::function<bool()> Hides(HiddenRowType row) {
        // The set is read anew at each call, so one stored condition follows later ticks. The enum
        // value serves as the index into the array from RowsToHide.
        return [this, row] { return RowsToHide((*Models)->GetValue())[size_t(row)]; };
    }
    static std::array<bool, NumHiddenRows> RowsToHide(const Dravik_NoiseModelIdSet &models) {
        const auto none = [&models](const Dravik_NoiseModelIdSet &set) {
            // An empty intersection means that no ticked model uses the row. With bits 0101
            // ticked, a row for 0010 is hidden and a row for 0110 stays. With nothing ticked,
            // every row listed here is hidden.
            return (models & set).GetBits() == 0;
        };
        // The entries are matched to HiddenRowType by position alone. An enum value added without
        // an entry here would compile and read as false, leaving its row visible.
        return {none(Site::GetNoiseModelsUsingAverageFlyingDaysPerMonth()),
                none(Site::GetNoiseModelsUsingAnnualOperatingDays()),
                none(Dravik_GetFlightTrackChunkType()->GetNoiseModels()),
                none(Dravik_GetFlightProfileChunkType()->GetNoiseModels()),
                !models.Contains(Dravik_NoiseModelId_Orvat)};
    }

    // Starts as null and is set in the constructor; UpdateDynamicViewState tests it before the
    // hiding conditions run.
    Row<KVF_CustomRow<Dravik_NoiseModelIdSetInputGlyph>> *Models = nullptr;
};

class Dravik_ViewType_Site : public Dravik_ViewType {
public:
    Dravik_ViewType_Site() : Dravik_ViewType(Dravik_GetSiteChunkTypeId()) {}
    // Makes a new view at each call and hands it to the caller as a plain pointer; the view type
    // keeps no reference to it.
    Dravik_View *CreateView(const Dravik_ViewId &viewId) const override {
        return new Dravik_View_Site(viewId);
    }
};

namespace {
// Built during static initialization, after the strings at the top of the file. The order relative
// to other source files is not fixed, so the chunk type id its constructor asks for must be
// obtainable at that stage.
const Dravik_ViewType_Site ViewType_Site;
} // namespace
