#include "GalleryApplication.h"

#include "KVF_ActionQueue.h"
#include "KVF_NullContainerGlyph.h"
#include "KVF_Window.h"
#include "KV_CommandLine.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_InitializationService.h"

#include <w32_kernel.h>
#include <w32_user_api.h>

#include <cstdio>

namespace {
// "--screenshots DIR": the folder the page pictures go to.
class ScreenshotsElement : public KV_CommandLineElement {
public:
    int32_t Parse(TokenArrayType &tokens, int32_t numTokens, int32_t index) override {
        if (tokens[index].Text != "--screenshots")
            return 0;
        if (index + 1 >= numTokens)
            throw KV_Exception("Command line error", "--screenshots needs the folder for the pictures.");
        Folder = tokens[index + 1].Text;
        return 2;
    }
    KV_String Folder;
};
ScreenshotsElement Screenshots;

GalleryApplication TheApplication;

// Where the screenshot run is: the steps still to come and whether a picture failed.
struct ScreenshotRun {
    std::vector<GalleryPage> Pages;
    size_t Shown = 0;
    std::vector<std::function<void()>> Steps;
    size_t NextStep = 0;
    bool Failed = false;
    // The main window's client, holding the page shown.
    KVF_NullContainerGlyph *PageHolder = nullptr;
};
ScreenshotRun Run;

HWND MainWindowHandle() {
    KVF_Window *w = TheApplication.GetMainWindow();
    return w ? w->GetWindowHandle() : nullptr;
}

// Writes a picture of a part of the screen (the whole screen without one) as NAME.png.
void SavePicture(const std::string &name, const RECT *part) {
    const KV_String path = Screenshots.Folder + "/" + name.c_str() + ".png";
    if (W32SI_SaveScreenPng(path.GetCharPtr(), part)) {
        std::printf("%s\n", path.GetCharPtr());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "kvf-gallery: could not write %s\n", path.GetCharPtr());
        Run.Failed = true;
    }
}

void SaveMainWindowPicture(const std::string &name) {
    RECT r{};
    GetWindowRect(MainWindowHandle(), &r);
    SavePicture(name, &r);
}

// The page after the one shown, or the end of the run after the last one.
void ShowNextPageOrClose() {
    if (Run.Shown + 1 < Run.Pages.size())
        GalleryShowPage(Run.Shown + 1);
    else
        TheApplication.CloseApplication();
}

// One picture per page, each taken once its page is painted; on the first page the File menu is
// opened for a picture of its own.
void PlanScreenshotRun() {
    for (size_t i = 0; i < Run.Pages.size(); ++i) {
        if (i == 0) {
            Run.Steps.push_back([] {
                SaveMainWindowPicture(Run.Pages[0].Name);
                GalleryMenus_OpenMenuForPicture();
            });
            Run.Steps.push_back([] {
                SavePicture("menu-open", nullptr);
                GalleryMenus_CloseMenuForPicture();
            });
            Run.Steps.push_back(&ShowNextPageOrClose);
        } else {
            Run.Steps.push_back([i] {
                SaveMainWindowPicture(Run.Pages[i].Name);
                ShowNextPageOrClose();
            });
        }
    }
}

// Runs each time the program would wait, also inside the menu's own loop: what the last step
// asked for has been painted, so the next step follows.
void ScreenshotDriver(void *) {
    HWND hwnd = MainWindowHandle();
    if (!hwnd || Run.NextStep >= Run.Steps.size())
        return;
    Run.Steps[Run.NextStep++]();
    PostMessageA(hwnd, WM_NULL, 0, 0);
}

void StageCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal) {
        Run.Pages = GalleryPages();
        Run.PageHolder = new KVF_NullContainerGlyph(Run.Pages.front().Build());
        TheApplication.SetClient(GalleryMenus_AddContextMenu(Run.PageHolder));
    } else if (stage == KV_InitializationService::Stage_InitializeComplete && !Screenshots.Folder.IsEmpty()) {
        KV_FileUtils::SafeCreateDirectory(Screenshots.Folder);
        PlanScreenshotRun();
        W32SI_SetIdleDriver(&ScreenshotDriver, nullptr);
    }
}
} // namespace

size_t GalleryCurrentPage() {
    return Run.Shown;
}

void GalleryShowPage(size_t index) {
    if (index >= Run.Pages.size() || !Run.PageHolder)
        return;
    Run.Shown = index;
    Run.PageHolder->DeleteChildren();
    Run.PageHolder->SetClient(Run.Pages[index].Build());
    Run.PageHolder->Resize();
}

void GalleryApplication::PerformCustomStartupInitialization() {
    KV_InitializationService::Register(&StageCallback);
    GalleryMenus_RegisterStages();
}

int32_t GalleryApplication::ExitInstance() {
    KVF_Application::ExitInstance();
    return Run.Failed ? 1 : 0;
}

int main() {
    return KVF_ApplicationInstance->WinMain(GetModuleHandleA(nullptr), GetCommandLineA(), SW_SHOWNORMAL);
}
