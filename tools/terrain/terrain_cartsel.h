#pragma once
// Cartsel, the first step of the terrain pipeline: lists the DLG files of seven feature categories
// in the current folder on a text-screen menu, lets the user pick files, asks for a control file
// name and a target UTM zone, moves the picked files' corners into that zone and writes the
// control file (zone, enclosing rectangle, picked names) that elvrak reads.

#include <array>
#include <string>
#include <vector>

#include "terrain_dlg.h"

namespace terrain {

// One feature category of the menu: the two-letter code in characters 4-5 of a DLG file name, and
// the flag and number written for it in the control file.
struct CARTSEL_Category {
    const char *code;
    char flag;
    int number;
};
extern const std::array<CARTSEL_Category, 7> kCartselCategories;

// A DLG file's corners in metres of its UTM zone.
using CARTSEL_Corners = std::array<DLG_Corner, 4>;

// Sorts names[first, first + count) ascending by character codes, by exchange.
void SORTNAMES(std::vector<std::string> &names, std::size_t first, std::size_t count);

// Reads the header of an optional-format DLG file: its zone and its four corners.
void RDOPTHDR(const std::string &file, int &zone, CARTSEL_Corners &corners);

// Reads the header of a standard-format DLG file: its zone and its four corners, transformed from
// the file's internal coordinates by the header's transformation parameters.
void RDSTDHDR(const std::string &file, int &zone, CARTSEL_Corners &corners);

// Moves the corners from the source zone into the target zone (nothing when they are equal).
void ZONECORNERS(int targetZone, int sourceZone, CARTSEL_Corners &corners);

// The program: the menu, the questions and the control file.
int CARTSEL_MAIN(int argc, char **argv);

} // namespace terrain
