// The edit pages' host as a program: a case of three targets in two groups, the first target's
// form page in the page host, with the host's "go to" buttons above it; beside the page, the list
// pane's chunk list with the three targets marked, and the help panel of a flight profile filled
// from the example noise database. Once the page is drawn
// the program says "ready" on standard output. With DRAVIK_VIEW_HOST_SCREENSHOT naming a file it
// then writes the screen into it as a PNG and closes; with DRAVIK_VIEW_HOST_SCREEN_DUMP, the
// screen's pixels (0x00RRGGBB, row by row); without either, it waits for the user.

#include "DravikTestPages.h"
#include "DravikViewTestHost.h"
#include "KVFTestHostSupport.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkList.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SortingOptions.h"
#include "Dravik_ViewHelpDisplayGlyph.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"

#include "KV_InitializationService.h"

#include <w32_kernel.h>
#include <w32_user_api.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {
// The case model reads the aircraft data of the built suite tree at start-up, as the editor
// installed there does; the program's name moves there before any static object reads it.
struct BuiltSuiteTreeRoot {
    BuiltSuiteTreeRoot() {
        W32SI_SetProgramPath((std::string(SONDREL_SUITE_DIR) + "/dravik/dravik-view-host").c_str());
    }
};
__attribute__((init_priority(101))) BuiltSuiteTreeRoot Root;

TestHostProgram TheProgram("Dravik View Host");

KV_UID AddGroup(const char *name, std::initializer_list<const char *> items) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    const KV_UID id = KV_UID::GenerateUnique();
    auto *group = static_cast<Dravik_Chunk_Group *>(current.AddChunk(Dravik_GetGroupChunkTypeId(), id));
    group->SetInstanceName(name);
    KV_Set<KV_UID> types;
    types.Add(Dravik_GetTargetChunkTypeId());
    group->SetApplicableChunkTypes(types);
    KV_Array<Dravik_GroupItem> array(int32_t(items.size()));
    int32_t i = 0;
    for (const char *item : items) {
        array[i].SetName(item);
        array[i++].SetId(KV_UID::GenerateUnique());
    }
    group->SetItems(array);
    return id;
}

void ShowDemoCase() {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    const char *names[] = {"North Range Target", "Lake Target", "Hill Target"};
    KV_UID targets[3];
    for (int i = 0; i < 3; ++i) {
        targets[i] = KV_UID::GenerateUnique();
        auto *target =
            static_cast<Dravik_Chunk_Target *>(current.AddChunk(Dravik_GetTargetChunkTypeId(), targets[i]));
        target->SetInstanceName(names[i]);
        target->SetHeight(10.0 * (i + 1));
    }
    AddGroup("Target Kind", {"Ground", "Water", "Air"});
    AddGroup("Range", {"North", "South"});
    Dravik_GetViewState(current)->SetViewId(Dravik_ViewId(dravik_test_pages::FormPageTypeId(), targets[0]));
    dravik_view_test::ViewTestHost &host = dravik_view_test::ViewTestHost::Get();
    KVF_ApplicationInstance->SetClient(host.MakeClient());
    for (int i = 0; i < 3; ++i)
        host.AddGoToButton(names[i], Dravik_ViewId(dravik_test_pages::FormPageTypeId(), targets[i]));

    auto *list = new Dravik_ChunkListGlyph;
    Dravik_SortingOptions sorting(Dravik_GetTargetChunkTypeId());
    KV_Array<KV_UID> keys;
    keys.SetLength(1, Dravik_GetSortingAndFilteringKey_LongName());
    sorting.SetSortingKeys(keys);
    list->Reload(current, sorting,
                 Dravik_FilteringOptions(Dravik_GetTargetChunkTypeId(),
                                         Dravik_FilteringOptions::FilterMethod_PassAll));
    list->MakeSelectedElement(Dravik_ViewId(Dravik_GetTargetChunkTypeId(), targets[0]));
    for (const KV_UID &target : targets)
        if (Dravik_ChunkListElement *element =
                list->FindElement(Dravik_ViewId(Dravik_GetTargetChunkTypeId(), target)))
            list->SetMultiselected(element, true);

    auto *help = new Dravik_ViewHelpDisplayGlyph(Dravik_NoisefileFlavor_Tessam);
    const KV_String engine = Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, "FX-16");
    help->BeginUpdate();
    help->AddAngleSignConventions("FX-16", false);
    help->AddAvailablePowerSettings(
        Dravik_Noisefile_RecordType_Flyover, "FX-16", engine, "",
        Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, "FX-16", engine));
    help->EndUpdate();

    // The list and the panel keep the sizes they are given.
    constexpr uint32_t Rigid = KVF_DesiredSizeModificationGlyph::KeepMinimumWidth |
                               KVF_DesiredSizeModificationGlyph::KeepNaturalWidth |
                               KVF_DesiredSizeModificationGlyph::KeepMaximumWidth |
                               KVF_DesiredSizeModificationGlyph::KeepMinimumHeight |
                               KVF_DesiredSizeModificationGlyph::KeepNaturalHeight |
                               KVF_DesiredSizeModificationGlyph::KeepMaximumHeight;
    auto *side = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    auto *sizedList = new KVF_DesiredSizeModificationGlyph(list, Rigid);
    sizedList->SetRigidDesiredSize(KVF_Point(260, 160));
    auto *sizedHelp = new KVF_DesiredSizeModificationGlyph(help, Rigid);
    sizedHelp->SetRigidDesiredSize(KVF_Point(420, 300));
    side->AddToBottom(sizedList);
    side->AddToBottom(sizedHelp);
    host.AddBeside(side);
}

void Stage(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        ShowDemoCase();
}

bool WriteScreenDump(const char *path) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    W32SI_GetScreenPixels(&pixels, &width, &height);
    FILE *out = std::fopen(path, "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(pixels.data(), 4, pixels.size(), out) == pixels.size();
    return std::fclose(out) == 0 && written;
}

int StepsDone = 0;
int ExitCode = 0;
void NextStep(void *) {
    if (!MainWindowHandle() || StepsDone > 1)
        return;
    // The first wait comes before the window is painted; the page is drawn by the next.
    if (StepsDone++ == 0) {
        PostMessageA(MainWindowHandle(), WM_NULL, 0, 0);
        return;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    const char *screenshot = getenv("DRAVIK_VIEW_HOST_SCREENSHOT");
    const char *dump = getenv("DRAVIK_VIEW_HOST_SCREEN_DUMP");
    if (screenshot && !W32SI_SaveScreenPng(screenshot, nullptr))
        ExitCode = 1;
    if (dump && !WriteScreenDump(dump))
        ExitCode = 1;
    if (screenshot || dump)
        PostMessageA(MainWindowHandle(), WM_CLOSE, 0, 0);
}
} // namespace

int main() {
    KV_InitializationService::Register(&Stage);
    const int code = TheProgram.Run(&NextStep);
    return code ? code : ExitCode;
}
