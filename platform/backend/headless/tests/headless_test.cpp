// The virtual clock moves only forward; message boxes take scripted answers in order, refuse an
// answer that is not one of their buttons, and fall back to the default button.

#include <gtest/gtest.h>

#include "w32si_headless.h"

namespace {

TEST(VirtualClock, MovesForwardOnly) {
    const ULONGLONG start = w32hl::ClockNow();
    w32hl::ClockAdvanceTo(start + 250);
    EXPECT_EQ(w32hl::ClockNow(), start + 250);
    w32hl::ClockAdvanceTo(start + 100);
    EXPECT_EQ(w32hl::ClockNow(), start + 250);
}

TEST(HeadlessMessageBox, ScriptedAnswersInOrderThenTheDefaultButton) {
    W32SI_ClearMessageBoxRecords();
    const int yesNoCancel[] = {IDYES, IDNO, IDCANCEL};
    W32SI_PushMessageBoxAnswer(IDNO);
    W32SI_PushMessageBoxAnswer(IDOK); // not a button of the box
    EXPECT_EQ(w32hl::AnswerMessageBox(nullptr, "first", "Box", MB_YESNOCANCEL, yesNoCancel, 3, 1), IDNO);
    EXPECT_EQ(w32hl::AnswerMessageBox(nullptr, "second", "Box", MB_YESNOCANCEL, yesNoCancel, 3, 1), 0);
    EXPECT_EQ(w32hl::AnswerMessageBox(nullptr, "third", "Box", MB_YESNOCANCEL, yesNoCancel, 3, 2), IDCANCEL);

    std::vector<W32SI_MessageBoxRecord> records = W32SI_GetMessageBoxRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].text, "first");
    EXPECT_EQ(records[0].caption, "Box");
    EXPECT_EQ(records[0].answer, IDNO);
    EXPECT_EQ(records[1].answer, 0);
    EXPECT_EQ(records[2].text, "third");
    EXPECT_EQ(records[2].answer, IDCANCEL);
    W32SI_ClearMessageBoxRecords();
    EXPECT_TRUE(W32SI_GetMessageBoxRecords().empty());
}

} // namespace
