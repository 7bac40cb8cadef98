#pragma once
// What the editor's dialog tests on the headless display do alike: click a glyph, find the front
// dialog's glyphs of a kind, press one of its text buttons, and keep a screenshot in the demo folder.

#include "../../lib/KVF/tests/KVFDialogTestSupport.h"

#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TopLevelGlyph.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dravik_dialog_test {

// A click on the middle of the glyph; the script goes on.
inline void ClickOn(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
    KeepGoing();
}

// The front dialog's glyphs of the kind, in tree order.
template <class T> inline std::vector<T *> InFrontDialog() {
    std::vector<T *> found;
    if (KVF_DialogBox *d = FrontDialog())
        FindAll(d->GetClientGlyph(), found);
    return found;
}

// Presses the front dialog's text button of that text (as written or as shown, without its
// mnemonic's mark), or fails naming the buttons there are.
inline void ClickDialogButton(const std::string &text) {
    for (KVF_StandardTextButtonGlyph *b : InFrontDialog<KVF_StandardTextButtonGlyph>())
        if (Str(b->GetText()) == text ||
            Str(KVF_MnemonicQueryMessage::RemoveMenomics(b->GetText())) == text) {
            ClickOn(b);
            return;
        }
    std::string seen;
    for (KVF_StandardTextButtonGlyph *b : InFrontDialog<KVF_StandardTextButtonGlyph>())
        seen += "[" + Str(b->GetText()) + "]";
    ADD_FAILURE() << "no button " << text << " among " << seen << (FrontDialog() ? "" : " (no dialog)");
    KeepGoing();
}

// The whole screen as a PNG in the build's demo folder.
inline void Screenshot(const char *name) {
    std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
    W32SI_SaveScreenPng(((std::string(SONDREL_BINARY_DIR) + "/demo/") + name).c_str(), nullptr);
    KeepGoing();
}

} // namespace dravik_dialog_test
