// What a window program says before any window opens: "--help" prints its usage and exits with
// 0, an unknown option or one without its arguments is said with the usage on standard error and
// exits with 2, and a start without a display says how to give one and exits with 1, all at once
// and without a file written. The framework test host, in a folder of its own, is the program.

#include "KVFHostTestSupport.h"
#include "KVF_CommandLineUsage.h"

#include "KV_CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The batch option of the in-process start below.
KV_SimpleFlagCommandLineElement MakeOPXFlag("makeopx", false);

TEST(KVF_CommandLineUsage, TextListsTheProgramsOptionsThenTheFrameworks) {
    KVF_SetCommandLineUsage(
        {"[CASE FILE]",
         "Edits a noise case.",
         {{"-open", "FILE", "open the case FILE"}, {"-readonly", "", "open cases read-only"}}});
    EXPECT_EQ(std::string(KVF_GetCommandLineUsageText("dravik").GetCharPtr()),
              "Usage: dravik [OPTION]... [CASE FILE]\n"
              "Edits a noise case.\n"
              "\n"
              "Options:\n"
              "  -open FILE             open the case FILE\n"
              "  -readonly              open cases read-only\n"
              "  -hidden                start with the main window hidden\n"
              "  --help                 print this text and exit\n"
              "\n"
              "The display: the X display that DISPLAY names; SONDREL_DISPLAY=headless runs without one\n"
              "(for tests and scripted runs: nothing is shown).\n");
    KVF_SetCommandLineUsage({});
    EXPECT_EQ(std::string(KVF_GetCommandLineUsageText("host").GetCharPtr())
                  .rfind("Usage: host [OPTION]...\n\nOptions:\n  -hidden", 0),
              0u);
}

// Without DISPLAY and without the headless display asked for, nothing could be shown: the
// program says so, naming both ways to run it, and does not start. (The test host asks for the
// headless display when started without a choice, so this runs in the test's own process.)
TEST(KVF_CommandLineUsage, StartWithoutADisplaySaysHowToGiveOne) {
    struct Variable {
        const char *name;
        std::optional<std::string> value;
    } saved[] = {{"SONDREL_DISPLAY", {}}, {"DISPLAY", {}}};
    for (Variable &v : saved) {
        if (const char *value = std::getenv(v.name))
            v.value = value;
        unsetenv(v.name);
    }
    testing::internal::CaptureStderr();
    const std::optional<int32_t> exitCode = KVF_CheckStartUp("/opt/suite/dravik/dravik");
    const std::string errors = testing::internal::GetCapturedStderr();
    // A batch option needs nobody at a display: the run goes on, on the headless one.
    KVF_SetCommandLineUsage({"[CASE FILE]", "", {{"-makeopx", "", "write the model inputs and end", true}}});
    const std::optional<int32_t> batch = KVF_CheckStartUp("/opt/suite/dravik/dravik -MakeOPX case.dravik");
    KVF_SetCommandLineUsage({});
    // With the headless display asked for, the program starts.
    setenv("SONDREL_DISPLAY", "headless", 1);
    const std::optional<int32_t> headless = KVF_CheckStartUp("/opt/suite/dravik/dravik");
    unsetenv("SONDREL_DISPLAY");
    for (const Variable &v : saved)
        if (v.value)
            setenv(v.name, v.value->c_str(), 1);
    EXPECT_EQ(exitCode, std::optional<int32_t>(1));
    EXPECT_EQ(errors,
              "dravik: there is no display (DISPLAY is not set).\n"
              "Run it on an X display (DISPLAY=:0 dravik), or without one, for tests and scripted runs, as\n"
              "  SONDREL_DISPLAY=headless dravik\n");
    EXPECT_EQ(batch, std::nullopt);
    EXPECT_EQ(headless, std::nullopt);
}

struct StartCase {
    const char *name;
    std::vector<std::string> arguments;
    HostFolder::Environment environment;
    int exitCode;
    const char *output; // the start of standard output
    const char *errors; // a line standard error holds
};

class StartUp : public ::testing::TestWithParam<StartCase> {};

// Each ends at once: no debug log, configuration or error report is written anywhere in the
// host's folder or in the folders of the desktop, which are the host's own here.
TEST_P(StartUp, EndsAtOnceWithoutWritingAFile) {
    const StartCase &c = GetParam();
    HostFolder host;
    HostFolder::Environment environment = {{"XDG_CONFIG_HOME", (host.Root / "config").string()},
                                           {"XDG_STATE_HOME", (host.Root / "state").string()}};
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    std::string out, err;
    EXPECT_EQ(host.RunCommand(c.arguments, environment, &out, &err), c.exitCode) << err;
    EXPECT_EQ(out.rfind(c.output, 0), 0u) << out;
    EXPECT_NE(err.find(c.errors), std::string::npos) << err;
    EXPECT_EQ(host.Files(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    KVF_CommandLineUsage, StartUp,
    ::testing::Values(
        StartCase{"help", {"--help"}, {{"SONDREL_DISPLAY", "headless"}}, 0, "Usage: host [OPTION]...\n", ""},
        StartCase{"help without a display",
                  {"-hidden", "--help"},
                  {{"SONDREL_DISPLAY", std::nullopt}, {"DISPLAY", std::nullopt}},
                  0,
                  "Usage: host [OPTION]...\n",
                  ""},
        // A mistyped option is refused before the display is looked at, so with or without one.
        StartCase{"short help",
                  {"-h"},
                  {{"SONDREL_DISPLAY", "headless"}},
                  2,
                  "",
                  "host: unknown option '-h'\n\nUsage: host [OPTION]...\n"},
        StartCase{"version",
                  {"--version"},
                  {{"SONDREL_DISPLAY", "headless"}},
                  2,
                  "",
                  "host: unknown option '--version'\n\nUsage: host [OPTION]...\n"},
        StartCase{"unknown option without a display",
                  {"-hidden", "--bogus"},
                  {{"SONDREL_DISPLAY", std::nullopt}, {"DISPLAY", std::nullopt}},
                  2,
                  "",
                  "host: unknown option '--bogus'\n"},
        StartCase{"an option without its argument",
                  {"-BatchErrorModeFlagFile"},
                  {{"SONDREL_DISPLAY", "headless"}},
                  2,
                  "",
                  "host: Additional text should appear on the command line after option "
                  "'-BatchErrorModeFlagFile'.\n\nUsage: host [OPTION]...\n"},
        StartCase{"a display that cannot be opened",
                  {},
                  {{"SONDREL_DISPLAY", std::nullopt}, {"DISPLAY", "/nonexistent/socket:7"}},
                  1,
                  "",
                  "host: Cannot open the X display"}),
    [](const ::testing::TestParamInfo<StartCase> &param) {
        std::string name = param.param.name;
        for (char &ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
