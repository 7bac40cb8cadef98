#include "Dravik_RunBrisan.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Brisan.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Model.h"
#include "Dravik_RunConventions.h"
#include "Dravik_RunUtils.h"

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
#include "KV_Math.h"
#include "KV_StackTrace.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

#include <cmath>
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
    Ks1 = Ks2 = NotFound;
    KV_String previousLine;
    for (auto line = KV_GetFileLineIterator(sourceFile); line.IsValid(); line.Increment()) {
        const KV_String &text = line.Value();
        if (text.Left(4) == "Ks -") {
            try {
                KV_FreeFormatTextStreamParser parser(previousLine, "Brisan Source File Line", 0);
                Ks1 =
                    parser.GetDouble(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
                Ks2 =
                    parser.GetDouble(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
            } catch (...) {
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

enum ModelToRunType : int32_t { ModelToRun_Brisan = 0, ModelToRun_Felmark = 1 };

// Runs Brisan or Felmark on the deck and tests the grids it must leave: each must exist and be whole.
// A model that stops on an error ends with a non-zero status, which fails the run even when a grid
// was left.
void RunModel(ModelToRunType model, const KV_String &deckFile, const KV_String &brisanGridFile,
              const KV_String &felmarkGridFile, const KV_String &felmarkPeakGridFile) {
    std::vector<KV_String> expectedGrids;
    KV_String programName;
    if (model == ModelToRun_Brisan) {
        programName = Dravik_GetBrisanBrisanProgramName();
        expectedGrids = {brisanGridFile};
    } else {
        programName = Dravik_GetBrisanFelmarkProgramName();
        expectedGrids = {felmarkGridFile, felmarkPeakGridFile};
    }
    for (const KV_String &grid : expectedGrids)
        KV_FileUtils::SafeDelete(grid);
    const std::vector<std::string> arguments{std::string(deckFile.GetCharPtr())};
    const KV_String commandLine = CommandLineText(programName, arguments);
    const int32_t status = Dravik_RunModelProgram(Dravik_GetBrisanDirectory(), programName, arguments, false);
    if (status != 0)
        throw KV_Exception(ProgramErrorTitle(programName),
                           "An error occurred while running " + programName +
                               ".  The program ended with status " + KV_ToString(static_cast<int>(status)) +
                               ".  The command line that was being run was...\n\n    " + commandLine);
    for (const KV_String &grid : expectedGrids) {
        if (!KV_FileUtils::FileExists(KV_FileName(grid)))
            throw KV_Exception(ProgramErrorTitle(programName),
                               "An error occurred while running " + programName + ".  The grid file " + grid +
                                   " was not created.  The command line that was being run was...\n\n    " +
                                   commandLine);
        if (!IsCompleteGridFile(grid))
            throw KV_Exception(ProgramErrorTitle(programName),
                               "An error occurred while running " + programName +
                                   ".  The grid that was created, " + grid +
                                   ", did not contain the text \"ENDF\" as expected.  This indicates that "
                                   "something went wrong.");
    }
}

// The attack run's Brisan peak grid: Ks1 times its CSEL grid plus Ks2 at every point, with the metric
// "Weapon Noise", "Peak" in place of the CSEL grid's.
void CreateDerivedBrisanPeakGridFile(const Dravik_Chunk_AttackRun *attackRun, const KV_String &peakGridFile,
                                     const KV_String &cselGridFile) {
    KV_String sourceName;
    const KV_FileName sourceFile = FindBrisanSourceFile(attackRun, sourceName);
    double Ks1 = 0.0, Ks2 = 0.0;
    ReadPeakScalingCoefficients(sourceFile, Ks1, Ks2);
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(KV_FileName(cselGridFile), tree);
    // The transformations leave the grid's metadata alone: the peak grid differs from the CSEL grid
    // only in its values and its metric.
    SRBGF_MultiplyGridByConstant(tree, Ks1, true);
    SRBGF_AddConstantToGrid(tree, Ks2, true);
    auto *metric = new SRBGF_Section_MTRC("Weapon Noise", "Peak");
    if (SRBGF_Section_MTRC *old = SRBGF_SectionTreeUtil_FindSection_MTRC(tree)) {
        old->AddAsNextSibling(metric);
        tree.RemovePrimarySection(old);
        delete old;
    } else {
        tree.GetTITLSection().AddAsNextSibling(metric);
    }
    SRGF_WriteToSRGFFormatFile(KV_FileName(peakGridFile), tree, SRGF_StreamWriter_Binary);
}

} // namespace

KV_String Dravik_GetFileExtension_AirGunneryProfile() {
    return "agp";
}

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
    const auto whole = [](int64_t v) { return KV_ToString(static_cast<long long>(v), "[width=9]R"); };
    out << "Target:   " << whole(Dravik_RunRoundToInteger(plane.x)) << "."
        << whole(Dravik_RunRoundToInteger(plane.y)) << "."
        << whole(static_cast<int64_t>(std::trunc(Target->GetHeight()))) << "."
        << Target->GetInstanceName().Left(Dravik_GetBrisanMaxTargetIdNameLength()) << LineEnd;

    const auto field10 = [](double v) { return KV_ToString(v, "1w10R"); };
    const auto field9 = [](double v) { return KV_ToString(v, "1w9R"); };
    out << " Nominal Heading   Right Offset   Left Offset" << LineEnd;
    out << field10(Dravik_MagneticHeadingToTrueHeading(attackRun->GetNominalHeading(), aCase)) << "       "
        << field10(attackRun->GetRightOffset()) << "       " << field10(attackRun->GetLeftOffset())
        << LineEnd;
    out << " Start Fire   Cease Fire   Nominal Fire   -   Range to target (m)" << LineEnd;
    out << field9(attackRun->GetStartFireRange()) << "    " << field9(attackRun->GetCeaseFireRange())
        << "    " << field9(attackRun->GetNominalRange()) << LineEnd;
    out << " Min Angle    Max Angle    Min Alt(m)   Max Alt (m)" << LineEnd;
    out << field9(attackRun->GetMinFiringAngle()) << "    " << field9(attackRun->GetMaxFiringAngle())
        << "    " << field9(attackRun->GetMinFiringHeight()) << "    "
        << field9(attackRun->GetMaxFiringHeight()) << LineEnd;
    out << "Sigma at edges:" << KV_ToString(attackRun->GetSigma(), "2w7R") << LineEnd;
    out << "Magnetic Declination:   0.0 E" << LineEnd;
}

void RunQuorlin(const KV_String &profileFile, const KV_String &probabilityFile) {
    KV_FileUtils::SafeDelete(probabilityFile);
    const KV_String programName = Dravik_GetBrisanQuorlinProgramName();
    const KV_String commandLine = programName + " " + profileFile + " " + probabilityFile;
    Dravik_RunModelProgram(Dravik_GetBrisanDirectory(), programName,
                           {std::string(profileFile.GetCharPtr()), std::string(probabilityFile.GetCharPtr())},
                           false);
    KV_FileUtils::SafeDelete(QuorlinScratchFile);
    if (!KV_FileUtils::FileExists(KV_FileName(probabilityFile)))
        throw KV_Exception(ProgramErrorTitle(programName),
                           "An error occurred while running the " + programName +
                               " program.  The probability file " + probabilityFile +
                               " was not created.  The command line that was being run was...\n\n    " +
                               commandLine);
    const KV_String content = KV_LoadFileIntoString(probabilityFile);
    for (const char *marker : ProbabilityFileMarkers)
        if (content.Index(marker) < 0)
            throw KV_Exception(ProgramErrorTitle(programName),
                               "An error occurred while running the " + programName +
                                   " program.  The probability file that was created, " + probabilityFile +
                                   ", did not contain the text \"" + marker +
                                   "\" as expected.  This indicates that something went wrong.");
}

void CreateInputDeckFile(const KV_String &deckFile, Dravik_Case &aCase, const KV_String &probabilityFile,
                         const KV_String &outputGridFile) {
    KV_TextOutputFileStream out(deckFile);
    out << "Probability File: " << probabilityFile << LineEnd;
    out << "Output File:      " << outputGridFile << LineEnd;
    const KV_Point<int32_t> points = Dravik_GetGrid(aCase)->GetNumPoints();
    out << "NX:" << KV_ToString(static_cast<int>(points.x), "w4r") << LineEnd;
    out << "NY:" << KV_ToString(static_cast<int>(points.y), "w4r") << LineEnd;
    const Dravik_Chunk_Weather::WeatherToUseType weather = Dravik_GetWeather(aCase)->GetWeatherToUse();
    out << "Temp:" << KV_ToString(KV_ConvertDegreesCToF(weather.Temperature), "1w5R") << LineEnd;
    out << "RH:" << KV_ToString(weather.Humidity, "1w5R") << LineEnd;
    out << "Cutoff:" << KV_ToString(Dravik_GetRun(aCase)->GetBrisanNoiseCalculationCutoff(), "1w6R")
        << LineEnd;
}

void RunBrisanOnAttackRun(const Dravik_Chunk_AttackRun *attackRun, bool munitionIsSubsonic,
                          Dravik_Case &aCase, const KV_String &elevationFile, const KV_String &impedanceFile,
                          const KV_String &receiverFile, const KV_String &probabilityFile,
                          const KV_String &deckFile, const KV_String &brisanGridFile,
                          const KV_String &felmarkGridFile, const KV_String &felmarkPeakGridFile,
                          const KV_String &resultBrisanGridFile, const KV_String &resultBrisanPeakGridFile,
                          const KV_String &resultFelmarkGridFile, const KV_String &resultFelmarkPeakGridFile,
                          const KV_FileName &resultProbabilityFile) {
    KV_TRACE("RunBrisanOnAttackRun");
    for (const KV_String &result :
         {resultBrisanGridFile, resultBrisanPeakGridFile, resultFelmarkGridFile, resultFelmarkPeakGridFile})
        KV_FileUtils::SafeDelete(result);
    KV_FileUtils::SafeDelete(resultProbabilityFile);

    KV_TRACE_NOTE("RunBrisanOnAttackRun", "define run");
    const KV_String profileFile = "tempdrvk." + Dravik_GetFileExtension_AirGunneryProfile();
    CreateAirGunneryProfileFile(profileFile, attackRun, aCase, elevationFile, impedanceFile, receiverFile);
    RunQuorlin(profileFile, probabilityFile);

    KV_TRACE_NOTE("RunBrisanOnAttackRun", "save probability file");
    if (KV_FileUtils::FileExists(KV_FileName(probabilityFile)))
        Dravik_CopyRunFileWhole(KV_FileName(probabilityFile), resultProbabilityFile);

    KV_TRACE_NOTE("RunBrisanOnAttackRun", "create input deck");
    CreateInputDeckFile(deckFile, aCase, probabilityFile, brisanGridFile);

    KV_TRACE_NOTE("RunBrisanOnAttackRun", "run model");
    RunModel(ModelToRun_Brisan, deckFile, brisanGridFile, felmarkGridFile, felmarkPeakGridFile);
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
    CreateDerivedBrisanPeakGridFile(attackRun, resultBrisanPeakGridFile, resultBrisanGridFile);
}

void Dravik_RunBrisan(Dravik_Case &, Dravik_MessageSetGenerator &, const KV_String &, const KV_FileName &) {
    throw KV_Exception("Gunnery Runs Not Available",
                       "This version of Dravik cannot run the gunnery noise models yet, so the attack runs "
                       "of this case cannot be computed.");
}
