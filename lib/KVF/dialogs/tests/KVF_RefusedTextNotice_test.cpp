// A letter typed, or another program's clipboard text, that Windows-1252 cannot hold is dropped by
// the display back end, which tells the program; the program then says so in a notice, once the
// user has paused, naming the character by its code (the X11 back end's message is given here as it gives
// it) and showing the character itself below the text, large, where it can be drawn as it was
// typed: not a character that shows nothing or would mislead, nor one the typeface lacks.

#include "KVFDialogTestSupport.h"
#include "KVF_CharacterSampleGlyph.h"
#include "KVF_RefusedTextNotice.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

#include <w32si_refusedtext.h>

#include <cstdio>
#include <memory>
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

// Lets virtual time pass until the notice is in front (the clock jumps to the next timer at each
// wait), for at most the given number of waits; the waits after the notice go on at once.
std::vector<std::function<void()>> WaitForNotice(int waits) {
    auto seen = std::make_shared<bool>(false);
    std::vector<std::function<void()>> steps;
    for (int i = 0; i < waits; ++i)
        steps.push_back([seen] {
            if (*seen) {
                KeepGoing();
            } else if (FrontDialog()) {
                *seen = true;
                NoteNotice();
            }
            // Otherwise nothing is injected: the program waits for its next timer.
        });
    return steps;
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
    script.AtStage4 = [](KVF_Application &app) {
        app.SetClient(new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine));
    };
    const auto refusedThenNotice = [&script](const char *message, uint32_t codePoint) {
        script.Steps.push_back(Refuse(message, codePoint));
        for (auto &step : WaitForNotice(4))
            script.Steps.push_back(step);
    };
    refusedThenNotice("The key typed the character U+0101, which Windows-1252 cannot hold, and is not taken.",
                      0x101);
    refusedThenNotice("The key typed the character U+0304, which Windows-1252 cannot hold, and is not taken.",
                      0x304);
    refusedThenNotice("The clipboard text of another program holds the character U+202E, which Windows-1252 "
                      "cannot hold, and is not taken.",
                      0x202E);
    refusedThenNotice("The clipboard text of another program holds the character U+E000, which Windows-1252 "
                      "cannot hold, and is not taken.",
                      0xE000);
    refusedThenNotice(
        "The clipboard text of another program holds the byte 0xC3, which is not UTF-8, and is not taken.",
        0);
    script.Steps.push_back(CloseMainWindowFromTheCloseBox);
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

// Keys typed fast after a refused letter go on into the field, in order: the notice waits until
// the typing has rested for the pause and then opens once, naming every letter refused in the
// burst (a letter refused twice once), however long the burst went on after the first.
TEST(KVF_RefusedTextNotice, KeysTypedAfterARefusedLetterReachTheFieldAndOneNoticeFollowsThePause) {
    RUN_IN_A_FRESH_PROCESS();
    static KVF_TextEditGlyph *field = nullptr;
    static DWORD lastKey = 0;
    static int notices = 0;
    ProgramScript script;
    script.AtStage4 = [](KVF_Application &app) {
        field = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        app.SetClient(field);
    };
    // A key, then 300 ms of typing rhythm before the next.
    const auto key = [](char c) -> std::function<void()> {
        return [c] {
            const char text[2] = {c, 0};
            W32SI_TypeText(text);
            lastKey = W32SI_GetTickCount();
            W32SI_AdvanceVirtualClock(300);
            KeepGoing();
        };
    };
    const char *const macron =
        "The key typed the character U+0101, which Windows-1252 cannot hold, and is not taken.";
    const char *const omacron =
        "The key typed the character U+014D, which Windows-1252 cannot hold, and is not taken.";
    script.Steps = {[] {
                        const POINT p = MainClientCentre();
                        W32SI_Click(p.x, p.y, VK_LBUTTON);
                    },
                    key('a'),
                    key('b'),
                    Refuse(macron, 0x101),
                    key('c'),
                    key('d'),
                    key('e'),
                    Refuse(omacron, 0x14D),
                    key('f'),
                    Refuse(macron, 0x101),
                    key('g'),
                    key('h')};
    for (int i = 0; i < 8; ++i)
        script.Steps.push_back([] {
            KVF_DialogBox *d = FrontDialog();
            if (notices > 0 && !d) {
                // Time goes on after the notice: no second one comes.
                W32SI_AdvanceVirtualClock(500);
                KeepGoing();
                return;
            }
            if (!d)
                return; // the program waits for its next timer
            ++notices;
            std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
            std::vector<KVF_CharacterSampleGlyph *> samples;
            FindAll(d->GetClientGlyph(), texts);
            FindAll(d->GetClientGlyph(), samples);
            std::string text;
            for (auto *t : texts)
                text += Str(t->GetText());
            // It opens at the program's first idle moment once the input has rested for the pause.
            const DWORD rested = W32SI_GetTickCount() - lastKey;
            const bool afterThePause = rested >= KVF_RefusedTextNoticePause && rested < 1500;
            Note(std::string(afterThePause ? "notice after the pause" : "notice too soon or late") + ": " +
                 Str(d->GetTitle()) + ": " + text + " [" + std::to_string(samples.size()) + " samples]");
            Note("field " + Str(field->GetText()));
            W32SI_TypeKey(VK_RETURN);
        });
    script.Steps.push_back([] {
        Note("field " + Str(field->GetText()) + ", " + std::to_string(notices) + " notice");
        CloseMainWindowFromTheCloseBox();
    });
    EXPECT_EXIT(RunProgram(script), ::testing::ExitedWithCode(0),
                "notice after the pause: Text Not Taken: The key typed the character U\\+0101, "
                "which Windows-1252 cannot hold, and is not taken.\nThe key typed the character U\\+014D, "
                "which Windows-1252 cannot hold, and is not taken. \\[2 samples\\];field abcdefgh;"
                "field abcdefgh, 1 notice;");
}
