#pragma once
// The multiple-grid combining tool of the Tools menu: two or more grid files merged point by point
// into one new binary grid file with one of the five methods of the grid-combining transformation
// (sums and differences, arithmetic or of noise decibels, and the maximum). The grids combine from
// left to right, ((1 with 2) with 3) ..., over the intersection of their defined areas; the new
// source section "Combined" records the inputs and the method. The dialog's values are kept in its
// configuration folder between runs. Works on files only; GUI thread only.

#include "KV_Array.h"
#include "KV_FileName.h"
#include "KV_String.h"
#include "Lumara_OutputFiles.h"

#include <cstdint>
#include <vector>

class KV_RegistryFolder;
class SRBGF_SectionTree;

// The same-point distances, in metres, that the combining tool's dialog and the batch combination
// take: 0 counts only points at one place as one.
inline constexpr double Lumara_LowestSamePointSeparationInMeters = 0;
inline constexpr double Lumara_HighestSamePointSeparationInMeters = 10000;

struct Lumara_MultipleGridCombiningToolOptions {
    KV_Array<KV_FileName> InputGridFiles;
    KV_FileName OutputGridFile{KV_String("Output.grd")};
    int32_t CombinationFunction = 0;
    double MaxSamePointSeparationInMeters = 1.0;
};

// The values the next run starts from.
Lumara_MultipleGridCombiningToolOptions &Lumara_MultipleGridCombiningTool_AccessOptions();
KV_RegistryFolder *Lumara_MultipleGridCombiningTool_GetConfigurationFolder();
void Lumara_MultipleGridCombiningTool_LoadOptions();
void Lumara_MultipleGridCombiningTool_SaveOptions();

// Reads every input, combines them and writes the output (through a temporary file renamed over an
// existing one); raises the grid library's exception when a grid cannot be read or combined, and
// then writes nothing. An output that is one of the inputs is refused before anything is read.
void Lumara_MultipleGridCombiningTool_CombineGrids(const Lumara_MultipleGridCombiningToolOptions &options);

// The grids a combination reads, as the check of its output against them names them; the dialog
// and the batch option refuse an output among them alike.
std::vector<Lumara_InputFile> Lumara_MultipleGridCombiningTool_Inputs(const KV_Array<KV_FileName> &grids);

// A combination whose every point is missing is no result: raises "Grid has no data points",
// naming the method and the output that is therefore not written. Both combining tools, the
// window's and the batch option, refuse such a result alike.
void Lumara_RefuseCombinedGridWithoutDataPoints(const SRBGF_SectionTree &result, const KV_String &method,
                                                const KV_FileName &output);

// The menu command: load the options, run the dialog, save them and combine. Cancel in the dialog
// throws the user's cancel, with nothing saved or written.
void RunMultipleGridCombiningTool();

// The program refers to this so that the tool's menu registration is linked in.
int *Lumara_MultipleGridCombiningTool_LinkAnchor();
