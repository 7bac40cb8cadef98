// Message boxes. The buttons and the default button follow from the box's type; the display back
// end shows the box and answers which button was chosen.

#include "w32u_backend.h"
#include "w32u_internal.h"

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
    int answer = TheBackend().ShowMessageBox(hWnd, lpText ? lpText : "", lpCaption ? lpCaption : "Error",
                                             uType, kButtons[kind], kCounts[kind], defaultIndex);
    return answer ? answer : Fail(ERROR_INVALID_PARAMETER, 0);
}
