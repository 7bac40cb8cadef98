#include "GalleryApplication.h"
#include "GalleryUsage.h"

#include "KVF_ActionQueue.h"
#include "KVF_DialogActionGlyph.h"
#include "KVF_NullContainerGlyph.h"
#include "KVF_Window.h"
#include "KV_CommandLine.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_InitializationService.h"
#include "KV_Utf8Text.h"

#include <w32_commdlg_functions.h>
#include <w32_kernel.h>
#include <w32_user_api.h>

#include <cstdio>
#include <string>
#include <vector>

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

// "--show PAGE": shows that page alone, says "ready" on standard output once it is drawn, and
// with "--screen-dump FILE" writes the screen's pixels (0x00RRGGBB, row by row) there and closes.
// "--ask-open-file" asks for a file through the common open dialog (in "/cases", or in the folder
// "--dialog-folder DIR" names), says what came back and closes; with "--report-choice" the answer
// is shown as a reported error first, as a program reports a file it cannot open, and "reported"
// follows once that box is closed. "--ask-font" does the same with the font dialog. Tests of the
// gallery under a real display use these.
class ValueOptionElement : public KV_CommandLineElement {
public:
    explicit ValueOptionElement(const char *option) : Option(option) {}
    int32_t Parse(TokenArrayType &tokens, int32_t numTokens, int32_t index) override {
        if (tokens[index].Text != Option)
            return 0;
        if (index + 1 >= numTokens)
            throw KV_Exception("Command line error", KV_String(Option) + " needs a value.");
        Value = tokens[index + 1].Text;
        return 2;
    }
    const char *Option;
    KV_String Value;
};
ValueOptionElement ShownPage("--show");
ValueOptionElement ScreenDump("--screen-dump");
class FlagOptionElement : public KV_CommandLineElement {
public:
    explicit FlagOptionElement(const char *option) : Option(option) {}
    int32_t Parse(TokenArrayType &tokens, int32_t, int32_t index) override {
        if (tokens[index].Text != Option)
            return 0;
        Present = true;
        return 1;
    }
    const char *Option;
    bool Present = false;
};
FlagOptionElement AskOpenFile("--ask-open-file");
FlagOptionElement AskFont("--ask-font");
FlagOptionElement ReportChoice("--report-choice");
ValueOptionElement DialogFolder("--dialog-folder");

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

// The program's names are in its code page; the picture writer and the C streams take the
// system's, and the lines it prints are read as the system's UTF-8.
std::string SystemText(const KV_String &text) {
    return KV_CodePageTextToUtf8(text).GetCharPtr();
}

// Writes a picture of a part of the screen (the whole screen without one) as NAME.png.
void SavePicture(const std::string &name, const RECT *part) {
    const KV_String path = Screenshots.Folder + "/" + name.c_str() + ".png";
    if (W32SI_SaveScreenPng(W32SI_SystemPath(path.GetCharPtr()).c_str(), part)) {
        std::printf("%s\n", SystemText(path).c_str());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "kvf-gallery: could not write %s\n", SystemText(path).c_str());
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
    if (Run.Shown + 1 < Run.Pages.size()) {
        GalleryShowPage(Run.Shown + 1);
    } else {
        if (Run.Pages[Run.Shown].Close)
            Run.Pages[Run.Shown].Close();
        TheApplication.CloseApplication();
    }
}

// One picture per page, each taken once its page is painted; on the first page the File menu, and
// then the Standard menu with its Edit submenu, are opened for pictures of their own.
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
            Run.Steps.push_back(&GalleryMenus_OpenStandardEditMenuForPicture);
            Run.Steps.push_back([] {
                SavePicture("standard-menu-open", nullptr);
                GalleryMenus_CloseStandardEditMenuForPicture();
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

// Once the shown page is drawn: "ready", and the screen dump when one is asked for.
void ReportPageReady() {
    std::printf("ready\n");
    std::fflush(stdout);
    if (ScreenDump.Value.IsEmpty())
        return;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    W32SI_GetScreenPixels(&pixels, &width, &height);
    if (FILE *out = std::fopen(W32SI_SystemPath(ScreenDump.Value.GetCharPtr()).c_str(), "wb")) {
        Run.Failed = std::fwrite(pixels.data(), 4, pixels.size(), out) != pixels.size();
        Run.Failed = (std::fclose(out) != 0) || Run.Failed;
    } else {
        Run.Failed = true;
    }
    // A page that opened a dialog closes it first, as the screenshot run does.
    if (Run.Pages[Run.Shown].Close)
        Run.Pages[Run.Shown].Close();
    TheApplication.CloseApplication();
}

void AskForAFile() {
    char buffer[4096] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = sizeof buffer;
    const KV_String folder = DialogFolder.Value.IsEmpty() ? KV_String("/cases") : DialogFolder.Value;
    ofn.lpstrInitialDir = folder.GetCharPtr();
    ofn.lpstrFilter = "Cases (*.case)\0*.case\0All files (*.*)\0*.*\0";
    ofn.nFilterIndex = 1;
    const bool chosen = GetOpenFileNameA(&ofn);
    if (chosen)
        std::printf("chose %s\n", SystemText(buffer).c_str());
    else
        std::printf("cancelled %u\n", unsigned(CommDlgExtendedError()));
    std::fflush(stdout);
    if (chosen && ReportChoice.Present) {
        KV_ReportError("Chosen File", KV_String("The file chosen was ") + buffer + ".");
        std::printf("reported\n");
        std::fflush(stdout);
    }
    TheApplication.CloseApplication();
}

void AskForAFont() {
    LOGFONTA font{};
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Liberation Sans");
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &font;
    cf.iPointSize = 120;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    if (ChooseFontA(&cf))
        std::printf("font %s %d %d\n", font.lfFaceName, int(cf.iPointSize), int(font.lfWeight));
    else
        std::printf("cancelled %u\n", unsigned(CommDlgExtendedError()));
    std::fflush(stdout);
    TheApplication.CloseApplication();
}

// Leaves only the page asked for by "--show".
void KeepOnlyTheShownPage() {
    if (ShownPage.Value.IsEmpty())
        return;
    for (const GalleryPage &page : Run.Pages)
        if (ShownPage.Value == page.Name.c_str()) {
            Run.Pages = {page};
            return;
        }
    throw KV_Exception("Command line error", "The gallery has no page named " + ShownPage.Value + ".");
}

void StageCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal) {
        Run.Pages = GalleryPages();
        KeepOnlyTheShownPage();
        Run.PageHolder = new KVF_NullContainerGlyph(Run.Pages.front().Build());
        // The pages take the keyboard as a dialog does: Tab moves the focus, showing its mark.
        TheApplication.SetClient(GalleryMenus_AddContextMenu(new KVF_DialogActionGlyph(Run.PageHolder)));
        GalleryInstallToolbarAndStatusBar();
        GalleryStatusBar_ShowPage(Run.Pages.front().Name, 0);
    } else if (stage == KV_InitializationService::Stage_InitializeComplete) {
        if (Run.Pages.front().Open)
            Run.Pages.front().Open();
        if (!ShownPage.Value.IsEmpty())
            KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback(&ReportPageReady));
        if (AskOpenFile.Present)
            KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback(&AskForAFile));
        if (AskFont.Present)
            KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback(&AskForAFont));
    }
    if (stage == KV_InitializationService::Stage_InitializeComplete && !Screenshots.Folder.IsEmpty()) {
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
    if (Run.Pages[Run.Shown].Close)
        Run.Pages[Run.Shown].Close();
    Run.Shown = index;
    Run.PageHolder->DeleteChildren();
    Run.PageHolder->SetClient(Run.Pages[index].Build());
    Run.PageHolder->Resize();
    GalleryStatusBar_ShowPage(Run.Pages[index].Name, index);
    if (Run.Pages[index].Open)
        Run.Pages[index].Open();
}

void GalleryApplication::PerformCustomStartupInitialization() {
    KV_InitializationService::Register(&StageCallback);
    GalleryMenus_RegisterStages();
}

int32_t GalleryApplication::ExitInstance() {
    KVF_Application::ExitInstance();
    return Run.Failed ? 1 : 0;
}

int main(int argc, char **argv) {
    if (const std::optional<int> exitCode = GalleryCheckUsage(argc, argv))
        return *exitCode;
    return KVF_ApplicationInstance->WinMain(GetModuleHandleA(nullptr), GetCommandLineA(), SW_SHOWNORMAL);
}
