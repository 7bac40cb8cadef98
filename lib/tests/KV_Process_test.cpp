/*
 * Exercises starting, waiting for, cancelling and terminating child processes, and the related
 * lookups by window title and opening of documents. The startup tests compare a filled
 * STARTUPINFOA with the parameters it came from. The process tests run short shell commands or a
 * long sleep, then read the result back through exit codes or through a file that the child
 * writes. The window and document tests use fixtures, because registered window classes and the
 * PATH variable are shared by the whole process and must be put back after each test.
 */
#include "KV_Process.h"

#include "KVLOW_WIN_Core.h"
#include "KVTestSupport.h"
#include "KV_Exception.h"
#include "KV_StringStream.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <w32_process.h>
#include <w32_user_api.h>

namespace {

using P = KV_ProcessStartupParameters;

// The first line of a file named in the programs' form, as TemporaryFolder::ProgramPath gives it.
std::string ReadFile(const std::string &path) {
    // A missing or still empty file gives an empty string, not an error, and the process-tree test
    // polls on that. getline also drops the newline, so a path or number comes back ready to
    // compare or convert.
    std::ifstream in(sondrel_test::SystemPath(path));
    std::string text;
    std::getline(in, text);
    return text;
}

// A child that runs until it is ended.
const char *const LongRunningChild = "/bin/sleep 30";

} // namespace

TEST(KV_Process, StartupInfoFromTheParameters) {
    STARTUPINFOA info;
    // Starts at a value that is not expected back, so the check for 0 below proves that the call
    // writes the flags even when no priority was chosen.
    DWORD flags = 99;
    KV_Process_MakeStartupInfo(P::GetDefault(), info, flags);
    EXPECT_EQ(info.cb, sizeof(STARTUPINFOA));
    EXPECT_EQ(info.dwFlags, STARTF_USESHOWWINDOW);
    EXPECT_EQ(info.wShowWindow, SW_SHOWNORMAL);
    EXPECT_EQ(info.lpTitle, nullptr);
    EXPECT_EQ(info.dwFillAttribute, 0u);
    EXPECT_EQ(flags, 0u);

    // Each optional setting must raise its own STARTF bit, since Windows ignores position, size,
    // character counts and fill attribute when their bit is missing. The same info and flags are
    // reused, so the values from the first call must be overwritten.
    P params;
    params.SetWindowTitle("Model run");
    params.SetInitialLocation(KV_Point<int32_t>(10, 20));
    params.SetInitialSize(KV_Point<int32_t>(300, 200));
    params.SetInitialCharSize(KV_Point<int32_t>(80, 25));
    params.SetColors(P::Color_Blue, P::Color_Default);
    params.SetInitialWindowState(P::WindowState_MinimizedAndInactive);
    params.SetInitialPriority(P::Priority_BelowNormal);
    KV_Process_MakeStartupInfo(params, info, flags);
    EXPECT_STREQ(info.lpTitle, "Model run");
    EXPECT_EQ(info.dwFlags, STARTF_USESHOWWINDOW | STARTF_USEPOSITION | STARTF_USESIZE |
                                STARTF_USECOUNTCHARS | STARTF_USEFILLATTRIBUTE);
    EXPECT_EQ(info.dwX, 10u);
    EXPECT_EQ(info.dwY, 20u);
    EXPECT_EQ(info.dwXSize, 300u);
    EXPECT_EQ(info.dwYCountChars, 25u);
    // A background colour with text colour 0 sets only background bits.
    EXPECT_EQ(info.dwFillAttribute, BACKGROUND_BLUE);
    EXPECT_EQ(info.wShowWindow, SW_SHOWMINNOACTIVE);
    // Priority travels in the creation flags, not in STARTUPINFOA, which has no field for it.
    EXPECT_EQ(flags, BELOW_NORMAL_PRIORITY_CLASS);
}

TEST(KV_Process, ColoursAndShowCommands) {
    struct Case {
        P::ColorType background, text;
        DWORD attribute;
    };
    // The background takes the high four bits and the text the low four. Light grey is 7 and
    // bright green is 0xA, which gives 0x7A. A default colour on either side contributes 0, as in
    // 0x0F and 0x20.
    const Case colours[] = {
        {P::Color_Default, P::Color_BrightWhite, 0x0F},   {P::Color_Grey, P::Color_Red, 0x84},
        {P::Color_LightGrey, P::Color_BrightGreen, 0x7A}, {P::Color_BrightRed, P::Color_BrightBlue, 0xC9},
        {P::Color_Green, P::Color_Default, 0x20},
    };
    for (const Case &c : colours) {
        P params;
        params.SetColors(c.background, c.text);
        STARTUPINFOA info;
        DWORD flags;
        KV_Process_MakeStartupInfo(params, info, flags);
        EXPECT_EQ(info.dwFillAttribute, c.attribute) << c.background << "/" << c.text;
        // The flag is needed even when just one of the two colours was chosen; without it the
        // attribute would have no effect.
        EXPECT_TRUE(info.dwFlags & STARTF_USEFILLATTRIBUTE);
    }
    const std::pair<P::WindowStateType, int> states[] = {
        {P::WindowState_Normal, SW_SHOWNORMAL},
        {P::WindowState_Maximized, SW_SHOWMAXIMIZED},
        {P::WindowState_Minimized, SW_SHOWMINIMIZED},
        {P::WindowState_MinimizedAndInactive, SW_SHOWMINNOACTIVE},
        {P::WindowState_Hidden, SW_HIDE},
    };
    for (const auto &[state, show] : states) {
        P params;
        params.SetInitialWindowState(state);
        STARTUPINFOA info;
        DWORD flags;
        KV_Process_MakeStartupInfo(params, info, flags);
        EXPECT_EQ(info.wShowWindow, show);
    }
    EXPECT_EQ(Str(P::WindowStateTypeToName(P::WindowState_MinimizedAndInactive)), "Minimized and Inactive");
    EXPECT_EQ(Str(P::PriorityTypeToName(P::Priority_BelowNormal)), "Below Normal");
    // Turns a failed internal check into a KV_Exception, which EXPECT_THROW can catch, until the
    // end of the test.
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(P::WindowStateTypeToName(static_cast<P::WindowStateType>(5)), KV_Exception);
    P bad;
    // Setting a colour out of range is accepted here without complaint; the value is rejected when
    // the startup info is built from it.
    bad.SetColors(static_cast<P::ColorType>(10), P::Color_Default);
    STARTUPINFOA info;
    DWORD flags;
    EXPECT_THROW(KV_Process_MakeStartupInfo(bad, info, flags), KV_Exception);
}

TEST(KV_Process, ChildRunsToItsExitCode) {
    EXPECT_EQ(KV_ExecuteProcess("/bin/sh -c \"exit 3\""), 3);
    EXPECT_EQ(KV_ExecuteProcess("/bin/true"), 0);
    int calls = 0;
    EXPECT_EQ(KV_ExecuteProcessWithCallback("/bin/sh -c \"exit 7\"", [&calls] { ++calls; }), 7);
    // The number of rounds depends on how quickly the child ends, so only a lower bound can be
    // checked.
    EXPECT_GE(calls, 1);
}

TEST(KV_Process, CallbackRunsOnceForAChildThatHasEnded) {
    const KV_Process child = KV_CreateProcess("/bin/sh -c \"exit 5\"");
    // An empty callback makes this a plain wait. It also guarantees that the child is over before
    // the counted wait below, which makes an exact count possible.
    EXPECT_EQ(child.WaitForExit(KV_ProcessWaitCallbackType(), 0.05), 5);
    int calls = 0;
    // An interval of 0 or less polls every millisecond; the child has ended, so one round is all.
    EXPECT_EQ(child.WaitForExit([&calls] { ++calls; }, -1), 5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(child.IsProcessActive());
    EXPECT_EQ(child.GetExitCode(), 5);
}

TEST(KV_Process, AWaitWithACallbackEndsWhenTheChildEndsNotWhenItsIntervalDoes) {
    // A child of a fraction of a second, polled every 30 s: the wait ends with the child, so a model
    // run costs the child's own time and not a whole polling interval.
    const KV_Process child = KV_CreateProcess("/bin/sh -c \"sleep 0.2; exit 4\"");
    int calls = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(child.WaitForExit([&calls] { ++calls; }, 30.0), 4);
    // Ten seconds lies far above the child's 0.2 s, to allow for a slow machine, and far below the
    // 30 s interval, so a wait that slept through its interval would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_GE(calls, 1);
}

TEST(KV_Process, CancelledWaitEndsTheChildAndThrowsOn) {
    const KV_Process child = KV_CreateProcess(LongRunningChild);
    // The child must be running at this point, or the checks after the cancellation would not show
    // that the wait ended it.
    ASSERT_TRUE(child.IsProcessActive());
    // Cancelling does two things: the child is terminated, which leaves exit code 1, and the same
    // exception then reaches the caller.
    EXPECT_THROW(child.WaitForExit([] { throw KV_CancelCurrentOperationException(); }, 0.05),
                 KV_CancelCurrentOperationException);
    EXPECT_FALSE(child.IsProcessActive());
    EXPECT_EQ(child.GetExitCode(), 1);

    // Any other exception passes through and the child keeps running.
    const KV_Process other = KV_CreateProcess(LongRunningChild);
    EXPECT_THROW(other.WaitForExit([] { throw KV_Exception("X", "callback failed"); }, 0.05), KV_Exception);
    EXPECT_TRUE(other.IsProcessActive());
    // Ends the sleeper that the failed callback left running, so that it does not outlive the
    // test.
    EXPECT_EQ(other.Terminate(0), 1);
}

TEST(KV_Process, TerminateEndsAStillRunningChildWithExitCodeOne) {
    // A fraction, a whole number and a negative wait must all lead to the same end: the child is
    // gone when Terminate returns, with exit code 1.
    for (const double milliseconds : {0.5, 10.0, -3.0}) {
        const KV_Process child = KV_CreateProcess(LongRunningChild);
        EXPECT_EQ(child.Terminate(milliseconds), 1) << milliseconds;
        EXPECT_FALSE(child.IsProcessActive());
    }
    // A child that has ended keeps its own exit code.
    const KV_Process ended = KV_CreateProcess("/bin/sh -c \"exit 4\"");
    ended.WaitForExit(KV_ProcessWaitCallbackType(), 0.05);
    EXPECT_EQ(ended.Terminate(0), 4);
}

// A cancelled wait ends what the child started as well: a model run through a shell leaves no
// program of its own running.
TEST(KV_Process, ACancelledWaitEndsTheChildsOwnChildren) {
    TemporaryFolder folder;
    const std::string pidFile = folder.ProgramPath("grandchild.pid");
    // Once the command line is split, the shell receives the script and, as $0, the path of the
    // pid file. The sleep runs in the background, $! is its process id, and the final wait keeps
    // the shell alive as its parent until the cancellation.
    const KV_Process child = KV_CreateProcess(
        ("/bin/sh -c \"/bin/sleep 30 & echo $! > \\\"$0\\\"; wait\" \"" + pidFile + "\"").c_str());
    // Cancelled as a run is, once the grandchild has started.
    EXPECT_THROW(child.WaitForExit(
                     [&] {
                         // Cancelling before the id is written would leave nothing to check, so
                         // each round looks at the file and throws only once it has content.
                         if (!ReadFile(pidFile).empty())
                             throw KV_CancelCurrentOperationException();
                     },
                     0.01),
                 KV_CancelCurrentOperationException);
    EXPECT_EQ(child.GetExitCode(), 1);
    // stol throws on an empty string, but the callback above cancels only after the file has been
    // filled.
    const pid_t grandchild = static_cast<pid_t>(std::stol(ReadFile(pidFile)));
    // The grandchild is not a child of this process, so waitpid cannot watch it. A pidfd can, as
    // it becomes readable when the process ends.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, grandchild, 0));
    if (pidfd < 0) {
        // Gone and reaped already.
        EXPECT_EQ(errno, ESRCH);
        return;
    }
    pollfd ended{pidfd, POLLIN, 0};
    // The end may come slightly after the cancelled wait returns, so up to 5 s are allowed. poll
    // gives 1 once the process has ended and 0 if the time runs out.
    EXPECT_EQ(poll(&ended, 1, 5000), 1) << "the grandchild outlived the cancelled child";
    close(pidfd);
}

TEST(KV_Process, HandlesShareTheBody) {
    const KV_Process a;
    EXPECT_TRUE(a.IsNull());
    EXPECT_EQ(a.GetExitCode(), 0);
    KV_Process child = KV_CreateProcess("/bin/true");
    KV_Process copy = child;
    EXPECT_EQ(copy, child);
    EXPECT_NE(copy, a);
    // Self-assignment must not release the shared body before taking it again.
    copy = copy;
    EXPECT_FALSE(copy.IsNull());
    copy.WaitForExit(KV_ProcessWaitCallbackType(), 0.05);
    // The exit code read through one handle is seen by the other.
    EXPECT_EQ(child.GetExitCode(), 0);
    // Assigning a null handle gives up only this handle's share; the child's handle stays valid.
    copy = a;
    EXPECT_TRUE(copy.IsNull());
    EXPECT_FALSE(child.IsNull());
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    // On a null handle GetExitCode simply gives 0, as above, while asking for activity or
    // terminating needs a real process and fails the internal check.
    EXPECT_THROW(a.IsProcessActive(), KV_Exception);
    EXPECT_THROW(a.Terminate(0), KV_Exception);
}

TEST(KV_Process, InitialDirectory) {
    TemporaryFolder folder;
    const std::string out = folder.ProgramPath("pwd.txt");
    // The output file reaches the shell as an argument of its own ($0), never inside its text: the
    // temporary folder's path may hold a blank, a quote or a dollar sign.
    const std::string command = "/bin/sh -c \"pwd > \\\"$0\\\"\" \"" + out + "\"";
    EXPECT_EQ(KV_ExecuteProcess(command.c_str(), folder.ProgramPath("").c_str()), 0);
    // The shell reports the real directory, so symbolic links in the temporary path have to be
    // resolved before comparing.
    EXPECT_EQ(std::filesystem::path(ReadFile(out)), std::filesystem::canonical(folder.Path("")));
    // With no directory given, the child inherits the one this test runs in. The redirection
    // truncates the file, so the earlier result cannot be read again.
    EXPECT_EQ(KV_ExecuteProcess(command.c_str()), 0);
    EXPECT_EQ(std::filesystem::path(ReadFile(out)), std::filesystem::current_path());
}

TEST(KV_Process, AFailedStartNamesTheCommandLineAndDirectory) {
    // The failure text has its heading before the first '|' and the details after it.
    const std::string current = DescribeFailure([] { KV_CreateProcess("/no/such/program -x"); });
    EXPECT_NE(current.find("Function CreateProcess Failed|"), std::string::npos) << current;
    EXPECT_NE(current.find(
                  "This error occurred while attempting to execute the command line...\n    /no/such/program "
                  "-x\n...in the current directory."),
              std::string::npos)
        << current;
    const std::string inFolder = DescribeFailure([] { KV_CreateProcess("/no/such/program", "/tmp"); });
    EXPECT_NE(inFolder.find("...in the directory /tmp."), std::string::npos) << inFolder;
}

TEST(KV_Process, CurrentProcessId) {
    EXPECT_EQ(KV_GetCurrentProcessId(), static_cast<uint32_t>(getpid()));
}

// Registers a window class before each test, so that titled windows can be created in this very
// process. A lookup by title must therefore lead back to the process id of the test itself.
class ProcessWindowTest : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &DefWindowProcA;
        windowClass.lpszClassName = "KVPROCTESTWND";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
    }
    // RegisterClassA refuses a name that is already registered, so the state must be cleared
    // before the next SetUp; windows left over could also match a later title search.
    void TearDown() override { W32SI_ResetUserState(); }
    static HWND MakeWindow(const std::string &title) {
        return CreateWindowExA(0, "KVPROCTESTWND", title.c_str(), 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
    }
};

TEST_F(ProcessWindowTest, FindProcessFromWindowTitle) {
    ASSERT_NE(MakeWindow("Plotter"), nullptr);
    ASSERT_NE(MakeWindow("Noise Run 12"), nullptr);
    // Matching ignores case and must cover the whole title: "noise run*" finds "Noise Run 12",
    // while "Noise Run" without the star finds nothing.
    const KV_Process found = KV_FindProcessFromWindowTitle("noise run*");
    ASSERT_FALSE(found.IsNull());
    EXPECT_EQ(found.GetProcessId(), static_cast<uint32_t>(getpid()));
    EXPECT_TRUE(KV_FindProcessFromWindowTitle("Noise Run").IsNull());
    EXPECT_TRUE(KV_FindProcessFromWindowTitle("Editor*").IsNull());
    // Two processes opened separately hold different handles.
    EXPECT_NE(KV_FindProcessFromWindowTitle("plotter"), found);
}

TEST_F(ProcessWindowTest, LongTitlesAreReadWhole) {
    // The title has 1501 characters and its only Z is the last one, so a title cut short anywhere
    // could not match "*aZ".
    const std::string title = std::string(1500, 'a') + "Z";
    ASSERT_NE(MakeWindow(title), nullptr);
    EXPECT_FALSE(KV_FindProcessFromWindowTitle("*aZ").IsNull());
    // Here the pattern is long as well: 1023 letters must match one by one, and the star takes the
    // remaining 477 and the Z.
    EXPECT_FALSE(KV_FindProcessFromWindowTitle((std::string(1023, 'a') + "*").c_str()).IsNull());
}

// The desktop's opener for one test: a folder on PATH that holds a stand-in opener, or none.
class ShellOpenTest : public testing::Test {
protected:
    void SetUp() override {
        if (const char *path = std::getenv("PATH"))
            SavedPath = path;
        // Replaces PATH entirely instead of extending it, so an opener installed on the machine
        // cannot be found and a test without InstallOpener really has none.
        setenv("PATH", Folder.Path("").c_str(), 1);
        KVLOW_WIN_SetMainWindowHandle(reinterpret_cast<HWND>(static_cast<uintptr_t>(1)));
    }
    void TearDown() override {
        setenv("PATH", SavedPath.c_str(), 1);
        KVLOW_WIN_SetMainWindowHandle(nullptr);
    }
    // An opener that does nothing and needs nothing of the folder once it has started.
    void InstallOpener() { std::filesystem::create_symlink("/bin/true", Folder.Path("xdg-open")); }
    // Gives the failure text, or the value of Opened when nothing was thrown, so success and
    // failure can both be checked by comparing strings.
    static std::string Open(const char *document, const char *parameters, bool tryAsWebAddress) {
        return DescribeFailure([&] {
            KV_DisplayDocumentUsingShellAssociation(document, parameters, "", P::GetDefault(),
                                                    tryAsWebAddress);
        });
    }
    static constexpr const char *Opened = "no exception";
    TemporaryFolder Folder;
    std::string SavedPath;
};

TEST_F(ShellOpenTest, ANameThatLooksLikeAWebAddressIsRetriedAsOne) {
    InstallOpener();
    // "example.com" is no file here, so only the second attempt, as a web address, can succeed.
    EXPECT_EQ(Open("example.com", "", true), Opened);
    // The ending of the name is compared without regard to case.
    EXPECT_EQ(Open("Example.ORG", "", true), Opened);
    const std::string noRetry = Open("example.com", "", false);
    EXPECT_NE(noRetry.find("This error occurred while attempting to open \"example.com\"."),
              std::string::npos)
        << noRetry;
    // A drive letter, a double slash, a backslash path and an ending that is not recognised each
    // rule out the second attempt, even though it is allowed.
    for (const char *name : {"c:example.com", "a//example.com", "\\\\server\\example.com", "example.de"})
        EXPECT_NE(Open(name, "", true), Opened) << name;
    // Parameters rule out the retry too, and the message then quotes them beside the document.
    const std::string withParameters = Open("example.com", "-x", true);
    EXPECT_NE(withParameters.find("attempting to open \"example.com\" with the parameters \"-x\"."),
              std::string::npos)
        << withParameters;
}

TEST_F(ShellOpenTest, AnExistingDocumentOpensWhenThereIsAnOpener) {
    const std::string document = Folder.ProgramPath("report.txt");
    std::ofstream(Folder.Path("report.txt")) << "text\n";
    // The document exists, so the missing opener alone causes this failure. The same call succeeds
    // after InstallOpener, which shows that the opener is looked up anew on each call.
    const std::string noOpener = Open(document.c_str(), "", true);
    EXPECT_EQ(noOpener.substr(0, noOpener.find('|')), "Function ShellExecute Failed") << noOpener;
    InstallOpener();
    EXPECT_EQ(Open(document.c_str(), "", true), Opened);
}
