#pragma once
// What the option dialog tests share: the editor's workspace run as the main window's client in
// a child process on the headless display, driven by steps that open dialogs with the window's
// own keys and work their controls, and results the steps record for the parent to check. The
// child writes its records to a file; the parent reads them back after the program has exited.

#include "DravikDialogTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_CaseOptionsDialogBox.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Workspace.h"
#include "KVF_DialogActionGlyph.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "w32_kernel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace dravik_window_test {

using Records = std::map<std::string, std::string>;

inline Records &Recorded() {
    static Records records;
    return records;
}

inline void Record(const std::string &key, const std::string &value) {
    Recorded()[key] = value;
}

inline std::string RecordsFile() {
    return (std::filesystem::temp_directory_path() /
            ("dravik-window-test-" + std::to_string(getpid()) + ".txt"))
        .string();
}

// Newlines inside values are written as "\n" so that a record stays on one line.
inline void WriteRecords(const std::string &file) {
    std::ofstream out(file);
    for (const auto &[key, value] : Recorded()) {
        std::string escaped;
        for (char c : value)
            escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
        out << key << '\t' << escaped << '\n';
    }
}

inline Records ReadRecords(const std::string &file) {
    Records records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        std::string value;
        const std::string raw = line.substr(tab + 1);
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
                value += '\n';
                ++i;
            } else {
                value += raw[i];
            }
        }
        records[line.substr(0, tab)] = value;
    }
    return records;
}

// How many command actions began and how many ended, counted from the program's start.
struct CommandActionCounts {
    int Before = 0;
    int After = 0;
};
inline CommandActionCounts &CommandActions() {
    static CommandActionCounts counts;
    return counts;
}

// Runs the editor's panes in a child process: setUp runs on the new case once the window is up,
// then the steps; the records come back to the caller. A step must post or inject something.
inline Records RunEditor(std::function<void()> setUp, std::vector<std::function<void()>> steps) {
    const std::string file = RecordsFile();
    std::filesystem::remove(file);
    // The program's own files (its log, its configuration) go to the desktop's folders: folders of
    // this test's own let tests run side by side.
    const std::filesystem::path desktop =
        std::filesystem::temp_directory_path() / ("dravik-editor-window-" + std::to_string(getpid()));
    EXPECT_EXIT(([&] {
                    setenv("XDG_CONFIG_HOME", (desktop / "config").c_str(), 1);
                    setenv("XDG_STATE_HOME", (desktop / "state").c_str(), 1);
                    Dravik_SetUserActionTestHook([](bool before, Dravik_UserActionType action) {
                        if (action == Dravik_UserAction_Command)
                            ++(before ? CommandActions().Before : CommandActions().After);
                    });
                    ProgramScript script;
                    script.AtStage4 = [](KVF_Application &app) {
                        app.SetClient(new KVF_DialogActionGlyph(Dravik_GetPanesWorkspace()));
                    };
                    script.Steps.push_back([setUp] {
                        if (setUp)
                            setUp();
                        KeepGoing();
                    });
                    // Each step leaves its number in the trace, so a stalled run shows where it stopped.
                    for (size_t i = 0; i < steps.size(); ++i)
                        script.Steps.push_back([i, step = steps[i]] {
                            Note("step " + std::to_string(i));
                            step();
                        });
                    script.Steps.push_back([file] {
                        WriteRecords(file);
                        CloseMainWindowFromTheCloseBox();
                    });
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "");
    Records records = ReadRecords(file);
    std::filesystem::remove(file);
    std::filesystem::remove_all(desktop);
    return records;
}

// A step that runs the check and lets the program go on.
inline std::function<void()> Then(std::function<void()> check) {
    return [check] {
        check();
        KeepGoing();
    };
}

inline void PressChord(std::initializer_list<UINT> keys) {
    for (UINT key : keys)
        W32SI_PressKey(key, TRUE);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        W32SI_PressKey(*key, FALSE);
    KeepGoing();
}

// The main window's keys.
inline void OpenCaseOptions() {
    PressChord({VK_CONTROL, 'O'});
}
inline void OpenObjectOptions() {
    PressChord({VK_CONTROL, 'N'});
}
inline void Undo() {
    PressChord({VK_CONTROL, 'Z'});
}
inline void Redo() {
    PressChord({VK_CONTROL, VK_SHIFT, 'Z'});
}

inline KVF_PLUGIN_OptionsHierarchyDialogBox *OptionsDialog() {
    return dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
}

inline KVF_PLUGIN_OptionsHierarchyDialogBoxPage *ShownPage() {
    KVF_PLUGIN_OptionsHierarchyDialogBox *dialog = OptionsDialog();
    return dialog ? dialog->GetCurrentPage() : nullptr;
}

inline std::string ShownPageLabel() {
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page = ShownPage();
    return page ? Str(page->GetPageLabel()) : "(no page)";
}

// The page's case: the dialog's working copy.
inline Dravik_Case *WorkingCase() {
    auto *page = dynamic_cast<Dravik_CaseDialogBoxPage_Abstract *>(ShownPage());
    return page ? &page->GetCase() : nullptr;
}

// Selects the page of that label in the dialog's tree as a click on it does.
inline void SelectPage(const std::string &label) {
    KVF_PLUGIN_OptionsHierarchyDialogBox *dialog = OptionsDialog();
    KVF_ListGlyph *list = dialog ? dialog->GetPageList() : nullptr;
    KVF_ListGlyphElement *element = list ? FindListElement(list, label) : nullptr;
    if (!element) {
        Record("missing page " + label, "yes");
        return;
    }
    if (!list->IsOpenToRoot(element))
        list->OpenToRoot(element);
    list->SimulateUserChoosingElement(element, false);
    try {
        list->ManuallyDispatchListChangeNotification();
    } catch (const KV_CancelCurrentOperationException &) {
        // The page refused to be left; the list is back on it.
    }
}

inline void ShowPage(const std::string &label) {
    SelectPage(label);
    KeepGoing();
}

// The same from the program's action queue, for leaving a page whose value is refused: the error
// box is a modal loop that the next steps then drive.
inline void ShowPageLater(const std::string &label) {
    RunLater([label] { SelectPage(label); });
}

// The shown page's glyphs of the kind, in tree order.
template <class T> std::vector<T *> InShownPage() {
    std::vector<T *> found;
    if (KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page = ShownPage())
        FindAll(page->GetClient(), found);
    return found;
}

// The page labels of the dialog's tree, in order, joined by "|".
inline std::string PageTree() {
    KVF_PLUGIN_OptionsHierarchyDialogBox *dialog = OptionsDialog();
    std::string tree;
    for (const std::string &label : ListTexts(dialog ? dialog->GetPageList() : nullptr))
        tree += (tree.empty() ? "" : "|") + label;
    return tree;
}

// The title of the window in front, without the program's name.
inline std::string FrontWindowTitle() {
    char title[256] = "";
    GetWindowTextA(GetForegroundWindow(), title, sizeof title);
    const std::string text = title;
    const size_t colon = text.find(": ");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

// Types the text over the whole content of the text box.
inline void TypeInto(KVF_Glyph *edit, const std::string &text) {
    dravik_dialog_test::ClickOn(edit);
    W32SI_PressKey(VK_HOME, TRUE);
    W32SI_PressKey(VK_HOME, FALSE);
    W32SI_PressKey(VK_SHIFT, TRUE);
    W32SI_TypeKey(VK_END);
    W32SI_PressKey(VK_SHIFT, FALSE);
    W32SI_TypeText(text.c_str());
    KeepGoing();
}

} // namespace dravik_window_test
