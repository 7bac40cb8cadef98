// Console and log of Tessam, and the error reporter ERRMSG. Every stage writes its progress lines
// to the console and its tables to the log through here; ERRMSG writes one report block to both
// and, for every kind but a warning, ends the run by throwing `TESSAM_Stop`, which the main
// routine turns into the exit status.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tessam {

struct TESSAM_Program;

// Error kinds of ERRMSG.
enum TESSAM_ErrorKind {
    kRunFileError = 1,
    kOpxError = 2,
    kElevationError = 4,
    kImpedanceError = 5,
    kWarning = 6,
    kComputeError = 7
};

// Thrown to end the run with an exit status once its report has been written.
struct TESSAM_Stop {
    int status = 1;
};

class TESSAM_Output {
public:
    // Console lines go to the run-time's console unit, or to `console` when one is given.
    explicit TESSAM_Output(std::ostream *console = nullptr) : console_(console) {}
    // A recorder keeps its console and log lines in order instead of writing them: the flight
    // profiles computed on other threads write through one, and the program's own output replays
    // it in the profile's place. `logOpen` is what the recorder reports as the log's state.
    struct Recording {
        bool logOpen = false;
    };
    explicit TESSAM_Output(Recording r) : console_(nullptr), logOpen_(r.logOpen), recording_(true) {}
    ~TESSAM_Output() { closeLog(); }
    TESSAM_Output(const TESSAM_Output &) = delete;
    TESSAM_Output &operator=(const TESSAM_Output &) = delete;

    void console(std::string_view line);
    // Creates the log or writes it over from its start; false when it cannot be created.
    bool openLog(const std::string &path);
    void log(std::string_view line);
    bool logOpen() const { return logOpen_; }
    void closeLog();
    // Writes a recorder's lines to `to` in their order and forgets them.
    void replay(TESSAM_Output &to);

    // Paths that ERRMSG re-reads for run-file and OPX errors.
    std::string runPath, opsPath;

private:
    struct Line {
        bool toLog;
        std::string text;
    };
    std::ostream *console_;
    bool logOpen_ = false;
    bool recording_ = false;
    std::vector<Line> lines_;
};

// Writes the report block of `kind` for `message` (with `lineNumber` for run-file and OPX errors)
// to the console and the log; throws TESSAM_Stop{1} for every kind but kWarning.
void ERRMSG(TESSAM_Program &p, int kind, int lineNumber, std::string_view message);

// The one warning for a run of OPX lines `from` to `to` that no reader takes (a remark), naming them.
void TESSAM_WarnPassedOver(TESSAM_Program &p, int from, int to);

} // namespace tessam
