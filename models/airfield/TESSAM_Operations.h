// The operations file reader: walks the operations part of the OPX file (from "CASE" to
// "ENDOPS") keyword by keyword and fills the case tables, checking every count against its fixed
// table size and the aircraft and track identifiers between sections. The first problem found
// ends the run as an OPX read error quoting the offending line.
#pragma once

#include <string>

namespace tessam {

struct TESSAM_Program;

// Reads the file `I/O path` + `opsfil` up to its "ENDOPS" line.
void TESSAM_ReadOperations(TESSAM_Program &p);

// The track and profile type codes of their texts (0 when the text is not known).
int TESSAM_TrackTypeCode(const std::string &text3);
int TESSAM_ProfileTypeCode(const std::string &text10);

} // namespace tessam
