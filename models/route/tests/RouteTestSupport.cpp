/*
 * Builds the in-memory runs that the tests hand to the computations, and wraps the file and
 * process work around the program. MakeRun comes first, since it sets the grid and stores the
 * dataset that AddMission refers to by number. AddMission and AddArea then append to that same
 * run. The file helpers work on plain paths, and ScratchDir supplies folders that live as long as
 * the test process.
 */
#include "RouteTestSupport.h"
#include "SondrelTestProcess.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "RIV_Io.h"
#include "RIV_Polygon.h"

namespace rivvel::test {

NoiseDataset MakeDataset(double s0) {
    NoiseDataset ds;
    for (int n = 1; n <= 25; ++n) {
        double d = std::pow(10.0, (n + 19) / 10.0);
        // Decades beyond 100 ft: row 11 is at 1000 ft, so r = 1 and the default s0 of 118 gives
        // 118 - 17 - 0.5 = 100.5 dB air-to-ground and 93.5 dB ground-to-ground.
        double r = std::log10(d / 100.0);
        ds.selAG[n - 1] = s0 - 17.0 * r - 0.5 * d / 1000.0;
        ds.selGG[n - 1] = ds.selAG[n - 1] - 3.0 - 4.0 * r;
        ds.epnlAG[n - 1] = ds.selAG[n - 1] + 2.0;
        ds.epnlGG[n - 1] = ds.selGG[n - 1] + 2.0;
        ds.almAG[n - 1] = ds.selAG[n - 1] - 10.0;
        ds.almGG[n - 1] = ds.selGG[n - 1] - 10.0;
    }
    ds.id = "FTEST0101";
    ds.interp = "PARALLEL";
    ds.speed = 400;
    return ds;
}

Run MakeRun(int nx, int ny, double extent) {
    Run run;
    run.cv.nx = nx;
    run.cv.ny = ny;
    run.cv.leftX = 0;
    run.cv.rightX = extent;
    run.cv.lowerY = 0;
    run.cv.upperY = extent;
    // Nodes lie on both edges, so 3 nodes over 2000 ft are 1000 ft apart; nx and ny must be at
    // least 2.
    run.cv.dx = extent / (nx - 1);
    run.cv.dy = extent / (ny - 1);
    run.cv.spacing = std::min(run.cv.dx, run.cv.dy);
    run.cv.flyingDays = 20;
    run.cv.cutoff = 65;
    run.datasets.push_back(MakeDataset());
    return run;
}

std::string Name(const char *s) {
    return Pad(s, NameWidth);
}

void AddMission(Run &run) {
    Mission m;
    m.name = Name("M");
    m.aircraft = "RV-20";
    m.airspeed = 160;
    m.dataset = 1;
    // The band lists run in parallel, one entry per band, with the limits held both as lo and hi
    // and as loFt and hiFt.
    m.lo = {1000};
    m.hi = {2000};
    m.util = {100};
    m.loFt = {1000};
    m.hiFt = {2000};
    run.missions.push_back(m);
}

int AddArea(Run &run, std::vector<double> x, std::vector<double> y, double floor, double ceiling) {
    OperatingArea a;
    a.name = "AREA " + std::to_string(run.areas.size() + 1);
    a.name.resize(NameWidth, ' ');
    // The count leaves out the closing vertex appended below; x and y must be of equal length and
    // not empty.
    a.vertexCount = static_cast<int>(x.size());
    a.x = x;
    a.y = y;
    a.x.push_back(x[0]);
    a.y.push_back(y[0]);
    a.floor = floor;
    a.ceiling = ceiling;
    double s = 0, p = 0;
    // The repeated first vertex brings in the last edge. Twice the signed area is summed, so
    // either direction of travel gives the same area.
    for (std::size_t k = 0; k + 1 < a.x.size(); ++k) {
        s += a.x[k] * a.y[k + 1] - a.x[k + 1] * a.y[k];
        p += std::hypot(a.x[k + 1] - a.x[k], a.y[k + 1] - a.y[k]);
    }
    a.area = std::fabs(s) / 2;
    a.perimeter = p;
    run.areas.push_back(a);
    AreaResult r;
    r.name = a.name;
    // One result per area, so that an area's number fits both lists.
    run.areaResults.push_back(r);
    return static_cast<int>(run.areas.size());
}

namespace {

// The scratch folders of this test process, removed when it ends.
struct ScratchRoot {
    // The process id keeps test programs running at the same time out of each other's folders.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("rivvel_tests_" + std::to_string(::getpid()));
    ~ScratchRoot() {
        std::error_code ec;
        // With the error code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path &Root() {
    static ScratchRoot root;
    return root.path;
}

} // namespace

std::string ScratchDir(const std::string &name) {
    namespace fs = std::filesystem;
    fs::path p = Root() / name;
    // A second call with the same name empties the folder again.
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

std::string ReadFile(const std::string &path) {
    // Binary mode keeps line ends as they are; a file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> ReadLines(const std::string &path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string l;
    while (std::getline(in, l))
        lines.push_back(l);
    return lines;
}

void WriteFile(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

void CopyFile(const std::string &from, const std::string &to) {
    WriteFile(to, ReadFile(from));
}

ProgramResult RunProgram(const std::string &dir, const std::vector<std::string> &args) {
    // env changes the folder for the child alone, so the test process keeps its own working
    // directory.
    std::vector<std::string> command = {"env", "-C", dir, std::string(SONDREL_SUITE_DIR) + "/rivvel/rivvel"};
    command.insert(command.end(), args.begin(), args.end());
    const sondrel_test::ProgramResult run =
        sondrel_test::RunProgram(command, sondrel_test::Stream::Capture, sondrel_test::Stream::Capture);
    ProgramResult r;
    r.output = run.Output;
    r.status = run.ExitCode;
    return r;
}

} // namespace rivvel::test
