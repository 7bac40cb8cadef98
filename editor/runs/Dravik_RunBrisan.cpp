/*
 * Computes a scenario's gunnery noise grid from its attack runs. For each one a checksum over its
 * inputs names its files in the scenario cache; when these cannot be reused, Quorlin writes a
 * probability file, and Brisan and, unless the munition is subsonic, Felmark turn it into grids.
 * Each attack run's grids are then folded into one scenario grid, as weighted energy for CDNL or
 * by the maximum for Peak. The programs work on files with fixed temporary names in a run folder
 * that is the current folder meanwhile, so the attack runs must be computed one after another.
 */
#include "Dravik_RunBrisan.h"
#include "w32_kernel.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Brisan.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_NoiseModelId.h"
#include "Dravik_RunConventions.h"
#include "Dravik_RunUtils.h"
#include "KVXML_Tree.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_FilenameIterator.h"
#include "KV_MD4.h"
#include "KV_Map.h"
#include "KV_Set.h"
#include "KV_TemporaryDirectoryChange.h"
#include "KV_UID.h"
#include "SRBGF_SectionTreeTransformation_CombineGrids.h"
#include "TESSAM_NoiseMetric.h"

#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeTransformation.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_FreeFormatTextStreamParser.h"
#include "KV_Iterator.h"
#include "KV_Math.h"
#include "KV_StackTrace.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

#include <Gunnery_DeckGrid.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

// Every line of the gunnery input files ends so.
constexpr const char *LineEnd = "\r\n";

// Quorlin's scratch file in the Brisan folder, removed after every run of it.
constexpr const char *QuorlinScratchFile = "tempprob.tmp";

// The two texts a probability file fresh from Quorlin holds, tested in this order.
constexpr const char *ProbabilityFileMarkers[] = {"Noise not computed yet!", "Number of probability points:"};

// The noise source file of the attack run's aircraft (after substitution) and munition, in the Brisan
// sources folder; its bare name in `bareName`. Throws when no file is there.
KV_FileName FindBrisanSourceFile(const Dravik_Chunk_AttackRun *attackRun, KV_String &bareName) {
    // The substitution is resolved first, because the two tests and the file name below all go by
    // the resulting aircraft, not by the one the user chose.
    const KV_String SubstitutionResolvedAircraft =
        Dravik_Aircraft_ResolveSubstitutions(attackRun->GetAircraft());
    const KV_String Munition = attackRun->GetMunition();
    KV_AssertText(Dravik_Brisan_IsBrisanAircraft(SubstitutionResolvedAircraft),
                  "Dravik_Brisan_IsBrisanAircraft (SubstitutionResolvedAircraft)", __FILE__);
    KV_AssertText(Dravik_Brisan_IsBrisanMunition(SubstitutionResolvedAircraft, Munition),
                  "Dravik_Brisan_IsBrisanMunition (SubstitutionResolvedAircraft, Munition)", __FILE__);
    bareName = Dravik_Brisan_GetBrisanSourceFileName(SubstitutionResolvedAircraft, Munition);
    const KV_FileName sourceFile(Dravik_GetBrisanSourcesDirectory() + bareName);
    if (!KV_FileUtils::FileExists(sourceFile))
        throw KV_Exception("Missing Brisan Noise Source File", "The Brisan noise source file \"" +
                                                                   sourceFile.GetAbsolutePathName() +
                                                                   "\" cannot be found.");
    return sourceFile;
}

// The whole metres a plane coordinate is written as, halves going down. A location is stored in
// degrees, so one placed in the plane comes back through the storage-to-plane transformation only
// to within about a nanometre: a target placed at 2.5 m reads 2.5000000000748 and would round up.
// Taken to the micrometre first, a location placed on a half metre is written by the halves rule;
// a micrometre is far below anything a user places.
int64_t RoundPlaneCoordinate(double metres, const KV_String &field) {
    constexpr double StepsPerMetre = 1e6;
    // For example, 2.5000000000748 becomes 2500000 steps, then 2.5, and is written as 2, while
    // 2.500001 keeps its last step and is written as 3.
    return Dravik_RunRoundToInteger(std::round(metres * StepsPerMetre) / StepsPerMetre, field);
}

// A height is written as its whole metres, cut toward zero.
int64_t WholeMetresOfHeight(double metres, const KV_String &field) {
    // So 12.9 is written as 12 and -3.7 as -3, unlike the plane coordinates, which are rounded.
    return Dravik_RunWholeNumberToInteger(std::trunc(metres), field);
}

// The title of every failure of a gunnery program.
KV_String ProgramErrorTitle(const KV_String &programName) {
    return "Error Occurred Running " + programName;
}

// The command line of a gunnery program as the messages show it: the program's name and its arguments,
// each after one blank.
KV_String CommandLineText(const KV_String &programName, const std::vector<std::string> &arguments) {
    KV_String text = programName;
    for (const std::string &argument : arguments)
        text += " " + KV_String(argument.c_str());
    return text;
}

// Whether a model's grid file is whole: the grid reader reads it to its end section. A file cut short
// is refused even when the letters of the end tag happen to stand somewhere in it.
bool IsCompleteGridFile(const KV_String &gridFile) {
    // The tree is read just to see whether reading succeeds and is then dropped. A KV_Exception
    // means "not whole"; any other exception passes on to the caller.
    try {
        SRBGF_SectionTree tree;
        SRBGF_ReadGridFromFile(KV_FileName(gridFile), tree);
        return true;
    } catch (const KV_Exception &) {
        return false;
    }
}

// The first two numbers of the line before the first line that begins "Ks -" in the source file.
void ReadPeakScalingCoefficients(const KV_FileName &sourceFile, double &Ks1, double &Ks2) {
    constexpr double NotFound = -9.9e99;
    // Both outputs start at a value that stands for "not found", so a file without a marker line
    // is recognised after the loop by the test against -9e99.
    Ks1 = Ks2 = NotFound;
    // The numbers stand one line above their marker, so the loop carries the previous line along
    // and parses it when the marker turns up.
    KV_String previousLine;
    for (auto line = KV_GetFileLineIterator(sourceFile); line.IsValid(); line.Increment()) {
        const KV_String &text = line.Value();
        if (text.Left(4) == "Ks -") {
            try {
                KV_FreeFormatTextStreamParser parser(previousLine, "Brisan Source File Line", 0);
                // The bounds are the whole range of a double, so negative coefficients are
                // accepted. Ks1 must be read before Ks2, since the parser moves along the line.
                Ks1 =
                    parser.GetDouble(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
                Ks2 =
                    parser.GetDouble(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
            } catch (...) {
                // Whatever the parser threw is replaced by a message that names the source file
                // and shows the line at fault, which the user needs in order to find it.
                throw KV_Exception(
                    "Cannot Read Scaling Coefficients",
                    "The peak noise scaling coefficients cannot be read from Brisan source file \"" +
                        sourceFile.GetAbsolutePathName() + "\".  The line being read is...\n" + previousLine);
            }
            break;
        }
        previousLine = text;
    }
    if (Ks1 < -9e99 || Ks2 < -9e99)
        throw KV_Exception("Cannot Find Scaling Coefficients",
                           "The peak noise scaling coefficients cannot be found in Brisan source file \"" +
                               sourceFile.GetAbsolutePathName() + "\".");
}

// Chooses in RunModel both the program to start and the grids it has to leave; the two models read
// the same deck.
enum ModelToRunType : int32_t { ModelToRun_Brisan = 0, ModelToRun_Felmark = 1 };

// Runs Brisan or Felmark on the deck and tests the grids it must leave: each must exist and be whole.
// A model that stops on an error ends with a non-zero status, which fails the run even when a grid
// was left.
void RunModel(ModelToRunType model, const KV_String &deckFile, const KV_String &brisanGridFile,
              const KV_String &felmarkGridFile, const KV_String &felmarkPeakGridFile) {
    std::vector<KV_String> expectedGrids;
    KV_String programName;
    // Brisan has to leave one grid and Felmark two, the second being its peak grid. The grid names
    // that belong to the other model are ignored.
    if (model == ModelToRun_Brisan) {
        programName = Dravik_GetBrisanBrisanProgramName();
        expectedGrids = {brisanGridFile};
    } else {
        programName = Dravik_GetBrisanFelmarkProgramName();
        expectedGrids = {felmarkGridFile, felmarkPeakGridFile};
    }
    // The temporary names are the same for every attack run, so a grid left by the previous one
    // would pass the tests below if it were not removed first.
    for (const KV_String &grid : expectedGrids)
        KV_FileUtils::SafeDelete(grid);
    const std::vector<std::string> arguments{std::string(deckFile.GetCharPtr())};
    const KV_String commandLine = CommandLineText(programName, arguments);
    const Dravik_ModelProgramOutcome outcome =
        Dravik_RunModelProgram(Dravik_GetBrisanDirectory(), programName, arguments, false);
    // The program's console text, prepared once here, ends each of the failure messages below.
    const KV_String said = Dravik_ModelSaid(outcome.Console);
    if (outcome.ExitCode != 0)
        throw KV_Exception(ProgramErrorTitle(programName),
                           "An error occurred while running " + programName +
                               ".  The program ended with status " +
                               KV_ToString(static_cast<int>(outcome.ExitCode)) +
                               ".  The command line that was being run was...\n\n    " + commandLine + said);
    for (const KV_String &grid : expectedGrids) {
        if (!KV_FileUtils::FileExists(KV_FileName(grid)))
            throw KV_Exception(ProgramErrorTitle(programName),
                               "An error occurred while running " + programName + ".  The grid file " + grid +
                                   " was not created.  The command line that was being run was...\n\n    " +
                                   commandLine + said);
        if (!IsCompleteGridFile(grid))
            throw KV_Exception(ProgramErrorTitle(programName),
                               "An error occurred while running " + programName +
                                   ".  The grid that was created, " + grid +
                                   ", did not contain the text \"ENDF\" as expected.  This indicates that "
                                   "something went wrong." +
                                   said);
    }
}

// The attack run's Brisan peak grid: Ks1 times its CSEL grid plus Ks2 at every point, with the metric
// "Weapon Noise", "Peak" in place of the CSEL grid's.
void CreateDerivedBrisanPeakGridFile(const Dravik_Chunk_AttackRun *attackRun, const KV_String &peakGridFile,
                                     const KV_String &cselGridFile) {
    KV_String sourceName;
    const KV_FileName sourceFile = FindBrisanSourceFile(attackRun, sourceName);
    double Ks1 = 0.0, Ks2 = 0.0;
    // Read before the grid is touched; it throws when the source file has no coefficients, and
    // then no peak grid is written.
    ReadPeakScalingCoefficients(sourceFile, Ks1, Ks2);
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(KV_FileName(cselGridFile), tree);
    // The transformations leave the grid's metadata alone: the peak grid differs from the CSEL grid
    // only in its values and its metric.
    SRBGF_MultiplyGridByConstant(tree, Ks1, true);
    SRBGF_AddConstantToGrid(tree, Ks2, true);
    auto *metric = new SRBGF_Section_MTRC("Weapon Noise", "Peak");
    if (SRBGF_Section_MTRC *old = SRBGF_SectionTreeUtil_FindSection_MTRC(tree)) {
        // The new section is placed beside the old one while that still marks the position. The
        // old one is then taken out of the tree before it is deleted, so the tree never holds a
        // deleted section.
        old->AddAsNextSibling(metric);
        tree.RemovePrimarySection(old);
        delete old;
    } else {
        // A grid without a metric section gets the new one directly after its title section.
        tree.GetTITLSection().AddAsNextSibling(metric);
    }
    SRGF_WriteToSRGFFormatFile(KV_FileName(peakGridFile), tree, SRGF_StreamWriter_Binary);
}

} // namespace

// Writes the file that Quorlin takes as its first argument. File names are written as given, and
// the caller passes bare names that resolve in the run's folder. The aircraft line shows the
// attack run's own aircraft, whereas the source file line follows the aircraft after substitution,
// so the two may name different aircraft.
void CreateAirGunneryProfileFile(KV_String profileFile, const Dravik_Chunk_AttackRun *attackRun,
                                 Dravik_Case &aCase, const KV_String &elevationFile,
                                 const KV_String &impedanceFile, const KV_String &receiverFile) {
    KV_TextOutputFileStream out(profileFile);
    out << " Air Gunnery Profile" << LineEnd;
    out << "Aircraft:  " << attackRun->GetAircraft() << LineEnd;
    out << "Profile:  " << attackRun->GetInstanceName() << LineEnd;
    out << "Elevation File: " << elevationFile << LineEnd;
    out << "Impedance File: " << impedanceFile << LineEnd;
    out << "Receiver File:  " << receiverFile << LineEnd;

    KV_String sourceName;
    FindBrisanSourceFile(attackRun, sourceName);
    out << "Source File:    Sources\\" << sourceName << LineEnd;

    const Dravik_Chunk_Target *Target = Dravik_GetTarget(attackRun->GetTarget(), aCase);
    KV_AssertText(Target != nullptr, "Target", __FILE__);
    const KV_Point<double> plane =
        Dravik_GetStoreageToPlaneTransformation(aCase).Transform(Target->GetLocation());
    // Writes a whole number nine characters wide; the point after it is added separately. An x of
    // 1234.4 thus becomes "1234" with five blanks before it, then ".".
    const auto whole = [](int64_t v) { return KV_ToString(static_cast<long long>(v), "[width=9]R"); };
    // The name is cut to the limit that Dravik_PrepareCaseForRunning applies to targets when
    // Brisan is among the site's models, so a name shortened there comes through whole and stays
    // distinct.
    out << "Target:   " << whole(RoundPlaneCoordinate(plane.x, "target x")) << "."
        << whole(RoundPlaneCoordinate(plane.y, "target y")) << "."
        << whole(WholeMetresOfHeight(Target->GetHeight(), "target height")) << "."
        << Target->GetInstanceName().Left(Dravik_GetBrisanMaxTargetIdNameLength()) << LineEnd;

    const auto field10 = [](double v) { return KV_ToString(v, "1w10R"); };
    const auto field9 = [](double v) { return KV_ToString(v, "1w9R"); };
    out << " Nominal Heading   Right Offset   Left Offset" << LineEnd;
    // The heading is stored as magnetic and converted to true here. This belongs together with the
    // declination line at the end of the file, which is written as zero.
    out << field10(Dravik_MagneticHeadingToTrueHeading(attackRun->GetNominalHeading(), aCase)) << "       "
        << field10(attackRun->GetRightOffset()) << "       " << field10(attackRun->GetLeftOffset())
        << LineEnd;
    out << " Start Fire   Cease Fire   Nominal Fire   -   Range to target (m)" << LineEnd;
    // The values must follow the order of the heading line above: start, cease, nominal.
    out << field9(attackRun->GetStartFireRange()) << "    " << field9(attackRun->GetCeaseFireRange())
        << "    " << field9(attackRun->GetNominalRange()) << LineEnd;
    out << " Min Angle    Max Angle    Min Alt(m)   Max Alt (m)" << LineEnd;
    out << field9(attackRun->GetMinFiringAngle()) << "    " << field9(attackRun->GetMaxFiringAngle())
        << "    " << field9(attackRun->GetMinFiringHeight()) << "    "
        << field9(attackRun->GetMaxFiringHeight()) << LineEnd;
    out << "Sigma at edges:" << KV_ToString(attackRun->GetSigma(), "2w7R") << LineEnd;
    // Fixed at zero because the nominal heading is already true; writing the site's declination
    // here could count it twice.
    out << "Magnetic Declination:   0.0 E" << LineEnd;
}

// Turns the profile file into the probability file. The old probability file is deleted first,
// since its name is shared by all attack runs and a leftover would look like a fresh result.
// Success is judged by the new file: it must exist and hold both marker texts, otherwise the
// exception shows the command line or the missing marker, along with what the program printed.
void RunQuorlin(const KV_String &profileFile, const KV_String &probabilityFile) {
    KV_FileUtils::SafeDelete(probabilityFile);
    const KV_String programName = Dravik_GetBrisanQuorlinProgramName();
    const KV_String commandLine = programName + " " + profileFile + " " + probabilityFile;
    const KV_String said = Dravik_ModelSaid(
        Dravik_RunModelProgram(
            Dravik_GetBrisanDirectory(), programName,
            {std::string(profileFile.GetCharPtr()), std::string(probabilityFile.GetCharPtr())}, false)
            .Console);
    // Removed before the result is tested, so the scratch file is gone even when one of the tests
    // below throws. The name is relative, so this acts on the current folder.
    KV_FileUtils::SafeDelete(QuorlinScratchFile);
    if (!KV_FileUtils::FileExists(KV_FileName(probabilityFile)))
        throw KV_Exception(ProgramErrorTitle(programName),
                           "An error occurred while running the " + programName +
                               " program.  The probability file " + probabilityFile +
                               " was not created.  The command line that was being run was...\n\n    " +
                               commandLine + said);
    const KV_String content = KV_LoadFileIntoString(probabilityFile);
    for (const char *marker : ProbabilityFileMarkers)
        if (content.Index(marker) < 0)
            throw KV_Exception(ProgramErrorTitle(programName),
                               "An error occurred while running the " + programName +
                                   " program.  The probability file that was created, " + probabilityFile +
                                   ", did not contain the text \"" + marker +
                                   "\" as expected.  This indicates that something went wrong." + said);
}

// Writes the deck that both Brisan and Felmark are started with. It names the probability file and
// one output grid, then gives the point counts, the weather and the noise cutoff, each on a line
// of its own.
void CreateInputDeckFile(const KV_String &deckFile, Dravik_Case &aCase, const KV_String &probabilityFile,
                         const KV_String &outputGridFile) {
    KV_TextOutputFileStream out(deckFile);
    out << "Probability File: " << probabilityFile << LineEnd;
    out << "Output File:      " << outputGridFile << LineEnd;
    const KV_Point<int32_t> points = Dravik_GetGrid(aCase)->GetNumPoints();
    // CheckRunLimits has already refused larger grids with a message for the user, so this guards
    // only against a caller that skipped that check.
    KV_Assert(points.x <= Gunnery_DeckGrid::MaxPointsASide && points.y <= Gunnery_DeckGrid::MaxPointsASide,
              "editor/runs/Dravik_RunBrisan");
    const KV_String count = "w" + KV_ToString(static_cast<int>(Gunnery_DeckGrid::CountWidth)) + "r";
    out << "NX:" << KV_ToString(static_cast<int>(points.x), count) << LineEnd;
    out << "NY:" << KV_ToString(static_cast<int>(points.y), count) << LineEnd;
    const Dravik_Chunk_Weather::WeatherToUseType weather = Dravik_GetWeather(aCase)->GetWeatherToUse();
    // The case keeps the temperature in degrees Celsius and the deck takes Fahrenheit, so 15 is
    // written as 59.
    out << "Temp:" << KV_ToString(KV_ConvertDegreesCToF(weather.Temperature), "1w5R") << LineEnd;
    out << "RH:" << KV_ToString(weather.Humidity, "1w5R") << LineEnd;
    out << "Cutoff:" << KV_ToString(Dravik_GetRun(aCase)->GetBrisanNoiseCalculationCutoff(), "1w6R")
        << LineEnd;
}

// Computes the results of one attack run and leaves them under the cache names given. The steps
// depend on one another: the profile feeds Quorlin, its probability file feeds the deck, the deck
// feeds the models, and the peak grid is derived from the CSEL grid. A failure in any step throws,
// and the steps after it are not run.
void RunBrisanOnAttackRun(const Dravik_Chunk_AttackRun *attackRun, bool munitionIsSubsonic,
                          Dravik_Case &aCase, const KV_String &elevationFile, const KV_String &impedanceFile,
                          const KV_String &receiverFile, const KV_String &probabilityFile,
                          const KV_String &deckFile, const KV_String &brisanGridFile,
                          const KV_String &felmarkGridFile, const KV_String &felmarkPeakGridFile,
                          const KV_String &resultBrisanGridFile, const KV_String &resultBrisanPeakGridFile,
                          const KV_String &resultFelmarkGridFile, const KV_String &resultFelmarkPeakGridFile,
                          const KV_FileName &resultProbabilityFile) {
    KV_TRACE("RunBrisanOnAttackRun");
    // All old results go before the work starts, so that after a failure the cache does not offer
    // grids from an earlier computation as the results of this one.
    for (const KV_String &result :
         {resultBrisanGridFile, resultBrisanPeakGridFile, resultFelmarkGridFile, resultFelmarkPeakGridFile})
        KV_FileUtils::SafeDelete(result);
    KV_FileUtils::SafeDelete(resultProbabilityFile);

    KV_TRACE_NOTE("RunBrisanOnAttackRun", "define run");
    const KV_String profileFile = "tempdrvk." + Dravik_GetFileExtension_AirGunneryProfile();
    CreateAirGunneryProfileFile(profileFile, attackRun, aCase, elevationFile, impedanceFile, receiverFile);
    RunQuorlin(profileFile, probabilityFile);

    KV_TRACE_NOTE("RunBrisanOnAttackRun", "save probability file");
    // Copied before the models run, so the saved file is as Quorlin left it and remains available
    // when a model then fails.
    if (KV_FileUtils::FileExists(KV_FileName(probabilityFile)))
        Dravik_CopyRunFileWhole(KV_FileName(probabilityFile), resultProbabilityFile);

    KV_TRACE_NOTE("RunBrisanOnAttackRun", "create input deck");
    CreateInputDeckFile(deckFile, aCase, probabilityFile, brisanGridFile);

    KV_TRACE_NOTE("RunBrisanOnAttackRun", "run model");
    RunModel(ModelToRun_Brisan, deckFile, brisanGridFile, felmarkGridFile, felmarkPeakGridFile);
    // Felmark runs on the same deck as Brisan. For a subsonic munition it is left out, and its two
    // results stay absent, which the caller allows for when it tests the cache and folds the
    // grids.
    if (!munitionIsSubsonic)
        RunModel(ModelToRun_Felmark, deckFile, brisanGridFile, felmarkGridFile, felmarkPeakGridFile);

    // Each result goes through a temporary name beside it, so that a copy cut short never stands
    // under a result name that a later run would reuse.
    KV_TRACE_NOTE("RunBrisanOnAttackRun", "copy grid files");
    Dravik_CopyRunFileWhole(KV_FileName(brisanGridFile), KV_FileName(resultBrisanGridFile));
    if (!munitionIsSubsonic) {
        Dravik_CopyRunFileWhole(KV_FileName(felmarkGridFile), KV_FileName(resultFelmarkGridFile));
        Dravik_CopyRunFileWhole(KV_FileName(felmarkPeakGridFile), KV_FileName(resultFelmarkPeakGridFile));
    }

    KV_TRACE_NOTE("RunBrisanOnAttackRun", "create derived peak grid");
    // Reads the CSEL grid under its result name, so it must come after the copy above.
    CreateDerivedBrisanPeakGridFile(attackRun, resultBrisanPeakGridFile, resultBrisanGridFile);
}

namespace {

// The temporary files of the gunnery run in the Brisan folder.
constexpr const char *ElevationTempFile = "tempdrvk.elv";
constexpr const char *ImpedanceTempFile = "tempdrvk.imp";
constexpr const char *ReceiverTempFile = "tempdrvk.rcvr";
constexpr const char *ProbabilityTempFile = "tempdrvk.prb";
constexpr const char *DeckTempFile = "tempdrvk.dek";
constexpr const char *BrisanTempGrid = "tempdrvk.grd";
constexpr const char *FelmarkTempGrid = "tempdrvk_boom.grd";
constexpr const char *FelmarkPeakTempGrid = "tempdrvk_boom_peak.grd";

// The weights of the time-of-day split as factors, and the exposure that the rounds per day are
// normalised by (10^4.94 cut after the fifth decimal), as the gunnery method fixes them.
constexpr double RoundsNormalisation = 87096.35899;
constexpr double EveningWeight = 2.9999913327161494;
constexpr double NightWeight = 10.000000000000002;

void ThrowNotInstalled(const KV_FileName &program) {
    throw KV_Exception("Brisan Not Installed",
                       "The file \"" + program.GetAbsolutePathName() +
                           "\" is missing. Apparently, the Brisan noise model has not "
                           "been installed.");
}

void CheckProgramsInstalled() {
    // The order of the tests chooses the message. With Quorlin and Brisan both absent the model
    // counts as not installed; with Quorlin alone absent the user is told to request it. Felmark
    // is required even when all munitions of the case turn out to be subsonic.
    const KV_FileName quorlin = Dravik_GetBrisanQuorlinProgramFileName(),
                      brisan = Dravik_GetBrisanBrisanProgramFileName(),
                      felmark = Dravik_GetBrisanFelmarkProgramFileName();
    const bool haveQuorlin = KV_FileUtils::FileExists(quorlin), haveBrisan = KV_FileUtils::FileExists(brisan);
    if (!haveQuorlin && !haveBrisan)
        ThrowNotInstalled(quorlin);
    if (!haveQuorlin)
        throw KV_Exception(
            "Brisan Quorlin Program Not Found",
            "The file \"" + quorlin.GetAbsolutePathName() +
                "\" is not present. This program is not distributed with Sondrel: please request a "
                "copy from the developers of Brisan and place it in Sondrel's Brisan folder.");
    if (!haveBrisan)
        ThrowNotInstalled(brisan);
    if (!KV_FileUtils::FileExists(felmark))
        ThrowNotInstalled(felmark);
}

// The limits the gunnery input files and the weighting put on the case, checked before any attack
// run so that a run never stops half way on them.
void CheckRunLimits(Dravik_Case &aCase) {
    const KV_Point<int32_t> points = Dravik_GetGrid(aCase)->GetNumPoints();
    // Either side alone can exceed the limit, and the message gives the count of the first one
    // that does.
    for (int32_t count : {points.x, points.y})
        if (count > Gunnery_DeckGrid::MaxPointsASide)
            throw KV_Exception("Grid Too Large for Brisan",
                               "The grid has " + KV_ToString(static_cast<int>(count)) +
                                   " points along one side, but Brisan can compute at most " +
                                   KV_ToString(static_cast<int>(Gunnery_DeckGrid::MaxPointsASide)) +
                                   " points a side.");
    const int32_t days = Dravik_GetSite(aCase)->GetAnnualOperatingDays();
    // The days divide the rounds per year in Dravik_BrisanWeightingFactor, so zero must not get
    // that far. The check applies to the Peak metric too, although that uses no weighting.
    if (days < 1)
        throw KV_Exception("Invalid Annual Operating Days",
                           "The site has " + KV_ToString(static_cast<int>(days)) +
                               " annual operating days, but gunnery noise needs at least 1.");
}

void CreateReceiverFile(Dravik_Case &aCase, const KV_FileName &receiverFile) {
    KV_TextOutputFileStream out(receiverFile);
    int32_t count = 0;
    // The count stands on the first line of the file, ahead of the points, so the points are gone
    // through twice. Without any points the file holds just that line with a zero.
    for (auto it = Dravik_GetPointsOfInterest(aCase); it.IsValid(); it.Increment())
        ++count;
    out << KV_ToString(static_cast<int>(count), "[width=5]R") << LineEnd;
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(aCase);
    const auto whole = [](int64_t v) { return KV_ToString(static_cast<long long>(v), "[width=9]R"); };
    for (auto it = Dravik_GetPointsOfInterest(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_PointOfInterest *point = it.Value();
        const KV_Point<double> plane = toPlane.Transform(point->GetLocation());
        // Coordinates are rounded and heights cut as for the target in the profile file, each
        // value nine characters wide with a point after it; the name comes last on the line.
        out << "          " << whole(RoundPlaneCoordinate(plane.x, "point of interest x")) << "."
            << whole(RoundPlaneCoordinate(plane.y, "point of interest y")) << "."
            << whole(WholeMetresOfHeight(point->GetHeight(), "point of interest height")) << ". "
            << point->GetInstanceName() << LineEnd;
    }
}

// A file enters the checksum by its name and last write time, not by its contents, so saving it
// again unchanged also causes a new computation. The time is taken in UTC, so a change of time
// zone or daylight saving does not alter it. The hasher is returned so that calls can be chained.
KV_Hasher &FeedFile(KV_Hasher &hasher, const KV_FileName &file) {
    return hasher << file << KV_FileUtils::GetFileLastWriteTime(file, KV_FileUtils::TimeZone_UCT);
}

// Covers the inputs that all attack runs share, so a change to one of them makes every cached grid
// out of date. The order in which values are fed is part of the result: moving a line here gives
// new checksums and has everything computed again. An input that is added to the model files but
// affects all attack runs belongs here as well.
KV_UID CalculateGlobalBrisanCalculationChecksum(Dravik_Case &aCase, const KV_String &caseFolder) {
    KV_Hasher hasher;
    const KV_ApplicationMetrics *metrics = KV_GetApplicationMetrics();
    // The program's version and build are included, so grids cached by another build are not
    // reused.
    hasher << metrics->GetAppVersionNumber() << metrics->GetAppVersion() << metrics->GetAppBuildNumber();
    for (const KV_FileName &program :
         {Dravik_GetBrisanQuorlinProgramFileName(), Dravik_GetBrisanBrisanProgramFileName(),
          Dravik_GetBrisanFelmarkProgramFileName()})
        FeedFile(hasher, program);
    int32_t count = 0;
    for (auto it = Dravik_GetPointsOfInterest(aCase); it.IsValid(); it.Increment())
        ++count;
    hasher << count;
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(aCase);
    // Points enter in iteration order, the order in which CreateReceiverFile writes them. The
    // unrounded coordinates are used, so even a move too small to change the receiver file changes
    // the checksum.
    for (auto it = Dravik_GetPointsOfInterest(aCase); it.IsValid(); it.Increment()) {
        const KV_Point<double> plane = toPlane.Transform(it.Value()->GetLocation());
        hasher << plane.x << plane.y << it.Value()->GetHeight() << it.Value()->GetInstanceName();
    }
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    hasher << site->GetReferencePointLocation().x << site->GetReferencePointLocation().y
           << site->GetReferencePointElevation() << site->GetMagneticDeclination();
    const Dravik_Chunk_Weather::WeatherToUseType weather = Dravik_GetWeather(aCase)->GetWeatherToUse();
    hasher << weather.Temperature << weather.Humidity;
    const Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    hasher << grid->GetCenterLocation() << grid->GetSpacing() << grid->GetNumPoints();
    const Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    // The loop works on copies, so making the names absolute does not change the case. As the full
    // path is hashed, the same case in another folder gets other checksums when its terrain files
    // are named relative to it.
    for (KV_FileName terrain : {run->GetElevation_File(), run->GetImpedance_File()}) {
        terrain.MakeAbsolute(caseFolder);
        FeedFile(hasher, terrain);
    }
    hasher << run->GetBrisanNoiseCalculationCutoff() << run->GetElevationAndImpedance_Use();
    return hasher.GetHash();
}

KV_UID CalculateAttackRunBrisanCalculationChecksum(const Dravik_Chunk_AttackRun *attackRun,
                                                   Dravik_Case &aCase, KV_UID globalChecksum) {
    KV_Hasher hasher;
    // Starting from the shared checksum means a change to a common input reaches each attack run's
    // checksum too.
    hasher << globalChecksum;
    // The number of rounds and the evening and night percentages are left out on purpose of reuse:
    // they enter only when the finished grids are weighted, so changing them needs no new model
    // run.
    hasher << attackRun->GetNominalHeading() << attackRun->GetLeftOffset() << attackRun->GetRightOffset()
           << attackRun->GetStartFireRange() << attackRun->GetNominalRange() << attackRun->GetCeaseFireRange()
           << attackRun->GetMinFiringAngle() << attackRun->GetMaxFiringAngle()
           << attackRun->GetMinFiringHeight() << attackRun->GetMaxFiringHeight() << attackRun->GetSigma();
    const Dravik_Chunk_Target *Target = Dravik_GetTarget(attackRun->GetTarget(), aCase);
    KV_AssertText(Target != nullptr, "Target", __FILE__);
    const KV_Point<double> plane =
        Dravik_GetStoreageToPlaneTransformation(aCase).Transform(Target->GetLocation());
    hasher << plane.x << plane.y << Target->GetHeight();
    KV_String sourceName;
    // The source file stands for the aircraft and the munition together. Two attack runs that
    // agree in these values and the source file get the same checksum and so share their cached
    // grids.
    FeedFile(hasher, FindBrisanSourceFile(attackRun, sourceName));
    return hasher.GetHash();
}

bool CalculateMunitionIsSubsonic(const Dravik_Chunk_AttackRun *attackRun) {
    // The table is static, so it lasts until the program ends and a source file is read once
    // however many attack runs or scenarios use it.
    static Dravik_BrisanSubsonicFlagTable BrisanSourceFileToSubsonicFlagTable(
        [](const KV_FileName &file) { return KV_LoadFileIntoString(file.GetPathName()); });
    const KV_String SubstitutionResolvedAircraft =
        Dravik_Aircraft_ResolveSubstitutions(attackRun->GetAircraft());
    KV_AssertText(Dravik_Brisan_IsBrisanAircraft(SubstitutionResolvedAircraft),
                  "Dravik_Brisan_IsBrisanAircraft (SubstitutionResolvedAircraft)", __FILE__);
    KV_AssertText(Dravik_Brisan_IsBrisanMunition(SubstitutionResolvedAircraft, attackRun->GetMunition()),
                  "Dravik_Brisan_IsBrisanMunition (SubstitutionResolvedAircraft, Munition)", __FILE__);
    const KV_String sourceName =
        Dravik_Brisan_GetBrisanSourceFileName(SubstitutionResolvedAircraft, attackRun->GetMunition());
    // The file is located through a callback, which runs only when the table does not know the
    // name yet. It is called before IsSubsonic returns, so capturing the pointer is enough.
    return BrisanSourceFileToSubsonicFlagTable.IsSubsonic(sourceName, [attackRun] {
        KV_String bareName;
        return FindBrisanSourceFile(attackRun, bareName);
    });
}

// The cache names of one attack run in the scenario cache folder.
struct AttackRunCacheNames {
    KV_String BrisanGrid, BrisanPeakGrid, FelmarkGrid, FelmarkPeakGrid;
    KV_FileName ProbabilityFile;
};

// Used both to build the cache names and as the pattern for deleting stale files, so the two
// cannot drift apart. The cache key file is named without the "AR_" part and therefore does not
// match the pattern.
KV_String BrisanCacheFilePrefix() {
    return Dravik_GetRavenmillFilePrefix() + "Brisan_AR_";
}

AttackRunCacheNames MakeCacheNames(const KV_String &cacheFolder, const KV_UID &checksum,
                                   const Dravik_Chunk_AttackRun *attackRun) {
    const KV_String stem = cacheFolder + BrisanCacheFilePrefix() + checksum.GetTextRepresentation();
    AttackRunCacheNames names{stem + "_Brisan_CSEL.grd", stem + "_Brisan_PEAK.grd",
                              stem + "_Felmark_CSEL.grd", stem + "_Felmark_PEAK.grd",
                              KV_FileName(stem + "_Brisan_CSEL.grd")};
    // Starting from a grid's name gives the probability file its folder; extension and base are
    // then replaced. Its name carries the attack run's name instead of the checksum, with
    // characters that a file name cannot hold stripped.
    names.ProbabilityFile.SetExtension(Dravik_GetFileExtension_Probability());
    names.ProbabilityFile.SetBase(BrisanCacheFilePrefix() + "ProbabilityFile - " +
                                  KV_FileUtils::StripNonfileChars(attackRun->GetInstanceName()));
    return names;
}

KV_String BaseName(const KV_String &file) {
    return KV_FileName(file).GetBase();
}

// A cached grid counts only when the grid reader reads it whole, so that a grid cut short by a full
// disk or a killed copy is computed again rather than entering every later result.
bool CachedGridIsUsable(const KV_String &grid) {
    return KV_FileUtils::FileExists(KV_FileName(grid)) && IsCompleteGridFile(grid);
}

double CalculateWeightingFactor(const Dravik_Chunk_AttackRun *attackRun, Dravik_Case &aCase) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    const double R = static_cast<double>(attackRun->GetNumberOfRoundsFiredPerYear());
    const double D = static_cast<double>(site->GetAnnualOperatingDays());
    // The evening percentage is handed over in either case; the flag for three daily periods
    // decides whether it counts.
    return Dravik_BrisanWeightingFactor(
        R, D, site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3,
        attackRun->GetPercentOfOperations_Evening(), attackRun->GetPercentOfOperations_Night());
}

// Folds one attack run's grid into the scenario grid: for CDNL as weighted energy, added; for Peak
// unchanged, by the maximum.
void FoldGrid(SRBGF_SectionTree &scenarioGrid, bool &haveGrid, const KV_String &gridFile, bool cdnl,
              double factor) {
    SRBGF_SectionTree grid;
    SRBGF_ReadGridFromFile(KV_FileName(gridFile), grid);
    // Decibels cannot be added directly, so the levels are turned into energy before they are
    // scaled and summed. Two grids of 80 dB with a factor of 1 sum to about 83 dB, not 160. The
    // scenario grid therefore stays in the energy domain until the caller converts it back.
    if (cdnl) {
        SRBGF_ConvertFromDecibelToEnergyDomain(grid, true);
        SRBGF_MultiplyGridByConstant(grid, factor, true);
    }
    // There is nothing to combine with yet, so the first grid becomes the scenario grid as it
    // stands, already weighted for CDNL. The flag is shared by all calls for one scenario.
    if (!haveGrid) {
        scenarioGrid = grid;
        haveGrid = true;
        return;
    }
    SRBGF_SectionTreeTransformation_CombineGrids::DataPointCombinationMethodType method;
    method.Name = "Combine Noise Grids";
    // With intersection the scenario grid is defined only where both grids are, so no point holds
    // a sum or maximum that lacks one attack run's share.
    method.DefinedAreaCombinationMethod =
        SRBGF_SectionTreeTransformation_CombineGrids::DefinedAreaCombinationMethod_Intersection;
    method.CombinationFunctionCode =
        cdnl ? SRBGF_SectionTreeTransformation_CombineGrids::DataPointCombinationFunctionCode_Add
             : SRBGF_SectionTreeTransformation_CombineGrids::DataPointCombinationFunctionCode_Maximum;
    method.MaxSamePointSeparationInMeters = 1.0;
    SRBGF_SectionTreeTransformation_CombineGrids combine(grid, method, KV_FileName(gridFile));
    // Keeps the metadata that the scenario grid took from the first grid folded, instead of having
    // each further grid change it.
    combine.SetInhibitMetadataModifications(true);
    combine.Transform(scenarioGrid);
}

// Deletes the files of the scenario cache folder that begin with the prefix and that this run does
// not use. Only plain files directly in the folder go; a link is never followed out of it.
void DeleteStaleCacheFiles(const KV_String &cacheFolder, const KV_Set<KV_CaseInsensitiveString> &kept) {
    for (auto it = KV_GetFilenameIterator(cacheFolder, BrisanCacheFilePrefix() + "*.*",
                                          KV_FilenameIterator_FilesOnly);
         it.IsValid(); it.Increment()) {
        const KV_FileName &file = it.Value().GetName();
        // The overload with an error code is used, so a file that cannot be examined is passed
        // over and does not end the run.
        std::error_code error;
        const std::filesystem::file_status status =
            std::filesystem::symlink_status(W32SI_SystemPath(file.GetPathName().GetCharPtr()), error);
        if (error || status.type() != std::filesystem::file_type::regular)
            continue;
        // Base names are compared without regard to case, and the caller fills the set through the
        // same GetBase, so both sides have the same form.
        if (!kept.Contains(KV_CaseInsensitiveString(file.GetBase())))
            KV_FileUtils::SafeDelete(file);
    }
}

} // namespace

// The reader is handed in, so the table itself opens no file; text from any source will do.
Dravik_BrisanSubsonicFlagTable::Dravik_BrisanSubsonicFlagTable(ReaderType reader)
    : Reader(std::move(reader)) {}

bool Dravik_BrisanSubsonicFlagTable::IsSubsonic(const KV_String &sourceName,
                                                const std::function<KV_FileName()> &locate) {
    // A known name returns at once, without locating or reading its file.
    if (const bool *known = Flags.GetPointerToValue(sourceName))
        return *known;
    const KV_FileName sourceFile = locate();
    KV_String value;
    for (auto line = KV_GetStringLineIterator(Reader(sourceFile), '\n', 0); line.IsValid(); line.Increment())
        if (line.Value().Left(8) == "n_mach -") {
            // Skips the eight characters of "n_mach -" and strips the blanks, so "n_mach - 0"
            // gives "0" and "n_mach - 12" gives "12". The first such line decides.
            value = KV_Strip(KV_String(line.Value().GetCharPtr() + 8), Strip_Both, ' ');
            break;
        }
    // A missing line and one with nothing after the dash are treated alike. The exception leaves
    // before anything is stored, so the next call for this name reads the file again.
    if (value.IsEmpty())
        throw KV_Exception("Missing n_mach Parameter in Brisan Noise Source File",
                           "The Brisan noise source file \"" + sourceFile.GetAbsolutePathName() +
                               "\" does not contain the n_mach parameter.");
    // Compared as text: exactly "0" means subsonic, and any other value means that Felmark is run.
    const bool subsonic = value == "0";
    Flags.AddNew(sourceName, subsonic);
    return subsonic;
}

// Gives the factor by which an attack run's energy is multiplied. For example, 365000 rounds in
// 365 days are 1000 a day, and divided by the normalisation about 0.01148. With 20 percent evening
// and 10 percent night the weight is 0.7 + 0.6 + 1.0 = 2.3, so the factor is about 0.0264. days
// must not be zero; CheckRunLimits sees to that.
double Dravik_BrisanWeightingFactor(double rounds, double days, bool threePeriods, double percentEvening,
                                    double percentNight) {
    const double A = (rounds / days) / RoundsNormalisation;
    // With two daily periods the evening share is taken as zero, so those rounds fall into the
    // remainder and count as day rounds with a weight of 1.
    const double e = threePeriods ? percentEvening / 100 : 0.0;
    const double n = percentNight / 100;
    double W = (1 - (e + n)) + e * EveningWeight;
    W = W + n * NightWeight;
    return A * W;
}

void Dravik_RunBrisan(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages,
                      const KV_String &scenarioSuffix, const KV_FileName &brisanGridFile) {
    // The installation, the metric and the limits are checked before any folder or file is made,
    // so a case that cannot run fails early and leaves the cache as it was.
    CheckProgramsInstalled();
    Dravik_InsureNoiseMetricSupported(Dravik_NoiseModelId_Brisan, aCase);
    CheckRunLimits(aCase);
    const bool cdnl = Dravik_GetRun(aCase)->GetNoiseMetric() == TESSAM_NoiseMetric_CDNL;
    // Relative terrain names are resolved against the folder of the result grid. It is taken here,
    // before the current folder changes, because a relative path would mean another place
    // afterwards.
    const KV_String caseFolder = brisanGridFile.GetAbsolutePath();

    // The temporary files, named relative to the current folder, go into the run's folder.
    const Dravik_ModelRunFolder runFolder(Dravik_GetBrisanDirectory());
    // Declared after runFolder and so destroyed before it: the old current folder is restored
    // first, also when an exception leaves the function, and only then does the run folder object
    // end.
    KV_TemporaryDirectoryChange inRunFolder(runFolder.GetFolder());

    const KV_FileName receiverFile = Dravik_GetFilename_Brisan_Receiver(scenarioSuffix);
    CreateReceiverFile(aCase, receiverFile);
    // The receiver file is written under its scenario name and then copied to the fixed name that
    // the profile files refer to.
    KV_FileUtils::Copy(receiverFile, KV_FileName(ReceiverTempFile),
                       KV_FileUtils::ActionIfDestExists_Overwrite);

    const Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    // Terrain is a precondition, since the elevation and impedance files are copied and used below
    // without a further test of this setting.
    KV_AssertText(run->GetElevationAndImpedance_Use(), "ElevationAndImpedance_Use", __FILE__);
    KV_FileUtils::SafeDelete(ElevationTempFile);
    KV_FileUtils::SafeDelete(ImpedanceTempFile);
    KV_FileName elevationFile = run->GetElevation_File(), impedanceFile = run->GetImpedance_File();
    elevationFile.MakeAbsolute(caseFolder);
    impedanceFile.MakeAbsolute(caseFolder);
    // Both terrain files must be shown to exist before the shared checksum is calculated, because
    // that reads their last write times.
    if (!KV_FileUtils::FileExists(elevationFile))
        throw KV_Exception(
            "Missing Elevation File",
            "The elevation file \"" + elevationFile.GetPathName() +
                "\" cannot be found.  \nIf you were using Dravik to create the elevation file, did "
                "you remember to press the \"Create Elevation Grid\" button at the bottom of the "
                "\"Elevation\" page?\nIs the correct elevation file name specified on the \"Run\" "
                "page?");
    if (!KV_FileUtils::FileExists(impedanceFile))
        throw KV_Exception(
            "Missing Ground Impedance File",
            "The ground impedance file \"" + impedanceFile.GetPathName() +
                "\" cannot be found.  \nIf you were using Dravik to create the ground impedance "
                "file, did you remember to press the \"Create Ground Impedance Grid\" button at the "
                "bottom of the \"Ground Impedance\" page?\nIs the correct ground impedance file name "
                "specified on the \"Run\" page?");
    KV_FileUtils::Copy(elevationFile, KV_FileName(ElevationTempFile),
                       KV_FileUtils::ActionIfDestExists_Overwrite);
    KV_FileUtils::Copy(impedanceFile, KV_FileName(ImpedanceTempFile),
                       KV_FileUtils::ActionIfDestExists_Overwrite);

    const KV_UID globalChecksum = CalculateGlobalBrisanCalculationChecksum(aCase, caseFolder);
    // Without reuse every attack run is computed afresh, yet the results still go to the cache
    // names, because the folding below reads them from there.
    const bool reuse = run->GetRavenmillActive();
    const KV_String cacheFolder = Dravik_InsureCaseScenarioCacheDirectoryExists(scenarioSuffix);

    SRBGF_SectionTree scenarioGrid;
    bool haveGrid = false;
    KV_String recomputed;
    KV_StringStream cacheKey;
    KV_Set<KV_CaseInsensitiveString> kept;
    for (auto it = Dravik_GetAttackRuns(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_AttackRun *attackRun = it.Value();
        KV_String sourceName;
        FindBrisanSourceFile(attackRun, sourceName);
        const KV_UID checksum = CalculateAttackRunBrisanCalculationChecksum(attackRun, aCase, globalChecksum);
        const bool subsonic = CalculateMunitionIsSubsonic(attackRun);
        const AttackRunCacheNames names = MakeCacheNames(cacheFolder, checksum, attackRun);
        // The grid names carry only a checksum, so this text records which attack run each one
        // belongs to. It is saved in the cache folder after the loop.
        cacheKey << "\nAttack Run " << attackRun->GetInstanceName() << "\n";
        cacheKey << "    Brisan CSEL Grid = " << KV_FileName(names.BrisanGrid).GetFileName() << "\n";
        cacheKey << "    Brisan Peak Grid = " << KV_FileName(names.BrisanPeakGrid).GetFileName() << "\n";
        if (subsonic)
            cacheKey << "    Munition is subsonic, so Felmark was not run\n";
        else {
            cacheKey << "    Felmark CSEL Grid       = " << KV_FileName(names.FelmarkGrid).GetFileName()
                     << "\n";
            cacheKey << "    Felmark Peak Grid       = " << KV_FileName(names.FelmarkPeakGrid).GetFileName()
                     << "\n";
        }

        // All grids of the attack run must be usable, otherwise all are computed again. A subsonic
        // munition needs only the two Brisan grids, as its Felmark grids do not exist. The
        // probability file is not tested, since nothing in the folding reads it.
        const bool cached =
            CachedGridIsUsable(names.BrisanGrid) && CachedGridIsUsable(names.BrisanPeakGrid) &&
            (subsonic ||
             (CachedGridIsUsable(names.FelmarkGrid) && CachedGridIsUsable(names.FelmarkPeakGrid)));
        if (!reuse || !cached) {
            RunBrisanOnAttackRun(attackRun, subsonic, aCase, ElevationTempFile, ImpedanceTempFile,
                                 ReceiverTempFile, ProbabilityTempFile, DeckTempFile, BrisanTempGrid,
                                 FelmarkTempGrid, FelmarkPeakTempGrid, names.BrisanGrid, names.BrisanPeakGrid,
                                 names.FelmarkGrid, names.FelmarkPeakGrid, names.ProbabilityFile);
            // The name is encoded because this text ends up in a formatted message, where
            // characters such as "<" or "&" in it would be taken for markup.
            recomputed +=
                "<kvfo_linebreak/>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<kvfo_symbol name='bullet_round_solid'/>"
                "&nbsp;&nbsp;" +
                KVXML_EncodeSpecialCharacters(attackRun->GetInstanceName(), 1567);
        }

        // Reused and newly computed files are both entered, since the deletion after the loop
        // removes each file with the prefix that is not in this set.
        kept.Add(KV_CaseInsensitiveString(BaseName(names.BrisanGrid)));
        kept.Add(KV_CaseInsensitiveString(BaseName(names.BrisanPeakGrid)));
        if (!subsonic) {
            kept.Add(KV_CaseInsensitiveString(BaseName(names.FelmarkGrid)));
            kept.Add(KV_CaseInsensitiveString(BaseName(names.FelmarkPeakGrid)));
        }
        kept.Add(KV_CaseInsensitiveString(names.ProbabilityFile.GetBase()));

        const double factor = cdnl ? CalculateWeightingFactor(attackRun, aCase) : 1.0;
        // An attack run with a supersonic munition is folded in twice, with its Brisan and its
        // Felmark grid under the same factor. For Peak the factor is 1 and FoldGrid does not apply
        // it.
        FoldGrid(scenarioGrid, haveGrid, cdnl ? names.BrisanGrid : names.BrisanPeakGrid, cdnl, factor);
        if (!subsonic)
            FoldGrid(scenarioGrid, haveGrid, cdnl ? names.FelmarkGrid : names.FelmarkPeakGrid, cdnl, factor);
    }

    KV_SaveStringAsFile(cacheKey, cacheFolder + Dravik_GetRavenmillFilePrefix() + "Brisan_CacheFileKey.txt");
    // Done after the loop, when the set is complete; if an attack run throws, this is not reached
    // and no cached file is removed as stale.
    DeleteStaleCacheFiles(cacheFolder, kept);
    // A case without attack runs has no scenario grid, so no result file is written.
    if (haveGrid) {
        // One conversion for the finished sum. For Peak the grid was never turned into energy and
        // is written as it is.
        if (cdnl)
            SRBGF_ConvertFromEnergyToDecibelDomain(scenarioGrid, true);
        SRGF_WriteToSRGFFormatFile(brisanGridFile, scenarioGrid, SRGF_StreamWriter_Binary);
    }

    // The notes concern reuse, so there are none when it is off. An empty list means that every
    // attack run's grids came from the cache.
    if (reuse) {
        if (recomputed.IsEmpty())
            messages.AddNote("Ravenmill in use. Computational results were up to date for all attack runs. "
                             "Therefore, Brisan was not invoked.");
        else
            messages.AddNote(
                "<kvfo_para>Ravenmill in use. Brisan was invoked to bring the computational results "
                "up to date for the following attack runs:" +
                    recomputed + "</kvfo_para>",
                Dravik_MessageFormatted());
    }
}
