// A letter typed, or another program's clipboard text, that Windows-1252 cannot hold is dropped by
// the display back end, which tells the program; the program then says so in a notice, once it is
// idle, naming the character by its code (the X11 back end's message is given here as it gives
// it) and showing the character itself below the text, large, where it can be drawn as it was
// typed: not a character that shows nothing or would mislead, nor one the typeface lacks.

#include "KVFDialogTestSupport.h"
#include "KVF_CharacterSampleGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"

#include <gtest/gtest.h>

#include <w32si_refusedtext.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The pixels of the screen in a glyph's box that are darker than the dialog's face.
int DarkPixelsIn(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    W32SI_GetScreenPixels(&pixels, &w, &h);
    int dark = 0;
    for (int y = std::max(0, r.y); y < std::min(h, r.y + r.height); ++y)
        for (int x = std::max(0, r.x); x < std::min(w, r.x + r.width); ++x) {
            const uint32_t p = pixels[size_t(y) * size_t(w) + size_t(x)];
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 96)
                ++dark;
        }
    return dark;
}

// The notice's title and text, then the character it samples and whether the sample has ink.
void NoteNotice() {
    KVF_DialogBox *d = FrontDialog();
    std::string text;
    std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
    std::vector<KVF_CharacterSampleGlyph *> samples;
    if (d) {
        FindAll(d->GetClientGlyph(), texts);
        FindAll(d->GetClientGlyph(), samples);
    }
    for (auto *t : texts)
        text += Str(t->GetText());
    std::string sample = " [no sample]";
    if (!samples.empty()) {
        char code[32];
        std::snprintf(code, sizeof code, " [sample U+%04X, %s]", unsigned(samples[0]->GetCodePoint()),
                      DarkPixelsIn(samples[0]) > 20 ? "drawn" : "blank");
        sample = code;
    }
    Note(d ? Str(d->GetTitle()) + ": " + text + sample : "no notice");
    if (d)
        W32SI_TypeKey(VK_RETURN);
    KeepGoing();
}

std::function<void()> Refuse(const char *message, uint32_t codePoint) {
    return [message, codePoint] {
        W32SI_NoteRefusedText(message, codePoint);
        KeepGoing();
    };
}

} // namespace

TEST(KVF_RefusedTextNotice, TextTheCodePageCannotHoldIsNamedInANoticeThatShowsTheCharacter) {
    RUN_IN_A_FRESH_PROCESS();
    ProgramScript script;
    script.Steps = {
        Refuse("The key typed the character U+0101, which Windows-1252 cannot hold, and is not taken.",
               0x101),
        NoteNotice,
        Refuse("The key typed the character U+0304, which Windows-1252 cannot hold, and is not taken.",
               0x304),
        NoteNotice,
        Refuse("The clipboard text of another program holds the character U+202E, which Windows-1252 cannot "
               "hold, and is not taken.",
               0x202E),
        NoteNotice,
        Refuse("The clipboard text of another program holds the character U+E000, which Windows-1252 cannot "
               "hold, and is not taken.",
               0xE000),
        NoteNotice,
        Refuse("The clipboard text of another program holds the byte 0xC3, which is not UTF-8, and is not "
               "taken.",
               0),
        NoteNotice,
        CloseMainWindowFromTheCloseBox};
    EXPECT_EXIT(
        RunProgram(script), ::testing::ExitedWithCode(0),
        "Text Not Taken: The key typed the character U\\+0101, which Windows-1252 cannot hold, and is not "
        "taken. \\[sample U\\+0101, drawn\\];.*"
        "Text Not Taken: The key typed the character U\\+0304, which Windows-1252 cannot hold, and is not "
        "taken. \\[sample U\\+0304, drawn\\];.*"
        "Text Not Taken: The clipboard text of another program holds the character U\\+202E, which "
        "Windows-1252 cannot hold, and is not taken. \\[no sample\\];.*"
        "Text Not Taken: The clipboard text of another program holds the character U\\+E000, which "
        "Windows-1252 cannot hold, and is not taken. \\[no sample\\];.*"
        "Text Not Taken: The clipboard text of another program holds the byte 0xC3, which is not UTF-8, and "
        "is not taken. \\[no sample\\];");
}
