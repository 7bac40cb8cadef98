// The run file reader RDRUN: reads the run file named on the command line record by record, fills
// the run settings and checks every record as it goes. Any problem ends the run through ERRMSG as
// a run-file error quoting the offending line.
#pragma once

namespace tessam {

struct TESSAM_Program;

// Reads the file `p.run.runfilename` (bare name, working folder). Returns only after the whole
// file was read and checked.
void RDRUN(TESSAM_Program &p);

// Makes the extent from `minimum` to `maximum` an exact multiple of `spacing` the way the run
// file's grid area is made whole; false when no whole-foot maximum can be found. An extent within a
// ten-thousandth of a spacing (or the few last places of single precision) of a multiple is one,
// and is left as written.
bool TESSAM_FitExtent(float &minimum, float &maximum, float spacing);

} // namespace tessam
