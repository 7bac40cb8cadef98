#include "AircraftTestSupport.h"

#include "KVLOW_WIN_Core.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "SondrelProgramText.h"

#include <sys/wait.h>
#include <unistd.h>

#include "w32_kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// The program's name moves into a temporary suite tree before any other static object asks for
// it (the framework's caches read it while the program starts), so the folder getters answer
// that tree for the whole process.
struct TemporaryTree {
    std::string Root;
    TemporaryTree() {
        std::string pattern = (fs::temp_directory_path() / "dravik-aircraft-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        Root = pattern;
        for (const char *folder : {"dravik", "tessam", "rivvel", "kaldo", "orvat", "brisan/sources"})
            fs::create_directories(fs::path(Root) / folder);
        W32SI_SetProgramPath((Root + "/dravik/editor_aircraft_tests").c_str());
    }
    ~TemporaryTree() {
        std::error_code ignored;
        fs::remove_all(Root, ignored);
    }
};
__attribute__((init_priority(101))) TemporaryTree Tree;

// A file that cannot be opened is an exception, as in the programs.
struct ThrowingApiFailures {
    ThrowingApiFailures() {
        KVLOW_WIN_Core_APIFunctionFailure_SetReportMethod(KVLOW_WIN_Core_APIFunctionFailure_ThrowException);
    }
} ApiFailures;
} // namespace

const std::string &AircraftSuiteTree() {
    return Tree.Root;
}

void WriteSuiteFile(const std::string &relative, const std::string &text) {
    std::ofstream out(fs::path(AircraftSuiteTree()) / relative, std::ios::binary);
    out << text;
}

void RemoveSuiteFile(const std::string &relative) {
    std::error_code ignored;
    fs::remove(fs::path(AircraftSuiteTree()) / relative, ignored);
}

void ResetSuiteFolder(const std::string &relative) {
    std::error_code ignored;
    fs::remove_all(fs::path(AircraftSuiteTree()) / relative, ignored);
    fs::create_directories(fs::path(AircraftSuiteTree()) / relative);
}

std::string ReadTextFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string SuiteFileName(const std::string &relative) {
    const std::string name = sondrel_test::ProgramText(AircraftSuiteTree() + "/" + relative);
    return KV_FileName(name.c_str()).GetAbsolutePathName().GetCharPtr();
}

void Place(std::string &line, int column, const std::string &text) {
    const size_t start = size_t(column - 1);
    if (line.size() < start + text.size())
        line.resize(start + text.size(), ' ');
    line.replace(start, text.size(), text);
}

std::string FlyoverRecord(const FlyoverRecordSpec &s) {
    std::string l1, l2, l3;
    Place(l1, 1, s.Kind);
    Place(l1, 10, s.Letter + s.TypeLetter + s.Code);
    Place(l1, 17, s.Opc);
    Place(l1, 19, s.Key);
    Place(l1, 20, s.Interpolation);
    Place(l2, 1, s.Name);
    Place(l2, 21, s.Engine);
    Place(l2, 41, s.Engines);
    Place(l2, 44, s.Drag);
    Place(l2, 110, s.Airspeed);
    Place(l3, 1, s.Description);
    const int groups[] = {21, 60, 99};
    for (size_t i = 0; i < s.Powers.size() && i < 3; ++i) {
        const int c = groups[i];
        const FlyoverPower &p = s.Powers[i];
        Place(l3, c + 9 - int(p.Value.size()), p.Value);
        Place(l3, c + 10, p.Units);
        Place(l3, c + 30 - int(p.Lower.size()), p.Lower);
        Place(l3, c + 39 - int(p.Upper.size()), p.Upper);
    }
    return l1 + "\n" + l2 + "\n" + l3 + "\n  12  90.0 100.0\n 500 600 700\n";
}

std::string StaticRecord(const StaticRecordSpec &s) {
    std::string l1, l2, l3;
    Place(l1, 1, s.Kind);
    Place(l1, 10, s.Letter + s.TypeLetter + s.Code);
    Place(l1, 17, s.Opc);
    Place(l1, 19, s.Interpolation);
    Place(l2, 1, s.Name);
    Place(l2, 21, s.Engine);
    Place(l2, 41, s.Suppressor);
    Place(l2, 55, s.Engines);
    Place(l3, 1, s.Description);
    const int groups[] = {21, 41, 61};
    for (size_t i = 0; i < s.Powers.size() && i < 3; ++i) {
        Place(l3, groups[i] + 9 - int(s.Powers[i].Value.size()), s.Powers[i].Value);
        Place(l3, groups[i] + 10, s.Powers[i].Units);
    }
    std::string text = l1 + "\n" + l2 + "\n" + l3 + "\n  BAND  ANGLE (DEG)    0   10\n";
    for (int band = 1; band <= 31; ++band)
        text += "  " + std::to_string(band + 9) + "    90.0 91.0\n";
    return text;
}

std::string InChildProcess(const std::function<std::string()> &body) {
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string answer;
        try {
            answer = body();
        } catch (const KV_Exception &e) {
            answer =
                "error: " + std::string(e.GetName().GetCharPtr()) + "\n" + e.GetDescription().GetCharPtr();
        }
        for (size_t done = 0; done < answer.size();) {
            const ssize_t n = write(fds[1], answer.data() + done, answer.size() - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return answer;
}

std::string Joined(KV_ReadOnlyIterator<KV_String> texts) {
    std::string out;
    for (; texts.IsValid(); texts.Increment())
        out += (out.empty() ? "" : "|") + std::string(texts.Value().GetCharPtr());
    return out;
}
