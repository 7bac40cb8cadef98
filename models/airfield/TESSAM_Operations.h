// The operations file reader: walks the operations part of the OPX file (from "CASE" to
// "ENDOPS") keyword by keyword and fills the case tables, checking every count against its fixed
// table size and the aircraft and track identifiers between sections. The first problem found
// ends the run as an OPX read error quoting the offending line.
#pragma once

#include <string>

namespace tessam {

struct TESSAM_Program;

// The keyword lines of the operations part, each beginning a section (or, ENDOPS, ending the part).
// A keyword followed by a number gives the count of the section's records; a line that is neither a
// keyword line nor one of a section's records is refused, so a missing keyword line or a count that
// says fewer records than follow is an input error rather than a section lost.
inline constexpr const char *TESSAM_OpxKeywords[] = {
    "CASE",  "AIRFIELD", "POINT",      "NAVAID",   "RUNWAY",     "VTOLPAD", "STATICPAD",
    "TRACK", "FLIGHTAC", "FLIGHTPROF", "STATICAC", "STATICPROF", "ENDOPS"};

// Reads the file `I/O path` + `opsfil` up to its "ENDOPS" line.
void TESSAM_ReadOperations(TESSAM_Program &p);

// The track and profile type codes of their texts (0 when the text is not known).
int TESSAM_TrackTypeCode(const std::string &text3);
int TESSAM_ProfileTypeCode(const std::string &text10);

} // namespace tessam
