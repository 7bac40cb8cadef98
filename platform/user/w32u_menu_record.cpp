// The menu record (w32u_menu_record.h): one line appended per event with a single write, so that a
// reader that polls the file never sees half a line of a finished event.

#include "w32u_menu_record.h"
#include "w32si_record.h"
#include "w32u_internal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace w32u::record {
namespace {

// Appends tab-separated lines about menus, message boxes and idle moments to one file, for a
// reader outside the process. StartFromEnvironment opens the descriptor that the other functions
// share, and while it is negative the recording functions return at once. They build a complete
// line, pass free text through Escape and hand the line to Write. Retrieved and MessageBoxAnswered
// set the pending flag; the next Waiting clears it and lists the windows, so a burst of input ends
// in a single idle line.
int gFile = -1;
// Something happened that the record's reader waits to see handled.
bool gPending = true;

// A null text adds nothing. Carriage returns are dropped, so a "\r\n" in a message text leaves
// just the escaped line end.
void Escape(std::string &line, const char *text) {
    for (const char *c = text; c && *c; ++c) {
        if (*c == '\\')
            line += "\\\\";
        else if (*c == '\t')
            line += "\\t";
        else if (*c == '\n')
            line += "\\n";
        else if (*c != '\r')
            line += *c;
    }
}

// The descriptor must be open, which the callers check through Recording(). The line is taken by
// value because the line end is added to it.
void Write(std::string line) {
    line += '\n';
    const ssize_t written = ::write(gFile, line.data(), line.size());
    (void)written; // a record that cannot be written only leaves its reader waiting
}

// A grayed and checked "&Save" becomes a tab and "gc:&Save", a plain "&Open" a tab and "-:&Open".
// The dash is written when the line has not grown since the tab.
void AppendItems(std::string &line, const std::vector<Item> &items) {
    for (const Item &item : items) {
        line += '\t';
        const size_t before = line.size();
        if (item.flags & (MF_GRAYED | MF_DISABLED))
            line += 'g';
        if (item.flags & MF_SEPARATOR)
            line += 's';
        if (item.popup)
            line += 'p';
        if (item.flags & MF_CHECKED)
            line += 'c';
        if (line.size() == before)
            line += '-';
        line += ':';
        Escape(line, item.text.c_str());
    }
}

} // namespace

bool Recording() {
    return gFile >= 0;
}

void StartFromEnvironment() {
    const char *variable = std::getenv("SONDREL_MENU_RECORD");
    if (!variable || !*variable)
        return;
    // Append mode puts a write at the file's current end, and close-on-exec keeps the descriptor
    // out of programs started later. If the open fails, gFile stays negative and recording stays
    // off.
    gFile = ::open(variable, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (gFile < 0)
        std::fprintf(stderr, "SONDREL_MENU_RECORD: %s cannot be written: %s\n", variable,
                     std::strerror(errno));
    // Comes last because the failure message still reads the value through the pointer from
    // getenv.
    unsetenv("SONDREL_MENU_RECORD");
}

void MenuBarLoop(const std::vector<Item> &items) {
    if (!Recording())
        return;
    std::string line = "bar";
    AppendItems(line, items);
    Write(line);
}

void PopupOpened(size_t level, const std::vector<Item> &items) {
    if (!Recording())
        return;
    std::string line = "popup\t" + std::to_string(level);
    AppendItems(line, items);
    Write(line);
}

void LoopEnded(bool chosen, UINT_PTR command) {
    if (!Recording())
        return;
    Write(chosen ? "command\t" + std::to_string(command) : std::string("closed"));
}

void MessageBoxShown(UINT type, int defaultIndex, const char *caption, const char *text) {
    if (!Recording())
        return;
    // The mask drops the icon and default-button bits: MB_YESNO | MB_ICONQUESTION is 0x24 and is
    // recorded as 4.
    std::string line =
        "message\t" + std::to_string(type & MB_TYPEMASK) + "\t" + std::to_string(defaultIndex) + "\t";
    Escape(line, caption);
    line += '\t';
    Escape(line, text);
    Write(line);
}

void MessageBoxAnswered(int answer) {
    if (!Recording())
        return;
    // Set before the next wait, so that the reader gets an idle line once the answer has been
    // dealt with.
    gPending = true;
    Write("answer\t" + std::to_string(answer));
}

// Presses alone arm the idle line; releases, pointer moves and characters leave the flag as it is.
void Retrieved(const MSG &m) {
    if (!Recording())
        return;
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        gPending = true;
        break;
    default:
        break;
    }
}

void Waiting() {
    if (!Recording() || !gPending)
        return;
    gPending = false;
    std::string line = "idle";
    // The callback is a plain function pointer and can capture nothing, so the line travels
    // through the LPARAM. The whole list is gathered before the one write.
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            char name[64] = {};
            GetClassNameA(hwnd, name, sizeof name);
            if (!IsWindowVisible(hwnd) || std::strcmp(name, kPopupMenuClass) == 0)
                return TRUE;
            // A child of the desktop is a transient window over the others: a drop-down's list.
            const bool transient = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) != 0;
            char title[512] = {};
            GetWindowTextA(hwnd, title, sizeof title);
            auto *out = reinterpret_cast<std::string *>(param);
            *out += transient ? "\tt:" : IsWindowEnabled(hwnd) ? "\te:" : "\td:";
            Escape(*out, title);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&line));
    Write(line);
}

} // namespace w32u::record

bool W32SI_Recording() {
    return w32u::record::Recording();
}

void W32SI_RecordLine(const char *kind, const std::vector<std::string> &fields) {
    if (!w32u::record::Recording())
        return;
    std::string line;
    // The kind is escaped like the fields, so a tab inside it cannot shift the columns.
    w32u::record::Escape(line, kind);
    for (const std::string &field : fields) {
        line += '\t';
        w32u::record::Escape(line, field.c_str());
    }
    w32u::record::Write(line);
}
