#include "Dravik_RunUtils.h"

#include "Dravik_Aircraft.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Model.h"
#include "Dravik_Noisefile.h"
#include "Dravik_Orvat.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_TerrainGrid.h"

#include "KVLOW_WINBASE.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_Process.h"
#include "KV_ProgressReportService.h"
#include "KV_TemporaryDirectoryChange.h"
#include "TESSAM_NoiseMetric.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <w32_kernel.h>
#include <w32_platform.h>

bool Dravik_ComputeScenarioHasOperations(Dravik_Case &aCase, Dravik_NoiseModelIdType model) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    if (!site || !site->GetNoiseModels().Contains(model))
        return false;
    // Each model computes the operations of its own kinds of chunk: flights and run-ups for the
    // airfield models, airspace profiles for the route model, flights for the helicopter model and
    // attack runs for the gunnery model.
    auto anyAircraft = [](auto it, auto test) {
        for (; it.IsValid(); it.Increment())
            if (test(Dravik_Aircraft_ResolveSubstitutions(it.Value()->GetAircraft())))
                return true;
        return false;
    };
    switch (model) {
    case Dravik_NoiseModelId_Tessam:
        return anyAircraft(Dravik_GetFlightProfiles(aCase), Dravik_IsTessamAircraft_Flyover) ||
               anyAircraft(Dravik_GetStaticProfiles(aCase), Dravik_IsTessamAircraft_Static);
    case Dravik_NoiseModelId_Rivvel:
        return anyAircraft(Dravik_GetTrainingProfiles(aCase), Dravik_IsRivvelAircraft_Flyover);
    case Dravik_NoiseModelId_Kaldo:
        return anyAircraft(Dravik_GetFlightProfiles(aCase), Dravik_IsKaldoAircraft_Flyover);
    case Dravik_NoiseModelId_Orvat:
        return anyAircraft(Dravik_GetFlightProfiles(aCase), Dravik_IsOrvatAircraft_Flyover) ||
               anyAircraft(Dravik_GetStaticProfiles(aCase), Dravik_IsOrvatAircraft_Static);
    case Dravik_NoiseModelId_Brisan:
        return anyAircraft(Dravik_GetAttackRuns(aCase), Dravik_IsBrisanAircraft_Flyover);
    }
    return false;
}

bool Dravik_FirstSegmentIsStaticRunup(Dravik_FlightTrackTypeType trackType, const KV_String &aircraft,
                                      double firstAirspeed) {
    const bool startsStill = trackType == Dravik_FlightTrackType_Departure ||
                             (trackType == Dravik_FlightTrackType_Interfacility && firstAirspeed <= 0.0001);
    if (!startsStill)
        return false;
    const KV_String name = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    if (Dravik_IsTessamAircraft_Flyover(name)) {
        const Dravik_Noisefile &noisefile = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
        if (noisefile.IsAircraftHelicopter(name) || noisefile.IsAircraftCivilian(name))
            return false;
        return Dravik_IsTessamAircraft_Static(name);
    }
    if (Dravik_IsOrvatAircraft_Flyover(name)) {
        const int32_t category = Dravik_Orvat_GetAircraftInfo(name).AircraftCategory;
        return category == Dravik_Orvat_AircraftCategory_FixedWing ||
               category == Dravik_Orvat_AircraftCategory_FixedWingVectoredThrust;
    }
    return false;
}

bool Dravik_FirstSegmentIsStaticRunup(const Dravik_Chunk_FlightProfile *profile) {
    Dravik_Case *aCase = profile ? profile->GetContainingCase() : nullptr;
    const Dravik_Chunk_FlightTrack *track =
        aCase ? Dravik_GetFlightTrack(profile->GetFlightTrack(), *aCase) : nullptr;
    if (!track)
        return false;
    const auto &segments = profile->GetSegments();
    const double firstAirspeed = segments.GetNumElements() > 0 ? segments[0].GetAirspeed() : 0.0;
    return Dravik_FirstSegmentIsStaticRunup(track->GetFlightTrackType(), profile->GetAircraft(),
                                            firstAirspeed);
}

namespace {
KV_FileName CreateFileName(KV_String scenarioSuffix, const KV_String &fileExtension,
                           KV_String optionalSuffix) {
    if (!scenarioSuffix.IsEmpty())
        scenarioSuffix = KV_String(" - ") + scenarioSuffix;
    if (!optionalSuffix.IsEmpty())
        optionalSuffix = KV_String(" - ") + optionalSuffix;
    KV_FileName name = Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName();
    name.SetExtension(fileExtension);
    name.SetBase(name.GetBase() + scenarioSuffix + optionalSuffix);
    return KV_FileName(name.GetAbsolutePathName());
}
} // namespace

KV_FileName Dravik_GetFilename_Tessam_Zephal10_Input(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal10Input(), "Tessam - Zephal10");
}
KV_FileName Dravik_GetFilename_Tessam_Zephal10_Output(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal10Output(), "Tessam - Zephal10");
}
KV_FileName Dravik_GetFilename_Tessam_Zephal10_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Tessam - Zephal10");
}
KV_FileName Dravik_GetFilename_Tessam_Zephal11_Input(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal11Input(), "Tessam - Zephal11");
}
KV_FileName Dravik_GetFilename_Tessam_Zephal11_Output(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal11Output(), "Tessam - Zephal11");
}
KV_FileName Dravik_GetFilename_Tessam_Zephal11_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Tessam - Zephal11");
}
KV_FileName Dravik_GetFilename_Tessam_OPS(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_OPS(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_OPX(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_OPX(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_Run(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Run(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_PointsOfInterest(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_PointsOfInterest(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Tessam");
}
KV_FileName Dravik_GetFilename_Tessam_Plot(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_LumaraPlot(), "Tessam");
}
KV_FileName Dravik_GetFilename_Rivvel_Zephal10_Input(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal10Input(), "Rivvel - Zephal10");
}
KV_FileName Dravik_GetFilename_Rivvel_Zephal10_Output(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Zephal10Output(), "Rivvel - Zephal10");
}
KV_FileName Dravik_GetFilename_Rivvel_Zephal10_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Rivvel - Zephal10");
}
KV_FileName Dravik_GetFilename_Rivvel_INS(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_INS(), "Rivvel");
}
KV_FileName Dravik_GetFilename_Rivvel_INX(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_INX(), "Rivvel");
}
KV_FileName Dravik_GetFilename_Rivvel_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "Rivvel");
}
KV_FileName Dravik_GetFilename_Rivvel_PointsOfInterest(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_PointsOfInterest(), "Rivvel");
}
KV_FileName Dravik_GetFilename_Rivvel_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Rivvel");
}
KV_FileName Dravik_GetFilename_Kaldo_OPS(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_OPS(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Kaldo_Run(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Run(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Kaldo_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Kaldo_PointsOfInterest(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_PointsOfInterest(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Kaldo_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Kaldo_Plot(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_LumaraPlot(), "Kaldo");
}
KV_FileName Dravik_GetFilename_Orvat_OPS(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_OPS(), "Orvat");
}
KV_FileName Dravik_GetFilename_Orvat_Run(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Run(), "Orvat");
}
KV_FileName Dravik_GetFilename_Orvat_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "Orvat");
}
KV_FileName Dravik_GetFilename_Orvat_PointsOfInterest(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_PointsOfInterest(), "Orvat");
}
KV_FileName Dravik_GetFilename_Orvat_Log(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Log(), "Orvat");
}
KV_FileName Dravik_GetFilename_Orvat_Plot(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_LumaraPlot(), "Orvat");
}
KV_FileName Dravik_GetFilename_Brisan_Receiver(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Receiver(), "Brisan");
}
KV_FileName Dravik_GetFilename_Brisan_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "Brisan");
}
KV_FileName Dravik_GetFilename_Combined_Grid(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_Grid(), "");
}
KV_FileName Dravik_GetFilename_Combined_PointsOfInterest(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_PointsOfInterest(), "");
}
KV_FileName Dravik_GetFilename_Combined_Plot(const KV_String &scenarioSuffix) {
    return CreateFileName(scenarioSuffix, Dravik_GetFileExtension_LumaraPlot(), "");
}
namespace {
// The terrain builders find their grid files beside the case.
struct TerrainGridFileNames {
    TerrainGridFileNames() {
        Dravik_GetTerrainGridHooks().GetGridFileName = [](Dravik_TerrainFamily family) {
            if (Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName().IsNull())
                return KV_FileName();
            return family == Dravik_TerrainFamily::Elevation ? Dravik_GetFilename_ElevationGrid()
                                                             : Dravik_GetFilename_ImpedanceGrid();
        };
    }
} TheTerrainGridFileNames;
} // namespace

KV_FileName Dravik_GetFilename_ElevationGrid() {
    return CreateFileName(KV_String(), Dravik_GetFileExtension_Elevation(), KV_String());
}
KV_FileName Dravik_GetFilename_ImpedanceGrid() {
    return CreateFileName(KV_String(), Dravik_GetFileExtension_Impedance(), KV_String());
}

namespace {
const char *const SourceFile = "Dravik_RunUtils";

KV_String CaseCacheDirectory() {
    const KV_FileName caseFile(Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName().GetAbsolutePathName());
    return caseFile.GetPath() + caseFile.GetBase() + " - Cache" + W32SI_PathSeparatorString;
}

bool IsInsideFolderText(const KV_String &text) {
    if (text == "." || text == "..")
        return false;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        if (text[i] == '/' || text[i] == '\\')
            return false;
    return true;
}

KV_String InsureDirectoryExists(const KV_String &directory, const char *title, const char *what) {
    if (KV_FileUtils::DirectoryExists(directory))
        return directory;
    try {
        KV_FileUtils::CreateDirectoryA(directory, KV_FileUtils::ActionIfError_Throw);
    } catch (const KV_Exception &e) {
        throw KV_Exception(title, KV_String(what) + "\"" + directory +
                                      "\" could not be created.  The error message from the operating system "
                                      "was:\n\n" +
                                      e.GetName() + "\n" + e.GetDescription());
    }
    return directory;
}

bool HasOperations(Dravik_Case *aCase, double day, double evening, double night) {
    return day > 0 || night > 0 || (evening > 0 && aCase && Dravik_ConsiderEveningOperations(*aCase));
}

bool IsRunStaticAircraft(const Dravik_Chunk_StaticProfile *profile) {
    const KV_String aircraft = Dravik_Aircraft_ResolveSubstitutions(profile->GetAircraft());
    return Dravik_IsTessamAircraft_Static(aircraft) || Dravik_IsOrvatAircraft_Static(aircraft);
}

bool SegmentRuns(const Dravik_Chunk_StaticProfile *profile, const Dravik_StaticProfileSegment &segment) {
    return HasOperations(profile->GetContainingCase(), segment.GetNumOperations_Day(),
                         segment.GetNumOperations_Evening(), segment.GetNumOperations_Night()) &&
           segment.GetDuration() > 0;
}
} // namespace

KV_String Dravik_GetCaseCacheDirectory() {
    return CaseCacheDirectory();
}

KV_String Dravik_GetCaseScenarioCacheDirectory(const KV_String &scenarioSuffix) {
    if (!IsInsideFolderText(scenarioSuffix))
        throw KV_Exception("Invalid Scenario File Suffix",
                           KV_String("The scenario file suffix \"") + scenarioSuffix +
                               "\" cannot name a cache folder: it must not be \".\" or \"..\" and must not "
                               "hold a \"/\" or \"\\\".  Change the scenario's file suffix.");
    return CaseCacheDirectory() + scenarioSuffix + W32SI_PathSeparatorString;
}

KV_String Dravik_InsureCaseCacheDirectoryExists() {
    return InsureDirectoryExists(Dravik_GetCaseCacheDirectory(), "Could Not Create the Case Cache Directory",
                                 "The case cache directory ");
}

KV_String Dravik_InsureCaseScenarioCacheDirectoryExists(const KV_String &scenarioSuffix) {
    const KV_String directory = Dravik_GetCaseScenarioCacheDirectory(scenarioSuffix);
    Dravik_InsureCaseCacheDirectoryExists();
    return InsureDirectoryExists(directory, "Could Not Create the Case Scenario Cache Directory",
                                 "The case scenario cache directory ");
}

KV_String Dravik_GetRavenmillFilePrefix() {
    return "Ravenmill_";
}

bool Dravik_ConsiderEveningOperations(Dravik_Case &aCase) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    return site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3;
}

bool Dravik_RunFlightProfile(const Dravik_Chunk_FlightProfile *profile) {
    return HasOperations(profile->GetContainingCase(), profile->GetNumOperations_Day(),
                         profile->GetNumOperations_Evening(), profile->GetNumOperations_Night());
}

bool Dravik_RunStaticProfile(const Dravik_Chunk_StaticProfile *profile) {
    if (!IsRunStaticAircraft(profile))
        return false;
    const auto &segments = profile->GetSegments();
    for (int32_t i = 0; i < segments.GetLength(); ++i)
        if (SegmentRuns(profile, segments[i]))
            return true;
    return false;
}

bool Dravik_RunStaticProfileSegment(const Dravik_Chunk_StaticProfile *profile, int32_t SegmentIndex) {
    const auto &segments = profile->GetSegments();
    const int32_t NumSegments = segments.GetLength();
    KV_Assert(SegmentIndex < NumSegments, SourceFile);
    if (SegmentIndex < 0 || SegmentIndex >= NumSegments)
        return false;
    return IsRunStaticAircraft(profile) && SegmentRuns(profile, segments[SegmentIndex]);
}

void Dravik_InsureNoiseMetricSupported(Dravik_NoiseModelIdType model, Dravik_Case &aCase) {
    const Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    const TESSAM_NoiseMetricType metric = run->GetNoiseMetric();
    if (Dravik_GetNoiseModelsSupportingNoiseMetric(metric).Contains(model))
        return;
    throw KV_Exception("Unsupported Noise Metric", KV_String("The ") + Dravik_NoiseModelIdToName(model) +
                                                       " noise model does not support the " +
                                                       TESSAM_NoiseMetricTypeToName(metric) +
                                                       " noise metric.");
}

void Dravik_ShowWindowAfterRunningExternalProcess() {
    Dravik_GetCaseUserInterface().NoteModelProgramEnded();
}

namespace {
const Dravik_Chunk_Run *CurrentRun() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    const Dravik_Chunk_Run *run = aCase ? Dravik_GetRun(*aCase) : nullptr;
    KV_AssertText(run, "Run", SourceFile);
    return run;
}

void UpdateRunProgress() {
    Dravik_GetCaseUserInterface().UpdateRunProgress();
}
} // namespace

KV_ProcessStartupParameters::WindowStateType Dravik_GetModelProgramInitialWindowState() {
    const Dravik_Chunk_Run *run = CurrentRun();
    switch (run ? run->GetProcessInitialWindowState() : Dravik_Chunk_Run::ProcessInitialWindowState_Normal) {
    case Dravik_Chunk_Run::ProcessInitialWindowState_Normal:
        return KV_ProcessStartupParameters::WindowState_Normal;
    case Dravik_Chunk_Run::ProcessInitialWindowState_Minimized:
        return KV_ProcessStartupParameters::WindowState_MinimizedAndInactive;
    case Dravik_Chunk_Run::ProcessInitialWindowState_Hidden:
        return KV_ProcessStartupParameters::WindowState_Hidden;
    }
    KV_AssertFailed("false", SourceFile);
    return KV_ProcessStartupParameters::WindowState_Normal;
}

KV_ProcessStartupParameters::PriorityType Dravik_GetModelProgramInitialPriority() {
    const Dravik_Chunk_Run *run = CurrentRun();
    switch (run ? run->GetProcessInitialPriority() : Dravik_Chunk_Run::ProcessInitialPriority_Normal) {
    case Dravik_Chunk_Run::ProcessInitialPriority_Normal:
        return KV_ProcessStartupParameters::Priority_Normal;
    case Dravik_Chunk_Run::ProcessInitialPriority_BelowNormal:
        return KV_ProcessStartupParameters::Priority_BelowNormal;
    }
    KV_AssertFailed("false", SourceFile);
    return KV_ProcessStartupParameters::Priority_Normal;
}

KV_Functor<void> Dravik_GetModelProgramRunCallback() {
    return KV_Functor<void>(&UpdateRunProgress);
}

namespace {
namespace fs = std::filesystem;

constexpr char RunFolderStem[] = "sondrel-";
constexpr char KeepRunFilesVariable[] = "SONDREL_KEEP_RUN_FILES";
// Names in a model folder that a run writes itself and so never links from the install: its
// temporary files, and the comdeck the route preprocessor writes in its current folder.
constexpr char RunTemporaryStem[] = "tempdrvk";
constexpr char RoutePreprocessorComdeck[] = "in";

// A model folder held by this process: the number of holds, its run folder, and the topmost folder
// made for it in the process's run folder, which goes with it.
struct HeldRunFolder {
    int Holds = 0;
    fs::path Folder;
    fs::path Top;
};

// The held model folders, by their absolute names.
std::map<std::string, HeldRunFolder> &HeldModelFolders() {
    static std::map<std::string, HeldRunFolder> held;
    return held;
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

fs::path ModelFolderPath(const KV_String &modelFolder) {
    fs::path folder = fs::absolute(fs::path(modelFolder.GetCharPtr())).lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path();
    return folder;
}

// "<temporary folder>/sondrel-<user id>-<process id>": the user's id keeps one user's folder
// from meeting another's in a shared temporary folder.
fs::path ProcessRunFolder() {
    return fs::path(KV_FileUtils::GetTemporaryDirectory().GetCharPtr()) /
           (RunFolderStem + std::to_string(::getuid()) + "-" + std::to_string(KV_GetCurrentProcessId()));
}

KV_Exception RunFolderCannotBeMade(const fs::path &folder, const std::string &reason) {
    return KV_Exception("Run Folder Cannot Be Made",
                        KV_String("The folder \"") + folder.c_str() +
                            "\" for the run's temporary files cannot "
                            "be made (" +
                            reason.c_str() +
                            ").  A run writes the models' input and output files there; set TMPDIR to a "
                            "folder you can write.");
}

// Makes the process's run folder, readable by its user alone. A folder of that name left by a run
// of this user that died (whose process id this one has now) is removed first; one that is not a
// folder of this user's is refused rather than written into.
void MakeProcessRunFolder(const fs::path &folder) {
    static std::set<std::string> made;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (fs::exists(status)) {
        struct stat info {};
        if (!fs::is_directory(status) || ::lstat(folder.c_str(), &info) != 0 || info.st_uid != ::getuid())
            throw RunFolderCannotBeMade(folder, "it exists and is not a folder of this user's");
        if (made.count(folder.string()))
            return;
        fs::remove_all(folder, error);
    }
    if (!fs::create_directories(folder, error) && error)
        throw RunFolderCannotBeMade(folder, error.message());
    fs::permissions(folder, fs::perms::owner_all, error);
    made.insert(folder.string());
}

// Links every entry of the model folder into the run folder, but the run's own files and the entry
// named to be left out.
void LinkInstalledEntries(const fs::path &modelFolder, const fs::path &runFolder,
                          const std::string &leftOut = std::string()) {
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(modelFolder, error)) {
        const std::string name = entry.path().filename().string(), lower = LowerCase(name);
        if (lower.rfind(RunTemporaryStem, 0) == 0 || lower == RoutePreprocessorComdeck || name == leftOut)
            continue;
        const fs::path link = runFolder / name;
        std::error_code linkError;
        if (fs::exists(fs::symlink_status(link, linkError)))
            continue;
        fs::create_symlink(entry.path(), link, linkError);
        if (linkError)
            throw RunFolderCannotBeMade(runFolder, "the link \"" + link.string() +
                                                       "\" to the installed file \"" + entry.path().string() +
                                                       "\": " + linkError.message());
    }
}

void RemoveRunFolder(const fs::path &top) {
    std::error_code error;
    // Only the links go, never what they name.
    fs::remove_all(top, error);
    const fs::path process = top.parent_path();
    if (fs::is_empty(process, error))
        fs::remove(process, error);
}

// The model folder's path below the suite tree's root ("tessam", "orvat/bin"), or its name alone
// for a folder outside the tree.
fs::path PathInSuite(const fs::path &modelFolder) {
    const fs::path root = ModelFolderPath(Dravik_GetSondrelDirectory());
    const fs::path relative = modelFolder.lexically_relative(root);
    if (relative.empty() || *relative.begin() == ".." || relative == ".")
        return modelFolder.filename();
    return relative;
}
} // namespace

KV_String Dravik_GetModelRunFolder(const KV_String &modelFolder) {
    const fs::path folder = ProcessRunFolder() / PathInSuite(ModelFolderPath(modelFolder));
    return KV_String((folder.string() + W32SI_PathSeparatorString).c_str());
}

Dravik_ModelRunFolder::Dravik_ModelRunFolder(const KV_String &modelFolder)
    : Key(ModelFolderPath(modelFolder).string()) {
    HeldRunFolder &held = HeldModelFolders()[Key];
    if (held.Holds == 0) {
        try {
            // Without its trailing separator, so that its parent is the process's run folder.
            const fs::path folder =
                fs::path(Dravik_GetModelRunFolder(modelFolder).GetCharPtr()).parent_path();
            MakeProcessRunFolder(folder.parent_path());
            std::error_code error;
            if (!Dravik_KeepModelRunFiles())
                fs::remove_all(folder, error);
            if (!fs::create_directories(folder, error) && error)
                throw RunFolderCannotBeMade(folder, error.message());
            LinkInstalledEntries(Key, folder);
            // A model in a folder below another of its own ("orvat/bin") may read that folder's files
            // by "../": each folder between the tree's root and the model's is linked in too, but
            // the way down to the model.
            const fs::path inSuite = PathInSuite(fs::path(Key));
            fs::path installed = fs::path(Key), mirrored = folder;
            for (auto part = std::prev(inSuite.end()); part != inSuite.begin(); --part) {
                installed = installed.parent_path();
                mirrored = mirrored.parent_path();
                LinkInstalledEntries(installed, mirrored, part->string());
            }
            held.Folder = folder;
            held.Top = ProcessRunFolder() / *inSuite.begin();
        } catch (...) {
            HeldModelFolders().erase(Key);
            throw;
        }
    }
    ++held.Holds;
    RunFolder = KV_String((held.Folder.string() + W32SI_PathSeparatorString).c_str());
}

Dravik_ModelRunFolder::~Dravik_ModelRunFolder() {
    auto it = HeldModelFolders().find(Key);
    if (it == HeldModelFolders().end() || --it->second.Holds > 0)
        return;
    const fs::path top = it->second.Top;
    HeldModelFolders().erase(it);
    if (!Dravik_KeepModelRunFiles())
        RemoveRunFolder(top);
}

void Dravik_InsureModelRunFoldersCanBeMade() {
    const fs::path folder = ProcessRunFolder();
    MakeProcessRunFolder(folder);
    std::error_code error;
    if (HeldModelFolders().empty() && fs::is_empty(folder, error))
        fs::remove(folder, error);
}

bool Dravik_KeepModelRunFiles() {
    const char *keep = std::getenv(KeepRunFilesVariable);
    return keep && *keep && std::string(keep) != "0";
}

void Dravik_CopyRunFileWhole(const KV_FileName &source, const KV_FileName &destination) {
    const KV_String target = destination.GetAbsolutePathName();
    const KV_FileName temporary(KV_Format("{$1}~{$2}.tmp", target, KV_GetCurrentProcessId()));
    try {
        KV_FileUtils::Copy(source, temporary, KV_FileUtils::ActionIfDestExists_Overwrite);
        KVLOW_WINBASE::MoveFileExA(temporary.GetPathName().GetCharPtr(), target.GetCharPtr(),
                                   MOVEFILE_REPLACE_EXISTING);
    } catch (...) {
        KV_FileUtils::SafeDelete(temporary);
        throw;
    }
}

int32_t Dravik_RunModelProgram(const KV_String &folder, const KV_String &programName,
                               const std::vector<std::string> &arguments, bool setInitialSize) {
    const auto held = HeldModelFolders().find(ModelFolderPath(folder).string());
    const KV_String workFolder =
        held == HeldModelFolders().end()
            ? folder
            : KV_String((held->second.Folder.string() + W32SI_PathSeparatorString).c_str());
    KV_TemporaryDirectoryChange inFolder(workFolder);
    std::vector<std::string> commandLine{std::string((folder + programName).GetCharPtr())};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    KV_ProcessStartupParameters parameters;
    parameters.SetInitialWindowState(Dravik_GetModelProgramInitialWindowState());
    parameters.SetInitialPriority(Dravik_GetModelProgramInitialPriority());
    KV_Rectangle<int32_t> area;
    if (Dravik_GetCaseUserInterface().GetModelProgramWindowArea(area)) {
        area.Inset(KV_Point<int32_t>(area.width / 10, area.height / 10));
        parameters.SetInitialLocation(area.GetP1());
        if (setInitialSize)
            parameters.SetInitialSize(KV_Point<int32_t>(area.width, area.height));
    }
    const int32_t exitCode =
        KV_ExecuteProcessWithCallback(W32SI_BuildCommandLine(commandLine).c_str(),
                                      Dravik_GetModelProgramRunCallback(), KV_String(), parameters);
    Dravik_ShowWindowAfterRunningExternalProcess();
    return exitCode;
}

KV_String ExtractSurroundingLines(const KV_String &text, int32_t position) {
    constexpr int32_t LineFeedsEachWay = 10;
    const int32_t length = text.GetLength();
    if (length == 0)
        return KV_String();
    const char *chars = text.GetCharPtr();
    const int32_t p = std::clamp(position, 0, length - 1);
    int32_t start = p - 1;
    for (int32_t found = 0; start >= 0; --start)
        if (chars[start] == '\n' && ++found == LineFeedsEachWay)
            break;
    int32_t end = p;
    for (int32_t found = 0; end < length; ++end)
        if (chars[end] == '\n' && ++found == LineFeedsEachWay)
            break;
    return KV_String(chars + start + 1, end - start - 1);
}
