// Static noise sources: a run-up standing on its pad, or the start of a takeoff roll. PADHDG
// places a run-up profile's source on its pad and turns it to the profile's heading; RUP evaluates
// the current source at one receptor from its energy table over directivity angle and distance;
// RUNUPSEG evaluates one run-up segment over the grid around the pad and at the points of interest.
#pragma once

namespace tessam {

struct TESSAM_Program;

void PADHDG(TESSAM_Program &p, int profile, int pad);
// The source's contribution at (x, y, z), divided by the run-up normaliser; leaves the slant
// distance, the receiver angle and the event level in p.src.
double RUP(TESSAM_Program &p, double x, double y, double z);

// One segment of a run-up profile over the grid and at the points of interest.
void RUNUPSEG(TESSAM_Program &p, int aircraft, int profile, int segment);
void RUPPOI(TESSAM_Program &p, int profile, int segment);
void RUPGRID(TESSAM_Program &p);
void UPRUSP(TESSAM_Program &p, int point, double value, int profile, int segment);

} // namespace tessam
