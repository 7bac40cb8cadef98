#pragma once
// The constants the whole case editor consults: limits of every value a user can enter or an
// import can bring in, the model programs' capacities, the installed suite's folders and program
// files, and a few shared names. Every limit comes from the one table DRAVIK_MODEL_LIMITS, so a
// getter and the table cannot disagree.

#include "KV_FileName.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <cstdint>

class KV_RegistryFolder;

// X(name, type, value) makes Dravik_Get<name>(); R(name, type, min, max) makes
// Dravik_GetMin<name>() and Dravik_GetMax<name>(). Lengths in metres, speeds in knots,
// durations in seconds (a metric's period in hours), angles in degrees, shares in percent, noise
// reductions and a metric's level in whole decibels, a model's noise calculation cutoff in decibels,
// the run steps to skip as a mask of the steps' bits, a document's scroll amount in millimetres, an
// altitude band's relative utilization as a weight without unit, bounded above only by the largest
// number, a point's label placed on the map in millimetres from its point and degrees clockwise from
// the top of the map; feet-based bounds are kept as their exact metre values. A page's input and the
// case check both read a range from here: a stored value the page would refuse is read as stored,
// shown on its page, and named by the case check, so no run starts until it is corrected. The
// airfield model's table sizes and name lengths are its own (OPS_TableSizes.h, OPS_DeckColumns.h),
// and so are the metric's highest threshold and its hours (OPS_RunFileColumns.h) and the route
// model's widest route side, longest air time and flying days of a month (RIV_TableSizes.h, in feet,
// minutes and days), read here,
// so that what the page and the check hold a case to is what the model holds. The threshold's lowest
// is the page's own, since every model of a number-above metric reads the field; the case check holds
// a metric that Tessam computes to Tessam's lowest.
#define DRAVIK_MODEL_LIMITS(X, R)                                                                            \
    X(DefaultMapContextRadius, double, 8000)                                                                 \
    X(TessamMaxIdNameLength, int32_t, OPS_DeckColumns::Place::Name.Width)                                    \
    X(BrisanMaxTargetIdNameLength, int32_t, 8)                                                               \
    X(MaxLongNameLength, int32_t, 80)                                                                        \
    X(TessamMaxBannerNameLength, int32_t, OPS_DeckColumns::Airfield::SiteName.Width)                         \
    X(MaxScenarioFileIdNameLength, int32_t, 40)                                                              \
    X(TessamMaxNumPointsOfInterest, int32_t, OPS_TableSizes::SizeOf(OPS_Table::Points))                      \
    X(TessamMaxNumNavAids, int32_t, OPS_TableSizes::SizeOf(OPS_Table::NavAids))                              \
    X(TessamMaxNumRunways, int32_t, OPS_TableSizes::SizeOf(OPS_Table::Runways))                              \
    X(TessamMaxNumVTOLPads, int32_t, OPS_TableSizes::SizeOf(OPS_Table::VTOLPads))                            \
    X(TessamMaxNumStaticPads, int32_t, OPS_TableSizes::SizeOf(OPS_Table::StaticPads))                        \
    X(TessamMaxNumFlightTracks, int32_t, OPS_TableSizes::SizeOf(OPS_Table::Tracks))                          \
    X(TessamMaxNumFlightAircraft, int32_t, OPS_TableSizes::SizeOf(OPS_Table::FlightAircraft))                \
    X(TessamMaxNumFlightProfiles, int32_t, OPS_TableSizes::SizeOf(OPS_Table::FlightProfiles))                \
    X(TessamMaxNumStaticAircraft, int32_t, OPS_TableSizes::SizeOf(OPS_Table::StaticAircraft))                \
    X(TessamMaxNumStaticProfiles, int32_t, OPS_TableSizes::SizeOf(OPS_Table::StaticProfiles))                \
    /* The outside acoustic and rotorcraft models' sections of their operations files. */                    \
    X(OrvatKaldoMaxNumAircraft, int32_t, 200)                                                                \
    X(OrvatKaldoMaxNumRotaryWingProfiles, int32_t, 2000)                                                     \
    X(OrvatMaxNumFixedWingProfiles, int32_t, 2000)                                                           \
    X(TessamLimit_MaxNumFlightTrackSegments, int32_t, OPS_TableSizes::SizeOf(OPS_Table::TrackSegments))      \
    X(TessamLimit_MaxNumFlightTrackPoints, int32_t, OPS_TableSizes::SizeOf(OPS_Table::TrackPoints))          \
    X(TessamLimit_MaxNumFlightProfileSegments, int32_t,                                                      \
      OPS_TableSizes::SizeOf(OPS_Table::FlightProfileSegments))                                              \
    X(TessamLimit_MaxNumStaticProfileSegments, int32_t,                                                      \
      OPS_TableSizes::SizeOf(OPS_Table::StaticProfileSegments))                                              \
    X(KaldoLimit_MaxNumGridPointsInXAndYDirections, int32_t, 499)                                            \
    X(OrvatLimit_MaxNumGridPointsInXAndYDirections, int32_t, 499)                                            \
    R(RivvelMilitaryTrainingRouteTurnRadius, double, 0, 30480)                                               \
    R(RivvelMilitaryTrainingRouteWidth, double, 0, RIV_DeckLimits::MaxRouteSideWidthFeet *KV_MetersPerFoot)  \
    R(RivvelAirspeed, double, 1, 9999999)                                                                    \
    R(RivvelStandoffDistance, double, 0, 9999999)                                                            \
    R(RivvelAirTime, double, 1, RIV_DeckLimits::MaxAirTimeMinutes *KV_SecondsPerMinute)                      \
    R(RelativeUtilization, double, 0, 9999999)                                                               \
    X(MaxAGLHeightOfInterestingFlightProfilePoint, double, 1524)                                             \
    R(Heading, double, -360, 360)                                                                            \
    R(ArcAngle, double, 1, 360)                                                                              \
    R(ArcRadius, double, 30.48, 152400)                                                                      \
    R(AvoidanceAreaRadius, double, 0.3048, 3048000)                                                          \
    R(HeightOrAltitude, double, -30480, 30480)                                                               \
    R(RunwayWidth, double, 0.3048, 304.4952)                                                                 \
    R(Displacement, double, -15240, 15240)                                                                   \
    R(TrackSegmentDistance, double, 0.3048, 3048000)                                                         \
    R(TrackSegmentAngle, double, -3600, 3600)                                                                \
    R(TrackDistance, double, 0, 3048000)                                                                     \
    R(FlightProfileRunupDuration, double, 0, 999)                                                            \
    R(Airspeed, double, 0, 999)                                                                              \
    R(YawAngle, double, -180, 180)                                                                           \
    R(AngleOfAttack, double, -180, 180)                                                                      \
    R(RollAngle, double, -180, 180)                                                                          \
    R(NacelleAngle, double, 0, 95)                                                                           \
    R(ThrustVectorAngle, double, -180, 180)                                                                  \
    R(ManualLabelDistance, double, 0, 10000)                                                                 \
    X(DefaultManualLabelDistance, double, 10)                                                                \
    R(ManualLabelDirection, double, -360, 360)                                                               \
    R(OrvatPowerLevel, double, 0.00001, 9999999)                                                             \
    R(NoisefilePowerLevel, double, 0.00001, 999999)                                                          \
    R(RunupTime, double, 0, 99999)                                                                           \
    R(NumEngines, int32_t, 1, 99)                                                                            \
    R(NumOperations, double, 0, 9999999)                                                                     \
    R(AverageFlyingDaysPerMonth, double, RIV_DeckLimits::MinFlyingDaysPerMonth,                              \
      RIV_DeckLimits::MaxFlyingDaysPerMonth)                                                                 \
    R(AnnualOperatingDays, int32_t, 1, 366)                                                                  \
    R(MagneticDeclination, double, -180, 180)                                                                \
    R(NoiseReduction, int32_t, 0, 99)                                                                        \
    R(RoundsFiredPerYear, int32_t, 1, 1000000)                                                               \
    R(ShareOfOperations, double, 0, 100)                                                                     \
    R(FiringVolumeOffset, double, 0, 90)                                                                     \
    R(FiringRangeOrHeight, double, 0, 30480)                                                                 \
    R(FiringAngle, double, -180, 180)                                                                        \
    R(FiringSigma, double, 0.01, 10)                                                                         \
    R(NoiseMetricLevel, int32_t, 0, OPS_MetricParameterLimits::MaxThresholdDecibels)                         \
    R(NoiseMetricHours, int32_t, OPS_MetricParameterLimits::LEQHoursAbove + 1,                               \
      OPS_MetricParameterLimits::MaxLEQHours)                                                                \
    R(AtmosphericTemperature, double, -72, 100)                                                              \
    R(AtmosphericHumidity, double, 0, 100)                                                                   \
    R(AtmosphericPressure, double, 100, 1500)                                                                \
    X(ReferencePointWarningDistance, double, 804672)                                                         \
    R(GridCenterLocation, double, -160934.4, 160934.4)                                                       \
    R(GridSpacing, double, 3.048, 15240)                                                                     \
    R(NumGridPoints, int32_t, 3, 10000)                                                                      \
    R(SubgridNestLevel, int32_t, 1, 99)                                                                      \
    R(GridExtent, double, 3.048, 160934.4)                                                                   \
    R(Impedance, double, 1, 10000000)                                                                        \
    R(ContourLevel, double, -100000000, 100000000)                                                           \
    R(NoiseCalculationCutoff, double, -999, 999)                                                             \
    R(RunStepsToSkip, uint32_t, 0, 0x1FFFF)                                                                  \
    R(TrackExtensionDistance, double, 0.3048, 304800)                                                        \
    R(TrackExtensionTurnAngle, double, 0.001, 360000)                                                        \
    R(DocumentScrollAmount, double, 0, 1000000)                                                              \
    X(MinNumContourLevels, int32_t, 1)                                                                       \
    X(DefaultStructureNoiseReduction_WindowsOpen, double, 15)                                                \
    X(DefaultStructureNoiseReduction_WindowsClosed, double, 25)

#define DRAVIK_DECLARE_LIMIT(name, type, value) type Dravik_Get##name();
#define DRAVIK_DECLARE_RANGE(name, type, min, max)                                                           \
    type Dravik_GetMin##name();                                                                              \
    type Dravik_GetMax##name();
DRAVIK_MODEL_LIMITS(DRAVIK_DECLARE_LIMIT, DRAVIK_DECLARE_RANGE)
#undef DRAVIK_DECLARE_LIMIT
#undef DRAVIK_DECLARE_RANGE

// Folders of the installed suite, each ending in the path separator. The root is the parent of
// the running program's folder, computed once.
KV_String Dravik_GetSondrelDirectory();
KV_String Dravik_GetDravikDirectory();
KV_String Dravik_GetCasesDirectory();
// The user's own folder of cases, outside the suite tree: the desktop's data folder,
// $XDG_DATA_HOME/sondrel/ (by default ~/.local/share/sondrel/), made when asked for.
KV_String Dravik_GetUserCasesDirectory();
KV_String Dravik_GetINMDirectory();
KV_String Dravik_GetTessamDirectory();
KV_String Dravik_GetRivvelDirectory();
KV_String Dravik_GetKaldoDirectory();
KV_String Dravik_GetOrvatDirectory();
KV_String Dravik_GetOrvatBinDirectory();
KV_String Dravik_GetBrisanDirectory();
KV_String Dravik_GetBrisanSourcesDirectory();
// The plotter's folder; in development mode (a marker file beside the program) the developer
// folder chosen when building, by default the suite tree's own.
KV_String Dravik_GetLumaraDirectory();
KV_String Dravik_GetLumaraDeveloperDirectory();

// Program names carry the platform's executable suffix.
KV_String Dravik_GetOrvatProgramName();
KV_String Dravik_GetTessamProgramName();
KV_String Dravik_GetRivvelProgramName();
KV_String Dravik_GetZephal10ProgramName();
KV_String Dravik_GetZephal10RProgramName();
KV_String Dravik_GetZephal11ProgramName();
KV_String Dravik_GetKaldoProgramName();
KV_String Dravik_GetBrisanQuorlinProgramName();
KV_String Dravik_GetBrisanBrisanProgramName();
KV_String Dravik_GetBrisanFelmarkProgramName();
KV_String Dravik_GetLumaraProgramName();
KV_FileName Dravik_GetOrvatProgramFileName();
KV_FileName Dravik_GetTessamProgramFileName();
KV_FileName Dravik_GetRivvelProgramFileName();
KV_FileName Dravik_GetZephal10ProgramFileName();
KV_FileName Dravik_GetZephal10RProgramFileName();
KV_FileName Dravik_GetZephal11ProgramFileName();
KV_FileName Dravik_GetKaldoProgramFileName();
KV_FileName Dravik_GetBrisanQuorlinProgramFileName();
KV_FileName Dravik_GetBrisanBrisanProgramFileName();
KV_FileName Dravik_GetBrisanFelmarkProgramFileName();
KV_FileName Dravik_GetLumaraProgramFileName();

KV_String Dravik_GetModelPlotName();
KV_FileName Dravik_GetModelPlotFileName();
const KV_String &Dravik_GetNoneLabel();

// A display name from two parts: both stripped of blanks, the second dropped when it equals the
// first ignoring case; "unnamed" for two empty parts, else the parts joined by " - ".
KV_String Dravik_CreateCompositeObjectName(KV_String first, KV_String second);

void Dravik_SetPoint(KV_RegistryFolder *folder, const KV_String &key, const KV_Point<double> &point);
KV_Point<double> Dravik_GetPoint(const KV_RegistryFolder *folder, const KV_String &key,
                                 const KV_Point<double> &defaultPoint);

// Extensions, without the dot, of the files of a model run and of the terrain grid files the
// terrain builders write.
KV_String Dravik_GetFileExtension_Zephal10Input();
KV_String Dravik_GetFileExtension_Zephal10Output();
KV_String Dravik_GetFileExtension_Zephal11Input();
KV_String Dravik_GetFileExtension_Zephal11Output();
KV_String Dravik_GetFileExtension_Log();
KV_String Dravik_GetFileExtension_OPS();
KV_String Dravik_GetFileExtension_OPX();
KV_String Dravik_GetFileExtension_Run();
KV_String Dravik_GetFileExtension_Grid();
KV_String Dravik_GetFileExtension_PointsOfInterest();
KV_String Dravik_GetFileExtension_LumaraPlot();
KV_String Dravik_GetFileExtension_INS();
KV_String Dravik_GetFileExtension_INX();
KV_String Dravik_GetFileExtension_Receiver();
KV_String Dravik_GetFileExtension_Elevation();
KV_String Dravik_GetFileExtension_Impedance();
// The gunnery run's attack profile ("agp") and the probability file its run definition writes.
KV_String Dravik_GetFileExtension_AirGunneryProfile();
KV_String Dravik_GetFileExtension_Probability();
// Extensions, without the dot, of the case file and of the files a case is imported from: the
// operations decks, the older case source and the route model's inputs.
KV_String Dravik_GetFileExtension_DravikCase();
KV_String Dravik_GetFileExtension_DVK();
KV_String Dravik_GetFileExtension_RivvelVer2();
