#pragma once
// The plot program of the plotter's window tests: the document-view personality with the plot
// document type, run in the test's own process on the headless display from a fresh configuration,
// one scripted step per idle wait.

#include "../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "KVF_PLUGIN_DocumentViewApplicationPersonality.h"
#include "LumaraConfigurationFileLock.h"
#include "Lumara_PlotDocumentType.h"
#include "Lumara_PlotOptionsSet.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace lumara_program_test {

namespace fs = std::filesystem;

class PlotPersonality : public KVF_PLUGIN_DocumentViewApplicationPersonality {
public:
    void AddDocumentTypes(KVF_PLUGIN_DocumentManagerGlyph *manager) override {
        Lumara_RegisterPlotDocumentType(manager);
    }
};

using lumara_test::ConfigurationFile;
using lumara_test::ConfigurationFileLock;

// Runs the plot program with one step per idle wait; the main window closes after the last step,
// answering No to any save question. The program starts from a fresh configuration, or from the
// given configuration file as a restart after an earlier run would. The configuration file the
// program saved is handed to the inspection before it is removed.
// The personality may be another one with more document types.
template <class Personality = PlotPersonality>
void RunPlotProgram(std::vector<std::function<void()>> steps,
                    const std::function<void(const fs::path &)> &inspectConfiguration = {},
                    const fs::path &startingConfiguration = {}) {
    setenv("SONDREL_DISPLAY", "headless", 1);
    const ConfigurationFileLock lock;
    fs::remove(ConfigurationFile());
    if (!startingConfiguration.empty())
        fs::copy_file(startingConfiguration, ConfigurationFile());
    // The default legend form is read once per run, on first use: here, so that an error reading
    // it is reported before the steps and not inside one.
    LumaraPlotOptionsSet::GetDefaultLegend_Form();
    Personality personality;
    static ProgramScript script;
    steps.push_back(CloseMainWindowFromTheCloseBox);
    // One No for each document still modified.
    for (int i = 0; i < 3; ++i)
        steps.push_back([] { TypeKeyAndGoOn('N'); });
    script.Steps = std::move(steps);
    CurrentProgramScript() = &script;
    static TestFrameworkOptionsElement frameworkOptions;
    KV_InitializationService::Register(&TraceStage);
    TestApplication app;
    usertest::ScriptedDriver driver(script.Steps);
    app.WinMain(GetModuleHandleA(nullptr), KV_String(), script.ShowCommand);
    if (inspectConfiguration)
        inspectConfiguration(ConfigurationFile());
    fs::remove(ConfigurationFile());
}

inline std::function<void()> Step(std::function<void()> f) {
    return [f] {
        f();
        KeepGoing();
    };
}

} // namespace lumara_program_test
