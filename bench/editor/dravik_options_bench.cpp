// The option dialogs over generated cases of 1,000 and 10,000 chunks, run through the editor's
// window on the headless display: the case options dialog opened with Ctrl+O and closed at once
// with OK (two whole-case copies, one page built, loaded and saved, and the command action's undo
// step), the same with every page shown once before OK, and the object options dialog of a flight
// profile of 1,000 segments opened on "Profile Points" and closed with OK. The peer is what any
// such dialog must pay: copying the case into a working copy and back.
//
// A timed example program: each figure is the median of several runs, wall-clock time from the
// step that opens the dialog to the step after it has closed (the window's message loop, layout
// and drawing included).

#include "DravikEditorWindowTestSupport.h"

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_ObjectOptionsDialogBox.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace dravik_window_test;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Runs = 5;
constexpr int ProfileSegments = 1000;

Clock::time_point Started;
std::vector<double> Times;
std::vector<std::string> Lines;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void Start() {
    Started = Clock::now();
}
void Stop() {
    Times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - Started).count());
}

void Report(const std::string &what, double peer) {
    const double median = Median(Times);
    char line[256];
    std::snprintf(line, sizeof line, "%-58s %9.1f ms  (%.1f x the two case copies)", what.c_str(), median,
                  peer > 0 ? median / peer : 0.0);
    Lines.push_back(line);
    Times.clear();
}

KV_UID &ProfileId() {
    static KV_UID id;
    return id;
}

// Targets up to the number of chunks, and one flight profile of 1,000 segments shown in the view.
void Generate(int chunks) {
    Dravik_Case &c = *Dravik_GetCurrentCase();
    const int existing = c.GetNumChunks();
    auto *profile =
        static_cast<Dravik_Chunk_FlightProfile *>(c.AddChunk(Dravik_GetFlightProfileChunkTypeId(), KV_UID()));
    profile->SetInstanceName("P");
    profile->SetSegments(Dravik_Chunk_FlightProfile::SegmentArray(ProfileSegments));
    ProfileId() = profile->GetInstanceId();
    for (int i = existing + 1; i < chunks; ++i)
        c.AddChunk(Dravik_GetTargetChunkTypeId(), KV_UID())
            ->SetInstanceName(("T" + std::to_string(i)).c_str());
    Dravik_GetViewState(c)->SetViewId(Dravik_ViewId(Dravik_GetFlightProfileChunkTypeId(), ProfileId()));
}

double PeerCopies() {
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        const Clock::time_point t0 = Clock::now();
        Dravik_Case working;
        working.Copy(*Dravik_GetCurrentCase());
        Dravik_GetCurrentCase()->Copy(working);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return Median(times);
}

void ClickOK() {
    dravik_dialog_test::ClickDialogButton("  OK  ");
}

std::vector<std::function<void()>> ForCase(int chunks) {
    static double peer = 0;
    std::vector<std::function<void()>> steps;
    steps.push_back(Then([chunks] {
        Generate(chunks);
        peer = PeerCopies();
        char line[128];
        std::snprintf(line, sizeof line, "%d chunks: two case copies %.1f ms", chunks, peer);
        Lines.push_back(line);
    }));
    for (int run = 0; run < Runs; ++run) {
        steps.push_back([] {
            Start();
            OpenCaseOptions();
        });
        steps.push_back(ClickOK);
        steps.push_back(Then(Stop));
    }
    steps.push_back(Then([chunks] { Report("  case options, opened and OK at once", peer); }));
    for (int run = 0; run < Runs; ++run) {
        steps.push_back([] {
            Start();
            OpenCaseOptions();
        });
        // Every page once, in tree order: each a step, as a click on it would be.
        steps.push_back([] {
            KVF_ListGlyph *list = OptionsDialog()->GetPageList();
            for (const std::string &label : ListTexts(list)) {
                KVF_ListGlyphElement *e = FindListElement(list, label);
                if (!list->IsOpenToRoot(e))
                    list->OpenToRoot(e);
                list->SimulateUserChoosingElement(e, false);
                list->ManuallyDispatchListChangeNotification();
            }
            KeepGoing();
        });
        steps.push_back(ClickOK);
        steps.push_back(Then(Stop));
    }
    steps.push_back(Then([] { Report("  case options, every page shown, then OK", peer); }));
    for (int run = 0; run < Runs; ++run) {
        steps.push_back([] {
            Start();
            RunLater([] { Dravik_DisplayObjectOptionsDialogBox({2, 0}); });
        });
        steps.push_back(ClickOK);
        steps.push_back(Then(Stop));
    }
    steps.push_back(Then([] { Report("  object options of a 1,000-segment profile, OK", peer); }));
    return steps;
}

} // namespace

int main() {
    std::vector<std::function<void()>> steps;
    for (int chunks : {1000, 10000})
        for (auto &step : ForCase(chunks))
            steps.push_back(step);
    steps.push_back([] {
        for (const std::string &line : Lines)
            std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        CloseMainWindowFromTheCloseBox();
    });
    ProgramScript script;
    script.AtStage4 = [](KVF_Application &app) {
        app.SetClient(new KVF_DialogActionGlyph(Dravik_GetPanesWorkspace()));
    };
    script.Steps = std::move(steps);
    RunProgram(script);
}
