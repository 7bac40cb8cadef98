#pragma once
// Helpers of the aircraft data tests: a suite tree of the process's own in a temporary folder,
// files written into it, and small noise database records laid out column by column.

#include "KV_Iterator.h"
#include "KV_String.h"

#include <functional>
#include <string>
#include <vector>

// The temporary suite tree of this process (the root the folder getters answer), with its model
// folders; removed when the process ends.
const std::string &AircraftSuiteTree();
// Writes the text into the temporary tree (a path relative to its root).
void WriteSuiteFile(const std::string &relative, const std::string &text);
void RemoveSuiteFile(const std::string &relative);
// Empties the folder of the temporary tree (making it when it is missing).
void ResetSuiteFolder(const std::string &relative);
std::string ReadTextFile(const std::string &path);
// The full name of a file of the temporary tree as the program names it (its code page), as its
// messages quote it.
std::string SuiteFileName(const std::string &relative);

// Runs the body in a child process, whose lists and databases are read afresh, and answers what it
// returned, or "error: " with the title and description of the KV_Exception it raised.
std::string InChildProcess(const std::function<std::string()> &body);
// The texts of the iterator joined by "|".
std::string Joined(KV_ReadOnlyIterator<KV_String> texts);

// Places the text at the 1-based column, padding the line with blanks.
void Place(std::string &line, int column, const std::string &text);

struct FlyoverPower {
    std::string Value, Units, Lower, Upper;
};
struct FlyoverRecordSpec {
    std::string Kind = "MILITARY", Letter = "F", TypeLetter = "M", Code = "01600", Opc = "01", Key = "A",
                Interpolation = "V", Name = "FX-16", Engine = "RT-220", Engines = " 1", Drag = "CLEAN",
                Airspeed = "300", Description = "APPROACH";
    std::vector<FlyoverPower> Powers = {{"80.00", "%NC", "", ""}};
};
// The five lines of the record, each ended by a line feed.
std::string FlyoverRecord(const FlyoverRecordSpec &spec);

struct StaticPower {
    std::string Value, Units;
};
struct StaticRecordSpec {
    std::string Kind = "MILITARY", Letter = "R", TypeLetter = "M", Code = "01600", Opc = "01",
                Interpolation = "V", Name = "FX-16", Engine = "RT-220", Suppressor = "", Engines = " 1",
                Description = "IDLE";
    std::vector<StaticPower> Powers = {{"70.00", "%NC"}};
};
// The 35 lines of the record.
std::string StaticRecord(const StaticRecordSpec &spec);
