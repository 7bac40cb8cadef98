/*
 * Decides how a case shows quantities and positions: it builds the default unit categories, ties
 * each category to a field that stores just a unit name, and works out the current coordinate
 * system. The DRAVIK_METRICS_UNITS list repeats one step for each quantity, in the field list and
 * in both lookups by name. The default categories are static objects filled on first use, and the
 * constructor copies them into a new chunk through the field list. Loading then only picks a unit
 * within the categories the chunk already holds, so the defaults have to be in place before it.
 */
#include "Dravik_Chunk_Metrics.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Site.h"

#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVPU_StandardCategories.h"
#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_UnitFactors.h"
#include "TESSAM_Checksum.h"

namespace {
// Serves twice: as the id of the chunk type and as the instance id under which Dravik_GetMetrics
// looks up the case's single metrics chunk.
const KV_UID &MetricsTypeId() {
    static const KV_UID id(KV_String("0012-fd58-0000-cd90-0498-d3b3-1b95-9137"));
    return id;
}

class Dravik_ChunkType_Metrics : public Dravik_ChunkType {
public:
    Dravik_ChunkType_Metrics()
        : Dravik_ChunkType(MetricsTypeId(), "Metrics", "Metrics", InstanceNumber_Single, Category_System,
                           Dravik_NoiseModelIdSet(~0u), 0, "", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    // The constructor sets every listed field to its default, so the new chunk can be used before
    // anything is loaded into it.
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Metrics; }
    // A unit whose name does not read would take the default, and every value shown in it change.
    bool ReadsEveryStoredValueAsItStands() const override { return true; }
};

const Dravik_ChunkType_Metrics ChunkType_Metrics;

// The degree sign of the Windows-1252 code page.
#define DEGREE "\xB0"

// One unit of a category. C1 is the size of the unit in base units: with sec as the base, min has
// 60, so 2.5 min is 150 sec.
struct UnitRow {
    const char *Name;
    double C1;
    const char *Format;
};

// Fills an empty category with the base units and its units, and names its default.
const KVPU_PhysicalUnitsCategory &FromScratch(KVPU_PhysicalUnitsCategory &category, const char *name,
                                              const char *baseUnits, std::initializer_list<UnitRow> units,
                                              const char *defaultUnits) {
    // The name doubles as the mark that the category is filled: a later call returns it untouched.
    // The name passed in must therefore not be empty, or every call would add the units again.
    if (category.GetCategoryName().GetLength() > 0)
        return category;
    category.SetCategoryName(name);
    category.SetBaseUnitsName(baseUnits);
    for (const UnitRow &row : units)
        category.AddStandardUnit(row.Name, row.C1, 0.0, row.Format);
    // Chosen by name, so it comes after the units have been added and must match one of their
    // names exactly.
    category.SetDefaultUnits(KV_String(defaultUnits));
    return category;
}

// Fills an empty category as a copy of a framework category, renamed when a name is given, with
// another default.
const KVPU_PhysicalUnitsCategory &FromStandard(KVPU_PhysicalUnitsCategory &category,
                                               const KVPU_PhysicalUnitsCategory &standard, const char *name,
                                               const char *defaultUnits) {
    // The same mark as in FromScratch. When no name is given, it relies on the name copied from
    // the framework category.
    if (category.GetCategoryName().GetLength() > 0)
        return category;
    // Works on a full copy, so the new name and default below leave the framework's own category
    // as it was for its other users.
    category = standard;
    // A null name or default keeps the one that came with the copy.
    if (name)
        category.SetCategoryName(name);
    if (defaultUnits)
        category.SetDefaultUnits(KV_String(defaultUnits));
    return category;
}
} // namespace

// Returns the same object on every call, filled by the first, so the reference stays valid while
// the program runs; the functions below work the same way. Lengths are held in m and shown in ft
// unless the case chooses otherwise: 30 m is about 98.4 ft.
const KVPU_PhysicalUnitsCategory &GetDefaultValue_Units_ShortDistance() {
    static KVPU_PhysicalUnitsCategory c;
    return FromScratch(c, "Short Distance (for example, runway widths)", "m",
                       {{"m", 1, ",0"}, {"ft", KV_MetersPerFoot, ",0"}, {"yards", 0.9144, ",0"}}, "ft");
}
// The units and their factors come from the framework category; only the category name and the
// default are set here.
const KVPU_PhysicalUnitsCategory &GetDefaultValue_Units_LongDistance() {
    static KVPU_PhysicalUnitsCategory c;
    return FromStandard(c, KVPU_GetCategory_TownScaleDistance_Meters(),
                        "Long Distance (for example, flight track dimensions)", "NM");
}
const KVPU_PhysicalUnitsCategory &GetDefaultValue_Units_Area() {
    // The factors kept as reciprocals are the exact values used.
    static KVPU_PhysicalUnitsCategory c;
    // Some factors are known as units per square metre, and C1 needs the inverse: 10.76391 sq. ft
    // to the sq. m gives 1 / 10.76391, about 0.0929 sq. m to the sq. ft. Replacing a quotient with
    // a rounded number would shift converted values slightly.
    return FromScratch(c, "Area", "sq. m",
                       {{"sq. m", 1, ",0"},
                        {"sq. km", 1000000, ",3"},
                        {"hectares", 10000, ",2"},
                        {"sq. ft", 1 / 10.76391, ",0"},
                        {"sq. yards", 1 / 1.19599, ",0"},
                        {"sq. miles", 1 / 3.8610216e-7, ",3"},
                        {"acres", 1 / 0.00024710538, ",2"}},
                       "sq. miles");
}
const KVPU_PhysicalUnitsCategory &GetDefaultValue_Units_Temperature() {
    static KVPU_PhysicalUnitsCategory c;
    return FromStandard(c, KVPU_GetCategory_CommonTemperature_C(), "Temperature", "F");
}
const KVPU_PhysicalUnitsCategory &GetDefaultValue_Units_Humidity() {
    static KVPU_PhysicalUnitsCategory c;
    return FromStandard(c, KVPU_GetCategory_RelativeHumidity_Percent(), nullptr, "%");
}
const KVPU_PhysicalUnitsCategory &GetDefaultValue_Units_Pressure() {
    static KVPU_PhysicalUnitsCategory c;
    return FromStandard(c, KVPU_GetCategory_AtmosphericPressure_mb(), nullptr, "in Hg");
}
const KVPU_PhysicalUnitsCategory &GetDefaultValue_Units_Frequency() {
    static KVPU_PhysicalUnitsCategory c;
    return FromStandard(c, KVPU_GetCategory_Frequency_Hz(), nullptr, "Hz");
}
const KVPU_PhysicalUnitsCategory &GetDefaultValue_Units_Heading() {
    static KVPU_PhysicalUnitsCategory c;
    // The single unit is the base and the default at once, so the three texts have to be
    // identical. With one unit there is nothing to switch to, and AddUnitsField gives such a
    // category no ChangeToOther.
    return FromScratch(c, "Heading", DEGREE " east of magnetic north",
                       {{DEGREE " east of magnetic north", 1, ""}}, DEGREE " east of magnetic north");
}
const KVPU_PhysicalUnitsCategory &GetDefaultValue_Units_Angle() {
    static KVPU_PhysicalUnitsCategory c;
    return FromScratch(c, "Angle", DEGREE, {{DEGREE, 1, ""}}, DEGREE);
}
// The base is knots itself, so airspeeds are held in knots and not in metres per second.
const KVPU_PhysicalUnitsCategory &GetDefaultValue_Units_Airspeed() {
    static KVPU_PhysicalUnitsCategory c;
    return FromScratch(c, "Airspeed", "kts", {{"kts", 1, ""}}, "kts");
}
// Durations are held in seconds; 90 sec shown in min is 90 / 60 = 1.5.
const KVPU_PhysicalUnitsCategory &GetDefaultValue_Units_ElapsedTime() {
    static KVPU_PhysicalUnitsCategory c;
    return FromScratch(c, "Elapsed Time (for example, runup durations)", "sec",
                       {{"sec", 1, ""}, {"min", 60, ",1"}, {"hr", 3600, ",2"}}, "sec");
}
const KVPU_PhysicalUnitsCategory &GetDefaultValue_Units_Impedance() {
    static KVPU_PhysicalUnitsCategory c;
    return FromScratch(c, "Ground Impedance", "kPa-s/m^2", {{"kPa-s/m^2", 1, ",0"}}, "kPa-s/m^2");
}

const KVGIS_CoordinateSystemInputToken &GetDefaultValue_CoordinateSystem_Manual_InputToken() {
    // The lambda allows several statements to prepare a constant that is built once, on the first
    // call.
    static const KVGIS_CoordinateSystemInputToken token = [] {
        KVGIS_CoordinateSystemInputToken t;
        KVGIS_CoordinateSystemOptions_LongLat longLat(KVGIS_CoordinateSystemOptions_LongLat::DecimalDegrees);
        // This is the setting that puts latitude ahead of longitude.
        longLat.Order = 1;
        t.SetOptions_LongLat(longLat);
        return t;
    }();
    return token;
}

KV_UID Dravik_GetMetricsChunkTypeId() {
    return MetricsTypeId();
}

Dravik_Chunk_Metrics *Dravik_GetMetrics(Dravik_Case &aCase) {
    // Gives null when the case has no chunk under this id or when that chunk is of another class.
    return dynamic_cast<Dravik_Chunk_Metrics *>(aCase.GetChunkByInstanceId(MetricsTypeId()));
}

namespace {
// A unit category is stored and hashed as the name of its default units alone; the category
// itself is the program's, so loading applies the stored name to it (an unknown name gives the
// base units). Another value is the category's next standard unit, when it has more than one.
KV_Field<Dravik_Chunk_Metrics> &AddUnitsField(KV_FieldList<Dravik_Chunk_Metrics> &list, const char *key,
                                              KVPU_PhysicalUnitsCategory Dravik_Chunk_Metrics::*member,
                                              const KVPU_PhysicalUnitsCategory &(*defaultValue)()) {
    using Metrics = Dravik_Chunk_Metrics;
    // Each operation captures the pointer to the member, so this one function serves all twelve
    // categories.
    KV_RecordFieldOperations<Metrics> units;
    units.Save = [member](const Metrics &m, KV_RegistryFolder *folder, const KV_String &k) {
        KV_SetString(folder, k, (m.*member).GetDefaultUnitsName());
    };
    // Changes just the chosen unit and leaves the category's units and factors alone. For short
    // distances a stored "yards" selects yards, a missing entry gives the default ft, and an
    // unknown name gives the base, m.
    units.Load = [member, defaultValue](Metrics &m, const KV_RegistryFolder *folder, const KV_String &k) {
        m.NoteUpdate();
        (m.*member).SetDefaultUnits_DefaultToBase(
            KV_GetString(folder, k, defaultValue().GetDefaultUnitsName()));
    };
    units.Hash = [member](const Metrics &m, KV_Hasher &h) {
        TESSAM_HashText(h, (m.*member).GetDefaultUnitsName());
    };
    // Compares the categories with their own operator, not the unit names that are saved and
    // hashed.
    units.Equal = [member](const Metrics &a, const Metrics &b) { return a.*member == b.*member; };
    units.Copy = [member](Metrics &to, const Metrics &from) {
        to.NoteUpdate();
        to.*member = from.*member;
    };
    // On a new chunk this is what gives the member its category name and units in the first place;
    // Load can only choose among units that are already there.
    units.SetToDefault = [member, defaultValue](Metrics &m) {
        m.NoteUpdate();
        m.*member = defaultValue();
    };
    // A category with a single unit, such as Heading or Airspeed, has no other value to change to,
    // so the operation stays unset.
    if (defaultValue().GetNumStandardUnits() > 1)
        units.ChangeToOther = [member](Metrics &m) {
            // The change is prepared on a copy and assigned in one step at the end, so NoteUpdate
            // still runs before the member changes.
            KVPU_PhysicalUnitsCategory category(m.*member,
                                                KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
            bool next = false;
            KV_String name;
            // The flag is raised on the unit that is the current default, and the next pass takes
            // that unit's name and stops. In a list of m, ft, yards with ft as the default, ft
            // raises the flag and yards is taken.
            for (auto u = category.GetStandardUnitsList(); u.IsValid(); u.Increment()) {
                if (next) {
                    name = u.Value().GetName();
                    break;
                }
                next = u.Value().GetName() == category.GetDefaultUnitsName();
            }
            // No name was taken because the default is the last unit or matches none, so the
            // choice wraps to the first: yards is followed by m.
            if (name.IsEmpty())
                name = category.GetStandardUnitsList().Value().GetName();
            category.SetDefaultUnits(name);
            m.NoteUpdate();
            m.*member = category;
        };
    // Returns the new field, so the caller can go on to set its saving stage.
    return list.AddRecordField(key, units, KV_FieldChecksum_UndoAndFull);
}

// The first of two systems, or UTM.
KVGIS_CoordinateSystemInputToken OtherToken(const KVGIS_CoordinateSystemInputToken &token) {
    // Copies every option and changes the system code alone. UTM becomes long-lat, while long-lat
    // and every other system become UTM, so the result always differs from the input.
    KVGIS_CoordinateSystemInputToken other = token;
    other.SetCoordinateSystemCode(token.GetCoordinateSystemCode() == KVGIS_CoordinateSystemCode_UTM
                                      ? KVGIS_CoordinateSystemCode_LongLat
                                      : KVGIS_CoordinateSystemCode_UTM);
    return other;
}

const KV_FieldKind<KVGIS_CoordinateSystemInputToken> FieldKind_InputToken{
    [](KV_RegistryFolder *f, const KV_String &k, const KVGIS_CoordinateSystemInputToken &v) {
        // Saves the options of all systems and not just of the chosen one, so settings made for
        // another system survive saving and loading.
        KVGIS_SetCoordinateSystemInputToken(f, k, v, KVGIS_CoordinateSystemInputToken_SaveAllOptions);
    },
    [](const KV_RegistryFolder *f, const KV_String &k, const KVGIS_CoordinateSystemInputToken &d) {
        return KVGIS_GetCoordinateSystemInputToken(f, k, d);
    },
    KV_HashWithOperator<KVGIS_CoordinateSystemInputToken>, nullptr, OtherToken};
} // namespace

// The unit names are hashed first and stored last.
const KV_FieldList<Dravik_Chunk_Metrics> &Dravik_Chunk_Metrics::GetFieldList() {
    using Metrics = Dravik_Chunk_Metrics;
    static const Dravik_ChunkFieldList<Metrics> list([](KV_FieldList<Metrics> &l) {
// Makes one field for each quantity, with a key formed from its name: Area is stored as
// "Units_Area". Renaming a quantity in the list would therefore change its key, and a unit stored
// under the old key would no longer be found.
#define DRAVIK_METRICS_FIELD(field)                                                                          \
    AddUnitsField(l, "Units_" #field, &Metrics::Units_##field, GetDefaultValue_Units_##field).SavedInStage(1);
        // Expanded ahead of the other fields, which places the units first in the hash; the saving
        // stage in the macro moves them to the end of the folder.
        DRAVIK_METRICS_UNITS(DRAVIK_METRICS_FIELD)
#undef DRAVIK_METRICS_FIELD
        l.Add("CoordinateSystemMethod", &Metrics::CoordinateSystemMethod,
              Dravik_FieldKind_Choice<CoordinateSystemMethodType,
                                      CoordinateSystemMethod_WithRespectToReferencePoint,
                                      CoordinateSystemMethod_Manual>(),
              CoordinateSystemMethod_Manual, KV_FieldChecksum_UndoAndFull)
            .Label("Coordinate System");
        l.Add("CoordinateSystem_WithRespectToReferencePoint_Units",
              &Metrics::CoordinateSystem_WithRespectToReferencePoint_Units,
              Dravik_FieldKind_Choice<CoordinateSystem_WithRespectToReferencePoint_UnitsType,
                                      CoordinateSystem_WithRespectToReferencePoint_Units_Feet,
                                      CoordinateSystem_WithRespectToReferencePoint_Units_Meters>(),
              CoordinateSystem_WithRespectToReferencePoint_Units_Feet, KV_FieldChecksum_UndoAndFull)
            .Label("Units");
        // The default comes from a function that ignores the chunk it is given, so all chunks
        // start with the same token.
        l.Add(
             "CoordinateSystem_Manual_InputToken", &Metrics::CoordinateSystem_Manual_InputToken,
             FieldKind_InputToken,
             [](const Metrics &) { return GetDefaultValue_CoordinateSystem_Manual_InputToken(); },
             KV_FieldChecksum_UndoAndFull)
            .Label("Coordinate System");
        // A number of any system's options that the input would refuse is read as stored and named by the
        // case check: every system's options are stored.
        Dravik_AddValuesOutsideLimitsWalk<Metrics>(
            [](const Metrics &m, const Dravik_PageLimitsFinder &finder) {
                // Has to equal the key the token field was added under above, as it tells the
                // finder which field a refused number belongs to.
                static const KV_String key("CoordinateSystem_Manual_InputToken");
                finder.CoordinateSystem(key, m.CoordinateSystem_Manual_InputToken, true);
            });
    });
    return list;
}

// The two enum members have no initial value of their own, so without this call they would hold
// indeterminate numbers.
Dravik_Chunk_Metrics::Dravik_Chunk_Metrics() {
    GetFieldList().SetToDefaults(*this);
}

// The members are copied through the field list, not one by one. A new member that is not added to
// the list would be missing from every copy, including those made by Clone.
Dravik_Chunk_Metrics::Dravik_Chunk_Metrics(const Dravik_Chunk_Metrics &other) : Dravik_Chunk(other) {
    GetFieldList().Copy(*this, other);
}

// The number is not checked against the table; GetCurrentCoordinateSystem treats one outside it as
// the reference-point method.
void Dravik_Chunk_Metrics::SetCoordinateSystemMethod(CoordinateSystemMethodType method) {
    NoteUpdate();
    CoordinateSystemMethod = method;
}

void Dravik_Chunk_Metrics::SetCoordinateSystem_WithRespectToReferencePoint_Units(
    CoordinateSystem_WithRespectToReferencePoint_UnitsType units) {
    NoteUpdate();
    CoordinateSystem_WithRespectToReferencePoint_Units = units;
}

void Dravik_Chunk_Metrics::SetCoordinateSystem_Manual_InputToken(
    const KVGIS_CoordinateSystemInputToken &token) {
    // Called before the change, as in the other setters.
    NoteUpdate();
    CoordinateSystem_Manual_InputToken = token;
}

const KVPU_PhysicalUnitsCategory *Dravik_Chunk_Metrics::FindUnits(const KV_String &quantity) const {
// Expands to one comparison per quantity, with the bare name: "Area" finds Units_Area, and
// "Units_Area" finds nothing. The pointer refers to a member of this chunk, so it is valid only as
// long as the chunk is, and later changes to the units show through it.
#define DRAVIK_METRICS_FIND(field)                                                                           \
    if (quantity == #field)                                                                                  \
        return &Units_##field;
    DRAVIK_METRICS_UNITS(DRAVIK_METRICS_FIND)
#undef DRAVIK_METRICS_FIND
    return nullptr;
}

const KVPU_PhysicalUnitsCategory *Dravik_FindDefaultUnits(const KV_String &quantity) {
// The same comparisons against the program's defaults. A default category is fetched only when its
// name matches, and the pointer stays valid while the program runs.
#define DRAVIK_METRICS_FIND_DEFAULT(field)                                                                   \
    if (quantity == #field)                                                                                  \
        return &GetDefaultValue_Units_##field();
    DRAVIK_METRICS_UNITS(DRAVIK_METRICS_FIND_DEFAULT)
#undef DRAVIK_METRICS_FIND_DEFAULT
    return nullptr;
}

// Builds the system anew on each call, so a changed unit or a moved reference point takes effect
// at the next call. In the reference-point case the stored number 0 gives feet, and 1 or any other
// number gives meters.
KVGIS_CoordinateSystem Dravik_Chunk_Metrics::GetCurrentCoordinateSystem() const {
    if (CoordinateSystemMethod == CoordinateSystemMethod_Manual)
        return CoordinateSystem_Manual_InputToken.GetCorrespondingCoordinateSystem();
    // Any other stored number is shown in the reference-point system without complaint: the
    // number comes from a case file.
    const KVPU_PhysicalUnits units = CoordinateSystem_WithRespectToReferencePoint_Units ==
                                             CoordinateSystem_WithRespectToReferencePoint_Units_Feet
                                         ? KVGIS_CoordinateSystemOptions_XY::GetFeetUnits()
                                         : KVGIS_CoordinateSystemOptions_XY::GetMeterUnits();
    Dravik_Case *aCase = GetContainingCase();
    // A chunk that belongs to no case has no site to ask, so the default location stands in for
    // the reference point.
    const KV_Point<double> reference =
        aCase ? Dravik_GetReferencePointLocation(*aCase) : Dravik_GetDefaultReferencePointLocation();
    // The reference point, given in storage coordinates, is paired with the point (0, 0), so
    // positions count from it. Both axes use the same units.
    const KVGIS_CoordinateSystemOptions_XY options(reference, Dravik_GetStoreageCoordinateSystem(),
                                                   "From reference point", KVGIS_Point(0, 0), units, units,
                                                   0.0, "east", "north");
    return KVGIS_CreateCoordinateSystem_XY(
        options, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}

void Dravik_Chunk_Metrics::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    // The unit names go in first, as they head the field list. Reordering that list or the
    // quantities would change the checksums of unchanged cases.
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_Metrics::SaveToFolder(KV_RegistryFolder *folder) const {
    // The base class part goes first here and in LoadFromFolder.
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_Metrics::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    // Covers the load as a whole; the unit fields call it again themselves as each is read.
    NoteUpdate();
    // The unit names are applied to the categories that the constructor set up, so loading works
    // on a constructed chunk and does not rebuild its units.
    GetFieldList().Load(*this, folder);
}
