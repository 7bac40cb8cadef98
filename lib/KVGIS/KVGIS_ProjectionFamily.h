/*
 * Builds each projected system from one traits type, which supplies the two transformation
 * classes, the type code and whether there are standard parallels. An options value is wrapped,
 * together with the global options, in a reference body, and the body is handed out inside a
 * KVGIS_CoordinateSystem. When coordinates are converted, the body turns its options into formula
 * parameters and builds the transformation with the ellipsoid of its datum. The macro at the end
 * gives each combination its plain names, and the longer template bodies are instantiated in the
 * source file.
 */
#pragma once
// The seven projected coordinate-system types built one way: Orthographic, Stereographic,
// AzimuthalEquidistant, LambertAzimuthalEqualArea, Equirectangular, LambertConformalConic and
// AlbersConicalEqualArea. Each has an options value (centre, the two standard parallels for the
// conics, false easting and northing, units), a body that converts through long-lat on its own
// datum with the formulas of KVGIS_ProjectionFormulas.h, and the usual create, test, options,
// registry, text and hash functions under its own type name.

#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_ProjectionFormulas.h"

// Compile-time description of one member of the family.
template <class ForwardT, class InverseT, KVGIS_CoordinateSystemCodeType CodeV, bool ConicV>
struct KVGIS_ProjectionTraits {
    using Forward = ForwardT;
    using Inverse = InverseT;
    // Identifies the member at run time in the Is test and in the hash, and at compile time where
    // one member differs from the rest, as in the well-known text.
    static constexpr KVGIS_CoordinateSystemCodeType Code = CodeV;
    // Decides whether the standard parallels exist for callers, and with that whether they are
    // stored, compared, hashed and printed.
    static constexpr bool Conic = ConicV;
};

// The value that defines one projected system apart from its global options such as the datum. It
// has plain value semantics and checks nothing: the setters accept any number, so limits on
// latitudes or parallels are the caller's concern.
template <class Traits> class KVGIS_ProjectionOptions {
public:
    KVGIS_ProjectionOptions() { SetToDefaultValue(); }
    // The requires clauses leave each member with just one of the two full constructors, so
    // parallels cannot be given to a projection that ignores them or forgotten for a conic. Here
    // the parallels keep the 0 of their member initialisers.
    KVGIS_ProjectionOptions(const KV_Point<double> &center, const KV_Point<double> &falseEastingAndNorthing,
                            const KVPU_PhysicalUnits &units) requires(!Traits::Conic)
        : CenterLongAndLat(center), FalseEastingAndNorthing(falseEastingAndNorthing), Units(units) {}
    // Takes the parallels in degrees, in the order first, second. They are neither sorted nor
    // checked against each other.
    KVGIS_ProjectionOptions(const KV_Point<double> &center, double firstParallel, double secondParallel,
                            const KV_Point<double> &falseEastingAndNorthing,
                            const KVPU_PhysicalUnits &units) requires(Traits::Conic)
        : CenterLongAndLat(center), FirstStandardParallel(firstParallel),
          SecondStandardParallel(secondParallel), FalseEastingAndNorthing(falseEastingAndNorthing),
          Units(units) {}

    // Also serves as the body of the default constructor, so a new field needs its default here.
    void SetToDefaultValue() {
        CenterLongAndLat = KV_Point<double>(0, 0);
        // The conics need parallels that are not both 0: in the usual conic formulas equal
        // parallels give a cone constant equal to the sine of the latitude, which is 0 at the
        // equator, and the formulas divide by it. The other members get 0, the same value their
        // full constructor leaves.
        FirstStandardParallel = Traits::Conic ? 20 : 0;
        SecondStandardParallel = Traits::Conic ? 60 : 0;
        FalseEastingAndNorthing = KV_Point<double>(0, 0);
        // Base distance units, the same that GetEquivalentStandardProjection puts in.
        Units = KVGIS_CoordinateSystem::GetBaseDistanceUnits();
    }

    const KV_Point<double> &GetCenterLongAndLat() const { return CenterLongAndLat; }
    void SetCenterLongAndLat(const KV_Point<double> &p) { CenterLongAndLat = p; }
    const KV_Point<double> &GetFalseEastingAndNorthing() const { return FalseEastingAndNorthing; }
    void SetFalseEastingAndNorthing(const KV_Point<double> &p) { FalseEastingAndNorthing = p; }
    const KVPU_PhysicalUnits &GetUnits() const { return Units; }
    void SetUnits(const KVPU_PhysicalUnits &u) { Units = u; }
    // Exists for conics only, so generic code has to call it inside if constexpr (Traits::Conic).
    double GetFirstStandardParallel() const requires(Traits::Conic) { return FirstStandardParallel; }
    void SetFirstStandardParallel(double v) requires(Traits::Conic) { FirstStandardParallel = v; }
    double GetSecondStandardParallel() const requires(Traits::Conic) { return SecondStandardParallel; }
    void SetSecondStandardParallel(double v) requires(Traits::Conic) { SecondStandardParallel = v; }

    // Compares the stored numbers exactly, without tolerance or unit conversion. A centre
    // longitude computed as 0.1 + 0.2 differs from one entered as 0.3, and a false easting of 1 in
    // one unit differs from 1000 in a unit a thousand times smaller. A NaN in a compared number
    // makes the options unequal even to themselves.
    bool operator==(const KVGIS_ProjectionOptions &o) const {
        return CenterLongAndLat.x == o.CenterLongAndLat.x && CenterLongAndLat.y == o.CenterLongAndLat.y &&
               (!Traits::Conic || (FirstStandardParallel == o.FirstStandardParallel &&
                                   SecondStandardParallel == o.SecondStandardParallel)) &&
               FalseEastingAndNorthing.x == o.FalseEastingAndNorthing.x &&
               FalseEastingAndNorthing.y == o.FalseEastingAndNorthing.y && Units == o.Units;
    }
    bool operator!=(const KVGIS_ProjectionOptions &o) const { return !(*this == o); }
    // No looser than operator==: options that differ in nothing but their units already count as
    // different.
    bool TransformationallyEqual(const KVGIS_ProjectionOptions &o) const { return *this == o; }

    // The parameters of the formulas: the units enter only through their scale.
    KVGIS_ProjectionParameters GetParameters() const {
        // The parallels are read from the fields, not through the getters, because this method is
        // compiled for every member and the getters exist for conics only. The other members pass
        // 0 for both.
        KVGIS_ProjectionParameters p;
        p.Center = CenterLongAndLat;
        p.FirstParallel = FirstStandardParallel;
        p.SecondParallel = SecondStandardParallel;
        p.FalseOrigin = FalseEastingAndNorthing;
        // The name of the units and their display format do not reach the formulas.
        p.K = Units.GetC1();
        return p;
    }

private:
    // Degrees, with the longitude in x and the latitude in y.
    KV_Point<double> CenterLongAndLat;
    // The initialisers matter: the constructor without parallels does not set these fields, yet
    // GetParameters reads them for every member.
    double FirstStandardParallel = 0, SecondStandardParallel = 0;
    // Expressed in Units, not in base units. SetUnits does not convert it, so a caller that
    // changes the units of existing options has to rescale the offset too.
    KV_Point<double> FalseEastingAndNorthing;
    KVPU_PhysicalUnits Units;
};

// Texts of each member: declared for every member below, defined beside the formulas.
template <class Traits> struct KVGIS_ProjectionTexts {
    // Shown to the user as the name of the system. The template gives no general definition for
    // these four, so a member whose texts are missing from the source file fails to link.
    static const char *const Name;
    static const char *const Title;
    // The projection name written into well-known text, which may differ from Name.
    static const char *const WellKnownTextName;
    // Used as the assertion text when options are requested from a system of another type.
    static const char *const TypeName;
};

// The body behind a KVGIS_CoordinateSystem of one member. It offers no way to change its options
// after construction; a variant is made by copying the options, altering the copy and building a
// new body, as GetEquivalentStandardProjection does.
template <class Traits>
class KVGIS_ProjectionCoordinateSystemReference : public KVGIS_CoordinateSystemReference {
public:
    using Options = KVGIS_ProjectionOptions<Traits>;
    using Texts = KVGIS_ProjectionTexts<Traits>;

    // The global options go to the base class and supply the datum, and so the ellipsoid, for both
    // transformations.
    KVGIS_ProjectionCoordinateSystemReference(const Options &options,
                                              const KVGIS_CoordinateSystemOptions_Global &global)
        : KVGIS_CoordinateSystemReference(global), Options_Local(options) {}

    KVPU_PhysicalUnits GetCartesianUnits() const override { return Options_Local.GetUnits(); }
    KVGIS_CoordinateSystemCodeType GetCoordinateSystemCode() const override { return Traits::Code; }
    KV_String GetName() const override { return Texts::Name; }
    KV_String GetDescription_Local() const override;
    // Compares the local options only; the global options take no part here. The cast gives null
    // for another member of the family or for a null argument, and either counts as unequal.
    bool Equal_Local(const KVGIS_CoordinateSystemReference *other) const override {
        auto *o = dynamic_cast<const KVGIS_ProjectionCoordinateSystemReference *>(other);
        return o && o->Options_Local == Options_Local;
    }
    // Inverse is the class that runs from projected coordinates to long-lat, so it belongs here
    // and Forward in the method below. Both must receive the same parameters and ellipsoid, or a
    // point taken there and back would not return to its place.
    KVGIS_CoordinateSystemTransformation GetToLongLatTransformation() const override {
        return KVGIS_CoordinateSystemTransformation(new typename Traits::Inverse(
            Options_Local.GetParameters(), GetGlobalOptions().Datum.GetEllipsoid()));
    }
    KVGIS_CoordinateSystemTransformation GetFromLongLatTransformation() const override {
        return KVGIS_CoordinateSystemTransformation(new typename Traits::Forward(
            Options_Local.GetParameters(), GetGlobalOptions().Datum.GetEllipsoid()));
    }
    // Keeps the centre and, for a conic, the parallels, and drops just the false origin and the
    // units. A system with a false easting of 500000 in feet becomes the same projection with
    // offset 0 in base units. Both arguments are ignored, since the options alone determine the
    // result.
    KVGIS_CoordinateSystem GetEquivalentStandardProjection(const KVGIS_Point &,
                                                           const KVGIS_CoordinateSystem &) const override {
        Options o = Options_Local;
        o.SetFalseEastingAndNorthing(KV_Point<double>(0, 0));
        o.SetUnits(KVGIS_CoordinateSystem::GetBaseDistanceUnits());
        // Passing on the global options keeps the new system on the same datum.
        return KVGIS_CoordinateSystem(new KVGIS_ProjectionCoordinateSystemReference(o, GetGlobalOptions()));
    }
    void Update_Local(KV_Hasher &h) const override;
    KV_String GetWellKnownTextRepresentationParameters() const override;
    // The conics compute on the ellipsoid, Lambert azimuthal equal area on the fixed sphere of
    // the ellipsoid's GetRadiusOfSphere, the others on the sphere of the semi-major axis.
    double GetWellKnownTextSphereRadius() const override {
        const KVGIS_Ellipsoid e = GetGlobalOptions().Datum.GetEllipsoid();
        // A conic returns 0 in place of a radius, as it has no sphere to report. The remaining
        // branches have to name the sphere their transformations use, because the two radii differ
        // on a flattened ellipsoid.
        if constexpr (Traits::Conic)
            return 0;
        else if constexpr (Traits::Code == KVGIS_CoordinateSystemCode_LambertAzimuthalEqualArea)
            return e.GetRadiusOfSphere();
        else
            return e.GetSemimajorAxis();
    }

    const Options &GetOptions() const { return Options_Local; }

private:
    Options Options_Local;
};

// Traits is deduced from the options, so the type of the options alone selects the projection.
template <class Traits>
KVGIS_CoordinateSystem
KVGIS_CreateProjectedCoordinateSystem(const KVGIS_ProjectionOptions<Traits> &options,
                                      const KVGIS_CoordinateSystemOptions_Global &global) {
    return KVGIS_CoordinateSystem(new KVGIS_ProjectionCoordinateSystemReference<Traits>(options, global));
}

// The options of a system of this type; the type's defaults, after the assertion, for another type.
template <class Traits>
KVGIS_ProjectionOptions<Traits> KVGIS_GetProjectionOptions(const KVGIS_CoordinateSystem &cs);
// Stores under the given key what the next function reads back; both are defined in the source
// file.
template <class Traits>
void KVGIS_SetProjectionOptions(KV_RegistryFolder *folder, const KV_String &key,
                                const KVGIS_ProjectionOptions<Traits> &options);
// Shares its name with the function that takes a coordinate system; the arguments tell them apart.
// The defaults are returned only when the folder has no subfolder of that name.
template <class Traits>
KVGIS_ProjectionOptions<Traits>
KVGIS_GetProjectionOptions(const KV_RegistryFolder *folder, const KV_String &key,
                           const KVGIS_ProjectionOptions<Traits> &defaultOptions);
template <class Traits>
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVGIS_ProjectionOptions<Traits> &o);
template <class Traits> KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_ProjectionOptions<Traits> &o);

// The names of each member: options, body, traits and the free functions.
#define KVGIS_DECLARE_PROJECTION_TYPE(Type, Code, Conic)                                                     \
    using KVGIS_ProjectionTraits_##Type =                                                                    \
        KVGIS_ProjectionTraits<KVGIS_LongLatTo##Type##CoordinateSystemTransformationReference,               \
                               KVGIS_##Type##ToLongLatCoordinateSystemTransformationReference, Code, Conic>; \
    template <> const char *const KVGIS_ProjectionTexts<KVGIS_ProjectionTraits_##Type>::Name;                \
    template <> const char *const KVGIS_ProjectionTexts<KVGIS_ProjectionTraits_##Type>::Title;               \
    template <> const char *const KVGIS_ProjectionTexts<KVGIS_ProjectionTraits_##Type>::WellKnownTextName;   \
    template <> const char *const KVGIS_ProjectionTexts<KVGIS_ProjectionTraits_##Type>::TypeName;            \
    using KVGIS_CoordinateSystemOptions_##Type = KVGIS_ProjectionOptions<KVGIS_ProjectionTraits_##Type>;     \
    using KVGIS_CoordinateSystemReference_##Type =                                                           \
        KVGIS_ProjectionCoordinateSystemReference<KVGIS_ProjectionTraits_##Type>;                            \
    inline KVGIS_CoordinateSystem KVGIS_CreateCoordinateSystem_##Type(                                       \
        const KVGIS_CoordinateSystemOptions_##Type &o, const KVGIS_CoordinateSystemOptions_Global &g) {      \
        return KVGIS_CreateProjectedCoordinateSystem(o, g);                                                  \
    }                                                                                                        \
    inline bool KVGIS_CoordinateSystem_Is##Type(const KVGIS_CoordinateSystem &cs) {                          \
        return cs.GetCoordinateSystemCode() == Code;                                                         \
    }                                                                                                        \
    inline KVGIS_CoordinateSystemOptions_##Type KVGIS_CoordinateSystem_GetLocalOptions_##Type(               \
        const KVGIS_CoordinateSystem &cs) {                                                                  \
        return KVGIS_GetProjectionOptions<KVGIS_ProjectionTraits_##Type>(cs);                                \
    }                                                                                                        \
    inline void KVGIS_SetCoordinateSystemOptions_##Type(KV_RegistryFolder *folder, const KV_String &key,     \
                                                        const KVGIS_CoordinateSystemOptions_##Type &o) {     \
        KVGIS_SetProjectionOptions(folder, key, o);                                                          \
    }                                                                                                        \
    inline KVGIS_CoordinateSystemOptions_##Type KVGIS_GetCoordinateSystemOptions_##Type(                     \
        const KV_RegistryFolder *folder, const KV_String &key,                                               \
        const KVGIS_CoordinateSystemOptions_##Type &d) {                                                     \
        return KVGIS_GetProjectionOptions(folder, key, d);                                                   \
    }

// The first argument is pasted into the names, so Orthographic needs
// KVGIS_LongLatToOrthographicCoordinateSystemTransformationReference and its inverse to exist, and
// yields KVGIS_CreateCoordinateSystem_Orthographic and the rest. The last argument has to be true
// exactly for the members with two standard parallels. A line added here also needs its texts and
// its instantiation in the source file.
KVGIS_DECLARE_PROJECTION_TYPE(Orthographic, KVGIS_CoordinateSystemCode_Orthographic, false)
KVGIS_DECLARE_PROJECTION_TYPE(Stereographic, KVGIS_CoordinateSystemCode_Stereographic, false)
KVGIS_DECLARE_PROJECTION_TYPE(AzimuthalEquidistant, KVGIS_CoordinateSystemCode_AzimuthalEquidistant, false)
KVGIS_DECLARE_PROJECTION_TYPE(LambertAzimuthalEqualArea, KVGIS_CoordinateSystemCode_LambertAzimuthalEqualArea,
                              false)
KVGIS_DECLARE_PROJECTION_TYPE(Equirectangular, KVGIS_CoordinateSystemCode_Equirectangular, false)
KVGIS_DECLARE_PROJECTION_TYPE(LambertConformalConic, KVGIS_CoordinateSystemCode_LambertConformalConic, true)
KVGIS_DECLARE_PROJECTION_TYPE(AlbersConicalEqualArea, KVGIS_CoordinateSystemCode_AlbersConicalEqualArea, true)

#undef KVGIS_DECLARE_PROJECTION_TYPE
