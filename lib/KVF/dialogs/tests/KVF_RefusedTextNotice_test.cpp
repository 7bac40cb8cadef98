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

namespace {
const char *const Macron =
    "The key typed the character U+0101, which Windows-1252 cannot hold, and is not taken.";
const char *const OMacron =
    "The key typed the character U+014D, which Windows-1252 cannot hold, and is not taken.";

KVF_TextEditGlyph *&TypedField() {
    static KVF_TextEditGlyph *field = nullptr;
    return field;
}

// A field of several lines (Enter reaching it would start a new one), clicked into, "xy" typed
// and then a refused letter; the steps wait out the pause until the notice is open, and the
// steps given run while it is.
ProgramScript NoticeOpenWhileTyping(std::vector<std::function<void()>> whileOpen) {
    ProgramScript script;
    script.AtStage4 = [](KVF_Application &app) {
        TypedField() = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_MultiLine);
        app.SetClient(TypedField());
    };
    script.Steps = {[] {
                        const POINT p = MainClientCentre();
                        W32SI_Click(p.x, p.y, VK_LBUTTON);
                    },
                    [] {
                        W32SI_TypeText("xy");
                        KeepGoing();
                    },
                    Refuse(Macron, 0x101)};
    auto opened = std::make_shared<bool>(false);
    for (int i = 0; i < 4; ++i)
        script.Steps.push_back([opened] {
            if (*opened) {
                KeepGoing();
            } else if (FrontDialog()) {
                *opened = true;
                Note("notice open");
                KeepGoing();
            }
            // Otherwise nothing is injected: the program waits for the notice's timer.
        });
    for (auto &step : whileOpen)
        script.Steps.push_back(step);
    return script;
}

// What shows once the keys are handled: the notice in front, if any, and the field's text.
void NoteNoticeAndField() {
    KVF_DialogBox *d = FrontDialog();
    std::string text = Str(TypedField()->GetText());
    for (char &c : text)
        if (c == '\r' || c == '\n')
            c = '/';
    Note(std::string(d ? "notice in front" : "no notice") + ", field " + text);
    if (d)
        W32SI_TypeKey(VK_RETURN);
    KeepGoing();
}
} // namespace

// The notice does not eat what the user goes on typing: a letter typed at it, its OK button's
// mnemonic letter too, closes it and goes on into the field, the letters after it following in
// order. The keys of the notice itself (Enter, Escape, Space on its focused button, Alt with its
// mnemonic) close it and reach nothing behind it.
TEST(KVF_RefusedTextNotice, LettersTypedAtTheNoticeGoOnIntoTheFieldItsOwnKeysCloseIt) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *What;
        std::function<void()> Type;
        const char *Expected;
    };
    const auto text = [](const char *typed) {
        return [typed] {
            W32SI_TypeText(typed);
            KeepGoing();
        };
    };
    const auto key = [](UINT vk) { return [vk] { TypeKeyAndGoOn(vk); }; };
    const Case cases[] = {
        {"letters", text("abc"), "no notice, field xyabc"},
        {"the OK button's mnemonic letter, then more", text("ok"), "no notice, field xyok"},
        {"a letter of the code page beyond the US keyboard", text("\xE9t\xE9"),
         "no notice, field xy\xE9t\xE9"},
        {"capitals and a blank", text("A B"), "no notice, field xyA B"},
        {"Enter", key(VK_RETURN), "no notice, field xy"},
        {"Escape", key(VK_ESCAPE), "no notice, field xy"},
        {"Space on the focused OK button", key(VK_SPACE), "no notice, field xy"},
        {"Alt and the OK button's mnemonic",
         [] {
             W32SI_PressKey(VK_MENU, TRUE);
             W32SI_TypeKey('O');
             W32SI_PressKey(VK_MENU, FALSE);
             KeepGoing();
         },
         "no notice, field xy"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        ProgramScript script =
            NoticeOpenWhileTyping({c.Type, NoteNoticeAndField, CloseMainWindowFromTheCloseBox});
        EXPECT_EXIT(RunProgram(script), ::testing::ExitedWithCode(0),
                    std::string("notice open;") + c.Expected + ";");
    }
}

// A letter refused while the notice is open is not lost: once the user has typed on and paused
// again, the next notice names it, and only it.
TEST(KVF_RefusedTextNotice, ALetterRefusedWhileTheNoticeIsOpenIsNamedInTheNextNotice) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::function<void()>> whileOpen = {Refuse(OMacron, 0x14D), [] {
                                                        W32SI_TypeText("abc");
                                                        KeepGoing();
                                                    }};
    for (auto &step : WaitForNotice(4))
        whileOpen.push_back(step);
    whileOpen.push_back(NoteNoticeAndField);
    whileOpen.push_back(CloseMainWindowFromTheCloseBox);
    ProgramScript script = NoticeOpenWhileTyping(whileOpen);
    EXPECT_EXIT(RunProgram(script), ::testing::ExitedWithCode(0),
                "notice open;Text Not Taken: The key typed the character U\\+014D, which Windows-1252 cannot "
                "hold, and is not taken. \\[sample U\\+014D, drawn\\];no notice, field xyabc;");
}
