#pragma once
// What the grid-file stream readers share: a read that leaves either the whole grid or an empty
// tree, never part of one, and the flight tracks that the older formats describe as turns and
// straight legs from a runway.

#include "KVCG_Line.h"
#include "KV_FileName.h"
#include "KV_String.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_StreamReader_SRBGF1p1Format.h"

#include <cstdint>
#include <functional>

// What a file that holds no grid in any format begins with, for the refusal: a UTF-8 byte-order mark
// (which a text editor puts before a grid file's text, and no grid file begins with) by its name,
// else its first bytes in hexadecimal; empty when the file cannot be read.
KV_String SRBGF_DescribeBeginningOfFile(const KV_FileName &fileName);

// Refuses a grid file whose places cannot be drawn, contoured or transformed: a reference point
// (CART) whose longitude, latitude, x, y or rotation is not a finite number within its range, or a
// GRID whose spacing, origin or rotation is not, or whose nodes reach beyond any place on the earth.
// Raises "Error reading grid file" naming the section and its field.
void SRBGF_CheckGridPlaces(const SRBGF_SectionTree &tree);

// Empties the tree and runs the read, then checks the places of what was read; when the read fails
// or a place is refused, the tree is emptied again before the error goes on.
template <class Read> void SRBGF_ReadIntoEmptiedTree(SRBGF_SectionTree &tree, Read read) {
    tree.Clear();
    try {
        read();
        SRBGF_CheckGridPlaces(tree);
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
