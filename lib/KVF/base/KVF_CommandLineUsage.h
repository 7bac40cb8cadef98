#pragma once
// What a window program tells its user before any window opens. "--help" prints the program's
// usage (the synopsis, description and options the program gives, with the framework's own) on
// standard output and ends the program with exit code 0. A program started where no display can
// show its windows (no DISPLAY, or one that cannot be opened) says so, and how to give it one,
// on standard error and ends with exit code 1, unless one of its batch options was given. An
// unknown option, or an option without the arguments it needs, is said on standard error with the
// usage, and the program ends with exit code 2. All happen at once, before the initialization
// stages, so none writes a file. KVF_Application::WinMain makes these checks first.

#include "KV_String.h"

#include <cstdint>
#include <optional>
#include <vector>

struct KVF_CommandLineOption {
    KV_String Name;    // as typed: "-open", "--help"
    KV_String Value;   // the placeholder of its value ("FILE"), or empty for a flag
    KV_String Meaning; // one line
    // A batch option: the run does its work and ends by itself, with nobody to look at a window,
    // so it needs no display (it runs on the headless one where there is none).
    bool Batch = false;
};

struct KVF_CommandLineUsage {
    KV_String Arguments;                        // after the options: "[CASE FILE]", or empty
    KV_String Description;                      // one line saying what the program is for
    std::vector<KVF_CommandLineOption> Options; // the program's own, in the order shown
    // Paragraphs after the options, each printed as it is: what the options' values may be, and
    // what a value left out stands for.
    std::vector<KV_String> Notes{};
};

// The program's usage, given before its WinMain runs (from main or a static initializer); a
// program that gives none has a usage of the framework's options alone.
void KVF_SetCommandLineUsage(const KVF_CommandLineUsage &usage);
// The text "--help" prints, for the program's name as it was started.
KV_String KVF_GetCommandLineUsageText(const KV_String &programName);
// The exit code of a command line the program cannot take: an unknown option, or an option
// without the arguments it needs.
constexpr int32_t KVF_CommandLineErrorExitCode = 2;
// The exit code when the program must not start (0 after printing the usage for "--help", 2 after
// saying what is wrong with the command line and printing the usage on standard error, 1 after
// saying that no display can show it), or nothing when it starts. Token 0 of the command line is
// the program.
std::optional<int32_t> KVF_CheckStartUp(const KV_String &commandLine);
