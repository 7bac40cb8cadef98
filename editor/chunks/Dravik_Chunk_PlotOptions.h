/*
 * Keeps one table of settings and lets the preprocessor turn each row into whatever a setting
 * needs. The class expands the table for its accessors and its members; the source file expands it
 * again for the defaults, the constructor and the field list. Values come in through the
 * constructor, the setters and LoadFromFolder, and go out through the getters, SaveToFolder and
 * Hash. A new setting is therefore one new row, plus any helper its default or kind names. Since a
 * row's key is also the stored key, renaming it makes values stored under the former name read as
 * absent.
 */
#pragma once
// The plot options chunk, the case's own drawing style: for each kind of object the colours used
// while editing, normally and in the background, its symbol, label switch and font, line widths,
// fills and opacities; the label templates of flight profiles and training routes; the impedance
// contour levels; the segment tables; the noise significance boundary; the map background and its
// layers. It is a system chunk, so the style travels with the case file, takes part in undo and is
// copied with the case, but is never listed.

#include "Dravik_Chunk.h"
#include "Dravik_TableDisplayOptions.h"

#include "KVGIS_MapLayerList.h"
#include "KVPIC_DashLinePattern.h"
#include "KVPIC_Symbol.h"
#include "KVR_AbstractFont.h"
#include "KVR_Color.h"
#include "KV_Array.h"
#include "KV_FieldList.h"
#include "KV_List.h"
#include "KV_String.h"

#include <cstdint>
#include <type_traits>

// X(type, key, default, kind): every setting in its one order, which is the order of the members,
// of the stored keys, of loading and of the checksums. The key is the registry key and names the
// member and its accessors; the kind names how the value is stored and hashed, and for a number the
// limits its style page holds it to (Millimeters, Percent, PrimaryCount, SecondaryCount: the limits
// below). The default is what a new chunk holds and what loading gives for an absent key; the names
// it uses are defined where the table is expanded with its defaults.
#define DRAVIK_PLOTOPTIONS_SETTINGS(X)                                                                       \
    X(KVR_Color, PointsOfInterest_Color_Editing, KVR_Blue, Color)                                            \
    X(KVR_Color, PointsOfInterest_Color_Normal, KVR_Black, Color)                                            \
    X(KVR_Color, PointsOfInterest_Color_Background, KVR_Black, Color)                                        \
    X(KVPIC_Symbol, PointsOfInterest_Symbol, KVPIC_GetMediumStarSymbol(), Symbol)                            \
    X(bool, PointsOfInterest_Label, true, Bool)                                                              \
    X(KVR_AbstractFont, PointsOfInterest_LabelFont, Arial(8, 400), Font)                                     \
    X(KVR_Color, Targets_Color_Editing, KVR_Blue, Color)                                                     \
    X(KVR_Color, Targets_Color_Normal, KVR_Black, Color)                                                     \
    X(KVR_Color, Targets_Color_Background, KVR_Black, Color)                                                 \
    X(KVPIC_Symbol, Targets_Symbol, RoundTargetSymbol(), Symbol)                                             \
    X(bool, Targets_Label, true, Bool)                                                                       \
    X(KVR_AbstractFont, Targets_LabelFont, Arial(8, 400), Font)                                              \
    X(KVR_Color, NavAids_Color_Editing, KVR_Blue, Color)                                                     \
    X(KVR_Color, NavAids_Color_Normal, KVR_Black, Color)                                                     \
    X(KVR_Color, NavAids_Color_Background, KVR_Black, Color)                                                 \
    X(KVPIC_Symbol, NavAids_Symbol, KVPIC_GetNavigationalAidSymbol(), Symbol)                                \
    X(bool, NavAids_Label, true, Bool)                                                                       \
    X(KVR_AbstractFont, NavAids_LabelFont, Arial(8, 400), Font)                                              \
    X(KVR_Color, Waypoints_Color_Editing, KVR_Blue, Color)                                                   \
    X(KVR_Color, Waypoints_Color_Normal, KVR_Black, Color)                                                   \
    X(KVR_Color, Waypoints_Color_Background, KVR_Black, Color)                                               \
    X(KVPIC_Symbol, Waypoints_Symbol, KVPIC_GetMediumTriangleSymbol(), Symbol)                               \
    X(bool, Waypoints_Label, true, Bool)                                                                     \
    X(KVR_AbstractFont, Waypoints_LabelFont, Arial(8, 400), Font)                                            \
    X(KVR_Color, Radials_Color_Editing, KVR_Blue, Color)                                                     \
    X(KVR_Color, Radials_Color_Normal, KVR_Black, Color)                                                     \
    X(KVR_Color, Radials_Color_Background, KVR_Black, Color)                                                 \
    X(double, Radials_LineWidth, 0.2, Millimeters)                                                           \
    X(bool, Radials_Label, true, Bool)                                                                       \
    X(KVR_AbstractFont, Radials_LabelFont, Arial(8, 700), Font)                                              \
    X(KVR_Color, Arcs_Color_Editing, KVR_Blue, Color)                                                        \
    X(KVR_Color, Arcs_Color_Normal, KVR_Black, Color)                                                        \
    X(KVR_Color, Arcs_Color_Background, KVR_Black, Color)                                                    \
    X(double, Arcs_LineWidth, 0.2, Millimeters)                                                              \
    X(bool, Arcs_Label, true, Bool)                                                                          \
    X(KVR_AbstractFont, Arcs_LabelFont, Arial(8, 700), Font)                                                 \
    X(KVR_Color, AvoidanceAreas_Color_Editing, KVR_Blue, Color)                                              \
    X(KVR_Color, AvoidanceAreas_Color_Normal, KVR_Maroon, Color)                                             \
    X(KVR_Color, AvoidanceAreas_Color_Background, KVR_Maroon, Color)                                         \
    X(double, AvoidanceAreas_LineWidth, 0.2, Millimeters)                                                    \
    X(bool, AvoidanceAreas_Label, true, Bool)                                                                \
    X(KVR_AbstractFont, AvoidanceAreas_LabelFont, Arial(8, 700), Font)                                       \
    X(KVR_Color, VTOLPads_Color_Editing, KVR_Blue, Color)                                                    \
    X(KVR_Color, VTOLPads_Color_Normal, KVR_Black, Color)                                                    \
    X(KVR_Color, VTOLPads_Color_Background, KVR_Black, Color)                                                \
    X(KVPIC_Symbol, VTOLPads_Symbol, KVPIC_GetHelipadSymbol(), Symbol)                                       \
    X(bool, VTOLPads_Label, true, Bool)                                                                      \
    X(KVR_AbstractFont, VTOLPads_LabelFont, Arial(8, 400), Font)                                             \
    X(KVR_Color, StaticPads_Color_Editing, KVR_Blue, Color)                                                  \
    X(KVR_Color, StaticPads_Color_Normal, KVR_Black, Color)                                                  \
    X(KVR_Color, StaticPads_Color_Background, KVR_Black, Color)                                              \
    X(KVPIC_Symbol, StaticPads_Symbol, KVPIC_GetStaticPadSymbol(), Symbol)                                   \
    X(bool, StaticPads_Label, true, Bool)                                                                    \
    X(KVR_AbstractFont, StaticPads_LabelFont, Arial(8, 400), Font)                                           \
    X(bool, StaticPads_ShowHeadings, true, Bool)                                                             \
    X(KVR_Color, Runways_OutlineColor_Editing, KVR_Blue, Color)                                              \
    X(KVR_Color, Runways_OutlineColor_Normal, KVR_Black, Color)                                              \
    X(KVR_Color, Runways_OutlineColor_Background, KVR_Black, Color)                                          \
    X(KVR_Color, Runways_FillColor, KVR_LightGray, Color)                                                    \
    X(double, Runways_OutlineWidth, 0.5, Millimeters)                                                        \
    X(bool, Runways_Label, true, Bool)                                                                       \
    X(KVR_AbstractFont, Runways_LabelFont, Arial(10, 700), Font)                                             \
    X(KVR_Color, FlightTracks_Color_Editing, KVR_Blue, Color)                                                \
    X(KVR_Color, FlightTracks_Color_Normal, KVR_Black, Color)                                                \
    X(KVR_Color, FlightTracks_Color_Background, KVR_DarkGray, Color)                                         \
    X(double, FlightTracks_LineWidth, 1.0, Millimeters)                                                      \
    X(KVR_AbstractFont, FlightTracks_LabelFont, Arial(8, 700), Font)                                         \
    X(KVR_Color, FlightTracks_LabelTextColor, KVR_Black, Color)                                              \
    X(KVR_Color, FlightTracks_LabelLineColor, KVR_Black, Color)                                              \
    X(double, FlightTracks_LabelLineWidth, 0.1, Millimeters)                                                 \
    X(bool, FlightProfiles_ShowLabels, true, Bool)                                                           \
    X(KV_String, FlightProfiles_LabelText_TessamFixedWing, LabelTextA, String)                               \
    X(KV_String, FlightProfiles_LabelText_TessamHelicopter, LabelTextB, String)                              \
    X(KV_String, FlightProfiles_LabelText_Kaldo, LabelTextC, String)                                         \
    X(KV_String, FlightProfiles_LabelText_Orvat_Helicopter, LabelTextD, String)                              \
    X(KV_String, FlightProfiles_LabelText_Orvat_TiltRotor, LabelTextC, String)                               \
    X(KV_String, FlightProfiles_LabelText_Orvat_FixedWing, LabelTextE, String)                               \
    X(KV_String, FlightProfiles_LabelText_Orvat_FixedWingVectoredThrust, LabelTextF, String)                 \
    X(KVR_Color, FlightProfiles_LabelTextColor, KVR_Black, Color)                                            \
    X(KVR_AbstractFont, FlightProfiles_LabelFont, Arial(8, 700), Font)                                       \
    X(KVR_Color, FlightProfiles_CalloutColor, KVR_Black, Color)                                              \
    X(double, FlightProfiles_CalloutWidth, 0.1, Millimeters)                                                 \
    X(bool, FlightProfiles_ShowArrows, true, Bool)                                                           \
    X(KVR_Color, FlightProfiles_ArrowColor_Editing, KVR_Blue, Color)                                         \
    X(KVR_Color, FlightProfiles_ArrowColor_Normal, KVR_Black, Color)                                         \
    X(KVR_Color, FlightProfiles_ArrowColor_Background, KVR_DarkGray, Color)                                  \
    X(double, FlightProfiles_ArrowSize, 5.0, Millimeters)                                                    \
    X(double, FlightProfiles_ArrowLineWidth, 1.0, Millimeters)                                               \
    X(bool, FlightProfiles_ShowDispersionBoundaries, true, Bool)                                             \
    X(KVR_Color, FlightProfiles_DispersionBoundaries_Color_Editing, KVR_Blue, Color)                         \
    X(KVR_Color, FlightProfiles_DispersionBoundaries_Color_Normal, KVR_Black, Color)                         \
    X(KVR_Color, FlightProfiles_DispersionBoundaries_Color_Background, KVR_DarkGray, Color)                  \
    X(double, FlightProfiles_DispersionBoundaries_LineWidth, 0.25, Millimeters)                              \
    X(KVR_Color, MilitaryOperatingAreas_Color_Editing, KVR_Blue, Color)                                      \
    X(KVR_Color, MilitaryOperatingAreas_Color_Normal, KVR_Black, Color)                                      \
    X(KVR_Color, MilitaryOperatingAreas_Color_Background, KVR_DarkGray, Color)                               \
    X(double, MilitaryOperatingAreas_LineWidth, 1.0, Millimeters)                                            \
    X(bool, MilitaryOperatingAreas_Label, false, Bool)                                                       \
    X(KVR_AbstractFont, MilitaryOperatingAreas_LabelFont, Arial(8, 700), Font)                               \
    X(KVR_Color, MilitaryTrainingRoutes_CenterlineColor_Editing, KVR_Blue, Color)                            \
    X(KVR_Color, MilitaryTrainingRoutes_CenterlineColor_Normal, KVR_Black, Color)                            \
    X(KVR_Color, MilitaryTrainingRoutes_CenterlineColor_Background, KVR_DarkGray, Color)                     \
    X(KVR_Color, MilitaryTrainingRoutes_EdgeColor_Editing, KVR_Black, Color)                                 \
    X(KVR_Color, MilitaryTrainingRoutes_EdgeColor_Normal, KVR_DarkGray, Color)                               \
    X(KVR_Color, MilitaryTrainingRoutes_EdgeColor_Background, KVR_Gray, Color)                               \
    X(double, MilitaryTrainingRoutes_CenterlineLineWidth, 1.0, Millimeters)                                  \
    X(double, MilitaryTrainingRoutes_EdgeLineWidth, 0.5, Millimeters)                                        \
    X(KVPIC_DashLinePattern, MilitaryTrainingRoutes_EdgeLinePattern, StockPattern(Solid), Pattern)           \
    X(bool, MilitaryTrainingRoutes_ShowLabels, true, Bool)                                                   \
    X(KVR_Color, MilitaryTrainingRoutes_LabelTextColor, KVR_Black, Color)                                    \
    X(KVR_AbstractFont, MilitaryTrainingRoutes_LabelFont, Arial(8, 700), Font)                               \
    X(KVR_Color, MilitaryTrainingRoutes_CalloutColor, KVR_Black, Color)                                      \
    X(double, MilitaryTrainingRoutes_CalloutWidth, 0.1, Millimeters)                                         \
    X(KV_String, MilitaryTrainingRoutes_LabelText, LabelTextG, String)                                       \
    X(KVR_Color, AttackRuns_FiringVolumeCenterColor_Editing, KVR_Blue, Color)                                \
    X(KVR_Color, AttackRuns_FiringVolumeCenterColor_Normal, KVR_Black, Color)                                \
    X(KVR_Color, AttackRuns_FiringVolumeCenterColor_Background, KVR_DarkGray, Color)                         \
    X(KVPIC_Symbol, AttackRuns_FiringVolumeCenterSymbol, SolidCircleSymbol(), Symbol)                        \
    X(KVR_Color, AttackRuns_NominalAttackVectorColor_Editing, KVR_Blue, Color)                               \
    X(KVR_Color, AttackRuns_NominalAttackVectorColor_Normal, KVR_Black, Color)                               \
    X(KVR_Color, AttackRuns_NominalAttackVectorColor_Background, KVR_DarkGray, Color)                        \
    X(double, AttackRuns_NominalAttackVectorLineWidth, 1.0, Millimeters)                                     \
    X(KVR_Color, AttackRuns_NominalFiringRangeColor_Editing, KVR_Blue, Color)                                \
    X(KVR_Color, AttackRuns_NominalFiringRangeColor_Normal, KVR_Black, Color)                                \
    X(KVR_Color, AttackRuns_NominalFiringRangeColor_Background, KVR_DarkGray, Color)                         \
    X(double, AttackRuns_NominalFiringRangeLineWidth, 0.5, Millimeters)                                      \
    X(KVR_Color, AttackRuns_FiringVolumeEdgesColor_Editing, (KVR_Color(64, 64, 255)), Color)                 \
    X(KVR_Color, AttackRuns_FiringVolumeEdgesColor_Normal, KVR_DarkGray, Color)                              \
    X(KVR_Color, AttackRuns_FiringVolumeEdgesColor_Background, KVR_Gray, Color)                              \
    X(double, AttackRuns_FiringVolumeEdgesLineWidth, 0.5, Millimeters)                                       \
    X(KVR_Color, Elevation_Points_Color_Editing, KVR_Blue, Color)                                            \
    X(KVPIC_Symbol, Elevation_Points_Symbol, KVPIC_GetSmallCrossSymbol(), Symbol)                            \
    X(bool, Elevation_Points_Label, true, Bool)                                                              \
    X(KVR_AbstractFont, Elevation_Points_LabelFont, Arial(8, 700), Font)                                     \
    X(KVR_Color, Elevation_GridArea_FillColor, KVR_Yellow, Color)                                            \
    X(double, Elevation_GridArea_FillOpacity, 20.0, Percent)                                                 \
    X(KVR_Color, Elevation_DataSourceArea_FillColor, KVR_Cyan, Color)                                        \
    X(double, Elevation_DataSourceArea_FillOpacity, 20.0, Percent)                                           \
    X(int32_t, Elevation_NumPrimaryContourLevels, 5, PrimaryCount)                                           \
    X(int32_t, Elevation_NumSecondaryContourLevels, 3, SecondaryCount)                                       \
    X(KVR_Color, Elevation_PrimaryContourColor, KVR_Brown, Color)                                            \
    X(KVR_Color, Elevation_SecondaryContourColor, KVR_LightBrown, Color)                                     \
    X(double, Elevation_PrimaryContourThicknessInMillimeters, 0.5, Millimeters)                              \
    X(double, Elevation_SecondaryContourThicknessInMillimeters, 0.1, Millimeters)                            \
    X(bool, Elevation_LabelContours, false, Bool)                                                            \
    X(KVR_AbstractFont, Elevation_ContourLabelFont, Arial(8, 700), Font)                                     \
    X(bool, Elevation_SmoothContours, true, Bool)                                                            \
    X(KVR_Color, Impedance_Points_Color_Editing, KVR_Blue, Color)                                            \
    X(KVPIC_Symbol, Impedance_Points_Initial_Symbol, KVPIC_GetSmallSquareSymbol(), Symbol)                   \
    X(KVPIC_Symbol, Impedance_Points_Subsequent_Symbol, KVPIC_GetSmallCrossSymbol(), Symbol)                 \
    X(bool, Impedance_ShowArrows, true, Bool)                                                                \
    X(KVR_Color, Impedance_ArrowColor, KVR_SkyBlue, Color)                                                   \
    X(KVR_Color, Impedance_GridArea_FillColor, KVR_Yellow, Color)                                            \
    X(double, Impedance_GridArea_FillOpacity, 20.0, Percent)                                                 \
    X(KVR_Color, Impedance_DataSourceArea_FillColor, KVR_Cyan, Color)                                        \
    X(double, Impedance_DataSourceArea_FillOpacity, 20.0, Percent)                                           \
    X(ImpedanceContourList, Impedance_Contours, GetDefaultValue_Impedance_Contours(), Contours)              \
    X(KVR_Color, Grid_GridArea_FillColor, KVR_Cyan, Color)                                                   \
    X(double, Grid_GridArea_FillOpacity, 20.0, Percent)                                                      \
    X(KVR_Color, Grid_Subgrid_BorderColor, KVR_Blue, Color)                                                  \
    X(double, Grid_Subgrid_BorderWidth, 0.3, Millimeters)                                                    \
    X(Dravik_TableDisplayOptions, TableOptions_ProfileSegments,                                              \
      GetDefaultValue_TableOptions_ProfileSegments(), Table)                                                 \
    X(Dravik_TableDisplayOptions, TableOptions_TrackSegments, GetDefaultValue_TableOptions_TrackSegments(),  \
      Table)                                                                                                 \
    X(bool, NoiseSignificanceBoundary_Show, false, Bool)                                                     \
    X(KVR_Color, NoiseSignificanceBoundary_Color, (KVR_Color(226, 157, 178)), Color)                         \
    X(double, NoiseSignificanceBoundary_LineWidth, 0.75, Millimeters)                                        \
    X(KVPIC_DashLinePattern, NoiseSignificanceBoundary_LinePattern, StockPattern(Dot), Pattern)              \
    X(KVR_Color, BackgroundColor, KVR_White, Color)                                                          \
    X(bool, BackgroundMaps_Show, true, Bool)                                                                 \
    X(KVGIS_MapLayerList, BackgroundMaps_Layers, KVGIS_MapLayerList(), Layers)

// Holds the drawing settings of one case as private members, each reached through a generated Get
// and Set pair. The chunk type's CreateNewInstance makes a chunk with the defaults, Clone makes a
// copy, and Dravik_GetPlotOptions finds the one in a case. The setters and LoadFromFolder call
// NoteUpdate before they change anything; a new method that writes a member directly has to do the
// same. Apart from the constructor, Clone and the accessors, the work is left to the field list,
// so the methods themselves name no setting.
class Dravik_Chunk_PlotOptions : public Dravik_Chunk {
public:
    // The limits the style pages hold the numbers to, which the settings' declarations read too: a
    // stored value beyond them is read as stored, shown on its page and named by the case check.
    struct PageLimits {
        // A double even for the two counts, so that one struct serves every kind of number; whole
        // numbers such as 2 and 100 are held exactly. Declare passes both ends to the field when
        // the setting's kind carries limits, and the walk over the contour levels reads
        // PercentLimits directly, because an opacity inside a list has no field of its own.
        double Lowest;
        // Shared by every setting of the kind. Raising it for MillimetersLimits, for example,
        // moves the limit of the radials' lines, the runway outlines and the profile arrows
        // together. It has no effect on the setters, which take a larger value as it comes.
        double Highest;
    };
    // Every width, thickness and size, in millimetres.
    static constexpr PageLimits MillimetersLimits{0.0, 100.0};
    // Every opacity, in percent: 0 is transparent, 100 opaque.
    static constexpr PageLimits PercentLimits{0.0, 100.0};
    // The approximate number of primary elevation contours, and of secondary ones between two
    // primary contours.
    static constexpr PageLimits PrimaryCountLimits{2, 100};
    // Begins at 0 where the primary count begins at 2, so a map without secondary contours is
    // within the limits. The two counts multiply: the defaults of 5 primary contours and 3
    // secondary ones between neighbours come to about 5 + 4 * 3 = 17 levels, and the upper limits
    // to about 100 + 99 * 10 = 1090.
    static constexpr PageLimits SecondaryCountLimits{0, 10};

    // One level of the impedance contours.
    struct Impedance_ContourInfoStruct {
        // Neither assigning nor loading a level restricts this number; the walk in
        // FindListValuesOutsideLimits compares it with Dravik_GetMinImpedance and
        // Dravik_GetMaxImpedance. Nothing in the struct or its list sorts the levels or rejects
        // two with the same impedance, so they stay in the order in which they were put in or
        // stored.
        double Impedance = 0;
        // Its place between the two numbers matters. The default rows are written as plain brace
        // lists, such as {1, KVR_Color(217, 255, 255), 40}, and Dravik_GetImpedance_ContourInfo
        // returns its result the same way, so the members are filled by position. A member
        // inserted or moved here changes what those lists mean, and both places must be changed
        // with it.
        KVR_Color FillColor;
        // Percent.
        double FillOpacity = 0;

        // Compares all members, and takes in a new one without an edit. HashContours and the
        // functions that store and read a level list the members by name and need the addition by
        // hand; otherwise two levels could compare unequal and still hash alike. Numbers are
        // compared exactly, so opacities of 40 and 40.001 make two different levels.
        bool operator==(const Impedance_ContourInfoStruct &other) const = default;
    };
    using ImpedanceContourList = KV_Array<Impedance_ContourInfoStruct>;

    // The large values are handed out by reference, the rest by value.
    template <class T>
    using GetType =
        std::conditional_t<std::is_same_v<T, ImpedanceContourList> || std::is_same_v<T, KVGIS_MapLayerList> ||
                               std::is_same_v<T, Dravik_TableDisplayOptions>,
                           const T &, T>;

    // Gives every setting its default from the table, then sets one thing the table does not hold:
    // a map annotation filter for the runway type that lets every runway pass. That filter is kept
    // by the base class and is not in the field list, so the settings' saving, loading and hashing
    // here do not cover it. Each default is built once and copied into every chunk, so changing
    // one chunk's settings leaves the defaults and the other chunks as they were.
    Dravik_Chunk_PlotOptions();
    // Every setting of the table above, in its order, with its default and kind.
    static const KV_FieldList<Dravik_Chunk_PlotOptions> &GetFieldList();

    // Writes the base class's part first and then every setting, into the same folder. The
    // settings' keys therefore share that folder with whatever the base class stores, and a new
    // row needs a key that does not clash with it. A setting is written even when it equals its
    // default, so a later change of a default in the table does not alter the look of cases
    // already saved with that key.
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    // Reads the base class's part and then each setting by its key. For an absent key the setting
    // takes the table's default, not the value the chunk held before: with Radials_LineWidth set
    // to 0.7 and no such key in the folder, the result is 0.2. Contour levels are replaced as a
    // whole, so two stored levels give exactly two and no stored sequence gives the nine defaults.
    // A number beyond its limits is kept, but a geometric symbol with an unknown id throws, so
    // callers must be ready for an exception.
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    // Relies on the compiler's copy constructor, which copies the base class and every member, so
    // a new row in the table is cloned without an edit here. The copy is allocated with new and
    // returned as a plain pointer, and nothing in this class keeps track of it: releasing it is up
    // to whoever receives it.
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_PlotOptions(*this); }
    // Every setting goes to the undo and full checksums; none to the list checksum.
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    // The nine levels from 1 to 90000, each 40 % opaque.
    static const ImpedanceContourList &GetDefaultValue_Impedance_Contours();
    // A table that is shown, titled "Flight Profile {Name}", with its location chosen
    // automatically. The reference is to one constant shared by all callers and valid until the
    // program ends; code that wants a variation copies it first, as the kind for tables does when
    // it flips Show.
    static const Dravik_TableDisplayOptions &GetDefaultValue_TableOptions_ProfileSegments();
    // Differs from the one for profile segments only in its title, "Flight Track {Name}". The two
    // are separate objects, so one can be changed without touching the other.
    static const Dravik_TableDisplayOptions &GetDefaultValue_TableOptions_TrackSegments();
    // The same text as the default of MilitaryTrainingRoutes_LabelText, both being taken from
    // LabelTextG. Unlike the defaults given by the functions above, it is an object initialized at
    // program start with the other constants of its source file, so static initializers elsewhere
    // cannot count on it being ready.
    static const KV_String DefaultValue_MilitaryTrainingRoute_LabelText;

    // No setter checks or limits its value.
#define DRAVIK_PLOTOPTIONS_ACCESSORS(type, key, value, kind)                                                 \
    GetType<type> Get##key() const {                                                                         \
        return key;                                                                                          \
    }                                                                                                        \
    void Set##key(GetType<type> v) {                                                                         \
        NoteUpdate();                                                                                        \
        key = v;                                                                                             \
    }
    // Radials_LineWidth yields a getter returning double and a setter taking double, while
    // BackgroundMaps_Layers passes a const KVGIS_MapLayerList reference both ways. Such a returned
    // reference is to the member itself: it shows later changes by the setter or by loading, and
    // it must not be used after the chunk is gone, so a caller that needs the earlier value makes
    // a copy. A setter calls NoteUpdate even when the new value equals the old one, so callers
    // that want to avoid a needless update compare first.
    DRAVIK_PLOTOPTIONS_SETTINGS(DRAVIK_PLOTOPTIONS_ACCESSORS)
#undef DRAVIK_PLOTOPTIONS_ACCESSORS

private:
// Only the type and the key are used in this expansion. The preprocessor drops the default and the
// kind, which is why names such as Arial, LabelTextA or Millimeters need no declaration in this
// header. The type must be known here and be written without a bare comma, which would split it
// into two macro arguments.
#define DRAVIK_PLOTOPTIONS_MEMBER(type, key, value, kind) type key;
    // No member has an initializer in the class. The constructor supplies them all from the same
    // table, in the same order; a further constructor would have to expand the table too, or the
    // bool and number members would start with indeterminate values. Moving a row leaves stored
    // cases readable, because values are found by key, but it changes the order in which settings
    // enter the checksums, so checksums from before and after the move do not compare.
    DRAVIK_PLOTOPTIONS_SETTINGS(DRAVIK_PLOTOPTIONS_MEMBER)
#undef DRAVIK_PLOTOPTIONS_MEMBER
};

// One contour level as a sub-folder named by the key.
void Dravik_SetImpedance_ContourInfo(KV_RegistryFolder *folder, const KV_String &key,
                                     const Dravik_Chunk_PlotOptions::Impedance_ContourInfoStruct &info);
// The fallback whole when the sub-folder is absent; otherwise each field with the fallback's as
// default.
Dravik_Chunk_PlotOptions::Impedance_ContourInfoStruct
Dravik_GetImpedance_ContourInfo(const KV_RegistryFolder *folder, const KV_String &key,
                                const Dravik_Chunk_PlotOptions::Impedance_ContourInfoStruct &fallback);

// Returns a copy of the id that identifies the chunk type and under which, as an instance id,
// Dravik_GetPlotOptions looks the chunk up. The id is created on the first request, so this
// function can also be called while static objects of other source files are being initialized.
KV_UID Dravik_GetPlotOptionsChunkTypeId();
// Null when the case has no plot options chunk.
Dravik_Chunk_PlotOptions *Dravik_GetPlotOptions(Dravik_Case &aCase);
