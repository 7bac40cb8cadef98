/*
 * Describes the case's site object once, as a list of fields built from a macro table, and lets
 * that list set defaults, hash, save and load. A type object, constructed during static
 * initialization, creates sites and carries the identifier by which the case's site is later
 * looked up. The field list and the period kind are built on first use and then shared by the
 * sites. The case check reads the members directly, after the base class has made its own check.
 */
#include "Dravik_Chunk_Site.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"

#include "KV_Assert.h"
#include "KV_Registry.h"
#include "TESSAM_Checksum.h"

#include <string_view>

namespace {
// Held in a function so that the identifier is built on first use: the type object below is
// constructed during static initialization and needs it by then.
const KV_UID &SiteTypeId() {
    static const KV_UID id(KV_String("0012-1860-0000-cda9-04a4-226a-4ee5-5e62"));
    return id;
}

class Dravik_ChunkType_Site : public Dravik_ChunkType {
public:
    Dravik_ChunkType_Site()
        : Dravik_ChunkType(SiteTypeId(), "Case", "Case", InstanceNumber_Single, Category_User,
                           Dravik_NoiseModelIdSet(~0u), 10, "Dravik_CaseChunk_id", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Site; }
};

const Dravik_ChunkType_Site ChunkType_Site;

using Periods = Dravik_Chunk_Site::NumDailyPeriodsType;

// The field kinds the site's table names.
const KV_FieldKind<KV_String> &String = KV_FieldKind_Text;
const KV_FieldKind<double> &Double = KV_FieldKind_Double;
const KV_FieldKind<int32_t> &Int32 = KV_FieldKind_Int32;
const KV_FieldKind<bool> &Bool = KV_FieldKind_Bool;
const KV_FieldKind<KV_Point<double>> &Location = Dravik_FieldKind_Location;

// Another set adds or drops Rivvel.
const KV_FieldKind<Dravik_NoiseModelIdSet> Models{
    [](KV_RegistryFolder *f, const KV_String &k, const Dravik_NoiseModelIdSet &v) {
        Dravik_SetNoiseModelIdSet(f, k, v);
    },
    [](const KV_RegistryFolder *f, const KV_String &k, const Dravik_NoiseModelIdSet &d) {
        return Dravik_GetNoiseModelIdSet(f, k, d);
    },
    KV_HashWithOperator<Dravik_NoiseModelIdSet>, nullptr,
    [](const Dravik_NoiseModelIdSet &v) {
        // The exclusive or flips the one bit: a set with Rivvel loses it, a set without it gains
        // it, and the other bits stay, so the result differs from the input in either case.
        return Dravik_NoiseModelIdSet(v.GetBits() ^ Dravik_NoiseModelId_Rivvel);
    }};

// Two or three periods; any other stored number is a damaged field. Another number of periods is
// the other of two and three.
const KV_FieldKind<Periods> &DailyPeriods() {
    static const KV_FieldKind<Periods> kind = [] {
        KV_FieldKind<Periods> k = Dravik_FieldKind_Choice<Periods, Dravik_Chunk_Site::NumDailyPeriods_2,
                                                          Dravik_Chunk_Site::NumDailyPeriods_3>();
        // Replaces the function for the other value, so that a damaged number gets an answer too:
        // 2 gives 3, 3 gives 2 and a stored 7 gives 2.
        k.Other = [](const Periods &v) {
            return v == Dravik_Chunk_Site::NumDailyPeriods_2 ? Dravik_Chunk_Site::NumDailyPeriods_3
                                                             : Dravik_Chunk_Site::NumDailyPeriods_2;
        };
        return k;
    }();
    return kind;
}

// The limits of a site field's declaration: none, or lowest to highest.
struct SiteLimits {
    SiteLimits(double lowest, double highest, const char *quantity = nullptr, const char *units = nullptr)
        : Bounded(true), Lowest(lowest), Highest(highest), Quantity(quantity), Units(units) {}
    SiteLimits() = default;
    bool Bounded = false;
    double Lowest = 0.0;
    double Highest = 0.0;
    const char *Quantity = nullptr;
    const char *Units = nullptr;
    bool ChangesResults = true;
};
const SiteLimits NoLimits;
// A field no run reads.
const SiteLimits NoResults = [] {
    SiteLimits limits;
    limits.ChangesResults = false;
    return limits;
}();

bool IsBlank(const KV_String &text) {
    // Stripping the end is enough, as a text of blanks alone is all trailing blanks: three blanks
    // leave length 0, while " a " leaves 2.
    return KV_Strip(text, Strip_Trailing, ' ').GetLength() == 0;
}
} // namespace

KV_UID Dravik_GetSiteChunkTypeId() {
    return SiteTypeId();
}

Dravik_Chunk_Site *Dravik_GetSite(Dravik_Case &aCase) {
    // Null both when the case has no such object and when the object found is of another class, so
    // callers must test the result.
    return dynamic_cast<Dravik_Chunk_Site *>(aCase.GetChunkByInstanceId(SiteTypeId()));
}

Dravik_NoiseModelIdSet Dravik_GetSelectedNoiseModels(Dravik_Case &aCase) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    return site ? site->GetNoiseModels() : Dravik_NoiseModelIdSet();
}

// Only the noise models enter the list checksum.
const KV_FieldList<Dravik_Chunk_Site> &Dravik_Chunk_Site::GetFieldList() {
    using Site = Dravik_Chunk_Site;
    static const Dravik_ChunkFieldList<Site> list([](KV_FieldList<Site> &l) {
        // The site's numbers with a physical meaning are held to their page's limits: a month has
        // at most 31 days, a year 366, a declination is at most half a turn either way.
        const auto limit = [](KV_Field<Site> &field, const SiteLimits &limits) {
            if (limits.Bounded)
                Dravik_HoldToPageLimits(field, limits.Lowest, limits.Highest);
            if (limits.Quantity)
                field.Quantity(limits.Quantity);
            if (limits.Units)
                field.Units(limits.Units);
            if (!limits.ChangesResults)
                field.ChangesNoResults();
        };
// Each row adds its field, then its label, then its limits. The default sits in a function, so it
// is evaluated when asked for. The comparison with the row's own name picks the checksums:
// NoiseModels alone gets KV_FieldChecksum_All, while CaseName, for one, gets
// KV_FieldChecksum_UndoAndFull.
#define DRAVIK_SITE_FIELD(type, field, value, kind, label, limits)                                           \
    limit(l.Add(                                                                                             \
               #field, &Site::field, kind, [](const Site &) -> type { return value; },                       \
               std::string_view(#field) == "NoiseModels" ? KV_FieldChecksum_All                              \
                                                         : KV_FieldChecksum_UndoAndFull)                     \
              .Label(label),                                                                                 \
          limits);
        DRAVIK_SITE_FIELDS(DRAVIK_SITE_FIELD)
#undef DRAVIK_SITE_FIELD
        // The page's boxes are one a model. A bit that names none is read as stored, so that a set of
        // every bit keeps what it held, and named by the case check: the models' bits make at most
        // Dravik_AllNoiseModelBits.
        Dravik_AddValuesOutsideLimitsWalk<Site>([](const Site &site, const Dravik_PageLimitsFinder &finder) {
            static const KV_String key("NoiseModels");
            // The table gives NoiseModels no limits, so the helper above sets no range for it; its
            // bits are compared as one number here instead.
            finder.Number(key, site.NoiseModels.GetBits(), 0, Dravik_AllNoiseModelBits);
        });
    });
    return list;
}

const KV_FieldInfo &Dravik_Chunk_Site::GetFieldInfo(const char *key) {
    const KV_Field<Dravik_Chunk_Site> *field = GetFieldList().FindField(key);
    KV_AssertText(field != nullptr, "a site field", "editor/case/Dravik_Chunk_Site");
    // Static, so that the reference returned for an unknown key still refers to a living object if
    // the assertion lets execution go on.
    static const KV_FieldInfo none;
    return field ? field->GetInfo() : none;
}

Dravik_Chunk_Site::Dravik_Chunk_Site() {
    // The table's members have no initializers, so numbers and switches would be indeterminate
    // without this call. Clone copies the members instead and doesn't come through here.
    GetFieldList().SetToDefaults(*this);
}

void Dravik_Chunk_Site::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_Site::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_Site::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    // The list writes the members without going through the setters, so the update is noted here,
    // before they change, as the setters do.
    NoteUpdate();
    GetFieldList().Load(*this, folder);
}

void Dravik_Chunk_Site::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    // The checks don't stop at the first finding: a site with both names blank gets two errors. A
    // new site passes the three name checks, because its default texts aren't blank.
    if (IsBlank(CaseName))
        generator.AddError("The case doesn't have a name.  Please provide a case name.", GetInstanceId());
    if (IsBlank(SiteName))
        generator.AddError("The site doesn't have a name.  Please provide a site name.", GetInstanceId());
    if (IsBlank(ReferencePointName))
        generator.AddWarning("The case reference point doesn't have a name.  It is recommended that you "
                             "document the location used for the reference point.",
                             GetInstanceId());
    if (!NoiseModels.IsAnySupportedModelSelected())
        generator.AddError("No noise models are selected.  At least one noise model must be selected.",
                           GetInstanceId());
}

KV_String Dravik_Chunk_Site::NumDailyPeriodsTypeToName(NumDailyPeriodsType periods) {
    // The enumeration has int32_t as its underlying type, so a stored 7 is a value it can hold; it
    // matches no case and leaves the switch for the empty text.
    switch (periods) {
    case NumDailyPeriods_2:
        return "2  (day, night)";
    case NumDailyPeriods_3:
        return "3  (day, evening, night)";
    }
    return KV_String();
}
