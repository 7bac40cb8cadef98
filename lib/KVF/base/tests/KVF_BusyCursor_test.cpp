// The busy cursor and the key wait through whole programs: the wait cursor shows while a lengthy
// operation runs and afterwards the glyph under the mouse chooses the cursor again; during a key
// wait clicks and menu commands only beep, and the first key ends the wait unseen by the glyphs.

#include "KVF_BusyCursor.h"

#include "KVFTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_Inkey.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVR_Cursor.h"

#include <w32_sound.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The left half of the client asks for the pointing hand, the right half for the I-beam; every
// key and press that reaches it is noted.
class CursorArea : public KVF_NullDrawableGlyph {
public:
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        const bool left = ClientToGlyph(m.Location).x < BoundingBox.width / 2;
        KVR_Cursor::SetCursor(
            KVF_GetCursorMetric(left ? KVF_CursorMetric_PointingHand : KVF_CursorMetric_IBeam));
        m.SetHandled();
    }
    void HandleKey(KVF_DownKeyMessage &m, bool secondTry) override {
        if (!secondTry)
            Note(std::string("key:") + m.Key);
    }
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &, bool secondTry) override {
        if (!secondTry)
            Note("press");
    }
};

// The client at a fraction of its width, halfway down, on the screen.
POINT At(double fx) {
    RECT r{};
    GetClientRect(MainWindowHandle(), &r);
    POINT p{LONG(r.right * fx), r.bottom / 2};
    ClientToScreen(MainWindowHandle(), &p);
    return p;
}

std::string CursorName() {
    const HCURSOR c = GetCursor();
    if (c == KVF_GetCursorMetric(KVF_CursorMetric_Wait).GetCursorHandle())
        return "wait";
    if (c == KVF_GetCursorMetric(KVF_CursorMetric_PointingHand).GetCursorHandle())
        return "hand";
    if (c == KVF_GetCursorMetric(KVF_CursorMetric_IBeam).GetCursorHandle())
        return "ibeam";
    return "other";
}

ProgramScript CursorProgram(std::vector<std::function<void()>> steps) {
    ProgramScript script;
    script.AtStage4 = [](KVF_Application &app) { app.SetClient(new CursorArea); };
    steps.push_back(CloseMainWindowFromTheCloseBox);
    script.Steps = std::move(steps);
    return script;
}

TEST(KVF_BusyCursor, WaitCursorShowsDuringALengthyOperationAndTheGlyphUnderTheMouseChoosesAfter) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script =
                        CursorProgram({[] {
                                           const POINT p = At(0.25);
                                           W32SI_MovePointer(p.x, p.y);
                                       },
                                       [] {
                                           Note(CursorName());
                                           KV_ProgressReportService_SetEraseDelay(KV_ElapsedTime());
                                           {
                                               KV_ProgressReportService_Task task("Working", 10);
                                               KV_ProgressReportService_BeginLengthyOperation();
                                               Note(CursorName());
                                               // The mouse moves on meanwhile.
                                               const POINT p = At(0.75);
                                               SetCursorPos(p.x, p.y);
                                           }
                                           Note(CursorName());
                                           KeepGoing();
                                       }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "stage7;hand;wait;ibeam;stage8;");
}

// Starts a key wait from the idle phase, as a program's own code would, and notes its answer.
void StartKeyWait() {
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([] {
        const DWORD beeps = W32SI_CountMessageBeepRequests();
        const char key = KVF_Inkey_GetNextChar();
        Note(std::string("got:") + key +
             " beeps:" + std::to_string(W32SI_CountMessageBeepRequests() - beeps));
    }));
    KeepGoing();
}

TEST(KVF_KeyWait, ClicksAndCommandsOnlyBeepAndTheFirstKeyEndsTheWaitUnseen) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script =
                        CursorProgram({StartKeyWait,
                                       [] {
                                           const POINT p = At(0.5);
                                           W32SI_Click(p.x, p.y, VK_LBUTTON);
                                       },
                                       [] {
                                           const POINT p = At(0.5);
                                           W32SI_Click(p.x, p.y, VK_RBUTTON);
                                       },
                                       [] { PostMessageA(MainWindowHandle(), WM_COMMAND, 1, 0); },
                                       [] { PostMessageA(MainWindowHandle(), WM_SYSCOMMAND, SC_CLOSE, 0); },
                                       [] { W32SI_TypeKey('Q'); },
                                       // After the wait, keys and presses reach the glyphs again.
                                       [] { W32SI_TypeKey('Z'); },
                                       [] {
                                           const POINT p = At(0.5);
                                           W32SI_Click(p.x, p.y, VK_LBUTTON);
                                       }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "stage7;got:q beeps:4;key:z;press;stage8;");
}

} // namespace
