// Floating notes through whole programs on the virtual clock: persistent notes nest and the inner
// text gives way to the outer one, a momentary note gives the screen back when its time is up and
// is cancelled by a persistent note, a persistent note's end waits for its minimum time, the note
// sits in the lower half of the monitor and wraps only a text with line feeds, and a note still
// shown at the end of the program is removed with the main window.

#include "KVF_FloatingNote.h"

#include "KVFTestSupport.h"
#include "KVF_Metrics.h"
#include "KVF_NullDrawableGlyph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<KVF_PersistentFloatingNote> Outer, Inner;

void NoteShown() {
    Note(KVF_GetFloatingNoteWindow() ? std::string(KVF_GetFloatingNoteText().GetCharPtr()) : "none");
    KeepGoing();
}

void Wait(DWORD ms) {
    W32SI_AdvanceVirtualClock(ms);
    KeepGoing();
}

[[noreturn]] void RunNoteProgram(std::vector<std::function<void()>> steps) {
    ProgramScript script;
    script.AtStage4 = [](KVF_Application &app) { app.SetClient(new KVF_NullDrawableGlyph); };
    script.AtStage = [](int32_t stage) {
        if (stage == KV_InitializationService::Stage_DeinitializeGlobal)
            Note(KVF_GetFloatingNoteWindow() ? "left-shown" : "removed");
    };
    // Every step lets the program go on.
    for (const std::function<void()> &step : steps)
        script.Steps.push_back([step] {
            step();
            KeepGoing();
        });
    script.Steps.push_back(CloseMainWindowFromTheCloseBox);
    RunProgram(script);
}

TEST(KVF_FloatingNote, PersistentNotesNestTheInnermostShowing) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        ([] {
            RunNoteProgram(
                {[] { Outer = std::make_unique<KVF_PersistentFloatingNote>("Loading", KV_ElapsedTime()); },
                 NoteShown,
                 [] { Inner = std::make_unique<KVF_PersistentFloatingNote>("Reading", KV_ElapsedTime()); },
                 NoteShown, [] { Inner.reset(); }, NoteShown, [] { Outer.reset(); }, NoteShown});
        })(),
        ::testing::ExitedWithCode(0), "stage7;Loading;Reading;Loading;none;stage8;.*removed;");
}

TEST(KVF_FloatingNote, MomentaryNoteGivesTheScreenBackAndAPersistentNoteCancelsIt) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        ([] {
            static KVF_Window *shown = nullptr;
            RunNoteProgram(
                {[] { Outer = std::make_unique<KVF_PersistentFloatingNote>("Loading", KV_ElapsedTime()); },
                 [] { KVF_PostMomentaryFloatingNote("Saved", KV_ElapsedTime(500)); }, NoteShown,
                 [] { Wait(400); }, NoteShown, [] { Wait(200); }, NoteShown,
                 // A persistent note made while a momentary one shows stops its timer: the new note's
                 // window stays when the momentary note's time would have ended.
                 [] { KVF_PostMomentaryFloatingNote("Saved", KV_ElapsedTime(500)); },
                 [] {
                     Inner = std::make_unique<KVF_PersistentFloatingNote>("Copying", KV_ElapsedTime());
                     shown = KVF_GetFloatingNoteWindow();
                 },
                 [] { Wait(1000); },
                 [] {
                     Note(KVF_GetFloatingNoteWindow() == shown ? "same-window" : "replaced");
                     Inner.reset();
                     Outer.reset();
                 },
                 // A momentary note on its own leaves nothing behind.
                 [] { KVF_PostMomentaryFloatingNote("Done", KV_ElapsedTime(300)); }, NoteShown,
                 [] { Wait(300); }, NoteShown});
        })(),
        ::testing::ExitedWithCode(0), "stage7;Saved;Saved;Loading;same-window;Done;none;stage8;.*removed;");
}

TEST(KVF_FloatingNote, EndOfAPersistentNoteWaitsForItsMinimumTime) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    RunNoteProgram({[] {
                        const ULONGLONG start = GetTickCount64();
                        { KVF_PersistentFloatingNote note("Cleaning up", KV_ElapsedTime(120)); }
                        const ULONGLONG waited = GetTickCount64() - start;
                        Note(waited >= 120 && waited < 300 ? "waited" : "waited " + std::to_string(waited));
                        NoteShown();
                    }});
                })(),
                ::testing::ExitedWithCode(0), "stage7;waited;none;stage8;");
}

// The note's place, and whether its text is wider than half the monitor.
void NotePlace() {
    const KV_Rectangle<int32_t> r = KVF_GetFloatingNoteWindow()->GetWindowRectangle();
    const KV_Rectangle<int32_t> m = KVF_GetApplicationMonitorScreenArea();
    const bool centred = std::abs(r.x + r.width / 2 - (m.x + m.width / 2)) <= 1 &&
                         std::abs(r.y + r.height / 2 - (m.y + m.height * 3 / 4)) <= 1;
    // Wrapped text is at most half the monitor wide, plus the margins beside it.
    const int32_t margins =
        2 * (KVF_GetSizeMetric(KVF_SizeMetric_Space32).x + KVF_GetSizeMetric(KVF_SizeMetric_Space2).x);
    Note(std::string(centred ? "lower-centre" : "elsewhere") +
         (r.width > m.width / 2 + margins ? ",wide" : ",narrow"));
    KeepGoing();
}

// The note's border and background as drawn, from its window's picture.
void NotePicture() {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    W32SI_GetWindowPixels(KVF_GetFloatingNoteWindow()->GetWindowHandle(), &pixels, &w, &h);
    const auto rgb = [](KVF_ColorMetricType metric) {
        const KVR_Color c = KVF_GetColorMetric(metric);
        return uint32_t(c.GetRed()) << 16 | uint32_t(c.GetGreen()) << 8 | c.GetBlue();
    };
    const bool border = pixels[0] == rgb(KVF_ColorMetric_FloatingNoteBorder) &&
                        pixels[size_t(w) + 1] == rgb(KVF_ColorMetric_FloatingNoteBorder);
    const bool background = pixels[size_t(2) * w + 2] == rgb(KVF_ColorMetric_FloatingNoteBackground);
    Note(border && background ? "framed" : "unframed");
    KeepGoing();
}

TEST(KVF_FloatingNote, NoteSitsInTheLowerHalfAndWrapsOnlyTextWithLineFeeds) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    static const std::string words = [] {
                        std::string s;
                        for (int i = 0; i < 25; ++i)
                            s += "waiting ";
                        return s;
                    }();
                    RunNoteProgram(
                        {[] { KVF_PostMomentaryFloatingNote(words.c_str(), KV_ElapsedTime(1000)); },
                         NotePlace, NotePicture,
                         [] {
                             KVF_PostMomentaryFloatingNote(("Please wait\n" + words).c_str(),
                                                           KV_ElapsedTime(1000));
                         },
                         NotePlace,
                         // Left shown: the end of the main window removes it.
                         [] { KVF_PostMomentaryFloatingNote("Bye", KV_ElapsedTime(100000)); }});
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;lower-centre,wide;framed;lower-centre,narrow;stage8;.*removed;");
}

} // namespace
