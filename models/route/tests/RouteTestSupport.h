#pragma once
// Shared fixtures of the Rivvel tests: a made-up noise dataset with levels that fall smoothly with
// distance, a small run with one square operating area, and running the installed program.

#include <string>
#include <vector>

#include "RIV_State.h"

namespace rivvel::test {

// Levels: SEL air-to-ground s0 - 17 log10(d/100) - 0.5 d/1000, ground-to-ground 3 dB lower plus
// 4 dB per decade; maximum levels 10 dB below the exposure levels.
NoiseDataset MakeDataset(double s0 = 118.0);
// A run on an nx x ny grid over 0..extent in both directions, with the given dataset.
Run MakeRun(int nx, int ny, double extent);
// A name padded to the deck's name width.
std::string Name(const char *s);
// Adds the mission "M": aircraft RV-20 at 160 kt on the dataset 1, all of it flown 1000 to 2000 ft
// above the floor.
void AddMission(Run &run);
// Adds an operating area (closed implicitly) and returns its 1-based number.
int AddArea(Run &run, std::vector<double> x, std::vector<double> y, double floor, double ceiling);

struct ProgramResult {
    int status = -1;
    std::string output; // standard output and error
};
// Runs the installed rivvel in folder dir with the arguments.
ProgramResult RunProgram(const std::string &dir, const std::vector<std::string> &args);
// A fresh empty folder under the test's temporary directory.
std::string ScratchDir(const std::string &name);
std::string ReadFile(const std::string &path);
std::vector<std::string> ReadLines(const std::string &path);
void WriteFile(const std::string &path, const std::string &text);
void CopyFile(const std::string &from, const std::string &to);

} // namespace rivvel::test
