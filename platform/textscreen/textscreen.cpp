/*
 * Lists files by wildcard and runs a multiple-choice menu, either on a curses screen or as a
 * script over two descriptors. Settings, mode and screen live in one shared state that the setters
 * fill and the menu reads. TXS_Start picks the mode; until it has opened a screen, menus are
 * scripted. Both menu forms only fill a vector of selected flags, and TXS_MultiChoiceMenu then
 * turns the flags into the first character of each item and counts them. TXS_Finish closes the
 * screen but keeps the settings.
 */
#include "textscreen.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <curses.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct KitState {
    bool started = false;
    // Stays true unless TXS_Start manages to open a screen.
    bool scripted = true;
    // Owned here: made by newterm, freed in TXS_Finish, null in script mode.
    SCREEN *screen = nullptr;
    bool helpOn = false;
    std::string help;
    // 'd' lists folders; any other value lists regular files.
    char listingKind = 'f';
    unsigned char marker = '*';
    unsigned char unselected = ' ';
    bool initiallySelected = false;
    int inFd = 0, outFd = 1;
};

// The state is built on first use, so settings may be made before TXS_Start.
KitState &Kit() {
    static KitState state;
    return state;
}

// The pattern must cover the whole name, without regard to case. With "*b" and "abb", the star
// first takes "a" and b matches, but a character is left over; the star then takes "ab" and the
// last b fits.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Iterative match with one back-tracking point for the last '*'.
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        // A '*' in the pattern is kept out of the literal comparison, or a name holding a real '*'
        // would use it up as one character.
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // Mismatch after a star: let the star take one more character and try the rest of the
            // pattern again from there.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// A write may take only part of the text, so the loop goes on with what is left. An error other
// than an interrupted call drops the rest silently.
void WriteOut(const std::string &text) {
    const char *p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t k = ::write(Kit().outFd, p, left);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return;
        p += k;
        left -= static_cast<size_t>(k);
    }
}

// Reads one line byte by byte, so that nothing after it is taken from the descriptor.
bool ReadLine(std::string &line) {
    line.clear();
    char c = 0;
    for (;;) {
        const ssize_t k = ::read(Kit().inFd, &c, 1);
        if (k < 0 && errno == EINTR)
            continue;
        // At the end of input or on an error, a last line without a newline still counts as a
        // line; false means that nothing was read.
        if (k <= 0)
            return !line.empty();
        if (c == '\n')
            break;
        line.push_back(c);
    }
    // Lines ending in CR LF are accepted too.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// Leaves out the marker position and trailing blanks, so that padded items can be named without
// their padding.
std::string ItemText(const std::string &item) {
    std::string text = item.size() > 1 ? item.substr(1) : std::string();
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Prints the numbered items, reads one answer line and sets the flags of the items it names. On -1
// some flags may already be set; the caller then discards them all.
int ScriptedMenu(const std::vector<std::string> &items, std::string_view title, std::vector<bool> &selected) {
    std::string listing(title);
    listing += '\n';
    char number[32];
    for (size_t k = 0; k < items.size(); ++k) {
        std::snprintf(number, sizeof number, "%5zu ", k + 1);
        listing += number + ItemText(items[k]) + '\n';
    }
    WriteOut(listing);
    std::string answer;
    // The result can be ignored: without input the answer is empty and the initial selection
    // stands.
    ReadLine(answer);
    // Blanks, commas and tabs all separate entries, so an item with one of them inside its text
    // can be chosen only by number.
    for (char &c : answer)
        if (c == ',' || c == '\t')
            c = ' ';
    size_t pos = 0;
    while (pos < answer.size()) {
        const size_t start = answer.find_first_not_of(' ', pos);
        if (start == std::string::npos)
            break;
        size_t end = answer.find(' ', start);
        if (end == std::string::npos)
            end = answer.size();
        const std::string token = answer.substr(start, end - start);
        pos = end;
        // An index equal to the item count means that nothing was found yet.
        size_t index = items.size();
        // An entry of digits alone is taken as a number, even if an item has that very text.
        if (std::all_of(token.begin(), token.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            // Nine digits fit any unsigned long; a longer number becomes 0, which is below the
            // first item and so refused.
            const unsigned long v = token.size() <= 9 ? std::strtoul(token.c_str(), nullptr, 10) : 0;
            if (v >= 1 && v <= items.size())
                index = v - 1;
        } else {
            for (size_t k = 0; k < items.size() && index == items.size(); ++k)
                if (SameText(ItemText(items[k]), token))
                    index = k;
        }
        if (index == items.size()) {
            std::fprintf(stderr, "textscreen: the answer \"%s\" names no item of the menu \"%.*s\"\n",
                         token.c_str(), static_cast<int>(title.size()), title.data());
            return -1;
        }
        // The flag is set and not toggled, so naming an item twice, or one selected from the
        // start, leaves it selected.
        selected[index] = true;
    }
    return 0;
}

// Only the display is replaced: codes outside printable ASCII, such as 254, appear as a block,
// while the item itself receives the code unchanged.
chtype MarkerGlyph(unsigned char code) {
    if (code >= 32 && code < 127)
        return code;
    return ACS_BLOCK;
}

// Lays the items out row by row and redraws everything after each key until Enter ends the menu.
// Space or a click toggles a flag directly in selected, and there is no key that cancels. Row,
// column and first count from 1.
void ScreenMenu(const std::vector<std::string> &items, std::string_view title, int frame, int row, int column,
                int columns, int first, std::vector<bool> &selected) {
    const KitState &kit = Kit();
    const int n = static_cast<int>(items.size());
    const int cols = std::max(1, columns);
    int textWidth = 1;
    for (const std::string &item : items)
        textWidth = std::max(textWidth, static_cast<int>(ItemText(item).size()));
    const int cell = textWidth + 4; // marker, blank, text, two blanks
    const int border = frame == 0 ? 1 : 0;
    const int helpRows = kit.helpOn ? 1 : 0;
    // Rounds up: 7 items in 3 columns need (7 + 2) / 3 = 3 rows.
    const int itemRows = (n + cols - 1) / cols;

    int width = std::max(static_cast<int>(title.size()) + 2, cols * cell) + 2 * border;
    width = std::min(width, COLS);
    // Moves the menu up if needed to leave four lines for two borders, the title and one item,
    // plus the help line. With 24 lines and no help, top is at most 20.
    int top = std::clamp(row - 1, 0, std::max(0, LINES - 4 - helpRows));
    int left = std::clamp(column - 1, 0, std::max(0, COLS - width));
    // Rows that fit below top: with 24 lines, top 4, a border and no help, 24 - 4 - 2 - 1 = 17.
    // More rows than that are reached by scrolling.
    const int visibleRows =
        std::max(1, std::min(std::max(itemRows, 1), LINES - top - 2 * border - 1 - helpRows));
    const int height = visibleRows + 1 + 2 * border;

    // The inner maximum keeps the range valid for an empty list, where current becomes 0.
    int current = std::clamp(first - 1, 0, std::max(0, n - 1));
    int scroll = 0;
    for (;;) {
        const int curRow = current / cols;
        // Scrolls only as far as needed to bring the current row into view.
        if (curRow < scroll)
            scroll = curRow;
        if (curRow >= scroll + visibleRows)
            scroll = curRow - visibleRows + 1;
        erase();
        WINDOW *win = stdscr;
        if (border) {
            for (int r = 0; r < height; ++r)
                mvhline(top + r, left, ' ', width);
            mvaddch(top, left, ACS_ULCORNER);
            mvhline(top, left + 1, ACS_HLINE, width - 2);
            mvaddch(top, left + width - 1, ACS_URCORNER);
            mvvline(top + 1, left, ACS_VLINE, height - 2);
            mvvline(top + 1, left + width - 1, ACS_VLINE, height - 2);
            mvaddch(top + height - 1, left, ACS_LLCORNER);
            mvhline(top + height - 1, left + 1, ACS_HLINE, width - 2);
            mvaddch(top + height - 1, left + width - 1, ACS_LRCORNER);
        }
        mvwaddnstr(win, top + border, left + border + 1, std::string(title).c_str(), width - 2 * border - 1);
        if (n == 0)
            mvwaddnstr(win, top + border + 1, left + border + 1, "(nothing to select)",
                       width - 2 * border - 1);
        for (int r = 0; r < visibleRows; ++r)
            for (int c = 0; c < cols; ++c) {
                const int k = (scroll + r) * cols + c;
                // The last row may be only partly filled.
                if (k >= n)
                    continue;
                const int y = top + border + 1 + r, x = left + border + c * cell;
                // Columns that start beyond the right edge are left out when the terminal is too
                // narrow for all of them.
                if (x + 2 >= left + width)
                    continue;
                if (k == current)
                    attron(A_REVERSE);
                mvaddch(y, x, selected[k] ? MarkerGlyph(kit.marker) : ' ');
                addch(' ');
                // Cuts the text at the frame; the 2 stands for the marker and the blank already
                // drawn.
                addnstr(ItemText(items[k]).c_str(), std::max(0, left + width - border - x - 2));
                if (k == current)
                    attroff(A_REVERSE);
            }
        if (kit.helpOn)
            mvwaddnstr(win, LINES - 1, 0, kit.help.c_str(), COLS);
        refresh();

        const int key = getch();
        if (key == '\n' || key == '\r' || key == KEY_ENTER)
            return;
        // With no items the flags are empty, so no key below may reach selected[current].
        if (n == 0)
            continue;
        switch (key) {
        case ' ':
            selected[current] = !selected[current];
            break;
        case KEY_LEFT:
            current = std::max(0, current - 1);
            break;
        case KEY_RIGHT:
            current = std::min(n - 1, current + 1);
            break;
        case KEY_UP:
            // Up and Down keep the column and stay put where no item lies beyond: with 10 items in
            // 3 columns, Down from 8 would give 11 and is ignored.
            current = current >= cols ? current - cols : current;
            break;
        case KEY_DOWN:
            current = current + cols < n ? current + cols : current;
            break;
        case KEY_HOME:
            current = 0;
            break;
        case KEY_END:
            current = n - 1;
            break;
        case KEY_MOUSE: {
            MEVENT ev;
            if (getmouse(&ev) == OK && (ev.bstate & (BUTTON1_CLICKED | BUTTON1_PRESSED))) {
                const int r = ev.y - (top + border + 1), c = (ev.x - (left + border)) / cell;
                const int k = (scroll + r) * cols + c;
                // The left edge needs its own test, because integer division turns a click just
                // left of the items into column 0.
                if (r >= 0 && r < visibleRows && ev.x >= left + border && c < cols && k < n) {
                    current = k;
                    selected[k] = !selected[k];
                }
            }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

// Answers whether a curses screen is in use. A second call before TXS_Finish only repeats that
// answer and does not read the environment again.
bool TXS_Start() {
    KitState &kit = Kit();
    if (kit.started)
        return !kit.scripted;
    kit.started = true;
    kit.scripted = true;
    const char *mode = std::getenv("SONDREL_TEXTSCREEN");
    const bool wantScript = mode && std::strcmp(mode, "script") == 0;
    const bool wantScreen = mode && std::strcmp(mode, "screen") == 0;
    const bool terminal = ::isatty(0) == 1 && ::isatty(1) == 1;
    // "script" rules out a screen even on a terminal, and "screen" asks for one even without. TERM
    // is needed either way, as newterm takes the terminal type from it.
    if (!wantScript && (terminal || wantScreen) && std::getenv("TERM")) {
        // newterm returns null on failure, where initscr would end the program, so the kit can
        // fall back to script mode.
        kit.screen = newterm(nullptr, stdout, stdin);
        if (kit.screen) {
            set_term(kit.screen);
            cbreak();
            noecho();
            // Without keypad the arrow keys would arrive as separate escape characters and not as
            // KEY_ codes.
            keypad(stdscr, TRUE);
            curs_set(0);
            mousemask(BUTTON1_CLICKED | BUTTON1_PRESSED, nullptr);
            kit.scripted = false;
        }
    }
    return !kit.scripted;
}

void TXS_Finish() {
    KitState &kit = Kit();
    if (!kit.started)
        return;
    if (kit.screen) {
        // The terminal is restored before the screen that describes it is freed.
        endwin();
        delscreen(kit.screen);
        kit.screen = nullptr;
    }
    kit.started = false;
    kit.scripted = true;
}

bool TXS_IsScripted() {
    return Kit().scripted;
}

// Only option 2 has an effect; any setting other than "on", in either case, turns the help line
// off.
void TXS_SetDisplayOption(int option, std::string_view setting) {
    if (option == 2)
        Kit().helpOn = SameText(setting, "on");
}

void TXS_SetHelpLine(std::string_view text) {
    Kit().help = std::string(text);
}

void TXS_SetListingKind(char kind) {
    Kit().listingKind = static_cast<char>(std::tolower(static_cast<unsigned char>(kind)));
}

// Appends the matching names of the current folder, at most capacity of them, and returns how many
// were added. A folder that cannot be opened gives 0, the same as no match.
int TXS_ListNames(std::string_view pattern, std::vector<std::string> &names, int capacity) {
    if (capacity <= 0)
        return 0;
    DIR *dir = ::opendir(".");
    if (!dir)
        return 0;
    std::vector<std::string> found;
    while (const dirent *e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || !WildcardMatch(pattern, name))
            continue;
        struct stat st;
        // stat follows links, so a link counts as what it points to, and one that leads nowhere is
        // skipped.
        if (::stat(name.c_str(), &st) != 0)
            continue;
        const bool wanted = Kit().listingKind == 'd' ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
        if (wanted)
            found.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order, so sorting before the cut makes a small capacity keep the same
    // names each time.
    std::sort(found.begin(), found.end());
    const int count = std::min(capacity, static_cast<int>(found.size()));
    names.insert(names.end(), found.begin(), found.begin() + count);
    return count;
}

void TXS_SetMarker(unsigned char code) {
    Kit().marker = code;
}

// Other option numbers, and characters outside 0 to 255, are ignored and leave the old setting.
void TXS_SetOption(int number, int value) {
    if (number == 34 && value >= 0 && value <= 255)
        Kit().unselected = static_cast<unsigned char>(value);
    else if (number == 35)
        Kit().initiallySelected = value != 0;
}

// Returns the number of selected items, or -1 when a scripted answer names no item; in that case
// the items are unchanged.
int TXS_MultiChoiceMenu(std::vector<std::string> &items, std::string_view title, int frame, int row,
                        int column, int columns, int first) {
    KitState &kit = Kit();
    std::vector<bool> selected(items.size(), kit.initiallySelected);
    // A menu called without TXS_Start is scripted as well, since no curses screen exists then.
    if (kit.started && !kit.scripted) {
        ScreenMenu(items, title, frame, row, column, columns, first, selected);
    } else if (ScriptedMenu(items, title, selected) < 0) {
        return -1;
    }
    int count = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        // An empty item gets one character so that there is a place for the marker.
        if (items[k].empty())
            items[k] = " ";
        items[k][0] = static_cast<char>(selected[k] ? kit.marker : kit.unselected);
        count += selected[k] ? 1 : 0;
    }
    return count;
}

// The descriptors remain the caller's: the kit never closes them, and they stay set after
// TXS_Finish.
void TXS_SetScriptDescriptors(int inFd, int outFd) {
    Kit().inFd = inFd;
    Kit().outFd = outFd;
}
