#pragma once
// The walk-through runner's own parts: a script read into steps (the language is described in
// w32si_walkthrough.h), checked line by line when it is read so that a malformed line fails the
// run before any step of it is carried out, and the start-up that runs SONDREL_WALKTHROUGH.

#include <cstdint>
#include <string>
#include <vector>

#include "w32si_walkthrough.h"

namespace w32u::walk {

enum class StepKind {
    Key,
    Type,
    Click,
    DoubleClick,
    Drag,
    Wheel,
    Wait,
    Idle,
    ExpectWindow,
    AnswerMessage,
    AnswerDialog,
    Shot,
    Close,
};

struct Step {
    StepKind kind = StepKind::Idle;
    int line = 0;             // from 1
    std::string text;         // the line as written, without comment and surrounding blanks
    std::string title;        // the window named; empty for none
    std::string argument;     // typed text, or the shot's name
    std::vector<UINT> keys;   // a chord: modifiers first, the key last; a drag's held modifiers
    std::vector<int> numbers; // coordinates, notches or milliseconds
    UINT button = VK_LBUTTON; // click
    int messageAnswer = 0;    // IDOK, IDYES ...
    W32SI_WalkthroughDialogAnswer dialog;
};

struct Script {
    std::string path;
    std::vector<Step> steps;
};

// Reads the steps of a script's text; false with "PATH:LINE: reason" for the first bad line.
bool ParseScript(const std::string &path, const std::string &text, Script *script, std::string *error);

// Writes 0x00RRGGBB pixels (top row first, stride in pixels) as an RGB PNG file (w32u_surface.cpp).
bool WritePngFile(const char *path, const uint32_t *pixels, int width, int height, int stride);

// Starts the script SONDREL_WALKTHROUGH names, if it names one; a script that cannot be read or
// has a malformed line ends the program with the reason. Called once, at start-up.
void StartWalkthroughFromEnvironment();

} // namespace w32u::walk
