#pragma once
// What the layer options dialog tests share: the front dialog's controls found by their labels
// and button texts, and a copy of the test program in a folder of its own, for the scenarios
// whose files lie beside the program. A scenario is an ordinary test that runs only in that copy
// (the variable LayerDialogScenario set); the test that starts it checks its exit code and the
// files it left.

#include "KVGISxKVFInputTestSupport.h"
#include "SondrelTempFolder.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_PropertyListGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#define LAYER_DIALOG_SCENARIO_ONLY()                                                                         \
    do {                                                                                                     \
        if (std::getenv("LayerDialogScenario") == nullptr)                                                   \
            GTEST_SKIP() << "runs from its own folder only";                                                 \
    } while (0)

// Every glyph of the class under g, depth first.
template <class T> void CollectGlyphs(KVF_Glyph *g, std::vector<T *> &found) {
    if (auto *t = dynamic_cast<T *>(g))
        found.push_back(t);
    for (KVF_Glyph *c = g ? g->GetFirstChild() : nullptr; c; c = g->GetNextChild(c))
        CollectGlyphs(c, found);
}

template <class T> std::vector<T *> CollectGlyphs(KVF_Glyph *g) {
    std::vector<T *> found;
    CollectGlyphs(g, found);
    return found;
}

// The glyph of the class under g, after skipping as many.
template <class T> T *FindGlyph(KVF_Glyph *g, size_t skip = 0) {
    std::vector<T *> found = CollectGlyphs<T>(g);
    return skip < found.size() ? found[skip] : nullptr;
}

inline KVF_Glyph *FrontTop() {
    KVF_Window *w = KVF_Window::GetFocusWindow();
    return w ? w->GetTopLevelGlyph() : nullptr;
}

// The front dialog when it is an options hierarchy.
inline KVF_PLUGIN_OptionsHierarchyDialogBox *FrontOptionsDialog() {
    return dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
}

// The control of the class under the caption with the label in the front dialog.
template <class T> T *Labelled(const std::string &label) {
    for (auto *l : CollectGlyphs<KVF_StoredTextClientLabelGlyph>(FrontTop()))
        if (Str(l->GetLabelText()) == label)
            return FindGlyph<T>(l);
    return nullptr;
}

// The value cell of the property row with the label in the front dialog.
inline KVF_Glyph *PropertyNamed(const std::string &label) {
    auto *list = FindGlyph<KVF_PropertyListGlyph>(FrontTop());
    if (!list)
        return nullptr;
    for (int32_t r = 0; r < list->GetNumRows(); ++r)
        if (KVF_Glyph *cell = list->GetClient(r, 0); cell && DescribeTree(cell) == "'" + label + "'")
            return list->GetClient(r, 1);
    return nullptr;
}

template <class T> T *PropertyControl(const std::string &label, size_t skip = 0) {
    return FindGlyph<T>(PropertyNamed(label), skip);
}

// The text button of the front window whose text, without blanks around it, is the text.
inline KVF_StandardTextButtonGlyph *ButtonNamed(const std::string &text, KVF_Glyph *g = nullptr) {
    if (!g)
        g = FrontTop();
    if (auto *b = dynamic_cast<KVF_StandardTextButtonGlyph *>(g))
        if (Str(KV_Strip(b->GetText(), Strip_Both, ' ')) == text)
            return b;
    for (KVF_Glyph *c = g ? g->GetFirstChild() : nullptr; c; c = g->GetNextChild(c))
        if (auto *found = ButtonNamed(text, c))
            return found;
    return nullptr;
}

inline void ClickButton(const std::string &text) {
    KVF_StandardTextButtonGlyph *b = ButtonNamed(text);
    EXPECT_NE(b, nullptr) << text;
    if (b)
        ClickOn(b);
    else
        KeepGoing();
}

inline void Append(std::vector<std::function<void()>> &steps,
                   const std::vector<std::function<void()>> &more) {
    steps.insert(steps.end(), more.begin(), more.end());
}

class OwnProgramFolder {
public:
    OwnProgramFolder() {
        std::string pattern = std::string(SONDREL_BINARY_DIR) + "/layer-dialog-XXXXXX";
        Root = sondrel_test::MadeTempFolder(pattern);
        std::error_code ec;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
        std::filesystem::create_hard_link(self, Root / "tests", ec);
        if (ec)
            std::filesystem::copy_file(self, Root / "tests");
    }
    ~OwnProgramFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
    }
    // Runs the scenario test "Suite.Name" in the copy; answers its exit code.
    int Run(const std::string &scenario) const {
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(Root.c_str()) != 0)
                _exit(126);
            setenv("LayerDialogScenario", "1", 1);
            setenv("SONDREL_DISPLAY", "headless", 1);
            const std::string program = (Root / "tests").string();
            const std::string filter = "--gtest_filter=" + scenario;
            execl(program.c_str(), program.c_str(), filter.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::path File(const std::string &name) const { return Root / name; }

    std::filesystem::path Root;
};
