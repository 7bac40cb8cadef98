/*
 * Gives the tests text files, throwaway directories and runs of the model programs. ReadFile and
 * WriteFile pass their paths through sondrel_test::SystemPath, while the example runners use
 * system paths directly. A runner looks up its programs, copies an example into the given
 * directory and starts the programs there, returning false when something it needs is missing or a
 * program fails.
 */
#include "NoiseDataTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace noisedata::test {

namespace fs = std::filesystem;

std::string Fixture(const std::string &name) {
    return sondrel_test::ProgramText(std::string(SONDREL_TEST_DATA_DIR) + "/" + name);
}

namespace {
// A file that cannot be opened gives an empty string and no error.
std::string ReadSystemFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteSystemFile(const fs::path &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
} // namespace

std::string ReadFile(const std::string &path) {
    return ReadSystemFile(sondrel_test::SystemPath(path));
}

void WriteFile(const std::string &path, const std::string &text) {
    WriteSystemFile(sondrel_test::SystemPath(path), text);
}

// One carriage return before each line feed is dropped, and a final line feed adds no empty line;
// an empty text gives no lines.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "noisedata-test-XXXXXX").string();
    // mkdtemp replaces the X letters in place, so it needs the string's own buffer, which
    // afterwards holds the directory's name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    Dir = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(Dir, ec);
}

// An empty result means the file is not there, which the runners test before starting anything.
std::string SuiteFile(const std::string &folder, const std::string &name) {
    const fs::path p = fs::path(SONDREL_SUITE_DIR) / folder / name;
    return fs::exists(p) ? p.string() : std::string();
}

// Returns the program's exit status, or -1 when it could not be forked or waited for or was ended
// by a signal. The directory changes in the child only, and before execv, so a relative program
// path counts from dir.
int RunProgram(const std::string &dir, const std::string &program, const std::vector<std::string> &args) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        // The models' console output would only clutter the test log.
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
            _exit(127);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, which would otherwise run or be flushed twice.
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void CopyExample(const std::string &name, const std::string &dir) {
    fs::copy(fs::path(SONDREL_SOURCE_DIR) / "examples" / name, dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

bool RunAirfieldExample(const std::string &dir) {
    const std::string tessam = SuiteFile("tessam", "tessam");
    const std::string zephal10 = SuiteFile("tessam", "Zephal10");
    const std::string zephal11 = SuiteFile("tessam", "Zephal11");
    if (tessam.empty() || zephal10.empty() || zephal11.empty())
        return false;
    CopyExample("airfield", dir);
    for (const char *db : {"FLIGHT01.DAT", "INM10SEL.DAT", "STATIC01.DAT"}) {
        // The noise databases are shipped data of the suite tree; without them there is no run.
        if (SuiteFile("tessam", db).empty())
            return false;
        fs::copy_file(fs::path(SONDREL_SUITE_DIR) / "tessam" / db, fs::path(dir) / db,
                      fs::copy_options::overwrite_existing);
    }
    if (RunProgram(dir, zephal10, {"flight.i10", "flight.l10", "flight.o10"}) != 0 ||
        RunProgram(dir, zephal11, {"static.i11", "static.l11", "static.o11"}) != 0)
        return false;
    // Both programs must have finished by now, because their output files are joined behind
    // demo.ops to make demo.opx before the last program starts.
    WriteSystemFile(dir + "/demo.opx", ReadSystemFile(dir + "/demo.ops") +
                                           ReadSystemFile(dir + "/flight.o10") +
                                           ReadSystemFile(dir + "/static.o11"));
    return RunProgram(dir, tessam, {"demo.run"}) == 0;
}

bool RunRouteExample(const std::string &dir) {
    const std::string rivvel = SuiteFile("rivvel", "rivvel");
    if (rivvel.empty())
        return false;
    CopyExample("route", dir);
    return RunProgram(dir, rivvel, {"example.inx"}) == 0;
}

} // namespace noisedata::test
