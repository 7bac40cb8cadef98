// Reads generated aircraft noise databases of 50,000 flyover and 10,000 static records, as the
// editor does at start-up, and resolves 1,000,000 power setting tokens against them. The peers:
// reading the same files line by line with the C++ library (what any reader must at least
// cost), and the nearest record found in a flat array of the aircraft's powers.

#include "Dravik_Noisefile.h"
#include "Dravik_NoisefilePowerSetting.h"

#include "w32_kernel.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Writes both databases with fixed-width columns into a temporary folder tree, then times the
// library beside a plain peer, first for reading and then for resolving. Tree must be built first,
// because it sets the program path, and the files must be complete before a database is opened on
// them. The timed lambdas pass their counts and sums back by reference and main prints them, so
// the compiler can't drop the work.
constexpr int NumFlyoverAircraft = 2500, FlyoverRecordsPerAircraft = 20;
constexpr int NumStaticAircraft = 1000, StaticRecordsPerAircraft = 10;
constexpr int NumTokens = 1000000;

// The editor's folders follow the program's place, which moves into a temporary suite tree
// before any other static object asks for it.
struct BenchTree {
    std::string Root;
    BenchTree() {
        // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer,
        // and Root may be copied only after it succeeds.
        std::string pattern = (fs::temp_directory_path() / "aircraft-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        Root = pattern;
        for (const char *folder : {"dravik", "tessam", "rivvel", "kaldo", "orvat", "brisan/sources"})
            fs::create_directories(fs::path(Root) / folder);
        W32SI_SetProgramPath((Root + "/dravik/aircraft_bench").c_str());
    }
    ~BenchTree() {
        std::error_code ignored;
        fs::remove_all(Root, ignored);
    }
};
// 101 is the lowest priority open to user code, so this is built before statics that have no
// priority and destroyed after them, while they may still need the folders.
__attribute__((init_priority(101))) BenchTree Tree;

// Three records in five are V, so an aircraft's 20 flyover records hold 12 V, 4 P and 4 F.
const char *Interpolation(int record) {
    return record % 5 == 4 ? "F" : record % 5 == 3 ? "P" : "V";
}

double Power(int record) {
    return 50.0 + 2.5 * record;
}

void WriteFlyover(const std::string &path) {
    std::ofstream out(path);
    char line[256];
    for (int a = 0; a < NumFlyoverAircraft; ++a)
        for (int r = 0; r < FlyoverRecordsPerAircraft; ++r) {
            std::snprintf(line, sizeof line, "MILITARY FM%05d%02dA%s\n", a, r + 1, Interpolation(r));
            out << line;
            std::snprintf(line, sizeof line, "%-20s%-20s%2d %-25s%41s%5d\n",
                          ("AC-" + std::to_string(a)).c_str(), "E-1", 2, "CLEAN", "", 300);
            out << line;
            // Record 4 gives 60.00, then 58.00 and 62.00. Powers are 2.5 apart, so neighbouring
            // spans overlap: record 5 begins at 60.50.
            std::snprintf(line, sizeof line, "%-20s%9.2f %-10s %9.2f%9.2f\n",
                          ("POWER " + std::to_string(r)).c_str(), Power(r), "%NC", Power(r) - 2,
                          Power(r) + 2);
            out << line << "  12  90.0 100.0\n 500 600 700\n";
        }
}

void WriteStatic(const std::string &path) {
    std::ofstream out(path);
    char line[256];
    for (int a = 0; a < NumStaticAircraft; ++a)
        for (int r = 0; r < StaticRecordsPerAircraft; ++r) {
            std::snprintf(line, sizeof line, "MILITARY RM%05d%02d%s\n", a, r + 1, Interpolation(r));
            out << line;
            std::snprintf(line, sizeof line, "%-20s%-20s%-14s%2d\n", ("ST-" + std::to_string(a)).c_str(),
                          "E-1", "", 2);
            out << line;
            std::snprintf(line, sizeof line, "%-20s%9.2f %-10s\n", ("IDLE " + std::to_string(r)).c_str(),
                          Power(r), "%NC");
            out << line;
            // With the three lines above, a record takes 35 lines, so this file has 350,000 lines
            // against the flyover file's 250,000.
            for (int l = 0; l < 32; ++l)
                out << "  10    90.0 91.0 92.0 93.0\n";
        }
}

template <class F> double Seconds(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

size_t ReadLines(const std::string &path) {
    std::ifstream in(path);
    size_t characters = 0;
    for (std::string line; std::getline(in, line);)
        characters += line.size();
    return characters;
}
} // namespace

int main() {
    const std::string flyover = Tree.Root + "/tessam/Flight01.dat",
                      statics = Tree.Root + "/tessam/Static01.dat";
    WriteFlyover(flyover);
    WriteStatic(statics);
    std::ofstream(Tree.Root + "/rivvel/Flight02.dat") << "";

    int32_t records = 0;
    // The database lives inside the lambda, so building, walking and destroying it are all timed;
    // the count covers flyover records only.
    const double read = Seconds([&] {
        Dravik_Noisefile db(Dravik_NoisefileFlavor_Tessam);
        for (auto it = db.GetAllRecords_Flyover(); it.IsValid(); it.Increment())
            ++records;
    });
    size_t characters = 0;
    const double readPeer = Seconds([&] { characters = ReadLines(flyover) + ReadLines(statics); });
    std::printf("read %d flyover records and the static ones: %.3f s; lines alone %.3f s (%zu characters); "
                "ratio %.1f\n",
                records, read, readPeer, characters, read / readPeer);

    // Called before the clock starts, so whatever this first call sets up isn't charged to the
    // tokens.
    Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
    double sum = 0;
    const double resolve = Seconds([&] {
        for (int i = 0; i < NumTokens; ++i) {
            // Levels run from 60 to 99. The cycles of 40 levels and 2500 aircraft line up again
            // after 5000 tokens, so 5000 pairs of aircraft and level are each asked for 200 times.
            const Dravik_NoisefilePowerSettingToken token(
                60.0 + i % 40, -1, Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable);
            sum += token
                       .GetResolvedValue(Dravik_NoisefileFlavor_Tessam, Dravik_Noisefile_RecordType_Flyover,
                                         KV_String(("AC-" + std::to_string(i % NumFlyoverAircraft)).c_str()),
                                         "E-1", "", "%NC")
                       .Value;
        }
    });
    // Every aircraft has the same powers, so one array of 12 values serves them all. Record 0 is
    // V, which keeps powers[0] valid below.
    std::vector<double> powers;
    for (int r = 0; r < FlyoverRecordsPerAircraft; ++r)
        if (*Interpolation(r) == 'V')
            powers.push_back(Power(r));
    // The peer makes the same names, so that only the search differs.
    double peerSum = 0;
    size_t nameCharacters = 0;
    const double resolvePeer = Seconds([&] {
        for (int i = 0; i < NumTokens; ++i) {
            const double level = 60.0 + i % 40;
            const std::string name = "AC-" + std::to_string(i % NumFlyoverAircraft);
            double best = powers[0];
            // Level 60 moves from 50 through 52.5 and 55 to 62.5, which is 2.5 away. The strict
            // comparison would keep the lower power on a tie.
            for (double p : powers)
                if (std::fabs(p - level) < std::fabs(best - level))
                    best = p;
            peerSum += best;
            nameCharacters += name.size();
        }
    });
    std::printf("resolved %d tokens: %.3f s (%.2f us each); flat nearest search %.3f s; ratio %.1f (checks "
                "%g %g %zu)\n",
                NumTokens, resolve, 1e6 * resolve / NumTokens, resolvePeer, resolve / resolvePeer, sum,
                peerSum, nameCharacters);
    return 0;
}
