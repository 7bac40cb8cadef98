/*
 * Checks the command line and the display, and prints the help. GalleryCheckUsage returns an exit
 * code when the run should stop: 0 after the help, 2 for a wrong command line, 1 for a display
 * that does not suit the run; no value means go on. One table of options serves both the parsing
 * and the help, and page names come from GalleryPages, so the two stay in step. The values given
 * are checked but not kept.
 */
#include "GalleryUsage.h"
#include "GalleryApplication.h"

#include <w32_user_api.h>
#include <w32si_walkthrough.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Value also steers the parsing: when it is not null, the option takes the next argument.
struct Option {
    const char *Name;
    const char *Value; // the value's placeholder, or null for a flag
    const char *Meaning;
};

const Option Options[] = {
    {"--screenshots", "DIR",
     "show every page in turn, write each as DIR/<page>.png and close (with SONDREL_DISPLAY=headless)"},
    {"--show", "PAGE", "show that page alone and say \"ready\" once it is drawn"},
    {"--screen-dump", "FILE",
     "with --show: write the screen's pixels (0x00RRGGBB, row by row) to FILE and close"},
    {"--ask-open-file", nullptr, "ask for a file through the open dialog, say what came back and close"},
    {"--dialog-folder", "DIR", "with --ask-open-file: the folder the dialog opens in (default /cases)"},
    {"--report-choice", nullptr,
     "with --ask-open-file: show the file chosen as a reported error, then close"},
    {"--ask-font", nullptr, "ask for a font through the font dialog, say what came back and close"},
    {"--help", nullptr, "print this text and exit"},
};

// Matches the whole argument, so "--show=text" is unknown while "--show text" is found.
const Option *FindOption(const char *name) {
    for (const Option &option : Options)
        if (std::strcmp(option.Name, name) == 0)
            return &option;
    return nullptr;
}

void PrintUsage(FILE *out) {
    std::fprintf(out, "Usage: kvf-gallery [OPTION]...\n"
                      "Shows the framework's glyphs page by page in a window.\n\nOptions:\n");
    for (const Option &option : Options) {
        const std::string head =
            std::string(option.Name) + (option.Value ? std::string(" ") + option.Value : "");
        // The longest head, "--dialog-folder DIR", has 19 characters and just fits the 20 wide
        // column; a longer one would push its meaning to the right.
        std::fprintf(out, "  %-20s %s\n", head.c_str(), option.Meaning);
    }
    std::fprintf(out, "\nPages:");
    // "Pages:" is 6 characters wide, and so is the indent of the lines that follow.
    int column = 6;
    for (const GalleryPage &page : GalleryPages()) {
        // The 1 is the space before the name. At column 70 a name of 7 letters ends at 78 and
        // stays, while one of 8 moves to the next line.
        if (column + 1 + page.Name.size() > 78) {
            std::fprintf(out, "\n      ");
            column = 6;
        }
        std::fprintf(out, " %s", page.Name.c_str());
        column += 1 + int(page.Name.size());
    }
    std::fprintf(out, "\n\nThe display: x11 when DISPLAY is set, headless with SONDREL_DISPLAY=headless.\n");
}

int UsageError(const std::string &message) {
    std::fprintf(stderr, "kvf-gallery: %s\n\n", message.c_str());
    PrintUsage(stderr);
    return 2;
}

bool IsPage(const char *name) {
    for (const GalleryPage &page : GalleryPages())
        if (page.Name == name)
            return true;
    return false;
}

// A variable that is set but empty counts as not set.
bool IsSet(const char *variable) {
    const char *value = std::getenv(variable);
    return value && *value;
}

} // namespace

std::optional<int> GalleryCheckUsage(int argc, char **argv) {
    bool runEnds = false; // the run closes by itself: screenshots, a dump or a question
    bool shows = false, dumps = false;
    for (int i = 1; i < argc; ++i) {
        const Option *option = FindOption(argv[i]);
        if (!option)
            return UsageError(std::string("unknown option '") + argv[i] + "'");
        // Arguments are taken in order, so "--help" wins over errors after it but not over those
        // before it.
        if (std::strcmp(option->Name, "--help") == 0) {
            PrintUsage(stdout);
            return 0;
        }
        // With "--help" gone, the flags left are the two questions and "--report-choice". A new
        // flag added to the table would count as ending the run as well.
        if (!option->Value) {
            runEnds = true;
            continue;
        }
        if (i + 1 >= argc)
            return UsageError(std::string(option->Name) + " needs " + option->Value);
        // Stepping i here keeps the value from being read as an option. It is taken whatever it
        // looks like: "--show --help" asks for a page named "--help".
        const char *value = argv[++i];
        if (std::strcmp(option->Name, "--show") == 0 && !IsPage(value))
            return UsageError(std::string("the gallery has no page named '") + value + "'");
        shows = shows || std::strcmp(option->Name, "--show") == 0;
        dumps = dumps || std::strcmp(option->Name, "--screen-dump") == 0;
        if (std::strcmp(option->Name, "--screenshots") == 0 ||
            std::strcmp(option->Name, "--screen-dump") == 0)
            runEnds = true;
    }
    // The dump is of the one page shown, taken once it is drawn.
    if (dumps && !shows)
        return UsageError("--screen-dump needs --show PAGE");
    // A walk-through script drives the run to its end like the screenshot modes do.
    if (W32SI_IsWalkthroughRunning())
        runEnds = true;
    // Without a display the back end is the headless one, where a window that waits for a person
    // would wait for ever.
    const bool headless = std::strcmp(W32SI_GetDisplayBackendName(), "headless") == 0;
    // Headless passes only when it was asked for and the run ends by itself. With
    // SONDREL_DISPLAY=headless, "--show text" alone stops here with 1, and adding "--screen-dump
    // FILE" lets it through. The help and the usage errors have returned earlier, so they work
    // without a display.
    if (headless && (!IsSet("SONDREL_DISPLAY") || !runEnds)) {
        std::fprintf(
            stderr,
            "kvf-gallery: %s.\n"
            "Run it on an X display (DISPLAY=:0 kvf-gallery), or without one as\n"
            "  SONDREL_DISPLAY=headless kvf-gallery --screenshots DIR\n",
            IsSet("SONDREL_DISPLAY")
                ? "the headless display shows nothing to a person; it needs "
                  "--screenshots, --screen-dump, --ask-open-file, --ask-font or a walk-through script"
                : "there is no display (DISPLAY is not set)");
        return 1;
    }
    return std::nullopt;
}
