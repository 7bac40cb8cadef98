#pragma once
// The site chunk, the case's one object of the type named "Case": the case's title and notes,
// the noise models it runs, the site with its reference point (the origin of the plane and file
// coordinate systems), operating days and daily periods, the magnetic declination, switches for
// optional fields of other editors, and the analyst's contact information.

#include "Dravik_Chunk.h"
#include "Dravik_NoiseModelIdSet.h"

#include "KV_FieldList.h"
#include "KV_Point.h"

// X(type, field, default, kind, label, limits): every field of the site in declaration, file and
// hash order. The kind names how the field is stored and hashed; strings are hashed with their
// lengths. The label is the page's, its access key marked; the limits (SiteLimits(lowest, highest),
// or NoLimits) are those the page's input takes and the case check holds a stored value to, with
// the quantity or the fixed unit the page shows the value in. NoResults marks a field without limits
// that no run reads: a note, a display switch, a contact detail.
#define DRAVIK_SITE_FIELDS(X)                                                                                \
    X(KV_String, CaseName, "(one-line title of this case)", String, "Case &Name", NoLimits)                  \
    X(KV_String, CaseAbstract, "(summary of what this case represents)", String, "Case A&bstract", NoLimits) \
    X(KV_String, CasePurpose, "(summary of why this noise analysis was performed)", String, "Case &Purpose", \
      NoLimits)                                                                                              \
    X(KV_String, CaseNotes, "", String, "Case N&otes", NoResults)                                            \
    X(Dravik_NoiseModelIdSet, NoiseModels, Dravik_NoiseModelIdSet::GetDefaultNoiseModelIdSet(), Models,      \
      "Noise Models", NoLimits)                                                                              \
    X(KV_String, SiteName, "(location being modeled by this case)", String, "&Site Name", NoLimits)          \
    X(KV_String, SiteNotes, "", String, "S&ite Notes", NoResults)                                            \
    X(KV_String, ReferencePointName, "Reference Point", String, "&Reference Point Name", NoLimits)           \
    X(KV_Point<double>, ReferencePointLocation, Dravik_GetDefaultReferencePointLocation(), Location,         \
      "Reference Point Lat/Lon&g", NoLimits)                                                                 \
    X(double, ReferencePointElevation, 0.0, Double, "Reference Point Ele&vation",                            \
      SiteLimits(Dravik_GetMinHeightOrAltitude(), Dravik_GetMaxHeightOrAltitude(), "ShortDistance"))         \
    X(double, AverageFlyingDaysPerMonth, 30.0, Double, "Fl&ying Days per Month",                             \
      SiteLimits(Dravik_GetMinAverageFlyingDaysPerMonth(), Dravik_GetMaxAverageFlyingDaysPerMonth()))        \
    X(int32_t, AnnualOperatingDays, 365, Int32, "&Annual Operating Days",                                    \
      SiteLimits(Dravik_GetMinAnnualOperatingDays(), Dravik_GetMaxAnnualOperatingDays()))                    \
    X(NumDailyPeriodsType, NumDailyPeriods, NumDailyPeriods_2, DailyPeriods(), "N&umber of Daily Periods",   \
      NoLimits)                                                                                              \
    X(double, MagneticDeclination, 0.0, Double, "Magnetic &Declination",                                     \
      SiteLimits(Dravik_GetMinMagneticDeclination(), Dravik_GetMaxMagneticDeclination(), nullptr, "\xB0"))   \
    X(bool, ShowOrvatNonHelicopterAttackAndYawAngles, false, Bool, "Attack/Yaw Angles", NoResults)           \
    X(bool, ShowField_FlightTrack_Heading, true, Bool, "Fields", NoResults)                                  \
    X(bool, ShowField_FlightProfile_ClimbAngle, true, Bool, "Fields", NoResults)                             \
    X(bool, ShowField_FlightProfile_ClimbRate, true, Bool, "Fields", NoResults)                              \
    X(bool, ShowField_FlightProfile_SegmentDuration, true, Bool, "Fields", NoResults)                        \
    X(KV_String, Contact_Name, "", String, "Name", NoResults)                                                \
    X(KV_String, Contact_Position, "", String, "Position/Title", NoResults)                                  \
    X(KV_String, Contact_Organization, "", String, "Organization", NoResults)                                \
    X(KV_String, Contact_Address, "", String, "Address", NoResults)                                          \
    X(KV_String, Contact_City, "", String, "City", NoResults)                                                \
    X(KV_String, Contact_State, "", String, "State/Province", NoResults)                                     \
    X(KV_String, Contact_PostalCode, "", String, "Zip/Postal Code", NoResults)                               \
    X(KV_String, Contact_Country, "", String, "Country", NoResults)                                          \
    X(KV_String, Contact_Telephone, "", String, "Telephone", NoResults)                                      \
    X(KV_String, Contact_Fax, "", String, "Fax", NoResults)                                                  \
    X(KV_String, Contact_Email, "", String, "E-mail", NoResults)

// The reference point of a new site, which a case without a site takes too.
inline KV_Point<double> Dravik_GetDefaultReferencePointLocation() {
    return KV_Point<double>(-90.0, 40.0);
}

class Dravik_Chunk_Site : public Dravik_Chunk {
public:
    // The number of periods itself; a stored number other than 2 or 3 is kept as stored.
    enum NumDailyPeriodsType : int32_t { NumDailyPeriods_2 = 2, NumDailyPeriods_3 = 3 };

    Dravik_Chunk_Site();
    static const KV_FieldList<Dravik_Chunk_Site> &GetFieldList();
    // The declaration of the field under the key, which must be one of the site's: its page takes
    // each row's label and limits from it.
    static const KV_FieldInfo &GetFieldInfo(const char *key);

    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Site(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

#define DRAVIK_SITE_ACCESSORS(type, field, value, kind, label, limits)                                       \
    type Get##field() const {                                                                                \
        return field;                                                                                        \
    }                                                                                                        \
    void Set##field(const type &v) {                                                                         \
        NoteUpdate();                                                                                        \
        field = v;                                                                                           \
    }
    DRAVIK_SITE_FIELDS(DRAVIK_SITE_ACCESSORS)
#undef DRAVIK_SITE_ACCESSORS

    // "2  (day, night)" and "3  (day, evening, night)"; the empty text for any other number.
    static KV_String NumDailyPeriodsTypeToName(NumDailyPeriodsType periods);
    static Dravik_NoiseModelIdSet GetNoiseModelsUsingAverageFlyingDaysPerMonth() {
        return Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel);
    }
    static Dravik_NoiseModelIdSet GetNoiseModelsUsingAnnualOperatingDays() {
        return Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Kaldo |
                                      Dravik_NoiseModelId_Orvat | Dravik_NoiseModelId_Brisan);
    }

private:
#define DRAVIK_SITE_MEMBER(type, field, value, kind, label, limits) type field;
    DRAVIK_SITE_FIELDS(DRAVIK_SITE_MEMBER)
#undef DRAVIK_SITE_MEMBER
};

KV_UID Dravik_GetSiteChunkTypeId();
Dravik_Chunk_Site *Dravik_GetSite(Dravik_Case &aCase);
// The noise models the case runs.
Dravik_NoiseModelIdSet Dravik_GetSelectedNoiseModels(Dravik_Case &aCase);
