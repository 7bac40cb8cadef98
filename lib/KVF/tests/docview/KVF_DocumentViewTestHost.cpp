// A small document-view program for the tests of the document manager: the document-view
// personality with the note and list types (the note type alone when the script says "one-type"),
// its own application metrics and a main window. The tests link it into a folder of their own with
// the model files they want beside it and start it there; documents named on its command line open
// at stage 6. It logs every read, write, name change, refresh, reported error and the end of each
// initialization stage to "events.txt" beside the program, as they happen.
//
// "docview-script.txt" beside the program holds one step a line, run one each time the program
// would wait for input (so the steps after one that opens a modal dialog run inside it):
//   menu PATH            chooses the main-menu item named by its texts joined by "/"
//   open-answer NAME [I] queues the Open dialog's answer: the name and the filter chosen (from 1)
//   save-answer NAME [I] the same for the Save As dialog
//   open-cancel, save-cancel, print-answer   a cancelled file dialog; a confirmed print dialog
//   edit TEXT, quiet TEXT  changes the focused view's text announced, or seen only in the checksum
//   focus N              gives the Nth view (in the order of adding, from 1) the focus
//   close-box            presses the close button of the focused view's title bar
//   key K                presses the key: a letter, "return" or "escape"
//   dialog               logs the front dialog's title and texts as "dialog TITLE|TEXT..."
//   report               logs the documents, the focused view, the File menu and the file dialogs
//   screenshot NAME      writes the screen as NAME.png
//   close-window         closes the main window as its close box does
// Once the steps are done the program closes its main window, answering No to the save questions
// that follow; without a script it waits for the user.

#include "KVFNoteDocumentTypes.h"
#include "KVFTestHostSupport.h"
#include "KVF_DialogBox.h"
#include "KVF_MenuElement.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_DocumentManager.h"
#include "KVF_PLUGIN_DocumentViewApplicationPersonality.h"
#include "KVF_PLUGIN_WorkspacePlugin.h"
#include "KVF_Window.h"
#include "KVF_WindowBorderGlyph.h"
#include "KV_ErrorReport.h"
#include "KV_InitializationService.h"
#include "SondrelProgramText.h"

#include <w32_commdlg_functions.h>
#include <w32_gdi_functions.h>
#include <w32_kernel.h>
#include <w32_user_api.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

TestHostProgram TheProgram("Document View Test Host");

// One event a line: line ends inside the text are written as "\\n".
void Event(const std::string &text) {
    std::string line;
    for (char c : text)
        line += c == '\n' ? std::string("\\n") : std::string(1, c);
    std::ofstream(BesideProgram("events.txt"), std::ios::app) << line << '\n';
}

class HostPersonality : public KVF_PLUGIN_DocumentViewApplicationPersonality {
public:
    void RegisterPlugins() override {
        ReadScript("docview-script.txt");
        KVF_PLUGIN_DocumentViewApplicationPersonality::RegisterPlugins();
    }
    void AddDocumentTypes(KVF_PLUGIN_DocumentManagerGlyph *manager) override {
        manager->AddDocumentType(KV_UniquePtr<KVF_PLUGIN_DocumentType>(new notedoc::NoteType));
        if (!ScriptSays("one-type"))
            manager->AddDocumentType(KV_UniquePtr<KVF_PLUGIN_DocumentType>(new notedoc::ListType));
    }
} ThePersonality;

void NoteStageDone(KV_InitializationService::StageType stage) {
    Event("stage " + std::to_string(int(stage)));
}

void NoteError(const KV_Exception &e, KV_ReportErrorLevelType) {
    Event("error " + notedoc::Bytes(e.GetName()) + "|" + notedoc::Bytes(e.GetDescription()));
}

std::vector<std::string> Split(const std::string &text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

KV_String TextOf(KVF_MenuElement *element) {
    if (auto *text = dynamic_cast<KVF_StandardTextMenuElement *>(element))
        return text->GetText();
    if (auto *submenu = dynamic_cast<KVF_SubmenuParentMenuElement *>(element))
        return submenu->GetText();
    return KV_String();
}

// The element under `parent` named by the texts from `index` on; groups are looked through.
KVF_MenuElement *FindMenuElement(KVF_MenuElement *parent, const std::vector<std::string> &path,
                                 size_t index) {
    for (KVF_MenuElement *child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (notedoc::Bytes(TextOf(child)) == path[index]) {
            if (index + 1 == path.size())
                return child;
            if (KVF_MenuElement *found = FindMenuElement(child, path, index + 1))
                return found;
        } else if (TextOf(child).IsEmpty()) {
            if (KVF_MenuElement *found = FindMenuElement(child, path, index))
                return found;
        }
    }
    return nullptr;
}

void ChooseMenuItem(const std::string &path) {
    KVF_MenuElement *root = KVF_PLUGIN_GetAppMainMenu()->GetSection(KVF_PLUGIN_AppMainMenu::MenuSection_Root);
    auto *item = dynamic_cast<KVF_SelectableMenuElement *>(FindMenuElement(root, Split(path, '/'), 0));
    if (!item) {
        Event("no menu item " + path);
        return;
    }
    PostMessageA(MainWindowHandle(), WM_COMMAND, WPARAM(item->GetMenuID() & 0xFFFF), 0);
}

void QueueFileAnswer(int kind, const std::string &argument, BOOL confirm) {
    const std::vector<std::string> parts = Split(argument, ' ');
    const std::string name = parts.empty() ? std::string() : parts[0];
    W32SI_CommonDialogAnswer answer;
    answer.kind = kind;
    answer.confirm = confirm;
    answer.fileName = name.c_str();
    answer.filterIndex = parts.size() > 1 ? DWORD(std::stoul(parts[1])) : 0;
    W32SI_QueueCommonDialogAnswer(&answer);
}

notedoc::TextView *FocusView() {
    KVF_PLUGIN_DocumentManagerGlyph *manager = KVF_PLUGIN_GetDocumentManager();
    return manager ? dynamic_cast<notedoc::TextView *>(manager->GetFocusView()) : nullptr;
}

// The items of a Win32 menu with "+" for enabled and "-" for disabled, submenus in brackets.
std::string MenuStateText(HMENU menu) {
    SendMessageA(MainWindowHandle(), WM_INITMENUPOPUP, WPARAM(menu), 0);
    std::string text;
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char item[256] = "";
        GetMenuStringA(menu, UINT(i), item, sizeof item, MF_BYPOSITION);
        if (i)
            text += "|";
        if (!*item) {
            text += "-";
            continue;
        }
        text += std::string((GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_GRAYED) ? "-" : "+") + item;
        if (HMENU sub = GetSubMenu(menu, i))
            text += "[" + MenuStateText(sub) + "]";
    }
    return text;
}

int ReportedDialogs = 0;

void Report() {
    KVF_PLUGIN_DocumentManagerGlyph *manager = KVF_PLUGIN_GetDocumentManager();
    for (auto it = manager->GetDocumentInstanceIterator(); it.IsValid(); it.Increment()) {
        auto *text = static_cast<notedoc::TextInstance *>(it.Value());
        Event("doc " + notedoc::Bytes(text->GetDisplayName()) + "|" +
              (text->GetNeedsToBeSaved() ? "1" : "0") + "|" + std::to_string(text->CountNumberOfViews()) +
              "|" + text->GetDocType()->GetName().GetCharPtr() + "|" + notedoc::Bytes(text->Text));
    }
    notedoc::TextView *focus = FocusView();
    Event("focus " + (focus ? focus->Name() : std::string("none")));
    Event("file-menu " + MenuStateText(GetSubMenu(GetMenu(MainWindowHandle()), 0)));
    for (; ReportedDialogs < W32SI_GetCommonDialogRecordCount(); ++ReportedDialogs) {
        W32SI_CommonDialogRecord record;
        W32SI_GetCommonDialogRecord(ReportedDialogs, &record);
        std::string filters(record.filter, record.filterLength);
        for (char &c : filters)
            if (c == '\0')
                c = '|';
        Event("file-dialog " + std::to_string(record.kind) + "|" + record.title + "|" + record.initialFile +
              "|" + std::to_string(record.openFileName.nFilterIndex) + "|" + filters);
    }
}

// The title of the dialog in front, or "none".
std::string FrontTitle() {
    KVF_DialogBox *dialog = FrontDialog();
    return dialog ? notedoc::Bytes(dialog->GetTitle()) : "none";
}

// The texts the glyphs below show, in tree order.
void CollectTexts(KVF_Glyph *glyph, std::string &texts) {
    for (KVF_Glyph *child = glyph->GetFirstChild(); child; child = glyph->GetNextChild(child)) {
        if (auto *text = dynamic_cast<KVF_SimpleBreakingTextDisplayGlyph *>(child))
            texts += "|" + notedoc::Bytes(text->GetText());
        CollectTexts(child, texts);
    }
}

void PressKey(const std::string &key) {
    const UINT vk = key == "return" ? VK_RETURN : key == "escape" ? VK_ESCAPE : UINT(toupper(key[0]));
    W32SI_PressKey(vk, TRUE);
    W32SI_PressKey(vk, FALSE);
}

// Runs one step; false for a step this program does not know.
bool RunStep(const std::string &step) {
    const size_t blank = step.find(' ');
    const std::string word = step.substr(0, blank);
    const std::string argument = blank == std::string::npos ? std::string() : step.substr(blank + 1);
    if (word == "menu") {
        ChooseMenuItem(argument);
        return true;
    }
    if (word == "open-answer" || word == "save-answer" || word == "open-cancel" || word == "save-cancel")
        QueueFileAnswer(word.rfind("open", 0) == 0 ? W32SI_DIALOG_OPENFILE : W32SI_DIALOG_SAVEFILE, argument,
                        word.find("answer") != std::string::npos);
    else if (word == "print-answer") {
        W32SI_CommonDialogAnswer answer;
        answer.kind = W32SI_DIALOG_PRINT;
        W32SI_QueueCommonDialogAnswer(&answer);
    } else if (word == "edit" || word == "quiet") {
        if (notedoc::TextView *view = FocusView()) {
            auto *text = static_cast<notedoc::TextInstance *>(view->GetDocumentInstance());
            if (word == "edit")
                text->Edit(argument.c_str());
            else
                text->EditSilently(argument.c_str());
        }
    } else if (word == "focus") {
        int wanted = std::stoi(argument);
        KVF_PLUGIN_WorkspaceGlyph *workspace = KVF_PLUGIN_GetWorkspace();
        for (auto it = workspace->GetItemIterator(Order_ItemList); it.IsValid(); it.Increment())
            if (--wanted == 0)
                workspace->SetFocusItem(it.Value());
    } else if (word == "close-box") {
        if (notedoc::TextView *view = FocusView()) {
            KVF_ContainerCloseRequestNotificationMessage request;
            view->GetItemClientBorder()->Dispatch(request);
        }
    } else if (word == "key") {
        PressKey(argument);
        return true;
    } else if (word == "dialog") {
        std::string texts;
        if (KVF_DialogBox *dialog = FrontDialog())
            CollectTexts(dialog->GetTopLevelGlyph(), texts);
        Event("dialog " + FrontTitle() + texts);
    } else if (word == "report") {
        Report();
    } else if (word == "screenshot") {
        SaveScreenshot(argument);
    } else if (word == "close-window") {
        PostMessageA(MainWindowHandle(), WM_CLOSE, 0, 0);
        return true;
    } else {
        return false;
    }
    PostMessageA(MainWindowHandle(), WM_NULL, 0, 0);
    return true;
}

size_t NextStep = 0;
// Idle moments after the script's own close; a script that leaves a question open ends here.
int IdleAfterScript = 0;
constexpr int MaximumIdleAfterScript = 50;

void RunNextStep(void *) {
    if (!MainWindowHandle() || ScriptLines().empty())
        return;
    while (NextStep < ScriptLines().size())
        if (RunStep(ScriptLines()[NextStep++]))
            return;
    if (IdleAfterScript++ == 0) {
        PostMessageA(MainWindowHandle(), WM_CLOSE, 0, 0);
    } else if (IdleAfterScript > MaximumIdleAfterScript) {
        Event("script left the program waiting");
        std::_Exit(3);
    } else {
        // The close asks about unsaved changes: they are dropped; any other dialog is confirmed.
        PressKey(FrontTitle() == "Save?" ? "n" : "return");
    }
}

} // namespace

int main() {
    notedoc::LogFile() = BesideProgram("events.txt");
    KV_InitializationService::Register(&NoteStageDone);
    KV_ReportError_RegisterCallbackFun(&NoteError);
    W32SI_SetPrintOutputFolder(sondrel_test::ProgramText(BesideProgram("")).c_str());
    return TheProgram.Run(&RunNextStep);
}
