// A small framework program for the tutorial's tests: its own application metrics, the standard
// personality and a main window, with the tutorial linked in. The tests copy it into a folder of
// their own beside a "Tutorial" folder, so its configuration file "Tutorial Test Host.cfg", its
// debug log and its tutorial belong to one test alone.
//
// "host-script.txt" beside the program holds one step a line, run one each time the program
// would wait for input: "open" (chooses "&Tutorial" from the Help menu by its keys), "reopen"
// (opens the browser again through the program's entry point), "help-menu" (appends the Help
// menu's items to "report.txt"), "key NAME" (presses Enter, Space, Escape or a letter in the
// browser), "click ID" (clicks the index row of the lesson with that id), "button NAME" (clicks
// the button "index", "last" or "next"), "row-colour ID" (appends the colour that most of the
// lesson's index row shows), "close-box" (the browser window's close box), "state"
// (appends the browser's state to "report.txt"), "screenshot NAME" (the screen as NAME.png).
// Once the steps are done the program closes its main window.

#include "KVFTestHostSupport.h"
#include "KVF_PLUGIN_ApplicationPersonality.h"
#include "KVF_Window.h"
#include "KVTUT_TutorialBrowser.h"
#include "KVXML_Tree.h"
#include "KV_ApplicationConfigurationRegistry.h"

#include <w32_kernel.h>
#include <w32_user_api.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

TestHostProgram TheProgram("Tutorial Test Host");

class HostPersonality : public KVF_PLUGIN_StandardApplicationPersonality {
} ThePersonality;

// A program that offers the tutorial links it through its entry point.
[[maybe_unused]] void (*const OpenTutorial)() = &KVTUT_OpenTutorialBrowserDialogBox;

std::string Text(const KV_String &s) {
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

KVF_TutorialBrowserDialogBoxManager *Browser() {
    KVTUT_TutorialBrowserDialogBox *dialog =
        KVTUT_TutorialBrowserDialogBox::GetOpenTutorialBrowserDialogBox();
    return dialog ? dynamic_cast<KVF_TutorialBrowserDialogBoxManager *>(dialog->GetClientGlyph()) : nullptr;
}

HWND BrowserWindowHandle() {
    KVTUT_TutorialBrowserDialogBox *dialog =
        KVTUT_TutorialBrowserDialogBox::GetOpenTutorialBrowserDialogBox();
    return dialog && dialog->GetContainingWindow() ? dialog->GetContainingWindow()->GetWindowHandle()
                                                   : nullptr;
}

std::ofstream Report() {
    return std::ofstream(BesideProgram("report.txt"), std::ios::app);
}

void ReportHelpMenu() {
    HMENU bar = GetMenu(MainWindowHandle());
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
        char item[256] = "";
        GetMenuStringA(bar, UINT(i), item, sizeof item, MF_BYPOSITION);
        if (std::string(item) == "&Help")
            Report() << "help-menu " << MenuText(GetSubMenu(bar, i)) << '\n';
    }
}

void ReportState() {
    KVF_TutorialBrowserDialogBoxManager *browser = Browser();
    std::ofstream out = Report();
    if (!browser) {
        out << "state closed\n";
        return;
    }
    KVTUT_TutorialBrowserDialogBox *dialog =
        KVTUT_TutorialBrowserDialogBox::GetOpenTutorialBrowserDialogBox();
    out << "state " << (browser->GetDisplayState() ? "lesson" : "index")
        << " lesson=" << browser->GetCurrentLessonIndex() << " step=" << browser->GetCurrentStepIndex()
        << " next=" << browser->GetNextStepButtonState()
        << " enabled=" << browser->GetLessonIndexButton()->IsEnabled()
        << browser->GetLastStepButton()->IsEnabled() << browser->GetNextStepButton()->IsEnabled()
        << " progress=";
    for (int32_t i = 0; i < browser->GetNumLessons(); ++i)
        out << (i ? "," : "") << Text(browser->GetLesson(i).Id) << ":" << browser->GetLesson(i).Progress;
    out << " title=" << Text(dialog->GetTitle()) << '\n';
    const KVFO_Document &document = browser->GetDocumentDisplay()->GetInputDocument();
    out << "text "
        << Text(KVXML_NormalizeWhitespace(document.GetFormattingObjectsTree().GetRootNode()->GetStringValue(),
                                          KVXML_WhitespaceMode_CollapseAndTrim))
        << '\n';
}

void ClickAt(KVF_Point screen) {
    W32SI_MovePointer(screen.x, screen.y);
    W32SI_PressButton(VK_LBUTTON, TRUE);
    W32SI_PressButton(VK_LBUTTON, FALSE);
}

bool IsLessonLinkAt(KVFOxKVF_DocumentDisplayGlyph *display, KVF_Point p, const std::string &id) {
    return display->FindLinkTargetAtPoint(display->GlyphToClient(p)) == LessonLinkPrefix + id.c_str();
}

// The first point of the index (in the display's coordinates) whose link is the lesson's.
bool FindLessonRow(const std::string &id, KVF_Point &found) {
    KVF_TutorialBrowserDialogBoxManager *browser = Browser();
    if (!browser)
        return false;
    KVFOxKVF_DocumentDisplayGlyph *display = browser->GetDocumentDisplay();
    const KVF_Rectangle area = display->GetBorderRect();
    for (int32_t y = 0; y < area.height; y += 2)
        for (int32_t x = 0; x < area.width; x += 8)
            if (IsLessonLinkAt(display, KVF_Point(x, y), id)) {
                found = KVF_Point(x, y);
                return true;
            }
    Report() << "no-row " << id << '\n';
    return false;
}

void ClickLesson(const std::string &id) {
    KVF_Point p;
    if (!FindLessonRow(id, p))
        return;
    ClickAt(Browser()->GetDocumentDisplay()->GlyphToScreen(p));
    Report() << "clicked " << id << '\n';
}

// The colour most of the lesson's row shows along the line where it was found, as 0xRRGGBB.
void ReportRowColour(const std::string &id) {
    KVF_Point p;
    if (!FindLessonRow(id, p))
        return;
    KVFOxKVF_DocumentDisplayGlyph *display = Browser()->GetDocumentDisplay();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    W32SI_GetWindowPixels(BrowserWindowHandle(), &pixels, &w, &h);
    RECT window{};
    GetWindowRect(BrowserWindowHandle(), &window);
    std::map<uint32_t, int> counts;
    for (int32_t x = 0; x < display->GetBorderRect().width; ++x) {
        if (!IsLessonLinkAt(display, KVF_Point(x, p.y), id))
            continue;
        const KVF_Point screen = display->GlyphToScreen(KVF_Point(x, p.y));
        const int px = screen.x - window.left, py = screen.y - window.top;
        if (px >= 0 && py >= 0 && px < w && py < h)
            ++counts[pixels[size_t(py) * size_t(w) + size_t(px)] & 0xFFFFFF];
    }
    uint32_t most = 0;
    for (const auto &[colour, count] : counts)
        if (count > counts[most])
            most = colour;
    char text[16];
    std::snprintf(text, sizeof text, "%06x", most);
    Report() << "row-colour " << id << " " << text << '\n';
}

void ClickButton(const std::string &name) {
    KVF_TutorialBrowserDialogBoxManager *browser = Browser();
    if (!browser)
        return;
    KVF_Glyph *button = name == "index"  ? browser->GetLessonIndexButton()
                        : name == "last" ? browser->GetLastStepButton()
                                         : browser->GetNextStepButton();
    const KVF_Rectangle r = button->GetBorderRect();
    ClickAt(button->GlyphToScreen(KVF_Point(r.width / 2, r.height / 2)));
}

const std::map<std::string, UINT> Keys = {{"enter", VK_RETURN}, {"space", VK_SPACE}, {"escape", VK_ESCAPE}};

size_t NextStep = 0;

void RunNextStep(void *) {
    if (!MainWindowHandle())
        return;
    while (NextStep < ScriptLines().size()) {
        const std::string step = ScriptLines()[NextStep++];
        const std::string argument =
            step.find(' ') == std::string::npos ? "" : step.substr(step.find(' ') + 1);
        if (step == "open") {
            Press({VK_MENU, 'H'});
            Press({'T'});
        } else if (step == "reopen")
            KVTUT_OpenTutorialBrowserDialogBox();
        else if (step == "help-menu")
            ReportHelpMenu();
        else if (step.rfind("key ", 0) == 0) {
            const auto named = Keys.find(argument);
            const UINT key = named != Keys.end() ? named->second : UINT(toupper(argument[0]));
            if (BrowserWindowHandle())
                SetForegroundWindow(BrowserWindowHandle());
            Press({key});
        } else if (step.rfind("click ", 0) == 0)
            ClickLesson(argument);
        else if (step.rfind("row-colour ", 0) == 0)
            ReportRowColour(argument);
        else if (step.rfind("button ", 0) == 0)
            ClickButton(argument);
        else if (step == "close-box") {
            if (BrowserWindowHandle())
                PostMessageA(BrowserWindowHandle(), WM_CLOSE, 0, 0);
        } else if (step == "state")
            ReportState();
        else if (step.rfind("screenshot ", 0) == 0)
            SaveScreenshot(argument);
        else
            continue;
        PostMessageA(MainWindowHandle(), WM_NULL, 0, 0);
        return;
    }
    PostMessageA(MainWindowHandle(), WM_CLOSE, 0, 0);
}

} // namespace

int main() {
    ReadScript("host-script.txt");
    return TheProgram.Run(&RunNextStep);
}
