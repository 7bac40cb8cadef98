#pragma once
// Reading first-generation (1.x) grid files: the tagged binary form that came before version 2, still
// written for elevation and ground-impedance grids. The reader converts the old records into current
// sections, the old distance units into feet or meters and every coordinate into one output system
// chosen from the file. Damaged files raise a KV_Exception giving the byte position; nothing is sized
// from a count that the rest of the file cannot hold.

#include "SRBGF_SectionTree.h"

#include "KV_Point.h"
#include "KV_SeekableStreamSource.h"

// A runway as the legacy readers start flight tracks from it.
struct SRBGF1p1Format_RunwayInfoStruct {
    KV_Point<double> LandingThreshold{0, 0};
    KV_Point<double> TakeoffPoint{0, 0};
    double ApproachHeading = 0;
    double DepartureHeading = 0;
};

struct SRBGF_ReadFromSRBGF1p1FormatStream_LoadOptions {
    // Longitude (x) and latitude (y) of the reference point when the file has no LRLR record.
    KV_Point<double> DefaultReferencePoint{0, 0};
    // Multiplies every grid and subgrid value as it is read.
    double GridValueFactor = 1.0;
    // Whether the grid values are lengths (heights) in the file's distance unit: then they are taken
    // into feet by the unit in force (FEET or METR) before GridValueFactor multiplies them.
    bool GridValuesAreLengths = false;
};

// True when the stream, from its current position, starts with a 1.0 or 1.1 title record; never throws.
bool SRBGF_IsStreamInSRBGF1p1Format(KV_SeekableStreamSource &stream);
// Clears the tree and fills it from the 1.x file in the stream; on failure the tree is left cleared.
void SRBGF_ReadFromSRBGF1p1FormatStream(KV_SeekableStreamSource &stream, SRBGF_SectionTree &tree,
                                        const SRBGF_ReadFromSRBGF1p1FormatStream_LoadOptions &options);
