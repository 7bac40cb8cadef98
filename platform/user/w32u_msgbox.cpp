// Message boxes. The buttons and the default button follow from the box's type; the display back
// end shows the box and answers which button was chosen. A scripted answer, when one is queued,
// answers on any display; while a walk-through runs, a box it does not answer ends the run, since
// no user is there to answer it.

#include "w32hl_scripted_answers.h"
#include "w32si_walkthrough.h"
#include "w32u_backend.h"
#include "w32u_internal.h"
#include "w32u_menu_record.h"

#include <string>

using namespace w32u;

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    static const int kButtons[][3] = {
        {IDOK},                             // MB_OK
        {IDOK, IDCANCEL},                   // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},       // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},            // MB_YESNOCANCEL
        {IDYES, IDNO},                      // MB_YESNO
        {IDRETRY, IDCANCEL},                // MB_RETRYCANCEL
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, // MB_CANCELTRYCONTINUE
    };
    static const int kCounts[] = {1, 2, 3, 3, 2, 2, 3};
    const UINT kind = uType & MB_TYPEMASK;
    if (kind >= sizeof(kCounts) / sizeof(kCounts[0]))
        return Fail(ERROR_INVALID_PARAMETER, 0);
    if (hWnd && !IsWindow(hWnd))
        return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
    int defaultIndex = int((uType & MB_DEFMASK) >> 8);
    if (defaultIndex >= kCounts[kind])
        defaultIndex = 0;
    const char *text = lpText ? lpText : "";
    const char *caption = lpCaption ? lpCaption : "Error";
    const bool walkthrough = W32SI_IsWalkthroughRunning();
    if (walkthrough && !w32hl::HasMessageBoxAnswer())
        W32SI_FailWalkthrough((std::string("a message box \"") + caption + "\" (\"" + text +
                               "\") was shown and the script does not answer it")
                                  .c_str());
    record::MessageBoxShown(uType, defaultIndex, caption, text);
    int answer =
        w32hl::HasMessageBoxAnswer()
            ? w32hl::AnswerMessageBox(hWnd, text, caption, uType, kButtons[kind], kCounts[kind], defaultIndex)
            : TheBackend().ShowMessageBox(hWnd, text, caption, uType, kButtons[kind], kCounts[kind],
                                          defaultIndex);
    if (walkthrough && !answer)
        W32SI_FailWalkthrough(
            (std::string("the script's answer is not a button of the message box \"") + caption + "\"")
                .c_str());
    record::MessageBoxAnswered(answer);
    return answer ? answer : Fail(ERROR_INVALID_PARAMETER, 0);
}
