#include "KV_DebugLog.h"
#include "SondrelTempFolder.h"

#include "KVTestSupport.h"
#include "KV_FileUtils.h"
#include "KV_StringStream.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <w32_gdi_functions.h>

namespace {

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int DumpsCalled = 0;
void ThrowingDump(KV_TextStreamFormatter &f) {
    f << "half";
    throw 1;
}
void FollowingDump(KV_TextStreamFormatter &f) {
    ++DumpsCalled;
    f << "after";
}

} // namespace

TEST(KV_DebugLog, EverythingWrittenIsKeptInMemory) {
    DebugLogCapture capture;
    KV_Log << "line " << 7 << nl;
    EXPECT_EQ(capture.Text(), "line 7\n");
    EXPECT_NE(Str(KV_GetDebugStreamContents()).find("line 7\n"), std::string::npos);
}

// The log goes to the desktop's state folder ($XDG_STATE_HOME/sondrel/), named after the program,
// and only while debugging support is on.
TEST(KV_DebugLogDeathTest, TheLogFileLiesInTheStateFolderBetweenInitAndDeinit) {
    const std::string token = "marker-" + std::to_string(::getpid());
    TemporaryFolder state;
    EXPECT_EXIT(
        {
            setenv("XDG_STATE_HOME", state.Path("state").c_str(), 1);
            KV_Log << "before " << token.c_str() << nl;
            KV_InitializeDebuggingSupport();
            KV_Log << "during " << token.c_str() << nl;
            // A name's own double quote and backslash, as the programs' text holds them.
            KV_Log << "file a\x81"
                      "b\x8D"
                      "c.grd"
                   << nl;
            const KV_FileName name = KV_GetDebugStreamSinkReference()->GetFileName();
            KV_SaveStringAsFile(name.GetPathName(),
                                KV_String(sondrel_test::ProgramText(sondrel_test::TemporaryFolder() +
                                                                    "/kv_debuglog_name_" + token)
                                              .c_str()));
            const bool fatal = KV_GetBadAssertAction() == KV_BadAssertAction_FatalError;
            KV_DeinitializeDebuggingSupport();
            std::exit(fatal && KV_GetBadAssertAction() == KV_BadAssertAction_MessageBox ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
    const std::string nameFile = sondrel_test::TemporaryFolder() + "/kv_debuglog_name_" + token;
    const std::string logName = ReadFile(nameFile);
    std::remove(nameFile.c_str());
    EXPECT_EQ(logName, state.ProgramPath("state/sondrel/KV_tests.log"));
    const std::string text = ReadFile(sondrel_test::SystemText(logName));
    EXPECT_EQ(text.rfind("\nDebugging Log\n\n\n", 0), 0u);
    EXPECT_NE(text.find("during " + token), std::string::npos);
    EXPECT_EQ(text.find("before " + token), std::string::npos);
    // The file spells the name as the system does.
    EXPECT_NE(text.find("file a\"b\\c.grd\n"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x81'), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 24), "\n\nEnd of Debugging Log\n\n");
}

// A run that writes nothing to the log leaves no log file; and where the state folder cannot be
// made the log has no file, rather than one in the temporary folder.
TEST(KV_DebugLogDeathTest, NoFileIsLeftForNothingLoggedNorOutsideTheStateFolder) {
    namespace fs = std::filesystem;
    TemporaryFolder folder;
    fs::create_directories(folder.Path("tmp"));
    std::ofstream(folder.Path("not-a-folder")) << "x";
    const struct {
        const char *What;
        std::string State;
        bool Write;
    } cases[] = {{"nothing logged", folder.Path("state"), false},
                 {"state folder that cannot be made", folder.Path("not-a-folder"), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EXIT(
            {
                setenv("XDG_STATE_HOME", c.State.c_str(), 1);
                setenv("TMPDIR", folder.Path("tmp").c_str(), 1);
                KV_InitializeDebuggingSupport();
                if (c.Write)
                    KV_Log << "during" << nl;
                KV_DeinitializeDebuggingSupport();
                std::exit(0);
            },
            testing::ExitedWithCode(0), "");
        EXPECT_FALSE(fs::exists(folder.Path("state/sondrel/KV_tests.log")));
        EXPECT_TRUE(fs::is_empty(folder.Path("tmp")));
        const fs::path shared = fs::path(sondrel_test::TemporaryFolder()) / "KV_tests.log";
        EXPECT_FALSE(fs::exists(shared));
        fs::remove(shared);
    }
}

// The name of the compiler that built this test, as the report spells it: the family and the
// pointer width ("Clang64" for a 64-bit clang build, "GCC64" for g++).
std::string BuildingCompiler() {
#if defined(__clang__)
    const std::string family = "Clang";
#elif defined(__GNUC__)
    const std::string family = "GCC";
#endif
    return family + std::to_string(8 * sizeof(void *));
}

TEST(KV_DebugLog, TheCompilerNamedIsTheOneThatBuiltTheProgram) {
    EXPECT_EQ(Str(KV_Debug_GetCompilerName()), BuildingCompiler());
}

TEST(KV_DebugLog, StandardDebugInformationGoesOnPastAFailingDumpFunction) {
    KV_Debug_RegisterDumpFunction(&ThrowingDump);
    KV_Debug_RegisterDumpFunction(&FollowingDump);
    KV_StringStream text(0);
    KV_Debug_DumpStandardDebugInformation(text);
    const std::string s = Str(text);
    EXPECT_EQ(s.rfind("\nExecution Environment:\n\n", 0), 0u);
    EXPECT_NE(s.find("    App Version         = Generic Application 1.0, build 1\n"), std::string::npos);
    EXPECT_NE(s.find("    Compiler = " + BuildingCompiler() + "\n\n"), std::string::npos) << s;
    EXPECT_NE(s.find("    Process Id = "), std::string::npos);
    EXPECT_NE(s.find("half\n\nafter"), std::string::npos) << s;
    EXPECT_EQ(DumpsCalled, 1);
}

TEST(KV_DebugLog, ATableOfDumpFunctionsIsNeverOverrun) {
    ScopedBadAssertAction action(KV_BadAssertAction_Ignore);
    for (int i = 0; i < MaxNumDebugDumpFuns + 3; ++i)
        KV_Debug_RegisterDumpFunction(&FollowingDump);
    KV_StringStream text(0);
    KV_Debug_DumpStandardDebugInformation(text);
    EXPECT_EQ(DumpsCalled, MaxNumDebugDumpFuns);
}

TEST(KV_DebugLog, StandardDebugInformationDescribesTheDisplayAndTheExecutionMode) {
    // A screen of a size no default has, so that the work area and the monitor are seen to come
    // from the screen itself.
    struct ScreenOfTheTest {
        ScreenOfTheTest() { W32SI_SetScreenDevice(1280, 1024, 32, 96); }
        ~ScreenOfTheTest() { W32SI_SetScreenDevice(1920, 1080, 32, 96); }
    } screen;
    KV_StringStream text(0);
    KV_Debug_DumpStandardDebugInformation(text);
    const std::string s = Str(text);
    // The headless screen: its size agrees with the system metrics, so no note is written.
    const size_t display = s.find("    Screen HORZRES, VERTRES   = ");
    ASSERT_NE(display, std::string::npos) << s;
    const size_t operatingSystem = s.find("    Operating System = ");
    const size_t monitors = s.find("\n    Number of Monitors = 1\n\n");
    const size_t memory = s.find("    Memory Load");
    EXPECT_LT(operatingSystem, display);
    EXPECT_LT(display, monitors);
    EXPECT_TRUE(memory == std::string::npos || monitors < memory);
    EXPECT_EQ(s.find("Note: != HORZRES, VERTRES"), std::string::npos);
    for (const char *line : {"    Screen HORZSIZE, VERTSIZE = ", "    Screen LOGPIXELSX, Y      = ",
                             "    Screen Calculated PPI     = "})
        EXPECT_NE(s.find(line, display), std::string::npos) << line;
    // The work area closes the display lines; then the one headless monitor, the whole screen.
    const size_t ppi = s.find("    Screen Calculated PPI     = ");
    EXPECT_EQ(s.find("\n    Workspace SPI_GETWORKAREA = (0, 0) to (1280, 1024) px\n\n"
                     "    Number of Monitors = 1\n"
                     "\n"
                     "        Monitor \\\\.\\DISPLAY1  (primary)\n"
                     "            rcMonitor   left = 0   top = 0   right = 1280   bottom = 1024 px\n"
                     "            rcWork      left = 0   top = 0   right = 1280   bottom = 1024 px\n"
                     "\n",
                     ppi),
              s.find(" px/inch\n", ppi) + 8)
        << s;
    // No marker file lies beside the test program.
    EXPECT_NE(s.find("    Execution Mode       = Deployment\n    Service Mode         = "),
              std::string::npos);
}
