#pragma once
// The import of an INM case into the current case: the study's location points, runways and
// tracks and the case's operations with their profile points, read from INM's dBase tables, with
// INM aircraft translated through the suite's INM-to-Tessam aircraft code table. The menu command
// asks for the case's "ops_calc.dbf", INM's system "prof_pts.dbf" and the study origin, runs the
// steps in one user action, shows the warnings together and records the import in the history.

#include "Dravik_WarningSet.h"

#include "KVADT_Record.h"
#include "KVGIS_CoordinateSystemTransformation.h"
#include "KV_FileName.h"
#include "KV_Map.h"
#include "KV_Point.h"
#include "KV_String.h"
#include "KV_StringStream.h"

#include <cstdint>
#include <optional>

class Dravik_Case;

// --- The aircraft code table ---

struct Dravik_INMToTessamAircraftCodeTableElement {
    KV_String Aircraft;
    KV_String Engine;
    KV_String PowerUnits;
};

using Dravik_INMToTessamAircraftCodeTable = KV_Map<KV_String, Dravik_INMToTessamAircraftCodeTableElement>;

// The table of the run, read (and checked against the airfield model's noise database) while it is
// empty. A faulty file raises the parser's error naming the line and column; the table then stays
// empty.
Dravik_INMToTessamAircraftCodeTable &Dravik_GetINMToTessamAircraftCodeTable();
KV_FileName Dravik_GetINMToTessamAircraftCodeTableFileName();
// The Tessam aircraft, engine and power units of the INM aircraft; false, leaving the outputs, for
// an aircraft the table lacks.
bool Dravik_ConvertAircraftFromINMToTessam(KV_String inmAircraft, KV_String &aircraft, KV_String &engine,
                                           KV_String &powerUnits);

// --- The options ---

KV_FileName &GetSystemProfPtsFile();
KV_FileName &GetCaseOpsCalcFile();
// Longitude and latitude in decimal degrees on WGS 84.
KV_Point<double> &GetStudyOrigin();

// The configuration folder of the options and of the options dialog's layout.
inline constexpr char Dravik_ImportFromINM_OptionsFolderName[] =
    "DialogBoxName_ImportFromINM_InitialImportOptionsDialogBox";

// The question the command asks (Dravik_Question.h), filled with the options of the run; in the
// editor the import's options dialog answers it. Without a dialog the options stand as stored, and
// a fault of theirs ends the command with its error.
struct Dravik_ImportFromINM_Options {
    KV_FileName SystemProfPtsFile;
    KV_FileName CaseOpsCalcFile;
    KV_Point<double> StudyOrigin{0.0, 0.0};
};

enum class Dravik_ImportFromINM_OptionsField { SystemProfPtsFile, CaseOpsCalcFile };
struct Dravik_ImportFromINM_OptionsFault {
    KV_String Title;
    KV_String Text;
    Dravik_ImportFromINM_OptionsField Field;
};
// The first fault of the options, the case file's before the system file's; none when they serve.
std::optional<Dravik_ImportFromINM_OptionsFault>
Dravik_CheckImportFromINMOptions(const Dravik_ImportFromINM_Options &options);

// --- The importer ---

struct Dravik_RunwayInfoTableElement {
    KV_String RunwayId;
    double Displacement_Takeoff = 0.0;  // metres
    double Displacement_Approach = 0.0; // metres
    KV_Point<double> Location{0.0, 0.0};
};

// The name of an INM track: runway end, operation type (a closed pattern's "T" written "C"),
// track id and, unless it is "0", "-" and the sub-track id.
KV_String CreateDravikFlightTrackName(KV_String runwayId, KV_String opType, KV_String trackId1,
                                      KV_String trackId2);

// The index of the column; a missing column raises "Missing INM Table Field" naming the table.
int32_t SafeGetFieldIndex(const KV_FileName &table, const KVADT_RecordSchema &schema,
                          const KV_String &column);

class Dravik_Importer_INM {
public:
    // The case file names the case folder, whose parent is the study folder.
    Dravik_Importer_INM(Dravik_Case &aCase, const KV_FileName &systemProfPtsFile,
                        const KV_FileName &caseOpsCalcFile, const KV_Point<double> &studyOrigin);

    // Every step, then the warnings report and the history event.
    void Import();
    // The steps, in the order Import runs them.
    void ImportPoints();
    void ImportRunways();
    void ImportFlightTracks();
    void ImportFlightProfiles();

    // The next profile name of the aircraft and operation type: "AC1-C03" for the third.
    KV_String CreateDravikFlightProfileName(const KV_String &aircraftId, const KV_String &opType);

    const Dravik_WarningSet &GetWarnings() const { return Warnings; }
    const KV_String &GetImportReport() const { return ImportReport; }
    const KV_String &GetCaseName() const { return CaseName; }
    const KV_String &GetStudyDirectory() const { return StudyDirectory; }
    const KV_String &GetCaseDirectory() const { return CaseDirectory; }
    const KV_String &GetSystemDirectory() const { return SystemDirectory; }

private:
    KV_String CaseName;
    Dravik_Case &Case;
    Dravik_WarningSet Warnings;
    KV_String SystemDirectory;
    KV_String CaseDirectory;
    KV_String StudyDirectory;
    KVGIS_CoordinateSystemTransformation LongLatToStorageTransformation;
    KVGIS_CoordinateSystemTransformation INMXYToStorageTransformation;
    KV_Map<KV_String, Dravik_RunwayInfoTableElement> RunwayInfoTable;
    KV_Map<KV_String, double> FlightTrackDisplacementTable;
    KV_Map<KV_String, int32_t> ProfileNameCountTable;
    KV_StringStream ImportReport;

    KV_FileName SystemProfPtsFile;
    KV_FileName CaseOpsCalcFile;
};

// The menu command "Import INM Case...".
void Dravik_ImportFromINM();
