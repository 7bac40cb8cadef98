// The batch option "halverycombine" made for one client: a base grid combined with any number of
// further grids, as an options file names them, and written in binary or text form; the program
// then ends. It runs at "Initialize Interactive" in batch error mode, so any error is fatal, goes
// to the batch error flag file and ends the program with exit code 1.
//
// The options file holds, separated by white space, with "#" starting a comment to the end of the
// line: the method (ADD, SUB, DBADD, DBSUB or MAX, any case), the same-point distance in metres
// (0 to 10000), the quoted output file, its form (BINARY or TEXT), the quoted base grid and the
// quoted grids to combine into it. The whole file is read before anything is touched, so an output
// that names one of the inputs is refused before that input could be lost; then an old output is
// deleted, so that a run that fails later leaves no output, and the result is written through the
// grid writer's temporary file. The combination keeps the union of the grids' defined areas and
// every base-grid point outside the other grid; the transformation records its own notes.

#include "KVF_PLUGIN_DocumentManager.h"
#include "KV_CommandLine.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"
#include "KV_FileName.h"
#include "KV_FileUtils.h"
#include "KV_FreeFormatTextStreamParser.h"
#include "KV_InitializationService.h"
#include "KV_String.h"
#include "Lumara_MultipleGridCombiningTool.h"
#include "SRBGF_SectionTreeTransformation_CombineGrids.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include <limits>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using Combine = SRBGF_SectionTreeTransformation_CombineGrids;

KV_OneParameterFlagCommandLineElement HalveryCombiningToolCommandLineElement("halverycombine", "");

struct MethodWord {
    const char *Word;
    Combine::DataPointCombinationFunctionCodeType Code;
};
constexpr MethodWord MethodWords[] = {
    {"ADD", Combine::DataPointCombinationFunctionCode_Add},
    {"SUB", Combine::DataPointCombinationFunctionCode_Subtract},
    {"DBADD", Combine::DataPointCombinationFunctionCode_AddAsNoiseDecibels},
    {"DBSUB", Combine::DataPointCombinationFunctionCode_SubtractAsNoiseDecibels},
    {"MAX", Combine::DataPointCombinationFunctionCode_Maximum},
};

struct CombiningOptions {
    KV_String MethodWord;
    Combine::DataPointCombinationFunctionCodeType Method = Combine::DataPointCombinationFunctionCode_Add;
    double MaxSamePointSeparationInMeters = 0;
    KV_FileName OutputFile;
    bool HaveOutputFile = false;
    SRGF_StreamWriter_FormatType OutputForm = SRGF_StreamWriter_Binary;
    KV_FileName BaseGridFile;
    std::vector<KV_FileName> GridsToCombine;
};

void ReadOptionsFile(KV_FreeFormatTextStreamParser &parser, CombiningOptions &options) {
    parser.SkipWhitespace();
    const KV_String word = KV_ToUpper(parser.GetSymbol());
    bool known = false;
    for (const MethodWord &m : MethodWords)
        if (word == m.Word) {
            options.Method = m.Code;
            known = true;
        }
    if (!known)
        parser.RaiseError("Unrecognized combine method " + word +
                          ".  Expected one of the following codes: ADD, SUB, DBADD, DBSUB, or MAX");
    options.MethodWord = word;
    parser.SkipWhitespace();
    options.MaxSamePointSeparationInMeters =
        parser.GetDouble(Lumara_LowestSamePointSeparationInMeters, Lumara_HighestSamePointSeparationInMeters);
    parser.SkipWhitespace();
    options.OutputFile = KV_FileName(parser.GetString());
    options.HaveOutputFile = true;
    parser.SkipWhitespace();
    const KV_String form = KV_ToUpper(parser.GetSymbol());
    if (form == "BINARY")
        options.OutputForm = SRGF_StreamWriter_Binary;
    else if (form == "TEXT")
        options.OutputForm = SRGF_StreamWriter_ASCII;
    else
        parser.RaiseError("Unrecognized grid sub-format code " + form +
                          ".  Expected one of the following codes: BINARY or TEXT");
    parser.SkipWhitespace();
    options.BaseGridFile = KV_FileName(parser.GetString());
    parser.SkipWhitespace();
    while (parser.DataAvailable()) {
        options.GridsToCombine.push_back(KV_FileName(parser.GetString()));
        parser.SkipWhitespace();
    }
}

// The grids the run reads: the base grid once it has been read from the options file, and the grids
// to combine into it.
std::vector<Lumara_InputFile> InputsOf(const CombiningOptions &options, bool baseRead) {
    std::vector<Lumara_InputFile> inputs;
    if (baseRead)
        inputs.push_back({"one of the grids to combine", options.BaseGridFile});
    for (const KV_FileName &grid : options.GridsToCombine)
        inputs.push_back({"one of the grids to combine", grid});
    return inputs;
}

// A file of the output's name goes; a folder of that name stays.
void DeleteOldOutput(const KV_FileName &output) {
    if (KV_FileUtils::FileExists(output))
        KV_FileUtils::Delete(output, KV_FileUtils::ActionIfError_Throw);
}

Combine::DataPointCombinationMethodType MakeMethod(const CombiningOptions &options) {
    using M = Combine;
    M::DataPointCombinationMethodType method;
    method.Name = options.MethodWord;
    method.CombinationFunctionCode = options.Method;
    method.DefinedAreaCombinationMethod = M::DefinedAreaCombinationMethod_Union;
    method.MaxSamePointSeparationInMeters = options.MaxSamePointSeparationInMeters;
    // Rows by the point's owner, columns by where it lies: in both grids, only in the other grid,
    // only in the base grid, in neither. A base-grid point outside the other grid keeps its value
    // unless a point of the other grid lies within the same-point distance.
    constexpr M::DataPointActionType C = M::DataPointAction_Combine, K = M::DataPointAction_IncludeUnchanged;
    constexpr M::DataPointActionType table[3][4] = {{C, C, K, K}, {C, K, C, K}, {C, C, C, C}};
    constexpr int32_t containment[4][2] = {
        {M::GridOneContainmentCode_Inside, M::GridTwoContainmentCode_Inside},
        {M::GridOneContainmentCode_Outside, M::GridTwoContainmentCode_Inside},
        {M::GridOneContainmentCode_Inside, M::GridTwoContainmentCode_Outside},
        {M::GridOneContainmentCode_Outside, M::GridTwoContainmentCode_Outside}};
    for (int32_t owner = 0; owner < 3; ++owner)
        for (int32_t column = 0; column < 4; ++column)
            method.AccessDataPointActionTable(containment[column][0], containment[column][1], owner) =
                table[owner][column];
    return method;
}

// The run ends after the combination, so the memory of a grid it lets go is kept for the next one:
// each grid read and each combination then fills memory already mapped, in place of mapping a
// fresh block of the grid's size (some 30,000 page faults for a grid of 4000 x 4000) every time.
void KeepFreedGridMemoryForReuse() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
#endif
}

// A grid file that is there but holds no grid is told as File > Open tells it; a damaged grid or a
// missing file, by the grid reader.
void ReadGrid(const KV_FileName &file, SRBGF_SectionTree &tree) {
    if (KV_FileUtils::FileExists(file) && !SRBGF_DoesFileContainGridInAnyFormat(file))
        throw KVF_PLUGIN_UnrecognizedFormatError(file);
    SRBGF_ReadGridFromFile(file, tree);
}

void CombineAsTheOptionsFileSays(const KV_FileName &optionsFile) {
    KV_FreeFormatTextStreamParser parser(
        optionsFile, "reading the grid combining options file \"" + optionsFile.GetAbsolutePathName() + "\"",
        0);
    parser.SetStringDelimiter('"', KV_FreeFormatTextStreamParser::StringDelimiter_Required);
    parser.SetRestOfLineCommentStartText("#");
    CombiningOptions options;
    try {
        ReadOptionsFile(parser, options);
    } catch (const KV_Exception &) {
        // A failed run leaves no output behind; an input named as the output is never touched.
        if (options.HaveOutputFile &&
            !Lumara_FindInputNamedAsOutput(options.OutputFile,
                                           InputsOf(options, !options.BaseGridFile.GetPathName().IsEmpty())))
            DeleteOldOutput(options.OutputFile);
        throw;
    }
    Lumara_RefuseOutputThatIsAnInput(options.OutputFile, InputsOf(options, true));
    DeleteOldOutput(options.OutputFile);
    KeepFreedGridMemoryForReuse();
    SRBGF_SectionTree result;
    ReadGrid(options.BaseGridFile, result);
    for (const KV_FileName &gridFile : options.GridsToCombine) {
        SRBGF_SectionTree grid;
        ReadGrid(gridFile, grid);
        Combine transformation(grid, MakeMethod(options), gridFile);
        // A failed run writes nothing, so the result need not be kept whole through a failure.
        transformation.SetTargetExpendableOnFailure(true);
        transformation.Transform(result);
    }
    // As in the combining tool of the window: a result whose every point is missing is no grid.
    Lumara_RefuseCombinedGridWithoutDataPoints(result, options.MethodWord, options.OutputFile);
    SRGF_WriteToSRGFFormatFile(options.OutputFile, result, options.OutputForm);
}

void InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage != KV_InitializationService::Stage_InitializeInteractive ||
        !HalveryCombiningToolCommandLineElement.WasPresent())
        return;
    KV_EnterBatchErrorMode();
    try {
        CombineAsTheOptionsFileSays(
            KV_FileName(HalveryCombiningToolCommandLineElement.GetFirstParameterText()));
    } catch (const KV_Exception &error) {
        // A combination that cannot be done is a failed run, not a fault of the plotter.
        KV_EndBatchRunWithError(error);
    }
    throw KV_CancelCurrentOperationException();
}

struct RegisterHalveryCombiningOption {
    RegisterHalveryCombiningOption() { KV_InitializationService::Register(&InitializationServiceCallback); }
} TheHalveryCombiningOptionRegistration;

} // namespace
