#pragma once
// A stand-in for an outside acoustic model (Kaldo or Orvat), for tests. Started in its folder on the
// bare name of a run file, it reads the run file and the operations file that the run file names,
// checks that the operations run from "CASE" to "ENDOPS" and that every aircraft of the model's
// aircraft sections is in the model's aircraft list (when that list stands in the suite tree), and
// writes, under the run file's names, a log ending with "Stop Date" and "Stop Time", a grid over the
// run's area at its spacing in the operations' local system, and the points of interest: the run
// file's alternative points when it lists any, else those of the operations file. The level at a point is 50
// dB plus one decibel per kilometre east of the origin, plus 10 log10(1 + N) for the N profiles of the
// model's own sections.
//
// The environment variable SONDREL_FAKE_MODEL_FAILURE chooses a failure instead: "error" (an
// "ERROR" line in a complete log), "incomplete" (a log without its end lines), "nolog" or "nogrid".

#include <filesystem>
#include <string>
#include <vector>

struct FakeNoiseModel {
    // The model's name as its log gives it ("Kaldo", "Orvat").
    std::string Name;
    // The aircraft list in the suite tree, relative to the model's folder; a missing list checks
    // nothing.
    std::filesystem::path AircraftList;
    // Reads the aircraft names of the list.
    std::vector<std::string> (*ReadAircraftList)(const std::filesystem::path &list);
};

// Runs the fake on its argument vector; answers the program's exit status.
int RunFakeNoiseModel(const FakeNoiseModel &model, int argc, char **argv);

// The names of a list that holds one name in columns 1 to 20 a line ("#" lines are comments).
std::vector<std::string> ReadColumnAircraftList(const std::filesystem::path &list);
// The names of a list whose lines begin with the quoted name ("#" lines are comments).
std::vector<std::string> ReadQuotedAircraftList(const std::filesystem::path &list);
