/*
 * Routes console lines to a recorder's list, to the stream given at construction or to the
 * run-time's console unit, and log lines to the same list or to the log unit. A recorder only
 * gathers lines; replay later hands them in order to another output, which applies its own
 * routing. ERRMSG builds its block from the file names in the program data, sends it whole to the
 * console and then to the log, and throws unless it is a warning.
 */
#include "TESSAM_Output.h"

#include "TESSAM_Data.h"
#include "TESSAM_Files.h"
#include "TESSAM_Text.h"

#include <fortrt.h>

#include <cstdio>
#include <ostream>
#include <vector>

namespace tessam {

void TESSAM_Output::console(std::string_view line) {
    if (recording_) {
        lines_.push_back({false, std::string(line)});
    } else if (console_) {
        *console_ << line << '\n';
        console_->flush();
    } else {
        fortrt::write_record(fortrt::iostat, fortrt::star, line);
    }
}

bool TESSAM_Output::openLog(const std::string &path) {
    closeLog();
    fortrt::OpenSpec spec;
    spec.file = path;
    spec.status = fortrt::FileStatus::Replace;
    spec.action = fortrt::Action::Write;
    spec.shown = true; // the log names files as the system does
    // An empty path is not opened and gives false; log then drops its lines without a word.
    logOpen_ = !path.empty() && fortrt::open(fortrt::iostat, kUnitLog, spec) == fortrt::OK;
    return logOpen_;
}

void TESSAM_Output::log(std::string_view line) {
    // Tested before logOpen_, so a recorder keeps log lines even when its log counts as closed;
    // the output they are replayed to decides whether they are written.
    if (recording_)
        lines_.push_back({true, std::string(line)});
    else if (logOpen_)
        fortrt::write_record(fortrt::iostat, kUnitLog, line);
}

void TESSAM_Output::replay(TESSAM_Output &to) {
    for (const Line &l : lines_) {
        if (l.toLog)
            to.log(l.text);
        else
            to.console(l.text);
    }
    lines_.clear();
}

void TESSAM_Output::closeLog() {
    // A recorder's logOpen_ only reports a state, so its destructor must not close the unit that
    // the program's own output is still writing to.
    if (logOpen_ && !recording_)
        fortrt::close(fortrt::iostat, kUnitLog);
    logOpen_ = false;
}

void ERRMSG(TESSAM_Program &p, int kind, int lineNumber, std::string_view message) {
    const std::string five(5, ' ');
    std::string fileName;
    switch (kind) {
    case kRunFileError:
        fileName = p.run.runfilename;
        break;
    case kElevationError:
        fileName = p.run.elvFile;
        break;
    case kImpedanceError:
        fileName = p.run.impFile;
        break;
    default:
        fileName = p.run.opsfil;
        break;
    }
    std::vector<std::string> block;
    block.push_back(five);
    if (kind == kComputeError)
        block.emplace_back("***  COMPUTE ERROR FROM TESSAM  ***");
    else if (kind == kWarning)
        block.emplace_back("*** WARNING FROM TESSAM ***");
    else
        block.emplace_back("***  READ ERROR FROM TESSAM  ***");
    block.push_back(five + (kind == kWarning ? "Concerning the file:" : "Problem in the following file:"));
    block.push_back(fixedWidth(five + fixedWidth(fileName, 12), 80));
    block.push_back(five + std::string(message));
    // Only these two kinds have a path to read again, so only they quote a line number and the
    // line itself.
    if ((kind == kRunFileError || kind == kOpxError) && p.out) {
        char number[16];
        std::snprintf(number, sizeof number, "%5d", lineNumber);
        block.push_back(five + "Problem detected at line number >" + number);
        block.push_back(five + "Error located at or above this line:");
        const std::string &path = kind == kRunFileError ? p.out->runPath : p.out->opsPath;
        block.push_back(fixedWidth(TESSAM_ReadLineAt(path, lineNumber), 80));
    }
    if (p.out) {
        for (const std::string &line : block)
            p.out->console(line);
        for (const std::string &line : block)
            p.out->log(line);
    }
    if (kind != kWarning)
        throw TESSAM_Stop{1};
}

void TESSAM_WarnPassedOver(TESSAM_Program &p, int from, int to) {
    ERRMSG(p, kWarning, 0,
           from == to ? "Line " + std::to_string(from) + " belongs to no section and was passed over."
                      : "Lines " + std::to_string(from) + " to " + std::to_string(to) +
                            " belong to no section and were passed over.");
}

} // namespace tessam
