#pragma once
// The runs of the noise models. A model is started on a run file in its own folder, whose 8.3 name
// fields hold the temporary copies ("tempdrvk.opx" ...) and which carries, from column 81, the
// absolute names of the case's permanent files that the copies stand for; a note after the end
// keyword explains this to a reader of the file.

#include "Dravik_NoiseModelId.h"

#include "KV_FileName.h"
#include "KV_String.h"

class Dravik_Case;
class Dravik_MessageSetGenerator;

// A file of a model run: the 8.3 name of its copy in the model folder and the permanent file.
struct Dravik_RunFileName {
    KV_String Temporary;
    KV_FileName Permanent;
};

// The files a run file names; the elevation and impedance permanent names are empty when the case
// uses no terrain.
struct Dravik_RunFileNames {
    Dravik_RunFileName Operations;
    Dravik_RunFileName Grid;
    Dravik_RunFileName PointsOfInterest;
    Dravik_RunFileName Log;
    Dravik_RunFileName Elevation;
    Dravik_RunFileName Impedance;
};

// Writes the run file for the model from the case's run, grid and subgrid settings. The file is
// written whole or not at all. A metric that needs a profile the case does not hold raises
// "Missing Profile"; a name or value that does not fit its field adds an error and raises
// KV_CancelCurrentOperationException.
void Dravik_WriteRunFile(Dravik_NoiseModelIdType model, Dravik_Case &aCase, const KV_FileName &runFile,
                         const Dravik_RunFileNames &names, Dravik_MessageSetGenerator &messageSetGenerator);

// Runs a model on the scenario's files in its folder of the suite: the old temporary and permanent
// results are deleted, the operations file (the OPX for Tessam, the OPS for Kaldo and Orvat) and the
// terrain grids are copied in, the run file is written and copied to its permanent name, the model
// is started on it, and after its log passed the scan the log, points of interest and grid are
// copied back. A log with the model's "ERROR" or without its completion marker adds an error and
// raises KV_CancelCurrentOperationException; a missing program, terrain file, log or grid raises a
// KV_Exception. Tessam's own non-zero exit status is a failure as well.
void Dravik_RunTessam(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages, const KV_FileName &opxFile,
                      const KV_FileName &runFile, const KV_FileName &gridFile,
                      const KV_FileName &pointsOfInterestFile, const KV_FileName &logFile);
void Dravik_RunKaldo(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages, const KV_FileName &opsFile,
                     const KV_FileName &runFile, const KV_FileName &gridFile,
                     const KV_FileName &pointsOfInterestFile, const KV_FileName &logFile);
void Dravik_RunOrvat(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages, const KV_FileName &opsFile,
                     const KV_FileName &runFile, const KV_FileName &gridFile,
                     const KV_FileName &pointsOfInterestFile, const KV_FileName &logFile);
// Runs Rivvel on the INX file in the same way, without run file or terrain. Its points of interest
// are read from its log; a grid is required whatever the metric.
void Dravik_RunRivvel(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages, const KV_FileName &inxFile,
                      const KV_FileName &gridFile, const KV_FileName &pointsOfInterestFile,
                      const KV_FileName &logFile);
