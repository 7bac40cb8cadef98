#pragma once
// Synthetic INM studies for the INM import's tests and benchmark: dBase tables written through the
// framework's dBase writer with the columns and types an INM study holds. A study folder holds the
// study tables and its profile points, its case folder "CASE1" the operations, and a "sys_data"
// folder beside the study the system profile points. Every value is made up.

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace inm_fixture {

enum class Kind { Text, Whole, Real };
struct Column {
    std::string Name;
    Kind Type;
};
using Cell = std::variant<std::string, int32_t, double>;
struct Table {
    std::vector<Column> Columns;
    std::vector<std::vector<Cell>> Rows;
};

// Writes the table; a Real column has decimals, so it reads back as real numbers even when every
// value is whole.
void WriteTable(const std::filesystem::path &file, const Table &table);

struct Study {
    Table LocPts, Runway, RwyEnd, Track, TrkSegs, OpsCalc, StudyProfPts, SystemProfPts;
};

// The empty tables with the columns of each.
Study EmptyStudy();
// A small study whose every row shows one rule of the import (see the tests).
Study SmallStudy();
// A study of the given numbers of tracks and operations on two runways, for timing.
Study LargeStudy(int numTracks, int numOperations);

struct StudyPaths {
    std::filesystem::path StudyFolder, CaseOpsCalc, SystemProfPts;
};
// Writes the study below the root: root/STUDY1 (with CASE1) and root/sys_data.
StudyPaths WriteStudy(const std::filesystem::path &root, const Study &study);

} // namespace inm_fixture
