// Message boxes without a display: each is answered at once by the default button or by a
// scripted answer, and recorded with its text and caption.

#include "UserTestSupport.h"

namespace {

using namespace usertest;

class MessageBoxes : public UserTest {};

TEST_F(MessageBoxes, UnscriptedBoxesAnswerWithTheirDefaultButton) {
    const struct {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK | MB_TASKMODAL | MB_ICONERROR, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNO | MB_DEFBUTTON3, IDYES}, // no third button: the first is the default
        {MB_RETRYCANCEL, IDRETRY},
        {MB_CANCELTRYCONTINUE, IDCANCEL},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", c.type), c.answer) << c.type;
    EXPECT_EQ(W32SI_GetMessageBoxRecords().size(), std::size(cases));
}

TEST_F(MessageBoxes, ScriptedAnswersAreTakenInOrderAndRecorded) {
    HWND owner = MakeWindow();
    W32SI_PushMessageBoxAnswer(IDNO);
    W32SI_PushMessageBoxAnswer(IDRETRY);
    EXPECT_EQ(MessageBoxA(owner, "Save changes?", "Dravik", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "Program instance handle not set in module KVLOW_WIN_Core.", nullptr,
                          MB_RETRYCANCEL),
              IDRETRY);
    std::vector<W32SI_MessageBoxRecord> records = W32SI_GetMessageBoxRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].owner, owner);
    EXPECT_EQ(records[0].text, "Save changes?");
    EXPECT_EQ(records[0].caption, "Dravik");
    EXPECT_EQ(records[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(records[1].caption, "Error"); // the caption of a box given none
    EXPECT_EQ(records[1].answer, IDRETRY);
}

TEST_F(MessageBoxes, AnAnswerThatIsNoButtonOrAnUnknownStyleFails) {
    W32SI_PushMessageBoxAnswer(IDYES);
    SetLastError(0);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    SetLastError(0);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", 7), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), IDOK); // the script is used up
}

} // namespace
