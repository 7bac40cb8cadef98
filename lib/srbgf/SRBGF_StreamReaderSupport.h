#pragma once
// What the grid-file stream readers share: a read that leaves either the whole grid or an empty
// tree, never part of one, and the flight tracks that the older formats describe as turns and
// straight legs from a runway.

#include "KVCG_Line.h"
#include "KV_String.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_StreamReader_SRBGF1p1Format.h"

#include <cstdint>
#include <functional>

// Empties the tree and runs the read; when the read fails, the tree is emptied again before the
// error goes on.
template <class Read> void SRBGF_ReadIntoEmptiedTree(SRBGF_SectionTree &tree, Read read) {
    tree.Clear();
    try {
        read();
    } catch (...) {
        tree.Clear();
        throw;
    }
}

// One leg of a flight track: the distance flown and the angle turned through on the way, 0 for a
// straight leg, negative for a left turn, positive for a right turn.
struct SRBGF_TrackStep {
    double Distance;
    double Angle;
};

// The path of a flight track: from the runway's landing threshold along its approach heading for an
// approach, else from its takeoff point along its departure heading, then the legs in the order the
// callback reads them.
KVCG_Line SRBGF_TraceFlightTrack(const SRBGF1p1Format_RunwayInfoStruct &runway, bool approach,
                                 int32_t numSteps, const std::function<SRBGF_TrackStep()> &nextStep);

// Adds a "Flight Track" line section before the ENDF section, with the track's name, description,
// track type and runway as its children.
void SRBGF_AddFlightTrackSection(SRBGF_SectionTree &tree, const KVCG_Line &line, const KV_String &name,
                                 const KV_String &description, const char *typeName,
                                 const KV_String &runwayName);
