/*
 * Implements the counted handle through which coordinate systems are passed by value, the default
 * behaviour of the reference objects behind it, and the conversion of geometry between two
 * systems. A handle forwards comparison, hashing, description and units to its reference, and the
 * last handle to go deletes that reference. Conversions first test whether the systems are equal
 * for the purpose, then look for a direct transformation, and otherwise chain steps through
 * long-lat and the base datum. The same references supply the parts of the well-known text, while
 * the registry functions store only the datum shared by all kinds of system.
 */
#include "KVGIS_CoordinateSystem.h"

#include "KVGIS_StoredChoice.h"

#include "KVPU_StandardCategories.h"

#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_DeveloperTest.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"
#include "KV_UnitFactors.h"

#include <cmath>

static const char *const SourceFile = "KVGIS_CoordinateSystem.cpp";

// ---- reference base ----

KVPU_PhysicalUnits KVGIS_CoordinateSystemReference::GetCartesianUnits() const {
    // Format, GetUnitsName and the handle's GetCartesianUnits all take their unit from here, so a
    // printed number and the unit name beside it stay in step.
    return KVGIS_CoordinateSystem::GetBaseDistanceUnits();
}

KV_String KVGIS_CoordinateSystemReference::GetUnitsName() const {
    return GetCartesianUnits().GetName();
}

KV_String KVGIS_CoordinateSystemReference::GetDescription_Global() const {
    return KV_String("    Datum: ") + GlobalOptions.Datum.GetExpandedName();
}

KV_String KVGIS_FormatCoordinateNumber(double value, const KV_String &displayFormat) {
    KV_StringStream s;
    s << KV_Put<double>(value, displayFormat);
    KV_String text = s;
    if (text.GetLength() > 0 && text[0] == '-') {
        for (int32_t i = 1; i < text.GetLength(); ++i)
            if (text[i] >= '1' && text[i] <= '9')
                return text;
        text = KV_String(text.GetCharPtr() + 1);
    }
    return text;
}

KV_String KVGIS_CoordinateSystemReference::Format(const KVGIS_Point &p,
                                                  const KVGIS_CoordinateSystem &system) const {
    KVGIS_CoordinateSystem self = GetThisCoordinateSystem();
    // The point arrives in the coordinates of the given system and is converted into this one only
    // when the two differ for transformation purposes.
    KVGIS_Point q = self.TransformationallyEqual(system) ? p : KVGIS_Transform(p, system, self);
    KVPU_PhysicalUnits units = GetCartesianUnits();
    KV_StringStream s;
    s << "x: " << KVGIS_FormatCoordinateNumber(q.x, units.GetDisplayFormat()) << " " << units.GetName()
      << "    y: " << KVGIS_FormatCoordinateNumber(q.y, units.GetDisplayFormat()) << " " << units.GetName();
    return s;
}

KVGIS_CoordinateSystemTransformationReference *
KVGIS_CoordinateSystemReference::GetOptimizedTransformation(const KVGIS_CoordinateSystemReference *) const {
    // Null tells KVGIS_GetTransformation that there is no direct way to the other system, and it
    // then builds the chain through long-lat.
    return nullptr;
}

KVGIS_CoordinateSystem
KVGIS_CoordinateSystemReference::GetEquivalentStandardProjection(const KVGIS_Point &,
                                                                 const KVGIS_CoordinateSystem &) const {
    // By default a system stands for itself, whatever the point and its system are.
    return GetThisCoordinateSystem();
}

KV_String KVGIS_CoordinateSystemReference::GetWellKnownTextRepresentationParameters() const {
    // GetWellKnownTextRepresentation returns before this call for XY and long-lat systems. Any
    // other kind of system has to supply its own parameters, or its text fails here.
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

KVGIS_CoordinateSystem KVGIS_CoordinateSystemReference::GetThisCoordinateSystem() const {
    // The new handle counts as one more owner of this object, so the object must be one that may
    // be deleted when its last handle goes.
    return KVGIS_CoordinateSystem(this);
}

void KVGIS_CoordinateSystemReference::DecrementReferenceCount() const {
    // The object may be gone when this returns, so a caller must not touch it through the same
    // pointer unless it holds another count.
    KV_AssertText(ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--ReferenceCount <= 0)
        delete this;
}

// ---- well-known text ----

KV_String KVGIS_CoordinateSystemReference::GetWellKnownTextRepresentationProjection(const KV_String &name) {
    // The projection has no leading comma, whereas parameters and units bring their own. It
    // therefore has to come first when the pieces are joined, as in
    // PROJECTION["..."],PARAMETER["...",0],UNIT["...",1].
    return KV_String("PROJECTION[\"") + name + "\"]";
}

KV_String
KVGIS_CoordinateSystemReference::GetWellKnownTextRepresentationParameter(const KV_String &name,
                                                                         const KV_String &valueText) {
    return KV_String(",PARAMETER[\"") + name + "\"," + valueText + "]";
}

KV_String KVGIS_CoordinateSystemReference::GetWellKnownTextRepresentationParameter(const KV_String &name,
                                                                                   double value) {
    return GetWellKnownTextRepresentationParameter(name, KV_ToString(value, "10"));
}

KV_String
KVGIS_CoordinateSystemReference::GetWellKnownTextRepresentationParameter_CenterLongitude(double value) {
    return GetWellKnownTextRepresentationParameter("central_meridian", value);
}
KV_String
KVGIS_CoordinateSystemReference::GetWellKnownTextRepresentationParameter_CenterLatitude(double value) {
    return GetWellKnownTextRepresentationParameter("latitude_of_origin", value);
}
KV_String
KVGIS_CoordinateSystemReference::GetWellKnownTextRepresentationParameter_FalseEasting(double value) {
    return GetWellKnownTextRepresentationParameter("false_easting", value);
}
KV_String
KVGIS_CoordinateSystemReference::GetWellKnownTextRepresentationParameter_FalseNorthing(double value) {
    return GetWellKnownTextRepresentationParameter("false_northing", value);
}
KV_String
KVGIS_CoordinateSystemReference::GetWellKnownTextRepresentationParameter_FirstStandardParallel(double value) {
    return GetWellKnownTextRepresentationParameter("standard_parallel_1", value);
}
KV_String KVGIS_CoordinateSystemReference::GetWellKnownTextRepresentationParameter_SecondStandardParallel(
    double value) {
    return GetWellKnownTextRepresentationParameter("standard_parallel_2", value);
}
KV_String KVGIS_CoordinateSystemReference::GetWellKnownTextRepresentationParameter_Units(
    const KVPU_PhysicalUnits &units) {
    return KV_String(",UNIT[\"") + units.GetName() + "\"," + KV_ToString(units.GetC1(), "10") + "]";
}

namespace {
// Keeps letters, digits, spaces, underscores and minus signs only. A quote or bracket in a name
// would otherwise end the quoted string or the element early and break the nesting of the whole
// text.
KV_String WellKnownTextName(const KV_String &text) {
    return KV_StringSubs::PassChars(
        text, KVLOW_Char::CharClass_UpperCaseLetter | KVLOW_Char::CharClass_LowerCaseLetter |
                  KVLOW_Char::CharClass_Digit | KVLOW_Char::CharClass_Space |
                  KVLOW_Char::CharClass_Underscore | KVLOW_Char::CharClass_MinusSign);
}
} // namespace

KV_String KVGIS_CoordinateSystem::GetWellKnownTextRepresentation() const {
    KVGIS_CoordinateSystemCodeType code = GetCoordinateSystemCode();
    // An XY system has no counterpart in this format. The caller gets a message beginning with
    // "Error:" in place of the representation, so the result has to be checked before it is
    // written to a file.
    if (code == KVGIS_CoordinateSystemCode_XY)
        return KV_String("Error: Coordinate system \"") + GetName() +
               "\" cannot be expressed in WellKnownTextRepresentation / .prj format";
    KVGIS_Datum datum = GetDatum();
    KVGIS_Ellipsoid ellipsoid = datum.GetEllipsoid();
    bool webMercator = code == KVGIS_CoordinateSystemCode_WebMercator;
    KV_String datumName = webMercator ? KV_String("unknown") : WellKnownTextName(datum.GetName());
    KV_String spheroidName = webMercator ? KV_String("unknown") : WellKnownTextName(ellipsoid.GetName());
    KV_String a = KV_ToString(ellipsoid.GetSemimajorAxis(), "1");
    double f = ellipsoid.GetFlattening();
    // The format gives the inverse flattening, with 0 standing for a sphere. The threshold avoids
    // dividing by a zero flattening; an ellipsoid with f = 0.00335281 gives about 298.257. Web
    // Mercator is declared as a sphere whatever its datum's ellipsoid is, with the semimajor axis
    // as radius.
    KV_String invf = (webMercator || f < 1e-8) ? KV_String("0") : KV_ToString(1 / f, "8");
    // A projection computed on a sphere declares that sphere, under a datum name of its own so
    // that a reader does not put the datum's ellipsoid back in its place.
    const double sphereRadius = Ref->GetWellKnownTextSphereRadius();
    if (sphereRadius > 0) {
        a = KV_ToString(sphereRadius, "1");
        datumName = datumName + " Sphere";
        // The name carries the radius rounded to whole metres, so 6371007.2 reads "Sphere of
        // radius 6371007"; the axis value is formatted separately from the unrounded radius.
        spheroidName =
            KV_String("Sphere of radius ") + KV_ToString(static_cast<long long>(std::llround(sphereRadius)));
        invf = "0";
    }
    // Starts with the quote that closes the GEOGCS name and ends with the bracket that closes
    // GEOGCS. Both returns below therefore open the name themselves and append this piece; a
    // change to either end must be made in all three places.
    KV_String geog = KV_String("\",DATUM[\"") + datumName + "\",SPHEROID[\"" + spheroidName + "\"," + a +
                     "," + invf + "]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";
    if (code == KVGIS_CoordinateSystemCode_LongLat)
        return KV_String("GEOGCS[\"GCS ") + datumName + geog;
    return KV_String("PROJCS[\"") + WellKnownTextName(GetName()) + "\",GEOGCS[\"" + datumName + geog + "," +
           Ref->GetWellKnownTextRepresentationParameters() + "]";
}

// ---- value ----

KVGIS_CoordinateSystem::KVGIS_CoordinateSystem(const KVGIS_CoordinateSystemReference *ref) : Ref(ref) {
    // The reference must not be null: it is used here and in the other methods without a test, and
    // there is no empty coordinate system.
    Ref->IncrementReferenceCount();
}

KVGIS_CoordinateSystem::KVGIS_CoordinateSystem(const KVGIS_CoordinateSystem &other) : Ref(other.Ref) {
    Ref->IncrementReferenceCount();
}

KVGIS_CoordinateSystem &KVGIS_CoordinateSystem::operator=(const KVGIS_CoordinateSystem &other) {
    // The new reference is counted before the old one is released. In a self-assignment with a
    // count of 1, the opposite order would delete the object and then keep a pointer to it.
    other.Ref->IncrementReferenceCount();
    Ref->DecrementReferenceCount();
    Ref = other.Ref;
    return *this;
}

KVGIS_CoordinateSystem::~KVGIS_CoordinateSystem() {
    Ref->DecrementReferenceCount();
}

bool KVGIS_CoordinateSystem::operator==(const KVGIS_CoordinateSystem &other) const {
    if (Ref == other.Ref)
        return true;
    // Two separately created references can still be equal, so differing pointers decide nothing;
    // both the global and the local parts have to agree.
    if (!Ref->Equal_Global(other.Ref))
        return false;
    return Ref->Equal_Local(other.Ref);
}

// The test the conversions rely on: when it holds, coordinates are passed on unchanged. A
// difference that affects coordinates must therefore make it false, or points would silently stay
// in the wrong system.
bool KVGIS_CoordinateSystem::TransformationallyEqual(const KVGIS_CoordinateSystem &other) const {
    if (Ref == other.Ref)
        return true;
    if (!Ref->TransformationallyEqual_Global(other.Ref))
        return false;
    return Ref->TransformationallyEqual_Local(other.Ref);
}

KV_String KVGIS_CoordinateSystem::GetDescription() const {
    return Ref->GetDescription_Local() + "\n" + Ref->GetDescription_Global();
}

KVPU_PhysicalUnits KVGIS_CoordinateSystem::GetCartesianUnits() const {
    // Only a cartesian system has a length unit for its coordinates; long-lat coordinates are
    // degrees.
    KV_AssertText(Ref->IsCartesian(), "Ref->IsCartesian()", SourceFile);
    return Ref->GetCartesianUnits();
}

void KVGIS_CoordinateSystem::Update(KV_Hasher &h) const {
    // Covers the same two parts that operator== compares. Whatever is hashed here must be equal
    // for systems that compare equal, or hashed lookups would miss them.
    Ref->Update_Local(h);
    Ref->Update_Global(h);
}

KVPU_PhysicalUnits KVGIS_CoordinateSystem::GetBaseDistanceUnits() {
    // These are the default units of the very category that GetDistanceUnitsCategory returns, so
    // both must keep naming the same one.
    return KVPU_GetCategory_TownScaleDistance_Meters().GetDefaultUnits();
}
KVPU_PhysicalUnits KVGIS_CoordinateSystem::GetFeetUnits() {
    // As in the functions below, the number is the length of one unit in metres, the base unit.
    return KVPU_PhysicalUnits("ft", KV_MetersPerFoot, "0,");
}
KVPU_PhysicalUnits KVGIS_CoordinateSystem::GetKilometerUnits() {
    return KVPU_PhysicalUnits("km", 1000, "3,");
}
KVPU_PhysicalUnits KVGIS_CoordinateSystem::GetMileUnits() {
    return KVPU_PhysicalUnits("miles", 1609.344, "3,");
}
KVPU_PhysicalUnits KVGIS_CoordinateSystem::GetNauticalMileUnits() {
    return KVPU_PhysicalUnits("NM", 1852, "3,");
}
const KVPU_PhysicalUnitsCategory &KVGIS_CoordinateSystem::GetDistanceUnitsCategory() {
    return KVPU_GetCategory_TownScaleDistance_Meters();
}

const KVGIS_CoordinateSystemOptions_Global &
KVGIS_CoordinateSystem_GetGlobalOptions(const KVGIS_CoordinateSystem &cs) {
    return cs.GetReference()->GetGlobalOptions();
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVGIS_CoordinateSystem &cs) {
    return f << cs.GetName();
}

KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_CoordinateSystem &cs) {
    cs.Update(h);
    return h;
}

uint32_t KV_Quick32BitHash(const KVGIS_CoordinateSystem &cs) {
    KV_Hasher h;
    h << cs;
    KV_UID id = h.GetHash();
    // Takes bytes 12 to 15 of the full hash, so KV_UID must hold at least 16 bytes. The bytes are
    // copied rather than read through a cast pointer, which avoids alignment and aliasing trouble;
    // the value depends on the machine's byte order.
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(&id);
    uint32_t word;
    std::memcpy(&word, bytes + 12, 4);
    return word;
}

void KVGIS_SetCoordinateSystemOptions_Global(KV_RegistryFolder *folder, const KV_String &key,
                                             const KVGIS_CoordinateSystemOptions_Global &options) {
    // The datum goes into a folder of its own under the key.
    // KVGIS_GetCoordinateSystemOptions_Global looks it up by the same folder name, so the two have
    // to change together.
    KVGIS_SetDatum(folder->GetFolder(key), "Datum", options.Datum);
}

KVGIS_CoordinateSystemOptions_Global
KVGIS_GetCoordinateSystemOptions_Global(const KV_RegistryFolder *folder, const KV_String &key,
                                        const KVGIS_CoordinateSystemOptions_Global &defaultOptions) {
    // A missing options folder or a missing datum folder means that nothing was stored, and the
    // caller's defaults apply; a stored value goes through the range check below.
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultOptions;
    const KV_RegistryFolder *datum = sub->GetFolderIfExists("Datum");
    if (!datum)
        return defaultOptions;
    // A datum beyond the table is a damaged file, not the default datum.
    return KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_StandardType(
        KVGIS_GetStoredChoice(datum, "Datum_Standard", KVGIS_Datum_Default, KVGIS_Datum_Default,
                              KVGIS_Datum_Num - 1, key + "/Datum/Datum_Standard"))));
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVGIS_CoordinateSystemOptions_Global &o) {
    return f << "    Datum = " << o.Datum.GetExpandedName() << "\n";
}

KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_CoordinateSystemOptions_Global &o) {
    return h << o.Datum;
}

// ---- conversions ----

KVGIS_CoordinateSystemTransformation KVGIS_GetTransformation(const KVGIS_CoordinateSystem &from,
                                                             const KVGIS_CoordinateSystem &to) {
    // Equal systems get the default-constructed transformation, which stands for no change. This
    // also keeps such pairs away from the step count below, where they could end up with no step
    // at all.
    if (from.TransformationallyEqual(to))
        return KVGIS_CoordinateSystemTransformation();
    KVGIS_Datum fromDatum = from.GetDatum(), toDatum = to.GetDatum();
    bool datumsEqual = fromDatum.FunctionallyEqual(toDatum);
    // A direct transformation is sought only between functionally equal datums, because a shortcut
    // between two projections would leave out the datum shift.
    if (datumsEqual) {
        if (KVGIS_CoordinateSystemTransformationReference *direct =
                from.GetReference()->GetOptimizedTransformation(to.GetReference()))
            return KVGIS_CoordinateSystemTransformation(direct);
    }
    // At most four steps are needed, and their order is fixed: projection to long-lat, source
    // datum to base datum, base datum to target datum, long-lat to projection. Between two
    // projections on different datums, neither of them the base, all four are used; from a
    // projection to long-lat on the same datum only the first remains.
    KVGIS_CoordinateSystemTransformation steps[4];
    int n = 0;
    if (!from.IsLongLat())
        steps[n++] = from.GetReference()->GetToLongLatTransformation();
    if (!datumsEqual) {
        // Each half of the datum shift is left out when its side already is the base datum, so a
        // shift from the base to another datum takes one step instead of two.
        if (!fromDatum.FunctionallyEqualToBaseDatum())
            steps[n++] = fromDatum.GetToBaseDatumTransformation();
        if (!toDatum.FunctionallyEqualToBaseDatum())
            steps[n++] = toDatum.GetFromBaseDatumTransformation();
    }
    if (!to.IsLongLat())
        steps[n++] = to.GetReference()->GetFromLongLatTransformation();
    switch (n) {
    case 1:
        return steps[0];
    case 2:
        return KVGIS_CoordinateSystemTransformation(
            new KVGIS_2ChainCoordinateSystemTransformationReference(steps[0], steps[1]));
    case 3:
        return KVGIS_CoordinateSystemTransformation(
            new KVGIS_3ChainCoordinateSystemTransformationReference(steps[0], steps[1], steps[2]));
    case 4:
        return KVGIS_CoordinateSystemTransformation(
            new KVGIS_4ChainCoordinateSystemTransformationReference(steps[0], steps[1], steps[2], steps[3]));
    default:
        // Reached with no steps, which means two long-lat systems without a datum step that
        // nevertheless did not compare as equal above. The coordinates then stay as they are.
        KV_AssertFailed("false", SourceFile);
        return KVGIS_CoordinateSystemTransformation();
    }
}

KVGIS_Point KVGIS_Transform(const KVGIS_Point &p, const KVGIS_CoordinateSystem &from,
                            const KVGIS_CoordinateSystem &to) {
    if (from.TransformationallyEqual(to))
        return p;
    // The transformation is built anew on each call. Code converting many separate points should
    // call KVGIS_GetTransformation once and reuse the result.
    return KVGIS_GetTransformation(from, to).Transform(p);
}

KVCG_Line KVGIS_Transform(const KVCG_Line &line, const KVGIS_CoordinateSystem &from,
                          const KVGIS_CoordinateSystem &to) {
    if (from.TransformationallyEqual(to))
        return line;
    return KVGIS_GetTransformation(from, to).Transform(line);
}

KVCG_Polygon KVGIS_Transform(const KVCG_Polygon &polygon, const KVGIS_CoordinateSystem &from,
                             const KVGIS_CoordinateSystem &to) {
    if (from.TransformationallyEqual(to))
        return polygon;
    return KVGIS_GetTransformation(from, to).Transform(polygon);
}

KVGIS_BBox KVGIS_TransformBoundingBox(const KVGIS_BBox &box, const KVGIS_CoordinateSystem &from,
                                      const KVGIS_CoordinateSystem &to) {
    if (from.TransformationallyEqual(to))
        return box;
    return KVGIS_GetTransformation(from, to).TransformBoundingBox(box);
}

// ---- legacy registry item ----

namespace {
// Registry streams of older versions held a coordinate system in an item of class 29; it is read
// and dropped, and the key then holds the integer 0.
class KVGIS_RegCoordinateSystem_Legacy1 : public KV_RegistryItem {
public:
    static KV_RegistryItem *CreateInstance() { return new KVGIS_RegCoordinateSystem_Legacy1; }
    void Read(KV_BinaryStreamParser &p) override {
        // What follows the version must be consumed exactly, or the items after this one in the
        // stream would be read from the wrong position. Version 1 holds a string and seven
        // doubles; for other versions nothing more is read.
        int32_t version = p.GetInt32();
        if (version == 1) {
            p.GetString();
            for (int i = 0; i < 7; ++i) {
                double d;
                p >> d;
            }
        }
    }
    // Writes version 0, for which Read expects no further data, so an item written again stays
    // readable although its contents were dropped.
    void Write(KV_BinaryStreamFormatter &f) const override { f << int32_t(29) << int32_t(0); }
    // Constant, since no contents are kept: any two of these items hash alike.
    void Hash(KV_Hasher &h) const override { h << int32_t(29) << int32_t(1328561673); }
    bool IsLegacyDatatype() const override { return true; }
    void UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key) override {
        KV_SetInt32(folder, key, 0);
    }
};

// The comma expression registers the class while static objects are initialised, and the variable
// exists only to make that happen. The number must match the one in Write.
const bool LegacyRegistered =
    (KV_Registry_RegisterClassID(29, &KVGIS_RegCoordinateSystem_Legacy1::CreateInstance), true);
} // namespace
