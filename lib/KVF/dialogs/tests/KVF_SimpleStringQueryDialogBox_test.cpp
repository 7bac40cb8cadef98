// The string query in a whole program: the edit starts with the initial value; Enter (OK) leaves the
// edited text readable after Run, Escape cancels, and a multi-line query takes Enter as a line break.

#include "KVF_SimpleStringQueryDialogBox.h"

#include "KVFDialogTestSupport.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Q = KVF_SimpleStringQueryDialogBox;

struct QueryRun {
    std::unique_ptr<Q> Dialog;
    std::string Outcome;
};

void StartQuery(QueryRun &run, uint32_t options) {
    RunLater([&run, options] {
        run.Dialog = std::make_unique<Q>("Enter Name", "Name of the thing", "old name", options);
        try {
            run.Dialog->Run();
            run.Outcome = "ok " + std::string(run.Dialog->GetValue().GetCharPtr());
        } catch (const KV_CancelCurrentOperationException &) {
            run.Outcome = "cancel";
        }
        KeepGoing();
    });
}

TEST(KVF_SimpleStringQueryDialogBox, EnterAnswersTheTypedTextEscapeCancels) {
    RUN_IN_A_FRESH_PROCESS();
    static QueryRun typed, cancelled, multi;
    static std::string front;
    static bool multiOpenAfterEnter = false;
    RunProgramHere([] { return new PlacingRecorder; },
                   {
                       [] { StartQuery(typed, 0); },
                       [] {
                           front = FrontDialog() ? "dialog" : "none";
                           W32SI_TypeKey(VK_END);
                           W32SI_TypeText(" 2");
                           TypeKeyAndGoOn(VK_RETURN);
                       },
                       [] { StartQuery(cancelled, 0); },
                       [] {
                           W32SI_TypeText("lost");
                           TypeKeyAndGoOn(VK_ESCAPE);
                       },
                       // In a multi-line query Enter breaks the line (the initial text is not
                       // selected there); the OK button answers.
                       [] { StartQuery(multi, Q::Options_MultipleLines); },
                       [] {
                           W32SI_TypeText("one");
                           W32SI_TypeKey(VK_RETURN);
                           W32SI_TypeText("two ");
                           KeepGoing();
                       },
                       [] {
                           multiOpenAfterEnter = FrontDialog() != nullptr;
                           KVF_Glyph *ok = multi.Dialog->GetDefaultDefaultButton();
                           const KVF_Rectangle r = ok->GlyphToScreen(ok->GetBorderRect());
                           W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
                           KeepGoing();
                       },
                   });
    EXPECT_EQ(front, "dialog");
    EXPECT_EQ(typed.Outcome, "ok old name 2");
    EXPECT_EQ(cancelled.Outcome, "cancel");
    EXPECT_EQ(multi.Dialog->GetTextEdit()->GetLineMode(), KVF_TextEditGlyph::LineMode_MultiLine);
    EXPECT_TRUE(multiOpenAfterEnter);
    EXPECT_EQ(multi.Outcome, "ok one\ntwo old name");
}

TEST(KVF_SimpleStringQueryDialogBox, ValueIsReadAndSetBeforeRunning) {
    EnsureFrameworkInitialized();
    Q query("Enter Debug Command", "Enter debug command to send", "TimePicDraw", 0);
    EXPECT_EQ(query.GetTextEdit()->GetLineMode(), KVF_TextEditGlyph::LineMode_SingleLine);
    EXPECT_EQ(std::string(query.GetValue().GetCharPtr()), "TimePicDraw");
    query.SetValue("other");
    EXPECT_EQ(std::string(query.GetValue().GetCharPtr()), "other");
}

} // namespace
