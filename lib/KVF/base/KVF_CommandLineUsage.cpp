#include "KVF_CommandLineUsage.h"

#include "KV_CommandLine.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FileUtils.h"

#include <w32_user_api.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char *const HelpOption = "--help";

// The framework's own options, which every window program takes.
const KVF_CommandLineOption FrameworkOptions[] = {
    {"-hidden", "", "start with the main window hidden"},
    {HelpOption, "", "print this text and exit"},
};

KVF_CommandLineUsage &ProgramUsage() {
    static KVF_CommandLineUsage usage;
    return usage;
}

// The name a program was started by, without its folder.
KV_String ProgramName(const KV_String &path) {
    const std::string text = path.GetCharPtr();
    const size_t slash = text.find_last_of("/\\");
    return slash == std::string::npos ? path : KV_String(text.substr(slash + 1).c_str());
}

void AppendOption(std::string &text, const KVF_CommandLineOption &option) {
    std::string head = option.Name.GetCharPtr();
    if (!option.Value.IsEmpty())
        head += std::string(" ") + option.Value.GetCharPtr();
    char line[512];
    std::snprintf(line, sizeof line, "  %-22s %s\n", head.c_str(), option.Meaning.GetCharPtr());
    text += line;
}

// What is wrong with a command line, then the usage, on standard error: the exit code of a
// command line the program cannot take.
int32_t RefuseCommandLine(const KV_String &program, const KV_String &problem) {
    std::fprintf(stderr, "%s: %s\n\n%s", program.GetCharPtr(), problem.GetCharPtr(),
                 KVF_GetCommandLineUsageText(program).GetCharPtr());
    std::fflush(stderr);
    return KVF_CommandLineErrorExitCode;
}

// The command line parsed against the program's options: an option no element knows, or one
// without the arguments it needs, is refused here, before any window or file. A free-standing
// argument is left to the units that take them (an existing file whose name begins with a dash
// is a document).
std::optional<KV_String> CommandLineProblem(const KV_String &commandLine) {
    try {
        KV_CommandLineParser::ParseCommandLineAhead(commandLine);
    } catch (const KV_Exception &error) {
        return error.GetDescription();
    }
    for (int32_t i = 1; i < KV_CommandLineParser::NumTokens; ++i) {
        const KV_CommandLineElement::TokenElementType &token = (*KV_CommandLineParser::Tokens)[i];
        if (!token.Recognized && token.Text.BeginsWith("-") &&
            !KV_FileUtils::FileExists(KV_FileName(token.Text)))
            return KV_String("unknown option '") + token.Text + "'";
    }
    return std::nullopt;
}

} // namespace

void KVF_SetCommandLineUsage(const KVF_CommandLineUsage &usage) {
    ProgramUsage() = usage;
}

KV_String KVF_GetCommandLineUsageText(const KV_String &programName) {
    const KVF_CommandLineUsage &usage = ProgramUsage();
    std::string text = std::string("Usage: ") + programName.GetCharPtr() + " [OPTION]...";
    if (!usage.Arguments.IsEmpty())
        text += std::string(" ") + usage.Arguments.GetCharPtr();
    text += "\n";
    if (!usage.Description.IsEmpty())
        text += std::string(usage.Description.GetCharPtr()) + "\n";
    text += "\nOptions:\n";
    for (const KVF_CommandLineOption &option : usage.Options)
        AppendOption(text, option);
    for (const KVF_CommandLineOption &option : FrameworkOptions)
        AppendOption(text, option);
    for (const KV_String &note : usage.Notes)
        text += std::string("\n") + note.GetCharPtr() + "\n";
    text += "\nThe display: the X display that DISPLAY names; SONDREL_DISPLAY=headless runs without one\n"
            "(for tests and scripted runs: nothing is shown).\n";
    return KV_String(text.c_str());
}

std::optional<int32_t> KVF_CheckStartUp(const KV_String &commandLine) {
    KV_CommandLineElement::TokenArrayType tokens;
    int32_t numTokens = 0;
    KV_CommandLineParser::ParseIntoTokens(commandLine, tokens, numTokens, 0);
    const KV_String program = numTokens > 0 ? ProgramName(tokens[0].Text) : KV_String("program");
    bool batch = false;
    for (int32_t i = 1; i < numTokens; ++i) {
        if (tokens[i].Text == HelpOption) {
            std::fputs(KVF_GetCommandLineUsageText(program).GetCharPtr(), stdout);
            std::fflush(stdout);
            return 0;
        }
        for (const KVF_CommandLineOption &option : ProgramUsage().Options)
            batch |= option.Batch &&
                     KV_CaseInsensitiveString(tokens[i].Text) == KV_CaseInsensitiveString(option.Name);
    }
    if (const std::optional<KV_String> problem = CommandLineProblem(commandLine))
        return RefuseCommandLine(program, *problem);
    // A batch run goes on without a display, on the headless one; its own work says how it went.
    if (batch && std::strcmp(W32SI_GetDisplayBackendName(), "headless") == 0)
        return std::nullopt;
    std::string reason;
    if (!W32SI_CheckDisplay(&reason)) {
        std::fprintf(
            stderr,
            "%s: %s.\n"
            "Run it on an X display (DISPLAY=:0 %s), or without one, for tests and scripted runs, as\n"
            "  SONDREL_DISPLAY=headless %s\n",
            program.GetCharPtr(), reason.c_str(), program.GetCharPtr(), program.GetCharPtr());
        std::fflush(stderr);
        return 1;
    }
    return std::nullopt;
}
