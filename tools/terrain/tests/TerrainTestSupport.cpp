/*
 * Gives the terrain tests their process runner, file helpers, scratch folder and DLG text
 * builders. A test usually builds DLG text, writes it into the fixture's folder with WriteFile,
 * starts a tool there with RunTool and then checks the status, the captured output and the files
 * left behind. RunTool keeps its own input and output files in a separate folder, so they do not
 * show up among the tool's files. The DLG builders lay records out by Fortran formats, so column
 * widths matter as much as values.
 */
#include "TerrainTestSupport.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "fortrt.h"

namespace fs = std::filesystem;

namespace terrain_test {

RunResult RunTool(const std::string &program, const std::vector<std::string> &args, const fs::path &dir,
                  const std::string &input) {
    const fs::path exe = fs::path(SONDREL_SUITE_DIR) / "tools" / program;
    // The process id keeps test processes running side by side apart. Calls within one process
    // reuse the same path, which works because each call waits for its child and removes the
    // folder before returning.
    const fs::path io = fs::temp_directory_path() / ("terrain_io_" + std::to_string(::getpid()));
    fs::create_directories(io);
    WriteFile(io / "in", input);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child leaves through _exit so that it neither runs the parent's exit handlers nor
        // flushes stream buffers copied by the fork. Status 127 stands for a folder that cannot be
        // entered or a program that cannot be started.
        if (::chdir(dir.c_str()) != 0)
            ::_exit(127);
        const int in = ::open((io / "in").c_str(), O_RDONLY);
        const int out = ::open((io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open((io / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0), ::dup2(out, 1), ::dup2(err, 2);
        ::setenv("SONDREL_TEXTSCREEN", "script", 1);
        // Owns the characters argv points to. It must be complete before the pointers are taken,
        // since a growing vector could move the strings.
        std::vector<std::string> all{exe.string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    RunResult r;
    // A tool ended by a signal yields -1, which no normal exit status can equal, so a crash is not
    // mistaken for an ordinary refusal.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(io / "out");
    r.err = ReadFile(io / "err");
    fs::remove_all(io);
    return r;
}

// A missing file and an empty one both give an empty string; a test that must tell them apart has
// to check for existence.
std::string ReadFile(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path &file, const std::string &text) {
    // The temporary stream is closed at the end of the statement, so the text is on file before a
    // tool is started. Existing content is replaced.
    std::ofstream(file, std::ios::binary) << text;
}

// A final newline adds no empty entry: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void ScratchFolder::SetUp() {
    const auto *info = testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          ("terrain_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    // Clears what an interrupted run with the same process id and test name may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
}

void ScratchFolder::TearDown() {
    fs::remove_all(dir);
}

namespace {

std::string Record(const std::string &text) {
    return text + "\n";
}

} // namespace

std::string OptionalDlg(const DlgFile &f) {
    using fortrt::format;
    std::string s;
    s += Record("USGS-NMD  DLG DATA - CHARACTER FORMAT - 09-29-82 VERSION");
    s += Record(format("(A40,1X,A10,A1,I8,3X,A3)", std::string_view("TEST QUADRANGLE, XX"),
                       std::string_view("1990"), ' ', int32_t{24000}, std::string_view("   ")));
    s += Record(format("(41X,A4,1X,A4,1X,A4,1X,A4,A4,A8)", std::string_view("1990"), std::string_view("    "),
                       std::string_view("    "), std::string_view("    "), std::string_view("   N"),
                       std::string_view("   0,  0")));
    s += Record(format("(4I6,D18.11,4I6)", int32_t{3}, int32_t{1}, int32_t(f.zone), int32_t{2}, f.resolution,
                       int32_t{4}, int32_t{0}, int32_t{4}, int32_t{1}));
    const std::array<double, 15> projection{};
    // Fifteen values against three per record: the format is reused, giving five records.
    s += format("(3D24.15)", projection) + "\n";
    s += Record(format("(4D18.11)", 1.0, 0.0, 0.0, 0.0));
    // All four corners carry the same degrees, and just the grid coordinates differ.
    for (int k = 0; k < 4; ++k)
        s += Record(format("(A2,4X,2F12.6,6X,2F12.2)", std::string_view(f.labels[k]), 35.0, -81.0,
                           f.corners[k].first, f.corners[k].second));
    const int32_t lines = static_cast<int32_t>(f.lines.size());
    // The node, area and line counts each appear twice, and must match the records written below.
    s += Record(format("(A20,I4,2I6,1X,2I1,1X,2I6,1X,3I1,2I6,3X,I1)", fortrt::chars(f.category, 20),
                       int32_t{20}, int32_t(f.nodes), int32_t(f.nodes), int32_t{0}, int32_t{1},
                       int32_t(f.areas), int32_t(f.areas), int32_t{0}, int32_t{1}, int32_t{1}, lines, lines,
                       int32_t{1}));
    // Nodes and areas are placeholders with zero coordinates, numbered from 1 and present to make
    // up the declared counts.
    for (int k = 1; k <= f.nodes; ++k)
        s += Record(format("(A1,I5,2F12.2,6I6)", 'N', int32_t(k), 0.0, 0.0, std::array<int32_t, 6>{}));
    for (int k = 1; k <= f.areas; ++k)
        s += Record(format("(A1,I5,2F12.2,6I6)", 'A', int32_t(k), 0.0, 0.0, std::array<int32_t, 6>{}));
    for (std::size_t m = 0; m < f.lines.size(); ++m) {
        const DlgLine &l = f.lines[m];
        s +=
            Record(format("(A1,I5,4I6,12X,3I6)", 'L', int32_t(m + 1), int32_t{1}, int32_t{1}, int32_t(l.left),
                          int32_t(l.right), int32_t(l.xy.size()), int32_t(l.attributes.size()), int32_t{0}));
        // Flattened to x, y, x, y. Three vertices fit a record, so four vertices take two. A line
        // without vertices writes no record, in step with the zero count in its L record.
        std::vector<double> xy;
        for (const auto &p : l.xy)
            xy.push_back(p.first), xy.push_back(p.second);
        if (!xy.empty())
            s += format("(6F12.2)", xy) + "\n";
        // Attribute pairs are flattened the same way, six pairs to a record.
        std::vector<int32_t> codes;
        for (const auto &a : l.attributes)
            codes.push_back(a.first), codes.push_back(a.second);
        if (!codes.empty())
            s += format("(12I6)", codes) + "\n";
    }
    return s;
}

std::string StandardDlgHeader(int zone, const std::array<double, 4> &p,
                              const std::array<std::pair<int, int>, 4> &ixy) {
    using fortrt::format;
    std::string s;
    s += Record("STANDARD FORMAT TEST FILE");
    s += Record(format("(3I6,5D24.15)", int32_t{3}, int32_t{1}, int32_t(zone), std::array<double, 5>{}));
    s += format("(6D24.15)", std::array<double, 6>{}) + "\n";
    s += Record(
        format("(4D24.15,I6,D24.15,2I6)", std::array<double, 4>{}, int32_t{4}, 0.0, int32_t{0}, int32_t{1}));
    // Eight values at six per record take two records.
    s += format("(6D24.15)", std::array<double, 8>{}) + "\n";
    // The header's one set of nonzero real values; the transformation of the corners rests on it.
    s += Record(format("(4D24.15,I6)", p, int32_t{0}));
    s += Record(format("(4(A2,2I6))", std::string_view("SW"), int32_t(ixy[0].first), int32_t(ixy[0].second),
                       std::string_view("NW"), int32_t(ixy[1].first), int32_t(ixy[1].second),
                       std::string_view("NE"), int32_t(ixy[2].first), int32_t(ixy[2].second),
                       std::string_view("SE"), int32_t(ixy[3].first), int32_t(ixy[3].second)));
    return s;
}

} // namespace terrain_test
