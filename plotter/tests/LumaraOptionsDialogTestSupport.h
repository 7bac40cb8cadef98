#pragma once
// What the tests of the plot options dialog's pages share: the dialog run as the plot view runs it
// (its callback recording the options each Apply hands over), the pages chosen by a click on the
// page list, buttons pressed by their text, texts typed into an input, the message an error dialog
// shows, and the page kept as PNG in the build's demo folder.

#include "../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Exception.h"
#include "Lumara_OptionsDialogBox.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lumara_dialog_test {

using Step = std::function<void()>;

// One run of the dialog: the options it edits, the options each Apply (and OK) handed over, and
// the notes the steps took.
struct DialogRun {
    LumaraPlotOptionsSet Options;
    uint32_t Flags = 0;
    std::vector<LumaraPlotOptionsSet> Applied;
    std::vector<std::string> Notes;
};

inline DialogRun *&CurrentRun() {
    static DialogRun *run = nullptr;
    return run;
}

inline KVF_PLUGIN_OptionsHierarchyDialogBox *OptionsDialog() {
    return dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
}

// The glyphs of type T in the front dialog, in tree order.
template <class T> std::vector<T *> InDialog() {
    std::vector<T *> found;
    if (KVF_DialogBox *d = FrontDialog())
        FindAll(d->GetClientGlyph(), found);
    return found;
}

// The front dialog's title and the text it shows, as "title|text".
inline std::string Message() {
    KVF_DialogBox *d = FrontDialog();
    if (!d)
        return "<none>";
    std::string text = Str(d->GetTitle()) + "|";
    std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
    FindAll(d->GetClientGlyph(), texts);
    for (auto *t : texts)
        text += Str(t->GetText());
    return text;
}

inline std::string ButtonText(KVF_StandardTextButtonGlyph *b) {
    std::string text;
    for (char c : Str(b->GetText()))
        if (c != '&' && c != ' ')
            text += c;
    return text;
}

inline void ClickGlyph(KVF_Glyph *g) {
    const KVF_Rectangle r = g->GlyphToScreen(g->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
}

// A click on the front dialog's button with the text (without "&" and blanks).
inline Step Click(const std::string &text) {
    return [text] {
        for (KVF_StandardTextButtonGlyph *b : InDialog<KVF_StandardTextButtonGlyph>())
            if (ButtonText(b) == text) {
                ClickGlyph(b);
                break;
            }
        KeepGoing();
    };
}

// A click in the middle of the page's row in the page list, clear of the indent of child pages.
inline Step SelectPage(const std::string &label) {
    return [label] {
        if (!OptionsDialog()) {
            CurrentRun()->Notes.push_back("no options dialog for " + label + ": " + Message());
            KeepGoing();
            return;
        }
        KVF_ListGlyph *list = OptionsDialog()->GetPageList();
        if (KVF_ListGlyphElement *e = FindListElement(list, label)) {
            const long row =
                list->ComputeIndex(e, KVF_ListGlyph::Subset_Visible) - list->GetTopVisibleIndex();
            const KVF_Rectangle area = list->GlyphToScreen(list->GetListArea());
            W32SI_Click(area.x + area.width / 2,
                        area.y + int(row * list->GetElementHeight() + list->GetElementHeight() / 2),
                        VK_LBUTTON);
        }
        KeepGoing();
    };
}

// Replaces the text of an edit by typing.
inline void TypeInto(KVF_TextEditGlyph *edit, const std::string &text) {
    ClickGlyph(edit);
    W32SI_TypeKey(VK_END);
    for (size_t i = Str(edit->GetText()).size(); i > 0; --i)
        W32SI_TypeKey(VK_BACK);
    W32SI_TypeText(text.c_str());
}

// The n-th edit of type T in the dialog, retyped.
template <class T> Step Retype(size_t n, const std::string &text) {
    return [n, text] {
        const std::vector<T *> edits = InDialog<T>();
        if (n < edits.size())
            TypeInto(edits[n], text);
        KeepGoing();
    };
}

inline Step Key(UINT vk) {
    return [vk] { TypeKeyAndGoOn(vk); };
}

inline Step Note(std::function<std::string()> what) {
    return [what] {
        CurrentRun()->Notes.push_back(what());
        KeepGoing();
    };
}

inline Step Do(std::function<void()> what) {
    return [what] {
        what();
        KeepGoing();
    };
}

inline Step Screenshot(const std::string &name) {
    return [name] {
        std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
        RECT r{};
        GetWindowRect(FrontDialog()->GetContainingWindow()->GetWindowHandle(), &r);
        W32SI_SaveScreenPng(((std::string(SONDREL_BINARY_DIR) + "/demo/") + name).c_str(), &r);
        KeepGoing();
    };
}

// Runs the dialog on the run's options with the steps, from a program with an empty window; the
// last note says how the dialog ended ("ok" or "cancel"), after "still open" when the steps did not
// end it.
inline void RunOptionsDialog(DialogRun &run, std::vector<Step> steps) {
    CurrentRun() = &run;
    steps.insert(steps.begin(), [] {
        RunLater([] {
            DialogRun &r = *CurrentRun();
            try {
                Lumara_EditPlotOptions::DisplayPlotOptionsDialogBox(
                    r.Options, "Options for plot site.lmr", r.Flags,
                    Lumara_EditPlotOptions_ApplyCallback(
                        [](const LumaraPlotOptionsSet &o) { CurrentRun()->Applied.push_back(o); }));
                r.Notes.push_back("ok");
            } catch (const KV_CancelCurrentOperationException &) {
                r.Notes.push_back("cancel");
            }
            KeepGoing();
        });
    });
    // A dialog the steps left open is noted before the program's end closes it.
    steps.push_back([] {
        if (OptionsDialog())
            CurrentRun()->Notes.push_back("still open");
        KeepGoing();
    });
    RunProgramHere([] { return new PlacingRecorder; }, steps);
    CurrentRun() = nullptr;
}

} // namespace lumara_dialog_test
