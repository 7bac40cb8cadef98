#pragma once
// The import of outside aviation data from a DAFIF dataset (edition 7: tab-delimited tables below
// the folder of a "VERSION" file). One command per kind of element: the airfield sets the case's
// site and reference point; runways, VTOL pads, navigational aids, waypoints, military operations
// areas and military training routes near the reference point are offered in a check-box list and
// the chosen ones are added. Each import is one user action, asks for the dataset and the search
// radius in an options dialog whose values the configuration store keeps, and records what it did
// in the case's history. The dialogs answer the import's questions (Dravik_Question.h and the
// choice of the case side's user interface); without them the stored options are taken, the first
// airfield is chosen and no element is checked.
//
// Tables are read at their first use and kept for the run, each under its own file, so another
// dataset chosen later is read from its own tables; a table whose reading failed is not kept.

#include "Dravik_Altitude.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"

#include "KV_FileName.h"
#include "KV_Iterator.h"
#include "KV_Point.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>
#include <vector>

class KV_DelimitedColumnTextStreamParser;
class KVGIS_CoordinateSystem;
class KVGIS_CoordinateSystemTransformation;

// The commands of the File menu's "Import from DAFIF" submenu.
void Dravik_ImportFromDAFIF_Airfield();
void Dravik_ImportFromDAFIF_NavAids();
void Dravik_ImportFromDAFIF_Waypoints();
void Dravik_ImportFromDAFIF_Runways();
void Dravik_ImportFromDAFIF_VTOLPads();
void Dravik_ImportFromDAFIF_MilitaryOperatingAreas();
void Dravik_ImportFromDAFIF_MilitaryTrainingRoutes();

namespace Dravik_ImportFromDAFIF {

enum ImportElementType : int32_t {
    ImportElement_Airfield = 0,
    ImportElement_NavAids = 1,
    ImportElement_Waypoints = 2,
    ImportElement_Runways = 3,
    ImportElement_VTOLPads = 4,
    ImportElement_MilitaryOperatingAreas = 5,
    ImportElement_MilitaryTrainingRoutes = 6,
};

// The kind of the import under way.
extern ImportElementType ImportElement;

// The dataset edition the import is written for.
constexpr int32_t SupportedDAFIFEdition = 7;

// The configuration folder of the options and of the options dialog's layout.
inline constexpr char OptionsDialogName[] = "DialogBoxName_ImportFromDAFIF_InitialImportOptionsDialogBox";

KV_String GetImportElementTypeName();
KV_String GetImportElementTypePluralSentenceName();

// The options, kept for the run and in the configuration store.
KV_FileName &GetVersionFile();
extern double SearchRadius;
// 0 miles, 1 km.
extern int32_t SearchRadiusUnits;

void LoadOptionsFromAppConfigRegistry();
void SaveOptionsToAppConfigRegistry();
double GetSearchRadiusInMeters();

// The message that refuses the file as a VERSION file, or the empty text when it serves.
KV_String CheckVersionFile(const KV_FileName &file);
// The edition written at positions 20 and 21 of a VERSION file's text.
int32_t ReadDAFIFEdition(const KV_String &versionText);
// Warns when the chosen dataset is of another edition; the warning's Cancel ends the command.
void CheckDAFIFEdition();

// The options question of the current kind, filled with the options of the run.
struct InitialImportOptions {
    KV_FileName VersionFile;
    double SearchRadius = 0.0;
    int32_t SearchRadiusUnits = 0;
};
// Asks the options question and takes its answer as the options of the run; Cancel throws the
// user's cancel. Without a dialog to answer, a VERSION file that does not serve ends the command
// with the dialog's error.
void AskInitialImportOptions();
// The title of the error about a VERSION file that does not serve.
KV_String GetIllegalVersionFileTitle();

KVGIS_CoordinateSystem GetDAFIFCoordinateSystem();
KVGIS_CoordinateSystemTransformation Get_DAFIF_To_Storeage_Transformation();
// To a Lambert azimuthal equal-area plane in metres centred on the case reference point.
KVGIS_CoordinateSystemTransformation Get_DAFIF_To_XY_Transformation();

// A table of the dataset from its path relative to the dataset folder ("DAFIFT\ARPT\ARPT.TXT").
KV_FileName GetTableFileName(const char *relativePath);

// One choice of the selection question: the caller's id and the line shown.
struct SetSelectionDialogBox_ChoiceStruct {
    int32_t Id = 0;
    KV_String Text;
};
using ChoiceList = std::vector<SetSelectionDialogBox_ChoiceStruct>;

// The question of which elements an import found are to be added; in the editor a check-box list
// whose OK gives the checked ids in the order of the list, which is the byte order of the texts.
// Unanswered, none is chosen, as none is checked when the list opens.
struct SetSelection {
    ChoiceList Choices;
    std::vector<int32_t> SelectedIds;
};

// The help topic of the import's dialogs.
inline constexpr char HelpTopic[] = "Dravik_ImportingFromDAFIF_id";

// One airfield row.
struct ARPTElementType {
    KV_String Identifier;
    KV_String Name;
    KV_String FAAHostIdentifier;
    KV_String ICAOCode;
    double Elevation = 0;            // feet above mean sea level
    double MagneticVariation = 0;    // degrees, east positive
    KV_Point<double> Location{0, 0}; // longitude, latitude
};

// Mixed case from an upper-case name, with the usual abbreviations kept in capitals.
KV_String FixUpNameCase(KV_String name);
// A magnetic variation such as "E012300" (hemisphere, degrees, tenths of minutes) in degrees;
// false when the text is not of that form.
bool ParseMagneticVariation(const KV_String &text, double &degrees);

// Sorted by name.
const std::vector<ARPTElementType> &GetTable_ARPT();
// The airfield list's line of the row.
KV_String GetAirfieldChoiceText(const ARPTElementType &airfield);
// Sets the current case's site from the airfield and records the import.
void SetSiteFromAirfield(const ARPTElementType &airfield);

// One runway row; the width in feet as the table gives it.
struct RWYElementType {
    KV_String AirportIdentifier;
    KV_String HighIdentifier;
    KV_String LowIdentifier;
    double Width = 0;
    KV_Point<double> HighEnd{0, 0};
    KV_Point<double> LowEnd{0, 0};
};
const std::vector<RWYElementType> &GetTable_RWY();
// The airfield row of the identifier; null when the airfield table has none.
const ARPTElementType *FindARPT(const KV_String &identifier);

// One VTOL pad row.
struct PADElementType {
    KV_String HeliportIdentifier;
    KV_String PadNumber;
    KV_Point<double> Location{0, 0};
};
// One heliport row.
struct HLPTElementType {
    KV_String Identifier;
    KV_String Name;
    KV_String FAAHostIdentifier;
    KV_String ICAOCode;
    KV_Point<double> Location{0, 0};
};
const std::vector<PADElementType> &GetTable_PAD();
// Sorted by name.
const std::vector<HLPTElementType> &GetTable_HLPT();
// The heliport row of the identifier; null when the heliport table has none.
const HLPTElementType *FindHLPT(const KV_String &identifier);

// One navigational aid row.
struct NAVElementType {
    KV_String Ident;
    KV_String Name;
    int32_t Type = 0;
    KV_Point<double> Location{0, 0};
    // Empty for a type code without a name.
    KV_String GetTypeName() const;
    KV_UID GetGroupItemId_NavAidTypeId() const;
};
// One waypoint row.
struct WPTElementType {
    KV_String Ident;
    KV_String Description;
    KV_String ICAO;
    KV_String UsageCode;
    KV_Point<double> Location{0, 0};
    // Empty for a code without a name.
    KV_String GetUsageName() const;
};
const std::vector<NAVElementType> &GetTable_NAV();
const std::vector<WPTElementType> &GetTable_WPT();

// An empty or unreadable number cell.
constexpr double UndefinedNumber = -9.9e99;
inline bool Util_IsDefinedValue(double v) {
    return v != UndefinedNumber;
}
// The cell's number, or the undefined number; raises no error.
double Util_GetNumberIfPresent(KV_DelimitedColumnTextStreamParser &parser, int32_t column);
// A DAFIF altitude text ("SFC", "FL180", "5000MSL", "500AGL" ...) in metres.
Dravik_Altitude ParseDAFIFAltitude(const KV_String &text);
[[noreturn]] void ThrowAddAltitudeException(const KV_String &text);

// One military operations area with its open boundary in storage coordinates.
struct MOAElementType {
    KV_String Identifier;
    KV_String Name;
    KV_String ICAOCode;
    KV_String ControllingAgency;
    KV_String CommunicationsName;
    KV_String UpperAltitudeText;
    KV_String LowerAltitudeText;
    Dravik_Altitude Ceiling{0, Dravik_AltitudeReference_AGL};
    Dravik_Altitude Floor{0, Dravik_AltitudeReference_AGL};
    std::vector<KV_Point<double>> Points;
    // Skips a point equal to the last one, so adjoining segments share their corner.
    void AddPoint(const KV_Point<double> &p);
};

// One boundary segment: G and H straight, C a circle around P0, L and R arcs from P1 to P2
// around P0, counter-clockwise and clockwise.
struct MOASegmentElementType {
    KV_String Identifier;
    int32_t SegmentNumber = 0;
    char Shape = 0;
    KV_Point<double> P0{UndefinedNumber, UndefinedNumber};
    KV_Point<double> P1{UndefinedNumber, UndefinedNumber};
    KV_Point<double> P2{UndefinedNumber, UndefinedNumber};
    double Radius1 = UndefinedNumber; // nautical miles
};
// Appends the segment's points to the area's boundary.
void AddSegmentPoints(MOAElementType &area, const MOASegmentElementType &segment);

const std::vector<MOAElementType> &GetTable_MOA();

// One training route with its segments chained from its start point, turns included.
struct MTRElementType {
    KV_String Identifier;
    KV_String OriginatingActivity;
    KV_String SchedulingUnit;
    KV_String EffectiveTimes;
    KV_String ICAORegion;
    std::vector<Dravik_MilitaryTrainingRouteSegment> Segments;
};
const std::vector<MTRElementType> &GetTable_MTR();
// What the reading of the route tables passed over: points without a usage code, routes without
// a start point.
const std::vector<KV_String> &GetTable_MTR_Warnings();
// The points along the turn at p, in a plane in metres: the course comes from b, the circle of
// the radius touches it at p, turning right or left, and the points end where the course leads
// most nearly straight to q. None when q lies on or near the circle.
std::vector<KV_Point<double>> TurnArcPoints(const KV_Point<double> &b, const KV_Point<double> &p,
                                            const KV_Point<double> &q, double radius, bool right);

// The element imports in two halves: what lies within the radius, as choices, and the adding
// of the chosen ids to the current case, which records the history event and answers its text.
// A chosen runway whose width no runway can have stops the adding before any is added.
ChoiceList OfferRunways();
KV_String AddRunways(const std::vector<int32_t> &ids);
ChoiceList OfferVTOLPads();
KV_String AddVTOLPads(const std::vector<int32_t> &ids);
ChoiceList OfferNavAids();
KV_String AddNavAids(const std::vector<int32_t> &ids);
ChoiceList OfferWaypoints();
KV_String AddWaypoints(const std::vector<int32_t> &ids);
ChoiceList OfferMilitaryOperatingAreas();
KV_String AddMilitaryOperatingAreas(const std::vector<int32_t> &ids);
ChoiceList OfferMilitaryTrainingRoutes();
KV_String AddMilitaryTrainingRoutes(const std::vector<int32_t> &ids);

void ImportAirfield();
void ImportRunways();
void ImportVTOLPads();
void ImportNavAids();
void ImportWaypoints();
void ImportMilitaryOperatingAreas();
void ImportMilitaryTrainingRoutes();

// The whole command of the current kind.
void ImportFromDAFIF();

} // namespace Dravik_ImportFromDAFIF
