/*
 * Holds the template bodies that the header only declares and instantiates them explicitly for the
 * seven members, so that other sources can link to them. The options leave here by several routes:
 * a registry folder and back, a description, well-known text, a text stream and a hash. Each route
 * carries the centre, the false origin and the units, and adds the two standard parallels for the
 * conics. A new option therefore has to be added to each route, as well as to the comparison in
 * the header.
 */
#include "KVGIS_ProjectionFamily.h"

#include "KV_Assert.h"
#include "KV_DeveloperTest.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"

static const char *const SourceFile = "KVGIS_ProjectionFamily.cpp";

// Defines the four texts of one member as explicit specialisations. These are ordinary
// definitions, not templates, so they must stay in a single source file. TypeName is made from the
// macro argument itself: Orthographic gives "Ref_Orthographic".
#define KVGIS_DEFINE_PROJECTION_TEXTS(Type, NameText, WktText, TitleText)                                    \
    template <> const char *const KVGIS_ProjectionTexts<KVGIS_ProjectionTraits_##Type>::Name = NameText;     \
    template <> const char *const KVGIS_ProjectionTexts<KVGIS_ProjectionTraits_##Type>::Title = TitleText;   \
    template <>                                                                                              \
    const char *const KVGIS_ProjectionTexts<KVGIS_ProjectionTraits_##Type>::WellKnownTextName = WktText;     \
    template <>                                                                                              \
    const char *const KVGIS_ProjectionTexts<KVGIS_ProjectionTraits_##Type>::TypeName = "Ref_" #Type;

// The second argument is what the user sees as the name and the third is what goes into well-known
// text. They may differ, as for Equirectangular, which is written as "Equidistant_Cylindrical";
// changing the third changes what readers of the exported text have to recognise.
KVGIS_DEFINE_PROJECTION_TEXTS(Orthographic, "Orthographic", "Orthographic",
                              "Orthographic Coordinate System Options")
KVGIS_DEFINE_PROJECTION_TEXTS(Stereographic, "Stereographic", "Stereographic",
                              "Stereographic Coordinate System Options")
KVGIS_DEFINE_PROJECTION_TEXTS(AzimuthalEquidistant, "Azimuthal Equidistant", "Azimuthal Equidistant",
                              "Azimuthal Equidistant Coordinate System Options")
KVGIS_DEFINE_PROJECTION_TEXTS(LambertAzimuthalEqualArea, "Lambert Azimuthal Equal Area",
                              "Lambert Azimuthal Equal Area",
                              "Lambert Azimuthal Equal Area Coordinate System Options")
KVGIS_DEFINE_PROJECTION_TEXTS(Equirectangular, "Equirectangular", "Equidistant_Cylindrical",
                              "Equirectangular Coordinate System Options")
KVGIS_DEFINE_PROJECTION_TEXTS(LambertConformalConic, "Lambert Conformal Conic", "Lambert_Conformal_Conic",
                              "LambertConformalConic Coordinate System Options")
KVGIS_DEFINE_PROJECTION_TEXTS(AlbersConicalEqualArea, "Albers Conical Equal Area", "Albers",
                              "AlbersConicalEqualArea Coordinate System Options")

template <class Traits>
KV_String KVGIS_ProjectionCoordinateSystemReference<Traits>::GetDescription_Local() const {
    const Options &o = Options_Local;
    // The long-lat system takes this system's global options, so the centre is formatted on the
    // same datum that the projection uses.
    KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat(GetGlobalOptions());
    KV_StringStream s;
    s << GetName() << nl;
    s << "    Center Longitude and Latitude: " << longLat.Format(o.GetCenterLongAndLat(), longLat) << nl;
    // The test must be made at compile time: the parallel getters are constrained to conics, so an
    // ordinary if would not compile for the other members. The degree sign is the single byte B0,
    // as in Latin-1.
    if constexpr (Traits::Conic)
        s << "    Standard Parallels: " << o.GetFirstStandardParallel() << " and "
          << o.GetSecondStandardParallel() << " \xB0" << nl;
    const KVPU_PhysicalUnits &u = o.GetUnits();
    // The offsets are printed as stored, without conversion, because they are already in the units
    // named after them.
    s << "    False Easting: " << KV_Put<double>(o.GetFalseEastingAndNorthing().x, u.GetDisplayFormat())
      << " " << u.GetName()
      << "    False Northing: " << KV_Put<double>(o.GetFalseEastingAndNorthing().y, u.GetDisplayFormat())
      << " " << u.GetName();
    return s;
}

// The code goes in first so that two members with identical options, such as a default
// Orthographic and a default Stereographic, feed different data to the hash. The cast fixes its
// width at 32 bits whatever the underlying type of the enumeration.
template <class Traits>
void KVGIS_ProjectionCoordinateSystemReference<Traits>::Update_Local(KV_Hasher &h) const {
    h << int32_t(Traits::Code) << Options_Local;
}

// The azimuthal projections keep the common parameter names, which GIS readers take for them. The
// conics and the equidistant cylindrical use the ESRI names: readers know these projections only
// under those, and take a latitude_of_origin of the equidistant cylindrical as its origin, not as
// its latitude of true scale (the centre latitude here; y counts from the equator).
template <class Traits>
KV_String
KVGIS_ProjectionCoordinateSystemReference<Traits>::GetWellKnownTextRepresentationParameters() const {
    const Options &o = Options_Local;
    const KV_Point<double> &center = o.GetCenterLongAndLat(), &falseOrigin = o.GetFalseEastingAndNorthing();
    KV_String text = GetWellKnownTextRepresentationProjection(Texts::WellKnownTextName);
    // With a centre of (10, 45) a conic writes Central_Meridian 10 and Latitude_Of_Origin 45,
    // while the equidistant cylindrical writes Central_Meridian 10 and Standard_Parallel_1 45 and
    // no latitude of origin. The x of the centre is the longitude and y the latitude throughout.
    if constexpr (Traits::Conic)
        text = text + GetWellKnownTextRepresentationParameter("Central_Meridian", center.x) +
               GetWellKnownTextRepresentationParameter("Latitude_Of_Origin", center.y) +
               GetWellKnownTextRepresentationParameter("False_Easting", falseOrigin.x) +
               GetWellKnownTextRepresentationParameter("False_Northing", falseOrigin.y) +
               GetWellKnownTextRepresentationParameter("Standard_Parallel_1", o.GetFirstStandardParallel()) +
               GetWellKnownTextRepresentationParameter("Standard_Parallel_2", o.GetSecondStandardParallel());
    else if constexpr (Traits::Code == KVGIS_CoordinateSystemCode_Equirectangular)
        text = text + GetWellKnownTextRepresentationParameter("Central_Meridian", center.x) +
               GetWellKnownTextRepresentationParameter("Standard_Parallel_1", center.y) +
               GetWellKnownTextRepresentationParameter("False_Easting", falseOrigin.x) +
               GetWellKnownTextRepresentationParameter("False_Northing", falseOrigin.y);
    else
        text = text + GetWellKnownTextRepresentationParameter_CenterLongitude(center.x) +
               GetWellKnownTextRepresentationParameter_CenterLatitude(center.y) +
               GetWellKnownTextRepresentationParameter_FalseEasting(falseOrigin.x) +
               GetWellKnownTextRepresentationParameter_FalseNorthing(falseOrigin.y);
    // The units close the text in all three branches, and the false easting and northing above are
    // numbers in these units.
    return text + GetWellKnownTextRepresentationParameter_Units(o.GetUnits());
}

// Traits cannot be deduced from the argument, so callers name it explicitly, as the per-type
// wrappers in the header do.
template <class Traits>
KVGIS_ProjectionOptions<Traits> KVGIS_GetProjectionOptions(const KVGIS_CoordinateSystem &cs) {
    // The cast tests the actual class of the body, not its code. It also yields null when there is
    // no body, so that case takes the same path as a system of another type.
    auto *ref = dynamic_cast<const KVGIS_ProjectionCoordinateSystemReference<Traits> *>(cs.GetReference());
    if (!ref) {
        // The assertion text is the type name that was expected, not the one that was found.
        KV_AssertFailed(KVGIS_ProjectionTexts<Traits>::TypeName, SourceFile);
        return KVGIS_ProjectionOptions<Traits>();
    }
    return ref->GetOptions();
}

// Writes the options into the subfolder named by the key. The value names and the Conic test have
// to match those of the reading function below, or a stored value is not found again.
template <class Traits>
void KVGIS_SetProjectionOptions(KV_RegistryFolder *folder, const KV_String &key,
                                const KVGIS_ProjectionOptions<Traits> &o) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetPoint(sub, "CenterLongAndLat", o.GetCenterLongAndLat());
    if constexpr (Traits::Conic) {
        KV_SetDouble(sub, "FirstStandardParallel", o.GetFirstStandardParallel());
        KV_SetDouble(sub, "SecondStandardParallel", o.GetSecondStandardParallel());
    }
    KV_SetPoint(sub, "FalseEastingAndNorthing", o.GetFalseEastingAndNorthing());
    KVPU_SetPhysicalUnits(sub, "Units", o.GetUnits());
}

// There are two levels of fallback. Without the subfolder the caller's defaults are returned
// whole; with it, a value that is missing falls back to the built-in default of the type, not to
// the caller's. A conic folder that holds only a centre thus comes back with parallels 20 and 60,
// whatever defaultOptions says.
template <class Traits>
KVGIS_ProjectionOptions<Traits>
KVGIS_GetProjectionOptions(const KV_RegistryFolder *folder, const KV_String &key,
                           const KVGIS_ProjectionOptions<Traits> &defaultOptions) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultOptions;
    // Starts from the built-in defaults, which each getter call below passes on as its own
    // fallback.
    KVGIS_ProjectionOptions<Traits> o;
    o.SetCenterLongAndLat(KV_GetPoint(sub, "CenterLongAndLat", o.GetCenterLongAndLat()));
    if constexpr (Traits::Conic) {
        o.SetFirstStandardParallel(KV_GetDouble(sub, "FirstStandardParallel", o.GetFirstStandardParallel()));
        o.SetSecondStandardParallel(
            KV_GetDouble(sub, "SecondStandardParallel", o.GetSecondStandardParallel()));
    }
    o.SetFalseEastingAndNorthing(KV_GetPoint(sub, "FalseEastingAndNorthing", o.GetFalseEastingAndNorthing()));
    o.SetUnits(KVPU_GetPhysicalUnits(sub, "Units", o.GetUnits()));
    return o;
}

// Writes the options alone, under the title of the member. Unlike GetDescription_Local it has no
// coordinate system at hand, so the centre appears as a plain point in degrees.
template <class Traits>
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVGIS_ProjectionOptions<Traits> &o) {
    f << KVGIS_ProjectionTexts<Traits>::Title;
    f << "    Center Longitude and Latitude = " << o.GetCenterLongAndLat() << " \xB0" << nl;
    if constexpr (Traits::Conic)
        f << "    Standard Parallels = " << o.GetFirstStandardParallel() << " and "
          << o.GetSecondStandardParallel() << " \xB0" << nl;
    f << "    False Easting and Northing = " << o.GetFalseEastingAndNorthing() << " "
      << o.GetUnits().GetName() << nl;
    return f << nl;
}

// Covers the same values as operator== of the options, so options that differ in any of them feed
// different input. The order is part of the digest: moving a value changes the hash of options
// that have not changed.
template <class Traits> KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_ProjectionOptions<Traits> &o) {
    h << o.GetCenterLongAndLat().x << o.GetCenterLongAndLat().y;
    // Left out for the other members, whose parallels are constrained away and carry no
    // information.
    if constexpr (Traits::Conic)
        h << o.GetFirstStandardParallel() << o.GetSecondStandardParallel();
    return h << o.GetFalseEastingAndNorthing().x << o.GetFalseEastingAndNorthing().y << o.GetUnits();
}

// Every member is instantiated here once.
#define KVGIS_INSTANTIATE_PROJECTION(Type)                                                                   \
    template class KVGIS_ProjectionCoordinateSystemReference<KVGIS_ProjectionTraits_##Type>;                 \
    template KVGIS_ProjectionOptions<KVGIS_ProjectionTraits_##Type> KVGIS_GetProjectionOptions(              \
        const KVGIS_CoordinateSystem &);                                                                     \
    template void KVGIS_SetProjectionOptions(                                                                \
        KV_RegistryFolder *, const KV_String &,                                                              \
        const KVGIS_ProjectionOptions<KVGIS_ProjectionTraits_##Type> &);                                     \
    template KVGIS_ProjectionOptions<KVGIS_ProjectionTraits_##Type> KVGIS_GetProjectionOptions(              \
        const KV_RegistryFolder *, const KV_String &,                                                        \
        const KVGIS_ProjectionOptions<KVGIS_ProjectionTraits_##Type> &);                                     \
    template KV_TextStreamFormatter &operator<<(                                                             \
        KV_TextStreamFormatter &, const KVGIS_ProjectionOptions<KVGIS_ProjectionTraits_##Type> &);           \
    template KV_Hasher &operator<<(KV_Hasher &,                                                              \
                                   const KVGIS_ProjectionOptions<KVGIS_ProjectionTraits_##Type> &);

// A member needs a line here as well as one in the text list above and one in the header's
// declaration list. Without this line the header still compiles, but users of the functions
// defined here fail to link.
KVGIS_INSTANTIATE_PROJECTION(Orthographic)
KVGIS_INSTANTIATE_PROJECTION(Stereographic)
KVGIS_INSTANTIATE_PROJECTION(AzimuthalEquidistant)
KVGIS_INSTANTIATE_PROJECTION(LambertAzimuthalEqualArea)
KVGIS_INSTANTIATE_PROJECTION(Equirectangular)
KVGIS_INSTANTIATE_PROJECTION(LambertConformalConic)
KVGIS_INSTANTIATE_PROJECTION(AlbersConicalEqualArea)
