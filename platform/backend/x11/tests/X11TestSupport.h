#pragma once
// A private X server for tests: Xvfb started on a free display number (it picks one itself and
// reports it through -displayfd), without TCP, with a 24-bit screen, in a temporary folder, and
// stopped by its process id when the test ends, failed or not. Tests of any folder that need a
// real display use it; when Xvfb is not installed they skip and say so.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace x11test {

class XvfbServer {
public:
    // Who may connect: any program of this user, or (for tests of a display that cannot be
    // opened) only those holding an authorization cookie that the server alone knows.
    enum class Clients { Allowed, Refused };
    // Starts a server; null with the reason in whyNot when Xvfb is missing or does not start.
    static std::unique_ptr<XvfbServer> Start(std::string *whyNot, int width = 1920, int height = 1080,
                                             Clients clients = Clients::Allowed, int dpi = 96);
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    // The display name, ":N".
    const std::string &Display() const { return display_; }
    pid_t Pid() const { return pid_; }
    // Starts an X window manager (openbox, with its default settings and nothing of the user's)
    // on the server, as every desktop has one, and waits until it manages the screen; false with
    // the reason when openbox is missing or does not start. It is stopped with the server.
    bool StartWindowManager(std::string *whyNot);
    // A desktop: a server with the window manager running on it; null with the reason ("no X
    // server: ..." or "no X window manager: ...") when either is missing or does not start.
    static std::unique_ptr<XvfbServer> StartDesktop(std::string *whyNot, int width = 1920, int height = 1080,
                                                    int dpi = 96);
    // Stops the server now (also done by the destructor); later calls do nothing.
    void Stop();

private:
    XvfbServer() = default;
    pid_t pid_ = -1;
    pid_t windowManager_ = -1;
    std::string display_;
    std::string folder_;
};

// The X window manager's record of the active window (_NET_ACTIVE_WINDOW on the root window),
// followed on a connection of its own: each change is counted as the server reports it.
class ActiveWindowWatch {
public:
    explicit ActiveWindowWatch(const std::string &display);
    ~ActiveWindowWatch();
    ActiveWindowWatch(const ActiveWindowWatch &) = delete;
    ActiveWindowWatch &operator=(const ActiveWindowWatch &) = delete;
    bool Connected() const { return display_ != nullptr; }
    // The active window now (0 for none), after every change reported so far is counted.
    Window Active();
    // The title (_NET_WM_NAME, else WM_NAME) of a window, empty when it has none or is gone.
    std::string TitleOf(Window window);
    // Waits until the active window has the given title, or one that starts with the given text;
    // answers that window, the one whose title was read (0 after the time limit). A test that goes
    // on to address the window takes this answer, not a later Active(): the window manager may
    // make no window active for a moment (as a dialog goes and its owner takes the focus back).
    Window WaitForActiveTitle(const std::string &title, int timeLimitMs = 20000);
    Window WaitForActiveTitleStart(const std::string &start, int timeLimitMs = 20000);
    // The changes reported since the watch began or the last call, counted and forgotten.
    int TakeChanges();

private:
    // Counts the changes waiting on the connection, waiting up to timeoutMs for the first.
    void Collect(int timeoutMs);
    enum class TitleMatch { Whole, Start };
    // The active window once its title matches the text, 0 after the time limit.
    Window WaitForTitle(const std::string &text, TitleMatch match, int timeLimitMs);
    ::Display *display_ = nullptr;
    Atom activeAtom_ = 0;
    int changes_ = 0;
};

// Sets DISPLAY for this process while it lives and puts the previous value back afterwards.
class ScopedDisplay {
public:
    explicit ScopedDisplay(const std::string &display);
    ~ScopedDisplay();
    ScopedDisplay(const ScopedDisplay &) = delete;
    ScopedDisplay &operator=(const ScopedDisplay &) = delete;

private:
    bool had_ = false;
    std::string previous_;
};

// Changes to the environment of a program started from a test: a name with a value, or without
// one to remove the variable.
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs a command (argument vector, no shell) with the environment changed, feeding it input and
// collecting its standard output and error; answers its exit code (-1 when it could not run or
// was killed, or when it outlived the time limit).
int RunProgram(const char *const argv[], const Environment &changes, const std::string &input,
               std::string *output, std::string *errors, int timeLimitMs = 20000);
// The same with only DISPLAY set.
int RunWithDisplay(const std::string &display, const char *const argv[], const std::string &input,
                   std::string *output, int timeLimitMs = 20000);

// A program that runs beside the test, which reads its standard output line by line.
class RunningProgram {
public:
    static std::unique_ptr<RunningProgram> Start(const char *const argv[], const Environment &changes);
    ~RunningProgram();
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;
    // The next line of output, without its line end; false at the end or after the time limit.
    bool ReadLine(std::string *line, int timeLimitMs = 20000);
    // Collects the rest of the output and waits for the program to end (killing it after the time
    // limit); answers its exit code, -1 when killed.
    int Wait(std::string *rest, int timeLimitMs = 20000);
    // Whether the program ends, or has ended, within the time limit. It is not reaped, so Wait
    // still collects its output and answers its exit code.
    bool EndsWithin(int timeLimitMs) const;
    // Its standard error so far.
    std::string Errors() const;

private:
    RunningProgram() = default;
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    std::string errors_;
};

// The user at a display's keyboard and pointer, through XTest, and the X window manager's close
// button (WM_DELETE_WINDOW), all sent on the given connection; XSync it to have them delivered.
void FakeKey(Display *display, KeySym keysym, bool down);
void FakeTap(Display *display, KeySym keysym);
void FakeClick(Display *display, int x, int y, unsigned button = 1);
void SendCloseRequest(Display *display, Window window);
// Types the key that gives a keysym in the current layout, with Shift for the key's second level
// and AltGr (ISO_Level3_Shift) for its third and fourth; false when no key gives it. With a delay
// the server takes each of its key events that many milliseconds after the one before, as a
// person typing at that pace.
bool TypeKeysym(Display *display, KeySym keysym, unsigned long delayMs = 0);
// Types a text of Latin-1 characters key by key, each at that pace; false when a character has
// no key in the layout.
bool TypeText(Display *display, const std::string &text, unsigned long delayMs = 0);

// Whether a program is found on PATH.
bool HaveProgram(const char *name);

// While it lives, a BadWindow error of the display's requests is ignored (the request then fails):
// a program may destroy a window (a menu closing as a dialog opens) between the query that lists
// it and the reading of its attributes, and Xlib's default handler would end the test process.
// Other errors go to the handler set before. Not to be nested.
class VanishedWindowsIgnored {
public:
    explicit VanishedWindowsIgnored(Display *display);
    ~VanishedWindowsIgnored();
    VanishedWindowsIgnored(const VanishedWindowsIgnored &) = delete;
    VanishedWindowsIgnored &operator=(const VanishedWindowsIgnored &) = delete;

private:
    static int OnError(Display *display, XErrorEvent *error);
    Display *display_;
    XErrorHandler previous_;
};

// Whether the window, or a window inside it (a client in its window manager's frame), has the X
// input focus: keys typed before the window manager has moved the focus there go elsewhere, though
// it names the window active. A window destroyed meanwhile has not.
bool FocusIsIn(Display *display, Window window);

// The mapped top-level windows on a display's screen other than one left out, bottom first; a
// window destroyed while they are read is left out.
std::vector<XWindowAttributes> MappedWindows(Display *display, Window except = 0);

// Waits until no top-level window is mapped; false when the time limit passes first. A program
// that has ended may still show its windows for a moment, until the server has seen its
// connection close, so a test that starts another program on the same server waits for them to
// go before it takes the windows it sees for the new program's.
bool NoWindowMappedWithin(Display *display, int timeLimitMs);

// How many pixels inside the mapped windows (but the one left out) differ between the X screen
// and a picture of the whole screen (0x00RRGGBB, row by row, the server's size); the screen is
// read again until they agree or the time limit passes, since a program puts its pictures on
// the server in its own time. -1 when there is no window or the screen cannot be read. The last
// screen read is left in lastScreen when one is given.
long ScreenDifferences(Display *display, const std::vector<uint32_t> &expected, Window except = 0,
                       int timeLimitMs = 20000, std::vector<uint32_t> *lastScreen = nullptr);

// The caption colours of the desktop palette (0x00RRGGBB): a focused window's caption is a dark
// band with light text, an unfocused one a grey band with darker grey text.
struct CaptionColours {
    uint32_t active, activeText, inactive, inactiveText;
};
inline constexpr CaptionColours kCaptionColours = {0x000080, 0xFFFFFF, 0xC0C0C0, 0x808080};

// The top rows of a window as it is drawn (0x00RRGGBB, row by row); empty when the window is gone.
struct WindowPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
WindowPicture TopRowsOf(Display *display, Window window, int rows);

// A rectangle of a picture, right and bottom exclusive.
struct PictureRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    long Area() const { return Empty() ? 0 : long(right - left) * long(bottom - top); }
};
// The smallest rectangle that holds every pixel of the colour (empty when there is none).
PictureRect BoundsOf(const WindowPicture &picture, uint32_t colour);
// How many pixels of the colour lie inside the rectangle.
long CountInside(const WindowPicture &picture, const PictureRect &rect, uint32_t colour);

// The top rows of a window that hold the caption a dialog draws itself.
inline constexpr int kCaptionRows = 24;
// A caption band is at least this many rows high.
inline constexpr int kCaptionRowsAtLeast = 8;
// What keeps the picture from showing an active caption (empty when it shows one): a band of the
// active caption colour across at least half the window's width, and light text, none of the
// inactive text colour, in its left half where the title is. The band found is left in band.
std::string ActiveCaptionFault(const WindowPicture &picture, PictureRect *band);
// What keeps the picture from showing an inactive caption where the band lies (empty when it
// shows one): the band grey, with grey text, and no pixel of the active caption colour.
std::string InactiveCaptionFault(const WindowPicture &picture, const PictureRect &band);
// Read the window's caption rows until they show an active (inactive) caption or the time limit
// passes, as a program draws in its own time; answer the last fault, empty once they showed one.
std::string WaitForActiveCaption(Display *display, Window window, PictureRect *band, int timeLimitMs = 20000);
std::string WaitForInactiveCaption(Display *display, Window window, const PictureRect &band,
                                   int timeLimitMs = 20000);

// The clipboard's text as another program reads it (xclip, UTF-8), read again until it is the
// expected text or the time limit passes.
std::string WaitForClipboardText(const std::string &display, const std::string &expected,
                                 int timeLimitMs = 20000);

// Asks the window manager to activate the window, as a task bar does on a click: the request
// carries the server's time of now, as a click's would.
void RequestActivation(Display *display, Window window);
// The title of the window ActivateAnotherProgram shows.
inline constexpr const char *kAnotherProgramTitle = "Another Program";
// Maps a plain window, as another program would, and has the window manager activate it; answers
// the window once it is the active one (the caller destroys it), 0 when it did not become active.
Window ActivateAnotherProgram(Display *display, ActiveWindowWatch &watch, int timeLimitMs = 20000);

} // namespace x11test
