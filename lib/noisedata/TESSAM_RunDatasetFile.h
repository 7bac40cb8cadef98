#pragma once
// The run file ("run"), the fixed-column text that drives one run of the airfield model: writing a
// run dataset as a run file, reading one back (the case editor's extended files, with long file
// names from column 81, included), and telling whether a file looks like a run file.

#include "TESSAM_RunDataset.h"

#include "KV_FileName.h"

namespace TESSAM {

// Writes the dataset as the named run file (lines ended by carriage return and line feed). What
// the file cannot hold is refused before anything is written, with a KV_Exception naming the field
// and its limit: a file name longer than its 12 columns, a user case directory longer than 243, a
// point or subgrid identifier longer than 10, a number wider than its columns, a declination of
// 180.000001 degrees or more, a grid spacing that rounds below 1. Description lines are cut to 60
// characters and at most 5 are written; at most 100 alternative points are written. The file is
// replaced in one step, so a failure leaves an old file as it was.
void WriteRunDataset(const KV_FileName &DestRunFilename, const RunDataset &RD);

// Reads the named run file; a damaged file throws a KV_Exception (with the file's name appended)
// and gives no dataset.
RunDataset ReadRunDataset(const KV_FileName &fileName);

// True when the file exists and begins with "RUN"; never throws.
bool ContainsRunDataset(const KV_FileName &fileName);

} // namespace TESSAM
