// The walk-through runner: the idle driver that carries out a script's steps. Each time the
// program's message loop would wait, the runner carries out steps until one gives the program
// input (which it then handles before the next step) or must wait for the display clock. Under
// the headless display a step that gives nothing posts a null message, since a loop with nothing
// to do would otherwise end; time passes there by the virtual clock.

#include "w32si_walkthrough.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <strings.h>
#include <thread>

#include "w32_error.h"
#include "w32_kernel.h"
#include "w32_user_api.h"
#include "w32si_codepage.h"
#include "w32u_backend.h"
#include "w32u_internal.h"
#include "w32u_walkthrough.h"
#include "x11_capture.h"

namespace w32u::walk {
namespace {

// How long a step that waits for the program looks again, on the virtual clock.
constexpr DWORD kPollMs = 10;

enum class Outcome {
    Done,    // carried out; the next step follows at once
    Yield,   // carried out; the program runs before the next step
    Again,   // this step goes on after the program has run
    Pending, // waiting for the program or the clock
};

class Runner {
public:
    static Runner &The() {
        static auto *runner = new Runner; // never destroyed: the exit handler reads it
        return *runner;
    }

    bool Start(const char *path, std::string *error);
    bool Running() const { return running_; }
    // Ends the run, naming the step carried out last (the program is busy with what it brought).
    [[noreturn]] void Fail(const std::string &reason) { FailAt(current_, reason); }
    [[noreturn]] void FailAt(size_t step, const std::string &reason);
    void SetHooks(const W32SI_WalkthroughDialogHooks *hooks);
    const W32SI_WalkthroughDialogHooks *Hooks() const { return hooks_; }
    // The program ends: a script not yet done fails the run.
    void AtExit();

private:
    static void OnIdle(void *self) { static_cast<Runner *>(self)->Idle(); }
    void Idle();
    Outcome Carry(const Step &step);
    Outcome CarryPointer(const Step &step);
    Outcome CarryShot(const Step &step);
    // Writes the screen, or the window given, as a PNG file; false with the reason.
    bool WritePicture(HWND window, const std::string &path, std::string *why);
    // Before a pointer step that a shot follows with no other input and no wait between: the
    // picture that shot would take now, so that the shot can tell whether the step changed
    // anything. (After a wait the script looks for what time brings, not what the step did.)
    void TakeThePictureBefore(size_t inputStep);
    Outcome CarryClose(const Step &step);
    void AfterTheLastStep();
    static HWND TopmostShownWindow();
    // Lets the virtual clock run on a little, up to the next timer at most, and leaves what falls
    // due to the program's loop; under X11 the loop's own wait does.
    void LetTimePass(DWORD ms);
    // Keeps a headless loop going when the runner has given it nothing.
    void Nudge();
    HWND WindowNamed(const std::string &title);
    // The reason for a window that is not there, with the titles of those that are.
    std::string NoWindow(const std::string &title, const char *how);
    POINT OnScreen(HWND window, int x, int y);
    bool Headless() const { return TheBackend().HasVirtualClock(); }

    Script script_;
    std::string shotFolder_;
    bool running_ = false;
    size_t next_ = 0;        // the step to carry out next
    size_t current_ = 0;     // the step carried out last, or being carried out
    int phase_ = 0;          // of a step that goes on over several rounds
    bool stepBegun_ = false; // stepStart_ holds the time the current step began
    ULONGLONG stepStart_ = 0;
    ULONGLONG waitUntil_ = 0; // on the virtual clock, when the wait step under way ends
    bool ending_ = false;     // the steps are done; the program is asked to end
    HWND closing_ = nullptr;  // the window last asked to close
    const W32SI_WalkthroughDialogHooks *hooks_ = nullptr;
    std::thread::id thread_; // the thread that runs the steps
    // The picture taken before the pointer step last carried out when a shot follows it, and that
    // step; the shot fails the run when it is the same picture: the step missed (a click beside
    // its button), so the shot would not show it.
    std::string pictureBefore_;
    size_t pictureBeforeStep_ = SIZE_MAX;
};

// Whether a step is a click, a drag or a turn of the wheel: a step on a place of a window, meant to
// change what the program shows there.
bool IsPointerStep(StepKind kind) {
    switch (kind) {
    case StepKind::Click:
    case StepKind::DoubleClick:
    case StepKind::Drag:
    case StepKind::Wheel:
        return true;
    default:
        return false;
    }
}

// Whether a step is the user's input.
bool IsInput(StepKind kind) {
    switch (kind) {
    case StepKind::Key:
    case StepKind::Type:
    case StepKind::Click:
    case StepKind::DoubleClick:
    case StepKind::Drag:
    case StepKind::Wheel:
    case StepKind::Close:
        return true;
    default:
        return false;
    }
}

std::string FileBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void ExitHandler() {
    Runner::The().AtExit();
}

bool Runner::Start(const char *path, std::string *error) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in)
        text << in.rdbuf();
    if (!in || in.bad()) {
        *error = std::string("cannot read the walk-through script \"") + path + "\"";
        return false;
    }
    if (!ParseScript(path, text.str(), &script_, error))
        return false;
    const char *shots = std::getenv("SONDREL_WALKTHROUGH_SHOTS");
    shotFolder_ = shots && *shots ? std::string(shots) : std::filesystem::path(path).parent_path().string();
    if (shotFolder_.empty())
        shotFolder_ = ".";
    running_ = true;
    thread_ = std::this_thread::get_id();
    // Answers to message boxes that open the script are queued at once: a program may show a box
    // before its message loop first waits (an error about a file its command line names).
    while (next_ < script_.steps.size() && script_.steps[next_].kind == StepKind::AnswerMessage)
        W32SI_PushMessageBoxAnswer(script_.steps[next_++].messageAnswer);
    std::atexit(&ExitHandler);
    W32SI_SetIdleDriver(&Runner::OnIdle, this);
    if (hooks_ && hooks_->start)
        hooks_->start();
    return true;
}

void Runner::FailAt(size_t step, const std::string &reason) {
    if (!ending_ && step < script_.steps.size()) {
        const Step &s = script_.steps[step];
        std::fprintf(stderr, "walkthrough: %s:%d: %s: %s\n", script_.path.c_str(), s.line, s.text.c_str(),
                     reason.c_str());
    } else {
        std::fprintf(stderr, "walkthrough: %s: after the last step: %s\n", script_.path.c_str(),
                     reason.c_str());
    }
    std::fflush(nullptr);
    // At once, without running the program's exit code from inside its message loop.
    _exit(W32SI_WALKTHROUGH_FAILED);
}

void Runner::SetHooks(const W32SI_WalkthroughDialogHooks *hooks) {
    hooks_ = hooks;
    if (running_ && hooks_ && hooks_->start)
        hooks_->start();
}

void Runner::AtExit() {
    if (running_ && next_ < script_.steps.size())
        FailAt(next_, "the program ended before this step");
}

void Runner::Idle() {
    // The script plays the user of the program's windows, which the thread that started it runs;
    // other threads' message loops go on undisturbed.
    if (std::this_thread::get_id() != thread_)
        return;
    if (ending_) {
        AfterTheLastStep();
        return;
    }
    while (next_ < script_.steps.size()) {
        const Step &step = script_.steps[next_];
        current_ = next_;
        if (!stepBegun_) {
            stepBegun_ = true;
            stepStart_ = W32SI_GetTickCount64();
            phase_ = 0;
            if (IsPointerStep(step.kind))
                TakeThePictureBefore(next_);
        }
        const Outcome outcome = Carry(step);
        if (outcome == Outcome::Done || outcome == Outcome::Yield) {
            ++next_;
            stepBegun_ = false;
        }
        if (outcome == Outcome::Done)
            continue;
        if (outcome == Outcome::Again)
            ++phase_;
        if (outcome == Outcome::Pending)
            LetTimePass(kPollMs);
        Nudge();
        return;
    }
    AfterTheLastStep();
}

Outcome Runner::Carry(const Step &step) {
    switch (step.kind) {
    case StepKind::Key:
        for (size_t i = 0; i + 1 < step.keys.size(); ++i)
            W32SI_PressKey(step.keys[i], TRUE);
        W32SI_TypeKey(step.keys.back());
        for (size_t i = step.keys.size() - 1; i-- > 0;)
            W32SI_PressKey(step.keys[i], FALSE);
        return Outcome::Yield;
    case StepKind::Type:
        if (!W32SI_TypeText(step.argument.c_str()))
            Fail("the text has a control character that no key types");
        return Outcome::Yield;
    case StepKind::Click:
    case StepKind::DoubleClick:
    case StepKind::Drag:
    case StepKind::Wheel:
        return CarryPointer(step);
    case StepKind::Wait:
        if (Headless()) {
            // The clock moves from timer to timer, and the program's own loop handles each one
            // that falls due: a tick that opens a box waits there for the script's next steps.
            if (phase_ == 0)
                waitUntil_ = TheBackend().Now() + ULONGLONG(step.numbers[0]);
            if (TheBackend().Now() >= waitUntil_)
                return Outcome::Yield;
            MoveVirtualClockTowards(waitUntil_);
            return Outcome::Again;
        }
        return W32SI_GetTickCount64() - stepStart_ >= ULONGLONG(step.numbers[0]) ? Outcome::Yield
                                                                                 : Outcome::Pending;
    case StepKind::Idle:
        // The runner is called only when the program has nothing queued; one more round lets
        // what that round brings be handled too.
        return phase_ == 0 ? Outcome::Again : Outcome::Yield;
    case StepKind::ExpectWindow:
        if (WindowNamed(step.title))
            return Outcome::Done;
        if (W32SI_GetTickCount64() - stepStart_ >= W32SI_WALKTHROUGH_TIME_LIMIT_MS)
            Fail(NoWindow(step.title, ("was shown within " +
                                       std::to_string(W32SI_WALKTHROUGH_TIME_LIMIT_MS / 1000) + " s")
                                          .c_str()));
        return Outcome::Pending;
    case StepKind::AnswerMessage:
        W32SI_PushMessageBoxAnswer(step.messageAnswer);
        return Outcome::Done;
    case StepKind::AnswerDialog:
        if (!hooks_ || !hooks_->queue)
            Fail("this program has no common dialogs to answer");
        hooks_->queue(step.dialog);
        return Outcome::Done;
    case StepKind::Shot:
        return CarryShot(step);
    case StepKind::Close:
        return CarryClose(step);
    }
    return Outcome::Done;
}

Outcome Runner::CarryPointer(const Step &step) {
    HWND window = WindowNamed(step.title);
    if (!window)
        Fail(NoWindow(step.title, "is shown"));
    const std::vector<int> &n = step.numbers;
    const POINT at = OnScreen(window, n[0], n[1]);
    switch (step.kind) {
    case StepKind::Click:
        W32SI_Click(at.x, at.y, step.button);
        return Outcome::Yield;
    case StepKind::DoubleClick:
        W32SI_Click(at.x, at.y, VK_LBUTTON);
        W32SI_Click(at.x, at.y, VK_LBUTTON);
        return Outcome::Yield;
    case StepKind::Wheel:
        W32SI_MovePointer(at.x, at.y);
        W32SI_TurnWheel(n[2] * WHEEL_DELTA);
        return Outcome::Yield;
    default:
        break;
    }
    // A drag goes over several rounds, so that the program sees the press, the moves and the
    // release one after another, as a user's hand makes them. Keys held during the drag go down
    // before the press and come up only once the program has handled the release, which may
    // open a window of its own.
    const POINT to = OnScreen(window, n[2], n[3]);
    switch (phase_) {
    case 0:
        for (UINT vk : step.keys)
            W32SI_PressKey(vk, TRUE);
        W32SI_MovePointer(at.x, at.y);
        W32SI_PressButton(VK_LBUTTON, TRUE);
        return Outcome::Again;
    case 1:
        W32SI_MovePointer((at.x + to.x) / 2, (at.y + to.y) / 2);
        return Outcome::Again;
    case 2:
        W32SI_MovePointer(to.x, to.y);
        return Outcome::Again;
    case 3:
        W32SI_PressButton(VK_LBUTTON, FALSE);
        return step.keys.empty() ? Outcome::Yield : Outcome::Again;
    default:
        for (size_t i = step.keys.size(); i-- > 0;)
            W32SI_PressKey(step.keys[i], FALSE);
        return Outcome::Yield;
    }
}

Outcome Runner::CarryShot(const Step &step) {
    HWND window = nullptr;
    if (!step.title.empty() && !(window = WindowNamed(step.title)))
        Fail(NoWindow(step.title, "is shown"));
    std::error_code ec;
    std::filesystem::create_directories(shotFolder_, ec);
    const std::string path = (std::filesystem::path(shotFolder_) / step.argument).string();
    std::string why;
    if (!WritePicture(window, path, &why))
        Fail(why);
    // The pictures are written by the same encoder, so the same pixels give the same bytes.
    if (pictureBeforeStep_ < script_.steps.size() && FileBytes(path) == pictureBefore_) {
        const Step &input = script_.steps[pictureBeforeStep_];
        Fail("the picture is the one before the step of line " + std::to_string(input.line) + " (" +
             input.text + "): that step changed nothing on the screen");
    }
    pictureBeforeStep_ = SIZE_MAX;
    pictureBefore_.clear();
    return Outcome::Done;
}

bool Runner::WritePicture(HWND window, const std::string &path, std::string *why) {
    if (!Headless() && &x11::CaptureScreen != nullptr) {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        if (!x11::CaptureScreen(TheBackend(), window, &pixels, &width, &height, why))
            return false;
        if (!WritePngFile(path.c_str(), pixels.data(), width, height, width)) {
            *why = "cannot write \"" + path + "\"";
            return false;
        }
        return true;
    }
    RECT part{};
    if (window)
        GetWindowRect(window, &part);
    if (!W32SI_SaveScreenPng(path.c_str(), window ? &part : nullptr)) {
        *why = GetLastError() == ERROR_INVALID_PARAMETER ? "the window lies wholly off the screen"
                                                         : "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

void Runner::TakeThePictureBefore(size_t inputStep) {
    pictureBeforeStep_ = SIZE_MAX;
    pictureBefore_.clear();
    size_t shot = inputStep + 1;
    while (shot < script_.steps.size() && script_.steps[shot].kind != StepKind::Shot) {
        if (IsInput(script_.steps[shot].kind) || script_.steps[shot].kind == StepKind::Wait)
            return;
        ++shot;
    }
    if (shot == script_.steps.size())
        return;
    // A window that the step is to open is not there yet: that shot shows a change anyway.
    const Step &step = script_.steps[shot];
    HWND window = nullptr;
    if (!step.title.empty() && !(window = WindowNamed(step.title)))
        return;
    std::error_code ec;
    std::filesystem::create_directories(shotFolder_, ec);
    const std::string path = (std::filesystem::path(shotFolder_) / (".before-" + step.argument)).string();
    std::string why;
    if (WritePicture(window, path, &why)) {
        pictureBefore_ = FileBytes(path);
        pictureBeforeStep_ = inputStep;
    }
    std::filesystem::remove(path, ec);
}

Outcome Runner::CarryClose(const Step &step) {
    HWND window = step.title.empty() ? GetActiveWindow() : WindowNamed(step.title);
    if (!window)
        Fail(step.title.empty() ? std::string("no window is active") : NoWindow(step.title, "is shown"));
    PostMessageA(window, WM_CLOSE, 0, 0);
    return Outcome::Yield;
}

void Runner::AfterTheLastStep() {
    // A user done with the program closes its windows one by one, the topmost first (a dialog
    // before the window it belongs to); the program then ends as it does.
    if (!ending_) {
        ending_ = true;
        stepStart_ = W32SI_GetTickCount64();
    }
    if (!closing_ || !IsWindow(closing_) || !IsWindowVisible(closing_)) {
        closing_ = TopmostShownWindow();
        if (closing_)
            PostMessageA(closing_, WM_CLOSE, 0, 0);
    }
    if (W32SI_GetTickCount64() - stepStart_ >= W32SI_WALKTHROUGH_TIME_LIMIT_MS)
        Fail("the program did not end within " + std::to_string(W32SI_WALKTHROUGH_TIME_LIMIT_MS / 1000) +
             " s of the script's end, when its windows were closed");
    LetTimePass(kPollMs);
    Nudge();
}

HWND Runner::TopmostShownWindow() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            if (!IsWindowVisible(hwnd))
                return TRUE;
            *reinterpret_cast<HWND *>(param) = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void Runner::LetTimePass(DWORD ms) {
    if (Headless())
        MoveVirtualClockTowards(TheBackend().Now() + ms);
}

void Runner::Nudge() {
    if (Headless())
        PostMessageA(nullptr, WM_NULL, 0, 0);
}

HWND Runner::WindowNamed(const std::string &title) {
    struct Search {
        const std::string *title;
        HWND found = nullptr;
    } search{&title};
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto *s = reinterpret_cast<Search *>(param);
            if (!IsWindowVisible(hwnd))
                return TRUE;
            char text[512];
            GetWindowTextA(hwnd, text, sizeof text);
            const std::string &want = *s->title;
            const bool prefix = !want.empty() && want.back() == '*';
            const bool match =
                prefix ? std::string(text).compare(0, want.size() - 1, want, 0, want.size() - 1) == 0
                       : want == text;
            if (match) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string Runner::NoWindow(const std::string &title, const char *how) {
    std::string shown;
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            if (IsWindowVisible(hwnd)) {
                char text[512];
                GetWindowTextA(hwnd, text, sizeof text);
                auto *list = reinterpret_cast<std::string *>(param);
                *list += (list->empty() ? "\"" : ", \"") + std::string(text) + "\"";
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    // The titles are the programs' text; the message is the system's.
    return W32SI_CodePageToUtf8("no window \"" + title + "\" " + how +
                                " (shown: " + (shown.empty() ? "none" : shown) + ")");
}

POINT Runner::OnScreen(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

} // namespace

void StartWalkthroughFromEnvironment() {
    const char *variable = std::getenv("SONDREL_WALKTHROUGH");
    if (!variable || !*variable)
        return;
    // The script is this program's: the programs it starts (a model run from the editor) must
    // not take it as theirs.
    const std::string path = variable;
    unsetenv("SONDREL_WALKTHROUGH");
    std::string error;
    const bool started = Runner::The().Start(path.c_str(), &error);
    unsetenv("SONDREL_WALKTHROUGH_SHOTS");
    if (!started) {
        std::fprintf(stderr, "walkthrough: %s\n", error.c_str());
        std::fflush(nullptr);
        _exit(W32SI_WALKTHROUGH_FAILED);
    }
}

} // namespace w32u::walk

bool W32SI_IsWalkthroughRunning() {
    return w32u::walk::Runner::The().Running();
}

void W32SI_FailWalkthrough(const char *reason) {
    if (W32SI_IsWalkthroughRunning())
        w32u::walk::Runner::The().Fail(reason ? reason : "the step failed");
}

void W32SI_SetWalkthroughDialogHooks(const W32SI_WalkthroughDialogHooks *hooks) {
    w32u::walk::Runner::The().SetHooks(hooks);
}
