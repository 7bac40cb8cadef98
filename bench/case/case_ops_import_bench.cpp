// The operations deck import on a generated deck of 5,000 flight profiles of 20 segments each,
// flying one track from one runway, read into a new case.

#include "Dravik_Case.h"
#include "Dravik_Case_IO_Import_OPS.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {
// Writes a deck of fixed-column text to a temporary file and times Dravik_ImportCase_OPS reading
// it. GeneratedDeck composes each record in a reused line buffer: Put sets a field at its column
// and Fixed pads numbers to a set width, so neighbouring numbers can simply be joined. A profile
// takes 3 lines and one more for each segment, 23 in all, which makes 115,000 lines for the 5,000
// profiles.
constexpr int NumProfiles = 5000;
constexpr int NumSegments = 20;

// The text placed from its 1-based column.
void Put(std::string &line, int column, const std::string &text) {
    // Grows the line with blanks up to the end of the field. Putting "7.0" at column 27 of an
    // empty line gives 26 blanks and a length of 29.
    if (line.size() < size_t(column - 1) + text.size())
        line.resize(size_t(column - 1) + text.size(), ' ');
    line.replace(size_t(column - 1), text.size(), text);
}

std::string Fixed(double value, int width, int decimals) {
    char buffer[64];
    // The width is a minimum: 86.5 with width 19 and 6 decimals becomes 10 blanks and "86.500000",
    // while a longer number would push later fields to the right.
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
    return buffer;
}

std::string GeneratedDeck() {
    std::string deck = "CASE\n";
    std::string line;
    Put(line, 27, "7.0");
    Put(line, 59, " 0");
    deck += line + "\n          BENCHMARK CASE\nRUNWAY             1\nRW09\n";
    line.clear();
    // 19 + 1 + 19 + 1 characters fill columns 1 to 40, so the second position starts at column 41.
    Put(line, 1, Fixed(86.5, 19, 6) + "W" + Fixed(35.2, 19, 6) + "N");
    Put(line, 41, Fixed(86.47, 19, 6) + "W" + Fixed(35.2, 19, 6) + "N150");
    deck += line + "\nTRACK              1\n";
    line.clear();
    Put(line, 1, "DEP09");
    Put(line, 18, "DEPRW09");
    Put(line, 59, " 0");
    Put(line, 69, " 1");
    deck += line + "\n" + std::string(10, ' ') + Fixed(20000.0, 10, 1) + "\n";
    deck += "FLIGHTPROF     " + std::to_string(NumProfiles) + "\n";
    for (int p = 0; p < NumProfiles; ++p) {
        // Put leaves other columns as they are, so without clearing, fields of the previous record
        // would remain.
        line.clear();
        Put(line, 1, "P" + std::to_string(p));
        Put(line, 11, "BASED");
        Put(line, 21, "FM00380");
        Put(line, 48, " 30");
        Put(line, 61, "%RPM");
        deck += line + "\n";
        line.clear();
        Put(line, 1, "DEP09");
        Put(line, 11, Fixed(0.0, 10, 1) + Fixed(1000.0, 10, 1));
        Put(line, 33, Fixed(12.0, 8, 3));
        Put(line, 68, "  1");
        Put(line, 78, " " + std::to_string(NumSegments));
        deck += line + "\n          Profile of the generated deck\n";
        for (int s = 0; s < NumSegments; ++s) {
            line.clear();
            // Two numbers of width 10 fill columns 11 to 30. The last segment, s = 19, holds
            // 38000.0 and 5800.0.
            Put(line, 11, Fixed(2000.0 * s, 10, 1) + Fixed(100.0 + 300.0 * s, 10, 1));
            Put(line, 32, Fixed(95.0, 9, 2));
            Put(line, 43, "VARIABLE");
            Put(line, 58, "250");
            deck += line + "\n";
        }
    }
    return deck + "ENDOPS\n";
}

// The deck written for one run of the benchmark, removed afterwards.
std::string WriteDeck() {
    const std::string name = (std::filesystem::temp_directory_path() /
                              ("dravik_ops_import_bench_" + std::to_string(getpid()) + ".ops"))
                                 .string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its name is returned. Binary mode keeps the line ends as written.
    std::ofstream(name, std::ios::binary) << GeneratedDeck();
    return name;
}

void BM_ImportOPS_5000Profiles(benchmark::State &state) {
    const std::string path = WriteDeck();
    const KV_FileName file(path.c_str());
    for (auto _ : state) {
        // A new case for each pass, so imports do not pile up; creating and freeing it is timed
        // too.
        Dravik_Case aCase;
        Dravik_ImportCase_OPS(file, aCase, 0);
        benchmark::DoNotOptimize(aCase.GetNumChunks());
    }
    // Read before the file is removed.
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportOPS_5000Profiles)->Unit(benchmark::kMillisecond);
} // namespace
